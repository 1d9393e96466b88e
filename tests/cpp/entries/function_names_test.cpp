// The function names of every text written for an engine-backed target
// (postgresql, mysql, sqlite, duckdb) exist in that engine: each statement
// of the corpora that its own dialect reads is transpiled at the default
// level to each of the four, every text is read back in the target, and
// every function call in it, named as the target writes it, must be in the
// engine's catalogue (library/generator/builtin_functions/<engine>.txt, taken
// from the engine by tests/engines/refresh_catalogues.py), unless the
// transpile reported the construct (a note naming the function).
//
// The names that fail today are recorded in
// tests/data/records/function_names_<target>.txt (name, occurrences, an
// example source): a new name fails, a name that is gone asks for the record
// to be rewritten (bash scripts/record-tests.sh), so the list only shrinks as
// the rewrites land.
#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "entries/entries.h"
#include "entries/transpile.h"
#include "expressions/walk.h"
#include "generator/core/generator.h"
#include "support/records.h"
#include "support/roundtrip.h"
#include "text.h"
#include "tree/visit.h"

namespace tarnwick {
namespace {

using test_support::CorpusStatement;
using test_support::record_field;
using test_support::RecordFigure;
using test_support::RecordFindings;

const std::filesystem::path kData = TW_TEST_DATA_DIR;
const std::filesystem::path kCatalogues = kData / ".." / ".." / "library" / "generator" / "builtin_functions";

// The function names of one engine's catalogue (its operator lines left out).
std::set<std::string> read_catalogue(const std::filesystem::path& file) {
  std::set<std::string> names;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.starts_with("operator ")) continue;
    names.insert(line);
  }
  return names;
}

// Every statement of the project's corpora and of the shared corpora, in
// the dialect it was written for.
std::vector<CorpusStatement> all_statements() {
  std::vector<CorpusStatement> all = test_support::read_marked_corpus(kData / "parser_corpus", "-- query:");
  auto append = [&](std::vector<CorpusStatement> part) {
    for (CorpusStatement& s : part) all.push_back(std::move(s));
  };
  append(test_support::read_marked_corpus(kData / "statement_corpus", "-- stmt:"));
  append(test_support::read_marked_corpus(kData / "merge_index_corpus", "-- stmt:"));
  append(test_support::read_line_corpus(kData / "ddl_corpus"));
  const std::pair<const char*, DialectType> shared[] = {
      {"spider_select.txt", DialectType::SQLite},  {"gretel_select.txt", DialectType::Generic},
      {"gretel_insert.txt", DialectType::Generic}, {"gretel_update.txt", DialectType::Generic},
      {"gretel_delete.txt", DialectType::Generic},
  };
  for (const auto& [file, dialect] : shared) {
    for (std::string& line : test_support::read_lines(kData / file))
      all.push_back(CorpusStatement{dialect, std::move(line)});
  }
  return all;
}

// Kinds whose text never starts with a function call of their own: names,
// literals, data types (VARCHAR(10) is no call), queries and their clauses.
bool never_a_call(const Expression& e) {
  switch (e.kind()) {
    case Kind::Column:
    case Kind::Identifier:
    case Kind::Literal:
    case Kind::Star:
    case Kind::Table:
    case Kind::Alias:
    case Kind::DataType:
    case Kind::Schema:
    case Kind::Paren:
    case Kind::Tuple:
    case Kind::Null:
    case Kind::Boolean:
    case Kind::Placeholder:
    case Kind::Parameter:
    case Kind::Var:
    case Kind::Dot:
    case Kind::Cte:
    case Kind::With:
    case Kind::Where:
    case Kind::Group:
    case Kind::Having:
    case Kind::OrderBy:
    case Kind::Ordered:
    case Kind::Limit:
    case Kind::Offset:
    case Kind::From:
    case Kind::Join:
    case Kind::Values:
    case Kind::Subquery:
    case Kind::Window:
    case Kind::Insert:
    case Kind::Update:
    case Kind::Delete:
    case Kind::Merge:
    case Kind::Command:
    case Kind::ColumnDef:
    case Kind::TableAlias:
    case Kind::Partition:
    case Kind::UserDefinedFunction:
    case Kind::JSONSchema:  // the COLUMNS (...) clause of JSON_TABLE
      return true;
    default:
      return is_query_kind(e.kind());
  }
}

// The name of the call a text starts with: a word right before "(".
std::string leading_call(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '"') return {};  // a quoted name is a user's own function
  while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_')) ++i;
  if (i == 0 || i >= text.size() || text[i] != '(') return {};
  if (std::isdigit(static_cast<unsigned char>(text[0]))) return {};
  return ascii_lower(text.substr(0, i));
}

// The function names of the trees `written`, as `target` writes them.
void call_names(const Dialect& target, const std::vector<Expression>& written,
                std::vector<std::string>& out) {
  std::vector<const Expression*> children;
  for (const Expression& tree : written) {
    walk_tree(tree, [&](const Expression& e) {
      if (never_a_call(e)) return WalkStep::Continue;
      Result<std::string> text = generate_sql(target, e);
      if (!text.ok()) return WalkStep::Continue;
      std::string name = leading_call(*text);
      if (name.empty()) return WalkStep::Continue;
      // An operator whose text starts with its first operand's call
      // ("EXISTS(...) AND x") holds no call of its own.
      children.clear();
      collect_children(e, children);
      if (!children.empty()) {
        Result<std::string> first = generate_sql(target, *children.front());
        if (first.ok() && text->starts_with(*first) && leading_call(*first) == name)
          return WalkStep::Continue;
      }
      out.push_back(std::move(name));
      return WalkStep::Continue;
    });
  }
}

// Whether one of the transpile's notes names `name`.
bool reported(const std::vector<std::string>& notes, std::string_view name) {
  for (const std::string& note : notes) {
    if (ascii_lower(note).find(name) != std::string::npos) return true;
  }
  return false;
}

// The calls the check takes from a text read back in its target.
struct CallCase {
  DialectType read;
  DialectType target;
  const char* sql;
  std::vector<std::string> names;
};

TEST(EngineCatalogueNames, CallsAreTakenOncePerCallAsTheTargetWritesThem) {
  const CallCase cases[] = {
      // An unknown function keeps its name; a known one is named as the
      // target writes it (LCASE is LOWER, CHAR_LENGTH is LENGTH in SQLite).
      {DialectType::MySQL,
       DialectType::SQLite,
       "SELECT my_func(a), LCASE(a), CHAR_LENGTH(b) FROM t",
       {"my_func", "lower", "length"}},
      {DialectType::MySQL, DialectType::MySQL, "SELECT IFNULL(a, 0) FROM t", {"ifnull"}},
      // An operator over a call is no call of its own; nested calls count each.
      {DialectType::DuckDB,
       DialectType::DuckDB,
       "SELECT 1 FROM t WHERE EXISTS (SELECT 1) AND LOWER(UPPER(b)) = 'x'",
       {"exists", "lower", "upper"}},
      // Types, casts' types, table and column lists and clauses are no calls.
      {DialectType::SQLite, DialectType::SQLite, "CREATE TABLE t (a VARCHAR(10), b DECIMAL(5, 2))", {}},
      {DialectType::PostgreSQL, DialectType::PostgreSQL, "INSERT INTO t (a, b) VALUES (1, 2)", {}},
      {DialectType::PostgreSQL, DialectType::PostgreSQL, "SELECT CAST(a AS VARCHAR(3)) FROM t", {"cast"}},
  };
  for (const CallCase& c : cases) {
    Result<std::vector<Expression>> trees =
        parse_sql(dialect_of_type(c.read), c.sql, default_guard_options(c.read));
    ASSERT_TRUE(trees.ok()) << c.sql;
    std::vector<std::string> names;
    call_names(dialect_of_type(c.target), *trees, names);
    std::multiset<std::string> got(names.begin(), names.end());
    std::multiset<std::string> want(c.names.begin(), c.names.end());
    EXPECT_EQ(got, want) << dialect_name(c.target) << ": " << c.sql;
  }
}

struct Missing {
  std::size_t count = 0;
  std::string example;  // source dialect and statement of the first occurrence
  std::string written;  // what was written for it
};

struct Target {
  DialectType dialect;
  const char* catalogue;
};

void PrintTo(const Target& t, std::ostream* os) { *os << dialect_name(t.dialect); }

class EngineCatalogueNames : public ::testing::TestWithParam<Target> {};

TEST_P(EngineCatalogueNames, EveryWrittenCallIsInTheEngineCatalogueMatchesTheRecord) {
  const Target target = GetParam();
  const std::set<std::string> catalogue = read_catalogue(kCatalogues / target.catalogue);
  ASSERT_GT(catalogue.size(), 100u) << "no catalogue at " << (kCatalogues / target.catalogue);
  const Dialect write = dialect_of_type(target.dialect);
  const TranspileOptions options;  // the default level
  std::map<std::string, Missing> missing;
  std::size_t transpiled = 0;
  std::size_t calls = 0;
  std::size_t reported_calls = 0;
  std::vector<std::string> names;
  for (const CorpusStatement& s : all_statements()) {
    const Dialect read = dialect_of_type(s.dialect);
    std::vector<std::string> notes;
    Result<std::vector<std::string>> texts = transpile_sql(read, s.sql, write, options, &notes);
    if (!texts.ok()) continue;
    ++transpiled;
    for (const std::string& text : *texts) {
      Result<std::vector<Expression>> again = parse_sql(write, text, default_guard_options(target.dialect));
      if (!again.ok()) continue;  // the corpus record tests hold texts that do not read back
      names.clear();
      call_names(write, *again, names);
      for (const std::string& name : names) {
        ++calls;
        if (catalogue.contains(name)) continue;
        if (reported(notes, name)) {
          ++reported_calls;
          continue;
        }
        Missing& m = missing[name];
        if (m.count++ == 0) {
          m.example = std::string(dialect_name(s.dialect)) + ": " + s.sql;
          m.written = text;
        }
      }
    }
  }
  ASSERT_GT(transpiled, 1000u);
  std::size_t occurrences = 0;
  RecordFindings found;
  for (const auto& [name, m] : missing) {
    occurrences += m.count;
    found.entries.emplace(name + '\t' + std::to_string(m.count) + '\t' + record_field(m.example),
                          "written: " + m.written);
  }
  std::cout << dialect_name(target.dialect) << ": " << transpiled << " statements transpiled, " << calls
            << " calls, " << reported_calls << " outside the catalogue but reported; " << missing.size()
            << " names (" << occurrences << " calls) outside the catalogue and not reported\n";
  found.comments = {
      "Function names written for " + std::string(dialect_name(target.dialect)) +
          " that are not in its engine catalogue (library/generator/builtin_functions/" + target.catalogue +
          ")",
      "and that the transpile did not report: each statement of the corpora is transpiled at the default",
      "level, read back, and the name of every call is taken as the target writes it. Checked by",
      "tests/cpp/entries/function_names_test.cpp; rewrite with: bash scripts/record-tests.sh (the list may",
      "only shrink). One name a line: name, occurrences, the first source (dialect: statement).",
      "A name a generic source calls that no engine has (correlation, percentage) is the user's own",
      "function: it is written as it is read and stays here.",
  };
  found.figures = {RecordFigure{"names", missing.size(), true}, RecordFigure{"calls", occurrences, true}};
  test_support::check_record("function_names_" + std::string(dialect_name(target.dialect)) + ".txt", found,
                             "function name outside the catalogue");
}

INSTANTIATE_TEST_SUITE_P(EngineTargets, EngineCatalogueNames,
                         ::testing::Values(Target{DialectType::PostgreSQL, "postgresql.txt"},
                                           Target{DialectType::MySQL, "mysql.txt"},
                                           Target{DialectType::SQLite, "sqlite.txt"},
                                           Target{DialectType::DuckDB, "duckdb.txt"}),
                         [](const ::testing::TestParamInfo<Target>& info) {
                           return std::string(dialect_name(info.param.dialect));
                         });

}  // namespace
}  // namespace tarnwick
