// PostgreSQL's ROW(a, b) IS NULL (and (a, b) IS NULL) holds when every
// field is NULL, ROW(a, b) IS NOT NULL when none is. Elsewhere a row value
// is one value: DuckDB's struct is NULL only as a whole, so the test of a
// row of some NULL fields gives another answer, and MySQL and SQLite reject
// it. The test is written field by field: (a IS NULL AND b IS NULL).
#include <optional>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// The fields of a row constructor; none for any other operand.
std::vector<Expression>* row_fields(Expression& e) {
  if (auto* t = e.get_if<K::Tuple>()) return &t->expressions;
  auto* f = e.get_if<K::Function>();
  if (f && !f->quoted && f->qualified_name.empty() && word_equal(f->name, "ROW")) return &f->args;
  return nullptr;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& test = node.get<K::IsNull>();
  std::vector<Expression>* fields = row_fields(test.this_);
  if (!fields || fields->empty()) return node;
  std::optional<Expression> all;
  for (Expression& field : *fields) {
    ast::IsNull one;
    one.this_ = std::move(field);
    one.not_ = test.not_;
    Expression e = Expression::make<K::IsNull>(std::move(one));
    all = all ? make_and(std::move(*all), std::move(e)) : std::move(e);
  }
  ast::Paren p;
  p.this_ = std::move(*all);
  return Expression::make<K::Paren>(std::move(p));
}

}  // namespace

TW_PASS_ROW(write_postgres_row_null_tests){
    .name = "write_postgres_row_null_tests",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = DialectSet::all().without(kPostgresFamily),
    .node = node_row,
    .kinds = {K::IsNull},
};

}  // namespace tarnwick
