// UNNEST position columns moved to the target's base. BigQuery's
// `UNNEST(arr) AS x WITH OFFSET AS o` numbers the elements from zero (as the
// Hive family's POSEXPLODE does), the `UNNEST(arr) WITH ORDINALITY AS
// t(x, n)` of the other dialects from one:
// written in the other form, every reference to the position column of the
// SELECT gets `- 1` or `+ 1` (a bare select-list reference keeps its output
// name), and the source takes the target's form. Where a reference cannot
// be reached (a star in the select list, a nested query naming the column)
// or the source has no form in the target (several arrays), the node stays
// as read and the generator reports it.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/queries/queries.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/engine.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

bool same_name(const ast::Identifier& a, const ast::Identifier& b) {
  if (!a.quoted && !b.quoted) return word_equal(a.name, b.name);
  return a.quoted == b.quoted && a.name == b.name;
}

// One UNNEST source whose position column the target counts from the
// other base, with the names its references use.
struct PositionSource {
  bool from_zero;  // the base it was read in
  ast::Identifier position;
  // The position's name as written (its name, quoted where it must be).
  ast::Identifier written;
  std::optional<ast::Identifier> value;
  // The table alias of the one-based form (`t` of `AS t(x, n)`).
  std::optional<ast::Identifier> table;
};

std::optional<PositionSource> position_source(Expression& item, const StatementContext& c) {
  auto* alias = item.get_if<Kind::Alias>();
  auto* unnest = alias ? alias->this_.get_if<Kind::Unnest>() : item.get_if<Kind::Unnest>();
  if (!unnest || !unnest->with_ordinality) return std::nullopt;
  // A target that writes the positions through POSEXPLODE takes the
  // zero-based form, which that rewrite reads.
  const bool target_keyword = c.write.settings->with_ordinality_keyword &&
                              !normalization_features(c.write_kind()).ordinality_through_posexplode;
  const bool from_zero = unnest_position_counts_from_zero(*unnest, c.read_kind(), target_keyword);
  if (from_zero != target_keyword) return std::nullopt;
  PositionSource s{from_zero, {}, {}, std::nullopt, std::nullopt};
  if (alias) {
    // AS t(x, n): one value column per array, then the position.
    if (alias->column_aliases.size() != unnest->expressions.size() + 2) return std::nullopt;
    s.position = alias->column_aliases.back();
    s.value = alias->column_aliases.front();
    s.table = alias->alias;
  } else if (from_zero) {
    // UNNEST(arr) AS x WITH OFFSET [AS o]: an unnamed offset is `offset`.
    s.position = unnest->offset_alias ? *unnest->offset_alias : make_identifier("offset");
    // OFFSET is a reserved word of the one-based dialects.
    s.written.quoted = !unnest->offset_alias;
    s.value = unnest->alias;
  } else {
    return std::nullopt;
  }
  s.written.name = s.position.name;
  s.written.quoted = s.written.quoted || s.position.quoted;
  // The zero-based form holds a single array.
  if (!target_keyword && !unnest->expressions.empty()) return std::nullopt;
  return s;
}

bool names_position(const Expression& e, const PositionSource& s) {
  const auto* col = e.get_if<Kind::Column>();
  if (!col || !same_name(col->name, s.position)) return false;
  if (!col->table) return true;
  return s.table && same_name(*col->table, *s.table);
}

// Whether every reference to the position column is one the rewrite
// reaches: no star in the select list stands for it, and no query nested
// in `select` names it.
bool references_reachable(const Expression& select, const PositionSource& s) {
  for (const Expression& item : select.get<Kind::Select>().expressions)
    if (item.is(Kind::Star)) return false;
  bool nested = false;
  walk_tree(select, [&](const Expression& e) {
    if (&e == &select || !is_query_or_subquery(e)) return WalkStep::Continue;
    nested = walk_tree(e, [&](const Expression& inner) {
      return names_position(inner, s) ? WalkStep::Stop : WalkStep::Continue;
    });
    return nested ? WalkStep::Stop : WalkStep::SkipChildren;
  });
  return !nested;
}

Expression named(Expression e, ast::Identifier name) {
  Rec<Kind::Alias> alias;
  alias.this_ = std::move(e);
  alias.alias = std::move(name);
  return Expression::make<Kind::Alias>(std::move(alias));
}

// The references of the select (the source itself set aside) in the
// target's base: a bare select-list reference keeps its name as an alias.
Result<Expression> shift_references(Expression select, const PositionSource& s, bool drop_table) {
  for (Expression& item : select.get<Kind::Select>().expressions)
    if (names_position(item, s)) item = named(std::move(item), s.written);
  auto shift = make_callback([&](Expression e) -> Result<Expression> {
    auto* col = e.get_if<Kind::Column>();
    if (!col) return e;
    const bool position = names_position(e, s);
    if (col->table && s.table && same_name(*col->table, *s.table) && (position || drop_table))
      col->table.reset();
    if (!position) return e;
    col->name = s.written;
    Expression one = make_number_literal("1");
    Rec<Kind::Paren> paren;
    paren.this_ = s.from_zero ? make_binary<Kind::Sub>(std::move(e), std::move(one))
                              : make_binary<Kind::Add>(std::move(e), std::move(one));
    return Expression::make<Kind::Paren>(std::move(paren));
  });
  return transform_every_node(std::move(select), shift);
}

// The source in the target's form: `UNNEST(arr) AS x WITH OFFSET AS n`
// from one-based input, `UNNEST(arr) WITH ORDINALITY AS _p0(x, o)` from
// zero-based input.
Expression retarget_source(Expression item, const PositionSource& s, unsigned index) {
  if (auto* alias = item.get_if<Kind::Alias>()) {
    Expression inner = std::move(alias->this_);
    auto& unnest = inner.get<Kind::Unnest>();
    unnest.alias = s.value;
    unnest.offset_alias = s.written;
    unnest.counts_from_one = false;
    return inner;
  }
  auto& unnest = item.get<Kind::Unnest>();
  unnest.alias.reset();
  unnest.offset_alias.reset();
  unnest.counts_from_one = true;
  Rec<Kind::Alias> alias;
  alias.this_ = std::move(item);
  alias.alias = make_identifier("_p" + std::to_string(index));
  alias.column_aliases.push_back(*s.value);
  alias.column_aliases.push_back(s.written);
  return Expression::make<Kind::Alias>(std::move(alias));
}

// The FROM items, then the join tables, of the SELECT `node`.
std::vector<Expression*> source_slots(Expression& node) {
  auto& select = node.get<Kind::Select>();
  std::vector<Expression*> slots;
  if (select.from)
    for (Expression& e : select.from->expressions) slots.push_back(&e);
  for (ast::Join& join : select.joins) slots.push_back(&join.this_);
  return slots;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  unsigned index = 0;
  for (std::size_t i = 0;; ++i) {
    // Collected again each time: the walk below rebuilds the node.
    const std::vector<Expression*> slots = source_slots(node);
    if (i >= slots.size()) break;
    std::optional<PositionSource> s = position_source(*slots[i], c);
    // The zero-based form needs a name for the value column it moves.
    if (!s || !s->value) continue;
    // Set the source aside while its references move.
    Expression source = std::exchange(*slots[i], Expression::make<Kind::Null>());
    if (!references_reachable(node, *s)) {
      *slots[i] = std::move(source);
      continue;
    }
    TW_TRY(node, shift_references(std::move(node), *s, !s->from_zero));
    *source_slots(node)[i] = retarget_source(std::move(source), *s, index++);
  }
  return node;
}

}  // namespace

TW_PASS_ROW(convert_unnest_position_base){
    .name = "convert_unnest_position_base",
    .stage = Stage::WriteSide,
    .after = {"rewrite_generate_date_array_for_snowflake",
              "both can change a Select, from any dialect but snowflake to snowflake"},
    .before = {"rewrite_unnest_for_hive_family",
               "that rewrite writes the zero-based offset this leaves as POSEXPLODE"},
    .action = Action::Node,
    // The dialects whose position column counts from zero (their
    // `with_ordinality_keyword` is off): a pair without one has nothing
    // to move.
    .read = DialectSet{DialectType::BigQuery, DialectType::Snowflake},
    .write = DialectSet{DialectType::BigQuery, DialectType::Snowflake} | kHiveFamily,
    .match = Match::Either,
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
