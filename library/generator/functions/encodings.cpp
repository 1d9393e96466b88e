// Encoding, hashing and encryption calls with forms of their own: lengths
// written as numbers, formats as strings, the call that returns NULL in
// place of an error (TRY_ ...), UUID under the target's name.
#include <string>

#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/encoding_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/system_functions.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/writers.h"

namespace tarnwick {

namespace {

// NAME, or TRY_NAME for the variant that returns NULL where NAME fails.
std::string safe_name(std::string_view name, const std::optional<Expression>& safe) {
  std::string out;
  if (is_safe_variant(safe)) out = "TRY_";
  out += name;
  return out;
}

// NAME(this[, length]) with the length as a decimal number.
Status write_with_length(Generator& g, std::string_view name, const Expression& x,
                         const std::optional<std::int64_t>& length) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, x));
  if (length) {
    write(g, ", ");
    write(g, std::to_string(*length));
  }
  write_char(g, ')');
  return {};
}

}  // namespace

bool is_safe_variant(const std::optional<Expression>& safe) {
  if (!safe) return false;
  const auto* b = safe->get_if<Kind::Boolean>();
  return !b || b->value_;
}

TW_WRITER(ToBinary) {
  const std::string name = safe_name("TO_BINARY", n.safe);
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  if (n.format) {
    write(g, ", ");
    write_escaped_string(g, *n.format);
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(SHA2) { return write_with_length(g, "SHA2", n.this_, n.length); }

TW_WRITER(SHA2Digest) { return write_with_length(g, "SHA2_DIGEST", n.this_, n.length); }

TW_WRITER(Decrypt) {
  return generate_call(
      g, safe_name("DECRYPT", n.safe),
      {call_arg(n.this_), call_arg(n.passphrase), call_arg(n.aad), call_arg(n.encryption_method)});
}

TW_WRITER(DecryptRaw) {
  return generate_call(g, safe_name("DECRYPT_RAW", n.safe),
                       {call_arg(n.this_), call_arg(n.key), call_arg(n.iv), call_arg(n.aad),
                        call_arg(n.encryption_method), call_arg(n.aead)});
}

TW_WRITER(Uuid) {
  // The target's own name wins; elsewhere a stored name is kept when it is
  // one SQL word.
  std::string_view name = g.f().uuid_name;
  if (name == "UUID" && n.name && is_plain_word(*n.name)) name = *n.name;
  write_keyword(g, name);
  write_char(g, '(');
  if (n.this_) TW_CHECK(generate_guarded(g, *n.this_));
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
