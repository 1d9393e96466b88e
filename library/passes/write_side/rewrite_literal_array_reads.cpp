// Writing MySQL or SQLite, which have no arrays: what a query reads of an
// array written out element by element needs no array. Its length
// (ARRAY_LENGTH, CARDINALITY, LEN, LENGTH of the constructor) is the count
// of its elements, and the length of a list of a group's values the count of
// its rows; an element taken by a number is that element, NULL out of
// range; taken by an expression, a CASE over the positions. Positions count
// from one in the sources listed below, and from the end for a negative
// number where the source says so. Any other read of an array stays as read
// and is reported.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

// The elements of an array constructor of plain values (no nested array, no
// query), or none.
std::vector<Expression>* literal_elements(Expression& e) {
  Expression* inner = &e;
  while (auto* p = inner->get_if<Kind::Paren>()) inner = &p->this_;
  std::vector<Expression>* elements = nullptr;
  if (auto* a = inner->get_if<Kind::ArrayFunc>()) elements = &a->expressions;
  if (auto* a = inner->get_if<Kind::Array>()) elements = &a->expressions;
  if (!elements) return nullptr;
  for (const Expression& x : *elements)
    if (x.is(Kind::ArrayFunc) || x.is(Kind::Array) || x.is(Kind::Select) || x.is(Kind::Subquery))
      return nullptr;
  return elements;
}

// An integer literal, negated or not.
std::optional<std::int64_t> integer_literal(const Expression& e) {
  const Expression* v = &e;
  while (const auto* p = v->get_if<Kind::Paren>()) v = &p->this_;
  const std::optional<SignedNumberLiteral> number = signed_number_literal(*v);
  if (!number) return std::nullopt;
  const std::string& text = *number->text;
  std::int64_t n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return number->negative ? -n : n;
}

Expression count_of(const std::vector<Expression>& elements) {
  return make_number_literal(static_cast<std::int64_t>(elements.size()));
}

// A list of every value of a group (LIST(x), ARRAY_AGG(x)): no DISTINCT,
// FILTER or LIMIT, so it holds one element per row, NULLs included.
bool is_plain_list_aggregate(const Expression& e) {
  if (const auto* f = e.get_if<Kind::AggregateFunction>()) {
    const bool named = word_equal(f->name, "LIST") || word_equal(f->name, "ARRAY_AGG");
    return named && f->args.size() == 1 && !f->distinct && !f->filter && !f->limit;
  }
  if (const auto* a = e.get_if<Kind::ArrayAgg>())
    return !a->distinct && !a->filter && !a->limit && !a->ignore_nulls;
  return false;
}

// The length of such a list: the rows of the group, NULL when there are
// none (the list of no rows is NULL): NULLIF(COUNT(*), 0).
Expression rows_of_group() {
  ast::CountFunc count;
  count.star = true;
  return make_function_expression(
      "NULLIF",
      make_expression_list(Expression::make<Kind::Count>(std::move(count)), make_number_literal("0")));
}

// The length of a constructor, or of a list of a group, or none. ARRAY_LENGTH(arr, 1) counts the
// first dimension (of an empty array NULL or 0, as the source reads it);
// another dimension of a flat array is NULL.
std::optional<Expression> length_of(Expression& node, const LiteralArrayReading* reading) {
  Expression* array = nullptr;
  std::optional<std::int64_t> dimension;
  if (auto* u = node.get_if<Kind::ArrayLength>()) {
    array = &u->this_;
  } else if (auto* u = node.get_if<Kind::ArraySize>()) {
    array = &u->this_;
  } else if (auto* u = node.get_if<Kind::Cardinality>()) {
    array = &u->this_;
  } else if (auto* u = node.get_if<Kind::Length>()) {
    array = &u->this_;
  } else if (auto* f = node.get_if<Kind::Function>()) {
    const bool named = word_equal(f->name, "ARRAY_LENGTH") || word_equal(f->name, "CARDINALITY") ||
                       word_equal(f->name, "ARRAY_SIZE") || word_equal(f->name, "LEN");
    if (!named || f->args.empty() || f->args.size() > 2) return std::nullopt;
    array = &f->args[0];
    if (f->args.size() == 2) {
      dimension = integer_literal(f->args[1]);
      if (!dimension) return std::nullopt;
    }
  }
  if (!array) return std::nullopt;
  // The sources whose reads are known keep NULLs in the list, and a list of no rows
  // is NULL there (Snowflake's skips NULLs and is empty; BigQuery's fails on
  // a NULL).
  if (reading && is_plain_list_aggregate(*array) && (!dimension || *dimension == 1)) return rows_of_group();
  const std::vector<Expression>* elements = literal_elements(*array);
  if (!elements) return std::nullopt;
  if (dimension && *dimension != 1) return Expression::make<Kind::Null>();
  if (dimension && elements->empty()) {
    if (!reading) return std::nullopt;
    if (reading->empty_dimension_null) return Expression::make<Kind::Null>();
  }
  return count_of(*elements);
}

// arr[i] of a constructor, or none.
std::optional<Expression> element_of(Expression& node, const LiteralArrayReading& reading) {
  auto& s = node.get<Kind::Subscript>();
  std::vector<Expression>* elements = literal_elements(s.this_);
  if (!elements) return std::nullopt;
  const auto size = static_cast<std::int64_t>(elements->size());
  if (std::optional<std::int64_t> i = integer_literal(s.index)) {
    std::int64_t at = *i - 1;
    if (*i < 0 && reading.negative_from_end) at = size + *i;
    if (*i == 0 || (*i < 0 && !reading.negative_from_end) || at < 0 || at >= size)
      return Expression::make<Kind::Null>();
    return std::move((*elements)[static_cast<std::size_t>(at)]);
  }
  if (elements->empty()) return Expression::make<Kind::Null>();
  ast::Case choice;
  choice.operand = std::move(s.index);
  // From the end first, so the elements are moved last.
  if (reading.negative_from_end) {
    for (std::int64_t k = 0; k < size; ++k)
      choice.whens.emplace_back(make_number_literal(-(size - k)), (*elements)[static_cast<std::size_t>(k)]);
  }
  for (std::int64_t k = 0; k < size; ++k)
    choice.whens.emplace_back(make_number_literal(k + 1),
                              std::move((*elements)[static_cast<std::size_t>(k)]));
  return Expression::make<Kind::Case>(std::move(choice));
}

Result<Expression> literal_array_reads(Expression node, const StatementContext& c) {
  const LiteralArrayReading& read = normalization_features(c.read_kind()).literal_array_reading;
  const LiteralArrayReading* reading = read.known ? &read : nullptr;
  if (node.is(Kind::Subscript)) {
    if (!reading) return node;
    if (std::optional<Expression> e = element_of(node, *reading)) return std::move(*e);
    return node;
  }
  if (std::optional<Expression> n = length_of(node, reading)) return std::move(*n);
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_literal_array_reads){
    .name = "rewrite_literal_array_reads",
    .stage = Stage::WriteSide,
    .after = {"rewrite_dateadd_for_sqlite",
              "both can change a Function, from any dialect but sqlite to sqlite"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL, DialectType::SQLite},
    .node = literal_array_reads,
    .kinds = {Kind::Subscript, Kind::ArrayLength, Kind::ArraySize, Kind::Cardinality, Kind::Length,
              Kind::Function},
};

}  // namespace tarnwick
