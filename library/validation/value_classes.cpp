// The value-type class of data types and expressions, the common class of
// two branch columns and the output classes of a query.
#include <string>
#include <type_traits>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "optimizer/inferred_types.h"
#include "optimizer/type_inference.h"
#include "schema/value_type_class.h"
#include "scope/output_columns.h"
#include "scope/query_nodes.h"
#include "stack.h"

namespace tarnwick {
namespace {

using C = ValueTypeClass;
using K = Kind;

// True when T is exactly one of the listed types; with an empty list the fold gives false.
template <class T, class... Ts>
constexpr bool kIsOneOf = (std::is_same_v<T, Ts> || ...);

// The lambda is instantiated once per alternative, and the first matching branch returns. An
// alternative without a branch becomes Unknown, which the compatibility tests accept against
// anything.
C vertica_class(const ast::VerticaDataType& type) {
  return std::visit(
      [](const auto& alt) -> C {
        using T = std::decay_t<decltype(alt)>;
        if constexpr (kIsOneOf<T, ast::VerticaDataType::Array, ast::VerticaDataType::Set>) return C::Array;
        if constexpr (std::is_same_v<T, ast::VerticaDataType::Row>) return C::Struct;
        if constexpr (std::is_same_v<T, ast::VerticaDataType::LongVarBinary>) return C::Binary;
        if constexpr (std::is_same_v<T, ast::VerticaDataType::Interval>) return C::Interval;
        return C::Unknown;
      },
      type.value);
}

C oracle_class(const ast::OracleDataType& type) {
  using O = ast::OracleDataType;
  return std::visit(
      [](const auto& alt) -> C {
        using T = std::decay_t<decltype(alt)>;
        if constexpr (kIsOneOf<T, O::Number, O::BinaryFloat, O::BinaryDouble, O::Float>) return C::Numeric;
        if constexpr (std::is_same_v<T, O::Date>) return C::Date;
        if constexpr (std::is_same_v<T, O::Timestamp>) return C::Timestamp;
        if constexpr (kIsOneOf<T, O::IntervalYearToMonth, O::IntervalDayToSecond>) return C::Interval;
        if constexpr (kIsOneOf<T, O::Blob, O::Raw>) return C::Binary;
        // The one alternative whose class depends on its contents: the raw flag separates binary
        // data from text.
        if constexpr (std::is_same_v<T, O::Long>) return alt.raw ? C::Binary : C::String;
        if constexpr (kIsOneOf<T, O::Character, O::Clob, O::RowId>) return C::String;
        return C::Unknown;
      },
      type.value);
}

// The comparison is exact and in upper case, so a name spelled in any other way comes out as
// Unknown.
C hana_class(std::string_view name) {
  if (name == "INT" || name == "BIGINT" || name == "TINYINT" || name == "SMALLINT") return C::Integer;
  if (name == "FLOAT" || name == "DECIMAL" || name == "SMALLDECIMAL") return C::Numeric;
  if (name == "TIME") return C::Time;
  if (name == "TIMESTAMP" || name == "SECONDDATE") return C::Timestamp;
  if (name == "CLOB" || name == "NCLOB" || name == "TEXT" || name == "VARCHAR" || name == "NVARCHAR" ||
      name == "ALPHANUM" || name == "SHORTTEXT") {
    return C::String;
  }
  if (name == "BINTEXT") return C::Binary;
  return C::Unknown;
}

C literal_class(const ast::Literal& literal) {
  using L = ast::Literal;
  return std::visit(
      [](const auto& alt) -> C {
        using T = std::decay_t<decltype(alt)>;
        if constexpr (std::is_same_v<T, L::Number>) {
          // The spelling decides: 42 is an integer, while 4.2 and 1e3 are numeric because of the
          // point or exponent.
          return alt._0.find_first_of(".eE") == std::string::npos ? C::Integer : C::Numeric;
        }
        // Hexadecimal numbers are a separate alternative, so a digit E in them is never taken for
        // an exponent.
        if constexpr (std::is_same_v<T, L::HexNumber>) return C::Integer;
        if constexpr (kIsOneOf<T, L::HexString, L::QuotedHexString, L::BitString, L::ByteString>)
          return C::Binary;
        if constexpr (std::is_same_v<T, L::Date>) return C::Date;
        if constexpr (std::is_same_v<T, L::Time>) return C::Time;
        if constexpr (kIsOneOf<T, L::Timestamp, L::Datetime>) return C::Timestamp;
        // Every literal form not named above counts as a string.
        return C::String;
      },
      literal.value);
}

C combine_arithmetic(C l, C r) {
  // Comes first so that an unknown operand leaves the result unknown instead of letting the other
  // side decide it.
  if (l == C::Unknown || r == C::Unknown) return C::Unknown;
  // Must precede the general numeric test, which would widen 1 + 2 to numeric. With 1 + 2.5 this
  // test fails and the numeric one applies.
  if (l == C::Integer && r == C::Integer) return C::Integer;
  if (is_temporal_class(l)) return l;
  if (is_numeric_class(l) && is_numeric_class(r)) return C::Numeric;
  if (is_temporal_class(r)) return l;
  return C::Unknown;
}

}  // namespace

std::string_view class_name(ValueTypeClass c) {
  // Indexed by the enumerator's value, so the names must stay in the order of ValueTypeClass and a
  // new class needs its name at the matching position. The returned views point to static storage
  // and do not expire.
  static constexpr std::string_view kNames[] = {"unknown", "boolean", "integer", "numeric",   "string",
                                                "binary",  "date",    "time",    "timestamp", "interval",
                                                "json",    "uuid",    "array",   "map",       "struct"};
  return kNames[static_cast<std::size_t>(c)];
}

// Symmetric but not transitive: integer fits unknown and unknown fits string, yet integer does not
// fit string. Compatibility therefore cannot be chained through a third class.
bool classes_compatible(ValueTypeClass a, ValueTypeClass b) {
  return a == b || a == C::Unknown || b == C::Unknown || (is_numeric_class(a) && is_numeric_class(b)) ||
         (is_temporal_class(a) && is_temporal_class(b));
}

ValueTypeClass data_type_class(const ast::DataType& type) {
  using D = ast::DataType;
  // Nullable wrappers are peeled in a loop, so even a nested one yields the class of the innermost
  // type; whether a type is nullable has no effect on its class.
  const D* t = &type;
  while (const auto* nullable = std::get_if<D::Nullable>(&t->value)) t = &nullable->inner.get();
  return std::visit(
      [](const auto& alt) -> C {
        using T = std::decay_t<decltype(alt)>;
        if constexpr (std::is_same_v<T, D::Boolean>) return C::Boolean;
        if constexpr (kIsOneOf<T, D::TinyInt, D::SmallInt, D::Int, D::BigInt, D::Int128, D::UInt8, D::UInt16,
                               D::UInt32, D::UInt64, D::UInt128>) {
          return C::Integer;
        }
        if constexpr (kIsOneOf<T, D::Float, D::Double, D::Decimal>) return C::Numeric;
        if constexpr (kIsOneOf<T, D::Char, D::VarChar, D::String, D::Text, D::TextWithLength, D::Enum, D::Set,
                               D::CharacterSet>) {
          return C::String;
        }
        if constexpr (kIsOneOf<T, D::Binary, D::VarBinary, D::Blob, D::Bit, D::VarBit>) return C::Binary;
        if constexpr (std::is_same_v<T, D::Date>) return C::Date;
        if constexpr (std::is_same_v<T, D::Time>) return C::Time;
        if constexpr (std::is_same_v<T, D::Timestamp>) return C::Timestamp;
        if constexpr (std::is_same_v<T, D::Interval>) return C::Interval;
        if constexpr (kIsOneOf<T, D::Json, D::JsonB>) return C::Json;
        if constexpr (std::is_same_v<T, D::Uuid>) return C::Uuid;
        if constexpr (kIsOneOf<T, D::Array, D::List, D::Vector>) return C::Array;
        if constexpr (std::is_same_v<T, D::Map>) return C::Map;
        if constexpr (kIsOneOf<T, D::Struct, D::Union, D::Object, D::Geometry, D::Geography>)
          return C::Struct;
        // A type known only by name goes through the same text classifier as the schema's column
        // types, so a cast and a column declared with the same text get the same class.
        if constexpr (std::is_same_v<T, D::Custom>) return classify_type_text(alt.name);
        // Dialect-specific types wrap a type of their own, which the helpers above classify.
        if constexpr (std::is_same_v<T, D::Vertica>) return vertica_class(alt.vertica_type.get());
        if constexpr (std::is_same_v<T, D::Oracle>) return oracle_class(alt.oracle_type);
        if constexpr (std::is_same_v<T, D::Hana>) return hana_class(alt.hana_type.name);
        return C::Unknown;
      },
      t->value);
}

// Reads the class from the syntax alone, without looking at stored types. A column has no class of
// its own here, so a + 1 is unknown while 2 + 1 is integer.
ValueTypeClass expression_form_class(const Expression& expression, FormClassCache* cache) {
  // Aliases and negations pass their operand's class on; arithmetic combines
  // its operands' classes, so a long chain of it is read on an explicit stack.
  const Expression* e = &expression;
  for (;;) {
    if (const auto* alias = e->get_if<K::Alias>()) {
      e = &alias->this_;
    } else if (const auto* neg = e->get_if<K::Neg>()) {
      e = &neg->this_;
    } else {
      break;
    }
  }
  switch (e->kind()) {
    case K::Literal:
      return literal_class(e->get<K::Literal>());
    case K::Boolean:
    case K::And:
    case K::Or:
    case K::Not:
    case K::Eq:
    case K::Neq:
    case K::Lt:
    case K::Lte:
    case K::Gt:
    case K::Gte:
    case K::Like:
    case K::ILike:
    case K::In:
    case K::Between:
    case K::IsNull:
    case K::IsTrue:
    case K::IsFalse:
    case K::Is:
      // Predicates are boolean whatever their operands are; an operand of the wrong class is for
      // the type checks to report.
      return C::Boolean;
    case K::Cast:
      // The target type alone decides; the operand of the cast is not read.
      return data_type_class(e->get<K::Cast>().to);
    case K::TryCast:
      return data_type_class(e->get<K::TryCast>().to);
    case K::SafeCast:
      return data_type_class(e->get<K::SafeCast>().to);
    case K::Add:
    case K::Sub:
    case K::Mul: {
      if (cache != nullptr) {
        // An Unknown stored earlier is also a hit, since only an empty optional means the node has
        // not been read. The type checks start at the top of a chain, so a + b + c stores the
        // class of a + b on the way and finds it again when the walk gets there.
        if (const std::optional<C> known = cache->find(*e)) return *known;
      }
      const auto& op = *static_cast<const ast::BinaryOp*>(e->payload());
      // In a + b + c the left operand is a + b, so the recursion goes one level deeper for each
      // operator in the chain.
      const C combined = stack::grow_stack([&] {
        return combine_arithmetic(expression_form_class(op.left, cache),
                                  expression_form_class(op.right, cache));
      });
      if (cache != nullptr) cache->store(*e, combined);
      return combined;
    }
    case K::Div:
    case K::Mod:
    case K::Abs:
    case K::Round:
    case K::Floor:
    case K::Ceil:
    case K::Power:
    case K::Sqrt:
    case K::Cbrt:
    case K::Ln:
    case K::Log:
    case K::Exp:
      // Numeric even for integer operands, so 7 / 2 is not classed as integer. The operands are
      // not read, and integer and numeric are compatible in later tests anyway.
      return C::Numeric;
    case K::Length:
    case K::DateDiff:
    case K::Extract:
      return C::Integer;
    case K::CurrentDate:
    case K::DateAdd:
    case K::DateSub:
    case K::ToDate:
      // Fixed whatever the argument is. A timestamp argument also gives date here, which still
      // compares with timestamps because both are temporal.
      return C::Date;
    case K::CurrentTime:
      return C::Time;
    case K::CurrentTimestamp:
    case K::CurrentTimestampLTZ:
    case K::ToTimestamp:
      return C::Timestamp;
    case K::Interval:
      return C::Interval;
    case K::Concat:
    case K::ConcatWs:
    case K::Substring:
    case K::Upper:
    case K::Lower:
    case K::Trim:
    case K::LTrim:
    case K::RTrim:
    case K::Replace:
    case K::Left:
    case K::Right:
    case K::Repeat:
    case K::Lpad:
    case K::Rpad:
      return C::String;
    default:
      // Columns, general function calls and all remaining kinds end up here, and an unknown class
      // raises no finding by itself.
      return C::Unknown;
  }
}

// Three sources in order of precedence: a call whose result is unresolved is unknown, then a
// stored inferred type decides, and only without one does the syntax.
ValueTypeClass value_type_class(const Expression& expression, FormClassCache* cache) {
  // The wrappers are removed only for the function test, so a call in parentheses is recognised
  // too. The stored type is still looked up on the expression as given.
  const Expression& core = skip_wrappers<K::Paren, K::Annotated>(expression);
  // Must come before the stored type is read, or a type stored for such a call would be taken as
  // its class. Without a cache the dialect is unknown here and Generic is assumed.
  if (const auto* call = core.get_if<K::Function>();
      call != nullptr &&
      function_result_unresolved(*call, cache != nullptr ? cache->dialect() : DialectType::Generic))
    return C::Unknown;
  if (const ast::DataType* type = stored_inferred_type(expression)) return data_type_class(*type);
  return expression_form_class(expression, cache);
}

// Unlike the compatibility test, this picks one class for two columns that are merged. Integer
// with numeric gives numeric, date with timestamp gives timestamp, and integer with string gives
// unknown.
ValueTypeClass common_value_class(ValueTypeClass a, ValueTypeClass b) {
  // An unknown side yields to the other, so one unreadable branch does not hide the class known
  // from the other.
  if (a == C::Unknown) return b;
  if (b == C::Unknown || a == b) return a;
  if (!is_temporal_class(a)) {
    if (is_numeric_class(a) && is_numeric_class(b)) return C::Numeric;
    return C::Unknown;
  }
  if (!is_temporal_class(b)) return C::Unknown;
  if (a == C::Timestamp || b == C::Timestamp) return C::Timestamp;
  if (a == C::Date || b == C::Date) return C::Date;
  return C::Time;
}

// An empty result means the column list as a whole cannot be told. A single column that cannot be
// classed is Unknown inside a list that still has the right length.
std::optional<std::vector<ValueTypeClass>> query_output_classes(const Expression& query,
                                                                std::optional<DialectType> dialect) {
  const Expression* q = &query;
  for (;;) {
    if (const auto* sub = q->get_if<K::Subquery>()) {
      q = &sub->this_;
    } else if (const auto* paren = q->get_if<K::Paren>()) {
      q = &paren->this_;
    } else {
      break;
    }
  }
  if (const auto* select = q->get_if<K::Select>()) {
    std::vector<ValueTypeClass> out;
    for (const Expression& item : select->expressions) {
      // The number of columns behind a wildcard is not known here, so the whole list is given up;
      // skipping the item would shift every position after it.
      if (item.is(K::Star) || item.is(K::BracedWildcard)) return std::nullopt;
      out.push_back(value_type_class(item));
    }
    return out;
  }
  if (const auto* values = q->get_if<K::Values>()) {
    // Guards the call to front() below, which needs at least one row.
    if (values->expressions.empty()) return std::nullopt;
    std::vector<ValueTypeClass> out;
    // The first row speaks for all rows; classes in later rows are not compared.
    for (const Expression& value : values->expressions.front().expressions)
      out.push_back(value_type_class(value));
    return out;
  }
  if (const ast::Union* op = set_operation_of(*q)) {
    // A chain of set operations nests in the operands, so the recursion is as deep as the chain.
    // If either side has no list, neither has the whole.
    auto left = stack::grow_stack([&] { return query_output_classes(op->left, dialect); });
    if (!left) return std::nullopt;
    auto right = stack::grow_stack([&] { return query_output_classes(op->right, dialect); });
    if (!right) return std::nullopt;
    const SetOperationColumns aligned = set_operation_output_columns(*q, dialect);
    if (aligned.error) return std::nullopt;
    if (aligned.aligned) {
      // One class per output column, from the positions the names align.
      const auto at = [](const std::vector<ValueTypeClass>& classes, const std::optional<std::size_t>& i) {
        // A column that one side lacks has no index there and counts as Unknown, so the merge
        // below takes the other side's class: integer on the left and nothing on the right gives
        // integer.
        return i && *i < classes.size() ? classes[*i] : C::Unknown;
      };
      std::vector<ValueTypeClass> out;
      out.reserve(aligned.columns.size());
      for (const AlignedOutputColumn& column : aligned.columns)
        out.push_back(common_value_class(at(*left, column.left_index), at(*right, column.right_index)));
      return out;
    }
    // Without alignment by name, columns match by position and the counts must agree. Then
    // (integer, date) with (numeric, timestamp) merges to (numeric, timestamp), written over the
    // left list.
    if (left->size() != right->size()) return std::nullopt;
    for (std::size_t i = 0; i < left->size(); ++i) (*left)[i] = common_value_class((*left)[i], (*right)[i]);
    return left;
  }
  // Any other kind of expression has no output columns that can be read here.
  return std::nullopt;
}

}  // namespace tarnwick
