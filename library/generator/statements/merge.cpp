// MERGE and its WHEN clauses.
#include <string>
#include <string_view>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/statements/statements.h"
#include "text.h"

namespace tarnwick {

namespace {

// Matches one qualifier against the names generate_merge has put in g.merge_target_names for the
// MERGE being written. With an empty list nothing matches, so no qualifier is stripped.
bool is_target_name(const Generator& g, std::string_view name) {
  for (const auto& n : g.merge_target_names) {
    if (word_equal(name, n)) return true;
  }
  return false;
}

// Breaks a MERGE clause: a new line at the indent, or a space.
void write_break(Generator& g) {
  if (g.pretty()) {
    write_newline(g);
    write_indent(g);
  } else {
    write_space(g);
  }
}

// Gathers the names a target column may be qualified with. An aliased target gives both the
// table's name and the alias, so MERGE INTO t AS x yields t and x, and a plain table gives just
// its own name. A target of another kind adds nothing.
void collect_target_names(const Expression& target, std::vector<std::string>& names) {
  auto named = [&](const Expression& e) {
    if (const auto* id = e.get_if<Kind::Identifier>()) names.push_back(id->name);
    if (const auto* t = e.get_if<Kind::Table>()) names.push_back(t->name.name);
  };
  if (const auto* alias = target.get_if<Kind::Alias>()) {
    named(alias->this_);
    names.push_back(alias->alias.name);
    return;
  }
  named(target);
}

// The pointer refers into e and is valid only while that node lives; it is null when e is not a
// Var.
const std::string* action_word(const Expression& e) {
  const auto* var = e.get_if<Kind::Var>();
  return var ? &var->this_ : nullptr;
}

// The comparison is exact, including letter case, and a null expression is simply no match.
bool is_word(const Expression* e, std::string_view word) {
  if (!e) return false;
  const std::string* w = action_word(*e);
  return w && *w == word;
}

// Null, or a node that is not a WHERE, writes nothing and succeeds, so callers can pass whatever
// follows the action without checking it first.
Status write_where_part(Generator& g, const Expression* e) {
  if (!e || !e->is(Kind::Where)) return {};
  write_space(g);
  return generate_guarded(g, *e);
}

// The items are positional: the word UPDATE, then a star or the assignments, then an optional
// WHERE. With the word alone, the action is just UPDATE.
Status write_update_action(Generator& g, const std::vector<Expression>& items) {
  write_keyword(g, "UPDATE");
  if (items.size() < 2) return {};
  const Expression& first = items[1];
  const Expression* next = items.size() > 2 ? &items[2] : nullptr;
  if (first.is(Kind::Star)) {
    write(g, " *");
    return write_where_part(g, next);
  }
  write_keyword(g, " SET");
  if (g.pretty()) {
    write_newline(g);
    ++g.indent_level;
    write_indent(g);
  } else {
    write_space(g);
  }
  // Strips the target's name from the assigned column only. With target t, t.a = t.a + s.b is
  // written as a = t.a + s.b: the right side may read both tables, so its qualifiers stay.
  auto assignment = [&](const Expression& a) -> Status {
    if (g.merge_target_names.empty()) return generate_guarded(g, a);
    const auto* eq = a.get_if<Kind::Eq>();
    if (!eq) return generate_guarded(g, a);
    TW_CHECK(generate_guarded(g, strip_merge_target_qualifier(g, eq->left)));
    write(g, " = ");
    return generate_guarded(g, eq->right);
  };
  if (const auto* tuple = first.get_if<Kind::Tuple>()) {
    for (std::size_t i = 0; i < tuple->expressions.size(); ++i) {
      if (i) {
        if (g.pretty()) {
          write_char(g, ',');
          write_newline(g);
          write_indent(g);
        } else {
          write(g, ", ");
        }
      }
      TW_CHECK(assignment(tuple->expressions[i]));
    }
  } else {
    TW_CHECK(generate_guarded(g, first));
  }
  if (g.pretty()) --g.indent_level;
  return write_where_part(g, next);
}

// Items are the word INSERT, an optional column tuple, the values and an optional WHERE; a star
// takes the place of columns and values.
Status write_insert_action(Generator& g, const std::vector<Expression>& items) {
  write_keyword(g, "INSERT");
  if (items.size() < 2) return {};
  if (items[1].is(Kind::Star)) {
    write(g, " *");
    return write_where_part(g, items.size() > 2 ? &items[2] : nullptr);
  }
  std::size_t values_at = 1;
  // A tuple in second place is a column list only if something follows it. INSERT, (a, b), (1, 2)
  // becomes INSERT (a, b) VALUES (1, 2), while INSERT, (1, 2) becomes INSERT VALUES (1, 2).
  if (items.size() >= 3 && items[1].is(Kind::Tuple)) {
    write(g, " (");
    const auto& columns = items[1].get<Kind::Tuple>().expressions;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i) write(g, ", ");
      if (g.merge_target_names.empty()) {
        TW_CHECK(generate_guarded(g, columns[i]));
      } else {
        TW_CHECK(generate_guarded(g, strip_merge_target_qualifier(g, columns[i])));
      }
    }
    write_char(g, ')');
    values_at = 2;
  }
  if (values_at < items.size()) {
    const Expression& values = items[values_at];
    // A WHERE where the values would stand means there are none, so the VALUES keyword must not be
    // written.
    if (values.is(Kind::Where)) return write_where_part(g, &values);
    // INSERT ROW stands for the whole source row and takes no VALUES keyword.
    if (is_word(&values, "ROW")) {
      write_space(g);
      TW_CHECK(generate_guarded(g, values));
    } else {
      write_keyword(g, " VALUES ");
      if (const auto* row = values.get_if<Kind::Tuple>()) {
        write_char(g, '(');
        TW_CHECK(generate_list(g, row->expressions));
        write_char(g, ')');
      } else {
        TW_CHECK(generate_guarded(g, values));
      }
    }
  }
  return write_where_part(g, values_at + 1 < items.size() ? &items[values_at + 1] : nullptr);
}

// An action is either a lone word or a tuple led by its word. Whatever fits neither shape, such as
// a tuple led by another word, goes to the general generator.
Status write_action(Generator& g, const Expression& then) {
  if (const std::string* w = action_word(then)) {
    if (*w == "INSERT" || *w == "UPDATE" || *w == "DELETE" || *w == "DO NOTHING") {
      write_keyword(g, *w);
      return {};
    }
  }
  if (const auto* tuple = then.get_if<Kind::Tuple>(); tuple && !tuple->expressions.empty()) {
    const auto& items = tuple->expressions;
    if (is_word(&items[0], "DELETE")) {
      write_keyword(g, "DELETE");
      return write_where_part(g, items.size() > 1 ? &items[1] : nullptr);
    }
    if (is_word(&items[0], "UPDATE")) return write_update_action(g, items);
    if (is_word(&items[0], "INSERT")) return write_insert_action(g, items);
  }
  return generate_guarded(g, then);
}

}  // namespace

Expression strip_merge_target_qualifier(const Generator& g, const Expression& e) {
  if (const auto* column = e.get_if<Kind::Column>()) {
    if (column->table && is_target_name(g, column->table->name)) {
      Rec<Kind::Column> copy = *column;
      copy.table.reset();
      return Expression::make<Kind::Column>(std::move(copy));
    }
  }
  if (const auto* dot = e.get_if<Kind::Dot>()) {
    if (const auto* id = dot->this_.get_if<Kind::Identifier>(); id && is_target_name(g, id->name)) {
      return Expression::make<Kind::Identifier>(dot->field);
    }
  }
  return e;
}

Status generate_merge(Generator& g, const Rec<Kind::Merge>& merge) {
  if (merge.with_) {
    if (const auto* with = merge.with_->get_if<Kind::With>()) {
      TW_CHECK(write_with(g, *with));
    } else {
      TW_CHECK(generate_guarded(g, *merge.with_));
    }
    write_space(g);
  }
  write_keyword(g, "MERGE INTO");
  write_space(g);
  const auto* alias = merge.this_.get_if<Kind::Alias>();
  // The general generator would write the alias in its usual form, so for these targets table and
  // alias are written separately, as t x rather than t AS x.
  if (alias && g.f().merge_alias_without_as) {
    TW_CHECK(generate_guarded(g, alias->this_));
    write_space(g);
    generate_identifier(g, alias->alias);
  } else {
    TW_CHECK(generate_guarded(g, merge.this_));
  }
  write_break(g);
  write_keyword(g, "USING ");
  TW_CHECK(generate_guarded(g, merge.using_));
  if (merge.on) {
    write_break(g);
    write_keyword(g, "ON ");
    TW_CHECK(generate_guarded(g, *merge.on));
  }
  if (merge.using_cond) {
    write_space(g);
    write_keyword(g, "USING");
    write(g, " (");
    // The tuple's elements are listed one by one, because the parentheses are already written
    // here.
    if (const auto* tuple = merge.using_cond->get_if<Kind::Tuple>()) {
      TW_CHECK(generate_list(g, tuple->expressions));
    } else {
      TW_CHECK(generate_guarded(g, *merge.using_cond));
    }
    write_char(g, ')');
  }
  // The names belong to this MERGE's WHEN clauses alone, so the caller's list is set aside and put
  // back afterwards. The clear is needed because a moved-from vector has no guaranteed content.
  std::vector<std::string> saved = std::move(g.merge_target_names);
  g.merge_target_names.clear();
  // For other targets the list stays empty, which turns stripping off in the UPDATE and INSERT
  // actions.
  if (g.f().merge_strips_target_qualifier) collect_target_names(merge.this_, g.merge_target_names);
  Status whens_status;
  if (merge.whens) {
    write_break(g);
    // The status is held rather than checked at once: an early return here would leave this
    // MERGE's names in the generator.
    whens_status = generate_guarded(g, *merge.whens);
  }
  g.merge_target_names = std::move(saved);
  TW_CHECK(whens_status);
  if (merge.returning) {
    write_break(g);
    TW_CHECK(generate_guarded(g, *merge.returning));
  }
  return {};
}

// Breaks go only between clauses, since generate_merge has already written the one before the
// first.
Status generate_whens(Generator& g, const Rec<Kind::Whens>& whens) {
  for (std::size_t i = 0; i < whens.expressions.size(); ++i) {
    if (i) write_break(g);
    TW_CHECK(generate_guarded(g, whens.expressions[i]));
  }
  return {};
}

Status generate_merge_when(Generator& g, const Rec<Kind::When>& when) {
  write_keyword(g, "WHEN");
  write_space(g);
  // A missing or non-Boolean flag counts as NOT MATCHED.
  const auto* matched = when.matched ? when.matched->get_if<Kind::Boolean>() : nullptr;
  write_keyword(g, matched && matched->value_ ? "MATCHED" : "NOT MATCHED");
  if (when.source) {
    const auto* flag = when.source->get_if<Kind::Boolean>();
    // Only an explicit false means BY TARGET; true, or a value that is not a Boolean, is taken as
    // BY SOURCE.
    if (!flag || flag->value_) {
      if (g.s().merge_by_source_supported) {
        write_keyword(g, " BY SOURCE");
      } else {
        // Without BY SOURCE the clause would act on unmatched source rows.
        write_space(g);
        TW_CHECK(report_unsupported(g, "WHEN NOT MATCHED BY SOURCE is not supported by the target"));
      }
    } else if (g.s().merge_by_source_supported) {
      // BY TARGET as read; a target without BY SOURCE has neither word, and
      // NOT MATCHED alone means the same there.
      write_keyword(g, " BY TARGET");
    }
  }
  if (when.condition) {
    write_keyword(g, " AND ");
    TW_CHECK(generate_guarded(g, *when.condition));
  }
  write_keyword(g, " THEN ");
  return write_action(g, when.then);
}

}  // namespace tarnwick
