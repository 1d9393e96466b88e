// A name that ends its operand is read as a column at once, unless it is one
// of the words the operand level reads another way first. The pseudocolumns
// are such words in the dialects that have them: in every place where the
// quick read applies (alone in the select list, before a comma, as a
// comparison's operand) they stay pseudocolumns, in any case of letters, and
// a name that shares only their length and first letter stays a column.

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

// The operand the word stands for in each statement of `parse_places`.
std::vector<const Expression*> operands_of(const std::vector<Expression>& trees) {
  constexpr std::size_t kItem[] = {0, 1, 0};
  std::vector<const Expression*> out;
  for (std::size_t i = 0; i < trees.size(); ++i) {
    const ast::Select& s = trees[i].get<Kind::Select>();
    if (i < std::size(kItem)) {
      out.push_back(&s.expressions.at(kItem[i]));
    } else {
      out.push_back(&s.where_clause->this_.get<Kind::Eq>().left);
    }
  }
  return out;
}

std::vector<Expression> parse_places(const std::string& word, DialectType dialect) {
  const std::string sql = "SELECT " + word + " FROM t; SELECT a, " + word + " FROM t; SELECT " + word +
                          ", a FROM t;" + " SELECT a FROM t WHERE " + word + " = 1";
  auto r = parse_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  return r.ok() ? std::move(r).value() : std::vector<Expression>{};
}

TEST(LoneOperand, PseudocolumnsStayPseudocolumnsInEveryQuickPlace) {
  struct Case {
    const char* word;
    std::optional<ast::PseudocolumnKind> kind;  // none: read as `other`
    Kind other = Kind::Column;
  };
  const Case cases[] = {
      {"ROWNUM", ast::PseudocolumnKind::Rownum},
      {"rowid", ast::PseudocolumnKind::Rowid},
      {"Level", ast::PseudocolumnKind::Level},
      // Oracle reads SYSDATE as its clock function before the pseudocolumn.
      {"sysdate", std::nullopt, Kind::Function},
      {"OBJECT_ID", ast::PseudocolumnKind::ObjectId},
      {"object_value", ast::PseudocolumnKind::ObjectValue},
      // Length and first letter of a pseudocolumn, yet another name.
      {"rownux", std::nullopt},
      {"lever", std::nullopt},
      {"object_vale", std::nullopt},
      {"price", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::vector<Expression> trees = parse_places(c.word, DialectType::Oracle);
    ASSERT_EQ(trees.size(), 4u) << c.word;
    for (const Expression* e : operands_of(trees)) {
      if (c.kind) {
        ASSERT_TRUE(e->is(Kind::Pseudocolumn)) << c.word << " read as " << kind_name(e->kind());
        EXPECT_EQ(e->get<Kind::Pseudocolumn>().kind, *c.kind) << c.word;
      } else {
        ASSERT_TRUE(e->is(c.other)) << c.word << " read as " << kind_name(e->kind());
        if (c.other == Kind::Column) {
          EXPECT_EQ(e->get<Kind::Column>().name.name, c.word);
        }
      }
    }
  }
}

// Where the dialect has no pseudocolumns, the same words are columns.
TEST(LoneOperand, PseudocolumnWordsAreColumnsElsewhere) {
  for (const char* word : {"ROWNUM", "level", "OBJECT_VALUE"}) {
    const std::vector<Expression> trees = parse_places(word, DialectType::PostgreSQL);
    ASSERT_EQ(trees.size(), 4u) << word;
    for (const Expression* e : operands_of(trees)) {
      ASSERT_TRUE(e->is(Kind::Column)) << word << " read as " << kind_name(e->kind());
      EXPECT_EQ(e->get<Kind::Column>().name.name, word);
    }
  }
}

}  // namespace
}  // namespace tarnwick
