// Calls of another dialect that SQLite has by the same name but runs with
// another meaning, written in the form that keeps the reader's:
//
// - JSON_QUOTE(x) and JSON_VALID(x) are NULL for a NULL x, where SQLite's
//   give 'null' and 0: CASE WHEN x IS NOT NULL THEN JSON_QUOTE(x) END.
// - PRINTF('') and FORMAT('') (an empty format) are '', where SQLite's give
//   NULL.
// - The keys of JSON_OBJECT are the text of any value, where SQLite's must
//   be text: a key that is no text literal is CAST(key AS TEXT).
// - TYPEOF names the reader's types (VARCHAR, DECIMAL(10,2)), SQLite's its
//   storage classes; SOUNDEX codes NULL and letters past ASCII otherwise
//   ('?000' for NULL): both are reported.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

bool text_literal(const Expression& e, bool empty_only) {
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return false;
  const auto* text = std::get_if<ast::Literal::String>(&lit->value);
  return text && (!empty_only || text->_0.empty());
}

Expression when_known(Expression x, Expression value) {
  ast::IsNull known;
  known.this_ = std::move(x);
  known.not_ = true;
  ast::Case c;
  c.whens.emplace_back(Expression::make<K::IsNull>(std::move(known)), std::move(value));
  return Expression::make<K::Case>(std::move(c));
}

Expression as_text(Expression key) {
  if (text_literal(key, false)) return key;
  ast::Cast cast;
  cast.this_ = std::move(key);
  cast.to = ast::DataType{ast::DataType::Text{}};
  return make_cast_node(std::move(cast));
}

Error unsupported_here(std::string feature) { return Error::unsupported(std::move(feature), "sqlite"); }

Result<Expression> write_call(Expression node, const StatementContext&) {
  switch (node.kind()) {
    case K::Typeof:
      return unsupported_here("TYPEOF (SQLite names storage classes, not types)");
    case K::Soundex:
      return unsupported_here("SOUNDEX (SQLite codes NULL and non-ASCII letters otherwise)");
    case K::JsonObject: {
      for (auto& [key, value] : node.get<K::JsonObject>().pairs) key = as_text(std::move(key));
      return node;
    }
    default:
      break;
  }
  auto& f = node.get<K::Function>();
  if (f.quoted || !f.qualified_name.empty()) return node;
  const UpperKey name(f.name);
  const std::string_view n = name.view();
  if ((n == "JSON_QUOTE" || n == "JSON_VALID") && f.args.size() == 1) {
    if (f.args[0].is(K::Literal)) return node;
    Expression x = f.args[0];
    return when_known(std::move(x), std::move(node));
  }
  if ((n == "PRINTF" || n == "FORMAT") && !f.args.empty() && text_literal(f.args[0], true))
    return make_empty_string_literal();
  if (n == "SOUNDEX") return unsupported_here("SOUNDEX (SQLite codes NULL and non-ASCII letters otherwise)");
  if ((n == "JSON_OBJECT" || n == "JSON_BUILD_OBJECT") && f.args.size() % 2 == 0) {
    for (std::size_t i = 0; i < f.args.size(); i += 2) f.args[i] = as_text(std::move(f.args[i]));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(write_foreign_calls_for_sqlite){
    .name = "write_foreign_calls_for_sqlite",
    .stage = Stage::WriteSide,
    .step = 85,
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = write_call,
    .kinds = {K::Function, K::Typeof, K::Soundex, K::JsonObject},
};

}  // namespace tarnwick
