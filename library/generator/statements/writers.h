// The node kinds the statement area writes (see generator/core/writer.h):
// DML, session and utility statements.
#pragma once

#include "generator/core/writer.h"
#include "generator/statements/multitable_insert.h"
#include "generator/statements/statements.h"

namespace tarnwick {

// Binds statement node kinds to the functions that write them. Each inline body hands the
// generator `g` and the node `n` to one `generate_*` function and returns its result unchanged, so
// whatever that function reports goes straight to the caller. `g` and `n` are parameter names
// supplied by `TW_WRITER`, so renaming them in the macro breaks these bodies. The bodies are
// `inline` because a header may be included by several source files, and plain definitions would
// then clash at link time.
inline TW_WRITER(MultitableInserts) { return generate_multitable_inserts(g, n); }
inline TW_WRITER(ConditionalInsert) { return generate_conditional_insert(g, n); }

inline TW_WRITER(Insert) { return generate_insert(g, n); }
inline TW_WRITER(Update) { return generate_update(g, n); }
inline TW_WRITER(Delete) { return generate_delete(g, n); }
inline TW_WRITER(Merge) { return generate_merge(g, n); }
inline TW_WRITER(Whens) { return generate_whens(g, n); }
// The function name does not follow the kind name here: `When` goes to `generate_merge_when`,
// while the list kind `Whens` goes to `generate_whens`.
inline TW_WRITER(When) { return generate_merge_when(g, n); }
inline TW_WRITER(Copy) { return generate_copy(g, n); }
inline TW_WRITER(LoadData) { return generate_load_data(g, n); }
inline TW_WRITER(Export) { return generate_export(g, n); }
inline TW_WRITER(OrderBy) { return generate_order_by(g, n); }
inline TW_WRITER(Returning) { return generate_returning(g, n); }
inline TW_WRITER(Show) { return generate_show(g, n); }
inline TW_WRITER(Describe) { return generate_describe(g, n); }
inline TW_WRITER(Grant) { return generate_grant(g, n); }
inline TW_WRITER(Revoke) { return generate_revoke(g, n); }
inline TW_WRITER(GrantPrincipal) { return generate_grant_principal(g, n); }
inline TW_WRITER(Commit) { return generate_commit(g, n); }
inline TW_WRITER(Rollback) { return generate_rollback(g, n); }
inline TW_WRITER(SetStatement) { return generate_set_statement(g, n); }
inline TW_WRITER(Analyze) { return generate_analyze(g, n); }
inline TW_WRITER(AnalyzeHistogram) { return generate_analyze_histogram(g, n); }
inline TW_WRITER(AnalyzeDelete) { return generate_analyze_delete(g, n); }
inline TW_WRITER(AnalyzeStatistics) { return generate_analyze_statistics(g, n); }
inline TW_WRITER(AnalyzeValidate) { return generate_analyze_validate(g, n); }
// Another name that differs from its kind: the target is `generate_set_item_node`, so a search for
// `generate_set_item(` misses it.
inline TW_WRITER(SetItem) { return generate_set_item_node(g, n); }
inline TW_WRITER(QueryBand) { return generate_query_band(g, n); }
inline TW_WRITER(TryCatch) { return generate_try_catch(g, n); }
inline TW_WRITER(Call) { return generate_call(g, n); }
inline TW_WRITER(Declare) { return generate_declare(g, n); }
inline TW_WRITER(Prepare) { return generate_prepare(g, n); }
inline TW_WRITER(Execute) { return generate_execute(g, n); }
inline TW_WRITER(SplitTable) { return generate_split_table(g, n); }
inline TW_WRITER(FlashbackTable) { return generate_flashback_table(g, n); }
inline TW_WRITER(TruncateTable) { return generate_truncate_table(g, n); }
inline TW_WRITER(Pragma) { return generate_pragma(g, n); }
inline TW_WRITER(Refresh) { return generate_refresh(g, n); }
inline TW_WRITER(Clone) { return generate_clone(g, n); }
inline TW_WRITER(Install) { return generate_install(g, n); }

// Defined in statements/utility.cpp.
TW_WRITER(Kill);
// Defined in statements/metadata.cpp: a statement of accounts is written
// with its accounts, strings and names in the target's forms.
TW_WRITER(Command);
// Only declared, like the two above, so the body belongs in exactly one source file. Marking it
// `inline` here would require a definition in every source file that uses it.
TW_WRITER(CreateSynonym);

}  // namespace tarnwick
