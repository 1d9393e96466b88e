// Where the plain-data writer puts what it writes.
//
// The writer walks a tree once and calls the sink for every value, keys in
// the declaration order of each record's fields. A sink builds its own
// target: `JsonSink` a `JsonValue` (objects sorted by key), a Python sink
// dicts in insertion order. A sink may fail (a target that cannot allocate or
// convert): it then returns false and keeps the error, the writer stops at
// once and passes that error up.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "error.h"

namespace tarnwick {
class Expression;
}

namespace tarnwick::ast_json {

class PlainDataSink {
 public:
  virtual ~PlainDataSink() = default;
  virtual bool begin_object() = 0;
  virtual bool key(std::string_view k) = 0;  // the key of the next value in the open object
  virtual bool end_object() = 0;
  virtual bool begin_array() = 0;
  virtual bool end_array() = 0;
  virtual bool null() = 0;
  virtual bool boolean(bool b) = 0;
  virtual bool unsigned_number(std::uint64_t u) = 0;
  virtual bool signed_number(std::int64_t i) = 0;
  virtual bool real_number(double d) = 0;
  virtual bool string(std::string_view s) = 0;
  // The error behind the last `false`.
  virtual Error failure() const = 0;

  // Sinks that write one value for several trees that share nodes (a node
  // reached twice, by address) answer through these; the writer asks only
  // when `shares_nodes()`. `reuse_node` puts the value already built for
  // `e` and gives whether that succeeded, or gives none when there is no
  // such value; `node_written` follows the complete value of a node.
  virtual std::optional<bool> reuse_node(const Expression&) { return std::nullopt; }
  virtual bool node_written(const Expression&) { return true; }
  bool shares_nodes() const { return shares_nodes_; }
  void set_shares_nodes(bool on) { shares_nodes_ = on; }

  // The array form, for tests of the reader: every record (and every
  // internally or adjacently tagged value) written as an array of all its
  // fields in declaration order instead of an object of keys.
  bool record_arrays() const { return record_arrays_; }
  void set_record_arrays(bool on) { record_arrays_ = on; }

 private:
  bool record_arrays_ = false;
  bool shares_nodes_ = false;
};

}  // namespace tarnwick::ast_json
