// The JSON and XML calls with forms of their own: PARSE_JSON with its
// NULL-on-failure variant, JSON_EXISTS, FORMAT JSON, key-value pairs, path
// steps, JSON_SET / JSON_INSERT pairs, JSON_EXTRACT_PATH (the #> operator
// on PostgreSQL), OPENJSON and the ON EMPTY / ERROR / NULL clauses.
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/expressions/basic.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/writers.h"

namespace tarnwick {

TW_WRITER(ParseJSON) {
  const std::string_view name = is_safe_variant(n.safe) ? "TRY_PARSE_JSON" : "PARSE_JSON";
  TW_CHECK(check_typed_call(g, name));
  return generate_call(g, name, {call_arg(n.this_), call_arg(n.expression)});
}

TW_WRITER(JSONExists) {
  write_keyword(g, "JSON_EXISTS");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  if (n.path) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *n.path));
  }
  if (n.passing) {
    write_space(g);
    write_keyword(g, "PASSING");
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.passing));
  }
  if (n.on_condition) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.on_condition));
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(JSONFormat) {
  if (n.this_) {
    TW_CHECK(generate_guarded(g, *n.this_));
    write_space(g);
  }
  write_keyword(g, "FORMAT JSON");
  return {};
}

TW_WRITER(JSONKeyValue) {
  TW_CHECK(generate_guarded(g, n.this_));
  write(g, ": ");
  return generate_guarded(g, n.expression);
}

TW_WRITER(JSONPathKey) {
  write_char(g, '.');
  return generate_guarded(g, n.this_);
}

TW_WRITER(JSONPathRoot) {
  write_char(g, '$');
  return {};
}

TW_WRITER(GetExtract) {
  TW_CHECK(generate_guarded(g, n.this_));
  write_char(g, '[');
  TW_CHECK(generate_guarded(g, n.expression));
  write_char(g, ']');
  return {};
}

TW_WRITER(OnCondition) {
  bool first = true;
  auto clause = [&](const std::optional<Expression>& e, std::string_view keyword) -> Status {
    if (!e) return {};
    if (!first) write_space(g);
    first = false;
    TW_CHECK(generate_guarded(g, *e));
    write_keyword(g, keyword);
    return {};
  };
  TW_CHECK(clause(n.empty, " ON EMPTY"));
  TW_CHECK(clause(n.error, " ON ERROR"));
  return clause(n.null, " ON NULL");
}

namespace {

Status write_json_modify(Generator& g, std::string_view name, const ast::JsonModifyFunc& n) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  for (const auto& [path, value] : n.path_values) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, path));
    write(g, ", ");
    TW_CHECK(generate_guarded(g, value));
  }
  write_char(g, ')');
  return {};
}

}  // namespace

TW_WRITER(JsonSet) { return write_json_modify(g, "JSON_SET", n); }

TW_WRITER(JsonInsert) { return write_json_modify(g, "JSON_INSERT", n); }

namespace {

// A path that is a text array already: an ARRAY, or a string literal in
// PostgreSQL's braces form.
bool is_text_array_path(const Expression& path) {
  if (path.is(Kind::Array)) return true;
  const auto* literal = path.get_if<Kind::Literal>();
  const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
  return text != nullptr && text->_0.starts_with('{') && text->_0.ends_with('}');
}

}  // namespace

TW_WRITER(JsonExtractPath) {
  if (!g.f().json_extract_path_operator)
    return generate_call(g, "JSON_EXTRACT_PATH", {call_arg(n.this_)}, n.paths);
  // x #> '{a,b}', x #> ARRAY[...] and a text array known at run time are
  // taken as they are; keys are the elements of an ARRAY, one key included.
  TW_CHECK(generate_guarded(g, n.this_));
  write(g, " #> ");
  if (n.paths.size() == 1 && (n.text_array || is_text_array_path(n.paths.front())))
    return generate_guarded(g, n.paths.front());
  write_keyword(g, "ARRAY");
  write_char(g, '[');
  TW_CHECK(generate_list(g, n.paths));
  write_char(g, ']');
  return {};
}

TW_WRITER(OpenJSON) {
  TW_CHECK(generate_call(g, "OPENJSON", {call_arg(n.this_), call_arg(n.path)}));
  if (n.expressions.empty()) return {};
  write_keyword(g, " WITH");
  write(g, " (");
  if (!g.pretty()) {
    TW_CHECK(generate_list(g, n.expressions));
    write_char(g, ')');
    return {};
  }
  write_newline(g);
  g.indent_level += 2;
  for (std::size_t i = 0; i < n.expressions.size(); ++i) {
    if (i) {
      write_char(g, ',');
      write_newline(g);
    }
    write_indent(g);
    const Status s = generate_guarded(g, n.expressions[i]);
    if (!s) {
      g.indent_level -= 2;
      return s;
    }
  }
  write_newline(g);
  g.indent_level -= 2;
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
