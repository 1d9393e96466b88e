// The writer of a node kind.
//
// Every node kind is written by one writer, declared in the `writers.h` of
// the area that writes it and defined in that area:
//
//   TW_WRITER(Select);                                    // declared
//   inline TW_WRITER(Select) { return generate_select(g, n); }
//
// A writer receives the generator `g` and the node's payload `n`: its record
// (`Rec<Kind::X>`), the one child of a boxed kind, or `NoPayload` for a unit
// kind. The dispatch (generator/dispatch/) is stamped from the catalogue's
// kind list: it calls the writer of each kind, and a kind that has none is
// one of `kinds_without_writer()` and fails with "no SQL writer for <Kind>
// nodes yet".
#pragma once

#include <type_traits>

#include "error.h"
#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// What the writer of a unit kind receives.
struct NoPayload {};

template <Kind K>
using Payload = std::conditional_t<std::is_void_v<Rec<K>>, NoPayload, Rec<K>>;

// The tag that makes a `write` overload the writer of kind K.
template <Kind K>
struct Writes {};

// The signature of the writer of kind `K` (a name of the catalogue).
#define TW_WRITER(K) Status write(Generator& g, [[maybe_unused]] const Payload<Kind::K>& n, Writes<Kind::K>)

}  // namespace tarnwick
