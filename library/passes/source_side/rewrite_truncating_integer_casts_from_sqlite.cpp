// Reading SQLite (or Hive, Spark, T-SQL, ClickHouse), whose CAST of a
// fraction to an integer truncates toward zero, for a target whose cast
// rounds: the fraction is truncated first,
// CAST(TRUNC(x) AS INTEGER) (MySQL and TiDB write TRUNC as TRUNCATE(x, 0)). Only an
// operand known to be a fraction (a decimal or approximate literal, an
// arithmetic of such) changes: a column of unknown type may hold text,
// which TRUNC would not take.
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;

// An integer type, also under ClickHouse's Nullable(...) and by its own
// names (Int32, Int64, ...).
bool integer_target(const T& to) {
  const T* t = &to;
  while (const auto* n = std::get_if<T::Nullable>(&t->value)) t = &n->inner.get();
  return integer_cast_target(*t);
}

bool known_fraction(const Expression& e) {
  const NumericKind k = integer_division_operand_kind(e);
  return k == NumericKind::Decimal || k == NumericKind::Float;
}

Result<Expression> truncate_first(Expression node, const StatementContext&) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (!integer_target(cast.to) || cast.format || cast.default_ || !known_fraction(cast.this_)) return node;
  std::vector<Expression> args;
  args.push_back(std::move(cast.this_));
  cast.this_ = make_named_function("TRUNC", std::move(args));
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_truncating_integer_casts_from_sqlite){
    .name = "rewrite_truncating_integer_casts_from_sqlite",
    .stage = Stage::SourceSide,
    .after = {"refuse_tsql_try_casts_for_postgres",
              "both can change a TryCast, from tsql or fabric to postgresql"},
    .action = Action::Node,
    .read = kTruncatingIntegerCasts,
    .write = DialectSet{D::PostgreSQL, D::MySQL, D::TiDB, D::DuckDB, D::Redshift},
    .node = truncate_first,
    .kinds = {Kind::Cast, Kind::TryCast},
};

}  // namespace tarnwick
