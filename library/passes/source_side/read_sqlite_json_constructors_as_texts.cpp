// SQLite's json_array and json_object give a text (the JSON in its compact
// form), which meets other texts in comparisons, choices, set operations,
// MIN and MAX, LIKE, text calls and the keys of GROUP BY, PARTITION BY and
// ORDER BY. PostgreSQL's constructors give a json, which has no equality,
// order or text calls and mixes with no text; DuckDB's a JSON, which reads
// the texts it meets as JSON. Each outermost constructor is cast to a text
// (DuckDB's is the compact form SQLite writes; PostgreSQL's has a space
// after each comma and colon). A constructor among another constructor's
// values stays a JSON value, as it is in SQLite; the JSON calls that take
// it read a text as JSON; a value of an INSERT's rows or of an UPDATE's
// SET is left as it is, for a column of a JSON type.
#include <unordered_set>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

bool constructor(const Expression& e) { return e.is(K::JSONArray) || e.is(K::JsonObject); }

// Where a value stays as written: a value of a VALUES row, or the value an
// UPDATE's SET gives a column.
void mark_kept(Expression& node, std::unordered_set<const Expression*>& kept) {
  if (auto* values = node.get_if<K::Values>()) {
    for (ast::Tuple& row : values->expressions) {
      for (const Expression& x : row.expressions) kept.insert(&x);
    }
  } else if (auto* insert = node.get_if<K::Insert>()) {
    for (std::vector<Expression>& row : insert->values) {
      for (const Expression& x : row) kept.insert(&x);
    }
  } else if (auto* update = node.get_if<K::Update>()) {
    for (auto& [column, value] : update->set) kept.insert(&value);
  }
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  // Explicit stack of (node, whether it is a constructor's value): the walk
  // reaches every node, however deep.
  std::vector<std::pair<Expression*, bool>> stack{{&statement, false}};
  std::vector<Expression*> children;
  std::unordered_set<const Expression*> kept;
  while (!stack.empty()) {
    auto [node, inside] = stack.back();
    stack.pop_back();
    mark_kept(*node, kept);
    const bool here = constructor(*node);
    Expression* walked = node;
    if (here && !inside && !kept.contains(node)) {
      *node = make_cast(std::move(*node), DT{DT::Text{}});
      walked = &node->get<K::Cast>().this_;
    }
    children.clear();
    collect_children_mut(*walked, children);
    for (Expression* child : children) stack.emplace_back(child, here);
  }
  return statement;
}

}  // namespace

TW_PASS_ROW(read_sqlite_json_constructors_as_texts){
    .name = "read_sqlite_json_constructors_as_texts",
    .stage = Stage::SourceSide,
    .action = Action::Statement,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB},
    .statement = statement_row,
    .kinds = {K::JSONArray, K::JsonObject},
};

}  // namespace tarnwick
