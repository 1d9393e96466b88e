// The DDL feature row's fields for CREATE INDEX, CREATE VIEW, CREATE SCHEMA
// and the DROP statements: what each target reads of them (edited after
// the rest of the row, in edit_ddl_features).
#include "generator/core/features.h"

namespace tarnwick {

namespace {
using D = DialectType;
}  // namespace

// Changes only the fields named for a dialect; the others keep what the row already holds. It must
// therefore run after the row is filled, and after the base's edits for a dialect built on
// another. A dialect without a case keeps its row unchanged.
void edit_object_statement_features(DialectType d, DdlFeatures& f) {
  switch (d) {
    case D::Generic:
      f.view_replace = ViewReplaceForm::AsRead;
      break;
    case D::PostgreSQL:
    case D::Redshift:  // from the base
      f.drop_index_table = DropIndexTable::LeftOut;
      break;
    case D::MySQL:
      f.index_method_place = IndexMethodPlace::AfterColumns;
      // One string of names separated by single spaces, the form names_method in the index writer
      // splits.
      f.index_methods = "btree hash";
      f.index_expressions_parenthesized = true;
      // The flags are given by position, so their order must follow the declaration of the struct;
      // a field added or moved there changes what these values mean.
      f.index_clauses_read = {false, false, false, false, false, false};
      f.drop_index_table = DropIndexTable::Required;
      f.drop_index_if_exists = false;
      f.schema_drop_takes_contents = true;
      break;
    // Only the differences from MySQL are set, so the column-list place of USING and its methods
    // must already be in the row.
    case D::TiDB:  // from mysql
      f.drop_index_if_exists = true;
      f.index_clauses_read.if_not_exists = true;
      break;
    case D::SQLite:
      f.index_method_place = IndexMethodPlace::None;
      // With no place for USING, this method is dropped silently by the index writer, while others
      // are reported.
      f.index_default_method = "btree";
      f.index_clauses_read = {true, false, false, false, false, true};
      f.drop_index_table = DropIndexTable::LeftOut;
      f.view_replace = ViewReplaceForm::None;
      f.drop_cascade = false;
      break;
    case D::DuckDB:
      // With a list of one name, USING with another method is reported and left out when the tree
      // comes from another dialect.
      f.index_methods = "art";
      f.index_clauses_read.where = false;
      f.index_clauses_read.include = false;
      f.drop_index_table = DropIndexTable::LeftOut;
      break;
    case D::TSQL:
      f.index_method_place = IndexMethodPlace::None;
      f.index_clauses_read.concurrently = false;
      f.index_clauses_read.nulls_order = false;
      f.index_clauses_read.if_not_exists = false;
      f.drop_index_table = DropIndexTable::Required;
      f.view_replace = ViewReplaceForm::OrAlter;
      f.create_if_not_exists = false;
      f.drop_cascade = false;
      break;
    case D::Oracle:
      f.index_method_place = IndexMethodPlace::None;
      f.index_clauses_read.where = false;
      f.index_clauses_read.include = false;
      f.index_clauses_read.concurrently = false;
      f.drop_index_table = DropIndexTable::LeftOut;
      break;
    default:
      break;
  }
}

}  // namespace tarnwick
