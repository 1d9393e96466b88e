// Dialect-specific type readers: HANA native types, Oracle types, the Vertica
// type forms, and the parameters of geometry and geography types.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/types/data_types.h"

namespace tarnwick {

using ast::DataType;

namespace {

using OptU32 = std::optional<std::uint32_t>;
using OptType = std::optional<DataType>;
using T = TokenType;

// Upper bound for lengths, precisions and bounds read as 32-bit values. It is also passed as the
// maximum for Oracle RAW and character lengths.
constexpr std::uint32_t kU32Max = std::numeric_limits<std::uint32_t>::max();

// An optional "+" and one or more decimal digits, at most 4294967295.
std::optional<std::uint32_t> parse_u32_decimal(std::string_view text) {
  // One sign at most is dropped, so "+5" gives 5 while "++5" fails on its second "+". A lone "+"
  // becomes empty here and is refused by the next test.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // The limit is tested after each digit, so the 64-bit accumulator cannot wrap however long the
    // text is: it never exceeds 4294967295 * 10 + 9. The text "4294967296" passes nine digits and
    // yields nothing on the tenth.
    if (value > kU32Max) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// Covers both ways a token list can finish: no token left, or an explicit Eof token. The type is
// peeked only when at_end is false, so the order of the two tests matters.
bool at_end_or_eof(const Parser& p) { return p.at_end() || p.peek_type() == T::Eof; }

// ------------------------------------------------------------ HANA

bool hana_parameters_valid(std::string_view n, const std::vector<std::uint32_t>& ps) {
  // Count and range are judged together for each name. The comparisons are exact, so the name must
  // come in upper case. Names without a rule of their own, such as INT or TIMESTAMP, reach the
  // last line and take no parameters.
  const std::size_t count = ps.size();
  if (n == "FLOAT") return count == 0 || (count == 1 && ps[0] >= 1 && ps[0] <= 53);
  if (n == "DECIMAL") {
    // The empty list has to leave first, because the next line reads ps[0]. DECIMAL(10,2) passes,
    // DECIMAL(10,12) fails because the scale exceeds the precision, and three parameters fail both
    // count tests.
    if (count == 0) return true;
    if (ps[0] < 1 || ps[0] > 38) return false;
    return count == 1 || (count == 2 && ps[1] <= ps[0]);
  }
  if (n == "VARCHAR" || n == "NVARCHAR" || n == "SHORTTEXT") {
    return count == 0 || (count == 1 && ps[0] >= 1 && ps[0] <= 5000);
  }
  if (n == "ALPHANUM") return count == 0 || (count == 1 && ps[0] >= 1 && ps[0] <= 127);
  // Only the number of parameters is limited for these names; the value itself may be any 32-bit
  // number.
  if (n == "ST_POINT" || n == "ST_GEOMETRY" || n == "REAL_VECTOR" || n == "HALF_VECTOR") {
    return count <= 1;
  }
  return count == 0;
}

// ------------------------------------------------------------ Oracle

// "optional (p)": `(` bounded number `)`, or nothing.
Result<OptU32> optional_bounded(Parser& p, std::string_view label, std::uint32_t min, std::uint32_t max) {
  // No parenthesis is a success with an empty value, so callers can tell "not written" from a
  // written number. Once the parenthesis is open, both the number and the closer are required.
  if (!p.match(T::LParen)) return OptU32{};
  TW_TRY(const std::uint32_t value, expect_bounded_u32(p, label, min, max));
  TW_CHECK(p.expect(T::RParen));
  return OptU32{value};
}

// The allowed range runs below zero, so this cannot go through expect_bounded_u32, which refuses
// negative values.
Result<std::int32_t> oracle_number_scale(Parser& p) {
  TW_TRY(const std::int64_t value, p.expect_number());
  // The wider 32-bit test comes first and only selects the message: 3000000000 is "out of range",
  // while 200 is reported as outside -84 to 127. Whatever passes the second test fits the
  // narrowing cast at the end.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return p.error_at_current("Oracle NUMBER scale is out of range");
  }
  if (value < -84 || value > 127) {
    return p.error_at_current("Oracle NUMBER scale must be between -84 and 127");
  }
  return static_cast<std::int32_t>(value);
}

// WITH commits the reader: after it, TIME ZONE or LOCAL TIME ZONE must follow in full, and a
// missing word is an error, not a reason to hand WITH back to the caller.
Result<ast::OracleTimeZoneKind> oracle_time_zone(Parser& p) {
  if (p.match(T::With)) {
    if (p.match(T::Local)) {
      if (!(p.match_text("TIME") && p.match_text("ZONE"))) {
        return p.error_at_current("Expected LOCAL TIME ZONE");
      }
      return ast::OracleTimeZoneKind::WithLocalTimeZone;
    }
    if (!(p.match_text("TIME") && p.match_text("ZONE"))) {
      return p.error_at_current("Expected TIME ZONE");
    }
    return ast::OracleTimeZoneKind::WithTimeZone;
  }
  // WITHOUT TIME ZONE is checked word by word and then falls through to the same None as an absent
  // clause, so the type does not record that it was written.
  if (p.match_text("WITHOUT")) {
    if (!(p.match_text("TIME") && p.match_text("ZONE"))) {
      return p.error_at_current("Expected TIME ZONE");
    }
  }
  return ast::OracleTimeZoneKind::None;
}

DataType oracle(ast::OracleDataType t) { return DataType::Oracle{std::move(t)}; }

// ------------------------------------------------------------ Vertica

DataType vertica(ast::VerticaDataType t) { return DataType::Vertica{std::move(t)}; }

// Expects the current token to be ROW and the next to be "(", which parse_vertica_data_type has
// checked; both are dropped here without a test. One `name type` pair is read before the first
// look for a comma, so the member list cannot be empty.
Result<DataType> vertica_row(Parser& p) {
  p.bump();  // ROW
  p.bump();  // (
  ast::VerticaDataType::Row row;
  do {
    TW_TRY(ast::Identifier id, expect_identifier(p));
    TW_TRY(DataType type, parse_guarded_data_type(p));
    ast::StructField field;
    // A quoted name goes through double_quoted_name, so the quoting is carried in the field name
    // itself. A plain name is moved over as it is.
    field.name = id.quoted ? double_quoted_name(id.name) : std::move(id.name);
    field.data_type = std::move(type);
    row.fields_.push_back(std::move(field));
  } while (p.match(T::Comma));
  TW_CHECK(p.expect(T::RParen));
  return vertica(std::move(row));
}

// Reads ARRAY[element] or SET[element] with at most one limit: an element count inside the
// brackets, as in ARRAY[INT, 10], or a byte size behind them, as in ARRAY[INT](500). The caller
// has checked that "[" follows the keyword.
Result<DataType> vertica_collection(Parser& p, bool is_array) {
  p.bump();  // ARRAY or SET
  p.bump();  // [
  TW_TRY(DataType element, parse_guarded_data_type(p));
  std::optional<ast::VerticaCollectionBound> bound;
  if (p.match(T::Comma)) {
    TW_TRY(std::string text, p.next_token_text());
    const std::optional<std::uint32_t> n = parse_u32_decimal(text);
    if (!n) return p.error_at_current("Invalid collection bound");
    if (*n == 0) return p.error_at_current("Collection bound must be positive");
    bound = ast::VerticaCollectionBound{ast::VerticaCollectionBound::Elements{*n}};
  }
  TW_CHECK(p.expect(T::RBracket));
  TW_TRY(const OptU32 bytes, parse_optional_paren_bound(p));
  if (bytes) {
    // The two limits exclude each other: ARRAY[INT, 10](500) fails because bound is already set,
    // and a byte size of 0 fails by itself. Without this test the byte size would silently replace
    // the element count.
    if (bound || *bytes == 0) {
      return p.error_at_current("Specify either an element bound or a positive byte size");
    }
    bound = ast::VerticaCollectionBound{ast::VerticaCollectionBound::Bytes{*bytes}};
  }
  if (is_array) return vertica(ast::VerticaDataType::Array{std::move(element), std::move(bound)});
  return vertica(ast::VerticaDataType::Set{std::move(element), std::move(bound)});
}

// The precision and scale arguments are the defaults of the keyword, and the written numbers
// overwrite them. MONEY passes 18 and 4, so a bare MONEY gives Decimal(18,4) and MONEY(10,2) gives
// Decimal(10,2).
Result<DataType> vertica_numeric(Parser& p, std::uint32_t precision, std::uint32_t scale) {
  p.bump();
  if (p.match(T::LParen)) {
    TW_TRY(precision, expect_non_negative_integer(p));
    if (p.match(T::Comma)) {
      TW_TRY(scale, expect_non_negative_integer(p));
    }
    TW_CHECK(p.expect(T::RParen));
  }
  // The limits apply to the final pair, defaults included: NUMERIC(5,5) passes, while NUMERIC(5,6)
  // and NUMERIC(0,0) fail.
  if (precision < 1 || precision > 1024 || scale > precision) {
    return p.error_at_current("Invalid Vertica numeric precision or scale");
  }
  return DataType{DataType::Decimal{precision, scale}};
}

// The optional precision stands directly after the keyword and before the units, as in INTERVAL(3)
// DAY TO SECOND. INTERVAL and INTERVALYM share this reader and differ in the result only by the
// year_month flag.
Result<DataType> vertica_interval(Parser& p, bool year_month) {
  p.bump();
  TW_TRY(const OptU32 precision, parse_optional_paren_bound(p));
  // An absent precision skips the range test and stays empty in the node, so it is not confused
  // with a written 0.
  if (precision && *precision > 6) {
    return p.error_at_current("Interval precision must be between 0 and 6");
  }
  TW_TRY(IntervalQualifier q, parse_vertica_interval_qualifier(p));
  ast::VerticaDataType::Interval out;
  out.precision = precision;
  out.year_month = year_month;
  out.unit = std::move(q.unit);
  out.end_unit = std::move(q.end_unit);
  return vertica(std::move(out));
}

}  // namespace

// ------------------------------------------------------------ HANA

bool is_hana_type_name(std::string_view n) {
  // The match is exact, so the name must be in upper case. A type added here takes no parameters
  // until hana_parameters_valid gets a rule for it, so the two lists have to be changed together.
  return n == "INT" || n == "TINYINT" || n == "SMALLINT" || n == "BIGINT" || n == "DECIMAL" ||
         n == "SMALLDECIMAL" || n == "FLOAT" || n == "VARCHAR" || n == "NVARCHAR" || n == "ALPHANUM" ||
         n == "SHORTTEXT" || n == "TEXT" || n == "BINTEXT" || n == "CLOB" || n == "NCLOB" || n == "TIME" ||
         n == "TIMESTAMP" || n == "SECONDDATE" || n == "ST_POINT" || n == "ST_GEOMETRY" ||
         n == "REAL_VECTOR" || n == "HALF_VECTOR";
}

// The type name must already be consumed and is passed as upper; only the parameter list is read
// here. All parameters are collected first and judged afterwards by hana_parameters_valid, so a
// syntax error is reported before a range error.
Result<DataType> read_hana_type(Parser& p, std::string_view upper) {
  std::vector<std::uint32_t> parameters;
  if (p.match(T::LParen)) {
    while (true) {
      TW_TRY(const Token* number, p.expect(T::Number));
      // The token kind alone is not enough: a text such as 2.5 is refused because of its point,
      // and one above 4294967295 because of its size.
      const std::optional<std::uint32_t> value = parse_u32_decimal(number->text());
      if (!value) return p.error_at_current("Expected a non-negative integer HANA type parameter");
      parameters.push_back(*value);
      // After a comma the loop goes back to requiring a number, so neither an empty list nor a
      // trailing comma gets through.
      if (p.match(T::Comma)) continue;
      TW_CHECK(p.expect(T::RParen));
      break;
    }
  }
  if (!hana_parameters_valid(upper, parameters)) {
    return p.error_at_current_owned("Invalid HANA " + std::string(upper) + " type parameters");
  }
  ast::HanaDataType hana;
  hana.name = std::string(upper);
  hana.parameters = std::move(parameters);
  return DataType{DataType::Hana{std::move(hana)}};
}

// ------------------------------------------------------------ Oracle

Result<std::uint32_t> expect_bounded_u32(Parser& p, std::string_view label, std::uint32_t min,
                                         std::uint32_t max) {
  TW_TRY(const std::int64_t value, p.expect_number());
  if (value < 0 || value > static_cast<std::int64_t>(kU32Max)) {
    return p.error_at_current_owned(std::string(label) + " must be non-negative");
  }
  // Both ends are included: with limits 1 and 38, the values 1 and 38 pass, and 0 and 39 get this
  // message. The value fits 32 bits at this point, so the cast below loses nothing.
  if (value < min || value > max) {
    return p.error_at_current_owned(std::string(label) + " must be between " + std::to_string(min) + " and " +
                                    std::to_string(max));
  }
  return static_cast<std::uint32_t>(value);
}

Result<std::uint32_t> parse_bounded_integer(Parser& p, std::string_view label, std::uint32_t min,
                                            std::uint32_t max) {
  return expect_bounded_u32(p, label, min, max);
}

Result<OptType> parse_oracle_data_type(Parser& p, std::string_view n) {
  using O = ast::OracleDataType;
  // An empty result means "no Oracle type, try the next reader"; an error means the name was
  // recognised but what follows it is wrong. The name must be consumed before the call and passed
  // in upper case. No token is taken on the way to an empty result, so the caller can go on from
  // the same place.
  if (!p.features().number_and_varchar2_type_names) return OptType{};
  if (n == "NUMBER") {
    O::Number number;
    if (p.match(T::LParen)) {
      // The star takes the place of a precision: NUMBER(*,2) leaves precision at its default and
      // sets only the scale to 2.
      if (!p.match(T::Star)) {
        TW_TRY(number.precision, expect_bounded_u32(p, "Oracle NUMBER precision", 1, 38));
      }
      if (p.match(T::Comma)) {
        TW_TRY(number.scale, oracle_number_scale(p));
      }
      TW_CHECK(p.expect(T::RParen));
    }
    return OptType{oracle(number)};
  }
  if (n == "FLOAT") {
    TW_TRY(const OptU32 precision, optional_bounded(p, "Oracle FLOAT precision", 1, 126));
    return OptType{oracle(O::Float{precision})};
  }
  if (n == "BINARY_FLOAT") return OptType{oracle(O::BinaryFloat{})};
  if (n == "BINARY_DOUBLE") return OptType{oracle(O::BinaryDouble{})};
  if (n == "CHAR" || n == "VARCHAR2" || n == "NCHAR" || n == "NVARCHAR2") {
    // The chain ends in NVarChar without testing for it, so it relies on the condition above
    // letting through just these four names.
    const ast::OracleCharacterKind kind = n == "CHAR"       ? ast::OracleCharacterKind::Char
                                          : n == "VARCHAR2" ? ast::OracleCharacterKind::VarChar
                                          : n == "NCHAR"    ? ast::OracleCharacterKind::NChar
                                                            : ast::OracleCharacterKind::NVarChar;
    TW_TRY(DataType character, parse_oracle_character_type(p, kind));
    return OptType{std::move(character)};
  }
  if (n == "DATE") return OptType{oracle(O::Date{})};
  if (n == "TIMESTAMP") {
    TW_TRY(const OptU32 precision, optional_bounded(p, "Oracle TIMESTAMP precision", 0, 9));
    // The zone words stand behind the precision, as in TIMESTAMP(3) WITH LOCAL TIME ZONE, so the
    // precision has to be read first.
    TW_TRY(const ast::OracleTimeZoneKind timezone, oracle_time_zone(p));
    return OptType{oracle(O::Timestamp{precision, timezone})};
  }
  if (n == "INTERVAL") {
    if (p.match_text("YEAR")) {
      TW_TRY(const OptU32 precision, optional_bounded(p, "Oracle INTERVAL YEAR precision", 0, 9));
      // Once YEAR has matched there is no way back to the empty result: TO MONTH must follow. The
      // DAY branch below treats TO SECOND in the same way.
      if (!(p.match(T::To) && p.match_text("MONTH"))) {
        return p.error_at_current("Expected TO MONTH");
      }
      return OptType{oracle(O::IntervalYearToMonth{precision})};
    }
    if (p.match_text("DAY")) {
      TW_TRY(const OptU32 day, optional_bounded(p, "Oracle INTERVAL DAY precision", 0, 9));
      if (!(p.match(T::To) && p.match_text("SECOND"))) {
        return p.error_at_current("Expected TO SECOND");
      }
      TW_TRY(const OptU32 fraction, optional_bounded(p, "Oracle INTERVAL SECOND precision", 0, 9));
      return OptType{oracle(O::IntervalDayToSecond{day, fraction})};
    }
    // INTERVAL with neither YEAR nor DAY behind it is left to the later readers, which start
    // directly after the INTERVAL word.
    return OptType{};
  }
  // CLOB and NCLOB share one node, and its flag is true for the national form.
  if (n == "CLOB") return OptType{oracle(O::Clob{false})};
  if (n == "NCLOB") return OptType{oracle(O::Clob{true})};
  if (n == "BLOB") return OptType{oracle(O::Blob{})};
  if (n == "RAW") {
    TW_TRY(const OptU32 length, optional_bounded(p, "Oracle RAW length", 1, kU32Max));
    return OptType{oracle(O::Raw{length})};
  }
  // LONG and LONG RAW share one node as well. The flag comes from the match, which also consumes
  // RAW when it is there.
  if (n == "LONG") return OptType{oracle(O::Long{p.match_text("RAW")})};
  if (n == "ROWID") return OptType{oracle(O::RowId{})};
  return OptType{};
}

// The length is optional, but a BYTE or CHAR unit can stand only behind a number inside the
// parentheses. Only Char and VarChar look for the unit, so NCHAR(10 BYTE) fails at the closing
// parenthesis. When no unit is written, semantics keeps the default of the node.
Result<DataType> parse_oracle_character_length(Parser& p, ast::OracleCharacterKind kind) {
  ast::OracleDataType::Character out;
  out.kind = kind;
  if (!p.check(T::LParen)) return oracle(std::move(out));
  p.bump();
  TW_TRY(out.length, parse_bounded_integer(p, "Oracle character length", 1, kU32Max));
  if (kind == ast::OracleCharacterKind::Char || kind == ast::OracleCharacterKind::VarChar) {
    if (p.match_text("BYTE")) {
      out.semantics = ast::OracleLengthSemantics::Byte;
    } else if (p.match_text("CHAR")) {
      out.semantics = ast::OracleLengthSemantics::Char;
    }
  }
  TW_CHECK(p.expect(T::RParen));
  return oracle(std::move(out));
}

Result<DataType> parse_oracle_character_type(Parser& p, ast::OracleCharacterKind kind) {
  return parse_oracle_character_length(p, kind);
}

// ------------------------------------------------------------ geometry

Result<SpatialParameters> parse_geometry_type_parameters(Parser& p) {
  // Three forms are read: no list, a number alone, or a subtype with an optional number behind it.
  // (4326) sets only srid, (Point) sets only subtype to POINT, and (Point, 4326) sets both. A
  // leading number ends the list, so (4326, Point) fails at the comma.
  SpatialParameters out;
  if (!p.match(T::LParen)) return out;
  if (p.check(T::Number)) {
    TW_TRY(out.srid, expect_type_parameter(p));
    TW_CHECK(p.expect(T::RParen));
    return out;
  }
  TW_TRY(std::string subtype, expect_plain_identifier_name(p));
  out.subtype = ascii_upper(subtype);
  if (p.match(T::Comma)) {
    TW_TRY(out.srid, expect_type_parameter(p));
  }
  TW_CHECK(p.expect(T::RParen));
  return out;
}

Result<SpatialParameters> parse_spatial_type_args(Parser& p) { return parse_geometry_type_parameters(p); }

// ------------------------------------------------------------ Vertica

Result<OptType> parse_vertica_data_type(Parser& p) {
  // This reader looks at the current token before anything has consumed the name. Each empty
  // result is returned without moving, which lets parse_data_type_by_name go on and read the same
  // token as an ordinary name.
  if (!p.features().int8_and_float8_type_names || p.at_end()) return OptType{};
  const std::string_view word = p.peek_text();
  // The names compared below run from 3 letters (ROW, SET) to 10 (INTERVALYM), so other lengths
  // leave before an upper-case copy is made. A longer keyword would need a larger limit here.
  if (word.size() < 3 || word.size() > 10) return OptType{};
  const std::string upper = ascii_upper(word);
  // A start value for the branches to overwrite. Each branch either assigns a result or returns,
  // so this error does not reach the caller.
  Result<DataType> result = Error::internal("unreachable");
  if (upper == "ROW") {
    // The keyword alone does not decide. ROW needs "(" next, and ARRAY or SET needs "[", so
    // ARRAY<INT> and ARRAY(INT) stay untouched for the readers that follow.
    if (p.peek_type_at(1) != T::LParen) return OptType{};
    result = vertica_row(p);
  } else if (upper == "ARRAY" || upper == "SET") {
    if (p.peek_type_at(1) != T::LBracket) return OptType{};
    result = vertica_collection(p, upper == "ARRAY");
  } else if (upper == "LONG") {
    // The token after LONG is tested for null before its type and text are used. Both words are
    // consumed only once VARBINARY is confirmed, so any other LONG form remains unread.
    const Token* next = p.token_at_offset(1);
    if (!next || !(next->token_type == T::Identifier || next->token_type == T::Var) ||
        !word_equal(next->text(), "VARBINARY")) {
      return OptType{};
    }
    p.bump();
    p.bump();
    TW_TRY(const OptU32 length, parse_optional_paren_bound(p));
    result = vertica(ast::VerticaDataType::LongVarBinary{length});
  } else if (upper == "MONEY") {
    result = vertica_numeric(p, 18, 4);
  } else if (upper == "NUMBER") {
    result = vertica_numeric(p, 38, 0);
  } else if (upper == "DECIMAL" || upper == "NUMERIC") {
    // The two numbers apply when none are written: a bare NUMERIC gives Decimal(37,15), the same
    // pair that apply_vertica_type_defaults fills in.
    result = vertica_numeric(p, 37, 15);
  } else if (upper == "INTERVAL" || upper == "INTERVALYM") {
    result = vertica_interval(p, upper == "INTERVALYM");
  } else {
    return OptType{};
  }
  if (!result.ok()) return std::move(result).error();
  return OptType{std::move(*result)};
}

Result<OptU32> parse_optional_paren_bound(Parser& p) {
  // No parenthesis gives an empty value, which differs from a written (0). Whether 0 is allowed is
  // up to the caller: vertica_collection refuses it and vertica_interval takes it.
  if (!p.check(T::LParen)) return OptU32{};
  p.bump();
  if (at_end_or_eof(p)) return p.error_at_current("Unexpected end of input");
  // Whatever token comes next is taken, and its text decides. In `()` the closing parenthesis is
  // therefore refused as a number.
  TW_TRY(const Token* token, p.advance());
  const std::optional<std::uint32_t> value = parse_u32_decimal(token->text());
  if (!value) return p.error_at_current("Expected non-negative integer precision or bound");
  TW_CHECK(p.expect(T::RParen));
  return OptU32{*value};
}

Result<std::uint32_t> expect_non_negative_integer(Parser& p) {
  if (at_end_or_eof(p)) return p.error_at_current("Unexpected end of input");
  // The text has to be converted before bump, because peek_text reads the current token.
  const std::optional<std::uint32_t> value = parse_u32_decimal(p.peek_text());
  p.bump();
  if (!value) return p.error_at_current("Expected non-negative integer");
  return *value;
}

Result<IntervalQualifier> parse_vertica_interval_qualifier(Parser& p) {
  // Both parts are optional: `DAY TO SECOND` sets unit and end_unit, and no qualifier at all
  // leaves both unset. A first word that is not one of the six units is no error; it stays for
  // whatever reads next.
  IntervalQualifier out;
  if (!p.tokens.empty()) {
    const std::string_view w = p.peek_text();
    if (word_equal(w, "YEAR") || word_equal(w, "MONTH") || word_equal(w, "DAY") || word_equal(w, "HOUR") ||
        word_equal(w, "MINUTE") || word_equal(w, "SECOND")) {
      if (at_end_or_eof(p)) return p.error_at_current("Unexpected end of input");
      std::string unit = ascii_upper(w);
      p.bump();
      TW_TRY(out.unit, append_vertica_length_suffix(p, std::move(unit)));
    }
  }
  if (p.match(T::To)) {
    if (at_end_or_eof(p)) return p.error_at_current("Unexpected end of input");
    std::string end = ascii_upper(p.peek_text());
    p.bump();
    // Fewer words can end a range than begin one: YEAR and DAY are refused here. By now TO is
    // consumed, so an unknown word is an error, where an unknown first word is just left alone.
    if (end != "MONTH" && end != "HOUR" && end != "MINUTE" && end != "SECOND") {
      return p.error_at_current("Invalid interval end unit");
    }
    TW_TRY(out.end_unit, append_vertica_length_suffix(p, std::move(end)));
  }
  return out;
}

Result<std::string> append_vertica_length_suffix(Parser& p, std::string word) {
  // The feature, a "(" and a number behind it must all be present. Otherwise the word comes back
  // unchanged and no token is taken, so a parenthesis that belongs to something else is not
  // swallowed.
  if (!p.features().int8_and_float8_type_names || !p.check(T::LParen) || p.peek_type_at(1) != T::Number) {
    return word;
  }
  p.bump();
  TW_TRY(const std::int64_t n, p.expect_number());
  TW_CHECK(p.expect(T::RParen));
  // The suffix is rebuilt without the blanks of the input, so `SECOND ( 3 )` becomes SECOND(3).
  word += '(';
  word += std::to_string(n);
  word += ')';
  return word;
}

Result<std::string> read_interval_unit_precision(Parser& p, std::string word) {
  return append_vertica_length_suffix(p, std::move(word));
}

}  // namespace tarnwick
