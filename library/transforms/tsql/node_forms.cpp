/*
 * Builds small T-SQL expression nodes and upper-cases names for lookups, avoiding a heap string
 * when the name is short and ASCII.
 */
#include "transforms/tsql/node_forms.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/data_type.h"

#include "tree/build.h"
#include "unicode_case.h"

namespace tarnwick::tsql {

Expression cast_to(Expression e, ast::DataType type) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(type);
  return Expression::make<Kind::Cast>(std::move(c));
}

Expression number(std::int64_t n) { return make_number_literal(std::to_string(n)); }

Expression make_getdate_call() { return make_function_expression("GETDATE", {}); }

// Names of up to 32 bytes fit the buffer; one byte of 0x80 or above abandons it and maps the whole
// name anew. The view points into the object itself, which must therefore outlive it.
UpperName::UpperName(std::string_view name) {
  bool ascii = name.size() <= buffer_.size();
  for (std::size_t i = 0; ascii && i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80) {
      ascii = false;
      break;
    }
    buffer_[i] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  if (ascii) {
    view_ = std::string_view(buffer_.data(), name.size());
  } else {
    heap_ = unicode_upper(name);
    view_ = heap_;
  }
}

}  // namespace tarnwick::tsql
