/*
 * Makes two passes over the FROM items and join sources of a SELECT: the first only asks whether a
 * derived table qualifies, the second replaces those that do through one Extractor. The Extractor
 * carries the names handed out, the query keys met and the CTEs built from item to item, so FROM
 * items are named before join sources. The finished CTEs are appended to the WITH clause last;
 * subqueries nested inside a moved query are not visited.
 */
#include "optimizer/subquery_ctes.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes.h"
#include "generator/core/generator.h"
#include "optimizer/mod.h"
#include "text.h"

namespace tarnwick {

namespace {

bool convertible(const ast::Subquery& s) {
  return !s.lateral && !s.order_by && !s.limit && !s.offset && !s.distribute_by && !s.sort_by &&
         !s.cluster_by && !s.modifiers_inside && s.this_.is(Kind::Select);
}

struct Extractor {
  // The statement's plain data, lower-cased: a candidate name that occurs
  // in it anywhere may be some name of the statement.
  std::string statement_text;
  std::map<std::string, std::string> seen;  // query key -> CTE name
  std::vector<ast::Cte> made;
  std::vector<std::string> generated;

  // A substring test, so it may refuse a usable name but never accepts a taken one. If the
  // statement mentions my_cte_2, both "_cte" and "_cte_2" are found in it and the first generated
  // name is "_cte_3".
  bool free_name(const std::string& name) const {
    for (const std::string& g : generated) {
      if (g == name) return false;
    }
    return statement_text.find(ascii_lower(name)) == std::string::npos;
  }

  std::string unique_name() const {
    const std::string base = "_cte";
    if (free_name(base)) return base;
    for (std::size_t n = 2;; ++n) {
      std::string candidate = base + "_" + std::to_string(n);
      if (free_name(candidate)) return candidate;
    }
  }

  // Column aliases are part of the key because a reused CTE keeps the first table's list. The
  // separator keeps neighbouring aliases apart, and the quote mark tells a quoted alias from an
  // unquoted one.
  static std::string key_of(const ast::Subquery& s) {
    Result<std::string> text = generate_sql(dialect_for_type(DialectType::Generic), s.this_);
    std::string key = text.ok() ? *text : expression_key_text(s.this_);
    for (const ast::Identifier& c : s.column_aliases) {
      key += '\x1f';
      key += c.name;
      key += c.quoted ? "\"" : "";
    }
    return key;
  }

  Expression convert(Expression item) {
    auto* sub = item.get_if<Kind::Subquery>();
    if (!sub || !convertible(*sub)) return item;
    // Must be computed before the query and column aliases are moved into the CTE below.
    const std::string key = key_of(*sub);
    std::string name;
    if (auto it = seen.find(key); it != seen.end()) {
      name = it->second;
    } else {
      name = unique_name();
      generated.push_back(name);
      seen.emplace(key, name);
      ast::Cte cte;
      cte.alias.name = name;
      cte.this_ = std::move(sub->this_);
      cte.columns = std::move(sub->column_aliases);
      made.push_back(std::move(cte));
    }
    ast::TableRef table;
    table.name.name = name;
    if (sub->alias) {
      ast::Identifier alias;
      alias.name = sub->alias->name;
      alias.quoted = sub->alias->quoted;
      table.alias = std::move(alias);
      table.alias_explicit_as = sub->alias_explicit_as;
    }
    return Expression::make<Kind::Table>(std::move(table));
  }
};

}  // namespace

Expression extract_subqueries_to_ctes(Expression statement) {
  auto* select = statement.get_if<Kind::Select>();
  if (!select) return statement;
  bool any = false;
  const auto derived = [](const Expression& e) {
    const auto* s = e.get_if<Kind::Subquery>();
    return s && convertible(*s);
  };
  if (select->from) {
    for (const Expression& item : select->from->expressions) any = any || derived(item);
  }
  for (const ast::Join& join : select->joins) any = any || derived(join.this_);
  if (!any) return statement;
  Extractor x;
  // Taken while the statement is still whole, since the conversions below move queries out of it.
  x.statement_text = ascii_lower(expression_key_text(statement));
  if (select->from) {
    for (Expression& item : select->from->expressions) item = x.convert(std::move(item));
  }
  for (ast::Join& join : select->joins) join.this_ = x.convert(std::move(join.this_));
  if (x.made.empty()) return statement;
  // After the present CTEs: every reference then points backwards.
  if (!select->with) select->with.emplace();
  for (ast::Cte& cte : x.made) select->with->ctes.push_back(std::move(cte));
  return statement;
}

}  // namespace tarnwick
