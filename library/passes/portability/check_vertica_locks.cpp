// Row-locking clauses of a pair with Vertica on one side: Vertica writes
// only a plain FOR UPDATE [OF tables], and locking semantics do not carry
// over between Vertica and another dialect.
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Status check_row(const Expression& statement, const StatementContext& c, const TranspileOptions&) {
  return check_vertica_locks(statement, c.read_kind(), c.write_kind());
}

}  // namespace

Status check_vertica_locks(const Expression& statement, DialectType read, DialectType write) {
  const bool plain_only = generator_features(write).plain_for_update_only;
  return first_refusal(statement, [&](const Expression& node) -> Status {
    const auto* select = node.get_if<Kind::Select>();
    if (!select) return {};
    for (const ast::Lock& lock : select->locks) {
      const bool plain = lock.update.has_value() && !lock.wait && !lock.key;
      if (plain_only && !plain) {
        return refuse("Vertica supports only FOR UPDATE [OF tables]", write);
      }
      if (read != write) return refuse("Vertica locking semantics", write);
    }
    return {};
  });
}

TW_PASS_ROW(check_vertica_locks){
    .name = "check_vertica_locks",
    .stage = Stage::Portability,
    .after = {{"hana_source_check", "both can change a Select, from hana to vertica"},
              {"normalize_vertica_source",
               "both can change a Select, from vertica to any dialect but vertica"}},
    .action = Action::Check,
    .read = DialectSet{DialectType::Vertica},
    .write = DialectSet{DialectType::Vertica},
    .match = Match::Either,
    .check = check_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
