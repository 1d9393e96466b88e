// Regular-expression calls read in another dialect and written for MySQL,
// in the forms that MySQL 8 and MariaDB both run: MariaDB has no
// REGEXP_LIKE, its REGEXP_SUBSTR and REGEXP_INSTR take the text and the
// pattern alone, and its REGEXP_REPLACE three arguments (every match). A
// match type of 'i' and 'c' (the last one deciding) becomes the pattern's
// inline option, (?i) or (?-i), so that the collation does not choose the
// case; position 1 and occurrence 1 (0, every match, for REGEXP_REPLACE)
// are what the short forms do, and a REGEXP_SUBSTR so shortened that
// matches nothing is NULL on both. Another position, occurrence or letter, and
// a match type that is not a literal, are reported: each reader spells its
// other letters its own way.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/node_text.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Error refused(std::string feature) { return refuse(std::move(feature), "mysql"); }

const std::string* literal_text(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  const auto* s = lit ? lit->get_if<ast::Literal::String>() : nullptr;
  return s ? &s->_0 : nullptr;
}

// The pattern with the case option of a match type before it; none for a
// match type that is not a literal of 'i' and 'c'.
std::optional<Expression> with_case_option(Expression pattern, const Expression& match_type) {
  const std::string* letters = literal_text(match_type);
  if (!letters) return std::nullopt;
  bool insensitive = false;
  for (char ch : *letters) {
    if (ch != 'i' && ch != 'c') return std::nullopt;
    insensitive = ch == 'i';
  }
  const std::string option = insensitive ? "(?i)" : "(?-i)";
  if (const std::string* text = literal_text(pattern)) return make_string_literal(option + *text);
  // CONCAT is NULL for a NULL pattern, as the call it stands for.
  std::vector<Expression> parts;
  parts.push_back(make_string_literal(option));
  parts.push_back(std::move(pattern));
  return make_named_function("CONCAT", std::move(parts));
}

bool is_number(const Expression& e, std::int64_t n) {
  const std::optional<std::int64_t> v = number_literal_value(e);
  return v && *v == n;
}

constexpr std::string_view kWhat =
    " from a position or of an occurrence that MariaDB's call has no argument for";

Result<Expression> short_call(Expression node, std::size_t kept,
                              std::initializer_list<std::int64_t> defaults) {
  auto& f = node.get<K::Function>();
  const std::string name = ascii_upper(f.name);
  if (f.args.size() <= kept) return node;
  std::size_t i = kept;
  for (std::int64_t d : defaults) {
    if (i == f.args.size()) break;
    if (!is_number(f.args[i], d)) return refused(name + std::string(kWhat));
    ++i;
  }
  std::optional<Expression> match_type;
  if (i < f.args.size()) match_type = std::move(f.args[i++]);
  // Oracle's subexpression of REGEXP_SUBSTR and REGEXP_INSTR: 0 is the match.
  if (i < f.args.size() && !is_number(f.args[i++], 0)) return refused(name + std::string(kWhat));
  if (i < f.args.size()) return refused(name + std::string(kWhat));
  if (match_type) {
    std::optional<Expression> pattern = with_case_option(std::move(f.args[1]), *match_type);
    if (!pattern) return refused(name + " with a match type other than a literal of 'i' and 'c'");
    f.args[1] = std::move(*pattern);
  }
  f.args.resize(kept);
  return node;
}

// MariaDB's REGEXP_SUBSTR gives '' where nothing matches, MySQL 8's and
// the other readers' NULL: CASE WHEN s REGEXP p THEN REGEXP_SUBSTR(s, p) END.
Expression matched_only(Expression substr) {
  const auto& a = substr.get<K::Function>().args;
  if (a.size() != 2) return substr;
  ast::RegexpFunc test;
  test.this_ = a[0];
  test.pattern = a[1];
  ast::Case c;
  c.whens.emplace_back(Expression::make<K::RegexpLike>(std::move(test)), std::move(substr));
  return Expression::make<K::Case>(std::move(c));
}

Result<Expression> call(Expression node) {
  const auto& f = node.get<K::Function>();
  if (f.quoted || !f.qualified_name.empty()) return node;
  if (word_equal(f.name, "REGEXP_SUBSTR")) {
    if (f.args.size() <= 2) return node;
    TW_TRY(Expression shortened, short_call(std::move(node), 2, {1, 1}));
    return matched_only(std::move(shortened));
  }
  if (word_equal(f.name, "REGEXP_INSTR")) return short_call(std::move(node), 2, {1, 1, 0});
  if (word_equal(f.name, "REGEXP_REPLACE")) return short_call(std::move(node), 3, {1, 0});
  if (word_equal(f.name, "REGEXP_LIKE") && f.args.size() == 3) {
    auto& a = node.get<K::Function>().args;
    ast::RegexpFunc r;
    r.this_ = std::move(a[0]);
    r.pattern = std::move(a[1]);
    r.flags = std::move(a[2]);
    return Expression::make<K::RegexpLike>(std::move(r));
  }
  return node;
}

Result<Expression> match_types(Expression node, const StatementContext&) {
  if (node.is(K::Function)) {
    TW_TRY(node, call(std::move(node)));
  }
  auto* r = node.get_if<K::RegexpLike>();
  if (!r || !r->flags || r->options) return node;
  std::optional<Expression> pattern = with_case_option(std::move(r->pattern), *r->flags);
  if (!pattern) return refused("REGEXP_LIKE with flags other than a literal of 'i' and 'c'");
  r->pattern = std::move(*pattern);
  r->flags.reset();
  return node;
}

}  // namespace

TW_PASS_ROW(write_regexp_match_types_for_mysql){
    .name = "write_regexp_match_types_for_mysql",
    .stage = Stage::FinalWriteSide,
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL},
    .relation = Relation::Different,
    .node = match_types,
    .kinds = {K::Function, K::RegexpLike},
};

}  // namespace tarnwick
