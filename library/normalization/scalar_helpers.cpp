/*
 * Rebuilds small parts of an expression tree for the normalizers: it reads literal and type
 * arguments, names the simple type of a value, and assembles guarded calls. The type readers share
 * one name table, and an unknown bare name passes through as a custom type. The position helpers
 * work as a pair: one searches a substring, the other turns the hit into a position in the whole
 * string. Nothing is kept between calls, and expressions taken by value are moved into the result,
 * so an operand needed twice is copied before its last use.
 */
#include "normalization/scalar_helpers.h"

#include <utility>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "text.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick {

using K = Kind;
using DT = ast::DataType;

namespace {

// A missing argument and one that is no u32 literal both give nullopt, so DECIMAL(10) gets
// precision 10 and no scale.
std::optional<std::uint32_t> u32_arg(const std::vector<Expression>& args, std::size_t i) {
  return i < args.size() ? number_literal_as_u32(args[i]) : std::nullopt;
}

// The comparison is exact, so callers pass upper-case text. `full` opens the second half of the
// table; without it a name such as TINYINT gives nullopt and the caller keeps it as a custom type.
std::optional<DT> named_type(const std::string& n, bool full) {
  if (n == "INT" || n == "INTEGER") return DT{DT::Int{}};
  if (n == "BIGINT") return DT{DT::BigInt{}};
  if (n == "FLOAT") return DT{DT::Float{}};
  if (n == "NUMERIC") return DT{DT::Decimal{}};
  if (n == "CHAR" || n == "NCHAR") return DT{DT::Char{}};
  if (n == "VARCHAR" || n == "NVARCHAR") return DT{DT::VarChar{}};
  if (n == "DATE") return DT{DT::Date{}};
  if (n == "DATETIME" || n == "DATETIME2") return DT{DT::Timestamp{}};
  if (!full) return std::nullopt;
  if (n == "TINYINT") return DT{DT::TinyInt{}};
  if (n == "SMALLINT") return DT{DT::SmallInt{}};
  if (n == "BIT") return DT{DT::Boolean{}};
  if (n == "REAL") return DT{DT::Float{std::nullopt, std::nullopt, true}};
  if (n == "MONEY") return DT{DT::Decimal{15, 4}};
  if (n == "SMALLMONEY") return DT{DT::Decimal{6, 4}};
  if (n == "TEXT") return DT{DT::Text{}};
  return std::nullopt;
}

// The bare word may have been parsed as an identifier or as a column. A column with a table
// qualifier is an ordinary reference and does not count.
bool named_max(const Expression& e) {
  if (const auto* id = e.get_if<K::Identifier>()) return word_equal(id->name, "MAX");
  if (const auto* col = e.get_if<K::Column>()) return !col->table && word_equal(col->name.name, "MAX");
  return false;
}

}  // namespace

// Negation recurses, so the fallback applies inside it too: -5 gives "-5", while the negation of a
// function call gives "-1".
std::string literal_text_or_one(const Expression& e) {
  if (const std::string* s = plain_string_text(e)) return *s;
  if (const std::string* n = number_text(e)) return *n;
  if (const auto* id = e.get_if<K::Identifier>()) return id->name;
  if (const auto* neg = e.get_if<K::Neg>()) return concat("-", literal_text_or_one(neg->this_));
  return "1";
}

Expression multiply_by_constant(Expression e, std::int64_t k) {
  if (const std::string* t = number_text(e)) {
    std::int64_t product = 0;
    // Text that is no 64-bit integer, or a product that overflows, falls through to a Mul node, so
    // the value never wraps. 3 with k = 7 folds to 21.
    if (auto v = parse_i64(*t); v && !__builtin_mul_overflow(*v, k, &product))
      return make_number_literal(product);
  }
  return make_binary<K::Mul>(std::move(e), make_number_literal(k));
}

// The argument can arrive as a bare name, a column, a call with lengths, or a parsed data type. An
// unknown bare name becomes a custom type, but an unknown call gives nullopt.
std::optional<DT> data_type_of_type_argument(const Expression& e) {
  if (const auto* id = e.get_if<K::Identifier>()) {
    const std::string n = ascii_upper(id->name);
    if (auto t = named_type(n, true)) return t;
    return custom_type(n);
  }
  if (const auto* col = e.get_if<K::Column>()) {
    const std::string n = ascii_upper(col->name.name);
    if (auto t = named_type(n, false)) return t;
    return custom_type(n);
  }
  if (const auto* f = e.get_if<K::Function>()) {
    const std::string n = ascii_upper(f->name);
    if (n == "CHAR" || n == "NCHAR") return DT{DT::Char{u32_arg(f->args, 0)}};
    if (n == "NUMERIC" || n == "DECIMAL") return DT{DT::Decimal{u32_arg(f->args, 0), u32_arg(f->args, 1)}};
    if (n == "VARCHAR" || n == "NVARCHAR") {
      // MAX is tested before the length is read, because it is no number and would otherwise leave
      // a VARCHAR with no length.
      if (!f->args.empty() && named_max(f->args[0])) return DT{DT::Text{}};
      DT::VarChar v;
      v.length = u32_arg(f->args, 0);
      return DT{v};
    }
    return std::nullopt;
  }
  if (const auto* t = e.get_if<K::DataType>()) {
    const auto* c = std::get_if<DT::Custom>(&t->value);
    // Only custom types need their text examined; a type that is already specific is returned
    // unchanged.
    if (!c) return *t;
    const std::string& n = c->name;
    if (n == "NCHAR") return DT{DT::Char{}};
    if (n == "NVARCHAR") return DT{DT::VarChar{}};
    if (n == "VARCHAR(MAX)" || n == "NVARCHAR(MAX)") return DT{DT::Text{}};
    const bool nchar = n.starts_with("NCHAR(");
    // The size test requires a character after the parenthesis, which keeps the unsigned length
    // below from wrapping. For "NCHAR(10)" the size is 9 and the parenthesis is at 5, so two
    // characters, "10", are taken.
    if ((nchar || n.starts_with("NVARCHAR(")) && n.size() > n.find('(') + 1) {
      const std::string_view inner = std::string_view(n).substr(n.find('(') + 1, n.size() - n.find('(') - 2);
      if (word_equal(inner, "max")) return DT{DT::Text{}};
      if (auto len = unsigned_decimal_u32(inner)) {
        if (nchar) return DT{DT::Char{len}};
        DT::VarChar v;
        v.length = len;
        return DT{v};
      }
    }
    return *t;
  }
  return std::nullopt;
}

std::string type_text_of_data_type(const DT& t) {
  if (std::holds_alternative<DT::Boolean>(t.value)) return "BOOLEAN";
  if (std::holds_alternative<DT::TinyInt>(t.value) || std::holds_alternative<DT::SmallInt>(t.value) ||
      std::holds_alternative<DT::Int>(t.value) || std::holds_alternative<DT::BigInt>(t.value)) {
    return "INTEGER";
  }
  if (std::holds_alternative<DT::Float>(t.value) || std::holds_alternative<DT::Double>(t.value))
    return "DOUBLE";
  if (std::holds_alternative<DT::Date>(t.value)) return "DATE";
  if (std::holds_alternative<DT::Timestamp>(t.value)) return "TIMESTAMP";
  // Element and field types recurse, so an array of structs becomes text like ARRAY(ROW(a INTEGER,
  // b DATE)).
  if (const auto* a = std::get_if<DT::Array>(&t.value))
    return "ARRAY(" + type_text_of_data_type(a->element_type.get()) + ")";
  if (const auto* s = std::get_if<DT::Struct>(&t.value)) {
    std::string out = "ROW(";
    for (std::size_t i = 0; i < s->fields_.size(); ++i) {
      if (i) out += ", ";
      out += s->fields_[i].name + " " + type_text_of_data_type(s->fields_[i].data_type);
    }
    return out + ")";
  }
  if (const auto* c = std::get_if<DT::Custom>(&t.value)) return c->name;
  return "VARCHAR";
}

// The type is judged from the node's shape alone. A cast answers with its target type, and a
// column or an unlisted function falls back to VARCHAR.
std::string type_text_of_expression(const Expression& e) {
  if (const auto* lit = e.get_if<K::Literal>()) {
    if (const auto* n = lit->get_if<ast::Literal::Number>()) {
      // The decimal point decides: 1.0 is DOUBLE, 10 is INTEGER.
      return n->_0.find('.') != std::string::npos ? "DOUBLE" : "INTEGER";
    }
    if (lit->is<ast::Literal::Date>()) return "DATE";
    if (lit->is<ast::Literal::Timestamp>() || lit->is<ast::Literal::Datetime>()) return "TIMESTAMP";
    return "VARCHAR";
  }
  if (e.is(K::Boolean)) return "BOOLEAN";
  if (const auto* c = e.get_if<K::Cast>()) return type_text_of_data_type(c->to);
  if (const auto* f = e.get_if<K::Function>()) {
    const std::string n = ascii_upper(f->name);
    if (n == "NOW" || n == "CURRENT_TIMESTAMP") return "TIMESTAMP";
    if (n == "CURRENT_DATE") return "DATE";
    if (n == "ROW" || n == "STRUCT") return "ROW";
    return "VARCHAR";
  }
  if (e.is(K::Array) || e.is(K::ArrayFunc)) return "ARRAY(VARCHAR)";
  if (e.is(K::Struct) || e.is(K::StructFunc)) return "ROW";
  return "VARCHAR";
}

Expression any_value_call_for_target(Expression e, DialectType target) {
  const std::string_view name = normalization_features(target).any_value_name;
  std::vector<Expression> args;
  args.push_back(std::move(e));
  return make_named_function(name, std::move(args));
}

// The arguments are moved into the NULL tests, so `call` must already own its copies of them. The
// first one seeds the OR chain, which is why the list cannot be empty.
Expression concat_ws_null_guard(std::vector<Expression> args, Expression call) {
  Expression cond = make_is_null(std::move(args[0]));
  for (std::size_t i = 1; i < args.size(); ++i)
    cond = make_or(std::move(cond), make_is_null(std::move(args[i])));
  ast::Case c;
  c.whens.emplace_back(std::move(cond), Expression::unit(K::Null));
  c.else_ = std::move(call);
  return Expression::make<K::Case>(std::move(c));
}

Expression cast_to_timestamp_ns(Expression e) { return make_cast(std::move(e), custom_type("TIMESTAMP_NS")); }

// The span points into `e` and is valid only while that expression lives unchanged. An empty array
// gives an empty span, not nullopt.
std::optional<std::span<const Expression>> array_elements_of(const Expression& e) {
  if (const auto* f = e.get_if<K::Function>(); f && word_equal(f->name, "ARRAY")) return std::span(f->args);
  if (const auto* a = e.get_if<K::Array>()) return std::span(a->expressions);
  if (const auto* a = e.get_if<K::ArrayFunc>()) return std::span(a->expressions);
  return std::nullopt;
}

Expression shifted_position(Expression found, const Expression& p, std::string_view conditional,
                            bool low_start_finds_nothing) {
  const std::optional<std::int64_t> start = literal_as_i64(p);
  // A start below 1 finds nothing; found * 0 keeps a NULL operand's NULL.
  const auto nothing = [](Expression f) {
    return make_binary<K::Mul>(std::move(f), make_number_literal(std::int64_t{0}));
  };
  // A literal start below 1 is settled here, so no conditional is written.
  if (low_start_finds_nothing && start && *start < 1) return nothing(std::move(found));
  // A start that is not an integer literal needs its test in the query itself.
  const bool guard = low_start_finds_nothing && !start;
  // `found` and `p` are copied into the tests first, because `found` is moved into the sum below.
  Expression cond = make_binary<K::Eq>(Expression(found), make_number_literal(std::int64_t{0}));
  std::optional<Expression> low;
  if (guard) low = make_binary<K::Lt>(Expression(p), make_number_literal(std::int64_t{1}));
  std::optional<Expression> low_value;
  if (guard) low_value = nothing(Expression(found));
  // Both positions count from 1, hence the minus one: a hit at 3 in a search begun at 4 is
  // position 6.
  Expression adjusted = make_binary<K::Sub>(make_binary<K::Add>(std::move(found), Expression(p)),
                                            make_number_literal(std::int64_t{1}));
  if (conditional == "CASE") {
    ast::Case c;
    c.whens.emplace_back(std::move(cond), make_number_literal(std::int64_t{0}));
    // This arm must come before the ELSE, which would otherwise shift a hit found from a low
    // start.
    if (guard) c.whens.emplace_back(std::move(*low), std::move(*low_value));
    c.else_ = std::move(adjusted);
    return Expression::make<K::Case>(std::move(c));
  }
  const auto branch = [conditional](Expression test, Expression yes, Expression no) {
    std::vector<Expression> three;
    three.push_back(std::move(test));
    three.push_back(std::move(yes));
    three.push_back(std::move(no));
    return make_named_function(conditional, std::move(three));
  };
  // The low-start test is nested in the "no" branch, giving the same order as the CASE form:
  // f(found = 0, 0, f(p < 1, found * 0, found + p - 1)).
  if (guard) adjusted = branch(std::move(*low), std::move(*low_value), std::move(adjusted));
  return branch(std::move(cond), make_number_literal(std::int64_t{0}), std::move(adjusted));
}

// The haystack is cut at `p` and passed first, then the needle, then `extra` if given. For
// 'abcabc', 'c' and 4, the search runs over 'abc', finds 3, and the shift returns 6.
Expression locate_from_position(Expression s, Expression t, Expression p, std::optional<Expression> extra,
                                std::string_view function, std::string_view conditional,
                                bool low_start_finds_nothing) {
  std::vector<Expression> sub;
  sub.push_back(std::move(s));
  sub.push_back(Expression(p));
  std::vector<Expression> args;
  args.push_back(make_named_function("SUBSTRING", std::move(sub)));
  args.push_back(std::move(t));
  if (extra) args.push_back(std::move(*extra));
  return shifted_position(make_named_function(function, std::move(args)), p, conditional,
                          low_start_finds_nothing);
}

}  // namespace tarnwick
