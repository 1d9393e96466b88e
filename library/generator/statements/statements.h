// Writers of DML, session and utility statements, and the clause writers
// they share (OUTPUT, ORDER BY, RETURNING).
#pragma once

#include <vector>

#include "error.h"
#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// INSERT, UPDATE, DELETE and their shared clauses (dml.cpp).
Status generate_insert(Generator& g, const Rec<Kind::Insert>& insert);
Status generate_update(Generator& g, const Rec<Kind::Update>& update);
Status generate_delete(Generator& g, const Rec<Kind::Delete>& del);
Status generate_output_clause(Generator& g, const ast::OutputClause& output);
Status generate_order_by(Generator& g, const ast::OrderBy& order_by);
Status generate_returning(Generator& g, const Rec<Kind::Returning>& returning);

// MERGE (merge.cpp).
Status generate_merge(Generator& g, const Rec<Kind::Merge>& merge);
Status generate_merge_when(Generator& g, const Rec<Kind::When>& when);
Status generate_whens(Generator& g, const Rec<Kind::Whens>& whens);
// A copy of `e` without the MERGE target's name as its qualifier.
Expression strip_merge_target_qualifier(const Generator& g, const Expression& e);

// COPY, LOAD DATA, EXPORT DATA (copy.cpp).
Status generate_copy(Generator& g, const Rec<Kind::Copy>& copy);
Status generate_load_data(Generator& g, const Rec<Kind::LoadData>& load);
Status generate_export(Generator& g, const Rec<Kind::Export>& exp);

// SHOW, DESCRIBE, GRANT, REVOKE (metadata.cpp).
Status generate_show(Generator& g, const Rec<Kind::Show>& show);
Status generate_describe(Generator& g, const Rec<Kind::Describe>& describe);
Status generate_grant(Generator& g, const Rec<Kind::Grant>& grant);
Status generate_revoke(Generator& g, const Rec<Kind::Revoke>& revoke);
// One grantee of GRANT or REVOKE: a ROLE, GROUP or SHARE word, then the
// name, or an account (user@host) in the target's form.
Status generate_grant_principal(Generator& g, const ast::GrantPrincipal& principal);

// Transactions, SET, ANALYZE (session.cpp).
Status generate_commit(Generator& g, const Rec<Kind::Commit>& commit);
Status generate_rollback(Generator& g, const Rec<Kind::Rollback>& rollback);
Status generate_set_statement(Generator& g, const Rec<Kind::SetStatement>& set);
Status generate_analyze(Generator& g, const Rec<Kind::Analyze>& analyze);
Status generate_analyze_histogram(Generator& g, const Rec<Kind::AnalyzeHistogram>& histogram);
Status generate_analyze_delete(Generator& g, const Rec<Kind::AnalyzeDelete>& del);
Status generate_analyze_statistics(Generator& g, const Rec<Kind::AnalyzeStatistics>& stats);
Status generate_analyze_validate(Generator& g, const Rec<Kind::AnalyzeValidate>& validate);
Status generate_set_item_node(Generator& g, const Rec<Kind::SetItem>& item);
// Whether a SET item is one of the statement forms written by their own
// words (SET NAMES, SET CHARACTER SET, SET TRANSACTION ...), not NAME = value.
bool is_special_set_item(const ast::SetItem& item);
Status generate_query_band(Generator& g, const Rec<Kind::QueryBand>& band);

// Procedural and single-dialect statements (utility.cpp).
Status generate_try_catch(Generator& g, const Rec<Kind::TryCatch>& node);
Status generate_call(Generator& g, const Rec<Kind::Call>& call);
Status generate_declare(Generator& g, const Rec<Kind::Declare>& declare);
Status generate_prepare(Generator& g, const Rec<Kind::Prepare>& prepare);
Status generate_execute(Generator& g, const Rec<Kind::Execute>& execute);
Status generate_split_table(Generator& g, const Rec<Kind::SplitTable>& split);
Status generate_flashback_table(Generator& g, const Rec<Kind::FlashbackTable>& flashback);
Status generate_truncate_table(Generator& g, const Rec<Kind::TruncateTable>& truncate);
Status generate_pragma(Generator& g, const Rec<Kind::Pragma>& pragma);
Status generate_refresh(Generator& g, const Rec<Kind::Refresh>& refresh);
Status generate_clone(Generator& g, const Rec<Kind::Clone>& clone);
Status generate_install(Generator& g, const Rec<Kind::Install>& install);

// The query area's table, join, WITH and hint writers (clause_bridge.cpp).
Status write_table_ref(Generator& g, const ast::TableRef& table);
Status write_join(Generator& g, const ast::Join& join);
Status write_with(Generator& g, const ast::With& with);
Status write_hint(Generator& g, const ast::Hint& hint);

}  // namespace tarnwick
