// An upsert (INSERT ... ON CONFLICT (keys) DO UPDATE / DO NOTHING) written
// for a target that has no ON CONFLICT but whose MERGE reads a source
// (Trino's, Spark's on Delta tables, Hive's on transactional ones): the
// proposed rows are the source, named `excluded` as the DO UPDATE reads
// them, a row whose keys equal an existing row's is the conflict, and the
// others are inserted:
//   INSERT INTO t (a, b) VALUES (1, 2) ON CONFLICT (a) DO UPDATE SET b = EXCLUDED.b WHERE t.b < 9
//     -> MERGE INTO t USING (VALUES (1, 2)) AS excluded (a, b) ON t.a = excluded.a
//        WHEN MATCHED AND t.b < 9 THEN UPDATE SET b = EXCLUDED.b
//        WHEN NOT MATCHED THEN INSERT (a, b) VALUES (excluded.a, excluded.b)
// The bare columns of the assigned values and of the WHERE are the
// existing row's (as the upsert reads them) and are qualified by the
// table's alias or name, since a MERGE sees the same names in its source.
// Left to be reported: a conflict named by a constraint or with no keys
// (the unique key it means is not in the statement), a key that is not
// among the inserted columns, proposed rows that may share their keys (a
// query's, or rows whose keys are not differing literals: the upsert
// updates the row the first of them inserts, a MERGE inserts both), a
// DEFAULT among the values (a source row takes none), an index predicate,
// a nested query in the assignments (its bare names are its own or the
// table's: unknown here), a target named `excluded`, and a clause MERGE has
// no place for (RETURNING, WITH, a comment before it, ...).
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/common/this_text_record.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/walk.h"
#include "generator/core/features.h"
#include "stack.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

constexpr std::string_view kProposedRows = "excluded";

bool merge_without_conflict_clause(DialectType, DialectType write) {
  return generator_features(write).update_from_as_merge;
}

bool holds_query(const Expression& e) {
  return walk_tree(e, [](const Expression& node) {
    return is_query_or_subquery(node) ? WalkStep::Stop : WalkStep::Continue;
  });
}

void qualify_bare_columns(Expression& e, const ast::Identifier& table) {
  stack::grow_stack([&] {
    if (auto* column = e.get_if<K::Column>()) {
      if (!column->table && column->name.name != "*") column->table = table;
      return;
    }
    std::vector<Expression*> children;
    collect_children_mut(e, children);
    for (Expression* child : children) qualify_bare_columns(*child, table);
  });
}

// The name of a conflict key: a bare column, in ascending order as read.
const ast::Identifier* key_name(const Expression& key) {
  const Expression* e = &key;
  if (const auto* ordered = e->get_if<K::Ordered>()) {
    if (ordered->desc || ordered->nulls_first) return nullptr;
    e = &ordered->this_;
  }
  const auto* column = e->get_if<K::Column>();
  if (column && !column->table) return &column->name;
  if (const auto* identifier = e->get_if<K::Identifier>()) return identifier;
  return nullptr;
}

bool among(const std::vector<ast::Identifier>& columns, const ast::Identifier& name) {
  for (const auto& column : columns) {
    if (word_equal(column.name, name.name)) return true;
  }
  return false;
}

Expression proposed(const ast::Identifier& column) {
  return make_column_reference(column.name, std::string(kProposedRows));
}

bool default_value(const Expression& e) {
  const auto* var = e.get_if<K::Var>();
  return var && word_equal(var->this_, "DEFAULT");
}

bool plain_insert(const ast::Insert& insert) {
  for (const auto& row : insert.values) {
    for (const Expression& value : row) {
      if (default_value(value)) return false;
    }
  }
  return !insert.overwrite && insert.partition.empty() && !insert.directory && insert.returning.empty() &&
         !insert.output && insert.leading_comments.empty() && !insert.if_exists && !insert.with &&
         !insert.ignore && !insert.source_alias && !insert.default_values && !insert.by_name &&
         !insert.conflict_action && !insert.is_replace && !insert.hint && !insert.replace_where &&
         !insert.source && !insert.function_target && !insert.partition_by && insert.settings.empty() &&
         !insert.columns.empty() && !insert.query && !insert.values.empty();
}

// Proposed rows that share their keys: the upsert inserts the first and
// updates it by the next, a MERGE inserts both. One row of values, or rows
// whose keys are literals that differ, cannot meet; a query's rows can.
bool distinct_literal_keys(const ast::Insert& insert, const std::vector<const Expression*>& keys) {
  if (insert.query) return false;
  if (insert.values.size() == 1) return true;
  std::vector<std::size_t> positions;
  for (const Expression* key : keys) {
    const ast::Identifier& name = *key_name(*key);
    for (std::size_t i = 0; i < insert.columns.size(); ++i) {
      if (word_equal(insert.columns[i].name, name.name)) {
        positions.push_back(i);
        break;
      }
    }
  }
  std::vector<std::vector<const Expression*>> seen;
  for (const auto& row : insert.values) {
    std::vector<const Expression*> key_values;
    for (std::size_t position : positions) {
      if (position >= row.size() || !row[position].is(K::Literal)) return false;
      key_values.push_back(&row[position]);
    }
    for (const auto& other : seen) {
      bool same = true;
      for (std::size_t i = 0; i < key_values.size() && same; ++i) same = *key_values[i] == *other[i];
      if (same) return false;
    }
    seen.push_back(std::move(key_values));
  }
  return true;
}

Result<Expression> upsert_as_merge(Expression node, const StatementContext&) {
  auto& insert = node.get<K::Insert>();
  if (!insert.on_conflict || !plain_insert(insert)) return untouched(std::move(node));
  auto* conflict = insert.on_conflict->get_if<K::OnConflict>();
  if (!conflict || conflict->duplicate || !conflict->expressions.empty() || conflict->index_predicate ||
      conflict->constraint || !conflict->conflict_keys || !conflict->action)
    return untouched(std::move(node));
  if (word_equal(insert.table.name.name, kProposedRows) ||
      (insert.alias && word_equal(insert.alias->name, kProposedRows)))
    return untouched(std::move(node));

  std::vector<const Expression*> keys;
  if (const auto* tuple = conflict->conflict_keys->get_if<K::Tuple>()) {
    for (const Expression& key : tuple->expressions) keys.push_back(&key);
  } else {
    keys.push_back(&*conflict->conflict_keys);
  }
  for (const Expression* key : keys) {
    const ast::Identifier* name = key_name(*key);
    if (!name || !among(insert.columns, *name)) return untouched(std::move(node));
  }

  // DO NOTHING, or DO UPDATE SET of bare columns.
  const auto* nothing = conflict->action->get_if<K::Identifier>();
  auto* assignments = conflict->action->get_if<K::Tuple>();
  if (nothing ? !word_equal(nothing->name, "NOTHING") : !assignments) return untouched(std::move(node));
  if (nothing && conflict->where_) return untouched(std::move(node));
  if (assignments) {
    for (const Expression& assignment : assignments->expressions) {
      const auto* eq = assignment.get_if<K::Eq>();
      if (!eq || !eq->left.is(K::Identifier) || holds_query(eq->right)) return untouched(std::move(node));
    }
  }
  if (conflict->where_ && holds_query(*conflict->where_)) return untouched(std::move(node));

  if (!distinct_literal_keys(insert, keys)) return untouched(std::move(node));

  const ast::Identifier qualifier = insert.alias ? *insert.alias : insert.table.name;
  std::optional<Expression> on;
  for (const Expression* key : keys) {
    const ast::Identifier& name = *key_name(*key);
    Expression equal = make_binary(K::Eq, make_column_reference(name.name, qualifier.name), proposed(name));
    on = on ? make_and(std::move(*on), std::move(equal)) : std::move(equal);
  }

  ast::Whens whens;
  if (assignments) {
    for (Expression& assignment : assignments->expressions)
      qualify_bare_columns(assignment.get<K::Eq>().right, qualifier);
    ast::Tuple action;
    action.expressions.push_back(make_var("UPDATE"));
    action.expressions.push_back(Expression::make<K::Tuple>(std::move(*assignments)));
    ast::When when;
    when.matched = make_boolean(true);
    if (conflict->where_) {
      qualify_bare_columns(*conflict->where_, qualifier);
      when.condition = std::move(conflict->where_);
    }
    when.then = Expression::make<K::Tuple>(std::move(action));
    whens.expressions.push_back(Expression::make<K::When>(std::move(when)));
  }
  ast::Tuple columns, values;
  for (const auto& column : insert.columns) {
    columns.expressions.push_back(Expression::make<K::Identifier>(column));
    values.expressions.push_back(proposed(column));
  }
  ast::Tuple action;
  action.expressions.push_back(make_var("INSERT"));
  action.expressions.push_back(Expression::make<K::Tuple>(std::move(columns)));
  action.expressions.push_back(Expression::make<K::Tuple>(std::move(values)));
  ast::When when;
  when.matched = make_boolean(false);
  when.then = Expression::make<K::Tuple>(std::move(action));
  whens.expressions.push_back(Expression::make<K::When>(std::move(when)));

  ast::Subquery source;
  ast::Values rows;
  for (auto& row : insert.values) {
    ast::Tuple tuple;
    tuple.expressions = std::move(row);
    rows.expressions.push_back(std::move(tuple));
  }
  source.this_ = Expression::make<K::Values>(std::move(rows));
  source.alias = make_identifier(std::string(kProposedRows));
  source.column_aliases = insert.columns;
  source.alias_explicit_as = true;

  ast::Merge merge;
  ast::TableRef target = std::move(insert.table);
  if (insert.alias) {
    target.alias = std::move(insert.alias);
    target.alias_explicit_as = true;
  }
  merge.this_ = Expression::make<K::Table>(std::move(target));
  merge.using_ = Expression::make<K::Subquery>(std::move(source));
  merge.on = std::move(*on);
  merge.whens = Expression::make<K::Whens>(std::move(whens));
  return Expression::make<K::Merge>(std::move(merge));
}

}  // namespace

TW_PASS_ROW(write_on_conflict_as_merge){
    .name = "write_on_conflict_as_merge",
    .stage = Stage::WriteSide,
    .after = {{"qualify_upsert_target_columns", "both qualify the bare columns of an upsert's assignments"},
              {"write_default_row_values_as_omitted_columns",
               "a row's DEFAULT is left out of the INSERT first"},
              {"write_empty_values_row_as_default_values", "both change an INSERT's rows"},
              {"write_truth_values_as_numbers", "the values are written as the target reads them first"}},
    .before = {{"write_returning_as_output", "a MERGE has no OUTPUT list to take the RETURNING"},
               {"write_default_values_row_for_mysql", "a MERGE is no INSERT whose row it fills"},
               {"rewrite_values_sources_as_unions",
                "the proposed rows, a VALUES list that names its columns, "
                "are a SELECT that names them where no column list is read"}},
    .action = Action::Node,
    .relation = Relation::Different,
    .pair = merge_without_conflict_clause,
    .node = upsert_as_merge,
    .kinds = {K::Insert},
    .needs = {K::OnConflict},
};

}  // namespace tarnwick
