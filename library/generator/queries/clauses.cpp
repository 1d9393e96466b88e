// WITH and CTEs, optimizer and table hints, GROUP BY and the grouping-set
// constructs, the small clause emitters, COUNT and FILTER, IN, LIKE and the
// null-safe comparisons.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "expressions/nodes.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/system_functions.h"
#include "expressions/with_record.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/functions.h"
#include "generator/queries/queries.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

void write_identifiers(Generator& g, const std::vector<ast::Identifier>& ids) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) write(g, ", ");
    generate_identifier(g, ids[i]);
  }
}

// Tells the query forms from other expressions. generate_in uses the answer to choose between a
// parenthesized, possibly indented subquery and a bare operand.
bool is_query_kind(const Expression& e) {
  return e.is(Kind::Select) || e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except) ||
         e.is(Kind::Subquery);
}

}  // namespace

// ------------------------------------------------------------------ WITH

Status generate_with(Generator& g, const ast::With& with) {
  // Each comment is written first and judged afterwards, because only the written form can be
  // compared with the output before it. The start offset marks where to cut if it turns out to be
  // a repeat.
  for (const auto& c : with.leading_comments) {
    const std::size_t start = g.output.size();
    write_comment(g, c);
    // A comment that repeats the text just before it (the note an INSERT
    // writes for its WITH, read back with the tree from a text written
    // before) is not written a second time.
    std::string_view written = std::string_view(g.output).substr(start);
    while (!written.empty() && (written.back() == ' ' || written.back() == '\n')) written.remove_suffix(1);
    // Both views point into g.output, so they are taken after write_comment, which may reallocate
    // the buffer, and must not be used once the output changes again. Trailing blanks are trimmed
    // on both sides so that spacing alone does not hide a repeat.
    std::string_view before = std::string_view(g.output).substr(0, start);
    while (!before.empty() && (before.back() == ' ' || before.back() == '\n')) before.remove_suffix(1);
    // The emptiness test matters because every string ends with the empty string. On a match the
    // output shrinks back to start, and the continue also skips the separating space.
    if (!written.empty() && before.ends_with(written)) {
      g.output.resize(start);
      continue;
    }
    write_space(g);
  }
  write_keyword(g, "WITH");
  // A recursive WITH still prints as plain WITH for a dialect whose settings have no RECURSIVE
  // keyword.
  if (with.recursive && g.s().with_recursive_keyword) {
    write_space(g);
    write_keyword(g, "RECURSIVE");
  }
  write_space(g);
  for (std::size_t i = 0; i < with.ctes.size(); ++i) {
    const ast::Cte& cte = with.ctes[i];
    if (i) write(g, ", ");
    // The expression-first form, as in WITH 1 AS x, puts the value before its name and adds no
    // parentheses. It completes the item here, so the steps below serve the name-first form only.
    if (g.f().settings_format_and_final_forms && !cte.alias_first) {
      TW_CHECK(generate_guarded(g, cte.this_));
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      generate_identifier(g, cte.alias);
      continue;
    }
    generate_identifier(g, cte.alias);
    write_trailing_comments(g, cte.comments);
    if (!cte.columns.empty() && g.f().cte_column_list) {
      write_char(g, '(');
      write_identifiers(g, cte.columns);
      write_char(g, ')');
    }
    if (!cte.key_expressions.empty()) {
      write_space(g);
      write_keyword(g, "USING KEY");
      write(g, " (");
      write_identifiers(g, cte.key_expressions);
      write_char(g, ')');
    }
    write_space(g);
    write_keyword(g, "AS");
    // Three states: unset writes nothing and leaves the choice to the target, true writes
    // MATERIALIZED, false writes NOT MATERIALIZED.
    if (cte.materialized) {
      write_space(g);
      write_keyword(g, *cte.materialized ? "MATERIALIZED" : "NOT MATERIALIZED");
    }
    write(g, " (");
    // The level goes up before the indent is written, so the body starts one step in. The matching
    // block below lowers it before its own indent, which lines the closing parenthesis up with the
    // outer text.
    if (g.pretty()) {
      write_newline(g);
      ++g.indent_level;
      write_indent(g);
    }
    // A target that cannot take a bare VALUES as a CTE body gets SELECT * FROM in front of it,
    // inside the same parentheses.
    if (g.f().cte_values_as_select && cte.this_.is(Kind::Values)) {
      write_keyword(g, "SELECT");
      write(g, " * ");
      write_keyword(g, "FROM");
      write_space(g);
    }
    TW_CHECK(generate_guarded(g, cte.this_));
    if (g.pretty()) {
      write_newline(g);
      --g.indent_level;
      write_indent(g);
    }
    write_char(g, ')');
  }
  // The SEARCH or CYCLE clause belongs to the whole list and so follows the last CTE's closing
  // parenthesis, with no comma.
  if (with.search) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *with.search));
  }
  return {};
}

// Writes the clause that trails a recursive WITH. CYCLE is its own form; any other kind is placed
// between SEARCH and FIRST BY, so a kind of BREADTH with column id and sequence ord gives SEARCH
// BREADTH FIRST BY id SET ord.
Status generate_recursive_with_search(Generator& g, const Rec<Kind::RecursiveWithSearch>& node) {
  if (node.kind == "CYCLE") {
    write_keyword(g, "CYCLE");
  } else {
    write_keyword(g, "SEARCH");
    write_space(g);
    TW_CHECK(write_sql_fragment(g, node.kind));
    write_space(g);
    write_keyword(g, "FIRST BY");
  }
  write_space(g);
  TW_CHECK(generate_guarded(g, node.this_));
  write_space(g);
  write_keyword(g, "SET");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.expression));
  if (node.using_) {
    write_space(g);
    write_keyword(g, "USING");
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.using_));
  }
  return {};
}

// ----------------------------------------------------------------- hints

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trim(std::string_view t) {
  while (!t.empty() && is_space(t.front())) t.remove_prefix(1);
  while (!t.empty() && is_space(t.back())) t.remove_suffix(1);
  return t;
}

// The text of a hint item, one argument per line when it would pass the
// line width under pretty printing.
std::string format_hint_text(const Generator& g, std::string_view text) {
  const auto open = text.find('(');
  // Text that is not of the form name(...) is returned unchanged. The check on the last character
  // also keeps the length below from wrapping around: USE(a b) has size 8 and open at 3, so inner
  // is the 3 characters "a b".
  if (!g.pretty() || open == std::string_view::npos || text.empty() || text.back() != ')')
    return std::string(text);
  const std::string_view inner = text.substr(open + 1, text.size() - open - 2);
  std::vector<std::string_view> words;
  std::size_t length = 0;
  for (std::size_t i = 0; i < inner.size();) {
    while (i < inner.size() && is_space(inner[i])) ++i;
    const std::size_t start = i;
    while (i < inner.size() && !is_space(inner[i])) ++i;
    if (i > start) {
      // One is added for each gap between words, so length is the width of the arguments joined by
      // single spaces, whatever blanks the text had. Words of 4, 5 and 6 characters count as 17.
      if (!words.empty()) ++length;
      words.push_back(inner.substr(start, i - start));
      length += i - start;
    }
  }
  // The limit is compared with the arguments alone, without the name and parentheses. Text that
  // fits keeps its own spacing, since the input is copied rather than rebuilt from the words.
  if (length <= g.s().max_text_width) return std::string(text);
  std::string out(text.substr(0, open));
  out += "(\n";
  for (auto w : words) {
    out += "    ";
    out += w;
    out += '\n';
  }
  out += "  )";
  return out;
}

// Splits raw hint text into its parenthesized items.
std::vector<std::string> split_raw_hint(const Generator& g, std::string_view text) {
  std::vector<std::string> items;
  std::string buffer;
  int depth = 0;
  for (char c : text) {
    // Blanks and commas between items are dropped, while those inside parentheses stay part of the
    // item. A(x), B(y z) therefore splits into A(x) and B(y z).
    if (depth == 0 && (is_space(c) || c == ',')) continue;
    buffer += c;
    if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
      // An item ends only when the outermost parenthesis closes, so nested ones stay together.
      // format_hint_text returns its own string, so the view that trim gives into buffer is
      // finished with before the clear.
      if (depth == 0) {
        items.push_back(format_hint_text(g, trim(buffer)));
        buffer.clear();
      }
    }
  }
  // Text with no parenthesized item, such as a lone keyword, is kept whole as one item, so the
  // result has at least one entry.
  if (items.empty()) items.emplace_back(trim(text));
  return items;
}

// Turns one hint item into text without touching g's output, which lets generate_hint place
// separators and clean the text before writing it. The forms are tested in turn, and what is left
// must be a Directive, because std::get throws on any other alternative. A new alternative in the
// variant needs its own branch above that line.
Result<std::string> render_hint_expression(const Generator& g, const ast::HintExpression& item) {
  using H = ast::HintExpression;
  if (const auto* id = std::get_if<H::Identifier>(&item.value)) return id->_0;
  if (const auto* raw = std::get_if<H::Raw>(&item.value)) {
    return g.pretty() ? format_hint_text(g, raw->_0) : raw->_0;
  }
  if (const auto* fn = std::get_if<H::Function>(&item.value)) {
    std::vector<std::string> args;
    std::size_t length = 0;
    // The arguments are rendered before anything is joined, because the choice between one line
    // and several depends on their total width, counting one space between neighbours.
    for (const Expression& a : fn->args) {
      TW_TRY(std::string text, generate_to_string(g, a));
      if (!args.empty()) ++length;
      length += text.size();
      args.push_back(std::move(text));
    }
    std::string out = fn->name;
    out += '(';
    if (g.pretty() && length > g.s().max_text_width) {
      out += '\n';
      for (const auto& a : args) {
        out += "    ";
        out += a;
        out += '\n';
      }
      // Two blanks before the closing parenthesis give the same layout as format_hint_text, so raw
      // and parsed hints look alike when broken over lines.
      out += "  ";
    } else {
      for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) out += ' ';
        out += args[i];
      }
    }
    out += ')';
    return out;
  }
  const auto& d = std::get<H::Directive>(item.value);
  // The writing helpers append to a generator, so a nested one collects the directive and its
  // output is handed back as the string.
  Generator nested = nested_generator(g);
  generate_identifier(nested, d.name);
  if (d.arguments) {
    write_char(nested, '(');
    TW_CHECK(generate_list(nested, *d.arguments));
    write_char(nested, ')');
  }
  if (d.remote) write(nested, " REMOTE");
  if (d.cascade) write(nested, " CASCADE");
  return std::move(nested.output);
}

// Hint text inside /*+ ... */ must not end the comment, nor open a nested
// one where comments nest.
void write_hint_text(Generator& g, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    g.output.push_back(c);
    if ((c == '*' && i + 1 < text.size() && text[i + 1] == '/') ||
        (c == '/' && i + 1 < text.size() && text[i + 1] == '*')) {
      g.output.push_back(' ');
    }
  }
}

}  // namespace

Status generate_hint(Generator& g, const ast::Hint& hint) {
  if (hint.source_dialect && hint.source_dialect != g.target()) {
    return unsupported_for_dialect_error(g, "Optimizer hint has no verified target mapping");
  }
  if (hint.source_dialect) {
    for (std::size_t i = 0; i < hint.expressions.size(); ++i) {
      if (i) write(g, ", ");
      TW_TRY(std::string text, render_hint_expression(g, hint.expressions[i]));
      write(g, text);
    }
    return {};
  }
  if (!g.f().hint_comments || hint.expressions.empty()) return {};
  std::vector<std::string> texts;
  for (const auto& item : hint.expressions) {
    if (const auto* raw = std::get_if<ast::HintExpression::Raw>(&item.value)) {
      // One raw hint can yield several texts, so the separators below are placed by the number of
      // texts and not of expressions.
      for (auto& t : split_raw_hint(g, raw->_0)) texts.push_back(std::move(t));
    } else {
      TW_TRY(std::string text, render_hint_expression(g, item));
      texts.push_back(std::move(text));
    }
  }
  write(g, " /*+ ");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) {
      // Under pretty printing a line break separates the items; on a single line the target
      // decides between a comma and a blank.
      if (g.pretty() && texts.size() > 1) {
        write(g, "\n  ");
      } else {
        write(g, g.f().hint_items_with_commas ? ", " : " ");
      }
    }
    write_hint_text(g, texts[i]);
  }
  write(g, " */");
  return {};
}

Status generate_with_table_hint(Generator& g, const Rec<Kind::WithTableHint>& node) {
  write_keyword(g, "WITH");
  write(g, " (");
  TW_CHECK(generate_list(g, node.expressions));
  write_char(g, ')');
  return {};
}

// -------------------------------------------------------------- grouping

Status generate_group_by(Generator& g, const Rec<Kind::GroupBy>& node) {
  write_keyword(g, "GROUP BY");
  if (node.all) {
    write_space(g);
    write_keyword(g, *node.all ? "ALL" : "DISTINCT");
  }
  // A CUBE or ROLLUP without columns stands for the trailing WITH CUBE or WITH ROLLUP. It is taken
  // out of the list here, or it would be written as a grouping item after a comma: a, b and an
  // empty ROLLUP give GROUP BY a, b WITH ROLLUP.
  bool cube = false, rollup = false;
  std::vector<const Expression*> items;
  for (const Expression& e : node.expressions) {
    if (const auto* c = e.get_if<Kind::Cube>(); c && c->expressions.empty()) {
      cube = true;
    } else if (const auto* r = e.get_if<Kind::Rollup>(); r && r->expressions.empty()) {
      rollup = true;
    } else {
      // Pointers are kept instead of copies; they stay valid because node is not changed while it
      // is written.
      items.push_back(&e);
    }
  }
  if (g.pretty()) {
    write_newline(g);
    ++g.indent_level;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i) {
        write_char(g, ',');
        write_newline(g);
      }
      write_indent(g);
      TW_CHECK(generate_guarded(g, *items[i]));
    }
    // The level is restored before the trailing WITH forms, which follow the last item on its own
    // line.
    --g.indent_level;
  } else {
    write_space(g);
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_guarded(g, *items[i]));
    }
  }
  if (cube || rollup) {
    write_space(g);
    write_keyword(g, cube ? "WITH CUBE" : "WITH ROLLUP");
  }
  if (node.totals) {
    write_space(g);
    write_keyword(g, "WITH TOTALS");
  }
  return {};
}

// Writes the grouping from a node that keeps plain expressions, cube, rollup and grouping sets in
// separate fields. All of them join one comma-separated list, in that fixed order.
Status generate_group(Generator& g, const Rec<Kind::Group>& node) {
  write_keyword(g, "GROUP BY");
  if (node.all) {
    write_space(g);
    write_keyword(g, *node.all ? "ALL" : "DISTINCT");
  }
  bool first = true;
  // The flag is shared by every call through the reference capture, so whichever part comes first
  // gets the blank after GROUP BY and the later ones get a comma, even when there are no plain
  // expressions.
  auto part = [&](const Expression& e) -> Status {
    write(g, first ? " " : ", ");
    first = false;
    return generate_guarded(g, e);
  };
  for (const Expression& e : node.expressions) TW_CHECK(part(e));
  if (node.cube) TW_CHECK(part(*node.cube));
  if (node.rollup) TW_CHECK(part(*node.rollup));
  if (node.grouping_sets) TW_CHECK(part(*node.grouping_sets));
  if (node.totals) {
    write_space(g);
    write_keyword(g, "WITH TOTALS");
    // The totals expression, when it carries text of its own, follows.
    if (!node.totals->is(Kind::Boolean)) {
      write_space(g);
      TW_CHECK(generate_guarded(g, *node.totals));
    }
  }
  return {};
}

// One writer for CUBE, ROLLUP and GROUPING SETS, told apart by the keyword. Options are looked at
// first: a node that carries them takes the long HANA form or is refused, so they are not lost
// without notice.
Status generate_grouping_construct(Generator& g, std::string_view keyword, const Rec<Kind::Cube>& node) {
  if (node.options) {
    if (!g.f().select_for_collation_and_hint_forms) {
      return unsupported_for_dialect_error(g, "HANA grouping-set selection and result delivery options");
    }
    const auto& o = *node.options;
    write(g, keyword);
    // The options with a value are listed in the order they must appear. The table holds pointers
    // to the optionals, so *value is the optional itself and **value the expression in it; an
    // unset one is skipped.
    const std::pair<const std::optional<Expression>*, std::string_view> valued[] = {
        {&o.best, " BEST "}, {&o.limit, " LIMIT "}, {&o.offset, " OFFSET "}};
    for (const auto& [value, text] : valued) {
      if (!*value) continue;
      write(g, text);
      TW_CHECK(generate_guarded(g, **value));
    }
    if (o.subtotal) write(g, " WITH SUBTOTAL");
    if (o.balance) write(g, " WITH BALANCE");
    if (o.total) write(g, " WITH TOTAL");
    if (o.structured) write(g, " STRUCTURED RESULT");
    if (o.overview) write(g, " WITH OVERVIEW");
    if (o.prefix) {
      write(g, " PREFIX ");
      TW_CHECK(generate_guarded(g, *o.prefix));
    }
    if (o.multiple_resultsets) write(g, " MULTIPLE RESULTSETS");
    write(g, " (");
    TW_CHECK(generate_list(g, node.expressions));
    write_char(g, ')');
    return {};
  }
  // This test comes before the one for an empty list because GROUPING SETS has no WITH form and
  // keeps its parentheses in any case.
  if (keyword == "GROUPING SETS") {
    write_keyword(g, keyword);
    write(g, " (");
    TW_CHECK(generate_list(g, node.expressions));
    write_char(g, ')');
    return {};
  }
  if (node.expressions.empty()) {
    write_keyword(g, keyword == "CUBE" ? "WITH CUBE" : "WITH ROLLUP");
    return {};
  }
  write_keyword(g, keyword);
  write_char(g, '(');
  TW_CHECK(generate_list(g, node.expressions));
  write_char(g, ')');
  return {};
}

// Writes the operand followed by HAVING MAX or HAVING MIN and the expression that selects the
// rows, as in x HAVING MAX y inside an aggregate call.
Status generate_having_max(Generator& g, const Rec<Kind::HavingMax>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  write_space(g);
  write_keyword(g, "HAVING");
  write_space(g);
  write_keyword(g, node.max ? "MAX" : "MIN");
  write_space(g);
  return generate_guarded(g, node.expression);
}

// ---------------------------------------------------------- small clauses

Status generate_having(Generator& g, const Rec<Kind::Having>& node) {
  write_keyword(g, "HAVING");
  write_space(g);
  return generate_guarded(g, node.this_);
}

Status generate_qualify(Generator& g, const Rec<Kind::Qualify>& node) {
  write_keyword(g, "QUALIFY");
  write_space(g);
  return generate_guarded(g, node.this_);
}

Status generate_next_value_for(Generator& g, const Rec<Kind::NextValueFor>& node) {
  write_keyword(g, "NEXT VALUE FOR");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.this_));
  if (node.order) {
    write_space(g);
    write_keyword(g, "OVER");
    write(g, " (");
    TW_CHECK(generate_guarded(g, *node.order));
    write_char(g, ')');
  }
  return {};
}

Status generate_replace_partition(Generator& g, const Rec<Kind::ReplacePartition>& node) {
  write_keyword(g, "REPLACE PARTITION");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.expression));
  if (node.source) {
    write_space(g);
    write_keyword(g, "FROM");
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.source));
  }
  return {};
}

// The NO before DATA and the NO before STATISTICS are independent, so WITH NO DATA AND NO
// STATISTICS is possible. Without a statistics value the AND part is left out.
Status generate_with_data_property(Generator& g, const Rec<Kind::WithDataProperty>& node) {
  write_keyword(g, "WITH");
  write_space(g);
  if (node.no) {
    write_keyword(g, "NO");
    write_space(g);
  }
  write_keyword(g, "DATA");
  if (node.statistics) {
    write_space(g);
    write_keyword(g, "AND");
    write_space(g);
    // Only a literal false adds NO; true, or any expression that is not a Boolean, asks for
    // statistics.
    const auto* b = node.statistics->get_if<Kind::Boolean>();
    if (b && !b->value_) {
      write_keyword(g, "NO");
      write_space(g);
    }
    write_keyword(g, "STATISTICS");
  }
  return {};
}

Status generate_with_schema_binding_property(Generator& g, const Rec<Kind::WithSchemaBindingProperty>& node) {
  write_keyword(g, "WITH");
  write_space(g);
  return generate_guarded(g, node.this_);
}

// ---------------------------------------------------------- COUNT, FILTER

namespace {

// The target's name in the reports of the CASE rewrite of FILTER.
std::string target_name(const Generator& g) {
  return g.target() ? std::string(dialect_name(*g.target())) : std::string();
}

// Builds the argument that replaces a FILTER clause. The CASE has no ELSE, so a row that fails the
// condition yields NULL, which COUNT skips. A null value pointer stands for COUNT(*), where the
// constant 1 marks each kept row: COUNT(*) FILTER (WHERE c) becomes COUNT(CASE WHEN c THEN 1 END).
Status write_filter_as_case(Generator& g, const Expression& condition, const Expression* value) {
  write_keyword(g, "CASE WHEN");
  write_space(g);
  TW_CHECK(generate_guarded(g, condition));
  write_space(g);
  write_keyword(g, "THEN");
  write_space(g);
  if (value) {
    TW_CHECK(generate_guarded(g, *value));
  } else {
    write_char(g, '1');
  }
  write_space(g);
  write_keyword(g, "END");
  return {};
}

// COUNT as the target spells a call name.
Status write_count_name(Generator& g, const Rec<Kind::Count>& node) {
  switch (g.s().function_name_case) {
    case FunctionNameCase::Upper:
      write(g, "COUNT");
      break;
    case FunctionNameCase::Lower:
      write(g, "count");
      break;
    case FunctionNameCase::AsWritten:
      TW_CHECK(write_call_name(
          g, node.original_name ? std::string_view(*node.original_name) : std::string_view("COUNT")));
      break;
  }
  return {};
}

}  // namespace

// True only when the target counts with COUNT_BIG and the source is known and does not. Text read
// from a dialect that has both names keeps its COUNT, and so does a tree without a known source.
bool writes_count_big(const Generator& g) {
  const std::optional<DialectType> source = g.source_dialect();
  return g.f().count_big_counts && source && !generator_features(*source).count_big_counts;
}

// Writes the name, then DISTINCT, then the argument in the form the target can read, and last the
// null treatment and FILTER. The argument branches go from special to general, so their order
// matters: a FILTER turned into CASE is settled first, and the NULL tests come after the row value
// cases, which would otherwise fall into them.
Status generate_count(Generator& g, const Rec<Kind::Count>& node) {
  const auto* several = node.this_ ? node.this_->get_if<Kind::Tuple>() : nullptr;
  if (!writes_count_big(g)) {
    TW_CHECK(write_count_name(g, node));
  } else if (node.distinct && several && several->expressions.size() > 1) {
    // COUNT_BIG takes one expression: the count was reported before
    // writing (rewrite_date_bucket_for_tsql) and is written as read.
    TW_CHECK(write_count_name(g, node));
  } else {
    write(g, g.s().function_name_case == FunctionNameCase::Lower ? "count_big" : "COUNT_BIG");
  }
  write_char(g, '(');
  if (node.distinct) {
    write_keyword(g, "DISTINCT");
    write_space(g);
  }
  bool filter_consumed = false;
  const auto* tuple = node.this_ ? node.this_->get_if<Kind::Tuple>() : nullptr;
  // COUNT(DISTINCT (a, b)) read where a parenthesized list is a row value
  // counts a row with a NULL field; the several-argument form, and the
  // NULL tests written in its place, skip it.
  const std::optional<DialectType> source = g.source_dialect();
  // A row value is assumed only when the source is known and does not take several arguments. With
  // no source, the tuple is treated as a list of arguments.
  const bool row_value = tuple && node.distinct && tuple->expressions.size() >= 2 && source &&
                         !dialect_for_type(*source).settings->multi_argument_count_distinct;
  if (g.f().aggregate_filter_as_case && node.filter) {
    // The CASE yields one value per row, so a tuple has no place in it and the call is refused.
    if (tuple) return refuse("multi-argument COUNT FILTER", target_name(g));
    const Expression* value = node.star || !node.this_ ? nullptr : &*node.this_;
    TW_CHECK(write_filter_as_case(g, *node.filter, value));
    // Marks the condition as already written, or a FILTER clause would follow the CASE.
    filter_consumed = true;
  } else if (node.star) {
    write_char(g, '*');
  } else if (!node.this_) {
  } else if (tuple && node.distinct && tuple->expressions.size() >= 2 && g.f().count_distinct_many_refused) {
    // Below raise the expressions are written as read, after the note.
    TW_CHECK(refuse(g, "COUNT(DISTINCT ...) over several expressions"));
    TW_CHECK(generate_list(g, tuple->expressions));
  } else if (row_value && !g.s().multi_argument_count_distinct) {
    // Source and target both read the inner parentheses as a row, so they are kept: COUNT(DISTINCT
    // (a, b)).
    write_char(g, '(');
    TW_CHECK(generate_list(g, tuple->expressions));
    write_char(g, ')');
  } else if (row_value) {
    // The target would read the list as several arguments and skip a row such as (1, NULL) that
    // the source counts, hence the report.
    TW_CHECK(refuse(g, "COUNT(DISTINCT ...) over a row value"));
    TW_CHECK(generate_list(g, tuple->expressions));
  } else if (tuple && node.distinct && tuple->expressions.size() >= 2 &&
             !g.s().multi_argument_count_distinct) {
    // Rebuilds the skipping of NULLs for a target that takes one argument. COUNT(DISTINCT a, b)
    // becomes a CASE that gives NULL when a or b is NULL and the row (a, b) otherwise, so (1,
    // NULL) is left out and (1, 2) is counted.
    write_keyword(g, "CASE");
    for (const Expression& e : tuple->expressions) {
      write_space(g);
      write_keyword(g, "WHEN");
      write_space(g);
      TW_CHECK(generate_guarded(g, e));
      write_space(g);
      write_keyword(g, "IS NULL THEN NULL");
    }
    write_space(g);
    write_keyword(g, "ELSE");
    write(g, " (");
    TW_CHECK(generate_list(g, tuple->expressions));
    write_char(g, ')');
    write_space(g);
    write_keyword(g, "END");
  } else if (tuple) {
    TW_CHECK(node.distinct ? generate_list(g, tuple->expressions)
                           : generate_argument_list(g, tuple->expressions));
  } else {
    TW_CHECK(node.distinct ? generate_guarded(g, *node.this_) : generate_first_argument(g, *node.this_));
  }
  // The null treatment goes either inside the parentheses or behind them; the two tests on after
  // exclude each other, so it is written once.
  const bool after = g.f().settings_format_and_final_forms;
  if (node.ignore_nulls && !after) {
    write_space(g);
    write_keyword(g, *node.ignore_nulls ? "IGNORE NULLS" : "RESPECT NULLS");
  }
  write_char(g, ')');
  // When both clauses follow the call, this decides which goes first. generate_filter relies on
  // that order when it hands its condition to the call.
  const bool filter_first = g.f().null_treatment_after_filter;
  if (node.filter && !filter_consumed && filter_first) TW_CHECK(generate_aggregate_filter(g, *node.filter));
  if (node.ignore_nulls && after) {
    write_space(g);
    write_keyword(g, *node.ignore_nulls ? "IGNORE NULLS" : "RESPECT NULLS");
  }
  if (node.filter && !filter_consumed && !filter_first) TW_CHECK(generate_aggregate_filter(g, *node.filter));
  return {};
}

namespace {

// Whether a call has a FILTER slot of its own, empty, and a null treatment:
// f(x) IGNORE NULLS FILTER (WHERE c) is read as such a call under a FILTER.
bool null_treatment_before_outer_filter(const Expression& call) {
  return with_record(call, [](const auto& record) {
    // The check runs at compile time for each record type, so a record without these fields still
    // compiles and answers false.
    if constexpr (requires {
                    record.filter;
                    record.ignore_nulls;
                  }) {
      using FilterField = std::remove_cvref_t<decltype(record.filter)>;
      using NullsField = std::remove_cvref_t<decltype(record.ignore_nulls)>;
      // The exact types are compared as well, because a field of the same name with another type
      // could not be tested or assigned in the way that follows.
      if constexpr (std::is_same_v<FilterField, std::optional<Expression>> &&
                    std::is_same_v<NullsField, std::optional<bool>>) {
        // A call that already has a filter does not qualify, since taking on the outer condition
        // would overwrite it.
        return !record.filter && record.ignore_nulls.has_value();
      } else {
        return false;
      }
    } else {
      return false;
    }
  });
}

// Puts the condition into the call's own filter field. A record without an optional expression
// field of that name is left unchanged and nothing is reported, so the caller must first check
// with null_treatment_before_outer_filter.
void set_call_filter(Expression& call, const Expression& condition) {
  with_record(call, [&condition](auto& record) {
    if constexpr (requires { record.filter; }) {
      if constexpr (std::is_same_v<std::remove_cvref_t<decltype(record.filter)>, std::optional<Expression>>) {
        record.filter = condition;
      }
    }
  });
}

}  // namespace

// Writes a FILTER that wraps a call from outside. Targets without the clause are refused first, so
// neither branch below can write one for them.
Status generate_filter(Generator& g, const Rec<Kind::Filter>& node) {
  if (g.f().nulls_auto_and_case_null_keys)
    return refuse("aggregate FILTER without a verified CASE rewrite", "vertica");
  // A FILTER the rewrites did not take is one the target cannot write.
  if (g.f().aggregate_filter_as_case)
    return refuse("aggregate FILTER without a verified CASE rewrite", target_name(g));
  // A target that reads the null treatment after FILTER only: the call takes
  // the condition as its own, and its writer puts FILTER first.
  if (g.f().null_treatment_after_filter && null_treatment_before_outer_filter(node.this_)) {
    // The node is const, so a copy of the call takes the condition and is written in place of the
    // wrapper.
    Expression call = node.this_;
    set_call_filter(call, node.expression);
    return generate_guarded(g, call);
  }
  TW_CHECK(generate_guarded(g, node.this_));
  write_space(g);
  write_keyword(g, "FILTER");
  write_char(g, '(');
  write_keyword(g, "WHERE");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.expression));
  write_char(g, ')');
  return {};
}

// ------------------------------------------------------ IN, LIKE, <=>

Status generate_in(Generator& g, const Rec<Kind::In>& node) {
  TW_CHECK(generate_leading_operand(g, &node, node.this_));
  // GLOBAL sends the set to every shard of a distributed query: a target
  // without shards reads the same rows from a plain IN.
  if (node.global && g.f().settings_format_and_final_forms) {
    write_space(g);
    write_keyword(g, "GLOBAL");
  }
  if (node.not_) {
    write_space(g);
    write_keyword(g, "NOT");
  }
  write_space(g);
  write_keyword(g, "IN");
  if (node.unnest) {
    write_space(g);
    write_keyword(g, "UNNEST");
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, *node.unnest));
    write_char(g, ')');
    return {};
  }
  if (node.query) {
    const bool query = is_query_kind(*node.query);
    // Something in the query slot that is not a query, such as a name, follows IN without
    // parentheses.
    if (node.expressions.empty() && !query) {
      write_space(g);
      return generate_guarded(g, *node.query);
    }
    write(g, " (");
    // Only a real query is broken onto its own lines; the flag is used twice so that the indent
    // level goes up and down together.
    const bool lines = query && g.pretty();
    if (lines) {
      write_newline(g);
      ++g.indent_level;
      write_indent(g);
    }
    TW_CHECK(generate_guarded(g, *node.query));
    if (lines) {
      write_newline(g);
      --g.indent_level;
      write_indent(g);
    }
    write_char(g, ')');
    return {};
  }
  if (node.expressions.size() == 1) {
    const Expression& only = node.expressions[0];
    if (g.f().settings_format_and_final_forms) {
      // A lone array literal is opened up, so x IN [1, 2] is written as x IN (1, 2).
      if (const auto* arr = only.get_if<Kind::Array>()) {
        write(g, " (");
        TW_CHECK(generate_list(g, arr->expressions));
        write_char(g, ')');
        return {};
      }
      if (node.is_field) {
        write_space(g);
        return generate_guarded(g, only);
      }
    } else if ((only.is(Kind::Identifier) || only.is(Kind::Column) || only.is(Kind::Dot)) &&
               (node.is_field || g.f().in_bare_column)) {
      write_space(g);
      return generate_guarded(g, only);
    } else if (node.is_field) {
      // The operand was read without parentheses and stays so: adding them would turn a field
      // holding many values into a list of one.
      write_space(g);
      return generate_guarded(g, only);
    }
  }
  write(g, " (");
  TW_CHECK(generate_list(g, node.expressions));
  write_char(g, ')');
  return {};
}

// Shared writer for the LIKE family, with the operator passed in as text. NOT goes either before
// the whole comparison, NOT a LIKE b, or between operand and operator, a NOT LIKE b, as the target
// requires.
Status generate_like(Generator& g, std::string_view op, const Rec<Kind::Like>& node, bool negated) {
  const bool prefix = negated && g.f().not_like_prefix;
  if (prefix) {
    write_keyword(g, "NOT");
    write_space(g);
  }
  auto write_operator = [&] {
    if (op == "ILIKE" && g.f().ilike_backquoted) {
      write(g, "`ILIKE`");
    } else {
      write_keyword(g, op);
    }
  };
  // A star with exclusions needs its parts rearranged: the pattern comes right after the star and
  // the EXCEPT list last, as in * LIKE 'a%' EXCEPT (b). Writing the star as an ordinary operand
  // would put the list before LIKE.
  if (const auto* star = node.left.get_if<Kind::Star>();
      star && g.f().settings_format_and_final_forms && star->except && !star->except->empty()) {
    if (star->table) {
      generate_identifier(g, *star->table);
      write_char(g, '.');
    }
    write_char(g, '*');
    write_space(g);
    write_operator();
    if (node.quantifier) {
      write_space(g);
      TW_CHECK(write_sql_fragment(g, *node.quantifier, true));
    }
    write_space(g);
    TW_CHECK(generate_guarded(g, node.right));
    if (node.escape) {
      write_space(g);
      write_keyword(g, "ESCAPE");
      write_space(g);
      TW_CHECK(generate_guarded(g, *node.escape));
    }
    write_space(g);
    write_keyword(g, "EXCEPT");
    write(g, " (");
    write_identifiers(g, *star->except);
    write_char(g, ')');
    return {};
  }
  TW_CHECK(prefix ? generate_guarded(g, node.left) : generate_leading_operand(g, &node, node.left));
  write_space(g);
  if (negated && !prefix) {
    write_keyword(g, "NOT");
    write_space(g);
  }
  write_operator();
  bool glued = false;
  if (node.quantifier) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *node.quantifier, true));
    const auto& q = *node.quantifier;
    const bool any_or_some = word_equal(q, "any") || word_equal(q, "some");
    // ANY or SOME followed by a parenthesized operand is written without a blank, ANY(...), while
    // ALL keeps it. The operand brings its own parentheses, so none are added.
    glued = any_or_some && node.right.is(Kind::Paren);
  }
  if (!glued) write_space(g);
  TW_CHECK(generate_guarded(g, node.right));
  if (node.escape) {
    write_space(g);
    write_keyword(g, "ESCAPE");
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.escape));
  }
  return {};
}

// Writes a comparison in which NULL equals NULL. The <=> operator stands only for the equal form;
// the negated one is spelled IS DISTINCT FROM.
Status generate_null_safe(Generator& g, const BinaryRecord& node, bool negated) {
  TW_CHECK(generate_leading_operand(g, &node, node.left));
  write_space(g);
  if (negated) {
    write_keyword(g, "IS DISTINCT FROM");
  } else if (g.f().null_safe_spaceship) {
    write(g, "<=>");
  } else {
    write_keyword(g, "IS NOT DISTINCT FROM");
  }
  write_space(g);
  return generate_guarded(g, node.right);
}

}  // namespace tarnwick

namespace tarnwick {

// ------------------------------------------------ small WITH and RANGE forms

Status generate_dict_range(Generator& g, const Rec<Kind::DictRange>& node) {
  // The word before the parenthesis is taken from the node when it is a plain name, and RANGE is
  // the fallback for any other expression.
  if (const auto* id = node.this_.get_if<Kind::Identifier>()) {
    TW_CHECK(write_sql_fragment(g, id->name, true));
  } else if (const auto* v = node.this_.get_if<Kind::Var>()) {
    TW_CHECK(write_sql_fragment(g, v->this_, true));
  } else {
    write_keyword(g, "RANGE");
  }
  write_char(g, '(');
  if (node.min) {
    write_keyword(g, "MIN");
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.min));
  }
  if (node.max) {
    write_space(g);
    write_keyword(g, "MAX");
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.max));
  }
  write_char(g, ')');
  return {};
}

// The options follow WITH directly; no parentheses are added around them here.
Status generate_with_options(Generator& g, const std::vector<Expression>& options) {
  write_keyword(g, "WITH");
  write_space(g);
  return generate_list(g, options);
}

// Writes an operand paired with an operator, the form PostgreSQL uses in exclusion constraints,
// for example room WITH =.
Status generate_with_operator(Generator& g, const Rec<Kind::WithOperator>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  write_space(g);
  write_keyword(g, "WITH");
  write_space(g);
  TW_CHECK(write_sql_fragment(g, node.op, true));
  return {};
}

}  // namespace tarnwick
