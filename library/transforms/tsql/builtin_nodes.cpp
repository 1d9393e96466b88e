/*
 * Dispatches on the kind of a node and gives back its T-SQL form. Many cases move the operands out
 * of the old node into a generic function call, some switch to another node kind, and the rest
 * hand the node back through untouched. The helpers ahead of the switch serve the cases that need
 * more than a new name, such as JSON paths, number formats and separators. A case that may hand
 * its node back tests for that before it moves an operand out, since a node with moved operands is
 * no longer usable. Forms that T-SQL cannot express come back as a refusal in the Result.
 */
#include "transforms/tsql/builtin_nodes.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "transforms/refusal.h"
#include "transforms/shared/reference_rewrites.h"
#include "transforms/tsql/boolean_aggregates.h"
#include "transforms/tsql/epoch_time.h"
#include "transforms/tsql/function_calls.h"
#include "transforms/tsql/node_forms.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_function_expression(std::string(name), std::move(args));
}

// The elements of an initializer list are const, so building the vector from one would copy every
// Expression. Pushing the forwarded pack moves rvalues instead, and the comma fold keeps the
// arguments in the order written.
template <class... E>
std::vector<Expression> list(E&&... e) {
  std::vector<Expression> v;
  v.reserve(sizeof...(E));
  (v.push_back(std::forward<E>(e)), ...);
  return v;
}

}  // namespace

Expression unit_word(ast::IntervalUnit unit) {
  // The table is indexed by the numeric value of the enum, so its order must follow
  // ast::IntervalUnit and every unit needs an entry.
  static constexpr std::string_view kNames[] = {"YEAR",        "QUARTER",     "MONTH",     "WEEK",
                                                "DAY",         "HOUR",        "MINUTE",    "SECOND",
                                                "MILLISECOND", "MICROSECOND", "NANOSECOND"};
  // The unit is an identifier and not a string literal because DATEADD and DATEDIFF take a bare
  // datepart keyword.
  return make_identifier_expression(std::string(kNames[static_cast<std::size_t>(unit)]));
}

namespace {

// An aggregate as a generic aggregate call of the T-SQL name: DISTINCT and
// FILTER are carried (the FILTER goes into the argument later, as for every
// aggregate of this target).
Expression aggregate_call(std::string_view name, ast::AggFunc a) {
  // Only the operand, DISTINCT and FILTER are passed on; an ORDER BY held in the AggFunc is
  // dropped here.
  return make_aggregate_function_node(name, list(std::move(a.this_)), a.distinct, std::move(a.filter));
}

// STRING_AGG needs its separator in T-SQL.
ast::StringAggFunc string_agg_of(Expression this_, std::optional<Expression> separator,
                                 const char* fallback) {
  ast::StringAggFunc s;
  s.this_ = std::move(this_);
  // The separator of the node wins. The fallback differs by caller, GroupConcat passing a comma,
  // and is used only when the node has none.
  s.separator = separator ? std::move(separator) : std::optional<Expression>(make_string_literal(fallback));
  return s;
}

// Completes a literal key to a JSON path that starts at the root: 'a.b' becomes '$.a.b', '[0].x'
// becomes '$[0].x', and a text that already starts with $ is kept. Anything but a string literal
// is returned as it came, since its text is not known here.
Expression json_path_of(Expression e) {
  const auto* lit = e.get_if<K::Literal>();
  const auto* s = lit ? lit->get_if<ast::Literal::String>() : nullptr;
  if (!s) return e;
  const std::string& t = s->_0;
  if (!t.empty() && t.front() == '$') return e;
  if (!t.empty() && t.front() == '[') return make_string_literal("$" + t);
  return make_string_literal("$." + t);
}

// In the default lax mode JSON_QUERY gives NULL for a scalar and JSON_VALUE gives NULL for an
// object or array, so ISNULL over the two finds whichever the path points at.
Expression json_pair(Expression object, Expression path) {
  // The first call takes copies because the second still needs both operands and moves them.
  Expression query = call("JSON_QUERY", list(Expression(object), Expression(path)));
  return call("ISNULL", list(std::move(query), call("JSON_VALUE", list(std::move(object), std::move(path)))));
}

// TRY_CONVERT(DECIMAL(18, s), x) for a format of 0, 9 and one point.
Expression to_number_to_try_convert(ast::ToNumber n) {
  // Only the plain pair of value and format is converted. With any further option set the node is
  // rebuilt as it was.
  if (!n.format || n.nlsparam || n.precision || n.scale || n.safe || n.safe_name)
    return Expression::make<K::ToNumber>(std::move(n));
  // The view points into n.format, so n must not be moved before the scan of the text is done.
  const std::optional<std::string_view> text = tsql_string_literal_text(*n.format);
  if (!text) return Expression::make<K::ToNumber>(std::move(n));
  std::string_view t = *text;
  // FM is a modifier and not a digit position, so it is cut off before the scan.
  if (t.size() >= 2 && t.starts_with("FM")) t.remove_prefix(2);
  bool point = false;
  bool digit = false;
  std::uint32_t scale = 0;
  bool fits = !t.empty();
  for (const char c : t) {
    // Digits after the point make up the scale: FM990.00 is scanned as 990.00 and gives scale 2,
    // hence DECIMAL(18, 2). A second point, or any other character such as a comma, clears fits.
    if (c == '.') {
      fits = fits && !point;
      point = true;
    } else if (c == '0' || c == '9') {
      digit = true;
      if (point) ++scale;
    } else {
      fits = false;
    }
  }
  // A format that is only a point passes the character test, so at least one digit is asked for as
  // well.
  if (!fits || !digit) return Expression::make<K::ToNumber>(std::move(n));
  return call("TRY_CONVERT", list(tsql::type_node(DT{DT::Decimal{18, scale}}), std::move(n.this_)));
}

// Reorders the operands: OVERLAY(x PLACING r FROM f FOR n) becomes STUFF(x, f, n, r). Without a
// length, LEN is applied to a copy of the replacement, as the original is still needed for the
// last argument.
Expression overlay_to_stuff(ast::OverlayFunc o) {
  Expression length = o.length ? std::move(*o.length) : call("LEN", list(Expression(o.replacement)));
  return call("STUFF",
              list(std::move(o.this_), std::move(o.from), std::move(length), std::move(o.replacement)));
}

// T-SQL's STRING_AGG takes no DISTINCT.
Error distinct_string_agg() { return refuse("STRING_AGG with DISTINCT", "tsql"); }

}  // namespace

Result<Expression> rewrite_tsql_builtin_node(Expression node) {
  switch (node.kind()) {
    case K::Length:
      return call("LEN", list(std::move(node.get<K::Length>().this_)));
    case K::Repeat: {
      auto& r = node.get<K::Repeat>();
      return call("REPLICATE", list(std::move(r.this_), std::move(r.times)));
    }
    case K::Ceil:
      return call("CEILING", list(std::move(node.get<K::Ceil>().this_)));
    // LOG with a single argument is the natural logarithm in T-SQL.
    case K::Ln:
      return call("LOG", list(std::move(node.get<K::Ln>().this_)));
    case K::Chr:
      return call("CHAR", list(std::move(node.get<K::Chr>().this_)));
    case K::Coalesce: {
      auto& c = node.get<K::Coalesce>();
      // ISNULL takes exactly two arguments, so COALESCE(a, b, c) stays as it is.
      if (c.expressions.size() != 2) return untouched(std::move(node));
      return call("ISNULL", std::move(c.expressions));
    }
    case K::Nvl: {
      auto& v = node.get<K::Nvl>();
      return call("ISNULL", list(std::move(v.this_), std::move(v.expression)));
    }
    case K::IfFunc: {
      auto& i = node.get<K::IfFunc>();
      // IIF requires all three arguments, so a missing false branch is written out as NULL.
      Expression otherwise = i.false_value ? std::move(*i.false_value) : Expression::make<K::Null>();
      return call("IIF", list(std::move(i.condition), std::move(i.true_value), std::move(otherwise)));
    }
    case K::DateAdd: {
      auto& d = node.get<K::DateAdd>();
      return call("DATEADD", list(unit_word(d.unit), std::move(d.interval), std::move(d.this_)));
    }
    case K::DateDiff: {
      // DATEDIFF counts from its second argument to its third, so the operands swap places: this_
      // = b and expression = a give DATEDIFF(DAY, a, b). A node without a unit counts days.
      auto& d = node.get<K::DateDiff>();
      return call("DATEDIFF", list(unit_word(d.unit.value_or(ast::IntervalUnit::Day)),
                                   std::move(d.expression), std::move(d.this_)));
    }
    case K::UnixToTime:
      return unix_to_time_as_dateadd(std::move(node.get<K::UnixToTime>()));
    case K::LastDay:
      return call("EOMONTH", list(std::move(node.get<K::LastDay>().this_)));
    case K::MakeDate: {
      auto& m = node.get<K::MakeDate>();
      return call("DATEFROMPARTS", list(std::move(m.year), std::move(m.month), std::move(m.day)));
    }
    // The current date and time come from one call that returns both together, so each case casts
    // it down to the part it wants.
    case K::CurrentDate:
      return tsql::cast_to(tsql::make_getdate_call(), DT{DT::Date{}});
    case K::CurrentTime:
      return tsql::cast_to(tsql::make_getdate_call(), DT{DT::Time{}});
    case K::CurrentTimestamp:
    case K::Localtimestamp:
      return tsql::make_getdate_call();
    case K::Random:
      return Expression::make<K::Rand>(ast::Rand{});
    case K::Uuid:
      return call("NEWID", {});
    // The order of the input rows does not matter to a sum, nor to the average, minimum, maximum
    // and distinct count below, so their ORDER BY is cleared and the rest of the node stays. A
    // node without one goes back through untouched.
    case K::Sum:
      if (node.get<K::Sum>().order_by.empty()) return untouched(std::move(node));
      node.get<K::Sum>().order_by.clear();
      return node;
    case K::Avg:
      if (node.get<K::Avg>().order_by.empty()) return untouched(std::move(node));
      node.get<K::Avg>().order_by.clear();
      return node;
    case K::Min:
      if (node.get<K::Min>().order_by.empty()) return untouched(std::move(node));
      node.get<K::Min>().order_by.clear();
      return node;
    case K::ApproxCountDistinct:
      if (node.get<K::ApproxCountDistinct>().order_by.empty()) return untouched(std::move(node));
      node.get<K::ApproxCountDistinct>().order_by.clear();
      return node;
    case K::Max:
      if (node.get<K::Max>().order_by.empty()) return untouched(std::move(node));
      node.get<K::Max>().order_by.clear();
      return node;
    case K::AnyValue: {
      // ignore_nulls has three states: only an explicit false is refused, while unset and true
      // both go on to MAX.
      ast::AggFunc a = std::move(node.get<K::AnyValue>());
      // MAX skips NULLs: a RESPECT NULLS pick, which may give one, is not it.
      if (a.ignore_nulls && !*a.ignore_nulls) return refuse("RESPECT NULLS of ANY_VALUE", "tsql");
      // Any value of the group will do, so the largest is a valid pick and the requested order can
      // go. The other fields travel along in the AggFunc.
      a.order_by.clear();
      return Expression::make<K::Max>(std::move(a));
    }
    // STDEV and VAR are the sample forms and STDEVP and VARP the population forms. Plain Stddev
    // and Variance are taken as sample.
    case K::Stddev:
      return aggregate_call("STDEV", std::move(node.get<K::Stddev>()));
    case K::StddevSamp:
      return aggregate_call("STDEV", std::move(node.get<K::StddevSamp>()));
    case K::StddevPop:
      return aggregate_call("STDEVP", std::move(node.get<K::StddevPop>()));
    case K::Variance:
      return aggregate_call("VAR", std::move(node.get<K::Variance>()));
    case K::VarSamp:
      return aggregate_call("VAR", std::move(node.get<K::VarSamp>()));
    case K::VarPop:
      return aggregate_call("VARP", std::move(node.get<K::VarPop>()));
    // Over rows mapped to 1, 0, 1 the MIN is 0, so not all are true, and the MAX is 1, so some row
    // is. The filter is consumed by the CASE and leaves no FILTER on the result.
    case K::LogicalAnd: {
      auto& a = node.get<K::LogicalAnd>();
      return boolean_aggregate_as_bit(std::move(a.this_), std::move(a.filter), "MIN");
    }
    case K::LogicalOr: {
      auto& a = node.get<K::LogicalOr>();
      return boolean_aggregate_as_bit(std::move(a.this_), std::move(a.filter), "MAX");
    }
    case K::GroupConcat: {
      auto& g = node.get<K::GroupConcat>();
      // DISTINCT is refused before anything is moved; the order and the filter then continue as
      // fields of the StringAgg node.
      if (g.distinct) return distinct_string_agg();
      ast::StringAggFunc s = string_agg_of(std::move(g.this_), std::move(g.separator), ",");
      s.order_by = std::move(g.order_by);
      s.distinct = g.distinct;
      s.filter = std::move(g.filter);
      return Expression::make<K::StringAgg>(std::move(s));
    }
    case K::ListAgg: {
      auto& l = node.get<K::ListAgg>();
      if (l.distinct) return distinct_string_agg();
      ast::StringAggFunc s = string_agg_of(std::move(l.this_), std::move(l.separator), "");
      s.order_by = std::move(l.order_by);
      s.distinct = l.distinct;
      s.filter = std::move(l.filter);
      return Expression::make<K::StringAgg>(std::move(s));
    }
    case K::StringAgg:
      if (node.get<K::StringAgg>().distinct) return distinct_string_agg();
      return untouched(std::move(node));
    case K::ArrayToString: {
      // STRING_AGG takes its separator: a call without one does not run.
      auto& a = node.get<K::ArrayToString>();
      return call("STRING_AGG", list(std::move(a.this_), std::move(a.separator)));
    }
    // HASHBYTES names its algorithm in the first argument, so the three digest kinds differ only
    // in that literal.
    case K::SHA:
      return call("HASHBYTES", list(make_string_literal("SHA1"), std::move(node.get<K::SHA>().this_)));
    case K::SHA1Digest:
      return call("HASHBYTES", list(make_string_literal("SHA1"), std::move(node.get<K::SHA1Digest>().this_)));
    case K::MD5Digest:
      return call("HASHBYTES", list(make_string_literal("MD5"), std::move(node.get<K::MD5Digest>().this_)));
    case K::LowerHex:
      return tsql_binary_to_hex(std::move(node.get<K::LowerHex>().this_));
    // OPENJSON reads JSON text and returns one row per array element.
    case K::Unnest:
      return call("OPENJSON", list(std::move(node.get<K::Unnest>().this_)));
    case K::Explode:
      return call("OPENJSON", list(std::move(node.get<K::Explode>().this_)));
    case K::JsonValue: {
      auto& j = node.get<K::JsonValue>();
      return call("JSON_VALUE", list(std::move(j.this_), std::move(j.path)));
    }
    case K::JsonQuery: {
      auto& j = node.get<K::JsonQuery>();
      return json_pair(std::move(j.this_), std::move(j.path));
    }
    case K::JSONExtract: {
      auto& j = node.get<K::JSONExtract>();
      // Only an extraction flagged variant_extract is rewritten, and its key is first completed to
      // a path. JsonQuery above passes its path on unchanged.
      if (!j.variant_extract) return untouched(std::move(node));
      return json_pair(std::move(j.this_), json_path_of(std::move(j.expression)));
    }
    case K::Overlay:
      return overlay_to_stuff(std::move(node.get<K::Overlay>()));
    case K::ToNumber:
      return to_number_to_try_convert(std::move(node.get<K::ToNumber>()));
    case K::DecodeCase: {
      auto& d = node.get<K::DecodeCase>();
      // With two arguments DECODE is value and format; the longer search and result form is left
      // alone.
      if (d.expressions.size() != 2) return untouched(std::move(node));
      const std::optional<std::string_view> text = tsql_string_literal_text(d.expressions[1]);
      // The format must be a literal that names hex, because CONVERT style 2 reads hex digits
      // without a 0x prefix.
      if (!text || !is_hex_word(*text)) return untouched(std::move(node));
      return tsql_convert_style2(tsql::custom_type("VARBINARY(MAX)"), std::move(d.expressions[0]));
    }
    default:
      return untouched(std::move(node));
  }
}

}  // namespace tarnwick
