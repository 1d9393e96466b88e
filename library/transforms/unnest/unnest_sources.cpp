/*
 * Rewrites array sources in the select list, FROM list and joins by replacing tree nodes in place.
 * The small helpers split an item into its array and its names and build the new call from them;
 * the public functions walk a SELECT's lists and put the results back. The parts found in an item
 * are pointers into that item, so names and flags have to be read before the item is overwritten.
 * The Hive rewrite is the longest path: it checks for refusals, then turns FROM items into
 * generator calls or lateral views, then the joins, and finally merges the join conditions into
 * WHERE.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/date_series/date_arrays.h"
#include "transforms/refusal.h"
#include "transforms/unnest/unnest_rewrites.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// ------------------------------------------------------------ POSEXPLODE

bool is_posexplode_call(const Expression& e) {
  // Only the one-argument form counts, so `posexplode_array` can take the first argument without a
  // check of its own; call it only after this test has passed.
  const auto* fn = e.get_if<Kind::Function>();
  return fn && fn->name.size() == 10 && word_equal(fn->name, "posexplode") && fn->args.size() == 1;
}

const Expression& posexplode_array(const Expression& call) { return call.get<Kind::Function>().args.front(); }

Expression named(Expression e, ast::Identifier name) {
  Rec<Kind::Alias> alias;
  alias.this_ = std::move(e);
  alias.alias = std::move(name);
  return Expression::make<Kind::Alias>(std::move(alias));
}

// GENERATE_SUBSCRIPTS(arr, 1) - 1 AS pos, UNNEST(arr) AS col.
void push_position_and_value(std::vector<Expression>& out, const Expression& array, ast::Identifier pos,
                             ast::Identifier col) {
  // GENERATE_SUBSCRIPTS counts from one and POSEXPLODE from zero, hence the subtraction: an array
  // of three gives 1, 2, 3 and so the positions 0, 1, 2.
  Expression position = make_binary<Kind::Sub>(
      make_function_expression("GENERATE_SUBSCRIPTS", {Expression(array), make_number_literal("1")}),
      make_number_literal("1"));
  // The position goes in before the value, which is the column order of POSEXPLODE; `SELECT *`
  // over the derived table built in FROM depends on it.
  out.push_back(named(std::move(position), std::move(pos)));
  Rec<Kind::Unnest> unnest;
  unnest.this_ = Expression(array);
  out.push_back(named(Expression::make<Kind::Unnest>(std::move(unnest)), std::move(col)));
}

// Carries over the name and its quoting and nothing else the identifier may hold.
ast::Identifier bare_name(const ast::Identifier& id) {
  ast::Identifier out = make_identifier(id.name);
  out.quoted = id.quoted;
  return out;
}

// The position and value names of a POSEXPLODE item, or none when the item
// is no POSEXPLODE call. `use_alias` takes a plain alias as the value name
// (the select list does, the FROM list does not).
struct PosexplodeItem {
  // Points into the item that was examined, so it must be used before that item is moved or
  // overwritten.
  const Expression* array;
  ast::Identifier pos;
  ast::Identifier col;
};

// For `POSEXPLODE(arr) AS (p, v)` the names are p and v. For `POSEXPLODE(arr) AS x` they are pos
// and x with `use_alias`, and pos and col without it. A column list of any length but two is
// passed over and the later cases decide.
std::optional<PosexplodeItem> posexplode_item(const Expression& item, bool use_alias) {
  if (is_posexplode_call(item))
    return PosexplodeItem{&posexplode_array(item), make_identifier("pos"), make_identifier("col")};
  const auto* alias = item.get_if<Kind::Alias>();
  if (!alias || !is_posexplode_call(alias->this_)) return std::nullopt;
  const Expression& array = posexplode_array(alias->this_);
  if (alias->column_aliases.size() == 2)
    return PosexplodeItem{&array, bare_name(alias->column_aliases[0]), bare_name(alias->column_aliases[1])};
  if (use_alias && !alias->alias.name.empty())
    return PosexplodeItem{&array, make_identifier("pos"), bare_name(alias->alias)};
  return PosexplodeItem{&array, make_identifier("pos"), make_identifier("col")};
}

// ------------------------------------------------------------ UNNEST items

struct UnnestItem {
  // Refers to the node inside the item, not to a copy: moving the array out through it empties the
  // item's own UNNEST.
  Rec<Kind::Unnest>* unnest = nullptr;
  std::optional<ast::Identifier> alias;
  std::vector<ast::Identifier> column_aliases;
};

// Accepts a bare UNNEST node, which holds its own alias, and an Alias node wrapped around one,
// which also brings column names. The names are copied out, while the UNNEST stays where it is for
// the caller to take apart.
std::optional<UnnestItem> unnest_item_parts(Expression& item) {
  if (auto* unnest = item.get_if<Kind::Unnest>()) {
    // UNNEST(arr) AS x WITH OFFSET AS o names the value x, not the table.
    if (unnest->with_ordinality && unnest->offset_alias) {
      // For `UNNEST(arr) AS x WITH OFFSET AS o` this gives no table alias and the column list {x};
      // `generator_columns` later puts o in front of it.
      UnnestItem parts{unnest, std::nullopt, {}};
      if (unnest->alias) parts.column_aliases.push_back(*unnest->alias);
      return parts;
    }
    return UnnestItem{unnest, unnest->alias, {}};
  }
  if (auto* alias = item.get_if<Kind::Alias>()) {
    if (auto* unnest = alias->this_.get_if<Kind::Unnest>())
      return UnnestItem{unnest, alias->alias, alias->column_aliases};
  }
  return std::nullopt;
}

// The generator call of an UNNEST: EXPLODE(a), POSEXPLODE(a) for a
// zero-based offset column, INLINE(ARRAYS_ZIP(a, b, ...)) for several
// arrays. An ordinality column (one-based), or an offset over several
// arrays, has no generator: the result is then none.
std::optional<Expression> unnest_to_generator_call(Rec<Kind::Unnest>& unnest) {
  // The arrays are moved out of `unnest`, but its ordinality flag and offset alias stay, and
  // `generator_columns` may still read them afterwards. The two results of none come back before
  // anything has moved.
  if (!unnest.expressions.empty()) {
    if (unnest.with_ordinality) return std::nullopt;
    std::vector<Expression> arrays;
    arrays.push_back(std::move(unnest.this_));
    for (Expression& e : unnest.expressions) arrays.push_back(std::move(e));
    // ARRAYS_ZIP makes one array of structs from the arrays, and INLINE turns each struct into a
    // row with one column per array.
    return make_function_expression("INLINE", {make_function_expression("ARRAYS_ZIP", std::move(arrays))});
  }
  if (unnest.with_ordinality) {
    if (!unnest.offset_alias) return std::nullopt;
    return make_function_expression("POSEXPLODE", {std::move(unnest.this_)});
  }
  Rec<Kind::Explode> explode;
  explode.this_ = std::move(unnest.this_);
  return Expression::make<Kind::Explode>(std::move(explode));
}

// The column names of a generator over `item`: POSEXPLODE gives the offset
// first, then the value.
std::vector<ast::Identifier> generator_columns(const UnnestItem& item, std::vector<ast::Identifier> names) {
  // With the offset o, the names {x} become {o, x}, and an empty list becomes {o, col}, because
  // POSEXPLODE gives two columns and both need a name. Without an offset the names pass through
  // unchanged, even when there are none.
  if (!item.unnest->with_ordinality || !item.unnest->offset_alias) return names;
  std::vector<ast::Identifier> out;
  out.push_back(*item.unnest->offset_alias);
  if (names.empty()) names.push_back(make_identifier("col"));
  for (auto& n : names) out.push_back(std::move(n));
  return out;
}

Error no_generator(DialectType target) {
  return refuse("UNNEST WITH ORDINALITY", std::string(dialect_name(target)));
}

// Recognises the literal alone; a condition that merely works out as true, such as 1 = 1, is still
// treated as a condition.
bool is_true_literal(const Expression& e) {
  const auto* b = e.get_if<Kind::Boolean>();
  return b && b->value_;
}

// ------------------------------------------------------------ date series

}  // namespace

Expression series_rows_select(Expression series, const ast::Identifier* value_name) {
  // Only a date series reads its rows as dates; numbers and clock times are
  // taken as they come.
  const bool dates = !is_number_or_clock_series(series);
  Rec<Kind::Alias> source;
  // The kind of series was tested above because this move empties `series`.
  source.this_ = std::move(series);
  source.alias = make_identifier("_t");
  source.column_aliases.push_back(make_identifier("value"));
  Expression value = make_column("value");
  if (dates) {
    Rec<Kind::Cast> cast;
    cast.this_ = std::move(value);
    cast.to = ast::DataType(ast::DataType::Date{});
    value = Expression::make<Kind::Cast>(std::move(cast));
  }
  Rec<Kind::Select> select;
  // Without a name the item stays a bare expression, and the target picks the column's name.
  if (value_name) value = named(std::move(value), *value_name);
  select.expressions.push_back(std::move(value));
  select.from.emplace();
  select.from->expressions.push_back(Expression::make<Kind::Alias>(std::move(source)));
  return Expression::make<Kind::Select>(std::move(select));
}

namespace {

// `UNNEST(s) AS d` over a date series gives `(SELECT CAST(value AS DATE) AS d FROM s AS _t(value))
// AS d`, and `AS t(x)` gives `AS x` inside and `AS t` outside. Only the first column alias is
// used. The item itself is left alone, so on none the caller keeps it as it is.
std::optional<Expression> unnest_generate_series_to_subquery(const Expression& item) {
  const Expression* inner = &item;
  // UNNEST(s) AS d names the rows and their value d; AS t(x) names them t
  // and x. The derived table keeps those names, so references still resolve.
  std::optional<ast::Identifier> table_name, value_name;
  if (const auto* alias = item.get_if<Kind::Alias>()) {
    inner = &alias->this_;
    if (!alias->alias.name.empty()) table_name = bare_name(alias->alias);
    value_name = alias->column_aliases.empty()
                     ? table_name
                     : std::optional<ast::Identifier>(bare_name(alias->column_aliases[0]));
  }
  const auto* unnest = inner->get_if<Kind::Unnest>();
  // The argument must be a series that `series_bounds` recognises; an UNNEST of an ordinary array
  // is not changed here.
  if (!unnest || !series_bounds(unnest->this_)) return std::nullopt;
  Rec<Kind::Subquery> sub;
  sub.this_ = series_rows_select(Expression(unnest->this_), value_name ? &*value_name : nullptr);
  Rec<Kind::Alias> derived;
  derived.this_ = Expression::make<Kind::Subquery>(std::move(sub));
  derived.alias = table_name ? *table_name : make_identifier("_unnested_generate_series");
  return Expression::make<Kind::Alias>(std::move(derived));
}

}  // namespace

bool holds_posexplode_items(const Expression& statement) {
  const auto* select = statement.get_if<Kind::Select>();
  if (!select) return false;
  for (const Expression& e : select->expressions) {
    // The flag affects only the names chosen, not whether an item is found, so this answer agrees
    // with what the rewrite will meet.
    if (posexplode_item(e, true)) return true;
  }
  if (select->from) {
    for (const Expression& e : select->from->expressions) {
      if (posexplode_item(e, false)) return true;
    }
  }
  return false;
}

Expression posexplode_to_generate_subscripts(Expression statement) {
  if (!holds_posexplode_items(statement)) return statement;
  auto* select = statement.get_if<Kind::Select>();
  std::vector<Expression> projections;
  // A POSEXPLODE item turns into two, so the list grows by one for each; with a single such item
  // the reserved space is exact.
  projections.reserve(select->expressions.size() + 1);
  for (Expression& e : select->expressions) {
    if (auto item = posexplode_item(e, true)) {
      // The array is read through a pointer into `e`, which is why `e` is moved only in the other
      // branch.
      push_position_and_value(projections, *item->array, std::move(item->pos), std::move(item->col));
    } else {
      projections.push_back(std::move(e));
    }
  }
  select->expressions = std::move(projections);
  if (select->from) {
    for (Expression& e : select->from->expressions) {
      auto item = posexplode_item(e, false);
      if (!item) continue;
      Rec<Kind::Select> pair;
      // The pair is built completely before `e` is assigned below, since that assignment destroys
      // the call that `item->array` points to.
      push_position_and_value(pair.expressions, *item->array, std::move(item->pos), std::move(item->col));
      Rec<Kind::Subquery> sub;
      sub.this_ = Expression::make<Kind::Select>(std::move(pair));
      e = Expression::make<Kind::Subquery>(std::move(sub));
    }
  }
  return statement;
}

// LATERAL UNNEST(a) AS g(n) in a FROM list: the UNNEST under its names
// (an UNNEST reads the items before it with or without LATERAL).
void lateral_unnest_as_aliased(Expression& item) {
  // A lateral marked as a view, outer, cross apply or with ordinality means more than a plain
  // UNNEST under a name, so it stays a LATERAL node.
  auto* lateral = item.get_if<Kind::Lateral>();
  if (!lateral || !lateral->this_.is(Kind::Unnest) || lateral->view || lateral->outer ||
      lateral->cross_apply || lateral->ordinality)
    return;
  if (!lateral->alias) {
    // With no alias there is nothing to carry over, and the bare UNNEST takes the item's place.
    item = Expression(std::move(lateral->this_));
    return;
  }
  ast::Alias alias;
  alias.alias = make_identifier(*lateral->alias);
  alias.alias.quoted = lateral->alias_quoted;
  for (const std::string& c : lateral->column_aliases) alias.column_aliases.push_back(make_identifier(c));
  // `lateral` lives inside `item`, so everything needed from it goes into the new alias before
  // `item` is replaced on the next line.
  alias.this_ = std::move(lateral->this_);
  item = Expression::make<Kind::Alias>(std::move(alias));
}

Result<Expression> unnest_to_explode_and_lateral_views(Expression node, DialectType target) {
  auto* select = node.get_if<Kind::Select>();
  if (!select) return node;
  if (select->from) {
    // The unwrapping lets the loops below see these items as UNNEST. It starts at the second item;
    // a LATERAL in first place is left as it stands.
    for (std::size_t i = 1; i < select->from->expressions.size(); ++i)
      lateral_unnest_as_aliased(select->from->expressions[i]);
  }
  // Refuse before anything moves, so that a failure leaves the node whole.
  auto refused = [](Expression& item) {
    // These are the same cases in which `unnest_to_generator_call` gives none. The code below
    // dereferences its result without looking, so a change to one condition needs the same change
    // in the other.
    auto parts = unnest_item_parts(item);
    if (!parts) return false;
    const auto& u = *parts->unnest;
    return u.with_ordinality && (!u.offset_alias || !u.expressions.empty());
  };
  bool any = false;
  if (select->from) {
    for (Expression& item : select->from->expressions) {
      if (refused(item)) return no_generator(target);
      any = any || unnest_item_parts(item).has_value();
    }
  }
  for (ast::Join& join : select->joins) {
    // Outer joins and other kinds are passed over here and again in the rewriting loop, so an
    // UNNEST under a LEFT JOIN stays a join. The two loops must skip the same kinds, or an item
    // would be rewritten without having been checked.
    if (join.kind != ast::JoinKind::Inner && join.kind != ast::JoinKind::Cross) continue;
    Expression* table = &join.this_;
    if (auto* lateral = table->get_if<Kind::Lateral>()) table = &lateral->this_;
    if (refused(*table)) return no_generator(target);
    any = any || unnest_item_parts(*table).has_value();
  }
  if (!any) return node;

  std::vector<ast::LateralView> views;
  if (select->from && !select->from->expressions.empty()) {
    std::vector<Expression> kept;
    // Cleared by whichever item comes first, UNNEST or not, so the FROM list never ends up empty.
    // `FROM t, UNNEST(a)` keeps t and makes a view of a; `FROM UNNEST(a), UNNEST(b)` keeps
    // EXPLODE(a) and makes a view of b.
    bool first = true;
    for (Expression& item : select->from->expressions) {
      auto parts = unnest_item_parts(item);
      if (!parts) {
        kept.push_back(std::move(item));
        first = false;
        continue;
      }
      std::optional<Expression> call = unnest_to_generator_call(*parts->unnest);
      if (first) {
        first = false;
        if (auto* alias = item.get_if<Kind::Alias>()) {
          // The columns have to be worked out first: `parts->unnest` points into `alias->this_`,
          // which the next line overwrites.
          alias->column_aliases = generator_columns(*parts, std::move(alias->column_aliases));
          alias->this_ = std::move(*call);
          kept.push_back(std::move(item));
        } else if (parts->unnest->with_ordinality) {
          // A bare UNNEST with an offset has no Alias node to hold two column names, so one is
          // made: `UNNEST(arr) AS x WITH OFFSET AS o` becomes `POSEXPLODE(arr) AS unnest(o, x)`.
          std::vector<ast::Identifier> columns = generator_columns(*parts, parts->column_aliases);
          kept.push_back(Expression::make<Kind::Alias>(Rec<Kind::Alias>{}));
          auto& alias = kept.back().get<Kind::Alias>();
          alias.this_ = std::move(*call);
          alias.alias = make_identifier("unnest");
          alias.column_aliases = std::move(columns);
        } else {
          kept.push_back(std::move(*call));
        }
        continue;
      }
      ast::LateralView view;
      view.column_aliases = generator_columns(*parts, parts->column_aliases);
      view.table_alias = parts->alias;
      // Hive reads no LATERAL VIEW without its table's name.
      if (!view.table_alias) view.table_alias = make_identifier("unnest");
      view.this_ = std::move(*call);
      views.push_back(std::move(view));
    }
    select->from->expressions = std::move(kept);
  }

  std::vector<ast::Join> joins;
  std::optional<Expression> conditions;
  for (ast::Join& join : select->joins) {
    // Joins that are kept stay in their old order relative to each other.
    if (join.kind != ast::JoinKind::Inner && join.kind != ast::JoinKind::Cross) {
      joins.push_back(std::move(join));
      continue;
    }
    Rec<Kind::Lateral>* lateral = join.this_.get_if<Kind::Lateral>();
    Expression& table = lateral ? lateral->this_ : join.this_;
    auto parts = unnest_item_parts(table);
    if (!parts) {
      joins.push_back(std::move(join));
      continue;
    }
    ast::LateralView view;
    // The table name comes from the first of these that has one: the lateral's view name, the
    // lateral's alias, the alias of the UNNEST item, and last the fixed name `unnest`.
    if (lateral && lateral->view) {
      if (const auto* id = lateral->view->get_if<Kind::Identifier>())
        view.table_alias = make_identifier(id->name);
      if (const auto* col = lateral->view->get_if<Kind::Column>())
        view.table_alias = make_identifier(col->name.name);
    }
    if (!view.table_alias && lateral && lateral->alias) {
      view.table_alias = make_identifier(*lateral->alias);
      view.table_alias->quoted = lateral->alias_quoted;
    }
    if (!view.table_alias) view.table_alias = parts->alias;
    if (!view.table_alias) view.table_alias = make_identifier("unnest");
    // Column names are chosen the same way: the lateral's list, then the item's, then `unnest`. So
    // `CROSS JOIN UNNEST(a) AS t` becomes a view t with the column `unnest`. With an offset the
    // list may stay empty, and `generator_columns` then supplies `col`.
    std::vector<ast::Identifier> names;
    if (lateral && !lateral->column_aliases.empty()) {
      for (const std::string& c : lateral->column_aliases) names.push_back(make_identifier(c));
    } else if (!parts->column_aliases.empty()) {
      names = parts->column_aliases;
    } else if (!parts->unnest->with_ordinality) {
      names.push_back(make_identifier("unnest"));
    }
    view.column_aliases = generator_columns(*parts, std::move(names));
    view.this_ = std::move(*unnest_to_generator_call(*parts->unnest));
    views.push_back(std::move(view));
    // A LATERAL VIEW takes no condition: an inner join's ON filters the same
    // rows from WHERE.
    if (join.on && !is_true_literal(*join.on)) {
      Expression on = std::move(*join.on);
      // AND binds tighter than OR: without parentheses, `a OR b` joined to `c` would read as `a OR
      // (b AND c)`.
      if (on.is(Kind::Or)) on = Expression::make<Kind::Paren>(Rec<Kind::Paren>{std::move(on), {}});
      conditions = conditions ? make_and(std::move(*conditions), std::move(on)) : std::move(on);
    }
  }
  select->joins = std::move(joins);
  if (conditions) {
    if (select->where_clause) {
      Expression old = std::move(select->where_clause->this_);
      // The existing WHERE needs the same care: `WHERE p OR q` with a join condition r becomes `(p
      // OR q) AND r`.
      if (old.is(Kind::Or)) old = Expression::make<Kind::Paren>(Rec<Kind::Paren>{std::move(old), {}});
      select->where_clause->this_ = make_and(std::move(old), std::move(*conditions));
    } else {
      select->where_clause.emplace();
      select->where_clause->this_ = std::move(*conditions);
    }
  }
  // New views follow those the SELECT already had, the ones from FROM items before the ones from
  // joins.
  for (auto& v : views) select->lateral_views.push_back(std::move(v));
  return node;
}

Expression unnest_generate_series_in_from(Expression node) {
  auto* select = node.get_if<Kind::Select>();
  if (!select) return node;
  if (select->from) {
    for (Expression& item : select->from->expressions)
      if (auto r = unnest_generate_series_to_subquery(item)) item = std::move(*r);
  }
  // Joins of every kind are covered, because the derived table takes the place of the joined item
  // and the join with its condition stays.
  for (ast::Join& join : select->joins)
    if (auto r = unnest_generate_series_to_subquery(join.this_)) join.this_ = std::move(*r);
  return node;
}

Expression unwrap_values_parentheses(Expression statement) {
  auto* select = statement.get_if<Kind::Select>();
  if (!select || !select->from) return statement;
  for (Expression& item : select->from->expressions) {
    // Four shapes lose parentheses: a doubled pair around VALUES, a pair around a derived table of
    // VALUES, a pair inside such a derived table, and the last two together. A single pair
    // directly around VALUES is kept.
    if (auto* paren = item.get_if<Kind::Paren>()) {
      if (auto* inner = paren->this_.get_if<Kind::Paren>()) {
        if (inner->this_.is(Kind::Values)) {
          // The inner node is moved to a local first because it lives inside `item`; assigning
          // `item` directly from its own descendant could destroy the source midway.
          Expression keep = std::move(paren->this_);
          item = std::move(keep);
        }
      } else if (auto* sub = paren->this_.get_if<Kind::Subquery>()) {
        if (sub->this_.is(Kind::Values)) {
          Expression keep = std::move(paren->this_);
          item = std::move(keep);
        } else if (auto* p = sub->this_.get_if<Kind::Paren>(); p && p->this_.is(Kind::Values)) {
          // Both the pair inside the derived table and the one around it go here, so `((( VALUES
          // ... )))` in this shape ends as `(VALUES ...)`.
          Expression values = std::move(p->this_);
          sub->this_ = std::move(values);
          Expression keep = std::move(paren->this_);
          item = std::move(keep);
        }
      }
    } else if (auto* sub = item.get_if<Kind::Subquery>()) {
      // Only the content of the derived table is replaced, so whatever else the node holds, such
      // as its alias, is kept.
      if (auto* p = sub->this_.get_if<Kind::Paren>(); p && p->this_.is(Kind::Values)) {
        Expression values = std::move(p->this_);
        sub->this_ = std::move(values);
      }
    }
  }
  return statement;
}

}  // namespace tarnwick
