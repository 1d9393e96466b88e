// LOG, WHERE, heredoc strings, CHANGES, time-travel versions and the row
// limits LIMIT and FETCH.
#include <string>
#include <variant>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/queries/queries.h"
#include "text.h"

namespace tarnwick {

namespace {

// Returns a pointer into the literal held by `e`, so it is valid only while `e` lives. Anything
// but a number literal gives null, including a string literal such as '10'.
const std::string* number_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  const auto* n = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
  return n ? &n->_0 : nullptr;
}

// Both row-limit writers call this before writing any text, so a status that stops them leaves no
// half-written clause behind.
Status check_percent(Generator& g, bool percent) {
  if (percent && !g.f().percent_row_limits) {
    return note_unsupported(g, "Target dialect does not support percentage row limits");
  }
  return {};
}

}  // namespace

// A base of 2 or 10 can fold into the function name, so base 10 of x becomes LOG10(x). Any other
// base stays an argument, and a missing base leaves LOG with a single argument.
Status generate_log(Generator& g, const Rec<Kind::Log>& log) {
  if (log.base && g.f().log_base_functions) {
    // The base is compared as text, so 2.0 or a computed 1 + 1 does not match and takes the
    // two-argument form.
    if (const std::string* base = number_text(*log.base); base && (*base == "2" || *base == "10")) {
      write_function_name(g, *base == "2" ? "LOG2" : "LOG10");
      write_char(g, '(');
      TW_CHECK(generate_first_argument(g, log.this_));
      write_char(g, ')');
      return {};
    }
  }
  write_function_name(g, "LOG");
  write_char(g, '(');
  if (!log.base) {
    TW_CHECK(generate_first_argument(g, log.this_));
  } else if (g.f().log_base_last) {
    // The operand written right after the parenthesis goes through generate_first_argument
    // whichever role it has, so the helpers swap along with the order. Base 3 of x gives LOG(x, 3)
    // here and LOG(3, x) in the other branch.
    TW_CHECK(generate_first_argument(g, log.this_));
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *log.base));
  } else {
    TW_CHECK(generate_first_argument(g, *log.base));
    write(g, ", ");
    TW_CHECK(generate_guarded(g, log.this_));
  }
  write_char(g, ')');
  return {};
}

Status generate_where(Generator& g, const Rec<Kind::Where>& where) {
  write_keyword(g, "WHERE");
  write_space(g);
  return generate_guarded(g, where.this_);
}

// Where heredocs become strings, a string-literal body is written as one escaped string and the
// tag is dropped, since a quoted string has no place for it. Other bodies keep the dollar form.
Status generate_heredoc(Generator& g, const Rec<Kind::Heredoc>& heredoc) {
  if (g.f().heredoc_as_string) {
    if (const auto* lit = heredoc.this_.get_if<Kind::Literal>()) {
      if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) {
        write_escaped_string(g, s->_0);
        return {};
      }
    }
  }
  // The tag is written twice because the opening and closing delimiters must match. Without a tag
  // both shrink to $$.
  write_char(g, '$');
  if (heredoc.tag) TW_CHECK(generate_guarded(g, *heredoc.tag));
  write_char(g, '$');
  TW_CHECK(generate_guarded(g, heredoc.this_));
  write_char(g, '$');
  if (heredoc.tag) TW_CHECK(generate_guarded(g, *heredoc.tag));
  write_char(g, '$');
  return {};
}

Status generate_changes(Generator& g, const Rec<Kind::Changes>& changes) {
  write_keyword(g, "CHANGES");
  write(g, " (");
  if (changes.information) {
    write_keyword(g, "INFORMATION");
    write(g, " => ");
    TW_CHECK(generate_guarded(g, *changes.information));
  }
  write_char(g, ')');
  // Each optional part writes its own leading space, so an absent one leaves no gap.
  if (changes.at_before) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *changes.at_before));
  }
  if (changes.end) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *changes.end));
  }
  return {};
}

// Writes one of two shapes. With the name VERSION, the kind AS OF and the expression 3, a snapshot
// target gets AT SNAPSHOT 3, and others get FOR VERSION AS OF 3, or the same without FOR.
Status generate_version(Generator& g, const Rec<Kind::Version>& version) {
  const auto* id = version.this_.get_if<Kind::Identifier>();
  if (g.f().version_at_snapshot) {
    write_keyword(g, "AT");
    write_space(g);
    // Only the name decides between the two words: anything but the identifier "version" is taken
    // as a timestamp. The kind is not written in this form.
    const bool snapshot = id && word_equal(id->name, "version");
    write_keyword(g, snapshot ? "SNAPSHOT" : "TIMESTAMP");
  } else {
    if (!g.f().version_without_for) {
      write_keyword(g, "FOR");
      write_space(g);
    }
    if (id) {
      // The name is part of the clause wording here, so it is written as an SQL fragment, like the
      // kind after it, and not as an identifier expression.
      TW_CHECK(write_sql_fragment(g, id->name, true));
    } else {
      TW_CHECK(generate_guarded(g, version.this_));
    }
    write_space(g);
    TW_CHECK(write_sql_fragment(g, version.kind, true));
  }
  if (version.expression) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *version.expression));
  }
  return {};
}

Status generate_limit(Generator& g, const Rec<Kind::Limit>& limit) {
  TW_CHECK(check_percent(g, limit.percent));
  // A FetchFirst target that also sets fetch_next_apply_and_option_forms does not enter this
  // branch and takes the LIMIT path below.
  if (g.s().limit_style == LimitStyle::FetchFirst && !g.f().fetch_next_apply_and_option_forms) {
    // FETCH style expresses "no limit" by leaving the clause out.
    if (is_unbounded_limit(limit.this_)) return {};
    TW_CHECK(generate_limit_as_fetch(g, limit.this_, limit.percent, false));
    write_trailing_comments(g, limit.comments);
    return {};
  }
  write_keyword(g, "LIMIT");
  write_space(g);
  TW_CHECK(generate_limit_value(g, limit.this_));
  if (limit.percent) {
    write_space(g);
    write_keyword(g, "PERCENT");
  }
  write_trailing_comments(g, limit.comments);
  return {};
}

Status generate_fetch(Generator& g, const Rec<Kind::Fetch>& fetch) {
  TW_CHECK(check_percent(g, fetch.percent));
  if (fetch.with_ties && !g.f().fetch_with_ties) {
    TW_CHECK(note_unsupported(g, "Target dialect does not support FETCH WITH TIES"));
  }
  // WITH TIES rules out LIMIT, whose form here has no words for it. Plain and percentage counts
  // have separate settings, so a target may turn 5 ROWS into LIMIT 5 and still keep 10 PERCENT as
  // FETCH.
  const bool as_limit = !fetch.with_ties && ((!fetch.percent && g.f().fetch_as_limit) ||
                                             (fetch.percent && g.f().percent_fetch_as_limit));
  if (as_limit) {
    write_keyword(g, "LIMIT");
    write_space(g);
    if (fetch.count) {
      TW_CHECK(generate_limit_value(g, *fetch.count));
    } else {
      // FETCH without a count means one row, but LIMIT needs a value, so the 1 is spelled out.
      write_char(g, '1');
    }
    if (fetch.percent) write_keyword(g, " PERCENT");
    return {};
  }
  write_keyword(g, "FETCH");
  if (!fetch.direction.empty()) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, fetch.direction, true));
  }
  if (fetch.count) {
    write_space(g);
    // Folded where the target takes only a number there, as for LIMIT.
    TW_CHECK(generate_limit_value(g, *fetch.count));
  } else if (g.f().fetch_count_required) {
    write(g, " 1");
  }
  if (fetch.percent) write_keyword(g, " PERCENT");
  // `rows` changes the text only together with WITH TIES, where it adds the word ROWS. Without
  // ties both branches end in ROWS ONLY.
  if (fetch.rows) {
    write_keyword(g, " ROWS");
    write_keyword(g, fetch.with_ties ? " WITH TIES" : " ONLY");
  } else {
    write_keyword(g, fetch.with_ties ? " WITH TIES" : " ROWS ONLY");
  }
  return {};
}

}  // namespace tarnwick

namespace tarnwick {

// With the alias t and the columns a and b, two rows give (VALUES (1, 2), (3, 4)) AS t(a, b) where
// the target wants the parentheses, and the same text without the outer pair elsewhere. Column
// aliases are written only when there is a table alias to carry them.
Status generate_values(Generator& g, const Rec<Kind::Values>& values) {
  const bool parenthesized = values.alias && g.f().aliased_values_parenthesized;
  if (parenthesized) write_char(g, '(');
  write_keyword(g, "VALUES");
  for (std::size_t i = 0; i < values.expressions.size(); ++i) {
    if (i) write_char(g, ',');
    // The leading space serves both after VALUES and after the comma between rows.
    write(g, " (");
    TW_CHECK(generate_list(g, values.expressions[i].expressions));
    write_char(g, ')');
  }
  if (parenthesized) write_char(g, ')');
  if (values.alias) {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    generate_identifier(g, *values.alias);
    if (!values.column_aliases.empty()) {
      write_char(g, '(');
      for (std::size_t i = 0; i < values.column_aliases.size(); ++i) {
        if (i) write(g, ", ");
        generate_identifier(g, values.column_aliases[i]);
      }
      write_char(g, ')');
    }
  }
  return {};
}

// The forms are tried in a fixed order. LOCAL comes first because it is a keyword and not a zone
// value, so it must not end up as an argument of the calls below.
Status generate_at_time_zone(Generator& g, const Rec<Kind::AtTimeZone>& node) {
  if (const auto* id = node.zone.get_if<Kind::Identifier>(); id && word_equal(id->name, "local")) {
    TW_CHECK(generate_guarded(g, node.this_));
    write_space(g);
    write_keyword(g, "AT LOCAL");
    return {};
  }
  if (g.f().at_time_zone_as_convert_tz) {
    write_keyword(g, "CONVERT_TZ");
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, node.this_));
    // CONVERT_TZ needs a source zone, which the node does not carry, so UTC is written: x AT TIME
    // ZONE 'Europe/Paris' becomes CONVERT_TZ(x, 'UTC', 'Europe/Paris').
    write(g, ", 'UTC', ");
    TW_CHECK(generate_guarded(g, node.zone));
    write_char(g, ')');
    return {};
  }
  const auto* zone_literal = node.zone.get_if<Kind::Literal>();
  // The setting is both the switch and the function's name. A zone given as a string literal keeps
  // the operator form; a column or other computed zone goes into the call.
  if (!g.f().at_time_zone_of_expression_call.empty() &&
      !(zone_literal && std::holds_alternative<ast::Literal::String>(zone_literal->value))) {
    write_keyword(g, g.f().at_time_zone_of_expression_call);
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, node.this_));
    write(g, ", ");
    TW_CHECK(generate_guarded(g, node.zone));
    write_char(g, ')');
    return {};
  }
  TW_CHECK(generate_leading_operand(g, &node, node.this_));
  write_space(g);
  write_keyword(g, "AT TIME ZONE");
  write_space(g);
  return generate_guarded(g, node.zone);
}

// The first AT TIME ZONE attaches the given zone to the value and the second moves the result to
// UTC, so their order matters. Without a zone only the operand is written.
Status generate_from_time_zone(Generator& g, const Rec<Kind::FromTimeZone>& node) {
  TW_CHECK(generate_leading_operand(g, &node, node.this_));
  if (!node.zone) return {};
  write_space(g);
  write_keyword(g, "AT TIME ZONE");
  write_space(g);
  TW_CHECK(generate_guarded(g, *node.zone));
  write_space(g);
  write_keyword(g, "AT TIME ZONE");
  write(g, " 'UTC'");
  return {};
}

}  // namespace tarnwick
