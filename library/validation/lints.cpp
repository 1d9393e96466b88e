#include "validation/lints.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "binding/identifier_fold.h"
#include "binding/lambda_parameters.h"
#include "binding/name_case.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "optimizer/mod.h"
#include "resolver/resolver.h"
#include "schema/build_schema.h"
#include "scope/features.h"
#include "scope/output_columns.h"
#include "scope/select_scope.h"
#include "text.h"
#include "tree/aggregate_kinds.h"
#include "tree/iter.h"

namespace tarnwick {
namespace {

using K = Kind;

constexpr std::string_view kGroupingMessage = "Column must be grouped or used in an aggregate function";
constexpr std::string_view kAggregateMessage =
    "Aggregate function is not allowed in this clause or inside another aggregate";
constexpr std::string_view kWindowMessage =
    "Window function is not allowed in this clause or inside another aggregate/window function";

bool is_nested_query(const Expression& e) {
  switch (e.kind()) {
    case K::Select:
    case K::Union:
    case K::Intersect:
    case K::Except:
    case K::Subquery:
    case K::Exists:
      return true;
    default:
      return false;
  }
}

// The span a finding at `node` carries: an identifier's, a star's or a
// column's own (else its name's); for other nodes that of the first column
// below that has one.
std::optional<Span> node_position(const Expression& node) {
  if (const auto* id = node.get_if<K::Identifier>()) return id->span;
  if (const auto* star = node.get_if<K::Star>()) return star->span;
  DfsIter walk(node);
  while (const Expression* e = walk.next()) {
    if (const auto* column = e->get_if<K::Column>()) {
      if (column->span) return column->span;
      if (column->name.span) return column->name.span;
    }
  }
  return std::nullopt;
}

void positioned(Diagnostics& out, const Expression& node, std::string_view code, std::string_view message,
                ValidationSeverity severity = ValidationSeverity::Error) {
  add_diagnostic(out, std::string(message), {code, severity}, node_position(node));
}

// A window function's windowed function and its other children.
void window_parts(const Expression& window, const Expression*& function,
                  std::vector<const Expression*>& others) {
  const auto& wf = window.get<K::WindowFunction>();
  function = &wf.this_;
  std::vector<const Expression*> children;
  collect_children(window, children);
  for (const Expression* c : children) {
    if (c != function) others.push_back(c);
  }
}

using AliasMap = std::unordered_map<std::string, const Expression*>;

// The placement walk of one expression: nested queries are not entered, a
// window function is checked and then its other children and its function
// are walked inside the window, an aggregate is checked and its children
// walked inside the aggregate. `on_column` gets each unqualified column
// with the flags it stands under and may return an expression to walk in
// its place under the same flags (an alias's expression); `on_report` gets
// the node and the code and message of each finding.
template <class OnColumn, class OnReport>
void walk_placement(const Expression& root, bool aggregates, bool windows, OnColumn&& on_column,
                    OnReport&& on_report) {
  struct Item {
    const Expression* node;
    bool in_aggregate;
    bool in_window;
    bool windowed;  // the function a window function applies
  };
  std::vector<Item> stack{{&root, false, false, false}};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Item item = stack.back();
    stack.pop_back();
    const Expression& e = *item.node;
    if (is_nested_query(e)) continue;
    if (const auto* column = e.get_if<K::Column>(); column && !column->table) {
      if (const Expression* expansion = on_column(*column, item.in_aggregate, item.in_window))
        stack.push_back({expansion, item.in_aggregate, item.in_window, false});
      continue;
    }
    if (e.is(K::WindowFunction)) {
      if (item.in_aggregate || item.in_window || !windows) {
        on_report(e, "E232", kWindowMessage);
        continue;
      }
      const Expression* function = nullptr;
      std::vector<const Expression*> others;
      window_parts(e, function, others);
      stack.push_back({function, false, true, true});
      for (auto it = others.rbegin(); it != others.rend(); ++it) stack.push_back({*it, false, true, false});
      continue;
    }
    const bool aggregate = is_aggregate_kind(e) && !item.windowed;
    if (aggregate && (item.in_aggregate || !aggregates)) {
      on_report(e, "E231", kAggregateMessage);
      continue;
    }
    children.clear();
    collect_children(e, children);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      stack.push_back({*it, item.in_aggregate || aggregate, item.in_window, false});
    }
  }
}

// Which aliases of the alias map can lead the placement walk to a finding
// when it expands them. Under an aggregate or a window, or where aggregates
// or windows are not allowed, an alias can when an aggregate or a window
// function is in its expression or in that of an alias it names ("holds");
// at the top of a clause that allows both, only when walking its expression
// there finds something ("misplaces"): an aggregate or window inside
// another, or an alias under an aggregate or window that holds one, or an
// alias at the top that misplaces. Expanding any other alias cannot report
// anything, so the walk skips it: a chain of aliases each naming the one
// before is then walked once instead of once per projection.
class AliasReach {
 public:
  explicit AliasReach(std::function<std::string(const ast::Identifier&)> fold) : fold_(std::move(fold)) {}

  // `name` joins the map with `expression`; aliases naming it may now reach.
  void add(const std::string& name, const Expression& expression) {
    Info& info = infos_[name];
    info = describe(expression);
    for (const auto& [ref, nested] : info.refs) named_by_[ref].emplace_back(name, nested);
    live_.insert(name);
    bool holds = info.holds;
    bool misplaces = info.misplaces;
    for (const auto& [ref, nested] : info.refs) {
      holds = holds || holds_.contains(ref);
      misplaces = misplaces || (nested ? holds_.contains(ref) : misplaces_.contains(ref));
    }
    if (holds) mark_holds(name);
    if (misplaces) mark_misplaces(name);
  }

  // `name` leaves the map: what reached through it is worked out again.
  void remove(const std::string& name) {
    live_.erase(name);
    holds_.clear();
    misplaces_.clear();
    for (const std::string& alias : live_) {
      const Info& info = infos_.at(alias);
      if (info.holds) mark_holds(alias);
      if (info.misplaces) mark_misplaces(alias);
    }
  }

  bool may_report(const std::string& name, bool in_aggregate, bool in_window, bool aggregates,
                  bool windows) const {
    if (in_aggregate || in_window || !aggregates || !windows) return holds_.contains(name);
    return misplaces_.contains(name);
  }

 private:
  struct Info {
    bool holds = false;      // an aggregate or window function outside nested queries
    bool misplaces = false;  // walking it at the top of a clause that allows both finds something
    std::vector<std::pair<std::string, bool>>
        refs;  // folded unqualified columns; under an aggregate or window
  };

  Info describe(const Expression& root) const {
    Info info;
    walk_placement(
        root, true, true,
        [&](const ast::Column& column, bool in_aggregate, bool in_window) -> const Expression* {
          info.refs.emplace_back(fold_(column.name), in_aggregate || in_window);
          return nullptr;
        },
        [&](const Expression&, std::string_view, std::string_view) { info.misplaces = true; });
    DfsIter walk(root);
    while (const Expression* e = walk.next()) {
      if (is_nested_query(*e)) continue;
      if (e->is(K::WindowFunction) || is_aggregate_kind(*e)) {
        info.holds = true;
        break;
      }
    }
    return info;
  }

  // Marks `name`, and every live alias that names a marked one, as holding;
  // an alias naming it under an aggregate or window now misplaces too.
  void mark_holds(const std::string& name) {
    std::vector<std::string> pending{name};
    while (!pending.empty()) {
      std::string next = std::move(pending.back());
      pending.pop_back();
      if (!live_.contains(next) || !holds_.insert(next).second) continue;
      const auto it = named_by_.find(next);
      if (it == named_by_.end()) continue;
      for (const auto& [alias, nested] : it->second) {
        pending.push_back(alias);
        if (nested) mark_misplaces(alias);
      }
    }
  }

  // Marks `name`, and every live alias that names a marked one at its top,
  // as misplacing.
  void mark_misplaces(const std::string& name) {
    std::vector<std::string> pending{name};
    while (!pending.empty()) {
      std::string next = std::move(pending.back());
      pending.pop_back();
      if (!live_.contains(next) || !misplaces_.insert(next).second) continue;
      const auto it = named_by_.find(next);
      if (it == named_by_.end()) continue;
      for (const auto& [alias, nested] : it->second) {
        if (!nested) pending.push_back(alias);
      }
    }
  }

  std::function<std::string(const ast::Identifier&)> fold_;
  std::unordered_map<std::string, Info> infos_;
  // name -> the aliases naming it, and whether under an aggregate or window
  std::unordered_map<std::string, std::vector<std::pair<std::string, bool>>> named_by_;
  std::unordered_set<std::string> live_;
  std::unordered_set<std::string> holds_;
  std::unordered_set<std::string> misplaces_;
};

class SelectLint {
 public:
  SelectLint(const Expression& node, std::optional<DialectType> rules, DialectType dialect,
             const SchemaLookup& schema, const ValidationSchema* tables, Diagnostics& out)
      : node_(node),
        select_(node.get<K::Select>()),
        rules_(rules),
        dialect_(dialect),
        scope_(build_select_scope(node, {}, SelectScopeNodes::Borrowed)),
        resolver_(scope_, schema, rules),
        tables_(tables),
        out_(out),
        reach_([this](const ast::Identifier& id) { return fold(id); }) {}

  void run();

 private:
  std::string fold(const ast::Identifier& id) const { return normalize_identifier_name(id, rules_); }

  void placement(const Expression& root, bool aggregates, bool windows, const AliasMap& aliases);
  const Expression* ordinal_projection(const Expression& item) const;
  std::optional<std::pair<std::string, std::string>> group_key(const ast::Column& column);
  bool functionally_dependent(const std::set<std::pair<std::string, std::string>>& keys) const;
  void grouping_scan(const Expression& root, bool expand, const AliasMap& aliases,
                     const std::set<std::pair<std::string, std::string>>& keys,
                     const std::vector<const Expression*>& groups, const std::vector<std::string>& group_keys,
                     std::string_view code, ValidationSeverity severity);

  const Expression& node_;
  const ast::Select& select_;
  std::optional<DialectType> rules_;
  DialectType dialect_;
  Scope scope_;
  Resolver resolver_;
  const ValidationSchema* tables_;
  Diagnostics& out_;
  AliasReach reach_;  // over the alias map that `run` builds
  // Aliases whose expansion in a grouping scan finds nothing to report.
  std::unordered_set<std::string> clean_expansions_;
  // The number of nodes of each subtree met so far.
  std::unordered_map<const Expression*, std::size_t> sizes_;

  std::size_t subtree_size(const Expression& root);
};

std::size_t SelectLint::subtree_size(const Expression& root) {
  // Post-order on an explicit stack; a node's size is known once its
  // children's are, and every size is kept for later questions.
  std::vector<std::pair<const Expression*, bool>> stack{{&root, false}};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const auto [node, children_done] = stack.back();
    stack.pop_back();
    if (sizes_.contains(node)) continue;
    children.clear();
    collect_children(*node, children);
    if (!children_done) {
      stack.emplace_back(node, true);
      for (const Expression* child : children) {
        if (!sizes_.contains(child)) stack.emplace_back(child, false);
      }
      continue;
    }
    std::size_t size = 1;
    for (const Expression* child : children) size += sizes_.at(child);
    sizes_.emplace(node, size);
  }
  return sizes_.at(&root);
}

void SelectLint::placement(const Expression& root, bool aggregates, bool windows, const AliasMap& aliases) {
  std::set<std::tuple<std::string, bool, bool>> expanded;
  walk_placement(
      root, aggregates, windows,
      [&](const ast::Column& column, bool in_aggregate, bool in_window) -> const Expression* {
        if (aliases.empty()) return nullptr;
        const std::string name = fold(column.name);
        const auto it = aliases.find(name);
        if (it == aliases.end() || !reach_.may_report(name, in_aggregate, in_window, aggregates, windows) ||
            !expanded.emplace(name, in_aggregate, in_window).second) {
          return nullptr;
        }
        return it->second;
      },
      [&](const Expression& node, std::string_view code, std::string_view message) {
        positioned(out_, node, code, message);
      });
}

bool is_number_literal(const Expression& e) {
  const auto* literal = e.get_if<K::Literal>();
  return literal != nullptr && std::holds_alternative<ast::Literal::Number>(literal->value);
}

// The projection an ordinal literal names, or null.
const Expression* SelectLint::ordinal_projection(const Expression& item) const {
  const auto* literal = item.get_if<K::Literal>();
  if (literal == nullptr) return nullptr;
  std::string_view text = std::visit(
      [](const auto& alt) -> std::string_view {
        if constexpr (requires { alt._0; }) return alt._0;
        return {};
      },
      literal->value);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.size() > 19) return nullptr;
  std::uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return nullptr;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (n < 1 || n > select_.expressions.size()) return nullptr;
  return &select_.expressions[n - 1];
}

std::optional<std::pair<std::string, std::string>> SelectLint::group_key(const ast::Column& column) {
  const std::string name = fold(column.name);
  if (column.table) return std::pair{fold(*column.table), name};
  const std::string asked = column.name.quoted ? quoted_identifier_text(column.name) : column.name.name;
  if (std::optional<std::string> source = resolver_.find_column_source(asked)) {
    return std::pair{fold(parse_quoted_name(*source)), name};
  }
  if (scope_.sources.size() == 1)
    return std::pair{fold(parse_quoted_name(scope_.sources.begin()->first)), name};
  return std::pair{std::string(), name};
}

bool SelectLint::functionally_dependent(const std::set<std::pair<std::string, std::string>>& keys) const {
  if (!analysis_features(rules_).primary_key_groups_its_table || tables_ == nullptr ||
      !select_.joins.empty() || !select_.from || select_.from->expressions.size() != 1) {
    return false;
  }
  const auto* table = select_.from->expressions.front().get_if<K::Table>();
  if (table == nullptr) return false;
  for (const SchemaTable& t : tables_->tables) {
    if (!word_equal(t.name, table->name.name)) continue;
    std::vector<std::string> key = t.primary_key;
    if (key.empty()) {
      for (const SchemaColumn& c : t.columns) {
        if (c.primary_key) key.push_back(c.name);
      }
    }
    if (key.empty()) continue;
    const bool covered = std::all_of(key.begin(), key.end(), [&](const std::string& column) {
      const std::string folded = fold(parse_quoted_name(column));
      return std::any_of(keys.begin(), keys.end(), [&](const auto& k) { return k.second == folded; });
    });
    if (covered) return true;
  }
  return false;
}

void SelectLint::grouping_scan(const Expression& root, bool expand, const AliasMap& aliases,
                               const std::set<std::pair<std::string, std::string>>& keys,
                               const std::vector<const Expression*>& groups,
                               const std::vector<std::string>& group_keys, std::string_view code,
                               ValidationSeverity severity) {
  std::set<Kind> group_kinds;
  std::set<std::size_t> group_sizes;  // equal trees have equal sizes: most nodes need no key text
  for (const Expression* g : groups) {
    group_kinds.insert(g->kind());
    if (!g->is(K::Column)) group_sizes.insert(subtree_size(*g));
  }
  // A null node ends the expansion of the innermost alias in progress. An
  // alias whose expansion ended without a finding and without meeting an
  // alias still in progress (or one not known to be clean) is clean: later
  // scans accept it without walking it again.
  struct InProgress {
    std::string name;
    bool settled = true;
  };
  std::vector<const Expression*> stack{&root};
  std::vector<InProgress> in_progress;
  std::unordered_set<std::string> expanded;
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Expression* top = stack.back();
    stack.pop_back();
    if (top == nullptr) {
      if (in_progress.back().settled) clean_expansions_.insert(std::move(in_progress.back().name));
      in_progress.pop_back();
      continue;
    }
    const Expression& e = *top;
    if (is_nested_query(e) || is_aggregate_kind(e)) continue;
    if (group_kinds.contains(e.kind()) && !e.is(K::Column) && group_sizes.contains(subtree_size(e))) {
      const std::string key = expression_key_text(e);
      if (std::find(group_keys.begin(), group_keys.end(), key) != group_keys.end()) continue;
    }
    if (const auto* column = e.get_if<K::Column>()) {
      const auto k = group_key(*column);
      if (k && keys.contains(*k)) continue;
      if (expand && !column->table) {
        const std::string name = fold(column->name);
        const auto it = aliases.find(name);
        if (it != aliases.end()) {
          if (clean_expansions_.contains(name)) continue;
          if (expanded.insert(name).second) {
            in_progress.push_back({name});
            stack.push_back(nullptr);
            stack.push_back(it->second);
          } else {
            for (InProgress& p : in_progress) p.settled = false;
          }
          continue;
        }
      }
      positioned(out_, e, code, kGroupingMessage, severity);
      return;
    }
    children.clear();
    if (e.is(K::WindowFunction)) {
      const Expression* function = nullptr;
      std::vector<const Expression*> others;
      window_parts(e, function, others);
      collect_children(*function, children);
      children.insert(children.end(), others.begin(), others.end());
    } else {
      collect_children(e, children);
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

// Whether an aggregate occurs in the expression outside nested queries; a
// window function's own function does not count.
bool contains_aggregate_call(const Expression& root) {
  std::vector<const Expression*> stack{&root};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Expression& e = *stack.back();
    stack.pop_back();
    if (is_nested_query(e)) continue;
    children.clear();
    if (e.is(K::WindowFunction)) {
      const Expression* function = nullptr;
      std::vector<const Expression*> others;
      window_parts(e, function, others);
      collect_children(*function, children);
      children.insert(children.end(), others.begin(), others.end());
    } else {
      if (is_aggregate_kind(e)) return true;
      collect_children(e, children);
    }
    for (const Expression* c : children) stack.push_back(c);
  }
  return false;
}

void SelectLint::run() {
  // Source columns, folded; unknown when a source's are not all known.
  std::unordered_set<std::string> source_columns;
  bool columns_known = true;
  for (const auto& [name, source] : scope_.sources) {
    ColumnsOrError listed = resolver_.get_source_columns(name);
    const auto* columns = std::get_if<ColumnList>(&listed);
    if (columns == nullptr || columns->empty() ||
        std::find(columns->begin(), columns->end(), "*") != columns->end()) {
      columns_known = false;
      break;
    }
    for (const std::string& c : *columns) source_columns.insert(fold(parse_quoted_name(c)));
  }

  // Placement, building the alias map along the projections.
  AliasMap aliases;
  std::unordered_set<std::string> ambiguous;
  const AliasMap none;
  for (const Expression& projection : select_.expressions) {
    placement(projection, true, true,
              analysis_features(rules_).aliases_in_later_projections && columns_known ? aliases : none);
    const auto* alias = projection.get_if<K::Alias>();
    if (alias == nullptr) continue;
    const std::string name = fold(alias->alias);
    if (const auto* column = alias->this_.get_if<K::Column>();
        column && !column->table && fold(column->name) == name) {
      continue;
    }
    if (source_columns.contains(name) || ambiguous.contains(name)) continue;
    if (aliases.erase(name) > 0) {
      ambiguous.insert(name);
      reach_.remove(name);
    } else {
      aliases.emplace(name, &alias->this_);
      reach_.add(name, alias->this_);
    }
  }
  // Past the projections, clauses see the aliases only when the sources'
  // columns are known, so that a source column is never taken for an alias.
  const AliasMap& clause_aliases = columns_known ? aliases : none;
  const AnalysisFeatures& rules = analysis_features(rules_);
  auto map_if = [&](bool seen) -> const AliasMap& { return seen ? clause_aliases : none; };

  if (select_.prewhere) placement(*select_.prewhere, false, false, map_if(rules.aliases_in_where));
  if (select_.where_clause)
    placement(select_.where_clause->this_, false, false, map_if(rules.aliases_in_where));
  for (const ast::Join& join : select_.joins) {
    if (join.on) placement(*join.on, false, false, none);
  }
  if (select_.group_by) {
    for (const Expression& item : select_.group_by->expressions) {
      const Expression* named = ordinal_projection(item);
      placement(named ? *named : item, false, false, map_if(rules.aliases_in_group_by));
    }
  }
  if (select_.having) placement(select_.having->this_, true, false, map_if(rules.aliases_in_having));
  if (select_.qualify) placement(select_.qualify->this_, true, true, map_if(rules.aliases_in_qualify));
  if (select_.order_by) {
    for (const ast::Ordered& item : select_.order_by->expressions)
      placement(item.this_, true, true, clause_aliases);
  }

  // Grouping.
  bool check = false;
  if (select_.group_by) {
    check = !(select_.group_by->all.value_or(false) && select_.group_by->expressions.empty());
  } else {
    check = std::any_of(select_.expressions.begin(), select_.expressions.end(), contains_aggregate_call) ||
            (select_.having && contains_aggregate_call(select_.having->this_)) ||
            (select_.order_by &&
             std::any_of(select_.order_by->expressions.begin(), select_.order_by->expressions.end(),
                         [](const ast::Ordered& o) { return contains_aggregate_call(o.this_); }));
  }
  if (check) {
    std::vector<const Expression*> groups;
    if (select_.group_by) {
      std::vector<const Expression*> pending;
      for (const Expression& item : select_.group_by->expressions) pending.push_back(&item);
      for (std::size_t i = 0; i < pending.size(); ++i) {
        const Expression* item = pending[i];
        if (const Expression* named = is_number_literal(*item) ? ordinal_projection(*item) : nullptr) {
          item = named->is(K::Alias) ? &named->get<K::Alias>().this_ : named;
        } else if (const auto* column = item->get_if<K::Column>(); column && !column->table) {
          const auto it = aliases.find(fold(column->name));
          if (it != aliases.end()) item = it->second;
        }
        groups.push_back(item);
        if (item->is(K::Cube) || item->is(K::Rollup) || item->is(K::GroupingSets) || item->is(K::Tuple)) {
          std::vector<const Expression*> children;
          collect_children(*item, children);
          pending.insert(pending.end(), children.begin(), children.end());
        }
      }
    }
    std::set<std::pair<std::string, std::string>> keys;
    std::vector<std::string> group_keys;
    for (const Expression* g : groups) {
      ScopeWalk walk(*g);
      while (const Expression* e = walk.next()) {
        if (const auto* column = e->get_if<K::Column>()) {
          if (auto k = group_key(*column)) keys.insert(std::move(*k));
        }
      }
      if (!g->is(K::Column)) group_keys.push_back(expression_key_text(*g));
    }
    if (!functionally_dependent(keys)) {
      const bool tolerant =
          analysis_features(rules_).ungrouped_columns_taken ||
          (analysis_features(rules_).primary_key_groups_its_table && tables_ == nullptr && select_.group_by);
      const std::string_view code = tolerant ? "W002" : "E230";
      const ValidationSeverity severity = tolerant ? ValidationSeverity::Warning : ValidationSeverity::Error;
      for (const Expression& projection : select_.expressions) {
        const Expression& scanned = projection.is(K::Alias) ? projection.get<K::Alias>().this_ : projection;
        grouping_scan(scanned, analysis_features(rules_).aliases_in_later_projections, aliases, keys, groups,
                      group_keys, code, severity);
      }
      if (select_.having) {
        grouping_scan(select_.having->this_, analysis_features(rules_).aliases_in_having, aliases, keys,
                      groups, group_keys, code, severity);
      }
      if (select_.qualify) {
        grouping_scan(select_.qualify->this_, analysis_features(rules_).aliases_in_qualify, aliases, keys,
                      groups, group_keys, code, severity);
      }
      if (select_.order_by) {
        for (const ast::Ordered& item : select_.order_by->expressions) {
          grouping_scan(item.this_, true, aliases, keys, groups, group_keys, code, severity);
        }
      }
    }
  }

  // Style.
  for (const Expression& projection : select_.expressions) {
    if (!projection.is(K::Star)) continue;
    positioned(
        out_, projection, "W001",
        "SELECT * is discouraged; specify columns explicitly for better performance and maintainability",
        ValidationSeverity::Warning);
    break;
  }
  if (select_.distinct && select_.order_by) {
    add_diagnostic(out_, "DISTINCT with ORDER BY: ensure ORDER BY columns are in SELECT list",
                   {"W003", ValidationSeverity::Warning});
  }
  if (select_.limit && !select_.order_by) {
    add_diagnostic(out_, "LIMIT without ORDER BY produces non-deterministic results",
                   {"W004", ValidationSeverity::Warning});
  }
  (void)node_;
  (void)dialect_;
}

}  // namespace

Diagnostics lint_statement(const Expression& statement, DialectType dialect, const ValidationSchema* schema) {
  const std::optional<DialectType> rules =
      dialect == DialectType::Generic ? std::nullopt : std::optional(dialect);
  std::optional<Expression> bound;
  if (contains_lambda(statement)) bound = bind_lambda_parameters(statement, rules);
  const Expression& tree = bound ? *bound : statement;
  const SchemaInfo info = schema ? build_schema(*schema, dialect) : SchemaInfo(rules);
  Diagnostics out;
  DfsIter walk(tree);
  while (const Expression* node = walk.next()) {
    if (!node->is(K::Select)) continue;
    SelectLint(*node, rules, dialect, info, schema, out).run();
  }
  return out;
}

}  // namespace tarnwick
