// Reading DuckDB's LIKE_ESCAPE(s, p, e), NOT_LIKE_ESCAPE, ILIKE_ESCAPE and
// NOT_ILIKE_ESCAPE for another dialect: each is the predicate it names,
// s [NOT] [I]LIKE p ESCAPE e, which the targets then write as their own
// LIKE (a case-insensitive one as LOWER(s) LIKE LOWER(p) where the target
// has no ILIKE).
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

struct LikeCall {
  std::string_view name;
  bool negated;
  bool case_insensitive;
};

constexpr LikeCall kCalls[] = {
    {"LIKE_ESCAPE", false, false},
    {"NOT_LIKE_ESCAPE", true, false},
    {"ILIKE_ESCAPE", false, true},
    {"NOT_ILIKE_ESCAPE", true, true},
};

// The classes of the calls' names.
constexpr std::uint64_t like_call_classes() {
  std::uint64_t out = 0;
  for (const LikeCall& call : kCalls) out |= call_name_class(call.name);
  return out;
}

Result<Expression> like_call(Expression node, const StatementContext&) {
  auto& f = node.get<Kind::Function>();
  if (f.args.size() != 3 || f.quoted || !f.qualified_name.empty()) return untouched(std::move(node));
  for (const LikeCall& call : kCalls) {
    if (!word_equal(f.name, call.name)) continue;
    ast::LikeOp like;
    like.left = std::move(f.args[0]);
    like.right = std::move(f.args[1]);
    like.escape = std::move(f.args[2]);
    Expression test =
        call.case_insensitive ? make_ilike_node(std::move(like)) : make_like_node(std::move(like));
    if (!call.negated) return test;
    ast::Paren inner;
    inner.this_ = std::move(test);
    return make_not(Expression::make<Kind::Paren>(std::move(inner)));
  }
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(read_duckdb_like_escape_calls){
    .name = "read_duckdb_like_escape_calls",
    .stage = Stage::SourceSide,
    .after = {"rewrite_duckdb_full_regex_match",
              "both can change a Function, from duckdb to any dialect but duckdb"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .relation = Relation::Different,
    .node = like_call,
    .kinds = {Kind::Function},
    .calls = like_call_classes(),
};

}  // namespace tarnwick
