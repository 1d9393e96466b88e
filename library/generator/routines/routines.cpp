/*
 * Turns the syntax tree records for CREATE FUNCTION and CREATE PROCEDURE into SQL text, along with
 * the OPTIONS, ENVIRONMENT and ROLLUP clauses. A function runs through head, name, parameters and
 * write_returns, then write_properties, which replays the clause order recorded from the source or
 * falls back to a fixed one. A procedure has one fixed clause order and shares the parameter, type
 * and body writers. Dialect differences come largely from the flags in g.f(), so the same record
 * can produce different words or drop a clause. Optional clause writers as a rule put their own
 * leading space and write nothing when their field is unset, which lets callers chain them without
 * tracking separators.
 */
#include "generator/routines/routines.h"

#include <algorithm>
#include <string_view>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/features.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/queries/queries.h"
#include "generator/types/data_types.h"
#include "text.h"

namespace tarnwick {

namespace {

using PK = ast::FunctionPropertyKind;

// A word kept from the source and written back as SQL (a language name, a
// parameter style, EXECUTE AS OWNER): a plain word is written as a keyword;
// anything else becomes a string literal, so stored text can never turn
// into SQL code.
void write_word_or_string(Generator& g, std::string_view text, bool as_keyword) {
  if (is_plain_word(text)) {
    if (as_keyword) {
      write_keyword(g, text);
    } else {
      // The word goes out through plain write, as stored. Language names and parameter mode texts
      // take this path, while parameter styles, resource kinds and EXECUTE AS go through
      // write_keyword.
      write(g, text);
    }
  } else {
    write_escaped_string(g, text);
  }
}

bool is_custom_named(const ast::DataType& type, std::string_view name) {
  // get_if yields null for a type that is not Custom, so built-in types simply answer false here.
  const auto* custom = std::get_if<ast::DataType::Custom>(&type.value);
  return custom && word_equal(custom->name, name);
}

bool is_custom_with_empty_name(const ast::DataType& type) {
  // An empty custom name marks a parameter that has no type; generate_routine_parameters then
  // writes the name alone.
  const auto* custom = std::get_if<ast::DataType::Custom>(&type.value);
  return custom && custom->name.empty();
}

// The separator before RETURNS and LANGUAGE in the language-first layout.
void clause_separator(Generator& g) {
  // Both conditions are needed: a dialect with routine_pretty_clause_lines still gets a single
  // space when pretty printing is off.
  if (g.pretty() && g.f().routine_pretty_clause_lines) {
    write_newline(g);
  } else {
    write_space(g);
  }
}

void write_language(Generator& g, const Rec<Kind::CreateFunction>& f) {
  // With language_first, write_returns has already put LANGUAGE before RETURNS, so writing it here
  // too would repeat the clause.
  if (f.language_first || !f.language) return;
  if (g.pretty() && g.f().routine_pretty_body_lines) {
    write_newline(g);
  } else {
    write_space(g);
  }
  write_keyword(g, "LANGUAGE");
  write_space(g);
  write_word_or_string(g, *f.language, false);
}

Status write_options_after_space(Generator& g, const std::vector<Expression>& options) {
  // The emptiness check has to sit here because generate_options_clause writes its parentheses
  // even for an empty list, which would give "OPTIONS ()".
  if (options.empty()) return {};
  write_space(g);
  return generate_options_clause(g, options);
}

Status write_environment_after_space(Generator& g, const std::vector<Expression>& entries) {
  // Same guard as for the options: generate_routine_environment would write "ENVIRONMENT ()" for
  // no entries.
  if (entries.empty()) return {};
  write_space(g);
  return generate_routine_environment(g, entries);
}

void write_handler(Generator& g, const Rec<Kind::CreateFunction>& f) {
  if (!f.handler) return;
  write_space(g);
  write_keyword(g, "HANDLER");
  // The source's own form is kept: HANDLER = 'h' when handler_uses_eq is set, otherwise HANDLER
  // 'h'.
  write(g, f.handler_uses_eq ? " = " : " ");
  write_escaped_string(g, *f.handler);
}

void write_runtime_version(Generator& g, const Rec<Kind::CreateFunction>& f) {
  if (!f.runtime_version) return;
  write_space(g);
  write_keyword(g, "RUNTIME_VERSION");
  write_char(g, '=');
  write_escaped_string(g, *f.runtime_version);
}

void write_packages(Generator& g, const Rec<Kind::CreateFunction>& f) {
  // Unset and empty differ: an unset list writes nothing, an empty one writes PACKAGES=(), and two
  // entries write PACKAGES=('a', 'b').
  if (!f.packages) return;
  write_space(g);
  write_keyword(g, "PACKAGES");
  write(g, "=(");
  for (std::size_t i = 0; i < f.packages->size(); ++i) {
    if (i) write(g, ", ");
    write_escaped_string(g, (*f.packages)[i]);
  }
  write_char(g, ')');
}

void write_parameter_style(Generator& g, const Rec<Kind::CreateFunction>& f) {
  if (!f.parameter_style) return;
  write_space(g);
  write_keyword(g, "PARAMETER STYLE");
  write_space(g);
  write_word_or_string(g, *f.parameter_style, true);
}

// `null_input` is where a NullInput entry stands among the recorded ones.
Status write_property(Generator& g, const Rec<Kind::CreateFunction>& f, PK kind, NullInputPlace null_input) {
  // Each recorded kind maps to one clause writer. A kind whose field is unset writes nothing, so
  // an entry in the order does not by itself guarantee output.
  switch (kind) {
    case PK::Set:
      return generate_routine_set_options(g, f.set_options);
    case PK::As:
      return generate_function_body(g, f);
    case PK::Using:
      generate_using_resources(g, f.using_resources);
      return {};
    case PK::Language:
      write_language(g, f);
      return {};
    case PK::Determinism:
      generate_routine_determinism(g, f.deterministic);
      return {};
    case PK::NullInput:
      generate_null_input_behavior(g, f, null_input);
      return {};
    case PK::Security:
      generate_routine_security(g, f.security);
      return {};
    case PK::SqlDataAccess:
      // In the language-first layout write_returns has already written the data access words.
      // write_language makes the same check itself, but generate_sql_data_access does not, so it
      // is made here.
      if (!f.language_first) generate_sql_data_access(g, f.sql_data_access);
      return {};
    case PK::Options:
      return write_options_after_space(g, f.options);
    case PK::Environment:
      return write_environment_after_space(g, f.environment);
    case PK::Handler:
      write_handler(g, f);
      return {};
    case PK::RuntimeVersion:
      write_runtime_version(g, f);
      return {};
    case PK::Packages:
      write_packages(g, f);
      return {};
    case PK::ParameterStyle:
      write_parameter_style(g, f);
      return {};
  }
  return {};
}

bool holds(const std::vector<PK>& order, PK kind) {
  return std::find(order.begin(), order.end(), kind) != order.end();
}

// The recorded order with the target's moves applied.
std::vector<PK> effective_order(const Generator& g, const std::vector<PK>& recorded) {
  std::vector<PK> order;
  // A move happens only when both clauses it concerns were recorded; otherwise the source order is
  // returned unchanged.
  switch (g.f().routine_property_moves) {
    case RoutinePropertyMoves::BodyLast:
      // The body goes behind everything else, not just behind the null input clause: As,
      // NullInput, Language becomes NullInput, Language, As. Repeated NullInput entries survive,
      // which the place counting in write_properties relies on.
      if (holds(recorded, PK::As) && holds(recorded, PK::NullInput)) {
        for (PK k : recorded) {
          if (k != PK::As) order.push_back(k);
        }
        order.push_back(PK::As);
        return order;
      }
      break;
    case RoutinePropertyMoves::OptionsThenBody:
      // OPTIONS and the body are taken out and appended in that order: Options, As, Language
      // becomes Language, Options, As.
      if (holds(recorded, PK::As) && holds(recorded, PK::Options)) {
        for (PK k : recorded) {
          if (k != PK::As && k != PK::Options) order.push_back(k);
        }
        order.push_back(PK::Options);
        order.push_back(PK::As);
        return order;
      }
      break;
    case RoutinePropertyMoves::None:
      break;
  }
  return recorded;
}

Status write_properties(Generator& g, const Rec<Kind::CreateFunction>& f) {
  // A recorded order decides which clauses are written and where. A clause other than OPTIONS,
  // ENVIRONMENT and the body must be named in it to be written by this branch, even when its field
  // is set.
  if (!f.property_order.empty()) {
    const std::vector<PK> order = effective_order(g, f.property_order);
    // The total is taken up front so that the loop can tell the last NullInput entry when it
    // reaches it.
    const auto null_inputs = std::count(order.begin(), order.end(), PK::NullInput);
    long long seen = 0;
    for (PK kind : order) {
      // The place is worked out before seen is raised. With two NullInput entries the first gets
      // {true, false} and the second {false, true}; a lone entry gets {true, true}. Other kinds
      // receive a place too, but write_property ignores it for them.
      NullInputPlace place{seen == 0, seen + 1 == null_inputs};
      if (kind == PK::NullInput) ++seen;
      TW_CHECK(write_property(g, f, kind, place));
    }
    // The checks look at the recorded order, so a clause already written by the loop is not
    // written twice. These two come before the body check below, which keeps an unnamed body at
    // the end.
    if (!holds(f.property_order, PK::Options)) TW_CHECK(write_options_after_space(g, f.options));
    if (!holds(f.property_order, PK::Environment)) TW_CHECK(write_environment_after_space(g, f.environment));
    // A body the order does not name (RETURN expr, EXTERNAL NAME) still
    // belongs to the routine: it closes the statement.
    if (!holds(f.property_order, PK::As)) TW_CHECK(generate_function_body(g, f));
    return {};
  }
  // With no recorded order the clauses follow a fixed sequence. Determinism has two possible
  // slots, before LANGUAGE or after the data access words, and the flag picks exactly one of them.
  const bool determinism_first = g.f().routine_determinism_first;
  if (determinism_first) generate_routine_determinism(g, f.deterministic);
  // Both clauses were already written by write_returns when language_first is set.
  if (!f.language_first) {
    write_language(g, f);
    generate_sql_data_access(g, f.sql_data_access);
  }
  if (!determinism_first) generate_routine_determinism(g, f.deterministic);
  generate_null_input_behavior(g, f, NullInputPlace{});
  generate_routine_security(g, f.security);
  TW_CHECK(generate_routine_set_options(g, f.set_options));
  TW_CHECK(write_options_after_space(g, f.options));
  TW_CHECK(write_environment_after_space(g, f.environment));
  write_handler(g, f);
  write_runtime_version(g, f);
  write_packages(g, f);
  TW_CHECK(generate_function_body(g, f));
  // In the fixed sequence the USING resources follow the body, unlike the other clauses.
  generate_using_resources(g, f.using_resources);
  return {};
}

Status write_returns_text(Generator& g, const std::string& text) {
  clause_separator(g);
  write_keyword(g, "RETURNS");
  write_space(g);
  return write_sql_fragment(g, text);
}

Status write_returns(Generator& g, const Rec<Kind::CreateFunction>& f) {
  // The language-first layout writes LANGUAGE, the data access words and then RETURNS. It returns
  // before the dialect flags below are looked at, so routine_table_returns_only and
  // routine_return_word have no effect on it.
  if (f.language_first) {
    if (f.language) {
      clause_separator(g);
      write_keyword(g, "LANGUAGE");
      write_space(g);
      write_word_or_string(g, *f.language, false);
    }
    generate_sql_data_access(g, f.sql_data_access);
    // The table text wins over return_type when both are set, here and in the ordinary layout
    // below.
    if (f.returns_table_body) {
      TW_CHECK(write_returns_text(g, *f.returns_table_body));
    } else if (f.return_type) {
      clause_separator(g);
      write_keyword(g, "RETURNS");
      write_space(g);
      TW_CHECK(write_routine_data_type(g, *f.return_type));
    }
    return {};
  }
  // Such a dialect keeps RETURNS only for a table with text to show. A scalar return type is
  // dropped without an error, and the body writer marks table results with AS TABLE instead.
  if (g.f().routine_table_returns_only) {
    if (f.returns_table_body && !f.returns_table_body->empty()) {
      TW_CHECK(write_returns_text(g, *f.returns_table_body));
    }
    return {};
  }
  if (f.returns_table_body) {
    TW_CHECK(write_returns_text(g, *f.returns_table_body));
  } else if (f.return_type) {
    clause_separator(g);
    write_keyword(g, g.f().routine_return_word ? "RETURN" : "RETURNS");
    write_space(g);
    // A return type held as a custom type named "table" is really the keyword, so it skips
    // write_routine_data_type and its dialect handling.
    if (is_custom_named(*f.return_type, "table")) {
      write_keyword(g, "TABLE");
    } else {
      TW_CHECK(write_routine_data_type(g, *f.return_type));
    }
  }
  return {};
}

void write_create_head(Generator& g, bool or_alter, bool or_replace) {
  write_keyword(g, "CREATE");
  // OR ALTER takes precedence, so a record with both flags set never yields two OR phrases.
  if (or_alter) {
    write_space(g);
    write_keyword(g, "OR ALTER");
  } else if (or_replace) {
    write_space(g);
    write_keyword(g, "OR REPLACE");
  }
}

void write_security_words(Generator& g, ast::FunctionSecurity security) {
  switch (security) {
    case ast::FunctionSecurity::Definer:
      write_keyword(g, "DEFINER");
      break;
    case ast::FunctionSecurity::Invoker:
      write_keyword(g, "INVOKER");
      break;
    case ast::FunctionSecurity::None:
      write_keyword(g, "NONE");
      break;
  }
}

// The text of a dollar-quoted body, or none when the content would close
// its own quotes.
bool dollar_quote_fits(std::string_view content, std::string_view delimiter) {
  // Two things break the quoting: the delimiter inside the content, and a final '$' that runs into
  // the closing one. Content "a$" between "$$" marks would end in "a$$$", which closes one
  // character early. The delimiter must not be empty, since front() is read; both callers pass at
  // least "$$".
  return content.find(delimiter) == std::string_view::npos &&
         !(content.size() > 0 && content.back() == '$' && delimiter.front() == '$');
}

void write_block_text(Generator& g, const std::string& text, bool line_before) {
  // The caller has already written AS, so each form starts with its own separator. line_before
  // matters only for the string form at the end.
  switch (g.f().routine_block_body) {
    case RoutineBlockBody::DollarQuoted:
      if (dollar_quote_fits(text, "$$")) {
        write(g, " $$");
        write(g, text);
        write(g, "$$");
        return;
      }
      // Text that cannot be dollar-quoted drops through to the escaped string literal below
      // instead of failing.
      break;
    case RoutineBlockBody::BeginEnd:
      write(g, " BEGIN ");
      write(g, text);
      write(g, " END");
      return;
    case RoutineBlockBody::String:
      break;
  }
  if (line_before) {
    write_newline(g);
  } else {
    write_space(g);
  }
  write_escaped_string(g, text);
}

// The body forms shared by functions and procedures; false when the
// variant is one the caller writes itself.
Result<bool> write_common_body(Generator& g, const ast::FunctionBody& body) {
  using B = ast::FunctionBody;
  // The caller has already written the space before the body, so each branch starts straight with
  // its first word.
  if (const auto* e = std::get_if<B::Expression>(&body.value)) {
    write_keyword(g, "AS");
    write_space(g);
    TW_CHECK(generate_guarded(g, e->_0));
    return true;
  }
  // An external routine has no AS; the clause is EXTERNAL NAME followed by the name as a string
  // literal.
  if (const auto* ext = std::get_if<B::External>(&body.value)) {
    write_keyword(g, "EXTERNAL NAME");
    write_space(g);
    write_escaped_string(g, ext->_0);
    return true;
  }
  if (const auto* st = std::get_if<B::Statements>(&body.value)) {
    write_keyword(g, "AS");
    write(g, " BEGIN ");
    // Each statement gets its own semicolon, including the last: two statements a and b give AS
    // BEGIN a; b; END.
    for (std::size_t i = 0; i < st->_0.size(); ++i) {
      if (i) write_space(g);
      TW_CHECK(generate_guarded(g, st->_0[i]));
      write_char(g, ';');
    }
    write(g, " END");
    return true;
  }
  if (const auto* dq = std::get_if<B::DollarQuoted>(&body.value)) {
    write_keyword(g, "AS");
    write_space(g);
    // Builds the delimiter the source used: no tag or an empty one gives "$$", the tag body gives
    // "$body$".
    std::string delimiter = "$";
    if (dq->tag) delimiter += *dq->tag;
    delimiter += '$';
    // A tag that is not a plain word, or content that holds the closing
    // delimiter, cannot be written back dollar-quoted safely.
    const bool tag_ok = !dq->tag || dq->tag->empty() || is_plain_word(*dq->tag);
    // All three conditions must hold. Otherwise the content is written as an escaped string
    // literal and the tag is lost, as happens for a dialect without dollar quoting.
    if (g.f().routine_dollar_quoted_bodies && tag_ok && dollar_quote_fits(dq->content, delimiter)) {
      write(g, delimiter);
      write(g, dq->content);
      write(g, delimiter);
    } else {
      write_escaped_string(g, dq->content);
    }
    return true;
  }
  // A raw block starts on a new line, gets no AS and is written exactly as stored, so its text has
  // to carry any introducing words itself.
  if (const auto* raw = std::get_if<B::RawBlock>(&body.value)) {
    write_newline(g);
    write(g, raw->_0);
    return true;
  }
  return false;
}

}  // namespace

Status write_routine_data_type(Generator& g, const ast::DataType& type) {
  const auto target = g.target();
  // This check comes first, so a dialect that writes types as read also keeps "integer" as it was
  // and never reaches the INT rule below.
  if (g.f().data_types_written_as_read) return write_data_type(g, type);
  if (g.f().routine_integer_as_int && is_custom_named(type, "integer")) {
    write_keyword(g, "INT");
    return {};
  }
  TW_CHECK(remap_data_type_for_dialect(type, target ? *target : DialectType::Generic));
  return write_data_type(g, type);
}

Status generate_routine_parameters(Generator& g, const std::vector<ast::FunctionParameter>& parameters) {
  // Writes the list without parentheses, since a procedure may have none; the callers add them.
  // Each parameter is mode, name, type and default, in that order, with absent parts left out.
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i) write(g, ", ");
    const ast::FunctionParameter& p = parameters[i];
    if (p.mode) {
      // The mode's source text wins over the enum value, but it is consulted only when mode itself
      // is set.
      if (p.mode_text) {
        write_word_or_string(g, *p.mode_text, false);
      } else {
        switch (*p.mode) {
          case ast::ParameterMode::In:
            write_keyword(g, "IN");
            break;
          case ast::ParameterMode::Out:
            write_keyword(g, "OUT");
            break;
          case ast::ParameterMode::InOut:
            write_keyword(g, "INOUT");
            break;
          case ast::ParameterMode::Variadic:
            write_keyword(g, "VARIADIC");
            break;
        }
      }
      write_space(g);
    }
    if (p.name) {
      generate_identifier(g, *p.name);
      // The space belongs to the type, so an untyped parameter x is written as "x" with nothing
      // trailing before the comma or parenthesis.
      if (!is_custom_with_empty_name(p.data_type)) {
        write_space(g);
        TW_CHECK(write_routine_data_type(g, p.data_type));
      }
    } else {
      TW_CHECK(write_routine_data_type(g, p.data_type));
    }
    if (p.default_) {
      write(g, g.f().routine_default_with_equals ? " = " : " DEFAULT ");
      TW_CHECK(generate_guarded(g, *p.default_));
    }
  }
  return {};
}

void generate_routine_determinism(Generator& g, const std::optional<bool>& deterministic) {
  // Unset means the source said nothing, and nothing is written. An explicit false is different
  // and produces VOLATILE or NOT DETERMINISTIC.
  if (!deterministic) return;
  write_space(g);
  if (g.f().routine_determinism == RoutineDeterminism::Deterministic) {
    write_keyword(g, *deterministic ? "DETERMINISTIC" : "NOT DETERMINISTIC");
  } else {
    write_keyword(g, *deterministic ? "IMMUTABLE" : "VOLATILE");
  }
}

void generate_null_input_behavior(Generator& g, const Rec<Kind::CreateFunction>& f, NullInputPlace place) {
  // The field has three states: unset writes nothing, true asks for STRICT or RETURNS NULL ON NULL
  // INPUT, false for CALLED ON NULL INPUT. All the early returns stand before write_space, so a
  // skipped clause leaves no stray space.
  if (!f.returns_null_on_null_input) return;
  if (!*f.returns_null_on_null_input && !g.f().routine_called_on_null_input_written) return;
  // Without the STRICT word, an overruled STRICT leaves CALLED ON NULL INPUT
  // alone, at the last entry's place.
  if (!*f.returns_null_on_null_input && f.strict && !g.f().routine_strict_word && !place.last) return;
  write_space(g);
  if (!*f.returns_null_on_null_input) {
    // STRICT overruled by a later CALLED ON NULL INPUT keeps both words:
    // STRICT where the first entry stood, CALLED ON NULL INPUT at the last.
    if (f.strict && place.first && g.f().routine_strict_word) {
      write_keyword(g, "STRICT");
      if (!place.last) return;
      write_space(g);
    }
    write_keyword(g, "CALLED ON NULL INPUT");
  } else if (f.strict && g.f().routine_strict_word) {
    write_keyword(g, "STRICT");
  } else {
    write_keyword(g, "RETURNS NULL ON NULL INPUT");
  }
}

void generate_routine_security(Generator& g, const std::optional<ast::FunctionSecurity>& security) {
  if (!security) return;
  write_space(g);
  write_keyword(g, g.f().routine_sql_security ? "SQL SECURITY" : "SECURITY");
  write_space(g);
  write_security_words(g, *security);
}

void generate_sql_data_access(Generator& g, const std::optional<ast::SqlDataAccess>& access) {
  if (!access) return;
  write_space(g);
  switch (*access) {
    case ast::SqlDataAccess::NoSql:
      write_keyword(g, "NO SQL");
      break;
    case ast::SqlDataAccess::ContainsSql:
      write_keyword(g, "CONTAINS SQL");
      break;
    case ast::SqlDataAccess::ReadsSqlData:
      write_keyword(g, "READS SQL DATA");
      break;
    case ast::SqlDataAccess::ModifiesSqlData:
      write_keyword(g, "MODIFIES SQL DATA");
      break;
  }
}

Status generate_routine_set_options(Generator& g, const std::vector<ast::FunctionSetOption>& options) {
  // Every option gets its own SET, in one of three forms: SET n TO v, SET n = v, or SET n FROM
  // CURRENT when it holds no value. Name and value are written as SQL fragments, not as string
  // literals.
  for (const ast::FunctionSetOption& o : options) {
    write_space(g);
    write_keyword(g, "SET");
    write_space(g);
    TW_CHECK(write_sql_fragment(g, o.name));
    if (const auto* v = std::get_if<ast::FunctionSetValue::Value>(&o.value_.value)) {
      write(g, v->use_to ? " TO " : " = ");
      TW_CHECK(write_sql_fragment(g, v->value_));
    } else {
      write_space(g);
      write_keyword(g, "FROM CURRENT");
    }
  }
  return {};
}

Status generate_routine_environment(Generator& g, const std::vector<Expression>& entries) {
  write_keyword(g, "ENVIRONMENT");
  write(g, " (");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) write(g, ", ");
    // An equality is split so that each side is generated on its own with " = " between, giving
    // ENVIRONMENT (a = 1, b = 2). Any other entry is generated whole.
    if (const auto* eq = entries[i].get_if<Kind::Eq>()) {
      TW_CHECK(generate_guarded(g, eq->left));
      write(g, " = ");
      TW_CHECK(generate_guarded(g, eq->right));
    } else {
      TW_CHECK(generate_guarded(g, entries[i]));
    }
  }
  write_char(g, ')');
  return {};
}

void generate_using_resources(Generator& g, const std::vector<ast::FunctionUsingResource>& resources) {
  if (resources.empty()) return;
  write_space(g);
  write_keyword(g, "USING");
  for (const ast::FunctionUsingResource& r : resources) {
    write_space(g);
    // The kind is written as a keyword only if it is a plain word, while the location is always an
    // escaped string literal.
    write_word_or_string(g, r.kind, true);
    write_space(g);
    write_escaped_string(g, r.uri);
  }
}

Status generate_function_body(Generator& g, const Rec<Kind::CreateFunction>& f) {
  // A routine without a body is valid input and ends after its other clauses. The check precedes
  // the space so that nothing trails.
  if (!f.body) return {};
  write_space(g);
  using B = ast::FunctionBody;
  const bool body_line = g.pretty() && g.f().routine_pretty_body_lines;
  if (const auto* block = std::get_if<B::Block>(&f.body->value)) {
    write_keyword(g, "AS");
    write_block_text(g, block->_0, body_line);
    return {};
  }
  if (const auto* lit = std::get_if<B::StringLiteral>(&f.body->value)) {
    write_keyword(g, "AS");
    if (body_line) {
      write_newline(g);
    } else {
      write_space(g);
    }
    write_escaped_string(g, lit->_0);
    return {};
  }
  if (const auto* ret = std::get_if<B::Return>(&f.body->value)) {
    // This dialect form has no RETURN word: the expression follows AS directly, as in AS x + 1.
    // For a table result TABLE goes between them. The test is on the presence of
    // returns_table_body, so an empty text counts here although write_returns skips it.
    if (g.f().routine_table_returns_only) {
      write_keyword(g, "AS");
      write_space(g);
      if (f.returns_table_body || (f.return_type && is_custom_named(*f.return_type, "table"))) {
        write_keyword(g, "TABLE");
        write_space(g);
      }
      return generate_guarded(g, ret->_0);
    }
    // A recorded property order without AS means the source wrote RETURN
    // bare; it stays bare.
    const bool as_read = f.property_order.empty() || holds(f.property_order, PK::As);
    // AS needs both the dialect's consent and a source that had it. An empty property order says
    // nothing about the source, so it counts as having AS.
    if (g.f().routine_as_before_return && as_read) {
      write_keyword(g, "AS");
      if (g.pretty() && g.f().routine_pretty_block_layout) {
        write_newline(g);
      } else {
        write_space(g);
      }
    }
    write_keyword(g, "RETURN");
    write_space(g);
    return generate_guarded(g, ret->_0);
  }
  TW_TRY(bool written, write_common_body(g, *f.body));
  (void)written;
  return {};
}

Status generate_create_function(Generator& g, const Rec<Kind::CreateFunction>& f) {
  write_create_head(g, f.or_alter, f.or_replace);
  if (f.temporary) {
    write_space(g);
    write_keyword(g, "TEMPORARY");
  }
  write_space(g);
  write_keyword(g, f.is_table_function ? "TABLE FUNCTION" : "FUNCTION");
  if (f.if_not_exists) {
    write_space(g);
    write_keyword(g, "IF NOT EXISTS");
  }
  write_space(g);
  TW_CHECK(generate_table(g, f.name));
  if (f.has_parens) {
    // Only a non-empty list is broken over lines; an empty one stays "()". The parameters share a
    // single indented line between the parentheses.
    if (g.pretty() && g.f().routine_pretty_block_layout && !f.parameters.empty()) {
      write_char(g, '(');
      write_newline(g);
      g.indent_level += 2;
      write_indent(g);
      // The status is held back until indent_level is restored. Checking it at once would return
      // early on a failure and leave the generator indented by two levels too many.
      Status s = generate_routine_parameters(g, f.parameters);
      g.indent_level -= 2;
      TW_CHECK(s);
      write_newline(g);
      write_char(g, ')');
    } else {
      write_char(g, '(');
      TW_CHECK(generate_routine_parameters(g, f.parameters));
      write_char(g, ')');
    }
  }
  TW_CHECK(write_returns(g, f));
  return write_properties(g, f);
}

Status generate_create_procedure(Generator& g, const Rec<Kind::CreateProcedure>& p) {
  write_create_head(g, p.or_alter, p.or_replace);
  write_space(g);
  write_keyword(g, p.use_proc_keyword ? "PROC" : "PROCEDURE");
  if (p.if_not_exists) {
    write_space(g);
    write_keyword(g, "IF NOT EXISTS");
  }
  write_space(g);
  TW_CHECK(generate_table(g, p.name));
  // Unlike a function, a procedure may list its parameters bare after the name, and then a space
  // takes the place of the parentheses.
  if (p.has_parens) {
    write_char(g, '(');
    TW_CHECK(generate_routine_parameters(g, p.parameters));
    write_char(g, ')');
  } else if (!p.parameters.empty()) {
    write_space(g);
    TW_CHECK(generate_routine_parameters(g, p.parameters));
  }
  if (p.return_type) {
    write_space(g);
    write_keyword(g, "RETURNS");
    write_space(g);
    TW_CHECK(write_routine_data_type(g, *p.return_type));
  }
  if (p.execute_as) {
    write_space(g);
    write_keyword(g, "EXECUTE AS");
    write_space(g);
    write_word_or_string(g, *p.execute_as, true);
  }
  if (p.language) {
    write_space(g);
    write_keyword(g, "LANGUAGE");
    write_space(g);
    write_word_or_string(g, *p.language, false);
  }
  if (p.security) {
    write_space(g);
    write_keyword(g, "SECURITY");
    write_space(g);
    write_security_words(g, *p.security);
  }
  if (!p.with_options.empty()) {
    write_space(g);
    write_keyword(g, "WITH");
    write_space(g);
    for (std::size_t i = 0; i < p.with_options.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(write_sql_fragment(g, p.with_options[i]));
    }
  }
  // The body closes the statement, so a procedure without one ends after its options.
  if (!p.body) return {};
  write_space(g);
  using B = ast::FunctionBody;
  // Blocks use the same dialect choice as function bodies, but with line_before false, so a block
  // written as a string stays on the AS line.
  if (const auto* block = std::get_if<B::Block>(&p.body->value)) {
    write_keyword(g, "AS");
    write_block_text(g, block->_0, false);
    return {};
  }
  if (const auto* lit = std::get_if<B::StringLiteral>(&p.body->value)) {
    write_keyword(g, "AS");
    write_space(g);
    write_escaped_string(g, lit->_0);
    return {};
  }
  // A procedure's RETURN body is written without AS whatever the dialect flags say, unlike the
  // function form.
  if (const auto* ret = std::get_if<B::Return>(&p.body->value)) {
    write_keyword(g, "RETURN");
    write_space(g);
    return generate_guarded(g, ret->_0);
  }
  TW_TRY(bool written, write_common_body(g, *p.body));
  (void)written;
  return {};
}

Status generate_property_entry(Generator& g, const Expression& entry) {
  // Entries are written tight, as in a=1, whereas ENVIRONMENT entries have spaces around the sign.
  if (const auto* eq = entry.get_if<Kind::Eq>()) {
    TW_CHECK(generate_guarded(g, eq->left));
    write_char(g, '=');
    return generate_guarded(g, eq->right);
  }
  return generate_guarded(g, entry);
}

Status generate_options_clause(Generator& g, const std::vector<Expression>& entries) {
  write_keyword(g, "OPTIONS");
  write(g, " (");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_property_entry(g, entries[i]));
  }
  write_char(g, ')');
  return {};
}

// Each rollup is its name followed by its columns in parentheses, so two of them give ROLLUP
// (r1(a, b), r2(c)). The inner index restarts for each rollup, which keeps the comma from
// appearing before its first column.
Status generate_rollup_property(Generator& g, const Rec<Kind::RollupProperty>& p) {
  write_keyword(g, "ROLLUP");
  write(g, " (");
  for (std::size_t i = 0; i < p.expressions.size(); ++i) {
    if (i) write(g, ", ");
    const ast::RollupIndex& rollup = p.expressions[i];
    generate_identifier(g, rollup.name);
    write_char(g, '(');
    for (std::size_t j = 0; j < rollup.expressions.size(); ++j) {
      if (j) write(g, ", ");
      generate_identifier(g, rollup.expressions[j]);
    }
    write_char(g, ')');
  }
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
