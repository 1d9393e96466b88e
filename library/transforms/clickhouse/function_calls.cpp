#include <array>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/common/optional_this_record.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/clickhouse/clickhouse_rewrites.h"
#include "transforms/shared/name_lookup.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

ast::Function& record(Expression& call) { return call.get<K::Function>(); }

// The call under a new name: its arguments and DISTINCT flag (an aggregate
// counted over distinct values must stay so), nothing else.
Expression renamed(std::string_view name, Expression call) {
  ast::Function& f = record(call);
  ast::Function out = make_function(std::string(name), std::move(f.args));
  out.distinct = f.distinct;
  return Expression::make<K::Function>(std::move(out));
}

template <Kind Op>
Expression left_deep_chain(std::vector<Expression> args) {
  Expression chain = std::move(args[0]);
  for (std::size_t i = 1; i < args.size(); ++i) chain = make_binary<Op>(std::move(chain), std::move(args[i]));
  return chain;
}

Result<Expression> or_chain(Expression call) {
  if (record(call).args.size() < 2) return call;
  return transform_for_clickhouse(left_deep_chain<K::Or>(std::move(record(call).args)));
}

Result<Expression> and_chain(Expression call) {
  if (record(call).args.size() < 2) return call;
  return left_deep_chain<K::And>(std::move(record(call).args));
}

// xor(a, b, c) as xor(xor(a, b), c), every call named as written.
Result<Expression> xor_chain(Expression call) {
  ast::Function& f = record(call);
  if (f.args.size() < 2) return call;
  Expression chain = parenthesize_xor_call(std::move(f.args[0]));
  for (std::size_t i = 1; i < f.args.size(); ++i) {
    std::vector<Expression> pair;
    pair.push_back(std::move(chain));
    pair.push_back(parenthesize_xor_call(std::move(f.args[i])));
    chain = make_function_expression(f.name, std::move(pair));
  }
  return chain;
}

Expression like_node(Kind kind, std::vector<Expression> args) {
  ast::LikeOp like;
  like.left = std::move(args[0]);
  like.right = std::move(args[1]);
  return kind == K::Like ? make_like_node(std::move(like)) : make_ilike_node(std::move(like));
}

Result<Expression> like(Expression call) {
  if (record(call).args.size() != 2) return call;
  return like_node(K::Like, std::move(record(call).args));
}

Result<Expression> ilike(Expression call) {
  if (record(call).args.size() != 2) return call;
  return like_node(K::ILike, std::move(record(call).args));
}

Result<Expression> not_like(Expression call) {
  if (record(call).args.size() != 2) return call;
  ast::UnaryOp n;
  n.this_ = like_node(K::Like, std::move(record(call).args));
  return Expression::make<K::Not>(std::move(n));
}

Result<Expression> utc_timestamp(Expression) {
  return Expression::make<K::UtcTimestamp>(ast::OptionalThisRecord{});
}

Result<Expression> to_start_of_day(Expression call) {
  if (record(call).args.size() != 1) return call;
  std::vector<Expression> args;
  args.push_back(make_string_literal("DAY"));
  args.push_back(std::move(record(call).args[0]));
  return make_function_expression("dateTrunc", std::move(args));
}

Result<Expression> same_name(Expression call) {
  const std::string name = record(call).name;
  return renamed(name, std::move(call));
}

struct NameRow {
  std::string_view key;
  std::string_view to;  // empty: `rule` builds the result
  Result<Expression> (*rule)(Expression call) = nullptr;
};

constexpr auto kNames = std::to_array<NameRow>({
    {"AND", {}, and_chain},
    {"CHAR", "CHAR"},
    {"CHR", "CHAR"},
    {"CURRENTDATABASE", "CURRENT_DATABASE"},
    {"CURRENTSCHEMAS", "CURRENT_SCHEMAS"},
    {"CURRENT_DATABASE", "CURRENT_DATABASE"},
    {"CURRENT_SCHEMAS", "CURRENT_SCHEMAS"},
    {"DATETRUNC", "dateTrunc"},
    {"DATE_TRUNC", "dateTrunc"},
    {"EDITDISTANCE", "editDistance"},
    {"ILIKE", {}, ilike},
    {"ISNAN", "isNaN"},
    {"IS_NAN", "isNaN"},
    {"JSONEXTRACTSTRING", "JSONExtractString"},
    {"LEVENSHTEIN", "editDistance"},
    {"LEVENSHTEINDISTANCE", "editDistance"},
    {"LIKE", {}, like},
    {"MATCH", "match"},
    {"NOTLIKE", {}, not_like},
    {"OR", {}, or_chain},
    {"STR_TO_DATE", "STR_TO_DATE"},
    {"SUBSTRING_INDEX", {}, same_name},
    {"TOSTARTOFDAY", {}, to_start_of_day},
    {"TYPEOF", "toTypeName"},
    {"UTCTIMESTAMP", {}, utc_timestamp},
    {"XOR", {}, xor_chain},
});
static_assert(keys_ascending(kNames));

}  // namespace

Expression parenthesize_xor_call(Expression e) {
  const auto* f = e.get_if<K::Function>();
  if (!f || f->name.size() != 3 || !word_equal(f->name, "xor")) return e;
  ast::Paren p;
  p.this_ = std::move(e);
  return Expression::make<K::Paren>(std::move(p));
}

Result<Expression> rewrite_clickhouse_function(Expression call) {
  const UpperKey name(record(call).name);
  const NameRow* row = find_keyed_row(kNames, name.view());
  if (!row) return call;
  if (row->rule) return row->rule(std::move(call));
  return renamed(row->to, std::move(call));
}

}  // namespace tarnwick
