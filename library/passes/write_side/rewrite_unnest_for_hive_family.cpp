// UNNEST sources of SELECTs as EXPLODE, POSEXPLODE and INLINE(ARRAYS_ZIP)
// generators: the first FROM item in place, the others as LATERAL VIEWs
// (transforms/unnest/unnest_rewrites.h). A target without ARRAYS_ZIP
// (Hive) has no generator for an UNNEST of several arrays: it is refused,
// as is an UNNEST with a named argument on every target.
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/features.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/unnest/unnest_rewrites.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

const Rec<Kind::Unnest>* item_unnest(const Expression& item) {
  const Expression* e = &item;
  if (const auto* lateral = e->get_if<Kind::Lateral>()) e = &lateral->this_;
  if (const auto* alias = e->get_if<Kind::Alias>()) e = &alias->this_;
  return e->get_if<Kind::Unnest>();
}

// An UNNEST of several arrays, as a FROM item or a joined item.
bool zipped_item(const Expression& item) {
  const auto* unnest = item_unnest(item);
  return unnest && !unnest->expressions.empty();
}

// An UNNEST with a named argument (DuckDB's recursive := TRUE): no
// generator takes one, and it is no array to zip.
bool named_argument_item(const Expression& item) {
  const auto* unnest = item_unnest(item);
  if (!unnest) return false;
  for (const Expression& e : unnest->expressions) {
    if (e.is(Kind::NamedArgument)) return true;
  }
  return false;
}

template <typename Test>
bool any_item(const Expression& node, Test test) {
  const auto* select = node.get_if<Kind::Select>();
  if (!select) return false;
  if (select->from) {
    for (const Expression& item : select->from->expressions) {
      if (test(item)) return true;
    }
  }
  for (const ast::Join& join : select->joins) {
    if (test(join.this_)) return true;
  }
  return false;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const DialectType target = c.write_kind();
  if (any_item(node, named_argument_item)) return refuse("UNNEST with named arguments", target);
  if (!has_builtin_name(generator_features(target).builtin_function_names, "arrays_zip") &&
      any_item(node, zipped_item))
    return refuse("UNNEST of several arrays", target);
  return unnest_to_explode_and_lateral_views(std::move(node), target);
}

}  // namespace

TW_PASS_ROW(rewrite_unnest_for_hive_family){
    .name = "rewrite_unnest_for_hive_family",
    .stage = Stage::WriteSide,
    .after = {"rewrite_snowflake_flatten_as_unnest", "it writes the UNNEST sources that row makes"},
    .action = Action::Node,
    .write = kHiveFamily,
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
