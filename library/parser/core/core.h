// The parse functions that every parser area calls: statements and the
// statement loop, names and identifiers, literal tokens, boolean levels and
// guarded entries, argument lists, orderings and window specifications,
// VALUES lists, schema lists, Vertica clauses, TiDB option comments, and the
// small node and error constructors. The core implements what needs no
// area (names, literals' node builders, TiDB comments, constructors); the
// rest is implemented by the area it belongs to, named in each section, so
// that the core includes no area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/records_fwd.h"
#include "parser/core/parser.h"
#include "tree/budget.h"
#include "tree/build.h"

namespace tarnwick {

using ExprResult = Result<Expression>;
using OptExprResult = Result<std::optional<Expression>>;
using ExprListResult = Result<std::vector<Expression>>;

// ====================================================== statements and loop
// (statements/loop.cpp)
// All statements of the token list, then the tree budget; with `facts`, what
// the budget walk found of each statement (guard.h).
Result<std::vector<Expression>> parse_statements(Parser& p, std::vector<TreeFacts>* facts = nullptr);
// The same, the list being the thread's statement buffer
// (parser/statement_buffer.h).
Result<std::vector<Expression>> parse_statements(Parser& p, StatementFacts& facts);
// Token-level guards (token after end, token budget, nesting limits); runs
// once per parser.
Status check_token_guards(Parser& p);
// One statement at the cursor: token checks, depth step, stack extension,
// the HANA rule and the ClickHouse raw fallback.
ExprResult parse_statement(Parser& p);
// The statement dispatch (called only through parse_statement).
ExprResult parse_statement_inner(Parser& p);
// The statement from `start` up to the next Semicolon kept as a Command.
Expression collect_raw_statement_text(Parser& p, std::size_t start);
// While a statement of a BEGIN ... END body is gathered as text: true at the
// END that closes the body. `depth` counts the BEGIN and CASE the text opened
// itself (start it at 0), so that only an END of none of them stops the text.
bool closes_open_body(const Parser& p, const Token& t, std::size_t& depth);
// Inside a BEGIN ... END body of a dialect whose statements need no ";"
// between them: the word under the cursor opens the next statement (COMMIT,
// PRINT, IF ...), so it is no alias of the item before it.
bool opens_body_statement(const Parser& p);
// The rest of a statement (to a Semicolon or RParen at depth 0) as a Command.
Expression collect_raw_until_statement_end(Parser& p);
// A lone data type (the data-type entry).
Result<ast::DataType> parse_standalone_data_type(Parser& p);
// Comma list of conditional expressions as a SettingsProperty node.
ExprResult parse_ternary_list(Parser& p);

// ====================================================== table names (from/table_ref.cpp)
Result<ast::TableRef> parse_table_ref(Parser& p);

// ====================================================== boolean levels (expressions/entries.cpp)
ExprResult parse_or(Parser& p, Expression left);
ExprResult parse_xor(Parser& p, Expression left);
ExprResult parse_and(Parser& p, Expression left);
// AND, then XOR, then OR on an operand of the NOT level.
ExprResult parse_logical_tail(Parser& p, Expression left);
// NOT level then AND, XOR, OR; ordinary failures become none.
OptExprResult parse_disjunction(Parser& p);
// One operand below the comparison level (no predicates).
OptExprResult parse_comparison_operand(Parser& p);
// Guarded entry of the conditional level.
OptExprResult parse_ternary(Parser& p);
// Guarded entry of one constraint element of a column list
// (parse_named_column_constraint under a depth step).
OptExprResult parse_schema_constraint(Parser& p);
// parse_expression under the stack-extension facility (no depth step).
ExprResult parse_expression_stacked(Parser& p);
// parse_primary under one depth step and the stack-extension facility.
ExprResult parse_primary_guarded(Parser& p);
// ( e1, e2, ... ) of conditional expressions; empty list without `(`.
ExprListResult parse_ternary_list_to_rparen(Parser& p);
// A SELECT query and its set operations.
ExprResult try_parse_query(Parser& p);
// parse_statement for a parenthesised query ... kept for callers that want
// the query-or-expression operand.
OptExprResult parse_query_or_expression(Parser& p);

// ====================================================== names
// Identifier / QuotedIdentifier / String / Var as an Identifier node.
OptExprResult parse_identifier_opt(Parser& p);
// Parameter token -> Parameter (style Colon); Placeholder -> Placeholder.
std::optional<Expression> parse_parameter_opt(Parser& p);
// Var -> Var node, else parse_parameter_opt.
std::optional<Expression> parse_var_or_parameter_opt(Parser& p);
// String token -> quoted Identifier node (surrounding quotes stripped).
std::optional<Expression> parse_string_as_identifier_opt(Parser& p);
OptExprResult parse_name_part_opt(Parser& p);
// A dotted name as a Table node.
OptExprResult parse_dotted_name_opt(Parser& p);
// Comma list of names (identifier-like keywords accepted).
Result<std::vector<ast::Identifier>> parse_identifier_list(Parser& p);
// Text readers.
Result<std::string> expect_identifier_name(Parser& p);             // + non-reserved keywords
Result<std::string> expect_identifier_or_keyword_name(Parser& p);  // + identifier-like keywords
Result<std::string> expect_plain_identifier_name(Parser& p);       // no keywords
// Identifier readers.
Result<ast::Identifier> expect_plain_identifier(Parser& p);
Result<ast::Identifier> expect_identifier(Parser& p);
Result<ast::Identifier> expect_identifier_or_keyword(Parser& p);
// ClickHouse {name: Type}; none when no query parameter starts here.
OptExprResult parse_clickhouse_query_parameter(Parser& p);
// MySQL names that begin with digits (1abc).
Result<ast::Identifier> read_adjacent_name_parts(Parser& p);
// A name read by `read` (a text reader) with the span of its tokens.
template <class Reader>
Result<ast::Identifier> parse_with_span(Parser& p, Reader&& read) {
  const std::uint32_t start = p.peek().span.start;
  auto name = read(p);
  if (!name.ok()) return std::move(name).error();
  ast::Identifier id;
  id.name = std::move(*name);
  if (const Token* last = p.previous_token()) {
    id.span = p.shown_span(start, *last);
  }
  return id;
}
// The Hint record of the current Hint token.
Result<ast::Hint> parse_hint_token(Parser& p);
// A Column node, its span filled from its name (and table) when missing;
// the record is moved once, into the node.
Expression box_column_expression(ast::Column&& column);
// The same for a column of these parts, built in the node (no record is
// made first and moved in): the parser's common columns take this road.
// `trailing_comments` is a token's list, copied only when it has any.
Expression column_expression(ast::Identifier&& name, std::optional<ast::Identifier>&& table,
                             const std::vector<std::string>& trailing_comments);
// The column a lone name token stands for (text, quoted flag, span and the
// token's trailing comments), its name written straight into the node.
Expression column_expression_from_token(const Parser& p, const Token& name, bool quoted);
// The same for `table.name` from its two name tokens, with these trailing
// comments (copied only when there are some).
Expression column_expression_from_tokens(const Parser& p, const Token& table, bool table_quoted,
                                         const Token& name, bool name_quoted,
                                         const std::vector<std::string>& trailing_comments);
// An Identifier record from a token (text, quoted flag, span; no comments).
ast::Identifier identifier_from_token(const Parser& p, const Token& token, bool quoted);
// The name, or the name in backticks when quoted or holding white space.
std::string render_identifier_backticked(const ast::Identifier& id);
// Whether a node on the right-hand spine of `e` (an operator chain, NOT)
// already holds `comments` (not empty) as its trailing comments: the
// comments after the last token of `e` are taken by the first node that
// ends with that token, and by no other.
bool right_edge_holds_comments(const Expression& e, const std::vector<std::string>& comments);
// Whether the node ending with the last token of `e` (an operator, a
// connector) takes `comments`, that token's trailing comments: yes when no
// node of `e` holds them, or when a Column does (its copy is cleared); no
// when another node holds and writes them.
bool takes_right_edge_comments(Expression& e, const std::vector<std::string>& comments);
// `e` with `comments`, read just before it (after a keyword or a comma),
// at the front of its trailing comments: a column's or an annotation's own
// list, else a new annotation around it. `e` as it is when there are none.
Expression with_comments_before(Expression e, std::vector<std::string> comments);

// ====================================================== literal tokens (expressions/entries.cpp)
// Number token -> number Literal (or TryCast for a typed suffix).
std::optional<Expression> parse_number_literal(Parser& p);
// String-like tokens -> Literal of the matching variant.
std::optional<Expression> parse_string_literal_opt(Parser& p);

// ====================================================== argument lists (expressions/entries.cpp)
ExprListResult parse_argument_list(Parser& p, std::size_t expected_count = 0);
ExprListResult parse_function_call_args(Parser& p);
ExprListResult parse_expression_list(Parser& p);
OptExprResult parse_argument_item(Parser& p);

// ====================================================== orderings and windows (queries/orderings.cpp)
Result<std::vector<ast::Ordered>> parse_ordered(Parser& p);
OptExprResult parse_order_by_clause_opt(Parser& p);
Result<ast::Over> parse_window_spec(Parser& p);

// ====================================================== operand postfix (expressions/entries.cpp)
OptExprResult parse_operand_postfix(Parser& p, std::optional<Expression> operand);
// ====================================================== VALUES (statements/values.cpp)
ExprResult parse_values(Parser& p, bool with_set_operations);

// ====================================================== schema lists, ON CLUSTER (ddl/clauses.cpp)
OptExprResult parse_schema(Parser& p, std::optional<Expression> this_);
OptExprResult parse_on_cluster(Parser& p);
// CONSTRAINT name constraints... or one constraint; none when no constraint.
OptExprResult parse_named_column_constraint(Parser& p);
ExprListResult parse_column_constraint_list(Parser& p);

// ====================================================== Vertica clauses (ddl/clauses.cpp)
Result<ast::VerticaPhysical> parse_vertica_physical(Parser& p);
// After `(`: names up to and including `)`.
Result<std::vector<ast::Identifier>> parse_identifier_list_to_rparen(Parser& p);
// After `(`: name = value pairs up to and including `)`.
Result<std::vector<ast::VerticaParameter>> parse_vertica_parameter_list(Parser& p);

// ====================================================== TiDB option comments
enum class TidbOptionContext : std::uint8_t { InColumn, InTableOptions, InAlterTable };
bool starts_with_option_word(std::string_view text, std::string_view word);
std::optional<std::string> tidb_option_comment_text(std::string_view comment, TidbOptionContext context);
std::vector<std::string> take_tidb_option_comments(std::vector<std::string>& comments,
                                                   TidbOptionContext context);
void remove_tidb_option_comments(std::vector<std::string>& comments);
// The body of a TiDB feature comment (/*T! ... */), or none. `mode` 2 is
// the comment filter's mode (presence only).
std::optional<std::string> read_tidb_feature_comment(std::string_view comment, int mode);

// ====================================================== node and error constructors
// (the node builders are tree/build.h)
Expression expression_or_interval_one(std::optional<Expression> e);
std::string index_kind_or_columnstore(std::optional<std::string> kind);
Error expected_data_type_error();
Error generate_error(std::string message);
Error unsupported_error(std::string feature, std::string dialect);
Error unsupported_in_vertica_error(std::string feature);
Error unsupported_postgres_format_error(DialectType dialect, std::string_view detail);

// ====================================================== small builders
std::optional<ast::PseudocolumnKind> pseudocolumn_kind(std::string_view name);
Expression limit_into_expression(ast::Limit limit);
bool is_hana_abap_function_name(std::string_view name);

// ====================================================== word tests and filters
bool is_date_part_name(const std::optional<std::string>& text);
bool is_time_or_local_word(const Token* token);
bool is_array_agg_name(std::string_view text);
std::optional<std::string> drop_array_agg_name(std::optional<std::string> text);
bool equals_either_name(const std::optional<std::string>& text, std::string_view a, std::string_view b);
// `c` when it is the double quote and any of the SELECT parts is set.
template <class Opt, class OptId, class List, class Records, class FlagOf>
std::optional<char> double_quote_if_flagged(std::optional<char> c, bool flag, const Opt& value,
                                            const OptId& identifier, const List& list, const Records& records,
                                            FlagOf&& flag_of) {
  if (c != '"') return std::nullopt;
  bool any = flag || value.has_value() || identifier.has_value() || !list.empty();
  for (const auto& r : records) any = any || flag_of(r);
  return any ? c : std::nullopt;
}
void drop_tidb_feature_comments(std::vector<std::string>& comments);
// Unicode white space removed at both ends.
std::string_view trim_unicode_space(std::string_view text);
// Whether the text holds a Unicode white-space character.
bool contains_unicode_space(std::string_view text);

// The type folds of the type inference, written over the inference's own
// `infer(ctx, expr) -> optional<DataType>` and
// `common(ctx, a, b) -> optional<DataType>` operations.
template <class Ctx, class Infer, class Common>
std::optional<ast::DataType> common_type_of_expressions(Ctx& ctx, const std::vector<Expression>& list,
                                                        Infer&& infer, Common&& common) {
  std::optional<ast::DataType> acc;
  for (const Expression& e : list) {
    std::optional<ast::DataType> t = infer(ctx, e);
    if (!t) continue;
    if (!acc) {
      acc = std::move(t);
    } else {
      acc = common(ctx, *acc, *t);
    }
  }
  return acc;
}
template <class Ctx, class Pairs, class Infer, class Common>
std::optional<ast::DataType> common_type_of_case_results(Ctx& ctx, const Pairs& whens,
                                                         const std::optional<Expression>& else_,
                                                         Infer&& infer, Common&& common) {
  std::optional<ast::DataType> acc;
  auto fold = [&](const Expression& e) {
    std::optional<ast::DataType> t = infer(ctx, e);
    if (!t) return;
    if (!acc) {
      acc = std::move(t);
    } else {
      acc = common(ctx, *acc, *t);
    }
  };
  for (const auto& w : whens) fold(std::get<1>(w));
  if (else_) fold(*else_);
  return acc;
}
// A present type unchanged; otherwise the type of the single output column
// of the annotated query (`annotate(expr_copy) -> vector of (name, type)`).
template <class Annotate>
std::optional<ast::DataType> or_single_column_type(std::optional<ast::DataType> type, const Expression& expr,
                                                   Annotate&& annotate) {
  if (type) return type;
  auto columns = annotate(Expression(expr));
  if (columns.size() != 1) return std::nullopt;
  return std::get<1>(columns[0]);
}

}  // namespace tarnwick
