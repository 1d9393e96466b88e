// LISTAGG with its overflow behaviour, WITHIN GROUP, XMLTABLE and the HANA
// hierarchy function.
#include <string>
#include <string_view>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/xml_functions.h"
#include "generator/core/features.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/functions.h"
#include "generator/expressions/statement_functions.h"

namespace tarnwick {

namespace {

// Writes the clause from its leading space on, so the caller adds none. Whatever is not Truncate
// comes out as ERROR. With a filler of '...' and the count kept, the result is ON OVERFLOW
// TRUNCATE '...' WITH COUNT.
Status write_overflow(Generator& g, const ast::ListAggOverflow& overflow) {
  write_keyword(g, " ON OVERFLOW ");
  const auto* truncate = std::get_if<ast::ListAggOverflow::Truncate>(&overflow.value);
  if (!truncate) {
    write_keyword(g, "ERROR");
    return {};
  }
  write_keyword(g, "TRUNCATE");
  if (truncate->filler) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *truncate->filler));
  }
  // One of the two endings is written for every TRUNCATE, so the output never leans on the
  // target's default.
  write_keyword(g, truncate->with_count ? " WITH COUNT" : " WITHOUT COUNT");
  return {};
}

// Vertica's USING PARAMETERS list: separator, byte limit, overflow.
Status write_vertica_parameters(Generator& g, const Rec<Kind::ListAgg>& node) {
  // Shared by the calls to start: the first one writes USING PARAMETERS, later ones a comma. With
  // no field set nothing is written, so the call has no empty parameter list. A separator ';' and
  // a limit of 100 give USING PARAMETERS separator = ';', max_length = 100.
  bool any = false;
  auto start = [&](std::string_view name) {
    if (any) {
      write(g, ", ");
    } else {
      write_space(g);
      write_keyword(g, "USING PARAMETERS");
      write_space(g);
    }
    any = true;
    write(g, name);
    write(g, " = ");
  };
  if (node.separator) {
    start("separator");
    TW_CHECK(generate_guarded(g, *node.separator));
  }
  if (node.max_length) {
    start("max_length");
    TW_CHECK(generate_guarded(g, *node.max_length));
  }
  if (node.on_overflow) {
    start("on_overflow");
    // Here the overflow is a quoted string value, not the keywords that write_overflow uses.
    write(g, std::holds_alternative<ast::ListAggOverflow::Error>(node.on_overflow->value) ? "'ERROR'"
                                                                                          : "'TRUNCATE'");
  }
  return {};
}

}  // namespace

Status generate_list_agg(Generator& g, const Rec<Kind::ListAgg>& node) {
  const bool vertica_target = g.f().listagg_using_parameters;
  // A node with no source dialect counts as one without USING PARAMETERS; the test comes first
  // because the features are looked up from that dialect.
  const bool vertica_source =
      node.source_dialect && generator_features(node.source_dialect).listagg_using_parameters;
  // Both sides must have the parameter form or both lack it. A plain LISTAGG(x) with no limit and
  // no overflow clause is refused too when they differ, and this is settled before any output is
  // written.
  if (vertica_target != vertica_source) {
    return unsupported_for_dialect_error(g, "Vertica LISTAGG byte limit and overflow behavior");
  }
  write_keyword(g, "LISTAGG");
  write_char(g, '(');
  if (node.distinct) write_keyword(g, "DISTINCT ");
  TW_CHECK(generate_guarded(g, node.this_));
  // Past the check above, neither side has USING PARAMETERS here, so a limit has nowhere to go and
  // is an error instead of being dropped.
  if (node.max_length && !vertica_target)
    return unsupported_for_dialect_error(g, "Vertica LISTAGG byte limit");
  // This branch writes the separator, limit and overflow together, which is why the overflow step
  // below leaves such a target out.
  if (vertica_target) {
    TW_CHECK(write_vertica_parameters(g, node));
  } else if (node.separator) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *node.separator));
  } else if (g.f().listagg_default_separator) {
    // The node names no separator, so the comma is spelled out: LISTAGG(x) becomes LISTAGG(x,
    // ',').
    write(g, ", ','");
  }
  if (node.on_overflow && !vertica_target) {
    // Without the clause the target keeps its own overflow behaviour.
    if (g.f().listagg_on_overflow) {
      TW_CHECK(write_overflow(g, *node.on_overflow));
    } else {
      // The clause is dropped: its note stands where it stood.
      write_space(g);
      TW_CHECK(report_unsupported(g, "LISTAGG ON OVERFLOW has no form in the target"));
    }
  }
  // The ordering goes either before the closing parenthesis, LISTAGG(x, ',' ORDER BY y), or after
  // it, LISTAGG(x, ',') WITHIN GROUP (ORDER BY y). Each branch closes the call itself.
  if (g.f().listagg_order_inside) {
    if (node.order_by) {
      write_keyword(g, " ORDER BY ");
      TW_CHECK(write_ordered_items(g, *node.order_by));
    }
    write_char(g, ')');
  } else {
    write_char(g, ')');
    if (node.order_by) {
      write_keyword(g, " WITHIN GROUP");
      write(g, " (");
      write_keyword(g, "ORDER BY ");
      TW_CHECK(write_ordered_items(g, *node.order_by));
      write_char(g, ')');
    }
  }
  // The filter comes last, after WITHIN GROUP where there is one.
  if (node.filter) TW_CHECK(generate_aggregate_filter(g, *node.filter));
  return {};
}

// Gives the same words as the truncate half of write_overflow, but without ON OVERFLOW in front.
Status generate_overflow_truncate_behavior(Generator& g, const Rec<Kind::OverflowTruncateBehavior>& node) {
  write_keyword(g, "TRUNCATE");
  if (node.this_) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.this_));
  }
  write_keyword(g, node.with_count ? " WITH COUNT" : " WITHOUT COUNT");
  return {};
}

// For an ordering held in a node of its own around the function; generate_list_agg writes its own
// clause from order_by. The ordering is not optional here, so the clause is always written.
Status generate_within_group(Generator& g, const Rec<Kind::WithinGroup>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  write_keyword(g, " WITHIN GROUP");
  write(g, " (");
  write_keyword(g, "ORDER BY ");
  TW_CHECK(write_ordered_items(g, node.order_by));
  write_char(g, ')');
  return {};
}

namespace {

// Ends with a comma and a space, so the row expression must follow directly. A tuple is a list of
// namespaces; anything else is a single one.
Status write_namespaces(Generator& g, const Expression& namespaces) {
  write_keyword(g, "XMLNAMESPACES");
  write_char(g, '(');
  auto item = [&](const Expression& e) -> Status {
    // An entry without an alias has no prefix and is therefore the default namespace.
    if (!e.is(Kind::Alias)) write_keyword(g, "DEFAULT ");
    return generate_guarded(g, e);
  };
  if (const auto* tuple = namespaces.get_if<Kind::Tuple>()) {
    for (std::size_t i = 0; i < tuple->expressions.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(item(tuple->expressions[i]));
    }
  } else {
    TW_CHECK(item(namespaces));
  }
  write(g, "), ");
  return {};
}

// The indent is taken from the current level, so callers change indent_level before calling this.
void new_line(Generator& g) {
  write_newline(g);
  write_indent(g);
}

// PASSING arguments or columns, one a line one level deeper.
Status write_pretty_items(Generator& g, const std::vector<Expression>& items) {
  ++g.indent_level;
  for (std::size_t i = 0; i < items.size(); ++i) {
    new_line(g);
    TW_CHECK(generate_guarded(g, items[i]));
    // The comma ends the line of each item but the last.
    if (i + 1 < items.size()) write_char(g, ',');
  }
  --g.indent_level;
  return {};
}

}  // namespace

Status generate_xml_table(Generator& g, const Rec<Kind::XMLTable>& node) {
  const bool pretty = g.pretty();
  write_keyword(g, "XMLTABLE");
  write_char(g, '(');
  if (pretty) {
    ++g.indent_level;
    new_line(g);
  }
  if (node.namespaces) TW_CHECK(write_namespaces(g, *node.namespaces));
  TW_CHECK(generate_guarded(g, node.this_));
  if (node.passing) {
    // A tuple stands for several arguments and is unwrapped, so its own parentheses are not
    // written: (a, b) gives PASSING a, b.
    const auto* tuple = node.passing->get_if<Kind::Tuple>();
    if (pretty) {
      new_line(g);
      write_keyword(g, "PASSING");
      if (tuple) {
        TW_CHECK(write_pretty_items(g, tuple->expressions));
      } else {
        // Gives a single argument the layout write_pretty_items gives a list of one.
        ++g.indent_level;
        new_line(g);
        TW_CHECK(generate_guarded(g, *node.passing));
        --g.indent_level;
      }
    } else {
      write_keyword(g, " PASSING ");
      if (tuple) {
        TW_CHECK(generate_list(g, tuple->expressions));
      } else {
        TW_CHECK(generate_guarded(g, *node.passing));
      }
    }
  }
  if (node.by_ref) {
    if (pretty) {
      new_line(g);
    } else {
      write_space(g);
    }
    write_keyword(g, "RETURNING SEQUENCE BY REF");
  }
  if (!node.columns.empty()) {
    if (pretty) {
      new_line(g);
      write_keyword(g, "COLUMNS");
      TW_CHECK(write_pretty_items(g, node.columns));
    } else {
      write_keyword(g, " COLUMNS ");
      TW_CHECK(generate_list(g, node.columns));
    }
  }
  if (pretty) {
    // The level drops before the line break, so the closing parenthesis lines up one level outside
    // the contents.
    --g.indent_level;
    new_line(g);
  }
  write_char(g, ')');
  return {};
}

Status generate_hierarchy(Generator& g, const Rec<Kind::Hierarchy>& node) {
  if (!g.f().call_json_options_and_hierarchy_forms) {
    return unsupported_for_dialect_error(g, "HANA hierarchy has no verified target mapping");
  }
  TW_CHECK(write_sql_fragment(g, node.name));
  write(g, "(SOURCE ");
  TW_CHECK(generate_guarded(g, node.source));
  if (node.start) {
    write(g, " START WHERE ");
    TW_CHECK(generate_guarded(g, *node.start));
  }
  if (!node.siblings.empty()) {
    write(g, " SIBLING ORDER BY ");
    TW_CHECK(write_ordered_items(g, node.siblings));
  }
  if (node.depth) {
    write(g, " DEPTH ");
    TW_CHECK(generate_guarded(g, *node.depth));
  }
  // The array order is the output order. It points at the node's fields, so the texts are not
  // copied.
  const std::pair<std::string_view, const std::optional<std::string>*> words[] = {
      {"MULTIPARENT", &node.multiparent}, {"ORPHAN", &node.orphan}, {"CYCLE", &node.cycle}};
  for (const auto& [word, text] : words) {
    // There are three cases: an absent field writes nothing, an empty text writes the word alone,
    // and any other text follows the word. An orphan text of ROOT gives ORPHAN ROOT.
    if (!*text) continue;
    write_space(g);
    write(g, word);
    if (!(*text)->empty()) {
      write_space(g);
      TW_CHECK(write_sql_fragment(g, **text));
    }
  }
  // No keyword is added here, so the field must hold the whole cache clause.
  if (node.cache) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *node.cache));
  }
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
