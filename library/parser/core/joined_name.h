// Holding a dotted name as one identifier.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "error.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/parser.h"
#include "tree/build.h"

namespace tarnwick {

// A dotted name that a statement holds as one identifier (GRANT ... ON
// db.t, USE db.sch, DROP SCHEMA c.s). One part is that part's identifier,
// quoted flag and all. More are joined by "." into one unquoted name in
// which a part quoted in the source stands between double quotes ("" for
// one inside), whatever the dialect's quotes: the writer splits it again
// (generate_dotted_name) and quotes each part by the target's rules.
ast::Identifier join_name_parts(std::vector<ast::Identifier> parts);

// Reads a dotted name part by part and joins it with join_name_parts: a
// quoted part stays quoted, any other part is the text `bare(p)` returns
// (a Result<std::string>).
template <class Bare>
Result<ast::Identifier> read_joined_name(Parser& p, Bare&& bare) {
  std::vector<ast::Identifier> parts;
  for (;;) {
    if (p.check(TokenType::QuotedIdentifier)) {
      ast::Identifier part = make_identifier(std::string(p.peek_text()));
      part.quoted = true;
      p.bump();
      parts.push_back(std::move(part));
    } else {
      TW_TRY(std::string part, bare(p));
      parts.push_back(make_identifier(std::move(part)));
    }
    if (!p.match(TokenType::Dot)) break;
  }
  return join_name_parts(std::move(parts));
}

}  // namespace tarnwick
