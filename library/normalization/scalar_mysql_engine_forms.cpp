// MySQL built-ins that PostgreSQL, SQLite and DuckDB lack by name, written
// in calls and operators those targets have where they give MySQL's
// values: JSON_UNQUOTE of a JSON_EXTRACT, FIND_IN_SET, and SPACE for
// SQLite. The
// call rows (call_routes) say for which pairs; a call outside the shapes a
// rule takes is left for the target's report.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/built_nodes.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/normalize.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

Expression as_text(Expression e) {
  if (plain_string_text(e) != nullptr) return e;
  return make_cast(std::move(e), DT{DT::Text{}});
}

// The unquoted text where the JSON text is a string's (it starts with its
// quote), the JSON text otherwise; NULL where there is none.
Result<Expression> string_unquoted(Expression unquoted, Expression json_text, const NormalizationContext& c) {
  TW_TRY(Expression tested, c.copy(json_text));
  Expression a_string = make_binary<K::Like>(std::move(tested), make_string_literal("\"%"));
  return case_when(std::move(a_string), std::move(unquoted), std::move(json_text));
}

}  // namespace

// JSON_UNQUOTE(JSON_EXTRACT(doc, path)): a string's text without its
// quotes, any other value's JSON text as the extract gives it (a number in
// its spelling, 1.50; a JSON null as 'null'), and NULL where the path finds
// nothing. The target's unquoted extract is taken for a string alone: for
// a number it gives the value (1.5), for a JSON null NULL.
Result<Expression> unquote_of_extract(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !args_of(node)[0].is(K::JsonExtract)) return node;
  auto& extract = args_of(node)[0].get<K::JsonExtract>();
  ast::JsonExtractFunc unquoted;
  TW_TRY(unquoted.this_, c.copy(extract.this_));
  TW_TRY(unquoted.path, c.copy(extract.path));
  unquoted.arrow_syntax = true;
  return string_unquoted(Expression::make<K::JsonExtractScalar>(std::move(unquoted)),
                         make_cast(std::move(args_of(node)[0]), DT{DT::Text{}}), c);
}

// The same where the extract is already the target's JSON_EXTRACT_PATH of
// the keys read as text (PostgreSQL): JSON_EXTRACT_PATH_TEXT of those keys
// gives a string's text.
Result<Expression> unquote_of_path_extract(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !args_of(node)[0].is(K::Cast)) return node;
  const Expression& extract = args_of(node)[0].get<K::Cast>().this_;
  const auto* path_call = extract.get_if<K::Function>();
  if (path_call == nullptr || !word_equal(path_call->name, "JSON_EXTRACT_PATH")) return node;
  TW_TRY(Expression unquoted, c.copy(extract));
  unquoted.get<K::Function>().name = "JSON_EXTRACT_PATH_TEXT";
  return string_unquoted(std::move(unquoted), std::move(args_of(node)[0]), c);
}

// FIND_IN_SET(s, list): the place of s among the comma-separated items of
// list, from 1; 0 where it is not one of them, where list is '' or where s
// holds a comma; NULL where either is NULL. The place is the count of
// commas up to the first ',s,' in ',list,'.
Result<Expression> find_in_set_by_commas(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  Expression item = as_text(std::move(a[0]));
  Expression list = as_text(std::move(a[1]));
  TW_TRY(Expression item_known, c.copy(item));
  TW_TRY(Expression list_known, c.copy(list));
  TW_TRY(Expression item_comma, c.copy(item));
  TW_TRY(Expression list_empty, c.copy(list));
  Expression unknown = make_or(make_is_null(std::move(item_known)), make_is_null(std::move(list_known)));
  Expression no_items = make_or(
      make_binary<K::Eq>(std::move(list_empty), make_string_literal("")),
      make_binary<K::Gt>(make_str_position(std::move(item_comma), make_string_literal(",")), number(0)));
  Expression items =
      make_dpipe(make_dpipe(make_string_literal(","), std::move(list)), make_string_literal(","));
  Expression wanted =
      make_dpipe(make_dpipe(make_string_literal(","), std::move(item)), make_string_literal(","));
  TW_TRY(Expression items_prefix, c.copy(items));
  Expression place = make_str_position(std::move(items), std::move(wanted));
  TW_TRY(Expression place_again, c.copy(place));
  Expression prefix = call("SUBSTR", exprs(std::move(items_prefix), number(1), std::move(place)));
  Expression commas_dropped = call(
      "LENGTH",
      exprs(call("REPLACE", exprs(std::move(prefix), make_string_literal(","), make_string_literal("")))));
  ast::Case out;
  out.whens.emplace_back(std::move(unknown), Expression::make<K::Null>());
  out.whens.emplace_back(std::move(no_items), number(0));
  out.else_ = make_binary<K::Sub>(std::move(place_again), std::move(commas_dropped));
  return Expression::make<K::Case>(std::move(out));
}

// SPACE(n) for a target with no call that repeats a text: PRINTF pads ''
// to a width of n, and SUBSTR keeps n characters of it, none for n below
// 1 (a negative width pads on the right), NULL for NULL. A count with a
// fraction is rounded, as MySQL reads it.
Result<Expression> spaces_by_padding(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression count = std::move(args_of(node)[0]);
  if (integer_division_operand_kind(count) != NumericKind::Integer)
    count = make_cast(call("ROUND", exprs(std::move(count))), DT{DT::BigInt{}});
  TW_TRY(Expression width, c.copy(count));
  Expression padded =
      call("PRINTF", exprs(make_string_literal("%*s"), std::move(width), make_string_literal("")));
  return call("SUBSTR", exprs(std::move(padded), number(1), std::move(count)));
}

// MySQL's calls over the bytes of a text for DuckDB, whose namesakes read
// its characters or take bytes only. MySQL reads the operand of ORD and
// TO_BASE64 as a text: an operand other than a string literal is cast to
// TEXT, so a number's digits are read as MySQL reads them.

namespace {

const ast::Function* plain_call_of_one(const Expression& node) {
  const auto* f = node.get_if<K::Function>();
  return f && !f->quoted && f->qualified_name.empty() && f->args.size() == 1 ? f : nullptr;
}

Expression read_as_text(Expression s) {
  if (plain_string_text(s)) return s;
  return make_cast(std::move(s), DT{DT::Text{}});
}

}  // namespace

// ORD(s): the first character's UTF-8 bytes as one number, the first the
// most significant (ORD('Á') is 0xC381), 0 for '' (DuckDB's ORD gives the
// code point):
//   CASE WHEN s = '' THEN 0 ELSE CAST('0x' || HEX(ENCODE(LEFT(s, 1))) AS BIGINT) END
Result<Expression> first_character_bytes(Expression node, const NormalizationContext& c) {
  if (!plain_call_of_one(node)) return node;
  Expression s = read_as_text(std::move(node.get<K::Function>().args[0]));
  TW_TRY(Expression first, c.copy(s));
  Expression digits =
      call("HEX", exprs(call("ENCODE", exprs(call("LEFT", exprs(std::move(first), number(1)))))));
  Expression value =
      make_cast(make_paren(make_dpipe(make_string_literal("0x"), std::move(digits))), DT{DT::BigInt{}});
  ast::Case bytes;
  bytes.whens.emplace_back(make_binary<K::Eq>(std::move(s), make_empty_string_literal()), number(0));
  bytes.else_ = std::move(value);
  return Expression::make<K::Case>(std::move(bytes));
}

// OCTET_LENGTH(s): the count of bytes, DuckDB's STRLEN (its OCTET_LENGTH
// takes bytes only).
Result<Expression> byte_count_as_strlen(Expression node, const NormalizationContext&) {
  if (!plain_call_of_one(node)) return node;
  return call("STRLEN", exprs(std::move(node.get<K::Function>().args[0])));
}

// The length of a text's bytes, LENGTH(CAST(s AS BLOB)) or OCTET_LENGTH of
// that cast: DuckDB's LENGTH takes no BLOB and its cast of a text to one
// refuses a character beyond ASCII, so the bytes are counted by STRLEN of
// the value read as text (a number's text, as the source's cast takes it).
namespace {

Expression* counted_cast_operand(Expression& node) {
  Expression* counted = nullptr;
  if (auto* length = node.get_if<K::Length>()) {
    counted = &length->this_;
  } else if (plain_call_of_one(node)) {
    counted = &node.get<K::Function>().args[0];
  }
  auto* cast = counted ? counted->get_if<K::Cast>() : nullptr;
  return cast ? &cast->this_ : nullptr;
}

}  // namespace

Result<Expression> byte_count_of_text_as_bytes(Expression node, const NormalizationContext&) {
  Expression* x = counted_cast_operand(node);
  if (x == nullptr) return node;
  return call("STRLEN", exprs(read_as_text(std::move(*x))));
}

// SQLite's LENGTH(CAST(x AS BLOB)), the bytes of x's text (a number's too,
// which PostgreSQL casts to no bytes and MySQL's CHAR_LENGTH counts in
// characters): OCTET_LENGTH of the text.
Result<Expression> octets_of_text_as_bytes(Expression node, const NormalizationContext&) {
  Expression* x = counted_cast_operand(node);
  if (x == nullptr) return node;
  return call("OCTET_LENGTH", exprs(read_as_text(std::move(*x))));
}

// TO_BASE64(s): the base64 text of s's bytes in lines of 76 characters, as
// MySQL writes it (DuckDB's takes bytes and writes one line):
//   RTRIM(REGEXP_REPLACE(TO_BASE64(ENCODE(s)), '(.{76})', '\1' || CHR(10), 'g'), CHR(10))
Result<Expression> base64_in_lines(Expression node, const NormalizationContext& c) {
  if (!plain_call_of_one(node)) return node;
  Expression line_end = call("CHR", exprs(number(10)));
  TW_TRY(Expression line_end_again, c.copy(line_end));
  Expression encoded = call(
      "TO_BASE64", exprs(call("ENCODE", exprs(read_as_text(std::move(node.get<K::Function>().args[0]))))));
  Expression wrapped =
      call("REGEXP_REPLACE", exprs(std::move(encoded), make_string_literal("(.{76})"),
                                   make_dpipe(make_string_literal("\\1"), std::move(line_end_again)),
                                   make_string_literal("g")));
  return call("RTRIM", exprs(std::move(wrapped), std::move(line_end)));
}

// MySQL's FROM_BASE64(s) of a text that is no padded base64 is NULL, where
// DuckDB's stops the query. MariaDB passes over blanks (space, tab, line and
// page breaks) anywhere in the text: they are taken out first, and the call
// is guarded by a full match of the base64 alphabet in groups of four.
Result<Expression> base64_decode_or_null(Expression node, const NormalizationContext& c) {
  if (!plain_call_of_one(node)) return node;
  auto& f = node.get<K::Function>();
  ast::RegexpReplaceFunc blanks;
  blanks.this_ = std::move(f.args[0]);
  blanks.pattern = make_string_literal("[ \\t\\n\\x0B\\f\\r]");
  blanks.replacement = make_string_literal("");
  blanks.flags = make_string_literal("g");
  f.args[0] = Expression::make<K::RegexpReplace>(std::move(blanks));
  ast::KindRecord<K::RegexpFullMatch>::type match;
  TW_TRY(match.this_, c.copy(f.args[0]));
  match.expression = make_string_literal("(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?");
  ast::Case guard;
  guard.whens.emplace_back(Expression::make<K::RegexpFullMatch>(std::move(match)), std::move(node));
  return Expression::make<K::Case>(std::move(guard));
}

// MySQL converts the operand of a call to the type the call takes, where
// DuckDB binds no call of a number to a text function (nor of a DECIMAL to
// an integer one) and refuses the statement:
// - ASCII(s) and BIT_LENGTH(s) read s as a text: an operand other than a
//   string literal is cast to TEXT, a number read by its digits. DuckDB
//   writes a whole DOUBLE or FLOAT with a '.0' that MySQL's text has not
//   (2.0 is '2' there; a DECIMAL keeps its scale in both), so BIT_LENGTH,
//   which counts every character, reads such a value's text without it:
//     CASE WHEN TYPEOF(s) IN ('DOUBLE', 'FLOAT')
//     THEN REGEXP_REPLACE(CAST(s AS TEXT), '\.0$', '') ELSE CAST(s AS TEXT) END
//   (where the two write a value's text otherwise, in an exponent, it
//   still differs);
// - BIT_COUNT(n) reads n as a 64-bit integer (`rounded_to_bigint`), its
//   bits counted in 64 as MySQL counts them.
// (ASCII is spelled later as the first byte of the operand's encoding,
// which the cast reaches.)
Result<Expression> operand_as_mysql_reads(Expression node, const NormalizationContext& c) {
  if (!plain_call_of_one(node)) return node;
  auto& f = node.get<K::Function>();
  Expression& s = f.args[0];
  if (word_equal(f.name, "ASCII")) {
    s = read_as_text(std::move(s));
  } else if (word_equal(f.name, "BIT_COUNT")) {
    s = rounded_to_bigint(std::move(s));
  } else if (word_equal(f.name, "BIT_LENGTH") && !plain_string_text(s)) {
    TW_TRY(Expression typed, c.copy(s));
    TW_TRY(Expression trimmed, c.copy(s));
    std::vector<Expression> floating;
    floating.push_back(make_string_literal("DOUBLE"));
    floating.push_back(make_string_literal("FLOAT"));
    ast::Case digits;
    digits.whens.emplace_back(
        make_in(call("TYPEOF", exprs(std::move(typed))), std::move(floating)),
        call("REGEXP_REPLACE", exprs(make_cast(std::move(trimmed), DT{DT::Text{}}),
                                     make_string_literal("\\.0$"), make_string_literal(""))));
    digits.else_ = make_cast(std::move(s), DT{DT::Text{}});
    s = Expression::make<K::Case>(std::move(digits));
  }
  return node;
}

// MySQL's calls over the bytes of a text for PostgreSQL, which reads a text
// by its characters and converts it to bytes by CONVERT_TO. MySQL reads the
// operand of these as a text: an operand other than a string literal is
// cast to TEXT, so a number's digits are read as MySQL reads them.
namespace {

Expression utf8_bytes(Expression s) {
  return call("CONVERT_TO", exprs(std::move(s), make_string_literal("UTF8")));
}

Expression encoded(Expression bytes, const char* format) {
  return call("ENCODE", exprs(std::move(bytes), make_string_literal(format)));
}

}  // namespace

// ORD(s): the first character's UTF-8 bytes as one number, the first the
// most significant, 0 for '':
//   CASE WHEN s = '' THEN 0 ELSE CAST(CAST('x' || LPAD(ENCODE(CONVERT_TO(
//   LEFT(s, 1), 'UTF8'), 'hex'), 16, '0') AS BIT(64)) AS BIGINT) END
Result<Expression> first_character_bytes_as_bits(Expression node, const NormalizationContext& c) {
  if (!plain_call_of_one(node)) return node;
  Expression s = read_as_text(std::move(node.get<K::Function>().args[0]));
  TW_TRY(Expression first, c.copy(s));
  Expression digits =
      call("LPAD", exprs(encoded(utf8_bytes(call("LEFT", exprs(std::move(first), number(1)))), "hex"),
                         number(16), make_string_literal("0")));
  Expression value = make_cast(
      make_cast(make_paren(make_dpipe(make_string_literal("x"), std::move(digits))), DT{DT::Bit{64}}),
      DT{DT::BigInt{}});
  ast::Case bytes;
  bytes.whens.emplace_back(make_binary<K::Eq>(std::move(s), make_empty_string_literal()), number(0));
  bytes.else_ = std::move(value);
  return Expression::make<K::Case>(std::move(bytes));
}

// TO_BASE64(s): the base64 text of s's bytes in lines of 76 characters, as
// ENCODE(CONVERT_TO(s, 'UTF8'), 'base64') writes it.
Result<Expression> base64_of_utf8_bytes(Expression node, const NormalizationContext&) {
  if (!plain_call_of_one(node)) return node;
  return encoded(utf8_bytes(read_as_text(std::move(node.get<K::Function>().args[0]))), "base64");
}

// FROM_BASE64(s): the bytes of a padded base64 text, the blanks MariaDB
// passes over taken out; NULL for any other text, where DECODE fails:
//   CASE WHEN t ~ '^(groups of four)$' THEN DECODE(t, 'base64') END
// t the text without blanks.
Result<Expression> base64_decode_when_padded(Expression node, const NormalizationContext& c) {
  if (!plain_call_of_one(node)) return node;
  ast::RegexpReplaceFunc blanks;
  blanks.this_ = read_as_text(std::move(node.get<K::Function>().args[0]));
  blanks.pattern = make_string_literal("[ \\t\\n\\x0B\\f\\r]");
  blanks.replacement = make_string_literal("");
  blanks.flags = make_string_literal("g");
  Expression text = Expression::make<K::RegexpReplace>(std::move(blanks));
  ast::RegexpFunc match;
  TW_TRY(match.this_, c.copy(text));
  match.pattern = make_string_literal("^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$");
  ast::Case guard;
  guard.whens.emplace_back(Expression::make<K::RegexpLike>(std::move(match)),
                           call("DECODE", exprs(std::move(text), make_string_literal("base64"))));
  return Expression::make<K::Case>(std::move(guard));
}

// ASCII(s) and BIT_LENGTH(s) read s as a text: an operand other than a
// string literal is cast to TEXT, a number read by its digits.
Result<Expression> operand_read_as_text(Expression node, const NormalizationContext&) {
  if (!plain_call_of_one(node)) return node;
  Expression& s = node.get<K::Function>().args[0];
  s = read_as_text(std::move(s));
  return node;
}

// BIT_COUNT(n) reads n as a 64-bit integer, rounded half away from zero
// (PostgreSQL's cast of a DOUBLE PRECISION to an integer rounds to the
// nearest even, its NUMERIC cast as MySQL), and counts the bits of its
// BIT(64): CAST(CAST(CAST(n AS DECIMAL) AS BIGINT) AS BIT(64)).
Result<Expression> bit_count_of_rounded_bits(Expression node, const NormalizationContext&) {
  if (!plain_call_of_one(node)) return node;
  Expression& n = node.get<K::Function>().args[0];
  n = make_cast(make_cast(make_cast(std::move(n), DT{DT::Decimal{}}), DT{DT::BigInt{}}), DT{DT::Bit{64}});
  return node;
}

// POINT(x, y) builds a spatial value, which the target has no type for:
// reported.
Result<Expression> spatial_value_reported(Expression node, const NormalizationContext& c) {
  const auto* f = node.get_if<K::Function>();
  if (!f || f->quoted || !f->qualified_name.empty() || f->args.size() != 2) return node;
  return refuse(std::move(node), c, "spatial values (POINT)");
}

// MySQL's calls that PostgreSQL, SQLite and DuckDB have no function of that
// name for, or one that means something else, spelled with the operators
// and date parts each of them has. Every node built here is normalized as
// the walk normalizes a node of the source, children first, so the
// operators read as the source reads them (MySQL's `/` a real division).
namespace {

using Field = ast::DateTimeField;

using built::binary;
using built::normalized;

Result<Expression> flag_case(Expression test, Expression then, Expression otherwise,
                             const NormalizationContext& c) {
  ast::Case out;
  out.whens.emplace_back(std::move(test), std::move(then));
  out.else_ = std::move(otherwise);
  return normalized(Expression::make<K::Case>(std::move(out)), c);
}

Result<Expression> extract_of(Field field, Expression x, const NormalizationContext& c) {
  ast::ExtractFunc e;
  e.this_ = std::move(x);
  e.field = std::move(field);
  return normalized(Expression::make<K::Extract>(std::move(e)), c);
}

bool plain_call(const Expression& node) {
  const auto* f = node.get_if<K::Function>();
  return f && !f->quoted && f->qualified_name.empty();
}

}  // namespace

// ISNULL(x): 1 when x is NULL, else 0.
Result<Expression> null_test_as_flag(Expression node, const NormalizationContext& c) {
  if (!plain_call_of_one(node)) return node;
  ast::IsNull test;
  test.this_ = std::move(args_of(node)[0]);
  TW_TRY(Expression is_null, normalized(Expression::make<K::IsNull>(std::move(test)), c));
  TW_TRY(Expression one, built::number(1, c));
  TW_TRY(Expression zero, built::number(0, c));
  return flag_case(std::move(is_null), std::move(one), std::move(zero), c);
}

// FIELD(x, a, b, ...): the position of the first operand equal to x, 0 when
// none is (NULL operands never equal anything).
Result<Expression> position_among_operands(Expression node, const NormalizationContext& c) {
  if (!plain_call(node) || arity(node) < 2) return node;
  auto& a = args_of(node);
  ast::Case out;
  for (std::size_t i = 1; i < a.size(); ++i) {
    TW_TRY(Expression x, c.copy(a[0]));
    TW_TRY(Expression equal, binary<K::Eq>(std::move(x), std::move(a[i]), c));
    TW_TRY(Expression place, built::number(static_cast<std::int64_t>(i), c));
    out.whens.emplace_back(std::move(equal), std::move(place));
  }
  TW_TRY(out.else_, built::number(0, c));
  return normalized(Expression::make<K::Case>(std::move(out)), c);
}

// WEEK(d) and WEEK(d, 0): the week of the year with Sunday as its first
// day, 0 for the days before the first Sunday. The Sunday on or before d
// lies on day s = DOY(d) - DOW(d) of the year; it is the ((s + 6) DIV 7)th
// Sunday of the year (s <= 0 gives 0). (n - n % 7) / 7 is exact in every
// target's arithmetic (n is never negative here), so the cast gives the
// whole quotient. Another mode is reported.
Result<Expression> sunday_week_of_year(Expression node, const NormalizationContext& c) {
  if (!plain_call(node) || arity(node) < 1 || arity(node) > 2) return node;
  auto& a = args_of(node);
  if (a.size() == 2) {
    const std::string* mode = number_text(a[1]);
    if (!mode || *mode != "0") return refuse(std::move(node), c, "WEEK with a mode other than 0");
  }
  TW_TRY(Expression day_of, c.copy(a[0]));
  TW_TRY(Expression doy, extract_of(Field{Field::DayOfYear{}}, std::move(day_of), c));
  TW_TRY(Expression dow, extract_of(Field{Field::DayOfWeek{}}, std::move(a[0]), c));
  TW_TRY(Expression sunday, binary<K::Sub>(std::move(doy), std::move(dow), c));
  TW_TRY(Expression six, built::number(6, c));
  TW_TRY(Expression shifted, binary<K::Add>(std::move(sunday), std::move(six), c));
  TW_TRY(Expression n, built::paren(std::move(shifted), c));
  TW_TRY(Expression n_again, c.copy(n));
  TW_TRY(Expression seven, built::number(7, c));
  TW_TRY(Expression rest, binary<K::Mod>(std::move(n_again), std::move(seven), c));
  TW_TRY(Expression whole_days, binary<K::Sub>(std::move(n), std::move(rest), c));
  TW_TRY(Expression whole, built::paren(std::move(whole_days), c));
  TW_TRY(Expression divisor, built::number(7, c));
  TW_TRY(Expression weeks, binary<K::Div>(std::move(whole), std::move(divisor), c));
  return normalized(make_cast(std::move(weeks), DT{DT::Int{}}), c);
}

// WEEK(d, mode) for a target whose EXTRACT has the week parts of the
// modes: mode 0 (and WEEK(d)) counts weeks from Sunday, 0 before the first
// one, as the WEEK part does; mode 5 the same from Monday, WEEK(MONDAY);
// mode 3 is the ISO week, ISOWEEK. Another mode is reported.
Result<Expression> week_mode_as_part(Expression node, const NormalizationContext& c) {
  if (!plain_call(node) || arity(node) < 1 || arity(node) > 2) return node;
  auto& a = args_of(node);
  const std::string* mode = a.size() == 2 ? number_text(a[1]) : nullptr;
  Field field{Field::Week{}};
  if (a.size() == 2) {
    if (mode && *mode == "3") {
      field = Field{Field::Custom{std::string("ISOWEEK")}};
    } else if (mode && *mode == "5") {
      field = Field{Field::WeekWithModifier{std::string("MONDAY")}};
    } else if (!mode || *mode != "0") {
      return refuse(std::move(node), c, "WEEK with a mode other than 0, 3 or 5");
    }
  }
  return extract_of(std::move(field), std::move(a[0]), c);
}

// WEEKDAY(d): Monday 0 to Sunday 6, (DOW(d) + 6) % 7.
Result<Expression> monday_weekday(Expression node, const NormalizationContext& c) {
  if (!plain_call_of_one(node)) return node;
  TW_TRY(Expression dow, extract_of(Field{Field::DayOfWeek{}}, std::move(args_of(node)[0]), c));
  TW_TRY(Expression six, built::number(6, c));
  TW_TRY(Expression sum, binary<K::Add>(std::move(dow), std::move(six), c));
  TW_TRY(Expression shifted, built::paren(std::move(sum), c));
  TW_TRY(Expression seven, built::number(7, c));
  TW_TRY(Expression day, binary<K::Mod>(std::move(shifted), std::move(seven), c));
  return built::paren(std::move(day), c);
}

// STD(x), STDDEV(x): the population standard deviation (the targets'
// STDDEV is the sample's); MySQL's STDDEV read as the sample's kind too.
Result<Expression> population_stddev(Expression node, const NormalizationContext& c) {
  ast::AggFunc pop;
  if (auto* s = node.get_if<K::Stddev>()) {
    pop.this_ = std::move(s->this_);
  } else if (plain_call_of_one(node)) {
    pop.this_ = std::move(args_of(node)[0]);
  } else {
    return node;
  }
  return normalized(Expression::make<K::StddevPop>(std::move(pop)), c);
}

// MySQL's calls that PostgreSQL and DuckDB know by the same name but read
// otherwise. The nodes built are normalized as the walk would; the call
// kept inside a guard is not handed to the routing again.
namespace {

bool known_text(const Expression& e) {
  if (plain_string_text(e)) return true;
  const auto* cast = e.get_if<K::Cast>();
  return cast && (cast->to.is<DT::Text>() || cast->to.is<DT::VarChar>() || cast->to.is<DT::Char>() ||
                  cast->to.is<DT::String>());
}

// A literal argument is never NULL and needs no test.
bool never_null(const Expression& e) { return e.is(K::Literal) || e.is(K::Boolean); }

}  // namespace

// CONCAT(a, b, c, ...) is NULL when an operand is NULL, as the `||` chain
// is; the targets' CONCAT skips NULL operands. The chain's first operand is
// cast to text when neither of the first two is a string literal, so that
// `||` finds a text operand whatever their types. CONCAT(a) is a's text,
// NULL for NULL: a || '' (which names its column as CONCAT does not, where
// a CAST would take the name of a column a).
Result<Expression> concat_as_null_keeping_chain(Expression node, const NormalizationContext& c) {
  if (!plain_call(node)) return node;
  auto& a = args_of(node);
  if (a.size() == 1) {
    if (known_text(a[0])) return std::move(a[0]);
    TW_TRY(Expression empty, normalized(make_empty_string_literal(), c));
    return normalized(make_dpipe(std::move(a[0]), std::move(empty)), c);
  }
  if (a.size() < 3) return node;
  Expression chain = std::move(a[0]);
  if (!known_text(chain) && !known_text(a[1])) {
    TW_TRY(chain, normalized(make_cast(std::move(chain), DT{DT::Text{}}), c));
  }
  for (std::size_t i = 1; i < a.size(); ++i) {
    TW_TRY(chain, normalized(make_dpipe(std::move(chain), std::move(a[i])), c));
  }
  return chain;
}

namespace {

// The arguments of a call, as the operands of a null test.
std::vector<Expression*> operands_of(std::vector<Expression>& args) {
  std::vector<Expression*> operands;
  operands.reserve(args.size());
  for (Expression& a : args) operands.push_back(&a);
  return operands;
}

}  // namespace

// GREATEST(a, b, ...) and LEAST(a, b, ...) are NULL when an argument is
// NULL; the targets' skip NULL arguments. The call is guarded:
//   CASE WHEN a IS NULL OR b IS NULL ... THEN NULL ELSE GREATEST(...) END
// with no test of a literal argument, and NULL for a NULL literal.
Result<Expression> extreme_null_when_any_null(Expression node, const NormalizationContext& c) {
  if (!plain_call(node) || arity(node) < 2) return node;
  TW_TRY(OperandNullTest test, operand_null_test(operands_of(args_of(node)), false, c));
  return null_guarded(std::move(test), std::move(node), c);
}

// CONCAT(a, b, ...) of a reader whose CONCAT gives NULL for a NULL operand,
// for a target whose CONCAT skips NULL operands and whose join does too or
// adds numbers: CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE CONCAT(a, b)
// END, the join of more than two operands a || chain where the target's
// CONCAT takes two.
Result<Expression> concat_null_when_any_null(Expression node, const NormalizationContext& c) {
  if (!plain_call(node) || arity(node) < 2) return node;
  TW_TRY(OperandNullTest test, operand_null_test(operands_of(args_of(node)), false, c));
  if (arity(node) == 2 || !target_row(c).concat_of_two_only)
    return null_guarded(std::move(test), std::move(node), c);
  auto& a = args_of(node);
  Expression chain = std::move(a[0]);
  for (std::size_t i = 1; i < a.size(); ++i) {
    TW_TRY(chain, normalized(make_dpipe(std::move(chain), std::move(a[i])), c));
  }
  return null_guarded(std::move(test), std::move(chain), c);
}

// GREATEST(a, b, ...) and LEAST(a, b, ...) skip NULL arguments (NULL only
// when every argument is); the targets' are NULL as soon as one argument is.
// Each argument becomes the first of the others that is not NULL, which
// leaves the extreme of the values that are there:
//   GREATEST(a, b, c) -> GREATEST(COALESCE(a, b, c), COALESCE(b, a, c), COALESCE(c, a, b))
// A literal stays as it is, a NULL literal is left out, and an extreme of
// one value is that value.
Result<Expression> extreme_skipping_nulls(Expression node, const NormalizationContext& c) {
  if (!plain_call(node) || arity(node) < 2) return node;
  std::vector<Expression>& args = args_of(node);
  std::vector<Expression> values;
  values.reserve(args.size());
  for (Expression& a : args) {
    if (!a.is(K::Null)) values.push_back(std::move(a));
  }
  if (values.empty()) return normalized(Expression::make<K::Null>(), c);
  if (values.size() == 1) return std::move(values.front());
  args.clear();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (never_null(values[i])) {
      TW_TRY(Expression kept, c.copy(values[i]));
      args.push_back(std::move(kept));
      continue;
    }
    ast::VarArgFunc first;
    first.expressions.reserve(values.size());
    for (std::size_t j = 0; j < values.size(); ++j) {
      const std::size_t at = j == 0 ? i : (j <= i ? j - 1 : j);
      TW_TRY(Expression e, c.copy(values[at]));
      first.expressions.push_back(std::move(e));
    }
    TW_TRY(Expression firsts, normalized(Expression::make<K::Coalesce>(std::move(first)), c));
    args.push_back(std::move(firsts));
  }
  return node;
}

// REGEXP_REPLACE(s, pattern, replacement) replaces every match; the targets
// replace the first unless given the 'g' flag. MySQL 8 names the groups of
// a replacement $N, where MariaDB and the targets name them \N: a literal
// replacement with a $ and no backslash is written with the target's
// references; one with both is read alike by neither and is reported. A
// position, occurrence or match type is reported. (The call keeps its kind
// and name, so it is not handed to the routing again.)
Result<Expression> regexp_replace_of_every_match(Expression node, const NormalizationContext& c) {
  if (!plain_call(node)) return node;
  auto& a = args_of(node);
  if (a.size() > 3)
    return refuse(std::move(node), c, "REGEXP_REPLACE with a position, occurrence or match type");
  if (a.size() != 3) return node;
  if (const std::string* text = plain_string_text(a[2]); text && text->find('$') != std::string::npos) {
    std::optional<std::string> written =
        text->find('\\') == std::string::npos
            ? dollar_groups_as_backslash(*text, target_row(c).regexp_whole_match_reference)
            : std::nullopt;
    if (!written)
      return refuse(std::move(node), c,
                    "REGEXP_REPLACE with a replacement whose $ or backslash MySQL and "
                    "MariaDB read apart");
    a[2] = make_string_literal(std::move(*written));
  }
  a.push_back(make_string_literal("g"));
  return node;
}

// IS_IPV4(s): 1 where the text of s is four decimal numbers up to 255
// joined by dots, 0 otherwise and for NULL:
//   CASE WHEN CAST(s AS TEXT) ~ '^(octet)(\.(octet)){3}$' THEN 1 ELSE 0 END
Result<Expression> dotted_quad_test(Expression node, const NormalizationContext&) {
  if (!plain_call_of_one(node)) return node;
  ast::RegexpFunc match;
  match.this_ = read_as_text(std::move(node.get<K::Function>().args[0]));
  match.pattern = make_string_literal(
      "^([01]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])(\\.([01]?[0-9]?[0-9]|2[0-4][0-9]|25[0-5])){3}$");
  return case_when(Expression::make<K::RegexpLike>(std::move(match)), number(1), number(0));
}

// JSON_UNQUOTE(s) of a value other than an extract: MariaDB reads a JSON
// string at the start of the text (after JSON's blanks; what follows it is
// passed over) and gives its text unescaped, a backslash before a character
// that names no escape standing for that character; any other text as it
// is:
//   CASE WHEN t ~ '^blanks(string)' THEN <the string's text> ELSE t END
// t the text of s. The string, each escape JSON does not name replaced by
// its character (REGEXP_REPLACE(string, '(\\["\\/bfnrtu])|\\(.)', '\1\2',
// 'g'), which takes the escapes in turn), is read as JSON for its text:
// SUBSTRING(t, pattern) and #>> '{}' for PostgreSQL, REGEXP_EXTRACT(t,
// pattern, 1) and ->> '$' for DuckDB.
namespace {

constexpr const char* kLeadingJsonString =
    "^[ \\t\\n\\r]*(\"(?:[^\"\\\\\\x01-\\x1f]|\\\\u[0-9A-Fa-f]{4}|\\\\[^u])*\")";

Result<Expression> json_string_unquoted(Expression node, bool text_path, const NormalizationContext& c) {
  if (!plain_call_of_one(node)) return node;
  Expression t = read_as_text(std::move(node.get<K::Function>().args[0]));
  TW_TRY(Expression tested, c.copy(t));
  TW_TRY(Expression kept, c.copy(t));
  ast::RegexpFunc leads;
  leads.this_ = std::move(tested);
  leads.pattern = make_string_literal(kLeadingJsonString);
  Expression string =
      text_path
          ? call("SUBSTRING", exprs(std::move(t), make_string_literal(kLeadingJsonString)))
          : call("REGEXP_EXTRACT", exprs(std::move(t), make_string_literal(kLeadingJsonString), number(1)));
  ast::RegexpReplaceFunc escapes;
  escapes.this_ = std::move(string);
  escapes.pattern = make_string_literal("(\\\\[\"\\\\/bfnrtu])|\\\\(.)");
  escapes.replacement = make_string_literal("\\1\\2");
  escapes.flags = make_string_literal("g");
  ast::JsonExtractFunc text;
  text.this_ = make_cast(Expression::make<K::RegexpReplace>(std::move(escapes)), DT{DT::Json{}});
  if (text_path) {
    text.path = make_string_literal("{}");
    text.hash_arrow_syntax = true;
  } else {
    text.path = make_string_literal("$");
    text.arrow_syntax = true;
  }
  return case_when(Expression::make<K::RegexpLike>(std::move(leads)),
                   Expression::make<K::JsonExtractScalar>(std::move(text)), std::move(kept));
}

}  // namespace

Result<Expression> json_string_unquoted_by_text_path(Expression node, const NormalizationContext& c) {
  return json_string_unquoted(std::move(node), true, c);
}

Result<Expression> json_string_unquoted_by_arrow(Expression node, const NormalizationContext& c) {
  return json_string_unquoted(std::move(node), false, c);
}

// MariaDB's ENCODE(s, key) and DECODE(s, key) are ciphers; the targets'
// namesakes convert between texts and bytes: reported.
Result<Expression> cipher_call_reported(Expression node, const NormalizationContext& c) {
  if (!plain_call(node) || arity(node) != 2) return node;
  const std::string name = ascii_upper(node.get<K::Function>().name);
  return refuse(std::move(node), c, "MariaDB's " + name + " (a cipher)");
}

}  // namespace tarnwick::scalar
