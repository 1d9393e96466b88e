// Reading a dialect whose GREATEST and LEAST skip NULL arguments (NULL only
// when every argument is NULL; `greatest_least_skip_nulls`) for MySQL or
// TiDB, whose give NULL as soon as one argument is. Each argument becomes
// the first of the others that is not NULL, which leaves the extreme of the
// values that are there:
//   GREATEST(a, b, c) -> GREATEST(COALESCE(a, b, c), COALESCE(b, a, c), COALESCE(c, a, b))
// A NULL literal is no value and is left out; an extreme of one value is
// that value.
#include <cstddef>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/common/var_arg_func.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

// The arguments with each one replaced by the first of the others that is
// not NULL; false when there is nothing to replace (one value at most,
// which `arguments` then holds).
bool replace_by_firsts(std::vector<Expression>& arguments) {
  std::vector<Expression> values;
  values.reserve(arguments.size());
  for (Expression& e : arguments) {
    if (!e.is(Kind::Null)) values.push_back(std::move(e));
  }
  if (values.size() < 2) {
    arguments = std::move(values);
    return false;
  }
  std::vector<Expression> firsts;
  firsts.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    ast::VarArgFunc first;
    first.expressions.reserve(values.size());
    first.expressions.push_back(values[i]);
    for (std::size_t j = 0; j < values.size(); ++j) {
      if (j != i) first.expressions.push_back(values[j]);
    }
    firsts.push_back(Expression::make<Kind::Coalesce>(std::move(first)));
  }
  arguments = std::move(firsts);
  return true;
}

// A NULL literal is no value: an extreme of none is NULL, of one that value.
Expression value_left(std::vector<Expression>& arguments) {
  if (arguments.empty()) return Expression::unit(Kind::Null);
  return std::move(arguments.front());
}

Result<Expression> skip_nulls(Expression node, const StatementContext&) {
  if (auto* f = node.get_if<Kind::Function>()) {
    // The readers write GREATEST and LEAST of two values or more as calls.
    if (f->quoted || !f->qualified_name.empty() || f->args.size() < 2 ||
        !(word_equal(f->name, "GREATEST") || word_equal(f->name, "LEAST")))
      return node;
    if (!replace_by_firsts(f->args)) return value_left(f->args);
    return node;
  }
  auto& extreme = *static_cast<ast::VarArgFunc*>(node.payload());
  if (!replace_by_firsts(extreme.expressions)) return value_left(extreme.expressions);
  extreme.inferred_type.reset();
  return node;
}

// The reader's GREATEST and LEAST skip NULL arguments.
bool reader_skips_nulls(DialectType read, DialectType) {
  return normalization_features(read).greatest_least_skip_nulls;
}

}  // namespace

TW_PASS_ROW(write_null_skipping_extremes_for_mysql){
    .name = "write_null_skipping_extremes_for_mysql",
    .stage = Stage::WriteSide,
    .after = {"report_array_aggregates_without_arrays",
              "both can change a Function, from any dialect but mysql to mysql"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .pair = reader_skips_nulls,
    .node = skip_nulls,
    .kinds = {Kind::Function, Kind::Greatest, Kind::Least},
};

}  // namespace tarnwick
