#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/interval_text.h"
#include "transforms/postgres/unit_words.h"
#include "transforms/presto/call_rewrites.h"
#include "transforms/presto/interval_words.h"
#include "transforms/refusal.h"
#include "transforms/shared/byte_literal.h"
#include "transforms/shared/ilike.h"
#include "transforms/shared/joined_aggregates.h"
#include "tree/assignment_column.h"
#include "tree/build.h"

namespace tarnwick {

using K = Kind;

namespace {

// ARRAY_JOIN(ARRAY_AGG(x), separator): ARRAY_AGG keeps the DISTINCT, ORDER
// BY and FILTER of the string aggregate, so the joined values and their
// order stay; ARRAY_JOIN takes its separator always. A group without values
// joins to '', so the join stands under `null_without_values`. A LIMIT has
// no place in ARRAY_AGG and is reported.
struct Joined {
  std::string_view name;
  Expression value;
  std::optional<Expression> separator;
  std::string_view default_separator;
  bool distinct;
  std::vector<ast::Ordered> order_by;
  std::optional<Expression> filter;
  bool has_limit;
};

Result<Expression> array_join(Joined j, std::string_view dialect) {
  if (j.has_limit) return refuse(std::string(j.name) + " with LIMIT", std::string(dialect));
  const Expression value = j.value;
  const std::optional<Expression> filter = j.filter;
  ast::AggregateFunction agg;
  agg.name = "ARRAY_AGG";
  agg.args.push_back(std::move(j.value));
  agg.distinct = j.distinct;
  agg.order_by = std::move(j.order_by);
  agg.filter = std::move(j.filter);
  std::vector<Expression> args;
  args.push_back(Expression::make<K::AggregateFunction>(std::move(agg)));
  args.push_back(j.separator ? std::move(*j.separator)
                             : make_string_literal(std::string(j.default_separator)));
  return null_without_values(make_named_function("ARRAY_JOIN", std::move(args)), value, filter);
}

template <K Kind_>
Result<Expression> string_aggregate(Expression node, std::string_view name,
                                    std::string_view default_separator, std::string_view dialect) {
  auto& s = node.get<Kind_>();
  return array_join(Joined{name, std::move(s.this_), std::move(s.separator), default_separator, s.distinct,
                           s.order_by ? std::move(*s.order_by) : std::vector<ast::Ordered>{},
                           std::move(s.filter), s.limit.has_value()},
                    dialect);
}

Result<Expression> list_agg(Expression node, std::string_view dialect) {
  auto& l = node.get<K::ListAgg>();
  // ARRAY_JOIN never overflows, so ON OVERFLOW ERROR has nothing to do; a
  // truncation would be lost.
  if ((l.on_overflow && !l.on_overflow->is<ast::ListAggOverflow::Error>()) || l.max_length) {
    return refuse("LISTAGG with ON OVERFLOW TRUNCATE", std::string(dialect));
  }
  return array_join(
      Joined{"LISTAGG", std::move(l.this_), std::move(l.separator), "", l.distinct,
             l.order_by ? std::move(*l.order_by) : std::vector<ast::Ordered>{}, std::move(l.filter), false},
      dialect);
}

// The family's UPDATE names a set column alone (SET x = 1): a qualifier
// naming the updated table (its name, schema.name or alias) goes. A
// qualifier naming another table is left, as the statement then reads
// other tables, which is reported.
bool names_updated_table(std::string_view qualifier, const ast::TableRef& table) {
  if (table.alias && word_equal(qualifier, table.alias->name)) return true;
  if (word_equal(qualifier, table.name.name)) return true;
  if (!table.schema) return false;
  const std::string path = table.schema->name + "." + table.name.name;
  return word_equal(qualifier, path);
}

Expression update_with_bare_set_columns(Expression node) {
  auto& u = node.get<K::Update>();
  for (auto& [column, value] : u.set) {
    if (column.size() < 2) continue;
    if (!names_updated_table(assignment_column_qualifier(column), u.table)) continue;
    column.erase(column.begin(), column.end() - 1);
  }
  return node;
}

// The family reads a table function in FROM only as TABLE(f(...)): a call
// standing as a source (aliased or not, in FROM or joined) is wrapped,
// but for the sources the family reads as calls (UNNEST, JSON_TABLE, TABLE)
// and a name given by IDENTIFIER('...'), written as the name.
void wrap_table_function(Expression& source) {
  Expression* call = &source;
  if (auto* alias = source.get_if<K::Alias>()) call = &alias->this_;
  const auto* f = call->get_if<K::Function>();
  if (!f) return;
  for (std::string_view own : {"TABLE", "UNNEST", "JSON_TABLE", "IDENTIFIER"})
    if (word_equal(f->name, own)) return;
  std::vector<Expression> args;
  args.push_back(std::move(*call));
  *call = make_named_function("TABLE", std::move(args));
}

Expression table_functions_as_table_calls(Expression node) {
  auto& select = node.get<K::Select>();
  if (select.from)
    for (Expression& source : select.from->expressions) wrap_table_function(source);
  for (ast::Join& join : select.joins) wrap_table_function(join.this_);
  return node;
}

}  // namespace

Result<Expression> string_aggregation_as_array_join(Expression node, std::string_view dialect) {
  switch (node.kind()) {
    case K::GroupConcat:
      return string_aggregate<K::GroupConcat>(std::move(node), "GROUP_CONCAT", ",", dialect);
    case K::StringAgg:
      return string_aggregate<K::StringAgg>(std::move(node), "STRING_AGG", ",", dialect);
    case K::ListAgg:
      return list_agg(std::move(node), dialect);
    default:
      return node;
  }
}

Result<Expression> aggregate_as_array_join(ast::AggregateFunction agg, std::string_view name,
                                           std::string_view dialect) {
  std::optional<Expression> separator;
  if (agg.args.size() >= 2) separator = std::move(agg.args.back());
  return array_join(
      Joined{name, std::move(agg.args.front()), std::move(separator), name == "LISTAGG" ? "" : ",",
             agg.distinct, std::move(agg.order_by), std::move(agg.filter), agg.limit.has_value()},
      dialect);
}

Result<Expression> limited_array_agg_as_slice(Expression node, std::optional<Expression>& limit,
                                              std::string_view dialect) {
  if (!limit) return node;
  if (limit->is(K::Tuple)) return refuse("ARRAY_AGG with LIMIT offset, count", std::string(dialect));
  Expression count = std::move(*limit);
  limit.reset();
  std::vector<Expression> args;
  args.push_back(std::move(node));
  args.push_back(make_number_literal("1"));
  args.push_back(std::move(count));
  return make_named_function("SLICE", std::move(args));
}

namespace {

// One of the family's interval fields for an amount in `unit`, with the
// factor that brings the amount to it: weeks are counted in days and
// quarters in months. None for a unit the family's intervals lack (the
// fractions of a second, a decade ...).
struct FamilyField {
  ast::IntervalUnit unit;
  std::int64_t factor;
};
std::optional<FamilyField> family_field(ast::IntervalUnit unit) {
  using U = ast::IntervalUnit;
  switch (unit) {
    case U::Year:
    case U::Month:
    case U::Day:
    case U::Hour:
    case U::Minute:
    case U::Second:
      return FamilyField{unit, 1};
    case U::Week:
      return FamilyField{U::Day, 7};
    case U::Quarter:
      return FamilyField{U::Month, 3};
    default:
      return std::nullopt;
  }
}

Expression interval_field(std::string amount, ast::IntervalUnit unit) {
  ast::Interval one;
  one.this_ = make_string_literal(std::move(amount));
  one.unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Simple{unit, false}};
  return Expression::make<Kind::Interval>(std::move(one));
}

bool months_field(ast::IntervalUnit unit) {
  return unit == ast::IntervalUnit::Year || unit == ast::IntervalUnit::Month;
}

// The amount times its factor; none where the product leaves the 64 bits.
std::optional<std::int64_t> scaled(std::int64_t value, std::int64_t factor) {
  std::int64_t out = 0;
  if (__builtin_mul_overflow(value, factor, &out)) return std::nullopt;
  return out;
}

// An interval of one unit keyword whose amount is a literal: its unit in the
// singular, a week or a quarter as the days or months it holds (INTERVAL
// '2' WEEK as INTERVAL '14' DAY). A unit the family lacks, or a week or
// quarter whose amount is no whole number, is reported.
Result<Expression> simple_interval(Expression node, ast::IntervalUnitSpec::Simple& simple,
                                   std::string_view dialect) {
  simple.use_plural = false;
  const std::optional<FamilyField> field = family_field(simple.unit);
  if (field && field->factor == 1) return node;
  std::optional<std::vector<IntervalPart>> parts = interval_parts(node);
  const bool whole = parts && parts->size() == 1 && parts->front().value;
  const std::optional<std::int64_t> value =
      field && whole ? scaled(*parts->front().value, field->factor) : std::nullopt;
  if (!value) {
    return refuse(concat("INTERVAL of the unit ", interval_unit_word(simple.unit)), std::string(dialect));
  }
  return interval_field(std::to_string(*value), field->unit);
}

// INTERVAL '3 days' as INTERVAL '3' DAY: the family's interval literal
// names its field after the text. One of several units is the sum of one
// field each ('1 day 2 hours' as INTERVAL '1' DAY + INTERVAL '2' HOUR), a
// text of weeks or quarters spelt in days or months; a text that mixes
// months and days (two interval types the family cannot add) or that has
// no fields the family reads is reported.
Result<Expression> text_interval(Expression node, const std::string& written, std::string_view dialect) {
  auto& i = node.get<Kind::Interval>();
  if (auto split = split_two_word_interval(written)) {
    const auto* simple = split->second.get_if<ast::IntervalUnitSpec::Simple>();
    const std::optional<FamilyField> field = simple ? family_field(simple->unit) : std::nullopt;
    if (field && field->factor == 1) {
      i.this_ = make_string_literal(std::move(split->first));
      i.unit = std::move(split->second);
      return node;
    }
  }
  std::optional<std::vector<IntervalPart>> parts = interval_parts(node);
  bool whole = parts && !parts->empty();
  bool months = false;
  bool days = false;
  std::vector<std::pair<std::int64_t, ast::IntervalUnit>> fields;
  if (whole) {
    for (const IntervalPart& p : *parts) {
      const std::optional<FamilyField> field = family_field(p.unit);
      const std::optional<std::int64_t> value =
          field && p.value ? scaled(*p.value, field->factor) : std::nullopt;
      whole = whole && value.has_value();
      if (!whole) break;
      (months_field(field->unit) ? months : days) = true;
      fields.emplace_back(*value, field->unit);
    }
  }
  if (!whole) return refuse(concat("the INTERVAL text '", written, "'"), std::string(dialect));
  if (months && days) {
    return refuse(concat("an INTERVAL text of both months and days ('", written, "')"), std::string(dialect));
  }
  std::optional<Expression> sum;
  for (const auto& [value, unit] : fields) {
    Expression field = interval_field(std::to_string(value), unit);
    sum = sum ? make_binary<K::Add>(std::move(*sum), std::move(field)) : std::move(field);
  }
  if (fields.size() == 1) return std::move(*sum);
  ast::Paren paren;
  paren.this_ = std::move(*sum);
  return Expression::make<K::Paren>(std::move(paren));
}

}  // namespace

std::optional<Expression> interval_amount_product(ast::Interval& i) {
  if (!i.this_ || !i.unit || i.this_->is(Kind::Literal)) return std::nullopt;
  auto* simple = i.unit->get_if<ast::IntervalUnitSpec::Simple>();
  const std::optional<FamilyField> field = simple ? family_field(simple->unit) : std::nullopt;
  if (!field) return std::nullopt;
  Expression amount = std::move(*i.this_);
  if (!amount.is(Kind::Paren) && !amount.is(Kind::Column)) {
    ast::Paren paren;
    paren.this_ = std::move(amount);
    amount = Expression::make<Kind::Paren>(std::move(paren));
  }
  return make_binary<Kind::Mul>(std::move(amount),
                                interval_field(std::to_string(field->factor), field->unit));
}

Result<Expression> interval_in_family_form(Expression node, std::string_view dialect) {
  auto& i = node.get<Kind::Interval>();
  if (std::optional<Expression> product = interval_amount_product(i)) return *product;
  if (i.unit) {
    if (auto* simple = i.unit->get_if<ast::IntervalUnitSpec::Simple>())
      return simple_interval(std::move(node), *simple, dialect);
    return node;
  }
  const auto* lit = i.this_ ? i.this_->get_if<K::Literal>() : nullptr;
  const auto* text = lit ? lit->get_if<ast::Literal::String>() : nullptr;
  if (!text) return node;
  const std::string written = text->_0;
  return text_interval(std::move(node), written, dialect);
}

Expression rewrite_presto_family_node(Expression node) {
  switch (node.kind()) {
    case K::Literal:
      // Bytes are read as X'...' only.
      return byte_string_as_hex(std::move(node));
    case K::ILike:
      return ilike_as_lower_like(std::move(node));
    case K::IfNull:
    case K::Nvl: {
      auto& b = node.is(K::IfNull) ? node.get<K::IfNull>() : node.get<K::Nvl>();
      std::vector<Expression> args;
      args.push_back(std::move(b.this_));
      args.push_back(std::move(b.expression));
      return make_coalesce(std::move(args));
    }
    case K::Coalesce:
      node.get<K::Coalesce>().original_name.reset();
      return node;
    case K::SafeCast:
      return make_try_cast_node(std::move(node.get<K::SafeCast>()));
    case K::Update:
      return update_with_bare_set_columns(std::move(node));
    case K::Select:
      return table_functions_as_table_calls(std::move(node));
    case K::Explode:
    case K::ExplodeOuter: {
      auto& e = node.is(K::Explode) ? node.get<K::Explode>() : node.get<K::ExplodeOuter>();
      ast::UnnestFunc unnest;
      unnest.this_ = std::move(e.this_);
      return Expression::make<K::Unnest>(std::move(unnest));
    }
    default:
      return node;
  }
}

}  // namespace tarnwick
