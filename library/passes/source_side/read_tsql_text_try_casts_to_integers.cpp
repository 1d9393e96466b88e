// Reading T-SQL for PostgreSQL, MySQL, TiDB, DuckDB or SQLite: TRY_CAST of
// text to an integer type gives a number only for an optionally signed run
// of digits between blanks, within the type's range (TINYINT 0 to 255); any
// other text ('1.5', '1e3', one past the range) gives NULL. The targets' own
// casts read a fraction or an exponent as a number, and past the range
// PostgreSQL fails and MySQL and SQLite clamp, so a text literal is decided
// here and a text known only when the query runs is reported. A numeric
// operand is left to the rows after this one (a fraction is truncated).
#include <cstdint>
#include <string_view>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "passes/check_support.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

enum class Reading : std::uint8_t { Number, Fails, Blank };

// How T-SQL converts `text` to an integer of `rank`: a number, a failure, or
// (blanks, a lone sign) a value of its own that is not decided here.
Reading tsql_integer_text(std::string_view text, std::uint8_t rank) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return Reading::Blank;
  std::size_t e = text.find_last_not_of(' ');
  text = text.substr(b, e - b + 1);
  bool negative = false;
  if (text.front() == '-' || text.front() == '+') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return Reading::Blank;
  const unsigned __int128 limits[] = {255, 32767, 2147483647, 9223372036854775807ULL};
  const unsigned __int128 limit = limits[rank] + (negative && rank > 0 ? 1 : 0);
  unsigned __int128 value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return Reading::Fails;
    value = value * 10 + static_cast<unsigned>(ch - '0');
    if (value > limit) return Reading::Fails;
  }
  // TINYINT takes no negative value but minus zero.
  return negative && rank == 0 && value != 0 ? Reading::Fails : Reading::Number;
}

Result<Expression> read_text(Expression node, const StatementContext& c) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (cast.format || cast.default_) return node;
  const auto width = integer_type_width(cast.to);
  if (!width || integer_division_operand_kind(cast.this_) != NumericKind::Unknown) return node;
  if (const auto* lit = cast.this_.get_if<Kind::Literal>()) {
    if (const auto* text = std::get_if<ast::Literal::String>(&lit->value)) {
      const Reading reading = tsql_integer_text(text->_0, width->rank);
      if (reading == Reading::Blank) return refuse("TRY_CAST of blank text to an integer", c.write_kind());
      ast::Cast plain;
      plain.this_ = reading == Reading::Number ? std::move(cast.this_) : Expression::make<Kind::Null>();
      plain.to = std::move(cast.to);
      return make_cast_node(std::move(plain));
    }
  }
  if (cast.this_.is(Kind::Null)) return node;
  return refuse("TRY_CAST of text to an integer", c.write_kind());
}

}  // namespace

TW_PASS_ROW(read_tsql_text_try_casts_to_integers){
    .name = "read_tsql_text_try_casts_to_integers",
    .stage = Stage::SourceSide,
    .after = {"read_tsql_string_plus_as_concat",
              "it hands on to the TRY_CAST rows after it only the casts they read as T-SQL does"},
    .action = Action::Node,
    .read = DialectSet{D::TSQL, D::Fabric},
    .write = DialectSet{D::PostgreSQL, D::MySQL, D::TiDB, D::DuckDB, D::SQLite},
    .node = read_text,
    .kinds = {Kind::TryCast},
};

}  // namespace tarnwick
