// Corpus statements are statements: every line of the project's corpora
// (tests/data/*_corpus) and of the shared ones (tests/data/gretel_*.txt,
// spider_select.txt) is read with each dialect that reads it, and a root
// that is a bare expression (a lone word read as a column, a word and a
// name read as an aliased column, a word and its arguments read as a call)
// is a statement misread, unless the dialect's row allows bare expression
// statements. Today's cases are recorded in
// tests/data/records/statement_roots.txt (reason, dialect, statement a
// line); a new one fails, a fixed one asks for the record to be rewritten
// (bash scripts/record-tests.sh), so the record only shrinks.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes/statements.h"
#include "parser/core/statement_rules.h"
#include "parser/parse.h"
#include "support/records.h"
#include "support/roundtrip.h"

namespace tarnwick {
namespace {

using test_support::record_field;
using test_support::RecordFigure;
using test_support::RecordFindings;

const std::filesystem::path kData = TW_TEST_DATA_DIR;

std::vector<std::string> corpus_lines() {
  std::vector<std::string> lines;
  auto add = [&lines](const std::vector<test_support::CorpusStatement>& part) {
    for (const auto& s : part) lines.push_back(s.sql);
  };
  add(test_support::read_marked_corpus(kData / "parser_corpus", "-- query:"));
  add(test_support::read_marked_corpus(kData / "statement_corpus", "-- stmt:"));
  add(test_support::read_marked_corpus(kData / "merge_index_corpus", "-- stmt:"));
  add(test_support::read_line_corpus(kData / "ddl_corpus"));
  for (const char* file : {"spider_select.txt", "gretel_select.txt", "gretel_insert.txt", "gretel_update.txt",
                           "gretel_delete.txt"}) {
    for (std::string& line : test_support::read_lines(kData / file)) lines.push_back(std::move(line));
  }
  return lines;
}

// Why a root is a bare expression; empty when it is a statement.
std::string_view bare_expression_reason(const Expression& root) {
  const Expression* e = &root;
  if (const auto* annotated = e->get_if<Kind::Annotated>()) e = &annotated->this_;
  switch (e->kind()) {
    case Kind::Column:
    case Kind::Identifier:
    case Kind::Literal:
      return "word read as a value";
    case Kind::Alias:
      return "words read as an aliased expression";
    case Kind::Anonymous:
      return "word and arguments read as a call";
    default:
      return {};
  }
}

TEST(StatementRoots, BareExpressionRootsMatchesTheRecord) {
  RecordFindings found;
  found.comments = {
      "Corpus statements read as a bare expression (a column, an aliased expression, a call) by a",
      "dialect whose row allows no bare expression statement. Checked by",
      "tests/cpp/parser/statement_roots_test.cpp; rewrite with: bash scripts/record-tests.sh.",
      "One statement and dialect a line: reason, dialect, statement (tab-separated).",
  };
  std::size_t roots = 0;
  for (const std::string& sql : corpus_lines()) {
    for (std::size_t d = 0; d < kDialectCount; ++d) {
      const auto dialect = static_cast<DialectType>(d);
      if (statement_rules(dialect).bare_expression_statements) continue;
      Result<std::vector<Expression>> parsed = parse_sql(sql, dialect);
      if (!parsed.ok()) continue;
      for (const Expression& root : *parsed) {
        ++roots;
        const std::string_view reason = bare_expression_reason(root);
        if (reason.empty()) continue;
        std::string entry(reason);
        entry += '\t';
        entry += dialect_name(dialect);
        entry += '\t';
        entry += record_field(sql);
        found.entries.emplace(std::move(entry), std::string(root.kind_name()));
      }
    }
  }
  ASSERT_GT(roots, 0u);
  test_support::check_record("statement_roots.txt", found, "statement read as a bare expression");
}

}  // namespace
}  // namespace tarnwick
