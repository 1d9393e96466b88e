/*
 * Shows the callback the records a node keeps in typed fields, such as joins, table references and
 * ordering items, by wrapping each as a node of its own kind and storing the result back.
 * `transform_table_references` finds the row for the node's kind and gives its steps in row order
 * to `run_part`, which picks the handling by `Part`. Table fields go on to
 * `rename_tables_in_node`, which calls back into `transform_table_references` for the table's
 * clauses before the callback gets the table itself. The first error a step returns ends the walk.
 */
#include "transforms/engine_table_refs.h"

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/slot_transforms.h"
#include "tree/field_lookup.h"

namespace tarnwick {
namespace {

enum class Part : std::uint8_t {
  Clauses,       // a table's `when` and `changes`, callback only
  Joins,         // [Join], callback only on each
  OrderItems,    // an OrderBy's items or a list of Ordered items
  WindowOrders,  // the ordering items of each named window
  OverOrders,    // the ordering items of a window specification
  Table,         // TableRef, table walk
  Tables,        // [TableRef], table walk of each
  From,          // From, callback only
  DataType,      // DataType through transform_data_type
};

// An empty `field` marks the end of a row. A `Clauses` step therefore needs a name to run at all,
// though `run_part` takes both clause records straight from the table and does not read it.
struct PartStep {
  Part part;
  std::string_view field;
};

struct PartRow {
  Kind kind;
  // `Update` fills all six places, so its loop ends with the array; shorter rows end at the first
  // value-initialized step.
  std::array<PartStep, 6> steps;
};

using P = Part;

// clang-format off
constexpr PartRow kPartRows[] = {
    {Kind::Table, {{{P::Clauses, "when"}}}},
    {Kind::Select, {{{P::Joins, "joins"}, {P::OrderItems, "order_by"}, {P::WindowOrders, "windows"}}}},
    {Kind::Union, {{{P::OrderItems, "order_by"}}}},
    {Kind::Intersect, {{{P::OrderItems, "order_by"}}}},
    {Kind::Except, {{{P::OrderItems, "order_by"}}}},
    {Kind::Update, {{{P::Table, "table"}, {P::Tables, "extra_tables"}, {P::Joins, "table_joins"},
                     {P::From, "from_clause"}, {P::Joins, "from_joins"}, {P::OrderItems, "order_by"}}}},
    {Kind::Delete, {{{P::Table, "table"}, {P::Tables, "using"}, {P::Tables, "tables"}, {P::Joins, "joins"},
                     {P::OrderItems, "order_by"}}}},
    {Kind::Cast, {{{P::DataType, "to"}}}},
    {Kind::TryCast, {{{P::DataType, "to"}}}},
    {Kind::SafeCast, {{{P::DataType, "to"}}}},
    {Kind::Upsert, {{{P::Table, "table"}}}},
    {Kind::WindowFunction, {{{P::OverOrders, "over"}}}},
    {Kind::JoinedTable, {{{P::Joins, "joins"}}}},
    {Kind::WithinGroup, {{{P::OrderItems, "order_by"}}}},
    {Kind::StringAgg, {{{P::OrderItems, "order_by"}}}},
};
// clang-format on

// Each item is shown to the callback as an `Ordered` node built from a copy;
// only an `Ordered` result replaces it.
void order_items(std::vector<ast::Ordered>& items, NodeCallback& callback) {
  for (auto& item : items) {
    // Working on a copy leaves the item intact when the call fails, and the loop then goes on to
    // the next item instead of returning an error.
    auto r = callback(Expression::make<Kind::Ordered>(ast::Ordered(item)));
    if (r) {
      if (auto* o = r->get_if<Kind::Ordered>()) item = std::move(*o);
    } else if (r.error().kind == ErrorKind::Unsupported) {
      callback.unsupported.push_back(std::move(r).error());
    }
  }
}

// A clause record handed to the callback alone; another kind removes it.
template <Kind K, class Opt>
Result<void> clause(Opt& slot, NodeCallback& callback) {
  if (!slot) return {};
  auto r = callback(Expression::make<K>(std::move(*slot)));
  // Moving the record out does not empty the slot, so without this reset a failure or a result of
  // another kind would leave a moved-from record in it.
  slot.reset();
  if (!r) return std::move(r).error();
  if (auto* rec = r->template get_if<K>()) slot = std::move(*rec);
  return {};
}

Result<void> run_part(Expression& node, const PartStep& step, NodeCallback& callback) {
  using field_lookup::field;
  switch (step.part) {
    case Part::Clauses: {
      auto* table = node.get_if<Kind::Table>();
      if (!table) return {};
      if (auto r = clause<Kind::HistoricalData>(table->when, callback); !r) return r;
      return clause<Kind::Changes>(table->changes, callback);
    }
    case Part::Joins:
      if (auto* joins = field<std::vector<ast::Join>>(node, step.field)) {
        for (auto& join : *joins) {
          // With three joins and a failure on the second, the first is already rewritten, the
          // second is moved-from and the third is never shown. That half-done state is not seen
          // outside, because `transform_table_references` owns the node and drops it when it
          // returns the error.
          auto r = callback(Expression::make<Kind::Join>(std::move(join)));
          if (!r) return std::move(r).error();
          auto* j = r->get_if<Kind::Join>();
          if (!j) return Error::internal(kJoinTypeChanged);
          join = std::move(*j);
        }
      }
      return {};
    case Part::OrderItems:
      // The field is tried as an `OrderBy` record first, then as a plain list of items; a node
      // with neither is left as it is.
      if (auto* order_by = field<ast::OrderBy>(node, step.field)) {
        order_items(order_by->expressions, callback);
      } else if (auto* items = field<std::vector<ast::Ordered>>(node, step.field)) {
        order_items(*items, callback);
      }
      return {};
    case Part::WindowOrders:
      if (auto* windows = field<std::vector<ast::NamedWindow>>(node, step.field)) {
        for (auto& w : *windows) order_items(w.spec.order_by, callback);
      }
      return {};
    case Part::OverOrders:
      if (auto* over = field<ast::Over>(node, step.field)) order_items(over->order_by, callback);
      return {};
    case Part::Table:
      if (auto* table = field<ast::TableRef>(node, step.field)) {
        // This recursion stops after one level, since the row for `Table` has only a `Clauses`
        // step and that one calls the callback directly.
        auto r = rename_tables_in_node(std::move(*table), callback);
        if (!r) return std::move(r).error();
        *table = std::move(*r);
      }
      return {};
    case Part::Tables:
      if (auto* tables = field<std::vector<ast::TableRef>>(node, step.field)) {
        for (auto& table : *tables) {
          auto r = rename_tables_in_node(std::move(table), callback);
          if (!r) return std::move(r).error();
          table = std::move(*r);
        }
      }
      return {};
    case Part::From:
      if (auto* from = field<ast::From>(node, step.field)) {
        auto r = callback(Expression::make<Kind::From>(std::move(*from)));
        if (!r) return std::move(r).error();
        auto* f = r->get_if<Kind::From>();
        // Unlike a table's clause, which may vanish, a `From` that comes back as another kind is
        // an error.
        if (!f) return Error::internal(kFromTypeChanged);
        *from = std::move(*f);
      }
      return {};
    case Part::DataType:
      if (auto* type = field<ast::DataType>(node, step.field)) return transform_data_type(*type, callback);
      return {};
  }
  return {};
}

}  // namespace

// The node itself is not given to the callback here, only its parts; a kind without a row comes
// back unchanged.
Result<Expression> transform_table_references(Expression node, NodeCallback& callback) {
  for (const auto& row : kPartRows) {
    if (row.kind != node.kind()) continue;
    for (const auto& step : row.steps) {
      // For `Delete`, five steps run, from `table` to `order_by`, and the empty sixth ends the
      // loop.
      if (step.field.empty()) break;
      if (auto r = run_part(node, step, callback); !r) return std::move(r).error();
    }
    break;
  }
  return node;
}

Result<ast::TableRef> rename_tables_in_node(ast::TableRef table, NodeCallback& callback) {
  auto inner = transform_table_references(Expression::make<Kind::Table>(std::move(table)), callback);
  if (!inner) return std::move(inner).error();
  // The clauses are done by now, so the callback sees the table with their results in place.
  auto r = callback(std::move(*inner));
  if (!r) return std::move(r).error();
  auto* t = r->get_if<Kind::Table>();
  if (!t) return Error::internal(kTableTypeChanged);
  return std::move(*t);
}

}  // namespace tarnwick
