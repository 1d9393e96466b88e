#include "transforms/slot_transforms.h"

#include <type_traits>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"

namespace tarnwick {
namespace {

Error kind_mismatch(const char* message) { return Error::parse(message, 0, 0, 0, 0); }

template <class T>
T& deref(T& v) {
  return v;
}
template <class T>
T& deref(Box<T>& v) {
  return *v;
}

// Hands `record`, wrapped as a node of kind K, to the callback alone.
template <Kind K, class R>
Result<Expression> call_on_wrapped(R record, NodeCallback& callback) {
  return callback(Expression::make<K>(std::move(record)));
}

}  // namespace

Result<void> transform_in_place(Expression& child, NodeCallback& callback) {
  auto r = transform(std::move(child), callback);
  if (!r) return std::move(r).error();
  child = std::move(*r);
  return {};
}

void transform_lenient(Expression& child, NodeCallback& callback) {
  Expression before = child;
  auto r = transform(std::move(child), callback);
  if (r) {
    child = std::move(*r);
    return;
  }
  if (r.error().kind == ErrorKind::Unsupported) callback.unsupported.push_back(std::move(r).error());
  child = std::move(before);
}

Result<ast::From> transform_from(ast::From from, NodeCallback& callback) {
  auto r = transform(Expression::make<Kind::From>(std::move(from)), callback);
  if (!r) return std::move(r).error();
  if (auto* f = r->get_if<Kind::From>()) return std::move(*f);
  return kind_mismatch(kFromKindMismatch);
}

Result<ast::TableRef> transform_table_ref(ast::TableRef table, NodeCallback& callback) {
  auto r = transform(Expression::make<Kind::Table>(std::move(table)), callback);
  if (!r) return std::move(r).error();
  if (auto* t = r->get_if<Kind::Table>()) return std::move(*t);
  return kind_mismatch(kTableRefKindMismatch);
}

Result<ast::Join> transform_join(ast::Join join, NodeCallback& callback) {
  if (auto r = transform_in_place(join.this_, callback); !r) return std::move(r).error();
  if (join.on) {
    if (auto r = transform_in_place(*join.on, callback); !r) return std::move(r).error();
  }
  if (join.match_condition) {
    if (auto r = transform_in_place(*join.match_condition, callback); !r) return std::move(r).error();
  }
  for (auto& pivot : join.pivots) {
    if (auto r = transform_in_place(pivot, callback); !r) return std::move(r).error();
  }
  auto r = call_on_wrapped<Kind::Join>(std::move(join), callback);
  if (!r) return std::move(r).error();
  if (auto* j = r->get_if<Kind::Join>()) return std::move(*j);
  return kind_mismatch(kJoinKindMismatch);
}

Result<ast::With> transform_with_clause(ast::With with, NodeCallback& callback) {
  for (auto& cte : with.ctes) {
    if (auto r = transform_in_place(cte.this_, callback); !r) return std::move(r).error();
  }
  if (with.search) {
    if (auto r = transform_in_place(*with.search, callback); !r) return std::move(r).error();
  }
  return with;
}

Result<ast::OutputClause> transform_output_clause(ast::OutputClause output, NodeCallback& callback) {
  for (auto& column : output.columns) {
    if (auto r = transform_in_place(column, callback); !r) return std::move(r).error();
  }
  if (output.into_table) {
    if (auto r = transform_in_place(*output.into_table, callback); !r) return std::move(r).error();
  }
  return output;
}

void transform_ordered_items(std::vector<ast::Ordered>& items, NodeCallback& callback) {
  for (auto& item : items) {
    transform_lenient(item.this_, callback);
    // The callback sees a copy; the item is replaced only by an Ordered node.
    auto r = call_on_wrapped<Kind::Ordered>(ast::Ordered(item), callback);
    if (r) {
      if (auto* o = r->get_if<Kind::Ordered>()) item = std::move(*o);
    } else if (r.error().kind == ErrorKind::Unsupported) {
      callback.unsupported.push_back(std::move(r).error());
    }
  }
}

ast::OrderBy transform_ordered_list(ast::OrderBy order_by, NodeCallback& callback) {
  transform_ordered_items(order_by.expressions, callback);
  return order_by;
}

Result<void> transform_ordered_items_strict(std::vector<ast::Ordered>& items, NodeCallback& callback) {
  for (auto& item : items) {
    if (auto r = transform_in_place(item.this_, callback); !r) return std::move(r).error();
    auto r = call_on_wrapped<Kind::Ordered>(std::move(item), callback);
    if (!r) return std::move(r).error();
    auto* o = r->get_if<Kind::Ordered>();
    if (!o) return kind_mismatch(kOrderedKindMismatch);
    item = std::move(*o);
  }
  return {};
}

Result<void> transform_join_list(std::vector<ast::Join>& joins, NodeCallback& callback) {
  for (auto& join : joins) {
    if (auto r = transform_in_place(join.this_, callback); !r) return std::move(r).error();
    if (join.on) {
      if (auto r = transform_in_place(*join.on, callback); !r) return std::move(r).error();
    }
    auto r = call_on_wrapped<Kind::Join>(std::move(join), callback);
    if (!r) return std::move(r).error();
    auto* j = r->get_if<Kind::Join>();
    if (!j) return kind_mismatch(kJoinKindMismatch);
    join = std::move(*j);
  }
  return {};
}

Result<void> transform_each_join(std::vector<ast::Join>& joins, NodeCallback& callback) {
  for (auto& join : joins) {
    auto r = transform_join(std::move(join), callback);
    if (!r) return std::move(r).error();
    join = std::move(*r);
  }
  return {};
}

Result<void> transform_each_table_ref(std::vector<ast::TableRef>& tables, NodeCallback& callback) {
  for (auto& table : tables) {
    auto r = transform_table_ref(std::move(table), callback);
    if (!r) return std::move(r).error();
    table = std::move(*r);
  }
  return {};
}

// Top-down: the callback sees a type before its member types, and each
// member is visited on the type the callback returned for its parent.
Result<ast::DataType> transform_data_type(ast::DataType type, NodeCallback& callback) {
  return stack::grow_stack([&]() -> Result<ast::DataType> {
    auto r = callback(Expression::make<Kind::DataType>(std::move(type)));
    if (!r) return std::move(r).error();
    auto* got = r->get_if<Kind::DataType>();
    if (!got) return ast::DataType{ast::DataType::Custom{"UNKNOWN"}};
    ast::DataType out = std::move(*got);
    auto member = [&callback](auto& slot) -> Result<void> {
      auto& inner = deref(slot);
      auto m = transform_data_type(std::move(inner), callback);
      if (!m) return std::move(m).error();
      inner = std::move(*m);
      return {};
    };
    if (auto* a = std::get_if<ast::DataType::Array>(&out.value)) {
      if (auto m = member(a->element_type); !m) return std::move(m).error();
    } else if (auto* l = std::get_if<ast::DataType::List>(&out.value)) {
      if (auto m = member(l->element_type); !m) return std::move(m).error();
    } else if (auto* s = std::get_if<ast::DataType::Struct>(&out.value)) {
      for (auto& f : s->fields_) {
        if (auto m = member(f.data_type); !m) return std::move(m).error();
      }
    } else if (auto* mp = std::get_if<ast::DataType::Map>(&out.value)) {
      if (auto m = member(mp->key_type); !m) return std::move(m).error();
      if (auto m = member(mp->value_type); !m) return std::move(m).error();
    }
    return out;
  });
}

}  // namespace tarnwick
