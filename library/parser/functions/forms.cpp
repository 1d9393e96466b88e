// The registry's special forms with an argument syntax of their own:
// TRIM, SUBSTRING, POSITION and the string-position family, OVERLAY,
// INITCAP, CONVERT, TO_NUMBER, NORMALIZE, COALESCE / IFNULL / NVL / NVL2,
// PI, LOG, RAND / RANDOM, CEIL / FLOOR, CHR / CHAR, STRUCT, FLATTEN,
// ARRAY_INTERSECT, CURRENT_SCHEMAS, MATCH ... AGAINST and RANGE_N; the XML
// forms and TRANSFORM are read in their own files.
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "parser/functions/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

using R = std::optional<Expression>;

// An expression at the bitwise-or level: no comparison, predicate or
// logical operator is taken.
Result<Expression> bitwise_or_level(Parser& p) { return parse_bitwise_expression(p); }

// Moves both expressions into a new vector. A braced initializer list would copy its elements, so
// the two are pushed one by one.
std::vector<Expression> two(Expression a, Expression b) {
  std::vector<Expression> v;
  v.push_back(std::move(a));
  v.push_back(std::move(b));
  return v;
}

// ------------------------------------------------------------------ TRIM

Result<Expression> parse_trim(Parser& p) {
  ast::TrimFunc t;
  t.position = ast::TrimPosition::Both;
  // The side is tested before the cursor moves, because bump() below replaces the current token
  // and these checks would then look at the next one.
  const bool leading = p.check(TT::Leading), trailing = p.check(TT::Trailing), both = p.check(TT::Both);
  if (leading || trailing || both || p.check(TT::From)) {
    t.sql_standard_syntax = true;
    if (!p.check(TT::From)) {
      p.bump();
      t.position = leading    ? ast::TrimPosition::Leading
                   : trailing ? ast::TrimPosition::Trailing
                              : ast::TrimPosition::Both;
      // A written BOTH and the default give the same position value, and this flag is what tells
      // them apart.
      t.position_explicit = true;
    }
    // TRIM(LEADING FROM s) and TRIM(FROM s) name no characters. No further FROM has to be found,
    // so the subject may be a full expression here.
    if (p.match(TT::From)) {
      TW_TRY(t.this_, parse_expression_stacked(p));
      TW_CHECK(expect_rparen(p));
      return Expression::make<Kind::Trim>(std::move(t));
    }
    // What this operand is becomes known only after it: in TRIM(BOTH 'x' FROM s) it is the
    // character set, while in TRIM(BOTH s) it is the subject itself and moves into `this_`.
    TW_TRY(Expression chars, bitwise_or_level(p));
    chars = apply_clickhouse_inline_alias(p, std::move(chars));
    if (p.match(TT::From)) {
      TW_TRY(Expression subject, bitwise_or_level(p));
      t.this_ = apply_clickhouse_inline_alias(p, std::move(subject));
      t.characters = std::move(chars);
    } else {
      t.this_ = std::move(chars);
    }
    TW_CHECK(expect_rparen(p));
    return Expression::make<Kind::Trim>(std::move(t));
  }
  TW_TRY(Expression first, parse_expression_stacked(p));
  first = apply_clickhouse_inline_alias(p, std::move(first));
  if (p.match(TT::Comma)) {
    TW_TRY(Expression second, parse_expression_stacked(p));
    TW_CHECK(expect_rparen(p));
    // With trim_characters_first, TRIM('x', s) lists the characters before the subject. After the
    // swap `first` is the subject in both argument orders, so the two assignments below serve
    // both.
    if (p.features().trim_characters_first) std::swap(first, second);
    t.this_ = std::move(first);
    t.characters = std::move(second);
    return Expression::make<Kind::Trim>(std::move(t));
  }
  // TRIM('x' FROM s) with no side word: the expression already read turns out to be the character
  // set. The position stays Both and position_explicit stays unset, but the call is still marked
  // as standard syntax.
  if (p.match(TT::From)) {
    TW_TRY(Expression subject, parse_expression_stacked(p));
    t.this_ = apply_clickhouse_inline_alias(p, std::move(subject));
    t.characters = std::move(first);
    t.sql_standard_syntax = true;
    TW_CHECK(expect_rparen(p));
    return Expression::make<Kind::Trim>(std::move(t));
  }
  TW_CHECK(expect_rparen(p));
  t.this_ = std::move(first);
  return Expression::make<Kind::Trim>(std::move(t));
}

// ------------------------------------------------- SUBSTRING and POSITION

Result<Expression> read_inline(Parser& p) {
  TW_TRY(Expression e, parse_expression_stacked(p));
  return apply_clickhouse_inline_alias(p, std::move(e));
}

// Accepts the comma form and the keyword form with FROM and FOR in either order, and sets
// from_for_syntax for the keyword forms. SUBSTRING(s, 2, 3) and SUBSTRING(s FROM 2 FOR 3) fill
// start and length alike and differ only in that flag.
Result<Expression> parse_substring(Parser& p, const CallName& name) {
  ast::SubstringFunc s;
  TW_TRY(s.this_, read_inline(p));
  if (p.match(TT::Comma)) {
    TW_TRY(s.start, read_inline(p));
    if (p.match(TT::Comma)) {
      TW_TRY(s.length, read_inline(p));
    }
  } else if (p.match(TT::For)) {
    s.from_for_syntax = true;
    TW_TRY(s.length, read_inline(p));
    if (p.match(TT::From)) {
      TW_TRY(s.start, read_inline(p));
    } else {
      s.start = number_literal("1");
    }
  } else if (p.match(TT::From)) {
    s.from_for_syntax = true;
    TW_TRY(s.start, read_inline(p));
    if (p.match(TT::For)) {
      TW_TRY(s.length, read_inline(p));
    }
  } else {
    // One argument alone has neither start nor length, so the call is kept as a plain function
    // under the name as written.
    TW_CHECK(expect_rparen(p));
    std::vector<Expression> args;
    args.push_back(std::move(s.this_));
    return make_named_function(name.written, std::move(args));
  }
  TW_CHECK(expect_rparen(p));
  return Expression::make<Kind::Substring>(std::move(s));
}

// One POSITION operand, below the comparison level so IN stays unread.
Result<std::optional<Expression>> position_operand(Parser& p) {
  TW_TRY(std::optional<Expression> e, parse_comparison_operand(p));
  if (!e) return e;
  TW_TRY(Expression aliased, parse_clickhouse_alias(p, std::move(*e)));
  return std::optional<Expression>(apply_clickhouse_inline_alias(p, std::move(aliased)));
}

// Reads the IN form or a comma list and maps both onto `this_` (the text searched) and `substr`
// (the text looked for). The order of the comma list depends on the haystack_first_position
// feature.
Result<Expression> parse_position(Parser& p, const CallName& name) {
  TW_TRY(std::optional<Expression> first, position_operand(p));
  if (!first) return p.error_at_current("Expected expression in POSITION");
  ast::StrPosition s;
  // POSITION('b' IN 'abc') names the needle first, so the operands cross over: `this_` becomes
  // 'abc' and `substr` becomes 'b'. This form takes no start position.
  if (p.match(TT::In)) {
    TW_TRY(std::optional<Expression> second, position_operand(p));
    if (!second) return p.error_at_current("Expected expression after IN in POSITION");
    s.this_ = std::move(*second);
    s.substr = std::move(*first);
    TW_CHECK(expect_rparen(p));
    return Expression::make<Kind::StrPosition>(std::move(s));
  }
  std::vector<Expression> operands;
  operands.push_back(std::move(*first));
  while (p.match(TT::Comma)) {
    TW_TRY(std::optional<Expression> more, position_operand(p));
    if (!more) break;
    operands.push_back(std::move(*more));
  }
  TW_CHECK(expect_rparen(p));
  // Beyond haystack, needle and start there is no field: keep every
  // argument on a plain call rather than drop some.
  if (operands.size() > 3) return make_named_function(name.written, std::move(operands));
  // The start position is the third operand under either argument order, so it is taken before the
  // first two are assigned by feature.
  if (operands.size() == 3) s.position = std::move(operands[2]);
  // With the feature on, POSITION('abc', 'b') is haystack then needle. With it off the same search
  // is written POSITION('b', 'abc'), and the branch below swaps the two so that the node reads the
  // same.
  if (p.features().haystack_first_position) {
    s.this_ = std::move(operands[0]);
    if (operands.size() >= 2) s.substr = std::move(operands[1]);
  } else if (operands.size() >= 2) {
    s.this_ = std::move(operands[1]);
    s.substr = std::move(operands[0]);
  } else {
    s.this_ = string_literal("");
    s.substr = std::move(operands[0]);
  }
  return Expression::make<Kind::StrPosition>(std::move(s));
}

// Serves INSTR, STRPOS and LOCATE, which differ in two ways: LOCATE takes the needle first, and
// the meaning of a third argument depends on the name. Decisions use the canonical name, while
// plain calls keep the written one.
Result<Expression> parse_str_position(Parser& p, const CallName& name) {
  const bool locate = name.canonical == "LOCATE";
  // LOCATE with no argument or with one stays a plain call. INSTR and STRPOS have no such way out
  // and fail at the comma expected below.
  if (locate && p.match(TT::RParen)) return make_named_function(name.written, {});
  TW_TRY(Expression a, parse_expression_stacked(p));
  if (locate && p.match(TT::RParen)) {
    std::vector<Expression> args;
    args.push_back(std::move(a));
    return make_named_function(name.written, std::move(args));
  }
  TW_TRY(const Token* comma, p.expect(TT::Comma));
  (void)comma;
  TW_TRY(Expression b, parse_expression_stacked(p));
  std::optional<Expression> c;
  if (p.match(TT::Comma)) {
    TW_TRY(c, parse_expression_stacked(p));
  }
  // INSTR(s, sub, position, occurrence): the occurrence-th match from there.
  std::optional<Expression> occurrence;
  // Only INSTR reads a fourth argument. For the other two names a further comma is left unread and
  // expect_rparen reports it.
  if (c && name.canonical == "INSTR" && p.match(TT::Comma)) {
    TW_TRY(occurrence, parse_expression_stacked(p));
  }
  TW_CHECK(expect_rparen(p));
  ast::StrPosition s;
  // LOCATE('b', s, 3) becomes this_ = s, substr = 'b', position = 3. Reading `a` as the subject
  // here would reverse the search.
  if (locate) {
    s.this_ = std::move(b);
    s.substr = std::move(a);
    s.position = std::move(c);
  } else {
    s.this_ = std::move(a);
    s.substr = std::move(b);
    // The third argument of INSTR is a start position, but that of STRPOS is an occurrence:
    // INSTR(s, 'b', 2) sets position to 2, and STRPOS(s, 'b', 2) sets occurrence to 2.
    if (name.canonical == "INSTR") {
      s.position = std::move(c);
      s.occurrence = std::move(occurrence);
    } else {
      s.occurrence = std::move(c);
    }
  }
  return Expression::make<Kind::StrPosition>(std::move(s));
}

// Both OVERLAY(s PLACING r FROM 2 FOR 3) and OVERLAY(s, r, 2, 3) give the same node, with from = 2
// and length = 3. The length is optional in each form.
Result<Expression> parse_overlay(Parser& p, const CallName& name) {
  TW_TRY(Expression a, parse_expression_stacked(p));
  ast::OverlayFunc o;
  // PLACING is accepted as its own token type or as a word matched by text, so the form is found
  // whichever way the tokenizer classed it.
  if (p.match(TT::Placing) || p.match_text("PLACING")) {
    TW_TRY(o.replacement, parse_expression_stacked(p));
    TW_TRY(const Token* from, p.expect(TT::From));
    (void)from;
    TW_TRY(o.from, parse_expression_stacked(p));
    if (p.match(TT::For)) {
      TW_TRY(o.length, parse_expression_stacked(p));
    }
    TW_CHECK(expect_rparen(p));
    o.this_ = std::move(a);
    return Expression::make<Kind::Overlay>(std::move(o));
  }
  // The node needs at least subject, replacement and start. Calls with one or two arguments
  // therefore stay plain functions under the written name.
  if (!p.match(TT::Comma)) {
    TW_CHECK(expect_rparen(p));
    std::vector<Expression> args;
    args.push_back(std::move(a));
    return make_named_function(name.written, std::move(args));
  }
  TW_TRY(Expression b, parse_expression_stacked(p));
  if (p.match(TT::RParen)) return make_named_function(name.written, two(std::move(a), std::move(b)));
  TW_TRY(const Token* comma, p.expect(TT::Comma));
  (void)comma;
  TW_TRY(o.from, parse_expression_stacked(p));
  if (p.match(TT::Comma)) {
    TW_TRY(o.length, parse_expression_stacked(p));
  }
  TW_CHECK(expect_rparen(p));
  o.this_ = std::move(a);
  o.replacement = std::move(b);
  return Expression::make<Kind::Overlay>(std::move(o));
}

// One argument makes the typed node. A second argument has no field in UnaryFunc, so that call is
// kept as a plain INITCAP function with both arguments.
Result<Expression> parse_initcap(Parser& p) {
  TW_TRY(Expression a, parse_expression_stacked(p));
  if (p.match(TT::Comma)) {
    TW_TRY(Expression b, parse_expression_stacked(p));
    TW_CHECK(expect_rparen(p));
    return make_named_function("INITCAP", two(std::move(a), std::move(b)));
  }
  TW_CHECK(expect_rparen(p));
  ast::UnaryFunc f;
  f.this_ = std::move(a);
  return Expression::make<Kind::Initcap>(std::move(f));
}

// --------------------------------------------------------------- CONVERT

Result<Expression> parse_convert(Parser& p, const CallName& name) {
  // Both outcomes are string literals, so the view stays valid for the whole function. The name
  // also decides whether a cast may be built: TRY_CONVERT is kept as a call in both typed paths.
  const std::string_view call = name.upper == "TRY_CONVERT" ? "TRY_CONVERT" : "CONVERT";
  if (p.features().type_first_convert && !at_eof(p)) {
    const std::size_t start = p.position;
    // The type's first word is saved before parsing, since the parsed type alone does not show
    // whether the national spelling was used.
    const std::string written(p.current()->text());
    auto type = parse_guarded_data_type(p);
    // A comma must follow the type before this reading is accepted. Once the comma is consumed
    // there is no way back, and an error in the value is returned to the caller.
    if (type.ok() && p.check(TT::Comma)) {
      p.bump();
      ast::DataType t = std::move(*type);
      // Char and VarChar would lose the N of the written name, so the type is rebuilt as a custom
      // one with its length: NVARCHAR(30) gets the name "NVARCHAR(30)", and NCHAR without a length
      // stays "NCHAR".
      if (written == "NCHAR" || written == "NVARCHAR") {
        std::optional<std::uint64_t> length;
        bool character = false;
        if (const auto* c = std::get_if<ast::DataType::Char>(&t.value)) {
          character = true;
          if (c->length) length = *c->length;
        } else if (const auto* v = std::get_if<ast::DataType::VarChar>(&t.value)) {
          character = true;
          if (v->length) length = *v->length;
        }
        if (character) {
          ast::DataType::Custom custom;
          custom.name = length ? written + "(" + std::to_string(*length) + ")" : written;
          t = ast::DataType(std::move(custom));
        }
      }
      TW_TRY(Expression value, parse_expression_stacked(p));
      // Only a call that closes right after the value becomes a cast. CONVERT(INT, x, 1) has a
      // style argument, for which Cast has no field set here, so it goes on to the plain call
      // below with all three arguments.
      if (p.features().type_first_convert_is_cast && call == "CONVERT" && p.match(TT::RParen)) {
        ast::Cast c;
        c.this_ = std::move(value);
        c.to = std::move(t);
        // Read directly after the closing parenthesis is matched, while that is still the previous
        // token. Moving the cursor first would pick up the comments of another token.
        c.trailing_comments = p.previous_trailing_comments();
        return Expression::make<Kind::Cast>(std::move(c));
      }
      std::vector<Expression> args;
      args.push_back(Expression::make<Kind::DataType>(std::move(t)));
      args.push_back(std::move(value));
      if (p.match(TT::Comma)) {
        TW_TRY(Expression style, parse_expression_stacked(p));
        args.push_back(std::move(style));
      }
      TW_CHECK(expect_rparen(p));
      return make_named_function(call, std::move(args));
    }
    // Reached when no type could be read or no comma followed it. The cursor returns to the first
    // argument and the type's error, if there was one, is dropped.
    p.position = start;
  }
  TW_TRY(Expression x, parse_expression_stacked(p));
  // CONVERT(x, INT) becomes a cast only when the second argument is a type and the parenthesis
  // closes after it. Otherwise the cursor goes back to the comma, so that the list loop below
  // still finds it.
  if (p.features().value_first_convert && call == "CONVERT" && p.check(TT::Comma)) {
    const std::size_t start = p.position;
    p.bump();
    auto type = parse_guarded_data_type(p);
    if (type.ok() && p.match(TT::RParen)) {
      ast::Cast c;
      c.this_ = std::move(x);
      c.to = std::move(*type);
      c.trailing_comments = p.previous_trailing_comments();
      return Expression::make<Kind::Cast>(std::move(c));
    }
    p.position = start;
  }
  std::vector<Expression> args;
  args.push_back(std::move(x));
  if (p.check(TT::Comma)) {
    while (p.match(TT::Comma)) {
      TW_TRY(Expression more, parse_expression_stacked(p));
      args.push_back(std::move(more));
    }
    TW_CHECK(expect_rparen(p));
    return make_named_function(call, std::move(args));
  }
  // CONVERT(x USING utf8) is turned into a cast of x to a character-set type. This path is reached
  // with exactly one argument in `args`, which is why args[0] can be moved out.
  if (p.match(TT::Using)) {
    TW_TRY(ast::Identifier charset, expect_identifier(p));
    TW_CHECK(expect_rparen(p));
    ast::DataType::CharacterSet cs;
    cs.name = charset_name_text(charset);
    return cast_node(std::move(args[0]), ast::DataType(std::move(cs)));
  }
  TW_CHECK(expect_rparen(p));
  return make_named_function(call, std::move(args));
}

// ------------------------------------------------------ numbers and nulls

Result<Expression> parse_to_number(Parser& p, const CallName& name) {
  std::vector<Expression> args;
  TW_TRY(args, parse_function_call_args(p));
  TW_CHECK(expect_rparen(p));
  // The node has fields for four arguments at most; a longer call keeps them all as a plain
  // function.
  if (args.size() > 4) return make_named_function(name.written, std::move(args));
  ast::ToNumber t;
  t.this_ = args.empty() ? null_node() : std::move(args[0]);
  const bool second_is_number =
      args.size() >= 2 && args[1].is(Kind::Literal) &&
      std::holds_alternative<ast::Literal::Number>(args[1].get<Kind::Literal>().value);
  // With the feature on, TO_NUMBER(x, 10, 2) means precision 10 and scale 2. TO_NUMBER(x, '99.99',
  // 10, 2) takes the other branch, because its second argument is not a number literal and becomes
  // the format.
  if (p.features().precision_scale_to_number && (args.size() == 2 || args.size() == 3) && second_is_number) {
    t.precision = std::move(args[1]);
    if (args.size() == 3) t.scale = std::move(args[2]);
  } else {
    if (args.size() >= 2) t.format = std::move(args[1]);
    if (args.size() >= 3) t.precision = std::move(args[2]);
    if (args.size() >= 4) t.scale = std::move(args[3]);
  }
  // The TRY_ variant shares the node and is distinguished by this flag alone.
  if (name.canonical == "TRY_TO_NUMBER") t.safe = boolean_node(true);
  return Expression::make<Kind::ToNumber>(std::move(t));
}

// Each name has its own rule for argument counts. Calls that do not fit their node fall back to a
// plain function, so no argument is lost.
Result<Expression> parse_coalesce_family(Parser& p, const CallName& name) {
  std::vector<Expression> args;
  // COALESCE() is accepted with no arguments. The other names go to parse_argument_list even when
  // the parenthesis closes at once.
  if (!(name.canonical == "COALESCE" && p.check(TT::RParen))) {
    TW_TRY(args, parse_argument_list(p, 0));
  }
  TW_CHECK(expect_rparen(p));
  const bool clickhouse_names = p.features().aliases_anywhere;
  if (name.canonical == "COALESCE") {
    ast::VarArgFunc c;
    c.expressions = std::move(args);
    if (clickhouse_names) c.original_name = std::string(name.written);
    return Expression::make<Kind::Coalesce>(std::move(c));
  }
  if (name.canonical == "IFNULL") {
    if (args.size() < 2) return make_named_function(name.written, std::move(args));
    ast::VarArgFunc c;
    c.expressions = std::move(args);
    // IFNULL shares the Coalesce node, so the original name is what records that it was not
    // written as COALESCE. It is the canonical spelling unless aliases_anywhere asks for the
    // written one.
    c.original_name = clickhouse_names ? std::string(name.written) : std::string("IFNULL");
    return Expression::make<Kind::Coalesce>(std::move(c));
  }
  if (name.canonical == "NVL") {
    if (args.size() == 2) {
      return binary_func<Kind::Nvl>(std::move(args[0]), std::move(args[1]), std::string("NVL"));
    }
    // NVL with three or more arguments does not fit the two-operand node and is rewritten as a
    // COALESCE call. With fewer than two it stays a plain call under its own name.
    if (args.size() >= 3) return make_named_function("COALESCE", std::move(args));
    return make_named_function(name.written, std::move(args));
  }
  // NVL2: exactly three arguments make the node; any other count keeps
  // every argument on a plain call.
  if (args.size() != 3) return make_named_function(name.written, std::move(args));
  ast::Nvl2Func n;
  n.this_ = std::move(args[0]);
  n.true_value = std::move(args[1]);
  n.false_value = std::move(args[2]);
  return Expression::make<Kind::Nvl2>(std::move(n));
}

// The two-argument order depends on log_value_first: LOG(2, 8) has base 2 and value 8 when it is
// off, and value 2 with base 8 when it is on.
Result<Expression> parse_log(Parser& p) {
  TW_TRY(Expression first, parse_expression_stacked(p));
  if (p.match(TT::Comma)) {
    TW_TRY(Expression second, parse_expression_stacked(p));
    TW_CHECK(expect_rparen(p));
    ast::LogFunc l;
    if (p.features().log_value_first) {
      l.this_ = std::move(first);
      l.base = std::move(second);
    } else {
      l.this_ = std::move(second);
      l.base = std::move(first);
    }
    return Expression::make<Kind::Log>(std::move(l));
  }
  TW_CHECK(expect_rparen(p));
  // Without a base the meaning is a matter of the feature set: either the natural logarithm as an
  // Ln node, or a Log node whose base is left unset for later stages to interpret.
  if (p.features().single_argument_log_is_ln) {
    ast::UnaryFunc f;
    f.this_ = std::move(first);
    return Expression::make<Kind::Ln>(std::move(f));
  }
  ast::LogFunc l;
  l.this_ = std::move(first);
  return Expression::make<Kind::Log>(std::move(l));
}

// `random` is true for RANDOM and false for RAND. An empty RANDOM() returns either a Rand or a
// Random node according to random_draws_fraction, while an empty RAND() passes through below as a
// Rand with no fields set.
Result<Expression> parse_rand(Parser& p, bool random) {
  if (random && p.match(TT::RParen)) {
    if (p.features().random_draws_fraction) return Expression::make<Kind::Rand>(ast::Rand{});
    return Expression::unit(Kind::Random);
  }
  ast::Rand r;
  if (!p.check(TT::RParen)) {
    TW_TRY(Expression a, parse_expression_stacked(p));
    // RANDOM(1, 10) gives lower = 1 and upper = 10. A lone argument is a seed for either name, and
    // RAND with two arguments fails at the closing parenthesis.
    if (random && p.match(TT::Comma)) {
      TW_TRY(r.upper, parse_expression_stacked(p));
      r.lower = std::move(a);
    } else {
      r.seed = std::move(a);
    }
  }
  TW_CHECK(expect_rparen(p));
  return Expression::make<Kind::Rand>(std::move(r));
}

Result<Expression> parse_chr(Parser& p, const CallName& name) {
  std::vector<Expression> args;
  // CHAR() of no codes is '' (SQLite's and MySQL's CHAR take any number).
  if (!p.check(TT::RParen)) {
    TW_TRY(args, parse_argument_list(p, 0));
  }
  std::optional<std::string> charset;
  if (p.match(TT::Using)) {
    TW_TRY(ast::Identifier id, expect_identifier(p));
    charset = charset_name_text(id);
  }
  TW_CHECK(expect_rparen(p));
  // Only a call with USING needs the typed node, because the character set has no place in a plain
  // argument list. Other calls keep the written name and their codes.
  if (!charset) return make_named_function(name.written, std::move(args));
  ast::CharFunc c;
  c.args = std::move(args);
  c.charset = std::move(charset);
  // The node serves both spellings; the name is recorded only for CHR and left unset for CHAR.
  if (name.canonical == "CHR") c.name = std::string("CHR");
  return Expression::make<Kind::CharFunc>(std::move(c));
}

// ------------------------------------------------------------ CEIL, FLOOR

Result<Expression> parse_ceil_floor(Parser& p, const CallName& name) {
  const bool ceil = name.canonical == "CEIL";
  TW_TRY(Expression a, parse_expression_stacked(p));
  std::optional<Expression> unit;
  if (p.match_text("TO")) {
    unit = parse_var_or_parameter_opt(p);
  }
  std::optional<Expression> second;
  if (!unit && p.match(TT::Comma)) {
    TW_TRY(second, parse_expression_stacked(p));
  }
  // FLOOR(a, b, c) has more arguments than its node holds and is kept as a plain call. CEIL has no
  // such path, so a third argument fails at expect_rparen.
  if (!ceil && p.check(TT::Comma)) {
    std::vector<Expression> args;
    args.push_back(std::move(a));
    if (second) args.push_back(std::move(*second));
    while (p.match(TT::Comma)) {
      TW_TRY(Expression more, parse_expression_stacked(p));
      args.push_back(std::move(more));
    }
    TW_CHECK(expect_rparen(p));
    return make_named_function(name.written, std::move(args));
  }
  TW_CHECK(expect_rparen(p));
  if (ceil) {
    ast::CeilFunc c;
    c.this_ = std::move(a);
    c.decimals = std::move(second);
    c.to = std::move(unit);
    return Expression::make<Kind::Ceil>(std::move(c));
  }
  ast::FloorFunc f;
  f.this_ = std::move(a);
  f.scale = std::move(second);
  f.to = std::move(unit);
  return Expression::make<Kind::Floor>(std::move(f));
}

// ------------------------------------------------------------ list forms

Result<Expression> parse_struct(Parser& p, const CallName& name) {
  std::vector<Expression> items;
  if (!p.check(TT::RParen)) {
    for (;;) {
      TW_TRY(Expression e, parse_expression_stacked(p));
      if (p.match(TT::As)) {
        // The field name keeps its quotes: `a b` must come back quoted.
        ast::Alias field;
        TW_TRY(field.alias, expect_identifier(p));
        field.this_ = std::move(e);
        e = Expression::make<Kind::Alias>(std::move(field));
      }
      items.push_back(std::move(e));
      if (!p.match(TT::Comma)) break;
    }
  }
  TW_CHECK(expect_rparen(p));
  return make_named_function(name.written, std::move(items));
}

Result<Expression> parse_expression_list_call(Parser& p, const CallName& name) {
  std::vector<Expression> args;
  TW_TRY(args, parse_expression_list(p));
  TW_CHECK(expect_rparen(p));
  return make_named_function(name.written, std::move(args));
}

Result<Expression> parse_array_intersect(Parser& p, const CallName& name) {
  ast::VarArgFunc f;
  // The body runs before the comma test, so at least one argument is required. The written name is
  // stored on the node beside the arguments.
  do {
    TW_TRY(Expression e, parse_expression_stacked(p));
    f.expressions.push_back(std::move(e));
  } while (p.match(TT::Comma));
  TW_CHECK(expect_rparen(p));
  f.original_name = std::string(name.written);
  return Expression::make<Kind::ArrayIntersect>(std::move(f));
}

Result<Expression> parse_current_schemas(Parser& p) {
  ast::OptionalThisRecord r;
  if (!p.check(TT::RParen)) {
    TW_TRY(r.this_, parse_expression_stacked(p));
  }
  TW_CHECK(expect_rparen(p));
  return Expression::make<Kind::CurrentSchemas>(std::move(r));
}

// The normalization form is optional, and `form` stays unset when it was not written, so no
// default is assumed here.
Result<Expression> parse_normalize(Parser& p) {
  ast::Normalize n;
  TW_TRY(n.this_, parse_expression_stacked(p));
  if (p.match(TT::Comma)) {
    TW_TRY(n.form, parse_expression_stacked(p));
  }
  TW_CHECK(expect_rparen(p));
  return Expression::make<Kind::Normalize>(std::move(n));
}

// ------------------------------------------------ MATCH ... AGAINST, RANGE_N

Result<Expression> parse_match_against(Parser& p) {
  std::vector<Expression> columns;
  // MATCH(TABLE t) is stored as one variable node with the text "TABLE t". With aliases_anywhere
  // on, TABLE gets no special treatment and goes to the ordinary argument list.
  if (p.check(TT::Table) && !p.features().aliases_anywhere) {
    p.bump();
    TW_TRY(std::string table, expect_identifier_name(p));
    columns.push_back(var_node("TABLE " + table));
  } else {
    TW_TRY(columns, parse_argument_list(p, 0));
  }
  TW_CHECK(expect_rparen(p));
  // MATCH(...) is complete as a call at this point. Without AGAINST behind it the arguments are
  // returned as a plain MATCH function.
  if (!p.check_text("AGAINST")) return make_named_function("MATCH", std::move(columns));
  p.bump();
  TW_TRY(const Token* open, p.expect(TT::LParen));
  (void)open;
  ast::MatchAgainst m;
  // Only a primary is read, so the IN or WITH that opens the search modifier is left for the tests
  // below and not taken as an operator.
  TW_TRY(m.this_, parse_primary_guarded(p));
  // Two of the sequences begin with IN, so this chain relies on a failed match leaving the cursor
  // where it was. WITH QUERY EXPANSION is tried both after the natural-language words and alone.
  if (p.match_text_seq({"IN", "NATURAL", "LANGUAGE", "MODE"})) {
    m.modifier = var_node(p.match_text_seq({"WITH", "QUERY", "EXPANSION"})
                              ? "IN NATURAL LANGUAGE MODE WITH QUERY EXPANSION"
                              : "IN NATURAL LANGUAGE MODE");
  } else if (p.match_text_seq({"IN", "BOOLEAN", "MODE"})) {
    m.modifier = var_node("IN BOOLEAN MODE");
  } else if (p.match_text_seq({"WITH", "QUERY", "EXPANSION"})) {
    m.modifier = var_node("WITH QUERY EXPANSION");
  }
  TW_CHECK(expect_rparen(p));
  m.expressions = std::move(columns);
  return Expression::make<Kind::MatchAgainst>(std::move(m));
}

Result<Expression> parse_range_n(Parser& p) {
  ast::RangeN r;
  // The subject is read below the predicate level; a full expression would take BETWEEN as a
  // comparison and leave nothing for the expect that follows.
  TW_TRY(r.this_, bitwise_or_level(p));
  TW_TRY(const Token* between, p.expect(TT::Between));
  (void)between;
  // The list of range bounds ends at the closing parenthesis, at EACH, at the end of input or
  // after an item with no comma. An empty list and a trailing comma both pass this loop.
  while (!p.check(TT::RParen) && !p.check(TT::Each) && !at_eof(p)) {
    TW_TRY(Expression e, parse_expression_stacked(p));
    r.expressions.push_back(std::move(e));
    if (!p.match(TT::Comma)) break;
  }
  if (p.match(TT::Each)) {
    TW_TRY(r.each, parse_expression_stacked(p));
  }
  TW_CHECK(expect_rparen(p));
  return Expression::make<Kind::RangeN>(std::move(r));
}

// Adapts a reader returning Result<Expression> to the optional result of the dispatcher: an error
// passes through unchanged, and a value becomes a present optional. The callable runs at once, so
// lambdas capturing by reference do not outlive their locals.
template <class F>
Result<std::optional<Expression>> some(F&& read) {
  auto r = read();
  if (!r.ok()) return std::move(r).error();
  return std::optional<Expression>(std::move(r).value());
}

}  // namespace

namespace parser_detail {

// Dispatches on the canonical name, so registry aliases are already resolved. The cursor stands
// after the opening parenthesis, and the chosen reader consumes the closing one.
Result<std::optional<Expression>> parse_special_form(Parser& p, const CallName& name) {
  const std::string_view c = name.canonical;
  if (c == "TRIM") return some([&] { return parse_trim(p); });
  if (c == "SUBSTRING") return some([&] { return parse_substring(p, name); });
  if (c == "POSITION") return some([&] { return parse_position(p, name); });
  if (c == "INSTR" || c == "STRPOS" || c == "LOCATE")
    return some([&] { return parse_str_position(p, name); });
  if (c == "OVERLAY") return some([&] { return parse_overlay(p, name); });
  if (c == "INITCAP") return some([&] { return parse_initcap(p); });
  if (c == "CONVERT") return some([&] { return parse_convert(p, name); });
  if (c == "TO_NUMBER" || c == "TRY_TO_NUMBER") return some([&] { return parse_to_number(p, name); });
  if (c == "COALESCE" || c == "IFNULL" || c == "NVL" || c == "NVL2") {
    return some([&] { return parse_coalesce_family(p, name); });
  }
  // PI accepts no arguments: anything other than the closing parenthesis is an error.
  if (c == "PI") {
    return some([&]() -> Result<Expression> {
      TW_CHECK(expect_rparen(p));
      return Expression::unit(Kind::Pi);
    });
  }
  if (c == "LOG") return some([&] { return parse_log(p); });
  if (c == "RAND" || c == "RANDOM") return some([&] { return parse_rand(p, c == "RANDOM"); });
  if (c == "CHR" || c == "CHAR") return some([&] { return parse_chr(p, name); });
  if (c == "CEIL" || c == "FLOOR") return some([&] { return parse_ceil_floor(p, name); });
  if (c == "STRUCT") return some([&] { return parse_struct(p, name); });
  if (c == "FLATTEN") return some([&] { return parse_expression_list_call(p, name); });
  if (c == "ARRAY_INTERSECT") return some([&] { return parse_array_intersect(p, name); });
  if (c == "CURRENT_SCHEMAS") return some([&] { return parse_current_schemas(p); });
  if (c == "NORMALIZE") return some([&] { return parse_normalize(p); });
  if (c == "MATCH") return some([&] { return parse_match_against(p); });
  if (c == "RANGE_N") return some([&] { return parse_range_n(p); });
  // The XML reader already returns an optional result, so it is passed on without `some` and may
  // itself answer that it has no form.
  if (is_xml_form_name(c)) return parse_xml_form(p, name);
  if (c == "TRANSFORM") return some([&] { return parse_transform_form(p, name); });
  // An empty optional without error means that no name matched. Nothing has been consumed, so the
  // caller can read the call another way.
  return std::optional<Expression>{};
}

}  // namespace parser_detail

}  // namespace tarnwick
