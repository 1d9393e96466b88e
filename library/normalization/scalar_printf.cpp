// printf of SQLite and DuckDB for the engines that have no call reading its
// format: a literal format of plain directives written as the concatenation
// of its text and of its operands' texts.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

// An operand the text shows to be a text: a concatenation, a text call or a
// cast to a text type (a string literal is read apart).
bool shown_text(const Expression& x) {
  if (x.is(K::DPipe) || x.is(K::Concat) || x.is(K::Lower) || x.is(K::Upper) || x.is(K::Trim) ||
      x.is(K::Substring))
    return true;
  if (const auto* f = x.get_if<K::Function>()) return word_equal(f->name, "CONCAT");
  const auto* cast = x.get_if<K::Cast>();
  return cast != nullptr && (cast->to.is<DT::Char>() || cast->to.is<DT::VarChar>() ||
                             cast->to.is<DT::Text>() || cast->to.is<DT::String>());
}

// The pieces of the written text: literal text, or the operand whose text
// a directive writes (it is taken from the call once every directive is
// read, so that a call declined keeps its operands).
struct Piece {
  std::string text;
  std::size_t operand = 0;  // 0: the text
  bool integer = false;
};

struct Pieces {
  std::string pending;
  std::vector<Piece> parts;

  void flush() {
    if (pending.empty()) return;
    parts.push_back(Piece{std::move(pending)});
    pending.clear();
  }
  void add(std::size_t operand, bool integer) {
    flush();
    parts.push_back(Piece{"", operand, integer});
  }
};

}  // namespace

// printf(format, a, b, ...) of a literal format whose directives are %s, %d,
// %i and %%, as 'text' || <a's text> || ..., each operand read as the
// source reads it:
//   - SQLite writes a NULL (or a missing operand) as '' for %s and 0 for
//     %d, so a piece is COALESCE(CAST(x AS TEXT), '') (or '0');
//   - DuckDB's printf is NULL when an operand is NULL, as || is.
// A literal operand is written into the text. %s takes an operand the text
// shows to be a text (SQLite's %s of a double is its own spelling of the
// number, DuckDB's refuses a number) or an integer literal for SQLite; %d
// takes an integer the text shows (SQLite truncates a double and reads a
// text's leading digits, DuckDB refuses either). Any other directive (a
// width, a flag, a precision, another conversion) and any other operand are
// declined by name in SQLite's call.
Result<Expression> printf_of_plain_directives(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (f == nullptr || f->args.empty()) return node;
  const bool sqlite = source_row(c).printf_null_operand_written;
  const std::string_view who = sqlite ? "SQLite's printf" : "DuckDB's printf";
  // What the rule cannot map: SQLite's call is declined; DuckDB's is kept,
  // for the name check of a target without the call to report and for
  // SQLite to read as its own, NULL where an operand is NULL as DuckDB
  // gives it (SQLite's writes a NULL as '' or 0):
  //   CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE printf(f, a, b) END
  auto refuse = [&](std::string what) -> Result<Expression> {
    if (sqlite) return decline(std::move(node), c, std::string(who) + what);
    std::optional<Expression> any_null;
    for (std::size_t k = 1; k < f->args.size(); ++k) {
      if (plain_string_text(f->args[k]) || literal_as_i64(f->args[k])) continue;
      TW_TRY(Expression tested, c.copy(f->args[k]));
      Expression test = make_is_null(std::move(tested));
      any_null = any_null ? make_binary<K::Or>(std::move(*any_null), std::move(test)) : std::move(test);
    }
    if (!any_null) return std::move(node);
    ast::Case guard;
    guard.whens.emplace_back(std::move(*any_null), make_cast(Expression::unit(K::Null), DT{DT::Text{}}));
    guard.else_ = std::move(node);
    return Expression::make<K::Case>(std::move(guard));
  };
  const std::string* format = plain_string_text(f->args[0]);
  if (format == nullptr) return refuse(" of a format known only at run time");
  std::vector<Expression>& args = f->args;
  Pieces out;
  std::size_t next = 1;
  bool null_result = false;
  for (std::size_t i = 0; i < format->size(); ++i) {
    const char ch = (*format)[i];
    if (ch != '%') {
      out.pending += ch;
      continue;
    }
    const char conv = i + 1 < format->size() ? (*format)[i + 1] : '\0';
    if (conv == '%') {
      out.pending += '%';
      ++i;
      continue;
    }
    if (conv != 's' && conv != 'd' && conv != 'i') {
      std::size_t end = i + 1;
      while (end < format->size() &&
             std::string_view("-+ #0!,123456789.*lhq").find((*format)[end]) != std::string_view::npos)
        ++end;
      const std::string directive = format->substr(i, end < format->size() ? end - i + 1 : end - i);
      return refuse(" directive " + directive);
    }
    ++i;
    const bool text = conv == 's';
    if (next >= args.size()) {
      // SQLite reads a missing operand as NULL; DuckDB refuses the call.
      if (!sqlite) return refuse(" with fewer operands than directives");
      if (!text) out.pending += '0';
      continue;
    }
    const Expression& x = args[next++];
    if (x.is(K::Null)) {
      if (!sqlite) null_result = true;
      if (!text) out.pending += '0';
      continue;
    }
    if (const std::string* s = plain_string_text(x); s && text) {
      out.pending += *s;
      continue;
    }
    if (const std::optional<std::int64_t> n = literal_as_i64(x); n && (sqlite || !text)) {
      out.pending += std::to_string(*n);
      continue;
    }
    const bool fits = text ? shown_text(x) : integer_division_operand_kind(x) == NumericKind::Integer;
    if (!fits)
      return refuse((text ? " %s of a value the text does not show to be a text"
                          : " %d of a value the text does not show to be an integer"));
    out.add(next - 1, !text);
  }
  if (next < args.size() && !sqlite) return refuse(" with more operands than directives");
  if (null_result) return make_cast(Expression::unit(K::Null), DT{DT::Text{}});
  out.flush();
  std::optional<Expression> joined;
  for (Piece& p : out.parts) {
    Expression piece = make_string_literal(std::move(p.text));
    if (p.operand > 0) {
      piece = make_cast(std::move(args[p.operand]), DT{DT::Text{}});
      if (sqlite) piece = make_coalesce(std::move(piece), make_string_literal(p.integer ? "0" : ""));
    }
    joined = joined ? make_dpipe(std::move(*joined), std::move(piece)) : std::move(piece);
  }
  if (!joined) return make_string_literal("");
  return std::move(*joined);
}

}  // namespace tarnwick::scalar
