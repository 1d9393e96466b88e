// The identifier names of a tree, read from its plain-data form: every
// object with a string "name" and a boolean "quoted".
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "ast_json/json_value.h"
#include "ast_json/writer.h"
#include "expressions/expression.h"

namespace tarnwick::fuzz {

// On an explicit stack: parsed trees nest as deep as the guard allows.
inline void collect_identifier_names(const ast_json::JsonValue& root, std::vector<std::string>& out) {
  std::vector<const ast_json::JsonValue*> pending{&root};
  while (!pending.empty()) {
    const ast_json::JsonValue& v = *pending.back();
    pending.pop_back();
    if (const auto* o = v.as_object()) {
      const auto* name = v.find("name");
      const auto* quoted = v.find("quoted");
      if (name && name->as_string() && quoted && std::holds_alternative<bool>(quoted->storage()))
        out.push_back(*name->as_string());
      for (const auto& member : *o) pending.push_back(&member.second);
    } else if (const auto* a = v.as_array()) {
      for (const auto& item : *a) pending.push_back(&item);
    }
  }
}

inline std::vector<std::string> identifier_names(const Expression& tree) {
  std::vector<std::string> out;
  auto plain = ast_json::serialize_expression(tree);
  if (plain.ok()) collect_identifier_names(*plain, out);
  return out;
}

}  // namespace tarnwick::fuzz
