// Writing MySQL, which formats dates with DATE_FORMAT and its own %-codes
// (%i minutes, %x-%v ISO weeks), from a dialect whose STRFTIME(d, format)
// takes strftime codes: the call becomes DATE_FORMAT(d, format) with each
// code converted. A format that is not a literal, or a code MySQL has no
// counterpart for, is reported.
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "text.h"
#include "transforms/format_tokens.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> date_format_call(Expression node, const StatementContext& c) {
  ast::Function& f = node.get<Kind::Function>();
  if (f.args.size() != 2 || !word_equal(f.name, "strftime")) return node;
  const auto* lit = f.args[1].get_if<Kind::Literal>();
  const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  if (!text) {
    return Error::unsupported("STRFTIME with a non-literal format",
                              std::string(dialect_name(c.write_kind())));
  }
  ConvertedFormat converted = convert_format(text->_0, FormatStyle::Strftime, FormatStyle::MySQL);
  if (!converted.exact) {
    return Error::unsupported("STRFTIME with the format '" + text->_0 + "'",
                              std::string(dialect_name(c.write_kind())));
  }
  std::vector<Expression> args;
  args.push_back(std::move(f.args[0]));
  args.push_back(make_string_literal(std::move(converted.text)));
  return make_named_function("DATE_FORMAT", std::move(args));
}

}  // namespace

TW_PASS_ROW(rewrite_strftime_for_mysql){
    .name = "rewrite_strftime_for_mysql",
    .stage = Stage::WriteSide,
    .after = {"rewrite_similar_to_as_regex_match",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL, D::Redshift, D::DuckDB},
    .write = DialectSet{D::MySQL},
    .node = date_format_call,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
