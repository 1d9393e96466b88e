// Fuzz target: tokenizing in every dialect (first input byte picks it).
//
// Invariants beyond "no crash":
// - the two entry points (owned texts, and ranges of a shared text with the
//   nesting summary) give the same tokens, or the same error;
// - the summary counts every token;
// - with a token budget the list keeps the same first budget + 1 tokens and
//   the same summary, or fails with the same error;
// - error messages are valid UTF-8 without NUL bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dialects/mod.h"
#include "fuzz_common.h"
#include "tokens/tokenizer.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FuzzInput in = fuzz::split_input(data, size);
  const Dialect dialect = dialect_for_type(in.dialect);
  const std::string sql(in.sql);

  auto plain = tokenize_sql(dialect, sql);
  auto shared = tokenize_source(dialect, std::make_shared<const std::string>(sql));
  TW_FUZZ_CHECK(plain.ok() == shared.ok(), sql);
  if (!plain.ok()) {
    fuzz::check_tokenize_error(plain.error());
    TW_FUZZ_CHECK(plain.error() == shared.error(),
                  plain.error().to_string() + " / " + shared.error().to_string());
    return 0;
  }
  TW_FUZZ_CHECK(plain->size() == shared->tokens.size(), sql);
  TW_FUZZ_CHECK(shared->summary.token_count == shared->tokens.size(), sql);
  for (std::size_t i = 0; i < plain->size(); ++i) {
    const Token& a = (*plain)[i];
    const Token& b = shared->tokens[i];
    TW_FUZZ_CHECK(a.token_type == b.token_type, sql);
    TW_FUZZ_CHECK(a.text() == b.text(), std::string(a.text()) + " / " + std::string(b.text()));
    TW_FUZZ_CHECK(a.span == b.span, sql);
    TW_FUZZ_CHECK(a.span.start <= a.span.end, sql);
    TW_FUZZ_CHECK(a.comments() == b.comments(), sql);
    TW_FUZZ_CHECK(a.trailing_comments() == b.trailing_comments(), sql);
  }

  // A small budget, taken from the input's length.
  const std::uint64_t budget = sql.size() % 7;
  auto cut = tokenize_source(dialect, std::make_shared<const std::string>(sql), budget);
  TW_FUZZ_CHECK(cut.ok(), sql);
  TW_FUZZ_CHECK(cut->summary == shared->summary, sql);
  const std::size_t head = std::min<std::size_t>(shared->tokens.size(), budget + 1);
  TW_FUZZ_CHECK(cut->tokens.size() >= head, sql);
  for (std::size_t i = 0; i < head; ++i) {
    TW_FUZZ_CHECK(cut->tokens[i].token_type == shared->tokens[i].token_type, sql);
    TW_FUZZ_CHECK(cut->tokens[i].span == shared->tokens[i].span, sql);
  }
  return 0;
}
