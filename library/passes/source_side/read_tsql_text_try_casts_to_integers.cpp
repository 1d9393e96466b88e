// Reading T-SQL for PostgreSQL, MySQL, TiDB, DuckDB or SQLite: TRY_CAST of
// text to an integer type gives a number only for an optionally signed run
// of digits between blanks, within the type's range (TINYINT 0 to 255); any
// other text ('1.5', '1e3', one past the range) gives NULL. The targets' own
// casts read a fraction or an exponent as a number, and past the range
// PostgreSQL fails and MySQL and SQLite clamp, so a text literal is decided
// here. A text known only when the query runs (a cast to a character type,
// a concatenation) is, for a target whose TRY_CAST gives NULL past the range
// and takes the blanks (DuckDB), that cast where the text is a signed run of
// digits between blanks and NULL for any other text; blank text and a lone
// sign, which this row does not decide, fail there at run time with a
// message that says so. Elsewhere it is reported. A numeric operand is left
// to the rows after this one (a fraction is truncated).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "passes/check_support.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/iter.h"
#include "tree/node_queries.h"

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

// REGEXP_FULL_MATCH(text, pattern).
Expression full_match(Expression text, std::string_view pattern) {
  return make_named_function(
      "REGEXP_FULL_MATCH", make_expression_list(std::move(text), make_string_literal(std::string(pattern))));
}

// Text by its shape: a cast to a character type, a concatenation (T-SQL's
// CONCAT among them).
bool text_at_run_time(const Expression& operand) {
  if (shown_as_text(operand)) return true;
  const auto* f = operand.get_if<Kind::Function>();
  return f && word_equal(f->name, "CONCAT");
}

// The form writes its operand three times: a larger one (or nested casts,
// which would grow threefold a level) stays reported.
constexpr std::size_t kMaxTestedNodes = 32;

bool small_enough_to_test(const Expression& text) {
  DfsIter walk(text);
  std::size_t nodes = 0;
  for (const Expression* e = walk.next(); e; e = walk.next()) {
    if (++nodes > kMaxTestedNodes || e->is(Kind::TryCast)) return false;
  }
  return true;
}

// T-SQL's TRY_CAST of the run-time text `cast.this_` to an integer, as the
// target's TRY_CAST under a test of the text's shape (see the top).
Expression try_cast_under_shape_test(ast::Cast& cast) {
  Expression digits_test_text = cast.this_;
  Expression blank_test_text = cast.this_;
  ast::Cast attempt;
  attempt.this_ = std::move(cast.this_);
  attempt.to = std::move(cast.to);
  ast::Case form;
  form.whens.emplace_back(full_match(std::move(digits_test_text), " *[-+]?[0-9]+ *"),
                          Expression::make<Kind::TryCast>(std::move(attempt)));
  form.whens.emplace_back(
      full_match(std::move(blank_test_text), " *[-+]? *"),
      make_named_function("ERROR",
                          make_expression_list(make_string_literal(
                              "TRY_CAST of blank text or a lone sign to an integer is not translated"))));
  return Expression::make<Kind::Case>(std::move(form));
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
  if (text_at_run_time(cast.this_) && small_enough_to_test(cast.this_) &&
      normalization_features(c.write_kind()).text_integer_try_cast_under_shape_test)
    return try_cast_under_shape_test(cast);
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
