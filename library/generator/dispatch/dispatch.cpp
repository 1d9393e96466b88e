// The dispatch: a table from node kind to writer, stamped from the
// catalogue's kind list (kinds.def). Each entry calls the `write` overload
// of its kind declared by one of the areas' writers.h; a kind that has none
// fails with a generation error naming the kind, so a missing writer is
// never mistaken for output, and it is listed by `kinds_without_writer`.
#include "generator/dispatch/dispatch.h"

#include <array>
#include <cstddef>
#include <string>

#include "expressions/nodes.h"
#include "generator/core/generator.h"
#include "generator/core/output.h"
#include "generator/core/writer.h"
#include "generator/ddl/writers.h"
#include "generator/dispatch/no_sql_form.h"
#include "generator/expressions/writers.h"
#include "generator/functions/writers.h"
#include "generator/queries/writers.h"
#include "generator/routines/writers.h"
#include "generator/statements/writers.h"
#include "generator/types/writers.h"
#include "transforms/refusal.h"
#include "tree/kind_set.h"

namespace tarnwick {

namespace {

// The checks made before any writer runs: what the target refuses outright
// from raise on; below raise the refusal is reported and the node written.
Status pre_check(Generator& g, Kind k) {
  const GeneratorFeatures& f = g.f();
  switch (f.string_aggregation_refusal) {
    case StringAggregationRefusal::None:
      break;
    case StringAggregationRefusal::ByteLimit:
      if (k == Kind::GroupConcat || k == Kind::StringAgg) {
        return refuse(g, "string aggregation without Vertica's byte limit and overflow behavior");
      }
      break;
    case StringAggregationRefusal::NullSemantics:
      if (k == Kind::GroupConcat || k == Kind::StringAgg || k == Kind::ListAgg) {
        return refuse(
            g,
            "STRING_AGG/LISTAGG/GROUP_CONCAT to HANA requires a verified conversion of NULL input semantics");
      }
      break;
  }
  if (f.refused_kinds.has(k)) {
    std::string feature(kind_key(k));
    feature += f.refused_kinds_reason;
    return refuse(g, feature);
  }
  return {};
}

// Whether an area declares the writer of kind K.
template <Kind K>
concept HasWriter = requires(Generator& g, const Payload<K>& n) {
  write(g, n, Writes<K>{});
};

template <Kind K>
Status write_node(Generator& g, const Expression& e) {
  if constexpr (!HasWriter<K>) {
    return not_implemented_error(K);
  } else if constexpr (std::is_void_v<Rec<K>>) {
    return write(g, NoPayload{}, Writes<K>{});
  } else {
    return write(g, e.get<K>(), Writes<K>{});
  }
}

using WriteNode = Status (*)(Generator&, const Expression&);

constexpr WriteNode kWriters[] = {
#define TW_KIND(number, Name, Record, STORAGE) &write_node<Kind::Name>,
#include "expressions/kinds.def"
};
static_assert(std::size(kWriters) == kKindCount);

constexpr std::size_t kWithoutWriter = 0
#define TW_KIND(number, Name, Record, STORAGE) +(HasWriter<Kind::Name> ? 0 : 1)
#include "expressions/kinds.def"
    ;

constexpr std::array<Kind, kWithoutWriter> kKindsWithoutWriter = [] {
  std::array<Kind, kWithoutWriter> kinds{};
  std::size_t i = 0;
#define TW_KIND(number, Name, Record, STORAGE) \
  if (!HasWriter<Kind::Name>) kinds[i++] = Kind::Name;
#include "expressions/kinds.def"
  return kinds;
}();

}  // namespace

std::span<const Kind> kinds_without_writer() { return kKindsWithoutWriter; }

Status generate_expression(Generator& g, const Expression& e) {
  const Kind k = e.kind();
  TW_CHECK(pre_check(g, k));
  return kWriters[static_cast<std::size_t>(k)](g, e);
}

}  // namespace tarnwick
