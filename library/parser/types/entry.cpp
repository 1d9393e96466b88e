// The data type entry used inside expressions (`::` casts, type tests,
// typed literals), and the library entry for a type given as text.
//
// `parse_data_type_spec` reads a smaller set of forms than the general entry:
// the keyword types with their parameters, nested types, and any other name
// as a `Custom` type. Members of angle-bracket types go to the general entry.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/data_type.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/types/data_types.h"
#include "parser/types/type_names.h"
#include "tokens/tokenizer.h"

namespace tarnwick {

using ast::DataType;

namespace {

using OptU32 = std::optional<std::uint32_t>;
using T = TokenType;

DataType custom(std::string name) { return DataType::Custom{std::move(name)}; }

// Types kept as Custom carry their number inside the name: "NCHAR" and 10 give NCHAR(10).
std::string with_number(std::string_view word, std::uint32_t n) {
  return std::string(word) + "(" + u32_decimal_text(n) + ")";
}

// CHAR, CHARACTER, BPCHAR (plain) and NCHAR (national).
Result<DataType> character_forms(Parser& p, bool national) {
  // VARYING stands before the length, so it is tested first. CHARACTER VARYING(20) becomes a
  // VarChar of 20, and the national form becomes the Custom name NVARCHAR(20).
  if (p.match_identifier("VARYING")) {
    TW_TRY(const OptU32 n, read_required_length(p));
    if (national) return custom(n ? with_number("NVARCHAR", *n) : "NVARCHAR");
    return DataType{DataType::VarChar{n, false}};
  }
  if (p.check(T::LParen)) {
    TW_TRY(const OptU32 n, read_required_length(p));
    if (national) return custom(with_number("NCHAR", *n));
    return DataType{DataType::Char{n}};
  }
  // CHARACTER SET name; a CHARACTER without SET stays for the caller.
  if (p.check_identifier("CHARACTER") && p.peek_type_at(1) == T::Set) {
    // The lookahead has confirmed both CHARACTER and SET, so the two bumps take exactly those
    // words and the character set name comes next.
    p.bump();
    p.bump();
    TW_TRY(std::string name, expect_identifier_name(p));
    return DataType{DataType::CharacterSet{std::move(name)}};
  }
  if (national) return custom("NCHAR");
  return DataType{DataType::Char{}};
}

// VARCHAR (plain) and NVARCHAR (national).
Result<DataType> varying_forms(Parser& p, bool national) {
  // The word is needed only for results kept as Custom: the national form in each case, and the
  // plain form when MAX is written.
  const std::string_view word = national ? "NVARCHAR" : "VARCHAR";
  OptU32 length;
  if (p.match(T::LParen)) {
    // Empty parentheses count as no length, so VARCHAR() and VARCHAR give the same type.
    if (!p.match(T::RParen)) {
      // MAX has to be caught before expect_type_parameter asks for a number. The numeric length
      // cannot hold it, so even the plain form becomes a Custom name, VARCHAR(MAX).
      if (p.check_identifier("MAX")) {
        p.bump();
        TW_CHECK(p.expect(T::RParen));
        return custom(std::string(word) + "(MAX)");
      }
      TW_TRY(length, expect_type_parameter(p));
      TW_CHECK(p.expect(T::RParen));
    }
  }
  if (national) return custom(length ? with_number(word, *length) : std::string(word));
  return DataType{DataType::VarChar{length, false}};
}

// WITH [TIME] [ZONE] / WITHOUT [TIME] [ZONE]; for TIMESTAMP also WITH LOCAL.
enum class ZoneWords : std::uint8_t { None, With, Without, Local };
// TIME and ZONE are optional here, unlike in oracle_time_zone: the results of match_text are
// ignored, so a WITH standing alone is consumed and counts as With. LOCAL is tried only when
// allow_local is set.
ZoneWords time_zone_words(Parser& p, bool allow_local) {
  if (p.match(T::With)) {
    const bool local = allow_local && p.match(T::Local);
    p.match_text("TIME");
    p.match_text("ZONE");
    return local ? ZoneWords::Local : ZoneWords::With;
  }
  if (p.match_text("WITHOUT")) {
    p.match_text("TIME");
    p.match_text("ZONE");
    return ZoneWords::Without;
  }
  return ZoneWords::None;
}

// The precision goes into the name: TIMESTAMPLTZ with 3 gives the Custom type TIMESTAMPLTZ(3), and
// without a precision the word stands alone.
DataType local_timestamp(std::string_view word, const OptU32& precision) {
  return custom(precision ? with_number(word, *precision) : std::string(word));
}

// Decides whether the token after INTERVAL is its unit or belongs to the surrounding expression.
// Non-reserved keywords count as units, except the listed tokens that can follow a finished type:
// in `x::INTERVAL AS y` the AS must stay for the caller.
bool starts_interval_unit(const Parser& p) {
  if (p.at_end()) return false;
  const TokenType t = p.peek_type();
  if (t == T::Identifier || t == T::Var) return true;
  if (!p.check_non_reserved()) return false;
  return t != T::RParen && t != T::Comma && t != T::Not && t != T::From && t != T::Null && t != T::As;
}

// Takes the next token whatever it is, so callers first check that it can be a unit. A length
// suffix becomes part of the word: `second(3)` gives SECOND(3) when the Vertica feature is on, and
// otherwise the parenthesis stays unread.
Result<std::string> unit_word(Parser& p) {
  TW_TRY(std::string word, p.next_token_text());
  return append_vertica_length_suffix(p, ascii_upper(word));
}

// Both units are optional, so a bare INTERVAL sets neither and DAY TO SECOND sets unit and to. TO
// is tried whether or not a first unit was read.
Result<DataType> interval_units(Parser& p) {
  DataType::Interval out;
  if (starts_interval_unit(p)) {
    TW_TRY(out.unit, unit_word(p));
  }
  if (p.match(T::To)) {
    const TokenType t = p.peek_type();
    if (p.at_end() || !(t == T::Identifier || t == T::Var || p.check_non_reserved())) {
      // A TO without its end unit would be dropped from the type.
      return p.error_at_current("Expected interval unit after TO");
    }
    TW_TRY(out.to, unit_word(p));
  }
  return DataType{std::move(out)};
}

// The bracket decides who reads the element: parentheses go to the smaller parse_data_type_spec,
// angle brackets to the general parse_guarded_data_type. With neither, the bare word is kept as a
// Custom name and type_tail may still add suffixes.
Result<DataType> array_forms(Parser& p) {
  if (p.match(T::LParen)) {
    TW_TRY(DataType element, parse_data_type_spec(p));
    TW_CHECK(p.expect(T::RParen));
    return DataType{DataType::Array{std::move(element), std::nullopt}};
  }
  if (p.match(T::Lt)) {
    TW_TRY(DataType element, parse_guarded_data_type(p));
    // A plain expect(Gt) would not do: in ARRAY<ARRAY<INT>> both levels end in a single `>>`
    // token, which expect_closing_angle splits.
    TW_CHECK(expect_closing_angle(p));
    return DataType{DataType::Array{std::move(element), std::nullopt}};
  }
  return custom("ARRAY");
}

Result<DataType> map_forms(Parser& p) {
  // One flag picks both the separator and the closer, so they always fit the opening bracket:
  // MAP(k, v) or MAP[k => v]. A mixed form such as MAP(k => v) fails at the separator.
  const bool paren = p.check(T::LParen);
  if (paren || p.check(T::LBracket)) {
    p.bump();
    TW_TRY(DataType key, parse_data_type_spec(p));
    TW_CHECK(p.expect(paren ? T::Comma : T::FArrow));
    TW_TRY(DataType value, parse_data_type_spec(p));
    TW_CHECK(p.expect(paren ? T::RParen : T::RBracket));
    return DataType{DataType::Map{std::move(key), std::move(value)}};
  }
  if (p.match(T::Lt)) {
    TW_TRY(DataType key, parse_guarded_data_type(p));
    TW_CHECK(p.expect(T::Comma));
    TW_TRY(DataType value, parse_guarded_data_type(p));
    TW_CHECK(expect_closing_angle(p));
    return DataType{DataType::Map{std::move(key), std::move(value)}};
  }
  return custom("MAP");
}

Result<DataType> row_forms(Parser& p, std::string_view fallback) {
  // The caller names the type to keep when no member list follows. parse_struct_fields stops in
  // front of the closing parenthesis, which is therefore consumed here.
  if (!p.match(T::LParen)) return custom(std::string(fallback));
  TW_TRY(std::vector<ast::StructField> fields, parse_struct_fields(p, true));
  TW_CHECK(p.expect(T::RParen));
  return DataType{DataType::Struct{std::move(fields), true}};
}

// The keyword types of the expression reader: the names whose row has an
// expression rule; none for other names.
Result<std::optional<DataType>> keyword_type(Parser& p, std::string_view upper) {
  using Opt = std::optional<DataType>;
  // The shared readers return a plain type, while here an empty optional has its own meaning, "no
  // rule for this name". The lambda passes errors on and wraps a success as a filled optional.
  auto wrap = [](Result<DataType> r) -> Result<Opt> {
    if (!r.ok()) return std::move(r).error();
    return Opt{std::move(*r)};
  };
  // A name missing from the table and a name whose row has no rule handled below both give an
  // empty result with no token taken, so the caller can treat the two alike.
  const TypeNameRow* row = find_type_name(upper);
  if (!row) return Opt{};
  const std::string_view n = row->name;
  using R = TypeRule;
  switch (row->expression) {
    case R::Integer: {
      TW_TRY(const OptU32 length, read_required_length(p));
      return Opt{integer_type_for_name(n, length)};
    }
    case R::Binary: {
      TW_TRY(const OptU32 length, read_required_length(p));
      return Opt{DataType::Binary{length}};
    }
    case R::Float: {
      TW_TRY(const PrecisionScale ps, read_precision_scale(p));
      // FLOAT and REAL share one node; the last argument is true only for REAL and keeps them
      // apart.
      return Opt{DataType::Float{ps.precision, ps.scale, n == "REAL"}};
    }
    case R::Double: {
      // PRECISION is optional and stands before any parenthesis, so it has to go first for DOUBLE
      // PRECISION(10,2) and DOUBLE(10,2) to read the same.
      p.match_identifier("PRECISION");
      TW_TRY(const PrecisionScale ps, read_precision_scale(p));
      return Opt{DataType::Double{ps.precision, ps.scale}};
    }
    case R::DoubleBare:
      return Opt{DataType::Double{}};
    case R::Decimal: {
      TW_TRY(const PrecisionScale ps, read_precision_scale(p));
      return Opt{DataType::Decimal{ps.precision, ps.scale}};
    }
    case R::Character:
      // A bare BPCHAR is a text of any length, where a bare CHAR is CHAR(1):
      // it stays the name the general reader keeps.
      if (n == "BPCHAR" && !p.check(T::LParen)) return Opt{custom("BPCHAR")};
      return wrap(character_forms(p, false));
    case R::NationalCharacter:
      return wrap(character_forms(p, true));
    case R::VarChar:
      return wrap(varying_forms(p, false));
    case R::NationalVarChar:
      return wrap(varying_forms(p, true));
    case R::VarBinary:
      return wrap(parse_varbinary_type(p));
    case R::Time: {
      TW_TRY(const OptU32 precision, read_required_length(p));
      // Only With sets the flag, so TIME WITHOUT TIME ZONE and a bare TIME give the same type.
      return Opt{DataType::Time{precision, time_zone_words(p, false) == ZoneWords::With}};
    }
    case R::TimeTz: {
      TW_TRY(const OptU32 precision, read_required_length(p));
      return Opt{DataType::Time{precision, true}};
    }
    case R::Timestamp: {
      TW_TRY(const OptU32 precision, read_required_length(p));
      const ZoneWords zone = time_zone_words(p, true);
      // The Timestamp node receives only a zoned flag, which cannot express local time, so this
      // case leaves early as a Custom name.
      if (zone == ZoneWords::Local) return Opt{local_timestamp("TIMESTAMPLTZ", precision)};
      // A written clause wins over the dialect: WITH is zoned and WITHOUT is not, whatever the
      // setting. Only a bare TIMESTAMP follows bare_timestamp_is_zoned.
      const bool zoned =
          zone == ZoneWords::With || (zone == ZoneWords::None && p.features().bare_timestamp_is_zoned);
      return Opt{DataType::Timestamp{precision, zoned}};
    }
    case R::TimestampTz: {
      TW_TRY(const OptU32 precision, read_required_length(p));
      return Opt{DataType::Timestamp{precision, true}};
    }
    case R::TimestampLtz:
    case R::TimestampNtz: {
      TW_TRY(const OptU32 precision, read_required_length(p));
      const bool local = row->expression == R::TimestampLtz;
      return Opt{local_timestamp(local ? "TIMESTAMPLTZ" : "TIMESTAMPNTZ", precision)};
    }
    case R::Interval:
      return wrap(interval_units(p));
    case R::Array:
      return wrap(array_forms(p));
    case R::Map:
      return wrap(map_forms(p));
    case R::Struct:
      return wrap(parse_struct_type_body(p));
    case R::Row:
      return wrap(row_forms(p, n));
    case R::Vector:
      return wrap(parse_vector_type(p));
    // There is no bare form: unlike ARRAY or MAP, which fall back to their names, a missing "(" is
    // an error here.
    case R::Nullable: {
      TW_CHECK(p.expect(T::LParen));
      TW_TRY(DataType inner, parse_data_type_spec(p));
      TW_CHECK(p.expect(T::RParen));
      return Opt{DataType::Nullable{std::move(inner)}};
    }
    case R::Signed:
      // Unlike the general reader, a quoted or string INT after it stays.
      if (const Token* t = p.current()) {
        if (!is_string_like_token(t->token_type) && t->token_type != T::QuotedIdentifier &&
            (word_equal(t->text(), "INTEGER") || word_equal(t->text(), "INT"))) {
          p.bump();
        }
      }
      // An INT or INTEGER consumed above leaves no trace, so SIGNED INT and SIGNED give the same
      // Custom name.
      return Opt{custom(std::string(n))};
    default:
      // Names this reader has no rule for.
      return Opt{};
  }
}

// Materialize LIST, COLLATE and (PostgreSQL, DuckDB, Redshift) array suffixes.
Result<DataType> type_tail(Parser& p, DataType type) {
  // The order matters. LIST wraps first, then a collation turns everything read so far into one
  // Custom text, and the array suffixes wrap that outcome. The loop lets LIST repeat, so INT LIST
  // LIST is a list of lists of INT.
  if (p.features().list_type_suffix) {
    while (p.check_identifier("LIST") || p.check(T::List)) {
      p.bump();
      type = DataType::List{std::move(type)};
    }
  }
  TW_TRY(type, parse_type_collation(p, std::move(type)));
  if (p.features().array_type_suffixes) {
    TW_TRY(type, parse_array_type_suffixes(p, std::move(type)));
  }
  return type;
}

}  // namespace

Result<DataType> parse_data_type_spec(Parser& p) {
  // The parenthesised forms of ARRAY, MAP and NULLABLE read their members through this function
  // again, so each of those levels passes guarded and gets the Vertica defaults. The defaults come
  // last because they work on the finished type.
  Result<DataType> result = guarded(p, [&p]() -> Result<DataType> { return parse_data_type_by_name(p); });
  if (!result.ok()) return result;
  return apply_vertica_type_defaults(p, std::move(*result));
}

Result<DataType> parse_data_type_by_name(Parser& p) {
  // 1. Vertica forms.
  TW_TRY(std::optional<DataType> vertica, parse_vertica_data_type(p));
  // The Vertica forms must be tried while the name is still unread. From here on the name is
  // consumed, and the later readers get it as text and read only what follows it.
  if (vertica) return std::move(*vertica);

  // 2-3. The name; a quoted name is a known simple type or kept in quotes.
  const bool quoted = p.check(T::QuotedIdentifier);
  TW_TRY(std::string written, expect_identifier_name(p));
  // A quoted name ends here: no Oracle form, keyword rule or suffix is tried for it. When
  // data_type_for_word knows it only as Custom, the quotes are put back around it, so the result
  // still shows that it was quoted.
  if (quoted) {
    DataType simple = data_type_for_word(p, written);
    if (!simple.get_if<DataType::Custom>()) return simple;
    return custom("\"" + written + "\"");
  }
  const std::string upper = ascii_upper(written);

  // 5. Oracle types (with a COLLATE clause).
  TW_TRY(std::optional<DataType> oracle, parse_oracle_data_type(p, upper));
  // An Oracle type can take a COLLATE clause but skips type_tail, so LIST and array suffixes are
  // not read after it.
  if (oracle) return parse_type_collation(p, std::move(*oracle));

  // 6-8. Unsigned and 128-bit names, keyword types.
  DataType type;
  if (std::optional<DataType> u = unsigned_type_for_name(upper)) {
    type = std::move(*u);
  } else if (is_int128_type_name(p, upper)) {
    type = DataType::Int128{};
  } else {
    TW_TRY(std::optional<DataType> keyword, keyword_type(p, upper));
    // An empty keyword is no error: it means that no expression rule applies and the name is
    // handled as a plain word below.
    if (keyword) {
      type = std::move(*keyword);
    } else {
      // 9. Any other name.
      type = data_type_for_word(p, upper);
      // Raw arguments are meant for types without parameter rules of their own: JSON, JSONB and
      // names known only as Custom. The whole list becomes part of the name, so arguments a and 1
      // give a Custom name ending in "(a, 1)".
      const bool is_json = type.get_if<DataType::Json>() || type.get_if<DataType::JsonB>();
      const auto* named = type.get_if<DataType::Custom>();
      if (p.features().raw_type_arguments && (is_json || named) && p.check(T::LParen)) {
        p.bump();
        TW_TRY(std::string args, read_raw_type_arguments(p));
        TW_CHECK(p.expect(T::RParen));
        // The base name is copied out before type is assigned: named points into type, and the
        // assignment replaces what it points to.
        std::string base = type.get_if<DataType::Json>()    ? std::string("JSON")
                           : type.get_if<DataType::JsonB>() ? std::string("JSONB")
                                                            : named->name;
        type = custom(base + "(" + args + ")");
      } else if (named && p.check(T::Dot)) {
        // Starts from the written name and not from upper, so myschema.MyType keeps its case. Each
        // further dot adds the text of one token.
        std::string dotted = written;
        while (p.match(T::Dot)) {
          TW_TRY(const Token* part, p.advance());
          dotted += '.';
          dotted += part->text();
        }
        type = custom(std::move(dotted));
      } else if (named && !p.dialect()) {
        // With no dialect the name goes back to the case it was written in, replacing the result
        // made from the upper-case form.
        type = custom(written);
      }
    }
  }

  // 10. The tail.
  return type_tail(p, std::move(type));
}

// ------------------------------------------------------------ library entry

Result<DataType> parse_data_type(std::string_view sql, DialectType dialect,
                                 std::optional<ComplexityGuardOptions> limits) {
  // Limits given by the caller replace the dialect defaults as a whole; the two sets are not
  // merged field by field.
  const ComplexityGuardOptions effective = limits ? *limits : default_guard_options(dialect);
  // The size is checked on the caller's text before it is copied or tokenized, so an oversized
  // input costs neither step. An unset limit switches the check off.
  if (effective.max_input_bytes && sql.size() > *effective.max_input_bytes) {
    return Error::parse_guard(GuardCode::InputTooLarge, sql.size(), *effective.max_input_bytes);
  }
  // The text is copied into shared storage first, so the tokenizer works on this copy and not on
  // the caller's view.
  SharedText source = std::make_shared<const std::string>(sql);
  TW_TRY(SourceTokens tokens, tokenize_source(dialect_for_type(dialect), source));
  Parser parser(std::move(tokens), ParserOptions{effective, dialect});
  return parse_standalone_data_type(parser);
}

}  // namespace tarnwick
