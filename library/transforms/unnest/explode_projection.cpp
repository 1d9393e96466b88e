/*
 * Replaces exploding projections of a SELECT by cross joins with UNNEST, lined up by one shared
 * series of positions. Names already in use are gathered first; each exploding projection then
 * becomes an IF column and a record of its array and names. From the records come the series, the
 * joins and a WHERE condition that pairs each array's positions with the series. The dialect's
 * setting picks one of two forms: offsets counted from zero and bare column names, or ordinalities
 * counted from one and columns qualified by their table.
 */
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialects/dialect_settings.h"
#include "dialects/mod.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/refusal.h"
#include "transforms/unnest/unnest_rewrites.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

bool is_posexplode_name(std::string_view name) {
  return word_equal(name, "POSEXPLODE") || word_equal(name, "POSEXPLODE_OUTER");
}

bool is_outer(const Expression& e) {
  if (e.is(Kind::ExplodeOuter)) return true;
  const auto* f = e.get_if<Kind::Function>();
  return f && word_equal(f->name, "POSEXPLODE_OUTER");
}

// EXPLODE, EXPLODE_OUTER, or a POSEXPLODE call (any argument count).
bool is_exploding_node(const Expression& e) {
  if (e.is(Kind::Explode) || e.is(Kind::ExplodeOuter)) return true;
  const auto* f = e.get_if<Kind::Function>();
  return f && is_posexplode_name(f->name);
}

// Looks through any number of nested aliases, while the rewrite loop below opens only one.
bool is_exploding(const Expression& projection) {
  const Expression* e = &projection;
  while (const auto* a = e->get_if<Kind::Alias>()) e = &a->this_;
  return is_exploding_node(*e);
}

// The array of an exploding node, when it has one.
const Expression* exploded_array(const Expression& e) {
  if (const auto* x = e.get_if<Kind::Explode>()) return &x->this_;
  if (const auto* x = e.get_if<Kind::ExplodeOuter>()) return &x->this_;
  if (const auto* f = e.get_if<Kind::Function>(); f && is_posexplode_name(f->name) && !f->args.empty())
    return &f->args.front();
  return nullptr;
}

// Holds only for a node from which `exploded_array` has returned an array: the one generic call
// that gets that far is a POSEXPLODE form.
bool is_posexplode(const Expression& e) { return e.is(Kind::Function); }

// A pool of names in use, compared exactly, so names that differ in case count as different. A
// name may be in the list more than once.
struct Names {
  std::vector<std::string> taken;
  bool holds(const std::string& n) const {
    for (const std::string& t : taken)
      if (t == n) return true;
    return false;
  }
  // Drops one entry only; a second holder of the same name keeps it taken.
  void erase(const std::string& n) {
    for (std::size_t i = 0; i < taken.size(); ++i) {
      if (taken[i] == n) {
        taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  // Numbering starts at 2: with `pos` and `pos_2` taken, `fresh("pos")` gives `pos_3`. The result
  // is recorded at once, so the next call cannot return it again.
  std::string fresh(const std::string& base) {
    std::string candidate = base;
    for (unsigned n = 2; holds(candidate); ++n) candidate = base + "_" + std::to_string(n);
    taken.push_back(candidate);
    return candidate;
  }
};

// An aliased table is entered under its alias alone, since the alias hides the table's own name in
// the query. A subquery without an alias adds nothing.
void add_source_name(Names& names, const Expression& item) {
  if (const auto* id = item.get_if<Kind::Identifier>()) names.taken.push_back(id->name);
  if (const auto* c = item.get_if<Kind::Column>()) names.taken.push_back(c->name.name);
  if (const auto* t = item.get_if<Kind::Table>())
    names.taken.push_back(t->alias ? t->alias->name : t->name.name);
  if (const auto* s = item.get_if<Kind::Subquery>(); s && s->alias) names.taken.push_back(s->alias->name);
  if (const auto* a = item.get_if<Kind::Alias>(); a && !a->alias.name.empty())
    names.taken.push_back(a->alias.name);
}

void add_output_name(Names& names, const Expression& e) {
  if (const auto* id = e.get_if<Kind::Identifier>()) names.taken.push_back(id->name);
  if (const auto* c = e.get_if<Kind::Column>()) names.taken.push_back(c->name.name);
  if (const auto* a = e.get_if<Kind::Alias>(); a && !a->alias.name.empty())
    names.taken.push_back(a->alias.name);
}

// What the later steps need of one exploded array: a copy of the array, its value and position
// columns, and the alias of its UNNEST.
struct Record {
  Expression array;
  ast::Identifier value;
  ast::Identifier position;
  std::string unnest;
};

// A given name is used as written; the generated ones are made unique.
ast::Identifier claim(Names& names, const ast::Identifier* given, const std::string& base) {
  if (given) {
    // The projection's own alias was entered in the pool when the outputs were gathered. Unless it
    // is released first, `EXPLODE(a) AS x` would find `x` taken by itself and come out as `x_2`.
    names.erase(given->name);
    ast::Identifier id = make_identifier(names.fresh(given->name));
    id.quoted = given->quoted;
    return id;
  }
  return make_identifier(names.fresh(base));
}

// Copies the array, because the same expression is needed again in the UNNEST and in the
// conditions.
Expression size_of(const Expression& array, bool offset_style) {
  return make_function_expression(offset_style ? "ARRAY_LENGTH" : "CARDINALITY", {Expression(array)});
}

Expression paren(Expression e) {
  Rec<Kind::Paren> p;
  p.this_ = std::move(e);
  return Expression::make<Kind::Paren>(std::move(p));
}

// In the offset form an UNNEST alias names the value itself, so there is no table to qualify with
// and `table` goes unused. The column names must therefore be unique by themselves, which the
// shared `outputs` pool provides.
Expression column_of(const std::string& table, const ast::Identifier& name, bool offset_style) {
  if (offset_style) return Expression::make<Kind::Identifier>(ast::Identifier(name));
  ast::Column c;
  c.name = name;
  c.table = make_identifier(table);
  return Expression::make<Kind::Column>(std::move(c));
}

}  // namespace

Result<Expression> explode_projection_to_unnest(Expression statement, DialectType dialect) {
  const ExplodeUnnestForm form = dialect_for_type(dialect).settings->explode_unnest_form;
  if (form == ExplodeUnnestForm::None) return statement;
  const bool offset_style = form == ExplodeUnnestForm::GenerateArrayOffsets;
  auto* select = statement.get_if<Kind::Select>();
  if (!select) return statement;
  bool any = false;
  for (const Expression& p : select->expressions) any = any || is_exploding(p);
  if (!any) return statement;

  // Columns and tables have separate pools: `outputs` for column names, `sources` for the aliases
  // of FROM items and joins.
  Names outputs, sources;
  for (const Expression& p : select->expressions) add_output_name(outputs, p);
  for (const Expression& p : select->expressions) {
    const Expression* e = &p;
    while (const auto* a = e->get_if<Kind::Alias>()) e = &a->this_;
    // The column being exploded is reserved too. For `EXPLODE(col)` the generated value column
    // becomes `col_2`, so it cannot be confused with the array it is read from.
    if (const Expression* array = exploded_array(*e)) add_output_name(outputs, *array);
  }
  if (select->from) {
    for (const Expression& item : select->from->expressions) add_source_name(sources, item);
  }
  for (const ast::Join& join : select->joins) add_source_name(sources, join.this_);

  // The series takes its names before the arrays do. For `SELECT EXPLODE(x) FROM t` it gets `_u`
  // and `pos`, and the array gets `_u_2`, `col` and `pos_2`.
  const ast::Identifier series_column = make_identifier(outputs.fresh("pos"));
  const std::string series_table = sources.fresh("_u");

  std::vector<Expression> projections;
  std::vector<Record> records;
  for (Expression& p : select->expressions) {
    const Rec<Kind::Alias>* alias = p.get_if<Kind::Alias>();
    const Expression& e = alias ? alias->this_ : p;
    const Expression* array = exploded_array(e);
    if (!array) {
      projections.push_back(std::move(p));
      continue;
    }
    // An empty array keeps its row under the OUTER forms; the joins below
    // would drop it.
    if (is_outer(e))
      return refuse(e.is(Kind::ExplodeOuter) ? "EXPLODE_OUTER" : "POSEXPLODE_OUTER",
                    std::string(dialect_name(dialect)));
    const bool positions = is_posexplode(e);
    const ast::Identifier* value_name = nullptr;
    const ast::Identifier* position_name = nullptr;
    if (alias) {
      // With two column aliases the first names the position and the second the value. A single
      // alias names the value, and the position gets a generated name.
      if (positions && alias->column_aliases.size() == 2) {
        position_name = &alias->column_aliases[0];
        value_name = &alias->column_aliases[1];
      } else if (!alias->alias.name.empty()) {
        value_name = &alias->alias;
      }
    }
    Record r;
    // The array is copied and the projection stays where it is, because the name pointers above
    // still point into it.
    r.array = *array;
    r.unnest = sources.fresh("_u");
    r.value = claim(outputs, value_name, "col");
    r.position = claim(outputs, position_name, "pos");
    // Builds `IF(_u.pos = _u_2.pos_2, _u_2.col) AS col`. The result is NULL on the rows where the
    // series has run past the end of this array, so a shorter array does not repeat its last
    // element.
    auto pick = [&](const ast::Identifier& shown, bool from_one) {
      Expression same = make_binary<Kind::Eq>(column_of(series_table, series_column, offset_style),
                                              column_of(r.unnest, r.position, offset_style));
      std::vector<Expression> args;
      args.push_back(std::move(same));
      Expression picked = column_of(r.unnest, shown, offset_style);
      // POSEXPLODE counts from zero; an ordinality counts from one.
      if (from_one) picked = make_binary<Kind::Sub>(std::move(picked), make_number_literal("1"));
      args.push_back(std::move(picked));
      // BigQuery's IF needs all three arguments; in the other form the missing third one means
      // NULL.
      if (offset_style) args.push_back(Expression::unit(Kind::Null));
      ast::Identifier name = shown;
      return make_alias(make_function_expression("IF", std::move(args)), name.name);
    };
    projections.push_back(pick(r.value, false));
    // `make_alias` is given the bare name, so the quoting has to be put back from the record.
    projections.back().get<Kind::Alias>().alias.quoted = r.value.quoted;
    if (positions) {
      // An offset already counts from zero as POSEXPLODE does, so only the ordinality form takes 1
      // off.
      projections.push_back(pick(r.position, !offset_style));
      projections.back().get<Kind::Alias>().alias.quoted = r.position.quoted;
    }
    records.push_back(std::move(r));
  }
  // This happens when no exploding node had an array, as with `POSEXPLODE()`. The projections have
  // been moved out by now and must go back before the statement is returned.
  if (records.empty()) {
    select->expressions = std::move(projections);
    return statement;
  }

  // The position series.
  Expression greatest;
  if (records.size() == 1) {
    greatest = make_function_expression("GREATEST", {size_of(records.front().array, offset_style)});
  } else {
    // The series must be as long as the longest array: for lengths 3 and 2 it runs from 1 to 3, or
    // from 0 to 2 in the offset form.
    std::vector<Expression> sizes;
    for (const Record& r : records) sizes.push_back(size_of(r.array, offset_style));
    greatest = make_function_expression("GREATEST", std::move(sizes));
  }
  Expression series;
  Rec<Kind::Unnest> series_unnest;
  if (offset_style) {
    series_unnest.this_ = make_function_expression(
        "GENERATE_ARRAY",
        {make_number_literal("0"), make_binary<Kind::Sub>(std::move(greatest), make_number_literal("1"))});
    Rec<Kind::Alias> a;
    a.this_ = Expression::make<Kind::Unnest>(std::move(series_unnest));
    // Here the alias is the series' column name, since the offset form refers to it without a
    // table.
    a.alias = series_column;
    series = Expression::make<Kind::Alias>(std::move(a));
  } else {
    series_unnest.this_ =
        make_function_expression("SEQUENCE", {make_number_literal("1"), std::move(greatest)});
    Rec<Kind::Alias> a;
    a.this_ = Expression::make<Kind::Unnest>(std::move(series_unnest));
    a.alias = make_identifier(series_table);
    a.column_aliases.push_back(series_column);
    series = Expression::make<Kind::Alias>(std::move(a));
  }

  std::vector<ast::Join> joins;
  std::optional<Expression> condition;
  for (Record& r : records) {
    Rec<Kind::Unnest> u;
    u.this_ = r.array;
    // The position column is what the WHERE condition compares with the series.
    u.with_ordinality = true;
    Expression item;
    if (offset_style) {
      u.alias = r.value;
      u.offset_alias = r.position;
      item = Expression::make<Kind::Unnest>(std::move(u));
    } else {
      Rec<Kind::Alias> a;
      a.this_ = Expression::make<Kind::Unnest>(std::move(u));
      a.alias = make_identifier(r.unnest);
      // The ordinality column comes after the value in the UNNEST's output, so the aliases must be
      // in this order.
      a.column_aliases.push_back(r.value);
      a.column_aliases.push_back(r.position);
      item = Expression::make<Kind::Alias>(std::move(a));
    }
    ast::Join join;
    join.this_ = std::move(item);
    join.kind = ast::JoinKind::Cross;
    joins.push_back(std::move(join));

    // The last position of the array, in the series' counting.
    auto last = [&] {
      Expression size = size_of(r.array, offset_style);
      // Counted from zero, the last position of a three-element array is 2. Each call builds a new
      // tree, as the condition uses it twice.
      return offset_style ? paren(make_binary<Kind::Sub>(std::move(size), make_number_literal("1"))) : size;
    };
    Expression series_pos = column_of(series_table, series_column, offset_style);
    Expression array_pos = column_of(r.unnest, r.position, offset_style);
    // Keeps an array's last row once the series has passed its end. With lengths 3 and 2 and
    // ordinalities, series position 3 matches nothing in the second array, but 3 > 2 and 2 = 2 let
    // its last row through, where the IF then shows NULL. Without this part the third row of the
    // longer array would be lost.
    Expression beyond =
        make_and(make_binary<Kind::Gt>(series_pos, last()), make_binary<Kind::Eq>(array_pos, last()));
    Expression c = make_or(make_binary<Kind::Eq>(series_pos, array_pos), paren(std::move(beyond)));
    // AND binds tighter than OR, so each condition needs parentheses before several are joined. A
    // single one stays bare until it is known whether a WHERE exists.
    if (records.size() > 1) c = paren(std::move(c));
    condition = condition ? make_and(std::move(*condition), std::move(c)) : std::move(c);
  }

  select->expressions = std::move(projections);
  // With tables present the series is joined after the written joins; without a FROM it becomes
  // the FROM itself.
  if (select->from && !select->from->expressions.empty()) {
    ast::Join j;
    j.this_ = std::move(series);
    j.kind = ast::JoinKind::Cross;
    select->joins.push_back(std::move(j));
  } else {
    select->from.emplace();
    select->from->expressions.push_back(std::move(series));
  }
  // The array joins come last, because an array may be a column of a table that stands before
  // them.
  for (ast::Join& j : joins) select->joins.push_back(std::move(j));
  if (select->where_clause) {
    Expression old = std::move(select->where_clause->this_);
    // There is at least one record here, so `condition` is set.
    Expression added = std::move(*condition);
    if (added.is(Kind::Or)) added = paren(std::move(added));
    // A written `WHERE a OR b` must stay one unit: without parentheses, `a OR b AND c` would let
    // rows with `a` past the position check.
    if (old.is(Kind::Or)) old = paren(std::move(old));
    select->where_clause->this_ = make_and(std::move(old), std::move(added));
  } else {
    select->where_clause.emplace();
    select->where_clause->this_ = std::move(*condition);
  }
  return statement;
}

}  // namespace tarnwick
