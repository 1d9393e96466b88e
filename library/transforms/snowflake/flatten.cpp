// Array expansion for Snowflake, whose table function FLATTEN gives the
// columns SEQ, KEY, PATH, INDEX, VALUE and THIS: UNNEST becomes
// FLATTEN(INPUT => arr) under an alias naming those columns, EXPLODE becomes
// FLATTEN(arr), and a LATERAL FLATTEN without a column list gets them.
//
// The names the source gave stay usable: the UNNEST's alias (or the alias
// around it) names the source, its element column names VALUE and its
// offset column INDEX. Sources without a name of their own are numbered
// _t0, _t1 ... within their query, so two of them never share a name.
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/snowflake/shapes.h"
#include "transforms/snowflake/written_for_snowflake.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

constexpr std::string_view kFlattenColumns[] = {"seq", "key", "path", "index", "value", "this"};
constexpr std::size_t kIndexColumn = 3;
constexpr std::size_t kValueColumn = 4;
// The alias of an unnamed source until its query numbers it.
constexpr std::string_view kUnnamed = "_t0";

bool is_flatten_source(const Expression& e) {
  const auto* rows = e.get_if<K::TableFromRows>();
  const auto* call = rows ? rows->this_.get_if<K::Function>() : nullptr;
  return call && call->name == "FLATTEN";
}

Expression flatten_of_unnest(Expression node) {
  auto& u = *node.get_if<K::Unnest>();
  ast::NamedArgument input;
  input.name = make_identifier("INPUT");
  input.value_ = std::move(u.this_);
  input.separator = ast::NamedArgSeparator::DArrow;
  std::vector<Expression> args;
  args.push_back(Expression::make<K::NamedArgument>(std::move(input)));
  ast::TableFromRows rows;
  rows.this_ = snowflake::plain_call("FLATTEN", std::move(args));

  ast::Alias alias;
  alias.this_ = Expression::make<K::TableFromRows>(std::move(rows));
  alias.alias = u.alias ? std::move(*u.alias) : make_identifier(std::string(kUnnamed));
  for (std::string_view column : kFlattenColumns)
    alias.column_aliases.push_back(make_identifier(std::string(column)));
  if (u.alias) alias.column_aliases[kValueColumn] = alias.alias;
  if (u.offset_alias) alias.column_aliases[kIndexColumn] = std::move(*u.offset_alias);
  return Expression::make<K::Alias>(std::move(alias));
}

// UNNEST(arr) AS t(x): the user's alias around the FLATTEN source names it,
// and its one column names VALUE.
Expression merge_user_alias(Expression node) {
  auto& outer = *node.get_if<K::Alias>();
  auto* inner = outer.this_.get_if<K::Alias>();
  if (!inner || !is_flatten_source(inner->this_) || outer.column_aliases.size() > 1) return node;
  if (outer.column_aliases.size() == 1)
    inner->column_aliases[kValueColumn] = std::move(outer.column_aliases[0]);
  inner->alias = std::move(outer.alias);
  inner->alias_explicit_as = outer.alias_explicit_as;
  return std::move(outer.this_);
}

void number_unnamed(Expression& source, std::size_t& next) {
  auto* alias = source.get_if<K::Alias>();
  if (!alias || alias->alias.name != kUnnamed || alias->alias.quoted || !is_flatten_source(alias->this_))
    return;
  alias->alias.name = "_t" + std::to_string(next++);
}

// The sources of a SELECT that are FLATTEN under the six-column alias built
// above.
std::vector<const ast::Alias*> flatten_sources(const ast::Select& s) {
  std::vector<const ast::Alias*> out;
  auto add = [&](const Expression& e) {
    const auto* alias = e.get_if<K::Alias>();
    if (alias && is_flatten_source(alias->this_) &&
        alias->column_aliases.size() == std::size(kFlattenColumns))
      out.push_back(alias);
  };
  if (s.from) {
    for (const Expression& e : s.from->expressions) add(e);
  }
  for (const ast::Join& j : s.joins) add(j.this_);
  return out;
}

// A column of the UNNEST's alias that FLATTEN does not give is a field of
// the element (BigQuery's item.id): VALUE's field, item.value:id.
// The alias alone names the element: its VALUE column.
std::optional<Expression> element_field(const ast::Column& c, const std::vector<const ast::Alias*>& sources) {
  if (!c.table) {
    for (const ast::Alias* source : sources) {
      const ast::Identifier& value = source->column_aliases[kValueColumn];
      if (word_equal(source->alias.name, c.name.name) && !word_equal(value.name, c.name.name))
        return make_column_reference(value.name, source->alias.name);
    }
    return std::nullopt;
  }
  for (const ast::Alias* source : sources) {
    if (!word_equal(source->alias.name, c.table->name)) continue;
    for (const ast::Identifier& column : source->column_aliases) {
      if (word_equal(column.name, c.name.name)) return std::nullopt;
    }
    ast::JSONExtract j;
    j.this_ = make_column_reference(source->column_aliases[kValueColumn].name, c.table->name);
    j.expression = make_string_literal(c.name.name);
    j.variant_extract = make_boolean(true);
    return Expression::make<K::JSONExtract>(std::move(j));
  }
  return std::nullopt;
}

// The element fields named in the SELECT's own clauses; nested queries
// have their own sources and are left to their own visit.
void name_element_fields(ast::Select& s) {
  const std::vector<const ast::Alias*> sources = flatten_sources(s);
  if (sources.empty()) return;
  std::vector<Expression*> stack;
  for (Expression& e : s.expressions) {
    // A projection keeps the output name the column gave it.
    if (const auto* c = e.get_if<K::Column>()) {
      std::string name = c->name.name;
      if (std::optional<Expression> field = element_field(*c, sources))
        e = make_alias(std::move(*field), name);
      continue;
    }
    stack.push_back(&e);
  }
  if (s.where_clause) stack.push_back(&s.where_clause->this_);
  if (s.having) stack.push_back(&s.having->this_);
  if (s.qualify) stack.push_back(&s.qualify->this_);
  if (s.group_by) {
    for (Expression& e : s.group_by->expressions) stack.push_back(&e);
  }
  if (s.order_by) {
    for (ast::Ordered& o : s.order_by->expressions) stack.push_back(&o.this_);
  }
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* node = stack.back();
    stack.pop_back();
    if (node->is(K::Select) || node->is(K::Subquery)) continue;
    if (const auto* c = node->get_if<K::Column>()) {
      if (std::optional<Expression> field = element_field(*c, sources)) *node = std::move(*field);
      continue;
    }
    children.clear();
    collect_children_mut(*node, children);
    stack.insert(stack.end(), children.begin(), children.end());
  }
}

Result<Expression> snowflake_flatten(Expression node) {
  switch (node.kind()) {
    case K::Unnest:
      return flatten_of_unnest(std::move(node));
    case K::Explode:
    case K::ExplodeOuter: {
      std::vector<Expression> args;
      args.push_back(std::move(node.is(K::Explode) ? node.get_if<K::Explode>()->this_
                                                   : node.get_if<K::ExplodeOuter>()->this_));
      return snowflake::plain_call("FLATTEN", std::move(args));
    }
    case K::Alias:
      return merge_user_alias(std::move(node));
    case K::Lateral: {
      auto& l = *node.get_if<K::Lateral>();
      const auto* call = l.this_.get_if<K::Function>();
      if (!call || !word_equal(call->name, "FLATTEN") || !l.column_aliases.empty()) return node;
      for (std::string_view column : kFlattenColumns) l.column_aliases.push_back(ascii_upper(column));
      if (!l.alias) l.alias = "_flattened";
      return node;
    }
    case K::Select: {
      auto& s = *node.get_if<K::Select>();
      std::size_t next = 0;
      if (s.from) {
        for (Expression& e : s.from->expressions) number_unnamed(e, next);
      }
      for (ast::Join& j : s.joins) number_unnamed(j.this_, next);
      name_element_fields(s);
      return node;
    }
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(snowflake_flatten){
    .name = "snowflake_flatten",
    .stage = Stage::DialectNodes,
    .after = {"snowflake_function_calls",
              "the per-node rows of snowflake share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .dialects = DialectSet{DialectType::Snowflake},
    .node = snowflake::when_written<snowflake_flatten>,
    .kinds = {K::Unnest, K::Explode, K::ExplodeOuter, K::Alias, K::Lateral, K::Select},
};

}  // namespace tarnwick
