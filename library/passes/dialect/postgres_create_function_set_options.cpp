// A step of PostgreSQL's own pipeline: a CREATE FUNCTION without a body
// writes its valued SET options with `=` (the FROM CURRENT form is left
// alone). It looks only at the statement's top, so it runs before the node
// rows of the pipeline, which then share one walk.
#include <variant>

#include "expressions/nodes/statements.h"
#include "transforms/pass_row.h"

namespace tarnwick {

namespace {

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  if (auto* f = statement.get_if<Kind::CreateFunction>(); f && !f->body) {
    for (ast::FunctionSetOption& option : f->set_options) {
      if (auto* v = std::get_if<ast::FunctionSetValue::Value>(&option.value_.value)) v->use_to = false;
    }
  }
  return statement;
}

}  // namespace

TW_PASS_ROW(postgres_create_function_set_options){
    .name = "postgres_create_function_set_options",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{DialectType::PostgreSQL},
    .statement = statement_row,
    .kinds = {Kind::CreateFunction},
    .keeps_shape = true,
};

}  // namespace tarnwick
