// Preparing a statement for lineage: its query picked out, qualified and
// typed against a schema when asked, and its stars over CTEs (and known
// tables) expanded so that tracing sees through SELECT *.
#include <unordered_map>
#include <utility>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "lineage/lineage.h"
#include "lineage/sources.h"
#include "optimizer/annotate_types.h"
#include "optimizer/qualify_columns.h"
#include "scope/output_columns.h"
#include "scope/query_nodes.h"
#include "stack.h"
#include "unicode_case.h"

namespace tarnwick {
namespace {

// CTE key (as written when quoted, else lower-cased) -> its column names.
using CteColumnMap = std::unordered_map<std::string, std::vector<std::string>>;

// The CTE map is filled under this key and searched with a source's `key`, so both have to fold
// alike: Ab gives ab, while "Ab" stays Ab.
std::string folded_key(const ast::Identifier& id) { return id.quoted ? id.name : unicode_lower(id.name); }

// False when the query already has a WITH, because put_with replaces the clause rather than
// merging into it, and false for kinds that have no place for one.
bool takes_statement_with(const Expression& query) {
  const Expression& inner = skip_parens(query);
  if (const auto* select = inner.get_if<Kind::Select>()) return !select->with;
  if (const auto* setop = set_operation_of(inner)) return !setop->with;
  return false;
}

// Overwrites whatever WITH is there, so callers ask takes_statement_with first. For a kind other
// than SELECT or a set operation the clause is dropped.
void put_with(Expression& query, ast::With with) {
  Expression* inner = &query;
  while (auto* paren = inner->get_if<Kind::Paren>()) inner = &paren->this_;
  if (auto* select = inner->get_if<Kind::Select>()) {
    select->with = std::move(with);
  } else if (inner->is(Kind::Union)) {
    // The three set operations share one record type but have separate kinds, so the record must
    // be fetched under the node's actual kind.
    inner->get<Kind::Union>().with = std::move(with);
  } else if (inner->is(Kind::Intersect)) {
    inner->get<Kind::Intersect>().with = std::move(with);
  } else if (inner->is(Kind::Except)) {
    inner->get<Kind::Except>().with = std::move(with);
  }
}

// The query a statement runs, as a copy.
Expression find_query(const Expression& statement) {
  const Expression* cur = &statement;
  // Wrappers can be stacked, so this repeats until none is left: a PREPARE of a CREATE VIEW loses
  // both layers.
  while (true) {
    if (const auto* prepare = cur->get_if<Kind::Prepare>()) {
      cur = &prepare->statement;
    } else if (const auto* view = cur->get_if<Kind::CreateView>()) {
      cur = &view->query;
    } else if (const auto* upsert = cur->get_if<Kind::Upsert>()) {
      cur = &upsert->source;
    } else {
      break;
    }
  }
  // The WITH of an INSERT or CREATE TABLE sits on the statement, outside the query that is
  // returned. It is noted here and copied in below; otherwise the query's CTE names would have no
  // definition.
  const ast::With* with = nullptr;
  const Expression* query = nullptr;
  if (const auto* insert = cur->get_if<Kind::Insert>(); insert && insert->query) {
    query = &*insert->query;
    if (insert->with) with = &*insert->with;
  } else if (const auto* create = cur->get_if<Kind::CreateTable>(); create && create->as_select) {
    query = &*create->as_select;
    if (create->with_cte) with = &*create->with_cte;
  }
  // A plain SELECT takes this way, and so does every other statement with no query to pick out: it
  // is returned as it stands.
  if (!query) return *cur;
  Expression out = *query;
  if (with && takes_statement_with(out)) put_with(out, *with);
  return out;
}

// Follows right operands in the loop and recurses only into left ones, on a grown stack, so a long
// chain on either side is handled. The first WITH found ends the search.
bool has_with_clause(const Expression& query) {
  const Expression* cur = &query;
  while (true) {
    cur = &skip_parens(*cur);
    // Reached only after every left operand passed so far has answered no, so this SELECT's answer
    // is final.
    if (const auto* select = cur->get_if<Kind::Select>()) return select->with.has_value();
    const auto* setop = set_operation_of(*cur);
    if (!setop) return false;
    if (setop->with || stack::grow_stack([&] { return has_with_clause(setop->left); })) return true;
    cur = &setop->right;
  }
}

// Pushes the queries below a node the way the star walks take them: through
// parentheses and subqueries, the left input of a set operation first.
template <class Node, class Visit>
void walk_selects(Node& query, Visit&& visit) {
  // Holds pointers into the tree, so a visitor may change the SELECT it is given but must not
  // replace the nodes around it.
  std::vector<Node*> stack{&query};
  while (!stack.empty()) {
    Node* node = stack.back();
    stack.pop_back();
    if (node->is(Kind::Subquery)) {
      stack.push_back(&node->template get<Kind::Subquery>().this_);
    } else if (node->is(Kind::Paren)) {
      stack.push_back(&node->template get<Kind::Paren>().this_);
    } else if (node->is(Kind::Union) || node->is(Kind::Intersect) || node->is(Kind::Except)) {
      auto& op = node->is(Kind::Union)       ? node->template get<Kind::Union>()
                 : node->is(Kind::Intersect) ? node->template get<Kind::Intersect>()
                                             : node->template get<Kind::Except>();
      // The right side goes on first so that the left is taken first; expand_stars_in_query relies
      // on this to get its names from the leftmost SELECT.
      stack.push_back(&op.right);
      stack.push_back(&op.left);
    } else if (node->is(Kind::Select)) {
      // A visitor that returns true ends the whole walk, not just this branch.
      if (visit(node->template get<Kind::Select>())) return;
    }
  }
}

// Compares only the source names of the SELECTs that walk_selects reaches; a query inside a FROM
// item is not opened.
bool query_references_source(const Expression& query, const std::string& key) {
  bool found = false;
  walk_selects(query, [&](const ast::Select& select) {
    for (const auto& entry : select_source_entries(select)) {
      if (entry.key == key) found = true;
    }
    return found;
  });
  return found;
}

// None means "not known": no schema, no path, a lookup that gave something other than a column
// list, or a list holding `*`, which cannot stand for the table's full set of columns.
std::optional<std::vector<std::string>> schema_table_columns(const SchemaLookup* schema,
                                                             const std::string& path) {
  if (!schema || path.empty()) return std::nullopt;
  TableColumns found = schema->schema_find_table(path);
  auto* columns = std::get_if<std::vector<std::string>>(&found);
  if (!columns) return std::nullopt;
  for (const auto& c : *columns) {
    if (c == "*") return std::nullopt;
  }
  return std::move(*columns);
}

using StarColumns = std::vector<std::pair<std::string, std::string>>;  // (table name, column)

std::optional<StarColumns> source_star_columns(const FromSourceInfo& source, const CteColumnMap& map,
                                               const SchemaLookup* schema) {
  // A pivot puts out other columns than the source it is built on, so the source's list would be
  // wrong here.
  if (source.pivot) return std::nullopt;
  std::vector<std::string> columns;
  // The CTE map is asked before the schema, so a CTE hides a schema table of the same name.
  if (const auto it = map.find(source.key); it != map.end()) {
    columns = it->second;
  } else if (auto known = schema_table_columns(schema, source.qualified_name)) {
    columns = std::move(*known);
  } else {
    return std::nullopt;
  }
  StarColumns out;
  for (auto& c : columns) out.emplace_back(source.name, std::move(c));
  return out;
}

std::optional<StarColumns> star_columns(const ast::Identifier* qualifier,
                                        const std::vector<FromSourceInfo>& sources, const CteColumnMap& map,
                                        const SchemaLookup* schema) {
  if (qualifier) {
    const std::string q = folded_key(*qualifier);
    for (const auto& source : sources) {
      // The second test lets an unquoted T reach a source quoted as "T": the qualifier folds to t,
      // the key stays T, and the lower-cased name is t.
      if (source.key != q && unicode_lower(source.name) != q) continue;
      if (source.pivot) return std::nullopt;
      // A matching source with unknown columns does not end the search; a later match may still
      // supply them.
      if (auto columns = source_star_columns(source, map, schema)) return columns;
    }
    return std::nullopt;
  }
  // A bare star is expanded wholly or not at all: with one source unknown, a partial list would
  // lose that source's columns without a trace.
  if (sources.empty()) return std::nullopt;
  StarColumns out;
  for (const auto& source : sources) {
    auto columns = source_star_columns(source, map, schema);
    if (!columns) return std::nullopt;
    for (auto& c : *columns) out.push_back(std::move(c));
  }
  return out;
}

// The item must be a star projection with its annotations already peeled off, since anything but a
// Star is read as a Column.
const ast::Identifier* star_table(const Expression& item) {
  if (const auto* star = item.get_if<Kind::Star>()) return star->table ? &*star->table : nullptr;
  const auto& column = item.get<Kind::Column>();
  return column.table ? &*column.table : nullptr;
}

// Expands the stars of the SELECTs of `query`; the output names of the
// leftmost SELECT, none when there is no SELECT.
std::optional<std::vector<std::string>> expand_stars_in_query(Expression& query, const CteColumnMap& map,
                                                              const SchemaLookup* schema) {
  // A set operation takes its output names from its left side, so only the first SELECT visited
  // sets this, though the stars of all of them are expanded.
  std::optional<std::vector<std::string>> first;
  walk_selects(query, [&](ast::Select& select) {
    std::vector<std::string> names;
    bool any_star = false;
    for (const Expression& item : select.expressions) any_star = any_star || is_star_projection(item);
    if (!any_star) {
      for (const Expression& item : select.expressions) {
        // An item without an output name adds nothing to the list.
        if (auto name = projection_output_name(item)) names.push_back(std::move(*name));
      }
    } else {
      const std::vector<FromSourceInfo> sources = select_source_entries(select);
      std::vector<Expression> items;
      // With c known as (a, b), `SELECT *, 1 AS k FROM c` becomes c.a, c.b, 1 AS k, and `names`
      // becomes a, b, k.
      for (Expression& item : select.expressions) {
        if (!is_star_projection(item)) {
          if (auto name = projection_output_name(item)) names.push_back(std::move(*name));
          items.push_back(std::move(item));
          continue;
        }
        const Expression* inner = &item;
        while (const auto* a = inner->get_if<Kind::Annotated>()) inner = &a->this_;
        const ast::Identifier* qualifier = star_table(*inner);
        std::optional<StarColumns> columns = star_columns(qualifier, sources, map, schema);
        if (!columns) {
          // An unknown star stays in place under the name `*`. A later star over this CTE then
          // expands to a column named `*`, which is_star_projection still takes for a star.
          names.emplace_back("*");
          items.push_back(std::move(item));
          continue;
        }
        // `t.*` held as a column keeps its qualifier as written, quoting included; a Star node
        // gets the plain source name for each column.
        const bool star_column = inner->is(Kind::Column);
        for (auto& [table, column] : *columns) {
          ast::Identifier plain;
          plain.name = table;
          items.push_back(make_lineage_column(column, star_column ? qualifier : &plain));
          names.push_back(column);
        }
      }
      // The old items have been moved from, so the list must be replaced even where some stars
      // stayed unexpanded.
      select.expressions = std::move(items);
    }
    if (!first) first = std::move(names);
    return false;
  });
  return first;
}

}  // namespace

void expand_cte_stars(Expression& query, const SchemaLookup* schema) {
  Expression* cur = &query;
  while (true) {
    if (auto* prepare = cur->get_if<Kind::Prepare>()) {
      cur = &prepare->statement;
    } else if (auto* paren = cur->get_if<Kind::Paren>()) {
      cur = &paren->this_;
    } else if (auto* sub = cur->get_if<Kind::Subquery>()) {
      cur = &sub->this_;
    } else {
      break;
    }
  }
  ast::With* with = nullptr;
  if (auto* select = cur->get_if<Kind::Select>(); select && select->with) {
    with = &*select->with;
  } else if (cur->is(Kind::Union) || cur->is(Kind::Intersect) || cur->is(Kind::Except)) {
    auto& op = cur->is(Kind::Union)       ? cur->get<Kind::Union>()
               : cur->is(Kind::Intersect) ? cur->get<Kind::Intersect>()
                                          : cur->get<Kind::Except>();
    if (op.with) with = &*op.with;
  }
  if (!with) return;
  CteColumnMap map;
  // Order matters, as each CTE sees only the ones before it. In `WITH a AS (SELECT x FROM t), b AS
  // (SELECT * FROM a)`, a is stored as (x), then b's star becomes a.x and b is stored as (x) too.
  for (auto& cte : with->ctes) {
    const std::string key = folded_key(cte.alias);
    // A CTE that reads itself has no entry in the map while its own body is handled, so its stars
    // are left alone.
    const bool self_reference = with->recursive && query_references_source(cte.this_, key);
    if (!cte.columns.empty()) {
      if (!self_reference) expand_stars_in_query(cte.this_, map, schema);
      std::vector<std::string> names;
      // The column list renames the outputs, so later stars must see these names and not those of
      // the body.
      for (const auto& c : cte.columns) names.push_back(c.name);
      map[key] = std::move(names);
      continue;
    }
    if (self_reference) continue;
    if (auto names = expand_stars_in_query(cte.this_, map, schema)) map[key] = std::move(*names);
  }
  expand_stars_in_query(query, map, schema);
}

// Works on a copy of the statement's query. With a schema it is qualified first and its stars are
// expanded last; without one, but with `use_schema`, only the qualifying step is left out.
// Otherwise the query is touched only when it has a WITH.
Result<Expression> qualify_for_lineage(const Expression& statement, const SchemaLookup* schema,
                                       std::optional<DialectType> dialect, bool use_schema) {
  Expression query = find_query(statement);
  if (use_schema && schema) {
    QualifyResult qualified = qualify_with_schema(std::move(query), *schema, dialect);
    if (auto* failure = std::get_if<QualifyError>(&qualified))
      return Error::internal("Lineage qualification failed with schema: " + qualify_error_text(*failure));
    query = std::move(std::get<Expression>(qualified));
    discard_query_annotation(query, schema, dialect);
    expand_cte_stars(query, schema);
  } else if (use_schema) {
    discard_query_annotation(query, nullptr, dialect);
    expand_cte_stars(query, nullptr);
  } else if (has_with_clause(query)) {
    expand_cte_stars(query, nullptr);
  }
  return query;
}

}  // namespace tarnwick
