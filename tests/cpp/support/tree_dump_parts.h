// The dump of a node's record, for the parts over the kinds (tree_dump_<N>.cpp):
// like the round-trip normalisation it is instantiated for every record
// type, and in one file it made the slowest compile of the tests.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "expressions/kinds.h"
#include "expressions/nodes.h"
#include "expressions/record_ops.h"
#include "support/tree_dump.h"

namespace tarnwick::test_support::detail {

template <class T>
void dump_value(std::string& out, const T& v, Ignore ignore);

// Every field of a value but those the comparison leaves aside.
struct Dump {
  std::string& out;
  Ignore ignore;
  std::vector<::tarnwick::detail::Shape> open_shapes;
  bool alternative = false;
  void expr(const Expression& e) { dump_tree(out, e, ignore); }
  void absent() { out += "-"; }
  void open(::tarnwick::detail::Shape shape) {
    if (shape == ::tarnwick::detail::Shape::list) out += '[';
    open_shapes.push_back(shape);
  }
  void close(::tarnwick::detail::Shape shape) {
    if (shape == ::tarnwick::detail::Shape::list) out += ']';
    open_shapes.pop_back();
  }
  void leave() { out += open_shapes.back() == ::tarnwick::detail::Shape::list ? ',' : ';'; }
  template <class X>
  void enter_variant(const X&) {
    alternative = true;
  }
  template <class T>
  void scalar(const T& x) {
    if constexpr (std::is_same_v<T, std::string>) {
      out += '"' + x + '"';
    } else if constexpr (std::is_same_v<T, bool>) {
      out += x ? "T" : "F";
    } else if constexpr (std::is_enum_v<T>) {
      out += std::to_string(static_cast<int>(x));
    } else if constexpr (std::is_arithmetic_v<T>) {
      out += std::to_string(x);
    }
  }
  template <class R>
  void record(const R& r) {
    if (alternative) {
      alternative = false;
      out += R::kName;
    }
    out += '{';
    R::fields(r, [this](FieldInfo fi, const auto& member) {
      if (fi.mark & ignore) return;
      if (!fi.is_positional()) {
        out += fi.name;
        out += '=';
      }
      dump_value(out, member, ignore);
      out += ' ';
    });
    out += '}';
  }
};

template <class T>
void dump_value(std::string& out, const T& v, Ignore ignore) {
  Dump visitor{out, ignore, {}};
  ::tarnwick::detail::visit_shape(v, visitor);
}

// Kind K's record, where K is one of part `Part`'s.
template <Kind K, std::size_t Part>
void dump_kind(std::string& out, const Expression& e, Ignore ignore) {
  using R = typename ast::KindRecord<K>::type;
  if constexpr (dump_part_of(static_cast<std::size_t>(K)) == Part && !std::is_void_v<R>) {
    dump_value(out, e.get<K>(), ignore);
  }
}

template <std::size_t Part>
void dump_record_in(std::string& out, const Expression& e, Ignore ignore) {
  switch (e.kind()) {
#define TW_KIND(number, Name, Record, STORAGE)   \
  case Kind::Name:                               \
    dump_kind<Kind::Name, Part>(out, e, ignore); \
    return;
#include "expressions/kinds.def"
#undef TW_KIND
  }
}

}  // namespace tarnwick::test_support::detail
