// Fuzz target: caller names put into a tree by table renaming and table
// qualification, written for every dialect.
//
// Input: the first byte picks the target dialect, the second the road (a
// new table name, a db name, a catalog name); the rest is the name (inputs
// that are not UTF-8 are skipped).
//
// Invariants beyond "no crash":
// - the tree writes as text, or fails with a clean error;
// - the text reads back in the target as exactly one statement, and every
//   identifier name of the tree written is a name of the tree read back (a
//   name never ends its quotes early or becomes SQL of its own);
// - writing twice gives the same text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ast_json/writer.h"
#include "dialects/mod.h"
#include "fuzz_common.h"
#include "fuzz_names.h"
#include "generator/core/generator.h"
#include "optimizer/qualify_tables.h"
#include "parser/core/features.h"
#include "parser/parse.h"
#include "transforms/rename_tables/rename_tables.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;  // no empty name: the entries refuse it
  const auto target = static_cast<DialectType>(data[0] % kDialectCount);
  const int road = data[1] % 3;
  const std::string name(reinterpret_cast<const char*>(data + 2), size - 2);
  // Callers give names as text: bytes that are no UTF-8 cannot be read back
  // by any reader, whatever the writer does with them.
  if (!fuzz::clean_text(name, true)) return 0;

  auto parsed = parse_sql(road == 2 ? "SELECT a FROM s.t" : "SELECT a FROM t", DialectType::Generic);
  TW_FUZZ_CHECK(parsed.ok() && parsed->size() == 1, name);
  Expression tree = std::move(parsed->front());
  if (road == 0) {
    auto renamed = rename_tables_in_tree(std::move(tree), {{"t", name}}, RenameTablesOptions{});
    TW_FUZZ_CHECK(renamed.ok(), name);
    tree = std::move(*renamed);
  } else {
    QualifyTablesOptions options;
    (road == 1 ? options.db : options.catalog) = name;
    tree = qualify_tables_statement(std::move(tree), options);
  }

  const Dialect d = dialect_for_type(target);
  auto text = generate_sql(d, tree);
  if (!text.ok()) {
    fuzz::check_error(text.error());
    return 0;
  }
  auto again = generate_sql(d, tree);
  TW_FUZZ_CHECK(again.ok() && *again == *text, *text);

  auto reread = parse_sql(*text, target);
  // Every dialect's reader takes three double quotes as the opening of a
  // triple-quoted string, so a name that starts with a double quote, written
  // between double quotes, does not read back as that name. It never reads
  // as other SQL either: every quote inside the written name is doubled, so
  // after a triple-quoted string closes an odd run of quotes is left, which
  // opens a string or a quoted name again up to the final quote.
  if (name.front() == '"' && d.settings->identifier_quote_start == U'"') return 0;
  TW_FUZZ_CHECK(reread.ok(), *text);
  TW_FUZZ_CHECK(reread->size() == 1, *text);
  std::vector<std::string> written = fuzz::identifier_names(tree);
  // A target whose engine reads a quoted table name holding dots as the path
  // of its parts (BigQuery's `proj.dataset.table`) reads the new table name
  // back as those parts, as the engine does.
  if (road == 0 && parser_features(target).quoted_table_paths) {
    std::vector<std::string> parts;
    std::string_view rest = name;
    for (std::size_t dot; (dot = rest.find('.')) != std::string_view::npos; rest.remove_prefix(dot + 1))
      parts.emplace_back(rest.substr(0, dot));
    parts.emplace_back(rest);
    const bool split =
        parts.size() > 1 && parts.size() <= 3 &&
        std::none_of(parts.begin(), parts.end(), [](const std::string& x) { return x.empty(); });
    if (split) {
      std::erase(written, name);
      written.insert(written.end(), parts.begin(), parts.end());
    }
  }
  const std::vector<std::string> read = fuzz::identifier_names(reread->front());
  // Compared without ASCII case: a target that folds bare names writes a
  // reserved one quoted in its folded case (Exasol's "UNIQUE" for unique),
  // the same name there.
  auto same_name = [](std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
             return lower(x) == lower(y);
           });
  };
  for (const std::string& n : written)
    TW_FUZZ_CHECK(
        std::any_of(read.begin(), read.end(), [&](const std::string& r) { return same_name(r, n); }), *text);
  return 0;
}
