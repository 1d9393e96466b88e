// The round-trip comparison's normalisation, shared by the driver
// (roundtrip.cpp) and the parts that instantiate it over the kinds
// (roundtrip_normalise_<N>.cpp, see roundtrip_normalise_parts.h): the
// normalisation is instantiated for every record type, and in one file with
// the driver it made one of the slowest compiles of the tests.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/kinds.h"
#include "expressions/nodes/data_type.h"
#include "expressions/records_fwd.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/generator.h"

namespace tarnwick::test_support::normalise_detail {

// What the normalisation knows of the target the text was written for.
// Without a target only the spellings every target shares are reset.
struct Target {
  std::optional<DialectType> dialect;
  std::optional<Generator> generator;  // asks the target's reserved words
  const GeneratorFeatures* features = nullptr;
  bool quoted_intervals = false;
  // Compare the written forms the tree records too (casing of calls, ::,
  // quotes, TOP, the target's own spellings): only positions and the AS
  // flag are left aside.
  bool keep_written_forms = false;
  // Whether the target folds the case of call names (a target that writes
  // them as written keeps the case, which may name another function).
  bool folds_call_names = true;
  // Whether the target writes a JSON path's arrows as arrows.
  bool json_arrows = false;
  // The target's built-in functions, where it has a list of them.
  std::span<const std::string_view> builtins;
  bool has_builtin(std::string_view name) const { return has_builtin_name(builtins, name); }
  // The parameterless character types TEXT, STRING and VARCHAR with the
  // text the target writes for each: types the target spells alike (TEXT
  // as STRING in the Hive family, as VARCHAR in Snowflake; VARCHAR as TEXT
  // in DuckDB) read back as one another and compare as the first of them.
  std::vector<std::pair<ast::DataType, std::string>> character_spellings;
  // Whether the source gives some CTE or source the name of the target's
  // one-row table (WITH dual AS ...): FROM DUAL may then read that one, and
  // is compared as written (FROM SYS.DUAL is the one-row table still).
  bool one_row_table_named = false;
  // The target writes BLOB as its name for VARBINARY and VARBINARY as its
  // name for BLOB, and reads each name back as the other type: to it the
  // two are one type, and compare as VARBINARY.
  bool binary_names_alike = false;
};
// Resets the spellings of `e` and every node below it that the target of
// `t` writes its own way.
void normalise(Expression& e, const Target& t);

// The helpers of the per-kind rules (roundtrip.cpp).
void upper(std::string& text);
void lower(std::string& text);
void normalise_character_spelling(ast::DataType& v, const Target& t);
void normalise_binary_spelling(ast::DataType& v, const Target& t);
// A bare DECIMAL compares as the size the dialect states for it
// ([decimal default size]).
void normalise_decimal_default(ast::DataType& v, const Target& t);
bool takes_date_part_first(std::string name);
void normalise_date_part_argument(Expression& e);
const std::string* string_literal_text(const Expression& e);
Expression date_cast(const std::string& text);
// The CAST the target of `t` writes the TIMESTAMP or DATETIME literal
// `literal` as, read back there; none where it writes no CAST of that text.
std::optional<Expression> literal_as_written_cast(const Expression& literal, const Target& t);
std::string_view interval_unit_name(ast::IntervalUnit u);
void normalise_row_limit(ast::Select& select);
void normalise_count_filter(ast::CountFunc& count);
void normalise_comma_sources(ast::Select& select);
void normalise_one_row_table(ast::Select& select, std::string_view table, bool named);
// The name of an EXTRACT part that DATE_PART names alike (MONTH), if any.
std::optional<std::string_view> extract_part_name(const ast::DateTimeField& field);

// The kinds are normalised in parts, each a run of kind numbers.
inline constexpr std::size_t kNormaliseParts = 3;

constexpr std::size_t normalise_part_of(std::size_t kind_number) {
  return kind_number * kNormaliseParts / kKindCount;
}

// Normalises the node `e` itself, whose kind is one of part `Part`'s.
template <std::size_t Part>
void normalise_in(Expression& e, const Target& t);

}  // namespace tarnwick::test_support::normalise_detail
