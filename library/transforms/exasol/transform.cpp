// The Exasol target's node rewrite: bitwise and modulo operators as BIT_* and
// MOD calls, null handling as COALESCE, hashes as the HASH_ family, day
// arithmetic as ADD_DAYS / DAYS_BETWEEN, string search as INSTR, percent
// date formats as Exasol's format model in TO_CHAR / TO_DATE, string
// aggregation as LISTAGG, the bare word USER as CURRENT_USER, and references
// to select-list aliases in WHERE and HAVING as LOCAL.alias.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/common/var_arg_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/exasol/date_format.h"
#include "transforms/exasol/local_aliases.h"
#include "transforms/mysql/family_calls.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/spark/shapes.h"
#include "tree/build.h"
#include "tree/visit.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

using K = Kind;

Error unsupported(std::string feature) { return refuse(std::move(feature), "exasol"); }

enum class Rule : std::uint8_t {
  Rename,       // the new name, the arguments in order
  Coalesce,     // COALESCE(a1, a2), two arguments only
  Sha256,       // HASH_SHA256 / HASH_SHA512 by the bit length of SHA2
  Now,          // CURRENT_TIMESTAMP
  User,         // CURRENT_USER, no arguments only
  CurrentDate,  // CURRENT_DATE
  Instr,        // INSTR(a1, a2, ...): the searched string first already
  InstrSwap,    // INSTR(a2, a1, ...): the substring was written first
  AddDays,      // ADD_DAYS(d, n), two arguments only
  SubDays,      // ADD_DAYS(d, -n), two arguments only
  DaysBetween,  // DAYS_BETWEEN(a, b), two arguments only
  ConvertTz,    // CONVERT_TZ; CONVERT_TIMEZONE(from, to, ts) as (ts, from, to)
  ToChar,       // TO_CHAR with the percent format converted
  TimeToStr,    // TO_CHAR(a1, converted a2)
  StrToTime,    // TO_DATE(a1, converted a2)
  ToDate,       // TO_DATE with an upper-cased format, two or more arguments
};

struct CallRow {
  std::string_view key;  // the upper-cased name
  Rule rule;
  std::string_view to;
};

constexpr std::array kCalls = std::to_array<CallRow>({
    {"ALL", Rule::Rename, "EVERY"},
    {"APPROX_COUNT_DISTINCT", Rule::Rename, "APPROXIMATE_COUNT_DISTINCT"},
    {"APPROX_DISTINCT", Rule::Rename, "APPROXIMATE_COUNT_DISTINCT"},
    {"AT_TIME_ZONE", Rule::ConvertTz, "CONVERT_TZ"},
    {"CHARINDEX", Rule::InstrSwap, "INSTR"},
    {"CONVERT_TIMEZONE", Rule::ConvertTz, "CONVERT_TZ"},
    {"CURDATE", Rule::CurrentDate, ""},
    {"DATEADD", Rule::AddDays, "ADD_DAYS"},
    {"DATEDIFF", Rule::DaysBetween, "DAYS_BETWEEN"},
    {"DATESUB", Rule::SubDays, "ADD_DAYS"},
    {"DATE_ADD", Rule::AddDays, "ADD_DAYS"},
    {"DATE_FORMAT", Rule::ToChar, "TO_CHAR"},
    {"DATE_SUB", Rule::SubDays, "ADD_DAYS"},
    {"IFNULL", Rule::Coalesce, ""},
    {"ISNULL", Rule::Coalesce, ""},
    {"LEVENSHTEIN", Rule::Rename, "EDIT_DISTANCE"},
    {"LEVENSHTEIN_DISTANCE", Rule::Rename, "EDIT_DISTANCE"},
    {"LOCATE", Rule::InstrSwap, "INSTR"},
    {"MD5", Rule::Rename, "HASH_MD5"},
    {"NOW", Rule::Now, ""},
    {"NVL", Rule::Coalesce, ""},
    {"POSITION", Rule::InstrSwap, "INSTR"},
    {"REGEXP_EXTRACT", Rule::Rename, "REGEXP_SUBSTR"},
    {"SHA", Rule::Rename, "HASH_SHA"},
    {"SHA1", Rule::Rename, "HASH_SHA"},
    {"SHA2", Rule::Sha256, ""},
    {"SHA256", Rule::Sha256, ""},
    {"SHA512", Rule::Rename, "HASH_SHA512"},
    {"STRFTIME", Rule::ToChar, "TO_CHAR"},
    {"STRPOS", Rule::Instr, "INSTR"},
    {"STR_TO_TIME", Rule::StrToTime, "TO_DATE"},
    {"SYSTIMESTAMP", Rule::Rename, "SYSTIMESTAMP"},
    {"TIME_TO_STR", Rule::TimeToStr, "TO_CHAR"},
    {"TO_CHAR", Rule::ToChar, "TO_CHAR"},
    {"TO_DATE", Rule::ToDate, "TO_DATE"},
    {"USER", Rule::User, ""},
    {"VARIANCE_POP", Rule::Rename, "VAR_POP"},
    {"VAR_POP", Rule::Rename, "VAR_POP"},
    {"WEEKOFYEAR", Rule::Rename, "WEEK"},
    {"WEEK_OF_YEAR", Rule::Rename, "WEEK"},
});
static_assert(keys_ascending(kCalls));

// -e, with an operand other than a name or literal in parentheses.
Expression negated(Expression e) {
  ast::UnaryOp neg;
  neg.this_ = e.is(K::Literal) || e.is(K::Column) ? std::move(e) : make_paren(std::move(e));
  return Expression::make<K::Neg>(std::move(neg));
}

// A literal percent format as Exasol's format model; any other value as it
// is. A directive Exasol has no element for is refused: copied, it would
// print other text than the source's.
Result<Expression> exasol_format(Expression format, std::string_view call) {
  if (const std::string* text = string_literal_text(format)) {
    ConvertedFormat converted = convert_format_to_exasol(*text);
    if (!converted.exact) return unsupported(std::string(call) + " with these format codes");
    return make_string_literal(std::move(converted.text));
  }
  return format;
}

// SHA2's bit length picks the hash: 256 (or 0, its synonym) and no length
// are HASH_SHA256, 512 is HASH_SHA512; any other length has no Exasol hash.
Result<Expression> sha2_call(std::vector<Expression> a) {
  std::string_view name = "HASH_SHA256";
  if (a.size() >= 2) {
    const std::string* bits = spark::number_text(a[1]);
    if (bits && *bits == "512") {
      name = "HASH_SHA512";
    } else if (!bits || (*bits != "256" && *bits != "0")) {
      return unsupported("SHA2 with a bit length other than 256 or 512");
    }
  }
  std::vector<Expression> args;
  args.push_back(a.empty() ? Expression::unit(K::Null) : std::move(a[0]));
  return make_named_function(name, std::move(args));
}

Result<Expression> build(const CallRow& row, Expression call) {
  ast::Function& f = call.get<K::Function>();
  std::vector<Expression>& a = f.args;
  const std::size_t n = a.size();
  switch (row.rule) {
    case Rule::Rename:
      return make_named_function(row.to, std::move(a));
    case Rule::Coalesce:
      if (n != 2) return call;
      return make_coalesce(std::move(a[0]), std::move(a[1]));
    case Rule::Sha256:
      return sha2_call(std::move(a));
    case Rule::Now:
      return Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{});
    case Rule::User:
      if (n != 0) return call;
      return Expression::make<K::CurrentUser>(ast::OptionalThisRecord{});
    case Rule::CurrentDate:
      return Expression::unit(K::CurrentDate);
    case Rule::Instr:
      return make_named_function(row.to, std::move(a));
    case Rule::InstrSwap:
      // INSTR(string, substring[, start]): LOCATE, POSITION and CHARINDEX
      // name the substring first.
      if (n < 2 || n > 3) return call;
      std::swap(a[0], a[1]);
      return make_named_function(row.to, std::move(a));
    case Rule::AddDays:
    case Rule::SubDays:
      // Only the day-count form: DATE_ADD(d, INTERVAL ...) and DATEADD(unit,
      // n, d) are not a number of days.
      if (n != 2 || a[1].is(K::Interval)) return call;
      if (row.rule == Rule::SubDays) a[1] = negated(std::move(a[1]));
      return make_named_function(row.to, std::move(a));
    case Rule::DaysBetween:
      if (n != 2) return call;
      return make_named_function(row.to, std::move(a));
    case Rule::ConvertTz:
      if (n == 3 && UpperKey(f.name).view() == "CONVERT_TIMEZONE")
        std::rotate(a.begin(), a.begin() + 2, a.end());
      return make_named_function(row.to, std::move(a));
    case Rule::ToChar: {
      if (n < 2) return make_named_function(row.to, std::move(a));
      TW_TRY(a[1], exasol_format(std::move(a[1]), UpperKey(f.name).view()));
      const bool formats_text = word_equal(f.name, "strftime") || word_equal(f.name, "date_format");
      if (formats_text && string_literal_text(a[0]))
        a[0] = mysql_family::plain_cast(std::move(a[0]), ast::DataType{ast::DataType::Timestamp{}});
      return make_named_function(row.to, std::move(a));
    }
    case Rule::TimeToStr:
    case Rule::StrToTime: {
      if (n <= 1) return make_named_function(row.to, std::move(a));
      std::vector<Expression> args;
      args.push_back(std::move(a[0]));
      if (n > 2) return unsupported(std::string(UpperKey(f.name).view()) + " with more than two arguments");
      TW_TRY(Expression format, exasol_format(std::move(a[1]), UpperKey(f.name).view()));
      args.push_back(std::move(format));
      return make_named_function(row.to, std::move(args));
    }
    case Rule::ToDate:
      if (n < 2) return call;
      if (const std::string* format = string_literal_text(a[1]))
        a[1] = make_string_literal(unicode_upper(*format));
      return make_named_function(row.to, std::move(a));
  }
  return call;
}

Result<Expression> rewrite_call(Expression node) {
  const CallRow* row = find_keyed_row(kCalls, UpperKey(node.get<K::Function>().name).view());
  if (!row) return node;
  return build(*row, std::move(node));
}

// GROUP_CONCAT and STRING_AGG as LISTAGG with their DISTINCT, ORDER BY and
// FILTER; a row limit has no LISTAGG form.
template <class Agg>
Result<Expression> list_agg(Agg g, std::string_view what) {
  if (g.limit) return unsupported(std::string(what) + " with LIMIT");
  ast::ListAggFunc l;
  l.this_ = std::move(g.this_);
  l.separator = std::move(g.separator);
  l.order_by = std::move(g.order_by);
  l.distinct = g.distinct;
  l.filter = std::move(g.filter);
  return Expression::make<K::ListAgg>(std::move(l));
}

Result<Expression> rewrite_aggregate(Expression node) {
  ast::AggregateFunction& a = node.get<K::AggregateFunction>();
  const UpperKey name(a.name);
  const std::string_view upper = name.view();
  if (upper == "STRING_AGG" || upper == "GROUP_CONCAT") {
    if (a.args.empty() || a.args.size() > 2) return node;
    ast::GroupConcatFunc g;
    g.this_ = std::move(a.args[0]);
    if (a.args.size() == 2) g.separator = std::move(a.args[1]);
    if (!a.order_by.empty()) g.order_by = std::move(a.order_by);
    g.distinct = a.distinct;
    g.filter = std::move(a.filter);
    g.limit = std::move(a.limit);
    return list_agg(std::move(g), upper);
  }
  std::string_view to;
  if (upper == "ALL" || upper == "EVERY") to = "EVERY";
  if (upper == "APPROX_DISTINCT" || upper == "APPROX_COUNT_DISTINCT") to = "APPROXIMATE_COUNT_DISTINCT";
  if (to.empty()) return node;
  if (a.filter || a.limit) return unsupported(std::string(upper) + " with FILTER or LIMIT");
  return make_named_function(to, std::move(a.args));
}

// APPROX_COUNT_DISTINCT(x) as a node.
Result<Expression> approximate_count(ast::AggFunc a) {
  if (a.filter || a.limit) return unsupported("APPROX_COUNT_DISTINCT with FILTER or LIMIT");
  std::vector<Expression> args;
  args.push_back(std::move(a.this_));
  return make_named_function("APPROXIMATE_COUNT_DISTINCT", std::move(args));
}

// LOCATE(sub, s, start), POSITION(sub IN s) and STRPOS(s, sub) as
// INSTR(s, sub[, start[, occurrence]]).
Expression instr_of(ast::StrPosition p) {
  if (!p.substr) return Expression::make<K::StrPosition>(std::move(p));
  std::vector<Expression> args;
  args.push_back(std::move(p.this_));
  args.push_back(std::move(*p.substr));
  if (p.position || p.occurrence) {
    args.push_back(p.position ? std::move(*p.position) : make_number_literal(std::int64_t{1}));
  }
  if (p.occurrence) args.push_back(std::move(*p.occurrence));
  return make_named_function("INSTR", std::move(args));
}

template <Kind Op>
Expression operator_call(Expression node, std::string_view name) {
  ast::BinaryOp& op = node.get<Op>();
  std::vector<Expression> args;
  args.push_back(std::move(op.left));
  args.push_back(std::move(op.right));
  return make_named_function(name, std::move(args));
}

Expression unary_call(Expression operand, std::string_view name) {
  std::vector<Expression> args;
  args.push_back(std::move(operand));
  return make_named_function(name, std::move(args));
}

// The bare word USER; a quoted "user" names a column.
Expression current_user_word(Expression node) {
  const ast::Column& c = node.get<K::Column>();
  if (c.table || c.name.quoted || !word_equal(c.name.name, "user")) return node;
  return Expression::make<K::CurrentUser>(ast::OptionalThisRecord{});
}

// The names of the columns a query's source evidently has: the columns its
// select list reads, and the qualified columns of its conditions. A bare name
// in a condition that is one of them is that column, never the alias.
void drop_source_columns(const Expression& e, bool qualified_only, LocalAliases& aliases) {
  walk_tree(e, [&](const Expression& node) {
    if (node.is(K::Subquery) || node.is(K::Select)) return WalkStep::SkipChildren;
    if (const auto* c = node.get_if<K::Column>(); c && (!qualified_only || c->table))
      aliases.erase(ascii_upper(c->name.name));
    return aliases.empty() ? WalkStep::Stop : WalkStep::Continue;
  });
}

// References to select-list aliases in WHERE and HAVING as LOCAL.alias.
Expression local_alias_references(Expression node) {
  ast::Select& s = node.get<K::Select>();
  if (!s.where_clause && !s.having) return node;
  LocalAliases aliases;
  for (const Expression& e : s.expressions) {
    if (const auto* a = e.get_if<K::Alias>()) aliases.insert_or_assign(ascii_upper(a->alias.name), a->alias);
  }
  for (const Expression& e : s.expressions) {
    if (aliases.empty()) return node;
    drop_source_columns(e.is(K::Alias) ? e.get<K::Alias>().this_ : e, false, aliases);
  }
  if (s.where_clause) drop_source_columns(s.where_clause->this_, true, aliases);
  if (s.having) drop_source_columns(s.having->this_, true, aliases);
  if (aliases.empty()) return node;
  if (s.where_clause)
    s.where_clause->this_ = qualify_local_aliases(std::move(s.where_clause->this_), aliases);
  if (s.having) s.having->this_ = qualify_local_aliases(std::move(s.having->this_), aliases);
  return node;
}

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::BitwiseAnd:
      return operator_call<K::BitwiseAnd>(std::move(node), "BIT_AND");
    case K::BitwiseOr:
      return operator_call<K::BitwiseOr>(std::move(node), "BIT_OR");
    case K::BitwiseXor:
      return operator_call<K::BitwiseXor>(std::move(node), "BIT_XOR");
    case K::BitwiseLeftShift:
      return operator_call<K::BitwiseLeftShift>(std::move(node), "BIT_LSHIFT");
    case K::BitwiseRightShift:
      return operator_call<K::BitwiseRightShift>(std::move(node), "BIT_RSHIFT");
    case K::Mod:
      return operator_call<K::Mod>(std::move(node), "MOD");
    case K::BitwiseNot:
      return unary_call(std::move(node.get<K::BitwiseNot>().this_), "BIT_NOT");
    case K::Systimestamp:
      return make_named_function("SYSTIMESTAMP", {});
    case K::WeekOfYear:
      return unary_call(std::move(node.get<K::WeekOfYear>().this_), "WEEK");
    case K::IfNull:
    case K::Nvl: {
      ast::BinaryFunc& b = node.kind() == K::IfNull ? node.get<K::IfNull>() : node.get<K::Nvl>();
      return make_coalesce(std::move(b.this_), std::move(b.expression));
    }
    case K::Coalesce:
      // IFNULL(a, b) read as a COALESCE that keeps its spelling.
      node.get<K::Coalesce>().original_name.reset();
      return node;
    case K::GroupConcat:
      return list_agg(std::move(node.get<K::GroupConcat>()), "GROUP_CONCAT");
    case K::StringAgg:
      return list_agg(std::move(node.get<K::StringAgg>()), "STRING_AGG");
    case K::ApproxDistinct:
      return approximate_count(std::move(node.get<K::ApproxDistinct>()));
    case K::ApproxCountDistinct:
      return approximate_count(std::move(node.get<K::ApproxCountDistinct>()));
    case K::StrPosition:
      return instr_of(std::move(node.get<K::StrPosition>()));
    case K::Column:
      return current_user_word(std::move(node));
    case K::Select:
      return local_alias_references(std::move(node));
    case K::Function:
      return rewrite_call(std::move(node));
    case K::AggregateFunction:
      return rewrite_aggregate(std::move(node));
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(exasol_transform){
    .name = "exasol_transform",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Exasol},
    .dialects = DialectSet{DialectType::Exasol},
    .node = node_only<rewrite>,
    .kinds = {K::BitwiseAnd,
              K::BitwiseOr,
              K::BitwiseXor,
              K::BitwiseLeftShift,
              K::BitwiseRightShift,
              K::Mod,
              K::BitwiseNot,
              K::Systimestamp,
              K::WeekOfYear,
              K::IfNull,
              K::Nvl,
              K::Coalesce,
              K::GroupConcat,
              K::StringAgg,
              K::ApproxDistinct,
              K::ApproxCountDistinct,
              K::StrPosition,
              K::Column,
              K::Select,
              K::Function,
              K::AggregateFunction},
};

}  // namespace tarnwick
