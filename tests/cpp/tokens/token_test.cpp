// The token record: its text forms (range, inline, heap), the comments kept
// out of line, and copies and moves of each.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tokens/token.h"

namespace tarnwick {
namespace {

using Texts = std::vector<std::string>;

// One way for a token to hold its text. Most tests below run over every row, so a new form needs
// just a new row in the table.
struct FormCase {
  const char* name;
  std::string text;
  bool range;  // a range of `text` (which outlives the tests) rather than a copy
};

// A range token points into `c.text`, so the case must outlive it; pass an element of `kForms`,
// not a temporary.
Token make_token(const FormCase& c) {
  const Span span{1, 2, 3, 4};
  if (c.range) return Token(TokenType::Var, std::string_view(c.text), span);
  return Token::with_text(TokenType::Var, c.text, span);
}

// The empty text comes in both forms, so ownership cannot be told from length. The text with a NUL
// is built with an explicit length of 3, since it would otherwise end after "a".
const FormCase kForms[] = {
    {"range", "customer_id", true},
    {"empty range", "", true},
    {"empty owned", "", false},
    {"short owned", "abc", false},
    {"fifteen bytes owned", "fifteen_bytes_x", false},
    {"sixteen bytes owned", "sixteen_bytes_xy", false},
    {"long owned", "a text much longer than any inline text", false},
    {"owned with NUL", std::string("a\0b", 3), false},
};

// A field that makes the record larger than 40 bytes fails here.
TEST(TokenRecord, IsSmall) { EXPECT_EQ(sizeof(Token), 40u); }

TEST(TokenRecord, TextFormsKeepTextAndOwnership) {
  for (const FormCase& c : kForms) {
    Token t = make_token(c);
    EXPECT_EQ(t.text(), c.text) << c.name;
    EXPECT_EQ(t.has_owned_text(), !c.range) << c.name;
    EXPECT_TRUE(t.comments().empty()) << c.name;
    EXPECT_TRUE(t.trailing_comments().empty()) << c.name;
    EXPECT_EQ(t.span, (Span{1, 2, 3, 4})) << c.name;
    EXPECT_EQ(t.token_type, TokenType::Var) << c.name;
  }
}

TEST(TokenRecord, CommentsKeepTheTextAndItsForm) {
  for (const FormCase& c : kForms) {
    Token t = make_token(c);
    // Adding comments must neither change the text nor turn a range into a copy.
    t.mutable_comments().push_back("-- before");
    t.mutable_trailing_comments().push_back("/* after */");
    EXPECT_EQ(t.text(), c.text) << c.name;
    EXPECT_EQ(t.has_owned_text(), !c.range) << c.name;
    EXPECT_EQ(t.comments(), Texts{"-- before"}) << c.name;
    EXPECT_EQ(t.trailing_comments(), Texts{"/* after */"}) << c.name;
    if (c.range) {
      // Equal text would hold for a copy as well; the same data pointer shows that the token still
      // refers to the source.
      EXPECT_EQ(t.text().data(), c.text.data()) << c.name << ": still a range";
    }
  }
}

TEST(TokenRecord, CopiesAreIndependent) {
  for (const FormCase& c : kForms) {
    // Copies are made with and without comments, because the copy then either duplicates an
    // existing list or has to start its own when "c2" is added.
    for (const bool with_comments : {false, true}) {
      Token original = make_token(c);
      if (with_comments) original.mutable_trailing_comments().push_back("c1");
      Token copy = original;
      EXPECT_EQ(copy.text(), c.text) << c.name;
      EXPECT_EQ(copy.trailing_comments(), original.trailing_comments()) << c.name;
      copy.mutable_trailing_comments().push_back("c2");
      copy.make_text_owned();
      // Neither the comment added to the copy nor its switch to owned text may reach the original,
      // which stays a range if it was one.
      EXPECT_EQ(original.trailing_comments().size(), with_comments ? 1u : 0u) << c.name;
      EXPECT_EQ(original.has_owned_text(), !c.range) << c.name;
      EXPECT_TRUE(copy.has_owned_text()) << c.name;
      EXPECT_EQ(copy.text(), c.text) << c.name;

      // Copy assignment over a token that already owns a text and comments.
      Token target = Token::with_text(TokenType::Number, "a text long enough for the heap", Span{});
      target.mutable_comments().push_back("old");
      target = original;
      EXPECT_EQ(target.text(), c.text) << c.name;
      // The "old" comment must be gone, also when the original has no leading comments to put in
      // its place.
      EXPECT_EQ(target.comments(), original.comments()) << c.name;
      EXPECT_EQ(target.token_type, TokenType::Var) << c.name;
    }
  }
}

TEST(TokenRecord, MovesLeaveAnEmptyToken) {
  for (const FormCase& c : kForms) {
    Token from = make_token(c);
    from.mutable_comments().push_back("x");
    Token to = std::move(from);
    EXPECT_EQ(to.text(), c.text) << c.name;
    EXPECT_EQ(to.comments(), Texts{"x"}) << c.name;
    // A moved-from token reads as empty in every form, including a range, whose characters still
    // exist in the source.
    EXPECT_EQ(from.text(), "") << c.name;  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(from.comments().empty()) << c.name;

    Token assigned = Token::with_text(TokenType::Number, "a text long enough for the heap", Span{});
    assigned = std::move(to);
    EXPECT_EQ(assigned.text(), c.text) << c.name;
    EXPECT_EQ(assigned.comments(), Texts{"x"}) << c.name;
    EXPECT_TRUE(to.comments().empty()) << c.name;  // NOLINT(bugprone-use-after-move)
  }
}

TEST(TokenRecord, TakeCommentsEmptiesTheLists) {
  Token t = Token::with_text(TokenType::Var, "a", Span{});
  // Taking from a token that never had comments is allowed and gives an empty list.
  EXPECT_TRUE(t.take_comments().empty());
  EXPECT_TRUE(t.take_trailing_comments().empty());
  t.mutable_comments() = {"one", "two"};
  t.mutable_trailing_comments() = {"three"};
  // Taking hands the list over and leaves the token without it; the text is untouched.
  EXPECT_EQ(t.take_comments(), (Texts{"one", "two"}));
  EXPECT_EQ(t.take_trailing_comments(), Texts{"three"});
  EXPECT_TRUE(t.comments().empty());
  EXPECT_TRUE(t.trailing_comments().empty());
  EXPECT_EQ(t.text(), "a");
}

TEST(TokenRecord, OwnedTextOutlivesTheSource) {
  Token t;
  {
    std::string source = "SELECT a_rather_long_column_name FROM t";
    // Skips the 7 characters of "SELECT " and takes 24 of the name's 25, hence the missing final
    // "e" in the expected text.
    t = Token(TokenType::Var, std::string_view(source).substr(7, 24), Span{});
    t.mutable_trailing_comments().push_back("c");
    // Has to run while `source` is alive, since it copies the characters the range points to. The
    // comment added before it must survive the change.
    t.make_text_owned();
    // Overwrites the characters in place, so a text that still pointed into `source` would no
    // longer hold the name.
    source.assign(source.size(), 'x');
  }
  EXPECT_EQ(t.text(), "a_rather_long_column_nam");
  EXPECT_EQ(t.trailing_comments(), Texts{"c"});
}

}  // namespace
}  // namespace tarnwick
