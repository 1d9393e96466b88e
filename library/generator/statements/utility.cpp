// Procedural and single-dialect statements: TRY/CATCH, CALL, DECLARE,
// PREPARE, SPLIT TABLE, FLASHBACK TABLE, TRUNCATE TABLE, PRAGMA, REFRESH,
// CLONE and INSTALL.
#include <string>
#include <string_view>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/queries/queries.h"
#include "generator/statements/statements.h"
#include "generator/statements/writers.h"
#include "generator/types/data_types.h"

namespace tarnwick {

namespace {

// The caller writes the opening words just before and the closing words just after, so this must
// leave a separator on each side. An empty body gives the single space in BEGIN TRY END TRY, in
// pretty mode too; one statement in compact mode gives BEGIN TRY SELECT 1; END TRY.
Status write_statement_block(Generator& g, const std::vector<Expression>& statements) {
  if (statements.empty()) {
    write_space(g);
    return {};
  }
  if (!g.pretty()) {
    for (const Expression& s : statements) {
      write_space(g);
      TW_CHECK(generate_guarded(g, s));
      write_char(g, ';');
    }
    write_space(g);
    return {};
  }
  ++g.indent_level;
  for (const Expression& s : statements) {
    write_newline(g);
    write_indent(g);
    TW_CHECK(generate_guarded(g, s));
    write_char(g, ';');
  }
  // The level drops before the last line break, so the closing words line up with the opening ones
  // instead of with the statements.
  --g.indent_level;
  write_newline(g);
  write_indent(g);
  return {};
}

Status write_split_values(Generator& g, const std::vector<Expression>& values) {
  write_char(g, '(');
  TW_CHECK(generate_list(g, values));
  write_char(g, ')');
  return {};
}

}  // namespace

Status generate_try_catch(Generator& g, const Rec<Kind::TryCatch>& node) {
  write_keyword(g, "BEGIN TRY");
  TW_CHECK(write_statement_block(g, node.try_body));
  write_keyword(g, "END TRY");
  // A missing catch body writes no CATCH block, while one that is present but empty still writes
  // BEGIN CATCH END CATCH.
  if (node.catch_body) {
    if (g.pretty()) {
      write_newline(g);
      write_indent(g);
    } else {
      write_space(g);
    }
    write_keyword(g, "BEGIN CATCH");
    TW_CHECK(write_statement_block(g, *node.catch_body));
    write_keyword(g, "END CATCH");
  }
  return {};
}

Status generate_call(Generator& g, const Rec<Kind::Call>& call) {
  // Other targets get an error before any text of the call is written, since no translation is
  // attempted.
  if (!g.f().call_json_options_and_hierarchy_forms) {
    return unsupported_for_dialect_error(g, "HANA CALL requires a verified target procedure signature");
  }
  write(g, "CALL ");
  for (std::size_t i = 0; i < call.name.size(); ++i) {
    if (i) write_char(g, '.');
    generate_identifier(g, call.name[i]);
  }
  if (call.member) {
    write_char(g, ':');
    generate_identifier(g, *call.member);
  }
  // The parentheses are written even with no arguments. Name parts s and p, member m and one
  // argument 1 give CALL s.p:m(1), if no name needs quotes.
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, call.arguments));
  write_char(g, ')');
  if (call.asynchronous) write(g, " ASYNC");
  if (!call.hints.empty()) {
    write(g, " WITH HINT (");
    TW_CHECK(generate_list(g, call.hints));
    write_char(g, ')');
  }
  return {};
}

Status generate_declare(Generator& g, const Rec<Kind::Declare>& declare) {
  write_keyword(g, "DECLARE ");
  if (declare.replace) write_keyword(g, "OR REPLACE ");
  return generate_list(g, declare.expressions);
}

Status generate_prepare(Generator& g, const Rec<Kind::Prepare>& prepare) {
  write_keyword(g, "PREPARE ");
  generate_identifier(g, prepare.name);
  // With no parameter types the parentheses are left out as well: PREPARE p AS and the statement,
  // against PREPARE p (INT) AS and the statement.
  if (!prepare.parameter_types.empty()) {
    write(g, " (");
    for (std::size_t i = 0; i < prepare.parameter_types.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_data_type(g, prepare.parameter_types[i]));
    }
    write_char(g, ')');
  }
  write_keyword(g, " AS ");
  return generate_guarded(g, prepare.statement);
}

Status generate_split_table(Generator& g, const Rec<Kind::SplitTable>& split) {
  if (!g.f().split_and_flashback_table_statements)
    return report_unsupported(g, "SPLIT TABLE is only supported by the TiDB dialect");
  // Three scopes come out of two tests: the whole table gives SPLIT TABLE t, a list of partitions
  // gives SPLIT PARTITION TABLE t PARTITION (p0, p1), and any other alternative gives SPLIT
  // PARTITION TABLE t with no list.
  const auto* partitions =
      std::get_if<ast::SplitTablePartitionScope::Partitions>(&split.partition_scope.value);
  const bool whole_table =
      std::holds_alternative<ast::SplitTablePartitionScope::Table>(split.partition_scope.value);
  write_keyword(g, whole_table ? "SPLIT TABLE" : "SPLIT PARTITION TABLE");
  write_space(g);
  TW_CHECK(write_table_ref(g, split.table));
  if (partitions) {
    write_keyword(g, " PARTITION");
    write(g, " (");
    for (std::size_t i = 0; i < partitions->names.size(); ++i) {
      if (i) write(g, ", ");
      generate_identifier(g, partitions->names[i]);
    }
    write_char(g, ')');
  }
  if (split.index) {
    write_keyword(g, " INDEX ");
    generate_identifier(g, *split.index);
  }
  // Bounds 0 and 1000 with 4 regions give BETWEEN (0) AND (1000) REGIONS 4; each bound is a list
  // and may hold several values.
  if (const auto* between = std::get_if<ast::SplitTableMode::Between>(&split.mode.value)) {
    write_keyword(g, " BETWEEN ");
    TW_CHECK(write_split_values(g, between->lower));
    write_keyword(g, " AND ");
    TW_CHECK(write_split_values(g, between->upper));
    write_keyword(g, " REGIONS ");
    write(g, std::to_string(between->regions));
    return {};
  }
  // std::get throws std::bad_variant_access if the mode is neither Between nor By, so a new mode
  // needs its own branch above this line. Each point is a list of values in its own parentheses:
  // points 10 and 20 give BY (10), (20).
  const auto& by = std::get<ast::SplitTableMode::By>(split.mode.value);
  write_keyword(g, " BY ");
  for (std::size_t i = 0; i < by.points.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(write_split_values(g, by.points[i]));
  }
  return {};
}

Status generate_flashback_table(Generator& g, const Rec<Kind::FlashbackTable>& flashback) {
  if (!g.f().split_and_flashback_table_statements) {
    return report_unsupported(g, "FLASHBACK TABLE is only supported by the TiDB dialect");
  }
  write_keyword(g, "FLASHBACK TABLE ");
  TW_CHECK(write_table_ref(g, flashback.table));
  if (flashback.rename_to) {
    write_keyword(g, " TO ");
    generate_identifier(g, *flashback.rename_to);
  }
  return {};
}

Status generate_truncate_table(Generator& g, const Rec<Kind::TruncateTable>& truncate) {
  // A DATABASE flag or a partition narrows or widens what is emptied: both
  // are written, never dropped.
  write_keyword(g, truncate.is_database ? "TRUNCATE DATABASE" : "TRUNCATE TABLE");
  if (truncate.exists) write_keyword(g, " IF EXISTS");
  write_space(g);
  TW_CHECK(generate_list(g, truncate.expressions));
  if (truncate.partition) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *truncate.partition));
  }
  // Clauses without a written form here are reported, not dropped.
  if (truncate.only || truncate.cluster || truncate.identity || truncate.option) {
    write_space(g);
    TW_CHECK(report_unsupported(
        g, "TRUNCATE TABLE options ONLY, ON CLUSTER, IDENTITY and CASCADE are not written"));
  }
  return {};
}

Status generate_pragma(Generator& g, const Rec<Kind::Pragma>& pragma) {
  write_keyword(g, "PRAGMA ");
  if (pragma.schema) {
    generate_identifier(g, *pragma.schema);
    write_char(g, '.');
  }
  generate_identifier(g, pragma.name);
  if (pragma.use_assignment_syntax) {
    write(g, " = ");
    if (pragma.value_) return generate_guarded(g, *pragma.value_);
    if (!pragma.args.empty()) return generate_guarded(g, pragma.args.front());
    return {};
  }
  if (!pragma.args.empty()) {
    write_char(g, '(');
    TW_CHECK(generate_list(g, pragma.args));
    write_char(g, ')');
  }
  return {};
}

Status generate_refresh(Generator& g, const Rec<Kind::Refresh>& refresh) {
  write_keyword(g, "REFRESH");
  // The kind is a string rather than an optional, so empty text stands for no kind; the test
  // avoids a second space before the object.
  if (!refresh.kind.empty()) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, refresh.kind, true));
  }
  write_space(g);
  return generate_guarded(g, refresh.this_);
}

Status generate_clone(Generator& g, const Rec<Kind::Clone>& clone) {
  // The two flags are independent: shallow adds a prefix and copy picks the word, giving CLONE,
  // COPY, SHALLOW CLONE or SHALLOW COPY.
  if (clone.shallow) write_keyword(g, "SHALLOW ");
  write_keyword(g, clone.copy ? "COPY" : "CLONE");
  write_space(g);
  return generate_guarded(g, clone.this_);
}

Status generate_install(Generator& g, const Rec<Kind::Install>& install) {
  if (install.force) write_keyword(g, "FORCE ");
  write_keyword(g, "INSTALL ");
  TW_CHECK(generate_guarded(g, install.this_));
  if (install.from_) {
    write_keyword(g, " FROM ");
    TW_CHECK(generate_guarded(g, *install.from_));
  }
  return {};
}

// TW_WRITER supplies the function's signature; the body relies on it for the generator g and the
// node n.
TW_WRITER(Kill) {
  write_keyword(g, "KILL");
  write_space(g);
  if (n.kind) {
    TW_CHECK(write_sql_fragment(g, *n.kind, true));
    write_space(g);
  }
  return generate_guarded(g, n.this_);
}

// Both names go through the table writer rather than generate_guarded, so they take the form the
// target gives to tables. The order is fixed: n.name before FOR and n.target after it.
TW_WRITER(CreateSynonym) {
  write_keyword(g, "CREATE SYNONYM");
  write_space(g);
  TW_CHECK(generate_table(g, n.name));
  write_space(g);
  write_keyword(g, "FOR");
  write_space(g);
  return generate_table(g, n.target);
}

}  // namespace tarnwick
