/*
 * Answers questions about one SQL expression node (its main child, second child, list children,
 * name, alias, comments, inferred type, literal class) and compares two trees without regard to
 * positions. A query first uses the node's kind, often through a kind set, to decide which field
 * answers it. `scan` then walks the node's record once and gathers pointers to the fields of
 * interest by name. The pointers, views and spans handed out borrow from the node, so they hold
 * only while it lives unchanged. Comparison is a separate recursion: `same_expression` checks
 * kinds, `same_payload` recovers the record type, and `same` descends through the members and back
 * into `same_expression`.
 */
#include "node_access.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "expressions/nodes.h"
#include "expressions/record_traits.h"
#include "expressions/with_record.h"
#include "stack.h"

namespace tarnwick::python {

namespace {

// ------------------------------------------------------------ kind sets

using KindSet = std::array<bool, kKindCount>;

// Runs at compile time for the tables below, so a kind whose value is not below `kKindCount` stops
// the build. Listing a kind twice has no effect, and the order of the list does not matter.
constexpr KindSet kind_set(std::initializer_list<Kind> kinds) {
  KindSet set{};
  for (Kind k : kinds) set[static_cast<std::size_t>(k)] = true;
  return set;
}

// A plain array lookup without a range check: it relies on the value of `k` being below
// `kKindCount`.
constexpr bool in(const KindSet& set, Kind k) { return set[static_cast<std::size_t>(k)]; }

// Binary operators: primary child `left`, secondary child `right`.
constexpr KindSet kBinaryOperators = kind_set({
    Kind::And,
    Kind::Or,
    Kind::Add,
    Kind::Sub,
    Kind::Mul,
    Kind::Div,
    Kind::Mod,
    Kind::Eq,
    Kind::Neq,
    Kind::Lt,
    Kind::Lte,
    Kind::Gt,
    Kind::Gte,
    Kind::Like,
    Kind::ILike,
    Kind::Match,
    Kind::BitwiseAnd,
    Kind::BitwiseOr,
    Kind::BitwiseXor,
    Kind::Concat,
    Kind::Adjacent,
    Kind::TsMatch,
    Kind::PropertyEQ,
    Kind::ArrayContainsAll,
    Kind::ArrayContainedBy,
    Kind::ArrayOverlaps,
    Kind::JSONBContainsAllTopKeys,
    Kind::JSONBContainsAnyTopKeys,
    Kind::JSONBDeleteAtPath,
    Kind::ExtendsLeft,
    Kind::ExtendsRight,
    Kind::Is,
    Kind::MemberOf,
    Kind::NullSafeEq,
    Kind::NullSafeNeq,
    Kind::Glob,
    Kind::BitwiseLeftShift,
    Kind::BitwiseRightShift,
});

// Kinds whose primary child is their `this` (optional for the JSON ones).
constexpr KindSet kThisKinds = kind_set({
    Kind::JSONColumnDef,
    Kind::JSONValue,
    Kind::JSONTable,
    Kind::Subquery,
    Kind::Alias,
    Kind::Cte,
    Kind::WindowFunction,
    Kind::Cast,
    Kind::Not,
    Kind::Neg,
    Kind::BitwiseNot,
    Kind::In,
    Kind::Between,
    Kind::IsNull,
    Kind::Exists,
    Kind::Where,
    Kind::Having,
    Kind::Qualify,
    Kind::Ordered,
    Kind::Upper,
    Kind::Lower,
    Kind::Length,
    Kind::LTrim,
    Kind::RTrim,
    Kind::Reverse,
    Kind::Abs,
    Kind::Power,
    Kind::Sqrt,
    Kind::Cbrt,
    Kind::Ln,
    Kind::Exp,
    Kind::Sign,
    Kind::Date,
    Kind::Time,
    Kind::DateFromUnixDate,
    Kind::UnixDate,
    Kind::UnixSeconds,
    Kind::UnixMillis,
    Kind::UnixMicros,
    Kind::UnixToTimeStr,
    Kind::TimeStrToDate,
    Kind::DateToDi,
    Kind::DiToDate,
    Kind::TsOrDiToDi,
    Kind::TsOrDsToDatetime,
    Kind::TsOrDsToTimestamp,
    Kind::YearOfWeek,
    Kind::YearOfWeekIso,
    Kind::NullIf,
    Kind::IfNull,
    Kind::Nvl,
    Kind::TryCast,
    Kind::SafeCast,
    Kind::Sum,
    Kind::Avg,
    Kind::Min,
    Kind::Max,
    Kind::ArrayAgg,
    Kind::CountIf,
    Kind::Stddev,
    Kind::StddevPop,
    Kind::StddevSamp,
    Kind::Variance,
    Kind::VarPop,
    Kind::VarSamp,
    Kind::Median,
    Kind::Mode,
    Kind::First,
    Kind::Last,
    Kind::AnyValue,
    Kind::ApproxDistinct,
    Kind::ApproxCountDistinct,
    Kind::LogicalAnd,
    Kind::LogicalOr,
    Kind::Skewness,
    Kind::BitwiseCount,
    Kind::ArrayConcatAgg,
    Kind::ArrayUniqueAgg,
    Kind::BoolXorAgg,
    Kind::Contains,
    Kind::StartsWith,
    Kind::EndsWith,
    Kind::Initcap,
    Kind::Ascii,
    Kind::Chr,
    Kind::Soundex,
    Kind::Levenshtein,
    Kind::ByteLength,
    Kind::Hex,
    Kind::LowerHex,
    Kind::Unicode,
    Kind::ModFunc,
    Kind::Radians,
    Kind::Degrees,
    Kind::Sin,
    Kind::Cos,
    Kind::Tan,
    Kind::Asin,
    Kind::Acos,
    Kind::Atan,
    Kind::Atan2,
    Kind::IsNan,
    Kind::IsInf,
    Kind::IntDiv,
    Kind::Year,
    Kind::Month,
    Kind::Day,
    Kind::Hour,
    Kind::Minute,
    Kind::Second,
    Kind::DayOfWeek,
    Kind::DayOfWeekIso,
    Kind::DayOfMonth,
    Kind::DayOfYear,
    Kind::WeekOfYear,
    Kind::Quarter,
    Kind::AddMonths,
    Kind::MonthsBetween,
    Kind::NextDay,
    Kind::Epoch,
    Kind::EpochMs,
    Kind::TimeStrToUnix,
    Kind::SHA,
    Kind::SHA1Digest,
    Kind::TimeToUnix,
    Kind::ArrayLength,
    Kind::ArraySize,
    Kind::Cardinality,
    Kind::ArrayContains,
    Kind::ArrayPosition,
    Kind::ArrayAppend,
    Kind::ArrayPrepend,
    Kind::ArrayReverse,
    Kind::ArrayDistinct,
    Kind::Explode,
    Kind::ExplodeOuter,
    Kind::ArrayFlatten,
    Kind::ArrayCompact,
    Kind::ArrayUnion,
    Kind::ArrayExcept,
    Kind::ArrayRemove,
    Kind::ToArray,
    Kind::StarMap,
    Kind::MapFromEntries,
    Kind::MapFromArrays,
    Kind::MapKeys,
    Kind::MapValues,
    Kind::MapContainsKey,
    Kind::ElementAt,
    Kind::JsonArrayLength,
    Kind::JsonKeys,
    Kind::JsonType,
    Kind::ParseJson,
    Kind::ToJson,
    Kind::JsonMergePatch,
    Kind::Typeof,
    Kind::BitwiseAndAgg,
    Kind::BitwiseOrAgg,
    Kind::BitwiseXorAgg,
    Kind::Paren,
    Kind::Annotated,
    Kind::Int64,
    Kind::JSONBContains,
    Kind::JSONBExtract,
    Kind::JSONBool,
    Kind::MD5NumberLower64,
    Kind::MD5NumberUpper64,
    Kind::DateStrToDate,
    Kind::DateToDateStr,
});

// Binary function kinds: secondary child `expression`.
constexpr KindSet kExpressionKinds = kind_set({
    Kind::Power,         Kind::UnixToTimeStr,  Kind::NullIf,        Kind::IfNull,        Kind::Nvl,
    Kind::Contains,      Kind::StartsWith,     Kind::EndsWith,      Kind::Levenshtein,   Kind::ModFunc,
    Kind::Atan2,         Kind::IntDiv,         Kind::AddMonths,     Kind::MonthsBetween, Kind::NextDay,
    Kind::ArrayContains, Kind::ArrayPosition,  Kind::ArrayAppend,   Kind::ArrayPrepend,  Kind::ArrayUnion,
    Kind::ArrayExcept,   Kind::ArrayRemove,    Kind::StarMap,       Kind::MapFromArrays, Kind::MapContainsKey,
    Kind::ElementAt,     Kind::JsonMergePatch, Kind::JSONBContains, Kind::JSONBExtract,
});

// Kinds whose list children are their `expressions`.
constexpr KindSet kExpressionsListKinds = kind_set({
    Kind::Select,
    Kind::In,
    Kind::From,
    Kind::GroupBy,
    Kind::Array,
    Kind::Tuple,
    Kind::Greatest,
    Kind::Least,
    Kind::Coalesce,
    Kind::ArrayFunc,
    Kind::ArrayConcat,
    Kind::ArrayIntersect,
    Kind::ArrayZip,
    Kind::MapConcat,
    Kind::JsonArray,
});

// Kinds that report their trailing comments.
constexpr KindSet kCommentKinds = kind_set({
    Kind::Identifier, Kind::Column,    Kind::Star,       Kind::Subquery, Kind::Alias,     Kind::Cast,
    Kind::TryCast,    Kind::SafeCast,  Kind::Function,   Kind::Paren,    Kind::Annotated, Kind::And,
    Kind::Or,         Kind::Add,       Kind::Sub,        Kind::Mul,      Kind::Div,       Kind::Mod,
    Kind::Eq,         Kind::Neq,       Kind::Lt,         Kind::Lte,      Kind::Gt,        Kind::Gte,
    Kind::BitwiseAnd, Kind::BitwiseOr, Kind::BitwiseXor, Kind::Concat,
});

// ------------------------------------------------------- field scanning

// The fields the questions read, found by their plain-data names in one pass
// over the node's record.
struct Fields {
  // Null means either that the record has no such field or that its optional is empty; readers
  // cannot tell the two apart.
  const Expression* this_ = nullptr;
  const Expression* left = nullptr;
  const Expression* right = nullptr;
  const Expression* expression = nullptr;
  const Expression* source = nullptr;
  // Null only when the record has no list of this name; a list that is present but empty gives a
  // non-null pointer.
  const std::vector<Expression>* expressions = nullptr;
  const std::vector<Expression>* args = nullptr;
  const std::vector<Expression>* arguments = nullptr;
  const std::vector<std::string>* trailing_comments = nullptr;
  const ast::DataType* inferred_type = nullptr;
  // A field called `name` may be a plain string or an identifier. Its type decides whether this
  // pointer or `name_identifier` is set, so a reader must pick the one that fits the node's kind.
  const std::string* name_text = nullptr;
  const ast::Identifier* name_identifier = nullptr;
  const ast::Identifier* alias = nullptr;
};

// Names outside these five are dropped, so a new single-child question needs both a member in
// `Fields` and a branch here.
void single_child(Fields& f, std::string_view name, const Expression* e) {
  if (name == "this") {
    f.this_ = e;
  } else if (name == "left") {
    f.left = e;
  } else if (name == "right") {
    f.right = e;
  } else if (name == "expression") {
    f.expression = e;
  } else if (name == "source") {
    f.source = e;
  }
}

using ::tarnwick::detail::optional_of;

template <class R>
void scan_record(const R& record, Fields& f) {
  // A record that does not list its fields leaves `f` untouched, and each query then sees null
  // pointers.
  if constexpr (detail::FieldRecord<R>) {
    R::fields(record, [&f](FieldInfo info, const auto& member) {
      // Matching is by name, so positional members are passed over.
      if (info.is_positional()) return;
      using M = std::remove_cvref_t<decltype(member)>;
      const std::string_view name = info.name;
      // The branches test the exact member type at compile time. A field with a matching name but
      // another type, such as a boxed node, is not picked up unless it gets a branch of its own.
      if constexpr (std::is_same_v<M, Expression>) {
        single_child(f, name, &member);
      } else if constexpr (optional_of<M, Expression>()) {
        // The pointer goes to the value inside the optional, not to the optional, so callers
        // handle required and optional children alike.
        if (member) single_child(f, name, &*member);
      } else if constexpr (std::is_same_v<M, std::vector<Expression>>) {
        if (name == "expressions") {
          f.expressions = &member;
        } else if (name == "args") {
          f.args = &member;
        } else if (name == "arguments") {
          f.arguments = &member;
        }
      } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
        if (name == "trailing_comments") f.trailing_comments = &member;
      } else if constexpr (optional_of<M, ast::DataType>()) {
        if (name == "inferred_type" && member) f.inferred_type = &*member;
      } else if constexpr (std::is_same_v<M, std::string>) {
        if (name == "name") f.name_text = &member;
      } else if constexpr (std::is_same_v<M, ast::Identifier>) {
        // `name` and `alias` share this type, hence two separate tests; an alias may also be held
        // as an optional identifier, which the next branch covers.
        if (name == "name") f.name_identifier = &member;
        if (name == "alias") f.alias = &member;
      } else if constexpr (optional_of<M, ast::Identifier>()) {
        if (name == "alias" && member) f.alias = &*member;
      }
    });
  }
}

// The result points into the payload of `node`. Scanning a temporary and keeping the result would
// leave dangling pointers.
Fields scan(const Expression& node) {
  Fields f;
  with_record(node, [&f](const auto& record) {
    // A kind whose payload is one boxed node has that node as its `this`.
    if constexpr (std::is_same_v<std::remove_cvref_t<decltype(record)>, Expression>) {
      f.this_ = &record;
    } else {
      scan_record(record, f);
    }
  });
  return f;
}

// The literal's stored text and its class (the index of its alternative).
enum LiteralClass : std::size_t {
  // These values must follow the order of the alternatives in the literal's variant. Inserting an
  // alternative there moves the indexes after it, and these numbers must move with it.
  kString = 0,
  kNumber = 1,
  kHexNumber = 3,
  kNationalString = 6,
  kTripleQuotedString = 11,
  kEscapeString = 12,
  kDollarString = 13,
  kRawString = 14,
};

std::string_view literal_text(const ast::Literal& literal) {
  // Each alternative keeps its text in `_0`. The lambda takes the alternative by reference, so the
  // view points into the literal itself and not into a copy.
  return std::visit([](const auto& alt) -> std::string_view { return alt._0; }, literal.value);
}

// The literal under `node`, or under the `Neg` that `node` is.
const ast::Literal* literal_or_negated(const Expression& node) {
  // The sign is not reported: for `-5` held as a `Neg` over 5, the result is the literal 5. Only
  // one `Neg` is looked through, so a double negation gives null.
  if (const auto* literal = node.get_if<Kind::Literal>()) return literal;
  if (node.is(Kind::Neg)) {
    const Expression* operand = scan(node).this_;
    if (operand != nullptr) return operand->get_if<Kind::Literal>();
  }
  return nullptr;
}

// An optional sign, then one or more decimal digits, within the signed
// 64-bit range.
bool is_decimal_int64(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    // The sign is remembered and cut off because the parse below is unsigned and `std::from_chars`
    // does not accept a leading plus.
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Rejects the empty text as well as a lone sign such as "-".
  if (text.empty()) return false;
  // Rejects "1.5", "1e3" and a second sign as in "+-1" before any parsing.
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // With only digits left, the parse can fail just on overflow, when the number exceeds the
  // unsigned 64-bit range.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  constexpr std::uint64_t kMax = static_cast<std::uint64_t>(INT64_MAX);
  // The negative side reaches one further: "-9223372036854775808" has magnitude `kMax + 1` and
  // passes, while "9223372036854775808" fails. The sum cannot wrap, since it is computed unsigned.
  return negative ? magnitude <= kMax + 1 : magnitude <= kMax;
}

// ------------------------------------------------- equality without spans

template <class T>
bool same(const T& a, const T& b);

// Declared ahead because `same` and `same_expression` call each other.
bool same_expression(const Expression& a, const Expression& b);

template <class R>
bool same_record(const R& a, const R& b) {
  bool result = true;
  R::fields(a, [&](FieldInfo, const auto& member) {
    // The walk over the fields cannot be cut short from here, so once a difference is found the
    // remaining members are visited but not compared.
    if (!result) return;
    using M = std::remove_cvref_t<decltype(member)>;
    // `fields` hands out members of `a` only. Both records have the same type, so a member that
    // lies 16 bytes into `a` has its counterpart 16 bytes into `b`. This needs `fields` to pass
    // references to the real members, never to copies or computed values.
    const std::ptrdiff_t offset = reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&a);
    const M& other = *reinterpret_cast<const M*>(reinterpret_cast<const char*>(&b) + offset);
    result = same(member, other);
  });
  return result;
}

template <class V>
bool same_variant(const V& a, const V& b) {
  // Must come first: `std::get` below throws when the variant does not hold the requested
  // alternative.
  if (a.index() != b.index()) return false;
  return [&]<std::size_t... I>(std::index_sequence<I...>) {
    // The fold turns the run-time index into a compile-time one. With three alternatives and index
    // 1, I=0 yields false, I=1 stores the comparison and yields true, and I=2 is never evaluated.
    // The yielded true only stops the fold; the answer is in `result`.
    bool result = true;
    (void)((a.index() == I ? (result = same(std::get<I>(a), std::get<I>(b)), true) : false) || ...);
    return result;
  }
  (std::make_index_sequence<std::variant_size_v<V>>{});
}

template <class T>
bool same(const T& a, const T& b) {
  using U = std::remove_cvref_t<T>;
  // Has to stand before the optional branch: there, a span present on one side only would make the
  // trees differ.
  if constexpr (std::is_same_v<U, Span> || std::is_same_v<U, std::optional<Span>>) {
    // A position, present or not, never makes two trees differ.
    return true;
  } else if constexpr (std::is_same_v<U, Expression>) {
    return same_expression(a, b);
  } else if constexpr (detail::IsOptional<U>::value) {
    // Absent on both sides counts as equal; absent on one side only is a difference.
    if (a.has_value() != b.has_value()) return false;
    return !a.has_value() || same(*a, *b);
  } else if constexpr (detail::IsVector<U>::value) {
    // Elements are compared in order, so the same items in another order are not equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!same(a[i], b[i])) return false;
    }
    return true;
  } else if constexpr (detail::IsBox<U>::value) {
    // Nested trees recurse through boxes, variants and nodes, so each of these steps goes through
    // `grow_stack`; deep input would otherwise be bounded by the thread's stack.
    return stack::grow_stack([&a, &b] { return same(*a, *b); });
  } else if constexpr (detail::IsTuple<U>::value) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      // Stops at the first differing element; an empty tuple is equal to another.
      return (same(std::get<I>(a), std::get<I>(b)) && ...);
    }
    (std::make_index_sequence<std::tuple_size_v<U>>{});
  } else if constexpr (detail::VariantRecord<U>) {
    return stack::grow_stack([&a, &b] { return same_variant(a.value, b.value); });
  } else if constexpr (detail::FieldRecord<U>) {
    return same_record(a, b);
  } else {
    // Leaves such as strings, numbers and enums end here. A new wrapper type around nodes needs
    // its own branch above, because its own `==` would decide otherwise, including over any spans
    // it compares.
    return a == b;
  }
}

// Precondition: both nodes have the same kind, as `same_expression` has checked. The kind of `a`
// fixes the record type `R`, and the payload of `b` is cast to it unchecked.
bool same_payload(const Expression& a, const Expression& b) {
  // A shared payload is equal to itself without a descent; this also covers two nodes that both
  // have none.
  if (a.payload() == b.payload()) return true;
  if (a.payload() == nullptr || b.payload() == nullptr) return false;
  return with_record(a, [&b](const auto& record) {
    using R = std::remove_cvref_t<decltype(record)>;
    if constexpr (std::is_same_v<R, NoRecord>) {
      // There are no fields to compare, so the equal kinds already settle it.
      return true;
    } else if constexpr (std::is_same_v<R, Expression>) {
      return same_expression(record, *static_cast<const Expression*>(b.payload()));
    } else {
      return same(record, *static_cast<const R*>(b.payload()));
    }
  });
}

bool same_expression(const Expression& a, const Expression& b) {
  // Kinds are compared before payloads because the casts in `same_payload` depend on them.
  if (a.kind() != b.kind()) return false;
  return stack::grow_stack([&a, &b] { return same_payload(a, b); });
}

}  // namespace

// ---------------------------------------------------------------- queries

const Expression* this_child(const Expression& node) {
  // For `a + b` this gives `a`, for a cast the value being cast. A kind outside these tests gives
  // null even if its record has a `this` field, so a new kind must be added to a set to be
  // answered.
  const Kind k = node.kind();
  if (in(kBinaryOperators, k)) return scan(node).left;
  if (k == Kind::Hierarchy || k == Kind::Upsert) return scan(node).source;
  if (k == Kind::ReturnStmt || in(kThisKinds, k)) return scan(node).this_;
  return nullptr;
}

const Expression* expression_child(const Expression& node) {
  const Kind k = node.kind();
  if (in(kBinaryOperators, k)) return scan(node).right;
  // Each kind in this set is also in `kThisKinds`, so for `NULLIF(a, b)` `this_child` gives `a`
  // and this gives `b`.
  if (in(kExpressionKinds, k)) return scan(node).expression;
  return nullptr;
}

std::span<const Expression> expression_list(const Expression& node) {
  const Kind k = node.kind();
  const std::vector<Expression>* list = nullptr;
  // `In` belongs here and to `kThisKinds`: for `x IN (1, 2)` the list is 1 and 2, while `x` comes
  // from `this_child`.
  if (in(kExpressionsListKinds, k)) {
    list = scan(node).expressions;
  } else if (k == Kind::Function || k == Kind::AggregateFunction) {
    list = scan(node).args;
  } else if (k == Kind::Call) {
    list = scan(node).arguments;
  }
  // A kind without a list and a node whose list is empty both end as an empty span.
  if (list == nullptr) return {};
  return std::span<const Expression>(list->data(), list->size());
}

std::string_view expression_name(const Expression& node) {
  const Expression* current = &node;
  // An alias is named after its target, through any number of aliases.
  while (current->is(Kind::Alias)) {
    current = scan(*current).this_;
    // An alias without a reachable target has no name, so the result is empty.
    if (current == nullptr) return {};
  }
  switch (current->kind()) {
    case Kind::Literal:
      // The text as stored in the literal, whatever its class; the string and the number 5 both
      // give "5".
      return literal_text(current->get<Kind::Literal>());
    case Kind::Boolean:
      return current->get<Kind::Boolean>().value_ ? "TRUE" : "FALSE";
    case Kind::Null:
      return "NULL";
    case Kind::Identifier:
      return current->get<Kind::Identifier>().name;
    case Kind::Column:
    case Kind::Table: {
      const Fields f = scan(*current);
      // For these two kinds the name is an identifier, so `name_text` would not be set; the
      // function kinds below use the plain string instead.
      return f.name_identifier != nullptr ? std::string_view(f.name_identifier->name) : std::string_view();
    }
    case Kind::Star:
      return "*";
    case Kind::Function:
    case Kind::AggregateFunction:
    case Kind::Hierarchy: {
      const Fields f = scan(*current);
      return f.name_text != nullptr ? std::string_view(*f.name_text) : std::string_view();
    }
    case Kind::JsonQuery:
      return "JSON_QUERY";
    case Kind::JSONValue:
      return "JSON_VALUE";
    case Kind::JSONTable:
      return "JSON_TABLE";
    default:
      // Other kinds have no name here, parentheses included: they are not looked through.
      return {};
  }
}

std::vector<std::string_view> collect_comments(const Expression& node) {
  std::vector<std::string_view> out;
  // Kinds outside the set report nothing, even when their record stores trailing comments.
  if (!in(kCommentKinds, node.kind())) return out;
  const Fields f = scan(node);
  if (f.trailing_comments == nullptr) return out;
  out.reserve(f.trailing_comments->size());
  // Views in stored order, not copies: they become invalid when the node's comments change or the
  // node goes away.
  for (const std::string& text : *f.trailing_comments) out.emplace_back(text);
  return out;
}

const ast::DataType* inferred_type_of(const Expression& node) {
  const Expression* current = &node;
  // Looks through any depth of parentheses and annotations to the inner node. A type recorded on a
  // wrapper itself is not consulted.
  while (current->is(Kind::Paren) || current->is(Kind::Annotated)) {
    current = scan(*current).this_;
    if (current == nullptr) return nullptr;
  }
  // Null when the record has no such field or no type has been set on it.
  return scan(*current).inferred_type;
}

// Unlike the queries that return views, this hands back a new node by value.
Expression data_type_node(const ast::DataType& type) { return Expression::make<Kind::DataType>(type); }

std::string_view alias_text(const Expression& node) {
  switch (node.kind()) {
    case Kind::Alias:
    case Kind::Subquery:
    case Kind::Table: {
      const Fields f = scan(node);
      // An empty result stands for a missing alias as well as for one with empty text.
      return f.alias != nullptr ? std::string_view(f.alias->name) : std::string_view();
    }
    default:
      return {};
  }
}

std::string_view output_name(const Expression& node) {
  switch (node.kind()) {
    case Kind::Star:
      return "*";
    case Kind::Alias:
    case Kind::Subquery:
      // Here an alias counts by its own name: `a AS b` gives "b", whereas `expression_name` gives
      // "a".
      return alias_text(node);
    case Kind::Literal:
    case Kind::Identifier:
    case Kind::Column:
      return expression_name(node);
    default:
      // Functions and tables end here with an empty result, although `expression_name` has a name
      // for them.
      return {};
  }
}

bool is_string_literal(const Expression& node) {
  const auto* literal = node.get_if<Kind::Literal>();
  // No look through `Neg`, unlike the number tests below.
  if (literal == nullptr) return false;
  switch (literal->value.index()) {
    case kString:
    case kNationalString:
    case kTripleQuotedString:
    case kEscapeString:
    case kDollarString:
    case kRawString:
      return true;
    default:
      return false;
  }
}

bool is_number_literal(const Expression& node) {
  const ast::Literal* literal = literal_or_negated(node);
  // Accepts plain and hexadecimal numbers, each also under one `Neg`. A string literal containing
  // digits has another index and fails.
  return literal != nullptr && (literal->value.index() == kNumber || literal->value.index() == kHexNumber);
}

bool is_int_literal(const Expression& node) {
  const ast::Literal* literal = literal_or_negated(node);
  // Hexadecimal numbers are left out, and "1.5" fails the digit check. The text tested is the
  // literal's own, without the sign of a `Neg` above it.
  return literal != nullptr && literal->value.index() == kNumber && is_decimal_int64(literal_text(*literal));
}

bool is_star_node(const Expression& node) {
  if (node.is(Kind::Star)) return true;
  // A column whose name is the text `*` counts as a star too.
  return node.is(Kind::Column) && expression_name(node) == "*";
}

// Fields other than spans do count, trailing comments and inferred types among them: the same SQL
// at other positions is equal, but a node with an added comment or type is not.
bool equal_ignoring_spans(const Expression& a, const Expression& b) { return same_expression(a, b); }

}  // namespace tarnwick::python
