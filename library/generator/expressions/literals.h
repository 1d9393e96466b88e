// Literals, intervals and interval units.
#pragma once

#include <string_view>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_typed_literal(Generator& g, const Rec<Kind::Literal>& literal);
Status generate_interval(Generator& g, const Rec<Kind::Interval>& interval);
// DATE_ADD / DATE_SUB with an amount and a unit; `name` is the call name.
Status generate_date_add_sub(Generator& g, const Rec<Kind::DateAdd>& node, std::string_view name);

// The unit word, singular or plural, written as a keyword.
void write_interval_unit(Generator& g, ast::IntervalUnit unit, bool plural);
std::string_view interval_unit_word(ast::IntervalUnit unit, bool plural);
// The unit of an interval; `amount`, its value where it has one, gives the
// count of digits of the leading field for a target that writes it.
Status generate_interval_unit(Generator& g, const ast::IntervalUnitSpec& unit,
                              const Expression* amount = nullptr);

}  // namespace tarnwick
