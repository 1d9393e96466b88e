// Reading a dialect whose TRY_CAST gives NULL where the cast fails, for
// SQLite, which has no TRY_CAST and whose CAST reads text that is no number
// as 0: a TRY_CAST of a text literal to an integer type is decided here, the
// cast of NULL where the text is no number, and the fraction of a number
// text rounded first (SQLite's cast truncates, the source's rounds). Other
// operands keep the cast (a stored number converts as the source converts
// it).
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "transforms/shared/number_text.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;

Result<Expression> decided_literal(Expression node, const StatementContext&) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (!is_integer_type(cast.to) || cast.format || cast.default_) return node;
  const auto* lit = cast.this_.get_if<Kind::Literal>();
  const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  bool whole = false;
  if (!text) return node;
  if (!reads_as_number(text->_0, whole)) {
    cast.this_ = Expression::make<Kind::Null>();
  } else if (!whole) {
    std::vector<Expression> args;
    args.push_back(std::move(cast.this_));
    cast.this_ = make_named_function("ROUND", std::move(args));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_try_cast_literals_for_sqlite){
    .name = "rewrite_try_cast_literals_for_sqlite",
    .stage = Stage::SourceSide,
    .step = 83,
    .action = Action::Node,
    .read = DialectSet{D::DuckDB, D::Snowflake, D::TSQL, D::Fabric, D::Trino, D::Presto, D::Athena, D::Spark,
                       D::Databricks},
    .write = DialectSet{D::SQLite},
    .node = decided_literal,
    .kinds = {Kind::TryCast},
};

}  // namespace tarnwick
