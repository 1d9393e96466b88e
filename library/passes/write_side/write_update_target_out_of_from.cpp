// An UPDATE that names its table by a source of its own FROM (T-SQL's:
// UPDATE x ... FROM t AS x, or UPDATE t ... FROM t JOIN s; the generic
// dialect, which reads both forms, reads it so, as naming the table twice
// has no other meaning; nor do MySQL's and SingleStore's, whose engines
// have no UPDATE ... FROM), written for a target whose UPDATE names the table
// itself. The source leaves the FROM to be the UPDATE's table and the rest
// of the FROM joins it, as MySQL's joined UPDATE reads:
//   UPDATE x SET c = 1 FROM t AS x WHERE x.a = 1
//     -> UPDATE t AS x SET c = 1 WHERE x.a = 1
//   UPDATE x SET c = s.b FROM t AS x JOIN s ON s.id = x.id
//     -> UPDATE t AS x JOIN s ON s.id = x.id SET x.c = s.b
//   UPDATE x SET c = 1 FROM s JOIN t AS x ON x.id = s.id WHERE w
//     -> UPDATE t AS x CROSS JOIN s SET x.c = 1 WHERE x.id = s.id AND w
// and the row that writes those joins gives each target its form (a FROM
// list without the table for PostgreSQL: a FROM that names the table again
// joins it to itself there). A table that is not the first source, nor
// reached from it by inner joins alone, is reported: the joins before it
// decide which of its rows change.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/dml.h"
#include "passes/joined_dml.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

// A reader of T-SQL's form (the row's read dialects), written for a target
// whose UPDATE names its table. MySQL and SingleStore have no UPDATE ...
// FROM of their own: their readers take T-SQL's form, and their joined
// UPDATE, written back, names the table once.
bool target_named_in_from_lost(DialectType read, DialectType write) {
  const bool own_form_lost = read == write && (read == D::MySQL || read == D::SingleStore);
  return (read != write || own_form_lost) && !dialect_for_type(write).settings->update_target_alias_in_from;
}

bool same_word(const std::optional<ast::Identifier>& a, const std::optional<ast::Identifier>& b) {
  if (!a || !b) return !a && !b;
  return word_equal(a->name, b->name);
}

// Whether the FROM source `e` is the table UPDATE names: by the source's
// alias, or by its whole name where it has none.
bool names_target(const Expression& e, const ast::TableRef& target) {
  const auto* table = e.get_if<K::Table>();
  if (table == nullptr || table->name.name.empty()) return false;
  if (table->alias)
    return !target.schema && !target.catalog && word_equal(table->alias->name, target.name.name);
  return word_equal(table->name.name, target.name.name) && same_word(table->schema, target.schema) &&
         same_word(table->catalog, target.catalog);
}

Error refuse(const StatementContext& c) {
  return tarnwick::refuse("UPDATE of a FROM source reached by an outer join or after the first source",
                          std::string(dialect_name(c.write_kind())));
}

Result<Expression> target_out_of_from(Expression node, const StatementContext& c) {
  auto& update = node.get<K::Update>();
  if (!update.from_clause || update.table.alias || !update.table_joins.empty() ||
      !update.extra_tables.empty())
    return untouched(std::move(node));
  auto& sources = update.from_clause->expressions;
  std::size_t found = 0;
  std::optional<std::size_t> at_source;
  std::optional<std::size_t> at_join;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (!names_target(sources[i], update.table)) continue;
    ++found;
    at_source = i;
  }
  for (std::size_t i = 0; i < update.from_joins.size(); ++i) {
    if (!names_target(update.from_joins[i].this_, update.table)) continue;
    ++found;
    at_join = i;
  }
  // A table its FROM does not name joins the FROM as it is; one named twice
  // is ambiguous there.
  if (found != 1) return untouched(std::move(node));
  if (at_source && *at_source != 0) return refuse(c);
  if (at_join) {
    if (sources.size() != 1) return refuse(c);
    for (std::size_t i = 0; i <= *at_join; ++i) {
      if (!inner_join(update.from_joins[i])) return refuse(c);
    }
  }

  std::vector<ast::Join> joins;
  std::optional<Expression> condition;
  if (at_join) {
    // The first source joins the table; the table's own join condition
    // moves to WHERE, where every source is seen.
    ast::Join& reached = update.from_joins[*at_join];
    condition = std::move(reached.on);
    ast::TableRef table = std::move(reached.this_.get<K::Table>());
    update.from_joins.erase(update.from_joins.begin() + static_cast<std::ptrdiff_t>(*at_join));
    ast::Join first;
    first.kind = ast::JoinKind::Cross;
    first.this_ = std::move(sources[0]);
    joins.push_back(std::move(first));
    update.table = std::move(table);
  } else {
    update.table = std::move(sources[0].get<K::Table>());
    for (std::size_t i = 1; i < sources.size(); ++i) {
      ast::Join comma;
      comma.kind = ast::JoinKind::Implicit;
      comma.this_ = std::move(sources[i]);
      joins.push_back(std::move(comma));
    }
  }
  for (ast::Join& j : update.from_joins) joins.push_back(std::move(j));
  update.from_clause.reset();
  update.from_joins.clear();
  update.table_joins = std::move(joins);
  if (condition) {
    if (update.where_clause) {
      update.where_clause->this_ =
          make_and(and_operand(std::move(*condition)), and_operand(std::move(update.where_clause->this_)));
    } else {
      update.where_clause.emplace(ast::Where{std::move(*condition)});
    }
  }
  // Beside other tables, a bare set column would be any table's: it is the
  // target's.
  if (!update.table_joins.empty()) {
    const ast::Identifier& qualifier = update.table.alias ? *update.table.alias : update.table.name;
    for (auto& [column, value] : update.set) {
      if (column.size() == 1) column.insert(column.begin(), qualifier);
    }
  }
  return node;
}

}  // namespace

TW_PASS_ROW(write_update_target_out_of_from){
    .name = "write_update_target_out_of_from",
    .stage = Stage::WriteSide,
    .after = {"rewrite_mysql_update_set_order", "the statement rows of MySQL's UPDATE come first"},
    .before = {"rewrite_joined_dml_as_from_lists",
               "that row writes the joins this one leaves for each target"},
    .action = Action::Node,
    .read = DialectSet{D::Generic, D::TSQL, D::Fabric, D::MySQL, D::SingleStore},
    .pair = target_named_in_from_lost,
    .node = target_out_of_from,
    .kinds = {K::Update},
    // The table it names is in a FROM of the UPDATE.
    .forms = kJoinedDataChangeForm,
};

}  // namespace tarnwick
