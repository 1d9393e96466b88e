// A `PlainDataSink` that builds a `JsonValue`. Containers under construction
// are kept on an explicit stack, so building never recurses.
#pragma once

#include <string>
#include <vector>

#include "ast_json/json_value.h"
#include "ast_json/sink.h"

namespace tarnwick::ast_json {

class JsonSink final : public PlainDataSink {
 public:
  bool begin_object() override;
  bool key(std::string_view k) override;
  bool end_object() override;
  bool begin_array() override;
  bool end_array() override;
  bool null() override { return put(JsonValue()); }
  bool boolean(bool b) override { return put(JsonValue(b)); }
  bool unsigned_number(std::uint64_t u) override { return put(JsonValue(u)); }
  bool signed_number(std::int64_t i) override { return put(JsonValue(i)); }
  bool real_number(double d) override { return put(JsonValue(d)); }
  bool string(std::string_view s) override { return put(JsonValue(std::string(s))); }
  Error failure() const override { return Error::internal(message_); }

  // The finished value (one complete value must have been written).
  JsonValue take() { return std::move(root_); }

 private:
  struct Frame {
    JsonValue value;
    std::string key;  // pending key, for objects
  };
  bool put(JsonValue v);
  bool fail(const char* message);

  std::vector<Frame> open_;
  JsonValue root_;
  bool done_ = false;
  std::string message_;
};

}  // namespace tarnwick::ast_json
