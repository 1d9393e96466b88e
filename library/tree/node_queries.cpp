/*
 * Answers questions about a single node for callers that do not know its record type: its main
 * children, name, comments, inferred type, source dialect and some yes-or-no tests. Kind sets and
 * switches first decide whether a kind takes part; the value is then read through the typed record
 * or, where many kinds share a field name, through `field_lookup`. Returned pointers, spans and
 * views refer to the tree itself or to string constants, so they must not outlive the node or a
 * change to it. A null pointer, an empty view or an empty optional means there is no answer.
 */
#include "tree/node_queries.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "tree/field_lookup.h"
#include "tree/kind_set.h"
#include "tree/operator_kinds.h"

namespace tarnwick {

namespace {

using K = Kind;
using field_lookup::field;

// The kinds whose primary child is their `this`.
constexpr KindSet kThisKinds{
    K::Subquery, K::Alias, K::Cte, K::WindowFunction, K::Cast, K::Not, K::Neg, K::BitwiseNot, K::In,
    K::Between, K::IsNull, K::Exists, K::Where, K::Having, K::Qualify, K::Ordered, K::Upper, K::Lower,
    K::Length, K::LTrim, K::RTrim, K::Reverse, K::Abs, K::Power, K::Sqrt, K::Cbrt, K::Ln, K::Exp, K::Sign,
    K::Date, K::Time, K::DateFromUnixDate, K::UnixDate, K::UnixSeconds, K::UnixMillis, K::UnixMicros,
    K::UnixToTimeStr, K::TimeStrToDate, K::DateToDi, K::DiToDate, K::TsOrDiToDi, K::TsOrDsToDatetime,
    K::TsOrDsToTimestamp, K::YearOfWeek, K::YearOfWeekIso, K::NullIf, K::IfNull, K::Nvl, K::TryCast,
    K::SafeCast, K::Sum, K::Avg, K::Min, K::Max, K::ArrayAgg, K::CountIf, K::Stddev, K::StddevPop,
    K::StddevSamp, K::Variance, K::VarPop, K::VarSamp, K::Median, K::Mode, K::First, K::Last, K::AnyValue,
    K::ApproxDistinct, K::ApproxCountDistinct, K::LogicalAnd, K::LogicalOr, K::Skewness, K::BitwiseCount,
    K::ArrayConcatAgg, K::ArrayUniqueAgg, K::BoolXorAgg, K::Contains, K::StartsWith, K::EndsWith, K::Initcap,
    K::Ascii, K::Chr, K::Soundex, K::Levenshtein, K::ByteLength, K::Hex, K::LowerHex, K::Unicode, K::ModFunc,
    K::Radians, K::Degrees, K::Sin, K::Cos, K::Tan, K::Asin, K::Acos, K::Atan, K::Atan2, K::IsNan, K::IsInf,
    K::IntDiv, K::Year, K::Month, K::Day, K::Hour, K::Minute, K::Second, K::DayOfWeek, K::DayOfWeekIso,
    K::DayOfMonth, K::DayOfYear, K::WeekOfYear, K::Quarter, K::AddMonths, K::MonthsBetween, K::NextDay,
    K::Epoch, K::EpochMs, K::TimeStrToUnix, K::SHA, K::SHA1Digest, K::TimeToUnix, K::ArrayLength,
    K::ArraySize, K::Cardinality, K::ArrayContains, K::ArrayPosition, K::ArrayAppend, K::ArrayPrepend,
    K::ArrayReverse, K::ArrayDistinct, K::Explode, K::ExplodeOuter, K::ArrayFlatten, K::ArrayCompact,
    K::ArrayUnion, K::ArrayExcept, K::ArrayRemove, K::ToArray, K::StarMap, K::MapFromEntries,
    K::MapFromArrays, K::MapKeys, K::MapValues, K::MapContainsKey, K::ElementAt, K::JsonArrayLength,
    K::JsonKeys, K::JsonType, K::ParseJson, K::ToJson, K::JsonMergePatch, K::Typeof, K::BitwiseAndAgg,
    K::BitwiseOrAgg, K::BitwiseXorAgg, K::Paren, K::Annotated, K::Int64, K::JSONBContains, K::JSONBExtract,
    K::JSONBool, K::MD5NumberLower64, K::MD5NumberUpper64, K::DateStrToDate, K::DateToDateStr,
    // `this` is optional in these three.
    K::JSONColumnDef, K::JSONValue, K::JSONTable};

// The binary function kinds whose secondary child is their `expression`.
constexpr KindSet kExpressionKinds{
    K::Power,         K::UnixToTimeStr,  K::NullIf,        K::IfNull,        K::Nvl,
    K::Contains,      K::StartsWith,     K::EndsWith,      K::Levenshtein,   K::ModFunc,
    K::Atan2,         K::IntDiv,         K::AddMonths,     K::MonthsBetween, K::NextDay,
    K::ArrayContains, K::ArrayPosition,  K::ArrayAppend,   K::ArrayPrepend,  K::ArrayUnion,
    K::ArrayExcept,   K::ArrayRemove,    K::StarMap,       K::MapFromArrays, K::MapContainsKey,
    K::ElementAt,     K::JsonMergePatch, K::JSONBContains, K::JSONBExtract};

// The kinds whose `expressions` list is their list children.
constexpr KindSet kExpressionsListKinds{K::Select,   K::In,        K::From,        K::GroupBy,
                                        K::Array,    K::Tuple,     K::Greatest,    K::Least,
                                        K::Coalesce, K::ArrayFunc, K::ArrayConcat, K::ArrayIntersect,
                                        K::ArrayZip, K::MapConcat, K::JsonArray};

// The kinds whose trailing comments a reader of the tree sees.
constexpr KindSet kCommentKinds{
    K::Identifier, K::Column,   K::Star,  K::Subquery,   K::Alias,     K::Cast,       K::TryCast,
    K::SafeCast,   K::Function, K::Paren, K::Annotated,  K::And,       K::Or,         K::Add,
    K::Sub,        K::Mul,      K::Div,   K::Mod,        K::Eq,        K::Neq,        K::Lt,
    K::Lte,        K::Gt,       K::Gte,   K::BitwiseAnd, K::BitwiseOr, K::BitwiseXor, K::Concat};

// The kinds that record their source dialect in a field of their own.
constexpr std::array kOwnSourceDialectKinds{
    K::Select,          K::Function,          K::AggregateFunction, K::Call,        K::Upsert,
    K::StorageProperty, K::Hierarchy,         K::ViewParameter,     K::Hint,        K::ListAgg,
    K::JsonExtract,     K::JsonExtractScalar, K::JsonQuery,         K::CreateTable, K::JSONColumnDef,
    K::JSONValue,       K::JSONTable};

// Their `source_dialect` fields read through the typed records, by kind
// (every node of a dialect transform and of the normalization walk asks).
using SourceDialectReader = std::optional<DialectType> (*)(const Expression&);

// Instantiated once for each kind in `kOwnSourceDialectKinds`, so listing a kind whose record has
// no `source_dialect` fails to compile.
template <Kind Own>
std::optional<DialectType> own_source_dialect(const Expression& node) {
  return node.get<Own>().source_dialect;
}

// Expands the list into a table with one place per kind, at compile time. Kinds not listed keep a
// null pointer, which `node_source_dialect` tests before calling.
constexpr auto kOwnSourceDialectReaders = []<std::size_t... I>(std::index_sequence<I...>) {
  std::array<SourceDialectReader, kKindCount> readers{};
  ((readers[static_cast<std::size_t>(kOwnSourceDialectKinds[I])] =
        &own_source_dialect<kOwnSourceDialectKinds[I]>),
   ...);
  return readers;
}
(std::make_index_sequence<kOwnSourceDialectKinds.size()>{});

// Needed because the typed lookups here go through the non-const overload; the callers in this
// file only read through the result.
Expression& mut(const Expression& node) { return const_cast<Expression&>(node); }

// Gives nullptr both when the kind has no field of that name and when the field's type is not
// exactly `T`, so a wrong `T` looks like an absent value.
template <class T>
const T* read_field(const Expression& node, std::string_view name) {
  return field<T>(mut(node), name);
}

bool is_hana_type(const ast::DataType& type) {
  return std::holds_alternative<ast::DataType::Hana>(type.value);
}

}  // namespace

// The three set operations can be handed out as one type because their records are all
// `ast::Union`; the caller must ask the node's kind to tell them apart.
const ast::Union* set_operation_of(const Expression& node) {
  switch (node.kind()) {
    case Kind::Union:
      return &node.get<Kind::Union>();
    case Kind::Intersect:
      return &node.get<Kind::Intersect>();
    case Kind::Except:
      return &node.get<Kind::Except>();
    default:
      return nullptr;
  }
}

ast::Union* set_operation_of(Expression& node) {
  // The cast to const selects the other overload; without it this function would call itself
  // forever. Removing const from the result is sound because the node came in mutable.
  return const_cast<ast::Union*>(set_operation_of(static_cast<const Expression&>(node)));
}

// Finds the WITH clause of a query or of an INSERT, UPDATE or DELETE. Other kinds and statements
// without a clause both give nullptr, so the result does not tell whether the kind could hold one.
const ast::With* with_clause_of(const Expression& node) {
  if (const auto* s = node.get_if<Kind::Select>()) return s->with ? &*s->with : nullptr;
  if (const ast::Union* u = set_operation_of(node)) return u->with ? &*u->with : nullptr;
  if (const auto* i = node.get_if<Kind::Insert>()) return i->with ? &*i->with : nullptr;
  if (const auto* u = node.get_if<Kind::Update>()) return u->with ? &*u->with : nullptr;
  if (const auto* d = node.get_if<Kind::Delete>()) return d->with ? &*d->with : nullptr;
  return nullptr;
}

ast::With* with_clause_of(Expression& node) {
  return const_cast<ast::With*>(with_clause_of(static_cast<const Expression&>(node)));
}

// Looks through any number of parentheses, so `((SELECT ...))` is judged by the subquery inside.
// An alias with an empty name counts as no alias, and an item that is no subquery gives false.
bool unnamed_derived_table(const Expression& item) {
  const Expression* e = &item;
  while (const auto* paren = e->get_if<Kind::Paren>()) e = &paren->this_;
  const auto* sub = e->get_if<Kind::Subquery>();
  return sub && (!sub->alias || sub->alias->name.empty());
}

std::string_view expression_type_name(const Expression& node) { return kind_key(node.kind()); }

// Gives the primary child under whatever name the kind stores it: `left` for binary operators,
// `source` for two kinds, `this` for the kinds in the set. For `a + b` that is `a`.
const Expression* this_child(const Expression& node) {
  const Kind k = node.kind();
  if (kBinaryOperatorKinds.has(k)) return read_field<Expression>(node, "left");
  if (k == K::Hierarchy || k == K::Upsert) return read_field<Expression>(node, "source");
  // The payload of this kind is an expression itself and not a record with fields, so it is cast
  // directly instead of being looked up by name.
  if (k == K::ReturnStmt) return static_cast<const Expression*>(node.payload());
  // Adding a kind to the set is enough only if its `this` is an `Expression`; a field of another
  // type would give nullptr here.
  if (kThisKinds.has(k)) return read_field<Expression>(node, "this");
  return nullptr;
}

// The counterpart of `this_child`: for `a + b` it gives `b`. Kinds that have a primary child but
// are in neither set, such as `Not`, give nullptr.
const Expression* expression_child(const Expression& node) {
  const Kind k = node.kind();
  if (kBinaryOperatorKinds.has(k)) return read_field<Expression>(node, "right");
  if (kExpressionKinds.has(k)) return read_field<Expression>(node, "expression");
  return nullptr;
}

// Chooses the field name by kind and views the list in place without copying. An empty span can
// mean an empty list or a kind without one, so callers cannot tell the two apart.
std::span<const Expression> expression_list(const Expression& node) {
  const Kind k = node.kind();
  const std::vector<Expression>* list = nullptr;
  if (kExpressionsListKinds.has(k)) {
    list = read_field<std::vector<Expression>>(node, "expressions");
  } else if (k == K::Function || k == K::AggregateFunction) {
    list = read_field<std::vector<Expression>>(node, "args");
  } else if (k == K::Call) {
    list = read_field<std::vector<Expression>>(node, "arguments");
  }
  // Also covers a listed kind whose field is absent or is no `std::vector<Expression>`.
  if (!list) return {};
  return {list->data(), list->size()};
}

std::string_view expression_name(const Expression& node) {
  switch (node.kind()) {
    case K::Literal:
      // One lambda serves the whole variant, so each literal form must keep its text in `_0`; a
      // form without it would not compile. A number literal therefore gives its digits as text.
      return std::visit([](const auto& literal) -> std::string_view { return literal._0; },
                        node.get<K::Literal>().value);
    case K::Boolean:
      return node.get<K::Boolean>().value_ ? "TRUE" : "FALSE";
    case K::Null:
      return "NULL";
    case K::Identifier:
      return node.get<K::Identifier>().name;
    case K::Column:
      return node.get<K::Column>().name.name;
    case K::Table:
      return node.get<K::Table>().name.name;
    case K::Star:
      return "*";
    case K::Alias:
      // Gives the name of the aliased expression, not the alias: `price AS p` gives `price`.
      // Aliases directly inside aliases are followed by recursion.
      return expression_name(node.get<K::Alias>().this_);
    case K::Function:
      return node.get<K::Function>().name;
    case K::AggregateFunction:
      return node.get<K::AggregateFunction>().name;
    case K::Hierarchy:
      return node.get<K::Hierarchy>().name;
    case K::JsonQuery:
      return "JSON_QUERY";
    case K::JSONValue:
      return "JSON_VALUE";
    case K::JSONTable:
      return "JSON_TABLE";
    default:
      // The empty view stands for a kind without a name, but a named kind whose stored name is
      // empty gives the same.
      return {};
  }
}

// The vector is new, but its views point at the strings held by the node. A kind outside
// `kCommentKinds` gives an empty list even if its record holds comments.
std::vector<std::string_view> collect_comments(const Expression& node) {
  std::vector<std::string_view> out;
  if (!kCommentKinds.has(node.kind())) return out;
  if (const auto* comments = read_field<std::vector<std::string>>(node, "trailing_comments")) {
    out.assign(comments->begin(), comments->end());
  }
  return out;
}

const ast::DataType* inferred_type_of(const Expression& node) {
  // A parenthesised or annotated expression answers with the type of what it wraps, and a type
  // recorded on the wrapper itself is passed over. The loop dereferences the lookup unchecked, so
  // both kinds must keep an `Expression` field named `this`.
  const Expression* e = &node;
  while (e->is(K::Paren) || e->is(K::Annotated)) e = read_field<Expression>(*e, "this");
  return read_field<ast::DataType>(*e, "inferred_type");
}

// Finds the dialect in one of three places: a field of the node's own record, an options or
// specification record inside it, or a data type that exists only as a Hana type.
std::optional<DialectType> node_source_dialect(const Expression& node) {
  const Kind k = node.kind();
  // A kind with a reader ends here even when its field is empty, so adding a case below for such a
  // kind would have no effect.
  if (const SourceDialectReader own = kOwnSourceDialectReaders[static_cast<std::size_t>(k)]) return own(node);
  switch (k) {
    case K::RegexpLike:
    case K::RegexpExtract:
    case K::RegexpReplace:
    case K::RegexpInstr:
    case K::RegexpCount:
      // The lookup gives nullptr when an optional options record is absent, and the node then has
      // no source dialect.
      if (const auto* options = read_field<ast::RegexOptions>(node, "options"))
        return options->source_dialect;
      return std::nullopt;
    case K::Cube:
    case K::Rollup:
    case K::GroupingSets:
      if (const auto* options = read_field<ast::GroupingOptions>(node, "options"))
        return options->source_dialect;
      return std::nullopt;
    case K::PartitionByProperty:
      if (const auto* spec = read_field<ast::PartitionSpec>(node, "specification"))
        return spec->source_dialect;
      return std::nullopt;
    case K::DataType:
      if (is_hana_type(node.get<K::DataType>())) return DialectType::Hana;
      return std::nullopt;
    case K::Cast:
      // Only `Cast` is examined: a `TryCast` or `SafeCast` to the same type falls to the default
      // and gives no dialect.
      if (is_hana_type(node.get<K::Cast>().to)) return DialectType::Hana;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// The three cast kinds share one record type, so callers can read operand and target without
// caring which it is. The kind, and with it the behaviour on failure, has to be read from the
// node.
const ast::Cast* cast_record(const Expression& node) {
  if (const auto* c = node.get_if<K::Cast>()) return c;
  if (const auto* c = node.get_if<K::TryCast>()) return c;
  return node.get_if<K::SafeCast>();
}

// Judges by the node's own form and looks neither at the inferred type nor through parentheses:
// `CAST(x AS TEXT)` is text, but the same cast inside a `Paren` is not.
bool shown_as_text(const Expression& node) {
  if (const auto* lit = node.get_if<K::Literal>()) {
    using L = ast::Literal;
    // Lists the literal forms taken as text; any other form, a number or a date for example, goes
    // on to the tests below and ends as false.
    return lit->get_if<L::String>() || lit->get_if<L::NationalString>() ||
           lit->get_if<L::TripleQuotedString>() || lit->get_if<L::EscapeString>() ||
           lit->get_if<L::DollarString>() || lit->get_if<L::RawString>();
  }
  if (const ast::Cast* cast = cast_record(node)) {
    using DT = ast::DataType;
    const DT& to = cast->to;
    return to.is<DT::Char>() || to.is<DT::VarChar>() || to.is<DT::String>() || to.is<DT::Text>() ||
           to.is<DT::TextWithLength>();
  }
  // Both concatenation kinds count as text whatever their operands are.
  return node.is(K::DPipe) || node.is(K::Concat);
}

// Looks only at the given list, not at joins inside the joined items; an empty list gives false.
bool holds_straight_join(const std::vector<ast::Join>& joins) {
  for (const ast::Join& join : joins)
    if (join.kind == ast::JoinKind::Straight) return true;
  return false;
}

// Either form of APPLY is enough, and the search stops at the first one.
bool holds_apply_join(const std::vector<ast::Join>& joins) {
  for (const ast::Join& join : joins)
    if (join.kind == ast::JoinKind::CrossApply || join.kind == ast::JoinKind::OuterApply) return true;
  return false;
}

// Recognises hints that are stored as plain identifiers with marker names. The two exact
// comparisons come first, so the prefix test below only sees names that are longer or different.
SqliteIndexHint sqlite_index_hint(const Expression& hint) {
  const auto* id = hint.get_if<K::Identifier>();
  if (id == nullptr) return SqliteIndexHint::None;
  const std::string_view name = id->name;
  if (name == kIndexedByMarker) return SqliteIndexHint::IndexedBy;
  if (name == kNotIndexedMarker) return SqliteIndexHint::NotIndexed;
  // Asks for the marker, a space and at least one more character, hence the `+ 1`. The marker
  // followed by a lone space gives `None`, and so does a longer word that merely begins with the
  // marker. The size test comes first and keeps the index in range.
  if (name.size() > kIndexedByMarker.size() + 1 && name.starts_with(kIndexedByMarker) &&
      name[kIndexedByMarker.size()] == ' ') {
    return SqliteIndexHint::IndexedByText;
  }
  return SqliteIndexHint::None;
}

// Any of the three marker forms counts, and other hints in the list are passed over.
bool holds_sqlite_index_hint(const std::vector<Expression>& hints) {
  for (const Expression& hint : hints)
    if (sqlite_index_hint(hint) != SqliteIndexHint::None) return true;
  return false;
}

}  // namespace tarnwick
