// Row producers and the window value functions: UNNEST, LATERAL, ROWS FROM,
// COLUMNS, FILTER over an array, NTILE, NTH_VALUE, FIRST_VALUE, LAST_VALUE.
#include <string>

#include "dialects/mod.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/window_functions.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/sources.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/functions.h"
#include "generator/queries/queries.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

// Three states reach this helper: an absent flag writes nothing, true writes IGNORE NULLS and
// false writes RESPECT NULLS. The leading space is written here, so callers can place the call
// before or after the closing parenthesis without adding one.
void write_null_treatment(Generator& g, const std::optional<bool>& ignore_nulls) {
  if (!ignore_nulls) return;
  write_space(g);
  write_keyword(g, *ignore_nulls ? "IGNORE NULLS" : "RESPECT NULLS");
}

Status write_ordered_items(Generator& g, const std::vector<ast::Ordered>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_ordered(g, items[i]));
  }
  return {};
}

}  // namespace

// Answers true when the position column starts at 0. The evidence is tried from the most to the
// least specific: the node's own flag, an offset alias, the dialect the node was read in, and last
// the target itself. In that last case the answer is the target's own base, so generate_unnest
// finds no mismatch to report.
bool unnest_position_counts_from_zero(const Rec<Kind::Unnest>& node, std::optional<DialectType> source,
                                      bool target_ordinality_keyword) {
  if (node.counts_from_one) return !*node.counts_from_one;
  // A named offset is the zero-based form (rewrites build it so);
  // otherwise the dialect the node was read in decides.
  if (node.offset_alias) return true;
  // A dialect that has the WITH ORDINALITY keyword counts from one, hence the negation: with the
  // keyword the result is false, without it true.
  if (source) return !dialect_for_type(*source).settings->with_ordinality_keyword;
  return !target_ordinality_keyword;
}

// Without a position column the call ends after its optional alias. With one, the base the node
// counts from is compared with the base of the target's spelling, and only matching bases are
// written as WITH ORDINALITY or WITH OFFSET.
Status generate_unnest(Generator& g, const Rec<Kind::Unnest>& node) {
  write_keyword(g, "UNNEST");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  for (const Expression& e : node.expressions) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, e));
  }
  write_char(g, ')');
  auto alias_after = [&](const ast::Identifier& id) {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    generate_identifier(g, id);
  };
  if (!node.with_ordinality) {
    if (node.alias) alias_after(*node.alias);
    return {};
  }
  // WITH OFFSET numbers the elements from zero, WITH ORDINALITY from one:
  // a position column read in one form and written in the other would
  // hold other values (the write-side rewrite moves the references where
  // it can; what is left is reported).
  const bool counts_from_zero =
      unnest_position_counts_from_zero(node, g.source_dialect(), g.s().with_ordinality_keyword);
  // Equality means a mismatch here, because the two flags point in opposite directions. A node
  // counting from zero (true) meets a target whose keyword counts from one (true), or a node
  // counting from one (false) meets a target that writes WITH OFFSET (false). Either way the
  // positions would differ by one.
  if (counts_from_zero == g.s().with_ordinality_keyword) {
    if (node.alias) alias_after(*node.alias);
    write_space(g);
    return report_unsupported(g, "UNNEST position column counted from another base in the target dialect");
  }
  if (g.s().with_ordinality_keyword) {
    write_space(g);
    write_keyword(g, "WITH ORDINALITY");
    if (node.alias) alias_after(*node.alias);
    return {};
  }
  // The alias names the elements and stays before WITH OFFSET: written
  // after it, it would name the offsets instead.
  if (node.alias) alias_after(*node.alias);
  write_space(g);
  write_keyword(g, "WITH OFFSET");
  // An offset alias is written after WITH OFFSET. The default name appears only when the elements
  // have no alias either: UNNEST(x) becomes UNNEST(x) WITH OFFSET AS offset, while UNNEST(x) AS e
  // becomes UNNEST(x) AS e WITH OFFSET.
  if (node.offset_alias) {
    alias_after(*node.offset_alias);
  } else if (!node.alias) {
    write(g, " AS offset");
  }
  return {};
}

namespace {

// An UNNEST node, or a call of UNNEST a rewrite built.
bool unnest_source(const Expression& e) {
  if (e.is(Kind::Unnest)) return true;
  const auto* f = e.get_if<Kind::Function>();
  // A quoted or qualified name may belong to a user's own function, so only the bare word counts,
  // in either letter case.
  return f && !f->quoted && f->qualified_name.empty() && word_equal(f->name, "UNNEST");
}

}  // namespace

// The view form returns early and puts its alias straight after the expression. The other form
// adds the word AS, and it alone handles WITH ORDINALITY and the list of column aliases.
Status generate_lateral(Generator& g, const Rec<Kind::Lateral>& node) {
  if (node.view) {
    write_keyword(g, "LATERAL VIEW");
    if (node.outer) write_keyword(g, " OUTER");
    write_space(g);
    TW_CHECK(generate_guarded(g, node.this_));
    if (node.alias) {
      write_space(g);
      generate_user_name(g, *node.alias, node.alias_quoted);
    }
    return {};
  }
  // The word LATERAL is dropped only when three things hold together: the target accepts a bare
  // UNNEST, the source is an UNNEST, and the node did not come as a cross apply. If one of them
  // fails, the word is written.
  if (!(g.f().lateral_unnest_bare && unnest_source(node.this_) && !node.cross_apply)) {
    write_keyword(g, "LATERAL");
    write_space(g);
  }
  TW_CHECK(generate_guarded(g, node.this_));
  // An UNNEST that counts its positions writes WITH ORDINALITY itself.
  const auto* unnest = node.this_.get_if<Kind::Unnest>();
  if (node.ordinality && !(unnest && unnest->with_ordinality)) write_keyword(g, " WITH ORDINALITY");
  if (node.alias) {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    generate_user_name(g, *node.alias, node.alias_quoted);
    // The column list belongs to the table alias, as in AS t(a, b), so it is written only inside
    // this branch.
    if (!node.column_aliases.empty()) {
      write_char(g, '(');
      for (std::size_t i = 0; i < node.column_aliases.size(); ++i) {
        if (i) write(g, ", ");
        generate_user_name(g, node.column_aliases[i], false);
      }
      write_char(g, ')');
    }
  }
  return {};
}

Status generate_rows_from(Generator& g, const Rec<Kind::RowsFrom>& node) {
  write_keyword(g, "ROWS FROM");
  write(g, " (");
  for (std::size_t i = 0; i < node.expressions.size(); ++i) {
    if (i) write(g, ", ");
    const Expression& e = node.expressions[i];
    // A tuple of exactly two expressions stands for an item and what follows its AS, so (f, d) is
    // written as f AS d. Tuples of another size, and other expressions, are written as they are.
    if (const auto* t = e.get_if<Kind::Tuple>(); t && t->expressions.size() == 2) {
      TW_CHECK(generate_guarded(g, t->expressions[0]));
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      TW_CHECK(generate_guarded(g, t->expressions[1]));
    } else {
      TW_CHECK(generate_guarded(g, e));
    }
  }
  write_char(g, ')');
  if (node.ordinality) write_keyword(g, " WITH ORDINALITY");
  if (node.alias) {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.alias));
  }
  return {};
}

Status generate_columns(Generator& g, const Rec<Kind::Columns>& node) {
  if (node.unpack) {
    // The star is written only for a literal true. A false literal or another kind of expression
    // in this field leaves the call without it.
    if (const auto* b = node.unpack->get_if<Kind::Boolean>(); b && b->value_) write_char(g, '*');
  }
  write_keyword(g, "COLUMNS");
  if (g.f().select_for_collation_and_hint_forms) write_space(g);
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, node.this_));
  write_char(g, ')');
  return {};
}

Status generate_array_filter(Generator& g, const Rec<Kind::ArrayFilter>& node) {
  write_keyword(g, "FILTER");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, node.filter));
  write_char(g, ')');
  return {};
}

Status generate_ntile(Generator& g, const Rec<Kind::NTile>& node) {
  write_keyword(g, "NTILE");
  write_char(g, '(');
  // The bucket count is optional; with neither a count nor an ordering the result is NTILE().
  if (node.num_buckets) TW_CHECK(generate_first_argument(g, *node.num_buckets));
  if (node.order_by) {
    write_keyword(g, " ORDER BY ");
    TW_CHECK(write_ordered_items(g, *node.order_by));
  }
  write_char(g, ')');
  return {};
}

// The parts after the closing parenthesis have a fixed order: FROM FIRST or FROM LAST, then the
// null treatment, as in NTH_VALUE(x, 2) FROM LAST IGNORE NULLS. Targets that keep the null
// treatment inside the call get it after the offset instead, and the flag read once here makes
// sure it is written in one place only.
Status generate_nth_value(Generator& g, const Rec<Kind::NthValue>& node) {
  const bool inside = g.s().null_treatment_inside_call;
  write_keyword(g, "NTH_VALUE");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, node.offset));
  if (inside) write_null_treatment(g, node.ignore_nulls);
  write_char(g, ')');
  if (node.from_first) {
    if (g.f().nth_value_from_first) {
      write_space(g);
      write_keyword(g, *node.from_first ? "FROM FIRST" : "FROM LAST");
    } else if (!*node.from_first) {
      // FROM FIRST is every target's default; FROM LAST changes the result,
      // so leaving it out is reported.
      TW_CHECK(note_unsupported(g, "NTH_VALUE ... FROM LAST is not supported"));
    }
  }
  if (!inside) write_null_treatment(g, node.ignore_nulls);
  return {};
}

// The caller supplies the function name, so functions that share this record's shape share this
// writer.
Status generate_value_function(Generator& g, std::string_view name, const Rec<Kind::FirstValue>& node) {
  // Targets with a boolean argument get IGNORE NULLS as a second argument, for example
  // FIRST_VALUE(x, TRUE). An absent flag or RESPECT NULLS does not take this path and goes on to
  // the general form below.
  if (g.f().ignore_nulls_argument && node.ignore_nulls.value_or(false)) {
    write_keyword(g, name);
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, node.this_));
    write(g, ", ");
    write_keyword(g, "TRUE");
    write_char(g, ')');
    return {};
  }
  const bool inside = g.s().null_treatment_inside_call;
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  if (!node.order_by.empty()) {
    write_space(g);
    write_keyword(g, "ORDER BY");
    write_space(g);
    TW_CHECK(write_ordered_items(g, node.order_by));
  }
  if (inside) write_null_treatment(g, node.ignore_nulls);
  write_char(g, ')');
  if (!inside) write_null_treatment(g, node.ignore_nulls);
  return {};
}

namespace {}  // namespace

// Writes the name, DISTINCT, the arguments, then ORDER BY and LIMIT inside the parentheses, and
// FILTER after them. The null treatment has two possible places, inside the call or behind it, and
// the target's flags choose one of them or none.
Status generate_aggregate_function(Generator& g, const Rec<Kind::AggregateFunction>& node) {
  if (source_means(node.source_dialect, &ParserFeatures::semantics_need_verified_mapping) &&
      !g.f().source_function_mapping_skipped) {
    return unsupported_for_dialect_error(g,
                                         "HANA aggregate " + node.name + " has no verified target mapping");
  }
  const GeneratorFeatures& f = g.f();
  // Targets that spell these two functions differently supply the name. If they supply none, the
  // function falls through to the last branch, where it is checked like other names copied across.
  if (word_equal(node.name, "min_by") && !f.min_by_name.empty()) {
    write(g, f.min_by_name);
  } else if (word_equal(node.name, "max_by") && !f.max_by_name.empty()) {
    write(g, f.max_by_name);
  } else {
    // An aggregate copied across by its plain name: the target must have it.
    TW_CHECK(check_copied_call(g, node.name, node.source_dialect ? node.source_dialect : g.source_dialect(),
                               CopiedCall::ByName, {Kind::AggregateFunction, &node}));
    TW_CHECK(write_call_name(g, apply_function_name_case(g, node.name)));
  }
  write_char(g, '(');
  if (node.distinct) {
    write_keyword(g, "DISTINCT");
    write_space(g);
  }
  // Where COUNT(DISTINCT a, b) is not available, the arguments are folded into one: COUNT(DISTINCT
  // CASE WHEN a IS NULL THEN NULL WHEN b IS NULL THEN NULL ELSE (a, b) END). The NULL branches
  // matter because COUNT skips NULL, and a row with a NULL in one of the arguments must not be
  // counted.
  if (word_equal(node.name, "count") && node.distinct && node.args.size() >= 2 &&
      !g.s().multi_argument_count_distinct) {
    write_keyword(g, "CASE");
    for (const Expression& a : node.args) {
      write_space(g);
      write_keyword(g, "WHEN");
      write_space(g);
      TW_CHECK(generate_guarded(g, a));
      write_space(g);
      write_keyword(g, "IS NULL THEN NULL");
    }
    write_space(g);
    write_keyword(g, "ELSE");
    write(g, " (");
    TW_CHECK(generate_list(g, node.args));
    write_char(g, ')');
    write_space(g);
    write_keyword(g, "END");
  } else {
    TW_CHECK(node.distinct ? generate_list(g, node.args) : generate_argument_list(g, node.args));
  }
  const bool unsupported = f.aggregate_null_treatment_unsupported;
  // The second flag overrides the first: a target with these forms gets the null treatment after
  // the parenthesis even if its settings ask for it inside.
  const bool inside = g.s().null_treatment_inside_call && !f.settings_format_and_final_forms;
  if (node.ignore_nulls && unsupported && *node.ignore_nulls) {
    // RESPECT NULLS is every aggregate's default; IGNORE NULLS changes the
    // result, so its loss is reported.
    TW_CHECK(note_unsupported(g, "IGNORE NULLS is not supported for this aggregate"));
  }
  if (inside && !unsupported) write_null_treatment(g, node.ignore_nulls);
  if (!node.order_by.empty()) {
    write_space(g);
    write_keyword(g, "ORDER BY");
    write_space(g);
    TW_CHECK(write_ordered_items(g, node.order_by));
  }
  if (node.limit) {
    // The refusal applies only when the source dialect is known and differs from the target. Text
    // without a known source, or written back to its own dialect, keeps its LIMIT.
    if (!f.aggregate_limit && g.source_dialect() && !g.reads_own_dialect())
      TW_CHECK(refuse(g, "LIMIT inside an aggregate"));
    write_space(g);
    write_keyword(g, "LIMIT");
    write_space(g);
    // A pair is written without the tuple's parentheses, so (2, 5) gives LIMIT 2, 5.
    if (const auto* t = node.limit->get_if<Kind::Tuple>(); t && t->expressions.size() == 2) {
      TW_CHECK(generate_guarded(g, t->expressions[0]));
      write(g, ", ");
      TW_CHECK(generate_guarded(g, t->expressions[1]));
    } else {
      TW_CHECK(generate_guarded(g, *node.limit));
    }
  }
  write_char(g, ')');
  // One flag orders the two trailing parts: f(x) FILTER (...) IGNORE NULLS when it is set, f(x)
  // IGNORE NULLS FILTER (...) when it is not. The two filter lines have opposite conditions, so
  // the filter is written once.
  const bool filter_first = f.null_treatment_after_filter;
  if (node.filter && filter_first) TW_CHECK(generate_aggregate_filter(g, *node.filter));
  if (!inside && !unsupported) write_null_treatment(g, node.ignore_nulls);
  if (node.filter && !filter_first) TW_CHECK(generate_aggregate_filter(g, *node.filter));
  return {};
}

}  // namespace tarnwick

namespace tarnwick {

Status generate_unpivot(Generator& g, const Rec<Kind::Unpivot>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  write_keyword(g, " UNPIVOT");
  // An absent flag writes neither phrase, so the target's default applies. The keywords carry
  // their own spaces on both sides.
  if (node.include_nulls) write_keyword(g, *node.include_nulls ? " INCLUDE NULLS " : " EXCLUDE NULLS ");
  write_char(g, '(');
  // The inner parentheses follow the flag on the node, not the number of columns. With the flag
  // and one extra column the text reads ((a, b) FOR n IN (c, d)).
  if (node.value_column_parenthesized) write_char(g, '(');
  generate_identifier(g, node.value_column);
  for (const auto& extra : node.extra_value_columns) {
    write(g, ", ");
    generate_identifier(g, extra);
  }
  if (node.value_column_parenthesized) write_char(g, ')');
  write_keyword(g, " FOR ");
  generate_identifier(g, node.name_column);
  write_keyword(g, " IN ");
  write_char(g, '(');
  TW_CHECK(generate_list(g, node.columns));
  // Closes two levels at once: the IN list and the parenthesis opened right after UNPIVOT.
  write(g, "))");
  if (node.alias) {
    write_keyword(g, " AS ");
    generate_identifier(g, *node.alias);
    TW_CHECK(generate_column_alias_list(g, node.alias_columns));
  }
  return {};
}

Status generate_unpivot_columns(Generator& g, const Rec<Kind::UnpivotColumns>& node) {
  // A Null node in this field means that there is no name part, so only the VALUE list is written.
  if (!node.this_.is(Kind::Null)) {
    write_keyword(g, "NAME");
    write_space(g);
    TW_CHECK(generate_guarded(g, node.this_));
  }
  if (!node.expressions.empty()) {
    write_keyword(g, " VALUE ");
    TW_CHECK(generate_list(g, node.expressions));
  }
  return {};
}

}  // namespace tarnwick
