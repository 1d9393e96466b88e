// Pieces shared by the rows of the BigQuery per-node transform: call names
// folded for lookup, the JSON path spelling, the type names BigQuery writes
// and the `Unsupported` error it reports.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"

namespace tarnwick {

// A call name upper-cased (full Unicode mapping) for comparison with the
// upper-case names of a lookup table. ASCII names of up to `kMaxName`
// bytes are folded into the object's own buffer, without allocation.
class FoldedName {
 public:
  static constexpr std::size_t kMaxName = 32;
  explicit FoldedName(std::string_view name);
  std::string_view view() const { return view_; }

 private:
  char buffer_[kMaxName];
  std::string owned_;
  std::string_view view_;
};

// The text of a string-kind literal, or null.
const std::string* string_literal_text(const Expression& e);

// A JSON path as BigQuery reads it: a string literal "a.b" becomes "$.a.b",
// "[0]" becomes "$[0]", a text that starts with "$" stays; any other
// expression comes back unchanged.
Expression bigquery_json_path(Expression path);

// The type BigQuery names `type` by (BOOL, INT64, FLOAT64, STRING, BYTES,
// TIMESTAMP, STRUCT), as a custom type; none when BigQuery writes the type
// as it is. One level deep: element and field types are not looked at.
std::optional<ast::DataType> bigquery_type_name(const ast::DataType& type);

// The error of a construct BigQuery cannot express.
Error bigquery_unsupported(std::string feature);

}  // namespace tarnwick
