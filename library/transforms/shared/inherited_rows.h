// Tables built as a parent's rows plus changes, the way the dialect rows
// are: a child's call table starts as a copy of its parent's and states only
// what differs. The rows of a table are sorted by their `key`; a change row
// adds a key or replaces the parent's row of its key, and a change row whose
// `takes_back()` holds removes the parent's row of its key. The merge runs at
// compile time, so a child's table is a constant array like any other and a
// lookup costs what it cost before.
//
// A row type has a `key` (ordered, compared with ==), an equality and a
// `takes_back()` test, all usable in constant expressions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "transforms/shared/name_lookup.h"

namespace tarnwick {

namespace inherited_rows_detail {

enum class Take : std::uint8_t { Parent, Change, Both };

// Which side the merge of two sorted tables takes next.
template <class Row>
constexpr Take next_take(const Row* parent, const Row* parent_end, const Row* change, const Row* change_end) {
  if (change == change_end) return Take::Parent;
  if (parent == parent_end || change->key < parent->key) return Take::Change;
  if (parent->key < change->key) return Take::Parent;
  return Take::Both;
}

// Whether `changes` change `parent` soundly: both sorted, no change row a
// copy of the parent's row it replaces, and every row taken back naming a
// parent's row.
template <class Row, std::size_t N, std::size_t M>
constexpr bool changes_sound(const std::array<Row, N>& parent, const std::array<Row, M>& changes) {
  if (!keys_ascending(parent) || !keys_ascending(changes)) return false;
  const Row *p = parent.data(), *pe = p + N, *c = changes.data(), *ce = c + M;
  while (p != pe || c != ce) {
    switch (next_take(p, pe, c, ce)) {
      case Take::Parent:
        ++p;
        break;
      case Take::Change:
        if (c->takes_back()) return false;
        ++c;
        break;
      case Take::Both:
        if (*p == *c) return false;
        ++p;
        ++c;
        break;
    }
  }
  return true;
}

// The size of `parent` changed by `changes`.
template <class Row, std::size_t N, std::size_t M>
constexpr std::size_t changed_size(const std::array<Row, N>& parent, const std::array<Row, M>& changes) {
  std::size_t size = 0;
  const Row *p = parent.data(), *pe = p + N, *c = changes.data(), *ce = c + M;
  while (p != pe || c != ce) {
    switch (next_take(p, pe, c, ce)) {
      case Take::Parent:
        ++p;
        ++size;
        break;
      case Take::Change:
        ++c;
        ++size;
        break;
      case Take::Both:
        ++p;
        if (!(c++)->takes_back()) ++size;
        break;
    }
  }
  return size;
}

template <const auto& Parent, const auto& Changes>
constexpr auto changed_rows() {
  static_assert(changes_sound(Parent, Changes),
                "a change table is sorted, repeats no parent row and takes back only rows the parent has");
  using Row = typename std::remove_cvref_t<decltype(Parent)>::value_type;
  std::array<Row, changed_size(Parent, Changes)> out{};
  const Row *p = Parent.data(), *pe = p + Parent.size(), *c = Changes.data(), *ce = c + Changes.size();
  std::size_t at = 0;
  while (p != pe || c != ce) {
    switch (next_take(p, pe, c, ce)) {
      case Take::Parent:
        out[at++] = *p++;
        break;
      case Take::Change:
        out[at++] = *c++;
        break;
      case Take::Both:
        ++p;
        if (!c->takes_back()) out[at++] = *c;
        ++c;
        break;
    }
  }
  return out;
}

template <const auto& Parent, const auto& Changes>
inline constexpr auto kChanged = changed_rows<Parent, Changes>();

}  // namespace inherited_rows_detail

// The table `Parent` changed by each change table in turn. Checked at
// compile time (`changes_sound`): a change that repeats its parent's row,
// or takes back a row the parent does not have, fails to build.
template <const auto& Parent, const auto& First, const auto&... Rest>
constexpr const auto& inherited_rows() {
  if constexpr (sizeof...(Rest) == 0) {
    return inherited_rows_detail::kChanged<Parent, First>;
  } else {
    return inherited_rows<inherited_rows_detail::kChanged<Parent, First>, Rest...>();
  }
}

}  // namespace tarnwick
