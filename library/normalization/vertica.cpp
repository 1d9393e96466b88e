/*
 * Rewrites nodes of a Vertica tree for another engine and writes out the NULL placement that
 * Vertica leaves implicit. The node step dispatches on the kind, moves the operands into a new
 * node, and returns either that, the old node or a refusal. The ordering step maps an ORDER BY key
 * to an output column, finds that column's class from types or literals, on each branch of a set
 * operation, and sets the placement from class and direction. The two steps share no state, and
 * both refuse when a type they depend on is not known.
 */
#include "normalization/vertica.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_dates.h"
#include "text.h"
#include "tokens/date_part_words.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using K = Kind;
using U = ast::IntervalUnit;
using C = SortKeyClass;

Error unsupported_for(std::string_view feature, DialectType target) {
  return refuse(std::string(feature), std::string(dialect_name(target)));
}

// A DATE or a TIMESTAMP without time zone, as a type.
bool is_date_or_plain_timestamp(const ast::DataType& t) {
  if (const auto* ts = t.get_if<ast::DataType::Timestamp>()) return !ts->timezone;
  return t.is<ast::DataType::Date>();
}

// Whether a DATEDIFF operand is known to be a DATE or a TIMESTAMP WITHOUT
// TIME ZONE: Vertica counts boundaries of such values, other engines count
// the same boundaries of the same values.
bool known_date_or_timestamp(const Expression& x) {
  if (const auto* lit = x.get_if<K::Literal>()) {
    return lit->get_if<ast::Literal::Date>() || lit->get_if<ast::Literal::Timestamp>();
  }
  // A cast is judged by its target type alone, so a cast to a timestamp with time zone is not
  // accepted, whatever its operand is.
  if (x.is(K::Cast)) return is_date_or_plain_timestamp(cast_record(x)->to);
  const ast::DataType* t = inferred_type_of(x);
  return t && is_date_or_plain_timestamp(*t);
}

// Step 2 of a DATEDIFF: a boundary-counting difference, or the refusal.
Result<Expression> boundary_difference(Expression end, Expression start, std::optional<U> unit,
                                       DialectType target) {
  if (!unit) return datediff_dynamic_unit_error(target);
  // Where a week begins decides how many week boundaries lie between two values, so this unit is
  // refused before the operands are looked at.
  if (*unit == U::Week)
    return unsupported_for("Vertica DATEDIFF week cutoff requires engine verification", target);
  // Both operands must qualify; one of unknown type is enough for a refusal.
  if (!known_date_or_timestamp(start) || !known_date_or_timestamp(end)) {
    return unsupported_for("Vertica DATEDIFF requires known DATE or TIMESTAMP WITHOUT TIME ZONE operands",
                           target);
  }
  ast::VerticaExpression::BoundaryDateDiff diff;
  diff.start = std::move(start);
  diff.end = std::move(end);
  diff.unit = *unit;
  return Expression::make<K::Vertica>(ast::VerticaExpression{std::move(diff)});
}

// x + INTERVAL 'n' UNIT for a number n, else x + INTERVAL '1' UNIT * n.
Expression add_interval_units(Expression x, Expression n, U unit) {
  Expression interval;
  if (const std::string* text = number_text(n)) {
    interval = scalar::value_interval(make_string_literal(*text), unit);
  } else {
    // An interval literal can hold a number but not a column or expression, so the count
    // multiplies a unit interval: x + INTERVAL '1' DAY * n. The product binds tighter than the sum
    // and needs no parentheses.
    interval = make_binary<K::Mul>(scalar::value_interval(make_string_literal("1"), unit), std::move(n));
  }
  return make_binary<K::Add>(std::move(x), std::move(interval));
}

// The statement-start timestamp (`utc`: in UTC) of `target`; none where the
// node is kept.
std::optional<Expression> vertica_current_timestamp(DialectType target, bool utc) {
  // STATEMENT_TIMESTAMP carries a time zone, so the cast drops it. For UTC the shift has to come
  // before the cast, while the zone is still known.
  if (has_own_call(target, "STATEMENT_TIMESTAMP")) {
    Expression now = make_function_expression("STATEMENT_TIMESTAMP", {});
    if (utc) now = make_at_time_zone(std::move(now), make_string_literal("UTC"));
    return make_cast(std::move(now), scalar::timestamp_type());
  }
  // Without that call only the UTC form is spelled out, and not for targets flagged here; in the
  // other cases none tells the caller to keep its node.
  if (normalization_features(target).getdate_is_statement_start || !utc) return std::nullopt;
  Expression now = Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{});
  return make_cast(make_at_time_zone(std::move(now), make_string_literal("UTC")), scalar::timestamp_type());
}

// The name and arguments are references into the node, so every path that returns the node
// unchanged has to be decided before an argument is moved out.
Result<Expression> normalize_call(Expression node, DialectType target) {
  ast::Function& f = node.get<K::Function>();
  // A quoted name is not compared with the built-in names below.
  if (f.quoted) return node;
  const std::string_view name = f.name;
  std::vector<Expression>& args = f.args;
  if (args.size() == 1) {
    if (word_equal(name, "APPROXIMATE_COUNT_DISTINCT")) {
      ast::AggFunc agg;
      agg.this_ = std::move(args[0]);
      return Expression::make<K::ApproxDistinct>(std::move(agg));
    }
    // NULLIFZERO(x) becomes NULLIF(x, 0), and ZEROIFNULL(x) becomes COALESCE(x, 0) where the
    // target has no such call of its own.
    if (word_equal(name, "NULLIFZERO")) {
      ast::BinaryFunc nullif;
      nullif.this_ = std::move(args[0]);
      nullif.expression = make_number_literal(std::int64_t{0});
      return Expression::make<K::NullIf>(std::move(nullif));
    }
    if (word_equal(name, "ZEROIFNULL") && !has_own_call(target, "ZEROIFNULL")) {
      return make_coalesce(make_expression_list(std::move(args[0]), make_number_literal(std::int64_t{0})));
    }
    return node;
  }
  if (args.size() == 3 && word_equal(name, "TIMESTAMPADD")) {
    // The arguments are unit, count, value. A unit that is not recognised keeps the call as it
    // stands, unlike DATEDIFF below, which is refused.
    const std::optional<U> unit = vertica_datediff_unit(args[0]);
    if (!unit) return node;
    if (normalization_features(target).timestampadd_as_interval_sum) {
      return add_interval_units(std::move(args[2]), std::move(args[1]), *unit);
    }
    ast::DateAddFunc add;
    add.this_ = std::move(args[2]);
    add.interval = std::move(args[1]);
    add.unit = *unit;
    return Expression::make<K::DateAdd>(std::move(add));
  }
  if (args.size() == 3 && (word_equal(name, "DATEDIFF") || word_equal(name, "TIMESTAMPDIFF"))) {
    const std::optional<U> unit = vertica_datediff_unit(args[0]);
    if (!unit) return datediff_dynamic_unit_error(target);
    // The call gives the start before the end, while the helper takes the end first, hence the
    // swapped indexes.
    return boundary_difference(std::move(args[2]), std::move(args[1]), unit, target);
  }
  if (args.empty() &&
      (word_equal(name, "GETUTCDATE") || word_equal(name, "GETDATE") || word_equal(name, "SYSDATE"))) {
    if (auto now = vertica_current_timestamp(target, word_equal(name, "GETUTCDATE"))) return std::move(*now);
  }
  return node;
}

// A type's class, when the type decides it.
std::optional<C> sort_class_of_type(const ast::DataType& t) {
  // Being nullable does not change the order of the values, so the inner type decides.
  if (const auto* n = t.get_if<ast::DataType::Nullable>()) return sort_class_of_type(*n->inner);
  if (t.is<ast::DataType::TinyInt>() || t.is<ast::DataType::SmallInt>() || t.is<ast::DataType::Int>() ||
      t.is<ast::DataType::BigInt>() || t.is<ast::DataType::Date>() || t.is<ast::DataType::Time>() ||
      t.is<ast::DataType::Timestamp>()) {
    return C::AscendingNullsFirst;
  }
  if (t.is<ast::DataType::Boolean>() || t.is<ast::DataType::Float>() || t.is<ast::DataType::Double>() ||
      t.is<ast::DataType::Char>() || t.is<ast::DataType::VarChar>() || t.is<ast::DataType::String>() ||
      t.is<ast::DataType::Text>() || t.is<ast::DataType::Array>()) {
    return C::AscendingNullsLast;
  }
  // A type in neither list, such as a decimal, has no class here, and an ORDER BY key that depends
  // on it ends in a refusal.
  return std::nullopt;
}

// The SELECT a query's column types come from: the left side of set
// operations, through parentheses and subqueries.
const ast::Select* first_select(const Expression* q) {
  // For a set operation the child followed is the left operand. The result is null for a null
  // query or when the walk meets any other kind of node.
  while (q) {
    if (const auto* s = q->get_if<K::Select>()) return s;
    if (q->is(K::Union) || q->is(K::Intersect) || q->is(K::Except)) {
      q = this_child(*q);
    } else if (q->is(K::Paren) || q->is(K::Subquery)) {
      q = this_child(*q);
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<U> vertica_datediff_unit(const Expression& arg) {
  const std::string upper = scalar::unit_text(arg);
  // A view into the string above, which must stay alive until the word has been looked up.
  // SQL_TSI_DAY is cut to DAY.
  std::string_view text = upper;
  while (text.starts_with("SQL_TSI_")) text.remove_prefix(8);
  // "Y", "DY" and DAYOFYEAR count days.
  const auto part = date_part_of_word(text, DatePartReader::VerticaDateDiff);
  if (!part) return std::nullopt;
  // The cast relies on the number matching the enumerator values of the interval unit.
  return static_cast<U>(interval_unit_number(*part));
}

Error vertica_order_by_unsupported(DialectType target) {
  return unsupported_for("Vertica ORDER BY requires a known, unambiguous sort-key type", target);
}

Error datediff_dynamic_unit_error(DialectType target) {
  return unsupported_for("Vertica DATEDIFF dynamic unit", target);
}

Error partitioned_limit_error(DialectType target) {
  return unsupported_for(
      "Vertica partitioned LIMIT requires named outputs, resolvable ordering and no locking or event-series "
      "clauses",
      target);
}

Result<Expression> normalize_vertica_source_node(Expression node, DialectType target) {
  switch (node.kind()) {
    case K::CurrentTimestamp:
      // CURRENT_TIMESTAMP is touched only when it carries the sysdate flag; a plain one passes
      // through unchanged.
      if (node.get<K::CurrentTimestamp>().sysdate) {
        if (auto now = vertica_current_timestamp(target, false)) return std::move(*now);
      }
      return node;
    case K::DateDiff: {
      auto& diff = node.get<K::DateDiff>();
      // In this node the first operand is the end and the second the start, the order the helper
      // expects.
      return boundary_difference(std::move(diff.this_), std::move(diff.expression), diff.unit, target);
    }
    case K::Function:
      return normalize_call(std::move(node), target);
    case K::Select: {
      const ast::Select& s = node.get<K::Select>();
      if (s.vertica && s.vertica->limit_over)
        return rewrite_vertica_partitioned_limit(std::move(node), target);
      return node;
    }
    default:
      return node;
  }
}

// Looks at the type first and falls back to the form of the expression, so literals and array
// constructors get a class even when no type was inferred.
SortKeyClass sort_key_class(const Expression& x) {
  const Expression* e = &x;
  while (e->is(K::Alias) || e->is(K::Paren)) e = this_child(*e);
  const ast::DataType* type = e->is(K::Cast) ? &cast_record(*e)->to : inferred_type_of(*e);
  if (type) {
    if (auto c = sort_class_of_type(*type)) return *c;
  }
  if (const auto* lit = e->get_if<K::Literal>()) {
    if (plain_string_text(*e)) return C::AscendingNullsLast;
    if (const std::string* n = number_text(*e)) {
      // A number that fits 64 bits counts as an integer: 5 sorts NULLs first, while 1.5 or a whole
      // number too large to fit sorts them last.
      return parse_i64(*n) ? C::AscendingNullsFirst : C::AscendingNullsLast;
    }
    if (lit->get_if<ast::Literal::Date>() || lit->get_if<ast::Literal::Timestamp>())
      return C::AscendingNullsFirst;
    return C::Unknown;
  }
  if (e->is(K::Boolean) || e->is(K::Array)) return C::AscendingNullsLast;
  return C::Unknown;
}

std::optional<std::size_t> order_item_select_index(const ast::Ordered& item,
                                                   std::span<const Expression> list) {
  // A column with a table qualifier skips the name search, and as it is no ordinal either, it
  // yields none.
  if (const auto* col = item.this_.get_if<K::Column>(); col && !col->table) {
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const ast::Identifier* name = nullptr;
      if (const auto* a = list[i].get_if<K::Alias>(); a && a->column_aliases.empty()) {
        name = &a->alias;
      } else if (const auto* c = list[i].get_if<K::Column>()) {
        name = &c->name;
      }
      if (!name || !word_equal(name->name, col->name.name)) continue;
      // A second match makes the name ambiguous: with the list a, b AS a, the key a names no
      // single output, so none is returned.
      if (found) return std::nullopt;
      found = i;
    }
    return found;
  }
  // An ordinal: digits with an optional "+", naming an output.
  const std::optional<std::int64_t> n = literal_as_i64(item.this_);
  // Ordinals count from 1: in a list of three, 2 gives index 1, while 0 and 4 give none.
  if (!n || *n < 1 || static_cast<std::uint64_t>(*n) > list.size()) return std::nullopt;
  return static_cast<std::size_t>(*n - 1);
}

// Walks the operands with an explicit stack and stops at the first that is unknown or disagrees.
// SELECT 1 UNION SELECT 'a' gives Unknown, since the integer sorts NULLs first and the string
// last.
SortKeyClass set_operation_column_sort_class(const Expression& query, std::size_t i) {
  std::vector<const Expression*> stack{&query};
  std::optional<C> found;
  while (!stack.empty()) {
    const Expression* q = stack.back();
    stack.pop_back();
    C c = C::Unknown;
    if (const auto* s = q->get_if<K::Select>()) {
      if (i < s->expressions.size()) c = sort_key_class(s->expressions[i]);
    } else if (q->is(K::Union) || q->is(K::Intersect) || q->is(K::Except)) {
      // The three kinds share one record; each is read as its own kind.
      const auto& op = q->is(K::Union)       ? q->get<K::Union>()
                       : q->is(K::Intersect) ? q->get<K::Intersect>()
                                             : q->get<K::Except>();
      // Operations that match columns by name do not pair them by position, so index i would mean
      // nothing across the operands; the class stays Unknown.
      if (!op.by_name && !op.corresponding) {
        // The right side is pushed first so that the left one is taken off the stack first.
        stack.push_back(&op.right);
        stack.push_back(&op.left);
        continue;
      }
    } else if (const Expression* inner = q->is(K::Subquery) || q->is(K::Paren) ? this_child(*q) : nullptr) {
      stack.push_back(inner);
      continue;
    }
    if (c == C::Unknown || (found && *found != c)) return C::Unknown;
    found = c;
  }
  return found.value_or(C::Unknown);
}

// Names and ordinals are resolved against the first SELECT of the first branch, and the index
// found is then used on every branch. Items ahead of a refused one have already been changed when
// the error returns.
Status resolve_vertica_order_nulls(std::vector<ast::Ordered>& items,
                                   std::span<const Expression* const> branches, DialectType target) {
  const ast::Select* select = branches.empty() ? nullptr : first_select(branches.front());
  if (!select) return vertica_order_by_unsupported(target);
  for (ast::Ordered& item : items) {
    if (item.nulls_auto) return vertica_order_by_unsupported(target);
    // An item that already states its placement needs no class, so a key of unknown type is
    // accepted here.
    if (item.nulls_first) continue;
    const std::optional<std::size_t> i = order_item_select_index(item, select->expressions);
    if (!i) return vertica_order_by_unsupported(target);
    const C c = set_operation_column_sort_class(*branches.front(), *i);
    if (c == C::Unknown) return vertica_order_by_unsupported(target);
    for (const Expression* branch : branches.subspan(1)) {
      if (set_operation_column_sort_class(*branch, *i) != c) return vertica_order_by_unsupported(target);
    }
    // Descending order flips the placement: an integer key gets NULLS FIRST ascending and LAST
    // descending, a string key LAST ascending and FIRST descending.
    item.nulls_first = (c == C::AscendingNullsFirst) != item.desc;
  }
  return {};
}

Status resolve_vertica_select_order_nulls(std::vector<ast::Ordered>& items, std::span<const Expression> list,
                                          DialectType target) {
  for (ast::Ordered& item : items) {
    if (item.nulls_auto) return vertica_order_by_unsupported(target);
    if (item.nulls_first) continue;
    const std::optional<std::size_t> i = order_item_select_index(item, list);
    // A key that names no single output, such as an expression, is classed by itself, where the
    // set operation form above would refuse it.
    const C c = sort_key_class(i ? list[*i] : item.this_);
    if (c == C::Unknown) return vertica_order_by_unsupported(target);
    item.nulls_first = (c == C::AscendingNullsFirst) != item.desc;
  }
  return {};
}

}  // namespace tarnwick
