// PostgreSQL's format(fmt, args...) with a literal format string of %s
// placeholders, as CONCAT of its pieces for targets without format() (a
// single literal piece stays a literal, a single argument gets '' as second
// argument), which then reads as the source's concat(); every other use is
// refused with the reason.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/normalize.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;

// The text of a literal a format string may come from.
const std::string* string_like_text(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return nullptr;
  using L = ast::Literal;
  if (const auto* s = std::get_if<L::String>(&lit->value)) return &s->_0;
  if (const auto* s = std::get_if<L::NationalString>(&lit->value)) return &s->_0;
  if (const auto* s = std::get_if<L::TripleQuotedString>(&lit->value)) return &s->_0;
  if (const auto* s = std::get_if<L::EscapeString>(&lit->value)) return &s->_0;
  if (const auto* s = std::get_if<L::DollarString>(&lit->value)) return &s->_0;
  if (const auto* s = std::get_if<L::RawString>(&lit->value)) return &s->_0;
  return nullptr;
}

}  // namespace

Result<Expression> format_as_concat(Expression node, const NormalizationContext& c) {
  auto refusal = [&](std::string_view detail) {
    std::string feature = "PostgreSQL format() (";
    feature += detail;
    feature += ')';
    return refuse(std::move(node), c, std::move(feature));
  };
  const auto* call = node.get_if<K::Function>();
  if (!call) return node;
  if (call->args.empty()) return refusal("missing format string");
  const std::string* format = string_like_text(call->args.front());
  if (!format) return refusal("dynamic format strings");
  std::vector<Expression> pieces;
  std::string text;
  std::size_t next = 1;
  const std::string_view f = *format;
  for (std::size_t i = 0; i < f.size();) {
    if (f[i] != '%') {
      // Copy one whole UTF-8 character.
      const std::size_t n = std::max<std::size_t>(1, decode_utf8_char(f, i).length);
      text.append(f.substr(i, n));
      i += n;
      continue;
    }
    if (i + 1 >= f.size()) return refusal("unterminated format specifier");
    const char spec = f[i + 1];
    if (spec == '%') {
      text += '%';
      i += 2;
      continue;
    }
    if (spec != 's') {
      const std::size_t n = std::max<std::size_t>(1, decode_utf8_char(f, i + 1).length);
      std::string detail = "unsupported format specifier %";
      detail.append(f.substr(i + 1, n));
      return refusal(detail);
    }
    if (!text.empty()) {
      pieces.push_back(make_string_literal(std::move(text)));
      text.clear();
    }
    if (next >= call->args.size()) return refusal("not enough arguments");
    pieces.push_back(call->args[next++]);
    i += 2;
  }
  if (!text.empty()) pieces.push_back(make_string_literal(std::move(text)));
  if (next < call->args.size()) return refusal("unused format arguments");
  if (pieces.empty()) return make_string_literal("");
  if (pieces.size() == 1) {
    if (string_like_text(pieces.front())) return std::move(pieces.front());
    pieces.push_back(make_string_literal(""));
  }
  // Read as the source's own concat(): its NULLs and values written as text
  // the way format() writes them.
  return normalize_node(make_function_expression("CONCAT", std::move(pieces)), c);
}

}  // namespace tarnwick::scalar
