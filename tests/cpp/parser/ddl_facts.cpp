// The fact text of DDL and DML statement trees (see ddl_facts.h).
#include "parser/ddl_facts.h"

#include <sstream>
#include <variant>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/types/data_types.h"
#include "support/support.h"

namespace tarnwick::ddl_test {

namespace {

// Turns one parsed statement into a single line of text that tests search for expected pieces. The
// entry function picks a branch by the kind of the root node and writes into one string stream;
// CREATE TABLE and INSERT go to writers of their own, the other kinds are written in place. These
// lean on small helpers that give names, columns, constraints and properties as text, with the
// tree text or the kind name as a fallback for other nodes. Parts are written in a fixed order, so
// that order and the spelling of the labels are a contract with the expected strings in the tests.
std::string table_name(const ast::TableRef& t);

// A name as its text, in double quotes when it was quoted.
std::string id_text(const ast::Identifier& id) { return id.quoted ? "\"" + id.name + "\"" : id.name; }

// Names as their text, other nodes as their tree text.
std::string short_text(const Expression& e) {
  // The tests are tried in turn and the first kind that fits decides, since get_if yields null for
  // the others.
  if (const auto* id = e.get_if<Kind::Identifier>()) return id_text(*id);
  // The dot belongs to the qualifier: column c of table t gives t.c, and without a table just c.
  if (const auto* c = e.get_if<Kind::Column>())
    return (c->table ? id_text(*c->table) + "." : std::string()) + id_text(c->name);
  if (const auto* t = e.get_if<Kind::Table>()) return table_name(*t);
  return test_support::tree_text(e);
}

// Joins catalog, schema and name, where a missing part leaves out its dot too: schema s and name t
// give s.t. It is declared ahead of short_text because that function calls it.
std::string table_name(const ast::TableRef& t) {
  std::string out;
  if (t.catalog) out += id_text(*t.catalog) + ".";
  if (t.schema) out += id_text(*t.schema) + ".";
  out += id_text(t.name);
  // No separator goes before this part, so the func: mark is what divides it from the name.
  if (t.identifier_func) out += "func:" + test_support::tree_text(*t.identifier_func);
  return out;
}

// The macro turns its argument into a string, so TW_CASE(NotNull) is the case that returns
// "NotNull". Renaming an enumerator therefore changes the facts, and the expected strings must
// follow.
const char* order_name(ast::ColumnConstraintKind k) {
  switch (k) {
// clang-format off
#define TW_CASE(x)                    \
  case ast::ColumnConstraintKind::x: \
    return #x;
    // A kind without an entry in this list falls out of the switch and is written as a question
    // mark.
    TW_CASE(NotNull) TW_CASE(Null) TW_CASE(PrimaryKey) TW_CASE(Unique) TW_CASE(Default) TW_CASE(AutoIncrement)
    TW_CASE(AutoRandom) TW_CASE(Collate) TW_CASE(Comment) TW_CASE(References) TW_CASE(Check)
    TW_CASE(GeneratedAsIdentity) TW_CASE(Tags) TW_CASE(ComputedColumn) TW_CASE(GeneratedAsRow) TW_CASE(OnUpdate)
    TW_CASE(Path) TW_CASE(Encode)
#undef TW_CASE
    // clang-format on
  }
  return "?";
}

// Builds name, type, constraint order and then details: a INT NOT NULL DEFAULT 0 gives
// a:INT(NotNull,Default) default=0. The name is written without quotes even if it was quoted.
std::string column_text(const ast::ColumnDef& c) {
  std::string out = c.name.name;
  // The dash marks a column declared without a type, as in a DEFAULT now(), so it can't be
  // mistaken for a type name.
  if (c.no_type) {
    out += ":-";
  } else {
    out += ":" + data_type_text(c.data_type);
  }
  // This list shows the order in which the column options were given; their values, where shown,
  // come after the parentheses.
  if (!c.constraint_order.empty()) {
    out += "(";
    for (std::size_t i = 0; i < c.constraint_order.size(); ++i) {
      if (i) out += ",";
      out += order_name(c.constraint_order[i]);
    }
    out += ")";
  }
  if (c.default_) out += " default=" + test_support::tree_text(*c.default_);
  // Only references, comments and collations show their content here; other constraints in the
  // list add nothing.
  for (const auto& cc : c.constraints) {
    if (const auto* r = cc.get_if<ast::ColumnConstraint::References>())
      out += " ref=" + table_name(r->_0.table);
    if (const auto* m = cc.get_if<ast::ColumnConstraint::Comment>()) out += " comment=" + m->_0;
    // The stored name is written as it is. A qualified collation can carry quotes inside that
    // name, as in pg_catalog."de""x".
    if (const auto* k = cc.get_if<ast::ColumnConstraint::Collate>()) out += " collate=" + k->_0.name;
  }
  return out;
}

// Writes bare names with no quotes, unlike id_text, so a key on a and "b c" reads a,b c.
std::string names(const std::vector<ast::Identifier>& ids) {
  std::string out;
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) out += ",";
    out += ids[i].name;
  }
  return out;
}

// Alternatives with columns or a source table show them; several others are reduced to one word,
// and their details need a test on the tree itself.
std::string constraint_text(const ast::TableConstraint& c) {
  if (const auto* pk = c.get_if<ast::TableConstraint::PrimaryKey>()) {
    // The space stays when the key has no name, so expected strings read PrimaryKey (a) rather
    // than PrimaryKey(a).
    return "PrimaryKey " + (pk->name ? pk->name->name : std::string()) + "(" + names(pk->columns) + ")";
  }
  if (const auto* u = c.get_if<ast::TableConstraint::Unique>()) return "Unique(" + names(u->columns) + ")";
  if (const auto* fk = c.get_if<ast::TableConstraint::ForeignKey>()) {
    // The arrow appears only when the key names a target table: ForeignKey(a)->p.
    return "ForeignKey(" + names(fk->columns) + ")" +
           (fk->references ? "->" + table_name(fk->references->table) : "");
  }
  if (c.is<ast::TableConstraint::Check>()) return "Check";
  if (const auto* i = c.get_if<ast::TableConstraint::Index>()) {
    // The index kind follows the columns, so MySQL's UNIQUE KEY uk (b) reads Index uk(b) UNIQUE.
    return "Index " + (i->name ? i->name->name : std::string()) + "(" + names(i->columns) + ")" +
           (i->kind ? " " + *i->kind : std::string());
  }
  if (const auto* l = c.get_if<ast::TableConstraint::Like>()) return "Like " + table_name(l->source);
  if (c.is<ast::TableConstraint::Exclude>()) return "Exclude";
  if (c.is<ast::TableConstraint::Tags>()) return "Tags";
  if (c.is<ast::TableConstraint::Projection>()) return "Projection";
  if (c.is<ast::TableConstraint::PeriodForSystemTime>()) return "Period";
  return "Other";
}

// Raw text is shown whole because its exact spelling is what tests compare; properties without a
// branch here give only their kind name.
std::string property_text(const Expression& e) {
  if (const auto* raw = e.get_if<Kind::Raw>()) return "Raw " + raw->sql;
  if (const auto* sp = e.get_if<Kind::StorageProperty>()) return "StorageProperty " + sp->name;
  if (const auto* c = e.get_if<Kind::SchemaCommentProperty>()) {
    return "SchemaCommentProperty " + test_support::tree_text(c->this_);
  }
  return std::string(kind_name(e.kind()));
}

// Each part starts with a space and its label, and lists are bracketed with "; " between items.
// Moving a part breaks expected strings that span two neighbouring parts.
void create_table_facts(std::ostringstream& os, const ast::CreateTable& t) {
  os << "CreateTable name=" << table_name(t.name);
  if (t.if_not_exists) os << " if_not_exists";
  if (t.temporary) os << " temporary";
  if (t.or_replace) os << " or_replace";
  if (t.table_modifier) os << " modifier=" << *t.table_modifier;
  if (t.uuid) os << " uuid=" << *t.uuid;
  if (!t.columns.empty()) {
    os << " cols=[";
    for (std::size_t i = 0; i < t.columns.size(); ++i) os << (i ? "; " : "") << column_text(t.columns[i]);
    // The count stands between the columns and the constraints, so one expected piece can't run
    // from cols=[...] straight into cons=[...].
    os << "] ncols=" << t.columns.size();
  }
  if (!t.constraints.empty()) {
    os << " cons=[";
    for (std::size_t i = 0; i < t.constraints.size(); ++i)
      os << (i ? "; " : "") << constraint_text(t.constraints[i]);
    os << "]";
  }
  // The mark (paren) comes from a flag on the statement, not from the kind of the query node.
  if (t.as_select)
    os << " as=" << kind_name(t.as_select->kind()) << (t.as_select_parenthesized ? "(paren)" : "");
  // A set value other than PreserveRows is written as DeleteRows.
  if (t.on_commit)
    os << " on_commit=" << (*t.on_commit == ast::OnCommit::PreserveRows ? "PreserveRows" : "DeleteRows");
  if (t.clone_source) os << " clone=" << table_name(*t.clone_source);
  if (t.is_copy) os << " copy";
  if (t.copy_grants) os << " copy_grants";
  if (!t.with_properties.empty()) {
    os << " with=[";
    for (std::size_t i = 0; i < t.with_properties.size(); ++i) {
      // Values are written exactly as stored, so quotes seen in the facts are part of the stored
      // text.
      os << (i ? "; " : "") << std::get<0>(t.with_properties[i]) << "=" << std::get<1>(t.with_properties[i]);
    }
    os << "]";
  }
  if (!t.mysql_table_options.empty()) {
    os << " mysql=[";
    for (std::size_t i = 0; i < t.mysql_table_options.size(); ++i) {
      os << (i ? "; " : "") << std::get<0>(t.mysql_table_options[i]) << "="
         << std::get<1>(t.mysql_table_options[i]);
    }
    os << "]";
  }
  // Only the number of options is given here, not their names.
  if (!t.tidb_table_options.empty()) os << " tidb=" << t.tidb_table_options.size();
  if (!t.properties.empty()) {
    os << " props=[";
    for (std::size_t i = 0; i < t.properties.size(); ++i)
      os << (i ? "; " : "") << property_text(t.properties[i]);
    os << "]";
  }
  if (!t.post_table_properties.empty()) {
    os << " post=[";
    for (std::size_t i = 0; i < t.post_table_properties.size(); ++i) {
      os << (i ? "; " : "") << property_text(t.post_table_properties[i]);
    }
    os << "]";
  }
  if (!t.teradata_post_name_options.empty()) {
    os << " td=[";
    for (std::size_t i = 0; i < t.teradata_post_name_options.size(); ++i) {
      os << (i ? "; " : "") << t.teradata_post_name_options[i];
    }
    os << "]";
  }
  if (!t.teradata_indexes.empty()) {
    os << " tdidx=[";
    for (std::size_t i = 0; i < t.teradata_indexes.size(); ++i) {
      const bool none = t.teradata_indexes[i].kind == ast::TeradataIndexKind::NoPrimary;
      os << (i ? "; " : "") << (none ? "NoPrimary" : "Index");
    }
    os << "]";
  }
  if (!t.inherits.empty()) os << " inherits=" << t.inherits.size();
  if (t.on_property) os << " on=" << kind_name(t.on_property->this_.kind());
  if (t.partition_of) os << " partition_of";
  // The clause goes through property_text, which is why raw text reads at=Raw AT (...).
  if (t.clone_at_clause) os << " at=" << property_text(*t.clone_at_clause);
  if (t.rollup) os << " rollup=" << t.rollup->expressions.size();
}

// Writes the target first, then the source of the rows, then modifiers and trailing clauses.
void insert_facts(std::ostringstream& os, const ast::Insert& i) {
  os << "Insert table=" << table_name(i.table);
  if (i.alias) os << " alias=" << id_text(*i.alias);
  if (!i.columns.empty()) os << " cols=" << names(i.columns);
  if (!i.values.empty()) {
    // Only the first row is measured: VALUES (1, 2), (3, 4) gives rows=2 first=2, while VALUES ()
    // gives rows=1 first=0. The check for an empty list must come before front().
    os << " rows=" << i.values.size() << " first=" << i.values.front().size();
  }
  if (i.query) os << " query=" << kind_name(i.query->kind());
  if (i.overwrite) os << " overwrite";
  if (i.ignore) os << " ignore";
  if (i.conflict_action) os << " or=" << *i.conflict_action;
  if (i.on_conflict) {
    // The stored node has to be of kind OnConflict, for MySQL's duplicate key form as well; the
    // flag in it selects the label.
    const auto& oc = i.on_conflict->get<Kind::OnConflict>();
    os << (oc.duplicate ? " on_duplicate=" : " on_conflict=") << oc.expressions.size();
    if (oc.action) os << " action=" << kind_name(oc.action->kind());
  }
  if (!i.returning.empty()) os << " returning=" << i.returning.size();
  if (!i.partition.empty()) os << " partition=" << i.partition.size();
  if (i.default_values) os << " default_values";
  if (i.source_alias) os << " source_alias=" << id_text(*i.source_alias);
  // The names follow separately from the count, one part= for each, and the partition values are
  // not shown.
  for (const auto& [name, value] : i.partition) os << " part=" << id_text(name);
  if (i.function_target) os << " function";
  if (i.directory) os << " directory=" << i.directory->path;
}

}  // namespace

// A kind without a branch gives just its name, which is how a statement kept as raw text shows up
// as Raw.
std::string facts(const Expression& e) {
  std::ostringstream os;
  if (const auto* t = e.get_if<Kind::CreateTable>()) {
    create_table_facts(os, *t);
  } else if (const auto* i = e.get_if<Kind::Insert>()) {
    insert_facts(os, *i);
  } else if (const auto* m = e.get_if<Kind::Merge>()) {
    os << "Merge this=" << kind_name(m->this_.kind()) << " using=" << kind_name(m->using_.kind());
    if (m->on) os << " on";
    // The clauses sit in a node of their own, so the count is taken from inside it.
    if (m->whens) os << " whens=" << m->whens->get<Kind::Whens>().expressions.size();
    if (m->using_cond) os << " using_cond";
    if (m->returning) os << " returning";
  } else if (const auto* v = e.get_if<Kind::CreateView>()) {
    os << "CreateView name=" << table_name(v->name) << " query=" << kind_name(v->query.kind());
    if (v->comment) os << " comment=" << *v->comment;
    if (v->copy_grants) os << " copy_grants";
    if (v->materialized) os << " materialized";
    if (!v->columns.empty()) {
      os << " cols=" << v->columns.size() << " colnames=";
      for (std::size_t i = 0; i < v->columns.size(); ++i) os << (i ? "," : "") << id_text(v->columns[i].name);
    }
    if (v->or_replace) os << " or_replace";
    if (v->or_alter) os << " or_alter";
    // The dash stands in for a missing access word; LOCKING ROW FOR ACCESS gives locking=ROW FOR
    // ACCESS.
    if (v->locking_mode) os << " locking=" << *v->locking_mode << " FOR " << v->locking_access.value_or("-");
    if (v->algorithm) os << " algorithm=" << *v->algorithm;
    if (v->definer) os << " definer=" << *v->definer;
    if (v->security) {
      // The enum value is the index, so these names must keep the enum's order and cover its every
      // member.
      const char* modes[] = {"Definer", "Invoker", "None"};
      os << " security=" << modes[static_cast<int>(*v->security)]
         << (v->security_sql_style ? " sql_style" : "") << (v->security_after_name ? " after_name" : "");
    }
    if (v->schema) os << " schema=" << v->schema->expressions.size();
    if (v->unique_key) os << " unique_key=" << v->unique_key->expressions.size();
    if (v->to_table) os << " to=" << table_name(*v->to_table);
    if (!v->table_properties.empty()) os << " props=" << v->table_properties.size();
    if (v->clickhouse_population) os << " population=" << *v->clickhouse_population;
  } else if (const auto* s = e.get_if<Kind::Show>()) {
    os << "Show this=" << s->this_;
    if (s->terse) os << " terse";
    if (s->history) os << " history";
    if (s->scope_kind) os << " scope_kind=" << *s->scope_kind;
    if (s->scope) os << " scope=" << short_text(*s->scope);
    if (s->target) os << " target=" << short_text(*s->target);
    if (s->from) os << " from=" << short_text(*s->from);
    if (s->db) os << " db=" << short_text(*s->db);
    if (s->like) os << " like=" << short_text(*s->like);
    if (s->limit) os << " limit=" << short_text(s->limit->this_);
    if (s->for_target) os << " for=" << short_text(*s->for_target);
    // A set flag is written even when false, so SHOW ENGINE INNODB STATUS gives mutex=false while
    // a statement without the flag gives nothing.
    if (s->mutex) os << " mutex=" << (*s->mutex ? "true" : "false");
    for (const auto& priv : s->privileges) os << " priv=" << priv;
  } else if (const auto* d = e.get_if<Kind::Declare>()) {
    os << "Declare items=" << d->expressions.size() << (d->replace ? " replace" : "");
    // One item can declare several names: a, b, c INT64 is one item that starts with [a,b,c.
    for (const auto& item : d->expressions) {
      const auto& i = item.get<Kind::DeclareItem>();
      os << " [" << short_text(i.this_);
      for (const auto& more : i.additional_names) os << "," << short_text(more);
      if (i.kind) os << " kind=" << *i.kind;
      if (i.default_) os << " default=" << short_text(*i.default_);
      if (i.has_as) os << " as";
      os << "]";
    }
  } else if (const auto* ty = e.get_if<Kind::CreateType>()) {
    os << "CreateType name=" << table_name(ty->name);
    if (ty->if_not_exists) os << " if_not_exists";
    if (const auto* en = std::get_if<ast::TypeDefinition::Enum>(&ty->definition.value)) {
      os << " enum=";
      // The semicolon ends every label, the last one too: enum=sad;ok;happy;
      for (const auto& label : en->_0) os << label << ";";
    } else if (const auto* co = std::get_if<ast::TypeDefinition::Composite>(&ty->definition.value)) {
      os << " composite=" << co->_0.size();
    } else if (const auto* ra = std::get_if<ast::TypeDefinition::Range>(&ty->definition.value)) {
      os << " range=" << data_type_text(ra->subtype);
      if (ra->subtype_diff) os << " diff=" << *ra->subtype_diff;
    } else {
      os << " base";
    }
  } else if (const auto* cm = e.get_if<Kind::Comment>()) {
    os << "Comment kind=" << cm->kind << " this=" << short_text(cm->this_);
    if (cm->exists) os << " exists";
    if (cm->materialized) os << " materialized";
  } else if (const auto* task = e.get_if<Kind::CreateTask>()) {
    os << "CreateTask name=" << task->name << " properties=" << task->properties
       << " body=" << kind_name(task->body.kind());
  } else if (const auto* alter = e.get_if<Kind::AlterTable>()) {
    os << "AlterTable name=" << table_name(alter->name) << " actions=";
    for (std::size_t i = 0; i < alter->actions.size(); ++i) {
      // The visitor reads the static kName of the action's type, so every alternative of the
      // variant must define one.
      std::visit([&os](const auto& a) { os << std::decay_t<decltype(a)>::kName; }, alter->actions[i].value);
      // A raw action also shows its text in brackets, since its kind name alone says nothing about
      // the content.
      if (const auto* raw = alter->actions[i].get_if<ast::AlterTableAction::Raw>())
        os << "[" << raw->sql << "]";
      os << ";";
    }
  } else {
    os << kind_name(e.kind());
  }
  return os.str();
}

}  // namespace tarnwick::ddl_test
