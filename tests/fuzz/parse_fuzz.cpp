// Fuzz target: parsing in every dialect (first input byte picks it), with
// the default guard limits.
//
// Invariants beyond "no crash":
// - a copied tree equals the original, and a tree moved out of a copy
//   still equals it;
// - parsing the same text twice gives equal trees (no hidden state);
// - writing a parsed tree back for its dialect ends in text or an error,
//   and gives the same result twice; the text is read back without a fault;
// - the plain-data form of a tree reads back to an equal tree;
// - error messages carry no raw NUL byte (token texts may hold any byte
//   that an escape sequence produced, so UTF-8 is not required here).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ast_json/reader.h"
#include "ast_json/writer.h"
#include "dialects/mod.h"
#include "expressions/expression.h"
#include "fuzz_common.h"
#include "generator/core/generator.h"
#include "parser/parse.h"

using namespace tarnwick;

namespace {

void check_tree(const Expression& tree, const std::string& sql, DialectType dialect) {
  Expression copy = tree;
  TW_FUZZ_CHECK(copy == tree, sql);
  Expression moved = std::move(copy);
  TW_FUZZ_CHECK(moved == tree, sql);

  const Dialect d = dialect_for_type(dialect);
  auto text = generate_sql(d, tree);
  auto again = generate_sql(d, tree);
  TW_FUZZ_CHECK(text.ok() == again.ok(), sql);
  if (text.ok()) {
    TW_FUZZ_CHECK(*text == *again, sql);
    // The written text is read back in the same dialect. Not every target
    // spelling reads back yet, so a failure here is only checked for a clean
    // error; a fault in reading it is caught like any other.
    auto reread = parse_sql(*text, dialect);
    if (!reread.ok()) fuzz::check_error(reread.error());
  } else {
    fuzz::check_error(text.error());
  }

  // The plain-data form of the tree reads back to an equal tree.
  auto plain = ast_json::serialize_expression(tree);
  if (plain.ok()) {
    auto read = ast_json::deserialize_expression(*plain);
    TW_FUZZ_CHECK(read.ok() && *read == tree, sql);
  } else {
    fuzz::check_error(plain.error());
  }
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
  for (const Expression& tree : *first) check_tree(tree, sql, in.dialect);
  auto again = parse_sql(sql, in.dialect);
  TW_FUZZ_CHECK(again.ok() && *again == *first, sql);
  return 0;
}
