/*
 * Turns TO_DATE, TO_TIMESTAMP and TO_CHAR into parse and format nodes when the format is a
 * literal. The three entry points first read the format text from the second argument, and without
 * one they rebuild the call under its own name. The two parsing functions hand the text to
 * oracle_format_to_strftime. TO_CHAR goes through convert_char_format, which scans the format
 * piece by piece and gives up on all of it when one piece cannot be carried over. The argument
 * list must hold two entries, since both are read by index.
 */
#include "transforms/tsql/date_formats.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/format_tokens.h"
#include "transforms/rewrite_trim/tsql_string_functions.h"
#include "transforms/tsql/function_calls.h"
#include "transforms/tsql/node_forms.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

// Byte length of a UTF-8 character from its first byte: 0x41 gives 1, 0xC3 2, 0xE2 3 and 0xF0 4. A
// stray continuation byte counts as 1, so the scan still moves on.
std::size_t char_length(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0) return c < 0xF0 ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

// Appends one character of the .NET format, escaping the characters that
// carry a meaning there.
void push_net_format_char(std::string& out, std::string_view c) {
  static constexpr std::string_view kSpecial = "\"%'/:FHKM\\dfghmstyz";
  // The special characters are single bytes, so a longer character is copied as it is. A "d"
  // becomes "\d", while "-" stays "-".
  if (c.size() == 1 && kSpecial.find(c.front()) != std::string_view::npos) out += '\\';
  out += c;
}

bool starts_with_folded(std::string_view text, std::string_view word) {
  return text.size() >= word.size() && word_equal(text.substr(0, word.size()), word);
}

// `culture` is set once a field that writes an English name has been converted.
struct CharFormat {
  std::string format;
  bool culture = false;
};

// Nothing means that the format as a whole is not converted; no partial result is returned. Quoted
// text is copied with escapes: "at" in double quotes gives a\t, since only the t has a meaning in
// .NET.
std::optional<CharFormat> convert_char_format(std::string_view t) {
  CharFormat out;
  std::size_t pos = 0;
  auto one_char = [&](std::size_t at) {
    // The length is cut to what is left, so a character broken off at the end of the text is not
    // read past it.
    return t.substr(at, std::min(char_length(static_cast<unsigned char>(t[at])), t.size() - at));
  };
  while (pos < t.size()) {
    const char c = t[pos];
    if (c == '"') {
      ++pos;
      if (pos >= t.size()) return std::nullopt;
      bool closed = false;
      while (pos < t.size()) {
        if (t[pos] == '\\') {
          if (pos + 1 >= t.size()) {
            push_net_format_char(out.format, "\\");
            ++pos;
            continue;
          }
          // Inside quotes a backslash makes the next character literal, so an escaped quote does
          // not close the text.
          const std::string_view next = one_char(pos + 1);
          push_net_format_char(out.format, next);
          pos += 1 + next.size();
        } else if (t[pos] == '"') {
          ++pos;
          closed = true;
          break;
        } else {
          const std::string_view ch = one_char(pos);
          push_net_format_char(out.format, ch);
          pos += ch.size();
        }
      }
      if (!closed) return std::nullopt;
      continue;
    }
    if (c == '\\') {
      // Outside quotes a backslash escapes only a double quote. Before anything else it stands for
      // itself, and the next character is read as usual.
      if (pos + 1 < t.size() && t[pos + 1] == '"') {
        out.format += "\\\"";
        pos += 2;
      } else {
        out.format += "\\\\";
        ++pos;
      }
      continue;
    }
    // 0 and 9 are digit places of a number format, and the words tested below are number patterns
    // too; a date format node cannot express them.
    if (c == '0' || c == '9') return std::nullopt;
    const std::string_view rest = t.substr(pos);
    for (const std::string_view word : {"PR", "SG", "PL", "RN", "EEEE"}) {
      if (starts_with_folded(rest, word)) return std::nullopt;
    }
    const std::optional<FieldTokenAt> token =
        field_token_at(t, pos, FormatStyle::CharModel, FormatStyle::Strftime);
    if (rest.size() >= 2 && (rest.starts_with("FM") || rest.starts_with("TM"))) {
      // The token is measured after the two-letter prefix, hence the + 2 below: with 3 known bytes
      // after FM, the mapped token must cover at least 5, or the prefix or part of the field would
      // be lost.
      const auto k = longest_known_format_token(t, pos + 2);
      if (k) {
        if (!token || *k + 2 > token->length) return std::nullopt;
      } else if (!token) {
        // With no token here or after the prefix, only the first letter is copied as text; the
        // second is looked at afresh in the next round.
        const std::string_view ch = one_char(pos);
        push_net_format_char(out.format, ch);
        pos += ch.size();
        continue;
      }
    } else {
      const auto k = longest_known_format_token(t, pos);
      if (token) {
        // If 4 bytes are a known token but only 2 are mapped, converting would write the start of
        // one field and misread its rest, so the format is given up.
        if (k && *k > token->length) return std::nullopt;
      } else {
        if (k || rest.starts_with("FX")) return std::nullopt;
        const std::string_view ch = one_char(pos);
        push_net_format_char(out.format, ch);
        pos += ch.size();
        continue;
      }
    }
    // `token` is set at this point: each branch without one has returned or continued.
    pos += token->length;
    const std::string_view after = t.substr(pos);
    // These suffixes ask for an ordinal or a spelled-out number, which the field's code alone
    // would drop.
    if (after.starts_with("TH") || after.starts_with("th") || after.starts_with("SP")) return std::nullopt;
    out.format += token->code;
    // English names are written in the culture that spells them so.
    out.culture = out.culture || token->english_name;
  }
  return out;
}

// Looks through aliases, parentheses and minus signs, so -(1.5) is numeric. A cast decides by its
// target type. An inferred type settles the answer only when it is numeric; a column without one
// counts as not numeric.
bool is_numeric_value(const Expression& x) {
  const Expression* e = &x;
  for (;;) {
    if (const ast::DataType* type = inferred_type_of(*e); type && is_numeric_type(*type)) return true;
    if (const auto* a = e->get_if<Kind::Alias>()) {
      e = &a->this_;
    } else if (const auto* p = e->get_if<Kind::Paren>()) {
      e = &p->this_;
    } else if (const auto* n = e->get_if<Kind::Neg>()) {
      e = &n->this_;
    } else if (const ast::Cast* c = cast_record(*e)) {
      return is_numeric_type(c->to);
    } else if (const auto* lit = e->get_if<Kind::Literal>()) {
      return lit->get_if<ast::Literal::Number>() != nullptr;
    } else {
      return false;
    }
  }
}

Expression call_of(const char* name, std::vector<Expression> args) {
  return make_function_expression(name, std::move(args));
}

}  // namespace

Expression to_date_with_format(std::vector<Expression> args) {
  const std::optional<std::string_view> text = tsql_string_literal_text(args[1]);
  // `text` is a view into args[1], so only args[0] may be moved out while the format is still to
  // be read.
  if (!text) return call_of("TO_DATE", std::move(args));
  ast::StrToDate node;
  node.format = oracle_format_to_strftime(*text);
  node.this_ = std::move(args[0]);
  return Expression::make<Kind::StrToDate>(std::move(node));
}

Expression to_timestamp_with_format(std::vector<Expression> args) {
  const std::optional<std::string_view> text = tsql_string_literal_text(args[1]);
  if (!text) return call_of("TO_TIMESTAMP", std::move(args));
  ast::StrToTime node;
  node.format = oracle_format_to_strftime(*text);
  node.this_ = std::move(args[0]);
  node.target_type = tsql::type_node(tsql::custom_type("DATETIME2"));
  return Expression::make<Kind::StrToTime>(std::move(node));
}

Expression to_char_with_format(std::vector<Expression> args) {
  const std::optional<std::string_view> text = tsql_string_literal_text(args[1]);
  // A number takes a number format, not a date format, so its call is kept.
  if (!text || is_numeric_value(args[0])) return call_of("TO_CHAR", std::move(args));
  // Converted before args[0] is moved, because the fallback call needs both arguments whole.
  std::optional<CharFormat> converted = convert_char_format(*text);
  if (!converted) return call_of("TO_CHAR", std::move(args));
  ast::TimeToStr node;
  node.this_ = std::move(args[0]);
  node.format = std::move(converted->format);
  if (converted->culture) node.culture = make_string_literal("en-US");
  return Expression::make<Kind::TimeToStr>(std::move(node));
}

}  // namespace tarnwick
