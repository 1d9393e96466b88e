// Array length, array construction and element access: the length call or
// node each target knows, array literals with or without the ARRAY keyword
// and brackets, and element access between 1-based calls, bracket
// subscripts and BigQuery's SAFE_ORDINAL.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/collections.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::collection {

namespace {

using K = Kind;

template <Kind Target>
Expression unary_node(Expression x) {
  ast::UnaryFunc u;
  u.this_ = std::move(x);
  return Expression::make<Target>(std::move(u));
}

}  // namespace

Result<Expression> array_length_for_target(Expression node, const NormalizationContext& c) {
  using L = ArrayLengthForm;
  const L form = target_row(c).array_length_form;
  if (form == L::Kept) return node;
  Expression x = std::move(unary_operand(node));
  switch (form) {
    case L::Kept:
      break;
    case L::ArrayLengthNode:
      return unary_node<K::ArrayLength>(std::move(x));
    case L::ArraySizeNode:
      return unary_node<K::ArraySize>(std::move(x));
    case L::Size:
      return call_of("SIZE", std::move(x));
    case L::Cardinality:
      return unary_node<K::Cardinality>(std::move(x));
    case L::GetArrayLength:
      return call_of("GET_ARRAY_LENGTH", std::move(x));
  }
  return node;
}

// Drill counts the elements of a repeated field: the ARRAY_SIZE node's
// operand, or every argument of an ARRAY_SIZE call.
Result<Expression> array_size_to_repeated_count(Expression node, const NormalizationContext&) {
  if (auto* f = node.get_if<K::Function>()) return call("REPEATED_COUNT", std::move(f->args));
  return call_of("REPEATED_COUNT", std::move(unary_operand(node)));
}

Result<Expression> array_call_to_constructor(Expression node, const NormalizationContext& c) {
  if (auto* f = node.get_if<K::Function>()) {
    if (!word_equal(f->name, "ARRAY")) return node;
    return array_constructor(std::move(f->args), target_row(c).array_call_as_brackets);
  }
  auto& a = node.get<K::ArrayFunc>();
  a.bracket_notation = true;
  a.use_list_keyword = false;
  return node;
}

Result<Expression> array_literal_for_target(Expression node, const NormalizationContext& c) {
  const bool as_call = target_row(c).array_literals_as_call;
  if (auto* a = node.get_if<K::Array>()) {
    if (as_call) return call("ARRAY", std::move(a->expressions));
    return array_constructor(std::move(a->expressions), false);
  }
  if (!as_call) return node;
  return call("ARRAY", std::move(node.get<K::ArrayFunc>().expressions));
}

Result<Expression> element_at_for_target(Expression node, const NormalizationContext& c) {
  Expression a;
  Expression i;
  if (auto* f = node.get_if<K::Function>()) {
    if (f->args.size() < 2) return node;
    a = std::move(f->args[0]);
    i = std::move(f->args[1]);
  } else {
    auto& b = binary_operands(node);
    a = std::move(b.this_);
    i = std::move(b.expression);
  }
  if (writes_array_calls(c, ArrayCallStyle::CardinalityCalls)) {
    ast::Subscript s;
    s.this_ = make_paren(std::move(a));
    s.index = std::move(i);
    return Expression::make<K::Subscript>(std::move(s));
  }
  if (writes_array_calls(c, ArrayCallStyle::GenerateArrayCalls)) {
    if (auto* ctor = a.get_if<K::ArrayFunc>()) {
      ctor->bracket_notation = true;
      ctor->use_list_keyword = false;
    }
    ast::Subscript s;
    s.this_ = std::move(a);
    s.index = call_of("SAFE_ORDINAL", std::move(i));
    return Expression::make<K::Subscript>(std::move(s));
  }
  return call_of("ELEMENT_AT", std::move(a), std::move(i));
}

Result<Expression> subscript_to_zero_based(Expression node, const NormalizationContext&) {
  auto& s = node.get<K::Subscript>();
  const std::string* text = number_text(s.index);
  if (!text) return node;
  const auto n = parse_i64(*text);
  if (!n || *n == std::numeric_limits<std::int64_t>::min()) return node;
  s.index = make_number_literal(*n - 1);
  return node;
}

namespace {

const Expression& unparen(const Expression& e) {
  const Expression* at = &e;
  while (const auto* p = at->get_if<K::Paren>()) at = &p->this_;
  return *at;
}

}  // namespace

Result<Expression> subscript_from_end(Expression node, const NormalizationContext&) {
  auto& s = node.get<K::Subscript>();
  const Expression& i = s.index;
  if (i.is(K::Literal) || i.is(K::Null)) return node;
  if (const auto* neg = i.get_if<K::Neg>()) {
    const std::string* text = number_text(neg->this_);
    const auto k = text ? parse_i64(*text) : std::nullopt;
    if (k && *k > 0) {
      if (const auto* list = unparen(s.this_).get_if<K::ArrayFunc>()) {
        const auto n = static_cast<std::int64_t>(list->expressions.size());
        s.index = make_number_literal(n + 1 - *k > 0 ? n + 1 - *k : std::int64_t{0});
        return node;
      }
      Expression count = unary_node<K::Cardinality>(Expression(s.this_));
      s.index =
          *k == 1 ? std::move(count) : make_binary<K::Sub>(std::move(count), make_number_literal(*k - 1));
      return node;
    }
  }
  ast::Case c;
  Expression counted =
      make_binary<K::Add>(make_binary<K::Add>(unary_node<K::Cardinality>(Expression(s.this_)),
                                              make_number_literal(std::int64_t{1})),
                          paren_if_arithmetic(Expression(i)));
  c.whens.emplace_back(make_binary<K::Lt>(Expression(i), make_number_literal(std::int64_t{0})),
                       std::move(counted));
  c.else_ = Expression(i);
  s.index = Expression::make<K::Case>(std::move(c));
  return node;
}

// DuckDB's slice l[b:e] for PostgreSQL: both count from 1 and take both
// bounds, clip them to the list and give an empty list where b passes e,
// but a negative bound counts from DuckDB's end (-1 the last element),
// where PostgreSQL reads it as a position before the first: such a bound
// is CARDINALITY(l) + 1 + b (CASE WHEN b < 0 of a bound no literal
// shows). A NULL list or bound gives NULL in both. An operand other than a
// column is parenthesised, as PostgreSQL's grammar asks.
Result<Expression> slice_bounds_from_end(Expression node, const NormalizationContext& c) {
  auto& s = node.get<K::ArraySlice>();
  auto from_end = [&](std::optional<Expression>& bound) -> Result<void> {
    if (!bound) return {};
    Expression& b = *bound;
    if (b.is(K::Literal) || b.is(K::Null)) return {};
    TW_TRY(Expression list, c.copy(s.this_));
    Expression past_last = make_binary<K::Add>(unary_node<K::Cardinality>(std::move(list)),
                                               make_number_literal(std::int64_t{1}));
    if (const auto* neg = b.get_if<K::Neg>()) {
      const std::string* text = number_text(neg->this_);
      if (text && parse_i64(*text)) {
        b = make_binary<K::Sub>(std::move(past_last), make_number_literal(*parse_i64(*text)));
        return {};
      }
    }
    TW_TRY(Expression tested, c.copy(b));
    TW_TRY(Expression counted, c.copy(b));
    ast::Case pick;
    pick.whens.emplace_back(
        make_binary<K::Lt>(std::move(tested), make_number_literal(std::int64_t{0})),
        make_binary<K::Add>(std::move(past_last), paren_if_arithmetic(std::move(counted))));
    pick.else_ = std::move(b);
    b = Expression::make<K::Case>(std::move(pick));
    return {};
  };
  TW_CHECK(from_end(s.start));
  TW_CHECK(from_end(s.end));
  // PostgreSQL slices a column or a parenthesised operand only.
  if (!s.this_.is(K::Column) && !s.this_.is(K::Paren)) s.this_ = make_paren(std::move(s.this_));
  return node;
}

Result<Expression> empty_list_typed(Expression node, const NormalizationContext&) {
  if (!node.get<K::ArrayFunc>().expressions.empty()) return node;
  ast::DataType text{ast::DataType::Text{}};
  return make_cast(std::move(node), ast::DataType{ast::DataType::Array{std::move(text), std::nullopt}});
}

Result<Expression> subscript_null_below_one(Expression node, const NormalizationContext&) {
  auto& s = node.get<K::Subscript>();
  const Expression& i = s.index;
  if (i.is(K::Literal) || i.is(K::Null)) return node;
  if (const auto* neg = i.get_if<K::Neg>(); neg && neg->this_.is(K::Literal)) {
    s.index = Expression::make<K::Null>();
    return node;
  }
  ast::Case c;
  c.whens.emplace_back(make_binary<K::Gt>(Expression(i), make_number_literal(std::int64_t{0})),
                       Expression(i));
  s.index = Expression::make<K::Case>(std::move(c));
  return node;
}

namespace {

// The split's index k and delimiter d, where they are as the rewrite needs.
struct LiteralSplit {
  std::int64_t k = 0;
  const std::string* d = nullptr;
};

// Whether a proper prefix of d is also its suffix; where none is, d's
// occurrences never overlap, and counting them from either end finds the
// same ones (DuckDB finds them from the left).
bool overlaps_itself(const std::string& d) {
  for (std::size_t n = 1; n < d.size(); ++n) {
    if (d.compare(0, n, d, d.size() - n, n) == 0) return true;
  }
  return false;
}

std::optional<LiteralSplit> literal_split(const Expression& node) {
  const auto* s = node.get_if<K::Subscript>();
  if (!s) return std::nullopt;
  const auto* f = s->this_.get_if<K::Function>();
  if (!f || f->quoted || !f->qualified_name.empty() || f->args.size() != 2) return std::nullopt;
  if (!word_equal(f->name, "SPLIT") && !word_equal(f->name, "STRING_SPLIT") &&
      !word_equal(f->name, "STR_SPLIT") && !word_equal(f->name, "STRING_TO_ARRAY"))
    return std::nullopt;
  const std::string* d = plain_string_text(f->args[1]);
  if (!d || d->empty()) return std::nullopt;
  const std::string* text = number_text(s->index);
  const auto k = text ? parse_i64(*text) : std::nullopt;
  // The count of characters the rewrite compares with, (k - 1) times the
  // delimiter's, stays within a BIGINT.
  if (!k || *k < 1 ||
      *k - 1 > std::numeric_limits<std::int64_t>::max() / static_cast<std::int64_t>(d->size()))
    return std::nullopt;
  return LiteralSplit{*k, d};
}

using scalar::exprs;

std::int64_t characters_of(const std::string& text) {
  std::int64_t n = 0;
  for (char ch : text) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
  return n;
}

}  // namespace

bool split_element_of_literal_split(const Expression& node) { return literal_split(node).has_value(); }

// SUBSTRING_INDEX(SUBSTRING_INDEX(s, d, k), d, -1) is the k-th part while s
// has k - 1 delimiters; past them DuckDB gives NULL, so from the second part
// on: CASE WHEN CHAR_LENGTH(s) - CHAR_LENGTH(REPLACE(s, d, '')) >= (k - 1) *
// length of d THEN ... END. REPLACE and SUBSTRING_INDEX match as DuckDB's
// split does, case and accents apart.
Result<Expression> split_element_by_substring_index(Expression node, const NormalizationContext& c) {
  const auto split = literal_split(node);
  if (!split) return node;
  if (split->k > 1 && overlaps_itself(*split->d))
    return refuse(std::move(node), c,
                  "an element of SPLIT past the first by a delimiter that overlaps itself (SUBSTRING_INDEX "
                  "finds the last parts from the right)");
  auto& f = node.get<K::Subscript>().this_.get<K::Function>();
  const std::string d = *split->d;
  Expression s = std::move(f.args[0]);
  auto element = [&](Expression of, std::int64_t count) {
    std::vector<Expression> a;
    a.push_back(std::move(of));
    a.push_back(make_string_literal(d));
    a.push_back(make_number_literal(count));
    return make_named_function("SUBSTRING_INDEX", std::move(a));
  };
  if (split->k == 1) return element(std::move(s), 1);
  TW_TRY(Expression s_count, c.copy(s));
  TW_TRY(Expression s_kept, c.copy(s));
  std::vector<Expression> replace_args;
  replace_args.push_back(std::move(s_kept));
  replace_args.push_back(make_string_literal(d));
  replace_args.push_back(make_empty_string_literal());
  std::vector<Expression> all;
  all.push_back(std::move(s_count));
  std::vector<Expression> rest;
  rest.push_back(make_named_function("REPLACE", std::move(replace_args)));
  Expression removed = make_binary<K::Sub>(make_named_function("CHAR_LENGTH", std::move(all)),
                                           make_named_function("CHAR_LENGTH", std::move(rest)));
  ast::Case out;
  out.whens.emplace_back(
      make_binary<K::Gte>(std::move(removed), make_number_literal((split->k - 1) * characters_of(d))),
      element(element(std::move(s), split->k), -1));
  return Expression::make<K::Case>(std::move(out));
}

// For SQLite, which has no SUBSTRING_INDEX: the rest of s after each of the
// k - 1 first delimiters in turn, SUBSTR(r, INSTR(r, d) + length of d),
// then the rest up to its first delimiter, CASE WHEN INSTR(r, d) > 0 THEN
// SUBSTR(r, 1, INSTR(r, d) - 1) ELSE r END, under the same count of the
// delimiters as above (NULL past the last part; INSTR, SUBSTR and REPLACE
// match and count characters as DuckDB's split does). Each rest repeats the
// one before it twice: past the fourth part the form is reported. A
// delimiter may overlap itself: the count REPLACE gives is of the
// occurrences found from the left, as are the parts.
Result<Expression> split_element_by_instr(Expression node, const NormalizationContext& c) {
  const auto split = literal_split(node);
  if (!split) return node;
  if (split->k > 4)
    return refuse(std::move(node), c,
                  "an element of SPLIT past the fourth part (each part repeats the text before it twice)");
  auto& f = node.get<K::Subscript>().this_.get<K::Function>();
  const std::string d = *split->d;
  auto fn = [](std::string_view name, std::vector<Expression> a) {
    return make_named_function(name, std::move(a));
  };
  auto position = [&](Expression r) { return fn("INSTR", exprs(std::move(r), make_string_literal(d))); };
  Expression rest = std::move(f.args[0]);
  TW_TRY(Expression s_count, c.copy(rest));
  TW_TRY(Expression s_kept, c.copy(rest));
  for (std::int64_t i = 1; i < split->k; ++i) {
    TW_TRY(Expression again, c.copy(rest));
    Expression after = make_binary<K::Add>(position(std::move(again)), make_number_literal(characters_of(d)));
    rest = fn("SUBSTR", exprs(std::move(rest), std::move(after)));
  }
  TW_TRY(Expression r_found, c.copy(rest));
  TW_TRY(Expression r_until, c.copy(rest));
  TW_TRY(Expression r_whole, c.copy(rest));
  ast::Case part;
  part.whens.emplace_back(
      make_binary<K::Gt>(position(std::move(r_found)), make_number_literal(std::int64_t{0})),
      fn("SUBSTR",
         exprs(std::move(r_until), make_number_literal(std::int64_t{1}),
               make_binary<K::Sub>(position(std::move(rest)), make_number_literal(std::int64_t{1})))));
  part.else_ = std::move(r_whole);
  Expression element = Expression::make<K::Case>(std::move(part));
  if (split->k == 1) return element;
  Expression removed = make_binary<K::Sub>(
      fn("LENGTH", exprs(std::move(s_count))),
      fn("LENGTH", exprs(fn("REPLACE",
                            exprs(std::move(s_kept), make_string_literal(d), make_empty_string_literal())))));
  ast::Case out;
  out.whens.emplace_back(
      make_binary<K::Gte>(std::move(removed), make_number_literal((split->k - 1) * characters_of(d))),
      std::move(element));
  return Expression::make<K::Case>(std::move(out));
}

}  // namespace tarnwick::collection
