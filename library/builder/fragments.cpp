// SQL fragments and input lists of the builder. A fragment is never parsed
// on its own: it is put into a small wrapper query of the plan's dialect,
// and the wanted part is taken back out of the parsed wrapper. Whatever else
// the fragment text added to the wrapper (a second statement, a clause after
// the expressions) would be lost, so such text is refused.
#include <string>
#include <utility>

#include "builder/clauses.h"
#include "builder/mod.h"
#include "builder/plan.h"
#include "dialects/mod.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/parse.h"

namespace tarnwick {

namespace {

// Shorthand for the record type that holds the fields of a node kind, so Rec<Kind::Select> is the
// struct inside a SELECT node.
template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

Error invalid(std::string message) { return Error::invalid_input(std::move(message)); }

constexpr const char* kOneStatement = "builder SQL must contain exactly one statement";

// Both the wrapper route and the whole-statement route parse through here, so they share one set
// of complexity limits, chosen by the dialect.
Result<std::vector<Expression>> parse_builder_sql(const Dialect& dialect, std::string_view sql) {
  return parse_sql(sql, dialect.dialect_type, builder_guard_limits(dialect.dialect_type));
}

// The SELECT that a wrapper query parses to; `failure` when it gives none.
Result<Rec<Kind::Select>> wrapper_select(const Dialect& dialect, const std::string& wrapper,
                                         const char* failure) {
  TW_TRY(std::vector<Expression> statements, parse_builder_sql(dialect, wrapper));
  // A set operation inside the text changes the kind of the whole wrapper: "a UNION SELECT b" no
  // longer parses to a Select and ends here with the caller's own message.
  if (statements.empty() || !statements.front().is(Kind::Select)) return invalid(failure);
  // The kind is checked first, so a wrapper followed by a second statement, as in "a; DELETE FROM
  // t", gets the one-statement message rather than the caller's.
  if (statements.size() > 1) return invalid(kOneStatement);
  return std::move(statements.front().get<Kind::Select>());
}

// Whether the select list is the wrapper's own `*`.
bool is_wrapper_star(const std::vector<Expression>& items) {
  if (items.size() != 1 || !items.front().is(Kind::Star)) return false;
  Rec<Kind::Star> star = items.front().get<Kind::Star>();
  // A default star has no span while a parsed one may, so the span is cleared before comparing.
  // Any other difference means the star carries something the wrapper did not write.
  star.span.reset();
  return star == Rec<Kind::Star>{};
}

// Whether a wrapper whose own parts have been taken out holds nothing more.
// Comments and the recorded source dialect carry nothing of the query.
bool nothing_else_left(Rec<Kind::Select> rest) {
  // The caller must already have moved out or cleared the clauses it wanted. What remains is
  // compared with a default SELECT, so a clause added to the record later is covered without a
  // change here.
  rest.source_dialect.reset();
  rest.leading_comments.clear();
  rest.post_select_comments.clear();
  return rest == Rec<Kind::Select>{};
}

}  // namespace

ComplexityGuardOptions builder_guard_limits(DialectType dialect) { return default_guard_options(dialect); }

Result<std::vector<Expression>> parse_expression_fragment(const Dialect& dialect, std::string_view text) {
  // The text becomes the select list of the wrapper: "a, b + 1" yields two items. In "a FROM t"
  // the FROM stays behind in the record and fails the check below, as does the DISTINCT of
  // "DISTINCT a".
  TW_TRY(Rec<Kind::Select> select,
         wrapper_select(dialect, "SELECT " + std::string(text), "failed to parse SQL expression fragment"));
  std::vector<Expression> items = std::move(select.expressions);
  // A moved-from vector has no guaranteed content, so it is cleared explicitly before the
  // comparison with a default record.
  select.expressions.clear();
  if (!nothing_else_left(std::move(select)))
    return invalid("SQL expression fragment must contain only expressions");
  return items;
}

Result<std::vector<Expression>> parse_from_fragment(const Dialect& dialect, std::string_view text) {
  constexpr const char* kFailure = "failed to parse FROM fragment";
  TW_TRY(Rec<Kind::Select> select, wrapper_select(dialect, "SELECT * FROM " + std::string(text), kFailure));
  if (!select.from) return invalid(kFailure);
  // Joins are stored beside the FROM clause and not among its sources. They get a message of their
  // own, because the general one would not tell the caller about join().
  if (!select.joins.empty()) return invalid("FROM fragment must not contain joins; add them with join()");
  std::vector<Expression> sources = std::move(select.from->expressions);
  select.from.reset();
  // The star test must run before the select list is cleared, and its result is kept until both
  // checks can be reported with one message.
  const bool star = is_wrapper_star(select.expressions);
  select.expressions.clear();
  if (!star || !nothing_else_left(std::move(select))) {
    return invalid("FROM fragment must contain only table sources");
  }
  return sources;
}

Result<std::vector<ast::Ordered>> parse_ordering_fragment(const Dialect& dialect, std::string_view text) {
  constexpr const char* kFailure = "failed to parse ORDER BY fragment";
  TW_TRY(
      Rec<Kind::Select> select,
      wrapper_select(dialect, "SELECT * FROM __tarnwick_builder__ ORDER BY " + std::string(text), kFailure));
  if (!select.order_by) return invalid(kFailure);
  std::vector<ast::Ordered> items = std::move(select.order_by->expressions);
  // The made-up table and the star belong to the wrapper, so they are dropped with the ORDER BY.
  // Text such as "a LIMIT 5" leaves its limit in the record and is refused.
  select.order_by.reset();
  select.from.reset();
  select.expressions.clear();
  if (!nothing_else_left(std::move(select)))
    return invalid("ORDER BY fragment must contain only ordering items");
  return items;
}

Result<Expression> parse_builder_statement(const Dialect& dialect, std::string_view text) {
  TW_TRY(std::vector<Expression> statements, parse_builder_sql(dialect, text));
  // This covers both ends: text that holds no statement and text that holds several.
  if (statements.size() != 1) return invalid(kOneStatement);
  return std::move(statements.front());
}

Result<std::vector<Expression>> build_expression_list(const Dialect& dialect, BuilderInputs inputs) {
  std::vector<Expression> out;
  // Only a lower bound, since one SQL text may add several items: the inputs Sql "a, b" and
  // ColumnName "c" give three nodes.
  out.reserve(inputs.size());
  for (BuilderInput& input : inputs) {
    // SQL text is split into its items here; build_input_expression would refuse a text with more
    // than one. The pointer refers into the input, which is moved from only in the other branch.
    if (const auto* sql = std::get_if<BuilderInput::Sql>(&input.value)) {
      TW_TRY(std::vector<Expression> items, parse_expression_fragment(dialect, sql->text));
      for (Expression& item : items) out.push_back(std::move(item));
    } else {
      TW_TRY(Expression node, build_input_expression(dialect, std::move(input)));
      out.push_back(std::move(node));
    }
  }
  return out;
}

Result<std::vector<ast::Ordered>> build_ordering_list(const Dialect& dialect, BuilderInputs inputs) {
  std::vector<ast::Ordered> out;
  for (BuilderInput& input : inputs) {
    if (const auto* sql = std::get_if<BuilderInput::Sql>(&input.value)) {
      TW_TRY(std::vector<ast::Ordered> items, parse_ordering_fragment(dialect, sql->text));
      for (ast::Ordered& item : items) out.push_back(std::move(item));
      continue;
    }
    TW_TRY(Expression node, build_input_expression(dialect, std::move(input)));
    // An input that already builds an ordering item keeps its direction. Wrapping it again would
    // put an Ordered inside an Ordered.
    if (node.is(Kind::Ordered)) {
      out.push_back(std::move(node.get<Kind::Ordered>()));
    } else {
      // A plain expression gets an item with default settings, so no direction is set on its
      // behalf.
      ast::Ordered item;
      item.this_ = std::move(node);
      out.push_back(std::move(item));
    }
  }
  return out;
}

Result<Expression> build_condition(const Dialect& dialect, BuilderInputs inputs) {
  // The fold below needs a first term, and front() on an empty list is undefined.
  if (inputs.empty()) return invalid("at least one condition is required");
  TW_TRY(Expression folded, build_input_expression(dialect, std::move(inputs.front())));
  for (std::size_t i = 1; i < inputs.size(); ++i) {
    TW_TRY(Expression next, build_input_expression(dialect, std::move(inputs[i])));
    // Terms fold to the left in input order, so a, b, c become AND(AND(a, b), c).
    folded = make_binary_op(BuilderBinaryOp::And, std::move(folded), std::move(next));
  }
  return folded;
}

Result<Expression> build_query_operand(const Dialect& dialect, BuilderInput input) {
  Expression node;
  // Text is read as a whole statement here. The expression route would place it behind "SELECT ",
  // where a query such as "SELECT a FROM t" is not a select item.
  if (const auto* sql = std::get_if<BuilderInput::Sql>(&input.value)) {
    TW_TRY(Expression statement, parse_builder_statement(dialect, sql->text));
    node = std::move(statement);
  } else {
    TW_TRY(Expression built, build_input_expression(dialect, std::move(input)));
    node = std::move(built);
  }
  // Checked for both branches, so a column or a parsed UPDATE is refused before a set operation or
  // an INSERT query can take it.
  if (!is_builder_query(node)) return invalid("set operations require query expressions");
  return node;
}

Result<std::vector<Expression>> build_source_list(const Dialect& dialect, BuilderInput input) {
  // Only SQL text can name several sources; the other inputs yield exactly one node.
  if (const auto* sql = std::get_if<BuilderInput::Sql>(&input.value)) {
    return parse_from_fragment(dialect, sql->text);
  }
  std::vector<Expression> out;
  if (const auto* table = std::get_if<BuilderInput::TableName>(&input.value)) {
    TW_TRY(ast::TableRef ref, make_table_from_dotted_name(table->text));
    out.push_back(Expression::make<Kind::Table>(std::move(ref)));
    return out;
  }
  TW_TRY(Expression node, build_input_expression(dialect, std::move(input)));
  out.push_back(std::move(node));
  return out;
}

Result<std::vector<Expression>> build_argument_list(const Dialect& dialect, BuilderInputs inputs) {
  std::vector<Expression> out;
  out.reserve(inputs.size());
  for (BuilderInput& input : inputs) {
    // One input gives exactly one argument. SQL text "a, b" fails here, whereas
    // build_expression_list would spread it into two items, so argument positions match input
    // positions.
    TW_TRY(Expression node, build_input_expression(dialect, std::move(input)));
    out.push_back(std::move(node));
  }
  return out;
}

}  // namespace tarnwick
