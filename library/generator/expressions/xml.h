// XMLELEMENT(NAME x, ...) and XMLELEMENT(EVALNAME expr, ...).
#pragma once

#include "expressions/expression.h"
#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_xml_element(Generator& g, const Rec<Kind::XMLElement>& element);

}  // namespace tarnwick
