// Column qualification of a select list: stars become the columns of their
// sources, every item gets an output name, and GROUP BY positions become
// the items they point at.
#include <algorithm>
#include <charconv>
#include <utility>

#include "expressions/nodes.h"
#include "optimizer/qualify_steps.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

// One expanded column: its folded name and the item it becomes.
struct Expanded {
  std::string folded;
  std::string name;
  std::string source;
  Expression item;
};

bool append_source(Resolver& resolver, const std::string& source, std::vector<Expanded>& out) {
  auto columns = known_source_columns(resolver, source);
  if (!columns) return false;
  for (auto& name : *columns) {
    out.push_back(Expanded{resolver.fold_column(name), name, source, make_qualified_column(source, name)});
  }
  return true;
}

// EXCEPT, REPLACE and RENAME of a star over its expansion; false when one
// names a column the expansion does not have exactly once (EXCEPT: at
// least once).
bool apply_star_modifiers(const ast::Star& star, Resolver& resolver, std::vector<Expanded>& columns) {
  auto count = [&](const std::string& folded) {
    return std::count_if(columns.begin(), columns.end(),
                         [&](const Expanded& c) { return c.folded == folded; });
  };
  auto find = [&](const std::string& folded) {
    return std::find_if(columns.begin(), columns.end(),
                        [&](const Expanded& c) { return c.folded == folded; });
  };
  if (star.except) {
    for (const auto& id : *star.except) {
      const std::string folded = resolver.fold_column(id.name);
      if (count(folded) == 0) return false;
      std::erase_if(columns, [&](const Expanded& c) { return c.folded == folded; });
    }
  }
  if (star.replace) {
    for (const auto& replacement : *star.replace) {
      const std::string folded = resolver.fold_column(replacement.alias.name);
      if (count(folded) != 1) return false;
      find(folded)->item = Expression::make<Kind::Alias>(replacement);
    }
  }
  if (star.rename) {
    for (const auto& [old_name, new_name] : *star.rename) {
      const std::string folded = resolver.fold_column(old_name.name);
      if (count(folded) != 1) return false;
      auto it = find(folded);
      ast::Alias alias;
      alias.this_ = std::move(it->item);
      alias.alias = new_name;
      it->item = Expression::make<Kind::Alias>(std::move(alias));
    }
  }
  return true;
}

// Whether every source that a star shows has a name the expansion can use.
bool all_sources_named(const ast::Select& select) {
  if (!select.lateral_views.empty()) return false;
  if (select.from) {
    for (const auto& item : select.from->expressions) {
      if (!from_item_name(item)) return false;
    }
  }
  for (const auto& join : select.joins) {
    if (!from_item_name(join.this_)) return false;
  }
  return true;
}

std::optional<std::uint64_t> ordinal_of(const Expression& item) {
  const auto* literal = item.get_if<Kind::Literal>();
  if (!literal) return std::nullopt;
  const auto* number = std::get_if<ast::Literal::Number>(&literal->value);
  if (!number) return std::nullopt;
  std::string_view text = number->_0;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

bool is_constant_item(const Expression& e) {
  switch (e.kind()) {
    case Kind::Literal:
    case Kind::Boolean:
    case Kind::Null:
      return true;
    case Kind::Neg:
      return is_constant_item(e.get<Kind::Neg>().this_);
    case Kind::Paren:
      return is_constant_item(e.get<Kind::Paren>().this_);
    default:
      return false;
  }
}

std::optional<QualifyError> expand_select_stars(SelectLevel& level) {
  ast::Select& select = level.select;
  Resolver& resolver = level.resolver;
  if (std::none_of(select.expressions.begin(), select.expressions.end(), is_star_item)) return std::nullopt;
  const std::vector<std::string> names = output_source_names(select);
  for (const auto& item : select.expressions) {
    if (!is_star_item(item) || is_unqualified_star_item(item)) continue;
    const std::string& qualifier =
        item.is(Kind::Star) ? item.get<Kind::Star>().table->name : item.get<Kind::Column>().table->name;
    if (std::find(names.begin(), names.end(), qualifier) == names.end())
      return QualifyError{QualifyErrorKind::UnknownTable, qualifier, {}};
  }
  // The list stays as written unless every column each star shows is
  // known: a source without a usable name or with unknown columns, or a
  // join whose shared columns stay merged, would drop or double columns.
  const bool bare_star =
      std::any_of(select.expressions.begin(), select.expressions.end(), is_unqualified_star_item);
  if (bare_star &&
      (names.empty() || !all_sources_named(select) || !level.kept_using.empty() || level.kept_natural))
    return std::nullopt;
  std::vector<Expression> out;
  for (auto& item : select.expressions) {
    if (!is_star_item(item)) {
      out.push_back(item);
      continue;
    }
    std::vector<Expanded> columns;
    if (is_unqualified_star_item(item)) {
      for (const auto& source : names) {
        if (!append_source(resolver, source, columns)) return std::nullopt;
      }
    } else {
      const std::string& qualifier =
          item.is(Kind::Star) ? item.get<Kind::Star>().table->name : item.get<Kind::Column>().table->name;
      if (!append_source(resolver, qualifier, columns)) return std::nullopt;
    }
    if (const auto* star = item.get_if<Kind::Star>()) {
      if (!apply_star_modifiers(*star, resolver, columns)) return std::nullopt;
    }
    for (auto& column : columns) out.push_back(std::move(column.item));
  }
  select.expressions = std::move(out);
  return std::nullopt;
}

void name_select_outputs(ast::Select& select) {
  for (std::size_t i = 0; i < select.expressions.size(); ++i) {
    Expression& item = select.expressions[i];
    if (item.is(Kind::Star) || item.is(Kind::Alias) || is_star_item(item)) continue;
    ast::Identifier name;
    if (const auto* column = item.get_if<Kind::Column>()) {
      // The name keeps its quoting, so that it stays the name readers of
      // this query ask for.
      name.name = column->name.name;
      name.quoted = column->name.quoted;
    } else if (const auto* id = item.get_if<Kind::Identifier>()) {
      name.name = id->name;
      name.quoted = id->quoted;
    } else {
      name.name = "_col_";
      name.name += std::to_string(i);
    }
    ast::Alias alias;
    alias.this_ = std::move(item);
    alias.alias = std::move(name);
    item = Expression::make<Kind::Alias>(std::move(alias));
  }
}

std::optional<QualifyError> resolve_group_by_ordinals(ast::Select& select) {
  if (!select.group_by) return std::nullopt;
  const std::vector<Expression> items = select.expressions;
  // A position after a star that stays counts the star's columns, which the
  // list does not show.
  const auto first_star = std::find_if(items.begin(), items.end(), is_star_item);
  const std::size_t known = static_cast<std::size_t>(first_star - items.begin());
  for (auto& e : select.group_by->expressions) {
    const auto value = ordinal_of(e);
    if (!value) continue;
    if (*value >= 1 && *value <= known) {
      const Expression& target = items[*value - 1];
      const Expression& inner = target.is(Kind::Alias) ? target.get<Kind::Alias>().this_ : target;
      // A constant would be read as a position again, or refused.
      if (!is_constant_item(inner)) e = inner;
      continue;
    }
    if (first_star != items.end() && *value >= 1) continue;
    return QualifyError{QualifyErrorKind::UnknownOutputColumn, std::to_string(*value), {}};
  }
  return std::nullopt;
}

}  // namespace tarnwick
