#include "transforms/bigquery/helpers.h"

#include <optional>
#include <utility>
#include <variant>

#include "expressions/nodes/leaves.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "unicode_case.h"

namespace tarnwick {

FoldedName::FoldedName(std::string_view name) {
  bool ascii = name.size() <= kMaxName;
  for (std::size_t i = 0; ascii && i < name.size(); ++i) ascii = static_cast<unsigned char>(name[i]) < 0x80;
  if (ascii) {
    view_ = fold_upper_into(name, buffer_);
  } else {
    owned_ = unicode_upper(name);
    view_ = owned_;
  }
}

const std::string* string_literal_text(const Expression& e) {
  const auto* literal = e.get_if<Kind::Literal>();
  if (!literal) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(&literal->value);
  return s ? &s->_0 : nullptr;
}

Expression bigquery_json_path(Expression path) {
  const std::string* text = string_literal_text(path);
  if (!text) return path;
  if (!text->empty() && text->front() == '$') return path;
  std::string out = !text->empty() && text->front() == '[' ? "$" : "$.";
  out += *text;
  return make_string_literal(std::move(out));
}

namespace {

ast::DataType custom(std::string_view name) {
  return ast::DataType{ast::DataType::Custom{std::string(name)}};
}

}  // namespace

std::optional<ast::DataType> bigquery_type_name(const ast::DataType& type) {
  using T = ast::DataType;
  return std::visit(
      [](const auto& t) -> std::optional<ast::DataType> {
        using A = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<A, T::Boolean>) {
          return custom("BOOL");
        } else if constexpr (std::is_same_v<A, T::TinyInt> || std::is_same_v<A, T::SmallInt> ||
                             std::is_same_v<A, T::Int> || std::is_same_v<A, T::BigInt>) {
          return custom("INT64");
        } else if constexpr (std::is_same_v<A, T::Float> || std::is_same_v<A, T::Double>) {
          return custom("FLOAT64");
        } else if constexpr (std::is_same_v<A, T::String>) {
          // STRING(n) keeps its length: a cast to it fails on a longer text.
          if (t.length) return std::nullopt;
          return custom("STRING");
        } else if constexpr (std::is_same_v<A, T::Char> || std::is_same_v<A, T::VarChar> ||
                             std::is_same_v<A, T::Text> || std::is_same_v<A, T::Uuid>) {
          return custom("STRING");
        } else if constexpr (std::is_same_v<A, T::Binary> || std::is_same_v<A, T::VarBinary> ||
                             std::is_same_v<A, T::Blob>) {
          return custom("BYTES");
        } else if constexpr (std::is_same_v<A, T::Timestamp>) {
          return custom("TIMESTAMP");
        } else if constexpr (std::is_same_v<A, T::Custom>) {
          if (word_equal(t.name, "record")) return custom("STRUCT");
          if (word_equal(t.name, "timestamptz")) return custom("TIMESTAMP");
          if (word_equal(t.name, "byteint")) return custom("INT64");
          return std::nullopt;
        } else {
          return std::nullopt;
        }
      },
      type.value);
}

Error bigquery_unsupported(std::string feature) { return refuse(std::move(feature), "bigquery"); }

}  // namespace tarnwick
