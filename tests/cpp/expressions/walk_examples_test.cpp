// Child paths of hand-built nodes: the visits a walk gives, and the order in
// which take and collect hand out the same children.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "fixture.h"

namespace tw_test {
namespace {

namespace ast = tarnwick::ast;
using tarnwick::ChildVisitor;

// A path written as a list of field names and indexes.
struct Seg {
  // Implicit, so that a braced list can mix names and indexes, as in {"whens", 0, 1}.
  Seg(const char* n) : seg(PathSegment::field(n)) {}                 // NOLINT(implicit)
  // A literal 0 could also convert to a null const char*, but the exact match with int wins, so
  // path_to({0}) is an index. Indexes must not be negative, as the cast would turn -1 into a huge
  // one.
  Seg(int i) : seg(PathSegment::at(static_cast<std::size_t>(i))) {}  // NOLINT(implicit)
  PathSegment seg;
};
// Segments run from the outermost to the innermost; an empty list gives the empty path, the one
// expected for the child of a boxed kind.
Path path_to(std::initializer_list<Seg> segs) {
  Path p;
  for (const Seg& s : segs) p.push_back(s.seg);
  return p;
}

// Two parallel lists: entry i of both belongs to the same visit. The defaulted comparison covers
// both, so a right child under a wrong path fails, and so does a right set in the wrong order.
struct Visits {
  std::vector<Path> paths;
  std::vector<std::string> labels;
  bool operator==(const Visits&) const = default;
};

// Stores copies of the path and the label during the visit, so the record does not depend on the
// node or on the path object that the walk keeps using.
struct Recorder : ChildVisitor {
  Visits v;
  void visit(const Path& path, const Expression& child) override {
    v.paths.push_back(path);
    v.labels.push_back(label_of(child));
  }
};

// Takes the caller's path by value because the walk needs one it can modify. The copy made
// beforehand shows that the segments pushed on the way down have been removed again.
Visits walk(const Expression& node, Path caller = {}) {
  Recorder r;
  Path before = caller;
  tarnwick::walk_child_paths(node, caller, r);
  EXPECT_EQ(caller, before) << "the walk must leave the caller's path as it was";
  return r.v;
}

// Takes the node by value because taking empties its slots. The caller's tree stays whole, which
// is why expect_visits can take first and collect from the same node afterwards.
std::vector<std::string> take_labels(Expression node) {
  std::vector<Expression> out;
  tarnwick::take_children(node, out);
  std::vector<std::string> labels;
  for (const Expression& e : out) labels.push_back(label_of(e));
  return labels;
}

// The collected pointers point into the node and own nothing, so the labels are read here while
// the node is alive.
std::vector<std::string> collect_labels(const Expression& node) {
  std::vector<const Expression*> out;
  tarnwick::collect_children(node, out);
  std::vector<std::string> labels;
  for (const Expression* e : out) labels.push_back(label_of(*e));
  return labels;
}

// Used for failure messages. It indexes labels by the positions in paths and so relies on the two
// lists having equal length.
std::string show(const Visits& v) {
  std::string out;
  for (std::size_t i = 0; i < v.paths.size(); ++i)
    out += "  " + path_text(v.paths[i]) + " -> " + v.labels[i] + "\n";
  return out;
}

// Checks the visits, and that take and collect give the same children in the
// same order.
void expect_visits(const Expression& node, const std::vector<std::pair<Path, std::string>>& want) {
  // The wanted pairs are split into two lists because take and collect know no paths and can be
  // compared by label alone. An empty want is a real check too: no visit, nothing taken or
  // collected, and a child count of 0.
  Visits expected;
  for (const auto& [p, l] : want) {
    expected.paths.push_back(p);
    expected.labels.push_back(l);
  }
  Visits got = walk(node);
  EXPECT_EQ(got, expected) << "got:\n" << show(got) << "want:\n" << show(expected);
  EXPECT_EQ(take_labels(node), expected.labels);
  EXPECT_EQ(collect_labels(node), expected.labels);
  EXPECT_EQ(tarnwick::child_count(node), expected.labels.size());
}

ast::Identifier ident(std::string name) {
  ast::Identifier id;
  id.name = std::move(name);
  return id;
}

Expression column(std::string name) {
  ast::Column c;
  c.name = ident(name);
  return Expression::make<Kind::Column>(std::move(c));
}

ast::TableRef table_ref(std::string name) {
  ast::TableRef t;
  t.name = ident(std::move(name));
  return t;
}

// A type without any expression inside, so that in the structs built from it the visits come from
// the field options alone.
ast::DataType int_type() { return ast::DataType::Int{}; }

// The options are the part of a struct field that the walk hands out directly; further visits can
// come only from inside data_type.
ast::StructField struct_field(std::string name, ast::DataType type, std::vector<Expression> options) {
  ast::StructField f;
  f.name = std::move(name);
  f.data_type = std::move(type);
  f.options = std::move(options);
  return f;
}

ast::DataType struct_type(std::vector<ast::StructField> fields) {
  ast::DataType::Struct s;
  s.fields_ = std::move(fields);
  return s;
}

ast::DataType array_of(ast::DataType element) {
  ast::DataType::Array a;
  a.element_type = std::move(element);
  return a;
}

// A struct type with one field whose single option is `label`.
ast::DataType struct_with_option(const std::string& label) {
  // Wherever this type is placed, its one child lies under fields, 0, options, 0. That makes it a
  // marker: the tests expect the label where a type is walked, and its absence where a type must
  // be passed over.
  std::vector<Expression> opts;
  opts.push_back(leaf(label));
  std::vector<ast::StructField> fields;
  fields.push_back(struct_field("f", int_type(), std::move(opts)));
  return struct_type(std::move(fields));
}

// The From and Where here are records held by the Select and not nodes. They get no visit
// themselves but add their field name to the paths of the expressions inside them.
TEST(WalkExamples, SelectListFromAndWhere) {
  // SELECT a, b FROM t WHERE c
  ast::Select sel;
  sel.expressions.push_back(column("a"));
  sel.expressions.push_back(column("b"));
  ast::From from;
  from.expressions.push_back(Expression::make<Kind::Table>(table_ref("t")));
  sel.from = std::move(from);
  ast::Where where;
  where.this_ = column("c");
  sel.where_clause = std::move(where);
  Expression q = Expression::make<Kind::Select>(std::move(sel));

  expect_visits(q, {{path_to({"expressions", 0}), "Column"},
                    {path_to({"expressions", 1}), "Column"},
                    {path_to({"from", "expressions", 0}), "Table"},
                    {path_to({"where_clause", "this"}), "Column"}});
  // The caller's segments come first.
  Visits under = walk(q, path_to({"outer", 3}));
  // Must be fatal, as the next lines read paths[2] and would run past the end of a shorter list.
  ASSERT_EQ(under.paths.size(), 4u);
  EXPECT_EQ(under.paths[2], path_to({"outer", 3, "from", "expressions", 0}));
  // In text form an index is put in brackets after its name and a dot precedes each later name, so
  // the caller's outer and 3 become outer[3] in front of the node's own part.
  EXPECT_EQ(tarnwick::path_to_string(under.paths[2]), "outer[3].from.expressions[0]");
}

TEST(WalkExamples, CaseWithOperandTwoBranchesAndElse) {
  ast::Case c;
  c.operand = leaf("op");
  // Each branch is a pair, so its paths carry two indexes: the branch, then 0 for the condition or
  // 1 for the result. The result of the second branch is whens, 1, 1.
  c.whens.emplace_back(leaf("c1"), leaf("r1"));
  c.whens.emplace_back(leaf("c2"), leaf("r2"));
  c.else_ = leaf("else");
  // Holds a child on purpose: if the walk entered the inferred type of a Case, a seventh visit
  // labelled "hidden" would appear.
  c.inferred_type = struct_with_option("hidden");
  Expression full = Expression::make<Kind::Case>(c);
  expect_visits(full, {{path_to({"operand"}), "op"},
                       {path_to({"whens", 0, 0}), "c1"},
                       {path_to({"whens", 0, 1}), "r1"},
                       {path_to({"whens", 1, 0}), "c2"},
                       {path_to({"whens", 1, 1}), "r2"},
                       {path_to({"else_"}), "else"}});
  // The first node was made from a copy of c, so the record can be changed and used again. Absent
  // optional children are skipped without a placeholder, and the branch indexes stay as they were.
  c.operand.reset();
  c.else_.reset();
  expect_visits(Expression::make<Kind::Case>(c), {{path_to({"whens", 0, 0}), "c1"},
                                                  {path_to({"whens", 0, 1}), "r1"},
                                                  {path_to({"whens", 1, 0}), "c2"},
                                                  {path_to({"whens", 1, 1}), "r2"}});
}

// The path spells out each level crossed: y lies in field 1, then data_type, element_type, field 0
// of the inner struct, option 0.
TEST(WalkExamples, StructDataTypeOptionsAtAnyDepth) {
  // STRUCT<a INT x, b ARRAY<STRUCT<c INT y z>>>
  std::vector<Expression> a_opts;
  a_opts.push_back(leaf("x"));
  std::vector<Expression> c_opts;
  c_opts.push_back(leaf("y"));
  c_opts.push_back(leaf("z"));
  std::vector<ast::StructField> inner;
  inner.push_back(struct_field("c", int_type(), std::move(c_opts)));
  std::vector<ast::StructField> outer;
  outer.push_back(struct_field("a", int_type(), std::move(a_opts)));
  // This field has no options of its own but still takes index 1, since indexes count the fields
  // and not the visits.
  outer.push_back(struct_field("b", array_of(struct_type(std::move(inner))), {}));
  Expression node = Expression::make<Kind::DataType>(struct_type(std::move(outer)));

  expect_visits(node,
                {{path_to({"fields", 0, "options", 0}), "x"},
                 {path_to({"fields", 1, "data_type", "element_type", "fields", 0, "options", 0}), "y"},
                 {path_to({"fields", 1, "data_type", "element_type", "fields", 0, "options", 1}), "z"}});
}

TEST(WalkExamples, DataTypeWalkOrderAndSilentForms) {
  // A map walks its key type completely before its value type.
  ast::DataType::Map m;
  // The key type is a plain struct and the value type is wrapped in an array, so the two paths
  // also differ in depth: the value's path has element_type in addition.
  m.key_type = struct_with_option("k");
  m.value_type = array_of(struct_with_option("v"));
  expect_visits(Expression::make<Kind::DataType>(ast::DataType(m)),
                {{path_to({"key_type", "fields", 0, "options", 0}), "k"},
                 {path_to({"value_type", "element_type", "fields", 0, "options", 0}), "v"}});

  // Union members under their index then 1; Object members likewise.
  ast::DataType::Union u;
  // A member is a pair of name and type, so the type sits at position 1 and the path starts with
  // fields, 0, 1. The name at position 0 is a plain string and gives no visit.
  u.fields_.emplace_back("m", struct_with_option("u"));
  expect_visits(Expression::make<Kind::DataType>(ast::DataType(u)),
                {{path_to({"fields", 0, 1, "fields", 0, "options", 0}), "u"}});
  ast::DataType::Object o;
  // An Object member has a third part, a flag, after the type. It holds no expression, so the path
  // has the same shape as for a Union.
  o.fields_.emplace_back("m", struct_with_option("o"), true);
  expect_visits(Expression::make<Kind::DataType>(ast::DataType(o)),
                {{path_to({"fields", 0, 1, "fields", 0, "options", 0}), "o"}});

  // A Vertica row walks its struct fields under "vertica_type".
  ast::VerticaDataType::Row row;
  row.fields_.push_back(struct_field("r", int_type(), {}));
  row.fields_[0].options.push_back(leaf("r0"));
  ast::DataType::Vertica vt;
  // The Row form adds no segment of its own: after vertica_type the path goes straight on to the
  // fields of the row.
  vt.vertica_type = ast::VerticaDataType(row);
  expect_visits(Expression::make<Kind::DataType>(ast::DataType(vt)),
                {{path_to({"vertica_type", "fields", 0, "options", 0}), "r0"}});

  // Forms without nested struct options give nothing.
  for (const ast::DataType& t : {ast::DataType(ast::DataType::Vector{}), ast::DataType(ast::DataType::Int{}),
                                 ast::DataType(ast::DataType::Hana{}), ast::DataType(ast::DataType::Custom{}),
                                 ast::DataType(ast::DataType::Unknown{})}) {
    expect_visits(Expression::make<Kind::DataType>(t), {});
  }
}

TEST(WalkExamples, DefaultColumnConstraintUnderItsPosition) {
  ast::ColumnDef def;
  def.name = ident("c");
  // Constraints without a value give no visit but keep their places in the list. With NotNull at 0
  // and Null at 1 the default is at 2, and the last 0 in its path is the position of the value
  // within the constraint.
  def.constraints.push_back(ast::ColumnConstraint::NotNull{});
  def.constraints.push_back(ast::ColumnConstraint::Null{});
  ast::ColumnConstraint::Default dflt;
  dflt._0 = leaf("d");
  def.constraints.push_back(dflt);
  expect_visits(Expression::make<Kind::ColumnDef>(std::move(def)), {{path_to({"constraints", 2, 0}), "d"}});

  // As a node of its own, a constraint's value sits under position 0.
  ast::ColumnConstraint::Check check;
  check._0 = leaf("k");
  expect_visits(Expression::make<Kind::ColumnConstraint>(ast::ColumnConstraint(check)),
                {{path_to({0}), "k"}});
  // The identity record takes the place of the value, so position 0 comes first and then the name
  // of the field. Fields left unset give nothing.
  ast::GeneratedAsIdentity gen;
  gen.increment = leaf("inc");
  gen.maxvalue = leaf("max");
  expect_visits(Expression::make<Kind::ColumnConstraint>(
                    ast::ColumnConstraint(ast::ColumnConstraint::GeneratedAsIdentity{gen})),
                {{path_to({0, "increment"}), "inc"}, {path_to({0, "maxvalue"}), "max"}});
  expect_visits(
      Expression::make<Kind::ColumnConstraint>(ast::ColumnConstraint(ast::ColumnConstraint::NotNull{})), {});
}

// A bound with a value holds it at position 0, so the path is frame, then start or end, then 0.
// The partition keys come before the frame.
TEST(WalkExamples, WindowFrameBoundsUnderPositionZero) {
  ast::Over over;
  over.partition_by.push_back(leaf("p"));
  ast::WindowFrame frame;
  frame.start = ast::WindowFrameBound::Preceding{leaf("three")};
  frame.end = ast::WindowFrameBound(ast::WindowFrameBound::Following{leaf("two")});
  over.frame = frame;
  expect_visits(Expression::make<Kind::Over>(over), {{path_to({"partition_by", 0}), "p"},
                                                     {path_to({"frame", "start", 0}), "three"},
                                                     {path_to({"frame", "end", 0}), "two"}});
  // UNBOUNDED PRECEDING to CURRENT ROW gives nothing.
  over.partition_by.clear();
  // The node above has its own copy of the record, so changing the frame here affects just the
  // next check. With the partition list cleared, a visit could come only from the bounds, and
  // these two forms carry no value.
  over.frame->start = ast::WindowFrameBound::UnboundedPreceding{};
  over.frame->end = ast::WindowFrameBound(ast::WindowFrameBound::CurrentRow{});
  expect_visits(Expression::make<Kind::Over>(over), {});

  // Inside a window function: "over", "frame", "start", 0.
  ast::WindowFunction wf;
  wf.this_ = leaf("fn");
  // The frame is optional and has to be created before the next line writes through the arrow;
  // doing so on an empty optional is undefined. The end is left unset and gives no visit.
  wf.over.frame = ast::WindowFrame{};
  wf.over.frame->start = ast::WindowFrameBound::Value{leaf("v")};
  expect_visits(Expression::make<Kind::WindowFunction>(std::move(wf)),
                {{path_to({"this"}), "fn"}, {path_to({"over", "frame", "start", 0}), "v"}});
}

// Dot, Alias and Add are all given an inferred type with a child inside, so the difference in the
// visits comes from the kind and not from an empty type.
TEST(WalkExamples, OnlyDotWalksItsInferredType) {
  ast::DotAccess dot;
  dot.this_ = leaf("obj");
  dot.field = ident("f");
  dot.inferred_type = struct_with_option("opt");
  expect_visits(Expression::make<Kind::Dot>(dot),
                {{path_to({"this"}), "obj"}, {path_to({"inferred_type", "fields", 0, "options", 0}), "opt"}});
  // Without the inferred type one visit is left; the field name is an identifier and does not
  // count as a child.
  dot.inferred_type.reset();
  expect_visits(Expression::make<Kind::Dot>(dot), {{path_to({"this"}), "obj"}});

  ast::Alias alias;
  alias.this_ = leaf("x");
  alias.alias = ident("a");
  alias.inferred_type = struct_with_option("hidden");
  expect_visits(Expression::make<Kind::Alias>(alias), {{path_to({"this"}), "x"}});

  ast::BinaryOp add;
  add.left = leaf("l");
  add.right = leaf("r");
  add.inferred_type = struct_with_option("hidden");
  expect_visits(Expression::make<Kind::Add>(add), {{path_to({"left"}), "l"}, {path_to({"right"}), "r"}});
}

TEST(WalkExamples, SharedClauseRecords) {
  // ORDER BY with WITH FILL: the key, then the fill values in field order.
  ast::Ordered ord;
  ord.this_ = leaf("key");
  ast::WithFill fill;
  fill.from_ = leaf("from");
  fill.step = leaf("step");
  fill.interpolate = leaf("interp");
  // The fill record is not a node, so its values are direct children of the Ordered node, reached
  // through with_fill.
  ord.with_fill = fill;
  expect_visits(Expression::make<Kind::Ordered>(ord), {{path_to({"this"}), "key"},
                                                       {path_to({"with_fill", "from_"}), "from"},
                                                       {path_to({"with_fill", "step"}), "step"},
                                                       {path_to({"with_fill", "interpolate"}), "interp"}});

  // Hint items: a directive without arguments, a function with two, an
  // identifier: only the function's arguments are visited.
  ast::Hint hint;
  // The three items take indexes 0, 1 and 2 whether or not they have arguments, which is why the
  // arguments of the function lie under expressions, 1.
  ast::HintExpression::Directive dir;
  dir.name = ident("d");
  hint.expressions.push_back(dir);
  ast::HintExpression::Function fn;
  fn.name = "f";
  fn.args.push_back(leaf("a0"));
  fn.args.push_back(leaf("a1"));
  hint.expressions.push_back(fn);
  hint.expressions.push_back(ast::HintExpression::Identifier{"i"});
  expect_visits(Expression::make<Kind::Hint>(hint), {{path_to({"expressions", 1, "args", 0}), "a0"},
                                                     {path_to({"expressions", 1, "args", 1}), "a1"}});

  // A join with USING visits only its table.
  ast::Join join;
  join.this_ = Expression::make<Kind::Table>(table_ref("t"));
  // The USING columns are identifiers and not expressions, so they add nothing to the child count,
  // however many there are.
  join.using_.push_back(ident("a"));
  join.using_.push_back(ident("b"));
  expect_visits(Expression::make<Kind::Join>(join), {{path_to({"this"}), "Table"}});

  // A bare table name gives nothing; time travel and sampling do.
  expect_visits(Expression::make<Kind::Table>(table_ref("t")), {});
  // The table's own name is an identifier and stays unvisited. The visits pass through when, then
  // table_sample, then hints, and the hints are a list, so their path ends in an index.
  ast::TableRef t = table_ref("t");
  ast::HistoricalData when;
  when.this_ = leaf("at");
  when.expression = leaf("ts");
  t.when = when;
  ast::Sample sample;
  sample.size = leaf("size");
  sample.seed = leaf("seed");
  t.table_sample = sample;
  t.hints.push_back(leaf("hint"));
  expect_visits(Expression::make<Kind::Table>(t), {{path_to({"when", "this"}), "at"},
                                                   {path_to({"when", "expression"}), "ts"},
                                                   {path_to({"table_sample", "size"}), "size"},
                                                   {path_to({"table_sample", "seed"}), "seed"},
                                                   {path_to({"hints", 0}), "hint"}});

  // Connect: START WITH before CONNECT BY.
  ast::Connect conn;
  conn.start = leaf("start");
  conn.connect = leaf("connect");
  expect_visits(Expression::make<Kind::Connect>(conn),
                {{path_to({"start"}), "start"}, {path_to({"connect"}), "connect"}});
}

// A boxed node has no field between itself and its child, so nothing is added to the path: the
// child is visited under the empty path, or under x, 1 when the caller passes that.
TEST(WalkExamples, BoxedKindsVisitWithTheCallersPath) {
  Expression braced = Expression::boxed(Kind::BracedWildcard, leaf("inner"));
  expect_visits(braced, {{path_to({}), "inner"}});
  Visits under = walk(braced, path_to({"x", 1}));
  EXPECT_EQ(under.paths, std::vector<Path>{path_to({"x", 1})});
  expect_visits(Expression::boxed(Kind::ReturnStmt, leaf("ret")), {{path_to({}), "ret"}});

  // Starts with one element to show that take appends and leaves existing entries alone; a caller
  // can gather the children of several nodes in one vector.
  std::vector<Expression> out;
  out.push_back(leaf("before"));
  tarnwick::take_children(braced, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(label_of(out[0]), "before");
  EXPECT_EQ(label_of(out[1]), "inner");
  // After the take the box still exists and holds a null node in place of the child.
  EXPECT_TRUE(braced.get<Kind::BracedWildcard>().is_null());
}

TEST(WalkExamples, StarVisitsOnlyItsReplaceItems) {
  ast::Star star;
  // The table, except and rename parts hold identifiers only, so a star with all three set still
  // has no children.
  star.table = ident("t");
  star.except = std::vector<ast::Identifier>{ident("a")};
  star.rename = std::vector<std::tuple<ast::Identifier, ast::Identifier>>{{ident("b"), ident("c")}};
  expect_visits(Expression::make<Kind::Star>(star), {});
  ast::Alias r0;
  r0.this_ = leaf("r0");
  ast::Alias r1;
  r1.this_ = leaf("r1");
  // Each replace item is an Alias record and not a node. The alias itself is not visited; the
  // expression inside it is, under replace, its index, and this.
  star.replace = std::vector<ast::Alias>{r0, r1};
  expect_visits(Expression::make<Kind::Star>(star),
                {{path_to({"replace", 0, "this"}), "r0"}, {path_to({"replace", 1, "this"}), "r1"}});
}

TEST(WalkExamples, LiteralsAndUnitKindsGiveNoVisit) {
  expect_visits(Expression::unit(Kind::Null), {});
  expect_visits(Expression::unit(Kind::CurrentDate), {});
  expect_visits(Expression::unit(Kind::JSONPathRoot), {});
  // A default-made column has every optional part unset, which must be handled like the unit
  // kinds: no visit and a count of 0.
  expect_visits(Expression::make<Kind::Column>(), {});
  expect_visits(leaf("id"), {});
}

TEST(TakeExamples, LikeEscapeAndFromLists) {
  // The same record is used twice, first without the escape and then with it, so the child count
  // goes from two to three and the escape comes last.
  ast::LikeOp like;
  like.left = leaf("l");
  like.right = leaf("r");
  Expression no_escape = Expression::make<Kind::Like>(like);
  EXPECT_EQ(take_labels(no_escape), (std::vector<std::string>{"l", "r"}));
  like.escape = leaf("esc");
  Expression with_escape = Expression::make<Kind::Like>(like);
  std::vector<Expression> out;
  tarnwick::take_children(with_escape, out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(label_of(out[2]), "esc");
  const auto& after = with_escape.get<Kind::Like>();
  // The slot has to stay present with a null node in it. If the take reset the optional, the node
  // would have one slot fewer, and values put back by position could no longer reach it.
  ASSERT_TRUE(after.escape.has_value()) << "a taken optional child stays present";
  EXPECT_TRUE(after.escape->is_null());

  ast::From from;
  for (const char* n : {"t1", "t2", "t3"}) from.expressions.push_back(leaf(n));
  Expression f = Expression::make<Kind::From>(from);
  EXPECT_EQ(take_labels(f), (std::vector<std::string>{"t1", "t2", "t3"}));
  std::vector<Expression> taken;
  tarnwick::take_children(f, taken);
  // A reference into f, read after the take: the list keeps its length of three, with a null node
  // in each place.
  const auto& left = f.get<Kind::From>().expressions;
  ASSERT_EQ(left.size(), 3u);
  for (const Expression& e : left) EXPECT_TRUE(e.is_null());

  // Put back fewer values than slots: only those slots are filled.
  std::vector<Expression> two;
  two.push_back(leaf("n1"));
  two.push_back(leaf("n2"));
  // The values go in by slot order, so n1 and n2 land in the first two places and the result is 2.
  // The third slot keeps its null placeholder, which collect still hands out as "<null>".
  EXPECT_EQ(tarnwick::restore_children(f, two, 0), 2u);
  EXPECT_EQ(collect_labels(f), (std::vector<std::string>{"n1", "n2", "<null>"}));
}

TEST(TakeExamples, NullPlaceholderIsVisitedUnderItsSlot) {
  ast::Where where;
  where.this_ = leaf("c");
  Expression w = Expression::make<Kind::Where>(where);
  std::vector<Expression> out;
  tarnwick::take_children(w, out);
  // A placeholder counts as a child like any other, so walk, take, collect and the child count
  // still agree on one child after the node has been emptied.
  expect_visits(w, {{path_to({"this"}), "<null>"}});
}

TEST(TakeExamples, ANodeReplacedByItsOwnChild) {
  // Rewrites often replace a node by one of its children, which lives inside
  // the node being overwritten.
  ast::Paren inner;
  inner.this_ = leaf("x");
  ast::Paren outer;
  outer.this_ = Expression::make<Kind::Paren>(inner);
  Expression moved = Expression::make<Kind::Paren>(outer);
  // The source lies inside the target. The assignment must get hold of the child before it
  // releases the old content, or it would read from a destroyed node. Paren(Paren(x)) becomes
  // Paren(x), so the node must still be a Paren, now with x directly inside.
  moved = std::move(moved.get<Kind::Paren>().this_);
  ASSERT_TRUE(moved.is(Kind::Paren));
  EXPECT_EQ(label_of(moved.get<Kind::Paren>().this_), "x");

  Expression copied = Expression::make<Kind::Paren>(outer);
  // The same overlap with a copy: the copy has to be complete before the outer node, which owns
  // the source, is let go.
  copied = copied.get<Kind::Paren>().this_;
  ASSERT_TRUE(copied.is(Kind::Paren));
  EXPECT_EQ(label_of(copied.get<Kind::Paren>().this_), "x");
  // Both ways must end in equal trees, so a rewrite can use either form.
  EXPECT_EQ(moved, copied);
}

// The two records hold the same content, so the difference can come only from the kind, which
// equality must compare as well.
TEST(TakeExamples, WhereAndQualifyAreDistinctKinds) {
  ast::Where where;
  where.this_ = leaf("c");
  ast::Qualify qualify;
  qualify.this_ = leaf("c");
  EXPECT_FALSE(Expression::make<Kind::Where>(where) == Expression::make<Kind::Qualify>(qualify));
  // The counterpart to the line above: two nodes built separately from one record are equal, so
  // equality goes by value and not by identity.
  EXPECT_TRUE(Expression::make<Kind::Where>(where) == Expression::make<Kind::Where>(where));
  // Left empty on purpose: even with no children to compare, nodes of different kinds must not be
  // equal.
  ast::ClusterBy cb;
  ast::SortBy sb;
  EXPECT_FALSE(Expression::make<Kind::ClusterBy>(cb) == Expression::make<Kind::SortBy>(sb));
}

}  // namespace
}  // namespace tw_test
