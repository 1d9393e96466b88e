// The routes of function and aggregate calls: sorted tables of rows, each a
// name, the argument counts, the read and the write dialects, an optional
// test of the call and the rule it reaches. Rows of one name are tried in
// their order; the first that holds gives the route.
#include "normalization/call_routes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/statements.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/name_rows.h"
#include "normalization/route_rules.h"
#include "normalization/scalar_rules.h"
#include "text.h"

namespace tarnwick {

using K = Kind;
using namespace norm;

namespace {

// Asks that the name was written without quotes. A quoted name may be the user's own function that
// happens to share the spelling, so the rows with this test pass such a call by; quoted
// `range`(...) of the Hive readers is one case. Rows without it take the call either way.
bool not_quoted(const ast::Function& f) { return !f.quoted; }
// JSON_UNQUOTE(JSON_EXTRACT(doc, path)) of one path.
bool of_an_extract(const ast::Function& f) { return f.args.size() == 1 && f.args[0].is(K::JsonExtract); }
// The same where the extract is already the target's JSON_EXTRACT_PATH of
// the keys, read as text.
bool of_a_path_extract(const ast::Function& f) {
  // Each step gives null when the node has another shape, so the tests chain without further
  // checks: JSON_UNQUOTE with two arguments, of a column, or of a cast over something other than a
  // call all end with a null extract and false.
  const auto* cast = f.args.size() == 1 ? f.args[0].get_if<K::Cast>() : nullptr;
  const auto* extract = cast ? cast->this_.get_if<K::Function>() : nullptr;
  // The name has to be compared too, since a cast over some other function is no path extract. The
  // PostgreSQL row of JSON_UNQUOTE depends on this; the row for kArrowExtractTargets looks for the
  // JsonExtract node instead.
  return extract && word_equal(extract->name, "JSON_EXTRACT_PATH");
}
// ENCODE(x, 'hex') and DECODE(x, 'hex'): the format a literal of that word.
bool hex_format(const ast::Function& f) {
  // The count is tested before the second argument is read. A format held in a column or built at
  // run time gives null here, so ENCODE(x, fmt) does not pass even if fmt would turn out to be
  // hex.
  const std::string* format = f.args.size() == 2 ? plain_string_text(f.args[1]) : nullptr;
  // Other formats, base64 or escape for instance, fail here. On the way from PostgreSQL to MySQL
  // they are picked up by the ENCODE row that follows and tests not_quoted alone.
  return format && word_equal(*format, "hex");
}
// Needed where the target's ENCODE is a cipher. The ENCODE row with this test stands before the
// one that tests not_quoted alone: ENCODE(b, 'hex') gets the hex calls, and other unquoted ENCODE
// calls are reported. Swapped, the report would take the hex calls as well.
bool unquoted_hex_format(const ast::Function& f) { return !f.quoted && hex_format(f); }
// A call whose first operand is a text literal.
bool unquoted_of_text_literal(const ast::Function& f) {
  // Picks OCTET_LENGTH('abc') read as PostgreSQL for DuckDB, where the operand is plainly a text.
  // A column may hold bytes, so it fails here, and as no other OCTET_LENGTH row has that reader
  // the leading table leaves such a call alone.
  return !f.quoted && !f.args.empty() && plain_string_text(f.args[0]) != nullptr;
}
// A split whose pattern is no text literal (NULL, or known at run time).
bool unquoted_of_run_time_pattern(const ast::Function& f) {
  // A literal pattern fails, NULL passes, and so does a column or an expression: their value is
  // unknown until the query runs and may be NULL. The row of REGEXP_SPLIT_TO_ARRAY allows a third
  // argument, which this test does not look at.
  return !f.quoted && f.args.size() >= 2 && plain_string_text(f.args[1]) == nullptr;
}
// A call of one column: a value a table holds, where an expression (a cast
// of 'inf', an overflow) may be infinite in the source and not so written.
// A call of one operand known to be a number (a literal, a cast, arithmetic
// of those): a column may hold a text, which MySQL reads as a number.
bool of_a_number(const ast::Function& f) {
  // Unknown is the answer for an operand whose kind the text does not show, so SPACE(3) passes and
  // SPACE(n) over a column does not. The count comes first because the operand is read by index.
  return f.args.size() == 1 && integer_division_operand_kind(f.args[0]) != NumericKind::Unknown;
}
// A call of one integer literal (negated or not).
bool of_an_integer_literal(const ast::Function& f) {
  // has_value asks whether a number was found, not whether it differs from zero, so FROM_DAYS(0)
  // and OCT(0) pass. An operand that is no such literal gives an empty optional and fails.
  return f.args.size() == 1 && literal_as_i64(f.args[0]).has_value();
}
// Calls of integer literals only.
bool of_integer_literals(const ast::Function& f) {
  // The optional is tested for presence: a literal 0 as the second operand of PERIOD_ADD is a
  // value like another and does not end the loop. The first operand that is no integer literal
  // does.
  for (const Expression& a : f.args)
    if (!literal_as_i64(a)) return false;
  // With no arguments the loop finds nothing to object to, so the empty call has to be refused
  // here.
  return !f.args.empty();
}
// A call of one string literal; of one number literal, negated or not.
bool of_a_string_literal(const ast::Function& f) {
  // Used for INET_ATON, which is routed to AddressOfConstant and so needs the constant at hand.
  // There is one INET_ATON row, so a column operand leaves the leading table without a route.
  return f.args.size() == 1 && plain_string_text(f.args[0]) != nullptr;
}
// Accepts fractions and signs, unlike of_an_integer_literal: SCALE(1.50) and SCALE(-1.50) both
// pass, and the places after the point are there to be counted in the text.
bool of_a_number_literal(const ast::Function& f) {
  if (f.args.size() != 1) return false;
  // A pointer walks down through the minus signs, however many there are, without copying or
  // changing the call.
  const Expression* x = &f.args[0];
  while (const auto* neg = x->get_if<K::Neg>()) x = &neg->this_;
  // number_text gives null for what is no number literal, so -a ends at the column a and fails,
  // while -1.50 ends at 1.50 and passes.
  return number_text(*x) != nullptr;
}
// A call of one list the text shows (a list literal or constructor, a cast
// to a list type, a slice of one): a column may hold a text.
bool of_a_shown_list(const ast::Function& f) {
  // Serves ARRAY_POP_BACK and ARRAY_POP_FRONT on the way from DuckDB to PostgreSQL. Both take a
  // single list; another count is turned away before the operand is read.
  if (f.args.size() != 1) return false;
  // Parentheses say nothing of the type, so they are peeled off first: ([1, 2, 3]) is judged by
  // the list inside.
  const Expression* x = &f.args[0];
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  // Constructor nodes are accepted on their kind; their elements are not looked at.
  if (x->is(K::ArrayFunc) || x->is(K::ArraySlice)) return true;
  const auto* cast = x->get_if<K::Cast>();
  // A cast tells the type by its target: CAST(x AS INT[]) passes, whatever x is, and CAST(x AS
  // TEXT) does not. A bare column has no cast around it and ends here as false.
  return cast != nullptr && cast->to.is<ast::DataType::Array>();
}
// Calls whose operands are all integers the text shows; or none of them a
// decimal or a float the text shows.
bool of_integers(const ast::Function& f) {
  // One operand that is not known to be an integer is enough to refuse the call. GCD(12, 18)
  // passes; GCD(12, a) fails when a is of unknown kind, and GCD(12, 1.5) fails because of its
  // fraction.
  for (const Expression& a : f.args)
    if (integer_division_operand_kind(a) != NumericKind::Integer) return false;
  // An empty list passes the loop, so it is refused here; a row may then use the test without
  // bounding the count itself.
  return !f.args.empty();
}
// The looser twin of of_integers: it turns away operands seen to have a fraction and lets unknown
// ones through. From DuckDB to SQLite, GCD(a, b) over columns of unknown kind is therefore
// rewritten; from PostgreSQL, whose row uses of_integers, it is not.
bool of_no_fractions(const ast::Function& f) {
  for (const Expression& a : f.args) {
    const NumericKind k = integer_division_operand_kind(a);
    // Integer and Unknown go on to the next operand. Testing for not Integer instead of naming
    // Float and Decimal would also shut out the operands of unknown kind.
    if (k == NumericKind::Float || k == NumericKind::Decimal) return false;
  }
  // True for an empty call too. The rows that use it, GCD, LCM and XOR, ask for two operands on
  // their own.
  return true;
}
// An operand the text shows to be a text (a string literal, a
// concatenation, a cast to a text type) or NULL. (MySQL reads a number as
// its text, which SQLite may hold otherwise: 12.50 as the REAL 12.5.)
bool of_a_text(const ast::Function& f) {
  // The REVERSE row from the MySQL readers to SQLite uses this directly and of_a_shown_text starts
  // from it, so a kind added here also widens the QUOTE rows.
  if (f.args.size() != 1) return false;
  const Expression& x = f.args[0];
  // These are settled by the node alone, without a type: 'abc', a || b and NULL.
  if (plain_string_text(x) != nullptr || x.is(K::DPipe) || x.is(K::Null)) return true;
  // CONCAT may still be a call by name rather than a node of its own kind. A Function node is
  // decided here for good, as it cannot be a cast too; other calls by name give false.
  if (const auto* concat = x.get_if<K::Function>()) return word_equal(concat->name, "CONCAT");
  if (const auto* cast = x.get_if<K::Cast>()) {
    using DT = ast::DataType;
    // The four character types are tried one by one, so a cast to a number or a date, or to a
    // custom type name, is not taken for a text. CAST(n AS CHAR) passes whatever n is.
    return cast->to.is<DT::Char>() || cast->to.is<DT::VarChar>() || cast->to.is<DT::Text>() ||
           cast->to.is<DT::String>();
  }
  return false;
}
// A call of one operand the text shows to be a text: a string literal,
// NULL, a concatenation, a text call or a cast to a text type. (A number
// or bytes are quoted otherwise.)
bool of_a_shown_text(const ast::Function& f) {
  // Wider than of_a_text by the text functions that have node kinds of their own. QUOTE(UPPER(a))
  // passes although a is a column, since the result of UPPER is a text; QUOTE(a) fails because a
  // might hold a number.
  if (f.args.size() != 1) return false;
  const Expression& x = f.args[0];
  // of_a_text is asked first and already covers literals, NULL, || and the casts to character
  // types; the kinds after it add the Concat node and four text calls.
  if (of_a_text(f) || x.is(K::Concat) || x.is(K::Lower) || x.is(K::Upper) || x.is(K::Trim) ||
      x.is(K::Substring))
    return true;
  const auto* cast = x.get_if<K::Cast>();
  return cast != nullptr && cast->to.is<ast::DataType::Text>();
}
// Adds integer literals to the texts, because their digits are known: QUOTE(5) passes, QUOTE(5.5)
// and QUOTE(a) do not. The three QUOTE rows share this test and differ in the rule they reach, as
// SQLite and MySQL do not quote alike.
bool of_a_shown_text_or_integer(const ast::Function& f) {
  return of_a_shown_text(f) || of_an_integer_literal(f);
}
// A date operand that is not a number (MySQL reads 20240105 as a date).
bool first_not_number(const ast::Function& f) { return !f.args.empty() && number_text(f.args[0]) == nullptr; }
// Chooses ISFINITE, ISINF and ISNAN of a bare column. A cast or a computed value is not taken by
// those rows, as it can be infinite in the source even where the target holds no such value.
bool of_a_column(const ast::Function& f) { return f.args.size() == 1 && f.args[0].is(Kind::Column); }
// One operand that is a value as a table or the text holds it (a column, a
// literal, NULL), which carries no subtype.
bool of_a_plain_value(const ast::Function& f) {
  // Three kinds are accepted and the rest fail, so a call nested in SUBTYPE, as in
  // SUBTYPE(JSON(a)), is not taken: SQLite's JSON functions mark their result with a subtype, and
  // answering as for a plain value would lose it.
  return f.args.size() == 1 &&
         (f.args[0].is(Kind::Column) || f.args[0].is(Kind::Literal) || f.args[0].is(Kind::Null));
}
// One operand that is the text of a day that exists (SQLite reads a number
// as a Julian day, a cast to DATE gives a number, and a column may hold
// either).
bool of_a_day_text(const ast::Function& f) {
  // A null pointer stands for each way of failing, a wrong count as well as an operand that is no
  // text literal, so one test below covers both.
  const std::string* text = f.args.size() == 1 ? plain_string_text(f.args[0]) : nullptr;
  // The null test has to stay first, since the text is dereferenced for the call after it. The
  // three JULIANDAY rows share this test and differ in target and rule.
  return text != nullptr && scalar::text_of_a_day(*text);
}
// One operand cast to a date or a timestamp (a typed literal is one): a
// column may be a time or an interval, which a field of the timestamp does
// not take.
bool of_a_cast_to_a_day(const ast::Function& f) {
  // Guards MILLISECOND and NANOSECOND for PostgreSQL. The MySQL rows of the same names go without
  // it and take a bare column too.
  const auto* cast = f.args.size() == 1 ? f.args[0].get_if<Kind::Cast>() : nullptr;
  // The type is read from the cast, and the operand below it is not examined. A cast to another
  // type, TIME for one, fails.
  return cast != nullptr && (cast->to.is<ast::DataType::Date>() || cast->to.is<ast::DataType::Timestamp>());
}
// A second operand that is a number literal other than zero, negated or not.
bool second_is_nonzero_number(const ast::Function& f) {
  // Belongs to the FMOD row. Demanding a divisor seen to be non-zero leaves out the case in which
  // the engines would have to agree on a remainder by zero.
  if (f.args.size() != 2) return false;
  const Expression* e = &f.args[1];
  // One minus sign is looked through; the sign does not matter to the question of zero.
  if (const auto* n = e->get_if<Kind::Neg>()) e = &n->this_;
  const std::string* text = number_text(*e);
  // A digit from 1 to 9 shows that the value is not zero: 0.50 passes, 0 and 0.00 fail. Exponent
  // and hexadecimal forms are turned away because such a digit proves nothing there: 0e5 has a 5
  // and is still zero.
  return text != nullptr && text->find_first_of("123456789") != std::string::npos &&
         text->find_first_of("eExX") == std::string::npos;
}
// One operand not written as a text: a count read as a number.
bool of_no_text_literal(const ast::Function& f) {
  // Lets ZEROBLOB(a) and ZEROBLOB(4) through and stops ZEROBLOB('4'). The rows for DuckDB and
  // PostgreSQL use the stricter of_a_number in its place.
  return f.args.size() == 1 && plain_string_text(f.args[0]) == nullptr;
}
// Looks at the first argument alone and leaves the count to the row. DATE_PART('month', d) passes,
// DATE_PART(month, d) with a bare word does not. JSON_QUOTE uses it for a different reason, to be
// sure that the operand is a text and not a number.
bool first_is_string_literal(const ast::Function& f) {
  return !f.args.empty() && plain_string_text(f.args[0]) != nullptr;
}
// Splits TRUNC between two meanings: in TRUNC(d, 'MONTH') the text is a date unit, in TRUNC(x, 2)
// the number is a count of places. Calls of one argument have no second to look at and fail.
bool second_is_string_literal(const ast::Function& f) {
  return f.args.size() >= 2 && plain_string_text(f.args[1]) != nullptr;
}
// The plain opposite, so it is also true for a call of one argument: the TRUNCATE row takes
// TRUNCATE(x) and TRUNCATE(x, 2) and refuses TRUNCATE(x, 'a').
bool second_not_string_literal(const ast::Function& f) { return !second_is_string_literal(f); }
// Arguments of the JSON object builders come as key and value in turn, so an odd count cannot be
// paired. Zero is even: the empty JSON_BUILD_OBJECT() passes, and the rule has to cope with an
// empty list.
bool even_count(const ast::Function& f) { return f.args.size() % 2 == 0; }
// Finds Snowflake's REGEXP_REPLACE with a start position in fourth place. DuckDB reads a fourth
// argument as its options text, so a position left there would be misread. A text literal in that
// place is not sent to the rule that drops the position.
bool fourth_not_string_literal(const ast::Function& f) {
  return f.args.size() >= 4 && plain_string_text(f.args[3]) == nullptr;
}
// True when there is no third argument at all. Trino also accepts a lambda there that computes the
// replacement; such a call fails the test and is not sent to the rule for plain replacement texts.
bool third_not_lambda(const ast::Function& f) { return f.args.size() < 3 || !f.args[2].is(K::Lambda); }
// ARRAY(SELECT AS STRUCT ...), the subquery bare or in parentheses.
bool first_is_select_as_struct(const ast::Function& f) {
  // An empty ARRAY() must be caught before the first argument is read. The row asks for one
  // argument as well, yet the test stands on its own.
  if (f.args.empty()) return false;
  const Expression* q = &f.args[0];
  // One Subquery wrapper is looked through, so the bare SELECT and the SELECT in parentheses lead
  // to the same node. Anything else, an array element for instance, gives a null Select below.
  if (const auto* s = q->get_if<K::Subquery>()) q = &s->this_;
  const auto* sel = q->get_if<K::Select>();
  // A plain SELECT has no kind, which is tested before its text is read; a kind other than STRUCT
  // fails as well.
  return sel && sel->kind && word_equal(*sel->kind, "STRUCT");
}
// The one test on aggregate calls. It splits QUANTILE_CONT and QUANTILE_DISC bound for Snowflake:
// with a FILTER they go to FilterForSnowflake, whose rows come first; without one, a DuckDB source
// falls to DuckdbQuantileForTarget in the row below.
bool has_filter_clause(const ast::AggregateFunction& f) { return f.filter.has_value(); }

// Targets for which ARRAY(...) written as a call becomes the array constructor. The row sets no
// reader and no count, so ARRAY() with nothing in it is routed too. For a target outside the set
// the name still has a row in kCalls, which means no second attempt by name is made.
constexpr DialectSet kArrayTargets{D::BigQuery, D::Snowflake,  D::DuckDB, D::Trino,
                                   D::Presto,   D::ClickHouse, D::Athena, D::StarRocks};
// Shared by four rows: MAX_BY and MIN_BY appear in kCalls and again in kAggregateCalls, because
// the same name can arrive as either node. Keeping one set makes sure that both forms are
// rewritten for the same targets.
constexpr DialectSet kMaxByTargets{D::DuckDB, D::Spark, D::ClickHouse, D::Databricks};
// Applies to DATE_TRUNC read from the generic dialect with two arguments. It is the lone row of
// that name in kCalls, so for another reader or target the call gets no route there.
constexpr DialectSet kDateTruncTargets{D::MySQL,      D::BigQuery, D::Spark,
                                       D::Databricks, D::Doris,    D::StarRocks};
// For these targets a TRUNC whose second argument is a text goes to TruncWithUnit. For the others
// the same call fails that row and meets the next one, which takes up to two arguments and routes
// by name.
constexpr DialectSet kTruncTargets{D::Trino, D::Presto, D::ClickHouse};
// PostgreSQL's CONCAT skips NULL operands while these targets give NULL for the whole call, so the
// operands are coalesced: CONCAT('a', NULL) stays 'a'.
constexpr DialectSet kConcatFunctionTargets{D::Trino, D::Presto, D::ClickHouse};
// The readers whose CONCAT reads a NULL operand as '' (SQLite's || gives NULL).
constexpr DialectSet kConcatSkipsNulls{D::PostgreSQL, D::DuckDB, D::TSQL, D::Fabric, D::Oracle};
// Used through except: a two-argument GENERATE_SERIES from a reader in kPgRedshift to one of these
// targets is kept as written. With three or more arguments a second row still routes it when the
// target is in kPgRedshift too.
constexpr DialectSet kGenerateSeriesKeep{D::PostgreSQL, D::Redshift, D::TSQL, D::Fabric};
// Readers whose GREATEST and LEAST give NULL as soon as one operand is NULL. A target that skips
// NULL operands would answer with the best of the rest: GREATEST(1, NULL) is NULL at the source
// and would become 1. The two rows name no target, so the guard rule is reached whatever is
// written.
constexpr DialectSet kBigQuerySnowflake{D::BigQuery, D::Snowflake};
// Holds for COLLECT_LIST and PERCENTILE. COLLECT_SET has a set of its own, which adds Snowflake to
// these three.
constexpr DialectSet kDuckDBTrinoPresto{D::DuckDB, D::Trino, D::Presto};
// The targets of PostgreSQL's div() with no call of its own: each writes it
// in its integer_division_form.
constexpr DialectSet kDivFunctionTargets{D::BigQuery, D::DuckDB, D::SQLite, D::TSQL,
                                         D::Fabric,   D::MySQL,  D::Oracle, D::Snowflake,
                                         D::Redshift, D::Trino,  D::Presto, D::Athena};
// The targets whose HEX, JSON_QUOTE and JSON_VALID are SQLite's but for
// the NULL they give for NULL.
constexpr DialectSet kSqliteNullResultTargets{D::MySQL, D::DuckDB};
// The targets whose code-point call gives 0 for '', where DuckDB's gives -1.
// The targets whose code point of '' is not DuckDB's -1 (0, or NULL).
constexpr DialectSet kCodePointTargets = DialectSet{D::MySQL, D::PostgreSQL, D::SQLite} | kTrinoFamily;
// COLLECT_SET has this one row, whatever the reader; for a target outside the set route_aggregate
// gives the empty route.
constexpr DialectSet kCollectSetTargets{D::Snowflake, D::DuckDB, D::Trino, D::Presto};
// The readers whose DAYNAME and MONTHNAME give the English names in full.
constexpr DialectSet kEnglishDayNameReaders{D::MySQL,     D::TiDB,  D::SingleStore,
                                            D::StarRocks, D::Doris, D::DuckDB};
// The readers of ISFINITE over numbers, dates and timestamps, and of
// SHA256 of one argument.
constexpr DialectSet kIsFiniteReaders{D::PostgreSQL, D::DuckDB};
// The targets of MySQL's ELT as a CASE of the positions.
constexpr DialectSet kEltTargets{D::PostgreSQL, D::SQLite, D::DuckDB};
// SHA224, SHA384 and SHA512 have rows that name the PostgreSQL reader alone, so a reader added
// here gains SHA256 and none of the other digests.
constexpr DialectSet kSha256Readers{D::PostgreSQL, D::DuckDB};
// The readers of TO_TIMESTAMP(n) of epoch seconds; of REVERSE of a text
// alone (MySQL's reverses the text of a number too).
constexpr DialectSet kEpochTimestampReaders{D::PostgreSQL, D::DuckDB};
// The MySQL readers have a REVERSE row of their own with the test of_a_text. These readers need
// none, because their REVERSE is given a text to begin with.
constexpr DialectSet kTextReverseReaders{D::PostgreSQL, D::DuckDB};
// The targets of PostgreSQL's DECODE(text, 'hex') as UNHEX(text) (its
// ENCODE(bytes, 'hex') for MySQL is spelled by a pass before this).
constexpr DialectSet kUnhexTargets{D::MySQL, D::DuckDB};
// The targets of MySQL's JSON_UNQUOTE of an extract and FIND_IN_SET in
// their own calls and operators.
constexpr DialectSet kMySqlCallFormTargets{D::PostgreSQL, D::SQLite, D::DuckDB};
// PostgreSQL is left out although it is a target of JSON_UNQUOTE too: its row tests for a
// JSON_EXTRACT_PATH call, while the row of this set tests for a JsonExtract node.
constexpr DialectSet kArrowExtractTargets{D::SQLite, D::DuckDB};
// The targets whose ENCODE(text, key) is a cipher, not PostgreSQL's
// encoding of bytes as text.
constexpr DialectSet kEncodeCipherTargets{D::MySQL, D::TiDB};

// A maximum of 255 stands for no upper limit, so it cannot serve as a real bound: exactly(255)
// would accept 300 arguments too.
constexpr std::uint8_t kAnyCount = 0xff;
// The range of argument counts a row takes, both ends included. The defaults leave it open, so a
// row that names no count takes the call with however many arguments, none included.
struct ArgCount {
  std::uint8_t min = 0;
  std::uint8_t max = kAnyCount;
  // n is as wide as a container size and is compared without narrowing. Cut down to eight bits, a
  // call of 258 arguments would look like one of two.
  constexpr bool holds(std::size_t n) const { return n >= min && (max == kAnyCount || n <= max); }
};
// Both ends alike: exactly(2) holds for two arguments and for neither one nor three. exactly(0) is
// a real bound, used for the empty ROW().
constexpr ArgCount exactly(std::uint8_t n) { return {n, n}; }
// Open above, for calls that take a list: at_least(2) holds for GREATEST(a, b) and for GREATEST of
// fifty operands.
constexpr ArgCount at_least(std::uint8_t n) { return {n, kAnyCount}; }
// Includes the call without arguments: at_most(1) takes both CURRENT_TIMESTAMP() and
// CURRENT_TIMESTAMP(3).
constexpr ArgCount at_most(std::uint8_t n) { return {0, n}; }
// The bounds are given low end first; the wrong way round, between(3, 2) would hold for no count
// and its row would never be chosen.
constexpr ArgCount between(std::uint8_t lo, std::uint8_t hi) { return {lo, hi}; }

// The default on both sides of a row, meaning that the dialect does not matter.
constexpr DialectSet kAny = DialectSet::all();
// The usual way of leaving a dialect's own calls alone: read = kClickHouse with write =
// except(kClickHouse) rewrites for the other targets and keeps ClickHouse to ClickHouse as
// written. Sets can be joined first, as INTERVAL does with kMySqlCompatible | kEngineTargets.
constexpr DialectSet except(DialectSet s) { return kAny.without(s); }

// One row of a table, for plain calls or for aggregate calls; the node type is a parameter because
// the test takes the node itself. Conditions left out do not restrict: the _BQ_TO_HEX row has a
// name and a route and holds for every pair of dialects. Designated initializers have to follow
// the order of the fields, so moving a field here breaks the rows that name it.
template <class Call>
struct CallRow {
  // A view, not a copy; the rows give string literals, which live as long as the program. The
  // spelling decides where a row stands, as the assertions after the tables check.
  std::string_view name;  // upper case
  // Left out in rows for calls such as REGEXP_COUNT, whose rule then has to deal with whatever
  // count arrives.
  ArgCount args{};
  // The dialect the call was read as. Rows of one name often differ here, as the same name can
  // mean different things: ORD of DuckDB and ORD of MySQL lead to different rules.
  DialectSet read = kAny;
  // The dialect written. Several targets can share a row when their rule is the same; CENTURY
  // needs three rows because PostgreSQL, MySQL and SQLite each have their own.
  DialectSet write = kAny;
  // A flag of the target's row the write side needs too (none: the set
  // alone decides).
  bool NormalizationFeatures::*write_field = nullptr;
  // A plain function pointer, so that the tables can be constants built at compile time. Null
  // means that the name, count and dialects are enough. The tests used here check the count before
  // they read an argument by index, so they also hold up in a row with no count.
  bool (*when)(const Call&) = nullptr;
  // A route whose category is None is how the lookups say that nothing matched, so a leading or
  // operator row left without a route would count as a miss in route_call and the search would go
  // on.
  Route route;

  // The half of the conditions that depends on the pair of dialects and not on the call. It is
  // separate so that call_routes_of_pair can ask it with no call at hand.
  bool admits(const NormalizationContext& c) const {
    // The flag is an extra demand on top of the write set. ISFINITE of a column uses it with the
    // set left open: a target with values_never_infinite takes that row, and SQLite has a row of
    // its own after it. Null must be ruled out before the member pointer is applied.
    return c.from(read) && c.to(write) && (write_field == nullptr || target_row(c).*write_field);
  }
  // The full condition for one call; the name is not compared, since the caller has already
  // narrowed the rows to it.
  bool holds(const Call& f, const NormalizationContext& c) const {
    // The cheap comparisons run first and the test of the call last, so the test sees a call with
    // the right count read from the right dialect. GCD(12, 18) from PostgreSQL to MySQL passes the
    // count of two, the reader, the target and then of_integers.
    return args.holds(f.args.size()) && admits(c) && (when == nullptr || when(f));
  }
};

using Row = CallRow<ast::Function>;
using AggregateRow = CallRow<ast::AggregateFunction>;

// Tried before anything else.
constexpr std::array kLeadingCalls{
    Row{.name = "ADD",
        .args = between(1, 2),
        .read = kDuckDB,
        .write = kPostgres | kMySQL | kSQLite,
        .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    Row{.name = "ARRAY_GENERATE_RANGE",
        .args = at_least(2),
        .read = kSnowflake,
        .route = rule(CollectionAction::ArrayGenerateRangeForTarget)},
    Row{.name = "ARRAY_POP_BACK",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .when = of_a_shown_list,
        .route = rule(ScalarRule::ListWithoutEndAsSlice)},
    Row{.name = "ARRAY_POP_FRONT",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .when = of_a_shown_list,
        .route = rule(ScalarRule::ListWithoutEndAsSlice)},
    Row{.name = "ARRAY_VALUE",
        .args = at_least(1),
        .read = kDuckDB,
        .write = kPostgres,
        .route = rule(ScalarRule::ArrayValueAsConstructor)},
    Row{.name = "ASCII",
        .args = exactly(1),
        .read = kMySqlTiDB,
        .write = kDuckDB,
        .route = rule(ScalarRule::OperandAsMysqlReads)},
    Row{.name = "BIN",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kPostgres,
        .route = rule(ScalarRule::BinaryDigitsOfBigint)},
    Row{.name = "BIN",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kSQLite,
        .route = rule(ScalarRule::BinaryDigitsOfConstant)},
    Row{.name = "BIT_COUNT",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::BitCountInOperandWidth)},
    Row{.name = "BIT_COUNT",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kSQLite,
        .when = of_integers,
        .route = rule(ScalarRule::BitCountOf64Bits)},
    Row{.name = "BIT_COUNT",
        .args = exactly(1),
        .read = kMySqlTiDB,
        .write = kDuckDB,
        .route = rule(ScalarRule::OperandAsMysqlReads)},
    Row{.name = "BIT_LENGTH",
        .args = exactly(1),
        .read = kMySqlTiDB,
        .write = kDuckDB,
        .route = rule(ScalarRule::OperandAsMysqlReads)},
    Row{.name = "CENTURY",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .route = rule(ScalarRule::DateFieldAsDatePart)},
    Row{.name = "CENTURY",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::DateFieldFromYear)},
    Row{.name = "CENTURY",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::DateFieldOfSqliteDate)},
    Row{.name = "CONVERT_TIMEZONE",
        .args = between(2, 3),
        .write = kRedshift,
        .route = rule(TemporalRule::ConvertTimezoneForRedshift)},
    Row{.name = "CURRENT_TIME",
        .args = at_most(1),
        .read = kSnowflake,
        .write = kClickHouse,
        .route = rule(TemporalRule::SnowflakeClockForClickhouse)},
    Row{.name = "CURRENT_TIMESTAMP",
        .args = at_most(1),
        .read = kSnowflake,
        .write = kClickHouse,
        .route = rule(TemporalRule::SnowflakeClockForClickhouse)},
    Row{.name = "CURRENT_TIMESTAMP_LTZ",
        .args = at_most(1),
        .read = kSnowflake,
        .write = kClickHouse,
        .route = rule(TemporalRule::SnowflakeClockForClickhouse)},
    Row{.name = "DATEPART",
        .args = exactly(2),
        .read = kPostgres,
        .write = kTsqlFamily,
        .route = rule(TemporalRule::SecondsPartForTsql)},
    Row{.name = "DATEPART",
        .args = exactly(2),
        .read = except(kSnowflake),
        .write = kSnowflake,
        .when = first_is_string_literal,
        .route = rule(TemporalRule::DatepartUnitForSnowflake)},
    Row{.name = "DATE_PART",
        .args = exactly(2),
        .read = kPostgres,
        .write = kTsqlFamily,
        .route = rule(TemporalRule::SecondsPartForTsql)},
    Row{.name = "DATE_PART",
        .args = exactly(2),
        .read = except(kSnowflake),
        .write = kSnowflake,
        .when = first_is_string_literal,
        .route = rule(TemporalRule::DatepartUnitForSnowflake)},
    Row{.name = "DAYNAME",
        .args = exactly(1),
        .read = kEnglishDayNameReaders,
        .write = kPostgres,
        .route = rule(ScalarRule::DayOrMonthNameAsToChar)},
    Row{.name = "DAYNAME",
        .args = exactly(1),
        .read = kEnglishDayNameReaders,
        .write = kSQLite,
        .route = rule(ScalarRule::DayOrMonthNameOfDayNumber)},
    Row{.name = "DAYS_IN_MONTH",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .route = rule(ScalarRule::DaysInMonthOfDatePart)},
    Row{.name = "DAYS_IN_MONTH",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::DaysInMonthOfLastDay)},
    Row{.name = "DAYS_IN_MONTH",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::DaysInMonthOfSqliteDate)},
    Row{.name = "DECADE",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .route = rule(ScalarRule::DateFieldAsDatePart)},
    Row{.name = "DECADE",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::DateFieldFromYear)},
    Row{.name = "DECADE",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::DateFieldOfSqliteDate)},
    Row{.name = "DECODE",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::Utf8BytesAsCast)},
    Row{.name = "DECODE",
        .args = exactly(2),
        .read = kPostgres,
        .write = kUnhexTargets,
        .when = hex_format,
        .route = rule(ScalarRule::HexFormatAsHexCalls)},
    Row{.name = "DIVIDE",
        .args = exactly(2),
        .read = kDuckDB,
        .write = kPostgres | kMySQL | kSQLite,
        .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    Row{.name = "ELT",
        .args = at_least(2),
        .read = kMySqlCompatible,
        .write = kEltTargets,
        .route = rule(ScalarRule::ChoiceByPosition)},
    Row{.name = "ENCODE",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::Utf8BytesAsCast)},
    Row{.name = "ENCODE",
        .args = exactly(2),
        .read = kPostgres,
        .write = kSQLite,
        .when = hex_format,
        .route = rule(ScalarRule::HexFormatAsHexCalls)},
    Row{.name = "ENCODE",
        .args = exactly(2),
        .read = kPgCockroach,
        .write = kEncodeCipherTargets,
        .when = unquoted_hex_format,
        .route = rule(ScalarRule::HexFormatAsHexCalls)},
    Row{.name = "ENCODE",
        .read = kPgCockroach,
        .write = kEncodeCipherTargets,
        .when = not_quoted,
        .route = rule(ScalarRule::EncodeFormatReported)},
    Row{.name = "EPOCH_NS",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .route = rule(ScalarRule::EpochCountOfDatePart)},
    Row{.name = "EPOCH_NS",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::EpochCountOfTimestampdiff)},
    Row{.name = "EPOCH_US",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .route = rule(ScalarRule::EpochCountOfDatePart)},
    Row{.name = "EPOCH_US",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::EpochCountOfTimestampdiff)},
    Row{.name = "ERA",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .route = rule(ScalarRule::EraOfDatePart)},
    Row{.name = "ERA",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::EraOfYearCall)},
    Row{.name = "ERA",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::EraOfSqliteYear)},
    Row{.name = "EVEN",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres | kMySQL | kSQLite,
        .route = rule(ScalarRule::EvenAwayFromZero)},
    Row{.name = "FAVG",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres | kMySQL | kSQLite,
        .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    Row{.name = "FIND_IN_SET",
        .args = exactly(2),
        .read = kMySqlCompatible,
        .write = kMySqlCallFormTargets,
        .route = rule(ScalarRule::FindInSetByCommas)},
    Row{.name = "FMOD",
        .args = exactly(2),
        .read = kDuckDB,
        .write = kPostgres | kMySQL | kSQLite,
        .when = second_is_nonzero_number,
        .route = rule(ScalarRule::FlooredRemainderOfDoubles)},
    Row{.name = "FORMAT",
        .read = kPgCockroach,
        .write = kTsqlFamily,
        .route = rule(ScalarRule::FormatAsConcat)},
    Row{.name = "FROM_BASE64",
        .args = exactly(1),
        .read = kMySQL,
        .write = kDuckDB,
        .route = rule(ScalarRule::Base64DecodeOrNull)},
    // MySQL's zero date, below day 366, has no value on the targets.
    Row{.name = "FROM_DAYS",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kPostgres | kSQLite | kDuckDB,
        .when = of_an_integer_literal,
        .route = rule(ScalarRule::DateOfDayNumber)},
    Row{.name = "GCD",
        .args = exactly(2),
        .read = kDuckDB,
        .write = kSQLite,
        .when = of_no_fractions,
        .route = rule(ScalarRule::GcdOrLcmBySteps)},
    Row{.name = "GCD",
        .args = exactly(2),
        .read = kPostgres,
        .write = kSQLite,
        .when = of_integers,
        .route = rule(ScalarRule::GcdOrLcmBySteps)},
    // MariaDB's recursive CTE reads no column of the row it is evaluated
    // for: integers the text shows only.
    Row{.name = "GCD",
        .args = exactly(2),
        .read = kPostgres | kDuckDB,
        .write = kMySQL,
        .when = of_integers,
        .route = rule(ScalarRule::GcdOrLcmBySteps)},
    Row{.name = "GREATEST",
        .args = at_least(2),
        .read = kBigQuerySnowflake,
        .route = rule(ScalarRule::GreatestNullGuard)},
    Row{.name = "GREATEST_COMMON_DIVISOR",
        .args = exactly(2),
        .read = kDuckDB,
        .write = kPostgres | kMySQL | kSQLite,
        .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    Row{.name = "HEX",
        .args = exactly(1),
        .read = kSQLite,
        .write = kSqliteNullResultTargets,
        .route = rule(ScalarRule::NullResultOfSqlite)},
    Row{.name = "HEX",
        .args = exactly(1),
        .read = kSQLite,
        .write = kPostgres,
        .route = rule(ScalarRule::HexDigitsOfSqlite)},
    Row{.name = "INET_ATON",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kPostgres | kSQLite | kDuckDB,
        .when = of_a_string_literal,
        .route = rule(ScalarRule::AddressOfConstant)},
    Row{.name = "INET_NTOA",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kPostgres | kSQLite | kDuckDB,
        .when = of_an_integer_literal,
        .route = rule(ScalarRule::AddressOfConstant)},
    Row{.name = "INTERVAL",
        .args = at_least(2),
        .read = kMySqlCompatible,
        .write = except(kMySqlCompatible | kEngineTargets),
        .route = rule(ScalarRule::BoundIndexAsCase)},
    Row{.name = "INTERVAL",
        .args = at_least(2),
        .read = kMySqlCompatible,
        .write = kSQLite,
        .route = rule(ScalarRule::BoundCountOfMysql)},
    Row{.name = "ISFINITE",
        .args = exactly(1),
        .read = kIsFiniteReaders,
        .write_field = &NormalizationFeatures::values_never_infinite,
        .when = of_a_column,
        .route = rule(ScalarRule::FloatClassOfFiniteValues)},
    Row{.name = "ISFINITE",
        .args = exactly(1),
        .read = kIsFiniteReaders,
        .write = kSQLite,
        .when = of_a_column,
        .route = rule(ScalarRule::FloatClassOfReals)},
    Row{.name = "ISINF",
        .args = exactly(1),
        .read = kDuckDB,
        .write_field = &NormalizationFeatures::values_never_infinite,
        .when = of_a_column,
        .route = rule(ScalarRule::FloatClassOfFiniteValues)},
    Row{.name = "ISINF",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .when = of_a_column,
        .route = rule(ScalarRule::FloatClassOfReals)},
    Row{.name = "ISNAN",
        .args = exactly(1),
        .read = kDuckDB,
        .write_field = &NormalizationFeatures::values_never_infinite,
        .when = of_a_column,
        .route = rule(ScalarRule::FloatClassOfFiniteValues)},
    Row{.name = "ISNAN",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .when = of_a_column,
        .route = rule(ScalarRule::FloatClassOfReals)},
    Row{.name = "ISODOW",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .route = rule(ScalarRule::DateFieldAsDatePart)},
    Row{.name = "ISODOW",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::DateFieldFromYear)},
    Row{.name = "ISODOW",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::DateFieldOfSqliteDate)},
    Row{.name = "ISOYEAR",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .route = rule(ScalarRule::DateFieldAsDatePart)},
    Row{.name = "ISOYEAR",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::DateFieldFromYear)},
    Row{.name = "ISOYEAR",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::DateFieldOfSqliteDate)},
    Row{.name = "JSON",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kTrinoFamily,
        .route = rule(JsonAction::JsonToJsonParse)},
    Row{.name = "JSON_ARRAY_LENGTH",
        .args = exactly(2),
        .read = kSQLite,
        .write = kMySQL,
        .route = rule(JsonAction::ArrayLengthForMysql)},
    Row{.name = "JSON_ARRAY_LENGTH",
        .args = exactly(2),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(JsonAction::ArrayLengthForMysql)},
    Row{.name = "JSON_ARRAY_LENGTH",
        .args = exactly(2),
        .read = kSQLite,
        .write = kPostgres,
        .route = rule(JsonAction::ArrayLengthForPostgres)},
    Row{.name = "JSON_LENGTH",
        .args = exactly(1),
        .read = kMySQL,
        .write = kPostgres,
        .route = rule(JsonAction::LengthByType)},
    Row{.name = "JSON_LENGTH",
        .args = exactly(1),
        .read = kMySQL,
        .write = kDuckDB,
        .route = rule(JsonAction::LengthByType)},
    Row{.name = "JSON_MERGE_PATCH",
        .args = at_least(2),
        .read = kMySQL,
        .write = kSQLite,
        .route = rule(JsonAction::MergePatchAsPatch)},
    Row{.name = "JSON_MERGE_PATCH",
        .args = at_least(2),
        .read = kMySQL,
        .write = kDuckDB,
        .route = rule(JsonAction::MergePatchNullForNull)},
    // MariaDB's JSON_MERGE_PATCH loses a nested merge that a removal follows
    // in the patch, and gives a scalar patch of a NULL document: SQLite's
    // json_patch stays reported for MySQL.
    Row{.name = "JSON_PATCH",
        .args = exactly(2),
        .read = kSQLite,
        .write = kDuckDB,
        .route = rule(JsonAction::MergePatchNullForNull)},
    Row{.name = "JSON_QUOTE",
        .args = exactly(1),
        .read = kSQLite,
        .write = kSqliteNullResultTargets,
        .route = rule(ScalarRule::NullResultOfSqlite)},
    Row{.name = "JSON_QUOTE",
        .args = exactly(1),
        .read = kMySQL,
        .write = kPostgres,
        .route = rule(JsonAction::QuoteAsToJson)},
    // SQLite's and DuckDB's quote a number as a JSON number, and SQLite's a
    // NULL as null: a literal text alone is known to be quoted as text.
    Row{.name = "JSON_QUOTE",
        .args = exactly(1),
        .read = kSQLite,
        .write = kPostgres,
        .when = first_is_string_literal,
        .route = rule(JsonAction::QuoteAsToJson)},
    Row{.name = "JSON_QUOTE",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .when = first_is_string_literal,
        .route = rule(JsonAction::QuoteAsToJson)},
    Row{.name = "JSON_REMOVE",
        .args = at_least(2),
        .read = kMySQL,
        .write = kPostgres,
        .route = rule(JsonAction::RemoveAsDeleteAtPath)},
    Row{.name = "JSON_REMOVE",
        .args = at_least(2),
        .read = kSQLite,
        .write = kPostgres,
        .route = rule(JsonAction::RemoveAsDeleteAtPath)},
    Row{.name = "JSON_UNQUOTE",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kArrowExtractTargets,
        .when = of_an_extract,
        .route = rule(ScalarRule::UnquoteOfExtract)},
    Row{.name = "JSON_UNQUOTE",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kPostgres,
        .when = of_a_path_extract,
        .route = rule(ScalarRule::UnquoteOfPathExtract)},
    Row{.name = "JSON_VALID",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kTrinoFamily,
        .route = rule(JsonAction::JsonValidToIsJson)},
    Row{.name = "JSON_VALID",
        .args = exactly(1),
        .read = kSQLite,
        .write = kSqliteNullResultTargets,
        .route = rule(ScalarRule::NullResultOfSqlite)},
    Row{.name = "JULIAN",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .route = rule(ScalarRule::JulianDayAsDatePart)},
    Row{.name = "JULIAN",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::JulianDayOfEpochMicros)},
    Row{.name = "JULIAN",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::JulianOfSqliteJulianday)},
    Row{.name = "JULIANDAY",
        .args = exactly(1),
        .read = kSQLite,
        .write = kPostgres,
        .when = of_a_day_text,
        .route = rule(ScalarRule::JulianDayAsDatePart)},
    Row{.name = "JULIANDAY",
        .args = exactly(1),
        .read = kSQLite,
        .write = kMySQL,
        .when = of_a_day_text,
        .route = rule(ScalarRule::JulianDayOfEpochMicros)},
    Row{.name = "JULIANDAY",
        .args = exactly(1),
        .read = kSQLite,
        .write = kDuckDB,
        .when = of_a_day_text,
        .route = rule(ScalarRule::JuliandayOfDuckdbJulian)},
    Row{.name = "LCM",
        .args = exactly(2),
        .read = kDuckDB,
        .write = kSQLite,
        .when = of_no_fractions,
        .route = rule(ScalarRule::GcdOrLcmBySteps)},
    Row{.name = "LCM",
        .args = exactly(2),
        .read = kPostgres,
        .write = kSQLite,
        .when = of_integers,
        .route = rule(ScalarRule::GcdOrLcmBySteps)},
    // MariaDB's recursive CTE reads no column of the row it is evaluated
    // for: integers the text shows only.
    Row{.name = "LCM",
        .args = exactly(2),
        .read = kPostgres | kDuckDB,
        .write = kMySQL,
        .when = of_integers,
        .route = rule(ScalarRule::GcdOrLcmBySteps)},
    Row{.name = "LEAST",
        .args = at_least(2),
        .read = kBigQuerySnowflake,
        .route = rule(ScalarRule::GreatestNullGuard)},
    Row{.name = "LEAST_COMMON_MULTIPLE",
        .args = exactly(2),
        .read = kDuckDB,
        .write = kPostgres | kMySQL | kSQLite,
        .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    Row{.name = "LIKE_ESCAPE",
        .read = kPostgres,
        .write = kDuckDB,
        .when = not_quoted,
        .route = rule(ScalarRule::LikeEscapeReported)},
    Row{.name = "LOCALTIME",
        .args = at_most(1),
        .read = kSnowflake,
        .write = kClickHouse,
        .route = rule(TemporalRule::SnowflakeClockForClickhouse)},
    Row{.name = "LOCALTIMESTAMP",
        .args = at_most(1),
        .read = kSnowflake,
        .write = kClickHouse,
        .route = rule(TemporalRule::SnowflakeClockForClickhouse)},
    Row{.name = "MAKE_TIMESTAMP",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::EpochTimestampByTimestampadd)},
    Row{.name = "MAKE_TIMESTAMP_MS",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::EpochTimestampByTimestampadd)},
    Row{.name = "MEAN",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres | kMySQL | kSQLite,
        .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    Row{.name = "MILLENNIUM",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .route = rule(ScalarRule::DateFieldAsDatePart)},
    Row{.name = "MILLENNIUM",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::DateFieldFromYear)},
    Row{.name = "MILLENNIUM",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::DateFieldOfSqliteDate)},
    Row{.name = "MILLISECOND",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .when = of_a_cast_to_a_day,
        .route = rule(ScalarRule::SecondFractionOfDatePart)},
    Row{.name = "MILLISECOND",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::SecondFractionOfSecondCalls)},
    Row{.name = "MONTHNAME",
        .args = exactly(1),
        .read = kEnglishDayNameReaders,
        .write = kPostgres,
        .route = rule(ScalarRule::DayOrMonthNameAsToChar)},
    Row{.name = "MONTHNAME",
        .args = exactly(1),
        .read = kEnglishDayNameReaders,
        .write = kSQLite,
        .route = rule(ScalarRule::DayOrMonthNameOfDayNumber)},
    Row{.name = "MULTIPLY",
        .args = exactly(2),
        .read = kDuckDB,
        .write = kPostgres | kMySQL | kSQLite,
        .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    Row{.name = "NANOSECOND",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .when = of_a_cast_to_a_day,
        .route = rule(ScalarRule::SecondFractionOfDatePart)},
    Row{.name = "NANOSECOND",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::SecondFractionOfSecondCalls)},
    Row{.name = "OCT",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kPostgres | kSQLite | kDuckDB,
        .when = of_an_integer_literal,
        .route = rule(ScalarRule::OctalDigitsOfConstant)},
    Row{.name = "OCTET_LENGTH",
        .args = exactly(1),
        .read = kMySqlTiDB,
        .write = kDuckDB,
        .route = rule(ScalarRule::ByteCountAsStrlen)},
    Row{.name = "OCTET_LENGTH",
        .args = exactly(1),
        .read = kPostgres,
        .write = kDuckDB,
        .when = unquoted_of_text_literal,
        .route = rule(ScalarRule::ByteCountOfTextLiteral)},
    Row{.name = "ORD",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kCodePointTargets,
        .route = rule(ScalarRule::CodePointOfDuckdb)},
    Row{.name = "ORD",
        .args = exactly(1),
        .read = kMySqlTiDB,
        .write = kDuckDB,
        .route = rule(ScalarRule::FirstCharacterBytes)},
    Row{.name = "PERIOD_ADD",
        .args = exactly(2),
        .read = kMySqlCompatible,
        .write = kPostgres | kSQLite | kDuckDB,
        .when = of_integer_literals,
        .route = rule(ScalarRule::PeriodOfConstants)},
    Row{.name = "PERIOD_DIFF",
        .args = exactly(2),
        .read = kMySqlCompatible,
        .write = kPostgres | kSQLite | kDuckDB,
        .when = of_integer_literals,
        .route = rule(ScalarRule::PeriodOfConstants)},
    Row{.name = "POW",
        .args = exactly(2),
        .read = kMySqlCompatible,
        .write = kSQLite,
        .route = rule(ScalarRule::PowerOfNumbers)},
    Row{.name = "POWER",
        .args = exactly(2),
        .read = kMySqlCompatible,
        .write = kSQLite,
        .route = rule(ScalarRule::PowerOfNumbers)},
    // SQLite doubles a quote, MySQL escapes it by a backslash; a number or
    // bytes are quoted otherwise, so the text must show a text.
    Row{.name = "QUOTE",
        .args = exactly(1),
        .read = kSQLite,
        .write = kPostgres | kDuckDB | kMySQL,
        .when = of_a_shown_text_or_integer,
        .route = rule(ScalarRule::QuotedTextOfSqlite)},
    Row{.name = "QUOTE",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kPostgres | kDuckDB,
        .when = of_a_shown_text_or_integer,
        .route = rule(ScalarRule::QuotedTextOfMysql)},
    Row{.name = "QUOTE",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kSQLite,
        .when = of_a_shown_text_or_integer,
        .route = rule(ScalarRule::QuotedTextOfMysqlByChar)},
    Row{.name = "REGEXP_SPLIT_TO_ARRAY",
        .args = between(2, 3),
        .read = kPostgres,
        .write = kDuckDB,
        .when = unquoted_of_run_time_pattern,
        .route = rule(ScalarRule::SplitAtNullPatternIsNull)},
    Row{.name = "REVERSE",
        .args = exactly(1),
        .read = kTextReverseReaders,
        .write = kSQLite,
        .route = rule(ScalarRule::ReverseBySteps)},
    Row{.name = "REVERSE",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kSQLite,
        .when = of_a_text,
        .route = rule(ScalarRule::ReverseBySteps)},
    Row{.name = "ROUND",
        .args = at_least(1),
        .read = kSnowflake,
        .write = kClickHouse,
        .route = rule(ScalarRule::RoundForClickHouse)},
    Row{.name = "ROUNDBANKERS",
        .args = exactly(2),
        .read = kDuckDB,
        .write = except(kDuckDB),
        .route = rule(ScalarRule::RoundEvenOfDuckdb)},
    Row{.name = "ROUND_EVEN",
        .args = exactly(2),
        .read = kDuckDB,
        .write = except(kDuckDB),
        .route = rule(ScalarRule::RoundEvenOfDuckdb)},
    Row{.name = "ROW",
        .args = exactly(0),
        .read = kPostgres,
        .write = kDuckDB,
        .when = not_quoted,
        .route = rule(ScalarRule::RowOfNoFieldsReported)},
    Row{.name = "SCALE",
        .args = exactly(1),
        .read = kPostgres,
        .write = kMySQL | kSQLite | kDuckDB,
        .when = of_a_number_literal,
        .route = rule(ScalarRule::ScaleOfConstant)},
    Row{.name = "SHA224",
        .args = exactly(1),
        .read = kPostgres,
        .write = kMySQL,
        .route = rule(ScalarRule::DigestAsSha2)},
    Row{.name = "SHA256",
        .args = exactly(1),
        .read = kSha256Readers,
        .write = kMySQL,
        .route = rule(ScalarRule::DigestAsSha2)},
    Row{.name = "SHA384",
        .args = exactly(1),
        .read = kPostgres,
        .write = kMySQL,
        .route = rule(ScalarRule::DigestAsSha2)},
    Row{.name = "SHA512",
        .args = exactly(1),
        .read = kPostgres,
        .write = kMySQL,
        .route = rule(ScalarRule::DigestAsSha2)},
    Row{.name = "SPACE",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kPostgres,
        .when = of_a_number,
        .route = rule(ScalarRule::SpacesAsRepeat)},
    Row{.name = "SPACE",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kSQLite,
        .when = of_a_number,
        .route = rule(ScalarRule::SpacesByPadding)},
    Row{.name = "STRING_TO_ARRAY",
        .args = exactly(2),
        .read = kPostgres,
        .write = kDuckDB,
        .route = rule(ScalarRule::SplitAtNullDelimiterByCharacters)},
    Row{.name = "STRLEN",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres | kMySQL,
        .route = rule(ScalarRule::ByteLengthAsOctetLength)},
    Row{.name = "STRLEN",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::ByteLengthOfBlob)},
    Row{.name = "SUBTRACT",
        .args = between(1, 2),
        .read = kDuckDB,
        .write = kPostgres | kMySQL | kSQLite,
        .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    Row{.name = "SUBTYPE",
        .args = exactly(1),
        .read = kSQLite,
        .write = kPostgres | kMySQL | kDuckDB,
        .when = of_a_plain_value,
        .route = rule(ScalarRule::SubtypeOfPlainValue)},
    Row{.name = "TO_BASE64",
        .args = exactly(1),
        .read = kMySqlTiDB,
        .write = kDuckDB,
        .route = rule(ScalarRule::Base64InLines)},
    Row{.name = "TO_ISO8601",
        .read = kTrinoFamily,
        .write = kDuckDB,
        .when = not_quoted,
        .route = rule(TemporalRule::Iso8601ForDuckdb)},
    Row{.name = "TO_TIMESTAMP",
        .args = exactly(1),
        .read = kEpochTimestampReaders,
        .write = kMySQL,
        .route = rule(ScalarRule::EpochSecondsAsZonedDatetime)},
    Row{.name = "TO_TIMESTAMP",
        .args = exactly(1),
        .read = kEpochTimestampReaders,
        .write = kSQLite,
        .route = rule(ScalarRule::EpochSecondsAsDatetimeText)},
    Row{.name = "UNHEX",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kPostgres,
        .route = rule(ScalarRule::UnhexAsDecode)},
    Row{.name = "UNICODE",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kCodePointTargets,
        .route = rule(ScalarRule::CodePointOfDuckdb)},
    Row{.name = "WAVG",
        .args = exactly(2),
        .read = kDuckDB,
        .write = kPostgres | kMySQL | kSQLite,
        .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    Row{.name = "WEIGHTED_AVG",
        .args = exactly(2),
        .read = kDuckDB,
        .write = kPostgres | kMySQL | kSQLite,
        .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    Row{.name = "XOR",
        .args = at_least(2),
        .read = kDuckDB,
        .write = kMySQL,
        .route = rule(ScalarRule::BitwiseXorOfCall)},
    Row{.name = "XOR",
        .args = exactly(2),
        .read = kDuckDB,
        .write = kSQLite,
        .when = of_no_fractions,
        .route = rule(ScalarRule::BitwiseXorOfAndOr)},
    Row{.name = "YEARWEEK",
        .args = exactly(1),
        .read = kMySqlCompatible,
        .write = kSQLite,
        .when = first_not_number,
        .route = rule(ScalarRule::YearweekFromSundayOfSqlite)},
    Row{.name = "YEARWEEK",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kSQLite,
        .route = rule(ScalarRule::IsoYearweekOfSqlite)},
    Row{.name = "YEARWEEK",
        .args = exactly(1),
        .read = kDuckDB,
        .write = kPostgres,
        .route = rule(ScalarRule::IsoYearweekOfDateParts)},
    // MySQL reads a text column's leading number as SQLite does; for the
    // others the text must show a number.
    Row{.name = "ZEROBLOB",
        .args = exactly(1),
        .read = kSQLite,
        .write = kMySQL,
        .when = of_no_text_literal,
        .route = rule(ScalarRule::ZeroBytesByUnhex)},
    Row{.name = "ZEROBLOB",
        .args = exactly(1),
        .read = kSQLite,
        .write = kDuckDB,
        .when = of_a_number,
        .route = rule(ScalarRule::ZeroBytesByUnhex)},
    Row{.name = "ZEROBLOB",
        .args = exactly(1),
        .read = kSQLite,
        .write = kPostgres,
        .when = of_a_number,
        .route = rule(ScalarRule::ZeroBytesByDecode)},
    Row{.name = "_BQ_TO_HEX", .route = rule(ScalarRule::KeepBigQueryToHex)},
};

// The operator calls (REGEXP_*, DIV) of the readers that have them, tried
// after the leading rows.
constexpr std::array kOperatorCalls{
    Row{.name = "DIV",
        .args = exactly(2),
        .read = kPgLike,
        .write = kDivFunctionTargets,
        .route = rule(OperatorAction::DivFunction)},
    Row{.name = "REGEXP_COUNT",
        .read = kSnowflakeOracle,
        .write = kDuckDB,
        .route = rule(OperatorAction::RegexpCount)},
    Row{.name = "REGEXP_EXTRACT",
        .args = between(2, 3),
        .read = kTrinoFamily,
        .write = kDuckDB,
        .route = rule(OperatorAction::RegexpExtractFirstMatch)},
    Row{.name = "REGEXP_EXTRACT_ALL",
        .read = kBigQuery,
        .write = kSnowflake,
        .route = rule(OperatorAction::RegexpExtractAllGroup)},
    Row{.name = "REGEXP_INSTR",
        .read = kSnowflake,
        .write = kDuckDB,
        .route = rule(OperatorAction::RegexpInstr)},
    // Snowflake reads REGEXP_LIKE as a call; it matches the whole text.
    Row{.name = "REGEXP_LIKE",
        .args = exactly(3),
        .read = DialectSet{D::Oracle},
        .write = kMySQL,
        .route = rule(OperatorAction::RegexpLikeInlineOptions)},
    Row{.name = "REGEXP_LIKE",
        .args = between(2, 3),
        .read = kSnowflake,
        .write = kDuckDB,
        .route = rule(OperatorAction::RegexpLikeFullMatch)},
    Row{.name = "REGEXP_LIKE",
        .args = between(2, 3),
        .read = kSnowflake,
        .write = kClickHouse,
        .route = rule(OperatorAction::RegexpLikeAnchored)},
    Row{.name = "REGEXP_LIKE",
        .args = between(2, 3),
        .read = kSnowflake,
        .write_field = &NormalizationFeatures::regexp_search_widened_to_whole_text,
        .route = rule(OperatorAction::RegexpLikeContains)},
    Row{.name = "REGEXP_REPLACE",
        .args = exactly(5),
        .read = kSnowflake,
        .write = kDuckDB,
        .route = rule(OperatorAction::RegexpReplaceOccurrence)},
    Row{.name = "REGEXP_REPLACE",
        .args = exactly(4),
        .read = kSnowflake,
        .write = kDuckDB,
        .when = fourth_not_string_literal,
        .route = rule(OperatorAction::RegexpReplaceDropPosition)},
    Row{.name = "REGEXP_REPLACE",
        .args = between(2, 3),
        .read = kTrinoFamily,
        .write = kDuckDB,
        .when = third_not_lambda,
        .route = rule(OperatorAction::RegexpReplaceGlobal)},
    Row{.name = "REGEXP_SUBSTR",
        .read = kSnowflakeOracle,
        .write = kDuckDB,
        .route = rule(OperatorAction::RegexpSubstr)},
    Row{.name = "REGEXP_SUBSTR",
        .args = exactly(6),
        .read = kSnowflake,
        .write = kSnowflake,
        .route = rule(OperatorAction::RegexpSubstrGroupZero)},
    // PostgreSQL's two-argument call gives NULL where nothing matches,
    // MariaDB's ''.
    Row{.name = "REGEXP_SUBSTR",
        .args = exactly(2),
        .read = kPostgres,
        .write = kMySQL,
        .when = not_quoted,
        .route = rule(OperatorAction::RegexpSubstrNullWhereNoMatch)},
    // MySQL's two-argument call is read as giving '' where nothing matches,
    // PostgreSQL's gives NULL.
    Row{.name = "REGEXP_SUBSTR",
        .args = exactly(2),
        .read = DialectSet{D::MySQL, D::TiDB},
        .write = kPostgres,
        .when = not_quoted,
        .route = rule(OperatorAction::RegexpSubstrEmptyWhereNoMatch)},
    Row{.name = "REGEXP_SUBSTR_ALL",
        .read = kSnowflake,
        .write = kDuckDB,
        .route = rule(OperatorAction::RegexpSubstrAll)},
    Row{.name = "REGEXP_SUBSTR_ALL",
        .args = exactly(6),
        .read = kSnowflake,
        .write = kSnowflake,
        .route = rule(OperatorAction::RegexpSubstrGroupZero)},
};

// BigQuery's calls: no other row takes a call read as BigQuery.
constexpr std::array kBigQueryCalls{
    Row{.name = "ARRAY",
        .args = exactly(1),
        .read = kBigQuery,
        .write = kSnowflake,
        .when = first_is_select_as_struct,
        .route = rule(CollectionAction::ArrayOfStructSubqueryToAggregate)},
    Row{.name = "ARRAY_CONCAT",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "ARRAY_CONCAT_AGG",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "ARRAY_TO_STRING",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "CONCAT",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "CONTAINS_SUBSTR",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "COUNTIF",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "CURRENT_DATE", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "CURRENT_DATETIME", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "CURRENT_TIME", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "CURRENT_TIMESTAMP", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "DATE",
        .args = exactly(2),
        .read = kBigQuery,
        .write = kDuckDB,
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "DATETIME", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "DATETIME_ADD",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "DATETIME_DIFF", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "DATETIME_SUB",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "DATETIME_TRUNC",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "DATE_ADD", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "DATE_DIFF", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "DATE_SUB",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "DATE_TRUNC",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "DIV",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "EDIT_DISTANCE",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "FORMAT_DATE",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "FORMAT_DATETIME", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "FORMAT_TIMESTAMP",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "GENERATE_ARRAY",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "GENERATE_DATE_ARRAY", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "GENERATE_TIMESTAMP_ARRAY",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "GENERATE_UUID",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "INSTR", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "INT64",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "JSON_QUERY",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "JSON_VALUE_ARRAY",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "LAST_DAY",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "LEFT",
        .args = exactly(2),
        .read = kBigQuery,
        .write = kNoLeftRightTargets,
        .route = rule(ScalarRule::ByName)},
    Row{.name = "MAKE_INTERVAL", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "MD5",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "MOD",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "PARSE_DATE",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "PARSE_DATETIME",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "PARSE_TIMESTAMP",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "PERCENTILE_CONT",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "REGEXP_CONTAINS",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "REGEXP_EXTRACT",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "REGEXP_EXTRACT_ALL",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "REGEXP_SUBSTR",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "RIGHT",
        .args = exactly(2),
        .read = kBigQuery,
        .write = kNoLeftRightTargets,
        .route = rule(ScalarRule::ByName)},
    Row{.name = "ROUND",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "SAFE_ADD",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "SAFE_CAST",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "SAFE_DIVIDE",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "SAFE_MULTIPLY",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "SAFE_SUBTRACT",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "SHA1",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "SHA256",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "SHA512",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "STRING",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "STRUCT",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TIME",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TIMESTAMP",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TIMESTAMP_ADD",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TIMESTAMP_DIFF", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TIMESTAMP_MICROS",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TIMESTAMP_MILLIS",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TIMESTAMP_SECONDS",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TIMESTAMP_SUB",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TIMESTAMP_TRUNC",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TIME_ADD",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TIME_DIFF", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TIME_SUB",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TO_HEX", .read = kBigQuery, .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TO_HEX_MD5",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "TO_JSON_STRING",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "UNIX_DATE",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "UNIX_MICROS",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "UNIX_MILLIS",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
    Row{.name = "UNIX_SECONDS",
        .read = kBigQuery,
        .write = except(kBigQuery),
        .route = rule(ScalarRule::BigQueryCall)},
};

// The calls of every other reader that have a condition; a name without a
// row here goes to the scalar rule by name when that rule has a row for it.
constexpr std::array kCalls{
    // ClickHouse's and(a, b, ...) and or(a, b, ...) are its logical operators.
    Row{.name = "AND",
        .args = at_least(2),
        .read = kClickHouse,
        .write = except(kClickHouse),
        .route = rule(ScalarRule::ByName)},
    Row{.name = "ANY",
        .args = exactly(1),
        .read = kClickHouse,
        .write = except(kClickHouse),
        .route = rule(AggregateAction::AnyToAnyValue)},
    Row{.name = "ARRAY", .write = kArrayTargets, .route = rule(CollectionAction::ArrayCallToConstructor)},
    Row{.name = "ARRAY_ANY", .args = exactly(2), .route = rule(CollectionAction::ArrayAnyForTarget)},
    Row{.name = "ARRAY_SIZE", .write = kDrill, .route = rule(CollectionAction::ArraySizeCallToRepeatedCount)},
    Row{.name = "ARRAY_SUM", .route = rule(CollectionAction::ArraySumForTarget)},
    // BIT_LENGTH of a text or a blob; a MySQL-family number is read as its
    // text, with the scale of its type, which SQLite does not keep.
    Row{.name = "BIT_LENGTH",
        .args = exactly(1),
        .read = except(kMySqlCompatible),
        .write = kSQLite,
        .route = rule(ScalarRule::BitLengthOfBytes)},
    Row{.name = "CBRT",
        .args = exactly(1),
        .read = kCubeRootReaders,
        .write = kNoCubeRootTargets,
        .route = rule(ScalarRule::CubeRoot)},
    Row{.name = "CONCAT",
        .args = exactly(1),
        .read = kPostgres,
        .write = kTsqlFamily,
        .route = rule(ScalarRule::ConcatForTsql)},
    Row{.name = "CONCAT",
        .read = kPgRedshift,
        .write = kConcatFunctionTargets,
        .route = rule(ScalarRule::ConcatCoalesced)},
    Row{.name = "CONCAT",
        .read = kConcatSkipsNulls,
        .write = kSQLite,
        .route = rule(ScalarRule::ConcatCoalesced)},
    Row{.name = "CONCAT",
        .args = at_least(1),
        .read = kConcatSkipsNulls,
        .write = kMySQL,
        .route = rule(ScalarRule::ConcatSkippingNulls)},
    Row{.name = "CONCAT", .route = rule(ScalarRule::ByName)},
    Row{.name = "CONCAT_WS",
        .args = at_least(2),
        .read = kPostgres,
        .write = kTsqlFamily,
        .route = rule(ScalarRule::ConcatForTsql)},
    Row{.name = "CONCAT_WS", .route = rule(ScalarRule::ByName)},
    Row{.name = "COT", .args = exactly(1), .write = kSQLite, .route = rule(ScalarRule::CotOfTangent)},
    Row{.name = "DATE_BIN", .write = kDuckDB, .route = rule(TemporalRule::DateBinForDuckdb)},
    Row{.name = "DATE_FROM_UNIX_DATE", .args = exactly(1), .route = rule(TemporalRule::DateFromUnixDate)},
    Row{.name = "DATE_STR_TO_DATE", .args = exactly(1), .route = rule(TemporalRule::DateStrToDate)},
    Row{.name = "DATE_TO_DATE_STR", .args = exactly(1), .route = rule(TemporalRule::DateToDateStr)},
    Row{.name = "DATE_TO_DI", .args = exactly(1), .route = rule(TemporalRule::DateToDi)},
    Row{.name = "DATE_TRUNC",
        .args = exactly(2),
        .read = kGeneric,
        .write = kDateTruncTargets,
        .route = rule(TemporalRule::GenericDateTrunc)},
    Row{.name = "DI_TO_DATE", .args = exactly(1), .route = rule(TemporalRule::DiToDate)},
    Row{.name = "GENERATE_SERIES",
        .read = kPgRedshift,
        .write = except(kGenerateSeriesKeep),
        .route = rule(CollectionAction::GenerateSeriesForTarget)},
    Row{.name = "GENERATE_SERIES",
        .args = at_least(3),
        .read = kPgRedshift,
        .write = kPgRedshift,
        .route = rule(CollectionAction::GenerateSeriesForTarget)},
    Row{.name = "IFNULL", .args = exactly(2), .route = rule(ScalarRule::IfnullCall)},
    Row{.name = "IS_ASCII", .args = exactly(1), .route = rule(ScalarRule::IsAsciiCall)},
    Row{.name = "JSONB_AGG",
        .args = exactly(1),
        .read = kPgLike,
        .write = kTsqlFamily,
        .when = not_quoted,
        .route = rule(JsonAction::AggregateToJsonArrayAgg)},
    Row{.name = "JSONB_BUILD_OBJECT",
        .read = kPgLike,
        .write = kTsqlFamily,
        .when = even_count,
        .route = rule(JsonAction::KeyValueArgsToJsonObject)},
    Row{.name = "JSONB_EXISTS",
        .args = exactly(2),
        .write = kDuckDB,
        .route = rule(JsonAction::JsonbExistsToJsonExists)},
    Row{.name = "JSONB_OBJECT_AGG",
        .args = exactly(2),
        .write = kDuckDB,
        .route = rule(JsonAction::ObjectAggToGroupObject)},
    Row{.name = "JSON_AGG",
        .args = exactly(1),
        .read = kPgLike,
        .write = kTsqlFamily,
        .when = not_quoted,
        .route = rule(JsonAction::AggregateToJsonArrayAgg)},
    Row{.name = "JSON_BUILD_OBJECT",
        .read = kPgLike,
        .write = kTsqlFamily,
        .when = even_count,
        .route = rule(JsonAction::KeyValueArgsToJsonObject)},
    Row{.name = "JSON_OBJECT_AGG",
        .args = exactly(2),
        .write = kDuckDB,
        .route = rule(JsonAction::ObjectAggToGroupObject)},
    Row{.name = "MAX",
        .args = at_least(2),
        .write = except(kSQLite),
        .route = rule(ScalarRule::MinMaxOfSeveral)},
    Row{.name = "MAX_BY", .write = kMaxByTargets, .route = rule(AggregateAction::MaxByMinByForTarget)},
    Row{.name = "MIN",
        .args = at_least(2),
        .write = except(kSQLite),
        .route = rule(ScalarRule::MinMaxOfSeveral)},
    Row{.name = "MIN_BY", .write = kMaxByTargets, .route = rule(AggregateAction::MaxByMinByForTarget)},
    Row{.name = "NAMED_STRUCT",
        .read = kHiveFamily,
        .write = kStructLiteralTargets.without(kHiveFamily),
        .route = rule(CollectionAction::StructConstructorCallForTarget)},
    Row{.name = "NVL2", .args = between(2, 3), .route = rule(ScalarRule::Nvl2)},
    Row{.name = "OR",
        .args = at_least(2),
        .read = kClickHouse,
        .write = except(kClickHouse),
        .route = rule(ScalarRule::ByName)},
    // RANGE(...) is a list of numbers where the reader has the call; the
    // Hive family has none, so its quoted `range`(...) calls the user's
    // function of that name and stays as written.
    Row{.name = "RANGE", .read = kHiveFamily, .when = not_quoted, .route = rule(ScalarRule::ByName)},
    Row{.name = "RANGE", .read = except(kHiveFamily), .route = rule(ScalarRule::ByName)},
    Row{.name = "STRUCT",
        .read = kSparkDatabricks,
        .write = except(kHiveFamily),
        .route = rule(CollectionAction::StructCallForTarget)},
    Row{.name = "STRUCT_PACK",
        .read = kDuckDB,
        .write = kStructLiteralTargets,
        .route = rule(CollectionAction::StructConstructorCallForTarget)},
    Row{.name = "STR_POSITION", .route = rule(ScalarRule::StrPositionCall)},
    Row{.name = "STR_TO_DATE",
        .args = exactly(2),
        .read = kGeneric,
        .route = rule(TemporalRule::GenericStrToDate)},
    Row{.name = "STR_TO_DATE", .route = rule(ScalarRule::ByName)},
    Row{.name = "STR_TO_UNIX", .args = exactly(2), .route = rule(TemporalRule::StrToUnix)},
    Row{.name = "TIMESTAMP_TRUNC",
        .args = at_least(2),
        .read = kGeneric,
        .route = rule(TemporalRule::GenericTimestampTrunc)},
    Row{.name = "TIME_STR_TO_DATE", .args = exactly(1), .route = rule(TemporalRule::TimeStrToDate)},
    Row{.name = "TIME_STR_TO_TIME", .args = at_most(2), .route = rule(TemporalRule::TimeStrToTime)},
    Row{.name = "TIME_STR_TO_UNIX", .args = exactly(1), .route = rule(TemporalRule::TimeStrToUnix)},
    Row{.name = "TIME_TO_STR", .args = exactly(2), .route = rule(TemporalRule::TimeToStr)},
    Row{.name = "TIME_TO_TIME_STR", .args = exactly(1), .route = rule(TemporalRule::TimeToTimeStr)},
    Row{.name = "TIME_TO_UNIX", .args = exactly(1), .route = rule(TemporalRule::TimeToUnix)},
    Row{.name = "TRUNC",
        .args = exactly(2),
        .write = kTruncTargets,
        .when = second_is_string_literal,
        .route = rule(TemporalRule::TruncWithUnit)},
    Row{.name = "TRUNC", .args = at_most(2), .route = rule(ScalarRule::ByName)},
    Row{.name = "TRUNCATE",
        .args = at_most(2),
        .when = second_not_string_literal,
        .route = rule(ScalarRule::ByName)},
    Row{.name = "TS_OR_DI_TO_DI", .args = exactly(1), .route = rule(TemporalRule::TsOrDiToDi)},
    Row{.name = "TS_OR_DS_ADD", .args = exactly(3), .read = kGeneric, .route = rule(TemporalRule::TsOrDsAdd)},
    Row{.name = "TS_OR_DS_TO_DATE", .route = rule(TemporalRule::TsOrDsToDate)},
    Row{.name = "TS_OR_DS_TO_DATE_STR", .args = exactly(1), .route = rule(TemporalRule::TsOrDsToDateStr)},
    Row{.name = "UNIQ",
        .read = kClickHouse,
        .write = except(kClickHouse),
        .route = rule(AggregateAction::UniqToApproxCountDistinct)},
    Row{.name = "UNIX_TO_STR", .args = exactly(2), .route = rule(TemporalRule::UnixToStr)},
    Row{.name = "UNIX_TO_TIME", .args = exactly(1), .route = rule(TemporalRule::UnixToTime)},
    Row{.name = "UNIX_TO_TIME_STR", .args = exactly(1), .route = rule(TemporalRule::UnixToTimeStr)},
};

// Calls read as aggregate calls.
constexpr std::array kAggregateCalls{
    AggregateRow{.name = "AGGREGATE", .route = rule(ScalarRule::ByName)},
    AggregateRow{
        .name = "APPROX_QUANTILE", .read = kDuckDB, .route = rule(AggregateAction::DuckdbQuantileForTarget)},
    AggregateRow{.name = "APPROX_QUANTILES",
                 .read = kBigQuery,
                 .write = kDuckDB,
                 .route = rule(AggregateAction::ApproxQuantilesToList)},
    AggregateRow{.name = "ARBITRARY", .route = rule(ScalarRule::ByName)},
    AggregateRow{
        .name = "ARRAY_AGG", .write = kHiveFamily, .route = rule(AggregateAction::ArrayAggToCollectList)},
    AggregateRow{.name = "COLLECT_LIST",
                 .write = kDuckDBTrinoPresto,
                 .route = rule(AggregateAction::CollectListToArrayAgg)},
    AggregateRow{.name = "COLLECT_SET",
                 .write = kCollectSetTargets,
                 .route = rule(AggregateAction::CollectSetForTarget)},
    AggregateRow{
        .name = "CORR", .read = kSnowflake, .write = kDuckDB, .route = rule(AggregateAction::CorrNanToNull)},
    AggregateRow{.name = "FAVG",
                 .args = exactly(1),
                 .read = kDuckDB,
                 .write = kPostgres | kMySQL | kSQLite,
                 .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    AggregateRow{.name = "JSONB_AGG",
                 .read = kPgLike,
                 .write = kTsqlFamily,
                 .route = rule(JsonAction::AggregateToJsonArrayAgg)},
    AggregateRow{
        .name = "JSONB_OBJECT_AGG", .write = kDuckDB, .route = rule(JsonAction::ObjectAggToGroupObject)},
    AggregateRow{.name = "JSON_AGG",
                 .read = kPgLike,
                 .write = kTsqlFamily,
                 .route = rule(JsonAction::AggregateToJsonArrayAgg)},
    AggregateRow{.name = "JSON_ARRAYAGG", .route = rule(ScalarRule::ByName)},
    AggregateRow{
        .name = "JSON_OBJECT_AGG", .write = kDuckDB, .route = rule(JsonAction::ObjectAggToGroupObject)},
    AggregateRow{
        .name = "MAX_BY", .write = kMaxByTargets, .route = rule(AggregateAction::MaxByMinByForTarget)},
    AggregateRow{.name = "MEAN",
                 .args = exactly(1),
                 .read = kDuckDB,
                 .write = kPostgres | kMySQL | kSQLite,
                 .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    AggregateRow{
        .name = "MIN_BY", .write = kMaxByTargets, .route = rule(AggregateAction::MaxByMinByForTarget)},
    AggregateRow{.name = "PERCENTILE",
                 .write = kDuckDBTrinoPresto,
                 .route = rule(AggregateAction::PercentileForTarget)},
    AggregateRow{.name = "PERCENTILE_CONT",
                 .args = at_least(2),
                 .read = kBigQuery,
                 .write = kDuckDB,
                 .route = rule(AggregateAction::PercentileContToQuantileCont)},
    AggregateRow{
        .name = "QUANTILE", .read = kDuckDB, .route = rule(AggregateAction::DuckdbQuantileForTarget)},
    AggregateRow{.name = "QUANTILE_CONT",
                 .args = at_least(2),
                 .write = kSnowflake,
                 .when = has_filter_clause,
                 .route = rule(ScalarRule::FilterForSnowflake)},
    AggregateRow{
        .name = "QUANTILE_CONT", .read = kDuckDB, .route = rule(AggregateAction::DuckdbQuantileForTarget)},
    AggregateRow{.name = "QUANTILE_DISC",
                 .args = at_least(2),
                 .write = kSnowflake,
                 .when = has_filter_clause,
                 .route = rule(ScalarRule::FilterForSnowflake)},
    AggregateRow{
        .name = "QUANTILE_DISC", .read = kDuckDB, .route = rule(AggregateAction::DuckdbQuantileForTarget)},
    AggregateRow{.name = "WAVG",
                 .args = exactly(2),
                 .read = kDuckDB,
                 .write = kPostgres | kMySQL | kSQLite,
                 .route = rule(ScalarRule::EngineCallAsItsSynonym)},
    AggregateRow{.name = "WEIGHTED_AVG",
                 .args = exactly(2),
                 .read = kDuckDB,
                 .write = kPostgres | kMySQL | kSQLite,
                 .route = rule(ScalarRule::EngineCallAsItsSynonym)},
};

// A row out of order fails the build here. The order is by character code, in which capital
// letters come before the underscore: DATEPART stands before DATE_PART, and _BQ_TO_HEX comes last.
// Sorting also puts the rows of one name side by side, where they are tried as one run.
static_assert(sorted_by_name(kLeadingCalls));
// The check covers names and not the order within a name, which is up to whoever edits the table.
// The REGEXP_LIKE rows for DuckDB and ClickHouse come before the one that goes by a target flag,
// so they win should such a target have the flag as well.
static_assert(sorted_by_name(kOperatorCalls));
// Each name has one row in this table, so order within a name plays no part. Rows without a write
// set, DATE_DIFF or TO_HEX for example, also apply when BigQuery is the target; those with
// except(kBigQuery) do not.
static_assert(sorted_by_name(kBigQueryCalls));
// CONCAT shows why the order within a name matters: four rows with conditions come first and the
// open row to ByName last. Put first, the open row would take each CONCAT that gets this far, and
// the other four would not be reached.
static_assert(sorted_by_name(kCalls));
// A call that can arrive as either node needs a row here and one in a table of plain calls. FAVG,
// MEAN, WAVG and WEIGHTED_AVG are in kLeadingCalls and here, with the same dialects and rule; a
// change to one copy has to be made to the other.
static_assert(sorted_by_name(kAggregateCalls));

// Searches one table for a call. It is a template because the tables differ in length, which is
// part of an array's type, and in the node their rows test. The result is a copy of the route or
// an empty one, not a pointer into the table.
template <class Table, class Call>
Route first_route(const Table& rows, const Call& f, const NormalizationContext& c) {
  // Walks the rows of the call's name from top to bottom. A name unknown to the table gives an
  // empty run and the loop body is skipped.
  for (const auto& row : rows_named(rows, f.name)) {
    // The first row that holds ends the search, so a wide row hides narrower ones after it.
    // TRUNC(d, 'MONTH') for Trino stops at TruncWithUnit; TRUNC(x, 2) fails that row and stops at
    // the next, ByName.
    if (row.holds(f, c)) return row.route;
  }
  // The category of a default Route is None, which callers read as no match. It is reached both
  // for a name without rows and for one whose rows all fail; route_call tells the two apart by
  // asking rows_named itself.
  return Route{};
}

// Collects the routes that a pair of dialects could lead to. Names, counts and tests of the call
// are not asked, so the list can hold routes that a given call does not reach.
template <class Rows>
void add_rows(const Rows& rows, const NormalizationContext& c, std::vector<Route>& out) {
  for (const auto& row : rows) {
    // A route is added once per row and not once per rule. From DuckDB to MySQL,
    // EngineCallAsItsSynonym comes in ten times from kLeadingCalls alone. Callers that need
    // distinct routes have to remove the repeats.
    if (row.admits(c)) out.push_back(row.route);
  }
}

}  // namespace

// Tries up to three tables in a fixed order and returns the first route found. The leading and
// operator tables apply to each reader; after them a reader goes either to the source table or to
// kCalls, not to both. An empty route tells the caller that no rule here takes the call.
Route route_call(const ast::Function& f, const NormalizationContext& c) {
  // A hit here hides rows of the same name further on. CURRENT_TIMESTAMP is in this table for
  // Snowflake to ClickHouse and in kBigQueryCalls for BigQuery; as its row here does not hold for
  // BigQuery, the search goes on to the second.
  if (Route r = first_route(kLeadingCalls, f, c); r.category != Category::None) return r;
  // REGEXP_EXTRACT_ALL read as BigQuery for Snowflake is taken here, before the BigQuery table is
  // asked, where its row would lead to BigQueryCall instead. Moving this line below the next one
  // would change the rule that call gets.
  if (Route r = first_route(kOperatorCalls, f, c); r.category != Category::None) return r;
  // The source table is final: with the flag set, neither kCalls nor the lookup by name is tried,
  // so a call without a row there keeps an empty route. A rule needed for such a reader has to be
  // entered in kBigQueryCalls even if kCalls already has one for the same name.
  if (source_row(c).calls_routed_by_source_table) return first_route(kBigQueryCalls, f, c);
  // Asks whether the name has rows at all, not whether one of them holds. That difference decides
  // if the fallback by name may be used.
  if (rows_named(kCalls, f.name).empty()) {
    // A name without a row has no condition to meet, so it goes by name when the scalar rules know
    // it. Otherwise the empty route is returned.
    return has_scalar_name_rule(f.name) ? rule(ScalarRule::ByName) : Route{};
  }
  // A name with rows gets no fallback when all of them fail. Quoted RANGE from a Hive reader
  // relies on it: the first RANGE row refuses the quotes, the second refuses the reader, and the
  // call keeps its form. With a fallback it could be rewritten as a list of numbers.
  return first_route(kCalls, f, c);
}

// Aggregate calls have a single table for all readers: there is no separate BigQuery table, and
// the source table flag is not asked. Rows with kBigQuery as reader, APPROX_QUANTILES for one, sit
// among the others.
Route route_aggregate(const ast::AggregateFunction& f, const NormalizationContext& c) {
  // There is no fallback by name either, so a name that is to be handled by name has a row saying
  // so: AGGREGATE, ARBITRARY and JSON_ARRAYAGG lead to ByName with no other condition.
  return first_route(kAggregateCalls, f, c);
}

// Lists what route_call and route_aggregate could return for this pair, in the order of the
// tables. AGGREGATE has no condition on dialects, so ByName is in the list for every pair, which
// also covers the names that route_call sends there without a row.
std::vector<Route> call_routes_of_pair(const NormalizationContext& c) {
  std::vector<Route> out;
  // _BQ_TO_HEX holds for every pair, so the list is never empty.
  add_rows(kLeadingCalls, c, out);
  add_rows(kOperatorCalls, c, out);
  // Has to branch on the same flag as route_call. If the two differed, the list would name routes
  // that the router cannot reach, or miss some that it can.
  if (source_row(c).calls_routed_by_source_table) {
    add_rows(kBigQueryCalls, c, out);
  } else {
    add_rows(kCalls, c, out);
  }
  // Outside the branch, as route_aggregate reads this table for each reader.
  add_rows(kAggregateCalls, c, out);
  return out;
}

}  // namespace tarnwick
