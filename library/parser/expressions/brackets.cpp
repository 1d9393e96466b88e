// Bracket and brace forms: array literals with list comprehensions, map
// literals, ODBC escapes, braced wildcards, the typed ARRAY / STRUCT / MAP
// constructors, the bracket and brace literals of the operand readers, and
// the colon JSON path (`col:a.b[0]`).
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/token_sets.h"
#include "parser/expressions/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// Takes the finished node by value and hands it back once the closing bracket is consumed, so a
// caller can end a node and its delimiter in one return. If the bracket is missing, the error from
// expect is returned and the node is dropped.
Result<Expression> expect_rbracket_then(Parser& p, Expression e) {
  TW_TRY(const Token* close, p.expect(TT::RBracket));
  (void)close;
  return e;
}

// FOR v [, pos] IN iterator [IF condition] ] after the element `this_`
// (cursor on FOR); consumes the closing bracket.
Result<Expression> comprehension_tail(Parser& p, Expression this_) {
  // Both callers test for FOR before they call, so the bump needs no check of its own.
  p.bump();  // FOR
  ast::Comprehension c;
  c.this_ = std::move(this_);
  // The loop variable is read as a primary, not as a whole expression, because IN must stay unread
  // for the check below. In `FOR v, i IN xs`, v goes to expression, i to position and xs to
  // iterator.
  TW_TRY(c.expression, parse_primary_guarded(p));
  if (p.match(TT::Comma)) {
    TW_TRY(c.position, parse_primary_guarded(p));
  }
  if (!p.check(TT::In)) return p.error_at_current("Expected IN in comprehension");
  p.bump();
  TW_TRY(c.iterator, parse_expression_stacked(p));
  // Without IF the condition stays unset and the closing bracket has to follow the iterator
  // directly.
  if (p.match(TT::If)) {
    TW_TRY(c.condition, parse_expression_stacked(p));
  }
  return expect_rbracket_then(p, Expression::make<Kind::Comprehension>(std::move(c)));
}

// bracket_notation keeps the `[...]` spelling in the node, so it can be told apart from an array
// built by other syntax.
Expression array_func(std::vector<Expression> elements) {
  ast::ArrayConstructor a;
  a.expressions = std::move(elements);
  a.bracket_notation = true;
  return Expression::make<Kind::ArrayFunc>(std::move(a));
}

// keys and values run in parallel: keys[i] belongs to values[i], so the callers push one of each
// per pair. `{}` passes two empty vectors. map_keyword is true only for the `MAP {...}` form.
Expression map_func(std::vector<Expression> keys, std::vector<Expression> values, bool map_keyword) {
  ast::MapConstructor m;
  m.keys = std::move(keys);
  m.values = std::move(values);
  m.curly_brace_syntax = true;
  m.with_map_keyword = map_keyword;
  return Expression::make<Kind::MapFunc>(std::move(m));
}

}  // namespace

// ============================================== bracket array literal

Result<Expression> parse_array_literal(Parser& p) {
  // The caller has already seen the opening bracket. The loop below then works as a small state
  // machine over two variables, the stack of open lists and the element waiting to be stored.
  p.bump();  // [
  // One element list per open bracket: nested literals need no recursion.
  std::vector<std::vector<Expression>> frames(1);
  // An element that has been read but not yet stored. While it is empty the loop expects an
  // element or a closing bracket; while it is set the loop expects an alias, operators, a comma or
  // the end. For `[[1], 2]`, the second bracket raises frames to two, 1 is stored and closed, the
  // inner array becomes pending, and it joins the outer list before 2 is read.
  std::optional<Expression> pending;
  const bool aliases = p.features().aliases_anywhere;
  for (;;) {
    bool close = false;
    if (!pending) {
      if (p.match(TT::LBracket)) {
        frames.emplace_back();
        continue;
      }
      // A closing bracket is accepted wherever an element could begin. That covers `[]` and also a
      // trailing comma: `[1, ]` gives an array of one element.
      if (p.match(TT::RBracket)) {
        close = true;
      } else {
        TW_TRY(Expression element, parse_expression_stacked(p));
        // A comprehension is recognised only after the first element of a list. In `[a, b FOR x IN
        // xs]` the list already holds a, so FOR is not taken here and b is treated as an ordinary
        // element.
        if (frames.back().empty() && p.check(TT::For)) {
          TW_TRY(Expression comp, comprehension_tail(p, std::move(element)));
          // The comprehension has consumed this list's closing bracket, so its frame is dropped
          // without building an array. At the outermost level it is the result; inside another
          // list it becomes the pending element of that list.
          frames.pop_back();
          if (frames.empty()) return comp;
          pending = std::move(comp);
          continue;
        }
        pending = std::move(element);
        continue;
      }
    } else {
      if (aliases && p.check(TT::As) && !p.check_next(TT::RBracket)) {
        p.bump();
        TW_TRY(std::string name, expect_plain_identifier_name(p));
        ast::Alias a;
        a.this_ = std::move(*pending);
        a.alias = make_identifier(std::move(name));
        pending = Expression::make<Kind::Alias>(std::move(a));
      }
      // A nested array also passes through here by way of pending, so operators written after its
      // closing bracket apply to it before it is stored in the outer list.
      TW_TRY(Expression element, parse_json_extract_operators(p, std::move(*pending)));
      // Moving out of an optional leaves it engaged. Without the reset, the next turn would treat
      // the emptied element as still pending instead of reading a new one.
      pending.reset();
      frames.back().push_back(std::move(element));
      if (p.match(TT::Comma)) continue;
      TW_TRY(const Token* rb, p.expect(TT::RBracket));
      (void)rb;
      close = true;
    }
    if (close) {
      // Closing pops one frame. If others remain, the array becomes the pending element of the
      // list around it. If none remains, the path operators have to be applied here, since no
      // further turn of the loop will do it.
      Expression array = array_func(std::move(frames.back()));
      frames.pop_back();
      if (frames.empty()) return parse_json_extract_operators(p, std::move(array));
      pending = std::move(array);
    }
  }
}

// ================================================================ braces

Result<Expression> parse_brace_literal(Parser& p) {
  p.bump();  // {
  if (p.features().brace_query_parameters) {
    // The query parameter reader expects the cursor on the brace itself, hence the step back. When
    // it finds no parameter, the brace is consumed a second time and the other forms are tried,
    // which relies on the reader leaving the cursor where it was.
    --p.position;
    TW_TRY(std::optional<Expression> prm, parse_clickhouse_query_parameter(p));
    if (prm) return parse_json_extract_operators(p, std::move(*prm));
    p.bump();
  }
  // The empty map has to be settled before the loop at the end of the function, which reads a key
  // without first looking for the closing brace.
  if (p.match(TT::RBrace)) return parse_json_extract_operators(p, map_func({}, {}, false));
  // {fn name(args)}
  if (p.check_identifier("fn")) {
    p.bump();
    // The escape needs two closers, the parenthesis of the call and then the brace. Only the name
    // and the arguments are passed on, so `{fn f(1)}` becomes a function expression that carries
    // no trace of the braces.
    TW_TRY(ast::Identifier name, expect_identifier(p));
    TW_TRY(const Token* open, p.expect(TT::LParen));
    (void)open;
    std::vector<Expression> args;
    if (!p.check(TT::RParen)) {
      for (;;) {
        TW_TRY(Expression a, parse_expression_stacked(p));
        args.push_back(std::move(a));
        if (!p.match(TT::Comma)) break;
      }
    }
    TW_TRY(const Token* close, p.expect(TT::RParen));
    TW_TRY(const Token* brace, p.expect(TT::RBrace));
    (void)close, (void)brace;
    return make_function_expression(std::move(name.name), std::move(args));
  }
  // {d '...'}, {t '...'}, {ts '...'}
  if ((p.check(TT::Identifier) || p.check(TT::Var)) && p.check_next(TT::String)) {
    // The word counts in any letter case, but only when a string follows. `{d: 1}` has a colon
    // after d, so it goes on to the map literal with d as its key.
    const std::string word = ascii_lower(p.current()->text());
    if (word == "d" || word == "t" || word == "ts") {
      p.bump();
      TW_TRY(std::string text, p.expect_string());
      TW_TRY(const Token* brace, p.expect(TT::RBrace));
      (void)brace;
      Expression lit = string_literal(std::move(text));
      // Timestamp has its own record type, while Date and Time share UnaryFunc and differ only in
      // the kind. An unlisted word before a string has consumed nothing and falls through to the
      // forms below.
      if (word == "ts") {
        ast::TimestampFunc ts;
        ts.this_ = std::move(lit);
        return Expression::make<Kind::Timestamp>(std::move(ts));
      }
      ast::UnaryFunc f;
      f.this_ = std::move(lit);
      if (word == "d") return Expression::make<Kind::Date>(std::move(f));
      return Expression::make<Kind::Time>(std::move(f));
    }
  }
  // Braced wildcards.
  std::optional<Expression> inner;
  if (p.match(TT::Star)) {
    // `{* ILIKE 'a%'}` becomes an ILike with a bare star on its left. Any other text after the
    // star is left to the star modifier reader, without a qualifier.
    if (p.check_text("ILIKE")) {
      p.bump();
      TW_TRY(Expression pattern, parse_expression_stacked(p));
      ast::LikeOp like;
      like.left = Expression::make<Kind::Star>(ast::Star{});
      like.right = std::move(pattern);
      inner = Expression::make<Kind::ILike>(std::move(like));
    } else {
      TW_TRY(inner, parse_star_modifiers(p, std::nullopt));
    }
  } else if ((p.check(TT::Identifier) || p.check(TT::Var)) && p.peek_type_at(1) == TT::Dot &&
             p.peek_type_at(2) == TT::Star && p.token_at_offset(2)) {
    // Three tokens are inspected before any is consumed, because a name followed by a dot may also
    // start a map key such as `{t.a: 1}`. Only name, dot and star together select the wildcard.
    TW_TRY(ast::Identifier qualifier, expect_identifier(p));
    TW_TRY(const Token* dot, p.expect(TT::Dot));
    TW_TRY(const Token* star, p.expect(TT::Star));
    (void)dot, (void)star;
    TW_TRY(inner, parse_star_modifiers(p, std::move(qualifier)));
  }
  // inner is set only by the wildcard branches. When it is empty, nothing after the opening brace
  // has been consumed, so the map loop starts at the first key.
  if (inner) {
    TW_TRY(const Token* brace, p.expect(TT::RBrace));
    (void)brace;
    return Expression::boxed(Kind::BracedWildcard, std::move(*inner));
  }
  // Map literal {k: v, ...}.
  std::vector<Expression> keys, values;
  for (;;) {
    TW_TRY(Expression key, parse_expression_stacked(p));
    TW_TRY(const Token* colon, p.expect(TT::Colon));
    (void)colon;
    TW_TRY(Expression value, parse_expression_stacked(p));
    keys.push_back(std::move(key));
    values.push_back(std::move(value));
    // A comma directly before the brace ends the list, so `{a: 1, }` holds one pair. After any
    // other comma a further key is required.
    if (!p.match(TT::Comma) || p.check(TT::RBrace)) break;
  }
  TW_TRY(const Token* brace, p.expect(TT::RBrace));
  (void)brace;
  return parse_json_extract_operators(p, map_func(std::move(keys), std::move(values), false));
}

// ===================================================== typed constructors

namespace parser_detail {

// Returns none with the cursor unmoved unless the word is followed by `<`, or by a brace in the
// case of MAP. A plain `ARRAY(1)` is therefore left for the caller to read. Once the word has been
// consumed, each path ends in a value or an error.
Result<std::optional<Expression>> parse_typed_constructor(Parser& p) {
  using R = std::optional<Expression>;
  const Token* word = p.current();
  if (!word) return R{};
  const std::string_view text = word->text();
  const bool is_array = word_equal(text, "ARRAY");
  const bool is_struct = word_equal(text, "STRUCT");
  const bool is_map = word_equal(text, "MAP");
  if (!is_array && !is_struct && !is_map) return R{};
  if (p.check_next(TT::Lt)) {
    const std::string upper = ascii_upper(text);
    p.bump();
    // The type reader is given the uppercased word and starts on the `<`. The type is then put
    // around an untyped literal: `ARRAY<INT>[1, 2]` becomes a cast of the array 1, 2 to the type
    // that was read.
    TW_TRY(ast::DataType type, parse_keyword_nested_type(p, upper));
    if (p.match(TT::LBracket)) {
      ast::Array arr;
      // The test is needed because parse_argument_list reads at least one item; without it
      // `ARRAY<INT>[]` would be asked for an element.
      if (!p.check(TT::RBracket)) {
        TW_TRY(arr.expressions, parse_argument_list(p, 0));
      }
      TW_TRY(const Token* close, p.expect(TT::RBracket));
      (void)close;
      TW_TRY(Expression e, parse_json_extract_operators(
                               p, cast_node(Expression::make<Kind::Array>(std::move(arr)), std::move(type))));
      return R(std::move(e));
    }
    if (p.check(TT::LParen) && is_struct) {
      p.bump();
      ast::Struct st;
      if (!p.check(TT::RParen)) {
        TW_TRY(st.fields_, parse_struct_constructor_fields(p));
      }
      TW_TRY(const Token* close, p.expect(TT::RParen));
      (void)close;
      TW_TRY(Expression e, parse_json_extract_operators(
                               p, cast_node(Expression::make<Kind::Struct>(std::move(st)), std::move(type))));
      return R(std::move(e));
    }
    // The parenthesised form builds the same cast over an Array node as the bracket form, so the
    // two spellings do not differ in the tree.
    if (p.check(TT::LParen) && is_array) {
      p.bump();
      ast::Array arr;
      if (!p.check(TT::RParen)) {
        for (;;) {
          TW_TRY(Expression a, parse_expression_stacked(p));
          arr.expressions.push_back(std::move(a));
          if (!p.match(TT::Comma)) break;
        }
      }
      TW_TRY(const Token* close, p.expect(TT::RParen));
      (void)close;
      TW_TRY(Expression e, parse_json_extract_operators(
                               p, cast_node(Expression::make<Kind::Array>(std::move(arr)), std::move(type))));
      return R(std::move(e));
    }
    // MAP<...>( has no constructor form: the type stands alone and the
    // parenthesis is left for the caller rather than skipped.
    return R(Expression::make<Kind::DataType>(std::move(type)));
  }
  if (is_map && p.check_next(TT::LBrace)) {
    // The two bumps take the MAP word and the opening brace.
    p.bump();
    p.bump();
    std::vector<Expression> keys, values;
    if (!p.match(TT::RBrace)) {
      for (;;) {
        // Keys are read as primaries here, while the plain brace literal reads whole expressions,
        // so an operator such as the plus in `MAP {a + 1: 2}` is not part of a key.
        TW_TRY(Expression key, parse_primary_guarded(p));
        TW_TRY(const Token* colon, p.expect(TT::Colon));
        (void)colon;
        TW_TRY(Expression value, parse_expression_stacked(p));
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
        if (!p.match(TT::Comma) || p.check(TT::RBrace)) break;
      }
      TW_TRY(const Token* brace, p.expect(TT::RBrace));
      (void)brace;
    }
    TW_TRY(Expression e, parse_json_extract_operators(p, map_func(std::move(keys), std::move(values), true)));
    return R(std::move(e));
  }
  return R{};
}

}  // namespace parser_detail

// ========================================= operand bracket and brace literals

std::optional<Expression> parse_keyed_element_opt(Parser& p) {
  // This is a trial read. Each way out without a result puts the cursor back to start and drops
  // the error, so the caller can read the same tokens again as a plain expression. Keep that
  // pairing when adding a case, or the second reading starts in the middle of the element.
  const std::size_t start = p.position;
  std::optional<Expression> key;
  if (auto r = parse_primary_guarded(p); r.ok()) key = std::move(*r);
  if (!key) {
    p.position = start;
    return std::nullopt;
  }
  // The key must name the element: an identifier, a bare column name or a
  // string. Any other key (a number, an expression) is no name, and the
  // element is read another way (a slice, or an error) instead of losing it.
  ast::Identifier name;
  // Moving the name out of the key is harmless even if the colon turns out to be missing, because
  // key is discarded and the tokens are read afresh.
  if (auto* id = key->get_if<Kind::Identifier>()) {
    name = std::move(*id);
  } else if (auto* col = key->get_if<Kind::Column>(); col && !col->table) {
    name = std::move(col->name);
  } else if (auto* lit = key->get_if<Kind::Literal>();
             lit && std::holds_alternative<ast::Literal::String>(lit->value)) {
    // A string key turns into an identifier, so `{'a': 1}` and `{a: 1}` both name their element a.
    name = make_identifier(std::move(std::get<ast::Literal::String>(lit->value)._0));
  } else {
    p.position = start;
    return std::nullopt;
  }
  // Both `a: 1` and `a => 1` are accepted, and both are stored with the DArrow separator, so the
  // tree does not record which was written.
  if (!p.match(TT::Colon) && !p.match_text_seq({"=>"})) {
    p.position = start;
    return std::nullopt;
  }
  auto value = parse_expression_stacked(p);
  if (!value.ok()) {
    p.position = start;
    return std::nullopt;
  }
  ast::NamedArgument na;
  na.name = std::move(name);
  na.value_ = std::move(*value);
  na.separator = ast::NamedArgSeparator::DArrow;
  return Expression::make<Kind::NamedArgument>(std::move(na));
}

// start is the lower bound already read, or none when the slice opens with a colon. Without a
// colon next, start comes back unchanged and no slice is built. `1:2:3` fills this_ with 1,
// expression with 2 and step with 3.
Result<std::optional<Expression>> parse_slice_rest(Parser& p, std::optional<Expression> start) {
  ast::Slice s;
  // `::` is one token: a slice with no end, the step follows.
  if (p.match(TT::DColon)) {
    s.this_ = std::move(start);
    // `[1::2]` gives start 1, no end and step 2; `[::]` leaves all three parts unset.
    if (!p.check(TT::RBracket)) {
      TW_TRY(s.step, parse_unary(p));
    }
    return std::optional<Expression>(Expression::make<Kind::Slice>(std::move(s)));
  }
  if (!p.check(TT::Colon)) return start;
  p.bump();
  s.this_ = std::move(start);
  if (p.check(TT::RBracket) || p.check(TT::Colon)) {
    // no end
  } else if (p.check(TT::Dash) && p.check_next(TT::Colon)) {
    // A dash directly before a colon stands for an end of -1. In `0:-:2` the start is 0, the dash
    // gives Neg(1), and the second colon introduces step 2.
    p.bump();
    s.expression = wrap<Kind::Neg>(number_literal("1"));
  } else {
    TW_TRY(s.expression, parse_unary(p));
  }
  // A second colon with nothing after it is accepted: `1:2:]` consumes the colon and leaves step
  // unset.
  if (p.match(TT::Colon) && !p.check(TT::RBracket)) {
    TW_TRY(s.step, parse_unary(p));
  }
  return std::optional<Expression>(Expression::make<Kind::Slice>(std::move(s)));
}

Result<std::optional<Expression>> parse_bracket(Parser& p) {
  using R = std::optional<Expression>;
  // None means that no bracket or brace opens here and nothing was consumed. Braces give a Struct
  // and brackets an Array, except that a comprehension is returned as itself.
  if (p.at_end()) return R{};
  if (p.match(TT::LBrace)) {
    ast::Struct st;
    if (!p.check(TT::RBrace)) {
      for (;;) {
        std::optional<Expression> element = parse_keyed_element_opt(p);
        if (!element) {
          auto e = parse_expression_stacked(p);
          if (!e.ok()) break;  // the closing brace is demanded where the element stopped
          element = std::move(*e);
        }
        // The field's own name slot stays empty. For `{a: 1}` the name is inside the NamedArgument
        // that forms the field's value.
        st.fields_.emplace_back(std::nullopt, std::move(*element));
        if (!p.match(TT::Comma)) break;
      }
    }
    TW_TRY(const Token* close, p.expect(TT::RBrace));
    (void)close;
    return R(Expression::make<Kind::Struct>(std::move(st)));
  }
  if (!p.match(TT::LBracket)) return R{};
  ast::Array arr;
  if (!p.check(TT::RBracket)) {
    std::optional<Expression> first;
    // A leading colon means a slice without a start, as in `[:3]`. It has to be tested first,
    // since neither the keyed reader nor the expression reader is meant to begin on a colon.
    if (p.check(TT::Colon) || p.check(TT::DColon)) {
      TW_TRY(first, parse_slice_rest(p, std::nullopt));
    } else {
      first = parse_keyed_element_opt(p);
      if (!first) {
        TW_TRY(Expression e, parse_expression_stacked(p));
        // An expression followed by a colon is the start of a slice. `[1:2]` arrives here because
        // the keyed reader refuses a number as a name.
        if (p.check(TT::Colon)) {
          TW_TRY(first, parse_slice_rest(p, std::move(e)));
        } else {
          first = std::move(e);
        }
      }
    }
    // By this point each branch has filled first. The comprehension consumes the closing bracket
    // itself, so it returns directly and must not reach the expect at the end.
    if (p.check(TT::For)) {
      TW_TRY(Expression comp, comprehension_tail(p, std::move(*first)));
      return R(std::move(comp));
    }
    arr.expressions.push_back(std::move(*first));
    while (p.match(TT::Comma)) {
      std::optional<Expression> element = parse_keyed_element_opt(p);
      if (!element) {
        auto e = parse_expression_stacked(p);
        // A later element that cannot be read ends the list without reporting its own error. The
        // expect below then decides, from where the cursor stopped, whether the literal is
        // complete.
        if (!e.ok()) break;
        element = std::move(*e);
      }
      arr.expressions.push_back(std::move(*element));
    }
  }
  TW_TRY(const Token* close, p.expect(TT::RBracket));
  (void)close;
  return R(Expression::make<Kind::Array>(std::move(arr)));
}

// The dialect flag picks the node shape. Each call wraps one index, so `a[1][2]` becomes two
// nested nodes, even in the ArrayAccess form whose indices member is a list.
Expression make_subscript(const Parser& p, Expression this_, Expression index) {
  if (p.features().subscript_array_access) {
    ast::VerticaExpression::ArrayAccess a;
    a.this_ = std::move(this_);
    a.indices.push_back(std::move(index));
    return Expression::make<Kind::Vertica>(ast::VerticaExpression(std::move(a)));
  }
  ast::Subscript s;
  s.this_ = std::move(this_);
  s.index = std::move(index);
  return Expression::make<Kind::Subscript>(std::move(s));
}

// ========================================================= colon JSON path

bool check_reserved_keyword(const Parser& p) {
  // Keywords that may still serve as a path segment, so `c:select` or `c:a.order` is read as a
  // path. The end test comes first, so the token type is not looked at past the last token.
  static constexpr TokenSet kReserved = {
      TT::Not,  TT::And,        TT::Or,     TT::Table,  TT::Alter,      TT::All,    TT::Between,
      TT::Case, TT::Constraint, TT::Create, TT::Cross,  TT::Default,    TT::Delete, TT::Distinct,
      TT::Drop, TT::Else,       TT::End,    TT::Except, TT::Exists,     TT::False,  TT::From,
      TT::Full, TT::Having,     TT::In,     TT::Index,  TT::Inner,      TT::Insert, TT::Intersect,
      TT::Into, TT::Is,         TT::Join,   TT::Key,    TT::Left,       TT::Like,   TT::Limit,
      TT::Null, TT::Offset,     TT::On,     TT::Outer,  TT::References, TT::Right,  TT::Select,
      TT::Set,  TT::Then,       TT::True,   TT::Union,  TT::Update,     TT::Values, TT::View,
      TT::When, TT::Where,      TT::Unique, TT::As,     TT::By,         TT::Group,  TT::Order,
      TT::Check};
  return !p.at_end() && kReserved.contains(p.peek_type());
}

namespace {

// Limits paths to operands that can hold a document, so a colon after a plain literal, as in
// `1:2`, stays with the slice or map that owns it. This is tested once on entry: a subscript built
// inside the path loop is not listed here, yet a further colon still extends it.
bool colon_path_operand(const Expression& e) {
  switch (e.kind()) {
    case Kind::Identifier:
    case Kind::Column:
    case Kind::Function:
    case Kind::ParseJson:
    case Kind::Parameter:
    case Kind::Dot:
    case Kind::JSONExtract:
      return true;
    default:
      return false;
  }
}

bool path_name_token(const Parser& p) {
  return is_name_token(p.peek_type()) || p.check_identifier_like() || check_reserved_keyword(p);
}

// The dot is written only between keys: a and then b gives `a.b`, with no leading dot for the
// first.
void append_key(std::string& path, std::string_view key) {
  if (!path.empty()) path += '.';
  path += key;
}

// Writes the key as `["key"]` without a dot before it. With escape set, the key a"b is written as
// `["a\"b"]`; without it the characters are copied as they are.
void append_bracket_quoted(std::string& path, std::string_view key, bool escape) {
  path += "[\"";
  for (char c : key) {
    if (escape && c == '"') path += '\\';
    path += c;
  }
  path += "\"]";
}

Expression json_extract(Expression operand, std::string path) {
  ast::JSONExtract j;
  j.this_ = std::move(operand);
  j.expression = string_literal(std::move(path));
  // Marks the extraction as written with the colon syntax.
  j.variant_extract = boolean_node(true);
  return Expression::make<Kind::JSONExtract>(std::move(j));
}

}  // namespace

Result<Expression> parse_colon_json_path(Parser& p, Expression operand) {
  // The lambda captures operand by reference and moves it out, so it is good for a single run.
  return guarded(p, [&p, &operand] { return parse_colon_json_path_inner(p, std::move(operand)); });
}

Result<Expression> parse_colon_json_path_inner(Parser& p, Expression operand) {
  if (!p.features().colon_json_path || !colon_path_operand(operand)) {
    return operand;
  }
  // With this flag a quoted key is bracketed only if it contains a space or a single quote, and is
  // otherwise written like a bare key. Without it, each quoted key that follows a colon is
  // bracketed with its double quotes escaped.
  const bool bracket_odd_keys = p.features().colon_path_quoted_keys;
  const bool bracket_strings = p.features().colon_path_bracket_strings;
  // The path text grows across segments, so several colons still make one extraction: `c:a.b:d`
  // goes through `a`, `a.b` and `a.b.d`.
  std::string path;
  for (;;) {
    // Step 2: a colon segment.
    if (!p.check(TT::Colon) || p.check_next(TT::Colon)) break;
    // Cursor and path length are saved together so that a colon with no segment after it can be
    // given back. The caller then still finds its colon, for instance that of a slice or a map
    // pair.
    const std::size_t colon_at = p.position;
    const std::size_t path_len = path.size();
    p.bump();
    if (p.at_end()) {
      p.position = colon_at;
      path.resize(path_len);
      break;
    }
    const TT t = p.peek_type();
    if (t == TT::QuotedIdentifier) {
      const std::string key(p.current()->text());
      p.bump();
      if (bracket_odd_keys) {
        if (key.find(' ') != std::string::npos || key.find('\'') != std::string::npos) {
          append_bracket_quoted(path, key, false);
        } else {
          append_key(path, key);
        }
      } else {
        append_bracket_quoted(path, key, true);
      }
    } else if (t == TT::LBracket) {
      // the bracket is read by the continuations below
    } else if (path_name_token(p)) {
      append_key(path, p.current()->text());
      p.bump();
    } else {
      p.position = colon_at;
      path.resize(path_len);
      break;
    }
    // Step 3: continuations.
    bool subscript_done = false;
    while (p.check(TT::Dot) || p.check(TT::LBracket)) {
      if (p.match(TT::Dot)) {
        path += '.';
        // Unlike a colon, a dot is not given back. Once it has been consumed a name must follow,
        // or the whole path fails.
        if (!path_name_token(p)) return p.error_at_current("Expected identifier after . in JSON path");
        path += p.current()->text();
        p.bump();
        continue;
      }
      p.bump();  // [
      // At the end of input the type is set to Eof, which matches none of the cases and reaches
      // the last branch, where expect reports the missing bracket.
      const TT b = p.at_end() ? TT::Eof : p.peek_type();
      if (b == TT::Number) {
        const std::string text(p.current()->text());
        p.bump();
        TW_TRY(const Token* close, p.expect(TT::RBracket));
        (void)close;
        path += '[';
        path += text;
        path += ']';
      } else if (b == TT::Star) {
        p.bump();
        TW_TRY(const Token* close, p.expect(TT::RBracket));
        (void)close;
        path += "[*]";
      } else if (b == TT::String) {
        const std::string text(p.current()->text());
        p.bump();
        TW_TRY(const Token* close, p.expect(TT::RBracket));
        (void)close;
        // A simple string subscript is written like a key, so `c:a['b']` gives `a.b`, while
        // `c:a['b c']` gives `a["b c"]`. The dialect flag forces the bracket form for both.
        if (bracket_strings || text.find_first_of(" \"'") != std::string::npos) {
          append_bracket_quoted(path, text, true);
        } else {
          append_key(path, text);
        }
      } else if (b == TT::QuotedIdentifier) {
        const std::string text(p.current()->text());
        p.bump();
        TW_TRY(const Token* close, p.expect(TT::RBracket));
        (void)close;
        append_bracket_quoted(path, text, true);
      } else if ((b == TT::Identifier || b == TT::Var) && p.check_next(TT::Dot)) {
        // Step 4: an expression subscript splits the path.
        TW_TRY(Expression index, parse_expression_stacked(p));
        TW_TRY(const Token* close, p.expect(TT::RBracket));
        (void)close;
        // The path read so far is closed into an extraction, which becomes the base of the
        // subscript. `c:a[t.i].b` becomes the extraction of `a` from c, subscripted by t.i, and
        // then a second extraction with the path `b`.
        Expression current =
            make_subscript(p, json_extract(std::move(operand), std::move(path)), std::move(index));
        // path was moved from, which leaves its content unspecified. It must be empty before the
        // next segment, because append_key and the final test both look at that.
        path.clear();
        std::string rest;
        while (p.match(TT::Dot)) {
          if (!rest.empty()) rest += '.';
          if (!path_name_token(p)) return p.error_at_current("Expected identifier after . in JSON path");
          TW_TRY(std::string name, p.next_token_text());
          rest += name;
        }
        if (!rest.empty()) current = json_extract(std::move(current), std::move(rest));
        if (p.match(TT::LBracket)) {
          TW_TRY(Expression index2, parse_expression_stacked(p));
          TW_TRY(const Token* close2, p.expect(TT::RBracket));
          (void)close2;
          // One more bracket after the names is read as a whole expression and subscripts the
          // chain, rather than being added to a path string.
          current = make_subscript(p, std::move(current), std::move(index2));
        }
        // Step 5: the chain is the new operand; a further `:` starts a new path.
        operand = std::move(current);
        subscript_done = true;
        break;
      } else if (b == TT::Identifier || b == TT::Var) {
        // A single name in brackets, with no dot after it, is copied into the path as text:
        // `c:a[i]` gives `a[i]`, and no index expression is built.
        const std::string text(p.current()->text());
        p.bump();
        TW_TRY(const Token* close, p.expect(TT::RBracket));
        (void)close;
        path += '[';
        path += text;
        path += ']';
      } else {
        TW_TRY(const Token* close, p.expect(TT::RBracket));
        (void)close;
        path += "[]";
      }
    }
    (void)subscript_done;
  }
  // The path is empty when no segment was read, or when the last thing read was an expression
  // subscript. The operand then already is the result, and an extraction with an empty path is
  // avoided.
  if (path.empty()) return operand;
  return json_extract(std::move(operand), std::move(path));
}

}  // namespace tarnwick
