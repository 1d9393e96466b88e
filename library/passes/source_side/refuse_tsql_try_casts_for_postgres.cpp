// Reading T-SQL for PostgreSQL: TRY_CAST gives NULL where the conversion
// fails; PostgreSQL has no cast that does, so it is refused for any type but
// a string (a conversion to a string does not fail). It stands before the
// rewrite of TRY_CAST for targets without one, whose outcomes for T-SQL
// were recorded with this refusal first. That rewrite does not give
// T-SQL's rows on PostgreSQL: it reads a text with a fraction, which it
// rounds, or with an exponent as a number ('1.5' gives 2, '1e3' 1000), and
// fails on a text past the type's range, where T-SQL's conversion of each
// such text to an integer fails and TRY_CAST gives NULL.
#include "expressions/nodes/operators_clauses.h"
#include "normalization/tsql_text_types.h"
#include "passes/check_support.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> try_cast(Expression node, const StatementContext& c) {
  if (const auto* cast = node.get_if<Kind::TryCast>(); cast && !is_tsql_text_type(cast->to))
    return refuse("TRY_CAST", c.write_kind());
  return node;
}

}  // namespace

TW_PASS_ROW(refuse_tsql_try_casts_for_postgres){
    .name = "refuse_tsql_try_casts_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"read_tsql_text_try_casts_to_integers",
              "the casts of text to an integer are read before it as T-SQL reads them"},
    .action = Action::Node,
    .read = DialectSet{DialectType::TSQL, DialectType::Fabric},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = try_cast,
    .kinds = {Kind::TryCast},
};

}  // namespace tarnwick
