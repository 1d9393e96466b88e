// Reading a dialect whose CAST of a fraction to an integer rounds it (half
// away from zero; the dialects of `kTruncatingIntegerCasts` truncate, as SQLite does) for SQLite, whose CAST
// truncates: the fraction is rounded first. A column may hold an integer, which ROUND would turn into a
// double and lose above 2^53, or text, which the cast converts as it stands; only a stored double is rounded,
// tested with typeof. A text or whole-number literal needs no rounding. Runs before the rewrites that build
// SQLite's own truncating casts (integer division, FORMAT), which stay as built. PostgreSQL's INT2 / INT4 /
// INT8 calls get their operand rounded the same way. A source whose cast takes a double's half to the even
// neighbour while its ROUND takes it away from zero (DuckDB: CAST(2.5E0 AS INTEGER) is 2) gets that even
// rounding written out for an operand the text shows to be a double.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;

// A literal the truncating cast already converts as the source does (a
// hexadecimal or bit literal holds no fraction).
bool needs_no_rounding(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return false;
  if (std::holds_alternative<ast::Literal::String>(lit->value) ||
      std::holds_alternative<ast::Literal::HexString>(lit->value) ||
      std::holds_alternative<ast::Literal::QuotedHexString>(lit->value) ||
      std::holds_alternative<ast::Literal::BitString>(lit->value))
    return true;
  const auto* num = std::get_if<ast::Literal::Number>(&lit->value);
  return num && num->_0.find_first_of(".eE") == std::string::npos;
}

Expression rounded_copy(Expression node, const Expression& value) {
  ast::Cast& cast = *static_cast<ast::Cast*>(node.payload());
  std::vector<Expression> args;
  args.push_back(value);
  cast.this_ = make_named_function("ROUND", std::move(args));
  return node;
}

// INT2(x), INT4(x), INT8(x), PostgreSQL's casts by function name, which a
// later rewrite writes as casts: their operand is rounded as a cast's is.
Result<Expression> round_cast_call(Expression node) {
  auto& f = node.get<Kind::Function>();
  if (f.args.size() != 1 || needs_no_rounding(f.args[0])) return node;
  bool named = false;
  for (std::string_view name : {"INT2", "INT4", "INT8"}) named = named || word_equal(f.name, name);
  if (!named) return node;
  Expression value = std::move(f.args[0]);
  Expression rounded = make_named_function("ROUND", make_expression_list(Expression(value)));
  if (!value.is(Kind::Column)) {
    f.args[0] = std::move(rounded);
    return node;
  }
  Expression is_real = make_binary<Kind::Eq>(
      make_named_function("typeof", make_expression_list(Expression(value))), make_string_literal("real"));
  ast::Case choice;
  choice.whens.emplace_back(std::move(is_real), std::move(rounded));
  choice.else_ = std::move(value);
  f.args[0] = Expression::make<Kind::Case>(std::move(choice));
  return node;
}

// CASE WHEN ABS(x - ROUND(x)) = 0.5 THEN 2 * ROUND(x / 2) ELSE ROUND(x) END:
// a half goes to the even neighbour (x / 2 is then no half).
Expression half_to_even(const Expression& x) {
  Expression off = make_named_function(
      "ABS", make_expression_list(make_binary<Kind::Sub>(
                 Expression(x), make_named_function("ROUND", make_expression_list(Expression(x))))));
  Expression tie = make_binary<Kind::Eq>(std::move(off), make_number_literal("0.5"));
  Expression even = make_binary<Kind::Mul>(
      make_number_literal("2"), make_named_function("ROUND", make_expression_list(make_binary<Kind::Div>(
                                                                 Expression(x), make_number_literal("2")))));
  ast::Case rounded;
  rounded.whens.emplace_back(std::move(tie), std::move(even));
  rounded.else_ = make_named_function("ROUND", make_expression_list(Expression(x)));
  return Expression::make<Kind::Case>(std::move(rounded));
}

bool shows_double(const Expression& e);

bool all_double(const std::vector<Expression>& values) {
  if (values.empty()) return false;
  for (const Expression& x : values) {
    if (!shows_double(x)) return false;
  }
  return true;
}

// Whether the text shows the value is a double: arithmetic or a cast that
// gives one, and COALESCE, the scalar LEAST and GREATEST of doubles only,
// and SUM, MIN and MAX of one (also as a window call), whose type is their
// operand's.
bool shows_double(const Expression& e) {
  if (integer_division_operand_kind(e) == NumericKind::Float) return true;
  const Expression* p = &e;
  while (p->is(Kind::Paren) || p->is(Kind::Neg)) p = this_child(*p);
  const Expression& x = *p;
  switch (x.kind()) {
    case Kind::Coalesce:
    case Kind::Greatest:
    case Kind::Least:
      return all_double(shared_record<ast::VarArgFunc>(x).expressions);
    case Kind::Sum:
    case Kind::Min:
    case Kind::Max:
      return shows_double(shared_record<ast::AggFunc>(x).this_);
    case Kind::WindowFunction:
      return shows_double(x.get<Kind::WindowFunction>().this_);
    case Kind::Function: {
      const auto& f = x.get<Kind::Function>();
      bool named = false;
      for (std::string_view name : {"COALESCE", "LEAST", "GREATEST"})
        named = named || word_equal(f.name, name);
      return named && all_double(f.args);
    }
    default:
      return false;
  }
}

bool double_cast_rounds_to_even(const Expression& value, const StatementContext& c) {
  const NormalizationFeatures& source = normalization_features(c.read_kind());
  return source.double_casts_half_even && source.double_half_rounding != HalfRounding::HalfEven &&
         shows_double(value);
}

Result<Expression> round_fraction_cast(Expression node, const StatementContext& c) {
  if (node.is(Kind::Function)) return round_cast_call(std::move(node));
  if (!node.is(Kind::Cast) && !node.is(Kind::TryCast)) return node;
  const ast::Cast& cast = *static_cast<const ast::Cast*>(node.payload());
  if (!integer_cast_target(cast.to) || cast.format || cast.default_ || needs_no_rounding(cast.this_))
    return node;
  const Expression value = cast.this_;
  if (double_cast_rounds_to_even(value, c)) {
    static_cast<ast::Cast*>(node.payload())->this_ = half_to_even(value);
    return node;
  }
  if (!value.is(Kind::Column)) return rounded_copy(std::move(node), value);
  std::vector<Expression> args;
  args.push_back(value);
  Expression is_real =
      make_binary<Kind::Eq>(make_named_function("typeof", std::move(args)), make_string_literal("real"));
  ast::Case choice;
  choice.whens.emplace_back(std::move(is_real), rounded_copy(node, value));
  choice.else_ = std::move(node);
  return Expression::make<Kind::Case>(std::move(choice));
}

}  // namespace

TW_PASS_ROW(round_integer_casts_for_sqlite){
    .name = "round_integer_casts_for_sqlite",
    .stage = Stage::SourceSide,
    .after = {{"read_synonym_calls_as_their_nodes",
               "both can change a Function, from mysql or duckdb to sqlite"},
              {"rewrite_mysql_decimal_default",
               "both can change a Cast or TryCast, from mysql or singlestore to sqlite"}},
    .before = {"read_mysql_binary_literals_in_context",
               "both can change a Cast or Function, from mysql, doris, starrocks and 2 more to sqlite"},
    .action = Action::Node,
    .read = DialectSet::all().without(kTruncatingIntegerCasts),
    .write = DialectSet{D::SQLite},
    .node = round_fraction_cast,
    .kinds = {Kind::Cast, Kind::TryCast, Kind::Function},
};

}  // namespace tarnwick
