#include "passes/unbounded_text.h"

#include "generator/core/features.h"
#include "generator/types/type_features.h"
#include "text.h"

namespace tarnwick {

bool written_as_unbounded_text(const ast::DataType& type, const StatementContext& context) {
  using DT = ast::DataType;
  if (type.is<DT::Text>()) return true;
  const DataTypeFeatures& target = data_type_features(context.write_kind());
  // A sized STRING(n) too where the target spells it as its text of any
  // length (Oracle's CLOB).
  if (const auto* s = type.get_if<DT::String>())
    return !s->length || (target.sized_string_type_spelling.params == TypeParams::None &&
                          word_equal(target.sized_string_type_spelling.name, target.text_type_spelling.name));
  const auto* named = type.get_if<DT::Custom>();
  // T-SQL's widest text, and the target's own national one.
  if (named && (word_equal(named->name, "VARCHAR(MAX)") || word_equal(named->name, "NVARCHAR(MAX)") ||
                (!target.unbounded_national_text_type.empty() &&
                 word_equal(named->name, target.unbounded_national_text_type))))
    return true;
  if (!generator_features(context.read_kind()).unsized_varchar_any_length || !target.unsized_varchar_bounded)
    return false;
  if (const auto* v = type.get_if<DT::VarChar>()) return !v->length;
  return named && word_equal(named->name, "NVARCHAR");
}

}  // namespace tarnwick
