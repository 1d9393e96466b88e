/*
 * Moves array expansion out of the select list: each projection with a LATERAL FLATTEN keeps a
 * conditional pick, and the arrays themselves become cross joins. A first pass over the
 * projections rewrites the calls and collects one array per affected projection. A second pass
 * adds one shared position series, then one flattened table per array with its share of the WHERE
 * condition. Both passes derive table and column names from the array's index, so the order of the
 * collected arrays must not change between them.
 */
#include "transforms/snowflake_flatten/flatten_alignment.h"

#include <optional>
#include <utility>

#include "expressions/expression.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/records_fwd.h"
#include "text.h"
#include "transforms/engine.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// The check for arguments matters to flatten_input, which falls back to the first one without
// testing that it exists.
bool is_flatten_call(const Expression& e) {
  const auto* f = e.get_if<Kind::Function>();
  return f && f->name.size() == 7 && word_equal(f->name, "flatten") && !f->args.empty();
}

// The INPUT argument of a FLATTEN call, else its first argument.
const Expression& flatten_input(const Expression& call) {
  const auto& f = call.get<Kind::Function>();
  for (const Expression& a : f.args) {
    if (const auto* n = a.get_if<Kind::NamedArgument>();
        n && n->name.name.size() == 5 && word_equal(n->name.name, "input"))
      return n->value_;
  }
  return f.args.front();
}

Expression named_input(Expression value) {
  Rec<Kind::NamedArgument> arg;
  arg.name = make_identifier("INPUT");
  arg.value_ = std::move(value);
  arg.separator = ast::NamedArgSeparator::DArrow;
  return Expression::make<Kind::NamedArgument>(std::move(arg));
}

Expression paren(Expression e) {
  Rec<Kind::Paren> p;
  p.this_ = std::move(e);
  return Expression::make<Kind::Paren>(std::move(p));
}

Expression flatten_table(Expression input, std::string alias, std::vector<std::string> columns) {
  Rec<Kind::Alias> a;
  a.this_ = make_function_expression("TABLE",
                                     {make_function_expression("FLATTEN", {named_input(std::move(input))})});
  a.alias = make_identifier(std::move(alias));
  for (std::string& c : columns) a.column_aliases.push_back(make_identifier(std::move(c)));
  return Expression::make<Kind::Alias>(std::move(a));
}

ast::Join cross_join(Expression table) {
  ast::Join j;
  j.this_ = std::move(table);
  j.kind = ast::JoinKind::Cross;
  return j;
}

// The series names are the same for every k; the rest are numbered. k = 0 gives _u_2, pos_2 and
// entity, k = 1 gives _u_3, pos_3 and entity_2.
PositionZipNames names_for(std::size_t k) {
  PositionZipNames n{"_u", "pos", "_u_" + std::to_string(k + 2),
                     k == 0 ? "pos_2" : "pos_" + std::to_string(k + 2),
                     k == 0 ? "entity" : "entity_" + std::to_string(k + 1)};
  return n;
}

}  // namespace

// Only the call and, if empty, the column aliases are replaced; the other fields of the lateral
// pass through.
ast::Lateral flatten_lateral_to_position_zip(ast::Lateral lateral, const PositionZipNames& names) {
  std::vector<Expression> args;
  args.push_back(make_binary<Kind::Eq>(make_qualified_column(names.series_table, names.series_position),
                                       make_qualified_column(names.array_table, names.array_position)));
  args.push_back(make_qualified_column(names.array_table, names.element));
  args.push_back(Expression::unit(Kind::Null));
  lateral.this_ = make_function_expression("IFF", std::move(args));
  if (lateral.column_aliases.empty())
    lateral.column_aliases = {"SEQ", "KEY", "PATH", "INDEX", "VALUE", "THIS"};
  return lateral;
}

Result<Expression> align_flatten_projections_root(Expression root, DialectType dialect) {
  auto* select = root.get_if<Kind::Select>();
  if (!select) return root;
  std::vector<Expression> arrays;
  for (Expression& projection : select->expressions) {
    // Numbered by arrays found so far, not by projection: in SELECT a, FLATTEN(x), FLATTEN(y) the
    // arrays x and y get k = 0 and k = 1, matching their indexes in `arrays`.
    const PositionZipNames names = names_for(arrays.size());
    std::optional<Expression> captured;
    bool mixed = false;
    auto capture = [&](Expression node) -> Result<Expression> {
      auto* lateral = node.get_if<Kind::Lateral>();
      if (!lateral || !is_flatten_call(lateral->this_)) return node;
      const Expression& input = flatten_input(lateral->this_);
      // The first input is copied before the lateral is moved from. Later calls in the same
      // projection must read an equal tree, and then share its single join; a different one only
      // sets the flag, and the refusal follows once the walk is done.
      if (!captured) {
        captured = input;
      } else if (!same_tree(*captured, input)) {
        mixed = true;
      }
      return Expression::make<Kind::Lateral>(flatten_lateral_to_position_zip(std::move(*lateral), names));
    };
    TW_TRY(Expression rewritten, transform(std::move(projection), capture));
    projection = std::move(rewritten);
    if (mixed)
      return refuse("LATERAL FLATTEN of several arrays in one projection",
                    std::string(dialect_name(dialect)));
    if (captured) arrays.push_back(std::move(*captured));
  }
  if (arrays.empty()) return root;

  // Copies its array, because the same expression is needed again for the join and for the
  // last-position tests.
  auto size_of = [](const Expression& x) { return make_function_expression("ARRAY_SIZE", {named_input(x)}); };
  std::vector<Expression> sizes;
  for (const Expression& x : arrays) sizes.push_back(size_of(x));
  // For arrays of 3 and 2 elements this is ARRAY_GENERATE_RANGE(0, (3 - 1) + 1), the positions 0,
  // 1 and 2: one row per element of the longest array.
  Expression range = make_function_expression(
      "ARRAY_GENERATE_RANGE",
      {make_number_literal("0"),
       make_binary<Kind::Add>(
           paren(make_binary<Kind::Sub>(make_function_expression("GREATEST", std::move(sizes)),
                                        make_number_literal("1"))),
           make_number_literal("1"))});
  const PositionZipNames first = names_for(0);
  // Added once, behind the query's own joins and ahead of the per-array tables, whose conditions
  // all compare with this series.
  select->joins.push_back(cross_join(flatten_table(
      std::move(range), first.series_table, {"seq", "key", "path", "index", first.series_position, "this"})));
  std::optional<Expression> condition;
  for (std::size_t k = 0; k < arrays.size(); ++k) {
    const PositionZipNames n = names_for(k);
    select->joins.push_back(cross_join(flatten_table(
        arrays[k], n.array_table, {"seq", "key", "path", n.array_position, n.element, "this"})));
    auto last = [&] { return paren(make_binary<Kind::Sub>(size_of(arrays[k]), make_number_literal("1"))); };
    Expression series_pos = make_qualified_column(n.series_table, n.series_position);
    Expression array_pos = make_qualified_column(n.array_table, n.array_position);
    // Keeps one array row per series row. With 2 elements, series positions 0 and 1 match equal
    // positions; position 2 is greater than 1, so it pairs with array position 1. The row survives
    // the WHERE, and the projection's IFF finds 2 = 1 false and yields NULL.
    Expression c = make_or(
        make_binary<Kind::Eq>(series_pos, array_pos),
        paren(make_and(make_binary<Kind::Gt>(series_pos, last()), make_binary<Kind::Eq>(array_pos, last()))));
    // AND binds tighter than OR, so each array's condition needs parentheses once several are
    // joined.
    if (arrays.size() > 1) c = paren(std::move(c));
    condition = condition ? make_and(std::move(*condition), std::move(c)) : std::move(c);
  }
  if (select->where_clause) {
    Expression old = std::move(select->where_clause->this_);
    // The same precedence rule for the query's own filter: WHERE a OR b becomes (a OR b) AND
    // (...). `condition` holds a value here because an empty `arrays` has already returned.
    if (old.is(Kind::Or)) old = paren(std::move(old));
    Expression added = std::move(*condition);
    if (added.is(Kind::Or)) added = paren(std::move(added));
    select->where_clause->this_ = make_and(std::move(old), std::move(added));
  } else {
    select->where_clause.emplace();
    select->where_clause->this_ = std::move(*condition);
  }
  return root;
}

}  // namespace tarnwick
