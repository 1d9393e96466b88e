// OPENROWSET(BULK 'path', ...) reads the rows of a file through T-SQL's
// bulk-load options (FORMAT, HEADER_ROW, FIELDTERMINATOR, SINGLE_CLOB, ...);
// another target reads files, if at all, through calls of its own whose
// options mean other things, so the call is reported rather than written
// as one of that target's functions.
#include <string>

#include "dialect_set.h"
#include "dialects/mod.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/operators_clauses.h"
#include "passes/check_support.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> reported(Expression node, const StatementContext& c) {
  const auto& call = node.get<Kind::Function>();
  if (call.quoted || !is_named(node, "OPENROWSET") || call.args.empty()) return node;
  const auto* bulk = call.args.front().get_if<Kind::TableArgument>();
  if (bulk == nullptr || bulk->prefix != "BULK") return node;
  return refuse("OPENROWSET(BULK ...) reading a file", std::string(dialect_name(c.write_kind())));
}

}  // namespace

TW_PASS_ROW(report_bulk_rowsets){
    .name = "report_bulk_rowsets",
    .stage = Stage::SourceSide,
    .before = {{"cast_call_operands_for_postgres", "the call is reported as read, its arguments unchanged"},
               {"report_json_remove_keys_matched_as_spelled",
                "the call is reported as read, its arguments unchanged"},
               {"rewrite_isnull_json_value", "the call is reported as read, its arguments unchanged"}},
    .action = Action::Node,
    .read = kTsqlFamily,
    .write = DialectSet::all().without(kTsqlFamily),
    .node = reported,
    .kinds = {Kind::Function},
    .keeps_shape = true,
};

}  // namespace tarnwick
