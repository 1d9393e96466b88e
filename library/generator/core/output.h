// Writing into the generator's output: plain text, keywords, function names,
// indentation, comments, and the reporting of unsupported constructs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "error.h"
#include "generator/core/generator.h"

namespace tarnwick {

inline void write(Generator& g, std::string_view text) { g.output.append(text); }
inline void write_char(Generator& g, char c) { g.output.push_back(c); }
inline void write_space(Generator& g) { g.output.push_back(' '); }
inline void write_newline(Generator& g) { g.output.push_back('\n'); }

// Pretty output indents one unit per level up to this depth; deeper levels
// are written at this depth, so the text of a deeply nested tree stays
// linear in its size (SQL written by people rarely nests half as deep).
inline constexpr std::size_t kMaxIndentLevels = 32;

// Appends the settings' indent unit once per indent level (at most
// kMaxIndentLevels times).
void write_indent(Generator& g);
// The same for a given number of levels.
void write_indent_levels(Generator& g, std::size_t levels);

// Appends a keyword as given, or with ASCII capitals lowered when the
// settings do not keep keyword case.
void write_keyword(Generator& g, std::string_view keyword);

// Appends a function name in the target's function-name case: 0 upper,
// 1 lower, anything else as written. Only ASCII letters change.
void write_function_name(Generator& g, std::string_view name);
std::string apply_function_name_case(const Generator& g, std::string_view name);

// Writes a comment as one block comment that cannot end early or nest;
// writes nothing for an empty or blank comment.
void write_comment(Generator& g, std::string_view comment);
// `text` with every "*/" written "* /" and then every "/*" written "/ *":
// text that can stand inside a block comment without ending it or opening
// a nested one.
std::string comment_safe_text(std::string_view text);
// A space and the comment, for each comment of a list.
template <class Comments>
void write_trailing_comments(Generator& g, const Comments& comments) {
  for (const auto& c : comments) {
    write_space(g);
    write_comment(g, c);
  }
}

// Applies the unsupported level to a construct the target cannot express:
// immediate fails at once; otherwise the message is recorded and written
// as "/* message */" in its place.
Status report_unsupported(Generator& g, std::string_view message);
// The same for a note written in the middle of an expression, before the
// construct it is about: one space after the note keeps the construct apart.
Status report_unsupported_inline(Generator& g, std::string_view message);
// A construct the generator refuses from raise on is declined through
// `refuse` (transforms/refusal.h).

// The node a note is about (its kind and record), to tell whether an
// earlier layer noted the construct already; none: no one node.
struct NotedNode {
  Kind kind = Kind{};
  const void* record = nullptr;
};
// Whether a construct equal to `about` is among the generator's noted
// constructs.
bool noted_already(const Generator& g, NotedNode about);
// `report_unsupported` and `report_unsupported_inline` for a note about one
// node: where an earlier layer refused the construct already, its comment
// is written in that refusal's words and no second message recorded.
Status report_unsupported(Generator& g, std::string_view message, NotedNode about);
Status report_unsupported_inline(Generator& g, std::string_view message, NotedNode about);
// The same without the comment: under the level "immediate" the message
// fails the generation, otherwise it is only recorded.
Status note_unsupported(Generator& g, std::string_view message);

// `Unsupported` with the target's display name ("generic" without target).
Error unsupported_for_dialect_error(const Generator& g, std::string feature);
// The display name of the target ("generic" without one).
std::string_view target_display_name(const Generator& g);

// The failure of a node kind that the generator cannot write yet.
Error not_implemented_error(Kind kind);
// The same for a part of a node ("struct field options").
Error not_implemented_error(std::string_view what);

}  // namespace tarnwick
