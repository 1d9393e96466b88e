// JSON path elements, the extraction calls other than JSON_EXTRACT, and the
// JSON construction and inspection calls.
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/expressions/basic.h"
#include "generator/functions/call_arguments.h"
#include "generator/functions/value_clause_writers.h"
#include "generator/types/data_types.h"

namespace tarnwick {

// ------------------------------------------------------------- path elements

TW_WRITER(JSONPathSlice) {
  // The first colon is unconditional while both bounds and the step are optional. With no parts
  // the result is [:], with start 1 and end 3 it is [1:3], and a step of 2 alone gives [::2].
  write_char(g, '[');
  if (n.start) TW_CHECK(generate_guarded(g, *n.start));
  write_char(g, ':');
  if (n.end) TW_CHECK(generate_guarded(g, *n.end));
  if (n.step) {
    write_char(g, ':');
    TW_CHECK(generate_guarded(g, *n.step));
  }
  write_char(g, ']');
  return {};
}

TW_WRITER(JSONPathUnion) {
  write_char(g, '[');
  TW_CHECK(generate_list(g, n.expressions));
  write_char(g, ']');
  return {};
}

// Writes no square brackets of its own: held by a JSONPathSubscript, which adds them, it comes out
// as [?(expr)].
TW_WRITER(JSONPathFilter) {
  write(g, "?(");
  TW_CHECK(generate_guarded(g, n.this_));
  write_char(g, ')');
  return {};
}

TW_WRITER(JSONPathScript) {
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, n.this_));
  write_char(g, ')');
  return {};
}

// The operand is optional; without it the bare ".." is written.
TW_WRITER(JSONPathRecursive) {
  write(g, "..");
  if (n.this_) TW_CHECK(generate_guarded(g, *n.this_));
  return {};
}

TW_WRITER(JSONPathSubscript) {
  write_char(g, '[');
  TW_CHECK(generate_guarded(g, n.this_));
  write_char(g, ']');
  return {};
}

// ---------------------------------------------------------------- extraction

TW_WRITER(JSONExtractScalar) {
  return write_present_call(g, "JSON_EXTRACT_SCALAR", {&n.this_, &n.expression});
}
TW_WRITER(JSONBExtractScalar) {
  return write_present_call(g, "JSONB_EXTRACT_SCALAR", {&n.this_, &n.expression});
}
TW_WRITER(JSONExtractArray) {
  // The second argument is optional here, so it goes through present() and not by address as in
  // the scalar calls above.
  return write_present_call(g, "JSON_EXTRACT_ARRAY", {&n.this_, present(n.expression)});
}

// The option comes before QUOTES and brings its own space, so a node without one starts directly
// with the keyword. An option KEEP with scalar set gives KEEP QUOTES SCALAR_ONLY.
TW_WRITER(JSONExtractQuote) {
  if (n.option) {
    TW_CHECK(generate_guarded(g, *n.option));
    write_space(g);
  }
  write_keyword(g, "QUOTES");
  if (n.scalar) write_keyword(g, " SCALAR_ONLY");
  return {};
}

// ------------------------------------------------- construction and inspection

TW_WRITER(JSONStripNulls) {
  return write_present_call(g, "JSON_STRIP_NULLS", {&n.this_, present(n.expression)});
}
TW_WRITER(JSONValueArray) { return write_present_call(g, "JSON_VALUE_ARRAY", {&n.this_}); }
TW_WRITER(JSONBObjectAgg) { return write_present_call(g, "JSONB_OBJECT_AGG", {&n.this_, &n.expression}); }
TW_WRITER(JSONArrayContains) {
  return write_present_call(g, "JSON_ARRAY_CONTAINS", {&n.this_, &n.expression});
}
// The SQL name is JSON_KEYS, not the node's name.
TW_WRITER(JSONKeysAtDepth) { return write_present_call(g, "JSON_KEYS", {&n.this_, present(n.expression)}); }

namespace {

// NAME(this, e1, e2, ...).
Status write_this_then_list(Generator& g, std::string_view name, const Expression& x,
                            const std::vector<Expression>& rest) {
  write_keyword(g, name);
  write_char(g, '(');
  // Only x is written as the call's first argument. Each later element puts its comma in front, so
  // an empty list leaves NAME(x) with no stray separator.
  TW_CHECK(generate_first_argument(g, x));
  for (const Expression& e : rest) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, e));
  }
  write_char(g, ')');
  return {};
}

}  // namespace

TW_WRITER(JSONArrayAppend) { return write_this_then_list(g, "JSON_ARRAY_APPEND", n.this_, n.expressions); }
TW_WRITER(JSONArrayInsert) { return write_this_then_list(g, "JSON_ARRAY_INSERT", n.this_, n.expressions); }

namespace {

// A type as the reader kept it (NVARCHAR(50), DECIMAL(10, 2)): words,
// numbers, parentheses and commas, nothing that could end the clause.
bool is_type_text(std::string_view text) {
  int depth = 0;
  for (const char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == ' ' || c == '(' || c == ')' || c == ',';
    if (!ok) return false;
    // For DECIMAL(10, 2) the depth goes 0, 1, 0.
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    // The final test alone is not enough: "a)(" ends at depth 0 but closes a parenthesis it never
    // opened, which would end the enclosing clause early.
    if (depth < 0) return false;
  }
  return depth == 0;
}

}  // namespace

// The parsed data_type wins over the text in kind. The text is copied to the output exactly as it
// stands, so it has to pass is_type_text first.
TW_WRITER(OpenJSONColumnDef) {
  TW_CHECK(generate_guarded(g, n.this_));
  write_space(g);
  if (n.data_type) {
    TW_CHECK(generate_data_type(g, *n.data_type));
  } else if (is_type_text(n.kind)) {
    write(g, n.kind);
  } else {
    return unsupported_for_dialect_error(g, "an OPENJSON column type text that is not a plain type");
  }
  if (n.path) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.path));
  }
  // AS JSON closes the definition, after the type and the optional path.
  if (n.as_json) write_keyword(g, " AS JSON");
  return {};
}

}  // namespace tarnwick
