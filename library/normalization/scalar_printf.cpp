// printf of SQLite and DuckDB for the engines that have no call reading its
// format: a literal format of plain directives written as the concatenation
// of its text and of its operands' texts.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "normalization/shown_text.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

// An operand the text shows to be an integer; a CASE of such values too
// (DuckDB's cast of a number to an integer is written so for SQLite before
// the call is read).
bool shown_integer(const Expression& x) {
  if (const auto* k = x.get_if<K::Case>()) {
    if (k->operand || !k->else_ || !shown_integer(*k->else_)) return false;
    for (const auto& w : k->whens)
      if (!shown_integer(std::get<1>(w))) return false;
    return true;
  }
  if (x.is(K::Add) || x.is(K::Sub) || x.is(K::Mul) || x.is(K::Mod)) {
    const auto& op = shared_record<ast::BinaryOp>(x);
    return shown_integer(op.left) && shown_integer(op.right);
  }
  return integer_division_operand_kind(x) == NumericKind::Integer;
}

// The pieces of the written text: literal text, or the operand whose text
// a directive writes (it is taken from the call once every directive is
// read, so that a call declined keeps its operands).
// How a directive writes its operand: %s, %d (and %i), %x or %X.
enum class Conversion : std::uint8_t { Text, Decimal, LowerHex, UpperHex };

// One directive: its conversion and the field width it pads to with
// blanks, on the left or (with the - flag) on the right (0: no width).
struct Directive {
  Conversion conversion = Conversion::Text;
  std::size_t width = 0;
  bool left_aligned = false;
};

struct Piece {
  std::string text;
  std::size_t operand = 0;  // 0: the text
  Directive directive;
};

struct Pieces {
  std::string pending;
  std::vector<Piece> parts;

  void flush() {
    if (pending.empty()) return;
    parts.push_back(Piece{std::move(pending), 0, Directive{}});
    pending.clear();
  }
  void add(std::size_t operand, Directive d) {
    flush();
    parts.push_back(Piece{"", operand, d});
  }
};

// The widest field the rule writes; a wider one is declined.
constexpr std::size_t kMaxWidth = 1000;

// `text` padded with blanks to the directive's width (a longer text is kept).
std::string padded(std::string text, const Directive& d) {
  if (text.size() >= d.width) return text;
  const std::string blanks(d.width - text.size(), ' ');
  return d.left_aligned ? text + blanks : blanks + text;
}

// An integer as the directive writes it: decimal, or the hexadecimal digits
// of its 64-bit two's complement (-1 is ffffffffffffffff).
std::string integer_text(std::int64_t n, Conversion conv) {
  if (conv == Conversion::Decimal) return std::to_string(n);
  const char* digits = conv == Conversion::UpperHex ? "0123456789ABCDEF" : "0123456789abcdef";
  auto u = static_cast<std::uint64_t>(n);
  std::string out;
  do {
    out.insert(out.begin(), digits[u & 0xF]);
    u >>= 4;
  } while (u != 0);
  return out;
}

// Whether a printf format has a %c directive.
bool has_char_directive(std::string_view format) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    std::size_t end = i + 1;
    while (end < format.size() &&
           std::string_view("-+ #0!,123456789.*lhq").find(format[end]) != std::string_view::npos)
      ++end;
    if (end < format.size() && format[end] == 'c') return true;
    i = end;  // past the conversion (%% included)
  }
  return false;
}

bool is_ascii(const std::string& text) {
  for (char ch : text)
    if (static_cast<unsigned char>(ch) >= 0x80) return false;
  return true;
}

// The first character of a UTF-8 text (empty for an empty text).
std::string first_character(const std::string& text) {
  if (text.empty()) return text;
  std::size_t n = 1;
  while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return text.substr(0, n);
}

// The text of an integer operand `x` for the directive, written for the
// target: CAST(x AS TEXT), or its hexadecimal digits (PostgreSQL's TO_HEX,
// the others' HEX, of the 64-bit integer); SQLite writes a NULL as 0.
Expression integer_piece(Expression x, Conversion conv, bool null_is_zero, const NormalizationContext& c) {
  Expression text;
  if (conv == Conversion::Decimal) {
    text = make_cast(std::move(x), DT{DT::Text{}});
  } else {
    std::vector<Expression> args;
    args.push_back(make_cast(std::move(x), DT{DT::BigInt{}}));
    const bool pg = target_row(c).to_hex_lower_case;
    text = make_function_expression(pg ? "TO_HEX" : "HEX", std::move(args));
    // TO_HEX writes small letters, HEX capitals.
    if (pg == (conv == Conversion::UpperHex)) {
      std::vector<Expression> one;
      one.push_back(std::move(text));
      text = make_function_expression(pg ? "UPPER" : "LOWER", std::move(one));
    }
  }
  if (null_is_zero) text = make_coalesce(std::move(text), make_string_literal("0"));
  return text;
}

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
    if (sqlite) return tarnwick::refuse(std::move(node), c, std::string(who) + what);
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
    if (i + 1 < format->size() && (*format)[i + 1] == '%') {
      out.pending += '%';
      ++i;
      continue;
    }
    // [-][width] and the conversion; a 0 flag, a precision or another
    // conversion is declined.
    std::size_t j = i + 1;
    Directive d;
    while (j < format->size() && (*format)[j] == '-') {
      d.left_aligned = true;
      ++j;
    }
    while (j < format->size() && (*format)[j] >= '0' && (*format)[j] <= '9' &&
           (d.width > 0 || (*format)[j] != '0') && d.width <= kMaxWidth) {
      d.width = d.width * 10 + static_cast<std::size_t>((*format)[j] - '0');
      ++j;
    }
    const char conv = j < format->size() ? (*format)[j] : '\0';
    const bool plain = j == i + 1;
    const bool known = conv == 's' || conv == 'd' || conv == 'i' || conv == 'x' || conv == 'X' || conv == 'c';
    // A width of a text counts bytes in SQLite's printf (of a literal only,
    // padded here); %c of SQLite is the first character of the operand's
    // text, DuckDB's the byte of a code (of a literal only: SQLite's NULL is
    // a NUL character, DuckDB's byte past 127 no UTF-8). SQLite reads
    // DuckDB's directives as its own, but for %c.
    // A literal operand is written into the text whatever the directive.
    const bool literal_operand =
        next < args.size() && (args[next].is(K::Null) || plain_string_text(args[next]) != nullptr ||
                               literal_as_i64(args[next]).has_value());
    const bool kept = !known || d.width > kMaxWidth ||
                      ((!plain || (conv != 's' && conv != 'd' && conv != 'i')) && conv != 'c' &&
                       target_row(c).printf_reads_sqlite_directives && !literal_operand);
    if (kept) {
      std::size_t end = i + 1;
      while (end < format->size() &&
             std::string_view("-+ #0!,123456789.*lhq").find((*format)[end]) != std::string_view::npos)
        ++end;
      const std::string directive = format->substr(i, end < format->size() ? end - i + 1 : end - i);
      // SQLite would read a %c of DuckDB's in the call kept for it as its own.
      if (!sqlite && target_row(c).printf_reads_sqlite_directives && has_char_directive(*format))
        return tarnwick::refuse(std::move(node), c, std::string(who) + " directive %c beside " + directive);
      return refuse(" directive " + directive);
    }
    const std::string directive_text = format->substr(i, j - i + 1);
    i = j;
    const bool text = conv == 's' || conv == 'c';
    d.conversion = conv == 's' || conv == 'c' ? Conversion::Text
                   : conv == 'x'              ? Conversion::LowerHex
                   : conv == 'X'              ? Conversion::UpperHex
                                              : Conversion::Decimal;
    if (next >= args.size()) {
      // SQLite reads a missing operand as NULL; DuckDB refuses the call.
      if (!sqlite) return refuse(" with fewer operands than directives");
      if (conv == 'c') return refuse(" directive " + directive_text + " of NULL");
      out.pending += padded(text ? "" : "0", d);
      continue;
    }
    const Expression& x = args[next++];
    if (x.is(K::Null)) {
      if (conv == 'c') return refuse(" directive " + directive_text + " of NULL");
      if (!sqlite) null_result = true;
      out.pending += padded(text ? "" : "0", d);
      continue;
    }
    if (conv == 'c' && !sqlite) {
      const std::optional<std::int64_t> code = literal_as_i64(x);
      if (!code || *code < 1 || *code > 127) {
        const std::string what =
            std::string(who) + " directive " + directive_text + " of other than a literal code from 1 to 127";
        // SQLite's own %c writes the first character of the operand's text.
        if (target_row(c).printf_reads_sqlite_directives) return tarnwick::refuse(std::move(node), c, what);
        return refuse(" directive " + directive_text + " of other than a literal code from 1 to 127");
      }
      out.pending += padded(std::string(1, static_cast<char>(*code)), d);
      continue;
    }
    if (const std::string* s = plain_string_text(x); s && text) {
      if (conv == 'c' && s->empty()) return refuse(" directive " + directive_text + " of an empty text");
      if (conv == 's' && d.width > 0 && !sqlite && !is_ascii(*s))
        return refuse(" directive " + directive_text + " of a text that is not ASCII");
      out.pending += padded(conv == 'c' ? first_character(*s) : *s, d);
      continue;
    }
    if (const std::optional<std::int64_t> n = literal_as_i64(x); n && (sqlite || !text)) {
      const std::string digits = integer_text(*n, text ? Conversion::Decimal : d.conversion);
      out.pending += padded(conv == 'c' ? digits.substr(0, 1) : digits, d);
      continue;
    }
    if (conv == 'c' || (conv == 's' && d.width > 0))
      return refuse(" directive " + directive_text + " of a value known only at run time");
    const bool fits = text ? operand_shows_text(x) : shown_integer(x);
    if (!fits)
      return refuse((text ? " %s of a value the text does not show to be a text"
                          : " " + directive_text + " of a value the text does not show to be an integer"));
    out.add(next - 1, d);
  }
  if (next < args.size() && !sqlite) return refuse(" with more operands than directives");
  if (null_result) return make_cast(Expression::unit(K::Null), DT{DT::Text{}});
  out.flush();
  std::optional<Expression> joined;
  for (Piece& p : out.parts) {
    Expression piece = make_string_literal(std::move(p.text));
    if (p.operand > 0) {
      const Directive& d = p.directive;
      if (d.conversion == Conversion::Text) {
        piece = make_cast(std::move(args[p.operand]), DT{DT::Text{}});
        if (sqlite) piece = make_coalesce(std::move(piece), make_string_literal(""));
      } else if (d.width == 0) {
        piece = integer_piece(std::move(args[p.operand]), d.conversion, sqlite, c);
      } else {
        // LPAD (RPAD) to the width or to the text's own length, whichever
        // is more: LPAD cuts a longer text, printf keeps it whole.
        TW_TRY(Expression measured, c.copy(args[p.operand]));
        std::vector<Expression> length;
        length.push_back(integer_piece(std::move(measured), d.conversion, sqlite, c));
        std::vector<Expression> widest;
        widest.push_back(make_number_literal(static_cast<std::int64_t>(d.width)));
        widest.push_back(make_function_expression("LENGTH", std::move(length)));
        std::vector<Expression> pad;
        pad.push_back(integer_piece(std::move(args[p.operand]), d.conversion, sqlite, c));
        // (DuckDB's LPAD takes an INTEGER count, LENGTH gives a BIGINT.)
        pad.push_back(make_cast(make_function_expression("GREATEST", std::move(widest)), DT{DT::Int{}}));
        pad.push_back(make_string_literal(" "));
        piece = make_function_expression(d.left_aligned ? "RPAD" : "LPAD", std::move(pad));
      }
    }
    joined = joined ? make_dpipe(std::move(*joined), std::move(piece)) : std::move(piece);
  }
  if (!joined) return make_string_literal("");
  return std::move(*joined);
}

// DuckDB's format(template, a, b, ...): each {} of a literal template
// writes the next operand by its type ({{ and }} write a brace), NULL where
// an operand is NULL. It is read as the printf of %s for an operand shown to
// be a text and %d for any other, so that a text or an integer is written
// as that rule writes it; a field with an index or a format spec, an
// operand of another type and a template known only at run time are
// reported, as PostgreSQL's and SQLite's format read the template
// otherwise.
Result<Expression> format_of_brace_fields(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (f == nullptr || f->args.empty()) return node;
  const std::string* tmpl = plain_string_text(f->args[0]);
  if (tmpl == nullptr && f->args.size() == 1) {
    // A template alone writes its text, a doubled brace as one (a field
    // without its operand stops the query):
    //   REPLACE(REPLACE(t, '{{', '{'), '}}', '}')
    Expression text = std::move(f->args[0]);
    for (const char* brace : {"{", "}"}) {
      std::vector<Expression> args;
      args.push_back(std::move(text));
      args.push_back(make_string_literal(std::string(2, brace[0])));
      args.push_back(make_string_literal(brace));
      text = make_function_expression("REPLACE", std::move(args));
    }
    return text;
  }
  if (tmpl == nullptr)
    return tarnwick::refuse(std::move(node), c, "DuckDB's format of a template known only at run time");
  std::string format;
  std::size_t next = 1;
  for (std::size_t i = 0; i < tmpl->size(); ++i) {
    const char ch = (*tmpl)[i];
    const char after = i + 1 < tmpl->size() ? (*tmpl)[i + 1] : '\0';
    if ((ch == '{' || ch == '}') && after == ch) {
      format += ch;
      ++i;
    } else if (ch == '{' && after == '}') {
      const bool text = next < f->args.size() && operand_shows_text(f->args[next]);
      format += text ? "%s" : "%d";
      ++next;
      ++i;
    } else if (ch == '{' || ch == '}') {
      return tarnwick::refuse(std::move(node), c, "DuckDB's format field other than {}");
    } else {
      format += ch == '%' ? "%%" : std::string(1, ch);
    }
  }
  if (next != f->args.size())
    return tarnwick::refuse(std::move(node), c, "DuckDB's format with operands not matching its {} fields");
  ast::Function printf;
  printf.name = "PRINTF";
  printf.args.push_back(make_string_literal(std::move(format)));
  for (std::size_t k = 1; k < f->args.size(); ++k) {
    TW_TRY(Expression operand, c.copy(f->args[k]));
    printf.args.push_back(std::move(operand));
  }
  TW_TRY(Expression written, printf_of_plain_directives(Expression::make<K::Function>(std::move(printf)), c));
  // The printf rule keeps a call it has no form for (alone, or under its
  // NULL guard): the format is then reported by its own name.
  const auto* kept = written.get_if<K::Function>();
  if (written.is(K::Case) || (kept != nullptr && word_equal(kept->name, "PRINTF")))
    return tarnwick::refuse(std::move(node), c,
                            "DuckDB's format of an operand neither a text nor an integer the text shows");
  return written;
}

}  // namespace tarnwick::scalar
