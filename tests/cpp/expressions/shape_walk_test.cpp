// The shape walk over field values (`visit_shape`): the calls a visitor
// sees, in order, through every shape a field can have.

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/record_traits.h"
#include "fixture.h"

namespace tw_test {
namespace {

namespace ast = tarnwick::ast;
using tarnwick::detail::Shape;
using tarnwick::detail::visit_shape;

// Writes every call of the walk: expressions by label, records by name with
// their fields walked in turn, scalars as "s", absent values as "-".
struct Trace {
  std::string out;
  void expr(const Expression& e) { out += label_of(e) + " "; }
  template <class R>
  void record(const R& r) {
    out += std::string(R::kName) + "{ ";
    R::fields(r, [this](tarnwick::FieldInfo, const auto& member) { visit_shape(member, *this); });
    out += "} ";
  }
  template <class T>
  void scalar(const T&) {
    out += "s ";
  }
  void absent() { out += "- "; }
  void open(Shape s) { out += s == Shape::list ? "[ " : "( "; }
  void close(Shape s) { out += s == Shape::list ? "] " : ") "; }
  void enter_index(std::size_t i) { out += std::to_string(i) + ": "; }
  void leave() { out += "; "; }
  template <class X>
  void enter_variant(const X&) {
    out += "< ";
  }
  template <class X>
  void leave_variant(const X&) {
    out += "> ";
  }
};

TEST(ShapeWalk, CallsTheVisitorThroughEveryShapeInOrder) {
  std::vector<std::tuple<Expression, std::optional<Expression>>> pairs;
  pairs.emplace_back(leaf("a"), leaf("b"));
  pairs.emplace_back(leaf("c"), std::nullopt);
  Trace lists;
  visit_shape(pairs, lists);
  EXPECT_EQ(lists.out, "[ 0: ( 0: a ; 1: b ; ) ; 1: ( 0: c ; 1: - ; ) ; ] ");

  // A variant shows the alternative it holds as a record; a box its value.
  ast::DataType inner{ast::DataType::Int{}};
  ast::DataType array{ast::DataType::Array{tarnwick::Box<ast::DataType>(std::move(inner)), std::nullopt}};
  Trace variants;
  visit_shape(std::as_const(array), variants);
  EXPECT_EQ(variants.out, "< Array{ < Int{ - s } > - } > ");

  Trace empty;
  std::vector<Expression> none;
  visit_shape(none, empty);
  EXPECT_EQ(empty.out, "[ ] ");
}

// Counts what it is shown; with `kExpressionsOnly` it declares that it wants
// expressions alone.
template <bool kOnly>
struct Counter {
  static constexpr bool kExpressionsOnly = kOnly;
  std::size_t exprs = 0;
  std::size_t scalars = 0;
  void expr(const Expression&) { ++exprs; }
  template <class R>
  void record(const R&) {}
  template <class T>
  void scalar(const T&) {
    ++scalars;
  }
};

TEST(ShapeWalk, AnExpressionsOnlyVisitorIsShownNoScalar) {
  std::tuple<std::string, Expression, std::vector<std::string>> value{"x", leaf("e"), {"y", "z"}};
  Counter<false> all;
  visit_shape(value, all);
  EXPECT_EQ(all.exprs, 1u);
  EXPECT_EQ(all.scalars, 3u);
  Counter<true> only;
  visit_shape(value, only);
  EXPECT_EQ(only.exprs, 1u);
  EXPECT_EQ(only.scalars, 0u);
}

// Walks every record it reaches, counting the data types.
struct DepthCounter {
  std::size_t types = 0;
  void expr(const Expression&) {}
  template <class R>
  void record(const R& r) {
    R::fields(r, [this](tarnwick::FieldInfo, const auto& member) { visit_shape(member, *this); });
  }
  template <class T>
  void scalar(const T&) {}
  template <class X>
  void enter_variant(const X&) {
    ++types;
  }
};

TEST(ShapeWalk, BoxedValuesNestWithoutBound) {
  constexpr std::size_t kDepth = 200000;
  ast::DataType type{ast::DataType::Int{}};
  for (std::size_t i = 0; i < kDepth; ++i)
    type = ast::DataType{ast::DataType::Array{tarnwick::Box<ast::DataType>(std::move(type)), std::nullopt}};
  DepthCounter counter;
  visit_shape(type, counter);
  EXPECT_EQ(counter.types, kDepth + 1);
}

}  // namespace
}  // namespace tw_test
