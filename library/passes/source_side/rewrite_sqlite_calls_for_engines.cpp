// Reading SQLite calls that PostgreSQL, MySQL and DuckDB do not have, as
// their forms there: total(x), a sum that is 0.0 over no rows and always a
// double, as CAST(COALESCE(SUM(x), 0) AS DOUBLE); unixepoch(x) of a time
// text as the epoch seconds of the timestamp, an integer. printf, whose
// format the targets' formatting calls read otherwise, is reported; so is
// soundex, which codes the ASCII letters only and gives ?000 for NULL or a
// text of none, where MySQL's SOUNDEX codes other letters, gives NULL and
// keeps more than four characters.
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;

Result<Expression> sqlite_call(Expression node, const StatementContext& c) {
  ast::Function& f = node.get<Kind::Function>();
  if (word_equal(f.name, "total") && f.args.size() == 1 && !f.distinct) {
    std::vector<Expression> coalesced;
    coalesced.push_back(make_aggregate_function_node("SUM", std::move(f.args), false, std::nullopt));
    coalesced.push_back(make_number_literal(std::int64_t{0}));
    return make_cast(make_coalesce(std::move(coalesced)), T{T::Double{}});
  }
  if (word_equal(f.name, "unixepoch") && f.args.size() == 1) {
    ast::UnaryFunc epoch;
    epoch.this_ = make_cast(std::move(f.args[0]), T{T::Timestamp{}});
    return make_cast(Expression::make<Kind::TimeToUnix>(std::move(epoch)), T{T::BigInt{}});
  }
  if (word_equal(f.name, "printf") || word_equal(f.name, "format")) {
    return Error::unsupported("SQLite's printf formats", std::string(dialect_name(c.write_kind())));
  }
  if (word_equal(f.name, "soundex")) {
    return Error::unsupported("SQLite's SOUNDEX (ASCII letters only, ?000 for NULL)",
                              std::string(dialect_name(c.write_kind())));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_sqlite_calls_for_engines){
    .name = "rewrite_sqlite_calls_for_engines",
    .stage = Stage::SourceSide,
    .after = {"rewrite_postgres_calls_for_engines",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{D::SQLite},
    .write = DialectSet{D::PostgreSQL, D::MySQL, D::DuckDB},
    .node = sqlite_call,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
