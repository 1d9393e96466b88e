// ASCII(s), the code of the first character of a text, written for SQLite,
// which has UNICODE (NULL for '', where the sources give 0):
//
// - read in the dialects that give the character's code point (PostgreSQL
//   and its family, DuckDB): CASE WHEN s = '' THEN 0 ELSE UNICODE(s) END;
// - read in the MySQL family, which gives the first byte of the character's
//   UTF-8 form: that byte from the first two digits of HEX(s),
//   (INSTR('0123456789ABCDEF', SUBSTR(HEX(s), 1, 1)) - 1) * 16
//   + INSTR('0123456789ABCDEF', SUBSTR(HEX(s), 2, 1)) - 1, where s is known.
//
// MySQL's CHAR(n, ...) gives the bytes of each number (CHAR(256) is two
// bytes) and skips NULLs, where SQLite's CHAR gives the character of each
// code point and reads NULL as 0: the two agree on the codes 0 to 127 only,
// so CHAR of number literals below 128 is kept (NULLs dropped) and any
// other call is reported.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/node_text.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

// The readers whose ASCII is written here: those that give the character's
// code point and those whose ASCII gives its first byte
// (`ascii_gives_first_byte`).
constexpr DialectSet kRead{D::PostgreSQL, D::CockroachDB, D::Materialize, D::RisingWave, D::DuckDB,
                           D::MySQL,      D::SingleStore, D::TiDB,        D::Doris,      D::StarRocks};

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

Expression number(std::int64_t n) { return make_number_literal(n); }

// The value of the hexadecimal digit at `place` (1 or 2) of HEX(s).
Expression digit_value(const Expression& text, std::int64_t place) {
  Expression digit = call("SUBSTR", make_expression_list(call("HEX", make_expression_list(Expression(text))),
                                                         number(place), number(1)));
  Expression found =
      call("INSTR", make_expression_list(make_string_literal("0123456789ABCDEF"), std::move(digit)));
  return make_binary<K::Sub>(std::move(found), number(1));
}

Expression first_byte(const Expression& text) {
  ast::Paren high;
  high.this_ = digit_value(text, 1);
  Expression sixteens = make_binary<K::Mul>(Expression::make<K::Paren>(std::move(high)), number(16));
  return make_binary<K::Add>(std::move(sixteens), digit_value(text, 2));
}

Result<Expression> mysql_char(Expression node) {
  auto& f = node.get<K::Function>();
  std::vector<Expression> kept;
  for (Expression& arg : f.args) {
    if (arg.is(K::Null)) continue;
    const std::optional<std::int64_t> code = number_literal_value(arg);
    if (!code || *code > 127) return refuse("CHAR of a code other than a number literal below 128", "sqlite");
    kept.push_back(std::move(arg));
  }
  if (kept.empty()) return make_string_literal("");
  return call("CHAR", std::move(kept));
}

Result<Expression> write_code(Expression node, const StatementContext& context) {
  auto& f = node.get<K::Function>();
  const bool byte_codes = normalization_features(context.read_kind()).ascii_gives_first_byte;
  if (word_equal(f.name, "CHAR") && !f.args.empty() && byte_codes) return mysql_char(std::move(node));
  if (f.args.size() != 1 || !word_equal(f.name, "ASCII")) return node;
  Expression text = std::move(f.args[0]);
  ast::Case c;
  c.whens.emplace_back(make_binary<K::Eq>(Expression(text), make_string_literal("")), number(0));
  if (byte_codes) {
    ast::IsNull known;
    known.this_ = Expression(text);
    known.not_ = true;
    c.whens.emplace_back(Expression::make<K::IsNull>(std::move(known)), first_byte(text));
  } else {
    c.else_ = call("UNICODE", make_expression_list(std::move(text)));
  }
  return Expression::make<K::Case>(std::move(c));
}

}  // namespace

TW_PASS_ROW(write_character_codes_for_sqlite){
    .name = "write_character_codes_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"write_hex_of_numbers_for_sqlite",
              "both can change a Function, from postgresql, mysql, duckdb and 7 more to sqlite"},
    .action = Action::Node,
    .read = kRead,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = write_code,
    .kinds = {K::Function},
};

}  // namespace tarnwick
