// Struct and map construction: DuckDB's brace struct literal, Spark's
// STRUCT call, BigQuery's ARRAY(SELECT AS STRUCT ...), a ROW with a ROW
// type cast that restores the field names for the Trino family, and MAP or
// OBJECT_CONSTRUCT built from two arrays.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/collections.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::collection {

namespace {

using K = Kind;
using DT = ast::DataType;

using Pair = StructPair;

// The ROW field type a value names by itself; none for any other value. A
// cast names its target type.
std::optional<DT> field_type_of(const Expression& value) {
  if (value.is(K::Boolean)) return DT{DT::Boolean{}};
  const Expression* v = &value;
  while (const auto* neg = v->get_if<K::Neg>()) v = &neg->this_;
  if (const std::string* n = number_text(*v)) {
    if (n->find('.') != std::string::npos) return DT{DT::Double{}};
    return DT{DT::Int{std::nullopt, true}};
  }
  if (plain_string_text(value)) return DT{DT::VarChar{}};
  const auto* cast = value.get_if<K::Cast>();
  if (!cast) cast = value.get_if<K::TryCast>();
  if (cast && !is_unknown_data_type(cast->to)) return cast->to;
  return std::nullopt;
}

}  // namespace

Result<Expression> row_with_type_cast(std::vector<Pair> pairs, const NormalizationContext& c) {
  DT::Struct type;
  type.nested = true;
  bool typed = !pairs.empty();
  for (const Pair& p : pairs) {
    std::optional<DT> t = field_type_of(p.value);
    if (!t) {
      typed = false;
      break;
    }
    ast::StructField field;
    field.name = p.name;
    field.data_type = std::move(*t);
    type.fields_.push_back(std::move(field));
  }
  const bool named = std::any_of(pairs.begin(), pairs.end(), [](const Pair& p) { return !p.name.empty(); });
  std::vector<Expression> values;
  values.reserve(pairs.size());
  for (Pair& p : pairs) values.push_back(std::move(p.value));
  Expression row = call("ROW", std::move(values));
  if (!typed) {
    if (named)
      TW_CHECK(refuse(c, "named struct fields whose value types are not known (ROW drops the names)"));
    return row;
  }
  return make_cast(std::move(row), DT{std::move(type)});
}

namespace {

std::vector<Expression> values_of(std::vector<Pair> pairs) {
  std::vector<Expression> values;
  values.reserve(pairs.size());
  for (Pair& p : pairs) values.push_back(std::move(p.value));
  return values;
}

std::vector<Pair> pairs_of_struct(ast::Struct& s) {
  std::vector<Pair> pairs;
  pairs.reserve(s.fields_.size());
  for (auto& [name, value] : s.fields_) {
    if (name) {
      pairs.push_back(Pair{std::move(*name), std::move(value)});
    } else if (auto* named = value.get_if<K::NamedArgument>()) {
      pairs.push_back(Pair{std::move(named->name.name), std::move(named->value_)});
    } else {
      pairs.push_back(Pair{std::string(), std::move(value)});
    }
  }
  return pairs;
}

// Keys and values paired by position; surplus entries of the longer list
// are dropped. A key that is neither an identifier nor a string names no
// field.
std::vector<Pair> pairs_of_map(ast::MapConstructor& m) {
  const std::size_t n = std::min(m.keys.size(), m.values.size());
  std::vector<Pair> pairs;
  pairs.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::string name;
    if (const auto* id = m.keys[i].get_if<K::Identifier>()) {
      name = id->name;
    } else if (const std::string* text = plain_string_text(m.keys[i])) {
      name = *text;
    }
    pairs.push_back(Pair{std::move(name), std::move(m.values[i])});
  }
  return pairs;
}

// The SELECT of ARRAY(SELECT AS STRUCT ...): the call's only argument, bare
// or in parentheses.
ast::Select* struct_select_of(ast::Function& f) {
  if (f.args.size() != 1) return nullptr;
  Expression* q = &f.args[0];
  if (auto* sub = q->get_if<K::Subquery>()) {
    // Clauses written after the parentheses are not the select's own.
    if (sub->order_by || sub->limit || sub->offset) return nullptr;
    q = &sub->this_;
  }
  auto* select = q->get_if<K::Select>();
  if (!select || !select->kind || *select->kind != "STRUCT") return nullptr;
  return select;
}

// Clauses that change which rows the subquery yields and that an aggregate
// over the same FROM cannot express.
bool has_row_shaping_clause(const ast::Select& s) {
  return s.limit || s.offset || s.fetch || s.distinct || s.distinct_on || s.qualify || s.top || s.sample ||
         s.windows || s.limit_by;
}

// A sort key of the subquery as the aggregate sees it: a bare name of an
// output alias, or an output position, stands for that output's expression.
Result<Expression> sort_key_over_source(Expression key, const std::vector<Expression>& outputs,
                                        const NormalizationContext& c) {
  if (const auto* col = key.get_if<K::Column>(); col && !col->table) {
    for (const Expression& out : outputs) {
      const auto* alias = out.get_if<K::Alias>();
      if (alias && word_equal(alias->alias.name, col->name.name)) return c.copy(alias->this_);
    }
  }
  if (auto pos = literal_as_i64(key);
      pos && key.is(K::Literal) && *pos >= 1 && static_cast<std::uint64_t>(*pos) <= outputs.size()) {
    const Expression& out = outputs[static_cast<std::size_t>(*pos - 1)];
    if (const auto* alias = out.get_if<K::Alias>()) return c.copy(alias->this_);
    return c.copy(out);
  }
  return key;
}

Result<Expression> struct_of_pairs(std::vector<Pair> pairs, const NormalizationContext& c);

}  // namespace

Result<Expression> struct_literal_for_target(Expression node, const NormalizationContext& c) {
  std::vector<Pair> pairs;
  if (auto* s = node.get_if<K::Struct>()) {
    pairs = pairs_of_struct(*s);
  } else {
    auto& m = node.get<K::MapFunc>();
    if (!m.curly_brace_syntax) return node;
    // MAP {k: v} is a map, not a struct: the Presto family writes its
    // MAP(ARRAY[k], ARRAY[v]) constructor; BigQuery has no map type.
    if (m.with_map_keyword) {
      if (!c.to(norm::kTrinoFamily)) return refuse("MAP", c.target);
      m.curly_brace_syntax = false;
      m.with_map_keyword = false;
      return node;
    }
    pairs = pairs_of_map(m);
  }
  return struct_of_pairs(std::move(pairs), c);
}

Result<Expression> struct_constructor_call_for_target(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  std::vector<Pair> pairs;
  if (word_equal(f.name, "NAMED_STRUCT")) {
    if (f.args.empty() || f.args.size() % 2 != 0) return node;
    for (std::size_t i = 0; i < f.args.size(); i += 2) {
      const std::string* name = plain_string_text(f.args[i]);
      if (!name || name->empty()) return node;
    }
    pairs.reserve(f.args.size() / 2);
    for (std::size_t i = 0; i < f.args.size(); i += 2) {
      pairs.push_back(Pair{*plain_string_text(f.args[i]), std::move(f.args[i + 1])});
    }
  } else {
    if (f.args.empty()) return node;
    for (const Expression& a : f.args) {
      if (!a.is(K::NamedArgument)) return node;
    }
    pairs.reserve(f.args.size());
    for (Expression& a : f.args) {
      auto& named = a.get<K::NamedArgument>();
      pairs.push_back(Pair{std::move(named.name.name), std::move(named.value_)});
    }
  }
  return struct_of_pairs(std::move(pairs), c);
}

namespace {

// The struct of `pairs` as the target builds it.
Result<Expression> struct_of_pairs(std::vector<Pair> pairs, const NormalizationContext& c) {
  if (writes_array_calls(c, ArrayCallStyle::GenerateArrayCalls)) {
    std::vector<Expression> args;
    args.reserve(pairs.size());
    for (Pair& p : pairs) {
      args.push_back(p.name.empty() ? std::move(p.value) : make_alias(std::move(p.value), std::move(p.name)));
    }
    return call("STRUCT", std::move(args));
  }
  if (c.to(norm::kTrinoFamily)) return row_with_type_cast(std::move(pairs), c);
  if (c.to(norm::kHiveFamily)) {
    // NAMED_STRUCT('name', value, ...); fields without names are the
    // family's STRUCT(...), whose fields it names col1, col2, ...
    const bool named = std::all_of(pairs.begin(), pairs.end(), [](const Pair& p) { return !p.name.empty(); });
    if (!named) return call("STRUCT", values_of(std::move(pairs)));
    std::vector<Expression> args;
    args.reserve(2 * pairs.size());
    for (Pair& p : pairs) {
      args.push_back(make_string_literal(std::move(p.name)));
      args.push_back(std::move(p.value));
    }
    return call("NAMED_STRUCT", std::move(args));
  }
  return call("ROW", values_of(std::move(pairs)));
}

}  // namespace

Result<Expression> struct_call_for_target(Expression node, const NormalizationContext& c) {
  const bool duckdb = writes_array_calls(c, ArrayCallStyle::ListCalls);
  if (!duckdb && !c.to(norm::kTrinoFamily)) return node;
  auto& f = node.get<K::Function>();
  std::vector<Pair> pairs;
  pairs.reserve(f.args.size());
  for (Expression& a : f.args) {
    if (auto* alias = a.get_if<K::Alias>()) {
      pairs.push_back(Pair{std::move(alias->alias.name), std::move(alias->this_)});
    } else {
      pairs.push_back(Pair{std::string(), std::move(a)});
    }
  }
  if (!duckdb) return row_with_type_cast(std::move(pairs), c);
  ast::MapConstructor m;
  m.curly_brace_syntax = true;
  m.keys.reserve(pairs.size());
  m.values.reserve(pairs.size());
  for (Pair& p : pairs) {
    m.keys.push_back(make_string_literal(std::move(p.name)));
    m.values.push_back(std::move(p.value));
  }
  return Expression::make<K::MapFunc>(std::move(m));
}

Result<Expression> map_from_arrays_to_call(Expression node, const NormalizationContext& c) {
  auto& b = binary_operands(node);
  return call_of(writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls) ? "OBJECT_CONSTRUCT" : "MAP",
                 std::move(b.this_), std::move(b.expression));
}

// BigQuery's array of structs from a subquery as one aggregate over the
// same rows: (SELECT ARRAY_AGG(OBJECT_CONSTRUCT('a', a, ...)) FROM ...). The
// subquery's ORDER BY becomes the aggregate's WITHIN GROUP order; a clause
// that picks rows (LIMIT, DISTINCT, QUALIFY, ...) has no place in it, so the
// call is refused under strict and otherwise left as it was.
Result<Expression> array_of_struct_subquery_to_aggregate(Expression node, const NormalizationContext& c) {
  ast::Select* found = struct_select_of(node.get<K::Function>());
  if (!found) return node;
  if (has_row_shaping_clause(*found)) {
    return refuse(std::move(node), c,
                  "BigQuery ARRAY(SELECT AS STRUCT ...) with LIMIT, OFFSET, DISTINCT or QUALIFY");
  }
  ast::Select old = std::move(*found);
  // The sort keys are read against the outputs before these are taken apart.
  std::vector<ast::Ordered> order;
  if (old.order_by) {
    order = std::move(old.order_by->expressions);
    for (ast::Ordered& key : order) {
      TW_TRY(Expression over_source, sort_key_over_source(std::move(key.this_), old.expressions, c));
      key.this_ = std::move(over_source);
      // BigQuery sorts NULL as the smallest value; the target's default
      // placement may differ, so it is written out.
      if (!key.nulls_first) key.nulls_first = !key.desc;
    }
  }
  std::vector<Expression> fields;
  fields.reserve(old.expressions.size() * 2);
  for (Expression& e : old.expressions) {
    if (const auto* col = e.get_if<K::Column>()) {
      fields.push_back(make_string_literal(col->name.name));
      fields.push_back(std::move(e));
    } else if (auto* alias = e.get_if<K::Alias>()) {
      fields.push_back(make_string_literal(std::move(alias->alias.name)));
      fields.push_back(std::move(alias->this_));
    } else {
      fields.push_back(std::move(e));
    }
  }
  Expression object = call("OBJECT_CONSTRUCT", std::move(fields));
  Expression aggregate;
  if (!order.empty()) {
    ast::AggFunc agg;
    agg.this_ = std::move(object);
    ast::WithinGroup within;
    within.this_ = Expression::make<K::ArrayAgg>(std::move(agg));
    within.order_by = std::move(order);
    aggregate = Expression::make<K::WithinGroup>(std::move(within));
  } else {
    aggregate = call_of("ARRAY_AGG", std::move(object));
  }
  ast::Select select;
  select.expressions.push_back(std::move(aggregate));
  select.from = std::move(old.from);
  select.joins = std::move(old.joins);
  select.where_clause = std::move(old.where_clause);
  select.group_by = std::move(old.group_by);
  select.having = std::move(old.having);
  select.with = std::move(old.with);
  ast::Subquery sub;
  sub.this_ = Expression::make<K::Select>(std::move(select));
  return Expression::make<K::Subquery>(std::move(sub));
}

}  // namespace tarnwick::collection
