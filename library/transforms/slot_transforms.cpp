#include "transforms/slot_transforms.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/unboxed.h"
#include "stack.h"

namespace tarnwick {
namespace {

Error kind_mismatch(const char* message) { return Error::parse(message, 0, 0, 0, 0); }

// Runs `step` on `record` wrapped as a node of kind K and takes the record
// back out, also after a failure. A node of another kind coming back loses
// the record: the step's failure is returned, or else the kind mismatch.
template <Kind K, class R, class Step>
Status on_wrapped(R& record, NodeCallback& callback, const char* mismatch, Step step) {
  Expression node = Expression::make<K>(std::move(record));
  Status r = step(node);
  if (auto* back = node.template get_if<K>()) {
    record = std::move(*back);
    return r;
  }
  callback.lost_part = true;
  if (!r) return r;
  return kind_mismatch(mismatch);
}

// The callback alone on a wrapped record (not wrapped for a callback that
// does not look at the kind: it would hand the node back as it came).
template <Kind K, class R>
Status call_on_wrapped(R& record, NodeCallback& callback, const char* mismatch) {
  if (!callback.looks_at(K)) return {};
  return on_wrapped<K>(record, callback, mismatch,
                       [&callback](Expression& node) { return callback.apply(node); });
}

// A full run on a wrapped record.
template <Kind K, class R>
Status transform_wrapped(R& record, NodeCallback& callback, const char* mismatch) {
  return on_wrapped<K>(record, callback, mismatch,
                       [&callback](Expression& node) { return transform_in_place(node, callback); });
}

}  // namespace

Status transform_lenient(Expression& child, NodeCallback& callback) {
  Status r = transform_in_place(child, callback);
  if (r || callback.lost_part) return r;
  if (r.error().kind == ErrorKind::Unsupported) callback.unsupported.push_back(std::move(r).error());
  return {};
}

Status transform_from(ast::From& from, NodeCallback& callback) {
  return transform_wrapped<Kind::From>(from, callback, kFromKindMismatch);
}

Status transform_table_ref(ast::TableRef& table, NodeCallback& callback) {
  // A table's run reaches its `when` and `changes` clauses and then the
  // table itself (the row of its kind): without those clauses, a callback
  // that does not look at tables leaves nothing to do, and nothing is
  // wrapped for it.
  if (!table.when && !table.changes && !callback.looks_at(Kind::Table)) return {};
  return transform_wrapped<Kind::Table>(table, callback, kTableRefKindMismatch);
}

Status transform_join(ast::Join& join, NodeCallback& callback) {
  TW_CHECK(transform_in_place(join.this_, callback));
  if (join.on) TW_CHECK(transform_in_place(*join.on, callback));
  if (join.match_condition) TW_CHECK(transform_in_place(*join.match_condition, callback));
  for (auto& pivot : join.pivots) TW_CHECK(transform_in_place(pivot, callback));
  return call_on_wrapped<Kind::Join>(join, callback, kJoinKindMismatch);
}

Status transform_with_clause(ast::With& with, NodeCallback& callback) {
  for (auto& cte : with.ctes) TW_CHECK(transform_in_place(cte.this_, callback));
  if (with.search) TW_CHECK(transform_in_place(*with.search, callback));
  return {};
}

Status transform_output_clause(ast::OutputClause& output, NodeCallback& callback) {
  for (auto& column : output.columns) TW_CHECK(transform_in_place(column, callback));
  if (output.into_table) TW_CHECK(transform_in_place(*output.into_table, callback));
  return {};
}

namespace {

// The bounds of an ordering item's WITH FILL, in slot order, by `run` (the
// strict or the lenient rule).
template <class Run>
Status transform_fill_bounds(ast::Ordered& item, Run run) {
  if (!item.with_fill) return {};
  ast::WithFill& fill = *item.with_fill;
  for (std::optional<Expression>* bound :
       {&fill.from_, &fill.to, &fill.step, &fill.staleness, &fill.interpolate})
    if (*bound) TW_CHECK(run(**bound));
  return {};
}

}  // namespace

Status transform_ordered_items(std::vector<ast::Ordered>& items, NodeCallback& callback) {
  for (auto& item : items) {
    TW_CHECK(transform_lenient(item.this_, callback));
    TW_CHECK(
        transform_fill_bounds(item, [&callback](Expression& e) { return transform_lenient(e, callback); }));
    if (!callback.looks_at(Kind::Ordered)) continue;
    // The callback sees a copy; the item is replaced only by an Ordered node.
    auto r = callback(Expression::make<Kind::Ordered>(ast::Ordered(item)));
    if (r) {
      if (auto* o = r->get_if<Kind::Ordered>()) item = std::move(*o);
    } else if (r.error().kind == ErrorKind::Unsupported) {
      callback.unsupported.push_back(std::move(r).error());
    }
  }
  return {};
}

Status transform_ordered_list(ast::OrderBy& order_by, NodeCallback& callback) {
  return transform_ordered_items(order_by.expressions, callback);
}

Status transform_ordered_items_strict(std::vector<ast::Ordered>& items, NodeCallback& callback) {
  for (auto& item : items) {
    TW_CHECK(transform_in_place(item.this_, callback));
    TW_CHECK(
        transform_fill_bounds(item, [&callback](Expression& e) { return transform_in_place(e, callback); }));
    TW_CHECK(call_on_wrapped<Kind::Ordered>(item, callback, kOrderedKindMismatch));
  }
  return {};
}

Status transform_join_list(std::vector<ast::Join>& joins, NodeCallback& callback) {
  for (auto& join : joins) {
    TW_CHECK(transform_in_place(join.this_, callback));
    if (join.on) TW_CHECK(transform_in_place(*join.on, callback));
    if (join.match_condition) TW_CHECK(transform_in_place(*join.match_condition, callback));
    for (auto& pivot : join.pivots) TW_CHECK(transform_in_place(pivot, callback));
    TW_CHECK(call_on_wrapped<Kind::Join>(join, callback, kJoinKindMismatch));
  }
  return {};
}

Status transform_each_join(std::vector<ast::Join>& joins, NodeCallback& callback) {
  for (auto& join : joins) TW_CHECK(transform_join(join, callback));
  return {};
}

Status transform_each_table_ref(std::vector<ast::TableRef>& tables, NodeCallback& callback) {
  for (auto& table : tables) TW_CHECK(transform_table_ref(table, callback));
  return {};
}

// Top-down: the callback sees a type before its member types, and each
// member is visited on the type the callback returned for its parent. A
// result of another kind becomes the custom type UNKNOWN.
Status transform_data_type(ast::DataType& type, NodeCallback& callback) {
  // The walk reaches only the type and its member types: a callback that
  // does not look at types has nothing to do here.
  if (!callback.looks_at(Kind::DataType)) return {};
  return stack::grow_stack([&]() -> Status {
    Expression node = Expression::make<Kind::DataType>(std::move(type));
    Status r = callback.apply(node);
    if (auto* got = node.get_if<Kind::DataType>()) {
      type = std::move(*got);
    } else if (r) {
      type = ast::DataType{ast::DataType::Custom{"UNKNOWN"}};
    } else {
      callback.lost_part = true;
      return r;
    }
    if (!r) return r;
    auto member = [&callback](auto& slot) { return transform_data_type(unboxed(slot), callback); };
    if (auto* a = std::get_if<ast::DataType::Array>(&type.value)) {
      TW_CHECK(member(a->element_type));
    } else if (auto* l = std::get_if<ast::DataType::List>(&type.value)) {
      TW_CHECK(member(l->element_type));
    } else if (auto* st = std::get_if<ast::DataType::Struct>(&type.value)) {
      for (auto& f : st->fields_) TW_CHECK(member(f.data_type));
    } else if (auto* mp = std::get_if<ast::DataType::Map>(&type.value)) {
      TW_CHECK(member(mp->key_type));
      TW_CHECK(member(mp->value_type));
    }
    return {};
  });
}

}  // namespace tarnwick
