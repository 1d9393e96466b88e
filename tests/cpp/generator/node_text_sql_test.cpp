// Texts a node holds as SQL of its own (a keyword, a clause the reader kept
// as text) reach the output only as one fragment of the statement: a text
// that would end the statement, comment out the rest or leave a bracket
// open is refused with a Generate error, whatever road built the node.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

Expression fetch_with(std::string direction) {
  ast::KindRecord<Kind::Fetch>::type f;
  f.direction = std::move(direction);
  f.count = num("1");
  f.rows = true;
  return Expression::make<Kind::Fetch>(std::move(f));
}

Expression table_with(std::string system_time) {
  ast::TableRef t;
  t.name.name = "t";
  t.system_time = std::move(system_time);
  return Expression::make<Kind::Table>(std::move(t));
}

Expression kill_with(std::string kind) {
  ast::KindRecord<Kind::Kill>::type k;
  k.this_ = num("7");
  k.kind = std::move(kind);
  return Expression::make<Kind::Kill>(std::move(k));
}

struct Case {
  const char* name;
  std::function<Expression(std::string)> make;
  std::string text;  // a text the reader gives
  std::string sql;   // what it writes
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"fetch direction", fetch_with, "NEXT", "FETCH NEXT 1 ROWS ONLY"},
      {"kill kind", kill_with, "QUERY", "KILL QUERY 7"},
      {"table system time", table_with, "FOR SYSTEM_TIME AS OF '2020-01-01'",
       "t FOR SYSTEM_TIME AS OF '2020-01-01'"},
  };
  return all;
}

TEST(NodeTextSql, TextsTheReaderGivesAreWrittenAsTheyStand) {
  for (const Case& c : cases()) {
    EXPECT_EQ(sql_for(c.make(c.text), D::TSQL), c.sql) << c.name;
  }
}

TEST(NodeTextSql, TextThatIsNoSingleFragmentIsRefused) {
  const std::vector<std::string> hostile = {
      "x; DROP TABLE t",            // a second statement
      "x -- the rest of the line",  // a comment that swallows what follows
      "x /* open",                  // an open comment
      "x 'open",                    // an open string
      "x) UNION SELECT 1 FROM (u",  // brackets out of order
      "(x",                         // a bracket left open
  };
  for (const Case& c : cases()) {
    for (const std::string& text : hostile) {
      for (D target : {D::Generic, D::TSQL}) {
        auto r = generate_sql(dialect_for_type(target), c.make(text));
        ASSERT_FALSE(r.ok()) << c.name << " / " << text << " wrote " << *r;
        EXPECT_EQ(r.error().kind, ErrorKind::Generate) << c.name << " / " << text;
        EXPECT_NE(r.error().to_string().find("no single SQL fragment"), std::string::npos)
            << r.error().to_string();
      }
    }
  }
}

TEST(NodeTextSql, StringsAndQuotedNamesInsideAFragmentAreOneToken) {
  // A statement end inside a string or a quoted name ends nothing.
  EXPECT_EQ(sql_for(table_with("FOR SYSTEM_TIME AS OF 'a;b'"), D::TSQL), "t FOR SYSTEM_TIME AS OF 'a;b'");
  EXPECT_EQ(sql_for(table_with("FOR SYSTEM_TIME AS OF [a;b]"), D::TSQL), "t FOR SYSTEM_TIME AS OF [a;b]");
}

}  // namespace
}  // namespace tarnwick::gen_test
