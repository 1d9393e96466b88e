// Literal tokens, typed literals (DATE '...', TIMESTAMP(3) WITH TIME ZONE
// '...', NUMERIC '...'), charset introducers, and the spellings of bind
// parameters and placeholders.
#include <array>
#include <cstdint>
#include <limits>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/expressions/internal.h"
#include "text.h"

namespace tarnwick {

using namespace parser_detail;

namespace parser_detail {

namespace {

// Length in bytes of a Unicode white-space character at the start of `s`
// (0 when there is none).
std::size_t white_space_prefix(std::string_view s) {
  // Checked first because the next line reads s[0]; the 0 returned here is also what ends the
  // trimming loops once everything has been stripped.
  if (s.empty()) return 0;
  const auto c0 = static_cast<unsigned char>(s[0]);
  // The range 0x09 to 0x0D covers tab, line feed, vertical tab, form feed and carriage return.
  if (c0 == ' ' || (c0 >= 0x09 && c0 <= 0x0D)) return 1;
  // UTF-8 C2 85 is U+0085 (next line) and C2 A0 is U+00A0 (no-break space). The size test must
  // come before s[1] is read.
  if (s.size() >= 2 && c0 == 0xC2 &&
      (static_cast<unsigned char>(s[1]) == 0x85 || static_cast<unsigned char>(s[1]) == 0xA0)) {
    return 2;
  }
  if (s.size() >= 3) {
    const auto c1 = static_cast<unsigned char>(s[1]);
    const auto c2 = static_cast<unsigned char>(s[2]);
    if (c0 == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;  // U+1680
    // In valid UTF-8 the third byte is at least 0x80, so c2 <= 0x8A covers U+2000 to U+200A. The
    // other three values are U+2028, U+2029 and U+202F.
    if (c0 == 0xE2 && c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;
    if (c0 == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;  // U+205F
    if (c0 == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;  // U+3000
  }
  return 0;
}

// Length in bytes of a Unicode white-space character at the end of `s`.
std::size_t white_space_suffix(std::string_view s) {
  // Tries the last one, two, then three bytes and accepts a length only if the character found
  // there fills it exactly. For "a" followed by C2 A0, n = 1 sees a lone A0 and gets 0, then n = 2
  // sees C2 A0 and returns 2. The bound on s.size() makes an empty view return 0.
  for (std::size_t n = 1; n <= 3 && n <= s.size(); ++n) {
    if (white_space_prefix(s.substr(s.size() - n)) == n) return n;
  }
  return 0;
}

}  // namespace

// Strips one character per pass from the front, then from the back. The result is a view into the
// caller's bytes, so it must not outlive them; input made only of white space comes back empty.
std::string_view trim_white_space(std::string_view s) {
  while (std::size_t n = white_space_prefix(s)) s.remove_prefix(n);
  while (std::size_t n = white_space_suffix(s)) s.remove_suffix(n);
  return s;
}

}  // namespace parser_detail

namespace {

// ------------------------------------------------------------------ helpers

Expression maybe_annotated(Expression lit, const Token& token) {
  // The wrapper is added only when there are comments to carry, so a literal without any stays a
  // bare node and callers must accept either shape.
  if (token.trailing_comments().empty()) return lit;
  ast::Annotated a;
  a.this_ = std::move(lit);
  a.trailing_comments = token.trailing_comments();
  return Expression::make<Kind::Annotated>(std::move(a));
}

// MySQL reads 0x followed by a non-hexadecimal tail as a name.
bool is_mysql_hex_like_name(std::string_view text) {
  // A bare "0x" has no tail to judge and is not a name. With a tail, one non-hexadecimal character
  // decides: "0x1G" is a name, "0x1F" is not.
  if (text.size() <= 2 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
  for (std::size_t i = 2; i < text.size(); ++i) {
    if (!is_hex_digit(text[i])) return true;
  }
  return false;
}

// A precision read as a 64-bit number, kept only when it fits the 32 bits
// of the type record (never cut).
Result<std::uint32_t> timestamp_precision(Parser& p) {
  // Read as signed 64 bits so that both bounds can be tested before narrowing: 4294967295 passes,
  // while 4294967296 gives an error instead of wrapping to 0.
  TW_TRY(std::int64_t n, p.expect_number());
  if (n < 0) return p.error_at_current("TIMESTAMP precision must be non-negative");
  if (n > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
    return p.error_at_current("TIMESTAMP precision must be between 0 and 4294967295");
  }
  return static_cast<std::uint32_t>(n);
}

// An empty precision means none was written, which stays distinct from an explicit 0.
ast::DataType timestamp_type(std::optional<std::uint32_t> precision, bool timezone) {
  ast::DataType::Timestamp ts;
  ts.precision = precision;
  ts.timezone = timezone;
  return ast::DataType(std::move(ts));
}

// WITH [LOCAL] TIME ZONE / WITHOUT TIME ZONE after TIMESTAMP.
ast::DataType read_timestamp_words(Parser& p, std::optional<std::uint32_t> precision) {
  // WITH is consumed as soon as it is seen, so the caller has to settle beforehand that it belongs
  // to the type. For TIMESTAMP without a precision, timestamp_keyword does this by looking one
  // token further.
  if (p.match(TT::With)) {
    if (p.match(TT::Local)) {
      p.match_text("TIME");
      p.match_text("ZONE");
      ast::DataType::Custom c;
      // The local-zone form is a custom type, so its precision is folded into the name: 3 gives
      // "TIMESTAMPLTZ(3)", and no precision gives "TIMESTAMPLTZ".
      c.name = precision ? "TIMESTAMPLTZ(" + std::to_string(*precision) + ")" : "TIMESTAMPLTZ";
      return ast::DataType(std::move(c));
    }
    p.match_text("TIME");
    p.match_text("ZONE");
    return timestamp_type(precision, true);
  }
  if (p.match_text("WITHOUT")) {
    p.match_text("TIME");
    p.match_text("ZONE");
  }
  // Reached both after WITHOUT TIME ZONE and when no zone words follow, so the two spellings give
  // the same type.
  return timestamp_type(precision, false);
}

// Decides what a finished timestamp type means: followed by a string it is a typed literal, built
// as a cast of that string; otherwise the type itself is the expression.
Result<Expression> after_timestamp_words(Parser& p, ast::DataType type) {
  if (p.check(TT::String)) {
    Expression lit = string_literal(std::string(p.current()->text()));
    p.bump();
    return cast_node(std::move(lit), std::move(type));
  }
  return Expression::make<Kind::DataType>(std::move(type));
}

// name( ... ) of a typed-literal keyword used as a function.
Result<Expression> keyword_function_call(Parser& p, const std::string& name, std::string_view upper) {
  // The cursor must be on the opening parenthesis, with the keyword already consumed. The name
  // keeps its source spelling, while upper is the fixed upper-case form handed to the call parser
  // beside it.
  p.bump();  // (
  TW_TRY(Expression fn, parse_function_call(p, name, upper, 0));
  return parse_post_call_clauses(p, std::move(fn));
}

// Tries the readings from most to least specific: typed literal, type with zone words, type with a
// precision, function call, and last a column of that name. Each test looks ahead without
// consuming, so a failed one leaves the cursor in place for the next.
Result<Expression> timestamp_keyword(Parser& p) {
  const std::string name(p.current()->text());
  p.bump();
  if (p.check(TT::String)) {
    std::string text(p.current()->text());
    p.bump();
    // With no dialect set, the literal becomes a cast of a string to a timestamp without zone;
    // with one, it stays a Timestamp literal node.
    if (!p.dialect()) return cast_node(string_literal(std::move(text)), timestamp_type(std::nullopt, false));
    return literal(ast::Literal(ast::Literal::Timestamp{std::move(text)}));
  }
  // WITH can also begin other clauses, so it is taken as part of the type only when TIME or LOCAL
  // comes next.
  if (p.check(TT::With) && (text_at_offset(p, 1, "time") || text_at_offset(p, 1, "local"))) {
    return after_timestamp_words(p, read_timestamp_words(p, std::nullopt));
  }
  // Separates a precision from a first argument. In TIMESTAMP(3) WITH TIME ZONE, offset 0 is the
  // parenthesis, 1 the number, 2 the closing parenthesis and 3 is WITH, which selects the type
  // reading. In TIMESTAMP(3, 4) offset 2 is a comma, so it is parsed as a call.
  if (p.check(TT::LParen) && p.peek_type_at(1) == TT::Number && p.token_at_offset(1)) {
    const Token* t = p.token_at_offset(2);
    if (t && t->token_type == TT::RParen) t = p.token_at_offset(3);
    if (t && (t->token_type == TT::With || word_equal(t->text(), "without") || t->token_type == TT::String)) {
      // Nothing has been consumed before this point; the call fallback below relies on that, since
      // it expects to find the opening parenthesis at the cursor.
      p.bump();
      TW_TRY(std::uint32_t precision, timestamp_precision(p));
      TW_TRY(const Token* close, p.expect(TT::RParen));
      (void)close;
      return after_timestamp_words(p, read_timestamp_words(p, precision));
    }
    return keyword_function_call(p, name, "TIMESTAMP");
  }
  if (p.check(TT::LParen)) return keyword_function_call(p, name, "TIMESTAMP");
  if (p.check_text("WITHOUT")) return after_timestamp_words(p, read_timestamp_words(p, std::nullopt));
  // With nothing after it that makes a literal, type or call, the keyword is an ordinary column
  // name in its source spelling.
  return column_of(name);
}

// Rules of the number token (the token is at the cursor).
Result<Expression> number_token(Parser& p) {
  // This reference is still read after the cursor moves, for its span and for building an
  // identifier, so tokens must stay in place while the parser advances.
  const Token& tok = *p.current();
  const std::string text(tok.text());
  p.bump();
  // Tested before any numeric reading, because a dialect with such names must get an identifier
  // here and not a number.
  if (p.features().hex_like_names && is_mysql_hex_like_name(text)) {
    return parse_json_extract_operators(p, identifier_node(identifier_from_token(p, tok, true)));
  }
  const Token* next = p.at_end() ? nullptr : p.current();
  // Comparing source positions requires the two tokens to touch. "1_000" can therefore be joined,
  // while "1 _000" stays a number followed by a separate name.
  const bool adjacent = next && next->span.start == tok.span.end &&
                        (next->token_type == TT::Var || next->token_type == TT::Identifier);
  // Handles 0x1F when it arrives as the number "0" and the name "x1F": the x is dropped and "1F"
  // becomes the digits of a hex string. At least one digit is needed, and any non-hexadecimal
  // character cancels the match before the second token is consumed.
  if (adjacent && p.features().hex_string_numbers && text == "0") {
    const std::string_view n = next->text();
    bool hex = n.size() > 1 && (n[0] == 'x' || n[0] == 'X');
    for (std::size_t i = 1; hex && i < n.size(); ++i) hex = is_hex_digit(n[i]);
    if (hex) {
      std::string digits(n.substr(1));
      p.bump();
      return parse_json_extract_operators(p,
                                          literal(ast::Literal(ast::Literal::HexString{std::move(digits)})));
    }
  }
  // Puts grouped digits back together: "1" followed by "_000" becomes the number text "1_000",
  // with the underscore kept.
  if (adjacent && p.features().digit_group_numbers && !next->text().empty() && next->text()[0] == '_') {
    std::string joined = text + std::string(next->text());
    p.bump();
    return parse_json_extract_operators(p, number_literal(std::move(joined)));
  }
  // The number's own text may carry a type after "::". For "10::BIGINT" the cut is at 2, so "10"
  // is the value and "BIGINT" the type, giving a cast. The names are compared exactly, in upper
  // case.
  if (const std::size_t cut = text.find("::"); cut != std::string::npos) {
    const std::string type_name = text.substr(cut + 2);
    ast::DataType type;
    if (type_name == "FLOAT") {
      type = ast::DataType::Float{};
    } else if (type_name == "BIGINT") {
      type = ast::DataType::BigInt{};
    } else if (type_name == "DOUBLE") {
      type = ast::DataType::Double{};
    } else if (type_name == "TINYINT") {
      type = ast::DataType::TinyInt{};
    } else if (type_name == "DECIMAL") {
      type = ast::DataType::Decimal{};
    } else if (type_name == "SMALLINT") {
      type = ast::DataType::SmallInt{};
    } else {
      // A type name outside the list is kept word for word as a custom type, so it still reaches
      // the tree.
      ast::DataType::Custom c;
      c.name = type_name;
      type = std::move(c);
    }
    return parse_json_extract_operators(p, cast_node(number_literal(text.substr(0, cut)), std::move(type)));
  }
  return parse_json_extract_operators(p, number_literal(text));
}

bool is_charset_name(std::string_view upper) {
  // The entries are upper case, so callers must fold the name first. The array size has to follow
  // the list: one name more than 42 does not compile, and a size too large would add empty entries
  // that match an empty name.
  static constexpr std::array<std::string_view, 42> kNames = {
      "_GBK",     "_HP8",     "_BIG5",    "_DEC8",    "_SJIS",    "_SWE7",     "_UCS2",
      "_UJIS",    "_UTF8",    "_ASCII",   "_CP850",   "_CP852",   "_CP866",    "_CP932",
      "_EUCKR",   "_GREEK",   "_KOI8R",   "_KOI8U",   "_MACCE",   "_UTF16",    "_UTF32",
      "_BINARY",  "_CP1250",  "_CP1251",  "_CP1256",  "_CP1257",  "_GB2312",   "_HEBREW",
      "_LATIN1",  "_LATIN2",  "_LATIN5",  "_LATIN7",  "_TIS620",  "_EUCJPMS",  "_GB18030",
      "_GEOSTD8", "_KEYBCS2", "_UTF16LE", "_UTF8MB3", "_UTF8MB4", "_ARMSCII8", "_MACROMAN"};
  for (std::string_view n : kNames) {
    if (n == upper) return true;
  }
  return false;
}

Expression parameter_node(ast::Parameter prm) { return Expression::make<Kind::Parameter>(std::move(prm)); }

}  // namespace

namespace parser_detail {

// An empty optional means "not an introducer" and is returned before anything is consumed, so the
// caller can go on to other readings. After the bump, a failure to parse the literal is a real
// error.
Result<std::optional<Expression>> parse_charset_introducer(Parser& p) {
  using R = std::optional<Expression>;
  const Token* t = p.current();
  if (!t || (t->token_type != TT::Var && t->token_type != TT::Identifier)) return R{};
  const std::string_view text = t->text();
  if (text.empty() || text[0] != '_') return R{};
  const TT next = p.peek_type_at(1);
  // The name counts only when a string, bit string or hex string follows directly; otherwise a
  // column called _utf8 stays a column.
  if (!p.token_at_offset(1) || (next != TT::String && next != TT::BitString && next != TT::HexString))
    return R{};
  if (!is_charset_name(ascii_upper(text))) return R{};
  std::string name(text);
  p.bump();
  TW_TRY(Expression lit, parse_primary_guarded(p));
  ast::Introducer in;
  // The charset name is stored as a column node in the case it was written; upper-casing serves
  // the lookup alone.
  in.this_ = column_of(std::move(name));
  in.expression = std::move(lit);
  return R(Expression::make<Kind::Introducer>(std::move(in)));
}

ast::Literal hex_string_literal(const Parser& p, const Token& tok) {
  // The token gives the digits of X'41' and 0x41 alike: the text at its
  // start tells them apart.
  std::string digits(tok.text());
  // X'41' starts with an x in either case, whereas 0x41 starts with 0. Without the feature, both
  // become the same HexString.
  if (p.features().quoted_hex_form_kept &&
      ascii_lower(p.source_text_between(tok.span.start, tok.span.start + 1)) == "x")
    return ast::Literal(ast::Literal::QuotedHexString{std::move(digits)});
  return ast::Literal(ast::Literal::HexString{std::move(digits)});
}

ast::Literal byte_string_literal(const Parser& p, const Token& tok) {
  // The value of b'...' is its body as written, escapes and all (the form
  // the writers and the rewrites into escape strings take); the token of
  // b"..." gives the body with its escapes read, which is escaped again here
  // so that both spellings give one value.
  std::string text(tok.text());
  // The second source character of the token is its opening quote, right after the b. Anything but
  // a double quote means the text is already in the escaped form and is kept as it is.
  if (p.source_text_between(tok.span.start + 1, tok.span.start + 2) != "\"") {
    return ast::Literal(ast::Literal::ByteString{std::move(text)});
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string body;
  for (const char c : text) {
    // The unsigned value matters for the range test: where char is signed, bytes from 0x80 up
    // would be negative and count as below 0x20. As written, they are copied through unchanged.
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\' || c == '\'') {
      body += '\\';
      body += c;
    } else if (b < 0x20 || b == 0x7F) {
      body += "\\x";
      body += kHex[b >> 4];
      body += kHex[b & 0xF];
    } else {
      body += c;
    }
  }
  return ast::Literal(ast::Literal::ByteString{std::move(body)});
}

// The cursor must be on a token, since it is dereferenced at once. Most branches step past the
// token, build the literal and hand it to parse_json_extract_operators, so an extraction operator
// can follow directly.
Result<Expression> parse_literal_token(Parser& p) {
  const Token& tok = *p.current();
  // Each literal copies the token text once, into its own value.
  const std::string_view text = tok.text();
  switch (tok.token_type) {
    case TT::String: {
      p.bump();
      // Comments are attached to each string separately, before any joining, so those between
      // adjacent strings stay with the string they followed.
      Expression first = maybe_annotated(string_literal(std::string(text)), tok);
      if (!p.check(TT::String)) return parse_json_extract_operators(p, std::move(first));
      // Adjacent strings 'a' 'b' are one CONCAT.
      std::vector<Expression> parts;
      parts.push_back(std::move(first));
      // The whole run is gathered before the call is built, so 'a' 'b' 'c' is one CONCAT with
      // three arguments and not a nested pair. Extraction operators then apply to the joined
      // value.
      while (p.check(TT::String)) {
        const Token& next = *p.current();
        parts.push_back(maybe_annotated(string_literal(std::string(next.text())), next));
        p.bump();
      }
      return parse_json_extract_operators(p, make_function_expression("CONCAT", std::move(parts)));
    }
    case TT::DollarString:
      p.bump();
      return parse_json_extract_operators(
          p, literal(ast::Literal(ast::Literal::DollarString{std::string(text)})));
    case TT::TripleDoubleQuotedString:
      p.bump();
      // The second field records which quote character was used, which is all that tells the two
      // triple-quoted forms apart once they share a literal type.
      return parse_json_extract_operators(
          p, literal(ast::Literal(ast::Literal::TripleQuotedString{std::string(text), "\""})));
    case TT::TripleSingleQuotedString:
      p.bump();
      return parse_json_extract_operators(
          p, literal(ast::Literal(ast::Literal::TripleQuotedString{std::string(text), "'"})));
    case TT::BitString:
      p.bump();
      return parse_json_extract_operators(p,
                                          literal(ast::Literal(ast::Literal::BitString{std::string(text)})));
    case TT::HexString: {
      ast::Literal value = hex_string_literal(p, tok);
      p.bump();
      return parse_json_extract_operators(p, literal(std::move(value)));
    }
    case TT::HexNumber:
      p.bump();
      // The same rule as in number_token, needed here too because such a name can also arrive as a
      // hex number token.
      if (p.features().hex_like_names && is_mysql_hex_like_name(text)) {
        return parse_json_extract_operators(p, identifier_node(identifier_from_token(p, tok, true)));
      }
      return parse_json_extract_operators(p,
                                          literal(ast::Literal(ast::Literal::HexNumber{std::string(text)})));
    case TT::ByteString: {
      ast::Literal value = byte_string_literal(p, tok);
      p.bump();
      return parse_json_extract_operators(p, literal(std::move(value)));
    }
    case TT::NationalString:
      p.bump();
      return parse_json_extract_operators(
          p, literal(ast::Literal(ast::Literal::NationalString{std::string(text)})));
    case TT::EscapeString:
      p.bump();
      return parse_json_extract_operators(
          p, literal(ast::Literal(ast::Literal::EscapeString{std::string(text)})));
    case TT::RawString:
      p.bump();
      return parse_json_extract_operators(p,
                                          literal(ast::Literal(ast::Literal::RawString{std::string(text)})));
    case TT::UnicodeString: {
      p.bump();
      ast::UnicodeString u;
      u.this_ = string_literal(std::string(text));
      // UESCAPE is optional; when it is absent, the escape field is left unset. It must be read
      // before the extraction operators, which apply to the complete string.
      if (p.match_identifier("UESCAPE")) {
        TW_TRY(u.escape, parse_primary_guarded(p));
      }
      return parse_json_extract_operators(p, Expression::make<Kind::UnicodeString>(std::move(u)));
    }
    case TT::Number:
      return number_token(p);
    case TT::Timestamp:
      return timestamp_keyword(p);
    // Every token type without its own case lands here and is treated as the DATETIME keyword, so
    // callers must send only the types this switch knows. As with TIMESTAMP, a string makes a
    // literal, a parenthesis a call, and anything else a column.
    default: {  // DateTime
      p.bump();
      if (p.check(TT::String)) {
        std::string value(p.current()->text());
        p.bump();
        return literal(ast::Literal(ast::Literal::Datetime{std::move(value)}));
      }
      if (p.check(TT::LParen)) return keyword_function_call(p, std::string(text), "DATETIME");
      return column_of(std::string(text));
    }
  }
}

// Serves both keywords: any token other than TIME at the cursor is handled as DATE.
Result<Expression> parse_time_or_date_keyword(Parser& p) {
  const bool time = p.check(TT::Time);
  const std::string name(p.current()->text());
  p.bump();
  if (p.check(TT::String)) {
    std::string value(p.current()->text());
    p.bump();
    if (time) return literal(ast::Literal(ast::Literal::Time{std::move(value)}));
    // Only DATE depends on the dialect: with none set it becomes a cast of the string to a date.
    // TIME gives a Time literal in both cases.
    if (!p.dialect())
      return cast_node(string_literal(std::move(value)), ast::DataType(ast::DataType::Date{}));
    return literal(ast::Literal(ast::Literal::Date{std::move(value)}));
  }
  if (p.check(TT::LParen)) return keyword_function_call(p, name, time ? "TIME" : "DATE");
  if (time) return parse_json_extract_operators(p, column_of(name));
  return column_of(name);
}

Result<Expression> parse_timestamptz(Parser& p) {
  const std::string name(p.current()->text());
  p.bump();
  // All four tokens of a form such as timestamptz(3) '...' are checked before the first is
  // consumed. If one is missing, the cursor is still on the parenthesis and the text can be parsed
  // as a call below.
  if (p.check(TT::LParen) && p.peek_type_at(1) == TT::Number && p.peek_type_at(2) == TT::RParen &&
      p.peek_type_at(3) == TT::String && p.token_at_offset(3)) {
    p.bump();
    TW_TRY(std::uint32_t precision, timestamp_precision(p));
    TW_TRY(const Token* close, p.expect(TT::RParen));
    (void)close;
    // The lookahead has already shown that a string follows the closing parenthesis, so the
    // current token can be read without another test.
    std::string value(p.current()->text());
    p.bump();
    return cast_node(string_literal(std::move(value)), timestamp_type(precision, true));
  }
  if (p.check(TT::String)) {
    std::string value(p.current()->text());
    p.bump();
    return cast_node(string_literal(std::move(value)), timestamp_type(std::nullopt, true));
  }
  // timestamptz(x): PostgreSQL's call of the type's name, a cast.
  if (p.check(TT::LParen)) return keyword_function_call(p, name, "TIMESTAMPTZ");
  return parse_json_extract_operators(p, column_of(name));
}

std::optional<Expression> parse_numeric_family_literal(Parser& p) {
  const Token* t = p.current();
  // Both the word and the string after it are checked before anything is consumed, so an empty
  // result leaves the cursor where it was. That also leaves no step that can fail, hence a plain
  // optional and not a Result.
  if (!t || !is_name_token(t->token_type) || !p.check_next(TT::String)) return std::nullopt;
  const std::string_view w = t->text();
  if (!(word_equal(w, "NUMERIC") || word_equal(w, "DECIMAL") || word_equal(w, "BIGNUMERIC") ||
        word_equal(w, "BIGDECIMAL"))) {
    return std::nullopt;
  }
  p.bump();
  Expression lit = string_literal(std::string(p.current()->text()));
  p.bump();
  // All four words give the same Decimal type with no precision, so BIGNUMERIC '1.5' and NUMERIC
  // '1.5' produce equal casts and the word used is not kept.
  return cast_node(std::move(lit), ast::DataType(ast::DataType::Decimal{}));
}

// ------------------------------------------------------------ parameters

Result<std::optional<Expression>> parse_percent_parameter(Parser& p) {
  using R = std::optional<Expression>;
  // The cursor is still on the percent sign, so the next token is at offset 1. Returning empty
  // from these early tests leaves the sign unconsumed for the caller to read in another way.
  const Token* next = p.token_at_offset(1);
  if (!next) return R{};
  if (next->token_type == TT::Var && next->text() == "s") {
    p.bump();
    p.bump();
    ast::Parameter prm;
    prm.style = ast::ParameterStyle::Percent;
    return R(parameter_node(std::move(prm)));
  }
  if (next->token_type != TT::LParen) return R{};
  p.bump();
  p.bump();
  // Once the opening parenthesis is consumed there is no way back to another reading, so from here
  // a mismatch is an error and not an empty result.
  if (!can_be_name(p)) return p.error_at_current("Expected parameter name after %(");
  TW_TRY(std::string name, p.next_token_text());
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  // The closing s is optional: %(id)s and %(id) both give a parameter named id.
  if (p.check(TT::Var) && p.current()->text() == "s") p.bump();
  ast::Parameter prm;
  prm.name = std::move(name);
  prm.style = ast::ParameterStyle::Percent;
  return R(parameter_node(std::move(prm)));
}

// Chooses by the leading token, and each branch consumes that token first. Unlike
// parse_percent_parameter, there is no "not a parameter" result: input that fits no form is an
// error.
Result<Expression> parse_sigil_parameter(Parser& p) {
  const TT t = p.at_end() ? TT::Eof : p.peek_type();
  switch (t) {
    case TT::Colon: {
      p.bump();
      if (can_be_name(p)) {
        TW_TRY(std::string name, p.next_token_text());
        ast::Parameter prm;
        prm.name = std::move(name);
        prm.style = ast::ParameterStyle::Colon;
        return parameter_node(std::move(prm));
      }
      if (p.check(TT::Number)) {
        const std::string text(p.current()->text());
        p.bump();
        // The index must fit 32 bits, so :1 gives index 1 while :4294967296 is refused, with the
        // digits quoted in the message.
        const auto index = parse_u32(text);
        if (!index) return p.error_at_current_owned("Invalid colon parameter: :" + text);
        ast::Parameter prm;
        prm.index = index;
        prm.style = ast::ParameterStyle::Colon;
        return parameter_node(std::move(prm));
      }
      return p.error_at_current("Expected parameter name after :");
    }
    case TT::DAt: {
      p.bump();
      ast::Parameter prm;
      prm.style = ast::ParameterStyle::At;
      // The end of input is mapped to Eof so that the name test below fails cleanly and current()
      // is not dereferenced there.
      const TT n = p.at_end() ? TT::Eof : p.peek_type();
      if (n == TT::String || n == TT::Number || n == TT::QuotedIdentifier || n == TT::Identifier ||
          n == TT::Var || (n != TT::Eof && is_non_reserved_token_type(n))) {
        prm.name = std::string(p.current()->text());
        // The two flags keep the spelling of the name, since the stored text alone would not show
        // whether it was a string, a quoted identifier or a plain word.
        prm.string_quoted = n == TT::String;
        prm.quoted = n == TT::QuotedIdentifier;
        p.bump();
        return parameter_node(std::move(prm));
      }
      return p.error_at_current("Expected variable name after @");
    }
    case TT::AtAt: {
      p.bump();
      ast::Parameter prm;
      prm.style = ast::ParameterStyle::DoubleAt;
      if (p.check(TT::Identifier) || p.check(TT::Var)) {
        TW_TRY(std::string name, p.next_token_text());
        // A scope and a variable are joined into one name, so @@global.x is stored as "global.x".
        // The keyword branch below takes a single word and does not look for a dot.
        if (p.match(TT::Dot) && can_be_name(p)) {
          TW_TRY(std::string part, p.next_token_text());
          name += ".";
          name += part;
        }
        prm.name = std::move(name);
        return parameter_node(std::move(prm));
      }
      if (p.check_non_reserved()) {
        TW_TRY(std::string name, p.next_token_text());
        prm.name = std::move(name);
        return parameter_node(std::move(prm));
      }
      return p.error_at_current("Expected variable name after @@");
    }
    case TT::Dollar: {
      p.bump();
      if (p.match(TT::LBrace)) {
        if (!can_be_name(p)) return p.error_at_current("Expected identifier after ${");
        TW_TRY(std::string name, p.next_token_text());
        ast::Parameter prm;
        prm.name = std::move(name);
        prm.style = ast::ParameterStyle::DollarBrace;
        // In ${name:type} the word after the colon is stored as plain text in the expression
        // field; it is not parsed as a data type.
        if (p.match(TT::Colon)) {
          if (!can_be_name(p)) return p.error_at_current("Expected identifier after : in ${...}");
          TW_TRY(std::string type, p.next_token_text());
          prm.expression = std::move(type);
        }
        TW_TRY(const Token* close, p.expect(TT::RBrace));
        (void)close;
        return parameter_node(std::move(prm));
      }
      if (p.check(TT::Number)) {
        const std::string text(p.current()->text());
        p.bump();
        const auto index = parse_u32(text);
        if (!index) return p.error_at_current_owned("Invalid dollar parameter: $" + text);
        ast::Parameter prm;
        prm.index = index;
        prm.style = ast::ParameterStyle::Dollar;
        // For a numbered parameter the colon path is read first and becomes the operand of any
        // extraction operators after it. The named form below skips the colon step.
        TW_TRY(Expression e, parse_colon_json_path(p, parameter_node(std::move(prm))));
        return parse_json_extract_operators(p, std::move(e));
      }
      // The feature widens the accepted names to non-reserved keywords. The quoted flag and the
      // text are both taken before the bump, while the token is still current.
      if (can_be_name(p) || (p.features().keyword_parameter_names && p.check_non_reserved())) {
        ast::Parameter prm;
        prm.quoted = p.check(TT::QuotedIdentifier);
        prm.name = std::string(p.current()->text());
        prm.style = ast::ParameterStyle::Dollar;
        p.bump();
        return parse_json_extract_operators(p, parameter_node(std::move(prm)));
      }
      return p.error_at_current("Expected number or identifier after $");
    }
    case TT::Parameter: {
      const std::string text(p.current()->text());
      p.bump();
      // Starting from false for empty text keeps it out of the numeric branch. "12" becomes a
      // parameter with index 12, while empty text or text with any other character becomes an
      // anonymous placeholder.
      bool digits = !text.empty();
      for (char c : text) digits = digits && c >= '0' && c <= '9';
      if (digits) {
        const auto index = parse_u32(text);
        // A positional parameter too large for its 32-bit index is refused
        // rather than turned into an anonymous placeholder.
        if (!index) return p.error_at_current_owned("Invalid dollar parameter: $" + text);
        ast::Parameter prm;
        prm.index = index;
        prm.style = ast::ParameterStyle::Dollar;
        TW_TRY(Expression e, parse_colon_json_path(p, parameter_node(std::move(prm))));
        return parse_json_extract_operators(p, std::move(e));
      }
      return Expression::make<Kind::Placeholder>(ast::Placeholder{});
    }
    case TT::QDColon: {
      p.bump();
      // This one token stands for the placeholder as well as the cast, so only the type is left to
      // read.
      TW_TRY(ast::DataType type, parse_data_type_spec(p));
      return cast_node(Expression::make<Kind::Placeholder>(ast::Placeholder{}), std::move(type), true);
    }
    default:
      return p.error_at_current_owned("Unexpected token: " +
                                      std::string(token_type_name(p.peek().token_type)));
  }
}

}  // namespace parser_detail

}  // namespace tarnwick
