// ALTER TABLE SET and UNSET actions (tags, stage options, key = value
// parameters, table properties, locations and formats, PostgreSQL
// attributes, parenthesised option lists) and the SYSTEM_VERSIONING and
// DATA_DELETION options.
#include <utility>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/ddl/alter_table.h"
#include "parser/ddl/alter_table_internal.h"
#include "parser/ddl/raw_text.h"
#include "text.h"

namespace tarnwick {

namespace {

using alter_detail::Action;
using alter_detail::RawCollect;

// Both tests are needed because the cursor can run past the last token or rest on an explicit Eof
// token. parse_retention_period relies on this before it takes a token as the unit word.
bool at_end_or_eof(const Parser& p) { return p.at_end() || p.check(TokenType::Eof); }

// A name extended by ".part" while a dot follows.
Result<std::string> dotted_name(Parser& p) {
  // The first name is required. The parts are joined into one string, so `db.sch.cost` comes back
  // as "db.sch.cost". A dot with no name after it is an error, not a shorter name. Both TAG forms,
  // SET and UNSET, read their tag names here.
  TW_TRY(std::string name, expect_identifier_name(p));
  while (p.match(TokenType::Dot)) {
    TW_TRY(std::string part, expect_identifier_name(p));
    name += "." + part;
  }
  return name;
}

// One stage option value: a literal, a boolean or a bare word; none for a
// token that ends the value or names the next option.
std::optional<Expression> parse_stage_option_value(Parser& p) {
  // None is an answer, not an error, and it leaves the cursor where it was.
  // parse_stage_option_list depends on that: inside a parenthesised value list it stops there, and
  // for a single value it falls back to the raw token text.
  switch (p.peek_type()) {
    case TokenType::String:
      return parse_string_literal_opt(p);
    case TokenType::Number:
      return parse_number_literal(p);
    case TokenType::True:
      p.bump();
      return parser_detail::boolean_node(true);
    case TokenType::False:
      p.bump();
      return parser_detail::boolean_node(false);
    case TokenType::RParen:
    case TokenType::Comma:
    case TokenType::Eq:
    case TokenType::Eof:
      return std::nullopt;
    default:
      break;
  }
  // A word with "=" after it is the name of the next option, so in `A = (x B = 1` the B is not
  // taken as a second value. Strings, numbers and booleans are returned above without this look
  // ahead.
  if (p.at_end() || p.check_next(TokenType::Eq)) return std::nullopt;
  std::string text(p.peek_text());
  p.bump();
  return parser_detail::var_node(std::move(text));
}

// Option names can be words that the tokenizer gives a keyword type of their own, so a token with
// another type is judged by its characters. Strings and quoted identifiers are refused first,
// because their text could pass the character test as well.
bool is_option_name(const Token& t) {
  if (t.token_type == TokenType::Identifier || t.token_type == TokenType::Var) return true;
  if (t.token_type == TokenType::String || t.token_type == TokenType::QuotedIdentifier) return false;
  const std::string_view text = t.text();
  // An empty text would pass the loop below without a single test, so it has to be refused here.
  if (text.empty()) return false;
  // The ranges are plain ASCII and do not depend on the locale. One character outside letters,
  // digits and underscore, such as a hyphen or a byte of a non-ASCII letter, refuses the whole
  // token.
  for (char c : text) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) return false;
  }
  return true;
}

// [=] ( NAME = value ... ): the options as a Tuple of Property nodes; none
// without "(" or without any option.
Result<std::optional<Expression>> parse_stage_option_list(Parser& p) {
  using R = std::optional<Expression>;
  p.match(TokenType::Eq);
  // R() is a success that holds no expression. The callers store it in the action as "no options",
  // which is different from a parse error.
  if (!p.match(TokenType::LParen)) return R();
  ast::Tuple options;
  while (!p.at_end() && !p.check(TokenType::RParen) && !p.check(TokenType::Eof)) {
    // An option needs both the name and the "=" after it. No comma is read between options: `A = 1
    // B = 2` gives two properties, and a token that does not open another option ends the loop
    // without an error.
    if (!is_option_name(p.peek()) || !p.check_next(TokenType::Eq)) break;
    std::string name(p.peek_text());
    // Steps over the name and the "=", both checked just above. The name is copied before the
    // cursor moves.
    p.position += 2;
    std::optional<Expression> value;
    // A value may itself be a list: `N = ('a', 'b')` becomes a Tuple of two values. The comma is
    // optional, so `('a' 'b')` gives the same Tuple, and `()` gives an empty Tuple, not a missing
    // value.
    if (p.match(TokenType::LParen)) {
      ast::Tuple values;
      while (!p.at_end() && !p.check(TokenType::Eof)) {
        if (p.match(TokenType::RParen)) break;
        auto v = parse_stage_option_value(p);
        // A token that gives no value ends the list: the loop never stands
        // still.
        if (!v) break;
        values.expressions.push_back(std::move(*v));
        p.match(TokenType::Comma);
      }
      value = Expression::make<Kind::Tuple>(std::move(values));
    } else {
      value = parse_stage_option_value(p);
      if (!value) {
        TW_TRY(std::string text, p.next_token_text());
        value = parser_detail::var_node(std::move(text));
      }
    }
    ast::Property property;
    property.this_ = parser_detail::var_node(std::move(name));
    property.value_ = std::move(value);
    options.expressions.push_back(Expression::make<Kind::Property>(std::move(property)));
  }
  p.match(TokenType::RParen);
  // `()` and no parentheses at all both come back as none, so a caller cannot tell them apart.
  if (options.expressions.empty()) return R();
  return R(Expression::make<Kind::Tuple>(std::move(options)));
}

// key = value, ... with keys read by `read_key`.
template <class ReadKey>
Result<std::vector<std::tuple<std::string, Expression>>> parse_assignments(Parser& p, ReadKey&& read_key,
                                                                           bool default_word) {
  // The pairs stay in the order written and a repeated key is kept as a second pair. At least one
  // pair is required, since the body runs before the comma is tested. `read_key` has to leave the
  // cursor on the "=".
  std::vector<std::tuple<std::string, Expression>> pairs;
  do {
    TW_TRY(std::string key, read_key(p));
    TW_CHECK(p.expect(TokenType::Eq));
    // DEFAULT has its own token type. When the caller asks for it, the word is taken here and kept
    // as a bare DEFAULT; the PROPERTIES form passes true. With false the word goes to the
    // expression parser like other values.
    if (default_word && p.match(TokenType::Default)) {
      pairs.emplace_back(std::move(key), parser_detail::var_node("DEFAULT"));
      // In a do-while, `continue` jumps to the condition, so the comma is still read: `a =
      // DEFAULT, b = 1` gives two pairs.
      continue;
    }
    TW_TRY(Expression value, parse_expression_stacked(p));
    pairs.emplace_back(std::move(key), std::move(value));
  } while (p.match(TokenType::Comma));
  return pairs;
}

// ( option, ... ) after SET (: SYSTEM_VERSIONING, DATA_DELETION or any
// expression. A trailing comma is accepted.
Result<Action> parse_set_options(Parser& p) {
  // parse_set_action has already stepped over both SET and "(", so the cursor stands on the first
  // option or on ")". An empty pair of parentheses gives an action with no expressions.
  Action::SetOptions set;
  if (!p.check(TokenType::RParen)) {
    while (true) {
      // These two words are tested before the general expression because each has a syntax of its
      // own, with a nested option list after ON. They are checked and not consumed, since the
      // property parsers begin by stepping over the word themselves.
      if (p.check_identifier("SYSTEM_VERSIONING")) {
        TW_TRY(Expression e, parse_system_versioning_property(p));
        set.expressions.push_back(std::move(e));
      } else if (p.check_identifier("DATA_DELETION")) {
        TW_TRY(Expression e, parse_data_deletion_property(p));
        set.expressions.push_back(std::move(e));
      } else {
        TW_TRY(Expression e, parse_expression_stacked(p));
        set.expressions.push_back(std::move(e));
      }
      // For `(a, )` the comma is consumed, the ")" is seen and the loop ends, so the expect below
      // still finds its ")". Without the second test the loop would try to read an option from the
      // ")".
      if (!p.match(TokenType::Comma) || p.check(TokenType::RParen)) break;
    }
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return Action(std::move(set));
}

Result<Action> parse_table_properties(Parser& p) {
  TW_CHECK(p.expect(TokenType::LParen));
  Action::SetTableProperties set;
  if (!p.check(TokenType::RParen)) {
    while (true) {
      // Key and value are read as primaries, not as full expressions. A full expression could take
      // `'k' = 'v'` whole as one comparison and leave no "=" for the expect that follows.
      TW_TRY(Expression key, parse_primary_guarded(p));
      TW_CHECK(p.expect(TokenType::Eq));
      TW_TRY(Expression value, parse_primary_guarded(p));
      set.properties.emplace_back(std::move(key), std::move(value));
      if (!p.match(TokenType::Comma) || p.check(TokenType::RParen)) break;
    }
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return Action(std::move(set));
}

// Options of the (...) lists of SYSTEM_VERSIONING and DATA_DELETION: after
// "(", each option is read by `option`, which returns false for a word it
// does not know (that one token is skipped). An option given twice keeps
// its last value.
template <class Option>
Status parse_property_option_list(Parser& p, Option&& option) {
  // Has to be entered with the cursor on "(", which both callers check. The first step takes that
  // "(" and later ones take the comma, so an empty list and a trailing comma both end at the ")"
  // test.
  while (true) {
    p.bump();  // the "(" or the ","
    if (p.check(TokenType::RParen)) break;
    TW_TRY(bool known, option());
    // Only the one token is skipped. In `(FOO, RETENTION_PERIOD = 1 DAY)` the word FOO is passed
    // over and the next option is read. With `(FOO = 1)` the "=" is neither a comma nor ")", so
    // the expect after the loop reports an error.
    if (!known) p.bump();
    if (!p.check(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return {};
}

}  // namespace

// Joins an optional number and the word after it into one bare word: `7 DAYS` gives "7 DAYS" and
// `INFINITE` gives "INFINITE". The number and its unit are not kept apart in the node.
Result<Expression> parse_retention_period(Parser& p) {
  std::string text;
  if (p.check(TokenType::Number)) {
    auto number = parse_number_literal(p);
    if (number) {
      const auto* lit = number->get_if<Kind::Literal>();
      // The digits are taken as the literal's own text, so no conversion changes how they were
      // written. Each pointer is tested before use; if the literal is not of the number kind, the
      // text stays empty.
      const auto* digits = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
      if (digits) text = digits->_0 + " ";
    }
  }
  if (!at_end_or_eof(p)) {
    text += p.peek_text();
    p.bump();
  }
  return parser_detail::var_node(std::move(text));
}

// Entered with the cursor on the DATA_DELETION word itself, which the first step consumes.
Result<Expression> parse_data_deletion_property(Parser& p) {
  p.bump();
  TW_CHECK(p.expect(TokenType::Eq));
  ast::DataDeletionProperty d;
  bool on = false;
  // ON can come as a keyword token or as a plain word, so both are tried.
  if (p.match_identifier("ON") || p.match(TokenType::On)) {
    on = true;
  } else {
    p.match_identifier("OFF");
  }
  // `on` is set in both cases: OFF is recorded as false. parse_system_versioning_property differs
  // here, since its OFF leaves `on` unset.
  d.on = parser_detail::boolean_node(on);
  if (p.check(TokenType::LParen)) {
    // The lambda fills `d` by reference while the list is read, so `d` may be moved into the node
    // only after this call has returned.
    TW_CHECK(parse_property_option_list(p, [&]() -> Result<bool> {
      if (p.match_identifier("FILTER_COLUMN")) {
        TW_CHECK(p.expect(TokenType::Eq));
        TW_TRY(std::string name, expect_identifier_name(p));
        d.filter_column = parser_detail::column_node(parser_detail::plain_identifier(std::move(name)));
        return true;
      }
      if (p.match_identifier("RETENTION_PERIOD")) {
        TW_CHECK(p.expect(TokenType::Eq));
        TW_TRY(d.retention_period, parse_retention_period(p));
        return true;
      }
      return false;
    }));
  }
  return Expression::make<Kind::DataDeletionProperty>(std::move(d));
}

// Entered with the cursor on the SYSTEM_VERSIONING word. `on` is set for ON alone; if a "("
// follows the "=" directly, the list is read and `on` stays unset.
Result<Expression> parse_system_versioning_property(Parser& p) {
  p.bump();
  TW_CHECK(p.expect(TokenType::Eq));
  ast::WithSystemVersioningProperty v;
  // OFF takes no option list. The node is returned at once with its fields at their defaults, and
  // whatever follows is left to the caller.
  if (p.match_identifier("OFF")) return Expression::make<Kind::WithSystemVersioningProperty>(std::move(v));
  if (p.match(TokenType::On) || p.match_identifier("ON")) v.on = parser_detail::boolean_node(true);
  if (p.check(TokenType::LParen)) {
    TW_CHECK(parse_property_option_list(p, [&]() -> Result<bool> {
      if (p.match_identifier("HISTORY_TABLE")) {
        TW_CHECK(p.expect(TokenType::Eq));
        TW_TRY(ast::TableRef table, parse_table_ref(p));
        v.this_ = Expression::make<Kind::Table>(std::move(table));
        return true;
      }
      if (p.match_identifier("DATA_CONSISTENCY_CHECK")) {
        TW_CHECK(p.expect(TokenType::Eq));
        TW_TRY(std::string name, expect_identifier_name(p));
        // The word is put in upper case, so `all` and `ALL` give the same identifier in the tree.
        v.data_consistency =
            parser_detail::identifier_node(parser_detail::plain_identifier(ascii_upper(name)));
        return true;
      }
      if (p.match_identifier("HISTORY_RETENTION_PERIOD")) {
        TW_CHECK(p.expect(TokenType::Eq));
        TW_TRY(Expression period, parse_retention_period(p));
        v.retention_period = std::move(period);
        return true;
      }
      return false;
    }));
  }
  return Expression::make<Kind::WithSystemVersioningProperty>(std::move(v));
}

namespace alter_detail {

// Entered with the cursor still on SET, unlike parse_unset_action. The forms are tried in order:
// fixed words first, then `name = value`, and last the raw text. A new fixed form belongs before
// the `name =` test, which would otherwise take its first word as a property name.
Result<Action> parse_set_action(Parser& p) {
  if (p.check_next(TokenType::LParen)) {
    p.position += 2;
    return parse_set_options(p);
  }
  p.bump();
  if (p.match_text("TAG")) {
    Action::SetTag set;
    do {
      // A tag name may be dotted, and each one has its own value: `TAG a.b = 'x', c = 'y'` gives
      // two entries, "a.b" and "c".
      TW_TRY(std::string name, dotted_name(p));
      TW_CHECK(p.expect(TokenType::Eq));
      TW_TRY(Expression value, parse_primary_guarded(p));
      set.expressions.emplace_back(std::move(name), std::move(value));
    } while (p.match(TokenType::Comma));
    return Action(std::move(set));
  }
  if (p.match_identifier("LOGGED")) return Action(Action::SetAttribute{"LOGGED"});
  if (p.match_identifier("UNLOGGED")) return Action(Action::SetAttribute{"UNLOGGED"});
  if (p.match_identifier("WITHOUT")) {
    TW_TRY(std::string name, expect_identifier_name(p));
    return Action(Action::SetAttribute{"WITHOUT " + name});
  }
  if (p.match_identifier("ACCESS")) {
    // ACCESS is already consumed here, so there is no way back to the later forms and a missing
    // METHOD is an error.
    if (!p.match_identifier("METHOD")) return p.error_at_current("Expected METHOD after ACCESS");
    TW_TRY(std::string name, expect_identifier_name(p));
    return Action(Action::SetAttribute{"ACCESS METHOD " + name});
  }
  if (p.match_identifier("TABLESPACE")) {
    TW_TRY(std::string name, expect_identifier_name(p));
    return Action(Action::SetAttribute{"TABLESPACE " + name});
  }
  if (p.match_identifier("STAGE_FILE_FORMAT")) {
    TW_TRY(auto options, parse_stage_option_list(p));
    return Action(Action::SetStageFileFormat{std::move(options)});
  }
  if (p.match_identifier("STAGE_COPY_OPTIONS")) {
    TW_TRY(auto options, parse_stage_option_list(p));
    return Action(Action::SetStageCopyOptions{std::move(options)});
  }
  if (p.match(TokenType::Authorization)) {
    // The filler carries its own trailing space, so that the pieces join to "AUTHORIZATION ROLE
    // admin" with ROLE and to "AUTHORIZATION admin" without it.
    std::string filler = p.match_texts({"ROLE"}) ? "ROLE " : "";
    TW_TRY(std::string name, expect_identifier_name(p));
    return Action(Action::SetAttribute{"AUTHORIZATION " + filler + name});
  }
  if (p.match_identifier("PROPERTIES")) {
    // Under PROPERTIES a key may be a string or a name. The general `name = value` form further
    // down reads names only.
    auto key = [](Parser& q) -> Result<std::string> {
      if (q.check(TokenType::String)) return q.expect_string();
      return expect_identifier_name(q);
    };
    TW_TRY(auto pairs, parse_assignments(p, key, true));
    return Action(Action::SetProperty{std::move(pairs)});
  }
  if (p.match_text_seq({"TABLE", "PROPERTIES"})) return parse_table_properties(p);
  if (p.match_text_seq({"LOCATION"})) {
    TW_TRY(std::string location, p.expect_string());
    return Action(Action::SetLocation{std::move(location)});
  }
  if (p.match_text_seq({"FILE", "FORMAT"})) {
    TW_TRY(std::string format, expect_identifier_name(p));
    return Action(Action::SetFileFormat{std::move(format)});
  }
  // Reached when none of the words above matched. Looking at the token after the name is enough to
  // choose this form, and the name is left for parse_assignments to read.
  if (p.check_next(TokenType::Eq)) {
    TW_TRY(auto pairs, parse_assignments(
                           p, [](Parser& q) { return expect_identifier_name(q); }, false));
    return Action(Action::SetProperty{std::move(pairs)});
  }
  // A comma inside the action's parentheses (SET TBLPROPERTIES ('a' = '1',
  // 'b' = '2')) is part of it; one outside ends it.
  TW_TRY(std::string sql, collect_raw_action(p, {RawToken{"SET", TokenType::Set}}, RawCollect{}));
  // The text was seeded with a SET piece because the cursor is already past that word; without it
  // the kept action would begin in the middle.
  return raw_action(std::move(sql));
}

// Entered with the cursor after UNSET. There are three outcomes: a list of tag names, raw text, or
// a list of property names.
Result<Action> parse_unset_action(Parser& p) {
  if (p.match_text("TAG")) {
    Action::UnsetTag unset;
    do {
      TW_TRY(std::string name, dotted_name(p));
      unset.names.push_back(std::move(name));
    } while (p.match(TokenType::Comma));
    return Action(std::move(unset));
  }
  // The token after the first word decides. In `UNSET a, b` it is a comma and in `UNSET a` there
  // may be none, so both are property lists. In `UNSET a (…)` it is a "(", so the action is kept
  // as text.
  const TokenType next = p.peek_type_at(1);
  if (p.token_at_offset(1) != nullptr && next != TokenType::Comma && next != TokenType::Semicolon &&
      next != TokenType::Eof && next != TokenType::Eq && !p.check(TokenType::Eof)) {
    // Kept as text, one word-spaced piece per token; a string keeps its
    // quotes and a quoted name its double quotes, each escaped.
    std::vector<RawToken> pieces{RawToken{"UNSET", TokenType::Var}};
    while (!p.at_end() && !p.check(TokenType::Comma) && !p.check(TokenType::Semicolon) &&
           !p.check(TokenType::Eof)) {
      TW_TRY(const Token* t, p.advance());
      std::string text;
      append_token_sql(p, text, *t);
      pieces.push_back(RawToken{std::move(text), TokenType::Var});
    }
    return raw_action(join_raw_tokens(pieces));
  }
  Action::UnsetProperty unset;
  do {
    TW_TRY(std::string name, expect_identifier_name(p));
    unset.properties.push_back(std::move(name));
  } while (p.match(TokenType::Comma));
  return Action(std::move(unset));
}

}  // namespace alter_detail
}  // namespace tarnwick
