// The precedence chain of the expression grammar: the top and logical
// levels, the binary operator levels, the unary level and the operand forms
// that are read with operator precedence rather than as primaries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/expressions/internal.h"
#include "parser/expressions/postfix.h"
#include "parser/queries/query.h"
#include "text.h"
#include "tokens/function_names.h"

namespace tarnwick {

using namespace parser_detail;

namespace parser_detail {

std::optional<std::uint32_t> parse_u32(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
    if (v > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<std::uint32_t>(v);
}

// chain_through_additive and chain_through_shift are defined with the
// binary levels below.

}  // namespace parser_detail

namespace {

// The levels from NOT down to the operand are read into the caller's
// `Expression` and report only a Status: an operand then passes no Result of
// its own up through each level. Both are inline in the level entries.
[[gnu::always_inline]] inline Status read_not(Parser& p, Expression& out);
[[gnu::always_inline]] inline Status read_unary(Parser& p, Expression& out);

}  // namespace

namespace parser_detail {

namespace {

// An AND, XOR or OR connector at the cursor (or || where it means OR).
bool at_logical_connector(const Parser& p) {
  const TT t = p.peek_type();
  return t == TT::And || t == TT::Xor || t == TT::Or || (t == TT::DPipe && p.features().dpipe_is_or);
}

}  // namespace

// NOT, AND, XOR and OR with every error kept (the body of parse_disjunction
// without its error filter). Most operands end without a connector and are
// no AND / OR chain to balance: they skip the logical tail.
Result<Expression> logical_chain(Parser& p) {
  Expression e;
  TW_CHECK(read_not(p, e));
  if (!at_logical_connector(p) && !e.is(Kind::And) && !e.is(Kind::Or)) return e;
  return parse_logical_tail(p, std::move(e));
}

}  // namespace parser_detail

Result<Expression> parse_logical_tail(Parser& p, Expression left) {
  // Most operands end without a connector: the three levels then only
  // balance what the operand already is.
  if (!at_logical_connector(p)) {
    if (left.is(Kind::And)) return balance_connector_chain(std::move(left), true);
    if (left.is(Kind::Or)) return balance_connector_chain(std::move(left), false);
    return left;
  }
  TW_TRY(left, parse_and(p, std::move(left)));
  TW_TRY(left, parse_xor(p, std::move(left)));
  return parse_or(p, std::move(left));
}

// ===================================================================== top

namespace {

// Tokens after which no level of the chain reads anything more: no
// operator, postfix form, predicate, connector or top-level form starts
// with one of them.
bool ends_lone_operand(TT t) {
  switch (t) {
    case TT::Comma:
    case TT::RParen:
    case TT::From:
    case TT::Where:
    case TT::Semicolon:
    case TT::As:
    case TT::Then:
    case TT::When:
    case TT::Else:
    case TT::End:
    case TT::Eof:
      return true;
    default:
      return false;
  }
}

// Tokens after a name, number or string that no form of the unary level
// takes along with it: no postfix step of the primary or the operand, no
// call, member access, typed literal or typed constructor starts with one.
bool ends_lone_primary(TT t) {
  return !may_start_primary_postfix(t) && !may_start_unary_postfix(t) && t != TT::String && t != TT::Number &&
         t != TT::Lt && t != TT::LBrace;
}

// What the operand at the cursor is when the unary level reads it as its
// primary alone: a name token (read as a column of that name) or a number
// or string token (read as its literal, which then consumes that token
// alone), without comments, before a token that takes nothing of it, in a dialect and at a depth where none
// of the forms tried before the primary may take it (the prefix words, the typed words, the calls without
// parentheses, the pseudocolumns, the dialect steps). Keep with the steps of the operand and primary levels.
enum class LoneOperand : std::uint8_t { none, column, literal };

// The words a lone name is told apart from before it is read as a column:
// the prefix and typed words that the operand level reads first, and the
// pseudocolumns (keep with pseudocolumn_kind in core/builders.cpp).
constexpr std::array<std::string_view, 12> kWordsBeforeColumn = {
    "approximate", "CONNECT_BY_ROOT", "variadic", "binary",  "TIMESTAMPTZ", "TIMESTAMP_TZ",
    "ROWNUM",      "ROWID",           "LEVEL",    "SYSDATE", "OBJECT_ID",   "OBJECT_VALUE"};
constexpr std::size_t kLongestWordBeforeColumn = 15;
// By length, the first letters (folded, a bit each from `a`) of those
// words: a name whose length and first letter are not among them is none
// of them, and is not compared with each.
constexpr std::array<std::uint32_t, kLongestWordBeforeColumn + 1> kFirstLettersBeforeColumn = [] {
  std::array<std::uint32_t, kLongestWordBeforeColumn + 1> out{};
  for (std::string_view w : kWordsBeforeColumn) out[w.size()] |= std::uint32_t{1} << (fold_lower(w[0]) - 'a');
  return out;
}();
constexpr bool may_be_word_before_column(std::string_view text) {
  if (text.size() > kLongestWordBeforeColumn) return false;
  const char first = fold_lower(text[0]);
  if (first < 'a' || first > 'z') return false;
  return (kFirstLettersBeforeColumn[text.size()] >> (first - 'a')) & 1;
}
static_assert([] {
  for (std::string_view w : kWordsBeforeColumn) {
    if (w.size() > kLongestWordBeforeColumn || !may_be_word_before_column(w)) return false;
  }
  return !may_be_word_before_column("name") && !may_be_word_before_column("_rownum");
}());

LoneOperand lone_primary_at(const Parser& p) {
  if (p.position >= p.tokens.size()) return LoneOperand::none;
  const Token& t = p.tokens[p.position];
  const TT type = t.token_type;
  const bool literal = type == TT::Number || type == TT::String;
  if (!literal && type != TT::Var && type != TT::Identifier && type != TT::QuotedIdentifier)
    return LoneOperand::none;
  const TT next = p.peek_type_at(1);
  if (!ends_lone_primary(next)) return LoneOperand::none;
  if (!t.comments().empty() || !t.trailing_comments().empty()) return LoneOperand::none;
  const ParserFeatures& f = p.features();
  if (f.reserved_word_primaries || f.at_named_parameters || f.type_word_literals) return LoneOperand::none;
  const std::string_view text = t.text();
  // A charset introducer (_utf8mb4 'x', _binary X'..'), an @name column and
  // MySQL's 0b101 begin with these characters.
  if (!literal && !text.empty()) {
    if (f.charset_introducers && text[0] == '_' && (next == TT::BitString || next == TT::HexString))
      return LoneOperand::none;
    if (f.at_sign_columns && type == TT::Var && text[0] == '@') return LoneOperand::none;
    if (f.bit_value_names && type == TT::Identifier && text.size() > 2 && text[0] == '0' && text[1] == 'b')
      return LoneOperand::none;
  }
  // The depth steps of the unary level and the guarded primary.
  const ParserGuardState& g = *p.guard_state;
  const auto& limit = p.limits().max_parser_depth;
  if (g.has_failure() || (limit && g.depth >= *limit)) return LoneOperand::none;
  // A number reads a name written against it along (0x1F, 1_000 where
  // the dialect has those forms): it is a lone literal only before another
  // token, after which its reader consumes the number alone.
  if (literal) {
    return type == TT::Number && (next == TT::Var || next == TT::Identifier) ? LoneOperand::none
                                                                             : LoneOperand::literal;
  }
  if (!text.empty() && may_be_word_before_column(text)) {
    if (type == TT::Var && (word_equal(text, "approximate") || word_equal(text, "CONNECT_BY_ROOT") ||
                            word_equal(text, "variadic") || word_equal(text, "binary")))
      return LoneOperand::none;
    if (word_equal(text, "TIMESTAMPTZ") || word_equal(text, "TIMESTAMP_TZ")) return LoneOperand::none;
    const bool quoted = type == TT::QuotedIdentifier;
    if (!quoted && (f.pseudocolumns || !p.dialect()) && pseudocolumn_kind(text)) return LoneOperand::none;
  }
  return is_no_paren_function_word(text) ? LoneOperand::none : LoneOperand::column;
}

// The column of the lone name at the cursor, consumed.
Expression read_lone_column(Parser& p) {
  const Token& name = p.tokens[p.position];
  Expression column = column_expression_from_token(p, name, name.token_type == TT::QuotedIdentifier);
  p.bump();
  return column;
}

}  // namespace

namespace parser_detail {

Result<std::optional<Expression>> read_lone_primary(Parser& p) {
  switch (lone_primary_at(p)) {
    case LoneOperand::column:
      return std::optional<Expression>(read_lone_column(p));
    case LoneOperand::literal: {
      TW_TRY(Expression literal, parse_literal_token(p));
      return std::optional<Expression>(std::move(literal));
    }
    case LoneOperand::none:
      break;
  }
  return std::optional<Expression>{};
}

}  // namespace parser_detail

Result<Expression> parse_expression(Parser& p) {
  // A lone operand that ends the expression is read at once: no level of
  // the chain reads more.
  if (ends_lone_operand(p.peek_type_at(1))) {
    switch (lone_primary_at(p)) {
      case LoneOperand::column:
        return read_lone_column(p);
      case LoneOperand::literal:
        return parse_literal_token(p);
      case LoneOperand::none:
        break;
    }
  }
  TW_TRY(Expression left, logical_chain(p));
  // `:=` groups to the left here: a := b := c is (a := b) := c.
  while (p.match(TT::ColonEq)) {
    TW_TRY(Expression right, logical_chain(p));
    left = binary<Kind::PropertyEQ>(std::move(left), std::move(right));
  }
  if (p.features().question_mark_ternary && p.check(TT::Parameter)) {
    p.bump();
    if (p.check(TT::Colon))
      return p.error_at_current("Expected true expression after ? in ClickHouse ternary");
    TW_TRY(Expression true_value, logical_chain(p));
    Expression false_value = null_node();
    if (p.match(TT::Colon)) {
      TW_TRY(false_value, logical_chain(p));
    }
    ast::IfFunc f;
    f.condition = std::move(left);
    f.true_value = std::move(true_value);
    f.false_value = std::move(false_value);
    left = Expression::make<Kind::IfFunc>(std::move(f));
  }
  if (p.features().apply_transformers) {
    while (p.check(TT::Apply) && p.check_next(TT::LParen)) {
      p.bump();
      p.bump();
      TW_TRY(Expression inner, guarded(p, [&p] { return parse_expression(p); }));
      TW_TRY(const Token* close, p.expect(TT::RParen));
      (void)close;
      ast::Apply a;
      a.this_ = std::move(left);
      a.expression = std::move(inner);
      left = Expression::make<Kind::Apply>(std::move(a));
    }
  }
  return left;
}

namespace {

// The conditional level. `required`: the operand must be there, so its own
// error is kept (the right side of `:=` and the ternary branches); otherwise
// a failure at the very first token means "no expression here".
Result<std::optional<Expression>> conditional(Parser& p, bool required);

// The guarded nested conditional level whose operand must be present.
Result<Expression> required_ternary(Parser& p) {
  auto r = guarded(p, [&p] { return conditional(p, true); });
  if (!r.ok()) return std::move(r).error();
  // A required operand always yields an expression or an error.
  if (!r.value()) return p.error_at_current("Expected expression");
  return std::move(*r.value());
}

Result<std::optional<Expression>> conditional(Parser& p, bool required) {
  Expression left;
  if (required) {
    TW_TRY(left, logical_chain(p));
  } else {
    // No expression starts here only when the first token already fails:
    // an expression that fails after some of its tokens were read is an
    // error, never "nothing" (a call f(1 +) would otherwise lose 1 +).
    const std::size_t start = p.position;
    auto first = logical_chain(p);
    if (!first.ok()) {
      if (p.position == start && !p.guard_state->has_failure()) return std::optional<Expression>{};
      return std::move(first).error();
    }
    left = std::move(*first);
  }
  // `:=` groups to the right here: the right side loops over `:=` itself.
  while (p.match(TT::ColonEq)) {
    TW_TRY(Expression right, required_ternary(p));
    left = binary<Kind::PropertyEQ>(std::move(left), std::move(right));
  }
  if (p.features().question_mark_ternary && p.check(TT::Parameter)) {
    p.bump();
    if (p.check(TT::Colon))
      return p.error_at_current("Expected true expression after ? in ClickHouse ternary");
    TW_TRY(Expression true_value, required_ternary(p));
    Expression false_value = null_node();
    if (p.match(TT::Colon)) {
      TW_TRY(false_value, required_ternary(p));
    }
    ast::IfFunc f;
    f.condition = std::move(left);
    f.true_value = std::move(true_value);
    f.false_value = std::move(false_value);
    return std::optional<Expression>(Expression::make<Kind::IfFunc>(std::move(f)));
  }
  return std::optional<Expression>(std::move(left));
}

}  // namespace

Result<std::optional<Expression>> parse_conditional_expression(Parser& p) { return conditional(p, false); }

Result<Expression> parse_not(Parser& p) {
  Expression e;
  TW_CHECK(read_not(p, e));
  return e;
}

// Out of line: nested parentheses recurse through parse_not, whose frame
// should not hold this one's.
[[gnu::noinline]] Result<Expression> parse_prefix_not(Parser& p) {
  std::vector<std::size_t> nots;
  // The comments around the NOTs lead the operand, which places them.
  std::vector<std::string> not_comments;
  while (p.check(TT::Not)) {
    {
      // A check of k steps for the k-th NOT, released at once.
      TW_TRY(DepthGuard check, p.enter_depth_guard(nots.size() + 1));
    }
    nots.push_back(p.position);
    Token& not_token = p.tokens[p.position];
    if (!not_token.comments().empty() || !not_token.trailing_comments().empty()) [[unlikely]] {
      for (std::string& c : not_token.take_comments()) not_comments.push_back(std::move(c));
      for (std::string& c : not_token.take_trailing_comments()) not_comments.push_back(std::move(c));
    }
    p.bump();
  }
  TW_TRY(DepthGuard hold, p.enter_depth_guard(nots.size()));
  std::vector<std::string> comments = current_comments(p);
  if (!not_comments.empty()) [[unlikely]]
    comments.insert(comments.begin(), std::make_move_iterator(not_comments.begin()),
                    std::make_move_iterator(not_comments.end()));
  const bool commented = !comments.empty();
  TW_TRY(Expression operand, parse_bitwise_expression(p));
  TW_TRY(operand, parse_predicate(p, std::move(operand), std::move(comments)));
  // Comments no predicate placed stay with the operand of NOT.
  if (commented && !p.pending_comments.empty()) [[unlikely]]
    operand = with_comments_before(std::move(operand), std::exchange(p.pending_comments, {}));
  for (std::size_t i = nots.size(); i-- > 0;) {
    if (p.features().not_like_as_node || !(operand.is(Kind::Like) || operand.is(Kind::ILike))) {
      operand = wrap<Kind::Not>(std::move(operand));
    } else {
      // NOT x LIKE y is kept as its source text.
      operand = raw_node(p.join_token_texts(nots[i], p.position));
    }
  }
  hold.release();
  return operand;
}

// =========================================================== binary levels
//
// The binary operator levels are read by one precedence-climbing loop. The
// levels, loosest first:
//   |   ^ (# where it is XOR)   &   << >>   + - || ??   AT TIME ZONE
//   * / % DIV MOD   ^ (where XOR binds above *)   || (where it binds
//   above *)   ** (^ where it is power)
// A run of levels [min, cap] is read on a left operand: at each step the
// operator at the cursor is taken at the highest level in the run whose
// operator it is; the right operand is read through the next tighter level
// (the exponent and the zone of AT TIME ZONE take a unary operand), and the
// run shrinks to [min, level] (an operator of a tighter level after it ends
// the run, as its operand was already complete). This is a chain of one loop
// per level, without a call per level for each operand.

namespace {

enum Level : std::uint8_t {
  kNone = 0,
  kBitOr,
  kBitXor,
  kBitAnd,
  kShift,
  kAdditive,
  kAtTimeZone,
  kMultiplicative,
  kXorAboveMultiplicative,
  kConcatAboveMultiplicative,
  kExponent,
};

// DIV written as a word followed by the end of a clause is a name (an alias).
bool div_word_is_name(const Parser& p) {
  const Token* next = p.token_at_offset(1);
  if (!next) return true;
  switch (next->token_type) {
    case TT::RParen:
    case TT::Comma:
    case TT::Semicolon:
    case TT::From:
    case TT::Where:
    case TT::Eof:
      return true;
    default:
      return false;
  }
}

// Which multiplicative operator stands at the cursor (Null for none). With
// `with_mod` false the word MOD and the Mod keyword are not operators.
Kind multiplicative_operator(const Parser& p, bool with_mod) {
  if (p.at_end()) return Kind::Null;
  const Token& t = *p.current();
  switch (t.token_type) {
    case TT::Star:
      return Kind::Mul;
    case TT::Slash:
      return Kind::Div;
    case TT::Percent:
      return Kind::Mod;
    case TT::Mod:
      return with_mod ? Kind::Mod : Kind::Null;
    case TT::Div:
      return Kind::IntDiv;
    case TT::Identifier:
    case TT::Var:
      if (with_mod && word_equal(t.text(), "MOD")) return Kind::Mod;
      if (word_equal(t.text(), "DIV")) {
        if (t.token_type == TT::Var && div_word_is_name(p)) return Kind::Null;
        return Kind::IntDiv;
      }
      return Kind::Null;
    default:
      return Kind::Null;
  }
}

// The highest level at most `cap` whose operator stands at the cursor, or
// kNone. Only ^ belongs to two levels (power where the dialect says so, and
// XOR where # is not XOR); every other token to at most one.
Level operator_level(const Parser& p, Level cap) {
  if (p.at_end()) return kNone;
  const Token& t = *p.current();
  const ParserFeatures& f = p.features();
  Level level = kNone;
  switch (t.token_type) {
    case TT::DStar:
      level = kExponent;
      break;
    case TT::Caret:
      if (f.caret_is_power && cap >= kExponent) return kExponent;
      if (f.hash_is_xor) return kNone;
      level = f.xor_above_multiplicative ? kXorAboveMultiplicative : kBitXor;
      break;
    case TT::Star:
    case TT::Slash:
    case TT::Percent:
    case TT::Mod:
    case TT::Div:
      level = kMultiplicative;
      break;
    case TT::Identifier:
    case TT::Var:
      if (cap >= kMultiplicative && multiplicative_operator(p, true) != Kind::Null) return kMultiplicative;
      if (t.token_type == TT::Var && word_equal(t.text(), "AT")) {
        const TT next = p.peek_type_at(1);
        if (next == TT::Local || next == TT::Time) level = kAtTimeZone;
      }
      break;
    case TT::Dash:
    case TT::Plus:
    case TT::DQMark:
      level = kAdditive;
      break;
    case TT::DPipe:
      if (f.dpipe_is_or) break;
      switch (f.concat_binding) {
        case ConcatBinding::Additive:
          level = kAdditive;
          break;
        case ConcatBinding::BelowAdditive:
          // With the other operators, at the loosest level of the chain.
          level = kBitOr;
          break;
        case ConcatBinding::AboveMultiplicative:
          level = kConcatAboveMultiplicative;
          break;
      }
      break;
    case TT::GtGt:
    case TT::LtLt:
      level = kShift;
      break;
    case TT::Amp:
      level = kBitAnd;
      break;
    case TT::Hash:
      if (f.hash_is_xor) level = kBitXor;
      break;
    case TT::Pipe:
      level = kBitOr;
      break;
    default:
      break;
  }
  // One level for the bitwise operators: the loosest, where | stands.
  if (f.bitwise_one_level && level >= kBitXor && level <= kShift) level = kBitOr;
  return level <= cap ? level : kNone;
}

Status climb(Parser& p, Expression& left, Level min, Level cap, std::size_t start);

// A unary operand followed by the levels from `min` up: the operand of the
// level just below `min`.
Result<Expression> operand_through(Parser& p, Level min) {
  const std::size_t start = p.position;
  Expression left;
  TW_CHECK(read_unary(p, left));
  TW_CHECK(climb(p, left, min, kExponent, start));
  return left;
}

// The right operand of an operator of `level`.
Result<Expression> right_operand(Parser& p, Level level) {
  if (level == kExponent || level == kAtTimeZone) return parse_unary(p);
  return operand_through(p, static_cast<Level>(level + 1));
}

// +, -, ?? and the concatenation ||, one operator of `level` at the cursor.
Result<Expression> additive_operator(Parser& p, Expression left, Level level) {
  const TT t = p.peek_type();
  if (t == TT::DQMark) {
    p.bump();
    TW_TRY(Expression right, right_operand(p, level));
    ast::VarArgFunc c;
    c.expressions.reserve(2);
    c.expressions.push_back(std::move(left));
    c.expressions.push_back(std::move(right));
    return Expression::make<Kind::Coalesce>(std::move(c));
  }
  ast::BinaryOp bop;
  bop.left_comments = p.previous_trailing_comments();
  bop.operator_comments = p.current()->trailing_comments();
  p.bump();
  TW_TRY(Expression right, right_operand(p, level));
  if (const auto& trailing = p.previous_trailing_comments();
      !trailing.empty() && takes_right_edge_comments(right, trailing)) [[unlikely]]
    bop.trailing_comments = trailing;
  bop.left = std::move(left);
  bop.right = std::move(right);
  if (t == TT::Dash) return Expression::make<Kind::Sub>(std::move(bop));
  if (t == TT::Plus) return Expression::make<Kind::Add>(std::move(bop));
  return Expression::make<Kind::Concat>(std::move(bop));
}

// One bitwise operator, or a || read on the loosest bitwise level, at the
// cursor applied to `left`; its right operand is read at the tighter levels
// of `level`. Dialects with one bitwise level read them all at kBitOr.
Result<Expression> bitwise_operator(Parser& p, Expression left, Level level, std::size_t start) {
  switch (p.peek_type()) {
    case TT::DPipe:
      return additive_operator(p, std::move(left), level);
    case TT::GtGt: {
      p.bump();
      TW_TRY(Expression right, right_operand(p, level));
      return binary<Kind::BitwiseRightShift>(std::move(left), std::move(right));
    }
    case TT::LtLt: {
      p.bump();
      if (p.features().distance_operator && p.match(TT::DArrow)) {
        // The distance operator <<->> kept as source text from the operand's
        // first token through the right operand.
        TW_TRY(Expression right, right_operand(p, level));
        (void)right;
        return raw_node(p.join_token_texts(start, p.position));
      }
      TW_TRY(Expression right, right_operand(p, level));
      return binary<Kind::BitwiseLeftShift>(std::move(left), std::move(right));
    }
    case TT::Amp: {
      p.bump();
      TW_TRY(Expression right, right_operand(p, level));
      return binary<Kind::BitwiseAnd>(std::move(left), std::move(right));
    }
    case TT::Pipe: {
      p.bump();
      TW_TRY(Expression right, right_operand(p, level));
      return binary<Kind::BitwiseOr>(std::move(left), std::move(right));
    }
    default: {  // # or ^, whichever the dialect reads as XOR
      p.bump();
      TW_TRY(Expression right, right_operand(p, level));
      return binary<Kind::BitwiseXor>(std::move(left), std::move(right));
    }
  }
}

// One operator of `level` at the cursor applied to `left`.
Result<Expression> apply_operator(Parser& p, Expression left, Level level, std::size_t start) {
  switch (level) {
    case kExponent: {
      std::optional<std::string> original_name;
      if (p.check(TT::DStar)) original_name = "**";
      p.bump();
      TW_TRY(Expression right, parse_unary(p));
      return binary_func<Kind::Power>(std::move(left), std::move(right), std::move(original_name));
    }
    case kMultiplicative: {
      const Kind op = multiplicative_operator(p, true);
      p.bump();
      TW_TRY(Expression right, right_operand(p, level));
      switch (op) {
        case Kind::Mul:
          return binary<Kind::Mul>(std::move(left), std::move(right));
        case Kind::Div:
          return binary<Kind::Div>(std::move(left), std::move(right));
        case Kind::Mod:
          return binary<Kind::Mod>(std::move(left), std::move(right));
        default:
          return binary_func<Kind::IntDiv>(std::move(left), std::move(right));
      }
    }
    case kAtTimeZone: {
      const TT next = p.peek_type_at(1);
      p.bump();
      p.bump();
      ast::AtTimeZone a;
      if (next == TT::Local) {
        a.this_ = std::move(left);
        a.zone = identifier_node(make_identifier("LOCAL"));
        return Expression::make<Kind::AtTimeZone>(std::move(a));
      }
      const Token* zone_word = p.current();
      if (!zone_word || zone_word->token_type != TT::Var || !word_equal(zone_word->text(), "ZONE")) {
        return p.error_at_current("Expected ZONE after AT TIME");
      }
      p.bump();
      TW_TRY(Expression zone, parse_unary(p));
      a.this_ = std::move(left);
      a.zone = std::move(zone);
      return Expression::make<Kind::AtTimeZone>(std::move(a));
    }
    case kConcatAboveMultiplicative:
    case kAdditive:
      return additive_operator(p, std::move(left), level);
    default:  // the bitwise levels
      return bitwise_operator(p, std::move(left), level, start);
  }
}

// The levels [min, cap] on `left` (grown in place), which began at token
// index `start`.
Status climb(Parser& p, Expression& left, Level min, Level cap, std::size_t start) {
  for (;;) {
    const Level level = operator_level(p, cap);
    if (level < min) return {};  // kNone is below every level
    TW_TRY(left, apply_operator(p, std::move(left), level, start));
    cap = level;
  }
}

// The multiplicative loop of the DuckDB absolute-value continuation, where
// MOD is not an operator.
Result<Expression> multiplicative_without_mod(Parser& p, Expression left) {
  for (;;) {
    const Kind op = multiplicative_operator(p, false);
    if (op == Kind::Null) return left;
    p.bump();
    TW_TRY(Expression right, operand_through(p, kExponent));
    switch (op) {
      case Kind::Mul:
        left = binary<Kind::Mul>(std::move(left), std::move(right));
        break;
      case Kind::Div:
        left = binary<Kind::Div>(std::move(left), std::move(right));
        break;
      case Kind::Mod:
        left = binary<Kind::Mod>(std::move(left), std::move(right));
        break;
      default:
        left = binary_func<Kind::IntDiv>(std::move(left), std::move(right));
        break;
    }
  }
}

// Levels that need no start index (only the shift level rebuilds text).
Result<Expression> one_level(Parser& p, Expression left, Level level) {
  TW_CHECK(climb(p, left, level, level, p.position));
  return left;
}

}  // namespace

namespace parser_detail {

Result<Expression> chain_through_additive(Parser& p) { return operand_through(p, kAdditive); }
Result<Expression> chain_through_shift(Parser& p) { return operand_through(p, kShift); }

}  // namespace parser_detail

Result<Expression> parse_exponent(Parser& p, Expression left) {
  return one_level(p, std::move(left), kExponent);
}
// With the XOR that binds above * (read on this level's run, as it is
// tighter than every operator after it).
Result<Expression> parse_multiplicative(Parser& p, Expression left) {
  TW_CHECK(climb(p, left, kMultiplicative, kXorAboveMultiplicative, p.position));
  return left;
}
Result<Expression> parse_at_time_zone(Parser& p, Expression left) {
  return one_level(p, std::move(left), kAtTimeZone);
}
Result<Expression> parse_additive(Parser& p, Expression left) {
  return one_level(p, std::move(left), kAdditive);
}
Result<Expression> parse_shift(Parser& p, Expression left, std::size_t start) {
  TW_CHECK(climb(p, left, kShift, kShift, start));
  return left;
}
Result<Expression> parse_bitwise_and(Parser& p, Expression left) {
  return one_level(p, std::move(left), kBitAnd);
}
Result<Expression> parse_bitwise_xor(Parser& p, Expression left) {
  return one_level(p, std::move(left), kBitXor);
}
Result<Expression> parse_bitwise_or(Parser& p, Expression left, std::size_t start) {
  TW_CHECK(climb(p, left, kBitOr, kBitOr, start));
  return left;
}
Result<Expression> parse_bitwise_expression(Parser& p) { return operand_through(p, kBitOr); }

// Only the multiplicative and additive loops: the bitwise operators bind as
// loose as DuckDB's prefix @ and apply to its value.
Result<Expression> parse_arithmetic(Parser& p, Expression left) {
  TW_TRY(left, multiplicative_without_mod(p, std::move(left)));
  return one_level(p, std::move(left), kAdditive);
}

// ============================================================== unary level

namespace {

Expression apply_prefix_operators(Expression operand, std::vector<TT>& ops) {
  for (std::size_t i = ops.size(); i-- > 0;) {
    switch (ops[i]) {
      case TT::Dash:
        operand = wrap<Kind::Neg>(std::move(operand));
        break;
      case TT::Plus:
        break;
      case TT::PipeSlash: {
        ast::UnaryFunc f;
        f.this_ = std::move(operand);
        f.original_name = "|/";
        operand = Expression::make<Kind::Sqrt>(std::move(f));
        break;
      }
      case TT::DPipeSlash: {
        ast::UnaryFunc f;
        f.this_ = std::move(operand);
        f.original_name = "||/";
        operand = Expression::make<Kind::Cbrt>(std::move(f));
        break;
      }
      case TT::Tilde:
        operand = wrap<Kind::BitwiseNot>(std::move(operand));
        break;
      case TT::Not:
        operand = wrap<Kind::Not>(std::move(operand));
        break;
      case TT::DAt: {
        ast::UnaryFunc f;
        f.this_ = std::move(operand);
        operand = Expression::make<Kind::Abs>(std::move(f));
        break;
      }
      default:  // the Exclamation pair
        operand = make_factorial_call(std::move(operand));
        break;
    }
  }
  ops.clear();
  return operand;
}

}  // namespace

namespace {

// Whether token type `t` at the cursor is a prefix operator here; `pair` is
// set for the two-token `!!`. A lone `!` that reads as NOT is kept in the
// operator list as `Not`.
bool prefix_operator_at(const Parser& p, TT& t, bool& pair) {
  pair = false;
  switch (t) {
    case TT::Dash:
    case TT::Plus:
    case TT::PipeSlash:
    case TT::DPipeSlash:
    case TT::Tilde:
      return true;
    case TT::DAt:
      return p.features().at_and_factorial_prefix;
    case TT::Exclamation:
      if (p.features().at_and_factorial_prefix && p.check_next(TT::Exclamation)) return pair = true;
      if (!p.features().bang_is_not) return false;
      t = TT::Not;
      return true;
    case TT::Not:
      return p.features().not_is_unary;
    default:
      return false;
  }
}

bool starts_duckdb_arithmetic(TT t);
bool starts_bitwise_operator(TT t);

// Whether `t` starts an operator that binds looser than a prefix operator
// but tighter than the NOT keyword: after MySQL's !a, the NOT it reads as is
// then kept in parentheses, so that !a = b stays (NOT a) = b when written.
bool binds_between_bang_and_not(TT t) {
  switch (t) {
    case TT::Eq:
    case TT::Neq:
    case TT::NullsafeEq:
    case TT::Lt:
    case TT::Lte:
    case TT::Gt:
    case TT::Gte:
    case TT::Is:
    case TT::In:
    case TT::Not:
    case TT::Like:
    case TT::ILike:
    case TT::RLike:
    case TT::Between:
    case TT::DPipe:
    case TT::Div:
    case TT::Mod:
    case TT::GtGt:
      return true;
    default:
      return starts_duckdb_arithmetic(t);
  }
}

// Prefix operators and their operand, read in their own frame so that an
// operand without operators (the common case, and nested parentheses)
// recurses through a small one.
[[gnu::noinline]] Result<Expression> prefixed_unary(Parser& p) {
  std::vector<TT> ops;
  bool bang = false;
  while (!p.at_end()) {
    TT t = p.peek_type();
    bool pair = false;
    if (!prefix_operator_at(p, t, pair)) break;
    { TW_TRY(DepthGuard check, p.enter_depth_guard(ops.size() + 1)); }
    bang = bang || (t == TT::Not && p.check(TT::Exclamation));
    ops.push_back(t);
    p.bump();
    if (pair) p.bump();
  }
  TW_TRY(DepthGuard hold, p.enter_depth_guard(ops.size()));
  TW_TRY(Expression operand, parse_unary_operand(p));
  hold.release();
  Expression result = apply_prefix_operators(std::move(operand), ops);
  if (bang && !p.at_end() && binds_between_bang_and_not(p.peek_type()))
    return wrap<Kind::Paren>(std::move(result));
  return result;
}

}  // namespace

namespace {

Result<Expression> unary_operand(Parser& p);
Result<std::optional<Expression>> operand_forms(Parser& p);
bool may_start_operand_form(const Parser& p);

// Tokens that no predicate starts with: after an operand without comments
// the predicate level then has nothing to read and nothing to place.
bool ends_predicates(TT t) {
  switch (t) {
    case TT::Comma:
    case TT::RParen:
    case TT::From:
    case TT::And:
    case TT::Or:
    case TT::Where:
    case TT::Semicolon:
    case TT::As:
    case TT::Then:
    case TT::When:
    case TT::Else:
    case TT::End:
    case TT::Eof:
      return true;
    default:
      return false;
  }
}

// The unary level: prefix operators with their operand (in their own
// frame), else under a depth check of no step the operand forms, or a
// primary (guarded) with the postfix forms of the unary level.
Status read_unary(Parser& p, Expression& out) {
  // A lone name, number or string is its own operand.
  switch (lone_primary_at(p)) {
    case LoneOperand::column:
      out = read_lone_column(p);
      return {};
    case LoneOperand::literal: {
      TW_TRY(out, parse_literal_token(p));
      return {};
    }
    case LoneOperand::none:
      break;
  }
  if (!p.at_end()) {
    TT t = p.peek_type();
    bool pair = false;
    if (prefix_operator_at(p, t, pair)) {
      TW_TRY(out, prefixed_unary(p));
      return {};
    }
  }
  TW_TRY(DepthGuard hold, p.enter_depth_guard(0));
  if (!p.at_end() && !p.check(TT::If) && may_start_operand_form(p)) {
    TW_TRY(std::optional<Expression> form, operand_forms(p));
    if (form) {
      out = std::move(*form);
      return {};
    }
  }
  TW_TRY(out, guarded(p, [&p] { return parse_primary(p); }));
  if (may_start_unary_postfix(p.peek_type())) {
    TW_TRY(out, parse_unary_postfix(p, std::move(out)));
  }
  return {};
}

// An operand whose first token has leading comments: the predicates place
// them. Out of line, so that the common operand holds no list.
[[gnu::noinline]] Status read_commented_operand(Parser& p, Expression& out) {
  std::vector<std::string> comments = p.current()->comments();
  const std::size_t start = p.position;
  TW_CHECK(read_unary(p, out));
  TW_CHECK(climb(p, out, kBitOr, kExponent, start));
  TW_TRY(out, parse_predicate(p, std::move(out), std::move(comments)));
  return {};
}

// The NOT level: a run of prefix NOTs (in its own frame), else one operand
// through the binary levels and the predicates.
Status read_not(Parser& p, Expression& out) {
  if (p.check(TT::Not) && !p.features().not_is_unary) {
    TW_TRY(out, parse_prefix_not(p));
    return {};
  }
  if (const Token* first = p.current(); first && !first->comments().empty()) [[unlikely]] {
    return read_commented_operand(p, out);
  }
  const std::size_t start = p.position;
  TW_CHECK(read_unary(p, out));
  TW_CHECK(climb(p, out, kBitOr, kExponent, start));
  if (ends_predicates(p.peek_type())) return {};
  TW_TRY(out, parse_predicate(p, std::move(out)));
  return {};
}

}  // namespace

Result<Expression> parse_unary(Parser& p) {
  Expression e;
  TW_CHECK(read_unary(p, e));
  return e;
}

Result<Expression> parse_unary_operand(Parser& p) { return unary_operand(p); }

// =========================================================== operand forms

namespace {

// Type words that make a typed string literal in every dialect.
bool is_typed_literal_word(std::string_view upper) {
  static constexpr std::array<std::string_view, 23> kWords = {
      "BOX",     "XML",      "BIT",      "LINE",      "LSEG",      "PATH",      "INET",     "CIDR",
      "UUID",    "JSON",     "POINT",    "JSONB",     "CIRCLE",    "VARBIT",    "POLYGON",  "MACADDR",
      "TSRANGE", "MACADDR8", "NUMRANGE", "INT4RANGE", "INT8RANGE", "TSTZRANGE", "DATERANGE"};
  for (std::string_view w : kWords) {
    if (w == upper) return true;
  }
  return false;
}

bool is_unsigned_type_word(std::string_view upper) {
  static constexpr std::array<std::string_view, 10> kWords = {"UINT8",   "UTINYINT", "UINT16", "USMALLINT",
                                                              "UINT32",  "UINTEGER", "UINT64", "UBIGINT",
                                                              "UINT128", "UHUGEINT"};
  for (std::string_view w : kWords) {
    if (w == upper) return true;
  }
  return false;
}

// The type of the generic-dialect typed literal for an upper-cased word.
std::optional<ast::DataType> generic_literal_type(const Parser& p, std::string_view upper) {
  if (auto u = unsigned_type_for_name(upper)) return u;
  if (is_int128_type_name(p, upper)) return ast::DataType(ast::DataType::Int128{});
  if (upper == "INT") return ast::DataType(ast::DataType::Int{});
  if (upper == "INTEGER") {
    ast::DataType::Int i;
    i.integer_spelling = true;
    return ast::DataType(std::move(i));
  }
  if (upper == "TINYINT") return ast::DataType(ast::DataType::TinyInt{});
  if (upper == "SMALLINT") return ast::DataType(ast::DataType::SmallInt{});
  if (upper == "BIGINT") return ast::DataType(ast::DataType::BigInt{});
  if (upper == "REAL") {
    ast::DataType::Float f;
    f.real_spelling = true;
    return ast::DataType(std::move(f));
  }
  if (upper == "FLOAT") return ast::DataType(ast::DataType::Float{});
  if (upper == "DOUBLE") return ast::DataType(ast::DataType::Double{});
  if (upper == "DECIMAL" || upper == "NUMERIC") return ast::DataType(ast::DataType::Decimal{});
  if (upper == "CHAR") return ast::DataType(ast::DataType::Char{});
  if (upper == "VARCHAR") return ast::DataType(ast::DataType::VarChar{});
  if (upper == "TEXT" || upper == "STRING") return ast::DataType(ast::DataType::Text{});
  if (upper == "BOOL" || upper == "BOOLEAN") return ast::DataType(ast::DataType::Boolean{});
  if (upper == "BINARY") return ast::DataType(ast::DataType::Binary{});
  if (upper == "VARBINARY") return ast::DataType(ast::DataType::VarBinary{});
  return std::nullopt;
}

Expression abs_node(Expression e) {
  ast::UnaryFunc f;
  f.this_ = std::move(e);
  return Expression::make<Kind::Abs>(std::move(f));
}

// Abs around a guarded bitwise-level operand.
Result<Expression> abs_of_bitwise(Parser& p) {
  TW_TRY(Expression inner, guarded(p, [&p] { return parse_bitwise_expression(p); }));
  return abs_node(std::move(inner));
}

// The column named by a Var token that starts with the at sign.
Expression at_sign_column(const Token& t) { return column_of(std::string(t.text().substr(1))); }

bool starts_bitwise_operator(TT t) { return t == TT::Amp || t == TT::Pipe || t == TT::LtLt || t == TT::GtGt; }

bool starts_duckdb_arithmetic(TT t) {
  switch (t) {
    case TT::Dash:
    case TT::Plus:
    case TT::Star:
    case TT::Slash:
    case TT::Percent:
    case TT::Amp:
    case TT::Pipe:
    case TT::Caret:
    case TT::LtLt:
    case TT::GtGt:
      return true;
    default:
      return false;
  }
}

// A type word followed by a string: POINT '(1,2)', JSONB '{}', in DuckDB
// UINT8 '5'. None (cursor back on the word) when the form does not apply.
Result<std::optional<Expression>> typed_string_literal(Parser& p) {
  const Token& word = *p.current();
  if (!p.check_next(TT::String)) return std::optional<Expression>{};
  const std::string upper = ascii_upper(word.text());
  if (!is_typed_literal_word(upper) &&
      !(p.features().unsigned_typed_literals && is_unsigned_type_word(upper))) {
    return std::optional<Expression>{};
  }
  const std::size_t back = p.position;
  p.bump();
  auto type = parse_keyword_nested_type(p, upper);
  if (!type.ok() || !p.check(TT::String)) {
    p.position = back;
    return std::optional<Expression>{};
  }
  Expression lit = string_literal(std::string(p.current()->text()));
  p.bump();
  const bool json = std::holds_alternative<ast::DataType::Json>(type->value) ||
                    std::holds_alternative<ast::DataType::JsonB>(type->value) || upper == "JSON" ||
                    upper == "JSONB";
  Expression node;
  if (json) {
    ast::UnaryFunc f;
    f.this_ = std::move(lit);
    node = Expression::make<Kind::ParseJson>(std::move(f));
  } else {
    node = cast_node(std::move(lit), apply_vertica_type_defaults(p, std::move(*type)));
  }
  TW_TRY(Expression out, parse_postfix_operators(p, std::move(node)));
  return std::optional<Expression>(std::move(out));
}

// The generic dialect's INTEGER '5' / INT 5. None (cursor back on the word)
// when the form does not apply.
Result<std::optional<Expression>> generic_typed_literal(Parser& p) {
  // The token after the word is tested first: it is cheap, and most words
  // are not followed by a literal.
  const TT next = p.peek_type_at(1);
  if (next != TT::Number && next != TT::String) return std::optional<Expression>{};
  if (!is_type_name_token(p)) return std::optional<Expression>{};
  std::optional<ast::DataType> type = generic_literal_type(p, ascii_upper(p.current()->text()));
  if (!type) return std::optional<Expression>{};
  p.bump();
  const Token& value = *p.current();
  Expression lit = value.token_type == TT::String ? string_literal(std::string(value.text()))
                                                  : number_literal(std::string(value.text()));
  p.bump();
  TW_TRY(Expression out, parse_postfix_operators(p, cast_node(std::move(lit), std::move(*type))));
  return std::optional<Expression>(std::move(out));
}

}  // namespace

namespace {

// Whether one of the operand forms below may start at the cursor (not at
// the end): a cheap superset of their own first tests, so that most
// operands skip the call.
bool may_start_operand_form(const Parser& p) {
  const Token& t = *p.current();
  const TT next = p.peek_type_at(1);
  // Typed string literals; the generic typed literals.
  if (next == TT::String || (next == TT::Number && p.features().numeric_typed_literals)) return true;
  switch (t.token_type) {
    case TT::DAt:
    case TT::Prior:
      return true;
    case TT::Var:
      return p.features().at_sign_columns && !t.text().empty() && t.text()[0] == '@';
    default:
      return false;
  }
}

// The operand forms tried before a primary (steps 1 to 7 of parse_operand),
// in their own frame: nested parentheses recurse through parse_operand, so
// its frame holds no more than the primary's result.
[[gnu::noinline]] Result<std::optional<Expression>> operand_forms(Parser& p) {
  using R = std::optional<Expression>;
  {
    const Token& tok = *p.current();
    const TT t = tok.token_type;
    const ParserFeatures& features = p.features();
    // 1. PostgreSQL and DuckDB @ operand: the absolute value of a whole
    // bitwise operand.
    if (features.at_is_absolute_value && t == TT::DAt) {
      p.bump();
      TW_TRY(Expression abs, abs_of_bitwise(p));
      return R(std::move(abs));
    }
    // 2. A Var @name: the absolute value of the column name.
    if (t == TT::Var && !tok.text().empty() && tok.text()[0] == '@' && features.at_sign_columns) {
      Expression column = at_sign_column(tok);
      p.bump();
      if (!features.at_absolute_arithmetic) return R(abs_node(std::move(column)));
      // The arithmetic after it binds tighter than the prefix @; the bitwise
      // operators bind as loose as it does and apply to its value: @x & 1
      // is (@x) & 1.
      if (starts_duckdb_arithmetic(p.peek_type()) && !starts_bitwise_operator(p.peek_type()) && !p.at_end()) {
        TW_TRY(Expression inner,
               guarded(p, [&p, &column] { return parse_arithmetic(p, std::move(column)); }));
        return R(abs_node(std::move(inner)));
      }
      return R(abs_node(std::move(column)));
    }
    // 3. Elsewhere (not where @ starts a parameter) @ before a parenthesis or
    // a minus sign.
    if (t == TT::DAt && !features.at_named_parameters &&
        (p.check_next(TT::LParen) || p.check_next(TT::Dash))) {
      p.bump();
      TW_TRY(Expression abs, abs_of_bitwise(p));
      return R(std::move(abs));
    }
    // 4. Oracle PRIOR.
    if (t == TT::Prior && features.prior_operator) {
      const Token* next = p.token_at_offset(1);
      if (next && next->token_type != TT::RParen && next->token_type != TT::Comma &&
          next->token_type != TT::Semicolon && next->token_type != TT::As) {
        p.bump();
        TW_TRY(Expression inner, guarded(p, [&p] { return parse_bitwise_expression(p); }));
        return R(wrap<Kind::Prior>(std::move(inner)));
      }
    }
    // 6. Typed string literals.
    if (t == TT::Var || t == TT::Identifier) {
      TW_TRY(std::optional<Expression> typed, typed_string_literal(p));
      if (typed) return typed;
    }
    // 7. Typed literals of the generic dialect.
    if (p.features().numeric_typed_literals) {
      TW_TRY(std::optional<Expression> typed, generic_typed_literal(p));
      if (typed) return typed;
    }
  }
  return R{};
}

}  // namespace

namespace {

// The operand of the unary level, read in the unary level's own frame: the
// operand forms (not before IF, which starts a primary), else a primary with
// its postfix operators.
Result<Expression> unary_operand(Parser& p) {
  if (!p.at_end() && !p.check(TT::If)) {
    TW_TRY(std::optional<Expression> form, operand_forms(p));
    if (form) return std::move(*form);
  }
  // 8. A primary with its postfix operators.
  TW_TRY(Expression primary, parse_primary_guarded(p));
  return parse_postfix_operators(p, std::move(primary));
}

}  // namespace

Result<Expression> parse_operand(Parser& p) {
  if (!p.at_end()) {
    TW_TRY(std::optional<Expression> form, operand_forms(p));
    if (form) return std::move(*form);
  }
  // 8. A primary with its postfix operators.
  TW_TRY(Expression primary, parse_primary_guarded(p));
  return parse_postfix_operators(p, std::move(primary));
}

}  // namespace tarnwick
