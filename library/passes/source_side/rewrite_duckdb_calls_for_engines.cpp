// Reading DuckDB calls that PostgreSQL, MySQL and SQLite do not have:
// list_append as the array append the targets with arrays write
// (ARRAY_APPEND; the others report arrays); arg_max / arg_min (max_by,
// min_by, and their _null and _nulls_last forms), which need the row of the
// extreme value, and time_bucket, whose
// buckets start at DuckDB's own origin, are reported. So is date_add(x, n)
// of an amount that is no interval for a target whose date arithmetic takes
// no plain number (MySQL's DATE_ADD an INTERVAL only, SQLite's date calls a
// date): DuckDB's moves a date by n days but adds two numbers, as the
// operand's type says. BIT_COUNT of an integer literal or
// cast narrower than a BIGINT counts the bits of its two's complement in
// that width, where MySQL's counts 64: the operand is masked to the width
// (-7 & 4294967295); of a column or any other operand the width is its
// type's, which is not known, and the call is reported. to_base64 (base64)
// writes one line, where MySQL's TO_BASE64 breaks its text every 76
// characters: REPLACE takes the breaks out.
#include <cstdint>
#include <string>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/features.h"
#include "text.h"
#include "transforms/duckdb/integer_width.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

bool named_any(const ast::Function& f, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (word_equal(f.name, n)) return true;
  }
  return false;
}

bool extreme_row_name(std::string_view name) {
  for (std::string_view n : {"arg_max", "arg_min", "argmax", "argmin", "max_by", "min_by", "arg_max_null",
                             "arg_min_null", "arg_max_nulls_last", "arg_min_nulls_last"}) {
    if (word_equal(name, n)) return true;
  }
  return false;
}

Error extreme_row(std::string_view name, const StatementContext& c) {
  return Error::unsupported(ascii_upper(name) + " (the value at the row of an extreme)",
                            std::string(dialect_name(c.write_kind())));
}

// An amount that is no INTERVAL as written: a call may build one.
bool plain_amount(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<Kind::Paren>()) x = &p->this_;
  return !x->is(Kind::Interval) && !x->is(Kind::Function);
}

// Whether the operand is a bit string of its own width already, or a
// choice of them by the operand's type (the forms PostgreSQL's reading
// gives).
bool bit_string(const Expression& e) {
  const Expression* x = &e;
  if (const auto* by_type = e.get_if<Kind::Case>(); by_type && by_type->else_) x = &*by_type->else_;
  const auto* c = x->get_if<Kind::Cast>();
  return c && c->to.is<ast::DataType::Bit>();
}

// BIT_COUNT of an operand of a known width below 64, masked to its bits;
// of an operand whose width is not known, reported.
Status mask_to_width(ast::Function& f, const StatementContext& c) {
  if (f.args.size() != 1 || !word_equal(f.name, "bit_count")) return {};
  const int width = duckdb_build::integer_width(f.args.front());
  if (width == 0 && !bit_string(f.args.front())) {
    return Error::unsupported(
        "BIT_COUNT of an operand whose integer type is not known (DuckDB counts a "
        "negative value's bits in its type's width)",
        std::string(dialect_name(c.write_kind())));
  }
  // A number literal without a sign has no bits above its width to drop.
  if (width == 0 || width == 64 || f.args.front().is(Kind::Literal)) return {};
  const std::uint64_t mask = (std::uint64_t{1} << width) - 1;
  ast::Paren operand;
  operand.this_ = std::move(f.args.front());
  f.args.front() = make_binary<Kind::BitwiseAnd>(Expression::make<Kind::Paren>(std::move(operand)),
                                                 make_unsigned_number_literal(mask));
  return {};
}

Result<Expression> duckdb_call(Expression node, const StatementContext& c) {
  if (const auto* agg = node.get_if<Kind::AggregateFunction>()) {
    if (extreme_row_name(agg->name)) return extreme_row(agg->name, c);
    return node;
  }
  ast::Function& f = node.get<Kind::Function>();
  if (named_any(f, {"list_append", "array_push_back"}) && f.args.size() == 2) {
    ast::BinaryFunc append;
    append.this_ = std::move(f.args[0]);
    append.expression = std::move(f.args[1]);
    return Expression::make<Kind::ArrayAppend>(std::move(append));
  }
  if (extreme_row_name(f.name)) return extreme_row(f.name, c);
  if (word_equal(f.name, "date_add") && f.args.size() == 2 && plain_amount(f.args[1]) &&
      generator_features(c.write_kind()).interval_values != IntervalValueUse::Anywhere) {
    return Error::unsupported("DATE_ADD of an amount that is no interval",
                              std::string(dialect_name(c.write_kind())));
  }
  TW_CHECK(mask_to_width(f, c));
  // DuckDB writes base64 in one line, MySQL's TO_BASE64 breaks it every 76
  // characters: the breaks are taken out.
  if (named_any(f, {"to_base64", "base64"}) && f.args.size() == 1) {
    Expression lines = make_named_function("TO_BASE64", make_expression_list(std::move(f.args.front())));
    return make_named_function("REPLACE", make_expression_list(std::move(lines), make_string_literal("\n"),
                                                               make_string_literal("")));
  }
  if (word_equal(f.name, "time_bucket")) {
    return Error::unsupported("TIME_BUCKET", std::string(dialect_name(c.write_kind())));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_duckdb_calls_for_engines){
    .name = "rewrite_duckdb_calls_for_engines",
    .stage = Stage::SourceSide,
    .after = {"rewrite_try_casts_for_targets_without_them",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{D::DuckDB},
    .write = DialectSet{D::PostgreSQL, D::MySQL, D::SQLite},
    .node = duckdb_call,
    .kinds = {Kind::Function, Kind::AggregateFunction},
};

}  // namespace tarnwick
