/*
 * Marks as quoted the identifiers of an expression tree that a target dialect would not read as
 * plain names. One set of upper-case reserved words, the base list plus the list picked by the
 * dialect's features, is built per tree and passed by reference through the helpers. The walk
 * keeps its own stack, and a switch on each node's kind hands the identifier slots to one shared
 * test. That test looks at the name and its flag, not at the position, so an unquoted CTE or
 * window name gets the same decision where it is defined and where it is used.
 */
#include "optimizer/quote_identifiers.h"

#include <string_view>
#include <vector>

#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "optimizer/features.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

// Added for each dialect, before the dialect's own list. The words must be upper-case, since the
// lookup upper-cases the identifier and then compares exactly: an entry written "Order" would
// match nothing. Their order has no meaning, because they end up in a hash set.
constexpr std::string_view kBase[] = {
    "ADD",          "ALL",          "ALTER",        "AND",          "ANY",
    "AS",           "ASC",          "BETWEEN",      "BY",           "CASE",
    "CAST",         "CHECK",        "COLUMN",       "CONSTRAINT",   "CREATE",
    "CROSS",        "CURRENT",      "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP",
    "CURRENT_USER", "DATABASE",     "DEFAULT",      "DELETE",       "DESC",
    "DISTINCT",     "DROP",         "ELSE",         "END",          "ESCAPE",
    "EXCEPT",       "EXISTS",       "FALSE",        "FETCH",        "FOR",
    "FOREIGN",      "FROM",         "FULL",         "GRANT",        "GROUP",
    "HAVING",       "IF",           "IN",           "INDEX",        "INNER",
    "INSERT",       "INTERSECT",    "INTO",         "IS",           "JOIN",
    "KEY",          "LEFT",         "LIKE",         "LIMIT",        "NATURAL",
    "NOT",          "NULL",         "OFFSET",       "ON",           "OR",
    "ORDER",        "OUTER",        "PRIMARY",      "REFERENCES",   "REPLACE",
    "RETURNING",    "RIGHT",        "ROLLBACK",     "ROW",          "ROWS",
    "SELECT",       "SESSION_USER", "SET",          "SOME",         "TABLE",
    "THEN",         "TO",           "TRUE",         "TRUNCATE",     "UNION",
    "UNIQUE",       "UPDATE",       "USING",        "VALUES",       "VIEW",
    "WHEN",         "WHERE",        "WINDOW",       "WITH"};

// SOME is in the base list too. Overlaps like this do no harm, since the set keeps one copy, so a
// list can be edited without checking it against the base.
constexpr std::string_view kCommon[] = {"ANALYZE",   "ARRAY",       "BOTH",      "CUBE",           "GROUPING",
                                        "LATERAL",   "LEADING",     "LOCALTIME", "LOCALTIMESTAMP", "OVER",
                                        "PARTITION", "QUALIFY",     "RANGE",     "ROLLUP",         "SIMILAR",
                                        "SOME",      "TABLESAMPLE", "TRAILING"};
// Several of these are operators written as words. In PostgreSQL, SELECT a isnull tests a for NULL
// instead of naming the column isnull, so such an alias keeps its meaning only when quoted.
constexpr std::string_view kPostgres[] = {
    "ANALYSE",      "ANALYZE",   "ARRAY",          "AUTHORIZATION", "BINARY",    "BOTH",     "COLLATE",
    "CONCURRENTLY", "DO",        "FREEZE",         "ILIKE",         "INITIALLY", "ISNULL",   "LATERAL",
    "LEADING",      "LOCALTIME", "LOCALTIMESTAMP", "NOTNULL",       "ONLY",      "OVERLAPS", "PLACING",
    "SIMILAR",      "SYMMETRIC", "TABLESAMPLE",    "TRAILING",      "VARIADIC",  "VERBOSE"};
// DIV, MOD, XOR, REGEXP and RLIKE are operators in MySQL, and the words joined by an underscore,
// such as DAY_HOUR, are partly interval units. The underscore is part of the entry: day_hour
// passes the character test as a plain name and is caught by this list alone.
constexpr std::string_view kMySql[] = {"ANALYZE",
                                       "BOTH",
                                       "CHANGE",
                                       "CONDITION",
                                       "DATABASES",
                                       "DAY_HOUR",
                                       "DAY_MICROSECOND",
                                       "DAY_MINUTE",
                                       "DAY_SECOND",
                                       "DELAYED",
                                       "DETERMINISTIC",
                                       "DIV",
                                       "DUAL",
                                       "EACH",
                                       "ELSEIF",
                                       "ENCLOSED",
                                       "EXPLAIN",
                                       "FLOAT4",
                                       "FLOAT8",
                                       "FORCE",
                                       "HOUR_MICROSECOND",
                                       "HOUR_MINUTE",
                                       "HOUR_SECOND",
                                       "IGNORE",
                                       "INFILE",
                                       "INT1",
                                       "INT2",
                                       "INT3",
                                       "INT4",
                                       "INT8",
                                       "ITERATE",
                                       "KEYS",
                                       "KILL",
                                       "LEADING",
                                       "LEAVE",
                                       "LINES",
                                       "LOAD",
                                       "LOCK",
                                       "LONG",
                                       "LONGBLOB",
                                       "LONGTEXT",
                                       "LOOP",
                                       "LOW_PRIORITY",
                                       "MATCH",
                                       "MEDIUMBLOB",
                                       "MEDIUMINT",
                                       "MEDIUMTEXT",
                                       "MINUTE_MICROSECOND",
                                       "MINUTE_SECOND",
                                       "MOD",
                                       "MODIFIES",
                                       "NO_WRITE_TO_BINLOG",
                                       "OPTIMIZE",
                                       "OPTIONALLY",
                                       "OUT",
                                       "OUTFILE",
                                       "PURGE",
                                       "READS",
                                       "REGEXP",
                                       "RELEASE",
                                       "RENAME",
                                       "REPEAT",
                                       "REQUIRE",
                                       "RESIGNAL",
                                       "RETURN",
                                       "REVOKE",
                                       "RLIKE",
                                       "SCHEMA",
                                       "SCHEMAS",
                                       "SECOND_MICROSECOND",
                                       "SENSITIVE",
                                       "SEPARATOR",
                                       "SHOW",
                                       "SIGNAL",
                                       "SPATIAL",
                                       "SQL",
                                       "SQLEXCEPTION",
                                       "SQLSTATE",
                                       "SQLWARNING",
                                       "SQL_BIG_RESULT",
                                       "SQL_CALC_FOUND_ROWS",
                                       "SQL_SMALL_RESULT",
                                       "SSL",
                                       "STARTING",
                                       "STRAIGHT_JOIN",
                                       "TERMINATED",
                                       "TINYBLOB",
                                       "TINYINT",
                                       "TINYTEXT",
                                       "TRAILING",
                                       "TRIGGER",
                                       "UNDO",
                                       "UNLOCK",
                                       "UNSIGNED",
                                       "USAGE",
                                       "UTC_DATE",
                                       "UTC_TIME",
                                       "UTC_TIMESTAMP",
                                       "VARBINARY",
                                       "VARCHARACTER",
                                       "WHILE",
                                       "WRITE",
                                       "XOR",
                                       "YEAR_MONTH",
                                       "ZEROFILL"};
// Holds window frame words (PRECEDING, FOLLOWING, UNBOUNDED) and type words (STRUCT, ENUM) next to
// clause words. The match is on the whole name, so a column called range is quoted while range_id
// stays as it is.
constexpr std::string_view kBigQuery[] = {"ASSERT_ROWS_MODIFIED",
                                          "COLLATE",
                                          "CONTAINS",
                                          "CUBE",
                                          "DEFINE",
                                          "ENUM",
                                          "EXTRACT",
                                          "FOLLOWING",
                                          "GROUPING",
                                          "GROUPS",
                                          "HASH",
                                          "IGNORE",
                                          "LATERAL",
                                          "LOOKUP",
                                          "MERGE",
                                          "NEW",
                                          "NO",
                                          "NULLS",
                                          "OF",
                                          "OVER",
                                          "PARTITION",
                                          "PRECEDING",
                                          "PROTO",
                                          "RANGE",
                                          "RECURSIVE",
                                          "RESPECT",
                                          "ROLLUP",
                                          "STRUCT",
                                          "TABLESAMPLE",
                                          "TREAT",
                                          "UNBOUNDED",
                                          "WITHIN"};
// MINUS is a set operator in Snowflake and QUALIFY starts a clause. As an unquoted table alias,
// either would be read as the continuation of the query instead of a name.
constexpr std::string_view kSnowflake[] = {
    "ACCOUNT", "BOTH",    "CONNECT",   "FOLLOWING",      "ILIKE", "INCREMENT", "ISSUE",
    "LATERAL", "LEADING", "LOCALTIME", "LOCALTIMESTAMP", "MINUS", "QUALIFY",   "REGEXP",
    "RLIKE",   "SOME",    "START",     "TABLESAMPLE",    "TOP",   "TRAILING",  "TRY_CAST"};
// Stands on its own next to the base list: words shared with the PostgreSQL list, such as ANALYSE,
// PLACING and SIMILAR, are repeated because the lists are not chained.
constexpr std::string_view kDuckDb[] = {"ANALYSE", "ANALYZE",     "ARRAY",          "BOTH",    "LATERAL",
                                        "LEADING", "LOCALTIME",   "LOCALTIMESTAMP", "PLACING", "QUALIFY",
                                        "SIMILAR", "TABLESAMPLE", "TRAILING"};
// CLUSTER, DISTRIBUTE and SORT open clauses of their own in Hive, and LATERAL opens a lateral
// view, so a table alias with one of these names has to be quoted to remain an alias.
constexpr std::string_view kHive[] = {
    "BOTH",        "CLUSTER",  "DISTRIBUTE", "EXCHANGE",  "EXTENDED",  "FUNCTION", "LATERAL",
    "LEADING",     "MACRO",    "OVER",       "PARTITION", "PERCENT",   "RANGE",    "READS",
    "REDUCE",      "REGEXP",   "REVOKE",     "RLIKE",     "ROLLUP",    "SEMI",     "SORT",
    "TABLESAMPLE", "TRAILING", "TRANSFORM",  "UNBOUNDED", "UNIQUEJOIN"};
// LOCALTIME and LOCALTIMESTAMP are called without parentheses. Unquoted, a column of that name
// would yield the current time instead of the column's value, with no error to show it.
constexpr std::string_view kTrino[] = {
    "CUBE",           "DEALLOCATE", "DESCRIBE", "EXECUTE", "EXTRACT", "GROUPING",    "LATERAL", "LOCALTIME",
    "LOCALTIMESTAMP", "NORMALIZE",  "PREPARE",  "ROLLUP",  "SOME",    "TABLESAMPLE", "UESCAPE", "UNNEST"};
// Redshift gets the base words and these, and nothing from the PostgreSQL list, which is why ILIKE
// and SIMILAR appear in both. A word added for PostgreSQL has to be added here as well if Redshift
// needs it.
constexpr std::string_view kRedshift[] = {
    "AZ64",    "BZIP2",    "DELTA",   "DELTA32K", "DISTSTYLE", "ENCODE",   "GZIP",    "ILIKE",
    "LIMIT",   "LUNS",     "LZO",     "LZOP",     "MOSTLY13",  "MOSTLY32", "MOSTLY8", "RAW",
    "SIMILAR", "SNAPSHOT", "SORTKEY", "SYSDATE",  "TOP",       "ZSTD"};
// Many of these begin statements (EXEC, PRINT, WAITFOR) or follow a table (PIVOT, UNPIVOT). A name
// is quoted for being in the list wherever it stands, even in a position where the parser might
// accept it bare.
constexpr std::string_view kTsql[] = {"BACKUP",
                                      "BREAK",
                                      "BROWSE",
                                      "BULK",
                                      "CASCADE",
                                      "CHECKPOINT",
                                      "CLOSE",
                                      "CLUSTERED",
                                      "COALESCE",
                                      "COMPUTE",
                                      "CONTAINS",
                                      "CONTAINSTABLE",
                                      "CONTINUE",
                                      "CONVERT",
                                      "DBCC",
                                      "DEALLOCATE",
                                      "DENY",
                                      "DISK",
                                      "DISTRIBUTED",
                                      "DUMP",
                                      "ERRLVL",
                                      "EXEC",
                                      "EXECUTE",
                                      "EXIT",
                                      "EXTERNAL",
                                      "FILE",
                                      "FILLFACTOR",
                                      "FREETEXT",
                                      "FREETEXTTABLE",
                                      "FUNCTION",
                                      "GOTO",
                                      "HOLDLOCK",
                                      "IDENTITY",
                                      "IDENTITYCOL",
                                      "IDENTITY_INSERT",
                                      "KILL",
                                      "LINENO",
                                      "MERGE",
                                      "NONCLUSTERED",
                                      "NULLIF",
                                      "OF",
                                      "OFF",
                                      "OFFSETS",
                                      "OPEN",
                                      "OPENDATASOURCE",
                                      "OPENQUERY",
                                      "OPENROWSET",
                                      "OPENXML",
                                      "OVER",
                                      "PERCENT",
                                      "PIVOT",
                                      "PLAN",
                                      "PRINT",
                                      "PROC",
                                      "PROCEDURE",
                                      "PUBLIC",
                                      "RAISERROR",
                                      "READ",
                                      "READTEXT",
                                      "RECONFIGURE",
                                      "REPLICATION",
                                      "RESTORE",
                                      "RESTRICT",
                                      "REVERT",
                                      "ROWCOUNT",
                                      "ROWGUIDCOL",
                                      "RULE",
                                      "SAVE",
                                      "SECURITYAUDIT",
                                      "SEMANTICKEYPHRASETABLE",
                                      "SEMANTICSIMILARITYDETAILSTABLE",
                                      "SEMANTICSIMILARITYTABLE",
                                      "SETUSER",
                                      "SHUTDOWN",
                                      "STATISTICS",
                                      "SYSTEM_USER",
                                      "TEXTSIZE",
                                      "TOP",
                                      "TRAN",
                                      "TRANSACTION",
                                      "TRIGGER",
                                      "TSEQUAL",
                                      "UNPIVOT",
                                      "UPDATETEXT",
                                      "WAITFOR",
                                      "WRITETEXT"};
// LEVEL, PRIOR, CONNECT and START belong to Oracle's hierarchical queries, and SYSDATE and UID
// return values without parentheses, so a column with one of these names needs quotes to be read
// as a column.
constexpr std::string_view kOracle[] = {
    "ACCESS",  "AUDIT",      "CLUSTER",   "COMMENT",   "COMPRESS", "CONNECT",    "EXCLUSIVE",
    "FILE",    "IDENTIFIED", "IMMEDIATE", "INCREMENT", "INITIAL",  "LEVEL",      "LOCK",
    "LONG",    "MAXEXTENTS", "MINUS",     "MODE",      "NOAUDIT",  "NOCOMPRESS", "NOWAIT",
    "NUMBER",  "OF",         "OFFLINE",   "ONLINE",    "PCTFREE",  "PRIOR",      "RAW",
    "RENAME",  "RESOURCE",   "REVOKE",    "SHARE",     "SIZE",     "START",      "SUCCESSFUL",
    "SYNONYM", "SYSDATE",    "TRIGGER",   "UID",       "VALIDATE", "VARCHAR2",   "WHENEVER"};
// INF and NAN are number literals in ClickHouse, so a bare column called nan would read as a
// number. ANTI, ASOF, SEMI and GLOBAL can begin a join, which matters for table aliases placed
// right before one.
constexpr std::string_view kClickHouse[] = {"ANTI",     "ARRAY",  "ASOF", "FINAL",        "FORMAT",
                                            "GLOBAL",   "INF",    "KILL", "MATERIALIZED", "NAN",
                                            "PREWHERE", "SAMPLE", "SEMI", "SETTINGS",     "TOP"};

// Taking the array by reference lets N be deduced from the list, so a list can grow or shrink
// without a count or an end marker to keep in step.
template <std::size_t N>
void add_words(std::unordered_set<std::string>& out, const std::string_view (&words)[N]) {
  // Each word is copied into a std::string. emplace is needed because a string_view does not
  // convert to std::string implicitly, so insert(w) would not compile.
  for (std::string_view w : words) out.emplace(w);
}

// Changes the flags in place; an empty vector is simply no work, so callers pass alias lists
// without testing them first.
void quote_all(std::vector<ast::Identifier>& ids, const std::unordered_set<std::string>& reserved) {
  for (ast::Identifier& id : ids) quote_identifier_if_needed(id, reserved);
}

// Takes whatever tests as a bool and dereferences to an identifier. An absent slot stays absent:
// no empty identifier is created for it.
template <class Opt>
void quote_optional(Opt& id, const std::unordered_set<std::string>& reserved) {
  if (id) quote_identifier_if_needed(*id, reserved);
}

// CTEs are records inside the With, not expression nodes, so the tree walk does not meet their
// names by kind. Each node that holds a With has to call this, or a CTE named order would stay
// bare while the table reference to it gets quoted.
void quote_with(ast::With& with, const std::unordered_set<std::string>& reserved) {
  for (ast::Cte& cte : with.ctes) {
    quote_identifier_if_needed(cte.alias, reserved);
    quote_all(cte.columns, reserved);
    quote_all(cte.key_expressions, reserved);
  }
}

// Shared by the two places a lateral view can occur: as a node of its own and as a record in a
// Select's list.
void quote_lateral_view(ast::LateralView& view, const std::unordered_set<std::string>& reserved) {
  quote_optional(view.table_alias, reserved);
  quote_all(view.column_aliases, reserved);
}

// The identifier slots of one node; its child expressions are walked by
// the caller.
void quote_node(Expression& e, const std::unordered_set<std::string>& reserved) {
  // Each case covers the names stored directly in the node. A new kind that carries identifiers
  // needs a case here; without one it falls to the default and its names keep their flags, with no
  // error.
  switch (e.kind()) {
    case Kind::Identifier:
      quote_identifier_if_needed(*e.get_if<Kind::Identifier>(), reserved);
      return;
    // Qualifier and name are judged separately: for t.order only order is marked. A name of * is
    // passed over by the test, so t.* does not turn into a column literally called "*".
    case Kind::Column: {
      auto& c = *e.get_if<Kind::Column>();
      quote_identifier_if_needed(c.name, reserved);
      quote_optional(c.table, reserved);
      return;
    }
    // Each part of a dotted table name gets its own decision. With schema sales and name order,
    // only the name is marked, giving sales."order" in a dialect with double quotes.
    case Kind::Table: {
      auto& t = *e.get_if<Kind::Table>();
      quote_identifier_if_needed(t.name, reserved);
      quote_optional(t.schema, reserved);
      quote_optional(t.catalog, reserved);
      quote_optional(t.alias, reserved);
      quote_all(t.column_aliases, reserved);
      return;
    }
    // The alias name may be empty, for instance when only column aliases are given; the test
    // returns early for it, so no empty quoted name comes out.
    case Kind::Alias: {
      auto& a = *e.get_if<Kind::Alias>();
      quote_identifier_if_needed(a.alias, reserved);
      quote_all(a.column_aliases, reserved);
      return;
    }
    case Kind::Subquery: {
      auto& s = *e.get_if<Kind::Subquery>();
      quote_optional(s.alias, reserved);
      quote_all(s.column_aliases, reserved);
      return;
    }
    // The names in the EXCEPT, REPLACE and RENAME lists are plain records of the star, so this is
    // their one chance to be marked.
    case Kind::Star: {
      auto& s = *e.get_if<Kind::Star>();
      quote_optional(s.table, reserved);
      if (s.except) quote_all(*s.except, reserved);
      // The replacements are Alias records, not Alias nodes, so the Alias case above does not run
      // for them.
      if (s.replace) {
        for (ast::Alias& replacement : *s.replace) quote_identifier_if_needed(replacement.alias, reserved);
      }
      if (s.rename) {
        // The binding is by reference, so the flags are set in the tree and not on copies. Both
        // names count: renaming order to total marks just the old one, renaming total to order
        // just the new one.
        for (auto& [old_name, new_name] : *s.rename) {
          quote_identifier_if_needed(old_name, reserved);
          quote_identifier_if_needed(new_name, reserved);
        }
      }
      return;
    }
    case Kind::Dot:
      quote_identifier_if_needed(e.get_if<Kind::Dot>()->field, reserved);
      return;
    case Kind::LateralView:
      quote_lateral_view(*e.get_if<Kind::LateralView>(), reserved);
      return;
    // A window named in WINDOW is quoted there and where OVER names it.
    case Kind::WindowFunction:
      // The window reference sits in an over record inside the function node, so the Over case
      // below, which serves a standalone node, is not reached through it.
      quote_optional(e.get_if<Kind::WindowFunction>()->over.window_name, reserved);
      return;
    case Kind::Over:
      quote_optional(e.get_if<Kind::Over>()->window_name, reserved);
      return;
    case Kind::Select: {
      auto& s = *e.get_if<Kind::Select>();
      // USING columns are bare identifiers of the join, with no Column node around them, so the
      // Column case does not see them.
      for (ast::Join& join : s.joins) quote_all(join.using_, reserved);
      for (ast::LateralView& view : s.lateral_views) quote_lateral_view(view, reserved);
      if (s.windows) {
        // A named window can itself build on another one, as in WINDOW w AS (rows ...), so both
        // the name being defined and the name inside its definition are marked.
        for (ast::NamedWindow& window : *s.windows) {
          quote_identifier_if_needed(window.name, reserved);
          quote_optional(window.spec.window_name, reserved);
        }
      }
      if (s.with) quote_with(*s.with, reserved);
      return;
    }
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except: {
      // The cast is unchecked and relies on the three kinds sharing the Union payload. Another
      // kind may join this group only if its payload can be read as ast::Union too.
      auto& u = *static_cast<ast::Union*>(e.payload());
      if (u.with) quote_with(*u.with, reserved);
      return;
    }
    // Literals, operators and other kinds without a case pass through unchanged; the caller still
    // goes on to their children.
    default:
      return;
  }
}

}  // namespace

// Builds a new set on each call, copying some hundred words or more. A caller that tests many
// identifiers should fetch it once and pass it along, as quote_reserved_identifiers does.
std::unordered_set<std::string> reserved_keywords(DialectType dialect) {
  std::unordered_set<std::string> words;
  add_words(words, kBase);
  using W = ReservedWords;
  // The list is chosen by a feature value and not by the dialect itself, so dialects can share
  // one. There is no default branch: a value without a case leaves just the base words.
  switch (optimizer_features(dialect).reserved_words) {
    case W::common:
      add_words(words, kCommon);
      break;
    case W::postgresql:
      add_words(words, kPostgres);
      break;
    case W::mysql:
      add_words(words, kMySql);
      break;
    case W::bigquery:
      add_words(words, kBigQuery);
      break;
    case W::snowflake:
      add_words(words, kSnowflake);
      break;
    case W::duckdb:
      add_words(words, kDuckDb);
      break;
    case W::hive:
      add_words(words, kHive);
      break;
    case W::trino:
      add_words(words, kTrino);
      break;
    case W::redshift:
      add_words(words, kRedshift);
      break;
    case W::tsql:
      add_words(words, kTsql);
      break;
    case W::oracle:
      add_words(words, kOracle);
      break;
    case W::clickhouse:
      add_words(words, kClickHouse);
      break;
  }
  return words;
}

// Needs a set of upper-case words, as reserved_keywords returns. The flag is only ever raised
// here: a name that arrives quoted keeps its quotes even when it would read fine without them.
void quote_identifier_if_needed(ast::Identifier& id, const std::unordered_set<std::string>& reserved) {
  // The emptiness check has to come before front() below, which is undefined on an empty string.
  // Skipping * keeps a star from becoming a quoted name.
  if (id.quoted || id.name.empty() || id.name == "*") return;
  const char first = id.name.front();
  // A leading digit is enough to need quotes: 2024_sales is marked, sales_2024 is not.
  bool plain = !(first >= '0' && first <= '9');
  for (char c : id.name) {
    // Compares bytes against ASCII ranges instead of calling isalnum, so the result does not
    // depend on the locale. The bytes of a UTF-8 letter such as é fall outside each range, so a
    // name like café is marked.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) plain = false;
  }
  // The lookup runs only for names that passed the character test, so it upper-cases pure ASCII.
  // For example, Order is plain, becomes ORDER, is found in the base list and is marked; orders
  // becomes ORDERS, which is not in that list.
  if (!plain || reserved.count(unicode_upper(id.name))) id.quoted = true;
}

// Owns the tree by value, edits it in place and hands it back; a caller that wants to keep the
// unmarked tree must pass a copy.
Expression quote_reserved_identifiers(Expression tree, DialectType dialect) {
  const std::unordered_set<std::string> reserved = reserved_keywords(dialect);
  // Holds raw pointers into the tree. They stay valid because the loop sets flags and adds, moves
  // or removes no node; an edit that restructured nodes here would leave pointers dangling.
  // Keeping the stack in a vector also means that deep nesting does not use up the call stack in
  // this loop.
  std::vector<Expression*> stack{&tree};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* node = stack.back();
    stack.pop_back();
    quote_node(*node, reserved);
    // The vector is reused for its capacity and emptied first, so that the loop below pushes this
    // node's children and not those of the node before.
    children.clear();
    collect_children_mut(*node, children);
    // Children come off in reverse order, which makes no difference: the decision for one node
    // does not depend on another's.
    for (Expression* child : children) stack.push_back(child);
  }
  return tree;
}

}  // namespace tarnwick
