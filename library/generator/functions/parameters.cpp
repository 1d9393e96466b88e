// Bind parameters in their nine styles, numbered placeholders and column
// prefixes (a column's leading characters in an index).
#include <algorithm>
#include <string>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/writers.h"
#include "parser/core/features.h"

namespace tarnwick {

namespace {

using Style = ast::ParameterStyle;

// Words of ASCII letters, digits and "_" joined by dots (@@SESSION.x).
bool is_dotted_words(std::string_view text) {
  if (text.empty() || text.front() == '.' || text.back() == '.') return false;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t dot = std::min(text.find('.', start), text.size());
    if (!is_plain_word(text.substr(start, dot - start))) return false;
    start = dot + 1;
  }
  return true;
}

// A parameter name written bare: a name that is not such words is quoted,
// so that it cannot become SQL.
void write_bare_name(Generator& g, const std::optional<std::string>& name) {
  if (!name) return;
  if (is_dotted_words(*name)) {
    write(g, *name);
  } else {
    generate_name(g, *name, true);
  }
}

// `text` between `quote` characters, each one inside doubled.
void write_doubled(Generator& g, std::string_view text, char quote) {
  write_char(g, quote);
  for (char c : text) {
    if (c == quote) write_char(g, quote);
    write_char(g, c);
  }
  write_char(g, quote);
}

// The type text of ${name:type} and {name: type}: one SQL word or a
// parenthesized type such as Nullable(String), no quotes or braces.
bool is_type_text(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '(' || c == ')' || c == ',' || c == ' ';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

TW_WRITER(Parameter) {
  Style style = n.style;
  if (style == Style::At && g.f().at_parameter_as_dollar && g.source_dialect() &&
      parser_features(*g.source_dialect()).at_named_parameters) {
    style = Style::Dollar;
  }
  if (n.expression && !is_type_text(*n.expression)) {
    return unsupported_for_dialect_error(g, "a parameter type that is not a type name");
  }
  switch (style) {
    case Style::Question:
      // Beside numbered parameters written as `?`, it would move their
      // places: it counts as no number.
      if (g.f().numbered_parameters_as_question) g.numbered_parameters.push_back(0);
      write_char(g, '?');
      return {};
    case Style::Dollar:
      if (n.index && g.f().numbered_parameters_as_question) {
        // The order is checked once the statement is written.
        g.numbered_parameters.push_back(*n.index);
        write_char(g, '?');
        return {};
      }
      if (n.index) {
        write(g, g.f().dollar_parameter_as_at_p ? "@P" : "$");
        write(g, std::to_string(*n.index));
        return {};
      }
      write_char(g, '$');
      if (n.name && n.quoted) {
        generate_name(g, *n.name, true);
      } else {
        write_bare_name(g, n.name);
      }
      return {};
    case Style::DollarBrace:
      write(g, "${");
      write_bare_name(g, n.name);
      if (n.expression) {
        write_char(g, ':');
        TW_CHECK(write_sql_fragment(g, *n.expression));
      }
      write_char(g, '}');
      return {};
    case Style::Brace:
      write_char(g, '{');
      write_bare_name(g, n.name);
      if (n.expression) {
        write(g, ": ");
        TW_CHECK(write_sql_fragment(g, *n.expression));
      }
      write_char(g, '}');
      return {};
    case Style::Colon:
      write_char(g, ':');
      if (n.index) {
        write(g, std::to_string(*n.index));
      } else {
        write_bare_name(g, n.name);
      }
      return {};
    case Style::At:
      // A bare @ would read as no parameter at all.
      if (!n.name) return unsupported_for_dialect_error(g, "an @ parameter without a name");
      // Beside numbered parameters written as `?`, the target refuses it:
      // it counts as no number.
      if (g.f().at_parameters_exclude_question) g.numbered_parameters.push_back(0);
      write_char(g, '@');
      if (n.string_quoted) {
        write_escaped_string(g, *n.name);
      } else if (n.quoted || !is_dotted_words(*n.name)) {
        // A name that must be quoted is quoted the one way whether or not
        // the tree marks it quoted.
        if (g.f().at_parameter_quoted_as_identifier) {
          generate_name(g, *n.name, true);
        } else {
          write_doubled(g, *n.name, '"');
        }
      } else {
        write_bare_name(g, n.name);
      }
      return {};
    case Style::DoubleAt:
      write(g, "@@");
      write_bare_name(g, n.name);
      return {};
    case Style::DoubleDollar:
      write(g, "$$");
      write_bare_name(g, n.name);
      return {};
    case Style::Percent:
      if (!n.name) {
        write(g, "%s");
        return {};
      }
      if (!is_plain_word(*n.name))
        return unsupported_for_dialect_error(g, "a %(name)s parameter with this name");
      write(g, "%(");
      write(g, *n.name);
      write(g, ")s");
      return {};
  }
  return {};
}

TW_WRITER(Placeholder) {
  // As a `?` parameter: no number of its own among numbered ones.
  if (g.f().numbered_parameters_as_question) g.numbered_parameters.push_back(0);
  write_char(g, '?');
  if (n.index) write(g, std::to_string(*n.index));
  return {};
}

TW_WRITER(ColumnPrefix) {
  TW_CHECK(generate_guarded(g, n.this_));
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, n.expression));
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
