/*
 * Supplies the shared pieces that normalization rules are put together from: reading literals,
 * classing operands as integer, decimal or float, building casts and guarded calls, and
 * translating regular expressions and their replacements. The readers return pointers into the
 * tree or plain values and change nothing, while the builders take expressions by value and move
 * them into the result. Functions that copy a subtree, normalize a new node or may have to refuse
 * take a NormalizationContext, which carries the node budget, the target and the lists of
 * refusals. Unique names take two steps: collect_used_names fills a set, then claim_unique_name
 * draws from it.
 */
#include "normalization/helpers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "normalization/features.h"
#include "normalization/normalize.h"
#include "parser/core/core.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

using K = Kind;
using DT = ast::DataType;

// ------------------------------------------------------------ context

Result<Expression> NormalizationContext::copy(const Expression& e) const {
  // Copies are charged to the budget because rules that duplicate operands can make the tree grow
  // quickly. With no budget or no limit the tree is not measured at all.
  if (budget && budget->limit) {
    const std::uint64_t limit = *budget->limit;
    // Clamped at zero because the values are unsigned: with 120 used of 100, a plain subtraction
    // would wrap to a huge allowance.
    const std::uint64_t left = budget->used >= limit ? 0 : limit - budget->used;
    const AstMeasure m = measure_ast({&e}, true, left, false, 0);
    // The charge is made before the copy, so an oversized subtree is refused without being
    // duplicated. The count stays raised after a failure.
    budget->used += m.nodes;
    if (budget->used > limit) return Error::generate_guard(GuardCode::AstBudgetExceeded, budget->used, limit);
  }
  return Expression(e);
}

Status refuse(const NormalizationContext& c, Error refusal) {
  // In strict mode the refusal becomes the returned error and stops the caller. Otherwise it is
  // noted and success is returned, so a caller must still produce a usable node.
  if (c.strict) return refusal;
  if (c.refusals) c.refusals->push_back(Refusal{std::move(refusal), std::nullopt});
  return {};
}

Status refuse(const NormalizationContext& c, Error refusal, const Expression& construct) {
  if (c.strict) return refusal;
  // The first list present takes the refusal, with a copy of the construct, so one refusal is not
  // noted in both. With neither list the call just succeeds.
  if (c.refusals) {
    c.refusals->push_back(Refusal{std::move(refusal), construct});
  } else if (c.worded) {
    c.worded->push_back(Refusal{std::move(refusal), construct});
  }
  return {};
}

Status refuse(const NormalizationContext& c, std::string feature) {
  return refuse(c, refuse(std::move(feature), c.target));
}

// The node comes back as it was, so the refusal names it: the generator
// then writes it without a note of its own.
Result<Expression> refuse(Expression node, const NormalizationContext& c, std::string feature) {
  TW_CHECK(refuse(c, refuse(std::move(feature), c.target), node));
  return node;
}

// Counts the opening parentheses not followed by '?' and builds the same pattern with each of them
// turned into "(?:". For "(a)[(](?:b)" the count is 1 and the text becomes "(?:a)[(](?:b)".
CaptureGroups capture_groups(std::string_view pattern) {
  CaptureGroups out;
  out.non_capturing.reserve(pattern.size());
  bool in_bracket = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char ch = pattern[i];
    out.non_capturing.push_back(ch);
    if (ch == '\\') {
      // The escaped character is taken together with its backslash, so "\(" is not counted and
      // "\[" does not open a bracket. A backslash at the very end is copied alone.
      if (i + 1 < pattern.size()) out.non_capturing.push_back(pattern[++i]);
      continue;
    }
    // Inside a bracket expression a parenthesis is an ordinary member, so nothing is counted until
    // the closing ']'.
    if (in_bracket) {
      if (ch == ']') in_bracket = false;
      continue;
    }
    if (ch == '[') {
      in_bracket = true;
      // A ']' first in the expression (after a '^') is one of its members.
      if (i + 1 < pattern.size() && pattern[i + 1] == '^') out.non_capturing.push_back(pattern[++i]);
      if (i + 1 < pattern.size() && pattern[i + 1] == ']') out.non_capturing.push_back(pattern[++i]);
      continue;
    }
    if (ch == '(' && (i + 1 >= pattern.size() || pattern[i + 1] != '?')) {
      ++out.groups;
      out.non_capturing += "?:";
    }
  }
  return out;
}

// ------------------------------------------------------------ literal readers

const std::string* plain_string_text(const Expression& e) {
  // The pointer leads into the node itself, so it is valid only while the node lives and is not
  // changed. Copy the text before moving or overwriting the expression.
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return nullptr;
  if (const auto* s = lit->get_if<ast::Literal::String>()) return &s->_0;
  return nullptr;
}

// Accepts further literal forms besides the plain string. The result does not tell which form it
// was, so a caller that depends on prefix or escape rules must look at the node.
const std::string* string_like_text(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return nullptr;
  if (const auto* s = lit->get_if<ast::Literal::String>()) return &s->_0;
  if (const auto* s = lit->get_if<ast::Literal::NationalString>()) return &s->_0;
  if (const auto* s = lit->get_if<ast::Literal::TripleQuotedString>()) return &s->_0;
  if (const auto* s = lit->get_if<ast::Literal::EscapeString>()) return &s->_0;
  if (const auto* s = lit->get_if<ast::Literal::DollarString>()) return &s->_0;
  if (const auto* s = lit->get_if<ast::Literal::RawString>()) return &s->_0;
  return nullptr;
}

const std::string* number_text(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return nullptr;
  if (const auto* n = lit->get_if<ast::Literal::Number>()) return &n->_0;
  return nullptr;
}

// Compares the spelling, not the value: 1.0 does not match "1".
bool is_number_literal(const Expression& e, std::string_view text) {
  const std::string* t = number_text(e);
  return t && *t == text;
}

std::optional<std::int64_t> parse_i64(std::string_view text) {
  // std::from_chars does not accept a leading plus, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const std::size_t digits_from = text.front() == '-' ? 1 : 0;
  if (text.size() == digits_from) return std::nullopt;
  for (std::size_t i = digits_from; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
  }
  std::int64_t v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // A value outside 64 bits is reported through ec, so 9223372036854775808 gives no result instead
  // of a clipped number.
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

// Reads a number or one minus sign directly over a number. Parentheses and casts are not looked
// through, so (5) gives no result.
std::optional<std::int64_t> literal_as_i64(const Expression& e) {
  if (const std::string* t = number_text(e)) return parse_i64(*t);
  if (const auto* neg = e.get_if<K::Neg>()) {
    const std::string* t = number_text(neg->this_);
    if (!t) return std::nullopt;
    auto v = parse_i64(*t);
    // The smallest 64-bit value has no positive counterpart, and negating it would be signed
    // overflow, which is undefined behaviour.
    if (!v || *v == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    return -*v;
  }
  return std::nullopt;
}

// ------------------------------------------------------------ numeric classes

namespace {

// Wrappers may be nested, so they are peeled until another type appears. The reference points into
// the argument and must not outlive it.
const DT& without_nullable(const DT& t) {
  const DT* p = &t;
  while (const auto* n = std::get_if<DT::Nullable>(&p->value)) p = &n->inner.get();
  return *p;
}

const ast::Cast* any_cast(const Expression& e) { return cast_record(e); }

// Looks through Paren, Neg and Alias.
const Expression& unwrapped(const Expression& e) {
  // Stops at a cast, because a cast sets the type and its operand no longer matters to the callers
  // that ask for a class.
  const Expression* p = &e;
  for (;;) {
    if (const auto* x = p->get_if<K::Paren>()) {
      p = &x->this_;
    } else if (const auto* n = p->get_if<K::Neg>()) {
      p = &n->this_;
    } else if (const auto* a = p->get_if<K::Alias>()) {
      p = &a->this_;
    } else {
      return *p;
    }
  }
}

// Division is left out because its class does not follow the rule of the other operators; callers
// handle it separately.
bool is_arithmetic(Kind k) { return k == K::Add || k == K::Sub || k == K::Mul || k == K::Mod; }

}  // namespace

// Types kept by name are compared whole after uppercasing, so a name with anything extra in it is
// Unknown. Unknown means not shown, and callers must not take it as not numeric.
NumericKind numeric_kind_of_type(const DT& type) {
  const DT& t = without_nullable(type);
  if (std::holds_alternative<DT::TinyInt>(t.value) || std::holds_alternative<DT::SmallInt>(t.value) ||
      std::holds_alternative<DT::Int>(t.value) || std::holds_alternative<DT::BigInt>(t.value)) {
    return NumericKind::Integer;
  }
  if (std::holds_alternative<DT::Float>(t.value) || std::holds_alternative<DT::Double>(t.value)) {
    return NumericKind::Float;
  }
  if (std::holds_alternative<DT::Decimal>(t.value)) return NumericKind::Decimal;
  if (const auto* c = std::get_if<DT::Custom>(&t.value)) {
    const std::string n = ascii_upper(c->name);
    for (std::string_view w : {"INT", "INT32", "INT64", "INTEGER", "SMALLINT", "BIGINT"}) {
      if (n == w) return NumericKind::Integer;
    }
    for (std::string_view w : {"REAL", "FLOAT", "FLOAT32", "FLOAT64", "DOUBLE", "DOUBLE PRECISION"}) {
      if (n == w) return NumericKind::Float;
    }
    for (std::string_view w : {"NUMBER", "NUMERIC", "DECIMAL", "BIGNUMERIC", "BIGDECIMAL"}) {
      if (n == w) return NumericKind::Decimal;
    }
  }
  return NumericKind::Unknown;
}

// The class of number the text shows: a literal's, a cast's type's,
// arithmetic's from both operands (none where either is unknown). Not the
// question `shown_value` (normalize.cpp) answers, whether a text call's
// argument is shown not to be a text: that one takes any arithmetic, a date
// or a truth value as shown whatever its class, and a hex literal as
// nothing (MySQL's 0x41 is the string 'A'), where here it is an integer.
NumericKind infer_numeric_kind(const Expression& e) {
  const Expression& x = unwrapped(e);
  if (const auto* lit = x.get_if<K::Literal>()) {
    if (const auto* n = lit->get_if<ast::Literal::Number>()) {
      // The exponent is tested before the point: 1.5e3 is Float, 1.5 is Decimal and 15 is Integer.
      if (n->_0.find_first_of("eE") != std::string::npos) return NumericKind::Float;
      if (n->_0.find('.') != std::string::npos) return NumericKind::Decimal;
      return NumericKind::Integer;
    }
    if (lit->is<ast::Literal::HexNumber>()) return NumericKind::Integer;
    return NumericKind::Unknown;
  }
  if (const ast::Cast* c = any_cast(x)) return numeric_kind_of_type(c->to);
  if (is_arithmetic(x.kind()) || x.is(K::Div)) {
    const auto& op = shared_record<ast::BinaryOp>(x);
    const NumericKind l = infer_numeric_kind(op.left);
    const NumericKind r = infer_numeric_kind(op.right);
    // One float operand settles the class even when the other is unknown, so this test has to come
    // before the one for Unknown.
    if (l == NumericKind::Float || r == NumericKind::Float) return NumericKind::Float;
    if (l == NumericKind::Unknown || r == NumericKind::Unknown) return NumericKind::Unknown;
    if (x.is(K::Div)) {
      // Two integers divide to Float here, so 7 / 2 is not classed as an integer. With a decimal
      // on either side the quotient is Decimal.
      return l == NumericKind::Integer && r == NumericKind::Integer ? NumericKind::Float
                                                                    : NumericKind::Decimal;
    }
    if (l == NumericKind::Decimal || r == NumericKind::Decimal) return NumericKind::Decimal;
    return NumericKind::Integer;
  }
  // MIN and MAX keep their operand's class; SUM of an integer literal is
  // an integer in every engine (of a wider integer it may be a decimal).
  if (x.is(K::Min) || x.is(K::Max)) return infer_numeric_kind(shared_record<ast::AggFunc>(x).this_);
  if (x.is(K::Sum)) {
    const Expression& summed = unwrapped(shared_record<ast::AggFunc>(x).this_);
    const auto* lit = summed.get_if<K::Literal>();
    const auto* n = lit ? lit->get_if<ast::Literal::Number>() : nullptr;
    // At most nine digits, so the literal fits 32 bits: 999999999 is Integer and 1234567890 is
    // Unknown. A point or an exponent fails the digit test.
    return n && n->_0.size() < 10 && n->_0.find_first_not_of("0123456789") == std::string::npos
               ? NumericKind::Integer
               : NumericKind::Unknown;
  }
  // Reached for nodes whose form alone shows no class, such as a column; a type already inferred
  // for the node decides.
  if (const DT* t = inferred_type_of(x)) return numeric_kind_of_type(*t);
  return NumericKind::Unknown;
}

// Differs from infer_numeric_kind in three ways: it looks through NULLIF to the first argument,
// takes any division as Float whatever its operands, and lets an unknown operand outweigh a float
// one. For a / b with untyped columns it answers Float where the other answers Unknown.
NumericKind integer_division_operand_kind(const Expression& e) {
  const Expression* p = &e;
  for (;;) {
    const Expression& u = unwrapped(*p);
    // NULLIF can arrive as a general call or as a node of its own, and both lead to the value
    // being tested. The loop unwraps again after each step, so NULLIF((NULLIF(a, 0)), 1) reaches
    // a.
    if (const auto* f = u.get_if<K::Function>(); f && word_equal(f->name, "NULLIF") && f->args.size() == 2) {
      p = &f->args[0];
      continue;
    }
    if (u.is(K::NullIf)) {
      p = this_child(u);
      if (!p) return NumericKind::Unknown;
      continue;
    }
    p = &u;
    break;
  }
  const Expression& x = *p;
  if (x.is(K::Div)) return NumericKind::Float;
  if (x.is(K::IntDiv)) return NumericKind::Integer;
  if (is_arithmetic(x.kind())) {
    const auto& op = shared_record<ast::BinaryOp>(x);
    const NumericKind l = integer_division_operand_kind(op.left);
    const NumericKind r = integer_division_operand_kind(op.right);
    // Unknown is tested first here, so arithmetic has a class only when both sides have one.
    if (l == NumericKind::Unknown || r == NumericKind::Unknown) return NumericKind::Unknown;
    if (l == NumericKind::Float || r == NumericKind::Float) return NumericKind::Float;
    if (l == NumericKind::Decimal || r == NumericKind::Decimal) return NumericKind::Decimal;
    return NumericKind::Integer;
  }
  return infer_numeric_kind(x);
}

// The ranks rise with the width, so comparing two of them finds the wider type. The type handed
// back is a standard form, which makes INT32 and INTEGER equal for cast_to_integer_type.
std::optional<IntegerWidth> integer_type_width(const DT& type) {
  const DT& t = without_nullable(type);
  DT int_type{DT::Int{std::nullopt, true}};
  if (std::holds_alternative<DT::TinyInt>(t.value)) return IntegerWidth{0, DT{DT::TinyInt{}}};
  if (std::holds_alternative<DT::SmallInt>(t.value)) return IntegerWidth{1, DT{DT::SmallInt{}}};
  if (std::holds_alternative<DT::Int>(t.value)) return IntegerWidth{2, int_type};
  if (std::holds_alternative<DT::BigInt>(t.value)) return IntegerWidth{3, DT{DT::BigInt{}}};
  if (const auto* c = std::get_if<DT::Custom>(&t.value)) {
    const std::string n = ascii_upper(c->name);
    if (n == "INT8" || n == "TINYINT") return IntegerWidth{0, DT{DT::TinyInt{}}};
    if (n == "INT16" || n == "SMALLINT") return IntegerWidth{1, DT{DT::SmallInt{}}};
    if (n == "INT" || n == "INT32" || n == "INTEGER") return IntegerWidth{2, int_type};
    if (n == "INT64" || n == "BIGINT") return IntegerWidth{3, DT{DT::BigInt{}}};
  }
  return std::nullopt;
}

std::optional<IntegerWidth> integer_operand_type(const Expression& operand, DialectType source) {
  const Expression& x = unwrapped(operand);
  if (const ast::Cast* c = any_cast(x)) return integer_type_width(c->to);
  if (is_arithmetic(x.kind())) {
    const auto& op = shared_record<ast::BinaryOp>(x);
    auto l = integer_operand_type(op.left, source);
    auto r = integer_operand_type(op.right, source);
    // One operand of unknown or non-integer type leaves the whole arithmetic without a width.
    // Otherwise the wider side wins, and the left on a tie: CAST(a AS SMALLINT) + 1 is INT, since
    // the literal has rank 2.
    if (!l || !r) return std::nullopt;
    return r->rank > l->rank ? r : l;
  }
  if (const auto* lit = x.get_if<K::Literal>()) {
    const auto* n = lit->get_if<ast::Literal::Number>();
    if (!n || n->_0.find_first_of(".eE") != std::string::npos) return std::nullopt;
    auto v = parse_i64(n->_0);
    // 2147483647 still fits INT. 2147483648 goes on to the checks below and is BIGINT, unless the
    // source reads such literals as decimals.
    if (v && *v >= std::numeric_limits<std::int32_t>::min() &&
        *v <= std::numeric_limits<std::int32_t>::max()) {
      return IntegerWidth{2, DT{DT::Int{std::nullopt, true}}};
    }
    // T-SQL reads a wider integer literal as a decimal.
    if (normalization_features(source).wide_integer_literals_are_decimal) return std::nullopt;
    if (v) return IntegerWidth{3, DT{DT::BigInt{}}};
    return std::nullopt;
  }
  if (const DT* t = inferred_type_of(x)) return integer_type_width(*t);
  return std::nullopt;
}

Expression cast_to_integer_type(Expression operand, const DT& type) {
  if (const auto* c = operand.get_if<K::Cast>()) {
    auto w = integer_type_width(c->to);
    // Both types are compared in the standard form, so an operand already cast to this type is not
    // cast twice. TRY and safe casts are not recognised here and get the outer cast.
    if (w && w->type == type) return operand;
  }
  return make_cast(std::move(operand), type);
}

// Sorts a literal under aliases, casts, signs and parentheses into four classes: 0 is zero, 1 a
// finite non-zero number, 2 a number beyond what a double can hold, 3 not a readable number. The
// value is a magnitude, because minus signs are dropped on the way.
LiteralClass numeric_literal_class(const Expression& operand) {
  const Expression* p = &operand;
  for (;;) {
    if (const auto* a = p->get_if<K::Alias>()) {
      p = &a->this_;
    } else if (const ast::Cast* c = any_cast(*p)) {
      p = &c->this_;
    } else if (const auto* n = p->get_if<K::Neg>()) {
      p = &n->this_;
    } else if (const auto* x = p->get_if<K::Paren>()) {
      p = &x->this_;
    } else {
      break;
    }
  }
  const auto* lit = p->get_if<K::Literal>();
  if (!lit) return {3, 0};
  if (const auto* n = lit->get_if<ast::Literal::Number>()) {
    std::string_view t = n->_0;
    while (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
    const std::string_view mantissa = t.substr(0, t.find_first_of("eE"));
    std::string text(t);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so text left over means the literal was
    // not fully understood.
    if (text.empty() || end != text.c_str() + text.size()) return {3, 0};
    // Zero is decided from the digits and not from the double. 0.0e5 is class 0, whereas 1e-400
    // also converts to 0 but has a non-zero digit and so falls to class 2.
    if (mantissa.find_first_not_of("0.") == std::string_view::npos) return {0, 0};
    if (std::isfinite(v) && v != 0) return {1, v};
    return {2, v};
  }
  if (const auto* h = lit->get_if<ast::Literal::HexNumber>()) {
    std::string_view t = h->_0;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t.remove_prefix(2);
    if (t.empty()) return {3, 0};
    double v = 0;
    std::size_t significant = 0;
    for (char ch : t) {
      if (!is_hex_digit(ch)) return {3, 0};
      // Leading zeros are not counted, so 0x00FF has two significant digits and the value 15 * 16
      // + 15 = 255.
      if (significant || ch != '0') ++significant;
      v = v * 16 + hex_digit_value(ch);
    }
    // Thirty-two hex digits are 128 bits; anything longer is treated as not readable.
    if (significant > 32) return {3, 0};
    return v == 0 ? LiteralClass{0, 0} : LiteralClass{1, v};
  }
  return {3, 0};
}

// What FLOAT means depends on the source dialect, so its row of features decides between single
// and double. No result means the type is not a floating one and the caller leaves it alone.
std::optional<DT> float_type_for_source(const DT& type, DialectType source) {
  const NormalizationFeatures& row = normalization_features(source);
  const DT real{DT::Float{std::nullopt, std::nullopt, true}};
  const DT dbl{DT::Double{}};
  const DT& t = without_nullable(type);
  if (const auto* f = std::get_if<DT::Float>(&t.value)) {
    if (f->real_spelling) return real;
    if (row.float_reads_double) return dbl;
    return DT{DT::Float{}};
  }
  if (std::holds_alternative<DT::Double>(t.value)) return dbl;
  if (const auto* c = std::get_if<DT::Custom>(&t.value)) {
    const std::string n = ascii_upper(c->name);
    if (n == "REAL" || n == "FLOAT4" || n == "FLOAT32") return real;
    if (n == "DOUBLE" || n == "FLOAT8" || n == "FLOAT64" || n == "DOUBLE PRECISION") return dbl;
    if (n == "FLOAT" && row.float_name_reads_double) return dbl;
  }
  return std::nullopt;
}

// Changes the first cast found under aliases, minus signs and parentheses. The operand of that
// cast is not entered, so an inner cast keeps its type.
Expression normalize_float_cast_types(Expression operand, DialectType source) {
  if (auto* a = operand.get_if<K::Alias>()) {
    a->this_ = normalize_float_cast_types(std::move(a->this_), source);
  } else if (auto* n = operand.get_if<K::Neg>()) {
    n->this_ = normalize_float_cast_types(std::move(n->this_), source);
  } else if (auto* p = operand.get_if<K::Paren>()) {
    p->this_ = normalize_float_cast_types(std::move(p->this_), source);
  } else if (operand.is(K::Cast) || operand.is(K::TryCast) || operand.is(K::SafeCast)) {
    auto& c = shared_record<ast::Cast>(operand);
    if (auto t = float_type_for_source(c.to, source)) c.to = std::move(*t);
  }
  return operand;
}

// Casting the dividend to DOUBLE first keeps the engine from dividing as integers. On a target
// whose cast to INT truncates, 7 and 2 give 3.5, then 3, and the outer cast makes that an exact
// numeric again.
Expression truncated_division_as_numeric(Expression a, Expression b, DialectType target) {
  Expression div = make_binary<K::Div>(make_cast(std::move(a), DT{DT::Double{}}), std::move(b));
  Expression as_int = make_cast(std::move(div), DT{DT::Int{std::nullopt, true}});
  return make_cast(std::move(as_int),
                   custom_type(std::string(normalization_features(target).exact_numeric_name)));
}

// ------------------------------------------------------------ builders

Expression make_cast(Expression e, DT to) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(to);
  return Expression::make<K::Cast>(std::move(c));
}

Expression rounded_to_bigint(Expression n) {
  // A literal made of digits alone is already whole, so 5 is returned as it is while 5.5 or a
  // column is rounded and cast.
  if (const std::string* digits = number_text(n); digits && all_digits(*digits)) return n;
  return make_cast(make_named_function("ROUND", make_expression_list(std::move(n))), DT{DT::BigInt{}});
}

Expression make_lower_call(Expression e) {
  std::vector<Expression> args;
  args.push_back(std::move(e));
  return make_named_function("LOWER", std::move(args));
}

// PATINDEX takes the pattern first and returns the position of the match, or 0 for none, so
// comparing with 0 gives a truth value. For a case-insensitive match both sides are lowered;
// lowering one alone would miss capitals in the other.
Expression patindex_match(Expression this_, Expression pattern, bool case_insensitive) {
  if (case_insensitive) {
    this_ = make_lower_call(std::move(this_));
    pattern = make_lower_call(std::move(pattern));
  }
  std::vector<Expression> args;
  args.push_back(std::move(pattern));
  args.push_back(std::move(this_));
  return make_binary<K::Gt>(make_named_function("PATINDEX", std::move(args)),
                            make_number_literal(std::int64_t{0}));
}

// These three forms are single units with no operator to regroup. The rest, calls included, are
// wrapped.
Expression paren_unless_simple(Expression e) {
  if (e.is(K::Literal) || e.is(K::Identifier) || e.is(K::Column)) return e;
  return make_paren(std::move(e));
}

// Keeps the grouping when the result is placed beside another operator: a + b used as a factor
// must read (a + b) * 2. Nodes other than these kinds are returned bare.
Expression paren_if_arithmetic(Expression e) {
  switch (e.kind()) {
    case K::Add:
    case K::Sub:
    case K::Mul:
    case K::Div:
    case K::Mod:
    case K::ModFunc:
      return make_paren(std::move(e));
    default:
      return e;
  }
}

// Carries over the listed fields and leaves the others of the new call at their defaults. A field
// added to ast::Function is lost here unless it is also listed.
Expression rebuilt_call(ast::Function call) {
  ast::Function out;
  out.name = std::move(call.name);
  out.args = std::move(call.args);
  out.distinct = call.distinct;
  out.trailing_comments = std::move(call.trailing_comments);
  out.use_bracket_syntax = call.use_bracket_syntax;
  out.no_parens = call.no_parens;
  out.quoted = call.quoted;
  return Expression::make<K::Function>(std::move(out));
}

Expression character_count(Expression x, const NormalizationContext& c) {
  if (!target_row(c).length_drops_trailing_spaces) return make_length(std::move(x));
  // A text marked at its end is counted whole; DATALENGTH counts bytes,
  // two a character in an NVARCHAR.
  Expression marked = make_length(make_binary<Kind::Concat>(std::move(x), make_string_literal("x")));
  // For 'ab ' on such a target, LENGTH of the text alone would be 2; with the mark it is 4, and
  // taking 1 away gives 3. The parentheses keep the subtraction together inside a larger
  // expression.
  return make_paren(make_binary<Kind::Sub>(std::move(marked), make_number_literal(std::int64_t{1})));
}

namespace {

// CASE WHEN t THEN NULL ELSE x || y END, the guard of a join.
bool guarded_join(const Expression& e) {
  const auto* guard = e.get_if<Kind::Case>();
  // The form must match what null_guarded builds around a concatenation. If that form changes,
  // nested joins are no longer recognised and keep their own CASE.
  return guard && !guard->operand && guard->whens.size() == 1 &&
         std::get<1>(guard->whens[0]).is(Kind::Null) && guard->else_ && guard->else_->is(Kind::Concat);
}

}  // namespace

// Builds "a IS NULL OR b IS NULL" over the operands and reports one of three outcomes: a literal
// NULL among them, a test, or neither when no operand can be null. It may rewrite the operands, so
// build the joined value from them after this call and pass the result to null_guarded.
Result<OperandNullTest> operand_null_test(std::span<Expression* const> operands, bool joined,
                                          const NormalizationContext& c) {
  OperandNullTest test;
  auto add = [&](Expression is_null) -> Status {
    if (!test.any_null) {
      test.any_null = std::move(is_null);
      return {};
    }
    // The first test is kept as it is; each later one is joined with OR on the right and the new
    // node is normalized at once.
    TW_TRY(test.any_null, normalize_node(make_or(std::move(*test.any_null), std::move(is_null)), c));
    return {};
  };
  // This loop runs to its end before the second begins, so when a literal NULL settles the answer
  // no operand has been altered.
  for (Expression* operand : operands) {
    if (operand->is(Kind::Null)) {
      test.null_operand = true;
      test.any_null.reset();
      return test;
    }
  }
  for (Expression* operand : operands) {
    Expression& e = *operand;
    // Once NULL is ruled out, other literals and truth values cannot be null and need no test.
    if (e.is(Kind::Literal) || e.is(Kind::Boolean)) continue;
    if (joined && guarded_join(e)) {
      auto& guard = e.get<Kind::Case>();
      Expression lent = std::move(std::get<0>(guard.whens[0]));
      Expression join = std::move(*guard.else_);
      // The earlier guard is dissolved: its test joins the shared one and the operand becomes the
      // bare concatenation, so a chain of joins ends with one CASE instead of nested ones. Both
      // parts are moved out beforehand, because this assignment destroys the CASE that owned them.
      e = std::move(join);
      TW_CHECK(add(std::move(lent)));
      continue;
    }
    // The operand itself stays in the joined value, so the test needs its own copy, charged to the
    // budget.
    TW_TRY(Expression tested, c.copy(e));
    TW_TRY(Expression is_null, normalize_node(make_is_null(std::move(tested)), c));
    TW_CHECK(add(std::move(is_null)));
  }
  return test;
}

// Finishes the work of operand_null_test. A literal NULL operand makes the whole result NULL and
// drops the value, no test returns the value unguarded, and otherwise the result is CASE WHEN test
// THEN NULL ELSE value END.
Result<Expression> null_guarded(OperandNullTest test, Expression value, const NormalizationContext& c) {
  if (test.null_operand) return normalize_node(Expression::make<Kind::Null>(), c);
  if (!test.any_null) return value;
  TW_TRY(Expression null, normalize_node(Expression::make<Kind::Null>(), c));
  ast::Case guard;
  guard.whens.emplace_back(std::move(*test.any_null), std::move(null));
  guard.else_ = std::move(value);
  return normalize_node(Expression::make<Kind::Case>(std::move(guard)), c);
}

Result<Expression> make_array_length_call(const Expression& e, const NormalizationContext& c) {
  // The argument is borrowed and stays in the caller's tree, so the call gets a budgeted copy.
  TW_TRY(Expression copy, c.copy(e));
  std::vector<Expression> args;
  args.push_back(std::move(copy));
  return make_named_function("ARRAY_LENGTH", std::move(args));
}

ast::Identifier identifier_with_quoting(const bool& quoted, std::string_view text) {
  ast::Identifier id;
  id.name = std::string(text);
  id.quoted = quoted;
  return id;
}

DT custom_type(std::string name) { return DT{DT::Custom{std::move(name)}}; }

// ------------------------------------------------------------ tests

bool contains_unnest(const Expression& e) {
  if (e.is(K::Unnest)) return true;
  // The name of a call decides at once and its arguments are not searched, so ABS(UNNEST(x))
  // answers false. Aliases and the arithmetic below are looked through.
  if (const auto* f = e.get_if<K::Function>()) return word_equal(f->name, "UNNEST");
  if (const auto* a = e.get_if<K::Alias>()) return contains_unnest(a->this_);
  if (is_arithmetic(e.kind()) && !e.is(K::Mod)) {
    const auto& op = shared_record<ast::BinaryOp>(e);
    return contains_unnest(op.left) || contains_unnest(op.right);
  }
  if (e.is(K::Div)) {
    const auto& op = e.get<K::Div>();
    return contains_unnest(op.left) || contains_unnest(op.right);
  }
  return false;
}

namespace {

// Accepts an underscore followed by a number, such as _1 or _12. A lone underscore, _a, and a
// number too large for 64 bits are ordinary names.
bool positional_field_name(std::string_view name) {
  if (name.size() < 2 || name.front() != '_') return false;
  std::string_view rest = name.substr(1);
  if (rest.front() == '+') rest.remove_prefix(1);
  if (rest.empty()) return false;
  std::uint64_t v = 0;
  auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
  return ec == std::errc() && ptr == rest.data() + rest.size();
}

}  // namespace

// True as soon as one struct has no field with a real name, whether its fields are unnamed or
// called _1, _2. A struct without fields qualifies too, and elements that are not structs are
// passed over.
bool has_positional_struct(std::span<const Expression> elements) {
  for (const Expression& e : elements) {
    const auto* s = e.get_if<K::Struct>();
    if (!s) continue;
    bool all = true;
    for (const auto& field : s->fields_) {
      const std::optional<std::string>& name = std::get<0>(field);
      if (name && !positional_field_name(*name)) {
        all = false;
        break;
      }
    }
    if (all) return true;
  }
  return false;
}

// The type is read as it stands, so a nullable wrapper around an unknown type answers false.
bool is_unknown_data_type(const DT& type) {
  if (std::holds_alternative<DT::Unknown>(type.value)) return true;
  const auto* c = std::get_if<DT::Custom>(&type.value);
  return c && word_equal(c->name, "unknown");
}

bool similar_to_pattern_is_like_safe(const Expression& similar_to) {
  const auto* s = similar_to.get_if<K::SimilarTo>();
  if (!s) return false;
  const std::string* text = string_like_text(s->pattern);
  // A pattern that is not a literal cannot be inspected and answers false. 'abc%' passes because %
  // means the same in LIKE, while 'a|b' does not.
  return text && text->find_first_of("\\?{|}()*+") == std::string::npos;
}

namespace {

bool ascii_digits(std::string_view t, std::size_t at, std::size_t n) {
  // The length check comes first, so callers may ask about a field before they know the text is
  // long enough.
  if (at + n > t.size()) return false;
  for (std::size_t i = at; i < at + n; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
  }
  return true;
}

bool ascii_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r'; }

}  // namespace

// Reads the type from the shape "YYYY-MM-DD hh:mm:ss", with an optional fraction and zone.
// "2024-01-02 03:04:05.123" gives three fraction digits without a zone, and the same text ending
// in "+02" is zoned.
std::optional<DT::Timestamp> timestamp_literal_type(std::string_view text) {
  const std::string_view t = trim_unicode_space(text);
  const std::size_t sep = t.find_first_of(" T");
  // A separator at index 10 means ten characters stand before it, which is what makes reading t[4]
  // and t[7] in bounds. Text without a separator fails here too.
  if (sep != 10) return std::nullopt;
  if (!ascii_digits(t, 0, 4) || t[4] != '-' || !ascii_digits(t, 5, 2) || t[7] != '-' ||
      !ascii_digits(t, 8, 2) || t.starts_with("0000")) {
    return std::nullopt;
  }
  std::string_view rest = t.substr(sep + 1);
  while (!rest.empty() && ascii_blank(rest.front())) rest.remove_prefix(1);
  // The size test stands before the reads of rest[2] and rest[5], and its place in the chain keeps
  // them in bounds.
  if (!ascii_digits(rest, 0, 2) || rest.size() < 8 || rest[2] != ':' || !ascii_digits(rest, 3, 2) ||
      rest[5] != ':' || !ascii_digits(rest, 6, 2)) {
    return std::nullopt;
  }
  std::size_t at = 8;
  std::uint32_t digits = 0;
  if (at < rest.size() && rest[at] == '.') {
    ++at;
    while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9') {
      ++at;
      ++digits;
    }
    // A point must be followed by at least one digit, so "03:04:05." gives no type.
    if (digits == 0) return std::nullopt;
  }
  bool zoned = false;
  // Whatever is not blank after the seconds and fraction counts as a zone; the zone's own spelling
  // is not examined.
  for (; at < rest.size(); ++at) zoned = zoned || !ascii_blank(rest[at]);
  return DT::Timestamp{digits, zoned};
}

bool has_numeric_utc_offset(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                           text.front() == '\r' || text.front() == '\f' || text.front() == '\v')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                           text.back() == '\r' || text.back() == '\f' || text.back() == '\v')) {
    text.remove_suffix(1);
  }
  // An offset has to be a separate word after the last space, as in "10:00:00 +02:00". A sign
  // inside the preceding text is not considered.
  const std::size_t space = text.rfind(' ');
  if (space != std::string_view::npos && space + 2 < text.size() + 1) {
    const std::string_view after = text.substr(space + 1);
    if (after.size() >= 2 && (after.front() == '+' || after.front() == '-') &&
        after.substr(1).find_first_not_of("0123456789:") == std::string_view::npos) {
      return true;
    }
  }
  if (text.size() < 4) return false;
  const std::string tail = ascii_lower(text.substr(text.size() - 4));
  // The space in front of each name requires a whole word, so a longer word that merely ends in
  // "est" does not match.
  for (std::string_view zone : {" utc", " gmt", " cet", " est", " pst", " cst", " mst"}) {
    if (tail == zone) return true;
  }
  return false;
}

// ------------------------------------------------------------ regular expressions

std::optional<std::string> dollar_groups_as_backslash(std::string_view r, std::string_view whole_match,
                                                      GroupReferenceFault* fault) {
  // Rewrites $1 as \1, and $0 as the text given by whole_match. With "\0" for the whole match,
  // "$0-$2" becomes "\0-\2".
  std::string out;
  out.reserve(r.size() + 2);
  // The fault is written only on failure and only when the caller passed a place for it, so after
  // success it still holds its earlier value.
  auto fails = [fault](GroupReferenceFault why) -> std::optional<std::string> {
    if (fault) *fault = why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < r.size(); ++i) {
    const char ch = r[i];
    if (ch == '$') {
      // $N; $NN reads as far as the pattern has groups, which is not known
      // here.
      if (i + 1 >= r.size() || !is_ascii_digit(r[i + 1])) return fails(GroupReferenceFault::NotNumbered);
      if (i + 2 < r.size() && is_ascii_digit(r[i + 2])) return fails(GroupReferenceFault::MultiDigit);
      if (r[i + 1] == '0') {
        out += whole_match;
      } else {
        out += '\\';
        out += r[i + 1];
      }
      ++i;
    } else if (ch == '\\') {
      if (i + 1 >= r.size()) return fails(GroupReferenceFault::TrailingEscape);
      // An escaped backslash stays doubled, since a single one in the result would begin a group
      // reference. Other escaped characters lose their backslash, so "\$" becomes a plain "$".
      if (r[i + 1] == '\\') out += '\\';
      out += r[i + 1];
      ++i;
    } else {
      out += ch;
    }
  }
  return out;
}

Result<std::string> translate_duckdb_replacement(std::string_view r) {
  // The starting value is a placeholder: the switch is reached after a failure, and each failure
  // sets it.
  GroupReferenceFault fault = GroupReferenceFault::NotNumbered;
  if (std::optional<std::string> out = dollar_groups_as_backslash(r, "\\0", &fault)) return std::move(*out);
  switch (fault) {
    case GroupReferenceFault::NotNumbered:
      return refuse("DuckDB REGEXP_REPLACE requires numbered capture references", "duckdb");
    case GroupReferenceFault::MultiDigit:
      return refuse("DuckDB REGEXP_REPLACE does not support multi-digit capture references", "duckdb");
    case GroupReferenceFault::TrailingEscape:
      // Leaves the switch for the refusal below, which also gives the function a return on each
      // path.
      break;
  }
  return refuse("REGEXP_REPLACE replacement ends in an escape", "duckdb");
}

// Snowflake's REGEXP_LIKE must match the whole text, so the pattern is wrapped in ^( and )$ and
// the flags move into an inline prefix. Pattern "a|b" with flags "im" becomes "(?im-s)^(a|b)$".
// Without the parentheses the anchors would bind to one alternative each.
Result<Expression> anchor_snowflake_regexp_like(Expression node, const NormalizationContext& c) {
  auto& r = node.get<K::RegexpLike>();
  std::string prefix = "(?-s)";
  std::optional<std::string> detail;
  if (r.flags) {
    if (!r.flags->is(K::Literal)) {
      detail = "with dynamic parameters";
    } else if (const std::string* flags = plain_string_text(*r.flags)) {
      bool i = false, m = false, s = false;
      for (char ch : *flags) {
        if (ch == 'i') {
          i = true;
        } else if (ch == 'c') {
          // i and c override each other and the later one wins: "ic" ends case-sensitive and "ci"
          // case-insensitive.
          i = false;
        } else if (ch == 'm') {
          m = true;
        } else if (ch == 's') {
          // Without this flag the prefix switches s off explicitly, so a dot does not match a
          // newline whatever the default of the target engine.
          s = true;
        } else if (ch != 'e') {
          detail = "parameter `" + std::string(1, ch) + "`";
          break;
        }
      }
      std::string letters;
      if (i) letters += 'i';
      if (m) letters += 'm';
      if (s) letters += 's';
      if (s) {
        prefix = "(?" + letters + ")";
      } else {
        prefix = "(?" + letters + "-s)";
      }
    } else {
      detail = "with non-string parameters";
    }
  }
  // Decided before the pattern or the flags are touched, so a refused node goes back unchanged.
  if (detail) return refuse(std::move(node), c, "Snowflake REGEXP_LIKE " + *detail + " cannot be preserved");
  const std::string anchor = prefix + "^(";
  if (const std::string* p = plain_string_text(r.pattern)) {
    r.pattern = make_string_literal(anchor + *p + ")$");
  } else {
    // A pattern known only at run time gets the same wrapping through a concat call.
    std::vector<Expression> args;
    args.push_back(make_string_literal(anchor));
    args.push_back(std::move(r.pattern));
    args.push_back(make_string_literal(")$"));
    r.pattern = make_named_function("concat", std::move(args));
  }
  // The flags now live in the prefix, and leaving the argument would state them a second time.
  r.flags.reset();
  return node;
}

std::optional<std::string> regex_as_like_contains(std::string_view pattern) {
  // Only a pattern free of regex operators means a plain substring search, which LIKE can express
  // with % on both sides.
  if (pattern.find_first_of(".^$*+?()[]{}|\\") != std::string_view::npos) return std::nullopt;
  std::string out = "%";
  for (char ch : pattern) {
    // Characters that LIKE would read as wildcards are put in brackets to stand for themselves:
    // "50%" becomes "%50[%]%". An empty pattern gives "%%", which matches any text.
    if (ch == '%' || ch == '_' || ch == '[') {
      out += '[';
      out += ch;
      out += ']';
    } else {
      out += ch;
    }
  }
  out += '%';
  return out;
}

// ------------------------------------------------------------ generated names

void collect_used_names(UsedNames& names, const Expression& tree) {
  // Pending nodes are kept in a vector instead of the call stack, so a deeply nested tree cannot
  // exhaust it here.
  std::vector<const Expression*> stack{&tree};
  std::vector<const Expression*> children;
  // Names are stored in lower case, and claim_unique_name folds its candidates the same way. Both
  // must agree, or T and t would be taken as different names.
  auto add = [&names](std::string_view name) { names.insert(ascii_lower(name)); };
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    if (const auto* id = node->get_if<K::Identifier>()) {
      add(id->name);
    } else if (const auto* col = node->get_if<K::Column>()) {
      add(col->name.name);
      if (col->table) add(col->table->name);
    } else if (const auto* t = node->get_if<K::Table>()) {
      add(t->name.name);
      if (t->alias) add(t->alias->name);
    } else if (const auto* s = node->get_if<K::Subquery>()) {
      if (s->alias) add(s->alias->name);
      for (const auto& a : s->column_aliases) add(a.name);
    } else if (const auto* a = node->get_if<K::Alias>()) {
      add(a->alias.name);
      for (const auto& ca : a->column_aliases) add(ca.name);
    }
    children.clear();
    collect_children(*node, children);
    // Children are pushed in reverse so that they are popped in their written order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

// Run collect_used_names on the tree first, or names it already uses may be handed out.
std::string claim_unique_name(UsedNames& names, std::string_view base) {
  std::string candidate(base);
  for (std::uint64_t counter = 1;; ++counter) {
    // The insert both tests and reserves the name, so repeated calls stay distinct: base "t" gives
    // t, then t_1, then t_2. The returned text keeps the letter case of the base.
    if (names.insert(ascii_lower(candidate)).second) return candidate;
    candidate = std::string(base) + "_" + std::to_string(counter);
  }
}

}  // namespace tarnwick
