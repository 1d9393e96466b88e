// The MERGE / multi-table INSERT / CREATE INDEX corpus: realistic
// statements of several dialects (tests/data/merge_index_corpus/<dialect>.sql),
// each under "-- stmt: name", "-- root: Kind" and an optional
// "-- facts: key=value; ..." line. Every statement parses to its root kind
// with its facts; every prefix of it parses or fails with a tokenize or
// parse error; and the statements with a structured tree survive a round
// trip through the generator (parse, write, parse gives the same text).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "expressions/expression.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "support/records.h"

namespace tarnwick {
namespace {

// Loads the corpus files into one shared, read-only list of entries and runs each check over that
// list. load() fills the list on the first call of corpus(), and the tests then walk the same
// entries in the same order. facts_of() turns a parsed root into strings, so that one form of
// comparison serves both the facts written in the files and the facts of the two trees of a round
// trip.
struct Entry {
  std::string file;
  std::string name;
  DialectType dialect = DialectType::Generic;
  std::string sql;
  std::string root;
  std::map<std::string, std::string> facts;
};

// Text of nothing but blanks gives an empty string. "\r" counts as a blank, so lines of a file
// with CRLF ends read the same.
std::string trim(std::string s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// " whens=2; returning=yes" gives {returning: yes, whens: 2}. An item without "=" is skipped, the
// first "=" divides key from value, and a key given twice keeps its last value.
std::map<std::string, std::string> split_facts(const std::string& list) {
  std::map<std::string, std::string> out;
  std::stringstream ss(list);
  std::string item;
  while (std::getline(ss, item, ';')) {
    item = trim(item);
    const auto eq = item.find('=');
    if (eq == std::string::npos) continue;
    out[trim(item.substr(0, eq))] = trim(item.substr(eq + 1));
  }
  return out;
}

std::vector<Entry> load() {
  std::vector<Entry> out;
  const std::filesystem::path dir = std::filesystem::path(TW_TEST_DATA_DIR) / "merge_index_corpus";
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() == ".sql") files.push_back(e.path());
  }
  // Directory order is unspecified; sorting makes failures come in the same order on each run.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    auto dialect = parse_dialect_name(path.stem().string());
    // EXPECT, since ASSERT needs a function that returns void. A file whose name is no dialect
    // fails the test that first loads the corpus and adds no entries.
    EXPECT_TRUE(dialect.ok()) << path;
    if (!dialect.ok()) continue;
    std::ifstream in(path);
    std::string line;
    // Points into `out`, which may move its entries when it grows, so it is set again after each
    // push_back. It starts null for each file: lines ahead of the first "-- stmt:" are dropped
    // rather than added to the last statement of the file before.
    Entry* current = nullptr;
    while (std::getline(in, line)) {
      if (line.rfind("-- stmt:", 0) == 0) {
        out.push_back(Entry{path.filename().string(), trim(line.substr(8)), *dialect, "", "", {}});
        current = &out.back();
      } else if (current && line.rfind("-- root:", 0) == 0) {
        current->root = trim(line.substr(8));
      } else if (current && line.rfind("-- facts:", 0) == 0) {
        current->facts = split_facts(line.substr(9));
      } else if (current && !trim(line).empty()) {
        // Blank lines are dropped and the rest keep their indentation. A "--" line with another
        // heading lands here too and stays in the SQL.
        if (!current->sql.empty()) current->sql += "\n";
        current->sql += line;
      }
    }
  }
  for (auto& e : out) {
    e.sql = trim(e.sql);
    if (!e.sql.empty() && e.sql.back() == ';') e.sql.pop_back();
  }
  return out;
}

const std::vector<Entry>& corpus() {
  static const std::vector<Entry> c = load();
  return c;
}

std::string yes_no(bool b) { return b ? "yes" : "no"; }

// Kinds without a branch here give an empty map, so a corpus entry that lists a fact for one fails
// with "no fact".
std::map<std::string, std::string> facts_of(const Expression& root) {
  std::map<std::string, std::string> f;
  if (const auto* m = root.get_if<Kind::Merge>()) {
    f["whens"] = m->whens ? std::to_string(m->whens->get<Kind::Whens>().expressions.size()) : "0";
    f["returning"] = yes_no(m->returning.has_value());
  } else if (const auto* mi = root.get_if<Kind::MultitableInserts>()) {
    f["kind"] = mi->kind;
    f["branches"] = std::to_string(mi->expressions.size());
    f["overwrite"] = yes_no(mi->overwrite);
  } else if (const auto* ix = root.get_if<Kind::CreateIndex>()) {
    f["name"] = ix->name.name;
    f["table"] = ix->table.name.name;
    f["columns"] = std::to_string(ix->columns.size());
    f["key_parts"] = std::to_string(ix->key_parts.size());
    f["unique"] = yes_no(ix->unique);
    f["if_not_exists"] = yes_no(ix->if_not_exists);
    f["include"] = std::to_string(ix->include_columns.size());
    f["where"] = yes_no(ix->where_clause.has_value());
    // Set only when the clause was read: an entry that names `using` for an index without the
    // clause fails as a missing fact, not as a wrong value.
    if (ix->using_) f["using"] = *ix->using_;
    if (ix->clustered) f["clustered"] = *ix->clustered;
    if (ix->on_filegroup) f["filegroup"] = *ix->on_filegroup;
  } else if (const auto* ins = root.get_if<Kind::Insert>()) {
    f["table"] = ins->table.name.name;
  } else if (const auto* cmd = root.get_if<Kind::Command>()) {
    f["text"] = cmd->this_;
  }
  return f;
}

TEST(MergeIndexCorpus, CoversTheDialects) {
  std::set<DialectType> dialects;
  for (const auto& e : corpus()) dialects.insert(e.dialect);
  // The loops of the parse tests would pass on an empty corpus without checking anything; this
  // count would not.
  EXPECT_GE(dialects.size(), 10u);
}

TEST(MergeIndexCorpus, EveryStatementParsesWithItsFacts) {
  for (const auto& e : corpus()) {
    SCOPED_TRACE(e.file + ": " + e.name);
    auto r = parse_sql(e.sql, e.dialect);
    ASSERT_TRUE(r.ok()) << r.error().to_string() << "\n" << e.sql;
    ASSERT_EQ(r->size(), 1u) << e.sql;
    const Expression& root = r->front();
    EXPECT_EQ(kind_name(root.kind()), e.root) << e.sql;
    const auto facts = facts_of(root);
    // Checked one way: each listed fact must match, while facts the entry leaves out are free to
    // be anything.
    for (const auto& [key, value] : e.facts) {
      auto it = facts.find(key);
      ASSERT_NE(it, facts.end()) << "no fact " << key << " for " << e.sql;
      EXPECT_EQ(it->second, value) << key << " of " << e.sql;
    }
  }
}

TEST(MergeIndexCorpus, EveryPrefixParsesOrFailsWithAParseError) {
  for (const auto& e : corpus()) {
    SCOPED_TRACE(e.file + ": " + e.name);
    // Cuts by bytes, from the empty text to one byte short of the whole, so a cut may fall inside
    // a word, a quoted string or a multi-byte character.
    for (std::size_t n = 0; n < e.sql.size(); ++n) {
      auto r = parse_sql(std::string_view(e.sql).substr(0, n), e.dialect);
      if (r.ok()) continue;
      const ErrorKind k = r.error().kind;
      ASSERT_TRUE(k == ErrorKind::Parse || k == ErrorKind::Tokenize || k == ErrorKind::Syntax)
          << "prefix of " << n << " bytes: " << r.error().to_string();
    }
  }
}

// MERGE and CREATE INDEX come back from the generator as text that reads to
// the same text again, with the same facts. The statements that do not are
// known differences, recorded in tests/data/records/roundtrip_merge_index_corpus.txt
// (kind, dialect, statement a line; `writer_missing` is a cap that may only
// fall): a new one fails, a fixed one asks for the record to be rewritten
// with `bash scripts/record-tests.sh`.
TEST(MergeIndexCorpus, RoundTripMatchesTheRecord) {
  test_support::RecordFindings found;
  std::size_t statements = 0;
  std::size_t writer_missing = 0;
  for (const auto& e : corpus()) {
    if (e.root != "Merge" && e.root != "CreateIndex" && e.root != "Command") continue;
    auto first = parse_one_sql(e.sql, e.dialect);
    ASSERT_TRUE(first.ok()) << e.file << ": " << e.name << ": " << first.error().to_string();
    ++statements;
    const auto differs = [&](std::string_view kind, const std::string& detail) {
      found.entries.emplace(std::string(kind) + '\t' + std::string(dialect_name(e.dialect)) + '\t' +
                                test_support::record_field(e.sql),
                            e.file + ": " + e.name + ": " + detail);
    };
    auto written = generate_sql(dialect_for_type(e.dialect), *first);
    if (!written.ok()) {
      // Told apart by the message's wording: if the generator's text changes, these move to
      // "generate fails" and leave the capped count.
      const bool missing = written.error().message.find("no SQL writer for") != std::string::npos;
      writer_missing += missing ? 1 : 0;
      differs(missing ? "writer missing" : "generate fails", written.error().to_string());
      continue;
    }
    auto second = parse_one_sql(*written, e.dialect);
    if (!second.ok()) {
      differs("re-parse fails", *written + " -> " + second.error().to_string());
      continue;
    }
    auto again = generate_sql(dialect_for_type(e.dialect), *second);
    // Compared with the first written text, not with the corpus: spacing or keyword case that the
    // generator normalizes is no difference.
    if (!again.ok() || *again != *written) {
      differs("not a fixpoint", *written + " -> " + (again.ok() ? *again : again.error().to_string()));
      continue;
    }
    // Equal texts can still hide a loss: if the writer dropped a WHERE, both writings would agree,
    // but `where` would go from yes to no.
    if (facts_of(*second) != facts_of(*first)) differs("facts differ", *written);
  }
  found.comments = {
      "Known round-trip differences of the MERGE and CREATE INDEX statements of "
      "tests/data/merge_index_corpus.",
      "Checked by tests/cpp/parser/merge_index_corpus_test.cpp; rewrite with: bash scripts/record-tests.sh",
      "One difference a line: kind, dialect, statement (tab-separated; \\n, \\t, \\\\ escaped).",
      "\"writer_missing\" (statements that meet a kind without a writer) is a cap: it may only fall.",
  };
  found.figures = {test_support::RecordFigure{"statements read", statements, false},
                   test_support::RecordFigure{"writer_missing", writer_missing, true}};
  test_support::check_record("roundtrip_merge_index_corpus.txt", found, "round-trip difference");
}

}  // namespace
}  // namespace tarnwick
