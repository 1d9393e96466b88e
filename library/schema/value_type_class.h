// The coarse value-type classes over which schema validation states its
// type rules, and the lenient reading of a data type written as text (a
// schema column's type, a custom type's name) into one of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"

namespace tarnwick {

enum class ValueTypeClass : std::uint8_t {
  Unknown = 0,
  Boolean = 1,
  Integer = 2,
  Numeric = 3,
  String = 4,
  Binary = 5,
  Date = 6,
  Time = 7,
  Timestamp = 8,
  Interval = 9,
  Json = 10,
  Uuid = 11,
  Array = 12,
  Map = 13,
  Struct = 14,
};

// The class of a type text, read leniently: quotes around it and runs of
// blanks inside do not matter, letters are compared in lower case,
// wrappers (Nullable(...), LowCardinality(...)) give their inner type's
// class, container spellings (Array(...), INT[], MAP<...>, STRUCT<...>)
// their container's, and a base name is read before its parameters
// ("decimal(10,2)" is numeric). Anything not recognised is Unknown.
ValueTypeClass classify_type_text(std::string_view text);

// The name a class is printed with in diagnostics ("integer", "string", ...).
std::string_view class_name(ValueTypeClass c);

inline bool is_numeric_class(ValueTypeClass c) {
  return c == ValueTypeClass::Integer || c == ValueTypeClass::Numeric;
}
// Date, time, timestamp and interval.
inline bool is_temporal_class(ValueTypeClass c) {
  return c >= ValueTypeClass::Date && c <= ValueTypeClass::Interval;
}

// Whether two classes may meet in one column (a foreign key and its target,
// the columns of two set-operation branches): equal, either unknown, both
// numeric or both temporal.
bool classes_compatible(ValueTypeClass a, ValueTypeClass b);

// The class of a data type; a nullable type gives its inner type's class, a
// custom type its name's.
ValueTypeClass data_type_class(const ast::DataType& type);

// The form classes of the arithmetic nodes of one tree, computed once: a
// walk that asks for the class of every node of a long chain of arithmetic
// then reads each subtree once instead of once per enclosing node. The
// nodes must outlive the cache and stay unchanged. It also holds the
// dialect the tree was annotated in, which decides the calls whose stored
// type is only a guess.
class FormClassCache {
 public:
  explicit FormClassCache(DialectType dialect = DialectType::Generic) : dialect_(dialect) {}
  DialectType dialect() const { return dialect_; }
  std::optional<ValueTypeClass> find(const Expression& node) const {
    const auto it = classes_.find(&node);
    return it == classes_.end() ? std::nullopt : std::optional(it->second);
  }
  void store(const Expression& node, ValueTypeClass c) { classes_.emplace(&node, c); }

 private:
  DialectType dialect_;
  std::unordered_map<const Expression*, ValueTypeClass> classes_;
};

// The class of an expression judged by its form: literals by their kind,
// predicates boolean, casts their target's class, arithmetic from its
// operands' form classes, the string, numeric and date functions their
// result's class; everything else unknown. `cache` (optional) keeps the
// classes of arithmetic nodes for later calls.
ValueTypeClass expression_form_class(const Expression& expression, FormClassCache* cache = nullptr);

// The class of the type that annotation stored on the expression, else its
// form class. A call of a function that no inference rule knows is of
// unknown class: annotation gives it its first argument's type as a guess
// (DATE_TRUNC('week', d) would be a string), and a guess is no evidence of
// a type mismatch. The cache's dialect (generic without one) decides which
// names are known.
ValueTypeClass value_type_class(const Expression& expression, FormClassCache* cache = nullptr);

// The class of a column that two query branches produce.
ValueTypeClass common_value_class(ValueTypeClass a, ValueTypeClass b);

// The classes of a query's output columns in order; none when a star hides
// them or the query's shape does not give them.
std::optional<std::vector<ValueTypeClass>> query_output_classes(const Expression& query,
                                                                std::optional<DialectType> dialect);

}  // namespace tarnwick
