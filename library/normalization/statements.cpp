#include "normalization/statements.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "generator/statements/statements.h"
#include "normalization/action_rows.h"
#include "normalization/categories.h"
#include "normalization/create_table.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/operators_internal.h"
#include "normalization/route_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "transforms/upserts/conflict_clauses.h"
#include "transforms/values_source/values_source.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/node_queries.h"
#include "tree/visit.h"

namespace tarnwick {

using K = Kind;
using R = StatementRule;
using namespace norm;

namespace {

constexpr DialectSet kLimitZeroTargets{D::DuckDB, D::SQLite, D::Drill};
constexpr DialectSet kCommentlessSources{D::DuckDB, D::Hive, D::Spark, D::Databricks};
constexpr DialectSet kStraightJoinTargets{D::MySQL, D::DuckDB};
// The targets of INSERT OR IGNORE and of ON CONFLICT without a conflict
// target (which, as ON DUPLICATE KEY UPDATE, then fires on any unique key).
constexpr DialectSet kInsertOrTargets{D::SQLite, D::DuckDB};
// The sources of ON CONFLICT ... DO UPDATE, whose bare columns in the update
// are the table's (PostgreSQL's are qualified: it reads bare ones as
// ambiguous), as ON DUPLICATE KEY UPDATE reads them.
constexpr DialectSet kConflictSources{D::PostgreSQL, D::SQLite, D::DuckDB};

bool starts_with_hash(const std::string& name) { return !name.empty() && name[0] == '#'; }
void strip_hashes(std::string& name) {
  const auto first = name.find_first_not_of('#');
  name.erase(0, first == std::string::npos ? name.size() : first);
}

// T-SQL's #t is a table of its own beside t; without the mark it is t for
// the target, where a table or CTE that the statement names t, or another
// mark of the same name (##t), would be taken for it, and a table s.t
// named t in the query would clash with it. Such a statement is reported.
Status hashed_names_apart(const Expression& statement, const NormalizationContext& c) {
  std::vector<std::string> hashed;  // as written, #t
  std::vector<std::string> bare;
  // The table SELECT ... INTO makes is not yet there for the query's own
  // sources, as CREATE TABLE ... AS's is not.
  const Expression* made = nullptr;
  walk_tree(statement, [&](const Expression& node) {
    if (const auto* select = node.get_if<K::Select>(); select && select->into) made = &select->into->this_;
    if (&node == made) return WalkStep::Continue;
    const auto* table = node.get_if<K::Table>();
    if (table && !table->schema && !table->catalog) {
      (starts_with_hash(table->name.name) ? hashed : bare).push_back(table->name.name);
    } else if (table && !table->alias) {
      // s.t without an alias is named t in the query, as #t would be.
      bare.push_back(table->name.name);
    } else if (const ast::With* with = with_clause_of(node)) {
      for (const ast::Cte& cte : with->ctes) bare.push_back(cte.alias.name);
    }
    return WalkStep::Continue;
  });
  // The table an UPDATE, a DELETE or an INSERT changes is held in a field.
  const ast::TableRef* changed = nullptr;
  if (const auto* update = statement.get_if<K::Update>()) changed = &update->table;
  if (const auto* del = statement.get_if<K::Delete>()) changed = &del->table;
  if (const auto* insert = statement.get_if<K::Insert>()) changed = &insert->table;
  if (changed && !changed->schema && !changed->catalog)
    (starts_with_hash(changed->name.name) ? hashed : bare).push_back(changed->name.name);
  for (std::size_t i = 0; i < hashed.size(); ++i) {
    std::string name = hashed[i];
    strip_hashes(name);
    const bool taken =
        std::ranges::any_of(bare, [&](const std::string& other) { return word_equal(other, name); }) ||
        std::ranges::any_of(hashed.begin() + static_cast<std::ptrdiff_t>(i) + 1, hashed.end(),
                            [&](const std::string& other) {
                              std::string stripped = other;
                              strip_hashes(stripped);
                              return !word_equal(other, hashed[i]) && word_equal(stripped, name);
                            });
    if (taken) {
      return refuse(c, "the temporary table " + hashed[i] + " beside another table or CTE named " + name);
    }
  }
  return {};
}

// The table an UPDATE or DELETE changes, held in its record.
ast::TableRef* changed_table(Expression& statement) {
  if (auto* update = statement.get_if<K::Update>()) return &update->table;
  if (auto* del = statement.get_if<K::Delete>()) return &del->table;
  return nullptr;
}

Expression star() { return Expression::make<K::Star>(ast::Star{}); }

Expression select_star_from(Expression source) {
  ast::Select select;
  select.expressions.push_back(star());
  select.from.emplace();
  select.from->expressions.push_back(std::move(source));
  return Expression::make<K::Select>(std::move(select));
}

Expression table_of(ast::TableRef ref) { return Expression::make<K::Table>(std::move(ref)); }

// SELECT ... INTO a new table (T-SQL, the PostgreSQL family): CREATE TABLE
// ... AS for the targets that make a table of a query so (those where INTO
// names variables or a file among them: the MySQL family, Oracle, SQLite,
// BigQuery, ClickHouse); T-SQL's #t, a temporary INTO for the PostgreSQL
// family.
Expression select_into(Expression statement, const NormalizationContext& c) {
  auto& select = *statement.get_if<K::Select>();
  auto& into = *select.into;
  // The target keeps its schema and catalog: without them another table
  // would be created.
  ast::TableRef name;
  if (const auto* id = into.this_.get_if<K::Identifier>()) {
    name.name = *id;
  } else if (const auto* table = into.this_.get_if<K::Table>()) {
    name.name = table->name;
    name.schema = table->schema;
    name.catalog = table->catalog;
  }
  // Only T-SQL's names mark a temporary table ("#t" elsewhere is a quoted
  // name like any other).
  const bool hashed = c.from(kTsqlFamily) && starts_with_hash(name.name.name);
  const bool temporary = hashed || into.temporary;
  if (hashed) strip_hashes(name.name.name);
  if (target_row(c).select_into_as_create_table) {
    ast::CreateTable create;
    create.name = std::move(name);
    create.temporary = temporary;
    select.into.reset();
    create.as_select = std::move(statement);
    return Expression::make<K::CreateTable>(std::move(create));
  }
  if (target_row(c).hashed_select_into_as_temporary && hashed && !into.temporary) {
    ast::SelectInto replacement;
    replacement.this_ = table_of(std::move(name));
    replacement.expressions = std::move(into.expressions);
    replacement.temporary = true;
    replacement.bulk_collect = into.bulk_collect;
    select.into = std::move(replacement);
  }
  return statement;
}

// WITH v AS (VALUES ...): a SELECT over the list where a bare VALUES body
// is not accepted. Says whether a list was wrapped.
bool wrap_values_ctes(ast::With& with, const NormalizationContext& c) {
  bool wrapped = false;
  for (ast::Cte& cte : with.ctes) {
    if (cte.this_.is(K::Values) && !c.to(kTrinoFamily)) {
      ast::Subquery sub;
      sub.this_ = std::move(cte.this_);
      sub.alias = make_identifier("_values");
      cte.this_ = select_star_from(Expression::make<K::Subquery>(std::move(sub)));
      wrapped = true;
      continue;
    }
    auto* u = cte.this_.get_if<K::Union>();
    if (u == nullptr || !u->left.is(K::Values)) continue;
    wrapped = true;
    if (target_row(c).values_union_branch_as_subquery) {
      ast::Subquery sub;
      sub.this_ = std::move(u->left);
      sub.alias = make_identifier("_values");
      u->left = select_star_from(Expression::make<K::Subquery>(std::move(sub)));
    } else {
      u->left.get_if<K::Values>()->alias = make_identifier("_values");
      u->left = select_star_from(std::move(u->left));
    }
  }
  return wrapped;
}

// Trino and Presto take no column list in CREATE VIEW: the names move onto
// the query's outputs, by position. A query whose outputs cannot be named so
// (a star, a set operation, a count that differs) keeps the list.
void move_view_columns(ast::CreateView& view) {
  auto* select = view.query.get_if<K::Select>();
  if (view.columns.empty() || select == nullptr || select->expressions.size() != view.columns.size()) return;
  for (const Expression& e : select->expressions) {
    if (e.is(K::Star)) return;
  }
  for (std::size_t i = 0; i < view.columns.size(); ++i) {
    Expression& out = select->expressions[i];
    if (out.is(K::Alias)) out = std::move(out.get_if<K::Alias>()->this_);
    ast::Alias alias;
    alias.this_ = std::move(out);
    alias.alias = std::move(view.columns[i].name);
    out = Expression::make<K::Alias>(std::move(alias));
  }
  view.columns.clear();
}

bool is_generate_series(const Expression& e) {
  const auto* f = e.get_if<K::Function>();
  return f && word_equal(f->name, "GENERATE_SERIES");
}

// GENERATE_SERIES in the projections: BigQuery has no set-returning calls
// there (GENERATE_ARRAY would give one array row), so each such projection
// becomes a column of an UNNEST placed in FROM, or cross-joined to it.
void series_projections_to_unnest(ast::Select& select) {
  std::optional<UsedNames> used;
  for (auto& projection : select.expressions) {
    ast::Identifier name;
    Expression* call = nullptr;
    if (auto* alias = projection.get_if<K::Alias>(); alias && is_generate_series(alias->this_)) {
      name = alias->alias;
      call = &alias->this_;
    } else if (is_generate_series(projection)) {
      // The column name must not meet a name the query already uses.
      if (!used) {
        used.emplace();
        for (const auto& e : select.expressions) collect_used_names(*used, e);
        if (select.from) {
          for (const auto& e : select.from->expressions) collect_used_names(*used, e);
        }
      }
      name = make_identifier(claim_unique_name(*used, "_gen_series_value"));
      call = &projection;
    } else {
      continue;
    }
    ast::UnnestFunc unnest;
    unnest.this_ = std::move(*call);
    unnest.alias = name;
    ast::Column column;
    column.name = std::move(name);
    projection = Expression::make<K::Column>(std::move(column));
    Expression source = Expression::make<K::Unnest>(std::move(unnest));
    if (!select.from) {
      select.from.emplace();
      select.from->expressions.push_back(std::move(source));
    } else {
      ast::Join join;
      join.this_ = std::move(source);
      join.kind = ast::JoinKind::Cross;
      select.joins.push_back(std::move(join));
    }
  }
}

// Index columns without NULLS FIRST/LAST sort their NULLs as the source
// does: the target is told where the source puts them wherever its own
// default differs.
void index_nulls_written_out(ast::CreateIndex& index, const NormalizationContext& c) {
  for (auto& column : index.columns) {
    if (column.nulls_first) continue;
    const bool wanted = default_nulls_first(c.source, column.desc);
    if (wanted != default_nulls_first(c.target, column.desc)) column.nulls_first = wanted;
  }
}

bool sample_without_method(const std::optional<ast::Sample>& sample) {
  return sample && !sample->explicit_method;
}
bool sample_without_method(const OptionalBox<ast::Sample>& sample) {
  return sample && !sample->explicit_method;
}

bool has_column_comments(const ast::CreateTable& t) {
  if (!t.properties.empty()) return true;
  for (const auto& col : t.columns) {
    if (col.comment) return true;
    for (const auto& k : col.constraints) {
      if (k.is<ast::ColumnConstraint_Comment>()) return true;
    }
  }
  return false;
}

const ast::TableConstraint_Like* first_like(const ast::CreateTable& t) {
  for (const auto& constraint : t.constraints) {
    if (const auto* like = constraint.get_if<ast::TableConstraint_Like>()) return like;
  }
  return nullptr;
}

}  // namespace

// The parts before a set column's own name name the updated table: its
// alias when it has one, else the end of its dotted name (x, s.x).
bool names_updated_table(const std::vector<ast::Identifier>& column, const ast::TableRef& table) {
  const std::size_t n = column.size() - 1;
  if (table.alias) return n == 1 && word_equal(column.front().name, table.alias->name);
  std::vector<const ast::Identifier*> name{&table.name};
  if (table.schema) name.insert(name.begin(), &*table.schema);
  if (table.schema && table.catalog) name.insert(name.begin(), &*table.catalog);
  if (n > name.size()) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!word_equal(column[i].name, name[name.size() - n + i]->name)) return false;
  }
  return true;
}

namespace {

// The steps of the statement pass, in the order they run. Each is for the
// pairs its test admits (none: every pair) and looks only at a statement of
// its `roots` (none listed: of any kind); it may edit only a statement that
// holds one of its kinds (its own kind, or the clause the facts count for
// what it reads) or of its forms in fields (`TreeFacts::forms`), or any
// statement where `any`. Its routine looks at the statement where it
// stands and sets `edited` where it may have edited it.
struct StatementStep {
  bool (*admits)(const NormalizationContext& c);
  KindSet roots;
  StatementKinds work;
  Status (*run)(Expression& statement, const NormalizationContext& c, bool& edited);
};

bool series_projections_become_unnest(const NormalizationContext& c) {
  return source_row(c).series_projections_make_rows && target_row(c).series_projections_as_unnest;
}
Status unnest_series_projections(Expression& statement, const NormalizationContext&, bool& edited) {
  if (auto* select = statement.get_if<K::Select>()) {
    edited = true;
    series_projections_to_unnest(*select);
  }
  return {};
}

bool select_into_makes_table(const NormalizationContext& c) {
  return source_row(c).select_into_creates_table;
}
bool from_tsql_elsewhere(const NormalizationContext& c) { return c.from(kTsqlFamily) && !c.to(kTsqlFamily); }
// A #table named like another table or CTE of the statement: the names
// would meet once the mark is gone.
Status hashed_names_kept_apart(Expression& statement, const NormalizationContext& c, bool&) {
  return hashed_names_apart(statement, c);
}

Status select_into_new_table(Expression& statement, const NormalizationContext& c, bool& edited) {
  if (auto* select = statement.get_if<K::Select>(); select && select->into && !select->into->bulk_collect) {
    // Written as read, the target would fill variables or fail.
    if (target_row(c).select_into_table_missing) return refuse(c, "SELECT ... INTO a new table");
    edited = true;
    statement = select_into(std::move(statement), c);
  }
  return {};
}

Status insert_into_hashed_table(Expression& statement, const NormalizationContext&, bool& edited) {
  if (auto* insert = statement.get_if<K::Insert>(); insert && starts_with_hash(insert->table.name.name)) {
    edited = true;
    strip_hashes(insert->table.name.name);
  }
  return {};
}

// The table an UPDATE or a DELETE changes, a #table: its mark dropped.
Status hashed_changed_table(Expression& statement, const NormalizationContext&, bool& edited) {
  if (ast::TableRef* changed = changed_table(statement); changed && starts_with_hash(changed->name.name)) {
    edited = true;
    strip_hashes(changed->name.name);
  }
  return {};
}

bool offset_rows_dropped(const NormalizationContext& c) { return target_row(c).offset_rows_mark_dropped; }
Status drop_offset_rows_mark(Expression& statement, const NormalizationContext&, bool& edited) {
  if (auto* select = statement.get_if<K::Select>(); select && select->offset) {
    edited = true;
    select->offset->rows.reset();
  }
  return {};
}

// CREATE TABLE t AS s of a source where it copies s's structure, for a
// target whose CREATE TABLE t CLONE s copies rows or that reads no such
// source: the LIKE of the target. A table function as the source (remote(...))
// has no such form.
bool structure_copied_elsewhere(const NormalizationContext& c) {
  return source_row(c).table_source_copies_structure && !target_row(c).table_source_copies_structure;
}
Status structure_copy_as_like(Expression& statement, const NormalizationContext& c, bool& edited) {
  auto* table = statement.get_if<K::CreateTable>();
  if (!table || !table->clone_source) return {};
  if (table->clone_source->identifier_func)
    return refuse(c, "a table function as the source of CREATE TABLE");
  if (!table->columns.empty() || !table->constraints.empty())
    return refuse(c, "CREATE TABLE with a column list and another table's structure");
  edited = true;
  ast::TableConstraint_Like like;
  like.source = std::move(*table->clone_source);
  table->clone_source.reset();
  table->constraints.push_back(ast::TableConstraint{std::move(like)});
  return {};
}

Status create_table(Expression& statement, const NormalizationContext& c, bool& edited) {
  if (auto* table = statement.get_if<K::CreateTable>()) {
    edited = true;
    TW_CHECK(convert_create_table_properties(*table, c));
    TW_CHECK(adjust_create_table_columns(*table, c));
  }
  return {};
}

// A target that reads bare set columns only: a qualifier naming the
// updated table is left out, which sets the same column.
bool set_columns_bare(const NormalizationContext& c) {
  return !c.same_pair() && generator_features(c.target).update_set_columns_bare;
}
Status bare_set_columns(Expression& statement, const NormalizationContext&, bool& edited) {
  if (auto* update = statement.get_if<K::Update>()) {
    for (auto& [column, value] : update->set) {
      if (column.size() < 2 || !names_updated_table(column, update->table)) continue;
      edited = true;
      column.erase(column.begin(), column.end() - 1);
    }
  }
  return {};
}

Status alter_table(Expression& statement, const NormalizationContext& c, bool& edited) {
  if (auto* alter = statement.get_if<K::AlterTable>()) {
    edited = true;
    TW_CHECK(adjust_alter_table_columns(*alter, c));
  }
  return {};
}

bool view_columns_as_aliases(const NormalizationContext& c) { return target_row(c).view_columns_as_aliases; }
Status view_columns(Expression& statement, const NormalizationContext&, bool& edited) {
  if (auto* view = statement.get_if<K::CreateView>()) {
    edited = true;
    move_view_columns(*view);
  }
  return {};
}

Status values_ctes(Expression& statement, const NormalizationContext& c, bool& edited) {
  if (auto* select = statement.get_if<K::Select>(); select && select->with) {
    if (wrap_values_ctes(*select->with, c)) edited = true;
  }
  return {};
}

// A VALUES source of T-SQL is looked for over the whole tree.
bool to_tsql(const NormalizationContext& c) { return c.to(kTsqlFamily); }
Status values_sources(Expression& statement, const NormalizationContext&, bool& edited) {
  if (holds_values_source(statement)) {
    edited = true;
    statement = rewrite_values_sources(std::move(statement));
  }
  return {};
}

bool index_nulls_placed(const NormalizationContext& c) { return target_row(c).index_nulls_written_out; }
Status index_nulls(Expression& statement, const NormalizationContext& c, bool& edited) {
  if (auto* index = statement.get_if<K::CreateIndex>()) {
    edited = true;
    index_nulls_written_out(*index, c);
  }
  return {};
}

constexpr StatementStep kStatementSteps[] = {
    {series_projections_become_unnest, {K::Select}, {.kinds = {K::Select}}, unnest_series_projections},
    {from_tsql_elsewhere, {}, {.kinds = {K::Table}}, hashed_names_kept_apart},
    {select_into_makes_table, {K::Select}, {.kinds = {K::Select}}, select_into_new_table},
    {from_tsql_elsewhere, {K::Insert}, {.kinds = {K::Insert}}, insert_into_hashed_table},
    {from_tsql_elsewhere, {K::Update, K::Delete}, {.kinds = {K::Update, K::Delete}}, hashed_changed_table},
    {offset_rows_dropped, {K::Select}, {.kinds = {K::Offset}}, drop_offset_rows_mark},
    {structure_copied_elsewhere, {K::CreateTable}, {.kinds = {K::CreateTable}}, structure_copy_as_like},
    {nullptr, {K::CreateTable}, {.kinds = {K::CreateTable}}, create_table},
    // A set column with a qualifier counts as an UPDATE over other tables.
    {set_columns_bare, {K::Update}, {.forms = kJoinedDataChangeForm}, bare_set_columns},
    {nullptr, {K::AlterTable}, {.kinds = {K::AlterTable}}, alter_table},
    {view_columns_as_aliases, {K::CreateView}, {.kinds = {K::CreateView}}, view_columns},
    {nullptr, {K::Select}, {.kinds = {K::With}}, values_ctes},
    {to_tsql, {}, {.any = true}, values_sources},
    {index_nulls_placed, {K::CreateIndex}, {.kinds = {K::CreateIndex}}, index_nulls},
};
static_assert(std::size(kStatementSteps) <= 16, "the steps of a pair are a 16-bit mask");

// The steps that look at a statement of each kind, a bit each in table
// order.
constexpr auto kStepsOfRoot = [] {
  std::array<std::uint16_t, kKindCount> t{};
  for (std::size_t k = 0; k < kKindCount; ++k) {
    for (std::size_t i = 0; i < std::size(kStatementSteps); ++i) {
      const KindSet& roots = kStatementSteps[i].roots;
      if (roots.empty() || roots.has(static_cast<Kind>(k))) t[k] |= static_cast<std::uint16_t>(1U << i);
    }
  }
  return t;
}();

// The steps each pair admits, a bit each in table order, worked out once.
std::uint16_t steps_of_pair(const NormalizationContext& c) {
  static const auto table = [] {
    std::array<std::uint16_t, kDialectCount * kDialectCount> t{};
    for (std::size_t s = 0; s < kDialectCount; ++s) {
      for (std::size_t w = 0; w < kDialectCount; ++w) {
        const NormalizationContext pair{false, static_cast<DialectType>(s), static_cast<DialectType>(w),
                                        nullptr};
        for (std::size_t i = 0; i < std::size(kStatementSteps); ++i) {
          if (!kStatementSteps[i].admits || kStatementSteps[i].admits(pair))
            t[s * kDialectCount + w] |= static_cast<std::uint16_t>(1U << i);
        }
      }
    }
    return t;
  }();
  return table[static_cast<std::size_t>(c.source) * kDialectCount + static_cast<std::size_t>(c.target)];
}

}  // namespace

StatementKinds statement_kinds_of_pair(const NormalizationContext& c) {
  StatementKinds out;
  for (unsigned steps = steps_of_pair(c); steps != 0; steps &= steps - 1) {
    const StatementKinds& work = kStatementSteps[std::countr_zero(steps)].work;
    if (work.any) return StatementKinds{.any = true};
    out.kinds = out.kinds | work.kinds;
    out.forms |= work.forms;
  }
  return out;
}

Status normalize_statement(Expression& statement, const NormalizationContext& c, bool& edited) {
  // A step may hand back a statement of another kind (SELECT ... INTO as
  // CREATE TABLE): the steps after it look at the kind it left.
  unsigned steps = steps_of_pair(c);
  while ((steps &= kStepsOfRoot[static_cast<std::size_t>(statement.kind())]) != 0) {
    const unsigned i = static_cast<unsigned>(std::countr_zero(steps));
    steps &= steps - 1;
    TW_CHECK(kStatementSteps[i].run(statement, c, edited));
  }
  return {};
}

namespace {

using NR = NodeRow;

constexpr DialectSet kAny = DialectSet::all();
constexpr DialectSet except(DialectSet s) { return kAny.without(s); }

// The tests of the rows: each reads the node of the row's kind.
bool hashed_table(Expression& node, const NormalizationContext&) {
  return starts_with_hash(node.get<K::Table>().name.name);
}
bool table_sample_without_method(Expression& node, const NormalizationContext&) {
  return sample_without_method(node.get<K::Table>().table_sample);
}
bool hashed_qualifier(Expression& node, const NormalizationContext&) {
  const auto& column = node.get<K::Column>();
  return column.table && starts_with_hash(column.table->name);
}
bool drops_a_hashed_table(Expression& node, const NormalizationContext&) {
  for (const auto& n : node.get<K::DropTable>().names) {
    if (starts_with_hash(n.name.name)) return true;
  }
  return false;
}
bool creates_a_hashed_table(Expression& node, const NormalizationContext&) {
  return starts_with_hash(node.get<K::CreateTable>().name.name.name);
}
// CREATE TABLE t (LIKE s) and nothing else.
bool only_like(Expression& node, const NormalizationContext&) {
  const auto& t = node.get<K::CreateTable>();
  return t.columns.empty() && first_like(t) != nullptr;
}
bool column_comments(Expression& node, const NormalizationContext&) {
  return has_column_comments(node.get<K::CreateTable>());
}
// Only NAME = value items: MySQL's SET NAMES x and SET CHARACTER SET x have
// no DuckDB variable form.
bool sets_a_variable(Expression& node, const NormalizationContext&) {
  for (const auto& item : node.get<K::SetStatement>().items) {
    if (!item.kind && !is_special_set_item(item)) return true;
  }
  return false;
}
bool aliased_values_without_columns(Expression& node, const NormalizationContext&) {
  const auto& sub = node.get<K::Subquery>();
  if (!sub.alias || !sub.column_aliases.empty()) return false;
  const auto* values = sub.this_.get_if<K::Values>();
  return values && !values->expressions.empty();
}
bool sample_of_no_method(Expression& node, const NormalizationContext&) {
  return sample_without_method(node.get<K::TableSample>().sample);
}
// INSERT IGNORE without a conflict clause; REPLACE INTO without one.
bool ignores(Expression& node, const NormalizationContext&) {
  const auto& insert = node.get<K::Insert>();
  return insert.ignore && !insert.on_conflict && !insert.is_replace;
}
bool replaces(Expression& node, const NormalizationContext&) {
  const auto& insert = node.get<K::Insert>();
  return insert.is_replace && !insert.conflict_action;
}
// An ON CONFLICT clause; INSERT IGNORE or ON DUPLICATE KEY UPDATE, neither
// with a conflict action nor a REPLACE.
bool conflict_clause(Expression& node, const NormalizationContext&) {
  const auto& insert = node.get<K::Insert>();
  const auto* clause = insert.on_conflict ? insert.on_conflict->get_if<K::OnConflict>() : nullptr;
  return clause && !clause->duplicate;
}
bool ignores_or_duplicate_key(Expression& node, const NormalizationContext&) {
  const auto& insert = node.get<K::Insert>();
  if (insert.conflict_action || insert.is_replace) return false;
  if (insert.ignore && !insert.on_conflict) return true;
  const auto* clause = insert.on_conflict ? insert.on_conflict->get_if<K::OnConflict>() : nullptr;
  return clause && clause->duplicate;
}
bool straight_join_name(Expression& node, const NormalizationContext&) {
  const auto& column = node.get<K::Column>();
  return !column.table && column.name.name == "STRAIGHT_JOIN";
}

// The upsert forms of INSERT: a conflict clause, or INSERT IGNORE or
// REPLACE INTO, which the facts of a tree count as one.
constexpr KindSet kConflictKinds{K::OnConflict};
// The kind of the VALUES list that an aliased VALUES source holds below it.
constexpr KindSet kValuesKinds{K::Values};

// Rows of one kind are tried in their order; the first that holds gives the
// rule. T-SQL's #temporary names lose their prefix for other targets.
constexpr std::array kStatementRowsAsWritten{
    NR{.kind = K::Table,
       .read = kTsqlFamily,
       .write = except(kTsqlFamily),
       .when = hashed_table,
       .route = rule(R::StripTempTablePrefix)},
    NR{.kind = K::Table,
       .read = except(kSnowflake),
       .write = kSnowflake,
       .when = table_sample_without_method,
       .route = rule(R::BareSampleSize)},
    NR{.kind = K::DropTable,
       .read = kTsqlFamily,
       .write = except(kTsqlFamily),
       .when = drops_a_hashed_table,
       .route = rule(R::StripTempTablePrefix)},
    NR{.kind = K::CreateTable,
       .read = kTsqlFamily,
       .write = except(kTsqlFamily),
       .when = creates_a_hashed_table,
       .route = rule(R::StripTempTablePrefix)},
    NR{.kind = K::CreateTable,
       .write = kLimitZeroTargets,
       .when = only_like,
       .route = rule(R::LikeAsSelectLimitZero)},
    NR{.kind = K::CreateTable,
       .write = kTsqlFamily,
       .when = only_like,
       .route = rule(R::LikeSelectTopZeroInto)},
    NR{.kind = K::CreateTable, .write = kClickHouse, .when = only_like, .route = rule(R::LikeAsSourceTable)},
    NR{.kind = K::CreateTable,
       .read = kCommentlessSources,
       .write = kDuckDB,
       .when = column_comments,
       .route = rule(R::DropColumnComments)},
    NR{.kind = K::SetStatement,
       .read = except(kTsqlFamily),
       .write = kDuckDB,
       .when = sets_a_variable,
       .route = rule(R::SetVariableKind)},
    NR{.kind = K::Subquery,
       .write = kTsqlFamily,
       .when = aliased_values_without_columns,
       .route = rule(R::ValuesColumnAliases),
       .needs = &kValuesKinds},
    NR{.kind = K::TableSample,
       .write = kDuckDB,
       .when = sample_of_no_method,
       .route = rule(R::ReservoirSample)},
    NR{.kind = K::TableSample,
       .read = except(kSnowflake),
       .write = kSnowflake,
       .when = sample_of_no_method,
       .route = rule(R::BareSampleSize)},
    NR{.kind = K::Insert,
       .read = kMySQL,
       .write = kPostgres,
       .when = ignores,
       .route = rule(R::IgnoreAsDoNothing),
       .needs = &kConflictKinds},
    NR{.kind = K::Insert,
       .read = kMySQL,
       .write = kDuckDB,
       .when = replaces,
       .route = rule(R::ReplaceAsInsertOrReplace),
       .needs = &kConflictKinds},
    NR{.kind = K::Insert,
       .read = kConflictSources,
       .write = kDuplicateKeyTargets,
       .when = conflict_clause,
       .route = rule(R::ConflictAsDuplicateKey),
       .needs = &kConflictKinds},
    NR{.kind = K::Insert,
       .read = kMySQL,
       .write = kInsertOrTargets,
       .when = ignores_or_duplicate_key,
       .route = rule(R::DuplicateKeyAsConflict),
       .needs = &kConflictKinds},
    NR{.kind = K::Column,
       .read = kTsqlFamily,
       .write = except(kTsqlFamily),
       .when = hashed_qualifier,
       .route = rule(R::StripTempTablePrefix)},
    NR{.kind = K::Column,
       .read = kDuckDB,
       .write = kStraightJoinTargets,
       .when = straight_join_name,
       .route = rule(R::StraightJoinColumn)},
};

}  // namespace

std::span<const NodeRow> statement_rows() { return kStatementRowsAsWritten; }

namespace {

Result<Expression> set_variable_kind(Expression node, const NormalizationContext&) {
  if (auto* set = node.get_if<K::SetStatement>()) {
    for (auto& item : set->items) {
      if (item.kind || is_special_set_item(item)) continue;
      if (auto* id = item.name.get_if<K::Identifier>(); id && id->name.starts_with("VARIABLE "))
        id->name.erase(0, 9);
      item.kind = "VARIABLE";
    }
  }
  return node;
}

Result<Expression> values_column_aliases(Expression node, const NormalizationContext&) {
  if (auto* sub = node.get_if<K::Subquery>()) {
    if (const auto* values = sub->this_.get_if<K::Values>(); values && !values->expressions.empty()) {
      const std::size_t n = values->expressions.front().expressions.size();
      for (std::size_t i = 1; i <= n; ++i)
        sub->column_aliases.push_back(make_identifier("column" + std::to_string(i)));
    }
  }
  return node;
}

Result<Expression> reservoir_sample(Expression node, const NormalizationContext&) {
  if (auto* sample = node.get_if<K::TableSample>(); sample && sample->sample) {
    sample->sample->method = ast::SampleMethod::Reservoir;
    sample->sample->explicit_method = true;
  }
  return node;
}

Result<Expression> drop_column_comments(Expression node, const NormalizationContext&) {
  if (auto* t = node.get_if<K::CreateTable>()) {
    for (auto& col : t->columns) {
      col.comment.reset();
      std::erase_if(col.constraints,
                    [](const ast::ColumnConstraint& k) { return k.is<ast::ColumnConstraint_Comment>(); });
      std::erase(col.constraint_order, ast::ColumnConstraintKind::Comment);
    }
    // A table comment goes as the column comments do; every other
    // property is left to the generator, which writes it or reports
    // what DuckDB cannot hold (a LOCATION: the files' rows).
    std::erase_if(t->properties, [](const Expression& p) { return p.is(K::SchemaCommentProperty); });
  }
  return node;
}

Result<Expression> straight_join_column(Expression node, const NormalizationContext& c) {
  if (auto* column = node.get_if<K::Column>()) {
    column->name.name = "straight_join";
    if (target_row(c).straight_join_reserved) column->name.quoted = true;
  }
  return node;
}

Result<Expression> bare_sample_size(Expression node, const NormalizationContext&) {
  ast::Sample* sample = nullptr;
  if (auto* t = node.get_if<K::Table>(); t && t->table_sample) sample = &*t->table_sample;
  if (auto* ts = node.get_if<K::TableSample>(); ts && ts->sample) sample = &*ts->sample;
  if (sample) {
    sample->suppress_method_output = true;
    // A row count keeps its ROWS: without it Snowflake reads a percentage.
    if (sample->method != ast::SampleMethod::Row) sample->unit_after_size = false;
    sample->is_percent = false;
  }
  return node;
}

Result<Expression> strip_temp_table_prefix(Expression node, const NormalizationContext&) {
  if (auto* t = node.get_if<K::Table>()) strip_hashes(t->name.name);
  if (auto* column = node.get_if<K::Column>(); column && column->table) strip_hashes(column->table->name);
  if (auto* d = node.get_if<K::DropTable>()) {
    for (auto& n : d->names) strip_hashes(n.name.name);
  }
  if (auto* t = node.get_if<K::CreateTable>()) {
    strip_hashes(t->name.name.name);
    t->temporary = true;
  }
  return node;
}

template <StatementRule rule>
Result<Expression> table_of_like(Expression node, const NormalizationContext& c) {
  auto* t = node.get_if<K::CreateTable>();
  const ast::TableConstraint_Like* like = t ? first_like(*t) : nullptr;
  if (like == nullptr) return node;
  // A query that copies the structure takes no table options: they are
  // reported, not dropped in silence.
  if (rule != R::LikeAsSourceTable && (!t->properties.empty() || !t->with_properties.empty()))
    TW_CHECK(refuse(c, "table options beside LIKE"));
  ast::TableRef source = like->source;
  if (rule == R::LikeSelectTopZeroInto) {
    source.alias = make_identifier("temp");
    Expression select = select_star_from(table_of(std::move(source)));
    auto& s = *select.get_if<K::Select>();
    ast::Top top;
    top.this_ = make_number_literal(std::string("0"));
    s.top = std::move(top);
    ast::SelectInto into;
    into.this_ = table_of(std::move(t->name));
    s.into = std::move(into);
    return select;
  }
  t->constraints.clear();
  if (rule == R::LikeAsSourceTable) {
    t->as_select = table_of(std::move(source));
    return node;
  }
  Expression select = select_star_from(table_of(std::move(source)));
  ast::Limit limit;
  limit.this_ = make_number_literal(std::string("0"));
  select.get_if<K::Select>()->limit = std::move(limit);
  t->as_select = std::move(select);
  return node;
}

// One row per rule, in the order of `StatementRule` (checked below): its
// name as the planned rules and messages spell it, and its routine. A node
// of a kind the rule does not take comes back unchanged.
// MySQL's INSERT IGNORE as ON CONFLICT DO NOTHING, which needs no conflict
// target. (ON DUPLICATE KEY UPDATE needs the key as the target there, which
// the statement does not tell: the target check reports it, as it reports
// REPLACE INTO.)
Result<Expression> ignore_as_do_nothing(Expression node, const NormalizationContext&) {
  auto* insert = node.get_if<K::Insert>();
  if (!insert || !insert->ignore || insert->on_conflict || insert->is_replace) return node;
  insert->ignore = false;
  ast::OnConflict clause;
  clause.action = make_identifier_expression("NOTHING");
  insert->on_conflict = Expression::make<K::OnConflict>(std::move(clause));
  return node;
}

// MySQL's REPLACE INTO as INSERT OR REPLACE. REPLACE deletes the clashing
// row and inserts the new one, so the columns it does not list take their
// defaults; INSERT OR REPLACE updates the listed columns of the clashing row
// and keeps the others. Only a REPLACE of whole rows (no column list) means
// the same; one with a column list is refused.
Result<Expression> replace_as_insert_or_replace(Expression node, const NormalizationContext& c) {
  auto* insert = node.get_if<K::Insert>();
  if (!insert || !insert->is_replace || insert->conflict_action) return node;
  if (!insert->columns.empty()) return refuse(std::move(node), c, "REPLACE INTO with a column list");
  insert->is_replace = false;
  insert->conflict_action = "REPLACE";
  return node;
}

// A refusal of the upsert rules below: under strict the error, otherwise
// the statement as it came (`node`, not yet changed), the refusal kept.
Result<Expression> declined(Expression node, Error error, const NormalizationContext& c) {
  if (c.strict || error.kind != ErrorKind::Unsupported) return error;
  if (c.refusals) c.refusals->push_back(Refusal{std::move(error), std::nullopt});
  return node;
}

// The upserts of PostgreSQL, SQLite and DuckDB for MySQL: ON CONFLICT DO
// NOTHING as INSERT IGNORE, ON CONFLICT (k) DO UPDATE SET as ON DUPLICATE
// KEY UPDATE with the offered row as VALUES(c) (transforms/upserts). What
// MySQL cannot say (a WHERE on the update, ON CONSTRAINT) is refused.
Result<Expression> conflict_as_duplicate_key_rule(Expression node, const NormalizationContext& c) {
  auto* insert = node.get_if<K::Insert>();
  const auto* clause = insert && insert->on_conflict ? insert->on_conflict->get_if<K::OnConflict>() : nullptr;
  if (!clause || clause->duplicate) return node;
  if (conflict_does_nothing(*clause)) {
    if (clause->constraint || clause->index_predicate || clause->where_)
      return refuse(std::move(node), c, "ON CONFLICT ... DO NOTHING on a named conflict target");
    if (insert->ignore || insert->conflict_action) return node;
    insert->on_conflict.reset();
    insert->ignore = true;
    return node;
  }
  const std::string& table = insert->table.alias ? insert->table.alias->name : insert->table.name.name;
  Result<Expression> rewritten = conflict_as_duplicate_key(*clause, table, c.target_name());
  if (!rewritten.ok()) return declined(std::move(node), std::move(rewritten).error(), c);
  insert->on_conflict = std::move(*rewritten);
  return node;
}

// MySQL's upserts for the targets of INSERT OR IGNORE and ON CONFLICT
// without a conflict target: INSERT IGNORE as INSERT OR IGNORE, ON DUPLICATE
// KEY UPDATE as ON CONFLICT DO UPDATE SET (transforms/upserts). REPLACE INTO
// is left to its own rule.
Result<Expression> duplicate_key_as_conflict_rule(Expression node, const NormalizationContext& c) {
  auto* insert = node.get_if<K::Insert>();
  if (!insert || insert->conflict_action || insert->is_replace) return node;
  if (insert->ignore && !insert->on_conflict) {
    insert->ignore = false;
    insert->conflict_action = "IGNORE";
    return node;
  }
  const auto* clause = insert->on_conflict ? insert->on_conflict->get_if<K::OnConflict>() : nullptr;
  if (!clause || !clause->duplicate) return node;
  if (insert->ignore) return refuse(std::move(node), c, "INSERT IGNORE with ON DUPLICATE KEY UPDATE");
  Result<Expression> rewritten =
      duplicate_key_as_conflict(*clause, insert->table.name.name, std::nullopt, c.target_name());
  if (!rewritten.ok()) return declined(std::move(node), std::move(rewritten).error(), c);
  insert->on_conflict = std::move(*rewritten);
  return node;
}

constexpr auto kRules = std::to_array<ActionRow<StatementRule>>({
    {R::SetVariableKind, "statement.set_variable_kind", set_variable_kind},
    {R::ValuesColumnAliases, "statement.values_column_aliases", values_column_aliases},
    {R::StripTempTablePrefix, "statement.strip_temp_table_prefix", strip_temp_table_prefix},
    {R::ReservoirSample, "statement.reservoir_sample", reservoir_sample},
    {R::DropColumnComments, "statement.drop_column_comments", drop_column_comments},
    {R::StraightJoinColumn, "statement.straight_join_column", straight_join_column},
    {R::BareSampleSize, "statement.bare_sample_size", bare_sample_size},
    {R::LikeAsSelectLimitZero, "statement.like_as_select_limit_zero",
     table_of_like<R::LikeAsSelectLimitZero>},
    {R::LikeSelectTopZeroInto, "statement.like_select_top_zero_into",
     table_of_like<R::LikeSelectTopZeroInto>},
    {R::LikeAsSourceTable, "statement.like_as_source_table", table_of_like<R::LikeAsSourceTable>},
    {R::IgnoreAsDoNothing, "statement.ignore_as_do_nothing", ignore_as_do_nothing},
    {R::ReplaceAsInsertOrReplace, "statement.replace_as_insert_or_replace", replace_as_insert_or_replace},
    {R::ConflictAsDuplicateKey, "statement.conflict_as_duplicate_key", conflict_as_duplicate_key_rule},
    {R::DuplicateKeyAsConflict, "statement.duplicate_key_as_conflict", duplicate_key_as_conflict_rule},
});

static_assert(actions_in_order(kRules));

}  // namespace

Result<Expression> apply_statement_rule(StatementRule rule, Expression node, const NormalizationContext& c) {
  return run_action(kRules, rule, std::move(node), c);
}

std::string_view statement_rule_name(StatementRule rule) { return action_name(kRules, rule); }

}  // namespace tarnwick
