// The Trino target's spelling of calls and constructs that other dialects
// write differently: null handling as COALESCE, date formatting and parsing
// as DATE_FORMAT and DATE_PARSE, string positions as STRPOS, Hive-style
// collections as ARRAY_AGG and CARDINALITY, ILIKE as LIKE of lower-cased
// operands, EXPLODE as UNNEST, a limited ARRAY_AGG as a SLICE of it and an
// interval of a run-time amount as a product. Athena shares the body; what
// it lacks is a flag of its row.
#include "transforms/trino/transform.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/aggregate_calls.h"
#include "transforms/presto/call_rewrites.h"
#include "transforms/refusal.h"
#include "transforms/shared/date_part_field.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/shared/time_travel.h"
#include "transforms/spark/column_changes.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// What one target of the family writes; Athena lacks a few of Trino's rules.
struct Target {
  std::string_view dialect;  // for error messages
  bool trino;                // the rules only Trino has
};

constexpr Target kTrino{"trino", true};
constexpr Target kAthena{"athena", false};

enum class Rule : std::uint8_t {
  Coalesce,        // exactly 2: COALESCE
  DatePart,        // DATE_PART of a whole unit as EXTRACT
  Now,             // CURRENT_TIMESTAMP
  Length,          // exactly 1: LENGTH
  OctetLength,     // exactly 1: LENGTH(TO_UTF8(s)), the bytes of the text in UTF-8
  Random,          // RANDOM(), arguments dropped
  Cardinality,     // exactly 1: CARDINALITY
  Instr,           // INSTR(s, x) as STRPOS(s, x)
  RegexpLike,      // exactly 2 (Trino): REGEXP_LIKE
  Substring,       // SUBSTRING
  SwappedStrpos,   // LOCATE(x, s) / CHARINDEX(x, s) as STRPOS(s, x)
  ToDate,          // 1: CAST AS DATE; 2+: DATE_PARSE
  ToTimestamp,     // 1: CAST AS TIMESTAMP; 2+: DATE_PARSE
  ToChar,          // 2+: DATE_FORMAT
  Strftime,        // 2+: DATE_FORMAT(a2, a1)
  Listagg,         // 1+: LISTAGG, DISTINCT kept
  ArrayAgg,        // 1+: ARRAY_AGG
  CollectSet,      // 1+ (Trino): ARRAY_DISTINCT(ARRAY_AGG(args))
  Levenshtein,     // 1+ (Trino): LEVENSHTEIN_DISTANCE
  Contains,        // exactly 2 (Trino): CONTAINS
  JsonScalar,      // exactly 2: JSON_EXTRACT_SCALAR
  SampleVariance,  // exactly 1 (Trino): VAR_SAMP; VAR is the sample variance
};

struct CallRow {
  std::string_view key;
  Rule rule;
};

constexpr std::array kCalls = {
    CallRow{"ARRAY_CONTAINS", Rule::Contains},
    CallRow{"ARRAY_LENGTH", Rule::Cardinality},
    CallRow{"CHARINDEX", Rule::SwappedStrpos},
    CallRow{"COLLECT_LIST", Rule::ArrayAgg},
    CallRow{"COLLECT_SET", Rule::CollectSet},
    CallRow{"DATE_PART", Rule::DatePart},
    CallRow{"GETDATE", Rule::Now},
    CallRow{"GET_JSON_OBJECT", Rule::JsonScalar},
    CallRow{"GROUP_CONCAT", Rule::Listagg},
    CallRow{"IFNULL", Rule::Coalesce},
    CallRow{"INSTR", Rule::Instr},
    CallRow{"ISNULL", Rule::Coalesce},
    CallRow{"LEN", Rule::Length},
    CallRow{"LEVENSHTEIN", Rule::Levenshtein},
    CallRow{"LOCATE", Rule::SwappedStrpos},
    CallRow{"NOW", Rule::Now},
    CallRow{"NVL", Rule::Coalesce},
    CallRow{"OCTET_LENGTH", Rule::OctetLength},
    CallRow{"RAND", Rule::Random},
    CallRow{"REGEXP", Rule::RegexpLike},
    CallRow{"RLIKE", Rule::RegexpLike},
    CallRow{"SIZE", Rule::Cardinality},
    CallRow{"STRFTIME", Rule::Strftime},
    CallRow{"STRING_AGG", Rule::Listagg},
    CallRow{"SUBSTR", Rule::Substring},
    CallRow{"TO_CHAR", Rule::ToChar},
    CallRow{"TO_DATE", Rule::ToDate},
    CallRow{"TO_TIMESTAMP", Rule::ToTimestamp},
    CallRow{"VAR", Rule::SampleVariance},
};
static_assert(keys_ascending(kCalls));

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

// A value cast to a byte string, which OCTET_LENGTH measures as it stands.
bool is_binary_cast(const Expression& e) {
  const auto* cast = e.get_if<K::Cast>();
  if (!cast) return false;
  using DT = ast::DataType;
  return cast->to.is<DT::VarBinary>() || cast->to.is<DT::Binary>() || cast->to.is<DT::Blob>();
}

Expression cast_to(Expression x, ast::DataType to) {
  ast::Cast c;
  c.this_ = std::move(x);
  c.to = std::move(to);
  return make_cast_node(std::move(c));
}

// DATE_PARSE(s, format) for TO_DATE and TO_TIMESTAMP with a format; a
// date of a format without a time of day is the parsed timestamp's cast to
// DATE.
Result<Expression> date_parse(const Target& t, std::vector<Expression> a, bool date) {
  TW_TRY(PercentFormatLiteral format, percent_format_literal(std::move(a[1]), t.dialect));
  a[1] = std::move(format.format);
  Expression parsed = call("DATE_PARSE", std::move(a));
  if (!date || !format.date_only) return parsed;
  return cast_to(std::move(parsed), ast::DataType{ast::DataType::Date{}});
}

// STRPOS has no start position: its third argument counts occurrences, so a
// start cannot move over.
Result<Expression> strpos_of(const Target& t, std::string_view name, Expression searched, Expression text,
                             std::size_t n) {
  if (n > 2) return refuse(std::string(name) + " with a start position", std::string(t.dialect));
  std::vector<Expression> args;
  args.push_back(std::move(searched));
  args.push_back(std::move(text));
  return call("STRPOS", std::move(args));
}

Result<Expression> rewrite_call(const Target& t, Expression node) {
  auto& f = node.get<K::Function>();
  const UpperKey upper(f.name);
  const CallRow* row = find_keyed_row(kCalls, upper.view());
  if (!row) return node;
  auto& a = f.args;
  const std::size_t n = a.size();
  switch (row->rule) {
    case Rule::Coalesce:
      if (n == 2) return make_coalesce(std::move(a));
      break;
    case Rule::DatePart:
      if (std::optional<Expression> extract = date_part_as_whole_unit_extract(a)) return std::move(*extract);
      break;
    case Rule::Now:
      return Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{});
    case Rule::Length:
      if (n == 1) return make_length(std::move(a[0]));
      break;
    case Rule::Random:
      return call("RANDOM", {});
    case Rule::OctetLength:
      // LENGTH of a text counts characters and TO_UTF8 takes only text: a
      // value cast to bytes is measured as it stands.
      if (n == 1 && is_binary_cast(a[0])) return call("LENGTH", std::move(a));
      if (n == 1) return call("LENGTH", {call("TO_UTF8", std::move(a))});
      break;
    case Rule::Cardinality:
      if (n == 1) return call("CARDINALITY", std::move(a));
      break;
    case Rule::Instr:
      if (n >= 2) return strpos_of(t, upper.view(), std::move(a[0]), std::move(a[1]), n);
      break;
    case Rule::RegexpLike:
      if (t.trino && n == 2) return call("REGEXP_LIKE", std::move(a));
      break;
    case Rule::Substring:
      return call("SUBSTRING", std::move(a));
    case Rule::SwappedStrpos:
      if (n >= 2) return strpos_of(t, upper.view(), std::move(a[1]), std::move(a[0]), n);
      break;
    case Rule::ToDate:
      if (n == 1) return cast_to(std::move(a[0]), ast::DataType{ast::DataType::Date{}});
      if (n >= 2) return date_parse(t, std::move(a), true);
      break;
    case Rule::ToTimestamp:
      if (n == 1) return cast_to(std::move(a[0]), ast::DataType{ast::DataType::Timestamp{}});
      if (n >= 2) return date_parse(t, std::move(a), false);
      break;
    case Rule::ToChar:
      if (n >= 2) {
        TW_TRY(PercentFormatLiteral format, percent_format_literal(std::move(a[1]), t.dialect));
        a[1] = std::move(format.format);
        return call("DATE_FORMAT", std::move(a));
      }
      break;
    case Rule::Strftime:
      if (n >= 2) {
        std::vector<Expression> args;
        args.push_back(std::move(a[1]));
        args.push_back(std::move(a[0]));
        return call("DATE_FORMAT", std::move(args));
      }
      break;
    case Rule::Listagg:
      if (n >= 1) {
        // DISTINCT changes which values are joined: it stays.
        ast::Function listagg = make_function("LISTAGG", std::move(a));
        listagg.distinct = f.distinct;
        return Expression::make<K::Function>(std::move(listagg));
      }
      break;
    case Rule::ArrayAgg:
      if (n >= 1) return call("ARRAY_AGG", std::move(a));
      break;
    case Rule::CollectSet:
      if (t.trino && n >= 1) {
        std::vector<Expression> args;
        args.push_back(call("ARRAY_AGG", std::move(a)));
        return call("ARRAY_DISTINCT", std::move(args));
      }
      break;
    case Rule::Levenshtein:
      if (t.trino && n >= 1) return call("LEVENSHTEIN_DISTANCE", std::move(a));
      break;
    case Rule::Contains:
      if (t.trino && n == 2) return call("CONTAINS", std::move(a));
      break;
    case Rule::JsonScalar:
      if (n == 2) return call("JSON_EXTRACT_SCALAR", std::move(a));
      break;
    case Rule::SampleVariance:
      if (t.trino && n == 1) {
        ast::Function var = make_function("VAR_SAMP", std::move(a));
        var.distinct = f.distinct;
        return Expression::make<K::Function>(std::move(var));
      }
      break;
  }
  return node;
}

Result<Expression> slice_of(const Target& t, Expression node, std::optional<Expression>& limit) {
  return limited_array_agg_as_slice(std::move(node), limit, t.dialect);
}

Result<Expression> limited_array_agg(const Target& t, Expression node) {
  auto& a = node.get<K::ArrayAgg>();
  return slice_of(t, std::move(node), a.limit);
}

// The aggregate under a new name with its arguments, DISTINCT and FILTER;
// ORDER BY, LIMIT and IGNORE NULLS go.
Expression renamed_aggregate(ast::AggregateFunction& old, std::string_view name) {
  ast::AggregateFunction agg;
  agg.name = std::string(name);
  agg.args = std::move(old.args);
  agg.distinct = old.distinct;
  agg.filter = std::move(old.filter);
  return Expression::make<K::AggregateFunction>(std::move(agg));
}

// LISTAGG takes its order in WITHIN GROUP, which it cannot go without: a
// string aggregate that leaves the order open is ordered by its value, one
// of the orders the source may give. LISTAGG keeps the NULL of a group of
// NULL values, which ARRAY_JOIN of an ARRAY_AGG would make ''.
Expression listagg_in_some_order(Expression node) {
  auto& l = node.get<K::ListAgg>();
  if (!l.separator) l.separator = make_string_literal(",");
  if (!l.order_by || l.order_by->empty()) {
    ast::Ordered key;
    key.this_ = Expression(l.this_);
    l.order_by = std::vector<ast::Ordered>{};
    l.order_by->push_back(std::move(key));
  }
  return node;
}

Result<Expression> rewrite_aggregate(const Target& t, Expression node) {
  auto& agg = node.get<K::AggregateFunction>();
  if (agg.args.empty()) return node;
  const UpperKey upper(agg.name);
  const std::string_view name = upper.view();
  if (name == "COUNT_IF")
    return make_count_if_sum(std::move(agg.args.front()), agg.distinct, std::move(agg.filter));
  if (name == "ANY_VALUE") return call("ARBITRARY", std::move(agg.args));
  if (name == "ARRAY_AGG") return slice_of(t, std::move(node), agg.limit);
  if (name == "STRING_AGG" || name == "GROUP_CONCAT") {
    // With an order or a filter, the values are joined from an ARRAY_AGG
    // that keeps them.
    if (!agg.order_by.empty() || agg.filter || agg.limit)
      return aggregate_as_array_join(std::move(agg), name, t.dialect);
    ast::ListAggFunc listagg;
    listagg.this_ = std::move(agg.args.front());
    if (agg.args.size() > 1) listagg.separator = std::move(agg.args.back());
    listagg.distinct = agg.distinct;
    return listagg_in_some_order(Expression::make<K::ListAgg>(std::move(listagg)));
  }
  // VAR is the sample variance, as VARIANCE is.
  if (t.trino && (name == "VAR" || name == "VARIANCE")) return renamed_aggregate(agg, "VAR_SAMP");
  // Hive's collections as arrays; the aggregate's clauses stay on ARRAY_AGG.
  if (t.trino && (name == "COLLECT_LIST" || name == "COLLECT_SET")) {
    Expression array_agg = renamed_aggregate(agg, "ARRAY_AGG");
    array_agg.get<K::AggregateFunction>().order_by = std::move(agg.order_by);
    if (name == "COLLECT_LIST") return array_agg;
    std::vector<Expression> args;
    args.push_back(std::move(array_agg));
    return call("ARRAY_DISTINCT", std::move(args));
  }
  return node;
}

Result<Expression> rewrite_node(const Target& t, Expression node) {
  switch (node.kind()) {
    case K::CountIf: {
      if (t.trino) return node;
      // COUNT, not SUM: 0 over no rows, as Presto's own COUNT_IF gives.
      auto& c = node.get<K::CountIf>();
      ast::Case when;
      when.whens.emplace_back(std::move(c.this_), make_number_literal(std::int64_t{1}));
      ast::CountFunc count;
      count.this_ = Expression::make<K::Case>(std::move(when));
      count.distinct = c.distinct;
      count.filter = std::move(c.filter);
      return Expression::make<K::Count>(std::move(count));
    }
    case K::Interval:
      // Wherever it stands: a date plus it, a selected value, a call's
      // argument.
      return interval_in_family_form(std::move(node), t.dialect);
    case K::ArrayAgg:
      return limited_array_agg(t, std::move(node));
    case K::Trim: {
      auto& trim = node.get<K::Trim>();
      if (t.trino && trim.characters) trim.sql_standard_syntax = true;
      return node;
    }
    case K::ListAgg:
      return listagg_in_some_order(std::move(node));
    case K::GroupConcat:
    case K::StringAgg:
      // Neither engine has these aggregates.
      return string_aggregation_as_array_join(std::move(node), t.dialect);
    case K::Function:
      return rewrite_call(t, std::move(node));
    case K::ByteLength:
      // The length in bytes (MySQL's LENGTH): OCTET_LENGTH's form.
      return rewrite_call(t, call("OCTET_LENGTH", {std::move(node.get<K::ByteLength>().this_)}));
    case K::AggregateFunction:
      return rewrite_aggregate(t, std::move(node));
    case K::Table:
      return time_travel_as_of(std::move(node), t.dialect, TimeTravelPoint::TimestampValue);
    case K::AlterTable:
      // Athena's ALTER TABLE is Hive DDL: a changed column is CHANGE COLUMN
      // old new <type> [COMMENT]; Trino changes a type as ALTER COLUMN c SET
      // DATA TYPE t. What the form cannot hold is reported.
      return spark::column_changes_in_form(
          std::move(node),
          t.trino ? spark::ColumnChangeForm::AlterColumn : spark::ColumnChangeForm::ChangeColumn, t.dialect);
    case K::Lateral:
      return report_lateral_table_call(std::move(node), t.dialect);
    default:
      return rewrite_presto_family_node(std::move(node));
  }
}

}  // namespace

Result<Expression> rewrite_trino_node(Expression node) { return rewrite_node(kTrino, std::move(node)); }
Result<Expression> rewrite_athena_node(Expression node) { return rewrite_node(kAthena, std::move(node)); }

TW_PASS_ROW(transform_for_trino){
    .name = "transform_for_trino",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = kTrinoTransformDialects,
    .dialects = kTrinoTransformDialects,
    .node = node_only<rewrite_trino_node>,
    .kinds = {K::ILike,      K::IfNull,       K::Nvl,      K::Coalesce,    K::SafeCast,
              K::Explode,    K::ExplodeOuter, K::Interval, K::GroupConcat, K::StringAgg,
              K::Trim,       K::ListAgg,      K::Function, K::ByteLength,  K::AggregateFunction,
              K::ArrayAgg,   K::Table,        K::Update,   K::Select,      K::Lateral,
              K::AlterTable, K::Literal},
};

}  // namespace tarnwick
