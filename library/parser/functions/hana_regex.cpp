// HANA regular-expression calls with keyword clauses inside the
// parentheses (LOCATE_REGEXPR(AFTER p FLAG 'i' IN s FROM 3 OCCURRENCE 2
// GROUP 1)) and the LIKE_REGEXPR predicate, mapped onto the
// regular-expression node kinds; the HANA-only details are kept in the
// node's RegexOptions.
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "parser/expressions/internal.h"
#include "parser/functions/call_operands.h"
#include "parser/functions/hana.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

Result<Expression> operand(Parser& p) {
  return stacked([&p] { return parse_call_operand(p); });
}

// The clauses as written, before a node kind is chosen. An empty optional means the clause was
// absent, which the builders keep distinct from a default value. The subject is set on every path
// that reaches them.
struct RegexClauses {
  std::optional<bool> position_after;
  Expression pattern;
  std::optional<Expression> flag;
  std::optional<Expression> subject;
  std::optional<Expression> replacement;
  std::optional<Expression> from;
  std::optional<Expression> occurrence;
  std::optional<Expression> group;
};

Error clause_error(const Parser& p) {
  return p.error_at_current("Clause is not supported by this HANA regular-expression operation");
}

// The reader accepts the same clauses for every call form, and this narrows them by name
// afterwards. Without it a clause with no field in the target node, such as OCCURRENCE on
// RegexpCount, would vanish silently.
Status check_clauses(const Parser& p, std::string_view name, const RegexClauses& c) {
  if (c.replacement && name != "REPLACE_REGEXPR") return clause_error(p);
  if (c.group && name != "SUBSTR_REGEXPR" && name != "SUBSTRING_REGEXPR" && name != "LOCATE_REGEXPR") {
    return clause_error(p);
  }
  if (c.occurrence && name == "OCCURRENCES_REGEXPR") return clause_error(p);
  return Status{};
}

}  // namespace

// `name` must be upper case. With `left` present this is the infix predicate: `left` is the
// subject and no parenthesis is read. Otherwise the cursor is just after "(" and the matching ")"
// is consumed here.
Result<Expression> parse_hana_regexpr(Parser& p, std::string_view name, std::optional<Expression> left) {
  RegexClauses c;
  // Only LOCATE_REGEXPR takes these words; for other names they stay unread and fall to the
  // pattern operand. position_after remains empty when neither is written, so START can be told
  // from no keyword.
  if (name == "LOCATE_REGEXPR" && (p.check_text("START") || p.check_text("AFTER"))) {
    c.position_after = word_equal(p.current()->text(), "AFTER");
    p.bump();
  }
  TW_TRY(c.pattern, operand(p));
  if (p.match_text("FLAG")) {
    TW_TRY(c.flag, operand(p));
  }
  const bool predicate = left.has_value();
  if (predicate) {
    c.subject = std::move(left);
  } else {
    TW_CHECK(p.expect(TT::In));
    TW_TRY(c.subject, operand(p));
    // The order is fixed: WITH, FROM, OCCURRENCE, GROUP. A clause out of place, as in GROUP 1 FROM
    // 3, is left unread and fails at the closing parenthesis.
    if (p.match(TT::With)) {
      TW_TRY(c.replacement, operand(p));
    }
    if (p.match(TT::From)) {
      TW_TRY(c.from, operand(p));
    }
    if (p.match_text("OCCURRENCE")) {
      if (p.match(TT::All)) {
        // ALL is a keyword and not an operand, so it is stored as a bare word in the slot that
        // otherwise holds a number expression.
        c.occurrence = var_node("ALL");
      } else {
        TW_TRY(c.occurrence, operand(p));
      }
    }
    if (p.match(TT::Group)) {
      TW_TRY(c.group, operand(p));
    }
  }
  TW_CHECK(check_clauses(p, name, c));
  if (!predicate) {
    TW_CHECK(p.expect(TT::RParen));
  }
  ast::RegexOptions options;
  options.source_dialect = p.dialect();
  // SUBSTR_REGEXPR and SUBSTRING_REGEXPR build the same node kind, so the spelling is recorded
  // here to tell them apart later.
  options.source_name = std::string(name);
  if (name == "LIKE_REGEXPR") {
    ast::RegexpFunc r;
    r.options = std::move(options);
    r.this_ = std::move(*c.subject);
    r.pattern = std::move(c.pattern);
    r.flags = std::move(c.flag);
    return Expression::make<Kind::RegexpLike>(std::move(r));
  }
  // LOCATE_REGEXPR(AFTER 'b' FLAG 'i' IN s FROM 3 OCCURRENCE 2 GROUP 1) gives position_after true,
  // expression 'b', position 3, occurrence 2, parameters 'i' and group 1.
  if (name == "LOCATE_REGEXPR") {
    options.position_after = c.position_after;
    ast::RegexpInstr r;
    r.options = std::move(options);
    r.this_ = std::move(*c.subject);
    r.expression = std::move(c.pattern);
    if (c.from) r.position = std::move(*c.from);
    if (c.occurrence) r.occurrence = std::move(*c.occurrence);
    if (c.flag) r.parameters = std::move(*c.flag);
    if (c.group) r.group = std::move(*c.group);
    return Expression::make<Kind::RegexpInstr>(std::move(r));
  }
  if (name == "OCCURRENCES_REGEXPR") {
    ast::RegexpCount r;
    r.options = std::move(options);
    r.this_ = std::move(*c.subject);
    r.expression = std::move(c.pattern);
    if (c.from) r.position = std::move(*c.from);
    if (c.flag) r.parameters = std::move(*c.flag);
    return Expression::make<Kind::RegexpCount>(std::move(r));
  }
  if (name == "REPLACE_REGEXPR") {
    if (!c.replacement) return p.error_at_current("REPLACE_REGEXPR requires WITH replacement");
    // This node takes FROM and OCCURRENCE through the options, unlike RegexpInstr, which has
    // fields of its own for them.
    options.start = std::move(c.from);
    options.occurrence = std::move(c.occurrence);
    ast::RegexpReplaceFunc r;
    r.options = std::move(options);
    r.this_ = std::move(*c.subject);
    r.pattern = std::move(c.pattern);
    r.replacement = std::move(*c.replacement);
    r.flags = std::move(c.flag);
    return Expression::make<Kind::RegexpReplace>(std::move(r));
  }
  // The remaining names, the substring forms, end here. FROM, OCCURRENCE and FLAG all travel in
  // the options; only GROUP has a field on the node.
  options.start = std::move(c.from);
  options.occurrence = std::move(c.occurrence);
  options.flags = std::move(c.flag);
  ast::RegexpExtractFunc r;
  r.options = std::move(options);
  r.this_ = std::move(*c.subject);
  r.pattern = std::move(c.pattern);
  r.group = std::move(c.group);
  return Expression::make<Kind::RegexpExtract>(std::move(r));
}

}  // namespace tarnwick
