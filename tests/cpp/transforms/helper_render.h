// A compact text of the few node kinds that the helper tests build and
// inspect, so that expected trees read as SQL-like strings.
#pragma once

#include <string>
#include <variant>

#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/records_fwd.h"

namespace tarnwick::testing_render {

// Turns an expression tree into one string by switching on the node's kind and calling itself for
// the operands, so a test can compare a whole tree with a single text. OR and AND put themselves
// in parentheses, which keeps their nesting visible, while the other operators add none. A kind
// without a case gives its kind name in angle brackets, and its children are not visited.
inline std::string render(const Expression& e) {
  switch (e.kind()) {
    case Kind::Column: {
      const auto& c = e.get<Kind::Column>();
      // Whether a name was quoted is not shown here, unlike for an alias below.
      return c.table ? c.table->name + "." + c.name.name : c.name.name;
    }
    case Kind::Identifier:
      return e.get<Kind::Identifier>().name;
    case Kind::Literal: {
      const auto& lit = e.get<Kind::Literal>();
      if (const auto* n = std::get_if<ast::Literal::Number>(&lit.value)) return n->_0;
      if (const auto* s = std::get_if<ast::Literal::String>(&lit.value)) return "'" + s->_0 + "'";
      return "<literal>";
    }
    case Kind::Or:
      return "(" + render(e.get<Kind::Or>().left) + " OR " + render(e.get<Kind::Or>().right) + ")";
    case Kind::And:
      return "(" + render(e.get<Kind::And>().left) + " AND " + render(e.get<Kind::And>().right) + ")";
    case Kind::Eq:
      return render(e.get<Kind::Eq>().left) + " = " + render(e.get<Kind::Eq>().right);
    case Kind::IsNull:
      return render(e.get<Kind::IsNull>().this_) + " IS NULL";
    case Kind::Alias: {
      const auto& a = e.get<Kind::Alias>();
      return render(a.this_) + " AS " + (a.alias.quoted ? "\"" + a.alias.name + "\"" : a.alias.name);
    }
    case Kind::Function: {
      const auto& f = e.get<Kind::Function>();
      std::string out = f.name + "(";
      // The separator goes before an argument rather than after it, so two arguments give F(a, b)
      // and none gives F().
      for (std::size_t i = 0; i < f.args.size(); ++i) out += (i ? ", " : "") + render(f.args[i]);
      return out + ")";
    }
    case Kind::AtTimeZone:
      return render(e.get<Kind::AtTimeZone>().this_) + " AT TIME ZONE " +
             render(e.get<Kind::AtTimeZone>().zone);
    default:
      return std::string("<") + std::string(e.kind_name()) + ">";
  }
}

}  // namespace tarnwick::testing_render
