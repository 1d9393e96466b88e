/*
 * Supplies the starting values of a TokenizerSettings record. The keyword map gives each word of a
 * fixed list its kind, taken from a short exception table or else from the kind of the same name.
 * Each base table is built once, at its first use, and then shared as a constant.
 * base_tokenizer_settings copies the tables into a new record, so edits to that record leave the
 * shared ones unchanged.
 */
#include "tokens/tokenizer_settings.h"

#include <array>

namespace tarnwick {
namespace {

// The base keyword words, in the order the map is filled. Each maps to the
// kind whose upper-snake-case name is the word itself, unless listed in
// kKeywordExceptions.
constexpr std::array<std::string_view, 240> kBaseKeywordWords = {
    "SELECT",
    "FROM",
    "WHERE",
    "AND",
    "OR",
    "NOT",
    "AS",
    "ON",
    "JOIN",
    "LEFT",
    "RIGHT",
    "INNER",
    "OUTER",
    "OUTPUT",
    "FULL",
    "CROSS",
    "SEMI",
    "ANTI",
    "STRAIGHT_JOIN",
    "UNION",
    "EXCEPT",
    "MINUS",
    "INTERSECT",
    "GROUP",
    "CUBE",
    "ROLLUP",
    "WITHIN",
    "ORDER",
    "BY",
    "HAVING",
    "LIMIT",
    "OFFSET",
    "ORDINALITY",
    "FETCH",
    "FIRST",
    "NEXT",
    "ONLY",
    "KEEP",
    "IGNORE",
    "INPUT",
    "CASE",
    "WHEN",
    "THEN",
    "ELSE",
    "END",
    "ENDIF",
    "NULL",
    "TRUE",
    "FALSE",
    "IS",
    "IN",
    "BETWEEN",
    "OVERLAPS",
    "LIKE",
    "ILIKE",
    "RLIKE",
    "REGEXP",
    "ESCAPE",
    "EXISTS",
    "DISTINCT",
    "ALL",
    "WITH",
    "CREATE",
    "DROP",
    "ALTER",
    "TRUNCATE",
    "TABLE",
    "VIEW",
    "INDEX",
    "COLUMN",
    "CONSTRAINT",
    "ADD",
    "CASCADE",
    "RESTRICT",
    "RENAME",
    "TEMPORARY",
    "TEMP",
    "UNIQUE",
    "PRIMARY",
    "FOREIGN",
    "KEY",
    "KILL",
    "REFERENCES",
    "DEFAULT",
    "DECLARE",
    "AUTO_INCREMENT",
    "AUTOINCREMENT",
    "MATERIALIZED",
    "REPLACE",
    "TO",
    "INSERT",
    "OVERWRITE",
    "UPDATE",
    "USE",
    "WAREHOUSE",
    "GLOB",
    "DELETE",
    "MERGE",
    "CACHE",
    "UNCACHE",
    "REFRESH",
    "GRANT",
    "REVOKE",
    "COMMENT",
    "COLLATE",
    "INTO",
    "VALUES",
    "SET",
    "SETTINGS",
    "SEPARATOR",
    "ASC",
    "DESC",
    "NULLS",
    "RESPECT",
    "LAST",
    "IF",
    "CAST",
    "TRY_CAST",
    "SAFE_CAST",
    "OVER",
    "PARTITION",
    "PLACING",
    "WINDOW",
    "ROWS",
    "RANGE",
    "FILTER",
    "NATURAL",
    "USING",
    "UNBOUNDED",
    "PRECEDING",
    "FOLLOWING",
    "CURRENT",
    "ROW",
    "GROUPS",
    "RECURSIVE",
    "BOTH",
    "LEADING",
    "TRAILING",
    "INTERVAL",
    "TOP",
    "QUALIFY",
    "SAMPLE",
    "TABLESAMPLE",
    "BERNOULLI",
    "SYSTEM",
    "BLOCK",
    "TIES",
    "LATERAL",
    "LAMBDA",
    "APPLY",
    "CONNECT",
    "CLUSTER",
    "DISTRIBUTE",
    "SORT",
    "PIVOT",
    "PREWHERE",
    "UNPIVOT",
    "FOR",
    "ANY",
    "SOME",
    "ASOF",
    "PERCENT",
    "EXCLUDE",
    "NO",
    "OTHERS",
    "OPERATOR",
    "SCHEMA",
    "NAMESPACE",
    "DATABASE",
    "FUNCTION",
    "PROCEDURE",
    "PROC",
    "SEQUENCE",
    "TRIGGER",
    "TYPE",
    "DOMAIN",
    "RETURNS",
    "RETURNING",
    "LANGUAGE",
    "ROLLBACK",
    "COMMIT",
    "BEGIN",
    "DESCRIBE",
    "PREPARE",
    "PRESERVE",
    "TRANSACTION",
    "SAVEPOINT",
    "BODY",
    "INCREMENT",
    "MINVALUE",
    "MAXVALUE",
    "CYCLE",
    "NOCYCLE",
    "PRIOR",
    "MATCH",
    "MATCH_RECOGNIZE",
    "MEASURES",
    "PATTERN",
    "DEFINE",
    "RUNNING",
    "FINAL",
    "OWNED",
    "AFTER",
    "BEFORE",
    "INSTEAD",
    "EACH",
    "STATEMENT",
    "REFERENCING",
    "OLD",
    "NEW",
    "OF",
    "CHECK",
    "START",
    "ENUM",
    "AUTHORIZATION",
    "RESTART",
    "DATE",
    "TIME",
    "TIMESTAMP",
    "DATETIME",
    "GENERATED",
    "IDENTITY",
    "ALWAYS",
    "LOAD",
    "LOCAL",
    "INPATH",
    "INPUTFORMAT",
    "SERDE",
    "SERDEPROPERTIES",
    "FORMAT",
    "PRAGMA",
    "SHOW",
    "SIBLINGS",
    "COPY",
    "PUT",
    "GET",
    "EXEC",
    "EXECUTE",
    "ISNULL",
    "NOTNULL",
};

// Gives a word its kind where the spelling alone does not lead to it, as when two words share one:
// RLIKE and REGEXP both become RLike.
struct KeywordException {
  std::string_view word;
  TokenType type;
};

// An entry takes effect only if its word is also in kBaseKeywordWords, the only words looked up
// here. The array size must grow with the table: one entry too many does not compile, while too
// large a size leaves entries with an empty word.
constexpr std::array<KeywordException, 19> kKeywordExceptions = {{
    {"MINUS", TokenType::Except},
    {"ENDIF", TokenType::End},
    {"ILIKE", TokenType::ILike},
    {"RLIKE", TokenType::RLike},
    {"REGEXP", TokenType::RLike},
    {"TEMP", TokenType::Temporary},
    {"PRIMARY", TokenType::PrimaryKey},
    {"FOREIGN", TokenType::ForeignKey},
    {"AUTOINCREMENT", TokenType::AutoIncrement},
    {"TABLESAMPLE", TokenType::TableSample},
    {"ASOF", TokenType::AsOf},
    {"PROC", TokenType::Procedure},
    {"NOCYCLE", TokenType::NoCycle},
    {"DATETIME", TokenType::DateTime},
    {"INPUTFORMAT", TokenType::InputFormat},
    {"SERDEPROPERTIES", TokenType::SerdeProperties},
    {"EXEC", TokenType::Execute},
    {"ISNULL", TokenType::IsNull},
    {"NOTNULL", TokenType::NotNull},
}};

TokenType kind_for_word(std::string_view word) {
  // The exceptions come first, so an entry there wins even over a kind that has the word as its
  // name.
  for (const auto& e : kKeywordExceptions)
    if (e.word == word) return e.type;
  // The index of the matching name is cast straight to the kind, so kTokenTypeSnakeNames must stay
  // in the order of the TokenType values. SELECT, for example, has no exception and takes its kind
  // from the position of its name.
  for (std::size_t i = 0; i < kTokenTypeCount; ++i)
    if (kTokenTypeSnakeNames[i] == word) return static_cast<TokenType>(i);
  // A word added to the list with neither an exception nor a kind of its name would end up here
  // without an error, and read as Var just like a word missing from the map.
  return TokenType::Var;  // unreachable for the fixed word list
}

const SingleTokenMap& base_single_tokens() {
  // A function-local static is initialized once, even when several threads make the first call
  // together; later calls only return the reference.
  static const SingleTokenMap map = [] {
    SingleTokenMap m;
    const std::pair<char, TokenType> entries[] = {
        {'(', TokenType::LParen},      {')', TokenType::RParen},  {'[', TokenType::LBracket},
        {']', TokenType::RBracket},    {'{', TokenType::LBrace},  {'}', TokenType::RBrace},
        {',', TokenType::Comma},       {'.', TokenType::Dot},     {';', TokenType::Semicolon},
        {'+', TokenType::Plus},        {'-', TokenType::Dash},    {'*', TokenType::Star},
        {'/', TokenType::Slash},       {'%', TokenType::Percent}, {'&', TokenType::Amp},
        {'|', TokenType::Pipe},        {'^', TokenType::Caret},   {'~', TokenType::Tilde},
        {'<', TokenType::Lt},          {'>', TokenType::Gt},      {'=', TokenType::Eq},
        {'!', TokenType::Exclamation}, {':', TokenType::Colon},   {'@', TokenType::DAt},
        {'#', TokenType::Hash},        {'$', TokenType::Dollar},  {'?', TokenType::Parameter},
    };
    // insert drops characters of 128 and above without notice, so this table can hold ASCII only.
    // A kept one sets its presence bit: `{` is 123, which is bit 59 of the second word.
    for (const auto& [c, t] : entries) m.insert(static_cast<char32_t>(c), t);
    return m;
  }();
  return map;
}

const SmallTextMap<std::string>& base_quotes() {
  static const SmallTextMap<std::string> map = [] {
    SmallTextMap<std::string> m;
    // Only the single quote: three double quotes open a quoted name (with a
    // doubled quote inside) wherever the double quote quotes names; a
    // dialect with triple-quoted strings lists them itself.
    m.insert("'", "'");
    return m;
  }();
  return map;
}

const IdentifierQuoteMap& base_identifier_quotes() {
  static const IdentifierQuoteMap map = [] {
    IdentifierQuoteMap m;
    // Opener and closer are separate values, so a dialect can pair two different characters; in
    // the base both are the same.
    m.insert(U'"', U'"');
    m.insert(U'`', U'`');
    return m;
  }();
  return map;
}

const SmallTextMap<std::optional<std::string>>& base_comments() {
  static const SmallTextMap<std::optional<std::string>> map = [] {
    SmallTextMap<std::optional<std::string>> m;
    // No closer means the comment runs to the end of the line, as set by line_comment_ends.
    m.insert("--", std::nullopt);
    m.insert("/*", std::string("*/"));
    return m;
  }();
  return map;
}

}  // namespace

const KeywordMap& base_keywords() {
  static const KeywordMap map = [] {
    KeywordMap m;
    // Each word costs a linear search through the names, paid only while the map is built.
    for (std::string_view w : kBaseKeywordWords) m.insert(w, kind_for_word(w));
    return m;
  }();
  return map;
}

TokenizerSettings base_tokenizer_settings() {
  TokenizerSettings s;
  // These assignments copy out of const references; the shared tables must never be handed out for
  // editing.
  s.keywords = base_keywords();
  s.single_tokens = base_single_tokens();
  s.quotes = base_quotes();
  s.identifier_quotes = base_identifier_quotes();
  s.comments = base_comments();
  // Only the quote itself is listed, so has_backslash_escape is false until a dialect adds a
  // backslash.
  s.string_escapes = {U'\''};
  // Empty selects the standard set of backslash escapes, not none.
  s.escape_follow_chars.clear();
  // number_suffixes stays empty; the flags keep their base values
  // (nested_comments and raw_string_backslash_quote set, the rest clear).
  return s;
}

}  // namespace tarnwick
