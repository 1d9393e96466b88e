// Arms of the second half for digests and hexadecimal text: MD5, SHA1,
// SHA256 and SHA512 return the raw digest bytes and TO_HEX writes bytes as
// lower-case hexadecimal text, so targets whose digests return text get the
// binary variant (or UNHEX), and TO_HEX over a text digest is dropped.
#include <array>
#include <string_view>
#include <utility>

#include "expressions/nodes/common/unary_func.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "tree/build.h"

namespace tarnwick::other_scalar {

namespace {
using D = DialectType;
using K = Kind;
Expression lower_of(Expression e) {
  ast::UnaryFunc u;
  u.this_ = std::move(e);
  return Expression::make<K::Lower>(std::move(u));
}

// A digest call as its target call over `x`: the name, and the SHA2 width
// appended when the target spells the digest as SHA2.
Expression digest_call(std::string_view name, std::vector<Expression> args, std::int64_t width) {
  if (width != 0) args.push_back(make_number_literal(width));
  return fresh_call(name, std::move(args));
}

// Snowflake's binary digest for each digest name TO_HEX recognises, and
// the call that gives the digest's lower-case hexadecimal text.
struct BinaryDigest {
  std::string_view digest;
  std::string_view binary;
  std::string_view text;
  std::int64_t width;
};
constexpr std::array kSnowflakeBinaryDigests{
    BinaryDigest{"MD5", "MD5_BINARY", "MD5", 0},
    BinaryDigest{"SHA1", "SHA1_BINARY", "SHA1", 0},
    BinaryDigest{"SHA256", "SHA2_BINARY", "SHA2", 256},
    BinaryDigest{"SHA512", "SHA2_BINARY", "SHA2", 512},
};

// The digest row of a call by its digest name (`binary` false), or by its
// binary name as the digest's arm wrote it (`binary` true; the width, if
// any, is among its arguments).
struct DigestCall {
  const BinaryDigest* row = nullptr;
  bool binary = false;
};

DigestCall digest_of(const Expression& x) {
  const auto* f = x.get_if<K::Function>();
  if (!f) return {};
  for (const BinaryDigest& row : kSnowflakeBinaryDigests) {
    if (f->name == row.digest) return {&row, false};
  }
  for (const BinaryDigest& row : kSnowflakeBinaryDigests) {
    if (f->name == row.binary) return {&row, true};
  }
  return {};
}

}  // namespace

Result<Expression> md5_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  if (c.to(norm::kHiveFamily)) return fresh("UNHEX", fresh_call("MD5", std::move(f.args)));
  if (writes_digest_calls(c, DigestCallStyle::BinaryDigestCalls))
    return fresh_call("MD5_BINARY", std::move(f.args));
  return fresh_call("MD5", std::move(f.args));
}

Result<Expression> sha1_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  if (writes_digest_calls(c, DigestCallStyle::HexTextDigests))
    return fresh("UNHEX", fresh_call("SHA1", std::move(f.args)));
  return fresh_call("SHA1", std::move(f.args));
}

Result<Expression> sha256_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  if (writes_digest_calls(c, DigestCallStyle::BinaryDigestCalls))
    return digest_call("SHA2_BINARY", std::move(f.args), 256);
  if (writes_digest_calls(c, DigestCallStyle::HexTextDigests))
    return fresh("UNHEX", fresh_call("SHA256", std::move(f.args)));
  if (target_row(c).sha2_call) return digest_call("SHA2", std::move(f.args), 256);
  return fresh_call("SHA256", std::move(f.args));
}

Result<Expression> sha512_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  if (writes_digest_calls(c, DigestCallStyle::BinaryDigestCalls))
    return digest_call("SHA2_BINARY", std::move(f.args), 512);
  if (target_row(c).sha2_call) return digest_call("SHA2", std::move(f.args), 512);
  return fresh_call("SHA512", std::move(f.args));
}

Result<Expression> to_hex_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  Expression x = std::move(f.args[0]);
  const DigestCall found = digest_of(x);
  const BinaryDigest* digest = found.row;
  if (writes_digest_calls(c, DigestCallStyle::ToHexOfBytes)) return fresh("TO_HEX", std::move(x));
  if (digest && writes_digest_calls(c, DigestCallStyle::BinaryDigestCalls)) {
    // The text digest gives the lower-case hex TO_HEX gives of the bytes.
    std::vector<Expression> args = std::move(x.get<K::Function>().args);
    return digest_call(digest->text, std::move(args), found.binary ? 0 : digest->width);
  }
  if (digest && !found.binary && writes_digest_calls(c, DigestCallStyle::HexTextDigests)) return x;
  if (digest && !found.binary && digest->digest == "MD5" && target_row(c).md5_call_gives_lower_hex_text)
    return x;
  const std::string_view hex = target_row(c).bytes_hex_call;
  if (hex.empty() && target_row(c).bytes_hex_as_lower_hex_node) {
    ast::UnaryFunc lower_hex;
    lower_hex.this_ = std::move(x);
    return Expression::make<K::LowerHex>(std::move(lower_hex));
  }
  return lower_of(fresh(hex.empty() ? std::string_view("HEX") : hex, std::move(x)));
}

}  // namespace tarnwick::other_scalar
