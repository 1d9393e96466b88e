// The first item of a SELECT list after the postfix forms, and deep postfix
// chains. What may follow a primary or an operand, read as an expression
// (casts written as operators, JSON arrows, COLLATE, subscripts, slices and
// bracket constructors, member access, qualified stars, parenthesised
// forms), each with its tree text, is the case file
// tests/data/cases/parser_postfix_trees.txt.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using test_support::tree_text;
using D = DialectType;

// ----------------------------------------------------------- SELECT lists

struct QueryCase {
  D dialect;
  const char* sql;
  const char* first_item;  // tree text of the first SELECT item, or "set operation"
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class SelectListTable : public ::testing::TestWithParam<QueryCase> {};

TEST_P(SelectListTable, FirstItem) {
  const QueryCase& c = GetParam();
  auto r = parse_one_sql(c.sql, c.dialect);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  if (const auto* s = r->get_if<Kind::Select>()) {
    ASSERT_FALSE(s->expressions.empty());
    EXPECT_EQ(tree_text(s->expressions[0]), c.first_item);
  } else {
    EXPECT_TRUE(is_set_operation_kind(r->kind())) << kind_name(r->kind());
    EXPECT_EQ(std::string("set operation"), c.first_item);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Items, SelectListTable,
    ::testing::Values(QueryCase{D::DuckDB, "SELECT * COLUMNS('a.*') FROM t", "Columns('a.*', unpack=TRUE)"},
                      QueryCase{D::ClickHouse, "SELECT except FROM t", "except"},
                      QueryCase{D::ClickHouse, "SELECT except(a)", "Function(name=\"except\", args=[a])"},
                      QueryCase{D::ClickHouse, "SELECT 1 EXCEPT SELECT 2", "set operation"},
                      QueryCase{D::ClickHouse, "SELECT 1 EXCEPT (SELECT 2)", "set operation"},
                      QueryCase{D::Generic, "SELECT 1 EXCEPT SELECT 2", "set operation"},
                      QueryCase{D::Generic, "SELECT x[1] FROM t", "Subscript(x, index=1)"},
                      QueryCase{D::BigQuery, "SELECT * EXCEPT (a) FROM t", "Star(except=[a])"}));

// Deep and long postfix chains end in a tree or in a clean error (the depth
// guard), never in a crash.
TEST(PostfixDepth, DeepChainsEndInATreeOrACleanError) {
  auto repeat = [](const std::string& piece, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += piece;
    return out;
  };
  const std::vector<std::pair<D, std::string>> inputs = {
      {D::Generic, "SELECT " + repeat("x[", 20000) + "1" + repeat("]", 20000)},
      {D::PostgreSQL, "SELECT a" + repeat(" -> 'k'", 20000)},
      {D::PostgreSQL, "SELECT a" + repeat(" -> (", 20000) + "1" + repeat(")", 20000)},
      {D::Generic, "SELECT " + repeat("(", 20000) + "1" + repeat(")", 20000)},
      {D::Generic, "SELECT x" + repeat("::INT", 20000)},
      {D::Generic, "SELECT " + repeat("JSON_OBJECT(1: ", 20000) + "1" + repeat(")", 20000)},
      {D::Generic, "SELECT " + repeat("JSON_TABLE(d COLUMNS (NESTED PATH '$' COLUMNS (", 5000)},
      {D::Hana, "SELECT * FROM JSON_TABLE(d, '$' " + repeat("COLUMNS (NESTED PATH '$' ", 5000)},
  };
  for (const auto& [dialect, sql] : inputs) {
    auto r = parse_one_sql(sql, dialect);
    if (!r.ok()) {
      const ErrorKind k = r.error().kind;
      EXPECT_TRUE(k == ErrorKind::Parse || k == ErrorKind::Tokenize || k == ErrorKind::Syntax)
          << sql.substr(0, 60) << ": " << r.error().to_string().substr(0, 200);
    }
  }
}

}  // namespace
}  // namespace tarnwick
