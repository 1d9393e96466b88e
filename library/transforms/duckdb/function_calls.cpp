// The DuckDB call rewrite: a generic call whose name, upper-cased with the
// full Unicode mapping, is one DuckDB spells otherwise gets DuckDB's name or
// is rebuilt from its functions; every other call comes back as it came.
//
// Plain renames are data: the name, the argument counts they hold for and
// the new name. A rename keeps the arguments and the DISTINCT flag (an
// aggregate's DISTINCT changes its result) and nothing else of the call.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/duckdb/call_rules.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/pass_row.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

using duckdb_calls::RuleRow;

constexpr std::size_t kNoLimit = 255;

struct RenameRow {
  std::string_view name;
  std::size_t least;  // fewest arguments the rename holds for
  std::size_t most;   // most arguments (kNoLimit: any)
  std::string_view to;
};

constexpr RenameRow kRenames[] = {
    {"HEX_DECODE_BINARY", 0, kNoLimit, "UNHEX"},
    {"LENGTHB", 1, 1, "STRLEN"},
    {"OBJECT_CONSTRUCT_KEEP_NULL", 0, kNoLimit, "JSON_OBJECT"},
    // PostgreSQL's JSON builders keep NULL elements and values, as DuckDB's
    // do (JSON_BUILD_OBJECT: text_calls.cpp).
    {"JSON_BUILD_ARRAY", 0, kNoLimit, "JSON_ARRAY"},

    {"SKEW", 0, kNoLimit, "SKEWNESS"},
    {"WEEKISO", 0, kNoLimit, "WEEKOFYEAR"},
    {"SPLIT", 0, kNoLimit, "STR_SPLIT"},
    {"STRING_SPLIT", 0, kNoLimit, "STR_SPLIT"},
    {"STRTOK_TO_ARRAY", 0, kNoLimit, "STR_SPLIT"},
    {"TO_UTF8", 0, kNoLimit, "ENCODE"},
    {"FLATTEN", 0, kNoLimit, "UNNEST"},
    {"EXPLODE", 0, kNoLimit, "UNNEST"},
    {"MAX_BY", 0, kNoLimit, "ARG_MAX"},
    {"MIN_BY", 0, kNoLimit, "ARG_MIN"},
    {"TIME", 3, 3, "MAKE_TIME"},
    {"VAR_SAMP", 0, kNoLimit, "VARIANCE"},
    {"ENDSWITH", 0, kNoLimit, "ENDS_WITH"},
    {"EDITDIST3", 0, kNoLimit, "LEVENSHTEIN"},
    {"FROM_UTF8", 0, kNoLimit, "DECODE"},
    {"ARBITRARY", 0, kNoLimit, "ANY_VALUE"},
    {"ARRAY_AGG", 0, kNoLimit, "list"},
    {"PARSE_JSON", 0, kNoLimit, "JSON"},
    {"ARRAY_SIZE", 0, kNoLimit, "ARRAY_LENGTH"},
    {"CARDINALITY", 0, kNoLimit, "ARRAY_LENGTH"},
    {"REGEXP_LIKE", 0, kNoLimit, "REGEXP_MATCHES"},
    {"TO_UNIXTIME", 0, kNoLimit, "EPOCH"},
    {"STRING_AGG", 1, kNoLimit, "LISTAGG"},
    {"GROUP_CONCAT", 1, kNoLimit, "LISTAGG"},
    {"DATETIME", 6, 6, "MAKE_TIMESTAMP"},
    {"UUID_STRING", 1, kNoLimit, "UUID_STRING"},
    {"DAYOFWEEKISO", 0, kNoLimit, "ISODOW"},
    {"DAYOFWEEK_ISO", 0, kNoLimit, "ISODOW"},
    {"FROM_UNIXTIME", 1, kNoLimit, "TO_TIMESTAMP"},
    {"UNIX_TIMESTAMP", 1, kNoLimit, "EPOCH"},
    {"REGEXP_SPLIT", 0, kNoLimit, "STR_SPLIT_REGEX"},
    {"ARRAY_FLATTEN", 0, kNoLimit, "FLATTEN"},
    {"LIST_CONTAINS", 0, kNoLimit, "ARRAY_CONTAINS"},
    {"ARRAY_CONTAINS", 0, kNoLimit, "ARRAY_CONTAINS"},
    {"ARRAY_CONSTRUCT", 0, kNoLimit, "list_value"},
    {"VARIANCE_POP", 0, kNoLimit, "VAR_POP"},
    {"APPROX_DISTINCT", 0, 1, "APPROX_COUNT_DISTINCT"},
    {"TIMESTAMP_FROM_PARTS", 6, 6, "MAKE_TIMESTAMP"},
    {"TIMESTAMPFROMPARTS", 6, 6, "MAKE_TIMESTAMP"},
};

// The upper-cased name: ASCII names are folded into `buffer` without
// allocating; others go through the Unicode tables into `wide`.
std::string_view upper_name(std::string_view name, std::array<char, 32>& buffer, std::string& wide) {
  bool ascii = true;
  for (char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    if (name.size() > buffer.size()) return {};
    for (std::size_t i = 0; i < name.size(); ++i) buffer[i] = fold_upper(name[i]);
    return {buffer.data(), name.size()};
  }
  wide = unicode_upper(name);
  return wide;
}

template <class Row>
std::vector<Row> sorted(std::span<const Row> rows) {
  std::vector<Row> out(rows.begin(), rows.end());
  std::sort(out.begin(), out.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
  return out;
}

const std::vector<RenameRow>& renames() {
  static const std::vector<RenameRow> rows = sorted<RenameRow>(kRenames);
  return rows;
}

const std::vector<RuleRow>& rules() {
  static const std::vector<RuleRow> rows = [] {
    std::vector<RuleRow> all;
    for (auto group :
         {duckdb_calls::conditional_rules(), duckdb_calls::numeric_rules(), duckdb_calls::date_rules(),
          duckdb_calls::text_rules(), duckdb_calls::template_rules()})
      all.insert(all.end(), group.begin(), group.end());
    return sorted<RuleRow>(all);
  }();
  return rows;
}

template <class Row>
const Row* find_row(const std::vector<Row>& rows, std::string_view name) {
  auto it = std::lower_bound(rows.begin(), rows.end(), name,
                             [](const Row& row, std::string_view n) { return row.name < n; });
  return it != rows.end() && it->name == name ? &*it : nullptr;
}

}  // namespace

Result<Expression> rewrite_duckdb_function_call(Expression call) {
  auto& f = call.get<Kind::Function>();
  if (f.name.size() > 26 * 4) return call;
  std::array<char, 32> buffer;
  std::string wide;
  const std::string_view upper = upper_name(f.name, buffer, wide);
  if (upper.size() < 3 || upper.size() > 26) return call;
  const RenameRow* row = find_row(renames(), upper);
  if (row && f.args.size() >= row->least && f.args.size() <= row->most) {
    ast::Function renamed;
    renamed.name = std::string(row->to);
    renamed.args = std::move(f.args);
    renamed.distinct = f.distinct;
    return Expression::make<Kind::Function>(std::move(renamed));
  }
  if (const RuleRow* rule = find_row(rules(), upper)) return rule->rule(std::move(call));
  return call;
}

namespace {

Result<Expression> rewrite_call(Expression node) { return rewrite_duckdb_function_call(std::move(node)); }

}  // namespace

TW_PASS_ROW(duckdb_function_calls){
    .name = "duckdb_function_calls",
    .stage = Stage::DialectNodes,
    .after = {"duckdb_types_and_intervals",
              "the per-node rows of duckdb share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .write = DialectSet{DialectType::DuckDB},
    .dialects = DialectSet{DialectType::DuckDB},
    .node = node_only<rewrite_call>,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
