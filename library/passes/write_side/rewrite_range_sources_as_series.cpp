// Writing DuckDB's RANGE in FROM for PostgreSQL or MySQL: RANGE(a, b, step)
// stops before b, GENERATE_SERIES includes its stop, so the series runs to
// the last value the range reaches (RANGE(10, 0, -3) is GENERATE_SERIES(10,
// 1, -3); an empty range a series with no row). With bounds that are not
// integer literals and a step that is one (or none), the stop is b - 1 going
// up and b + 1 going down. The values are named `range`, as DuckDB names
// them; under LATERAL the item's own column name stays. Any other RANGE
// stays as read and is reported. (SQLite's series is
// written by the normalization of RANGE.)
//
// For Trino, Presto and Athena the range is the UNNEST of a SEQUENCE, which
// counts down without a step when stop < start and fails when the step
// points away from stop: only a range of integer literals, whose last value
// is known here, is written (an empty one as the UNNEST of an empty array);
// any other is reported.
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "passes/check_support.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

constexpr std::string_view kSourceName = "_tarnwick_range";
constexpr std::string_view kValueName = "range";

std::optional<std::int64_t> integer_literal(const Expression& e) {
  const std::optional<SignedNumberLiteral> number = signed_number_literal(e);
  if (!number) return std::nullopt;
  const std::string& text = *number->text;
  std::int64_t n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || ptr != end || n == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
  return number->negative ? -n : n;
}

// The last value of RANGE(a, b, step) (step not 0), or none when the range
// is empty. The value lies between a and b, so nothing overflows.
std::optional<std::int64_t> last_value(std::int64_t a, std::int64_t b, std::int64_t step) {
  if (step > 0 ? a >= b : a <= b) return std::nullopt;
  const std::uint64_t distance = step > 0 ? static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a)
                                          : static_cast<std::uint64_t>(a) - static_cast<std::uint64_t>(b);
  const std::uint64_t magnitude =
      step > 0 ? static_cast<std::uint64_t>(step) : 0 - static_cast<std::uint64_t>(step);
  const std::uint64_t offset = (distance - 1) / magnitude * magnitude;
  const auto ua = static_cast<std::uint64_t>(a);
  return static_cast<std::int64_t>(step > 0 ? ua + offset : ua - offset);
}

// The series of RANGE's arguments, or none.
std::optional<Expression> series_of_range(std::vector<Expression>& args) {
  if (args.empty() || args.size() > 3) return std::nullopt;
  Expression start = args.size() == 1 ? make_number_literal("0") : std::move(args[0]);
  Expression stop = std::move(args.size() == 1 ? args[0] : args[1]);
  std::optional<Expression> step;
  if (args.size() == 3) step = std::move(args[2]);
  const std::optional<std::int64_t> s = step ? integer_literal(*step) : std::optional<std::int64_t>(1);
  if (!s || *s == 0) return std::nullopt;
  const std::optional<std::int64_t> a = integer_literal(start);
  const std::optional<std::int64_t> b = integer_literal(stop);
  std::vector<Expression> out;
  if (a && b) {
    const std::optional<std::int64_t> last = last_value(*a, *b, *s);
    if (!last) {
      out.push_back(make_number_literal("1"));
      out.push_back(make_number_literal("0"));
      return make_function_expression("GENERATE_SERIES", std::move(out));
    }
    out.push_back(std::move(start));
    out.push_back(make_number_literal(*last));
  } else {
    out.push_back(std::move(start));
    out.push_back(make_paren(*s > 0 ? make_binary<Kind::Sub>(std::move(stop), make_number_literal("1"))
                                    : make_binary<Kind::Add>(std::move(stop), make_number_literal("1"))));
  }
  if (step) out.push_back(std::move(*step));
  return make_function_expression("GENERATE_SERIES", std::move(out));
}

// The UNNEST of a SEQUENCE of RANGE's arguments, all integer literals, or
// none.
std::optional<Expression> sequence_of_range(std::vector<Expression>& args) {
  if (args.empty() || args.size() > 3) return std::nullopt;
  const std::optional<std::int64_t> a =
      args.size() == 1 ? std::optional<std::int64_t>(0) : integer_literal(args[0]);
  const std::optional<std::int64_t> b = integer_literal(args.size() == 1 ? args[0] : args[1]);
  const std::optional<std::int64_t> s =
      args.size() == 3 ? integer_literal(args[2]) : std::optional<std::int64_t>(1);
  if (!a || !b || !s || *s == 0) return std::nullopt;
  ast::UnnestFunc unnest;
  if (const std::optional<std::int64_t> last = last_value(*a, *b, *s)) {
    std::vector<Expression> out;
    out.push_back(make_number_literal(*a));
    out.push_back(make_number_literal(*last));
    out.push_back(make_number_literal(*s));
    unnest.this_ = make_function_expression("SEQUENCE", std::move(out));
  } else {
    ast::ArrayConstructor empty;
    empty.bracket_notation = true;
    unnest.this_ = Expression::make<Kind::ArrayFunc>(std::move(empty));
  }
  return Expression::make<Kind::Unnest>(std::move(unnest));
}

using SourceOfRange = std::optional<Expression> (*)(std::vector<Expression>& args);

ast::Function* range_call(Expression& e) {
  auto* f = e.get_if<Kind::Function>();
  if (!f || !word_equal(f->name, "RANGE") || !f->qualified_name.empty()) return nullptr;
  return f;
}

// False when the item is a RANGE left as read.
bool rewrite_item(Expression& item, SourceOfRange source_of) {
  auto* alias = item.get_if<Kind::Alias>();
  auto* lateral = item.get_if<Kind::Lateral>();
  ast::Function* f = range_call(alias ? alias->this_ : lateral ? lateral->this_ : item);
  if (!f) return true;
  // A LATERAL item without a name for its column is left as read.
  if (lateral && lateral->column_aliases.empty()) return false;
  std::vector<Expression> kept = f->args;
  std::optional<Expression> series = source_of(f->args);
  if (!series) {
    f->args = std::move(kept);
    return false;
  }
  if (lateral) {
    lateral->this_ = std::move(*series);
    return true;
  }
  if (alias) {
    alias->this_ = std::move(*series);
    if (alias->column_aliases.empty())
      alias->column_aliases.push_back(make_identifier(std::string(kValueName)));
    return true;
  }
  ast::Alias named;
  named.this_ = std::move(*series);
  named.alias = make_identifier(std::string(kSourceName));
  named.column_aliases.push_back(make_identifier(std::string(kValueName)));
  named.alias_explicit_as = true;
  item = Expression::make<Kind::Alias>(std::move(named));
  return true;
}

Result<Expression> range_sources(Expression node, const StatementContext&) {
  auto& select = node.get<Kind::Select>();
  if (select.from)
    for (Expression& item : select.from->expressions) rewrite_item(item, series_of_range);
  for (ast::Join& join : select.joins) rewrite_item(join.this_, series_of_range);
  return node;
}

Result<Expression> range_sources_as_sequences(Expression node, const StatementContext& c) {
  auto& select = node.get<Kind::Select>();
  bool written = true;
  if (select.from)
    for (Expression& item : select.from->expressions)
      written = rewrite_item(item, sequence_of_range) && written;
  for (ast::Join& join : select.joins) written = rewrite_item(join.this_, sequence_of_range) && written;
  if (!written)
    return refuse("DuckDB's RANGE of bounds or a step that are not integer literals", c.write_kind());
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_range_sources_as_series){
    .name = "rewrite_range_sources_as_series",
    .stage = Stage::WriteSide,
    .after = {"rewrite_table_column_alias_lists", "both can change a Select, from duckdb to mysql"},
    .before = {"rewrite_number_series_sources", "the series it makes are written out for MySQL there"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::MySQL},
    .node = range_sources,
    .kinds = {Kind::Select},
};

TW_PASS_ROW(rewrite_range_sources_as_sequences){
    .name = "rewrite_range_sources_as_sequences",
    .stage = Stage::WriteSide,
    .after = {"rewrite_rollup_markers_as_constructs",
              "both can change a Select, from duckdb to trino, presto or athena"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::Trino, DialectType::Presto, DialectType::Athena},
    .node = range_sources_as_sequences,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
