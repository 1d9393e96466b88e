/*
 * Turns names, words, option values and lists held in the syntax tree into DDL text on the
 * generator. Text that was stored rather than parsed is first tested by a predicate for its form.
 * The matching writer then quotes it again, escapes it, writes it as it stands or reports it as
 * unsupported. Writers that can fail return a Status, and a list stops at the first entry that
 * fails. HiveSyntaxScope changes a flag shared through the generator, so the names it should
 * affect must be written while the scope lives.
 */
#include "generator/ddl/common.h"

#include "expressions/nodes/common/this_record.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "text.h"

namespace tarnwick {

// The stored quotes are taken off before quoting, so a name kept as "a""b" reaches generate_name
// as a"b and its quotes are not doubled twice. The true argument keeps it quoted even when its
// content is a plain word.
void write_stored_name(Generator& g, std::string_view name) {
  if (auto quoted = quoted_name_content(name)) {
    generate_name(g, *quoted, true);
    return;
  }
  generate_name(g, name, !is_plain_word(name));
}

bool is_plain_words(std::string_view text) {
  if (text.empty()) return false;
  std::size_t start = 0;
  // The bound is inclusive so that a trailing space is seen: for "a " the second round starts at
  // 2, the text's size, and tests the empty last word.
  while (start <= text.size()) {
    const std::size_t end = text.find(' ', start);
    const std::string_view word =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!is_plain_word(word)) return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

// The whole text is tested before a character is written, so refused text leaves no partial
// output. The `what` argument opens the message, as in "index kind that is not a plain SQL word
// cannot be written".
Status write_stored_words(Generator& g, std::string_view text, std::string_view what) {
  if (is_plain_words(text)) {
    write_keyword(g, text);
    return {};
  }
  std::string message(what);
  message += " that is not a plain SQL word cannot be written";
  return report_unsupported(g, message);
}

namespace {

// Accepts one leading minus and one dot, so -12.5 passes. A second dot falls through to the digit
// test, which refuses 1.2.3. Plus signs and exponents are refused too.
bool is_plain_number(std::string_view text) {
  if (text.empty()) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  bool dot = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !dot) {
      dot = true;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return true;
}

// A parenthesized list or an ARRAY[...] constructor.
bool is_list_value(std::string_view text) {
  if (!text.empty() && text.front() == '(' && text.back() == ')') return true;
  return text.size() >= 7 && word_equal(text.substr(0, 5), "ARRAY") && text[5] == '[' && text.back() == ']';
}

// The content of a complete '...' literal whose inner quotes are doubled.
std::optional<std::string> string_literal_content(std::string_view text) {
  if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == '\'') {
      // The i + 2 bound keeps the closing quote from counting as half of a doubled pair: 'it''s'
      // gives it's, while 'a'' gives no value.
      if (i + 2 < text.size() && text[i + 1] == '\'') {
        out.push_back('\'');
        ++i;
        continue;
      }
      return std::nullopt;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

// An empty quoted name gives an empty string, which differs from no value: callers test for
// presence, not for content.
std::optional<std::string> quoted_name_content(std::string_view text) {
  if (text.size() < 2 || (text.front() != '"' && text.front() != '`') || text.back() != text.front()) {
    return std::nullopt;
  }
  const char quote = text.front();
  std::string out;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == quote) {
      // As with string literals, the pair must end before the closing quote, and a lone quote
      // inside means the text is not one complete name.
      if (i + 2 < text.size() && text[i + 1] == quote) {
        out.push_back(quote);
        ++i;
        continue;
      }
      return std::nullopt;
    }
    out.push_back(text[i]);
  }
  return out;
}

// The order of the tests picks the form: 10 stays bare, "x" goes through name quoting and 'x' is
// unescaped and escaped again. (a, b) stays as it is, but (a; b) fails the inert test and becomes
// one string literal.
void write_stored_value(Generator& g, std::string_view text) {
  if (is_plain_word(text) || is_plain_number(text)) {
    write(g, text);
  } else if (auto name = quoted_name_content(text)) {
    generate_name(g, *name, true);
  } else if (auto content = string_literal_content(text)) {
    write_escaped_string(g, *content);
  } else if (is_list_value(text) && is_inert_clause_text(text)) {
    // ARRAY['a', 'b'] and (a, b): written as they stand when they cannot
    // end the option list, a literal or a comment early.
    write(g, text);
  } else {
    write_escaped_string(g, text);
  }
}

bool is_inert_clause_text(std::string_view text) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Tested before the string state, so a backslash inside a literal is refused as well: dialects
    // differ on whether it escapes the next quote.
    if (c == '\\') return false;
    if (in_string) {
      if (c == '\'') {
        if (i + 1 < text.size() && text[i + 1] == '\'') {
          ++i;
        } else {
          in_string = false;
        }
      }
      continue;
    }
    if (c == '\'') {
      in_string = true;
      continue;
    }
    if (c == ';' || c == '"' || c == '`') return false;
    if (i + 1 < text.size() && ((c == '-' && text[i + 1] == '-') || (c == '/' && text[i + 1] == '*') ||
                                (c == '*' && text[i + 1] == '/'))) {
      return false;
    }
    if (c == '(') ++depth;
    // The depth may not go below zero at any point, so a) (b is refused although its counts
    // balance.
    if (c == ')' && --depth < 0) return false;
  }
  return depth == 0 && !in_string;
}

// Each part is checked first and the name is then written in one piece, so a bad last part does
// not leave the earlier ones in the output.
Status write_dotted_text_name(Generator& g, std::string_view name, std::string_view what) {
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = name.find('.', start);
    if (!is_plain_word(
            name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start))) {
      std::string message(what);
      message += " that is not a plain dotted name cannot be written";
      return report_unsupported(g, message);
    }
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  write(g, name);
  return {};
}

// DEFINER = user: a name, a quoted name or user@host of those; any other
// text is not written as SQL.
bool is_definer_text(std::string_view text) {
  // `open` holds the quote character of the part being read, or 0 outside quotes. `admin`@`%`
  // passes; a blank outside quotes or a quote left open does not.
  if (text.empty()) return false;
  char open = 0;
  for (char c : text) {
    if (open) {
      if (c == open)
        open = 0;
      else if (c == '\\' || c == '\n' || c == '\r')
        return false;
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      open = c;
    } else if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '@' || c == '%' || c == '.' || c == '$')) {
      return false;
    }
  }
  return open == 0;
}

// Only a top-level Eq is split into its two sides; an Eq deeper inside either side is generated as
// an ordinary expression.
Status write_property_entry(Generator& g, const Expression& entry) {
  if (const auto* eq = entry.get_if<Kind::Eq>()) {
    TW_CHECK(generate_guarded(g, eq->left));
    write_char(g, '=');
    return generate_guarded(g, eq->right);
  }
  return generate_guarded(g, entry);
}

Status write_options_clause(Generator& g, std::span<const Expression> entries) {
  return write_entries_clause(g, "OPTIONS", entries);
}

// The parentheses are written even for no entries, so a caller that wants no empty clause must
// test for that first.
Status write_entries_clause(Generator& g, std::string_view word, std::span<const Expression> entries) {
  write_keyword(g, word);
  write(g, " (");
  bool first = true;
  for (const Expression& e : entries) {
    if (!first) write(g, ", ");
    first = false;
    TW_CHECK(write_property_entry(g, e));
  }
  write_char(g, ')');
  return {};
}

Status write_list(Generator& g, std::span<const Expression> items) {
  bool first = true;
  for (const Expression& e : items) {
    if (!first) write(g, ", ");
    first = false;
    TW_CHECK(generate_guarded(g, e));
  }
  return {};
}

void write_names(Generator& g, std::span<const ast::Identifier> names) {
  bool first = true;
  for (const auto& n : names) {
    if (!first) write(g, ", ");
    first = false;
    generate_identifier(g, n);
  }
}

// The old flag is saved before the body may change it, so scopes can be nested and each one
// restores what it found.
HiveSyntaxScope::HiveSyntaxScope(Generator& g, bool on) : g_(g), saved_(g.hive_syntax) {
  if (g.f().ddl_syntax_switches_quoting) g.hive_syntax = on;
}

HiveSyntaxScope::~HiveSyntaxScope() { g_.hive_syntax = saved_; }

Status write_on_cluster(Generator& g, const std::optional<ast::OnCluster>& cluster) {
  // The leading space belongs to the clause, so a statement without a cluster gets no stray blank.
  if (!cluster) return {};
  if (g.f().ddl.on_cluster_refused)
    return note_unsupported(g, concat("ON CLUSTER is not supported in ", target_display_name(g)));
  write_space(g);
  write_keyword(g, "ON CLUSTER");
  write_space(g);
  return generate_guarded(g, cluster->this_);
}

}  // namespace tarnwick
