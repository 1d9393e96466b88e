/*
 * Writes parsed SQL trees back as text, reads them again and reports where the trip changes
 * something. round_trip drives it: parse, generate, parse again, compare the trees, then generate
 * once more to see that the text is stable, adding each result to a shared RoundTripOutcome. The
 * comparison copies both trees, runs normalise on the copies with a Target describing how the
 * dialect writes things, and compares what is left. Target is probed from the dialect itself, by
 * generating small expressions and parsing them back. The corpus readers feed round_trip, and
 * check_against_record, called once the corpus is done, prints the totals and hands the
 * differences to the record check.
 */
#include "support/roundtrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/generator.h"
#include "generator/expressions/date_parts.h"
#include "parser/parse.h"
#include "support/records.h"
#include "support/roundtrip_normalise.h"
#include "support/tree_dump.h"
#include "tree/build.h"

namespace tarnwick::test_support {
namespace {

// ------------------------------------------------------------- corpus files

std::vector<std::filesystem::path> dialect_files(const std::filesystem::path& dir) {
  // The directory is not searched recursively, and files with another extension are passed over.
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  }
  // directory_iterator gives entries in no specified order, so the sort is what keeps the
  // statements, and the reports built from them, in the same order on every machine.
  std::sort(files.begin(), files.end());
  return files;
}

// A file whose stem is no dialect name fails the running test without stopping it. The empty
// result lets the readers skip that file and go on with the rest.
std::optional<DialectType> dialect_of_file(const std::filesystem::path& file) {
  auto dialect = parse_dialect_name(file.stem().string());
  EXPECT_TRUE(dialect.ok()) << file << " names no dialect";
  if (!dialect.ok()) return std::nullopt;
  return *dialect;
}

// rfind with position 0 can match only at the start of the line, so this is a prefix test. An
// indented "--" or one after some SQL does not count.
bool is_comment(const std::string& line) { return line.rfind("--", 0) == 0; }

// Strips blanks, line ends and semicolons in whatever mix they come: "SELECT 1 ;\n\n" becomes
// "SELECT 1". Text made of nothing else becomes empty.
void trim_end(std::string& sql) {
  while (!sql.empty() && (sql.back() == '\n' || sql.back() == '\r' || sql.back() == ' ' ||
                          sql.back() == '\t' || sql.back() == ';')) {
    sql.pop_back();
  }
}

}  // namespace

namespace normalise_detail {

// ------------------------------------------------ spellings the targets fix

void upper(std::string& text) {
  // Only ASCII letters change, whatever the locale, so the bytes of UTF-8 names pass through as
  // they are.
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

void lower(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

// Whether `v` is TEXT, or STRING or VARCHAR without a length.
bool is_parameterless_character_type(const ast::DataType& v) {
  if (std::holds_alternative<ast::DataType::Text>(v.value)) return true;
  if (const auto* s = std::get_if<ast::DataType::String>(&v.value)) return !s->length;
  // VARCHAR has two ways to carry a length, and either one makes it a sized type that must keep
  // its own identity.
  if (const auto* c = std::get_if<ast::DataType::VarChar>(&v.value))
    return !c->length && !c->parenthesized_length;
  return false;
}

// Maps types the target writes with the same text to one representative. The first pass finds the
// text written for this type, the second takes the first listed type with that text. If TEXT and
// VARCHAR are both written "TEXT", both become Text, which target_of lists first. A type with a
// text of its own maps to itself.
void normalise_character_spelling(ast::DataType& v, const Target& t) {
  if (t.character_spellings.empty() || !is_parameterless_character_type(v)) return;
  const std::string* text = nullptr;
  for (const auto& [type, written] : t.character_spellings) {
    // Comparing the variant index is enough here because sized types have already been turned
    // away.
    if (type.value.index() == v.value.index()) text = &written;
  }
  if (!text) return;
  for (const auto& [type, written] : t.character_spellings) {
    if (written == *text) {
      v = type;
      return;
    }
  }
}

// Fills in the size of a bare DECIMAL so that it equals the sized form: with defaults of 18 and 3,
// DECIMAL becomes DECIMAL(18, 3). A type that states a precision or a scale is left alone, and a
// default precision of 0 means the dialect gives none.
void normalise_decimal_default(ast::DataType& v, const Target& t) {
  auto* d = std::get_if<ast::DataType::Decimal>(&v.value);
  if (!d || d->precision || d->scale || !t.features || t.features->decimal_default_precision == 0) return;
  d->precision = t.features->decimal_default_precision;
  d->scale = t.features->decimal_default_scale;
}

// One direction is enough, since both trees of a comparison pass through here and meet at
// VarBinary.
void normalise_binary_spelling(ast::DataType& v, const Target& t) {
  if (t.binary_names_alike && std::holds_alternative<ast::DataType::Blob>(v.value))
    v = ast::DataType(ast::DataType::VarBinary{});
}

// The date-part argument of these calls is written in the canonical
// spelling (DAY for 'day', dd or days).
bool takes_date_part_first(std::string name) {
  // The name is a by-value copy, so upper-casing it for the lookup leaves the caller's tree as it
  // was. The match is on the whole name.
  upper(name);
  for (std::string_view n :
       {"DATE_TRUNC", "DATEADD", "DATEDIFF", "DATE_ADD", "DATE_DIFF", "DATEPART", "DATE_PART", "DATETRUNC",
        "TIMESTAMPADD", "TIMESTAMPDIFF", "TIMESTAMP_ADD", "TIMESTAMP_DIFF"}) {
    if (name == n) return true;
  }
  return false;
}

// Whether `text` is a date part's name in one of its spellings ('day',
// dd, days): only those are one unit written as a word or as a string.
bool is_date_part_spelling(std::string_view text) {
  static constexpr std::string_view kParts[] = {"YEAR",        "QUARTER",     "MONTH",     "WEEK",
                                                "DAY",         "HOUR",        "MINUTE",    "SECOND",
                                                "MILLISECOND", "MICROSECOND", "NANOSECOND"};
  // The text is judged by its canonical form, so a spelling counts only if canonical_date_part
  // turns it into one of the eleven names above. Whatever else comes back from it is rejected by
  // the loop.
  const std::string canonical = canonical_date_part(text);
  for (std::string_view part : kParts) {
    if (canonical == part) return true;
  }
  return false;
}

void normalise_date_part_argument(Expression& e) {
  if (auto* lit = e.get_if<Kind::Literal>()) {
    // 'day' and DAY name one part; targets that take the bare word write it.
    // Any other string (a date '2024-01-31') is a value, never a name.
    if (auto* s = std::get_if<ast::Literal::String>(&lit->value); s && is_date_part_spelling(s->_0)) {
      // The new node is finished before it is assigned to e, because s points into the literal
      // that the assignment destroys.
      ast::Var v;
      v.this_ = canonical_date_part(s->_0);
      e = Expression::make<Kind::Var>(std::move(v));
    }
  } else if (auto* v = e.get_if<Kind::Var>()) {
    // A bare word is put in canonical form without the check made for strings: in this argument
    // position it can only be a name, not a date value.
    v->this_ = canonical_date_part(v->this_);
  }
}

// The pointer refers into e, so it lasts only while that node is neither changed nor destroyed.
// Null means e is not a string literal.
const std::string* string_literal_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  const auto* s = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  return s ? &s->_0 : nullptr;
}

// CAST('text' AS DATE), the form DATE literals are compared in.
Expression date_cast(const std::string& text) {
  ast::Cast c;
  c.this_ = Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{text}));
  c.to = ast::DataType(ast::DataType::Date{});
  return Expression::make<Kind::Cast>(std::move(c));
}

// Finds what a TIMESTAMP or DATETIME literal turns into in the target by writing it and parsing
// the result as the only column of a SELECT. The cast is returned only when the target really
// wrote one around the same text; each other outcome, including a failed write or parse, gives
// nullopt, which tells the caller there is no cast form to compare in.
std::optional<Expression> literal_as_written_cast(const Expression& literal, const Target& t) {
  const auto* lit = literal.get_if<Kind::Literal>();
  if (!t.dialect || !lit) return std::nullopt;
  const std::string* text = std::visit(
      [](const auto& v) -> const std::string* {
        using V = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<V, ast::Literal::Timestamp> || std::is_same_v<V, ast::Literal::Datetime>)
          return &v._0;
        return nullptr;
      },
      lit->value);
  if (!text) return std::nullopt;
  auto written = generate_sql(dialect_for_type(*t.dialect), literal);
  if (!written.ok()) return std::nullopt;
  auto read = parse_one_sql("SELECT " + *written, *t.dialect);
  if (!read.ok()) return std::nullopt;
  auto* select = read->get_if<Kind::Select>();
  if (!select || select->expressions.size() != 1) return std::nullopt;
  const auto* cast = select->expressions[0].get_if<Kind::Cast>();
  const std::string* cast_text = cast ? string_literal_text(cast->this_) : nullptr;
  // A target that alters the text while writing it must not be treated as a mere respelling, so
  // the cast has to hold exactly the original characters.
  if (!cast_text || *cast_text != *text) return std::nullopt;
  return std::move(select->expressions[0]);
}

// The singular name of an interval unit.
std::string_view interval_unit_name(ast::IntervalUnit u) {
  // Indexed by the enum's numeric value, so the names must stand in the order of
  // ast::IntervalUnit, and a unit added to the enum needs its name at the same place.
  static constexpr std::string_view kNames[] = {"YEAR",        "QUARTER",     "MONTH",     "WEEK",
                                                "DAY",         "HOUR",        "MINUTE",    "SECOND",
                                                "MILLISECOND", "MICROSECOND", "NANOSECOND"};
  return kNames[static_cast<std::size_t>(u)];
}

// A row limit written as TOP n or FETCH FIRST n ROWS ONLY reads back into its
// own field; all three keep the first n rows, so they compare as LIMIT n.
// Percent and WITH TIES forms keep their own fields.
void normalise_row_limit(ast::Select& select) {
  // An existing LIMIT is never overwritten. Once TOP has been moved, limit is set, so the FETCH
  // step below is skipped and a select cannot have its limit replaced twice.
  if (!select.limit && select.top && !select.top->percent && !select.top->with_ties) {
    select.limit = ast::Limit{};
    select.limit->this_ = std::move(select.top->this_);
    select.top.reset();
  }
  // A FETCH without a count has no expression to move into LIMIT, so it stays as it is.
  if (!select.limit && select.fetch && select.fetch->count && !select.fetch->percent &&
      !select.fetch->with_ties) {
    select.limit = ast::Limit{};
    select.limit->this_ = std::move(*select.fetch->count);
    select.fetch.reset();
  }
}

// Rewrites the filter as a CASE without ELSE: rows that fail the condition give NULL, which COUNT
// does not count. COUNT(x) FILTER (WHERE c) becomes COUNT(CASE WHEN c THEN x END), and COUNT(*)
// FILTER (WHERE c) becomes COUNT(CASE WHEN c THEN 1 END).
void normalise_count_filter(ast::CountFunc& count) {
  if (!count.filter) return;
  ast::Case when;
  // COUNT(*) has no argument to guard, so a constant 1 stands for "this row counts". The old
  // argument must be taken out before this_ is overwritten with the CASE.
  Expression value =
      count.star || !count.this_ ? make_number_literal(std::int64_t{1}) : std::move(*count.this_);
  when.whens.emplace_back(std::move(*count.filter), std::move(value));
  count.this_ = Expression::make<Kind::Case>(std::move(when));
  count.filter.reset();
  // With an argument now in place, a star flag left set would make the tree unequal to one parsed
  // from the CASE form.
  count.star = false;
}

// Sources listed with commas are written with CROSS JOIN where the target
// writes them so, and read back as cross joins: FROM a, b compares as FROM a
// CROSS JOIN b. Only a list without joins after it: a comma binds looser
// than a JOIN, so FROM a, b JOIN c is no chain of joins.
void normalise_comma_sources(ast::Select& select) {
  if (!select.from || select.from->expressions.size() < 2 || !select.joins.empty()) return;
  for (const Expression& source : select.from->expressions) {
    // One sampled source anywhere in the list keeps the whole list in its comma form. The check
    // runs before anything is moved, so the select is never left half converted.
    if (source.is(Kind::TableSample)) return;
  }
  auto& sources = select.from->expressions;
  // The first source stays in FROM and the others become joins in their written order: FROM a, b,
  // c gives a with the joins b and c. The resize afterwards drops the entries that were moved
  // from.
  for (std::size_t i = 1; i < sources.size(); ++i) {
    ast::Join join;
    join.this_ = std::move(sources[i]);
    join.kind = ast::JoinKind::Cross;
    select.joins.push_back(std::move(join));
  }
  sources.resize(1);
}

// A SELECT without FROM is written FROM DUAL (Oracle) or FROM SYS.DUMMY
// (HANA), the target's one-row table: reading that one row and reading
// none compare alike. Where the source gives some relation the table's bare
// name (`named`), only the name under SYS is that table.
void normalise_one_row_table(ast::Select& select, std::string_view table, bool named) {
  if (table.empty() || !select.from || select.from->expressions.size() != 1 || !select.joins.empty()) return;
  const auto* source = select.from->expressions.front().get_if<Kind::Table>();
  // An alias, a catalog, a sample or column aliases make the source more than a plain mention of
  // the one-row table, so FROM has to stay.
  if (!source || source->alias || source->catalog || source->table_sample || !source->column_aliases.empty())
    return;
  std::string name = source->schema ? source->schema->name + "." + source->name.name : source->name.name;
  upper(name);
  // For a table of "DUAL" the qualified name is "SYS.DUAL", and plain dual matches too unless
  // `named` is set. For "SYS.DUMMY" the qualified name is the table's own text, so a bare DUMMY
  // matches neither test and is kept.
  const std::string qualified =
      table.find('.') == std::string_view::npos ? "SYS." + std::string(table) : std::string(table);
  if (name == qualified || (!named && name == table)) select.from.reset();
}

// Only these eight fields have a name here. Every other field gives nullopt, so that it is not
// taken for one of them.
std::optional<std::string_view> extract_part_name(const ast::DateTimeField& field) {
  using F = ast::DateTimeField;
  return std::visit(
      [](const auto& v) -> std::optional<std::string_view> {
        using V = std::remove_cvref_t<decltype(v)>;
        if constexpr (std::is_same_v<V, F::Year>) return "YEAR";
        if constexpr (std::is_same_v<V, F::Quarter>) return "QUARTER";
        if constexpr (std::is_same_v<V, F::Month>) return "MONTH";
        if constexpr (std::is_same_v<V, F::Week>) return "WEEK";
        if constexpr (std::is_same_v<V, F::Day>) return "DAY";
        if constexpr (std::is_same_v<V, F::Hour>) return "HOUR";
        if constexpr (std::is_same_v<V, F::Minute>) return "MINUTE";
        if constexpr (std::is_same_v<V, F::Second>) return "SECOND";
        return std::nullopt;
      },
      field.value);
}

void normalise(Expression& e, const Target& t) {
  using Part = void (*)(Expression&, const Target&);
  // Builds, at compile time, a table with one normalise_in<P> instance for each part number from 0
  // to kNormaliseParts - 1. normalise_part_of picks the entry for the node's kind. The lookup is
  // not range-checked, so that function must stay below kNormaliseParts, and each number below it
  // needs a normalise_in that links.
  static constexpr auto kParts = []<std::size_t... P>(std::index_sequence<P...>) {
    return std::array<Part, sizeof...(P)>{&normalise_in<P>...};
  }
  (std::make_index_sequence<kNormaliseParts>{});
  kParts[normalise_part_of(static_cast<std::size_t>(e.kind()))](e, t);
}

}  // namespace normalise_detail

namespace {

using normalise_detail::normalise;
using normalise_detail::Target;

// The details the comparison leaves aside: positions, and whether AS (or
// which keyword) introduced an alias, which the targets write their own way
// (most always write AS before a table alias, Oracle never). Unless the
// written forms are compared too, also the forms the catalogue marks as
// spellings: x::T and CAST(x AS T) are one cast, INT and INTEGER one type,
// KEY and INDEX one index constraint, x -> 'k' is JSON_EXTRACT(x, 'k'),
// OFFSET n and OFFSET n ROWS skip the same rows.
Ignore ignored(const Target& t) {
  const Ignore always = Ignore::positions | Ignore::alias_spellings;
  return t.keep_written_forms ? always : always | Ignore::spellings;
}

// Collects what the normalisation must know about a dialect. Part of it is read from the settings;
// how types are spelled is found by writing them and reading them back, so it follows the
// generator and the parser without a table to maintain. With no dialect the Target stays as
// constructed.
Target target_of(std::optional<DialectType> dialect) {
  Target t;
  if (!dialect) return t;
  t.dialect = dialect;
  const Dialect d = dialect_for_type(*dialect);
  // The generator has to exist before the next line, which takes the address of the features it
  // hands out.
  t.generator.emplace(d.settings);
  t.features = &t.generator->f();
  t.quoted_intervals = d.settings->interval_unit_inside_string;
  t.folds_call_names = d.settings->function_name_case != FunctionNameCase::AsWritten;
  t.json_arrows = t.features->json_arrow_operators;
  t.builtins = t.features->builtin_function_names;
  const auto type_text = [&](ast::DataType type) {
    auto text = generate_sql(d, Expression::make<Kind::DataType>(std::move(type)));
    // An empty string stands for a type the dialect cannot write, and the code below leaves such
    // types out of the comparison of spellings.
    return text.ok() ? *text : std::string();
  };
  // The type a written type name reads back as, through a cast.
  const auto read_back = [&](const std::string& text) -> std::optional<ast::DataType> {
    // The cast puts the name where the grammar expects a type; on its own it could be read as a
    // column. A name the dialect does not accept there gives nullopt.
    auto read = parse_one_sql("SELECT CAST(x AS " + text + ")", *dialect);
    if (!read.ok()) return std::nullopt;
    const auto* select = read->get_if<Kind::Select>();
    const auto* cast =
        select && select->expressions.size() == 1 ? select->expressions[0].get_if<Kind::Cast>() : nullptr;
    if (!cast) return std::nullopt;
    return cast->to;
  };
  {
    const ast::DataType blob(ast::DataType::Blob{});
    const ast::DataType varbinary(ast::DataType::VarBinary{});
    const std::string blob_text = type_text(blob), varbinary_text = type_text(varbinary);
    // True only for a full swap: the text written for Blob reads back as VarBinary and the text
    // for VarBinary reads back as Blob. If both have the same text, or only one of them crosses
    // over, the flag is not set here.
    if (!blob_text.empty() && !varbinary_text.empty() && blob_text != varbinary_text) {
      const auto blob_back = read_back(blob_text), varbinary_back = read_back(varbinary_text);
      t.binary_names_alike =
          blob_back && varbinary_back && *blob_back == varbinary && *varbinary_back == blob;
    }
  }
  // The order matters: normalise_character_spelling takes the first entry with a given text as the
  // representative, so Text wins over String, and String over VarChar.
  for (ast::DataType type : {ast::DataType(ast::DataType::Text{}), ast::DataType(ast::DataType::String{}),
                             ast::DataType(ast::DataType::VarChar{})}) {
    std::string text = type_text(type);
    if (!text.empty()) t.character_spellings.emplace_back(std::move(type), std::move(text));
  }
  return t;
}

// Recognised by the wording of the generator's message. If that wording changes, these statements
// move to "generate fails" and drop out of the writer_missing count.
bool is_missing_writer(const Error& e) { return e.message.find("no SQL writer for") != std::string::npos; }

// Counts under the kind of the first tree's root. One statement can come here twice, as "tree
// differs" and as "not a fixpoint", so the sums are differences and not statements.
void differs(RoundTripOutcome& out, const Expression& root, std::string kind, DialectType dialect,
             std::string_view sql, std::string detail) {
  ++out.differences_by_kind[std::string(root.kind_name())];
  out.differences.push_back(
      RoundTripDifference{std::move(kind), dialect, std::string(sql), std::move(detail)});
}

}  // namespace

std::span<const SpellingLeftAside> spellings_left_aside() {
  // Static storage keeps the array alive for the span that is returned. The entries hold only
  // text, so adding one does not change what the comparison accepts.
  static constexpr SpellingLeftAside kList[] = {
      {"alias keyword", "AS, or the keyword, before an alias: the alias names the same thing"},
      {"function name case",
       "a call's name in the target's function-name case, where the target folds call names"},
      {"cast with ::", "x::T is CAST(x AS T)"},
      {"INT for INTEGER", "two names of one type"},
      {"OFFSET with ROWS", "OFFSET n and OFFSET n ROWS skip the same rows"},
      {"JSON arrow",
       "x -> 'k' is JSON_EXTRACT(x, 'k') and x ->> 'k' JSON_EXTRACT_SCALAR(x, 'k'), where the target writes "
       "the arrows or has that call"},
      {"DATE literal as CAST",
       "DATE 'text' is CAST('text' AS DATE), and Oracle's TO_DATE('text', 'YYYY-MM-DD')"},
      {"TIMESTAMP literal as CAST",
       "TIMESTAMP 'text' and DATETIME 'text' are the CAST of the text to the type the target writes them as "
       "(DATETIME in MySQL, TIMESTAMP in PostgreSQL), where it writes a CAST"},
      {"MOD call as %", "MOD(a, b) is a % b, where the target writes the call as the operator"},
      {"POW as POWER", "POW(a, b) and a ^ b are POWER(a, b), where the target writes POWER"},
      {"date part as word or string", "'day', dd and DAY name one date part (a known part only)"},
      {"DATETRUNC for DATE_TRUNC", "T-SQL's and ClickHouse's name of the same call"},
      {"reserved name quoted",
       "a name the target reserves, quoted in the case the target folds bare names to (as read where it "
       "folds none)"},
      {"booleans as 1 and 0", "where the target has no boolean literals"},
      {"interval unit inside the string",
       "INTERVAL '7' DAY as INTERVAL '7 DAY', where the target writes it so"},
      {"variant path as GET_PATH", "v:a.b is GET_PATH(v, 'a.b'), where the target has GET_PATH"},
      {"character type spelling",
       "TEXT, STRING and VARCHAR without a length, where the target writes them alike"},
      {"NOT x IS NULL", "x IS NOT NULL, where the target writes the negation in front"},
      {"NOT x BETWEEN", "x NOT BETWEEN a AND b, where the target writes the negation in front"},
      {"IF as CASE", "IF(c, a, b) is CASE WHEN c THEN a ELSE b END, where the target writes IF so"},
      {"row limit as TOP or FETCH FIRST", "LIMIT n, TOP n and FETCH FIRST n ROWS ONLY keep the first n rows"},
      {"DISTINCT after a set operator", "a set operation without ALL removes duplicates either way"},
      {"source alias quoted", "an alias the target would not read bare, quoted where it never writes AS"},
      {"aggregate FILTER as CASE",
       "COUNT(x) FILTER (WHERE c) is COUNT(CASE WHEN c THEN x END), where the target has no FILTER"},
      {"interval value in parentheses",
       "INTERVAL (n + 1) DAY is INTERVAL n + 1 DAY: the parentheses only group"},
      {"decimal default size",
       "DECIMAL is DECIMAL(p, s) where the dialect states what a bare DECIMAL holds (DuckDB's 18, 3)"},
      {"SUBSTRING with FROM and FOR", "SUBSTRING(x FROM s FOR n) is SUBSTRING(x, s, n)"},
      {"sources of an UPDATE before SET", "UPDATE t FROM s SET ... is UPDATE t SET ... FROM s"},
      {"comma sources as CROSS JOIN", "FROM a, b is FROM a CROSS JOIN b, where the target writes it so"},
      {"one-row table",
       "SELECT without FROM is SELECT ... FROM DUAL, where the target reads from that table"},
      {"BLOB for VARBINARY",
       "BLOB and VARBINARY without a length, where the target writes each as the other and reads them so"},
      {"date part call as EXTRACT",
       "DATE_PART(part, x) is EXTRACT(part FROM x) for a year, quarter, month, week, day, hour, minute or "
       "second, where the target writes the one as the other"},
  };
  return kList;
}

std::vector<CorpusStatement> read_marked_corpus(const std::filesystem::path& dir, std::string_view marker) {
  std::vector<CorpusStatement> out;
  for (const auto& path : dialect_files(dir)) {
    const auto dialect = dialect_of_file(path);
    if (!dialect) continue;
    std::ifstream in(path);
    std::string line;
    // Reset for each file, so lines ahead of a file's first marker are ignored and do not run on
    // into the last entry of the file before.
    bool open = false;
    while (std::getline(in, line)) {
      // The marker is tested first because markers such as "-- query:" are comment lines
      // themselves and would otherwise be dropped.
      if (line.rfind(marker, 0) == 0) {
        out.push_back(CorpusStatement{*dialect, std::string()});
        open = true;
      } else if (open && !is_comment(line)) {
        out.back().sql += line;
        // getline removes the line end, so it is put back to keep the words of neighbouring lines
        // apart. The surplus one at the end goes in the trimming pass.
        out.back().sql += '\n';
      }
    }
  }
  for (auto& s : out) trim_end(s.sql);
  return out;
}

std::vector<CorpusStatement> read_line_corpus(const std::filesystem::path& dir) {
  std::vector<CorpusStatement> out;
  for (const auto& path : dialect_files(dir)) {
    const auto dialect = dialect_of_file(path);
    if (!dialect) continue;
    for (std::string& line : read_lines(path)) {
      // Lines are used as they stand, without trim_end, so a closing semicolon stays part of the
      // statement.
      if (!is_comment(line)) out.push_back(CorpusStatement{*dialect, std::move(line)});
    }
  }
  return out;
}

std::vector<std::string> read_lines(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  // An unreadable file is a test failure, not an exception, and then gives an empty list.
  EXPECT_TRUE(in.good()) << "cannot read " << file;
  std::string line;
  while (std::getline(in, line)) {
    // The carriage return goes before the emptiness test, so a blank line in a file with CRLF ends
    // is dropped as well. Comment lines are kept here and left to the caller.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

namespace {

// Whether `source` names an alias (a CTE's, a source's) as the last part of
// the target's one-row table is named (DUAL; DUMMY of SYS.DUMMY).
bool names_one_row_table(const Expression& source, const Target& t) {
  if (!t.features || t.features->from_dummy_table.empty()) return false;
  std::string_view table = t.features->from_dummy_table;
  // Reduces a qualified name to its last part, SYS.DUMMY to DUMMY, since an alias is a single
  // name.
  if (const auto dot = table.rfind('.'); dot != std::string_view::npos) table.remove_prefix(dot + 1);
  std::string text;
  dump_tree(text, source, Ignore::positions);
  normalise_detail::upper(text);
  // Searches the upper-cased dump instead of walking the tree, which finds an alias at any depth
  // and in any letter case. The closing quote keeps DUAL from matching DUAL2. The pattern depends
  // on how dump_tree prints an alias and must change along with it.
  return text.find("ALIAS={NAME=\"" + std::string(table) + "\"") != std::string::npos;
}

Target target_for(const Expression& source, std::optional<DialectType> target) {
  Target t = target_of(target);
  // Worked out from the source tree alone and then used for both sides, so the two trees are
  // normalised by the same rule.
  t.one_row_table_named = names_one_row_table(source, t);
  return t;
}

}  // namespace

bool equal_round_tripped(const Expression& a, const Expression& b, std::optional<DialectType> target) {
  const Target t = target_for(a, target);
  // normalise rewrites nodes in place, so it works on copies and the caller's trees stay usable
  // for the later steps. The order of the arguments counts: `a` must be the tree before the trip,
  // because target_for looks for aliases in it.
  Expression x = a, y = b;
  normalise(x, t);
  normalise(y, t);
  return equal_ignoring(x, y, ignored(t));
}

std::string first_difference(const Expression& a, const Expression& b, std::optional<DialectType> target) {
  const Target t = target_for(a, target);
  Expression x = a, y = b;
  normalise(x, t);
  normalise(y, t);
  std::string p, q;
  dump_tree(p, x, ignored(t));
  dump_tree(q, y, ignored(t));
  std::size_t at = 0;
  while (at < p.size() && at < q.size() && p[at] == q[at]) ++at;
  // Starts up to 80 characters before the first mismatch. If the dumps part at 100, both excerpts
  // run from 20 and show up to 160 characters, which puts the mismatch in the middle. The start
  // never lies beyond the end of either dump, so substr cannot throw.
  const std::size_t from = at > 80 ? at - 80 : 0;
  return "\n  before: ..." + p.substr(from, 160) + "\n  after:  ..." + q.substr(from, 160);
}

void round_trip(std::string_view sql, DialectType dialect, RoundTripOutcome& out) {
  auto first = parse_one_sql(sql, dialect);
  // Returning before the count keeps unread statements out of every figure.
  if (!first.ok()) return;  // the dialect does not read it
  ++out.statements;
  const Dialect d = dialect_for_type(dialect);
  auto text = generate_sql(d, *first);
  if (!text.ok()) {
    // Each missing writer raises writer_missing and also adds one difference, which is why
    // check_against_record can subtract the one from the other without going below zero.
    if (is_missing_writer(text.error())) {
      ++out.writer_missing;
      ++out.missing_by_message[text.error().message];
      differs(out, *first, "writer missing", dialect, sql, text.error().to_string());
    } else {
      differs(out, *first, "generate fails", dialect, sql, text.error().to_string());
    }
    return;
  }
  auto second = parse_one_sql(*text, dialect);
  if (!second.ok()) {
    differs(out, *first, "re-parse fails", dialect, sql,
            "wrote: " + *text + "\n    reparse: " + second.error().to_string());
    return;
  }
  const bool equal = equal_round_tripped(*first, *second, dialect);
  if (!equal) {
    differs(
        out, *first, "tree differs", dialect, sql,
        "wrote: " + *text + "\n    the re-read tree differs" + first_difference(*first, *second, dialect));
  }
  // The text is checked for a fixpoint whether or not the tree came back
  // equal: a target's own form (T-SQL's DATEPART for EXTRACT) re-reads as
  // another tree, but writing that tree must still give the same text.
  auto again = generate_sql(d, *second);
  // A failure of this second writing is reported here too, even when its cause is a missing
  // writer, so it does not raise writer_missing.
  if (!again.ok() || *again != *text) {
    differs(out, *first, "not a fixpoint", dialect, sql,
            "wrote: " + *text + "\n    then:  " + (again.ok() ? *again : again.error().to_string()));
    return;
  }
  // The text was stable but the trees differed, which is already on the list, so the statement
  // must not count as round-tripped.
  if (!equal) return;
  ++out.round_tripped;
  // A second comparison with no dialect set and the written forms kept. It only feeds a reported
  // figure: a statement that fails it still counts as round-tripped.
  Target strict;
  strict.keep_written_forms = true;
  Expression x = *first, y = *second;
  normalise(x, strict);
  normalise(y, strict);
  if (equal_ignoring(x, y, ignored(strict))) ++out.written_forms_kept;
  ++out.round_tripped_by_kind[std::string(first->kind_name())];
}

void round_trip_in_every_dialect(std::string_view sql, RoundTripOutcome& out) {
  // Relies on the values of DialectType running from 0 to kDialectCount - 1 without gaps. Dialects
  // that cannot read the statement add nothing, so one call can raise the statement count by
  // anything from 0 to kDialectCount.
  for (std::size_t i = 0; i < kDialectCount; ++i) round_trip(sql, static_cast<DialectType>(i), out);
}

void check_against_record(std::string_view record, std::string_view title, const RoundTripOutcome& o) {
  std::cout << title << ": " << o.round_tripped << " of " << o.statements << " statements round-trip, "
            << o.writer_missing << " wait for a writer, " << o.differences.size() - o.writer_missing
            << " other differences\n"
            << "  with the written forms kept (call-name case, ::, quotes, the target's own spellings): "
            << o.written_forms_kept << " of " << o.statements << "\n";
  for (const auto& [kind, count] : o.differences_by_kind)
    std::cout << "  differences in " << kind << ": " << count << "\n";

  RecordFindings found;
  found.comments = {
      "Known round-trip differences of " + std::string(title) + ".",
      "Checked by the round-trip tests of tests/cpp/generator/; rewrite with: bash scripts/record-tests.sh",
      "One difference a line: kind, dialect, statement (tab-separated; \\n, \\t, \\\\ escaped).",
      "\"statements read\" must match; \"writer_missing\" (statements that meet a kind without a",
      "writer) is a cap: it may only fall, and rewriting the record never raises it.",
  };
  // These counts go into the comments of the record, so they inform the reader and are not figures
  // to be checked.
  for (const auto& [message, count] : o.missing_by_message)
    found.comments.push_back("  " + std::to_string(count) + " x " + message);
  // The last field tells a cap (true) from a figure that must match exactly (false).
  found.figures = {RecordFigure{"statements read", o.statements, false},
                   RecordFigure{"writer_missing", o.writer_missing, true}};
  for (const RoundTripDifference& d : o.differences) {
    // The key leaves out the detail, so a difference already on record is still recognised when
    // only the text written or the place of the mismatch changes. The statement goes through
    // record_field because tabs separate the columns.
    std::string entry = d.kind + '\t' + std::string(dialect_name(d.dialect)) + '\t' + record_field(d.sql);
    found.entries.emplace(std::move(entry), d.detail);
  }
  check_record(record, found, "round-trip difference");
}

}  // namespace tarnwick::test_support
