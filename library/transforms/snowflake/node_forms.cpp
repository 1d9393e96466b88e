// Constructors and conditional forms for Snowflake: maps, structs and JSON
// objects as OBJECT_CONSTRUCT, arrays as ARRAY_CONSTRUCT, IFNULL / NVL as
// COALESCE, IF as IFF with its ELSE spelled out, and NOT IN as <> ALL or
// NOT (... IN ...).
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/snowflake/shapes.h"
#include "transforms/snowflake/written_for_snowflake.h"
#include "tree/build.h"
#include "tree/field_lookup.h"

namespace tarnwick {

namespace {

using K = Kind;

// Keys and values interleaved; the longer list's extra elements are dropped.
Expression object_from_keys_values(Expression& node) {
  auto* keys = field_lookup::field<std::vector<Expression>>(node, "keys");
  auto* values = field_lookup::field<std::vector<Expression>>(node, "values");
  std::vector<Expression> args;
  // The three map kinds are separate node types, so the lists are looked up by field name rather
  // than through one struct. If either list is missing, the result is OBJECT_CONSTRUCT with no
  // arguments.
  if (keys && values) {
    // The shorter length bounds the loop, so neither index runs past its list: keys [a, b] with
    // values [1, 2, 3] give n = 2 and the arguments a, 1, b, 2.
    const std::size_t n = std::min(keys->size(), values->size());
    args.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
      args.push_back(std::move((*keys)[i]));
      args.push_back(std::move((*values)[i]));
    }
  }
  return snowflake::plain_call("OBJECT_CONSTRUCT", std::move(args));
}

Expression object_from_struct(ast::Struct& s) {
  std::vector<Expression> args;
  args.reserve(2 * s.fields_.size());
  for (auto& [name, value] : s.fields_) {
    // An unnamed field gets a NULL key instead of being skipped, which keeps keys and values
    // alternating: fields (a: 1) and (unnamed: 2) become 'a', 1, NULL, 2.
    args.push_back(name ? snowflake::string_literal(std::move(*name)) : Expression::unit(K::Null));
    args.push_back(std::move(value));
  }
  return snowflake::plain_call("OBJECT_CONSTRUCT", std::move(args));
}

Expression object_from_json_object(ast::JsonObjectFunc& o) {
  std::vector<Expression> args;
  args.reserve(2 * o.pairs.size());
  for (auto& [key, value] : o.pairs) {
    args.push_back(std::move(key));
    args.push_back(std::move(value));
  }
  // OBJECT_CONSTRUCT leaves out a pair whose value is NULL, while the KEEP_NULL form retains it,
  // so a JSON object does not lose its null members.
  return snowflake::plain_call("OBJECT_CONSTRUCT_KEEP_NULL", std::move(args));
}

// Expects an IN whose not_ flag is set; snowflake_node_form checks this before the call. With a
// subquery, x NOT IN (SELECT ...) becomes x <> ALL (SELECT ...); with a value list, the same IN
// node is kept and placed under a NOT.
Expression not_in(Expression node) {
  auto& in = *node.get_if<K::In>();
  if (in.query) {
    ast::Subquery sub;
    sub.this_ = std::move(*in.query);
    ast::QuantifiedExpr all;
    all.this_ = std::move(in.this_);
    all.subquery = Expression::make<K::Subquery>(std::move(sub));
    all.op = ast::QuantifiedOp::Neq;
    return Expression::make<K::All>(std::move(all));
  }
  // The flag has to be cleared before the node moves under the NOT. Left set, the negation would
  // be there twice, and after the move the reference no longer leads to the node's contents.
  in.not_ = false;
  ast::UnaryOp negation;
  negation.this_ = std::move(node);
  return Expression::make<K::Not>(std::move(negation));
}

Result<Expression> snowflake_node_form(Expression node) {
  switch (node.kind()) {
    case K::MapFunc:
    case K::Map:
    case K::VarMap:
      return object_from_keys_values(node);
    case K::Struct:
      return object_from_struct(*node.get_if<K::Struct>());
    case K::JsonObject:
      return object_from_json_object(*node.get_if<K::JsonObject>());
    case K::StarMap: {
      auto& m = *node.get_if<K::StarMap>();
      std::vector<Expression> args;
      args.push_back(std::move(m.this_));
      args.push_back(std::move(m.expression));
      return snowflake::plain_call("OBJECT_CONSTRUCT", std::move(args));
    }
    case K::ArrayFunc: {
      auto& a = *node.get_if<K::ArrayFunc>();
      // An array written with brackets stays as it is, since Snowflake reads [1, 2] directly; only
      // the call form is renamed.
      if (a.bracket_notation) return node;
      return snowflake::plain_call("ARRAY_CONSTRUCT", std::move(a.expressions));
    }
    case K::JSONPathRoot:
      return snowflake::string_literal("");
    case K::IfNull: {
      auto& f = *node.get_if<K::IfNull>();
      return make_coalesce(std::move(f.this_), std::move(f.expression));
    }
    case K::Nvl: {
      auto& f = *node.get_if<K::Nvl>();
      return make_coalesce(std::move(f.this_), std::move(f.expression));
    }
    case K::Coalesce:
      // The node already has the right kind, so only the name recorded from the source is cleared
      // and the arguments stay untouched.
      node.get_if<K::Coalesce>()->original_name.reset();
      return node;
    case K::IfFunc: {
      auto& f = *node.get_if<K::IfFunc>();
      // IF(c, 1) ends up with the three arguments c, 1, NULL; an ELSE that is already present is
      // kept.
      if (!f.false_value) f.false_value = Expression::unit(K::Null);
      return node;
    }
    case K::In:
      if (!node.get_if<K::In>()->not_) return node;
      return not_in(std::move(node));
    default:
      return node;
  }
}

}  // namespace

// The kinds listed here mirror the case labels of snowflake_node_form, so change both together: a
// kind listed without a case comes back unchanged through the default.
TW_PASS_ROW(snowflake_node_forms){
    .name = "snowflake_node_forms",
    .stage = Stage::DialectNodes,
    .after = {"snowflake_plain_calls",
              "the per-node rows of snowflake share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .dialects = DialectSet{DialectType::Snowflake},
    .node = snowflake::when_written<snowflake_node_form>,
    .kinds = {K::MapFunc, K::Map, K::VarMap, K::Struct, K::JsonObject, K::StarMap, K::ArrayFunc,
              K::JSONPathRoot, K::IfNull, K::Nvl, K::Coalesce, K::IfFunc, K::In},
};

}  // namespace tarnwick
