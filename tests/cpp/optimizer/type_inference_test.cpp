// Type inference of single expressions: literals, operators, function
// calls, aggregates, constructors and accessors.
#include "optimizer/type_inference.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "optimizer/annotation_schemas.h"
#include "parser/parse.h"
#include "parser/types/data_types.h"

namespace tarnwick {
namespace {

using D = DialectType;
using DT = ast::DataType;

// Wraps the expression in a SELECT without a FROM, parses it and returns a copy of the first
// projection, since the parsed statement ends with this function. A parse failure is reported and
// gives an empty expression.
Expression projection(const std::string& expression, D dialect) {
  auto r = parse_one_sql("SELECT " + expression, dialect);
  EXPECT_TRUE(r.ok()) << expression;
  return r.ok() ? r->get<Kind::Select>().expressions.front() : Expression();
}

// Keeps two outcomes apart: "none" means that no type was inferred, while DT::Unknown is an
// inferred type and has a text of its own.
std::string shown(const std::optional<DT>& type) { return type ? data_type_debug_text(*type) : "none"; }

DT array_of(DT element) { return make_array_type(std::move(element)); }

// A schema with table t: i INT, c VARCHAR, x of no known type (UNKNOWN).
const TypeAnnotationSchema& columns() {
  // Built once on first use and kept for the whole run. The contexts below hold a pointer to it,
  // so it must outlive them. The table also has a DATE column d; a name that was not added, such
  // as zz, infers to none.
  static const TypeAnnotationSchema schema = [] {
    TypeAnnotationSchema s(nullptr, std::nullopt);
    s.add_table("t", {{"i", DT(DT::Int{})}, {"c", DT(DT::VarChar{})}, {"d", DT(DT::Date{})}});
    return s;
  }();
  return schema;
}

// The projections have no FROM clause, so i, c and d are resolved against the schema by column
// name alone. Each call makes its own context, which keeps one expression's state out of the next.
std::optional<DT> infer(const std::string& expression, D dialect = D::Generic) {
  TypeContext context(&columns(), dialect);
  return infer_expression_type(context, projection(expression, dialect));
}

TEST(TypeInference, ByExpression) {
  struct Case {
    const char* expression;
    D dialect;
    std::optional<DT> type;
  };
  // An operand with no type is passed over, so zz + 1 is INT, but two typed operands with nothing
  // in common, JSON and UUID, give Unknown. A DECIMAL wins over a DOUBLE and keeps its (10, 2).
  // DuckDB has its own rules: adding a UTINYINT and a TINYINT gives BIGINT, while COALESCE of the
  // same two needs only SMALLINT. Its SUM raises a DECIMAL to precision 38 and keeps the scale, so
  // (10, 2) becomes (38, 2), and a DECIMAL without parameters counts with scale 3. SUM(zz) is a
  // DECIMAL in Generic but has no type under DuckDB.
  const std::vector<Case> cases = {
      {"1", D::Generic, DT(DT::Int{})},
      {"2147483648", D::Generic, DT(DT::BigInt{})},
      {"99999999999999999999999", D::Generic, DT(DT::BigInt{})},
      {"1.5", D::Generic, DT(DT::Double{})},
      {"1e3", D::Generic, DT(DT::Double{})},
      {"'x'", D::Generic, DT(DT::VarChar{})},
      {"TRUE AND i > 1", D::Generic, DT(DT::Boolean{})},
      {"i", D::Generic, DT(DT::Int{})},
      {"zz", D::Generic, std::nullopt},
      {"CAST(1 AS INT) + CAST(1 AS BIGINT)", D::Generic, DT(DT::BigInt{})},
      {"i + 1.5", D::Generic, DT(DT::Double{})},
      {"CAST(1 AS DECIMAL(10, 2)) + CAST(1 AS DOUBLE)", D::Generic, DT(DT::Decimal{10, 2})},
      {"c + 1", D::Generic, DT(DT::Int{})},
      {"d + c", D::Generic, DT(DT::Date{})},
      {"CAST(x AS JSON) + CAST(y AS UUID)", D::Generic, DT(DT::Unknown{})},
      {"zz + 1", D::Generic, DT(DT::Int{})},
      {"CAST(1 AS UTINYINT) + CAST(1 AS TINYINT)", D::DuckDB, DT(DT::BigInt{})},
      {"COALESCE(CAST(1 AS UTINYINT), CAST(1 AS TINYINT))", D::DuckDB, DT(DT::SmallInt{})},
      {"CAST(1 AS UBIGINT) / i", D::DuckDB, DT(DT::Double{})},
      {"SUM(i)", D::DuckDB, DT(DT::Int128{})},
      {"SUM(CAST(x AS DECIMAL))", D::DuckDB, DT(DT::Decimal{38, 3})},
      {"SUM(CAST(x AS DECIMAL(10, 2)))", D::DuckDB, DT(DT::Decimal{38, 2})},
      {"SUM(zz)", D::Generic, DT(DT::Decimal{})},
      {"SUM(zz)", D::DuckDB, std::nullopt},
      {"SUM(i)", D::Generic, DT(DT::BigInt{})},
      {"COUNT(*)", D::Generic, DT(DT::BigInt{})},
      {"CASE WHEN i > 0 THEN i ELSE 1.5 END", D::Generic, DT(DT::Double{})},
      {"ARRAY[]", D::DuckDB, array_of(DT(DT::Unknown{}))},
      {"ARRAY[1, 2.5]", D::DuckDB, array_of(DT(DT::Double{}))},
      {"c[1]", D::DuckDB, DT(DT::VarChar{1, false})},
      {"EXTRACT(YEAR FROM d)", D::Generic, DT(DT::Int{})},
      {"EXTRACT(YEAR FROM d)", D::DuckDB, DT(DT::BigInt{})},
      {"EXTRACT(EPOCH FROM d)", D::DuckDB, DT(DT::Double{})},
      {"FLOOR(i)", D::Generic, DT(DT::Double{})},
      {"UPPER(c)", D::Generic, DT(DT::VarChar{})},
      {"CURRENT_DATE", D::Generic, DT(DT::Date{})},
      {"MEDIAN(i)", D::DuckDB, DT(DT::Double{})},
      {"MEDIAN(d)", D::DuckDB, DT(DT::Timestamp{})},
      {"(((i)))", D::Generic, DT(DT::Int{})},
      {"-i", D::Generic, DT(DT::Int{})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.expression) + " in " + std::string(dialect_name(c.dialect)));
    EXPECT_EQ(shown(infer(c.expression, c.dialect)), shown(c.type));
  }
}

// Builds a plain function node without the parser, so that inference has nothing but the name and
// the arguments to go by.
ast::Function call(const char* name, std::vector<Expression> args) {
  ast::Function f;
  f.name = name;
  f.args = std::move(args);
  return f;
}

// The flag is read after the inference, which is what sets it. As the context is new on each call,
// a true left from an earlier call is overwritten and cannot leak into the next check.
std::optional<DT> infer_node(const Expression& node, D dialect, bool* unknown = nullptr) {
  TypeContext context(&columns(), dialect);
  auto type = infer_expression_type(context, node);
  if (unknown) *unknown = context.unknown_function_seen;
  return type;
}

TEST(TypeInference, FunctionCallsByName) {
  // These nodes are copied into each argument list, so the same ones can serve all the calls
  // below.
  const Expression null = Expression::unit(Kind::Null);
  const Expression i = projection("i", D::Generic);
  const Expression one = projection("1", D::Generic);
  const Expression big = projection("CAST(1 AS BIGINT)", D::Generic);
  bool unknown = false;
  // COALESCE as a plain call: the first typed argument, or under duckdb
  // the common type of all.
  const Expression coalesce = Expression::make<Kind::Function>(call("coalesce", {null, i, big}));
  EXPECT_EQ(shown(infer_node(coalesce, D::Generic, &unknown)), shown(DT(DT::Int{})));
  EXPECT_FALSE(unknown);
  // The same node as above, now widened: the common type of INT and BIGINT is BIGINT, and the
  // leading NULL adds nothing in either dialect.
  EXPECT_EQ(shown(infer_node(coalesce, D::DuckDB)), shown(DT(DT::BigInt{})));
  // A name no rule knows: the first argument's type, and the flag.
  EXPECT_EQ(shown(infer_node(Expression::make<Kind::Function>(call("nosuch", {one})), D::Generic, &unknown)),
            shown(DT(DT::Int{})));
  EXPECT_TRUE(unknown);
  // With no arguments there is no first type to fall back on, so the result is none.
  EXPECT_EQ(shown(infer_node(Expression::make<Kind::Function>(call("nosuch", {})), D::Generic)), "none");
  EXPECT_EQ(shown(infer_node(Expression::make<Kind::Function>(call("length", {i})), D::Generic)),
            shown(DT(DT::Int{})));
  EXPECT_EQ(shown(infer_node(Expression::make<Kind::Function>(call("MonthName", {i})), D::DuckDB)),
            shown(DT(DT::VarChar{})));
  EXPECT_EQ(shown(infer_node(Expression::make<Kind::Function>(call("MonthName", {i})), D::Generic)),
            shown(DT(DT::Int{})));  // catalogued for duckdb only: an unknown name elsewhere
  // The result follows the first value, which is INT, and not the wider BIGINT of the second. The
  // condition, here NULL, plays no part in it.
  EXPECT_EQ(shown(infer_node(Expression::make<Kind::Function>(call("iif", {null, one, big})), D::Generic)),
            shown(DT(DT::Int{})));
  // An aggregate call by name: MIN with two arguments gives an array.
  ast::AggregateFunction min;
  min.name = "min";
  min.args = {i, projection("3", D::Generic)};
  EXPECT_EQ(shown(infer_node(Expression::make<Kind::AggregateFunction>(min), D::Generic)),
            shown(array_of(DT(DT::Int{}))));
  // Dropping the 3 leaves MIN(i), which gives the type of i itself. The node above was made from a
  // copy, so min can be changed and used again.
  min.args.pop_back();
  EXPECT_EQ(shown(infer_node(Expression::make<Kind::AggregateFunction>(min), D::Generic)),
            shown(DT(DT::Int{})));
  // This check stays true for an unknown name even with a typed argument, although inference would
  // fall back to INT here. A known name is resolved even with no arguments, as the next line
  // shows.
  EXPECT_TRUE(function_result_unresolved(call("nosuch", {one}), D::Generic));
  EXPECT_FALSE(function_result_unresolved(call("upper", {}), D::Generic));
}

TEST(TypeInference, CommonTypeAndDuckDBIntegers) {
  // No schema is needed, because the types are passed in directly and no column is looked up.
  TypeContext generic(nullptr, D::Generic);
  TypeContext duckdb(nullptr, D::DuckDB);
  // In Generic the order of the operands matters for this pair: INT and UINT32 do not widen each
  // other and the first one wins, as the swapped call below shows.
  EXPECT_EQ(shown(common_type(generic, DT(DT::Int{}), DT(DT::UInt32{}))), shown(DT(DT::Int{})));
  EXPECT_EQ(shown(common_type(generic, DT(DT::UInt32{}), DT(DT::Int{}))), shown(DT(DT::UInt32{})));
  // The timestamp must keep its precision of 3 and its second field, not just its kind.
  EXPECT_EQ(shown(common_type(generic, DT(DT::Timestamp{3, true}), DT(DT::Interval{}))),
            shown(DT(DT::Timestamp{3, true})));
  EXPECT_EQ(shown(common_type(generic, DT(DT::Json{}), DT(DT::Int{}))), shown(DT(DT::Int{})));
  // Arrays are merged by their elements, so INT and DOUBLE elements give an array of DOUBLE.
  EXPECT_EQ(shown(common_type(generic, array_of(DT(DT::Int{})), array_of(DT(DT::Double{})))),
            shown(array_of(DT(DT::Double{}))));
  // Under DuckDB the same function finds a type that holds both ranges: 0 to 255 and -128 to 127
  // fit together in a SMALLINT.
  EXPECT_EQ(shown(common_type(duckdb, DT(DT::UInt8{}), DT(DT::TinyInt{}))), shown(DT(DT::SmallInt{})));
  struct Case {
    DT a;
    DT b;
    // Chooses between the result type of an arithmetic operator and the common type of two values,
    // which can differ for the same pair.
    bool arithmetic;
    std::optional<DT> result;
  };
  // For a common type, the signed result must hold the unsigned range: UINT32 goes up to
  // 4294967295, too much for an INT, so with SMALLINT it gives BIGINT. Arithmetic goes wider, with
  // BIGINT for the small types, INT128 once a UINT64 takes part, and DOUBLE for UINT128, which no
  // signed integer type here can cover. UINT8 with BOOLEAN stays UINT8 as a common type but
  // becomes BIGINT in arithmetic. The last two pairs have no unsigned side and must give no
  // result.
  const std::vector<Case> cases = {
      {DT(DT::UInt8{}), DT(DT::TinyInt{}), true, DT(DT::BigInt{})},
      {DT(DT::UInt64{}), DT(DT::Int{}), true, DT(DT::Int128{})},
      {DT(DT::UInt128{}), DT(DT::Int{}), true, DT(DT::Double{})},
      {DT(DT::UInt32{}), DT(DT::SmallInt{}), false, DT(DT::BigInt{})},
      {DT(DT::UInt16{}), DT(DT::BigInt{}), false, DT(DT::BigInt{})},  // the wider signed side
      {DT(DT::UInt8{}), DT(DT::Boolean{}), false, DT(DT::UInt8{})},
      {DT(DT::UInt8{}), DT(DT::Boolean{}), true, DT(DT::BigInt{})},
      {DT(DT::UInt8{}), DT(DT::UInt64{}), false, DT(DT::UInt64{})},
      {DT(DT::Int{}), DT(DT::BigInt{}), false, std::nullopt},
      {DT(DT::Int{}), DT(DT::Double{}), false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.a) + " with " + shown(c.b));
    // A missing result is shown as "none", so the rows that expect no promotion go through the
    // same comparison.
    EXPECT_EQ(shown(promote_duckdb_integers(c.a, c.b, c.arithmetic)), shown(c.result));
  }
}

}  // namespace
}  // namespace tarnwick
