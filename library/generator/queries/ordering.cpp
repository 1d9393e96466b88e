// Ordering items and clauses, null placement per target (written, left to
// the target's default, or emulated by a leading CASE key), WITH FILL, the
// Vertica top-level null-ordering keys, and window specifications.
#include <string>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/indented_items.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/queries/queries.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/aggregate_kinds.h"
#include "tree/operator_kinds.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

// Lets generate_ordered skip the CASE key for random calls, since that key would evaluate the call
// a second time.
bool is_random_call(const Expression& e) { return e.is(Kind::Random) || e.is(Kind::Rand); }

// A positional ordinal: digits with at most one leading "+", fitting 64 bits.
std::optional<std::uint64_t> ordinal_value(const Expression& e) {
  // Accepts "2" and "+2" as 2; "-1", "1.0" and a lone "+" give no value. Zero is returned like any
  // other number, so a caller that indexes with the result must exclude it.
  const auto* lit = e.get_if<Kind::Literal>();
  const auto* n = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
  if (!n) return std::nullopt;
  std::string_view text = n->_0;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    if (__builtin_mul_overflow(value, 10u, &value) ||
        __builtin_add_overflow(value, unsigned(c - '0'), &value)) {
      return std::nullopt;
    }
  }
  return value;
}

// Matches only a Var node. A column that happens to be named all is still an ordinary sort key.
bool is_all_var(const Expression& e) {
  const auto* v = e.get_if<Kind::Var>();
  return v && word_equal(v->this_, "all");
}

// Whether a NULLS clause is written for the placement asked.
bool nulls_clause_written(const Generator& g, const ast::Ordered& item) {
  // The placement is read without a test, so callers must check that nulls_first is set.
  const bool first = *item.nulls_first;
  // The pretty entry writes every placement asked for, defaults included.
  const bool forced = g.pretty_mode;
  switch (g.f().nulls_sort) {
    // The default here puts NULLs last in both directions, so only NULLS FIRST has to be spelled
    // out.
    case NullsSort::Last:
      return first || forced;
    case NullsSort::Large:
      // NULL counts as the largest value, so it comes last ascending and first descending. x DESC
      // NULLS FIRST is therefore the default and loses its clause, while x DESC NULLS LAST keeps
      // it.
      if (item.desc) return !first || forced;
      return first || forced;
    // Every requested placement is written for these targets, including one that equals the
    // default.
    case NullsSort::Small:
      break;
  }
  return true;
}

// Tuples are flattened by recursion, since the caller already supplies the surrounding
// parentheses. An alias is written name first, as in total AS total + 1, the reverse of a select
// list.
Status generate_interpolate_item(Generator& g, const Expression& e) {
  if (const auto* t = e.get_if<Kind::Tuple>()) {
    for (std::size_t i = 0; i < t->expressions.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_interpolate_item(g, t->expressions[i]));
    }
    return {};
  }
  if (const auto* a = e.get_if<Kind::Alias>()) {
    generate_identifier(g, a->alias);
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    return generate_guarded(g, a->this_);
  }
  return generate_guarded(g, e);
}

Status write_ordered_list(Generator& g, const std::vector<ast::Ordered>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_ordered(g, items[i]));
  }
  return {};
}

}  // namespace

// Forces quotes on a name that is not a plain word even if it came unquoted, because it could not
// be read back otherwise.
void generate_user_name(Generator& g, std::string_view name, bool quoted) {
  generate_name(g, name, quoted || !is_plain_word(name));
}

// Gives "None" or "Some(Name)" for refusal messages. The table is indexed by the enum's value, so
// the order of TW_DIALECTS must match the order of DialectType.
std::string target_debug_name(const Generator& g) {
  static constexpr std::string_view kDebugNames[] = {
#define TW_DIALECT_DEBUG_NAME(Enum, name) #Enum,
      TW_DIALECTS(TW_DIALECT_DEBUG_NAME)
#undef TW_DIALECT_DEBUG_NAME
  };
  const auto target = g.target();
  if (!target) return "None";
  std::string out = "Some(";
  out += kDebugNames[static_cast<std::size_t>(*target)];
  out += ')';
  return out;
}

// Writes one sort key in a fixed order: an optional CASE key, the expression, the direction, the
// null placement, WITH FILL and NULLS AUTO. One item can thus become two entries in the list.
Status generate_ordered(Generator& g, const ast::Ordered& item) {
  const bool emulated =
      item.nulls_first && !g.s().null_ordering_supported && g.f().fetch_next_apply_and_option_forms;
  // Only ascending with NULLs last and descending with NULLs first need the extra key. The other
  // two requests match a target that sorts NULL lowest and add no text.
  if (emulated && *item.nulls_first == item.desc && !is_random_call(item.this_)) {
    // A position cannot go into the CASE: 2 IS NULL would test the number and not the second
    // column. The item is noted and then written without its placement.
    if (ordinal_value(item.this_)) {
      TW_CHECK(note_unsupported(g, *item.nulls_first
                                       ? "'NULLS FIRST' translation not supported with positional ordering"
                                       : "'NULLS LAST' translation not supported with positional ordering"));
    } else {
      // x with NULLs last becomes CASE WHEN x IS NULL THEN 1 ELSE 0 END, x, so NULL rows get 1 and
      // sort after the rest. For x DESC with NULLs first the CASE key is also DESC, which brings
      // the rows with 1 to the front.
      write_keyword(g, "CASE WHEN");
      write_space(g);
      TW_CHECK(generate_guarded(g, item.this_));
      write_space(g);
      write_keyword(g, "IS NULL THEN 1 ELSE 0 END");
      if (*item.nulls_first) {
        write_space(g);
        write_keyword(g, "DESC");
      }
      write(g, ", ");
    }
  }
  if (is_all_var(item.this_)) {
    // ALL stands for the whole select list, which is not available here, so a target without the
    // keyword cannot be served by rewriting.
    if (!g.f().order_by_all) {
      return refuse("ORDER BY ALL must be expanded before generation", target_debug_name(g));
    }
    write_keyword(g, "ALL");
  } else {
    TW_CHECK(generate_guarded(g, item.this_));
  }
  if (item.desc) {
    write_space(g);
    write_keyword(g, "DESC");
  } else if (item.explicit_asc) {
    write_space(g);
    write_keyword(g, "ASC");
  }
  // The test of nulls_first must stay ahead of nulls_clause_written, which reads the value
  // unchecked. An emulated item never gets a NULLS clause, as its target has none.
  if (item.nulls_first && !emulated && nulls_clause_written(g, item)) {
    write_space(g);
    write_keyword(g, "NULLS");
    write_space(g);
    write_keyword(g, *item.nulls_first ? "FIRST" : "LAST");
  }
  if (item.with_fill) {
    write_space(g);
    TW_CHECK(generate_with_fill(g, *item.with_fill));
  }
  // NULLS AUTO is written only when no explicit placement competes with it and the target has the
  // form.
  if (item.nulls_auto) {
    if (item.nulls_first || !g.f().nulls_auto_and_case_null_keys) {
      // Below raise the key is written with its other placement, noted.
      if (g.unsupported_level() >= ErrorLevel::Raise) {
        return refuse("Vertica NULLS AUTO", target_debug_name(g));
      }
      return report_unsupported(g, "Vertica NULLS AUTO");
    }
    write(g, " NULLS AUTO");
  }
  return {};
}

Status generate_with_fill(Generator& g, const ast::WithFill& fill) {
  write_keyword(g, "WITH FILL");
  // The table fixes the order of the parts whatever order the source used. It holds pointers so
  // that the optional expressions are not copied.
  const std::pair<const std::optional<Expression>*, std::string_view> parts[] = {
      {&fill.from_, "FROM"}, {&fill.to, "TO"}, {&fill.step, "STEP"}, {&fill.staleness, "STALENESS"}};
  for (const auto& [value, keyword] : parts) {
    if (!*value) continue;
    write_space(g);
    write_keyword(g, keyword);
    write_space(g);
    TW_CHECK(generate_guarded(g, **value));
  }
  if (fill.interpolate) {
    write_space(g);
    write_keyword(g, "INTERPOLATE");
    write(g, " (");
    TW_CHECK(generate_interpolate_item(g, *fill.interpolate));
    write_char(g, ')');
  }
  return {};
}

// Handles its own separation from the text before it: a space in compact output, a new indented
// line in pretty output. An empty list writes nothing, so callers need not test for it.
Status generate_ordered_clause(Generator& g, std::string_view keyword,
                               const std::vector<ast::Ordered>& items) {
  if (items.empty()) return {};
  if (!g.pretty()) {
    write_space(g);
    write_keyword(g, keyword);
    write_space(g);
    return write_ordered_list(g, items);
  }
  write_newline(g);
  write_indent(g);
  write_keyword(g, keyword);
  write_newline(g);
  return write_indented_items(g, items, [&](const ast::Ordered& item) { return generate_ordered(g, item); });
}

namespace {

Error vertica_error(std::string feature) { return refuse(std::move(feature), "vertica"); }

bool is_plain_value(const Expression& e) {
  return e.is(Kind::Literal) || e.is(Kind::Boolean) || e.is(Kind::Null) || e.is(Kind::Column);
}

// Literals, booleans, NULL and columns, through casts, give the same value
// every time they are evaluated; so does an aggregate over such values
// (combined by operators, cast, or a star), computed once per group.
bool is_stable_key(const Expression& e) {
  const Expression* x = &e;
  while (const auto* c = x->get_if<Kind::Cast>()) x = &c->this_;
  // Columns and constants are accepted before the aggregate test, so only an aggregate needs the
  // tree walk below.
  if (is_plain_value(*x)) return true;
  if (!is_aggregate_kind(*x)) return false;
  bool stable = true;
  walk_tree(*x, [&](const Expression& node) {
    // A star is accepted whole, as in COUNT(*), without looking at its children.
    if (node.is(Kind::Star)) return WalkStep::SkipChildren;
    // Comparing addresses lets the outer aggregate through but not another call inside it. SUM(a +
    // 1) passes, while SUM(RAND()) meets a kind not listed here and stops the walk.
    if (is_plain_value(node) || node.is(Kind::Cast) || node.is(Kind::DataType) || node.is(Kind::Paren) ||
        node.is(Kind::Neg) || kBinaryOperatorKinds.has(node.kind()) || &node == x) {
      return WalkStep::Continue;
    }
    stable = false;
    return WalkStep::Stop;
  });
  return stable;
}

Expression number_literal(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{std::move(text)}));
}

}  // namespace

// Turns each null placement into a CASE key followed by the original item without its NULLS
// clause, then writes the new list as a normal ORDER BY. The projections are needed to find what a
// position or an alias refers to.
Status generate_vertica_order_by(Generator& g, const std::vector<ast::Ordered>& items,
                                 const std::vector<Expression>& projections) {
  std::vector<ast::Ordered> rewritten;
  // Each item yields at most two entries, the null key and the item itself.
  rewritten.reserve(items.size() * 2);
  for (const ast::Ordered& item : items) {
    // Below raise, NULLS AUTO is reported and then dropped, because the copy made at the end of
    // the loop does not carry it over.
    if (item.nulls_auto) {
      if (g.unsupported_level() >= ErrorLevel::Raise) return vertica_error("top-level NULLS AUTO");
      TW_CHECK(report_unsupported(g, "top-level NULLS AUTO"));
    }
    // key points to the expression whose NULLs are tested, and a null pointer means that no CASE
    // key is added. It borrows from items or projections, so it must not outlive them.
    const Expression* key = item.nulls_first ? &item.this_ : nullptr;
    if (key && key->is(Kind::Literal) &&
        std::holds_alternative<ast::Literal::Number>(key->get<Kind::Literal>().value)) {
      const auto n = ordinal_value(*key);
      // Positions count from 1: ORDER BY 2 reads projections[1]. Zero is excluded first because
      // subtracting one from it would wrap around.
      if (n && *n != 0 && *n <= projections.size()) {
        key = &projections[*n - 1];
      } else {
        // Below raise the position is written without its null placement.
        if (g.unsupported_level() >= ErrorLevel::Raise) return vertica_error("unresolved ORDER BY ordinal");
        TW_CHECK(report_unsupported(g, "unresolved ORDER BY ordinal"));
        key = nullptr;
      }
    }
    if (key) {
      // An unqualified name may be an output alias. The aliased expression takes its place, so the
      // CASE does not rely on an alias being visible inside a larger expression. With no match the
      // column itself is tested.
      if (const auto* c = key->get_if<Kind::Column>(); c && !c->table) {
        for (const Expression& p : projections) {
          const auto* a = p.get_if<Kind::Alias>();
          if (a && word_equal(a->alias.name, c->name.name)) {
            key = &a->this_;
            break;
          }
        }
      }
      // A position can lead to an aliased projection, and only the expression under the alias can
      // be tested for NULL.
      if (const auto* a = key->get_if<Kind::Alias>()) key = &a->this_;
      // The key is evaluated once in the CASE and once as the sort item. If the two results could
      // differ, the NULL test would no longer describe the value being sorted.
      if (!is_stable_key(*key)) {
        // Below raise the key is written without its null placement.
        TW_CHECK(refuse(g, "explicit top-level null ordering of a potentially volatile expression"));
        key = nullptr;
      }
    }
    if (key) {
      Rec<Kind::IsNull> is_null;
      is_null.this_ = *key;
      Rec<Kind::Case> case_node;
      ast::Ordered key_item;
      // With NULLS FIRST a NULL row gets 0 and the others 1; with NULLS LAST the numbers swap. The
      // direction of this key is left at its default, and a DESC on the item applies only to the
      // item.
      case_node.whens.emplace_back(Expression::make<Kind::IsNull>(std::move(is_null)),
                                   number_literal(*item.nulls_first ? "0" : "1"));
      case_node.else_ = number_literal(*item.nulls_first ? "1" : "0");
      key_item.this_ = Expression::make<Kind::Case>(std::move(case_node));
      rewritten.push_back(std::move(key_item));
    }
    // Fields are copied one by one so that nulls_first and nulls_auto stay unset, which keeps
    // generate_ordered from writing a NULLS clause again. The original expression is kept, so a
    // position remains a position.
    ast::Ordered copy;
    copy.this_ = item.this_;
    copy.desc = item.desc;
    copy.explicit_asc = item.explicit_asc;
    copy.with_fill = item.with_fill;
    rewritten.push_back(std::move(copy));
  }
  return generate_ordered_clause(g, "ORDER BY", rewritten);
}

// Follows the layout of generate_ordered_clause for plain expressions, which have no direction or
// null placement.
Status generate_distribute_by_clause(Generator& g, const std::vector<Expression>& items) {
  if (items.empty()) return {};
  if (!g.pretty()) {
    write_space(g);
    write_keyword(g, "DISTRIBUTE BY");
    write_space(g);
    return generate_list(g, items);
  }
  write_newline(g);
  write_indent(g);
  write_keyword(g, "DISTRIBUTE BY");
  write_newline(g);
  return write_indented_items(g, items, [&](const Expression& item) { return generate_guarded(g, item); });
}

Status generate_sort_by(Generator& g, const Rec<Kind::SortBy>& node) {
  write_keyword(g, "SORT BY");
  write_space(g);
  return write_ordered_list(g, node.expressions);
}

// The parentheses belong to this node's form; generate_cluster_by_columns_property writes bare
// names under the same keyword.
Status generate_cluster_by(Generator& g, const Rec<Kind::ClusterBy>& node) {
  write_keyword(g, "CLUSTER BY");
  write(g, " (");
  TW_CHECK(write_ordered_list(g, node.expressions));
  write_char(g, ')');
  return {};
}

// Writes no leading space or newline, unlike generate_distribute_by_clause, so the caller places
// it.
Status generate_distribute_by(Generator& g, const Rec<Kind::DistributeBy>& node) {
  write_keyword(g, "DISTRIBUTE BY");
  write_space(g);
  return generate_list(g, node.expressions);
}

Status generate_cluster_by_columns_property(Generator& g, const Rec<Kind::ClusterByColumnsProperty>& node) {
  write_keyword(g, "CLUSTER BY");
  write_space(g);
  for (std::size_t i = 0; i < node.columns.size(); ++i) {
    if (i) write(g, ", ");
    generate_identifier(g, node.columns[i]);
  }
  return {};
}

// ---------------------------------------------------------------- windows

namespace {

// The target's lowercase setting comes first, then the source's own spelling, then the usual
// keyword case. The source text is used only if it really is the expected word, so stray text
// cannot reach the output.
void write_frame_word(Generator& g, std::string_view word, std::string_view lower,
                      const std::optional<std::string>& as_written) {
  if (g.s().lowercase_window_frame_keywords) {
    write(g, lower);
  } else if (as_written && word_equal(*as_written, word)) {
    // The word in the case the source wrote it; any other text is no such word.
    write(g, *as_written);
  } else {
    write_keyword(g, word);
  }
}

// The side text affects only the word PRECEDING or FOLLOWING. UNBOUNDED and CURRENT ROW always go
// through write_keyword.
Status generate_frame_bound(Generator& g, const ast::WindowFrameBound& bound,
                            const std::optional<std::string>& side) {
  using B = ast::WindowFrameBound;
  if (bound.is<B::CurrentRow>()) {
    write_keyword(g, "CURRENT ROW");
  } else if (bound.is<B::UnboundedPreceding>()) {
    write_keyword(g, "UNBOUNDED");
    write_space(g);
    write_frame_word(g, "PRECEDING", "preceding", side);
  } else if (bound.is<B::UnboundedFollowing>()) {
    write_keyword(g, "UNBOUNDED");
    write_space(g);
    write_frame_word(g, "FOLLOWING", "following", side);
  } else if (const auto* p = bound.get_if<B::Preceding>()) {
    TW_CHECK(generate_guarded(g, p->_0));
    write_space(g);
    write_frame_word(g, "PRECEDING", "preceding", side);
  } else if (const auto* f = bound.get_if<B::Following>()) {
    TW_CHECK(generate_guarded(g, f->_0));
    write_space(g);
    write_frame_word(g, "FOLLOWING", "following", side);
  } else if (bound.is<B::BarePreceding>()) {
    write_frame_word(g, "PRECEDING", "preceding", side);
  } else if (bound.is<B::BareFollowing>()) {
    write_frame_word(g, "FOLLOWING", "following", side);
  } else if (const auto* v = bound.get_if<B::Value>()) {
    TW_CHECK(generate_guarded(g, v->_0));
  }
  return {};
}

}  // namespace

Status generate_window_frame(Generator& g, const ast::WindowFrame& frame) {
  using K = ast::WindowFrameKind;
  static constexpr std::string_view kUpper[] = {"ROWS", "RANGE", "GROUPS"};
  static constexpr std::string_view kLower[] = {"rows", "range", "groups"};
  const auto k = static_cast<std::size_t>(frame.kind);
  // The kind is used as an index into both tables, so their order must follow the enum. A kind
  // added after Groups needs an entry in each table, which this check does not enforce.
  static_assert(static_cast<std::size_t>(K::Groups) == 2);
  write_frame_word(g, kUpper[k], kLower[k], frame.kind_text);
  write_space(g);
  using B = ast::WindowFrameBound;
  // CURRENT ROW, the bare words and plain values are not in this list, so a frame starting with
  // one of them keeps its single bound.
  const bool one_sided = frame.start.is<B::UnboundedPreceding>() || frame.start.is<B::UnboundedFollowing>() ||
                         frame.start.is<B::Preceding>() || frame.start.is<B::Following>();
  // ROWS 3 PRECEDING becomes ROWS BETWEEN 3 PRECEDING AND CURRENT ROW, which is what the short
  // form means in SQL.
  if (!frame.end && g.s().one_sided_frame_as_between && one_sided) {
    write_keyword(g, "BETWEEN");
    write_space(g);
    TW_CHECK(generate_frame_bound(g, frame.start, frame.start_side_text));
    write_space(g);
    write_keyword(g, "AND");
    write_space(g);
    write_keyword(g, "CURRENT ROW");
  } else if (!frame.end) {
    TW_CHECK(generate_frame_bound(g, frame.start, frame.start_side_text));
  } else {
    write_keyword(g, "BETWEEN");
    write_space(g);
    TW_CHECK(generate_frame_bound(g, frame.start, frame.start_side_text));
    write_space(g);
    write_keyword(g, "AND");
    write_space(g);
    TW_CHECK(generate_frame_bound(g, *frame.end, frame.end_side_text));
  }
  if (frame.exclude) {
    // Indexed by the enum's value, so the entries must keep the enum's order.
    static constexpr std::string_view kExclude[] = {"CURRENT ROW", "GROUP", "TIES", "NO OTHERS"};
    write_space(g);
    write_keyword(g, "EXCLUDE");
    write_space(g);
    write_keyword(g, kExclude[static_cast<std::size_t>(*frame.exclude)]);
  }
  return {};
}

// Writes what goes between the parentheses but not the parentheses, so OVER (...) and the WINDOW
// clause can share it. An empty window writes nothing.
Status generate_over_body(Generator& g, const ast::Over& over) {
  bool any = false;
  // Must be called once before each part: it puts a space ahead of every part but the first.
  auto separate = [&] {
    if (any) write_space(g);
    any = true;
  };
  if (over.window_name) {
    separate();
    generate_user_name(g, over.window_name->name, over.window_name->quoted);
  }
  if (!over.partition_by.empty()) {
    separate();
    // A lone PartitionBest entry follows the word PARTITION without BY. Next to other entries it
    // does not count, and the usual PARTITION BY is written.
    const bool best = over.partition_by.size() == 1 && over.partition_by[0].is(Kind::Vertica) &&
                      std::holds_alternative<ast::VerticaExpression::PartitionBest>(
                          over.partition_by[0].get<Kind::Vertica>().value);
    write_keyword(g, best ? "PARTITION" : "PARTITION BY");
    write_space(g);
    TW_CHECK(generate_list(g, over.partition_by));
  }
  if (!over.order_by.empty()) {
    separate();
    write_keyword(g, "ORDER BY");
    write_space(g);
    TW_CHECK(write_ordered_list(g, over.order_by));
  }
  if (over.frame) {
    separate();
    TW_CHECK(generate_window_frame(g, *over.frame));
  }
  return {};
}

// Writes the sort items itself instead of calling generate_ordered, so a null placement is written
// whenever it is set, with no CASE key and no check against the target's default.
Status generate_window(Generator& g, const Rec<Kind::Window>& window) {
  bool any = false;
  if (!window.partition_by.empty()) {
    write_keyword(g, "PARTITION BY");
    write_space(g);
    TW_CHECK(generate_list(g, window.partition_by));
    any = true;
  }
  if (!window.order_by.empty()) {
    if (any) write_space(g);
    write_keyword(g, "ORDER BY");
    write_space(g);
    for (std::size_t i = 0; i < window.order_by.size(); ++i) {
      const auto& item = window.order_by[i];
      if (i) write(g, ", ");
      TW_CHECK(generate_guarded(g, item.this_));
      if (item.desc) {
        write_space(g);
        write_keyword(g, "DESC");
      } else if (item.explicit_asc) {
        write_space(g);
        write_keyword(g, "ASC");
      }
      if (item.nulls_first) {
        write_space(g);
        write_keyword(g, "NULLS");
        write_space(g);
        write_keyword(g, *item.nulls_first ? "FIRST" : "LAST");
      }
    }
    any = true;
  }
  if (window.frame) {
    if (any) write_space(g);
    TW_CHECK(generate_window_frame(g, *window.frame));
  }
  return {};
}

Status generate_window_clause(Generator& g, const std::vector<ast::NamedWindow>& windows) {
  if (windows.empty()) return {};
  // One lambda writes an entry for both layouts, so the compact and pretty forms differ only in
  // what separates the entries.
  auto entry = [&](const ast::NamedWindow& w) -> Status {
    generate_user_name(g, w.name.name, w.name.quoted);
    write_space(g);
    write_keyword(g, "AS");
    write(g, " (");
    TW_CHECK(generate_over_body(g, w.spec));
    write_char(g, ')');
    return {};
  };
  if (!g.pretty()) {
    write_space(g);
    write_keyword(g, "WINDOW");
    write_space(g);
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(entry(windows[i]));
    }
    return {};
  }
  write_newline(g);
  write_indent(g);
  write_keyword(g, "WINDOW");
  write_newline(g);
  return write_indented_items(g, windows, entry);
}

// Writes the function, then an optional KEEP clause, then OVER. The order is fixed because KEEP
// belongs to the aggregate and must stand before its window.
Status generate_window_function(Generator& g, const Rec<Kind::WindowFunction>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  const ast::Over& over = node.over;
  if (node.keep) {
    write_space(g);
    write_keyword(g, "KEEP");
    write(g, " (");
    write_keyword(g, "DENSE_RANK");
    write_space(g);
    write_keyword(g, node.keep->first ? "FIRST" : "LAST");
    write_space(g);
    write_keyword(g, "ORDER BY");
    write_space(g);
    for (std::size_t i = 0; i < node.keep->order_by.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_ordered(g, node.keep->order_by[i]));
    }
    write_char(g, ')');
    // A KEEP clause over an empty window stands alone.
    if (!over.window_name && over.partition_by.empty() && over.order_by.empty() && !over.frame) return {};
  }
  write_space(g);
  write_keyword(g, "OVER");
  // A window that is only a name is written as OVER w. Once anything is added to it, the name
  // moves inside the parentheses, as in OVER (w ORDER BY x).
  if (over.window_name && over.partition_by.empty() && over.order_by.empty() && !over.frame) {
    write_space(g);
    generate_user_name(g, over.window_name->name, over.window_name->quoted);
    return {};
  }
  // The parentheses are written even around an empty body, giving OVER (), because OVER cannot
  // stand alone.
  write(g, " (");
  TW_CHECK(generate_over_body(g, over));
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
