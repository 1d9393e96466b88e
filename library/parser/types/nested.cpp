// Nested types and the operations that the type readers share: MAP, ROW,
// RECORD, ARRAY and STRUCT with their member lists, the COLLATE and array
// suffixes, the Vertica type defaults, the closing `>` (splitting a `>>`
// token) and the raw text of parameter lists.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/types/data_types.h"
#include "text.h"

namespace tarnwick {

using ast::DataType;

namespace {

using OptU32 = std::optional<std::uint32_t>;
using T = TokenType;

DataType custom(std::string name) { return DataType::Custom{std::move(name)}; }

// Reads `key SEP value` with the general entry.
struct KeyValue {
  DataType key;
  DataType value;
};
// The separator is a parameter because MAP[k => v] uses an arrow where the other forms use a
// comma. The closer is left to the caller, since it differs for each bracket.
Result<KeyValue> read_key_value(Parser& p, TokenType separator) {
  TW_TRY(DataType key, parse_guarded_data_type(p));
  TW_CHECK(p.expect(separator));
  TW_TRY(DataType value, parse_guarded_data_type(p));
  return KeyValue{std::move(key), std::move(value)};
}

// ROW(...) and RECORD(...): parenthesised members, `nested` true.
Result<DataType> parenthesised_struct(Parser& p, std::string_view fallback) {
  // Without a member list the word is kept as a Custom name, so a bare ROW or RECORD is no error.
  if (!p.check(T::LParen)) return custom(std::string(fallback));
  p.bump();
  TW_TRY(std::vector<ast::StructField> fields, parse_struct_fields(p, true));
  TW_CHECK(p.expect(T::RParen));
  return DataType{DataType::Struct{std::move(fields), true}};
}

// These are the four kinds that parse_type_collation may write as STRING. A type held as Custom,
// such as NVARCHAR(20), does not count as a character type here.
bool is_character_kind(const DataType& t) {
  return t.get_if<DataType::Char>() || t.get_if<DataType::VarChar>() || t.get_if<DataType::String>() ||
         t.get_if<DataType::Text>();
}

}  // namespace

// ------------------------------------------------------------ constructors

Result<DataType> parse_map_type(Parser& p) {
  // Each opening bracket fixes its separator and closer: MAP(k, v), MAP[k => v] or MAP<k, v>.
  // Members go to the general entry in all three forms, where map_forms uses the smaller reader
  // for the first two.
  if (p.match(T::LParen)) {
    TW_TRY(KeyValue kv, read_key_value(p, T::Comma));
    TW_CHECK(p.expect(T::RParen));
    return DataType{DataType::Map{std::move(kv.key), std::move(kv.value)}};
  }
  if (p.match(T::LBracket)) {
    TW_TRY(KeyValue kv, read_key_value(p, T::FArrow));
    TW_CHECK(p.expect(T::RBracket));
    return DataType{DataType::Map{std::move(kv.key), std::move(kv.value)}};
  }
  if (p.match(T::Lt)) {
    TW_TRY(KeyValue kv, read_key_value(p, T::Comma));
    TW_CHECK(expect_closing_angle(p));
    return DataType{DataType::Map{std::move(kv.key), std::move(kv.value)}};
  }
  return custom("MAP");
}

Result<DataType> parse_row_type(Parser& p) { return parenthesised_struct(p, "ROW"); }

Result<DataType> parse_record_type(Parser& p) { return parenthesised_struct(p, "RECORD"); }

Result<DataType> parse_array_type(Parser& p) {
  // Any other token, "[" included, stays unread, and the bare word is kept as a Custom name.
  if (!p.check(T::LParen) && !p.check(T::Lt)) return custom("ARRAY");
  // Directly nested ARRAY levels are read by this loop, not by recursion:
  // one closer and one depth step per level.
  std::vector<TokenType> closers;
  // Holds one guard for each level below the outermost, while closers also counts the outermost,
  // so guards stays one entry shorter between the steps of both loops.
  std::vector<DepthGuard> guards;
  closers.push_back(p.check(T::Lt) ? T::Gt : T::RParen);
  p.bump();
  while (true) {
    const Token* token = p.current();
    // A quoted "ARRAY" is a name and not the keyword, so it leaves the loop and is read as the
    // element type. ARRAY without "(" or "<" behind it leaves the same way.
    if (!token || token->token_type == T::QuotedIdentifier || token->token_type == T::Eof) break;
    if (!word_equal(token->text(), "ARRAY")) break;
    const TokenType after = p.peek_type_at(1);
    if (after != T::LParen && after != T::Lt) break;
    // The guard is requested before the level is consumed or recorded, so a refused depth returns
    // its error at once.
    TW_TRY(DepthGuard guard, p.enter_depth_guard(1));
    guards.push_back(std::move(guard));
    p.bump();
    if (p.match(T::Lt)) {
      closers.push_back(T::Gt);
    } else {
      TW_CHECK(p.expect(T::LParen));
      closers.push_back(T::RParen);
    }
  }
  // Reads the innermost element, then the levels close from the inside out. ARRAY<ARRAY<INT>> has
  // two closers by now: INT is read, the first closer wraps it once and the second wraps that
  // array again.
  TW_TRY(DataType type, parse_guarded_data_type(p));
  while (!closers.empty()) {
    const TokenType closer = closers.back();
    closers.pop_back();
    if (closer == T::Gt) {
      TW_CHECK(expect_closing_angle(p));
    } else {
      TW_CHECK(p.expect(T::RParen));
    }
    type = DataType::Array{std::move(type), std::nullopt};
    if (!closers.empty()) {
      // An inner array has not passed through parse_guarded_data_type, so it is finished here, and
      // its guard is held until that is done. The outermost array is returned as it is, and its
      // guard is not in this list.
      TW_TRY(type, finish_data_type(p, std::move(type)));
      guards.pop_back();
    }
  }
  return type;
}

// ------------------------------------------------------------ modifiers

Result<DataType> parse_type_collation(Parser& p, DataType type) {
  // COLLATE may arrive as its own token or as an identifier. Without it the type comes back
  // unchanged, so callers need not test for it first.
  if (!p.match(T::Collate) && !p.match_identifier("COLLATE")) return type;
  // Only positions are kept while the collation is read. The name parts are parsed to check them
  // and move on, and their text is taken later from the token range.
  const std::size_t first = p.position;
  if (p.check(T::String)) {
    p.bump();
  } else {
    TW_TRY(std::string name, expect_identifier_name(p));
    (void)name;
    while (p.match(T::Dot)) {
      TW_TRY(std::string part, expect_identifier_name(p));
      (void)part;
    }
  }
  const std::size_t last = p.position;  // one past the last token of the collation
  std::string collation;
  // With a source, the text is cut from it between the first and last token, so quotes and spacing
  // stay as written. Without one, it is joined from the token texts.
  if (p.source) {
    collation = p.source_text_between(p.tokens[first].span.start, p.tokens[last - 1].span.end);
  } else {
    collation = p.join_token_texts(first, last);
  }
  std::string type_text;
  // The result is one Custom text, such as VARCHAR(10) COLLATE de. With nested_character_as_string
  // a character type is reduced to a plain word, length included: STRING COLLATE de.
  if (p.features().nested_character_as_string && is_character_kind(type)) {
    type_text = "STRING";
  } else {
    type_text = data_type_text(type);
  }
  return custom(type_text + " COLLATE " + collation);
}

Result<DataType> read_collate_suffix(Parser& p, DataType type) {
  return parse_type_collation(p, std::move(type));
}

Result<DataType> parse_array_type_suffixes(Parser& p, DataType type) {
  // The ARRAY word is taken at most once and its brackets are optional. The loop below then takes
  // any number of plain brackets, each wrapping the type read so far.
  if (p.match_identifier("ARRAY")) {
    OptU32 dimension;
    if (p.match(T::LBracket)) {
      if (p.check(T::Number)) {
        TW_TRY(dimension, expect_type_parameter(p));
      }
      TW_CHECK(p.expect(T::RBracket));
    }
    type = DataType::Array{std::move(type), dimension};
  }
  while (p.match(T::LBracket)) {
    OptU32 dimension;
    // Empty brackets are allowed and leave the dimension unset, so INT[] and INT[3] differ only in
    // that value.
    if (p.check(T::Number)) {
      TW_TRY(dimension, expect_type_parameter(p));
    }
    TW_CHECK(p.expect(T::RBracket));
    type = DataType::Array{std::move(type), dimension};
  }
  return type;
}

Result<DataType> read_array_suffix(Parser& p, DataType type) {
  return parse_array_type_suffixes(p, std::move(type));
}

DataType apply_vertica_type_defaults(const Parser& p, DataType type) {
  // Only the outer type is looked at; members inside an array, map or struct are not visited.
  // Dialects without the feature get the type back unchanged.
  if (!p.features().integers_as_bigint) return type;
  if (type.get_if<DataType::TinyInt>() || type.get_if<DataType::SmallInt>() || type.get_if<DataType::Int>()) {
    return DataType::BigInt{};
  }
  if (type.get_if<DataType::Float>()) return DataType::Double{};
  // d points into type, so filling in the parts changes the value that is returned. A bare DECIMAL
  // becomes 37 and 15, while DECIMAL(20,2) keeps both of its numbers.
  if (auto* d = type.get_if<DataType::Decimal>()) {
    if (!d->precision) d->precision = 37;
    if (!d->scale) d->scale = 15;
    return type;
  }
  // These names can also arrive as Custom types, and then get the same replacement as the nodes
  // above.
  if (const auto* c = type.get_if<DataType::Custom>()) {
    if (word_equal(c->name, "int8") || word_equal(c->name, "int4")) return DataType::BigInt{};
    if (word_equal(c->name, "float8")) return DataType::Double{};
  }
  return type;
}

Result<Token> expect_closing_angle(Parser& p) {
  // A `>>` closes two levels but is a single token. The first half is returned and the stored
  // token is rewritten as the second `>`. The position does not move, so the enclosing level finds
  // its own closer there.
  if (p.check(T::GtGt)) {
    // The token list changes: positions remembered for it are void now.
    p.rejected_if_positions.clear();
    Token& stored = p.tokens[p.position];
    // The span is copied before stored is overwritten, and both halves are cut from it. A `>>` at
    // offsets 10 to 12 and column 5 becomes 10 to 11 at column 5 and 11 to 12 at column 6.
    const Span span = stored.span;
    Token first = Token::with_text(T::Gt, ">", Span{span.start, span.start + 1, span.line, span.column});
    // Comments move to the returned half here, because the next line replaces the stored token and
    // they would be lost with it.
    if (!stored.comments().empty()) first.mutable_comments() = stored.take_comments();
    stored = Token::with_text(T::Gt, ">", Span{span.start + 1, span.end, span.line, span.column + 1});
    return first;
  }
  if (p.check(T::Gt)) {
    TW_TRY(Token token, p.advance_owned());
    return token;
  }
  if (p.at_end() || p.peek_type() == T::Eof) return p.error_at_current("Expected Gt, got end of input");
  return p.error_at_current_owned("Expected Gt, got " + std::string(token_type_name(p.peek_type())));
}

Result<std::string> read_raw_type_arguments(Parser& p) {
  // The text is rebuilt from tokens and not copied from the source, so spacing is normalised: `a
  // ,1` comes out as "a, 1". The closing parenthesis at depth 0 is left for the caller. The end of
  // input also stops the loop, so a missing closer shows up only when the caller expects it.
  std::string out;
  std::size_t depth = 0;
  // True after a word, a string or a closing parenthesis, when another such piece needs a blank
  // before it. Punctuation brings its own spacing and resets the flag, so `dim=3` gives "dim = 3".
  bool space = false;
  while (!p.at_end() && p.peek_type() != T::Eof && !(p.check(T::RParen) && depth == 0)) {
    TW_TRY(const Token* token, p.advance());
    const std::string_view text = token->text();
    switch (token->token_type) {
      case T::LParen:
        out += '(';
        ++depth;
        space = false;
        break;
      case T::RParen:
        out += ')';
        // This cannot go below zero, since the loop stops at a closing parenthesis when depth is
        // 0.
        --depth;
        space = true;
        break;
      case T::Comma:
        out += ", ";
        space = false;
        break;
      case T::Dot:
        out += '.';
        space = false;
        break;
      case T::Dash:
        out += '-';
        space = false;
        break;
      case T::Plus:
        out += " + ";
        space = false;
        break;
      case T::Eq:
        out += " = ";
        space = false;
        break;
      case T::String:
      case T::DollarString:
        if (space) out += ' ';
        // Both string kinds are written with the single quote as delimiter, so a dollar-quoted
        // string does not keep its dollar form.
        append_quoted_text(out, text, '\'');
        space = true;
        break;
      case T::QuotedIdentifier:
        if (space) out += ' ';
        out += '"';
        out += text;
        out += '"';
        space = true;
        break;
      default:
        if (space) out += ' ';
        out += text;
        space = true;
        break;
    }
  }
  return out;
}

std::string normalize_skip_keywords(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  // An item starts at the beginning of the text and after each comma with a blank. Only there is
  // the word changed: "a Int, skip b" becomes "a Int, SKIP b", while "x skip y" stays as it is.
  bool at_item_start = true;
  while (i < text.size()) {
    // The length test covers the four letters and the blank at i + 4, so nothing is read past the
    // end, and a text ending in "skip" is left alone.
    if (at_item_start && text.size() - i >= 5 && word_equal(text.substr(i, 4), "skip") &&
        text[i + 4] == ' ') {
      out += "SKIP";
      i += 4;
    }
    at_item_start = false;
    if (i >= text.size()) break;
    out += text[i];
    // The blank is copied together with the comma, so that i lands on the first character of the
    // next item. A comma without a blank behind it does not start an item.
    if (text[i] == ',' && i + 1 < text.size() && text[i + 1] == ' ') {
      out += ' ';
      i += 2;
      at_item_start = true;
      continue;
    }
    ++i;
  }
  return out;
}

// ------------------------------------------------------------ struct fields

Result<std::vector<ast::StructField>> parse_struct_fields(Parser& p, bool parenthesised) {
  using Fields = std::vector<ast::StructField>;
  // The list reader runs inside guarded, so a member list nested in another one passes the guard
  // again at its own level.
  return guarded(
      p, [&p, parenthesised]() -> Result<Fields> { return parse_struct_field_list(p, parenthesised); });
}

Result<std::vector<ast::StructField>> parse_struct_field_list(Parser& p, bool parenthesised) {
  // This only looks, and the closer stays for the caller. In the angle form `>>` counts too,
  // because it can end this list and the one around it with a single token.
  const auto closes = [&p, parenthesised] {
    return parenthesised ? p.check(T::RParen) : (p.check(T::Gt) || p.check(T::GtGt));
  };
  std::vector<ast::StructField> fields;
  // An empty list is possible only here, before the first member. After a comma the loop requires
  // another one, so a trailing comma is an error.
  if (closes()) return fields;
  while (true) {
    const bool quoted = p.check(T::QuotedIdentifier);
    TW_TRY(std::string word, expect_identifier_name(p));
    const std::string upper = ascii_upper(word);
    ast::StructField field;
    // With a bracket behind it, one of these words is the type of an unnamed field, as in
    // STRUCT<ARRAY<INT>>. Without the bracket it may still be a field name, as in `map INT`, and
    // is judged below.
    if ((upper == "MAP" || upper == "ROW" || upper == "STRUCT" || upper == "ARRAY") &&
        (p.check(T::LParen) || p.check(T::Lt))) {
      TW_TRY(field.data_type, parse_keyword_nested_type(p, upper));
    } else {
      // Tells whether the word just read names the field or is the type of an unnamed one. A
      // comma, a closer or OPTIONS behind it means a type: in ROW(INT, b TEXT), INT is a type and
      // b a name.
      bool is_name;
      const TokenType t = p.peek_type();
      if (p.at_end()) {
        is_name = p.check_identifier_like();
      } else if (t == T::Comma || closes() || p.check_identifier("OPTIONS")) {
        is_name = false;
      } else {
        is_name = t == T::Identifier || t == T::QuotedIdentifier || t == T::Var ||
                  p.check_identifier_like() || t == T::LParen || t == T::Lt || t == T::Colon;
      }
      if (is_name) {
        // The colon is optional, so `a: INT` and `a INT` give the same field.
        p.match(T::Colon);
        TW_TRY(field.data_type, parse_guarded_data_type(p));
        field.name = quoted ? double_quoted_name(word) : std::move(word);
      } else {
        field.data_type = data_type_for_word(p, word);
        // A word OPTIONS read as the type is read again as the clause.
        if (!p.at_end() && (t == T::Comma || closes() || p.check_identifier("OPTIONS"))) {
          const Token* before = p.previous_token();
          if (before && word_equal(before->text(), "OPTIONS")) --p.position;
        }
      }
    }
    // The order is fixed: a COMMENT comes before OPTIONS, and only a comma after them continues
    // the list.
    if (p.match(T::Comment)) {
      TW_TRY(field.comment, p.expect_string());
    }
    if (p.match_identifier("OPTIONS")) {
      TW_TRY(field.options, parse_ternary_list_to_rparen(p));
    }
    fields.push_back(std::move(field));
    if (!p.match(T::Comma)) return fields;
  }
}

Result<DataType> parse_keyword_nested_type(Parser& p, std::string_view upper) {
  // Expects the keyword to be consumed and passed in upper case. When nothing below matches, the
  // word comes back as a Custom name and the following token stays unread.
  if (std::optional<DataType> u = unsigned_type_for_name(upper)) return std::move(*u);
  if (is_int128_type_name(p, upper)) return DataType{DataType::Int128{}};
  if (upper == "MAP" && p.match(T::Lt)) {
    TW_TRY(DataType key, parse_guarded_data_type(p));
    TW_CHECK(p.expect(T::Comma));
    TW_TRY(DataType value, parse_guarded_data_type(p));
    TW_CHECK(expect_closing_angle(p));
    return DataType{DataType::Map{std::move(key), std::move(value)}};
  }
  if (upper == "ROW" && p.match(T::LParen)) {
    TW_TRY(std::vector<ast::StructField> fields, parse_struct_fields(p, true));
    TW_CHECK(p.expect(T::RParen));
    return DataType{DataType::Struct{std::move(fields), true}};
  }
  if (upper == "ARRAY" && p.match(T::Lt)) {
    TW_TRY(DataType element, parse_guarded_data_type(p));
    TW_CHECK(expect_closing_angle(p));
    return DataType{DataType::Array{std::move(element), std::nullopt}};
  }
  if (upper == "STRUCT") return parse_struct_type_body(p);
  return custom(std::string(upper));
}

Result<DataType> parse_struct_type_body(Parser& p) {
  // STRUCT<> arrives as one `<>` token: the angle form with no fields.
  if (p.check(T::Neq) && p.peek_text() == "<>") {
    // This one token is both the opening and the closing bracket, so no closer is expected
    // afterwards.
    p.bump();
    return DataType{DataType::Struct{{}, false}};
  }
  // The bracket form is recorded in the node: true for STRUCT(...), false for STRUCT<...>.
  // parse_struct_fields gets the same flag to know which closer ends the list, so the two values
  // have to agree in each branch.
  if (p.match(T::LParen)) {
    TW_TRY(std::vector<ast::StructField> fields, parse_struct_fields(p, true));
    TW_CHECK(p.expect(T::RParen));
    return DataType{DataType::Struct{std::move(fields), true}};
  }
  if (p.match(T::Lt)) {
    TW_TRY(std::vector<ast::StructField> fields, parse_struct_fields(p, false));
    TW_CHECK(expect_closing_angle(p));
    return DataType{DataType::Struct{std::move(fields), false}};
  }
  return custom("STRUCT");
}

}  // namespace tarnwick
