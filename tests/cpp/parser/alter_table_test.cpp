// ALTER TABLE: the statement frame and every action family, written as
// tables of (dialect, statement, expected text). The text names each
// action and what it holds, so that one line states a whole tree.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <variant>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "expressions/expression.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "parser/parse.h"
#include "parser/types/data_types.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;
using A = ast::AlterTableAction;
using test_support::tree_text;

// Declared ahead because node_text calls it for a Table node before its definition further down.
std::string table_text(const ast::TableRef& t);

// opt_text and node_text call each other, so one of the two must be declared before either body is
// compiled.
std::string opt_text(const char* name, const std::optional<Expression>& e);

// The tree text, opened up for the kinds it writes as "Kind(...)".
std::string node_text(const Expression& e) {
  // Partition keeps its word in front of the brackets while Tuple below has brackets alone, so the
  // expected text tells the two apart. Two pairs read as "Partition[Eq(left=dt, right=...),
  // Eq(left=country, right=...)]".
  if (const auto* p = e.get_if<Kind::Partition>()) {
    std::string out = "Partition[";
    // The separator goes before every element but the first, so an empty list gives just
    // "Partition[]".
    for (std::size_t i = 0; i < p->expressions.size(); ++i)
      out += (i ? ", " : "") + node_text(p->expressions[i]);
    return out + "]";
  }
  // A tuple may sit inside a property inside another tuple, and the recursion opens all of them:
  // the option NULL_IF = ('', 'NULL') becomes Var("NULL_IF")=['', 'NULL'] within the outer
  // brackets.
  if (const auto* t = e.get_if<Kind::Tuple>()) {
    std::string out = "[";
    for (std::size_t i = 0; i < t->expressions.size(); ++i)
      out += (i ? ", " : "") + node_text(t->expressions[i]);
    return out + "]";
  }
  if (const auto* p = e.get_if<Kind::Property>()) {
    // A property without a value is written with "?" after the equals sign. The optional is tested
    // first because reading an empty one is undefined behaviour.
    return node_text(p->this_) + "=" + (p->value_ ? node_text(*p->value_) : std::string("?"));
  }
  // Only a descending order is marked, after its own operand. CLUSTER BY (a, b DESC) therefore
  // reads "a b desc", where desc belongs to b alone.
  if (const auto* o = e.get_if<Kind::Ordered>()) return node_text(o->this_) + (o->desc ? " desc" : "");
  // The word Table in front separates a table reference from an identifier or column of the same
  // name, as in "from=Table t2".
  if (const auto* t = e.get_if<Kind::Table>()) return "Table " + table_text(*t);
  // All four fields are optional and an absent one adds nothing, so SYSTEM_VERSIONING = OFF, which
  // fills none of them, reads as the bare "Versioning()".
  if (const auto* v = e.get_if<Kind::WithSystemVersioningProperty>()) {
    return "Versioning(" + opt_text("on", v->on) + opt_text("this", v->this_) +
           opt_text("consistency", v->data_consistency) + opt_text("retention", v->retention_period) + ")";
  }
  // Unlike the versioning node, the on field here is not optional and is always written: OFF gives
  // "Deletion(on=FALSE;)" and not an empty pair of parentheses.
  if (const auto* d = e.get_if<Kind::DataDeletionProperty>()) {
    return "Deletion(on=" + node_text(d->on) + ";" + opt_text("filter", d->filter_column) +
           opt_text("retention", d->retention_period) + ")";
  }
  // From here down the text is tree_text's own. A kind handled above that sits below some other
  // node, say inside an Eq, is no longer opened up by this function.
  return tree_text(e);
}

// The semicolon closes the field rather than separating it from the next, so callers can join
// several results without knowing which are present: "on=TRUE;" followed by nothing and
// "retention=...;" still reads clearly.
std::string opt_text(const char* name, const std::optional<Expression>& e) {
  return e ? std::string(name) + "=" + node_text(*e) + ";" : std::string();
}

// Joins the parts that are present with dots, giving "t", "db.t2" or a three-part name. Only the
// names are written, so whether a part was quoted does not show in the expected text.
std::string table_text(const ast::TableRef& t) {
  std::string out;
  if (t.catalog) out += t.catalog->name + ".";
  if (t.schema) out += t.schema->name + ".";
  return out + t.name.name;
}

// No position gives an empty string, which lets callers append the result without a test. Any
// alternative other than After reads as " first", so a new alternative in ColumnPosition needs its
// own branch here.
std::string position_text(const std::optional<ast::ColumnPosition>& p) {
  if (!p) return "";
  // The name after AFTER is held in one identifier even when it is dotted: AFTER a.b is expected
  // as " after a.b".
  if (const auto* after = std::get_if<ast::ColumnPosition::After>(&p->value))
    return " after " + after->_0.name;
  return " first";
}

// Writes the alternative's name and, for an index only, its details. The name of a constraint is
// left out for the other kinds, which is why ADD CONSTRAINT pk PRIMARY KEY (id) and ADD PRIMARY
// KEY (id) share the text "PrimaryKey".
std::string constraint_kind(const ast::TableConstraint& c) {
  std::string out;
  // The generic lambda is compiled for every alternative of the variant, so each must have a
  // static kName. decay_t strips the const reference from the type of alt before the member is
  // looked up.
  std::visit([&out](const auto& alt) { out = std::string(std::decay_t<decltype(alt)>::kName); }, c.value);
  if (const auto* idx = c.get_if<ast::TableConstraint::Index>()) {
    if (idx->name) out += " " + idx->name->name;
    if (idx->kind) out += " kind=" + *idx->kind;
    if (idx->use_key_keyword) out += " key";
    // Plain columns and key parts are two separate lists, and the counts show which one was
    // filled: (a, b) gives "cols=2 parts=0", while the prefix length in (a(10)) gives "cols=0
    // parts=1".
    out += " cols=" + std::to_string(idx->columns.size()) + " parts=" + std::to_string(idx->key_parts.size());
  }
  return out;
}

// Starts with the alternative's name and adds the payload of the three alternatives tested below.
// An action such as SetNotNull or DropDefault is told by its name alone.
std::string column_action_text(const ast::AlterColumnAction& a) {
  std::string out;
  std::visit([&out](const auto& alt) { out = std::string(std::decay_t<decltype(alt)>::kName); }, a.value);
  if (const auto* set = std::get_if<ast::AlterColumnAction::SetDataType>(&a.value)) {
    out += " " + data_type_text(set->data_type);
    // The expected texts for COLLATE carry it inside the type, as in "TEXT COLLATE 'C'", with no
    // "collate=" part. They thereby also check that this separate field stays empty in those
    // cases.
    if (set->collate) out += " collate=" + *set->collate;
    if (set->using_) out += " using=" + tree_text(*set->using_);
  }
  if (const auto* d = std::get_if<ast::AlterColumnAction::SetDefault>(&a.value))
    out += " " + tree_text(d->_0);
  // The comment is a plain string rather than an expression, so it appears without quotes: COMMENT
  // 'x' reads "Comment x".
  if (const auto* c = std::get_if<ast::AlterColumnAction::Comment>(&a.value)) out += " " + c->_0;
  return out;
}

// Writes the name of the alternative first, then lets at most one branch add the fields. An
// alternative without a branch still gives its name, so a newly added action shows up in a failing
// comparison, but its fields stay unchecked until a branch is written.
std::string action_text(const A& a) {
  std::ostringstream os;
  std::visit([&os](const auto& alt) { os << std::decay_t<decltype(alt)>::kName; }, a.value);
  if (const auto* x = a.get_if<A::AddColumn>()) {
    // The column's type and constraints are not part of the text. "ADD COLUMN a INT" reads
    // "AddColumn a" and would read the same with another type, so a test about the type has to
    // look at the node itself.
    os << " " << x->column.name.name << (x->if_not_exists ? " if_not_exists" : "")
       << position_text(x->position);
  } else if (const auto* x = a.get_if<A::DropColumn>()) {
    os << " " << x->name.name << (x->if_exists ? " if_exists" : "") << (x->cascade ? " cascade" : "");
  } else if (const auto* x = a.get_if<A::RenameColumn>()) {
    os << " " << x->old_name.name << "->" << x->new_name.name << (x->if_exists ? " if_exists" : "");
  } else if (const auto* x = a.get_if<A::AlterColumn>()) {
    os << " " << x->name.name << " " << column_action_text(x->action);
  } else if (const auto* x = a.get_if<A::ModifyColumn>()) {
    // Same limits as AddColumn: MODIFY c VARCHAR(20) and MODIFY COLUMN c INT NOT NULL both read
    // "ModifyColumn c".
    os << " " << x->column.name.name << (x->if_exists ? " if_exists" : "") << position_text(x->position);
  } else if (const auto* x = a.get_if<A::RenameTable>()) {
    os << " " << table_text(x->_0);
  } else if (const auto* x = a.get_if<A::AddConstraint>()) {
    os << " " << constraint_kind(x->_0);
  } else if (const auto* x = a.get_if<A::DropConstraint>()) {
    os << " " << x->name.name << (x->if_exists ? " if_exists" : "");
  } else if (const auto* x = a.get_if<A::DropForeignKey>()) {
    os << " " << x->name.name;
  } else if (const auto* x = a.get_if<A::DropPartition>()) {
    // One DROP PARTITION action can hold several partitions, each a list of name and value pairs.
    // Parentheses group the pairs of one partition: "(dt='2024-01-01';h=1;) (dt='2024-01-02';)" is
    // two partitions, the first with two pairs.
    for (const auto& part : x->partitions) {
      os << " (";
      for (const auto& [name, value] : part) os << name.name << "=" << node_text(value) << ";";
      os << ")";
    }
    if (x->if_exists) os << " if_exists";
  } else if (const auto* x = a.get_if<A::AddPartition>()) {
    os << " " << node_text(x->partition) << (x->if_not_exists ? " if_not_exists" : "");
    // The location is an expression here, so a string keeps its quotes: "location='x'".
    // SetLocation below holds plain text and shows none.
    if (x->location) os << " location=" << node_text(*x->location);
  } else if (const auto* x = a.get_if<A::Delete>()) {
    os << " " << node_text(x->where_clause);
  } else if (const auto* x = a.get_if<A::SwapWith>()) {
    os << " " << table_text(x->_0);
  } else if (const auto* x = a.get_if<A::SetProperty>()) {
    // The keys are plain strings, so a quoted key loses its quotes: 'x.y' = DEFAULT reads
    // x.y=Var("DEFAULT").
    for (const auto& [k, v] : x->properties) os << " " << k << "=" << node_text(v);
  } else if (const auto* x = a.get_if<A::UnsetProperty>()) {
    for (const auto& k : x->properties) os << " " << k;
  } else if (const auto* x = a.get_if<A::ClusterBy>()) {
    for (const auto& e : x->expressions) os << " " << node_text(e);
  } else if (const auto* x = a.get_if<A::SetTag>()) {
    for (const auto& [k, v] : x->expressions) os << " " << k << "=" << node_text(v);
  } else if (const auto* x = a.get_if<A::UnsetTag>()) {
    for (const auto& k : x->names) os << " " << k;
  } else if (const auto* x = a.get_if<A::SetOptions>()) {
    // An empty list adds nothing, so SET () reads as the bare "SetOptions". The versioning and
    // data deletion nodes reach node_text through this loop.
    for (const auto& e : x->expressions) os << " " << node_text(e);
  } else if (const auto* x = a.get_if<A::AlterIndex>()) {
    os << " " << x->name.name << (x->visible ? " visible" : " invisible");
  } else if (const auto* x = a.get_if<A::SetAttribute>()) {
    os << " " << x->attribute;
  } else if (const auto* x = a.get_if<A::SetStageFileFormat>()) {
    // The options are absent when the statement stops after the keyword, as in SET
    // STAGE_FILE_FORMAT with no equals sign.
    if (x->options) os << " " << node_text(*x->options);
  } else if (const auto* x = a.get_if<A::SetStageCopyOptions>()) {
    if (x->options) os << " " << node_text(*x->options);
  } else if (const auto* x = a.get_if<A::AddColumns>()) {
    for (const auto& c : x->columns) os << " " << c.name.name;
    if (x->cascade) os << " cascade";
  } else if (const auto* x = a.get_if<A::DropColumns>()) {
    for (const auto& n : x->names) os << " " << n.name;
  } else if (const auto* x = a.get_if<A::ChangeColumn>()) {
    os << " " << x->old_name.name << "->" << x->new_name.name;
    // Type, comment and cascade are independent and each may be missing. CHANGE a b holds none of
    // them and reads "ChangeColumn a->b".
    if (x->data_type) os << " " << data_type_text(*x->data_type);
    if (x->comment) os << " comment=" << *x->comment;
    if (x->cascade) os << " cascade";
  } else if (const auto* x = a.get_if<A::AlterSortKey>()) {
    // this_ carries a word such as AUTO, and expressions carries the columns of a parenthesised
    // list. The cases fill one or the other, and printing both would reveal a tree that fills the
    // two at once.
    if (x->this_) os << " " << *x->this_;
    for (const auto& e : x->expressions) os << " " << node_text(e);
    if (x->compound) os << " compound";
  } else if (const auto* x = a.get_if<A::AlterDistStyle>()) {
    os << " " << x->style;
    // The key column is present only for the KEY style in the cases. DISTKEY c and DISTSTYLE KEY
    // DISTKEY c give the same tree, so both read "AlterDistStyle KEY c".
    if (x->distkey) os << " " << x->distkey->name;
  } else if (const auto* x = a.get_if<A::SetTableProperties>()) {
    // The keys here are expressions, unlike the string keys of SetProperty, so their quotes
    // survive: "'a'='b'".
    for (const auto& [k, v] : x->properties) os << " " << node_text(k) << "=" << node_text(v);
  } else if (const auto* x = a.get_if<A::SetLocation>()) {
    os << " " << x->location;
  } else if (const auto* x = a.get_if<A::SetFileFormat>()) {
    os << " " << x->format;
  } else if (const auto* x = a.get_if<A::ReplacePartition>()) {
    os << " " << node_text(x->partition);
    // The source table is optional. Without a FROM the text ends after the partition.
    if (x->source) os << " from=" << node_text(*x->source);
  } else if (const auto* x = a.get_if<A::SetTiDBTableOption>()) {
    // The option's kind is a variant of its own inside the action, so it needs a second visit for
    // its name. The option's value is not written: AUTO_RANDOM_BASE = 100 reads "AutoRandomBase"
    // whatever the number.
    std::visit([&os](const auto& alt) { os << " " << std::decay_t<decltype(alt)>::kName; },
               x->option.kind.value);
    if (x->force) os << " force";
    if (x->option.executable_comment) os << " comment";
  } else if (const auto* x = a.get_if<A::RemoveTiDBTtl>()) {
    if (x->executable_comment) os << " comment";
  } else if (const auto* x = a.get_if<A::Raw>()) {
    // The brackets make the ends of the raw text visible, so a stray space at the start or end
    // fails the comparison.
    os << " [" << x->sql << "]";
  }
  return os.str();
}

// The frame's facts, then the actions separated by " | ".
std::string alter_text(const Expression& e) {
  // Another kind of node gives a text naming that kind. The comparison then fails with a readable
  // message, with no null pointer dereferenced on the way.
  const auto* t = e.get_if<Kind::AlterTable>();
  if (t == nullptr) return "not AlterTable: " + std::string(kind_name(e.kind()));
  std::ostringstream os;
  os << table_text(t->name);
  if (t->if_exists) os << " if_exists";
  if (t->table_modifier) os << " modifier=" << *t->table_modifier;
  if (t->algorithm) os << " algorithm=" << *t->algorithm;
  if (t->lock) os << " lock=" << *t->lock;
  if (t->with_check) os << " " << *t->with_check;
  // Only the number of pairs is written: PARTITION (ds = '1') gives "partition=1", where 1 counts
  // the pairs and is not the value of ds.
  if (t->partition) os << " partition=" << t->partition->size();
  if (t->on_cluster) os << " on_cluster";
  // The colon is written even when there are no actions, so it always marks where the frame ends.
  // Only the presence of ON CLUSTER is noted before it, not the cluster's name.
  os << " :";
  // The first action follows a space and the later ones " | ". Since a raw action may contain
  // commas, this mark shows where the parser split the list: "Raw [SET SCHEMA other] | AddColumn
  // c" is two actions.
  for (std::size_t i = 0; i < t->actions.size(); ++i) os << (i ? " | " : " ") << action_text(t->actions[i]);
  return os.str();
}

// Holds bare pointers, so the texts must outlive the tests. String literals do.
struct Case {
  D dialect;
  const char* sql;
  const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// Case. Without it, a parameter would be printed as raw bytes in failure messages and test
// listings.
void PrintTo(const Case& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

// Has no state of its own. The suites below share the one test body and differ only in their
// tables of cases.
class AlterTableActions : public ::testing::TestWithParam<Case> {};

TEST_P(AlterTableActions, ReadAsExpected) {
  const Case& c = GetParam();
  auto r = parse_one_sql(c.sql, c.dialect);
  // ASSERT leaves the test at once, which keeps the next line from dereferencing a result that
  // holds an error.
  ASSERT_TRUE(r.ok()) << c.sql << "\n  -> " << r.error().to_string();
  // The left side is a std::string, so the literal on the right is compared by content and not by
  // address.
  EXPECT_EQ(alter_text(*r), c.expected) << c.sql;
}

// The first word, Frame, becomes the prefix of the test names and must be unique among the
// instantiations of AlterTableActions. Cases are numbered by their place, so inserting one in the
// middle renumbers those after it. ALGORITHM and LOCK sit between commas like actions but are
// expected in the frame, whether they come before or after the real action. In the first case the
// item "b INT" has no ADD of its own and continues the one before it.
INSTANTIATE_TEST_SUITE_P(
    Frame, AlterTableActions,
    ::testing::Values(
        Case{D::Generic, "ALTER TABLE t ADD COLUMN a INT, b INT", "t : AddColumn a | AddColumn b"},
        Case{D::Generic, "ALTER TABLE t ADD COLUMN a INT, DROP COLUMN b", "t : AddColumn a | DropColumn b"},
        Case{D::MySQL, "ALTER TABLE t ADD COLUMN a INT, ALGORITHM = INPLACE, LOCK = NONE",
             "t algorithm=INPLACE lock=NONE : AddColumn a"},
        Case{D::MySQL, "ALTER TABLE t ALGORITHM = INPLACE, ADD COLUMN a INT",
             "t algorithm=INPLACE : AddColumn a"},
        Case{D::TSQL, "ALTER TABLE t WITH NOCHECK ADD CONSTRAINT c CHECK (a > 0)",
             "t WITH NOCHECK : AddConstraint Check"},
        Case{D::Hive, "ALTER TABLE t PARTITION (ds = '1') SET LOCATION 's3://b/p'",
             "t partition=1 : SetLocation s3://b/p"},
        Case{D::Snowflake, "ALTER ICEBERG TABLE t ADD COLUMN c INT", "t modifier=ICEBERG : AddColumn c"},
        Case{D::PostgreSQL, "ALTER TABLE IF EXISTS s.t RENAME TO t2", "s.t if_exists : RenameTable t2"},
        Case{D::ClickHouse, "ALTER TABLE t ON CLUSTER c DROP COLUMN x", "t on_cluster : DropColumn x"}));

// The words after ADD decide between a column, a list of columns, a constraint, a partition and
// raw text, and the dialect matters too: ADD INDEX gives a constraint for MySQL but raw text for
// ClickHouse. Raw text is put together again with its own spacing, so "ON (c)" is expected back as
// "ON(c)".
INSTANTIATE_TEST_SUITE_P(
    Add, AlterTableActions,
    ::testing::Values(
        Case{D::MySQL, "ALTER TABLE t ADD COLUMN c INT FIRST", "t : AddColumn c first"},
        Case{D::MySQL, "ALTER TABLE t ADD c INT AFTER a.b", "t : AddColumn c after a.b"},
        Case{D::Generic, "ALTER TABLE t ADD IF NOT EXISTS c INT", "t : AddColumn c if_not_exists"},
        Case{D::Spark, "ALTER TABLE t ADD COLUMNS (a INT, b STRING) CASCADE", "t : AddColumns a b cascade"},
        Case{D::Generic, "ALTER TABLE t ADD (a INT, b INT)", "t : AddColumns a b"},
        Case{D::Generic, "ALTER TABLE t ADD CONSTRAINT pk PRIMARY KEY (id)", "t : AddConstraint PrimaryKey"},
        Case{D::Generic, "ALTER TABLE t ADD PRIMARY KEY (id)", "t : AddConstraint PrimaryKey"},
        Case{D::MySQL, "ALTER TABLE t ADD UNIQUE KEY uk (a, b)",
             "t : AddConstraint Index uk kind=UNIQUE key cols=2 parts=0"},
        Case{D::MySQL, "ALTER TABLE t ADD INDEX idx (a(10))", "t : AddConstraint Index idx cols=0 parts=1"},
        Case{D::MySQL, "ALTER TABLE t ADD FULLTEXT (body)",
             "t : AddConstraint Index kind=FULLTEXT cols=1 parts=0"},
        Case{D::Hive, "ALTER TABLE t ADD PARTITION (dt = '2024-01-01', country = 'US') LOCATION 's3://b/p'",
             "t : AddPartition Partition[Eq(left=dt, right='2024-01-01'), Eq(left=country, right='US')] "
             "location='s3://b/p'"},
        Case{D::Hive, "ALTER TABLE t ADD IF NOT EXISTS PARTITION (dt = 1) LOCATION 'x'",
             "t : AddPartition Partition[Eq(left=dt, right=1)] if_not_exists location='x'"},
        Case{D::ClickHouse, "ALTER TABLE t ADD INDEX idx expr TYPE minmax GRANULARITY 1",
             "t : Raw [ADD INDEX idx expr TYPE minmax GRANULARITY 1]"},
        Case{D::ClickHouse, "ALTER TABLE t ADD STATISTICS a, b TYPE tdigest",
             "t : Raw [ADD STATISTICS a, b TYPE tdigest]"},
        Case{D::Snowflake, "ALTER TABLE t ADD SEARCH OPTIMIZATION ON EQUALITY(c)",
             "t : Raw [ADD SEARCH OPTIMIZATION ON EQUALITY(c)]"},
        Case{D::Generic, "ALTER TABLE t ADD ROW ACCESS POLICY p ON (c)",
             "t : Raw [ADD ROW ACCESS POLICY p ON(c)]"}));

// A comma after a dropped partition is ambiguous: followed by PARTITION it extends the same
// action, followed by DROP COLUMN it starts a new one. DROP COLUMNS needs its parentheses to mean
// a list, since without them COLUMNS is read as a column's name. IF EXISTS before or after PRIMARY
// KEY gives one and the same raw text, and the ClickHouse form PARTITION ALL is held as a pair
// with the value TRUE.
INSTANTIATE_TEST_SUITE_P(
    Drop, AlterTableActions,
    ::testing::Values(
        Case{D::Generic, "ALTER TABLE t DROP COLUMN IF EXISTS c CASCADE",
             "t : DropColumn c if_exists cascade"},
        Case{D::Generic, "ALTER TABLE t DROP IF EXISTS c", "t : DropColumn c if_exists"},
        Case{D::Generic, "ALTER TABLE t DROP COLUMNS (a, b)", "t : DropColumns a b"},
        Case{D::Generic, "ALTER TABLE t DROP COLUMNS", "t : DropColumn COLUMNS"},
        Case{D::ClickHouse, "ALTER TABLE t DROP COLUMN n.x", "t : DropColumn n.x"},
        Case{D::ClickHouse, "ALTER TABLE t DROP PART 'all_1_1_0'", "t : Raw [DROP PART 'all_1_1_0']"},
        Case{D::MySQL, "ALTER TABLE t DROP PRIMARY KEY", "t : Raw [DROP PRIMARY KEY]"},
        Case{D::MySQL, "ALTER TABLE t DROP PRIMARY KEY IF EXISTS", "t : Raw [DROP PRIMARY KEY IF EXISTS]"},
        Case{D::MySQL, "ALTER TABLE t DROP IF EXISTS PRIMARY KEY", "t : Raw [DROP PRIMARY KEY IF EXISTS]"},
        Case{D::MySQL, "ALTER TABLE t DROP FOREIGN KEY fk", "t : DropForeignKey fk"},
        Case{D::Generic, "ALTER TABLE t DROP CONSTRAINT fk", "t : DropConstraint fk"},
        Case{D::MySQL, "ALTER TABLE t DROP INDEX idx", "t : Raw [DROP INDEX idx]"},
        // A quoted name goes back between backticks, a backtick inside doubled.
        Case{D::MySQL, "ALTER TABLE t DROP INDEX `a``b`", "t : Raw [DROP INDEX `a``b`]"},
        Case{D::PostgreSQL, "ALTER TABLE t DROP INDEX \"x\"", "t : Raw [DROP INDEX `x`]"},
        Case{D::Hive,
             "ALTER TABLE t DROP PARTITION (dt = '2024-01-01', h = 1), PARTITION (dt = '2024-01-02')",
             "t : DropPartition (dt='2024-01-01';h=1;) (dt='2024-01-02';)"},
        Case{D::Hive, "ALTER TABLE t DROP PARTITION (a = 1), DROP COLUMN c",
             "t : DropPartition (a=1;) | DropColumn c"},
        Case{D::ClickHouse, "ALTER TABLE t DROP PARTITION ALL", "t : DropPartition (ALL=TRUE;)"},
        Case{D::ClickHouse, "ALTER TABLE t DROP PARTITION ID '2024'", "t : DropPartition (ID='2024';)"},
        Case{D::Snowflake, "ALTER TABLE t DROP CLUSTERING KEY", "t : Raw [DROP CLUSTERING KEY]"},
        Case{D::Snowflake, "ALTER TABLE t DROP ALL ROW ACCESS POLICIES",
             "t : Raw [DROP ALL ROW ACCESS POLICIES]"}));

// Lower-case style words come back in capitals: auto gives AUTO and even gives EVEN. After RENAME,
// the position of TO decides the meaning: "a TO b" renames a column, while "TO db.t2" or a single
// name renames the table.
INSTANTIATE_TEST_SUITE_P(
    AlterAndRename, AlterTableActions,
    ::testing::Values(
        Case{D::Redshift, "ALTER TABLE t ALTER SORTKEY auto", "t : AlterSortKey AUTO"},
        Case{D::Redshift, "ALTER TABLE t ALTER SORTKEY (a, b)",
             "t : AlterSortKey Identifier(name=\"a\") Identifier(name=\"b\")"},
        Case{D::Redshift, "ALTER TABLE t ALTER COMPOUND SORTKEY (a)",
             "t : AlterSortKey Identifier(name=\"a\") compound"},
        Case{D::Redshift, "ALTER TABLE t ALTER DISTSTYLE even", "t : AlterDistStyle EVEN"},
        Case{D::Redshift, "ALTER TABLE t ALTER DISTSTYLE KEY DISTKEY c", "t : AlterDistStyle KEY c"},
        Case{D::Redshift, "ALTER TABLE t ALTER DISTKEY c", "t : AlterDistStyle KEY c"},
        Case{D::MySQL, "ALTER TABLE t ALTER INDEX idx INVISIBLE", "t : AlterIndex idx invisible"},
        Case{D::PostgreSQL, "ALTER TABLE t ALTER COLUMN c SET NOT NULL", "t : AlterColumn c SetNotNull"},
        Case{D::PostgreSQL, "ALTER TABLE t ALTER c SET NOT NULL", "t : AlterColumn c SetNotNull"},
        Case{D::Generic, "ALTER TABLE t RENAME COLUMN IF EXISTS a TO b", "t : RenameColumn a->b if_exists"},
        Case{D::Generic, "ALTER TABLE t RENAME a TO b", "t : RenameColumn a->b"},
        Case{D::Generic, "ALTER TABLE t RENAME TO db.t2", "t : RenameTable db.t2"},
        Case{D::Generic, "ALTER TABLE t RENAME t2", "t : RenameTable t2"},
        Case{D::MySQL, "ALTER TABLE t RENAME INDEX i1 TO i2", "t : Raw [RENAME INDEX i1 TO i2]"},
        // Quoted names keep their quotes, escaped.
        Case{D::MySQL, "ALTER TABLE t RENAME INDEX `a``b` TO `c d`",
             "t : Raw [RENAME INDEX `a``b` TO `c d`]"},
        Case{D::PostgreSQL, "ALTER TABLE t RENAME INDEX \"A\" TO b", "t : Raw [RENAME INDEX \"A\" TO b]"},
        Case{D::ClickHouse, "ALTER TABLE t RENAME COLUMN n.a TO n.b", "t : RenameColumn n.a->n.b"}));

// SET DATA TYPE, SET DATA, TYPE and a bare type name all lead to SetDataType, so the bare form
// must be tried only after the known keywords, or SET and DROP would be taken for types. The
// lower-case "set invisible" checks that keywords are matched without regard to case.
INSTANTIATE_TEST_SUITE_P(
    AlterColumn, AlterTableActions,
    ::testing::Values(
        // The data type reader keeps COLLATE with the type it reads.
        Case{D::PostgreSQL, "ALTER TABLE t ALTER COLUMN c SET DATA TYPE text COLLATE 'C'",
             "t : AlterColumn c SetDataType TEXT COLLATE 'C'"},
        Case{D::PostgreSQL, "ALTER TABLE t ALTER COLUMN c TYPE text COLLATE \"C\"",
             "t : AlterColumn c SetDataType TEXT COLLATE \"C\""},
        Case{D::PostgreSQL, "ALTER TABLE t ALTER COLUMN c SET DATA varchar(10)",
             "t : AlterColumn c SetDataType VARCHAR(10)"},
        Case{D::PostgreSQL, "ALTER TABLE t ALTER COLUMN c my_type", "t : AlterColumn c SetDataType my_type"},
        Case{D::PostgreSQL, "ALTER TABLE t ALTER COLUMN c TYPE bigint USING c::bigint",
             "t : AlterColumn c SetDataType BIGINT using=Cast(c, to=BigInt, double_colon_syntax=true)"},
        Case{D::Generic, "ALTER TABLE t ALTER COLUMN c SET DEFAULT 1", "t : AlterColumn c SetDefault 1"},
        Case{D::Generic, "ALTER TABLE t ALTER COLUMN c DROP DEFAULT", "t : AlterColumn c DropDefault"},
        Case{D::Generic, "ALTER TABLE t ALTER COLUMN c DROP NOT NULL", "t : AlterColumn c DropNotNull"},
        Case{D::MySQL, "ALTER TABLE t ALTER COLUMN c set invisible", "t : AlterColumn c SetInvisible"},
        Case{D::MySQL, "ALTER TABLE t ALTER COLUMN c SET VISIBLE", "t : AlterColumn c SetVisible"},
        Case{D::Generic, "ALTER TABLE t ALTER COLUMN c COMMENT 'x'", "t : AlterColumn c Comment x"}));

// The word after SET selects the action, and what matches no known form is kept as raw text. A
// trailing comma adds no entry, so ('a' = 'b', ) holds one pair and () holds none. Stage options
// are separated by spaces instead of commas. The tag and property lists do take commas and swallow
// the names after them, so "UNSET TAG a.b, c" is one action with two names.
INSTANTIATE_TEST_SUITE_P(
    SetAndUnset, AlterTableActions,
    ::testing::Values(
        Case{D::Snowflake, "ALTER TABLE t SET TAG db.s.cost_center = 'x', env = 'prod'",
             "t : SetTag db.s.cost_center='x' env='prod'"},
        Case{
            D::Snowflake,
            "ALTER TABLE t SET STAGE_FILE_FORMAT = (TYPE = CSV FIELD_DELIMITER = '|' NULL_IF = ('', 'NULL'))",
            "t : SetStageFileFormat [Var(\"TYPE\")=Var(\"CSV\"), Var(\"FIELD_DELIMITER\")='|', "
            "Var(\"NULL_IF\")=['', 'NULL']]"},
        Case{D::Snowflake, "ALTER TABLE t SET STAGE_FILE_FORMAT", "t : SetStageFileFormat"},
        Case{D::Trino, "ALTER TABLE t SET PROPERTIES 'x.y' = DEFAULT, z = 1",
             "t : SetProperty x.y=Var(\"DEFAULT\") z=1"},
        Case{D::Spark, "ALTER TABLE t SET TABLE PROPERTIES ('a' = 'b', )", "t : SetTableProperties 'a'='b'"},
        Case{D::Spark, "ALTER TABLE t SET TABLE PROPERTIES ()", "t : SetTableProperties"},
        Case{D::Hive, "ALTER TABLE t SET FILE FORMAT PARQUET", "t : SetFileFormat PARQUET"},
        Case{D::Snowflake,
             "ALTER TABLE t SET DATA_RETENTION_TIME_IN_DAYS = 1, MAX_DATA_EXTENSION_TIME_IN_DAYS = 2",
             "t : SetProperty DATA_RETENTION_TIME_IN_DAYS=1 MAX_DATA_EXTENSION_TIME_IN_DAYS=2"},
        Case{D::PostgreSQL, "ALTER TABLE t SET (fillfactor = 70)",
             "t : SetOptions Eq(left=fillfactor, right=70)"},
        Case{D::PostgreSQL, "ALTER TABLE t SET ()", "t : SetOptions"},
        Case{D::PostgreSQL, "ALTER TABLE t SET LOGGED", "t : SetAttribute LOGGED"},
        Case{D::PostgreSQL, "ALTER TABLE t SET WITHOUT OIDS", "t : SetAttribute WITHOUT OIDS"},
        Case{D::PostgreSQL, "ALTER TABLE t SET ACCESS METHOD heap", "t : SetAttribute ACCESS METHOD heap"},
        Case{D::PostgreSQL, "ALTER TABLE t SET TABLESPACE fast", "t : SetAttribute TABLESPACE fast"},
        Case{D::PostgreSQL, "ALTER TABLE t SET SCHEMA other", "t : Raw [SET SCHEMA other]"},
        // A comma inside the action's parentheses is its own; one outside
        // them starts the next action.
        Case{D::Hive, "ALTER TABLE t SET TBLPROPERTIES ('a'='1', 'b'='2')",
             "t : Raw [SET TBLPROPERTIES('a' = '1', 'b' = '2')]"},
        Case{D::PostgreSQL, "ALTER TABLE t SET SCHEMA other, ADD COLUMN c INT",
             "t : Raw [SET SCHEMA other] | AddColumn c"},
        Case{D::Snowflake, "ALTER TABLE t UNSET TAG a.b, c", "t : UnsetTag a.b c"},
        Case{D::Snowflake, "ALTER TABLE t UNSET COMMENT", "t : UnsetProperty COMMENT"},
        Case{D::Snowflake, "ALTER TABLE t UNSET DATA_RETENTION_TIME_IN_DAYS, COMMENT",
             "t : UnsetProperty DATA_RETENTION_TIME_IN_DAYS COMMENT"},
        Case{D::Snowflake, "ALTER TABLE t UNSET SEARCH OPTIMIZATION", "t : Raw [UNSET SEARCH OPTIMIZATION]"},
        // A string in the raw text keeps its quotes, a quote inside doubled.
        Case{D::Snowflake, "ALTER TABLE t UNSET x 'it''s'", "t : Raw [UNSET x 'it''s']"}));

// ON may be followed by options in parentheses, and a retention period of number and unit becomes
// one word: 6 MONTHS is the single Var "6 MONTHS". The option names are also matched in lower
// case, and a comma after the last option is accepted without adding a field.
INSTANTIATE_TEST_SUITE_P(
    Versioning, AlterTableActions,
    ::testing::Values(
        Case{D::TSQL, "ALTER TABLE t SET (SYSTEM_VERSIONING = OFF)", "t : SetOptions Versioning()"},
        Case{D::TSQL,
             "ALTER TABLE t SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = dbo.hist, DATA_CONSISTENCY_CHECK = "
             "on))",
             "t : SetOptions Versioning(on=TRUE;this=Table dbo.hist;consistency=Identifier(name=\"ON\");)"},
        Case{D::TSQL, "ALTER TABLE t SET (SYSTEM_VERSIONING = ON (HISTORY_RETENTION_PERIOD = 6 MONTHS))",
             "t : SetOptions Versioning(on=TRUE;retention=Var(\"6 MONTHS\");)"},
        Case{D::TSQL, "ALTER TABLE t SET (SYSTEM_VERSIONING = ON (HISTORY_RETENTION_PERIOD = INFINITE))",
             "t : SetOptions Versioning(on=TRUE;retention=Var(\"INFINITE\");)"},
        Case{D::TSQL,
             "ALTER TABLE t SET (DATA_DELETION = ON (filter_column = dt, RETENTION_PERIOD = 1 YEAR))",
             "t : SetOptions Deletion(on=TRUE;filter=dt;retention=Var(\"1 YEAR\");)"},
        Case{D::TSQL, "ALTER TABLE t SET (DATA_DELETION = OFF)", "t : SetOptions Deletion(on=FALSE;)"},
        Case{D::TSQL, "ALTER TABLE t SET (DATA_DELETION = ON (FILTER_COLUMN = a,))",
             "t : SetOptions Deletion(on=TRUE;filter=a;)"}));

// Several statements appear under two dialects to pin where they part: DELETE WHERE x > 1 is a
// Delete node for Generic but raw text for ClickHouse. CONSTRAINT and PRIMARY KEY without ADD
// still give AddConstraint. For raw text, a comma at the top level ends the action, as after
// REBUILD PARTITION p0, while the one inside f(a, b) does not.
INSTANTIATE_TEST_SUITE_P(
    ModifyChangeAndOthers, AlterTableActions,
    ::testing::Values(
        Case{D::MySQL, "ALTER TABLE t MODIFY c VARCHAR(20)", "t : ModifyColumn c"},
        Case{D::MySQL, "ALTER TABLE t MODIFY COLUMN c INT NOT NULL", "t : ModifyColumn c"},
        // What is no column definition stays text.
        Case{D::MySQL, "ALTER TABLE t MODIFY TTL d + INTERVAL 1 DAY",
             "t : Raw [MODIFY COLUMN TTL d + INTERVAL 1 DAY]"},
        Case{D::Oracle, "ALTER TABLE t MODIFY \"c\" INT", "t : Raw [MODIFY COLUMN `c` INT]"},
        Case{D::MySQL, "ALTER TABLE t CHANGE COLUMN a b BIGINT", "t : ChangeColumn a->b BIGINT"},
        // A definition beyond the type and a comment stays text.
        Case{D::MySQL, "ALTER TABLE t CHANGE a b INT NOT NULL FIRST",
             "t : Raw [CHANGE COLUMN a b INT NOT NULL FIRST]"},
        Case{D::TiDB, "ALTER TABLE t MODIFY COLUMN IF EXISTS c BIGINT FIRST",
             "t : ModifyColumn c if_exists first"},
        Case{D::ClickHouse, "ALTER TABLE t MODIFY TTL d + INTERVAL 1 DAY",
             "t : Raw [MODIFY TTL d + INTERVAL 1 DAY]"},
        Case{D::ClickHouse, "ALTER TABLE t MODIFY SETTING x = 1, y = 2",
             "t : Raw [MODIFY SETTING x = 1, y=2]"},
        Case{D::ClickHouse, "ALTER TABLE t MODIFY COLUMN a UInt32, MODIFY COLUMN b String",
             "t : Raw [MODIFY COLUMN a UInt32] | Raw [MODIFY COLUMN b String]"},
        Case{D::Generic, "ALTER TABLE t CHANGE a b", "t : ChangeColumn a->b"},
        Case{D::Hive, "ALTER TABLE t CHANGE a b INT COMMENT 'x' CASCADE",
             "t : ChangeColumn a->b INT comment=x cascade"},
        Case{D::Generic, "ALTER TABLE t DELETE WHERE x > 1", "t : Delete Gt(left=x, right=1)"},
        Case{D::ClickHouse, "ALTER TABLE t DELETE WHERE x > 1", "t : Raw [DELETE WHERE x > 1]"},
        Case{D::Snowflake, "ALTER TABLE t SWAP WITH db.t2", "t : SwapWith db.t2"},
        Case{D::Snowflake, "ALTER TABLE t CLUSTER BY (a, b DESC)", "t : ClusterBy a b desc"},
        Case{D::Snowflake, "ALTER TABLE t CLUSTER BY NONE", "t : Raw [CLUSTER BY NONE]"},
        Case{D::MySQL, "ALTER TABLE t AUTO_INCREMENT = 100", "t : Raw [AUTO_INCREMENT=100]"},
        Case{D::ClickHouse, "ALTER TABLE t REPLACE PARTITION ID '2024' FROM t2",
             "t : ReplacePartition Raw(sql=\"ID '2024'\") from=Table t2"},
        Case{D::ClickHouse, "ALTER TABLE t REPLACE PARTITION ID 5", "t : ReplacePartition Raw(sql=\"ID ?\")"},
        Case{D::ClickHouse, "ALTER TABLE t REPLACE PARTITION ALL FROM t2",
             "t : ReplacePartition Identifier(name=\"ALL\") from=Table t2"},
        Case{D::Generic, "ALTER TABLE t CONSTRAINT c CHECK (a > 0)", "t : AddConstraint Check"},
        Case{D::Generic, "ALTER TABLE t PRIMARY KEY (id)", "t : AddConstraint PrimaryKey"},
        Case{D::MySQL, "ALTER TABLE t REBUILD PARTITION p0, ADD COLUMN c INT",
             "t : Raw [REBUILD PARTITION p0] | AddColumn c"},
        Case{D::ClickHouse, "ALTER TABLE t MATERIALIZE INDEX i IN PARTITION 1",
             "t : Raw [MATERIALIZE INDEX i IN PARTITION 1]"},
        Case{D::ClickHouse, "ALTER TABLE t FREEZE PARTITION f(a, b) WITH NAME 'it''s'",
             "t : Raw [FREEZE PARTITION f(a, b) WITH NAME 'it''s']"},
        Case{D::ClickHouse, "ALTER TABLE t CHECK (a > 0)", "t : Raw [CHECK(a > 0)]"}));

INSTANTIATE_TEST_SUITE_P(TiDB, AlterTableActions,
                         ::testing::Values(Case{D::TiDB, "ALTER TABLE t /*T![ttl] TTL_ENABLE = 'OFF' */",
                                                "t : SetTiDBTableOption TtlEnable comment"},
                                           Case{D::TiDB, "ALTER TABLE t FORCE AUTO_RANDOM_BASE = 100",
                                                "t : SetTiDBTableOption AutoRandomBase force"},
                                           Case{D::TiDB, "ALTER TABLE t SHARD_ROW_ID_BITS = 4",
                                                "t : SetTiDBTableOption ShardRowIdBits"},
                                           Case{D::TiDB, "ALTER TABLE t REMOVE TTL", "t : RemoveTiDBTtl"},
                                           Case{D::TiDB, "ALTER TABLE t /*T![ttl] REMOVE TTL */",
                                                "t : RemoveTiDBTtl comment"}));

// ------------------------------------------------------------------ errors

TEST(AlterTableErrors, PointAtTheUnknownWord) {
  auto r = parse_one_sql("ALTER TABLE t FROBNICATE x", D::Generic);
  // The error may be read only from a failed result, so the test stops here if the statement
  // parses.
  ASSERT_FALSE(r.ok());
  // The span of FROBNICATE: bytes 14 to 24.
  EXPECT_EQ(r.error().start, 14u) << r.error().to_string();
  // The end is exclusive: the ten letters of FROBNICATE start after the 14 bytes of "ALTER TABLE t
  // ", and 14 + 10 = 24.
  EXPECT_EQ(r.error().end, 24u) << r.error().to_string();
}

// A stage option value list that meets a token giving no value ends there
// instead of standing still on it.
TEST(AlterTableStageOptions, ValueListEndsAtATokenWithoutValue) {
  // The three lists meet the unusable token at different points: at the very start, after one
  // value, and after two values. Each must be left without consuming input forever.
  for (const char* sql : {"ALTER TABLE t SET STAGE_FILE_FORMAT = (NULL_IF = (=))",
                          "ALTER TABLE t SET STAGE_COPY_OPTIONS = (ON_ERROR = (a = b))",
                          "ALTER TABLE t SET STAGE_COPY_OPTIONS = (ON_ERROR = (CONTINUE x = 1))"}) {
    auto r = parse_sql(sql, D::Snowflake);
    // Returning at all is the main check, as a loop that makes no progress would hang the test.
    // Success and failure are both accepted, but a failure must be an ordinary parse error and not
    // another kind.
    if (!r.ok()) {
      EXPECT_EQ(r.error().kind, ErrorKind::Parse) << sql << "\n  -> " << r.error().to_string();
    }
  }
}

// ------------------------------------------------------------ round trips

// Written back by the generator, each statement reads as the same tree.
TEST(AlterTableRoundTrip, ReadsBackTheSameActions) {
  // The expected text is left empty because the first parse supplies the text to compare with.
  const Case cases[] = {
      {D::PostgreSQL, "ALTER TABLE t ADD COLUMN c INT, DROP COLUMN d", ""},
      {D::PostgreSQL, "ALTER TABLE t ALTER COLUMN c SET DATA TYPE BIGINT USING CAST(c AS BIGINT)", ""},
      {D::PostgreSQL, "ALTER TABLE t RENAME COLUMN a TO b", ""},
      {D::MySQL, "ALTER TABLE t DROP INDEX `a``b`", ""},
      {D::MySQL, "ALTER TABLE t MODIFY c VARCHAR(20)", ""},
      {D::Snowflake, "ALTER TABLE t SET TAG a = 'x'", ""},
      {D::Snowflake, "ALTER TABLE t UNSET x 'it''s'", ""},
      {D::Snowflake, "ALTER TABLE t SWAP WITH t2", ""},
      {D::Hive, "ALTER TABLE t DROP PARTITION (dt = '2024-01-01')", ""},
  };
  for (const Case& c : cases) {
    auto first = parse_one_sql(c.sql, c.dialect);
    ASSERT_TRUE(first.ok()) << c.sql << "\n  -> " << first.error().to_string();
    // The generator uses the dialect that parsed the statement, so the quoting it writes is read
    // back under the same rules.
    auto sql = generate_sql(dialect_for_type(c.dialect), *first);
    ASSERT_TRUE(sql.ok()) << c.sql << "\n  -> " << sql.error().to_string();
    auto second = parse_one_sql(*sql, c.dialect);
    // A failed ASSERT ends the whole test, including the cases still to come, whereas a mismatch
    // in the EXPECT below lets the loop go on. The generated SQL is in the message because it is
    // what failed to parse.
    ASSERT_TRUE(second.ok()) << c.sql << " -> " << *sql << "\n  -> " << second.error().to_string();
    // Trees are compared through alter_text and not the SQL strings, so the generator is free to
    // choose another spelling. The check sees only what alter_text writes: a changed column type
    // in ADD COLUMN would pass unnoticed.
    EXPECT_EQ(alter_text(*second), alter_text(*first)) << c.sql << " -> " << *sql;
  }
}

}  // namespace
}  // namespace tarnwick
