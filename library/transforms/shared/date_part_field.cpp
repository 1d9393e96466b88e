/*
 * Turns the first argument of a date-part call into a typed field by taking a word out of the
 * node, upper-casing it and looking it up. The EXTRACT rewrite builds on that lookup and accepts
 * only six whole units. Its checks all run before anything is moved, so a call it declines keeps
 * its arguments.
 */
#include "transforms/shared/date_part_field.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "tokens/date_part_words.h"
#include "transforms/shared/name_lookup.h"
#include "tree/date_time_field.h"

namespace tarnwick {

namespace {

using F = ast::DateTimeField;

// The pointer aims into `part` itself, so it is good only while that node lives unchanged.
const std::string* part_text(const Expression& part) {
  if (const auto* id = part.get_if<Kind::Identifier>()) return &id->name;
  if (const auto* lit = part.get_if<Kind::Literal>()) {
    const auto* s = lit->get_if<ast::Literal::String>();
    return s ? &s->_0 : nullptr;
  }
  if (const auto* c = part.get_if<Kind::Column>()) return c->table ? nullptr : &c->name.name;
  if (const auto* v = part.get_if<Kind::Var>()) return &v->this_;
  return nullptr;
}

}  // namespace

std::optional<ast::DateTimeField> date_part_field(const Expression& part) {
  const std::string* text = part_text(part);
  if (!text) return std::nullopt;
  const UpperKey upper(*text);
  if (const auto part = date_part_of_word(upper.view(), DatePartReader::ExtractField)) {
    if (auto field = date_time_field_of_part(*part)) return field;
  }
  // Reached when the word is unknown or its part has no field. The view reads from the local
  // `upper`, hence the copy into a string.
  F::Custom custom;
  custom._0 = std::string(upper.view());
  return F(std::move(custom));
}

std::optional<Expression> date_part_as_whole_unit_extract(std::vector<Expression>& args) {
  if (args.size() != 2) return std::nullopt;
  const std::optional<F> field = date_part_field(args[0]);
  if (!field) return std::nullopt;
  const auto& v = field->value;
  const bool whole = std::holds_alternative<F::Year>(v) || std::holds_alternative<F::Quarter>(v) ||
                     std::holds_alternative<F::Month>(v) || std::holds_alternative<F::Day>(v) ||
                     std::holds_alternative<F::Hour>(v) || std::holds_alternative<F::Minute>(v);
  // DATE_PART('week', x) stops here, as does a word that became `Custom`.
  if (!whole) return std::nullopt;
  ast::ExtractFunc e;
  e.this_ = std::move(args[1]);
  e.field = *field;
  return Expression::make<Kind::Extract>(std::move(e));
}

}  // namespace tarnwick
