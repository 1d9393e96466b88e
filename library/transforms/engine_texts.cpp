/*
 * Appends short SQL-like text for a literal or an expression to the caller's string, leaving what
 * is already there. expression_short_text chooses by node kind and passes literals to
 * format_literal, which chooses by the literal's alternative; delimited text from both goes
 * through one helper that doubles the quote character. Nothing recurses into child expressions, so
 * a Select or a kind without its own case gives only a placeholder.
 */
#include "transforms/engine_texts.h"

#include <string_view>
#include <variant>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {
namespace {

// `text` between `open` and `close`, doubling every occurrence of `quote`.
void quoted(std::string& out, std::string_view open, std::string_view text, char quote,
            std::string_view close) {
  out += open;
  for (char c : text) {
    out += c;
    // The second copy is what doubles a quote: with ' as quote, O'Brien becomes 'O''Brien'.
    if (c == quote) out += c;
  }
  out += close;
}

void identifier_text(const ast::Identifier& id, std::string& out) {
  if (id.quoted) {
    quoted(out, "\"", id.name, '"', "\"");
  } else {
    out += id.name;
  }
}

}  // namespace

void format_literal(const ast::Literal& literal, std::string& out) {
  using L = ast::Literal;
  std::visit(
      [&out](const auto& alt) {
        using A = std::decay_t<decltype(alt)>;
        // Compiled for every alternative, so each one must keep its text in _0.
        const std::string& text = alt._0;
        if constexpr (std::is_same_v<A, L::Number>) {
          out += text;
        } else if constexpr (std::is_same_v<A, L::HexNumber>) {
          out += "0x";
          out += text;
        } else if constexpr (std::is_same_v<A, L::TripleQuotedString>) {
          // Only the first character of _1 counts, and an empty _1 falls back to a single quote.
          // With " there, the fence is three double quotes.
          const char q = alt._1.empty() ? '\'' : alt._1[0];
          const std::string fence(3, q);
          quoted(out, fence, text, q, fence);
        } else if constexpr (std::is_same_v<A, L::DollarString>) {
          // A dollar-quoted text cannot hold "$$": such a text is written as
          // an ordinary string instead.
          if (text.find("$$") == std::string::npos) {
            out += "$$" + text + "$$";
          } else {
            quoted(out, "'", text, '\'', "'");
          }
        } else {
          // An alternative without a line below keeps the empty prefix and is written as a plain
          // quoted string, with no compile error to point it out. The keyword prefixes carry their
          // own space: a Date of 2024-01-05 gives DATE '2024-01-05'.
          std::string_view prefix;
          if constexpr (std::is_same_v<A, L::HexString> || std::is_same_v<A, L::QuotedHexString>)
            prefix = "X";
          if constexpr (std::is_same_v<A, L::BitString>) prefix = "B";
          if constexpr (std::is_same_v<A, L::ByteString>) prefix = "b";
          if constexpr (std::is_same_v<A, L::NationalString>) prefix = "N";
          if constexpr (std::is_same_v<A, L::Date>) prefix = "DATE ";
          if constexpr (std::is_same_v<A, L::Time>) prefix = "TIME ";
          if constexpr (std::is_same_v<A, L::Timestamp>) prefix = "TIMESTAMP ";
          if constexpr (std::is_same_v<A, L::Datetime>) prefix = "DATETIME ";
          if constexpr (std::is_same_v<A, L::EscapeString>) prefix = "E";
          if constexpr (std::is_same_v<A, L::RawString>) prefix = "r";
          out += prefix;
          quoted(out, "'", text, '\'', "'");
        }
      },
      literal.value);
}

void expression_short_text(const Expression& e, std::string& out) {
  switch (e.kind()) {
    case Kind::Literal:
      format_literal(e.get<Kind::Literal>(), out);
      return;
    case Kind::Boolean:
      out += e.get<Kind::Boolean>().value_ ? "TRUE" : "FALSE";
      return;
    case Kind::Null:
      out += "NULL";
      return;
    case Kind::Identifier:
      identifier_text(e.get<Kind::Identifier>(), out);
      return;
    case Kind::Column: {
      const auto& c = e.get<Kind::Column>();
      // Column x with table t gives t.x, each part quoted by its own flag.
      if (c.table) {
        identifier_text(*c.table, out);
        out += '.';
      }
      identifier_text(c.name, out);
      return;
    }
    case Kind::Star:
      out += "*";
      return;
    case Kind::Select:
      out += "SELECT ...";
      return;
    default:
      // Other kinds: their kind name, which carries no user text.
      out += '<';
      out += e.kind_name();
      out += '>';
      return;
  }
}

}  // namespace tarnwick
