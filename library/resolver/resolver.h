// Column resolution over one query scope: which columns each source of the
// scope exposes, and which source an unqualified column belongs to. Column
// lists are computed when first asked for and kept per source name for the
// resolver's life, and the column-to-source index is built once from them;
// the scope must not gain sources while a resolver is in use.
//
// Names are folded for the resolver's dialect: column names by the column
// rule (keep-case off: BigQuery lower-cases unquoted column names), source
// names by the table rule (keep-case on: BigQuery keeps them as written).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_type.h"
#include "schema/ordered_map.h"
#include "schema/schema_lookup.h"
#include "scope/scope.h"

namespace tarnwick {

enum class ResolverErrorKind : std::uint8_t {
  UnknownTable,         // text: the name asked for
  AmbiguousColumn,      // text: the column; sources: the sources that have it
  ColumnNotFound,       // text: the column
  UnknownSetOperation,  // text: a dump of the node
  InvalidSetOperation,  // text: the underlying error
};

struct ResolverError {
  ResolverErrorKind kind = ResolverErrorKind::UnknownTable;
  std::string text;
  std::string sources;

  bool operator==(const ResolverError&) const = default;
};

// "Unknown table: t", "Ambiguous column: c appears in multiple sources: a, b", ...
std::string resolver_error_text(const ResolverError& error);

// Column names in output order; "*" stands for columns that cannot be
// enumerated (a star that was not expanded).
using ColumnList = std::vector<std::string>;
using ColumnsOrError = std::variant<ColumnList, ResolverError>;

class Resolver {
 public:
  // Borrows the enclosing scopes (only their source names are read), the
  // scope and the schema; `dialect` folds names and picks the default names
  // of VALUES columns. With `infer_from_star`, a column that no source
  // names goes to the one source whose columns are only known as "*".
  Resolver(std::vector<const Scope*> outer_scopes, const Scope& scope, const SchemaLookup& schema,
           bool infer_from_star, std::optional<DialectType> dialect)
      : outer_scopes_(std::move(outer_scopes)),
        scope_(scope),
        schema_(schema),
        infer_from_star_(infer_from_star),
        dialect_(dialect) {}
  Resolver(const Scope& scope, const SchemaLookup& schema, std::optional<DialectType> dialect)
      : Resolver({}, scope, schema, false, dialect) {}

  // The column names of the scope's source `name` (exact text), computed
  // once and remembered; `UnknownTable` for a name that is not a source of
  // the scope. A failed computation is not remembered.
  ColumnsOrError get_source_columns(const std::string& name);
  // The same list without a copy: the remembered one, or null when the
  // computation fails (the failure is not remembered either).
  const ColumnList* find_source_columns(const std::string& name);
  // Whether the remembered columns of source `name` hold one whose folded
  // name (the column rule) is `folded`; the folded names of each source are
  // gathered once, so a query that names every column of a wide source
  // does not fold its whole list for each of them. False when the columns
  // fail.
  bool source_has_folded_column(const std::string& name, const std::string& folded);

  // Every source of the scope with its columns, in the scope's order;
  // sources whose columns fail are left out.
  const OrderedMap<ColumnList>& source_columns_map();
  // The sources that have a column whose folded name is `column`'s, in the
  // scope's order.
  std::vector<std::string> sources_with_column(std::string_view column);
  // Whether two or more sources have the column. A source whose columns
  // are not known takes part in neither test.
  bool is_ambiguous(std::string_view column);
  // The one source that has the unqualified column; else, with
  // `infer_from_star`, the one source whose columns hold "*"; else none.
  std::optional<std::string> find_column_source(std::string_view column);
  // Whether an enclosing scope (not this one) has a source of that name.
  bool outer_scope_has_source(std::string_view name) const;

  // A column name by the column rule, a source name by the table rule.
  std::string fold_column(std::string_view name) const;
  std::string fold_source(std::string_view name) const;

  const Scope& scope() const { return scope_; }
  const SchemaLookup& schema() const { return schema_; }
  std::optional<DialectType> dialect() const { return dialect_; }
  const std::vector<const Scope*>& outer_scopes() const { return outer_scopes_; }
  bool infer_from_star() const { return infer_from_star_; }

 private:
  std::vector<const Scope*> outer_scopes_;
  const Scope& scope_;
  const SchemaLookup& schema_;
  bool infer_from_star_ = false;
  std::optional<DialectType> dialect_;
  std::unordered_map<std::string, ColumnList> source_columns_cache_;
  std::unordered_map<std::string, std::unordered_set<std::string>> folded_columns_cache_;
  struct ColumnSources {
    std::vector<std::string> sources;  // distinct, in scope order
    std::size_t namings = 0;           // how often the sources name the column
  };
  using ColumnIndex = std::unordered_map<std::string, ColumnSources>;
  void build_column_index();

  std::optional<OrderedMap<ColumnList>> all_columns_;
  // Folded column name -> the sources that have it; a column is resolved
  // to its source only when named once.
  std::optional<ColumnIndex> column_index_;
};

}  // namespace tarnwick
