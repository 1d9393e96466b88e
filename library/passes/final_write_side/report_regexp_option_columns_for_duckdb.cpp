// Writing DuckDB: its regular-expression calls take their options as a
// constant ("Regex options field must be a constant"), where PostgreSQL's
// and the others' flags may be any text, a column or a CASE. Options that
// are not a literal would be copied for DuckDB to refuse: they are
// reported.
#include <cstddef>
#include <optional>
#include <string_view>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

// DuckDB's calls and the place of their options.
struct OptionsPlace {
  std::string_view name;
  std::size_t index;
};

constexpr OptionsPlace kPlaces[] = {
    {"REGEXP_EXTRACT", 3}, {"REGEXP_EXTRACT_ALL", 3},    {"REGEXP_FULL_MATCH", 2}, {"REGEXP_MATCHES", 2},
    {"REGEXP_REPLACE", 3}, {"REGEXP_SPLIT_TO_ARRAY", 2}, {"STR_SPLIT_REGEX", 2},
};

bool constant(const Expression& e) { return e.is(K::Literal) || e.is(K::Null); }

bool constant(const std::optional<Expression>& e) { return !e || constant(*e); }

Result<Expression> options(Expression node, const StatementContext&) {
  bool ok = true;
  if (const auto* r = node.get_if<K::RegexpLike>()) {
    ok = constant(r->flags);
  } else if (const auto* r = node.get_if<K::RegexpReplace>()) {
    ok = constant(r->flags);
  } else if (const auto* f = node.get_if<K::Function>(); f && !f->quoted && f->qualified_name.empty()) {
    for (const OptionsPlace& place : kPlaces) {
      if (word_equal(f->name, place.name) && f->args.size() > place.index)
        ok = constant(f->args[place.index]);
    }
  }
  if (ok) return node;
  return refuse("regular-expression options that are not a literal", "duckdb");
}

}  // namespace

TW_PASS_ROW(report_regexp_option_columns_for_duckdb){
    .name = "report_regexp_option_columns_for_duckdb",
    .stage = Stage::FinalWriteSide,
    .after = {"report_builtins_the_target_lacks",
              "both can change a Function, from any dialect but duckdb to duckdb"},
    .action = Action::Node,
    .write = DialectSet{DialectType::DuckDB},
    .relation = Relation::Different,
    .node = options,
    .kinds = {K::Function, K::RegexpLike, K::RegexpReplace},
    .shares_walk = true,
    .keeps_shape = true,
};

}  // namespace tarnwick
