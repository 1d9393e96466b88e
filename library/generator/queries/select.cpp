// The SELECT writer: the order of the clauses, the row-limit spelling per
// target (TOP, LIMIT, OFFSET, FETCH), the pretty layout, the comments the
// parser kept, and the whole-statement rewrites made before writing.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/queries/queries.h"
#include "generator/types/data_types.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/source_names.h"

namespace tarnwick {

namespace {

// The one-row table a SELECT without FROM reads, as the target's row names
// it. Where the statement names a table or a common table expression by the
// same bare word, that word would read this other relation and its rows: the
// table is then written under SYS, the schema every target's one-row table
// lives in. A name the row gives with its schema stands as it is.
void write_one_row_table(Generator& g, std::string_view name) {
  if (name.find('.') == std::string_view::npos) {
    // The names are collected from the whole statement on first use and kept on the generator, so
    // later SELECTs without FROM do not walk the tree again. Without a statement the list is empty
    // and no name counts as taken.
    if (!g.statement_names) {
      g.statement_names = g.statement ? source_names_in(*g.statement) : std::vector<std::string>{};
    }
    if (source_name_taken(*g.statement_names, name)) write(g, "SYS.");
  }
  write(g, name);
}

using Select = Rec<Kind::Select>;

// Stands between clauses: a new line at the current indent when pretty, otherwise one space.
// Clauses written through it therefore need no leading space of their own.
void separator(Generator& g) {
  if (g.pretty()) {
    write_newline(g);
    write_indent(g);
  } else {
    write_space(g);
  }
}

// T-SQL is left out even if its limit style is FETCH FIRST, because generate_select gives it
// separate branches for TOP and for OFFSET ... FETCH NEXT.
bool fetch_style(const Generator& g) {
  return g.s().limit_style == LimitStyle::FetchFirst && !g.f().fetch_next_apply_and_option_forms;
}

void write_comments_before_clause(Generator& g, const std::vector<std::string>& comments) {
  for (const auto& c : comments) {
    if (g.pretty()) {
      write_newline(g);
      write_indent(g);
    } else {
      write_space(g);
    }
    write_comment(g, c);
  }
}

Status write_limit_comments(Generator& g, const ast::Limit& limit) {
  write_trailing_comments(g, limit.comments);
  return {};
}

// ------------------------------------------------ T-SQL ORDER BY rewrite

bool identifiers_match(const ast::Identifier& a, const ast::Identifier& b) {
  // One quoted side is enough to make the comparison exact. A quoted Id matches Id but not ID,
  // while two unquoted names match in either case.
  if (a.quoted || b.quoted) return a.name == b.name;
  return word_equal(a.name, b.name);
}

// The result points into the expression passed in, so it is valid only while that tree stands
// unchanged. An expression such as a + 1 has no name and gives null, and so does an alias whose
// name is empty.
const ast::Identifier* projection_output_name(const Expression& e) {
  if (const auto* id = e.get_if<Kind::Identifier>()) return id;
  if (const auto* c = e.get_if<Kind::Column>()) return &c->name;
  if (const auto* a = e.get_if<Kind::Alias>(); a && !a->alias.name.empty()) return &a->alias;
  return nullptr;
}

// Finds the name of output column i, counted from zero. Set operations are followed down their
// left side, since the first query names the columns of the result. Subqueries are followed inward
// until a SELECT is reached, and an unnamed or missing column gives no name.
std::optional<ast::Identifier> query_output_name(const Expression& query, std::size_t i) {
  const Expression* e = &query;
  while (true) {
    if (e->is(Kind::Union) || e->is(Kind::Intersect) || e->is(Kind::Except)) {
      e = &set_operation_record(*e).left;
    } else if (const auto* s = e->get_if<Kind::Subquery>()) {
      // A column list on the subquery renames its outputs and so wins over the names inside. A
      // list too short to cover position i is passed over and the search goes on in the inner
      // query.
      if (s->column_aliases.size() > i) return s->column_aliases[i];
      e = &s->this_;
    } else if (const auto* sel = e->get_if<Kind::Select>()) {
      if (sel->expressions.size() <= i) return std::nullopt;
      const auto* name = projection_output_name(sel->expressions[i]);
      if (!name) return std::nullopt;
      return *name;
    } else {
      return std::nullopt;
    }
  }
}

// These projections must not take the place of an ordinal. For SELECT 5 ... ORDER BY 1, putting
// the literal in the key would give ORDER BY 5, which reads as the fifth column. A star stands for
// many columns and cannot be a key at all.
bool is_constant_projection(const Expression& e) {
  return e.is(Kind::Literal) || e.is(Kind::Boolean) || e.is(Kind::Null) || e.is(Kind::Star);
}

// Recognizes grouping that can yield more than one grouping set, both as its own node and as a
// function call. GROUPING SETS with a single plain set groups like an ordinary GROUP BY and does
// not count; as a call, a single CUBE or ROLLUP inside it does.
bool is_grouping_set_construct(const Expression& e) {
  if (e.is(Kind::Cube) || e.is(Kind::Rollup)) return true;
  if (const auto* gs = e.get_if<Kind::GroupingSets>()) return gs->expressions.size() >= 2;
  const auto* f = e.get_if<Kind::Function>();
  if (!f) return false;
  if (word_equal(f->name, "cube") || word_equal(f->name, "rollup")) return !f->args.empty();
  if (!word_equal(f->name, "grouping sets")) return false;
  if (f->args.size() >= 2) return true;
  if (f->args.size() != 1) return false;
  const Expression& a = f->args[0];
  if (a.is(Kind::Cube) || a.is(Kind::Rollup)) return true;
  const auto* inner = a.get_if<Kind::Function>();
  return inner && (word_equal(inner->name, "cube") || word_equal(inner->name, "rollup"));
}

bool is_grouping_call(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<Kind::Paren>()) x = &p->this_;
  if (x->is(Kind::Grouping) || x->is(Kind::GroupingId)) return true;
  const auto* f = x->get_if<Kind::Function>();
  return f && (word_equal(f->name, "grouping") || word_equal(f->name, "grouping_id"));
}

// Accepts digits with an optional plus sign, so +12 gives 12. A fraction, an exponent, a minus
// sign, an empty text or zero gives no ordinal, which means that callers receive a position of at
// least 1.
std::optional<std::uint64_t> ordinal_of(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  const auto* n = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
  if (!n) return std::nullopt;
  std::string_view text = n->_0;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // The builtins return true on overflow. A number above 18446744073709551615 is therefore no
    // ordinal, where plain arithmetic would wrap around to some smaller position.
    if (__builtin_mul_overflow(v, 10u, &v) || __builtin_add_overflow(v, unsigned(c - '0'), &v))
      return std::nullopt;
  }
  if (v == 0) return std::nullopt;
  return v;
}

// Turns a position counted from one into the expression it names, without its alias. The argument
// must be at least 1, since n - 1 is used as an index; ordinal_of ensures that. A constant found
// at the position is not returned, and the search goes on with the star case below.
std::optional<Expression> resolve_ordinal(const Select& s, std::uint64_t n) {
  if (n <= s.expressions.size()) {
    const Expression* p = &s.expressions[n - 1];
    if (const auto* a = p->get_if<Kind::Alias>()) p = &a->this_;
    if (!is_constant_projection(*p)) return *p;
  }
  // With SELECT * over a single subquery the outer list says nothing about the columns, so the
  // name is looked up in the subquery. For SELECT * FROM (SELECT a, b FROM t) q ORDER BY 2 the key
  // becomes the column b. The subquery's own column list is consulted first.
  if (s.expressions.size() == 1 && s.expressions[0].is(Kind::Star) && s.from &&
      s.from->expressions.size() == 1) {
    if (const auto* sub = s.from->expressions[0].get_if<Kind::Subquery>()) {
      std::optional<ast::Identifier> name;
      if (n <= sub->column_aliases.size()) {
        name = sub->column_aliases[n - 1];
      } else {
        name = query_output_name(sub->this_, n - 1);
      }
      if (!name) return std::nullopt;
      Rec<Kind::Column> c;
      c.name = std::move(*name);
      return Expression::make<Kind::Column>(std::move(c));
    }
  }
  return std::nullopt;
}

std::optional<ast::Identifier> qualifier_for(const Select& s, const Rec<Kind::Column>& column) {
  std::vector<const Expression*> matches;
  for (const Expression& p : s.expressions) {
    const auto* name = projection_output_name(p);
    if (!name || !identifiers_match(*name, column.name)) continue;
    const Expression* x = &p;
    if (const auto* a = x->get_if<Kind::Alias>()) x = &a->this_;
    if (is_constant_projection(*x)) continue;
    matches.push_back(x);
  }
  if (matches.empty()) return std::nullopt;
  // Several projections may carry the same output name. They are acceptable only if they are the
  // same expression; otherwise the name is ambiguous and no qualifier is chosen.
  for (const Expression* m : matches) {
    if (!same_tree(*m, *matches[0])) return std::nullopt;
  }
  const auto* own = matches[0]->get_if<Kind::Column>();
  // For SELECT b AS a ... ORDER BY a, the name a means the projection and not a source column.
  // Qualifying it would sort by another column, so the projection itself must be a column of that
  // name.
  if (!own || !identifiers_match(own->name, column.name)) return std::nullopt;
  if (own->table) return *own->table;
  // A projection without a qualifier can be attributed to a table only when there is one source
  // and no join.
  if (!s.joins.empty() || !s.from || s.from->expressions.size() != 1) return std::nullopt;
  const Expression& source = s.from->expressions[0];
  // An alias hides the table's own name: under FROM orders AS o the qualifier has to be o.
  if (const auto* t = source.get_if<Kind::Table>()) return t->alias ? *t->alias : t->name;
  if (const auto* sub = source.get_if<Kind::Subquery>()) {
    if (sub->alias) return *sub->alias;
  }
  return std::nullopt;
}

// Prepares the ORDER BY of a T-SQL SELECT for the null-ordering emulation:
// ordinals become the expressions they name, bare columns get the
// qualifier their projection has, and (without grouping sets) GROUPING()
// keys are dropped where the target refuses them. None when nothing changes.
std::optional<Select> rewrite_tsql_order_by(const Generator& g, const Select& s) {
  if (!g.f().fetch_next_apply_and_option_forms || g.s().null_ordering_supported) return std::nullopt;
  if (!s.order_by || s.order_by->expressions.empty()) return std::nullopt;
  // Under a plain GROUP BY, GROUPING(x) is 0 in all rows, so dropping it as a key leaves the order
  // alone. With CUBE, ROLLUP or several grouping sets it tells rows apart, and the loop below then
  // switches the dropping off.
  bool drop_grouping = g.f().drops_grouping_order_keys && s.group_by;
  if (drop_grouping) {
    for (const Expression& e : s.group_by->expressions) {
      if (is_grouping_set_construct(e)) drop_grouping = false;
    }
  }
  // Keys are copied only once a rewrite applies: most ORDER BY lists are
  // written as they stand.
  bool changed = false;
  std::vector<ast::Ordered> items;
  const std::vector<ast::Ordered>& originals = s.order_by->expressions;
  for (std::size_t i = 0; i < originals.size(); ++i) {
    const ast::Ordered& original = originals[i];
    std::optional<Expression> replaced;
    // T-SQL puts NULLs first when ascending and last when descending. The key needs emulation when
    // the request is the opposite, which is when nulls_first equals desc: ASC NULLS LAST (false,
    // false) or DESC NULLS FIRST (true, true). ASC NULLS FIRST (true against false) is already the
    // default. Random keys are left out.
    const bool emulated = original.nulls_first && *original.nulls_first == original.desc &&
                          !original.this_.is(Kind::Random) && !original.this_.is(Kind::Rand);
    if (emulated) {
      if (auto n = ordinal_of(original.this_)) {
        if (auto replacement = resolve_ordinal(s, *n);
            replacement && !same_tree(*replacement, original.this_)) {
          replaced = std::move(*replacement);
        }
      }
      // The qualifier step works on the result of the ordinal step, so both can apply to one key:
      // ORDER BY 1 becomes a and then t.a.
      const Expression& key = replaced ? *replaced : original.this_;
      if (const auto* c = key.get_if<Kind::Column>(); c && !c->table) {
        if (auto qualifier = qualifier_for(s, *c)) {
          Rec<Kind::Column> qualified = *c;
          qualified.table = std::move(*qualifier);
          replaced = Expression::make<Kind::Column>(std::move(qualified));
        }
      }
    }
    const bool dropped = drop_grouping && is_grouping_call(replaced ? *replaced : original.this_);
    // The first change copies the keys before position i, which had been passed over until now. If
    // the key at index 2 is the first to change, keys 0 and 1 are copied here, and from then on
    // the loop appends the keys it keeps, one by one.
    if ((replaced || dropped) && !changed) {
      changed = true;
      items.assign(originals.begin(), originals.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (dropped || !changed) continue;
    items.push_back(original);
    // Only the expression is exchanged. Direction and null ordering come from the copied original,
    // and the later emulation depends on them.
    if (replaced) items.back().this_ = std::move(*replaced);
  }
  if (!changed) return std::nullopt;
  Select copy = s;
  // If the last key has been dropped, the clause goes too: an ORDER BY with no keys is not valid
  // SQL.
  if (items.empty()) {
    copy.order_by.reset();
  } else {
    copy.order_by->expressions = std::move(items);
  }
  return copy;
}

// ------------------------------------------------------- other rewrites

bool needs_ordered_distinct_emulation(const Generator& g, const Select& s) {
  // T-SQL accepts only selected expressions as ORDER BY keys under DISTINCT, and the extra key
  // that emulates the null order is not among them. One key that asks for the non-default null
  // position is enough to need the derived table.
  if (!g.f().fetch_next_apply_and_option_forms || g.s().null_ordering_supported || !s.distinct || !s.order_by)
    return false;
  for (const auto& item : s.order_by->expressions) {
    if (item.nulls_first && *item.nulls_first == item.desc && !item.this_.is(Kind::Random) &&
        !item.this_.is(Kind::Rand)) {
      return true;
    }
  }
  return false;
}

// The name `prefix`_`i`, with a further _k while it would clash (ASCII case
// folded) with a used name; the chosen name joins the used names.
std::string unique_generated_name(std::string_view prefix, std::size_t i, std::vector<std::string>& used) {
  // With _tarnwick_order_key and 0 the first candidate is _tarnwick_order_key_0; if that is taken,
  // _tarnwick_order_key_0_1 and _tarnwick_order_key_0_2 follow. Recording the choice keeps later
  // calls from handing out the same name.
  const std::string base = std::string(prefix) + "_" + std::to_string(i);
  auto taken = [&](const std::string& candidate) {
    for (const auto& u : used) {
      if (word_equal(u, candidate)) return true;
    }
    return false;
  };
  std::string candidate = base;
  for (std::size_t k = 1; taken(candidate); ++k) candidate = base + "_" + std::to_string(k);
  used.push_back(candidate);
  return candidate;
}

Expression generated_alias(Expression value, std::string name) {
  Rec<Kind::Alias> a;
  a.this_ = std::move(value);
  a.alias.name = std::move(name);
  return Expression::make<Kind::Alias>(std::move(a));
}

// Builds a key that refers to a helper column by name. It sets the direction but no null ordering,
// because the order of the NULLs is already expressed by the separate flag column.
ast::Ordered generated_item(const std::string& name, bool desc, bool explicit_asc) {
  ast::Ordered item;
  Rec<Kind::Column> c;
  c.name.name = name;
  item.this_ = Expression::make<Kind::Column>(std::move(c));
  item.desc = desc;
  item.explicit_asc = explicit_asc;
  return item;
}

Expression number(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{std::move(text)}));
}

}  // namespace

// Moves the DISTINCT into a derived table and sorts outside it. SELECT DISTINCT t.a FROM t ORDER
// BY t.a NULLS LAST selects a from a subquery that also returns CASE WHEN t.a IS NULL THEN 1 ELSE
// 0 END as _tarnwick_order_null_0 and t.a as _tarnwick_order_key_0, then orders by those two. No
// result means that the statement does not fit this form, and generate_select then reports it.
std::optional<Rec<Kind::Select>> emulate_ordered_distinct(const Rec<Kind::Select>& s) {
  if (!s.order_by || s.order_by->siblings) return std::nullopt;
  // The statement is about to be split into an inner and an outer query, and these clauses do not
  // survive that unchanged. A LIMIT left inside, for instance, would pick its rows before the
  // outer sort. Such statements are declined as a whole.
  if (s.distinct_on || s.distribute_by || s.cluster_by || s.sort_by || s.limit || s.offset || s.limit_by ||
      s.fetch || s.top || s.settings || s.format || s.kind || s.hint || s.into || s.exclude || s.option ||
      !s.locks.empty() || !s.for_xml.empty() || !s.for_json.empty() || !s.operation_modifiers.empty()) {
    return std::nullopt;
  }
  std::vector<ast::Identifier> outputs;
  std::vector<std::string> used;
  for (const Expression& p : s.expressions) {
    const auto* name = projection_output_name(p);
    // The outer query can refer to the inner columns only by name, so one unnamed projection rules
    // out the rewrite.
    if (!name) return std::nullopt;
    outputs.push_back(*name);
    used.push_back(name->name);
  }
  Select inner = s;
  // These parts move to the outer query at the end of the function. Left in the copy as well, the
  // WITH clause and the comments would be written twice, and T-SQL does not allow a WITH inside a
  // derived table.
  inner.order_by.reset();
  inner.with.reset();
  inner.leading_comments.clear();
  inner.post_select_comments.clear();
  std::vector<ast::Ordered> outer_items;
  for (std::size_t i = 0; i < s.order_by->expressions.size(); ++i) {
    const ast::Ordered& item = s.order_by->expressions[i];
    if (item.with_fill) return std::nullopt;
    const Expression* key = nullptr;
    const auto* item_column = item.this_.get_if<Kind::Column>();
    const ast::Identifier* item_name = item.this_.get_if<Kind::Identifier>();
    if (!item_name && item_column && !item_column->table) item_name = &item_column->name;
    // Looks for the projection this key repeats, either by output name or as the same expression.
    // The pointer goes to the value under an alias, since the alias itself is not visible inside
    // the select list that the helper columns join.
    for (const Expression& p : s.expressions) {
      if (const auto* a = p.get_if<Kind::Alias>()) {
        if ((item_name && identifiers_match(*item_name, a->alias)) || same_tree(a->this_, item.this_)) {
          key = &a->this_;
          break;
        }
      } else if (same_tree(p, item.this_) || (item_name && projection_output_name(p) &&
                                              identifiers_match(*item_name, *projection_output_name(p)))) {
        key = &p;
        break;
      }
    }
    // A helper column must be computed from what is already selected. Then equal rows stay equal
    // and DISTINCT removes the same duplicates as before; a key from outside the list could split
    // one row into several.
    if (!key) return std::nullopt;
    if (item.nulls_first && *item.nulls_first == item.desc && !item.this_.is(Kind::Random) &&
        !item.this_.is(Kind::Rand)) {
      std::string null_name = unique_generated_name("_tarnwick_order_null", i, used);
      Rec<Kind::IsNull> is_null;
      is_null.this_ = *key;
      Rec<Kind::Case> test;
      test.whens.emplace_back(Expression::make<Kind::IsNull>(std::move(is_null)), number("1"));
      test.else_ = number("0");
      inner.expressions.push_back(generated_alias(Expression::make<Kind::Case>(std::move(test)), null_name));
      // The flag is 1 for NULL and 0 otherwise, so sorting it descending brings NULLs to the
      // front. That is why the direction comes from nulls_first: NULLS FIRST gives a descending
      // flag, NULLS LAST an ascending one. The flag precedes the key it belongs to.
      outer_items.push_back(generated_item(null_name, *item.nulls_first, false));
    }
    // Keys that need no emulation get a helper column too, because the outer query sees nothing
    // but the columns of the derived table.
    std::string key_name = unique_generated_name("_tarnwick_order_key", i, used);
    inner.expressions.push_back(generated_alias(*key, key_name));
    outer_items.push_back(generated_item(key_name, item.desc, item.explicit_asc));
  }
  Rec<Kind::Subquery> derived;
  derived.this_ = Expression::make<Kind::Select>(std::move(inner));
  derived.alias.emplace();
  derived.alias->name = "_tarnwick_distinct_order";
  derived.alias_explicit_as = true;
  Select outer;
  // The outer list holds just the original outputs, which keeps the helper columns out of the
  // result.
  for (auto& name : outputs) {
    Rec<Kind::Column> c;
    c.name = std::move(name);
    outer.expressions.push_back(Expression::make<Kind::Column>(std::move(c)));
  }
  outer.from.emplace();
  outer.from->expressions.push_back(Expression::make<Kind::Subquery>(std::move(derived)));
  outer.order_by.emplace();
  outer.order_by->expressions = std::move(outer_items);
  outer.order_by->comments = s.order_by->comments;
  outer.with = s.with;
  outer.leading_comments = s.leading_comments;
  outer.post_select_comments = s.post_select_comments;
  return outer;
}

namespace {

// SELECT * EXCEPT (the excluded names) FROM (the statement without EXCLUDE).
Select exclude_as_star_except(const Select& s) {
  Rec<Kind::Star> star;
  star.except.emplace();
  for (const Expression& e : *s.exclude) {
    if (const auto* id = e.get_if<Kind::Identifier>()) {
      star.except->push_back(*id);
    } else if (const auto* c = e.get_if<Kind::Column>()) {
      star.except->push_back(c->name);
    } else {
      ast::Identifier unknown;
      unknown.name = "unknown";
      star.except->push_back(std::move(unknown));
    }
  }
  Select inner = s;
  // The copy must lose its EXCLUDE. It is written by generate_select again, and with the clause
  // still present it would be wrapped once more without end.
  inner.exclude.reset();
  Rec<Kind::Subquery> sub;
  sub.this_ = Expression::make<Kind::Select>(std::move(inner));
  Select outer;
  outer.expressions.push_back(Expression::make<Kind::Star>(std::move(star)));
  outer.from.emplace();
  outer.from->expressions.push_back(Expression::make<Kind::Subquery>(std::move(sub)));
  return outer;
}

// ------------------------------------------------------------- clauses

Status write_group_by(Generator& g, const ast::GroupBy& group) {
  if (g.pretty()) {
    for (const auto& c : group.comments) {
      write_newline(g);
      write_indent(g);
      write_comment(g, c);
    }
    write_newline(g);
    write_indent(g);
  } else {
    write_space(g);
    for (const auto& c : group.comments) {
      write_comment(g, c);
      write_space(g);
    }
  }
  // A CUBE or ROLLUP node with no expressions is a marker for the trailing WITH CUBE or WITH
  // ROLLUP. Markers are noted first and skipped in the item loop, so that they do not take up a
  // place or a comma in the list.
  bool cube = false, rollup = false;
  auto is_marker = [](const Expression& e) {
    if (const auto* c = e.get_if<Kind::Cube>()) return c->expressions.empty();
    if (const auto* r = e.get_if<Kind::Rollup>()) return r->expressions.empty();
    return false;
  };
  for (const Expression& e : group.expressions) {
    if (!is_marker(e)) continue;
    (e.is(Kind::Cube) ? cube : rollup) = true;
  }
  // This target can write the modifiers without the words GROUP BY. A clause with no items but
  // totals gives WITH TOTALS, and one holding only markers gives WITH CUBE or WITH ROLLUP,
  // followed by WITH TOTALS if asked for. A clause with ALL or DISTINCT takes the general path.
  if (g.f().settings_format_and_final_forms && !group.all) {
    if (group.expressions.empty()) {
      if (group.totals) {
        write_keyword(g, "WITH TOTALS");
      } else {
        write_keyword(g, "GROUP BY");
      }
      return {};
    }
    bool all_markers = true;
    for (const Expression& e : group.expressions) all_markers = all_markers && is_marker(e);
    if (all_markers) {
      write_keyword(g, cube ? "WITH CUBE" : "WITH ROLLUP");
      if (group.totals) {
        write_space(g);
        write_keyword(g, "WITH TOTALS");
      }
      return {};
    }
  }
  write_keyword(g, "GROUP BY");
  if (group.all) {
    write_space(g);
    write_keyword(g, *group.all ? "ALL" : "DISTINCT");
  }
  // Plain items first, then GROUPING SETS, CUBE and ROLLUP calls.
  auto rank = [](const Expression& e) {
    // Only function calls with exactly these upper-case names are moved back. Other items, CUBE
    // and ROLLUP nodes with expressions among them, rank 0 and count as plain.
    const auto* f = e.get_if<Kind::Function>();
    if (!f) return 0;
    if (f->name == "GROUPING SETS") return 1;
    if (f->name == "CUBE") return 2;
    if (f->name == "ROLLUP") return 3;
    return 0;
  };
  bool first = true;
  if (g.pretty()) {
    write_newline(g);
    ++g.indent_level;
    write_indent(g);
  } else {
    write_space(g);
  }
  // One pass per rank reorders the list without sorting it, and items of equal rank keep their
  // order. GROUP BY ROLLUP(a), b, c is written as b, c, ROLLUP(a) when the ROLLUP is a function
  // call.
  for (int r = 0; r < 4; ++r) {
    for (const Expression& e : group.expressions) {
      if (is_marker(e) || rank(e) != r) continue;
      if (!first) {
        // Where GROUPING SETS follows the grouped columns, no comma comes before it.
        const bool after_columns = g.s().grouping_sets_after_columns && r == 1;
        if (g.pretty()) {
          if (!after_columns) write_char(g, ',');
          write_newline(g);
          write_indent(g);
        } else {
          write(g, after_columns ? " " : ", ");
        }
      }
      first = false;
      TW_CHECK(generate_guarded(g, e));
    }
  }
  if (g.pretty()) --g.indent_level;
  if (cube) {
    write_space(g);
    write_keyword(g, "WITH CUBE");
  } else if (rollup) {
    write_space(g);
    write_keyword(g, "WITH ROLLUP");
  }
  if (group.totals) {
    write_space(g);
    write_keyword(g, "WITH TOTALS");
  }
  return {};
}

// Percent shares the word BERNOULLI because it names a unit, which the caller writes next to the
// size. Bucket has no word here, since write_query_sample gives it a shape of its own.
std::string_view method_word(ast::SampleMethod m) {
  using M = ast::SampleMethod;
  switch (m) {
    case M::Bernoulli:
    case M::Percent:
      return "BERNOULLI";
    case M::System:
      return "SYSTEM";
    case M::Block:
      return "BLOCK";
    case M::Row:
      return "ROW";
    case M::Reservoir:
      return "RESERVOIR";
    case M::Bucket:
      break;
  }
  return "";
}

Status write_query_sample(Generator& g, const ast::Sample& sample) {
  using M = ast::SampleMethod;
  if (g.pretty()) {
    write_newline(g);
  } else {
    write_space(g);
  }
  if (sample.is_using_sample) {
    // Elsewhere a sample belongs to a table of the FROM, not to the query.
    if (!g.f().using_sample) return report_unsupported(g, "USING SAMPLE (a sample of a query's rows)");
    if (const auto why = sample_refusal(g, sample)) return report_unsupported(g, *why);
    write_keyword(g, "USING SAMPLE");
    TW_CHECK(generate_sample_body(g, sample));
  } else {
    write_keyword(g, "TABLESAMPLE");
    // Snowflake reads a sample without a method as BERNOULLI: the word is
    // written once, here, and the method word below is then left out.
    const bool default_bernoulli = g.f().sample_default_bernoulli && !sample.explicit_method;
    if (default_bernoulli) {
      write_space(g);
      write_keyword(g, "BERNOULLI");
    }
    // Three shapes follow: a bucket with its optional column, a size with its unit behind it, and
    // a method word before a size that has a unit only for Percent. The seed is appended after
    // whichever was written.
    if (sample.method == M::Bucket) {
      write_space(g);
      write_char(g, '(');
      write_keyword(g, "BUCKET");
      write_space(g);
      if (sample.bucket_numerator) TW_CHECK(generate_guarded(g, *sample.bucket_numerator));
      write_space(g);
      write_keyword(g, "OUT OF");
      write_space(g);
      if (sample.bucket_denominator) TW_CHECK(generate_guarded(g, *sample.bucket_denominator));
      if (sample.bucket_field) {
        write_space(g);
        write_keyword(g, "ON");
        write_space(g);
        TW_CHECK(generate_guarded(g, *sample.bucket_field));
      }
      write_char(g, ')');
    } else if (sample.unit_after_size) {
      // The method word is repeated here only if the source gave it, and gave it before the size.
      // The default word above requires that no method was given, so the two cannot both appear.
      if (sample.explicit_method && sample.method_before_size && sample.method != M::Percent) {
        write_space(g);
        write_keyword(g, method_word(sample.method));
      }
      write(g, " (");
      TW_CHECK(generate_guarded(g, sample.size));
      write_space(g);
      // The unit follows from the method: Row and Reservoir count rows, the others take a share. A
      // Reservoir sample of 100 ends in (100 ROWS), a Bernoulli sample of 10 in (10 PERCENT).
      write_keyword(g, sample.method == M::Row || sample.method == M::Reservoir ? "ROWS" : "PERCENT");
      write_char(g, ')');
    } else {
      if (!default_bernoulli) {
        write_space(g);
        write_keyword(g, method_word(sample.method));
      }
      write(g, " (");
      TW_CHECK(generate_guarded(g, sample.size));
      if (sample.method == M::Percent) {
        write_space(g);
        write_keyword(g, "PERCENT");
      }
      write_char(g, ')');
    }
  }
  if (sample.seed) {
    write_space(g);
    // SEED needs two things: the source used that word, and the target does not insist on
    // REPEATABLE.
    write_keyword(g, sample.use_seed_keyword && !g.f().sample_seed_repeatable ? "SEED" : "REPEATABLE");
    write(g, " (");
    TW_CHECK(generate_guarded(g, *sample.seed));
    write_char(g, ')');
  }
  return {};
}

// An option is a name with an optional argument in parentheses, such as PATH('row'). A name held
// as a Var is plain text and goes out as a fragment; items that are not options are written as
// ordinary expressions.
Status write_for_option(Generator& g, const Expression& item) {
  const auto* option = item.get_if<Kind::QueryOption>();
  if (!option) return generate_guarded(g, item);
  if (const auto* v = option->this_.get_if<Kind::Var>()) {
    TW_CHECK(write_sql_fragment(g, v->this_));
  } else {
    TW_CHECK(generate_guarded(g, option->this_));
  }
  if (option->expression) {
    write_char(g, '(');
    TW_CHECK(generate_guarded(g, *option->expression));
    write_char(g, ')');
  }
  return {};
}

Status write_for_clause(Generator& g, std::string_view keyword, const std::vector<Expression>& items) {
  separator(g);
  write_keyword(g, keyword);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The comma carries no space because the lines below add one, or a line break with two extra
    // spaces when pretty, before the first item as well as the later ones.
    if (i) write_char(g, ',');
    if (g.pretty()) {
      write_newline(g);
      write_indent(g);
      write(g, "  ");
    } else {
      write_space(g);
    }
    TW_CHECK(write_for_option(g, items[i]));
  }
  return {};
}

// A number can stand bare, as in TOP 5. T-SQL wants parentheses around anything else, as in TOP
// (@n).
Status write_top_expression(Generator& g, const Expression& e) {
  if (const auto* lit = e.get_if<Kind::Literal>();
      lit && std::holds_alternative<ast::Literal::Number>(lit->value)) {
    write_space(g);
    return generate_guarded(g, e);
  }
  write(g, " (");
  TW_CHECK(generate_guarded(g, e));
  write_char(g, ')');
  return {};
}

}  // namespace

// The separator before each part of START WITH / CONNECT BY: a line feed
// when pretty (without indent), else a space.
void connect_separator(Generator& g) {
  if (g.pretty()) {
    write_newline(g);
  } else {
    write_space(g);
  }
}

Status generate_connect(Generator& g, const ast::Connect& connect) {
  if (!g.f().connect_by) {
    // The clause cannot be rewritten automatically: it is reported and
    // still written, so the reader sees what needs converting.
    connect_separator(g);
    TW_CHECK(report_unsupported(g, "CONNECT BY requires manual conversion to recursive CTE"));
  }
  if (connect.start) {
    connect_separator(g);
    write_keyword(g, "START WITH");
    write_space(g);
    TW_CHECK(generate_guarded(g, *connect.start));
  }
  connect_separator(g);
  write_keyword(g, "CONNECT BY");
  if (connect.nocycle) {
    write_space(g);
    write_keyword(g, "NOCYCLE");
  }
  write_space(g);
  return generate_guarded(g, connect.connect);
}

Status generate_lock(Generator& g, const ast::Lock& lock) {
  const bool hana = g.f().select_for_collation_and_hint_forms;
  if (lock.ignore_locked && !hana)
    return unsupported_for_dialect_error(g, "HANA IGNORE LOCKED has no verified target mapping");
  // Two flags select four strengths: update with key is FOR NO KEY UPDATE, update alone FOR
  // UPDATE, key alone FOR KEY SHARE, and neither FOR SHARE, which one target spells FOR SHARE
  // LOCK.
  if (lock.update) {
    write_keyword(g, lock.key ? "FOR NO KEY UPDATE" : "FOR UPDATE");
  } else if (lock.key) {
    write_keyword(g, "FOR KEY SHARE");
  } else {
    write_keyword(g, hana ? "FOR SHARE LOCK" : "FOR SHARE");
  }
  if (!lock.expressions.empty()) {
    write_space(g);
    write_keyword(g, "OF");
    write_space(g);
    TW_CHECK(generate_list(g, lock.expressions));
  }
  if (lock.ignore_locked) {
    write_space(g);
    write_keyword(g, "IGNORE LOCKED");
  }
  // One field holds three meanings. A literal true is NOWAIT, a literal false is SKIP LOCKED, and
  // another expression is a waiting time, so 5 gives WAIT 5. An absent field writes nothing.
  if (lock.wait) {
    write_space(g);
    if (const auto* b = lock.wait->get_if<Kind::Boolean>()) {
      write_keyword(g, b->value_ ? "NOWAIT" : "SKIP LOCKED");
    } else {
      write_keyword(g, "WAIT");
      write_space(g);
      TW_CHECK(generate_guarded(g, *lock.wait));
    }
  }
  return {};
}

Status check_hana_select_extensions(const Generator& g, const Select& s) {
  if (g.f().select_extensions_written) return {};
  bool locked = false;
  for (const auto& lock : s.locks) locked = locked || lock.ignore_locked;
  // One of these extensions is enough to refuse the whole statement. The check runs before
  // generate_select writes its first word, so a refused SELECT leaves no partial text of its own.
  if (s.result_serialization || s.query_collation || !s.query_hints.empty() || s.total_rowcount || locked) {
    return refuse("HANA SELECT serialization or hints have no verified target mapping",
                  std::string(dialect_name(g.target().value_or(DialectType::Generic))));
  }
  return {};
}

Status generate_condition_clause(Generator& g, std::string_view keyword, const Expression& condition) {
  // The compact form is finished here. The pretty form below puts the keyword on its own line and
  // the condition one level deeper, and the level has to be lowered again afterwards or later
  // clauses would drift to the right.
  if (!g.pretty()) {
    write_space(g);
    write_keyword(g, keyword);
    write_space(g);
    return generate_guarded(g, condition);
  }
  write_newline(g);
  write_indent(g);
  write_keyword(g, keyword);
  write_newline(g);
  ++g.indent_level;
  write_indent(g);
  TW_CHECK(generate_guarded(g, condition));
  --g.indent_level;
  return {};
}

// The rewrites come first, and each one hands a changed copy to this same function and returns.
// They must stay above the first write, or the start of the statement would appear twice. After
// that the clauses follow in the order SQL requires, with the row limit decided early because it
// may become a TOP near the front or a LIMIT or FETCH near the end.
Status generate_select(Generator& g, const Select& s) {
  const GeneratorFeatures& f = g.f();
  // A. Checks and whole-statement rewrites.
  TW_CHECK(check_hana_select_extensions(g, s));
  // One key with an explicit null position is enough to send a DISTINCT query through the rewrite;
  // keys without one are left to the target's default.
  if (f.nulls_auto_and_case_null_keys && s.distinct && s.order_by) {
    for (const auto& item : s.order_by->expressions) {
      if (!item.nulls_first) continue;
      TW_TRY(Expression outer, rewrite_vertica_ordered_query(Expression::make<Kind::Select>(s)));
      return generate_select(g, outer.get<Kind::Select>());
    }
  }
  if (s.vertica && !f.nulls_auto_and_case_null_keys)
    return refuse("Vertica query extension", target_debug_name(g));
  // The second pass through this function finds nothing more to change: resolved ordinals are no
  // longer number literals, and columns that could be qualified already are. It must run before
  // the DISTINCT emulation, which matches keys against the projections and could not match a bare
  // ordinal such as 1.
  if (auto rewritten = rewrite_tsql_order_by(g, s)) return generate_select(g, *rewritten);
  if (needs_ordered_distinct_emulation(g, s)) {
    if (auto emulated = emulate_ordered_distinct(s)) return generate_select(g, *emulated);
    TW_CHECK(
        note_unsupported(g, "SELECT DISTINCT with emulated NULL ordering is not supported for TSQL/Fabric"));
  }
  if (s.exclude && !s.exclude->empty() && !f.select_exclude)
    return generate_select(g, exclude_as_star_except(s));

  // B. Writing.
  for (const auto& c : s.leading_comments) {
    write_comment(g, c);
    write_space(g);
  }
  if (s.with) {
    TW_CHECK(generate_with(g, *s.with));
    separator(g);
  }
  write_keyword(g, "SELECT");
  write_trailing_comments(g, s.post_select_comments);
  if (s.hint) TW_CHECK(generate_hint(g, *s.hint));

  // C1 - C6: row-limit checks, DISTINCT and TOP.
  const bool tsql = f.fetch_next_apply_and_option_forms;
  // Presence flags for LIMIT, OFFSET, FETCH and TOP. The spelling of the row limit depends on
  // their combination with the target, so the decisions below are made from these before the text
  // is written.
  const bool L = s.limit.has_value(), O = s.offset.has_value(), F = s.fetch.has_value(),
             T = s.top.has_value();
  bool top_from_fetch = false;
  // OFFSET ... FETCH in T-SQL knows neither PERCENT nor WITH TIES, but TOP does. A FETCH using
  // them is turned into TOP, provided there is no OFFSET, because T-SQL does not accept both in
  // one query.
  if (tsql && F && !O && (s.fetch->percent || s.fetch->with_ties)) {
    top_from_fetch = true;
    if (s.fetch->with_ties && !s.order_by)
      TW_CHECK(note_unsupported(g, "T-SQL TOP WITH TIES requires ORDER BY"));
  }
  if (L) TW_CHECK(check_percent_limit(g, s.limit->percent));
  // With an OFFSET the way out through TOP is closed, so the loss of PERCENT or WITH TIES is
  // reported.
  if (tsql && O && ((L && s.limit->percent) || (F && (s.fetch->percent || s.fetch->with_ties)))) {
    TW_CHECK(note_unsupported(g, "T-SQL OFFSET/FETCH cannot preserve PERCENT or WITH TIES"));
  }
  // In T-SQL, LIMIT 10 alone becomes TOP 10. With an OFFSET it is held back and written as FETCH
  // NEXT after the OFFSET further down. An unbounded limit restricts nothing and needs no TOP.
  const bool top_from_limit = tsql && L && !T && !O && !is_unbounded_limit(s.limit->this_);
  bool top_written;
  // Decides whether a TOP may appear at all. Targets without the keyword get a plain TOP 5 as
  // LIMIT 5 near the end, or as a FETCH in the FETCH FIRST style. In the remaining style a TOP
  // with PERCENT or WITH TIES stays here, since the later conversion to LIMIT takes only plain
  // counts.
  if (f.top_keyword) {
    top_written = true;
  } else if (fetch_style(g)) {
    top_written = false;
  } else {
    top_written = !L && T && (s.top->percent || s.top->with_ties);
  }
  if (s.distinct) {
    write_space(g);
    write_keyword(g, "DISTINCT");
  }
  if (top_written) {
    if (T) {
      write_space(g);
      write_keyword(g, "TOP");
      // A Subquery or Paren node is kept out of this branch so that it does not get a second pair
      // of parentheses.
      if (s.top->parenthesized && !s.top->this_.is(Kind::Subquery) && !s.top->this_.is(Kind::Paren)) {
        write(g, " (");
        TW_CHECK(generate_guarded(g, s.top->this_));
        write_char(g, ')');
      } else {
        write_space(g);
        TW_CHECK(generate_guarded(g, s.top->this_));
      }
      if (s.top->percent) write_keyword(g, " PERCENT");
      if (s.top->with_ties) write_keyword(g, " WITH TIES");
    } else if (top_from_fetch) {
      write_space(g);
      write_keyword(g, "TOP");
      write(g, " (");
      TW_CHECK(generate_fetch_count(g, s.fetch->count));
      write_char(g, ')');
      if (s.fetch->percent) write_keyword(g, " PERCENT");
      if (s.fetch->with_ties) write_keyword(g, " WITH TIES");
    } else if (top_from_limit) {
      write_space(g);
      write_keyword(g, "TOP");
      TW_CHECK(write_top_expression(g, s.limit->this_));
      if (s.limit->percent) write_keyword(g, " PERCENT");
      TW_CHECK(write_limit_comments(g, *s.limit));
    }
  }
  if (s.distinct_on) {
    write_space(g);
    write_keyword(g, "ON");
    write(g, " (");
    TW_CHECK(generate_list(g, *s.distinct_on));
    write_char(g, ')');
  }
  for (const auto& m : s.operation_modifiers) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, m, true));
  }
  if (s.kind) {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *s.kind, true));
  }
  // Projections.
  if (!s.expressions.empty()) {
    if (g.pretty()) {
      write_newline(g);
      ++g.indent_level;
    } else {
      write_space(g);
    }
    for (std::size_t i = 0; i < s.expressions.size(); ++i) {
      if (i) {
        write_char(g, ',');
        if (g.pretty()) {
          write_newline(g);
        } else {
          write_space(g);
        }
      }
      if (g.pretty()) write_indent(g);
      TW_CHECK(generate_guarded(g, s.expressions[i]));
    }
    if (g.pretty()) --g.indent_level;
  }
  if (f.select_exclude && s.exclude && !s.exclude->empty()) {
    write_space(g);
    write_keyword(g, "EXCLUDE");
    write(g, " (");
    TW_CHECK(generate_list(g, *s.exclude));
    write_char(g, ')');
  }
  if (s.into) {
    separator(g);
    write_keyword(g, s.into->bulk_collect ? "BULK COLLECT INTO" : "INTO");
    // A target that marks temporary tables in their names (T-SQL's #t) has
    // no TEMPORARY word here: the bare name takes the mark.
    const std::string_view mark = g.f().ddl.temporary_name_prefix;
    const auto* into_table = s.into->this_.get_if<Kind::Table>();
    // The mark can go on only if the target is a single table with a bare name. A name with a
    // schema or catalog, or a list of targets, takes the TEMPORARY path instead.
    const bool marked = s.into->temporary && !mark.empty() && into_table && !into_table->schema &&
                        !into_table->catalog && s.into->expressions.empty();
    if (marked) {
      ast::TableRef name = *into_table;
      // A name that already starts with the mark is kept. With the mark # the name t becomes #t,
      // while #t and ##t stay as they are.
      if (!name.name.name.starts_with(mark)) name.name.name = concat(mark, name.name.name);
      write_space(g);
      TW_CHECK(generate_guarded(g, Expression::make<Kind::Table>(std::move(name))));
    } else if (s.into->temporary) {
      write_space(g);
      write_keyword(g, "TEMPORARY");
    }
    if (s.into->unlogged) {
      write_space(g);
      write_keyword(g, "UNLOGGED");
    }
    if (!marked) {
      write_space(g);
      if (!s.into->expressions.empty()) {
        TW_CHECK(generate_list(g, s.into->expressions));
      } else {
        TW_CHECK(generate_guarded(g, s.into->this_));
      }
    }
  }
  if (s.from) {
    separator(g);
    write_keyword(g, "FROM");
    write_space(g);
    TW_CHECK(generate_from_sources(g, s.from->expressions));
  } else if (!f.from_dummy_table.empty()) {
    write(g, " FROM ");
    write_one_row_table(g, f.from_dummy_table);
  }
  if (g.pretty()) {
    TW_CHECK(generate_join_list(g, s.joins));
  } else {
    for (const auto& join : s.joins) TW_CHECK(generate_join(g, join));
    // Joins whose condition was deferred are closed from the last to the first, the way nested
    // joins are read: a JOIN b JOIN c ON (b with c) ON (a with the rest). Going forward would
    // attach the conditions to the wrong joins. The loop tests the index before lowering it, so
    // the unsigned counter stops at zero.
    for (std::size_t i = s.joins.size(); i-- > 0;) {
      if (s.joins[i].deferred_condition) TW_CHECK(generate_join_condition(g, s.joins[i]));
    }
  }
  for (std::size_t i = 0; i < s.lateral_views.size(); ++i)
    TW_CHECK(generate_lateral_view(g, s.lateral_views[i], i));
  if (s.prewhere) TW_CHECK(generate_condition_clause(g, "PREWHERE", *s.prewhere));
  if (s.where_clause) TW_CHECK(generate_condition_clause(g, "WHERE", s.where_clause->this_));
  if (s.connect) TW_CHECK(generate_connect(g, *s.connect));
  if (s.vertica && s.vertica->timeseries) TW_CHECK(generate_vertica_timeseries(g, *s.vertica->timeseries));
  if (s.group_by) TW_CHECK(write_group_by(g, *s.group_by));
  if (s.having) {
    write_comments_before_clause(g, s.having->comments);
    TW_CHECK(generate_condition_clause(g, "HAVING", s.having->this_));
  }
  // The order of WINDOW and QUALIFY comes from the statement itself, not from the target.
  if (s.qualify_after_window) {
    if (s.windows) TW_CHECK(generate_window_clause(g, *s.windows));
    if (s.qualify) TW_CHECK(generate_condition_clause(g, "QUALIFY", s.qualify->this_));
  } else {
    if (s.qualify) TW_CHECK(generate_condition_clause(g, "QUALIFY", s.qualify->this_));
    if (s.windows) TW_CHECK(generate_window_clause(g, *s.windows));
  }
  if (s.vertica && s.vertica->match_clause) TW_CHECK(generate_vertica_match(g, *s.vertica->match_clause));
  if (s.distribute_by) TW_CHECK(generate_distribute_by_clause(g, s.distribute_by->expressions));
  if (s.cluster_by) TW_CHECK(generate_ordered_clause(g, "CLUSTER BY", s.cluster_by->expressions));
  if (s.sort_by) TW_CHECK(generate_ordered_clause(g, "SORT BY", s.sort_by->expressions));
  // T-SQL writes OFFSET only after an ORDER BY: a query without one gets the
  // neutral ORDER BY (SELECT NULL), and the real OFFSET below then follows
  // it once (the placeholder's own OFFSET 0 ROWS only stands in for a
  // missing OFFSET).
  if (!s.order_by) {
    if (tsql && F && !top_from_fetch) {
      separator(g);
      write_keyword(g, O ? "ORDER BY (SELECT NULL)" : "ORDER BY (SELECT NULL) OFFSET 0 ROWS");
    }
  } else {
    write_comments_before_clause(g, s.order_by->comments);
    if (f.nulls_auto_and_case_null_keys) {
      TW_CHECK(generate_vertica_order_by(g, s.order_by->expressions, s.expressions));
    } else {
      TW_CHECK(generate_ordered_clause(g, s.order_by->siblings ? "ORDER SIBLINGS BY" : "ORDER BY",
                                       s.order_by->expressions));
    }
  }

  // C7 - C12: LIMIT, OFFSET, LIMIT ... OVER.
  const bool fetch_to_limit = F && !s.fetch->with_ties && O &&
                              ((s.fetch->percent && f.percent_fetch_as_limit) ||
                               (!s.fetch->percent && (f.fetch_as_limit || f.offset_fetch_as_limit)));
  // In the FETCH FIRST style a LIMIT or TOP is respelled as FETCH. A statement that has its own
  // FETCH is excluded, because that one is written by the later FETCH step.
  const bool limit_to_fetch = fetch_style(g) && !F;
  // A FETCH the target writes as a LIMIT of its count.
  auto write_fetch_as_limit = [&]() -> Status {
    separator(g);
    write_keyword(g, "LIMIT");
    write_space(g);
    TW_CHECK(generate_fetch_count(g, s.fetch->count));
    if (s.fetch->percent) write_keyword(g, " PERCENT");
    return {};
  };
  // For targets that want OFFSET before LIMIT. The branch is entered only when there is an OFFSET;
  // a LIMIT alone has no order to keep and goes through the general branch.
  if (f.offset_before_limit && O && !fetch_style(g)) {
    separator(g);
    write_keyword(g, "OFFSET");
    write_space(g);
    TW_CHECK(generate_limit_value(g, s.offset->this_));
    if (s.offset->rows.value_or(false)) {
      write_space(g);
      write_keyword(g, "ROWS");
    }
    if (L) {
      separator(g);
      write_keyword(g, "LIMIT");
      write_space(g);
      TW_CHECK(generate_limit_value(g, s.limit->this_));
      if (s.limit->percent) {
        write_space(g);
        write_keyword(g, "PERCENT");
      }
      TW_CHECK(write_limit_comments(g, *s.limit));
    }
    if (fetch_to_limit) TW_CHECK(write_fetch_as_limit());
  } else {
    // T-SQL is excluded because its LIMIT has either been written as TOP or is still to come as
    // FETCH NEXT after the OFFSET.
    if (L && !limit_to_fetch && !tsql) {
      separator(g);
      write_keyword(g, "LIMIT");
      write_space(g);
      TW_CHECK(generate_limit_value(g, s.limit->this_));
      if (s.limit->percent) {
        write_space(g);
        write_keyword(g, "PERCENT");
      }
      TW_CHECK(write_limit_comments(g, *s.limit));
    }
    if (s.vertica && s.vertica->limit_over) {
      write(g, " OVER (");
      TW_CHECK(generate_over_body(g, *s.vertica->limit_over));
      write_char(g, ')');
    }
    // Picks up the plain TOP that was held back above, so TOP 5 becomes LIMIT 5. The later OFFSET
    // steps read this flag too, since a LIMIT made from TOP counts as one.
    const bool limit_from_top =
        !f.top_keyword && T && !L && !limit_to_fetch && !s.top->percent && !s.top->with_ties;
    if (limit_from_top) {
      separator(g);
      write_keyword(g, "LIMIT");
      write_space(g);
      TW_CHECK(generate_limit_value(g, s.top->this_));
    }
    // With the matching flag, OFFSET 5 ROWS FETCH NEXT 10 ROWS ONLY becomes LIMIT 10 followed by
    // OFFSET 5. The same flag keeps the FETCH step below from writing the count a second time.
    if (fetch_to_limit) TW_CHECK(write_fetch_as_limit());
    if (O && !L && !limit_from_top && !fetch_to_limit && f.offset_without_limit_refused)
      TW_CHECK(report_unsupported(g, "OFFSET without LIMIT"));
    if (O && !tsql && !L && !limit_from_top && !fetch_to_limit && !f.offset_only_limit.empty()) {
      // The target reads OFFSET only after a LIMIT: the largest count it takes.
      separator(g);
      write_keyword(g, "LIMIT");
      write_space(g);
      write(g, f.offset_only_limit);
    }
    if (O) {
      separator(g);
      write_keyword(g, "OFFSET");
      write_space(g);
      TW_CHECK(generate_limit_value(g, s.offset->this_));
      if (tsql) {
        write_space(g);
        write_keyword(g, "ROWS");
        // LIMIT 10 OFFSET 5 ends here as OFFSET 5 ROWS FETCH NEXT 10 ROWS ONLY. An unbounded limit
        // writes the OFFSET alone, which already returns the remaining rows.
        if (L && !is_unbounded_limit(s.limit->this_)) {
          write_space(g);
          write_keyword(g, "FETCH NEXT");
          write_space(g);
          TW_CHECK(generate_limit_value(g, s.limit->this_));
          if (s.limit->percent) write_keyword(g, " PERCENT");
          write_space(g);
          write_keyword(g, "ROWS ONLY");
        }
      } else if ((s.offset->rows.value_or(false) && f.offset_rows_word) || fetch_style(g)) {
        write_space(g);
        write_keyword(g, "ROWS");
      }
    }
    // Comes after the OFFSET because FETCH follows it in SQL. A LIMIT passes false for ties,
    // having no such option, whereas a TOP hands over both its percent and its ties flag.
    if (limit_to_fetch) {
      if (L && !is_unbounded_limit(s.limit->this_)) {
        separator(g);
        TW_CHECK(generate_limit_as_fetch(g, s.limit->this_, s.limit->percent, false));
        TW_CHECK(write_limit_comments(g, *s.limit));
      } else if (!L && T && !f.top_keyword) {
        separator(g);
        TW_CHECK(generate_limit_as_fetch(g, s.top->this_, s.top->percent, s.top->with_ties));
      }
    }
  }
  // B27: the ClickHouse tail.
  if (f.settings_format_and_final_forms) {
    // BY continues the LIMIT text written just before, as in LIMIT 2 BY g, so no other clause may
    // be placed between them.
    if (s.limit_by && !s.limit_by->empty()) {
      write_space(g);
      write_keyword(g, "BY");
      write_space(g);
      TW_CHECK(generate_list(g, *s.limit_by));
    }
  }
  // C13: FETCH (ClickHouse writes it as its LIMIT, which comes before the
  // SETTINGS and FORMAT that end the query).
  if (F && !top_from_fetch && !fetch_to_limit) {
    separator(g);
    // T-SQL accepts FETCH only after an OFFSET. Without an ORDER BY the placeholder above has
    // already supplied OFFSET 0 ROWS, so it is added here only when a real ORDER BY was written.
    if (tsql && !O && s.order_by) {
      write_keyword(g, "OFFSET 0 ROWS");
      write_space(g);
    }
    TW_CHECK(generate_fetch(g, *s.fetch));
  }
  if (f.settings_format_and_final_forms) {
    if (s.settings) {
      separator(g);
      write_keyword(g, "SETTINGS");
      write_space(g);
      TW_CHECK(generate_list(g, *s.settings));
    }
    if (s.format) {
      separator(g);
      write_keyword(g, "FORMAT");
      write_space(g);
      TW_CHECK(generate_guarded(g, *s.format));
    }
  } else {
    // LIMIT n BY g keeps n rows of each group; a plain LIMIT n would keep n in all.
    if (s.limit_by && !s.limit_by->empty()) {
      TW_CHECK(note_unsupported(
          g, "LIMIT ... BY (a limit of rows per group) is not supported by the target dialect"));
    }
    if (s.settings) TW_CHECK(note_unsupported(g, "SETTINGS is not supported by the target dialect"));
  }
  if (s.sample) TW_CHECK(write_query_sample(g, *s.sample));
  if (s.total_rowcount) write(g, " TOTAL ROWCOUNT");
  if (g.s().locking_clauses_supported) {
    for (const auto& lock : s.locks) {
      separator(g);
      TW_CHECK(generate_lock(g, lock));
    }
  } else if (!s.locks.empty()) {
    // The rows would be read without the locks the source asks for.
    TW_CHECK(note_unsupported(
        g, "Row locking clauses (FOR UPDATE / FOR SHARE) are not supported by the target dialect"));
  }
  if (s.result_serialization) {
    // The format name is written as a fragment, while both halves of an option are escaped
    // strings, giving FOR JSON ('k' = 'v'). An empty option list leaves out the parentheses, and
    // RETURNS follows only if a type was given.
    const auto& rs = *s.result_serialization;
    write(g, " FOR ");
    TW_CHECK(write_sql_fragment(g, rs.format));
    if (!rs.options.empty()) {
      write(g, " (");
      for (std::size_t i = 0; i < rs.options.size(); ++i) {
        if (i) write(g, ", ");
        write_escaped_string(g, std::get<0>(rs.options[i]));
        write(g, " = ");
        write_escaped_string(g, std::get<1>(rs.options[i]));
      }
      write_char(g, ')');
    }
    if (rs.returning) {
      write(g, " RETURNS ");
      TW_CHECK(generate_data_type(g, *rs.returning));
    }
  }
  if (s.query_collation) {
    write(g, " WITH COLLATION ");
    generate_identifier(g, *s.query_collation);
  }
  if (!s.query_hints.empty()) {
    write(g, " WITH HINT (");
    TW_CHECK(generate_list(g, s.query_hints));
    write_char(g, ')');
  }
  if (!s.for_xml.empty()) TW_CHECK(write_for_clause(g, "FOR XML", s.for_xml));
  if (!s.for_json.empty() && f.for_json_clause) TW_CHECK(write_for_clause(g, "FOR JSON", s.for_json));
  if (s.option && tsql) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *s.option));
  }
  return {};
}

}  // namespace tarnwick
