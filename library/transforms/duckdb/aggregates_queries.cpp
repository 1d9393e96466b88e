// DuckDB rules for aggregates (the calls kept under their written name and
// the aggregate kinds DuckDB spells otherwise), ordered-set aggregates,
// JSON extraction, table functions, CREATE FUNCTION and comma-joined UNNEST.
//
// An aggregate that gets another name keeps its DISTINCT, FILTER, ORDER BY
// and NULLS treatment, which DuckDB's aggregates all take; a clause the new
// form cannot carry is refused rather than dropped.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/json_path_brackets.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;
using namespace duckdb_build;
using Whens = std::vector<std::tuple<Expression, Expression>>;

// Ties every refusal in these rules to the DuckDB target.
Error unsupported(std::string what) { return refuse(std::move(what), "duckdb"); }

// True when the aggregate has anything beyond its arguments. Rewrites into a form that isn't an
// aggregate ask this first, since that form would have nowhere to put the clause.
bool has_clauses(const ast::AggregateFunction& a) {
  return a.distinct || a.filter || !a.order_by.empty() || a.limit || a.ignore_nulls;
}

// Changes the name in place, so arguments and clauses stay attached without being copied one by
// one.
Expression renamed(Expression node, const char* name) {
  node.get<K::AggregateFunction>().name = name;
  return node;
}

// For rewrites that also change the arguments: the new call takes `args` and the clauses of
// `from`, which is left without its filter, ordering and limit. A clause field added to the record
// has to be carried here too.
Expression aggregate_call(const char* name, std::vector<Expression> args, ast::AggregateFunction& from) {
  ast::AggregateFunction a;
  a.name = name;
  a.args = std::move(args);
  a.distinct = from.distinct;
  a.filter = std::move(from.filter);
  a.order_by = std::move(from.order_by);
  a.limit = std::move(from.limit);
  a.ignore_nulls = from.ignore_nulls;
  return Expression::make<K::AggregateFunction>(std::move(a));
}

// Builds the bitmap as a scalar query over the sorted distinct non-NULL values. Each value is
// written as two hex bytes, low byte first, so 258 gives 0201. Values 1 and 2 give the count 0002,
// then 01000200, then four zero bytes of padding, ten bytes in all. Five or more values follow a
// fixed prefix instead. No values, or a value outside 0 to 32767, gives NULL.
Result<Expression> bitmap_construct_agg(Expression node) {
  auto& a = node.get<K::AggregateFunction>();
  // The template has its own DISTINCT, sort and FILTER, so clauses from the call can't be placed
  // in it.
  if (has_clauses(a)) return unsupported("BITMAP_CONSTRUCT_AGG with DISTINCT, FILTER, ORDER BY or LIMIT");
  // The template is SQL text, so the argument has to be text too. It is spliced in twice, as the
  // value to collect and in the NULL filter.
  auto t = expression_sql_text(a.args[0]);
  if (!t) return Error::generate("Failed to write a template argument as SQL");
  std::string sql =
      "SELECT CASE WHEN l IS NULL OR LENGTH(l) = 0 THEN NULL WHEN LENGTH(l) <> LENGTH(LIST_FILTER(l, __v -> "
      "__v "
      "BETWEEN 0 AND 32767)) THEN NULL WHEN LENGTH(l) < 5 THEN UNHEX(PRINTF('%04X', LENGTH(l)) || h || "
      "REPEAT('00', GREATEST(0, 4 - LENGTH(l)) * 2)) ELSE UNHEX('08000000000000000000' || h) END FROM "
      "(SELECT l, "
      "COALESCE(LIST_REDUCE(LIST_TRANSFORM(l, __x -> PRINTF('%02X%02X', CAST(__x AS INT) & 255, (CAST(__x AS "
      "INT) "
      ">> 8) & 255)), (__a, __b) -> __a || __b, ''), '') AS h FROM (SELECT LIST_SORT(LIST_DISTINCT(LIST(";
  sql += *t;
  sql += ") FILTER(WHERE NOT ";
  sql += *t;
  sql += " IS NULL))) AS l))";
  return parse_template_query(sql);
}

// Matches on the upper-cased name and the argument count; a known name with an unexpected count
// falls through and stays as written. `a` refers into `node`, so it can't be used once a branch
// has moved the node away.
Result<Expression> rewrite_aggregate(Expression node) {
  auto& a = node.get<K::AggregateFunction>();
  const std::string name = unicode_upper(a.name);
  const std::size_t n = a.args.size();
  if (name == "LIST") {
    // Only the bare one-argument form is turned into a plain call; with clauses it must remain an
    // aggregate.
    if (n == 1 && !has_clauses(a)) return call("ARRAY_AGG", std::move(a.args[0]));
    return node;
  }
  if (name == "SKEW") return renamed(std::move(node), "SKEWNESS");
  // The two-argument form has the same meaning under both names; a call with a third argument is
  // left alone.
  if (name == "MAX_BY" && n == 2) return renamed(std::move(node), "ARG_MAX");
  if (name == "MIN_BY" && n == 2) return renamed(std::move(node), "ARG_MIN");
  if (name == "ARRAY_AGG" && n >= 1) return renamed(std::move(node), "list");
  // The separator, when written, is the second argument and stays in place through the rename.
  if ((name == "STRING_AGG" || name == "GROUP_CONCAT") && n >= 1) return renamed(std::move(node), "LISTAGG");
  if ((name == "REGR_VALX" || name == "REGR_VALY") && n == 2) {
    // The result is a CASE on each row, not an aggregate, so a call with clauses is left as
    // written.
    if (has_clauses(a)) return node;
    // Picks the argument that is tested for NULL; the other one is returned. REGR_VALX(y, x) tests
    // index 0 and returns x, and REGR_VALY(y, x) tests index 1 and returns y. The NULL branch is
    // cast to DOUBLE so that it has a numeric type.
    const std::size_t tested = name == "REGR_VALX" ? 0 : 1;
    Whens whens;
    whens.emplace_back(is_null(std::move(a.args[tested])), cast(Expression(), DT{DT::Double{}}));
    return searched_case(std::move(whens), std::move(a.args[1 - tested]));
  }
  const bool any_or = name == "LOGICAL_OR" || name == "BOOLOR_AGG";
  if ((any_or || name == "LOGICAL_AND" || name == "BOOLAND_AGG") && n >= 1) {
    std::vector<Expression> args;
    // BOOL_OR and BOOL_AND work on booleans, so a numeric argument is cast first: 0 counts as
    // false and other numbers as true.
    args.push_back(cast(std::move(a.args[0]), DT{DT::Boolean{}}));
    return aggregate_call(any_or ? "BOOL_OR" : "BOOL_AND", std::move(args), a);
  }
  if (name == "BOOLXOR_AGG" && n >= 1) {
    // Exactly one true value; over DISTINCT values that is another count.
    if (a.distinct) return unsupported("BOOLXOR_AGG with DISTINCT");
    std::vector<Expression> args;
    args.push_back(cast(std::move(a.args[0]), DT{DT::Boolean{}}));
    // The clauses go to COUNT_IF, inside the comparison. Inputs true, false count 1 and give true;
    // true, true count 2 and give false.
    return make_binary<K::Eq>(aggregate_call("COUNT_IF", std::move(args), a), number(1));
  }
  if (name == "BITMAP_CONSTRUCT_AGG" && n == 1) return bitmap_construct_agg(std::move(node));
  return node;
}

// ------------------------------------------------------------ aggregate kinds

Expression agg_record_call(const char* name, ast::AggFunc& r) {
  // Turns the record of a typed aggregate into a named call with one argument, carrying over the
  // same clauses as aggregate_call. The record is emptied, so the caller has to drop its node.
  ast::AggregateFunction a;
  a.name = name;
  a.args.push_back(std::move(r.this_));
  a.distinct = r.distinct;
  a.filter = std::move(r.filter);
  a.order_by = std::move(r.order_by);
  a.limit = std::move(r.limit);
  a.ignore_nulls = r.ignore_nulls;
  return Expression::make<K::AggregateFunction>(std::move(a));
}

// A template because the two kinds have different records with the same field names. Both end as a
// ListAgg node, which keeps the separator apart from the value.
template <K Kind_>
Result<Expression> group_concat(Expression node) {
  auto& r = node.get<Kind_>();
  // Refused because the limit isn't among the fields copied below.
  if (r.limit) return unsupported("LIMIT inside STRING_AGG or GROUP_CONCAT");
  ast::ListAggFunc l;
  l.this_ = std::move(r.this_);
  l.separator = std::move(r.separator);
  l.order_by = std::move(r.order_by);
  l.distinct = r.distinct;
  l.filter = std::move(r.filter);
  return Expression::make<K::ListAgg>(std::move(l));
}

// JSON_ARRAYAGG(x ORDER BY o): DuckDB's JSON_GROUP_ARRAY takes no ORDER BY
// or FILTER, so the array is the JSON of LIST(x ORDER BY o), which is NULL
// over no rows as JSON_ARRAYAGG is; ABSENT ON NULL filters the NULLs out.
// With neither clause the dialects differ on whether NULLs are kept.
Result<Expression> json_array_agg(Expression node) {
  auto& r = node.get<K::JsonArrayAgg>();
  if (!r.null_handling)
    return unsupported("JSON_ARRAYAGG without NULL ON NULL or ABSENT ON NULL (whether it keeps NULLs)");
  ast::AggregateFunction list;
  list.name = "LIST";
  list.distinct = false;
  if (*r.null_handling == ast::JsonNullHandling::AbsentOnNull) {
    // The operand is copied for this test, since the list takes the original further down.
    Expression kept = negate(is_null(r.this_));
    // The parentheses keep a written OR together: `a OR b` becomes `(a OR b) AND NOT x IS NULL`,
    // where without them AND would bind to `b` alone.
    list.filter = r.filter ? make_and(paren(std::move(*r.filter)), std::move(kept)) : std::move(kept);
  } else {
    list.filter = std::move(r.filter);
  }
  list.args.push_back(std::move(r.this_));
  if (r.order_by) list.order_by = std::move(*r.order_by);
  return call("TO_JSON", Expression::make<K::AggregateFunction>(std::move(list)));
}

// The SQL/JSON reading of JSON_ARRAYAGG, its clauses as written.
Result<Expression> sql_json_array_agg(Expression node) {
  // Translates this record into the JsonArrayAgg one and hands it on, so the choice between
  // keeping and dropping NULLs is made in one place.
  auto& r = node.get<K::JSONArrayAgg>();
  if (r.return_type || r.strict) return unsupported("JSON_ARRAYAGG with RETURNING or STRICT");
  ast::JsonArrayAggFunc out;
  if (r.null_handling) {
    const auto* words = r.null_handling->get_if<K::Var>();
    if (!words) return unsupported("JSON_ARRAYAGG with this NULL clause");
    // The clause arrives as words. Text that is neither of these two leaves the handling unset,
    // and json_array_agg then refuses it as it does a missing clause.
    const std::string clause = unicode_upper(words->this_);
    if (clause == "NULL ON NULL") out.null_handling = ast::JsonNullHandling::NullOnNull;
    if (clause == "ABSENT ON NULL") out.null_handling = ast::JsonNullHandling::AbsentOnNull;
  }
  if (r.order) {
    auto* o = r.order->get_if<K::OrderBy>();
    if (!o) return unsupported("JSON_ARRAYAGG with this ORDER BY");
    out.order_by = std::move(o->expressions);
  }
  out.this_ = std::move(r.this_);
  return json_array_agg(Expression::make<K::JsonArrayAgg>(std::move(out)));
}

// FILTER (WHERE c) after a JSON_ARRAYAGG written as TO_JSON(LIST(...))
// goes into the LIST, the aggregate it filters.
Result<Expression> filter_into_list(Expression node) {
  // Relies on the inner aggregate having been rewritten already: it looks for the exact TO_JSON
  // and LIST names that json_array_agg writes. Left outside, the FILTER would apply to TO_JSON,
  // which is not an aggregate.
  auto& f = node.get<K::Filter>();
  auto* to_json = f.this_.get_if<K::Function>();
  if (!to_json || to_json->name != "TO_JSON" || to_json->args.size() != 1) return node;
  auto* list = to_json->args[0].get_if<K::AggregateFunction>();
  if (!list || list->name != "LIST") return node;
  // A filter already present, such as the one that drops NULLs, has to hold as well: the outer `c`
  // gives `(c) AND (NOT x IS NULL)`.
  list->filter = list->filter ? make_and(paren(std::move(f.expression)), paren(std::move(*list->filter)))
                              : std::move(f.expression);
  // The wrapped call takes the place of the Filter node.
  return std::move(f.this_);
}

// Handles the aggregates that arrive as typed nodes; rewrite_aggregate does the same for those
// known only by name, such as LOGICAL_OR, and the two should give the same DuckDB call.
Result<Expression> aggregate_kind(Expression node) {
  switch (node.kind()) {
    case K::Filter:
      return filter_into_list(std::move(node));
    case K::JsonArrayAgg:
      return json_array_agg(std::move(node));
    case K::JSONArrayAgg:
      return sql_json_array_agg(std::move(node));
    case K::VarPop:
      return agg_record_call("VAR_POP", node.get<K::VarPop>());
    case K::VarSamp:
      // VARIANCE in DuckDB is the sample variance, so the meaning is unchanged.
      return agg_record_call("VARIANCE", node.get<K::VarSamp>());
    case K::ApproxDistinct:
      return agg_record_call("APPROX_COUNT_DISTINCT", node.get<K::ApproxDistinct>());
    case K::LogicalAnd:
    case K::LogicalOr: {
      // The two kinds share a record type, which lets one reference serve both. The node keeps its
      // kind while the record is emptied, so it can still be asked for the name below.
      auto& r = node.is(K::LogicalAnd) ? node.get<K::LogicalAnd>() : node.get<K::LogicalOr>();
      r.this_ = cast(std::move(r.this_), DT{DT::Boolean{}});
      return agg_record_call(node.is(K::LogicalAnd) ? "BOOL_AND" : "BOOL_OR", r);
    }
    case K::ArrayUniqueAgg: {
      auto& r = node.get<K::ArrayUniqueAgg>();
      // These clauses aren't carried into the new list, and the filter slot is needed for the NULL
      // test.
      if (r.filter || r.limit || !r.order_by.empty())
        return unsupported("ARRAY_UNIQUE_AGG with FILTER, ORDER BY or LIMIT");
      ast::AggFunc out;
      // Built before the operand is moved away on the next line. Values 1, 1, NULL collect as a
      // list holding a single 1.
      out.filter = negate(is_null(r.this_));
      out.this_ = std::move(r.this_);
      out.distinct = true;
      out.name = "LIST";
      return Expression::make<K::ArrayAgg>(std::move(out));
    }
    case K::GroupConcat:
      return group_concat<K::GroupConcat>(std::move(node));
    case K::StringAgg:
      return group_concat<K::StringAgg>(std::move(node));
    default:
      return node;
  }
}

// ------------------------------------------------------------ ordered sets, tables, functions

Result<Expression> within_group(Expression node) {
  // Moves the ordering of WITHIN GROUP inside the call. PERCENTILE_CONT(0.5) WITHIN GROUP (ORDER
  // BY x DESC) becomes QUANTILE_CONT(x, 0.5 ORDER BY x DESC): the sort key is now the value
  // argument, and the ordering is kept so that its direction still counts.
  auto& w = node.get<K::WithinGroup>();
  std::vector<ast::Ordered>& order = w.order_by;
  if (w.this_.is(K::PercentileCont) || w.this_.is(K::PercentileDisc)) {
    const bool cont = w.this_.is(K::PercentileCont);
    auto& p = cont ? w.this_.get<K::PercentileCont>() : w.this_.get<K::PercentileDisc>();
    ast::AggregateFunction q;
    q.name = cont ? "QUANTILE_CONT" : "QUANTILE_DISC";
    // The key is copied because the whole ordering is moved into the call below. With no ordering,
    // the percentile's own operand serves as the value.
    q.args.push_back(order.empty() ? p.this_ : order.front().this_);
    q.args.push_back(p.percentile);
    q.filter = p.filter;
    q.order_by = std::move(order);
    return Expression::make<K::AggregateFunction>(std::move(q));
  }
  if (auto* agg = w.this_.get_if<K::AggregateFunction>()) {
    // The same rewrite for a percentile held as a generic aggregate, whose fraction is its first
    // argument.
    const bool cont = agg->name == "PERCENTILE_CONT";
    if (!cont && agg->name != "PERCENTILE_DISC") return node;
    // Both the sort key and the fraction are needed to build the quantile, so a call lacking
    // either stays as it is.
    if (order.empty() || agg->args.empty()) return node;
    if (agg->distinct || agg->limit || !agg->order_by.empty())
      return unsupported("PERCENTILE with DISTINCT, ORDER BY or LIMIT inside the call");
    ast::AggregateFunction q;
    q.name = cont ? "QUANTILE_CONT" : "QUANTILE_DISC";
    q.args.push_back(order.front().this_);
    q.args.push_back(agg->args.front());
    q.filter = agg->filter;
    q.order_by = std::move(order);
    return Expression::make<K::AggregateFunction>(std::move(q));
  }
  if (auto* l = w.this_.get_if<K::ListAgg>()) {
    // ListAgg has its own place for an ordering, so the wrapper is dropped and the one inside
    // WITHIN GROUP replaces whatever was there.
    l->order_by = std::move(order);
    return std::move(w.this_);
  }
  return node;
}

// DuckDB calls table functions directly, so TABLE(RANGE(5)) loses its wrapper and
// TABLE(GENERATOR(ROWCOUNT => 5)) becomes RANGE(5), which also yields five rows.
Result<Expression> table_argument(Expression node) {
  auto& t = node.get<K::TableArgument>();
  auto* f = t.this_.get_if<K::Function>();
  if (!f || unicode_upper(t.prefix) != "TABLE") return node;
  const std::string name = unicode_upper(f->name);
  if (name == "RANGE") return std::move(t.this_);
  if (name != "GENERATOR") return node;
  std::optional<Expression> count;
  // Arguments other than ROWCOUNT have no part in the result. If ROWCOUNT is repeated, the last
  // one wins; without it the row count is unknown and the node is left alone.
  for (const Expression& e : f->args) {
    const auto* a = e.get_if<K::NamedArgument>();
    if (a && unicode_upper(a->name.name) == "ROWCOUNT") count = a->value_;
  }
  if (!count) return node;
  return call("RANGE", std::move(*count));
}

// Parameter types go through the same mapping as other types: each is wrapped in a node for the
// mapper and then unwrapped, so the mapper must return a DataType node.
Result<Expression> create_function(Expression node) {
  auto& f = node.get<K::CreateFunction>();
  for (ast::FunctionParameter& p : f.parameters) {
    Expression mapped = map_duckdb_data_type(Expression::make<K::DataType>(std::move(p.data_type)));
    p.data_type = std::move(mapped.get<K::DataType>());
  }
  const auto* custom = f.return_type ? f.return_type->get_if<DT::Custom>() : nullptr;
  // A function that returns a table is marked by the return type TABLE alone, and the separate
  // body is cleared. One already marked that way is left unchanged.
  if (f.returns_table_body && !(custom && custom->name == "TABLE")) {
    f.return_type = DT{DT::Custom{"TABLE"}};
    f.returns_table_body.reset();
  }
  return node;
}

// FROM a, UNNEST(x): the UNNEST items after the first become joins ON TRUE.
// A list without such an item is left whole: its tables move only once the
// list is known to be rebuilt.
Result<Expression> comma_unnest(Expression node) {
  // FROM a, UNNEST(a.x) AS u becomes FROM a JOIN UNNEST(a.x) AS u ON TRUE, which pairs the same
  // rows as the comma did.
  auto& s = node.get<K::Select>();
  if (!s.from || s.from->expressions.size() < 2) return node;
  auto is_unnest = [](const Expression& item) {
    const auto* alias = item.get_if<K::Alias>();
    return item.is(K::Unnest) || (alias && alias->this_.is(K::Unnest));
  };
  // The search starts at the second item because the first one is never turned into a join.
  if (std::none_of(s.from->expressions.begin() + 1, s.from->expressions.end(), is_unnest)) return node;
  std::vector<Expression> kept;
  std::vector<ast::Join> joins;
  for (std::size_t i = 0; i < s.from->expressions.size(); ++i) {
    Expression& item = s.from->expressions[i];
    // The first item stays even when it is an UNNEST, since the joins need something on their
    // left.
    if (i == 0 || !is_unnest(item)) {
      kept.push_back(std::move(item));
      continue;
    }
    ast::Join j;
    j.this_ = std::move(item);
    j.on = make_boolean(true);
    j.kind = ast::JoinKind::Inner;
    joins.push_back(std::move(j));
  }
  s.from->expressions = std::move(kept);
  // The written joins follow the new ones, so their ON conditions can still refer to an unnested
  // alias.
  for (ast::Join& j : s.joins) joins.push_back(std::move(j));
  s.joins = std::move(joins);
  return node;
}

// ------------------------------------------------------------ JSON

Expression duckdb_json_path(Expression path) {
  // A string already in path form, starting with `$` or `/`, or holding a `[#` subscript, is kept.
  // Another string is one key under the root, so 'a' means `$.a`.
  if (const std::string* s = string_text(path)) {
    if ((!s->empty() && (s->front() == '$' || s->front() == '/')) || s->find("[#") != std::string::npos)
      return path;
    ast::ThisRecord key;
    key.this_ = std::move(path);
    ast::JSONPath p;
    p.expressions.push_back(Expression::unit(K::JSONPathRoot));
    p.expressions.push_back(Expression::make<K::JSONPathKey>(std::move(key)));
    return Expression::make<K::JSONPath>(std::move(p));
  }
  // A number is an array position, so 0 means `$[0]`.
  if (number_text(path)) {
    ast::ThisRecord index;
    index.this_ = std::move(path);
    ast::JSONPath p;
    p.expressions.push_back(Expression::unit(K::JSONPathRoot));
    p.expressions.push_back(Expression::make<K::JSONPathSubscript>(std::move(index)));
    return Expression::make<K::JSONPath>(std::move(p));
  }
  // A computed path can't be read here, so it goes out as it came.
  return path;
}

// Whatever isn't one of the first two kinds is read as JSONExtract, so no fourth kind may be
// routed here.
Result<Expression> json_kinds(Expression node) {
  if (node.is(K::JsonExtract) || node.is(K::JsonExtractScalar)) {
    auto& r = node.is(K::JsonExtract) ? node.get<K::JsonExtract>() : node.get<K::JsonExtractScalar>();
    r.arrow_syntax = true;
    r.path = duckdb_json_path(std::move(r.path));
    return node;
  }
  auto& v = node.get<K::JSONExtract>();
  // Only a variant extraction is converted: a missing flag or a literal false returns the node,
  // while a flag that isn't a boolean literal counts as set.
  const auto* flag = v.variant_extract ? v.variant_extract->get_if<K::Boolean>() : nullptr;
  if (!v.variant_extract || (flag && !flag->value_)) return node;
  ast::KindRecord<K::JsonExtract>::type out;
  out.this_ = std::move(v.this_);
  out.arrow_syntax = true;
  out.path = std::move(v.expression);
  if (const std::string* s = string_text(out.path)) {
    std::string t = rewrite_json_path_brackets(*s);
    // The path needs its root: 'a.b' becomes '$.a.b' and '[0].a' becomes '$[0].a', while one that
    // starts with `$` is kept.
    if (t.empty() || t.front() != '$') t = (!t.empty() && t.front() == '[' ? "$" : "$.") + t;
    out.path = make_string_literal(std::move(t));
  }
  return Expression::make<K::JsonExtract>(std::move(out));
}

// CASE WHEN ISNAN(CORR(a, b)) THEN NULL ELSE CORR(a, b) END OVER (w): the
// window moves inside the guard, onto each CORR.
Result<Expression> window_over_guarded_corr(Expression node) {
  // OVER can follow an aggregate but not a CASE, so the window has to go to the calls inside. The
  // shape is checked closely, with one WHEN and an ELSE that is CORR, because another CASE gives
  // no sign of which call the window belongs to.
  auto& w = node.get<K::WindowFunction>();
  auto* c = w.this_.get_if<K::Case>();
  if (!c || c->whens.size() != 1 || !c->else_) return node;
  const auto* agg = c->else_->get_if<K::AggregateFunction>();
  if (!agg || unicode_upper(agg->name) != "CORR") return node;
  auto& [condition, result] = c->whens.front();
  // The window is copied here because the ELSE branch needs it again. Both CORR calls must use the
  // same window, or the guard would test a different value from the one returned.
  if (auto* f = condition.get_if<K::Function>();
      f && unicode_upper(f->name) == "ISNAN" && f->args.size() == 1)
    f->args[0] = make_window_function(w.over, std::move(f->args[0]));
  Whens whens;
  whens.emplace_back(std::move(condition), std::move(result));
  return searched_case(std::move(whens), make_window_function(w.over, std::move(*c->else_)));
}

// Collects the rewrites that depend on a node's shape more than on its name; each kind has its own
// branch, and a refusal from one goes straight back to the caller.
Result<Expression> rewrite_shapes(Expression node) {
  switch (node.kind()) {
    case K::WindowFunction:
      return window_over_guarded_corr(std::move(node));
    case K::CurrentTime: {
      // Written without parentheses, as the SQL keyword is.
      ast::Function f = make_function("CURRENT_TIME", {});
      f.no_parens = true;
      return Expression::make<K::Function>(std::move(f));
    }
    case K::WithinGroup:
      return within_group(std::move(node));
    case K::TableArgument:
      return table_argument(std::move(node));
    case K::CreateFunction:
      return create_function(std::move(node));
    case K::Select:
      // The ordering is checked before the FROM list is touched. WITH FILL adds rows to the
      // result, so dropping it would change the answer.
      if (const auto& order = node.get<K::Select>().order_by) {
        for (const ast::Ordered& key : order->expressions) {
          if (key.with_fill) return unsupported("ORDER BY ... WITH FILL");
        }
      }
      return comma_unnest(std::move(node));
    case K::JsonExtract:
    case K::JsonExtractScalar:
    case K::JSONExtract:
      return json_kinds(std::move(node));
    case K::ReturnStmt:
      // The payload of a ReturnStmt is itself an Expression, so the returned value takes the
      // statement's place.
      return std::move(*static_cast<Expression*>(node.payload()));
    case K::CommentColumnConstraint:
      return make_empty_string_literal();
    // EXPLODE(x) and UNNEST(x) both turn an array into rows; only the operand is carried over.
    case K::Explode: {
      ast::KindRecord<K::Unnest>::type u;
      u.this_ = std::move(node.get<K::Explode>().this_);
      return Expression::make<K::Unnest>(std::move(u));
    }
    default:
      return node;
  }
}

}  // namespace

// The first of three rows chained by `.after`. Their kinds don't overlap, so a node is matched by
// just one of them on its original kind.
TW_PASS_ROW(duckdb_aggregates){
    .name = "duckdb_aggregates",
    .stage = Stage::DialectNodes,
    .after = {"duckdb_function_calls",
              "the per-node rows of duckdb share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .write = DialectSet{DialectType::DuckDB},
    .dialects = DialectSet{DialectType::DuckDB},
    .node = node_only<rewrite_aggregate>,
    .kinds = {K::AggregateFunction},
};

// Filter belongs in this row because filter_into_list depends on the exact output of the JSON
// array rewrite beside it.
TW_PASS_ROW(duckdb_aggregate_kinds){
    .name = "duckdb_aggregate_kinds",
    .stage = Stage::DialectNodes,
    .after = {"duckdb_aggregates",
              "the per-node rows of duckdb share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .write = DialectSet{DialectType::DuckDB},
    .dialects = DialectSet{DialectType::DuckDB},
    .node = node_only<aggregate_kind>,
    .kinds = {K::VarPop, K::VarSamp, K::ApproxDistinct, K::LogicalAnd, K::LogicalOr, K::ArrayUniqueAgg,
              K::GroupConcat, K::StringAgg, K::JsonArrayAgg, K::JSONArrayAgg, K::Filter},
};

// The kinds mirror the switch in rewrite_shapes: one missing from this list would leave its branch
// unused.
TW_PASS_ROW(duckdb_query_shapes){
    .name = "duckdb_query_shapes",
    .stage = Stage::DialectNodes,
    .after = {"duckdb_aggregate_kinds",
              "the per-node rows of duckdb share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .write = DialectSet{DialectType::DuckDB},
    .dialects = DialectSet{DialectType::DuckDB},
    .node = node_only<rewrite_shapes>,
    .kinds = {K::WithinGroup, K::TableArgument, K::CreateFunction, K::Select, K::JsonExtract,
              K::JsonExtractScalar, K::JSONExtract, K::ReturnStmt, K::CommentColumnConstraint, K::Explode,
              K::WindowFunction, K::CurrentTime},
};

}  // namespace tarnwick
