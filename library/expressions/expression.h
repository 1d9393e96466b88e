// The expression tree node.
//
// An `Expression` is a small fixed-size value: a node kind (0 to 931, see
// kinds.h) and an owning pointer to the kind's payload record (nodes.h).
// Unit kinds carry no payload; `BracedWildcard` and `ReturnStmt` own a single
// child expression. A node owns its children: moving a value moves the whole
// subtree, copying copies it, and two values are equal when their kinds and
// all their fields are equal. Copy, comparison and destruction recurse over
// the tree and continue on a fresh stack segment when the stack runs low, so
// trees of any depth are handled.
//
// `Null` doubles as the placeholder left in a child slot while its child is
// detached (see take_children in walk.h).
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "dialects/dialect_type.h"
#include "expressions/kinds.h"
#include "span.h"
#include "stack.h"

namespace tarnwick {

class Expression;

namespace ast {
template <Kind K>
struct KindRecord;
}

namespace detail {
struct KindOps;
extern const KindOps* const kKindOps[kKindCount];
void destroy_payload(Kind kind, void* payload) noexcept;
void* clone_payload(Kind kind, const void* payload);
bool payload_equal(Kind kind, const void* a, const void* b);
}  // namespace detail

// An owned, always-present value stored out of line; used by the generated
// records where a record (indirectly) contains a value of its own type.
// Copying copies the value; comparison compares the values.
template <class T>
class Box {
 public:
  Box() : p_(new T()) {}
  Box(T value) : p_(new T(std::move(value))) {}  // NOLINT(implicit)
  // Boxed values nest (a data type inside a data type ...): copy, compare and
  // destroy continue on a fresh stack segment when the stack runs low.
  Box(const Box& o) : p_(stack::grow_stack([&o] { return new T(*o.get_ptr()); })) {}
  Box(Box&& o) noexcept : p_(o.p_ ? o.p_ : nullptr) { o.p_ = nullptr; }
  Box& operator=(const Box& o) {
    if (this != &o) {
      T* copy = stack::grow_stack([&o] { return new T(*o.get_ptr()); });
      delete p_;
      p_ = copy;
    }
    return *this;
  }
  Box& operator=(Box&& o) noexcept {
    if (this != &o) {
      T* old = p_;
      p_ = o.p_;
      o.p_ = nullptr;
      if (old) stack::grow_stack([old] { delete old; });
    }
    return *this;
  }
  ~Box() {
    if (p_) stack::grow_stack([this] { delete p_; });
  }

  // A moved-from box reads as a default value; it is only ever destroyed or
  // assigned to.
  T& operator*() { return *ensure(); }
  const T& operator*() const { return *get_ptr(); }
  T* operator->() { return ensure(); }
  const T* operator->() const { return get_ptr(); }
  T& get() { return *ensure(); }
  const T& get() const { return *get_ptr(); }

  friend bool operator==(const Box& a, const Box& b) {
    return stack::grow_stack([&a, &b] { return *a.get_ptr() == *b.get_ptr(); });
  }

 private:
  T* ensure() {
    if (!p_) p_ = new T();
    return p_;
  }
  const T* get_ptr() const {
    if (p_) return p_;
    static const T empty{};
    return &empty;
  }
  T* p_;
};

class Expression {
 public:
  // A `Null` node.
  Expression() noexcept = default;
  Expression(const Expression& other)
      : kind_(other.kind_), payload_(other.payload_ ? detail::clone_payload(other.kind_, other.payload_) : nullptr) {}
  Expression(Expression&& other) noexcept : kind_(other.kind_), payload_(other.payload_) {
    other.kind_ = Kind::Null;
    other.payload_ = nullptr;
  }
  Expression& operator=(const Expression& other) {
    if (this != &other) {
      Expression copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  Expression& operator=(Expression&& other) noexcept {
    if (this != &other) {
      Expression old(std::move(*this));
      kind_ = other.kind_;
      payload_ = other.payload_;
      other.kind_ = Kind::Null;
      other.payload_ = nullptr;
    }
    return *this;
  }
  ~Expression() {
    if (payload_) detail::destroy_payload(kind_, payload_);
  }

  // A node of kind K from its payload record (not for unit or boxed kinds).
  template <Kind K, class R>
  static Expression make(R&& record) {
    using Rec = typename ast::KindRecord<K>::type;
    static_assert(!std::is_void_v<Rec>, "unit kinds carry no payload: use Expression::unit");
    return Expression(K, new Rec(std::forward<R>(record)));
  }
  template <Kind K>
  static Expression make() {
    using Rec = typename ast::KindRecord<K>::type;
    if constexpr (std::is_void_v<Rec>) {
      return Expression(K, nullptr);
    } else {
      return Expression(K, new Rec());
    }
  }
  // A node of a unit kind (Null, CurrentDate, RowNumber, ...).
  static Expression unit(Kind k) { return Expression(k, nullptr); }
  // A node of kind BracedWildcard or ReturnStmt around one child.
  static Expression boxed(Kind k, Expression child) {
    return Expression(k, new Expression(std::move(child)));
  }

  Kind kind() const { return kind_; }
  bool is(Kind k) const { return kind_ == k; }
  bool is_null() const { return kind_ == Kind::Null; }
  std::string_view kind_name() const { return tarnwick::kind_name(kind_); }

  // The payload record of kind K. The node must be of kind K.
  template <Kind K>
  typename ast::KindRecord<K>::type& get() {
    assert(kind_ == K);
    return *static_cast<typename ast::KindRecord<K>::type*>(payload_);
  }
  template <Kind K>
  const typename ast::KindRecord<K>::type& get() const {
    assert(kind_ == K);
    return *static_cast<const typename ast::KindRecord<K>::type*>(payload_);
  }
  // The payload record, when the node is of kind K; else nullptr.
  template <Kind K>
  typename ast::KindRecord<K>::type* get_if() {
    return kind_ == K ? static_cast<typename ast::KindRecord<K>::type*>(payload_) : nullptr;
  }
  template <Kind K>
  const typename ast::KindRecord<K>::type* get_if() const {
    return kind_ == K ? static_cast<const typename ast::KindRecord<K>::type*>(payload_) : nullptr;
  }
  // Untyped access for the generic operations.
  void* payload() { return payload_; }
  const void* payload() const { return payload_; }

  friend bool operator==(const Expression& a, const Expression& b) {
    if (a.kind_ != b.kind_) return false;
    if (a.payload_ == b.payload_) return true;
    if (!a.payload_ || !b.payload_) return false;
    return detail::payload_equal(a.kind_, a.payload_, b.payload_);
  }

 private:
  Expression(Kind k, void* payload) noexcept : kind_(k), payload_(payload) {}

  Kind kind_ = Kind::Null;
  void* payload_ = nullptr;
};

// Describes one field of a record to the generic operations: its plain-data
// key and path segment (`name`), or its position within an alternative that
// has unnamed values; and whether the child walk visits it.
struct FieldInfo {
  std::string_view name;
  std::uint32_t pos = 0;
  bool walk = true;

  static constexpr FieldInfo named(std::string_view n, bool walked) { return FieldInfo{n, 0, walked}; }
  static constexpr FieldInfo position(std::uint32_t p) { return FieldInfo{{}, p, true}; }
  constexpr bool is_positional() const { return name.data() == nullptr; }
};

}  // namespace tarnwick
