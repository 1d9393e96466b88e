// Calls of another dialect that SQLite has by the same name but runs with
// another meaning, written in the form that keeps the reader's:
//
// - JSON_QUOTE(x) and JSON_VALID(x) are NULL for a NULL x, where SQLite's
//   give 'null' and 0: CASE WHEN x IS NOT NULL THEN JSON_QUOTE(x) END.
// - PRINTF('') and FORMAT('') (an empty format) are '', where SQLite's give
//   NULL.
// - The keys of JSON_OBJECT are the text of any value, where SQLite's must
//   be text: a key that is no text literal is CAST(key AS TEXT).
// - TYPEOF names the reader's types (VARCHAR, DECIMAL(10,2)), SQLite's its
//   storage classes; SOUNDEX codes NULL and letters past ASCII otherwise
//   ('?000' for NULL): both are reported.
// - CAST(x AS BOOLEAN) is true for a number other than 0 and reads the words
//   of truth ('t', 'yes', 'on', ... and their prefixes), where SQLite's cast
//   keeps the number: CASE by the value's storage class.
// - GREATEST and LEAST of the readers whose extremes skip NULLs: SQLite's
//   scalar MAX / MIN give NULL when any argument is NULL, so each argument
//   that may be NULL is COALESCE(x, the others...), NULL only when all are,
//   and a NULL literal is left out.
// - SUBSTRING(s, 'text'), also of a cast to text or a concatenation: a
//   text where the position goes is a pattern
//   (PostgreSQL) or the number it starts with (MySQL), which SQLite's
//   SUBSTR reads otherwise: reported.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/node_text.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/kind_set.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using K = Kind;

bool text_literal(const Expression& e, bool empty_only) {
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return false;
  const auto* text = std::get_if<ast::Literal::String>(&lit->value);
  return text && (!empty_only || text->_0.empty());
}

Expression when_known(Expression x, Expression value) {
  ast::IsNull known;
  known.this_ = std::move(x);
  known.not_ = true;
  ast::Case c;
  c.whens.emplace_back(Expression::make<K::IsNull>(std::move(known)), std::move(value));
  return Expression::make<K::Case>(std::move(c));
}

Expression as_text(Expression key) {
  if (text_literal(key, false)) return key;
  ast::Cast cast;
  cast.this_ = std::move(key);
  cast.to = ast::DataType{ast::DataType::Text{}};
  return make_cast_node(std::move(cast));
}

// The texts PostgreSQL's boolean reading takes (any case, around blanks):
// the words and their prefixes that only one word has.
constexpr std::string_view kTrueWords[] = {"t", "tr", "tru", "true", "y", "ye", "yes", "on", "1"};
constexpr std::string_view kFalseWords[] = {"f", "fa", "fal", "fals", "false", "n", "no", "of", "off", "0"};

Expression word_list(const Expression& x, std::span<const std::string_view> words) {
  std::vector<Expression> list;
  for (std::string_view w : words) list.push_back(make_string_literal(std::string(w)));
  Expression folded = make_named_function(
      "LOWER", make_expression_list(make_named_function("TRIM", make_expression_list(Expression(x)))));
  return make_in(std::move(folded), std::move(list));
}

// CASE WHEN TYPEOF(x) IN ('integer', 'real') THEN x <> 0 WHEN <a true
// word> THEN 1 WHEN <a false word> THEN 0 END (NULL for NULL and for other
// texts, which the readers refuse).
Expression boolean_of(Expression x) {
  // A truth value is its own boolean; a whole number literal is 1 or 0.
  constexpr KindSet kTruths{K::Boolean, K::Null, K::And, K::Or,     K::Not,  K::Eq, K::Neq,    K::Lt,
                            K::Lte,     K::Gt,   K::Gte, K::IsNull, K::Like, K::In, K::Exists, K::Between};
  if (kTruths.has(x.kind())) return x;
  const auto* neg = x.get_if<K::Neg>();
  if (const std::optional<std::int64_t> n = number_literal_value(neg ? neg->this_ : x))
    return make_number_literal(std::int64_t{*n != 0});
  Expression operand = x;
  if (!x.is(K::Column) && !x.is(K::Literal)) {
    ast::Paren p;
    p.this_ = std::move(operand);
    operand = Expression::make<K::Paren>(std::move(p));
  }
  const auto number = [&] {
    return make_in(make_named_function("TYPEOF", make_expression_list(Expression(x))),
                   make_expression_list(make_string_literal("integer"), make_string_literal("real")));
  };
  ast::Case c;
  c.whens.emplace_back(number(),
                       make_binary<K::Neq>(std::move(operand), make_number_literal(std::int64_t{0})));
  c.whens.emplace_back(word_list(x, kTrueWords), make_number_literal(std::int64_t{1}));
  c.whens.emplace_back(word_list(x, kFalseWords), make_number_literal(std::int64_t{0}));
  return Expression::make<K::Case>(std::move(c));
}

void skip_nulls(std::vector<Expression>& args) {
  std::vector<Expression> kept;
  for (Expression& a : args) {
    if (!a.is(K::Null)) kept.push_back(std::move(a));
  }
  if (kept.empty()) kept.push_back(Expression::unit(K::Null));
  std::vector<Expression> out;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    if (kept.size() == 1 || kept[i].is(K::Literal)) {
      out.push_back(kept[i]);
      continue;
    }
    std::vector<Expression> chain;
    chain.push_back(kept[i]);
    for (std::size_t j = 0; j < kept.size(); ++j) {
      if (j != i) chain.push_back(kept[j]);
    }
    out.push_back(make_coalesce(std::move(chain)));
  }
  args = std::move(out);
}

Error unsupported_here(std::string feature) { return refuse(std::move(feature), "sqlite"); }

Result<Expression> write_call(Expression node, const StatementContext& c) {
  const bool skips_nulls = normalization_features(c.read_kind()).greatest_least_skip_nulls;
  switch (node.kind()) {
    case K::Greatest:
      if (skips_nulls) skip_nulls(node.get<K::Greatest>().expressions);
      return node;
    case K::Least:
      if (skips_nulls) skip_nulls(node.get<K::Least>().expressions);
      return node;
    case K::Typeof:
      return unsupported_here("TYPEOF (SQLite names storage classes, not types)");
    case K::Soundex:
      return unsupported_here("SOUNDEX (SQLite codes NULL and non-ASCII letters otherwise)");
    case K::Cast: {
      auto& cast = node.get<K::Cast>();
      if (!cast.to.get_if<ast::DataType::Boolean>() || cast.format || cast.default_) return node;
      return boolean_of(std::move(cast.this_));
    }
    case K::Substring:
      if (!shown_as_text(node.get<K::Substring>().start)) return node;
      return unsupported_here("SUBSTRING from a text position (a pattern or a number read from the text)");
    case K::JsonObject: {
      for (auto& [key, value] : node.get<K::JsonObject>().pairs) key = as_text(std::move(key));
      return node;
    }
    default:
      break;
  }
  auto& f = node.get<K::Function>();
  if (f.quoted || !f.qualified_name.empty()) return node;
  const UpperKey name(f.name);
  const std::string_view n = name.view();
  if ((n == "JSON_QUOTE" || n == "JSON_VALID") && f.args.size() == 1) {
    if (f.args[0].is(K::Literal)) return node;
    Expression x = f.args[0];
    return when_known(std::move(x), std::move(node));
  }
  if ((n == "PRINTF" || n == "FORMAT") && !f.args.empty() && text_literal(f.args[0], true))
    return make_empty_string_literal();
  if ((n == "GREATEST" || n == "LEAST") && skips_nulls && f.args.size() >= 2) {
    skip_nulls(f.args);
    return node;
  }
  if (n == "SOUNDEX") return unsupported_here("SOUNDEX (SQLite codes NULL and non-ASCII letters otherwise)");
  if ((n == "JSON_OBJECT" || n == "JSON_BUILD_OBJECT") && f.args.size() % 2 == 0) {
    for (std::size_t i = 0; i < f.args.size(); i += 2) f.args[i] = as_text(std::move(f.args[i]));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(write_foreign_calls_for_sqlite){
    .name = "write_foreign_calls_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"rewrite_postgres_functions",
              "both can change a Function, from postgresql or cockroachdb to sqlite"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = write_call,
    .kinds = {K::Function, K::Typeof, K::Soundex, K::JsonObject, K::Cast, K::Substring, K::Greatest,
              K::Least},
};

}  // namespace tarnwick
