// PostgreSQL's cot(0) is Infinity; DuckDB's and MySQL's COT stop the query
// with an out-of-range error there, and SQLite's 1.0 / TAN(0) is NULL.
// Where the target has an infinite DOUBLE its COT takes zero apart: CASE WHEN
// x = 0 THEN <infinity> ELSE COT(x) END, the infinity written as
// CAST('Infinity' AS DOUBLE) (DuckDB) or as the number literal 9e999, which
// overflows to it (SQLite, which reads no 'Infinity' text). MySQL's DOUBLE
// holds no infinity: a COT of anything but a number literal other than zero
// is reported there.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

// A number literal other than zero (with or without a sign).
bool nonzero_number(const Expression& e) {
  const Expression* x = &e;
  if (const auto* neg = e.get_if<K::Neg>()) x = &neg->this_;
  const auto* lit = x->get_if<K::Literal>();
  const auto* n = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
  if (!n || n->_0.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(n->_0.c_str(), &end);
  return end == n->_0.c_str() + n->_0.size() && v != 0;
}

Result<Expression> cot_at_zero(Expression node, const StatementContext& c) {
  auto& f = node.get<K::Function>();
  if (!word_equal(f.name, "cot") || f.quoted || !f.qualified_name.empty() || f.args.size() != 1) return node;
  if (nonzero_number(f.args[0])) return node;
  // With an infinity zero is taken apart; without one COT is reported.
  const CotZeroInfinity infinity_form = normalization_features(c.write_kind()).cot_zero_infinity;
  if (infinity_form == CotZeroInfinity::None)
    return refuse("COT of a value that may be 0 (PostgreSQL's Infinity)",
                  std::string(dialect_name(c.write_kind())));
  Expression x = f.args[0];
  Expression infinity = make_number_literal(std::string("9e999"));
  if (infinity_form == CotZeroInfinity::CastText) {
    ast::Cast cast;
    cast.this_ = make_string_literal("Infinity");
    cast.to = ast::DataType{ast::DataType::Double{}};
    infinity = make_cast_node(std::move(cast));
  }
  ast::Case choice;
  choice.whens.emplace_back(make_binary<K::Eq>(std::move(x), make_number_literal(std::int64_t{0})),
                            std::move(infinity));
  choice.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(choice));
}

}  // namespace

TW_PASS_ROW(rewrite_postgres_cot_at_zero){
    .name = "rewrite_postgres_cot_at_zero",
    .stage = Stage::SourceSide,
    .after = {"check_string_to_array_without_arrays",
              "both can change a Function, from postgresql to mysql or sqlite"},
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL},
    .write = DialectSet{D::MySQL, D::DuckDB, D::SQLite},
    .node = cot_at_zero,
    .kinds = {K::Function},
};

}  // namespace tarnwick
