/*
 * Answers two membership questions about token kinds from bit sets with one bit per kind, each
 * built on first use and then kept for the whole run.
 */
#include <bitset>

#include "tokens/token_type.h"

namespace tarnwick {
namespace {

using KindSet = std::bitset<kTokenTypeCount>;

const KindSet& data_type_kinds() {
  // The language runs this initialiser once, even when threads make the first call together.
  static const KindSet set = [] {
    KindSet s;
    // The contiguous kinds 105..225 go in first, so the resets must come after this loop.
    for (auto i = token_type_index(TokenType::Bit); i <= token_type_index(TokenType::Void); ++i) s.set(i);
    // These three, 187..189, lie inside the range but belong to the other set.
    s.reset(token_type_index(TokenType::LocalTime));
    s.reset(token_type_index(TokenType::LocalTimestamp));
    s.reset(token_type_index(TokenType::SysTimestamp));
    // These ten lie above the range, from Array (233) to Struct (425).
    for (TokenType t : {TokenType::Array, TokenType::File, TokenType::Interval, TokenType::List,
                        TokenType::Map, TokenType::Null, TokenType::ObjectIdentifier, TokenType::PseudoType,
                        TokenType::Range, TokenType::Struct})
      s.set(token_type_index(t));
    return s;
  }();
  return set;
}

const KindSet& no_paren_function_kinds() {
  static const KindSet set = [] {
    KindSet s;
    for (TokenType t : {TokenType::CurrentDate, TokenType::CurrentDateTime, TokenType::CurrentTime,
                        TokenType::CurrentTimestamp, TokenType::CurrentUser, TokenType::CurrentRole,
                        TokenType::CurrentSchema, TokenType::CurrentCatalog, TokenType::LocalTime,
                        TokenType::LocalTimestamp, TokenType::SysTimestamp, TokenType::UtcDate,
                        TokenType::UtcTime, TokenType::UtcTimestamp, TokenType::SessionUser})
      s.set(token_type_index(t));
    return s;
  }();
  return set;
}

}  // namespace

bool is_data_type_token(TokenType t) { return data_type_kinds().test(token_type_index(t)); }
bool is_no_paren_function_token(TokenType t) { return no_paren_function_kinds().test(token_type_index(t)); }

}  // namespace tarnwick
