// MySQL's UPDATE and DELETE over a join of the target table (T-SQL's DELETE
// x FROM t AS x JOIN ... reads the same, and its UPDATE of a FROM source is
// made this form first), written for targets that name the other tables in a
// FROM or USING list:
//   UPDATE a JOIN b ON b.id = a.bid SET a.x = b.y WHERE w
//     -> UPDATE a SET x = b.y FROM b WHERE b.id = a.bid AND w
//   UPDATE a JOIN b ON b.id = a.bid SET b.y = a.x
//     -> UPDATE b SET y = a.x FROM a WHERE b.id = a.bid
//   DELETE a FROM a JOIN b ON b.id = a.bid WHERE w
//     -> DELETE FROM a USING b WHERE b.id = a.bid AND w
//     -> DELETE FROM a WHERE EXISTS (SELECT 1 FROM b WHERE b.id = a.bid AND w)
//   DELETE b FROM a JOIN b ON b.id = a.bid WHERE w
//     -> DELETE FROM b USING a WHERE b.id = a.bid AND w
// MySQL's DELETE FROM a USING a JOIN b ON ... is the same statement spelled
// another way, and is read as DELETE a FROM a JOIN b ON ... first.
// The target row's `joined_dml_form` chooses (a target that reads neither
// but has MERGE and a DELETE with subqueries, Trino, takes the FROM and
// EXISTS forms, the UPDATE written MERGE by its row; T-SQL takes the UPDATE's FROM
// and reads the DELETE's joins as they are; Oracle has neither, and a joined
// statement is refused); a single-table UPDATE there
// loses the table's name before its set columns (SET t.x = 1 as SET x = 1). Every join must be an inner
// one (its condition then moves to WHERE without changing the rows), and
// the statement must change one of its tables alone; anything else is
// refused by name, as the joins read as written are a syntax error there.
// One exception: an UPDATE of the first table over one LEFT JOIN of a table,
// whose set values read no column of the joined table, changes the rows
// that match a joined row under the condition, or that match none and meet
// the condition with the joined table's columns NULL:
//   UPDATE a LEFT JOIN b ON c SET a.x = 1 WHERE w
//     -> UPDATE a SET x = 1 WHERE EXISTS (SELECT 1 FROM b WHERE c AND w)
//          OR (NOT EXISTS (SELECT 1 FROM b WHERE c) AND w[b's columns NULL])
#include <string>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "generator/core/features.h"
#include "passes/joined_dml.h"
#include "text.h"
#include "transforms/engine.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/assignment_column.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/iter.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

Error refuse(std::string what, const StatementContext& c) {
  return tarnwick::refuse(std::move(what), std::string(dialect_name(c.write_kind())));
}

// The join conditions, then the statement's own condition, joined by AND.
std::optional<Expression> conditions(std::vector<ast::Join>& joins, std::optional<ast::Where>& where) {
  std::optional<Expression> all;
  auto add = [&all](Expression e) {
    e = and_operand(std::move(e));
    all = all ? make_and(std::move(*all), std::move(e)) : std::move(e);
  };
  for (ast::Join& j : joins) {
    if (j.on) add(std::move(*j.on));
  }
  if (where) add(std::move(where->this_));
  return all;
}

// The name a column of the target table is qualified with.
std::string_view qualifier(const ast::TableRef& table, const std::optional<ast::Identifier>& alias) {
  if (alias) return alias->name;
  if (table.alias) return table.alias->name;
  return table.name.name;
}

// The column an assignment sets, without a qualifier naming the target;
// false when it names another table.
bool own_column(std::vector<ast::Identifier>& column, std::string_view target) {
  if (column.size() < 2) return true;
  if (!word_equal(assignment_column_qualifier(column), target)) return false;
  column.erase(column.begin(), column.end() - 1);
  return true;
}

// UPDATE t SET t.x = 1: these targets name the set column alone.
Result<Expression> unqualify_single_table(Expression node) {
  auto& update = node.get<K::Update>();
  const std::string target(qualifier(update.table, std::nullopt));
  bool changed = false;
  for (auto& [column, value] : update.set) {
    const std::size_t size = column.size();
    if (own_column(column, target) && column.size() != size) changed = true;
  }
  if (!changed) return untouched(std::move(node));
  return node;
}

// The table a set column's qualifier names; empty when it has none.
std::string set_table(const std::vector<ast::Identifier>& column) {
  return assignment_column_qualifier(column);
}

// UPDATE a JOIN b ON ... SET b.x = a.y: the joins are all inner ones, so the
// table whose columns are set may lead them, its place taken by the first
// table. Only where every set column names that one table: an unqualified
// column is the first table's. False when the set columns name tables
// other than the first and no single joined table is all of them.
bool update_of_joined_table(ast::Update& update) {
  const std::string_view first = qualifier(update.table, std::nullopt);
  std::string named;
  bool others = false;
  for (const auto& [column, value] : update.set) {
    const std::string table = set_table(column);
    if (table.empty() || word_equal(table, first)) continue;
    others = true;
    if (!named.empty() && !word_equal(named, table)) return false;
    named = table;
  }
  if (!others) return true;
  for (const auto& [column, value] : update.set) {
    if (!word_equal(set_table(column), named)) return false;
  }
  auto is_named = [&named](const ast::TableRef& t) {
    return t.hints.empty() && word_equal(qualifier(t, std::nullopt), named);
  };
  ast::TableRef* found = nullptr;
  Expression* joined = nullptr;
  for (ast::TableRef& t : update.extra_tables) {
    if (!is_named(t)) continue;
    if (found != nullptr) return false;
    found = &t;
  }
  for (ast::Join& j : update.table_joins) {
    auto* table = j.this_.get_if<K::Table>();
    if (table == nullptr || !is_named(*table)) continue;
    if (found != nullptr) return false;
    found = table;
    joined = &j.this_;
  }
  if (found == nullptr) return false;
  ast::TableRef lead = std::move(*found);
  if (joined != nullptr)
    *joined = Expression::make<K::Table>(std::move(update.table));
  else
    *found = std::move(update.table);
  update.table = std::move(lead);
  return true;
}

bool reads_a_query(const Expression& e) {
  DfsIter walk(e);
  for (const Expression* n = walk.next(); n; n = walk.next())
    if (n->is(K::Select) || n->is(K::Subquery) || n->is(K::Union) || n->is(K::Except) || n->is(K::Intersect))
      return true;
  return false;
}

bool reads_table(const Expression& e, std::string_view table) {
  DfsIter walk(e);
  for (const Expression* n = walk.next(); n; n = walk.next()) {
    const auto* column = n->get_if<K::Column>();
    if (column && column->table && word_equal(column->table->name, table)) return true;
  }
  return false;
}

// `e` with the columns of `table` NULL, as a row the LEFT JOIN extends with NULLs holds them.
Result<Expression> with_table_null(Expression e, std::string_view table) {
  return transform(std::move(e), [table](Expression n) -> Result<Expression> {
    const auto* column = n.get_if<K::Column>();
    if (column && column->table && word_equal(column->table->name, table)) return Expression::unit(K::Null);
    return n;
  });
}

Expression rows_of(const ast::TableRef& table, std::optional<Expression> condition) {
  std::vector<Expression> sources;
  sources.push_back(Expression::make<K::Table>(table));
  return rows_exist(std::move(sources), std::move(condition));
}

// UPDATE a LEFT JOIN b ON c SET a.x = v WHERE w, as the top of this file
// gives it; none where the statement is of another shape.
std::optional<Result<Expression>> update_over_left_join(Expression& node) {
  auto& update = node.get<K::Update>();
  if (update.table_joins.size() != 1 || !update.extra_tables.empty() || update.order_by || update.limit)
    return std::nullopt;
  ast::Join& j = update.table_joins[0];
  const auto* joined = j.this_.get_if<K::Table>();
  if (j.kind != ast::JoinKind::Left || !j.on || !j.using_.empty() || j.match_condition || !j.pivots.empty() ||
      !joined || !joined->hints.empty())
    return std::nullopt;
  const std::string target(qualifier(update.table, std::nullopt));
  const std::string other(qualifier(*joined, std::nullopt));
  if (word_equal(target, other)) return std::nullopt;
  for (auto& [column, value] : update.set) {
    if (!own_column(column, target) || reads_table(value, other) || reads_a_query(value)) return std::nullopt;
  }
  if (update.where_clause && reads_a_query(update.where_clause->this_)) return std::nullopt;
  const ast::TableRef table = *joined;
  Expression on = and_operand(std::move(*j.on));
  update.table_joins.clear();
  if (!update.where_clause) return Result<Expression>(std::move(node));
  Expression w = and_operand(std::move(update.where_clause->this_));
  auto unmatched_w = with_table_null(w, other);
  if (!unmatched_w) return Result<Expression>(unmatched_w.error());
  Expression matched = rows_of(table, make_and(on, std::move(w)));
  Expression unmatched =
      make_paren(make_and(make_not(rows_of(table, std::move(on))), std::move(*unmatched_w)));
  update.where_clause.emplace(ast::Where{make_or(std::move(matched), std::move(unmatched))});
  return Result<Expression>(std::move(node));
}

Result<Expression> rewrite_update(Expression node, const StatementContext& c) {
  auto& update = node.get<K::Update>();
  if (update.from_clause || !update.from_joins.empty()) return untouched(std::move(node));
  if (update.table_joins.empty() && update.extra_tables.empty())
    return unqualify_single_table(std::move(node));
  if (auto form = update_over_left_join(node)) return std::move(*form);
  for (const ast::Join& j : update.table_joins) {
    if (!inner_join(j)) return refuse("UPDATE over an outer join or a join with USING", c);
  }
  if (!update_of_joined_table(update)) return refuse("UPDATE that sets columns of more than one table", c);
  const std::string target(qualifier(update.table, std::nullopt));
  for (auto& [column, value] : update.set) {
    if (!own_column(column, target)) return refuse("UPDATE that sets columns of more than one table", c);
  }
  if (update.order_by || update.limit) return refuse("UPDATE over a join with ORDER BY or LIMIT", c);
  ast::ExpressionsRecord from;
  for (ast::TableRef& t : update.extra_tables)
    from.expressions.push_back(Expression::make<K::Table>(std::move(t)));
  for (ast::Join& j : update.table_joins) from.expressions.push_back(std::move(j.this_));
  std::optional<Expression> condition = conditions(update.table_joins, update.where_clause);
  update.extra_tables.clear();
  update.table_joins.clear();
  update.from_clause = std::move(from);
  update.where_clause.reset();
  if (condition) update.where_clause.emplace(ast::Where{std::move(*condition)});
  return node;
}

ast::TableRef source_ref(Expression source) {
  if (auto* table = source.get_if<K::Table>()) return std::move(*table);
  // A derived source: its expression stands as the first hint of a nameless
  // reference.
  ast::TableRef ref;
  ref.hints.push_back(std::move(source));
  return ref;
}

// DELETE b FROM a JOIN b ON ...: the joins are all inner ones, so the
// deleted table may lead them, its place taken by the first table; the
// conditions all move to WHERE either way. False when no table of the joins,
// or more than one, is the one named.
bool delete_from_joined_table(ast::Delete& del) {
  const std::string_view named = del.tables[0].name.name;
  ast::Join* deleted = nullptr;
  for (ast::Join& j : del.joins) {
    const auto* table = j.this_.get_if<K::Table>();
    if (table == nullptr || !table->hints.empty() || !word_equal(qualifier(*table, std::nullopt), named))
      continue;
    if (deleted != nullptr) return false;
    deleted = &j;
  }
  if (deleted == nullptr) return false;
  ast::TableRef first = std::move(del.table);
  if (del.alias) {
    first.alias = std::move(del.alias);
    first.alias_explicit_as = del.alias_explicit_as;
    del.alias.reset();
  }
  del.table = std::move(deleted->this_.get<K::Table>());
  deleted->this_ = Expression::make<K::Table>(std::move(first));
  return true;
}

Result<Expression> rewrite_delete(Expression node, const StatementContext& c, JoinedDmlForm form) {
  auto& del = node.get<K::Delete>();
  if (del.tables.empty() || del.tables_from_using || !del.using_.empty()) return untouched(std::move(node));
  if (del.tables.size() != 1) return refuse("DELETE from more than one table", c);
  for (const ast::Join& j : del.joins) {
    if (!inner_join(j)) return refuse("DELETE over an outer join or a join with USING", c);
  }
  if (!word_equal(del.tables[0].name.name, qualifier(del.table, del.alias)) && !delete_from_joined_table(del))
    return refuse("DELETE from a table that is not among the tables it joins", c);
  if (del.order_by || del.limit) return refuse("DELETE over a join with ORDER BY or LIMIT", c);
  del.tables.clear();
  if (del.joins.empty()) return node;
  std::vector<Expression> sources;
  for (ast::Join& j : del.joins) sources.push_back(std::move(j.this_));
  std::optional<Expression> condition = conditions(del.joins, del.where_clause);
  del.joins.clear();
  del.where_clause.reset();
  if (form == JoinedDmlForm::FromAndUsing) {
    for (Expression& s : sources) del.using_.push_back(source_ref(std::move(s)));
    if (condition) del.where_clause.emplace(ast::Where{std::move(*condition)});
    return node;
  }
  del.where_clause.emplace(ast::Where{rows_exist(std::move(sources), std::move(condition))});
  return node;
}

// MySQL's other spelling of a joined DELETE names the tables it deletes from
// before USING and every source after it, these among them:
//   DELETE FROM a, b USING a JOIN b ON c WHERE w  ==  DELETE a, b FROM a JOIN b ON c WHERE w
// It takes the tree of the spelling with FROM, which the rows below read.
// Only where the source reads USING so (its DELETE names its tables before
// the list of all its sources); elsewhere USING names the other sources.
bool read_using_as_sources(ast::Delete& del, const StatementContext& c) {
  if (del.using_.empty() || del.alias || !c.read.settings->delete_target_before_from) return false;
  // DELETE FROM a USING ... holds no list of tables; a join before USING
  // is not one of this spelling.
  const bool listed = del.tables_from_using && !del.tables.empty();
  if (!listed && !del.tables.empty()) return false;
  if (!listed && !del.joins.empty() && !del.tables_from_using) return false;
  std::vector<ast::TableRef> targets;
  if (listed) {
    targets = std::move(del.tables);
  } else {
    targets.push_back(std::move(del.table));
  }
  std::vector<ast::Join> joins;
  joins.reserve(del.using_.size() - 1 + del.joins.size());
  for (std::size_t i = 1; i < del.using_.size(); ++i) {
    ast::Join join;
    join.kind = ast::JoinKind::Implicit;
    join.this_ = Expression::make<K::Table>(std::move(del.using_[i]));
    joins.push_back(std::move(join));
  }
  for (ast::Join& j : del.joins) joins.push_back(std::move(j));
  del.table = std::move(del.using_.front());
  del.using_.clear();
  del.tables = std::move(targets);
  del.joins = std::move(joins);
  del.tables_from_using = false;
  del.no_from = false;
  return true;
}

// Whether the statement names a table besides the one it changes.
bool joined(const Expression& node) {
  if (const auto* update = node.get_if<K::Update>())
    return !update->table_joins.empty() || !update->extra_tables.empty();
  const auto& del = node.get<K::Delete>();
  return !del.tables.empty() && !del.joins.empty();
}

// The form for a target that reads the joins as they are: where its DELETE
// takes a subquery, the DELETE takes the EXISTS form, and where its MERGE
// reads another table too, the UPDATE takes the FROM form that the MERGE
// row then writes (or the EXISTS tests of an UPDATE over a LEFT JOIN, which
// its UPDATE takes as its DELETE does). What it reads neither way stays as
// it is, to be reported.
JoinedDmlForm joined_form(const Expression& node, const StatementContext& c) {
  const JoinedDmlForm form = c.write.settings->joined_dml_form;
  if (form != JoinedDmlForm::Joins) return form;
  const GeneratorFeatures& target = generator_features(c.write_kind());
  if (target.delete_using_as_exists && (!node.is(K::Update) || target.update_from_as_merge))
    return JoinedDmlForm::FromAndExists;
  return form;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const JoinedDmlForm form = joined_form(node, c);
  if (form == JoinedDmlForm::Joins) return untouched(std::move(node));
  auto* del = node.get_if<K::Delete>();
  const bool respelled = del != nullptr && read_using_as_sources(*del, c);
  if (form == JoinedDmlForm::Refused) {
    // DELETE t FROM t names no other table: the target's single-table form.
    if (del != nullptr && !del->tables.empty() && del->joins.empty())
      return rewrite_delete(std::move(node), c, form);
    if (!joined(node)) {
      if (respelled) return node;
      return untouched(std::move(node));
    }
    return refuse(node.is(K::Update) ? "UPDATE over a join" : "DELETE over a join", c);
  }
  // T-SQL reads a single-table UPDATE's qualified set columns and the
  // DELETE's joins as they are.
  if (form == JoinedDmlForm::FromAndJoins && del != nullptr) {
    if (del->tables.size() > 1) return refuse("DELETE from more than one table", c);
    if (respelled) return node;
    return untouched(std::move(node));
  }
  if (form == JoinedDmlForm::FromAndJoins && !joined(node)) return untouched(std::move(node));
  if (node.is(K::Update)) return rewrite_update(std::move(node), c);
  return rewrite_delete(std::move(node), c, form);
}

// A target of T-SQL's family reads T-SQL's statements as they are.
bool forms_differ(DialectType read, DialectType write) {
  auto tsql_form = [](DialectType d) { return dialect_for_type(d).settings->update_target_alias_in_from; };
  return !(tsql_form(read) && tsql_form(write));
}

}  // namespace

TW_PASS_ROW(rewrite_joined_dml_as_from_lists){
    .name = "rewrite_joined_dml_as_from_lists",
    .stage = Stage::WriteSide,
    .after = {"rewrite_mysql_update_set_order",
              "the assignments read as MySQL reads them before the joins move"},
    .action = Action::Node,
    .read = DialectSet{D::Generic, D::MySQL, D::TSQL, D::Fabric},
    .pair = forms_differ,
    .node = node_row,
    .kinds = {Kind::Update, Kind::Delete},
    // A statement of one table whose set columns have no qualifier is left
    // as it is.
    .forms = kJoinedDataChangeForm,
    .shares_walk = true,
};

}  // namespace tarnwick
