#include "normalization/residual.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

using K = Kind;
using namespace norm;

namespace {

bool is_dbms_random_value(const ast::MethodCall& m) {
  if (!word_equal(m.method.name, "value") || !m.args.empty()) return false;
  const ast::Identifier* name = nullptr;
  if (const auto* id = m.this_.get_if<K::Identifier>()) name = id;
  if (const auto* col = m.this_.get_if<K::Column>(); col && !col->table) name = &col->name;
  return name != nullptr && word_equal(name->name, "dbms_random");
}

// A replacement whose references are a backslash and a character, with the
// whole match named `from`, as one that names it `to`; none where the
// target has no such reference.
std::optional<std::string> whole_match_as(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    if (text.substr(i, 2) == from) {
      if (to.empty()) return std::nullopt;
      out += to;
    } else {
      out += text.substr(i, 2);
    }
    ++i;
  }
  return out;
}

// The matching parameters of a REGEXP_REPLACE ('c' case-sensitive, the
// default, and 'i' case-insensitive, the last of them deciding) as the
// target's flags, which read both alike; another parameter (Perl's syntax,
// 'p') or parameters that are not a literal are refused.
Result<std::string> matching_parameters(const Expression& e, const NormalizationContext& c) {
  const std::string* text = plain_string_text(e);
  if (!text) return refuse("REGEXP_REPLACE with parameters that are not a literal", c.target);
  bool insensitive = false;
  for (char ch : *text) {
    if (ch == 'i' || ch == 'c')
      insensitive = ch == 'i';
    else
      return refuse("REGEXP_REPLACE with parameters other than 'c' and 'i'", c.target);
  }
  return std::string(insensitive ? "i" : "");
}

// REGEXP_REPLACE(s, p[, r[, position]]) of a source that replaces every
// match, for a target that replaces the first alone unless given the 'g'
// flag (or, after a position, the occurrence 0). The position 1 is dropped;
// a call with flags or an occurrence already, or a position the target has
// no place for, is left to the target's rules. A replacement that names its
// groups $N is written with the target's references, and refused where it
// is not a literal (its text is known only when the query runs). Matching
// parameters after the position (Redshift's) follow as the target's flags;
// with a start position the target has no place for, they are refused.
Result<Expression> replace_every_match(Expression node, const NormalizationContext& c) {
  auto& f = *node.get_if<K::Function>();
  std::optional<std::string> flags;
  if (f.args.size() == 5 && source_row(c).regexp_replace_fifth_is_parameters) {
    TW_TRY(flags, matching_parameters(f.args[4], c));
    f.args.pop_back();
  }
  if (f.args.size() == 4 && is_number_literal(f.args[3], "1")) f.args.pop_back();
  const std::size_t n = f.args.size();
  const bool position = n == 4 && !plain_string_text(f.args[3]);
  const bool position_kept = position && target_row(c).regexp_replace_position_then_occurrence;
  if (flags && n == 4 && !position_kept)
    return refuse("REGEXP_REPLACE with a start position other than 1", c.target);
  if (n < 2 || n > 4 || (n == 4 && !position_kept)) return node;
  std::vector<Expression> args = std::move(f.args);
  if (n == 2) args.push_back(make_string_literal(""));
  if (source_row(c).regexp_replacement_dollar_groups) {
    const std::string* text = plain_string_text(args[2]);
    if (!text)
      return refuse("REGEXP_REPLACE with a replacement that is not a literal ($N group references)",
                    c.target);
    auto written = dollar_groups_as_backslash(*text, target_row(c).regexp_whole_match_reference);
    if (!written)
      return refuse(
          "REGEXP_REPLACE with a named or multi-digit group reference, or a trailing $ or backslash",
          c.target);
    args[2] = make_string_literal(std::move(*written));
  } else if (!source_row(c).regexp_whole_match_reference.empty() &&
             source_row(c).regexp_whole_match_reference != target_row(c).regexp_whole_match_reference) {
    const std::string* text = plain_string_text(args[2]);
    if (!text)
      return refuse("REGEXP_REPLACE with a replacement that is not a literal (its whole-match reference)",
                    c.target);
    auto written = whole_match_as(*text, source_row(c).regexp_whole_match_reference,
                                  target_row(c).regexp_whole_match_reference);
    if (!written) return refuse("REGEXP_REPLACE with a reference to the whole match", c.target);
    args[2] = make_string_literal(std::move(*written));
  }
  if (n == 4) {
    args.push_back(make_number_literal(std::int64_t{0}));
    if (flags && !flags->empty()) args.push_back(make_string_literal(std::move(*flags)));
  } else {
    std::string written = flags ? std::move(*flags) : std::string();
    written.push_back('g');
    args.push_back(make_string_literal(std::move(written)));
  }
  return make_function_expression("REGEXP_REPLACE", std::move(args));
}

std::string_view random_name(const NormalizationContext& c) { return target_row(c).random_name; }

Expression between(Expression e, Expression low, Expression high, bool negated) {
  ast::Between b;
  b.this_ = std::move(e);
  b.low = std::move(low);
  b.high = std::move(high);
  b.not_ = negated;
  return Expression::make<K::Between>(std::move(b));
}

Expression coalesce(Expression e, bool fallback) {
  std::vector<Expression> args;
  args.push_back(std::move(e));
  args.push_back(make_boolean(fallback));
  return make_function_expression("COALESCE", std::move(args));
}

// x BETWEEN SYMMETRIC a AND b: either order of the bounds; its negation
// holds when neither order does.
Result<Expression> split_symmetric(Expression node, const NormalizationContext& c) {
  auto& b = *node.get_if<K::Between>();
  auto this_copy = c.copy(b.this_);
  if (!this_copy.ok()) return this_copy.error();
  auto low_copy = c.copy(b.low);
  if (!low_copy.ok()) return low_copy.error();
  auto high_copy = c.copy(b.high);
  if (!high_copy.ok()) return high_copy.error();
  const bool negated = b.not_;
  Expression first = between(std::move(b.this_), std::move(b.low), std::move(b.high), negated);
  Expression second = between(std::move(*this_copy), std::move(*high_copy), std::move(*low_copy), negated);
  return make_paren(negated ? make_and(std::move(first), std::move(second))
                            : make_or(std::move(first), std::move(second)));
}

// IS [NOT] TRUE / FALSE where the target lacks them: NULL is neither TRUE
// nor FALSE, so the test reads the operand with NULL taken as the answer
// that makes it fail (IS TRUE) or hold (IS NOT FALSE).
Expression truth_test(Expression operand, bool is_true, bool negated) {
  // IS TRUE: COALESCE(x, FALSE); IS NOT FALSE: COALESCE(x, TRUE); the
  // other two are their negations.
  Expression fold = coalesce(std::move(operand), !is_true);
  return is_true == negated ? make_not(std::move(fold)) : std::move(fold);
}

}  // namespace

bool residual_may_change(const Expression& node, const NormalizationContext& c) {
  if (!kResidualKinds.has(node.kind())) return false;
  // Of the calls, only REGEXP_REPLACE is looked at below.
  if (const auto* f = node.get_if<K::Function>()) return word_equal(f->name, "REGEXP_REPLACE");
  if (const auto* b = node.get_if<K::Between>()) return b->symmetric && !target_row(c).between_symmetric_kept;
  return true;
}

Result<Expression> apply_residual_rewrites(Expression node, const NormalizationContext& c, bool* kept) {
  if (!kResidualKinds.has(node.kind())) {
    if (kept) *kept = true;
    return node;
  }
  switch (node.kind()) {
    case K::Transaction:
      if (c.to(kTrinoFamily)) node.get_if<K::Transaction>()->mark = make_identifier_expression("START");
      return node;
    case K::Trim: {
      auto& t = *node.get_if<K::Trim>();
      if (target_row(c).trim_position_written && t.sql_standard_syntax && t.characters &&
          !t.position_explicit) {
        t.position_explicit = true;
      }
      return node;
    }
    case K::MethodCall:
      if (source_row(c).dbms_random_package && is_dbms_random_value(*node.get_if<K::MethodCall>())) {
        return make_function_expression(std::string(random_name(c)), {});
      }
      return node;
    case K::ILike: {
      if (!target_row(c).ilike_as_lower_like) return node;
      auto& l = *node.get_if<K::ILike>();
      ast::LikeOp like;
      like.left = make_lower_call(std::move(l.left));
      like.right = make_lower_call(std::move(l.right));
      like.escape = std::move(l.escape);
      like.quantifier = std::move(l.quantifier);
      return make_like_node(std::move(like));
    }
    case K::Between: {
      auto& b = *node.get_if<K::Between>();
      if (!b.symmetric || target_row(c).between_symmetric_kept) return node;
      if (!*b.symmetric) {
        b.symmetric.reset();
        return node;
      }
      return split_symmetric(std::move(node), c);
    }
    case K::IsTrue:
    case K::IsFalse: {
      const bool is_true = node.is(K::IsTrue);
      auto& t = shared_record<ast::IsTrueFalse>(node);
      if (c.to(kTrinoFamily)) return truth_test(std::move(t.this_), is_true, t.not_);
      if (!is_true && t.not_ && target_row(c).is_not_false_as_negation) {
        t.not_ = false;
        return make_not(std::move(node));
      }
      return node;
    }
    case K::Function: {
      const auto& f = *node.get_if<K::Function>();
      if (!word_equal(f.name, "REGEXP_REPLACE")) {
        if (kept) *kept = true;
        return node;
      }
      if (source_row(c).regexp_replace_replaces_all && target_row(c).regexp_replace_all_by_flag)
        return replace_every_match(std::move(node), c);
      // Elsewhere a fifth argument is an occurrence, or no argument at all.
      if (f.args.size() == 5 && source_row(c).regexp_replace_fifth_is_parameters &&
          !target_row(c).regexp_replace_fifth_is_parameters)
        return refuse("REGEXP_REPLACE with matching parameters after the position", c.target);
      return node;
    }
    default:
      if (kept) *kept = true;
      return node;
  }
}

}  // namespace tarnwick
