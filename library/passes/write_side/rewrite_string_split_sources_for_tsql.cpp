// DuckDB's string_split(s, sep) gives a list; T-SQL's STRING_SPLIT(s, sep)
// is a table function whose rows name the piece `value`. An
// `UNNEST(string_split(s, ','))` source becomes the derived table
// `(SELECT value AS x FROM STRING_SPLIT(s, ',')) AS t` under the source's
// names: in place as the first FROM item, as CROSS APPLY where it follows
// the other sources (the split may name their columns). A separator that
// is not one character (STRING_SPLIT takes no longer one), a source in
// another place, and a list in a value position have no T-SQL form and are
// reported.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "passes/node_walk.h"
#include "text.h"
#include "tokens/unicode.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

bool is_split_call(const Expression& e) {
  const auto* f = e.get_if<Kind::Function>();
  if (!f || f->args.size() != 2 || !f->qualified_name.empty()) return false;
  return word_equal(f->name, "STRING_SPLIT") || word_equal(f->name, "STR_SPLIT");
}

// The split call of an `UNNEST(split) [AS t(x)]` source, or null.
Rec<Kind::Function>* split_of_source(Expression& item) {
  auto* alias = item.get_if<Kind::Alias>();
  auto* unnest = alias ? alias->this_.get_if<Kind::Unnest>() : item.get_if<Kind::Unnest>();
  if (!unnest || !unnest->expressions.empty() || unnest->with_ordinality || !is_split_call(unnest->this_))
    return nullptr;
  return unnest->this_.get_if<Kind::Function>();
}

Error refused(std::string feature, const StatementContext& c) {
  return refuse(std::move(feature), std::string(dialect_name(c.write_kind())));
}

// (SELECT value AS x FROM STRING_SPLIT(s, sep)) AS t, the names taken from
// the source (`unnest` for an unnamed table or piece).
Result<Expression> derived_table(Expression item, const StatementContext& c) {
  std::optional<ast::Identifier> table, column;
  Expression* inner = &item;
  if (auto* alias = item.get_if<Kind::Alias>()) {
    if (!alias->alias.name.empty()) table = alias->alias;
    if (alias->column_aliases.size() > 1) return refused("UNNEST of STRING_SPLIT with several columns", c);
    if (!alias->column_aliases.empty()) column = alias->column_aliases.front();
    inner = &alias->this_;
  }
  auto& unnest = inner->get<Kind::Unnest>();
  if (!column && unnest.alias) column = unnest.alias;
  // DuckDB names an unnamed source and its piece after the table alias.
  if (!column) column = table ? *table : make_identifier("unnest");
  if (!table) table = make_identifier("unnest");
  auto& split = unnest.this_.get<Kind::Function>();
  const auto* sep = split.args[1].get_if<Kind::Literal>();
  const auto* text = sep ? sep->get_if<ast::Literal::String>() : nullptr;
  // One code point: STRING_SPLIT's separator is a single character.
  const bool one_char = text && !text->_0.empty() && unicode::decode_utf8(text->_0).size() == 1;
  if (!one_char) return refused("STRING_SPLIT with a separator that is not one character", c);

  Rec<Kind::Select> select;
  Rec<Kind::Alias> value;
  value.this_ = make_column("value");
  value.alias = std::move(*column);
  select.expressions.push_back(Expression::make<Kind::Alias>(std::move(value)));
  select.from.emplace();
  select.from->expressions.push_back(make_function_expression("STRING_SPLIT", std::move(split.args)));
  Rec<Kind::Subquery> sub;
  sub.this_ = Expression::make<Kind::Select>(std::move(select));
  Rec<Kind::Alias> derived;
  derived.this_ = Expression::make<Kind::Subquery>(std::move(sub));
  derived.alias = std::move(*table);
  return Expression::make<Kind::Alias>(std::move(derived));
}

bool joins_without_condition(const ast::Join& j) {
  return (j.kind == ast::JoinKind::Cross || j.kind == ast::JoinKind::Inner ||
          j.kind == ast::JoinKind::Implicit) &&
         !j.on && j.using_.empty();
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  auto& select = node.get<Kind::Select>();
  bool rewritten = false;
  if (select.from) {
    auto& items = select.from->expressions;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!split_of_source(items[i])) continue;
      rewritten = true;
      TW_TRY(Expression derived, derived_table(std::move(items[i]), c));
      if (i == 0) {
        items[i] = std::move(derived);
        continue;
      }
      // CROSS APPLY binds to the source before it alone: only the last of
      // the comma-separated sources, before any join, can move there.
      if (i + 1 != items.size() || !select.joins.empty()) return refused("UNNEST of STRING_SPLIT here", c);
      items.pop_back();
      ast::Join apply;
      apply.kind = ast::JoinKind::CrossApply;
      apply.this_ = std::move(derived);
      select.joins.push_back(std::move(apply));
      break;
    }
  }
  for (ast::Join& join : select.joins) {
    if (!split_of_source(join.this_)) continue;
    if (!joins_without_condition(join)) return refused("UNNEST of STRING_SPLIT here", c);
    rewritten = true;
    TW_TRY(join.this_, derived_table(std::move(join.this_), c));
    join.kind = ast::JoinKind::CrossApply;
  }
  // What is left is a list where T-SQL wants a value; nested queries are
  // seen on their own.
  const bool list_value = walk_tree(node, [&](const Expression& e) {
    if (&e != &node && is_query_or_subquery(e)) return WalkStep::SkipChildren;
    return is_split_call(e) ? WalkStep::Stop : WalkStep::Continue;
  });
  if (list_value) return refused("STRING_SPLIT as a list value", c);
  if (!rewritten) return untouched(std::move(node));
  return node;
}

// The classes of the names of the split calls (`TreeFacts::call_names`).
constexpr std::uint64_t kSplitCalls = call_name_class("STRING_SPLIT") | call_name_class("STR_SPLIT");

// Every SELECT, in a statement that holds a function call (the split is
// one) and where a read of the tree finds a split call (the calls the
// rows before write are none). Known facts without a call of a split's
// name class spare the read.
Result<Expression> statement_row(Expression statement, const StatementContext& c) {
  if (c.facts && c.facts->known && (c.facts->call_names & kSplitCalls) == 0)
    return untouched(std::move(statement));
  const bool split = walk_tree(
      statement, [](const Expression& e) { return is_split_call(e) ? WalkStep::Stop : WalkStep::Continue; });
  if (!split) return untouched(std::move(statement));
  return walk_with_node_callback(std::move(statement), c, node_row, KindSet{Kind::Select});
}

}  // namespace

TW_PASS_ROW(rewrite_string_split_sources_for_tsql){
    .name = "rewrite_string_split_sources_for_tsql",
    .stage = Stage::WriteSide,
    .after = {"write_truth_values_as_numbers", "both can change a Function, from duckdb to tsql or fabric"},
    .action = Action::Statement,
    .read = DialectSet{DialectType::DuckDB},
    .write = kTsqlFamily,
    .statement = statement_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
