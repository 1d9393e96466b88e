// The schemas type annotation looks column types up in: tables of its own,
// registered while it works (CTEs, FROM sources), layered over the caller's
// schema or over the schema of an enclosing query.
//
// Table names are folded as one whole text with the keep-case rule, column
// names with the column rule, both by the view's dialect; names are
// registered in identifier-text form (a quoted name in double quotes), and a
// table's columns are listed in the order they were registered (positional
// column aliases on a CTE or derived table follow that order), under the
// texts they were registered with, so that a listed name looks up again as
// the same column.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "schema/ordered_map.h"
#include "schema/schema_lookup.h"

namespace tarnwick {

// Tables by folded name, each with its columns by folded name.
class LocalTables {
 public:
  struct Column {
    std::string name;  // as first registered
    ast::DataType type;
  };
  using Table = OrderedMap<Column>;

  explicit LocalTables(std::optional<DialectType> dialect) : dialect_(dialect) {}

  // Adds or replaces a table; columns with an empty name are skipped, and a
  // later column folding like an earlier one replaces its type.
  void add(std::string_view name, const std::vector<TypedName>& columns);
  const Table* find(std::string_view name) const;
  std::vector<std::string> column_names(const Table& table) const;
  bool empty() const { return tables_.empty(); }
  const OrderedMap<Table>& tables() const { return tables_; }

  std::string fold_table(std::string_view name) const;
  std::string fold_column(std::string_view name) const;
  std::optional<DialectType> dialect() const { return dialect_; }

 private:
  std::optional<DialectType> dialect_;
  OrderedMap<Table> tables_;
};

// The tables that have a column of that name (folded by the tables'
// dialect), in the order the tables were added.
std::vector<std::string> schema_find_column(const LocalTables& tables, std::string_view column);

// Local tables over an optional outer schema: each lookup asks the local
// tables first and the outer schema for what they do not have (a local
// table hides an outer one of the same name completely).
class TypeAnnotationSchema final : public SchemaLookup {
 public:
  TypeAnnotationSchema(const SchemaLookup* outer_schema, std::optional<DialectType> dialect)
      : outer_schema_(outer_schema), local_(dialect) {}

  std::optional<DialectType> dialect() const override;
  std::optional<SchemaError> add_table(std::string_view name, const std::vector<TypedName>& columns) override;
  TableColumns schema_find_table(std::string_view name) const override;
  ColumnType column_type(std::string_view table, std::string_view column) const override;
  std::vector<std::string> supported_table_args() const override { return {"this", "db", "catalog"}; }
  bool is_empty() const override;
  std::size_t depth() const override;
  std::vector<std::string> tables_with_column(std::string_view column) const override;

 private:
  const SchemaLookup* outer_schema_;
  LocalTables local_;
};

// The schema of one query level during annotation: its registered sources,
// then `base` for tables it does not know (and, while `prefer_base` is set,
// for columns), else `outer`, the enclosing query's schema, for columns its
// sources do not have.
class ScopeSchema final : public SchemaLookup {
 public:
  ScopeSchema(const SchemaLookup* base, const SchemaLookup* outer, std::optional<DialectType> dialect,
              bool prefer_base)
      : base_(base), outer_(outer), sources_(dialect), prefer_base_(prefer_base) {}

  // Registers (or replaces) a source with its columns.
  void register_source(std::string_view name, const std::vector<TypedName>& columns) {
    sources_.add(name, columns);
  }
  void set_prefer_base(bool prefer) { prefer_base_ = prefer; }
  const SchemaLookup* base() const { return base_; }
  const SchemaLookup* outer() const { return outer_; }

  std::optional<DialectType> dialect() const override { return sources_.dialect(); }
  std::optional<SchemaError> add_table(std::string_view name,
                                       const std::vector<TypedName>& columns) override {
    register_source(name, columns);
    return std::nullopt;
  }
  // A registered source's columns, else `base`'s answer.
  TableColumns schema_find_table(std::string_view name) const override;
  ColumnType column_type(std::string_view table, std::string_view column) const override;
  std::vector<std::string> supported_table_args() const override { return {"this", "db", "catalog"}; }
  bool is_empty() const override { return sources_.empty(); }
  std::size_t depth() const override { return 1; }
  std::vector<std::string> tables_with_column(std::string_view column) const override {
    return schema_find_column(sources_, column);
  }

 private:
  const SchemaLookup* fallback() const { return prefer_base_ ? base_ : outer_; }

  const SchemaLookup* base_;
  const SchemaLookup* outer_;
  LocalTables sources_;
  bool prefer_base_;
};

}  // namespace tarnwick
