// The statement corpus: realistic UPDATE, DELETE, SET, transaction, GRANT,
// COPY, EXPLAIN, TRUNCATE, EXECUTE, ANALYZE, UNLOAD and pipeline statements
// of several dialects
// (tests/data/statement_corpus/<dialect>.sql). Each statement must parse to
// the root kind written above it and show the facts listed there; every
// prefix of every statement parses or fails with a tokenize or parse error.
//
// Every statement of the UPDATE and DELETE acceptance corpora
// (tests/data/gretel_*.txt) parses to its kind in the generic, MySQL, PostgreSQL
// and SQLite dialects.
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
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

// One entry of the corpus. file and name only serve to label failures; root is compared with the
// kind name of the parsed root, and facts holds just the keys the entry states, each as plain
// text.
struct CorpusStatement {
  std::string file;
  std::string name;
  DialectType dialect = DialectType::Generic;
  std::string sql;
  std::string root;
  std::map<std::string, std::string> facts;
};

// The check for npos comes first because substr throws when its start is past the end, as it would
// be for a text of blanks only. Stripping '\r' also lets files with Windows line ends load the
// same way.
std::string trim(std::string s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// "set=2; where=yes" becomes {set: 2, where: yes}. The split is at the first '=', so a value may
// hold another '=' but never a ';'. An item without '=' is dropped and so never checked, and a key
// given twice keeps its last value.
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

// Entries start at "-- stmt: name", followed by "-- root:" and an optional
// "-- facts: key=value; ..." line; the statement runs to the next entry,
// without its final ";".
std::vector<CorpusStatement> load_corpus() {
  std::vector<CorpusStatement> out;
  const std::filesystem::path dir = std::filesystem::path(TW_TEST_DATA_DIR) / "statement_corpus";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  }
  // A directory is listed in no fixed order; sorting makes entries, and so failures, come in the
  // same order on each machine.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    // The file's stem names the dialect for all its entries. A name that isn't a dialect is a test
    // failure, but the other files still load; ASSERT can't be used here, as it returns void and
    // this function returns a list.
    auto dialect = parse_dialect_name(path.stem().string());
    EXPECT_TRUE(dialect.ok()) << path;
    if (!dialect.ok()) continue;
    std::ifstream in(path);
    std::string line;
    // Points into out, so it holds only until the next emplace_back, which may move the entries;
    // it is set again right after each one. It starts null for each file, so lines above the first
    // marker are skipped.
    CorpusStatement* current = nullptr;
    // Trims on both sides of removing the ';': "SELECT 1 ;\n" becomes "SELECT 1 ;", then "SELECT 1
    // ", then "SELECT 1". Only one final ';' goes, and those inside the statement stay.
    auto finish = [&]() {
      if (!current) return;
      std::string sql = trim(current->sql);
      if (!sql.empty() && sql.back() == ';') sql.pop_back();
      current->sql = trim(sql);
    };
    while (std::getline(in, line)) {
      if (line.rfind("-- stmt:", 0) == 0) {
        // The previous entry is finished before the list grows, while the pointer to it still
        // holds.
        finish();
        out.emplace_back();
        current = &out.back();
        current->file = path.filename().string();
        // 8 is the length of "-- stmt:" and of "-- root:"; "-- facts:" takes 9.
        current->name = trim(line.substr(8));
        current->dialect = *dialect;
      } else if (current && line.rfind("-- root:", 0) == 0) {
        current->root = trim(line.substr(8));
      } else if (current && line.rfind("-- facts:", 0) == 0) {
        // The map is replaced, not added to, so an entry's facts must all stand on one line.
        current->facts = split_facts(line.substr(9));
      } else if (current) {
        current->sql += line;
        // getline drops the line end; putting it back keeps words of two lines apart and ends a
        // "--" comment inside the statement where it ended in the file.
        current->sql += '\n';
      }
    }
    // The last entry of a file has no marker after it, so it is finished here, before the next
    // file resets the pointer.
    finish();
  }
  return out;
}

// The files are read once, at the first call, and all tests share the list. A failure while
// loading is therefore reported by whichever test asks first.
const std::vector<CorpusStatement>& corpus() {
  static const std::vector<CorpusStatement> statements = load_corpus();
  return statements;
}

std::string yes_no(bool b) { return b ? "yes" : "no"; }

// The result points into the node and lasts only as long as e does. Null means that e is no
// literal, or a literal of another form than a plain string.
const std::string* string_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(&lit->value);
  return s ? &s->_0 : nullptr;
}

// A table gives its own name without any qualifier, and a string its text without quotes. Any
// other node gives its kind in angle brackets, so a mismatch in the corpus shows what was found
// instead.
std::string name_text(const Expression& e) {
  if (const auto* id = e.get_if<Kind::Identifier>()) return id->name;
  if (const auto* t = e.get_if<Kind::Table>()) return t->name.name;
  if (const auto* v = e.get_if<Kind::Var>()) return v->this_;
  if (const auto* s = string_text(e)) return *s;
  return "<" + std::string(e.kind_name()) + ">";
}

// Joined by a comma without a space, so an entry must write two privileges as "SELECT,INSERT".
std::string joined_privileges(const std::vector<ast::Privilege>& privileges) {
  std::string out;
  for (const auto& p : privileges) {
    if (!out.empty()) out += ',';
    out += p.name;
  }
  return out;
}

// The facts a corpus entry may state about its tree.
std::map<std::string, std::string> facts_of(const Expression& root) {
  // Counts and yes/no facts are set for each root of their kind, while optional parts are set only
  // when present. An entry can thus state that a part is there, but not that it is missing. A root
  // of a kind not handled below gives an empty map, and any fact stated for it fails.
  std::map<std::string, std::string> f;
  if (const auto* u = root.get_if<Kind::Update>()) {
    f["table"] = u->table.name.name;
    f["set"] = std::to_string(u->set.size());
    f["where"] = yes_no(u->where_clause.has_value());
    f["from"] = yes_no(u->from_clause.has_value());
    f["returning"] = std::to_string(u->returning.size());
    f["joins"] = std::to_string(u->table_joins.size());
    f["limit"] = yes_no(u->limit.has_value());
  } else if (const auto* d = root.get_if<Kind::Delete>()) {
    f["table"] = d->table.name.name;
    f["where"] = yes_no(d->where_clause.has_value());
    f["using"] = std::to_string(d->using_.size());
    f["returning"] = std::to_string(d->returning.size());
    f["limit"] = yes_no(d->limit.has_value());
    f["tables"] = std::to_string(d->tables.size());
  } else if (const auto* s = root.get_if<Kind::SetStatement>()) {
    f["items"] = std::to_string(s->items.size());
    if (!s->items.empty()) {
      // Only the first item is described; the others show in the count alone.
      f["name"] = name_text(s->items.front().name);
      if (s->items.front().kind) f["scope"] = *s->items.front().kind;
    }
  } else if (const auto* t = root.get_if<Kind::Transaction>()) {
    if (t->this_) f["this"] = name_text(*t->this_);
    if (t->mark) f["mark"] = name_text(*t->mark);
  } else if (const auto* c = root.get_if<Kind::Commit>()) {
    if (c->this_) f["this"] = name_text(*c->this_);
  } else if (const auto* r = root.get_if<Kind::Rollback>()) {
    if (r->this_) f["this"] = name_text(*r->this_);
    if (r->savepoint) f["savepoint"] = name_text(*r->savepoint);
  } else if (const auto* g = root.get_if<Kind::Grant>()) {
    f["privileges"] = joined_privileges(g->privileges);
    f["securable"] = g->securable.name;
    f["principals"] = std::to_string(g->principals.size());
    if (g->kind) f["kind"] = *g->kind;
  } else if (const auto* v = root.get_if<Kind::Revoke>()) {
    f["privileges"] = joined_privileges(v->privileges);
    f["securable"] = v->securable.name;
    f["principals"] = std::to_string(v->principals.size());
    if (v->kind) f["kind"] = *v->kind;
  } else if (const auto* cp = root.get_if<Kind::Copy>()) {
    // The node's kind is a flag here: true is reported as "from", false as "to".
    f["direction"] = cp->kind ? "from" : "to";
    f["params"] = std::to_string(cp->params.size());
  } else if (const auto* ds = root.get_if<Kind::Describe>()) {
    f["target"] = std::string(ds->target.kind_name());
    if (ds->style) f["style"] = *ds->style;
    if (ds->kind) f["kind"] = *ds->kind;
  } else if (const auto* tr = root.get_if<Kind::Truncate>()) {
    f["table"] = tr->table.name.name;
    f["extra"] = std::to_string(tr->extra_tables.size());
  } else if (const auto* ex = root.get_if<Kind::Execute>()) {
    f["prepared"] = yes_no(ex->prepared);
    f["params"] = std::to_string(ex->parameters.size());
    f["args"] = std::to_string(ex->arguments.size());
    if (const auto* proc = ex->this_.get_if<Kind::Table>()) f["proc"] = proc->name.name;
    if (ex->return_status) f["status"] = *ex->return_status;
    if (ex->suffix) f["suffix"] = *ex->suffix;
  } else if (const auto* an = root.get_if<Kind::Analyze>()) {
    if (an->kind) f["kind"] = *an->kind;
    if (an->this_) f["target"] = name_text(*an->this_);
    // "none" stands for a missing inner expression, so unlike the optional facts its absence can
    // be stated.
    f["sub"] = an->expression ? std::string(an->expression->kind_name()) : "none";
    f["columns"] = std::to_string(an->columns.size());
  } else if (const auto* cmd = root.get_if<Kind::Command>()) {
    f["text"] = cmd->this_;
  }
  return f;
}

// The other corpus tests loop over the entries and would pass on an empty list; these lower bounds
// make a lost or shrunken corpus fail.
TEST(StatementCorpus, HoldsSeveralHundredStatementsOfSeveralDialects) {
  std::set<DialectType> dialects;
  for (const auto& s : corpus()) dialects.insert(s.dialect);
  EXPECT_GE(corpus().size(), 300u);
  EXPECT_GE(dialects.size(), 10u);
}

// The check runs one way: each stated fact must be found and equal, but facts of the tree that the
// entry leaves out are not compared. The first failed ASSERT ends the test, so later entries are
// not looked at in that run.
TEST(StatementCorpus, EveryStatementParsesWithItsKeyFacts) {
  for (const auto& s : corpus()) {
    SCOPED_TRACE(s.file + ": " + s.name);
    auto r = parse_sql(s.sql, s.dialect);
    ASSERT_TRUE(r.ok()) << r.error().to_string() << "\n" << s.sql;
    // Also makes sure that front() below has an element to return.
    ASSERT_EQ(r->size(), 1u) << s.sql;
    const Expression& root = r->front();
    EXPECT_EQ(kind_name(root.kind()), s.root) << s.sql;
    const auto facts = facts_of(root);
    for (const auto& [key, value] : s.facts) {
      auto it = facts.find(key);
      ASSERT_NE(it, facts.end()) << "no fact " << key << " for " << s.sql;
      EXPECT_EQ(it->second, value) << key << " of " << s.sql;
    }
  }
}

// Cuts at each byte, from the empty text up to one byte short of the whole: "SELECT 1" gives 8
// prefixes, of 0 to 7 bytes. A cut may fall inside a string, a comment or a multi-byte character.
// A prefix that parses is accepted whatever its tree; one that fails must do so with one of three
// error kinds, so an error of another kind fails the test.
TEST(StatementCorpus, EveryPrefixParsesOrFailsWithAParseError) {
  for (const auto& s : corpus()) {
    SCOPED_TRACE(s.file + ": " + s.name);
    for (std::size_t n = 0; n < s.sql.size(); ++n) {
      auto r = parse_sql(std::string_view(s.sql).substr(0, n), s.dialect);
      if (r.ok()) continue;
      const ErrorKind k = r.error().kind;
      ASSERT_TRUE(k == ErrorKind::Parse || k == ErrorKind::Tokenize || k == ErrorKind::Syntax)
          << "prefix of " << n << " bytes: " << r.error().to_string();
    }
  }
}

// ------------------------------------------------------- acceptance corpora

std::vector<std::string> load_lines(const std::string& name) {
  // One statement a line, blank lines skipped. A file that can't be opened gives an empty list,
  // which the size check of the acceptance test turns into a failure.
  std::vector<std::string> out;
  std::ifstream in(std::filesystem::path(TW_TEST_DATA_DIR) / name);
  std::string line;
  while (std::getline(in, line)) {
    line = trim(line);
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

// One run of the acceptance test: each line of file, read with dialect, must give a root of kind
// root.
struct AcceptanceCase {
  const char* file;
  Kind root;
  DialectType dialect;
};

class Acceptance : public ::testing::TestWithParam<AcceptanceCase> {};

TEST_P(Acceptance, EveryStatementParsesToItsKind) {
  const AcceptanceCase& c = GetParam();
  const auto lines = load_lines(c.file);
  // Stops the test at once, since a short or missing file would leave the loop with little or
  // nothing to check.
  ASSERT_GE(lines.size(), 900u);
  for (const auto& sql : lines) {
    auto r = parse_sql(sql, c.dialect);
    if (!r.ok()) {
      // Failures in this loop don't end it, so one run lists all the statements a dialect
      // misreads.
      ADD_FAILURE() << sql << "\n  -> " << r.error().to_string();
    } else {
      // The emptiness test must come before front(), both here and in the message. Only the first
      // root's kind is compared.
      EXPECT_TRUE(!r->empty() && r->front().is(c.root))
          << sql << "\n  -> "
          << (r->empty() ? std::string("no statement") : std::string(r->front().kind_name()));
    }
  }
}

// GoogleTest allows only letters, digits and underscores in these names, so the extension is cut
// off with its dot: "gretel_update.txt" gives "gretel_update_" and the dialect's name. Names must
// also differ within the suite, which holds as long as no file and dialect pair is listed twice.
std::string acceptance_name(const ::testing::TestParamInfo<AcceptanceCase>& info) {
  std::string file = info.param.file;
  file = file.substr(0, file.find('.'));
  return file + "_" + std::string(dialect_name(info.param.dialect));
}

// Two files by four dialects, eight runs in all; a new pair needs only a line here.
INSTANTIATE_TEST_SUITE_P(
    Gretel, Acceptance,
    ::testing::Values(AcceptanceCase{"gretel_update.txt", Kind::Update, DialectType::Generic},
                      AcceptanceCase{"gretel_update.txt", Kind::Update, DialectType::MySQL},
                      AcceptanceCase{"gretel_update.txt", Kind::Update, DialectType::PostgreSQL},
                      AcceptanceCase{"gretel_update.txt", Kind::Update, DialectType::SQLite},
                      AcceptanceCase{"gretel_delete.txt", Kind::Delete, DialectType::Generic},
                      AcceptanceCase{"gretel_delete.txt", Kind::Delete, DialectType::MySQL},
                      AcceptanceCase{"gretel_delete.txt", Kind::Delete, DialectType::PostgreSQL},
                      AcceptanceCase{"gretel_delete.txt", Kind::Delete, DialectType::SQLite}),
    acceptance_name);

}  // namespace
}  // namespace tarnwick
