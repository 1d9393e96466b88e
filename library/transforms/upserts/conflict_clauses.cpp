/*
 * Translates the assignments of an upsert between ON DUPLICATE KEY UPDATE and ON CONFLICT DO
 * UPDATE. Both directions pass each assignment to `rewrite_assignment`, which walks the value and
 * lets a callback change how columns of the stored row and of the offered row are written. The
 * input clause is only read; a new clause is built and returned, or a refusal that names the
 * dialect.
 */
#include "transforms/upserts/conflict_clauses.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/engine.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// Looks at the node itself and not below it; the walk in `rewrite_assignment` applies it to the
// nodes of a value in turn.
bool holds_query(const Expression& e) { return e.is(K::Select) || e.is(K::Subquery) || e.is(K::Union); }

Error refusal(std::string feature, std::string_view dialect) {
  return refuse(std::move(feature), std::string(dialect));
}

// The assignment `target = value` with its value rewritten by `fn`.
template <class F>
Result<Expression> rewrite_assignment(const Expression& assignment, F&& fn) {
  // An entry that is no assignment is passed on unchanged.
  const auto* eq = assignment.get_if<K::Eq>();
  if (!eq) return assignment;
  bool query = false;
  auto callback = [&](Expression node) -> Result<Expression> {
    // Tested before `fn`, which takes the node over and may return a different one.
    if (holds_query(node)) query = true;
    return fn(std::move(node));
  };
  auto cb = make_callback(std::ref(callback));
  TW_TRY(Expression value, transform_every_node(eq->right, cb));
  // The dialect is left empty because both callers replace any error from here with a refusal of
  // their own.
  if (query) return refuse("an upsert assignment holding a query", "");
  return make_binary<K::Eq>(eq->left, std::move(value));
}

bool is_values_call(const Expression& e) {
  const auto* f = e.get_if<K::Function>();
  return f && !f->quoted && f->args.size() == 1 && word_equal(f->name, "VALUES") && f->args[0].is(K::Column);
}

}  // namespace

bool conflict_does_nothing(const ast::OnConflict& clause) {
  if (clause.duplicate || !clause.action) return false;
  const auto* id = clause.action->get_if<K::Identifier>();
  return id && word_equal(id->name, "nothing");
}

Result<Expression> duplicate_key_as_conflict(const ast::OnConflict& clause, const std::string& table,
                                             std::optional<Expression> keys, std::string_view dialect) {
  ast::Tuple assignments;
  for (const Expression& a : clause.expressions) {
    // With the table t, `a = a + VALUES(b)` becomes `a = t.a + excluded.b`. The target on the left
    // is not touched.
    Result<Expression> rewritten = rewrite_assignment(a, [&](Expression node) -> Result<Expression> {
      if (is_values_call(node)) {
        ast::Column c = node.get<K::Function>().args[0].get<K::Column>();
        // Replaces any qualifier, so the result is the same if the column inside VALUES has
        // already been given the table's name.
        c.table = make_identifier("excluded");
        return make_column_expression(std::move(c));
      }
      if (auto* c = node.get_if<K::Column>(); c && !c->table) c->table = make_identifier(table);
      return node;
    });
    if (!rewritten.ok()) return refusal("ON DUPLICATE KEY UPDATE with a query in a value", dialect);
    assignments.expressions.push_back(std::move(*rewritten));
  }
  ast::OnConflict out;
  out.conflict_keys = std::move(keys);
  out.action = Expression::make<K::Tuple>(std::move(assignments));
  return Expression::make<K::OnConflict>(std::move(out));
}

Result<Expression> conflict_as_duplicate_key(const ast::OnConflict& clause, const std::string& table,
                                             std::string_view dialect) {
  if (clause.where_) return refusal("ON CONFLICT DO UPDATE with a WHERE condition", dialect);
  if (clause.constraint) return refusal("ON CONFLICT ON CONSTRAINT", dialect);
  if (clause.index_predicate) return refusal("ON CONFLICT with an index predicate", dialect);
  // DO UPDATE SET keeps its assignments as a Tuple in `action`. A missing action or DO NOTHING,
  // which is an identifier, is therefore refused here.
  const auto* updates = clause.action ? clause.action->get_if<K::Tuple>() : nullptr;
  if (!updates) return refusal("ON CONFLICT without DO UPDATE SET", dialect);
  // Noted in a flag because an error returned from the callback would be reported below as a query
  // in a value.
  bool other_table = false;
  ast::OnConflict out;
  // Marks the clause as the ON DUPLICATE KEY form, whose assignments stand in `expressions` and
  // not in `action`.
  out.duplicate = make_boolean(true);
  for (const Expression& a : updates->expressions) {
    Result<Expression> rewritten = rewrite_assignment(a, [&](Expression node) -> Result<Expression> {
      auto* c = node.get_if<K::Column>();
      if (!c || !c->table) return node;
      // With the table t, `a = t.a + excluded.b` becomes `a = a + VALUES(b)`. This test comes
      // before the one for the table's name, so `excluded` means the offered row even if the table
      // has that name.
      if (word_equal(c->table->name, "excluded")) {
        ast::Column bare;
        bare.name = c->name;
        std::vector<Expression> args;
        args.push_back(make_column_expression(std::move(bare)));
        return make_named_function("VALUES", std::move(args));
      }
      if (word_equal(c->table->name, table)) {
        c->table.reset();
        return node;
      }
      other_table = true;
      return node;
    });
    if (!rewritten.ok()) return refusal("ON CONFLICT DO UPDATE with a query in a value", dialect);
    out.expressions.push_back(std::move(*rewritten));
  }
  if (other_table) return refusal("ON CONFLICT DO UPDATE naming another table", dialect);
  return Expression::make<K::OnConflict>(std::move(out));
}

}  // namespace tarnwick
