// Reading MySQL for PostgreSQL: HEX(x) writes the upper-case hexadecimal
// digits of a number's integer value (a fraction rounded half away from
// zero, a negative value as its 64-bit two's complement) and of the bytes
// of any other value's text. PostgreSQL's TO_HEX takes integers only, so
// the value's type chooses at run time:
//
//   CASE WHEN PG_TYPEOF(x) IN ('smallint', 'integer', 'bigint', 'numeric',
//     'real', 'double precision')
//   THEN UPPER(TO_HEX(CAST(ROUND(CAST(CAST(x AS TEXT) AS DECIMAL)) AS BIGINT)))
//   ELSE UPPER(ENCODE(CONVERT_TO(CAST(x AS TEXT), 'UTF8'), 'hex')) END
//
// (each branch reads x through its text, so both take a value of any
// type). A literal's branch is known: a number literal takes the first
// (a whole one needs no rounding), a string literal the second.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;
using DT = ast::DataType;

Expression upper(Expression x) {
  ast::UnaryFunc u;
  u.this_ = std::move(x);
  return Expression::make<Kind::Upper>(std::move(u));
}

// The digits of a number literal, or of its negation; nullptr otherwise.
const std::string* literal_digits(const Expression& e, bool& negative) {
  const auto* neg = e.get_if<Kind::Neg>();
  negative = neg != nullptr;
  return number_text(neg ? neg->this_ : e);
}

Expression number_digits(Expression x, bool through_text) {
  if (through_text) x = cast(cast(std::move(x), DT{DT::Text{}}), DT{DT::Decimal{}});
  // HEX of a BIGINT, which the normalization writes as UPPER(TO_HEX(...)).
  return call("HEX", cast(call("ROUND", std::move(x)), DT{DT::BigInt{}}));
}

Expression text_digits(Expression x, bool through_text) {
  if (through_text) x = cast(std::move(x), DT{DT::Text{}});
  Expression bytes = call("CONVERT_TO", std::move(x), make_string_literal("UTF8"));
  return upper(call("ENCODE", std::move(bytes), make_string_literal("hex")));
}

Result<Expression> read_hex(Expression node, const StatementContext&) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 1 || !word_equal(f.name, "HEX")) return node;
  Expression& x = f.args[0];
  if (x.is(Kind::Null)) return std::move(x);
  bool negative = false;
  if (const std::string* digits = literal_digits(x, negative)) {
    // A whole number as it is (a negative one as a BIGINT, whose two's
    // complement has 64 bits); a fraction rounded.
    if (digits->find_first_not_of("0123456789") == std::string::npos) {
      if (negative) x = cast(std::move(x), DT{DT::BigInt{}});
      return call("HEX", std::move(x));
    }
    return number_digits(std::move(x), false);
  }
  if (string_text(x)) return text_digits(std::move(x), false);
  std::vector<Expression> names;
  for (const char* name : {"smallint", "integer", "bigint", "numeric", "real", "double precision"})
    names.push_back(make_string_literal(name));
  Expression numeric = make_in(call("PG_TYPEOF", Expression(x)), std::move(names));
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(numeric), number_digits(Expression(x), true));
  return searched_case(std::move(whens), text_digits(std::move(x), true));
}

}  // namespace

TW_PASS_ROW(read_mysql_hex_for_postgres){
    .name = "read_mysql_hex_for_postgres",
    .stage = Stage::SourceSide,
    .step = 63,
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = read_hex,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
