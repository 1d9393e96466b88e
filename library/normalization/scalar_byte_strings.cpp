// Scalar rules for the dialects whose text calls count bytes (ClickHouse's
// substring, left, right, reverse and position; its upper and lower change
// the ASCII letters only), beside calls over characters of the same names
// with a UTF8 suffix.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/name_rows.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::scalar {

using K = Kind;
using namespace norm;

namespace {

// A call over characters: its name, its node kind, and its argument counts.
struct Utf8Call {
  std::string_view name;  // upper case
  Kind kind;
  std::size_t least;
  std::size_t most;
};

constexpr auto kUtf8Calls = std::to_array<Utf8Call>({
    {"LEFTUTF8", K::Left, 2, 2},
    {"LENGTHUTF8", K::Length, 1, 1},
    {"LOWERUTF8", K::Lower, 1, 1},
    {"POSITIONUTF8", K::StrPosition, 2, 3},
    {"REVERSEUTF8", K::Reverse, 1, 1},
    {"RIGHTUTF8", K::Right, 2, 2},
    {"SUBSTRINGUTF8", K::Substring, 2, 3},
    {"UPPERUTF8", K::Upper, 1, 1},
});
static_assert(sorted_by_name(kUtf8Calls));

// The plain calls of those names that the readers keep as calls.
constexpr auto kPlainByteCalls = std::to_array<std::string_view>({"LEFT", "REVERSE", "RIGHT"});

// The upper-case name of a plain call of those, empty for any other node.
std::string_view plain_byte_call(const Expression& node) {
  const auto* f = node.get_if<K::Function>();
  if (!f || f->quoted || !f->qualified_name.empty()) return {};
  for (std::string_view name : kPlainByteCalls)
    if (word_equal(f->name, name)) return name;
  return {};
}

// The suffixed name of a node kind's call over characters.
std::string_view utf8_name(Kind kind) {
  for (const Utf8Call& row : kUtf8Calls)
    if (row.kind == kind) return row.name;
  return {};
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
    default:
      return Expression::make<K::Length>(std::move(f));
  }
}

// The suffixed call's name as ClickHouse spells it (lengthUTF8).
std::string written_utf8_name(std::string_view upper) {
  std::string name = ascii_lower(upper.substr(0, upper.size() - 4));
  name += "UTF8";
  return name;
}

}  // namespace

bool string_counts_differ(const NormalizationContext& c) {
  return source_row(c).string_calls_count_bytes != target_row(c).string_calls_count_bytes;
}

Result<Expression> byte_string_call_between(Expression node, const NormalizationContext& c) {
  if (target_row(c).string_calls_count_bytes) return character_calls_as_utf8(std::move(node), c);
  return byte_string_call_reported(std::move(node), c);
}

bool plain_byte_string_call(const Expression& node) { return !plain_byte_call(node).empty(); }

bool utf8_string_call(const Expression& node) {
  const auto* f = node.get_if<K::Function>();
  return f && !f->quoted && f->qualified_name.empty() && !rows_named(kUtf8Calls, f->name).empty();
}

// SUBSTRING(s, i, n) as substringUTF8(s, i, n), and the others alike, for a
// target whose plain calls count bytes. A POSITION with an occurrence has
// no such call and is left as it is.
Result<Expression> character_calls_as_utf8(Expression node, const NormalizationContext&) {
  if (const std::string_view plain = plain_byte_call(node); !plain.empty()) {
    std::string name = ascii_lower(plain);
    name += "UTF8";
    return renamed(std::move(node), name);
  }
  const std::string name = written_utf8_name(utf8_name(node.kind()));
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
    default:
      return unary_node(row.kind, std::move(a[0]));
  }
}

// A call over bytes (or over the ASCII letters) of the source, for a target
// whose call of that name counts characters and that has none over bytes.
Result<Expression> byte_string_call_reported(Expression node, const NormalizationContext& c) {
  const std::string_view plain = plain_byte_call(node);
  const std::string_view name = plain.empty() ? utf8_name(node.kind()) : plain;
  std::string feature(plain.empty() ? name.substr(0, name.size() - 4) : name);
  feature += node.is(K::Upper) || node.is(K::Lower) ? " of the ASCII letters only" : " counting bytes";
  return decline(std::move(node), c, std::move(feature));
}

}  // namespace tarnwick::scalar
