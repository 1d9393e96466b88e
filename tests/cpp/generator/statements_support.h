// Builders for the statement generator tests: names, tables, small nodes
// and generation with changed settings.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "expressions/nodes/common/tuple.h"
#include "generator/core/generator.h"
#include "generator/core/records.h"
#include "support.h"

namespace tarnwick::gen_test {

// Both strings and the quote flag go straight into the record; `quoted` defaults to false, so a
// test that wants a quoted name has to ask for it.
inline ast::Identifier name(std::string text, bool quoted = false) {
  ast::Identifier id;
  id.name = std::move(text);
  id.quoted = quoted;
  return id;
}

inline Expression ident(std::string text, bool quoted = false) {
  return Expression::make<Kind::Identifier>(name(std::move(text), quoted));
}

inline Expression var(std::string text) {
  Rec<Kind::Var> v;
  v.this_ = std::move(text);
  return Expression::make<Kind::Var>(std::move(v));
}

inline Expression boolean(bool value) { return Expression::make<Kind::Boolean>(Rec<Kind::Boolean>{value}); }

inline Expression tuple(std::vector<Expression> items) {
  Rec<Kind::Tuple> t;
  t.expressions = std::move(items);
  return Expression::make<Kind::Tuple>(std::move(t));
}

inline Expression qcol(std::string table, std::string column) {
  ast::Column c;
  c.name = name(std::move(column));
  c.table = name(std::move(table));
  return Expression::make<Kind::Column>(std::move(c));
}

// Sets the alias but not `alias_explicit_as`. A test that needs the flag sets it on the returned
// record.
inline ast::TableRef table(std::string table_name, std::optional<std::string> alias = std::nullopt) {
  ast::TableRef t;
  t.name = name(std::move(table_name));
  if (alias) t.alias = name(std::move(*alias));
  return t;
}

inline Expression table_node(std::string table_name) {
  return Expression::make<Kind::Table>(table(std::move(table_name)));
}

// `nulls_first` has three states: unset writes no NULLS phrase, true asks for NULLS FIRST and
// false for NULLS LAST. `explicit_asc` is left alone, so an ascending item prints without ASC.
inline ast::Ordered ordered(Expression e, bool desc = false, std::optional<bool> nulls_first = std::nullopt) {
  ast::Ordered o;
  o.this_ = std::move(e);
  o.desc = desc;
  o.nulls_first = nulls_first;
  return o;
}

// The SQL for a target with changed settings (and the pretty entry point's
// flag when `pretty_mode`).
inline std::string sql_with(const Expression& e, D target,
                            const std::function<void(DialectSettings&)>& change, bool pretty_mode = false) {
  // Works on a copy, so `change` cannot alter the dialect's shared settings for later tests.
  DialectSettings s = *dialect_for_type(target).settings;
  change(s);
  // The generator gets the settings as const, so `change` has to run before this line; `s` is
  // moved from here.
  Generator g(std::make_shared<const DialectSettings>(std::move(s)));
  g.pretty_mode = pretty_mode;
  auto r = generate_statement(g, e);
  // A failure becomes text beginning with "ERROR: ", so one EXPECT_EQ can check either outcome.
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

inline std::string lower_keywords(const Expression& e, D target) {
  return sql_with(e, target, [](DialectSettings& s) { s.uppercase_keywords = false; });
}

// Turns on the `pretty` setting only. The generator's `pretty_mode` flag is separate and stays
// false here.
inline std::string pretty_sql(const Expression& e, D target) {
  return sql_with(e, target, [](DialectSettings& s) { s.pretty = true; });
}

// At the Immediate level an unsupported construct ends generation with an error, where the default
// settings leave a comment in the SQL.
inline std::string immediate_sql(const Expression& e, D target) {
  return sql_with(e, target, [](DialectSettings& s) { s.unsupported_level = ErrorLevel::Immediate; });
}

}  // namespace tarnwick::gen_test
