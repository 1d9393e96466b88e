// Aggregate calls (the registry's aggregate group, COUNT, string
// aggregation, LIST / MAP / ARRAY), the generic call with its aggregate
// clauses, and the clauses after a finished call.
#include <type_traits>

#include "expressions/kind_traits.h"
#include "expressions/nodes.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "function_registry/registry.h"
#include "parser/functions/internal.h"
#include "tokens/function_names.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// The node kind of the common aggregate form, by canonical name.
Expression make_agg_kind(std::string_view canonical, ast::AggFunc a) {
  // Pairs a canonical name with a builder. The kind is a template argument of make, so each row
  // needs its own lambda; having no captures, it converts to a plain function pointer and the
  // table can be constexpr.
  struct Row {
    std::string_view name;
    Expression (*build)(ast::AggFunc&&);
  };
#define TW_AGG(NAME, K)                                                            \
  Row {                                                                            \
    NAME, [](ast::AggFunc&& f) { return Expression::make<Kind::K>(std::move(f)); } \
  }
  static constexpr Row kRows[] = {
      TW_AGG("SUM", Sum),
      TW_AGG("AVG", Avg),
      TW_AGG("MIN", Min),
      TW_AGG("MAX", Max),
      TW_AGG("MODE", Mode),
      TW_AGG("FIRST", First),
      TW_AGG("LAST", Last),
      TW_AGG("ANY_VALUE", AnyValue),
      TW_AGG("STDDEV", Stddev),
      TW_AGG("STDDEV_POP", StddevPop),
      TW_AGG("STDDEV_SAMP", StddevSamp),
      TW_AGG("VARIANCE", Variance),
      TW_AGG("VAR_POP", VarPop),
      TW_AGG("VAR_SAMP", VarSamp),
      TW_AGG("MEDIAN", Median),
      TW_AGG("BOOL_AND", LogicalAnd),
      TW_AGG("BOOL_OR", LogicalOr),
      TW_AGG("BIT_AND", BitwiseAndAgg),
      TW_AGG("BIT_OR", BitwiseOrAgg),
      TW_AGG("BIT_XOR", BitwiseXorAgg),
      TW_AGG("ARRAY_AGG", ArrayAgg),
      TW_AGG("ARRAY_CONCAT_AGG", ArrayConcatAgg),
      TW_AGG("APPROX_DISTINCT", ApproxDistinct),
      TW_AGG("APPROX_COUNT_DISTINCT", ApproxCountDistinct),
  };
#undef TW_AGG
  for (const Row& r : kRows) {
    if (r.name == canonical) return r.build(std::move(a));
  }
  // A canonical name without a row ends up as AnyValue, so an aggregate with its own node kind
  // needs a row above.
  return Expression::make<Kind::AnyValue>(std::move(a));
}

// Defined by exclusion: any name not listed here goes to parse_common_aggregate. A name that gets
// its own reader must be added here or be dispatched before this test in parse_aggregate_function.
bool is_common_aggregate(std::string_view canonical) {
  return canonical != "COUNT" && canonical != "STRING_AGG" && canonical != "GROUP_CONCAT" &&
         canonical != "LISTAGG" && canonical != "LIST" && canonical != "MAP" && canonical != "ARRAY";
}

// LIMIT e or LIMIT e, f inside an aggregate's parentheses.
Result<std::optional<Expression>> read_inner_limit(Parser& p, bool allow_pair) {
  using R = std::optional<Expression>;
  // Without LIMIT nothing is consumed and the optional is empty.
  if (!p.match(TT::Limit)) return R{};
  TW_TRY(Expression first, parse_expression_stacked(p));
  // With allow_pair, LIMIT 2, 5 becomes the Tuple (2, 5) in written order. Without it the comma
  // stays unread for the caller.
  if (allow_pair && p.match(TT::Comma)) {
    TW_TRY(Expression second, parse_expression_stacked(p));
    ast::Tuple t;
    t.expressions.push_back(std::move(first));
    t.expressions.push_back(std::move(second));
    return R(Expression::make<Kind::Tuple>(std::move(t)));
  }
  return R(std::move(first));
}

// ORDER BY may arrive as one OrderBy token or as Order followed by By. If neither form is at the
// cursor, the result is an empty list and nothing is consumed, so callers can call this
// unconditionally.
Result<std::vector<ast::Ordered>> read_inner_order_by(Parser& p) {
  if (!(p.check(TT::Order) && p.check_next(TT::By)) && !p.check(TT::OrderBy))
    return std::vector<ast::Ordered>{};
  if (p.check(TT::OrderBy)) {
    p.bump();
  } else {
    // Both tokens were confirmed by the first condition, so they can be skipped together.
    p.position += 2;
  }
  return parse_ordered(p);
}

// Lookahead only, for the same two token forms that read_inner_order_by accepts.
bool at_order_by(const Parser& p) {
  return p.check(TT::OrderBy) || (p.check(TT::Order) && p.check_next(TT::By));
}

// The common form of the aggregate group.
Result<Expression> parse_common_aggregate(Parser& p, const CallName& name) {
  bool distinct = false;
  // ALL is the default, so it is consumed and leaves distinct false. DISTINCT is tried only when
  // ALL is absent.
  if (!p.match(TT::All)) distinct = p.match(TT::Distinct);
  // Tested after the quantifier, so NAME(DISTINCT) also arrives here, with distinct set.
  if (p.match(TT::RParen)) {
    TW_TRY(std::optional<Expression> filter, parse_filter_clause_opt(p));
    if (name.upper == "MODE") {
      ast::AggFunc a;
      // MODE() is valid without an argument, as in MODE() WITHIN GROUP (ORDER BY x), so a null
      // node fills the argument slot.
      a.this_ = null_node();
      a.filter = std::move(filter);
      a.name = std::string(name.written);
      return Expression::make<Kind::Mode>(std::move(a));
    }
    if (p.features().plain_zero_argument_aggregates) {
      // A plain call has no place for DISTINCT or a filter: keep them on an
      // aggregate call of the name instead of dropping them.
      if (distinct || filter)
        return make_aggregate_function_node(name.written, {}, distinct, std::move(filter));
      return make_named_function(name.written, {});
    }
    return p.error_at_current_owned(std::string(name.upper) + " cannot have zero arguments");
  }
  TW_TRY(Expression first, parse_call_argument(p));
  if (p.match(TT::Comma)) {
    // These three names accept a boolean second argument as a null flag: FIRST(x, TRUE) builds the
    // same node as FIRST(x) IGNORE NULLS.
    const bool null_flag_name = name.upper == "LAST" || name.upper == "FIRST" || name.upper == "ANY_VALUE";
    TW_TRY(Expression second, parse_expression_stacked(p));
    // The closing parenthesis must come next, so a call with three or more arguments is never
    // folded into the flag form.
    if (null_flag_name && p.check(TT::RParen)) {
      // Only a literal TRUE is folded. For FALSE or another expression, second has not been moved
      // from and is pushed as an ordinary argument below.
      if (const auto* b = second.get_if<Kind::Boolean>(); b && b->value_) {
        p.bump();
        TW_TRY(std::optional<Expression> filter, parse_filter_clause_opt(p));
        ast::AggFunc a;
        a.this_ = std::move(first);
        a.ignore_nulls = true;
        a.distinct = distinct;
        a.filter = std::move(filter);
        a.name = std::string(name.written);
        // null_flag_name already limited upper to these three names, so the last branch can only
        // mean ANY_VALUE.
        return make_agg_kind(name.upper == "FIRST"  ? "FIRST"
                             : name.upper == "LAST" ? "LAST"
                                                    : "ANY_VALUE",
                             std::move(a));
      }
    }
    std::vector<Expression> args;
    args.push_back(std::move(first));
    args.push_back(std::move(second));
    while (p.match(TT::Comma)) {
      TW_TRY(Expression more, parse_expression_stacked(p));
      args.push_back(std::move(more));
    }
    // MIN(x, 3) in a dialect with the top-n form stays an aggregate, so it may carry ORDER BY and
    // FILTER. With three arguments it falls through to the plain call below.
    if (p.features().top_n_min_max && (name.canonical == "MIN" || name.canonical == "MAX") &&
        args.size() == 2) {
      std::vector<ast::Ordered> order;
      TW_TRY(order, read_inner_order_by(p));
      TW_CHECK(expect_rparen(p));
      TW_TRY(std::optional<Expression> filter, parse_filter_clause_opt(p));
      ast::AggregateFunction a;
      a.name = std::string(name.written);
      a.args = std::move(args);
      a.distinct = distinct;
      a.filter = std::move(filter);
      a.order_by = std::move(order);
      return Expression::make<Kind::AggregateFunction>(std::move(a));
    }
    TW_CHECK(expect_rparen(p));
    // Several arguments make a plain call; DISTINCT stays on it.
    ast::Function f;
    f.name = std::string(name.written);
    f.args = std::move(args);
    f.distinct = distinct;
    return Expression::make<Kind::Function>(std::move(f));
  }
  ast::AggFunc a;
  a.this_ = std::move(first);
  a.distinct = distinct;
  a.name = std::string(name.written);
  // Null treatment may stand inside the parentheses or after them. This reads the inner position;
  // the outer one is tried near the end only if nothing was found here.
  a.ignore_nulls = read_null_treatment(p);
  if (p.match(TT::Having)) {
    bool max = false;
    // The word is checked before it is consumed, so the error is reported at the unexpected token.
    // The flag stored beside the expression is true for MAX and false for MIN.
    if (p.check_text("MAX")) {
      max = true;
    } else if (!p.check_text("MIN")) {
      return p.error_at_current("Expected MAX or MIN after HAVING in aggregate");
    }
    p.bump();
    TW_TRY(Expression e, parse_expression_stacked(p));
    a.having_max = std::make_tuple(std::move(e), max);
  }
  // The order of these reads is the accepted clause order: null treatment, HAVING, ORDER BY,
  // LIMIT, then the closing parenthesis and FILTER. Moving one changes which calls parse.
  TW_TRY(a.order_by, read_inner_order_by(p));
  TW_TRY(a.limit, read_inner_limit(p, true));
  TW_CHECK(expect_rparen(p));
  TW_TRY(a.filter, parse_filter_clause_opt(p));
  // Tests whether a treatment was recorded, not its value, so an inner RESPECT NULLS also prevents
  // a second read.
  if (!a.ignore_nulls) a.ignore_nulls = read_null_treatment(p);
  // Compares the canonical name, so every spelling mapped to VARIANCE follows the dialect's
  // population meaning. The written spelling stays in a.name.
  if (p.features().variance_is_population && name.canonical == "VARIANCE") {
    return Expression::make<Kind::VarPop>(std::move(a));
  }
  return make_agg_kind(name.canonical, std::move(a));
}

// Builds a CountFunc for the star, ALL, DISTINCT, single-argument and empty forms. Several
// arguments without DISTINCT leave early as a plain named call, since CountFunc has one argument
// slot.
Result<Expression> parse_count(Parser& p, const CallName& name) {
  ast::CountFunc c;
  c.original_name = std::string(name.written);
  // COUNT() takes nothing here: the argument stays unset, star stays false, and the shared code
  // below consumes the parenthesis.
  if (p.check(TT::RParen)) {
  } else if (p.match(TT::Star)) {
    c.star = true;
  } else if (p.match(TT::All)) {
    TW_TRY(c.this_, parse_expression_stacked(p));
  } else if (p.match(TT::Distinct)) {
    c.distinct = true;
    TW_TRY(Expression first, parse_expression_stacked(p));
    // COUNT(DISTINCT a, b) stores the Tuple (a, b) as its one argument, while COUNT(DISTINCT a)
    // stores a itself without a tuple.
    if (p.check(TT::Comma)) {
      ast::Tuple t;
      t.expressions.push_back(std::move(first));
      while (p.match(TT::Comma)) {
        TW_TRY(Expression more, parse_expression_stacked(p));
        t.expressions.push_back(std::move(more));
      }
      c.this_ = Expression::make<Kind::Tuple>(std::move(t));
    } else {
      c.this_ = std::move(first);
    }
  } else {
    TW_TRY(Expression first, parse_expression_stacked(p));
    // The alias has to be read before the comma test, because it belongs to the first argument: in
    // COUNT(a AS x) the argument becomes an Alias node around a.
    if (p.features().aliases_anywhere && p.match(TT::As)) {
      TW_TRY(ast::Identifier alias, expect_identifier(p));
      ast::Alias a;
      a.this_ = std::move(first);
      a.alias = std::move(alias);
      first = Expression::make<Kind::Alias>(std::move(a));
    }
    // COUNT(a, b) returns from inside this block, so the null treatment and FILTER reads below do
    // not run for it.
    if (p.check(TT::Comma)) {
      std::vector<Expression> args;
      args.push_back(std::move(first));
      while (p.match(TT::Comma)) {
        TW_TRY(Expression more, parse_expression_stacked(p));
        args.push_back(std::move(more));
      }
      TW_CHECK(expect_rparen(p));
      return make_named_function(name.written, std::move(args));
    }
    c.this_ = std::move(first);
  }
  c.ignore_nulls = read_null_treatment(p);
  TW_CHECK(expect_rparen(p));
  TW_TRY(c.filter, parse_filter_clause_opt(p));
  // The position after the parenthesis is tried only when no null treatment was found inside them.
  if (!c.ignore_nulls) c.ignore_nulls = read_null_treatment(p);
  return Expression::make<Kind::Count>(std::move(c));
}

// Reads the clauses in a fixed order: DISTINCT, value, separator, ORDER BY, LIMIT, then FILTER
// after the parenthesis. STRING_AGG(x, ',' ORDER BY y LIMIT 3) fills every slot except distinct
// and filter.
Result<Expression> parse_string_agg(Parser& p) {
  ast::StringAggFunc s;
  s.distinct = p.match(TT::Distinct);
  TW_TRY(s.this_, parse_expression_stacked(p));
  if (p.match(TT::Comma)) {
    TW_TRY(s.separator, parse_expression_stacked(p));
  }
  if (at_order_by(p)) {
    TW_TRY(s.order_by, read_inner_order_by(p));
  }
  // Pairs are off here, so LIMIT takes a single expression.
  TW_TRY(s.limit, read_inner_limit(p, false));
  TW_CHECK(expect_rparen(p));
  TW_TRY(s.filter, parse_filter_clause_opt(p));
  return Expression::make<Kind::StringAgg>(std::move(s));
}

// Collects the comma-separated values first and decides afterwards what they mean, because a
// second value is either a separator or more text to join, depending on the dialect.
Result<Expression> parse_group_concat(Parser& p) {
  ast::GroupConcatFunc g;
  g.distinct = p.match(TT::Distinct);
  std::vector<Expression> values;
  TW_TRY(Expression first, parse_expression_stacked(p));
  values.push_back(std::move(first));
  while (p.match(TT::Comma)) {
    // The comma is already consumed at this point, so a clause word right after it ends the value
    // list instead of being parsed as a value.
    if (p.check_text("SEPARATOR") || p.check(TT::Order) || p.check(TT::OrderBy)) break;
    TW_TRY(Expression more, parse_expression_stacked(p));
    values.push_back(std::move(more));
  }
  // GROUP_CONCAT(a, b) gives value a with separator b where the dialect takes a separator
  // argument, and the value CONCAT(a, b) elsewhere. Three or more values are joined with CONCAT in
  // every dialect.
  if (values.size() == 1) {
    g.this_ = std::move(values[0]);
  } else if (values.size() == 2 && p.features().group_concat_separator_argument) {
    g.this_ = std::move(values[0]);
    g.separator = std::move(values[1]);
  } else {
    g.this_ = make_named_function("CONCAT", std::move(values));
  }
  if (at_order_by(p)) {
    TW_TRY(g.order_by, read_inner_order_by(p));
  }
  // Comes after ORDER BY, and replaces a separator that was taken from the second argument.
  if (p.match_text("SEPARATOR")) {
    TW_TRY(g.separator, parse_expression_stacked(p));
  }
  TW_TRY(g.limit, read_inner_limit(p, false));
  TW_CHECK(expect_rparen(p));
  TW_TRY(g.filter, parse_filter_clause_opt(p));
  return Expression::make<Kind::GroupConcat>(std::move(g));
}

// Handles only what stands inside the parentheses. WITHIN GROUP and FILTER after the call are not
// read here; parse_post_call_clauses reads such tails.
Result<Expression> parse_listagg(Parser& p) {
  ast::ListAggFunc l;
  l.distinct = p.match(TT::Distinct);
  TW_TRY(l.this_, parse_expression_stacked(p));
  if (p.match(TT::Comma)) {
    TW_TRY(l.separator, parse_expression_stacked(p));
  }
  // DuckDB's order inside the call: listagg(v, '-' ORDER BY v).
  if (at_order_by(p)) {
    TW_TRY(l.order_by, read_inner_order_by(p));
  }
  // The USING PARAMETERS form is a list of name = value pairs, as in USING PARAMETERS max_length =
  // 100, on_overflow = 'TRUNCATE'. The node is marked with the Vertica dialect, so this origin can
  // be told from the tree.
  if (p.features().using_parameters_calls && p.check(TT::Using) && p.check_next_identifier("PARAMETERS")) {
    l.source_dialect = DialectType::Vertica;
    p.position += 2;
    for (;;) {
      TW_TRY(std::string param, expect_identifier_name(p));
      TW_TRY(const Token* eq, p.expect(TT::Eq));
      (void)eq;
      TW_TRY(Expression value, parse_expression_stacked(p));
      // Parameter names match in any letter case. A name other than the three handled below is an
      // error rather than being dropped.
      const std::string lower = ascii_lower(param);
      if (lower == "on_overflow") {
        // The value was parsed as a general expression, so the string has to be unwrapped from its
        // literal. Anything that is not a string leaves text null and reaches the error branch.
        const auto* lit = value.get_if<Kind::Literal>();
        const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
        if (text && word_equal(text->_0, "TRUNCATE")) {
          l.on_overflow = ast::ListAggOverflow(ast::ListAggOverflow::Truncate{});
        } else if (text && word_equal(text->_0, "ERROR")) {
          l.on_overflow = ast::ListAggOverflow(ast::ListAggOverflow::Error{});
        } else {
          return p.error_at_current("LISTAGG on_overflow must be 'ERROR' or 'TRUNCATE'");
        }
      } else if (lower == "max_length") {
        l.max_length = std::move(value);
      } else if (lower == "separator") {
        // Replaces a separator given as the second positional argument.
        l.separator = std::move(value);
      } else {
        return p.error_at_current_owned("Unknown LISTAGG parameter: " + lower);
      }
      if (!p.match(TT::Comma)) break;
    }
  }
  // The set test comes first, so once a parameter has given on_overflow, the ON token is not
  // consumed here.
  if (!l.on_overflow && p.match(TT::On) && p.match_identifier("OVERFLOW")) {
    if (p.match_identifier("ERROR")) {
      l.on_overflow = ast::ListAggOverflow(ast::ListAggOverflow::Error{});
    } else if (p.match(TT::Truncate) || p.match_text("TRUNCATE")) {
      ast::ListAggOverflow::Truncate t;
      if (p.check(TT::String)) {
        TW_TRY(t.filler, parse_expression_stacked(p));
      }
      // The count is on by default: TRUNCATE alone and TRUNCATE WITH COUNT both set with_count,
      // and only WITHOUT clears it. TRUNCATE '...' WITHOUT COUNT gives the filler '...' and false.
      if (p.match(TT::With)) {
        p.match_identifier("COUNT");
        t.with_count = true;
      } else if (p.match_identifier("WITHOUT")) {
        p.match_identifier("COUNT");
        t.with_count = false;
      } else {
        t.with_count = true;
      }
      l.on_overflow = ast::ListAggOverflow(std::move(t));
    }
  }
  TW_CHECK(expect_rparen(p));
  return Expression::make<Kind::ListAgg>(std::move(l));
}

// MAP and ARRAY end as plain named calls. LIST can also carry DISTINCT, ORDER BY, LIMIT and
// FILTER, and becomes an aggregate node when one of them is present or the dialect treats the name
// as an aggregate.
Result<Expression> parse_list_map_array(Parser& p, const CallName& name) {
  std::vector<Expression> args;
  // A bare query, as in ARRAY(SELECT x FROM t), has to be caught before the expression list is
  // tried. It is read as a whole statement and becomes the single argument.
  if (name.canonical == "ARRAY" && (p.check(TT::Select) || p.check(TT::With))) {
    TW_TRY(Expression q, parse_statement(p));
    TW_CHECK(expect_rparen(p));
    args.push_back(std::move(q));
    return make_named_function(name.written, std::move(args));
  }
  if (name.canonical != "LIST") {
    if (!p.check(TT::RParen)) {
      TW_TRY(args, parse_expression_list(p));
    }
    // ARRAY((SELECT 1) UNION (SELECT 2)): the argument is a whole query.
    if (args.size() == 1) {
      TW_TRY(args[0], continue_parenthesized_query(p, std::move(args[0])));
    }
    TW_CHECK(expect_rparen(p));
    return make_named_function(name.written, std::move(args));
  }
  const bool distinct = p.match(TT::Distinct);
  if (!p.check(TT::RParen)) {
    TW_TRY(args, parse_expression_list(p));
  }
  std::vector<ast::Ordered> order;
  // ORDER alone is enough to enter this block, so a missing BY is reported by the expect call.
  // read_inner_order_by instead leaves a lone ORDER unread.
  if (p.check(TT::OrderBy) || p.check(TT::Order)) {
    if (!p.match(TT::OrderBy)) {
      p.bump();
      TW_TRY(const Token* by, p.expect(TT::By));
      (void)by;
    }
    TW_TRY(order, parse_ordered(p));
  }
  std::optional<Expression> limit;
  TW_TRY(limit, read_inner_limit(p, false));
  TW_CHECK(expect_rparen(p));
  TW_TRY(std::optional<Expression> filter, parse_filter_clause_opt(p));
  // Without any aggregate clause, LIST(a, b) is an ordinary function unless the dialect has the
  // extra aggregate names. There even LIST(a) becomes an AggregateFunction.
  if (!distinct && !p.features().extra_aggregate_names && !limit && order.empty() && !filter) {
    return make_named_function(name.written, std::move(args));
  }
  ast::AggregateFunction a;
  a.name = std::string(name.written);
  a.args = std::move(args);
  a.distinct = distinct;
  a.filter = std::move(filter);
  a.order_by = std::move(order);
  a.limit = std::move(limit);
  return Expression::make<Kind::AggregateFunction>(std::move(a));
}

}  // namespace

namespace parser_detail {

// Entry point for the aggregate group, with the cursor just after the opening parenthesis; the
// chosen reader consumes the closing one. Dispatch uses the canonical name, so aliases share a
// reader. The four names tested first never reach the is_common_aggregate test, which leaves LIST,
// MAP and ARRAY for parse_list_map_array.
Result<Expression> parse_aggregate_function(Parser& p, const CallName& name) {
  if (name.canonical == "COUNT") return parse_count(p, name);
  if (name.canonical == "STRING_AGG") return parse_string_agg(p);
  if (name.canonical == "GROUP_CONCAT") return parse_group_concat(p);
  if (name.canonical == "LISTAGG") return parse_listagg(p);
  if (!is_common_aggregate(name.canonical)) return parse_list_map_array(p, name);
  return parse_common_aggregate(p, name);
}

}  // namespace parser_detail

// ============================================================ generic calls

namespace {

// Decides whether the call may hold aggregate clauses. Expects the name in upper case, since the
// comparisons here are against upper-case literals.
bool is_aggregate_capable(const Parser& p, std::string_view upper, bool quoted) {
  // In dialects with builtin checks a quoted name does not refer to a builtin, so it is refused
  // before any name list is consulted.
  if (quoted && p.features().builtin_call_checks) return false;
  if (is_aggregate_function_name(upper)) return true;
  if (p.features().extra_aggregate_names && is_duckdb_aggregate_name(upper)) return true;
  if (p.features().builtin_call_checks) {
    return upper == "DFT" || upper == "VAR" || upper == "AUTO_CORR" || upper == "NTH_VALUE" ||
           upper == "CROSS_CORR" || upper == "CORR_SPEARMAN";
  }
  return false;
}

// SETTINGS name = value, ... inside a call, kept as one SettingsProperty
// argument.
Result<std::optional<Expression>> read_call_settings(Parser& p) {
  using R = std::optional<Expression>;
  // Three tokens are checked, the word, a name and an equals sign, so an argument that merely
  // happens to be called settings is not taken for the clause.
  if (!(p.features().format_settings_tails && p.check(TT::Settings) && is_name_token(p.peek_type_at(1)) &&
        p.peek_type_at(2) == TT::Eq)) {
    return R{};
  }
  p.bump();
  ast::SettingsProperty settings;
  for (;;) {
    const Token* t = p.current();
    // Ends the list without an error when no name follows, for example after a last comma; the
    // caller's closing parenthesis check then decides.
    if (!t || t->token_type == TT::Eof || !(is_name_token(t->token_type) || p.check_identifier_like())) break;
    Expression setting = make_column(std::string(t->text()));
    p.bump();
    if (p.match(TT::Eq)) {
      // Reads only a primary, so the value stops before the comma: SETTINGS a = 1, b = 2 gives two
      // Eq nodes, a = 1 and b = 2.
      TW_TRY(Expression value, parse_primary_guarded(p));
      setting = make_binary(Kind::Eq, std::move(setting), std::move(value));
    }
    settings.expressions.push_back(std::move(setting));
    if (!p.match(TT::Comma)) break;
  }
  return R(Expression::make<Kind::SettingsProperty>(std::move(settings)));
}

}  // namespace

// Reads a call from just after its opening parenthesis. The capable flag controls which clauses
// are tried inside the parentheses, and it helps choose between a Function and an
// AggregateFunction at the end.
Result<Expression> parse_generic_function_call(Parser& p, std::string_view name, bool quoted) {
  const std::string upper = ascii_upper(name);
  const bool capable = is_aggregate_capable(p, upper, quoted);
  std::vector<Expression> args;
  bool distinct = false;
  if (!p.check(TT::RParen)) {
    // This gets the first look at the arguments. An empty result means the ordinary forms below
    // apply.
    TW_TRY(std::optional<Expression> star_pattern, parse_argument_item(p));
    if (star_pattern) {
      args.push_back(std::move(*star_pattern));
    } else if (p.check(TT::Distinct) && p.peek_type_at(1) != TT::RParen && p.peek_type_at(1) != TT::Comma) {
      // DISTINCT followed by a comma or the closing parenthesis is left to the expression parser:
      // in f(distinct, x) it is an argument, in f(DISTINCT x) a quantifier.
      p.bump();
      distinct = true;
      TW_TRY(args, parse_expression_list(p));
    } else if (p.check(TT::Star) &&
               !(p.check_next_identifier("COLUMNS") && p.peek_type_at(2) == TT::LParen)) {
      // A leading star is read together with its modifiers, and the other arguments follow: f(*,
      // x) gives two. A star before COLUMNS( is left to the expression list.
      p.bump();
      TW_TRY(Expression star, parse_star_modifiers(p, std::nullopt));
      args.push_back(std::move(star));
      if (p.match(TT::Comma)) {
        std::vector<Expression> rest;
        TW_TRY(rest, parse_expression_list(p));
        for (auto& e : rest) args.push_back(std::move(e));
      }
    } else {
      // ALL is skipped only for names that can aggregate; for other names it stays in place for
      // the expression parser.
      if (capable) p.match(TT::All);
      TW_TRY(args, parse_expression_list(p));
    }
  }
  std::optional<bool> ignore_nulls;
  std::vector<ast::Ordered> order;
  std::optional<Expression> limit;
  // For other names these clauses stay unread, so an ORDER BY inside the parentheses fails at the
  // closing parenthesis check.
  if (capable) {
    ignore_nulls = read_null_treatment(p);
    TW_TRY(order, read_inner_order_by(p));
    if (p.match(TT::Limit)) {
      TW_TRY(Expression e, parse_expression_stacked(p));
      limit = std::move(e);
    }
  }
  {
    TW_TRY(std::optional<Expression> settings, read_call_settings(p));
    // The settings become the last argument, after all ordinary ones, whether or not the name can
    // aggregate.
    if (settings) args.push_back(std::move(*settings));
  }
  TW_CHECK(expect_rparen(p));
  // Taken right after the closing parenthesis, because the clauses read next move the cursor and
  // these comments belong to the call.
  std::vector<std::string> comments = p.previous_trailing_comments();
  // Matches the two words as identifiers. parse_post_call_clauses covers the case where they
  // arrive as keyword tokens.
  if (p.check_identifier("WITHIN") && p.check_next_identifier("GROUP")) {
    p.position += 2;
    TW_TRY(const Token* open, p.expect(TT::LParen));
    (void)open;
    std::vector<ast::Ordered> within;
    TW_TRY(within, read_inner_order_by(p));
    // An empty list means there was no ORDER BY, which is required here; the expect calls that
    // follow turn that into an error.
    if (within.empty()) {
      TW_TRY(const Token* ord, p.expect(TT::Order));
      (void)ord;
    }
    TW_CHECK(expect_rparen(p));
    ast::WithinGroup w;
    w.this_ = make_aggregate_function_node(name, std::move(args), distinct, std::nullopt);
    w.order_by = std::move(within);
    Expression within_group = Expression::make<Kind::WithinGroup>(std::move(w));
    TW_TRY(std::optional<Expression> filter, parse_filter_clause_opt(p));
    if (!filter) return within_group;
    // The filter applies to the whole WITHIN GROUP call.
    ast::ThisExpressionRecord f;
    f.this_ = std::move(within_group);
    f.expression = std::move(*filter);
    return Expression::make<Kind::Filter>(std::move(f));
  }
  TW_TRY(std::optional<Expression> filter, parse_filter_clause_opt(p));
  if (!ignore_nulls) ignore_nulls = read_null_treatment(p);
  // A plain Function needs all three conditions. A name not known as an aggregate but written with
  // FILTER or IGNORE NULLS becomes an AggregateFunction, which has slots for those clauses.
  if (!filter && !capable && !ignore_nulls) {
    // Changes args in place, so it has to run before they are moved into the node. Aggregate calls
    // do not go through it.
    normalize_date_unit_argument(p, name, args);
    ast::Function f;
    f.name = std::string(name);
    f.args = std::move(args);
    f.distinct = distinct;
    f.trailing_comments = std::move(comments);
    f.quoted = quoted;
    return Expression::make<Kind::Function>(std::move(f));
  }
  ast::AggregateFunction a;
  a.name = std::string(name);
  a.args = std::move(args);
  a.distinct = distinct;
  a.filter = std::move(filter);
  a.order_by = std::move(order);
  a.limit = std::move(limit);
  a.ignore_nulls = ignore_nulls;
  return Expression::make<Kind::AggregateFunction>(std::move(a));
}

// ======================================================= post-call clauses

namespace {

bool is_oracle_unit_word(const Parser& p) {
  // current() is dereferenced on the next line, so the end of input has to be ruled out first.
  if (at_eof(p)) return false;
  const std::string_view t = p.current()->text();
  for (std::string_view w : {"DAY", "HOUR", "MINUTE", "MONTH", "SECOND", "YEAR"}) {
    if (word_equal(t, w)) return true;
  }
  return false;
}

// The cursor must be on a unit word, as is_oracle_unit_word checks. DAY alone gives a Var, while
// DAY(3) gives an Anonymous call named DAY with the argument 3.
Result<Expression> oracle_unit_expression(Parser& p) {
  std::string unit = ascii_upper(p.current()->text());
  p.bump();
  if (!p.match(TT::LParen)) return var_node(std::move(unit));
  TW_TRY(Expression precision, parse_expression_stacked(p));
  TW_CHECK(expect_rparen(p));
  ast::Anonymous a;
  a.this_ = identifier_node(make_identifier(std::move(unit)));
  a.expressions.push_back(std::move(precision));
  return Expression::make<Kind::Anonymous>(std::move(a));
}

// (d2 - d1) DAY [(p)] TO SECOND [(p)]: the difference as an interval.
Result<Expression> parse_interval_conversion(Parser& p, Expression e) {
  if (!is_oracle_unit_word(p)) return e;
  // A unit word may also be something else, such as an alias in (a - b) day. If TO and a second
  // unit do not follow, the cursor goes back here and e is returned unchanged.
  const std::size_t saved = p.position;
  TW_TRY(Expression start, oracle_unit_expression(p));
  if (!(p.match_text("TO") && is_oracle_unit_word(p))) {
    p.position = saved;
    return e;
  }
  TW_TRY(Expression end, oracle_unit_expression(p));
  ast::IntervalUnitSpec::ExprSpan span;
  span._0.this_ = std::move(start);
  span._0.expression = std::move(end);
  ast::Interval iv;
  // The expression is moved only now, once both units have been read; the rewind path above still
  // needs it intact.
  iv.this_ = std::move(e);
  iv.unit = ast::IntervalUnitSpec(std::move(span));
  return Expression::make<Kind::Interval>(std::move(iv));
}

// The caller must have checked WITHIN and GROUP, which are skipped without another test. ORDER BY
// is mandatory in this form, so its absence is an error.
Result<Expression> read_within_group(Parser& p, Expression e) {
  p.position += 2;
  TW_TRY(const Token* open, p.expect(TT::LParen));
  (void)open;
  if (!p.match(TT::OrderBy)) {
    TW_TRY(const Token* ord, p.expect(TT::Order));
    TW_TRY(const Token* by, p.expect(TT::By));
    (void)ord, (void)by;
  }
  ast::WithinGroup w;
  TW_TRY(w.order_by, parse_ordered(p));
  TW_CHECK(expect_rparen(p));
  w.this_ = std::move(e);
  return Expression::make<Kind::WithinGroup>(std::move(w));
}

// Reads KEEP (DENSE_RANK FIRST ORDER BY x) with the cursor on KEEP; the caller has already checked
// the parenthesis. The words are tried both as tokens and as text, so a dialect that makes them
// keywords is covered too.
Result<ast::Keep> read_keep(Parser& p) {
  p.position += 2;
  if (!p.match_identifier("DENSE_RANK") && !p.match_text("DENSE_RANK")) {
    return p.error_at_current("Expected DENSE_RANK in KEEP clause");
  }
  ast::Keep k;
  if (p.match(TT::First) || p.match_text("FIRST")) {
    k.first = true;
  } else if (p.match(TT::Last) || p.match_text("LAST")) {
    k.first = false;
  } else {
    return p.error_at_current("Expected FIRST or LAST in KEEP clause");
  }
  if (!p.match(TT::OrderBy)) {
    TW_TRY(const Token* ord, p.expect(TT::Order));
    TW_TRY(const Token* by, p.expect(TT::By));
    (void)ord, (void)by;
  }
  TW_TRY(k.order_by, parse_ordered(p));
  TW_CHECK(expect_rparen(p));
  return k;
}

// Places a FILTER read after an aggregate's own clauses (IGNORE NULLS
// before it) in the aggregate's empty filter slot, the tree the same call
// reads as with its FILTER first.
template <Kind K>
bool take_filter_as(Expression& call, Expression& condition) {
  // The field visit below is compiled only for aggregate kinds; for the rest the function is a
  // constant false.
  if constexpr (!is_aggregate_kind(K)) {
    return false;
  } else {
    bool taken = false;
    using R = typename ast::KindRecord<K>::type;
    // Visits the record's fields and takes the first empty optional expression named "filter". The
    // type test is at compile time because the assignment would not compile for other member
    // types. A filled slot is left alone, and the result is then false.
    R::fields(call.get<K>(), [&](FieldInfo fi, auto& member) {
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(member)>, std::optional<Expression>>) {
        if (!taken && !fi.is_positional() && fi.name == "filter" && !member) {
          member = std::move(condition);
          taken = true;
        }
      }
    });
    return taken;
  }
}

// Turns the runtime kind into a template argument by expanding kinds.def into one case per kind.
// The condition is moved from only when the result is true, and the caller relies on that.
bool take_filter(Expression& call, Expression& condition) {
  switch (call.kind()) {
#define TW_KIND(number, Name, Record, STORAGE) \
  case Kind::Name:                             \
    return take_filter_as<Kind::Name>(call, condition);
#include "expressions/kinds.def"
#undef TW_KIND
  }
  return false;
}

}  // namespace

// Applies the clauses after a call in a fixed order: JSON operators, interval conversion, WITHIN
// GROUP, FILTER, null treatment, KEEP, OVER. Each step may replace e with a node wrapped around
// it, so a later clause covers everything read before it.
Result<Expression> parse_post_call_clauses(Parser& p, Expression e) {
  TW_TRY(e, parse_json_extract_operators(p, std::move(e)));
  if (p.features().interval_unit_conversion) {
    TW_TRY(e, parse_interval_conversion(p, std::move(e)));
  }
  if (p.check(TT::Within) && p.check_next(TT::Group)) {
    TW_TRY(e, read_within_group(p, std::move(e)));
  }
  if (p.match(TT::Filter)) {
    TW_TRY(const Token* open, p.expect(TT::LParen));
    TW_TRY(const Token* where, p.expect(TT::Where));
    (void)open, (void)where;
    ast::ThisExpressionRecord f;
    TW_TRY(f.expression, parse_expression_stacked(p));
    TW_CHECK(expect_rparen(p));
    // On failure f.expression still holds the condition, so the call is wrapped in a Filter node.
    // SUM(x) FILTER (WHERE c) fills the aggregate's own slot instead.
    if (!take_filter(e, f.expression)) {
      f.this_ = std::move(e);
      e = Expression::make<Kind::Filter>(std::move(f));
    }
  }
  if (p.features().loose_window_calls) {
    const std::size_t at = p.position;
    if (const auto nulls = read_null_treatment(p)) {
      // Kept on the call when it has a place for it; refused otherwise.
      if (!set_call_null_treatment(e, *nulls)) {
        // Goes back to the start of the clause, so that the error points at IGNORE or RESPECT and
        // not at the token after it.
        p.position = at;
        return p.error_at_current("IGNORE NULLS or RESPECT NULLS is not allowed here");
      }
    }
  }
  std::optional<ast::Keep> keep;
  // Both tokens are checked, so a KEEP without a parenthesis stays unread for the caller.
  if (p.check(TT::Keep) && p.check_next(TT::LParen)) {
    TW_TRY(keep, read_keep(p));
  }
  // KEEP has to be read before OVER, because both end up in the same WindowFunction node.
  if (p.match(TT::Over)) {
    ast::WindowFunction w;
    TW_TRY(w.over, parse_window_spec(p));
    w.this_ = std::move(e);
    w.keep = std::move(keep);
    return Expression::make<Kind::WindowFunction>(std::move(w));
  }
  // KEEP without OVER also uses a WindowFunction, as that node has the keep slot; its over member
  // stays at the default.
  if (keep) {
    ast::WindowFunction w;
    w.this_ = std::move(e);
    w.keep = std::move(keep);
    return Expression::make<Kind::WindowFunction>(std::move(w));
  }
  return e;
}

}  // namespace tarnwick
