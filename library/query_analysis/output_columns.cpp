/*
 * Turns an identifier into its comparison key: constant dialect sets choose the case rule, the
 * quoted flag the rest.
 */
#include "query_analysis/output_columns.h"

#include "dialect_set.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"

namespace tarnwick {
namespace {

using D = DialectType;

constexpr DialectSet kAllNamesLowered{D::BigQuery, D::DuckDB};
constexpr DialectSet kUnquotedNamesUpper{D::Snowflake};

}  // namespace

std::string normalize_identifier_name(const ast::Identifier& id, std::optional<DialectType> dialect) {
  // Comes before the quoted test: a quoted Ab becomes ab in BigQuery but stays Ab in Snowflake.
  if (kAllNamesLowered.contains(dialect)) return ascii_lower(id.name);
  if (id.quoted) return id.name;
  return kUnquotedNamesUpper.contains(dialect) ? ascii_upper(id.name) : ascii_lower(id.name);
}

}  // namespace tarnwick
