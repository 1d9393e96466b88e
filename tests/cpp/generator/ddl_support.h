// Builders and the case runner shared by the DDL writer tests (ddl_test.cpp,
// ddl_test_constraints.cpp, ddl_test_objects.cpp).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "generator/core/records.h"
#include "support.h"

namespace tarnwick::gen_test::ddl {

using CK = ast::ColumnConstraintKind;
using TC = ast::TableConstraint;

// An unquoted name is left for the generator to judge: a reserved word such as select can still
// come out quoted.
inline ast::Identifier id(std::string name, bool quoted = false) {
  ast::Identifier i;
  i.name = std::move(name);
  i.quoted = quoted;
  return i;
}

// Fills the table name alone, unquoted; a test that needs a quoted one replaces the inner name
// afterwards.
inline ast::TableRef table(std::string name) {
  ast::TableRef t;
  t.name = id(std::move(name));
  return t;
}

inline ast::ColumnDef column(std::string name, T type) {
  ast::ColumnDef c;
  c.name = id(std::move(name));
  c.data_type = std::move(type);
  return c;
}

inline Expression ident(std::string name) { return Expression::make<Kind::Identifier>(id(std::move(name))); }

// The statement written for `target` under the unsupported level `level`
// (a failure as "ERROR: " and its text).
inline std::string sql_with(const Expression& e, D target, ErrorLevel level) {
  // The level is set on a private copy, so the dialect's own settings stay as they are for later
  // tests.
  auto settings = std::make_shared<DialectSettings>(*dialect_for_type(target).settings);
  settings->unsupported_level = level;
  Generator g(settings);
  auto r = generate_statement(g, e);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

struct Case {
  const char* name;
  Expression tree;
  D target;
  std::string expected;
};

// A mismatch does not stop the loop, so one run reports the name of each failing case.
inline void run(const std::vector<Case>& cases) {
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

// Takes the tree by value: a test can add a case, change its tree and add the next without
// altering the first.
inline Expression create(ast::CreateTable t) { return Expression::make<Kind::CreateTable>(std::move(t)); }

}  // namespace tarnwick::gen_test::ddl
