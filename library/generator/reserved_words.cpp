// The reserved words of the target dialects: an identifier that is one of
// its target's reserved words is quoted when written.
#include "generator/reserved_words.h"

#include "text.h"

namespace tarnwick {

// Answers whether a name is a reserved word for a target dialect. is_reserved_word asks
// reserved_words_for_target for a word set, then looks the lower-cased name up in it. Some sets
// are written out in full; others copy a base set, insert words and in most cases erase a few, so
// an edit to the default, PostgreSQL or MySQL set also reaches the sets built from it. Each set is
// built on its first use and shared from then on. Entries must be lower case, or the lookup would
// miss them.
const WordSet& reserved_words_default() {
  static const WordSet set{
      "all", "alter", "and", "any", "array", "as", "asc", "at", "authorization", "begin", "between", "both",
      "by", "case", "cast", "check", "collate", "column", "commit", "constraint", "create", "cross", "cube",
      "current", "current_date", "current_time", "current_timestamp", "current_user", "default", "delete",
      "desc", "distinct", "drop", "else", "end", "escape", "except", "execute", "exists", "external", "false",
      "fetch", "filter", "for", "foreign", "from", "full", "function", "grant", "group", "grouping", "having",
      "if", "in", "index", "inner", "insert", "intersect", "interval", "into", "is", "join", "key", "leading",
      "left", "like", "limit", "local", "localtime", "localtimestamp", "match", "merge", "natural", "no",
      "not", "null", "of", "offset", "on", "only", "or", "order", "outer", "over", "partition", "primary",
      "procedure", "range", "references", "right", "rollback", "rollup", "row", "rows", "select",
      "session_user", "set", "some", "table", "tablesample", "then", "to", "trailing", "true", "truncate",
      "union", "unique", "unknown", "update", "user", "using", "values", "view", "when", "where", "window",
      "with",
  };
  // Callers get a reference to the one shared set. Its initialization runs once, even when several
  // threads make the first call together, so no lock is needed here.
  return set;
}

// Written out in full rather than built from the default set, so an edit there does not show up
// here. The two differ both ways: "user" is reserved by default but not for SQLite, while "abort"
// and "glob" are listed only here.
const WordSet& reserved_words_sqlite() {
  static const WordSet set{
      "abort", "action", "add", "after", "all", "alter", "always", "analyze", "and", "as", "asc", "attach",
      "autoincrement", "before", "begin", "between", "by", "cascade", "case", "cast", "check", "collate",
      "column", "commit", "conflict", "constraint", "create", "cross", "current", "current_date",
      "current_time", "current_timestamp", "database", "default", "deferrable", "deferred", "delete", "desc",
      "detach", "distinct", "do", "drop", "each", "else", "end", "escape", "except", "exclude", "exclusive",
      "exists", "explain", "fail", "filter", "first", "following", "for", "foreign", "from", "full",
      "generated", "glob", "group", "groups", "having", "if", "ignore", "immediate", "in", "index", "indexed",
      "initially", "inner", "insert", "instead", "intersect", "into", "is", "isnull", "join", "key", "last",
      "left", "like", "limit", "natural", "no", "not", "nothing", "notnull", "null", "nulls", "of", "offset",
      "on", "or", "order", "others", "outer", "partition", "plan", "pragma", "preceding", "primary", "query",
      "raise", "range", "recursive", "references", "regexp", "reindex", "release", "rename", "replace",
      "restrict", "returning", "right", "rollback", "row", "rows", "savepoint", "select", "set", "table",
      "temp", "temporary", "then", "ties", "to", "transaction", "trigger", "unbounded", "union", "unique",
      "update", "using", "vacuum", "values", "view", "virtual", "when", "where", "window", "with", "without",
  };
  return set;
}

// Independent of the PostgreSQL set: "table" and "offset" are reserved for Redshift, although the
// PostgreSQL set erases both. A word meant for both targets has to be added in both places. The
// list also holds names of compression encodings, such as "lzo" and "bytedict".
const WordSet& reserved_words_redshift() {
  static const WordSet set{
      "aes128", "aes256", "all", "allowoverwrite", "analyse", "analyze", "and", "any", "array", "as", "asc",
      "authorization", "az64", "backup", "between", "binary", "blanksasnull", "both", "bytedict", "bzip2",
      "case", "cast", "check", "collate", "column", "constraint", "create", "credentials", "cross",
      "current_date", "current_time", "current_timestamp", "current_user", "current_user_id", "default",
      "deferrable", "deflate", "defrag", "delta", "delta32k", "desc", "disable", "distinct", "do", "else",
      "emptyasnull", "enable", "encode", "encrypt", "encryption", "end", "except", "explicit", "false", "for",
      "foreign", "freeze", "from", "full", "globaldict256", "globaldict64k", "grant", "group", "gzip",
      "having", "identity", "ignore", "ilike", "in", "initially", "inner", "intersect", "interval", "into",
      "is", "isnull", "join", "leading", "left", "like", "limit", "localtime", "localtimestamp", "lun", "luns",
      "lzo", "lzop", "minus", "mostly16", "mostly32", "mostly8", "natural", "new", "not", "notnull", "null",
      "nulls", "off", "offline", "offset", "oid", "old", "on", "only", "open", "or", "order", "outer",
      "overlaps", "parallel", "partition", "percent", "permissions", "pivot", "placing", "primary", "raw",
      "readratio", "recover", "references", "rejectlog", "resort", "respect", "restore", "right", "select",
      "session_user", "similar", "snapshot", "some", "sysdate", "system", "table", "tag", "tdes", "text255",
      "text32k", "then", "timestamp", "to", "top", "trailing", "true", "truncatecolumns", "type", "union",
      "unique", "unnest", "unpivot", "user", "using", "verbose", "wallet", "when", "where", "with", "without",
  };
  return set;
}

// Shares nothing with the MySQL or default sets. "rank" and "row_number" are reserved here but not
// for MySQL, and "offset", which is in the default set, is absent. A change to either of those
// sets therefore has no effect on StarRocks.
const WordSet& reserved_words_starrocks() {
  static const WordSet set{
      "add", "all", "alter", "analyze", "and", "array", "as", "asc", "between", "bigint", "bitmap", "both",
      "by", "case", "char", "character", "check", "collate", "column", "compaction", "convert", "create",
      "cross", "cube", "current_date", "current_role", "current_time", "current_timestamp", "current_user",
      "database", "databases", "decimal", "decimalv2", "decimal32", "decimal64", "decimal128", "default",
      "deferred", "delete", "dense_rank", "desc", "describe", "distinct", "double", "drop", "dual", "else",
      "except", "exists", "explain", "false", "first_value", "float", "for", "force", "from", "full",
      "function", "grant", "group", "grouping", "grouping_id", "groups", "having", "hll", "host", "if",
      "ignore", "immediate", "in", "index", "infile", "inner", "insert", "int", "integer", "intersect", "into",
      "is", "join", "json", "key", "keys", "kill", "lag", "largeint", "last_value", "lateral", "lead", "left",
      "like", "limit", "load", "localtime", "localtimestamp", "maxvalue", "minus", "mod", "not", "ntile",
      "null", "on", "or", "order", "outer", "outfile", "over", "partition", "percentile", "primary",
      "procedure", "qualify", "range", "rank", "read", "regexp", "release", "rename", "replace", "revoke",
      "right", "rlike", "row", "row_number", "rows", "schema", "schemas", "select", "set", "set_var", "show",
      "smallint", "system", "table", "terminated", "text", "then", "tinyint", "to", "true", "union", "unique",
      "unsigned", "update", "use", "using", "values", "varchar", "when", "where", "with",
  };
  return set;
}

// Five words of the default set are dropped, so a column called offset is not reserved for
// PostgreSQL or the dialects that share this set, though it is for those on the default set.
// DuckDB builds on this result, so a change here reaches it as well.
const WordSet& reserved_words_postgresql() {
  // The lambda runs once, during the initialization of the static, which lets the set be edited
  // while it is built and still be const afterwards. A base function must never call back into a
  // set derived from it: that would re-enter an initialization still in progress.
  static const WordSet set = [] {
    // This is a copy, because the function returns a const reference and s is a value. The
    // insertions and removals below leave the shared default set as it was.
    WordSet s = reserved_words_default();
    s.insert({
        "analyse", "analyze", "asymmetric", "binary", "collation", "concurrently", "current_catalog",
        "current_role", "current_schema", "deferrable", "do", "freeze", "ilike", "initially", "isnull",
        "lateral", "notnull", "placing", "returning", "similar", "symmetric", "variadic", "verbose",
    });
    // Removed after the insertions, so these are absent whatever the base holds.
    for (std::string_view w : {"default", "interval", "match", "offset", "table"}) s.erase(w);
    return s;
  }();
  return set;
}

// Goes through two layers, default and then PostgreSQL. Take three words: "table" is erased for
// PostgreSQL and inserted again here, so it is reserved; "offset" is erased there and not put
// back, so it is not; "at" survives PostgreSQL and is erased here.
const WordSet& reserved_words_duckdb() {
  static const WordSet set = [] {
    // The first call may set off a chain, since the PostgreSQL set is built first if it does not
    // exist yet, and the default set before that.
    WordSet s = reserved_words_postgresql();
    // "table" has to be listed although the default set holds it, because the PostgreSQL step has
    // already erased it.
    s.insert({
        "anti", "asof", "columns", "describe", "groups", "macro", "pivot", "pivot_longer", "pivot_wider",
        "qualify", "replace", "respect", "semi", "show", "table", "unpivot",
    });
    // Removed after the insertions, so these are absent whatever the base holds.
    for (std::string_view w : {"at", "key", "range", "row", "values"}) s.erase(w);
    return s;
  }();
  return set;
}

// Adds words such as "struct", "unnest" and "qualify" to the default set and drops six. A column
// called index or key is therefore not reserved here, while "hash" and "groups", which the default
// set lacks, are.
const WordSet& reserved_words_bigquery() {
  static const WordSet set = [] {
    WordSet s = reserved_words_default();
    s.insert({
        "assert_rows_modified", "contains", "define", "enum", "exclude", "following", "groups", "hash",
        "ignore", "lateral", "lookup", "new", "nulls", "preceding", "proto", "qualify", "recursive", "respect",
        "struct", "treat", "unbounded", "unnest", "within",
    });
    // Removed after the insertions, so these are absent whatever the base holds.
    for (std::string_view w : {"grant", "key", "index", "offset", "values", "table"}) s.erase(w);
    return s;
  }();
  return set;
}

// Only "key" is dropped from the default set, so "table", "offset" and "values" stay reserved,
// unlike in the BigQuery set. Presto and Athena use this set too.
const WordSet& reserved_words_trino() {
  static const WordSet set = [] {
    WordSet s = reserved_words_default();
    s.insert({
        "current_catalog", "current_path", "current_role", "current_schema", "deallocate", "describe",
        "extract", "json_array", "json_exists", "json_object", "json_query", "json_table", "json_value",
        "listagg", "normalize", "prepare", "recursive", "skip", "trim", "uescape", "unnest",
    });
    // Removed after the insertions, so these are absent whatever the base holds.
    for (std::string_view w : {"key"}) s.erase(w);
    return s;
  }();
  return set;
}

// Serves MySQL and TiDB directly and is the starting point for Doris and SingleStore. A word added
// or erased here changes all four targets, unless the derived set inserts or erases the same word
// itself.
const WordSet& reserved_words_mysql() {
  static const WordSet set = [] {
    WordSet s = reserved_words_default();
    s.insert({
        "accessible", "add", "analyze", "asensitive", "before", "bigint", "binary", "blob", "call", "cascade",
        "change", "char", "character", "condition", "continue", "convert", "cursor", "database", "databases",
        "day_hour", "day_microsecond", "day_minute", "day_second", "dec", "decimal", "declare", "delayed",
        "describe", "deterministic", "distinctrow", "div", "double", "dual", "each", "elseif", "enclosed",
        "escaped", "exit", "explain", "float", "float4", "float8", "force", "get", "high_priority",
        "hour_microsecond", "hour_minute", "hour_second", "ignore", "infile", "inout", "insensitive", "int",
        "int1", "int2", "int3", "int4", "int8", "integer", "iterate", "keys", "kill", "leave", "linear",
        "lines", "load", "lock", "long", "longblob", "longtext", "loop", "low_priority",
        "master_ssl_verify_server_cert", "maxvalue", "mediumblob", "mediumint", "mediumtext", "middleint",
        "minute_microsecond", "minute_second", "mod", "modifies", "no_write_to_binlog", "numeric", "optimize",
        "option", "optionally", "out", "outfile", "precision", "purge", "read", "reads", "real", "regexp",
        "release", "rename", "repeat", "replace", "require", "resignal", "restrict", "return", "revoke",
        "rlike", "schema", "schemas", "second_microsecond", "sensitive", "separator", "show", "signal",
        "smallint", "spatial", "specific", "sql", "sql_big_result", "sql_calc_found_rows", "sql_small_result",
        "sqlexception", "sqlstate", "sqlwarning", "ssl", "starting", "straight_join", "terminated", "text",
        "tinyblob", "tinyint", "tinytext", "trigger", "undo", "unlock", "unsigned", "usage", "utc_date",
        "utc_time", "utc_timestamp", "varbinary", "varchar", "varcharacter", "varying", "while", "write",
        "xor", "year_month", "zerofill",
    });
    // Removed after the insertions, so these are absent whatever the base holds.
    for (std::string_view w : {"table"}) s.erase(w);
    return s;
  }();
  return set;
}

// Starts from the finished MySQL set, so what was erased there is missing here too unless it is
// inserted again. The additions include everyday column names: "name", "date" and "value" are
// reserved for Doris but not for MySQL.
const WordSet& reserved_words_doris() {
  static const WordSet set = [] {
    WordSet s = reserved_words_mysql();
    s.insert({
        "aggregate", "anti", "backend", "backup", "bitmap", "boolean", "broker", "buckets", "cached", "cancel",
        "catalog", "charset", "cluster", "collation", "columns", "comment", "config", "connection", "count",
        "data", "date", "datetime", "day", "deferred", "distributed", "dynamic", "enable", "events", "export",
        "fields", "first", "follower", "format", "free", "frontend", "functions", "global", "grants", "hash",
        "help", "hour", "install", "intermediate", "json", "label", "last", "less", "level", "link",
        "location", "max", "min", "minute", "modify", "month", "name", "names", "negative", "nulls",
        "observer", "open", "overwrite", "password", "path", "plan", "plugin", "plugins", "policy", "process",
        "properties", "property", "query", "quota", "recover", "refresh", "repair", "replica", "repository",
        "resource", "restore", "resume", "role", "roles", "routine", "sample", "second", "semi", "session",
        "signed", "snapshot", "start", "stats", "status", "stop", "stream", "string", "sum", "tables",
        "tablet", "temporary", "timestamp", "transaction", "trash", "trim", "type", "value", "variables",
        "verbose", "version", "warnings", "week", "work", "year",
    });
    // Nothing is erased for this target, so the set is the MySQL one plus the words above.
    return s;
  }();
  return set;
}

// Also built on the MySQL set, with many function names added, so "floor" and "round" are reserved
// here but not for MySQL. "all" goes the other way: it comes in from the default set through MySQL
// and is erased at the end.
const WordSet& reserved_words_singlestore() {
  static const WordSet set = [] {
    WordSet s = reserved_words_mysql();
    s.insert({
        "abs", "account", "acos", "adddate", "addtime", "admin", "aes_decrypt", "aes_encrypt", "aggregate",
        "aggregates", "aggregator", "anti_join", "any_value", "approx_count_distinct", "approx_percentile",
        "arrange", "arrangement", "asin", "atan", "atan2", "attach", "autostats", "avro", "background",
        "backup", "batch", "batches", "boot_strapping", "ceil", "ceiling", "coercibility", "columnar",
        "columnstore", "compile", "concurrent", "connection_id", "cos", "cot", "current_security_groups",
        "current_security_roles", "dayname", "dayofmonth", "dayofweek", "dayofyear", "degrees", "dot_product",
        "dump", "durability", "earliest", "echo", "election", "euclidean_distance", "exp", "extractor",
        "extractors", "floor", "foreground", "found_rows", "from_base64", "from_days", "from_unixtime", "fs",
        "fulltext", "gc", "gcs", "geography", "geography_area", "geography_contains", "geography_distance",
        "geography_intersects", "geography_latitude", "geography_length", "geography_longitude",
        "geographypoint", "geography_point", "geography_within_distance", "geometry", "geometry_area",
        "geometry_contains", "geometry_distance", "geometry_filter", "geometry_intersects", "geometry_length",
        "geometrypoint", "geometry_point", "geometry_within_distance", "geometry_x", "geometry_y", "greatest",
        "groups", "group_concat", "gzip", "hdfs", "hex", "highlight", "ifnull", "ilike", "inet_aton",
        "inet_ntoa", "inet6_aton", "inet6_ntoa", "initcap", "instr", "interpreter_mode", "isnull", "json",
        "json_agg", "json_array_contains_double", "json_array_contains_json", "json_array_contains_string",
        "json_delete_key", "json_extract_double", "json_extract_json", "json_extract_string",
        "json_extract_bigint", "json_get_type", "json_length", "json_set_double", "json_set_json",
        "json_set_string", "kafka", "lag", "last_day", "last_insert_id", "latest", "lcase", "lead", "leaf",
        "least", "leaves", "length", "license", "links", "llvm", "ln", "locate", "log", "log10", "log2",
        "lpad", "lz4", "management", "mbc", "md5", "median", "memsql", "memsql_deserialize",
        "memsql_serialize", "metadata", "microsecond", "minute", "model", "monthname", "months_between", "mpl",
        "namespace", "node", "noparam", "now", "nth_value", "ntile", "nullcols", "nullif", "object",
        "octet_length", "offsets", "online", "optimizer", "orphan", "parquet", "partitions", "pause",
        "percentile_cont", "percentile_disc", "periodic", "persisted", "pi", "pipeline", "pipelines",
        "plancache", "plugins", "pool", "pools", "pow", "power", "process", "processlist", "profile",
        "profiles", "quarter", "queries", "query", "radians", "rand", "record", "reduce", "redundancy",
        "regexp_match", "regexp_substr", "remote", "replication", "resource", "resource_pool", "restore",
        "retry", "role", "roles", "round", "rpad", "rtrim", "running", "s3", "scalar", "sec_to_time", "second",
        "security_lists_intersect", "semi_join", "sha", "sha1", "sha2", "shard", "sharded", "sharded_id",
        "sigmoid", "sign", "sin", "skip", "sleep", "snapshot", "soname", "sparse", "spatial_check_index",
        "split", "sqrt", "standalone", "std", "stddev", "stddev_pop", "stddev_samp", "stop", "str_to_date",
        "subdate", "substr", "substring_index", "success", "synchronize", "table_checksum", "tan", "task",
        "timediff", "time_bucket", "time_format", "time_to_sec", "timestampadd", "timestampdiff", "to_base64",
        "to_char", "to_date", "to_days", "to_json", "to_number", "to_seconds", "to_timestamp", "tracelogs",
        "transform", "trim", "trunc", "ucase", "unhex", "unix_timestamp", "vacuum", "variance", "var_pop",
        "var_samp", "vector_sub", "voting", "week", "weekday", "weekofyear", "workload", "year",
    });
    // Removed after the insertions, so these are absent whatever the base holds.
    for (std::string_view w : {"all"}) s.erase(w);
    return s;
  }();
  return set;
}

// Returns a pointer so that it can say "no list" with nullptr, which differs from returning the
// default set. The pointer refers to a static set, so the caller must not delete it and may keep
// it. A new dialect needs a case here, or it falls to the last branch and has no reserved words.
const WordSet* reserved_words_for_target(std::optional<DialectType> target) {
  // Without a target there is no list to check against, so no name counts as reserved.
  if (!target) return nullptr;
  switch (*target) {
    case DialectType::PostgreSQL:
    case DialectType::Materialize:
    case DialectType::RisingWave:
    case DialectType::CockroachDB:
      return &reserved_words_postgresql();
    case DialectType::MySQL:
    case DialectType::TiDB:
      return &reserved_words_mysql();
    case DialectType::BigQuery:
      return &reserved_words_bigquery();
    case DialectType::DuckDB:
      return &reserved_words_duckdb();
    case DialectType::SQLite:
      return &reserved_words_sqlite();
    case DialectType::Trino:
    case DialectType::Presto:
    case DialectType::Athena:
      return &reserved_words_trino();
    // Redshift has its own case and is not grouped with the PostgreSQL family above, because its
    // list is a separate one.
    case DialectType::Redshift:
      return &reserved_words_redshift();
    case DialectType::Doris:
      return &reserved_words_doris();
    case DialectType::StarRocks:
      return &reserved_words_starrocks();
    case DialectType::SingleStore:
      return &reserved_words_singlestore();
    // These nine dialects use the default set unchanged. Giving one of them words of its own means
    // a new set built from a copy; editing the default set would also alter the sets derived from
    // it.
    case DialectType::Druid:
    case DialectType::Tableau:
    case DialectType::Dune:
    case DialectType::Drill:
    case DialectType::Dremio:
    case DialectType::Exasol:
    case DialectType::DataFusion:
    case DialectType::Hana:
    case DialectType::Vertica:
      return &reserved_words_default();
    // Dialects not named above get nullptr, not the default set, so is_reserved_word returns false
    // for them even with a word like "select".
    default:
      return nullptr;
  }
}

// The comparison ignores ASCII letter case by folding the name first. "User" becomes "user", which
// is found for Vertica through the default set but not for SQLite. An empty name is never
// reserved, since no list holds an empty word.
bool is_reserved_word(std::string_view name, std::optional<DialectType> target) {
  // This bound matches the size of the buffer below and must change together with it, as folding a
  // longer name would write past the end. Exactly 128 characters still fit. No real match is lost,
  // since the listed words are far shorter.
  if (name.size() > 128) return false;
  const WordSet* set = reserved_words_for_target(target);
  if (!set) return false;
  // The folded copy goes on the stack, so a check made for each identifier written does not need a
  // heap string for it.
  char buffer[128];
  return set->contains(fold_lower_into(name, buffer));
}

}  // namespace tarnwick
