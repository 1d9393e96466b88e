// CREATE TABLE: the statement's order, its per-target forms (T-SQL
// SELECT ... INTO, PARTITION OF, clones), table scope and modifiers, the
// column and constraint list and the table properties.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/core/sources.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/guards.h"
#include "text.h"
#include "transforms/format_helpers.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

using D = DialectType;

bool starts_with_word(std::string_view upper, std::string_view word) {
  return upper.size() > word.size() && upper.substr(0, word.size()) == word && upper[word.size()] == ' ';
}

// SET, MULTISET and VOLATILE: the table kinds only Teradata knows.
bool is_teradata_kind(std::string_view m) {
  if (word_equal(m, "SET") || word_equal(m, "MULTISET") || word_equal(m, "VOLATILE")) return true;
  const std::string upper = ascii_upper(m);
  return upper.find("VOLATILE") != std::string::npos || starts_with_word(upper, "SET") ||
         starts_with_word(upper, "MULTISET");
}

bool is_volatile(std::string_view m) { return ascii_upper(m).find("VOLATILE") != std::string::npos; }

void newline_or_space(Generator& g) {
  if (g.pretty()) {
    write_newline(g);
  } else {
    write_space(g);
  }
}

Status write_with_prefix(Generator& g, const ast::With& with) {
  TW_CHECK(generate_guarded(g, Expression::make<Kind::With>(ast::With(with))));
  write_space(g);
  return {};
}

Status write_tsql_select_into(Generator& g, const ast::CreateTable& t) {
  if (t.with_cte) TW_CHECK(write_with_prefix(g, *t.with_cte));
  write_keyword(g, "SELECT");
  write_keyword(g, " * ");
  write_keyword(g, "INTO");
  write_space(g);
  if (t.temporary) write_char(g, '#');
  TW_CHECK(write_table_ref_name(g, t.name));
  write_space(g);
  write_keyword(g, "FROM");
  write(g, " (");
  // Bare columns of the source get an alias of their own name, so the new
  // table's columns keep those names.
  TW_CHECK(generate_guarded(g, alias_bare_names_in_query(Expression(*t.as_select))));
  write(g, ") ");
  write_keyword(g, "AS");
  write(g, " temp");
  return {};
}

bool is_inline_primary_key(const Generator& g, const ast::TableConstraint& c) {
  const auto* pk = c.get_if<ast::TableConstraint::PrimaryKey>();
  return pk && !pk->name && pk->columns.size() == 1 &&
         g.create_table_column_names.count(ascii_lower(pk->columns[0].name)) > 0;
}

void fill_inline_primary_keys(Generator& g, const ast::CreateTable& t) {
  g.create_table_column_names.clear();
  if (!g.f().ddl.inline_primary_key) return;
  for (const auto& c : t.constraints) {
    const auto* pk = c.get_if<ast::TableConstraint::PrimaryKey>();
    if (!pk || pk->name || pk->columns.size() != 1) continue;
    std::string key = ascii_lower(pk->columns[0].name);
    for (const auto& col : t.columns) {
      if (ascii_lower(col.name.name) == key) {
        g.create_table_column_names.insert(key);
        break;
      }
    }
  }
}

// An index the target's table definition cannot hold: noted and left out
// (it changes no row). A unique index the target writes as a UNIQUE
// constraint stays. So is a key or check constraint the target does not
// read: its table takes the rows all the same.
Result<bool> element_left_out(Generator& g, const ast::TableConstraint& c) {
  if (const std::string_view unread = unread_constraint(g, c); !unread.empty()) {
    TW_CHECK(note_unsupported(g, concat(unread, " constraint is not supported by the target dialect")));
    return true;
  }
  const auto* ix = c.get_if<ast::TableConstraint::Index>();
  if (!ix) return false;
  const DdlFeatures& f = g.f().ddl;
  if (ix->expression ? f.skipping_indexes : f.table_indexes) return false;
  if (unique_index_as_constraint(g, c)) return false;
  TW_CHECK(note_unsupported(g, "an index in the table's definition is not supported by the target dialect"));
  return true;
}

// `separate` goes before each key written.
template <class Separate>
Status write_moved_references(Generator& g, const ast::CreateTable& t, Separate&& separate) {
  // The columns were written without them (generate_column_def_keys_moved).
  if (!g.f().ddl.column_references_ignored || !g.f().ddl.constraints_read.foreign_key) return {};
  for (const auto& c : t.columns) {
    for (const auto& k : c.constraints) {
      const auto* r = k.get_if<ast::ColumnConstraint::References>();
      if (!r) continue;
      separate();
      TW_CHECK(write_column_reference_as_key(g, c, r->_0));
    }
  }
  return {};
}

Status write_columns_flat(Generator& g, const ast::CreateTable& t, bool skip_inline) {
  write(g, " (");
  bool first = true;
  for (const auto& c : t.columns) {
    if (!first) write(g, ", ");
    first = false;
    TW_CHECK(generate_column_def_keys_moved(g, c));
  }
  for (const auto& c : t.constraints) {
    if (skip_inline && is_inline_primary_key(g, c)) continue;
    TW_TRY(const bool left_out, element_left_out(g, c));
    if (left_out) continue;
    if (!first) write(g, ", ");
    first = false;
    TW_CHECK(generate_constraint(g, c));
  }
  TW_CHECK(write_moved_references(g, t, [&g] { write(g, ", "); }));
  write_char(g, ')');
  return {};
}

Status write_columns_pretty(Generator& g, const ast::CreateTable& t) {
  write(g, " (");
  write_newline(g);
  ++g.indent_level;
  bool first = true;
  for (const auto& c : t.columns) {
    if (!first) {
      write_char(g, ',');
      write_newline(g);
    }
    first = false;
    write_indent(g);
    TW_CHECK(generate_column_def_keys_moved(g, c));
  }
  for (const auto& c : t.constraints) {
    if (is_inline_primary_key(g, c)) continue;
    TW_TRY(const bool left_out, element_left_out(g, c));
    if (left_out) continue;
    if (!first) {
      write_char(g, ',');
      write_newline(g);
    }
    first = false;
    write_indent(g);
    TW_CHECK(generate_constraint(g, c));
  }
  TW_CHECK(write_moved_references(g, t, [&g] {
    write_char(g, ',');
    write_newline(g);
    write_indent(g);
  }));
  --g.indent_level;
  write_newline(g);
  write_char(g, ')');
  return {};
}

Status write_column_list(Generator& g, const ast::CreateTable& t) {
  if (!t.columns.empty()) return g.pretty() ? write_columns_pretty(g, t) : write_columns_flat(g, t, true);
  if (t.constraints.empty()) {
    // A table made only of its parents' columns still has its (empty) list.
    if (!t.inherits.empty() && !t.as_select) write(g, " ()");
    return {};
  }
  bool all_like = true;
  bool all_tags = true;
  for (const auto& c : t.constraints) {
    all_like = all_like && c.is<ast::TableConstraint::Like>();
    all_tags = all_tags && c.is<ast::TableConstraint::Tags>();
  }
  if ((all_like && !g.f().ddl.like_in_parentheses) || all_tags) {
    bool first = true;
    write_space(g);
    for (const auto& c : t.constraints) {
      if (!first) write(g, ", ");
      first = false;
      TW_CHECK(generate_constraint(g, c));
    }
    return {};
  }
  return g.pretty() ? write_columns_pretty(g, t) : write_columns_flat(g, t, true);
}

Status write_partition_of(Generator& g, const ast::CreateTable& t) {
  write_space(g);
  const auto* of = t.partition_of->get_if<Kind::PartitionedOfProperty>();
  if (of) {
    write_keyword(g, "PARTITION OF");
    write_space(g);
    TW_CHECK(generate_guarded(g, of->this_));
  } else {
    TW_CHECK(generate_guarded(g, *t.partition_of));
  }
  if (!t.columns.empty() || !t.constraints.empty()) TW_CHECK(write_columns_flat(g, t, false));
  if (of) {
    write_space(g);
    if (of->expression.is(Kind::PartitionBoundSpec)) {
      write_keyword(g, "FOR VALUES");
      write_space(g);
      TW_CHECK(generate_guarded(g, of->expression));
    } else {
      write_keyword(g, "DEFAULT");
    }
  }
  for (const Expression& p : t.properties) {
    write_space(g);
    TW_CHECK(generate_guarded(g, p));
  }
  return {};
}

// A Teradata option after the table name, held as its text: NAME or
// NAME = value [unit] (MERGEBLOCKRATIO = 10 PERCENT, DATABLOCKSIZE = 16384
// BYTES), each side plain words.
// A table whose name carries the target's temporary-table prefix (T-SQL's
// #t): one name, quoted as a whole where it must be. Such a table lives in
// the server's own temporary schema, so a schema the source names is
// reported (`#s.t` would be no name at all).
Status write_prefixed_table_name(Generator& g, const ast::TableRef& table, std::string_view prefix) {
  if (table.catalog || table.schema || table.identifier_func)
    TW_CHECK(
        report_unsupported(g, "a temporary table in a named schema is not supported by the target dialect"));
  ast::Identifier name = table.name;
  name.name = concat(prefix, table.name.name);
  generate_object_identifier(g, name, true);
  return {};
}

Status write_teradata_post_name_option(Generator& g, std::string_view option) {
  const auto trimmed = [](std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
  };
  const std::size_t eq = option.find('=');
  if (eq == std::string_view::npos) return write_stored_words(g, trimmed(option), "table option");
  TW_CHECK(write_stored_words(g, trimmed(option.substr(0, eq)), "table option"));
  write(g, " = ");
  return write_stored_words(g, trimmed(option.substr(eq + 1)), "table option value");
}

// Writes the scope words and the modifier (steps 8 and 9); returns whether
// TABLE follows, and what the name of a temporary table starts with.
Status write_scope_and_modifier(Generator& g, const ast::CreateTable& t, bool& table_word,
                                std::string_view& name_prefix) {
  const DdlFeatures& f = g.f().ddl;
  table_word = true;
  bool temporary = t.temporary;
  bool modifier_written = false;
  const std::optional<std::string>& m = t.table_modifier;
  if (m && is_teradata_kind(*m) && !f.set_multiset_volatile_table_kinds && is_volatile(*m) && !temporary) {
    // A VOLATILE table lives for the session: elsewhere it is a temporary
    // table, never a permanent one.
    if (f.temporary_tables) {
      temporary = true;
    } else {
      write_space(g);
      TW_CHECK(report_unsupported(
          g, "VOLATILE (session-scoped) table has no temporary-table form in this target"));
    }
  }
  if (temporary && (!f.temporary_tables || (t.as_select && !f.temporary_tables_of_queries))) {
    // A permanent table in its place would outlive the session.
    const char* feature = f.temporary_tables ? "a temporary table made from a query" : "a temporary table";
    if (g.unsupported_level() >= ErrorLevel::Raise) return unsupported_for_dialect_error(g, feature);
    write_space(g);
    TW_CHECK(report_unsupported(g, feature));
  } else if (temporary && !f.temporary_name_prefix.empty()) {
    name_prefix = f.temporary_name_prefix;
  } else if (temporary && !(f.temporary_word_as_written && m && m->find("TEMPORARY") != std::string::npos)) {
    write_space(g);
    write_keyword(g, f.temporary_keyword);
  }
  if (m) {
    if (is_teradata_kind(*m)) {
      modifier_written = f.set_multiset_volatile_table_kinds;
      // A SET table rejects duplicate rows; elsewhere that rule would be lost.
      const std::string upper = ascii_upper(*m);
      if (!modifier_written && (upper == "SET" || starts_with_word(upper, "SET"))) {
        write_space(g);
        TW_CHECK(report_unsupported(
            g, "Teradata SET table (duplicate rows rejected) is not supported by the target dialect"));
      }
    } else if (word_equal(*m, "TRANSIENT")) {
      modifier_written = f.transient_tables;
    } else if (word_equal(*m, "DYNAMIC")) {
      // Elsewhere the table is filled once from its query and never
      // refreshed.
      modifier_written = f.dynamic_tables;
      if (!modifier_written) {
        write_space(g);
        TW_CHECK(report_unsupported(
            g, "DYNAMIC table (refreshed from its query) is not supported by the target dialect"));
      }
    } else if (word_equal(*m, "UNLOGGED")) {
      // Elsewhere the table is logged as any other: the same rows.
      modifier_written = f.unlogged_tables;
      if (!modifier_written) {
        write_space(g);
        TW_CHECK(report_unsupported(g, "UNLOGGED table is not supported by the target dialect"));
      }
    } else if (word_equal(*m, "ICEBERG")) {
      // Elsewhere its catalog and external volume name nothing.
      modifier_written = f.iceberg_tables;
      if (!modifier_written) {
        write_space(g);
        TW_CHECK(report_unsupported(g,
                                    "ICEBERG table (Iceberg files in an external volume) is not supported by "
                                    "the target dialect"));
      }
    } else {
      modifier_written = true;
      if (word_equal(*m, "DICTIONARY")) table_word = false;
    }
    if (modifier_written) {
      write_space(g);
      TW_CHECK(write_stored_words(g, *m, "table modifier"));
    }
  }
  return {};
}

template <auto Meaning>
bool meaning_kept(const Generator& g) {
  return source_meaning_kept(g, Meaning);
}

// Table properties that only the dialects of one meaning field read with
// their meaning: for another target each is reported, not written.
struct SourceOnlyProperty {
  Kind kind;
  bool (*kept)(const Generator&);
  std::string_view message;
};

constexpr std::string_view kClusterByReport =
    "CLUSTER BY of the source dialect's tables is not supported by the target dialect";

// The clustering keys of a Snowflake or Databricks table, which the reader
// keeps as their text.
bool is_clustering_keys(const Expression& property) {
  const auto* raw = property.get_if<Kind::Raw>();
  return raw != nullptr && raw->sql.starts_with("CLUSTER BY ");
}

constexpr SourceOnlyProperty kSourceOnlyProperties[] = {
    // The sort key, settings and row expiry of a ClickHouse table engine.
    {Kind::OrderBy, meaning_kept<&DdlFeatures::engine_meaning>,
     "ORDER BY of the source dialect's table engine is not supported by the target dialect"},
    {Kind::SettingsProperty, meaning_kept<&DdlFeatures::engine_meaning>,
     "SETTINGS of the source dialect's table engine are not supported by the target dialect"},
    {Kind::MergeTreeTTL, meaning_kept<&DdlFeatures::engine_meaning>,
     "TTL of the source dialect's table engine is not supported by the target dialect"},
    {Kind::PartitionByRangeProperty, meaning_kept<&DdlFeatures::listed_partitions_meaning>,
     "PARTITION BY RANGE of the source dialect is not supported by the target dialect"},
    {Kind::PartitionByListProperty, meaning_kept<&DdlFeatures::listed_partitions_meaning>,
     "PARTITION BY LIST of the source dialect is not supported by the target dialect"},
    {Kind::ClusterByColumnsProperty, meaning_kept<&DdlFeatures::cluster_columns_meaning>, kClusterByReport},
    {Kind::DistStyleProperty, meaning_kept<&DdlFeatures::distribution_meaning>,
     "DISTSTYLE of the source dialect is not supported by the target dialect"},
    {Kind::DistKeyProperty, meaning_kept<&DdlFeatures::distribution_meaning>,
     "DISTKEY of the source dialect is not supported by the target dialect"},
    {Kind::SortKeyProperty, meaning_kept<&DdlFeatures::distribution_meaning>,
     "SORTKEY of the source dialect is not supported by the target dialect"},
    // The data files of an external table: without them the target makes
    // a table of its own kind whose rows are not the files' rows.
    {Kind::LocationProperty, meaning_kept<&DdlFeatures::location_meaning>,
     "LOCATION of the source dialect's external tables is not supported by the target dialect"},
};

// The report of a table property kept as the source's text, named by its
// first words (CHANGE_TRACKING, PARTITION BY KEY, WITH ROW ACCESS POLICY).
std::string source_text_property_report(const Expression& property) {
  const std::string& sql = property.get<Kind::Raw>().sql;
  std::string head;
  std::size_t words = 0;
  for (std::size_t i = 0; i < sql.size() && words < 4; ++i) {
    const char c = sql[i];
    if (c == '=' || c == '(') break;
    if (c == ' ') {
      if (!head.empty() && head.back() != ' ') ++words;
      if (words < 4) head += ' ';
      continue;
    }
    head += c;
  }
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return "the table property " + head + " of the source dialect is not supported by the target dialect";
}

// The report of a table property the target gives no meaning; none when
// the property is written.
std::optional<std::string_view> source_only_report(const Generator& g, Kind kind) {
  for (const SourceOnlyProperty& row : kSourceOnlyProperties) {
    if (row.kind == kind) return row.kept(g) ? std::nullopt : std::optional(row.message);
  }
  return std::nullopt;
}

Status write_tblproperties(Generator& g, const Rec<Kind::Properties>& p) {
  if (!g.pretty()) return write_entries_clause(g, "TBLPROPERTIES", p.expressions);
  write_keyword(g, "TBLPROPERTIES");
  write(g, " (");
  write_newline(g);
  TW_CHECK(write_indented_items(g, p.expressions,
                                [&](const Expression& e) { return write_property_entry(g, e); }));
  write_newline(g);
  write_char(g, ')');
  return {};
}

Status write_table_properties(Generator& g, const Rec<Kind::Properties>& p) {
  switch (g.f().ddl.table_properties) {
    case TablePropertiesForm::TblProperties:
      return write_tblproperties(g, p);
    case TablePropertiesForm::Properties:
      return write_entries_clause(g, "PROPERTIES", p.expressions);
    case TablePropertiesForm::Options:
      break;
  }
  return write_options_clause(g, p.expressions);
}

void write_rollup(Generator& g, const Rec<Kind::RollupProperty>& r) {
  write_keyword(g, "ROLLUP");
  write(g, " (");
  bool first = true;
  for (const auto& index : r.expressions) {
    if (!first) write(g, ", ");
    first = false;
    generate_identifier(g, index.name);
    write_char(g, '(');
    write_names(g, index.expressions);
    write_char(g, ')');
  }
  write_char(g, ')');
}

// HISTORY_TABLE=..., DATA_CONSISTENCY_CHECK=..., HISTORY_RETENTION_PERIOD=...
Status write_system_versioning(Generator& g, const Rec<Kind::WithSystemVersioningProperty>& p) {
  std::vector<std::string> options;
  auto add = [&](std::string_view prefix, const std::optional<Expression>& v) -> Status {
    if (!v) return {};
    TW_TRY(std::string text, generate_to_string(g, *v));
    options.push_back(std::string(prefix) + text);
    return {};
  };
  TW_CHECK(add("HISTORY_TABLE=", p.this_));
  TW_CHECK(add("DATA_CONSISTENCY_CHECK=", p.data_consistency));
  TW_CHECK(add("HISTORY_RETENTION_PERIOD=", p.retention_period));
  write_keyword(g, "SYSTEM_VERSIONING");
  write_char(g, '=');
  if (!options.empty()) {
    write_keyword(g, "ON");
    write_char(g, '(');
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (i > 0) write(g, ", ");
      write(g, options[i]);
    }
    write_char(g, ')');
  } else {
    write_keyword(g, p.on ? "ON" : "OFF");
  }
  return {};
}

// The source of ClickHouse AS: a table, or a table function such as
// remote(...).
Status write_clone_source(Generator& g, const ast::TableRef& source) {
  if (source.identifier_func) return generate_guarded(g, *source.identifier_func);
  TW_CHECK(write_table_ref_name(g, source));
  return {};
}

// A WITH option name: a quoted name stays a quoted name.
Status write_option_name(Generator& g, std::string_view key) {
  if (auto name = quoted_name_content(key)) {
    generate_name(g, *name, true);
    return {};
  }
  return write_stored_words(g, key, "table option name");
}

Status write_with_pairs(Generator& g, const ast::CreateTable& t) {
  if (t.with_properties.empty()) return {};
  if (!source_meaning_kept(g, &DdlFeatures::with_pairs_meaning)) {
    write_space(g);
    return report_unsupported(
        g, "WITH table properties of the source dialect are not supported by the target dialect");
  }
  const bool bare =
      g.f().ddl.iceberg_options_bare && (t.table_modifier == "ICEBERG" || t.table_modifier == "DYNAMIC");
  if (bare) {
    for (const auto& [key, value] : t.with_properties) {
      write_space(g);
      TW_CHECK(write_option_name(g, key));
      write_char(g, '=');
      write_stored_value(g, value);
    }
    return {};
  }
  write_space(g);
  write_keyword(g, "WITH");
  write(g, " (");
  bool first = true;
  for (const auto& [key, value] : t.with_properties) {
    if (!first) write(g, ", ");
    first = false;
    TW_CHECK(write_option_name(g, key));
    write_char(g, '=');
    write_stored_value(g, value);
  }
  write_char(g, ')');
  return {};
}

// Which of the table options a call writes: the OLAP dialects read ENGINE
// right after the column list, before the keys, distribution and
// PROPERTIES; the others after everything else.
enum class TableOptionsPart : std::uint8_t { All, EngineOnly, AllButEngine };

Status write_mysql_options(Generator& g, const ast::CreateTable& t, TableOptionsPart part) {
  const TableOptionsKept kept = g.f().ddl.table_options;
  if (t.mysql_table_options.empty()) return {};
  // Generic SQL keeps the source's engine name as written, as it keeps the
  // rest of the option list.
  const bool engine_kept = g.target().value_or(DialectType::Generic) == DialectType::Generic ||
                           source_meaning_kept(g, &DdlFeatures::engine_meaning);
  for (const auto& [key, value] : t.mysql_table_options) {
    const bool engine = word_equal(key, "ENGINE");
    if ((part == TableOptionsPart::EngineOnly && !engine) ||
        (part == TableOptionsPart::AllButEngine && engine))
      continue;
    const bool written =
        (kept == TableOptionsKept::All || (kept == TableOptionsKept::CommentOnly && key == "COMMENT")) &&
        (!engine || engine_kept);
    if (!written) {
      // A target whose ENGINE names something of its own (a ClickHouse table
      // engine, a Doris or StarRocks table kind) would read a table without
      // the source's engine, or the source's engine name as one of its own.
      if (engine && g.f().ddl.engine_meaning != EngineMeaning::None) {
        write_space(g);
        TW_CHECK(report_unsupported(
            g, "table ENGINE of the source dialect is not supported by the target dialect"));
      }
      // The table's comment changes no row: noted, and left out.
      if (word_equal(key, "COMMENT"))
        TW_CHECK(note_unsupported(g, "a table's COMMENT option is not supported by the target dialect"));
      // Without the table's first number its keys would be numbered from 1.
      if (word_equal(key, "AUTO_INCREMENT")) {
        write_space(g);
        TW_CHECK(
            report_unsupported(g, "a table's AUTO_INCREMENT option is not supported by the target dialect"));
      }
      continue;
    }
    if (g.f().ddl.table_options_on_lines && g.pretty()) {
      write_newline(g);
      write_indent(g);
    } else {
      write_space(g);
    }
    TW_CHECK(write_stored_words(g, key, "table option name"));
    if (key == "COMMENT" && !g.s().table_comment_with_equals) {
      write_space(g);
    } else {
      write_char(g, '=');
    }
    write_stored_value(g, value);
  }
  return {};
}

const char* teradata_index_text(ast::TeradataIndexKind k) {
  switch (k) {
    case ast::TeradataIndexKind::NoPrimary:
      return "NO PRIMARY INDEX";
    case ast::TeradataIndexKind::Primary:
      return "PRIMARY INDEX";
    case ast::TeradataIndexKind::PrimaryAmp:
      return "PRIMARY AMP INDEX";
    case ast::TeradataIndexKind::Unique:
      return "UNIQUE INDEX";
    case ast::TeradataIndexKind::UniquePrimary:
      return "UNIQUE PRIMARY INDEX";
    case ast::TeradataIndexKind::Secondary:
      return "INDEX";
  }
  return "INDEX";
}

// The life of a temporary table's rows read without ON COMMIT, where the
// source's rule is not the target's: DELETE ROWS or PRESERVE ROWS written,
// or reported where the target has no such clause there.
Result<std::optional<ast::OnCommit>> implied_on_commit(Generator& g, const ast::CreateTable& t) {
  if (t.on_commit || !t.temporary) return std::optional<ast::OnCommit>{};
  const std::optional<DialectType> source = g.source_dialect();
  if (!source || *source == g.target().value_or(DialectType::Generic)) return std::optional<ast::OnCommit>{};
  const DdlFeatures& read = generator_features(*source).ddl;
  if (!read.temporary_rows_rule_read) return std::optional<ast::OnCommit>{};
  const bool to_commit = read.temporary_rows_to_commit;
  if (to_commit == g.f().ddl.temporary_rows_to_commit) return std::optional<ast::OnCommit>{};
  // A table made from a query takes ON COMMIT before its AS, which this
  // form's clauses after the query do not give.
  if (!g.f().ddl.on_commit_rows || t.as_select) {
    TW_CHECK(report_unsupported(
        g, to_commit
               ? "a temporary table whose rows are deleted at COMMIT is not supported by the target dialect"
               : "a temporary table whose rows last past COMMIT is not supported by the target dialect"));
    return std::optional<ast::OnCommit>{};
  }
  return std::optional<ast::OnCommit>{to_commit ? ast::OnCommit::DeleteRows : ast::OnCommit::PreserveRows};
}

Status write_on_commit(Generator& g, const ast::CreateTable& t) {
  TW_TRY(const std::optional<ast::OnCommit> implied, implied_on_commit(g, t));
  const std::optional<ast::OnCommit> on_commit = t.on_commit ? t.on_commit : implied;
  if (!on_commit) return {};
  const DdlFeatures& f = g.f().ddl;
  // A target whose CREATE TABLE has no ON COMMIT: rows kept past COMMIT
  // where its temporary rows are kept so need no clause; rows deleted or a
  // table dropped at COMMIT are reported and left out (a dialect's own
  // clause, or one of a tree read in no dialect, is kept).
  if (!f.on_commit_rows && !clauses_as_read(g)) {
    if (*on_commit == ast::OnCommit::PreserveRows && !f.temporary_rows_to_commit) return {};
    if (*on_commit == ast::OnCommit::Drop)
      return report_unsupported(g, concat("ON COMMIT DROP is not supported in ", target_display_name(g)));
    return report_unsupported(
        g, *on_commit == ast::OnCommit::DeleteRows
               ? "a temporary table whose rows are deleted at COMMIT is not supported by the target dialect"
               : "a temporary table whose rows last past COMMIT is not supported by the target dialect");
  }
  // A table dropped at the end of its transaction, where the target drops
  // none so, would outlive it.
  if (*on_commit == ast::OnCommit::Drop && !f.on_commit_drop) {
    TW_CHECK(report_unsupported(g, concat("ON COMMIT DROP is not supported in ", target_display_name(g))));
  }
  write_space(g);
  write_keyword(g, "ON COMMIT");
  write_space(g);
  switch (*on_commit) {
    case ast::OnCommit::PreserveRows:
      write_keyword(g, "PRESERVE ROWS");
      break;
    case ast::OnCommit::DeleteRows:
      write_keyword(g, "DELETE ROWS");
      break;
    case ast::OnCommit::Drop:
      write_keyword(g, "DROP");
      break;
  }
  return {};
}

// The storage clauses after the body: TABLESPACE name, WITHOUT ROWID,
// STRICT.
Status write_storage_trailers(Generator& g, const ast::CreateTable& t) {
  const DdlFeatures& f = g.f().ddl;
  if (t.tablespace && f.tablespace_clause) {
    write_space(g);
    write_keyword(g, "TABLESPACE");
    write_space(g);
    write_stored_name(g, *t.tablespace);
  }
  if (!f.rowid_table_options) {
    if (!t.strict) return {};
    write_space(g);
    return report_unsupported(g, concat("STRICT tables are not supported in ", target_display_name(g)));
  }
  if (t.without_rowid) {
    write_space(g);
    write_keyword(g, "WITHOUT ROWID");
  }
  if (t.strict) {
    write(g, t.without_rowid ? ", " : " ");
    write_keyword(g, "STRICT");
  }
  return {};
}

// The Teradata index clauses after the column list or the query (NO
// PRIMARY INDEX, PRIMARY INDEX (a), ...).
Status write_teradata_indexes(Generator& g, const ast::CreateTable& t) {
  if (!t.teradata_indexes.empty() && !g.f().ddl.primary_indexes_and_post_name_options) {
    write_space(g);
    return report_unsupported(g, kTeradataPrimaryIndex);
  }
  for (const auto& index : t.teradata_indexes) {
    write_space(g);
    write_keyword(g, teradata_index_text(index.kind));
    if (index.name) {
      write_space(g);
      write_stored_name(g, *index.name);
    }
    if (!index.columns.empty()) {
      write(g, " (");
      bool first = true;
      for (const auto& c : index.columns) {
        if (!first) write(g, ", ");
        first = false;
        write_stored_name(g, c);
      }
      write_char(g, ')');
    }
  }
  return {};
}

Status write_query_tail(Generator& g, const ast::CreateTable& t) {
  write_space(g);
  write_keyword(g, "AS");
  write_space(g);
  // ClickHouse's reader marks every AS query as parenthesized, so the mark
  // says nothing about a tree read as ClickHouse; a generation without a
  // source dialect writes the dialect it read.
  const bool both_clickhouse = g.f().round_trip_forms && (!g.source_dialect() || g.reads_own_dialect());
  if (t.as_select_parenthesized && !both_clickhouse) {
    write_char(g, '(');
    TW_CHECK(generate_guarded(g, *t.as_select));
    write_char(g, ')');
  } else {
    TW_CHECK(generate_guarded(g, *t.as_select));
  }
  if (t.with_data) {
    write_space(g);
    write_keyword(g, "WITH");
    if (!*t.with_data) {
      write_space(g);
      write_keyword(g, "NO");
    }
    write_space(g);
    write_keyword(g, "DATA");
  }
  if (t.with_statistics) {
    write_space(g);
    write_keyword(g, "AND");
    if (!*t.with_statistics) {
      write_space(g);
      write_keyword(g, "NO");
    }
    write_space(g);
    write_keyword(g, "STATISTICS");
  }
  TW_CHECK(write_teradata_indexes(g, t));
  TW_CHECK(write_on_commit(g, t));
  return {};
}

Status write_clone(Generator& g, const ast::CreateTable& t) {
  write_space(g);
  if (t.is_copy && g.s().create_table_copy_keyword) {
    write_keyword(g, "COPY");
  } else if (t.shallow_clone) {
    write_keyword(g, "SHALLOW CLONE");
  } else if (t.deep_clone) {
    write_keyword(g, "DEEP CLONE");
  } else {
    write_keyword(g, "CLONE");
  }
  write_space(g);
  TW_CHECK(write_table_ref_name(g, *t.clone_source));
  if (t.clone_at_clause) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *t.clone_at_clause));
  }
  return {};
}

Status write_body(Generator& g, const ast::CreateTable& t) {
  const DdlFeatures& f = g.f().ddl;
  const bool clickhouse = f.clone_as_and_trailing_comment;
  if (t.with_cte) TW_CHECK(write_with_prefix(g, *t.with_cte));
  for (const auto& c : t.leading_comments) {
    write_comment(g, c);
    write_space(g);
  }
  write_keyword(g, "CREATE");
  if (t.or_replace) {
    write_space(g);
    write_keyword(g, "OR REPLACE");
  }
  bool table_word = true;
  std::string_view name_prefix;
  TW_CHECK(write_scope_and_modifier(g, t, table_word, name_prefix));
  if (table_word) {
    write_space(g);
    write_keyword(g, "TABLE");
  }
  TW_CHECK(write_if_not_exists(g, t.if_not_exists, "TABLE"));
  write_space(g);
  if (name_prefix.empty()) {
    TW_CHECK(write_table_ref_name(g, t.name));
  } else {
    TW_CHECK(write_prefixed_table_name(g, t.name, name_prefix));
  }
  if (t.uuid) {
    write_space(g);
    write_keyword(g, "UUID");
    write_space(g);
    write_escaped_string(g, *t.uuid);
  }
  TW_CHECK(write_on_cluster(g, t.on_cluster));
  if (g.f().ddl.primary_indexes_and_post_name_options) {
    for (const auto& o : t.teradata_post_name_options) {
      write(g, ", ");
      TW_CHECK(write_teradata_post_name_option(g, o));
    }
  }
  if (t.copy_grants) {
    write_space(g);
    write_keyword(g, "COPY GRANTS");
  }
  if (t.using_template) {
    write_space(g);
    write_keyword(g, "USING TEMPLATE");
    write_space(g);
    return generate_guarded(g, *t.using_template);
  }
  const bool has_list = !t.columns.empty() || !t.constraints.empty();
  // A table function, or a column list beside the source, is ClickHouse's
  // AS, written as it was read where it has no other form (and reported so):
  // a CLONE would copy the rows of a table.
  const bool as_source = clickhouse || (t.clone_source && (t.clone_source->identifier_func || has_list));
  if (t.clone_source && !as_source) return write_clone(g, t);
  if (t.clone_source && as_source && !has_list) {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    TW_CHECK(write_clone_source(g, *t.clone_source));
  }
  if (t.partition_of) return write_partition_of(g, t);
  fill_inline_primary_keys(g, t);
  TW_CHECK(write_column_list(g, t));
  if (t.clone_source && as_source && has_list) {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    TW_CHECK(write_clone_source(g, *t.clone_source));
  }
  if (t.on_property) {
    write_space(g);
    write_keyword(g, "ON");
    write_space(g);
    TW_CHECK(generate_guarded(g, t.on_property->this_));
  }
  if (!t.with_partition_columns.empty()) {
    newline_or_space(g);
    write_keyword(g, "WITH PARTITION COLUMNS");
    write(g, " (");
    bool first = true;
    for (const auto& c : t.with_partition_columns) {
      if (!first) write(g, ", ");
      first = false;
      TW_CHECK(generate_column_def(g, c));
    }
    write_char(g, ')');
  }
  if (t.with_connection) {
    newline_or_space(g);
    write_keyword(g, "WITH CONNECTION");
    write_space(g);
    TW_CHECK(write_table_ref_name(g, *t.with_connection));
  }
  const bool engine_first = f.engine_meaning == EngineMeaning::OlapEngine;
  if (engine_first) TW_CHECK(write_mysql_options(g, t, TableOptionsPart::EngineOnly));
  // USING fmt, not a Hive format's STORED AS (one of the clauses).
  const auto provider = [&f](const Expression& p) {
    const auto* format = p.get_if<Kind::FileFormatProperty>();
    return f.file_format_first && format && !format->hive_format;
  };
  if (f.file_format_first) {
    for (const Expression& p : t.properties) {
      if (!provider(p)) continue;
      newline_or_space(g);
      if (const auto report = source_only_report(g, p.kind())) {
        TW_CHECK(report_unsupported(g, *report, {p.kind(), p.payload()}));
      } else {
        TW_CHECK(generate_guarded(g, p));
      }
    }
  }
  if (!clickhouse) {
    for (const Expression& p : t.properties) {
      if (!p.is(Kind::SchemaCommentProperty)) continue;
      newline_or_space(g);
      TW_CHECK(generate_guarded(g, p));
    }
  }
  TW_CHECK(write_with_pairs(g, t));
  const bool hold_comments = clickhouse && t.as_select;
  for (const Expression& p : t.properties) {
    if (p.is(Kind::SchemaCommentProperty) && (hold_comments || !clickhouse)) continue;
    if (provider(p)) continue;
    newline_or_space(g);
    if (const auto* props = p.get_if<Kind::Properties>()) {
      TW_CHECK(write_table_properties(g, *props));
    } else if (is_clustering_keys(p) && !source_meaning_kept(g, &DdlFeatures::cluster_columns_meaning)) {
      TW_CHECK(report_unsupported(g, kClusterByReport));
    } else if (const auto report = source_only_report(g, p.kind())) {
      TW_CHECK(report_unsupported(g, *report, {p.kind(), p.payload()}));
    } else if (p.is(Kind::Raw) && !is_clustering_keys(p) && source_text_reported(g)) {
      TW_CHECK(report_unsupported(g, source_text_property_report(p)));
    } else {
      TW_CHECK(generate_guarded(g, p));
    }
  }
  for (const Expression& p : t.post_table_properties) {
    if (const auto* sv = p.get_if<Kind::WithSystemVersioningProperty>()) {
      write_space(g);
      write_keyword(g, "WITH");
      write_char(g, '(');
      TW_CHECK(write_system_versioning(g, *sv));
      write_char(g, ')');
    } else if (const auto report = source_only_report(g, p.kind())) {
      TW_CHECK(report_unsupported(g, *report, {p.kind(), p.payload()}));
    } else if (p.is(Kind::Raw) && source_text_reported(g)) {
      write_space(g);
      TW_CHECK(report_unsupported(g, source_text_property_report(p)));
    } else if (const auto* props = p.get_if<Kind::Properties>()) {
      write_space(g);
      if (f.table_properties == TablePropertiesForm::Properties) {
        TW_CHECK(write_entries_clause(g, "PROPERTIES", props->expressions));
      } else {
        TW_CHECK(write_options_clause(g, props->expressions));
      }
    } else {
      write_space(g);
      TW_CHECK(generate_guarded(g, p));
    }
  }
  if (t.rollup && f.rollup_property) {
    write_space(g);
    write_rollup(g, *t.rollup);
  }
  TW_CHECK(write_mysql_options(g, t, engine_first ? TableOptionsPart::AllButEngine : TableOptionsPart::All));
  for (const auto& option : t.tidb_table_options) {
    if (g.pretty()) {
      write_newline(g);
      write_indent(g);
    } else {
      write_space(g);
    }
    TW_CHECK(generate_tidb_table_option(g, option, false));
  }
  // A temporary table needs a format: PARQUET unless the table names its
  // own (a second USING is refused, and would contradict the first).
  const auto states_format = [](const Expression& p) { return p.is(Kind::FileFormatProperty); };
  if (t.temporary && f.temporary_using_parquet && !t.as_select &&
      std::none_of(t.properties.begin(), t.properties.end(), states_format)) {
    write_space(g);
    write_keyword(g, "USING PARQUET");
  }
  if (!t.inherits.empty()) {
    write_space(g);
    write_keyword(g, "INHERITS");
    write(g, " (");
    bool first = true;
    for (const auto& parent : t.inherits) {
      if (!first) write(g, ", ");
      first = false;
      TW_CHECK(write_table_ref_name(g, parent));
    }
    write_char(g, ')');
  }
  if (t.as_select) {
    TW_CHECK(write_storage_trailers(g, t));
    TW_CHECK(write_query_tail(g, t));
    if (hold_comments) {
      for (const Expression& p : t.properties) {
        if (!p.is(Kind::SchemaCommentProperty)) continue;
        write_space(g);
        TW_CHECK(generate_guarded(g, p));
      }
    }
    return {};
  }
  TW_CHECK(write_teradata_indexes(g, t));
  TW_CHECK(write_on_commit(g, t));
  TW_CHECK(write_storage_trailers(g, t));
  if (t.graph_table) {
    // A graph table's rows are nodes or edges, with the columns the engine
    // adds to them; a table without them is another table.
    if (!f.graph_tables) {
      return report_unsupported(
          g, concat("A graph table (AS NODE, AS EDGE) is not supported in ", target_display_name(g)));
    }
    // NODE or EDGE, the only kinds there are: any other text (from plain
    // data) is reported, never written as SQL.
    const bool edge = word_equal(*t.graph_table, "EDGE");
    if (!edge && !word_equal(*t.graph_table, "NODE"))
      return report_unsupported(g, "A graph table kind other than NODE or EDGE cannot be written");
    write_space(g);
    write_keyword(g, edge ? "AS EDGE" : "AS NODE");
  }
  return {};
}

}  // namespace

Status check_hana_table_scope(const ast::CreateTable& t, std::optional<DialectType> target) {
  if (!source_means(t.source_dialect, &ParserFeatures::semantics_need_verified_mapping) ||
      generator_features(target).table_scope_modifiers_written || !t.table_modifier)
    return {};
  const std::string& m = *t.table_modifier;
  std::size_t i = 0;
  while (i < m.size()) {
    while (i < m.size() &&
           (m[i] == ' ' || m[i] == '\t' || m[i] == '\n' || m[i] == '\r' || m[i] == '\f' || m[i] == '\v'))
      ++i;
    std::size_t j = i;
    while (j < m.size() &&
           !(m[j] == ' ' || m[j] == '\t' || m[j] == '\n' || m[j] == '\r' || m[j] == '\f' || m[j] == '\v'))
      ++j;
    const std::string_view piece(m.data() + i, j - i);
    if (piece == "ROW" || piece == "LOCAL" || piece == "COLUMN" || piece == "GLOBAL") {
      return refuse("HANA table storage/scope has no verified target mapping",
                    std::string(dialect_name(target.value_or(D::Generic))));
    }
    i = j;
  }
  return {};
}

Status generate_create_table(Generator& g, const ast::CreateTable& t) {
  TW_CHECK(check_hana_table_scope(t, g.target()));
  const bool external = t.table_modifier && word_equal(*t.table_modifier, "EXTERNAL");
  HiveSyntaxScope scope(g, external || !t.as_select);
  // CREATE EXTERNAL TABLE ... AS SELECT has no SELECT INTO form.
  if (g.f().ddl.select_into_ctas && t.as_select && !external) return write_tsql_select_into(g, t);
  return write_body(g, t);
}

}  // namespace tarnwick
