// Column lists of SQL/JSON table functions and the MergeTree TTL clause:
// clauses whose pretty layout breaks a list over lines.
#include <string>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/sources.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/functions.h"
#include "generator/queries/queries.h"
#include "generator/types/data_types.h"

namespace tarnwick {

// Writes the COLUMNS list in one of two ways. Compact output and an empty list go straight to
// generate_list, while pretty output renders every definition to a string before it writes the
// first one, because the layout depends on their combined length.
Status generate_json_schema(Generator& g, const Rec<Kind::JSONSchema>& node) {
  write_keyword(g, "COLUMNS");
  if (g.f().select_for_collation_and_hint_forms) write_space(g);
  write_char(g, '(');
  if (!g.pretty() || node.expressions.empty()) {
    TW_CHECK(generate_list(g, node.expressions));
    write_char(g, ')');
    return {};
  }
  // Each definition is rendered first; the list breaks over lines only when
  // their texts together pass the line width.
  std::vector<std::string> texts;
  std::size_t total = 0;
  for (const Expression& e : node.expressions) {
    // Rendering into a separate generator leaves g.output untouched until the layout is chosen.
    // pretty_mode is copied over so that the measured text is the text that gets written.
    Generator nested = nested_generator(g);
    nested.pretty_mode = g.pretty_mode;
    TW_CHECK(generate_guarded(nested, e));
    // The size has to be read before the move on the next line, which leaves the nested output
    // unspecified.
    total += nested.output.size();
    texts.push_back(std::move(nested.output));
  }
  // The sum counts the definitions alone, not the ", " between them, and the test is strict. With
  // a width of 80, two texts of 40 stay on one line, while 40 and 41 break.
  if (total > g.s().max_text_width) {
    write_newline(g);
    // The level is raised for the definitions and lowered before the closing parenthesis, which
    // therefore lines up with the clause. Nothing in between can return early, so the two steps
    // stay balanced.
    ++g.indent_level;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i) {
        write_char(g, ',');
        write_newline(g);
      }
      write_indent(g);
      write(g, texts[i]);
    }
    write_newline(g);
    --g.indent_level;
    write_indent(g);
  } else {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i) write(g, ", ");
      write(g, texts[i]);
    }
  }
  write_char(g, ')');
  return {};
}

Status generate_json_column_def(Generator& g, const Rec<Kind::JSONColumnDef>& node) {
  const bool hana = g.f().select_for_collation_and_hint_forms;
  // Both refusals come before the first write, so a refused column leaves no partial text in the
  // output.
  if (source_means(node.source_dialect, &ParserFeatures::semantics_need_verified_mapping) && !hana) {
    return unsupported_for_dialect_error(g,
                                         "SQL/JSON path and error semantics have no verified target mapping");
  }
  if (node.options && !hana) {
    return unsupported_for_dialect_error(g, "SQL/JSON behavior options have no verified target mapping");
  }
  // A nested schema ends the definition here: it takes only an optional path and its own column
  // list, and the type, encoding and behavior parts below are not reached.
  if (node.nested_schema) {
    write_keyword(g, "NESTED");
    if (node.path) {
      write_space(g);
      write_keyword(g, "PATH");
      write_space(g);
      TW_CHECK(generate_guarded(g, *node.path));
    }
    write_space(g);
    return generate_guarded(g, *node.nested_schema);
  }
  if (node.this_) TW_CHECK(generate_guarded(g, *node.this_));
  if (node.data_type) {
    write_space(g);
    // A missing target counts as Generic. Only the status of the remap is used, so a type it
    // refuses stops the column before any type text is written.
    if (!hana)
      TW_CHECK(remap_data_type_for_dialect(*node.data_type, g.target().value_or(DialectType::Generic)));
    TW_CHECK(write_data_type(g, *node.data_type));
  }
  if (node.kind) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *node.kind));
  }
  if (node.format_json) {
    write_space(g);
    write_keyword(g, "FORMAT JSON");
  }
  if (node.encoding) {
    write(g, " ENCODING ");
    TW_CHECK(write_sql_fragment(g, *node.encoding));
  }
  if (node.path) {
    write_space(g);
    write_keyword(g, "PATH");
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.path));
  }
  if (node.ordinality) {
    write_space(g);
    write_keyword(g, "FOR ORDINALITY");
  }
  // With options present, this point is reached only when the hana flag is set, since other
  // targets were refused above.
  if (node.options) TW_CHECK(generate_json_on_behavior(g, *node.options));
  return {};
}

namespace {

// Puts a comma and newline between items but none after the last, so the caller starts the next
// clause with its own newline. The level is a parameter because the GROUP BY and SET callers write
// one level deeper than g.indent_level.
Status write_items_on_lines(Generator& g, const std::vector<Expression>& items, std::size_t level) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) {
      write_char(g, ',');
      write_newline(g);
    }
    write_indent_levels(g, level);
    TW_CHECK(generate_guarded(g, items[i]));
  }
  return {};
}

}  // namespace

Status generate_merge_tree_ttl(Generator& g, const Rec<Kind::MergeTreeTTL>& node) {
  write_keyword(g, "TTL");
  // The broken layout needs both pretty output and a target with the feature; every other
  // combination gets the one-line form.
  if (!g.pretty() || !g.f().settings_format_and_final_forms) {
    write_space(g);
    TW_CHECK(generate_list(g, node.expressions));
    if (node.where_) {
      write_space(g);
      TW_CHECK(generate_guarded(g, *node.where_));
    }
    if (node.group) {
      write_space(g);
      TW_CHECK(generate_guarded(g, *node.group));
    }
    if (node.aggregates) {
      write_space(g);
      write_keyword(g, "SET");
      write_space(g);
      // The tuple is opened and its members are listed directly, so the assignments follow SET as
      // a plain list.
      if (const auto* t = node.aggregates->get_if<Kind::Tuple>()) {
        TW_CHECK(generate_list(g, t->expressions));
      } else {
        TW_CHECK(generate_guarded(g, *node.aggregates));
      }
    }
    return {};
  }
  const std::size_t level = g.indent_level;
  write_newline(g);
  // The level is raised while the expressions are written so that anything inside them that reads
  // g.indent_level starts from the item depth. It goes back down before WHERE, which sits at the
  // level of TTL.
  g.indent_level = level + 1;
  TW_CHECK(write_items_on_lines(g, node.expressions, level + 1));
  g.indent_level = level;
  if (node.where_) {
    write_newline(g);
    write_indent_levels(g, level);
    // A Where node is opened so that its keyword and condition land on separate lines. Any other
    // kind is generated whole on the clause's line.
    if (const auto* w = node.where_->get_if<Kind::Where>()) {
      write_keyword(g, "WHERE");
      write_newline(g);
      write_indent_levels(g, level + 1);
      TW_CHECK(generate_guarded(g, w->this_));
    } else {
      TW_CHECK(generate_guarded(g, *node.where_));
    }
  }
  if (node.group) {
    write_newline(g);
    write_indent_levels(g, level);
    if (const auto* grp = node.group->get_if<Kind::Group>()) {
      write_keyword(g, "GROUP BY");
      write_newline(g);
      TW_CHECK(write_items_on_lines(g, grp->expressions, level + 1));
    } else {
      TW_CHECK(generate_guarded(g, *node.group));
    }
  }
  if (node.aggregates) {
    write_newline(g);
    write_indent_levels(g, level);
    write_keyword(g, "SET");
    write_newline(g);
    if (const auto* t = node.aggregates->get_if<Kind::Tuple>()) {
      TW_CHECK(write_items_on_lines(g, t->expressions, level + 1));
    } else {
      write_indent_levels(g, level + 1);
      TW_CHECK(generate_guarded(g, *node.aggregates));
    }
  }
  g.indent_level = level;
  return {};
}

}  // namespace tarnwick
