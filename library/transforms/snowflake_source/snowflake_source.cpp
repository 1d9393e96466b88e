#include "transforms/snowflake_source/snowflake_source.h"

#include <string_view>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

// Compared as text by is_random_emulation, so the spelling, capital E included, must be the one
// the builder writes.
constexpr std::string_view kLowestInt64 = "-9.223372036854776E+18";

ast::Function* call_named(Expression& node, std::string_view name) {
  ast::Function* f = node.get_if<Kind::Function>();
  return f && word_equal(f->name, name) ? f : nullptr;
}

// RANDSTR counts only for keeping seeds; emulate_snowflake_random leaves it out, so an emulated
// argument of RANDSTR stays emulated.
bool is_generator(const ast::Function& f, bool with_randstr) {
  return word_equal(f.name, "ZIPF") || word_equal(f.name, "NORMAL") || word_equal(f.name, "UNIFORM") ||
         (with_randstr && word_equal(f.name, "RANDSTR"));
}

Expression cast_to(Expression e, ast::DataType type) {
  ast::Cast cast;
  cast.this_ = std::move(e);
  cast.to = std::move(type);
  return Expression::make<Kind::Cast>(std::move(cast));
}

bool is_single_space(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return false;
  const auto* text = lit->get_if<ast::Literal::String>();
  return text && text->_0 == " ";
}

// The emulation built by build_int64_random_expression, recognised by its
// shape: a BIGINT cast of an addition starting at the lowest value.
bool is_random_emulation(const Expression& e) {
  const ast::Cast* cast = e.get_if<Kind::Cast>();
  if (!cast || !cast->to.get_if<ast::DataType::BigInt>()) return false;
  const ast::BinaryOp* add = cast->this_.get_if<Kind::Add>();
  if (!add) return false;
  const auto* lit = add->left.get_if<Kind::Literal>();
  if (!lit) return false;
  const auto* number = lit->get_if<ast::Literal::Number>();
  return number && number->_0 == kLowestInt64;
}

}  // namespace

// With RANDOM() at 0 the sum is the lowest value, at 0.5 it is 0, and near 1 it approaches the
// upper end. The parentheses hold the span together, since the multiplication would otherwise bind
// to its first literal alone.
Expression build_int64_random_expression() {
  Expression span = make_binary<Kind::Sub>(make_number_literal("9.223372036854776e+18"),
                                           make_number_literal(std::string(kLowestInt64)));
  Expression scaled = make_binary<Kind::Mul>(Expression::unit(Kind::Random),
                                             Expression::make<Kind::Paren>(ast::Paren{std::move(span), {}}));
  Expression sum = make_binary<Kind::Add>(make_number_literal(std::string(kLowestInt64)), std::move(scaled));
  return cast_to(std::move(sum), ast::DataType{ast::DataType::BigInt{}});
}

// CURRENT_TIME(3) becomes LOCALTIME(3) when precision is kept and LOCALTIME otherwise. A node that
// already is a LOCALTIME is handled too, so its precision is dropped under the same flag.
Expression rewrite_current_time_from_snowflake(Expression node, bool keeps_precision) {
  if (ast::Function* f = call_named(node, "CURRENT_TIME")) {
    ast::OptionalThisRecord local;
    if (keeps_precision && !f->args.empty()) local.this_ = std::move(f->args.front());
    return Expression::make<Kind::Localtime>(std::move(local));
  }
  if (auto* local = node.get_if<Kind::Localtime>(); local && local->this_ && !keeps_precision)
    local->this_.reset();
  return node;
}

// An argument that is already a cast, to whatever type, is left alone, so a second run adds no
// further cast. The call's flags and trailing comments are carried to the rebuilt node by hand; a
// field not listed here would fall back to its default.
Expression cast_repeat_count_for_duckdb(Expression node) {
  ast::Function* f = call_named(node, "repeat");
  if (!f || f->args.size() != 2 || !is_single_space(f->args[0]) || f->args[1].is(Kind::Cast)) return node;
  ast::Function rebuilt;
  rebuilt.name = std::move(f->name);
  rebuilt.args.push_back(std::move(f->args[0]));
  rebuilt.args.push_back(cast_to(std::move(f->args[1]), ast::DataType{ast::DataType::BigInt{}}));
  rebuilt.distinct = f->distinct;
  rebuilt.use_bracket_syntax = f->use_bracket_syntax;
  rebuilt.no_parens = f->no_parens;
  rebuilt.quoted = f->quoted;
  rebuilt.trailing_comments = std::move(f->trailing_comments);
  return Expression::make<Kind::Function>(std::move(rebuilt));
}

// The result is an ordinary function call and no longer a Rand node, so emulate_snowflake_random
// does not replace it, provided this runs first. Arguments with bounds or without a seed are
// skipped.
Expression keep_seeded_random_in_generators(Expression node) {
  ast::Function* f = node.get_if<Kind::Function>();
  if (!f || !is_generator(*f, true)) return node;
  for (Expression& arg : f->args) {
    ast::Rand* rand = arg.get_if<Kind::Rand>();
    if (!rand || !rand->seed || rand->lower || rand->upper) continue;
    std::vector<Expression> seed;
    seed.push_back(std::move(*rand->seed));
    arg = make_function_expression("RANDOM", std::move(seed));
  }
  return node;
}

// Relies on arguments being visited before the call that holds them: by then a generator's RANDOM
// argument has become the emulation, and the loop restores it. Only direct arguments are checked,
// so an emulation nested deeper in an argument remains.
Expression emulate_snowflake_random(Expression node) {
  if (node.is(Kind::Random)) return build_int64_random_expression();
  if (const ast::Rand* rand = node.get_if<Kind::Rand>(); rand && !rand->lower && !rand->upper)
    return build_int64_random_expression();
  ast::Function* f = node.get_if<Kind::Function>();
  if (!f || !is_generator(*f, false)) return node;
  for (Expression& arg : f->args) {
    if (is_random_emulation(arg)) arg = Expression::unit(Kind::Random);
  }
  return node;
}

}  // namespace tarnwick
