/*
 * Writes an expression tree by mutual recursion: `write_node` opens a node's object,
 * `write_node_entry` puts the kind's key and calls the payload writer found in a table indexed by
 * kind, and payload writers come back to `write_node` for child nodes. The two public functions
 * start this and turn a false result into the sink's error.
 */
#include "ast_json/writer.h"

#include <array>
#include <optional>

#include "ast_json/json_sink.h"
#include "ast_json/kinds.h"
#include "expressions/kinds.h"
#include "stack.h"

namespace tarnwick::ast_json {

namespace detail {

namespace {

// Slots start null and `write_node_entry` calls through them unchecked, so the parts together must
// fill one for each kind that can occur.
struct KindWriters {
  std::array<KindWriter, kKindCount> table{};
  KindWriters() {
#define TW_WRITE_KINDS_FILL(N) fill_kind_writers_##N(table.data());
    TW_WRITE_KINDS_PARTS(TW_WRITE_KINDS_FILL)
#undef TW_WRITE_KINDS_FILL
  }
};

const KindWriters& kind_writers() {
  static const KindWriters writers;
  return writers;
}

}  // namespace

bool write_node_entry(PlainDataSink& s, const Expression& e) {
  // One node level per call: continue on a fresh stack segment when the
  // stack runs low, so trees of any depth are written.
  return stack::grow_stack([&s, &e] {
    return s.key(kind_key(e.kind())) && kind_writers().table[static_cast<std::size_t>(e.kind())](s, e);
  });
}

bool write_node(PlainDataSink& s, const Expression& e) {
  if (!s.shares_nodes()) return s.begin_object() && write_node_entry(s, e) && s.end_object();
  if (const std::optional<bool> reused = s.reuse_node(e)) return *reused;
  return s.begin_object() && write_node_entry(s, e) && s.end_object() && s.node_written(e);
}

}  // namespace detail

Status write_plain_data(const Expression& e, PlainDataSink& sink) {
  if (!detail::write_node(sink, e)) return sink.failure();
  return {};
}

Result<JsonValue> serialize_expression(const Expression& e) {
  JsonSink sink;
  if (!detail::write_node(sink, e)) return sink.failure();
  return sink.take();
}

}  // namespace tarnwick::ast_json
