// Hash, decompression and base64-decoding calls, vector distances and
// string similarity, the machine-learning table functions and two
// regular-expression calls.
#include "expressions/nodes/encoding_functions.h"
#include "expressions/nodes/ml_functions.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/functions/call_arguments.h"
#include "generator/functions/value_clause_writers.h"

namespace tarnwick {

// Writes node after node as SQL text into the generator, with the call's name fixed in the code
// and the arguments in the order the target call expects. The writers keep no state of their own,
// and a Status carries a failed argument's error to the caller. Two of the distances depend on the
// target's feature row, which can choose an infix operator in place of the call. The last writer
// refuses a node whose meaning its call cannot hold.
TW_WRITER(FarmFingerprint) {
  write_keyword(g, "FARM_FINGERPRINT");
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, n.expressions));
  write_char(g, ')');
  return {};
}

namespace {

// DECOMPRESS(x, 'method'), the method one escaped string.
Status write_decompress(Generator& g, const Expression& x, std::string_view method) {
  write_keyword(g, "DECOMPRESS");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, x));
  write(g, ", ");
  // The method arrives as plain text and not as an expression, so it must be quoted and escaped
  // here: gzip becomes DECOMPRESS(x, 'gzip').
  write_escaped_string(g, method);
  write_char(g, ')');
  return {};
}

}  // namespace

// The binary and string nodes share one SQL text; a change to write_decompress reaches both.
TW_WRITER(DecompressBinary) { return write_decompress(g, n.this_, n.method); }
TW_WRITER(DecompressString) { return write_decompress(g, n.this_, n.method); }

TW_WRITER(Base64DecodeBinary) {
  return write_present_call(g, "BASE64_DECODE_BINARY", {&n.this_, present(n.alphabet)});
}
TW_WRITER(Base64DecodeString) {
  return write_present_call(g, "BASE64_DECODE_STRING", {&n.this_, present(n.alphabet)});
}
TW_WRITER(TryBase64DecodeBinary) {
  return write_present_call(g, "TRY_BASE64_DECODE_BINARY", {&n.this_, present(n.alphabet)});
}
TW_WRITER(TryBase64DecodeString) {
  return write_present_call(g, "TRY_BASE64_DECODE_STRING", {&n.this_, present(n.alphabet)});
}

TW_WRITER(EuclideanDistance) {
  // The flag is tested before anything is written, since the operator form has no name or
  // parentheses: a <-> b against EUCLIDEAN_DISTANCE(a, b).
  if (g.f().forms.euclidean_distance_operator) {
    TW_CHECK(generate_guarded(g, n.this_));
    write(g, " <-> ");
    return generate_guarded(g, n.expression);
  }
  return write_present_call(g, "EUCLIDEAN_DISTANCE", {&n.this_, &n.expression});
}
TW_WRITER(CosineDistance) {
  if (g.f().forms.cosine_distance_operator) {
    TW_CHECK(generate_guarded(g, n.this_));
    write(g, " <=> ");
    return generate_guarded(g, n.expression);
  }
  return write_present_call(g, "COSINE_DISTANCE", {&n.this_, &n.expression});
}
TW_WRITER(ManhattanDistance) {
  return write_present_call(g, "MANHATTAN_DISTANCE", {&n.this_, &n.expression});
}
TW_WRITER(JarowinklerSimilarity) {
  return write_present_call(g, "JAROWINKLER_SIMILARITY", {&n.this_, &n.expression});
}

TW_WRITER(GenerateEmbedding) {
  return write_present_call(g, "ML.GENERATE_EMBEDDING", {&n.this_, &n.expression, present(n.params_struct)});
}
TW_WRITER(FeaturesAtTime) {
  return write_present_call(
      g, "FEATURES_AT_TIME",
      {&n.this_, present(n.time), present(n.num_rows), present(n.ignore_feature_nulls)});
}

TW_WRITER(RegexpExtractAll) {
  // The start position, occurrence and flags change which matches come
  // back; the three-argument form cannot carry them.
  if (n.position || n.occurrence || n.parameters) {
    // The test is for presence, not value, so even a start position of 1 is refused. It comes
    // before any output, so no half-written call is left behind.
    return unsupported_for_dialect_error(g, "REGEXP_EXTRACT_ALL with a position, occurrence or parameters");
  }
  return write_present_call(g, "REGEXP_EXTRACT_ALL", {&n.this_, &n.expression, present(n.group)});
}

}  // namespace tarnwick
