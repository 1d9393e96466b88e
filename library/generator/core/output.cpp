#include "generator/core/output.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "dialects/mod.h"
#include "expressions/kind_ops.h"
#include "expressions/walk.h"
#include "generator/core/quoting.h"
#include "generator/core/refusal.h"
#include "text.h"
#include "tokens/tokenizer_settings.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

// Decodes one UTF-8 character at `i`; returns its code point and advances.
// A malformed byte reads as itself.
char32_t next_char(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 1;
  if (i + len > s.size()) len = 1;
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  return cp;
}

bool is_unicode_space(char32_t c) {
  return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_blank(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    if (!is_unicode_space(next_char(s, i))) return false;
  }
  return true;
}

}  // namespace

void write_indent_levels(Generator& g, std::size_t levels) {
  if (levels > kMaxIndentLevels) levels = kMaxIndentLevels;
  for (std::size_t i = 0; i < levels; ++i) g.output.append(g.s().indent_unit);
}

void write_indent(Generator& g) { write_indent_levels(g, g.indent_level); }

void write_keyword(Generator& g, std::string_view keyword) {
  if (g.s().uppercase_keywords) {
    g.output.append(keyword);
    return;
  }
  for (char c : keyword) g.output.push_back(fold_lower(c));
}

void write_function_name(Generator& g, std::string_view name) {
  // A name no reader gives (plain data may carry any text) is one quoted
  // name: it never becomes SQL of its own.
  if (!call_name_reads_bare(g, name, true)) {
    generate_name(g, name, true);
    return;
  }
  switch (g.s().function_name_case) {
    case FunctionNameCase::Upper:
      for (char c : name) g.output.push_back(fold_upper(c));
      break;
    case FunctionNameCase::Lower:
      for (char c : name) g.output.push_back(fold_lower(c));
      break;
    case FunctionNameCase::AsWritten:
      g.output.append(name);
  }
}

std::string apply_function_name_case(const Generator& g, std::string_view name) {
  std::string out(name);
  const FunctionNameCase mode = g.s().function_name_case;
  if (mode == FunctionNameCase::Upper) {
    for (char& c : out) c = fold_upper(c);
  } else if (mode == FunctionNameCase::Lower) {
    for (char& c : out) c = fold_lower(c);
  }
  return out;
}

namespace {

// Whether every "*/" in `text` closes an earlier "/*" and every "/*" is
// closed, with at least one pair: the text of a nested block comment.
bool balanced_comment_nesting(std::string_view text) {
  std::size_t depth = 0;
  bool nested = false;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '/' && text[i + 1] == '*') {
      ++depth;
      nested = true;
      ++i;
    } else if (text[i] == '*' && text[i + 1] == '/') {
      if (depth == 0) return false;
      --depth;
      ++i;
    }
  }
  return nested && depth == 0;
}

}  // namespace

std::string comment_safe_text(std::string_view text) {
  // "*/" -> "* /" first, then "/*" -> "/ *", on the untrimmed text.
  std::string once;
  once.reserve(text.size() + 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/') {
      once += "* /";
      ++i;
    } else {
      once.push_back(text[i]);
    }
  }
  std::string safe;
  safe.reserve(once.size() + 4);
  for (std::size_t i = 0; i < once.size(); ++i) {
    if (once[i] == '/' && i + 1 < once.size() && once[i + 1] == '*') {
      safe += "/ *";
      ++i;
    } else {
      safe.push_back(once[i]);
    }
  }
  return safe;
}

void write_comment(Generator& g, std::string_view comment) {
  std::string_view text = comment;
  if (text.size() >= 4 && text.starts_with("/*") && text.ends_with("*/")) {
    text = text.substr(2, text.size() - 4);
  } else if (text.starts_with("--")) {
    text = text.substr(2);
  }
  if (is_blank(text)) return;
  if (!g.s().block_comments) {
    // One -- comment a line; the line break ends the last.
    g.output += "--";
    std::size_t start = 0;
    while (true) {
      const std::size_t end = text.find_first_of("\r\n", start);
      std::string_view line =
          text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
      if (!line.empty() && line.front() != ' ') g.output.push_back(' ');
      g.output += line;
      if (end == std::string_view::npos) break;
      g.output += "\n--";
      start = end + 1;
    }
    g.output.push_back('\n');
    return;
  }
  // A nested comment whose inner /* and */ pair up stays as it is where the
  // target reads nested comments.
  if (balanced_comment_nesting(text) &&
      dialect_for_type(g.target().value_or(DialectType::Generic)).tokenizer_settings->nested_comments) {
    g.output += "/*";
    if (text.front() != ' ') g.output.push_back(' ');
    g.output += text;
    if (text.back() != ' ') g.output.push_back(' ');
    g.output += "*/";
    return;
  }
  const std::string safe = comment_safe_text(text);
  g.output += "/*";
  if (safe.front() != ' ') g.output.push_back(' ');
  g.output += safe;
  if (safe.back() != ' ') g.output.push_back(' ');
  g.output += "*/";
}

namespace {

// Whether the text written so far ends with `note`, followed only by
// blanks: a note written before and read back with the tree, kept as a
// comment just before the construct.
bool note_written_before(const std::string& output, std::string_view note) {
  std::size_t end = output.size();
  while (end > 0 && (output[end - 1] == ' ' || output[end - 1] == '\n')) --end;
  return end >= note.size() && std::string_view(output).substr(end - note.size(), note.size()) == note;
}

}  // namespace

Status report_unsupported(Generator& g, std::string_view message) {
  if (g.unsupported_level() == ErrorLevel::Immediate) {
    return generator_refusal(std::string(message), target_display_name(g));
  }
  g.unsupported_messages.emplace_back(message);
  // The note goes through the comment writer, so a "*/" in the message
  // cannot end it early.
  const std::size_t start = g.output.size();
  write_comment(g, message);
  if (g.output.size() == start) return {};
  std::string note = g.output.substr(start);
  g.output.resize(start);
  // A line comment's break is a separator, as the blanks after a block
  // comment are.
  while (!note.empty() && (note.back() == '\n' || note.back() == ' ')) note.pop_back();
  if (note_written_before(g.output, note)) {
    // The note stands already: it is not written a second time, and the
    // blanks after it were the separator before this one.
    while (!g.output.empty() && (g.output.back() == ' ' || g.output.back() == '\n')) g.output.pop_back();
    if (!g.s().block_comments) g.output.push_back('\n');
    return {};
  }
  g.output += note;
  if (!g.s().block_comments) g.output.push_back('\n');
  return {};
}

Status report_unsupported_inline(Generator& g, std::string_view message) {
  TW_CHECK(report_unsupported(g, message));
  if (std::string_view(g.output).ends_with("*/")) write_space(g);
  return {};
}

Status refuse(Generator& g, std::string_view feature) {
  if (g.unsupported_level() >= ErrorLevel::Raise) {
    return unsupported_for_dialect_error(g, std::string(feature));
  }
  return report_unsupported(g, feature);
}

namespace {

// A copy of a record with its children taken out (each slot left Null,
// every list as long as it was): the construct itself, its arguments aside.
// Two are the same construct where their records are equal so, and so are
// the children that have none of their own (a literal, a name): a rewrite
// changes the calls among the arguments, not those, which tell one call of
// a name from another (APPROX_QUANTILES(x, 0) from APPROX_QUANTILES(x, 9)).
class BareRecord {
 public:
  BareRecord(Kind kind, const void* record) : ops_(*detail::kKindOps[static_cast<std::size_t>(kind)]) {
    record_ = ops_.clone(record);
    ops_.take(record_, children_);
  }
  BareRecord(const BareRecord&) = delete;
  BareRecord& operator=(const BareRecord&) = delete;
  ~BareRecord() { ops_.destroy(record_, false); }
  bool operator==(const BareRecord& other) const {
    if (!ops_.equals(record_, other.record_) || children_.size() != other.children_.size()) return false;
    for (std::size_t i = 0; i < children_.size(); ++i) {
      const Expression& mine = children_[i];
      const Expression& theirs = other.children_[i];
      if ((child_count(mine) == 0 || child_count(theirs) == 0) && !(mine == theirs)) return false;
    }
    return true;
  }

 private:
  const detail::KindOps& ops_;
  void* record_ = nullptr;
  std::vector<Expression> children_;
};

}  // namespace

namespace {

// The refusal an earlier layer kept about a construct equal to `about`.
const Refusal* noted_refusal(const Generator& g, NotedNode about) {
  if (!g.noted_constructs || !about.record) return nullptr;
  // The same construct though a later rewrite changed its arguments (an
  // IFNULL among them written COALESCE): the kind and everything of the
  // record but its children.
  std::optional<BareRecord> bare;
  const auto found =
      std::find_if(g.noted_constructs->begin(), g.noted_constructs->end(), [&](const Refusal& noted) {
        if (!noted.construct || noted.construct->kind() != about.kind) return false;
        if (detail::payload_equal(about.kind, noted.construct->payload(), about.record)) return true;
        if (!bare) bare.emplace(about.kind, about.record);
        return BareRecord(about.kind, noted.construct->payload()) == *bare;
      });
  return found == g.noted_constructs->end() ? nullptr : &*found;
}

// A note about one node: where an earlier layer refused the construct, the
// comment is written in that refusal's words, and the message it records is
// taken back, the refusal being the construct's note.
template <class Report>
Status report_about(Generator& g, std::string_view message, NotedNode about, Report report) {
  const Refusal* noted = noted_refusal(g, about);
  if (!noted) return report(g, message);
  const std::size_t before = g.unsupported_messages.size();
  TW_CHECK(report(g, std::string_view(noted->error.message)));
  if (g.unsupported_messages.size() > before) g.unsupported_messages.pop_back();
  return {};
}

}  // namespace

bool noted_already(const Generator& g, NotedNode about) { return noted_refusal(g, about) != nullptr; }

Status report_unsupported(Generator& g, std::string_view message, NotedNode about) {
  return report_about(g, message, about,
                      [](Generator& w, std::string_view words) { return report_unsupported(w, words); });
}

Status report_unsupported_inline(Generator& g, std::string_view message, NotedNode about) {
  return report_about(g, message, about, [](Generator& w, std::string_view words) {
    return report_unsupported_inline(w, words);
  });
}

Status refuse(Generator& g, std::string_view feature, NotedNode about) {
  // From raise on no earlier layer keeps a refusal: the first one fails the
  // statement.
  if (g.unsupported_level() >= ErrorLevel::Raise) return refuse(g, feature);
  return report_unsupported(g, feature, about);
}

Status note_unsupported(Generator& g, std::string_view message) {
  if (g.unsupported_level() == ErrorLevel::Immediate) {
    return generator_refusal(std::string(message), target_display_name(g));
  }
  g.unsupported_messages.emplace_back(message);
  return {};
}

std::string_view target_display_name(const Generator& g) {
  const auto t = g.target();
  return t ? dialect_name(*t) : std::string_view("generic");
}

Error unsupported_for_dialect_error(const Generator& g, std::string feature) {
  return refuse(std::move(feature), std::string(target_display_name(g)));
}

Error not_implemented_error(Kind kind) {
  std::string text(kind_name(kind));
  text += " nodes";
  return not_implemented_error(std::string_view(text));
}

Error not_implemented_error(std::string_view what) {
  std::string text = "no SQL writer for ";
  text += what;
  text += " yet";
  return Error::generate(std::move(text));
}

}  // namespace tarnwick
