// Reading a dialect whose TRY_CAST gives NULL where the cast fails, for a
// target without one (PostgreSQL fails, MySQL and TiDB give 0 for text that
// is no number): a cast that cannot fail (a number to a number) is a
// plain CAST. To an integer type, text is cast only when it reads as a
// number, as the source reads it (blanks, a sign, a fraction, which is
// rounded, an exponent): CASE WHEN CAST(x AS TEXT) ~ '<number>' THEN
// CAST(CAST(x AS DECIMAL(38, 0)) AS INT) END, which the target writes with its
// own regular-expression test; a text
// literal is decided here, as the target may fold the cast of a constant in
// a branch not taken. Every other TRY_CAST is reported.
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "normalization/tsql_text_types.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/integer_types.h"
#include "transforms/shared/number_text.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;

constexpr std::string_view kNumberPattern = "^\\s*[-+]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][-+]?[0-9]+)?\\s*$";

// CAST(CAST(x AS DECIMAL(38, 0)) AS <integer>): text with a fraction or an
// exponent rounded to an integer first.
Expression rounded_cast(ast::Cast plain) {
  plain.this_ = make_cast(std::move(plain.this_), T{T::Decimal{38, 0}});
  return make_cast_node(std::move(plain));
}

bool is_numeric_type(const T& t) {
  return is_integer_type(t) || std::holds_alternative<T::Decimal>(t.value) ||
         std::holds_alternative<T::Float>(t.value) || std::holds_alternative<T::Double>(t.value);
}

Result<Expression> null_on_failure(Expression node, const StatementContext& c) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (cast.format || cast.default_) {
    return refuse("TRY_CAST with a format", std::string(dialect_name(c.write_kind())));
  }
  ast::Cast plain;
  plain.this_ = std::move(cast.this_);
  plain.to = std::move(cast.to);
  if (is_numeric_type(plain.to) && integer_division_operand_kind(plain.this_) != NumericKind::Unknown) {
    return make_cast_node(std::move(plain));
  }
  // Every value has a text: a cast to a string type cannot fail.
  if (std::holds_alternative<T::Text>(plain.to.value) || std::holds_alternative<T::String>(plain.to.value) ||
      tsql_text_length(plain.to)) {
    return make_cast_node(std::move(plain));
  }
  if (!is_integer_type(plain.to)) {
    return refuse("TRY_CAST to a type other than an integer", std::string(dialect_name(c.write_kind())));
  }
  if (const auto* lit = plain.this_.get_if<Kind::Literal>()) {
    if (const auto* text = std::get_if<ast::Literal::String>(&lit->value)) {
      bool whole = false;
      if (!reads_as_number(text->_0, whole)) {
        plain.this_ = Expression::make<Kind::Null>();
        return make_cast_node(std::move(plain));
      }
      return whole ? make_cast_node(std::move(plain)) : rounded_cast(std::move(plain));
    }
  }
  ast::RegexpFunc number_text;
  number_text.this_ = make_cast(plain.this_, T{T::Text{}});
  number_text.pattern = make_string_literal(std::string(kNumberPattern));
  ast::Case choice;
  choice.whens.emplace_back(Expression::make<Kind::RegexpLike>(std::move(number_text)),
                            rounded_cast(std::move(plain)));
  return Expression::make<Kind::Case>(std::move(choice));
}

}  // namespace

TW_PASS_ROW(rewrite_try_casts_for_targets_without_them){
    .name = "rewrite_try_casts_for_targets_without_them",
    .stage = Stage::SourceSide,
    .after =
        {"truncate_integer_casts_for_rounding_targets",
         "both can change a TryCast, from spark, tsql, databricks or fabric to postgresql, mysql or tidb"},
    .action = Action::Node,
    .read = DialectSet{D::DuckDB, D::Snowflake, D::TSQL, D::Fabric, D::Trino, D::Presto, D::Athena, D::Spark,
                       D::Databricks},
    .write = DialectSet{D::PostgreSQL, D::MySQL, D::TiDB},
    .node = null_on_failure,
    .kinds = {Kind::TryCast},
};

}  // namespace tarnwick
