// Teradata: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

// Maps Teradata's abbreviations and word operators to general token types, so that SEL reads as
// SELECT and a GE b as a >= b, then sets how samples are written.
template <>
DialectRow dialect_row<DialectType::Teradata>() {
  DialectRow row = start_row<DialectType::Teradata>();
  TokenizerSettings& t = row.tokenizer;
  // % stops being a token of its own; the word MOD, added below, gives the modulo token.
  t.single_tokens.erase(U'%');
  t.keywords.insert("SEL", TokenType::Select);
  t.keywords.insert("UPD", TokenType::Update);
  t.keywords.insert("DEL", TokenType::Delete);
  t.keywords.insert("INS", TokenType::Insert);
  t.keywords.insert("SAMPLE", TokenType::Sample);
  t.keywords.insert("LOCKING", TokenType::Lock);
  t.keywords.insert("HELP", TokenType::Command);
  t.keywords.insert("COLLECT", TokenType::Command);
  t.keywords.insert("EQ", TokenType::Eq);
  t.keywords.insert("NE", TokenType::Neq);
  t.keywords.insert("GE", TokenType::Gte);
  t.keywords.insert("GT", TokenType::Gt);
  t.keywords.insert("LE", TokenType::Lte);
  t.keywords.insert("LT", TokenType::Lt);
  t.keywords.insert("MOD", TokenType::Mod);
  // The token type alone does not tell BYTEINT from a small integer.
  t.keywords.insert("BYTEINT", TokenType::SmallInt);
  t.keywords.insert("ST_GEOMETRY", TokenType::Geometry);
  t.nested_comments = false;
  t.hex_number_literals = true;
  DialectSettings& s = row.settings;
  s.tablesample_keyword = "SAMPLE";
  // The size follows the keyword bare, as in SAMPLE 10.
  s.tablesample_size_parenthesized = false;
  return row;
}

}  // namespace tarnwick
