// Generic operations over the generated records.
//
// Every record, variant and enum of the catalogue is generated with a
// `fields(self, f)` function that calls `f(FieldInfo, member)` for each field
// in declaration order. The operations below (child walk, take, put-back,
// collect, copy, comparison, destruction) are written once over that field
// list and instantiated per kind in the generated kind_ops_*.cpp files.
//
// Include this header only where the operations are instantiated, together
// with the family headers of the records they are instantiated for.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/field_list.h"
#include "expressions/kind_ops.h"
#include "expressions/measure.h"
#include "expressions/payload_pool.h"
#include "expressions/record_traits.h"
#include "expressions/records_fwd.h"
#include "expressions/type_tag.h"
#include "expressions/walk.h"
#include "stack.h"

namespace tarnwick::detail {

// ------------------------------------------------------ the slot traversal

// Walks the slots (walked child expressions) of a value in declaration
// order. `Ctx` decides what happens at each slot:
//   ctx.expr(e)            a child expression (Expression& or const&)
//   ctx.enter_field(name)  / ctx.enter_index(i) / ctx.leave()  path steps
//   ctx.data_type(t)       every data type reached, before its own slots
//   ctx.data_type_end(t)   the same data type, after its own slots
template <class Ctx, class T>
void slots(Ctx& ctx, T& v);

template <class Ctx, class R>
void record_slots(Ctx& ctx, R& r) {
  std::remove_const_t<R>::fields(r, [&ctx](FieldInfo fi, auto& member) {
    if constexpr (holds_expr<decltype(member)>()) {
      if (!fi.walk) return;
      // An absent value or an empty list has no slot: no path step either
      // (most fields of a large record, such as a query's, are empty).
      using M = std::remove_cvref_t<decltype(member)>;
      if constexpr (IsOptional<M>::value) {
        if (!member) return;
      } else if constexpr (IsVector<M>::value) {
        if (member.empty()) return;
      }
      if (fi.is_positional()) {
        ctx.enter_index(fi.pos);
      } else {
        ctx.enter_field(fi.name);
      }
      slots(ctx, member);
      ctx.leave();
    }
  });
}

// The shape walk's visitor for a slot context: only values that can hold
// an expression, each record's fields through `record_slots`, and the
// context's hooks around each data type.
template <class Ctx>
struct SlotVisitor {
  static constexpr bool kExpressionsOnly = true;
  Ctx& ctx;
  template <class E>
  void expr(E& e) {
    ctx.expr(e);
  }
  void enter_index(std::size_t i) { ctx.enter_index(i); }
  void leave() { ctx.leave(); }
  template <class X>
  void enter_variant(X& x) {
    if constexpr (std::is_same_v<std::remove_const_t<X>, ast::DataType>) ctx.data_type(x);
  }
  template <class X>
  void leave_variant(X& x) {
    if constexpr (std::is_same_v<std::remove_const_t<X>, ast::DataType>) ctx.data_type_end(x);
  }
  template <class R>
  void record(R& r) {
    record_slots(ctx, r);
  }
};

template <class Ctx, class T>
void slots(Ctx& ctx, T& v) {
  SlotVisitor<Ctx> visitor{ctx};
  visit_shape(v, visitor);
}

// Contexts ----------------------------------------------------------------

struct NoPath {
  void enter_field(std::string_view) {}
  void enter_index(std::size_t) {}
  void leave() {}
  template <class D>
  void data_type(const D&) {}
  template <class D>
  void data_type_end(const D&) {}
};

struct WalkCtx {
  Path& path;
  ChildVisitor& visitor;
  void enter_field(std::string_view n) { path.push_back(PathSegment::field(n)); }
  void enter_index(std::size_t i) { path.push_back(PathSegment::at(i)); }
  void leave() { path.pop_back(); }
  template <class D>
  void data_type(const D&) {}
  template <class D>
  void data_type_end(const D&) {}
  void expr(const Expression& e) { visitor.visit(path, e); }
};

struct TakeCtx : NoPath {
  std::vector<Expression>& out;
  explicit TakeCtx(std::vector<Expression>& o) : out(o) {}
  // Moving leaves `Null` in the slot.
  void expr(Expression& e) { out.push_back(std::move(e)); }
};

struct RestoreCtx : NoPath {
  std::vector<Expression>& values;
  std::size_t pos;
  std::size_t filled = 0;
  RestoreCtx(std::vector<Expression>& v, std::size_t p) : values(v), pos(p) {}
  void expr(Expression& e) {
    if (pos < values.size()) {
      e = std::move(values[pos++]);
      ++filled;
    }
  }
};

struct CollectCtx : NoPath {
  std::vector<const Expression*>& out;
  DataTypeHook* hook;
  CollectCtx(std::vector<const Expression*>& o, DataTypeHook* h) : out(o), hook(h) {}
  void data_type(const ast::DataType& t) {
    if (hook) hook->check(t);
  }
  void data_type_end(const ast::DataType& t) {
    if (hook) hook->leave(t);
  }
  void expr(const Expression& e) { out.push_back(&e); }
};

struct CollectMutCtx : NoPath {
  std::vector<Expression*>& out;
  explicit CollectMutCtx(std::vector<Expression*>& o) : out(o) {}
  void expr(Expression& e) { out.push_back(&e); }
};

struct CountCtx : NoPath {
  std::size_t n = 0;
  void expr(const Expression&) { ++n; }
};

// The data types of a node, before its children: how deep they nest.
struct TypeDepthCtx : NoPath {
  std::uint64_t open = 0;
  std::uint64_t deepest = 0;
  void data_type(const ast::DataType&) {
    if (++open > deepest) deepest = open;
  }
  void data_type_end(const ast::DataType&) { --open; }
  void expr(const Expression&) {}
};

// The children of a node for a measure, one after the other; once a limit
// is passed the rest are passed over.
struct MeasureCtx : NoPath {
  MeasureState& state;
  std::uint64_t depth;
  std::uint32_t level;
  bool within = true;
  void expr(const Expression& e) {
    if (within) within = state.child(e, depth, level);
  }
};

// ------------------------------------------------------------ kind tables
// (the table's row, KindOps, is in expressions/kind_ops.h)

// Copy, comparison and destruction recurse through the whole subtree; they
// move to a fresh stack segment when the stack runs low.
// A record that holds no expression ends the recursion (its nested data
// types look after their own stack): it is destroyed where it stands.
//
// A record is destroyed member by member, passing over the members that hold
// nothing: most fields of a record are absent options and empty lists (the
// comment lists above all), whose destructors are called out of line only
// to find that out. A generated record's members are exactly its field
// list, so nothing is left undestroyed; a record reached inside an option
// or directly as a member is taken apart the same way.
template <class T>
inline void destroy_value(T& v) noexcept;

template <class T>
struct IsStdOptional : std::false_type {};
template <class T>
struct IsStdOptional<std::optional<T>> : std::true_type {};

template <class R, auto... P>
[[gnu::always_inline]] inline void destroy_members(R& r, Members<P...>) noexcept {
  (destroy_value(r.*P), ...);
}
template <class R>
[[gnu::always_inline]] inline void destroy_fields(R& r) noexcept {
  destroy_members(r, typename R::FieldMembers{});
}

template <class T>
[[gnu::always_inline]] inline void destroy_value(T& v) noexcept {
  if constexpr (std::is_trivially_destructible_v<T>) {
    return;
  } else if constexpr (IsVector<T>::value) {
    // An empty list that never held an item owns no buffer.
    if (v.data() != nullptr) std::destroy_at(&v);
  } else if constexpr (IsStdOptional<T>::value) {
    if (v.has_value()) {
      if constexpr (FieldRecord<typename T::value_type>) {
        // The option's storage is left as bytes: its value is gone.
        destroy_fields(*v);
      } else {
        std::destroy_at(&v);
      }
    }
  } else if constexpr (FieldRecord<T>) {
    destroy_fields(v);
  } else {
    std::destroy_at(&v);
  }
}

template <class R>
void destroy_record(void* p, bool pooled) noexcept {
  auto destroy = [p, pooled] {
    if constexpr (FieldRecord<R>) {
      destroy_fields(*static_cast<R*>(p));
      if (pooled) {
        pooled_release(p, sizeof(R));
      } else {
        // The memory of `new R`, which no record over-aligns.
        static_assert(alignof(R) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        ::operator delete(p);
      }
    } else if (pooled) {
      static_cast<R*>(p)->~R();
      pooled_release(p, sizeof(R));
    } else {
      delete static_cast<R*>(p);
    }
  };
  if constexpr (holds_expr<R>()) {
    stack::grow_stack(std::move(destroy));
  } else {
    destroy();
  }
}
template <class R>
void* clone_record(const void* p) {
  return stack::grow_stack([p]() -> void* { return new R(*static_cast<const R*>(p)); });
}
template <class R>
bool equal_records(const void* a, const void* b) {
  return stack::grow_stack([a, b] { return *static_cast<const R*>(a) == *static_cast<const R*>(b); });
}

// ------------------------------------------- equality leaving details aside

// Whether two values are equal but for the fields whose mark is in `ignore`,
// compared member by member in place. Expressions go back through the kind
// table (`equal_ignoring`), which moves to a fresh stack segment when the
// stack runs low; so do boxed values and nesting variants, as in the walk.
template <class T>
bool equal_ignoring_value(const T& a, const T& b, Ignore ignore);

template <class R>
bool equal_fields_ignoring(const R& a, const R& b, Ignore ignore) {
  return R::fields_of_both(a, b, [ignore](FieldInfo fi, const auto& x, const auto& y) {
    return (fi.mark & ignore) || equal_ignoring_value(x, y, ignore);
  });
}

template <class T>
bool equal_ignoring_value(const T& a, const T& b, Ignore ignore) {
  if constexpr (std::is_same_v<T, Expression>) {
    return equal_ignoring(a, b, ignore);
  } else if constexpr (IsOptional<T>::value) {
    if (!a || !b) return !a && !b;
    return equal_ignoring_value(*a, *b, ignore);
  } else if constexpr (IsVector<T>::value) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!equal_ignoring_value(a[i], b[i], ignore)) return false;
    }
    return true;
  } else if constexpr (IsBox<T>::value) {
    return stack::grow_stack([&a, &b, ignore] { return equal_ignoring_value(*a, *b, ignore); });
  } else if constexpr (IsTuple<T>::value) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      return (equal_ignoring_value(std::get<I>(a), std::get<I>(b), ignore) && ...);
    }
    (std::make_index_sequence<std::tuple_size_v<T>>{});
  } else if constexpr (VariantRecord<T>) {
    if (a.value.index() != b.value.index()) return false;
    auto compare = [&a, &b, ignore] {
      return std::visit(
          [&b, ignore](const auto& x) {
            using A = std::remove_cvref_t<decltype(x)>;
            return equal_fields_ignoring(x, *std::get_if<A>(&b.value), ignore);
          },
          a.value);
    };
    if constexpr (T::kNests) {
      return stack::grow_stack(std::move(compare));
    } else {
      return compare();
    }
  } else if constexpr (FieldRecord<T>) {
    return equal_fields_ignoring(a, b, ignore);
  } else {
    return a == b;
  }
}

template <class R>
bool equal_records_ignoring(const void* a, const void* b, Ignore ignore) {
  return stack::grow_stack([a, b, ignore] {
    return equal_ignoring_value(*static_cast<const R*>(a), *static_cast<const R*>(b), ignore);
  });
}

template <class R>
void walk_record(const void* p, Path& path, ChildVisitor& visitor) {
  WalkCtx ctx{path, visitor};
  slots(ctx, *static_cast<const R*>(p));
}
template <class R>
void take_record(void* p, std::vector<Expression>& out) {
  TakeCtx ctx(out);
  slots(ctx, *static_cast<R*>(p));
}
template <class R>
std::size_t restore_record(void* p, std::vector<Expression>& values, std::size_t pos) {
  RestoreCtx ctx(values, pos);
  slots(ctx, *static_cast<R*>(p));
  return ctx.filled;
}
template <class R>
void collect_record(const void* p, std::vector<const Expression*>& out, DataTypeHook* hook) {
  CollectCtx ctx(out, hook);
  slots(ctx, *static_cast<const R*>(p));
}
template <class R>
void collect_record_mut(void* p, std::vector<Expression*>& out) {
  CollectMutCtx ctx(out);
  slots(ctx, *static_cast<R*>(p));
}
// The data types of the node are measured before its children, as the
// limits are checked in the order of the walk.
template <class R>
bool measure_record(const void* p, MeasureState& state, std::uint64_t d, std::uint32_t level) {
  const R& record = *static_cast<const R*>(p);
  TypeDepthCtx types;
  slots(types, record);
  if (!state.add_type_levels(d, types.deepest)) return false;
  MeasureCtx children{{}, state, d + 1, level + 1};
  slots(children, record);
  return children.within;
}
template <class R>
std::size_t count_record(const void* p) {
  CountCtx ctx;
  slots(ctx, *static_cast<const R*>(p));
  return ctx.n;
}

// The field of a record named `name` when it holds a value of the type
// tagged `tag` (`field_lookup::find_field`): the member itself, or the value
// inside a present optional or a box.
template <class V>
void* field_as(V& v, const void* tag) {
  if (tag == type_tag<V>()) return &v;
  if constexpr (kHasInner<V>) {
    if (tag == type_tag<Inner<V>>()) return inner_value(v);
  }
  return nullptr;
}

template <class R>
void* find_field_record(void* p, std::string_view name, const void* tag) {
  void* found = nullptr;
  if constexpr (FieldRecord<R>) {
    R::fields(*static_cast<R*>(p), [&](FieldInfo fi, auto& member) {
      // Sizes and first letters settle almost every miss without a memcmp.
      if (!found && !fi.is_positional() && fi.name.size() == name.size() && !name.empty() &&
          fi.name.front() == name.front() && fi.name == name)
        found = field_as(member, tag);
    });
  }
  return found;
}

template <class R>
constexpr KindOps record_kind_ops() {
  return KindOps{&destroy_record<R>,     &clone_record<R>, &equal_records<R>,     &equal_records_ignoring<R>,
                 &walk_record<R>,        &take_record<R>,  &restore_record<R>,    &collect_record<R>,
                 &collect_record_mut<R>, &count_record<R>, &find_field_record<R>, &measure_record<R>};
}

// The operations of one record in three groups, for the records too large
// to instantiate in one file: a group is instantiated where its macro is
// called with nothing before `template`, and only declared (the file takes
// its operations' addresses for the record's table) where it is called
// with `extern`. The groups together are the operations of
// `record_kind_ops`, each in exactly one group.
#define TW_RECORD_OPS_GROUPS 3
#define TW_RECORD_OPS_0(EXT, R)                                 \
  EXT template void destroy_record<R>(void*, bool) noexcept;    \
  EXT template void* clone_record<R>(const void*);              \
  EXT template bool equal_records<R>(const void*, const void*); \
  EXT template bool equal_records_ignoring<R>(const void*, const void*, Ignore);
#define TW_RECORD_OPS_1(EXT, R)                                                             \
  EXT template void walk_record<R>(const void*, Path&, ChildVisitor&);                      \
  EXT template void take_record<R>(void*, std::vector<Expression>&);                        \
  EXT template std::size_t restore_record<R>(void*, std::vector<Expression>&, std::size_t); \
  EXT template void collect_record<R>(const void*, std::vector<const Expression*>&, DataTypeHook*);
#define TW_RECORD_OPS_2(EXT, R)                                                  \
  EXT template void collect_record_mut<R>(void*, std::vector<Expression*>&);     \
  EXT template std::size_t count_record<R>(const void*);                         \
  EXT template void* find_field_record<R>(void*, std::string_view, const void*); \
  EXT template bool measure_record<R>(const void*, MeasureState&, std::uint64_t, std::uint32_t);

extern const KindOps kUnitOps;
extern const KindOps kBoxedOps;

}  // namespace tarnwick::detail
