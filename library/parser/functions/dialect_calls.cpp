// Call forms of one dialect that are decided on the name as written, before
// any alias is resolved: HANA's built-in calls, Vertica's USING PARAMETERS
// argument lists and ClickHouse's OVERLAY family.
#include <string>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "parser/functions/hana.h"
#include "parser/functions/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// Whether USING appears at the nesting depth of the call's own arguments,
// before the call's closing parenthesis (cursor after the opening one).
bool call_has_using(const Parser& p) {
  // Looks ahead without moving the cursor. In f(g(x USING y), z) the USING is met at depth 1 and
  // skipped, and the scan ends with false at the closing parenthesis of f.
  std::size_t depth = 0;
  for (std::size_t i = p.position; i < p.tokens.size(); ++i) {
    switch (p.tokens[i].token_type) {
      case TT::LParen:
      case TT::LBracket:
        ++depth;
        break;
      case TT::RParen:
      case TT::RBracket:
        // A closing bracket at depth 0 is the call's own. Stopping here keeps a USING later in the
        // statement from being counted, and keeps the unsigned `depth` from wrapping below zero.
        if (depth == 0) return false;
        --depth;
        break;
      case TT::Using:
        if (depth == 0) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

Result<Expression> parse_using_parameters_call(Parser& p, const CallName& name) {
  std::vector<Expression> args;
  if (!p.check(TT::RParen)) {
    do {
      TW_TRY(Expression e, parse_expression_stacked(p));
      args.push_back(std::move(e));
    } while (p.match(TT::Comma));
  }
  std::vector<ast::VerticaParameter> parameters;
  if (p.match(TT::Using)) {
    if (!p.match_text_seq({"PARAMETERS"})) return p.error_at_current("Expected PARAMETERS after USING");
    // Names are compared in lower case, so `Size` and `size` in one list are duplicates and an
    // error, while the parameter node keeps the written spelling.
    std::vector<std::string> seen;
    do {
      ast::VerticaParameter param;
      TW_TRY(param.name, expect_identifier(p));
      std::string lower = ascii_lower(param.name.name);
      for (const std::string& s : seen) {
        if (s == lower) return p.error_at_current("Duplicate USING PARAMETERS name");
      }
      seen.push_back(std::move(lower));
      TW_TRY(const Token* eq, p.expect(TT::Eq));
      (void)eq;
      TW_TRY(param.value_, parse_expression_stacked(p));
      parameters.push_back(std::move(param));
    } while (p.match(TT::Comma));
  }
  TW_CHECK(expect_rparen(p));
  // These two names get an aggregate node, the others a plain function; either one can then be
  // wrapped with its parameters.
  Expression call = word_equal(name.written, "APPROXIMATE_PERCENTILE") ||
                            word_equal(name.written, "approximate_count_distinct")
                        ? make_aggregate_function_node(name.written, std::move(args), false, std::nullopt)
                        : make_named_function(name.written, std::move(args));
  // EXPLODE is wrapped even with an empty parameter list, so code that handles the wrapper must
  // accept zero parameters.
  if (parameters.empty() && !word_equal(name.written, "explode")) return call;
  ast::VerticaExpression::UsingParameters u;
  u.this_ = std::move(call);
  u.parameters = std::move(parameters);
  return Expression::make<Kind::Vertica>(ast::VerticaExpression(std::move(u)));
}

}  // namespace

namespace {

bool one_of(std::string_view upper, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (n == upper) return true;
  }
  return false;
}

// Whether a HANA built-in call may have `n` arguments.
bool hana_argument_count_allowed(std::string_view u, const std::vector<Expression>& args) {
  // `u` must be in upper case, as the names are compared exactly.
  const std::size_t n = args.size();
  if (one_of(u, {"BITOR", "BITAND", "BITXOR", "IFNULL", "ADD_DAYS", "ADD_YEARS", "ADD_MONTHS", "ADD_SECONDS",
                 "ADD_MONTHS_LAST", "DAYS_BETWEEN", "MONTHS_BETWEEN", "SECONDS_BETWEEN"})) {
    return n == 2;
  }
  if (u == "BITNOT") return n == 1;
  if (u == "LOCATE") return n >= 2 && n <= 4;
  if (u == "SUBSTR" || u == "SUBSTRING") return n == 2 || n == 3;
  if (one_of(u, {"TO_DATE", "TO_VARCHAR", "TO_NVARCHAR", "TO_TIMESTAMP"})) return n == 1 || n == 2;
  if (u == "TO_DECIMAL") return n >= 1 && n <= 3;
  // Refuses these names for every argument count, zero included, once they are read as a plain
  // call.
  if (u == "CURRENT_UTCDATE" || u == "CURRENT_UTCTIME") return false;
  // Takes exactly one number literal from 0 to 7, with an optional plus sign: +7 is cut to 7 and
  // accepted, 8 is refused, and so is any expression that is not a literal.
  if (u == "CURRENT_UTCTIMESTAMP") {
    if (n != 1) return false;
    const auto* lit = args[0].get_if<Kind::Literal>();
    const auto* number = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
    if (!number) return false;
    std::string_view text = number->_0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto value = parse_u32(text);
    return value && *value <= 7;
  }
  // Names without a rule above may have any number of arguments.
  return true;
}

// The HANA call path: the generic call, marked with the dialect and, for a
// plain call, checked for its argument count.
Result<Expression> parse_hana_call_path(Parser& p, const CallName& name) {
  // The generic reader runs first, because only the node it returns tells an aggregate, a WITHIN
  // GROUP and a plain call apart. Other node kinds are returned unmarked.
  TW_TRY(Expression call, parse_generic_function_call(p, name.written, false));
  if (auto* a = call.get_if<Kind::AggregateFunction>()) {
    a->source_dialect = DialectType::Hana;
  } else if (auto* w = call.get_if<Kind::WithinGroup>()) {
    // The mark belongs on the aggregate inside the WITHIN GROUP node, not on the wrapper.
    if (auto* inner = w->this_.get_if<Kind::AggregateFunction>()) inner->source_dialect = DialectType::Hana;
  } else if (auto* f = call.get_if<Kind::Function>()) {
    if (!hana_argument_count_allowed(name.upper, f->args)) {
      return p.error_at_current_owned("Invalid arguments for HANA " + std::string(name.upper));
    }
    f->source_dialect = DialectType::Hana;
  }
  return call;
}

}  // namespace

namespace parser_detail {

Result<std::optional<Expression>> parse_hana_builtin_call(Parser& p, const CallName& name) {
  using R = std::optional<Expression>;
  // A quoted name is not compared with the built-in names. It is read generically, and a plain
  // function also records the name as a quoted identifier in `qualified_name`.
  if (name.quoted) {
    TW_TRY(Expression call, parse_generic_function_call(p, name.written, true));
    if (auto* f = call.get_if<Kind::Function>()) {
      ast::Identifier id;
      id.name = std::string(name.written);
      id.quoted = true;
      f->qualified_name.push_back(std::move(id));
    }
    return R(std::move(call));
  }
  const std::string_view u = name.upper;
  if (is_hana_abap_function_name(u)) {
    // These read as in every other dialect.
    if (one_of(u, {"SUM", "MIN", "MAX", "AVG", "LAG", "CAST", "TRIM", "RANK", "LEAD", "COUNT", "NTILE",
                   "EXTRACT", "CUME_DIST", "ROW_NUMBER", "DENSE_RANK", "PERCENT_RANK"})) {
      // None sends the call back to the common dispatch, with no token consumed.
      return R{};
    }
    if (one_of(u, {"JSON_VALUE", "JSON_QUERY", "JSON_TABLE", "LOCALTOUTC", "UTCTOLOCAL", "SUBSTR_REGEXPR",
                   "LOCATE_REGEXPR", "REPLACE_REGEXPR", "SUBSTRING_REGEXPR", "OCCURRENCES_REGEXPR"})) {
      // The dedicated reader comes first; if it returns none, control falls to the checked generic
      // path at the end, as it does for the remaining built-in names.
      TW_TRY(std::optional<Expression> own, parse_hana_function(p, u, false));
      if (own) return own;
    }
  } else if (u == "HIERARCHY" || u == "HIERARCHY_SPANTREE") {
    TW_TRY(std::optional<Expression> own, parse_hana_function(p, u, false));
    // CONTAINS and FUZZY have no dedicated reader and go straight to the generic path; any name
    // outside these groups is left to the common dispatch.
    if (own) return own;
  } else if (u != "CONTAINS" && u != "FUZZY") {
    return R{};
  }
  TW_TRY(Expression e, parse_hana_call_path(p, name));
  return R(std::move(e));
}

Result<std::optional<Expression>> parse_using_parameters_opt(Parser& p, const CallName& name) {
  using R = std::optional<Expression>;
  // LISTAGG is left to the other readers even if its argument list contains USING, and so are
  // quoted names.
  if (name.quoted || name.upper == "LISTAGG") return R{};
  // EXPLODE is taken without the scan, since it gets the wrapper with or without parameters.
  if (name.upper != "EXPLODE" && !call_has_using(p)) return R{};
  TW_TRY(Expression e, parse_using_parameters_call(p, name));
  return R(std::move(e));
}

Result<Expression> parse_clickhouse_overlay_call(Parser& p, const CallName& name) {
  // Builds the function node directly, carrying over the written name and its quoting; each form
  // that does not become a typed Overlay ends here.
  auto plain = [&name](std::vector<Expression> args) {
    ast::Function f;
    f.name = std::string(name.written);
    f.args = std::move(args);
    f.quoted = name.quoted;
    return Expression::make<Kind::Function>(std::move(f));
  };
  if (p.match(TT::RParen)) return plain({});
  std::vector<Expression> args;
  TW_TRY(Expression x, parse_expression_stacked(p));
  args.push_back(std::move(x));
  // PLACING may come as its own token or as a plain word, so both are tested.
  if (!(p.check(TT::Placing) || p.check_text("PLACING"))) {
    while (p.match(TT::Comma)) {
      TW_TRY(Expression e, parse_expression_stacked(p));
      args.push_back(std::move(e));
    }
    // FROM and FOR without PLACING become positional arguments: f(x, r FROM 2 FOR 3) gives the
    // four arguments x, r, 2 and 3.
    if (p.match(TT::From)) {
      TW_TRY(Expression start, parse_expression_stacked(p));
      args.push_back(std::move(start));
      if (p.match(TT::For)) {
        TW_TRY(Expression length, parse_expression_stacked(p));
        args.push_back(std::move(length));
      }
    }
    TW_CHECK(expect_rparen(p));
    return plain(std::move(args));
  }
  // Consumes PLACING, which the test above only looked at.
  p.bump();
  TW_TRY(Expression replacement, parse_expression_stacked(p));
  args.push_back(std::move(replacement));
  // PLACING without FROM is flattened too: f(x PLACING r, 2) gives x, r and 2, and the keyword is
  // not kept.
  if (!p.match(TT::From)) {
    while (p.match(TT::Comma)) {
      TW_TRY(Expression e, parse_expression_stacked(p));
      args.push_back(std::move(e));
    }
    TW_CHECK(expect_rparen(p));
    return plain(std::move(args));
  }
  TW_TRY(Expression start, parse_expression_stacked(p));
  std::optional<Expression> length;
  if (p.match(TT::For)) {
    TW_TRY(length, parse_expression_stacked(p));
  }
  TW_CHECK(expect_rparen(p));
  // Only the name OVERLAY gives the typed node. Both indexes are valid, as the input and the
  // replacement were each pushed above.
  if (name.upper == "OVERLAY") {
    ast::OverlayFunc o;
    o.this_ = std::move(args[0]);
    o.replacement = std::move(args[1]);
    o.from = std::move(start);
    o.length = std::move(length);
    return Expression::make<Kind::Overlay>(std::move(o));
  }
  // Other names of the family keep the order input, replacement, start and, if written, length.
  args.push_back(std::move(start));
  if (length) args.push_back(std::move(*length));
  return plain(std::move(args));
}

}  // namespace parser_detail

}  // namespace tarnwick
