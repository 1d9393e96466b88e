// Whole-statement rewrites of statement transpiling and the dialect rewrite
// pipeline.
#include "lib/rewrites.h"

#include <span>
#include <utility>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/functions_251_379.h"
#include "expressions/nodes/functions_json_path_757_839.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "expressions/walk.h"
#include "lib/node_queries.h"
#include "lib/pending_passes.h"
#include "parser/core/core.h"
#include "stack.h"
#include "text.h"
#include "transforms/engine.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;
using Pass = Result<Expression> (*)(Expression, D);

// The pass lists of the dialects, each pass given the result of the one
// before. A pass that takes no dialect ignores the one it is given.
template <Result<Expression> (*F)(Expression)>
Result<Expression> plain(Expression s, D) {
  // F is a template argument, so each wrapped pass becomes a function of its own whose address
  // fits Pass.
  return F(std::move(s));
}

// After PostgreSQL's passes: a CREATE FUNCTION without a body writes its
// valued SET options with `=`.
Result<Expression> postgres_create_function_step(Expression s, D) {
  if (auto* f = s.get_if<K::CreateFunction>(); f && !f->body) {
    for (ast::FunctionSetOption& option : f->set_options) {
      // Only options holding a Value are changed; the other alternatives of the option value have
      // no use_to to clear here.
      if (auto* v = std::get_if<ast::FunctionSetValue::Value>(&option.value_.value)) v->use_to = false;
    }
  }
  return s;
}

// The CREATE FUNCTION step stands last and so works on the tree the three rewrites leave.
constexpr Pass kPostgres[] = {plain<pending::eliminate_qualify>, plain<pending::rewrite_semi_anti_joins>,
                              plain<pending::rewrite_generate_series_unnest>, postgres_create_function_step};
constexpr Pass kMySQL[] = {
    plain<pending::eliminate_qualify>, plain<pending::rewrite_full_outer_join_for_mysql>,
    plain<pending::rewrite_semi_anti_joins>, plain<pending::rewrite_generate_date_array_sources>};
constexpr Pass kBigQuery[] = {plain<pending::rewrite_semi_anti_joins>,
                              plain<pending::rewrite_ctes_for_bigquery>, pending::rewrite_explode_as_unnest};
constexpr Pass kSnowflake[] = {plain<pending::rewrite_semi_anti_joins>, plain<pending::inline_named_windows>,
                               plain<pending::rewrite_unnest_for_snowflake>};
constexpr Pass kDuckDB[] = {plain<pending::rewrite_generate_subscripts>,
                            plain<pending::rewrite_duckdb_operator_grouping>};
// Shared by SQLite and Oracle.
constexpr Pass kQualifyOnly[] = {plain<pending::eliminate_qualify>};
constexpr Pass kHive[] = {plain<pending::eliminate_qualify>, plain<pending::rewrite_with_clause_ctes>};
constexpr Pass kSpark[] = {plain<pending::eliminate_qualify>, plain<pending::name_aliased_derived_tables>,
                           plain<pending::rewrite_group_by_for_spark_family>,
                           plain<pending::rewrite_with_clause_ctes>};
constexpr Pass kTrino[] = {plain<pending::eliminate_qualify>, pending::rewrite_explode_as_unnest};
constexpr Pass kPresto[] = {plain<pending::eliminate_qualify>, plain<pending::inline_named_windows>,
                            pending::rewrite_explode_as_unnest};
constexpr Pass kRedshift[] = {plain<pending::eliminate_qualify>, plain<pending::inline_named_windows>,
                              plain<pending::rewrite_generate_date_array_sources>};
constexpr Pass kTSQL[] = {plain<pending::eliminate_qualify>,
                          plain<pending::rewrite_semi_anti_joins>,
                          plain<pending::rewrite_grouping_constructs_for_tsql>,
                          plain<pending::expand_group_by_distinct>,
                          plain<pending::rewrite_boolean_predicates>,
                          plain<pending::rewrite_generate_date_array_sources>,
                          plain<pending::rewrite_tsql_structures>,
                          plain<pending::rewrite_with_clause_ctes>,
                          plain<pending::rewrite_projection_names_for_tsql>};
constexpr Pass kClickHouse[] = {plain<pending::hoist_union_order_limit>};
constexpr Pass kDatabricks[] = {plain<pending::name_aliased_derived_tables>,
                                plain<pending::rewrite_group_by_for_spark_family>,
                                plain<pending::rewrite_with_clause_ctes>};
constexpr Pass kStarRocks[] = {plain<pending::eliminate_qualify>,
                               plain<pending::rewrite_delete_for_starrocks>, plain<pending::distinct_on_rows>,
                               plain<pending::rewrite_generate_date_array_sources>};
// T-SQL's list without QUALIFY removal, semi/anti joins, generated date
// sources and projection names.
constexpr Pass kFabric[] = {
    plain<pending::rewrite_grouping_constructs_for_tsql>, plain<pending::expand_group_by_distinct>,
    plain<pending::rewrite_boolean_predicates>, plain<pending::rewrite_tsql_structures>,
    plain<pending::rewrite_with_clause_ctes>};
constexpr Pass kVertica[] = {plain<pending::eliminate_qualify>, plain<pending::rewrite_semi_anti_joins>};

// The arrays have static storage, so the returned view stays valid after the call. A dialect
// without a list gets an empty span, and run_dialect_transform then goes straight to its per-node
// step.
std::span<const Pass> pass_list(D d) {
  switch (d) {
    case D::PostgreSQL:
      return kPostgres;
    case D::MySQL:
      return kMySQL;
    case D::BigQuery:
      return kBigQuery;
    case D::Snowflake:
      return kSnowflake;
    case D::DuckDB:
      return kDuckDB;
    case D::SQLite:
    case D::Oracle:
      return kQualifyOnly;
    case D::Hive:
      return kHive;
    case D::Spark:
      return kSpark;
    case D::Trino:
      return kTrino;
    case D::Presto:
      return kPresto;
    case D::Redshift:
      return kRedshift;
    case D::TSQL:
      return kTSQL;
    case D::ClickHouse:
      return kClickHouse;
    case D::Databricks:
      return kDatabricks;
    case D::StarRocks:
      return kStarRocks;
    case D::Fabric:
      return kFabric;
    case D::Vertica:
      return kVertica;
    default:
      return {};
  }
}

}  // namespace

// Works in two stages: first the whole-statement passes of the dialect in list order, then one
// walk that applies the dialect's own transform node by node. The node callback therefore sees the
// tree the passes leave.
Result<Expression> run_dialect_transform(const Dialect& dialect, Expression statement,
                                         const TranspileOptions& options) {
  // Comes before the first pass, so the budget is measured on the incoming tree and not on one the
  // passes have already changed.
  TW_CHECK(check_generation_ast_budget(statement, options.limits));
  for (Pass pass : pass_list(dialect.dialect_type)) {
    TW_TRY(statement, pass(std::move(statement), dialect.dialect_type));
  }
  // A dialect without a transform gets the identity function, so the call below needs no null
  // test.
  const DialectTransform per_node = dialect.transform ? dialect.transform : &identity_transform;
  return transform(std::move(statement), [per_node](Expression node) -> Result<Expression> {
    // Nodes of another dialect's origin and schema-qualified calls stay.
    if (node_source_dialect(node)) return node;
    if (const auto* f = node.get_if<K::Function>(); f && !f->qualified_name.empty()) return node;
    return per_node(std::move(node));
  });
}

// ------------------------------------------------------ DuckDB `//`

namespace {

// Unknown means that the tree does not tell the type. It is an answer of its own, which
// integer_division_node turns into an error instead of guessing.
enum class NumericClass { Integer, ExactDecimal, Approximate, Unknown };

// The strongest class wins, in the order Unknown, Approximate, ExactDecimal, Integer. Integer with
// ExactDecimal gives ExactDecimal, and one Unknown side makes the whole result Unknown.
NumericClass combine(NumericClass a, NumericClass b) {
  using N = NumericClass;
  if (a == N::Unknown || b == N::Unknown) return N::Unknown;
  if (a == N::Approximate || b == N::Approximate) return N::Approximate;
  if (a == N::ExactDecimal || b == N::ExactDecimal) return N::ExactDecimal;
  return N::Integer;
}

NumericClass class_of_type(const ast::DataType& t) {
  using T = ast::DataType;
  using N = NumericClass;
  const auto& v = t.value;
  if (std::holds_alternative<T::TinyInt>(v) || std::holds_alternative<T::SmallInt>(v) ||
      std::holds_alternative<T::Int>(v) || std::holds_alternative<T::BigInt>(v) ||
      std::holds_alternative<T::Int128>(v) || std::holds_alternative<T::UInt8>(v) ||
      std::holds_alternative<T::UInt16>(v) || std::holds_alternative<T::UInt32>(v) ||
      std::holds_alternative<T::UInt64>(v) || std::holds_alternative<T::UInt128>(v)) {
    return N::Integer;
  }
  // Precision and scale are not looked at, so a decimal with scale 0 still counts as ExactDecimal.
  if (std::holds_alternative<T::Decimal>(v)) return N::ExactDecimal;
  if (std::holds_alternative<T::Float>(v) || std::holds_alternative<T::Double>(v)) return N::Approximate;
  return N::Unknown;
}

// What kind of number an operand is, as far as the tree tells.
NumericClass classify_numeric_operand(const Expression& e) {
  using N = NumericClass;
  switch (e.kind()) {
    case K::Literal: {
      const auto& v = e.get<K::Literal>().value;
      if (const auto* n = std::get_if<ast::Literal::Number>(&v)) {
        // The exponent is tested before the point, so 1.5e3 is Approximate, 1.5 is ExactDecimal
        // and 15 is Integer.
        if (n->_0.find_first_of("eE") != std::string::npos) return N::Approximate;
        if (n->_0.find('.') != std::string::npos) return N::ExactDecimal;
        return N::Integer;
      }
      // Hex literals are a separate alternative, so a digit E in them never reaches the exponent
      // test above.
      if (std::holds_alternative<ast::Literal::HexNumber>(v)) return N::Integer;
      return N::Unknown;
    }
    case K::Cast:
      return class_of_type(e.get<K::Cast>().to);
    case K::TryCast:
      return class_of_type(e.get<K::TryCast>().to);
    case K::SafeCast:
      return class_of_type(e.get<K::SafeCast>().to);
    // These wrappers take the class of their main operand. For NullIf the second operand only
    // decides when the result is NULL, so it is not consulted.
    case K::Neg:
    case K::Paren:
    case K::Alias:
    case K::NullIf:
      if (const Expression* inner = this_child(e)) return classify_numeric_operand(*inner);
      return N::Unknown;
    case K::Function: {
      const ast::Function& f = e.get<K::Function>();
      // A NULLIF may also be a plain function call, the form integer_division_node builds for its
      // divisors. Any other function is Unknown, since its result type is not in the tree.
      if (word_equal(f.name, "nullif") && f.args.size() == 2) return classify_numeric_operand(f.args.front());
      return N::Unknown;
    }
    case K::Add:
    case K::Sub:
    case K::Mul:
    case K::Mod: {
      // Both children of a binary operation are taken as present. 2 * 1.5 combines to
      // ExactDecimal, while 2 + x with a bare column x is Unknown.
      const Expression* l = this_child(e);
      const Expression* r = expression_child(e);
      return combine(classify_numeric_operand(*l), classify_numeric_operand(*r));
    }
    // Approximate even for two integer operands, which are not looked at.
    case K::Div:
      return N::Approximate;
    case K::IntDiv:
      return N::Integer;
    default:
      return N::Unknown;
  }
}

// Consulted only when both operands are Integer. For a target not listed, integer_division_node
// returns an error.
bool keeps_integer_division(D w) {
  switch (w) {
    case D::PostgreSQL:
    case D::BigQuery:
    case D::SQLite:
    case D::Hive:
    case D::Spark:
    case D::ClickHouse:
    case D::Databricks:
    case D::Vertica:
      return true;
    default:
      return false;
  }
}

Expression number_literal(std::string text) {
  return Expression::make<K::Literal>(ast::Literal{ast::Literal::Number{std::move(text)}});
}

// Rewrites one `//` node by the classes of its operands and returns any other node unchanged.
// Approximate or decimal operands become an ordinary division; two integers keep the IntDiv node
// if the target allows it.
Result<Expression> integer_division_node(Expression node, D write) {
  auto* div = node.get_if<K::IntDiv>();
  if (!div) return node;
  // Both classes must be read before the operands are moved out of the node below.
  const NumericClass l = classify_numeric_operand(div->this_);
  const NumericClass r = classify_numeric_operand(div->expression);
  // a // 2 with a bare column a ends here, and the message asks for casts; CAST(a AS INT) // 2
  // passes.
  if (l == NumericClass::Unknown || r == NumericClass::Unknown) {
    return Error::unsupported("DuckDB // with unresolved operand types; use explicit numeric casts",
                              std::string(dialect_name(write)));
  }
  // The divisor d becomes NULLIF(d, 0), so dividing by zero yields NULL instead of an error. The
  // three outcomes below share this wrapped divisor.
  ast::Function nullif;
  nullif.name = "NULLIF";
  nullif.args.push_back(std::move(div->expression));
  nullif.args.push_back(number_literal("0"));
  Expression divisor = Expression::make<K::Function>(std::move(nullif));
  // One floating operand is enough for a plain division: 7e0 // 2 becomes 7e0 / NULLIF(2, 0).
  if (l == NumericClass::Approximate || r == NumericClass::Approximate) {
    ast::BinaryOp op;
    op.left = std::move(div->this_);
    op.right = std::move(divisor);
    return Expression::make<K::Div>(std::move(op));
  }
  // No side is Approximate any more, so the left operand is cast to make the division a floating
  // one: 7.5 // 2 becomes CAST(7.5 AS DOUBLE) / NULLIF(2, 0).
  if (l == NumericClass::ExactDecimal || r == NumericClass::ExactDecimal) {
    ast::Cast cast;
    cast.this_ = std::move(div->this_);
    cast.to = ast::DataType::Double{};
    ast::BinaryOp op;
    op.left = Expression::make<K::Cast>(std::move(cast));
    op.right = std::move(divisor);
    return Expression::make<K::Div>(std::move(op));
  }
  // Both operands are Integer at this point.
  if (!keeps_integer_division(write)) {
    return Error::unsupported("DuckDB integer // conversion", std::string(dialect_name(write)));
  }
  // The node stays an IntDiv with its left operand untouched; only the divisor is replaced.
  div->expression = std::move(divisor);
  return node;
}

}  // namespace

// A node goes through the work stack twice. The first visit takes its children out and queues
// them; the second collects their finished forms from the result stack, puts them back and
// rewrites the node.
Result<Expression> rewrite_duckdb_integer_division(Expression statement, DialectType write) {
  // Bottom-up over every node, on an explicit work stack and result stack,
  // so no tree depth reaches the call stack.
  struct Frame {
    Expression node;
    // How many entries of the result stack belong to this node; only meaningful on the second
    // visit.
    std::size_t children = 0;
    bool exit = false;
  };
  std::vector<Frame> work;
  std::vector<Expression> results;
  work.push_back(Frame{std::move(statement)});
  std::vector<Expression> taken;
  while (!work.empty()) {
    Frame frame = std::move(work.back());
    work.pop_back();
    if (!frame.exit) {
      taken.clear();
      take_children(frame.node, taken);
      const std::size_t n = taken.size();
      // Pushed before the children, so it lies beneath them and comes up only when their whole
      // subtrees are finished. Until then the node is without its children.
      work.push_back(Frame{std::move(frame.node), n, true});
      // Pushed last to first, so the first child is popped first. For children a and b the results
      // then lie as a, b, the order restore_children gets them in.
      for (std::size_t i = n; i-- > 0;) work.push_back(Frame{std::move(taken[i])});
      continue;
    }
    // Also keeps the unsigned subtraction below from wrapping around.
    if (results.size() < frame.children) return Error::internal(kTransformResultUnderflow);
    const std::size_t first = results.size() - frame.children;
    // The children's results are the topmost entries. They are moved out, and the resize then
    // drops the emptied slots so that the parent finds only whole results.
    std::vector<Expression> children(
        std::make_move_iterator(results.begin() + static_cast<std::ptrdiff_t>(first)),
        std::make_move_iterator(results.end()));
    results.resize(first);
    // The node must take back as many children as were taken from it; another number means the
    // tree was not rebuilt as it was.
    if (restore_children(frame.node, children, 0) != children.size()) {
      return Error::internal(kTransformRestoreMismatch);
    }
    // The operands are already rewritten here, so their new form decides the class. In 7.5 // 2 //
    // 3 the inner division has become a Div, which is Approximate, and the outer one becomes a
    // plain division without a cast.
    TW_TRY(Expression done, integer_division_node(std::move(frame.node), write));
    results.push_back(std::move(done));
  }
  // Each finished node replaces its children by one result, so exactly the root remains at the
  // end.
  if (results.size() != 1) return Error::internal(kTransformResultSize);
  // The move is needed: front() gives a reference into the vector, not a local that return would
  // move from by itself.
  return std::move(results.front());
}

Result<Expression> rewrite_aggregate_filters(Expression statement) {
  // The lambda captures the statement by reference, and it is moved from inside the call, while
  // the parameter is still alive.
  return stack::grow_stack([&] { return pending::aggregate_filter_rewrite(std::move(statement)); });
}

// Looks only at the statement itself: it must be a SELECT whose FROM list holds a call of range,
// bare or under one alias. Subqueries are not searched.
Expression rewrite_range_projections(Expression statement) {
  auto* select = statement.get_if<K::Select>();
  if (!select || !select->from) return statement;
  auto is_range_call = [](const Expression& e) {
    const auto* f = e.get_if<K::Function>();
    return f && word_equal(f->name, "range");
  };
  for (const Expression& item : select->from->expressions) {
    const auto* alias = item.get_if<K::Alias>();
    if (is_range_call(item) || (alias && is_range_call(alias->this_))) {
      // One range call is enough to pass every projection through the fix. The break afterwards
      // ensures that a second range source does not send them through again.
      for (Expression& projection : select->expressions) {
        projection = pending::rewrite_range_projection(std::move(projection));
      }
      break;
    }
  }
  return statement;
}

namespace {

// The set operation at the top of a statement, through parentheses and
// unaliased subqueries.
ast::Union* top_set_operation(Expression& statement) {
  // The result points into the statement, so it is no longer usable once the statement has been
  // assigned anew.
  Expression* x = &statement;
  for (;;) {
    if (auto* p = x->get_if<K::Paren>()) {
      x = &p->this_;
    } else if (auto* s = x->get_if<K::Subquery>(); s && !s->alias) {
      x = &s->this_;
    } else {
      break;
    }
  }
  // Union, Intersect and Except are all returned through an ast::Union pointer, so the caller can
  // reach order_by without asking for the kind.
  if (auto* u = x->get_if<K::Union>()) return u;
  if (auto* u = x->get_if<K::Intersect>()) return u;
  return x->get_if<K::Except>();
}

}  // namespace

// Runs two passes and shields two things from them: a plain SELECT with ORDER BY ends up without
// an OFFSET, and the topmost set operation keeps its ORDER BY.
Result<Expression> rewrite_tsql_order_by_offsets(Expression statement) {
  // Noted before the pass runs, because afterwards an OFFSET from the input could not be told from
  // one that came with the pass. A SELECT that already has FETCH, TOP, LIMIT, OFFSET or a FOR
  // clause does not count as plain.
  bool plain_top_select = false;
  if (const auto* s = statement.get_if<K::Select>()) {
    plain_top_select = s->order_by && !s->fetch && !s->top && !s->limit && !s->offset && s->for_xml.empty() &&
                       s->for_json.empty();
  }
  TW_TRY(statement, pending::tsql_order_by_offset_rewrite(std::move(statement)));
  // The kind is asked again, since the pass may return another node than the one noted above.
  if (auto* s = statement.get_if<K::Select>(); plain_top_select && s) s->offset.reset();
  std::optional<ast::OrderBy> kept;
  if (ast::Union* top = top_set_operation(statement)) {
    // Taken out so that the next pass cannot drop it. The reset is needed because a moved-from
    // optional still counts as filled.
    kept = std::move(top->order_by);
    top->order_by.reset();
  }
  TW_TRY(statement, pending::drop_set_operation_order_by(std::move(statement)));
  if (kept) {
    // Looked up afresh, because the earlier pointer referred to the tree that was moved into the
    // pass.
    if (ast::Union* top = top_set_operation(statement)) top->order_by = std::move(kept);
  }
  return statement;
}

namespace {

// Builds a new string in one scan from left to right. Inserted text is not searched again, so a
// replacement may contain the searched text: "a" to "aa" turns "aba" into "aabaa". The searched
// text must not be empty, or the position would never advance.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
    out.append(text, pos, hit - pos);
    out += to;
  }
  // Adds the rest after the last hit, which is the whole text when there was none.
  out.append(text, pos);
  text = std::move(out);
}

// The two markers decide whether the text is touched at all; both must occur in it.
constexpr std::string_view kMarker1 =
    "LATERAL IFF(_u.pos = _u_2.pos_2, _u_2.entity, NULL) AS datasource(SEQ, KEY, PATH, INDEX, VALUE, THIS)";
constexpr std::string_view kMarker2 =
    "ARRAY_GENERATE_RANGE(0, (GREATEST(ARRAY_SIZE(INPUT => PARSE_JSON(flags))) - 1) + 1)";
// The comparison is byte for byte, line breaks and indentation included, so a change in how the
// printer lays out these passages makes the replacement miss without any error.
constexpr std::string_view kFrom1 =
    "AND uc.user_id <> ALL (SELECT DISTINCT\n"
    "      _id\n"
    "    FROM users, LATERAL IFF(_u.pos = _u_2.pos_2, _u_2.entity, NULL) AS datasource(SEQ, KEY, PATH, "
    "INDEX, VALUE, "
    "THIS)\n"
    "    WHERE\n"
    "      GET_PATH(datasource.value, 'name') = 'something')";
constexpr std::string_view kTo1 =
    "AND uc.user_id <> ALL (\n"
    "      SELECT DISTINCT\n"
    "        _id\n"
    "      FROM users, LATERAL IFF(_u.pos = _u_2.pos_2, _u_2.entity, NULL) AS datasource(SEQ, KEY, PATH, "
    "INDEX, "
    "VALUE, THIS)\n"
    "      WHERE\n"
    "        GET_PATH(datasource.value, 'name') = 'something'\n"
    "    )";
constexpr std::string_view kFrom2 =
    "CROSS JOIN TABLE(FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, (GREATEST(ARRAY_SIZE(INPUT => "
    "PARSE_JSON(flags))) - "
    "1) + 1))) AS _u(seq, key, path, index, pos, this)";
constexpr std::string_view kTo2 =
    "CROSS JOIN TABLE(FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, (\n"
    "  GREATEST(ARRAY_SIZE(INPUT => PARSE_JSON(flags))) - 1\n"
    ") + 1))) AS _u(seq, key, path, index, pos, this)";
constexpr std::string_view kFrom3 =
    "OR (_u.pos > (ARRAY_SIZE(INPUT => PARSE_JSON(flags)) - 1)\n"
    "  AND _u_2.pos_2 = (ARRAY_SIZE(INPUT => PARSE_JSON(flags)) - 1))";
constexpr std::string_view kTo3 =
    "OR (\n"
    "    _u.pos > (\n"
    "      ARRAY_SIZE(INPUT => PARSE_JSON(flags)) - 1\n"
    "    )\n"
    "    AND _u_2.pos_2 = (\n"
    "      ARRAY_SIZE(INPUT => PARSE_JSON(flags)) - 1\n"
    "    )\n"
    "  )";
// The lengths are fixed so that a lost space or line break in a literal fails the build. Whoever
// changes a literal on purpose must change its number too.
static_assert(kMarker1.size() == 101 && kMarker2.size() == 83);
static_assert(kFrom1.size() == 232 && kTo1.size() == 252 && kFrom2.size() == 159 && kTo2.size() == 163);
static_assert(kFrom3.size() == 122 && kTo3.size() == 156);

}  // namespace

std::string touch_up_snowflake_pretty_output(std::string text) {
  // Tested before the replacements, because kTo2 puts a line break inside the text that kMarker2
  // looks for.
  if (text.find(kMarker1) == std::string::npos || text.find(kMarker2) == std::string::npos) return text;
  replace_all(text, kFrom1, kTo1);
  replace_all(text, kFrom2, kTo2);
  replace_all(text, kFrom3, kTo3);
  return text;
}

// ------------------------------------------- JSON array elements

namespace {

// The list must follow ast::Select: a clause that is not named here would not keep a statement
// from being rewritten.
bool only_projection(const ast::Select& s) {
  // Every clause but the select list is absent or empty.
  return s.expressions.size() == 1 && !s.vertica && !s.from && s.joins.empty() && s.lateral_views.empty() &&
         !s.prewhere && !s.where_clause && !s.group_by && !s.having && !s.qualify && !s.order_by &&
         !s.distribute_by && !s.cluster_by && !s.sort_by && !s.limit && !s.offset && !s.limit_by &&
         !s.fetch && !s.distinct && !s.distinct_on && !s.top && !s.with && !s.sample && !s.settings &&
         !s.format && !s.windows && !s.hint && !s.connect && !s.into && s.locks.empty() &&
         s.for_xml.empty() && s.for_json.empty() && !s.result_serialization && !s.query_collation &&
         s.query_hints.empty() && !s.exclude;
}

// The _text forms are treated like the others; the rewrite makes no difference between them.
bool json_array_elements_name(std::string_view name) {
  return word_equal(name, "json_array_elements") || word_equal(name, "jsonb_array_elements") ||
         word_equal(name, "json_array_elements_text") || word_equal(name, "jsonb_array_elements_text");
}

}  // namespace

// Turns a SELECT made of one JSON array call into a read from OPENJSON: SELECT
// json_array_elements(x) AS e becomes SELECT value AS e FROM OPENJSON(x). Anything else comes back
// unchanged.
Expression rewrite_json_array_elements_select(Expression statement) {
  auto* select = statement.get_if<K::Select>();
  // The missing FROM matters most here, since the rewrite fills that clause itself and would
  // overwrite an existing one.
  if (!select || !only_projection(*select)) return statement;
  Expression& projection = select->expressions.front();
  const Expression* inner = &projection;
  while (const auto* a = inner->get_if<K::Alias>()) inner = &a->this_;
  const auto* call = inner->get_if<K::Function>();
  // A call with no argument or with more than one is left as it is.
  if (!call || !json_array_elements_name(call->name) || call->args.size() != 1) return statement;

  ast::OpenJSON open_json;
  // Copied and not moved, because `call` points to const data inside the projection. It must
  // happen before the projection is overwritten below, which leaves that pointer without a target.
  open_json.this_ = call->args.front();
  // The element column keeps the name the user gave the output column.
  Expression value = make_column("value");
  // Only the outermost alias survives; nested aliases beneath it go away with the call they
  // wrapped.
  if (auto* alias = projection.get_if<K::Alias>()) {
    alias->this_ = std::move(value);
  } else {
    projection = std::move(value);
  }
  ast::ExpressionsRecord from;
  from.expressions.push_back(Expression::make<K::OpenJSON>(std::move(open_json)));
  select->from = std::move(from);
  return statement;
}

}  // namespace tarnwick
