// Reading a dialect whose TRY_CAST gives NULL where the cast fails, for
// SQLite, which has no TRY_CAST and whose CAST reads text that is no number
// as 0: a TRY_CAST of a text literal to an integer type is decided here, the
// cast of NULL where the text is no number, and the fraction of a number
// text rounded first (SQLite's cast truncates, the source's rounds). Other
// operands are cast where they hold a number or a text of a whole number
// (signed, blanks around it), and give NULL elsewhere:
//   CASE WHEN TYPEOF(x) IN ('integer', 'real') OR ((TRIM(x) GLOB '[0-9]*'
//   OR TRIM(x) GLOB '[+-][0-9]*') AND NOT SUBSTR(TRIM(x), 2) GLOB
//   '*[^0-9]*') THEN TRY_CAST(x AS INTEGER) END
// (a stored number converts as the source converts it; a text with a
// fraction, which the sources read differently, gives NULL).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "transforms/shared/number_text.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

Expression glob(Expression subject, std::string_view pattern) {
  return make_binary<Kind::Glob>(std::move(subject), make_string_literal(std::string(pattern)));
}

// The test under which the cast of `x` gives what the source's TRY_CAST gives.
Expression casts_as_the_source(const Expression& x) {
  auto trimmed = [&] { return call("TRIM", make_expression_list(Expression(x))); };
  ast::In number;
  number.this_ = call("TYPEOF", make_expression_list(Expression(x)));
  number.expressions = make_expression_list(make_string_literal("integer"), make_string_literal("real"));
  Expression digits_first = make_binary<Kind::Or>(glob(trimmed(), "[0-9]*"), glob(trimmed(), "[+-][0-9]*"));
  ast::UnaryOp rest;
  rest.this_ =
      glob(call("SUBSTR", make_expression_list(trimmed(), make_number_literal(std::int64_t{2}))), "*[^0-9]*");
  ast::Paren first;
  first.this_ = std::move(digits_first);
  Expression whole_text = make_binary<Kind::And>(Expression::make<Kind::Paren>(std::move(first)),
                                                 Expression::make<Kind::Not>(std::move(rest)));
  ast::Paren text;
  text.this_ = std::move(whole_text);
  return make_binary<Kind::Or>(Expression::make<Kind::In>(std::move(number)),
                               Expression::make<Kind::Paren>(std::move(text)));
}

Result<Expression> decided_literal(Expression node, const StatementContext&) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (!is_integer_type(cast.to) || cast.format || cast.default_) return node;
  const auto* lit = cast.this_.get_if<Kind::Literal>();
  const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  bool whole = false;
  if (!lit) {
    // A rounded operand (the fraction of a stored double) is a number.
    if (const auto* f = cast.this_.get_if<Kind::Function>(); f && word_equal(f->name, "ROUND")) return node;
    Expression test = casts_as_the_source(cast.this_);
    ast::Case c;
    c.whens.emplace_back(std::move(test), std::move(node));
    return Expression::make<Kind::Case>(std::move(c));
  }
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
    .after = {{"read_tsql_text_try_casts_to_integers",
               "both can change a TryCast, from tsql or fabric to sqlite"},
              {"round_integer_casts_for_sqlite",
               "both can change a TryCast, from snowflake, duckdb, trino and 2 more to sqlite"}},
    .action = Action::Node,
    .read = DialectSet{D::DuckDB, D::Snowflake, D::TSQL, D::Fabric, D::Trino, D::Presto, D::Athena, D::Spark,
                       D::Databricks},
    .write = DialectSet{D::SQLite},
    .node = decided_literal,
    .kinds = {Kind::TryCast},
};

}  // namespace tarnwick
