// Arms of the second half for digests and hexadecimal text: MD5, SHA1,
// SHA256 and SHA512 return the raw digest bytes and TO_HEX writes bytes as
// lower-case hexadecimal text, so targets whose digests return text get the
// binary variant (or UNHEX), and TO_HEX over a text digest is dropped.
#include <array>
#include <string_view>
#include <utility>

#include "expressions/nodes/core_functions.h"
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

// Snowflake's binary digest for each digest name TO_HEX recognises.
struct BinaryDigest {
  std::string_view digest;
  std::string_view binary;
  std::int64_t width;
};
constexpr std::array kSnowflakeBinaryDigests{
    BinaryDigest{"MD5", "MD5_BINARY", 0},
    BinaryDigest{"SHA1", "SHA1_BINARY", 0},
    BinaryDigest{"SHA256", "SHA2_BINARY", 256},
    BinaryDigest{"SHA512", "SHA2_BINARY", 512},
};

const BinaryDigest* digest_of(const Expression& x) {
  const auto* f = x.get_if<K::Function>();
  if (!f) return nullptr;
  for (const BinaryDigest& row : kSnowflakeBinaryDigests) {
    if (f->name == row.digest) return &row;
  }
  return nullptr;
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
  const BinaryDigest* digest = digest_of(x);
  if (writes_digest_calls(c, DigestCallStyle::ToHexOfBytes)) return fresh("TO_HEX", std::move(x));
  if (digest && writes_digest_calls(c, DigestCallStyle::BinaryDigestCalls)) {
    std::vector<Expression> copied;
    for (const Expression& a : x.get<K::Function>().args) {
      TW_TRY(Expression copy, c.copy(a));
      copied.push_back(std::move(copy));
    }
    return fresh("TO_CHAR", digest_call(digest->binary, std::move(copied), digest->width));
  }
  if (digest && writes_digest_calls(c, DigestCallStyle::HexTextDigests)) return x;
  if (c.to(norm::kTrinoPresto)) return lower_of(fresh("TO_HEX", std::move(x)));
  return lower_of(fresh("HEX", std::move(x)));
}

}  // namespace tarnwick::other_scalar
