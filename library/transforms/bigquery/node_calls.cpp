// Node kinds that BigQuery writes as calls of its own names (SAFE_DIVIDE,
// MAX_BY, TIMESTAMP_SECONDS ...), and the small reshapes of conditionals,
// LIKE, splitting, aggregates and EXPLODE that BigQuery spells otherwise.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/system_functions.h"
#include "expressions/nodes/text_functions.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/interval_text.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

std::vector<Expression> present(std::initializer_list<std::optional<Expression>*> operands) {
  std::vector<Expression> out;
  for (std::optional<Expression>* e : operands) {
    if (*e) out.push_back(std::move(**e));
  }
  return out;
}

// An aggregate written as a call of BigQuery's name; its modifiers stay
// with it (an aggregate node carries those a plain call cannot).
Expression aggregate_call(std::string_view name, ast::AggFunc& a) {
  const bool modified = a.filter || !a.order_by.empty() || a.limit || a.ignore_nulls || a.having_max;
  if (!modified) {
    ast::Function f = make_function(std::string(name), {});
    f.args.push_back(std::move(a.this_));
    f.distinct = a.distinct;
    return Expression::make<K::Function>(std::move(f));
  }
  ast::AggregateFunction out;
  out.name = std::string(name);
  out.args.push_back(std::move(a.this_));
  out.distinct = a.distinct;
  out.filter = std::move(a.filter);
  out.order_by = std::move(a.order_by);
  out.limit = std::move(a.limit);
  out.ignore_nulls = a.ignore_nulls;
  return Expression::make<K::AggregateFunction>(std::move(out));
}

constexpr std::string_view kUnitNames[] = {"YEAR",        "QUARTER",     "MONTH",     "WEEK",
                                           "DAY",         "HOUR",        "MINUTE",    "SECOND",
                                           "MILLISECOND", "MICROSECOND", "NANOSECOND"};

Expression unix_to_time(ast::UnixToTime& u) {
  const std::int64_t scale = u.scale.value_or(0);
  if (scale == 0) return call("TIMESTAMP_SECONDS", {std::move(u.this_)});
  if (scale == 3) return call("TIMESTAMP_MILLIS", {std::move(u.this_)});
  if (scale == 6) return call("TIMESTAMP_MICROS", {std::move(u.this_)});
  Expression power = call("POWER", {make_number_literal("10"), make_number_literal(std::to_string(scale))});
  ast::Cast cast;
  cast.this_ = make_binary<K::Div>(std::move(u.this_), std::move(power));
  cast.to = ast::DataType{ast::DataType::Custom{"INT64"}};
  return call("TIMESTAMP_SECONDS", {make_cast_node(std::move(cast))});
}

// MAX_BY(x, y, n) gives an array of n values: BigQuery's takes two.
template <class Rec>
Result<Expression> arg_extreme(std::string_view name, Rec& a) {
  if (a.count) return bigquery_unsupported(std::string(name) + " with a count");
  std::vector<Expression> args;
  args.push_back(std::move(a.this_));
  args.push_back(std::move(a.expression));
  return call(name, std::move(args));
}

// INTERVAL '3 days' as INTERVAL 3 DAY: BigQuery's interval literal names
// its part after the amount. A text of one whole amount and unit becomes
// that form; any other text with no part (several units, a fraction, a
// time of day) has no such form and is reported.
Result<Expression> text_interval(Expression node) {
  auto& i = node.get<K::Interval>();
  if (i.unit || !i.this_ || !string_literal_text(*i.this_)) return node;
  const std::optional<std::vector<IntervalPart>> parts = interval_parts(node);
  if (!parts || parts->size() != 1 || !parts->front().value)
    return bigquery_unsupported(concat("the INTERVAL text '", *string_literal_text(*i.this_), "'"));
  const IntervalPart& part = parts->front();
  i.this_ = make_number_literal(*part.value);
  i.unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Simple{part.unit, false}};
  return node;
}

// PERCENTILE_CONT(f) / PERCENTILE_DISC(f) before WITHIN GROUP: BigQuery
// has them only as window functions, PERCENTILE_CONT(x, f) OVER (...).
bool is_percentile_aggregate(const Expression& e) {
  if (e.is(K::PercentileCont) || e.is(K::PercentileDisc)) return true;
  const auto* a = e.get_if<K::AggregateFunction>();
  return a && (word_equal(a->name, "PERCENTILE_CONT") || word_equal(a->name, "PERCENTILE_DISC"));
}

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::Interval:
      return text_interval(std::move(node));
    // Calls of BigQuery's names.
    case K::FromTimeZone:
      return call("DATETIME", {std::move(node.get<K::FromTimeZone>().this_)});
    case K::Unhex:
      return call("FROM_HEX", {std::move(node.get<K::Unhex>().this_)});
    case K::HexStringExpr:
      return call("FROM_HEX", {std::move(node.get<K::HexStringExpr>().this_)});
    case K::ArgMax:
      return arg_extreme("MAX_BY", node.get<K::ArgMax>());
    case K::ArgMin:
      return arg_extreme("MIN_BY", node.get<K::ArgMin>());
    case K::ApproxTopK: {
      auto& a = node.get<K::ApproxTopK>();
      std::vector<Expression> args;
      args.push_back(std::move(a.this_));
      if (a.expression) args.push_back(std::move(*a.expression));
      return call("APPROX_TOP_COUNT", std::move(args));
    }
    case K::StringFunc:
      return call("STRING", {std::move(node.get<K::StringFunc>().this_)});
    case K::GenerateSeries: {
      auto& g = node.get<K::GenerateSeries>();
      // GENERATE_ARRAY includes its end.
      if (g.is_end_exclusive &&
          !(g.is_end_exclusive->is(K::Boolean) && !g.is_end_exclusive->get<K::Boolean>().value_))
        return bigquery_unsupported("GENERATE_SERIES without its end");
      return call("GENERATE_ARRAY", present({&g.start, &g.end, &g.step}));
    }
    case K::Timestamp: {
      auto& t = node.get<K::Timestamp>();
      return call("TIMESTAMP", present({&t.this_, &t.zone}));
    }
    case K::TimestampDiff: {
      auto& d = node.get<K::TimestampDiff>();
      std::vector<Expression> args;
      args.push_back(std::move(d.this_));
      args.push_back(std::move(d.expression));
      // The unit says what the difference counts: it stays.
      if (d.unit) args.push_back(make_identifier_expression(*d.unit));
      return call("TIMESTAMP_DIFF", std::move(args));
    }
    case K::DateFromParts: {
      auto& d = node.get<K::DateFromParts>();
      return call("DATE", present({&d.year, &d.month, &d.day}));
    }
    case K::JSONKeysAtDepth:
      return call("JSON_KEYS", {std::move(node.get<K::JSONKeysAtDepth>().this_)});
    case K::JSONValueArray:
      return call("JSON_VALUE_ARRAY", {std::move(node.get<K::JSONValueArray>().this_)});
    case K::MD5Digest:
      return call("MD5", {std::move(node.get<K::MD5Digest>().this_)});
    case K::SafeDivide: {
      auto& d = node.get<K::SafeDivide>();
      return call("SAFE_DIVIDE", {std::move(d.this_), std::move(d.expression)});
    }
    case K::Uuid:
      return call("GENERATE_UUID", {});
    case K::RegexpLike: {
      auto& r = node.get<K::RegexpLike>();
      // REGEXP_CONTAINS takes no flags: matching without them is another test.
      if (r.flags) return bigquery_unsupported("REGEXP_LIKE with flags");
      return call("REGEXP_CONTAINS", {std::move(r.this_), std::move(r.pattern)});
    }
    case K::Round: {
      auto& r = node.get<K::Round>();
      std::vector<Expression> args;
      args.push_back(std::move(r.this_));
      if (r.decimals) args.push_back(std::move(*r.decimals));
      return call("ROUND", std::move(args));
    }
    case K::IntDiv: {
      auto& d = node.get<K::IntDiv>();
      return call("DIV", {std::move(d.this_), std::move(d.expression)});
    }
    // Calls of their single operand.
    case K::DateFromUnixDate:
      return call("DATE_FROM_UNIX_DATE", {std::move(node.get<K::DateFromUnixDate>().this_)});
    case K::UnixDate:
      return call("UNIX_DATE", {std::move(node.get<K::UnixDate>().this_)});
    case K::TsOrDsToDatetime:
      return call("DATETIME", {std::move(node.get<K::TsOrDsToDatetime>().this_)});
    case K::TsOrDsToTimestamp:
      return call("TIMESTAMP", {std::move(node.get<K::TsOrDsToTimestamp>().this_)});
    case K::BitwiseCount:
      return call("BIT_COUNT", {std::move(node.get<K::BitwiseCount>().this_)});
    case K::ByteLength:
      return call("BYTE_LENGTH", {std::move(node.get<K::ByteLength>().this_)});
    case K::SHA:
      return call("SHA1", {std::move(node.get<K::SHA>().this_)});
    case K::SHA1Digest:
      return call("SHA1", {std::move(node.get<K::SHA1Digest>().this_)});
    case K::Int64:
      return call("INT64", {std::move(node.get<K::Int64>().this_)});
    case K::JSONBool:
      return call("BOOL", {std::move(node.get<K::JSONBool>().this_)});
    case K::CountIf:
      return aggregate_call("COUNTIF", node.get<K::CountIf>());
    case K::VarPop:
      return aggregate_call("VAR_POP", node.get<K::VarPop>());
    case K::ApproxDistinct:
      return aggregate_call("APPROX_COUNT_DISTINCT", node.get<K::ApproxDistinct>());
    case K::BitwiseAndAgg:
      return aggregate_call("BIT_AND", node.get<K::BitwiseAndAgg>());
    case K::BitwiseOrAgg:
      return aggregate_call("BIT_OR", node.get<K::BitwiseOrAgg>());
    case K::BitwiseXorAgg:
      return aggregate_call("BIT_XOR", node.get<K::BitwiseXorAgg>());
    // Reshapes.
    case K::JSONExtract: {
      auto& j = node.get<K::JSONExtract>();
      if (!j.variant_extract) return node;
      return call("JSON_EXTRACT", {std::move(j.this_), bigquery_json_path(std::move(j.expression))});
    }
    case K::UnixToTime:
      return unix_to_time(node.get<K::UnixToTime>());
    case K::DateDiff: {
      auto& d = node.get<K::DateDiff>();
      const std::string_view unit = d.unit ? kUnitNames[static_cast<std::size_t>(*d.unit)] : "DAY";
      return call("DATE_DIFF", {std::move(d.this_), std::move(d.expression),
                                make_identifier_expression(std::string(unit))});
    }
    case K::IfFunc: {
      auto& f = node.get<K::IfFunc>();
      Expression otherwise = f.false_value ? std::move(*f.false_value) : Expression::unit(K::Null);
      return call("IF", {std::move(f.condition), std::move(f.true_value), std::move(otherwise)});
    }
    case K::Split: {
      auto& s = node.get<K::Split>();
      if (const std::string* text = string_literal_text(s.delimiter); text && text->empty())
        s.delimiter = make_string_literal(",");
      return node;
    }
    case K::ILike: {
      auto& like = node.get<K::ILike>();
      ast::LikeOp out = std::move(like);
      ast::UnaryFunc left;
      left.this_ = std::move(out.left);
      ast::UnaryFunc right;
      right.this_ = std::move(out.right);
      out.left = Expression::make<K::Lower>(std::move(left));
      out.right = Expression::make<K::Lower>(std::move(right));
      out.inferred_type.reset();
      return make_like_node(std::move(out));
    }
    case K::ModFunc: {
      auto& m = node.get<K::ModFunc>();
      if (auto* p = m.this_.get_if<K::Paren>()) {
        Expression inner = std::move(p->this_);
        m.this_ = std::move(inner);
      }
      return node;
    }
    case K::Random:
      return Expression::make<K::Rand>(ast::Rand{});
    case K::Nvl: {
      ast::BinaryFunc f = std::move(node.get<K::Nvl>());
      f.inferred_type.reset();
      return Expression::make<K::IfNull>(std::move(f));
    }
    case K::GroupConcat: {
      auto& g = node.get<K::GroupConcat>();
      ast::StringAggFunc s;
      s.this_ = std::move(g.this_);
      s.separator = std::move(g.separator);
      s.filter = std::move(g.filter);
      s.order_by = std::move(g.order_by);
      s.distinct = g.distinct;
      // STRING_AGG has LIMIT too: the rows it keeps stay the same.
      s.limit = std::move(g.limit);
      return Expression::make<K::StringAgg>(std::move(s));
    }
    case K::ToNumber: {
      // TRY_TO_NUMBER reads a NUMBER(38, 0) by default: the value rounded
      // to a whole number, NULL where the text is no number.
      auto& t = node.get<K::ToNumber>();
      const auto* safe = t.safe ? t.safe->get_if<K::Boolean>() : nullptr;
      if (!safe || !safe->value_) return node;
      if (t.format || t.nlsparam || t.precision || t.scale)
        return bigquery_unsupported("TRY_TO_NUMBER with a format, precision or scale");
      ast::Cast c;
      c.this_ = std::move(t.this_);
      c.to = ast::DataType{ast::DataType::Decimal{}};
      return call("ROUND", {make_safe_cast_node(std::move(c))});
    }
    case K::WithinGroup: {
      // ARRAY_AGG(x) WITHIN GROUP (ORDER BY y): BigQuery orders inside the call.
      auto& w = node.get<K::WithinGroup>();
      if (is_percentile_aggregate(w.this_))
        return bigquery_unsupported("PERCENTILE_CONT / PERCENTILE_DISC as an aggregate (WITHIN GROUP)");
      auto* agg = w.this_.get_if<K::ArrayAgg>();
      if (!agg || !agg->order_by.empty()) return node;
      agg->order_by = std::move(w.order_by);
      Expression out = std::move(w.this_);
      return out;
    }
    case K::Explode:
    case K::ExplodeOuter: {
      ast::UnnestFunc u;
      u.this_ =
          std::move(node.is(K::Explode) ? node.get<K::Explode>().this_ : node.get<K::ExplodeOuter>().this_);
      return Expression::make<K::Unnest>(std::move(u));
    }
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(bigquery_node_calls){
    .name = "bigquery_node_calls",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::BigQuery},
    .dialects = DialectSet{DialectType::BigQuery},
    .node = node_only<rewrite>,
    .kinds = {K::FromTimeZone,
              K::Unhex,
              K::HexStringExpr,
              K::ArgMax,
              K::ArgMin,
              K::ApproxTopK,
              K::StringFunc,
              K::GenerateSeries,
              K::Timestamp,
              K::TimestampDiff,
              K::DateFromParts,
              K::JSONKeysAtDepth,
              K::JSONValueArray,
              K::MD5Digest,
              K::SafeDivide,
              K::Uuid,
              K::RegexpLike,
              K::Round,
              K::IntDiv,
              K::DateFromUnixDate,
              K::UnixDate,
              K::TsOrDsToDatetime,
              K::TsOrDsToTimestamp,
              K::BitwiseCount,
              K::ByteLength,
              K::SHA,
              K::SHA1Digest,
              K::Int64,
              K::JSONBool,
              K::CountIf,
              K::VarPop,
              K::ApproxDistinct,
              K::BitwiseAndAgg,
              K::BitwiseOrAgg,
              K::BitwiseXorAgg,
              K::JSONExtract,
              K::UnixToTime,
              K::DateDiff,
              K::IfFunc,
              K::Split,
              K::ILike,
              K::ModFunc,
              K::Random,
              K::Nvl,
              K::GroupConcat,
              K::WithinGroup,
              K::ToNumber,
              K::Explode,
              K::ExplodeOuter,
              K::Interval},
};

}  // namespace tarnwick
