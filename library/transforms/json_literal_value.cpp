#include "transforms/json_literal_value.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "text.h"
#include "transforms/json_path_text.h"

namespace tarnwick {

namespace {

constexpr int kMaxDepth = 256;

// One step of a path: an object key or an array position.
using Step = std::variant<std::string_view, std::size_t>;

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool at_end() {
    skip_spaces();
    return pos_ == text_.size();
  }

  // The kind of the value at the reading position, which is left after it;
  // none when no JSON value stands there.
  std::optional<JsonValueKind> value(int depth) {
    if (depth > kMaxDepth) return std::nullopt;
    skip_spaces();
    if (pos_ == text_.size()) return std::nullopt;
    const char c = text_[pos_];
    if (c == '{') return container(depth, '}', JsonValueKind::Object);
    if (c == '[') return container(depth, ']', JsonValueKind::Array);
    if (c == '"') return string() ? std::optional(JsonValueKind::String) : std::nullopt;
    if (word("true")) return JsonValueKind::True;
    if (word("false")) return JsonValueKind::False;
    if (word("null")) return JsonValueKind::Null;
    return number();
  }

  // Moves into the container at the reading position to the value at
  // `step`; false when it is not there or the text is no JSON.
  bool enter(const Step& step, int depth) {
    skip_spaces();
    if (pos_ == text_.size()) return false;
    const bool object = text_[pos_] == '{';
    if (!object && text_[pos_] != '[') return false;
    if (object != std::holds_alternative<std::string_view>(step)) return false;
    ++pos_;
    skip_spaces();
    const char close = object ? '}' : ']';
    if (pos_ < text_.size() && text_[pos_] == close) return false;
    std::size_t index = 0;
    // A key given twice is read differently by the engines: not taken.
    std::optional<std::size_t> found;
    bool repeated = false;
    for (;;) {
      if (object) {
        skip_spaces();
        const std::size_t key_start = pos_;
        if (!string()) return false;
        const std::string_view key = text_.substr(key_start + 1, pos_ - key_start - 2);
        skip_spaces();
        if (pos_ == text_.size() || text_[pos_] != ':') return false;
        ++pos_;
        skip_spaces();
        if (key.find('\\') == std::string_view::npos && key == std::get<std::string_view>(step)) {
          repeated = found.has_value();
          found = pos_;
        }
      } else {
        skip_spaces();
        if (index == std::get<std::size_t>(step)) found = pos_;
        ++index;
      }
      if (!value(depth + 1)) return false;
      skip_spaces();
      if (pos_ == text_.size()) return false;
      if (text_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (text_[pos_] != close) return false;
      break;
    }
    if (!found || repeated) return false;
    pos_ = *found;
    return true;
  }

 private:
  void skip_spaces() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r'))
      ++pos_;
  }

  bool word(std::string_view w) {
    if (text_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }

  bool string() {
    if (pos_ == text_.size() || text_[pos_] != '"') return false;
    for (++pos_; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (c == '\\') {
        ++pos_;
      } else if (c == '"') {
        ++pos_;
        return true;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        return false;
      }
    }
    return false;
  }

  std::optional<JsonValueKind> number() {
    const std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    const std::size_t digits = count_digits();
    if (digits == 0) return std::nullopt;
    // No leading zero before other digits.
    if (digits > 1 && text_[pos_ - digits] == '0') return std::nullopt;
    bool real = false;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (count_digits() == 0) return std::nullopt;
      real = true;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (count_digits() == 0) return std::nullopt;
      real = true;
    }
    // A longer whole number may pass the 64-bit integers, which the readers
    // then hold in different types.
    if (!real && digits > 18) return std::nullopt;
    if (!real) return JsonValueKind::Integer;
    // A real past the range of a DOUBLE, either way, is an infinity or zero
    // in one reader and refused by another.
    const std::string digits_text(text_.substr(start, pos_ - start));
    errno = 0;
    const double value = std::strtod(digits_text.c_str(), nullptr);
    if (errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return JsonValueKind::Real;
  }

  std::size_t count_digits() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
    return pos_ - start;
  }

  std::optional<JsonValueKind> container(int depth, char close, JsonValueKind kind) {
    const bool object = close == '}';
    ++pos_;
    skip_spaces();
    if (pos_ < text_.size() && text_[pos_] == close) {
      ++pos_;
      return kind;
    }
    for (;;) {
      if (object) {
        skip_spaces();
        if (!string()) return std::nullopt;
        skip_spaces();
        if (pos_ == text_.size() || text_[pos_] != ':') return std::nullopt;
        ++pos_;
      }
      if (!value(depth + 1)) return std::nullopt;
      skip_spaces();
      if (pos_ == text_.size()) return std::nullopt;
      if (text_[pos_] == close) {
        ++pos_;
        return kind;
      }
      if (text_[pos_] != ',') return std::nullopt;
      ++pos_;
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The steps of `path`; none for a step this reader does not take: a name
// with a space or a quote, a wildcard, a quoted name with an escape, a
// bracket other than a position of at most nine digits.
std::optional<std::vector<Step>> path_steps(std::string_view path) {
  JsonPathSteps reader(path);
  if (!reader.rooted()) return std::nullopt;
  std::vector<Step> steps;
  JsonPathStep step;
  while (reader.next(step)) {
    switch (step.kind) {
      case JsonPathStep::Kind::Name:
        if (!step.dotted || step.name.empty() || step.name == "*" ||
            step.name.find_first_of("\" ") != std::string_view::npos)
          return std::nullopt;
        steps.emplace_back(step.name);
        break;
      case JsonPathStep::Kind::QuotedName:
        if (!step.closed || step.name.find('\\') != std::string_view::npos) return std::nullopt;
        steps.emplace_back(step.name);
        break;
      case JsonPathStep::Kind::Bracket: {
        if (!step.closed || step.quoted || step.content.size() > 9 || !all_digits(step.content))
          return std::nullopt;
        std::size_t index = 0;
        for (char c : step.content) index = index * 10 + static_cast<std::size_t>(c - '0');
        steps.emplace_back(index);
        break;
      }
    }
  }
  return steps;
}

}  // namespace

std::optional<JsonValueKind> json_value_kind_at(std::string_view document, std::string_view path) {
  const std::optional<std::vector<Step>> steps = path_steps(path);
  if (!steps) return std::nullopt;
  // The whole document must be JSON: an engine refuses any other text.
  {
    Reader whole(document);
    if (!whole.value(0) || !whole.at_end()) return std::nullopt;
  }
  Reader r(document);
  int depth = 0;
  for (const Step& step : *steps) {
    if (!r.enter(step, depth++)) return std::nullopt;
  }
  return r.value(depth);
}

}  // namespace tarnwick
