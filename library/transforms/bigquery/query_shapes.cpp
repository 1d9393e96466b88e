// Query, table and routine shapes for BigQuery: GROUP BY items written as
// their select alias under an ORDER BY, INFORMATION_SCHEMA paths as one
// quoted name, ARRAY_CONTAINS as EXISTS over UNNEST, JSON_OBJECT of a key
// array and a value array as pairs, and table functions with a TABLE <...>
// column list of BigQuery types and a parsed body.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/parse.h"
#include "parser/types/data_types.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "tree/build.h"
#include "tree/field_lookup.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

// ---------------------------------------------------------------- GROUP BY

// Clears the source positions of `root` (a tree of our own): of nodes, and
// of the identifiers they name by.
void clear_spans(Expression& root) {
  std::vector<Expression*> nodes;
  walk_tree(root, [&](const Expression& n) {
    nodes.push_back(const_cast<Expression*>(&n));
    return WalkStep::Continue;
  });
  for (Expression* n : nodes) {
    if (auto* span = field_lookup::field<std::optional<Span>>(*n, "span")) span->reset();
    if (auto* id = n->get_if<K::Identifier>()) id->span.reset();
    for (std::string_view name : {"name", "table", "alias", "field"}) {
      if (auto* id = field_lookup::field<ast::Identifier>(*n, name)) id->span.reset();
    }
  }
}

// Equal trees, wherever they were written.
bool same_expression(const Expression& a, const Expression& b) {
  if (a.kind() != b.kind()) return false;
  Expression x = a;
  Expression y = b;
  clear_spans(x);
  clear_spans(y);
  return x == y;
}

Expression group_by_aliases(Expression node) {
  ast::Select& s = node.get<K::Select>();
  if (!s.group_by || !s.order_by) return node;
  std::vector<const ast::Alias*> aliases;
  for (const Expression& item : s.expressions) {
    if (const auto* a = item.get_if<K::Alias>()) aliases.push_back(a);
  }
  if (aliases.empty()) return node;
  for (Expression& item : s.group_by->expressions) {
    if (const auto* l = item.get_if<K::Literal>();
        l && std::holds_alternative<ast::Literal::Number>(l->value))
      continue;
    for (const ast::Alias* a : aliases) {
      if (!same_expression(a->this_, item)) continue;
      ast::Column c;
      c.name = a->alias;
      item = Expression::make<K::Column>(std::move(c));
      break;
    }
  }
  return node;
}

// ---------------------------------------------------------------- tables

Expression information_schema_path(Expression node) {
  ast::TableRef& t = node.get<K::Table>();
  if (t.catalog || t.alias || !t.schema || !t.schema->quoted) return node;
  if (t.schema->name.find("INFORMATION_SCHEMA") == std::string::npos) return node;
  ast::Identifier alias = make_identifier(t.name.name);
  t.name.name = t.schema->name + "." + t.name.name;
  t.name.quoted = true;
  t.schema.reset();
  t.alias = std::move(alias);
  return node;
}

// ---------------------------------------------------------------- ARRAY_CONTAINS

// Whether a name is used in `e`: as a column, an identifier or an alias.
bool name_used(const Expression& e, std::string_view name) {
  bool used = false;
  walk_tree(e, [&](const Expression& n) {
    std::string_view seen;
    if (const auto* c = n.get_if<K::Column>()) {
      seen = c->name.name;
    } else if (const auto* id = n.get_if<K::Identifier>()) {
      seen = id->name;
    } else if (const auto* a = n.get_if<K::Alias>()) {
      seen = a->alias.name;
    }
    if (!seen.empty() && word_equal(seen, name)) {
      used = true;
      return WalkStep::Stop;
    }
    return WalkStep::Continue;
  });
  return used;
}

// "_col", or "_col_2", "_col_3" ... when the operands use it: the value
// must not be read as the unnested element.
std::string element_name(const ast::BinaryFunc& f) {
  std::string name = "_col";
  for (int i = 2; name_used(f.this_, name) || name_used(f.expression, name); ++i)
    name = "_col_" + std::to_string(i);
  return name;
}

Expression array_contains(Expression node) {
  ast::BinaryFunc& f = node.get<K::ArrayContains>();
  const std::string name = element_name(f);
  ast::UnnestFunc u;
  u.this_ = std::move(f.this_);
  ast::Alias from_item;
  from_item.this_ = Expression::make<K::Unnest>(std::move(u));
  from_item.alias = make_identifier(name);
  ast::Select s;
  s.expressions.push_back(make_number_literal("1"));
  s.from.emplace();
  s.from->expressions.push_back(Expression::make<K::Alias>(std::move(from_item)));
  ast::Where w;
  w.this_ = make_binary<K::Eq>(make_column(name), std::move(f.expression));
  s.where_clause = std::move(w);
  ast::Exists e;
  e.this_ = Expression::make<K::Select>(std::move(s));
  return Expression::make<K::Exists>(std::move(e));
}

// ---------------------------------------------------------------- JSON_OBJECT

std::vector<Expression>* array_elements(Expression& e) {
  if (auto* a = e.get_if<K::Array>()) return &a->expressions;
  if (auto* a = e.get_if<K::ArrayFunc>()) return &a->expressions;
  return nullptr;
}

Expression json_object_pairs(Expression node) {
  auto& o = node.get<K::JsonObject>();
  if (o.pairs.size() != 1) return node;
  std::vector<Expression>* keys = array_elements(std::get<0>(o.pairs[0]));
  std::vector<Expression>* values = array_elements(std::get<1>(o.pairs[0]));
  if (!keys || !values || keys->size() != values->size()) return node;
  std::vector<std::tuple<Expression, Expression>> pairs;
  pairs.reserve(keys->size());
  for (std::size_t i = 0; i < keys->size(); ++i)
    pairs.emplace_back(std::move((*keys)[i]), std::move((*values)[i]));
  o.pairs = std::move(pairs);
  return node;
}

// ---------------------------------------------------------------- table functions

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The items of a column list split at the commas outside brackets and
// quotes; none when a bracket or a quote is left open.
std::optional<std::vector<std::string_view>> split_columns(std::string_view text) {
  std::vector<std::string_view> items;
  int depth = 0;
  char quote = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == '(' || c == '<' || c == '[') {
      ++depth;
    } else if (c == ')' || c == '>' || c == ']') {
      if (--depth < 0) return std::nullopt;
    } else if (c == ',' && depth == 0) {
      items.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  if (quote || depth != 0) return std::nullopt;
  items.push_back(text.substr(start));
  return items;
}

// One column "name TYPE" with the type named as BigQuery names it; the
// text as written when its type is not one BigQuery renames.
std::optional<std::string> map_column(std::string_view item) {
  item = trim(item);
  if (item.empty()) return std::nullopt;
  std::size_t end = 0;
  if (item.front() == '"' || item.front() == '`') {
    end = item.find(item.front(), 1);
    if (end == std::string_view::npos) return std::nullopt;
    ++end;
  } else {
    while (end < item.size() && item[end] != ' ' && item[end] != '\t' && item[end] != '\n') ++end;
  }
  const std::string_view name = item.substr(0, end);
  const std::string_view type = trim(item.substr(end));
  std::string out(name);
  if (type.empty()) return out;
  out += ' ';
  Result<ast::DataType> parsed = parse_data_type(type, DialectType::Generic);
  std::optional<ast::DataType> mapped;
  if (parsed.ok()) mapped = bigquery_type_name(*parsed);
  const auto* custom = mapped ? std::get_if<ast::DataType::Custom>(&mapped->value) : nullptr;
  out += custom ? std::string_view(custom->name) : type;
  return out;
}

// "TABLE (a INT, b TEXT)" as "TABLE <a INT64, b STRING>"; none when the
// text is no such list.
std::optional<std::string> table_column_list(std::string_view text) {
  std::string_view inner;
  if (text.starts_with("TABLE (")) {
    inner = text.substr(7);
  } else if (text.starts_with("TABLE(")) {
    inner = text.substr(6);
  } else {
    return std::nullopt;
  }
  if (inner.empty() || inner.back() != ')') return std::nullopt;
  inner.remove_suffix(1);
  std::optional<std::vector<std::string_view>> items = split_columns(inner);
  if (!items) return std::nullopt;
  std::string out = "TABLE <";
  for (std::size_t i = 0; i < items->size(); ++i) {
    std::optional<std::string> column = map_column((*items)[i]);
    if (!column) return std::nullopt;
    if (i) out += ", ";
    out += *column;
  }
  out += '>';
  return out;
}

Expression table_function(Expression node) {
  ast::CreateFunction& f = node.get<K::CreateFunction>();
  if (f.returns_table_body) {
    if (std::optional<std::string> list = table_column_list(*f.returns_table_body)) {
      f.returns_table_body = std::move(*list);
      f.is_table_function = true;
    }
  }
  if (!f.is_table_function || !f.body) return node;
  auto* text = std::get_if<ast::FunctionBody::StringLiteral>(&f.body->value);
  if (!text) return node;
  Result<std::vector<Expression>> parsed = parse_sql(text->_0, DialectType::Generic);
  // A body that does not parse stays text.
  if (!parsed.ok() || parsed->empty()) return node;
  f.body->value = ast::FunctionBody::Expression{std::move(parsed->front())};
  return node;
}

// BigQuery's UPDATE and DELETE demand a WHERE clause: one that has none
// changes every row, as WHERE TRUE does.
template <Kind kind>
Expression where_true_when_absent(Expression node) {
  auto& statement = node.get<kind>();
  if (!statement.where_clause) statement.where_clause = ast::Where{make_boolean(true)};
  return node;
}

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::Update:
      return where_true_when_absent<K::Update>(std::move(node));
    case K::Delete:
      return where_true_when_absent<K::Delete>(std::move(node));
    case K::Select:
      return group_by_aliases(std::move(node));
    case K::Table:
      return information_schema_path(std::move(node));
    case K::ArrayContains:
      return array_contains(std::move(node));
    case K::JsonObject:
      return json_object_pairs(std::move(node));
    case K::CreateFunction:
      return table_function(std::move(node));
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(bigquery_query_shapes){
    .name = "bigquery_query_shapes",
    .stage = Stage::DialectNodes,
    .after = {"bigquery_types_and_casts",
              "the per-node rows of bigquery share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .write = DialectSet{DialectType::BigQuery},
    .dialects = DialectSet{DialectType::BigQuery},
    .node = node_only<rewrite>,
    .kinds = {K::Select, K::Table, K::ArrayContains, K::JsonObject, K::CreateFunction, K::Update, K::Delete},
};

}  // namespace tarnwick
