// Teradata: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

TokenizerSettings build_teradata_tokenizer_settings() {
  TokenizerSettings t = base_tokenizer_settings();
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
  t.keywords.insert("BYTEINT", TokenType::SmallInt);
  t.keywords.insert("ST_GEOMETRY", TokenType::Geometry);
  t.nested_comments = false;
  t.hex_number_literals = true;
  return t;
}

DialectSettingsPair init_teradata_settings() {
  TokenizerSettings t = build_teradata_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::Teradata);
  s.tablesample_keyword = "SAMPLE";
  s.tablesample_size_parenthesized = false;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for Teradata targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_teradata(Expression expression) { return expression; }

}  // namespace tarnwick
