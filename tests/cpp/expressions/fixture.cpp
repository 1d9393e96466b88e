/*
 * Dispatches building, path resolution and data type lookup to operations picked by a node's kind,
 * so callers need no switch over kinds. The table of operations is filled part by part on first
 * use and then shared by all three. Leaves are identifier nodes, whose labels can be read back to
 * tell them apart.
 */
#include "fixture.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "expressions/nodes/shared_records.h"
#include "fixture_records.h"

namespace tw_test {

namespace {

using fixture_detail::Filler;
using fixture_detail::FixtureOps;

const FixtureOps& fixture_ops(Kind k) {
  // Initialised once, even when several threads make the first call; later calls only index it.
  static const std::array<FixtureOps, tarnwick::kKindCount> table = [] {
    std::array<FixtureOps, tarnwick::kKindCount> t{};
// Each part receives the start of the whole array, so entries can be placed by kind value.
#define TW_FIXTURE_KINDS_FILL(N) fixture_detail::fill_fixture_ops_##N(t.data());
    TW_FIXTURE_KINDS_PARTS(TW_FIXTURE_KINDS_FILL)
#undef TW_FIXTURE_KINDS_FILL
    return t;
  }();
  return table[static_cast<std::size_t>(k)];
}

}  // namespace

std::optional<DataTypeLocation> locate_data_type(const Expression& node, const void* type) {
  return fixture_ops(node.kind()).locate(node, type);
}

Expression leaf(std::string label) {
  tarnwick::ast::Identifier id{};
  id.name = std::move(label);
  return Expression::make<Kind::Identifier>(std::move(id));
}

std::string label_of(const Expression& e) {
  if (const auto* id = e.get_if<Kind::Identifier>()) return id->name;
  if (e.is_null()) return "<null>";
  return std::string(e.kind_name());
}

Expression build_fixture(Kind k, unsigned seed, FillMode mode, FixtureInfo* info, unsigned radix) {
  // Stands in when the caller passes no info; declared before the filler so that it outlives it.
  FixtureInfo local;
  Filler f(mode, seed, info ? *info : local, radix);
  return fixture_ops(k).build(f);
}

const Expression* resolve_path(const Expression& node, const Path& path) {
  return fixture_ops(node.kind()).resolve(node, path);
}

std::string path_text(const Path& path) {
  std::string out;
  for (const PathSegment& s : path) {
    // No dot goes before the first segment, and an empty path gives an empty string.
    if (!out.empty()) out += '.';
    if (s.is_index()) {
      out += std::to_string(s.index);
    } else {
      out += s.name;
    }
  }
  return out;
}

std::optional<Kind> kind_by_name(std::string_view name) {
  for (std::size_t i = 0; i < tarnwick::kKindCount; ++i) {
    // The match is exact and case-sensitive; the name's index is the kind's value.
    if (tarnwick::kKindNames[i] == name) return static_cast<Kind>(i);
  }
  return std::nullopt;
}

}  // namespace tw_test
