// Reading SQLite's TIME for PostgreSQL, where TIME(...) is a type name:
// time() is the time of day in UTC as the text HH:MM:SS, written as
// TO_CHAR(CURRENT_TIMESTAMP AT TIME ZONE 'UTC', 'HH24:MI:SS'). A TIME of a
// value reads a number as a Julian day and a text as a time text, and takes
// modifiers: which one depends on the value's type, which the tree does not
// know, so it is reported.
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/core_functions.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Result<Expression> time_of_day(Expression node, const StatementContext& c) {
  const auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || !word_equal(f.name, "time")) return node;
  if (!f.args.empty())
    return Error::unsupported("SQLite's TIME of a value (a Julian day or a time text, by its type)",
                              std::string(dialect_name(c.write_kind())));
  std::vector<Expression> args;
  args.push_back(make_at_time_zone(Expression::make<Kind::CurrentTimestamp>(ast::CurrentTimestamp{}),
                                   make_string_literal("UTC")));
  args.push_back(make_string_literal("HH24:MI:SS"));
  return make_named_function("TO_CHAR", std::move(args));
}

}  // namespace

TW_PASS_ROW(read_sqlite_time_calls_for_postgres){
    .name = "read_sqlite_time_calls_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"round_integer_casts_for_truncating_targets",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = time_of_day,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
