// The Redshift target's per-node transform: calls renamed to Redshift's
// spellings (CHARINDEX, LISTAGG, DATEADD, SPLIT_TO_ARRAY,
// JSON_EXTRACT_PATH_TEXT, ...), a few typed nodes as its calls or casts.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "transforms/interval_text.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/aggregate_calls.h"
#include "transforms/postgres/unit_words.h"
#include "transforms/refusal.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/tsql/node_forms.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

constexpr std::string_view kDialect = "redshift";

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

Expression as_varchar(Expression e) {
  return tsql::cast_to(std::move(e), ast::DataType{ast::DataType::VarChar{}});
}

// A date of year, month and day numbers, which Redshift builds with no
// call: TO_DATE of their text 'y-m-d', strict, so that a day the month
// lacks is an error as in DATEFROMPARTS and MAKE_DATE, not a roll-over
// into the next month.
Expression date_of_parts(Expression year, Expression month, Expression day) {
  Expression text =
      make_dpipe(make_dpipe(make_dpipe(make_dpipe(as_varchar(std::move(year)), make_string_literal("-")),
                                       as_varchar(std::move(month))),
                            make_string_literal("-")),
                 as_varchar(std::move(day)));
  return call("TO_DATE",
              make_expression_list(std::move(text), make_string_literal("YYYY-MM-DD"), make_boolean(true)));
}

// CHARINDEX(substring, string): Redshift's position functions take no start
// or occurrence, so either is reported rather than dropped.
Result<Expression> charindex(ast::StrPosition p) {
  if (p.position) return refuse("a string position search with a start position", std::string(kDialect));
  if (p.occurrence) return refuse("a string position search with an occurrence", std::string(kDialect));
  if (!p.substr) return Expression::make<K::StrPosition>(std::move(p));
  return call("CHARINDEX", make_expression_list(std::move(*p.substr), std::move(p.this_)));
}

// LISTAGG(x, separator): DISTINCT stays on it and ORDER BY becomes its
// WITHIN GROUP; FILTER and LIMIT have no Redshift form.
template <class Record>
Result<Expression> listagg(Record g) {
  if (g.filter) return refuse("LISTAGG with FILTER", std::string(kDialect));
  if (g.limit) return refuse("LISTAGG with LIMIT", std::string(kDialect));
  std::vector<Expression> args = make_expression_list(std::move(g.this_));
  if (g.separator) args.push_back(std::move(*g.separator));
  Expression agg = make_aggregate_function_node("LISTAGG", std::move(args), g.distinct, std::nullopt);
  if (!g.order_by || g.order_by->empty()) return agg;
  ast::WithinGroup w;
  w.this_ = std::move(agg);
  w.order_by = std::move(*g.order_by);
  return Expression::make<K::WithinGroup>(std::move(w));
}

// DATEADD(unit, amount, date) with the unit an unquoted word.
Expression dateadd(std::string_view unit, Expression amount, Expression date) {
  return call("DATEADD", make_expression_list(make_identifier_expression(std::string(unit)),
                                              std::move(amount), std::move(date)));
}

struct TypeRow {
  std::string_view key;
  DT type;
};

// The type names CONVERT(type, value) can name, upper-cased.
const std::array<TypeRow, 18>& convert_types() {
  static const std::array<TypeRow, 18> kTypes = {
      TypeRow{"BIGINT", DT{DT::BigInt{}}},     TypeRow{"BOOL", DT{DT::Boolean{}}},
      TypeRow{"BOOLEAN", DT{DT::Boolean{}}},   TypeRow{"CHAR", DT{DT::Char{}}},
      TypeRow{"DATE", DT{DT::Date{}}},         TypeRow{"DECIMAL", DT{DT::Decimal{}}},
      TypeRow{"DOUBLE", DT{DT::Double{}}},     TypeRow{"FLOAT", DT{DT::Float{}}},
      TypeRow{"INT", DT{DT::Int{}}},           TypeRow{"INTEGER", DT{DT::Int{}}},
      TypeRow{"INTERVAL", DT{DT::Interval{}}}, TypeRow{"NUMERIC", DT{DT::Decimal{}}},
      TypeRow{"REAL", DT{DT::Float{}}},        TypeRow{"SMALLINT", DT{DT::SmallInt{}}},
      TypeRow{"TEXT", DT{DT::Text{}}},         TypeRow{"TIMESTAMP", DT{DT::Timestamp{}}},
      TypeRow{"TINYINT", DT{DT::TinyInt{}}},   TypeRow{"VARCHAR", DT{DT::VarChar{}}},
  };
  return kTypes;
}

// CONVERT(type, value) as CAST(value AS type), for the type names above.
Expression convert_call(Expression node) {
  auto& f = node.get<K::Function>();
  std::string_view name;
  if (const auto* id = f.args[0].get_if<K::Identifier>()) {
    name = id->name;
  } else if (const auto* column = f.args[0].get_if<K::Column>()) {
    name = column->name.name;
  } else {
    return node;
  }
  const UpperKey key(name);
  const TypeRow* row = find_keyed_row(convert_types(), key.view());
  if (!row) return node;
  return tsql::cast_to(std::move(f.args[1]), row->type);
}

enum class Rule : std::uint8_t {
  Coalesce,     // all the arguments, at least 2
  CoalesceTwo,  // exactly 2
  GetDate,      // GETDATE(), arguments dropped
  Random,       // the field-less RANDOM()
  Rename,       // same arguments, when the count condition holds
  Swapped,      // NAME(args[1], args[0]), further arguments dropped
  AddMonths,    // DATEADD(month, args[1], args[0])
  DateAdd,      // DATE_ADD(d, n | INTERVAL n unit) as DATEADD(unit, n, d); else renamed
  RegexpLike,   // exactly 2
  ConvertTimezone,
  Convert,
  DateOfParts,  // DATEFROMPARTS(y, m, d), MAKE_DATE(y, m, d): the strict TO_DATE of 'y-m-d'
};

struct CallRow {
  std::string_view key;
  Rule rule;
  std::uint8_t min_args;
  std::uint8_t max_args;  // 255: no upper bound
  std::string_view name;  // the new name
};

constexpr std::uint8_t kAny = 255;

constexpr std::array kCalls = {
    CallRow{"ADD_MONTHS", Rule::AddMonths, 2, 2, ""},
    CallRow{"CONVERT", Rule::Convert, 2, 2, ""},
    CallRow{"CONVERT_TIMEZONE", Rule::ConvertTimezone, 2, 2, ""},
    CallRow{"DATEFROMPARTS", Rule::DateOfParts, 3, 3, ""},
    CallRow{"DATE_ADD", Rule::DateAdd, 0, kAny, "DATEADD"},
    CallRow{"DATE_DIFF", Rule::Rename, 0, kAny, "DATEDIFF"},
    CallRow{"FROM_BASE", Rule::Rename, 2, 2, "STRTOL"},
    CallRow{"GETDATE", Rule::GetDate, 0, kAny, ""},
    CallRow{"GET_JSON_OBJECT", Rule::Rename, 2, 2, "JSON_EXTRACT_PATH_TEXT"},
    CallRow{"GROUP_CONCAT", Rule::Rename, 1, kAny, "LISTAGG"},
    CallRow{"IFNULL", Rule::CoalesceTwo, 2, 2, ""},
    CallRow{"ISNULL", Rule::CoalesceTwo, 2, 2, ""},
    CallRow{"JSON_EXTRACT", Rule::Rename, 2, kAny, "JSON_EXTRACT_PATH_TEXT"},
    CallRow{"JSON_EXTRACT_SCALAR", Rule::Rename, 2, kAny, "JSON_EXTRACT_PATH_TEXT"},
    CallRow{"LENGTH", Rule::Rename, 1, 1, "LEN"},
    CallRow{"MAKE_DATE", Rule::DateOfParts, 3, 3, ""},
    CallRow{"NOW", Rule::GetDate, 0, kAny, ""},
    CallRow{"NVL", Rule::Coalesce, 2, kAny, ""},
    CallRow{"RAND", Rule::Random, 0, kAny, ""},
    CallRow{"REGEXP", Rule::RegexpLike, 2, 2, ""},
    CallRow{"RLIKE", Rule::RegexpLike, 2, 2, ""},
    CallRow{"SPLIT", Rule::Rename, 1, kAny, "SPLIT_TO_ARRAY"},
    CallRow{"STRFTIME", Rule::Swapped, 2, kAny, "TO_CHAR"},
    CallRow{"STRING_AGG", Rule::Rename, 1, kAny, "LISTAGG"},
    CallRow{"STRING_TO_ARRAY", Rule::Rename, 1, kAny, "SPLIT_TO_ARRAY"},
    CallRow{"SUBSTR", Rule::Rename, 0, kAny, "SUBSTRING"},
};
static_assert(keys_ascending(kCalls));

Expression rewrite_call(Expression node) {
  auto& f = node.get<K::Function>();
  const UpperKey key(f.name);
  const CallRow* row = find_keyed_row(kCalls, key.view());
  const std::size_t n = f.args.size();
  if (!row || n < row->min_args || (row->max_args != kAny && n > row->max_args)) return node;
  auto& a = f.args;
  switch (row->rule) {
    case Rule::Coalesce:
    case Rule::CoalesceTwo:
      return make_coalesce(std::move(a));
    case Rule::GetDate:
      return call("GETDATE", {});
    case Rule::Random:
      return Expression::unit(K::Random);
    case Rule::Rename:
      return call(row->name, std::move(a));
    case Rule::Swapped:
      return call(row->name, make_expression_list(std::move(a[1]), std::move(a[0])));
    case Rule::AddMonths:
      return dateadd("month", std::move(a[1]), std::move(a[0]));
    case Rule::DateAdd: {
      if (n != 2) return call(row->name, std::move(a));
      if (!a[1].is(K::Interval)) return dateadd("day", std::move(a[1]), std::move(a[0]));
      // One DATEADD for each part of the interval.
      std::optional<std::vector<IntervalPart>> parts = interval_parts(a[1]);
      if (!parts || parts->empty()) return call(row->name, std::move(a));
      Expression out = std::move(a[0]);
      for (IntervalPart& part : *parts)
        out = dateadd(interval_unit_word(part.unit), std::move(part.amount), std::move(out));
      return out;
    }
    case Rule::RegexpLike: {
      ast::RegexpFunc r;
      r.this_ = std::move(a[0]);
      r.pattern = std::move(a[1]);
      return Expression::make<K::RegexpLike>(std::move(r));
    }
    case Rule::ConvertTimezone:
      return call("CONVERT_TIMEZONE",
                  make_expression_list(make_string_literal("UTC"), std::move(a[0]), std::move(a[1])));
    case Rule::Convert:
      return convert_call(std::move(node));
    case Rule::DateOfParts:
      return date_of_parts(std::move(a[0]), std::move(a[1]), std::move(a[2]));
  }
  return node;
}

Result<Expression> rewrite_aggregate(Expression node) {
  auto& agg = node.get<K::AggregateFunction>();
  const UpperKey key(agg.name);
  if (agg.args.empty()) return node;
  if (key.view() == "COUNT_IF")
    return make_count_if_sum(std::move(agg.args[0]), agg.distinct, std::move(agg.filter));
  if (key.view() != "GROUP_CONCAT" && key.view() != "STRING_AGG") return node;
  ast::StringAggFunc g;
  g.this_ = std::move(agg.args[0]);
  if (agg.args.size() > 1) g.separator = std::move(agg.args[1]);
  g.distinct = agg.distinct;
  g.filter = std::move(agg.filter);
  g.limit = std::move(agg.limit);
  if (!agg.order_by.empty()) g.order_by = std::move(agg.order_by);
  return listagg(std::move(g));
}

template <Kind From>
Expression binary_coalesce(Expression& node) {
  auto& r = node.get<From>();
  return make_coalesce(make_expression_list(std::move(r.this_), std::move(r.expression)));
}

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::Function:
      return rewrite_call(std::move(node));
    case K::AggregateFunction:
      return rewrite_aggregate(std::move(node));
    case K::DateAdd: {
      auto& d = node.get<K::DateAdd>();
      return dateadd(interval_unit_word(d.unit), std::move(d.interval), std::move(d.this_));
    }
    case K::IfNull:
      return binary_coalesce<K::IfNull>(node);
    case K::Nvl:
      return binary_coalesce<K::Nvl>(node);
    case K::Coalesce:
      // IFNULL / ISNULL read as COALESCE keep their name, which Redshift
      // lacks.
      node.get<K::Coalesce>().original_name.reset();
      return node;
    case K::SafeCast:
      return Expression::make<K::TryCast>(std::move(node.get<K::SafeCast>()));
    case K::Convert: {
      auto& c = node.get<K::Convert>();
      return tsql::cast_to(std::move(c.this_), std::move(c.to));
    }
    case K::CountIf: {
      auto& c = node.get<K::CountIf>();
      return make_count_if_sum(std::move(c.this_), c.distinct, std::move(c.filter));
    }
    case K::Rand:
      // A seed has no place in RANDOM(): the writer reports it.
      if (node.get<K::Rand>().seed) return node;
      return Expression::unit(K::Random);
    case K::StrPosition:
      return charindex(std::move(node.get<K::StrPosition>()));
    case K::GroupConcat:
      return listagg(std::move(node.get<K::GroupConcat>()));
    case K::StringAgg:
      return listagg(std::move(node.get<K::StringAgg>()));
    case K::MakeDate: {
      auto& m = node.get<K::MakeDate>();
      return date_of_parts(std::move(m.year), std::move(m.month), std::move(m.day));
    }
    case K::DateFromParts: {
      auto& m = node.get<K::DateFromParts>();
      if (!m.year || !m.month || !m.day || m.allow_overflow) return node;
      return date_of_parts(std::move(*m.year), std::move(*m.month), std::move(*m.day));
    }
    default:
      return node;
  }
}

}  // namespace

// An ADD_MONTHS node stays Redshift's ADD_MONTHS, which takes a month's last
// day to the new month's last day: the normalization has written DATEADD for
// the sources whose ADD_MONTHS keeps the day number.
TW_PASS_ROW(transform_for_redshift){
    .name = "transform_for_redshift",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Redshift},
    .dialects = DialectSet{DialectType::Redshift},
    .node = node_only<rewrite>,
    .kinds = {K::Function, K::AggregateFunction, K::DateAdd, K::IfNull, K::Nvl, K::Coalesce, K::SafeCast,
              K::Convert, K::CountIf, K::Rand, K::StrPosition, K::GroupConcat, K::StringAgg, K::MakeDate,
              K::DateFromParts},
};

}  // namespace tarnwick
