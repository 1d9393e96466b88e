// Quoted strings in dialects where a backslash escapes are read three ways:
// the parser road's quick scan, the general rules of the owning road (a
// quick look for the close, else a run-by-run copy), and the decoded
// character scanner, which takes every character one at a time. All three
// must give the same tokens (type, text after escapes, span, comments) or
// the same error, for the corpus lines and for strings built from quotes,
// doubled quotes, backslashes, line feeds and letters past ASCII at every
// place, closed or left open, and placed at every offset from the start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "support/roundtrip.h"
#include "tokens/tokenizer.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {
namespace {

const std::filesystem::path kData = TW_TEST_DATA_DIR;

std::string describe_error(const Error& e) {
  return "error " + e.to_string() + " @" + std::to_string(e.start) + "-" + std::to_string(e.end);
}

std::string describe_tokens(const std::vector<Token>& tokens) {
  std::string out;
  for (const Token& t : tokens) {
    out += std::string(token_type_name(t.token_type)) + " [" + std::string(t.text()) + "] " +
           std::to_string(t.span.start) + "-" + std::to_string(t.span.end) + " " +
           std::to_string(t.span.line) + ":" + std::to_string(t.span.column);
    for (const auto& c : t.comments()) out += " /" + c + "/";
    for (const auto& c : t.trailing_comments()) out += " //" + c + "/";
    out += "\n";
  }
  return out;
}

std::string describe_owned(const TokenizerSettings& settings, const std::string& sql) {
  auto r = tokenize_sql(settings, sql);
  return r.ok() ? describe_tokens(*r) : describe_error(r.error());
}

std::string describe_source(const TokenizerSettings& settings, const std::string& sql) {
  auto r = tokenize_source(settings, std::make_shared<const std::string>(sql));
  return r.ok() ? describe_tokens(r->tokens) : describe_error(r.error());
}

// A dialect whose strings take backslash escapes, with a twin of its
// settings that only the decoded scanner reads: a number suffix past ASCII
// (which no text here uses) keeps text past ASCII from the byte scanner.
struct EscapingDialect {
  DialectType type;
  std::shared_ptr<const TokenizerSettings> settings;
  TokenizerSettings decoded;
};

std::vector<EscapingDialect> escaping_dialects() {
  std::vector<DialectType> all;
#define TW_STRING_SCAN_DIALECT(variant, name) all.push_back(DialectType::variant);
  TW_DIALECTS(TW_STRING_SCAN_DIALECT)
#undef TW_STRING_SCAN_DIALECT
  std::vector<EscapingDialect> out;
  for (DialectType type : all) {
    const Dialect d = dialect_for_type(type);
    if (!d.tokenizer_settings->has_backslash_escape()) continue;
    EscapingDialect e{type, d.tokenizer_settings, *d.tokenizer_settings};
    e.decoded.number_suffixes.insert("\xE2\x98\x83", "DOUBLE");
    out.push_back(std::move(e));
  }
  return out;
}

// Every road over `sql`, and the decoded scanner over it behind a comment
// past ASCII (which makes every road read it as text past ASCII).
void expect_roads_agree(const EscapingDialect& d, const std::string& sql) {
  const std::string where = std::string(dialect_name(d.type)) + ": " + sql;
  const std::string owned = describe_owned(*d.settings, sql);
  EXPECT_EQ(describe_source(*d.settings, sql), owned) << where;
  const std::string wide = "/* \xC3\xA9 */ " + sql;
  const std::string decoded = describe_owned(d.decoded, wide);
  EXPECT_EQ(describe_owned(*d.settings, wide), decoded) << where;
  EXPECT_EQ(describe_source(*d.settings, wide), decoded) << where;
}

TEST(StringScan, EscapingDialectsAreThere) {
  bool mysql = false;
  for (const EscapingDialect& d : escaping_dialects()) mysql |= d.type == DialectType::MySQL;
  EXPECT_TRUE(mysql);
}

TEST(StringScan, CorpusLinesReadAlikeOnEveryRoad) {
  std::vector<std::string> lines;
  for (const char* file : {"spider_select.txt", "gretel_select.txt", "gretel_insert.txt", "gretel_update.txt",
                           "gretel_delete.txt"}) {
    std::ifstream in(kData / file);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) lines.push_back(line);
    }
  }
  for (const auto& s : test_support::read_marked_corpus(kData / "parser_corpus", "-- query:"))
    lines.push_back(s.sql);
  for (const auto& s : test_support::read_marked_corpus(kData / "statement_corpus", "-- stmt:"))
    lines.push_back(s.sql);
  ASSERT_GT(lines.size(), 9000u);
  for (const EscapingDialect& d : escaping_dialects()) {
    for (const std::string& line : lines) expect_roads_agree(d, line);
  }
}

// Bodies of up to three pieces from quotes, a doubled quote, a backslash,
// a line feed, a letter and a letter past ASCII, after a run of plain
// letters of every length across two 16-byte blocks; the string closed and
// followed by more text, closed at the end of the text, or left open.
TEST(StringScan, BuiltStringsReadAlikeOnEveryRoad) {
  const std::vector<std::string> pieces = {"a", "\\", "'", "\"", "''", "\n", "\xC3\xA9", "\\'", "\\\\"};
  std::vector<std::string> bodies = {""};
  for (std::size_t from = 0, size = 0; size < 3; ++size) {
    const std::size_t to = bodies.size();
    for (std::size_t i = from; i < to; ++i) {
      for (const std::string& p : pieces) bodies.push_back(bodies[i] + p);
    }
    from = to;
  }
  for (const EscapingDialect& d : escaping_dialects()) {
    for (const char quote : {'\'', '"'}) {
      for (std::size_t run = 0; run <= 33; run += (run < 18 ? 1 : 15)) {
        const std::string head = std::string("x = ") + quote + std::string(run, 'b');
        for (const std::string& body : bodies) {
          expect_roads_agree(d, head + body + quote + " AND y");
          expect_roads_agree(d, head + body + quote);
          expect_roads_agree(d, head + body);
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarnwick
