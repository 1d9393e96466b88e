// The percentile family, QUANTILE and the SQL/JSON aggregates
// JSON_ARRAYAGG and JSON_OBJECTAGG: the same text for every target, with
// the FILTER clause after the call (a JSON_OBJECTAGG pair as KEY k VALUE v
// where the target reads no other).
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/functions.h"
#include "generator/queries/queries.h"

namespace tarnwick {

namespace {

Status write_filter(Generator& g, const std::optional<Expression>& filter) {
  if (!filter) return {};
  return generate_aggregate_filter(g, *filter);
}

void write_null_handling(Generator& g, const std::optional<ast::JsonNullHandling>& handling) {
  if (!handling) return;
  write_space(g);
  write_keyword(g, *handling == ast::JsonNullHandling::AbsentOnNull ? "ABSENT ON NULL" : "NULL ON NULL");
}

}  // namespace

// NAME(fraction) WITHIN GROUP (ORDER BY value[ DESC]). The ordered value is
// the node's own; the ordering entries give only the direction (the
// aggregate skips NULLs, so their placement changes nothing). A node read
// without an ordering still orders by its value: the fraction alone names
// no column, and a target rejects the call without WITHIN GROUP.
Status generate_percentile(Generator& g, std::string_view name, const Rec<Kind::Percentile>& node) {
  TW_CHECK(check_typed_call(g, name));
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.percentile));
  write_char(g, ')');
  write_space(g);
  write_keyword(g, "WITHIN GROUP");
  write(g, " (");
  write_keyword(g, "ORDER BY");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.this_));
  if (node.order_by) {
    for (const ast::Ordered& entry : *node.order_by) {
      if (!entry.desc) continue;
      write_space(g);
      write_keyword(g, "DESC");
    }
  }
  write_char(g, ')');
  return write_filter(g, node.filter);
}

Status generate_quantile(Generator& g, const Rec<Kind::Quantile>& node) {
  write_keyword(g, "QUANTILE");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  if (node.quantile) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *node.quantile));
  }
  write_char(g, ')');
  return {};
}

Status generate_json_array_agg(Generator& g, const Rec<Kind::JsonArrayAgg>& node) {
  TW_CHECK(check_typed_call(g, "JSON_ARRAYAGG"));
  write_keyword(g, "JSON_ARRAYAGG");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  if (node.order_by) {
    write_space(g);
    write_keyword(g, "ORDER BY");
    write_space(g);
    for (std::size_t i = 0; i < node.order_by->size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_ordered(g, (*node.order_by)[i]));
    }
  }
  write_null_handling(g, node.null_handling);
  write_char(g, ')');
  return write_filter(g, node.filter);
}

Status generate_json_object_agg(Generator& g, const Rec<Kind::JsonObjectAgg>& node) {
  write_keyword(g, "JSON_OBJECTAGG");
  write_char(g, '(');
  const bool key_value = g.f().json_object_agg_key_value;
  if (key_value) write_keyword(g, "KEY ");
  TW_CHECK(generate_guarded(g, node.key));
  if (key_value) {
    write_keyword(g, " VALUE ");
  } else {
    write(g, ": ");
  }
  TW_CHECK(generate_guarded(g, node.value_));
  write_null_handling(g, node.null_handling);
  write_char(g, ')');
  return write_filter(g, node.filter);
}

}  // namespace tarnwick
