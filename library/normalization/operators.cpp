// Selection of the operator actions and the actions that are not
// regular-expression rewrites (those are in operators_regexp.cpp).
#include "normalization/operators.h"

#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/functions_251_379.h"
#include "expressions/nodes/functions_json_path_757_839.h"
#include "expressions/nodes/functions_statements_840_931.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/operators_internal.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {

using K = Kind;
using A = OperatorAction;
using DT = ast::DataType;
using namespace norm;

namespace {

// Targets whose division of integers gives an approximate quotient and
// whose zero divisor is an error, for a source that divides approximately
// and gives NULL on zero.
constexpr DialectSet kNullOnZeroSources{D::MySQL, D::DuckDB,      D::ClickHouse,
                                        D::Doris, D::SingleStore, D::TiDB};
// DuckDB divides by zero to an infinity: it needs the guard too, from the
// other sources. DuckDB as a source: a zero divisor gives an infinity (NaN
// for 0 / 0), which the targets whose DOUBLE PRECISION holds those values
// write out; the others get NULL there.
constexpr DialectSet kNullOnZeroTargets{D::PostgreSQL,  D::BigQuery,   D::Snowflake, D::SQLite,
                                        D::Trino,       D::Presto,     D::Redshift,  D::TSQL,
                                        D::Oracle,      D::Databricks, D::Athena,    D::Teradata,
                                        D::Materialize, D::RisingWave, D::Drill,     D::DuckDB};
constexpr DialectSet kInfinityOnZeroTargets{D::PostgreSQL, D::Materialize, D::RisingWave};
constexpr DialectSet kClickHouseDivisionSources{D::PostgreSQL, D::Redshift, D::TSQL};
constexpr DialectSet kDivFunctionTargets{D::BigQuery, D::DuckDB, D::SQLite, D::TSQL, D::Fabric, D::MySQL};
constexpr DialectSet kIffDivisionTargets{D::SQLite, D::Trino, D::Presto};
constexpr DialectSet kXorTargetsWithOperator{D::MySQL, D::Doris, D::StarRocks, D::SingleStore};
constexpr DialectSet kNoNullsOrder{D::Doris, D::StarRocks};
constexpr DialectSet kRespectNullsTargets{D::PostgreSQL, D::SQLite};

std::string upper_name(const ast::Function& f) { return ascii_upper(f.name); }

bool is_frame_over_all_rows(const ast::WindowFrame& f) {
  return f.kind == ast::WindowFrameKind::Rows &&
         std::holds_alternative<ast::WindowFrameBound::UnboundedPreceding>(f.start.value) && f.end &&
         std::holds_alternative<ast::WindowFrameBound::UnboundedFollowing>(f.end->value) && !f.exclude;
}

std::optional<bool> ignore_nulls_of(const Expression& e) {
  if (const auto* v = e.get_if<K::FirstValue>()) return v->ignore_nulls;
  if (const auto* v = e.get_if<K::LastValue>()) return v->ignore_nulls;
  return std::nullopt;
}

bool is_value_function(const Expression& e) { return e.is(K::FirstValue) || e.is(K::LastValue); }

std::optional<A> window_action(const ast::WindowFunction& w, const NormalizationContext& c) {
  if (c.to(kBigQuery) && !w.this_.is(K::RowNumber)) {
    for (const ast::Ordered& o : w.over.order_by) {
      if (o.nulls_first) return A::DropWindowNullsOrder;
    }
  }
  const bool explicit_respect =
      is_value_function(w.this_) && ignore_nulls_of(w.this_) == std::optional<bool>(false);
  if (c.from(kSnowflake) && (is_value_function(w.this_) || w.this_.is(K::NthValue))) {
    if (w.over.frame && is_frame_over_all_rows(*w.over.frame) && c.to(kSnowflake))
      return A::DropDefaultValueFrame;
    if (!w.over.frame && !c.to(kSnowflake)) return A::AddDefaultValueFrame;
    if (explicit_respect && c.to(kSQLite)) return A::DropRespectNulls;
    return std::nullopt;
  }
  if (explicit_respect && c.to(kRespectNullsTargets)) return A::DropRespectNulls;
  return std::nullopt;
}

std::optional<A> regexp_like_action(const NormalizationContext& c) {
  if (c.from(kPgCockroach)) {
    if (c.to(kTsqlFamily)) return A::RegexpPatindex;
    if (c.to(kDuckDB)) return A::RegexpLikeMatches;
    if (target_row(c).regexp_search_widened_to_whole_text) return A::RegexpLikeContains;
    return std::nullopt;
  }
  if (c.from(kSnowflake)) {
    if (c.to(kDuckDB)) return A::RegexpLikeFullMatch;
    if (c.to(kClickHouse)) return A::RegexpLikeAnchored;
    if (target_row(c).regexp_search_widened_to_whole_text) return A::RegexpLikeContains;
    return std::nullopt;
  }
  if (c.from(kDuckDB))
    return target_row(c).regexp_search_widened_to_whole_text ? std::optional<A>(A::RegexpLikeContains)
                                                             : std::nullopt;
  if (c.to(kDuckDB)) return A::RegexpLikeMatches;
  if (target_row(c).regexp_search_widened_to_whole_text) return A::RegexpLikeContains;
  return std::nullopt;
}

}  // namespace

std::optional<OperatorAction> operator_action_of_call(const Expression& call, const NormalizationContext& c) {
  const auto* f = call.get_if<K::Function>();
  if (!f) return std::nullopt;
  const std::string name = upper_name(*f);
  const std::size_t n = f->args.size();
  if (c.from(kSnowflake) && c.to(kDuckDB)) {
    if (name == "REGEXP_REPLACE") {
      if (n == 5) return A::RegexpReplaceOccurrence;
      if (n == 4 && !plain_string_text(f->args[3])) return A::RegexpReplaceDropPosition;
    }
    if (name == "REGEXP_SUBSTR") return A::RegexpSubstr;
    if (name == "REGEXP_SUBSTR_ALL") return A::RegexpSubstrAll;
    if (name == "REGEXP_COUNT") return A::RegexpCount;
    if (name == "REGEXP_INSTR") return A::RegexpInstr;
  }
  // Snowflake reads REGEXP_LIKE as a call; it matches the whole text.
  if (c.from(kSnowflake) && name == "REGEXP_LIKE" && (n == 2 || n == 3)) {
    if (c.to(kDuckDB)) return A::RegexpLikeFullMatch;
    if (c.to(kClickHouse)) return A::RegexpLikeAnchored;
    if (target_row(c).regexp_search_widened_to_whole_text) return A::RegexpLikeContains;
  }
  if (c.from(kSnowflake) && c.to(kSnowflake) && n == 6 &&
      (name == "REGEXP_SUBSTR" || name == "REGEXP_SUBSTR_ALL")) {
    return A::RegexpSubstrGroupZero;
  }
  if (c.from(kTrinoFamily) && c.to(kDuckDB)) {
    if (name == "REGEXP_EXTRACT" && (n == 2 || n == 3)) return A::RegexpExtractFirstMatch;
    if (name == "REGEXP_REPLACE" && (n == 2 || (n == 3 && !f->args[2].is(K::Lambda)))) {
      return A::RegexpReplaceGlobal;
    }
  }
  if (c.from(kBigQuery) && c.to(kSnowflake) && name == "REGEXP_EXTRACT_ALL") return A::RegexpExtractAllGroup;
  if (c.from(kPgLike) && c.to(kDivFunctionTargets) && name == "DIV" && n == 2) return A::DivFunction;
  return std::nullopt;
}

std::optional<OperatorAction> operator_action_of_node(const Expression& node, const NormalizationContext& c) {
  switch (node.kind()) {
    case K::IfFunc: {
      const auto& i = node.get<K::IfFunc>();
      if (c.from(kSnowflake) && c.to(kIffDivisionTargets) && i.false_value && i.false_value->is(K::Div)) {
        return A::IffDivisionBranch;
      }
      return std::nullopt;
    }
    case K::Div: {
      const auto& d = node.get<K::Div>();
      if (c.from(kDuckDB) && c.to(kInfinityOnZeroTargets)) return A::InfinityOnZeroDivision;
      if (c.from(kNullOnZeroSources) && c.to(kNullOnZeroTargets) && !c.same_pair()) {
        const auto* f = d.right.get_if<K::Function>();
        if (!(f && word_equal(f->name, "NULLIF"))) return A::NullOnZeroDivision;
      }
      if (c.from(kClickHouseDivisionSources) && c.to(kClickHouse)) return A::ClickHouseDivision;
      return std::nullopt;
    }
    case K::SafeDivide:
      if (c.from(kBigQuery) && !c.to(kBigQuery)) return A::SafeDivision;
      return std::nullopt;
    case K::Concat:
      if (c.from(kPostgres) && c.to(kTsqlFamily)) return A::ConcatTextOperands;
      if (c.from(kPgRedshift) && c.to(kTrinoPresto)) return A::ConcatFunction;
      return std::nullopt;
    case K::Xor:
      if (!c.to(kXorTargetsWithOperator)) return A::LogicalXor;
      return std::nullopt;
    case K::Parameter: {
      const auto& p = node.get<K::Parameter>();
      if (c.from(kDuckDB) && c.to(kBigQuery) &&
          (p.style == ast::ParameterStyle::Dollar || p.style == ast::ParameterStyle::DoubleDollar)) {
        return A::AtParameterStyle;
      }
      return std::nullopt;
    }
    case K::Any: {
      const auto& q = node.get<K::Any>();
      if (c.from(kPostgres) && c.to(kHiveFamily) && q.op && !q.subquery.is(K::Select) &&
          !q.subquery.is(K::Subquery)) {
        return A::AnyArrayExists;
      }
      return std::nullopt;
    }
    case K::SimilarTo:
      if (c.from(kPgCockroach) && c.to(kTsqlFamily) && similar_to_pattern_is_like_safe(node)) {
        return A::SimilarToLike;
      }
      return std::nullopt;
    case K::RegexpILike:
      if (c.from(kPgCockroach) && c.to(kTsqlFamily)) return A::RegexpPatindex;
      return std::nullopt;
    case K::RegexpLike:
      return regexp_like_action(c);
    case K::Ordered: {
      // MySQL targets: the owner of the ORDER BY list places NULLs (see
      // order_nulls_for_mysql); Doris and StarRocks keep the element.
      if (c.to(kMySQL) || c.to(kNoNullsOrder)) return std::nullopt;
      const auto& o = node.get<K::Ordered>();
      if (!o.nulls_first && !c.from(kVertica) && !c.same_pair()) return A::ExplicitNullsOrder;
      return std::nullopt;
    }
    case K::WindowFunction:
      return window_action(node.get<K::WindowFunction>(), c);
    default:
      return std::nullopt;
  }
}

// ------------------------------------------------------------ NULL ordering

bool default_nulls_first(DialectType d, bool desc) {
  static constexpr DialectSet kNullsLarge{D::PostgreSQL, D::Snowflake, D::Redshift, D::Oracle};
  static constexpr DialectSet kNullsLast{D::DuckDB, D::Trino,  D::Presto, D::ClickHouse, D::Athena,
                                         D::Drill,  D::Dremio, D::Exasol, D::DataFusion};
  if (kNullsLarge.contains(d)) return desc;
  if (kNullsLast.contains(d)) return false;
  return !desc;
}

namespace {

Result<Expression> explicit_nulls_order(Expression node, const NormalizationContext& c) {
  auto& o = node.get<K::Ordered>();
  const bool s = default_nulls_first(c.source, o.desc);
  const bool t = default_nulls_first(c.target, o.desc);
  if (c.to(kVertica) || s != t) o.nulls_first = s;
  return node;
}

Result<Expression> drop_window_nulls_order(Expression node) {
  if (auto* w = node.get_if<K::WindowFunction>()) {
    for (ast::Ordered& o : w->over.order_by) o.nulls_first.reset();
  } else if (auto* o = node.get_if<K::Ordered>()) {
    o->nulls_first.reset();
  }
  return node;
}

Result<Expression> drop_respect_nulls(Expression node) {
  auto& w = node.get<K::WindowFunction>();
  if (auto* v = w.this_.get_if<K::FirstValue>()) v->ignore_nulls.reset();
  if (auto* v = w.this_.get_if<K::LastValue>()) v->ignore_nulls.reset();
  return node;
}

Result<Expression> default_value_frame(Expression node, bool add) {
  auto& w = node.get<K::WindowFunction>();
  if (!add) {
    w.over.frame.reset();
    return node;
  }
  ast::WindowFrame& f = w.over.frame.emplace();
  f.kind = ast::WindowFrameKind::Rows;
  f.start = ast::WindowFrameBound{ast::WindowFrameBound::UnboundedPreceding{}};
  f.end = ast::WindowFrameBound{ast::WindowFrameBound::UnboundedFollowing{}};
  return node;
}

// ------------------------------------------------------------ XOR, concatenation, parameters, ANY

Result<Expression> logical_xor(Expression node, const NormalizationContext& c) {
  auto& x = node.get<K::Xor>();
  std::vector<Expression> ops;
  if (x.this_) ops.push_back(std::move(*x.this_));
  if (x.expression) ops.push_back(std::move(*x.expression));
  for (Expression& e : x.expressions) ops.push_back(std::move(e));
  if (c.to(kSnowflake) && ops.size() == 2) return make_named_function("BOOLXOR", std::move(ops));
  if (ops.empty()) return make_boolean(false);
  if (ops.size() == 1) return std::move(ops.front());
  TW_TRY(Expression r, build_logical_xor(std::move(ops[0]), std::move(ops[1]), c));
  for (std::size_t i = 2; i < ops.size(); ++i) {
    TW_TRY(r, build_logical_xor(std::move(r), std::move(ops[i]), c));
  }
  return r;
}

bool is_string_type(const DT& t) {
  return std::holds_alternative<DT::Char>(t.value) || std::holds_alternative<DT::VarChar>(t.value) ||
         std::holds_alternative<DT::String>(t.value) || std::holds_alternative<DT::Text>(t.value) ||
         std::holds_alternative<DT::TextWithLength>(t.value);
}

Expression cast_to_text_unless_textual(Expression e) {
  if (string_like_text(e) || e.is(K::Concat)) return e;
  if (e.is(K::Cast) || e.is(K::TryCast) || e.is(K::SafeCast)) {
    if (is_string_type(shared_record<ast::Cast>(e).to)) return e;
  }
  return make_cast(std::move(e), DT{DT::Text{}});
}

Result<Expression> concat_function(Expression node) {
  auto& op = node.get<K::Concat>();
  std::vector<Expression> args;
  args.push_back(make_cast(std::move(op.left), DT{DT::VarChar{}}));
  args.push_back(make_cast(std::move(op.right), DT{DT::VarChar{}}));
  return make_named_function("CONCAT", std::move(args));
}

Result<Expression> concat_text_operands(Expression node) {
  auto& op = node.get<K::Concat>();
  op.left = cast_to_text_unless_textual(std::move(op.left));
  op.right = cast_to_text_unless_textual(std::move(op.right));
  return node;
}

Result<Expression> any_array_exists(Expression node) {
  auto& q = node.get<K::Any>();
  if (!q.op) return node;
  // The lambda's parameter must not capture a name the comparison uses.
  UsedNames used;
  collect_used_names(used, node);
  const std::string x = claim_unique_name(used, "x");
  Kind cmp = K::Eq;
  switch (*q.op) {
    case ast::QuantifiedOp::Eq:
      cmp = K::Eq;
      break;
    case ast::QuantifiedOp::Neq:
      cmp = K::Neq;
      break;
    case ast::QuantifiedOp::Lt:
      cmp = K::Lt;
      break;
    case ast::QuantifiedOp::Lte:
      cmp = K::Lte;
      break;
    case ast::QuantifiedOp::Gt:
      cmp = K::Gt;
      break;
    case ast::QuantifiedOp::Gte:
      cmp = K::Gte;
      break;
  }
  ast::LambdaExpr lambda;
  lambda.parameters.push_back(make_identifier(x));
  lambda.parameter_types.emplace_back();
  lambda.body = make_binary(cmp, std::move(q.this_), make_identifier_expression(x));
  std::vector<Expression> args;
  args.push_back(std::move(q.subquery));
  args.push_back(Expression::make<K::Lambda>(std::move(lambda)));
  return make_named_function("EXISTS", std::move(args));
}

}  // namespace

// A compound operand of NOT is parenthesized, so that NOT applies to all of it.
Expression negated(Expression e) {
  const bool atomic = e.is(K::Literal) || e.is(K::Identifier) || e.is(K::Column) || e.is(K::Paren) ||
                      e.is(K::Boolean) || e.is(K::Null) || e.is(K::Function);
  return make_not(atomic ? std::move(e) : make_paren(std::move(e)));
}

Result<Expression> build_logical_xor(Expression a, Expression b, const NormalizationContext& c) {
  TW_TRY(Expression a2, c.copy(a));
  TW_TRY(Expression b2, c.copy(b));
  Expression left = make_paren(make_and(std::move(a), make_paren(negated(std::move(b2)))));
  Expression right = make_paren(make_and(make_paren(negated(std::move(a2))), std::move(b)));
  return make_or(std::move(left), std::move(right));
}

Result<Expression> normalize_operator(OperatorAction action, Expression node, const NormalizationContext& c) {
  switch (action) {
    case A::IffDivisionBranch:
    case A::ClickHouseDivision:
    case A::SafeDivision:
    case A::NullOnZeroDivision:
    case A::InfinityOnZeroDivision:
    case A::DivFunction:
      return normalize_division(action, std::move(node), c);
    case A::RegexpReplaceDropPosition:
    case A::RegexpExtractFirstMatch:
    case A::RegexpReplaceGlobal:
    case A::RegexpLikeMatches:
    case A::RegexpPatindex:
    case A::SimilarToLike:
    case A::RegexpSubstr:
    case A::RegexpSubstrGroupZero:
    case A::RegexpSubstrAll:
    case A::RegexpCount:
    case A::RegexpInstr:
    case A::RegexpReplaceOccurrence:
    case A::RegexpLikeFullMatch:
    case A::RegexpExtractAllGroup:
    case A::RegexpLikeContains:
    case A::RegexpLikeAnchored:
      return normalize_regexp(action, std::move(node), c);
    case A::ExplicitNullsOrder:
      return explicit_nulls_order(std::move(node), c);
    case A::DropNullsOrder:
      node.get<K::Ordered>().nulls_first.reset();
      return node;
    case A::DropWindowNullsOrder:
      return drop_window_nulls_order(std::move(node));
    case A::DropRespectNulls:
      return drop_respect_nulls(std::move(node));
    case A::DropDefaultValueFrame:
      return default_value_frame(std::move(node), false);
    case A::AddDefaultValueFrame:
      return default_value_frame(std::move(node), true);
    case A::LogicalXor:
      return logical_xor(std::move(node), c);
    case A::AtParameterStyle:
      node.get<K::Parameter>().style = ast::ParameterStyle::At;
      return node;
    case A::AnyArrayExists:
      return any_array_exists(std::move(node));
    case A::ConcatFunction:
      return concat_function(std::move(node));
    case A::ConcatTextOperands:
      return concat_text_operands(std::move(node));
  }
  return node;
}

}  // namespace tarnwick
