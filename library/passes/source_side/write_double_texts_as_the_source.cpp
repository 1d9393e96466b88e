// Reading DuckDB for a target that writes a double with no fraction the
// other way as text: DuckDB's CAST(2E0 AS VARCHAR) is '2.0', PostgreSQL's,
// MySQL's and ClickHouse's '2'. A cast to an unsized text type
// of a value the text shows to be a double (a cast to one, or arithmetic or
// `/` that gives one) is written
//   CASE WHEN x = FLOOR(x) AND ABS(x) < 1e15
//        THEN CAST(CAST(x AS BIGINT) AS text) [|| '.0'] ELSE CAST(x AS text) END
// (below 1e15 both write a whole value's digits; a fraction's shortest
// digits read alike); + - * with a double operand give a double, as ABS,
// MIN, MAX and SUM of one do. The value is written more than once: one holding a
// subquery or a random number stays as it is.
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/node_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;
using DT = ast::DataType;

bool unsized_text(const DT& t) {
  if (const auto* v = t.get_if<DT::VarChar>()) return !v->length;
  if (const auto* s = t.get_if<DT::String>()) return !s->length;
  return t.is<DT::Text>();
}

bool shows_double(const Expression& e) {
  const Expression* p = &e;
  while (p->is(K::Paren)) p = this_child(*p);
  if (const auto* cast = p->get_if<K::Cast>()) return cast->to.is<DT::Double>() || cast->to.is<DT::Float>();
  // ABS of a double is one.
  if (p->is(K::Abs)) return shows_double(*this_child(*p));
  // So are the aggregates that keep their value's type, and DuckDB's SUM
  // of a double.
  if (p->is(K::Min) || p->is(K::Max) || p->is(K::AnyValue) || p->is(K::First) || p->is(K::Last) ||
      p->is(K::Sum))
    return shows_double(shared_record<ast::AggFunc>(*p).this_);
  if (p->is(K::Add) || p->is(K::Sub) || p->is(K::Mul)) {
    // A double operand makes the result a double, whatever the other's type.
    const auto& op = shared_record<ast::BinaryOp>(*p);
    if (shows_double(op.left) || shows_double(op.right)) return true;
  }
  return integer_division_operand_kind(*p) == NumericKind::Float;
}

// Whether the value may differ between two readings of it.
bool varies_between_readings(const Expression& e) {
  bool varies = false;
  walk_tree(e, [&](const Expression& x) {
    if (x.is(K::Subquery) || x.is(K::Random) || x.is(K::Rand) || x.is(K::Randn)) {
      varies = true;
      return WalkStep::Stop;
    }
    return WalkStep::Continue;
  });
  return varies;
}

// A number literal, whose text the normalization writes as the source's.
bool number_literal(const Expression& e) {
  const Expression* p = &e;
  while (p->is(K::Paren) || p->is(K::Neg)) p = this_child(*p);
  return number_text(*p) != nullptr;
}

Result<Expression> double_text(Expression node, const StatementContext& c) {
  const ast::Cast& cast = shared_record<ast::Cast>(node);
  if (number_literal(cast.this_) || cast.format || cast.default_ || !unsized_text(cast.to) ||
      !shows_double(cast.this_) || varies_between_readings(cast.this_))
    return node;
  const Expression& x = cast.this_;
  Expression whole =
      make_binary<K::Eq>(Expression(x), make_named_function("FLOOR", make_expression_list(Expression(x))));
  Expression small = make_binary<K::Lt>(make_named_function("ABS", make_expression_list(Expression(x))),
                                        make_number_literal(std::string("1e15")));
  Expression digits = make_cast(make_cast(Expression(x), DT{DT::BigInt{}}), cast.to);
  if (normalization_features(c.read_kind()).double_text == DoubleText::PointZero)
    digits = make_dpipe(std::move(digits), make_string_literal(".0"));
  ast::Case form;
  form.whens.emplace_back(make_and(std::move(whole), std::move(small)), std::move(digits));
  form.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(form));
}

// The two rows write a whole double's text differently, and both are known.
bool double_texts_differ(DialectType read, DialectType write) {
  const DoubleText from = normalization_features(read).double_text;
  const DoubleText to = normalization_features(write).double_text;
  return from != to && from != DoubleText::Unknown && to != DoubleText::Unknown;
}

}  // namespace

TW_PASS_ROW(write_double_texts_as_the_source){
    .name = "write_double_texts_as_the_source",
    .stage = Stage::SourceSide,
    .after = {{"round_integer_casts_for_sqlite", "they would round the cast of a whole value written here"},
              {"round_integer_casts_for_truncating_targets",
               "they would round the cast of a whole value written here"},
              {"truncate_integer_casts_for_rounding_targets",
               "they would truncate the cast of a whole value written here"},
              {"round_double_casts_for_clickhouse",
               "they would round the cast of a whole value written here"}},
    .action = Action::Node,
    .read = DialectSet{D::DuckDB},
    .pair = double_texts_differ,
    .node = double_text,
    .kinds = {K::Cast},
};

}  // namespace tarnwick
