// UNION, INTERSECT and EXCEPT: the operator and quantifier per target, the
// operands (parenthesized where the target needs it), the trailing clauses
// of each node of a chain, and the T-SQL rewrite of row-limited set
// operations into a SELECT over a derived table.
#include <string>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/queries/queries.h"
#include "tree/build.h"
#include "tree/row_limits.h"

namespace tarnwick {

namespace {

using SetOp = Rec<Kind::Union>;

bool fetch_style(const Generator& g) {
  return g.s().limit_style == LimitStyle::FetchFirst && !g.f().fetch_next_apply_and_option_forms;
}

void separator(Generator& g) {
  if (g.pretty()) {
    write_newline(g);
    write_indent(g);
  } else {
    write_space(g);
  }
}

bool is_set_operation(Kind k) { return k == Kind::Union || k == Kind::Intersect || k == Kind::Except; }

// Whether a set operation nested as an operand is grouped: readers differ in
// whether INTERSECT binds more tightly than UNION and EXCEPT, so the
// tree's grouping is written out wherever one of them could read the flat
// text otherwise. A right operand is always grouped; a left one under an
// INTERSECT when it is a UNION or EXCEPT.
bool grouped_operand(Kind parent, Kind operand, bool right) {
  if (!is_set_operation(operand)) return false;
  return right || (parent == Kind::Intersect && operand != Kind::Intersect);
}

Status generate_set_operand(Generator& g, const Expression& e, Kind parent, bool right) {
  if (const auto* a = e.get_if<Kind::Annotated>()) {
    TW_CHECK(generate_set_operand(g, a->this_, parent, right));
    write_trailing_comments(g, a->trailing_comments);
    return {};
  }
  if (grouped_operand(parent, e.kind(), right)) {
    // SQLite reads no parenthesized compound query: a derived table there.
    if (g.f().set_operand_select_star) {
      write_keyword(g, "SELECT * FROM");
      write_space(g);
    }
    write_char(g, '(');
    TW_CHECK(generate_guarded(g, e));
    write_char(g, ')');
    return {};
  }
  if (const auto* sub = e.get_if<Kind::Subquery>(); sub && g.f().set_operand_select_star) {
    write_keyword(g, "SELECT * FROM");
    write_space(g);
    if (sub->modifiers_inside || (!sub->order_by && !sub->limit && !sub->offset))
      return generate_guarded(g, e);
    write_char(g, '(');
    write_keyword(g, "SELECT * FROM");
    write_space(g);
    TW_CHECK(generate_guarded(g, e));
    write_char(g, ')');
    return {};
  }
  if (const auto* s = e.get_if<Kind::Select>(); s && !g.f().settings_format_and_final_forms) {
    bool bare = false;
    // An operand's own ORDER BY is parenthesized with it: bare, it would be
    // read as the whole set operation's.
    if (!s->offset && !s->fetch && !s->order_by) {
      if (s->limit) {
        bare = g.f().fetch_next_apply_and_option_forms;
      } else {
        bare = !s->top || g.f().top_keyword || (!fetch_style(g) && (s->top->percent || s->top->with_ties));
      }
    }
    if (bare) return generate_guarded(g, e);
    if (g.f().set_operand_select_star) {
      write_keyword(g, "SELECT * FROM");
      write_space(g);
    }
    write_char(g, '(');
    TW_CHECK(generate_guarded(g, e));
    write_char(g, ')');
    return {};
  }
  return generate_guarded(g, e);
}

Status write_operator(Generator& g, Kind kind, const SetOp& m) {
  const GeneratorFeatures& f = g.f();
  switch (kind) {
    case Kind::Union:
      write_keyword(g, "UNION");
      if (m.all) {
        write_keyword(g, " ALL");
      } else if (m.distinct) {
        write_keyword(g, " DISTINCT");
      }
      return {};
    case Kind::Intersect:
      write_keyword(g, "INTERSECT");
      if (m.all) {
        if (!g.s().set_operation_all_supported)
          TW_CHECK(note_unsupported(g, "INTERSECT ALL is not supported"));
        write_keyword(g, " ALL");
      } else if (m.distinct) {
        write_keyword(g, " DISTINCT");
      }
      return {};
    default:
      break;
  }
  if (f.except_quantifier_always) {
    write_keyword(g, "EXCEPT");
    write_keyword(g, m.all ? " ALL" : " DISTINCT");
    return {};
  }
  if (f.except_as_minus && !m.all) {
    write_keyword(g, "MINUS");
    return {};
  }
  write_keyword(g, "EXCEPT");
  if (f.settings_format_and_final_forms) {
    if (m.all) {
      const auto source = g.source_dialect();
      if (!source || g.reads_own_dialect()) {
        write_keyword(g, " ALL");
      } else {
        // ClickHouse reads EXCEPT ALL of other dialects differently; the
        // quantifier is dropped, and the loss reported.
        TW_CHECK(note_unsupported(g, "EXCEPT ALL is not supported"));
      }
    }
    if (m.distinct) write_keyword(g, " DISTINCT");
    return {};
  }
  if (m.all) {
    if (!g.s().set_operation_all_supported) TW_CHECK(note_unsupported(g, "EXCEPT ALL is not supported"));
    write_keyword(g, " ALL");
  } else if (m.distinct) {
    write_keyword(g, " DISTINCT");
  }
  return {};
}

Status write_ordered_items(Generator& g, const std::vector<ast::Ordered>& items) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_ordered(g, items[i]));
  }
  return {};
}

// SELECT * FROM (the set operation) AS _l_0 with the WITH, ORDER BY and row
// limits moved to the outer SELECT, where T-SQL spells them its own way.
Status generate_set_operation_as_select(Generator& g, Expression operation, std::optional<ast::With> with,
                                        std::optional<ast::OrderBy> order_by, std::optional<Expression> limit,
                                        std::optional<Expression> offset) {
  Rec<Kind::Subquery> sub;
  sub.this_ = std::move(operation);
  sub.alias.emplace();
  sub.alias->name = "_l_0";
  sub.alias_explicit_as = true;
  Rec<Kind::Select> select;
  select.with = std::move(with);
  select.expressions.push_back(Expression::make<Kind::Star>(Rec<Kind::Star>{}));
  select.from.emplace();
  select.from->expressions.push_back(Expression::make<Kind::Subquery>(std::move(sub)));
  select.order_by = std::move(order_by);
  LimitAndFetch parts = limit_and_fetch_parts(std::move(limit));
  select.limit = std::move(parts.limit);
  select.fetch = std::move(parts.fetch);
  if (offset) {
    select.offset.emplace();
    select.offset->this_ = std::move(*offset);
    select.offset->rows = true;
  }
  if (select.offset && !select.order_by) {
    // ORDER BY (SELECT NULL): T-SQL accepts OFFSET only after an ORDER BY.
    select.order_by = from_select_null();
  }
  return generate_select(g, select);
}

bool has_null_ordering(const std::optional<ast::OrderBy>& order_by) {
  if (!order_by) return false;
  for (const auto& item : order_by->expressions) {
    if (item.nulls_first) return true;
  }
  return false;
}

}  // namespace

Status generate_set_operation_node(Generator& g, Kind kind, const SetOp& n) {
  if (g.f().nulls_auto_and_case_null_keys && has_null_ordering(n.order_by)) {
    Expression query = kind == Kind::Intersect ? Expression::make<Kind::Intersect>(n)
                       : kind == Kind::Except  ? Expression::make<Kind::Except>(n)
                                               : Expression::make<Kind::Union>(n);
    TW_TRY(Expression outer, rewrite_vertica_ordered_query(std::move(query)));
    return generate_select(g, outer.get<Kind::Select>());
  }
  if (g.f().fetch_next_apply_and_option_forms && (n.limit || n.offset || has_null_ordering(n.order_by))) {
    SetOp copy = n;
    auto with = std::move(copy.with);
    auto order_by = std::move(copy.order_by);
    auto limit = std::move(copy.limit);
    auto offset = std::move(copy.offset);
    copy.with.reset();
    copy.order_by.reset();
    copy.limit.reset();
    copy.offset.reset();
    Expression operation = kind == Kind::Union       ? Expression::make<Kind::Union>(std::move(copy))
                           : kind == Kind::Intersect ? Expression::make<Kind::Intersect>(std::move(copy))
                                                     : Expression::make<Kind::Except>(std::move(copy));
    return generate_set_operation_as_select(g, std::move(operation), std::move(with), std::move(order_by),
                                            std::move(limit), std::move(offset));
  }
  // A left-nested chain of the same operator is written by one loop.
  std::vector<const SetOp*> chain{&n};
  while (chain.back()->left.kind() == kind) chain.push_back(&set_operation_record(chain.back()->left));
  if (n.with) {
    TW_CHECK(generate_with(g, *n.with));
    write_space(g);
  }
  TW_CHECK(generate_set_operand(g, chain.back()->left, kind, false));
  for (std::size_t i = chain.size(); i-- > 0;) {
    const SetOp& m = *chain[i];
    separator(g);
    if (m.side) {
      TW_CHECK(write_sql_fragment(g, *m.side, true));
      write_space(g);
    }
    if (m.kind) {
      TW_CHECK(write_sql_fragment(g, *m.kind, true));
      write_space(g);
    }
    TW_CHECK(write_operator(g, kind, m));
    if (m.by_name || m.corresponding) {
      write_space(g);
      write_keyword(g, "BY NAME");
    }
    if (!m.on_columns.empty()) {
      write_space(g);
      write_keyword(g, "ON");
      write(g, " (");
      TW_CHECK(generate_list(g, m.on_columns));
      write_char(g, ')');
    }
    separator(g);
    TW_CHECK(generate_set_operand(g, m.right, kind, true));
    if (m.order_by) {
      if (g.pretty()) {
        write_newline(g);
      } else {
        write_space(g);
      }
      write_keyword(g, "ORDER BY");
      write_space(g);
      TW_CHECK(write_ordered_items(g, m.order_by->expressions));
    }
    TW_CHECK(generate_set_operation_limit(g, m.limit, m.offset));
    if (m.distribute_by) {
      write_space(g);
      write_keyword(g, "DISTRIBUTE BY");
      write_space(g);
      TW_CHECK(generate_list(g, m.distribute_by->expressions));
    }
    if (m.sort_by) {
      write_space(g);
      write_keyword(g, "SORT BY");
      write_space(g);
      TW_CHECK(write_ordered_items(g, m.sort_by->expressions));
    }
    if (m.cluster_by) {
      write_space(g);
      write_keyword(g, "CLUSTER BY");
      write_space(g);
      TW_CHECK(write_ordered_items(g, m.cluster_by->expressions));
    }
  }
  return {};
}

Status generate_set_operation(Generator& g, const Rec<Kind::SetOperation>& node) {
  if (node.with_) {
    TW_CHECK(generate_guarded(g, *node.with_));
    write_space(g);
  }
  TW_CHECK(generate_guarded(g, node.this_));
  write_space(g);
  if (node.kind) {
    TW_CHECK(write_sql_fragment(g, *node.kind, true));
    write_space(g);
  }
  write_keyword(g, node.distinct ? "DISTINCT" : "ALL");
  if (node.by_name) {
    write_space(g);
    write_keyword(g, "BY NAME");
  }
  write_space(g);
  return generate_guarded(g, node.expression);
}

}  // namespace tarnwick
