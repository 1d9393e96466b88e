// SELECT: the head (modifiers, projection list, EXCLUDE, INTO) and every
// clause that may follow it, each read once at its fixed place.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/from/from.h"
#include "parser/queries/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

bool at_top(const Parser& p) { return p.check(TokenType::Top) && !p.check_next(TokenType::Dot); }

// TOP n [PERCENT] [WITH TIES] / TOP (expr) / TOP (query); cursor on TOP.
Result<ast::Top> parse_top(Parser& p) {
  p.bump();
  ast::Top top;
  if (p.match(TokenType::LParen)) {
    if (p.check(TokenType::Select) || p.check(TokenType::With)) {
      TW_TRY(auto query, parse_statement(p));
      ast::Subquery sq;
      sq.this_ = std::move(query);
      top.this_ = Expression::make<Kind::Subquery>(std::move(sq));
    } else {
      TW_TRY(auto count, parse_expression_stacked(p));
      top.this_ = std::move(count);
    }
    TW_CHECK(p.expect(TokenType::RParen));
    top.parenthesized = true;
  } else {
    TW_TRY(auto count, parse_primary_guarded(p));
    top.this_ = std::move(count);
  }
  if (p.match(TokenType::Percent)) top.percent = true;
  if (p.check(TokenType::With) && p.check_next(TokenType::Ties)) {
    p.position += 2;
    top.with_ties = true;
  }
  return top;
}

bool has_operation_modifiers(const Parser& p) { return p.features().operation_modifiers; }

// The select modifier words, kept in their upper-case spelling.
constexpr std::string_view kModifiers[] = {"HIGH_PRIORITY",      "STRAIGHT_JOIN",     "SQL_SMALL_RESULT",
                                           "SQL_BIG_RESULT",     "SQL_BUFFER_RESULT", "SQL_NO_CACHE",
                                           "SQL_CALC_FOUND_ROWS"};
// One bit for each length of a modifier word, and one for each (folded)
// first letter: a word that misses either is none of them.
constexpr std::uint64_t kModifierLengths = [] {
  std::uint64_t bits = 0;
  for (std::string_view m : kModifiers) bits |= std::uint64_t{1} << m.size();
  return bits;
}();
constexpr std::uint32_t kModifierInitials = [] {
  std::uint32_t bits = 0;
  for (std::string_view m : kModifiers) bits |= std::uint32_t{1} << (fold_lower(m[0]) - 'a');
  return bits;
}();
static_assert(std::ranges::all_of(kModifiers, [](std::string_view m) {
  return m.size() < 64 && fold_lower(m[0]) >= 'a' && fold_lower(m[0]) <= 'z';
}));

// The modifier `text` spells (in any case), or nullptr. Most selects have
// none: their first projection fails the length or the first-letter test.
const std::string_view* select_modifier(std::string_view text) {
  if (text.size() >= 64 || ((kModifierLengths >> text.size()) & 1) == 0) return nullptr;
  const unsigned initial = static_cast<unsigned char>(fold_lower(text[0])) - 'a';
  if (initial >= 26 || ((kModifierInitials >> initial) & 1) == 0) return nullptr;
  for (const std::string_view& m : kModifiers) {
    if (word_equal(text, m)) return &m;
  }
  return nullptr;
}

// One EXCLUDE list item ends the unparenthesised list before these.
bool ends_exclude_list(const Parser& p) {
  if (p.at_end()) return true;
  switch (p.peek_type()) {
    case TokenType::RParen:
    case TokenType::Semicolon:
    case TokenType::From:
    case TokenType::Where:
      return true;
    default:
      return false;
  }
}

Result<std::optional<std::vector<Expression>>> parse_exclude_list(Parser& p) {
  std::vector<Expression> list;
  if (p.match(TokenType::LParen)) {
    do {
      TW_TRY(auto e, parse_expression_stacked(p));
      list.push_back(std::move(e));
    } while (p.match(TokenType::Comma));
    p.match(TokenType::RParen);
  } else {
    do {
      if (ends_exclude_list(p)) break;
      TW_TRY(auto e, parse_expression_stacked(p));
      list.push_back(std::move(e));
    } while (p.match(TokenType::Comma));
  }
  if (list.empty()) return std::optional<std::vector<Expression>>{};
  return std::optional<std::vector<Expression>>(std::move(list));
}

// The head of a SELECT, read into its record: SELECT, hint, TOP, DISTINCT,
// modifiers, AS STRUCT / VALUE, the projections, EXCLUDE and INTO.
Status parse_select_head(Parser& p, ast::Select& s) {
  // 1. SELECT and its comments.
  TW_TRY(const Token* select, p.expect(TokenType::Select));
  // The record is fresh: only lists with comments are copied.
  if (!select->comments().empty()) [[unlikely]]
    s.leading_comments = select->comments();
  if (!select->trailing_comments().empty()) [[unlikely]]
    s.post_select_comments = select->trailing_comments();
  // 2. Optimizer hint.
  if (p.check(TokenType::Hint)) {
    TW_TRY(auto hint, parse_hint_token(p));
    s.hint = std::move(hint);
  }
  // 3. TOP before DISTINCT.
  if (at_top(p)) {
    TW_TRY(auto top, parse_top(p));
    s.top = std::move(top);
  }
  // 4. DISTINCT [ON (...)], DISTINCTROW, ALL.
  if (p.check(TokenType::Distinct) || (p.check(TokenType::Unique) && p.features().unique_is_distinct)) {
    p.bump();
    s.distinct = true;
    if (p.match(TokenType::On)) {
      TW_CHECK(p.expect(TokenType::LParen));
      TW_TRY(auto on, parse_argument_list(p));
      TW_CHECK(p.expect(TokenType::RParen));
      s.distinct_on = std::move(on);
    }
  } else if (p.check_identifier("DISTINCTROW")) {
    p.bump();
    s.distinct = true;
  } else if (p.check(TokenType::All) && !p.check_next(TokenType::Dot)) {
    p.bump();
  }
  // 5. TOP after DISTINCT.
  if (!s.top && at_top(p)) {
    TW_TRY(auto top, parse_top(p));
    s.top = std::move(top);
  }
  // 6. MySQL-family modifiers.
  if (has_operation_modifiers(p)) {
    while (!p.at_end()) {
      if (p.check(TokenType::StraightJoin)) {
        p.bump();
        s.operation_modifiers.emplace_back("STRAIGHT_JOIN");
        continue;
      }
      if (!p.check(TokenType::Var)) break;
      const std::string_view* modifier = select_modifier(p.tokens[p.position].text());
      if (!modifier) break;
      p.bump();
      s.operation_modifiers.emplace_back(*modifier);
    }
  }
  // 7. AS STRUCT / AS VALUE.
  if (p.check(TokenType::As)) {
    p.bump();
    if (p.match_identifier("STRUCT")) {
      s.kind = "STRUCT";
    } else if (p.match_identifier("VALUE")) {
      s.kind = "VALUE";
    } else {
      --p.position;
    }
  }
  // 8. Projections.
  TW_TRY(s.expressions, parse_select_expressions(p));
  // 9. EXCLUDE (Redshift).
  if (p.features().exclude_after_projection) {
    bool read_list = false;
    if (!s.expressions.empty()) {
      Expression& last = s.expressions.back();
      if (auto* a = last.get_if<Kind::Alias>()) {
        const bool follows =
            !p.at_end() &&
            (p.check(TokenType::Identifier) || p.check(TokenType::QuotedIdentifier) ||
             p.check(TokenType::Var) || p.check(TokenType::LParen) || p.check_identifier_like());
        if (word_equal(a->alias.name, "exclude") && follows) {
          Expression inner = std::move(a->this_);
          last = std::move(inner);
          read_list = true;
        }
      }
    }
    if (!read_list && p.match(TokenType::Exclude)) read_list = true;
    if (read_list) {
      TW_TRY(s.exclude, parse_exclude_list(p));
    }
  }
  // 10. INTO.
  std::vector<Expression> targets;
  ast::SelectInto into;
  bool has_into = false;
  if (p.match_text_seq({"BULK", "COLLECT", "INTO"})) {
    has_into = true;
    into.bulk_collect = true;
    do {
      TW_TRY(auto t, parse_expression_stacked(p));
      targets.push_back(std::move(t));
    } while (p.match(TokenType::Comma));
  } else if (p.match(TokenType::Into)) {
    has_into = true;
    if (p.match(TokenType::Temporary) || p.match_text("TEMP")) {
      into.temporary = true;
    } else if (p.match_text("UNLOGGED")) {
      into.unlogged = true;
    }
    TW_TRY(auto table, parse_table_ref(p));
    targets.push_back(box_table_ref(std::move(table)));
    while (p.match(TokenType::Comma)) {
      TW_TRY(auto t, parse_expression_stacked(p));
      targets.push_back(std::move(t));
    }
  }
  if (has_into) {
    if (targets.size() == 1) {
      into.this_ = std::move(targets.front());
    } else {
      into.this_ = Expression::unit(Kind::Null);
      into.expressions = std::move(targets);
    }
    s.into = std::move(into);
  }
  return {};
}

// HANA marks the queries that use its own result clauses.
std::optional<DialectType> compute_source_dialect(const Parser& p, const ast::Select& s) {
  if (!p.features().result_clauses) return std::nullopt;
  bool any = s.total_rowcount || s.result_serialization.has_value() || s.query_collation.has_value() ||
             !s.query_hints.empty();
  for (const auto& lock : s.locks) any = any || lock.ignore_locked;
  if (!any) return std::nullopt;
  return DialectType::Hana;
}

// Both steps of the LIMIT and OFFSET tail that read "LIMIT offset, count".
struct ReadLimit {
  ast::Limit limit;
  std::optional<ast::Offset> offset;
};

// What the clause steps read besides the Select record: the Vertica
// extensions, the LIMIT ... WITH TIES mark and the ClickHouse LIMIT that
// follows LIMIT ... BY.
struct SelectExtras {
  std::optional<ast::VerticaTimeseries> timeseries;
  std::optional<ast::VerticaMatch> match_clause;
  std::optional<ast::Over> limit_over;
  bool limit_with_ties = false;
  std::optional<ReadLimit> outer_limit;
};

// FROM, joins, PIVOT / UNPIVOT after joins, LATERAL VIEW.
Status parse_source_clauses(Parser& p, ast::Select& s) {
  if (p.match(TokenType::From)) {
    TW_TRY(auto items, parse_from_list(p));
    ast::From from;
    from.expressions = std::move(items);
    s.from = std::move(from);
  }
  TW_TRY(s.joins, parse_joins(p));
  while (!s.joins.empty() && (p.check(TokenType::Pivot) || p.check(TokenType::Unpivot))) {
    const bool pivot = p.check(TokenType::Pivot);
    p.bump();
    if (pivot) {
      TW_TRY(auto pv, parse_pivot(p, Expression::unit(Kind::Null)));
      s.joins.back().pivots.push_back(std::move(pv));
    } else {
      TW_TRY(auto up, parse_unpivot(p, Expression::unit(Kind::Null)));
      s.joins.back().pivots.push_back(std::move(up));
    }
  }
  TW_TRY(s.lateral_views, parse_lateral_views(p));
  return {};
}

// PREWHERE, WHERE.
Status parse_filter_clauses(Parser& p, ast::Select& s) {
  if (p.match(TokenType::Prewhere)) {
    TW_TRY(auto e, parse_expression_stacked(p));
    s.prewhere = std::move(e);
  }
  if (p.match(TokenType::Where)) {
    p.move_previous_trailing_comments_forward();
    TW_TRY(auto e, parse_expression_stacked(p));
    ast::Where w;
    w.this_ = std::move(e);
    s.where_clause = std::move(w);
  }
  return {};
}

// Vertica TIMESERIES alias AS 'interval' OVER (...).
Result<std::optional<ast::VerticaTimeseries>> parse_timeseries(Parser& p) {
  if (!(p.features().timeseries_clause && p.match_text_seq({"TIMESERIES"}))) {
    return std::optional<ast::VerticaTimeseries>{};
  }
  TW_TRY(auto alias, expect_identifier(p));
  TW_CHECK(p.expect(TokenType::As));
  TW_TRY(auto interval, p.expect_string());
  TW_CHECK(p.expect(TokenType::Over));
  TW_TRY(auto over, parse_window_spec(p));
  if (over.window_name || over.frame || over.order_by.size() != 1) {
    return p.error_at_current("TIMESERIES requires one ORDER BY expression and no frame");
  }
  ast::VerticaTimeseries ts;
  ts.alias = std::move(alias);
  ts.interval = make_string_literal(std::move(interval));
  ts.over = std::move(over);
  return std::optional<ast::VerticaTimeseries>(std::move(ts));
}

// START WITH / CONNECT BY, in either order.
Status parse_connect_clauses(Parser& p, ast::Select& s) {
  std::optional<Expression> start;
  if (p.check(TokenType::Start) && p.check_next(TokenType::With)) {
    p.position += 2;
    TW_TRY(auto e, parse_expression_stacked(p));
    start = std::move(e);
  }
  if (p.check(TokenType::Connect) && p.check_next(TokenType::By)) {
    p.position += 2;
    ast::Connect c;
    if (p.match(TokenType::NoCycle)) c.nocycle = true;
    TW_TRY(c.connect, parse_connect_condition(p));
    if (!start && p.check(TokenType::Start) && p.check_next(TokenType::With)) {
      p.position += 2;
      TW_TRY(auto e, parse_expression_stacked(p));
      start = std::move(e);
    }
    c.start = std::move(start);
    s.connect = std::move(c);
  } else if (start) {
    return p.error_at_current("START WITH without CONNECT BY");
  }
  return {};
}

// GROUP BY (and the ClickHouse WITH TOTALS / ROLLUP / CUBE shorthand), HAVING.
Status parse_grouping_clauses(Parser& p, ast::Select& s) {
  if (p.check(TokenType::Group)) {
    if (p.check_next(TokenType::By)) {
      std::vector<std::string> comments = p.current()->comments();
      p.position += 2;
      TW_TRY(auto gb, parse_group_by(p));
      if (!gb.comments.empty()) [[unlikely]]
        comments.insert(comments.end(), std::make_move_iterator(gb.comments.begin()),
                        std::make_move_iterator(gb.comments.end()));
      gb.comments = std::move(comments);
      s.group_by = std::move(gb);
    }
  } else if (p.features().with_totals && p.check(TokenType::With) &&
             (p.check_next_identifier("TOTALS") || p.check_next(TokenType::Rollup) ||
              p.check_next(TokenType::Cube))) {
    p.bump();
    ast::GroupBy gb;
    gb.totals = p.match_identifier("TOTALS");
    if (p.match(TokenType::Rollup)) {
      gb.expressions.push_back(Expression::make<Kind::Rollup>());
    } else if (p.match(TokenType::Cube)) {
      gb.expressions.push_back(Expression::make<Kind::Cube>());
    }
    if (!gb.totals && p.check(TokenType::With) && p.check_next_identifier("TOTALS")) {
      p.position += 2;
      gb.totals = true;
    }
    s.group_by = std::move(gb);
  }
  if (p.check(TokenType::Having)) {
    ast::Having h;
    h.comments = p.current()->comments();
    p.bump();
    TW_TRY(h.this_, parse_expression_stacked(p));
    s.having = std::move(h);
  }
  return {};
}

// QUALIFY before WINDOW, WINDOW, QUALIFY after WINDOW.
Status parse_window_clauses(Parser& p, ast::Select& s) {
  if (p.match(TokenType::Qualify)) {
    ast::Qualify q;
    TW_TRY(q.this_, parse_expression_stacked(p));
    s.qualify = std::move(q);
  }
  if (p.check(TokenType::Window) && (p.check_next(TokenType::Var) || p.check_next(TokenType::Identifier))) {
    p.bump();
    TW_TRY(auto windows, parse_window_clause(p));
    s.windows = std::move(windows);
  }
  if (!s.qualify && p.match(TokenType::Qualify)) {
    ast::Qualify q;
    TW_TRY(q.this_, parse_expression_stacked(p));
    s.qualify = std::move(q);
    s.qualify_after_window = true;
  }
  return {};
}

// DISTRIBUTE BY, CLUSTER BY, SORT BY, ORDER [SIBLINGS] BY.
Status parse_ordering_clauses(Parser& p, ast::Select& s) {
  if (p.check(TokenType::Distribute) && p.check_next(TokenType::By)) {
    p.position += 2;
    ast::DistributeBy d;
    TW_TRY(d.expressions, parse_distribute_by_list(p));
    s.distribute_by = std::move(d);
  }
  if (p.check(TokenType::Cluster) && p.check_next(TokenType::By)) {
    p.position += 2;
    ast::ClusterBy c;
    TW_TRY(c.expressions, parse_cluster_by_list(p));
    s.cluster_by = std::move(c);
  }
  if (p.check(TokenType::Sort) && p.check_next(TokenType::By)) {
    p.position += 2;
    ast::SortBy sb;
    TW_TRY(sb.expressions, parse_ordered(p));
    s.sort_by = std::move(sb);
  }
  if (p.check(TokenType::Order)) {
    std::vector<std::string> comments = p.current()->comments();
    std::optional<bool> siblings;
    if (p.check_next(TokenType::Siblings) && type_at(p, 2) == TokenType::By) {
      p.position += 3;
      siblings = true;
    } else if (p.check_next(TokenType::By)) {
      p.position += 2;
      siblings = false;
    }
    if (siblings) {
      TW_TRY(auto ob, parse_order_by_items(p, *siblings));
      if (!ob.comments.empty()) [[unlikely]]
        comments.insert(comments.end(), std::make_move_iterator(ob.comments.begin()),
                        std::make_move_iterator(ob.comments.end()));
      ob.comments = std::move(comments);
      s.order_by = std::move(ob);
    }
  }
  return {};
}

// The node the clauses before LIMIT end with: the last ORDER BY key, the
// HAVING or WHERE condition, the last GROUP BY item, join or FROM source
// (nullptr when none is there).
const Expression* last_clause_node(const ast::Select& s) {
  if (s.order_by && !s.order_by->expressions.empty()) return &s.order_by->expressions.back().this_;
  if (s.having) return &s.having->this_;
  if (s.group_by && !s.group_by->expressions.empty()) return &s.group_by->expressions.back();
  if (s.where_clause) return &s.where_clause->this_;
  if (!s.joins.empty()) return s.joins.back().on ? &*s.joins.back().on : &s.joins.back().this_;
  if (s.from && !s.from->expressions.empty()) return &s.from->expressions.back();
  return nullptr;
}

// Whether `node` (none: no) holds `comments`, the trailing comments of its
// last token, and writes them.
bool clause_holds_comments(const Expression* node, const std::vector<std::string>& comments) {
  if (!node) return false;
  if (const auto* table = node->get_if<Kind::Table>()) return table->trailing_comments == comments;
  return right_edge_holds_comments(*node, comments);
}

// LIMIT (with the LIMIT offset, count form), the Vertica LIMIT ... OVER
// (...), and LIMIT n WITH TIES.
Status parse_limit_clause(Parser& p, ast::Select& s, SelectExtras& extras) {
  if (p.check(TokenType::Limit)) {
    // The comments before LIMIT, unless the clause before it holds them
    // (they are written there).
    std::vector<std::string> comments;
    if (const auto& before = p.previous_trailing_comments(); !before.empty()) [[unlikely]] {
      if (!clause_holds_comments(last_clause_node(s), before)) comments = before;
    }
    for (const auto& c : p.current()->comments()) comments.push_back(c);
    p.bump();
    if (match_limit_all(p)) return {};
    for (std::string& c : p.take_comments_after_separator()) comments.push_back(std::move(c));
    TW_TRY(auto first, parse_limit_value(p));
    ast::Limit limit;
    if (p.match(TokenType::Comma)) {
      // A PERCENT on the offset of the two-value form has no meaning and is
      // refused rather than dropped.
      if (first.percent) return p.error_at_current("Invalid LIMIT offset/count combination");
      TW_TRY(auto count, parse_expression_stacked(p));
      ast::Offset off;
      off.this_ = std::move(first.value);
      s.offset = std::move(off);
      limit.this_ = std::move(count);
    } else {
      limit.this_ = std::move(first.value);
      limit.percent = first.percent;
    }
    // The comments after the value (where LIMIT's own are written), unless
    // the value holds them.
    if (const auto& after = p.previous_trailing_comments();
        !after.empty() && !right_edge_holds_comments(limit.this_, after)) [[unlikely]]
      comments.insert(comments.end(), after.begin(), after.end());
    limit.comments = std::move(comments);
    if (limit.percent || !is_unbounded_limit(p, limit.this_)) s.limit = std::move(limit);
  }
  if (s.limit && p.features().limit_over && p.match(TokenType::Over)) {
    TW_TRY(auto over, parse_window_spec(p));
    extras.limit_over = std::move(over);
  }
  // LIMIT n WITH TIES is kept as the equivalent FETCH FIRST n ROWS WITH
  // TIES (the Limit record has no place for it), see parse_fetch_clauses.
  if (s.limit && p.check(TokenType::With) && p.check_next(TokenType::Ties)) {
    p.position += 2;
    extras.limit_with_ties = true;
  }
  return {};
}

// OFFSET [ROW|ROWS] [LIMIT n].
Status parse_offset_clause(Parser& p, ast::Select& s) {
  if (!s.offset && p.check(TokenType::Offset)) {
    p.bump();
    ast::Offset off;
    TW_TRY(off.this_, parse_expression_stacked(p));
    if (p.match(TokenType::Row) || p.match(TokenType::Rows)) off.rows = true;
    s.offset = std::move(off);
    if (!s.limit && p.match(TokenType::Limit)) {
      TW_TRY(auto v, parse_limit_value(p));
      ast::Limit limit;
      limit.this_ = std::move(v.value);
      limit.percent = v.percent;
      if (limit.percent || !is_unbounded_limit(p, limit.this_)) s.limit = std::move(limit);
    }
  }
  return {};
}

// ClickHouse LIMIT n BY ... [LIMIT [offset,] count].
Status parse_limit_by_clause(Parser& p, ast::Select& s, SelectExtras& extras) {
  if (!(s.limit && p.features().limit_by && p.check(TokenType::By))) return {};
  p.bump();
  std::vector<Expression> by;
  if (!p.at_end()) {
    TW_TRY(by, parse_argument_list(p));
  }
  if (by.empty()) return p.error_at_current("Expected expression after LIMIT BY");
  s.limit_by = std::move(by);
  if (p.match(TokenType::Limit)) {
    ReadLimit rl;
    TW_TRY(auto first, parse_expression_stacked(p));
    if (p.match(TokenType::Comma)) {
      TW_TRY(auto count, parse_expression_stacked(p));
      ast::Offset off;
      off.this_ = std::move(first);
      rl.offset = std::move(off);
      rl.limit.this_ = std::move(count);
    } else {
      rl.limit.this_ = std::move(first);
    }
    extras.outer_limit = std::move(rl);
  }
  return {};
}

// HANA TOTAL ROWCOUNT, FETCH, and the FETCH that LIMIT n WITH TIES becomes.
Status parse_fetch_clauses(Parser& p, ast::Select& s, const SelectExtras& extras) {
  if (s.limit && p.features().result_clauses && p.match_text_seq({"TOTAL", "ROWCOUNT"})) {
    s.total_rowcount = true;
  }
  if (p.match(TokenType::Fetch)) {
    TW_TRY(auto fetch, parse_fetch_clause(p));
    if (s.limit) return p.error_at_current("LIMIT and FETCH cannot be combined in the same query");
    s.fetch = std::move(fetch);
  }
  if (extras.limit_with_ties) {
    ast::Fetch f;
    f.direction = "FIRST";
    f.count = std::move(s.limit->this_);
    f.percent = s.limit->percent;
    f.rows = true;
    f.with_ties = true;
    s.limit.reset();
    s.fetch = std::move(f);
  }
  return {};
}

// Sampling, locking / FOR XML / FOR JSON, HANA result clauses, OPTION /
// FOR BROWSE, SETTINGS and FORMAT.
Status parse_trailing_clauses(Parser& p, ast::Select& s) {
  // Most queries end here: the input ends, or a parenthesis, a comma or a
  // set operation follows, and none of the clauses below starts so.
  if (p.at_end()) return {};
  switch (p.peek_type()) {
    case TokenType::Comma:
    case TokenType::RParen:
    case TokenType::Semicolon:
    case TokenType::Eof:
    case TokenType::Union:
    case TokenType::Intersect:
    case TokenType::Except:
      return {};
    default:
      break;
  }
  TW_TRY(s.sample, parse_query_sample(p));
  {
    TW_TRY(auto lf, parse_lock_and_for_clauses(p));
    s.locks = std::move(lf.locks);
    s.for_xml = std::move(lf.for_xml);
    s.for_json = std::move(lf.for_json);
  }
  {
    TW_TRY(auto hr, parse_hana_result_clauses(p));
    s.result_serialization = std::move(hr.result_serialization);
    s.query_collation = std::move(hr.query_collation);
    s.query_hints = std::move(hr.query_hints);
  }
  if (p.features().for_browse && p.check(TokenType::For) && p.check_next_identifier("BROWSE")) {
    p.position += 2;
    s.option = "FOR BROWSE";
  } else {
    s.option = parse_query_option_text(p);
  }
  {
    TW_TRY(auto qs, parse_clickhouse_query_settings(p));
    s.settings = std::move(qs.settings);
    s.format = std::move(qs.format);
  }
  return {};
}

// The ClickHouse LIMIT after LIMIT ... BY applies to the rows that LIMIT BY
// left; the Select has one limit, so the query becomes the source of an
// outer SELECT * that carries that limit (SETTINGS and FORMAT move out with
// it, since they belong to the whole statement).
Expression wrap_in_outer_limit(ast::Select s, ReadLimit outer_limit) {
  ast::Select outer;
  outer.expressions.push_back(Expression::make<Kind::Star>());
  outer.settings = std::move(s.settings);
  s.settings.reset();
  outer.format = std::move(s.format);
  s.format.reset();
  outer.limit = std::move(outer_limit.limit);
  outer.offset = std::move(outer_limit.offset);
  ast::Subquery sq;
  sq.this_ = Expression::make<Kind::Select>(std::move(s));
  ast::From from;
  from.expressions.push_back(Expression::make<Kind::Subquery>(std::move(sq)));
  outer.from = std::move(from);
  return Expression::make<Kind::Select>(std::move(outer));
}

}  // namespace

// Each clause is read once, at its fixed place in this order.
Result<Expression> parse_select(Parser& p) {
  // The record is filled in its node: a Select is large to move.
  Expression node = Expression::make<Kind::Select>();
  ast::Select& s = node.get<Kind::Select>();
  TW_CHECK(parse_select_head(p, s));
  SelectExtras extras;

  TW_CHECK(parse_source_clauses(p, s));
  TW_CHECK(parse_filter_clauses(p, s));
  TW_TRY(extras.timeseries, parse_timeseries(p));
  TW_CHECK(parse_connect_clauses(p, s));
  TW_CHECK(parse_grouping_clauses(p, s));
  TW_TRY(extras.match_clause, parse_vertica_match(p));
  TW_CHECK(parse_window_clauses(p, s));
  TW_CHECK(parse_ordering_clauses(p, s));
  TW_CHECK(parse_limit_clause(p, s, extras));
  TW_CHECK(parse_offset_clause(p, s));
  TW_CHECK(parse_limit_by_clause(p, s, extras));
  TW_CHECK(parse_fetch_clauses(p, s, extras));
  TW_CHECK(parse_trailing_clauses(p, s));

  if (extras.match_clause && (s.distinct || s.group_by || s.having)) {
    return p.error_at_current("MATCH cannot be combined with DISTINCT, GROUP BY or HAVING");
  }
  // The Vertica extensions only when one of them was read.
  if (extras.timeseries || extras.match_clause || extras.limit_over) {
    ast::VerticaSelectExtensions v;
    v.timeseries = std::move(extras.timeseries);
    v.match_clause = std::move(extras.match_clause);
    v.limit_over = std::move(extras.limit_over);
    s.vertica = std::move(v);
  }
  s.source_dialect = compute_source_dialect(p, s);

  if (extras.outer_limit) return wrap_in_outer_limit(std::move(s), std::move(*extras.outer_limit));
  return node;
}

}  // namespace tarnwick
