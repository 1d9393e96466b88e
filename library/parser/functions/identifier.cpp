// Primaries that begin with a name: columns, pseudocolumns, functions
// called without parentheses, calls, qualified names and method calls,
// single-parameter lambdas; and the small call-building helpers the
// function readers share.
#include <array>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/window_functions.h"
#include "parser/expressions/postfix.h"
#include "parser/functions/internal.h"
#include "text.h"
#include "tokens/function_names.h"

namespace tarnwick {

using namespace parser_detail;

// ================================================================ helpers

Result<std::optional<Expression>> parse_filter_clause_opt(Parser& p) {
  using R = std::optional<Expression>;
  // A missing clause is a successful empty result and not an error, so callers can try this after
  // any call.
  if (!p.match(TT::Filter)) return R{};
  TW_TRY(const Token* open, p.expect(TT::LParen));
  (void)open;
  // WHERE is optional: FILTER (x > 0) gives the same condition as FILTER (WHERE x > 0).
  p.match(TT::Where);
  TW_TRY(Expression condition, parse_expression_stacked(p));
  TW_CHECK(expect_rparen(p));
  return R(std::move(condition));
}

namespace {

// ClickHouse "AS name" after an argument, whatever follows the name.
Result<Expression> apply_clickhouse_argument_alias(Parser& p, Expression argument) {
  // Both AS and the name after it are checked before the cursor moves. If either is missing, the
  // argument comes back unchanged with AS still unread for another reader.
  if (!p.features().aliases_anywhere || !p.check(TT::As)) return argument;
  const Token* name = p.token_at_offset(1);
  if (!name || !is_name_token(name->token_type)) return argument;
  p.bump();
  TW_TRY(const Token* t, p.advance());
  ast::Identifier id;
  id.name = std::string(t->text());
  id.quoted = t->token_type == TT::QuotedIdentifier;
  id.span = p.shown_span(*t);
  ast::Alias a;
  a.this_ = std::move(argument);
  a.alias = std::move(id);
  return Expression::make<Kind::Alias>(std::move(a));
}

// The tokens that may follow an alias. Requiring one of them keeps a name from being taken as an
// alias when more of an expression follows it. FOR, FROM and AS are included for calls whose
// arguments are separated by keywords, as in substring(x y FROM 2).
bool ends_clickhouse_alias(TT t) {
  return t == TT::RParen || t == TT::Comma || t == TT::For || t == TT::From || t == TT::As;
}

Expression alias_node(Expression e, ast::Identifier name) {
  ast::Alias a;
  a.this_ = std::move(e);
  a.alias = std::move(name);
  return Expression::make<Kind::Alias>(std::move(a));
}

}  // namespace

Result<Expression> parse_call_argument(Parser& p) {
  TW_TRY(Expression argument, parse_expression_stacked(p));
  return apply_clickhouse_argument_alias(p, std::move(argument));
}

// Compares exactly, so the name must already be upper case. The callers below also resolve
// function-name aliases first, which lets other spellings of these functions match.
bool is_clickhouse_bitwise_function_name(std::string_view upper) {
  static constexpr std::array<std::string_view, 8> kNames = {
      "BITOR", "BITAND", "BITXOR", "BIT_OR", "BIT_AND", "BIT_XOR", "BITSHIFTLEFT", "BITSHIFTRIGHT"};
  for (std::string_view n : kNames) {
    if (n == upper) return true;
  }
  return false;
}

namespace parser_detail {

// Returns true for IGNORE NULLS, false for RESPECT NULLS and nothing otherwise. NULLS is tested as
// the following token before anything is consumed, so IGNORE or RESPECT on its own stays in place
// and can still be read as a name.
std::optional<bool> read_null_treatment(Parser& p) {
  if (!p.check_next(TT::Nulls)) return std::nullopt;
  if (p.check(TT::Ignore)) {
    p.position += 2;
    return true;
  }
  if (p.check(TT::Respect)) {
    p.position += 2;
    return false;
  }
  return std::nullopt;
}

Expression apply_clickhouse_inline_alias(Parser& p, Expression argument) {
  if (!p.features().aliases_anywhere) return argument;
  const Token* next = p.token_at_offset(1);
  // The bare form, without AS, needs both a plain name and a closing token after it: in f(x y, z)
  // the y is followed by a comma and becomes the alias of x, while in f(x y z) it is left alone.
  if ((p.check(TT::Identifier) || p.check(TT::Var)) && next && ends_clickhouse_alias(next->token_type)) {
    ast::Identifier id = make_identifier(std::string(p.current()->text()));
    p.bump();
    return alias_node(std::move(argument), std::move(id));
  }
  const Token* after = p.token_at_offset(2);
  // The AS form looks two tokens ahead, past the name to its follower, so this is stricter than
  // apply_clickhouse_argument_alias, which accepts the alias whatever comes next. Quoted names are
  // allowed here and keep their quoting.
  if (p.check(TT::As) && next && is_name_token(next->token_type) && after &&
      ends_clickhouse_alias(after->token_type)) {
    p.bump();
    ast::Identifier id;
    id.name = std::string(next->text());
    id.quoted = next->token_type == TT::QuotedIdentifier;
    id.span = p.shown_span(*next);
    p.bump();
    return alias_node(std::move(argument), std::move(id));
  }
  return argument;
}

std::string charset_name_text(const ast::Identifier& name) {
  // Kept as the bare name, whatever characters it holds: the generator
  // quotes it when it writes SQL, so nothing is stored pre-quoted.
  return name.name;
}

// Returns true only when the treatment was stored. False means either that the call already has
// one, which is never overwritten, or that its node kind has no place for it; the call is
// unchanged in both cases.
bool set_call_null_treatment(Expression& call, bool ignore_nulls) {
  auto set = [ignore_nulls](std::optional<bool>& slot) {
    if (slot) return false;
    slot = ignore_nulls;
    return true;
  };
  if (auto* a = call.get_if<Kind::AggregateFunction>()) return set(a->ignore_nulls);
  if (auto* c = call.get_if<Kind::Count>()) return set(c->ignore_nulls);
  if (auto* l = call.get_if<Kind::Lead>()) return set(l->ignore_nulls);
  if (auto* l = call.get_if<Kind::Lag>()) return set(l->ignore_nulls);
  if (auto* v = call.get_if<Kind::FirstValue>()) return set(v->ignore_nulls);
  if (auto* v = call.get_if<Kind::LastValue>()) return set(v->ignore_nulls);
  if (auto* v = call.get_if<Kind::NthValue>()) return set(v->ignore_nulls);
  if (auto* f = call.get_if<Kind::Function>()) {
    // A plain call with a null treatment is an aggregate call.
    ast::AggregateFunction a;
    // `f` points into `call`, so its contents must be moved out before the assignment below
    // replaces the node and ends the life of what `f` refers to.
    a.name = std::move(f->name);
    a.args = std::move(f->args);
    a.distinct = f->distinct;
    a.ignore_nulls = ignore_nulls;
    call = Expression::make<Kind::AggregateFunction>(std::move(a));
    return true;
  }
  // Each listed kind has its own node type with an ignore_nulls field, so the macro writes one
  // typed case for each. A new aggregate kind has to be added here, or its null treatment is
  // refused by the default case.
  switch (call.kind()) {
// clang-format off
#define TW_AGG_KIND(K) case Kind::K: return set(call.get<Kind::K>().ignore_nulls);
    TW_AGG_KIND(Sum) TW_AGG_KIND(Avg) TW_AGG_KIND(Min) TW_AGG_KIND(Max) TW_AGG_KIND(Mode) TW_AGG_KIND(First)
    TW_AGG_KIND(Last) TW_AGG_KIND(AnyValue) TW_AGG_KIND(Stddev) TW_AGG_KIND(StddevPop) TW_AGG_KIND(StddevSamp)
    TW_AGG_KIND(Variance) TW_AGG_KIND(VarPop) TW_AGG_KIND(VarSamp) TW_AGG_KIND(Median) TW_AGG_KIND(LogicalAnd)
    TW_AGG_KIND(LogicalOr) TW_AGG_KIND(BitwiseAndAgg) TW_AGG_KIND(BitwiseOrAgg) TW_AGG_KIND(BitwiseXorAgg)
    TW_AGG_KIND(ArrayAgg) TW_AGG_KIND(ArrayConcatAgg) TW_AGG_KIND(ApproxDistinct)
    TW_AGG_KIND(ApproxCountDistinct) TW_AGG_KIND(CountIf)
#undef TW_AGG_KIND
        // clang-format on
        default : return false;
  }
}

}  // namespace parser_detail

// ============================================================ qualified names

Expression make_qualified_call(const Parser& p, Expression qualifier, ast::Identifier name,
                               std::vector<Expression> args) {
  // Where the dialect allows dotted function names, SAFE.DIVIDE(a, b) becomes one function named
  // "SAFE.DIVIDE" instead of a method call on a column called SAFE. Quoting either part turns this
  // off, since a quoted name is an ordinary identifier.
  if (p.features().dotted_function_names && !name.quoted) {
    const ast::Identifier* q = nullptr;
    if (const auto* id = qualifier.get_if<Kind::Identifier>()) q = id;
    // The qualifier may arrive as a plain identifier or wrapped as a column. A column that has a
    // table of its own is not a single word and cannot be the SAFE prefix.
    if (const auto* col = qualifier.get_if<Kind::Column>(); col && !col->table) q = &col->name;
    if (q && !q->quoted && word_equal(q->name, "SAFE")) {
      return make_named_function("SAFE." + name.name, std::move(args));
    }
  }
  ast::MethodCall m;
  m.this_ = std::move(qualifier);
  m.method = std::move(name);
  m.args = std::move(args);
  return Expression::make<Kind::MethodCall>(std::move(m));
}

namespace {

// The parts of a dotted name read so far. Names of up to three parts
// (column, table.column, schema.table.column) are kept in place, so reading
// one costs no allocation; further parts go to a list.
class DottedParts {
 public:
  // Built from the head, so there is always at least one part and parts[0] exists.
  explicit DottedParts(ast::Identifier head) { push_back(std::move(head)); }

  std::size_t size() const { return size_; }
  // Indexes run on from the array into the list: with three inline places, part 2 is first_[2] and
  // part 3 is rest_[0]. An index at or beyond size() is not checked.
  ast::Identifier& operator[](std::size_t i) { return i < kInline ? first_[i] : rest_[i - kInline]; }
  const ast::Identifier& operator[](std::size_t i) const {
    return i < kInline ? first_[i] : rest_[i - kInline];
  }
  void push_back(ast::Identifier part) {
    if (size_ < kInline) {
      first_[size_] = std::move(part);
    } else {
      rest_.push_back(std::move(part));
    }
    ++size_;
  }
  // Every part, moved into a list.
  std::vector<ast::Identifier> take_all() {
    // The parts are moved out but size_ keeps its value, so the object must not be read again
    // afterwards.
    std::vector<ast::Identifier> all;
    all.reserve(size_);
    for (std::size_t i = 0; i < size_; ++i) all.push_back(std::move((*this)[i]));
    return all;
  }

 private:
  static constexpr std::size_t kInline = 3;
  std::array<ast::Identifier, kInline> first_;
  std::vector<ast::Identifier> rest_;
  std::size_t size_ = 0;
};

// The parts of a dotted name joined with "." (the qualifier of a.b.*).
ast::Identifier dotted_qualifier(DottedParts& parts) {
  // A single part is handed over whole, with its quoting and span. Several parts are flattened to
  // one new identifier, so a.b.* gets the qualifier "a.b"; in both cases the caller should be
  // finished with `parts`.
  if (parts.size() == 1) return std::move(parts[0]);
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!text.empty()) text += '.';
    text += parts[i].name;
  }
  return make_identifier(std::move(text));
}

// After a dot, non-reserved keywords count as names too, so t.date can be read even where the word
// has a token type of its own.
bool is_name_part_after_dot(const Token* next) {
  return next && (is_name_token(next->token_type) || is_non_reserved_token_type(next->token_type));
}

Expression dot_on(Expression e, std::string field) {
  ast::DotAccess d;
  d.this_ = std::move(e);
  d.field = make_identifier(std::move(field));
  return Expression::make<Kind::Dot>(std::move(d));
}

// The dotted step: name.* / name.1 / name.^x / name.-1 / name.part / name.part(+)
// / name.method(args), and further parts.
// `first` is the name token before the dot (the cursor is at the dot).
Result<Expression> parse_qualified_name(Parser& p, const Token& first, bool quoted) {
  // Built on demand, because each branch below puts the head in a different place and the two-name
  // shortcut never needs it as an identifier.
  const auto head = [&p, &first, quoted] { return identifier_from_token(p, first, quoted); };
  const Token* next = p.token_at_offset(1);
  if (next && next->token_type == TT::Star) {
    p.position += 2;
    TW_TRY(Expression star, parse_star_modifiers(p, head()));
    if (p.features().apply_transformers) return parse_star_transformers(p, std::move(star));
    return star;
  }
  if (next && next->token_type == TT::Number) {
    // Skips the dot and the number together. For t.1 the result is a field access "1" on column t,
    // not a column named 1 in table t; `next` was fetched before the move and still refers to the
    // number.
    p.position += 2;
    ast::Column c;
    c.name = head();
    return parse_json_extract_operators(
        p, dot_on(box_column_expression(std::move(c)), std::string(next->text())));
  }
  if (p.features().caret_member_names && next && next->token_type == TT::Caret) {
    p.position += 2;
    // The caret stays part of the field text: a.^b gives the field "^b", and a.^ with no name
    // after it gives just "^".
    std::string field = "^";
    if (p.check(TT::Identifier) || p.check(TT::Var) || p.check_non_reserved()) {
      TW_TRY(std::string rest, p.next_token_text());
      field += rest;
    }
    ast::Column c;
    c.name = head();
    return parse_json_extract_operators(p, dot_on(box_column_expression(std::move(c)), std::move(field)));
  }
  if (p.features().numeric_member_access && next && next->token_type == TT::Dash &&
      p.peek_type_at(2) == TT::Number) {
    // Moves past the dot and the dash to the number, which next_token_text then consumes. The sign
    // is put back by hand, so a.-1 gives the field "-1".
    p.position += 2;
    TW_TRY(std::string number, p.next_token_text());
    ast::Column c;
    c.name = head();
    return parse_json_extract_operators(p, dot_on(box_column_expression(std::move(c)), "-" + number));
  }
  // a.b with no call or further part after it, the common case: the
  // column is built from the two names at once.
  if (p.check(TT::Dot) && is_name_part_after_dot(next)) {
    // Offset 0 is the dot, 1 the second name and 2 whatever follows. Only another dot or an
    // opening parenthesis needs the general loop below.
    const Token* after = p.token_at_offset(2);
    if (!after || (after->token_type != TT::Dot && after->token_type != TT::LParen)) {
      // Must come before the column is built: previous_trailing_comments looks at the token behind
      // the cursor, which is now the second name.
      p.position += 2;
      return parse_json_extract_operators(
          p, column_expression_from_tokens(p, first, quoted, *next, next->token_type == TT::QuotedIdentifier,
                                           p.previous_trailing_comments()));
    }
  }
  DottedParts parts(head());
  while (p.check(TT::Dot)) {
    next = p.token_at_offset(1);
    if (next && next->token_type == TT::Star) {
      p.position += 2;
      return parse_star_modifiers(p, dotted_qualifier(parts));
    }
    // Directly after the head a bad part is an error, raised by expect_identifier once the dot is
    // consumed. From the second part on, the loop stops instead and leaves the dot unread, so the
    // parts already read still form a result.
    if (parts.size() == 1 && !is_name_part_after_dot(next)) {
      p.bump();
      TW_TRY(ast::Identifier name, expect_identifier(p));
      parts.push_back(std::move(name));
    } else {
      if (!is_name_part_after_dot(next)) break;
      p.bump();
      parts.push_back(identifier_from_token(p, *next, next->token_type == TT::QuotedIdentifier));
      p.bump();
    }
    if (p.check(TT::LParen)) {
      // a.b(+): the outer-join marker.
      if (parts.size() == 2 && p.check_next(TT::Plus) && p.peek_type_at(2) == TT::RParen) {
        // Steps over "(", "+" and ")" at once. This is tested before the argument list because
        // "+)" would otherwise be read as the start of an expression.
        p.position += 3;
        ast::Column c;
        c.table = std::move(parts[0]);
        c.name = std::move(parts[1]);
        c.join_mark = true;
        c.trailing_comments = p.previous_trailing_comments();
        return parse_json_extract_operators(p, box_column_expression(std::move(c)));
      }
      p.bump();
      std::vector<Expression> args;
      if (!p.check(TT::RParen)) {
        TW_TRY(args, parse_expression_list(p));
      }
      TW_CHECK(expect_rparen(p));
      // With two parts, a.f(x) is a method call on column a, or a SAFE function. With three or
      // more, a.b.f(x) is a call of the qualified name a.b.f, and only that form goes on to the
      // clauses that may follow a function call.
      if (parts.size() == 2) {
        ast::Column receiver;
        receiver.name = std::move(parts[0]);
        return parse_json_extract_operators(
            p, make_qualified_call(p, box_column_expression(std::move(receiver)), std::move(parts[1]),
                                   std::move(args)));
      }
      // a.b.f(args): a call of a qualified name.
      return parse_post_call_clauses(p, make_qualified_function_call(parts.take_all(), std::move(args)));
    }
  }
  if (parts.size() == 1) {
    ast::Column c;
    c.name = std::move(parts[0]);
    return box_column_expression(std::move(c));
  }
  ast::Column c;
  c.table = std::move(parts[0]);
  c.name = std::move(parts[1]);
  // The previous token is the column name only when there are exactly two parts. With more, it is
  // the last field, and its comments would be attached to the wrong node.
  if (parts.size() == 2) c.trailing_comments = p.previous_trailing_comments();
  Expression e = box_column_expression(std::move(c));
  // Further parts (a.b.c) are field accesses on the qualified column.
  for (std::size_t i = 2; i < parts.size(); ++i) {
    ast::DotAccess d;
    // Each round wraps the result so far, so a.b.c.d becomes ((a.b).c).d with a as the table and b
    // as the column.
    d.this_ = std::move(e);
    d.field = std::move(parts[i]);
    e = Expression::make<Kind::Dot>(std::move(d));
  }
  return parse_json_extract_operators(p, std::move(e));
}

// One open call of a ClickHouse bitwise call chain.
struct ChainFrame {
  std::string name;
  bool quoted = false;
  std::vector<Expression> args;
};

// Moves the name and arguments out, so the caller has to pop the frame straight after.
Expression finish_frame(ChainFrame& frame) {
  ast::Function f;
  f.name = std::move(frame.name);
  f.args = std::move(frame.args);
  f.quoted = frame.quoted;
  return Expression::make<Kind::Function>(std::move(f));
}

// bitAnd(bitOr(a, 1), b): nested bitwise calls read with an explicit stack
// of frames, so deep nesting costs no recursion (cursor after the first "(").
Result<Expression> parse_bitwise_call_chain(Parser& p, std::string name, bool quoted) {
  std::vector<ChainFrame> frames;
  frames.push_back(ChainFrame{std::move(name), quoted, {}});
  // A finished argument not yet attached to its call. While it is set the loop expects "," or ")";
  // while it is empty the loop expects an argument, a nested call or ")". For bitAnd(bitOr(a, 1),
  // b), the second frame collects a and 1, closes into pending, is attached to the bitAnd frame,
  // and then b follows.
  std::optional<Expression> pending;
  for (;;) {
    if (pending) {
      if (frames.empty()) return p.error_at_current("Unbalanced function call chain");
      frames.back().args.push_back(std::move(*pending));
      pending.reset();
      if (p.match(TT::Comma)) continue;
      // No comma means this argument was the last, so the frame closes. Its call is either the
      // final result or the pending argument of the frame below.
      TW_CHECK(expect_rparen(p));
      Expression done = finish_frame(frames.back());
      frames.pop_back();
      if (frames.empty()) return done;
      pending = std::move(done);
      continue;
    }
    if (!p.at_end() && is_name_token(p.peek_type())) {
      // Reading the name is only a trial. If it does not open another bitwise call, the cursor
      // goes back so that the expression parser sees the argument from its first token.
      const std::size_t saved = p.position;
      TW_TRY(ast::Identifier id, expect_plain_identifier(p));
      const std::string upper = ascii_upper(id.name);
      if (p.check(TT::LParen) && is_clickhouse_bitwise_function_name(resolve_function_name_alias(upper))) {
        p.bump();
        frames.push_back(ChainFrame{std::move(id.name), id.quoted, {}});
        continue;
      }
      p.position = saved;
    } else if (p.check(TT::RParen)) {
      // Reached with no argument pending: an empty call such as bitAnd(), or a ")" directly after
      // a comma. The frame closes with the arguments it has.
      p.bump();
      if (frames.empty()) return p.error_at_current("Unbalanced function call chain");
      Expression done = finish_frame(frames.back());
      frames.pop_back();
      if (frames.empty()) return done;
      pending = std::move(done);
      continue;
    }
    TW_TRY(Expression argument, parse_expression_stacked(p));
    // The alias is taken here, before the next round looks for "," or ")", because an alias sits
    // between the argument and that separator.
    TW_TRY(argument, parse_clickhouse_alias(p, std::move(argument)));
    pending = std::move(argument);
  }
}

}  // namespace

// ===================================================== identifier primaries

Result<Expression> parse_identifier_primary(Parser& p) {
  // The cursor must be on a token, as it is dereferenced unchecked. The reference stays in use
  // after the cursor moves on, down to the column built at the end.
  const Token& first = *p.current();
  const bool quoted = first.token_type == TT::QuotedIdentifier;
  const TT after = p.peek_type_at(1);
  const bool before_call_or_dot = p.token_at_offset(1) && (after == TT::LParen || after == TT::Dot);
  // The upper-case name, folded on the stack for names of ordinary length.
  char folded[64];
  // Declared outside the conditional below because `upper` is a view: it points into either
  // `folded` or this string, and both have to live until the function returns. Names of up to 64
  // characters use the buffer.
  std::string long_upper;
  const std::string_view upper = first.text().size() <= sizeof folded
                                     ? fold_upper_into(first.text(), folded)
                                     : std::string_view(long_upper = ascii_upper(first.text()));
  // Names callable without parentheses: CURRENT_DATE, NOW, PI, ...
  if (!before_call_or_dot && is_no_paren_function_name(upper) &&
      !(p.features().current_timestamp_needs_parens && upper == "CURRENT_TIMESTAMP") &&
      !(quoted && p.features().reserved_word_primaries)) {
    // Only a name with neither "(" nor "." after it gets here, so now() goes on to the call path
    // and now.x to the qualified-name path. no_parens records that the call was written without
    // parentheses.
    ast::Function f;
    f.name = std::string(first.text());
    f.no_parens = true;
    p.bump();
    return parse_json_extract_operators(p, Expression::make<Kind::Function>(std::move(f)));
  }
  // Kept for IDENTIFIER calls below, which take their name from the source text starting at this
  // position.
  const std::size_t name_start = first.span.start;
  p.bump();
  // Where format phrases are enabled, x (FORMAT ...) is not a call. The parenthesis stays unread
  // and the name carries on as a plain one.
  if (p.check(TT::LParen) && !(p.features().format_phrase && p.check_next(TT::Format))) {
    p.bump();
    // The call reads its name as a view: the token's own text when it is a
    // range of the source (which outlives the parse), else a copy.
    std::string owned_name;
    // owned_name is assigned inside the expression but declared outside it, so the view still has
    // its text when the call readers use it.
    const std::string_view call_name =
        first.has_owned_text() ? std::string_view(owned_name = std::string(first.text())) : first.text();
    // A prefix test, so longer names that begin with OVERLAY, such as OVERLAYUTF8, take this route
    // as well. It runs before the generic reader, which would otherwise consume the arguments.
    if (p.features().overlay_call_family && upper.size() >= 7 && upper.compare(0, 7, "OVERLAY") == 0) {
      const CallName name{call_name, upper, upper, quoted};
      TW_TRY(Expression overlay, parse_clickhouse_overlay_call(p, name));
      return parse_post_call_clauses(p, std::move(overlay));
    }
    if (p.features().bitwise_call_chains &&
        is_clickhouse_bitwise_function_name(resolve_function_name_alias(upper))) {
      TW_TRY(Expression chain, parse_bitwise_call_chain(p, std::string(call_name), quoted));
      return parse_post_call_clauses(p, std::move(chain));
    }
    TW_TRY(Expression fn, parse_function_call(p, call_name, upper, quoted));
    TW_TRY(fn, parse_parameterized_agg_tail(p, std::move(fn)));
    if (p.features().dynamic_identifier_calls && upper == "IDENTIFIER" && p.check(TT::LParen)) {
      // IDENTIFIER('f')(args): the name is the source text of the first call.
      const Token* close = p.previous_token();
      // The span runs from the first letter of IDENTIFIER to the first closing parenthesis, so
      // IDENTIFIER('f')(x) yields a function whose name is the text IDENTIFIER('f') and whose one
      // argument is x. The node read for the first call is replaced. `close` has to be fetched
      // before the cursor moves on.
      std::string name = p.source_text_between(name_start, close->span.end);
      p.bump();
      std::vector<Expression> args;
      TW_TRY(args, parse_function_call_args(p));
      TW_CHECK(expect_rparen(p));
      fn = make_named_function(name, std::move(args));
    }
    return parse_post_call_clauses(p, std::move(fn));
  }
  if (p.check(TT::Dot)) return parse_qualified_name(p, first, quoted);
  // Runs after the dot check, so a qualified name such as t.rownum never becomes a pseudocolumn.
  // Quoting also prevents it, and a parser with no dialect recognises these names as if the
  // feature were on.
  if (!quoted && (p.features().pseudocolumns || !p.dialect())) {
    if (auto kind = pseudocolumn_kind(first.text())) {
      ast::Pseudocolumn pc;
      pc.kind = *kind;
      return Expression::make<Kind::Pseudocolumn>(std::move(pc));
    }
  }
  // x -> x + 1 is a lambda, but an arrow followed by a string, as in x -> 'key', is left for the
  // JSON operators, as is every arrow in dialects where it means JSON access.
  if (p.check(TT::Arrow) && !p.features().arrow_is_json_access && p.peek_type_at(1) != TT::String) {
    p.bump();
    ast::LambdaExpr l;
    l.parameters.push_back(identifier_from_token(p, first, quoted));
    TW_TRY(l.body, parse_expression_stacked(p));
    return Expression::make<Kind::Lambda>(std::move(l));
  }
  // The name token's comments are still its own: nothing above takes them.
  return parse_json_extract_operators(p, column_expression_from_token(p, first, quoted));
}

// ======================================================== ClickHouse aliases

Result<Expression> parse_clickhouse_bare_alias(Parser& p, Expression e) {
  if (!p.features().aliases_anywhere || !(p.check(TT::Identifier) || p.check(TT::Var))) return e;
  const Token* next = p.token_at_offset(1);
  // The follower decides whether the name is an alias. Without this check the first word of
  // whatever comes after the expression could be swallowed.
  if (!next || !ends_clickhouse_alias(next->token_type)) return e;
  ast::Alias a;
  a.this_ = std::move(e);
  a.alias = make_identifier(std::string(p.current()->text()));
  p.bump();
  return Expression::make<Kind::Alias>(std::move(a));
}

Result<Expression> parse_clickhouse_alias(Parser& p, Expression e) {
  if (!p.features().aliases_anywhere) return e;
  if (p.check(TT::As)) {
    const Token* name = p.token_at_offset(1);
    const Token* after = p.token_at_offset(2);
    // Both the name and its follower must fit before AS is consumed. If they do not, the
    // expression is returned with the cursor still on AS, and the bare form is not tried.
    if (name && is_name_token(name->token_type) && after && ends_clickhouse_alias(after->token_type)) {
      p.bump();
      ast::Alias a;
      a.this_ = std::move(e);
      a.alias = identifier_from_token(p, *name, name->token_type == TT::QuotedIdentifier);
      p.bump();
      return Expression::make<Kind::Alias>(std::move(a));
    }
    return e;
  }
  return parse_clickhouse_bare_alias(p, std::move(e));
}

}  // namespace tarnwick
