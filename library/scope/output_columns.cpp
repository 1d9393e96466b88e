/*
 * Determines which columns a query puts out, and for set operations matched by name, which input
 * column feeds each of them. `set_operation_output_columns` picks an alignment mode, collects the
 * names of both inputs, indexes them by folded name and then aligns either by the ON list or by
 * all names. Collecting an input's names can meet another set operation, so that function and
 * `named_output_columns` call each other. `query_output_columns` tries this alignment first and
 * otherwise lists the projections of the leftmost SELECT. The first error ends an alignment and is
 * passed up in the result.
 */
#include "scope/output_columns.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "scope/features.h"
#include "scope/query_nodes.h"
#include "text.h"

namespace tarnwick {
namespace {

using D = DialectType;
using SetErr = SetOperationColumnsErrorKind;

// Which names survive: Strict demands the same names on both sides, Inner keeps those found in
// both, Left keeps the left side's, and Full keeps the left side's followed by those found only on
// the right.
enum class Alignment : std::uint8_t { Strict, Inner, Left, Full };

// Loops because annotations can be nested; the result refers into `e`.
const Expression& skip_annotated(const Expression& e) {
  const Expression* cur = &e;
  while (const auto* a = cur->get_if<Kind::Annotated>()) cur = &a->this_;
  return *cur;
}

// A wildcard comes in two shapes: a Star node, or a Column whose name is `*`.
bool is_star_item(const Expression& e) {
  if (e.is(Kind::Star)) return true;
  const auto* column = e.get_if<Kind::Column>();
  return column && column->name.name == "*";
}

// Call only where `is_star_item` holds, since whatever is not a Star is read as a Column. Null
// means an unqualified wildcard.
const ast::Identifier* star_qualifier(const Expression& e) {
  if (const auto* star = e.get_if<Kind::Star>()) return star->table ? &*star->table : nullptr;
  const auto& column = e.get<Kind::Column>();
  return column.table ? &*column.table : nullptr;
}

SetOperationColumnsError failure(SetErr kind, std::string detail = {}) {
  return SetOperationColumnsError{kind, std::move(detail)};
}

using NameIndex = std::unordered_map<std::string, std::size_t>;

// Test `error` first: when it is set, `columns` may hold just the names collected before the
// failure.
struct NamedColumns {
  std::vector<ast::Identifier> columns;
  std::optional<SetOperationColumnsError> error;
};

NamedColumns named_output_columns(const Expression& input, std::optional<D> dialect);

// The shorter list decides: columns a, b, c with aliases x, y become x, y, c, and surplus aliases
// are ignored.
void apply_column_aliases(std::vector<ast::Identifier>& columns,
                          const std::vector<ast::Identifier>& aliases) {
  for (std::size_t i = 0; i < columns.size() && i < aliases.size(); ++i) columns[i] = aliases[i];
}

// Gives up at the first item without a definite name, because matching by name needs the complete
// list. `select_output_columns` records such items instead.
NamedColumns select_named_columns(const ast::Select& select) {
  NamedColumns out;
  for (const Expression& raw : select.expressions) {
    const Expression& item = skip_annotated(raw);
    if (is_star_item(item)) {
      out.error =
          failure(SetErr::Indeterminate, "name-aligned set operation contains an unresolved wildcard");
      return out;
    }
    // One item can yield several columns here. With an empty alias list it falls through to
    // `projection_identifier`, which finds no name, and ends as an unnamed output.
    if (const auto* aliases = item.get_if<Kind::Aliases>(); aliases && !aliases->expressions.empty()) {
      for (const Expression& e : aliases->expressions) {
        const ast::Identifier* id = projection_identifier(e);
        if (!id) {
          out.error = failure(SetErr::Indeterminate, "query output alias cannot be determined statically");
          return out;
        }
        out.columns.push_back(*id);
      }
      continue;
    }
    const ast::Identifier* id = projection_identifier(item);
    if (!id) {
      out.error = failure(SetErr::Indeterminate, "name-aligned set operation contains an unnamed output");
      return out;
    }
    out.columns.push_back(*id);
  }
  return out;
}

// Walks down through wrappers in a loop until it reaches a SELECT or a name-aligned set operation,
// then applies the renames it passed on the way.
NamedColumns named_output_columns(const Expression& input, std::optional<D> dialect) {
  // Wrappers that rename columns are applied after their inner query, so
  // the walk keeps the alias lists it passed, innermost last.
  std::vector<const std::vector<ast::Identifier>*> renames;
  const Expression* cur = &input;
  NamedColumns out;
  while (true) {
    if (cur->is(Kind::Paren) || cur->is(Kind::Annotated)) {
      cur = cur->is(Kind::Paren) ? &cur->get<Kind::Paren>().this_ : &cur->get<Kind::Annotated>().this_;
      continue;
    }
    if (const auto* sub = cur->get_if<Kind::Subquery>()) {
      renames.push_back(&sub->column_aliases);
      cur = &sub->this_;
      continue;
    }
    if (const auto* alias = cur->get_if<Kind::Alias>()) {
      renames.push_back(&alias->column_aliases);
      cur = &alias->this_;
      continue;
    }
    if (const auto* cte = cur->get_if<Kind::Cte>()) {
      renames.push_back(&cte->columns);
      cur = &cte->this_;
      continue;
    }
    if (const auto* select = cur->get_if<Kind::Select>()) {
      out = select_named_columns(*select);
      break;
    }
    if (const auto* setop = set_operation_of(*cur)) {
      SetOperationColumns aligned = set_operation_output_columns(*cur, dialect);
      // The error is tested before `aligned`, because a failed alignment sets both.
      if (aligned.error) {
        out.error = std::move(aligned.error);
        return out;
      }
      if (aligned.aligned) {
        for (auto& column : aligned.columns) out.columns.push_back(std::move(column.identifier));
        break;
      }
      // Matched by position, a set operation takes its column names from the left input, so the
      // walk goes on there.
      cur = &setop->left;
      continue;
    }
    out.error = failure(SetErr::Indeterminate, "query output columns cannot be determined statically");
    return out;
  }
  if (out.error) return out;
  // Runs from the innermost list to the outermost so that outer names win. Columns a, b renamed
  // inside to (x, y) and outside to (p) end as p, y.
  for (auto it = renames.rbegin(); it != renames.rend(); ++it) apply_column_aliases(out.columns, **it);
  return out;
}

// Maps each folded name to its position. Two names that fold alike are an error, as with unquoted
// `A` and `a`; the error carries the spelling of the second one.
std::optional<SetOperationColumnsError> build_output_name_index(const std::vector<ast::Identifier>& columns,
                                                                std::optional<D> dialect, NameIndex& index) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!index.emplace(normalize_identifier_name(columns[i], dialect), i).second)
      return failure(SetErr::DuplicateColumn, columns[i].name);
  }
  return std::nullopt;
}

std::optional<std::size_t> find_index(const NameIndex& index, const std::string& key) {
  const auto it = index.find(key);
  if (it == index.end()) return std::nullopt;
  return it->second;
}

// Holds references only, so it must not outlive the lists and indexes it is built from. Each index
// must come from its own list, folded for the same dialect as the later lookups.
struct Inputs {
  const std::vector<ast::Identifier>& left;
  const std::vector<ast::Identifier>& right;
  const NameIndex& left_index;
  const NameIndex& right_index;
};

// The result follows the order of the ON list, not that of either input.
SetOperationColumns align_by_on_columns(Alignment mode, const std::vector<Expression>& on_columns,
                                        const Inputs& in, std::optional<D> dialect) {
  SetOperationColumns out;
  out.aligned = true;
  std::unordered_set<std::string> seen;
  for (const Expression& on : on_columns) {
    const ast::Identifier* id = projection_identifier(on);
    if (!id) {
      out.error = failure(SetErr::Indeterminate, "BY NAME ON columns must be statically named");
      return out;
    }
    std::string key = normalize_identifier_name(*id, dialect);
    const std::optional<std::size_t> left = find_index(in.left_index, key);
    const std::optional<std::size_t> right = find_index(in.right_index, key);
    // `key` is moved into the set here, so both lookups have to come before this step.
    if (!seen.insert(std::move(key)).second) {
      out.error = failure(SetErr::DuplicateColumn, id->name);
      return out;
    }
    // Take ON (a, b) with a on both sides and b only on the right: Strict and Left fail on b, Full
    // takes it from the right, and Inner drops it below without an error.
    const bool missing = (mode == Alignment::Strict && (!left || !right)) ||
                         (mode == Alignment::Left && !left) || (mode == Alignment::Full && !left && !right);
    if (missing) {
      out.error = failure(SetErr::MissingColumn, id->name);
      return out;
    }
    if (mode == Alignment::Inner && (!left || !right)) continue;
    // The left side's spelling is preferred when both sides have the column.
    out.columns.push_back({left ? in.left[*left] : in.right[*right], left, right});
  }
  return out;
}

SetOperationColumns align_by_name(Alignment mode, const Inputs& in, std::optional<D> dialect) {
  SetOperationColumns out;
  out.aligned = true;
  // Both indexes are free of duplicates, so equal sizes plus every left name being found on the
  // right prove the two sets equal. No pass from right to left is needed for Strict.
  if (mode == Alignment::Strict && in.left_index.size() != in.right_index.size()) {
    out.error = failure(SetErr::ColumnSetMismatch);
    return out;
  }
  for (std::size_t i = 0; i < in.left.size(); ++i) {
    const std::optional<std::size_t> right =
        find_index(in.right_index, normalize_identifier_name(in.left[i], dialect));
    if (!right && mode == Alignment::Strict) {
      out.error = failure(SetErr::ColumnSetMismatch);
      // Drops the columns gathered so far, so that a mismatch leaves no partial list.
      out.columns.clear();
      return out;
    }
    if (!right && mode == Alignment::Inner) continue;
    out.columns.push_back({in.left[i], i, right});
  }
  // Left a, b and right c, b give a (0, none), b (1, 1), c (none, 0): the right side's extra
  // columns come last, in their own order.
  if (mode == Alignment::Full) {
    for (std::size_t j = 0; j < in.right.size(); ++j) {
      if (!in.left_index.contains(normalize_identifier_name(in.right[j], dialect)))
        out.columns.push_back({in.right[j], std::nullopt, j});
    }
  }
  return out;
}

// None means that columns are matched by position, either because no by-name form was written or
// because the dialect's row does not support it.
std::optional<Alignment> alignment_of(const Expression& node, const ast::Union& op,
                                      std::optional<D> dialect) {
  if (!op.by_name && !op.corresponding) return std::nullopt;
  // Tested before the sided forms and final: a dialect with this field never reaches the side and
  // kind checks, and anything but UNION BY NAME is positional.
  if (analysis_features(dialect).union_by_name_only) {
    if (node.is(Kind::Union) && op.by_name) return Alignment::Full;
    return std::nullopt;
  }
  if (!analysis_features(dialect).sided_by_name_alignment) return std::nullopt;
  const std::string side = op.side ? ascii_upper(*op.side) : std::string();
  const std::string kind = op.kind ? ascii_upper(*op.kind) : std::string();
  if (side == "FULL") return Alignment::Full;
  if (side == "LEFT") return Alignment::Left;
  // OUTER with no side counts as FULL; LEFT was already decided above, whatever the kind.
  if (!op.side && kind == "OUTER") return Alignment::Full;
  if (kind == "INNER") return Alignment::Inner;
  // With no side or kind to decide it, CORRESPONDING keeps the common columns unless STRICT is
  // written, while BY NAME requires equal sets.
  if (op.corresponding && !op.strict) return Alignment::Inner;
  return Alignment::Strict;
}

}  // namespace

// The order of the tests matters: the all-lowered field overrides quoting. Quoted `Ab` becomes
// `ab` for BigQuery but stays `Ab` for PostgreSQL, and unquoted `Ab` becomes `AB` for Snowflake.
// Both sides of a comparison must be folded for the same dialect.
std::string normalize_identifier_name(const ast::Identifier& id, std::optional<DialectType> dialect) {
  if (analysis_features(dialect).output_names_all_lowered) return ascii_lower(id.name);
  if (id.quoted) return id.name;
  return analysis_features(dialect).unquoted_names_upper ? ascii_upper(id.name) : ascii_lower(id.name);
}

// `detail` is a whole message for Indeterminate, a bare column name for DuplicateColumn and
// MissingColumn, and not used for ColumnSetMismatch.
std::string SetOperationColumnsError::display() const {
  switch (kind) {
    case SetErr::Indeterminate:
      return detail;
    case SetErr::DuplicateColumn:
      return "duplicate output column '" + detail + "' in name-aligned set operation";
    case SetErr::ColumnSetMismatch:
      return "BY NAME requires both inputs to expose the same set of output columns";
    case SetErr::MissingColumn:
      return "column '" + detail + "' required by the name-aligned set operation is missing";
  }
  return detail;
}

std::optional<std::string> projection_output_name(const Expression& raw) {
  const Expression& item = skip_annotated(raw);
  switch (item.kind()) {
    case Kind::Star:
      return "*";
    case Kind::Alias:
      return item.get<Kind::Alias>().alias.name;
    case Kind::Identifier:
      return item.get<Kind::Identifier>().name;
    case Kind::Column:
      return item.get<Kind::Column>().name.name;
    default:
      return std::nullopt;
  }
}

// The pointer leads into `raw` and lives as long as it does. A Star gives null here, whereas
// `projection_output_name` gives `*`.
const ast::Identifier* projection_identifier(const Expression& raw) {
  const Expression& item = skip_annotated(raw);
  switch (item.kind()) {
    case Kind::Identifier:
      return &item.get<Kind::Identifier>();
    case Kind::Column:
      return &item.get<Kind::Column>().name;
    case Kind::Alias:
      return &item.get<Kind::Alias>().alias;
    default:
      return nullptr;
  }
}

// Ordinals count from zero and stop at the first wildcard, whose width is unknown. For `a, t.*,
// b`, a gets 0, the wildcard gets 1 as the place where it starts, and b gets none.
std::vector<SelectOutputColumn> select_output_columns(const ast::Select& select) {
  std::vector<SelectOutputColumn> out;
  std::size_t counter = 0;
  bool known = true;
  auto add_named = [&](std::optional<std::string> name, std::size_t index) {
    // Braces evaluate from left to right, so `name` is tested before it is moved from.
    OutputColumn column{name ? OutputColumnKind::Named : OutputColumnKind::Unnamed, std::move(name),
                        std::nullopt};
    if (known) column.ordinal = counter++;
    out.push_back({std::move(column), index});
  };
  for (std::size_t index = 0; index < select.expressions.size(); ++index) {
    const Expression& item = skip_annotated(select.expressions[index]);
    if (is_star_item(item)) {
      const ast::Identifier* qualifier = star_qualifier(item);
      OutputColumn column{OutputColumnKind::Wildcard,
                          qualifier ? std::optional<std::string>(qualifier->name) : std::nullopt,
                          std::nullopt};
      if (known) column.ordinal = counter;
      known = false;
      out.push_back({std::move(column), index});
      continue;
    }
    if (const auto* aliases = item.get_if<Kind::Aliases>(); aliases && !aliases->expressions.empty()) {
      // All names of one item share its `index` in the select list, while each takes an ordinal of
      // its own.
      for (const Expression& e : aliases->expressions) add_named(projection_output_name(e), index);
      continue;
    }
    add_named(projection_output_name(item), index);
  }
  return out;
}

// `ordinal` counts from zero. With items a, (x, y), b, ordinals 1 and 2 both give item 1, and
// ordinal 3 gives item 2. Items before a wildcard still resolve; on reaching one the flag is
// returned without an index. An ordinal past the end gives the default result.
OrdinalProjection select_projection_at(const ast::Select& select, std::uint64_t ordinal) {
  std::uint64_t counter = 0;
  for (std::size_t index = 0; index < select.expressions.size(); ++index) {
    const Expression& item = skip_annotated(select.expressions[index]);
    if (is_star_item(item)) return {std::nullopt, true};
    const auto* aliases = item.get_if<Kind::Aliases>();
    const std::uint64_t names = aliases && !aliases->expressions.empty() ? aliases->expressions.size() : 1;
    if (ordinal < counter + names) return {index, false};
    counter += names;
  }
  return {};
}

// An untouched result means that the query is not a set operation or is matched by position;
// callers tell the cases apart by `error` and `aligned`.
SetOperationColumns set_operation_output_columns(const Expression& query,
                                                 std::optional<DialectType> dialect) {
  SetOperationColumns out;
  const ast::Union* op = set_operation_of(query);
  if (!op) return out;
  const std::optional<Alignment> mode = alignment_of(query, *op, dialect);
  if (!mode) return out;
  // Each input's columns come from a nested call that may meet further set
  // operations: deep chains continue on fresh stack segments.
  NamedColumns left = stack::grow_stack([&] { return named_output_columns(op->left, dialect); });
  if (left.error) {
    out.error = std::move(left.error);
    return out;
  }
  NamedColumns right = stack::grow_stack([&] { return named_output_columns(op->right, dialect); });
  if (right.error) {
    out.error = std::move(right.error);
    return out;
  }
  // Every column of both inputs is indexed, so a duplicate name fails the alignment even if the ON
  // list does not mention it.
  NameIndex left_index;
  NameIndex right_index;
  if (auto e = build_output_name_index(left.columns, dialect, left_index)) {
    out.error = std::move(e);
    return out;
  }
  if (auto e = build_output_name_index(right.columns, dialect, right_index)) {
    out.error = std::move(e);
    return out;
  }
  const Inputs in{left.columns, right.columns, left_index, right_index};
  if (!op->on_columns.empty()) return align_by_on_columns(*mode, op->on_columns, in, dialect);
  return align_by_name(*mode, in, dialect);
}

Result<OutputColumns> query_output_columns(const Expression& query, std::optional<DialectType> dialect) {
  SetOperationColumns aligned = set_operation_output_columns(query, dialect);
  // Indeterminate is no failure here: a by-name UNION over `SELECT *` falls through to the walk
  // below, while a duplicate, missing or mismatched column is reported.
  if (aligned.error && aligned.error->kind != SetErr::Indeterminate)
    return Error::invalid_input(aligned.error->display());
  OutputColumns out;
  if (aligned.aligned && !aligned.error) {
    for (std::size_t i = 0; i < aligned.columns.size(); ++i)
      out.columns.push_back({OutputColumnKind::Named, aligned.columns[i].identifier.name, i});
    return out;
  }
  const Expression* cur = &query;
  while (true) {
    if (const auto* sub = cur->get_if<Kind::Subquery>()) {
      cur = &sub->this_;
    } else if (const auto* cte = cur->get_if<Kind::Cte>()) {
      cur = &cte->this_;
    } else if (const auto* paren = cur->get_if<Kind::Paren>()) {
      cur = &paren->this_;
    } else if (const auto* setop = set_operation_of(*cur)) {
      // Output names come from the left input, so the walk ends at the leftmost query.
      cur = &setop->left;
    } else {
      break;
    }
  }
  const auto* select = cur->get_if<Kind::Select>();
  if (!select) return Error::invalid_input("output_columns requires a SELECT or set-operation query");
  for (auto& column : select_output_columns(*select)) {
    // A wildcard stands for an unknown number of columns, so the list no longer accounts for every
    // ordinal.
    if (column.column.kind == OutputColumnKind::Wildcard) out.ordinal_complete = false;
    out.columns.push_back(std::move(column.column));
  }
  return out;
}

}  // namespace tarnwick
