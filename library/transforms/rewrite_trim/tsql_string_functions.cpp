/*
 * Rewrites single nodes for T-SQL through two callbacks, one for string functions and one for TRIM
 * positions. Both rest on `string_literal_text`, which looks through wrappers to a literal and so
 * decides whether `strip_text_casts` may drop anything; casts around columns or other expressions
 * stay. TRANSLATE is folded or has its lists evened out only when the texts are known here. The
 * views used along the way borrow from the tree, so they must be read before the node that holds
 * them is replaced.
 */
#include "transforms/rewrite_trim/tsql_string_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"

#include <utility>
#include <vector>

#include "text.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {
namespace {

constexpr std::string_view kLargestLength = "2147483647";

bool is_cast_kind(const Expression& e) {
  return e.is(Kind::Cast) || e.is(Kind::TryCast) || e.is(Kind::SafeCast);
}

// The three cast kinds share one payload struct. The pointer cast is unchecked, so the kind must
// be tested before either overload is called.
const ast::Cast& cast_of(const Expression& e) { return *static_cast<const ast::Cast*>(e.payload()); }
ast::Cast& cast_of(Expression& e) { return *static_cast<ast::Cast*>(e.payload()); }

bool is_ascii_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A Custom type's name cut at its first "(", trimmed and upper-cased.
std::string custom_type_word(const ast::DataType& type) {
  // ` nvarchar(50) ` gives `NVARCHAR`. A type that is not Custom gives an empty word, which
  // `one_of` matches to nothing.
  const auto* custom = type.get_if<ast::DataType::Custom>();
  if (!custom) return {};
  std::string_view name = custom->name;
  if (std::size_t paren = name.find('('); paren != std::string_view::npos) name = name.substr(0, paren);
  while (!name.empty() && is_ascii_space(name.front())) name.remove_prefix(1);
  while (!name.empty() && is_ascii_space(name.back())) name.remove_suffix(1);
  return ascii_upper(name);
}

template <std::size_t N>
bool one_of(std::string_view word, const std::string_view (&words)[N]) {
  if (word.empty()) return false;
  for (std::string_view w : words) {
    if (word == w) return true;
  }
  return false;
}

// The characters of a text, one view each (a byte that starts no
// well-formed character counts as one).
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = decode_utf8_char(text, i).length;
    // Keeps the loop moving: a length of zero would leave `i` in place forever.
    if (n == 0) n = 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// Follows signs, parentheses and aliases inward, asking for an inferred type at each step before
// judging by shape. `-(2)` passes through Neg and Paren to a number literal and is numeric; a
// column with no inferred type is not.
bool numeric_start(const Expression& start) {
  const Expression* e = &start;
  for (;;) {
    if (const ast::DataType* type = inferred_type_of(*e); type && is_numeric_type(*type)) return true;
    switch (e->kind()) {
      case Kind::Neg:
        e = &e->get<Kind::Neg>().this_;
        break;
      case Kind::Paren:
        e = &e->get<Kind::Paren>().this_;
        break;
      case Kind::Alias:
        e = &e->get<Kind::Alias>().this_;
        break;
      case Kind::Cast:
      case Kind::TryCast:
      case Kind::SafeCast:
        // A cast answers by its target, whatever it holds: `CAST('2' AS INT)` counts as numeric.
        return is_numeric_type(cast_of(*e).to);
      case Kind::Literal: {
        const ast::Literal& lit = e->get<Kind::Literal>();
        return lit.get_if<ast::Literal::Number>() || lit.get_if<ast::Literal::HexNumber>();
      }
      default:
        return false;
    }
  }
}

// Turns `x LIKE like_escape('a#%', '#')` into `x LIKE 'a#%' ESCAPE '#'`. An operator that already
// has an escape is left alone, as it has room for just one.
void fold_like_escape_call(ast::LikeOp& like) {
  if (like.escape) return;
  const ast::Function* f = like.right.get_if<Kind::Function>();
  if (!f || f->quoted || f->distinct || !word_equal(f->name, "like_escape") || f->args.size() != 2) return;
  // Both arguments are copied out before `like.right` is assigned, because that assignment
  // destroys the call `f` points into.
  Expression pattern = strip_text_casts(f->args[0]);
  Expression escape = strip_text_casts(f->args[1]);
  like.right = std::move(pattern);
  like.escape = std::move(escape);
}

// The TRANSLATE rule over input x, list `from` and list `to`: none when the
// node stays as it is; a new literal when the call is folded; otherwise the
// lists are rewritten in place and `x` is kept.
std::optional<Expression> translate_rule(const Expression& x, Expression& from, Expression& to,
                                         bool& changed) {
  changed = false;
  const std::optional<std::string_view> from_text = string_literal_text(from);
  const std::optional<std::string_view> to_text = string_literal_text(to);
  // The lengths can be compared only when both lists are literals.
  if (!from_text || !to_text) return std::nullopt;
  const std::vector<std::string_view> from_chars = characters(*from_text);
  const std::vector<std::string_view> to_chars = characters(*to_text);
  // Characters past the end of `to` are to be deleted, which equal lists cannot express, so the
  // result is computed here if the input is a literal too: TRANSLATE('abc', 'abc', 'x') becomes
  // 'x'. With any other input the call is kept.
  if (to_chars.size() < from_chars.size()) {
    const std::optional<std::string_view> input = string_literal_text(x);
    if (!input) return std::nullopt;
    return make_string_literal(translate_text(*input, *from_text, *to_text));
  }
  changed = true;
  // From here on only the size of `from_chars` is used, since its views may point into the literal
  // being moved.
  from = strip_text_casts(std::move(from));
  if (to_chars.size() == from_chars.size()) {
    to = strip_text_casts(std::move(to));
  } else {
    std::string prefix;
    // Surplus characters have no partner and are cut: 'ab' with 'wxyz' leaves 'wx'. The prefix is
    // built before `to` is replaced, as `to_chars` still views the old literal.
    for (std::size_t i = 0; i < from_chars.size(); ++i) prefix += to_chars[i];
    to = make_string_literal(std::move(prefix));
  }
  return std::nullopt;
}

// Requires `characters` to be set, and moves both operands out, so `trim` must not be used
// afterwards.
Expression trim_call(const char* name, ast::TrimFunc& trim) {
  std::vector<Expression> args;
  args.push_back(std::move(trim.this_));
  args.push_back(std::move(*trim.characters));
  return make_function_expression(name, std::move(args));
}

}  // namespace

// Knows the parsed text types first, then names kept as Custom. Only the ends of such a name are
// trimmed, so CHARACTER VARYING must have exactly one space inside.
bool is_text_type(const ast::DataType& type) {
  if (type.get_if<ast::DataType::Char>() || type.get_if<ast::DataType::VarChar>() ||
      type.get_if<ast::DataType::String>() || type.get_if<ast::DataType::Text>() ||
      type.get_if<ast::DataType::TextWithLength>())
    return true;
  static constexpr std::string_view kWords[] = {"CHAR",   "TEXT",    "NCHAR",    "NTEXT",
                                                "STRING", "VARCHAR", "NVARCHAR", "CHARACTER VARYING"};
  return one_of(custom_type_word(type), kWords);
}

bool is_numeric_type(const ast::DataType& type) {
  if (type.get_if<ast::DataType::TinyInt>() || type.get_if<ast::DataType::SmallInt>() ||
      type.get_if<ast::DataType::Int>() || type.get_if<ast::DataType::BigInt>() ||
      type.get_if<ast::DataType::Float>() || type.get_if<ast::DataType::Double>() ||
      type.get_if<ast::DataType::Decimal>())
    return true;
  static constexpr std::string_view kWords[] = {"INT",     "REAL",     "FLOAT",     "MONEY",
                                                "BIGINT",  "TINYINT",  "INTEGER",   "DECIMAL",
                                                "NUMERIC", "SMALLINT", "SMALLMONEY"};
  return one_of(custom_type_word(type), kWords);
}

// The view borrows from the literal inside `e` and ends with it.
std::optional<std::string_view> string_literal_text(const Expression& e) {
  const Expression* x = &e;
  for (;;) {
    if (const auto* lit = x->get_if<Kind::Literal>()) {
      if (const auto* s = lit->get_if<ast::Literal::String>()) return std::string_view(s->_0);
      if (const auto* s = lit->get_if<ast::Literal::NationalString>()) return std::string_view(s->_0);
      if (const auto* s = lit->get_if<ast::Literal::TripleQuotedString>()) return std::string_view(s->_0);
      if (const auto* s = lit->get_if<ast::Literal::EscapeString>()) return std::string_view(s->_0);
      if (const auto* s = lit->get_if<ast::Literal::DollarString>()) return std::string_view(s->_0);
      if (const auto* s = lit->get_if<ast::Literal::RawString>()) return std::string_view(s->_0);
      return std::nullopt;
    }
    if (const auto* p = x->get_if<Kind::Paren>()) {
      x = &p->this_;
    } else if (const auto* a = x->get_if<Kind::Alias>()) {
      x = &a->this_;
    } else if (is_cast_kind(*x)) {
      // `CAST('1' AS INT)` yields none: its value is a number, though a string literal lies
      // beneath.
      if (!is_text_type(cast_of(*x).to)) return std::nullopt;
      x = &cast_of(*x).this_;
    } else {
      return std::nullopt;
    }
  }
}

Expression strip_text_casts(Expression e) {
  // Only a string literal under parentheses and casts to text is changed;
  // each part of such a chain holds one too, so it is asked once.
  if (!string_literal_text(e)) return e;
  Expression* x = &e;
  for (;;) {
    if (is_cast_kind(*x)) {
      // The operand is moved to a local first, because assigning to `*x` destroys the cast that
      // holds it.
      Expression inner = std::move(cast_of(*x).this_);
      *x = std::move(inner);
      continue;
    }
    // Parentheses are stepped into, so casts beneath them go too: `CAST(('x'::text) AS VARCHAR)`
    // ends as `('x')`.
    if (auto* p = x->get_if<Kind::Paren>()) {
      x = &p->this_;
      continue;
    }
    // The literal ends the descent, and so does an alias, whose inner casts stay.
    return e;
  }
}

std::string translate_text(std::string_view input, std::string_view from, std::string_view to) {
  const std::vector<std::string_view> from_chars = characters(from);
  const std::vector<std::string_view> to_chars = characters(to);
  std::string out;
  for (std::string_view c : characters(input)) {
    // The search stops at the first match, so a repeated character in `from` follows its first
    // place: 'aa' to 'xy' maps a to x.
    std::size_t i = 0;
    while (i < from_chars.size() && from_chars[i] != c) ++i;
    if (i == from_chars.size()) {
      out += c;
    } else if (i < to_chars.size()) {
      out += to_chars[i];
    }
  }
  return out;
}

Expression rewrite_postgres_string_functions_for_tsql(Expression node) {
  switch (node.kind()) {
    case Kind::Like:
    case Kind::ILike:
      fold_like_escape_call(*static_cast<ast::LikeOp*>(node.payload()));
      return node;
    case Kind::Function: {
      ast::Function& f = node.get<Kind::Function>();
      // Only an unquoted name is taken for the built-in, in any letter case.
      if (f.quoted) return node;
      const std::string upper = ascii_upper(f.name);
      if ((upper == "BTRIM" || upper == "LTRIM" || upper == "RTRIM") && f.args.size() == 2) {
        f.args[1] = strip_text_casts(std::move(f.args[1]));
      } else if (upper == "TRANSLATE" && f.args.size() == 3) {
        bool changed = false;
        // An empty result does not mean nothing happened: the lists may have been rewritten inside
        // `f.args`, and the node returned below carries them.
        if (std::optional<Expression> folded = translate_rule(f.args[0], f.args[1], f.args[2], changed))
          return std::move(*folded);
      }
      return node;
    }
    case Kind::Substring: {
      ast::SubstringFunc& s = node.get<Kind::Substring>();
      // The start must be numeric because PostgreSQL's `substring(s from 'pattern')` has a pattern
      // in that place, and a length would be wrong there.
      if (!s.length && numeric_start(s.start)) s.length = make_number_literal(std::string(kLargestLength));
      return node;
    }
    case Kind::Trim: {
      ast::TrimFunc& t = node.get<Kind::Trim>();
      if (t.characters) t.characters = strip_text_casts(std::move(*t.characters));
      return node;
    }
    case Kind::Translate: {
      ast::Translate& t = node.get<Kind::Translate>();
      if (!t.from_ || !t.to) return node;
      bool changed = false;
      if (std::optional<Expression> folded = translate_rule(t.this_, *t.from_, *t.to, changed))
        return std::move(*folded);
      return node;
    }
    default:
      return node;
  }
}

Expression rewrite_trim_positions_for_tsql(Expression node) {
  ast::TrimFunc* trim = node.get_if<Kind::Trim>();
  if (!trim) return node;
  // A TRIM without characters passes unchanged at any position, and `trim_call` may rely on them
  // being set.
  if (!trim->characters) return node;
  trim->characters = strip_text_casts(std::move(*trim->characters));
  switch (trim->position) {
    case ast::TrimPosition::Leading:
      return trim_call("LTRIM", *trim);
    case ast::TrimPosition::Trailing:
      return trim_call("RTRIM", *trim);
    case ast::TrimPosition::Both:
      // An explicit BOTH loses its keyword and takes the standard form, as in `TRIM('x' FROM s)`.
      // Where BOTH was only implied, the flags stay as they were.
      if (trim->position_explicit) {
        trim->sql_standard_syntax = true;
        trim->position_explicit = false;
      }
      return node;
  }
  return node;
}

}  // namespace tarnwick
