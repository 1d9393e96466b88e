// OVERLAY(s PLACING r FROM i FOR n) for the targets whose engines read no
// OVERLAY (`overlay_as_substrings`): the text before the place, the replacement and the text after
// it, joined. SUBSTRING(s, 1, i - 1) || r || SUBSTRING(s, i + n), where n
// left out is the replacement's length. Joined substrings keep OVERLAY's
// reading where the place lies past the text's end (the replacement is
// appended), which MySQL's INSERT, returning the text unchanged there,
// does not.
#include <utility>

#include "expressions/nodes.h"
#include "normalization/features.h"
#include "transforms/pass_row.h"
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

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto* overlay = node.get_if<Kind::Overlay>();
  if (overlay == nullptr) return node;
  Expression text = std::move(overlay->this_);
  Expression replacement = std::move(overlay->replacement);
  Expression from = operand(std::move(overlay->from));
  Expression length = overlay->length ? operand(std::move(*overlay->length)) : make_length(replacement);
  Expression before = make_substring(text, make_number_literal(std::int64_t{1}),
                                     make_binary<Kind::Sub>(from, make_number_literal(std::int64_t{1})));
  Expression after = make_substring(std::move(text),
                                    make_binary<Kind::Add>(std::move(from), std::move(length)), std::nullopt);
  return make_dpipe(make_dpipe(std::move(before), std::move(replacement)), std::move(after));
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
