// The general data type entry and the table of type names.
//
// `parse_guarded_data_type` reads one type wherever the grammar expects one.
// `read_data_type` decides which reader handles the words at the cursor;
// names that no dialect-specific reader takes go to `parse_type_by_name`,
// which knows the type names of all dialects and keeps every other name as a
// `Custom` type. Every type read by name then passes the suffix step of
// `finish_data_type`.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/types/data_types.h"
#include "parser/types/type_names.h"

namespace tarnwick {

using ast::DataType;

namespace {

using OptU32 = std::optional<std::uint32_t>;
using T = TokenType;

// L: no `(`; `()`; or `(n)`.
Result<OptU32> read_length(Parser& p) {
  // The closing parenthesis is looked for before a number is read, so NAME() counts as having no
  // length. read_required_length refuses that form.
  if (!p.check(T::LParen)) return OptU32{};
  if (p.check_next(T::RParen)) {
    p.bump();
    p.bump();
    return OptU32{};
  }
  p.bump();
  TW_TRY(const std::uint32_t n, expect_type_parameter(p));
  TW_CHECK(p.expect(T::RParen));
  return OptU32{n};
}

// TZ: WITH [TIME] [ZONE] gives true; WITHOUT [TIME] [ZONE] and nothing give
// false.
bool read_time_zone_words(Parser& p) {
  // Each word after WITH is optional and is consumed when present, so the cursor ends behind
  // whatever part of the phrase was there. WITHOUT and a missing phrase both give false, so the
  // caller cannot tell them apart.
  if (p.match(T::With)) {
    p.match_text("TIME");
    p.match_text("ZONE");
    return true;
  }
  if (p.match_text("WITHOUT")) {
    p.match_text("TIME");
    p.match_text("ZONE");
  }
  return false;
}

// "NAME(n)" with a number as written (signed), for names kept as text.
Result<std::string> name_with_number(Parser& p, std::string_view name) {
  // The caller has already consumed the opening parenthesis and must still expect the closing one.
  // The 32-bit limit of expect_type_parameter does not apply, because the number ends up in text:
  // LONG VARBINARY with 100 gives LONG VARBINARY(100).
  TW_TRY(const std::int64_t n, p.expect_number());
  std::string out(name);
  out += '(';
  out += std::to_string(n);
  out += ')';
  return out;
}

// The stored name is the complete type text, arguments included. read_data_type relies on this
// when it puts quotes back around the leading name and keeps the rest.
DataType custom(std::string name) { return DataType{DataType::Custom{std::move(name)}}; }

// The identifiers `first` and `second` stand at the cursor (both consumed
// then). Looking ahead first keeps a lone `first` for the caller instead of
// swallowing it.
bool match_identifier_pair(Parser& p, std::string_view first, std::string_view second) {
  // Both words are tested before either is consumed. In BINARY LARGE x the cursor stays on LARGE,
  // and the caller goes on with a plain BINARY.
  if (!p.check_identifier(first) || !p.check_next_identifier(second)) return false;
  p.bump();
  p.bump();
  return true;
}

// The named-type rule: `name` alone, or `name(args)` with the arguments kept
// as text (raw text in ClickHouse).
Result<DataType> named_type(Parser& p, std::string_view name) {
  if (!p.check(T::LParen)) return custom(std::string(name));
  p.bump();
  std::string out(name);
  out += '(';
  // Raw arguments are added just as read_raw_type_arguments returns them; the joining of tokens
  // below is not applied to them.
  if (p.features().raw_type_arguments) {
    TW_TRY(std::string args, read_raw_type_arguments(p));
    TW_CHECK(p.expect(T::RParen));
    out += args;
    out += ')';
    return custom(std::move(out));
  }
  std::vector<std::string> args;
  // The flag fresh is true at the start and after a comma, which is when a token opens a new
  // argument. Tokens within an argument are joined by one blank and arguments by a comma and a
  // blank, so FOO(a b,c) becomes FOO(a b, c).
  bool fresh = true;
  while (!p.check(T::RParen)) {
    TW_TRY(const Token* token, p.advance());
    if (fresh || args.empty()) {
      args.emplace_back(token->text());
    } else {
      args.back() += ' ';
      args.back() += token->text();
    }
    fresh = p.match(T::Comma);
  }
  p.bump();
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    out += args[i];
  }
  out += ')';
  return custom(std::move(out));
}

// CHAR, CHARACTER and NCHAR.
Result<DataType> character_rule(Parser& p, bool national) {
  // The second words are tested before a length, because the length comes after them: CHAR
  // VARYING(10) gives VarChar with length 10. LARGE OBJECT and VARYING give the same types for
  // NCHAR as for CHAR.
  if (match_identifier_pair(p, "LARGE", "OBJECT")) return DataType{DataType::Text{}};
  if (p.match_identifier("VARYING")) {
    TW_TRY(const OptU32 length, read_length(p));
    return DataType{DataType::VarChar{length, false}};
  }
  OptU32 length;
  if (p.check(T::LParen)) {
    p.bump();
    if (!p.match(T::RParen)) {
      TW_TRY(length, expect_type_parameter(p));
      TW_CHECK(p.expect(T::RParen));
    }
  }
  // CHARACTER SET is accepted only when no length was read; empty parentheses count as none. The
  // token after CHARACTER is tested as well, so a CHARACTER without SET stays unread.
  if (!length && p.check_identifier("CHARACTER") && p.peek_type_at(1) == T::Set) {
    p.bump();
    p.bump();
    TW_TRY(std::string name, expect_identifier_name(p));
    return DataType{DataType::CharacterSet{std::move(name)}};
  }
  if (!national) return DataType{DataType::Char{length}};
  // The national form becomes a Custom type, so its length has to go into the name, as in
  // NCHAR(10).
  if (length) return custom("NCHAR(" + u32_decimal_text(*length) + ")");
  return custom("NCHAR");
}

// VARCHAR and NVARCHAR.
Result<DataType> varchar_rule(Parser& p, bool national) {
  const std::string_view word = national ? "NVARCHAR" : "VARCHAR";
  // A bare name and empty parentheses are settled here. Past this block an opening parenthesis is
  // certain, and something other than a closing one follows it.
  if (!p.check(T::LParen) || p.check_next(T::RParen)) {
    if (p.check(T::LParen)) {
      p.bump();
      p.bump();
    }
    if (national) return custom(std::string(word));
    return DataType{DataType::VarChar{std::nullopt, false}};
  }
  p.bump();
  // MAX is not a number, so it has to be recognised before expect_type_parameter is called.
  if (p.check_identifier("MAX")) {
    p.bump();
    TW_CHECK(p.expect(T::RParen));
    return custom(std::string(word) + "(MAX)");
  }
  // VARCHAR((10)) is accepted too. The inner pair needs its own closing parenthesis before the
  // outer one, and the flag keeps the fact that it was written.
  const bool parenthesized = p.match(T::LParen);
  TW_TRY(const std::uint32_t length, expect_type_parameter(p));
  if (parenthesized) TW_CHECK(p.expect(T::RParen));
  TW_CHECK(p.expect(T::RParen));
  if (national) return custom(std::string(word) + "(" + u32_decimal_text(length) + ")");
  return DataType{DataType::VarChar{length, parenthesized}};
}

// TEXT(n) or TEXT.
Result<DataType> text_with_optional_length(Parser& p) {
  // A parenthesis here must hold a number, so TEXT() is an error, unlike VARCHAR().
  if (!p.check(T::LParen)) return DataType{DataType::Text{}};
  p.bump();
  TW_TRY(const std::uint32_t length, expect_type_parameter(p));
  TW_CHECK(p.expect(T::RParen));
  return DataType{DataType::TextWithLength{length}};
}

// TIMESTAMP [(p)] [WITH [LOCAL] TIME ZONE | WITHOUT TIME ZONE].
Result<DataType> timestamp_rule(Parser& p) {
  // The precision stands before the zone words: TIMESTAMP(3) WITH TIME ZONE gives precision 3 and
  // a true zone flag. LOCAL has to be tested before TIME, and that form becomes a Custom name such
  // as TIMESTAMPLTZ(3).
  TW_TRY(const OptU32 precision, read_required_length(p));
  if (p.match(T::With)) {
    if (p.match(T::Local)) {
      p.match_text("TIME");
      p.match_text("ZONE");
      if (precision) return custom("TIMESTAMPLTZ(" + u32_decimal_text(*precision) + ")");
      return custom("TIMESTAMPLTZ");
    }
    p.match_text("TIME");
    p.match_text("ZONE");
    return DataType{DataType::Timestamp{precision, true}};
  }
  if (p.match_text("WITHOUT")) {
    p.match_text("TIME");
    p.match_text("ZONE");
    return DataType{DataType::Timestamp{precision, false}};
  }
  // Only a type with neither phrase takes the default of the dialect. An explicit WITHOUT has
  // already returned false above, even where a bare TIMESTAMP is zoned.
  return DataType{DataType::Timestamp{precision, p.features().bare_timestamp_is_zoned}};
}

// TIMESTAMPLTZ / TIMESTAMPNTZ with an optional precision kept in the name.
Result<DataType> zoned_timestamp_name(Parser& p, std::string_view name) {
  if (!p.check(T::LParen)) return custom(std::string(name));
  // name_with_number starts at the number, so both parentheses are handled here. TIMESTAMPNTZ(6)
  // stays one Custom name.
  p.bump();
  TW_TRY(std::string text, name_with_number(p, name));
  TW_CHECK(p.expect(T::RParen));
  return custom(std::move(text));
}

// Text of one interval unit word (upper-cased, Vertica "(n)" appended).
Result<std::string> interval_unit_word(Parser& p) {
  TW_TRY(std::string word, p.next_token_text());
  return read_interval_unit_precision(p, ascii_upper(word));
}

// These tokens can come right after a finished type, as in INTERVAL NOT NULL or CAST(x AS
// INTERVAL). Without this list, those that count as non-reserved words would be swallowed as the
// unit.
bool excluded_from_interval_unit(TokenType t) {
  switch (t) {
    case T::RParen:
    case T::Comma:
    case T::Not:
    case T::Collate:
    case T::Comment:
    case T::Constraint:
    case T::Default:
    case T::From:
    case T::Null:
    case T::PrimaryKey:
    case T::References:
    case T::Unique:
    case T::As:
    case T::Generated:
    case T::Check:
      return true;
    default:
      return false;
  }
}

// INTERVAL [unit [TO unit]].
Result<DataType> interval_rule(Parser& p) {
  DataType::Interval out;
  const TokenType t = p.peek_type();
  // Identifier and Var tokens are taken as the unit at once; other non-reserved words must also
  // pass the exclusion list. When nothing qualifies, the unit stays empty and the type is a plain
  // INTERVAL.
  if (!p.at_end() &&
      (t == T::Identifier || t == T::Var || (p.check_non_reserved() && !excluded_from_interval_unit(t)))) {
    TW_TRY(out.unit, interval_unit_word(p));
  }
  if (p.match(T::To)) {
    const TokenType u = p.peek_type();
    // After TO a unit is mandatory, so the exclusion list plays no part here and a token that
    // cannot be a unit is an error.
    if (p.at_end() || !(u == T::Identifier || u == T::Var || p.check_non_reserved())) {
      // A TO without its end unit would be dropped from the type.
      return p.error_at_current("Expected interval unit after TO");
    }
    TW_TRY(out.to, interval_unit_word(p));
  }
  return DataType{std::move(out)};
}

// The vectors values and assignments grow together, so one index belongs to the same member in
// both. A member without an equals sign gets an empty entry: ENUM('a' = 1, 'b') stores 1 and then
// nothing.
Result<DataType> enum_rule(Parser& p) {
  if (!p.check(T::LParen)) return custom("ENUM");
  p.bump();
  DataType::Enum out;
  if (!p.check(T::RParen)) {
    do {
      std::string value;
      if (p.features().null_enum_values && p.check(T::Null)) {
        p.bump();
        value = "NULL";
      } else {
        TW_TRY(value, p.expect_string());
      }
      std::optional<std::string> assignment;
      if (p.match(T::Eq)) {
        // The minus sign is a token of its own and is joined to the text of the next one, so = -1
        // is stored as the text -1.
        const bool minus = p.match(T::Dash);
        TW_TRY(const Token* token, p.advance());
        assignment = minus ? "-" + std::string(token->text()) : std::string(token->text());
      }
      out.values.push_back(std::move(value));
      out.assignments.push_back(std::move(assignment));
    } while (p.match(T::Comma));
  }
  TW_CHECK(p.expect(T::RParen));
  return DataType{std::move(out)};
}

// A bare SET stays a name, while SET() gives a Set without values. After a comma another string is
// required, so a trailing comma fails.
Result<DataType> set_rule(Parser& p) {
  if (!p.check(T::LParen)) return custom("SET");
  p.bump();
  DataType::Set out;
  if (!p.check(T::RParen)) {
    do {
      TW_TRY(std::string value, p.expect_string());
      out.values.push_back(std::move(value));
    } while (p.match(T::Comma));
  }
  TW_CHECK(p.expect(T::RParen));
  return DataType{std::move(out)};
}

Result<DataType> union_rule(Parser& p, std::string_view written) {
  // Without a member list the name keeps the user's spelling, which is why this rule takes the
  // written form and not the upper-cased one.
  if (!p.check(T::LParen)) return named_type(p, written);
  p.bump();
  TW_TRY(std::vector<ast::StructField> fields, parse_struct_fields(p, true));
  // This check has to come before the conversion below, which carries over only the name and type
  // of a field.
  for (const ast::StructField& f : fields) {
    // A UNION member has no place for these; refuse rather than lose them.
    if (f.comment || !f.options.empty()) {
      return p.error_at_current("UNION members cannot have COMMENT or OPTIONS");
    }
  }
  TW_CHECK(p.expect(T::RParen));
  return DataType{DataType::Union{struct_fields_to_union_members(std::move(fields))}};
}

// The parentheses are mandatory. The inner type goes through the full entry again, so its own
// suffixes are read before the closing parenthesis is expected.
Result<DataType> nullable_rule(Parser& p) {
  TW_CHECK(p.expect(T::LParen));
  TW_TRY(DataType inner, parse_guarded_data_type(p));
  TW_CHECK(p.expect(T::RParen));
  return DataType{DataType::Nullable{std::move(inner)}};
}

// The upper-cased copy serves the comparison only. An unknown word is kept in its own case, so i16
// gives SmallInt while foo stays foo.
DataType vector_element_for_word(std::string word) {
  const std::string upper = ascii_upper(word);
  if (upper == "I8") return DataType{DataType::TinyInt{}};
  if (upper == "I16") return DataType{DataType::SmallInt{}};
  if (upper == "I32") return DataType{DataType::Int{}};
  if (upper == "I64") return DataType{DataType::BigInt{}};
  if (upper == "F32") return DataType{DataType::Float{}};
  if (upper == "F64") return DataType{DataType::Double{}};
  return custom(std::move(word));
}

// The first token decides the order of the arguments. A number means dimension first with an
// optional element word, as in VECTOR(3, F32). Anything else is read as a full type and must be
// followed by the dimension, as in VECTOR(FLOAT, 3).
Result<DataType> vector_rule(Parser& p) {
  if (!p.check(T::LParen)) return custom("VECTOR");
  p.bump();
  DataType::Vector out;
  if (p.check(T::Number)) {
    TW_TRY(out.dimension, expect_type_parameter(p));
    if (p.match(T::Comma)) {
      TW_TRY(std::string word, expect_identifier_name(p));
      out.element_type = Box<DataType>(vector_element_for_word(std::move(word)));
    }
    TW_CHECK(p.expect(T::RParen));
    return DataType{std::move(out)};
  }
  TW_TRY(DataType element, parse_guarded_data_type(p));
  out.element_type = Box<DataType>(std::move(element));
  TW_CHECK(p.expect(T::Comma));
  TW_TRY(out.dimension, expect_type_parameter(p));
  TW_CHECK(p.expect(T::RParen));
  return DataType{std::move(out)};
}

Result<DataType> object_rule(Parser& p) {
  if (!p.check(T::LParen)) return custom("OBJECT");
  p.bump();
  // A string right after the parenthesis is an argument and not a field name. The quotes are added
  // around its text again, so the type stays one Custom name.
  if (p.features().raw_type_arguments && p.check(T::String)) {
    TW_TRY(std::string text, p.next_token_text());
    TW_CHECK(p.expect(T::RParen));
    return custom("Object('" + text + "')");
  }
  DataType::Object out;
  if (!p.check(T::RParen)) {
    do {
      // The quoting has to be noted before the name is read, because that call moves past the
      // token and returns the bare name.
      const bool quoted = p.check(T::QuotedIdentifier);
      TW_TRY(std::string name, expect_identifier_name(p));
      if (quoted) name = double_quoted_name(name);
      TW_TRY(DataType type, parse_guarded_data_type(p));
      bool not_null = false;
      // NOT alone already sets the flag; the NULL after it is consumed when present.
      if (p.match_text("NOT")) {
        not_null = true;
        p.match_text("NULL");
      }
      out.fields_.emplace_back(std::move(name), std::move(type), not_null);
    } while (p.match(T::Comma));
  }
  TW_CHECK(p.expect(T::RParen));
  // The modifier stands after the closing parenthesis. FIELDS is optional, and the stored text
  // shows which of the two forms was written.
  if (p.match_text("RENAME")) {
    out.modifier = p.match_text("FIELDS") ? "RENAME FIELDS" : "RENAME";
  } else if (p.match_text("ADD")) {
    out.modifier = p.match_text("FIELDS") ? "ADD FIELDS" : "ADD";
  }
  return DataType{std::move(out)};
}

}  // namespace

// ------------------------------------------------------------ shared helpers

Result<OptU32> read_required_length(Parser& p) {
  // No parentheses means no length, but parentheses must hold a number, so NAME() fails here.
  // read_length is the variant that accepts the empty pair.
  if (!p.check(T::LParen)) return OptU32{};
  p.bump();
  TW_TRY(const std::uint32_t n, expect_type_parameter(p));
  TW_CHECK(p.expect(T::RParen));
  return OptU32{n};
}

// Missing parts stay empty and are not set to 0. DECIMAL(10) leaves the scale unset, which keeps
// it distinct from DECIMAL(10, 0).
Result<PrecisionScale> read_precision_scale(Parser& p) {
  PrecisionScale ps;
  if (!p.check(T::LParen)) return ps;
  p.bump();
  TW_TRY(ps.precision, expect_type_parameter(p));
  if (p.match(T::Comma)) {
    TW_TRY(ps.scale, expect_type_parameter(p));
  }
  TW_CHECK(p.expect(T::RParen));
  return ps;
}

// A double quote inside the name is doubled, so a"b becomes "a""b" and the end of the name stays
// clear.
std::string double_quoted_name(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

Result<DataType> parse_vector_type(Parser& p) { return vector_rule(p); }

Result<DataType> parse_varbinary_type(Parser& p) {
  // The match consumes the opening parenthesis, so the tests below look at the token behind it.
  // VARBINARY and VARBINARY() both give a type without a length.
  if (!p.match(T::LParen)) return DataType{DataType::VarBinary{}};
  if (p.match(T::RParen)) return DataType{DataType::VarBinary{}};
  if (p.check_identifier("MAX")) {
    p.bump();
    TW_CHECK(p.expect(T::RParen));
    return custom("VARBINARY(MAX)");
  }
  TW_TRY(const std::uint32_t length, expect_type_parameter(p));
  TW_CHECK(p.expect(T::RParen));
  return DataType{DataType::VarBinary{length}};
}

// The number is read as a signed 64-bit value first, so that a negative or too large one is seen
// before it is narrowed: 4294967295 passes and 4294967296 is refused.
Result<std::uint32_t> expect_type_parameter(Parser& p) {
  const std::size_t at = p.position;
  TW_TRY(const std::int64_t value, p.expect_number());
  if (value < 0 || value > static_cast<std::int64_t>(std::numeric_limits<std::uint32_t>::max())) {
    // Keep the number as written or refuse it: never store its low 32 bits.
    const std::size_t after = p.position;
    // The error is built from the current token, so the cursor goes back to the number for that
    // moment. Afterwards it returns to where expect_number left it.
    p.position = at;
    Error e = p.error_at_current_owned("Data type parameter must be between 0 and 4294967295, got " +
                                       std::to_string(value));
    p.position = after;
    return e;
  }
  return static_cast<std::uint32_t>(value);
}

// ------------------------------------------------------------ entry

Result<DataType> parse_guarded_data_type(Parser& p) {
  // Nested types, such as the inner type of Nullable or a field of Object, come back through this
  // entry. The guard and the Vertica defaults therefore apply to them as well as to the outermost
  // type. The defaults are applied only after a successful read.
  Result<DataType> result = guarded(p, [&p]() -> Result<DataType> { return read_data_type(p); });
  if (!result.ok()) return result;
  return apply_vertica_type_defaults(p, std::move(*result));
}

// The first reader that claims the words wins, so the order of the steps matters. Vertica,
// GEOMETRY and Oracle results are returned directly, while HANA types and types found by name go
// through finish_data_type for their suffixes.
Result<DataType> read_data_type(Parser& p) {
  // 1. Vertica forms, returned as they are.
  TW_TRY(std::optional<DataType> vertica, parse_vertica_data_type(p));
  if (vertica) return std::move(*vertica);

  // 2. The spatial keyword (not in HANA, whose ST_ types differ).
  if (p.check(T::Geometry) && !p.features().dec_and_longdate_type_names) {
    p.bump();
    TW_TRY(SpatialParameters args, parse_spatial_type_args(p));
    return DataType{DataType::Geometry{std::move(args.subtype), args.srid}};
  }

  // 3. The name, dotted parts joined as written. A quoted name is a known
  // type word or the user's type, which keeps its double quotes (as the
  // expression reader keeps them).
  const bool quoted = p.check(T::QuotedIdentifier);
  TW_TRY(std::string written, expect_identifier_name(p));
  bool dotted_quoted = false;
  if (p.check(T::Dot)) {
    // Parts are joined by dots without blanks, and quoted ones get their quotes back, so app."My
    // Type" is kept in exactly that form. One quoted part, the first included, is enough to set
    // dotted_quoted.
    std::string dotted = quoted ? double_quoted_name(written) : written;
    while (p.check(T::Dot)) {
      p.bump();
      const bool quoted_part = p.check(T::QuotedIdentifier);
      TW_TRY(std::string part, expect_identifier_name(p));
      dotted += '.';
      dotted += quoted_part ? double_quoted_name(part) : part;
      dotted_quoted = dotted_quoted || quoted_part || quoted;
    }
    written = std::move(dotted);
  }
  // A dotted name with a quoted part skips the lookups below and is kept as the user's type. An
  // unquoted dotted name still goes through them in upper case.
  if (dotted_quoted) return finish_data_type(p, DataType{DataType::Custom{std::move(written)}});
  std::string upper = ascii_upper(written);

  // 4. HANA aliases.
  if (p.features().dec_and_longdate_type_names) {
    // Only the lookup name changes; written keeps the user's word. Since INTEGER becomes INT here,
    // integer_type_for_name does not set its INTEGER flag for it.
    if (upper == "DEC") {
      upper = "DECIMAL";
    } else if (upper == "LONGDATE") {
      upper = "TIMESTAMP";
    } else if (upper == "INTEGER") {
      upper = "INT";
    } else if (upper == "DAYDATE") {
      upper = "DATE";
    }
  }

  // 5. NATIONAL CHAR / NATIONAL CHARACTER [VARYING [(n)]].
  if (upper == "NATIONAL" && !p.at_end() && p.peek_type() != T::Eof) {
    // NATIONAL is claimed only when CHAR or CHARACTER follows; otherwise nothing is consumed and
    // it goes on as an ordinary name. NATIONAL CHAR(10) is looked up as NCHAR, with the cursor on
    // the parenthesis.
    const std::string_view next = p.peek_text();
    const bool character = word_equal(next, "CHARACTER");
    if (character || word_equal(next, "CHAR")) {
      p.bump();
      upper = "NCHAR";
      if (character && p.check_identifier("VARYING")) {
        p.bump();
        TW_TRY(const OptU32 length, read_length(p));
        return DataType{DataType::VarChar{length, false}};
      }
    }
  }

  // 6. HANA native types.
  if (p.features().dec_and_longdate_type_names && is_hana_type_name(upper)) {
    TW_TRY(DataType hana, read_hana_type(p, upper));
    return finish_data_type(p, std::move(hana));
  }

  // 7. Oracle native types, returned as they are.
  TW_TRY(std::optional<DataType> oracle, parse_oracle_data_type(p, upper));
  if (oracle) return std::move(*oracle);

  // 8. Everything else by name (the composite constructors among them).
  TW_TRY(DataType named, parse_type_by_name(p, upper, written));
  // A quoted name kept as Custom gets its quotes back around the name alone: "My Type"(3) arrives
  // here as My Type(3). The prefix test leaves a Custom type alone when a rule spelled it
  // differently, such as ENUM for a quoted enum. Inside this statement the pointer custom hides
  // the helper function of that name.
  if (auto* custom = std::get_if<DataType::Custom>(&named.value);
      custom && quoted && custom->name.starts_with(written)) {
    custom->name = double_quoted_name(written) + custom->name.substr(written.size());
  }
  return finish_data_type(p, std::move(named));
}

Result<DataType> finish_data_type(Parser& p, DataType type) {
  if (p.features().list_type_suffix) {
    // Each LIST wraps the type read so far, so INT LIST LIST is a list of lists of INT. The word
    // may arrive as an identifier or as a token of its own, hence the two tests.
    while (p.check_identifier("LIST") || p.check(T::List)) {
      p.bump();
      type = DataType::List{std::move(type)};
    }
  }
  // Each step takes over the type built so far and hands it back. The order of the calls is the
  // order in which suffixes are accepted: LIST, then the collation, then the array suffix.
  TW_TRY(type, read_collate_suffix(p, std::move(type)));
  TW_TRY(type, read_array_suffix(p, std::move(type)));
  if (p.features().character_types_as_string) {
    // This runs last and looks at the outermost type only. The whole type is replaced, so
    // VARCHAR(10) becomes the Custom name String without its length.
    if (type.get_if<DataType::Char>() || type.get_if<DataType::VarChar>() ||
        type.get_if<DataType::String>() || type.get_if<DataType::Text>()) {
      return custom("String");
    }
  }
  return type;
}

// ------------------------------------------------------------ names

std::optional<DataType> unsigned_type_for_name(std::string_view name) {
  // The bounds are the lengths of the shortest and longest names below, UINT8 with 5 and USMALLINT
  // with 9. They must be checked before the fold, which writes into a buffer of 9 characters. A
  // longer name added here needs both the bound and the buffer raised.
  if (name.size() < 5 || name.size() > 9) return std::nullopt;
  char buffer[9];
  const std::string_view u = fold_upper_into(name, buffer);
  if (u == "UINT8" || u == "UTINYINT") return DataType{DataType::UInt8{}};
  if (u == "UINT16" || u == "USMALLINT") return DataType{DataType::UInt16{}};
  if (u == "UINT32" || u == "UINTEGER") return DataType{DataType::UInt32{}};
  if (u == "UINT64" || u == "UBIGINT") return DataType{DataType::UInt64{}};
  if (u == "UINT128" || u == "UHUGEINT") return DataType{DataType::UInt128{}};
  return std::nullopt;
}

// LARGEINT counts only in dialects that have the feature; the other two names count in all of
// them.
bool is_int128_type_name(const Parser& p, std::string_view name) {
  return word_equal(name, "HUGEINT") || word_equal(name, "INT128") ||
         (p.features().largeint_type && word_equal(name, "LARGEINT"));
}

// The comparison is exact, so the name must be in upper case. Any name other than the first three
// becomes Int, and the flag tells INTEGER from the rest.
DataType integer_type_for_name(std::string_view n, OptU32 length) {
  if (n == "TINYINT") return DataType{DataType::TinyInt{length}};
  if (n == "SMALLINT") return DataType{DataType::SmallInt{length}};
  if (n == "BIGINT") return DataType{DataType::BigInt{length}};
  return DataType{DataType::Int{length, n == "INTEGER"}};
}

Result<DataType> parse_type_by_name(Parser& p, std::string_view upper, std::string_view written) {
  // The unsigned and 128-bit names are settled before the table is searched, and neither lookup
  // reads arguments.
  if (std::optional<DataType> u = unsigned_type_for_name(upper)) return std::move(*u);
  if (is_int128_type_name(p, upper)) return DataType{DataType::Int128{}};
  const TypeNameRow* row = find_type_name(upper);
  if (!row) return named_type(p, written);
  // Two spellings are in use from here on. The user's own, written, serves names that the table
  // lacks or marks Absent; the table's spelling, n, serves names marked Kept and the comparisons
  // below.
  const std::string_view n = row->name;
  using R = TypeRule;
  switch (row->general) {
    case R::Absent:
      return named_type(p, written);
    case R::Kept:
      return named_type(p, n);

    // Numbers.
    case R::Integer: {
      TW_TRY(const OptU32 length, read_length(p));
      return integer_type_for_name(n, length);
    }
    case R::Float: {
      TW_TRY(const PrecisionScale ps, read_precision_scale(p));
      // The last field is true only for REAL, which sets it apart from other names under this
      // rule.
      return DataType{DataType::Float{ps.precision, ps.scale, n == "REAL"}};
    }
    case R::FloatBare:
      return DataType{DataType::Float{}};
    case R::Double: {
      // PRECISION is optional and leaves no trace in the result, so DOUBLE and DOUBLE PRECISION
      // give the same type.
      p.match_identifier("PRECISION");
      TW_TRY(const PrecisionScale ps, read_precision_scale(p));
      return DataType{DataType::Double{ps.precision, ps.scale}};
    }
    case R::DoubleBare:
      return DataType{DataType::Double{}};
    case R::Decimal: {
      TW_TRY(const PrecisionScale ps, read_precision_scale(p));
      return DataType{DataType::Decimal{ps.precision, ps.scale}};
    }
    case R::Boolean:
      return DataType{DataType::Boolean{}};
    case R::Signed:
      // An INTEGER or INT after the name is consumed but not stored, so both forms give the same
      // Custom name. Left unread, the word would be taken for whatever follows the type.
      if (p.check_identifier("INTEGER") || p.check_text("INTEGER") || p.check_text("INT")) p.bump();
      return custom(std::string(n));

    // Characters and bytes.
    case R::Character:
      return character_rule(p, false);
    case R::NationalCharacter:
      return character_rule(p, true);
    case R::VarChar:
      return varchar_rule(p, false);
    case R::NationalVarChar:
      return varchar_rule(p, true);
    case R::String: {
      TW_TRY(const OptU32 length, read_required_length(p));
      return DataType{DataType::String{length}};
    }
    case R::Text:
      return text_with_optional_length(p);
    case R::Long:
      // LONG VARCHAR is read like TEXT. LONG VARBINARY is a Blob as long as it has no length; with
      // one it is kept as text, such as LONG VARBINARY(100).
      if (p.match_identifier("VARCHAR")) return text_with_optional_length(p);
      if (p.match_identifier("VARBINARY")) {
        if (!p.check(T::LParen)) return DataType{DataType::Blob{}};
        p.bump();
        TW_TRY(std::string text, name_with_number(p, "LONG VARBINARY"));
        TW_CHECK(p.expect(T::RParen));
        return custom(std::move(text));
      }
      return custom("LONG");
    case R::Binary: {
      // The second words come before the length, so they are tested first: BINARY LARGE OBJECT
      // gives Blob, and BINARY VARYING(16) gives VarBinary with length 16.
      if (match_identifier_pair(p, "LARGE", "OBJECT")) return DataType{DataType::Blob{}};
      if (p.match_identifier("VARYING")) {
        TW_TRY(const OptU32 length, read_required_length(p));
        return DataType{DataType::VarBinary{length}};
      }
      TW_TRY(const OptU32 length, read_required_length(p));
      return DataType{DataType::Binary{length}};
    }
    case R::VarBinary:
      return parse_varbinary_type(p);
    case R::Bytea:
      return DataType{DataType::VarBinary{}};
    case R::Bit: {
      // VARYING stands between the name and the length, so it is remembered until the length is
      // read: BIT VARYING(8) gives VarBit with length 8.
      const bool varying = p.match_identifier("VARYING");
      TW_TRY(const OptU32 length, read_required_length(p));
      if (varying) return DataType{DataType::VarBit{length}};
      return DataType{DataType::Bit{length}};
    }
    case R::VarBit: {
      TW_TRY(const OptU32 length, read_required_length(p));
      return DataType{DataType::VarBit{length}};
    }
    case R::Blob:
      return DataType{DataType::Blob{}};
    case R::Json:
      // Without the raw argument feature nothing is read after JSON, and a parenthesis there stays
      // at the cursor.
      if (p.features().raw_type_arguments && p.check(T::LParen)) {
        p.bump();
        TW_TRY(std::string args, read_raw_type_arguments(p));
        TW_CHECK(p.expect(T::RParen));
        return custom("JSON(" + args + ")");
      }
      return DataType{DataType::Json{}};
    case R::JsonB:
      return DataType{DataType::JsonB{}};
    case R::Uuid:
      return DataType{DataType::Uuid{}};

    // Time.
    case R::Date:
      return DataType{DataType::Date{}};
    case R::Time: {
      // The token behind the parenthesis separates a string argument, kept as text, from a
      // precision. TIME(3) fails this test and goes on to read_length.
      if (p.features().raw_type_arguments && p.check(T::LParen) && p.peek_type_at(1) == T::String) {
        p.bump();
        TW_TRY(std::string args, read_raw_type_arguments(p));
        TW_CHECK(p.expect(T::RParen));
        return custom("Time(" + args + ")");
      }
      TW_TRY(const OptU32 precision, read_length(p));
      const bool timezone = read_time_zone_words(p);
      return DataType{DataType::Time{precision, timezone}};
    }
    case R::TimeTz: {
      // The name itself says that the type is zoned, so no zone words are read after the
      // precision.
      TW_TRY(const OptU32 precision, read_required_length(p));
      return DataType{DataType::Time{precision, true}};
    }
    case R::Timestamp:
      return timestamp_rule(p);
    case R::TimestampTz: {
      TW_TRY(const OptU32 precision, read_required_length(p));
      return DataType{DataType::Timestamp{precision, true}};
    }
    case R::TimestampLtz:
      return zoned_timestamp_name(p, "TIMESTAMPLTZ");
    case R::TimestampNtz:
      return zoned_timestamp_name(p, "TIMESTAMPNTZ");
    case R::Interval:
      return interval_rule(p);

    // Structured, spatial and special names.
    case R::Enum:
      return enum_rule(p);
    case R::Set:
      return set_rule(p);
    case R::Union:
      return union_rule(p, written);
    case R::Nullable:
      return nullable_rule(p);
    case R::Vector:
      return parse_vector_type(p);
    case R::Object:
      return object_rule(p);
    case R::Any:
      // TYPE is consumed only when it follows, and the stored name shows whether it was there.
      return custom(p.match(T::Type) ? "ANY TYPE" : "ANY");
    case R::Spatial: {
      TW_TRY(SpatialParameters args, parse_spatial_type_args(p));
      if (n == "GEOMETRY") return DataType{DataType::Geometry{std::move(args.subtype), args.srid}};
      return DataType{DataType::Geography{std::move(args.subtype), args.srid}};
    }
    case R::SpatialSubtype: {
      // The matched name becomes the subtype of a Geometry. An SRID follows it as a word and a
      // number without parentheses; when it is missing, srid stays empty.
      OptU32 srid;
      if (p.match_identifier("SRID")) {
        TW_TRY(srid, expect_type_parameter(p));
      }
      return DataType{DataType::Geometry{std::string(n), srid}};
    }
    case R::Array:
      return parse_array_type(p);
    case R::Map:
      return parse_map_type(p);
    case R::Struct:
      return parse_struct_type_body(p);
    case R::Row:
      // Any name other than ROW under this rule is read by parse_record_type.
      return n == "ROW" ? parse_row_type(p) : parse_record_type(p);
  }
  // Every case above returns, so only a rule value without a case gets here; its name is then kept
  // as written.
  return named_type(p, written);
}

std::vector<std::tuple<std::string, DataType>> struct_fields_to_union_members(
    std::vector<ast::StructField> fields) {
  std::vector<std::tuple<std::string, DataType>> out;
  out.reserve(fields.size());
  // Members keep the order of the fields. Comments and options are not carried over, which is why
  // union_rule refuses them before it calls this.
  for (ast::StructField& f : fields) out.emplace_back(std::move(f.name), std::move(f.data_type));
  return out;
}

// This maps one word and reads nothing from the parser, which serves only the dialect test for
// 128-bit names. Lengths and following words are the caller's concern. Results can differ from the
// full reader: NCHAR is a plain Char here, while character_rule keeps it as Custom.
DataType data_type_for_word(const Parser& p, std::string_view word) {
  const std::string u = ascii_upper(word);
  if (std::optional<DataType> t = unsigned_type_for_name(u)) return std::move(*t);
  if (is_int128_type_name(p, u)) return DataType{DataType::Int128{}};
  if (u == "INT") return DataType{DataType::Int{}};
  if (u == "INTEGER") return DataType{DataType::Int{std::nullopt, true}};
  if (u == "TINYINT") return DataType{DataType::TinyInt{}};
  if (u == "SMALLINT") return DataType{DataType::SmallInt{}};
  if (u == "BIGINT") return DataType{DataType::BigInt{}};
  if (u == "BIT") return DataType{DataType::Bit{}};
  if (u == "VARBIT") return DataType{DataType::VarBit{}};
  if (u == "REAL") return DataType{DataType::Float{std::nullopt, std::nullopt, true}};
  if (u == "FLOAT" || u == "BINARY_FLOAT") return DataType{DataType::Float{}};
  if (u == "DOUBLE" || u == "BINARY_DOUBLE") return DataType{DataType::Double{}};
  if (u == "DECIMAL" || u == "NUMERIC") return DataType{DataType::Decimal{}};
  if (u == "BOOL" || u == "BOOLEAN") return DataType{DataType::Boolean{}};
  if (u == "CHAR" || u == "NCHAR" || u == "CHARACTER") return DataType{DataType::Char{}};
  if (u == "VARCHAR" || u == "NVARCHAR") return DataType{DataType::VarChar{}};
  if (u == "TEXT" || u == "NTEXT" || u == "STRING") return DataType{DataType::Text{}};
  if (u == "BINARY") return DataType{DataType::Binary{}};
  if (u == "VARBINARY" || u == "BYTEA") return DataType{DataType::VarBinary{}};
  if (u == "BLOB") return DataType{DataType::Blob{}};
  if (u == "DATE") return DataType{DataType::Date{}};
  if (u == "TIME") return DataType{DataType::Time{}};
  if (u == "TIMETZ") return DataType{DataType::Time{std::nullopt, true}};
  // Unlike timestamp_rule, this does not ask the dialect whether a bare TIMESTAMP is zoned.
  if (u == "TIMESTAMP") return DataType{DataType::Timestamp{}};
  if (u == "INTERVAL") return DataType{DataType::Interval{}};
  if (u == "JSON") return DataType{DataType::Json{}};
  if (u == "JSONB") return DataType{DataType::JsonB{}};
  if (u == "UUID") return DataType{DataType::Uuid{}};
  // The word goes in with its original case, not the folded copy used for the comparisons.
  return custom(std::string(word));
}

// This only looks at the current token and consumes nothing, so a caller can ask before it decides
// to read a type.
bool is_type_name_token(const Parser& p) {
  if (p.at_end() || p.peek_type() == T::Eof) return false;
  // Every name below (and every unsigned name) has at most 9 letters: longer
  // words are no type name, and shorter ones fold into a buffer on the stack.
  constexpr std::size_t kLongestName = 9;
  const std::string_view text = p.peek_text();
  // This test must come before the fold, because the buffer holds just nine characters, the length
  // of TIMESTAMP and VARBINARY. A longer name added to the list could not match until the constant
  // is raised.
  if (text.empty() || text.size() > kLongestName) return false;
  char buffer[kLongestName];
  const std::string_view u = fold_upper_into(text, buffer);
  // Unsigned names such as UINT8 are recognised by this call, so the list below does not repeat
  // them.
  if (unsigned_type_for_name(u)) return true;
  // The token text is folded to upper case before the comparison, so an entry in lower case would
  // not match.
  static constexpr std::string_view kNames[] = {
      "INT",      "MAP",      "REAL",     "CHAR",     "TEXT",      "BOOL",     "DATE",
      "TIME",     "BLOB",     "JSON",     "FLOAT",    "NCHAR",     "ARRAY",    "BIGINT",
      "DOUBLE",   "STRING",   "BINARY",   "STRUCT",   "OBJECT",    "NUMBER",   "INTEGER",
      "TINYINT",  "DECIMAL",  "NUMERIC",  "VARCHAR",  "BOOLEAN",   "VARIANT",  "SMALLINT",
      "NVARCHAR", "DATETIME", "INTERVAL", "VARCHAR2", "TIMESTAMP", "VARBINARY"};
  for (std::string_view name : kNames) {
    if (u == name) return true;
  }
  return false;
}

}  // namespace tarnwick
