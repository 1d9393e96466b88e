// Which category normalizer sees a node, and with which rule: function and
// aggregate calls by the rows of their upper-cased name (argument counts,
// the dialect pair, a test of the call; call_routes); other nodes by the
// rows of their kind (the pair, a test of the node; node_rows), each table
// in the file of its category.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/leaves.h"
#include "normalization/context.h"
#include "tree/kind_set.h"

namespace tarnwick {

enum class Category : std::uint8_t {
  None,
  Scalar,      // S
  Temporal,    // T
  Aggregate,   // A
  Collection,  // C
  Json,        // J
  Operator,    // O: the code is the operator action
  Type,        // Y
  Statement,
};

struct Route {
  Category category = Category::None;
  std::uint16_t code = 0;
  bool operator==(const Route&) const = default;
};

// The route of a `Function` or `AggregateFunction` node; none when no row
// takes it.
Route route_function(const Expression& call, const NormalizationContext& c);
// The route of a node by kind (a call that `route_function` left passes
// here too); none when no row takes it.
Route route_node(const Expression& node, const NormalizationContext& c);
// The route of the node by the rows of its kind after the row of `taken`:
// where a rule declines a node below strict, the node goes on as though
// that row had not held.
Route route_node_after(const Expression& node, const NormalizationContext& c, Route taken);
// Both, in the driver's order.
Route route(const Expression& node, const NormalizationContext& c);

// The route of an ORDER BY element (`Ordered`), for the node that owns the
// list; none when no row takes it.
Route sort_key_route(Expression& element, const NormalizationContext& c);

// The routes of the node rows (by kind) whose read and write dialects admit
// the pair, table by table in the order they are tried, then the rows of
// ORDER BY elements.
std::vector<Route> node_routes_of_pair(const NormalizationContext& c);

// The bit of the literal record's alternative `A` among a tree's literal
// forms (`TreeFacts::literal_forms`).
template <typename A, typename Alternatives = ast::Literal::Alternatives>
struct LiteralFormBit;
template <typename A, typename... Forms>
struct LiteralFormBit<A, std::variant<Forms...>> {
  static constexpr std::uint32_t kBit = [] {
    std::uint32_t index = 0;
    (void)((std::is_same_v<A, Forms> ? true : (++index, false)) || ...);
    return std::uint32_t{1} << index;
  }();
};

// The kinds that `route` may give a route for the pair: those of the node
// rows that admit it, and the calls (`Function`, `AggregateFunction`).
KindSet routed_kinds_of_pair(const NormalizationContext& c);
// Of the kinds `routed_kinds_of_pair` gives, each whose rows that admit the
// pair all say what the tree holds where they apply (`NodeRow::needs`), with
// the kinds of which the tree must then hold one.
std::vector<std::pair<Kind, KindSet>> routed_kinds_needing(const NormalizationContext& c);
// The forms of literal that the node rows admitting the pair may route, a
// bit per alternative of the literal record (bit i: alternative i), as
// `TreeFacts::literal_forms` counts them: every form for a row whose test
// is not one of a form alone.
std::uint32_t routed_literal_forms_of_pair(const NormalizationContext& c);
// Whether a row of ORDER BY elements admits the pair.
bool sort_keys_routed(const NormalizationContext& c);

// "S" and the like: the category's letter.
char category_letter(Category category);

}  // namespace tarnwick
