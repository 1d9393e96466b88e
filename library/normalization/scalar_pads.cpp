// LPAD and RPAD with an empty fill. A text longer than the length is cut to
// it everywhere; a shorter one is kept as it is (PostgreSQL, SQLite's form),
// gives NULL (MySQL) or an error (DuckDB). Where the source and the target
// differ the call is written
//   CASE WHEN fill = '' THEN <the source's value> ELSE LPAD(x, n, fill) END
// with SUBSTRING(x, 1, n) as the kept text, and NULL for a text shorter than
// n where the source gives NULL.
#include <optional>
#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;

bool empty_fill_differs(const NormalizationContext& c) {
  const EmptyFillPad from = source_row(c).empty_fill_pad;
  const EmptyFillPad to = target_row(c).empty_fill_pad;
  return from != to && from != EmptyFillPad::Unknown && from != EmptyFillPad::Error &&
         to != EmptyFillPad::Unknown;
}

// The pad's text, length and fill: of an Lpad or Rpad node, or of a call
// LPAD(x, n, fill).
struct PadParts {
  Expression* text = nullptr;
  Expression* length = nullptr;
  Expression* fill = nullptr;
};

PadParts parts_of(Expression& node) {
  if (node.is(K::Lpad) || node.is(K::Rpad)) {
    auto& p = shared_record<ast::PadFunc>(node);
    return {&p.this_, &p.length, p.fill ? &*p.fill : nullptr};
  }
  if (auto* f = node.get_if<K::Function>(); f && f->args.size() == 3)
    return {&f->args[0], &f->args[1], &f->args[2]};
  return {};
}

}  // namespace

bool pad_fill_may_be_empty(Expression& node, const NormalizationContext& c) {
  if (!empty_fill_differs(c)) return false;
  const PadParts p = parts_of(node);
  if (p.fill == nullptr) return false;
  const std::string* fill = plain_string_text(*p.fill);
  return fill == nullptr || fill->empty();
}

Result<Expression> pad_node(Expression node, const NormalizationContext& c) {
  // A pad counting bytes on one side only: the call over characters, or
  // reported where the target has none over bytes.
  if (string_counts_differ(c)) {
    TW_TRY(node, byte_string_call_between(std::move(node), c));
  }
  if (!pad_fill_may_be_empty(node, c)) return node;
  const PadParts p = parts_of(node);
  TW_TRY(Expression text, c.copy(*p.text));
  TW_TRY(Expression length, c.copy(*p.length));
  Expression kept = make_substring(std::move(text), number(1), std::move(length));
  if (source_row(c).empty_fill_pad == EmptyFillPad::Null) {
    TW_TRY(Expression text2, c.copy(*p.text));
    TW_TRY(Expression length2, c.copy(*p.length));
    Expression shorter = make_binary<K::Lt>(call("LENGTH", exprs(std::move(text2))), std::move(length2));
    kept = case_when(std::move(shorter), Expression::make<K::Null>(), std::move(kept));
  }
  const std::string* fill = plain_string_text(*p.fill);
  if (fill != nullptr) return kept;  // the fill is '': the pad itself is not needed
  TW_TRY(Expression fill_test, c.copy(*p.fill));
  return case_when(make_binary<K::Eq>(std::move(fill_test), make_empty_string_literal()), std::move(kept),
                   std::move(node));
}

Result<Expression> pad_call(Expression node, const NormalizationContext& c) {
  return pad_node(std::move(node), c);
}

}  // namespace tarnwick::scalar
