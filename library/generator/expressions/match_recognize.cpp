// MATCH_RECOGNIZE, and the ordering-item list that the writers of this
// area share.
#include <string_view>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/statement_functions.h"

namespace tarnwick {

// Wraps each item in an Expression so that it goes through generate_guarded like any other node.
// The list stays on one line even in pretty mode, and an empty list writes nothing; the keyword
// before it is left to the caller.
Status write_ordered_items(Generator& g, const std::vector<ast::Ordered>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_guarded(g, Expression::make<Kind::Ordered>(items[i])));
  }
  return {};
}

namespace {

std::string_view rows_text(ast::MatchRecognizeRows rows) {
  switch (rows) {
    case ast::MatchRecognizeRows::OneRowPerMatch:
      return "ONE ROW PER MATCH";
    case ast::MatchRecognizeRows::AllRowsPerMatch:
      return "ALL ROWS PER MATCH";
    case ast::MatchRecognizeRows::AllRowsPerMatchShowEmptyMatches:
      return "ALL ROWS PER MATCH SHOW EMPTY MATCHES";
    case ast::MatchRecognizeRows::AllRowsPerMatchOmitEmptyMatches:
      return "ALL ROWS PER MATCH OMIT EMPTY MATCHES";
    case ast::MatchRecognizeRows::AllRowsPerMatchWithUnmatchedRows:
      return "ALL ROWS PER MATCH WITH UNMATCHED ROWS";
  }
  // The switch has no default, so only a value outside its cases gets here.
  return "ONE ROW PER MATCH";
}

// Holds the separator state for one MATCH_RECOGNIZE body. Since every clause is optional, start()
// tracks whether one has been written: in flat output, ORDER BY followed by PATTERN gives "(ORDER
// BY x PATTERN (...))", with no space after the opening parenthesis.
struct ClauseWriter {
  Generator& g;
  bool first = true;

  // The separator before a clause: a new indented line, or a space except
  // before the first clause.
  void start() {
    if (g.pretty()) {
      write_newline(g);
      write_indent(g);
    } else if (!first) {
      write_space(g);
    }
    first = false;
  }

  // An item list after its clause keyword.
  template <class Items, class WriteItem>
  Status items(const Items& list, WriteItem&& write_item) {
    // The space after the keyword belongs to the flat form only; in pretty form a newline follows
    // the keyword directly.
    if (!g.pretty()) {
      write_space(g);
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) write(g, ", ");
        TW_CHECK(write_item(list[i]));
      }
      return {};
    }
    // Items sit one level below their keyword, and the level must drop again before the next
    // start() indents by it.
    ++g.indent_level;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i) write_char(g, ',');
      write_newline(g);
      write_indent(g);
      TW_CHECK(write_item(list[i]));
    }
    --g.indent_level;
    return {};
  }
};

}  // namespace

Status generate_match_recognize(Generator& g, const Rec<Kind::MatchRecognize>& node) {
  if (node.this_) TW_CHECK(generate_guarded(g, *node.this_));
  // The input is written before this check, so for a target without the feature it is still in the
  // output and only the clause is left out.
  if (!g.f().match_recognize) return report_unsupported(g, "MATCH_RECOGNIZE not supported in this dialect");
  if (g.pretty()) {
    write_newline(g);
  } else {
    write_space(g);
  }
  write_keyword(g, "MATCH_RECOGNIZE");
  write(g, " (");
  if (g.pretty()) ++g.indent_level;
  ClauseWriter c{g};
  // A list that is present but empty counts as absent, since a bare keyword would not parse. The
  // clauses follow the order the grammar fixes, so these blocks cannot be rearranged.
  if (node.partition_by && !node.partition_by->empty()) {
    c.start();
    write_keyword(g, "PARTITION BY");
    write_space(g);
    TW_CHECK(generate_list(g, *node.partition_by));
  }
  if (node.order_by && !node.order_by->empty()) {
    c.start();
    write_keyword(g, "ORDER BY");
    TW_CHECK(c.items(*node.order_by, [&](const ast::Ordered& item) {
      return generate_guarded(g, Expression::make<Kind::Ordered>(item));
    }));
  }
  if (node.measures && !node.measures->empty()) {
    c.start();
    write_keyword(g, "MEASURES");
    TW_CHECK(c.items(*node.measures, [&](const ast::MatchRecognizeMeasure& m) {
      // An unset frame writes no prefix; the space after the word is part of the keyword text.
      if (m.window_frame)
        write_keyword(g, *m.window_frame == ast::MeasureSemantics::Running ? "RUNNING " : "FINAL ");
      return generate_guarded(g, m.this_);
    }));
  }
  if (node.rows) {
    c.start();
    write_keyword(g, rows_text(*node.rows));
  }
  if (node.after) {
    c.start();
    const auto& v = node.after->value;
    if (std::holds_alternative<ast::MatchRecognizeAfter::PastLastRow>(v)) {
      write_keyword(g, "AFTER MATCH SKIP PAST LAST ROW");
    } else if (std::holds_alternative<ast::MatchRecognizeAfter::ToNextRow>(v)) {
      write_keyword(g, "AFTER MATCH SKIP TO NEXT ROW");
    } else if (const auto* first = std::get_if<ast::MatchRecognizeAfter::ToFirst>(&v)) {
      write_keyword(g, "AFTER MATCH SKIP TO FIRST");
      write_space(g);
      generate_identifier(g, first->_0);
    } else {
      write_keyword(g, "AFTER MATCH SKIP TO LAST");
      write_space(g);
      // ToLast is what remains here. std::get throws on another alternative, so a new one needs
      // its own branch above.
      generate_identifier(g, std::get<ast::MatchRecognizeAfter::ToLast>(v)._0);
    }
  }
  if (node.pattern) {
    c.start();
    write_keyword(g, "PATTERN");
    write(g, " (");
    TW_CHECK(write_sql_fragment(g, *node.pattern));
    write_char(g, ')');
  }
  if (node.define && !node.define->empty()) {
    c.start();
    write_keyword(g, "DEFINE");
    // The name comes before its condition, the reverse of a select alias: "B AS price < 10".
    TW_CHECK(c.items(*node.define, [&](const auto& d) {
      generate_identifier(g, std::get<0>(d));
      write(g, " AS ");
      return generate_guarded(g, std::get<1>(d));
    }));
  }
  if (g.pretty()) {
    --g.indent_level;
    write_newline(g);
  }
  write_char(g, ')');
  if (node.alias) {
    write_space(g);
    // AS appears only when the flag is set, so both ") AS m" and ") m" can be written.
    if (node.alias_explicit_as) write_keyword(g, "AS ");
    generate_identifier(g, *node.alias);
  }
  return {};
}

}  // namespace tarnwick
