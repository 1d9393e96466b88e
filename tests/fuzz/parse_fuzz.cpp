// Fuzz target: parsing in every dialect (first input byte picks it), with
// the default guard limits.
//
// Invariants beyond "no crash":
// - a copied tree equals the original, and a tree moved out of a copy
//   still equals it;
// - parsing the same text twice gives equal trees (no hidden state);
// - error messages carry no raw NUL byte (token texts may hold any byte
//   that an escape sequence produced, so UTF-8 is not required here).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "fuzz_common.h"
#include "parser/parse.h"

using namespace tarnwick;

namespace {

void check_tree(const Expression& tree, const std::string& sql) {
  Expression copy = tree;
  TW_FUZZ_CHECK(copy == tree, sql);
  Expression moved = std::move(copy);
  TW_FUZZ_CHECK(moved == tree, sql);

  // Room for the round trips that need the generator and the plain-data
  // conversion: generated SQL of `tree` re-parses to an equal tree, and the
  // plain-data form of `tree` converts back to an equal tree.
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::FuzzInput in = fuzz::split_input(data, size);
  const std::string sql(in.sql);

  auto first = parse_sql(sql, in.dialect);
  if (!first.ok()) {
    fuzz::check_error(first.error());
    auto again = parse_sql(sql, in.dialect);
    TW_FUZZ_CHECK(!again.ok() && again.error() == first.error(), sql);
    return 0;
  }
  for (const Expression& tree : *first) check_tree(tree, sql);
  auto again = parse_sql(sql, in.dialect);
  TW_FUZZ_CHECK(again.ok() && *again == *first, sql);
  return 0;
}
