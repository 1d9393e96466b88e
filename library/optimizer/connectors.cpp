/*
 * Flattens AND/OR chains into operand lists, simplifies the lists by comparing text keys, and
 * folds them back into left-deep chains; it also evaluates comparisons between two literals. A
 * pair of operands is first taken apart by moving, then goes through one shared template that
 * serves both connectors by swapping the outer and inner kind. That template never compares trees
 * directly: equality, negation and duplicates are all decided on the strings from expression_key,
 * so the laws are only as sound as those keys. Literal comparisons return no value whenever the
 * text or operator is outside what they handle, which leaves the decision to the caller.
 */
#include "optimizer/connectors.h"

#include <algorithm>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "optimizer/mod.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// The returned pointer refers into `e`, so it is valid only while `e` lives and is not moved from.
// Only a NOT at the very top is seen, not one inside parentheses.
const Expression* strip_not(const Expression& e) {
  if (const auto* n = e.get_if<Kind::Not>()) return &n->this_;
  return nullptr;
}

// Takes the chain apart with an explicit stack, so a chain of thousands of operands does not
// deepen the call stack. Nodes of another kind, parentheses included, end the descent and become
// operands.
template <Kind K>
std::vector<Expression> take_operands(Expression e) {
  std::vector<Expression> out;
  std::vector<Expression> stack;
  stack.push_back(std::move(e));
  while (!stack.empty()) {
    Expression node = std::move(stack.back());
    stack.pop_back();
    if (auto* op = node.get_if<K>()) {
      // The right side is pushed first so that the left is popped first: (a OR b) OR c comes out
      // as a, b, c.
      stack.push_back(std::move(op->right));
      stack.push_back(std::move(op->left));
      continue;
    }
    out.push_back(std::move(node));
  }
  return out;
}

template <Kind K>
std::vector<Expression> copy_operands(const Expression& e) {
  std::vector<Expression> out;
  // The stack holds pointers into `e`, so connector nodes are walked without copying; only the
  // operands themselves are copied.
  std::vector<const Expression*> stack{&e};
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    if (const auto* op = node->get_if<K>()) {
      stack.push_back(&op->right);
      stack.push_back(&op->left);
      continue;
    }
    out.push_back(*node);
  }
  return out;
}

template <Kind K>
Expression fold_operands(std::vector<Expression> operands, bool empty_value) {
  // The empty value must be the neutral one for K, FALSE for OR and TRUE for AND, since an empty
  // list then adds nothing to a surrounding chain.
  if (operands.empty()) return make_boolean(empty_value);
  Expression acc = std::move(operands.front());
  for (std::size_t i = 1; i < operands.size(); ++i)
    acc = make_binary<K>(std::move(acc), std::move(operands[i]));
  return acc;
}

// The key of NOT t, as the key of the operand `NOT t` would read.
std::string negated_key(const Expression& term, const std::string& term_key) {
  // The negation of NOT x is looked up as x itself; prefixing again would give "NOT NOT " and miss
  // a plain x in the list.
  if (const Expression* inner = strip_not(term)) return expression_key(*inner);
  return "NOT " + term_key;
}

// `Outer` is the connector of the list (OR for a disjunction); `Inner` the
// connector of the compound operands whose terms the laws look at.
template <Kind Outer, Kind Inner>
Expression simplify_operand_list(std::vector<Expression> operands) {
  const bool empty_value = Outer == Kind::And;
  std::vector<std::string> keys;
  keys.reserve(operands.size());
  for (const Expression& o : operands) keys.push_back(expression_key(o));
  // Taken from the list as passed in, before any operand is moved or reduced, so a term can find
  // its complement on either side of its own operand.
  const std::unordered_set<std::string> all_keys(keys.begin(), keys.end());
  // Keys of compound operands already dropped or reduced. A later operand with the same key would
  // meet the same fate, so it is skipped.
  std::unordered_set<std::string> retired;
  std::vector<Expression> result;
  std::vector<std::string> result_keys;
  const auto append = [&](Expression e, std::string key) {
    result.push_back(std::move(e));
    result_keys.push_back(std::move(key));
  };
  for (std::size_t i = 0; i < operands.size(); ++i) {
    const std::string& k = keys[i];
    if (retired.count(k)) continue;
    // The compound operand is found through its parentheses, as written
    // in x OR (x AND y).
    const Expression* compound = &operands[i];
    while (const auto* p = compound->get_if<Kind::Paren>()) compound = &p->this_;
    if (compound->is(Inner)) {
      // The terms are copies because the operand must stay whole in case no law applies and it is
      // appended unchanged.
      std::vector<Expression> terms = copy_operands<Inner>(*compound);
      std::vector<std::string> term_keys;
      term_keys.reserve(terms.size());
      for (const Expression& t : terms) term_keys.push_back(expression_key(t));
      // Absorption: x OR (x AND y) is x, whatever x and y hold.
      bool absorbed = false;
      // Compares against `keys`, not `operands`, because earlier operands may already be moved
      // from while their keys remain intact.
      for (const std::string& tk : term_keys) {
        for (std::size_t j = 0; j < operands.size() && !absorbed; ++j) {
          if (j != i && keys[j] == tk) absorbed = true;
        }
        if (absorbed) break;
      }
      if (absorbed) {
        retired.insert(k);
        continue;
      }
      // Complement: x OR (NOT x AND y) is x OR y when x is never NULL.
      std::vector<Expression> kept;
      std::vector<std::string> kept_keys;
      for (std::size_t t = 0; t < terms.size(); ++t) {
        // With x standing for a IS NULL, the term NOT x in x OR (NOT x AND y) has the negated key
        // of x, which is in the set, so the term goes and y stays. The never_null test comes first
        // and also spares building a key for terms that cannot qualify.
        const bool removable = never_null(terms[t]) && all_keys.count(negated_key(terms[t], term_keys[t]));
        if (removable) continue;
        kept.push_back(std::move(terms[t]));
        kept_keys.push_back(std::move(term_keys[t]));
      }
      // Moving terms out leaves the size of `terms` unchanged, so a smaller `kept` means at least
      // one term was removed.
      if (kept.size() < terms.size()) {
        retired.insert(k);
        if (kept.size() == 1) {
          append(std::move(kept.front()), std::move(kept_keys.front()));
        } else {
          // Reached with two or more terms, or with none. If every term was removed, the neutral
          // value of the inner connector results: TRUE for an AND inside an OR. It is appended as
          // an ordinary operand and does not collapse the rest of the list.
          Expression folded = fold_operands<Inner>(std::move(kept), !empty_value);
          std::string key = expression_key(folded);
          append(std::move(folded), std::move(key));
        }
        continue;
      }
      append(std::move(operands[i]), k);
      continue;
    }
    append(std::move(operands[i]), k);
  }
  // Duplicates are removed last because reduction can create them: with x and z never NULL, x OR z
  // OR (NOT x AND y) OR (NOT z AND y) yields y twice, and the result is x OR z OR y.
  std::vector<Expression> unique;
  std::unordered_set<std::string> seen;
  for (std::size_t i = 0; i < result.size(); ++i) {
    if (seen.insert(result_keys[i]).second) unique.push_back(std::move(result[i]));
  }
  return fold_operands<Outer>(std::move(unique), empty_value);
}

// A plain decimal text (digits with at most one "."), split into its
// integer digits without leading zeros and its fraction digits without
// trailing zeros.
struct Decimal {
  // Empty when the integer part is zero, so "0.5" and ".5" parse alike.
  std::string whole;
  std::string fraction;
  // Set even if no fraction digits follow or all are trimmed, as in "5." or "5.00".
  bool had_point = false;
  bool negative = false;
  // Digits counted from the first nonzero one through the end of the trimmed fraction; 0 means the
  // value is zero. Trailing zeros of an integer count, so "1200" has 4 and "0.05" has 1.
  std::size_t significant = 0;
};

// Accepts an optional leading minus, digits and one point; a plus sign, an exponent, spaces or a
// text without digits gives none. For example "-007.50" becomes whole "7", fraction "5", negative,
// with 2 significant digits.
std::optional<Decimal> parse_decimal(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  bool any_digit = false;
  if (!text.empty() && text[0] == '-') {
    d.negative = true;
    i = 1;
  }
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    d.whole.push_back(text[i++]);
    any_digit = true;
  }
  if (i < text.size() && text[i] == '.') {
    d.had_point = true;
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      d.fraction.push_back(text[i++]);
      any_digit = true;
    }
  }
  if (!any_digit || i != text.size()) return std::nullopt;
  const std::size_t lead = d.whole.find_first_not_of('0');
  d.whole = lead == std::string::npos ? std::string() : d.whole.substr(lead);
  const std::size_t trail = d.fraction.find_last_not_of('0');
  d.fraction = trail == std::string::npos ? std::string() : d.fraction.substr(0, trail + 1);
  std::string digits = d.whole + d.fraction;
  const std::size_t first = digits.find_first_not_of('0');
  d.significant = first == std::string::npos ? 0 : digits.size() - first;
  return d;
}

// Relies on the trimming done in parsing. Without leading zeros the longer integer part is larger,
// so 100 beats 99, and equal lengths compare as text. Fractions align at the point, so text order
// is numeric order: "25" sorts before "3", as 0.25 is below 0.3.
int compare_magnitudes(const Decimal& a, const Decimal& b) {
  if (a.whole.size() != b.whole.size()) return a.whole.size() < b.whole.size() ? -1 : 1;
  if (int c = a.whole.compare(b.whole)) return c < 0 ? -1 : 1;
  const int c = a.fraction.compare(b.fraction);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int compare_decimals(const Decimal& a, const Decimal& b) {
  // A zero drops its sign, so "-0" equals "0" instead of sorting below it.
  const bool a_negative = a.negative && a.significant > 0;
  const bool b_negative = b.negative && b.significant > 0;
  if (a_negative != b_negative) return a_negative ? -1 : 1;
  const int c = compare_magnitudes(a, b);
  // Between two negatives the larger magnitude is the smaller number: for -3 and -2 the magnitudes
  // give 1, and the result is -1.
  return a_negative ? -c : c;
}

std::optional<Expression> outcome(std::string_view op, int c) {
  if (op == "=" || op == "==") return make_boolean(c == 0);
  if (op == "!=" || op == "<>") return make_boolean(c != 0);
  if (op == "<") return make_boolean(c < 0);
  if (op == "<=") return make_boolean(c <= 0);
  if (op == ">") return make_boolean(c > 0);
  if (op == ">=") return make_boolean(c >= 0);
  return std::nullopt;
}

void append_literal_key(std::string& out, const ast::Literal& lit) {
  std::visit(
      [&](const auto& alt) {
        out += alt.kName;
        out += ':';
        if constexpr (requires { alt._0; }) {
          // The length prefix marks where the text ends, so a colon inside it cannot be mistaken
          // for the separator before the second field.
          out += std::to_string(alt._0.size());
          out += ':';
          out += alt._0;
        }
        if constexpr (requires { alt._1; }) {
          out += ':';
          if constexpr (std::is_same_v<std::decay_t<decltype(alt._1)>, std::string>) {
            out += alt._1;
          } else {
            out += std::to_string(static_cast<long long>(alt._1));
          }
        }
      },
      lit.value);
}

}  // namespace

std::string expression_key(const Expression& e) {
  // NOT x reads "NOT " and the key of x, so that the complement test can
  // form the key of a negation; every other key is the span-free plain
  // data of the node (which starts with "{"), except for the small leaves
  // that come up in every chain.
  if (const Expression* inner = strip_not(e)) return "NOT " + expression_key(*inner);
  if (const auto* b = e.get_if<Kind::Boolean>()) return b->value_ ? "TRUE" : "FALSE";
  if (e.is_null()) return "NULL";
  if (const auto* lit = e.get_if<Kind::Literal>()) {
    // The prefix keeps a literal whose text is TRUE or NULL apart from the keyword keys above.
    std::string key = "L:";
    append_literal_key(key, *lit);
    return key;
  }
  return expression_key_text(e);
}

std::vector<Expression> flatten_or_operands(const Expression& e) { return copy_operands<Kind::Or>(e); }
std::vector<Expression> flatten_and_operands(const Expression& e) { return copy_operands<Kind::And>(e); }
std::vector<Expression> take_or_operands(Expression e) { return take_operands<Kind::Or>(std::move(e)); }
std::vector<Expression> take_and_operands(Expression e) { return take_operands<Kind::And>(std::move(e)); }

Expression fold_or_operands(std::vector<Expression> operands) {
  return fold_operands<Kind::Or>(std::move(operands), false);
}
Expression fold_and_operands(std::vector<Expression> operands) {
  return fold_operands<Kind::And>(std::move(operands), true);
}

Expression simplify_or_list(std::vector<Expression> operands) {
  return simplify_operand_list<Kind::Or, Kind::And>(std::move(operands));
}
Expression simplify_and_list(std::vector<Expression> operands) {
  return simplify_operand_list<Kind::And, Kind::Or>(std::move(operands));
}

Expression simplify_or_operands(Expression left, Expression right) {
  std::vector<Expression> operands = take_or_operands(std::move(left));
  std::vector<Expression> more = take_or_operands(std::move(right));
  // The right side's operands follow the left's, which keeps the written order and decides which
  // duplicate survives.
  for (Expression& e : more) operands.push_back(std::move(e));
  return simplify_or_list(std::move(operands));
}

Expression simplify_and_operands(Expression left, Expression right) {
  std::vector<Expression> operands = take_and_operands(std::move(left));
  std::vector<Expression> more = take_and_operands(std::move(right));
  for (Expression& e : more) operands.push_back(std::move(e));
  return simplify_and_list(std::move(operands));
}

// NOT and parentheses yield NULL only when their operand does, so both are peeled off before the
// kind is tested. Any kind not listed answers false, which merely keeps a term that might have
// been dropped.
bool never_null(const Expression& e) {
  const Expression* x = &e;
  for (;;) {
    if (const Expression* inner = strip_not(*x)) {
      x = inner;
    } else if (const auto* p = x->get_if<Kind::Paren>()) {
      x = &p->this_;
    } else {
      break;
    }
  }
  return x->is(Kind::Boolean) || x->is(Kind::Literal) || x->is(Kind::IsNull) || x->is(Kind::Exists);
}

std::optional<Expression> compare_number_literals(std::string_view op, std::string_view a,
                                                  std::string_view b) {
  const std::optional<Decimal> x = parse_decimal(a);
  const std::optional<Decimal> y = parse_decimal(b);
  if (!x || !y) return std::nullopt;
  const bool fractional = x->had_point || y->had_point;
  // One point on either side applies this limit to both, so a 16-digit integer against 0.5 gives
  // none, while "1.0" = "1" gives TRUE.
  if (fractional && (x->significant > 15 || y->significant > 15)) return std::nullopt;
  if (!fractional && (x->whole.size() > 18 || y->whole.size() > 18)) return std::nullopt;
  return outcome(op, compare_decimals(*x, *y));
}

std::optional<Expression> compare_string_literals(std::string_view op, std::string_view a,
                                                  std::string_view b) {
  const int c = a.compare(b);
  // Only the sign of the comparison matters. Bytes decide, not a collation, so "B" is less than
  // "a".
  return outcome(op, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

}  // namespace tarnwick
