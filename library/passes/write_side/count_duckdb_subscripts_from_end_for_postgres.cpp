// Reading DuckDB list subscripts for PostgreSQL. DuckDB counts a negative
// index from the end of the list (-1 the last element), where PostgreSQL
// gives NULL for any index below 1: a negative literal index -k over a
// list literal of n elements becomes n + 1 - k (0, so NULL, past the
// start), over another list CARDINALITY(a) + 1 - k; an index that is an
// expression becomes CASE WHEN i < 0 THEN CARDINALITY(a) + 1 + i ELSE i
// END. A literal index of 0 or more and a text key are kept as written.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

const Expression& unparen(const Expression& e) {
  const Expression* at = &e;
  while (const auto* p = at->get_if<K::Paren>()) at = &p->this_;
  return *at;
}

Expression cardinality(const Expression& list) {
  ast::UnaryFunc count;
  count.this_ = Expression(list);
  return Expression::make<K::Cardinality>(std::move(count));
}

Result<Expression> from_end(Expression node, const StatementContext&) {
  auto& s = node.get<K::Subscript>();
  const Expression& i = s.index;
  if (i.is(K::Literal) || i.is(K::Null)) return node;
  if (const auto* neg = i.get_if<K::Neg>()) {
    const std::string* text = number_text(neg->this_);
    const auto k = text ? parse_i64(*text) : std::nullopt;
    if (k && *k > 0) {
      if (const auto* list = unparen(s.this_).get_if<K::ArrayFunc>()) {
        const auto n = static_cast<std::int64_t>(list->expressions.size());
        s.index = make_number_literal(n + 1 - *k > 0 ? n + 1 - *k : std::int64_t{0});
        return node;
      }
      Expression count = cardinality(s.this_);
      s.index =
          *k == 1 ? std::move(count) : make_binary<K::Sub>(std::move(count), make_number_literal(*k - 1));
      return node;
    }
  }
  ast::Case c;
  Expression counted =
      make_binary<K::Add>(make_binary<K::Add>(cardinality(s.this_), make_number_literal(std::int64_t{1})),
                          paren_if_arithmetic(Expression(i)));
  c.whens.emplace_back(make_binary<K::Lt>(Expression(i), make_number_literal(std::int64_t{0})),
                       std::move(counted));
  c.else_ = Expression(i);
  s.index = Expression::make<K::Case>(std::move(c));
  return node;
}

}  // namespace

TW_PASS_ROW(count_duckdb_subscripts_from_end_for_postgres){
    .name = "count_duckdb_subscripts_from_end_for_postgres",
    .stage = Stage::WriteSide,
    .after = {"rewrite_string_split_sources_for_tsql",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = from_end,
    .kinds = {Kind::Subscript},
};

}  // namespace tarnwick
