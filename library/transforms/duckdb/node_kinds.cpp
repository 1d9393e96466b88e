// The node kinds DuckDB lacks or spells otherwise, each rewritten into a
// call or expression DuckDB has: one rule per kind, on a node whose
// children are already rewritten.
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/node_text.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/encoding_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "expressions/nodes/xml_functions.h"
#include "text.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/index_key_prefix.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using namespace duckdb_build;

// One operand kind replaced by a call of that operand.
template <K Kind_>
Expression unary_call(Expression node, const char* name) {
  return call(name, std::move(node.get<Kind_>().this_));
}

template <K Kind_>
Expression binary_call(Expression node, const char* name) {
  auto& r = node.get<Kind_>();
  return call(name, std::move(r.this_), std::move(r.expression));
}

// The rounding of FLOOR(x, d) and CEIL(x, d):
// ROUND(F(x * POWER(10, d)) / POWER(10, d), d).
Expression round_to_digits(const char* name, Expression x, Expression d) {
  if (const std::string* text = number_text(d); text && text->find('.') != std::string::npos)
    d = cast(std::move(d), ast::DataType{ast::DataType::Int{}});
  if (x.is(K::Add) || x.is(K::Sub) || x.is(K::Mul) || x.is(K::Div)) x = paren(std::move(x));
  Expression power = call("POWER", number(10), d);
  Expression scaled = call(name, make_binary<K::Mul>(std::move(x), power));
  return call("ROUND", make_binary<K::Div>(std::move(scaled), std::move(power)), std::move(d));
}

Result<Expression> date_arithmetic(Expression node) {
  const bool add = node.is(K::DateAdd);
  auto& r = add ? node.get<K::DateAdd>() : node.get<K::DateSub>();
  Expression amount = std::move(r.interval);
  if (!amount.is(K::Interval)) amount = interval(std::move(amount), r.unit);
  if (add) return make_binary<K::Add>(std::move(r.this_), std::move(amount));
  return make_binary<K::Sub>(std::move(r.this_), std::move(amount));
}

Result<Expression> last_day(Expression node) {
  auto& r = node.get<K::LastDay>();
  if (!r.unit) return call("LAST_DAY", std::move(r.this_));
  const char* unit = "MONTH";
  if (r.unit->is<ast::DateTimeField::Year>()) unit = "YEAR";
  if (r.unit->is<ast::DateTimeField::Day>()) unit = "DAY";
  if (r.unit->is<ast::DateTimeField::Week>()) unit = "WEEK";
  if (r.unit->is<ast::DateTimeField::Quarter>()) unit = "QUARTER";
  return rewrite_duckdb_function_call(call("LAST_DAY", std::move(r.this_), make_identifier_expression(unit)));
}

// Day and month names through STRFTIME: '%a' / '%b' for the abbreviated
// names, '%A' / '%B' for the full ones.
template <K Kind_>
Expression name_of_date(Expression node, const char* full, const char* abbreviated) {
  auto& r = node.get<Kind_>();
  const bool short_name =
      r.abbreviated && r.abbreviated->is(K::Boolean) && r.abbreviated->template get<K::Boolean>().value_;
  return call("STRFTIME", std::move(r.this_), make_string_literal(short_name ? abbreviated : full));
}

// The digest kinds give the digest's bytes; DuckDB's digest calls give
// its hexadecimal text, which UNHEX turns back into the bytes.
Result<Expression> digest_bytes(Expression node) {
  if (node.is(K::SHA1Digest)) return call("UNHEX", call("SHA1", std::move(node.get<K::SHA1Digest>().this_)));
  if (node.is(K::MD5Digest)) {
    auto& r = node.get<K::MD5Digest>();
    if (!r.expressions.empty()) return refuse("MD5 digest of several arguments", "duckdb");
    return call("UNHEX", call("MD5", std::move(r.this_)));
  }
  auto& r = node.get<K::SHA2Digest>();
  if (r.length && *r.length != 256)
    return refuse("SHA-2 digest of " + std::to_string(*r.length) + " bits", "duckdb");
  return call("UNHEX", call("SHA256", std::move(r.this_)));
}

// An unquoted @name without a table is a variable or parameter of the
// source; DuckDB reads @name as the absolute value of the column name.
Result<Expression> at_name(Expression node) {
  const auto& c = node.get<K::Column>();
  if (c.table || c.name.quoted || c.name.name.size() < 2 || c.name.name.front() != '@') return node;
  return refuse("the variable " + c.name.name, "duckdb");
}

// Whether an operand is known to be a decimal or a double: a number
// literal with a point or an exponent, a cast to such a type, FLOOR or CEIL
// (a double or decimal here, of an integer too), or a sum, difference,
// product or negation with such an operand.
bool fractional_operand(const Expression& e) {
  if (e.is(K::Floor) || e.is(K::Ceil)) return true;
  if (const auto* neg = e.get_if<K::Neg>()) return fractional_operand(neg->this_);
  if (const auto* paren = e.get_if<K::Paren>()) return fractional_operand(paren->this_);
  const ast::BinaryOp* r = e.is(K::Add)   ? &e.get<K::Add>()
                           : e.is(K::Sub) ? &e.get<K::Sub>()
                           : e.is(K::Mul) ? &e.get<K::Mul>()
                                          : nullptr;
  if (r) return fractional_operand(r->left) || fractional_operand(r->right);
  if (const std::string* text = number_text(e)) return text->find_first_of(".eE") != std::string::npos;
  if (const auto* c = e.get_if<K::Cast>()) {
    using T = ast::DataType;
    const auto& v = c->to.value;
    return std::holds_alternative<T::Decimal>(v) || std::holds_alternative<T::Double>(v) ||
           std::holds_alternative<T::Float>(v);
  }
  return false;
}

// An integer division (MariaDB's DIV, Snowflake's and others' integer
// quotient) truncates; DuckDB's // of a decimal or double divides exactly.
// With an operand known to be fractional the quotient is taken of
// a - a % b, a multiple of b, and ROUND drops the last bits of the division.
Result<Expression> int_div(Expression node) {
  auto& d = node.get<K::IntDiv>();
  if (!fractional_operand(d.this_) && !fractional_operand(d.expression)) return node;
  auto operand = [](Expression e) {
    return e.is(K::Column) || e.is(K::Literal) || e.is(K::Cast) || e.is(K::Paren) ? std::move(e)
                                                                                  : paren(std::move(e));
  };
  Expression a = operand(std::move(d.this_));
  Expression b = operand(std::move(d.expression));
  ast::BinaryFunc q;
  q.this_ = paren(make_binary<K::Sub>(a, make_binary<K::Mod>(a, b)));
  q.expression = std::move(b);
  return call("ROUND", Expression::make<K::IntDiv>(std::move(q)));
}

// CAST('Zoë' AS BLOB): DuckDB reads a text cast to bytes as escaped ASCII
// and refuses any other character; the bytes of the text are ENCODE's. A
// literal with a backslash keeps its cast (the readers read escapes in it).
Result<Expression> text_to_bytes(Expression node) {
  auto& c = node.get<K::Cast>();
  using T = ast::DataType;
  const auto& to = c.to.value;
  if (!std::holds_alternative<T::VarBinary>(to) && !std::holds_alternative<T::Blob>(to)) return node;
  const std::string* text = string_text(c.this_);
  if (!text || text->find('\\') != std::string::npos) return node;
  bool ascii = true;
  for (char ch : *text) ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
  if (ascii) return node;
  return call("ENCODE", std::move(c.this_));
}

// NORMALIZE(s [, NFC]) as NFC_NORMALIZE(s), the one form DuckDB has; the
// other forms (NFD, NFKC, NFKD) and case folding it lacks.
Result<Expression> normalize(Expression node) {
  auto& n = node.get<K::Normalize>();
  const bool nfc = !n.form || ascii_upper(dotted_column_name(*n.form)) == "NFC";
  if (!nfc || n.is_casefold) return refuse("NORMALIZE to a form other than NFC", "duckdb");
  return call("NFC_NORMALIZE", std::move(n.this_));
}

Result<Expression> rewrite_node(Expression node) {
  switch (node.kind()) {
    case K::Column:
      return at_name(std::move(node));
    case K::IntDiv:
      return int_div(std::move(node));
    case K::Cast:
      return text_to_bytes(std::move(node));
    // Table functions and scripts DuckDB has no form of.
    case K::JSONTable:
      return refuse("JSON_TABLE", "duckdb");
    case K::XMLElement:
      return refuse("XMLELEMENT", "duckdb");
    case K::XMLTable:
      return refuse("XMLTABLE", "duckdb");
    case K::QueryTransform:
      return refuse("TRANSFORM ... USING a script", "duckdb");
    case K::CreateIndex:
      if (std::optional<Error> prefix = index_key_prefix(node, "duckdb")) return std::move(*prefix);
      return node;
    case K::Dayname:
      return name_of_date<K::Dayname>(std::move(node), "%A", "%a");
    case K::Monthname:
      return name_of_date<K::Monthname>(std::move(node), "%B", "%b");
    case K::SHA1Digest:
    case K::MD5Digest:
    case K::SHA2Digest:
      return digest_bytes(std::move(node));
    case K::BitwiseXor: {
      auto& r = node.get<K::BitwiseXor>();
      return call("XOR", std::move(r.left), std::move(r.right));
    }
    case K::Split: {
      auto& r = node.get<K::Split>();
      return call("STR_SPLIT", std::move(r.this_), std::move(r.delimiter));
    }
    case K::UnixMillis:
      return unary_call<K::UnixMillis>(std::move(node), "EPOCH_MS");
    case K::UnixMicros:
      return unary_call<K::UnixMicros>(std::move(node), "EPOCH_US");
    case K::IsNan:
      return unary_call<K::IsNan>(std::move(node), "ISNAN");
    case K::Normalize:
      return normalize(std::move(node));
    // PostgreSQL's capitals after every non-alphanumeric character DuckDB
    // has no call for.
    case K::Initcap:
      return refuse("INITCAP", "duckdb");
    case K::IsInf:
      return unary_call<K::IsInf>(std::move(node), "ISINF");
    case K::DayOfWeek:
      // The kind counts from Sunday = 1 (as MySQL and Spark do); DuckDB's
      // DAYOFWEEK from Sunday = 0.
      return paren(make_binary<K::Add>(unary_call<K::DayOfWeek>(std::move(node), "DAYOFWEEK"), number(1)));
    case K::DayOfWeekIso:
      return unary_call<K::DayOfWeekIso>(std::move(node), "ISODOW");
    case K::DayOfMonth:
      return unary_call<K::DayOfMonth>(std::move(node), "DAYOFMONTH");
    case K::DayOfYear:
      return unary_call<K::DayOfYear>(std::move(node), "DAYOFYEAR");
    case K::WeekOfYear:
      return unary_call<K::WeekOfYear>(std::move(node), "WEEKOFYEAR");
    case K::TimeStrToUnix:
      return unary_call<K::TimeStrToUnix>(std::move(node), "EPOCH");
    case K::TimeToUnix:
      return unary_call<K::TimeToUnix>(std::move(node), "EPOCH");
    case K::SHA:
      return unary_call<K::SHA>(std::move(node), "SHA1");
    case K::ArrayAppend:
      return binary_call<K::ArrayAppend>(std::move(node), "LIST_APPEND");
    case K::ArrayPrepend: {
      auto& r = node.get<K::ArrayPrepend>();
      return call("LIST_PREPEND", std::move(r.expression), std::move(r.this_));
    }
    case K::CosineDistance: {
      auto& r = node.get<K::CosineDistance>();
      return call("LIST_COSINE_DISTANCE", std::move(r.this_), std::move(r.expression));
    }
    case K::EuclideanDistance: {
      auto& r = node.get<K::EuclideanDistance>();
      return call("LIST_DISTANCE", std::move(r.this_), std::move(r.expression));
    }
    case K::Literal: {
      const auto& lit = node.get<K::Literal>();
      if (const auto* hex = lit.get_if<ast::Literal::HexString>())
        return call("UNHEX", make_string_literal(hex->_0));
      if (const auto* bytes = lit.get_if<ast::Literal::ByteString>()) {
        Expression text = Expression::make<K::Literal>(ast::Literal(ast::Literal::EscapeString{bytes->_0}));
        return cast(std::move(text), ast::DataType{ast::DataType::VarBinary{}});
      }
      return node;
    }
    case K::SafeCast:
      return Expression::make<K::TryCast>(std::move(node.get<K::SafeCast>()));
    case K::IfNull:
    case K::Nvl: {
      auto& r = node.is(K::IfNull) ? node.get<K::IfNull>() : node.get<K::Nvl>();
      return make_coalesce(make_expression_list(std::move(r.this_), std::move(r.expression)));
    }
    case K::Coalesce:
      node.get<K::Coalesce>().original_name.reset();
      return node;
    case K::IfFunc: {
      auto& r = node.get<K::IfFunc>();
      std::vector<std::tuple<Expression, Expression>> whens;
      whens.emplace_back(std::move(r.condition), std::move(r.true_value));
      return searched_case(std::move(whens), std::move(r.false_value));
    }
    case K::Nvl2: {
      auto& r = node.get<K::Nvl2>();
      std::vector<std::tuple<Expression, Expression>> whens;
      whens.emplace_back(negate(is_null(std::move(r.this_))), std::move(r.true_value));
      return searched_case(std::move(whens), std::move(r.false_value));
    }
    case K::Rand:
      if (node.get<K::Rand>().seed) return node;
      return Expression::unit(K::Random);
    case K::ArrayFunc:
      node.get<K::ArrayFunc>().bracket_notation = true;
      return node;
    case K::GenerateSeries: {
      auto& r = node.get<K::GenerateSeries>();
      if (!r.start && r.end) r.start = number(0);
      return node;
    }
    case K::Floor: {
      auto& r = node.get<K::Floor>();
      if (!r.scale) return node;
      return round_to_digits("FLOOR", std::move(r.this_), std::move(*r.scale));
    }
    case K::Ceil: {
      auto& r = node.get<K::Ceil>();
      if (!r.decimals) return node;
      return round_to_digits("CEIL", std::move(r.this_), std::move(*r.decimals));
    }
    case K::DateAdd:
    case K::DateSub:
      return date_arithmetic(std::move(node));
    case K::AddMonths:
      return rewrite_duckdb_function_call(binary_call<K::AddMonths>(std::move(node), "ADD_MONTHS"));
    case K::NextDay:
      return rewrite_duckdb_function_call(binary_call<K::NextDay>(std::move(node), "NEXT_DAY"));
    case K::LastDay:
      return last_day(std::move(node));
    case K::In: {
      auto& r = node.get<K::In>();
      r.this_ = rewrite_arrow_json_extract(std::move(r.this_));
      if (!r.not_) return node;
      r.not_ = false;
      return negate(std::move(node));
    }
    case K::Not: {
      auto& r = node.get<K::Not>();
      r.this_ = rewrite_arrow_json_extract(std::move(r.this_));
      return node;
    }
    default:
      break;
  }
  return node;
}

// Binary operators: an arrow JSON extraction operand goes in parentheses.
Result<Expression> wrap_arrow_operands(Expression node) {
  auto* op = static_cast<ast::BinaryOp*>(node.payload());
  op->left = rewrite_arrow_json_extract(std::move(op->left));
  op->right = rewrite_arrow_json_extract(std::move(op->right));
  return node;
}

}  // namespace

bool is_arrow_json_extract(const Expression& e) {
  return (e.is(K::JsonExtract) && e.get<K::JsonExtract>().arrow_syntax) ||
         (e.is(K::JsonExtractScalar) && e.get<K::JsonExtractScalar>().arrow_syntax);
}

Expression rewrite_arrow_json_extract(Expression e) {
  // Not `arrow ? paren(...) : e`: the conditional would copy `e`, the
  // whole operand, on every level of a NOT or IN chain.
  if (!is_arrow_json_extract(e)) return e;
  return paren(std::move(e));
}

TW_PASS_ROW(duckdb_node_kinds){
    .name = "duckdb_node_kinds",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::DuckDB},
    .dialects = DialectSet{DialectType::DuckDB},
    .node = node_only<rewrite_node>,
    .kinds = {K::Column,
              K::IntDiv,
              K::Cast,
              K::JSONTable,
              K::XMLElement,
              K::XMLTable,
              K::QueryTransform,
              K::CreateIndex,
              K::Dayname,
              K::Monthname,
              K::SHA1Digest,
              K::MD5Digest,
              K::SHA2Digest,
              K::BitwiseXor,
              K::Split,
              K::UnixMillis,
              K::UnixMicros,
              K::IsNan,
              K::IsInf,
              K::DayOfWeek,
              K::DayOfWeekIso,
              K::DayOfMonth,
              K::DayOfYear,
              K::WeekOfYear,
              K::TimeStrToUnix,
              K::TimeToUnix,
              K::SHA,
              K::ArrayAppend,
              K::ArrayPrepend,
              K::CosineDistance,
              K::EuclideanDistance,
              K::Literal,
              K::SafeCast,
              K::IfNull,
              K::Nvl,
              K::Coalesce,
              K::IfFunc,
              K::Nvl2,
              K::Rand,
              K::ArrayFunc,
              K::GenerateSeries,
              K::Floor,
              K::Ceil,
              K::DateAdd,
              K::DateSub,
              K::AddMonths,
              K::NextDay,
              K::LastDay,
              K::In,
              K::Not,
              K::Normalize,
              K::Initcap},
};

TW_PASS_ROW(duckdb_arrow_operands){
    .name = "duckdb_arrow_operands",
    .stage = Stage::DialectNodes,
    .after = {"duckdb_node_kinds",
              "the per-node rows of duckdb share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .write = DialectSet{DialectType::DuckDB},
    .dialects = DialectSet{DialectType::DuckDB},
    .node = node_only<wrap_arrow_operands>,
    .kinds = {K::And, K::Or, K::Add, K::Sub, K::Mul, K::Div, K::Mod, K::Eq, K::Neq, K::Lt, K::Lte, K::Gt,
              K::Gte, K::Concat},
};

}  // namespace tarnwick
