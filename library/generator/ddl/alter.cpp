// ALTER TABLE: the statement frame, the column and constraint actions and
// the column changes (SET DATA TYPE and the others).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/types/data_types.h"
#include "text.h"

namespace tarnwick {

namespace {

using A = ast::AlterTableAction;

// CHANGE COLUMN is the MySQL family's and Hive's (the Spark family's
// transforms write theirs as ALTER COLUMN) and Athena's; a dialect's own is
// kept. Elsewhere it is refused.
bool change_column_refused(const Generator& g) {
  const std::optional<DialectType> source = g.source_dialect();
  return source && source != g.target() && g.f().ddl.change_column_form == ChangeColumnForm::None;
}

// IF NOT EXISTS on an added column, where the target refuses it, is
// reported; where the target's reader takes it (MySQL's, which reads
// MariaDB's), a tree read in that dialect or written with no read dialect
// keeps it, so the statement reads back as it was given.
bool add_column_if_not_exists_refused(const Generator& g) {
  const DdlFeatures& f = g.f().ddl;
  if (!f.add_column_if_not_exists_refused) return false;
  const std::optional<DialectType> source = g.source_dialect();
  return !f.add_column_if_not_exists_read || (source && source != g.target());
}

// A column's place (FIRST, AFTER c), where the target has one; elsewhere
// reported and left out, so the column goes last.
Status write_position(Generator& g, const std::optional<ast::ColumnPosition>& p) {
  if (!p) return {};
  if (g.f().ddl.column_place_refused) {
    return note_unsupported(
        g, concat("A column's place (FIRST, AFTER) is not supported in ", target_display_name(g)));
  }
  write_space(g);
  if (const auto* after = std::get_if<ast::ColumnPosition::After>(&p->value)) {
    write_keyword(g, "AFTER");
    write_space(g);
    generate_identifier(g, after->_0);
  } else {
    write_keyword(g, "FIRST");
  }
  return {};
}

// A property key: bare when it is a plain (dotted) name, else a string.
void write_property_key(Generator& g, std::string_view key) {
  bool plain = !key.empty();
  std::size_t start = 0;
  while (plain) {
    const std::size_t dot = key.find('.', start);
    plain = is_plain_word(
        key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (plain) {
    write(g, key);
  } else {
    write_escaped_string(g, key);
  }
}

Status write_text_names(Generator& g, const std::vector<std::string>& names, std::string_view what) {
  bool first = true;
  for (const auto& n : names) {
    write(g, first ? " " : ", ");
    first = false;
    TW_CHECK(write_dotted_text_name(g, n, what));
  }
  return {};
}

Status write_stage_options(Generator& g, std::string_view word, const std::optional<Expression>& options) {
  write_keyword(g, "SET");
  write_space(g);
  write_keyword(g, word);
  write(g, " = (");
  if (options) {
    if (const auto* t = options->get_if<Kind::Tuple>()) {
      bool first = true;
      for (const Expression& e : t->expressions) {
        if (!first) write_space(g);
        first = false;
        TW_CHECK(generate_guarded(g, e));
      }
    } else {
      TW_CHECK(generate_guarded(g, *options));
    }
  }
  write_char(g, ')');
  return {};
}

Status write_drop_partitions(Generator& g, const A::DropPartition& d) {
  write_keyword(g, "DROP");
  if (d.if_exists) {
    write_space(g);
    write_keyword(g, "IF EXISTS");
  }
  bool first = true;
  for (const auto& partition : d.partitions) {
    if (!first) write_char(g, ',');
    first = false;
    write_space(g);
    write_keyword(g, "PARTITION");
    if (partition.size() == 1) {
      const auto& [name, value] = partition[0];
      if (name.name == "ID") {
        write_space(g);
        write_keyword(g, "ID");
        write_space(g);
        TW_CHECK(generate_guarded(g, value));
        continue;
      }
      if (name.name == "ALL") {
        write_space(g);
        write_keyword(g, "ALL");
        continue;
      }
      if (name.name == "__expr__") {
        write_space(g);
        TW_CHECK(generate_guarded(g, value));
        continue;
      }
    }
    write_char(g, '(');
    bool first_pair = true;
    for (const auto& [name, value] : partition) {
      if (!first_pair) write(g, ", ");
      first_pair = false;
      generate_identifier(g, name);
      write(g, " = ");
      TW_CHECK(generate_guarded(g, value));
    }
    write_char(g, ')');
  }
  return {};
}

Status report_several_added(Generator& g) {
  return report_unsupported(
      g, std::string(target_display_name(g)) + " adds one column in each ALTER TABLE statement");
}

// The keys of an added column's REFERENCES the target ignores there, added
// after it: ", ADD FOREIGN KEY (column) REFERENCES ...".
Status write_added_column_keys(Generator& g, const ast::ColumnDef& c) {
  if (!g.f().ddl.column_references_ignored) return {};
  for (const auto& k : c.constraints) {
    const auto* r = k.get_if<ast::ColumnConstraint::References>();
    if (!r) continue;
    write(g, ", ");
    write_keyword(g, "ADD");
    write_space(g);
    TW_CHECK(write_column_reference_as_key(g, c, r->_0));
  }
  return {};
}

template <typename Kind>
bool holds_constraint(const ast::ColumnDef& c) {
  return std::any_of(c.constraints.begin(), c.constraints.end(),
                     [](const ast::ColumnConstraint& k) { return k.is<Kind>(); });
}

// What an added column holds that the target does not take there is
// reported by its words (a key the target reads in no column is reported
// once, by the column's writer).
Status check_added_column(Generator& g, const ast::ColumnDef& c) {
  using CC = ast::ColumnConstraint;
  const DdlFeatures::AddedColumnTakes& takes = g.f().ddl.added_column_takes;
  const DdlFeatures::ConstraintsRead& read = g.f().ddl.constraints_read;
  const auto report = [&g](std::string_view words) {
    return report_unsupported(
        g, concat(words, " on a column added by ALTER TABLE is not supported in ", target_display_name(g)));
  };
  const bool keys = takes.keys;
  if (!keys && read.primary_key && (c.primary_key || holds_constraint<CC::PrimaryKey>(c)))
    TW_CHECK(report("PRIMARY KEY"));
  if (!keys && read.unique && (c.unique || holds_constraint<CC::Unique>(c))) TW_CHECK(report("UNIQUE"));
  if (!keys && read.foreign_key && holds_constraint<CC::References>(c)) TW_CHECK(report("REFERENCES"));
  if (!keys && read.check && holds_constraint<CC::Check>(c)) TW_CHECK(report("CHECK"));
  if (!takes.not_null && (c.nullable == false || holds_constraint<CC::NotNull>(c)))
    TW_CHECK(report("NOT NULL"));
  if (!takes.default_value && (c.default_.has_value() || holds_constraint<CC::Default>(c)))
    TW_CHECK(report("DEFAULT"));
  return {};
}

// The columns of an ADD COLUMNS list, comma-separated, each checked for what
// an added column takes, their keys left for after the list.
template <typename Columns>
Status write_added_column_list(Generator& g, const Columns& columns) {
  bool first = true;
  for (const auto& c : columns) {
    if (!first) write(g, ", ");
    first = false;
    TW_CHECK(check_added_column(g, c));
    TW_CHECK(generate_column_def_keys_moved(g, c));
  }
  return {};
}

// `continues`: the action before is an added column too; `continued`: so is
// the one after (a run of them may share one ADD or one column list).
Status write_add_column(Generator& g, const A::AddColumn& a, bool continues, bool continued) {
  const AddColumnRun run = g.f().ddl.add_column_run;
  const std::string_view add = g.s().add_column_keyword ? "ADD COLUMN" : "ADD";
  switch (run) {
    case AddColumnRun::ColumnsGroup:
      if (a.if_not_exists) {
        return report_unsupported(
            g, "ADD COLUMNS (...) has no IF NOT EXISTS in " + std::string(target_display_name(g)));
      }
      if (!continues) {
        write_keyword(g, "ADD COLUMNS");
        write(g, " (");
      }
      break;
    case AddColumnRun::SharedAdd:
      if (!continues) {
        write_keyword(g, "ADD");
        write_space(g);
      }
      break;
    case AddColumnRun::Shared:
      if (!continues) {
        write_keyword(g, add);
        write_space(g);
      }
      break;
    case AddColumnRun::Single:
      if (continues) return report_several_added(g);
      [[fallthrough]];
    case AddColumnRun::Each:
      write_keyword(g, add);
      write_space(g);
      break;
  }
  if (a.if_not_exists && add_column_if_not_exists_refused(g)) {
    TW_CHECK(note_unsupported(
        g, concat("IF NOT EXISTS on an added column is not supported in ", target_display_name(g))));
  } else if (a.if_not_exists) {
    write_keyword(g, "IF NOT EXISTS");
    write_space(g);
  }
  TW_CHECK(check_added_column(g, a.column));
  TW_CHECK(generate_column_def_keys_moved(g, a.column));
  TW_CHECK(write_position(g, a.position));
  if (run == AddColumnRun::ColumnsGroup && !continued) write_char(g, ')');
  return write_added_column_keys(g, a.column);
}

// `continues` and `continued` as for an added column: a run of dropped
// columns is one DROP COLUMNS (a, b) where the target lists them so.
Status write_drop_column(Generator& g, const A::DropColumn& a, bool continues, bool continued) {
  if (!g.f().ddl.drop_column) {
    return report_unsupported(
        g, concat("ALTER TABLE ... DROP COLUMN is not supported in ", target_display_name(g),
                  " (REPLACE COLUMNS needs the columns that stay)"));
  }
  const bool listed = g.f().ddl.dropped_columns_list && (continues || continued);
  if (!continues || !listed) {
    write_keyword(g, listed ? "DROP COLUMNS" : continues ? "COLUMN" : "DROP COLUMN");
    if (a.if_exists) {
      write_space(g);
      write_keyword(g, "IF EXISTS");
    }
    write(g, listed ? " (" : " ");
  }
  generate_identifier(g, a.name);
  if (listed) {
    if (!continued) write_char(g, ')');
    return {};
  }
  if (a.cascade && !g.f().ddl.drop_column_cascade) {
    return report_unsupported(g,
                              concat("CASCADE of DROP COLUMN is not supported in ", target_display_name(g)));
  }
  if (a.cascade) {
    write_space(g);
    write_keyword(g, "CASCADE");
  }
  return {};
}

// An ALTER COLUMN change the target does not make in that form is
// reported by its words.
Status check_column_change(Generator& g, const ast::AlterColumnAction& action) {
  using C = ast::AlterColumnAction;
  const DdlFeatures::ColumnChanges& made = g.f().ddl.column_changes;
  std::string_view words;
  if (std::holds_alternative<C::SetDataType>(action.value) && !made.set_type) {
    words = "SET DATA TYPE";
  } else if (std::holds_alternative<C::SetDefault>(action.value) && !made.set_default) {
    words = "SET DEFAULT";
  } else if (std::holds_alternative<C::DropDefault>(action.value) && !made.drop_default) {
    words = "DROP DEFAULT";
  } else if (std::holds_alternative<C::SetNotNull>(action.value) && !made.set_not_null) {
    words = "SET NOT NULL";
  } else if (std::holds_alternative<C::DropNotNull>(action.value) && !made.drop_not_null) {
    words = "DROP NOT NULL";
  }
  if (words.empty()) return {};
  return report_unsupported(
      g, concat("ALTER COLUMN ... ", words, " is not supported in ", target_display_name(g)));
}

Status write_alter_column(Generator& g, const A::AlterColumn& a) {
  const auto* set_type = std::get_if<ast::AlterColumnAction::SetDataType>(&a.action.value);
  const AlterTypeForm form = g.f().ddl.alter_type_form;
  if (!a.use_modify_keyword && (!set_type || form == AlterTypeForm::Alter)) {
    TW_CHECK(check_column_change(g, a.action));
  }
  if (set_type && set_type->using_ && !g.f().ddl.alter_type_using) {
    TW_CHECK(report_unsupported(
        g, concat("USING of a column's type change is not supported in ", target_display_name(g))));
    write_space(g);
  }
  if (const auto* set_default = std::get_if<ast::AlterColumnAction::SetDefault>(&a.action.value);
      set_default && !a.use_modify_keyword && g.f().ddl.default_added_for_column) {
    write_keyword(g, "ADD DEFAULT");
    write_space(g);
    TW_CHECK(generate_guarded(g, set_default->_0));
    write_space(g);
    write_keyword(g, "FOR");
    write_space(g);
    generate_identifier(g, a.name);
    return {};
  }
  if (set_type && form == AlterTypeForm::Modify && !a.use_modify_keyword) {
    // MODIFY COLUMN redefines the whole column: the NOT NULL, DEFAULT,
    // COMMENT and AUTO_INCREMENT the column had are gone after it, where
    // the source's type change kept them. This statement does not know them.
    TW_CHECK(report_unsupported(
        g, concat("ALTER COLUMN ... SET DATA TYPE keeping the column's NOT NULL, DEFAULT, COMMENT and "
                  "AUTO_INCREMENT is not supported in ",
                  target_display_name(g), " (MODIFY COLUMN redefines the whole column)")));
    write_space(g);
  }
  if (a.use_modify_keyword || (set_type && form == AlterTypeForm::Modify)) {
    write_keyword(g, "MODIFY COLUMN");
    write_space(g);
    generate_identifier(g, a.name);
    write_space(g);
    if (!set_type) return generate_alter_column_action(g, a.action);
    TW_CHECK(generate_data_type(g, set_type->data_type));
    if (set_type->collate) {
      write_space(g);
      write_keyword(g, "COLLATE");
      write_space(g);
      write_escaped_string(g, *set_type->collate);
    }
    return {};
  }
  if (set_type && form == AlterTypeForm::Change) {
    write_keyword(g, "CHANGE COLUMN");
    write_space(g);
    generate_identifier(g, a.name);
    write_space(g);
    generate_identifier(g, a.name);
    write_space(g);
    return generate_data_type(g, set_type->data_type);
  }
  write_keyword(g, "ALTER COLUMN");
  write_space(g);
  generate_identifier(g, a.name);
  write_space(g);
  return generate_alter_column_action(g, a.action);
}

Status generate_alter_table_action(Generator& g, const ast::AlterTableAction& action, bool continues,
                                   bool continued) {
  if (const auto* a = action.get_if<A::AddColumn>()) return write_add_column(g, *a, continues, continued);
  if (const auto* a = action.get_if<A::AddColumns>()) {
    const AddColumnsCascade cascade = a->cascade ? g.f().ddl.add_columns_cascade : AddColumnsCascade::Implied;
    if (cascade == AddColumnsCascade::Reported) {
      return report_unsupported(
          g, "CASCADE of ADD COLUMNS is not supported in " + std::string(target_display_name(g)));
    }
    const bool cascade_written = cascade == AddColumnsCascade::Written;
    if (g.f().ddl.add_column_run == AddColumnRun::Single) {
      if (a->columns.size() != 1) return report_several_added(g);
      write_keyword(g, "ADD COLUMN");
      write_space(g);
      TW_CHECK(check_added_column(g, a->columns[0]));
      return generate_column_def(g, a->columns[0]);
    }
    // A list read as one action is each column's own ADD COLUMN where the
    // target adds columns so; where it takes one action a statement, a list
    // of several is reported.
    if (g.f().ddl.add_column_run == AddColumnRun::Each && g.s().add_column_keyword && !cascade_written) {
      if (a->columns.size() > 1 && g.f().ddl.alter_actions_mix != AlterActionsMix::Any)
        return report_several_added(g);
      bool first = true;
      for (const auto& c : a->columns) {
        if (!first) write(g, ", ");
        first = false;
        write_keyword(g, "ADD COLUMN");
        write_space(g);
        TW_CHECK(check_added_column(g, c));
        TW_CHECK(generate_column_def_keys_moved(g, c));
        TW_CHECK(write_added_column_keys(g, c));
      }
      return {};
    }
    // Where a run of added columns shares one ADD (T-SQL's ADD a INT, b INT),
    // the list is that run: its columns after the one ADD [COLUMN].
    const AddColumnRun run = g.f().ddl.add_column_run;
    if ((run == AddColumnRun::Shared || run == AddColumnRun::SharedAdd) && !a->columns.empty()) {
      write_keyword(g, run == AddColumnRun::Shared && g.s().add_column_keyword ? "ADD COLUMN" : "ADD");
      write_space(g);
      TW_CHECK(write_added_column_list(g, a->columns));
      for (const auto& c : a->columns) {
        TW_CHECK(write_added_column_keys(g, c));
      }
      return {};
    }
    write_keyword(g, g.s().add_column_keyword || run != AddColumnRun::Each ? "ADD COLUMNS" : "ADD");
    write(g, " (");
    TW_CHECK(write_added_column_list(g, a->columns));
    write_char(g, ')');
    if (cascade_written) {
      write_space(g);
      write_keyword(g, "CASCADE");
    }
    for (const auto& c : a->columns) {
      TW_CHECK(write_added_column_keys(g, c));
    }
    return {};
  }
  if (const auto* a = action.get_if<A::DropColumn>()) return write_drop_column(g, *a, continues, continued);
  if (const auto* a = action.get_if<A::DropColumns>()) {
    write_keyword(g, "DROP COLUMNS");
    write(g, " (");
    write_names(g, a->names);
    write_char(g, ')');
    return {};
  }
  if (const auto* a = action.get_if<A::ChangeColumn>()) {
    if (change_column_refused(g))
      return report_unsupported(g, "CHANGE COLUMN is only supported by MySQL-compatible dialects and Hive");
    write_keyword(g, "CHANGE COLUMN");
    write_space(g);
    generate_identifier(g, a->old_name);
    write_space(g);
    generate_identifier(g, a->new_name);
    if (a->data_type) {
      write_space(g);
      TW_CHECK(generate_data_type(g, *a->data_type));
    }
    if (a->comment) {
      write_space(g);
      write_keyword(g, "COMMENT");
      write_space(g);
      write_escaped_string(g, *a->comment);
    }
    if (a->cascade) {
      write_space(g);
      write_keyword(g, "CASCADE");
    }
    return {};
  }
  if (const auto* a = action.get_if<A::RenameColumn>()) {
    if (!g.f().ddl.rename_column) {
      return report_unsupported(
          g, concat("ALTER TABLE ... RENAME COLUMN is not supported in ", target_display_name(g),
                    " (CHANGE COLUMN needs the column's type)"));
    }
    write_keyword(g, "RENAME COLUMN");
    if (a->if_exists) {
      write_space(g);
      write_keyword(g, "IF EXISTS");
    }
    write_space(g);
    generate_identifier(g, a->old_name);
    write_space(g);
    write_keyword(g, "TO");
    write_space(g);
    generate_identifier(g, a->new_name);
    return {};
  }
  if (const auto* a = action.get_if<A::ModifyColumn>()) {
    if (!g.f().ddl.modify_column)
      return report_unsupported(g, "MODIFY COLUMN is only supported by MySQL-compatible dialects");
    write_keyword(g, "MODIFY COLUMN");
    write_space(g);
    if (a->if_exists) {
      write_keyword(g, "IF EXISTS");
      write_space(g);
    }
    TW_CHECK(generate_column_def(g, a->column));
    TW_CHECK(write_position(g, a->position));
    return {};
  }
  if (const auto* a = action.get_if<A::AlterColumn>()) return write_alter_column(g, *a);
  if (const auto* a = action.get_if<A::AddConstraint>()) {
    const AddedConstraints added = g.f().ddl.added_constraints;
    if (added == AddedConstraints::None) {
      TW_CHECK(report_unsupported(
          g, concat("ALTER TABLE ... ADD CONSTRAINT is not supported in ", target_display_name(g))));
      write_space(g);
    } else if (added == AddedConstraints::PrimaryKeyOnly && !a->_0.is<ast::TableConstraint_PrimaryKey>()) {
      TW_CHECK(
          report_unsupported(g, concat("ALTER TABLE ... ADD of a constraint other than PRIMARY KEY is not "
                                       "supported in ",
                                       target_display_name(g))));
      write_space(g);
    }
    if (continues && g.f().ddl.one_added_constraint) {
      TW_CHECK(report_unsupported(
          g, std::string(target_display_name(g)) + " adds one constraint in each ALTER TABLE statement"));
      write_space(g);
    }
    if (!continues || !g.f().ddl.shared_add_constraint) {
      write_keyword(g, "ADD");
      write_space(g);
    }
    return generate_constraint(g, a->_0, true);
  }
  if (const auto* a = action.get_if<A::DropConstraint>()) {
    if (!g.f().ddl.drop_constraint) {
      TW_CHECK(report_unsupported(
          g, concat("ALTER TABLE ... DROP CONSTRAINT is not supported in ", target_display_name(g))));
      write_space(g);
    }
    write_keyword(g, continues ? "CONSTRAINT" : "DROP CONSTRAINT");
    if (a->if_exists) {
      write_space(g);
      write_keyword(g, "IF EXISTS");
    }
    write_space(g);
    generate_identifier(g, a->name);
    return {};
  }
  if (const auto* a = action.get_if<A::DropForeignKey>()) {
    write_keyword(g, "DROP FOREIGN KEY");
    write_space(g);
    generate_identifier(g, a->name);
    return {};
  }
  if (const auto* a = action.get_if<A::AlterIndex>()) {
    write_keyword(g, "ALTER INDEX");
    write_space(g);
    generate_identifier(g, a->name);
    write_space(g);
    write_keyword(g, a->visible ? "VISIBLE" : "INVISIBLE");
    return {};
  }
  if (const auto* a = action.get_if<A::RenameTable>()) {
    write_keyword(g, g.f().ddl.rename_without_to ? "RENAME" : "RENAME TO");
    write_space(g);
    if (g.f().ddl.rename_to_bare_name) {
      generate_identifier(g, a->_0.name);
    } else {
      TW_CHECK(write_table_ref_name(g, a->_0));
    }
    return {};
  }
  if (const auto* a = action.get_if<A::SwapWith>()) {
    write_keyword(g, "SWAP WITH");
    write_space(g);
    TW_CHECK(write_table_ref_name(g, a->_0));
    return {};
  }
  if (const auto* a = action.get_if<A::Delete>()) {
    write_keyword(g, "DELETE");
    write_space(g);
    write_keyword(g, "WHERE");
    write_space(g);
    return generate_guarded(g, a->where_clause);
  }
  if (const auto* a = action.get_if<A::ClusterBy>()) {
    write_keyword(g, "CLUSTER BY");
    write(g, " (");
    TW_CHECK(write_list(g, a->expressions));
    write_char(g, ')');
    return {};
  }
  if (const auto* a = action.get_if<A::AlterSortKey>()) {
    write_keyword(g, "ALTER");
    if (a->compound) {
      write_space(g);
      write_keyword(g, "COMPOUND");
    }
    write_space(g);
    write_keyword(g, "SORTKEY");
    write_space(g);
    if (a->this_) return write_stored_words(g, *a->this_, "sort key");
    if (!a->expressions.empty()) {
      write_char(g, '(');
      TW_CHECK(write_list(g, a->expressions));
      write_char(g, ')');
    }
    return {};
  }
  if (const auto* a = action.get_if<A::AlterDistStyle>()) {
    write_keyword(g, "ALTER");
    write_space(g);
    write_keyword(g, "DISTSTYLE");
    write_space(g);
    TW_CHECK(write_stored_words(g, a->style, "distribution style"));
    if (a->distkey) {
      write_space(g);
      write_keyword(g, "DISTKEY");
      write_space(g);
      generate_identifier(g, *a->distkey);
    }
    return {};
  }
  if (const auto* a = action.get_if<A::DropPartition>()) return write_drop_partitions(g, *a);
  if (const auto* a = action.get_if<A::AddPartition>()) {
    write_keyword(g, "ADD");
    write_space(g);
    if (a->if_not_exists) {
      write_keyword(g, "IF NOT EXISTS");
      write_space(g);
    }
    TW_CHECK(generate_guarded(g, a->partition));
    if (a->location) {
      write_space(g);
      write_keyword(g, "LOCATION");
      write_space(g);
      TW_CHECK(generate_guarded(g, *a->location));
    }
    return {};
  }
  if (const auto* a = action.get_if<A::ReplacePartition>()) {
    write_keyword(g, "REPLACE PARTITION");
    write_space(g);
    TW_CHECK(generate_guarded(g, a->partition));
    if (a->source) {
      write_space(g);
      write_keyword(g, "FROM");
      write_space(g);
      TW_CHECK(generate_guarded(g, *a->source));
    }
    return {};
  }
  if (const auto* a = action.get_if<A::SetProperty>()) {
    const bool trino = g.f().ddl.set_properties_word;
    write_keyword(g, "SET");
    if (trino) {
      write_space(g);
      write_keyword(g, "PROPERTIES");
    }
    bool first = true;
    for (const auto& [key, value] : a->properties) {
      if (!first) write_char(g, ',');
      first = false;
      write_space(g);
      write_property_key(g, key);
      write(g, trino ? " = " : "=");
      TW_CHECK(generate_guarded(g, value));
    }
    return {};
  }
  if (const auto* a = action.get_if<A::UnsetProperty>()) {
    write_keyword(g, "UNSET");
    return write_text_names(g, a->properties, "property name");
  }
  if (const auto* a = action.get_if<A::SetTag>()) {
    write_keyword(g, "SET TAG");
    bool first = true;
    for (const auto& [tag, value] : a->expressions) {
      if (!first) write_char(g, ',');
      first = false;
      write_space(g);
      TW_CHECK(write_dotted_text_name(g, tag, "tag name"));
      write(g, " = ");
      TW_CHECK(generate_guarded(g, value));
    }
    return {};
  }
  if (const auto* a = action.get_if<A::UnsetTag>()) {
    write_keyword(g, "UNSET TAG");
    return write_text_names(g, a->names, "tag name");
  }
  if (const auto* a = action.get_if<A::SetOptions>()) {
    write_keyword(g, "SET");
    write(g, " (");
    TW_CHECK(write_list(g, a->expressions));
    write_char(g, ')');
    return {};
  }
  if (const auto* a = action.get_if<A::SetAttribute>()) {
    write_keyword(g, "SET");
    write_space(g);
    return write_stored_words(g, a->attribute, "table attribute");
  }
  if ((action.is<A::SetStageFileFormat>() || action.is<A::SetStageCopyOptions>()) &&
      source_text_reported(g)) {
    return report_unsupported(
        g, std::string("SET ") +
               (action.is<A::SetStageFileFormat>() ? "STAGE_FILE_FORMAT" : "STAGE_COPY_OPTIONS") +
               " of the source dialect is not supported by the target dialect");
  }
  if (const auto* a = action.get_if<A::SetStageFileFormat>())
    return write_stage_options(g, "STAGE_FILE_FORMAT", a->options);
  if (const auto* a = action.get_if<A::SetStageCopyOptions>())
    return write_stage_options(g, "STAGE_COPY_OPTIONS", a->options);
  if (const auto* a = action.get_if<A::SetTableProperties>()) {
    write_keyword(g, "SET TABLE PROPERTIES");
    write(g, " (");
    bool first = true;
    for (const auto& [key, value] : a->properties) {
      if (!first) write(g, ", ");
      first = false;
      TW_CHECK(generate_guarded(g, key));
      write(g, " = ");
      TW_CHECK(generate_guarded(g, value));
    }
    write_char(g, ')');
    return {};
  }
  if (const auto* a = action.get_if<A::SetLocation>()) {
    write_keyword(g, "SET LOCATION");
    write_space(g);
    write_escaped_string(g, a->location);
    return {};
  }
  if (const auto* a = action.get_if<A::SetFileFormat>()) {
    write_keyword(g, "SET FILE FORMAT");
    write_space(g);
    return write_stored_words(g, a->format, "file format");
  }
  if (const auto* a = action.get_if<A::SetTiDBTableOption>())
    return generate_tidb_table_option(g, a->option, a->force);
  if (const auto* a = action.get_if<A::RemoveTiDBTtl>()) {
    if (g.f().ddl.auto_random_options != TiDbOptionForm::AsRead) {
      return report_unsupported(g, "REMOVE TTL is only supported by the TiDB dialect");
    }
    if (a->executable_comment) {
      write(g, "/*T![ttl] REMOVE TTL */");
    } else {
      write_keyword(g, "REMOVE TTL");
    }
    return {};
  }
  if (const auto* a = action.get_if<A::Raw>()) {
    // A CHANGE COLUMN kept as its source text (a longer definition) is
    // refused where a typed one is.
    const std::string_view text = a->sql;
    if (text.size() > 6 && word_equal(text.substr(0, 6), "CHANGE") && text[6] == ' ' &&
        change_column_refused(g))
      return report_unsupported(g, "CHANGE COLUMN is only supported by MySQL-compatible dialects and Hive");
    // An action the reader kept as its source text is written back as read,
    // when it is one fragment of the statement.
    return write_sql_fragment(g, a->sql);
  }
  return not_implemented_error("this ALTER TABLE action");
}

// The run an action shares one ADD or DROP with where the target groups
// several actions by kind.
enum class ActionGroup : std::uint8_t { Add, Drop, Alone };

ActionGroup action_group(const ast::AlterTableAction& action) {
  if (action.is<A::AddColumn>() || action.is<A::AddConstraint>()) return ActionGroup::Add;
  if (action.is<A::DropColumn>() || action.is<A::DropConstraint>()) return ActionGroup::Drop;
  return ActionGroup::Alone;
}

// Two dropped columns one DROP COLUMNS list holds: the same IF EXISTS, and
// no CASCADE, which the list does not take.
bool listed_drops(const Generator& g, const ast::AlterTableAction& before, const ast::AlterTableAction& now) {
  const auto* a = before.get_if<A::DropColumn>();
  const auto* b = now.get_if<A::DropColumn>();
  return g.f().ddl.dropped_columns_list && a && b && a->if_exists == b->if_exists && !a->cascade &&
         !b->cascade;
}

bool continues_run(const Generator& g, const ast::AlterTableAction& before,
                   const ast::AlterTableAction& now) {
  if (g.f().ddl.alter_actions_mix == AlterActionsMix::OneKind) {
    const ActionGroup group = action_group(now);
    return group != ActionGroup::Alone && group == action_group(before);
  }
  return listed_drops(g, before, now) || (before.is<A::AddColumn>() && now.is<A::AddColumn>()) ||
         (before.is<A::AddConstraint>() && now.is<A::AddConstraint>());
}

// Several actions where the target takes one a statement, or mixes kinds
// it takes only apart, are reported: each would be an ALTER TABLE of its
// own.
Status check_actions_mix(Generator& g, const ast::AlterTable& t) {
  if (t.actions.size() < 2) return {};
  switch (g.f().ddl.alter_actions_mix) {
    case AlterActionsMix::Any:
      return {};
    case AlterActionsMix::OneRun:
      // A run that shares one ADD or one DROP COLUMNS is one action; its
      // writer judges the run.
      for (std::size_t i = 1; i < t.actions.size(); ++i) {
        if (!continues_run(g, t.actions[i - 1], t.actions[i])) {
          return report_unsupported(
              g, concat(target_display_name(g), " takes one action in each ALTER TABLE statement"));
        }
      }
      return {};
    case AlterActionsMix::OneEach:
      return report_unsupported(
          g, concat(target_display_name(g), " takes one action in each ALTER TABLE statement"));
    case AlterActionsMix::OneKind: {
      const ActionGroup group = action_group(t.actions.front());
      for (const auto& action : t.actions) {
        if (group == ActionGroup::Alone || action_group(action) != group) {
          return report_unsupported(g, concat(target_display_name(g),
                                              " takes several actions in one ALTER TABLE statement only "
                                              "when all add or all drop"));
        }
      }
      return {};
    }
  }
  return {};
}

// One part of sp_rename's first argument: [name] when a part of the name
// was quoted (a ] inside doubled), else the name as it is.
void append_rename_part(std::string& out, const ast::Identifier& id, bool bracket) {
  if (!out.empty()) out += '.';
  if (!bracket) {
    out += id.name;
    return;
  }
  out += '[';
  for (char ch : id.name) {
    if (ch == ']') out += ']';
    out += ch;
  }
  out += ']';
}

// Whether renaming `from` to `to` moves the table to another schema or
// database: a schema on the new name that is not the table's own. Unquoted
// schema names match without letter case, as the default collations compare
// them; quoted ones as written.
bool rename_moves_table(const ast::TableRef& from, const ast::TableRef& to) {
  const auto same_schema = [](const ast::Identifier& a, const ast::Identifier& b) {
    if (a.quoted || b.quoted) return a.name == b.name;
    return word_equal(a.name, b.name);
  };
  return to.catalog || (to.schema && (!from.schema || !same_schema(*to.schema, *from.schema)));
}

// A rename to a bare name keeps the table in its schema where the source
// reads it so, and a target that takes a qualified new name (MySQL's) would
// move it into the session's default one: the new name is given the table's
// schema and catalog.
std::optional<ast::AlterTableAction> rename_kept_in_schema(const Generator& g, const ast::AlterTable& t,
                                                           const ast::AlterTableAction& action) {
  const auto* rename = action.get_if<A::RenameTable>();
  if (!rename || g.f().ddl.rename_to_bare_name || !t.name.schema) return std::nullopt;
  const ast::TableRef& to = rename->_0;
  if (to.schema || to.catalog) return std::nullopt;
  const std::optional<DialectType> source = g.source_dialect();
  if (!source || *source == g.target() || !generator_features(*source).ddl.rename_to_bare_name)
    return std::nullopt;
  ast::TableRef qualified = to;
  qualified.schema = t.name.schema;
  qualified.catalog = t.name.catalog;
  return ast::AlterTableAction(A::RenameTable{std::move(qualified)});
}

// A target whose new name is one part renames in the table's own schema.
Status report_schema_move(Generator& g, const ast::TableRef& from, const ast::TableRef& to) {
  if (!rename_moves_table(from, to)) return {};
  return report_unsupported(g, concat("a rename that moves the table to another schema is not supported in ",
                                      target_display_name(g)));
}

// RENAME TO and RENAME COLUMN where the target renames by a procedure:
// EXEC sp_rename 'old', 'new' (with 'COLUMN' for a column), the names as
// string literals. Kept as ALTER TABLE when the rename is not the
// statement's only action.
std::optional<Status> write_rename_procedure(Generator& g, const ast::AlterTable& t) {
  if (!g.f().ddl.rename_by_procedure || t.actions.empty()) return std::nullopt;
  const auto* table = t.actions.front().get_if<A::RenameTable>();
  const auto* column = t.actions.front().get_if<A::RenameColumn>();
  if (!table && !column) return std::nullopt;
  if (t.actions.size() > 1) return std::nullopt;
  if (t.if_exists || (column && column->if_exists)) {
    TW_CHECK(
        report_unsupported(g, concat("IF EXISTS of a rename is not supported in ", target_display_name(g))));
    write_space(g);
  }
  const ast::TableRef& from = t.name;
  // The new name is one part: sp_rename moves no table to another schema
  // (ALTER SCHEMA ... TRANSFER does).
  if (table) TW_CHECK(report_schema_move(g, from, table->_0));
  // A #table lives in tempdb, where the database's sp_rename finds no
  // object of that name.
  if (table && !from.name.quoted && from.name.name.starts_with('#')) {
    TW_CHECK(report_unsupported(
        g, concat("a rename of a temporary table is not supported in ", target_display_name(g))));
    write_space(g);
  }
  const auto odd = [](const ast::Identifier& id) {
    return id.quoted || id.name.find_first_of(".[]") != std::string::npos;
  };
  const bool bracket =
      odd(from.name) || (from.schema && odd(*from.schema)) || (column && odd(column->old_name));
  std::string old_name;
  if (from.schema) append_rename_part(old_name, *from.schema, bracket);
  append_rename_part(old_name, from.name, bracket);
  if (column) append_rename_part(old_name, column->old_name, bracket);
  const std::string& new_name = column ? column->new_name.name : table->_0.name.name;
  // Text outside ASCII keeps its characters only in a national literal.
  const auto national = [](std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; });
  };
  const bool wide = national(old_name) || national(new_name);
  write_keyword(g, "EXEC");
  write_space(g);
  // The procedure of the table's database renames in that database.
  if (from.catalog) {
    generate_identifier(g, *from.catalog);
    write(g, ".sys.");
  }
  write(g, "sp_rename ");
  if (wide) write_char(g, 'N');
  write_escaped_string(g, old_name);
  write(g, ", ");
  if (wide) write_char(g, 'N');
  write_escaped_string(g, new_name);
  if (column) {
    write(g, ", ");
    write_escaped_string(g, "COLUMN");
  }
  return Status{};
}

}  // namespace

Status generate_alter_column_action(Generator& g, const ast::AlterColumnAction& action) {
  using C = ast::AlterColumnAction;
  if (const auto* a = std::get_if<C::SetDataType>(&action.value)) {
    switch (g.f().ddl.set_type_words) {
      case SetTypeWords::Type:
        write_keyword(g, "TYPE");
        write_space(g);
        break;
      case SetTypeWords::Bare:
        break;
      case SetTypeWords::SetDataType:
        write_keyword(g, "SET DATA TYPE");
        write_space(g);
        break;
    }
    TW_CHECK(generate_data_type(g, a->data_type));
    if (a->collate) {
      write_space(g);
      write_keyword(g, "COLLATE");
      write_space(g);
      write_stored_name(g, *a->collate);
    }
    if (a->using_) {
      write_space(g);
      write_keyword(g, "USING");
      write_space(g);
      TW_CHECK(generate_guarded(g, *a->using_));
    }
    return {};
  }
  if (const auto* a = std::get_if<C::SetDefault>(&action.value)) {
    write_keyword(g, "SET");
    write_space(g);
    return write_column_default(g, nullptr, a->_0);
  }
  if (const auto* a = std::get_if<C::Comment>(&action.value)) {
    write_keyword(g, "COMMENT");
    write_space(g);
    write_escaped_string(g, a->_0);
    return {};
  }
  if (std::holds_alternative<C::DropDefault>(action.value)) write_keyword(g, "DROP DEFAULT");
  if (std::holds_alternative<C::SetNotNull>(action.value)) write_keyword(g, "SET NOT NULL");
  if (std::holds_alternative<C::DropNotNull>(action.value)) write_keyword(g, "DROP NOT NULL");
  if (std::holds_alternative<C::SetVisible>(action.value)) write_keyword(g, "SET VISIBLE");
  if (std::holds_alternative<C::SetInvisible>(action.value)) write_keyword(g, "SET INVISIBLE");
  return {};
}

namespace {

// The columns a statement of added columns only adds, each as the one
// action of an ALTER TABLE of its own, where the target adds one column a
// statement; nothing when it adds one or does anything else (a CASCADE of
// ADD COLUMNS, which such a target has no form for, stays whole to be
// reported).
std::vector<ast::AlterTableAction> added_columns_apart(const Generator& g, const ast::AlterTable& t) {
  std::vector<ast::AlterTableAction> apart;
  if (g.f().ddl.add_column_run != AddColumnRun::Single) return apart;
  for (const ast::AlterTableAction& action : t.actions) {
    if (action.is<A::AddColumn>()) {
      apart.push_back(action);
    } else if (const auto* a = action.get_if<A::AddColumns>(); a && !a->cascade) {
      for (const ast::ColumnDef& c : a->columns) apart.push_back(A::AddColumns{{c}, false});
    } else {
      return {};
    }
  }
  if (apart.size() < 2) apart.clear();
  return apart;
}

// The actions of a statement that the target's ALTER TABLE cannot hold
// together, in the runs it can, each to be written as an ALTER TABLE of its
// own: the statements run in the order the actions were given. Nothing
// where one statement holds them all, or where the table is renamed among
// them (a statement after the rename would name it by its old name).
std::vector<std::vector<ast::AlterTableAction>> action_runs_apart(const Generator& g,
                                                                  const ast::AlterTable& t) {
  std::vector<std::vector<ast::AlterTableAction>> runs;
  const AlterActionsMix mix = g.f().ddl.alter_actions_mix;
  if (mix == AlterActionsMix::Any || t.actions.size() < 2) return runs;
  for (const ast::AlterTableAction& action : t.actions) {
    if (action.is<A::RenameTable>()) return runs;
  }
  for (std::size_t i = 0; i < t.actions.size(); ++i) {
    const bool joins =
        i > 0 && mix != AlterActionsMix::OneEach && continues_run(g, t.actions[i - 1], t.actions[i]);
    if (!joins) runs.emplace_back();
    runs.back().push_back(t.actions[i]);
  }
  if (runs.size() < 2) runs.clear();
  return runs;
}

// Each part as an ALTER TABLE of the statement's table, one after another.
Status write_statements_apart(Generator& g, const ast::AlterTable& t,
                              std::vector<std::vector<ast::AlterTableAction>> parts) {
  ast::AlterTable one = t;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) {
      write_char(g, ';');
      if (g.pretty()) {
        write_newline(g);
      } else {
        write_space(g);
      }
    }
    one.actions = std::move(parts[i]);
    TW_CHECK(generate_alter_table(g, one));
  }
  return {};
}

}  // namespace

Status generate_alter_table(Generator& g, const ast::AlterTable& t) {
  if (std::vector<ast::AlterTableAction> apart = added_columns_apart(g, t); !apart.empty()) {
    std::vector<std::vector<ast::AlterTableAction>> parts;
    for (ast::AlterTableAction& action : apart) parts.push_back({std::move(action)});
    return write_statements_apart(g, t, std::move(parts));
  }
  if (auto runs = action_runs_apart(g, t); !runs.empty())
    return write_statements_apart(g, t, std::move(runs));
  if (std::optional<Status> renamed = write_rename_procedure(g, t)) return *renamed;
  if (g.f().ddl.rename_to_bare_name) {
    for (const ast::AlterTableAction& action : t.actions) {
      if (const auto* renamed = action.get_if<A::RenameTable>())
        TW_CHECK(report_schema_move(g, t.name, renamed->_0));
    }
  }
  TW_CHECK(check_actions_mix(g, t));
  HiveSyntaxScope scope(g, true);
  write_keyword(g, "ALTER");
  if (t.table_modifier && g.f().ddl.alter_table_modifier) {
    write_space(g);
    TW_CHECK(write_stored_words(g, *t.table_modifier, "table modifier"));
  }
  write_space(g);
  write_keyword(g, "TABLE");
  if (t.if_exists && !g.f().ddl.alter_table_if_exists) {
    TW_CHECK(
        note_unsupported(g, concat("ALTER TABLE IF EXISTS is not supported in ", target_display_name(g))));
  } else if (t.if_exists) {
    write_space(g);
    write_keyword(g, "IF EXISTS");
  }
  write_space(g);
  // ONLY t: the table without the tables that inherit from it; where the
  // target has no inheritance the table alone is all it names.
  if (t.name.only && !g.f().table_only_word_dropped) {
    write_keyword(g, "ONLY");
    write_space(g);
  }
  TW_CHECK(write_table_ref_name(g, t.name));
  TW_CHECK(write_on_cluster(g, t.on_cluster));
  if (t.partition) {
    write_space(g);
    write_keyword(g, "PARTITION");
    write_char(g, '(');
    bool first = true;
    for (const auto& [name, value] : *t.partition) {
      if (!first) write(g, ", ");
      first = false;
      generate_identifier(g, name);
      write(g, " = ");
      TW_CHECK(generate_guarded(g, value));
    }
    write_char(g, ')');
  }
  if (t.with_check) {
    write_space(g);
    TW_CHECK(write_stored_words(g, *t.with_check, "check option"));
  }
  if (g.pretty()) {
    write_newline(g);
    ++g.indent_level;
  }
  for (std::size_t i = 0; i < t.actions.size(); ++i) {
    if (g.pretty()) {
      if (i > 0) {
        write_char(g, ',');
        write_newline(g);
      }
      write_indent(g);
    } else {
      write(g, i == 0 ? " " : ", ");
    }
    const bool continues = i > 0 && continues_run(g, t.actions[i - 1], t.actions[i]);
    const bool continued = i + 1 < t.actions.size() && continues_run(g, t.actions[i], t.actions[i + 1]);
    if (std::optional<ast::AlterTableAction> kept = rename_kept_in_schema(g, t, t.actions[i])) {
      TW_CHECK(generate_alter_table_action(g, *kept, continues, continued));
    } else {
      TW_CHECK(generate_alter_table_action(g, t.actions[i], continues, continued));
    }
  }
  if (g.pretty()) --g.indent_level;
  if (t.algorithm) {
    write(g, ", ");
    write_keyword(g, "ALGORITHM");
    write_char(g, '=');
    TW_CHECK(write_stored_words(g, *t.algorithm, "ALGORITHM option"));
  }
  if (t.lock) {
    write(g, ", ");
    write_keyword(g, "LOCK");
    write_char(g, '=');
    TW_CHECK(write_stored_words(g, *t.lock, "LOCK option"));
  }
  return {};
}

}  // namespace tarnwick
