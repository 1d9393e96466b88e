// EXECUTE: a procedure call with named or positional parameters, or the
// execution of a prepared statement with its arguments.
#include <string>
#include <string_view>

#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/statements/statements.h"

namespace tarnwick {

namespace {

// A variable name as read: "@" and one plain word. Anything else could not
// be written back as a name without changing the statement.
bool is_variable_name(std::string_view name) {
  return name.size() > 1 && name[0] == '@' && is_plain_word(name.substr(1));
}

Status write_variable(Generator& g, std::string_view name) {
  if (!is_variable_name(name))
    return report_unsupported(g, "EXECUTE parameter names must be @ and a plain word");
  write(g, name);
  return {};
}

// A procedure's EXECUTE (or T-SQL's EXEC of a SQL text) for a target whose
// EXECUTE runs a prepared statement: there EXECUTE p would run the
// statement prepared as p. A procedure without parameters is CALL p()
// where procedures are CALLed; anything else is reported (and written as
// read). Says whether CALL was written.
Result<bool> write_procedure_call(Generator& g, const Rec<Kind::Execute>& execute) {
  const bool procedure = execute.this_.is(Kind::Table);
  const bool bare = !execute.return_status && execute.parameters.empty() && !execute.suffix;
  if (!procedure || !bare || !g.f().procedures_by_call) {
    const std::string_view feature = !procedure ? "EXECUTE of a SQL text"
                                     : bare     ? "EXECUTE of a procedure"
                                                : "EXECUTE of a procedure with parameters";
    if (g.unsupported_level() >= ErrorLevel::Raise)
      return unsupported_for_dialect_error(g, std::string(feature));
    TW_CHECK(report_unsupported_inline(g, feature));
    return false;
  }
  write_keyword(g, "CALL ");
  TW_CHECK(generate_guarded(g, execute.this_));
  write(g, "()");
  return true;
}

}  // namespace

Status generate_execute(Generator& g, const Rec<Kind::Execute>& execute) {
  if (!execute.prepared && g.f().execute_runs_prepared) {
    TW_TRY(const bool called, write_procedure_call(g, execute));
    if (called) return {};
  }
  write_keyword(g, "EXECUTE ");
  if (execute.return_status) {
    TW_CHECK(write_variable(g, *execute.return_status));
    write(g, " = ");
  }
  TW_CHECK(generate_guarded(g, execute.this_));
  if (execute.prepared) {
    if (!execute.arguments.empty()) {
      write(g, "(");
      TW_CHECK(generate_list(g, execute.arguments));
      write_char(g, ')');
    }
    return {};
  }
  for (std::size_t i = 0; i < execute.parameters.size(); ++i) {
    const ast::ExecuteParameter& parameter = execute.parameters[i];
    write(g, i ? ", " : " ");
    // A positional parameter is the variable itself (its value is the
    // column of that name) or a constant, which has no name; a named one is
    // "@name = value".
    if (parameter.positional && parameter.name.empty()) {
      TW_CHECK(generate_guarded(g, parameter.value_));
      continue;
    }
    TW_CHECK(write_variable(g, parameter.name));
    if (!parameter.positional) {
      write(g, " = ");
      TW_CHECK(generate_guarded(g, parameter.value_));
    }
    if (parameter.output) write_keyword(g, " OUTPUT");
  }
  if (execute.suffix) {
    // The WITH tail is kept as the text of its tokens, strings and quoted
    // names re-quoted when it was read.
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *execute.suffix));
  }
  return {};
}

}  // namespace tarnwick
