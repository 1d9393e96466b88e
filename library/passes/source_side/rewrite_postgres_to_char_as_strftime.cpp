// Reading PostgreSQL's TO_CHAR(d, template) of a date for a target that
// formats dates with strftime %-codes (DuckDB's STRFTIME, which the MySQL
// and SQLite writers take further): the template is converted field by
// field. A date template with a field that has no %-code is reported, and
// so is a number template (9, 0) or one with no date field: none of these
// targets has a TO_CHAR, and their date formatters would read it as text.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/template_format.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> strftime_call(Expression node, const StatementContext& c) {
  ast::Function& f = node.get<Kind::Function>();
  if (f.args.size() != 2 || !word_equal(f.name, "to_char")) return node;
  const auto* lit = f.args[1].get_if<Kind::Literal>();
  const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  if (!text) return node;
  TemplateFormat converted = template_format_to_strftime(text->_0);
  if (converted.reading != TemplateReading::Converted) {
    return Error::unsupported("TO_CHAR with the format '" + text->_0 + "'",
                              std::string(dialect_name(c.write_kind())));
  }
  std::vector<Expression> args;
  args.push_back(std::move(f.args[0]));
  args.push_back(make_string_literal(std::move(converted.strftime)));
  return make_named_function("STRFTIME", std::move(args));
}

}  // namespace

TW_PASS_ROW(rewrite_postgres_to_char_as_strftime){
    .name = "rewrite_postgres_to_char_as_strftime",
    .stage = Stage::SourceSide,
    .after = {"rewrite_postgres_string_to_array_for_duckdb",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL, D::Redshift},
    .write = DialectSet{D::DuckDB, D::MySQL, D::SQLite},
    .node = strftime_call,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
