// collect_children_checking_hana_types: the children of a node are collected
// as collect_children collects them, and every HANA data type the node holds
// is tried against the target dialect; the first failure is kept.

#include "generator/types/hana_check.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "expressions/expression.h"
#include "expressions/fixture.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"

namespace tw_test {
namespace {

namespace ast = tarnwick::ast;
using tarnwick::DialectType;
using tarnwick::Error;
using tarnwick::HanaTypeCheck;

// Builds small syntax trees that hold HANA types and checks two results of one walk over them: the
// ordered list of child expressions and the error left in a HanaTypeCheck. The builders nest types
// in arrays, structs and casts; `collect` runs the walk and turns the children into labels, while
// `unsupported` and `describe` supply the text that errors are compared by. Each call of `collect`
// starts with a new check, so the tests share no state and can run in any order.
ast::DataType hana(std::string name, std::vector<std::uint32_t> params = {}) {
  ast::DataType::Hana h;
  h.hana_type.name = std::move(name);
  h.hana_type.parameters = std::move(params);
  return h;
}

ast::DataType array_of(ast::DataType element) {
  ast::DataType::Array a;
  a.element_type = std::move(element);
  return a;
}

// Each option becomes a leaf expression, so it shows up among the collected children; the name and
// the type of the field add no label of their own.
ast::StructField field(std::string name, ast::DataType type, std::vector<std::string> options) {
  ast::StructField f;
  f.name = std::move(name);
  f.data_type = std::move(type);
  for (auto& o : options) f.options.push_back(leaf(o));
  return f;
}

ast::DataType struct_of(std::vector<ast::StructField> fields) {
  ast::DataType::Struct s;
  s.fields_ = std::move(fields);
  return s;
}

// The target type is not an expression, so it adds no child itself. With the flag set the children
// are x, fmt and dflt; without it only x, plus the options of any struct fields inside `to`.
Expression cast_to(ast::DataType to, bool with_format_and_default = false) {
  ast::Cast c;
  c.this_ = leaf("x");
  c.to = std::move(to);
  if (with_format_and_default) {
    c.format = leaf("fmt");
    c.default_ = leaf("dflt");
  }
  return Expression::make<Kind::Cast>(std::move(c));
}

struct Outcome {
  std::vector<std::string> children;
  std::optional<Error> error;
};

// `preset` seeds the check's error before the walk, and the same field is read back afterwards, so
// a test can tell whether a stored error survives.
Outcome collect(const Expression& node, DialectType target, bool skip = false,
                std::optional<Error> preset = std::nullopt) {
  HanaTypeCheck check;
  check.skip = skip;
  check.target = target;
  check.first_error = std::move(preset);
  std::vector<const Expression*> out;
  const Expression before = node;
  tarnwick::collect_children_checking_hana_types(node, out, check);
  // EXPECT rather than ASSERT, because a fatal gtest assertion needs a function that returns void.
  EXPECT_TRUE(node == before) << "the check changed the node";
  Outcome o;
  // Labels are copied into strings here because the pointers lead into `node`, which callers often
  // pass as a temporary. An Outcome that kept the pointers would outlive what they point to.
  for (const Expression* e : out) o.children.push_back(label_of(*e));
  o.error = std::move(check.first_error);
  return o;
}

// The type is named without its parameters, so NVARCHAR(10) and NVARCHAR(20) share one message.
// The dialect travels in a separate field, and `to_string` joins the two.
Error unsupported(const std::string& type, DialectType target) {
  return Error::unsupported("HANA " + type + " has no lossless type mapping for this target",
                            std::string(tarnwick::dialect_name(target)));
}

// The fields that tell Unsupported errors apart.
std::string describe(const std::optional<Error>& e) {
  // A missing error becomes ordinary text, so a comparison fails with a readable difference
  // instead of reading an empty optional.
  if (!e) return "<no error>";
  // The kind is part of the text, so an error of another kind with the same message does not
  // compare equal.
  return std::to_string(static_cast<int>(e->kind)) + "|" + e->message + "|" + e->dialect;
}
// The explicit optional selects the other overload. Passing `e` on directly would pick this
// function again and recurse without end.
std::string describe(const Error& e) { return describe(std::optional<Error>(e)); }

std::vector<DialectType> all_targets() {
  std::vector<DialectType> out;
  // Relies on the dialect values running from 0 to kDialectCount - 1 without gaps. A dialect added
  // to that range is tested at once, and the table below expects it to refuse a type unless the
  // row lists it or sets `all`.
  for (std::size_t i = 0; i < tarnwick::kDialectCount; ++i) out.push_back(static_cast<DialectType>(i));
  return out;
}

TEST(HanaCheck, CastToNvarcharForPostgresql) {
  Expression node = cast_to(hana("NVARCHAR", {10}), true);
  Outcome o = collect(node, DialectType::PostgreSQL);
  EXPECT_EQ(o.children, (std::vector<std::string>{"x", "fmt", "dflt"}));
  ASSERT_TRUE(o.error.has_value());
  EXPECT_EQ(describe(o.error), describe(unsupported("NVARCHAR", DialectType::PostgreSQL)));
  // Pins the complete sentence, including the prefix and the dialect suffix that `to_string` puts
  // around the message; `describe` shows neither.
  EXPECT_EQ(o.error->to_string(),
            "Unsupported: HANA NVARCHAR has no lossless type mapping for this target is not supported in "
            "postgresql");

  // Skipping turns off the type check only: the same three children must still arrive.
  Outcome skipped = collect(node, DialectType::PostgreSQL, /*skip=*/true);
  EXPECT_EQ(skipped.children, o.children);
  EXPECT_FALSE(skipped.error.has_value());
}

// Which targets accept a HANA type, checked through the `to` of a Cast.
TEST(HanaCheck, TypesAgainstTargets) {
  using D = DialectType;
  // A row with an empty `passing` list and `all` left false expects each target to refuse the
  // type.
  struct Row {
    const char* name;
    std::vector<std::uint32_t> params;
    std::vector<D> passing;  // empty with `all` set: every target passes
    bool all = false;
  };
  const std::vector<D> floats = {D::PostgreSQL, D::DuckDB, D::Trino, D::Presto};
  // The parameters matter as much as the name: DECIMAL(10, 2) passes everywhere, while DECIMAL(40,
  // 2) and DECIMAL(5, 6), whose scale exceeds its precision, pass nowhere. FLOAT(53) still maps
  // for four targets and FLOAT(54) for none.
  const std::vector<Row> rows = {
      {"TINYINT", {}, {D::DuckDB, D::ClickHouse}},
      {"DECIMAL", {10, 2}, {}, true},
      {"DECIMAL", {40, 2}, {}},
      {"DECIMAL", {5, 6}, {}},
      {"FLOAT", {24}, floats},
      {"FLOAT", {53}, floats},
      {"FLOAT", {54}, {}},
      {"FLOAT", {}, floats},
      {"TIME", {}, {D::Trino}},
      {"TIMESTAMP", {}, {D::Trino}},
      {"INT", {}, {}, true},
      {"BIGINT", {}, {}, true},
      {"SMALLINT", {}, {}, true},
      {"NVARCHAR", {10}, {}},
  };
  for (const Row& row : rows) {
    // One node serves all targets of the row, which works because `collect` also checks that the
    // walk leaves it unchanged.
    Expression node = cast_to(hana(row.name, row.params));
    for (D target : all_targets()) {
      bool pass = row.all;
      // For TIME, `pass` starts false and turns true only when the target is Trino. For a row with
      // `all` set it starts true and stays so.
      for (D d : row.passing) pass = pass || d == target;
      Outcome o = collect(node, target);
      EXPECT_EQ(o.children, std::vector<std::string>{"x"});
      if (pass) {
        EXPECT_FALSE(o.error.has_value()) << row.name << " for " << tarnwick::dialect_name(target);
      } else if (!o.error.has_value()) {
        ADD_FAILURE() << row.name << " passed for " << tarnwick::dialect_name(target);
      } else {
        // A refusal must also carry the right type and dialect, so failing for another reason does
        // not count.
        EXPECT_EQ(describe(o.error), describe(unsupported(row.name, target)));
      }
    }
  }
  // Built-in types never fail.
  ast::DataType::VarChar vc;
  // A built-in VARCHAR(10) passes for each target although the HANA type NVARCHAR(10) passes for
  // none: what counts is the HANA variant, not the length.
  vc.length = 10;
  for (D target : all_targets()) {
    EXPECT_FALSE(collect(cast_to(vc), target).error.has_value());
    EXPECT_FALSE(collect(cast_to(ast::DataType::Int{}), target).error.has_value());
  }
}

TEST(HanaCheck, NestedTypesAreCheckedWhereTheTypeIsNot) {
  const DialectType pg = DialectType::PostgreSQL;
  // An array of a failing type, as the `to` of a Cast.
  EXPECT_EQ(describe(collect(cast_to(array_of(hana("NVARCHAR", {5}))), pg).error),
            describe(unsupported("NVARCHAR", pg)));

  // A DataType node: its own type first (an array: nothing), then the element.
  Expression dt = Expression::make<Kind::DataType>(array_of(hana("ALPHANUM", {4})));
  EXPECT_EQ(describe(collect(dt, pg).error), describe(unsupported("ALPHANUM", pg)));
  // Here the HANA type is the node's own type, so no nested step is needed to find it.
  EXPECT_EQ(describe(collect(Expression::make<Kind::DataType>(hana("SECONDDATE")), pg).error),
            describe(unsupported("SECONDDATE", pg)));

  // The value type of a map.
  ast::DataType::Map map;
  // The key is a built-in type, which cannot fail, so the error can only come from the value.
  map.key_type = ast::DataType(ast::DataType::Int{});
  map.value_type = hana("NCLOB");
  EXPECT_EQ(describe(collect(cast_to(map), pg).error), describe(unsupported("NCLOB", pg)));

  // A Vertica row field.
  ast::VerticaDataType::Row row;
  row.fields_.push_back(field("r", hana("SHORTTEXT", {3}), {}));
  ast::DataType::Vertica vt;
  // The row sits inside a second family of types, so the check has to step from DataType into
  // VerticaDataType and on to the field.
  vt.vertica_type = ast::VerticaDataType(row);
  EXPECT_EQ(describe(collect(cast_to(vt), pg).error), describe(unsupported("SHORTTEXT", pg)));

  // A vector: its element only when present.
  ast::DataType::Vector vec;
  EXPECT_FALSE(collect(cast_to(vec), pg).error.has_value());
  // TINYINT maps for DuckDB and ClickHouse but not for PostgreSQL, so a refusal here proves that
  // the element was reached.
  vec.element_type = hana("TINYINT");
  EXPECT_EQ(describe(collect(cast_to(vec), pg).error), describe(unsupported("TINYINT", pg)));
}

TEST(HanaCheck, StructWithTwoFailingFieldsKeepsTheFirstAndCollectsAllOptions) {
  std::vector<ast::StructField> fields;
  fields.push_back(field("a", hana("NVARCHAR", {10}), {"o1", "o2"}));
  // This field would fail too. Its option o3 must still be collected after the error from field a,
  // and that error must not be replaced.
  fields.push_back(field("b", hana("ALPHANUM", {5}), {"o3"}));
  Outcome o = collect(cast_to(struct_of(std::move(fields))), DialectType::MySQL);
  EXPECT_EQ(o.children, (std::vector<std::string>{"x", "o1", "o2", "o3"}));
  EXPECT_EQ(describe(o.error), describe(unsupported("NVARCHAR", DialectType::MySQL)));
}

TEST(HanaCheck, CreateTableChecksEachColumnInOrder) {
  // The default gives each column one child, which makes the order of the columns visible in the
  // collected labels.
  auto column = [](std::string name, ast::DataType type, std::string dflt) {
    ast::ColumnDef c;
    c.name.name = std::move(name);
    c.data_type = std::move(type);
    c.default_ = leaf(std::move(dflt));
    return c;
  };
  ast::CreateTable ct;
  ct.name.name.name = "t";
  ct.columns.push_back(column("a", hana("INT"), "d1"));
  ct.columns.push_back(column("b", hana("NVARCHAR", {20}), "d2"));
  // INT passes, NVARCHAR fails and is stored, and ALPHANUM would fail as well but comes too late.
  // d3 is still collected.
  ct.columns.push_back(column("c", hana("ALPHANUM", {3}), "d3"));
  Outcome o = collect(Expression::make<Kind::CreateTable>(ct), DialectType::DuckDB);
  EXPECT_EQ(o.children, (std::vector<std::string>{"d1", "d2", "d3"}));
  EXPECT_EQ(describe(o.error), describe(unsupported("NVARCHAR", DialectType::DuckDB)));

  // A first column with a built-in type passes; the second fails.
  ct.columns[0].data_type = ast::DataType(ast::DataType::Int{});
  // Leaves two columns, a built-in INT and the NVARCHAR, so the expected error belongs to the
  // second.
  ct.columns.pop_back();
  EXPECT_EQ(describe(collect(Expression::make<Kind::CreateTable>(ct), DialectType::Trino).error),
            describe(unsupported("NVARCHAR", DialectType::Trino)));
}

TEST(HanaCheck, AnErrorAlreadyStoredStopsTheChecksButNotTheCollection) {
  // Uses another kind of error and another message than the type check gives, so an overwrite by
  // the NVARCHAR failure would show.
  Error preset = Error::generate("earlier");
  Outcome o = collect(cast_to(hana("NVARCHAR", {1}), true), DialectType::PostgreSQL, false, preset);
  EXPECT_EQ(o.children, (std::vector<std::string>{"x", "fmt", "dflt"}));
  EXPECT_EQ(describe(o.error), describe(preset));
}

TEST(HanaCheck, MappableTypesLeaveNoErrorAndTheTreeUnchanged) {
  Expression node = cast_to(struct_of({field("a", hana("DECIMAL", {10, 2}), {"o"})}));
  Outcome o = collect(node, DialectType::ClickHouse);
  EXPECT_FALSE(o.error.has_value());
  const auto& to = node.get<Kind::Cast>().to;
  const auto* s = to.get_if<ast::DataType::Struct>();
  // Fatal on purpose: the next check dereferences `s`.
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->fields_[0].data_type.is<ast::DataType::Hana>()) << "the HANA type must stay in the tree";
}

TEST(HanaCheck, DataTypeFieldsOfOtherKinds) {
  const DialectType pg = DialectType::PostgreSQL;
  // Convert: this, (to), style.
  ast::ConvertFunc conv;
  conv.this_ = leaf("v");
  conv.to = hana("NVARCHAR", {3});
  conv.style = leaf("style");
  Outcome c = collect(Expression::make<Kind::Convert>(conv), pg);
  // The target type stands between the two operands in the record but adds no child.
  EXPECT_EQ(c.children, (std::vector<std::string>{"v", "style"}));
  EXPECT_EQ(describe(c.error), describe(unsupported("NVARCHAR", pg)));
  EXPECT_FALSE(collect(Expression::make<Kind::Convert>(conv), pg, true).error.has_value());

  // Lambda: only present parameter types are checked.
  ast::LambdaExpr lam;
  lam.body = leaf("body");
  // The empty entry stays at the front when TIME is appended below, so the check must step over it
  // and go on, not stop there.
  lam.parameter_types.push_back(std::nullopt);
  EXPECT_FALSE(collect(Expression::make<Kind::Lambda>(lam), pg).error.has_value());
  lam.parameter_types.push_back(hana("TIME"));
  Outcome l = collect(Expression::make<Kind::Lambda>(lam), pg);
  EXPECT_EQ(l.children, std::vector<std::string>{"body"});
  EXPECT_EQ(describe(l.error), describe(unsupported("TIME", pg)));
  // Trino accepts TIME, so the same lambda leaves no error for that target.
  EXPECT_FALSE(collect(Expression::make<Kind::Lambda>(lam), DialectType::Trino).error.has_value());

  // Dot: its inferred type is checked; the inferred type of others is not.
  ast::DotAccess dot;
  dot.this_ = leaf("obj");
  dot.inferred_type = hana("NVARCHAR");
  EXPECT_EQ(describe(collect(Expression::make<Kind::Dot>(dot), pg).error),
            describe(unsupported("NVARCHAR", pg)));
  // The type that failed on the Dot node is reused on a Column and on an Add, where it must leave
  // no error.
  ast::Column col;
  col.inferred_type = hana("NVARCHAR");
  EXPECT_FALSE(collect(Expression::make<Kind::Column>(col), pg).error.has_value());
  ast::BinaryOp add;
  add.left = leaf("l");
  add.right = leaf("r");
  add.inferred_type = hana("NVARCHAR");
  EXPECT_FALSE(collect(Expression::make<Kind::Add>(add), pg).error.has_value());

  // AlterTable: a ChangeColumn without a type is not checked; with one it is.
  ast::AlterTable at;
  at.name.name.name = "t";
  ast::AlterTableAction::ChangeColumn change;
  at.actions.push_back(change);
  EXPECT_FALSE(collect(Expression::make<Kind::AlterTable>(at), pg).error.has_value());
  change.data_type = hana("NVARCHAR", {2});
  // The list now holds the action without a type followed by the one with a type, so the error
  // comes from the second entry.
  at.actions.push_back(change);
  EXPECT_EQ(describe(collect(Expression::make<Kind::AlterTable>(at), pg).error),
            describe(unsupported("NVARCHAR", pg)));

  // AlterView: the type of a SetDataType column action, then its USING.
  ast::AlterView av;
  ast::AlterColumnAction::SetDataType set;
  set.data_type = hana("ALPHANUM", {1});
  set.using_ = leaf("using");
  ast::AlterViewAction::AlterColumn alter;
  // The type lies two levels down: a view action holds a column action, which holds the new type.
  alter.action = ast::AlterColumnAction(set);
  av.actions.push_back(alter);
  Outcome v = collect(Expression::make<Kind::AlterView>(av), pg);
  EXPECT_EQ(v.children, std::vector<std::string>{"using"});
  EXPECT_EQ(describe(v.error), describe(unsupported("ALPHANUM", pg)));
}

TEST(HanaCheck, NodesWithoutDataTypesCollectAsPlainCollection) {
  // Over every kind and several variant choices (including HANA types in
  // data-type fields): the same references as collect_children, whatever
  // the check state.
  for (std::size_t k = 0; k < tarnwick::kKindCount; ++k) {
    Kind kind = static_cast<Kind>(k);
    for (unsigned seed : {0u, 16u, 34u, 36u}) {
      // Both walks run over this one node, so the vectors can be compared by address: equal means
      // the same child objects in the same order, not merely equal contents.
      Expression node = build_fixture(kind, seed, FillMode::Full);
      std::vector<const Expression*> plain;
      tarnwick::collect_children(node, plain);
      for (bool skip : {false, true}) {
        HanaTypeCheck check;
        check.skip = skip;
        check.target = DialectType::Oracle;
        std::vector<const Expression*> checked;
        tarnwick::collect_children_checking_hana_types(node, checked, check);
        ASSERT_EQ(checked, plain) << tarnwick::kind_name(kind) << " seed " << seed;
        if (skip) {
          // Only the skipped run promises an empty error. Without skip, a fixture may hold a HANA
          // type that the target refuses.
          EXPECT_FALSE(check.first_error.has_value()) << tarnwick::kind_name(kind);
        }
      }
    }
  }
}

TEST(HanaCheck, SingleChildKindsAndStar) {
  EXPECT_EQ(collect(Expression::boxed(Kind::BracedWildcard, leaf("b")), DialectType::Hana).children,
            std::vector<std::string>{"b"});
  EXPECT_EQ(collect(Expression::boxed(Kind::ReturnStmt, leaf("r")), DialectType::Hana).children,
            std::vector<std::string>{"r"});
  ast::Star star;
  // The excluded names are identifiers, not expressions, so only the operand of the replacement
  // alias is collected.
  star.except = std::vector<ast::Identifier>{ast::Identifier{}};
  ast::Alias a;
  a.this_ = leaf("rep");
  star.replace = std::vector<ast::Alias>{a};
  EXPECT_EQ(collect(Expression::make<Kind::Star>(star), DialectType::Hana).children,
            std::vector<std::string>{"rep"});
  // The kinds without slots append nothing and store nothing.
  for (Kind k :
       {Kind::Literal, Kind::Column, Kind::Use, Kind::Grant, Kind::IntervalSpan, Kind::JSONPathRoot}) {
    Outcome o = collect(build_fixture(k, 0, FillMode::Full), DialectType::PostgreSQL);
    EXPECT_TRUE(o.children.empty()) << tarnwick::kind_name(k);
    EXPECT_FALSE(o.error.has_value()) << tarnwick::kind_name(k);
  }
}

}  // namespace
}  // namespace tw_test
