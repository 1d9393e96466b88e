// Column confidence and nullability: the schema's declared nullability,
// the map of unqualified columns that cannot be pinned to one source, and
// whether an output column can be NULL through joins, CTEs, derived tables
// and set operations.
#include <set>
#include <utility>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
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

std::string index_key(std::string_view table, std::string_view column) {
  return ascii_lower(table) + '\n' + ascii_lower(column);
}

}  // namespace

NullabilityIndex build_nullability_index(const ValidationSchema& schema) {
  NullabilityIndex index;
  for (const SchemaTable& table : schema.tables) {
    std::vector<std::string> keys{ascii_lower(table.name)};
    if (table.schema) keys.push_back(ascii_lower(*table.schema + "." + table.name));
    for (const std::string& alias : table.aliases) keys.push_back(ascii_lower(alias));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::set<std::string> primary;
    for (const std::string& c : table.primary_key) primary.insert(ascii_lower(c));
    for (const SchemaColumn& column : table.columns) {
      const bool pk = column.primary_key || primary.contains(ascii_lower(column.name));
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
  if (!select || select->joins.empty() || !select->from || select->from->expressions.size() != 1)
    return false;
  for (const auto& join : select->joins) {
    if (natural_join_kind(join.kind)) continue;
    bool listed = false;
    for (const auto& id : join.using_) listed = listed || word_equal(id.name, name);
    if (!listed) return false;
  }
  return true;
}

namespace {

void mark_scope(AnalysisContext& ctx, const Scope& scope) {
  Resolver resolver(scope, ctx.lookup(), ctx.rules);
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
    const bool record =
        opaque >= 2 || ambiguous || (candidates.size() == 1 && opaque == 1 && candidates[0] != opaque_name);
    if (record)
      ctx.confidence[*at] = ambiguous ? ResolutionConfidence::Ambiguous : ResolutionConfidence::Unknown;
  }
  for (const auto* list : {&scope.cte_scopes, &scope.derived_table_scopes, &scope.subquery_scopes,
                           &scope.udtf_scopes, &scope.union_scopes}) {
    for (const Scope& child : *list) mark_scope(ctx, child);
  }
}

}  // namespace

void mark_unresolved_columns(AnalysisContext& ctx, const Scope& scope) {
  stack::grow_stack([&] { mark_scope(ctx, scope); });
}

namespace {

constexpr int kDepthLimit = 128;

Nullability union_of(Nullability l, Nullability r) {
  if (l == Nullability::Nullable || r == Nullability::Nullable) return Nullability::Nullable;
  if (l == Nullability::NonNull && r == Nullability::NonNull) return Nullability::NonNull;
  return Nullability::Unknown;
}

Nullability intersect_of(Nullability l, Nullability r) {
  if (l == Nullability::NonNull || r == Nullability::NonNull) return Nullability::NonNull;
  if (l == Nullability::Unknown || r == Nullability::Unknown) return Nullability::Unknown;
  return Nullability::Nullable;
}

class NullabilityWalk {
 public:
  explicit NullabilityWalk(const AnalysisContext& ctx) : ctx_(ctx) {
    if (const ast::With* with = query_with(query_node_of(ctx.query))) withs_.push_back(with);
  }

  Nullability output(const Expression& query_in, std::size_t i, int depth) {
    const Expression& query = query_node_of(query_in);
    if (depth > kDepthLimit) return Nullability::Unknown;
    const auto key = std::make_pair(&query, i);
    if (active_.contains(key)) return Nullability::Unknown;
    active_.insert(key);
    const ast::With* with = query_with(query);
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
    std::optional<std::size_t> left = i, right = i;
    const SetOperationColumns aligned = set_operation_output_columns(query, ctx_.rules);
    if (aligned.aligned) {
      if (i >= aligned.columns.size()) return Nullability::Unknown;
      left = aligned.columns[i].left_index;
      right = aligned.columns[i].right_index;
    }
    const Nullability l = left ? output(op->left, *left, depth + 1) : Nullability::Nullable;
    const Nullability r = right ? output(op->right, *right, depth + 1) : Nullability::Nullable;
    if (query.is(Kind::Except)) return l;
    if (query.is(Kind::Intersect)) return intersect_of(l, r);
    return union_of(l, r);
  }

  Nullability expression(const ast::Select& select, const Expression& e, int depth) {
    if (depth > kDepthLimit) return Nullability::Unknown;
    switch (e.kind()) {
      case Kind::Literal:
      case Kind::Boolean:
      case Kind::Count:
      case Kind::CountIf:
        return Nullability::NonNull;
      case Kind::Null:
        return Nullability::Nullable;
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
        if (const auto at = position_of(c); at && ctx_.confidence.contains(*at)) return Nullability::Unknown;
        return column(select, c.name.name, c.table ? &*c.table : nullptr, depth);
      }
      default:
        return Nullability::Unknown;
    }
  }

  struct Source {
    std::string key;
    const Expression* expression;
  };

  static std::vector<Source> sources_of(const ast::Select& select) {
    std::vector<Source> out;
    auto add = [&](const Expression& item) {
      if (auto info = describe_from_source(item)) out.push_back({info->key, &skip_parens(item)});
    };
    if (select.from) {
      for (const Expression& item : select.from->expressions) add(item);
    }
    for (const auto& join : select.joins) add(join.this_);
    return out;
  }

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

  // The query a source stands for: a visible CTE or a derived table.
  const Expression* source_query(const Expression& source) const {
    if (const auto* sub = source.get_if<Kind::Subquery>()) return &sub->this_;
    const auto* table = source.get_if<Kind::Table>();
    if (!table || table->schema || table->catalog) return nullptr;
    const std::string name = normalize_identifier_name(table->name, ctx_.rules);
    for (auto it = withs_.rbegin(); it != withs_.rend(); ++it) {
      for (const auto& cte : (*it)->ctes) {
        if (normalize_identifier_name(cte.alias, ctx_.rules) == name) return &cte.this_;
      }
    }
    return nullptr;
  }

  std::optional<std::vector<std::string>> source_columns(const Expression& source) const {
    if (const Expression* query = source_query(source)) {
      if (const auto* table = source.get_if<Kind::Table>()) {
        const std::string name = normalize_identifier_name(table->name, ctx_.rules);
        for (auto it = withs_.rbegin(); it != withs_.rend(); ++it) {
          for (const auto& cte : (*it)->ctes) {
            if (normalize_identifier_name(cte.alias, ctx_.rules) != name || cte.columns.empty()) continue;
            std::vector<std::string> names;
            for (const auto& c : cte.columns) names.push_back(c.name);
            return names;
          }
        }
      }
      return named_outputs(*query, ctx_.rules);
    }
    if (const auto* table = source.get_if<Kind::Table>(); table && ctx_.schema) {
      TableColumns found = ctx_.schema->schema_find_table(table_dotted_name(*table));
      const auto* names = std::get_if<std::vector<std::string>>(&found);
      if (!names || std::find(names->begin(), names->end(), "*") != names->end()) return std::nullopt;
      return *names;
    }
    return std::nullopt;
  }

  std::optional<std::size_t> position_in(const std::vector<std::string>& columns,
                                         std::string_view name) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (fold_name(ctx_, columns[i]) == fold_name(ctx_, name)) return i;
    }
    return std::nullopt;
  }

  Nullability column(const ast::Select& select, const std::string& name, const ast::Identifier* qualifier,
                     int depth) {
    const std::vector<Source> sources = sources_of(select);
    const Source* found = nullptr;
    if (qualifier) {
      const std::string key = normalize_identifier_name(*qualifier, ctx_.rules);
      for (const Source& s : sources) {
        if (s.key != key) continue;
        if (found) return Nullability::Unknown;
        found = &s;
      }
    } else {
      for (const Source& s : sources) {
        const auto columns = source_columns(*s.expression);
        if (!columns) return Nullability::Unknown;
        if (!position_in(*columns, name)) continue;
        if (found) return Nullability::Unknown;
        found = &s;
      }
    }
    if (!found) return Nullability::Unknown;
    if (nullable_sources(select).contains(found->key)) return Nullability::Nullable;
    if (const Expression* query = source_query(*found->expression)) {
      const auto columns = source_columns(*found->expression);
      const auto at = columns ? position_in(*columns, name) : std::nullopt;
      return at ? output(*query, *at, depth + 1) : Nullability::Unknown;
    }
    const auto* table = found->expression->get_if<Kind::Table>();
    if (!table || !ctx_.nullability) return Nullability::Unknown;
    const auto it = ctx_.nullability->find(index_key(table_dotted_name(*table), name));
    if (it == ctx_.nullability->end()) return Nullability::Unknown;
    if (it->second.first) return Nullability::NonNull;
    if (!it->second.second) return Nullability::Unknown;
    return *it->second.second ? Nullability::Nullable : Nullability::NonNull;
  }

  const AnalysisContext& ctx_;
  std::vector<const ast::With*> withs_;
  std::set<std::pair<const Expression*, std::size_t>> active_;
};

}  // namespace

Nullability output_column_nullability(const AnalysisContext& ctx, const Expression& query, std::size_t i) {
  NullabilityWalk walk(ctx);
  return walk.output(query, i, 0);
}

}  // namespace tarnwick
