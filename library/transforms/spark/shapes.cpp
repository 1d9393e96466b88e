#include "transforms/spark/shapes.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/shared/date_part_field.h"
#include "tree/build.h"

namespace tarnwick::spark {

namespace {

using K = Kind;

const std::string* literal_text(const Expression& e, bool number) {
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return nullptr;
  if (number) {
    const auto* n = lit->get_if<ast::Literal::Number>();
    return n ? &n->_0 : nullptr;
  }
  const auto* s = lit->get_if<ast::Literal::String>();
  return s ? &s->_0 : nullptr;
}

}  // namespace

const std::string* string_text(const Expression& e) { return literal_text(e, false); }
const std::string* number_text(const Expression& e) { return literal_text(e, true); }

Expression paren(Expression e) {
  ast::Paren p;
  p.this_ = std::move(e);
  return Expression::make<K::Paren>(std::move(p));
}

Expression rename_call(std::string_view name, ast::Function call) {
  ast::Function f = make_function(std::string(name), std::move(call.args));
  f.distinct = call.distinct;
  return Expression::make<K::Function>(std::move(f));
}

Expression coalesce_of(Expression first, Expression second) {
  ast::VarArgFunc c;
  c.expressions.push_back(std::move(first));
  c.expressions.push_back(std::move(second));
  return Expression::make<K::Coalesce>(std::move(c));
}

Expression current_timestamp_node() { return Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{}); }

Expression length_of(Expression e) {
  ast::UnaryFunc u;
  u.this_ = std::move(e);
  return Expression::make<K::Length>(std::move(u));
}

Expression unseeded_rand() { return Expression::make<K::Rand>(ast::Rand{}); }

Expression ceil_of(Expression e) {
  ast::CeilFunc c;
  c.this_ = std::move(e);
  return Expression::make<K::Ceil>(std::move(c));
}

std::string_view default_separator(std::string_view upper_name) { return upper_name == "LISTAGG" ? "" : ","; }

Expression array_join_of_collected(std::vector<Expression> args, bool distinct,
                                   std::string_view default_separator) {
  Expression separator =
      args.size() > 1 ? std::move(args.back()) : make_string_literal(std::string(default_separator));
  ast::Function collect = make_function("COLLECT_LIST", {});
  collect.args.push_back(std::move(args.front()));
  collect.distinct = distinct;
  std::vector<Expression> joined;
  joined.push_back(Expression::make<K::Function>(std::move(collect)));
  joined.push_back(std::move(separator));
  return make_named_function("ARRAY_JOIN", std::move(joined));
}

Expression concat_ws_of_collected(std::string_view upper_name, std::vector<Expression> args, bool distinct) {
  Expression separator = args.size() > 1 ? std::move(args.back())
                                         : make_string_literal(std::string(default_separator(upper_name)));
  ast::Cast text;
  text.this_ = std::move(args.front());
  text.to = ast::DataType(ast::DataType::Custom{"STRING"});
  ast::Function collect = make_function("COLLECT_LIST", {});
  collect.args.push_back(make_cast_node(std::move(text)));
  collect.distinct = distinct;
  std::vector<Expression> joined;
  joined.push_back(std::move(separator));
  joined.push_back(Expression::make<K::Function>(std::move(collect)));
  return make_named_function("CONCAT_WS", std::move(joined));
}

Expression pairs_to_struct(Expression call) {
  ast::Function& f = call.get<K::Function>();
  if (f.args.size() % 2 != 0) return call;
  for (std::size_t i = 0; i < f.args.size(); i += 2) {
    if (!string_text(f.args[i])) return make_named_function("NAMED_STRUCT", std::move(f.args));
  }
  std::vector<Expression> fields;
  fields.reserve(f.args.size() / 2);
  for (std::size_t i = 0; i < f.args.size(); i += 2) {
    fields.push_back(make_alias(std::move(f.args[i + 1]), *string_text(f.args[i])));
  }
  return make_named_function("STRUCT", std::move(fields));
}

Expression strpos_as_locate(Expression call) {
  ast::Function& f = call.get<K::Function>();
  if (f.args.size() != 2) return call;
  std::vector<Expression> args;
  args.push_back(std::move(f.args[1]));
  args.push_back(std::move(f.args[0]));
  return make_named_function("LOCATE", std::move(args));
}

Expression charindex_as_locate(Expression call) {
  ast::Function& f = call.get<K::Function>();
  if (f.args.size() < 2) return call;
  f.args.resize(std::min<std::size_t>(f.args.size(), 3));
  return make_named_function("LOCATE", std::move(f.args));
}

Expression regexp_substr_as_extract(Expression call) {
  ast::Function& f = call.get<K::Function>();
  const std::size_t n = f.args.size();
  if (n < 2) return call;
  std::vector<Expression> args;
  args.push_back(std::move(f.args[0]));
  args.push_back(std::move(f.args[1]));
  if (n >= 6) {
    const std::string* group = number_text(f.args[5]);
    if (!group || *group != "1") args.push_back(std::move(f.args[5]));
  }
  return make_named_function("REGEXP_EXTRACT", std::move(args));
}

Result<Expression> regexp_replace_trimmed(Expression call, std::size_t kept, std::string_view dialect) {
  ast::Function& f = call.get<K::Function>();
  const std::size_t n = f.args.size();
  if (n <= kept) return call;
  for (std::size_t i = kept; i < n; ++i) {
    const std::string* number = number_text(f.args[i]);
    const bool said = (i == 3 && number && *number == "1") || (i == 4 && number && *number == "0");
    if (!said)
      return Error::unsupported("REGEXP_REPLACE with a position, occurrence or flags", std::string(dialect));
  }
  f.args.resize(kept);
  return make_named_function("REGEXP_REPLACE", std::move(f.args));
}

Expression date_part_as_extract(Expression call) {
  ast::Function& f = call.get<K::Function>();
  if (f.args.size() != 2) return call;
  std::optional<ast::DateTimeField> field = date_part_field(f.args[0]);
  if (!field) return make_named_function("DATE_PART", std::move(f.args));
  ast::ExtractFunc e;
  e.this_ = std::move(f.args[1]);
  e.field = std::move(*field);
  return Expression::make<K::Extract>(std::move(e));
}

Expression rewrite_shared_node(Expression node) {
  switch (node.kind()) {
    case K::Concat: {
      ast::BinaryOp& op = node.get<K::Concat>();
      std::vector<Expression> args;
      args.push_back(std::move(op.left));
      args.push_back(std::move(op.right));
      return make_named_function("CONCAT", std::move(args));
    }
    case K::IfNull: {
      ast::BinaryFunc& b = node.get<K::IfNull>();
      return coalesce_of(std::move(b.this_), std::move(b.expression));
    }
    case K::Nvl: {
      ast::BinaryFunc& b = node.get<K::Nvl>();
      return coalesce_of(std::move(b.this_), std::move(b.expression));
    }
    case K::Random:
      return unseeded_rand();
    case K::Unnest: {
      ast::UnaryFunc e;
      e.this_ = std::move(node.get<K::Unnest>().this_);
      return Expression::make<K::Explode>(std::move(e));
    }
    default:
      return node;
  }
}

}  // namespace tarnwick::spark
