// Vertica's per-partition row limit, SELECT ... LIMIT n OVER (PARTITION BY p
// ORDER BY o), written as
//   SELECT outputs FROM (SELECT outputs, ROW_NUMBER() OVER (...) AS rn
//                        FROM (input SELECT) AS source) AS ranked
//   WHERE ranked.rn <= n ORDER BY ...
// The window and the outer ORDER BY can only read what the input SELECT
// outputs: a key that is no output is added to the input as a hidden
// output, which a DISTINCT or grouped input cannot take. Every generated
// name avoids the names the query already uses.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/vertica.h"
#include "text.h"
#include "transforms/query_wrap.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// What the resolution of the ordering keys of one query shares.
struct PartitionedLimitContext {
  std::vector<ast::Identifier> output_aliases;  // the outputs' names as written
  const std::vector<Expression>* outputs = nullptr;
  std::vector<ast::Identifier> output_names;  // outputs, then hidden outputs
  std::vector<Expression> hidden_outputs;
  bool grouped = false;  // DISTINCT, GROUP BY or HAVING
  DialectType target = DialectType::Generic;
  UsedNames used;
};

// Whether an unqualified column of `e` names an alias of the `Alias` items
// of `items` (ASCII case-insensitive).
bool references_output_alias(const std::vector<Expression>& items, const Expression& e) {
  std::vector<const Expression*> stack{&e};
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    if (const auto* col = node->get_if<K::Column>(); col && !col->table) {
      for (const Expression& item : items) {
        const auto* a = item.get_if<K::Alias>();
        if (a && word_equal(a->alias.name, col->name.name)) return true;
      }
    }
    collect_children(*node, stack);
  }
  return false;
}

Expression output_column(const ast::Identifier& name) {
  ast::Column column;
  column.name = name;
  column.name.span.reset();
  column.name.trailing_comments.clear();
  return Expression::make<K::Column>(std::move(column));
}

// The column that reads the output a key stands for, or a constant key
// itself; a key that is no output becomes a hidden output.
Result<Expression> resolve_partitioned_limit_order_key(PartitionedLimitContext& ctx, const Expression& key,
                                                       bool allow_ordinal) {
  if (allow_ordinal) {
    const std::optional<std::int64_t> n = literal_as_i64(key);
    if (n && *n >= 1 && static_cast<std::uint64_t>(*n) <= ctx.output_aliases.size()) {
      return output_column(ctx.output_names[static_cast<std::size_t>(*n - 1)]);
    }
  } else if (key.is(K::Literal) || key.is(K::Boolean) || key.is(K::Null)) {
    return Expression(key);
  }
  if (const auto* col = key.get_if<K::Column>(); col && !col->table) {
    for (std::size_t i = 0; i < ctx.output_aliases.size(); ++i) {
      if (word_equal(ctx.output_aliases[i].name, col->name.name)) return output_column(ctx.output_names[i]);
    }
  }
  for (std::size_t i = 0; i < ctx.outputs->size(); ++i) {
    const Expression& item = (*ctx.outputs)[i];
    const auto* alias = item.get_if<K::Alias>();
    if (same_tree(alias ? alias->this_ : item, key)) return output_column(ctx.output_names[i]);
  }
  if (ctx.grouped) return partitioned_limit_error(ctx.target);
  if (normalization_features(ctx.target).no_lateral_output_aliases &&
      references_output_alias(*ctx.outputs, key)) {
    return partitioned_limit_error(ctx.target);
  }
  std::string name = claim_unique_name(ctx.used, "_vertica_hidden");
  ctx.hidden_outputs.push_back(make_alias(Expression(key), name));
  ctx.output_names.push_back(make_identifier(name));
  return output_column(ctx.output_names.back());
}

// The conditions under which the rewrite returns Vertica's rows.
bool rewritable(const ast::Select& s, DialectType target) {
  if (!normalization_features(target).partitioned_limit_as_row_number) return false;
  if (!s.locks.empty() || s.into || s.offset) return false;
  if (!s.vertica || s.vertica->timeseries || s.vertica->match_clause || !s.vertica->limit_over) return false;
  const ast::Over& over = *s.vertica->limit_over;
  if (over.partition_by.empty() || over.order_by.empty() || over.window_name || over.frame) return false;
  if (!s.limit || s.limit->percent || s.fetch || s.top) return false;
  // A count written as unsigned 64-bit digits, other than 0.
  const std::string* text = number_text(s.limit->this_);
  if (!text) return false;
  std::uint64_t n = 0;
  const char* end = text->data() + text->size();
  const auto [stop, ec] = std::from_chars(text->data(), end, n);
  return ec == std::errc() && stop == end && n != 0;
}

}  // namespace

Result<Expression> rewrite_vertica_partitioned_limit(Expression node, DialectType target) {
  ast::Select& select = node.get<K::Select>();
  if (!rewritable(select, target)) return partitioned_limit_error(target);

  // The clauses that act on the finished rows move to the outer query.
  std::optional<ast::OrderBy> order_by = std::move(select.order_by);
  select.order_by.reset();
  auto with = std::move(select.with);
  select.with = std::nullopt;
  std::vector<std::string> leading_comments = std::move(select.leading_comments);
  select.leading_comments.clear();
  Expression limit = std::move(select.limit->this_);
  select.limit.reset();
  ast::Over over = std::move(*select.vertica->limit_over);
  select.vertica = std::nullopt;

  PartitionedLimitContext ctx;
  ctx.target = target;
  ctx.grouped = select.distinct || select.group_by || select.having;
  collect_used_names(ctx.used, node);
  for (const Expression& p : over.partition_by) collect_used_names(ctx.used, p);
  for (const ast::Ordered& o : over.order_by) collect_used_names(ctx.used, o.this_);
  if (order_by) {
    for (const ast::Ordered& o : order_by->expressions) collect_used_names(ctx.used, o.this_);
  }
  const std::string source_name = claim_unique_name(ctx.used, "_vertica_source");
  const std::string ranked_name = claim_unique_name(ctx.used, "_vertica_ranked");
  const std::string row_number_name = claim_unique_name(ctx.used, "_vertica_row_number");

  // Every output needs a name the outer queries can read it by.
  for (const Expression& item : select.expressions) {
    const ast::Identifier* name = nullptr;
    if (const auto* a = item.get_if<K::Alias>(); a && a->column_aliases.empty()) {
      name = &a->alias;
    } else if (const auto* c = item.get_if<K::Column>()) {
      name = &c->name;
    }
    if (!name || name->name == "*") return partitioned_limit_error(target);
    for (const ast::Identifier& seen : ctx.output_aliases) {
      if (word_equal(seen.name, name->name)) return partitioned_limit_error(target);
    }
    ctx.output_aliases.push_back(*name);
  }
  ctx.output_names = ctx.output_aliases;
  ctx.outputs = &select.expressions;
  if (normalization_features(target).no_lateral_output_aliases) {
    if ((select.where_clause && references_output_alias(select.expressions, select.where_clause->this_)) ||
        (select.having && references_output_alias(select.expressions, select.having->this_))) {
      return partitioned_limit_error(target);
    }
  }

  for (ast::Ordered& o : over.order_by) {
    TW_TRY(o.this_, resolve_partitioned_limit_order_key(ctx, o.this_, false));
    if (!o.nulls_first) o.nulls_first = o.desc;
  }
  for (Expression& p : over.partition_by) {
    TW_TRY(p, resolve_partitioned_limit_order_key(ctx, p, false));
  }
  if (order_by) {
    for (ast::Ordered& o : order_by->expressions) {
      TW_TRY(o.this_, resolve_partitioned_limit_order_key(ctx, o.this_, true));
    }
  }
  const std::size_t visible = ctx.output_aliases.size();
  for (Expression& hidden : ctx.hidden_outputs) select.expressions.push_back(std::move(hidden));

  ast::WindowFunction row_number;
  row_number.this_ = Expression::unit(K::RowNumber);
  row_number.over.partition_by = std::move(over.partition_by);
  row_number.over.order_by = std::move(over.order_by);
  ast::Select ranked;
  for (const ast::Identifier& name : ctx.output_names) ranked.expressions.push_back(output_column(name));
  ranked.expressions.push_back(
      make_alias(Expression::make<K::WindowFunction>(std::move(row_number)), row_number_name));
  ranked.from.emplace();
  ranked.from->expressions.push_back(derived_table(std::move(node), source_name, true));

  ast::Select outer;
  for (std::size_t i = 0; i < visible; ++i) outer.expressions.push_back(output_column(ctx.output_names[i]));
  outer.from.emplace();
  outer.from->expressions.push_back(
      derived_table(Expression::make<K::Select>(std::move(ranked)), ranked_name, true));
  outer.where_clause.emplace();
  outer.where_clause->this_ =
      make_binary<K::Lte>(make_qualified_column(ranked_name, row_number_name), std::move(limit));
  outer.order_by = std::move(order_by);
  outer.with = std::move(with);
  outer.leading_comments = std::move(leading_comments);
  return Expression::make<K::Select>(std::move(outer));
}

}  // namespace tarnwick
