// PostgreSQL's QUOTE_LITERAL(x) and QUOTE_NULLABLE(x) for MySQL, SQLite
// and DuckDB, which have no call that gives PostgreSQL's literal:
//
//   CASE WHEN the text holds a backslash
//        THEN 'E''' || its backslashes and quotes doubled || ''''
//        ELSE '''' || its quotes doubled || '''' END
//
// of x's text (a CAST to the text type unless x is a string literal).
// QUOTE_LITERAL of NULL is NULL, QUOTE_NULLABLE's the text NULL. The call
// rows take a column for MySQL and DuckDB, whose text of a text, integer,
// decimal or date column is PostgreSQL's; SQLite's text of a decimal
// column is not ('12.5' where PostgreSQL gives '12.50'), so it takes the
// literals only and the report names the call of any other operand.
#include <string>
#include <utility>

#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

Expression text(std::string s) { return make_string_literal(std::move(s)); }

Expression quoted(Expression body, std::string open) {
  return make_dpipe(make_dpipe(text(std::move(open)), std::move(body)), text("'"));
}

Expression doubled(Expression s, const char* what) {
  return call("REPLACE", exprs(std::move(s), text(what), text(std::string(what) + what)));
}

}  // namespace

Result<Expression> quoted_literal_by_replace(Expression node, const NormalizationContext& c) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  const bool nullable = word_equal(f.name, "QUOTE_NULLABLE");
  Expression s = std::move(f.args.front());
  if (plain_string_text(s) == nullptr) s = make_cast(std::move(s), DT{DT::Text{}});
  TW_TRY(Expression for_test, c.copy(s));
  TW_TRY(Expression for_plain, c.copy(s));
  Expression has_backslash =
      make_binary<K::Gt>(make_str_position(std::move(for_test), text("\\")), number(0));
  Expression escaped = quoted(doubled(doubled(std::move(s), "\\"), "'"), "E'");
  Expression plain = quoted(doubled(std::move(for_plain), "'"), "'");
  Expression literal = case_when(std::move(has_backslash), std::move(escaped), std::move(plain));
  if (!nullable) return literal;
  return make_coalesce(std::move(literal), text("NULL"));
}

}  // namespace tarnwick::scalar
