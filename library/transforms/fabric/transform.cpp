/*
 * Rewrites one expression node at a time into a form Fabric accepts, with T-SQL's transform as the
 * base. transform_for_fabric offers a node to rewrite_fabric_node first; a node finished there
 * skips the T-SQL step, and the rest go through transform_for_tsql, whose epoch and type nodes are
 * then narrowed here. Type mapping has two levels: fabric_map_data_type handles structured types
 * and hands custom names to custom_mapping, which also reads names the T-SQL mapping writes.
 * Refusals travel in a separate result, so that "not handled" and "cannot be written" stay apart.
 */
#include "transforms/fabric/transform.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"

#include <string_view>
#include <utility>
#include <vector>

#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/tsql/data_types.h"
#include "transforms/tsql/epoch_time.h"
#include "transforms/tsql/node_forms.h"
#include "transforms/tsql/transform.h"
#include "tree/build.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;
using tsql::custom_type;
using tsql::type_node;

// Kinds tried here before the T-SQL transform. A new case in rewrite_fabric_node needs its kind in
// this set, or the T-SQL transform gets the node first.
constexpr KindSet kFabricOwnKinds{K::CreateTable, K::AnyValue,   K::DataType,
                                  K::Function,    K::AtTimeZone, K::UnixToTime};

// Fractional seconds: at most 6 digits, 6 when not given.
std::uint32_t effective_precision(std::optional<std::uint32_t> p) { return p && *p < 6 ? *p : 6; }

// For TIME, a missing precision gives "TIME(6)", 3 gives "TIME(3)" and 7 is cut to "TIME(6)".
std::string with_precision(std::string_view name, std::optional<std::uint32_t> p) {
  return std::string(name) + "(" + std::to_string(effective_precision(p)) + ")";
}

// Matches the upper-cased base name, so "nvarchar(50)" becomes "VARCHAR(50)". A name without a
// rule here comes back in its own spelling, not the upper-cased one.
DT custom_mapping(const std::string& name) {
  std::string upper = unicode_upper(name);
  // The T-SQL mapping writes "NUMERIC(p, s)": the blank after the comma
  // would lose the scale.
  for (std::size_t at = upper.find(", "); at != std::string::npos; at = upper.find(", ", at))
    upper.erase(at + 1, 1);
  // "NUMERIC(10, 2)" is "NUMERIC(10,2)" by now: base NUMERIC, first 10, second 2, which ends as
  // "DECIMAL(10, 2)".
  const TypeNameParameters parts = split_type_name_parameters(upper);
  const bool max = upper.find("(MAX)") != std::string::npos;
  const std::string_view base = parts.base;
  // Carries the source's length over to the new word; MAX wins over a number, and without either
  // the word stands alone.
  auto sized = [&](std::string_view word) {
    if (max) return custom_type(std::string(word) + "(MAX)");
    if (parts.first) return custom_type(std::string(word) + "(" + std::to_string(*parts.first) + ")");
    return custom_type(std::string(word));
  };
  if (base == "XML") return custom_type("VARCHAR");
  if (base == "TIME") return custom_type(with_precision("TIME", parts.first));
  if (base == "IMAGE") return custom_type("VARBINARY");
  if (base == "MONEY" || base == "SMALLMONEY") return custom_type("DECIMAL");
  if (base == "NCHAR") return sized("CHAR");
  // NVARCHAR without a length as VARCHAR without one, which the writer
  // gives the length the source's reading holds.
  if (base == "NVARCHAR") return max || parts.first ? sized("VARCHAR") : DT{DT::VarChar{}};
  if (base == "TINYINT" || base == "UTINYINT") return custom_type("SMALLINT");
  if (base == "VARIANT") return custom_type("SQL_VARIANT");
  if (base == "DECIMAL" || base == "NUMERIC")
    return custom_type(fabric_decimal_type_name(parts.first, parts.second));
  // These three get six digits whatever precision the name carries: "TIMESTAMP(3)" becomes
  // DATETIME2(6), while "DATETIME2(3)" below keeps its 3.
  if (base == "DATETIME" || base == "SMALLDATETIME" || base == "TIMESTAMP")
    return custom_type("DATETIME2(6)");
  if (base == "DATETIME2" || base == "TIMESTAMPTZ" || base == "TIMESTAMPNTZ")
    return custom_type(with_precision("DATETIME2", parts.first));
  if (base == "DATETIMEOFFSET") return custom_type(with_precision("DATETIMEOFFSET", parts.first));
  if (base == "DOUBLE PRECISION") return custom_type("FLOAT");
  return custom_type(name);
}

// The scale of an epoch value: digits after the seconds (3 for
// milliseconds); a scale other than a small constant cannot be written.
Result<std::int64_t> epoch_scale(const Expression* scale) {
  // No scale argument means the value counts whole seconds.
  if (!scale) return std::int64_t{0};
  const auto* lit = scale->get_if<K::Literal>();
  const auto* n = lit ? lit->get_if<ast::Literal::Number>() : nullptr;
  if (n && n->_0.size() <= 2 && all_digits(n->_0)) return std::stoll(n->_0);
  return refuse("UNIX_TO_TIME with a scale that is not a constant from 0 to 99", "fabric");
}

// The epoch value as a DATETIME2(6): its count of microseconds (brought
// there by its scale and rounded) added as whole seconds and the
// microseconds left, since DATEADD takes an INT and a count of
// microseconds since 1970 is far past it:
// DATEADD(MICROSECOND, n % 1000000, DATEADD(SECOND, n / 1000000, CAST('1970-01-01' AS DATETIME2(6))))
// with n = CAST(ROUND(x * 1e6, 0) AS BIGINT).
Expression epoch_to_datetime(Expression x, std::int64_t scale) {
  Expression micros;
  // Seconds (scale 0) are multiplied by 1e6 and milliseconds (3) by 1e3; nanoseconds (9) are
  // divided by 1e3.
  if (scale <= 6) {
    micros = make_binary<K::Mul>(std::move(x), make_number_literal("1e" + std::to_string(6 - scale)));
  } else {
    micros = make_binary<K::Div>(std::move(x), make_number_literal("1e" + std::to_string(scale - 6)));
  }
  // The 1e literal makes the arithmetic floating point, and a cast to BIGINT cuts the fraction
  // off, so the rounding has to come before the cast.
  std::vector<Expression> round_args;
  round_args.push_back(std::move(micros));
  round_args.push_back(tsql::number(0));
  Expression count =
      tsql::cast_to(make_function_expression("ROUND", std::move(round_args)), DT{DT::BigInt{}});
  // DATEADD returns the type of its date argument, so this cast is what lets the result hold
  // microseconds.
  Expression epoch = tsql::cast_to(make_string_literal("1970-01-01"), custom_type("DATETIME2(6)"));
  // 1000000 is the number of units in a second. The value 1700000000123 at scale 3 is
  // 1700000000123000 microseconds, added as 1700000000 seconds and 123000 microseconds.
  return dateadd_seconds_and_rest(std::move(count), 1000000, "MICROSECOND", std::move(epoch));
}

// Maps each column in two steps, T-SQL first and Fabric on its result. A step that fails leaves
// the type as the step before it had it.
void map_column_types(ast::CreateTable& table) {
  for (ast::ColumnDef& column : table.columns) {
    // CHAR without a length means one character in a column definition; it is written out before
    // the mappings turn the type into something else.
    if (auto* c = std::get_if<DT::Char>(&column.data_type.value); c && !c->length) c->length = 1;
    // A timestamp is Fabric's DATETIME2(p) (below): it has no DATETIMEOFFSET.
    if (!column.data_type.is<DT::Timestamp>()) {
      if (Result<Expression> mapped = tsql_map_data_type(column.data_type); mapped.ok()) {
        if (auto* type = mapped->get_if<K::DataType>()) column.data_type = std::move(*type);
      }
    }
    if (Result<Expression> mapped = fabric_map_data_type(column.data_type); mapped.ok()) {
      if (auto* type = mapped->get_if<K::DataType>()) column.data_type = std::move(*type);
    }
  }
}

// Three outcomes: an expression is the finished node; nullopt with `failure` untouched means the
// node is for the T-SQL transform; nullopt with `failure` set is a refusal. Nothing may be moved
// out of `node` before a nullopt return, because the caller passes the same node on.
std::optional<Expression> rewrite_fabric_node(Expression& node, Result<Expression>& failure) {
  switch (node.kind()) {
    case K::CreateTable:
      map_column_types(node.get<K::CreateTable>());
      return std::move(node);
    case K::AnyValue:
      // The aggregate is written without its ordering, and returning the node keeps it from the
      // T-SQL transform.
      node.get<K::AnyValue>().order_by.clear();
      return std::move(node);
    case K::DataType: {
      const DT& type = node.get<K::DataType>();
      // Timestamp, time and decimal are settled here, before the T-SQL mapping sees them. Other
      // types return nullopt and reach fabric_map_data_type after that mapping.
      if (const auto* t = std::get_if<DT::Timestamp>(&type.value))
        return type_node(custom_type(with_precision("DATETIME2", t->precision)));
      if (const auto* t = std::get_if<DT::Time>(&type.value))
        return type_node(custom_type(with_precision("TIME", t->precision)));
      if (const auto* d = std::get_if<DT::Decimal>(&type.value))
        return type_node(custom_type(fabric_decimal_type_name(d->precision, d->scale)));
      return std::nullopt;
    }
    case K::Function: {
      auto& f = node.get<K::Function>();
      // UNIX_TO_TIME has 12 characters, so the length test spares most function names the
      // letter-by-letter comparison.
      if (f.args.empty() || f.name.size() != 12 || !word_equal(f.name, "UNIX_TO_TIME")) return std::nullopt;
      Result<std::int64_t> scale = epoch_scale(f.args.size() >= 2 ? &f.args[1] : nullptr);
      if (!scale.ok()) {
        failure = std::move(scale).error();
        return std::nullopt;
      }
      return epoch_to_datetime(std::move(f.args[0]), *scale);
    }
    case K::AtTimeZone: {
      auto& a = node.get<K::AtTimeZone>();
      auto* inner = a.this_.get_if<K::Cast>();
      const auto* t = inner ? std::get_if<DT::Timestamp>(&inner->to.value) : nullptr;
      // Only a cast to a timestamp with time zone is rewritten; for anything else the node goes on
      // unchanged.
      if (!t || !t->timezone) return std::nullopt;
      const std::uint32_t p = effective_precision(t->precision);
      // AT TIME ZONE converts a DATETIMEOFFSET to the zone but merely attaches the zone to a
      // DATETIME2, so the inner cast must carry an offset. The outer cast then drops the offset
      // and leaves the zone's local time.
      Expression offset =
          tsql::cast_to(std::move(inner->this_), custom_type("DATETIMEOFFSET(" + std::to_string(p) + ")"));
      return tsql::cast_to(make_at_time_zone(std::move(offset), std::move(a.zone)),
                           custom_type("DATETIME2(" + std::to_string(p) + ")"));
    }
    case K::UnixToTime: {
      auto& u = node.get<K::UnixToTime>();
      const std::int64_t scale = u.scale.value_or(0);
      // The same range as epoch_scale accepts for the function form.
      if (scale < 0 || scale > 99) {
        failure = refuse("UNIX_TO_TIME with a negative or too large scale", "fabric");
        return std::nullopt;
      }
      return epoch_to_datetime(std::move(u.this_), scale);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string fabric_decimal_type_name(std::optional<std::uint32_t> precision,
                                     std::optional<std::uint32_t> scale) {
  // A scale without a precision is dropped, as DECIMAL cannot take a scale alone.
  if (!precision) return "DECIMAL";
  std::string name = "DECIMAL(" + std::to_string(*precision);
  if (scale) name += ", " + std::to_string(*scale);
  return name + ")";
}

Result<Expression> fabric_map_data_type(ast::DataType type) {
  // SMALLINT holds both ranges, -128 to 127 and 0 to 255.
  if (std::holds_alternative<DT::TinyInt>(type.value) || std::holds_alternative<DT::UInt8>(type.value))
    return type_node(custom_type("SMALLINT"));
  if (std::holds_alternative<DT::Int>(type.value)) return type_node(custom_type("INT"));
  if (const auto* d = std::get_if<DT::Decimal>(&type.value))
    return type_node(custom_type(fabric_decimal_type_name(d->precision, d->scale)));
  if (const auto* t = std::get_if<DT::Time>(&type.value))
    return type_node(custom_type(with_precision("TIME", t->precision)));
  if (const auto* t = std::get_if<DT::Timestamp>(&type.value))
    return type_node(custom_type(with_precision("DATETIME2", t->precision)));
  if (std::holds_alternative<DT::Json>(type.value)) return type_node(custom_type("VARCHAR"));
  if (std::holds_alternative<DT::JsonB>(type.value)) return type_node(custom_type("VARCHAR(MAX)"));
  if (std::holds_alternative<DT::Uuid>(type.value)) return type_node(custom_type("UNIQUEIDENTIFIER"));
  if (const auto* c = std::get_if<DT::Custom>(&type.value)) return type_node(custom_mapping(c->name));
  // Types without a rule above come back unchanged.
  return type_node(std::move(type));
}

Result<Expression> transform_for_fabric(Expression node) {
  // Starts as a success, so that a later !ok() can only come from a refusal.
  Result<Expression> failure = Expression();
  if (kFabricOwnKinds.has(node.kind())) {
    std::optional<Expression> own = rewrite_fabric_node(node, failure);
    if (!failure.ok()) return failure;
    if (own) return std::move(*own);
  }
  TW_TRY(Expression rewritten, transform_for_tsql(std::move(node)));
  // TO_TIMESTAMP(x) comes back from the T-SQL name rules as an epoch node.
  if (rewritten.is(K::UnixToTime)) {
    // For this kind rewrite_fabric_node returns either a value or a failure, so once the failure
    // is ruled out `epoch` can be dereferenced.
    std::optional<Expression> epoch = rewrite_fabric_node(rewritten, failure);
    if (!failure.ok()) return failure;
    return std::move(*epoch);
  }
  if (auto* type = rewritten.get_if<K::DataType>()) return fabric_map_data_type(std::move(*type));
  return rewritten;
}

// The kinds include T-SQL's own, since transform_for_fabric also stands in for transform_for_tsql
// on nodes it has no rule for.
TW_PASS_ROW(transform_for_fabric){
    .name = "transform_for_fabric",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Fabric},  // the write side only: not when Fabric is read
    .dialects = DialectSet{DialectType::Fabric},
    .node = node_only<transform_for_fabric>,
    .kinds = kFabricOwnKinds | kTsqlTransformKinds,
};

}  // namespace tarnwick
