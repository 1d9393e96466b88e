// Scalar rules for character codes and encodings: UNICODE, the case
// conversions a BigQuery hexadecimal text leaves behind, and escape-string
// literals holding control characters.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/conversions_datetime_parts.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/more_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_builders.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/format_tokens.h"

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
// or a cast to a character type is text, a cast to a binary type bytes.
enum class HexOperand : std::uint8_t { Unknown, Text, Bytes };

HexOperand hex_operand(const Expression& x) {
  if (plain_string_text(x)) return HexOperand::Text;
  const auto* cast = x.get_if<K::Cast>();
  if (!cast) return HexOperand::Unknown;
  const auto& v = cast->to.value;
  if (std::holds_alternative<DT::Char>(v) || std::holds_alternative<DT::VarChar>(v) ||
      std::holds_alternative<DT::String>(v) || std::holds_alternative<DT::Text>(v) ||
      std::holds_alternative<DT::TextWithLength>(v))
    return HexOperand::Text;
  if (std::holds_alternative<DT::Binary>(v) || std::holds_alternative<DT::VarBinary>(v) ||
      std::holds_alternative<DT::Blob>(v))
    return HexOperand::Bytes;
  return HexOperand::Unknown;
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
  if (has_own_call(c, "UNISTR")) return call("ASCII", exprs(call("UNISTR", exprs(std::move(x)))));
  return call("ASCII", exprs(std::move(x)));
}

// DuckDB's ORD and UNICODE: the code point of the first character, and -1
// for '' (where the targets' calls give 0).
Result<Expression> code_point_of_duckdb(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression x = std::move(args_of(node)[0]);
  Rec<K::Length> length;
  length.this_ = Expression(x);
  Expression empty = make_binary<K::Eq>(Expression::make<K::Length>(std::move(length)), number(0));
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
    // bytes, come from ENCODE. An operand of unknown type stays a TO_HEX.
    const HexOperand operand = hex_operand(args_of(node)[0]);
    if (operand != HexOperand::Unknown) {
      Expression x = std::move(args_of(node)[0]);
      if (operand == HexOperand::Text)
        x = call("CONVERT_TO", exprs(std::move(x), make_string_literal("UTF8")));
      return upper_of(call("ENCODE", exprs(std::move(x), make_string_literal("hex"))));
    }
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

Result<Expression> char_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || target_row(c).char_call) return node;
  return renamed(std::move(node), "CHR");
}

namespace {

// The strftime form of a date-time format model, or nothing where a letter
// is left that no code stands for (HH, Month, quoted text, a number
// model), where the code follows a session setting (D, WW) or where a
// target writes it with another meaning (MI).
std::optional<std::string> model_as_strftime(std::string_view model) {
  std::string out = oracle_format_to_strftime(model);
  bool code = false;
  for (char ch : out) {
    if (code) {
      // %M (minutes) is held back: MySQL's DATE_FORMAT reads it as the
      // month name, and its writer does not yet turn it into %i.
      if (ch == 'u' || ch == 'U' || ch == 'M') return std::nullopt;
      code = ch == '-';
      continue;
    }
    if (ch == '%') {
      code = true;
    } else if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '"' ||
               (ch >= '0' && ch <= '9')) {
      return std::nullopt;
    }
  }
  if (out == model) return std::nullopt;
  return out;
}

}  // namespace

Result<Expression> to_char_call(Expression node, const NormalizationContext& c) {
  if (arity(node) == 2 && source_row(c).to_char_date_format_models) {
    const std::string* model = plain_string_text(args_of(node)[1]);
    if (!model) return node;
    std::optional<std::string> format = model_as_strftime(*model);
    if (!format) return node;
    Rec<K::TimeToStr> t;
    t.this_ = std::move(args_of(node)[0]);
    t.format = std::move(*format);
    return Expression::make<K::TimeToStr>(std::move(t));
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
      Rec<K::DPipe> joined;
      joined.this_ = std::move(pattern);
      joined.expression = std::move(piece);
      pattern = Expression::make<K::DPipe>(std::move(joined));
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
