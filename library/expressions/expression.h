// The expression tree node.
//
// An `Expression` is a small fixed-size value: a node kind (0 to 931, see
// kinds.h) and an owning pointer to the kind's payload record (declared in
// records_fwd.h, defined in the family header expressions/nodes/<family>.h),
// with whether the record's memory came from a parse's chunks
// (payload_pool.h) rather than a heap block of its own.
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
#include <new>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "dialect_type.h"
#include "expressions/kinds.h"
#include "expressions/payload_pool.h"
#include "span.h"
#include "stack.h"

namespace tarnwick {

class Expression;

// The details of how and where a text was written that a comparison may leave
// aside; the catalogue marks the fields that hold them (`position`,
// `alias_spelling`, `spelling`).
enum class Ignore : std::uint8_t {
  none = 0,
  positions = 1,        // source spans
  alias_spellings = 2,  // whether AS (or which keyword) introduced an alias
  spellings = 4,        // forms the targets write their own way (x::T, INTEGER, ->, KEY, OFFSET n ROWS)
};
constexpr Ignore operator|(Ignore a, Ignore b) {
  return static_cast<Ignore>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr bool operator&(Ignore a, Ignore b) {
  return (static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b)) != 0;
}

namespace ast {
template <Kind K>
struct KindRecord;
}

namespace detail {
struct KindOps;
extern const KindOps* const kKindOps[kKindCount];
void destroy_payload(Kind kind, void* payload, bool pooled) noexcept;
void* clone_payload(Kind kind, const void* payload);
bool payload_equal(Kind kind, const void* a, const void* b);
bool payload_equal_ignoring(Kind kind, const void* a, const void* b, Ignore ignore);
// The size of a record, which only a complete record has: a payload reached
// without its family header included fails to compile instead of passing
// through generic code that would take the record for something else.
template <class R>
inline constexpr std::size_t kCompleteSize = sizeof(R);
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

// An optional value stored out of line, with the interface of
// `std::optional<T>`: the generated records use it for rarely present, large
// fields (marked `boxed` in the catalogue), so a record costs one pointer for
// each such field until it is set. Absent is a null pointer; copying copies
// the value; two boxes are equal when both are absent or both hold equal
// values. The value itself may nest only through expressions, whose copy,
// comparison and destruction already continue on a fresh stack segment.
template <class T>
class OptionalBox {
 public:
  using value_type = T;

  OptionalBox() noexcept = default;
  OptionalBox(std::nullopt_t) noexcept {}  // NOLINT(implicit)
  // From a value, or anything a value is made from (as `std::optional`).
  template <class U = T>
  requires(std::is_constructible_v<T, U&&> && !std::is_same_v<std::remove_cvref_t<U>, OptionalBox> &&
           !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
           !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>>) OptionalBox(U&& value)
      : p_(new T(std::forward<U>(value))) {}                                               // NOLINT(implicit)
  OptionalBox(std::optional<T> value) : p_(value ? new T(std::move(*value)) : nullptr) {}  // NOLINT(implicit)
  OptionalBox(const OptionalBox& o) : p_(o.p_ ? new T(*o.p_) : nullptr) {}
  OptionalBox(OptionalBox&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  OptionalBox& operator=(const OptionalBox& o) {
    if (this != &o) {
      if (!o.p_) {
        reset();
      } else if (p_) {
        *p_ = *o.p_;
      } else {
        p_ = new T(*o.p_);
      }
    }
    return *this;
  }
  OptionalBox& operator=(OptionalBox&& o) noexcept {
    if (this != &o) {
      T* old = p_;
      p_ = o.p_;
      o.p_ = nullptr;
      delete old;
    }
    return *this;
  }
  OptionalBox& operator=(std::nullopt_t) noexcept {
    reset();
    return *this;
  }
  template <class U = T>
  requires(std::is_constructible_v<T, U&&>&& std::is_assignable_v<T&, U&&> &&
           !std::is_same_v<std::remove_cvref_t<U>, OptionalBox> &&
           !std::is_same_v<std::remove_cvref_t<U>, std::nullopt_t> &&
           !std::is_same_v<std::remove_cvref_t<U>, std::optional<T>>) OptionalBox&
  operator=(U&& value) {
    if (p_) {
      *p_ = std::forward<U>(value);
    } else {
      p_ = new T(std::forward<U>(value));
    }
    return *this;
  }
  OptionalBox& operator=(std::optional<T> value) {
    if (value) return *this = std::move(*value);
    reset();
    return *this;
  }
  ~OptionalBox() { delete p_; }

  template <class... A>
  T& emplace(A&&... args) {
    T* fresh = new T(std::forward<A>(args)...);
    delete p_;
    p_ = fresh;
    return *p_;
  }
  void reset() noexcept {
    delete p_;
    p_ = nullptr;
  }

  bool has_value() const noexcept { return p_ != nullptr; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  T& operator*() & { return *p_; }
  const T& operator*() const& { return *p_; }
  T&& operator*() && { return std::move(*p_); }
  T* operator->() { return p_; }
  const T* operator->() const { return p_; }
  T& value() & { return *p_; }
  const T& value() const& { return *p_; }
  T&& value() && { return std::move(*p_); }
  template <class U>
  T value_or(U&& fallback) const& {
    return p_ ? *p_ : static_cast<T>(std::forward<U>(fallback));
  }

  // The value as a plain optional (a copy), for code that keeps one.
  operator std::optional<T>() const& {
    return p_ ? std::optional<T>(*p_) : std::nullopt;
  }                                 // NOLINT(implicit)
  operator std::optional<T>() && {  // NOLINT(implicit)
    if (!p_) return std::nullopt;
    std::optional<T> out(std::move(*p_));
    reset();
    return out;
  }

  friend bool operator==(const OptionalBox& a, const OptionalBox& b) {
    if (!a.p_ || !b.p_) return a.p_ == b.p_;
    return *a.p_ == *b.p_;
  }
  friend bool operator==(const OptionalBox& a, std::nullopt_t) noexcept { return a.p_ == nullptr; }
  friend bool operator==(const OptionalBox& a, const std::optional<T>& b) {
    if (!a.p_ || !b) return !a.p_ && !b;
    return *a.p_ == *b;
  }
  // A present value equal to `v` (as `std::optional<T> == v`).
  template <class U>
  requires(!std::is_same_v<U, OptionalBox> && !std::is_same_v<U, std::nullopt_t> &&
           !std::is_same_v<U, std::optional<T>> && requires(const T& t, const U& u) { t == u; }) friend bool
  operator==(const OptionalBox& a, const U& v) {
    return a.p_ != nullptr && *a.p_ == v;
  }

 private:
  T* p_ = nullptr;
};

class Expression {
 public:
  // A `Null` node.
  Expression() noexcept = default;
  Expression(const Expression& other)
      : kind_(other.kind_),
        payload_(other.payload_ ? detail::clone_payload(other.kind_, other.payload_) : nullptr) {}
  Expression(Expression&& other) noexcept
      : kind_(other.kind_), pooled_(other.pooled_), payload_(other.payload_) {
    other.kind_ = Kind::Null;
    other.pooled_ = false;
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
      // The old record is destroyed last: `other` may lie within it.
      const Kind old_kind = kind_;
      const bool old_pooled = pooled_;
      void* const old_payload = payload_;
      kind_ = other.kind_;
      pooled_ = other.pooled_;
      payload_ = other.payload_;
      other.kind_ = Kind::Null;
      other.pooled_ = false;
      other.payload_ = nullptr;
      if (old_payload) detail::destroy_payload(old_kind, old_payload, old_pooled);
    }
    return *this;
  }
  ~Expression() {
    if (payload_) detail::destroy_payload(kind_, payload_, pooled_);
  }

  // A node of kind K from its payload record (not for unit or boxed kinds).
  template <Kind K, class R>
  static Expression make(R&& record) {
    using Rec = typename ast::KindRecord<K>::type;
    static_assert(!std::is_void_v<Rec>, "unit kinds carry no payload: use Expression::unit");
    return made<Rec>(K, std::forward<R>(record));
  }
  template <Kind K>
  static Expression make() {
    using Rec = typename ast::KindRecord<K>::type;
    if constexpr (std::is_void_v<Rec>) {
      return Expression(K, nullptr);
    } else {
      return made<Rec>(K);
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

  // The payload record of kind K. The node must be of kind K. The record
  // must be complete here: include its family header
  // (expressions/nodes/<family>.h), not only the declarations.
  template <Kind K>
  typename ast::KindRecord<K>::type& get() {
    static_assert(detail::kCompleteSize<typename ast::KindRecord<K>::type> > 0,
                  "include the family header of this kind's record");
    assert(kind_ == K);
    return *static_cast<typename ast::KindRecord<K>::type*>(payload_);
  }
  template <Kind K>
  const typename ast::KindRecord<K>::type& get() const {
    static_assert(detail::kCompleteSize<typename ast::KindRecord<K>::type> > 0,
                  "include the family header of this kind's record");
    assert(kind_ == K);
    return *static_cast<const typename ast::KindRecord<K>::type*>(payload_);
  }
  // The payload record, when the node is of kind K; else nullptr.
  template <Kind K>
  typename ast::KindRecord<K>::type* get_if() {
    static_assert(detail::kCompleteSize<typename ast::KindRecord<K>::type> > 0,
                  "include the family header of this kind's record");
    return kind_ == K ? static_cast<typename ast::KindRecord<K>::type*>(payload_) : nullptr;
  }
  template <Kind K>
  const typename ast::KindRecord<K>::type* get_if() const {
    static_assert(detail::kCompleteSize<typename ast::KindRecord<K>::type> > 0,
                  "include the family header of this kind's record");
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
  Expression(Kind k, void* payload, bool pooled = false) noexcept
      : kind_(k), pooled_(pooled), payload_(payload) {}

  // A node of kind `k` around a new record made from `args`: in the
  // thread's parse chunks while a parse runs, else in a heap block.
  template <class Rec, class... A>
  static Expression made(Kind k, A&&... args) {
    if (void* memory = detail::pooled_allocate(sizeof(Rec), alignof(Rec))) {
      try {
        return Expression(k, new (memory) Rec(std::forward<A>(args)...), true);
      } catch (...) {
        detail::pooled_release(memory, sizeof(Rec));
        throw;
      }
    }
    return Expression(k, new Rec(std::forward<A>(args)...));
  }

  friend class BorrowedExpression;

  Kind kind_ = Kind::Null;
  bool pooled_ = false;
  void* payload_ = nullptr;
};
// Trees are vectors of nodes: a node stays two words.
static_assert(sizeof(Expression) == 2 * sizeof(void*));

// A record that another tree keeps by value (a `Cte` of a WITH clause), read
// as a node of its kind without copying it: the node neither owns nor frees
// the record, so it must not outlive the tree that holds it, and it is only
// ever read. Copying the node copies the record into a node of its own.
class BorrowedExpression {
 public:
  template <Kind K>
  static BorrowedExpression of(const typename ast::KindRecord<K>::type& record) noexcept {
    return BorrowedExpression(K, &record);
  }
  BorrowedExpression(const BorrowedExpression&) = delete;
  BorrowedExpression& operator=(const BorrowedExpression&) = delete;
  ~BorrowedExpression() {
    node_.kind_ = Kind::Null;
    node_.payload_ = nullptr;
  }

  const Expression& get() const noexcept { return node_; }

 private:
  BorrowedExpression(Kind kind, const void* record) noexcept
      : node_(kind, const_cast<void*>(record)) {}  // read only: `get` hands out a const node
  Expression node_;
};

// Describes one field of a record to the generic operations: its plain-data
// key and path segment (`name`), or its position within an alternative that
// has unnamed values; whether the child walk visits it; and the detail it
// holds beside the meaning, if any (`Ignore::none` for most fields).
struct FieldInfo {
  std::string_view name;
  std::uint32_t pos = 0;
  bool walk = true;
  Ignore mark = Ignore::none;

  static constexpr FieldInfo named(std::string_view n, bool walked, Ignore m = Ignore::none) {
    return FieldInfo{n, 0, walked, m};
  }
  static constexpr FieldInfo position(std::uint32_t p) { return FieldInfo{{}, p, true, Ignore::none}; }
  constexpr bool is_positional() const { return name.data() == nullptr; }
};

// Whether two trees are equal but for the fields marked with a detail in
// `ignore`; walks both trees in place, without copying either.
bool equal_ignoring(const Expression& a, const Expression& b, Ignore ignore);

// Whether two trees are equal but for their source positions: the rewrites
// compare expressions that the parser read at different places.
inline bool same_tree(const Expression& a, const Expression& b) {
  return equal_ignoring(a, b, Ignore::positions);
}

}  // namespace tarnwick
