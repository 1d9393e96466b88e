/*
 * Works out the SQL type of an expression from its node kind, its children's types, the schema and
 * the dialect's features. infer walks through wrapper nodes and hands the first other node to
 * infer_node, whose switch picks a rule; the rules ask child_type for operands, which looks in the
 * run's memo before recursing. Where several values must share one type, they are folded pairwise
 * with common_type. An empty optional means that no type could be given, while DT::Unknown fills a
 * slot inside an array, struct or map whose own shape is known. The TypeContext carries schema,
 * dialect, memo and the unknown_function_seen flag through all of this.
 */
#include "optimizer/type_inference.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

#include "binding/name_case.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "optimizer/annotate_types.h"
#include "optimizer/features.h"
#include "optimizer/set_operation_types.h"
#include "scope/query_nodes.h"
#include "stack.h"
#include "text.h"
#include "unicode_case.h"

namespace tarnwick {
namespace {

using DT = ast::DataType;
using OptDT = std::optional<DT>;

// ------------------------------------------------------ function result types

enum class Ret : std::uint8_t { BigInt, Decimal, Double, VarChar, Int, Timestamp, Date, Time, FromArguments };

// `name` is compared byte for byte with an upper-cased call name, so entries must be written in
// upper case. An entry with `duckdb_only` is passed over unless the dialect has named_call_types.
struct FunctionReturn {
  std::string_view name;
  Ret type;
  bool duckdb_only;
};

// These types ignore the arguments. infer_function_call_type therefore applies its argument-based
// rules for SUM, COALESCE and others first where the dialect has named_call_types, and reads this
// table afterwards.
constexpr FunctionReturn kFunctionReturns[] = {
    {"COUNT", Ret::BigInt, false},
    {"SUM", Ret::Decimal, false},
    {"AVG", Ret::Double, false},
    {"ARRAY_TO_STRING", Ret::VarChar, true},
    {"ARRAY_TO_STRING_COMMA_DEFAULT", Ret::VarChar, true},
    {"MONTHNAME", Ret::VarChar, true},
    {"DAYNAME", Ret::VarChar, true},
    {"CONCAT", Ret::VarChar, false},
    {"UPPER", Ret::VarChar, false},
    {"LOWER", Ret::VarChar, false},
    {"TRIM", Ret::VarChar, false},
    {"LTRIM", Ret::VarChar, false},
    {"RTRIM", Ret::VarChar, false},
    {"SUBSTRING", Ret::VarChar, false},
    {"SUBSTR", Ret::VarChar, false},
    {"REPLACE", Ret::VarChar, false},
    {"LENGTH", Ret::Int, false},
    {"CHAR_LENGTH", Ret::Int, false},
    {"NOW", Ret::Timestamp, false},
    {"CURRENT_TIMESTAMP", Ret::Timestamp, false},
    {"CURRENT_DATE", Ret::Date, false},
    {"CURRENT_TIME", Ret::Time, false},
    {"DATE", Ret::Date, false},
    {"YEAR", Ret::Int, false},
    {"MONTH", Ret::Int, false},
    {"DAY", Ret::Int, false},
    {"HOUR", Ret::Int, false},
    {"MINUTE", Ret::Int, false},
    {"SECOND", Ret::Int, false},
    {"EXTRACT", Ret::Int, false},
    {"DATE_DIFF", Ret::Int, false},
    {"DATEDIFF", Ret::Int, false},
    {"ABS", Ret::Double, false},
    {"ROUND", Ret::Double, false},
    {"DATE_FORMAT", Ret::VarChar, false},
    {"FORMAT_DATE", Ret::VarChar, false},
    {"TIME_TO_STR", Ret::VarChar, false},
    {"SQRT", Ret::Double, false},
    {"POWER", Ret::Double, false},
    {"MOD", Ret::Int, false},
    {"LOG", Ret::Double, false},
    {"LN", Ret::Double, false},
    {"EXP", Ret::Double, false},
    {"COALESCE", Ret::FromArguments, false},
    {"NULLIF", Ret::FromArguments, false},
    {"GREATEST", Ret::FromArguments, false},
    {"LEAST", Ret::FromArguments, false},
};

// FromArguments becomes Unknown, which infer_function_call_type takes as a signal to go on to its
// later rules: NULLIF is found in the table, comes back as Unknown and then gets its first
// argument's type.
DT type_of(Ret r) {
  switch (r) {
    case Ret::BigInt:
      return DT(DT::BigInt{});
    case Ret::Decimal:
      return DT(DT::Decimal{});
    case Ret::Double:
      return DT(DT::Double{});
    case Ret::VarChar:
      return DT(DT::VarChar{});
    case Ret::Int:
      return DT(DT::Int{});
    case Ret::Timestamp:
      return DT(DT::Timestamp{});
    case Ret::Date:
      return DT(DT::Date{});
    case Ret::Time:
      return DT(DT::Time{});
    case Ret::FromArguments:
      return DT(DT::Unknown{});
  }
  return DT(DT::Unknown{});
}

// ------------------------------------------------------------- type classes

enum class TypeClass : std::uint8_t { String = 0, Numeric = 1, Temporal = 2 };

// Arrays, structs, maps, JSON and Unknown have no class, which common_type treats as giving way to
// a type that has one. The numbers behind the classes matter too: common_type compares them, and
// the higher class wins.
std::optional<TypeClass> type_class(const DT& t) {
  return std::visit(
      [](const auto& alt) -> std::optional<TypeClass> {
        using A = std::decay_t<decltype(alt)>;
        if constexpr (std::is_same_v<A, DT::Char> || std::is_same_v<A, DT::VarChar> ||
                      std::is_same_v<A, DT::Text> || std::is_same_v<A, DT::Binary> ||
                      std::is_same_v<A, DT::VarBinary> || std::is_same_v<A, DT::Blob>) {
          return TypeClass::String;
        } else if constexpr (std::is_same_v<A, DT::Boolean> || std::is_same_v<A, DT::TinyInt> ||
                             std::is_same_v<A, DT::SmallInt> || std::is_same_v<A, DT::Int> ||
                             std::is_same_v<A, DT::BigInt> || std::is_same_v<A, DT::Int128> ||
                             std::is_same_v<A, DT::UInt8> || std::is_same_v<A, DT::UInt16> ||
                             std::is_same_v<A, DT::UInt32> || std::is_same_v<A, DT::UInt64> ||
                             std::is_same_v<A, DT::UInt128> || std::is_same_v<A, DT::Float> ||
                             std::is_same_v<A, DT::Double> || std::is_same_v<A, DT::Decimal>) {
          return TypeClass::Numeric;
        } else if constexpr (std::is_same_v<A, DT::Date> || std::is_same_v<A, DT::Time> ||
                             std::is_same_v<A, DT::Timestamp> || std::is_same_v<A, DT::Interval>) {
          return TypeClass::Temporal;
        } else {
          return std::nullopt;
        }
      },
      t.value);
}

// The widening order within the numeric class.
int numeric_rank(const DT& t) {
  // Signed and unsigned types of one width share a rank, so the rank alone cannot choose between
  // them and common_type then keeps its first argument. A type outside the numeric class would
  // fall through to 8, so callers must check the class first.
  if (t.is<DT::Boolean>()) return 0;
  if (t.is<DT::TinyInt>() || t.is<DT::UInt8>()) return 1;
  if (t.is<DT::SmallInt>() || t.is<DT::UInt16>()) return 2;
  if (t.is<DT::Int>() || t.is<DT::UInt32>()) return 3;
  if (t.is<DT::BigInt>() || t.is<DT::UInt64>()) return 4;
  if (t.is<DT::Int128>() || t.is<DT::UInt128>()) return 5;
  if (t.is<DT::Float>()) return 6;
  if (t.is<DT::Double>()) return 7;
  return 8;  // DECIMAL
}

bool is_unsigned(const DT& t) {
  return t.is<DT::UInt8>() || t.is<DT::UInt16>() || t.is<DT::UInt32>() || t.is<DT::UInt64>() ||
         t.is<DT::UInt128>();
}

// BOOLEAN is left out although type_class counts it as numeric, so a DuckDB median over BOOLEAN
// stays BOOLEAN instead of turning into DOUBLE.
bool is_any_integer(const DT& t) {
  return t.is<DT::TinyInt>() || t.is<DT::SmallInt>() || t.is<DT::Int>() || t.is<DT::BigInt>() ||
         t.is<DT::Int128>() || is_unsigned(t);
}

// The element type of an array type; the pointer borrows from `t`, which
// must outlive it (no temporaries).
const DT* array_element(const OptDT& t) {
  if (!t) return nullptr;
  const auto* array = t->get_if<DT::Array>();
  return array ? &*array->element_type : nullptr;
}

// ---------------------------------------------------------------- inference

OptDT infer(TypeContext& ctx, const Expression& e);

// A child's type: the annotation run's entry when there is one, else
// inferred now.
OptDT child_type(TypeContext& ctx, const Expression& child) {
  // The memo is keyed by node address, so it answers only for the very nodes that the run visited;
  // a copied or moved expression is inferred afresh.
  if (ctx.memo) {
    if (const auto it = ctx.memo->types.find(&child); it != ctx.memo->types.end()) return it->second;
  }
  // Recursion is as deep as the expression is nested, so each step down goes through grow_stack.
  return stack::grow_stack([&] { return infer(ctx, child); });
}

OptDT first_arg_type(TypeContext& ctx, const std::vector<Expression>& args) {
  if (args.empty()) return std::nullopt;
  return child_type(ctx, args.front());
}

// Each typed value in order folds into the result by the common type; when
// that has none, the next typed value starts the fold again.
OptDT fold_common_values(TypeContext& ctx, const std::vector<const Expression*>& values) {
  // Values without a type are skipped and do not spoil the result. The order of the others counts,
  // since common_type may keep its first argument: INT, VARCHAR, DATE folds to INT, then to DATE,
  // while CHAR, TEXT gives CHAR and TEXT, CHAR gives TEXT.
  OptDT result;
  for (const Expression* value : values) {
    OptDT t = child_type(ctx, *value);
    if (!t) continue;
    if (!result) {
      result = std::move(t);
      continue;
    }
    result = common_type(ctx, *result, *t);
  }
  return result;
}

OptDT fold_common_type(TypeContext& ctx, const std::vector<Expression>& values) {
  std::vector<const Expression*> refs;
  refs.reserve(values.size());
  for (const auto& v : values) refs.push_back(&v);
  return fold_common_values(ctx, refs);
}

// Only the THEN results and the ELSE value take part; the conditions are not looked at. Without an
// ELSE the branches alone decide, as the implied NULL adds no type.
OptDT fold_case_result_type(TypeContext& ctx, const ast::Case& c) {
  std::vector<const Expression*> refs;
  for (const auto& [condition, result] : c.whens) refs.push_back(&result);
  if (c.else_) refs.push_back(&*c.else_);
  return fold_common_values(ctx, refs);
}

// Holds two rule sets, chosen by dialect. They also differ on an operand of unknown type: the
// first gives no type, the second a bare DECIMAL.
OptDT infer_sum_type(const TypeContext& ctx, const OptDT& operand) {
  if (optimizer_features(ctx.dialect).integer_sum_is_int128) {
    if (!operand) return std::nullopt;
    const DT& t = *operand;
    if (t.is<DT::Boolean>() || t.is<DT::TinyInt>() || t.is<DT::SmallInt>() || t.is<DT::Int>() ||
        t.is<DT::BigInt>() || t.is<DT::Int128>() || t.is<DT::UInt8>() || t.is<DT::UInt16>() ||
        t.is<DT::UInt32>() || t.is<DT::UInt64>()) {
      return DT(DT::Int128{});
    }
    // UINT128 is kept out of the integer list above on purpose of the rule: it sums to DOUBLE, as
    // the floating types do, and not to INT128.
    if (t.is<DT::UInt128>() || t.is<DT::Float>() || t.is<DT::Double>()) return DT(DT::Double{});
    if (const auto* decimal = t.get_if<DT::Decimal>()) {
      // An explicit scale is kept, a precision alone means scale 0, and a bare DECIMAL counts as
      // scale 3. So DECIMAL(10,2) sums to DECIMAL(38,2), DECIMAL(10) to DECIMAL(38,0) and DECIMAL
      // to DECIMAL(38,3).
      const std::uint32_t scale = decimal->scale ? *decimal->scale : decimal->precision ? 0 : 3;
      return DT(DT::Decimal{38, scale});
    }
    return std::nullopt;
  }
  if (!operand) return DT(DT::Decimal{});
  const DT& t = *operand;
  // Only signed integers are listed here. Unsigned ones and BOOLEAN reach the last line and give a
  // bare DECIMAL, while a DECIMAL operand keeps its own precision and scale.
  if (t.is<DT::TinyInt>() || t.is<DT::SmallInt>() || t.is<DT::Int>() || t.is<DT::BigInt>())
    return DT(DT::BigInt{});
  if (t.is<DT::Int128>()) return DT(DT::Int128{});
  if (t.is<DT::Float>() || t.is<DT::Double>()) return DT(DT::Double{});
  if (t.is<DT::Decimal>()) return t;
  return DT(DT::Decimal{});
}

// When just one operand has a type, that type is the result, so a column missing from the schema
// plus an INT is still INT. With neither typed there is no result.
OptDT infer_arithmetic_type(TypeContext& ctx, const Expression& left, const Expression& right,
                            bool division) {
  OptDT l = child_type(ctx, left);
  OptDT r = child_type(ctx, right);
  if (l && r) {
    if (!optimizer_features(ctx.dialect).unsigned_integer_promotion) return common_type(ctx, *l, *r);
    // Must be tested before the integer promotion, which could otherwise settle a division with an
    // unsigned operand before it is made DOUBLE. Divisions of signed integers go on to the
    // promotion.
    if (division && (is_unsigned(*l) || is_unsigned(*r))) return DT(DT::Double{});
    // An empty answer means the promotion has no rule for the pair, and common_type decides.
    // common_type calls the same function with false, so the two calls are not interchangeable.
    if (auto promoted = promote_duckdb_integers(*l, *r, true)) return promoted;
    return common_type(ctx, *l, *r);
  }
  if (l) return l;
  return r;
}

// Integers give DOUBLE and dates give TIMESTAMP because the middle of two values can lie between
// them: the median of 1 and 2 is 1.5, and that of two neighbouring days is noon. Other types are
// kept, and Unknown is turned into no type.
OptDT infer_duckdb_median_type(const OptDT& t) {
  if (!t) return std::nullopt;
  if (is_any_integer(*t)) return DT(DT::Double{});
  if (t->is<DT::Date>()) return DT(DT::Timestamp{});
  if (t->is<DT::Unknown>()) return std::nullopt;
  return t;
}

// `false_value` is null for an IF without an else part. A branch without a type leaves the
// decision to the other one.
OptDT infer_if_pair(TypeContext& ctx, const Expression& true_value, const Expression* false_value) {
  OptDT t = child_type(ctx, true_value);
  OptDT f = false_value ? child_type(ctx, *false_value) : std::nullopt;
  if (t && f) return common_type(ctx, *t, *f);
  if (t) return t;
  return f;
}

// The output columns of a query element of an array constructor: those the
// run computed, else those of an annotated copy.
std::optional<std::vector<TypedColumn>> query_element_columns(TypeContext& ctx, const Expression& element) {
  const Expression* query = &element;
  // The memo files a query's columns under the query node itself, so the parentheses of a subquery
  // must be taken off before the lookup.
  if (const auto* sub = element.get_if<Kind::Subquery>()) query = &sub->this_;
  if (ctx.memo) {
    if (const auto it = ctx.memo->query_columns.find(query); it != ctx.memo->query_columns.end()) {
      return it->second;
    }
  }
  // The element is const and belongs to the caller, so the annotation works on a copy, and only
  // the resulting columns are kept.
  Expression copy = element;
  return annotate_query_types_in_run(copy, ctx.nested_schema, ctx.dialect, ctx.schema, nullptr);
}

// A lone query stands for its rows and not for a scalar element: ARRAY(SELECT d ...) with a DATE
// column gives an array of DATE. In a list of two or more elements, a query counts as one scalar
// value among the others.
OptDT infer_array_constructor_type(TypeContext& ctx, const std::vector<Expression>& elements) {
  if (elements.size() == 1) {
    const Expression& only = elements.front();
    if (is_query_kind(only.kind()) || only.is(Kind::Subquery)) {
      const auto columns = query_element_columns(ctx, only);
      // Several columns or an Unknown column leave the whole array without a type, unlike an
      // ordinary element list, which still gives an array of Unknown.
      if (columns && columns->size() == 1 && !columns->front().data_type.is<DT::Unknown>()) {
        return make_array_type(columns->front().data_type);
      }
      return std::nullopt;
    }
  }
  OptDT element = fold_common_type(ctx, elements);
  // Reached for an empty list as well, where the fold has nothing to work on and the element type
  // is Unknown.
  return make_array_type(element ? std::move(*element) : DT(DT::Unknown{}));
}

// Each value adds a field even if it has no name or no type, so field positions match the
// constructor. The MapFromEntries rule relies on such positions.
OptDT infer_struct_constructor_type(TypeContext& ctx, const ast::Struct& record) {
  DT::Struct out;
  for (const auto& [name, value] : record.fields_) {
    ast::StructField field;
    field.name = name.value_or(std::string());
    OptDT t = child_type(ctx, value);
    field.data_type = t ? std::move(*t) : DT(DT::Unknown{});
    out.fields_.push_back(std::move(field));
  }
  return DT(std::move(out));
}

// Only the first key and the first value are consulted; later entries do not widen the type. A map
// with no entries is a map from Unknown to Unknown.
OptDT infer_map_constructor_type(TypeContext& ctx, const ast::Map& map) {
  DT::Map out;
  OptDT key = map.keys.empty() ? std::nullopt : child_type(ctx, map.keys.front());
  OptDT value = map.values.empty() ? std::nullopt : child_type(ctx, map.values.front());
  out.key_type = key ? std::move(*key) : DT(DT::Unknown{});
  out.value_type = value ? std::move(*value) : DT(DT::Unknown{});
  return DT(std::move(out));
}

// The index expression plays no part. Text gives text again, JSON and JSONB both give JSON, an
// array gives its element type and a map its value type; a base of another type, such as CHAR, has
// no result.
OptDT infer_element_access_type(TypeContext& ctx, const ast::Subscript& subscript) {
  OptDT t = child_type(ctx, subscript.this_);
  if (!t) return std::nullopt;
  if (t->is<DT::VarChar>() || t->is<DT::Text>()) return DT(DT::VarChar{1, false});
  if (t->is<DT::Json>() || t->is<DT::JsonB>()) return DT(DT::Json{});
  if (const auto* array = t->get_if<DT::Array>()) return *array->element_type;
  if (const auto* map = t->get_if<DT::Map>()) return *map->value_type;
  return std::nullopt;
}

OptDT infer_dot_access_type(TypeContext& ctx, const ast::DotAccess& dot) {
  OptDT t = child_type(ctx, dot.this_);
  const auto* record = t ? t->get_if<DT::Struct>() : nullptr;
  if (!record) return std::nullopt;
  // The wanted name and the field names go through the same normalization with the same flags, so
  // they match by the dialect's case rule. If two fields normalize alike, the first one wins.
  const std::string wanted = normalize_name_case(quoted_identifier_text(dot.field), ctx.dialect, false, true);
  for (const auto& field : record->fields_) {
    if (normalize_name_case(field.name, ctx.dialect, false, true) == wanted) return field.data_type;
  }
  return std::nullopt;
}

// The second argument alone decides; the unit in the first is not examined. A DATE is raised to
// TIMESTAMP, and a TIMESTAMP keeps its timezone setting but not its precision.
OptDT infer_date_trunc_type(TypeContext& ctx, const std::vector<Expression>& args) {
  if (args.size() != 2) return std::nullopt;
  OptDT t = child_type(ctx, args[1]);
  if (!t) return std::nullopt;
  if (t->is<DT::Date>()) return DT(DT::Timestamp{});
  if (const auto* ts = t->get_if<DT::Timestamp>()) return DT(DT::Timestamp{std::nullopt, ts->timezone});
  if (t->is<DT::Interval>()) return DT(DT::Interval{});
  return std::nullopt;
}

// Parentheses and comment wrappers may alternate to any depth, so they are peeled in a loop.
// Unlike wrapped_child, this stops at an alias or a negation, since callers test what kind of node
// was written.
const Expression& skip_paren_annotated(const Expression& e) {
  const Expression* cur = &e;
  while (true) {
    if (const auto* paren = cur->get_if<Kind::Paren>()) {
      cur = &paren->this_;
    } else if (const auto* annotated = cur->get_if<Kind::Annotated>()) {
      cur = &annotated->this_;
    } else {
      return *cur;
    }
  }
}

// The text of a string literal of any quoting kind.
const std::string* string_literal_text(const Expression& e) {
  // The returned pointer refers into `e` and is valid only as long as that node is.
  const auto* literal = e.get_if<Kind::Literal>();
  if (!literal) return nullptr;
  using L = ast::Literal;
  return std::visit(
      [](const auto& alt) -> const std::string* {
        using A = std::decay_t<decltype(alt)>;
        if constexpr (std::is_same_v<A, L::String> || std::is_same_v<A, L::NationalString> ||
                      std::is_same_v<A, L::TripleQuotedString> || std::is_same_v<A, L::EscapeString> ||
                      std::is_same_v<A, L::DollarString> || std::is_same_v<A, L::RawString>) {
          return &alt._0;
        } else {
          return nullptr;
        }
      },
      literal->value);
}

// The third argument sets the shape. Absent, NULL or a small integer type, it gives an array of
// VARCHAR; a list of string literals gives an array of structs with one VARCHAR field per name.
// For instance, ['y', 'm'] gives structs with the fields y and m. With other forms the type stays
// open.
OptDT infer_regexp_extract_all_type(TypeContext& ctx, const std::vector<Expression>& args) {
  if (args.size() < 2 || args.size() > 4) return std::nullopt;
  const DT varchar_array = make_array_type(DT(DT::VarChar{}));
  if (args.size() == 2) return varchar_array;
  const Expression& group = skip_paren_annotated(args[2]);
  if (group.is(Kind::Null)) return varchar_array;
  const std::vector<Expression>* names = nullptr;
  if (const auto* array = group.get_if<Kind::Array>()) names = &array->expressions;
  if (const auto* array = group.get_if<Kind::ArrayFunc>()) names = &array->expressions;
  if (names) {
    DT::Struct record;
    std::vector<std::string> seen;
    for (const auto& element : *names) {
      const std::string* text = string_literal_text(skip_paren_annotated(element));
      if (!text) return std::nullopt;
      std::string lower = ascii_lower(*text);
      // Names are compared in lower case, so ['a', 'A'] counts as a duplicate and leaves the call
      // without a type. The field itself keeps the spelling of the literal.
      if (std::find(seen.begin(), seen.end(), lower) != seen.end()) return std::nullopt;
      seen.push_back(std::move(lower));
      ast::StructField field;
      field.name = *text;
      field.data_type = DT(DT::VarChar{});
      record.fields_.push_back(std::move(field));
    }
    return make_array_type(DT(std::move(record)));
  }
  OptDT t = child_type(ctx, args[2]);
  // BIGINT is not accepted as a group index here, so such a call has no type.
  if (t && (t->is<DT::TinyInt>() || t->is<DT::SmallInt>() || t->is<DT::Int>())) return varchar_array;
  return std::nullopt;
}

// The order of the rules is part of the result: the first that applies returns, and several names,
// such as COALESCE, appear in more than one. Each branch also has to cope with an empty argument
// list, because function_result_unresolved calls this with none.
OptDT infer_function_call_type(TypeContext& ctx, const ast::Function& call) {
  const OptimizerFeatures& f = optimizer_features(ctx.dialect);
  if (f.array_call_constructs_array && !call.quoted && word_equal(call.name, "array")) {
    return infer_array_constructor_type(ctx, call.args);
  }
  // Filtering drops elements but does not change them, so the array argument's type is the result.
  if (word_equal(call.name, "filter") || word_equal(call.name, "array_filter")) {
    return first_arg_type(ctx, call.args);
  }
  if (word_equal(call.name, "transform") || word_equal(call.name, "array_transform")) {
    if (call.args.size() >= 2) {
      // The element type of the result is the type of the lambda's body; the array argument is not
      // consulted. Without a lambda the result is still an array, of Unknown.
      if (const auto* lambda = call.args[1].get_if<Kind::Lambda>()) {
        OptDT body = child_type(ctx, lambda->body);
        return make_array_type(body ? std::move(*body) : DT(DT::Unknown{}));
      }
    }
    return make_array_type(DT(DT::Unknown{}));
  }
  const std::string name = unicode_upper(call.name);
  // Comes before the table lookup, which would give SUM a bare DECIMAL whatever its operand. With
  // integer_sum_is_int128, SUM over an INT becomes INT128 here. A quoted name skips this block and
  // is left to the table and the rules below.
  if (f.named_call_types && !call.quoted) {
    if (name == "SUM") {
      if (call.args.empty()) return std::nullopt;
      return infer_sum_type(ctx, child_type(ctx, call.args.front()));
    }
    if (name == "IFNULL" || name == "COALESCE") return fold_common_type(ctx, call.args);
    if (name == "DATE_TRUNC") return infer_date_trunc_type(ctx, call.args);
    if (name == "REGEXP_EXTRACT_ALL") return infer_regexp_extract_all_type(ctx, call.args);
  }
  if (OptDT catalogued = ctx.function_return_type(name)) {
    // An Unknown entry is no answer, only a mark that the arguments decide, so the search goes on.
    if (!catalogued->is<DT::Unknown>()) return catalogued;
  }
  if (name == "IF" || name == "IIF") {
    if (call.args.size() < 2) return std::nullopt;
    // Only the true value is read, while an IfFunc node weighs both branches.
    return child_type(ctx, call.args[1]);
  }
  if (name == "NVL" || name == "IFNULL" || name == "ISNULL" || name == "COALESCE") {
    // Takes the first argument that has a type, with no fold: an INT followed by a DATE gives INT
    // here but DATE under the named_call_types rule above.
    for (const auto& arg : call.args) {
      if (OptDT t = child_type(ctx, arg)) return t;
    }
    return std::nullopt;
  }
  if (name == "LEAST" || name == "GREATEST") return fold_common_type(ctx, call.args);
  if (name == "UNNEST") {
    // The option needs a name of its own because array_element returns a pointer into it; a
    // temporary would be gone before the element is copied.
    const OptDT first = first_arg_type(ctx, call.args);
    const DT* element = array_element(first);
    return element ? OptDT(*element) : std::nullopt;
  }
  if (name == "NULLIF") return first_arg_type(ctx, call.args);
  // Reached when no rule knows the name. The first argument's type is still returned as a
  // fallback, and the flag lets callers tell this from a known result.
  ctx.unknown_function_seen = true;
  return first_arg_type(ctx, call.args);
}

// An unlisted name gives no type and, unlike in infer_function_call_type, leaves
// unknown_function_seen as it was.
OptDT infer_aggregate_name_type(TypeContext& ctx, const ast::AggregateFunction& call) {
  const std::string name = unicode_upper(call.name);
  const std::vector<Expression>& args = call.args;
  const auto is_one_of = [&](std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  if (is_one_of({"COUNT", "COUNT_IF", "BIT_OR", "BIT_AND", "BIT_XOR"})) return DT(DT::BigInt{});
  if (is_one_of({"SUM", "SUM_IF"})) {
    // A SUM without arguments is a DECIMAL here, while the same call as a plain function under
    // named_call_types has no type.
    if (args.empty()) return DT(DT::Decimal{});
    return infer_sum_type(ctx, child_type(ctx, args.front()));
  }
  if (is_one_of({"AVG", "STDDEV", "STDDEV_POP", "STDDEV_SAMP", "VARIANCE", "VAR_POP", "VAR_SAMP"})) {
    return DT(DT::Double{});
  }
  if (is_one_of({"MIN", "MAX"})) {
    OptDT t = first_arg_type(ctx, args);
    // With a second argument, MIN and MAX return a list of that many values: MAX(x, 3) over a DATE
    // column is an array of DATE.
    if (t && args.size() == 2) return make_array_type(std::move(*t));
    return t;
  }
  if (is_one_of({"ANY", "SOME", "EVERY", "BOOL_OR", "BOOL_AND"})) return DT(DT::Boolean{});
  if (is_one_of({"LISTAGG", "STRING_AGG", "GROUP_CONCAT", "ARRAY_AGG"})) return DT(DT::VarChar{});
  if (name == "MEDIAN") {
    if (args.empty()) return std::nullopt;
    return infer_median_type(ctx, args.front());
  }
  if (is_one_of({"PERCENTILE_CONT", "PERCENTILE_DISC"})) return first_arg_type(ctx, args);
  return std::nullopt;
}

OptDT infer_extract_type(const TypeContext& ctx, const ast::ExtractFunc& extract) {
  if (!optimizer_features(ctx.dialect).extract_is_bigint) return DT(DT::Int{});
  // Epoch and julian values can carry a fraction, so they are DOUBLE while other fields are
  // BIGINT. Epoch may be a field of its own or arrive as custom text, hence the second test below.
  if (std::holds_alternative<ast::DateTimeField::Epoch>(extract.field.value)) return DT(DT::Double{});
  if (const auto* custom = std::get_if<ast::DateTimeField::Custom>(&extract.field.value)) {
    if (word_equal(custom->_0, "julian") || word_equal(custom->_0, "epoch")) return DT(DT::Double{});
  }
  return DT(DT::BigInt{});
}

OptDT infer_column_type(const TypeContext& ctx, const ast::Column& column) {
  if (!ctx.schema) return std::nullopt;
  // An unqualified column is looked up with an empty table name, which leaves it to the schema to
  // find the owner. A reply that holds no type leaves the column untyped.
  const std::string table = column.table ? quoted_identifier_text(*column.table) : std::string();
  ColumnType found = ctx.schema->column_type(table, quoted_identifier_text(column.name));
  if (auto* type = std::get_if<DT>(&found)) return std::move(*type);
  return std::nullopt;
}

OptDT infer_subquery_type(TypeContext& ctx, const ast::Subquery& sub) {
  // A type already stored on the node saves annotating the query again, which would otherwise
  // happen each time the expression is inferred.
  if (sub.inferred_type) return *sub.inferred_type;
  Expression copy = sub.this_;
  auto columns = annotate_query_types_in_run(copy, ctx.nested_schema, ctx.dialect, ctx.schema, nullptr);
  // Used as a value, a query must yield exactly one column; with none or several there is no type
  // to give.
  if (columns.size() != 1) return std::nullopt;
  return std::move(columns.front().data_type);
}

// The child a wrapper kind takes its type from; null for other kinds.
const Expression* wrapped_child(const Expression& e) {
  // A kind that returns a child here does not reach the switch in infer_node, so a special rule
  // for, say, Neg or Max would have to take it off this list first. A window function takes the
  // type of the function it wraps, so SUM(x) OVER (...) is typed like SUM(x).
  switch (e.kind()) {
    case Kind::Alias:
      return &e.get<Kind::Alias>().this_;
    case Kind::LateralView:
      return &e.get<Kind::LateralView>().this_;
    case Kind::Paren:
      return &e.get<Kind::Paren>().this_;
    case Kind::Annotated:
      return &e.get<Kind::Annotated>().this_;
    case Kind::Neg:
      return &e.get<Kind::Neg>().this_;
    case Kind::Sign:
      return &e.get<Kind::Sign>().this_;
    case Kind::Min:
      return &e.get<Kind::Min>().this_;
    case Kind::Max:
      return &e.get<Kind::Max>().this_;
    case Kind::ArrayFilter:
      return &e.get<Kind::ArrayFilter>().this_;
    case Kind::WindowFunction:
      return &e.get<Kind::WindowFunction>().this_;
    case Kind::Lateral:
      return &e.get<Kind::Lateral>().this_;
    case Kind::GenerateSeries: {
      const auto& series = e.get<Kind::GenerateSeries>();
      // The start decides, and the end is asked only when there is no start. With neither, the
      // null result stops the loop in infer, and infer_node supplies INT.
      if (series.start) return &*series.start;
      if (series.end) return &*series.end;
      return nullptr;
    }
    default:
      return nullptr;
  }
}

// Serves all the binary node kinds below, as it needs only `left` and `right` members.
template <class BinaryRecord>
OptDT arithmetic(TypeContext& ctx, const BinaryRecord& op, bool division) {
  return infer_arithmetic_type(ctx, op.left, op.right, division);
}

// Expects wrappers to have been followed already by infer. Kinds with a fixed type return it
// without visiting their children, so an unknown function inside a comparison does not set
// unknown_function_seen.
OptDT infer_node(TypeContext& ctx, const Expression& e) {
  switch (e.kind()) {
    case Kind::Literal:
      return literal_type(e.get<Kind::Literal>());
    case Kind::Boolean:
    case Kind::And:
    case Kind::Or:
    case Kind::Eq:
    case Kind::Neq:
    case Kind::Lt:
    case Kind::Lte:
    case Kind::Gt:
    case Kind::Gte:
    case Kind::Like:
    case Kind::ILike:
    case Kind::Not:
    case Kind::In:
    case Kind::Between:
    case Kind::IsNull:
    case Kind::IsTrue:
    case Kind::IsFalse:
    case Kind::Is:
    case Kind::Exists:
      return DT(DT::Boolean{});
    case Kind::Column:
      return infer_column_type(ctx, e.get<Kind::Column>());
    case Kind::Subquery:
      return infer_subquery_type(ctx, e.get<Kind::Subquery>());
    case Kind::Cast:
      // The target type settles a cast; the operand is not inferred, even if it has no type.
      return e.get<Kind::Cast>().to;
    case Kind::TryCast:
      return e.get<Kind::TryCast>().to;
    case Kind::SafeCast:
      return e.get<Kind::SafeCast>().to;
    case Kind::Case:
      return fold_case_result_type(ctx, e.get<Kind::Case>());
    case Kind::Add:
      return arithmetic(ctx, e.get<Kind::Add>(), false);
    case Kind::Sub:
      return arithmetic(ctx, e.get<Kind::Sub>(), false);
    case Kind::Mul:
      return arithmetic(ctx, e.get<Kind::Mul>(), false);
    case Kind::Mod:
      return arithmetic(ctx, e.get<Kind::Mod>(), false);
    case Kind::Div:
      return arithmetic(ctx, e.get<Kind::Div>(), true);
    // Fixed at BIGINT whatever the width of the operands.
    case Kind::BitwiseAnd:
    case Kind::BitwiseOr:
    case Kind::BitwiseXor:
    case Kind::BitwiseNot:
    case Kind::Count:
      return DT(DT::BigInt{});
    case Kind::Concat:
    case Kind::ConcatWs:
    case Kind::Substring:
    case Kind::Upper:
    case Kind::Lower:
    case Kind::Trim:
    case Kind::LTrim:
    case Kind::RTrim:
    case Kind::Replace:
    case Kind::Reverse:
    case Kind::Left:
    case Kind::Right:
    case Kind::Repeat:
    case Kind::Lpad:
    case Kind::Rpad:
    case Kind::Overlay:
    case Kind::GroupConcat:
    case Kind::StringAgg:
    case Kind::ListAgg:
    case Kind::DateFormat:
    case Kind::FormatDate:
    case Kind::TimeToStr:
      return DT(DT::VarChar{});
    case Kind::Function:
      return infer_function_call_type(ctx, e.get<Kind::Function>());
    case Kind::AggregateFunction:
      return infer_aggregate_name_type(ctx, e.get<Kind::AggregateFunction>());
    case Kind::Array:
      return infer_array_constructor_type(ctx, e.get<Kind::Array>().expressions);
    case Kind::ArrayFunc:
      return infer_array_constructor_type(ctx, e.get<Kind::ArrayFunc>().expressions);
    case Kind::Struct:
      return infer_struct_constructor_type(ctx, e.get<Kind::Struct>());
    case Kind::Interval:
      return DT(DT::Interval{});
    case Kind::Length:
    case Kind::DateDiff:
      return DT(DT::Int{});
    case Kind::Abs:
    case Kind::Round:
    case Kind::Power:
    case Kind::Sqrt:
    case Kind::Cbrt:
    case Kind::Ln:
    case Kind::Log:
    case Kind::Exp:
    case Kind::Avg:
      return DT(DT::Double{});
    case Kind::Floor:
    case Kind::Ceil: {
      OptDT t = child_type(ctx, e.is(Kind::Floor) ? e.get<Kind::Floor>().this_ : e.get<Kind::Ceil>().this_);
      // Signed integers up to BIGINT become DOUBLE. Other types pass through unchanged, so FLOOR
      // of a DECIMAL is DECIMAL and an untyped operand stays untyped.
      if (t && (t->is<DT::TinyInt>() || t->is<DT::SmallInt>() || t->is<DT::Int>() || t->is<DT::BigInt>())) {
        return DT(DT::Double{});
      }
      return t;
    }
    case Kind::Greatest:
      return fold_common_type(ctx, e.get<Kind::Greatest>().expressions);
    case Kind::Least:
      return fold_common_type(ctx, e.get<Kind::Least>().expressions);
    case Kind::Coalesce:
      return fold_common_type(ctx, e.get<Kind::Coalesce>().expressions);
    case Kind::CurrentDate:
    case Kind::DateAdd:
    case Kind::DateSub:
    case Kind::ToDate:
    case Kind::Date:
      return DT(DT::Date{});
    case Kind::CurrentTime:
      return DT(DT::Time{});
    case Kind::CurrentTimestamp:
    case Kind::CurrentTimestampLTZ:
    case Kind::ToTimestamp:
      return DT(DT::Timestamp{});
    case Kind::Extract:
      return infer_extract_type(ctx, e.get<Kind::Extract>());
    case Kind::IfFunc: {
      const auto& f = e.get<Kind::IfFunc>();
      // A missing else part is passed as null, which infer_if_pair takes as a branch without a
      // type.
      return infer_if_pair(ctx, f.true_value, f.false_value ? &*f.false_value : nullptr);
    }
    case Kind::Nvl2: {
      const auto& f = e.get<Kind::Nvl2>();
      return infer_if_pair(ctx, f.true_value, &f.false_value);
    }
    case Kind::Sum:
      return infer_sum_type(ctx, child_type(ctx, e.get<Kind::Sum>().this_));
    case Kind::SumIf:
      return infer_sum_type(ctx, child_type(ctx, e.get<Kind::SumIf>().this_));
    case Kind::Median:
      // Without median_typed this kind stays untyped, whereas infer_median_type, used for a MEDIAN
      // aggregate by name, then returns the argument's own type.
      if (!optimizer_features(ctx.dialect).median_typed) return std::nullopt;
      return infer_duckdb_median_type(child_type(ctx, e.get<Kind::Median>().this_));
    case Kind::Unnest:
    case Kind::ExplodeOuter: {
      const Expression& operand =
          e.is(Kind::Unnest) ? e.get<Kind::Unnest>().this_ : e.get<Kind::ExplodeOuter>().this_;
      // Kept in a variable so that the pointer from array_element stays valid until the element is
      // copied.
      const OptDT t = child_type(ctx, operand);
      const DT* element = array_element(t);
      return element ? OptDT(*element) : std::nullopt;
    }
    case Kind::Explode: {
      OptDT t = child_type(ctx, e.get<Kind::Explode>().this_);
      if (const DT* element = array_element(t)) return *element;
      // A map explodes into its entries, each a struct with the fields key and value. ExplodeOuter
      // above has no such rule and types arrays only.
      if (const auto* map = t ? t->get_if<DT::Map>() : nullptr) {
        DT::Struct entry;
        entry.fields_.push_back(ast::StructField{"key", *map->key_type, {}, std::nullopt});
        entry.fields_.push_back(ast::StructField{"value", *map->value_type, {}, std::nullopt});
        return DT(std::move(entry));
      }
      return std::nullopt;
    }
    case Kind::ArrayTransform: {
      const auto& transform = e.get<Kind::ArrayTransform>();
      if (const auto* lambda = transform.transform.get_if<Kind::Lambda>()) {
        OptDT body = child_type(ctx, lambda->body);
        return make_array_type(body ? std::move(*body) : DT(DT::Unknown{}));
      }
      return make_array_type(DT(DT::Unknown{}));
    }
    case Kind::MapFromEntries: {
      const OptDT t = child_type(ctx, e.get<Kind::MapFromEntries>().this_);
      const DT* element = array_element(t);
      const auto* entry = element ? element->get_if<DT::Struct>() : nullptr;
      DT::Map map;
      // Key and value are taken by position, not by field name: an array of structs (INT, DATE)
      // gives a map from INT to DATE. If the operand is no array of structs with two or more
      // fields, the result is still a map, of Unknown types.
      if (entry && entry->fields_.size() >= 2) {
        map.key_type = entry->fields_[0].data_type;
        map.value_type = entry->fields_[1].data_type;
      } else {
        map.key_type = DT(DT::Unknown{});
        map.value_type = DT(DT::Unknown{});
      }
      return DT(std::move(map));
    }
    case Kind::Subscript:
      return infer_element_access_type(ctx, e.get<Kind::Subscript>());
    case Kind::Dot:
      return infer_dot_access_type(ctx, e.get<Kind::Dot>());
    case Kind::GenerateSeries:
      return DT(DT::Int{});  // without start and end
    case Kind::Map:
      return infer_map_constructor_type(ctx, e.get<Kind::Map>());
    default:
      return std::nullopt;
  }
}

OptDT infer(TypeContext& ctx, const Expression& start) {
  // Wrappers take their child's type: followed in a loop.
  const Expression* e = &start;
  while (const Expression* inner = wrapped_child(*e)) {
    // A wrapped node already annotated ends the walk early. The start node's own entry is not
    // consulted here; child_type does that before it calls infer.
    if (ctx.memo) {
      if (const auto it = ctx.memo->types.find(inner); it != ctx.memo->types.end()) return it->second;
    }
    e = inner;
  }
  return infer_node(ctx, *e);
}

}  // namespace

// The caller must pass the name in upper case. An empty result means the name is not in the table
// for this dialect, while Unknown means it is there but its arguments decide.
std::optional<DT> TypeContext::function_return_type(std::string_view upper_name) const {
  for (const auto& entry : kFunctionReturns) {
    if (entry.name != upper_name) continue;
    if (entry.duckdb_only && !optimizer_features(dialect).named_call_types) continue;
    return type_of(entry.type);
  }
  return std::nullopt;
}

// Computes the type anew even if the memo holds an entry for `expression` itself; entries for the
// nodes below it are still used.
std::optional<DT> infer_expression_type(TypeContext& context, const Expression& expression) {
  return stack::grow_stack([&] { return infer(context, expression); });
}

// The rules go from special to general, and several keep the first argument, so swapping `a` and
// `b` can change the result.
std::optional<DT> common_type(const TypeContext& context, const DT& a, const DT& b) {
  if (a == b) return a;
  const auto* aa = a.get_if<DT::Array>();
  const auto* ab = b.get_if<DT::Array>();
  // Arrays are unified by element, to any depth of nesting. This has to precede the class test,
  // because an array has no class and two different arrays would otherwise end as Unknown.
  if (aa && ab) {
    OptDT element =
        stack::grow_stack([&] { return common_type(context, *aa->element_type, *ab->element_type); });
    if (!element) return std::nullopt;
    DT::Array out;
    out.element_type = std::move(*element);
    // A dimension survives only if both sides agree on it: DATE[3] with VARCHAR[3] gives DATE[3],
    // while INT[3] with INT[2] gives an INT array without a fixed size.
    if (aa->dimension == ab->dimension) out.dimension = aa->dimension;
    return DT(std::move(out));
  }
  // Date, timestamp and interval share the temporal class, where the first argument would win.
  // These four lines make the point in time win on either side, so that INTERVAL with DATE is DATE
  // and not INTERVAL.
  if (a.is<DT::Date>() && b.is<DT::Interval>()) return DT(DT::Date{});
  if (a.is<DT::Timestamp>() && b.is<DT::Interval>()) return a;
  if (a.is<DT::Interval>() && b.is<DT::Timestamp>()) return b;
  if (a.is<DT::Interval>() && b.is<DT::Date>()) return DT(DT::Date{});
  const auto ca = type_class(a);
  const auto cb = type_class(b);
  // A type without a class yields to one that has it: JSON with INT is INT. Two different types
  // without a class, such as JSON and a struct, give Unknown.
  if (!ca) return cb ? b : DT(DT::Unknown{});
  if (!cb) return a;
  // Temporal beats numeric and numeric beats string, so VARCHAR with INT is INT and VARCHAR with
  // DATE is DATE.
  if (*ca != *cb) return *ca > *cb ? a : b;
  if (*ca != TypeClass::Numeric) return a;
  if (optimizer_features(context.dialect).unsigned_integer_promotion) {
    // Goes before the rank comparison, which cannot tell signed from unsigned integers of the same
    // width. An empty answer leaves the pair to the ranks.
    if (auto promoted = promote_duckdb_integers(a, b, false)) return promoted;
  }
  // On equal ranks `a` is kept. DECIMAL ranks highest, so DOUBLE with DECIMAL is DECIMAL on either
  // side.
  return numeric_rank(b) > numeric_rank(a) ? b : a;
}

// Without median_typed the argument's type is passed on unchanged, so the median of an INT is INT
// there and DOUBLE with the feature.
std::optional<DT> infer_median_type(TypeContext& context, const Expression& argument) {
  OptDT t = child_type(context, argument);
  if (optimizer_features(context.dialect).median_typed) return infer_duckdb_median_type(t);
  return t;
}

// Leaves the dimension at its default, so arrays built by inference carry no fixed size.
DT make_array_type(DT element) {
  DT::Array array;
  array.element_type = std::move(element);
  return DT(std::move(array));
}

// Runs the real rules on a call that has only the name and quoting, then reads the flag, so the
// answer cannot drift from what inference does. The arguments are left out because an unknown
// function nested in one of them would set the same flag and be mistaken for this call.
bool function_result_unresolved(const ast::Function& call, std::optional<DialectType> dialect) {
  ast::Function bare;
  bare.name = call.name;
  bare.quoted = call.quoted;
  // There is no schema, as without arguments no column is looked up; a missing dialect counts as
  // Generic.
  TypeContext context(nullptr, dialect.value_or(DialectType::Generic));
  (void)infer_function_call_type(context, bare);
  return context.unknown_function_seen;
}

}  // namespace tarnwick
