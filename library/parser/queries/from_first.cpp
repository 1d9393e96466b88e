// Queries written FROM first: FROM t [SELECT ...] [WHERE ...] ..., read into
// an ordinary Select and continued with set operations.
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/from/from.h"
#include "parser/queries/internal.h"

namespace tarnwick {

using namespace parser_detail;

// The cursor must stand on FROM. The clauses are tried once each in a fixed order, and each is
// read only if its keyword is next, so an absent clause leaves its field unset. Everything lands
// in one Select, which parse_set_operations then takes over together with whatever is still
// unread.
Result<Expression> parse_from_first_query(Parser& p) {
  ast::Select s;
  TW_CHECK(p.expect(TokenType::From));
  {
    TW_TRY(auto items, parse_from_list(p));
    ast::From from;
    from.expressions = std::move(items);
    s.from = std::move(from);
  }
  TW_TRY(s.joins, parse_joins(p));
  if (p.match(TokenType::Select)) {
    TW_TRY(s.expressions, parse_select_expressions(p));
  } else {
    // Without a SELECT list the query means every column: FROM t WHERE x gets the same tree as
    // FROM t SELECT * WHERE x.
    s.expressions.push_back(Expression::make<Kind::Star>());
  }
  if (p.match(TokenType::Prewhere)) {
    TW_TRY(auto e, parse_expression_stacked(p));
    s.prewhere = std::move(e);
  }
  if (p.match(TokenType::Where)) {
    ast::Where w;
    TW_TRY(w.this_, parse_expression_stacked(p));
    s.where_clause = std::move(w);
  }
  if (p.match(TokenType::Group)) {
    TW_CHECK(p.expect(TokenType::By));
    ast::GroupBy gb;
    do {
      TW_TRY(auto e, parse_expression_stacked(p));
      gb.expressions.push_back(std::move(e));
    } while (p.match(TokenType::Comma));
    s.group_by = std::move(gb);
  }
  if (p.match(TokenType::Having)) {
    ast::Having h;
    TW_TRY(h.this_, parse_expression_stacked(p));
    s.having = std::move(h);
  }
  if (p.match(TokenType::Order)) {
    TW_CHECK(p.expect(TokenType::By));
    TW_TRY(auto ob, parse_order_by_items(p, false));
    s.order_by = std::move(ob);
  }
  // LIMIT is tested before OFFSET, so in OFFSET 5 LIMIT 10 the LIMIT is not read here and is left
  // to parse_set_operations.
  if (p.match(TokenType::Limit)) {
    ast::Limit limit;
    TW_TRY(limit.this_, parse_expression_stacked(p));
    s.limit = std::move(limit);
  }
  if (p.match(TokenType::Offset)) {
    ast::Offset off;
    TW_TRY(off.this_, parse_expression_stacked(p));
    // ROW and ROWS set the same flag; the tree does not keep which was written.
    if (p.match(TokenType::Row) || p.match(TokenType::Rows)) off.rows = true;
    s.offset = std::move(off);
  }
  return parse_set_operations(p, Expression::make<Kind::Select>(std::move(s)));
}

}  // namespace tarnwick
