// Column resolution over one query scope: which columns each source of the
// scope exposes. Column lists are computed when first asked for and kept
// per source name for the resolver's life; the scope must not gain sources
// while a resolver is in use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "dialects/dialect_type.h"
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
  // Borrows the scope and the schema; `dialect` folds names and picks the
  // default names of VALUES columns.
  Resolver(const Scope& scope, const SchemaLookup& schema, std::optional<DialectType> dialect)
      : scope_(scope), schema_(schema), dialect_(dialect) {}

  // The column names of the scope's source `name` (exact text), computed
  // once and remembered; `UnknownTable` for a name that is not a source of
  // the scope. A failed computation is not remembered.
  ColumnsOrError get_source_columns(const std::string& name);

  const Scope& scope() const { return scope_; }
  const SchemaLookup& schema() const { return schema_; }
  std::optional<DialectType> dialect() const { return dialect_; }

 private:
  const Scope& scope_;
  const SchemaLookup& schema_;
  std::optional<DialectType> dialect_;
  std::unordered_map<std::string, ColumnList> source_columns_cache_;
};

}  // namespace tarnwick
