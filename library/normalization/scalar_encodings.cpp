// Scalar rules for character codes and encodings: UNICODE, the case
// conversions a BigQuery hexadecimal text leaves behind, and escape-string
// literals holding control characters.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_builders.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/format_tokens.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

using K = Kind;
using DT = ast::DataType;
using namespace norm;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

Expression upper_of(Expression e) {
  Rec<K::Upper> u;
  u.this_ = std::move(e);
  return Expression::make<K::Upper>(std::move(u));
}

Expression lower_of(Expression e) {
  Rec<K::Lower> l;
  l.this_ = std::move(e);
  return Expression::make<K::Lower>(std::move(l));
}

// What HEX reads its operand as, where the type is known: a string literal
// or a cast to a character type is text, a cast to a binary type bytes, a
// number literal without a fraction or a cast to an integer type an integer.
enum class HexOperand : std::uint8_t { Unknown, Text, Bytes, Integer };

HexOperand hex_operand(const Expression& x) {
  if (plain_string_text(x)) return HexOperand::Text;
  if (const std::string* digits = number_text(x); digits && all_digits(*digits)) return HexOperand::Integer;
  const auto* cast = x.get_if<K::Cast>();
  if (!cast) return HexOperand::Unknown;
  const auto& v = cast->to.value;
  if (std::holds_alternative<DT::TinyInt>(v) || std::holds_alternative<DT::SmallInt>(v) ||
      std::holds_alternative<DT::Int>(v) || std::holds_alternative<DT::BigInt>(v))
    return HexOperand::Integer;
  if (std::holds_alternative<DT::Char>(v) || std::holds_alternative<DT::VarChar>(v) ||
      std::holds_alternative<DT::String>(v) || std::holds_alternative<DT::Text>(v) ||
      std::holds_alternative<DT::TextWithLength>(v))
    return HexOperand::Text;
  if (std::holds_alternative<DT::Binary>(v) || std::holds_alternative<DT::VarBinary>(v) ||
      std::holds_alternative<DT::Blob>(v))
    return HexOperand::Bytes;
  return HexOperand::Unknown;
}

// The upper-case hexadecimal digits of x's UTF-8 bytes (a text), or of its
// bytes, through ENCODE.
Expression encoded_hex(Expression x, HexOperand operand) {
  if (operand == HexOperand::Text) x = call("CONVERT_TO", exprs(std::move(x), make_string_literal("UTF8")));
  return upper_of(call("ENCODE", exprs(std::move(x), make_string_literal("hex"))));
}

// HEX of an operand whose type is not known as written, chosen by its type
// at run time: a number's integer value (TO_HEX of its BIGINT, 64 bits for
// a negative one; the target refuses a number with a fraction there, which
// these readers refuse or read otherwise), bytes' own digits, any other
// value's text's bytes. Each branch reads x through its text, so all take
// a value of any type.
Expression hex_by_value_type(Expression x, const NormalizationFeatures& t) {
  auto type_of = [&] { return make_cast(call(t.value_type_call, exprs(Expression(x))), DT{DT::Text{}}); };
  std::vector<Expression> integers;
  for (std::string_view name : t.number_type_names)
    integers.push_back(make_string_literal(std::string(name)));
  Expression as_text = make_cast(Expression(x), DT{DT::Text{}});
  ast::Case out;
  out.whens.emplace_back(make_in(type_of(), std::move(integers)),
                         upper_of(call("TO_HEX", exprs(make_cast(Expression(as_text), DT{DT::BigInt{}})))));
  out.whens.emplace_back(make_in(type_of(), exprs(make_string_literal(std::string(t.bytes_type_name)))),
                         encoded_hex(make_cast(Expression(as_text), DT{DT::VarBinary{}}), HexOperand::Bytes));
  out.else_ = encoded_hex(std::move(as_text), HexOperand::Text);
  return Expression::make<K::Case>(std::move(out));
}

// TO_HEX over the arguments of call `y`.
Expression to_hex_of(Expression y) { return call("TO_HEX", std::move(y.get<K::Function>().args)); }

}  // namespace

Result<Expression> unicode_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression x = std::move(args_of(node)[0]);
  const CodePointCall form = target_row(c).code_point_call;
  if (form == CodePointCall::Unicode) return call("UNICODE", exprs(std::move(x)));
  if (form == CodePointCall::OrdOfUtf32) {
    Rec<K::ConvertToCharset> cv;
    cv.this_ = std::move(x);
    cv.dest = make_identifier_expression("utf32");
    return call("ORD", exprs(Expression::make<K::ConvertToCharset>(std::move(cv))));
  }
  if (form == CodePointCall::CodepointOfFirst) {
    Expression first = call(
        "SUBSTR", exprs(call("NULLIF", exprs(std::move(x), make_string_literal(""))), number(1), number(1)));
    return call("CODEPOINT", exprs(make_cast(std::move(first), DT{DT::VarChar{1}})));
  }
  if (has_own_call(c, "UNISTR")) return call("ASCII", exprs(call("UNISTR", exprs(std::move(x)))));
  return call("ASCII", exprs(std::move(x)));
}

// DuckDB's ORD and UNICODE: the code point of the first character, and -1
// for '' (where the targets' calls give 0).
Result<Expression> code_point_of_duckdb(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression x = std::move(args_of(node)[0]);
  Expression empty = make_binary<K::Eq>(make_length(Expression(x)), number(0));
  TW_TRY(Expression code, unicode_call(call("UNICODE", exprs(std::move(x))), c));
  ast::Case choice;
  ast::UnaryOp minus_one;
  minus_one.this_ = number(1);
  choice.whens.emplace_back(std::move(empty), Expression::make<K::Neg>(std::move(minus_one)));
  choice.else_ = std::move(code);
  return Expression::make<K::Case>(std::move(choice));
}

Result<Expression> lower_over_case(Expression node, const NormalizationContext& c) {
  auto* outer = node.get_if<K::Lower>();
  if (!outer) return node;
  Expression& x = outer->this_;
  if (const auto* f = x.get_if<K::Function>(); f && f->name == "TO_HEX") {
    if (writes_digest_calls(c, DigestCallStyle::ToHexOfBytes)) return std::move(x);
    return node;
  }
  auto* inner = x.get_if<K::Lower>();
  if (!inner) return node;
  if (writes_digest_calls(c, DigestCallStyle::ToHexOfBytes) && inner->this_.is(K::Function))
    return to_hex_of(std::move(inner->this_));
  inner->original_name.reset();
  return std::move(x);
}

Result<Expression> upper_over_lower(Expression node, const NormalizationContext& c) {
  auto* outer = node.get_if<K::Upper>();
  if (!outer || !outer->this_.is(K::Lower)) return node;
  Expression y = std::move(outer->this_.get<K::Lower>().this_);
  if (writes_digest_calls(c, DigestCallStyle::ToHexOfBytes))
    return upper_of(y.is(K::Function) ? to_hex_of(std::move(y)) : std::move(y));
  // UPPER(LOWER(y)) is UPPER(y); only a hexadecimal text, already upper
  // case, loses both conversions.
  if (const auto* f = y.get_if<K::Function>(); f && word_equal(f->name, "HEX")) return y;
  return upper_of(std::move(y));
}

Result<Expression> escape_string_literal(Expression node, const NormalizationContext& c) {
  const auto* lit = node.get_if<K::Literal>();
  const auto* e = lit ? lit->get_if<ast::Literal::EscapeString>() : nullptr;
  if (!e) return node;
  std::string_view text = e->_0;
  if (text.starts_with("e:") || text.starts_with("E:")) text.remove_prefix(2);
  std::string escaped;
  for (char ch : text) {
    if (ch == '\n') {
      escaped += "\\n";
    } else if (ch == '\r') {
      escaped += "\\r";
    } else if (ch == '\t') {
      escaped += "\\t";
    } else {
      escaped += ch;
    }
  }
  if (target_row(c).escape_strings_as_bytes) {
    // A bytes literal read as text; the generator quotes its text.
    Expression bytes =
        Expression::make<K::Literal>(ast::Literal{ast::Literal::ByteString{std::move(escaped)}});
    return make_cast(std::move(bytes), DT{DT::Text{}});
  }
  return Expression::make<K::Literal>(ast::Literal{ast::Literal::EscapeString{std::move(escaped)}});
}

Result<Expression> decode_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() == 1) {
    if (c.to(kHiveFamily)) return call("DECODE", exprs(std::move(a[0]), make_string_literal("utf-8")));
    if (c.to(kTrinoFamily)) return call("FROM_UTF8", std::move(a));
    return rebuilt_upper(std::move(node));
  }
  if (a.size() < 3 || target_row(c).decode_call) return node;
  // DECODE(expr, s1, r1, ..., [default]): NULL matches NULL.
  Expression& operand = a[0];
  ast::Case out;
  std::size_t i = 1;
  for (; i + 1 < a.size(); i += 2) {
    TW_TRY(auto when, decode_pair_to_when(operand, std::move(a[i]), std::move(a[i + 1]), c));
    out.whens.emplace_back(std::move(when.first), std::move(when.second));
  }
  if (i < a.size()) out.else_ = std::move(a[i]);
  return Expression::make<K::Case>(std::move(out));
}

Result<Expression> encode_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 1) return node;
  if (c.to(kHiveFamily)) return call("ENCODE", exprs(std::move(a[0]), make_string_literal("utf-8")));
  if (c.to(kTrinoFamily)) return call("TO_UTF8", std::move(a));
  return rebuilt_upper(std::move(node));
}

}  // namespace tarnwick::scalar

namespace tarnwick::scalar {

namespace {

constexpr const char* kAsciiPattern = "^[[:ascii:]]*$";

constexpr std::array kToHexNames{
    DialectName{DialectSet{D::PostgreSQL, D::DuckDB, D::Trino, D::Presto, D::Redshift}, "TO_HEX"},
    DialectName{kHiveFamily, "HEX"},
};
constexpr std::array kUnhexNames{
    DialectName{kHiveFamily, "UNHEX"},
    DialectName{kTrinoPresto, "FROM_HEX"},
    DialectName{kBigQuery, "FROM_HEX"},
};
constexpr std::array kLevenshteinNames{
    DialectName{kBigQuery, "EDIT_DISTANCE"},
    DialectName{kDrill, "LEVENSHTEIN_DISTANCE"},
};

bool is_digest_call(const Expression& e) {
  const auto* f = e.get_if<K::Function>();
  if (!f) return false;
  for (std::string_view name : {"MD5", "SHA1", "SHA256", "SHA512"}) {
    if (word_equal(f->name, name)) return true;
  }
  return false;
}

// The one-argument call under the target's name from `table`, or under its
// own name as written when the target has no row.
Expression one_argument_renamed(Expression node, std::span<const DialectName> table, DialectType target) {
  const std::string own = node.get<K::Function>().name;
  return renamed(std::move(node), name_for(target, table, own));
}

// The call with a 'utf-8' character set appended, under `name`.
Expression with_utf8(Expression node, std::string_view name) {
  auto& a = args_of(node);
  a.push_back(make_string_literal("utf-8"));
  return call(name, std::move(a));
}

Expression upper_case_similarity(Expression node, std::string_view name) {
  auto& a = args_of(node);
  Expression sim = call(name, exprs(upper_of(std::move(a[0])), upper_of(std::move(a[1]))));
  return make_cast(make_binary<K::Mul>(std::move(sim), number(100)), DT{DT::Int{}});
}

}  // namespace

Result<Expression> hex_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  const bool upper_case_source = source_row(c).hex_digits_upper_case;
  const NormalizationFeatures& t = target_row(c);
  // DuckDB's HEX writes upper-case digits, as these readers' HEX and TO_HEX
  // do; its call table writes a TO_HEX as LOWER(HEX(x)), the lower-case text
  // of PostgreSQL's and BigQuery's TO_HEX.
  if (writes_digest_calls(c, DigestCallStyle::HexTextDigests) && upper_case_source)
    return renamed(std::move(node), "HEX");
  if (t.hex_of_text_as_encode && upper_case_source) {
    // TO_HEX there takes integers: the digits of a text's UTF-8 bytes, or of
    // bytes, come from ENCODE. An operand of unknown type is told by its
    // type at run time where the target can ask, else it stays a TO_HEX.
    const HexOperand operand = hex_operand(args_of(node)[0]);
    if (operand == HexOperand::Text || operand == HexOperand::Bytes)
      return encoded_hex(std::move(args_of(node)[0]), operand);
    if (operand == HexOperand::Unknown && !t.value_type_call.empty())
      return hex_by_value_type(std::move(args_of(node)[0]), t);
  }
  if (t.to_hex_lower_case && upper_case_source) return upper_of(renamed(std::move(node), "TO_HEX"));
  // The upper-case TO_HEX of these readers takes bytes (Trino) or gives a
  // number's digits, which the target's passes write from its HEX.
  if (t.hex_of_bytes_is_hex && upper_case_source) return renamed(std::move(node), "HEX");
  if (t.hex_only_upper_case && !upper_case_source) return lower_of(renamed(std::move(node), "HEX"));
  if (t.hex_only_upper_case) return renamed(std::move(node), "HEX");
  return one_argument_renamed(std::move(node), kToHexNames, c.target);
}

Result<Expression> unhex_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  // BigQuery's digests return bytes: they go through their hexadecimal text.
  if (writes_digest_calls(c, DigestCallStyle::ToHexOfBytes) && is_digest_call(args_of(node)[0])) {
    return call("FROM_HEX", exprs(call("TO_HEX", std::move(args_of(node)))));
  }
  return one_argument_renamed(std::move(node), kUnhexNames, c.target);
}

Result<Expression> to_base64_call(Expression node, const NormalizationContext& c) {
  const std::string_view name = target_row(c).to_base64_name;
  if (arity(node) != 1 || name.empty()) return node;
  return renamed(std::move(node), name);
}

Result<Expression> from_base64_call(Expression node, const NormalizationContext& c) {
  const std::string_view name = target_row(c).from_base64_name;
  if (arity(node) != 1 || name.empty()) return node;
  return renamed(std::move(node), name);
}

Result<Expression> to_utf8_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !c.to(kSparkDatabricks)) return node;
  return with_utf8(std::move(node), "ENCODE");
}

Result<Expression> from_utf8_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !c.to(kSparkDatabricks)) return node;
  return with_utf8(std::move(node), "DECODE");
}

// CHAR(n) as CHR(n) where the target's CHAR is no such call; CHAR of
// several codes as the CHR of each joined with ||, the CHR of a code known
// only at run time made '' where it is NULL (CHAR skips a NULL code).
Result<Expression> char_call(Expression node, const NormalizationContext& c) {
  if (arity(node) == 0 || target_row(c).char_call) return node;
  if (arity(node) == 1) return renamed(std::move(node), "CHR");
  return make_char_codes_joined("CHR", std::move(args_of(node)));
}

namespace {

// The elements of an Oracle date-time format model (upper case; matched
// with letters folded, the longest first). TH, SP and their pairs are
// suffixes of the element before them.
constexpr std::string_view kModelElements[] = {
    "SYYYY", "YYYY", "Y,YYY", "YYY",   "YY",  "Y",  "IYYY",  "IYY", "IY",   "I",    "RRRR", "RR",  "SCC",
    "CC",    "Q",    "MM",    "MONTH", "MON", "RM", "WW",    "IW",  "W",    "DDD",  "DD",   "DAY", "DY",
    "D",     "J",    "HH24",  "HH12",  "HH",  "MI", "SSSSS", "SS",  "FF1",  "FF2",  "FF3",  "FF4", "FF5",
    "FF6",   "FF7",  "FF8",   "FF9",   "FF",  "AM", "A.M.",  "PM",  "P.M.", "AD",   "A.D.", "BC",  "B.C.",
    "TZH",   "TZM",  "TZR",   "TZD",   "DS",  "DL", "TS",    "TH",  "SP",   "SPTH", "THSP",
};
// The further elements of PostgreSQL's templates: milliseconds, microseconds,
// the seconds past midnight (where Oracle reads SSSS as two SS) and the
// time zone's abbreviation.
constexpr std::string_view kTemplateElements[] = {"MS", "US", "SSSS", "TZ"};

bool is_model_suffix(std::string_view upper) {
  return upper == "TH" || upper == "SP" || upper == "SPTH" || upper == "THSP";
}

bool folded_starts_with(std::string_view text, std::string_view upper) {
  if (text.size() < upper.size()) return false;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    char ch = text[i];
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    if (ch != upper[i]) return false;
  }
  return true;
}

// The element (upper case) that starts `text`, or empty; PostgreSQL's
// further elements under its reading (`templates`).
std::string_view model_element(std::string_view text, bool templates) {
  std::string_view best;
  for (std::string_view e : kModelElements) {
    if (e.size() > best.size() && folded_starts_with(text, e)) best = e;
  }
  if (!templates) return best;
  for (std::string_view e : kTemplateElements) {
    if (e.size() > best.size() && folded_starts_with(text, e)) best = e;
  }
  return best;
}

// The pieces of a date-time model: each element with the fill mode that
// holds over it (Oracle's FM turns the padding off, and back on, for the
// rest of the model; PostgreSQL's, read with `fill_per_element` (which
// also reads its further elements), is the prefix of the one element after
// it), the text between them as it is. None for what is
// not read as a date model here: a number model (a digit outside an
// element), a letter that starts no element, an unterminated quote.
struct ModelPiece {
  std::string_view text;
  std::string_view element;  // upper case; empty for literal text
  bool unpadded = false;
};

std::optional<std::vector<ModelPiece>> model_pieces(std::string_view model, bool fill_per_element) {
  std::vector<ModelPiece> pieces;
  bool unpadded = false;
  // Under the per-element reading, whether an FM waits for its element.
  bool prefix = false;
  std::size_t pos = 0;
  while (pos < model.size()) {
    const std::string_view rest = model.substr(pos);
    if (rest[0] == '"') {
      const std::size_t close = rest.find('"', 1);
      if (close == std::string_view::npos) return std::nullopt;
      pieces.push_back({rest.substr(0, close + 1), {}, unpadded});
      prefix = false;
      pos += close + 1;
      continue;
    }
    if (folded_starts_with(rest, "FM")) {
      if (fill_per_element) {
        prefix = true;
      } else {
        unpadded = !unpadded;
      }
      pos += 2;
      continue;
    }
    if (const std::string_view e = model_element(rest, fill_per_element); !e.empty()) {
      // A suffix (TH, SP) belongs to the element before it, whose fill
      // mode it keeps.
      const bool suffix_of_unpadded = is_model_suffix(e) && !pieces.empty() && pieces.back().unpadded;
      pieces.push_back({rest.substr(0, e.size()), e, unpadded || prefix || suffix_of_unpadded});
      prefix = false;
      pos += e.size();
      continue;
    }
    if (is_ascii_letter(rest[0]) || (rest[0] >= '0' && rest[0] <= '9')) return std::nullopt;
    pieces.push_back({rest.substr(0, 1), {}, unpadded});
    prefix = false;
    ++pos;
  }
  return pieces;
}

// The model with its fill modes written for a TO_CHAR that reads FM as
// `reading` says: before each element it holds over (`FillPerElement`),
// or where the padding changes (`Same`, FM a toggle).
std::string model_with_fill_modes(const std::vector<ModelPiece>& pieces, ToCharModelReading reading) {
  std::string out;
  bool unpadded = false;
  for (const ModelPiece& p : pieces) {
    if (!p.element.empty() && !is_model_suffix(p.element)) {
      if (reading == ToCharModelReading::FillPerElement) {
        if (p.unpadded) out += "FM";
      } else if (p.unpadded != unpadded) {
        out += "FM";
        unpadded = p.unpadded;
      }
    }
    out += p.text;
  }
  return out;
}

// Whether the target's notation has no code of the 12-hour clock that the
// generator writes for %I.
bool twelve_hour_missing(TimeToStrForm form) {
  return form == TimeToStrForm::DateFormatTokens || form == TimeToStrForm::ToCharTokens ||
         form == TimeToStrForm::ToCharTemplate || form == TimeToStrForm::TimeToStr;
}

// The codes the target's formatting call writes an unpadded number with,
// after its '%': strftime's "-d" (which the generator writes as the
// target's pattern letter or FM template where it has one), MySQL's and
// Trino's e, c, k and l; empty where it has none (ClickHouse's %e is
// padded with a blank). Unpadded minutes are held back: most formatting
// calls have no such code.
std::string_view unpadded_code(TimeToStrForm form, char letter) {
  constexpr std::string_view kDashCodes[] = {"-d", "-m", "-H", "-I", "-S", "-j"};
  std::string_view letters;
  switch (form) {
    case TimeToStrForm::DateFormat:
      switch (letter) {
        case 'd':
          return "e";
        case 'm':
          return "c";
        case 'H':
          return "k";
        case 'I':
          return "l";
        default:
          return {};
      }
    case TimeToStrForm::FormatDateTime:
    case TimeToStrForm::ToCharBasicCodes:
    case TimeToStrForm::TimeToStr:
      return {};
    case TimeToStrForm::DateFormatTokens:
    case TimeToStrForm::ToCharTokens:
      letters = "dmHIS";  // Java's pattern letters
      break;
    case TimeToStrForm::ToCharTemplate:
      letters = "dmHS";  // FMDD, FMMM, FMHH24 and FMSS
      break;
    default:
      letters = "dmHISj";
      break;
  }
  if (letters.find(letter) == std::string_view::npos) return {};
  for (std::string_view code : kDashCodes) {
    if (code[1] == letter) return code;
  }
  return {};
}

enum class NameCase : std::uint8_t { Kept, Upper, Lower };

// How the target's formatting call writes the English names of days and
// months: the codes of the abbreviated names (%a, %b) and of the full ones
// (%A and %B in strftime; empty where none is known).
struct NameCodes {
  bool abbreviated = false;
  char full_day = 0;
  char full_month = 0;
};

NameCodes name_codes(TimeToStrForm form) {
  switch (form) {
    case TimeToStrForm::Strftime:
    case TimeToStrForm::FormatDateFirst:
    case TimeToStrForm::StrftimeFormatFirst:
    case TimeToStrForm::ToCharStrftime:
      return {true, 'A', 'B'};
    case TimeToStrForm::DateFormat:
      return {true, 'W', 'M'};
    case TimeToStrForm::FormatDateTime:
      return {true, 0, 0};
    default:
      return {};
  }
}

// A day or month name element as its %-code (a and b, 1 and 2 for the
// full names), with the letter case its spelling asks for; none for a spelling whose
// case is mixed otherwise, or a full name padded to nine characters.
std::optional<std::pair<char, NameCase>> name_element(const ModelPiece& p, NameCodes codes) {
  const std::string_view e = p.element;
  char code = 0;
  if (e == "DY" || e == "MON") {
    if (!codes.abbreviated) return std::nullopt;
    code = e == "DY" ? 'a' : 'b';
  } else if (e == "DAY" || e == "MONTH") {
    if (!p.unpadded) return std::nullopt;
    if ((e == "DAY" ? codes.full_day : codes.full_month) == 0) return std::nullopt;
    // A digit, which starts no element, stands for the target's code of
    // the full name until the codes are written.
    code = e == "DAY" ? '1' : '2';
  } else {
    return std::nullopt;
  }
  const std::string_view t = p.text;
  bool upper = true;
  bool lower = true;
  for (char ch : t.substr(1)) {
    upper = upper && ch >= 'A' && ch <= 'Z';
    lower = lower && ch >= 'a' && ch <= 'z';
  }
  const bool first_upper = t[0] >= 'A' && t[0] <= 'Z';
  if (first_upper && upper) return std::pair{code, NameCase::Upper};
  if (first_upper && lower) return std::pair{code, NameCase::Kept};
  if (!first_upper && lower) return std::pair{code, NameCase::Lower};
  return std::nullopt;
}

struct StrftimeModel {
  std::string format;
  NameCase names = NameCase::Kept;
};

// Whether the target's formatting call takes its format as %-codes with
// any other character as literal text (a literal % written %%); the
// pattern-letter and template notations would read letters as fields.
bool percent_notation(TimeToStrForm form) {
  switch (form) {
    case TimeToStrForm::Strftime:
    case TimeToStrForm::DateFormat:
    case TimeToStrForm::FormatDateFirst:
    case TimeToStrForm::ToCharStrftime:
    case TimeToStrForm::FormatDateTime:
    case TimeToStrForm::StrftimeFormatFirst:
      return true;
    default:
      return false;
  }
}

// Whether the target's formatting call writes the (padded) strftime code
// `code` as strftime does (`unpadded_code` says which unpadded ones it has): the numbers of the date and the
// clock everywhere (the 12-hour clock where the notation has one); AM/PM, the fraction of the second and the
// ISO year and week only where the call is known to have them (SQLite's ISO year and week are written by its
// own transform).
bool form_writes(TimeToStrForm form, char code) {
  if (form == TimeToStrForm::ToCharBasicCodes)
    return std::string_view("YymdHMS").find(code) != std::string_view::npos;
  if (code == 'I') return !twelve_hour_missing(form);
  if (std::string_view("YymdjHMS").find(code) != std::string_view::npos) return true;
  std::string_view further;
  switch (form) {
    case TimeToStrForm::Strftime:
      further = "pfgGV";
      break;
    case TimeToStrForm::DateFormat:
      further = "pfGV";
      break;
    case TimeToStrForm::FormatDateFirst:
    case TimeToStrForm::ToCharStrftime:
      further = "pGV";
      break;
    case TimeToStrForm::FormatDateTime:
      further = "p";
      break;
    case TimeToStrForm::StrftimeFormatFirst:
      further = "GV";
      break;
    default:
      break;
  }
  return further.find(code) != std::string_view::npos;
}

// The letter case an AM/PM element asks of the whole result: none for AM
// or PM (every call writes them in capitals), lower case for am or pm;
// none other is read.
std::optional<std::optional<NameCase>> meridiem_case(std::string_view text) {
  if (text == "AM" || text == "PM") return std::optional<NameCase>{};
  if (text == "am" || text == "pm") return std::optional<NameCase>{NameCase::Lower};
  return std::nullopt;
}

// The strftime form of a date-time format model, or nothing where an
// element has no code the target's call writes alike (a padded Month, Q,
// WW, D, J, SSSS, a time zone, a suffix, a number model), for an unpadded
// element the call has no code for (unpadded minutes among them), and for
// literal text a pattern-letter notation would read as fields. Each
// element is looked up whole in the one table of element codes
// (`model_element_code`); text in double quotes and the characters between
// elements are literal text. Minutes are %M, or %i where the target's
// formatting call reads %M as the month's name (`minutes_as_i`); MySQL's
// codes of the ISO year and week are %x and %v. Names of days and months
// (and am/pm) are written in the case of the model's spelling: a model
// whose names are all upper case (or all lower case) is the target's name
// in that case, which holds for the whole result where its literal text is
// in that case too.
std::optional<StrftimeModel> pieces_as_strftime(const std::vector<ModelPiece>& pieces, TimeToStrForm form);

std::optional<StrftimeModel> model_as_strftime(std::string_view model, bool fill_per_element,
                                               TimeToStrForm form) {
  std::optional<std::vector<ModelPiece>> pieces = model_pieces(model, fill_per_element);
  if (!pieces) return std::nullopt;
  return pieces_as_strftime(*pieces, form);
}

// The same of the model's pieces.
std::optional<StrftimeModel> pieces_as_strftime(const std::vector<ModelPiece>& pieces, TimeToStrForm form) {
  const bool minutes_as_i = form == TimeToStrForm::DateFormat || form == TimeToStrForm::FormatDateTime;
  const bool percent = percent_notation(form);
  const NameCodes codes = name_codes(form);
  std::string written;
  std::optional<NameCase> names;
  auto take_case = [&names](NameCase c) {
    if (names && *names != c) return false;
    names = c;
    return true;
  };
  bool any_code = false;
  bool literal_upper = false;
  bool literal_lower = false;
  for (const ModelPiece& p : pieces) {
    if (p.element.empty()) {
      std::string_view text = p.text;
      if (text[0] == '"') {
        // A backslash escapes a quote inside quoted text: not read here.
        text = text.substr(1, text.size() - 2);
        if (!percent || text.find('\\') != std::string_view::npos) return std::nullopt;
      }
      for (char ch : text) {
        // The other notations' writers copy a % that no code follows.
        if (ch == '%' && percent) written += '%';
        if (is_ascii_letter(ch) || (ch >= '0' && ch <= '9')) {
          if (!percent) return std::nullopt;
          literal_upper = literal_upper || (ch >= 'A' && ch <= 'Z');
          literal_lower = literal_lower || (ch >= 'a' && ch <= 'z');
        }
        written += ch;
      }
      continue;
    }
    if (const auto name = name_element(p, codes)) {
      if (!take_case(name->second)) return std::nullopt;
      written += '%';
      written += name->first == '1' ? codes.full_day : name->first == '2' ? codes.full_month : name->first;
      any_code = true;
      continue;
    }
    char code = model_element_code(p.element);
    if (code == 0 || (!p.unpadded && !form_writes(form, code))) return std::nullopt;
    if (code == 'p') {
      const auto meridiem = meridiem_case(p.text);
      if (!meridiem || p.unpadded) return std::nullopt;
      if (*meridiem && !take_case(**meridiem)) return std::nullopt;
    }
    any_code = true;
    written += '%';
    if (p.unpadded) {
      const std::string_view unpadded = unpadded_code(form, code);
      if (unpadded.empty()) return std::nullopt;
      written += unpadded;
      continue;
    }
    if (code == 'M' && minutes_as_i) code = 'i';
    if (form == TimeToStrForm::DateFormat && code == 'G') code = 'x';
    if (form == TimeToStrForm::DateFormat && code == 'V') code = 'v';
    written += code;
  }
  if (!any_code) return std::nullopt;
  if ((names == NameCase::Upper && literal_lower) || (names == NameCase::Lower && literal_upper))
    return std::nullopt;
  return StrftimeModel{std::move(written), names.value_or(NameCase::Kept)};
}

// Whether every element of the model is one the target's TO_CHAR reads
// alike (a toggle of the fill mode is none).
bool elements_listed(std::string_view model, bool fill_per_element,
                     std::span<const std::string_view> listed) {
  if (model.find("FM") != std::string_view::npos || model.find("fm") != std::string_view::npos ||
      model.find("Fm") != std::string_view::npos || model.find("fM") != std::string_view::npos)
    return false;
  std::optional<std::vector<ModelPiece>> pieces = model_pieces(model, fill_per_element);
  if (!pieces) return false;
  for (const ModelPiece& p : *pieces) {
    if (p.element.empty()) continue;
    if (std::find(listed.begin(), listed.end(), p.element) == listed.end()) return false;
  }
  return true;
}

// The tokens of the any-case reading (`AnyCaseTokens`) and the PostgreSQL
// template element that writes the same text: the numbers padded, MON and
// DY in capitals and small letters ('Mar', 'Tue'), MMMM the full month's
// name unpadded, AM and PM the meridiem in capitals, FF1-FF6 the fraction's
// first digits, TZH and TZM the offset. Tried in this order at each place,
// letters folded.
struct TokenTemplate {
  std::string_view token;
  std::string_view element;
};
constexpr TokenTemplate kAnyCaseTokens[] = {
    {"YYYY", "YYYY"}, {"YY", "YY"},     {"MMMM", "FMMonth"}, {"MON", "Mon"}, {"MM", "MM"},   {"DD", "DD"},
    {"DY", "Dy"},     {"HH24", "HH24"}, {"HH12", "HH12"},    {"MI", "MI"},   {"SS", "SS"},   {"AM", "AM"},
    {"PM", "PM"},     {"FF1", "FF1"},   {"FF2", "FF2"},      {"FF3", "FF3"}, {"FF4", "FF4"}, {"FF5", "FF5"},
    {"FF6", "FF6"},   {"TZH", "TZH"},   {"TZM", "TZM"},
};

// A model of the any-case tokens as the PostgreSQL template that writes the
// same text; none where a letter or digit outside double quotes starts no
// token above (a number model, HH, FF7 ..., a name spelled otherwise), for
// quoted text with a backslash, and for an unterminated quote. Two tokens
// that abut with the same letter (YYYYYY, DDDY) are refused too: a
// target's notation would read the letters written for them as one field.
std::optional<std::string> any_case_tokens_as_template(std::string_view model) {
  std::string out;
  std::size_t pos = 0;
  // The last letter of a token that ends where the next one starts.
  char abutting = 0;
  while (pos < model.size()) {
    const std::string_view rest = model.substr(pos);
    const char before = abutting;
    abutting = 0;
    if (rest[0] == '"') {
      const std::size_t close = rest.find('"', 1);
      if (close == std::string_view::npos) return std::nullopt;
      const std::string_view quoted = rest.substr(0, close + 1);
      if (quoted.find('\\') != std::string_view::npos) return std::nullopt;
      out += quoted;
      pos += quoted.size();
      continue;
    }
    const TokenTemplate* hit = nullptr;
    for (const TokenTemplate& row : kAnyCaseTokens) {
      if (folded_starts_with(rest, row.token)) {
        hit = &row;
        break;
      }
    }
    if (hit) {
      if (before == hit->token.front()) return std::nullopt;
      out += hit->element;
      pos += hit->token.size();
      abutting = hit->token.back();
      continue;
    }
    if (is_ascii_letter(rest[0]) || (rest[0] >= '0' && rest[0] <= '9')) return std::nullopt;
    out += rest[0];
    ++pos;
  }
  return out;
}

// Whether two elements of the model abut with the same letter (MMMM read
// as two MM, YYYYYY): a target's notation would read the letters written
// for them as one field.
bool same_letter_elements_abut(std::string_view model) {
  std::optional<std::vector<ModelPiece>> pieces = model_pieces(model, false);
  if (!pieces) return false;
  for (std::size_t i = 1; i < pieces->size(); ++i) {
    const ModelPiece& a = (*pieces)[i - 1];
    const ModelPiece& b = (*pieces)[i];
    if (!a.element.empty() && !b.element.empty() && a.element.back() == b.element.front()) return true;
  }
  return false;
}

// TO_CHAR(x, model) of Oracle's or PostgreSQL's: the formatting of a
// date-time where the model has a strftime form; kept where the target's
// TO_CHAR reads the model alike (FM written as the target reads it, a
// toggle or the prefix of one element); refused where the model would
// reach a call that reads it otherwise (a number model, Q, J, SSSSS, a
// padded name ...). A source that reads only some elements as Oracle
// does (`Listed`) or has tokens of its own (`AnyCaseTokens`) has every other
// model refused, whatever the target.
// The elements a strftime code has no form of that the targets writing
// MySQL's or strftime's codes spell with other calls: a day or month name
// padded to nine characters, RPAD(name, 9, ' '), and SSSS, the seconds past
// midnight, the sum of the clock's fields as a text. The model is the
// target's formatting of the runs of other pieces joined by || with them;
// none where the model holds neither, or a run has no strftime form.
bool padded_name(const ModelPiece& p) { return !p.unpadded && (p.element == "DAY" || p.element == "MONTH"); }

Expression formatted(Expression value, std::string format, NameCase names) {
  Rec<K::TimeToStr> r;
  r.this_ = std::move(value);
  r.format = std::move(format);
  Expression written = Expression::make<K::TimeToStr>(std::move(r));
  if (names == NameCase::Kept) return written;
  ast::UnaryFunc u;
  u.this_ = std::move(written);
  return names == NameCase::Upper ? Expression::make<K::Upper>(std::move(u))
                                  : Expression::make<K::Lower>(std::move(u));
}

Result<std::optional<Expression>> model_as_joined_parts(const Expression& value, std::string_view model,
                                                        bool fill_per_element, TimeToStrForm form,
                                                        const NormalizationContext& c) {
  using R = std::optional<Expression>;
  if (form != TimeToStrForm::DateFormat && form != TimeToStrForm::Strftime) return R{};
  std::optional<std::vector<ModelPiece>> pieces = model_pieces(model, fill_per_element);
  if (!pieces || std::none_of(pieces->begin(), pieces->end(),
                              [](const ModelPiece& p) { return padded_name(p) || p.element == "SSSS"; }))
    return R{};
  const NameCodes codes = name_codes(form);
  std::vector<Expression> parts;
  std::vector<ModelPiece> run;
  // The run of other pieces: its literal text alone, or its formatting.
  auto flush = [&]() -> Result<bool> {
    if (run.empty()) return true;
    if (std::all_of(run.begin(), run.end(), [](const ModelPiece& p) { return p.element.empty(); })) {
      std::string text;
      for (const ModelPiece& p : run) {
        std::string_view t = p.text;
        if (t[0] == '"') {
          t = t.substr(1, t.size() - 2);
          if (t.find('\\') != std::string_view::npos) return false;
        }
        text += t;
      }
      parts.push_back(make_string_literal(std::move(text)));
    } else {
      std::optional<StrftimeModel> f = pieces_as_strftime(run, form);
      if (!f) return false;
      TW_TRY(Expression v, c.copy(value));
      parts.push_back(formatted(std::move(v), std::move(f->format), f->names));
    }
    run.clear();
    return true;
  };
  for (const ModelPiece& p : *pieces) {
    if (!padded_name(p) && p.element != "SSSS") {
      run.push_back(p);
      continue;
    }
    TW_TRY(bool flushed, flush());
    if (!flushed) return R{};
    if (p.element == "SSSS") {
      auto field = [&](ast::DateTimeField f) -> Result<Expression> {
        TW_TRY(Expression v, c.copy(value));
        return Expression::make<K::Extract>(
            ast::ExtractFunc{make_cast(std::move(v), DT{DT::Timestamp{}}), std::move(f)});
      };
      TW_TRY(Expression hours, field(ast::DateTimeField{ast::DateTimeField::Hour{}}));
      TW_TRY(Expression minutes, field(ast::DateTimeField{ast::DateTimeField::Minute{}}));
      TW_TRY(Expression seconds, field(ast::DateTimeField{ast::DateTimeField::Second{}}));
      Expression sum = make_binary<K::Add>(
          make_binary<K::Add>(make_binary<K::Mul>(std::move(hours), make_number_literal(std::int64_t{3600})),
                              make_binary<K::Mul>(std::move(minutes), make_number_literal(std::int64_t{60}))),
          std::move(seconds));
      parts.push_back(make_cast(std::move(sum), DT{DT::Text{}}));
      continue;
    }
    ModelPiece unpadded = p;
    unpadded.unpadded = true;
    const auto name = name_element(unpadded, codes);
    if (!name) return R{};
    TW_TRY(Expression v, c.copy(value));
    std::string format = "%";
    format += name->first == '1' ? codes.full_day : codes.full_month;
    parts.push_back(
        make_named_function("RPAD", {formatted(std::move(v), std::move(format), name->second),
                                     make_number_literal(std::int64_t{9}), make_string_literal(" ")}));
  }
  TW_TRY(bool flushed, flush());
  if (!flushed || parts.empty()) return R{};
  Expression joined = std::move(parts[0]);
  for (std::size_t i = 1; i < parts.size(); ++i) joined = make_dpipe(std::move(joined), std::move(parts[i]));
  return R{std::move(joined)};
}

Result<Expression> model_to_char(Expression node, const NormalizationContext& c) {
  const NormalizationFeatures& s = source_row(c);
  const NormalizationFeatures& t = target_row(c);
  if (c.same_pair() || s.to_char_models_read_by_target_transform.contains(c.target)) return node;
  ToCharModelReading source_reading = s.to_char_source_model_reading != ToCharModelReading::None
                                          ? s.to_char_source_model_reading
                                          : s.to_char_model_reading;
  const std::string* model = plain_string_text(args_of(node)[1]);
  // A source that reads a few elements only, or tokens of its own, is read
  // here as Oracle's model or as PostgreSQL's template that writes the same:
  // `read` holds that template where it is spelled otherwise.
  std::optional<std::string> read;
  if (source_reading == ToCharModelReading::Listed || source_reading == ToCharModelReading::AnyCaseTokens) {
    if (!model) return refuse(std::move(node), c, "TO_CHAR with a format that is not a literal");
    if (source_reading == ToCharModelReading::Listed) {
      if (!elements_listed(*model, false, s.to_char_source_model_elements) ||
          same_letter_elements_abut(*model))
        return refuse(std::move(node), c, "TO_CHAR with the format '" + *model + "'");
      source_reading = ToCharModelReading::Same;
    } else {
      read = any_case_tokens_as_template(*model);
      if (!read) return refuse(std::move(node), c, "TO_CHAR with the format '" + *model + "'");
      source_reading = ToCharModelReading::FillPerElement;
    }
  }
  const bool fill_per_element = source_reading == ToCharModelReading::FillPerElement;
  if (t.to_char_model_reading == source_reading || t.to_char_models_by_own_transform) {
    if (read && *read != *model) args_of(node)[1] = make_string_literal(*read);
    return node;
  }
  if (!model) {
    if (t.to_char_model_reading != ToCharModelReading::None) return node;
    return refuse(std::move(node), c, "TO_CHAR with a format that is not a literal");
  }
  const std::string_view text = read ? std::string_view(*read) : std::string_view(*model);
  const TimeToStrForm form = generator_features(c.target).time_to_str_form;
  // A target with no formatting call the writer knows would get
  // TIME_TO_STR, which it does not have. A target whose TO_CHAR reads the
  // source's elements keeps the call, its fill modes written as it reads
  // them (the writer's template marks each unpadded element with FM, which
  // Oracle reads as a toggle).
  const bool reads_elements = t.to_char_model_reading == ToCharModelReading::Same ||
                              t.to_char_model_reading == ToCharModelReading::FillPerElement;
  std::optional<StrftimeModel> format;
  if (form != TimeToStrForm::TimeToStr && !reads_elements)
    format = model_as_strftime(text, fill_per_element, form);
  if (format) return formatted(std::move(args_of(node)[0]), std::move(format->format), format->names);
  if (!reads_elements) {
    TW_TRY(std::optional<Expression> joined,
           model_as_joined_parts(args_of(node)[0], text, fill_per_element, form, c));
    if (joined) return std::move(*joined);
  }
  switch (t.to_char_model_reading) {
    case ToCharModelReading::Same:
    case ToCharModelReading::FillPerElement:
      if (std::optional<std::vector<ModelPiece>> pieces = model_pieces(text, fill_per_element)) {
        std::string written = model_with_fill_modes(*pieces, t.to_char_model_reading);
        if (written != *model) args_of(node)[1] = make_string_literal(std::move(written));
      }
      return node;
    case ToCharModelReading::Listed:
      if (elements_listed(text, fill_per_element, t.to_char_model_elements)) {
        if (read && *read != *model) args_of(node)[1] = make_string_literal(*read);
        return node;
      }
      break;
    case ToCharModelReading::None:
    case ToCharModelReading::AnyCaseTokens:
      break;
  }
  return refuse(std::move(node), c, "TO_CHAR with the format '" + *model + "'");
}

}  // namespace

Result<Expression> to_char_call(Expression node, const NormalizationContext& c) {
  const NormalizationFeatures& s = source_row(c);
  if (arity(node) == 2 && s.to_char_date_format_models) return model_to_char(std::move(node), c);
  // Oracle's TO_CHAR(x) writes a date in the session's NLS format (and a
  // number in its own shortest form): no other engine's call is the same.
  if (arity(node) == 1 && s.to_char_date_format_models &&
      s.to_char_model_reading == ToCharModelReading::Same) {
    if (target_row(c).to_char_model_reading == ToCharModelReading::Same) return node;
    return refuse(std::move(node), c, "TO_CHAR without a format");
  }
  if (arity(node) != 1 || !target_row(c).one_argument_to_char_is_string_cast) return node;
  return make_cast(std::move(args_of(node)[0]), custom_type("STRING"));
}

Result<Expression> string_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !c.from(kSparkDatabricks)) return node;
  DT to = c.to(kHiveFamily) ? custom_type("STRING") : DT{DT::Text{}};
  return make_cast(std::move(args_of(node)[0]), std::move(to));
}

Result<Expression> strtol_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2 || !c.to(kTrinoPresto)) return node;
  return renamed(std::move(node), "FROM_BASE");
}

Result<Expression> levenshtein_call(Expression node, const NormalizationContext& c) {
  if (const std::string_view bounded = target_row(c).bounded_levenshtein_name; !bounded.empty())
    return arity(node) == 6 ? renamed_in_place(std::move(node), bounded) : std::move(node);
  const std::string_view name = name_for(c.target, kLevenshteinNames, {});
  return name.empty() ? std::move(node) : renamed_in_place(std::move(node), name);
}

Result<Expression> editdist3_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2 || !c.to(kSparkDatabricks)) return node;
  return renamed(std::move(node), "LEVENSHTEIN");
}

// Snowflake's similarity is an integer percentage that ignores letter
// case; DuckDB's and ClickHouse's are fractions of 1 that do not.
Result<Expression> jarowinkler_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  if (const std::string_view name = target_row(c).jaro_winkler_fraction_name; !name.empty())
    return upper_case_similarity(std::move(node), name);
  return call("JAROWINKLER_SIMILARITY", std::move(args_of(node)));
}

// IS_ASCII(x) in the target's own test: a regular expression over the
// ASCII class, or a GLOB for any character outside 0x01-0x7F.
Result<Expression> is_ascii_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression x = std::move(args_of(node)[0]);
  const NormalizationFeatures& t = target_row(c);
  if (t.ascii_test_as_regex_match) {
    Rec<K::RegexpLike> r;
    r.this_ = std::move(x);
    r.pattern = make_string_literal(kAsciiPattern);
    return make_paren(Expression::make<K::RegexpLike>(std::move(r)));
  }
  if (t.ascii_test_as_regexp_like_call) {
    return call("REGEXP_LIKE", exprs(std::move(x), make_string_literal(kAsciiPattern)));
  }
  if (t.ascii_test_as_glob) {
    Expression bytes =
        Expression::make<K::Literal>(ast::Literal{ast::Literal::HexString{"2a5b5e012d7f5d2a"}});
    Expression glob = make_binary<K::Glob>(std::move(x), make_cast(std::move(bytes), DT{DT::Text{}}));
    return make_paren(make_not(std::move(glob)));
  }
  if (c.to(kTsqlFamily)) {
    // PATINDEX finds the first byte outside 0x00-0x7F under a binary
    // collation; none found is 0.
    Rec<K::Convert> bytes;
    bytes.this_ = Expression::make<K::Literal>(ast::Literal{ast::Literal::HexNumber{"255b5e002d7f5d25"}});
    bytes.to = DT{DT::Text{}};
    Rec<K::Collation> binary;
    binary.this_ = Expression::make<K::Convert>(std::move(bytes));
    binary.collation = "Latin1_General_BIN";
    Expression found =
        call("PATINDEX", exprs(Expression::make<K::Collation>(std::move(binary)), std::move(x)));
    return make_paren(make_binary<K::Eq>(std::move(found), number(0)));
  }
  if (t.ascii_test_with_chr_pattern) {
    // '^[' || CHR(1) || '-' || CHR(127) || ']*$': the range of the ASCII
    // characters after NUL.
    Expression pattern = make_string_literal("^[");
    for (Expression piece : exprs(call("CHR", exprs(number(1))), make_string_literal("-"),
                                  call("CHR", exprs(number(127))), make_string_literal("]*$"))) {
      pattern = make_dpipe(std::move(pattern), std::move(piece));
    }
    return call("NVL",
                exprs(call("REGEXP_LIKE", exprs(std::move(x), std::move(pattern))), make_column("TRUE")));
  }
  return call("IS_ASCII", exprs(std::move(x)));
}

Result<Expression> to_number_node(Expression node, const NormalizationContext&) {
  auto* t = node.get_if<K::ToNumber>();
  if (!t || t->format || t->precision || t->scale || t->safe) return node;
  return make_cast(std::move(t->this_), DT{DT::Double{}});
}

}  // namespace tarnwick::scalar
