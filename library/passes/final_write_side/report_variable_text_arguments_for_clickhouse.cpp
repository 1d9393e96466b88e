// ClickHouse's text functions that take some of their arguments only as
// constants: the pad text of leftPad and rightPad, the two character lists
// of translate and the delimiter of substringIndex. A call that reads a
// column or a query there is refused when the query runs, so it is
// reported.
#include <string>
#include <string_view>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "passes/check_support.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

// The calls, with the first and last argument positions that must be
// constants, and the words of the note.
struct ConstantArguments {
  std::string_view name;
  std::size_t first;
  std::size_t last;
  std::string_view note;
};

constexpr ConstantArguments kCalls[] = {
    {"leftPadUTF8", 2, 2, "LPAD with a pad text that is not a constant"},
    {"leftPad", 2, 2, "LPAD with a pad text that is not a constant"},
    {"rightPadUTF8", 2, 2, "RPAD with a pad text that is not a constant"},
    {"rightPad", 2, 2, "RPAD with a pad text that is not a constant"},
    {"translate", 1, 2, "TRANSLATE with character lists that are not constants"},
    {"translateUTF8", 1, 2, "TRANSLATE with character lists that are not constants"},
    {"substringIndex", 1, 1, "SUBSTRING_INDEX with a delimiter that is not a constant"},
    {"SUBSTRING_INDEX", 1, 1, "SUBSTRING_INDEX with a delimiter that is not a constant"},
};

// Whether `e` reads a column or a query (a value that may differ by row).
bool varies_by_row(const Expression& e) {
  bool varies = false;
  walk_tree(e, [&](const Expression& n) {
    if (n.is(K::Column) || n.is(K::Select) || n.is(K::Union) || n.is(K::Intersect) || n.is(K::Except)) {
      varies = true;
      return WalkStep::Stop;
    }
    return WalkStep::Continue;
  });
  return varies;
}

Status check_row(const Expression& statement, const StatementContext&, const TranspileOptions& options) {
  return gather_findings(statement, DialectType::ClickHouse, options,
                         [&](const Expression& node, std::vector<std::string>& notes) {
                           const auto* call = node.get_if<K::Function>();
                           if (!call) return;
                           for (const ConstantArguments& row : kCalls) {
                             if (!word_equal(call->name, row.name)) continue;
                             for (std::size_t i = row.first; i <= row.last && i < call->args.size(); ++i) {
                               if (varies_by_row(call->args[i]))
                                 push_unique_message(notes, std::string(row.note));
                             }
                           }
                         });
}

}  // namespace

TW_PASS_ROW(report_variable_text_arguments_for_clickhouse){
    .name = "report_variable_text_arguments_for_clickhouse",
    .stage = Stage::FinalWriteSide,
    .after = {{"report_correlated_subqueries_for_clickhouse", "both are checks of the written tree"}},
    .action = Action::Check,
    .write = DialectSet{DialectType::ClickHouse},
    .relation = Relation::Different,
    .check = check_row,
};

}  // namespace tarnwick
