// Error constructors, small parser-only values, word tests, TiDB option
// comments and the name tables shared by the parsers (node builders are
// tree/build.h).
#include <algorithm>
#include <array>
#include <cctype>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"

namespace tarnwick {

// A present expression is moved out and returned unchanged; an absent one becomes an interval node
// whose value is the string literal "1" and whose unit is Day, so the caller gets a usable
// expression either way.
Expression expression_or_interval_one(std::optional<Expression> e) {
  if (e) return std::move(*e);
  ast::Interval iv;
  iv.this_ = make_string_literal("1");
  iv.unit = ast::IntervalUnitSpec(ast::IntervalUnitSpec::Simple{ast::IntervalUnit::Day, false});
  return Expression::make<Kind::Interval>(std::move(iv));
}

// Only an absent kind takes the default; a present but empty string is passed through as it is.
std::string index_kind_or_columnstore(std::optional<std::string> kind) {
  return kind ? std::move(*kind) : std::string("COLUMNSTORE");
}

// ============================================================ errors

Error expected_data_type_error() { return Error::parse("Expected DataType", 0, 0, 0, 0); }

Error generate_error(std::string message) { return Error::generate(std::move(message)); }

Error unsupported_error(std::string feature, std::string dialect) {
  return Error::unsupported(std::move(feature), std::move(dialect));
}

Error unsupported_in_vertica_error(std::string feature) {
  return Error::unsupported(std::move(feature), "vertica");
}

// The detail goes inside the parentheses of the feature text, so a detail of "width" reads
// "PostgreSQL format() (width)"; the dialect is reported by its name rather than as the enum
// value.
Error unsupported_postgres_format_error(DialectType dialect, std::string_view detail) {
  std::string feature = "PostgreSQL format() (";
  feature += detail;
  feature += ')';
  return Error::unsupported(std::move(feature), std::string(dialect_name(dialect)));
}

// ============================================================ small builders

std::optional<ast::PseudocolumnKind> pseudocolumn_kind(std::string_view name) {
  if (word_equal(name, "ROWNUM")) return ast::PseudocolumnKind::Rownum;
  if (word_equal(name, "ROWID")) return ast::PseudocolumnKind::Rowid;
  if (word_equal(name, "LEVEL")) return ast::PseudocolumnKind::Level;
  if (word_equal(name, "SYSDATE")) return ast::PseudocolumnKind::Sysdate;
  if (word_equal(name, "OBJECT_ID")) return ast::PseudocolumnKind::ObjectId;
  if (word_equal(name, "OBJECT_VALUE")) return ast::PseudocolumnKind::ObjectValue;
  return std::nullopt;
}

// Reduces a limit to its bare inner expression when the wrapper carries nothing else. With a
// percent marker or comments the whole Limit node is kept, because unwrapping it would lose them.
// Callers must therefore accept either a Limit node or any other expression.
Expression limit_into_expression(ast::Limit limit) {
  if (limit.percent || !limit.comments.empty()) return Expression::make<Kind::Limit>(std::move(limit));
  return std::move(limit.this_);
}

namespace {
// Sorted byte-wise (std::string_view ordering): binary search applies.
constexpr std::array<std::string_view, 266> kHanaFunctionNames = {
    "ABAP_ALPHANUM",
    "ABAP_DF16RAW_TO_SMALLDECIMAL",
    "ABAP_DF34RAW_TO_DECIMAL",
    "ABAP_LOWER",
    "ABAP_NUMC",
    "ABAP_UPPER",
    "ABS",
    "ACOS",
    "ADD_DAYS",
    "ADD_MONTHS",
    "ADD_MONTHS_LAST",
    "ADD_NANO100",
    "ADD_SECONDS",
    "ADD_WORKDAYS",
    "ADD_YEARS",
    "AI",
    "AI_TEXT_COMPLETION",
    "ALLOW_PRECISION_LOSS",
    "ASCII",
    "ASIN",
    "ATAN",
    "ATAN2",
    "AUTO_CORR",
    "AVG",
    "BINNING",
    "BINTOHEX",
    "BINTONHEX",
    "BINTOSTR",
    "BITAND",
    "BITCOUNT",
    "BITNOT",
    "BITOR",
    "BITSET",
    "BITUNSET",
    "BITXOR",
    "CARDINALITY",
    "CAST",
    "CEIL",
    "CHAR",
    "COALESCE",
    "CONCAT",
    "CONCAT_NAZ",
    "CONVERT_CURRENCY",
    "CONVERT_UNIT",
    "CORR",
    "CORR_SPEARMAN",
    "COS",
    "COSH",
    "COSINE_SIMILARITY",
    "COT",
    "COUNT",
    "CROSS_CORR",
    "CUBIC_SPLINE_APPROX",
    "CUME_DIST",
    "CURRENT_CONNECTION",
    "CURRENT_DATABASE",
    "CURRENT_DATE",
    "CURRENT_IDENTITY_VALUE",
    "CURRENT_MVCC_SNAPSHOT_TIMESTAMP",
    "CURRENT_OBJECT_SCHEMA",
    "CURRENT_ROLEGROUP",
    "CURRENT_SCHEMA",
    "CURRENT_SITE_ID",
    "CURRENT_TIME",
    "CURRENT_TIMESTAMP",
    "CURRENT_TRANSACTION_ISOLATION_LEVEL",
    "CURRENT_UPDATE_STATEMENT_SEQUENCE",
    "CURRENT_UPDATE_TRANSACTION",
    "CURRENT_USER",
    "CURRENT_USERGROUP",
    "CURRENT_USER_ID",
    "CURRENT_UTCDATE",
    "CURRENT_UTCTIME",
    "CURRENT_UTCTIMESTAMP",
    "DAYNAME",
    "DAYOFMONTH",
    "DAYOFYEAR",
    "DAYS_BETWEEN",
    "DENSE_RANK",
    "DFT",
    "ESCAPE_DOUBLE_QUOTES",
    "ESCAPE_SINGLE_QUOTES",
    "EXP",
    "EXPRESSION_MACRO",
    "EXTRACT",
    "FIRST_VALUE",
    "FLOOR",
    "GENERATE_PASSWORD",
    "GET_DELTA_LAKE_TABLE_CHANGES",
    "GET_DELTA_LAKE_TABLE_VERSION",
    "GREATEST",
    "GROUPING",
    "GROUPING_ID",
    "GROUP_SCORE",
    "HAMMING_DISTANCE",
    "HASH_MD5",
    "HASH_SHA256",
    "HEXTOBIN",
    "HEXTONUM",
    "HOUR",
    "IFNULL",
    "INDEXING_ERROR_CODE",
    "INDEXING_ERROR_MESSAGE",
    "INDEXING_STATUS",
    "INITCAP",
    "ISOWEEK",
    "IS_SQL_INJECTION_SAFE",
    "JSON",
    "JSON_QUERY",
    "JSON_TABLE",
    "JSON_VALUE",
    "L2DISTANCE",
    "L2NORM",
    "L2NORMALIZE",
    "LAG",
    "LANGUAGE",
    "LAST_DAY",
    "LAST_VALUE",
    "LCASE",
    "LEAD",
    "LEAST",
    "LEFT",
    "LENGTH",
    "LINEAR_APPROX",
    "LN",
    "LOCALTOUTC",
    "LOCATE",
    "LOCATE_REGEXPR",
    "LOG",
    "LOWER",
    "LPAD",
    "LTRIM",
    "MAP",
    "MAX",
    "MEDIAN",
    "MEMBER_AT",
    "MIMETYPE",
    "MIN",
    "MINUTE",
    "MOD",
    "MONTH",
    "MONTHNAME",
    "MONTHS_BETWEEN",
    "NANO100_BETWEEN",
    "NCHAR",
    "NDIV0",
    "NEWUID",
    "NEXT_DAY",
    "NORMALIZE",
    "NOW",
    "NTH_VALUE",
    "NTILE",
    "NULLIF",
    "NUMTOHEX",
    "OCCURRENCES_REGEXPR",
    "PARSE_CERTIFICATES",
    "PARSE_JSON",
    "PARTITION_ALLOCATION",
    "PARTITION_HASH",
    "PERCENTILE_CONT",
    "PERCENTILE_DISC",
    "PERCENT_RANK",
    "PLAINTEXT",
    "POWER",
    "QUARTER",
    "RAND",
    "RANDOM_PARTITION",
    "RAND_SECURE",
    "RANK",
    "RECORD_COMMIT_TIMESTAMP",
    "RECORD_ID",
    "REPLACE",
    "REPLACE_REGEXPR",
    "RESULT_CACHE_ID",
    "RESULT_CACHE_REFRESH_TIME",
    "RIGHT",
    "ROUND",
    "ROW_NUMBER",
    "RPAD",
    "RTRIM",
    "SCORE",
    "SECOND",
    "SECONDS_BETWEEN",
    "SERIES_DISAGGREGATE",
    "SERIES_ELEMENT_TO_PERIOD",
    "SERIES_FILTER",
    "SERIES_GENERATE",
    "SERIES_PERIOD_TO_ELEMENT",
    "SERIES_ROUND",
    "SESSION_CONTEXT",
    "SESSION_USER",
    "SIGN",
    "SIN",
    "SINH",
    "SOUNDEX",
    "SQL",
    "SQRT",
    "STATEMENT_EXECUTION_HOST",
    "STATEMENT_EXECUTION_PORT",
    "STDDEV",
    "STDDEV_POP",
    "STDDEV_SAMP",
    "STRING_AGG",
    "STRTOBIN",
    "SUBARRAY",
    "SUBSTR",
    "SUBSTRING",
    "SUBSTRING_REGEXPR",
    "SUBSTR_AFTER",
    "SUBSTR_BEFORE",
    "SUBSTR_REGEXPR",
    "SUBVECTOR",
    "SUM",
    "SYSUUID",
    "TAN",
    "TANH",
    "TO_ALPHANUM",
    "TO_ARRAY",
    "TO_BIGINT",
    "TO_BINARY",
    "TO_BLOB",
    "TO_BOOLEAN",
    "TO_CLOB",
    "TO_DATE",
    "TO_DATS",
    "TO_DECIMAL",
    "TO_DOUBLE",
    "TO_FIXEDCHAR",
    "TO_HALF_VECTOR",
    "TO_INT",
    "TO_INTEGER",
    "TO_NCLOB",
    "TO_NVARCHAR",
    "TO_REAL",
    "TO_REAL_VECTOR",
    "TO_SECONDDATE",
    "TO_SMALLDECIMAL",
    "TO_SMALLINT",
    "TO_TIME",
    "TO_TIMESTAMP",
    "TO_TINYINT",
    "TO_VARBINARY",
    "TO_VARCHAR",
    "TRIM",
    "TRIM_ARRAY",
    "UCASE",
    "UMINUS",
    "UNICODE",
    "UPPER",
    "UTCTOLOCAL",
    "VALIDATE_USERGROUP_CONNECT_RESTRICTION",
    "VALIDATE_USERGROUP_CONNECT_RESTRICTION_DETAILS",
    "VAR",
    "VAR_POP",
    "VAR_SAMP",
    "VECTOR_EMBEDDING",
    "WEEK",
    "WEEKDAY",
    "WEIGHTED_AVG",
    "WIDTH_BUCKET",
    "WORKDAYS_BETWEEN",
    "XMLEXTRACT",
    "XMLEXTRACTVALUE",
    "XMLTABLE",
    "YEAR",
    "YEARS_BETWEEN",
};

// Not in byte order (SUBSTR_REGEXPR stands before ST_GEOMFROMWKB), so this table has to be
// searched linearly. The declared size must equal the number of names: a larger one would leave
// empty entries at the end, and an empty name would then match.
constexpr std::array<std::string_view, 18> kHanaSeriesNames = {
    "SUBSTR_REGEXPR",
    "ST_GEOMFROMWKB",
    "ST_GEOMFROMTEXT",
    "SERIES_GENERATE_DATE",
    "SERIES_GENERATE_TIME",
    "SERIES_GENERATE_INTEGER",
    "SERIES_GENERATE_DECIMAL",
    "SERIES_GENERATE_TIMESTAMP",
    "SERIES_DISAGGREGATE_DATE",
    "SERIES_DISAGGREGATE_TIME",
    "SERIES_DISAGGREGATE_BIGINT",
    "SERIES_DISAGGREGATE_DECIMAL",
    "SERIES_DISAGGREGATE_INTEGER",
    "SERIES_DISAGGREGATE_TINYINT",
    "SERIES_DISAGGREGATE_SMALLINT",
    "SERIES_DISAGGREGATE_TIMESTAMP",
    "SERIES_DISAGGREGATE_SECONDDATE",
    "SERIES_DISAGGREGATE_SMALLDECIMAL",
};
}  // namespace

// Both lookups compare bytes exactly, so the name must already be in upper case: "ABS" is found,
// "abs" is not.
bool is_hana_abap_function_name(std::string_view name) {
  // Binary search depends on the table's byte order, in which '_' sorts after the capital letters:
  // SUBSTRING comes before SUBSTR_AFTER, and CURRENT_USERGROUP before CURRENT_USER_ID. A name
  // added out of order can make lookups miss it or its neighbours.
  if (std::binary_search(kHanaFunctionNames.begin(), kHanaFunctionNames.end(), name)) return true;
  return std::find(kHanaSeriesNames.begin(), kHanaSeriesNames.end(), name) != kHanaSeriesNames.end();
}

// ============================================================ word tests

bool is_date_part_name(const std::optional<std::string>& text) {
  // Absent text is not a date part. The comparisons that follow are exact, so only the upper-case
  // spellings match.
  if (!text) return false;
  return *text == "DAY" || *text == "WEEK" || *text == "YEAR" || *text == "MONTH" || *text == "QUARTER";
}

// A null token is accepted and gives false, so callers can pass the result of a lookahead without
// testing it first.
bool is_time_or_local_word(const Token* token) {
  if (!token) return false;
  return word_equal(token->text(), "TIME") || word_equal(token->text(), "LOCAL");
}

bool is_array_agg_name(std::string_view text) { return word_equal(text, "ARRAY_AGG"); }

// Turns ARRAY_AGG into an absent name and hands back any other text, including an already absent
// one, unchanged. A caller can't tell from the result which of the two absent cases it had.
std::optional<std::string> drop_array_agg_name(std::optional<std::string> text) {
  if (text && is_array_agg_name(*text)) return std::nullopt;
  return text;
}

// Absent text matches neither name, even if one of them is empty. The comparison is exact, with no
// case folding.
bool equals_either_name(const std::optional<std::string>& text, std::string_view a, std::string_view b) {
  return text && (*text == a || *text == b);
}

// ============================================================ TiDB comments

namespace {
// A fixed set of six characters, so the answer does not vary with the C locale.
bool is_ascii_space(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length in bytes of a Unicode white-space character at the front of `s`,
// or 0 when there is none.
std::size_t leading_unicode_space(std::string_view s) {
  if (s.empty()) return 0;
  // Plain char may be signed, in which case a byte such as 0xC2 would be negative and never equal
  // the constants below.
  const auto c0 = static_cast<unsigned char>(s[0]);
  if (is_ascii_space(c0)) return 1;
  // Two-byte UTF-8 forms: C2 85 is U+0085 (next line) and C2 A0 is U+00A0 (no-break space). The
  // size test keeps a sequence cut off at the end of the text from being read past its end.
  if (c0 == 0xC2 && s.size() >= 2) {
    const auto c1 = static_cast<unsigned char>(s[1]);
    if (c1 == 0x85 || c1 == 0xA0) return 2;
  }
  // E1 9A 80 is U+1680, the Ogham space mark.
  if (c0 == 0xE1 && s.size() >= 3 && static_cast<unsigned char>(s[1]) == 0x9A &&
      static_cast<unsigned char>(s[2]) == 0x80) {
    return 3;
  }
  if (c0 == 0xE2 && s.size() >= 3) {
    const auto c1 = static_cast<unsigned char>(s[1]);
    const auto c2 = static_cast<unsigned char>(s[2]);
    // E2 80 80 to E2 80 8A are U+2000 to U+200A, the fixed-width spaces; A8 and A9 are the line
    // and paragraph separators U+2028 and U+2029, and AF is the narrow no-break space U+202F.
    // U+200B (E2 80 8B), the zero-width space, is outside the range and does not count.
    if (c1 == 0x80 && ((c2 >= 0x80 && c2 <= 0x8A) || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;
    // E2 81 9F is U+205F, the medium mathematical space.
    if (c1 == 0x81 && c2 == 0x9F) return 3;
  }
  // E3 80 80 is U+3000, the ideographic space.
  if (c0 == 0xE3 && s.size() >= 3 && static_cast<unsigned char>(s[1]) == 0x80 &&
      static_cast<unsigned char>(s[2]) == 0x80) {
    return 3;
  }
  return 0;
}

// Length in bytes of a white-space character at the very end of `s`, or 0. It reuses the forward
// test on the last two and then the last three bytes, so the table of code points exists in one
// place.
std::size_t trailing_unicode_space(std::string_view s) {
  if (s.empty()) return 0;
  if (is_ascii_space(static_cast<unsigned char>(s.back()))) return 1;
  for (std::size_t n : {std::size_t{2}, std::size_t{3}}) {
    // The match must fill the whole tail. For a text ending in C2 A0 'x' the three-byte tail
    // yields 2, not 3, so a space followed by another character is not taken for a trailing one.
    if (s.size() >= n && leading_unicode_space(s.substr(s.size() - n)) == n) return n;
  }
  return 0;
}
}  // namespace

// The result is a view into the caller's bytes and is valid only as long as they are. Text made up
// wholly of white space is used up by the first loop and comes back empty.
std::string_view trim_unicode_space(std::string_view s) {
  for (std::size_t n; (n = leading_unicode_space(s)) != 0;) s.remove_prefix(n);
  for (std::size_t n; (n = trailing_unicode_space(s)) != 0;) s.remove_suffix(n);
  return s;
}

bool contains_unicode_space(std::string_view s) {
  // Stepping byte by byte is sound for valid UTF-8: each multi-byte space starts with a lead byte
  // (C2, E1, E2 or E3), which cannot occur in the middle of another character.
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (leading_unicode_space(s.substr(i)) != 0) return true;
  }
  return false;
}

namespace {
std::string_view trim_start(std::string_view s) {
  for (std::size_t n; (n = leading_unicode_space(s)) != 0;) s.remove_prefix(n);
  return s;
}
}  // namespace

// Tests for `word` as a whole word at the front of `text`, after leading white space. The word
// must end the text or be followed by a space, '(' or '=': "AUTO_RANDOM(5)" starts with
// AUTO_RANDOM, but "TTL_ENABLE" does not start with TTL because '_' follows.
bool starts_with_option_word(std::string_view text, std::string_view word) {
  text = trim_start(text);
  if (text.size() < word.size() || !word_equal(text.substr(0, word.size()), word)) return false;
  if (text.size() == word.size()) return true;
  const char next = text[word.size()];
  return next == '\t' || next == '\n' || next == '\f' || next == '\r' || next == ' ' || next == '(' ||
         next == '=';
}

namespace {
// The text after "T!" with its leading white space dropped, or none.
std::optional<std::string_view> tidb_comment_body(std::string_view comment) {
  if (comment.size() < 4 || comment.substr(0, 2) != "/*" || comment.substr(comment.size() - 2) != "*/") {
    return std::nullopt;
  }
  std::string_view inner = trim_unicode_space(comment.substr(2, comment.size() - 4));
  if (inner.substr(0, 2) != "T!") return std::nullopt;
  return trim_start(inner.substr(2));
}
}  // namespace

std::optional<std::string> tidb_option_comment_text(std::string_view comment, TidbOptionContext context) {
  auto body = tidb_comment_body(comment);
  if (!body) return std::nullopt;
  std::string_view r = *body;
  if (!r.empty() && r.front() == '[') {
    const std::size_t close = r.find(']');
    // An opening bracket without a closing one rejects the comment; it is not retried as an
    // untagged option.
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view feature = r.substr(1, close - 1);
    const std::string_view a = trim_start(r.substr(close + 1));
    bool ok = false;
    switch (context) {
      case TidbOptionContext::InColumn:
        ok = word_equal(feature, "auto_rand") && starts_with_option_word(a, "AUTO_RANDOM");
        break;
      case TidbOptionContext::InTableOptions:
        ok = (word_equal(feature, "placement") && starts_with_option_word(a, "PLACEMENT")) ||
             (word_equal(feature, "ttl") && starts_with_option_word(a, "TTL"));
        break;
      case TidbOptionContext::InAlterTable:
        ok = (word_equal(feature, "placement") && starts_with_option_word(a, "PLACEMENT")) ||
             (word_equal(feature, "ttl") &&
              (starts_with_option_word(a, "TTL") || starts_with_option_word(a, "TTL_ENABLE") ||
               starts_with_option_word(a, "TTL_JOB_INTERVAL") || starts_with_option_word(a, "REMOVE")));
        break;
    }
    if (!ok) return std::nullopt;
    return std::string(a);
  }
  bool ok = false;
  // Untagged comments have their own word lists. None is accepted in a column, so there
  // AUTO_RANDOM counts only with its auto_rand tag; PRE_SPLIT_REGIONS is taken only in table
  // options and FORCE only in ALTER TABLE.
  switch (context) {
    case TidbOptionContext::InColumn:
      break;
    case TidbOptionContext::InTableOptions:
      ok = starts_with_option_word(r, "SHARD_ROW_ID_BITS") ||
           starts_with_option_word(r, "PRE_SPLIT_REGIONS") || starts_with_option_word(r, "AUTO_RANDOM_BASE");
      break;
    case TidbOptionContext::InAlterTable:
      ok = starts_with_option_word(r, "SHARD_ROW_ID_BITS") ||
           starts_with_option_word(r, "AUTO_RANDOM_BASE") || starts_with_option_word(r, "FORCE");
      break;
  }
  if (!ok) return std::nullopt;
  return std::string(r);
}

// Splits `comments` in two: the texts of options accepted in `context` are returned, and the rest
// stay in `comments`. Both keep their original relative order.
std::vector<std::string> take_tidb_option_comments(std::vector<std::string>& comments,
                                                   TidbOptionContext context) {
  std::vector<std::string> options;
  std::vector<std::string> kept;
  kept.reserve(comments.size());
  for (std::string& c : comments) {
    // The text is a copy, so testing `c` leaves it whole and it can still be moved into `kept`
    // below.
    if (auto text = tidb_option_comment_text(c, context)) {
      options.push_back(std::move(*text));
    } else {
      kept.push_back(std::move(c));
    }
  }
  comments = std::move(kept);
  return options;
}

// Erases the comments that would be accepted as ALTER TABLE options and discards their text.
// Comments accepted only elsewhere, such as an untagged PRE_SPLIT_REGIONS, remain.
void remove_tidb_option_comments(std::vector<std::string>& comments) {
  std::erase_if(comments, [](const std::string& c) {
    return tidb_option_comment_text(c, TidbOptionContext::InAlterTable).has_value();
  });
}

std::optional<std::string> read_tidb_feature_comment(std::string_view comment, int /*mode*/) {
  auto body = tidb_comment_body(comment);
  if (!body) return std::nullopt;
  return std::string(*body);
}

// Broader than remove_tidb_option_comments: every comment with the "T!" marker goes, including
// those with an unknown feature or an empty body.
void drop_tidb_feature_comments(std::vector<std::string>& comments) {
  std::erase_if(comments, [](const std::string& c) { return read_tidb_feature_comment(c, 2).has_value(); });
}

}  // namespace tarnwick
