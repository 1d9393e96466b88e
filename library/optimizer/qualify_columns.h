// Column qualification (optimizer rule 0): query level by query level,
// every column reference gets the source that provides it, USING and
// NATURAL joins become ON conditions, references to select-list aliases are
// inlined, stars become the columns of their sources, every select-list
// item gets an output name and GROUP BY positions become the expressions
// they point at. It works against a schema and the scopes of the query;
// what it cannot decide it leaves as written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "resolver/resolver.h"
#include "schema/schema_lookup.h"
#include "scope/scope.h"

namespace tarnwick {

struct QualifyOptions {
  bool inline_projection_aliases = false;
  bool expand_star_projections = false;
  // An ambiguous or unknown column stays as written instead of failing.
  bool tolerate_unresolved_columns = false;
  // A column no known source has goes to the one source whose columns are
  // not known; absent: when the schema holds no tables.
  std::optional<bool> assume_unknown_sources;
  // Folds CTE names when they are compared; absent: the schema's dialect.
  std::optional<DialectType> name_dialect;
};

enum class QualifyErrorKind : std::uint8_t {
  UnknownTable,
  UnknownColumn,
  AmbiguousColumn,
  CannotAutomaticallyJoin,
  UnknownOutputColumn,
  ColumnNotResolved,
  ResolverFailure,
};

struct QualifyError {
  QualifyErrorKind kind = QualifyErrorKind::UnknownTable;
  std::string text;
  std::string more;  // ColumnNotResolved: the second text

  bool operator==(const QualifyError&) const = default;
};

// "Unknown table: c", "Unknown output column: 3", ...
std::string qualify_error_text(const QualifyError& error);

using QualifyResult = std::variant<Expression, QualifyError>;

// One statement qualified against `schema`. `visible_ctes` are the CTEs
// (name as written -> a `Cte` source) that the statement's queries may
// read; `outer_scopes` the scopes of the enclosing query levels, outermost
// first (both empty at the top).
QualifyResult run_qualify_rule(Expression statement, const SchemaLookup& schema,
                               const QualifyOptions& options, const SourceMap& visible_ctes,
                               const std::vector<const Scope*>& outer_scopes);

// The qualification lineage, validation and query analysis use: tables get
// their own names as aliases, then every column is qualified, aliases are
// inlined and stars expanded, unresolved columns staying as written.
// `dialect` absent: the schema's.
QualifyResult qualify_with_schema(Expression statement, const SchemaLookup& schema,
                                  std::optional<DialectType> dialect);

// The columns claimed so far by the sources of a SELECT: the first source
// that has a (folded) name keeps it. Grows across calls.
struct ColumnClaims {
  std::unordered_map<std::string, std::string> source_of;  // folded column name -> source name
  std::vector<std::string> names;                          // column names as written, in claim order
};

// Claims the columns of `source` that no earlier source has claimed (names
// folded for the resolver's dialect). False when the columns cannot be had,
// when there are none, or when they hold "*" or an empty name: the list of
// available columns is then not complete.
bool claim_source_columns(const std::string& source, ColumnClaims& claims, Resolver& resolver);

// Whether some name of `names`, folded for the dialect, is `folded`.
bool contains_folded_name(const std::vector<std::string>& names, std::optional<DialectType> dialect,
                          std::string_view folded);

}  // namespace tarnwick
