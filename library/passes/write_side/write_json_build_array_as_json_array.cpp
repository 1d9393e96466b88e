// PostgreSQL's JSON_BUILD_ARRAY(...) (and JSONB_BUILD_ARRAY) for a target
// whose own JSON_ARRAY(...) builds the same array: every argument an element,
// a NULL kept as a JSON null. TiDB's and BigQuery's JSON_ARRAY keep NULLs as
// written; the SQL/JSON JSON_ARRAY of Oracle, Trino and SQL Server drops them
// unless it says NULL ON NULL, which is written. The values are the same; the
// text is spaced otherwise: PostgreSQL and TiDB write "[1, 2]", BigQuery,
// Oracle, Trino and SQL Server "[1,2]". Where the target's SQL has no truth
// values (Oracle, SQL Server), a truth-valued element would be written as the
// number 1 or 0 where PostgreSQL writes true or false: that call is reported.
// So is an element built as JSON for the SQL/JSON form: Trino's JSON_ARRAY
// returns a text, which an outer one takes as a string. Presto and Athena,
// which have no JSON_ARRAY, cast an ARRAY of the elements to JSON where the
// elements are literals of one type (an ARRAY holds one element type).
#include <string_view>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/predicate_kinds.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;
using ast::Function;

// A TRUE or FALSE, a predicate or a connective, through parentheses.
bool truth_valued(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return x->is(K::Boolean) || kPredicateKinds.has(x->kind()) || x->is(K::And) || x->is(K::Or) ||
         x->is(K::Not);
}

// A JSON constructor (an inner JSON_BUILD_ARRAY is a JSON_ARRAY already),
// through parentheses.
bool json_constructed(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (x->is(K::JSONArray) || x->is(K::JsonObject) || x->is(K::JSONObject)) return true;
  const auto* f = x->get_if<K::Function>();
  if (f == nullptr) return false;
  for (std::string_view name : {"JSON_BUILD_OBJECT", "JSONB_BUILD_OBJECT", "TO_JSON", "TO_JSONB"}) {
    if (word_equal(f->name, name)) return true;
  }
  return false;
}

// The built-in call, as read: neither a user's function of that name in a
// schema of its own nor a quoted name.
Function* build_array_call(Expression& node) {
  auto& f = node.get<K::Function>();
  if (!word_equal(f.name, "JSON_BUILD_ARRAY") && !word_equal(f.name, "JSONB_BUILD_ARRAY")) return nullptr;
  if (f.distinct || f.quoted || !f.qualified_name.empty()) return nullptr;
  return &f;
}

// TiDB's and BigQuery's JSON_ARRAY keep NULL elements as written.
Result<Expression> write_as_json_array(Expression node, const StatementContext&) {
  Function* f = build_array_call(node);
  if (f == nullptr) return node;
  return make_named_function("JSON_ARRAY", std::move(f->args));
}

// The SQL/JSON JSON_ARRAY, which keeps NULL elements under NULL ON NULL only.
Result<Expression> write_as_json_array_null_on_null(Expression node, const StatementContext& c) {
  Function* f = build_array_call(node);
  if (f == nullptr) return node;
  const bool numbers_for_truth = kNoBooleanValueTargets.contains(c.write_kind());
  for (const Expression& e : f->args) {
    if (numbers_for_truth && truth_valued(e))
      return refuse("JSON_BUILD_ARRAY of a truth value (written as a number)", c.write_kind());
    if (json_constructed(e))
      return refuse("JSON_BUILD_ARRAY of a JSON value (written as its text)", c.write_kind());
  }
  ast::JSONArray a;
  // No element, no NULL to keep: JSON_ARRAY() is the empty array.
  if (!f->args.empty()) a.null_handling = make_var("NULL ON NULL");
  a.expressions = std::move(f->args);
  return Expression::make<K::JSONArray>(std::move(a));
}

// What an element literal is as an ARRAY element: a whole number, a text
// or a truth value (NULL goes with any); none for anything else, whose type
// is not known here (a column, a call) or would make the array's element
// type another than the value's (a fraction beside whole numbers is written
// 1.0 in the array).
enum class ElementKind { Null, Whole, Text, Truth, Other };

ElementKind element_kind(const Expression& e) {
  if (e.is(K::Null)) return ElementKind::Null;
  if (e.is(K::Boolean)) return ElementKind::Truth;
  // A minus before a whole number is a whole number.
  const Expression* x = &e;
  while (const auto* neg = x->get_if<K::Neg>()) x = &neg->this_;
  const auto* literal = x->get_if<K::Literal>();
  if (literal == nullptr) return ElementKind::Other;
  if (std::holds_alternative<ast::Literal::String>(literal->value))
    return x == &e ? ElementKind::Text : ElementKind::Other;
  if (const auto* number = std::get_if<ast::Literal::Number>(&literal->value)) {
    const std::string_view digits = number->_0;
    if (digits.empty()) return ElementKind::Other;
    for (char ch : digits) {
      if (ch < '0' || ch > '9') return ElementKind::Other;
    }
    return ElementKind::Whole;
  }
  return ElementKind::Other;
}

// A target without a JSON array constructor, whose cast of an ARRAY to JSON
// writes each element as its JSON value: CAST(ARRAY[1, NULL] AS JSON) is
// [1,null]. An ARRAY holds elements of one type, so only literals of one
// kind are written so; other elements keep the call, which is reported.
Result<Expression> write_as_array_cast(Expression node, const StatementContext&) {
  Function* f = build_array_call(node);
  if (f == nullptr) return node;
  ElementKind kind = ElementKind::Null;
  for (const Expression& e : f->args) {
    const ElementKind k = element_kind(e);
    if (k == ElementKind::Other || (k != ElementKind::Null && kind != ElementKind::Null && k != kind))
      return node;
    if (k != ElementKind::Null) kind = k;
  }
  // With no typed element the array's element type is unknown.
  if (kind == ElementKind::Null) return node;
  ast::Array array;
  array.expressions = std::move(f->args);
  ast::Cast cast;
  cast.this_ = Expression::make<K::Array>(std::move(array));
  cast.to = ast::DataType{ast::DataType::Json{}};
  return make_cast_node(std::move(cast));
}

// The rows write the same call, each for targets of its own: they stand in
// one place among the write-side rows.
constexpr RowOrders kRunsAfter = {
    {"expand_constructs_in_grouping_sets", "a call in a grouping set is written once it is copied out"},
    {"rewrite_date_bucket_for_tsql", "the elements are written as the target reads them first"},
    {"rewrite_trim_functions_for_tsql", "the elements are written as the target reads them first"}};
constexpr RowOrders kRunsBefore = {
    {"write_truth_values_as_numbers", "a truth value is made a number inside the array as written"},
    {"rewrite_string_split_sources_for_tsql", "the array is written before the sources are"},
    {"write_null_skipping_extremes_for_mysql", "the array is written before its elements are"}};

}  // namespace

TW_PASS_ROW(write_json_build_array_as_json_array){
    .name = "write_json_build_array_as_json_array",
    .stage = Stage::WriteSide,
    .after = kRunsAfter,
    .before = kRunsBefore,
    .action = Action::Node,
    .write = DialectSet{D::TiDB, D::BigQuery},
    .relation = Relation::Different,
    .node = write_as_json_array,
    .kinds = {K::Function},
};

TW_PASS_ROW(write_json_build_array_as_json_array_null_on_null){
    .name = "write_json_build_array_as_json_array_null_on_null",
    .stage = Stage::WriteSide,
    .after = kRunsAfter,
    .before = kRunsBefore,
    .action = Action::Node,
    .write = DialectSet{D::Oracle, D::Trino, D::TSQL, D::Fabric},
    .relation = Relation::Different,
    .node = write_as_json_array_null_on_null,
    .kinds = {K::Function},
};

TW_PASS_ROW(write_json_build_array_as_array_cast){
    .name = "write_json_build_array_as_array_cast",
    .stage = Stage::WriteSide,
    .after = kRunsAfter,
    .before = kRunsBefore,
    .action = Action::Node,
    .write = DialectSet{D::Presto, D::Athena},
    .relation = Relation::Different,
    .node = write_as_array_cast,
    .kinds = {K::Function},
};

}  // namespace tarnwick
