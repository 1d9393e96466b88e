// CREATE SEQUENCE with the options of every dialect in any order, the
// signed numbers of sequence options, and CREATE [CONSTRAINT] TRIGGER in
// the standard shape (other shapes are kept as statement text).
#include <limits>

#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/ddl/create_objects.h"
#include "parser/ddl/raw_text.h"
#include "parser/types/data_types.h"
#include "text.h"

namespace tarnwick {

// ------------------------------------------------------------ numbers

Result<std::int64_t> parse_signed_integer(Parser& p) {
  // A minus sign may arrive as a Dash token of its own or inside the text of the number, so both
  // places are looked at.
  const bool negative = p.match(TokenType::Dash);
  TW_TRY(const Token* number, p.expect(TokenType::Number));
  const std::string_view text = number->text();
  std::string_view digits = text;
  bool minus = false;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    minus = digits[0] == '-';
    digits.remove_prefix(1);
  }
  // The magnitude is read unsigned so that the most negative value fits.
  std::uint64_t magnitude = 0;
  // A text that was only a sign has no digits left and is refused here, before the loop that would
  // otherwise leave it at 0.
  bool valid = !digits.empty();
  for (char c : digits) {
    // The limit is checked before multiplying. The largest magnitude let through is
    // 1844674407370955160, and ten times that plus 9 is 18446744073709551609, which still fits 64
    // unsigned bits. The digit test also refuses texts such as 1.5 or 1e3.
    if (c < '0' || c > '9' || magnitude > (std::numeric_limits<std::uint64_t>::max() - 9) / 10) {
      valid = false;
      break;
    }
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // The sign inside the text and the dash before it combine.
  const bool below_zero = minus != negative;
  // The limit is 9223372036854775807, with one more allowed below zero: -9223372036854775808 is
  // accepted, the same digits without the minus are refused.
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (!valid || magnitude > (below_zero ? limit + 1 : limit)) {
    return p.error_at_current_owned("Invalid integer: " + std::string(text));
  }
  if (!below_zero) return static_cast<std::int64_t>(magnitude);
  // The negation is done unsigned, where it wraps: 5 becomes 2^64 - 5, which converts to -5.
  // Negating after the conversion would overflow for the most negative value.
  return static_cast<std::int64_t>(0 - magnitude);
}

// ------------------------------------------------------------ CREATE SEQUENCE

namespace {

using SK = ast::SequencePropertyKind;

ast::SequenceBound bound_value(std::int64_t n) { return ast::SequenceBound(ast::SequenceBound::Value{n}); }
// An explicit "no bound" is a value of its own, distinct from a bound field that no option ever
// set.
ast::SequenceBound no_bound() { return ast::SequenceBound(ast::SequenceBound::None{}); }

// EXTEND, NOEXTEND or nothing after SCALE / SHARD.
std::string extend_modifier(Parser& p) {
  if (p.match_identifier("EXTEND")) return "EXTEND";
  if (p.match_identifier("NOEXTEND")) return "NOEXTEND";
  return {};
}

// One option at the cursor into `s`; false when no option starts here (the
// token is left), including a NO that nothing known follows (the NO is
// consumed).
Result<bool> read_sequence_option(Parser& p, ast::CreateSequence& s) {
  // Unlike the recording of function clauses, nothing is filtered here: an option written twice
  // has two entries in the order, while its field holds the last value.
  auto record = [&s](SK kind) { s.property_order.push_back(kind); };
  // INCREMENT is tried both as a token type and as a plain word, as COMMENT and KEEP are further
  // down. INCREMENT 5, INCREMENT BY 5 and INCREMENT = 5 all read the same.
  if (p.match(TokenType::Increment) || p.match_identifier("INCREMENT")) {
    p.match(TokenType::By);
    p.match(TokenType::Eq);
    TW_TRY(s.increment, parse_signed_integer(p));
    record(SK::Increment);
  } else if (p.match(TokenType::Minvalue)) {
    TW_TRY(std::int64_t n, parse_signed_integer(p));
    s.minvalue = bound_value(n);
    record(SK::Minvalue);
  } else if (p.check(TokenType::No) && p.check_next(TokenType::Minvalue)) {
    // This branch and the one for MAXVALUE must stand before the general NO branch, which consumes
    // the NO at once and knows only CACHE and CYCLE after it.
    p.position += 2;
    s.minvalue = no_bound();
    record(SK::Minvalue);
  } else if (p.match_identifier("NOMINVALUE")) {
    s.minvalue = no_bound();
    // The one-word spelling has its own kind, so NOMINVALUE and NO MINVALUE stay distinguishable
    // although both store the same bound.
    record(SK::NoMinvalueWord);
  } else if (p.match(TokenType::Maxvalue)) {
    TW_TRY(std::int64_t n, parse_signed_integer(p));
    s.maxvalue = bound_value(n);
    record(SK::Maxvalue);
  } else if (p.check(TokenType::No) && p.check_next(TokenType::Maxvalue)) {
    p.position += 2;
    s.maxvalue = no_bound();
    record(SK::Maxvalue);
  } else if (p.match_identifier("NOMAXVALUE")) {
    s.maxvalue = no_bound();
    record(SK::NoMaxvalueWord);
  } else if (p.match(TokenType::Cache)) {
    TW_TRY(s.cache, parse_signed_integer(p));
    record(SK::Cache);
  } else if (p.match(TokenType::Start)) {
    p.match(TokenType::With);
    p.match(TokenType::Eq);
    TW_TRY(s.start, parse_signed_integer(p));
    record(SK::Start);
  } else if (p.match_identifier("NOCACHE")) {
    // Some options are nothing but their entry in the order: NOCACHE, KEEP, NOSCALE, SESSION and
    // others set no field.
    record(SK::NoCacheWord);
  } else if (p.match(TokenType::Cycle)) {
    s.cycle = true;
    record(SK::Cycle);
  } else if (p.match(TokenType::NoCycle)) {
    s.cycle = false;
    record(SK::NoCycleWord);
  } else if (p.match(TokenType::Owned)) {
    TW_CHECK(p.expect(TokenType::By));
    if (p.match_identifier("NONE")) {
      // OWNED BY NONE drops an owner read earlier, and the flag tells it apart from a sequence
      // with no OWNED BY at all.
      s.owned_by.reset();
      s.owned_by_none = true;
    } else {
      TW_TRY(s.owned_by, parse_table_ref(p));
    }
    record(SK::OwnedBy);
  } else if (p.match(TokenType::No)) {
    if (p.match(TokenType::Cache) || p.match_identifier("CACHE")) {
      record(SK::NoCache);
    } else if (p.match(TokenType::Cycle)) {
      s.cycle = false;
      record(SK::NoCycle);
    } else {
      return false;
    }
  } else if (p.match(TokenType::Order)) {
    s.order = true;
    record(SK::Order);
  } else if (p.match_identifier("NOORDER")) {
    s.order = false;
    record(SK::NoOrder);
  } else if (p.match(TokenType::Comment) || p.match_identifier("COMMENT")) {
    TW_CHECK(p.expect(TokenType::Eq));
    TW_TRY(const Token* comment, p.expect(TokenType::String));
    s.comment = std::string(comment->text());
    record(SK::Comment);
  } else if (p.match_identifier("SHARING")) {
    TW_CHECK(p.expect(TokenType::Eq));
    TW_TRY(s.sharing, expect_identifier_name(p));
    record(SK::Sharing);
  } else if (p.match_identifier("NOKEEP")) {
    record(SK::NoKeep);
  } else if (p.match(TokenType::Keep) || p.match_identifier("KEEP")) {
    record(SK::Keep);
  } else if (p.match_identifier("SCALE")) {
    // SCALE alone stores an empty modifier, so the entry in the order is what shows that SCALE was
    // written.
    s.scale_modifier = extend_modifier(p);
    record(SK::Scale);
  } else if (p.match_identifier("NOSCALE")) {
    record(SK::NoScale);
  } else if (p.match_identifier("SHARD")) {
    s.shard_modifier = extend_modifier(p);
    record(SK::Shard);
  } else if (p.match_identifier("NOSHARD")) {
    record(SK::NoShard);
  } else if (p.match_identifier("SESSION")) {
    record(SK::Session);
  } else if (p.match_identifier("GLOBAL")) {
    record(SK::Global);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Starts on SEQUENCE. Name and AS type come first and in that order; everything after them is an
// option that `read_sequence_option` takes in any order.
Result<Expression> parse_create_sequence(Parser& p, bool temporary, bool or_replace) {
  TW_CHECK(p.expect(TokenType::Sequence));
  ast::CreateSequence s;
  s.temporary = temporary;
  s.or_replace = or_replace;
  if (p.check(TokenType::If) && p.check_next(TokenType::Not) && p.peek_type_at(2) == TokenType::Exists) {
    p.position += 3;
    s.if_not_exists = true;
  }
  TW_TRY(s.name, parse_table_ref(p));
  if (p.match(TokenType::As)) {
    TW_TRY(s.as_type, parse_guarded_data_type(p));
  }
  // A WITH before the options is skipped and leaves no trace in the result.
  p.match(TokenType::With);
  for (;;) {
    // Commas between options are optional, so INCREMENT BY 2, CACHE 10 reads like the same text
    // without the comma. The comma goes before the end test, so one after the last option is
    // accepted too.
    p.match(TokenType::Comma);
    if (p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof)) break;
    TW_TRY(bool read, read_sequence_option(p, s));
    // An unknown word is no error here: it ends the options and is left for the caller to judge.
    if (!read) break;
  }
  return Expression::make<Kind::CreateSequence>(std::move(s));
}

// ------------------------------------------------------------ CREATE TRIGGER

namespace {

// Events are joined by OR, and the column list of UPDATE OF by commas. INSERT OR UPDATE OF a, b OR
// DELETE therefore gives three events, the second with two columns.
Result<std::vector<ast::TriggerEvent>> read_trigger_events(Parser& p) {
  using TE = ast::TriggerEvent;
  std::vector<TE> events;
  while (!p.at_end()) {
    if (p.match(TokenType::Insert)) {
      events.emplace_back(TE::Insert{});
    } else if (p.match(TokenType::Delete)) {
      events.emplace_back(TE::Delete{});
    } else if (p.match(TokenType::Truncate)) {
      events.emplace_back(TE::Truncate{});
    } else if (p.match(TokenType::Update)) {
      TE::Update update;
      if (p.match(TokenType::Of)) {
        std::vector<ast::Identifier> columns;
        for (;;) {
          const Token& at = p.peek();
          TW_TRY(std::string name, expect_plain_identifier_name(p));
          ast::Identifier id = make_identifier(std::move(name));
          id.span = p.shown_span(at);
          columns.push_back(std::move(id));
          if (!p.match(TokenType::Comma)) break;
        }
        // Set only when OF was written, so a plain UPDATE stays distinct from one limited to
        // columns.
        update._0 = std::move(columns);
      }
      events.emplace_back(std::move(update));
    } else {
      break;
    }
    if (!p.match(TokenType::Or)) break;
  }
  return events;
}

Result<ast::Identifier> referencing_name(Parser& p) {
  // The span is taken before the name is read, because reading it moves the cursor on to the next
  // token.
  const Span at = p.shown_span(p.peek());
  TW_TRY(std::string name, expect_plain_identifier_name(p));
  ast::Identifier id = make_identifier(std::move(name));
  id.span = at;
  return id;
}

Status read_referencing(Parser& p, ast::CreateTrigger& t) {
  ast::TriggerReferencing r;
  // OLD and NEW may come in either order, and a repeated one overwrites the earlier name. TABLE
  // selects the slot for a set of rows; ROW is optional, being the default.
  while (p.check(TokenType::Old) || p.check(TokenType::New)) {
    const bool old = p.check(TokenType::Old);
    p.bump();
    bool table = false;
    if (p.match(TokenType::Table)) {
      table = true;
    } else {
      p.match(TokenType::Row);
    }
    p.match(TokenType::As);
    TW_TRY(ast::Identifier name, referencing_name(p));
    // Two flags choose among four slots: OLD TABLE AS o fills `old_table`, and NEW AS n fills
    // `new_row`.
    auto& slot = old ? (table ? r.old_table : r.old_row) : (table ? r.new_table : r.new_row);
    slot = std::move(name);
  }
  t.referencing = std::move(r);
  return {};
}

// BEGIN ... END, the cursor on BEGIN: the source text between BEGIN and
// the END that closes it. Without source text the block is rebuilt from
// its tokens, strings and quoted names quoted again.
std::string trigger_block_text(Parser& p) {
  p.bump();
  const std::size_t first = p.position;
  const std::size_t end = find_block_end(p, first);
  // The index has to be checked against the token count before it is used, since the search may
  // run off the end. Only a real END is stepped over.
  const bool closed = end < p.tokens.size() && p.tokens[end].token_type == TokenType::End;
  p.position = closed ? end + 1 : end;
  // The text runs to the start of the closing END, or of the last token
  // of a block left open.
  const std::size_t last = closed ? end : (end > first ? end - 1 : first);
  // BEGIN END has no tokens in between and gives an empty text; it also must not reach the slicing
  // below, which needs a token at `first`.
  if (last <= first) return {};
  // The slice runs from the start of the first body token to the start of END, so comments and
  // line breaks inside the block survive, and the space before END is trimmed off.
  if (p.source) {
    return std::string(
        trim_unicode_space(p.source_text_between(p.tokens[first].span.start, p.tokens[last].span.start)));
  }
  return tokens_sql(p, first, last);
}

Result<ast::TriggerBody> read_trigger_body(Parser& p) {
  using TB = ast::TriggerBody;
  if (p.check(TokenType::Begin)) return TB(TB::Block{trigger_block_text(p)});
  if (p.match(TokenType::Execute)) {
    // EXECUTE FUNCTION f(), EXECUTE PROCEDURE f() and EXECUTE f() are all accepted and give the
    // same node. The parentheses are required even without arguments.
    p.match(TokenType::Function);
    p.match(TokenType::Procedure);
    TB::Execute e;
    TW_TRY(e.function, parse_table_ref(p));
    TW_CHECK(p.expect(TokenType::LParen));
    if (!p.check(TokenType::RParen)) {
      for (;;) {
        TW_TRY(Expression arg, parse_expression_stacked(p));
        e.args.push_back(std::move(arg));
        if (!p.match(TokenType::Comma)) break;
      }
    }
    TW_CHECK(p.expect(TokenType::RParen));
    return TB(std::move(e));
  }
  return p.error_at_current("Expected EXECUTE or BEGIN in trigger body");
}

}  // namespace

// Starts on TRIGGER. `create_position` must be the token index where the raw text of the statement
// is to begin, because the fallback below rewinds to it.
Result<Expression> parse_create_trigger(Parser& p, bool or_replace, bool or_alter, bool constraint,
                                        std::size_t create_position) {
  TW_CHECK(p.expect(TokenType::Trigger));
  ast::CreateTrigger t;
  t.or_replace = or_replace;
  t.or_alter = or_alter;
  t.constraint = constraint;
  TW_TRY(t.name, expect_plain_identifier(p));
  // The timing word after the name decides whether this is the standard shape. Once it has matched
  // there is no way back to raw text: a later mismatch, such as a missing ON, is an error.
  if (p.match(TokenType::After)) {
    t.timing = ast::TriggerTiming::After;
  } else if (p.match(TokenType::Instead)) {
    TW_CHECK(p.expect(TokenType::Of));
    t.timing = ast::TriggerTiming::InsteadOf;
  } else if (p.match(TokenType::Before)) {
    t.timing = ast::TriggerTiming::Before;
  } else {
    // Another trigger shape (ON table first, a dotted name ...): the whole
    // statement is kept as its text.
    p.position = create_position;
    return collect_raw_statement_text(p, create_position);
  }
  TW_TRY(t.events, read_trigger_events(p));
  TW_CHECK(p.expect(TokenType::On));
  TW_TRY(t.table, parse_table_ref(p));
  // Deferral words are read only for a constraint trigger and REFERENCING only for any other, so
  // either clause on the wrong kind of trigger is left unread here and fails further on.
  if (constraint) {
    if (p.match_identifier("DEFERRABLE")) {
      t.deferrable = true;
    } else if (p.check(TokenType::Not) && p.check_next_identifier("DEFERRABLE")) {
      p.position += 2;
      t.deferrable = false;
    }
    if (p.match_identifier("INITIALLY")) {
      if (p.match_identifier("DEFERRED")) {
        t.initially_deferred = true;
      } else if (p.match_identifier("IMMEDIATE")) {
        t.initially_deferred = false;
      }
    }
  } else if (p.match(TokenType::Referencing)) {
    TW_CHECK(read_referencing(p, t));
  }
  if (p.match(TokenType::For)) {
    // EACH and ROW are optional, so FOR followed by anything but STATEMENT means a row trigger.
    p.match(TokenType::Each);
    if (p.match(TokenType::Statement)) {
      t.for_each = ast::TriggerForEach::Statement;
    } else {
      p.match(TokenType::Row);
      t.for_each = ast::TriggerForEach::Row;
    }
  }
  if (p.match(TokenType::When)) {
    // The parenthesis is taken off here and remembered in a flag, so `when` holds the bare
    // condition and the matching ")" is demanded only if one was opened.
    t.when_paren = p.match(TokenType::LParen);
    TW_TRY(t.when, parse_expression_stacked(p));
    if (t.when_paren) TW_CHECK(p.expect(TokenType::RParen));
  }
  TW_TRY(t.body, read_trigger_body(p));
  return Expression::make<Kind::CreateTrigger>(std::move(t));
}

}  // namespace tarnwick
