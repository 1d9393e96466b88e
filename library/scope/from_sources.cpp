/*
 * Works out the name by which a query refers to each of its FROM items, and finds sources again by
 * a folded name. `describe_from_source` picks the naming part of an item by its node kind and
 * `from_source_name` reduces that to the bare name. The second half works on sources already
 * recorded in a scope: `source_identifier` gives the identifier to compare, and
 * `next_source_named` walks the map with a cursor that the caller keeps.
 */
#include "scope/from_sources.h"

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "scope/output_columns.h"
#include "scope/query_nodes.h"
#include "scope/source_name.h"
#include "tree/subtree_queries.h"
#include "unicode_case.h"

namespace tarnwick {
namespace {

// The key of a name: as written when quoted, else lower-cased.
std::string key_of(const std::string& name, bool quoted) { return quoted ? name : unicode_lower(name); }

// Unquoted `Foo` gets the name `Foo` and the key `foo`; quoted, both stay `Foo`.
FromSourceInfo from_identifier(const ast::Identifier& id) {
  return FromSourceInfo{id.name, key_of(id.name, id.quoted), id.name, id.quoted, false};
}

// For names held as bare strings with no quoting recorded: the key is lower-cased in every case.
FromSourceInfo plain(const std::string& name, bool pivot) {
  return FromSourceInfo{name, unicode_lower(name), name, false, pivot};
}

// A template because the PIVOT and UNPIVOT records are distinct types that both have `this_` and
// `alias`.
template <class PivotRecord>
std::string pivot_name(const PivotRecord& pivot) {
  return source_name(pivot.this_, pivot.alias ? std::optional<std::string>(pivot.alias->name) : std::nullopt);
}

}  // namespace

std::optional<FromSourceInfo> describe_from_source(const Expression& item) {
  const Expression& e = skip_parens(item);
  switch (e.kind()) {
    case Kind::Table: {
      const auto& table = e.get<Kind::Table>();
      return FromSourceInfo{table.alias ? table.alias->name : table.name.name,
                            key_of(table.name.name, table.name.quoted), table_dotted_name(table),
                            table.name.quoted, false};
    }
    case Kind::Subquery: {
      const auto& sub = e.get<Kind::Subquery>();
      if (!sub.alias) return std::nullopt;
      return FromSourceInfo{sub.alias->name, unicode_lower(sub.alias->name), sub.alias->name,
                            sub.alias->quoted, false};
    }
    case Kind::Pivot:
      return plain(pivot_name(e.get<Kind::Pivot>()), true);
    case Kind::Unpivot:
      return plain(pivot_name(e.get<Kind::Unpivot>()), true);
    case Kind::Alias: {
      const auto& alias = e.get<Kind::Alias>();
      const Expression& inner = skip_parens(alias.this_);
      // Only an UNNEST or a query is named by its alias here; an alias over something else, such
      // as a plain call, gives none.
      if (alias.this_.is(Kind::Unnest) || is_query_or_subquery(inner)) return from_identifier(alias.alias);
      return std::nullopt;
    }
    case Kind::LateralView: {
      const auto& view = e.get<Kind::LateralView>();
      if (view.table_alias) return from_identifier(*view.table_alias);
      // Without a table alias the first column alias stands in as the name of the view.
      if (!view.column_aliases.empty()) return from_identifier(view.column_aliases.front());
      return std::nullopt;
    }
    case Kind::Unnest: {
      const auto& unnest = e.get<Kind::Unnest>();
      if (!unnest.alias) return std::nullopt;
      return from_identifier(*unnest.alias);
    }
    case Kind::Lateral: {
      const auto& lateral = e.get<Kind::Lateral>();
      if (!lateral.alias) return std::nullopt;
      return plain(*lateral.alias, false);
    }
    default:
      return std::nullopt;
  }
}

std::optional<std::string> from_source_name(const Expression& item) {
  auto info = describe_from_source(item);
  if (!info) return std::nullopt;
  return std::move(info->name);
}

// The pointer leads into `source.expression`, so it is valid only while the source lives.
// Parentheses are not looked through here.
const ast::Identifier* source_identifier(const ScopeSource& source) {
  const Expression& e = source.expression;
  switch (e.kind()) {
    case Kind::Alias:
      return &e.get<Kind::Alias>().alias;
    case Kind::Cte:
      return &e.get<Kind::Cte>().alias;
    case Kind::Table: {
      const auto& table = e.get<Kind::Table>();
      return table.alias ? &*table.alias : &table.name;
    }
    case Kind::Subquery: {
      const auto& sub = e.get<Kind::Subquery>();
      return sub.alias ? &*sub.alias : nullptr;
    }
    default:
      return nullptr;
  }
}

const std::string* next_source_named(SourceCursor& cursor, std::optional<DialectType> dialect,
                                     std::string_view folded) {
  while (cursor.position != cursor.end) {
    // The cursor steps on before the test, so a match is consumed and the next call resumes behind
    // it. What is returned is the map's key, which need not be spelled like the identifier that
    // matched.
    const auto& [name, source] = *cursor.position++;
    const ast::Identifier* id = source_identifier(source);
    if (id && normalize_identifier_name(*id, dialect) == folded) return &name;
  }
  return nullptr;
}

}  // namespace tarnwick
