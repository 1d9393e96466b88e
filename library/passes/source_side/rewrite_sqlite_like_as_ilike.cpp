// Reading SQLite, whose LIKE ignores the case of ASCII letters, for another
// dialect: LIKE becomes ILIKE, which the targets without ILIKE write as
// LOWER(a) LIKE LOWER(b). The call form like(X, Y[, E]) is the same test
// (Y LIKE X, the pattern first) and becomes the same ILIKE. Drill's reader
// does not take the ILIKE its writer gives, so Drill keeps LIKE.
//
// SQLite's LIKE reads a number by its text (12 LIKE '1%' holds), where
// PostgreSQL has no LIKE of a number: a number literal operand is written as
// the text SQLite gives it (12 as '12', 1.50 as '1.5', 1e3 as '1000.0').
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

// Digits with at most one point and one exponent (1.5, 1e3, 2.5E-2), of
// at most 15 significant digits.
bool plain_number(const std::string& s) {
  std::size_t digits = 0, dots = 0, i = 0;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] >= '0' && s[i] <= '9')
      ++digits;
    else if (s[i] == '.')
      ++dots;
    else
      return false;
  }
  if (digits == 0 || digits > 15 || dots > 1) return false;
  if (i == s.size()) return true;
  if (++i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  if (i == s.size() || s.size() - i > 3) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// SQLite's text of a number literal: an integer's digits, or a real's
// shortest form of 15 digits with at least one decimal (1e3 is '1000.0');
// none for a real SQLite writes with an exponent.
std::optional<std::string> sqlite_number_text(const std::string& s) {
  if (!plain_number(s)) return std::nullopt;
  if (s.find_first_of(".eE") == std::string::npos) {
    const std::size_t first = s.find_first_not_of('0');
    return first == std::string::npos ? std::string("0") : s.substr(first);
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", std::strtod(s.c_str(), nullptr));
  std::string text(buffer);
  if (text.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

// A number literal operand (with or without a minus sign) as its text.
void read_number_as_text(Expression& x) {
  const std::optional<SignedNumberLiteral> number = signed_number_literal(x);
  if (!number) return;
  const std::optional<std::string> text = sqlite_number_text(*number->text);
  if (!text) return;
  x = make_string_literal((number->negative && *text != "0" && *text != "0.0" ? "-" : "") + *text);
}

Expression ilike_of_texts(ast::LikeOp op) {
  read_number_as_text(op.left);
  read_number_as_text(op.right);
  return make_ilike_node(std::move(op));
}

Result<Expression> case_insensitive(Expression node, const StatementContext& c) {
  if (auto* f = node.get_if<Kind::Function>()) {
    if (f->quoted || !f->qualified_name.empty() || f->args.size() < 2 || f->args.size() > 3 ||
        !word_equal(f->name, "LIKE"))
      return node;
    const bool swapped = normalization_features(c.read_kind()).like_call_pattern_first;
    ast::LikeOp op;
    op.left = std::move(f->args[swapped ? 1 : 0]);
    op.right = std::move(f->args[swapped ? 0 : 1]);
    if (f->args.size() > 2) op.escape = std::move(f->args[2]);
    return ilike_of_texts(std::move(op));
  }
  return ilike_of_texts(std::move(node.get<Kind::Like>()));
}

}  // namespace

TW_PASS_ROW(rewrite_sqlite_like_as_ilike){
    .name = "rewrite_sqlite_like_as_ilike",
    .stage = Stage::SourceSide,
    .after = {"rewrite_scalar_max_min_nulls",
              "both can change a Function, from sqlite to postgresql, duckdb or redshift"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet::all().without(DialectSet{DialectType::SQLite, DialectType::Drill}),
    .node = case_insensitive,
    .kinds = {Kind::Like, Kind::Function},
};

}  // namespace tarnwick
