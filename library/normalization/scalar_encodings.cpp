// Scalar rules for character codes and encodings: UNICODE, the case
// conversions a BigQuery hexadecimal text leaves behind, and escape-string
// literals holding control characters.
#include <string>
#include <utility>

#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/functions_660_756.h"
#include "expressions/nodes/queries.h"
#include "normalization/dialect_sets.h"
#include "normalization/helpers.h"
#include "normalization/scalar_builders.h"
#include "normalization/scalar_rules.h"
#include "text.h"

namespace tarnwick::scalar {

using K = Kind;
using DT = ast::DataType;
using namespace norm;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

constexpr DialectSet kUnicodeTargets{D::DuckDB, D::SQLite};
constexpr DialectSet kOracle{D::Oracle};
constexpr DialectSet kDecodeKeepTargets{D::Snowflake,  D::Spark,    D::Redshift, D::Oracle,
                                        D::Databricks, D::Teradata, D::Vertica};

Expression upper_of(Expression e) {
  Rec<K::Upper> u;
  u.this_ = std::move(e);
  return Expression::make<K::Upper>(std::move(u));
}

// TO_HEX over the arguments of call `y`.
Expression to_hex_of(Expression y) { return call("TO_HEX", std::move(y.get<K::Function>().args)); }

}  // namespace

Result<Expression> unicode_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression x = std::move(args_of(node)[0]);
  if (c.to(kUnicodeTargets)) return call("UNICODE", exprs(std::move(x)));
  if (c.to(kMySQL)) {
    Rec<K::ConvertToCharset> cv;
    cv.this_ = std::move(x);
    cv.dest = make_identifier_expression("utf32");
    return call("ORD", exprs(Expression::make<K::ConvertToCharset>(std::move(cv))));
  }
  if (c.to(kOracle)) return call("ASCII", exprs(call("UNISTR", exprs(std::move(x)))));
  return call("ASCII", exprs(std::move(x)));
}

Result<Expression> lower_over_case(Expression node, const NormalizationContext& c) {
  auto* outer = node.get_if<K::Lower>();
  if (!outer) return node;
  Expression& x = outer->this_;
  if (const auto* f = x.get_if<K::Function>(); f && f->name == "TO_HEX") {
    if (c.to(kBigQuery)) return std::move(x);
    return node;
  }
  auto* inner = x.get_if<K::Lower>();
  if (!inner) return node;
  if (c.to(kBigQuery) && inner->this_.is(K::Function)) return to_hex_of(std::move(inner->this_));
  inner->original_name.reset();
  return std::move(x);
}

Result<Expression> upper_over_lower(Expression node, const NormalizationContext& c) {
  auto* outer = node.get_if<K::Upper>();
  if (!outer || !outer->this_.is(K::Lower)) return node;
  Expression y = std::move(outer->this_.get<K::Lower>().this_);
  if (c.to(kBigQuery)) return upper_of(y.is(K::Function) ? to_hex_of(std::move(y)) : std::move(y));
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
  if (c.to(kBigQuery)) {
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
  if (a.size() < 3 || c.to(kDecodeKeepTargets)) return node;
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
