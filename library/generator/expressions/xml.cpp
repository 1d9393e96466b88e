#include "generator/expressions/xml.h"

#include "expressions/nodes/xml_functions.h"
#include "generator/core/output.h"

namespace tarnwick {

// The element name follows NAME, or EVALNAME when it is computed; the
// element's content follows, each item after ", ".
Status generate_xml_element(Generator& g, const Rec<Kind::XMLElement>& element) {
  write_keyword(g, "XMLELEMENT");
  write_char(g, '(');
  write_keyword(g, element.evalname ? "EVALNAME" : "NAME");
  write_space(g);
  TW_CHECK(generate_guarded(g, element.this_));
  for (const Expression& item : element.expressions) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, item));
  }
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
