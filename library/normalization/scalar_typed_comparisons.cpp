// PostgreSQL's typed built-ins behind its comparison operators and counting
// aggregates (INT4LARGER, NUMERIC_SMALLER, TIMESTAMP_CMP, BPCHARCMP,
// INT8INC, INT4_SUM, ...), its operators' and range types' functions
// (NOTLIKE, NUMERIC_DIV_TRUNC, INT4RANGE_SUBDIFF, DROUND, ...) and its object
// identifiers (OID, OIDLARGER), for targets
// that lack them by name: the larger or smaller operand, -1, 0 or 1, a step,
// a sum or a difference, written with the target's comparisons, operators
// and arithmetic. Each of them but the sums is NULL
// when an operand is NULL. The text comparisons (BTTEXTCMP, BPCHARCMP) are
// not among them: their sign is all they promise, not -1 or 1. The call rows (call_routes) say for which
// pairs; a target that has the call by name keeps it.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/name_rows.h"
#include "normalization/normalize.h"
#include "normalization/scalar_rules.h"
#include "normalization/target_builtins.h"
#include "text.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

// Rename: the typed name of a call every family has (DEXP is EXP of a
// double, NUMERIC_LN is LN of a numeric).
// Difference: the first operand less the second, as a double (the range
// types' subtype differences).
enum class Form : std::uint8_t {
  Larger,
  Smaller,
  Compare,
  Step,
  StepOfCounted,
  StepOfPairCounted,
  Sum,
  Value,
  Rename,
  Difference,
  NotLike
};
// The type both operands are read as where the target's comparison or its
// result would otherwise differ (a DATE against a TIMESTAMP, SQLite's
// texts): none for numbers and texts, which compare as they are. A zoned
// timestamp is read as a plain one, the wall clock of the session's zone,
// which the targets without a zoned type hold too.
// Oid: an object identifier, an unsigned 32-bit number, as which a negative
// integer reads from the top of that range (-7 is 4294967289).
enum class Operands : std::uint8_t { AsRead, Date, Timestamp, BigInt, Double, Oid };

struct TypedCall {
  std::string_view name;  // upper case
  Form form;
  Operands operands = Operands::AsRead;
  std::int8_t step = 1;
  std::string_view renamed{};
  std::uint8_t renamed_args = 1;  // kAnyCount: as many as the call has
  // The common name is a call of the reading family that the target's own
  // transform writes in its spelling (JSON_BUILD_ARRAY, DIV), not a name to
  // look up in the target's list.
  bool renamed_spelled_by_target = false;
};

constexpr std::uint8_t kAnyCount = 0xFF;

constexpr TypedCall rename(std::string_view name, std::string_view to, std::uint8_t args = 1,
                           Operands operands = Operands::AsRead) {
  return TypedCall{name, Form::Rename, operands, 1, to, args};
}

constexpr TypedCall rename_spelled_by_target(std::string_view name, std::string_view to, std::uint8_t args) {
  return TypedCall{name, Form::Rename, Operands::AsRead, 1, to, args, true};
}

// Sorted by name (checked below).
constexpr std::array kTypedCalls{
    TypedCall{"BPCHAR_LARGER", Form::Larger},
    TypedCall{"BPCHAR_SMALLER", Form::Smaller},
    TypedCall{"BTFLOAT4CMP", Form::Compare},
    TypedCall{"BTFLOAT8CMP", Form::Compare},
    TypedCall{"BTINT2CMP", Form::Compare},
    TypedCall{"BTINT4CMP", Form::Compare},
    TypedCall{"BTINT8CMP", Form::Compare},
    TypedCall{"DATE_CMP", Form::Compare, Operands::Date},
    TypedCall{"DATE_CMP_TIMESTAMP", Form::Compare, Operands::Timestamp},
    TypedCall{"DATE_CMP_TIMESTAMPTZ", Form::Compare, Operands::Timestamp},
    TypedCall{"DATE_LARGER", Form::Larger, Operands::Date},
    TypedCall{"DATE_SMALLER", Form::Smaller, Operands::Date},
    rename("DCBRT", "CBRT"),
    rename("DEXP", "EXP"),
    rename("DLOG1", "LN"),
    rename("DLOG10", "LOG10"),
    rename("DPOW", "POWER", 2),
    // Rounding and truncation of a double: DROUND's ties go to the even
    // neighbour, as ROUND of a double does, which ROUND's own rules keep.
    rename("DROUND", "ROUND", 1, Operands::Double),
    rename("DSQRT", "SQRT"),
    rename("DTRUNC", "TRUNC", 1, Operands::Double),
    rename("FLOAT4ABS", "ABS"),
    TypedCall{"FLOAT4LARGER", Form::Larger},
    TypedCall{"FLOAT4SMALLER", Form::Smaller},
    rename("FLOAT8ABS", "ABS"),
    TypedCall{"FLOAT8LARGER", Form::Larger},
    TypedCall{"FLOAT8SMALLER", Form::Smaller},
    rename("INT2ABS", "ABS"),
    TypedCall{"INT2LARGER", Form::Larger},
    TypedCall{"INT2SMALLER", Form::Smaller},
    TypedCall{"INT2_SUM", Form::Sum, Operands::BigInt},
    rename("INT4ABS", "ABS"),
    TypedCall{"INT4INC", Form::Step},
    TypedCall{"INT4LARGER", Form::Larger},
    TypedCall{"INT4RANGE_SUBDIFF", Form::Difference, Operands::Double},
    TypedCall{"INT4SMALLER", Form::Smaller},
    TypedCall{"INT4_SUM", Form::Sum, Operands::BigInt},
    rename("INT8ABS", "ABS"),
    TypedCall{"INT8DEC", Form::Step, Operands::AsRead, -1},
    TypedCall{"INT8DEC_ANY", Form::StepOfCounted, Operands::AsRead, -1},
    TypedCall{"INT8INC", Form::Step},
    TypedCall{"INT8INC_ANY", Form::StepOfCounted},
    // The count of the pairs, both values of which are not NULL.
    TypedCall{"INT8INC_FLOAT8_FLOAT8", Form::StepOfPairCounted},
    TypedCall{"INT8LARGER", Form::Larger},
    TypedCall{"INT8RANGE_SUBDIFF", Form::Difference, Operands::Double},
    TypedCall{"INT8SMALLER", Form::Smaller},
    TypedCall{"INT8_SUM", Form::Sum},
    rename_spelled_by_target("JSONB_BUILD_ARRAY", "JSON_BUILD_ARRAY", kAnyCount),
    TypedCall{"NOTLIKE", Form::NotLike},
    rename("NUMERIC_ABS", "ABS"),
    TypedCall{"NUMERIC_CMP", Form::Compare},
    rename_spelled_by_target("NUMERIC_DIV_TRUNC", "DIV", 2),
    rename("NUMERIC_EXP", "EXP"),
    TypedCall{"NUMERIC_INC", Form::Step},
    TypedCall{"NUMERIC_LARGER", Form::Larger},
    rename("NUMERIC_LN", "LN"),
    rename("NUMERIC_POWER", "POWER", 2),
    TypedCall{"NUMERIC_SMALLER", Form::Smaller},
    rename("NUMERIC_SQRT", "SQRT"),
    // The difference of the numerics, then the double.
    TypedCall{"NUMRANGE_SUBDIFF", Form::Difference},
    TypedCall{"OID", Form::Value, Operands::Oid},
    TypedCall{"OIDLARGER", Form::Larger, Operands::Oid},
    TypedCall{"OIDSMALLER", Form::Smaller, Operands::Oid},
    TypedCall{"TEXT_LARGER", Form::Larger},
    TypedCall{"TEXT_SMALLER", Form::Smaller},
    TypedCall{"TIMESTAMPTZ_CMP", Form::Compare, Operands::Timestamp},
    TypedCall{"TIMESTAMPTZ_CMP_DATE", Form::Compare, Operands::Timestamp},
    TypedCall{"TIMESTAMPTZ_CMP_TIMESTAMP", Form::Compare, Operands::Timestamp},
    TypedCall{"TIMESTAMPTZ_LARGER", Form::Larger, Operands::Timestamp},
    TypedCall{"TIMESTAMPTZ_SMALLER", Form::Smaller, Operands::Timestamp},
    TypedCall{"TIMESTAMP_CMP", Form::Compare, Operands::Timestamp},
    TypedCall{"TIMESTAMP_CMP_DATE", Form::Compare, Operands::Timestamp},
    TypedCall{"TIMESTAMP_CMP_TIMESTAMPTZ", Form::Compare, Operands::Timestamp},
    TypedCall{"TIMESTAMP_LARGER", Form::Larger, Operands::Timestamp},
    TypedCall{"TIMESTAMP_SMALLER", Form::Smaller, Operands::Timestamp},
};

constexpr bool typed_calls_sorted() {
  for (std::size_t i = 1; i < kTypedCalls.size(); ++i)
    if (!(kTypedCalls[i - 1].name < kTypedCalls[i].name)) return false;
  return true;
}
static_assert(typed_calls_sorted());

// The row of a name in any case, compared folded without a copy.
const TypedCall* typed_call(std::string_view name) {
  const auto rows = norm::rows_named(kTypedCalls, name);
  return rows.empty() ? nullptr : &rows.front();
}

std::size_t arity_of(const TypedCall& row) {
  switch (row.form) {
    case Form::Step:
    case Form::Value:
      return 1;
    case Form::Rename:
      return row.renamed_args;
    case Form::StepOfPairCounted:
      return 3;
    default:
      return 2;
  }
}

Expression read_as(Expression e, Operands operands) {
  switch (operands) {
    case Operands::AsRead:
      return e;
    case Operands::Date:
      return make_cast(std::move(e), DT{DT::Date{}});
    case Operands::Timestamp:
      return make_cast(std::move(e), DT{DT::Timestamp{}});
    case Operands::BigInt:
      return make_cast(std::move(e), DT{DT::BigInt{}});
    case Operands::Double:
      return make_cast(std::move(e), DT{DT::Double{}});
    case Operands::Oid:
      return e;  // oid_of, which copies the operand
  }
  return e;
}

Result<Expression> oid_of(Expression e, const NormalizationContext& c) {
  TW_TRY(Expression e2, c.copy(e));
  TW_TRY(Expression e3, c.copy(e));
  ast::Case wrapped;
  wrapped.whens.emplace_back(
      make_binary<K::Lt>(std::move(e), number(0)),
      make_binary<K::Add>(paren_if_arithmetic(std::move(e2)), make_number_literal(std::int64_t{4294967296})));
  wrapped.else_ = std::move(e3);
  return Expression::make<K::Case>(std::move(wrapped));
}

Expression stepped(Expression e, std::int8_t step) {
  if (step < 0) return make_binary<K::Sub>(paren_if_arithmetic(std::move(e)), number(-step));
  return make_binary<K::Add>(paren_if_arithmetic(std::move(e)), number(step));
}

}  // namespace

bool is_typed_comparison_call(std::string_view name) { return typed_call(name) != nullptr; }

Result<Expression> typed_comparison_call(Expression node, const NormalizationContext& c) {
  const std::string_view name = node.get<K::Function>().name;
  const TypedCall* row = typed_call(name);
  if (row == nullptr || !source_row(c).typed_comparison_builtins ||
      (arity_of(*row) != kAnyCount && arity(node) != arity_of(*row)) || !list_lacks_builtin(c.target, name))
    return node;
  auto& args = args_of(node);
  if (row->form == Form::Rename) {
    // The common name, where the target has it; otherwise the report.
    if (!row->renamed_spelled_by_target && list_lacks_builtin(c.target, row->renamed)) return node;
    // The call of the common name gets that name's own rules (ROUND's ties,
    // DIV's spelling), its operands their casts'.
    if (row->operands != Operands::AsRead)
      for (Expression& arg : args) {
        TW_TRY(arg, normalize_node(read_as(std::move(arg), row->operands), c));
      }
    return normalize_node(renamed(std::move(node), row->renamed), c);
  }
  if (row->operands == Operands::Oid) {
    for (Expression& arg : args) {
      TW_TRY(arg, oid_of(std::move(arg), c));
    }
  }
  Expression a = read_as(std::move(args[0]), row->operands);
  if (row->form == Form::Step) return stepped(std::move(a), row->step);
  if (row->form == Form::Value) return a;
  Expression b = read_as(std::move(args[1]), row->operands);
  switch (row->form) {
    case Form::Difference: {
      Expression difference =
          make_binary<K::Sub>(paren_if_arithmetic(std::move(a)), paren_if_arithmetic(std::move(b)));
      if (row->operands == Operands::Double) return difference;
      return make_cast(std::move(difference), DT{DT::Double{}});
    }
    case Form::NotLike:
      // PostgreSQL's LIKE, whose spelling for the target is the operator's.
      {
        TW_TRY(Expression like, normalize_node(make_binary<K::Like>(std::move(a), std::move(b)), c));
        return normalize_node(make_not(std::move(like)), c);
      }
    case Form::StepOfCounted: {
      // The counted value only decides whether the count moves.
      Expression counted = make_not(make_is_null(std::move(b)));
      return case_when(std::move(counted), stepped(std::move(a), row->step), std::nullopt);
    }
    case Form::StepOfPairCounted: {
      Expression counted =
          make_and(make_not(make_is_null(std::move(b))), make_not(make_is_null(std::move(args[2]))));
      return case_when(std::move(counted), stepped(std::move(a), row->step), std::nullopt);
    }
    case Form::Sum: {
      // A NULL operand is skipped; both NULL give NULL.
      TW_TRY(Expression a2, c.copy(a));
      TW_TRY(Expression b2, c.copy(b));
      Expression sum =
          make_binary<K::Add>(paren_if_arithmetic(std::move(a)), paren_if_arithmetic(std::move(b)));
      return make_coalesce(exprs(std::move(sum), std::move(a2), std::move(b2)));
    }
    case Form::Compare: {
      // An operand NULL fails every arm: NULL.
      TW_TRY(Expression a2, c.copy(a));
      TW_TRY(Expression b2, c.copy(b));
      TW_TRY(Expression a3, c.copy(a));
      TW_TRY(Expression b3, c.copy(b));
      ast::Case sign;
      sign.whens.emplace_back(make_binary<K::Lt>(std::move(a), std::move(b)),
                              make_number_literal(std::int64_t{-1}));
      sign.whens.emplace_back(make_binary<K::Gt>(std::move(a2), std::move(b2)), number(1));
      sign.whens.emplace_back(make_binary<K::Eq>(std::move(a3), std::move(b3)), number(0));
      return Expression::make<K::Case>(std::move(sign));
    }
    default: {
      // The first operand where it wins or ties, else the second where it
      // wins: an operand NULL fails both, NULL.
      TW_TRY(Expression a2, c.copy(a));
      TW_TRY(Expression b2, c.copy(b));
      TW_TRY(Expression a3, c.copy(a));
      TW_TRY(Expression b3, c.copy(b));
      const bool larger = row->form == Form::Larger;
      ast::Case pick;
      pick.whens.emplace_back(larger ? make_binary<K::Gte>(std::move(a), std::move(b))
                                     : make_binary<K::Lte>(std::move(a), std::move(b)),
                              std::move(a2));
      pick.whens.emplace_back(larger ? make_binary<K::Gt>(std::move(b2), std::move(a3))
                                     : make_binary<K::Lt>(std::move(b2), std::move(a3)),
                              std::move(b3));
      return Expression::make<K::Case>(std::move(pick));
    }
  }
}

}  // namespace tarnwick::scalar
