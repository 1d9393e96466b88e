// Fuzz target: plain data read into every writer.
//
// Input: the first byte picks the dialect the SQL is read in, the second
// the target dialect; the rest is SQL text. Each parsed tree is turned into
// plain data, every identifier whose name holds a quote, a statement end,
// a comment opener or a control character is marked not quoted there
// (names given as data, as a caller may give them), and the value is read
// back and written for the target.
//
// Invariants beyond "no crash":
// - plain data of a parsed tree reads back (every number text a reader
//   makes is taken as a number);
// - such a name is written the same whether the data marks it quoted or
//   not: the writer quotes it either way;
// - the text written reads back in the target, or fails with a clean error.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ast_json/reader.h"
#include "ast_json/writer.h"
#include "dialects/mod.h"
#include "fuzz_common.h"
#include "generator/core/generator.h"
#include "parser/parse.h"

using namespace tarnwick;

namespace {

// Whether a name holds what ends a bare name and starts other SQL: a
// statement end, a quote or bracket, a backslash, a comment opener or a
// control character. Such a name the writer must quote whether marked
// quoted or not; any other name may be written bare when not marked.
bool text_hazard(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    const char next = i + 1 < name.size() ? name[i + 1] : '\0';
    if (b < 0x20 || b == 0x7F || b == ';' || b == '\'' || b == '"' || b == '`' || b == '[' || b == ']' ||
        b == '\\' || (b == '-' && next == '-') || (b == '/' && next == '*') || (b == '*' && next == '/'))
      return true;
  }
  return false;
}

// Whether `name` is a dotted name that starts bare and goes on with parts
// between double quotes ("" inside for one quote), the form a reader keeps
// for n."x""y": the writer writes such a name as it is when not marked
// quoted.
bool kept_dotted_form(std::string_view name) {
  const std::size_t dot = name.find(".\"");
  if (dot == std::string_view::npos || dot == 0) return false;
  if (text_hazard(name.substr(0, dot))) return false;
  std::size_t i = dot;
  while (i < name.size()) {
    if (name[i] != '.' || i + 2 >= name.size() || name[i + 1] != '"') return false;
    std::size_t j = i + 2;
    bool closed = false;
    for (; j < name.size(); ++j) {
      const auto b = static_cast<unsigned char>(name[j]);
      if (b < 0x20 || b == 0x7F || name[j] == '\\') return false;
      if (name[j] != '"') continue;
      if (j + 1 < name.size() && name[j + 1] == '"') {
        ++j;
        continue;
      }
      closed = true;
      break;
    }
    if (!closed || j == i + 2 || j + 2 == name.size()) return false;
    i = j + 1;
  }
  return true;
}

bool holds_hazard(std::string_view name) { return !kept_dotted_form(name) && text_hazard(name); }

// Marks not quoted every quoted identifier whose name holds a hazard; gives
// whether one was changed. On an explicit stack.
bool unquote_names(ast_json::JsonValue& root) {
  bool changed = false;
  std::vector<ast_json::JsonValue*> pending{&root};
  while (!pending.empty()) {
    ast_json::JsonValue& v = *pending.back();
    pending.pop_back();
    if (auto* o = v.as_object_mut()) {
      const auto* name = v.find("name");
      const auto* quoted = v.find("quoted");
      if (name && name->as_string() && quoted && quoted->storage() == ast_json::JsonValue::Storage(true) &&
          holds_hazard(*name->as_string())) {
        v.set("quoted", false);
        changed = true;
        o = v.as_object_mut();
      }
      for (auto& member : *o) pending.push_back(&member.second);
    } else if (auto* a = v.as_array_mut()) {
      for (auto& item : *a) pending.push_back(&item);
    }
  }
  return changed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto source = static_cast<DialectType>(data[0] % kDialectCount);
  const auto target = static_cast<DialectType>(data[1] % kDialectCount);
  const std::string sql(reinterpret_cast<const char*>(data + 2), size - 2);

  auto parsed = parse_sql(sql, source);
  if (!parsed.ok()) return 0;
  const Dialect d = dialect_for_type(target);
  for (const Expression& tree : *parsed) {
    auto plain = ast_json::serialize_expression(tree);
    if (!plain.ok()) {
      fuzz::check_error(plain.error());
      continue;
    }
    auto read = ast_json::deserialize_expression(*plain);
    TW_FUZZ_CHECK(read.ok(), read.ok() ? sql : read.error().message);
    const bool changed = unquote_names(*plain);
    auto unquoted = ast_json::deserialize_expression(*plain);
    TW_FUZZ_CHECK(unquoted.ok(), unquoted.ok() ? sql : unquoted.error().message);

    auto text = generate_sql(d, *read);
    auto unquoted_text = generate_sql(d, *unquoted);
    TW_FUZZ_CHECK(text.ok() == unquoted_text.ok(), sql);
    if (!text.ok()) {
      fuzz::check_error(text.error());
      continue;
    }
    if (changed) TW_FUZZ_CHECK(*text == *unquoted_text, *text + "\n" + *unquoted_text);
    auto reread = parse_sql(*unquoted_text, target);
    if (!reread.ok()) fuzz::check_error(reread.error());
  }
  return 0;
}
