// Reading PostgreSQL's TO_HEX of a negative INTEGER literal for DuckDB and
// MySQL. PostgreSQL writes an INTEGER in 32-bit two's complement (to_hex(-1)
// is ffffffff), where DuckDB's and MySQL's HEX take a 64-bit integer: a
// literal -k that is an INTEGER (k up to 2147483648) becomes 4294967296 - k,
// whose hex digits are the same. Wider literals are BIGINTs in both and are
// kept; so is an operand of another type, which the tree does not know.
#include <cstdint>
#include <optional>
#include <string>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

constexpr std::int64_t kIntegerMin = 2147483648;  // the magnitude of the least INTEGER
constexpr std::int64_t kWord = 4294967296;

Result<Expression> unsigned_word(Expression node, const StatementContext&) {
  auto& f = node.get<Kind::Function>();
  if (f.args.size() != 1 || f.quoted || !f.qualified_name.empty() || !word_equal(f.name, "TO_HEX"))
    return node;
  const auto* neg = f.args[0].get_if<Kind::Neg>();
  const std::string* text = neg ? number_text(neg->this_) : nullptr;
  const std::optional<std::int64_t> k = text ? parse_i64(*text) : std::nullopt;
  if (!k || *k < 1 || *k > kIntegerMin) return node;
  f.args[0] = make_number_literal(kWord - *k);
  return node;
}

}  // namespace

TW_PASS_ROW(keep_postgres_to_hex_of_negative_integers){
    .name = "keep_postgres_to_hex_of_negative_integers",
    .stage = Stage::SourceSide,
    .after = {"read_regexp_replace_flags_for_mysql", "both can change a Function, from postgresql to mysql"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet{DialectType::DuckDB, DialectType::MySQL},
    .node = unsigned_word,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
