// Scalar rules for the dialects whose text calls count bytes (ClickHouse's
// substring, left, right, reverse, position and pads; its upper, lower and
// initcap change the ASCII letters only), beside calls over characters of
// the same names with a UTF8 suffix.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/collections.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/name_rows.h"
#include "normalization/normalize.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick::scalar {

using K = Kind;
using namespace norm;

namespace {

// A call over characters: its name, as written (the target's names are
// case-sensitive), its node kind, and its argument counts.
struct Utf8Call {
  std::string_view name;  // upper case
  std::string_view written;
  Kind kind;
  std::size_t least;
  std::size_t most;
};

constexpr auto kUtf8Calls = std::to_array<Utf8Call>({
    {"INITCAPUTF8", "initcapUTF8", K::Initcap, 1, 1},
    {"LEFTPADUTF8", "leftPadUTF8", K::Lpad, 2, 3},
    {"LEFTUTF8", "leftUTF8", K::Left, 2, 2},
    {"LENGTHUTF8", "lengthUTF8", K::Length, 1, 1},
    {"LOWERUTF8", "lowerUTF8", K::Lower, 1, 1},
    {"POSITIONUTF8", "positionUTF8", K::StrPosition, 2, 3},
    {"REVERSEUTF8", "reverseUTF8", K::Reverse, 1, 1},
    {"RIGHTPADUTF8", "rightPadUTF8", K::Rpad, 2, 3},
    {"RIGHTUTF8", "rightUTF8", K::Right, 2, 2},
    {"SUBSTRINGUTF8", "substringUTF8", K::Substring, 2, 3},
    {"UPPERUTF8", "upperUTF8", K::Upper, 1, 1},
});
static_assert(sorted_by_name(kUtf8Calls));

// The plain calls that the readers keep as calls, and the names of their
// calls over characters.
struct PlainByteCall {
  std::string_view name;  // upper case
  std::string_view written;
};

constexpr auto kPlainByteCalls = std::to_array<PlainByteCall>({
    {"LEFT", "leftUTF8"},
    {"LPAD", "leftPadUTF8"},
    {"REVERSE", "reverseUTF8"},
    {"RIGHT", "rightUTF8"},
    {"RPAD", "rightPadUTF8"},
});

// The row of a plain call of those, nullptr for any other node.
const PlainByteCall* plain_byte_call(const Expression& node) {
  const auto* f = node.get_if<K::Function>();
  if (!f || f->quoted || !f->qualified_name.empty()) return nullptr;
  for (const PlainByteCall& row : kPlainByteCalls)
    if (word_equal(f->name, row.name)) return &row;
  return nullptr;
}

// The row of a node kind's call over characters, nullptr for other kinds.
const Utf8Call* utf8_row(Kind kind) {
  for (const Utf8Call& row : kUtf8Calls)
    if (row.kind == kind) return &row;
  return nullptr;
}

// The pad's operand as text: the sources counting characters pad a number,
// a date or an aggregate by its text, where the target's pads take a
// String alone (toString gives a String as it is). A text or number literal
// and a cast are written by the target's own rewrite of the pad (a number
// literal as its text, a decimal's digits with its scale), as is a quotient
// (refused there: its digits differ, the sources' division keeps more of
// the scale).
Expression pad_operand_as_text(Expression x) {
  if (x.is(K::Null) || x.is(K::Cast) || x.is(K::Div)) return x;
  if (const auto* literal = x.get_if<K::Literal>()) {
    if (std::holds_alternative<ast::Literal::String>(literal->value) ||
        std::holds_alternative<ast::Literal::Number>(literal->value))
      return x;
  }
  return call("toString", exprs(std::move(x)));
}

// The pad's text, length and fill as the call's arguments.
std::vector<Expression> pad_arguments(ast::PadFunc& pad) {
  std::vector<Expression> args = exprs(pad_operand_as_text(std::move(pad.this_)), std::move(pad.length));
  if (pad.fill) args.push_back(std::move(*pad.fill));
  return args;
}

template <Kind Pad>
Expression pad_node(std::vector<Expression>& a) {
  ast::PadFunc pad;
  pad.this_ = std::move(a[0]);
  pad.length = std::move(a[1]);
  if (a.size() == 3) pad.fill = std::move(a[2]);
  return Expression::make<Pad>(std::move(pad));
}

Expression unary_node(Kind kind, Expression x) {
  ast::UnaryFunc f;
  f.this_ = std::move(x);
  switch (kind) {
    case K::Upper:
      return Expression::make<K::Upper>(std::move(f));
    case K::Lower:
      return Expression::make<K::Lower>(std::move(f));
    case K::Reverse:
      return Expression::make<K::Reverse>(std::move(f));
    case K::Initcap:
      return Expression::make<K::Initcap>(std::move(f));
    default:
      return Expression::make<K::Length>(std::move(f));
  }
}

}  // namespace

bool string_counts_differ(const NormalizationContext& c) {
  return source_row(c).string_calls_count_bytes != target_row(c).string_calls_count_bytes;
}

Result<Expression> byte_string_call_between(Expression node, const NormalizationContext& c) {
  if (target_row(c).string_calls_count_bytes) return character_calls_as_utf8(std::move(node), c);
  return byte_string_call_reported(std::move(node), c);
}

bool plain_byte_string_call(const Expression& node) { return plain_byte_call(node) != nullptr; }

bool utf8_string_call(const Expression& node) {
  const auto* f = node.get_if<K::Function>();
  return f && !f->quoted && f->qualified_name.empty() && !rows_named(kUtf8Calls, f->name).empty();
}

// SUBSTRING(s, i, n) as substringUTF8(s, i, n), and the others alike, for a
// target whose plain calls count bytes. A POSITION with an occurrence has
// no such call and is left as it is.
Result<Expression> character_calls_as_utf8(Expression node, const NormalizationContext&) {
  if (const PlainByteCall* plain = plain_byte_call(node)) {
    Expression out = renamed(std::move(node), plain->written);
    auto* f = out.get_if<K::Function>();
    if (f && plain->name.ends_with("PAD") && !f->args.empty())
      f->args[0] = pad_operand_as_text(std::move(f->args[0]));
    return out;
  }
  const Utf8Call* row = utf8_row(node.kind());
  if (!row) return node;
  const std::string_view name = row->written;
  switch (node.kind()) {
    case K::Substring: {
      auto& s = node.get<K::Substring>();
      std::vector<Expression> args = exprs(std::move(s.this_), std::move(s.start));
      if (s.length) args.push_back(std::move(*s.length));
      return call(name, std::move(args));
    }
    case K::Left:
      return call(name, exprs(std::move(node.get<K::Left>().this_), std::move(node.get<K::Left>().length)));
    case K::Right:
      return call(name, exprs(std::move(node.get<K::Right>().this_), std::move(node.get<K::Right>().length)));
    case K::StrPosition: {
      auto& p = node.get<K::StrPosition>();
      if (!p.substr || p.occurrence) return node;
      std::vector<Expression> args = exprs(std::move(p.this_), std::move(*p.substr));
      if (p.position) args.push_back(std::move(*p.position));
      return call(name, std::move(args));
    }
    case K::Upper:
      return call(name, exprs(std::move(node.get<K::Upper>().this_)));
    case K::Lower:
      return call(name, exprs(std::move(node.get<K::Lower>().this_)));
    case K::Reverse:
      return call(name, exprs(std::move(node.get<K::Reverse>().this_)));
    case K::Initcap:
      return call(name, exprs(std::move(node.get<K::Initcap>().this_)));
    case K::Lpad:
      return call(name, pad_arguments(node.get<K::Lpad>()));
    case K::Rpad:
      return call(name, pad_arguments(node.get<K::Rpad>()));
    default:
      return node;
  }
}

// substringUTF8(s, i, n) as the SUBSTRING node, and the other suffixed calls
// as their nodes, for a target whose plain calls count characters. A call of
// other argument counts is left as it is.
Result<Expression> utf8_calls_as_character_nodes(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.quoted || !f.qualified_name.empty()) return node;
  const auto rows = rows_named(kUtf8Calls, f.name);
  if (rows.empty()) return node;
  const Utf8Call& row = rows.front();
  std::vector<Expression>& a = f.args;
  if (a.size() < row.least || a.size() > row.most) return node;
  switch (row.kind) {
    case K::Substring: {
      ast::SubstringFunc s;
      s.this_ = std::move(a[0]);
      s.start = std::move(a[1]);
      if (a.size() == 3) s.length = std::move(a[2]);
      return Expression::make<K::Substring>(std::move(s));
    }
    case K::Left:
    case K::Right:
      // As the readers read LEFT and RIGHT: calls of those names.
      return character_left_right(call(row.kind == K::Left ? "LEFT" : "RIGHT", std::move(a)),
                                  row.kind == K::Right, c);
    case K::StrPosition: {
      ast::StrPosition p;
      p.this_ = std::move(a[0]);
      p.substr = std::move(a[1]);
      if (a.size() == 3) p.position = std::move(a[2]);
      return Expression::make<K::StrPosition>(std::move(p));
    }
    case K::Lpad:
      return pad_node<K::Lpad>(a);
    case K::Rpad:
      return pad_node<K::Rpad>(a);
    default:
      return unary_node(row.kind, std::move(a[0]));
  }
}

// A call over bytes (or over the ASCII letters) of the source, for a target
// whose call of that name counts characters and that has none over bytes.
Result<Expression> byte_string_call_reported(Expression node, const NormalizationContext& c) {
  const PlainByteCall* plain = plain_byte_call(node);
  const Utf8Call* row = plain ? nullptr : utf8_row(node.kind());
  if (!plain && !row) return node;
  std::string feature(plain ? plain->name : row->name.substr(0, row->name.size() - 4));
  const bool letters = node.is(K::Upper) || node.is(K::Lower) || node.is(K::Initcap);
  feature += letters ? " of the ASCII letters only" : " counting bytes";
  return refuse(std::move(node), c, std::move(feature));
}

// ClickHouse's byte length and DuckDB's LENGTH of an array count its
// elements: where the operand is known to be one, the element count the
// target writes.
namespace {
template <class Node>
auto* length_operand(Node& node) {
  if (auto* length = node.template get_if<K::ByteLength>()) return &length->this_;
  if (auto* length = node.template get_if<K::Length>()) return &length->this_;
  return static_cast<decltype(&node.template get_if<K::Length>()->this_)>(nullptr);
}
}  // namespace

bool length_of_shown_array(const Expression& node) {
  const Expression* x = length_operand(node);
  if (!x) return false;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (x->is(K::Array) || x->is(K::ArrayFunc)) return true;
  const auto* cast = x->get_if<K::Cast>();
  return cast != nullptr && cast->to.is<ast::DataType::Array>();
}

Result<Expression> length_of_array(Expression node, const NormalizationContext& c) {
  Expression* x = length_operand(node);
  // A LENGTH is kept where the target has no element count of its own: a
  // later pass counts a literal's elements, or the call is reported.
  if (!x || (node.is(K::Length) && target_row(c).array_length_form == ArrayLengthForm::Kept)) return node;
  ast::UnaryFunc count;
  count.this_ = std::move(*x);
  return collection::array_length_for_target(Expression::make<K::ArraySize>(std::move(count)), c);
}

}  // namespace tarnwick::scalar

namespace tarnwick::scalar {

// CONCAT_WS(sep, a, b, ...) of a source whose CONCAT_WS leaves out its NULL
// operands, as arrayStringConcat([a, b, ...], sep) for ClickHouse, whose
// concatWithSeparator is NULL beside any NULL operand: arrayStringConcat
// leaves out an array's NULLs and is NULL under a NULL separator, as the
// source's call is. Operands the text does not show to be texts are cast
// to text the source's way (the array's elements take one type). Its
// separator must be a constant there: another is reported.
Result<Expression> concat_ws_skipping_nulls(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  Expression& separator = f->args.front();
  if (!plain_string_text(separator) && !separator.is(K::Null))
    return refuse(std::move(node), c, "CONCAT_WS with a separator that is not a literal");
  auto as_text = [&](Expression e) -> Result<Expression> {
    if (shown_as_text(e)) return e;
    return normalize_node(make_cast(std::move(e), ast::DataType{ast::DataType::Text{}}), c);
  };
  ast::Array texts;
  texts.expressions.reserve(f->args.size() - 1);
  for (std::size_t i = 1; i < f->args.size(); ++i) {
    TW_TRY(Expression text, as_text(std::move(f->args[i])));
    texts.expressions.push_back(std::move(text));
  }
  return make_named_function(
      "arrayStringConcat",
      make_expression_list(Expression::make<K::Array>(std::move(texts)), std::move(separator)));
}

}  // namespace tarnwick::scalar
