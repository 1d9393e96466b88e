// Token kinds, base settings, function names and unit words.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "dialects/mod.h"
#include "tokens/function_names.h"
#include "tokens/text_functions.h"
#include "tokens/tokenizer.h"
#include "tokens/tokenizer_settings.h"
#include "tokens/unit_words.h"

namespace tarnwick {
namespace {

using T = TokenType;
using D = DialectType;

// ------------------------------------------------------------ token kinds

TEST(TokenTypes, NumberingIsFixed) {
  // Samples spread over the enum pin the numbers: a kind inserted or moved shifts the index of
  // those after it, and the next sample fails. `Eof` at 533 is the last one, which gives the count
  // of 534.
  EXPECT_EQ(token_type_index(T::LParen), 0);
  EXPECT_EQ(token_type_index(T::String), 79);
  EXPECT_EQ(token_type_index(T::UnicodeString), 104);
  EXPECT_EQ(token_type_index(T::Bit), 105);
  EXPECT_EQ(token_type_index(T::Void), 225);
  EXPECT_EQ(token_type_index(T::Cast), 479);
  EXPECT_EQ(token_type_index(T::SafeCast), 481);
  EXPECT_EQ(token_type_index(T::Eof), 533);
  EXPECT_EQ(kTokenTypeCount, 534u);
}

// Rebuilds each snake name from its camel name and compares it with the stored table, so a kind
// added to one table but not the other, or in a different place, shows up here.
TEST(TokenTypes, SnakeNamesFollowTheRule) {
  for (std::size_t i = 0; i < kTokenTypeCount; ++i) {
    std::string expected;
    const std::string_view camel = kTokenTypeNames[i];
    for (std::size_t k = 0; k < camel.size(); ++k) {
      // An underscore goes before each capital except the first letter. Digits are not capitals
      // and get none: `Enum16` gives ENUM16, while the `I` of `UInt256` gives U_INT256. The cast
      // to unsigned char is needed because the <cctype> functions are undefined for negative
      // values.
      if (k > 0 && std::isupper(static_cast<unsigned char>(camel[k]))) expected.push_back('_');
      expected.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(camel[k]))));
    }
    EXPECT_EQ(kTokenTypeSnakeNames[i], expected) << camel;
  }
  // Fixed spellings check the rule itself, apart from the loop's own derivation. Adjacent capitals
  // are split one by one, as in D_COLON_Q_MARK, and `Ipv4` with its single capital stays one word.
  EXPECT_EQ(token_type_snake_name(T::DColonQMark), "D_COLON_Q_MARK");
  EXPECT_EQ(token_type_snake_name(T::UInt256), "U_INT256");
  EXPECT_EQ(token_type_snake_name(T::Ipv4), "IPV4");
  EXPECT_EQ(token_type_snake_name(T::Enum16), "ENUM16");
  EXPECT_EQ(token_type_snake_name(T::Int4MultiRange), "INT4_MULTI_RANGE");
  EXPECT_EQ(token_type_snake_name(T::DateTime64), "DATE_TIME64");
  EXPECT_EQ(token_type_snake_name(T::Eof), "EOF");
  EXPECT_EQ(token_type_name(T::HeredocStringAlternative), "HeredocStringAlternative");
}

TEST(TokenTypes, Classes) {
  int string_like = 0;
  // Each true result adds 1, so the sum is the size of the class. A kind that joins or leaves the
  // class changes it, even if none of the kinds named below is affected.
  for (std::size_t i = 0; i < kTokenTypeCount; ++i) string_like += is_string_like_token(static_cast<T>(i));
  EXPECT_EQ(string_like, 14);
  EXPECT_TRUE(is_string_like_token(T::QuotedIdentifier));
  EXPECT_TRUE(is_string_like_token(T::UnicodeString));
  EXPECT_FALSE(is_string_like_token(T::Number));
  EXPECT_FALSE(is_string_like_token(T::Identifier));
  EXPECT_FALSE(is_string_like_token(T::Var));
  EXPECT_FALSE(is_string_like_token(T::HexNumber));

  // The two classes are counted in one pass but are separate questions: `LocalTime` is a function
  // name without parentheses and not a data type, while `Interval`, `Null` and `Struct` do count
  // as data types.
  int data_types = 0, no_paren = 0;
  for (std::size_t i = 0; i < kTokenTypeCount; ++i) {
    data_types += is_data_type_token(static_cast<T>(i));
    no_paren += is_no_paren_function_token(static_cast<T>(i));
  }
  EXPECT_EQ(data_types, 128);
  EXPECT_EQ(no_paren, 15);
  EXPECT_TRUE(is_no_paren_function_token(T::LocalTime));
  EXPECT_FALSE(is_data_type_token(T::LocalTime));
  EXPECT_TRUE(is_data_type_token(T::Interval));
  EXPECT_TRUE(is_data_type_token(T::Null));
  EXPECT_TRUE(is_data_type_token(T::Struct));
  EXPECT_FALSE(is_data_type_token(T::Identifier));
}

// ---------------------------------------------------------- base settings

TEST(BaseSettings, KeywordMap) {
  const TokenizerSettings s = base_tokenizer_settings();
  EXPECT_EQ(s.keywords.size(), 240u);
  // Many of these words do not map to a kind of their own name: REGEXP and RLIKE share `RLike`,
  // MINUS reads as `Except`, ENDIF as `End` and PROC as `Procedure`. A table rebuilt from the kind
  // names alone would lose them.
  const std::pair<const char*, T> cases[] = {{"FIRST", T::First},
                                             {"REGEXP", T::RLike},
                                             {"RLIKE", T::RLike},
                                             {"MINUS", T::Except},
                                             {"ENDIF", T::End},
                                             {"ISNULL", T::IsNull},
                                             {"NOTNULL", T::NotNull},
                                             {"QUALIFY", T::Qualify},
                                             {"AUTO_INCREMENT", T::AutoIncrement},
                                             {"AUTOINCREMENT", T::AutoIncrement},
                                             {"PROC", T::Procedure},
                                             {"TRY_CAST", T::TryCast},
                                             {"MATCH_RECOGNIZE", T::MatchRecognize},
                                             {"STRAIGHT_JOIN", T::StraightJoin},
                                             {"DATETIME", T::DateTime},
                                             {"SERDEPROPERTIES", T::SerdeProperties}};
  for (const auto& [word, type] : cases) {
    // The assertion must come before the dereference below, since a missing word gives an empty
    // optional.
    ASSERT_TRUE(s.keywords.find(word).has_value()) << word;
    EXPECT_EQ(*s.keywords.find(word), type) << word;
  }
  // Keys are held in upper case. `find_ci` folds the case of the probe, whereas `find` compares it
  // as written, so "select" misses there although SELECT is in the map.
  EXPECT_EQ(*s.keywords.find_ci("sElEcT"), T::Select);
  EXPECT_FALSE(s.keywords.find("select").has_value());
  EXPECT_FALSE(s.keywords.find("CURRENT_DATE").has_value());
}

TEST(BaseSettings, OtherTablesAndFlags) {
  const TokenizerSettings s = base_tokenizer_settings();
  EXPECT_EQ(s.single_tokens.size(), 27u);
  EXPECT_EQ(*s.single_tokens.find(U'@'), T::DAt);
  EXPECT_EQ(*s.single_tokens.find(U'?'), T::Parameter);
  // The base settings open no string with a double quote or with tripled quotes; settings that
  // want these must add them.
  EXPECT_FALSE(s.quotes.contains("\"\"\""));
  EXPECT_FALSE(s.quotes.contains("\""));
  EXPECT_FALSE(s.quotes.contains("'''"));
  EXPECT_TRUE(s.comments.contains("--"));
  EXPECT_TRUE(s.comments.contains("/*"));
  EXPECT_FALSE(s.comments.contains("//"));
  EXPECT_EQ(s.identifier_quotes.size(), 2u);
  EXPECT_TRUE(s.number_suffixes.size() == 0);
  // The single quote is the one string escape, so a quote inside a string is written doubled and a
  // backslash is ordinary text until a backslash is added here.
  EXPECT_EQ(s.string_escapes, std::vector<char32_t>{U'\''});
  EXPECT_TRUE(s.nested_comments);
  EXPECT_TRUE(s.raw_string_backslash_quote);
  EXPECT_FALSE(s.hash_comments);
  EXPECT_FALSE(s.hex_number_literals);
}

TEST(BaseSettings, CopiesAreIndependent) {
  TokenizerSettings a = base_tokenizer_settings();
  a.keywords.insert("FOO", T::Command);
  a.keywords.erase("SELECT");
  a.single_tokens.erase(U'%');
  // Fetched after `a` was changed, so a table shared between calls would show FOO here and lack
  // SELECT and `%`.
  const TokenizerSettings b = base_tokenizer_settings();
  EXPECT_FALSE(b.keywords.find("FOO").has_value());
  EXPECT_TRUE(b.keywords.find("SELECT").has_value());
  EXPECT_TRUE(b.single_tokens.contains(U'%'));
  // The folding lookup follows edits too: a word added later is found through it, and an erased
  // one is gone from it as well as from `find`.
  EXPECT_EQ(*a.keywords.find_ci("foo"), T::Command);
  EXPECT_FALSE(a.keywords.find_ci("select").has_value());
}

TEST(BaseSettings, OwnSettingsTokenize) {
  // The CREATE TABLE routine's settings: backquote maps to itself, no nesting.
  TokenizerSettings s = base_tokenizer_settings();
  s.identifier_quotes.insert(U'`', U'`');
  s.nested_comments = false;
  auto r = tokenize_sql(s, "`a` /* /* */ b");
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[0].token_type, T::QuotedIdentifier);
}

TEST(KeywordMap, GrowsAndKeepsAllWords) {
  KeywordMap m;
  // A thousand words force the map to grow well past a small table; the lookups below then show
  // that entries survive the growth.
  for (int i = 0; i < 1000; ++i) m.insert("W" + std::to_string(i), T::Command);
  m.insert("w5", T::Var);  // overwrites W5
  EXPECT_EQ(m.size(), 1000u);
  EXPECT_EQ(*m.find_ci("w5"), T::Var);
  EXPECT_EQ(*m.find("W999"), T::Command);
  // The result tells whether a word was removed, so a second erase of the same word is false. W10
  // begins with the erased W1 and must still be found.
  EXPECT_TRUE(m.erase("W1"));
  EXPECT_FALSE(m.erase("W1"));
  EXPECT_FALSE(m.find("W1").has_value());
  EXPECT_EQ(*m.find("W10"), T::Command);
  EXPECT_EQ(m.entries().size(), 999u);

  // Words past the 32-byte inline key, and probes read with and without
  // room to load whole blocks, agree.
  const std::string long_word(40, 'K');
  m.insert(long_word, T::Select);
  EXPECT_EQ(*m.find_ci(std::string(40, 'k')), T::Select);
  // A probe of 39 letters is a prefix of the stored 40-letter word and must not match: length
  // counts as well as content.
  EXPECT_FALSE(m.find_ci(std::string(39, 'k')).has_value());
  const std::string text = "w12 and more text after the word....";
  // The second argument is the word's length and the third the number of bytes that may be read
  // from the pointer. The text has 36 bytes, more than one 32-byte key, while a limit of 3 allows
  // no read past "w12". Both must give the same answer.
  EXPECT_EQ(*m.find_ci_at(text.data(), 3, text.size()), T::Command);
  EXPECT_EQ(*m.find_ci_at(text.data(), 3, 3), T::Command);
  EXPECT_FALSE(m.find_ci_at(text.data(), 2, text.size()).has_value());  // "w1" was erased
  // Erasing folds case as inserting does, and brings the count from 1000 back to 999.
  EXPECT_TRUE(m.erase(std::string(40, 'k')));
  EXPECT_EQ(m.size(), 999u);
}

// --------------------------------------------------------- function names

TEST(FunctionNames, Lookups) {
  // An alias gives its main name. A main name such as DATEADD, or an unknown one, comes back
  // unchanged, so the result alone does not tell whether the name is known.
  EXPECT_EQ(resolve_function_name_alias("TIMESTAMPADD"), "DATEADD");
  EXPECT_EQ(resolve_function_name_alias("IIF"), "IF");
  EXPECT_EQ(resolve_function_name_alias("LEN"), "LENGTH");
  EXPECT_EQ(resolve_function_name_alias("EVERY"), "BOOL_AND");
  EXPECT_EQ(resolve_function_name_alias("DATEADD"), "DATEADD");
  EXPECT_EQ(resolve_function_name_alias("substr"), "substr");
  EXPECT_EQ(resolve_function_name_alias("NO_SUCH_FN"), "NO_SUCH_FN");
  EXPECT_TRUE(is_no_paren_function_name("NOW"));
  EXPECT_TRUE(is_no_paren_function_name("PI"));
  EXPECT_TRUE(is_no_paren_function_name("CURRENT_TIMESTAMP"));
  // The name is compared as written: NOW is in the set and "now" is not, so callers must pass
  // upper case.
  EXPECT_FALSE(is_no_paren_function_name("now"));
  EXPECT_TRUE(is_duckdb_aggregate_name("QUANTILE"));
  EXPECT_FALSE(is_duckdb_aggregate_name("SUM"));
}

// ------------------------------------------------------------- unit words

TEST(UnitWords, FromWordAndText) {
  // `interval_unit_from_word` takes upper-case words as they stand and refuses the plural DAYS and
  // the lower-case "day". `interval_unit_from_text` is the lenient one: it ignores outer spaces,
  // case and a plural ending, so "  days " gives 4, the same as "day".
  EXPECT_EQ(interval_unit_from_word("YYYY"), 0);
  EXPECT_EQ(interval_unit_from_word("N"), 6);
  EXPECT_EQ(interval_unit_from_word("MI"), 6);
  EXPECT_EQ(interval_unit_from_word("MCS"), 9);
  EXPECT_EQ(interval_unit_from_word("MILLISECON"), 8);
  EXPECT_EQ(interval_unit_from_word("DAYS"), kNoIntervalUnit);
  EXPECT_EQ(interval_unit_from_word("M"), kNoIntervalUnit);
  EXPECT_EQ(interval_unit_from_word("day"), kNoIntervalUnit);
  EXPECT_EQ(interval_unit_from_text("  days "), 4);
  EXPECT_EQ(interval_unit_from_text("day"), 4);
  EXPECT_EQ(interval_unit_from_text("ISOWEEK"), 3);
  EXPECT_EQ(interval_unit_from_text("nanoseconds"), 10);
  EXPECT_EQ(interval_unit_from_text(""), kNoIntervalUnit);
  EXPECT_EQ(interval_unit_from_text("   "), kNoIntervalUnit);
}

TEST(UnitWords, CheckIntegerText) {
  // With the flag off, being all digits is not enough: "7" and "9999" are refused, while "0",
  // "000", "-3", "10000" and "00012345" pass.
  const std::pair<const char*, bool> strict[] = {
      {"0", true},    {"7", false},   {"9999", false}, {"10000", true}, {"-3", true}, {"+5", false},
      {"12a", false}, {"1.5", false}, {"000", true},   {"", false},     {"-", false}, {"00012345", true}};
  for (const auto& [text, expected] : strict) EXPECT_EQ(check_integer_text(text, false), expected) << text;
  // With the flag on, a plus sign, outer spaces and trailing commas are accepted, but a sign
  // without a digit still is not. "+5" is the case whose answer changes with the flag.
  const std::pair<const char*, bool> any[] = {
      {"+5", true}, {" 12 ", true}, {"12,,", true}, {"-", false}, {"+", false}};
  for (const auto& [text, expected] : any) EXPECT_EQ(check_integer_text(text, true), expected) << text;
}

TEST(TextFunctions, CopyParenthesizedTokensRequotesStrings) {
  auto tokens = tokenize_sql(dialect_for_type(D::Generic), "(x, 'it''s', f(z)) y");
  ASSERT_TRUE(tokens.ok());
  std::size_t position = 0;
  std::string out = "T";
  // Appends to `out` without clearing it, which keeps the leading "T", and moves `position` past
  // the matching close. The `)` of `f(z)` closes just the inner pair, so copying goes on to the
  // outer one.
  copy_parenthesized_tokens(*tokens, position, out);
  // The quote inside the string is doubled again: 'it's' would end the string early.
  EXPECT_EQ(out, "T(x, 'it''s', f(z))");
  ASSERT_LT(position, tokens->size());
  EXPECT_EQ((*tokens)[position].text(), "y");

  // The text has no closing parenthesis: the copy runs to the end of the list, still writes the
  // `)`, and leaves `position` equal to the list's size, where it must not be used as an index.
  auto math = tokenize_sql(dialect_for_type(D::Generic), "(1+2");
  ASSERT_TRUE(math.ok());
  position = 0;
  out.clear();
  copy_parenthesized_tokens(*math, position, out);
  EXPECT_EQ(out, "(1+2)");
  EXPECT_EQ(position, math->size());

  position = 1;  // not at a parenthesis: nothing happens
  out.clear();
  copy_parenthesized_tokens(*math, position, out);
  EXPECT_EQ(out, "");
  EXPECT_EQ(position, 1u);
}

}  // namespace
}  // namespace tarnwick
