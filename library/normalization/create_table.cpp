#include "normalization/create_table.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "dialects/mod.h"
#include "expressions/expression.h"
#include "expressions/nodes/common/binary_op.h"
#include "expressions/nodes/common/this_record.h"
#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/property_values.h"
#include "normalization/type_names.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

using K = Kind;
using namespace norm;

namespace {

// A column whose values the table numbers itself: MySQL's AUTO_INCREMENT or
// an identity constraint (GENERATED ... AS IDENTITY).
bool is_identity_column(const ast::ColumnDef& col) {
  if (col.auto_increment) return true;
  return std::any_of(col.constraints.begin(), col.constraints.end(), [](const ast::ColumnConstraint& k) {
    return k.is<ast::ColumnConstraint_GeneratedAsIdentity>();
  });
}

// Whether a column's type holds whole numbers only: the integer types of
// every width and sign, and a DECIMAL or NUMBER with no fraction digits (an
// identity NUMBER holds whole numbers).
bool has_whole_number_type(const ast::ColumnDef& col) {
  const ast::DataType& type = col.data_type;
  if (type.is<ast::DataType_TinyInt>() || type.is<ast::DataType_SmallInt>() || type.is<ast::DataType_Int>() ||
      type.is<ast::DataType_BigInt>() || type.is<ast::DataType_UInt8>() || type.is<ast::DataType_UInt16>() ||
      type.is<ast::DataType_UInt32>() || type.is<ast::DataType_UInt64>())
    return true;
  if (const auto* d = type.get_if<ast::DataType_Decimal>()) return !d->scale || *d->scale == 0;
  if (const auto* o = type.get_if<ast::DataType_Oracle>()) {
    const auto* n = o->oracle_type.get_if<ast::OracleDataType_Number>();
    return n && (!n->scale || *n->scale == 0);
  }
  return false;
}

using Pairs = std::vector<std::tuple<std::string, std::string>>;

bool starts_with_ascii_ci(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && word_equal(text.substr(0, prefix.size()), prefix);
}

std::string_view trim_spaces(std::string_view s) {
  const auto space = [](char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
  };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view strip_all(std::string_view s, char leading, char trailing) {
  while (!s.empty() && s.front() == leading) s.remove_prefix(1);
  while (!s.empty() && s.back() == trailing) s.remove_suffix(1);
  return s;
}

std::string_view strip_both(std::string_view s, char ch) { return strip_all(s, ch, ch); }

std::vector<std::string_view> split_commas(std::string_view s) {
  std::vector<std::string_view> pieces;
  for (;;) {
    const auto comma = s.find(',');
    pieces.push_back(s.substr(0, comma));
    if (comma == std::string_view::npos) break;
    s.remove_prefix(comma + 1);
  }
  return pieces;
}

// ARRAY['a', 'b']: each name a string literal of the target's text, so a
// quote inside a name cannot end the literal early.
std::string quoted_name_list(const std::vector<std::string>& names) {
  std::string out = "ARRAY[";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    append_quoted_text(out, names[i], '\'');
  }
  out += ']';
  return out;
}

// The value of a format pair, its single quotes taken off, as the quoted
// value of the Trino family's or the other targets' pair.
std::string requoted(std::string_view text) {
  std::string out;
  append_quoted_text(out, text, '\'');
  return out;
}

Expression unquoted_identifier(std::string name) {
  return Expression::make<K::Identifier>(make_identifier(std::move(name)));
}

Expression file_format_property(std::string format, bool hive) {
  ast::FileFormatProperty p;
  p.this_ = unquoted_identifier(std::move(format));
  if (hive) p.hive_format = make_boolean(true);
  return Expression::make<K::FileFormatProperty>(std::move(p));
}

Expression partitioned_by(std::vector<Expression> elements) {
  ast::Tuple tuple;
  tuple.expressions = std::move(elements);
  ast::ThisRecord p;
  p.this_ = Expression::make<K::Tuple>(std::move(tuple));
  return Expression::make<K::PartitionedByProperty>(std::move(p));
}

Expression column_named(std::string name, bool quoted) {
  ast::Column col;
  col.name = quoted ? make_quoted_identifier(std::move(name)) : make_identifier(std::move(name));
  return Expression::make<K::Column>(std::move(col));
}

// The text of a string literal or the name of an identifier.
const std::string* key_text(const Expression& e) {
  if (const auto* s = plain_string_text(e)) return s;
  if (const auto* id = e.get_if<K::Identifier>()) return &id->name;
  return nullptr;
}

// Step 1: the key/value pairs.
Status convert_pairs(ast::CreateTable& t, const NormalizationContext& c) {
  if (t.with_properties.empty()) return {};
  std::optional<std::string> format;
  std::optional<std::string> partition;
  Pairs kept;
  for (auto& [key, value] : t.with_properties) {
    if (word_equal(key, "format")) {
      format = std::string(strip_both(value, '\''));
    } else if (word_equal(key, "PARTITIONED_BY")) {
      partition = std::move(value);
    } else {
      kept.emplace_back(std::move(key), std::move(value));
    }
  }
  t.with_properties.clear();
  if (c.to(kTrinoFamily)) {
    if (format) t.with_properties.emplace_back("format", requoted(*format));
    if (partition) {
      const std::string_view inner = strip_all(trim_spaces(*partition), '(', ')');
      if (inner.size() >= 5 && starts_with_ascii_ci(inner, "array")) {
        t.with_properties.emplace_back("PARTITIONED_BY", std::move(*partition));
      } else {
        std::vector<std::string> names;
        for (std::string_view piece : split_commas(inner))
          names.emplace_back(strip_both(strip_both(trim_spaces(piece), '"'), '\''));
        t.with_properties.emplace_back("PARTITIONED_BY", quoted_name_list(names));
      }
    }
    for (auto& pair : kept) t.with_properties.push_back(std::move(pair));
    return {};
  }
  if (c.to(kHiveFamily)) {
    if (format)
      t.properties.push_back(
          file_format_property(std::move(*format), target_row(c).file_format_as_stored_as));
    if (partition && !apply_partitioned_by_text(t, *partition, c.target))
      TW_CHECK(refuse(c, "a partition column that is not a column of the table"));
    if (!kept.empty()) {
      ast::KindRecord<K::Properties>::type props;
      for (auto& [key, value] : kept) {
        ast::BinaryOp eq;
        eq.left = make_string_literal(std::move(key));
        // TBLPROPERTIES values are strings: a bare word is kept as its text.
        eq.right = parse_property_value_text(value);
        if (const auto* id = eq.right.get_if<K::Identifier>()) eq.right = make_string_literal(id->name);
        if (const auto* lit = eq.right.get_if<K::Literal>();
            lit && target_row(c).table_property_values_as_text) {
          if (!std::holds_alternative<ast::Literal::String>(lit->value))
            eq.right = make_string_literal(value);
        }
        props.expressions.push_back(Expression::make<K::Eq>(std::move(eq)));
      }
      t.properties.push_back(Expression::make<K::Properties>(std::move(props)));
    }
    return {};
  }
  if (target_row(c).storage_options_dropped) return {};
  if (format) t.with_properties.emplace_back("FORMAT", requoted(*format));
  if (partition) t.with_properties.emplace_back("PARTITIONED_BY", std::move(*partition));
  for (auto& pair : kept) t.with_properties.push_back(std::move(pair));
  return {};
}

// A partition element's name for the Trino family's list; a column
// definition is also copied to the end of the table's columns.
std::optional<std::string> partition_element_name(const Expression& e, ast::CreateTable& t) {
  if (const auto* id = e.get_if<K::Identifier>()) return id->name;
  if (const auto* col = e.get_if<K::Column>()) return col->name.name;
  if (const auto* def = e.get_if<K::ColumnDef>()) {
    t.columns.push_back(*def);
    return def->name.name;
  }
  auto sql = generate_sql(dialect_for_type(DialectType::Generic), e);
  if (!sql.ok()) return std::nullopt;
  return std::move(*sql);
}

// One property node for the Trino family: its pairs appended, and whether
// the node is kept.
bool property_to_pairs(Expression& node, ast::CreateTable& t) {
  if (auto* ff = node.get_if<K::FileFormatProperty>()) {
    if (!ff->this_) return false;
    if (const auto* text = key_text(*ff->this_)) {
      t.with_properties.emplace_back("format", requoted(*text));
      return false;
    }
    return true;
  }
  if (auto* props = node.get_if<K::Properties>()) {
    for (const auto& entry : props->expressions) {
      const auto* eq = entry.get_if<K::Eq>();
      if (!eq) continue;
      const auto* key = key_text(eq->left);
      if (!key) continue;
      if (const auto* s = plain_string_text(eq->right)) {
        t.with_properties.emplace_back(*key, requoted(*s));
      } else if (const auto* n = number_text(eq->right)) {
        t.with_properties.emplace_back(*key, *n);
      } else if (const auto* id = eq->right.get_if<K::Identifier>()) {
        t.with_properties.emplace_back(*key, id->name);
      }
    }
    return false;
  }
  if (auto* part = node.get_if<K::PartitionedByProperty>()) {
    if (const auto* tuple = part->this_.get_if<K::Tuple>()) {
      std::vector<std::string> names;
      for (const auto& element : tuple->expressions) {
        if (auto name = partition_element_name(element, t)) names.push_back(std::move(*name));
      }
      if (!names.empty()) t.with_properties.emplace_back("PARTITIONED_BY", quoted_name_list(names));
    }
    return false;
  }
  return true;
}

// Step 2: the property nodes.
void convert_property_nodes(ast::CreateTable& t, const NormalizationContext& c) {
  if (target_row(c).storage_options_dropped) {
    // A table with no file format and no free-form options: dropping them
    // keeps its rows. Every other property is left to the generator,
    // which writes it or reports it.
    std::erase_if(t.properties, [](const Expression& e) {
      return e.kind() == K::FileFormatProperty || e.kind() == K::Properties;
    });
    return;
  }
  if (c.to(kTrinoFamily)) {
    const bool keep_properties = target_row(c).table_properties_kept_without_query && !t.as_select;
    std::vector<Expression> kept;
    for (auto& node : t.properties) {
      if ((keep_properties && node.is(K::Properties)) || property_to_pairs(node, t))
        kept.push_back(std::move(node));
    }
    t.properties = std::move(kept);
    return;
  }
  for (auto& node : t.properties) {
    auto* ff = node.get_if<K::FileFormatProperty>();
    if (!ff || !ff->this_) continue;
    if (const auto* s = plain_string_text(*ff->this_)) ff->this_ = unquoted_identifier(*s);
  }
}

// Step 3: column definitions in a Hive-family PARTITIONED BY move into the
// column list for targets that partition by name.
void move_partition_columns(ast::CreateTable& t, const NormalizationContext& c) {
  if (!c.from(kHiveFamily) || target_row(c).partition_clause == PartitionClause::ColumnDefinitions) return;
  std::vector<ast::ColumnDef> found;
  for (const auto& node : t.properties) {
    const auto* part = node.get_if<K::PartitionedByProperty>();
    if (!part) continue;
    const auto* tuple = part->this_.get_if<K::Tuple>();
    if (!tuple) continue;
    for (const auto& element : tuple->expressions) {
      if (const auto* def = element.get_if<K::ColumnDef>()) found.push_back(*def);
    }
  }
  if (found.empty()) return;
  std::vector<std::string> names;
  for (const auto& def : found) names.push_back(def.name.name);
  for (auto& def : found) t.columns.push_back(std::move(def));
  std::erase_if(t.properties, [](const Expression& e) { return e.kind() == K::PartitionedByProperty; });
  if (c.to(kTrinoFamily)) {
    t.with_properties.emplace_back("PARTITIONED_BY", quoted_name_list(names));
  } else if (target_row(c).partition_clause == PartitionClause::ColumnNames) {
    std::vector<Expression> columns;
    for (auto& name : names) columns.push_back(column_named(std::move(name), false));
    t.properties.insert(t.properties.begin(), partitioned_by(std::move(columns)));
  }
}

// The name of a table constraint the Hive family has no form for, or none
// for one the generator writes or reports by its own row.
std::string_view unread_constraint_name(const ast::TableConstraint& k) {
  using TC = ast::TableConstraint;
  if (k.is<TC::PrimaryKey>() || k.is<TC::Unique>() || k.is<TC::ForeignKey>() || k.is<TC::Check>() ||
      k.is<TC::Like>())
    return {};
  if (k.is<TC::Index>()) return "an INDEX of a table's definition";
  if (k.is<TC::Default>()) return "a DEFAULT constraint";
  if (k.is<TC::Projection>()) return "a table PROJECTION";
  if (k.is<TC::Assume>()) return "an ASSUME constraint";
  if (k.is<TC::Exclude>()) return "an EXCLUDE constraint";
  if (k.is<TC::PeriodForSystemTime>()) return "a PERIOD FOR SYSTEM_TIME";
  if (k.is<TC::Tags>()) return "a table's TAGs";
  return "a table constraint";
}

// Step 1 of the column adjustments: the Hive family keeps the key and check
// constraints (its DDL row says which it reads; the generator reports the
// others by name) and LIKE; any other constraint is dropped, reported by
// its name. A primary key loses its index options.
Status hive_constraints(ast::CreateTable& t, const NormalizationContext& c) {
  std::vector<ast::TableConstraint> kept;
  for (auto& k : t.constraints) {
    if (const std::string_view name = unread_constraint_name(k); !name.empty()) {
      TW_CHECK(refuse(c, std::string(name)));
      continue;
    }
    kept.push_back(std::move(k));
  }
  t.constraints = std::move(kept);
  for (auto& k : t.constraints) {
    auto* pk = k.get_if<ast::TableConstraint_PrimaryKey>();
    if (!pk) continue;
    for (auto& col : pk->columns) {
      std::string& name = col.name;
      if (name.ends_with(" ASC")) {
        name.resize(name.size() - 4);
      } else if (name.ends_with(" DESC")) {
        name.resize(name.size() - 5);
      }
    }
    pk->modifiers.clustered.reset();
    pk->modifiers.with_options.clear();
    pk->modifiers.on_filegroup.reset();
  }
  if (!target_row(c).identity_columns_are_bigint) return {};
  for (auto& col : t.columns) {
    if (is_identity_column(col) && has_whole_number_type(col)) {
      col.data_type = ast::DataType{ast::DataType_BigInt{}};
      col.unsigned_ = false;
    }
  }
  return {};
}

void identity_not_null(ast::ColumnDef& col) {
  using CK = ast::ColumnConstraintKind;
  if (!col.auto_increment || col.constraint_order.empty()) return;
  const bool has_not_null = std::find(col.constraint_order.begin(), col.constraint_order.end(),
                                      CK::NotNull) != col.constraint_order.end();
  if (!has_not_null) {
    std::vector<CK> order{CK::AutoIncrement, CK::NotNull};
    for (CK k : col.constraint_order) {
      if (k != CK::AutoIncrement) order.push_back(k);
    }
    col.constraint_order = std::move(order);
  }
  col.nullable = false;
}

}  // namespace

bool apply_partitioned_by_text(ast::CreateTable& t, std::string_view text, DialectType target) {
  std::string_view s = trim_spaces(text);
  while (s.starts_with("ARRAY")) s.remove_prefix(5);
  while (s.starts_with('[')) s.remove_prefix(1);
  while (s.starts_with('(')) s.remove_prefix(1);
  while (s.ends_with(']')) s.remove_suffix(1);
  while (s.ends_with(')')) s.remove_suffix(1);
  std::vector<std::string> names;
  for (std::string_view piece : split_commas(s)) {
    piece = strip_both(strip_both(trim_spaces(piece), '\''), '"');
    if (!piece.empty()) names.emplace_back(piece);
  }
  if (names.empty()) return true;
  const PartitionClause clause = normalization_features(target).partition_clause;
  if (clause == PartitionClause::ColumnDefinitions) {
    std::vector<Expression> collected;
    bool all_found = true;
    for (const auto& name : names) {
      auto it = std::find_if(t.columns.begin(), t.columns.end(),
                             [&](const ast::ColumnDef& def) { return word_equal(def.name.name, name); });
      if (it == t.columns.end()) {
        all_found = false;
        continue;
      }
      collected.push_back(Expression::make<K::ColumnDef>(std::move(*it)));
      t.columns.erase(it);
    }
    if (!collected.empty()) t.properties.push_back(partitioned_by(std::move(collected)));
    return all_found;
  }
  if (clause == PartitionClause::ColumnNames) {
    std::vector<Expression> columns;
    for (auto& name : names) {
      const bool quoted = std::any_of(t.columns.begin(), t.columns.end(), [&](const ast::ColumnDef& def) {
        return def.name.quoted && word_equal(def.name.name, name);
      });
      columns.push_back(column_named(std::move(name), quoted));
    }
    t.properties.push_back(partitioned_by(std::move(columns)));
  }
  return true;
}

// PARTITION BY a, b of plain columns (BigQuery's, ClickHouse's) is the
// partition columns of the Hive family's PARTITIONED BY: (a, b) where the
// clause names columns of the list (Spark's), Hive's own definitions
// (a INT, b INT) taken out of the list. It partitions by columns only: a key
// of any other expression (DATE(ts)), or a column the list lacks, is
// reported.
Status partition_columns_as_partitioned_by(ast::CreateTable& t, const NormalizationContext& c) {
  const bool definitions = target_row(c).partition_clause == PartitionClause::ColumnDefinitions;
  for (Expression& property : t.properties) {
    auto* by = property.get_if<K::PartitionByProperty>();
    if (by == nullptr || by->specification || by->expressions.empty()) continue;
    if (!std::all_of(by->expressions.begin(), by->expressions.end(),
                     [](const Expression& e) { return e.is(K::Column); })) {
      TW_CHECK(refuse(c, "PARTITION BY of expressions other than columns"));
      continue;
    }
    if (!definitions) {
      property = partitioned_by(std::move(by->expressions));
      continue;
    }
    const auto column_of = [&t](const Expression& key) {
      const std::string& name = key.get<K::Column>().name.name;
      return std::find_if(t.columns.begin(), t.columns.end(),
                          [&](const ast::ColumnDef& def) { return word_equal(def.name.name, name); });
    };
    const bool all_listed =
        std::all_of(by->expressions.begin(), by->expressions.end(),
                    [&](const Expression& key) { return column_of(key) != t.columns.end(); });
    // Hive's table keeps one column at least besides its partition columns.
    if (!all_listed || by->expressions.size() >= t.columns.size()) {
      TW_CHECK(refuse(c, "PARTITION BY of columns the table cannot keep apart from its others"));
      continue;
    }
    std::vector<Expression> defined;
    for (const Expression& key : by->expressions) {
      auto it = column_of(key);
      if (it == t.columns.end()) continue;  // named twice
      defined.push_back(Expression::make<K::ColumnDef>(std::move(*it)));
      t.columns.erase(it);
    }
    property = partitioned_by(std::move(defined));
  }
  return {};
}

Status convert_create_table_properties(ast::CreateTable& t, const NormalizationContext& c) {
  if (c.to(kHiveFamily)) TW_CHECK(partition_columns_as_partitioned_by(t, c));
  TW_CHECK(convert_pairs(t, c));
  if (!t.properties.empty()) convert_property_nodes(t, c);
  move_partition_columns(t, c);
  // No partitioned tables: the partition columns have moved into the column
  // list above, and the layout alone holds the same rows.
  if (target_row(c).storage_options_dropped)
    std::erase_if(t.properties, [](const Expression& e) { return e.kind() == K::PartitionedByProperty; });
  // These targets have no external tables: a LOCATION is refused under
  // strict, and otherwise left to the generator, whose note in its place is
  // the one note of it.
  if (target_row(c).external_tables_missing) {
    const auto location = [](const Expression& e) { return e.kind() == K::LocationProperty; };
    if (const auto it = std::find_if(t.properties.begin(), t.properties.end(), location);
        it != t.properties.end())
      TW_CHECK(refuse(c, refuse("a table LOCATION", c.target), *it));
  }
  return {};
}

namespace {

// The name a constraint ALTER TABLE adds without one is given where the
// target names every added constraint (Hive): the table, the first column
// and the kind, as t_b_key, t_pkey, t_a_fkey, t_check.
void name_added_constraint(ast::TableConstraint& k, const ast::TableRef& table) {
  const std::string& t = table.name.name;
  const auto first = [](const std::vector<ast::Identifier>& columns) {
    return columns.empty() ? std::string() : "_" + columns.front().name;
  };
  // MySQL's ADD UNIQUE (b) is a unique index of plain columns.
  if (auto* index = k.get_if<ast::TableConstraint_Index>(); index && index->kind &&
                                                            word_equal(*index->kind, "UNIQUE") &&
                                                            index->key_parts.empty() && !index->expression) {
    ast::TableConstraint_Unique unique;
    unique.name = std::move(index->name);
    unique.columns = std::move(index->columns);
    unique.modifiers = std::move(index->modifiers);
    unique.columns_parenthesized = true;
    k = ast::TableConstraint{std::move(unique)};
  }
  if (auto* u = k.get_if<ast::TableConstraint_Unique>(); u && !u->name) {
    u->name = make_identifier(t + first(u->columns) + "_key");
    u->has_constraint_keyword = true;
  } else if (auto* pk = k.get_if<ast::TableConstraint_PrimaryKey>(); pk && !pk->name) {
    pk->name = make_identifier(t + "_pkey");
    pk->has_constraint_keyword = true;
  } else if (auto* fk = k.get_if<ast::TableConstraint_ForeignKey>(); fk && !fk->name) {
    fk->name = make_identifier(t + first(fk->columns) + "_fkey");
  } else if (auto* check = k.get_if<ast::TableConstraint_Check>(); check && !check->name) {
    check->name = make_identifier(t + "_check");
  }
}

}  // namespace

Status adjust_alter_table_columns(ast::AlterTable& alter, const NormalizationContext& c) {
  for (auto& action : alter.actions) {
    if (auto* add = action.get_if<ast::AlterTableAction_AddConstraint>();
        add && target_row(c).added_constraints_named) {
      name_added_constraint(add->_0, alter.name);
      continue;
    }
    if (auto* add = action.get_if<ast::AlterTableAction_AddColumn>()) {
      TW_CHECK(normalize_column_type(add->column.data_type, c));
    } else if (auto* adds = action.get_if<ast::AlterTableAction_AddColumns>()) {
      for (auto& col : adds->columns) TW_CHECK(normalize_column_type(col.data_type, c));
    } else if (auto* modify = action.get_if<ast::AlterTableAction_ModifyColumn>()) {
      TW_CHECK(normalize_column_type(modify->column.data_type, c));
    } else if (auto* change = action.get_if<ast::AlterTableAction_ChangeColumn>()) {
      if (change->data_type) TW_CHECK(normalize_column_type(*change->data_type, c));
    } else if (auto* alter_column = action.get_if<ast::AlterTableAction_AlterColumn>()) {
      if (auto* set = alter_column->action.get_if<ast::AlterColumnAction_SetDataType>())
        TW_CHECK(normalize_column_type(set->data_type, c));
    }
  }
  return {};
}

// CREATE TABLE t (a, b) AS SELECT x, y names the columns the query makes;
// the Hive family reads no such list there, so the names become the
// query's own aliases (SELECT x AS a, y AS b). Any other query (a set
// operation, a star) is reported.
Status query_column_names_as_aliases(ast::CreateTable& t, const NormalizationContext& c) {
  if (!t.as_select || t.columns.empty() ||
      !std::all_of(t.columns.begin(), t.columns.end(), [](const ast::ColumnDef& col) { return col.no_type; }))
    return {};
  auto* select = t.as_select->get_if<K::Select>();
  if (select == nullptr || select->expressions.size() != t.columns.size() ||
      std::any_of(select->expressions.begin(), select->expressions.end(),
                  [](const Expression& e) { return e.is(K::Star); }))
    return refuse(c, "the column names of CREATE TABLE ... AS of this query");
  for (std::size_t i = 0; i < t.columns.size(); ++i) {
    Expression& item = select->expressions[i];
    if (auto* alias = item.get_if<K::Alias>()) {
      alias->alias = t.columns[i].name;
      continue;
    }
    ast::Alias alias;
    alias.this_ = std::move(item);
    alias.alias = t.columns[i].name;
    alias.alias_explicit_as = true;
    item = Expression::make<K::Alias>(std::move(alias));
  }
  t.columns.clear();
  return {};
}

Status adjust_create_table_columns(ast::CreateTable& t, const NormalizationContext& c) {
  if (c.to(kHiveFamily)) TW_CHECK(query_column_names_as_aliases(t, c));
  for (auto& col : t.columns) TW_CHECK(normalize_column_type(col.data_type, c));
  if (c.to(kHiveFamily)) TW_CHECK(hive_constraints(t, c));
  if (source_row(c).plain_timestamps_are_zoned && target_row(c).zoned_instants_as_timestamptz) {
    for (auto& col : t.columns) {
      if (auto* ts = col.data_type.get_if<ast::DataType_Timestamp>(); ts && !ts->timezone)
        ts->timezone = true;
    }
  }
  if (c.to(kSparkDatabricks)) {
    for (auto& col : t.columns) {
      if (auto* i = col.data_type.get_if<ast::DataType_Int>()) i->integer_spelling = false;
    }
  }
  if (target_row(c).null_column_mark_dropped) {
    for (auto& col : t.columns) {
      if (col.nullable != true) continue;
      col.nullable.reset();
      std::erase_if(col.constraints,
                    [](const ast::ColumnConstraint& k) { return k.is<ast::ColumnConstraint_Null>(); });
    }
  }
  if (t.on_property && c.to(kTsqlFamily)) return {};
  t.on_property.reset();
  if (target_row(c).identity_columns_not_null) {
    for (auto& col : t.columns) identity_not_null(col);
  }
  if (target_row(c).array_columns_untyped) {
    for (auto& col : t.columns) {
      if (col.data_type.is<ast::DataType_Array>())
        col.data_type = ast::DataType{ast::DataType_Custom{"ARRAY"}};
    }
  }
  return {};
}

}  // namespace tarnwick
