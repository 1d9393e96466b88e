// OVERLAY(s PLACING r FROM i FOR n) for the targets whose engines read no
// OVERLAY (`overlay_as_substrings`): the text before the place, the replacement and the text after
// it, joined. SUBSTRING(s, 1, i - 1) || r || SUBSTRING(s, i + n), where n
// left out is the replacement's length. Joined substrings keep OVERLAY's
// reading where the place lies past the text's end (the replacement is
// appended), which MySQL's INSERT, returning the text unchanged there,
// does not. Where || reads a NULL operand as '' (Oracle), the pieces stand
// under a test of the operands, as OVERLAY gives NULL for any NULL one.
#include <cstddef>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "normalization/features.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

bool overlay_missing(DialectType, DialectType write) {
  return normalization_features(write).overlay_as_substrings;
}

// A column, literal or call stands as an operand as it is; anything else
// is put in parentheses.
Expression operand(Expression e) {
  if (e.is(Kind::Column) || e.is(Kind::Literal) || e.is(Kind::Paren) || e.is(Kind::Function)) return e;
  return make_paren(std::move(e));
}

// A NULL when any of OPERANDS is NULL, else JOINED.
Expression null_when_any_null(std::vector<Expression> operands, Expression joined) {
  Expression test = make_is_null(std::move(operands.front()));
  for (std::size_t i = 1; i < operands.size(); ++i)
    test = make_or(std::move(test), make_is_null(std::move(operands[i])));
  ast::KindRecord<Kind::Case>::type guarded;
  guarded.whens.emplace_back(std::move(test), Expression::make<Kind::Null>());
  guarded.else_ = std::move(joined);
  return Expression::make<Kind::Case>(std::move(guarded));
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  auto* overlay = node.get_if<Kind::Overlay>();
  if (overlay == nullptr) return node;
  Expression text = std::move(overlay->this_);
  Expression replacement = std::move(overlay->replacement);
  Expression from = operand(std::move(overlay->from));
  const bool counted = overlay->length.has_value();
  Expression length = counted ? operand(std::move(*overlay->length)) : make_length(replacement);
  std::vector<Expression> operands;
  const bool guarded = normalization_features(c.write_kind()).concat_operator_skips_nulls;
  if (guarded) {
    // A literal is never NULL: only the others are tested.
    for (const Expression* e : {&text, &replacement, &from, counted ? &length : nullptr})
      if (e != nullptr && !e->is(Kind::Literal)) operands.push_back(*e);
  }
  Expression before = make_substring(text, make_number_literal(std::int64_t{1}),
                                     make_binary<Kind::Sub>(from, make_number_literal(std::int64_t{1})));
  Expression after = make_substring(std::move(text),
                                    make_binary<Kind::Add>(std::move(from), std::move(length)), std::nullopt);
  Expression joined = make_dpipe(make_dpipe(std::move(before), std::move(replacement)), std::move(after));
  if (operands.empty()) return joined;
  return null_when_any_null(std::move(operands), std::move(joined));
}

}  // namespace

TW_PASS_ROW(write_overlay_as_substrings){
    .name = "write_overlay_as_substrings",
    .stage = Stage::WriteSide,
    .before = {"write_truth_values_as_numbers",
               "a predicate among the substrings' operands is made a value with the others"},
    .action = Action::Node,
    .pair = overlay_missing,
    .node = node_row,
    .kinds = {Kind::Overlay},
};

}  // namespace tarnwick
