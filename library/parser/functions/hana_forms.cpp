// The HANA keyword-clause calls: the dispatch on the upper-case name, the
// time-zone conversions LOCALTOUTC and UTCTOLOCAL with their error clause,
// and the hierarchy generators HIERARCHY and HIERARCHY_SPANTREE.
#include <array>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/expressions/internal.h"
#include "parser/functions/hana.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// Selects the reader in read_form. Several names share one form, and the upper-case name is passed
// along so that the reader can tell them apart.
enum class HanaForm : std::uint8_t { Json, Regex, TimeZone, Hierarchy };

struct HanaName {
  std::string_view name;
  HanaForm form;
};

// Names are compared exactly, so entries must be upper case. The size has to follow the entries:
// with too few, the remaining elements would have an empty name and the form Json.
constexpr std::array<HanaName, 12> kHanaNames = {{
    {"JSON_VALUE", HanaForm::Json},
    {"JSON_QUERY", HanaForm::Json},
    {"JSON_TABLE", HanaForm::Json},
    {"LOCALTOUTC", HanaForm::TimeZone},
    {"UTCTOLOCAL", HanaForm::TimeZone},
    {"SUBSTR_REGEXPR", HanaForm::Regex},
    {"LOCATE_REGEXPR", HanaForm::Regex},
    {"REPLACE_REGEXPR", HanaForm::Regex},
    {"SUBSTRING_REGEXPR", HanaForm::Regex},
    {"OCCURRENCES_REGEXPR", HanaForm::Regex},
    {"HIERARCHY", HanaForm::Hierarchy},
    {"HIERARCHY_SPANTREE", HanaForm::Hierarchy},
}};

// Tests the word alone, without looking for ON. It is used after an argument, where an error
// clause may follow with no comma in between.
bool is_timezone_clause_word(const Parser& p) {
  if (p.at_end()) return false;
  const std::string_view text = p.current()->text();
  return word_equal(text, "NULL") || word_equal(text, "ERROR") || word_equal(text, "DEFAULT");
}

// NULL / ERROR followed by ON, or DEFAULT, starts the error clause.
bool starts_timezone_clause(const Parser& p) {
  // The check for ON keeps a plain NULL usable as an argument: in LOCALTOUTC(NULL, 'UTC') a comma
  // follows NULL, so it is read as an expression.
  if (p.at_end()) return false;
  const std::string_view text = p.current()->text();
  if (word_equal(text, "DEFAULT")) return true;
  return (word_equal(text, "NULL") || word_equal(text, "ERROR")) && p.check_next(TT::On);
}

}  // namespace

namespace {

Result<Expression> read_form(Parser& p, HanaForm form, std::string_view upper) {
  switch (form) {
    case HanaForm::Json:
      return parse_hana_json_function(p, upper);
    case HanaForm::Regex:
      return parse_hana_regexpr(p, upper, std::nullopt);
    case HanaForm::TimeZone:
      return parse_hana_timezone_conversion(p, upper);
    case HanaForm::Hierarchy:
      // Hierarchy leaves the switch for the return below, so that every path through the function
      // returns a value.
      break;
  }
  return parse_hana_hierarchy(p, upper);
}

}  // namespace

Result<std::optional<Expression>> parse_hana_function(Parser& p, std::string_view upper, bool quoted) {
  using R = std::optional<Expression>;
  // Both tests come before any reading, so the caller can go on with the call. A quoted name is
  // never taken as one of these keyword forms.
  if (!p.features().keyword_clause_calls || quoted) return R{};
  for (const HanaName& n : kHanaNames) {
    if (n.name != upper) continue;
    TW_TRY(Expression e, read_form(p, n.form, upper));
    return R(std::move(e));
  }
  return R{};
}

// Builds an ordinary Function node with the error clause in on_error. The clause ends the loop, so
// nothing but the closing parenthesis may follow it.
Result<Expression> parse_hana_timezone_conversion(Parser& p, std::string_view upper) {
  ast::Function f;
  f.name = std::string(upper);
  f.source_dialect = p.dialect();
  for (;;) {
    if (starts_timezone_clause(p)) {
      ast::SqlBehavior behavior;
      behavior.kind = ascii_upper(p.current()->text());
      p.bump();
      // DEFAULT needs a string literal before ON ERROR, as in DEFAULT 'x' ON ERROR. NULL and ERROR
      // carry no value.
      if (behavior.kind == "DEFAULT") {
        TW_TRY(std::string value, p.expect_string());
        behavior.value_ = string_literal(std::move(value));
      }
      TW_CHECK(p.expect(TT::On));
      if (!p.match_text("ERROR")) return p.error_at_current("Expected ON ERROR");
      f.on_error = std::move(behavior);
      break;
    }
    TW_TRY(Expression arg, parse_expression_stacked(p));
    f.args.push_back(std::move(arg));
    if (p.match(TT::Comma)) continue;
    if (p.check(TT::RParen)) break;
    // Returns to the top of the loop without a comma, where starts_timezone_clause looks at the
    // same word again.
    if (is_timezone_clause_word(p)) continue;
    return p.error_at_current("Expected comma or timezone error clause");
  }
  TW_CHECK(p.expect(TT::RParen));
  // The count excludes the error clause, so a call holding just NULL ON ERROR is rejected for
  // having no arguments.
  if (f.args.empty() || f.args.size() > 4) {
    return p.error_at_current("HANA timezone conversion expects one to four arguments");
  }
  return Expression::make<Kind::Function>(std::move(f));
}

// The clauses are tested once each in a fixed order, from SOURCE to CACHE. One written out of
// order is not picked up later and fails at the closing parenthesis.
Result<Expression> parse_hana_hierarchy(Parser& p, std::string_view upper) {
  ast::Hierarchy h;
  h.source_dialect = p.dialect();
  h.name = std::string(upper);
  if (!p.match_text("SOURCE")) return p.error_at_current("Expected SOURCE in HANA hierarchy");
  // A parenthesized source is a whole statement and is wrapped in a Paren node; otherwise a table
  // reference is expected.
  if (p.match(TT::LParen)) {
    TW_TRY(Expression statement, parse_statement(p));
    TW_CHECK(p.expect(TT::RParen));
    ast::Paren paren;
    paren.this_ = std::move(statement);
    h.source = Expression::make<Kind::Paren>(std::move(paren));
  } else {
    TW_TRY(ast::TableRef table, parse_table_ref(p));
    h.source = Expression::make<Kind::Table>(std::move(table));
  }
  if (p.match_text("START")) {
    TW_CHECK(p.expect(TT::Where));
    TW_TRY(h.start, parse_expression_stacked(p));
  }
  if (p.match_text("SIBLING")) {
    TW_CHECK(p.expect(TT::Order));
    TW_CHECK(p.expect(TT::By));
    TW_TRY(h.siblings, parse_ordered(p));
  }
  if (p.match_text("DEPTH")) {
    TW_TRY(h.depth, parse_primary_guarded(p));
  }
  if (p.match_text("MULTIPARENT")) {
    if (p.match_text("ERROR")) {
      h.multiparent = "ERROR";
    } else if (p.match_text_seq({"LEAVES", "ONLY"})) {
      h.multiparent = "LEAVES ONLY";
    } else {
      // A present but empty value records MULTIPARENT written with no handling word, as opposed to
      // the unset value for no clause at all.
      h.multiparent = std::string();
    }
  }
  if (p.match_text("ORPHAN")) {
    if (!(p.check_text("IGNORE") || p.check_text("ERROR") || p.check_text("ADOPT") || p.check_text("ROOT"))) {
      return p.error_at_current("Expected HANA ORPHAN handling");
    }
    h.orphan = ascii_upper(p.current()->text());
    p.bump();
  }
  if (p.match_text("CYCLE")) {
    if (!(p.check_text("BREAKUP") || p.check_text("ERROR")))
      return p.error_at_current("Expected HANA CYCLE handling");
    h.cycle = ascii_upper(p.current()->text());
    p.bump();
  }
  if (p.match_text("CACHE")) {
    h.cache = p.match_text("FORCE") ? "CACHE FORCE" : "CACHE";
  } else if (p.match_text_seq({"NO", "CACHE"})) {
    h.cache = "NO CACHE";
  }
  // DEPTH and ORPHAN are each valid alone, so the conflict can be tested only after both clauses
  // have been read.
  if (h.orphan && h.depth) return p.error_at_current("HANA DEPTH and ORPHAN cannot be combined");
  // Both names share the clause reading above, and the narrower set allowed for HIERARCHY_SPANTREE
  // is enforced here. A bare MULTIPARENT counts too, because the test is for presence and not for
  // text.
  if (upper == "HIERARCHY_SPANTREE" && (h.multiparent || h.orphan || h.cycle)) {
    return p.error_at_current("HIERARCHY_SPANTREE has no MULTIPARENT, ORPHAN, or CYCLE clauses");
  }
  TW_CHECK(p.expect(TT::RParen));
  return Expression::make<Kind::Hierarchy>(std::move(h));
}

}  // namespace tarnwick
