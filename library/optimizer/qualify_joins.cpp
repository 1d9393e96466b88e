// Column qualification of joins: USING and NATURAL joins become ON
// conditions of qualified equalities, and the sources that share each
// USING column are recorded so that a bare reference to it can become the
// COALESCE the join means.
#include <algorithm>
#include <utility>

#include "expressions/nodes.h"
#include "optimizer/qualify_steps.h"
#include "scope/source_name.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using J = ast::JoinKind;

// For these kinds the joined source adds no output name and is not recorded as a holder of a USING
// column.
bool is_semi_or_anti(J kind) {
  return kind == J::Semi || kind == J::Anti || kind == J::LeftSemi || kind == J::LeftAnti ||
         kind == J::RightSemi || kind == J::RightAnti;
}

bool is_natural(J kind) {
  return kind == J::Natural || kind == J::NaturalLeft || kind == J::NaturalRight || kind == J::NaturalFull;
}

// Called once is_natural has matched, so the default case stands for a plain NATURAL join, which
// becomes an inner one.
J natural_to_plain(J kind) {
  switch (kind) {
    case J::NaturalLeft:
      return J::Left;
    case J::NaturalRight:
      return J::Right;
    case J::NaturalFull:
      return J::Full;
    default:
      return J::Inner;
  }
}

// A join after which an earlier source's copy of a shared column may be
// NULL where the merged column is not.
bool null_extends_left(J kind) {
  // The NATURAL kinds count as well, because a join kept as written never goes through
  // natural_to_plain.
  return kind == J::Right || kind == J::Full || kind == J::NaturalRight || kind == J::NaturalFull;
}

// Shared by Pivot and Unpivot. from_item_name calls it with an alias present, since it gives no
// name to either without one.
template <class PivotRecord>
std::string pivot_name(const PivotRecord& pivot) {
  return source_name(pivot.this_, pivot.alias ? std::optional<std::string>(pivot.alias->name) : std::nullopt);
}

// Keeps first-seen order, which later becomes the argument order of a COALESCE.
void append_unique(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// `folded` must already be folded by the caller. A source whose columns cannot be had counts as
// not having the column.
bool has_column(Resolver& resolver, const std::string& source, const std::string& folded) {
  auto columns = resolver.get_source_columns(source);
  const auto* list = std::get_if<ColumnList>(&columns);
  return list && contains_folded_name(*list, resolver.dialect(), folded);
}

}  // namespace

// A returned list is non-empty and complete: a failed lookup, an empty list, a "*" or an empty
// name each give nullopt, so callers can treat a missing name as truly absent.
std::optional<ColumnList> known_source_columns(Resolver& resolver, const std::string& name) {
  auto columns = resolver.get_source_columns(name);
  auto* list = std::get_if<ColumnList>(&columns);
  if (!list || list->empty()) return std::nullopt;
  for (const auto& column : *list) {
    if (column.empty() || column == "*") return std::nullopt;
  }
  return std::move(*list);
}

// The alias wins. A table falls back to its own name, while a subquery, pivot or unpivot without
// an alias has no name to qualify with.
std::optional<std::string> from_item_name(const Expression& item) {
  switch (item.kind()) {
    case Kind::Table: {
      const auto& table = item.get<Kind::Table>();
      return table.alias ? table.alias->name : table.name.name;
    }
    case Kind::Subquery: {
      const auto& sub = item.get<Kind::Subquery>();
      if (sub.alias) return sub.alias->name;
      return std::nullopt;
    }
    case Kind::Pivot: {
      const auto& pivot = item.get<Kind::Pivot>();
      if (!pivot.alias) return std::nullopt;
      return pivot_name(pivot);
    }
    case Kind::Unpivot: {
      const auto& unpivot = item.get<Kind::Unpivot>();
      if (!unpivot.alias) return std::nullopt;
      return pivot_name(unpivot);
    }
    default:
      return std::nullopt;
  }
}

// FROM items come first, then joins in written order, which is also the order a bare star expands
// in. Unnamed sources are skipped, so the result can be shorter than the source list.
std::vector<std::string> output_source_names(const ast::Select& select) {
  std::vector<std::string> names;
  if (select.from) {
    for (const auto& item : select.from->expressions) {
      if (auto name = from_item_name(item)) names.push_back(std::move(*name));
    }
  }
  for (const auto& join : select.joins) {
    if (is_semi_or_anti(join.kind)) continue;
    if (auto name = from_item_name(join.this_)) names.push_back(std::move(*name));
  }
  return names;
}

// Argument order matters: the first source with a non-NULL value supplies the result.
Expression coalesce_using_column(const std::string& name, const std::vector<std::string>& sources) {
  ast::VarArgFunc call;
  for (const auto& source : sources) call.expressions.push_back(make_qualified_column(source, name));
  return Expression::make<Kind::Coalesce>(std::move(call));
}

// A star comes in two shapes, a Star node or a Column named "*", and both must be recognised.
bool is_star_item(const Expression& item) {
  if (item.is(Kind::Star)) return true;
  const auto* column = item.get_if<Kind::Column>();
  return column && column->name.name == "*";
}

bool is_unqualified_star_item(const Expression& item) {
  if (const auto* star = item.get_if<Kind::Star>()) return !star->table;
  const auto* column = item.get_if<Kind::Column>();
  return column && column->name.name == "*" && !column->table;
}

// Walks the joins left to right, keeping in `left` the columns of the sources before the current
// join. It fills level.using_tables, so it has to run before coalesce_using_references.
void rewrite_using_joins(SelectLevel& level) {
  ast::Select& select = level.select;
  Resolver& resolver = level.resolver;
  // Records what stays merged, so that expand_select_stars leaves a bare star alone. A join that
  // has only an ON condition leaves no trace here.
  auto keep_join = [&](const ast::Join& join) {
    for (const auto& id : join.using_) level.kept_using.insert(resolver.fold_column(id.name));
    if (is_natural(join.kind) && join.using_.empty()) level.kept_natural = true;
  };
  std::vector<std::string> joined;
  for (const auto& join : select.joins) {
    if (auto name = from_item_name(join.this_)) joined.push_back(std::move(*name));
  }
  // A bare star shows a USING column once and a NATURAL join's shared
  // columns once; with ON conditions it would show them twice. Such joins
  // stay as written.
  const bool bare_star =
      std::any_of(select.expressions.begin(), select.expressions.end(), is_unqualified_star_item);
  if (joined.empty() || bare_star) {
    for (const auto& join : select.joins) keep_join(join);
    return;
  }

  // Starts with the FROM sources alone; the loop below appends each joined source as it reaches
  // it.
  std::vector<std::string> names;
  for (auto& name : output_source_names(select)) {
    if (std::find(joined.begin(), joined.end(), name) == joined.end()) names.push_back(std::move(name));
  }
  ColumnClaims left;
  bool all_left_known = true;
  // The claim is the first operand so that it still runs after an earlier source proved
  // incomplete; the other way round, short-circuiting would skip its columns.
  for (const auto& name : names)
    all_left_known = claim_source_columns(name, left, resolver) && all_left_known;
  bool left_null_extended = false;

  for (std::size_t j = 0; j < select.joins.size(); ++j) {
    ast::Join& join = select.joins[j];
    const std::string previous = names.empty() ? std::string() : names.back();
    // The preceding source is claimed only now, so its own join did not see it as a left source.
    // Claiming the last FROM source again is harmless, as a name keeps its first owner.
    if (!previous.empty()) all_left_known = claim_source_columns(previous, left, resolver) && all_left_known;
    const std::string right = from_item_name(join.this_).value_or(std::string());
    // An unnamed source is pushed as an empty string. Its columns count as unknown, which also
    // clears all_left_known for later joins.
    names.push_back(right);
    const std::optional<ColumnList> right_list =
        right.empty() ? std::nullopt : known_source_columns(resolver, right);
    const bool right_known = right_list.has_value();
    const ColumnList right_columns = right_list.value_or(ColumnList{});

    if (is_natural(join.kind) && join.using_.empty()) {
      // Both sides must be fully known, since a hidden column could be shared too and the
      // condition would then miss it.
      const bool usable =
          !left.source_of.empty() && all_left_known && !left.source_of.contains("*") && right_known;
      std::vector<ast::Identifier> shared;
      if (usable) {
        for (const auto& name : left.names) {
          if (contains_folded_name(right_columns, resolver.dialect(), resolver.fold_column(name)))
            shared.push_back(make_identifier(name));
        }
      }
      if (shared.empty()) {
        keep_join(join);
        left_null_extended = left_null_extended || null_extends_left(join.kind);
        all_left_known = all_left_known && right_known;
        continue;
      }
      // From here the join is handled as USING. With a(id, x) NATURAL JOIN b(id, y), shared is
      // {id} and the join becomes an inner one on a.id = b.id.
      join.using_ = std::move(shared);
      join.kind = natural_to_plain(join.kind);
    }

    if (!join.using_.empty()) {
      // Each USING column must come from a known earlier source; otherwise
      // the join stays as written.
      const bool resolvable =
          right_known && std::all_of(join.using_.begin(), join.using_.end(), [&](const auto& id) {
            return left.source_of.contains(resolver.fold_column(id.name));
          });
      if (!resolvable) {
        keep_join(join);
        left_null_extended = left_null_extended || null_extends_left(join.kind);
        all_left_known = all_left_known && right_known;
        continue;
      }
      std::optional<Expression> condition;
      for (const auto& id : join.using_) {
        const std::string folded = resolver.fold_column(id.name);
        const std::string& left_source = left.source_of.at(folded);
        std::optional<Expression> left_operand;
        // After a FULL JOIN b USING (id), a.id may be NULL where b.id is not, so joining c USING
        // (id) compares COALESCE(a.id, b.id) = c.id. After an inner join, a.id = c.id is enough.
        // The first join has no earlier join to merge, hence j > 0.
        if (j > 0 && (join.using_.size() > 1 || left_null_extended)) {
          std::vector<std::string> earlier;
          // The last entry of `names` is the right side itself, so the scan stops before it.
          for (std::size_t i = 0; i + 1 < names.size(); ++i) {
            if (!names[i].empty() && has_column(resolver, names[i], folded)) append_unique(earlier, names[i]);
          }
          if (earlier.size() >= 2) left_operand = coalesce_using_column(id.name, earlier);
        }
        if (!left_operand) left_operand = make_qualified_column(left_source, id.name);
        Expression eq =
            make_binary<Kind::Eq>(std::move(*left_operand), make_qualified_column(right, id.name));
        // Several columns are chained with AND: USING (x, y) gives a.x = b.x AND a.y = b.y.
        condition = condition ? make_and(std::move(*condition), std::move(eq)) : std::move(eq);
        // A semi or anti join does not expose its right source to the other clauses, so a COALESCE
        // there must not name it. Otherwise the list grows join by join: [a, b], then [a, b, c].
        if (!is_semi_or_anti(join.kind)) {
          auto& sources = level.using_tables[folded];
          append_unique(sources, left_source);
          append_unique(sources, right);
        }
      }
      join.on = std::move(condition);
      join.using_.clear();
    }
    // Updated after the condition is built, because this join's NULL extension matters only to the
    // joins after it.
    left_null_extended = left_null_extended || null_extends_left(join.kind);
    all_left_known = all_left_known && right_known;
  }
}

// Replaces bare references only; a qualified one such as a.id keeps meaning that single source. It
// must run before qualify_select_columns, while these references still have no table.
void coalesce_using_references(SelectLevel& level) {
  ast::Select& select = level.select;
  const auto& tables = level.using_tables;
  Resolver& resolver = level.resolver;
  auto coalesced = [&](const ast::Column& column) -> const std::vector<std::string>* {
    if (column.table) return nullptr;
    const auto it = tables.find(resolver.fold_column(column.name.name));
    return it == tables.end() ? nullptr : &it->second;
  };
  auto rewrite = [&](Expression& e) {
    for_each_level_column(e, [&](Expression& node) {
      const auto& column = node.get<Kind::Column>();
      // `column` points into `node`, so the replacement is built in full before the assignment
      // destroys it.
      if (const auto* sources = coalesced(column)) node = coalesce_using_column(column.name.name, *sources);
    });
  };
  for (auto& item : select.expressions) {
    // A bare column that is a whole item also gets an alias, so `id` becomes COALESCE(a.id, b.id)
    // AS id. Without it, name_select_outputs would call the item _col_0 or the like. Inside a
    // larger expression no alias is added.
    if (const auto* column = item.get_if<Kind::Column>()) {
      if (const auto* sources = coalesced(*column)) {
        ast::Alias alias;
        alias.this_ = coalesce_using_column(column->name.name, *sources);
        alias.alias = column->name;
        item = Expression::make<Kind::Alias>(std::move(alias));
      }
      continue;
    }
    rewrite(item);
  }
  if (select.where_clause) rewrite(select.where_clause->this_);
  if (select.group_by) {
    for (auto& e : select.group_by->expressions) rewrite(e);
  }
  if (select.having) rewrite(select.having->this_);
  if (select.qualify) rewrite(select.qualify->this_);
  if (select.order_by) {
    for (auto& ordered : select.order_by->expressions) rewrite(ordered.this_);
  }
}

}  // namespace tarnwick
