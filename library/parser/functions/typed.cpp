// The registry's typed functions: one-argument and two-argument names that
// each become a node kind of their own (LN(x) -> Ln, CONTAINS(a, b) ->
// Contains), read from tables; and the COUNT_IF, IF and TRY_CAST forms.
#include <algorithm>
#include <array>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/functions/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// How a typed name reads its arguments beyond the common form.
enum class Extra : std::uint8_t {
  None,          // exactly the one (or two) arguments
  CallArgument,  // the argument may carry a ClickHouse AS alias
  Atan,          // ATAN(y, x) is Atan2
  ArraySize,     // a second argument makes a plain call
  Length,        // a second argument makes a plain call named in upper case
  Typeof,        // further arguments make a plain call
  MonthsBetween  // a third argument makes a plain call MONTHS_BETWEEN
};

using Builder = Expression (*)(Expression, Expression);

// One table entry: the key compared with a call's canonical name, the function that makes the
// node, and the exception, if there is one, to the plain argument form.
struct TypedRow {
  std::string_view name;
  Builder build;
  Extra extra;
};

// The second parameter is ignored. It exists so that one-argument and two-argument builders fit
// the same Builder pointer type and can share TypedRow; callers pass an empty Expression for it.
template <Kind K>
Expression unary(Expression a, Expression) {
  ast::UnaryFunc f;
  f.this_ = std::move(a);
  return Expression::make<K>(std::move(f));
}

template <Kind K>
Expression binary(Expression a, Expression b) {
  return binary_func<K>(std::move(a), std::move(b));
}

// Rows must stay in strict byte order, which the assertion below enforces. A name sorts before any
// longer name it begins, as in DAY, DAYOFMONTH or EXP, EXPLODE, EXPLODE_OUTER. A new row also
// needs its Extra chosen, since with None a second argument is refused.
constexpr TypedRow kUnary[] = {
    {"ABS", &unary<Kind::Abs>, Extra::CallArgument},
    {"ACOS", &unary<Kind::Acos>, Extra::None},
    {"ARRAY_COMPACT", &unary<Kind::ArrayCompact>, Extra::None},
    {"ARRAY_DISTINCT", &unary<Kind::ArrayDistinct>, Extra::None},
    {"ARRAY_LENGTH", &unary<Kind::ArrayLength>, Extra::ArraySize},
    {"ARRAY_REVERSE", &unary<Kind::ArrayReverse>, Extra::None},
    {"ARRAY_SIZE", &unary<Kind::ArraySize>, Extra::ArraySize},
    {"ASIN", &unary<Kind::Asin>, Extra::None},
    {"ATAN", &unary<Kind::Atan>, Extra::Atan},
    {"CARDINALITY", &unary<Kind::Cardinality>, Extra::None},
    {"COS", &unary<Kind::Cos>, Extra::None},
    {"DAY", &unary<Kind::Day>, Extra::None},
    {"DAYOFMONTH", &unary<Kind::DayOfMonth>, Extra::None},
    {"DAYOFWEEK", &unary<Kind::DayOfWeek>, Extra::None},
    {"DAYOFWEEK_ISO", &unary<Kind::DayOfWeekIso>, Extra::None},
    {"DAYOFYEAR", &unary<Kind::DayOfYear>, Extra::None},
    {"DEGREES", &unary<Kind::Degrees>, Extra::None},
    {"EPOCH", &unary<Kind::Epoch>, Extra::None},
    {"EPOCH_MS", &unary<Kind::EpochMs>, Extra::None},
    {"EXP", &unary<Kind::Exp>, Extra::None},
    {"EXPLODE", &unary<Kind::Explode>, Extra::None},
    {"EXPLODE_OUTER", &unary<Kind::ExplodeOuter>, Extra::None},
    {"HOUR", &unary<Kind::Hour>, Extra::None},
    {"LENGTH", &unary<Kind::Length>, Extra::Length},
    {"LN", &unary<Kind::Ln>, Extra::None},
    {"LOWER", &unary<Kind::Lower>, Extra::CallArgument},
    {"MAP_FROM_ENTRIES", &unary<Kind::MapFromEntries>, Extra::None},
    {"MAP_KEYS", &unary<Kind::MapKeys>, Extra::None},
    {"MAP_VALUES", &unary<Kind::MapValues>, Extra::None},
    {"MINUTE", &unary<Kind::Minute>, Extra::None},
    {"MONTH", &unary<Kind::Month>, Extra::None},
    {"QUARTER", &unary<Kind::Quarter>, Extra::None},
    {"RADIANS", &unary<Kind::Radians>, Extra::None},
    {"SECOND", &unary<Kind::Second>, Extra::None},
    {"SIN", &unary<Kind::Sin>, Extra::None},
    {"SQRT", &unary<Kind::Sqrt>, Extra::None},
    {"TAN", &unary<Kind::Tan>, Extra::None},
    {"TYPEOF", &unary<Kind::Typeof>, Extra::Typeof},
    {"UPPER", &unary<Kind::Upper>, Extra::CallArgument},
    {"WEEKOFYEAR", &unary<Kind::WeekOfYear>, Extra::None},
    {"YEAR", &unary<Kind::Year>, Extra::None},
};

// The key and the node kind need not be spelled alike: POW builds Power and MOD builds ModFunc.
// MONTHS_BETWEEN is the one row here whose Extra changes how the arguments are read.
constexpr TypedRow kBinary[] = {
    {"ADD_MONTHS", &binary<Kind::AddMonths>, Extra::None},
    {"ARRAY_APPEND", &binary<Kind::ArrayAppend>, Extra::None},
    {"ARRAY_CONTAINS", &binary<Kind::ArrayContains>, Extra::None},
    {"ARRAY_EXCEPT", &binary<Kind::ArrayExcept>, Extra::None},
    {"ARRAY_POSITION", &binary<Kind::ArrayPosition>, Extra::None},
    {"ARRAY_PREPEND", &binary<Kind::ArrayPrepend>, Extra::None},
    {"ARRAY_REMOVE", &binary<Kind::ArrayRemove>, Extra::None},
    {"ARRAY_UNION", &binary<Kind::ArrayUnion>, Extra::None},
    {"ATAN2", &binary<Kind::Atan2>, Extra::None},
    {"CONTAINS", &binary<Kind::Contains>, Extra::None},
    {"ELEMENT_AT", &binary<Kind::ElementAt>, Extra::None},
    {"ENDS_WITH", &binary<Kind::EndsWith>, Extra::None},
    {"MAP_CONTAINS_KEY", &binary<Kind::MapContainsKey>, Extra::None},
    {"MAP_FROM_ARRAYS", &binary<Kind::MapFromArrays>, Extra::None},
    {"MOD", &binary<Kind::ModFunc>, Extra::None},
    {"MONTHS_BETWEEN", &binary<Kind::MonthsBetween>, Extra::MonthsBetween},
    {"NEXT_DAY", &binary<Kind::NextDay>, Extra::None},
    {"POW", &binary<Kind::Power>, Extra::None},
    {"STARTS_WITH", &binary<Kind::StartsWith>, Extra::None},
};

// The strict comparison of neighbours rejects a repeated name as well as a misplaced one. It is
// constexpr so that the check runs while compiling.
template <std::size_t N>
constexpr bool sorted_by_name(const TypedRow (&rows)[N]) {
  for (std::size_t i = 1; i < N; ++i) {
    if (!(rows[i - 1].name < rows[i].name)) return false;
  }
  return true;
}
// find_row does a binary search, which would silently miss names in an unsorted table, so a
// misplaced row stops the build instead.
static_assert(sorted_by_name(kUnary), "typed unary rows must be sorted by name, without repeats");
static_assert(sorted_by_name(kBinary), "typed binary rows must be sorted by name, without repeats");

// lower_bound yields the first row whose name is not less than the one sought, which may be a
// different name: ACOSH lands on ARRAY_COMPACT. The equality test turns that into null, and the
// end test must come before it because end cannot be dereferenced.
template <std::size_t N>
const TypedRow* find_row(const TypedRow (&rows)[N], std::string_view name) {
  const auto* end = rows + N;
  const auto* it =
      std::lower_bound(rows, end, name, [](const TypedRow& r, std::string_view n) { return r.name < n; });
  return it != end && it->name == name ? it : nullptr;
}

}  // namespace

namespace parser_detail {

// Expects the cursor after the opening parenthesis. A name outside kUnary gives an empty result
// before any token is read, so the caller can still try another form; a known name is read through
// its closing parenthesis or fails.
Result<std::optional<Expression>> parse_typed_unary(Parser& p, const CallName& name) {
  using R = std::optional<Expression>;
  const TypedRow* row = find_row(kUnary, name.canonical);
  if (!row) return R{};
  Expression arg;
  // Only ABS, LOWER and UPPER carry this mark. Their argument goes through parse_call_argument,
  // whereas TYPEOF reads the plain expression first and has its alias applied as a separate step
  // below.
  if (row->extra == Extra::CallArgument) {
    TW_TRY(arg, parse_call_argument(p));
  } else {
    TW_TRY(arg, parse_expression_stacked(p));
  }
  if (row->extra == Extra::Typeof) arg = apply_clickhouse_inline_alias(p, std::move(arg));
  // Rows without a rule for further arguments leave the comma unread, so expect_rparen below
  // rejects a call such as SQRT(a, b).
  if (p.check(TT::Comma)) {
    switch (row->extra) {
      case Extra::Atan: {
        p.bump();
        TW_TRY(Expression second, parse_expression_stacked(p));
        TW_CHECK(expect_rparen(p));
        // The node is the same kind that ATAN2(y, x) builds; the extra string records that the
        // call was spelled ATAN.
        return R(binary_func<Kind::Atan2>(std::move(arg), std::move(second), std::string("ATAN")));
      }
      case Extra::ArraySize:
      case Extra::Length: {
        p.bump();
        TW_TRY(Expression second, parse_expression_stacked(p));
        TW_CHECK(expect_rparen(p));
        std::vector<Expression> args;
        args.push_back(std::move(arg));
        args.push_back(std::move(second));
        // The name differs by row: length(a, b) becomes a call to LENGTH, while array_size(a, b)
        // keeps its own spelling.
        return R(
            make_named_function(row->extra == Extra::Length ? name.upper : name.written, std::move(args)));
      }
      case Extra::Typeof: {
        p.bump();
        std::vector<Expression> rest;
        TW_TRY(rest, parse_expression_list(p));
        TW_CHECK(expect_rparen(p));
        std::vector<Expression> args;
        args.push_back(std::move(arg));
        // The first argument was read alone, possibly with an alias, so it is put in front of the
        // rest to restore the written order.
        for (auto& e : rest) args.push_back(std::move(e));
        return R(make_named_function(name.written, std::move(args)));
      }
      default:
        break;
    }
  }
  TW_CHECK(expect_rparen(p));
  // MySQL's LENGTH counts bytes; its CHAR_LENGTH and CHARACTER_LENGTH count
  // characters.
  if (row->extra == Extra::Length && p.features().length_counts_bytes && name.upper == "LENGTH") {
    return R(unary<Kind::ByteLength>(std::move(arg), Expression()));
  }
  // These two features change what the DAYOFWEEK node counts, so they bypass the row's builder.
  // The ISO test comes first and wins if both are set. DAYOFWEEK_ISO has a row of its own and is
  // not touched.
  if (name.canonical == "DAYOFWEEK" && p.features().day_of_week_is_iso)
    return R(day_of_week_node(DayOfWeekCount::Iso, std::move(arg)));
  if (name.canonical == "DAYOFWEEK" && p.features().dayofweek_from_sunday_zero)
    return R(day_of_week_node(DayOfWeekCount::SundayZero, std::move(arg)));
  return R(row->build(std::move(arg), Expression()));
}

// The caller is expected to have matched the name already. The row is looked up first but a
// missing one is reported only after both arguments and the parenthesis are read, so a syntax
// error in the call is reported ahead of it.
Result<Expression> parse_typed_binary(Parser& p, const CallName& name) {
  const TypedRow* row = find_row(kBinary, name.canonical);
  TW_TRY(Expression first, parse_expression_stacked(p));
  TW_TRY(const Token* comma, p.expect(TT::Comma));
  (void)comma;
  TW_TRY(Expression second, parse_expression_stacked(p));
  // The comma is matched last in this condition, so it is consumed only for MONTHS_BETWEEN. For
  // other names a third argument stays unread and fails at expect_rparen.
  if (row && row->extra == Extra::MonthsBetween && p.match(TT::Comma)) {
    TW_TRY(Expression third, parse_expression_stacked(p));
    TW_CHECK(expect_rparen(p));
    std::vector<Expression> args;
    args.push_back(std::move(first));
    args.push_back(std::move(second));
    args.push_back(std::move(third));
    return make_named_function("MONTHS_BETWEEN", std::move(args));
  }
  TW_CHECK(expect_rparen(p));
  // Guards the use of row just below, which would otherwise dereference null.
  if (!row)
    return p.error_at_current(
        "internal error: entered unreachable code: binary parse kind already matched in caller");
  return row->build(std::move(first), std::move(second));
}

// ================================================== COUNT_IF, IF, TRY_CAST

namespace {

// ClickHouse: AS name after a COUNT_IF argument, when "," or ")" follows.
Expression count_if_argument_alias(Parser& p, Expression arg) {
  // The alias is recognised by looking ahead before anything is consumed: AS at the cursor, a name
  // after it, then a comma or closing parenthesis. In COUNT_IF(x > 1 AS c) the tokens are AS, c
  // and ")", so c is the alias. With any other shape the argument comes back unchanged and the
  // cursor stays on AS.
  if (!p.features().aliases_anywhere || !p.check(TT::As)) return arg;
  const Token* name = p.token_at_offset(1);
  const TT after = p.peek_type_at(2);
  // Unreserved keywords are accepted as alias names too. The token at offset 2 is checked for
  // existence as well as type, so input that ends after the name makes no alias.
  if (!name || !(is_name_token(name->token_type) || is_non_reserved_token_type(name->token_type)) ||
      !p.token_at_offset(2) || (after != TT::Comma && after != TT::RParen)) {
    return arg;
  }
  p.bump();
  ast::Identifier id = make_identifier(std::string(name->text()));
  // The identifier is built from bare text and has no position of its own, so the span is copied
  // from the name's token.
  id.span = p.shown_span(*name);
  p.bump();
  ast::Alias a;
  a.this_ = std::move(arg);
  a.alias = std::move(id);
  return Expression::make<Kind::Alias>(std::move(a));
}

}  // namespace

// One argument builds a CountIf aggregate. Several arguments, allowed only with
// count_if_combinator, build a combinator node, or a plain call when DISTINCT is present. DISTINCT
// has to be taken before the first argument because it stands in front of it.
Result<Expression> parse_count_if(Parser& p, const CallName& name) {
  const bool distinct = p.match(TT::Distinct);
  TW_TRY(Expression first, parse_expression_stacked(p));
  first = count_if_argument_alias(p, std::move(first));
  // Without the feature the comma is left in place and expect_rparen rejects it, so only
  // combinator dialects accept a second argument.
  if (p.features().count_if_combinator && p.check(TT::Comma)) {
    std::vector<Expression> args;
    args.push_back(std::move(first));
    p.bump();
    TW_TRY(Expression second, parse_expression_stacked(p));
    args.push_back(count_if_argument_alias(p, std::move(second)));
    while (p.match(TT::Comma)) {
      TW_TRY(Expression more, parse_expression_stacked(p));
      args.push_back(std::move(more));
    }
    TW_CHECK(expect_rparen(p));
    if (distinct) {
      // The combinator node has no DISTINCT: the call keeps it as a plain
      // call with its arguments.
      ast::Function f;
      f.name = std::string(name.written);
      f.args = std::move(args);
      f.distinct = true;
      return Expression::make<Kind::Function>(std::move(f));
    }
    ast::CombinedAggFunc c;
    // The combinator node gets the fixed spelling countIf, however the call was written; the
    // DISTINCT branch above and the CountIf node below keep the written name.
    c.this_ = identifier_node(make_identifier("countIf"));
    c.expressions = std::move(args);
    return Expression::make<Kind::CombinedAggFunc>(std::move(c));
  }
  TW_CHECK(expect_rparen(p));
  // FILTER stands after the closing parenthesis, so it can be read only now. The several-argument
  // branch has returned by this point and reads no FILTER itself.
  TW_TRY(std::optional<Expression> filter, parse_filter_clause_opt(p));
  ast::AggFunc a;
  a.this_ = std::move(first);
  a.distinct = distinct;
  a.filter = std::move(filter);
  a.name = std::string(name.written);
  return Expression::make<Kind::CountIf>(std::move(a));
}

Result<Expression> parse_if_function(Parser& p, const CallName& name) {
  // IF() with nothing inside becomes a plain call, which is why the argument count check below
  // does not have to allow zero.
  if (p.match(TT::RParen)) return make_named_function(name.written, {});
  std::vector<Expression> args;
  TW_TRY(args, parse_argument_list(p, 3));
  TW_CHECK(expect_rparen(p));
  // The count is checked after the parenthesis is consumed, so the error points at the token after
  // the call. IF(a) fails here.
  if (args.size() != 2 && args.size() != 3)
    return p.error_at_current("IF function requires 2 or 3 arguments");
  ast::IfFunc f;
  f.condition = std::move(args[0]);
  f.true_value = std::move(args[1]);
  // With two arguments false_value stays unset, which keeps IF(a, b) distinct from IF(a, b, NULL).
  if (args.size() == 3) f.false_value = std::move(args[2]);
  f.original_name = std::string(name.upper);
  return Expression::make<Kind::IfFunc>(std::move(f));
}

// Fills the ordinary Cast record, so TRY_CAST differs from a plain cast only in the node's kind.
// Both AS and the type are required.
Result<Expression> parse_try_cast_function(Parser& p) {
  ast::Cast c;
  TW_TRY(c.this_, parse_expression_stacked(p));
  TW_TRY(const Token* as, p.expect(TT::As));
  (void)as;
  TW_TRY(c.to, parse_guarded_data_type(p));
  TW_CHECK(expect_rparen(p));
  return Expression::make<Kind::TryCast>(std::move(c));
}

}  // namespace parser_detail

}  // namespace tarnwick
