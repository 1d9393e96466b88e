// Window function forms (ROW_NUMBER, RANK, DENSE_RANK, PERCENT_RANK,
// CUME_DIST, NTILE, LEAD, LAG, FIRST_VALUE, LAST_VALUE, NTH_VALUE) and
// TRANSLATE(s USING conversion). The OVER clause is read afterwards with the
// other clauses after a call.
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "expressions/nodes/window_functions.h"
#include "parser/functions/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// Reads one expression before looking for a comma, so it cannot return an empty list; callers test
// for the closing parenthesis first and consume it themselves.
Result<std::vector<Expression>> comma_expressions(Parser& p) {
  std::vector<Expression> out;
  do {
    TW_TRY(Expression e, parse_expression_stacked(p));
    out.push_back(std::move(e));
  } while (p.match(TT::Comma));
  return out;
}

// ORDER BY items at the cursor; none when ORDER does not follow.
Result<std::optional<std::vector<ast::Ordered>>> order_by_opt(Parser& p) {
  using R = std::optional<std::vector<ast::Ordered>>;
  // The two words can arrive as a single OrderBy token or as Order followed by By, so both shapes
  // are handled.
  if (p.match(TT::OrderBy)) {
    TW_TRY(std::vector<ast::Ordered> items, parse_ordered(p));
    return R(std::move(items));
  }
  // Once ORDER is consumed there is no way back, and a missing BY is an error instead of an empty
  // result.
  if (!p.match(TT::Order)) return R{};
  TW_TRY(const Token* by, p.expect(TT::By));
  (void)by;
  TW_TRY(std::vector<ast::Ordered> items, parse_ordered(p));
  return R(std::move(items));
}

// The record type is looked up from the kind, so this body serves RANK, PERCENT_RANK and
// CUME_DIST. The parentheses hold either ORDER BY items or plain arguments, not both; RANK()
// leaves both fields empty.
template <Kind K>
Result<Expression> rank_like(Parser& p) {
  typename ast::KindRecord<K>::type r;
  if (!p.check(TT::RParen)) {
    TW_TRY(r.order_by, order_by_opt(p));
    if (!r.order_by) {
      TW_TRY(r.args, comma_expressions(p));
    }
  }
  TW_CHECK(expect_rparen(p));
  return Expression::make<K>(std::move(r));
}

Result<Expression> parse_ntile(Parser& p, const CallName& name) {
  ast::NTileFunc n;
  if (!p.check(TT::RParen)) {
    TW_TRY(Expression buckets, parse_expression_stacked(p));
    // Only with loose_window_calls does a second argument turn the call into a plain one.
    // Elsewhere the comma is still there at expect_rparen and fails.
    if (p.features().loose_window_calls && p.check(TT::Comma)) {
      // Further arguments have no field of their own: the call keeps them all.
      std::vector<Expression> args;
      args.push_back(std::move(buckets));
      while (p.match(TT::Comma)) {
        TW_TRY(Expression more, parse_expression_stacked(p));
        args.push_back(std::move(more));
      }
      TW_CHECK(expect_rparen(p));
      return make_named_function(name.written, std::move(args));
    }
    n.num_buckets = std::move(buckets);
  }
  // Reached with or without a bucket count. For NTILE() the cursor is on the closing parenthesis,
  // so this finds nothing and both fields stay unset.
  TW_TRY(n.order_by, order_by_opt(p));
  TW_CHECK(expect_rparen(p));
  return Expression::make<Kind::NTile>(std::move(n));
}

Result<Expression> parse_lead_lag(Parser& p, const CallName& name) {
  ast::LeadLagFunc l;
  TW_TRY(l.this_, parse_expression_stacked(p));
  if (p.match(TT::Comma)) {
    // The default can follow only an offset, so LAG(x, 1, 0) sets offset to 1 and default_ to 0,
    // and LAG(x) leaves both unset.
    TW_TRY(l.offset, parse_expression_stacked(p));
    if (p.match(TT::Comma)) {
      TW_TRY(l.default_, parse_expression_stacked(p));
    }
  }
  l.ignore_nulls = read_null_treatment(p);
  TW_CHECK(expect_rparen(p));
  // The null treatment may stand inside or after the parentheses: LEAD(x IGNORE NULLS) or LEAD(x)
  // IGNORE NULLS. The outer place is tried only if the inner one gave nothing, so the first
  // reading is not overwritten.
  if (!l.ignore_nulls) l.ignore_nulls = read_null_treatment(p);
  if (name.upper == "LEAD") return Expression::make<Kind::Lead>(std::move(l));
  return Expression::make<Kind::Lag>(std::move(l));
}

Result<Expression> parse_first_last_value(Parser& p, const CallName& name) {
  ast::ValueFunc v;
  TW_TRY(v.this_, parse_expression_stacked(p));
  // ORDER is accepted only with BY behind it, before the cursor moves. The step is then one token
  // for the joined form and two for the separate words.
  if (p.check(TT::OrderBy) || (p.check(TT::Order) && p.check_next(TT::By))) {
    p.position += p.check(TT::OrderBy) ? 1 : 2;
    TW_TRY(v.order_by, parse_ordered(p));
  }
  v.ignore_nulls = read_null_treatment(p);
  // A flag is looked for only when no null treatment was written. FIRST_VALUE(x, TRUE) gives the
  // same ignore_nulls value as FIRST_VALUE(x IGNORE NULLS).
  if (!v.ignore_nulls && p.match(TT::Comma)) {
    TW_TRY(Expression flag, parse_expression_stacked(p));
    const auto* b = flag.get_if<Kind::Boolean>();
    // The pointer is null when the flag is not a Boolean literal, so it is tested before its
    // value; FALSE and expressions such as a column both take this branch.
    if (!(b && b->value_)) {
      // Only TRUE has a meaning the node can hold: any other second
      // argument stays on a plain call.
      if (!v.order_by.empty())
        return p.error_at_current("Expected TRUE as the null flag of " + std::string(name.upper));
      TW_CHECK(expect_rparen(p));
      std::vector<Expression> args;
      args.push_back(std::move(v.this_));
      args.push_back(std::move(flag));
      return make_named_function(name.written, std::move(args));
    }
    v.ignore_nulls = true;
  }
  TW_CHECK(expect_rparen(p));
  if (!v.ignore_nulls) v.ignore_nulls = read_null_treatment(p);
  if (name.upper == "FIRST_VALUE") return Expression::make<Kind::FirstValue>(std::move(v));
  return Expression::make<Kind::LastValue>(std::move(v));
}

Result<Expression> parse_nth_value(Parser& p) {
  ast::NthValueFunc n;
  TW_TRY(n.this_, parse_expression_stacked(p));
  TW_TRY(const Token* comma, p.expect(TT::Comma));
  (void)comma;
  TW_TRY(n.offset, parse_expression_stacked(p));
  n.ignore_nulls = read_null_treatment(p);
  TW_CHECK(expect_rparen(p));
  // FROM may also open the query's FROM clause, so the word after it is checked before either is
  // consumed: NTH_VALUE(x, 2) FROM t leaves FROM for the query. FIRST and LAST are matched by
  // token type or by text. With neither, from_first keeps its initial state.
  if (p.check(TT::From) && (p.check_next(TT::First) || text_at_offset(p, 1, "FIRST"))) {
    p.position += 2;
    n.from_first = true;
  } else if (p.check(TT::From) && (p.check_next(TT::Last) || text_at_offset(p, 1, "LAST"))) {
    p.position += 2;
    n.from_first = false;
  }
  if (!n.ignore_nulls) n.ignore_nulls = read_null_treatment(p);
  return Expression::make<Kind::NthValue>(std::move(n));
}

}  // namespace

namespace parser_detail {

// The first argument is common to both forms and the token after it decides: USING builds
// TranslateCharacters, anything else is read as an ordinary call such as TRANSLATE(s, 'a', 'b').
Result<Expression> parse_translate_using(Parser& p, const CallName& name) {
  TW_TRY(Expression source, parse_expression_stacked(p));
  if (p.match(TT::Using)) {
    ast::TranslateCharacters t;
    TW_TRY(t.expression, parse_expression_stacked(p));
    // The words must both be present for with_error to be set; otherwise the field stays unset.
    if (p.match_text_seq({"WITH", "ERROR"})) t.with_error = boolean_node(true);
    TW_CHECK(expect_rparen(p));
    t.this_ = std::move(source);
    return Expression::make<Kind::TranslateCharacters>(std::move(t));
  }
  std::vector<Expression> args;
  args.push_back(std::move(source));
  if (p.match(TT::Comma)) {
    std::vector<Expression> rest;
    TW_TRY(rest, parse_argument_list(p, 0));
    for (auto& e : rest) args.push_back(std::move(e));
  }
  TW_CHECK(expect_rparen(p));
  return make_named_function(name.written, std::move(args));
}

Result<Expression> parse_window_function(Parser& p, const CallName& name) {
  const std::string_view c = name.canonical;
  if (c == "ROW_NUMBER") {
    // An empty call needs no record, so a bare node of the kind is enough. With arguments
    // ROW_NUMBER has nowhere to hold them and becomes a plain Function.
    if (p.match(TT::RParen)) return Expression::unit(Kind::RowNumber);
    std::vector<Expression> args;
    TW_TRY(args, parse_function_call_args(p));
    TW_CHECK(expect_rparen(p));
    ast::Function f;
    f.name = std::string(name.written);
    f.args = std::move(args);
    // Taken after expect_rparen so that the previous token is the closing parenthesis and comments
    // written behind the call are the ones kept.
    f.trailing_comments = p.previous_trailing_comments();
    return Expression::make<Kind::Function>(std::move(f));
  }
  if (c == "RANK") return rank_like<Kind::Rank>(p);
  if (c == "PERCENT_RANK") return rank_like<Kind::PercentRank>(p);
  if (c == "CUME_DIST") return rank_like<Kind::CumeDist>(p);
  // Unlike the ranks above, DENSE_RANK reads only plain arguments inside its parentheses and does
  // not look for ORDER BY.
  if (c == "DENSE_RANK") {
    ast::DenseRank d;
    if (!p.check(TT::RParen)) {
      TW_TRY(d.args, comma_expressions(p));
    }
    TW_CHECK(expect_rparen(p));
    return Expression::make<Kind::DenseRank>(std::move(d));
  }
  if (c == "NTILE") return parse_ntile(p, name);
  if (c == "LEAD" || c == "LAG") return parse_lead_lag(p, name);
  if (c == "FIRST_VALUE" || c == "LAST_VALUE") return parse_first_last_value(p, name);
  // NTH_VALUE is the fallback, not a tested name, so the caller must pass only names this function
  // handles. A new window name needs its own branch above this line.
  return parse_nth_value(p);
}

}  // namespace parser_detail

}  // namespace tarnwick
