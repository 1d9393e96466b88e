// Trees far deeper than the thread's stack could recurse through: copying,
// comparing and destroying them must work, on the main thread and on a
// thread with a small stack.

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "fixture.h"
#include "generator/types/hana_check.h"

namespace tw_test {
namespace {

namespace ast = tarnwick::ast;

constexpr std::size_t kDepth = 100000;

Expression nested_parens(std::size_t depth, const std::string& inner) {
  Expression e = leaf(inner);
  for (std::size_t i = 0; i < depth; ++i) {
    ast::Paren p;
    p.this_ = std::move(e);
    e = Expression::make<Kind::Paren>(std::move(p));
  }
  return e;
}

// ((((x0 + x1) + x2) + ...) + xN)
Expression left_deep_sum(std::size_t depth) {
  Expression e = leaf("x0");
  for (std::size_t i = 1; i <= depth; ++i) {
    ast::BinaryOp add;
    add.left = std::move(e);
    add.right = leaf("x" + std::to_string(i));
    e = Expression::make<Kind::Add>(std::move(add));
  }
  return e;
}

// ARRAY<ARRAY<...<innermost>...>>
ast::DataType nested_arrays(std::size_t depth, ast::DataType innermost) {
  ast::DataType t = std::move(innermost);
  for (std::size_t i = 0; i < depth; ++i) {
    ast::DataType::Array a;
    a.element_type = std::move(t);
    t = std::move(a);
  }
  return t;
}

// STRUCT<f STRUCT<f ... <innermost>>>: the nesting runs through the lists
// of struct fields.
ast::DataType nested_structs(std::size_t depth, ast::DataType innermost) {
  ast::DataType t = std::move(innermost);
  for (std::size_t i = 0; i < depth; ++i) {
    ast::StructField f;
    f.name = "f";
    f.data_type = std::move(t);
    ast::DataType::Struct s;
    s.fields_.push_back(std::move(f));
    t = std::move(s);
  }
  return t;
}

ast::DataType struct_with_option(const std::string& label) {
  ast::StructField f;
  f.name = "f";
  f.data_type = ast::DataType::Int{};
  f.options.push_back(leaf(label));
  ast::DataType::Struct s;
  s.fields_.push_back(std::move(f));
  return s;
}

ast::DataType hana_type(std::string name) {
  ast::DataType::Hana h;
  h.hana_type.name = std::move(name);
  return h;
}

// Copies, compares and destroys a deep tree; a changed leaf at the bottom
// must make the comparison fail, also the one that leaves details aside.
void copy_compare_destroy(const std::function<Expression(const std::string&)>& build) {
  Expression a = build("bottom");
  Expression b = a;
  EXPECT_TRUE(a == b);
  Expression c = build("other");
  EXPECT_FALSE(a == c);
  const tarnwick::Ignore all =
      tarnwick::Ignore::positions | tarnwick::Ignore::alias_spellings | tarnwick::Ignore::spellings;
  EXPECT_TRUE(tarnwick::equal_ignoring(a, b, all));
  EXPECT_FALSE(tarnwick::equal_ignoring(a, c, all));
  Expression d = std::move(b);
  EXPECT_TRUE(d == a);
  b = d;  // copy-assign over a moved-from value
  EXPECT_TRUE(b == a);
}

TEST(DeepTrees, NestedParentheses) {
  copy_compare_destroy([](const std::string& inner) { return nested_parens(kDepth, inner); });
}

TEST(DeepTrees, LeftDeepChainOfAdditions) {
  copy_compare_destroy([](const std::string& inner) {
    ast::BinaryOp top;
    top.left = left_deep_sum(kDepth);
    top.right = leaf(inner);
    return Expression::make<Kind::Add>(std::move(top));
  });
}

TEST(DeepTrees, NestedArrayDataType) {
  copy_compare_destroy([](const std::string& inner) {
    ast::Cast cast;
    cast.this_ = leaf("x");
    cast.to = nested_arrays(kDepth, struct_with_option(inner));
    return Expression::make<Kind::Cast>(std::move(cast));
  });
}

// The child operations of one node reach through all the nested types of a
// deep data type.
TEST(DeepTrees, ChildOperationsThroughADeepDataType) {
  Expression node = Expression::make<Kind::DataType>(nested_arrays(kDepth, struct_with_option("opt")));
  EXPECT_EQ(tarnwick::child_count(node), 1u);

  struct Last : tarnwick::ChildVisitor {
    std::size_t visits = 0;
    std::size_t depth = 0;
    void visit(const Path& path, const Expression&) override {
      ++visits;
      depth = path.size();
    }
  } v;
  Path path;
  tarnwick::walk_child_paths(node, path, v);
  EXPECT_EQ(v.visits, 1u);
  EXPECT_EQ(v.depth, kDepth + 4);  // element_type x depth, then fields, 0, options, 0

  std::vector<const Expression*> refs;
  tarnwick::collect_children(node, refs);
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(label_of(*refs[0]), "opt");

  const Expression before = node;
  std::vector<Expression> taken;
  tarnwick::take_children(node, taken);
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(tarnwick::restore_children(node, taken, 0), 1u);
  EXPECT_TRUE(node == before);

  // A failing HANA type at the bottom is found.
  Expression hana = Expression::make<Kind::DataType>(nested_arrays(kDepth, hana_type("NVARCHAR")));
  tarnwick::HanaTypeCheck check;
  check.target = tarnwick::DialectType::PostgreSQL;
  std::vector<const Expression*> none;
  tarnwick::collect_children_checking_hana_types(hana, none, check);
  EXPECT_TRUE(none.empty());
  ASSERT_TRUE(check.first_error.has_value());
  EXPECT_EQ(check.first_error->message, "HANA NVARCHAR has no lossless type mapping for this target");
}

// Runs `fn` on a new thread with a stack of `stack_bytes` and waits for it.
void run_on_small_stack(std::size_t stack_bytes, void (*fn)(void*), void* arg) {
  struct Call {
    void (*fn)(void*);
    void* arg;
  } call{fn, arg};
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, stack_bytes), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(
                &thread, &attr,
                [](void* p) -> void* {
                  auto* c = static_cast<Call*>(p);
                  c->fn(c->arg);
                  return nullptr;
                },
                &call),
            0);
  pthread_attr_destroy(&attr);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

// The child operations of one node reach through struct nesting (lists of
// struct fields), also on a small stack.
TEST(DeepTrees, ChildOperationsThroughDeepStructNesting) {
  struct Outcome {
    std::size_t count = 0, walked = 0, collected = 0, taken = 0, restored = 0;
    bool hana_failed = false;
  } out;
  run_on_small_stack(
      256 * 1024,
      [](void* p) {
        auto* o = static_cast<Outcome*>(p);
        ast::DataType inner = struct_with_option("opt");
        Expression node = Expression::make<Kind::DataType>(nested_structs(kDepth, std::move(inner)));
        o->count = tarnwick::child_count(node);
        struct Count : tarnwick::ChildVisitor {
          std::size_t n = 0;
          void visit(const Path&, const Expression&) override { ++n; }
        } v;
        Path path;
        tarnwick::walk_child_paths(node, path, v);
        o->walked = v.n;
        std::vector<const Expression*> refs;
        tarnwick::collect_children(node, refs);
        o->collected = refs.size();
        std::vector<Expression> taken;
        tarnwick::take_children(node, taken);
        o->taken = taken.size();
        o->restored = tarnwick::restore_children(node, taken, 0);

        Expression hana = Expression::make<Kind::DataType>(nested_structs(kDepth, hana_type("ALPHANUM")));
        tarnwick::HanaTypeCheck check;
        check.target = tarnwick::DialectType::DuckDB;
        std::vector<const Expression*> none;
        tarnwick::collect_children_checking_hana_types(hana, none, check);
        o->hana_failed = check.first_error.has_value();
        // The nested records are dropped iteratively, innermost last, so
        // that this test does not depend on the destructor of deep structs.
        for (Expression* e : {&node, &hana}) {
          ast::DataType t = std::move(e->get<Kind::DataType>());
          while (auto* s = t.get_if<ast::DataType::Struct>()) {
            if (s->fields_.empty()) break;
            ast::DataType next = std::move(s->fields_[0].data_type);
            t = std::move(next);
          }
        }
      },
      &out);
  EXPECT_EQ(out.count, 1u);
  EXPECT_EQ(out.walked, 1u);
  EXPECT_EQ(out.collected, 1u);
  EXPECT_EQ(out.taken, 1u);
  EXPECT_EQ(out.restored, 1u);
  EXPECT_TRUE(out.hana_failed);
}

// A data type nested through struct fields (lists, not boxes): copy,
// comparison and destruction go through the stack layer at each data type.
TEST(DeepTrees, NestedStructDataTypeCopyCompareDestroy) {
  copy_compare_destroy([](const std::string& inner) {
    ast::Cast cast;
    cast.this_ = leaf("x");
    cast.to = nested_structs(kDepth, struct_with_option(inner));
    return Expression::make<Kind::Cast>(std::move(cast));
  });
}

TEST(DeepTrees, OnAThreadWithASmallStack) {
  struct Outcome {
    bool equal = false;
    bool different = false;
    bool same_tree = false;
    bool other_tree = false;
    std::size_t children = 0;
  } out;
  run_on_small_stack(
      256 * 1024,
      [](void* p) {
        auto* o = static_cast<Outcome*>(p);
        Expression a = nested_parens(kDepth, "bottom");
        Expression b = a;
        o->equal = a == b;
        o->different = !(a == nested_parens(kDepth, "other"));
        o->same_tree = tarnwick::same_tree(a, b);
        o->other_tree = !tarnwick::same_tree(a, nested_parens(kDepth, "other"));
        Expression t = Expression::make<Kind::DataType>(nested_arrays(kDepth, struct_with_option("opt")));
        o->children = tarnwick::child_count(t);
      },
      &out);
  EXPECT_TRUE(out.equal);
  EXPECT_TRUE(out.different);
  EXPECT_TRUE(out.same_tree);
  EXPECT_TRUE(out.other_tree);
  EXPECT_EQ(out.children, 1u);
}

}  // namespace
}  // namespace tw_test
