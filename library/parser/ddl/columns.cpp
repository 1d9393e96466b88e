// Column definitions: the column name and type, then its attributes and
// inline constraints in the order written (the order is kept in
// `constraint_order` so that the column can be written back as it was).
#include "parser/ddl/columns.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/ddl/raw_text.h"
#include "parser/expressions/expressions.h"
#include "parser/types/data_types.h"
#include "tokens/tokenizer.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {

using parser_detail::boolean_node;
using parser_detail::identifier_node;
using CK = ast::ColumnConstraintKind;

namespace {

// Looks ahead without moving. Callers step over the pair themselves with `position += 2`, so a
// failed test leaves both tokens for the next branch.
bool token_pair(const Parser& p, TokenType a, TokenType b) { return p.check(a) && p.check_next(b); }

// parse_primary under one depth step and stack growth.
Result<Expression> guarded_primary(Parser& p) {
  return guarded(p, [&p]() { return parse_primary(p); });
}

Result<Expression> stacked_expression(Parser& p) {
  return stacked([&p]() { return parse_expression(p); });
}

Result<Expression> stacked_unary(Parser& p) {
  return stacked([&p]() { return parse_unary(p); });
}

// A boolean expression without the ternary and assignment levels.
Result<Expression> disjunction(Parser& p) {
  // parse_disjunction may succeed with nothing. That is turned into an error here, so callers can
  // use the result as an expression without a test.
  TW_TRY(auto e, parse_disjunction(p));
  if (!e) return p.error_at_current("Expected expression");
  return std::move(*e);
}

// "(" tokens ")" skipped, the inner tokens returned as text.
Result<std::string> skip_parenthesized(Parser& p) {
  // For `(a(b))` the depth starts at 1 for the outer "(", rises to 2 at the inner one, falls to 1
  // at the first ")" and to 0 at the last. The outer pair is not part of the returned text.
  TW_TRY(const Token* open, p.expect(TokenType::LParen));
  (void)open;
  const std::size_t start = p.position;
  std::size_t depth = 1;
  while (!p.at_end() && p.peek_type() != TokenType::Eof) {
    if (p.check(TokenType::LParen)) ++depth;
    // The depth is lowered only when the token is ")", because `&&` stops before the decrement
    // otherwise. The break comes before the bump, so the closing ")" stays out of the text and is
    // consumed by the expect below. Input that ends too early fails at that expect.
    if (p.check(TokenType::RParen) && --depth == 0) break;
    p.bump();
  }
  std::string text = p.join_token_texts(start, p.position);
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  (void)close;
  return text;
}

// Entered after AS, with the cursor on "(". Besides the expression, it reads the storage word and
// what may follow PERSISTED.
Status parse_computed_column(Parser& p, ast::ColumnDef& def) {
  TW_TRY(const Token* open, p.expect(TokenType::LParen));
  (void)open;
  TW_TRY(Expression e, stacked_expression(p));
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  (void)close;
  ast::ComputedColumn cc;
  cc.expression = std::move(e);
  if (p.match_identifier("STORED")) {
    cc.persisted = true;
    cc.persistence_kind = "STORED";
  } else if (p.match_identifier("VIRTUAL")) {
    cc.persistence_kind = "VIRTUAL";
  } else if (p.match_identifier("PERSISTED")) {
    cc.persisted = true;
    cc.persistence_kind = "PERSISTED";
    // NOT NULL directly after PERSISTED belongs to the computed column and is kept in `cc`. It
    // does not reach the attribute loop, so `def.nullable` is not changed and no NotNull entry is
    // added to the order.
    if (token_pair(p, TokenType::Not, TokenType::Null)) {
      p.position += 2;
      cc.not_null = true;
    } else if (!p.at_end() && !p.check(TokenType::Comma) && !p.check(TokenType::RParen) &&
               (is_name_token(p.peek_type()) || p.check_identifier_like() ||
                is_non_reserved_token_type(p.peek_type()))) {
      TW_TRY(ast::DataType t, parse_guarded_data_type(p));
      cc.data_type = std::move(t);
    }
  }
  // The node goes into `constraints` and its kind into `constraint_order`. The two pushes belong
  // together: without the second, the place of this node among the other attributes would be lost.
  def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::ComputedColumn{std::move(cc)}));
  def.constraint_order.push_back(CK::ComputedColumn);
  return {};
}

// Entered after GENERATED. ALWAYS or BY DEFAULT [ON NULL] comes first, then AS, and the next token
// chooses the form: "(" for a computed column, IDENTITY, or ROW. `always` and `on_null` are stored
// by the identity forms.
Status parse_generated_column(Parser& p, ast::ColumnDef& def) {
  bool always = false;
  bool on_null = false;
  if (p.match(TokenType::Always)) {
    always = true;
  } else {
    TW_TRY(const Token* by, p.expect(TokenType::By));
    (void)by;
    TW_TRY(const Token* d, p.expect(TokenType::Default));
    (void)d;
    // ON NULL is read only after BY DEFAULT; after ALWAYS the parser goes straight to AS.
    if (token_pair(p, TokenType::On, TokenType::Null)) {
      p.position += 2;
      on_null = true;
    }
  }
  TW_TRY(const Token* as, p.expect(TokenType::As));
  (void)as;
  if (p.check(TokenType::LParen)) {
    // The lambda is called on the spot. An error inside it leaves the lambda first, and the outer
    // TW_TRY then passes it on.
    TW_TRY(Expression e, [&p]() -> Result<Expression> {
      p.bump();
      TW_TRY(Expression inner, stacked_expression(p));
      TW_TRY(const Token* close, p.expect(TokenType::RParen));
      (void)close;
      return inner;
    }());
    ast::ComputedColumn cc;
    cc.expression = std::move(e);
    if (p.match_identifier("STORED")) {
      cc.persisted = true;
      cc.persistence_kind = "STORED";
    } else if (p.match_identifier("VIRTUAL")) {
      cc.persistence_kind = "VIRTUAL";
    }
    def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::ComputedColumn{std::move(cc)}));
    def.constraint_order.push_back(CK::ComputedColumn);
    return {};
  }
  if (p.match(TokenType::Identity)) {
    ast::GeneratedAsIdentity g;
    g.always = always;
    g.on_null = on_null;
    if (p.match(TokenType::LParen)) {
      // Redshift's IDENTITY(seed, step): the values by place, no option
      // words.
      const TokenType first = p.peek_type();
      // A number or a sign as the first token means values by place: `IDENTITY(-5, 2)` gives start
      // -5 and increment 2, and `IDENTITY(1)` leaves the increment unset. Option words such as
      // START go on to the loop below.
      if (first == TokenType::Number || first == TokenType::Dash || first == TokenType::Plus) {
        TW_TRY(g.start, stacked_unary(p));
        if (p.match(TokenType::Comma)) {
          TW_TRY(g.increment, stacked_unary(p));
        }
        TW_CHECK(p.expect(TokenType::RParen));
        def.constraints.push_back(
            ast::ColumnConstraint(ast::ColumnConstraint::GeneratedAsIdentity{std::move(g)}));
        def.constraint_order.push_back(CK::GeneratedAsIdentity);
        return {};
      }
      for (;;) {
        // At the end of the input this expect fails and its error is returned. Without the test,
        // the loop would go on bumping with no ")" left to find.
        if (p.at_end() || p.check(TokenType::Eof)) {
          TW_TRY(const Token* close, p.expect(TokenType::RParen));
          (void)close;
        }
        if (p.match(TokenType::RParen)) break;
        if (p.match(TokenType::Start)) {
          // WITH after START and BY after INCREMENT are optional, so the results of these matches
          // are not used.
          p.match(TokenType::With);
          TW_TRY(g.start, stacked_unary(p));
        } else if (p.match(TokenType::Increment)) {
          p.match(TokenType::By);
          TW_TRY(g.increment, stacked_unary(p));
        } else if (p.match(TokenType::Minvalue)) {
          TW_TRY(g.minvalue, stacked_unary(p));
        } else if (p.match(TokenType::Maxvalue)) {
          TW_TRY(g.maxvalue, stacked_unary(p));
        } else if (p.match(TokenType::Cycle)) {
          g.cycle = true;
        } else if (token_pair(p, TokenType::No, TokenType::Cycle)) {
          p.position += 2;
          g.cycle = false;
        } else {
          // Steps over one token that is not a known option. Commas between options are passed
          // this way too, so they need no branch of their own.
          p.bump();
        }
      }
    }
    def.constraints.push_back(
        ast::ColumnConstraint(ast::ColumnConstraint::GeneratedAsIdentity{std::move(g)}));
    def.constraint_order.push_back(CK::GeneratedAsIdentity);
    return {};
  }
  if (p.match(TokenType::Row)) {
    ast::GeneratedAsRow r;
    if (p.match(TokenType::Start)) {
      r.start = true;
    } else {
      // After ROW, a word other than START has to be END. END is recorded by leaving `r.start`
      // unchanged.
      TW_TRY(const Token* end, p.expect(TokenType::End));
      (void)end;
    }
    r.hidden = p.match_identifier("HIDDEN");
    def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::GeneratedAsRow{r}));
    def.constraint_order.push_back(CK::GeneratedAsRow);
    return {};
  }
  // Where the dialect allows it, the expression may stand without parentheses. This comes after
  // the IDENTITY and ROW tests, since those words could otherwise be read as the start of an
  // expression.
  if (p.features().generated_without_parens) {
    TW_TRY(Expression e, stacked_expression(p));
    ast::ComputedColumn cc;
    cc.expression = std::move(e);
    def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::ComputedColumn{std::move(cc)}));
    def.constraint_order.push_back(CK::ComputedColumn);
    return {};
  }
  ast::GeneratedAsIdentity g;
  g.always = always;
  g.on_null = on_null;
  def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::GeneratedAsIdentity{std::move(g)}));
  def.constraint_order.push_back(CK::GeneratedAsIdentity);
  return {};
}

// Attribute words that are accepted and not kept.
bool skip_column_attribute(Parser& p) {
  // The word after NOT is checked before anything is consumed, so that another NOT clause stays
  // whole for its own reader.
  if (p.check(TokenType::Not) &&
      (p.check_next_identifier("DEFERRABLE") || p.check_next_identifier("CASESPECIFIC"))) {
    p.position += 2;
    return true;
  }
  if (p.match_identifier("DEFERRABLE") || p.match_identifier("DEFERRED") || p.match_identifier("IMMEDIATE"))
    return true;
  // INITIALLY IMMEDIATE is how a constraint is checked without it;
  // INITIALLY DEFERRED, which moves the check to the commit, is not read.
  if (p.check_identifier("INITIALLY") && p.check_next_identifier("IMMEDIATE")) {
    p.position += 2;
    return true;
  }
  if (p.match_identifier("CHARACTER")) {
    p.match(TokenType::Set);
    if (p.check(TokenType::Identifier) || p.check(TokenType::Var)) p.bump();
    return true;
  }
  return p.match_identifier("UPPERCASE") || p.match_identifier("CASESPECIFIC");
}

// The AUTO_INCREMENT / IDENTITY values: ( start [, increment] ), then START,
// INCREMENT, ORDER and NOORDER in any order.
Status parse_auto_increment_values(Parser& p, ast::ColumnDef& def) {
  // With `(10, 5)` the start is 10 and the increment 5. The words that follow write to the same
  // fields, so `(10, 5) START 20` ends with start 20 and increment 5.
  if (p.match(TokenType::LParen)) {
    TW_TRY(def.auto_increment_start, guarded_primary(p));
    if (p.match(TokenType::Comma)) {
      TW_TRY(def.auto_increment_increment, guarded_primary(p));
    }
    TW_TRY(const Token* close, p.expect(TokenType::RParen));
    (void)close;
  }
  for (;;) {
    if (p.match_text("START")) {
      TW_TRY(def.auto_increment_start, guarded_primary(p));
    } else if (p.match_text("INCREMENT")) {
      TW_TRY(def.auto_increment_increment, guarded_primary(p));
    } else if (p.match(TokenType::Order)) {
      def.auto_increment_order = true;
    } else if (p.match_identifier("NOORDER")) {
      // `auto_increment_order` becomes true for ORDER and false for NOORDER, and is left alone
      // when neither is written. If both are given, the later one holds.
      def.auto_increment_order = false;
    } else {
      // The first token that is not one of the four words ends the clause. It is not consumed,
      // because it may begin the next attribute; a bare AUTO_INCREMENT comes straight here.
      return {};
    }
  }
}

// NOT ENFORCED after a column's key, where the dialect's keys are all so.
void skip_not_enforced(Parser& p) {
  // The words are accepted and not recorded. For a primary key this runs before
  // parse_column_characteristics, which would otherwise store them as an `enforced` setting.
  if (p.features().column_keys_not_enforced) p.match_text_seq({"NOT", "ENFORCED"});
}

// The characteristics written after one of a column's constraints, kept
// with it (absent when none is written; a later run adds to an earlier one).
void parse_column_characteristics(Parser& p, std::optional<ast::ConstraintModifiers>& kept) {
  // Starts from what was kept before, so UNIQUE followed later by a second UNIQUE adds to the same
  // record and does not clear it.
  ast::ConstraintModifiers m = kept.value_or(ast::ConstraintModifiers{});
  bool read = false;
  while (parse_constraint_characteristic(p, m)) read = true;
  // Written back only when something was read. Otherwise the optional would become present though
  // no characteristic was written.
  if (read) kept = std::move(m);
}

}  // namespace

// Call this after the CHECK has been pushed to `constraints`, because the count taken here
// includes it. The first check keeps its name and characteristics in fields of the column; later
// ones use `later_checks`, where check number n has index n - 2.
void keep_check_extras(Parser& p, ast::ColumnDef& def, std::optional<std::string> name) {
  std::size_t checks = 0;
  for (const auto& k : def.constraints) checks += k.is<ast::ColumnConstraint::Check>() ? 1 : 0;
  if (checks <= 1) {
    if (name) def.check_constraint_name = std::move(name);
    parse_column_characteristics(p, def.check_modifiers);
    return;
  }
  std::optional<ast::ConstraintModifiers> modifiers;
  parse_column_characteristics(p, modifiers);
  // A later check with nothing to keep adds no entry, so `later_checks` can be shorter than the
  // number of later checks.
  if (!name && !modifiers) return;
  // For a third check the count is 3: the list is resized to 2 and index 1 is filled. If the
  // second check had neither name nor characteristics, the resize creates its empty entry at index
  // 0, so the places still match.
  def.later_checks.resize(checks - 1);
  def.later_checks[checks - 2].name = std::move(name);
  def.later_checks[checks - 2].modifiers = std::move(modifiers);
}

namespace {

// CONSTRAINT name, then the constraint it names.
Status parse_named_column_attribute(Parser& p, ast::ColumnDef& def) {
  // A quoted constraint name keeps its quotes in the kept text.
  const bool quoted = p.check(TokenType::QuotedIdentifier);
  TW_TRY(std::string name, expect_plain_identifier_name(p));
  if (quoted) name = quoted_name_text(p, name);
  if (p.match(TokenType::References)) {
    TW_TRY(ast::ForeignKeyRef ref, parse_references(p));
    // A foreign key carries its name in its own node. UNIQUE, NOT NULL and PRIMARY KEY are flags
    // of the column, so their names go into separate fields of `def`.
    ref.constraint_name = std::move(name);
    def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::References{std::move(ref)}));
    def.constraint_order.push_back(CK::References);
    skip_not_enforced(p);
  } else if (p.match(TokenType::Unique)) {
    def.unique = true;
    def.unique_constraint_name = std::move(name);
    if (p.match_text_seq({"NULLS", "NOT", "DISTINCT"})) def.unique_nulls_not_distinct = true;
    def.constraint_order.push_back(CK::Unique);
    parse_column_characteristics(p, def.unique_modifiers);
  } else if (token_pair(p, TokenType::Not, TokenType::Null)) {
    p.position += 2;
    def.nullable = false;
    def.not_null_constraint_name = std::move(name);
    def.constraint_order.push_back(CK::NotNull);
    parse_column_characteristics(p, def.not_null_modifiers);
  } else if (token_pair(p, TokenType::PrimaryKey, TokenType::Key)) {
    p.position += 2;
    def.primary_key = true;
    def.primary_key_constraint_name = std::move(name);
    def.constraint_order.push_back(CK::PrimaryKey);
    skip_not_enforced(p);
    parse_column_characteristics(p, def.primary_key_modifiers);
  } else if (p.match(TokenType::Check)) {
    if (p.match(TokenType::LParen)) {
      TW_TRY(Expression cond, parse_expression_stacked(p));
      TW_TRY(const Token* close, p.expect(TokenType::RParen));
      (void)close;
      // The push has to come before keep_check_extras, which counts the checks to find where the
      // name belongs.
      def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::Check{std::move(cond)}));
    } else if (p.features().engine_codec_and_projection_ddl) {
      TW_TRY(Expression cond, disjunction(p));
      def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::Check{std::move(cond)}));
    } else {
      // As for an unnamed CHECK: without its condition the check would be
      // written back as a bare CHECK.
      return p.error_at_current("Expected ( after CHECK");
    }
    def.constraint_order.push_back(CK::Check);
    keep_check_extras(p, def, std::move(name));
  } else if (p.check(TokenType::Default)) {
    // A named DEFAULT has no place for its name in the column record: the
    // name would be lost, so the definition is refused instead.
    return p.error_at_current("Constraint names are not supported on DEFAULT");
  } else {
    // A name followed by no constraint it could name would be dropped:
    // refuse it.
    return p.error_at_current("Expected a constraint after CONSTRAINT name");
  }
  return {};
}

Status parse_ephemeral(Parser& p, ast::ColumnDef& def) {
  // Tells whether the attribute ends here: at a list delimiter, at the end of the input, or at
  // CODEC, TTL or COMMENT, which open the next attribute. It is used twice, before the value and
  // before a late type.
  auto at_stop = [&p]() {
    return p.at_end() || p.check(TokenType::RParen) || p.check(TokenType::Comma) || p.check(TokenType::Eof) ||
           p.check_identifier("CODEC") || p.check_identifier("TTL") || p.check(TokenType::Comment);
  };
  if (at_stop()) {
    // `ephemeral` is an optional within an optional. This sets the outer one with an empty inner
    // one, meaning EPHEMERAL was written without a value; a column without the word leaves the
    // outer one unset.
    def.ephemeral = std::optional<Expression>();
    return {};
  }
  TW_TRY(auto value, parse_comparison_operand(p));
  def.ephemeral = std::optional<Expression>(value ? std::move(*value) : Expression::make<Kind::Null>());
  // When EPHEMERAL stands directly after the name, parse_column_def has marked the column as
  // untyped. A type may still follow the value, and reading it clears `no_type`.
  if (def.no_type && !at_stop()) {
    TW_TRY(def.data_type, parse_guarded_data_type(p));
    def.no_type = false;
  }
  return {};
}

// The TiDB AUTO_RANDOM attributes written inside executable comments.
Status read_auto_random_comments(Parser& p, ast::ColumnDef& def) {
  // The bodies are taken from the tokens next to the cursor, which does not move in this loop. It
  // therefore ends only because take_executable_comments leaves none of the returned comments
  // behind for the next pass.
  for (;;) {
    std::vector<std::string> bodies = take_executable_comments(p, TidbOptionContext::InColumn);
    if (bodies.empty()) return {};
    for (const std::string& body : bodies) {
      // Catches a second comment and also an AUTO_RANDOM that was read earlier as a plain
      // attribute, since both fill the same field.
      if (def.auto_random) return p.error_at_current("Duplicate AUTO_RANDOM column attribute");
      // The body is parsed by a parser of its own, so the cursor of the outer statement is not
      // touched.
      TW_TRY(Parser nested, new_executable_comment_parser(p, body));
      if (!nested.match_identifier("AUTO_RANDOM")) {
        return nested.error_at_current("Expected AUTO_RANDOM in executable comment");
      }
      TW_TRY(ast::TiDBAutoRandom args, parse_auto_random_args(nested, true));
      // The whole body has to be used up. Words after the arguments are an error, because the
      // comment has been taken from its token and they would be lost.
      if (!nested.at_end() && nested.peek_type() != TokenType::Eof) {
        return nested.error_at_current("Unexpected tokens after AUTO_RANDOM");
      }
      def.auto_random = args;
      def.constraint_order.push_back(CK::AutoRandom);
    }
  }
}

// One attribute of the loop; false when none starts at the cursor.
Result<bool> parse_column_attribute(Parser& p, ast::ColumnDef& def) {
  // This one feature decides several branches below: how DEFAULT is read, whether CHECK may stand
  // without parentheses, whether FORMAT is a column attribute, and whether the dictionary words
  // and SETTINGS are known.
  const bool clickhouse = p.features().engine_codec_and_projection_ddl;
  if (token_pair(p, TokenType::Not, TokenType::Null)) {
    p.position += 2;
    def.nullable = false;
    def.constraint_order.push_back(CK::NotNull);
    parse_column_characteristics(p, def.not_null_modifiers);
    return true;
  }
  // NULL and NOT NULL write the same field, so the later one decides `nullable`, while
  // `constraint_order` records both.
  if (p.match(TokenType::Null)) {
    def.nullable = true;
    def.constraint_order.push_back(CK::Null);
    return true;
  }
  // The PrimaryKey token covers the word PRIMARY and a separate Key token follows, hence the pair
  // and the two steps. ForeignKey is handled the same way below.
  if (token_pair(p, TokenType::PrimaryKey, TokenType::Key)) {
    p.position += 2;
    def.primary_key = true;
    if (p.match(TokenType::Asc)) {
      def.primary_key_order = ast::PrimaryKeyOrder::Asc;
    } else if (p.match(TokenType::Desc)) {
      def.primary_key_order = ast::PrimaryKeyOrder::Desc;
    }
    def.constraint_order.push_back(CK::PrimaryKey);
    skip_not_enforced(p);
    parse_column_characteristics(p, def.primary_key_modifiers);
    return true;
  }
  // Once CONSTRAINT is consumed, an attribute has to follow: the called function either reads one
  // or returns an error, so the result here is true or a failure.
  if (p.match(TokenType::Constraint)) {
    TW_CHECK(parse_named_column_attribute(p, def));
    return true;
  }
  if (p.match(TokenType::Unique)) {
    def.unique = true;
    if (p.match_text_seq({"NULLS", "NOT", "DISTINCT"})) def.unique_nulls_not_distinct = true;
    def.constraint_order.push_back(CK::Unique);
    parse_column_characteristics(p, def.unique_modifiers);
    return true;
  }
  if (p.match(TokenType::Check)) {
    if (p.match(TokenType::LParen)) {
      TW_TRY(Expression cond, stacked_expression(p));
      TW_TRY(const Token* close, p.expect(TokenType::RParen));
      (void)close;
      def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::Check{std::move(cond)}));
      def.constraint_order.push_back(CK::Check);
    } else if (p.features().engine_codec_and_projection_ddl) {
      TW_TRY(Expression cond, disjunction(p));
      def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::Check{std::move(cond)}));
      def.constraint_order.push_back(CK::Check);
    } else {
      // CHECK without a condition would vanish from the definition.
      return p.error_at_current("Expected ( after CHECK");
    }
    keep_check_extras(p, def, std::nullopt);
    return true;
  }
  // Without the feature the word is not consumed. The false argument marks the attribute as
  // written in plain text and not inside an executable comment.
  if (p.features().auto_random_table_options && p.match_identifier("AUTO_RANDOM")) {
    TW_TRY(def.auto_random, parse_auto_random_args(p, false));
    def.constraint_order.push_back(CK::AutoRandom);
    return true;
  }
  // The flag is set before the values are read, and the values are optional, so a bare
  // AUTO_INCREMENT has the flag with start and increment unset.
  if (p.match(TokenType::AutoIncrement) || p.match_text("IDENTITY")) {
    def.auto_increment = true;
    def.constraint_order.push_back(CK::AutoIncrement);
    TW_CHECK(parse_auto_increment_values(p, def));
    return true;
  }
  if (p.match(TokenType::Default)) {
    // A later DEFAULT replaces an earlier one: the column keeps one default,
    // recorded where its value was read.
    if (def.default_) std::erase(def.constraint_order, CK::Default);
    if (clickhouse) {
      TW_TRY(def.default_, parse_expression_stacked(p));
    } else {
      // A unary operand leaves the words after it for the attribute loop: in `DEFAULT 0 NOT NULL`
      // the default is 0 and the next step reads NOT NULL.
      TW_TRY(def.default_, stacked_unary(p));
    }
    // The entry is added after the value was read, and the erase above removed an older one, so
    // the order holds one Default at most.
    def.constraint_order.push_back(CK::Default);
    return true;
  }
  if (token_pair(p, TokenType::ForeignKey, TokenType::Key)) {
    p.position += 2;
    TW_TRY(const Token* refs, p.expect(TokenType::References));
    (void)refs;
    TW_TRY(ast::ForeignKeyRef ref, parse_references(p));
    // Tells `FOREIGN KEY REFERENCES t` from a plain `REFERENCES t`, which otherwise gives the same
    // node.
    ref.has_foreign_key_keywords = true;
    def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::References{std::move(ref)}));
    def.constraint_order.push_back(CK::References);
    skip_not_enforced(p);
    return true;
  }
  if (p.match(TokenType::Collate)) {
    TW_TRY(ast::Identifier first, expect_identifier(p));
    std::string text = first.name;
    // A dotted collation becomes one identifier whose text holds the dots. A quoted later part
    // keeps its quotes within that text, as in `pg_catalog."C"`, so that a dot or capital inside
    // it is not mistaken for plain text.
    while (p.match(TokenType::Dot)) {
      TW_TRY(ast::Identifier part, expect_identifier(p));
      text.push_back('.');
      if (part.quoted) {
        append_quoted_name(p, text, part.name);
      } else {
        text += part.name;
      }
    }
    def.constraints.push_back(
        ast::ColumnConstraint(ast::ColumnConstraint::Collate{make_identifier(std::move(text))}));
    def.constraint_order.push_back(CK::Collate);
    return true;
  }
  if (p.match(TokenType::Comment)) {
    TW_TRY(std::string text, p.expect_string());
    def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::Comment{std::move(text)}));
    def.constraint_order.push_back(CK::Comment);
    return true;
  }
  if (p.match(TokenType::References)) {
    TW_TRY(ast::ForeignKeyRef ref, parse_references(p));
    def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::References{std::move(ref)}));
    def.constraint_order.push_back(CK::References);
    skip_not_enforced(p);
    return true;
  }
  if (p.match(TokenType::Generated)) {
    TW_CHECK(parse_generated_column(p, def));
    return true;
  }
  // The second word is needed, because ON also opens ON CONFLICT among the characteristics.
  if (token_pair(p, TokenType::On, TokenType::Update)) {
    p.position += 2;
    TW_TRY(def.on_update, stacked_unary(p));
    def.constraint_order.push_back(CK::OnUpdate);
    return true;
  }
  // VISIBLE sets a field and adds nothing to `constraint_order`, so its place among the other
  // attributes is not kept. FORMAT, TITLE, COMPRESS, CODEC and TTL below work the same way.
  if (p.match_identifier("VISIBLE")) {
    def.visible = true;
    return true;
  }
  if (p.match_identifier("INVISIBLE")) {
    def.visible = false;
    return true;
  }
  // ENCODE is accepted in all dialects and ENCODING only with the feature. Both end in the same
  // field.
  if (p.match_identifier("ENCODE") || (p.features().column_encoding_clause && p.match_text("ENCODING"))) {
    TW_TRY(def.encoding, expect_identifier_name(p));
    def.constraint_order.push_back(CK::Encode);
    return true;
  }
  if (!clickhouse && p.match(TokenType::Format)) {
    TW_TRY(def.format, p.expect_string());
    return true;
  }
  if (p.match_identifier("TITLE")) {
    TW_TRY(def.title, p.expect_string());
    return true;
  }
  if (p.match_identifier("INLINE")) {
    p.match_identifier("LENGTH");
    // Remembers where the number starts, so that the range error below points at the number and
    // not at the token after it.
    const std::size_t at = p.position;
    TW_TRY(std::int64_t n, p.expect_number());
    // The limit is the largest value of 32 bits: 4294967295 is accepted and 4294967296 refused.
    // Without the test the cast below would turn the latter into 0.
    if (n < 0 || n > 0xFFFFFFFFLL) {
      p.position = at;
      return p.error_at_current("Expected a non-negative INLINE LENGTH");
    }
    def.inline_length = static_cast<std::uint32_t>(n);
    return true;
  }
  if (p.match_identifier("COMPRESS")) {
    // There are three forms: a list, a single string, or the bare word. `COMPRESS` and `COMPRESS
    // ()` both store an empty list, which differs from the unset field of a column without the
    // word.
    if (p.match(TokenType::LParen)) {
      std::vector<Expression> values;
      if (!p.check(TokenType::RParen)) {
        TW_TRY(values, parse_argument_list(p));
      }
      TW_TRY(const Token* close, p.expect(TokenType::RParen));
      (void)close;
      def.compress = std::move(values);
    } else if (p.check(TokenType::String)) {
      TW_TRY(Expression value, guarded_primary(p));
      std::vector<Expression> values;
      values.push_back(std::move(value));
      def.compress = std::move(values);
    } else {
      def.compress = std::vector<Expression>();
    }
    return true;
  }
  // CHARACTER, UPPERCASE and CASESPECIFIC have to be matched before the call of
  // skip_column_attribute at the end, which takes the same words and drops them.
  if (p.match_identifier("CHARACTER")) {
    p.match(TokenType::Set);
    TW_TRY(def.character_set, expect_identifier_name(p));
    return true;
  }
  if (p.match_identifier("UPPERCASE")) {
    def.uppercase = true;
    return true;
  }
  if (p.match_identifier("CASESPECIFIC")) {
    def.casespecific = true;
    return true;
  }
  if (p.match_text_seq({"NOT", "FOR", "REPLICATION"})) {
    def.not_for_replication = true;
    return true;
  }
  // Sets the flag to false, which is different from leaving it unset when the word does not
  // appear.
  if (p.check(TokenType::Not) && p.check_next_identifier("CASESPECIFIC")) {
    p.position += 2;
    def.casespecific = false;
    return true;
  }
  // Both `TAG (…)` and `WITH TAG (…)` are read. The token after WITH is tested for null before its
  // text is used, and a WITH followed by something else is left alone.
  if (p.check_text("TAG") ||
      (p.check(TokenType::With) && p.token_at_offset(1) && word_equal(p.token_at_offset(1)->text(), "TAG"))) {
    // One step for WITH if it is there, then one for TAG, which leaves the cursor on the "(" that
    // parse_tag_list expects.
    if (p.check(TokenType::With)) p.bump();
    p.bump();
    TW_TRY(std::vector<Expression> tags, parse_tag_list(p));
    ast::ColumnConstraint::Tags t;
    t._0.expressions = std::move(tags);
    def.constraints.push_back(ast::ColumnConstraint(std::move(t)));
    def.constraint_order.push_back(CK::Tags);
    return true;
  }
  if (p.match(TokenType::As)) {
    if (p.check(TokenType::LParen)) TW_CHECK(parse_computed_column(p, def));
    return true;
  }
  if (p.match_identifier("CODEC")) {
    // The codec is kept as the text between the parentheses and not parsed. STATISTICS below is
    // read in the same way, but its text is dropped.
    TW_TRY(def.codec, skip_parenthesized(p));
    return true;
  }
  if (p.match_identifier("STATISTICS")) {
    TW_TRY(std::string ignored, skip_parenthesized(p));
    (void)ignored;
    return true;
  }
  if (p.match_identifier("EPHEMERAL")) {
    TW_CHECK(parse_ephemeral(p, def));
    return true;
  }
  // MATERIALIZED before VIEW is not a column attribute, so the word is left unread there.
  if (p.check(TokenType::Materialized) && !p.check_next(TokenType::View)) {
    p.bump();
    TW_TRY(def.materialized_expr, disjunction(p));
    return true;
  }
  if (p.match_identifier("ALIAS")) {
    TW_TRY(def.alias_expr, disjunction(p));
    return true;
  }
  // These are ordinary words that could mean something else in another dialect, so they are tried
  // only with the feature.
  if (clickhouse) {
    if (p.match_identifier("EXPRESSION")) {
      TW_TRY(def.dictionary_expression, disjunction(p));
      return true;
    }
    for (std::string_view flag : {"HIERARCHICAL", "IS_OBJECT_ID", "INJECTIVE", "BIDIRECTIONAL"}) {
      if (p.match_identifier(flag)) {
        def.dictionary_flags.emplace_back(flag);
        return true;
      }
    }
  }
  if (p.match_identifier("TTL")) {
    TW_TRY(def.ttl_expr, parse_expression_stacked(p));
    return true;
  }
  if (clickhouse && token_pair(p, TokenType::Settings, TokenType::LParen)) {
    // Steps over SETTINGS alone; skip_parenthesized expects the "(" itself.
    p.bump();
    TW_TRY(std::string ignored, skip_parenthesized(p));
    (void)ignored;
    return true;
  }
  // The last resort: words that are accepted but not kept. Its false ends the attribute loop in
  // parse_column_def, with the cursor on the token that no branch knew.
  return skip_column_attribute(p);
}

}  // namespace

// Makes the attribute reader, which is local to this file, available outside it, for a caller that
// runs its own loop. False means that no attribute starts at the cursor.
Result<bool> parse_column_attribute_step(Parser& p, ast::ColumnDef& def) {
  return parse_column_attribute(p, def);
}

Result<ast::ColumnDef> parse_column_def(Parser& p) {
  const bool clickhouse = p.features().engine_codec_and_projection_ddl;
  ast::ColumnDef def;
  if (clickhouse) {
    TW_TRY(def.name, expect_identifier(p));
    // A dotted name such as `n.a` becomes one column name, "n.a". Parts after the first dot may
    // also be keywords.
    while (p.match(TokenType::Dot)) {
      TW_TRY(ast::Identifier part, expect_identifier_or_keyword(p));
      def.name.name += '.';
      def.name.name += part.name;
      // The span grows with each part: the start stays that of the first part, and the end, line
      // and column come from the latest. If either span is missing, the name gets none, since half
      // a span would point at the wrong text.
      if (def.name.span && part.span) {
        def.name.span = Span{def.name.span->start, part.span->end, part.span->line, part.span->column};
      } else {
        def.name.span.reset();
      }
    }
  } else {
    TW_TRY(def.name, expect_identifier_or_keyword(p));
  }

  bool typed = true;
  // A name directly before "," or ")" has no type, as in the list `(a, b)`. The delimiter is left
  // for the caller.
  if (p.check(TokenType::RParen) || p.check(TokenType::Comma)) {
    typed = false;
  } else if (p.check(TokenType::As)) {
    def.data_type = ast::DataType(ast::DataType::Custom{});
    p.bump();
    if (p.check(TokenType::LParen)) TW_CHECK(parse_computed_column(p, def));
    // `name AS (…)` is complete once the computed column has been read. The type modifiers and the
    // attribute loop below do not run for it.
    return def;
  } else if (clickhouse && (p.check(TokenType::Default) || p.check(TokenType::Materialized) ||
                            p.check_identifier("ALIAS") || p.check_identifier("EPHEMERAL"))) {
    typed = false;
  }
  if (typed) {
    TW_TRY(def.data_type, parse_guarded_data_type(p));
  } else {
    // The empty custom type only fills the field; `no_type` is what tells later code that no type
    // was written. parse_ephemeral may still replace both.
    def.data_type = ast::DataType(ast::DataType::Custom{});
    def.no_type = true;
  }

  // The words may come in any order and be repeated. SIGNED is consumed without being recorded.
  for (;;) {
    if (p.match_identifier("UNSIGNED")) {
      def.unsigned_ = true;
    } else if (p.match_identifier("ZEROFILL")) {
      def.zerofill = true;
    } else if (!p.match_identifier("SIGNED")) {
      break;
    }
  }
  if (p.match_identifier("OPTIONS")) {
    TW_TRY(def.options, parse_ternary_list_to_rparen(p));
  }
  for (;;) {
    // Runs before each attribute, and so also before the step that finds none. A comment after the
    // last attribute is read that way too.
    if (p.features().auto_random_table_options) TW_CHECK(read_auto_random_comments(p, def));
    TW_TRY(bool more, parse_column_attribute(p, def));
    if (!more) break;
  }
  return def;
}

Result<ast::ReferentialAction> parse_referential_action(Parser& p) {
  if (p.match(TokenType::Cascade)) return ast::ReferentialAction::Cascade;
  // SET alone is not consumed: the second word is checked first, so with another word after it the
  // error below points at SET.
  if (token_pair(p, TokenType::Set, TokenType::Null)) {
    p.position += 2;
    return ast::ReferentialAction::SetNull;
  }
  if (token_pair(p, TokenType::Set, TokenType::Default)) {
    p.position += 2;
    return ast::ReferentialAction::SetDefault;
  }
  if (p.match(TokenType::Restrict)) return ast::ReferentialAction::Restrict;
  if (p.match(TokenType::No)) {
    // ACTION is optional: `ON DELETE NO` and `ON DELETE NO ACTION` give the same value.
    if (p.check(TokenType::Var) && word_equal(p.peek_text(), "ACTION")) p.bump();
    return ast::ReferentialAction::NoAction;
  }
  return p.error_at_current("Expected CASCADE, SET NULL, SET DEFAULT, RESTRICT, or NO ACTION");
}

namespace {

std::optional<ast::ForeignKeyMatch> read_match_type(Parser& p) {
  // FULL has a token type of its own, while SIMPLE and PARTIAL come as ordinary words and are
  // compared by their text.
  if (p.match(TokenType::Full)) return ast::ForeignKeyMatch::Full;
  if (p.check(TokenType::Identifier) || p.check(TokenType::Var)) {
    const std::string_view word = p.peek_text();
    p.bump();
    if (word_equal(word, "SIMPLE")) return ast::ForeignKeyMatch::Simple;
    if (word_equal(word, "PARTIAL")) return ast::ForeignKeyMatch::Partial;
  }
  return std::nullopt;
}

}  // namespace

// Entered after REFERENCES. The column list is optional, and MATCH may stand before or after the
// ON clauses. What the returned reference records about their order lets it be written back as it
// was.
Result<ast::ForeignKeyRef> parse_references(Parser& p) {
  ast::ForeignKeyRef ref;
  TW_TRY(ref.table, parse_table_ref(p));
  if (p.match(TokenType::LParen)) {
    TW_TRY(ref.columns, parse_identifier_list(p));
    TW_TRY(const Token* close, p.expect(TokenType::RParen));
    (void)close;
  }
  if (p.match(TokenType::Match)) ref.match_type = read_match_type(p);
  bool actions = false;
  // Either order of the two ON clauses is read, each clause once. `on_update_first` is set when ON
  // UPDATE leads, even if no ON DELETE follows.
  if (token_pair(p, TokenType::On, TokenType::Delete)) {
    p.position += 2;
    TW_TRY(ref.on_delete, parse_referential_action(p));
    actions = true;
    if (token_pair(p, TokenType::On, TokenType::Update)) {
      p.position += 2;
      TW_TRY(ref.on_update, parse_referential_action(p));
    }
  } else if (token_pair(p, TokenType::On, TokenType::Update)) {
    p.position += 2;
    TW_TRY(ref.on_update, parse_referential_action(p));
    actions = true;
    ref.on_update_first = true;
    if (token_pair(p, TokenType::On, TokenType::Delete)) {
      p.position += 2;
      TW_TRY(ref.on_delete, parse_referential_action(p));
    }
  }
  // A second look for MATCH, made only when none was stored above. `actions` then tells whether an
  // ON clause came before it.
  if (!ref.match_type && p.match(TokenType::Match)) {
    ref.match_after_actions = actions;
    ref.match_type = read_match_type(p);
  }
  // DEFERRABLE and INITIALLY DEFERRED / IMMEDIATE, in either order.
  for (;;) {
    if (p.match_identifier("DEFERRABLE")) {
      ref.deferrable = true;
    } else if (p.check(TokenType::Not) && p.check_next_identifier("DEFERRABLE")) {
      p.position += 2;
      ref.deferrable = false;
    } else if (p.check_identifier("INITIALLY") && p.check_next_identifier("DEFERRED")) {
      p.position += 2;
      ref.initially_deferred = true;
    } else if (p.check_identifier("INITIALLY") && p.check_next_identifier("IMMEDIATE")) {
      p.position += 2;
      ref.initially_deferred = false;
    } else {
      // The only way out of the loop. If a setting is given twice, the later one holds; settings
      // not written stay unset.
      return ref;
    }
  }
}

// Reads one characteristic into the record. False means nothing was consumed, which
// parse_column_characteristics depends on: it calls this until false, and the next attribute must
// then still be intact.
bool parse_constraint_characteristic(Parser& p, ast::ConstraintModifiers& m) {
  if (p.check(TokenType::Not)) {
    if (p.check_next_identifier("ENFORCED")) {
      m.enforced = false;
    } else if (p.check_next_identifier("DEFERRABLE")) {
      m.deferrable = false;
    } else {
      // In `UNIQUE NOT NULL` this leaves the cursor on NOT, so that NOT NULL is read as an
      // attribute of its own.
      return false;
    }
    p.position += 2;
    return true;
  }
  if (p.match_identifier("ENFORCED")) {
    m.enforced = true;
    return true;
  }
  if (p.match_identifier("DEFERRABLE")) {
    m.deferrable = true;
    return true;
  }
  if (p.check_identifier("INITIALLY")) {
    if (p.check_next_identifier("DEFERRED")) {
      m.initially_deferred = true;
    } else if (p.check_next_identifier("IMMEDIATE")) {
      m.initially_deferred = false;
    } else {
      return false;
    }
    p.position += 2;
    return true;
  }
  if (p.check(TokenType::On) && p.check_next_identifier("CONFLICT")) {
    // The position of ON is kept because two words are consumed before the resolution is known. If
    // no known word follows, the cursor goes back there and false keeps its meaning.
    const std::size_t at = p.position;
    p.position += 2;
    // The view points at string literals, so it stays valid until it is copied below. The stored
    // word is in upper case however it was written.
    std::string_view resolution;
    if (p.match(TokenType::Rollback)) {
      resolution = "ROLLBACK";
    } else if (p.match_identifier("ABORT")) {
      resolution = "ABORT";
    } else if (p.match_identifier("FAIL")) {
      resolution = "FAIL";
    } else if (p.match(TokenType::Ignore)) {
      resolution = "IGNORE";
    } else if (p.match(TokenType::Replace)) {
      resolution = "REPLACE";
    } else {
      p.position = at;
      return false;
    }
    m.on_conflict = std::string(resolution);
    return true;
  }
  return false;
}

// Entered on the "(", and at least one `name = value` is required. The value is a primary, so the
// comma and the ")" are left for this loop.
Result<std::vector<Expression>> parse_tag_list(Parser& p) {
  TW_TRY(const Token* open, p.expect(TokenType::LParen));
  (void)open;
  std::vector<Expression> tags;
  for (;;) {
    TW_TRY(std::string name, expect_identifier_name(p));
    TW_TRY(const Token* eq, p.expect(TokenType::Eq));
    (void)eq;
    TW_TRY(Expression value, guarded_primary(p));
    ast::Property prop;
    prop.this_ = identifier_node(make_identifier(std::move(name)));
    prop.value_ = std::move(value);
    tags.push_back(Expression::make<Kind::Property>(std::move(prop)));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  (void)close;
  return tags;
}

// Collects from both sides of the cursor, since a comment between two tokens may hang on the
// earlier one as trailing or on the later one as leading. The earlier token comes first, which
// keeps the order of the source text.
std::vector<std::string> take_executable_comments(Parser& p, TidbOptionContext context) {
  std::vector<std::string> bodies;
  // Only tokens that have comments are touched: asking for the lists to
  // change moves a token's text out of line.
  if (p.position > 0 && p.position <= p.tokens.size() &&
      !p.tokens[p.position - 1].trailing_comments().empty()) {
    for (auto& b : take_tidb_option_comments(p.tokens[p.position - 1].mutable_trailing_comments(), context)) {
      bodies.push_back(std::move(b));
    }
  }
  if (p.position < p.tokens.size() && !p.tokens[p.position].comments().empty()) {
    for (auto& b : take_tidb_option_comments(p.tokens[p.position].mutable_comments(), context)) {
      bodies.push_back(std::move(b));
    }
  }
  return bodies;
}

// The settings start from the base tokenizer and add the backtick as an identifier quote, so names
// in the body can be quoted as TiDB does.
Result<Parser> new_executable_comment_parser(const Parser& p, std::string_view body) {
  TokenizerSettings settings = base_tokenizer_settings();
  settings.identifier_quotes.insert(U'`', U'`');
  settings.nested_comments = false;
  TW_TRY(std::vector<Token> tokens, tokenize_sql(settings, body));
  ParserOptions options;
  options.limits = p.limits();
  options.dialect = DialectType::TiDB;
  // The tokens are moved into the new parser, since the local vector ends with this function. The
  // outer limits and guard state are handed on, so the body does not start with fresh ones.
  return Parser::from_owned_tokens(std::move(tokens), options, p.guard_state);
}

Result<ast::TiDBAutoRandom> parse_auto_random_args(Parser& p, bool executable_comment) {
  ast::TiDBAutoRandom r;
  r.executable_comment = executable_comment;
  // Without parentheses both values stay unset. `(5)` sets the shard bits to 5, and `(5, 54)` also
  // sets the range bits to 54.
  if (!p.match(TokenType::LParen)) return r;
  TW_TRY(std::int64_t shard, p.expect_number());
  // The value has to fit the unsigned 32-bit field before the cast below. This tests the size
  // only, not which numbers of bits the database accepts.
  if (shard < 0 || shard > 0xFFFFFFFFLL) {
    return p.error_at_current("AUTO_RANDOM shard bits must be a non-negative integer");
  }
  r.shard_bits = static_cast<std::uint32_t>(shard);
  if (p.match(TokenType::Comma)) {
    TW_TRY(std::int64_t range, p.expect_number());
    if (range < 0 || range > 0xFFFFFFFFLL) {
      return p.error_at_current("AUTO_RANDOM range bits must be a non-negative integer");
    }
    r.range_bits = static_cast<std::uint32_t>(range);
  }
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  (void)close;
  return r;
}

}  // namespace tarnwick
