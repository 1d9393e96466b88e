// Athena: lexical and generator settings, and the identifier quote chosen
// by statement kind.
#include "dialects/families.h"

#include "dialects/hive_ddl_statements.h"
#include "dialects/mod.h"
#include "expressions/nodes/ddl_utility.h"
#include "text.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Athena>() {
  DialectRow row = start_row<DialectType::Athena>();
  TokenizerSettings& t = row.tokenizer;
  // Queries run on an engine without backslash escapes in strings.
  t.string_escapes = {U'\''};
  // Its DDL runs on Hive's engine, which reads backslash escapes in strings
  // (COMMENT 'it\'s', ESCAPED BY '\\').
  t.hive_ddl_backslash_quotes = true;
  t.nested_comments = false;
  // A `--` comment ends at a line feed or a carriage return: its query
  // grammar is Trino's and its DDL grammar Hive's, both of which end a
  // simple comment at either.
  t.line_comment_ends = {U'\n', U'\r'};
  DialectSettings& s = row.settings;
  s.table_comment_with_equals = false;
  // Its queries' grammar is Trino's: LIMIT takes a number only.
  s.fold_constant_limit = true;
  // Both its grammars read bare names of ASCII letters, digits and "_" only.
  s.identifier_ascii_only = true;
  s.explode_unnest_form = ExplodeUnnestForm::SequenceOrdinalities;
  // Its MERGE is Trino's: WHEN NOT MATCHED alone, no BY TARGET or BY SOURCE.
  s.merge_by_source_supported = false;
  return row;
}

bool runs_as_hive_ddl(const Expression& statement) {
  switch (statement.kind()) {
    case Kind::DropTable:
    case Kind::AlterTable:
    case Kind::DropIndex:
    case Kind::AlterView:
    case Kind::AlterIndex:
    case Kind::CreateSchema:
    case Kind::DropSchema:
    case Kind::CreateDatabase:
    case Kind::DropDatabase:
    case Kind::DropFunction:
    case Kind::DropProcedure:
    case Kind::DropSequence:
    case Kind::AlterSequence:
    case Kind::Describe:
    case Kind::Show:
      return true;
    case Kind::CreateTable: {
      const auto& create = statement.get<Kind::CreateTable>();
      if (create.table_modifier && word_equal(*create.table_modifier, "EXTERNAL")) return true;
      return !create.as_select;
    }
    default:
      return false;
  }
}

DialectSettings athena_settings_for_statement(const Expression& statement) {
  // A copy of athena's shared record, with the quote of this statement.
  DialectSettings s = *dialect_for_type(DialectType::Athena).settings;
  // Athena runs DDL through one engine (backquotes) and queries through
  // another (double quotes).
  const char32_t quote = runs_as_hive_ddl(statement) ? U'`' : U'"';
  set_identifier_quotes(s, quote, quote);
  return s;
}

}  // namespace tarnwick
