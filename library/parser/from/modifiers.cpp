// What may follow a FROM item before the next comma, join or clause: time
// travel and change tracking, partition lists, sampling, table and index
// hints, PIVOT / UNPIVOT / MATCH_RECOGNIZE, the alias with its column list,
// and a few dialect forms tied to them.
//
// Clauses that belong to a table reference become fields of its `TableRef`;
// clauses that produce a node of their own replace the item by a node that
// holds it. A clause that only a table can carry is an error after any
// other item: the tree has no place for it, and dropping it would change the
// query's meaning without a word.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/expression.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/core/statement_rules.h"
#include "parser/expressions/expressions.h"
#include "parser/from/bare_alias.h"
#include "parser/from/from.h"
#include "parser/from/internal.h"
#include "parser/queries/query.h"
#include "parser/queries/query_records.h"
#include "parser/types/data_types.h"
#include "tokens/tokenizer.h"
#include "tree/node_queries.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// Shared by the three store helpers and the CHANGES step, so that each time travel form gives the
// same message on an item that is not a table.
constexpr std::string_view kTimeTravelNeedsTable = "Time travel clause requires a table name";

// A parse error placed at token `pos` (the clause that cannot be kept).
Error error_at(Parser& p, std::size_t pos, std::string_view message) {
  // The error is built from the token under the cursor, so the cursor is moved to the clause for
  // one call and then put back. The callers have usually read past the clause by the time they
  // find that the item cannot hold it.
  const std::size_t saved = p.position;
  p.position = pos;
  Error e = p.error_at_current(message);
  p.position = saved;
  return e;
}

// The token at `offset` exists, is text-matchable and reads `word`.
bool reads(const Parser& p, std::size_t offset, std::string_view word) {
  // String-like tokens are refused before the text is compared, so a literal with the content TIME
  // is not taken for the word TIME. An offset past the last token gives false, which lets callers
  // probe several tokens ahead without a length check.
  const Token* t = p.token_at_offset(offset);
  if (t == nullptr || t->token_type == TokenType::Eof || is_string_like_token(t->token_type)) return false;
  return word_equal(t->text(), word);
}

// ---------------------------------------------------------- time travel

Expression make_version(std::string word, Expression value) {
  // Every AS OF form ends up in this one shape: the word (TIMESTAMP or VERSION) becomes an
  // unquoted identifier and kind is the fixed text AS OF. For example VERSION AS OF 3 gives this_
  // VERSION, kind AS OF and expression 3.
  ast::Version v;
  v.this_ = identifier_node(plain_identifier(std::move(word)));
  v.kind = "AS OF";
  v.expression = std::move(value);
  return Expression::make<Kind::Version>(std::move(v));
}

// Stores a time-travel result on the table, or fails for any other item.
Status store_version(Parser& p, std::size_t clause_start, Expression& item, Expression version) {
  // The table pointer is tested before the value is moved, so on failure the item is unchanged.
  // The value must be a Version node, which make_version guarantees.
  auto* table = item.get_if<Kind::Table>();
  if (table == nullptr) return error_at(p, clause_start, kTimeTravelNeedsTable);
  table->version = std::move(version.get<Kind::Version>());
  return {};
}

// System time is stored as ready text and not as an expression tree, so whatever the caller
// composed here is the whole clause, including the leading FOR SYSTEM_TIME.
Status store_system_time(Parser& p, std::size_t clause_start, Expression& item, std::string text) {
  auto* table = item.get_if<Kind::Table>();
  if (table == nullptr) return error_at(p, clause_start, kTimeTravelNeedsTable);
  table->system_time = std::move(text);
  return {};
}

// The value must be a HistoricalData node; parse_historical_data gives that or nothing, and
// callers test for nothing before they come here.
Status store_when(Parser& p, std::size_t clause_start, Expression& item, Expression when) {
  auto* table = item.get_if<Kind::Table>();
  if (table == nullptr) return error_at(p, clause_start, kTimeTravelNeedsTable);
  table->when = std::move(when.get<Kind::HistoricalData>());
  return {};
}

// Moves the cursor to the first token (at parenthesis depth 0) of the end
// set, or to the end. A parenthesised operand such as f(a, b) is scanned as
// a whole: its commas and its closing parenthesis do not end the operand.
template <class IsEnd>
void scan_operand(Parser& p, IsEnd&& is_end) {
  // Counts open parentheses, so the end test applies only at depth 0. With the operand f(a, b), c
  // the comma after a is met at depth 1 and passed, the closing parenthesis brings the depth back
  // to 0, and the comma before c stops the scan.
  std::size_t depth = 0;
  while (!p.at_end()) {
    const TokenType t = p.peek_type();
    if (depth == 0 && is_end(t)) return;
    if (t == TokenType::LParen) {
      ++depth;
    } else if (t == TokenType::RParen) {
      // A closing parenthesis with no partner inside the operand belongs to an enclosing
      // construct, so it stops the scan even when the end test does not list it. It is left unread
      // for the caller.
      if (depth == 0) return;
      --depth;
    }
    p.bump();
  }
}

// Ends an operand in the first position, where the alias and table hints are still to come. AS and
// WITH are therefore in the set: in FOR SYSTEM_TIME AS OF x AS t the scan stops before the second
// AS, and the alias step then reads AS t.
bool in_end_set_t1(TokenType t) {
  switch (t) {
    case TokenType::RParen:
    case TokenType::Comma:
    case TokenType::Semicolon:
    case TokenType::Cross:
    case TokenType::Except:
    case TokenType::Full:
    case TokenType::Having:
    case TokenType::Inner:
    case TokenType::Intersect:
    case TokenType::Join:
    case TokenType::Left:
    case TokenType::Limit:
    case TokenType::Outer:
    case TokenType::Pivot:
    case TokenType::Right:
    case TokenType::Union:
    case TokenType::Unpivot:
    case TokenType::Where:
    case TokenType::With:
    case TokenType::As:
    case TokenType::Group:
    case TokenType::Order:
    case TokenType::Eof:
      return true;
    default:
      return false;
  }
}

// The set for the second position, read after the alias and pivot steps have run. It is the first
// set without PIVOT, UNPIVOT, WITH and AS, so those four no longer end the operand; a token added
// to the first set ends operands here too.
bool in_end_set_t2(TokenType t) {
  switch (t) {
    case TokenType::Pivot:
    case TokenType::Unpivot:
    case TokenType::With:
    case TokenType::As:
      return false;
    default:
      return in_end_set_t1(t);
  }
}

// FOR SYSTEM_TIME or FOR SYSTEM TIME at the cursor.
bool at_for_system_time(const Parser& p) {
  // Both spellings are accepted, as one word or as two. Nothing is consumed, so the reading steps
  // can use this as a plain test.
  if (!p.check(TokenType::For)) return false;
  return reads(p, 1, "SYSTEM_TIME") || (reads(p, 1, "SYSTEM") && reads(p, 2, "TIME"));
}

// Must be called only when at_for_system_time holds. It tests just the one-word spelling and
// otherwise skips two tokens without looking at them, relying on that earlier check.
void consume_for_system_time(Parser& p) {
  p.bump();  // FOR
  if (reads(p, 0, "SYSTEM_TIME")) {
    p.bump();
  } else {
    p.bump();
    p.bump();
  }
}

// The full FOR SYSTEM_TIME forms, kept as text.
Result<std::string> parse_for_system_time(Parser& p) {
  // The spelling is not kept: each form below writes SYSTEM_TIME as one word, even if the query
  // had SYSTEM TIME.
  consume_for_system_time(p);
  if (p.match(TokenType::Between)) {
    std::size_t from = p.position;
    // The first AND at depth 0 separates the two bounds, so BETWEEN a AND b splits into a and b,
    // while an AND inside parentheses stays within the first bound.
    scan_operand(p, [](TokenType t) { return t == TokenType::And || t == TokenType::Eof; });
    std::string first = render_token_range(p, from, p.position);
    // Steps over the separator, which the scan leaves unread; without this the second bound would
    // begin with the word AND.
    p.bump();
    from = p.position;
    scan_operand(p, in_end_set_t1);
    std::string second = render_token_range(p, from, p.position);
    return "FOR SYSTEM_TIME BETWEEN " + first + " AND " + second;
  }
  if (p.match(TokenType::From)) {
    std::size_t from = p.position;
    scan_operand(p, [](TokenType t) { return t == TokenType::To || t == TokenType::Eof; });
    std::string first = render_token_range(p, from, p.position);
    p.bump();
    from = p.position;
    scan_operand(p, [](TokenType t) {
      return t == TokenType::RParen || t == TokenType::Comma || t == TokenType::Semicolon ||
             t == TokenType::Where || t == TokenType::As || t == TokenType::Eof;
    });
    std::string second = render_token_range(p, from, p.position);
    return "FOR SYSTEM_TIME FROM " + first + " TO " + second;
  }
  if (p.match(TokenType::As)) {
    if (!p.match_text("OF")) return std::string("FOR SYSTEM_TIME AS");
    const std::size_t from = p.position;
    scan_operand(p, in_end_set_t1);
    return "FOR SYSTEM_TIME AS OF " + render_token_range(p, from, p.position);
  }
  if (p.check_identifier("CONTAINED")) {
    p.bump();
    TW_CHECK(p.expect(TokenType::In));
    TW_CHECK(p.expect(TokenType::LParen));
    const std::size_t from = p.position;
    // The end test names only the end of input, because the stop wanted here comes from the scan's
    // own rule for an unmatched closing parenthesis. Commas therefore stay in the operand:
    // CONTAINED IN (a, b) keeps both values as one text.
    scan_operand(p, [](TokenType t) { return t == TokenType::Eof; });
    std::string operand = render_token_range(p, from, p.position);
    TW_CHECK(p.expect(TokenType::RParen));
    return "FOR SYSTEM_TIME CONTAINED IN (" + operand + ")";
  }
  if (p.match(TokenType::All)) return std::string("FOR SYSTEM_TIME ALL");
  return std::string("FOR SYSTEM_TIME");
}

// ------------------------------------------------------------- hints

// Appends the hints of one hint clause (a `Tuple` of hints or one hint).
void append_hints(ast::TableRef& table, Expression hints) {
  if (auto* tuple = hints.get_if<Kind::Tuple>()) {
    // The tuple is only a carrier and is taken apart, so table.hints stays a flat list. Hints from
    // the second position are appended after those from the first, which keeps them in the order
    // read.
    for (Expression& h : tuple->expressions) table.hints.push_back(std::move(h));
    return;
  }
  table.hints.push_back(std::move(hints));
}

bool at_with_hints(const Parser& p, const Expression& item) {
  // WITH counts as a hint only when a parenthesis follows, which leaves WITH OFFSET and other uses
  // of the word for later steps. For an item that is not a table no hint is tried at all and the
  // tokens stay unread.
  if (!item.is(Kind::Table)) return false;
  return (p.check(TokenType::With) && p.check_next(TokenType::LParen)) || at_parenthesised_table_hints(p);
}

bool at_index_hints(const Parser& p, const Expression& item) {
  if (!item.is(Kind::Table)) return false;
  // USE, IGNORE and FORCE are ordinary enough to be aliases, so the next token must also read
  // INDEX or KEY. In FROM t USE INDEX (i) the hint is taken; in FROM t force WHERE the word is
  // passed over and reaches the alias step.
  if (!(p.check_text("USE") || p.check(TokenType::Ignore) || p.check_text("FORCE"))) return false;
  const Token* next = p.token_at_offset(1);
  if (next == nullptr || is_string_like_token(next->token_type)) return false;
  return word_equal(next->text(), "INDEX") || word_equal(next->text(), "KEY");
}

// Requires a table item, since get is used without a test. The two predicates above check the
// kind, and each call in parse_table_modifiers is guarded by one of them.
Status read_hints_into(Parser& p, Expression& item) {
  TW_TRY(std::optional<Expression> hints, parse_table_hints(p));
  if (hints) append_hints(item.get<Kind::Table>(), std::move(*hints));
  return {};
}

// SQLite's INDEXED BY name and NOT INDEXED, read before or after the alias.
// INDEXED BY is its marker identifier in the table's hints with the index
// name as the next hint, an identifier quoted or not as read (a dotted name
// is a Dot), so that the writer quotes the name by the target's rules.
// INDEXED without BY is no hint (it may be an alias).
Status parse_indexed_by(Parser& p, Expression& item) {
  // Remembered because the item's kind is checked only after the clause has been read, and the
  // error should still point at its first word.
  const std::size_t start = p.position;
  if (p.check_identifier("INDEXED") && p.check_next(TokenType::By)) {
    p.bump();
    p.bump();
    if (p.check(TokenType::Parameter)) return p.error_at_current("Expected index name after INDEXED BY");
    TW_TRY(ast::Identifier name, expect_identifier(p));
    Expression index = identifier_node(std::move(name));
    // At most one dot is read. INDEXED BY i stores the identifier i, and INDEXED BY s.i stores a
    // Dot with s in this_ and i in field.
    if (p.match(TokenType::Dot)) {
      TW_TRY(ast::Identifier second, expect_identifier(p));
      Rec<Kind::Dot> dot;
      dot.this_ = std::move(index);
      dot.field = std::move(second);
      index = Expression::make<Kind::Dot>(std::move(dot));
    }
    auto* table = item.get_if<Kind::Table>();
    if (table == nullptr) return error_at(p, start, "INDEXED BY requires a table name");
    // The marker and the index name are two neighbouring entries in one list. Nothing else links
    // them, so code that inserts, sorts or filters hints must keep the pair together and in this
    // order.
    table->hints.push_back(identifier_node(plain_identifier(std::string(kIndexedByMarker))));
    table->hints.push_back(std::move(index));
    return {};
  }
  if (p.check(TokenType::Not) && p.check_next_identifier("INDEXED")) {
    p.bump();
    p.bump();
    auto* table = item.get_if<Kind::Table>();
    if (table == nullptr) return error_at(p, start, "NOT INDEXED requires a table name");
    table->hints.push_back(identifier_node(plain_identifier(std::string(kNotIndexedMarker))));
  }
  return {};
}

// -------------------------------------------------------------- sampling

Status parse_sampling(Parser& p, Expression& item, bool second_position) {
  // Runs twice, before and after the alias. A table keeps its sample in a field and accepts just
  // one across both runs. Any other item is wrapped, so the nesting records the order: (SELECT 1)
  // sampled and then aliased as s becomes an Alias around a TableSample, while the same subquery
  // aliased first becomes a TableSample around the aliased Subquery.
  if (!p.check(TokenType::TableSample) && !p.check(TokenType::Sample)) return {};
  const std::size_t start = p.position;
  TW_TRY(std::optional<ast::Sample> sample, parse_table_sample(p));
  if (!sample) return {};
  if (auto* table = item.get_if<Kind::Table>()) {
    if (table->table_sample) return error_at(p, start, "Multiple sampling clauses on one table");
    table->table_sample = std::move(*sample);
    if (second_position) {
      // In the second position the sampling clause is the last thing read, so the comments after
      // its final token are added to the table's own, behind those already there.
      const auto& comments = p.previous_trailing_comments();
      table->trailing_comments.insert(table->trailing_comments.end(), comments.begin(), comments.end());
    }
    return {};
  }
  Rec<Kind::TableSample> ts;
  ts.this_ = std::move(item);
  ts.sample = std::move(*sample);
  item = Expression::make<Kind::TableSample>(std::move(ts));
  return {};
}

// ------------------------------------------------------ PIVOT / UNPIVOT

Status parse_pivot_step(Parser& p, Expression& item) {
  // The keyword is skipped here without a test, so callers check it first; both also check that an
  // opening parenthesis follows.
  p.bump();  // PIVOT
  TW_TRY(item, parse_pivot(p, std::move(item)));
  return {};
}

Status parse_unpivot_step(Parser& p, Expression& item) {
  // Callers check with is_unpivot_start before the keyword is skipped. What follows may be a
  // parenthesis or the words INCLUDE or EXCLUDE, so the next token must not be assumed to be a
  // parenthesis.
  p.bump();  // UNPIVOT
  TW_TRY(item, parse_unpivot(p, std::move(item)));
  return {};
}

// ---------------------------------------------------------------- aliases

Expression wrap_in_alias(Expression item, ast::Identifier alias, std::vector<ast::Identifier> columns,
                         bool explicit_as, std::optional<std::string> keyword) {
  // For items with no alias field of their own, or whose record cannot hold all that was written.
  // The item comes in by value, so callers can assign the result back to the variable they moved
  // from.
  ast::Alias a;
  a.this_ = std::move(item);
  a.alias = std::move(alias);
  a.column_aliases = std::move(columns);
  a.alias_explicit_as = explicit_as;
  a.alias_keyword = std::move(keyword);
  return Expression::make<Kind::Alias>(std::move(a));
}

// ClickHouse: FROM generate_series(...) AS g names its column too.
std::vector<ast::Identifier> default_columns_for(const Parser& p, const Expression& item) {
  // Both alias readers ask for these defaults only when the query gave no column list, so a
  // written list wins. Where the feature is on, generate_series(1, 3) AS g is treated as
  // g(generate_series).
  std::vector<ast::Identifier> columns;
  if (!p.features().generate_series_column) return columns;
  if (const auto* f = item.get_if<Kind::Function>()) {
    if (word_equal(f->name, "generate_series")) columns.push_back(plain_identifier("generate_series"));
  }
  return columns;
}

// Applies an alias by the kind of the item. `keyword` is the AS as written
// (absent for an alias without AS).
Status apply_alias(Parser& p, std::size_t alias_start, Expression& item, ast::Identifier&& alias,
                   std::vector<ast::Identifier>&& columns, std::optional<std::string> keyword,
                   bool keyword_alias) {
  const bool with_as = keyword.has_value();
  switch (item.kind()) {
    case Kind::Table: {
      auto& t = item.get<Kind::Table>();
      t.alias = std::move(alias);
      // A keyword used as an alias is marked as explicit even though no AS was written. Only the
      // table case uses keyword_alias; the other kinds look just at whether the AS was there.
      t.alias_explicit_as = with_as || keyword_alias;
      t.column_aliases = std::move(columns);
      return {};
    }
    case Kind::Subquery: {
      auto& s = item.get<Kind::Subquery>();
      s.alias = std::move(alias);
      s.column_aliases = std::move(columns);
      // The two AS fields are touched only when AS was written, so an alias without AS leaves them
      // as they were.
      if (with_as) {
        s.alias_explicit_as = true;
        s.alias_keyword = std::move(keyword);
      }
      return {};
    }
    case Kind::Pivot: {
      auto& pv = item.get<Kind::Pivot>();
      pv.alias = std::move(alias);
      pv.alias_columns = std::move(columns);
      return {};
    }
    case Kind::Unpivot: {
      auto& u = item.get<Kind::Unpivot>();
      u.alias = std::move(alias);
      u.alias_columns = std::move(columns);
      return {};
    }
    case Kind::JoinedTable:
      // A joined table can hold an alias but not column names. (a JOIN b) AS j fills the field,
      // while (a JOIN b) AS j(x, y) needs an Alias node around it so the names are not lost.
      if (columns.empty()) {
        item.get<Kind::JoinedTable>().alias = std::move(alias);
        return {};
      }
      item =
          wrap_in_alias(std::move(item), std::move(alias), std::move(columns), with_as, std::move(keyword));
      return {};
    case Kind::MatchRecognize: {
      // MATCH_RECOGNIZE keeps an alias but has no place for column aliases.
      if (!columns.empty()) return error_at(p, alias_start, "MATCH_RECOGNIZE does not take column aliases");
      auto& m = item.get<Kind::MatchRecognize>();
      m.alias = std::move(alias);
      if (with_as) m.alias_explicit_as = true;
      return {};
    }
    default:
      // Functions, UNNEST, VALUES and any other kind without a case above are wrapped. The WITH
      // OFFSET step depends on this: it looks for an Alias around an Unnest and undoes the
      // wrapping.
      item =
          wrap_in_alias(std::move(item), std::move(alias), std::move(columns), with_as, std::move(keyword));
      return {};
  }
}

// Comma-separated names up to ")" (the "(" consumed): "()" is empty and a
// comma before ")" is accepted.
Result<std::vector<ast::Identifier>> read_alias_names_to_rparen(Parser& p) {
  std::vector<ast::Identifier> names;
  while (!p.check(TokenType::RParen)) {
    TW_TRY(ast::Identifier name, expect_identifier(p));
    names.push_back(std::move(name));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return names;
}

// Step C: AS ( a, b ) with no alias name.
Status parse_anonymous_column_aliases(Parser& p, Expression& item) {
  p.bump();  // (
  std::vector<ast::Identifier> columns;
  while (!p.check(TokenType::RParen)) {
    TW_TRY(std::string name, expect_identifier_name(p));
    ast::Identifier id = plain_identifier(std::move(name));
    // The name was read as bare text, so its source position is taken from the token just
    // consumed. This must happen before the comma is matched, as the previous token would then be
    // the comma.
    if (const Token* t = p.previous_token()) id.span = p.shown_span(*t);
    columns.push_back(std::move(id));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  // An empty alias name stands for no name given. Even a table is wrapped here instead of using
  // its own fields, so AS (a, b) stays distinct from an alias t with columns a and b.
  item = wrap_in_alias(std::move(item), plain_identifier(std::string()), std::move(columns), false,
                       std::nullopt);
  return {};
}

// Step A: the alias after AS.
Status parse_alias_with_as(Parser& p, Expression& item) {
  const Token& as_token = *p.current();
  // The AS as written in the source.
  std::string keyword(as_token.text());
  p.bump();
  if (p.check(TokenType::LParen)) return parse_anonymous_column_aliases(p, item);
  // Taken after AS so that an error about the alias points at its name and not at the keyword.
  const std::size_t alias_start = p.position;
  TW_TRY(ast::Identifier alias, expect_alias_name(p));
  if (!p.check(TokenType::LParen)) {
    return apply_alias(p, alias_start, item, std::move(alias), default_columns_for(p, item),
                       std::move(keyword), false);
  }
  p.bump();  // (
  // One parenthesis opens two kinds of list, told apart by the token after the first name. AS t(a
  // int, b text) has a type there and is read as definitions; AS t(a, b) has a comma and is read
  // as plain names.
  if (is_column_definition_start(p)) {
    Rec<Kind::TableAlias> table_alias;
    while (true) {
      ast::ColumnDef column;
      TW_TRY(column.name, expect_identifier(p));
      TW_TRY(column.data_type, parse_guarded_data_type(p));
      table_alias.columns.push_back(Expression::make<Kind::ColumnDef>(std::move(column)));
      if (!p.match(TokenType::Comma)) break;
      // Reached after a comma, so (a int, ) with a trailing comma is accepted.
      if (p.check(TokenType::RParen)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
    table_alias.this_ = identifier_node(std::move(alias));
    // Column definitions do not fit the alias fields, so the result is a pair: the untouched item
    // first, then a TableAlias with the name and the definitions. From here on the item is a
    // Tuple, and later steps that need a table will not find one.
    Rec<Kind::Tuple> tuple;
    tuple.expressions.push_back(std::move(item));
    tuple.expressions.push_back(Expression::make<Kind::TableAlias>(std::move(table_alias)));
    item = Expression::make<Kind::Tuple>(std::move(tuple));
    return {};
  }
  TW_TRY(std::vector<ast::Identifier> columns, read_alias_names_to_rparen(p));
  return apply_alias(p, alias_start, item, std::move(alias), std::move(columns), std::move(keyword), false);
}

// Does a ClickHouse join head continue at the token `offset` ahead?
bool starts_clickhouse_join(const Parser& p, std::size_t offset) {
  switch (p.peek_type_at(offset)) {
    case TokenType::Join:
    case TokenType::Inner:
    case TokenType::Left:
    case TokenType::Right:
    case TokenType::Full:
    case TokenType::Cross:
    case TokenType::All:
    case TokenType::Any:
    case TokenType::AsOf:
    case TokenType::Semi:
    case TokenType::Anti:
      return true;
    default: {
      const Token* t = p.token_at_offset(offset);
      // ARRAY is compared by its text because it reaches the parser as an ordinary word, unlike
      // the join words above, which have token types of their own.
      return t != nullptr && t->token_type == TokenType::Var && word_equal(t->text(), "ARRAY");
    }
  }
}

// Step B: is the current token an alias written without AS?
bool is_alias_without_as(const Parser& p) {
  // Decides without consuming anything. A false answer leaves the word for later steps or for the
  // caller, so a new clause that may follow a table needs its opening word refused here, or the
  // word becomes the table's alias.
  if (p.at_end() || opens_body_statement(p)) return false;
  const TokenType t = p.peek_type();
  const std::string_view text = p.peek_text();
  const TokenType next = p.peek_type_at(1);
  if (p.features().table_words_not_aliases) {
    for (std::string_view w : {"MATCH", "KSAFE", "SEGMENTED", "TIMESERIES", "UNSEGMENTED"}) {
      if (word_equal(text, w)) return false;
    }
  }
  if (t == TokenType::QuotedIdentifier) return true;
  if (t == TokenType::Var || t == TokenType::Identifier) {
    // These words open a clause only with a certain follower, so each is paired with a look at the
    // next token. FROM t LOCK IN refuses LOCK, while FROM t lock WHERE takes it as an alias. An
    // excluded word does not return at once but goes on to the keyword tests below.
    const bool join_extensions = p.features().join_extensions;
    const bool excluded =
        word_equal(text, "MATCH_CONDITION") ||
        (join_extensions && word_equal(text, "ARRAY") && next == TokenType::Join) ||
        (word_equal(text, "OPTION") && next == TokenType::LParen) ||
        (word_equal(text, "LOCK") && next == TokenType::In) ||
        (p.features().format_settings_tails && word_equal(text, "PARALLEL") && next == TokenType::With) ||
        (word_equal(text, "POSITIONAL") && next == TokenType::Join) ||
        // AT followed by a name is the PartiQL index variable, not an alias.
        (word_equal(text, "AT") && (next == TokenType::Var || next == TokenType::Identifier)) ||
        // ClickHouse GLOBAL and PASTE open a join when one follows.
        (join_extensions && (word_equal(text, "GLOBAL") || word_equal(text, "PASTE")) &&
         starts_clickhouse_join(p, 1));
    if (!excluded) return true;
  }
  if (p.check_keyword_usable_as_name()) return true;
  if (p.features().keyword_aliases && (t == TokenType::First || t == TokenType::Last)) return true;
  if (p.features().keyword_table_aliases &&
      (t == TokenType::Begin || t == TokenType::First || t == TokenType::Top || t == TokenType::Last ||
       t == TokenType::Type)) {
    return true;
  }
  switch (t) {
    case TokenType::Of:
      // OF starts no clause after a table: `organic_farms OF` names it.
      return true;
    case TokenType::Unpivot:
      // The same test guards the UNPIVOT steps, so the word is either a clause or an alias, never
      // both. PIVOT below follows this pattern with the parenthesis check used by its own steps.
      return !is_unpivot_start(p);
    case TokenType::Pivot:
      return next != TokenType::LParen;
    case TokenType::Partition:
      // Uses the same feature flag as the partition step: where that step can read PARTITION the
      // word is not an alias, and elsewhere it is.
      return !p.features().partition_after_table;
    case TokenType::Window:
      // WINDOW followed by a name is the start of a window clause, as in FROM t WINDOW w AS (...).
      // With anything else behind it, the word names the table.
      return !(next == TokenType::Identifier || next == TokenType::Var);
    default:
      return false;
  }
}

Status parse_alias_without_as(Parser& p, Expression& item) {
  if (!is_alias_without_as(p)) return {};
  const std::size_t alias_start = p.position;
  const Token& token = *p.current();
  ast::Identifier alias;
  alias.name = std::string(token.text());
  alias.quoted = token.token_type == TokenType::QuotedIdentifier;
  // Taken before the cursor moves. It lets apply_alias mark an alias such as OF as explicit on a
  // table.
  const bool keyword_alias = is_keyword_token_type(token.token_type);
  p.bump();
  std::vector<ast::Identifier> columns;
  if (p.match(TokenType::LParen)) {
    while (true) {
      // Stricter than the list after AS: at least one name is needed and each comma must be
      // followed by another, so t() and t(a, ) fail here.
      TW_TRY(ast::Identifier name, expect_identifier(p));
      columns.push_back(std::move(name));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
  } else {
    columns = default_columns_for(p, item);
  }
  return apply_alias(p, alias_start, item, std::move(alias), std::move(columns), std::nullopt, keyword_alias);
}

// Step D: BigQuery WITH OFFSET [AS] alias.
Status parse_with_offset(Parser& p, Expression& item) {
  if (!p.features().with_offset_alias) return {};
  // Kept for the error below, because the words and the optional offset name are consumed before
  // the item is checked.
  const std::size_t start = p.position;
  if (!p.match_text_seq({"WITH", "OFFSET"})) return {};
  std::optional<ast::Identifier> offset_alias;
  if (p.check(TokenType::Identifier) || p.check(TokenType::Var)) {
    TW_TRY(const Token* t, p.advance());
    offset_alias = identifier_from_token(p, *t, false);
  } else if (p.match(TokenType::As)) {
    TW_TRY(const Token* t, p.advance());
    offset_alias = identifier_from_token(p, *t, false);
  }
  if (auto* alias = item.get_if<Kind::Alias>()) {
    // By now the alias step has wrapped UNNEST(x) AS u in an Alias. It is unwrapped and u is moved
    // onto the Unnest, so that UNNEST(x) AS u WITH OFFSET AS o ends as a single node with alias u
    // and offset alias o.
    if (alias->this_.is(Kind::Unnest)) {
      Expression unnest = std::move(alias->this_);
      auto& u = unnest.get<Kind::Unnest>();
      u.alias = std::move(alias->alias);
      u.with_ordinality = true;
      u.offset_alias = std::move(offset_alias);
      item = std::move(unnest);
      return {};
    }
  }
  if (auto* u = item.get_if<Kind::Unnest>()) {
    u->with_ordinality = true;
    u->offset_alias = std::move(offset_alias);
    return {};
  }
  return error_at(p, start, "WITH OFFSET requires UNNEST");
}

// Step E: ClickHouse (a, b) after an unaliased subquery.
void parse_clickhouse_subquery_columns(Parser& p, Expression& item) {
  if (!p.features().subquery_column_list || !p.check(TokenType::LParen)) return;
  auto* sub = item.get_if<Kind::Subquery>();
  // A subquery with an alias had its chance to take columns in the alias step, so only an
  // unaliased one is considered.
  if (sub == nullptr || sub->alias) return;
  // Shape check: name "," name ... ")".
  std::size_t i = 1;
  // Looks over the whole list before consuming a token, so a parenthesis that holds anything else
  // stays unread. For (a, b) the names are at offsets 1 and 3 and the separators at 2 and 4; the
  // closing one at 4 ends the check. An empty pair fails at offset 1.
  while (true) {
    const Token* t = p.token_at_offset(i);
    if (t == nullptr || !(is_name_token(t->token_type) || is_keyword_token_type(t->token_type))) return;
    const Token* sep = p.token_at_offset(i + 1);
    if (sep == nullptr) return;
    if (sep->token_type == TokenType::RParen) break;
    if (sep->token_type != TokenType::Comma) return;
    i += 2;
  }
  p.bump();  // (
  std::vector<ast::Identifier> columns;
  // The shape is already proven, so each token here is a name followed by a comma or the closing
  // parenthesis, and no error path is needed.
  while (!p.check(TokenType::RParen)) {
    const Token& t = *p.current();
    columns.push_back(identifier_from_token(p, t, false));
    p.bump();
    p.match(TokenType::Comma);
  }
  p.bump();  // )
  sub->column_aliases = std::move(columns);
}

// Step F: the alias after a second-position PIVOT or UNPIVOT.
Status parse_pivot_alias(Parser& p, Expression& item) {
  // Pointers to the alias and column fields of whichever node is present, so one body serves both
  // kinds. They point into the item, which must not be replaced while they are in use.
  std::optional<ast::Identifier>* alias_slot = nullptr;
  std::vector<ast::Identifier>* columns_slot = nullptr;
  if (auto* pv = item.get_if<Kind::Pivot>()) {
    alias_slot = &pv->alias;
    columns_slot = &pv->alias_columns;
  } else if (auto* u = item.get_if<Kind::Unpivot>()) {
    alias_slot = &u->alias;
    columns_slot = &u->alias_columns;
  } else {
    return {};
  }
  // An alias already given is never replaced by a later word; such a word
  // is left for the caller (and fails there).
  if (alias_slot->has_value()) return {};
  if (p.match(TokenType::As)) {
    TW_TRY(ast::Identifier alias, expect_alias_name(p));
    // The columns are parsed before either field is written, so a malformed list does not leave a
    // half-filled alias on the node.
    TW_TRY(std::vector<ast::Identifier> columns, parse_optional_identifier_list(p));
    *alias_slot = std::move(alias);
    *columns_slot = std::move(columns);
    return {};
  }
  if (!check_keyword_token(p) && (p.check(TokenType::Var) || p.check(TokenType::QuotedIdentifier))) {
    const Token& t = *p.current();
    ast::Identifier alias;
    alias.name = std::string(t.text());
    alias.quoted = t.token_type == TokenType::QuotedIdentifier;
    p.bump();
    TW_TRY(std::vector<ast::Identifier> columns, parse_optional_identifier_list(p));
    *alias_slot = std::move(alias);
    *columns_slot = std::move(columns);
  }
  return {};
}

// Step 23: the PartiQL AT index variable.
Status parse_at_index(Parser& p, Expression& item) {
  const std::size_t start = p.position;
  // Earlier steps have already tried AT as time travel and put the cursor back when the shape did
  // not fit, and the alias test refuses AT before a name. What is left here, as in t AS x AT i, is
  // the index variable.
  if (!p.match_identifier("AT")) return {};
  TW_TRY(std::string name, expect_identifier_name(p));
  Expression source;
  if (auto* table = item.get_if<Kind::Table>()) {
    // The index variable form keeps the table as a column path; a table that
    // already carries modifiers cannot be turned into one without losing them.
    if (!table->hints.empty() || table->table_sample || table->when || table->changes || table->version ||
        table->system_time || !table->partitions.empty() || table->final_ || table->identifier_func) {
      return error_at(p, start, "AT index variable cannot follow table hints, sampling or time travel");
    }
    // The qualified name is joined into one identifier with dots inside. For c.s.t AS x AT i the
    // result is an AtIndex over an Alias x over a Column named c.s.t, with i as its expression.
    std::string path;
    if (table->catalog) path += table->catalog->name + ".";
    if (table->schema) path += table->schema->name + ".";
    path += table->name.name;
    ast::Column column;
    column.name = plain_identifier(std::move(path));
    column.trailing_comments = std::move(table->trailing_comments);
    source = Expression::make<Kind::Column>(std::move(column));
    // The alias has to move to a wrapper because the Table record that held it is about to be
    // discarded. An unaliased table becomes the bare column.
    if (table->alias) {
      source = wrap_in_alias(std::move(source), std::move(*table->alias), std::move(table->column_aliases),
                             false, std::nullopt);
    }
  } else {
    source = std::move(item);
  }
  Rec<Kind::AtIndex> at;
  at.this_ = std::move(source);
  at.expression = identifier_node(plain_identifier(std::move(name)));
  item = Expression::make<Kind::AtIndex>(std::move(at));
  return {};
}

// Step 27: BigQuery INFORMATION_SCHEMA names.
void apply_information_schema(Parser& p, Expression& item) {
  if (!p.features().information_schema_names) return;
  auto* table = item.get_if<Kind::Table>();
  if (table == nullptr) return;
  // The name arrived as one identifier that already contains the dotted path, so there are no
  // parts to join. Only the alias is added, and it repeats the whole name.
  if (!table->schema && !table->catalog && !table->alias &&
      ascii_upper(table->name.name).find("INFORMATION_SCHEMA.") != std::string::npos) {
    table->alias = table->name;
    table->alias_explicit_as = true;
    return;
  }
  if (!table->schema || !word_equal(table->schema->name, "INFORMATION_SCHEMA")) return;
  // Joined before the fields are shifted below. With catalog ds, schema INFORMATION_SCHEMA and
  // name TABLES the result is the quoted name INFORMATION_SCHEMA.TABLES, schema ds, no catalog and
  // the alias TABLES.
  std::string joined = table->schema->name + "." + table->name.name;
  // Must run while the name is still the short one. It also has to come after the alias steps, or
  // this default would take the place that a written alias needs.
  if (!table->alias) {
    table->alias = plain_identifier(table->name.name);
    table->alias_explicit_as = true;
  }
  ast::Identifier name;
  name.name = std::move(joined);
  name.quoted = true;
  // The joined name covers the source from the start of the schema to the end of the table name.
  // If either part has no position the new name gets none.
  if (table->schema->span && table->name.span) {
    const Span& s = *table->schema->span;
    const Span& n = *table->name.span;
    name.span = Span{s.start, n.end, n.line, n.column};
  }
  table->name = std::move(name);
  table->schema = std::move(table->catalog);
  // Moving from the catalog does not by itself leave it empty, so it is cleared; otherwise the
  // table could seem to have both a schema and a leftover catalog.
  table->catalog.reset();
}

}  // namespace

// Tells whether a name written without AS would be read back as an alias in the given dialect. It
// runs the same predicate the parser uses, so the two cannot drift apart. columns_follow matters
// because some words, such as OPTION, are judged by whether a parenthesis comes next.
bool reads_as_bare_alias(DialectType dialect, std::string_view name, bool columns_follow) {
  std::string text(name);
  if (columns_follow) text += " (";
  auto tokens = tokenize_sql(*dialect_for_type(dialect).tokenizer_settings, text);
  if (!tokens.ok()) return false;
  ParserOptions options;
  options.dialect = dialect;
  const Parser p = Parser::from_owned_tokens(std::move(*tokens), options);
  // The name must survive as one token with the same text. A name such as a-b or one with a space
  // splits into several tokens and gives false; with columns one more token is expected for the
  // parenthesis.
  const std::size_t expected = columns_follow ? 2 : 1;
  if (p.tokens.size() != expected || p.tokens[0].text() != name) return false;
  return is_alias_without_as(p);
}

// ------------------------------------------------------------ public readers

bool is_unpivot_start(const Parser& p) {
  // Separates the clause from a table alias spelled UNPIVOT. UNPIVOT ( and UNPIVOT INCLUDE start
  // the clause; UNPIVOT before a comma or WHERE does not.
  if (!p.check(TokenType::Unpivot)) return false;
  if (p.check_next(TokenType::LParen)) return true;
  const Token* next = p.token_at_offset(1);
  if (next == nullptr) return false;
  return word_equal(next->text(), "INCLUDE") || word_equal(next->text(), "EXCLUDE");
}

// Called with the cursor just after the opening parenthesis. A name followed by a type keyword or
// another plain word counts as a definition, so a type the tokenizer knows only as a word still
// qualifies; a name before a comma or closing parenthesis does not.
bool is_column_definition_start(const Parser& p) {
  if (!is_name_token(p.peek_type()) || p.at_end()) return false;
  const Token* next = p.token_at_offset(1);
  if (next == nullptr) return false;
  const TokenType t = next->token_type;
  if (t == TokenType::RParen || t == TokenType::Comma) return false;
  return is_data_type_token(t) || t == TokenType::Identifier || t == TokenType::Var;
}

Result<std::vector<ast::Identifier>> parse_optional_identifier_list(Parser& p) {
  // No parenthesis gives an empty list and no error, so a caller cannot tell a missing list from
  // an empty pair.
  if (!p.match(TokenType::LParen)) return std::vector<ast::Identifier>{};
  return read_alias_names_to_rparen(p);
}

Result<std::optional<Expression>> parse_historical_data(Parser& p) {
  // AT, BEFORE and END are also ordinary words, so the clause counts only once the parenthesis, a
  // known kind, the arrow and a value have been seen. Any mismatch up to there rewinds to this
  // position and returns nothing, which lets later steps read AT as something else. An error
  // inside the value is passed on.
  const std::size_t start = p.position;
  if (!p.match_texts({"AT", "BEFORE", "END"})) return std::optional<Expression>{};
  // The matched word is available only as the previous token, so it is copied before the next
  // match moves the cursor. Upper-casing makes at and AT give the same node.
  std::string opening = ascii_upper(p.previous_token()->text());
  if (!p.match(TokenType::LParen) ||
      !p.match_texts({"OFFSET", "STATEMENT", "STREAM", "TIMESTAMP", "VERSION"})) {
    p.position = start;
    return std::optional<Expression>{};
  }
  std::string kind = ascii_upper(p.previous_token()->text());
  if (!p.match(TokenType::FArrow)) {
    p.position = start;
    return std::optional<Expression>{};
  }
  TW_TRY(std::optional<Expression> value, parse_comparison_operand(p));
  if (!value) {
    p.position = start;
    return std::optional<Expression>{};
  }
  p.match(TokenType::RParen);
  ast::HistoricalData data;
  data.this_ = identifier_node(plain_identifier(std::move(opening)));
  data.kind = std::move(kind);
  data.expression = std::move(*value);
  return std::optional<Expression>(Expression::make<Kind::HistoricalData>(std::move(data)));
}

Result<std::optional<Expression>> parse_changes_clause(Parser& p) {
  if (!p.match_text_seq({"CHANGES", "(", "INFORMATION", "=>"})) return std::optional<Expression>{};
  ast::Changes changes;
  if (!p.at_end() && !p.check(TokenType::RParen)) {
    TW_TRY(const Token* t, p.advance());
    changes.information = var_node(std::string(t->text()));
  }
  p.match(TokenType::RParen);
  // Up to two historical clauses may follow, as in CHANGES (INFORMATION => DEFAULT) AT (...) END
  // (...). The first one found fills at_before and the next fills end; each node keeps its own
  // opening word, and a missing clause leaves its field empty.
  TW_TRY(changes.at_before, parse_historical_data(p));
  TW_TRY(changes.end, parse_historical_data(p));
  return std::optional<Expression>(Expression::make<Kind::Changes>(std::move(changes)));
}

bool parser_detail::at_parenthesised_table_hints(const Parser& p) {
  if (!p.check(TokenType::LParen)) return false;
  // A bare parenthesis after a table is ambiguous, so the first word must be in the dialect's hint
  // set and be followed by a comma or closing parenthesis. Only the first word is checked; the
  // rest of the list is left to parse_table_hints.
  const Token* hint = p.token_at_offset(1);
  const Token* after = p.token_at_offset(2);
  if (hint == nullptr || after == nullptr || is_string_like_token(hint->token_type)) return false;
  if (after->token_type != TokenType::RParen && after->token_type != TokenType::Comma) return false;
  return statement_rules(p).parenthesised_table_hints.contains(hint->text());
}

Result<std::optional<Expression>> parse_table_hints(Parser& p) {
  // Collects one WITH or parenthesised list and then any number of index hints, returned as a
  // Tuple, or nothing if none was read. parse_table_modifiers calls this only after a hint
  // predicate has matched, which matters because WITH, USE, IGNORE and FORCE are consumed here
  // before what follows them is known.
  Rec<Kind::Tuple> result;
  if (p.match_text_seq({"WITH"}) || at_parenthesised_table_hints(p)) {
    if (p.match(TokenType::LParen)) {
      std::vector<Expression> items;
      while (true) {
        TW_TRY(std::optional<Expression> hint, parse_odbc_escape_expression(p));
        if (!hint) hint = parse_var_or_parameter_opt(p);
        if (!hint) {
          p.match(TokenType::RParen);
          break;
        }
        items.push_back(std::move(*hint));
        if (p.match(TokenType::Comma)) continue;
        p.match(TokenType::RParen);
        break;
      }
      if (!items.empty()) {
        // All hints of one parenthesised list share a single node, while each index hint below
        // becomes a node of its own. WITH (a, b) USE INDEX (i) therefore yields two entries, not
        // three.
        Rec<Kind::WithTableHint> with_hint;
        with_hint.expressions = std::move(items);
        result.expressions.push_back(Expression::make<Kind::WithTableHint>(std::move(with_hint)));
      }
    }
  }
  while (p.match_texts({"USE", "IGNORE", "FORCE"})) {
    Rec<Kind::IndexTableHint> hint;
    hint.this_ = identifier_node(plain_identifier(ascii_upper(p.previous_token()->text())));
    // INDEX and KEY are read alike, and which of them was written is not stored.
    p.match_texts({"INDEX", "KEY"});
    if (p.match_text("FOR")) {
      TW_TRY(const Token* target_token, p.advance());
      std::string target = ascii_upper(target_token->text());
      // ORDER and GROUP take their BY into the target. USE INDEX FOR ORDER BY (i) gives this_ USE,
      // target ORDER BY and the one expression i; any other target word is kept as it stands in
      // upper case.
      if ((target == "ORDER" || target == "GROUP") && p.match(TokenType::By)) target += " BY";
      hint.target = identifier_node(plain_identifier(std::move(target)));
    }
    if (p.match(TokenType::LParen)) {
      while (true) {
        if (p.check(TokenType::Identifier) || p.check(TokenType::QuotedIdentifier) ||
            p.check(TokenType::Var)) {
          const Token& t = *p.current();
          hint.expressions.push_back(
              identifier_node(identifier_from_token(p, t, t.token_type == TokenType::QuotedIdentifier)));
          p.bump();
        } else if (p.check_identifier_like() || p.check(TokenType::PrimaryKey)) {
          TW_TRY(const Token* t, p.advance());
          hint.expressions.push_back(identifier_node(plain_identifier(std::string(t->text()))));
        } else {
          // Reached with no name under the cursor. For an empty list, as in USE INDEX (), the hint
          // is kept with no expressions.
          p.match(TokenType::RParen);
          break;
        }
        if (p.match(TokenType::Comma)) {
          if (p.match(TokenType::RParen)) break;
          continue;
        }
        p.match(TokenType::RParen);
        break;
      }
    }
    result.expressions.push_back(Expression::make<Kind::IndexTableHint>(std::move(hint)));
  }
  if (result.expressions.empty()) return std::optional<Expression>{};
  return std::optional<Expression>(Expression::make<Kind::Tuple>(std::move(result)));
}

namespace {

// Tokens that start no modifier, alias or time-travel clause (every step
// below asks for another token or word), but that often follow a FROM item:
// the steps that read tokens can be passed over as a whole.
bool ends_table_modifiers(const Parser& p) {
  // A shortcut taken before the first step and again after the alias. A token may be listed only
  // if no step begins with it; otherwise its clause would be skipped without an error and left for
  // the caller.
  if (p.at_end()) return true;
  switch (p.peek_type()) {
    case TokenType::Comma:
    case TokenType::RParen:
    case TokenType::Semicolon:
    case TokenType::Eof:
    case TokenType::Where:
    case TokenType::On:
    case TokenType::Join:
    case TokenType::Inner:
    case TokenType::Left:
    case TokenType::Right:
    case TokenType::Full:
    case TokenType::Cross:
    case TokenType::Group:
    case TokenType::Order:
    case TokenType::Having:
      return true;
    default:
      return false;
  }
}

// Steps 25 and 27, the two that read no token, for an item that
// `ends_table_modifiers` has ended.
Expression end_table_modifiers(Parser& p, Expression item, bool only) {
  // Repeats the steps that depend on the item and not on the next token. They must run on the
  // shortcut too, or a plain FROM ONLY t would lose its mark. If the token-free steps of the main
  // reader change, this function must change with them.
  if (only) {
    if (auto* table = item.get_if<Kind::Table>()) table->only = true;
  }
  apply_information_schema(p, item);
  return item;
}

}  // namespace

Result<Expression> parse_table_modifiers(Parser& p, Expression item, bool only) {
  // Most plain items leave here or at the same test after the alias. The item is taken by value
  // and handed back, perhaps as another kind of node, so callers must use the result and not what
  // they passed in.
  if (ends_table_modifiers(p)) return end_table_modifiers(p, std::move(item), only);
  const bool system_time_after_alias = p.features().system_time_after_alias;
  // 1. A star directly after the item.
  p.match(TokenType::Star);
  // 2. CHANGES.
  if (p.check_text("CHANGES")) {
    // The start is saved because the whole clause is consumed before the item's kind is known. The
    // text test alone is not enough: if the full opening is not there, nothing is stored and the
    // word can still become an alias.
    const std::size_t start = p.position;
    TW_TRY(std::optional<Expression> changes, parse_changes_clause(p));
    if (changes) {
      auto* table = item.get_if<Kind::Table>();
      if (table == nullptr) return error_at(p, start, kTimeTravelNeedsTable);
      table->changes = std::move(changes->get<Kind::Changes>());
    }
  }
  // 3. Dremio AT TIMESTAMP / AT SNAPSHOT.
  if (p.features().at_snapshot && p.check_identifier("AT") &&
      (reads(p, 1, "TIMESTAMP") || reads(p, 1, "SNAPSHOT"))) {
    // Tried before the general AT step because this form has no parenthesis and arrow, so
    // parse_historical_data would turn it down and the words would drift on to the later steps.
    const std::size_t start = p.position;
    p.bump();
    if (p.at_end()) return p.end_of_input_error();
    const bool snapshot = word_equal(p.peek_text(), "SNAPSHOT");
    p.bump();
    TW_TRY(std::optional<Expression> value, parse_comparison_operand(p));
    if (!value) return p.error_at_current("Expected Dremio time travel expression");
    TW_CHECK(
        store_version(p, start, item, make_version(snapshot ? "VERSION" : "TIMESTAMP", std::move(*value))));
  }
  // 4. AT / BEFORE historical data.
  if (p.check(TokenType::Before) || p.check_text("AT")) {
    // An empty result is not an error here. The cursor is back on the word, which can still be an
    // alias or, for AT, the index variable.
    const std::size_t start = p.position;
    TW_TRY(std::optional<Expression> when, parse_historical_data(p));
    if (when) TW_CHECK(store_when(p, start, item, std::move(*when)));
  }
  // 5. FOR SYSTEM_TIME, full form.
  if (!system_time_after_alias && at_for_system_time(p)) {
    // Skipped where system_time_after_alias is set. There the clause is left for the later FOR
    // SYSTEM_TIME step, which reads the AS OF form only.
    const std::size_t start = p.position;
    TW_TRY(std::string text, parse_for_system_time(p));
    TW_CHECK(store_system_time(p, start, item, std::move(text)));
  }
  // 6. FOR VERSION / FOR TIMESTAMP AS OF.
  if (p.check(TokenType::For) && (reads(p, 1, "VERSION") || reads(p, 1, "TIMESTAMP"))) {
    const std::size_t start = p.position;
    p.bump();
    std::string word = ascii_upper(p.peek_text());
    p.bump();
    if (!p.match(TokenType::As) || !p.match_text("OF")) {
      return p.error_at_current("Expected AS OF in time travel clause");
    }
    TW_TRY(std::optional<Expression> value, parse_comparison_operand(p));
    if (!value) return p.error_at_current("Expected time travel expression");
    TW_CHECK(store_version(p, start, item, make_version(std::move(word), std::move(*value))));
  }
  // 7. TIMESTAMP AS OF / VERSION AS OF.
  if ((p.check_text("TIMESTAMP") || p.check_text("VERSION")) && p.check_next(TokenType::As) &&
      reads(p, 2, "OF")) {
    // All three tokens were checked before any was consumed, so a table aliased as version or
    // timestamp is not mistaken for this clause. The two bumps below pass AS and OF.
    const std::size_t start = p.position;
    TW_TRY(std::string word, p.next_token_text());
    p.bump();
    p.bump();
    TW_TRY(std::optional<Expression> value, parse_comparison_operand(p));
    if (!value) return p.error_at_current("Expected time travel expression");
    TW_CHECK(store_version(p, start, item, make_version(ascii_upper(word), std::move(*value))));
  }
  // 8. PARTITION (p0, p1).
  if (p.features().partition_after_table && p.check(TokenType::Partition) &&
      p.check_next(TokenType::LParen)) {
    // The opening keyword and parenthesis are both known from the test, so they are skipped
    // unchecked. At least one name is required, and a trailing comma is an error.
    const std::size_t start = p.position;
    p.bump();
    p.bump();
    std::vector<ast::Identifier> partitions;
    while (true) {
      TW_TRY(ast::Identifier name, expect_identifier(p));
      partitions.push_back(std::move(name));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
    auto* table = item.get_if<Kind::Table>();
    if (table == nullptr) return error_at(p, start, "PARTITION list requires a table name");
    table->partitions = std::move(partitions);
  }
  // 9. Sampling, first position.
  TW_CHECK(parse_sampling(p, item, false));
  // 10, 11. Table hints and index hints.
  if (at_with_hints(p, item)) TW_CHECK(read_hints_into(p, item));
  // When WITH (...) comes first, the call above also takes the index hints behind it, so this line
  // serves index hints that stand alone.
  if (at_index_hints(p, item)) TW_CHECK(read_hints_into(p, item));
  // 12. INDEXED BY / NOT INDEXED.
  TW_CHECK(parse_indexed_by(p, item));
  // 13. PIVOT.
  if (p.check(TokenType::Pivot) && p.check_next(TokenType::LParen)) TW_CHECK(parse_pivot_step(p, item));
  // 14. UNPIVOT or MATCH_RECOGNIZE.
  if (is_unpivot_start(p)) {
    // Either clause may follow a PIVOT read just above, but MATCH_RECOGNIZE is not tried on an
    // item that is already a pivot or unpivot.
    TW_CHECK(parse_unpivot_step(p, item));
  } else if (p.check(TokenType::MatchRecognize) && !item.is(Kind::Pivot) && !item.is(Kind::Unpivot)) {
    p.bump();
    TW_TRY(item, parse_match_recognize(p, std::optional<Expression>(std::move(item))));
  }
  // 15. The alias.
  if (p.check(TokenType::As)) {
    // The alias goes to whatever the item is now. In t PIVOT (...) AS p the name p belongs to the
    // pivot node and not to the table inside it.
    TW_CHECK(parse_alias_with_as(p, item));
  } else {
    TW_CHECK(parse_alias_without_as(p, item));
  }
  if (ends_table_modifiers(p)) return end_table_modifiers(p, std::move(item), only);
  // 16. BigQuery WITH OFFSET.
  TW_CHECK(parse_with_offset(p, item));
  // 17. DuckDB AT / BEFORE after the alias.
  if (p.features().at_before_after_alias && (p.check(TokenType::Before) || p.check_identifier("AT"))) {
    // The same clause as in the earlier AT / BEFORE step, now behind the alias, as in t AS x AT
    // (VERSION => 3). Without an alias that earlier step has already read it.
    const std::size_t start = p.position;
    TW_TRY(std::optional<Expression> when, parse_historical_data(p));
    if (when) TW_CHECK(store_when(p, start, item, std::move(*when)));
  }
  // 18. ClickHouse subquery column list, FINAL.
  parse_clickhouse_subquery_columns(p, item);
  if (p.features().final_modifier && p.check(TokenType::Final)) {
    const std::size_t start = p.position;
    p.bump();
    auto* table = item.get_if<Kind::Table>();
    if (table == nullptr) return error_at(p, start, "FINAL requires a table name");
    table->final_ = true;
  }
  // 19. INDEXED BY / NOT INDEXED, second position (SQLite's own).
  TW_CHECK(parse_indexed_by(p, item));
  // 20. Hints, second position (added to those already read).
  if (at_with_hints(p, item)) TW_CHECK(read_hints_into(p, item));
  if (at_index_hints(p, item)) TW_CHECK(read_hints_into(p, item));
  // 21. PIVOT or UNPIVOT, second position.
  if (p.check(TokenType::Pivot)) {
    // PIVOT without a parenthesis is left unread, so it reaches the caller as an unexpected word
    // and is not dropped.
    if (p.check_next(TokenType::LParen)) TW_CHECK(parse_pivot_step(p, item));
  } else if (is_unpivot_start(p)) {
    TW_CHECK(parse_unpivot_step(p, item));
  }
  // 22. The alias of a PIVOT or UNPIVOT.
  TW_CHECK(parse_pivot_alias(p, item));
  // 23. AT index variable.
  TW_CHECK(parse_at_index(p, item));
  // 24. Sampling, second position.
  TW_CHECK(parse_sampling(p, item, true));
  // 25. ONLY.
  if (only) {
    // Applied late, so it acts on the final item. An item that is no longer a table, for example
    // after a pivot, is returned without the mark.
    if (auto* table = item.get_if<Kind::Table>()) table->only = true;
  }
  // 26. FOR SYSTEM_TIME AS OF, second position.
  if (at_for_system_time(p)) {
    // Needed for dialects that write the clause after the alias. Unlike the first position it
    // accepts AS OF alone, and any other form is an error.
    const std::size_t start = p.position;
    consume_for_system_time(p);
    if (!p.match(TokenType::As) || !p.match_text("OF")) {
      return p.error_at_current("Expected AS OF after FOR SYSTEM_TIME");
    }
    const std::size_t from = p.position;
    scan_operand(p, in_end_set_t2);
    std::string operand = p.join_token_texts(from, p.position);
    TW_CHECK(store_system_time(p, start, item, "FOR SYSTEM_TIME AS OF " + operand));
  }
  // 27. BigQuery INFORMATION_SCHEMA.
  apply_information_schema(p, item);
  return item;
}

}  // namespace tarnwick
