// Series and date-array generators, array constructors, string splitting,
// and the map and struct constructors.
#include <string>
#include <string_view>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/measure.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/functions/call_arguments.h"
#include "generator/functions/value_clause_writers.h"
#include "text.h"

namespace tarnwick {

namespace {

// The count of a step of whole weeks ("2 week", or '2' / 2 with the unit
// WEEK), or nothing.
std::optional<std::string> week_step_count(const Expression& step) {
  // The step must be an interval over a literal. A column, an arithmetic expression or an interval
  // without a value gives nothing, and the caller then writes the step as it is.
  const auto* interval = step.get_if<Kind::Interval>();
  if (!interval || !interval->this_) return std::nullopt;
  const auto* lit = interval->this_->get_if<Kind::Literal>();
  if (!lit) return std::nullopt;
  const auto* text = std::get_if<ast::Literal::String>(&lit->value);
  const auto* number = std::get_if<ast::Literal::Number>(&lit->value);
  // Without a separate unit the unit has to be inside the string, so a number literal is turned
  // away here.
  if (!interval->unit) {
    if (!text) return std::nullopt;
    std::vector<std::string_view> words;
    std::string_view rest = text->_0;
    while (!rest.empty()) {
      // Splits on runs of whitespace, ignoring it at both ends: " 2  week " gives the words 2 and
      // week. A string of blanks leaves the loop with no words.
      const std::size_t start = rest.find_first_not_of(" \t\n\r\f\v");
      if (start == std::string_view::npos) break;
      rest.remove_prefix(start);
      const std::size_t end = rest.find_first_of(" \t\n\r\f\v");
      words.push_back(rest.substr(0, end));
      rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    // Exactly two words are accepted, so a compound step such as "1 week 2 day" is not mistaken
    // for whole weeks and keeps its own spelling.
    if (words.size() != 2 || !word_equal(words[1], "week")) return std::nullopt;
    // The views in words point into the literal's text, so the count is copied into a string of
    // its own before it is returned.
    return std::string(words[0]);
  }
  const auto* simple = std::get_if<ast::IntervalUnitSpec::Simple>(&interval->unit->value);
  if (!simple || simple->unit != ast::IntervalUnit::Week) return std::nullopt;
  // With the unit held apart, the literal is the whole count, whether it was stored as a string or
  // as a number; both come back as text.
  if (text) return text->_0;
  if (number) return number->_0;
  return std::nullopt;
}

// (N * INTERVAL '7' DAY) in the target's own spelling.
Status write_week_step_as_days(Generator& g, std::string count) {
  // Builds the product as nodes and hands it to the generator rather than writing text, so the
  // interval gets the target's spelling. A count of 2 becomes 2 * INTERVAL '7' DAY, a step of 14
  // days, and the Paren node keeps the product together as one argument.
  ast::Interval days;
  days.this_ = Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{"7"}));
  days.unit = ast::IntervalUnitSpec(ast::IntervalUnitSpec::Simple{ast::IntervalUnit::Day, false});
  Rec<Kind::Mul> product;
  product.left = Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{std::move(count)}));
  product.right = Expression::make<Kind::Interval>(std::move(days));
  Rec<Kind::Paren> paren;
  paren.this_ = Expression::make<Kind::Mul>(std::move(product));
  return generate_guarded(g, Expression::make<Kind::Paren>(std::move(paren)));
}

// True only for a literal FALSE. An absent flag has to be handled by the caller, and any other
// expression gives false.
bool is_false_literal(const Expression& e) {
  const auto* b = e.get_if<Kind::Boolean>();
  return b && !b->value_;
}

}  // namespace

TW_WRITER(GenerateSeries) {
  const ValueFormFeatures& f = g.f().forms;
  // A flag that is present counts as exclusive unless it is the literal FALSE, so an expression
  // whose value is unknown here is treated as exclusive too.
  const bool exclusive = n.is_end_exclusive && !is_false_literal(*n.is_end_exclusive);
  std::string_view name = f.generate_series_as_sequence ? "SEQUENCE" : "GENERATE_SERIES";
  if (exclusive) {
    // The series stops before its end: only RANGE says so.
    if (!f.exclusive_series_as_range) return unsupported_for_dialect_error(g, "an end-exclusive series");
    // RANGE replaces either inclusive name, so an exclusive series is written as RANGE even where
    // the target spells the inclusive one SEQUENCE.
    name = "RANGE";
  }
  if (f.series_reported) {
    constexpr std::string_view kSeries = "a generated series (GENERATE_SERIES)";
    // At Raise or above the function stops with the error before the name is written; below it,
    // the note goes out first and the call follows.
    if (g.unsupported_level() >= ErrorLevel::Raise)
      return unsupported_for_dialect_error(g, std::string(kSeries));
    // Below raise the call is written after its note, one space apart.
    TW_CHECK(report_unsupported_inline(g, kSeries));
  }
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(write_present_arguments(g, {present(n.start), present(n.end)}));
  if (n.step) {
    // The separator depends on an earlier argument having been written; with neither start nor end
    // the step comes first and takes no comma.
    if (n.start || n.end) write(g, ", ");
    std::optional<std::string> weeks;
    // The rewrite applies only on targets that ask for it and only to a recognised week step;
    // every other step takes the plain path below.
    if (f.sequence_week_step_as_days) weeks = week_step_count(*n.step);
    if (weeks) {
      TW_CHECK(write_week_step_as_days(g, std::move(*weeks)));
    } else {
      TW_CHECK(generate_guarded(g, *n.step));
    }
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(GenerateDateArray) {
  return write_present_call(g, "GENERATE_DATE_ARRAY", {present(n.start), present(n.end), present(n.step)});
}
TW_WRITER(GenerateTimestampArray) {
  return write_present_call(g, "GENERATE_TIMESTAMP_ARRAY",
                            {present(n.start), present(n.end), present(n.step)});
}

TW_WRITER(ArrayConstructCompact) {
  write_keyword(g, "ARRAY_CONSTRUCT_COMPACT");
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, n.expressions));
  write_char(g, ')');
  return {};
}

// The null argument is the text to be read as NULL; like the delimiter, it is passed on only when
// the node has it.
TW_WRITER(StringToArray) {
  return write_present_call(g, "STRING_TO_ARRAY", {&n.this_, present(n.expression), present(n.null)});
}

TW_WRITER(SubstringIndex) {
  return write_present_call(g, "SUBSTRING_INDEX", {&n.this_, present(n.delimiter), present(n.count)});
}

TW_WRITER(ArrayFunc) {
  const GeneratorFeatures& f = g.f();
  std::vector<Expression> aligned;
  // Aligning field names compares elements with one another, so an array with fewer than two has
  // nothing to align. An empty result falls back to the node's own list.
  if (f.align_struct_array_fields && n.expressions.size() >= 2)
    aligned = align_struct_field_names(n.expressions);
  // A reference to either list, without a copy; aligned is declared at function level so that it
  // outlives every use of items.
  const std::vector<Expression>& items = aligned.empty() ? n.expressions : aligned;
  bool broken = false;
  // Only pretty output measures the items, and an empty array stays on one line.
  if (g.pretty() && !items.empty()) {
    TW_TRY(broken, items_exceed_width(g, items, g.s().max_text_width));
  }
  std::string_view open = "[";
  std::string_view close = "]";
  // Bracket notation takes its form from the target: ARRAY[1, 2], ARRAY(1, 2) or plain [1, 2].
  // array_written_with_keyword relies on Bare being the only one without a keyword.
  if (n.bracket_notation) {
    switch (f.forms.array_bracket_form) {
      case ArrayBracketForm::ArrayBrackets:
        write_keyword(g, "ARRAY");
        break;
      case ArrayBracketForm::ArrayParens:
        write_keyword(g, "ARRAY");
        open = "(";
        close = ")";
        break;
      case ArrayBracketForm::Bare:
        break;
    }
  } else {
    write_keyword(g, n.use_list_keyword ? "LIST" : "ARRAY");
    bool parens = f.forms.array_constructor_parens;
    if (!parens && f.forms.array_of_query_parens) {
      // One query among the items is enough to switch the brackets, giving ARRAY(SELECT ...)
      // instead of ARRAY[SELECT ...].
      for (const Expression& e : items) parens = parens || e.is(Kind::Select);
    }
    if (parens) {
      open = "(";
      close = ")";
    }
  }
  write(g, open);
  // One item to a line, a level deeper, with a comma after each but the last. The level is lowered
  // before the closing bracket's indent, so the bracket lines up with the surrounding text.
  if (broken) {
    write_newline(g);
    ++g.indent_level;
    for (std::size_t i = 0; i < items.size(); ++i) {
      write_indent(g);
      TW_CHECK(generate_guarded(g, items[i]));
      if (i + 1 < items.size()) write_char(g, ',');
      write_newline(g);
    }
    --g.indent_level;
    write_indent(g);
  } else {
    TW_CHECK(generate_list(g, items));
  }
  write(g, close);
  return {};
}

TW_WRITER(MapFunc) {
  // Two layouts: {k1: v1, k2: v2}, with MAP in front when the node says so, or two parallel
  // arrays, MAP(ARRAY[k1, k2], ARRAY[v1, v2]), where a key and its value are matched by position.
  if (n.curly_brace_syntax) {
    if (n.with_map_keyword) write_keyword(g, "MAP ");
    write_char(g, '{');
    // Stopping at the shorter list keeps both indexes in range.
    const std::size_t pairs = std::min(n.keys.size(), n.values.size());
    for (std::size_t i = 0; i < pairs; ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_guarded(g, n.keys[i]));
      write(g, ": ");
      TW_CHECK(generate_guarded(g, n.values[i]));
    }
    write_char(g, '}');
    return {};
  }
  write_keyword(g, "MAP(ARRAY[");
  TW_CHECK(generate_list(g, n.keys));
  write(g, "], ");
  write_keyword(g, "ARRAY");
  write_char(g, '[');
  TW_CHECK(generate_list(g, n.values));
  write(g, "])");
  return {};
}

TW_WRITER(StructFunc) {
  write_keyword(g, "STRUCT");
  write_char(g, '(');
  for (std::size_t i = 0; i < n.fields_.size(); ++i) {
    if (i) write(g, ", ");
    // The value, then its name: STRUCT(y AS a) names the value y "a".
    const auto& [name, value] = n.fields_[i];
    TW_CHECK(generate_guarded(g, value));
    // A field without a name is written as its value alone, so named and unnamed fields can be
    // mixed: STRUCT(1, y AS a).
    if (name) {
      write_keyword(g, " AS ");
      generate_identifier(g, *name);
    }
  }
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
