// Column confidence and nullability: the schema's declared nullability,
// the map of unqualified columns that cannot be pinned to one source, and
// whether an output column can be NULL through joins, CTEs, derived tables
// and set operations.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "expressions/nodes/common/var_arg_func.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "query_analysis/report/analysis.h"
#include "resolver/resolver.h"
#include "scope/from_sources.h"
#include "scope/output_columns.h"
#include "scope/query_nodes.h"
#include "scope/source_name.h"
#include "stack.h"
#include "text.h"

namespace tarnwick {

namespace {

// Both parts are folded to ASCII lower case and joined by a newline, so ("Shop.Orders", "Id")
// becomes "shop.orders", newline, "id". The separator keeps ("a", "bc") apart from ("ab", "c").
// The index is written and read through this function; a key built another way would miss its
// entry.
std::string index_key(std::string_view table, std::string_view column) {
  return ascii_lower(table) + '\n' + ascii_lower(column);
}

}  // namespace

// Enters a column under each spelling its table may be read by: the bare name, schema.name and the
// aliases. The value pairs the primary key flag with the declared nullability, which stays empty
// when the schema states none.
NullabilityIndex build_nullability_index(const ValidationSchema& schema) {
  NullabilityIndex index;
  for (const SchemaTable& table : schema.tables) {
    std::vector<std::string> keys{ascii_lower(table.name)};
    if (table.schema) keys.push_back(ascii_lower(*table.schema + "." + table.name));
    for (const std::string& alias : table.aliases) keys.push_back(ascii_lower(alias));
    // An alias may fold to the same key as the table name. Sorting comes first because unique
    // drops equal neighbours only.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::set<std::string> primary;
    for (const std::string& c : table.primary_key) primary.insert(ascii_lower(c));
    for (const SchemaColumn& column : table.columns) {
      const bool pk = column.primary_key || primary.contains(ascii_lower(column.name));
      // Assignment replaces an earlier entry, so when two tables share a bare name, the later one
      // in schema.tables answers for it.
      for (const std::string& key : keys) index[index_key(key, column.name)] = {pk, column.nullable};
    }
  }
  return index;
}

bool natural_join_kind(ast::JoinKind kind) {
  using K = ast::JoinKind;
  return kind == K::Natural || kind == K::NaturalLeft || kind == K::NaturalRight || kind == K::NaturalFull;
}

// A SELECT with one FROM item whose joins all merge the column by USING or
// NATURAL: the column is one merged column, not an ambiguous one.
bool shared_using_column(const Expression& query, std::string_view name) {
  const auto* select = skip_parens(query).get_if<Kind::Select>();
  // A second comma-separated FROM item would bring its own copy of the column that no join merges,
  // so such a query is turned down, as is one without joins.
  if (!select || select->joins.empty() || !select->from || select->from->expressions.size() != 1)
    return false;
  for (const auto& join : select->joins) {
    if (natural_join_kind(join.kind)) continue;
    bool listed = false;
    for (const auto& id : join.using_) listed = listed || word_equal(id.name, name);
    // One join that is neither natural nor lists the name leaves a second copy of the column. For
    // a JOIN b USING (id) JOIN c ON ..., the name id passes the first join and fails at the
    // second.
    if (!listed) return false;
  }
  return true;
}

namespace {

// Writes a mark into ctx.confidence for unqualified columns of this scope's own query, then does
// the same for the nested scopes. Columns that can be pinned get no entry, so absence from the map
// means nothing was found against them.
void mark_scope(AnalysisContext& ctx, const Scope& scope) {
  Resolver resolver(scope, ctx.lookup(), ctx.rules);
  // Counts the sources whose columns cannot be listed in full, through an error or a remaining
  // star. The name kept is that of the last one, which is enough because it is read when the count
  // is exactly 1.
  std::size_t opaque = 0;
  std::string opaque_name;
  for (const auto& entry : scope.sources) {
    ColumnsOrError columns = resolver.get_source_columns(entry.first);
    const auto* list = std::get_if<ColumnList>(&columns);
    if (!list || std::find(list->begin(), list->end(), "*") != list->end()) {
      ++opaque;
      opaque_name = entry.first;
    }
  }
  for (const ast::Column* column : columns_of(scope.expression)) {
    if (column->table || column->name.name == "*") continue;
    const std::optional<SourcePosition> at = position_of(*column);
    if (!at) continue;
    const std::vector<std::string> candidates = resolver.sources_with_column(column->name.name);
    const bool shared = shared_using_column(scope.expression, column->name.name);
    const bool ambiguous = candidates.size() >= 2 && !shared;
    // With sources a(id) and an opaque b, the name id has the single candidate a, yet b might hold
    // an id too, so it is marked Unknown. If the single candidate is the opaque source itself, no
    // mark is made. Two opaque sources leave no unqualified name certain. Two candidates are
    // Ambiguous unless the joins merge them.
    const bool record =
        opaque >= 2 || ambiguous || (candidates.size() == 1 && opaque == 1 && candidates[0] != opaque_name);
    if (record)
      ctx.confidence[*at] = ambiguous ? ResolutionConfidence::Ambiguous : ResolutionConfidence::Unknown;
  }
  for (const auto* list : {&scope.cte_scopes, &scope.derived_table_scopes, &scope.subquery_scopes,
                           &scope.udtf_scopes, &scope.union_scopes}) {
    for (const Scope& child : *list) stack::grow_stack([&] { mark_scope(ctx, child); });
  }
}

}  // namespace

// Must run before output nullability or projections are asked for: both read ctx.confidence as
// they go, and without the marks an unsettled column is treated like a pinned one.
void mark_unresolved_columns(AnalysisContext& ctx, const Scope& scope) {
  stack::grow_stack([&] { mark_scope(ctx, scope); });
}

namespace {

// Bounds the nesting one answer may follow; past it the answer is Unknown. A plain column read
// through a derived table uses two steps, one for the select item and one for the inner query, so
// wrappers such as aliases and casts shorten the reach.
constexpr int kDepthLimit = 128;

// Rows come from both branches: one branch that can yield NULL decides the matter, while NonNull
// needs both to agree. NonNull with Unknown gives Unknown.
Nullability union_of(Nullability l, Nullability r) {
  if (l == Nullability::Nullable || r == Nullability::Nullable) return Nullability::Nullable;
  if (l == Nullability::NonNull && r == Nullability::NonNull) return Nullability::NonNull;
  return Nullability::Unknown;
}

// A row must occur in both branches, so one NonNull branch keeps NULL out whatever the other says.
// Nullable needs both; Nullable with Unknown gives Unknown.
Nullability intersect_of(Nullability l, Nullability r) {
  if (l == Nullability::NonNull || r == Nullability::NonNull) return Nullability::NonNull;
  if (l == Nullability::Unknown || r == Nullability::Unknown) return Nullability::Unknown;
  return Nullability::Nullable;
}

}  // namespace

// The walk keeps what it learns of each SELECT (its sources, which of them a
// join makes nullable, the columns of each and which sources hold a name) and
// of each set operation's aligned columns, so that the output columns after
// the first read them instead of working them out again: a SELECT * over n
// sources costs n lookups, not n for each of its n columns.
class OutputNullability::Walk {
 public:
  // The root query's WITH stays at the bottom of withs_ for the life of the walk, so an inner
  // query asked for directly still sees those CTEs. output() pushes it a second time for the root
  // itself, which does not change which CTE a name finds.
  explicit Walk(const AnalysisContext& ctx) : ctx_(ctx) {
    if (const ast::With* with = query_with(query_node_of(ctx.query))) withs_.push_back(with);
  }

  Nullability output(const Expression& query_in, std::size_t i, int depth) {
    const Expression& query = query_node_of(query_in);
    if (depth > kDepthLimit) return Nullability::Unknown;
    const auto key = std::make_pair(&query, i);
    // A recursive CTE comes back to its own column while that column is being worked out. For t AS
    // (SELECT 1 AS n UNION ALL SELECT n FROM t), the left branch is NonNull, the right one meets
    // this check and gives Unknown, and the union is Unknown.
    if (active_.contains(key)) return Nullability::Unknown;
    active_.insert(key);
    const ast::With* with = query_with(query);
    // The query's CTEs are visible just while its answer is worked out. The pop and the erase
    // below undo this push and the insert above, so an early return must not be placed between
    // them.
    if (with) withs_.push_back(with);
    const Nullability answer = stack::grow_stack([&] { return answer_for(query, i, depth); });
    if (with) withs_.pop_back();
    active_.erase(key);
    return answer;
  }

 private:
  Nullability answer_for(const Expression& query, std::size_t i, int depth) {
    if (const auto* select = query.get_if<Kind::Select>()) {
      if (i >= select->expressions.size()) return Nullability::Unknown;
      return expression(*select, select->expressions[i], depth + 1);
    }
    const ast::Union* op = set_operation_of(query);
    if (!op) return Nullability::Unknown;
    // Unaligned branches match by position, so both start from i. The alignment below may replace
    // them with different positions, or with none where a branch lacks the column.
    std::optional<std::size_t> left = i, right = i;
    auto found = aligned_.find(&query);
    if (found == aligned_.end())
      found = aligned_.emplace(&query, set_operation_output_columns(query, ctx_.rules)).first;
    const SetOperationColumns& aligned = found->second;
    if (aligned.aligned) {
      if (i >= aligned.columns.size()) return Nullability::Unknown;
      left = aligned.columns[i].left_index;
      right = aligned.columns[i].right_index;
    }
    // A branch without the column counts as Nullable. With left columns (a, b) and right column
    // (a) aligned, b has left index 1 and no right index, so a union answers Nullable even if b is
    // NonNull on the left.
    const Nullability l = left ? output(op->left, *left, depth + 1) : Nullability::Nullable;
    const Nullability r = right ? output(op->right, *right, depth + 1) : Nullability::Nullable;
    // The rows of EXCEPT are rows of the left branch, so the right one has no say.
    if (query.is(Kind::Except)) return l;
    if (query.is(Kind::Intersect)) return intersect_of(l, r);
    return union_of(l, r);
  }

  Nullability expression(const ast::Select& select, const Expression& e, int depth) {
    if (depth > kDepthLimit) return Nullability::Unknown;
    switch (e.kind()) {
      case Kind::Literal:
      case Kind::Boolean:
      // COUNT and COUNT_IF give 0 over no rows, not NULL. Other calls reach the default and stay
      // Unknown.
      case Kind::Count:
      case Kind::CountIf:
        return Nullability::NonNull;
      case Kind::Null:
        return Nullability::Nullable;
      // One NonNull argument anywhere makes the result NonNull: COALESCE(a, 0) is settled by the 0
      // whatever a is. Nullable is answered when every argument is Nullable; an Unknown among them
      // keeps the result Unknown.
      case Kind::Coalesce: {
        const auto& args = e.get<Kind::Coalesce>().expressions;
        if (args.empty()) return Nullability::Unknown;
        bool unknown = false;
        for (const Expression& arg : args) {
          const Nullability n = expression(select, arg, depth + 1);
          if (n == Nullability::NonNull) return n;
          unknown = unknown || n == Nullability::Unknown;
        }
        return unknown ? Nullability::Unknown : Nullability::Nullable;
      }
      case Kind::Paren:
        return expression(select, e.get<Kind::Paren>().this_, depth + 1);
      case Kind::Annotated:
        return expression(select, e.get<Kind::Annotated>().this_, depth + 1);
      case Kind::Alias:
        return expression(select, e.get<Kind::Alias>().this_, depth + 1);
      case Kind::Cast:
        return expression(select, e.get<Kind::Cast>().this_, depth + 1);
      case Kind::Identifier:
        return column(select, e.get<Kind::Identifier>().name, nullptr, depth);
      case Kind::Column: {
        const auto& c = e.get<Kind::Column>();
        // A marked column has no settled source, so its nullability is not looked up even if a
        // source happens to hold the name.
        if (const auto at = position_of(c); at && ctx_.confidence.contains(*at)) return Nullability::Unknown;
        return column(select, c.name.name, c.table ? &*c.table : nullptr, depth);
      }
      default:
        return Nullability::Unknown;
    }
  }

  struct Source {
    std::string key;
    const Expression* expression = nullptr;
    // The query it stands for (a visible CTE or a derived table) and its
    // columns, worked out when first asked for.
    bool looked_up = false;
    const Expression* query = nullptr;
    std::optional<std::vector<std::string>> columns;
  };

  // What a SELECT's column lookups need, for one set of visible WITHs.
  struct SelectFacts {
    std::vector<Source> sources;
    std::set<std::string> nullable;  // keys of the sources a join makes nullable
    // A key listed twice means two sources share a name; column() then answers Unknown rather than
    // choosing one.
    std::unordered_map<std::string, std::vector<std::size_t>> by_key;
    // The sources holding each folded column name, once every source's
    // columns are known; `opaque` when one source's columns are not.
    bool indexed = false;
    bool opaque = false;
    std::unordered_map<std::string, std::vector<std::size_t>> by_column;
  };

  static std::vector<Source> sources_of(const ast::Select& select) {
    std::vector<Source> out;
    auto add = [&](const Expression& item) {
      if (auto info = describe_from_source(item)) {
        Source source;
        source.key = std::move(info->key);
        source.expression = &skip_parens(item);
        out.push_back(std::move(source));
      }
    };
    if (select.from) {
      for (const Expression& item : select.from->expressions) add(item);
    }
    for (const auto& join : select.joins) add(join.this_);
    return out;
  }

  // Goes through the joins from left to right, with seen holding the sources to the left of the
  // current join. For a LEFT JOIN b RIGHT JOIN c, the first join adds b, the second adds a and b,
  // and c stays out.
  static std::set<std::string> nullable_sources(const ast::Select& select) {
    using K = ast::JoinKind;
    std::set<std::string> out;
    std::vector<std::string> seen;
    if (select.from) {
      for (const Expression& item : select.from->expressions) {
        if (auto info = describe_from_source(item)) seen.push_back(info->key);
      }
    }
    for (const auto& join : select.joins) {
      const K k = join.kind;
      // Runs before the join's own source enters seen, so a right join does not mark the side it
      // preserves.
      if (k == K::Right || k == K::Full || k == K::Outer || k == K::NaturalRight || k == K::NaturalFull ||
          k == K::AsOfRight)
        out.insert(seen.begin(), seen.end());
      const auto info = describe_from_source(join.this_);
      if (info &&
          (k == K::Left || k == K::Full || k == K::Outer || k == K::NaturalLeft || k == K::NaturalFull ||
           k == K::OuterApply || k == K::AsOfLeft || k == K::LeftLateral || k == K::LeftArray))
        out.insert(info->key);
      if (info) seen.push_back(info->key);
    }
    return out;
  }

  SelectFacts& facts_of(const ast::Select& select) {
    // The visible WITHs are part of the key because one table name can stand for different CTEs
    // depending on them. References into this std::map stay valid while the recursion adds
    // entries, which column() relies on.
    auto key = std::make_pair(static_cast<const void*>(&select), withs_);
    auto it = facts_.find(key);
    if (it != facts_.end()) return it->second;
    SelectFacts facts;
    facts.sources = sources_of(select);
    facts.nullable = nullable_sources(select);
    for (std::size_t s = 0; s < facts.sources.size(); ++s) facts.by_key[facts.sources[s].key].push_back(s);
    return facts_.emplace(std::move(key), std::move(facts)).first->second;
  }

  // A WITH's CTEs by normalized name: the first of each name, and the first
  // of each name that has its own column list.
  struct WithIndex {
    std::unordered_map<std::string, const ast::Cte*> first;
    std::unordered_map<std::string, const ast::Cte*> first_with_columns;
  };

  const WithIndex& index_of(const ast::With& with) const {
    auto it = with_indexes_.find(&with);
    if (it != with_indexes_.end()) return it->second;
    WithIndex index;
    for (const auto& cte : with.ctes) {
      std::string name = normalize_identifier_name(cte.alias, ctx_.rules);
      // The name is copied here and moved on the next line, so the order matters. emplace leaves
      // an existing entry alone, which is what keeps the first CTE of a name.
      if (!cte.columns.empty()) index.first_with_columns.emplace(name, &cte);
      index.first.emplace(std::move(name), &cte);
    }
    return with_indexes_.emplace(&with, std::move(index)).first->second;
  }

  // The CTE of a name visible here, the innermost WITH first (with_columns:
  // the first such CTE that has its own column list).
  const ast::Cte* visible_cte(const std::string& name, bool with_columns) const {
    for (auto it = withs_.rbegin(); it != withs_.rend(); ++it) {
      const WithIndex& index = index_of(**it);
      const auto& by_name = with_columns ? index.first_with_columns : index.first;
      if (const auto found = by_name.find(name); found != by_name.end()) return found->second;
    }
    return nullptr;
  }

  // Fills in what a source stands for. A derived table or CTE gets a query to follow; a schema
  // table gets columns alone. When neither works out, columns stays empty and the source counts as
  // opaque.
  void look_up(Source& source) const {
    if (source.looked_up) return;
    source.looked_up = true;
    const Expression& e = *source.expression;
    if (const auto* sub = e.get_if<Kind::Subquery>()) {
      source.query = &sub->this_;
      source.columns = named_outputs(sub->this_, ctx_.rules);
      return;
    }
    const auto* table = e.get_if<Kind::Table>();
    if (!table) return;
    // A name qualified by schema or catalog cannot mean a CTE, so it goes straight to the schema.
    if (!table->schema && !table->catalog) {
      const std::string name = normalize_identifier_name(table->name, ctx_.rules);
      if (const ast::Cte* cte = visible_cte(name, false)) {
        source.query = &cte->this_;
        // The CTE's own column list names its columns, else its query does
        // (the first CTE of the name with a list, as a name may be shadowed).
        if (const ast::Cte* listed = visible_cte(name, true)) {
          std::vector<std::string> names;
          for (const auto& col : listed->columns) names.push_back(col.name);
          source.columns = std::move(names);
          return;
        }
        source.columns = named_outputs(cte->this_, ctx_.rules);
        return;
      }
    }
    if (!ctx_.schema) return;
    TableColumns found = ctx_.schema->schema_find_table(table_dotted_name(*table));
    const auto* names = std::get_if<std::vector<std::string>>(&found);
    // A star in the list means that the columns are not fully known, so the source is left opaque
    // instead of half described.
    if (!names || std::find(names->begin(), names->end(), "*") != names->end()) return;
    source.columns = *names;
  }

  void index_columns(SelectFacts& facts) const {
    if (facts.indexed) return;
    facts.indexed = true;
    for (std::size_t s = 0; s < facts.sources.size(); ++s) {
      Source& source = facts.sources[s];
      look_up(source);
      if (!source.columns) {
        // by_column is left partly filled here and must not be read; column() tests opaque first
        // for that reason.
        facts.opaque = true;
        return;
      }
      for (const std::string& c : *source.columns) {
        std::vector<std::size_t>& holders = facts.by_column[fold_name(ctx_, c)];
        // Sources are visited in rising order, so checking the last holder is enough to enter a
        // source once, even if two of its columns fold to the same name.
        if (holders.empty() || holders.back() != s) holders.push_back(s);
      }
    }
  }

  std::optional<std::size_t> position_in(const std::vector<std::string>& columns,
                                         std::string_view name) const {
    const std::string folded = fold_name(ctx_, name);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (fold_name(ctx_, columns[i]) == folded) return i;
    }
    return std::nullopt;
  }

  // Finds the one source holding the column, then answers from the joins, from the query behind
  // the source, or from the schema index, in that order. A qualified name goes by source key and
  // does not need the columns of its neighbours.
  Nullability column(const ast::Select& select, const std::string& name, const ast::Identifier* qualifier,
                     int depth) {
    SelectFacts& facts = facts_of(select);
    const std::vector<std::size_t>* holders = nullptr;
    if (qualifier) {
      const auto it = facts.by_key.find(normalize_identifier_name(*qualifier, ctx_.rules));
      if (it != facts.by_key.end()) holders = &it->second;
    } else {
      index_columns(facts);
      if (facts.opaque) return Nullability::Unknown;
      const auto it = facts.by_column.find(fold_name(ctx_, name));
      if (it != facts.by_column.end()) holders = &it->second;
    }
    if (!holders || holders->empty()) return Nullability::Unknown;
    // This covers a column merged by USING as well: it carries no confidence mark, but two sources
    // still hold it.
    if (holders->size() > 1) return Nullability::Unknown;
    Source& found = facts.sources[holders->front()];
    // Comes before any declared nullability, since an outer join fills even a primary key with
    // NULL in unmatched rows.
    if (facts.nullable.contains(found.key)) return Nullability::Nullable;
    look_up(found);
    if (found.query) {
      // The position in the source's column list is also the output position in its query, which
      // is how a CTE's renamed columns lead back to the right select item.
      const auto at = found.columns ? position_in(*found.columns, name) : std::nullopt;
      return at ? output(*found.query, *at, depth + 1) : Nullability::Unknown;
    }
    const auto* table = found.expression->get_if<Kind::Table>();
    if (!table || !ctx_.nullability) return Nullability::Unknown;
    const auto it = ctx_.nullability->find(index_key(table_dotted_name(*table), name));
    if (it == ctx_.nullability->end()) return Nullability::Unknown;
    // A primary key is NonNull even where the column is also declared nullable or has no
    // declaration.
    if (it->second.first) return Nullability::NonNull;
    if (!it->second.second) return Nullability::Unknown;
    return *it->second.second ? Nullability::Nullable : Nullability::NonNull;
  }

  const AnalysisContext& ctx_;
  // Innermost last; visible_cte reads it from the back.
  std::vector<const ast::With*> withs_;
  std::set<std::pair<const Expression*, std::size_t>> active_;
  std::map<std::pair<const void*, std::vector<const ast::With*>>, SelectFacts> facts_;
  std::unordered_map<const Expression*, SetOperationColumns> aligned_;
  mutable std::unordered_map<const ast::With*, WithIndex> with_indexes_;
};

OutputNullability::OutputNullability(const AnalysisContext& ctx) : walk_(std::make_unique<Walk>(ctx)) {}

// Defined here because destroying the unique_ptr needs the complete Walk, which this file alone
// defines.
OutputNullability::~OutputNullability() = default;

// Creates the walk at first use and keeps it in the context, so later questions share its caches.
// These are keyed by node address and the walk refers back to ctx, so the query trees and the
// context must stay in place while it is used.
OutputNullability& output_nullability_of(const AnalysisContext& ctx) {
  if (!ctx.output_nullability) ctx.output_nullability = std::make_shared<OutputNullability>(ctx);
  return *ctx.output_nullability;
}

Nullability OutputNullability::of(const Expression& query, std::size_t i) {
  return walk_->output(query, i, 0);
}

}  // namespace tarnwick
