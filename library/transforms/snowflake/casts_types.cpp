// Data types, casts and typed literals for Snowflake: types get Snowflake's
// names, casts are written CAST(x AS type), geometry and geography casts
// become TO_GEOMETRY / TO_GEOGRAPHY, SAFE_CAST to a timestamp casts to
// TIMESTAMPTZ, and DATE '...' style literals become casts of strings.
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/snowflake/data_types.h"
#include "transforms/snowflake/shapes.h"
#include "transforms/snowflake/written_for_snowflake.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using T = ast::DataType;
using L = ast::Literal;

// Wraps the text in a string literal and casts it to the given type, so DATE '2024-01-31' leaves
// typed_literal as CAST('2024-01-31' AS DATE). The text is carried over as it stands, without
// being checked or reformatted.
Expression cast_of_text(std::string text, T to) {
  ast::Cast c;
  c.this_ = snowflake::string_literal(std::move(text));
  c.to = std::move(to);
  return make_cast_node(std::move(c));
}

// Each branch moves the text out of the literal, which is spent afterwards; that is fine because
// the branch returns a new node. Literals of other forms, such as plain strings and numbers, fall
// through with nothing moved.
Result<Expression> typed_literal(Expression node) {
  auto& lit = *node.get_if<K::Literal>();
  if (auto* d = std::get_if<L::Date>(&lit.value)) return cast_of_text(std::move(d->_0), T(T::Date{}));
  if (auto* t = std::get_if<L::Time>(&lit.value)) return cast_of_text(std::move(t->_0), T(T::Time{}));
  if (auto* t = std::get_if<L::Timestamp>(&lit.value))
    return cast_of_text(std::move(t->_0), T(T::Timestamp{}));
  if (auto* t = std::get_if<L::Datetime>(&lit.value)) {
    // The name has no row in the type table of data_types.cpp, so snowflake_map_data_type would
    // hand it back unchanged.
    return cast_of_text(std::move(t->_0), T(T::Custom{"DATETIME"}));
  }
  return node;
}

Result<Expression> snowflake_cast_or_type(Expression node) {
  switch (node.kind()) {
    case K::DataType: {
      auto& t = *node.get_if<K::DataType>();
      t = snowflake::snowflake_map_data_type(std::move(t));
      return node;
    }
    case K::Cast: {
      auto& c = *node.get_if<K::Cast>();
      // Spatial targets are settled first because they end as a function call: only the operand
      // goes into it, and the rest of the cast is dropped with the node.
      if (c.to.is<T::Geometry>() || c.to.is<T::Geography>()) {
        std::vector<Expression> args;
        const char* name = c.to.is<T::Geometry>() ? "TO_GEOMETRY" : "TO_GEOGRAPHY";
        args.push_back(std::move(c.this_));
        return snowflake::plain_call(name, std::move(args));
      }
      c.to = snowflake::snowflake_map_data_type(std::move(c.to));
      // With the flag off, x::FLOAT is written CAST(x AS DOUBLE), the type having been mapped just
      // above.
      c.double_colon_syntax = false;
      return node;
    }
    case K::TryCast:
      node.get_if<K::TryCast>()->double_colon_syntax = false;
      return node;
    case K::SafeCast: {
      auto& c = *node.get_if<K::SafeCast>();
      // This pointer looks into c.to, so it must not be used once c.to is assigned below.
      const auto* custom = c.to.get_if<T::Custom>();
      if (c.to.is<T::Timestamp>() || (custom && word_equal(custom->name, "timestamp"))) {
        c.to = T(T::Custom{"TIMESTAMPTZ"});
      }
      // SAFE_CAST to other types takes this path too, with its target type left as it was.
      return make_cast_node(std::move(c));
    }
    case K::Literal:
      return typed_literal(std::move(node));
    default:
      return node;
  }
}

}  // namespace

// The kinds listed here mirror the cases of snowflake_cast_or_type; a new case needs its kind
// added as well.
TW_PASS_ROW(snowflake_casts_and_types){
    .name = "snowflake_casts_and_types",
    .stage = Stage::DialectNodes,
    .after = {"snowflake_date_nodes",
              "the per-node rows of snowflake share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .dialects = DialectSet{DialectType::Snowflake},
    .node = snowflake::when_written<snowflake_cast_or_type>,
    .kinds = {K::DataType, K::Cast, K::TryCast, K::SafeCast, K::Literal},
};

}  // namespace tarnwick
