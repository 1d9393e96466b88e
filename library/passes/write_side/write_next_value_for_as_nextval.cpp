// NEXT VALUE FOR seq (T-SQL and the standard) has no such form in
// PostgreSQL or DuckDB, which step a sequence through NEXTVAL('seq'): the
// name becomes the text NEXTVAL reads it from, its parts joined by dots, a
// quoted part kept in double quotes so that its case survives the lookup.
// NEXT VALUE FOR ... OVER (ORDER BY ...), numbering the rows in an order,
// has no NEXTVAL form. SQLite has no sequences at all: its NEXTVAL call is
// reported there with the functions the target lacks.
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/system_functions.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

// A part of the name as NEXTVAL reads it: a quoted part in double quotes.
void append_part(const ast::Identifier& id, std::string& out) {
  if (id.quoted) {
    append_quoted_text(out, id.name, '"');
  } else {
    out += id.name;
  }
}

// The dotted text of a sequence name; false for a reference of another shape.
bool append_name_text(const Expression& e, std::string& out) {
  switch (e.kind()) {
    case K::Identifier:
      append_part(e.get<K::Identifier>(), out);
      return true;
    case K::Column: {
      const auto& c = e.get<K::Column>();
      if (c.table) {
        append_part(*c.table, out);
        out += '.';
      }
      append_part(c.name, out);
      return true;
    }
    case K::Dot: {
      const auto& d = e.get<K::Dot>();
      if (!append_name_text(d.this_, out)) return false;
      out += '.';
      append_part(d.field, out);
      return true;
    }
    default:
      return false;
  }
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  auto& n = node.get<K::NextValueFor>();
  const std::string target(dialect_name(c.write_kind()));
  if (n.order) return refuse("NEXT VALUE FOR ... OVER (ORDER BY ...)", target);
  std::string name;
  if (!append_name_text(n.this_, name)) return refuse("NEXT VALUE FOR of this sequence name", target);
  std::vector<Expression> args;
  args.push_back(make_string_literal(std::move(name)));
  return make_named_function("NEXTVAL", std::move(args));
}

}  // namespace

TW_PASS_ROW(write_next_value_for_as_nextval){
    .name = "write_next_value_for_as_nextval",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .write = DialectSet{D::PostgreSQL, D::DuckDB, D::SQLite},
    .node = node_row,
    .kinds = {Kind::NextValueFor},
    .shares_walk = true,
};

}  // namespace tarnwick
