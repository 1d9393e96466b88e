// The entry and the per-node driver of cross-dialect normalization. The
// driver tries, in a fixed order, the pair rules (`pair_rules.h`, keyed by
// the dialect pair and the node kind), then routes the node to one
// category normalizer with a rule code; the first rule that applies ends
// the call.
#include "normalization/normalize.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/kind_traits.h"
#include "expressions/nodes.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "expressions/walk.h"
#include "expressions/with_record.h"
#include "normalization/categories.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/one_row_table.h"
#include "normalization/operators.h"
#include "normalization/operators_internal.h"
#include "normalization/pair_rules.h"
#include "normalization/routing.h"
#include "normalization/shown_text.h"
#include "normalization/source_arguments.h"
#include "normalization/type_names.h"
#include "stack.h"
#include "text.h"
#include "transforms/change_trace.h"
#include "transforms/engine.h"
#include "transforms/refusal.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/childless_kinds.h"
#include "tree/kind_set.h"
#include "tree/kinds_below.h"
#include "tree/node_queries.h"
#include "tree/visit.h"

namespace tarnwick {

using K = Kind;
using DT = ast::DataType;
using namespace norm;

namespace {

// Hands `node` to the normalizer of `route`. With a trace, a rule that gives
// back a node other than it was handed is recorded by its listed name.
Result<Expression> run_route_traced(Route route, Expression node, const NormalizationContext& c,
                                    ChangeTrace* trace) {
  if (!trace) return run_route(route, std::move(node), c);
  const Expression before = node;
  Result<Expression> out = run_route(route, std::move(node), c);
  if (out.ok() && !(*out == before)) trace->rule(route_name(route));
  return out;
}

// ------------------------------------------------------------ NULL placement for MySQL

// The owners of an ORDER BY whose NULL placement MySQL targets keep by an
// extra sort key (a set operation's key names the output column as its
// element does); the other ordering lists only lose the NULLS clause.
constexpr KindSet kSortKeyOwners{K::Select, K::Subquery, K::Union, K::Intersect, K::Except};

// A sort key that is never NULL needs no NULL key of its own: a number,
// string or truth literal, or a CASE whose every result and ELSE is one
// (the NULL keys this rewrite and the DISTINCT ON rewrite build).
bool never_null_key(const Expression& e) {
  if (e.is(K::Boolean)) return true;
  if (e.is(K::Literal)) return true;
  const auto* cs = e.get_if<K::Case>();
  if (!cs || !cs->else_ || cs->operand) return false;
  const auto plain = [](const Expression& x) { return x.is(K::Boolean) || x.is(K::Literal); };
  if (!plain(*cs->else_)) return false;
  for (const auto& when : cs->whens) {
    if (!plain(std::get<1>(when))) return false;
  }
  return true;
}

// Whether `key` is the NULL key this rewrite puts before `x`: a list that
// already has it (a second visit of the same list) gets no second one.
bool is_null_key_of(const ast::Ordered& key, const Expression& x) {
  const auto* cs = key.this_.get_if<K::Case>();
  if (!cs || cs->whens.size() != 1 || cs->operand) return false;
  const auto* test = std::get<0>(cs->whens.front()).get_if<K::IsNull>();
  return test && !test->not_ && same_tree(test->this_, x);
}

// The first SELECT of a query: the one that names a set operation's
// output columns.
const ast::Select* first_select(const Expression& query) {
  const Expression* x = &query;
  while (true) {
    if (const auto* sub = x->get_if<K::Subquery>()) {
      x = &sub->this_;
    } else if (const auto* a = x->get_if<K::Annotated>()) {
      x = &a->this_;
    } else if (const auto* u = x->get_if<K::Union>()) {
      x = &u->left;
    } else if (const auto* i = x->get_if<K::Intersect>()) {
      x = &i->left;
    } else if (const auto* e = x->get_if<K::Except>()) {
      x = &e->left;
    } else {
      return x->get_if<K::Select>();
    }
  }
}

// The names of the columns a lone star of `select` gives, where its one
// FROM item shows them: the column list of its alias (which may name the
// first columns only), or the names a derived table's first SELECT gives
// every item (as the series rewrites write it). None for a table without
// such a list, a join or an item without a name.
struct StarColumns {
  std::vector<ast::Identifier> names;
  bool all = false;  // whether `names` are all the columns
};

std::optional<StarColumns> star_columns(const ast::Select& select) {
  if (!select.from || select.from->expressions.size() != 1 || !select.joins.empty() ||
      !select.lateral_views.empty())
    return std::nullopt;
  const Expression& item = select.from->expressions.front();
  if (const auto* alias = item.get_if<K::Alias>(); alias && !alias->column_aliases.empty())
    return StarColumns{alias->column_aliases};
  const auto* derived = item.get_if<K::Subquery>();
  if (!derived) return std::nullopt;
  if (!derived->column_aliases.empty()) return StarColumns{derived->column_aliases};
  const ast::Select* inner = first_select(derived->this_);
  if (!inner) return std::nullopt;
  StarColumns out{{}, true};
  for (const Expression& x : inner->expressions) {
    if (const auto* alias = x.get_if<K::Alias>()) {
      out.names.push_back(alias->alias);
    } else if (const auto* column = x.get_if<K::Column>(); column && column->name.name != "*") {
      out.names.push_back(column->name);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

bool is_star(const Expression& item) {
  const auto* column = item.get_if<K::Column>();
  return item.is(K::Star) || (column && column->name.name == "*");
}

// A star that gives every column as it is (no EXCLUDE, REPLACE or RENAME).
bool is_plain_star(const Expression& item) {
  const auto* star = item.get_if<K::Star>();
  if (!star) return is_star(item);
  return !star->except && !star->replace && !star->rename;
}

// What a positional ORDER BY element of `owner` sorts by, as a key can
// name it: a SELECT's item, a set operation's output column by the name
// its first SELECT gives it; the element itself where it is no position.
// A lone star's position names the column the FROM item shows there.
// None where a star whose columns are not shown comes before the item or
// the item has no such name.
std::optional<Expression> positional_sort_key(const Expression& owner, const Expression& element) {
  // A number that is no position is a constant key, never NULL.
  const std::string* digits = number_text(element);
  if (!digits || digits->empty() || digits->size() > 6) return element;
  std::size_t position = 0;
  for (char ch : *digits) {
    if (ch < '0' || ch > '9') return element;
    position = position * 10 + static_cast<std::size_t>(ch - '0');
  }
  // A parenthesised query's ORDER BY names its output columns, as a set
  // operation's does.
  const bool set_operation =
      owner.is(K::Union) || owner.is(K::Intersect) || owner.is(K::Except) || owner.is(K::Subquery);
  const ast::Select* select = set_operation ? first_select(owner) : owner.get_if<K::Select>();
  if (!select) return std::nullopt;
  if (select->expressions.size() == 1 && is_plain_star(select->expressions.front())) {
    const std::optional<StarColumns> columns = star_columns(*select);
    if (!columns) return std::nullopt;
    if (position == 0) return element;
    if (position > columns->names.size())
      return columns->all ? std::optional<Expression>(element) : std::nullopt;
    ast::Column name;
    name.name = columns->names[position - 1];
    return Expression::make<K::Column>(std::move(name));
  }
  if (position == 0 || position > select->expressions.size()) return element;
  for (std::size_t i = 0; i < position; ++i) {
    if (is_star(select->expressions[i])) return std::nullopt;
  }
  const Expression& item = select->expressions[position - 1];
  const auto* alias = item.get_if<K::Alias>();
  const Expression& value = alias ? alias->this_ : item;
  // A literal is never NULL: it needs no key.
  if (never_null_key(value)) return value;
  // A SELECT sorts by the item's expression itself (a DISTINCT one by the
  // alias, which names what it selects).
  if (!set_operation && !(alias && select->distinct)) return value;
  if (alias) {
    ast::Column name;
    name.name = alias->alias;
    return Expression::make<K::Column>(std::move(name));
  }
  if (const auto* column = item.get_if<K::Column>()) {
    ast::Column name;
    name.name = column->name;
    return Expression::make<K::Column>(std::move(name));
  }
  return std::nullopt;
}

// What an ORDER BY element of a SELECT that names an alias of its own
// items sorts by, for the NULL key: the aliased value, where it holds an
// aggregate (MySQL refuses the alias of one inside an expression:
// "reference to group function"); None for any other element.
// A DISTINCT SELECT keeps the alias, as a positional element does.
std::optional<Expression> aliased_aggregate_sort_key(const Expression& owner, const Expression& element) {
  const auto* select = owner.get_if<K::Select>();
  const auto* column = element.get_if<K::Column>();
  if (!select || select->distinct || !column || column->table) return std::nullopt;
  for (const Expression& item : select->expressions) {
    const auto* alias = item.get_if<K::Alias>();
    if (!alias || !word_equal(alias->alias.name, column->name.name)) continue;
    bool grouped = false;
    walk_tree(alias->this_, [&](const Expression& node) {
      // A subquery's aggregates are its own, a window's are computed per row.
      if (node.is(K::Subquery) || is_query_kind(node.kind()) || node.is(K::WindowFunction))
        return WalkStep::SkipChildren;
      if (!is_aggregate_kind(node.kind())) return WalkStep::Continue;
      grouped = true;
      return WalkStep::Stop;
    });
    if (!grouped) return std::nullopt;
    return alias->this_;
  }
  return std::nullopt;
}

// MySQL has no NULLS FIRST/LAST: where the placement the source asks for
// (written, or its default when the dialects differ) is not MySQL's own, a
// key CASE WHEN x IS NULL THEN 1 ELSE 0 END goes before the element,
// descending for NULLs first; every element then loses its NULLS clause.
// A positional element's x is what its position names in `owner`; where
// that cannot be named, the placement is refused. An element naming the
// alias of an item that holds an aggregate has that item's value as its x.
Status place_nulls_for_mysql(std::vector<ast::Ordered>& items, bool add_keys, const NormalizationContext& c,
                             const Expression* owner = nullptr) {
  std::vector<ast::Ordered> out;
  out.reserve(items.size());
  for (ast::Ordered& o : items) {
    std::optional<bool> wanted = o.nulls_first;
    if (!wanted && !c.same_pair() && !source_row(c).nulls_placed_by_key_type)
      wanted = default_nulls_first(c.source, o.desc);
    const bool positional = number_text(o.this_) != nullptr;
    if (add_keys && wanted && *wanted != default_nulls_first(c.target, o.desc) && (!positional || owner)) {
      std::optional<Expression> named;
      if (positional) {
        named = positional_sort_key(*owner, o.this_);
        if (!named) {
          return refuse(*wanted ? "'NULLS FIRST' of a position that names no column"
                                : "'NULLS LAST' of a position that names no column",
                        c.target);
        }
      } else if (owner) {
        named = aliased_aggregate_sort_key(*owner, o.this_);
      }
      const Expression& key = named ? *named : o.this_;
      if (!never_null_key(key) && !(!out.empty() && is_null_key_of(out.back(), key))) {
        TW_TRY(Expression x, c.copy(key));
        ast::Case cs;
        cs.whens.emplace_back(make_is_null(std::move(x)), make_number_literal(std::int64_t{1}));
        cs.else_ = make_number_literal(std::int64_t{0});
        ast::Ordered null_key;
        null_key.this_ = Expression::make<K::Case>(std::move(cs));
        null_key.desc = *wanted;
        out.push_back(std::move(null_key));
      }
    }
    o.nulls_first.reset();
    out.push_back(std::move(o));
  }
  items = std::move(out);
  return {};
}

// The rule of each element of an ORDER BY list (explicit NULL
// placement, for other targets than MySQL), applied where the element
// stands. `routed` is set when a rule took an element; the rules set its
// flags alone, so the nodes of the tree stay the ones it had.
void order_items(std::vector<ast::Ordered>& items, const NormalizationContext& c, bool& routed,
                 ChangeTrace* trace) {
  for (ast::Ordered& o : items) {
    const std::optional<bool> was = o.nulls_first;
    const Route r = settle_sort_key(o, c);
    if (r.category == Category::None) continue;
    routed = true;
    if (trace && o.nulls_first != was) trace->rule(route_name(r));
  }
}

// The windows a SELECT names in its WINDOW clause.
std::vector<ast::NamedWindow>* named_windows(Expression& node) {
  auto* s = node.get_if<K::Select>();
  return s && s->windows ? &*s->windows : nullptr;
}

// The elements of the node's own `order_by` field, when it holds any: an
// ORDER BY clause (`clause`) or the ordering of a call.
struct OwnOrder {
  std::vector<ast::Ordered>* items = nullptr;
  bool clause = false;
};

OwnOrder own_order_by(Expression& node) {
  return with_record(node, [](auto& record) -> OwnOrder {
    if constexpr (requires { record.order_by; }) {
      using Field = std::remove_cvref_t<decltype(record.order_by)>;
      if constexpr (std::is_same_v<Field, std::optional<ast::OrderBy>>) {
        return {record.order_by ? &record.order_by->expressions : nullptr, true};
      } else if constexpr (std::is_same_v<Field, std::vector<ast::Ordered>>) {
        return {&record.order_by, false};
      } else if constexpr (std::is_same_v<Field, std::optional<std::vector<ast::Ordered>>>) {
        return {record.order_by ? &*record.order_by : nullptr, false};
      } else {
        return {};
      }
    } else {
      return {};
    }
  });
}

// Whether a record has the `order_by` field `own_order_by` reads.
template <class Record>
constexpr bool has_own_order_by() {
  if constexpr (std::is_void_v<Record>) {
    return false;
  } else if constexpr (requires(Record & r) { r.order_by; }) {
    using Field = std::remove_cvref_t<decltype(std::declval<Record&>().order_by)>;
    return std::is_same_v<Field, std::optional<ast::OrderBy>> ||
           std::is_same_v<Field, std::vector<ast::Ordered>> ||
           std::is_same_v<Field, std::optional<std::vector<ast::Ordered>>>;
  } else {
    return false;
  }
}

// The kinds that may own an ORDER BY list: those with an `order_by` field,
// window functions and SELECT (its WINDOW clause).
constexpr auto kHasOwnOrderBy = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<bool, sizeof...(I)>{
      has_own_order_by<typename ast::KindRecord<static_cast<Kind>(I)>::type>()...};
}
(std::make_index_sequence<kKindCount>{});

constexpr KindSet kOrderListOwners = [] {
  KindSet owners{K::WindowFunction, K::Select};
  for (std::size_t k = 0; k < kKindCount; ++k) {
    if (kHasOwnOrderBy[k]) owners.add(static_cast<Kind>(k));
  }
  return owners;
}();

// The ORDER BY lists a node owns: its own ORDER BY, the ordering of an
// aggregate, the window of a window function, the windows of a WINDOW
// clause. `routed` is set when a rule took an element (the others stay as
// they were).
void order_lists(Expression& node, const NormalizationContext& c, bool& routed, ChangeTrace* trace) {
  if (const OwnOrder own = own_order_by(node); own.items) order_items(*own.items, c, routed, trace);
  if (auto* w = node.get_if<K::WindowFunction>()) order_items(w->over.order_by, c, routed, trace);
  if (auto* windows = named_windows(node)) {
    for (ast::NamedWindow& w : *windows) order_items(w.spec.order_by, c, routed, trace);
  }
}

// Whether `order_lists` would route an element of the node's lists, read
// without changing anything.
bool order_lists_may_change(Expression& node, const NormalizationContext& c) {
  const auto any_routed = [&](const std::vector<ast::Ordered>& items) {
    return std::any_of(items.begin(), items.end(),
                       [&](const ast::Ordered& o) { return sort_key_may_route(o, c); });
  };
  if (const OwnOrder own = own_order_by(node); own.items && any_routed(*own.items)) return true;
  if (const auto* w = node.get_if<K::WindowFunction>(); w && any_routed(w->over.order_by)) return true;
  if (auto* windows = named_windows(node)) {
    for (const ast::NamedWindow& w : *windows) {
      if (any_routed(w.spec.order_by)) return true;
    }
  }
  return false;
}

Status mysql_null_placement(Expression& node, const NormalizationContext& c) {
  const bool keys = kSortKeyOwners.has(node.kind()) || node.is(K::WindowFunction);
  if (const OwnOrder own = own_order_by(node); own.items) {
    TW_CHECK(place_nulls_for_mysql(*own.items, own.clause && keys, c, &node));
  }
  if (auto* w = node.get_if<K::WindowFunction>()) TW_CHECK(place_nulls_for_mysql(w->over.order_by, true, c));
  if (auto* windows = named_windows(node)) {
    for (ast::NamedWindow& w : *windows) TW_CHECK(place_nulls_for_mysql(w.spec.order_by, true, c));
  }
  return {};
}

// ------------------------------------------------------------ the driver

// A plain call of LPAD or RPAD kept by name.
bool pad_call(const ast::Function& f) {
  return f.qualified_name.empty() && f.args.size() >= 2 && f.args.size() <= 3 &&
         (word_equal(f.name, "LPAD") || word_equal(f.name, "RPAD"));
}

// An LPAD or RPAD node or call.
bool padded_text(const Expression& node) {
  if (node.is(K::Lpad) || node.is(K::Rpad)) return true;
  const auto* f = node.get_if<K::Function>();
  return f != nullptr && pad_call(*f);
}

// The text argument of LOWER, UPPER, TRIM, LTRIM, RTRIM, REVERSE, LPAD and
// RPAD, and with `lengths` of the character and byte lengths, for a node of
// those calls; nullptr for any other node.
Expression* text_call_argument(Expression& node, bool lengths) {
  switch (node.kind()) {
    case K::Lpad:
    case K::Rpad:
      return &shared_record<ast::PadFunc>(node).this_;
    case K::Length:
    case K::ByteLength:
      return lengths ? &shared_record<ast::UnaryFunc>(node).this_ : nullptr;
    case K::Upper:
    case K::Lower:
    case K::LTrim:
    case K::RTrim:
    case K::Reverse:
      return &shared_record<ast::UnaryFunc>(node).this_;
    case K::Trim:
      return &node.get<K::Trim>().this_;
    case K::Function: {
      auto& f = node.get<K::Function>();
      if (f.args.empty() || !f.qualified_name.empty()) return nullptr;
      const bool text_call = word_equal(f.name, "LTRIM") || word_equal(f.name, "RTRIM") ||
                             word_equal(f.name, "REVERSE") || word_equal(f.name, "TRIM_ORACLE") ||
                             pad_call(f);
      const bool length_call = lengths && f.args.size() == 1 &&
                               (word_equal(f.name, "OCTET_LENGTH") || word_equal(f.name, "LENGTHB"));
      return text_call || length_call ? &f.args[0] : nullptr;
    }
    default:
      return nullptr;
  }
}

// What the text shows the argument of a text call to be: a value whose
// text the call reads (a number or a date literal, arithmetic, a cast to a
// type that is neither a text nor bytes, a call that gives a number or a
// date), a truth value (a comparison, a test, TRUE), or nothing known (a
// column, a parameter, a string, a text call, anything else).
// This is not `infer_numeric_kind` (helpers.h), which asks which class of
// number a numeric expression has and knows none where an operand's class
// is not shown: here only "not a text" matters, so arithmetic of columns is
// a value whatever its class, dates and truth values count too, and a hex
// literal shows nothing (MySQL reads 0x41 in a text call as the string 'A').
enum class ShownValue : std::uint8_t { Unknown, Value, Truth };

// Of a cast to the type: a number's, a date's or a time's type is a value,
// BOOLEAN a truth value; a text, bytes or any other type shows nothing.
ShownValue shown_value_of_type(const ast::DataType& to) {
  using DT = ast::DataType;
  if (to.is<DT::Boolean>()) return ShownValue::Truth;
  if (numeric_kind_of_type(to) != NumericKind::Unknown || to.is<DT::Date>() || to.is<DT::Time>() ||
      to.is<DT::Timestamp>() || to.is<DT::UInt8>() || to.is<DT::UInt16>() || to.is<DT::UInt32>() ||
      to.is<DT::UInt64>())
    return ShownValue::Value;
  const auto* custom = to.get_if<DT::Custom>();
  const bool value = custom && (word_equal(custom->name, "SIGNED") || word_equal(custom->name, "UNSIGNED") ||
                                word_equal(custom->name, "DATETIME"));
  return value ? ShownValue::Value : ShownValue::Unknown;
}

ShownValue shown_value(const Expression& e) {
  static constexpr KindSet kArithmetic{K::Add,
                                       K::Sub,
                                       K::Mul,
                                       K::Div,
                                       K::IntDiv,
                                       K::Mod,
                                       K::Neg,
                                       K::BitwiseAnd,
                                       K::BitwiseOr,
                                       K::BitwiseXor,
                                       K::BitwiseNot,
                                       K::BitwiseLeftShift,
                                       K::BitwiseRightShift};
  static constexpr KindSet kNumberCalls{K::Abs,   K::Round,   K::Floor,  K::Ceil,       K::Sign,
                                        K::Sqrt,  K::Exp,     K::Ln,     K::Log,        K::Count,
                                        K::Sum,   K::Avg,     K::Length, K::ByteLength, K::StrPosition,
                                        K::Ascii, K::Unicode, K::Power,  K::Rand,       K::Pi};
  static constexpr KindSet kDateCalls{K::Year,
                                      K::Quarter,
                                      K::Month,
                                      K::Week,
                                      K::Day,
                                      K::DayOfMonth,
                                      K::DayOfWeek,
                                      K::DayOfYear,
                                      K::WeekOfYear,
                                      K::Hour,
                                      K::Minute,
                                      K::Second,
                                      K::Extract,
                                      K::CurrentDate,
                                      K::CurrentTime,
                                      K::CurrentTimestamp,
                                      K::CurrentDatetime,
                                      K::DateAdd,
                                      K::DateSub,
                                      K::DateDiff,
                                      K::DateTrunc,
                                      K::TimestampTrunc,
                                      K::TimestampAdd,
                                      K::TimestampDiff,
                                      K::TimeAdd,
                                      K::LastDay,
                                      K::StrToDate,
                                      K::StrToTime,
                                      K::UnixToTime,
                                      K::TimeToUnix,
                                      K::TsOrDsToDate,
                                      K::UnixTimestamp};

  static constexpr KindSet kTruths{
      K::Eq,      K::Neq,    K::Gt,         K::Gte,         K::Lt,    K::Lte,     K::And,    K::Or,
      K::Not,     K::Is,     K::In,         K::Like,        K::ILike, K::Between, K::Exists, K::RegexpLike,
      K::Boolean, K::IsNull, K::NullSafeEq, K::NullSafeNeq, K::Xor,   K::IsTrue,  K::IsFalse};
  // The calls of those kept by name.
  static constexpr std::string_view kValueCallNames[] = {"ABS",
                                                         "BIT_COUNT",
                                                         "CEIL",
                                                         "CEILING",
                                                         "CHAR_LENGTH",
                                                         "CRC32",
                                                         "CURDATE",
                                                         "CURRENT_TIMESTAMP",
                                                         "CURTIME",
                                                         "DATEDIFF",
                                                         "DAYOFWEEK",
                                                         "DAYOFYEAR",
                                                         "FLOOR",
                                                         "INSTR",
                                                         "JULIANDAY",
                                                         "LOCALTIMESTAMP",
                                                         "LOCATE",
                                                         "LOG10",
                                                         "LOG2",
                                                         "MOD",
                                                         "NOW",
                                                         "OCTET_LENGTH",
                                                         "ORD",
                                                         "PI",
                                                         "POW",
                                                         "POWER",
                                                         "ROUND",
                                                         "SIGN",
                                                         "SQRT",
                                                         "SYSDATE",
                                                         "TO_DAYS",
                                                         "TRUNCATE",
                                                         "UNIX_TIMESTAMP",
                                                         "WEEK",
                                                         "WEEKDAY",
                                                         "YEARWEEK"};
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (const auto* lit = x->get_if<K::Literal>()) {
    using L = ast::Literal;
    const bool value = lit->is<L::Number>() || lit->is<L::Date>() || lit->is<L::Time>() ||
                       lit->is<L::Timestamp>() || lit->is<L::Datetime>();
    return value ? ShownValue::Value : ShownValue::Unknown;
  }
  if (const ast::Cast* cast = cast_record(*x)) return shown_value_of_type(cast->to);
  if (kTruths.has(x->kind())) return ShownValue::Truth;
  if ((kArithmetic | kNumberCalls | kDateCalls).has(x->kind())) return ShownValue::Value;
  // A searched CASE whose results are all numbers or dates the text shows
  // (a missing ELSE is NULL): the clock of a number, a bound's index.
  if (const auto* c = x->get_if<K::Case>(); c && !c->operand && !c->whens.empty()) {
    const auto value = [](const Expression& r) {
      return r.is(K::Null) || shown_value(r) == ShownValue::Value;
    };
    const bool all = std::ranges::all_of(c->whens, [&](const auto& w) { return value(std::get<1>(w)); }) &&
                     (!c->else_ || value(*c->else_));
    return all ? ShownValue::Value : ShownValue::Unknown;
  }
  if (const auto* f = x->get_if<K::Function>(); f && f->qualified_name.empty()) {
    const bool value =
        std::ranges::any_of(kValueCallNames, [&](std::string_view n) { return word_equal(f->name, n); });
    return value ? ShownValue::Value : ShownValue::Unknown;
  }
  return ShownValue::Unknown;
}

// The kinds of the text calls whose argument the step below may cast.
constexpr KindSet kTextCallKinds{K::Upper,  K::Lower,      K::Trim,     K::LTrim, K::RTrim, K::Reverse,
                                 K::Length, K::ByteLength, K::Function, K::Lpad,  K::Rpad};

// A source whose text calls read a number or a date as its text, for a
// target whose calls take a text only: an argument the text shows to be
// a number, a date or a truth value is cast to VARCHAR, which gives the
// text the source reads (LOWER(price * 2) of DECIMAL(10, 2) values is
// '25.00' on both; a whole DOUBLE aside, which DuckDB writes with a
// fraction). A column or a parameter of a type the text does not show is
// kept as written. The rules after the step read the call with the cast
// argument.
bool text_calls_cast_arguments(const NormalizationContext& c) {
  return !c.same_pair() && source_row(c).text_calls_read_values_as_text &&
         target_row(c).text_calls_take_text_only;
}

// The argument of a text call that the step casts: one the text shows to
// be a number, a date or a truth value; nullptr for any other node and for
// an argument that may be a text (a column whose type the text does not
// show is kept as written, as a division of columns is).
//
// The text padded by LPAD or RPAD is a number more often than not (a zero-
// padded id or count): there any operand not shown to be a text (a column,
// a subquery, a call of unknown type) is cast too; CAST of a text to
// VARCHAR gives it back as it was. A literal is left to the rules that
// write it as the text the source reads, and NULL stays NULL.
Expression* argument_to_cast(Expression& node, const NormalizationContext& c) {
  Expression* arg = text_call_argument(node, target_row(c).lengths_take_text_only);
  if (arg == nullptr) return nullptr;
  if (shown_value(*arg) != ShownValue::Unknown) return arg;
  if (!padded_text(node)) return nullptr;
  const Expression* x = arg;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (x->is(K::Literal) || x->is(K::Null) || operand_shows_text(*x)) return nullptr;
  return arg;
}

// The text the source's call reads of the argument: a number's or a date's
// is its cast to VARCHAR; a truth value reads as 1 or 0, where the
// targets write true and false.
Expression argument_as_text(Expression arg) {
  if (shown_value(arg) == ShownValue::Truth)
    arg = make_cast(std::move(arg), ast::DataType{ast::DataType::Int{}});
  return make_cast(std::move(arg), ast::DataType{ast::DataType::VarChar{}});
}

constexpr KindSet kEveryKind = [] {
  KindSet every;
  for (std::size_t k = 0; k < kKindCount; ++k) every.add(static_cast<Kind>(k));
  return every;
}();

// A set of few kinds as the words of it that hold one (`KindSet::word`):
// a test of it against a set reads those words alone.
struct SparseKinds {
  std::array<std::uint64_t, KindSet::kWords> bits{};
  std::array<std::uint8_t, KindSet::kWords> at{};
  std::size_t count = 0;

  SparseKinds() = default;
  explicit SparseKinds(const KindSet& kinds) {
    for (std::size_t i = 0; i < KindSet::kWords; ++i) {
      if (kinds.word(i) == 0) continue;
      bits[count] = kinds.word(i);
      at[count++] = static_cast<std::uint8_t>(i);
    }
  }
  bool meets(const KindSet& kinds) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (kinds.word(at[i]) & bits[i]) return true;
    }
    return false;
  }
};

// The kinds of node that `normalize_node_noting` may change, or count as
// edited, for the pair (`kinds`): every kind where the source has a step of its own;
// otherwise the kinds of the pair rules and routing rows that admit the
// pair, the casts (their type names), the owners of ORDER BY lists where
// the pair places NULLs, and the kinds of the last step. A node of any
// other kind comes back from it as it was.
struct PairPlan {
  KindSet kinds;
  // The owners of ORDER BY lists that no other step of the pair looks at:
  // for a node of these kinds the step is the rows of its ORDER BY
  // elements alone.
  KindSet sort_keys_only;
  // Whether a row of ORDER BY elements admits the pair.
  bool sort_keys = false;
  // The target places NULLs by an extra sort key.
  bool extra_key = false;
  // The source has a step of its own for every node.
  bool own_step = false;
  // Of `kinds`, those a routing row admits for the pair, and those of the
  // last step: `route` and the last step pass by a node of any other kind.
  KindSet routed;
  KindSet last_step;
  // The kinds whose arguments are read as the source reads them.
  KindSet source_arguments;
  // Whether the pair casts the arguments of text calls (`text_calls_cast_arguments`).
  bool text_calls_cast = false;
  // `kinds` but the query kinds of `sort_keys_only` whose only ORDER BY
  // lists are their clause's and a select's named windows: what a tree
  // without such lists may hold that the pair changes.
  KindSet kinds_without_order_clauses;
  // The forms of literal the pair's steps look at (`TreeFacts::literal_forms`),
  // and `kinds` and `kinds_without_order_clauses` without `Literal` where
  // that is not every form: the facts of a tree are tested against these,
  // a literal counting only in a form the steps look at.
  std::uint32_t literal_forms = ~std::uint32_t{0};
  KindSet held_kinds;
  KindSet held_kinds_without_order_clauses;
  // The kinds of `kinds` that only routing rows that apply where the tree
  // holds one of some kinds (`NodeRow::needs`), pair rules that apply where
  // it holds some kinds or forms (`PairRule::needs`, `PairRule::needs_forms`)
  // and the rows of a call's own ORDER BY keys (`Ordered`) look at, with the
  // kinds and forms they need: apart from the two sets above, a node of them
  // counts in the facts only beside a node of the kinds it needs or in a
  // tree holding one of the forms.
  struct Needing {
    KindSet kinds;
    KindSet needs;
    std::uint32_t forms = 0;
  };
  std::vector<Needing> needing;
  // Every kind and every form some entry of `needing` needs: a tree that
  // holds none of them holds no node of `needing` that counts. With the
  // kinds each entry needs, as the few words they take.
  KindSet needed;
  std::uint32_t needed_forms = 0;
  SparseKinds needed_words;
  std::vector<SparseKinds> needing_words;
  // The two sets above with the kinds of `needing`: a tree none of whose
  // kinds is here holds nothing the pair changes but literals.
  KindSet held_or_needing;
  KindSet held_or_needing_without_order_clauses;
};

// The query kinds whose only lists of ORDER BY elements are their ORDER BY
// clause and, for a select, its named windows, and UPDATE and DELETE, whose
// only list is their ORDER BY clause: the facts of a tree count such a
// clause as `OrderBy` and named windows as `Window`.
constexpr KindSet kClauseOrderOwners{K::Select,   K::Union,  K::Intersect, K::Except,
                                     K::Subquery, K::Update, K::Delete};

// `kinds` but those of `drop`.
KindSet kinds_apart_from(const KindSet& kinds, const KindSet& drop) {
  KindSet out;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<Kind>(k);
    if (kinds.has(kind) && !drop.has(kind)) out.add(kind);
  }
  return out;
}

// The plan's kinds (all but the sets the facts are tested against).
PairPlan kinds_of_pair(const NormalizationContext& c) {
  PairPlan plan;
  plan.sort_keys = sort_keys_routed(c);
  plan.extra_key = target_row(c).nulls_order_by_extra_key;
  plan.own_step = source_row(c).own_node_step && !c.same_pair();
  plan.source_arguments = source_argument_kinds(c);
  plan.text_calls_cast = text_calls_cast_arguments(c);
  plan.routed = routed_kinds_of_pair(c);
  plan.last_step = last_step_kinds(c);
  if (plan.own_step) {
    plan.kinds = kEveryKind;
    plan.kinds_without_order_clauses = kEveryKind;
    return plan;
  }
  const KindSet others = plan.routed | plan.last_step | KindSet{K::Cast, K::TryCast, K::SafeCast} |
                         pair_rule_kinds(c) | plan.source_arguments |
                         (text_calls_cast_arguments(c) ? kTextCallKinds : KindSet{});
  plan.kinds = others;
  if (plan.extra_key || plan.sort_keys) plan.kinds = plan.kinds | kOrderListOwners;
  plan.kinds_without_order_clauses = plan.kinds;
  if (plan.extra_key || !plan.sort_keys) return plan;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<Kind>(k);
    if (kOrderListOwners.has(kind) && !others.has(kind)) plan.sort_keys_only.add(kind);
  }
  KindSet clause_only;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<Kind>(k);
    if (kClauseOrderOwners.has(kind) && plan.sort_keys_only.has(kind)) clause_only.add(kind);
  }
  plan.kinds_without_order_clauses = kinds_apart_from(plan.kinds, clause_only);
  return plan;
}

// The forms of literal the steps of the pair look at: the timestamp
// literal rule's, the routing rows' (`routed_literal_forms_of_pair`), and
// every form where another step looks at literals.
std::uint32_t literal_forms_of_pair(const NormalizationContext& c, const PairPlan& plan) {
  constexpr std::uint32_t kEveryForm = ~std::uint32_t{0};
  if (plan.own_step) return kEveryForm;
  const KindSet others = plan.last_step | KindSet{K::Cast, K::TryCast, K::SafeCast} |
                         pair_rule_kinds(c, PairRuleKinds::ButTimestampLiteral) | plan.source_arguments |
                         (plan.text_calls_cast ? kTextCallKinds : KindSet{}) |
                         (plan.extra_key || plan.sort_keys ? kOrderListOwners : KindSet{});
  if (others.has(K::Literal)) return kEveryForm;
  std::uint32_t forms = routed_literal_forms_of_pair(c);
  if (pair_rule_kinds(c).has(K::Literal)) forms |= LiteralFormBit<ast::Literal::Timestamp>::kBit;
  return forms;
}

// The owners of ORDER BY lists whose only list is a call's own keys, which
// the facts count (`call_order_kinds`; a window function's window is not
// counted so).
KindSet call_order_owners() {
  KindSet out;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<Kind>(k);
    if (call_order_kinds().has(kind) && kOrderListOwners.has(kind) && kind != K::WindowFunction &&
        kind != K::Select)
      out.add(kind);
  }
  return out;
}

// The kinds of the plan that only routing rows and pair rules needing kinds
// or forms of the tree (`NodeRow::needs`, `PairRule::needs`,
// `PairRule::needs_forms`) and the rows of a call's own ORDER BY keys (which
// need `Ordered`) look at, by the kinds and forms they need
// (`PairPlan::needing`); beside a pair rule, the rows of an UPDATE's or
// DELETE's ORDER BY clause, which need `OrderBy`.
std::vector<PairPlan::Needing> needing_of_pair(const NormalizationContext& c, const PairPlan& plan) {
  std::vector<PairPlan::Needing> out;
  if (plan.own_step) return out;
  const KindSet others = plan.last_step | KindSet{K::Cast, K::TryCast, K::SafeCast} |
                         pair_rule_kinds(c, PairRuleKinds::NotNeedingFacts) | plan.source_arguments |
                         (plan.text_calls_cast ? kTextCallKinds : KindSet{});
  const bool order_lists = plan.extra_key || plan.sort_keys;
  const KindSet call_owners = call_order_owners();
  const std::vector<std::pair<Kind, KindSet>> routed = routed_kinds_needing(c);
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<Kind>(k);
    if (!plan.kinds.has(kind) || others.has(kind) || kind == K::Literal) continue;
    KindSet needs;
    if (plan.routed.has(kind)) {
      const auto found =
          std::find_if(routed.begin(), routed.end(), [&](const auto& r) { return r.first == kind; });
      if (found == routed.end()) continue;
      needs = found->second;
    }
    const RuleNeeds rule_needs = pair_rule_needs(c, kind);
    if (order_lists && kOrderListOwners.has(kind)) {
      if (call_owners.has(kind)) {
        needs.add(K::Ordered);
      } else if (rule_needs.any && (kind == K::Update || kind == K::Delete)) {
        needs.add(K::OrderBy);
      } else if ((!needs.empty() || rule_needs.any) && kClauseOrderOwners.has(kind)) {
        // A query that routing rows or pair rules needing kinds or forms
        // look at: its only ORDER BY lists are its clause's and a select's
        // named windows.
        needs.add(K::OrderBy);
        needs.add(K::Window);
      } else {
        continue;
      }
    }
    needs = needs | rule_needs.kinds;
    // A kind that only a rule needing what no tree holds looks at needs
    // nothing a tree may hold: its entry never counts.
    if (needs.empty() && !rule_needs.any) continue;
    // Kinds that need the same kinds and forms share an entry.
    const auto same = std::find_if(out.begin(), out.end(), [&](const PairPlan::Needing& e) {
      return e.needs == needs && e.forms == rule_needs.forms;
    });
    if (same == out.end()) {
      out.push_back({KindSet{kind}, needs, rule_needs.forms});
    } else {
      same->kinds.add(kind);
    }
  }
  return out;
}

PairPlan plan_of_pair(DialectType source, DialectType target) {
  const NormalizationContext c{false, source, target, nullptr};
  PairPlan plan = kinds_of_pair(c);
  plan.literal_forms = literal_forms_of_pair(c, plan);
  plan.needing = needing_of_pair(c, plan);
  KindSet apart;
  for (const PairPlan::Needing& entry : plan.needing) {
    apart = apart | entry.kinds;
    plan.needed = plan.needed | entry.needs;
    plan.needed_forms |= entry.forms;
    plan.needing_words.emplace_back(entry.needs);
  }
  plan.needed_words = SparseKinds(plan.needed);
  if (plan.literal_forms != ~std::uint32_t{0}) apart.add(K::Literal);
  plan.held_kinds = kinds_apart_from(plan.kinds, apart);
  plan.held_kinds_without_order_clauses = kinds_apart_from(plan.kinds_without_order_clauses, apart);
  plan.held_or_needing = plan.held_kinds;
  plan.held_or_needing_without_order_clauses = plan.held_kinds_without_order_clauses;
  for (const PairPlan::Needing& entry : plan.needing) {
    plan.held_or_needing = plan.held_or_needing | entry.kinds;
    plan.held_or_needing_without_order_clauses = plan.held_or_needing_without_order_clauses | entry.kinds;
  }
  return plan;
}

// Whether the source names its one-row table otherwise than the target: its
// references are renamed over the whole tree.
bool renames_one_row_table(const NormalizationContext& c) {
  const auto& one_row = source_row(c).one_row_table;
  return !one_row.name.empty() && target_row(c).one_row_table.name != one_row.name;
}

// `plan_of_pair` of every pair, worked out once.
const PairPlan& pair_plan(const NormalizationContext& c) {
  static const std::vector<PairPlan> table = [] {
    std::vector<PairPlan> t;
    t.reserve(kDialectCount * kDialectCount);
    for (std::size_t s = 0; s < kDialectCount; ++s) {
      for (std::size_t w = 0; w < kDialectCount; ++w)
        t.push_back(plan_of_pair(static_cast<DialectType>(s), static_cast<DialectType>(w)));
    }
    return t;
  }();
  return table[static_cast<std::size_t>(c.source) * kDialectCount + static_cast<std::size_t>(c.target)];
}

// Whether the node holds an ORDER BY list of its own, or a window's.
bool holds_order_lists(Expression& node) {
  if (const OwnOrder own = own_order_by(node); own.items && !own.items->empty()) return true;
  if (const auto* w = node.get_if<K::WindowFunction>(); w && !w->over.order_by.empty()) return true;
  return named_windows(node) != nullptr;
}

// A node every step passes by: one that keeps its source dialect's
// reading, or a call of a qualified name.
bool passed_by(const Expression& node) {
  if (node_source_dialect(node)) return true;
  const auto* f = node.get_if<K::Function>();
  return f && !f->qualified_name.empty();
}

// One node; `kept` says that it comes back as it was handed in. A step that
// may edit the node counts as an edit even when it finds nothing to do.
// `reshaped` says that it may come back with other nodes or fields than
// the flags of its ORDER BY elements, which alone keep every node in its
// place. `plan` is the pair's (`pair_plan`).
Result<Expression> normalize_node_noting(Expression node, const NormalizationContext& c, const PairPlan& plan,
                                         bool& kept, bool& reshaped, ChangeTrace* trace) {
  kept = false;
  reshaped = true;
  if (passed_by(node)) {
    kept = true;
    reshaped = false;
    return node;
  }
  bool may_edit = false;
  if (plan.own_step) {
    may_edit = true;
    TW_TRY(node, source_row(c).own_node_step(std::move(node), c.target));
  }
  // The arguments as the source reads them, before any other step reads
  // them.
  if (plan.source_arguments.has(node.kind())) {
    bool read = false;
    TW_TRY(node, read_source_arguments(std::move(node), c, read));
    if (read && trace) trace->rule("pair.source_arguments");
    may_edit = may_edit || read;
  }
  // The NULL placement of the node's ORDER BY lists, before any rule
  // rebuilds the node (MySQL's keys come after them, below).
  const bool extra_key = plan.extra_key;
  const bool owns_order = kOrderListOwners.has(node.kind());
  bool sorted = false;
  if (!extra_key) {
    if (owns_order && plan.sort_keys) order_lists(node, c, sorted, trace);
  } else if (owns_order && holds_order_lists(node)) {
    may_edit = true;
  }
  if (node.is(K::Cast) || node.is(K::TryCast) || node.is(K::SafeCast)) {
    may_edit = true;
    TW_CHECK(normalize_cast_type(shared_record<ast::Cast>(node).to, c));
  }
  if (plan.text_calls_cast) {
    if (Expression* arg = argument_to_cast(node, c)) {
      may_edit = true;
      *arg = argument_as_text(std::move(*arg));
    }
  }
  // Whether a rewrite was asked that may edit a node it gives nothing for.
  bool tried = false;
  if (auto r = first_pair_rewrite(node, c, tried, trace)) return std::move(*r);
  may_edit = may_edit || tried;
  if (extra_key) TW_CHECK(mysql_null_placement(node, c));
  const Route r = route(node, c);
  if (r.category != Category::None) return run_route_traced(r, std::move(node), c, trace);
  if (!plan.last_step.has(node.kind())) {
    kept = !may_edit && !sorted;
    reshaped = may_edit;
    return node;
  }
  bool last_kept = false;
  TW_TRY(node, normalize_postgres_interval(std::move(node), c, &last_kept));
  kept = last_kept && !may_edit && !sorted;
  reshaped = !last_kept || may_edit;
  return node;
}

// Whether `normalize_node_noting` may give a node of the plan's kinds back
// other than it came, or count it as edited, read without changing
// anything: false only where each of its steps passes the node by. A node
// that every step passes by (`passed_by`, asked after this, as it seldom
// matters) comes back as it was whatever this says. Keep the two together.
bool may_change(const Expression& node, const NormalizationContext& c, const PairPlan& plan) {
  const Kind kind = node.kind();
  if (plan.own_step) return true;
  // The ORDER BY lists are only read here.
  if (kOrderListOwners.has(kind)) {
    auto& owner = const_cast<Expression&>(node);
    if (plan.extra_key ? holds_order_lists(owner) : plan.sort_keys && order_lists_may_change(owner, c))
      return true;
  }
  if (kind == K::Cast || kind == K::TryCast || kind == K::SafeCast) return true;
  if (plan.source_arguments.has(kind) && source_arguments_may_change(node, c)) return true;
  if (plan.text_calls_cast && kTextCallKinds.has(kind) && argument_to_cast(const_cast<Expression&>(node), c))
    return true;
  if (pair_rule_may_apply(node, c)) return true;
  if (plan.routed.has(kind) && route(node, c).category != Category::None) return true;
  return plan.last_step.has(kind) && last_step_may_change(node, c);
}

// What a read of the tree before the walk finds: a node that may change
// (`walk`), or else the owners of ORDER BY lists whose elements a row
// takes and of which nothing else may change, in the order read (none: the
// tree stays as it came).
struct Look {
  bool walk = false;
  std::array<Expression*, 8> owners{};
  std::size_t count = 0;
};

// The read before the walk. The walk is spared where no node may change,
// and where only the elements of ORDER BY lists change: the rows of an
// element read and set nothing but the element's own fields, so the lists
// are settled where they stand. `tree` is the caller's and does not change
// while it is read. Each node is read before the nodes below it, in no
// other order, so the children are taken as they are collected.
// With `root_only`, nothing below the root can stop the read (the facts
// show it), so the root alone is read.
Look look_at_tree(Expression& tree, const NormalizationContext& c, const PairPlan& plan, bool root_only) {
  Look look;
  tree_detail::WalkBuffer buffer;
  std::vector<const Expression*>& stack = buffer.list();
  stack.push_back(&tree);
  while (!stack.empty()) {
    const Expression& node = *stack.back();
    stack.pop_back();
    const Kind kind = node.kind();
    if (!root_only && !kChildlessKinds.has(kind)) collect_children(node, stack);
    if (!plan.kinds.has(kind)) continue;
    if (!plan.sort_keys_only.has(kind)) {
      if (!may_change(node, c, plan) || passed_by(node)) continue;
      look.walk = true;
      return look;
    }
    auto& owner = const_cast<Expression&>(node);
    if (!order_lists_may_change(owner, c) || passed_by(node)) continue;
    if (look.count == look.owners.size()) {
      look.walk = true;
      return look;
    }
    look.owners[look.count++] = &owner;
  }
  return look;
}

// Whether `kinds` hold a kind of `plan.needing` and the tree one of the kinds
// or forms that kind needs. Apart from `may_hold_work`, which most pairs
// pass through without it.
[[gnu::noinline]] bool holds_needed_kinds(const TreeFacts& held, const KindSet& kinds, const PairPlan& plan) {
  if (!plan.needed_words.meets(held.kinds) && !(held.forms & plan.needed_forms)) return false;
  for (std::size_t i = 0; i < plan.needing.size(); ++i) {
    const PairPlan::Needing& entry = plan.needing[i];
    if ((plan.needing_words[i].meets(held.kinds) || (held.forms & entry.forms)) &&
        kinds.intersects(entry.kinds))
      return true;
  }
  return false;
}

// Whether a tree whose facts are `held` (gathered over the same children as
// the read before the walk) may hold a node that the read stops at, among
// the kinds `kinds` (the facts' kinds, or those below the root): a node of
// the plan's kinds, where a query whose ORDER BY lists are all that the
// pair looks at counts only if the tree holds such lists, a node that only
// rows needing other kinds or forms look at only if the tree holds one of
// those (`PairPlan::needing`), and a literal only in a form the pair looks
// at.
[[gnu::always_inline]] inline bool may_hold_work(const TreeFacts& held, const KindSet& kinds,
                                                 const PairPlan& plan) {
  const bool order_lists = held.kinds.has(K::OrderBy) || held.kinds.has(K::Window);
  if (kinds.intersects(order_lists ? plan.held_or_needing : plan.held_or_needing_without_order_clauses)) {
    if (kinds.intersects(order_lists ? plan.held_kinds : plan.held_kinds_without_order_clauses)) return true;
    if (holds_needed_kinds(held, kinds, plan)) return true;
  }
  const KindSet& looked_at = order_lists ? plan.kinds : plan.kinds_without_order_clauses;
  return looked_at.has(K::Literal) && kinds.has(K::Literal) && (held.literal_forms & plan.literal_forms) != 0;
}

// What the nodes handed back by the rules bring into a tree of known facts:
// the facts of each such node's subtree as a whole, with what its place
// adds, as the pass driver takes them for its node rows. Added to the facts
// known before the walk, they name every kind the tree then holds, and the
// measure raised by them is no less than the tree's (each node handed back
// adds at most its own nodes, and lengthens a path by at most its own
// depth and the level of a connector chain it may break). Past `limit`
// nodes measured, the tree is better measured again as a whole: nothing is
// then said.
class BroughtFacts {
 public:
  explicit BroughtFacts(std::uint64_t limit) : limit_(limit) {}

  void add(const Expression& node, Kind handed) {
    if (given_up_) return;
    TreeFacts below;
    measure_kinds_below_root(node, below);
    kinds_ = kinds_ | below.kinds;
    literal_forms_ |= below.literal_forms;
    forms_ |= below.forms | forms_in_place_of(node.kind());
    call_names_ |= below.call_names;
    added_.nodes += below.measure.nodes;
    added_.depth += below.measure.depth + 1;
    // A node given back for a truth value may stand where a condition is
    // read (its root is taken as a value by the measure).
    if (kTruthValuedKinds.has(handed)) kinds_.add(kMisplacedTruthKind);
    // A truth value handed back may be an aggregate's argument.
    if (kAggregatedTruthRoots.has(node.kind())) kinds_.add(kAggregatedTruthKind);
    given_up_ = added_.nodes > limit_;
  }

  // Sets `out`, a change that says nothing, to the change over `held`, the
  // facts before the walk: the kinds not already below its root are named.
  // Left saying nothing where too many nodes were measured or there are more
  // kinds than the change has room for.
  void tell(const TreeFacts& held, FactsChange& out) const {
    if (given_up_) return;
    FactsChange change;
    change.known = true;
    for (std::size_t w = 0; w < KindSet::kWords && change.known; ++w) {
      for (std::uint64_t bits = kinds_.word(w) & ~held.kinds_below.word(w); bits != 0; bits &= bits - 1)
        change.add(static_cast<Kind>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
    }
    if (!change.known) return;
    change.nodes = added_.nodes;
    change.depth = added_.depth;
    change.forms_counted = true;
    change.literal_forms = literal_forms_;
    change.forms = forms_;
    change.call_names = call_names_;
    out = change;
  }

 private:
  std::uint64_t limit_;
  bool given_up_ = false;
  KindSet kinds_;
  std::uint32_t literal_forms_ = 0;
  std::uint32_t forms_ = 0;
  std::uint64_t call_names_ = 0;
  AstMeasure added_;
};

class NodeDriver final : public NodeCallback {
 public:
  NodeDriver(const NormalizationContext& c, const PairPlan& plan, ChangeTrace* trace, BroughtFacts* brought)
      : c_(c), plan_(plan), trace_(trace), brought_(brought) {
    look_only_at(plan.kinds);
  }
  Result<Expression> operator()(Expression node) override {
    bool kept = false;
    bool reshaped = false;
    const Kind handed = node.kind();
    Result<Expression> out = normalize_node_noting(std::move(node), c_, plan_, kept, reshaped, trace_);
    edited = edited || !kept;
    if (reshaped && brought_ && out.ok()) brought_->add(*out, handed);
    return out;
  }
  // Whether a node may have come back other than it was handed in.
  bool edited = false;

 private:
  const NormalizationContext& c_;
  const PairPlan& plan_;
  ChangeTrace* trace_;
  BroughtFacts* brought_;
};

}  // namespace

Result<Expression> normalize_node(Expression node, const NormalizationContext& c) {
  bool kept = false;
  bool reshaped = false;
  if (c.built) return normalize_node_noting(std::move(node), c, pair_plan(c), kept, reshaped, nullptr);
  NormalizationContext built = c;
  built.built = true;
  return normalize_node_noting(std::move(node), built, pair_plan(built), kept, reshaped, nullptr);
}

Result<Expression> normalize_node_as_read(Expression node, const NormalizationContext& c) {
  bool kept = false;
  bool reshaped = false;
  return normalize_node_noting(std::move(node), c, pair_plan(c), kept, reshaped, nullptr);
}

Result<Expression> normalize_between_dialects(Expression tree, DialectType source, DialectType target,
                                              bool strict, std::optional<std::uint64_t> node_budget,
                                              bool* edited, ChangeTrace* trace, const TreeFacts* held,
                                              bool* same_nodes, std::vector<Refusal>* refusals,
                                              FactsChange* said) {
  TW_CHECK(normalize_in_place(tree, source, target, strict, node_budget, edited, trace, held, same_nodes,
                              refusals, said));
  return tree;
}

PairWork normalization_work_of_pair(DialectType source, DialectType target) {
  const NormalizationContext c{false, source, target, nullptr};
  PairWork out;
  const StatementKinds statement = statement_kinds_of_pair(c);
  if (renames_one_row_table(c) || statement.any) {
    out.any = true;
    return out;
  }
  // What `may_hold_work` asks of the facts, each of its tests met by one of
  // these: the kinds the pair changes, where a query's ORDER BY lists count
  // only beside the clauses that hold them; for a kind that counts only
  // beside kinds or forms it needs, those; a literal's forms.
  const PairPlan& plan = pair_plan(c);
  out.kinds = statement.kinds | plan.held_kinds_without_order_clauses;
  out.forms = statement.forms;
  if (plan.held_kinds != plan.held_kinds_without_order_clauses) {
    out.kinds.add(K::OrderBy);
    out.kinds.add(K::Window);
  }
  for (const PairPlan::Needing& entry : plan.needing) {
    out.kinds = out.kinds | entry.needs;
    out.forms |= entry.forms;
  }
  if (plan.kinds.has(K::Literal)) out.literal_forms = plan.literal_forms;
  return out;
}

Status normalize_in_place(Expression& tree, DialectType source, DialectType target, bool strict,
                          std::optional<std::uint64_t> node_budget, bool* edited, ChangeTrace* trace,
                          const TreeFacts* held, bool* same_nodes, std::vector<Refusal>* refusals,
                          FactsChange* said, std::vector<Refusal>* worded) {
  if (same_nodes) *same_nodes = false;
  NormalizationBudget budget{node_budget, 0};
  const NormalizationContext c{strict, source, target, &budget, refusals, worded};
  bool statement_edited = false;
  if (renames_one_row_table(c)) {
    statement_edited = true;
    const auto& one_row = source_row(c).one_row_table;
    TW_CHECK(normalize_one_row_table(tree, one_row.name, one_row.label, target));
  }
  TW_CHECK(normalize_statement(tree, c, statement_edited));
  const PairPlan& plan = pair_plan(c);
  // The statement pass may have changed what the tree holds: the kinds
  // known before it then tell nothing.
  const bool facts_hold = held && !statement_edited;
  if (facts_hold && !may_hold_work(*held, held->kinds, plan)) {
    if (edited) *edited = false;
    return {};
  }
  const bool root_only = facts_hold && !may_hold_work(*held, held->kinds_below, plan);
  if (root_only && plan.sort_keys_only.has(tree.kind()) && !passed_by(tree)) {
    // Only the root's ORDER BY lists may change: they are settled where
    // they stand without a read before, as an element with nothing to
    // settle is left as it was.
    bool routed = false;
    order_lists(tree, c, routed, trace);
    if (edited) *edited = routed;
    if (same_nodes) *same_nodes = true;
    return {};
  }
  const Look look = look_at_tree(tree, c, plan, root_only);
  if (!look.walk) {
    // An owner read after another is never above it: settled in reverse,
    // each list is settled after the lists below it, as the walk would.
    bool routed = false;
    for (std::size_t i = look.count; i-- > 0;) order_lists(*look.owners[i], c, routed, trace);
    if (edited) *edited = statement_edited || routed;
    if (same_nodes) *same_nodes = !statement_edited;
    return {};
  }
  // Every node is visited, each after its children (the ORDER BY elements
  // through the nodes that own their lists); only the nodes of the kinds the
  // pair may change are handed to the driver.
  // Where the facts hold, what the rules bring in is measured as they hand
  // nodes back, up to as many nodes as the tree had.
  std::optional<BroughtFacts> brought;
  if (said && facts_hold) brought.emplace(held->measure.nodes);
  NodeDriver driver(c, plan, trace, brought ? &*brought : nullptr);
  Result<Expression> out = stack::grow_stack(
      [&]() -> Result<Expression> { return transform_every_node(std::move(tree), driver); });
  if (edited) *edited = statement_edited || driver.edited;
  TW_TRY(tree, std::move(out));
  if (brought) brought->tell(*held, *said);
  return {};
}

}  // namespace tarnwick
