// The dispatch of a call by its name: dialect pre-dispatch, alias
// resolution, the typed unary names, the registry's special forms, the
// call parser's own dispatch groups and, last, the generic call.
#include <algorithm>
#include <array>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "function_registry/registry.h"
#include "parser/functions/internal.h"
#include "parser/functions/json.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// ------------------------------------------------------------ pre-dispatch

bool is_clickhouse_unresolved_bitwise(std::string_view upper) {
  return upper == "BITAND" || upper == "BITOR" || upper == "BITXOR" || upper == "BITSHIFTLEFT" ||
         upper == "BITSHIFTRIGHT";
}

// BigQuery ROUND, SAFE_DIVIDE and TIMESTAMP as typed nodes.
Result<Expression> parse_typed_round_call(Parser& p, const CallName& name) {
  std::vector<Expression> args;
  TW_TRY(args, parse_function_call_args(p));
  TW_CHECK(expect_rparen(p));
  const std::size_t n = args.size();
  // Every typed branch also tests the argument count, so ROUND(a, b, c) matches none of them and
  // becomes an ordinary named function. `args` is moved from only inside a matching branch and is
  // still whole for that fallback.
  if (name.upper == "ROUND" && (n == 1 || n == 2)) {
    ast::RoundFunc r;
    r.this_ = std::move(args[0]);
    if (n == 2) r.decimals = std::move(args[1]);
    return Expression::make<Kind::Round>(std::move(r));
  }
  if (name.upper == "SAFE_DIVIDE" && n == 2) {
    ast::ThisExpressionRecord r;
    r.this_ = std::move(args[0]);
    r.expression = std::move(args[1]);
    return Expression::make<Kind::SafeDivide>(std::move(r));
  }
  if (name.upper == "TIMESTAMP" && (n == 1 || n == 2)) {
    ast::TimestampFunc t;
    t.this_ = std::move(args[0]);
    if (n == 2) t.zone = std::move(args[1]);
    t.with_tz = true;
    return Expression::make<Kind::Timestamp>(std::move(t));
  }
  return make_named_function(name.written, std::move(args));
}

// Forms decided on the upper-case name before any alias is resolved; none
// when the dialect has none for the name.
Result<std::optional<Expression>> pre_dispatch(Parser& p, const CallName& name) {
  using R = std::optional<Expression>;
  // Taken before alias resolution, so these calls keep their written name and skip the registry
  // and the dispatch groups.
  if (p.features().bitwise_call_chains && is_clickhouse_unresolved_bitwise(name.upper)) {
    TW_TRY(Expression e, parse_generic_function_call(p, name.written, name.quoted));
    return R(std::move(e));
  }
  // A quoted name is not taken for the built-in and continues to the later steps.
  if (p.features().typed_round_calls && !name.quoted &&
      (name.upper == "ROUND" || name.upper == "SAFE_DIVIDE" || name.upper == "TIMESTAMP")) {
    TW_TRY(Expression e, parse_typed_round_call(p, name));
    return R(std::move(e));
  }
  // Returns even when the answer is none, so with this feature set the built-in call checks below
  // are not consulted.
  if (p.features().using_parameters_calls) return parse_using_parameters_opt(p, name);
  if (p.features().builtin_call_checks) return parse_hana_builtin_call(p, name);
  return R{};
}

// ---------------------------------------------------- call parser groups

bool ends_with(std::string_view s, std::string_view tail) {
  // The size test must come first: with a tail longer than `s` the unsigned subtraction would wrap
  // and `substr` would throw.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Permits the empty list of f(). The closing parenthesis is only looked at and stays for the
// caller to consume.
Result<std::vector<Expression>> optional_argument_list(Parser& p) {
  if (p.check(TT::RParen)) return std::vector<Expression>{};
  return parse_argument_list(p, 0);
}

// Reads a call of the call parser's dispatch group `group`; none when the
// group does not take the call in this dialect.
Result<std::optional<Expression>> parse_dispatch_group(Parser& p, const CallName& name, std::uint8_t group) {
  using R = std::optional<Expression>;
  std::vector<Expression> args;
  bool distinct = false;
  // Groups 0 to 6 return from inside the switch. Groups 7 to 10 only fill `args` and `distinct`
  // and break to the shared ending, which builds an aggregate.
  switch (group) {
    case 0:
    case 1:
    case 2:
    case 3: {
      // These four differ only in the list they read: an argument list, one that may be empty, an
      // expression list, or nothing. Group 3 therefore accepts just f().
      if (group == 0) {
        TW_TRY(args, parse_argument_list(p, 0));
      } else if (group == 1) {
        TW_TRY(args, optional_argument_list(p));
      } else if (group == 2) {
        TW_TRY(args, parse_expression_list(p));
      }
      TW_CHECK(expect_rparen(p));
      return R(make_named_function(name.written, std::move(args)));
    }
    case 4:
    case 5:
    case 6: {
      if (group == 4) {
        TW_TRY(args, optional_argument_list(p));
      } else {
        TW_TRY(args, parse_argument_list(p, 0));
      }
      TW_CHECK(expect_rparen(p));
      // The filter follows the closing parenthesis, so it can be read only after that has been
      // consumed.
      TW_TRY(std::optional<Expression> filter, parse_filter_clause_opt(p));
      // A filter makes any of these calls an aggregate. Without one the name decides: in group 5 a
      // canonical name ending in _AGG, in group 6 HASH_AGG alone, and in group 4 nothing, which
      // leaves a plain function.
      const bool aggregate = filter.has_value() || (group == 5 && ends_with(name.canonical, "_AGG")) ||
                             (group == 6 && name.canonical == "HASH_AGG");
      if (!aggregate) return R(make_named_function(name.written, std::move(args)));
      return R(make_aggregate_function_node(name.written, std::move(args), false, std::move(filter)));
    }
    case 7: {
      distinct = p.match(TT::Distinct);
      // A star counts as the whole argument only directly before the closing parenthesis;
      // otherwise the argument reader gets it as the start of an expression.
      if (p.check(TT::Star) && p.check_next(TT::RParen)) {
        p.bump();
        args.push_back(Expression::make<Kind::Star>(ast::Star{}));
      } else {
        TW_TRY(args, optional_argument_list(p));
      }
      break;
    }
    case 8: {
      // ALL is consumed but not recorded, so f(ALL x) and f(x) give the same node with `distinct`
      // false.
      if (!p.match(TT::All)) distinct = p.match(TT::Distinct);
      TW_TRY(args, parse_argument_list(p, 0));
      break;
    }
    case 9: {
      // An aggregate takes a set quantifier like any other: CORR(DISTINCT a, b).
      if (!p.match(TT::All)) distinct = p.match(TT::Distinct);
      TW_TRY(args, parse_argument_list(p, 0));
      break;
    }
    case 10: {
      if (!p.match(TT::All)) distinct = p.match(TT::Distinct);
      // Reads exactly one argument; a comma after it fails at the closing parenthesis expected
      // below.
      TW_TRY(Expression e, parse_expression_stacked(p));
      args.push_back(std::move(e));
      break;
    }
    default:
      // 11, TRANSLATE: the Teradata form reads it; elsewhere an ordinary call.
      return R{};
  }
  TW_CHECK(expect_rparen(p));
  TW_TRY(std::optional<Expression> filter, parse_filter_clause_opt(p));
  return R(make_aggregate_function_node(name.written, std::move(args), distinct, std::move(filter)));
}

}  // namespace

// ================================================================ dispatch

namespace {

// The registry's forms of a call whose canonical name has the registry row
// `spec` and the typed dispatch group `group`.
Result<std::optional<Expression>> parse_registry_form(Parser& p, const CallName& name,
                                                      const TypedFunctionSpec* spec,
                                                      std::optional<TypedDispatchGroup> group) {
  using R = std::optional<Expression>;
  // Without a registry row `group` is not examined either, and the call moves on to the parser's
  // own groups.
  if (!spec) return R{};
  switch (spec->category) {
    case TypedFunctionCategory::Aggregate:
      // COUNT_IF has its own reader; the other aggregates leave the switch and are read through
      // their typed group.
      if (name.canonical == "COUNT_IF") {
        TW_TRY(Expression e, parse_count_if(p, name));
        return R(std::move(e));
      }
      break;
    case TypedFunctionCategory::Unary:
      return parse_typed_unary(p, name);
    case TypedFunctionCategory::Binary: {
      TW_TRY(Expression e, parse_typed_binary(p, name));
      return R(std::move(e));
    }
    case TypedFunctionCategory::Conditional: {
      TW_TRY(Expression e, parse_if_function(p, name));
      return R(std::move(e));
    }
    case TypedFunctionCategory::TypedCast: {
      TW_TRY(Expression e, parse_try_cast_function(p));
      return R(std::move(e));
    }
    case TypedFunctionCategory::Special: {
      // Special forms are asked before date forms. If both return none the typed group below still
      // gets its turn, so a reader that returns none must leave the cursor where it was.
      TW_TRY(std::optional<Expression> form, parse_special_form(p, name));
      if (form) return form;
      TW_TRY(std::optional<Expression> date, parse_date_form(p, name));
      if (date) return date;
      break;
    }
  }
  if (!group) return R{};
  switch (*group) {
    case TypedDispatchGroup::Aggregate: {
      TW_TRY(Expression e, parse_aggregate_function(p, name));
      return R(std::move(e));
    }
    case TypedDispatchGroup::Window: {
      TW_TRY(Expression e, parse_window_function(p, name));
      return R(std::move(e));
    }
    case TypedDispatchGroup::SqlJson: {
      // Passes the unresolved upper-case name, not the canonical one, so the JSON reader sees
      // which alias was written.
      TW_TRY(Expression e, parse_json_family_function(p, name.written, name.upper));
      return R(std::move(e));
    }
    case TypedDispatchGroup::Translate: {
      if (!p.features().translate_using) return R{};
      TW_TRY(Expression e, parse_translate_using(p, name));
      return R(std::move(e));
    }
  }
  return R{};
}

}  // namespace

// Offers only the registry's forms: pre-dispatch, the parser's own groups and the generic call are
// not tried. The caller must have set `name.canonical`, since both lookups use it.
Result<std::optional<Expression>> parse_special_function(Parser& p, const CallName& name) {
  return parse_registry_form(p, name, lookup_function_spec(name.canonical),
                             typed_dispatch_group(name.canonical));
}

Result<Expression> parse_function_call(Parser& p, std::string_view written, std::string_view upper,
                                       bool quoted) {
  // The canonical name starts as the unresolved upper-case one, because pre-dispatch runs first;
  // it is replaced after the lookup below.
  CallName name{written, upper, upper, quoted};
  {
    TW_TRY(std::optional<Expression> early, pre_dispatch(p, name));
    if (early) return std::move(*early);
  }
  // One lookup answers every question the dispatch asks of the name.
  // DOW(x) is the ISO day call's other name where that call counts so.
  const bool iso_dow = p.features().day_of_week_is_iso && upper == "DOW";
  // Only the lookup sees DAYOFWEEK in place of DOW; `name.upper` and `name.written` keep what was
  // written.
  const CallNameFacts facts = call_name_facts(iso_dow ? std::string_view("DAYOFWEEK") : upper);
  name.canonical = facts.canonical;
  // TIME_TO_TIME_STR(x) takes a single argument and leaves no function node: it becomes a cast of
  // x to the text type.
  if (name.canonical == "TIME_TO_TIME_STR") {
    TW_TRY(Expression arg, parse_expression_stacked(p));
    TW_CHECK(expect_rparen(p));
    return cast_node(std::move(arg), ast::DataType(ast::DataType::Text{}));
  }
  {
    TW_TRY(std::optional<Expression> special, parse_registry_form(p, name, facts.spec, facts.typed_group));
    if (special) return std::move(*special);
  }
  // Reached only if the registry took nothing. A group can decline as well, and then the generic
  // reader gets the call under its written name.
  if (const auto group = facts.parser_group) {
    TW_TRY(std::optional<Expression> grouped, parse_dispatch_group(p, name, *group));
    if (grouped) return std::move(*grouped);
  }
  return parse_generic_function_call(p, written, quoted);
}

}  // namespace tarnwick
