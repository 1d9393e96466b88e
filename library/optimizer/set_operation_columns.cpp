// The output columns of set operations: both branches' columns, paired by
// position and merged by the dialect's rules for NULL, untyped string
// literals and the common type of two types.
#include <algorithm>
#include <utility>

#include "binding/name_case.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "optimizer/features.h"
#include "optimizer/set_operation_types.h"
#include "optimizer/temporal_text.h"
#include "scope/query_nodes.h"
#include "stack.h"

namespace tarnwick {
namespace {

using D = DialectType;
using DT = ast::DataType;

// Looks at the outermost type only: a Nullable around a string type is not counted as a string.
bool is_string_type(const DT& t) {
  return t.is<DT::Char>() || t.is<DT::VarChar>() || t.is<DT::String>() || t.is<DT::Text>() ||
         t.is<DT::TextWithLength>();
}

// Whether the literal text reads as a value of the temporal type `t`.
bool literal_fits_temporal(const std::string& text, const DT& t) {
  if (t.is<DT::Date>()) return is_valid_date_text(text);
  if (t.is<DT::Time>()) return is_valid_time_text(text);
  if (!t.is<DT::Timestamp>()) return false;
  // For 2024-01-02T03:04:05Z the Z is dropped, the split falls at the T, and 2024-01-02 and
  // 03:04:05 are checked separately. A date without a time part has no split and does not fit a
  // timestamp.
  std::string_view value = text;
  while (!value.empty() && value.back() == 'Z') value.remove_suffix(1);
  const std::size_t split = value.find_first_of("T ");
  if (split == std::string_view::npos) return false;
  return is_valid_date_text(value.substr(0, split)) && is_valid_time_text(value.substr(split + 1));
}

// A missing common type becomes a conflict state instead of an error, so the column keeps its
// place and the others can still be typed.
SetOpColumnState widened(const DT& a, const DT& b, std::optional<D> d) {
  if (auto type = common_set_operation_type(a, b, d)) return SetOpTyped{std::move(*type)};
  return SetOpConflict{};
}

// The order of the tests decides. A string on the other side gives the default string type; next,
// a dialect may adopt the other type without looking at the text; next, a text that reads as the
// temporal type takes it. Otherwise the literal counts as an ordinary string and is widened.
SetOpColumnState literal_with_type(const SetOpStringLiteral& literal, const DT& t, std::optional<D> d) {
  if (is_string_type(t)) return SetOpTyped{default_string_type(d)};
  const OptimizerFeatures& f = optimizer_features(d);
  if (f.string_literal_takes_other_type) return SetOpTyped{t};
  if (f.string_literal_reads_as_temporal && literal_fits_temporal(literal.text, t)) return SetOpTyped{t};
  return widened(default_string_type(d), t, d);
}

SetOpColumnState merge_states(const SetOpColumnState& left, const SetOpColumnState& right,
                              std::optional<D> d) {
  // A conflict absorbs whatever it meets, so in a chain of set operations one irreconcilable pair
  // stays visible to the top.
  if (std::holds_alternative<SetOpConflict>(left) || std::holds_alternative<SetOpConflict>(right)) {
    return SetOpConflict{};
  }
  const OptimizerFeatures& f = optimizer_features(d);
  const bool left_null = std::holds_alternative<SetOpNull>(left);
  const bool right_null = std::holds_alternative<SetOpNull>(right);
  if (left_null && right_null) {
    switch (f.null_pair_type) {
      case NullPairType::Text:
        return SetOpTyped{DT(DT::Text{})};
      case NullPairType::Int64:
        return SetOpTyped{DT(DT::Custom{"INT64"})};
      case NullPairType::Int:
        return SetOpTyped{DT(DT::Int{})};
      // Staying NULL leaves the column open: in (NULL UNION NULL) UNION 1 the outer merge can
      // still take the number's type. The cases above fix a type at once, and the outer merge then
      // has to widen it.
      case NullPairType::Null:
        break;
    }
    return SetOpNull{};
  }
  if (left_null || right_null) {
    const SetOpColumnState& other = left_null ? right : left;
    // Tested before the literal, so in such a dialect NULL against a string literal conflicts as
    // well.
    if (f.null_meeting_a_type_conflicts) return SetOpConflict{};
    if (std::holds_alternative<SetOpStringLiteral>(other)) return SetOpTyped{default_string_type(d)};
    const DT& t = std::get<SetOpTyped>(other).type;
    // An already nullable type is returned as it is, which prevents Nullable(Nullable(T)).
    if (f.null_makes_column_nullable && !t.is<DT::Nullable>()) {
      DT::Nullable nullable;
      nullable.inner = t;
      return SetOpTyped{DT(std::move(nullable))};
    }
    return SetOpTyped{t};
  }
  const auto* left_typed = std::get_if<SetOpTyped>(&left);
  const auto* right_typed = std::get_if<SetOpTyped>(&right);
  if (left_typed && right_typed) return widened(left_typed->type, right_typed->type, d);
  // Two literals become a typed string and their texts are dropped, so a date column merged later
  // meets a string type and not a text that could read as a date.
  if (!left_typed && !right_typed) return SetOpTyped{default_string_type(d)};
  const auto& literal = std::get<SetOpStringLiteral>(left_typed ? right : left);
  return literal_with_type(literal, left_typed ? left_typed->type : right_typed->type, d);
}

// The left declared type survives when both sides declare the same type
// (in the dialect's spelling) and the merge kept exactly it.
std::optional<DT> merged_declared_type(const SetOpColumn& left, const SetOpColumn& right,
                                       const SetOpColumnState& merged, std::optional<D> d) {
  const auto* typed = std::get_if<SetOpTyped>(&merged);
  if (!typed || !left.declared_type || !right.declared_type || contains_unknown_type(typed->type)) {
    return std::nullopt;
  }
  // Both sides are compared in normalized form, but the left type is returned as written. If
  // merging widened the type or made it nullable, the last comparison fails and no declared type
  // is kept.
  const DT left_native = normalize_type_for_dialect(*left.declared_type, d);
  if (!(left_native == normalize_type_for_dialect(*right.declared_type, d)) ||
      !(left_native == typed->type)) {
    return std::nullopt;
  }
  return left.declared_type;
}

std::vector<SetOpColumn> branch_columns_here(SetOpColumnCache& cache, const Expression& query,
                                             std::size_t depth) {
  if (const auto* select = query.get_if<Kind::Select>())
    return projection_types(select->expressions, cache.dialect);
  if (const auto* setop = set_operation_of(query)) {
    // Passes depth unchanged because the merge adds the level for its branches itself; the
    // wrappers below add their own.
    return merge_set_operation_branches(cache, query, setop->left, setop->right,
                                        setop->by_name || setop->corresponding, depth);
  }
  switch (query.kind()) {
    case Kind::Paren:
      return set_operation_branch_columns(cache, query.get<Kind::Paren>().this_, depth + 1);
    case Kind::Annotated:
      return set_operation_branch_columns(cache, query.get<Kind::Annotated>().this_, depth + 1);
    case Kind::Cte:
      return set_operation_branch_columns(cache, query.get<Kind::Cte>().this_, depth + 1);
    case Kind::Subquery: {
      const auto& sub = query.get<Kind::Subquery>();
      std::vector<SetOpColumn> columns = set_operation_branch_columns(cache, sub.this_, depth + 1);
      // Renames as far as both lists reach: columns a, b, c with aliases (x, y) become x, y, c,
      // and surplus aliases are ignored.
      for (std::size_t i = 0; i < columns.size() && i < sub.column_aliases.size(); ++i) {
        columns[i].name = quoted_identifier_text(sub.column_aliases[i]);
      }
      return columns;
    }
    default:
      return {};
  }
}

}  // namespace

std::vector<SetOpColumn> set_operation_branch_columns(SetOpColumnCache& cache, const Expression& query,
                                                      std::size_t depth) {
  // Recorded before the limit check, so a query cut off by the limit leaves deepest above it. The
  // empty list returned then is the same as for a non-query.
  cache.deepest = std::max(cache.deepest, depth);
  if (depth > kSetOperationColumnLevels) return {};
  if (const auto it = cache.columns.find(&query); it != cache.columns.end()) return it->second;
  // A merged result is reused only where deriving it again would fit the limit: found at depth 5
  // with 3 levels, it counts as depth 8, and deepest is raised to match. Both maps are keyed by
  // node address, so nodes must stay in place while the cache lives.
  if (const auto it = cache.merged.find(&query);
      it != cache.merged.end() && depth + it->second.levels <= kSetOperationColumnLevels) {
    cache.deepest = std::max(cache.deepest, depth + it->second.levels);
    return it->second.columns;
  }
  std::vector<SetOpColumn> columns =
      stack::grow_stack([&] { return branch_columns_here(cache, query, depth); });
  if (cache.keep_all) cache.columns.emplace(&query, columns);
  return columns;
}

std::vector<SetOpColumn> merge_set_operation_branches(SetOpColumnCache& cache, const Expression& node,
                                                      const Expression& left, const Expression& right,
                                                      bool name_aligned, std::size_t depth) {
  (void)node;  // a name-aligned pairing of the node's columns is not derived here
  std::vector<SetOpColumn> left_columns = set_operation_branch_columns(cache, left, depth + 1);
  const std::vector<SetOpColumn> right_columns = set_operation_branch_columns(cache, right, depth + 1);
  const auto is_star = [](const SetOpColumn& c) { return c.name == "*"; };
  // A star stands for an unknown number of columns, so equal list lengths prove nothing about
  // positions once either side has one.
  const bool positional = !name_aligned && left_columns.size() == right_columns.size() &&
                          std::none_of(left_columns.begin(), left_columns.end(), is_star) &&
                          std::none_of(right_columns.begin(), right_columns.end(), is_star);
  // The left names are still reported, but without types, since it is not known which right column
  // belongs to which.
  if (!positional) {
    for (auto& column : left_columns) {
      column.value_type = SetOpConflict{};
      column.declared_type.reset();
    }
    return left_columns;
  }
  std::vector<SetOpColumn> merged;
  merged.reserve(left_columns.size());
  for (std::size_t i = 0; i < left_columns.size(); ++i) {
    SetOpColumn column;
    // The left branch names the result: SELECT a UNION SELECT b has one column, a.
    column.name = left_columns[i].name;
    column.value_type = merge_states(left_columns[i].value_type, right_columns[i].value_type, cache.dialect);
    column.declared_type =
        merged_declared_type(left_columns[i], right_columns[i], column.value_type, cache.dialect);
    merged.push_back(std::move(column));
  }
  return merged;
}

std::vector<TypedColumn> output_column_types(const Expression& query, std::optional<DialectType> dialect) {
  SetOpColumnCache cache{dialect, {}, {}};
  return typed_output_columns(set_operation_branch_columns(cache, query, 0), dialect);
}

std::vector<TypedColumn> typed_output_columns(std::vector<SetOpColumn> columns,
                                              std::optional<DialectType> dialect) {
  std::vector<TypedColumn> out;
  for (auto& column : columns) {
    DT type = std::visit(
        [&](auto& state) -> DT {
          using S = std::decay_t<decltype(state)>;
          if constexpr (std::is_same_v<S, SetOpTyped>) {
            return std::move(state.type);
          } else if constexpr (std::is_same_v<S, SetOpStringLiteral>) {
            return default_string_type(dialect);
          } else {
            // NULL and conflict both end as Unknown here, so code that must tell them apart has to
            // work on the SetOpColumn states.
            return DT(DT::Unknown{});
          }
        },
        column.value_type);
    out.push_back(TypedColumn{std::move(column.name), std::move(type)});
  }
  return out;
}

}  // namespace tarnwick
