// STRING_AGG and GROUP_CONCAT: each keeps its own name whatever the target;
// only where the ordering and the separator go changes.
#include <variant>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/date_parts.h"
#include "generator/expressions/functions.h"
#include "generator/queries/queries.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

// Writes the two string-joining aggregates, STRING_AGG and GROUP_CONCAT, as SQL text into the
// generator's output. Both functions write the name, an optional DISTINCT, the operand, the
// separator, the ordering and an inner LIMIT, then add any FILTER after the closing parenthesis.
// They share the helpers for ordering and LIMIT, while the literal test and the separator
// simplification serve STRING_AGG. Feature flags of the target decide the layout, and the first
// step that fails ends the call with its status.
bool is_character_string_literal(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return false;
  using L = ast::Literal;
  return std::holds_alternative<L::String>(lit->value) ||
         std::holds_alternative<L::NationalString>(lit->value) ||
         std::holds_alternative<L::TripleQuotedString>(lit->value) ||
         std::holds_alternative<L::EscapeString>(lit->value) ||
         std::holds_alternative<L::DollarString>(lit->value) ||
         std::holds_alternative<L::RawString>(lit->value);
}

// A separator written as CAST('x' AS <string type>) only restates the
// string; where the ordering moves to WITHIN GROUP the bare string is
// written.
const Expression& plain_separator(const Generator& g, const Expression& separator) {
  // Without WITHIN GROUP the separator stays exactly as the tree holds it, cast included.
  if (!g.f().string_agg_within_group) return separator;
  const auto* cast = separator.get_if<Kind::Cast>();
  // A cast with a format or a default does more than restate the string, so it is kept.
  if (!cast || cast->format || cast->default_ || !is_string_data_type(cast->to)) return separator;
  // CAST(',' AS VARCHAR) becomes ','; a cast around a column or any other non-literal is kept.
  return is_character_string_literal(cast->this_) ? cast->this_ : separator;
}

Status write_order_items(Generator& g, const std::vector<ast::Ordered>& items) {
  write_keyword(g, "ORDER BY");
  write_space(g);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_ordered(g, items[i]));
  }
  return {};
}

Status write_inner_limit(Generator& g, const std::optional<Expression>& limit) {
  if (!limit) return {};
  // The refusal needs all three conditions: the target has no aggregate LIMIT, a source dialect is
  // set, and it is not the generator's own. Otherwise the LIMIT is written as it stands.
  if (!g.f().aggregate_limit && g.source_dialect() && !g.reads_own_dialect())
    TW_CHECK(refuse(g, "LIMIT inside an aggregate"));
  write_space(g);
  write_keyword(g, "LIMIT");
  write_space(g);
  return generate_guarded(g, *limit);
}

}  // namespace

Status generate_string_agg(Generator& g, const Rec<Kind::StringAgg>& node) {
  const bool within_group = g.f().string_agg_within_group;
  write_keyword(g, "STRING_AGG");
  write_char(g, '(');
  if (node.distinct) {
    write_keyword(g, "DISTINCT");
    write_space(g);
  }
  TW_CHECK(generate_guarded(g, node.this_));
  if (node.separator) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, plain_separator(g, *node.separator)));
  }
  // The ordering is placed once: STRING_AGG(x, ',' ORDER BY y) here, or STRING_AGG(x, ',') WITHIN
  // GROUP (ORDER BY y) after the parenthesis closes.
  if (node.order_by && !within_group) {
    write_space(g);
    TW_CHECK(write_order_items(g, *node.order_by));
  }
  TW_CHECK(write_inner_limit(g, node.limit));
  write_char(g, ')');
  if (node.order_by && within_group) {
    write_space(g);
    write_keyword(g, "WITHIN GROUP");
    write(g, " (");
    TW_CHECK(write_order_items(g, *node.order_by));
    write_char(g, ')');
  }
  if (node.filter) TW_CHECK(generate_aggregate_filter(g, *node.filter));
  return {};
}

Status generate_group_concat(Generator& g, const Rec<Kind::GroupConcat>& node) {
  write_keyword(g, "GROUP_CONCAT");
  write_char(g, '(');
  if (node.distinct) {
    write_keyword(g, "DISTINCT");
    write_space(g);
  }
  // generate_first_argument is meant for an operand that directly follows the parenthesis; after
  // DISTINCT the operand no longer does.
  TW_CHECK(node.distinct ? generate_guarded(g, node.this_) : generate_first_argument(g, node.this_));
  // GROUP_CONCAT(x, sep ORDER BY ...) where the separator is an argument,
  // GROUP_CONCAT(x ORDER BY ... SEPARATOR sep) otherwise.
  const bool comma = g.f().group_concat_comma_separator;
  if (node.separator && comma) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *node.separator));
  }
  if (node.order_by) {
    write_space(g);
    TW_CHECK(write_order_items(g, *node.order_by));
  }
  if (node.separator && !comma) {
    write_space(g);
    write_keyword(g, "SEPARATOR");
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.separator));
  }
  TW_CHECK(write_inner_limit(g, node.limit));
  write_char(g, ')');
  if (node.filter) TW_CHECK(generate_aggregate_filter(g, *node.filter));
  return {};
}

}  // namespace tarnwick
