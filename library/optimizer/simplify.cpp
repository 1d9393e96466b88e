/*
 * Rewrites an expression tree bottom-up into a simpler one: it folds constants, drops neutral
 * operands, settles AND/OR chains, inverts negated comparisons and prunes CASE branches. Control
 * alternates between run, which guards the stack, and node, which picks the handler for a kind;
 * handlers call run on their children before they judge the results. Nodes are moved in and out,
 * so a handler either returns the node it was given with its parts put back or builds a new one.
 * Rewrites that depend on the engine are gated by the dialect's features, and a fold that cannot
 * be decided leaves the operation in place.
 */
#include "optimizer/simplify.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "optimizer/connectors.h"
#include "optimizer/features.h"
#include "stack.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// Bounds for both the operands and the results of integer folding. The work itself is done in 64
// bits, so a result outside the 32-bit range is seen and refused instead of wrapping.
constexpr std::int64_t kMinFolded = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxFolded = std::numeric_limits<std::int32_t>::max();

// The pointer leads into the node, so it must not be used once the node has been moved from or
// replaced.
const std::string* number_text(const Expression& e) {
  if (const auto* lit = e.get_if<Kind::Literal>()) {
    if (const auto* n = std::get_if<ast::Literal::Number>(&lit->value)) return &n->_0;
  }
  return nullptr;
}

const std::string* string_text(const Expression& e) {
  if (const auto* lit = e.get_if<Kind::Literal>()) {
    if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) return &s->_0;
  }
  return nullptr;
}

// A number literal whose text is a plain decimal: its sign and digits.
struct NumberValue {
  bool negative = false;
  // Tells whether the text has no point, not whether the value is whole: 1.0 is not integral, yet
  // it counts as one.
  bool integral = true;
  bool zero = true;
  bool one = false;
};

// Works on the text, so the length of a number does not matter and no precision is lost. An
// exponent, a leading plus or a second point gives no value.
std::optional<NumberValue> number_value(const Expression& e) {
  const std::string* text = number_text(e);
  if (!text || text->empty()) return std::nullopt;
  NumberValue v;
  std::string_view t = *text;
  if (t.front() == '-') {
    v.negative = true;
    t.remove_prefix(1);
  }
  // Tracks that at least one digit was seen, so that "-" or "." alone is not taken for zero.
  bool digit = false;
  bool point = false;
  std::string whole;
  std::string fraction;
  for (char c : t) {
    if (c >= '0' && c <= '9') {
      digit = true;
      (point ? fraction : whole).push_back(c);
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  // Padding zeros are cut on both sides so that the value can be read off the strings: 001.00
  // leaves "1" and "", which is one, while 0.00 leaves two empty strings, which is zero.
  const std::size_t lead = whole.find_first_not_of('0');
  whole = lead == std::string::npos ? std::string() : whole.substr(lead);
  const std::size_t trail = fraction.find_last_not_of('0');
  fraction = trail == std::string::npos ? std::string() : fraction.substr(0, trail + 1);
  v.integral = !point;
  v.zero = whole.empty() && fraction.empty();
  v.one = !v.negative && whole == "1" && fraction.empty();
  return v;
}

bool is_zero(const Expression& e) {
  const std::optional<NumberValue> v = number_value(e);
  return v && v->zero;
}
bool is_one(const Expression& e) {
  const std::optional<NumberValue> v = number_value(e);
  return v && v->one;
}

// An integer literal (no point) within the folding range.
std::optional<std::int64_t> small_integer(const Expression& e) {
  const std::string* text = number_text(e);
  // Twelve characters are at most 999999999999, so the accumulation below cannot overflow 64 bits;
  // the exact range is checked at the end.
  if (!text || text->empty() || text->size() > 12) return std::nullopt;
  std::int64_t value = 0;
  std::size_t i = 0;
  const bool negative = (*text)[0] == '-';
  if (negative) i = 1;
  if (i == text->size()) return std::nullopt;
  for (; i < text->size(); ++i) {
    const char c = (*text)[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < kMinFolded || value > kMaxFolded) return std::nullopt;
  return value;
}

// Gives nothing for a result outside the range, which tells the caller to keep the operation
// unfolded.
std::optional<Expression> integer_literal(std::int64_t v) {
  if (v < kMinFolded || v > kMaxFolded) return std::nullopt;
  return make_number_literal(std::to_string(v));
}

bool is_true(const Expression& e) {
  const auto* b = e.get_if<Kind::Boolean>();
  return b && b->value_;
}
bool is_false(const Expression& e) {
  const auto* b = e.get_if<Kind::Boolean>();
  return b && !b->value_;
}

// A condition that can never hold (NULL, FALSE, 0) or always holds (TRUE, a
// non-zero number).
bool never_holds(const Expression& e) { return e.is_null() || is_false(e) || is_zero(e); }
// Not the negation of never_holds: a column or a string literal satisfies neither, and its
// condition has to stay.
bool always_holds(const Expression& e) {
  if (is_true(e)) return true;
  const std::optional<NumberValue> v = number_value(e);
  return v && !v->zero;
}

template <Kind K>
Expression rebuilt_binary(Expression left, Expression right) {
  return make_binary<K>(std::move(left), std::move(right));
}

std::string_view comparison_operator(Kind k) {
  switch (k) {
    case Kind::Eq:
      return "=";
    case Kind::Neq:
      return "!=";
    case Kind::Lt:
      return "<";
    case Kind::Lte:
      return "<=";
    case Kind::Gt:
      return ">";
    case Kind::Gte:
      return ">=";
    default:
      return {};
  }
}

// NOT (a op b) as the inverse comparison.
std::optional<Kind> inverse_comparison(Kind k) {
  switch (k) {
    case Kind::Eq:
      return Kind::Neq;
    case Kind::Neq:
      return Kind::Eq;
    case Kind::Lt:
      return Kind::Gte;
    case Kind::Lte:
      return Kind::Gt;
    case Kind::Gt:
      return Kind::Lte;
    case Kind::Gte:
      return Kind::Lt;
    default:
      return std::nullopt;
  }
}

// Carries the dialect's features through the recursion and holds them by reference, so it must not
// outlive what it was built from. The methods consume the expression they receive; what counts
// afterwards is the returned one.
struct Simplifier {
  const SimplifySettings& settings;
  const OptimizerFeatures& features;

  // Recursion into a child goes through here and not straight to node, so that deep nesting passes
  // stack::grow_stack at each level.
  Expression run(Expression e) {
    return stack::grow_stack([&]() -> Expression { return node(std::move(e)); });
  }

  Expression node(Expression e) {
    switch (e.kind()) {
      case Kind::Paren:
        return paren(std::move(e));
      case Kind::Alias: {
        auto& a = *e.get_if<Kind::Alias>();
        a.this_ = run(std::move(a.this_));
        return e;
      }
      case Kind::In: {
        auto& in = *e.get_if<Kind::In>();
        in.this_ = run(std::move(in.this_));
        for (Expression& item : in.expressions) item = run(std::move(item));
        // A subquery is folded as a query of its own.
        if (in.query) in.query = run(std::move(*in.query));
        return e;
      }
      case Kind::Between: {
        auto& b = *e.get_if<Kind::Between>();
        b.this_ = run(std::move(b.this_));
        b.low = run(std::move(b.low));
        b.high = run(std::move(b.high));
        return e;
      }
      case Kind::Function: {
        auto& f = *e.get_if<Kind::Function>();
        // CONCAT_WS read as a plain call folds as the CONCAT_WS node does.
        if (f.qualified_name.empty() && !f.distinct && f.args.size() >= 2 &&
            word_equal(f.name, "CONCAT_WS")) {
          Expression separator = std::move(f.args.front());
          std::vector<Expression> rest(std::make_move_iterator(f.args.begin() + 1),
                                       std::make_move_iterator(f.args.end()));
          // The arguments have been moved out of the call by now. The result is either a finished
          // value, returned as it is, or a ConcatWs node whose parts must be moved back into the
          // call.
          Expression folded = concat_ws(make_concat_ws(std::move(separator), std::move(rest)));
          auto* ws = folded.get_if<Kind::ConcatWs>();
          if (!ws) return folded;
          // Not folded to a value: the call keeps its own form.
          f.args.clear();
          f.args.push_back(std::move(ws->separator));
          for (Expression& arg : ws->expressions) f.args.push_back(std::move(arg));
          return e;
        }
        for (Expression& arg : f.args) arg = run(std::move(arg));
        return e;
      }
      // The truncation keeps its own kind: TIMESTAMP_TRUNC and DATE_TRUNC
      // differ in some dialects.
      case Kind::DateTrunc:
      case Kind::TimestampTrunc: {
        // Both kinds are read through the same payload type, and only the truncated value is
        // simplified.
        auto& t = *static_cast<ast::DateTruncFunc*>(e.payload());
        t.this_ = run(std::move(t.this_));
        return e;
      }
      case Kind::Neg:
        return neg(std::move(e));
      case Kind::Not:
        return negation(std::move(e));
      case Kind::And:
      case Kind::Or:
        return connector(std::move(e));
      case Kind::Add:
      case Kind::Sub:
      case Kind::Mul:
      case Kind::Div:
        return arithmetic(std::move(e));
      case Kind::Eq:
      case Kind::Neq:
      case Kind::Lt:
      case Kind::Lte:
      case Kind::Gt:
      case Kind::Gte:
        return comparison(std::move(e));
      case Kind::Concat:
        return concat(std::move(e));
      case Kind::ConcatWs:
        return concat_ws(std::move(e));
      case Kind::Case:
        return simplify_case(std::move(e));
      default:
        return descend(std::move(e));
    }
  }

  // Every other node (a query, a statement, a call of its own kind) keeps
  // its form and has its children simplified, so a rule run over a whole
  // statement reaches the conditions and values inside it. Member and
  // element access keep their operand as written: (a).b is no a.b.
  Expression descend(Expression e) {
    if (e.is(Kind::Dot) || e.is(Kind::Subscript)) return e;
    // Queries take a separate path because their key lists must be hidden from the general
    // descent.
    if (auto* s = e.get_if<Kind::Select>()) {
      descend_outside_keys(e, *s);
    } else if (auto* u = e.get_if<Kind::Union>()) {
      descend_outside_keys(e, *u);
    } else if (auto* i = e.get_if<Kind::Intersect>()) {
      descend_outside_keys(e, *i);
    } else if (auto* x = e.get_if<Kind::Except>()) {
      descend_outside_keys(e, *x);
    } else if (auto* q = e.get_if<Kind::Subquery>()) {
      descend_outside_keys(e, *q);
    } else {
      descend_children(e);
    }
    return e;
  }

  void descend_children(Expression& e) {
    // The pointers address the child slots inside the node, so each result is written back in
    // place and the node keeps its shape.
    std::vector<Expression*> children;
    collect_children_mut(e, children);
    for (Expression* child : children) *child = run(std::move(*child));
  }

  // Sort, grouping and DISTINCT ON keys are left as written: ORDER BY 1 + 1
  // sorts by a constant, ORDER BY 2 by the second output column.
  template <class Query>
  void descend_outside_keys(Expression& e, Query& q) {
    // Emptying the lists keeps collect_children_mut from finding the keys. Each list taken out
    // here must be moved back after the descent, or the query would lose that clause.
    auto order_by = std::exchange(q.order_by, {});
    auto sort_by = std::exchange(q.sort_by, {});
    auto cluster_by = std::exchange(q.cluster_by, {});
    auto distribute_by = std::exchange(q.distribute_by, {});
    // These three lists are handled for a SELECT alone; the other query types passed in share just
    // the four above.
    if constexpr (std::is_same_v<Query, ast::Select>) {
      auto group_by = std::exchange(q.group_by, {});
      auto distinct_on = std::exchange(q.distinct_on, {});
      auto limit_by = std::exchange(q.limit_by, {});
      descend_children(e);
      q.group_by = std::move(group_by);
      q.distinct_on = std::move(distinct_on);
      q.limit_by = std::move(limit_by);
    } else {
      descend_children(e);
    }
    q.order_by = std::move(order_by);
    q.sort_by = std::move(sort_by);
    q.cluster_by = std::move(cluster_by);
    q.distribute_by = std::move(distribute_by);
  }

  Expression paren(Expression e) {
    auto& p = *e.get_if<Kind::Paren>();
    p.this_ = run(std::move(p.this_));
    const Expression& inner = p.this_;
    // Parentheses go only around operands that need no grouping. Around an operator they stay,
    // since (a + b) * c without them would mean something else.
    if (inner.is(Kind::Literal) || inner.is(Kind::Boolean) || inner.is_null() || inner.is(Kind::Column) ||
        inner.is(Kind::Paren)) {
      return std::move(p.this_);
    }
    return e;
  }

  Expression neg(Expression e) {
    auto& u = *e.get_if<Kind::Neg>();
    Expression inner = run(std::move(u.this_));
    Expression* look = &inner;
    while (auto* p = look->get_if<Kind::Paren>()) look = &p->this_;
    // A double minus cancels, also through parentheses: -(-a) becomes a.
    if (auto* nested = look->get_if<Kind::Neg>()) return std::move(nested->this_);
    if (const std::optional<NumberValue> v = number_value(inner)) {
      const std::string& text = *number_text(inner);
      // Zero without a point takes no sign, so -0 becomes 0. Otherwise the sign is flipped in the
      // text: 2.5 gives -2.5 and -7 gives 7, single literals that later folding can read.
      if (v->zero && v->integral) return make_number_literal("0");
      return make_number_literal(v->negative ? text.substr(1) : "-" + text);
    }
    ast::UnaryOp out;
    out.this_ = std::move(inner);
    return Expression::make<Kind::Neg>(std::move(out));
  }

  Expression negation(Expression e) {
    auto& u = *e.get_if<Kind::Not>();
    // NOT (a < 3): the comparison is found through its parentheses.
    Expression* operand = &u.this_;
    while (auto* p = operand->get_if<Kind::Paren>()) operand = &p->this_;
    // Tested before the operand is simplified as a whole; the two sides are simplified on their
    // own and joined by the inverse operator, so NOT (a < 3) becomes a >= 3.
    if (const std::optional<Kind> inverse = inverse_comparison(operand->kind())) {
      auto& op = *static_cast<ast::BinaryOp*>(operand->payload());
      return make_binary(*inverse, run(std::move(op.left)), run(std::move(op.right)));
    }
    Expression inner = run(std::move(u.this_));
    // NOT NULL as a value is NULL, so the operand itself is the answer.
    if (inner.is_null()) return inner;
    if (const auto* b = inner.get_if<Kind::Boolean>()) return make_boolean(!b->value_);
    if (auto* nested = inner.get_if<Kind::Not>()) return std::move(nested->this_);
    ast::UnaryOp out;
    out.this_ = std::move(inner);
    return Expression::make<Kind::Not>(std::move(out));
  }

  // A whole chain of one connector at once: its operands are simplified and
  // then settled together, so a long chain costs one pass over its
  // operands, not one per connector.
  Expression connector(Expression e) {
    const bool is_or = e.is(Kind::Or);
    std::vector<Expression> operands =
        is_or ? take_or_operands(std::move(e)) : take_and_operands(std::move(e));
    std::vector<Expression> kept;
    kept.reserve(operands.size());
    bool only_null = true;
    for (Expression& o : operands) {
      // An operand that decides the chain returns at once, and the operands after it are dropped
      // unseen; a neutral one is skipped. A zero decides an AND as FALSE does, while an OR looks
      // at boolean literals only.
      Expression s = run(std::move(o));
      if (is_or) {
        if (is_true(s)) return make_boolean(true);
        if (is_false(s)) continue;
      } else {
        if (is_false(s) || is_zero(s)) return make_boolean(false);
        if (is_true(s)) continue;
      }
      // A simplified operand may itself be a chain of this connector.
      std::vector<Expression> parts =
          is_or ? take_or_operands(std::move(s)) : take_and_operands(std::move(s));
      for (Expression& part : parts) {
        if (!part.is_null()) only_null = false;
        kept.push_back(std::move(part));
      }
    }
    // All operands were neutral: an AND of TRUEs is TRUE, an OR of FALSEs is FALSE.
    if (kept.empty()) return make_boolean(!is_or);
    // NULL AND TRUE ends here, as TRUE was skipped. With any other operand left the NULL must stay
    // in the chain, since NULL AND a is FALSE for a false a.
    if (only_null) return Expression::unit(Kind::Null);
    if (kept.size() == 1) return std::move(kept.front());
    if (!is_or && has_never_null_complement(kept)) return make_boolean(false);
    return is_or ? simplify_or_list(std::move(kept)) : simplify_and_list(std::move(kept));
  }

  // x AND NOT x, for an x that is never NULL (for a NULL x it is NULL).
  static bool has_never_null_complement(const std::vector<Expression>& operands) {
    // Compares expression keys, so the two sides may stand anywhere in the chain. The key of the
    // negated part is built only after never_null has accepted it.
    for (const Expression& a : operands) {
      const auto* n = a.get_if<Kind::Not>();
      if (!n || !never_null(n->this_)) continue;
      const std::string key = expression_key(n->this_);
      for (const Expression& b : operands) {
        if (&a != &b && expression_key(b) == key) return true;
      }
    }
    return false;
  }

  Expression arithmetic(Expression e) {
    const Kind kind = e.kind();
    auto& op = *static_cast<ast::BinaryOp*>(e.payload());
    Expression left = run(std::move(op.left));
    Expression right = run(std::move(op.right));
    // Both values lie in the 32-bit range, so their sum, difference and product fit in 64 bits;
    // the largest product is 2^62.
    const std::optional<std::int64_t> l = small_integer(left);
    const std::optional<std::int64_t> r = small_integer(right);
    switch (kind) {
      case Kind::Add:
        if (l && r) {
          // 2147483647 + 1 gives no literal here and falls through to the checks below, which
          // rebuild the addition.
          if (auto folded = integer_literal(*l + *r)) return std::move(*folded);
        }
        if (is_zero(right)) return left;
        if (is_zero(left)) return right;
        return rebuilt_binary<Kind::Add>(std::move(left), std::move(right));
      case Kind::Sub:
        if (l && r) {
          if (auto folded = integer_literal(*l - *r)) return std::move(*folded);
        }
        // Only a zero on the right can go: 0 - x is not x.
        if (is_zero(right)) return left;
        return rebuilt_binary<Kind::Sub>(std::move(left), std::move(right));
      case Kind::Mul:
        // x * 0 stays: it is NULL for a NULL x.
        if (l && r) {
          if (auto folded = integer_literal(*l * *r)) return std::move(*folded);
        }
        if (is_one(right)) return left;
        if (is_one(left)) return right;
        return rebuilt_binary<Kind::Mul>(std::move(left), std::move(right));
      default:
        // Integer division differs between engines and fractions are not
        // computed: only x / 1 goes.
        if (is_one(right) && small_integer(right)) return left;
        return rebuilt_binary<Kind::Div>(std::move(left), std::move(right));
    }
  }

  Expression comparison(Expression e) {
    const Kind kind = e.kind();
    auto& op = *static_cast<ast::BinaryOp*>(e.payload());
    Expression left = run(std::move(op.left));
    Expression right = run(std::move(op.right));
    const std::string_view text = comparison_operator(kind);
    const std::string* ln = number_text(left);
    const std::string* rn = number_text(right);
    // Number literals are compared whatever the dialect. When the helper gives no answer, the
    // comparison goes on to the later steps.
    if (ln && rn) {
      if (std::optional<Expression> b = compare_number_literals(text, *ln, *rn)) return std::move(*b);
    }
    const std::string* ls = string_text(left);
    const std::string* rs = string_text(right);
    if (ls && rs) {
      // Equality and ordering have separate features, because a collation can order strings
      // differently from their bytes even where equality is bytewise.
      const bool equality = kind == Kind::Eq || kind == Kind::Neq;
      const bool bytewise = equality ? features.string_equality_bytewise : features.string_order_bytewise;
      if (bytewise) {
        if (std::optional<Expression> b = compare_string_literals(text, *ls, *rs)) return std::move(*b);
      }
    }
    if (kind == Kind::Eq) {
      // Works on the simplified sides and changes left only when it succeeds, so left is still
      // whole for the rebuild below.
      if (std::optional<Expression> solved = solve_equality(left, right)) return std::move(*solved);
    }
    return make_binary(kind, std::move(left), std::move(right));
  }

  // x + k = c, k + x = c, x - k = c, k - x = c, x * k = c, k * x = c with
  // integer literals k and c: x = v.
  static std::optional<Expression> solve_equality(Expression& left, const Expression& right) {
    const std::optional<std::int64_t> c = small_integer(right);
    if (!c) return std::nullopt;
    if (!left.is(Kind::Add) && !left.is(Kind::Sub) && !left.is(Kind::Mul)) return std::nullopt;
    auto& op = *static_cast<ast::BinaryOp*>(left.payload());
    const std::optional<std::int64_t> kl = small_integer(op.left);
    const std::optional<std::int64_t> kr = small_integer(op.right);
    // Exactly one side must be a literal. a + b = 5 has none, and two remain when their own fold
    // was out of range, as in 2147483647 + 1 = 5.
    if (kl.has_value() == kr.has_value()) return std::nullopt;
    const std::int64_t k = kl ? *kl : *kr;
    std::optional<std::int64_t> v;
    switch (left.kind()) {
      case Kind::Add:
        v = *c - k;
        break;
      case Kind::Sub:
        // The side of the literal matters: x - 2 = 5 gives 5 + 2 = 7, while 10 - x = 4 gives 10 -
        // 4 = 6.
        v = kr ? *c + k : k - *c;
        break;
      default:
        // Solved only without a remainder: x * 3 = 12 gives 4, x * 3 = 7 stays. The test for zero
        // comes first to keep the modulo from dividing by zero.
        if (k != 0 && *c % k == 0) v = *c / k;
        break;
    }
    if (!v) return std::nullopt;
    std::optional<Expression> value = integer_literal(*v);
    if (!value) return std::nullopt;
    // Nothing is moved until the value is known to be a valid literal; every earlier return leaves
    // the equation untouched.
    Expression x = kl ? std::move(op.right) : std::move(op.left);
    return make_binary<Kind::Eq>(std::move(x), std::move(*value));
  }

  Expression concat(Expression e) {
    auto& op = *e.get_if<Kind::Concat>();
    Expression left = run(std::move(op.left));
    Expression right = run(std::move(op.right));
    const std::string* ls = string_text(left);
    const std::string* rs = string_text(right);
    if (ls && rs) return make_string_literal(*ls + *rs);
    // An empty string adds nothing, so the other side stands alone, even when that side is NULL.
    if (ls && ls->empty()) return right;
    if (rs && rs->empty()) return left;
    // A NULL swallows the result only where the dialect says so; elsewhere the concatenation is
    // kept.
    if ((left.is_null() || right.is_null()) && features.null_concat_is_null)
      return Expression::unit(Kind::Null);
    return rebuilt_binary<Kind::Concat>(std::move(left), std::move(right));
  }

  Expression concat_ws(Expression e) {
    auto& ws = *e.get_if<Kind::ConcatWs>();
    Expression separator = run(std::move(ws.separator));
    // A NULL separator makes the whole result NULL, whatever the arguments are.
    if (separator.is_null()) return separator;
    std::vector<Expression> args;
    for (Expression& arg : ws.expressions) {
      Expression s = run(std::move(arg));
      // NULL arguments are skipped together with their separator: CONCAT_WS('-', 'a', NULL, 'b')
      // becomes 'a-b'.
      if (!s.is_null()) args.push_back(std::move(s));
    }
    // Reached with no arguments left but a separator that is not a NULL literal.
    if (args.empty()) return make_string_literal("");
    if (const std::string* sep = string_text(separator)) {
      std::string joined;
      bool all_strings = true;
      // One argument that is not a string literal stops the join, and the partial text is
      // discarded; the call is then rebuilt from the simplified arguments.
      for (std::size_t i = 0; i < args.size() && all_strings; ++i) {
        const std::string* text = string_text(args[i]);
        if (!text) {
          all_strings = false;
          break;
        }
        if (i) joined += *sep;
        joined += *text;
      }
      if (all_strings) return make_string_literal(std::move(joined));
    }
    return make_concat_ws(std::move(separator), std::move(args));
  }

  Expression simplify_case(Expression e) {
    auto& c = *e.get_if<Kind::Case>();
    if (c.operand) {
      // CASE x WHEN v ...: the values are compared with x, not tested, so
      // nothing is pruned; the parts are simplified.
      c.operand = run(std::move(*c.operand));
      for (auto& [value, result] : c.whens) {
        value = run(std::move(value));
        result = run(std::move(result));
      }
      if (c.else_) c.else_ = run(std::move(*c.else_));
      return e;
    }
    // Collects the branches that stay undecided. CASE WHEN 0 THEN a WHEN x THEN b WHEN 1 THEN c
    // ELSE d END drops the first branch, keeps the second and turns the third into the ELSE: CASE
    // WHEN x THEN b ELSE c END.
    std::vector<std::tuple<Expression, Expression>> kept;
    for (auto& [condition, result] : c.whens) {
      Expression cond = run(std::move(condition));
      // The result of a dropped branch is not simplified, as it can never be chosen.
      if (never_holds(cond)) continue;
      if (always_holds(cond)) {
        // Taken out before the branch list is replaced, because result refers into that list.
        // Later branches and the old ELSE are unreachable and go with it.
        Expression value = run(std::move(result));
        // With no undecided branch ahead of it, this value is the result of the whole CASE.
        if (kept.empty()) return value;
        c.whens = std::move(kept);
        c.else_ = std::move(value);
        return e;
      }
      kept.emplace_back(std::move(cond), run(std::move(result)));
    }
    std::optional<Expression> otherwise;
    if (c.else_) otherwise = run(std::move(*c.else_));
    // No branch is left, so the ELSE is the result, or NULL when there is none, as SQL defines for
    // a CASE without ELSE.
    if (kept.empty()) return otherwise ? std::move(*otherwise) : Expression::unit(Kind::Null);
    c.whens = std::move(kept);
    c.else_ = std::move(otherwise);
    return e;
  }
};

}  // namespace

// Consumes the tree and returns its replacement, whose root may be of another kind. One pass is
// made; it is not repeated until nothing changes.
Expression simplify(Expression e, const SimplifySettings& settings) {
  Simplifier s{settings, optimizer_features(settings.dialect)};
  return s.run(std::move(e));
}

}  // namespace tarnwick
