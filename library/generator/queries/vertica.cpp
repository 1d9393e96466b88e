// The clauses only Vertica has (TIMESERIES and the event-series MATCH) and
// the pieces Vertica's rewrites share: per-unit DATEDIFF terms, unsigned
// literal values and their errors.
#include <cctype>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/queries/queries.h"
#include "generator/types/data_types.h"
#include "stack.h"
#include "transforms/refusal.h"

namespace tarnwick {

// Writes Vertica-specific SQL: the TIMESERIES and MATCH clauses, and the expression nodes that
// only Vertica has. generate_vertica is the entry for those nodes: for a target with a lowering it
// rewrites array access, slices, date differences and binary literals, and everything else goes to
// write_native or is refused. The lowering builds new expression nodes or SQL text from shared
// helpers, such as the per-unit DATEDIFF terms and the literal readers. Output is appended to the
// generator as it is produced, so several functions check their input before the first write.
Status generate_vertica_timeseries(Generator& g, const ast::VerticaTimeseries& timeseries) {
  write(g, " TIMESERIES ");
  generate_identifier(g, timeseries.alias);
  write(g, " AS ");
  TW_CHECK(generate_guarded(g, timeseries.interval));
  write(g, " OVER (");
  TW_CHECK(generate_over_body(g, timeseries.over));
  write_char(g, ')');
  return {};
}

// Writes the whole clause, for example MATCH (PARTITION BY u ORDER BY t DEFINE A AS x > 1 PATTERN
// p AS (A+) ROWS MATCH ALL EVENTS). Only the partitioning and the ROWS MATCH part are optional;
// the other keywords are written unconditionally, so order_by and definitions need at least one
// item.
Status generate_vertica_match(Generator& g, const ast::VerticaMatch& match) {
  write(g, " MATCH (");
  if (!match.partition_by.empty()) {
    write(g, "PARTITION BY ");
    for (std::size_t i = 0; i < match.partition_by.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_guarded(g, match.partition_by[i]));
    }
    write_space(g);
  }
  write(g, "ORDER BY ");
  for (std::size_t i = 0; i < match.order_by.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_ordered(g, match.order_by[i]));
  }
  write(g, " DEFINE ");
  for (std::size_t i = 0; i < match.definitions.size(); ++i) {
    if (i) write(g, ", ");
    generate_identifier(g, match.definitions[i].name);
    write(g, " AS ");
    TW_CHECK(generate_guarded(g, match.definitions[i].value_));
  }
  write(g, " PATTERN ");
  generate_identifier(g, match.name);
  write(g, " AS (");
  TW_CHECK(generate_vertica_pattern(g, match.pattern));
  write_char(g, ')');
  // An absent first_event writes nothing, which keeps an unstated choice apart from an explicit
  // ALL EVENTS.
  if (match.first_event) write(g, *match.first_event ? " ROWS MATCH FIRST EVENT" : " ROWS MATCH ALL EVENTS");
  write_char(g, ')');
  return {};
}

namespace {

// The regular-expression quantifiers a MATCH pattern accepts: greedy,
// reluctant and possessive forms of *, + and ?.
bool valid_match_quantifier(std::string_view q) {
  if (q.empty() || q.size() > 2) return false;
  if (q[0] != '*' && q[0] != '+' && q[0] != '?') return false;
  return q.size() == 1 || q[1] == '?' || q[1] == '+';
}

// Calls back into generate_vertica_pattern for each item. No parentheses are added, so an
// alternative inside a sequence needs a Group node around it to keep its meaning.
Status write_pattern_list(Generator& g, const std::vector<ast::VerticaPattern>& items,
                          std::string_view separator) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) write(g, separator);
    TW_CHECK(generate_vertica_pattern(g, items[i]));
  }
  return {};
}

}  // namespace

Status generate_vertica_pattern(Generator& g, const ast::VerticaPattern& pattern) {
  using P = ast::VerticaPattern;
  // Patterns nest without bound: each level runs through the stack layer.
  return stack::grow_stack([&]() -> Status {
    if (const auto* event = std::get_if<P::Event>(&pattern.value)) {
      generate_identifier(g, event->_0);
      return {};
    }
    if (const auto* seq = std::get_if<P::Sequence>(&pattern.value))
      return write_pattern_list(g, seq->_0, " ");
    if (const auto* alt = std::get_if<P::Alternative>(&pattern.value))
      return write_pattern_list(g, alt->_0, " | ");
    if (const auto* group = std::get_if<P::Group>(&pattern.value)) {
      write_char(g, '(');
      TW_CHECK(generate_vertica_pattern(g, *group->_0));
      write_char(g, ')');
      return {};
    }
    // Repeat is the alternative left over after the tests above; the quantifier is checked before
    // the operand is written.
    const auto& repeat = std::get<P::Repeat>(pattern.value);
    if (!valid_match_quantifier(repeat.quantifier)) return Error::generate("Invalid MATCH quantifier");
    TW_CHECK(generate_vertica_pattern(g, *repeat.pattern));
    write(g, repeat.quantifier);
    return {};
  });
}

// ------------------------------------------------------ rewrite helpers

Result<std::string> vertica_datediff_unit_term(ast::IntervalUnit unit, std::string_view operand) {
  using U = ast::IntervalUnit;
  // The operand is pasted in as text, twice for quarters and months, so callers pass something
  // cheap and self-contained such as a column name. Subtracting the start's term from the end's
  // counts unit boundaries crossed, not elapsed time: for years, 2023-12-31 to 2024-01-01 gives
  // 2024 - 2023 = 1.
  const std::string x(operand);
  switch (unit) {
    case U::Year:
      return "EXTRACT(YEAR FROM " + x + ")";
    case U::Quarter:
      // Numbers quarters continuously: May 2024 gives 2024 * 4 + FLOOR((5 - 1) / 3) = 8097, and
      // January 2025 gives 8100, three quarters later.
      return "EXTRACT(YEAR FROM " + x + ") * 4 + FLOOR((EXTRACT(MONTH FROM " + x + ") - 1) / 3)";
    case U::Month:
      // Numbers months continuously: December 2023 gives 24288 and January 2024 gives 24289.
      return "EXTRACT(YEAR FROM " + x + ") * 12 + EXTRACT(MONTH FROM " + x + ")";
    case U::Week:
      return refuse("Vertica DATEDIFF week cutoff requires engine verification", "target");
    case U::Day:
      // Truncating first makes both ends whole days, so 23:59 and 00:01 the next day differ by 1.
      // The hour, minute, second and millisecond cases work the same way.
      return "EXTRACT(EPOCH FROM DATE_TRUNC('day', " + x + ")) / 86400";
    case U::Hour:
      return "EXTRACT(EPOCH FROM DATE_TRUNC('hour', " + x + ")) / 3600";
    case U::Minute:
      return "EXTRACT(EPOCH FROM DATE_TRUNC('minute', " + x + ")) / 60";
    case U::Second:
      return "EXTRACT(EPOCH FROM DATE_TRUNC('second', " + x + "))";
    case U::Millisecond:
      return "EXTRACT(EPOCH FROM DATE_TRUNC('milliseconds', " + x + ")) * 1000";
    case U::Microsecond:
      // No truncation is applied for microseconds; the epoch value is only scaled.
      return "EXTRACT(EPOCH FROM " + x + ") * 1000000";
    case U::Nanosecond:
      break;
  }
  return refuse("Vertica DATEDIFF unit", "target");
}

// Reads a number literal made of decimal digits, with an optional leading plus: "+12" gives 12.
// "1.5", "1e3", "-1" and a lone "+" give no value, and neither does an expression that is not a
// literal.
std::optional<std::uint64_t> unsigned_integer_literal_value(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return std::nullopt;
  const auto* number = std::get_if<ast::Literal::Number>(&lit->value);
  if (!number) return std::nullopt;
  std::string_view text = number->_0;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, because unsigned arithmetic would wrap silently. The largest
    // 64-bit value still passes, and one more gives no value.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

Error array_slice_overflow_error() { return Error::generate("Array slice bound overflow"); }

Error vertica_ordered_distinct_error() {
  return refuse(
      "Vertica ordered DISTINCT/set operation requires unique named outputs and resolvable sort keys",
      "vertica");
}

}  // namespace tarnwick

// ------------------------------------------------- native expressions

namespace tarnwick {

namespace {

using VE = ast::VerticaExpression;

// The largest signed 32-bit integer. Shifted subscripts must not exceed it, so the highest index
// that can be lowered is one less.
constexpr std::int64_t kIntMax = 2147483647;

Error native_vertica_error(const Generator& g) {
  return refuse("native Vertica expression", target_debug_name(g));
}

Status write_list(Generator& g, const std::vector<Expression>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_guarded(g, items[i]));
  }
  return {};
}

Expression number_node(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{std::move(text)}));
}

// Builds a two-operand node of kind K and takes ownership of both operands; no parentheses are
// added around them.
template <Kind K>
Expression binary_node(Expression left, Expression right) {
  Rec<K> op;
  op.left = std::move(left);
  op.right = std::move(right);
  return Expression::make<K>(std::move(op));
}

Expression function_node(std::string name, std::vector<Expression> args) {
  Rec<Kind::Function> call;
  call.name = std::move(name);
  call.args = std::move(args);
  return Expression::make<Kind::Function>(std::move(call));
}

Expression cast_node(Expression x, ast::DataType to) {
  Rec<Kind::Cast> cast;
  cast.this_ = std::move(x);
  cast.to = std::move(to);
  return Expression::make<Kind::Cast>(std::move(cast));
}

// The value of a number literal of decimal digits with an optional sign;
// none when it is anything else or leaves 128 bits.
std::optional<__int128> signed_literal_value(const Expression& e, bool allow_minus) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return std::nullopt;
  const auto* number = std::get_if<ast::Literal::Number>(&lit->value);
  if (!number) return std::nullopt;
  std::string_view text = number->_0;
  bool negative = false;
  // A plus is accepted in either mode. With allow_minus off, the minus stays in the text and fails
  // the digit test, so a signed literal under a negation is not taken for a positive number.
  if (!text.empty() && (text.front() == '+' || (allow_minus && text.front() == '-'))) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  __int128 value = 0;
  // This is 2^127 - 1. The shift is done unsigned because the top bit does not fit the signed type
  // as a positive value.
  constexpr __int128 kMax = static_cast<__int128>((static_cast<unsigned __int128>(1) << 127) - 1);
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Keeps the next step within kMax. The negation at the end cannot overflow either, since the
    // magnitude never passes 2^127 - 1.
    if (value > (kMax - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace

// Tells whether an index consists only of literals, NULL, names and simple arithmetic, casts or
// parentheses over them. lowered_index relies on this before repeating the index several times in
// one CASE, so a kind added here must be harmless to evaluate more than once.
bool is_plain_index_arithmetic(const Expression& e) {
  // Each level recurses through the stack layer, so a deeply nested index does not exhaust the
  // call stack.
  return stack::grow_stack([&]() -> bool {
    switch (e.kind()) {
      case Kind::Literal:
      case Kind::Null:
      case Kind::Identifier:
      case Kind::Column:
        return true;
      case Kind::Add: {
        const auto& op = e.get<Kind::Add>();
        return is_plain_index_arithmetic(op.left) && is_plain_index_arithmetic(op.right);
      }
      case Kind::Sub: {
        const auto& op = e.get<Kind::Sub>();
        return is_plain_index_arithmetic(op.left) && is_plain_index_arithmetic(op.right);
      }
      case Kind::Mul: {
        const auto& op = e.get<Kind::Mul>();
        return is_plain_index_arithmetic(op.left) && is_plain_index_arithmetic(op.right);
      }
      case Kind::Mod: {
        const auto& op = e.get<Kind::Mod>();
        return is_plain_index_arithmetic(op.left) && is_plain_index_arithmetic(op.right);
      }
      case Kind::Neg:
        return is_plain_index_arithmetic(e.get<Kind::Neg>().this_);
      case Kind::Cast:
        return is_plain_index_arithmetic(e.get<Kind::Cast>().this_);
      case Kind::Paren:
        return is_plain_index_arithmetic(e.get<Kind::Paren>().this_);
      // Function calls, subqueries, division and all other kinds not listed count as not plain.
      default:
        return false;
    }
  });
}

namespace {

// A Vertica subscript (from 0) as a PostgreSQL / DuckDB one (from 1); an
// index outside 0 .. 2^31 - 2 gives NULL.
Expression lowered_index(const Expression& i) {
  if (auto v = signed_literal_value(i, true)) {
    // A constant index is settled here: 0 becomes 1 and 2147483646 becomes 2147483647, while -1
    // and 2147483647 become NULL. The range test also makes the narrowing to 64 bits lossless.
    if (*v < 0 || *v >= kIntMax) return Expression::unit(Kind::Null);
    return number_node(std::to_string(static_cast<std::int64_t>(*v) + 1));
  }
  // A minus may be a separate node around the literal, so -(5) is caught here as well. Negated
  // zero is a valid index and goes on to the general cases.
  if (const auto* neg = i.get_if<Kind::Neg>()) {
    if (auto n = signed_literal_value(neg->this_, false); n && *n > 0) return Expression::unit(Kind::Null);
  }
  if (i.is(Kind::Null)) return Expression::unit(Kind::Null);
  if (is_plain_index_arithmetic(i)) {
    // Gives CASE WHEN i < 0 OR i >= 2147483647 THEN NULL ELSE i + 1 END. The index appears three
    // times, which is why only plain arithmetic takes this path; a NULL index falls to ELSE and
    // stays NULL.
    Rec<Kind::Case> test;
    test.whens.emplace_back(binary_node<Kind::Or>(binary_node<Kind::Lt>(i, number_node("0")),
                                                  binary_node<Kind::Gte>(i, number_node("2147483647"))),
                            Expression::unit(Kind::Null));
    test.else_ = binary_node<Kind::Add>(i, number_node("1"));
    return Expression::make<Kind::Case>(std::move(test));
  }
  // Any other index is written just once and clamped to -1 .. 2147483647. Widening to BIGINT first
  // leaves room for adding 1 at the upper limit.
  Expression greatest =
      function_node("GREATEST", {cast_node(i, ast::DataType(ast::DataType::BigInt{})), number_node("-1")});
  Expression least = function_node("LEAST", {std::move(greatest), number_node("2147483647")});
  Expression shifted = binary_node<Kind::Add>(std::move(least), number_node("1"));
  // After the shift, both clamped ends become 0: -7 goes to -1, then 0, and 2147483647 goes to
  // 2147483648, which the modulus turns into 0. Position 0 lies before the first element of an
  // array counted from 1. An index of 3 passes through as 4.
  Expression wrapped = binary_node<Kind::Mod>(std::move(shifted), number_node("2147483648"));
  return cast_node(std::move(wrapped), ast::DataType(ast::DataType::Int{}));
}

// Lists the operands that can take a subscript directly. Anything else, such as a function call or
// an array constructor, is put in parentheses by write_lowered_access.
bool bare_array_operand(const Expression& e) {
  if (e.is(Kind::Identifier) || e.is(Kind::Column) || e.is(Kind::Subscript) || e.is(Kind::Paren)) return true;
  const auto* v = e.get_if<Kind::Vertica>();
  return v && (std::holds_alternative<VE::ArrayAccess>(v->value) ||
               std::holds_alternative<VE::ArraySlice>(v->value));
}

Status write_lowered_access(Generator& g, const VE::ArrayAccess& access) {
  const bool bare = bare_array_operand(access.this_);
  if (!bare) write_char(g, '(');
  TW_CHECK(generate_guarded(g, access.this_));
  if (!bare) write_char(g, ')');
  // Each subscript is shifted separately, so a[0][2] becomes a[1][3].
  for (const Expression& index : access.indices) {
    write_char(g, '[');
    TW_CHECK(generate_guarded(g, lowered_index(index)));
    write_char(g, ']');
  }
  return {};
}

// Only literal bounds are accepted, because the shift is computed here and not in SQL. Both bounds
// are checked before anything is written, so a refusal leaves no partial slice in the output.
Status write_lowered_slice(Generator& g, const VE::ArraySlice& slice) {
  std::optional<std::uint64_t> start;
  if (slice.start) {
    start = unsigned_integer_literal_value(*slice.start);
    if (!start) return refuse("Vertica array slices with dynamic or negative bounds", target_debug_name(g));
  }
  if (slice.end && !unsigned_integer_literal_value(*slice.end)) {
    return refuse("Vertica array slices with dynamic or negative bounds", target_debug_name(g));
  }
  // Adding 1 to this start would wrap to 0.
  if (start && *start == UINT64_MAX) return array_slice_overflow_error();
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, slice.this_));
  write(g, ")[");
  // The start moves from counting from 0 to counting from 1, and a missing start becomes 1.
  write(g, std::to_string(start ? *start + 1 : 1));
  write_char(g, ':');
  // The end needs no shift: an exclusive bound counted from 0 equals an inclusive one counted from
  // 1. So a[1:3] becomes (a)[2:3], the second and third elements.
  if (slice.end) TW_CHECK(generate_guarded(g, *slice.end));
  write_char(g, ']');
  return {};
}

// An empty result means there is no word for the unit, and the caller turns that into a refusal.
std::string_view duckdb_unit_word(ast::IntervalUnit unit) {
  using U = ast::IntervalUnit;
  switch (unit) {
    case U::Year:
      return "year";
    case U::Quarter:
      return "quarter";
    case U::Month:
      return "month";
    case U::Day:
      return "day";
    case U::Hour:
      return "hour";
    case U::Minute:
      return "minute";
    case U::Second:
      return "second";
    case U::Millisecond:
      return "millisecond";
    case U::Microsecond:
      return "microsecond";
    case U::Week:
    case U::Nanosecond:
      break;
  }
  return {};
}

Status write_boundary_datediff(Generator& g, const VE::BoundaryDateDiff& diff) {
  // DuckDB has a function that counts boundaries, so it is called directly. Weeks are kept out of
  // this branch and reach vertica_datediff_unit_term, which refuses them.
  if (g.f().array_slice_and_datediff_lowering == VerticaLowering::DuckDB &&
      diff.unit != ast::IntervalUnit::Week) {
    const std::string_view word = duckdb_unit_word(diff.unit);
    if (word.empty()) return refuse("Vertica DATEDIFF unit", "duckdb");
    write(g, "DATE_DIFF('");
    write(g, word);
    write(g, "', ");
    TW_CHECK(generate_guarded(g, diff.start));
    write(g, ", ");
    TW_CHECK(generate_guarded(g, diff.end));
    write_char(g, ')');
    return {};
  }
  // Both terms are built before the first write, so a refused unit leaves the output untouched.
  // The operand names must match the aliases given in the subquery below.
  TW_TRY(std::string start_term, vertica_datediff_unit_term(diff.unit, "_tarnwick_d.start_value"));
  TW_TRY(std::string end_term, vertica_datediff_unit_term(diff.unit, "_tarnwick_d.end_value"));
  // The subquery computes start and end once each and names them, since a unit term may use its
  // operand twice. The parentheses around each term matter because a term can be a sum, and
  // subtracting it bare would negate only its first part.
  write(g, "(SELECT CAST((");
  write(g, end_term);
  write(g, ") - (");
  write(g, start_term);
  write(g, ") AS BIGINT) FROM (SELECT ");
  TW_CHECK(generate_guarded(g, diff.start));
  write(g, " AS start_value, ");
  TW_CHECK(generate_guarded(g, diff.end));
  write(g, " AS end_value) AS _tarnwick_d)");
  return {};
}

// The hexadecimal digits of a binary literal, as the body of a string.
Status write_hex_text(Generator& g, std::string_view prefix, std::string_view hex, std::string_view suffix) {
  // Plain data may hold any text here: only hexadecimal digits are the
  // bytes the literal stands for (the string escapes still keep any text
  // from ending it).
  for (const char c : hex) {
    if (!std::isxdigit(static_cast<unsigned char>(c)))
      return unsupported_for_dialect_error(
          g, "a hexadecimal literal holding a character that is no hexadecimal digit");
  }
  // Reached only when every character is a hexadecimal digit; an empty literal passes too and
  // gives an empty string body.
  write(g, prefix);
  write_escaped_string(g, hex);
  write(g, suffix);
  return {};
}

Status write_vertica_parameters(Generator& g, const std::vector<ast::VerticaParameter>& parameters) {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i) write(g, ", ");
    generate_identifier(g, parameters[i].name);
    write(g, " = ");
    TW_CHECK(generate_guarded(g, parameters[i].value_));
  }
  return {};
}

// Writes the storage clauses shared by tables, flex tables and projections, in the order ORDER BY,
// segmentation, KSAFE. Each one begins with its own space, so absent clauses leave no gap and the
// caller adds no separator.
Status write_vertica_physical(Generator& g, const ast::VerticaPhysical& physical) {
  if (!physical.order_by.empty()) {
    write(g, " ORDER BY ");
    for (std::size_t i = 0; i < physical.order_by.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_ordered(g, physical.order_by[i]));
    }
  }
  // The three outcomes look like SEGMENTED BY HASH(id) ALL NODES OFFSET 1, UNSEGMENTED NODE n1 and
  // UNSEGMENTED ALL NODES; the last is used when an unsegmented entry names no node.
  if (physical.segmentation) {
    using S = ast::VerticaSegmentation;
    if (const auto* seg = std::get_if<S::Segmented>(&physical.segmentation->value)) {
      write(g, " SEGMENTED BY ");
      TW_CHECK(generate_guarded(g, seg->expression));
      write(g, " ALL NODES");
      if (seg->offset) {
        write(g, " OFFSET ");
        write(g, std::to_string(*seg->offset));
      }
    } else if (const auto& node = std::get<S::Unsegmented>(physical.segmentation->value).node) {
      write(g, " UNSEGMENTED NODE ");
      generate_identifier(g, *node);
    } else {
      write(g, " UNSEGMENTED ALL NODES");
    }
  }
  // KSAFE without a level is a valid state of its own and is written as the bare word.
  if (physical.ksafe) {
    write(g, " KSAFE");
    if (const auto* level = std::get_if<ast::VerticaKsafe::Level>(&physical.ksafe->value)) {
      write_space(g);
      write(g, std::to_string(level->_0));
    }
  }
  return {};
}

Status write_flex_table(Generator& g, const VE::FlexTable& flex) {
  // The ordinary CREATE TABLE generator does the work in a separate string, and only the opening
  // words are exchanged afterwards.
  TW_TRY(std::string text, generate_to_string(g, flex.this_));
  constexpr std::string_view kPrefix = "CREATE TABLE ";
  // The match is exact, so any modifier between CREATE and TABLE ends in this error, whereas text
  // after TABLE, such as IF NOT EXISTS, is carried over.
  if (text.compare(0, kPrefix.size(), kPrefix) != 0) return Error::generate("Invalid FLEX TABLE definition");
  write(g, "CREATE FLEX TABLE ");
  write(g, std::string_view(text).substr(kPrefix.size()));
  // A flex table may have no columns, but the empty parentheses must still be there unless a query
  // supplies the columns.
  if (const auto* create = flex.this_.get_if<Kind::CreateTable>();
      create && create->columns.empty() && !create->as_select) {
    write(g, "()");
  }
  return write_vertica_physical(g, flex.physical);
}

Status write_copy(Generator& g, const VE::Copy& copy) {
  write(g, "COPY ");
  TW_CHECK(generate_table(g, copy.table));
  if (!copy.columns.empty()) {
    write(g, " (");
    for (std::size_t i = 0; i < copy.columns.size(); ++i) {
      if (i) write(g, ", ");
      generate_identifier(g, copy.columns[i]);
    }
    write_char(g, ')');
  }
  write(g, copy.local ? " FROM LOCAL " : " FROM ");
  TW_CHECK(write_list(g, copy.sources));
  if (copy.parser) {
    write(g, " PARSER ");
    TW_CHECK(generate_table(g, copy.parser->name));
    write_char(g, '(');
    TW_CHECK(write_vertica_parameters(g, copy.parser->parameters));
    write_char(g, ')');
  }
  for (const auto& option : copy.options) {
    const std::string& name = option.name.name;
    // Option names are written as raw keywords, so only these five exact upper-case spellings get
    // through. A new option has to be added here before it can be written.
    if (name != "DELIMITER" && name != "NULL" && name != "SKIP" && name != "ESCAPE" && name != "REJECTMAX") {
      return Error::generate("Invalid COPY option");
    }
    write_space(g);
    write(g, name);
    write_space(g);
    TW_CHECK(generate_guarded(g, option.value_));
  }
  return {};
}

Status write_using_parameters(Generator& g, const VE::UsingParameters& call) {
  TW_TRY(std::string text, generate_to_string(g, call.this_));
  // The parameters belong inside the call's own parentheses, so its text must end with the closing
  // one. It is taken off here and put back last: f(x) becomes f(x USING PARAMETERS k = 1).
  if (text.empty() || text.back() != ')') return Error::generate("USING PARAMETERS requires a function call");
  text.pop_back();
  write(g, text);
  if (!call.parameters.empty()) {
    write(g, " USING PARAMETERS ");
    TW_CHECK(write_vertica_parameters(g, call.parameters));
  }
  write_char(g, ')');
  return {};
}

Status write_vertica_interval(Generator& g, const VE::Interval& interval) {
  // Unit words come from the source text: only plain words are written.
  for (const auto* unit : {&interval.unit, &interval.end_unit}) {
    // Both units are checked before the interval keyword is written; an absent unit is accepted.
    if (*unit && !is_plain_word(**unit)) return Error::generate("Invalid Vertica interval unit");
  }
  write(g, interval.year_month ? "INTERVALYM" : "INTERVAL");
  if (interval.precision) {
    write_char(g, '(');
    write(g, std::to_string(*interval.precision));
    write_char(g, ')');
  }
  write_space(g);
  TW_CHECK(generate_guarded(g, interval.value_));
  // The units follow the value, as in INTERVAL '1' DAY TO HOUR, whereas the precision sits
  // directly after the keyword.
  if (interval.unit) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *interval.unit));
  }
  if (interval.end_unit) {
    write(g, " TO ");
    TW_CHECK(write_sql_fragment(g, *interval.end_unit));
  }
  return {};
}

// Writes a node in Vertica's own syntax. The branch is picked at compile time for each alternative
// of the variant, and anything that fails inside comes back as the status of the visit.
Status write_native(Generator& g, const VE& node) {
  return std::visit(
      [&](const auto& v) -> Status {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, VE::PhysicalTable>) {
          TW_CHECK(generate_guarded(g, v.this_));
          return write_vertica_physical(g, v.physical);
        } else if constexpr (std::is_same_v<V, VE::FlexTable>) {
          return write_flex_table(g, v);
        } else if constexpr (std::is_same_v<V, VE::Projection>) {
          write(g, "CREATE PROJECTION ");
          TW_CHECK(generate_table(g, v.name));
          if (!v.columns.empty()) {
            write(g, " (");
            for (std::size_t i = 0; i < v.columns.size(); ++i) {
              if (i) write(g, ", ");
              generate_identifier(g, v.columns[i].name);
              if (v.columns[i].encoding) {
                write(g, " ENCODING ");
                generate_identifier(g, *v.columns[i].encoding);
              }
            }
            write_char(g, ')');
          }
          write(g, " AS ");
          TW_CHECK(generate_guarded(g, v.query));
          return write_vertica_physical(g, v.physical);
        } else if constexpr (std::is_same_v<V, VE::Copy>) {
          return write_copy(g, v);
        } else if constexpr (std::is_same_v<V, VE::ExportParquet>) {
          write(g, "EXPORT TO PARQUET (");
          TW_CHECK(write_vertica_parameters(g, v.options));
          write_char(g, ')');
          if (v.over) {
            write(g, " OVER (");
            TW_CHECK(generate_over_body(g, *v.over));
            write_char(g, ')');
          }
          write(g, " AS ");
          return generate_guarded(g, v.query);
        } else if constexpr (std::is_same_v<V, VE::Interpolate>) {
          TW_CHECK(generate_guarded(g, v.left));
          write(g, v.previous ? " INTERPOLATE PREVIOUS VALUE " : " INTERPOLATE NEXT VALUE ");
          return generate_guarded(g, v.right);
        } else if constexpr (std::is_same_v<V, VE::ArrayAccess>) {
          // Native subscripts already count from 0, so they are written unchanged, unlike in
          // write_lowered_access.
          TW_CHECK(generate_guarded(g, v.this_));
          for (const Expression& index : v.indices) {
            write_char(g, '[');
            TW_CHECK(generate_guarded(g, index));
            write_char(g, ']');
          }
          return {};
        } else if constexpr (std::is_same_v<V, VE::ArraySlice>) {
          TW_CHECK(generate_guarded(g, v.this_));
          write_char(g, '[');
          if (v.start) TW_CHECK(generate_guarded(g, *v.start));
          write_char(g, ':');
          if (v.end) TW_CHECK(generate_guarded(g, *v.end));
          write_char(g, ']');
          return {};
        } else if constexpr (std::is_same_v<V, VE::BoundaryDateDiff>) {
          // This node has no native spelling here; it can only be written for a target with a
          // lowering.
          return refuse("lowered Vertica semantics", "vertica");
        } else if constexpr (std::is_same_v<V, VE::UsingParameters>) {
          return write_using_parameters(g, v);
        } else if constexpr (std::is_same_v<V, VE::SafeCast>) {
          // The ::! operator binds to what stands directly before it, so a compound operand needs
          // parentheses: (a + b)::!INT, not a + b::!INT.
          const bool bare = v.this_.is(Kind::Literal) || v.this_.is(Kind::Identifier) ||
                            v.this_.is(Kind::Column) || v.this_.is(Kind::Paren);
          if (!bare) write_char(g, '(');
          TW_CHECK(generate_guarded(g, v.this_));
          if (!bare) write_char(g, ')');
          write(g, "::!");
          return generate_data_type(g, v.to);
        } else if constexpr (std::is_same_v<V, VE::Set>) {
          write(g, "SET[");
          TW_CHECK(write_list(g, v.values));
          write_char(g, ']');
          return {};
        } else if constexpr (std::is_same_v<V, VE::Interval>) {
          return write_vertica_interval(g, v);
        } else if constexpr (std::is_same_v<V, VE::Binary>) {
          // Gives X'0AFF' for the digits 0AFF.
          return write_hex_text(g, "X", v.hex, "");
        } else if constexpr (std::is_same_v<V, VE::Historical>) {
          using H = ast::VerticaHistoricalPoint;
          if (const auto* epoch = std::get_if<H::Epoch>(&v.point.value)) {
            write(g, "AT EPOCH ");
            TW_CHECK(generate_guarded(g, epoch->_0));
            write_space(g);
          } else if (const auto* time = std::get_if<H::Time>(&v.point.value)) {
            write(g, "AT TIME ");
            TW_CHECK(generate_guarded(g, time->_0));
            write_space(g);
          } else {
            // The alternative that is neither an epoch nor a time takes no operand. Each form ends
            // with a space because the query follows directly.
            write(g, "AT EPOCH LATEST ");
          }
          return generate_guarded(g, v.query);
        } else {
          // An alternative added to the variant without a branch above stops the build here
          // instead of being written as BEST.
          static_assert(std::is_same_v<V, VE::PartitionBest>);
          write(g, "BEST");
          return {};
        }
      },
      node.value);
}

}  // namespace

// Chooses between rewriting and native output. The lowering is tried first and covers four node
// types; other nodes on such a target fall through to the native check.
Status generate_vertica(Generator& g, const ast::VerticaExpression& node) {
  const VerticaLowering lowering = g.f().array_slice_and_datediff_lowering;
  const bool lowered_target = lowering != VerticaLowering::None;
  if (lowered_target) {
    if (const auto* access = std::get_if<VE::ArrayAccess>(&node.value))
      return write_lowered_access(g, *access);
    if (const auto* slice = std::get_if<VE::ArraySlice>(&node.value)) return write_lowered_slice(g, *slice);
    if (const auto* diff = std::get_if<VE::BoundaryDateDiff>(&node.value))
      return write_boundary_datediff(g, *diff);
    if (const auto* binary = std::get_if<VE::Binary>(&node.value)) {
      // The same digits become DECODE('0AFF', 'hex') for PostgreSQL and UNHEX('0AFF') for the
      // other lowering.
      if (lowering == VerticaLowering::Postgres) return write_hex_text(g, "DECODE(", binary->hex, ", 'hex')");
      return write_hex_text(g, "UNHEX(", binary->hex, ")");
    }
  }
  // This flag decides whether native syntax may be written at all; without it the node is refused
  // with the target's name, and nothing has been written yet.
  if (!g.f().nulls_auto_and_case_null_keys) return native_vertica_error(g);
  return write_native(g, node);
}

}  // namespace tarnwick
