/*
 * Replaces a date-sequence call with a query that counts steps and adds each count to the start
 * date. A Select is edited in place, its joins tried before its FROM items, while an ArraySize
 * node is rebuilt around a subquery. In each case date_array_call recognises the call,
 * date_array_step reads its step, and a Sequence builds the new source and the date expression.
 * The two parts are tied by one column name: the source exposes the step count under it and the
 * date expression reads it back.
 */
#include "transforms/snowflake_date_array/generate_date_array.h"

#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "text.h"
#include "transforms/engine.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

// date_array_step indexes this table with the numeric value of an interval's unit, so the order
// has to follow that enumeration; moving a name would silently change units. unit_word also
// searches it for strings such as '3 days'.
constexpr std::string_view kUnitNames[] = {"YEAR",        "QUARTER",     "MONTH",     "WEEK",
                                           "DAY",         "HOUR",        "MINUTE",    "SECOND",
                                           "MILLISECOND", "MICROSECOND", "NANOSECOND"};
// Units that a one-word interval string may name.
constexpr std::string_view kSingleWordUnits[] = {"DAY",   "YEAR",   "WEEK",   "HOUR",
                                                 "MONTH", "MINUTE", "SECOND", "QUARTER"};

// Null for fewer than two arguments, which lets the callers read args[0] and args[1] unchecked.
// The third argument, the step, is optional and each caller tests for it.
const ast::Function* date_array_call(const Expression& e) {
  const ast::Function* f = e.get_if<Kind::Function>();
  return f && word_equal(f->name, "generate_date_array") && f->args.size() >= 2 ? f : nullptr;
}

// The result is the table's upper-case singular: "weeks" becomes "WEEKS", one letter longer than
// "WEEK" and ending in S, so "WEEK" comes back. The table passed in decides which units are
// accepted.
template <std::size_t N>
std::optional<std::string> unit_word(std::string_view word, const std::string_view (&names)[N]) {
  std::string upper = ascii_upper(word);
  for (std::string_view name : names) {
    if (upper == name) return upper;
    // Plural forms name the same unit.
    if (upper.size() == name.size() + 1 && upper.back() == 'S' && std::string_view(upper).starts_with(name))
      return std::string(name);
  }
  return std::nullopt;
}

// The unsigned parse takes no sign and must consume the whole text: "3" gives 3, while "-3", "1.5"
// and "" give nothing. Zero is refused because a range with that step would never advance, and
// text too large for 64 bits fails through the error code.
std::optional<std::uint64_t> whole_quantity(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 0x7fffffff)
    return std::nullopt;
  return value;
}

// The views point into `text`, which has to outlive them. Runs of whitespace count as one
// separator, so " 2  weeks " gives "2" and "weeks", and a blank text gives an empty list.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < text.size() && !(text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
  return out;
}

Expression column(std::string name) { return make_column(std::move(name)); }

Expression call(std::string name, std::vector<Expression> args) {
  return make_function_expression(std::move(name), std::move(args));
}

// Pushes one by one so that temporaries are moved in; a braced initializer list would copy each
// Expression.
template <class... E>
std::vector<Expression> list(E&&... e) {
  std::vector<Expression> out;
  (out.push_back(std::forward<E>(e)), ...);
  return out;
}

Expression cast_to(Expression e, ast::DataType type) {
  ast::Cast cast;
  cast.this_ = std::move(e);
  cast.to = std::move(type);
  return Expression::make<Kind::Cast>(std::move(cast));
}

ast::Identifier identifier(std::string name) { return make_identifier(std::move(name)); }

// Holds references only, so the step and both bounds must stay alive and unmoved while it is used.
// The trees it returns contain copies and do not depend on it afterwards.
struct Sequence {
  const DateArrayStep& step;
  const Expression& start;
  const Expression& end;

  // FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, DATEDIFF(U, s, e) + 1[, n])).
  Expression flatten() const {
    // The upper bound of ARRAY_GENERATE_RANGE is exclusive, hence the + 1. With bounds nine days
    // apart and a step of 3 days the range is (0, 10, 3), giving 0, 3, 6 and 9, so the end date
    // itself is included.
    Expression count =
        make_binary<Kind::Add>(call("DATEDIFF", list(column(step.unit), Expression(start), Expression(end))),
                               make_number_literal("1"));
    std::vector<Expression> range = list(make_number_literal("0"), std::move(count));
    if (step.quantity != 1) range.push_back(make_number_literal(std::to_string(step.quantity)));
    ast::NamedArgument input;
    input.name = identifier("INPUT");
    input.value_ = call("ARRAY_GENERATE_RANGE", std::move(range));
    input.separator = ast::NamedArgSeparator::DArrow;
    return call("FLATTEN", list(Expression::make<Kind::NamedArgument>(std::move(input))));
  }

  // <flatten or TABLE(flatten)> AS alias(seq, key, path, index, value, this).
  Expression source(const std::string& alias, const std::string& value, bool in_table) const {
    ast::Alias a;
    a.this_ = in_table ? call("TABLE", list(flatten())) : flatten();
    a.alias = identifier(alias);
    // Column aliases bind by position, and FLATTEN yields its value as the fifth of six columns.
    // Dropping or reordering a name here would attach `value` to another column.
    for (const char* name : {"seq", "key", "path", "index"}) a.column_aliases.push_back(identifier(name));
    a.column_aliases.push_back(identifier(value));
    a.column_aliases.push_back(identifier("this"));
    return Expression::make<Kind::Alias>(std::move(a));
  }

  // DATEADD(U, CAST(value AS INT), CAST(s AS DATE)).
  Expression date(const std::string& value) const {
    // The range already advances by the step's quantity, so the value is added as it stands: 3-day
    // steps add 0, 3, 6 without a multiplication. The INT cast is needed because FLATTEN yields
    // its value as a VARIANT.
    return call("DATEADD",
                list(column(step.unit), cast_to(column(value), ast::DataType{ast::DataType::Int{}}),
                     cast_to(Expression(start), ast::DataType{ast::DataType::Date{}})));
  }

  // (SELECT <date> AS value FROM TABLE(<flatten>) AS alias(..., value, this)).
  Expression inner_query(const std::string& alias, const std::string& value) const {
    ast::Select select;
    // The date leaves the subquery under the name the raw count has inside it, so outer references
    // by that name read dates and not step numbers.
    select.expressions.push_back(make_alias(date(value), value));
    select.from.emplace();
    select.from->expressions.push_back(source(alias, value, true));
    ast::Subquery sub;
    sub.this_ = Expression::make<Kind::Select>(std::move(select));
    return Expression::make<Kind::Subquery>(std::move(sub));
  }
};

// A qualified column such as t.d does not match, since its table may be a different source.
bool is_bare_column(const Expression& e, std::string_view name) {
  const ast::Column* c = e.get_if<Kind::Column>();
  return c && !c->table && c->name.name == name;
}

// Every unqualified reference to `name` in `e` replaced by a copy of `value`.
Result<Expression> substitute_value(Expression e, const std::string& name, const Expression& value) {
  auto callback = make_callback([&](Expression node) -> Result<Expression> {
    if (is_bare_column(node, name)) return Expression(value);
    return node;
  });
  return transform(std::move(e), callback);
}

// A join that keeps every pair of rows: CROSS, a comma, or an inner join on
// TRUE (an outer join would keep rows of empty sequences).
bool is_unconditional_join(const ast::Join& join) {
  if (!join.using_.empty()) return false;
  const bool inner_kind = join.kind == ast::JoinKind::Cross || join.kind == ast::JoinKind::Implicit ||
                          join.kind == ast::JoinKind::Inner;
  if (!inner_kind) return false;
  // Without USING or ON nothing filters the pairs. The one condition accepted is the literal TRUE,
  // so even ON 1 = 1 leaves the join as it was.
  if (!join.on) return true;
  const auto* b = join.on->get_if<Kind::Boolean>();
  return b && b->value_;
}

// The UNNEST of a join source and the value name it gives, or null.
const ast::UnnestFunc* join_unnest(const Expression& source, std::string& value) {
  // The alias can sit on the UNNEST node itself or on an Alias node around it. An UNNEST with
  // neither gives null, as there would be no name to replace. `value` has a meaning only when the
  // result is not null.
  if (const auto* u = source.get_if<Kind::Unnest>()) {
    if (!u->alias) return nullptr;
    value = u->alias->name;
    return u;
  }
  if (const auto* a = source.get_if<Kind::Alias>()) {
    if (const auto* u = a->this_.get_if<Kind::Unnest>()) {
      value = a->alias.name;
      return u;
    }
  }
  return nullptr;
}

// Case 1: a CROSS JOIN on UNNEST(GENERATE_DATE_ARRAY(...)) AS d.
bool rewrite_join(ast::Select& select) {
  for (std::size_t i = 0; i < select.joins.size(); ++i) {
    ast::Join& join = select.joins[i];
    if (!is_unconditional_join(join)) continue;
    std::string value;
    const ast::UnnestFunc* unnest = join_unnest(join.this_, value);
    if (!unnest) continue;
    const ast::Function* f = date_array_call(unnest->this_);
    // A join source is taken only with an explicit third argument, which also makes the args[2]
    // read below valid.
    if (!f || f->args.size() < 3) continue;
    std::optional<DateArrayStep> step = date_array_step(&f->args[2]);
    if (!step) continue;
    // Copied because `f` points into the join that is moved out and erased below, while `seq` goes
    // on referring to both bounds until the lateral source is built.
    const Expression start = f->args[0];
    const Expression end = f->args[1];
    const Sequence seq{*step, start, end};
    const Expression date = seq.date(value);

    ast::Join removed = std::move(join);
    select.joins.erase(select.joins.begin() + static_cast<std::ptrdiff_t>(i));
    // Every reference to the value, in every clause, names the date (the
    // value column of the new source is the number of steps).
    Expression rest = Expression::make<Kind::Select>(std::move(select));
    {
      ast::Select& s = rest.get<Kind::Select>();
      // The select list is taken out before the general substitution so that its items can be
      // handled one by one; otherwise a plain `d` would already be a nameless DATEADD by the time
      // the loop saw it.
      std::vector<Expression> items = std::move(s.expressions);
      s.expressions.clear();
      Result<Expression> substituted = substitute_value(std::move(rest), value, date);
      if (!substituted.ok()) return false;
      rest = std::move(*substituted);
      ast::Select& t = rest.get<Kind::Select>();
      for (Expression& item : items) {
        if (is_bare_column(item, value)) {
          // SELECT d becomes SELECT DATEADD(...) AS d, which keeps the output column's name. An
          // item that only contains d, such as d + 1, goes through the substitution below without
          // gaining an alias.
          t.expressions.push_back(make_alias(Expression(date), value));
          continue;
        }
        Result<Expression> changed = substitute_value(std::move(item), value, date);
        if (!changed.ok()) return false;
        t.expressions.push_back(std::move(*changed));
      }
    }
    select = std::move(rest.get<Kind::Select>());
    ast::Lateral lateral;
    // The same `value` names the count column here and the column read inside `date`, so the
    // substituted expressions resolve against this source.
    lateral.this_ = seq.source("_t0", value, false);
    if (!select.from) select.from.emplace();
    select.from->expressions.push_back(Expression::make<Kind::Lateral>(std::move(lateral)));
    return true;
  }
  return false;
}

// Case 2: FROM UNNEST(GENERATE_DATE_ARRAY(...)) [AS t(d)].
bool rewrite_from_item(ast::Select& select) {
  if (!select.from) return false;
  for (Expression& item : select.from->expressions) {
    const ast::UnnestFunc* unnest = item.get_if<Kind::Unnest>();
    const ast::Alias* alias = item.get_if<Kind::Alias>();
    if (alias) unnest = alias->this_.get_if<Kind::Unnest>();
    if (!unnest) continue;
    const ast::Function* f = date_array_call(unnest->this_);
    if (!f) continue;
    std::optional<DateArrayStep> step = date_array_step(f->args.size() > 2 ? &f->args[2] : nullptr);
    if (!step) continue;
    // UNNEST(...) AS t(d) gives the names t and d; without column aliases the column is called
    // value, and without any alias the inner source is _t0.
    const std::string value =
        alias && !alias->column_aliases.empty() ? alias->column_aliases.front().name : "value";
    const std::string source_alias = alias ? alias->alias.name : "_t0";
    // Refers to arguments that live inside `item`, so the subquery has to be complete before
    // `item` is assigned. The same holds for `alias`, which is read until the replacement is
    // built.
    const Sequence seq{*step, f->args[0], f->args[1]};
    Expression sub = seq.inner_query(source_alias, value);
    if (alias) {
      ast::Alias replaced;
      replaced.this_ = std::move(sub);
      replaced.alias = identifier(alias->alias.name);
      // Table and column aliases are carried over, so t.d elsewhere in the query still finds its
      // column.
      replaced.column_aliases = alias->column_aliases;
      item = Expression::make<Kind::Alias>(std::move(replaced));
    } else {
      item = std::move(sub);
    }
    return true;
  }
  return false;
}

// Builds ARRAY_SIZE((SELECT ARRAY_AGG(*) FROM (SELECT DATEADD(...) AS value FROM ...))). The rows
// of the sequence are gathered back into one array because ARRAY_SIZE needs an array, not a table.
// An argument that is no date-array call returns the node untouched.
Expression rewrite_array_size(Expression node) {
  const auto& size = node.get<Kind::ArraySize>();
  const ast::Function* f = date_array_call(size.this_);
  if (!f) return node;
  std::optional<DateArrayStep> step = date_array_step(f->args.size() > 2 ? &f->args[2] : nullptr);
  if (!step) step = DateArrayStep{"DAY", 1};
  const Sequence seq{*step, f->args[0], f->args[1]};
  ast::AggFunc agg;
  agg.this_ = Expression::make<Kind::Star>(ast::Star{});
  agg.name = "ARRAY_AGG";
  ast::Select outer;
  outer.expressions.push_back(Expression::make<Kind::ArrayAgg>(std::move(agg)));
  outer.from.emplace();
  outer.from->expressions.push_back(seq.inner_query("_t0", "value"));
  ast::Subquery wrapped;
  wrapped.this_ = Expression::make<Kind::Select>(std::move(outer));
  ast::UnaryFunc result;
  result.this_ = Expression::make<Kind::Subquery>(std::move(wrapped));
  return Expression::make<Kind::ArraySize>(std::move(result));
}

}  // namespace

// Reads INTERVAL '2' WEEK and INTERVAL '2 weeks' both as WEEK and 2, and INTERVAL 'week' as WEEK
// and 1. A string of three or more words, a quantity of 0 or a step that is not an interval gives
// none.
std::optional<DateArrayStep> date_array_step(const Expression* step) {
  if (!step) return DateArrayStep{"DAY", 1};
  const ast::Interval* interval = step->get_if<Kind::Interval>();
  if (!interval) return std::nullopt;
  std::optional<std::string> unit;
  std::optional<std::uint64_t> quantity;
  const ast::Literal* lit = interval->this_ ? interval->this_->get_if<Kind::Literal>() : nullptr;
  const auto* text = lit ? lit->get_if<ast::Literal::String>() : nullptr;
  const auto* number = lit ? lit->get_if<ast::Literal::Number>() : nullptr;
  const auto* simple = interval->unit ? interval->unit->get_if<ast::IntervalUnitSpec::Simple>() : nullptr;
  // A separately parsed unit takes precedence, and the literal is then the quantity alone: with a
  // unit present, '2 weeks' fails whole_quantity and the step is rejected.
  if (simple) {
    unit = std::string(kUnitNames[static_cast<std::size_t>(simple->unit)]);
    if (number) quantity = whole_quantity(number->_0);
    if (text) quantity = whole_quantity(text->_0);
  } else if (text) {
    const std::vector<std::string_view> parts = words(text->_0);
    if (parts.size() == 1) {
      unit = unit_word(parts[0], kSingleWordUnits);
      quantity = 1;
    } else if (parts.size() == 2) {
      unit = unit_word(parts[1], kUnitNames);
      quantity = whole_quantity(parts[0]);
    }
  }
  if (!unit || !quantity) return std::nullopt;
  return DateArrayStep{std::move(*unit), *quantity};
}

// FROM items are tried only when no join was rewritten, and each of the two helpers stops at its
// first match, so one call changes at most one source of a Select.
Expression rewrite_generate_date_array_for_snowflake(Expression node) {
  if (auto* select = node.get_if<Kind::Select>()) {
    if (!rewrite_join(*select)) rewrite_from_item(*select);
    return node;
  }
  if (node.is(Kind::ArraySize)) return rewrite_array_size(std::move(node));
  return node;
}

}  // namespace tarnwick
