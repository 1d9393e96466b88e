// MySQL's CHAR(n, ... USING charset) is the text of the bytes n, ... read in
// that character set; the other engines read no USING there (copied, it is
// a syntax error). Written for the targets whose CHR and || join the codes'
// characters. For codes 0 to 127 in a character set whose first 128
// codes are ASCII it is the characters of those codes: the call without the
// character set, one CHAR a code, joined with ||, which the normalization
// spells for the target (CHR(72) || CHR(105)). Other codes (bytes of
// several-byte characters, codes known only when the query runs) are
// reported.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/node_text.h"
#include "expressions/nodes.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

constexpr std::array<std::string_view, 6> kAsciiCharsets{"utf8mb4", "utf8mb3", "utf8",
                                                         "ascii",   "latin1",  "binary"};

bool ascii_codes(const std::vector<Expression>& args) {
  for (const Expression& a : args) {
    const std::optional<std::int64_t> n = number_literal_value(a);
    if (!n || *n < 0 || *n > 127) return false;
  }
  return true;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  auto& call = node.get<K::CharFunc>();
  if (!call.charset) return node;
  bool known = false;
  for (std::string_view name : kAsciiCharsets) known = known || word_equal(*call.charset, name);
  if (!known || call.args.empty() || !ascii_codes(call.args))
    return refuse("CHAR(... USING " + *call.charset + ") of these codes",
                  std::string(dialect_name(c.write_kind())));
  // The codes are number literals: no call of them is made '' for NULL.
  return make_char_codes_joined("CHAR", std::move(call.args));
}

}  // namespace

TW_PASS_ROW(read_mysql_char_of_character_set){
    .name = "read_mysql_char_of_character_set",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::CockroachDB, DialectType::Materialize,
                        DialectType::RisingWave, DialectType::Redshift, DialectType::SQLite,
                        DialectType::DuckDB, DialectType::Hive, DialectType::Spark, DialectType::Databricks,
                        DialectType::Trino, DialectType::Presto, DialectType::Athena, DialectType::BigQuery,
                        DialectType::Snowflake, DialectType::Oracle, DialectType::Vertica,
                        DialectType::Teradata, DialectType::Exasol},
    .node = node_row,
    .kinds = {K::CharFunc},
};

}  // namespace tarnwick
