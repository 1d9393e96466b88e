// MySQL's JSON calls take their paths as text ('$[2]'); a path given as a
// number is an error there (MariaDB's gives NULL), where SQLite reads a
// number as an array index (x ->> 2 is x ->> '$[2]') or a malformed path,
// PostgreSQL's -> as an array index and DuckDB's as the path '$[2]'. Such
// calls, read in the MySQL family and written for SQLite, PostgreSQL or
// DuckDB, are reported as the source is read, rather than written with the
// other meaning.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

constexpr DialectSet kMySQLFamily{D::MySQL, D::SingleStore, D::TiDB, D::Doris, D::StarRocks};

// The calls whose arguments after the document are paths (JSON_SET and its
// kin alternate paths and values).
constexpr std::string_view kPathCalls[] = {"JSON_REMOVE", "JSON_EXTRACT", "JSON_CONTAINS_PATH", "JSON_KEYS",
                                           "JSON_LENGTH", "JSON_TYPE",    "JSON_EXISTS"};
constexpr std::string_view kPathValueCalls[] = {"JSON_SET", "JSON_INSERT", "JSON_REPLACE",
                                                "JSON_ARRAY_APPEND", "JSON_ARRAY_INSERT"};

bool number(const Expression& e) {
  const Expression* x = &e;
  if (const auto* neg = e.get_if<K::Neg>()) x = &neg->this_;
  const auto* lit = x->get_if<K::Literal>();
  return lit && std::holds_alternative<ast::Literal::Number>(lit->value);
}

Result<Expression> report(Expression node, const StatementContext& context) {
  auto refused = [&] {
    return Result<Expression>(
        refuse("a JSON path given as a number", std::string(dialect_name(context.write_kind()))));
  };
  switch (node.kind()) {
    case K::JsonExtract:
      return number(node.get<K::JsonExtract>().path) ? refused()
                                                     : Result<Expression>(untouched(std::move(node)));
    case K::JsonExtractScalar:
      return number(node.get<K::JsonExtractScalar>().path) ? refused()
                                                           : Result<Expression>(untouched(std::move(node)));
    case K::JsonValue:
      return number(node.get<K::JsonValue>().path) ? refused()
                                                   : Result<Expression>(untouched(std::move(node)));
    case K::JsonQuery:
      return number(node.get<K::JsonQuery>().path) ? refused()
                                                   : Result<Expression>(untouched(std::move(node)));
    default: {
      const auto& f = node.get<K::Function>();
      std::size_t step = 0;
      for (std::string_view name : kPathCalls)
        if (word_equal(f.name, name)) step = 1;
      for (std::string_view name : kPathValueCalls)
        if (word_equal(f.name, name)) step = 2;
      if (step == 0) return untouched(std::move(node));
      for (std::size_t i = 1; i < f.args.size(); i += step)
        if (number(f.args[i])) return refused();
      return untouched(std::move(node));
    }
  }
}

}  // namespace

TW_PASS_ROW(report_mysql_number_json_paths){
    .name = "report_mysql_number_json_paths",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = kMySQLFamily,
    .write = DialectSet{DialectType::SQLite, DialectType::PostgreSQL, DialectType::DuckDB},
    .node = report,
    .kinds = {K::Function, K::JsonExtract, K::JsonExtractScalar, K::JsonValue, K::JsonQuery},
    .calls = call_name_classes(kPathCalls) | call_name_classes(kPathValueCalls),
};

}  // namespace tarnwick
