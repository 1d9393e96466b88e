#include "transforms/tsql/transform.h"

#include <utility>

#include "expressions/nodes.h"
#include "transforms/pass_row.h"
#include "transforms/rewrite_trim/tsql_string_functions.h"
#include "transforms/tsql/data_types.h"
#include "transforms/tsql/function_calls.h"
#include "transforms/tsql/lateral_apply.h"
#include "transforms/tsql/named_windows.h"
#include "transforms/tsql/node_forms.h"
#include "transforms/tsql/output_names.h"
#include "transforms/tsql/row_value_exists.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression lower_of(Expression e) {
  ast::UnaryFunc lower;
  lower.this_ = std::move(e);
  return Expression::make<K::Lower>(std::move(lower));
}

// An operand of || that is plainly a number: T-SQL's + would add it, so it is
// cast to text first.
Expression as_text_operand(Expression e) {
  const auto* lit = e.get_if<K::Literal>();
  const bool number = lit ? lit->get_if<ast::Literal::Number>() != nullptr : false;
  const ast::Cast* cast = cast_record(e);
  if (!number && !(cast && is_numeric_type(cast->to))) return e;
  return tsql::cast_to(std::move(e), tsql::custom_type("VARCHAR(MAX)"));
}

void map_column_types(ast::CreateTable& table) {
  for (ast::ColumnDef& column : table.columns) {
    Result<Expression> mapped = tsql_map_data_type(column.data_type);
    if (!mapped.ok()) continue;
    if (auto* type = mapped->get_if<K::DataType>()) column.data_type = std::move(*type);
  }
}

void rewrite_select(ast::Select& s) {
  convert_equals_aliases(s.expressions);
  inline_named_windows(s);
  const std::optional<ast::Identifier> source = single_source_name(s);
  auto rewrite = [&source](Expression e) { return rewrite_row_conditions(std::move(e), source, false); };
  for (Expression& item : s.expressions) item = rewrite(std::move(item));
  for (ast::Join& join : s.joins) {
    if (join.on) join.on = rewrite(std::move(*join.on));
    if (join.match_condition) join.match_condition = rewrite(std::move(*join.match_condition));
  }
  if (s.prewhere) s.prewhere = rewrite(std::move(*s.prewhere));
  if (s.where_clause) s.where_clause->this_ = rewrite(std::move(s.where_clause->this_));
  if (s.having) s.having->this_ = rewrite(std::move(s.having->this_));
  if (s.qualify) s.qualify->this_ = rewrite(std::move(s.qualify->this_));
  if (s.with) {
    for (ast::Cte& cte : s.with->ctes) {
      if (cte.columns.empty()) name_unnamed_output_columns(cte.this_);
    }
  }
  comma_sources_as_joins(s);
}

Result<Expression> rewrite_own_kind(Expression node) {
  switch (node.kind()) {
    case K::CreateTable:
      map_column_types(node.get<K::CreateTable>());
      return node;
    case K::Boolean:
      return tsql::number(node.get<K::Boolean>().value_ ? 1 : 0);
    case K::Select:
      rewrite_select(node.get<K::Select>());
      return node;
    case K::Subquery:
      return name_derived_table_columns(std::move(node.get<K::Subquery>()));
    case K::ILike: {
      ast::LikeOp like = std::move(node.get<K::ILike>());
      like.left = lower_of(std::move(like.left));
      like.right = lower_of(std::move(like.right));
      like.inferred_type.reset();
      return Expression::make<K::Like>(std::move(like));
    }
    case K::Concat: {
      ast::BinaryOp op = std::move(node.get<K::Concat>());
      op.left = as_text_operand(std::move(op.left));
      op.right = as_text_operand(std::move(op.right));
      return Expression::make<K::Add>(std::move(op));
    }
    case K::In: {
      auto& in = node.get<K::In>();
      if (!in.not_) return node;
      in.not_ = false;
      ast::UnaryOp n;
      n.this_ = std::move(node);
      return Expression::make<K::Not>(std::move(n));
    }
    case K::Function:
      return rewrite_tsql_function(std::move(node.get<K::Function>()));
    case K::Join:
      return lateral_join_as_apply(std::move(node.get<K::Join>()));
    case K::Cte:
      return name_cte_output_columns(std::move(node.get<K::Cte>()));
    case K::DataType:
      return tsql_map_data_type(std::move(node.get<K::DataType>()));
    case K::TryCast:
      return node;
    case K::SafeCast:
      return Expression::make<K::TryCast>(std::move(node.get<K::SafeCast>()));
    case K::CreateView:
      node.get<K::CreateView>().name.catalog.reset();
      return node;
    case K::DropView:
      node.get<K::DropView>().name.catalog.reset();
      return node;
    case K::AutoIncrementColumnConstraint:
      return make_function_expression("IDENTITY", {});
    default:
      return node;
  }
}

}  // namespace

Result<Expression> transform_for_tsql(Expression node) {
  const Kind kind = node.kind();
  if (kTsqlOwnKinds.has(kind)) return rewrite_own_kind(std::move(node));
  if (kTsqlBuiltinNodeKinds.has(kind)) return rewrite_tsql_builtin_node(std::move(node));
  if (kTsqlPredicateAggregateKinds.has(kind)) return rewrite_tsql_predicate_or_aggregate(std::move(node));
  return node;
}

namespace {

// The row's callback: TO_TIMESTAMP(x) comes out of the name rules as an
// epoch node, which T-SQL writes only as its own DATEADD form (Fabric, which
// calls `transform_for_tsql`, writes it in its own).
Result<Expression> transform_tsql_target(Expression node) {
  TW_TRY(Expression out, transform_for_tsql(std::move(node)));
  if (out.is(K::UnixToTime)) return rewrite_tsql_builtin_node(std::move(out));
  return out;
}

}  // namespace

TW_PASS_ROW(transform_for_tsql){
    .name = "transform_for_tsql",
    .stage = Stage::DialectNodes,
    .step = 12,  // the dialect's number: one per-node transform row per dialect
    .action = Action::Node,
    .write = DialectSet{DialectType::TSQL},  // the write side only: not when T-SQL is read
    .dialects = DialectSet{DialectType::TSQL},
    .node = node_only<transform_tsql_target>,
    .kinds = kTsqlTransformKinds,
};

}  // namespace tarnwick
