// Which constructs of a statement about to be generated the write dialect
// cannot express: one pre-order walk running a fixed sequence of rules on
// every node of a kind they look at, gathering unique feature texts, and
// one `Unsupported` error at the end when the level asks for failure (raise
// and immediate).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/system_functions.h"
#include "generator/core/features.h"
#include "generator/queries/queries.h"
#include "normalization/features.h"
#include "parser/core/features.h"
#include "parser/core/statement_rules.h"
#include "parser/statements/statements.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "passes/target/window_diagnostics.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/rewrite_tsql_queries/predicate_tests.h"
#include "transforms/statement_context.h"
#include "tree/aggregate_kinds.h"
#include "tree/budget.h"
#include "tree/childless_kinds.h"
#include "tree/field_lookup.h"
#include "tree/kind_set.h"
#include "tree/number_literal.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;
using Messages = std::vector<std::string>;

void add(Messages& m, const char* text) { push_unique_message(m, text); }

// Snowflake functions whose ClickHouse spelling cannot keep their meaning.
void snowflake_rules(const Expression& node, Messages& m) {
  if (is_named(node, "to_char")) add(m, "Snowflake TO_CHAR overload or dynamic format");
  const auto* to_double = node.get_if<K::ToDouble>();
  if (is_named(node, "TRY_TO_DOUBLE") || (to_double && to_double->safe && to_double->format)) {
    add(m, "Snowflake TRY_TO_DOUBLE with a format model");
  }
  const auto* to_number = node.get_if<K::ToNumber>();
  if (is_named(node, "TRY_TO_NUMBER") || is_named(node, "TRY_TO_DECIMAL") ||
      is_named(node, "TRY_TO_NUMERIC") || (to_number && to_number->safe)) {
    add(m, "Snowflake TRY_TO_NUMBER decimal conversion semantics");
  }
  if (is_named(node, "flatten")) add(m, "Snowflake FLATTEN table-function semantics");
}

// T-SQL has no TO_CHAR: a call of a source whose TO_CHAR formats date-time
// models that the T-SQL transform left (a model it has no FORMAT codes for,
// a number model, a format that is not a literal) is reported here where
// the generator's check of copied calls does not see it, the source having
// no catalogue of its own (`PairRules::to_char_missing` tells the sources).
void leftover_to_char_rule(const Expression& node, Messages& m) {
  const auto* f = node.get_if<K::Function>();
  if (!f || f->quoted || !f->qualified_name.empty() || f->args.size() != 2 || !is_named(node, "TO_CHAR"))
    return;
  const auto* lit = f->args[1].get_if<K::Literal>();
  const auto* text = lit ? lit->get_if<ast::Literal::String>() : nullptr;
  push_unique_message(m, text ? "TO_CHAR with the format '" + text->_0 + "'"
                              : std::string("TO_CHAR with a format that is not a literal"));
}

// The WITH clause of a query or DML statement, when present.
template <Kind... Ks>
const ast::With* with_clause_in(const Expression& node) {
  const ast::With* found = nullptr;
  ((found = found ? found : [&]() -> const ast::With* {
     const auto* r = node.get_if<Ks>();
     return r && r->with ? &*r->with : nullptr;
   }()),
   ...);
  return found;
}
const ast::With* with_clause_of(const Expression& node) {
  return with_clause_in<K::Select, K::Union, K::Intersect, K::Except, K::Pivot, K::Insert, K::Update,
                        K::Delete>(node);
}

bool recursive_with(const Expression& node) {
  switch (node.kind()) {
    case K::With:
      return node.get<K::With>().recursive;
    case K::Select:
    case K::Union:
    case K::Intersect:
    case K::Except:
    case K::Pivot:
    case K::Insert:
    case K::Update:
    case K::Delete:
      if (const ast::With* with = with_clause_of(node)) return with->recursive;
      return false;
    default:
      return false;
  }
}

// Calls `f` on every join of the node's join lists, and on a Join node.
template <class F>
bool any_join(const Expression& node, F&& f) {
  auto any_of = [&](const std::vector<ast::Join>& joins) {
    for (const ast::Join& j : joins) {
      if (f(j)) return true;
    }
    return false;
  };
  switch (node.kind()) {
    case K::Select:
      return any_of(node.get<K::Select>().joins);
    case K::Update:
      return any_of(node.get<K::Update>().table_joins) || any_of(node.get<K::Update>().from_joins);
    case K::Delete:
      return any_of(node.get<K::Delete>().joins);
    case K::JoinedTable:
      return any_of(node.get<K::JoinedTable>().joins);
    case K::Join:
      return f(node.get<K::Join>());
    default:
      return false;
  }
}

bool natural_kind(ast::JoinKind k) {
  using J = ast::JoinKind;
  return k == J::Natural || k == J::NaturalLeft || k == J::NaturalRight || k == J::NaturalFull;
}

// Whether the node itself is a LATERAL form. The walk offers every node, so
// a LATERAL nested deeper is found on its own visit (searching the whole
// subtree at each node made a chain of derived tables quadratic).
bool lateral_here(const Expression& node) {
  auto lateral_join = [](const ast::Join& j) {
    return j.kind == ast::JoinKind::Lateral || j.kind == ast::JoinKind::LeftLateral;
  };
  auto any_lateral = [&](const std::vector<ast::Join>& joins) {
    return std::any_of(joins.begin(), joins.end(), lateral_join);
  };
  switch (node.kind()) {
    case K::Subquery:
      return node.get<K::Subquery>().lateral;
    case K::Select:
      return !node.get<K::Select>().lateral_views.empty() || any_lateral(node.get<K::Select>().joins);
    case K::Update:
      return any_lateral(node.get<K::Update>().table_joins) || any_lateral(node.get<K::Update>().from_joins);
    case K::Join:
      return lateral_join(node.get<K::Join>());
    case K::JoinedTable:
      return !node.get<K::JoinedTable>().lateral_views.empty() ||
             any_lateral(node.get<K::JoinedTable>().joins);
    case K::LateralView:
    case K::Lateral:
      return true;
    default:
      return false;
  }
}

// `aggregate_arguments_looked_at`: whether an aggregate's arguments may
// hold a qualified star or a query (the statement's facts tell when they
// cannot).
void join_and_argument_rules(const Expression& node, bool aggregate_arguments_looked_at, Messages& m) {
  if (lateral_here(node)) add(m, "LATERAL joins and subqueries");
  if (any_join(node, [](const ast::Join& j) { return !j.using_.empty(); })) add(m, "JOIN USING clauses");
  if (any_join(node, [](const ast::Join& j) { return natural_kind(j.kind); })) add(m, "NATURAL JOIN");
  if (const auto* table = node.get_if<K::Table>()) {
    if (!table->column_aliases.empty()) add(m, "column alias lists on base or joined table references");
  } else if (const auto* alias = node.get_if<K::Alias>()) {
    if (!alias->column_aliases.empty() && (alias->this_.is(K::Table) || alias->this_.is(K::JoinedTable))) {
      add(m, "column alias lists on base or joined table references");
    }
  }
  if (aggregate_arguments_looked_at && is_aggregate_kind(node)) {
    // The thread's list of the walk buffers, not one of its own each time.
    tree_detail::WalkBuffer buffer;
    std::vector<const Expression*>& children = buffer.list();
    collect_children(node, children);
    if (contains_qualified_star(children)) add(m, "qualified whole-row aggregate arguments");
    if (contains_query(children)) add(m, "aggregate arguments containing subqueries");
  }
}

const Expression& without_parens(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return *x;
}

bool row_value(const Expression& e) {
  const Expression& x = without_parens(e);
  if (const auto* t = x.get_if<K::Tuple>()) return t->expressions.size() > 1;
  if (const auto* f = x.get_if<K::Function>()) return word_equal(f->name, "row") && f->args.size() > 1;
  return false;
}

// Through Subquery and Paren wrappers, in any order.
const Expression& without_wrappers(const Expression& e) {
  const Expression* x = &e;
  for (;;) {
    if (const auto* p = x->get_if<K::Paren>()) {
      x = &p->this_;
    } else if (const auto* s = x->get_if<K::Subquery>()) {
      x = &s->this_;
    } else {
      return *x;
    }
  }
}

bool row_values_membership(const ast::In& in) {
  if (!row_value(in.this_)) return false;
  if (in.query && without_wrappers(*in.query).is(K::Values)) return true;
  if (in.expressions.size() == 1 && without_wrappers(in.expressions.front()).is(K::Values)) return true;
  if (!in.expressions.empty()) {
    if (const auto* f = in.expressions.front().get_if<K::Function>()) return word_equal(f->name, "values");
  }
  return false;
}

const ast::WindowFrame* frame_of(const Expression& node) {
  if (const auto* w = node.get_if<K::WindowSpec>()) return w->frame ? &*w->frame : nullptr;
  if (const auto* w = node.get_if<K::Window>()) return w->frame ? &*w->frame : nullptr;
  if (const auto* w = node.get_if<K::WindowFunction>()) return w->over.frame ? &*w->over.frame : nullptr;
  return nullptr;
}

bool value_bound(const ast::WindowFrameBound& b) {
  using B = ast::WindowFrameBound;
  return !std::holds_alternative<B::CurrentRow>(b.value) &&
         !std::holds_alternative<B::UnboundedPreceding>(b.value) &&
         !std::holds_alternative<B::UnboundedFollowing>(b.value);
}

void predicate_and_frame_rules(const Expression& node, Messages& m) {
  const Kind k = node.kind();
  const auto* string_agg = node.get_if<K::StringAgg>();
  const auto* agg = node.get_if<K::AggregateFunction>();
  const auto* fn = node.get_if<K::Function>();
  if ((string_agg && string_agg->distinct) || (agg && agg->distinct && word_equal(agg->name, "string_agg")) ||
      (fn && fn->distinct && word_equal(fn->name, "string_agg"))) {
    add(m, "STRING_AGG with DISTINCT");
  }
  if (k == K::NthValue) add(m, "NTH_VALUE");
  if (const ast::WindowFrame* frame = frame_of(node)) {
    if (frame->kind == ast::WindowFrameKind::Groups) add(m, "GROUPS window frames");
    if (frame->kind == ast::WindowFrameKind::Range &&
        (value_bound(frame->start) || (frame->end && value_bound(*frame->end)))) {
      add(m, "value-offset RANGE window frames");
    }
    if (frame->exclude) add(m, "window frame EXCLUDE clauses");
  }
  if (k == K::RegexpLike || k == K::SimilarTo || k == K::RegexpILike || is_named(node, "regexp_like") ||
      is_named(node, "REGEXP_I_LIKE") || is_named(node, "REGEXP_ILIKE")) {
    add(m, "regular expression predicates");
  }
  if (is_row_value_subquery_comparison(node)) add(m, "row-value subquery comparisons");
  if (const auto* in = node.get_if<K::In>()) {
    if (row_values_membership(*in)) add(m, "row-value VALUES membership comparisons");
  }
  if (const auto* select = node.get_if<K::Select>()) {
    if (select->fetch && select->fetch->with_ties) add(m, "FETCH WITH TIES without TOP");
  }
  if (k == K::Overlaps) add(m, "OVERLAPS");
  if (k == K::DateBin || is_named(node, "date_bin")) add(m, "DATE_BIN");
}

// ------------------------------------------------ constructs as written
//
// Constructs that the generator writes as they were read, one row each: the
// kinds where the construct stands, the test of such a node, and the
// targets that cannot run it as written (each gets the construct reported).
// A pass that learns to rewrite a construct for a target takes that target
// out of the row; the check runs on the finished tree, so what a pass has
// rewritten is no longer found anyway. Generic output takes everything, and a
// statement written back for its own read dialect is not second-guessed.

struct ConstructRow {
  const char* construct;
  KindSet kinds;
  bool (*found)(const Expression& node);
  DialectSet lacking;
  // A target's writer that spells the construct another way, so that the
  // row does not apply to it (null: none does).
  bool (*written_otherwise)(DialectType target) = nullptr;
  // The kinds the statement's facts name wherever the row can find its
  // construct (none: any statement): on a statement whose facts name none
  // of them, the row has nothing to find.
  KindSet held{};
};

template <class Record>
bool has_returning(const Record* r) {
  return r && !r->returning.empty();
}

bool qualify_clause(const Expression& n) { return n.get<K::Select>().qualify.has_value(); }
bool pivot_clause(const Expression& n) { return !n.get<K::Pivot>().unpivot; }
bool unpivot_clause(const Expression& n) { return n.is(K::Unpivot) || n.get<K::Pivot>().unpivot; }
// The statement form, PIVOT t ON ... USING ... (or UNPIVOT ... INTO ...): the
// shape the writer writes as a statement.
bool pivot_statement(const Expression& n) {
  const auto& p = n.get<K::Pivot>();
  return !p.using_.empty() || p.into || (p.fields_.empty() && !p.expressions.empty() && !p.this_.is(K::Null));
}
// A PIVOT body over several columns, written FOR a IN (...) b IN (...).
bool pivot_several_columns(const Expression& n) { return n.get<K::Pivot>().fields_.size() > 1; }
// A WHERE on a MERGE action (THEN UPDATE SET ... WHERE c): a Where item in
// the action's tuple after its word.
bool merge_action_where(const Expression& n) {
  const auto* action = n.get<K::When>().then.get_if<K::Tuple>();
  if (!action || action->expressions.empty() || !action->expressions.front().is(K::Var)) return false;
  for (const Expression& item : action->expressions) {
    if (item.is(K::Where)) return true;
  }
  return false;
}
bool returning_clause(const Expression& n) {
  return has_returning(n.get_if<K::Insert>()) || has_returning(n.get_if<K::Update>()) ||
         has_returning(n.get_if<K::Delete>());
}
// A MERGE's RETURNING list, read from T-SQL's OUTPUT too.
bool merge_returning(const Expression& n) { return n.get<K::Merge>().returning.has_value(); }
template <class Record>
bool has_output(const Record* r) {
  return r && r->output.has_value();
}
// T-SQL's OUTPUT list of an INSERT, UPDATE or DELETE (its INSERTED and
// DELETED rows are T-SQL's own).
bool output_clause(const Expression& n) {
  return has_output(n.get_if<K::Insert>()) || has_output(n.get_if<K::Update>()) ||
         has_output(n.get_if<K::Delete>());
}
bool any_node(const Expression&) { return true; }
// DuckDB's UNNEST(a, recursive := TRUE) and the like.
bool unnest_named_argument(const Expression& n) {
  for (const Expression& e : n.get<K::Unnest>().expressions) {
    if (e.is(K::NamedArgument)) return true;
  }
  return false;
}
// ClickHouse's ORDER BY a COLLATE 'locale', kept as its text.
bool locale_collated_order(const Expression& n) {
  return n.get<K::Raw>().sql.find(" COLLATE '") != std::string::npos;
}
// DECLARE of several variables, each of its own type (T-SQL's DECLARE @a
// INT, @b TEXT): Spark's DECLARE gives every name it lists one type.
bool several_declared(const Expression& n) { return n.get<K::Declare>().expressions.size() > 1; }
// A declared cursor (DECLARE c CURSOR FOR ...).
bool declared_cursor(const Expression& n) {
  const auto& kind = n.get<K::DeclareItem>().kind;
  return kind && kind->size() >= 6 && word_equal(std::string_view(*kind).substr(0, 6), "CURSOR");
}
// A variable of a type named with its schema (T-SQL's sys.sysname).
bool declared_schema_type(const Expression& n) {
  const auto& kind = n.get<K::DeclareItem>().kind;
  return kind && kind->find('.') != std::string::npos && !declared_cursor(n);
}
bool time_literal(const Expression& n) { return n.get<K::Literal>().get_if<ast::Literal::Time>() != nullptr; }
bool top_percent(const Expression& n) {
  const auto& top = n.get<K::Select>().top;
  return top && top->percent;
}
bool top_with_ties(const Expression& n) {
  const auto& top = n.get<K::Select>().top;
  return top && top->with_ties;
}
// GROUP BY ALL without a list (grouping by every non-aggregate column), not
// the ALL quantifier before a list.
bool group_by_all(const Expression& n) {
  const auto& group = n.get<K::Select>().group_by;
  return group && group->all == true && group->expressions.empty();
}
template <ast::JoinKind... Ks>
bool join_of(const Expression& n) {
  return any_join(n, [](const ast::Join& j) { return ((j.kind == Ks) || ...); });
}
bool prewhere_clause(const Expression& n) { return n.get<K::Select>().prewhere.has_value(); }
bool system_time_clause(const Expression& n) { return n.get<K::Table>().system_time.has_value(); }
bool sample_clause(const Expression& n) {
  if (const auto* table = n.get_if<K::Table>()) return table->table_sample.has_value();
  if (const auto* select = n.get_if<K::Select>()) return select->sample.has_value();
  return n.is(K::TableSample);
}
bool insert_overwrite(const Expression& n) { return n.get<K::Insert>().overwrite; }
bool on_duplicate_key(const Expression& n) {
  const auto& conflict = n.get<K::Insert>().on_conflict;
  if (!conflict) return false;
  const auto* on = conflict->get_if<K::OnConflict>();
  return on && on->duplicate.has_value();
}
bool set_operation_all(const Expression& n) {
  const ast::Union* op = n.get_if<K::Intersect>();
  if (!op) op = n.get_if<K::Except>();
  return op && op->all;
}
bool groups_frame(const Expression& n) {
  const ast::WindowFrame* frame = frame_of(n);
  return frame && frame->kind == ast::WindowFrameKind::Groups;
}
// A STRUCT node with a named field, or a STRUCT call with an aliased
// argument (as BigQuery reads STRUCT(1 AS a)).
bool named_struct_fields(const Expression& n) {
  if (const auto* call = n.get_if<K::Function>()) {
    if (!word_equal(call->name, "struct")) return false;
    for (const Expression& arg : call->args) {
      if (arg.is(K::Alias)) return true;
    }
    return false;
  }
  for (const auto& field : n.get<K::Struct>().fields_) {
    if (std::get<0>(field)) return true;
  }
  return false;
}
// An aggregate FILTER: a FILTER node, or an aggregate whose record holds
// the condition in its `filter` field (COUNT, SUM, STRING_AGG, ...).
bool aggregate_filter(const Expression& n) {
  if (n.is(K::Filter)) return true;
  return field_lookup::field<Expression>(n, "filter") != nullptr;
}
// Targets whose writer folds the FILTER into a CASE argument.
bool filter_written_as_case(DialectType target) {
  return generator_features(target).aggregate_filter_as_case;
}

// INSERT ... ON CONFLICT, not MySQL's ON DUPLICATE KEY UPDATE.
bool on_conflict_clause(const Expression& n) {
  const auto& conflict = n.get<K::Insert>().on_conflict;
  if (!conflict) return false;
  const auto* on = conflict->get_if<K::OnConflict>();
  return on && !on->duplicate.has_value();
}
bool locking_read(const Expression& n) { return !n.get<K::Select>().locks.empty(); }
bool table_inheritance(const Expression& n) { return !n.get<K::CreateTable>().inherits.empty(); }
bool table_clone(const Expression& n) { return n.get<K::CreateTable>().clone_source.has_value(); }
bool clone_time_travel(const Expression& n) { return n.get<K::CreateTable>().clone_at_clause.has_value(); }
// MySQL's index on the first characters of a column: name(10), which
// another target reads as a call of a function NAME.
bool index_key_prefix(const Expression& n) {
  const auto& parts = n.get<K::CreateIndex>().key_parts;
  return std::any_of(parts.begin(), parts.end(),
                     [](const ast::IndexKeyPart& p) { return p.prefix_length.has_value(); });
}
// A join whose right side sees the columns of the left: LATERAL, or
// CROSS/OUTER APPLY (written as a LATERAL join where APPLY is not read).
bool lateral_join(const Expression& n) {
  if (const auto* sub = n.get_if<K::Subquery>()) return sub->lateral;
  return any_join(n, [](const ast::Join& j) {
    using JK = ast::JoinKind;
    return j.kind == JK::Lateral || j.kind == JK::LeftLateral || j.kind == JK::CrossApply ||
           j.kind == JK::OuterApply;
  });
}
// CAST (x AS type FORMAT 'model'): a cast that parses or formats by a
// format model.
bool cast_with_format(const Expression& n) {
  const ast::Cast& cast = n.is(K::Cast)      ? n.get<K::Cast>()
                          : n.is(K::TryCast) ? n.get<K::TryCast>()
                                             : n.get<K::SafeCast>();
  return cast.format.has_value();
}
// A call's MODEL m argument: a model of BigQuery ML.
bool model_argument(const Expression& n) { return word_equal(n.get<K::TableArgument>().prefix, "MODEL"); }
// Targets that read LATERAL (the rest are marked in their feature row).
bool lateral_written(DialectType target) { return !generator_features(target).lateral_missing; }
// A LATERAL join (or APPLY) of a table function or a table: the target's
// LATERAL takes a parenthesized query alone.
bool lateral_join_of_no_query(const Expression& n) {
  return any_join(n, [](const ast::Join& j) {
    using JK = ast::JoinKind;
    const bool lateral = j.kind == JK::Lateral || j.kind == JK::LeftLateral || j.kind == JK::CrossApply ||
                         j.kind == JK::OuterApply;
    return lateral && !j.this_.is(K::Subquery) && !j.this_.is(K::Unnest);
  });
}
bool lateral_view(const Expression& n) {
  if (n.is(K::LateralView)) return true;
  if (const auto* select = n.get_if<K::Select>()) return !select->lateral_views.empty();
  return !n.get<K::JoinedTable>().lateral_views.empty();
}
// * EXCEPT (...), * EXCLUDE (...), * REPLACE (...), * RENAME (...).
bool star_modifiers(const Expression& n) {
  if (const auto* star = n.get_if<K::Star>()) return star->except || star->replace || star->rename;
  const auto& exclude = n.get<K::Select>().exclude;
  return exclude && !exclude->empty();
}
bool dml_limit(const Expression& n) {
  if (const auto* update = n.get_if<K::Update>()) return update->limit || update->order_by;
  const auto& del = n.get<K::Delete>();
  return del.limit || del.order_by;
}
bool dml_order_by(const Expression& n) {
  if (const auto* update = n.get_if<K::Update>()) return update->order_by.has_value();
  return n.get<K::Delete>().order_by.has_value();
}
template <class Record>
bool distributes(const Record& r) {
  return r.distribute_by || r.cluster_by || r.sort_by;
}
bool distribution_clauses(const Expression& n) {
  if (const auto* select = n.get_if<K::Select>()) return distributes(*select);
  return distributes(n.get<K::Subquery>());
}
bool frame_exclude(const Expression& n) {
  const ast::WindowFrame* frame = frame_of(n);
  return frame && frame->exclude;
}
// CUBE, ROLLUP and GROUPING SETS in a GROUP BY list; a bare WITH ROLLUP or
// WITH CUBE marker is the other spelling, kept by the targets that read it.
bool grouping_construct(const Expression& n) {
  if (const auto* f = n.get_if<K::Function>()) {
    return !f->quoted && (word_equal(f->name, "cube") || word_equal(f->name, "rollup") ||
                          word_equal(f->name, "GROUPING SETS"));
  }
  if (n.is(K::GroupingSets)) return true;
  const auto& grouping = n.is(K::Cube) ? n.get<K::Cube>() : n.get<K::Rollup>();
  return !grouping.expressions.empty();
}
// MySQL's GROUP BY a, b WITH ROLLUP (and ClickHouse's WITH CUBE): the
// bare marker after the list.
bool grouping_marker(const Expression& n) {
  const auto& grouping = n.is(K::Cube) ? n.get<K::Cube>() : n.get<K::Rollup>();
  return grouping.expressions.empty();
}
// PostgreSQL's "C" and "POSIX": code point order.
bool code_point_collation(const Expression& n) {
  const std::string& name = n.get<K::Collation>().collation;
  return name == "C" || name == "POSIX";
}
// The collations SQLite has built in.
bool sqlite_unknown_collation(const Expression& n) {
  const std::string& name = n.get<K::Collation>().collation;
  return !word_equal(name, "BINARY") && !word_equal(name, "NOCASE") && !word_equal(name, "RTRIM");
}
// A sort of an array left for the target: the node, or the SORT_ARRAY call
// the normalization names another reader's sort (DuckDB's LIST_SORT).
bool array_sort(const Expression& n) { return n.is(K::SortArray) || is_named(n, "SORT_ARRAY"); }
bool regexp_predicate(const Expression& n) {
  return n.is(K::RegexpLike) || n.is(K::RegexpILike) || is_named(n, "regexp_like");
}
// TABLESAMPLE (n ROWS): a count of rows, not a share of them.
bool row_count_sample(const Expression& n) {
  auto rows = [](const std::optional<ast::Sample>& s) { return s && s->method == ast::SampleMethod::Row; };
  if (const auto* table = n.get_if<K::Table>()) return table->table_sample && rows(*table->table_sample);
  if (const auto* select = n.get_if<K::Select>()) return select->sample && rows(*select->sample);
  const auto& sample = n.get<K::TableSample>();
  return sample.rows.has_value() || rows(sample.sample);
}
// TABLESAMPLE ... REPEATABLE (n) / SEED (n): a seed of the sample.
bool seeded_sample(const Expression& n) {
  auto seeded = [](const std::optional<ast::Sample>& s) { return s && s->seed.has_value(); };
  if (const auto* table = n.get_if<K::Table>()) return seeded(table->table_sample);
  if (const auto* select = n.get_if<K::Select>()) return seeded(select->sample);
  return seeded(n.get<K::TableSample>().sample);
}
bool array_overlap(const Expression&) { return true; }
// The engines whose && tests two arrays for a shared element; elsewhere the
// operator is a logical AND or no operator at all.
constexpr DialectSet kArrayOverlapOperator{D::Generic,     D::PostgreSQL, D::CockroachDB,
                                           D::Materialize, D::RisingWave, D::DuckDB};
// LIMIT of anything but a whole number or a parameter (LIMIT 10 / 0): the
// target's grammar takes a count's digits alone there. The rows' targets
// write a constant integer expression folded (LIMIT 2 + 3 as LIMIT 5).
bool computed_count(const Expression& count) {
  const Expression* c = &count;
  // A set operation's limit is a plain child, a Limit node or the count.
  if (const auto* limit = count.get_if<K::Limit>()) c = &limit->this_;
  if (!whole_number_digits(*c).empty() || c->is(K::Placeholder) || c->is(K::Parameter)) return false;
  const auto folded = eval_integer_constant(*c);
  return !folded || *folded < 0;
}
bool computed_row_limit(const Expression& n) {
  if (const auto* select = n.get_if<K::Select>()) {
    // TOP and FETCH FIRST are written as the same LIMIT where the target
    // has no TOP of its own.
    const auto& top = select->top;
    const auto& fetch = select->fetch;
    return (select->limit && computed_count(select->limit->this_)) ||
           (top && !top->percent && !top->with_ties && computed_count(top->this_)) ||
           (fetch && fetch->count && !fetch->percent && computed_count(*fetch->count));
  }
  if (const auto* sub = n.get_if<K::Subquery>()) return sub->limit && computed_count(sub->limit->this_);
  if (const auto* update = n.get_if<K::Update>()) return update->limit && computed_count(*update->limit);
  if (const auto* del = n.get_if<K::Delete>()) return del->limit && computed_count(*del->limit);
  const auto* set = n.get_if<K::Union>();
  if (!set) set = n.get_if<K::Intersect>();
  if (!set) set = n.get_if<K::Except>();
  return set && set->limit && computed_count(*set->limit);
}
// COPY in its table-and-file form (Databricks reads only COPY INTO).
bool copy_from_or_to_file(const Expression& n) { return !n.get<K::Copy>().is_into; }
// An EXECUTE other than of a prepared statement without arguments: the
// Trino family's EXECUTE runs a prepared statement, its arguments after
// USING, and calls no procedure.
bool execute_beyond_prepared(const Expression& n) {
  const auto& e = n.get<K::Execute>();
  return !e.prepared || !e.arguments.empty() || e.return_status || !e.parameters.empty() || e.suffix;
}
bool copy_grants(const Expression& n) {
  if (const auto* create = n.get_if<K::CreateTable>()) return create->copy_grants;
  return n.get<K::CreateView>().copy_grants;
}
template <class Constraint>
bool any_column_constraint(const ast::CreateTable& create) {
  for (const ast::ColumnDef& column : create.columns) {
    for (const ast::ColumnConstraint& c : column.constraints) {
      if (c.is<Constraint>()) return true;
    }
  }
  return false;
}
bool exclude_constraint(const Expression& n) {
  for (const ast::TableConstraint& c : n.get<K::CreateTable>().constraints) {
    if (c.is<ast::TableConstraint::Exclude>()) return true;
  }
  return false;
}
// ANALYZE with more than a table and its properties: COMPUTE STATISTICS,
// VALIDATE STRUCTURE and their like.
bool analyze_beyond_table(const Expression& n) {
  const auto& a = n.get<K::Analyze>();
  return a.expression || a.mode || a.partition || !a.options.empty();
}
// TRUNCATE with more than its one table: CASCADE, an identity clause,
// further tables.
// What a bare TRUNCATE cannot say: the tables that refer to these emptied
// too, or their numbering started over. The other tables named, the star,
// CONTINUE IDENTITY and RESTRICT are written as such a target reads them.
bool truncate_beyond_table(const Expression& n) {
  const auto& t = n.get<K::Truncate>();
  return t.cascade || t.identity == ast::TruncateIdentity::Restart;
}
bool truncate_if_exists(const Expression& n) { return n.get<K::Truncate>().if_exists; }
bool truncate_partition(const Expression& n) { return n.get<K::Truncate>().partition.has_value(); }
bool truncate_database(const Expression& n) {
  return n.get<K::Truncate>().target == ast::TruncateTarget::Database;
}
bool drop_table_dependants(const Expression& n) {
  const auto& d = n.get<K::DropTable>();
  return d.cascade || d.restrict;
}
bool drop_index_without_table(const Expression& n) { return !n.get<K::DropIndex>().table; }
bool materialized_view(const Expression& n) {
  if (const auto* view = n.get_if<K::CreateView>()) return view->materialized;
  return n.get<K::DropView>().materialized;
}
bool temporary_view(const Expression& n) { return n.get<K::CreateView>().temporary; }
// A SET of a variable or setting other than a session property.
bool set_beyond_session(const Expression& n) {
  for (const auto& item : n.get<K::SetStatement>().items) {
    if (!item.kind || !word_equal(*item.kind, "SESSION")) return true;
  }
  return false;
}
// A key, CHECK or foreign-key constraint, of the table or of a column.
// A constraint of a table's definition beside its keys, checks and indexes,
// which the generator reports by name and leaves out.
bool other_table_constraint(const Expression& n) {
  using TC = ast::TableConstraint;
  for (const TC& c : n.get<K::CreateTable>().constraints) {
    if (!c.is<TC::PrimaryKey>() && !c.is<TC::Unique>() && !c.is<TC::ForeignKey>() && !c.is<TC::Check>() &&
        !c.is<TC::Index>())
      return true;
  }
  return false;
}
bool generated_column(const Expression& n) {
  return any_column_constraint<ast::ColumnConstraint::ComputedColumn>(n.get<K::CreateTable>());
}
// GENERATED ... AS IDENTITY, or an AUTO_INCREMENT with a start or a step
// (T-SQL's IDENTITY (1, 1), Snowflake's AUTOINCREMENT START 1 INCREMENT 1).
bool identity_column(const Expression& n) {
  const auto& create = n.get<K::CreateTable>();
  if (any_column_constraint<ast::ColumnConstraint::GeneratedAsIdentity>(create)) return true;
  for (const ast::ColumnDef& column : create.columns) {
    if (column.auto_increment && (column.auto_increment_start || column.auto_increment_increment))
      return true;
  }
  return false;
}
bool column_default(const Expression& n) {
  for (const ast::ColumnDef& column : n.get<K::CreateTable>().columns) {
    if (column.default_) return true;
  }
  return false;
}
// A column with more than one of NULL, NOT NULL, DEFAULT, PRIMARY KEY,
// UNIQUE, CHECK and REFERENCES.
bool column_with_several_constraints(const Expression& n) {
  using CK = ast::ColumnConstraintKind;
  for (const ast::ColumnDef& column : n.get<K::CreateTable>().columns) {
    int count = 0;
    for (CK k : column.constraint_order) {
      count += k == CK::NotNull || k == CK::Null || k == CK::Default || k == CK::PrimaryKey ||
               k == CK::Unique || k == CK::Check || k == CK::References;
    }
    if (count > 1) return true;
  }
  return false;
}
// t AS x(a), (SELECT ...) AS x(a), (VALUES ...) AS x(a) left as read.
bool source_column_aliases(const Expression& n) {
  if (const auto* t = n.get_if<K::Table>()) return !t->column_aliases.empty();
  if (const auto* q = n.get_if<K::Subquery>()) return !q->column_aliases.empty();
  const auto& a = n.get<K::Alias>();
  return !a.column_aliases.empty() &&
         (a.this_.is(K::Table) || a.this_.is(K::Subquery) || a.this_.is(K::Values));
}
// A query's ORDER BY key WITH FILL (the keys are held in a field, not as
// nodes).
bool fill_of_order(const Expression& n) {
  const auto* s = n.get_if<K::Select>();
  const auto* u = n.get_if<K::Union>();
  const auto& order_by = s ? s->order_by : u->order_by;
  if (!order_by) return false;
  return std::any_of(order_by->expressions.begin(), order_by->expressions.end(),
                     [](const ast::Ordered& o) { return o.with_fill.has_value(); });
}
bool like_escape(const Expression& n) {
  return (n.is(K::Like) ? n.get<K::Like>() : n.get<K::ILike>()).escape.has_value();
}
// LIKE ... ESCAPE e where e is not a string literal.
bool computed_like_escape(const Expression& n) {
  const auto& escape = (n.is(K::Like) ? n.get<K::Like>() : n.get<K::ILike>()).escape;
  const auto* lit = escape ? escape->get_if<K::Literal>() : nullptr;
  return escape && !(lit && lit->get_if<ast::Literal::String>());
}
// A lambda that declares a type of a parameter (x INT -> x + 1).
bool typed_lambda(const Expression& n) {
  const auto& types = n.get<K::Lambda>().parameter_types;
  return std::any_of(types.begin(), types.end(),
                     [](const std::optional<ast::DataType>& t) { return t.has_value(); });
}
// A computed column given no data type (T-SQL's a AS (b + 1)).
bool untyped_computed_column(const Expression& n) {
  for (const ast::ColumnDef& column : n.get<K::CreateTable>().columns) {
    const auto* custom = std::get_if<ast::DataType::Custom>(&column.data_type.value);
    if (!custom || !custom->name.empty()) continue;
    for (const ast::ColumnConstraint& c : column.constraints) {
      if (c.is<ast::ColumnConstraint::ComputedColumn>()) return true;
    }
  }
  return false;
}
// A column of a type named in quotes or under a schema (a type of the
// user's: "my type", s.t).
bool user_named_column_type(const Expression& n) {
  for (const ast::ColumnDef& column : n.get<K::CreateTable>().columns) {
    const auto* custom = std::get_if<ast::DataType::Custom>(&column.data_type.value);
    if (custom && custom->name.find_first_of(".\"`[") != std::string::npos) return true;
  }
  return false;
}
// A materialized view's column with more than NOT NULL and a COMMENT (a
// key, a reference, a collation, a default).
bool materialized_view_column_constraints(const Expression& n) {
  using CK = ast::ColumnConstraintKind;
  const auto& view = n.get<K::CreateView>();
  if (!view.materialized || !view.schema) return false;
  for (const Expression& item : view.schema->expressions) {
    const auto* column = item.get_if<K::ColumnDef>();
    if (!column) continue;
    for (CK k : column->constraint_order) {
      if (k != CK::NotNull && k != CK::Comment) return true;
    }
  }
  return false;
}
// A string type with a length, STRING(10), as a cast's type or a column's.
bool has_length(const ast::DataType& type) {
  const auto* text = std::get_if<ast::DataType::String>(&type.value);
  return text && text->length;
}
bool string_with_length(const Expression& n) {
  if (n.is(K::CreateTable)) {
    const auto& columns = n.get<K::CreateTable>().columns;
    return std::any_of(columns.begin(), columns.end(),
                       [](const ast::ColumnDef& c) { return has_length(c.data_type); });
  }
  return has_length(n.is(K::Cast)      ? n.get<K::Cast>().to
                    : n.is(K::TryCast) ? n.get<K::TryCast>().to
                                       : n.get<K::SafeCast>().to);
}
// LOCATION with no path after it (a tree the reader did not make: it
// refuses the word alone).
bool location_without_path(const Expression& n) { return n.get<K::LocationProperty>().this_.is(K::Null); }
bool json_cast(const Expression& n) {
  const ast::DataType& to = n.is(K::Cast)      ? n.get<K::Cast>().to
                            : n.is(K::TryCast) ? n.get<K::TryCast>().to
                                               : n.get<K::SafeCast>().to;
  return to.get_if<ast::DataType::Json>() || to.get_if<ast::DataType::JsonB>();
}
bool json_column(const Expression& n) {
  for (const ast::ColumnDef& column : n.get<K::CreateTable>().columns) {
    if (column.data_type.get_if<ast::DataType::Json>() || column.data_type.get_if<ast::DataType::JsonB>())
      return true;
  }
  return false;
}
bool keep_clause(const Expression& n) { return n.get<K::WindowFunction>().keep.has_value(); }
bool replace_into(const Expression& n) { return n.get<K::Insert>().is_replace; }
// A series of values: SEQUENCE where GENERATE_SERIES is not the target's.
bool value_series(const Expression& n) { return n.is(K::GenerateSeries) || is_named(n, "SEQUENCE"); }
// A call in FROM or a join, as in FROM EXPLODE(arr) or FROM RANGE(1, 5).
bool call_source(const Expression& item) {
  const auto* alias = item.get_if<K::Alias>();
  const Expression& source = alias ? alias->this_ : item;
  return source.is(K::Function) || source.is(K::Explode) || source.is(K::GenerateSeries);
}
// Whether a FROM item or a joined item of the SELECT `n` passes `test`.
bool some_source(const Expression& n, bool (*test)(const Expression&)) {
  const auto& select = n.get<K::Select>();
  if (select.from) {
    for (const Expression& item : select.from->expressions) {
      if (test(item)) return true;
    }
  }
  for (const ast::Join& join : select.joins) {
    if (test(join.this_)) return true;
  }
  return false;
}
bool table_function_source(const Expression& n) { return some_source(n, call_source); }
// LATERAL VIEWs after a join or a comma list of tables: Hive reads a view
// after the one table it reads from.
bool views_after_joined_tables(const Expression& n) {
  const auto& select = n.get<K::Select>();
  return !select.lateral_views.empty() &&
         (!select.joins.empty() || (select.from && select.from->expressions.size() > 1));
}
// A call that yields rows in the select list alone (arrayJoin), as a FROM
// item.
bool array_join_item(const Expression& item) {
  const auto* alias = item.get_if<K::Alias>();
  return is_named(alias ? alias->this_ : item, "arrayJoin");
}
bool select_list_call_source(const Expression& n) { return some_source(n, array_join_item); }
bool insert_ignore(const Expression& n) { return n.get<K::Insert>().ignore; }
bool insert_conflict_action(const Expression& n) { return n.get<K::Insert>().conflict_action.has_value(); }
bool insert_by_name(const Expression& n) { return n.get<K::Insert>().by_name; }
bool default_values(const Expression& n) { return n.get<K::Insert>().default_values; }
// An UPDATE that reads other tables than its target (FROM, joins, a list).
bool update_other_tables(const Expression& n) {
  const auto& u = n.get<K::Update>();
  return u.from_clause || !u.extra_tables.empty() || !u.table_joins.empty() || !u.from_joins.empty();
}
// A DELETE that names or reads other tables than its target.
bool delete_other_tables(const Expression& n) {
  const auto& d = n.get<K::Delete>();
  return !d.using_.empty() || !d.tables.empty() || !d.joins.empty();
}
bool dml_target_alias(const Expression& n) {
  if (const auto* u = n.get_if<K::Update>()) return u->table.alias.has_value();
  const auto& d = n.get<K::Delete>();
  return d.alias || d.table.alias;
}
// INTERVAL '1 day 02:00' (an interval given as one text, no unit keyword):
// the MySQL family reads an amount and a unit only.
bool interval_text_without_unit(const Expression& n) {
  const auto& i = n.get<K::Interval>();
  return !i.unit && i.this_ && i.this_->is(K::Literal);
}
// Whether a table of the subtree is named `name`, without a schema.
bool references_table(const Expression& root, const std::string& name) {
  bool found = false;
  walk_tree(root, [&](const Expression& node) {
    const auto* table = node.get_if<K::Table>();
    found = table && !table->schema && word_equal(table->name.name, name);
    return found ? WalkStep::Stop : WalkStep::Continue;
  });
  return found;
}
// The CTEs of a recursive WITH that read themselves.
template <class F>
bool any_recursive_cte(const Expression& n, F&& f) {
  const ast::With* with = n.is(K::With) ? &n.get<K::With>() : with_clause_of(n);
  if (!with || !with->recursive) return false;
  for (const ast::Cte& cte : with->ctes) {
    if (references_table(cte.this_, cte.alias.name) && f(cte)) return true;
  }
  return false;
}
// A recursive CTE without a column list: the targets that read recursive
// CTEs only with one cannot run it.
bool recursive_cte_without_columns(const Expression& n) {
  return any_recursive_cte(n, [](const ast::Cte& cte) { return cte.columns.empty(); });
}
// A recursive CTE that adds its rows with UNION, dropping duplicates.
bool recursive_cte_union_distinct(const Expression& n) {
  return any_recursive_cte(n, [](const ast::Cte& cte) {
    const auto* u = without_wrappers(cte.this_).get_if<K::Union>();
    return u && !u->all;
  });
}
bool auto_increment_column(const Expression& n) {
  for (const ast::ColumnDef& column : n.get<K::CreateTable>().columns) {
    if (column.auto_increment) return true;
  }
  return false;
}

// BigQuery's SELECT AS STRUCT and SELECT AS VALUE: one value per row
// instead of its columns.
bool select_as_value(const Expression& n) { return n.get<K::Select>().kind.has_value(); }
// A ClickHouse dictionary, read as a table with the DICTIONARY modifier.
bool dictionary_table(const Expression& n) {
  const auto& m = n.get<K::CreateTable>().table_modifier;
  return m && word_equal(*m, "DICTIONARY");
}
// A table or view option kept as the text its reader read (Snowflake's
// CHANGE_TRACKING = TRUE, MySQL's PARTITION BY KEY (...)): the source's own
// syntax, as are a view's row access policy and tags. Clustering keys kept
// as text are reported where they are written.
bool source_text_option(const std::vector<Expression>& properties) {
  return std::any_of(properties.begin(), properties.end(), [](const Expression& p) {
    const auto* raw = p.get_if<K::Raw>();
    return raw != nullptr && !raw->sql.starts_with("CLUSTER BY ");
  });
}
bool source_text_table_option(const Expression& n) {
  if (const auto* view = n.get_if<K::CreateView>()) {
    return source_text_option(view->table_properties) || view->row_access_policy || !view->tags.empty();
  }
  const auto& create = n.get<K::CreateTable>();
  return source_text_option(create.properties) || source_text_option(create.post_table_properties);
}
template <class Action>
bool alter_table_action(const Expression& n) {
  const auto& actions = n.get<K::AlterTable>().actions;
  return std::any_of(actions.begin(), actions.end(),
                     [](const ast::AlterTableAction& a) { return a.get_if<Action>() != nullptr; });
}
bool stage_options(const Expression& n) {
  return alter_table_action<ast::AlterTableAction::SetStageFileFormat>(n) ||
         alter_table_action<ast::AlterTableAction::SetStageCopyOptions>(n);
}
// T-SQL's ALTER TABLE ... SET (SYSTEM_VERSIONING = ..., DATA_DELETION = ...).
bool temporal_table_options(const Expression& n) {
  for (const ast::AlterTableAction& a : n.get<K::AlterTable>().actions) {
    const auto* set = a.get_if<ast::AlterTableAction::SetOptions>();
    if (!set) continue;
    for (const Expression& e : set->expressions) {
      if (e.is(K::WithSystemVersioningProperty) || e.is(K::DataDeletionProperty)) return true;
    }
  }
  return false;
}
// CHANGE COLUMN in a form Athena's Hive DDL does not read either: without
// the new type, or with CASCADE.
bool change_column_beyond_hive_ddl(const Expression& n) {
  for (const ast::AlterTableAction& a : n.get<K::AlterTable>().actions) {
    const auto* change = a.get_if<ast::AlterTableAction::ChangeColumn>();
    if (change && (!change->data_type || change->cascade)) return true;
  }
  return false;
}
bool change_column_without_type(const Expression& n) {
  for (const ast::AlterTableAction& a : n.get<K::AlterTable>().actions) {
    const auto* change = a.get_if<ast::AlterTableAction::ChangeColumn>();
    if (change && !change->data_type) return true;
  }
  return false;
}
bool view_owner_change(const Expression& n) {
  const auto& actions = n.get<K::AlterView>().actions;
  return std::any_of(actions.begin(), actions.end(), [](const ast::AlterViewAction& a) {
    return a.get_if<ast::AlterViewAction::OwnerTo>() != nullptr;
  });
}
bool materialized_view_columns(const Expression& n) {
  const auto& view = n.get<K::CreateView>();
  return view.materialized && view.schema.has_value();
}
// A function whose result is a table (T-SQL's RETURNS TABLE, a RETURNS
// TABLE (...) body, a table function).
bool table_valued_function(const Expression& n) {
  const auto& f = n.get<K::CreateFunction>();
  if (f.is_table_function || f.returns_table_body) return true;
  const auto* custom = f.return_type ? std::get_if<ast::DataType::Custom>(&f.return_type->value) : nullptr;
  return custom != nullptr && word_equal(custom->name, "TABLE");
}
// A function other than one named by its class (CREATE FUNCTION f AS
// 'com.x.F'): one with parameters, a result type or a body in SQL or
// another language.
bool function_beyond_class_name(const Expression& n) {
  const auto& f = n.get<K::CreateFunction>();
  const bool class_name = f.body && std::holds_alternative<ast::FunctionBody::StringLiteral>(f.body->value);
  return !class_name || f.return_type || !f.parameters.empty() || f.returns_table_body;
}
bool class_named_function(const Expression& n) { return !function_beyond_class_name(n); }
// A function whose body is a block of the source's procedural language
// (BEGIN ... END of PL/SQL, T-SQL, MySQL), kept as its text.
bool block_bodied_function(const Expression& n) {
  const auto& f = n.get<K::CreateFunction>();
  return f.body && std::holds_alternative<ast::FunctionBody::Block>(f.body->value);
}
// A function that returns NULL on null input without being called
// (STRICT, RETURNS NULL ON NULL INPUT).
bool null_returning_function(const Expression& n) {
  const auto& behavior = n.get<K::CreateFunction>().returns_null_on_null_input;
  return behavior && *behavior;
}
// Databricks' ANALYZE ... COMPUTE DELTA STATISTICS.
bool delta_statistics(const Expression& n) {
  const auto* stats = n.get<K::Analyze>().expression
                          ? n.get<K::Analyze>().expression->get_if<K::AnalyzeStatistics>()
                          : nullptr;
  if (!stats || !stats->option) return false;
  const auto* option = stats->option->get_if<K::Identifier>();
  return option && word_equal(option->name, "DELTA");
}
// A SET of a variable (@v) or of the connection's character set (SET NAMES,
// SET CHARACTER SET), which Hive would take for a setting of its own.
bool set_variable_or_charset(const Expression& n) {
  for (const auto& item : n.get<K::SetStatement>().items) {
    const auto* name = item.name.get_if<K::Identifier>();
    if (!name) continue;
    if (name->name.starts_with("@") || word_equal(name->name, "NAMES") ||
        word_equal(name->name, "CHARACTER SET") || word_equal(name->name, "CHARSET"))
      return true;
  }
  return false;
}
// A RANGE frame whose offset is an interval (a frame over dates or times).
bool interval_range_frame(const Expression& n) {
  const ast::WindowFrame* frame = frame_of(n);
  if (!frame || frame->kind != ast::WindowFrameKind::Range) return false;
  const auto interval_bound = [](const ast::WindowFrameBound& b) {
    using B = ast::WindowFrameBound;
    if (const auto* p = std::get_if<B::Preceding>(&b.value)) return p->_0.is(K::Interval);
    if (const auto* f = std::get_if<B::Following>(&b.value)) return f->_0.is(K::Interval);
    if (const auto* v = std::get_if<B::Value>(&b.value)) return v->_0.is(K::Interval);
    return false;
  };
  return interval_bound(frame->start) || (frame->end && interval_bound(*frame->end));
}
// A frame offset Hive's grammar has no place for: anything but a number (an
// INTERVAL has its own report), as a CASE or a column.
bool expression_frame_offset(const Expression& n) {
  const ast::WindowFrame* frame = frame_of(n);
  if (!frame) return false;
  const auto expression_bound = [](const ast::WindowFrameBound& b) {
    using B = ast::WindowFrameBound;
    const Expression* offset = nullptr;
    if (const auto* p = std::get_if<B::Preceding>(&b.value)) offset = &p->_0;
    if (const auto* f = std::get_if<B::Following>(&b.value)) offset = &f->_0;
    if (offset == nullptr || offset->is(K::Interval)) return false;
    const auto* literal = offset->get_if<K::Literal>();
    return !(literal && literal->get_if<ast::Literal::Number>());
  };
  return expression_bound(frame->start) || (frame->end && expression_bound(*frame->end));
}
// A call of LEFT or RIGHT with other than two arguments, which no reading
// typed: copied by its name, where LEFT and RIGHT are words of joins.
bool left_right_of_other_arity(const Expression& n) {
  const auto& f = n.get<K::Function>();
  return !f.quoted && f.qualified_name.empty() && f.args.size() != 2 &&
         (word_equal(f.name, "LEFT") || word_equal(f.name, "RIGHT"));
}
// Hive's type words: a type named otherwise is a user's type, which Hive
// has none of (the rewrites write some of its types by name, CAST(x AS
// STRING)).
constexpr std::string_view kHiveTypeWords[] = {
    "ARRAY",     "BIGINT",  "BINARY",           "BOOLEAN",  "CHAR",   "DATE",
    "DECIMAL",   "DOUBLE",  "DOUBLE PRECISION", "FLOAT",    "INT",    "INTEGER",
    "INTERVAL",  "MAP",     "NUMERIC",          "SMALLINT", "STRING", "STRUCT",
    "TIMESTAMP", "TINYINT", "UNIONTYPE",        "VARCHAR",  "VOID"};
bool hive_user_type(const ast::DataType& t) {
  const auto* custom = t.get_if<ast::DataType::Custom>();
  if (!custom) return false;
  return std::none_of(std::begin(kHiveTypeWords), std::end(kHiveTypeWords),
                      [&](std::string_view word) { return word_equal(custom->name, word); });
}
// The same, named with its schema (s.t): outside a quoted part, a dot.
bool schema_qualified_type(const ast::DataType& t) {
  const auto* custom = t.get_if<ast::DataType::Custom>();
  if (!custom) return false;
  char quote = 0;
  for (char c : custom->name) {
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '`' || c == '[') {
      quote = c == '[' ? ']' : c;
    } else if (c == '.') {
      return true;
    }
  }
  return false;
}
template <bool (*Test)(const ast::DataType&)>
bool type_of_cast_or_column(const Expression& n) {
  if (const auto* c = n.get_if<K::Cast>()) return Test(c->to);
  if (const auto* c = n.get_if<K::TryCast>()) return Test(c->to);
  const auto& create = n.get<K::CreateTable>();
  return std::any_of(create.columns.begin(), create.columns.end(),
                     [](const ast::ColumnDef& column) { return Test(column.data_type); });
}
// An index key with a sort order (Hive's index keys are columns only).
bool index_key_order(const Expression& n) {
  const auto& columns = n.get<K::CreateIndex>().columns;
  return std::any_of(columns.begin(), columns.end(),
                     [](const ast::IndexColumn& key) { return key.desc || key.asc; });
}
// A JSON_QUERY whose path is not a text literal.
bool json_query_path_not_text(const Expression& n) {
  const auto* lit = n.get<K::JsonQuery>().path.get_if<K::Literal>();
  return !lit || !lit->get_if<ast::Literal::String>();
}
// An item of a select list that unnests an array into rows (left there by
// the rewrites into joins, which take a query's own list only).
bool unnest_in_select_list(const Expression& n) {
  for (const Expression& item : n.get<K::Select>().expressions) {
    const Expression& e = item.is(K::Alias) ? item.get<K::Alias>().this_ : item;
    if (e.is(K::Unnest) || e.is(K::Explode) || e.is(K::ExplodeOuter) || is_named(e, "unnest") ||
        is_named(e, "explode"))
      return true;
  }
  return false;
}
// ARRAY(SELECT ...): an array of a query's rows, in their order.
bool array_of_query(const Expression& n) {
  const auto& f = n.get<K::Function>();
  return !f.quoted && word_equal(f.name, "ARRAY") && f.args.size() == 1 &&
         (f.args[0].is(K::Select) || f.args[0].is(K::Subquery) || f.args[0].is(K::Union));
}

// ClickHouse's INSERT ... FORMAT name, whose rows follow the statement.
bool insert_format(const Expression& n) {
  const auto& insert = n.get<K::Insert>();
  return insert.query && insert.query->is(K::Command);
}

// A struct value, or a cast to a STRUCT type.
bool struct_value(const Expression& n) {
  if (n.is(K::Struct)) return true;
  const ast::DataType& to = n.is(K::Cast) ? n.get<K::Cast>().to : n.get<K::TryCast>().to;
  return to.get_if<ast::DataType::Struct>() != nullptr;
}

// A cast to a MAP or STRUCT type.
bool map_or_struct_cast(const Expression& n) {
  const ast::DataType& to = n.is(K::Cast) ? n.get<K::Cast>().to : n.get<K::TryCast>().to;
  return to.get_if<ast::DataType::Map>() || to.get_if<ast::DataType::Struct>();
}
// UNION, INTERSECT or EXCEPT that pairs the columns by their names.
bool set_operation_by_name(const Expression& n) {
  const auto& op = n.is(K::Union)       ? n.get<K::Union>()
                   : n.is(K::Intersect) ? n.get<K::Intersect>()
                                        : n.get<K::Except>();
  return op.by_name;
}
// A session variable named by $name (Snowflake's), not a numbered
// parameter.
bool dollar_variable(const Expression& n) {
  const auto& p = n.get<K::Parameter>();
  return p.style == ast::ParameterStyle::Dollar && p.name && !p.index;
}
bool double_at_variable(const Expression& n) {
  return n.get<K::Parameter>().style == ast::ParameterStyle::DoubleAt;
}
// A string aggregate (GROUP_CONCAT, STRING_AGG, LISTAGG) over a window.
bool windowed_string_aggregate(const Expression& n) {
  const Expression* f = &n.get<K::WindowFunction>().this_;
  if (const auto* within = f->get_if<K::WithinGroup>()) f = &within->this_;
  return f->is(K::GroupConcat) || f->is(K::StringAgg) || f->is(K::ListAgg);
}

// A cast to an ARRAY, MAP or STRUCT type.
bool complex_type_cast(const Expression& n) {
  const ast::DataType& to = n.is(K::Cast) ? n.get<K::Cast>().to : n.get<K::TryCast>().to;
  return to.get_if<ast::DataType::Array>() || to.get_if<ast::DataType::Map>() ||
         to.get_if<ast::DataType::Struct>();
}

using J = ast::JoinKind;
constexpr KindSet kJoinHolders{K::Select, K::Update, K::Delete, K::JoinedTable, K::Join};
constexpr KindSet kFrameHolders{K::WindowSpec, K::Window, K::WindowFunction};

// The dialects of a few rows share their members.
constexpr DialectSet kTrinoLike{D::Trino, D::Presto, D::Athena, D::Dune};
constexpr DialectSet kPostgresLike{D::PostgreSQL, D::CockroachDB, D::Materialize, D::RisingWave};
// Targets without any PIVOT or UNPIVOT; they are told so by those rows alone.
constexpr DialectSet kWithoutPivot =
    kTrinoLike | kPostgresLike | DialectSet{D::MySQL, D::TiDB, D::SQLite, D::Hive, D::Hana, D::Vertica};
// The PIVOT forms only DuckDB reads: the statement and several FOR columns.
constexpr DialectSet kWithoutDuckdbPivots =
    DialectSet::all().without(kWithoutPivot | DialectSet{D::Generic, D::DuckDB});
// Every target that writes its row limit in another form than TOP, where
// TOP ... PERCENT and TOP ... WITH TIES are read as nothing at all.
constexpr DialectSet kTopModifiersTaken{D::Generic, D::TSQL, D::Fabric, D::Oracle, D::Teradata};

// Targets with no GLOB and no regular expression written for it: MariaDB's
// REGEXP (and that of the MySQL-compatible engines) follows the column's
// collation, so GLOB's case-sensitive match has no faithful regular
// expression there; for the Hive family and Trino a literal pattern is
// written as a regular expression, and what reaches here is not one.
constexpr DialectSet kWithoutGlob = kTrinoLike | kHiveFamily | DialectSet{D::MySQL, D::TiDB, D::SingleStore};
// Targets whose INSERT takes no clause for rows whose keys clash (ON
// CONFLICT, IGNORE, REPLACE): MERGE is theirs.
constexpr DialectSet kWithoutInsertConflicts{D::TSQL,     D::Fabric, D::Redshift, D::ClickHouse,
                                             D::Teradata, D::Exasol, D::Hana};
// Targets without sequences, whose NEXT VALUE FOR names nothing.
constexpr DialectSet kWithoutSequences = kTrinoLike | kHiveFamily;
// Only PostgreSQL makes a table that inherits the columns and rows of
// another (CREATE TABLE ... INHERITS).
constexpr DialectSet kWithoutTableInheritance =
    DialectSet::all().without(DialectSet{D::PostgreSQL, D::Generic});
// Targets without CREATE TABLE ... CLONE, and those whose CLONE has no
// Snowflake AT or BEFORE clause.
constexpr DialectSet kWithoutTableClones =
    DialectSet::all().without(DialectSet{D::Snowflake, D::BigQuery, D::Databricks, D::Generic});
constexpr DialectSet kClonesWithoutTimeTravel{D::BigQuery, D::Databricks};
// Targets without indexes on a column's first characters.
constexpr DialectSet kWithoutIndexKeyPrefixes =
    DialectSet::all().without(DialectSet{D::MySQL, D::TiDB, D::SingleStore, D::Generic});
// Targets with no IS JSON predicate (Presto has only its IS_JSON_SCALAR
// function; Trino took the predicate later; Redshift's IS_VALID_JSON and
// Teradata's JSON_CHECK are calls of other meanings, not written for it).
// MySQL, DuckDB and SQLite are written JSON_VALID for the test of any kind
// of JSON, so a typed or unique-keys test is what reaches this row there.
constexpr DialectSet kWithoutIsJson =
    kHiveFamily | kTsqlFamily | DialectSet{D::MySQL,  D::TiDB,   D::SingleStore, D::Doris,     D::StarRocks,
                                           D::DuckDB, D::SQLite, D::BigQuery,    D::Snowflake, D::ClickHouse,
                                           D::Presto, D::Athena, D::Redshift,    D::Vertica,   D::Teradata,
                                           D::Dremio, D::Drill,  D::Druid};

// Neither arrays nor maps, so no subscript or slice of one.
constexpr DialectSet kWithoutArrays{D::MySQL,  D::TiDB,   D::SingleStore, D::SQLite, D::TSQL,
                                    D::Fabric, D::Oracle, D::Exasol,      D::Tableau};

// ANY or ALL over anything but a query (`a = ANY(arr)` over an array): the
// targets without arrays quantify over a subquery's rows alone, and so do
// these, which have arrays but no such comparison with one, nor a call that
// keeps its NULL answers (BigQuery's IN UNNEST is false over a NULL array,
// ClickHouse's has() and arrayExists() answer 0 or 1, Snowflake's
// ARRAY_CONTAINS compares VARIANTs). The Spark and Trino families write it
// as their calls over the elements (EXISTS / FORALL, ANY_MATCH /
// ALL_MATCH).
constexpr DialectSet kArraysWithoutQuantifiers{
    D::Hive,    D::BigQuery, D::Snowflake, D::ClickHouse, D::Redshift, D::Teradata, D::Hana,
    D::Vertica, D::Doris,    D::StarRocks, D::Druid,      D::Drill,    D::Dremio,   D::Solr};

template <Kind Quantifier>
bool quantified_over_non_query(const Expression& n) {
  return !is_query_or_subquery(without_parens(n.get<Quantifier>().subquery));
}

// The targets that read @name as a variable of the session or the batch
// (DuckDB's transform reports it, where it is an absolute value).
constexpr DialectSet kWithAtSignVariables =
    kTsqlFamily |
    DialectSet{D::Generic, D::MySQL, D::TiDB, D::SingleStore, D::Doris, D::StarRocks, D::DuckDB};

// An unquoted @name without a table: a variable of the source.
bool at_sign_variable(const Expression& n) {
  const auto& c = n.get<K::Column>();
  return !c.table && !c.name.quoted && c.name.name.size() > 1 && c.name.name.front() == '@';
}

const ConstructRow kConstructRows[] = {
    {"user variables (@name)",
     {K::Column},
     at_sign_variable,
     DialectSet::all().without(kWithAtSignVariables)},
    {"QUALIFY",
     {K::Select},
     qualify_clause,
     kTrinoLike | DialectSet{D::PostgreSQL, D::CockroachDB, D::Materialize, D::RisingWave, D::MySQL, D::TiDB,
                             D::StarRocks, D::SQLite, D::Hive, D::Spark, D::TSQL, D::Fabric, D::Oracle,
                             D::Vertica}},
    {"PIVOT", {K::Pivot}, pivot_clause, kWithoutPivot},
    {"UNPIVOT", {K::Pivot, K::Unpivot}, unpivot_clause, kWithoutPivot},
    {"PIVOT and UNPIVOT statements", {K::Pivot}, pivot_statement, kWithoutDuckdbPivots},
    {"PIVOT over several FOR columns", {K::Pivot}, pivot_several_columns, kWithoutDuckdbPivots},
    // The other engines' MERGE puts the condition after WHEN ... AND only.
    {"WHERE conditions of MERGE actions",
     {K::When},
     merge_action_where,
     DialectSet::all().without(DialectSet{D::Generic, D::Oracle})},
    {"RETURNING",
     {K::Insert, K::Update, K::Delete},
     returning_clause,
     kTrinoLike | DialectSet{D::MySQL,    D::TiDB,       D::Doris,    D::StarRocks, D::SingleStore,
                             D::BigQuery, D::Snowflake,  D::Hive,     D::Spark,     D::Databricks,
                             D::Redshift, D::ClickHouse, D::Teradata, D::Exasol,    D::Hana,
                             D::Vertica,  D::TSQL,       D::Fabric,   D::Oracle,    D::Drill,
                             D::Dremio,   D::Druid,      D::Solr,     D::Tableau,   D::DataFusion}},
    {"RETURNING of a MERGE",
     {K::Merge},
     merge_returning,
     kTrinoLike | DialectSet{D::MySQL,     D::TiDB,   D::Doris, D::StarRocks,  D::SingleStore, D::BigQuery,
                             D::Snowflake, D::Hive,   D::Spark, D::Databricks, D::Redshift,    D::ClickHouse,
                             D::Teradata,  D::Exasol, D::Hana,  D::Vertica,    D::Oracle,      D::Drill,
                             D::Dremio,    D::Druid,  D::Solr,  D::Tableau,    D::DataFusion}},
    {"OUTPUT",
     {K::Insert, K::Update, K::Delete},
     output_clause,
     DialectSet::all().without(DialectSet{D::Generic, D::TSQL, D::Fabric})},
    {"aggregate FILTER clauses", aggregate_kind_set() | KindSet{K::Filter}, aggregate_filter,
     DialectSet{D::MySQL, D::TiDB, D::Doris, D::StarRocks, D::SingleStore, D::BigQuery, D::Snowflake, D::Hive,
                D::Redshift, D::TSQL, D::Fabric, D::Oracle, D::Teradata},
     filter_written_as_case,
     // An aggregate's FILTER counts as the kind `Filter` in the facts.
     KindSet{K::Filter}},
    {"TOP ... PERCENT", {K::Select}, top_percent, DialectSet::all().without(kTopModifiersTaken)},
    {"TOP ... WITH TIES", {K::Select}, top_with_ties, DialectSet::all().without(kTopModifiersTaken)},
    {"GROUP BY ALL",
     {K::Select},
     group_by_all,
     kTrinoLike | kPostgresLike |
         DialectSet{D::MySQL, D::TiDB, D::SQLite, D::Hive, D::Redshift, D::TSQL, D::Fabric, D::Oracle,
                    D::Teradata, D::Hana, D::Vertica}},
    {"ASOF JOIN", kJoinHolders, join_of<J::AsOf, J::AsOfLeft, J::AsOfRight>,
     kTrinoLike | DialectSet{D::PostgreSQL, D::CockroachDB, D::Materialize, D::MySQL, D::TiDB, D::SQLite,
                             D::BigQuery, D::Hive, D::Spark, D::Databricks, D::Redshift, D::TSQL, D::Fabric,
                             D::Oracle, D::Teradata, D::Hana, D::Vertica}},
    {"SEMI and ANTI joins", kJoinHolders,
     join_of<J::Semi, J::Anti, J::LeftSemi, J::LeftAnti, J::RightSemi, J::RightAnti>,
     kTrinoLike | kPostgresLike |
         DialectSet{D::MySQL, D::TiDB, D::SingleStore, D::SQLite, D::BigQuery, D::Snowflake, D::Redshift,
                    D::TSQL, D::Fabric, D::Oracle, D::Teradata, D::Hana, D::Vertica}},
    {"ARRAY JOIN", kJoinHolders, join_of<J::Array, J::LeftArray>,
     DialectSet::all().without(DialectSet{D::Generic, D::ClickHouse})},
    {"PREWHERE",
     {K::Select},
     prewhere_clause,
     DialectSet::all().without(DialectSet{D::Generic, D::ClickHouse})},
    {"FOR SYSTEM_TIME AS OF",
     {K::Table},
     system_time_clause,
     kTrinoLike | DialectSet{D::PostgreSQL, D::CockroachDB, D::Materialize, D::MySQL, D::TiDB, D::Doris,
                             D::StarRocks, D::SingleStore, D::SQLite, D::DuckDB, D::Snowflake, D::Hive,
                             D::Spark, D::Databricks, D::Redshift, D::Oracle, D::ClickHouse, D::Vertica,
                             D::Exasol}},
    {"INSERT OVERWRITE",
     {K::Insert},
     insert_overwrite,
     kTrinoLike | kPostgresLike |
         DialectSet{D::MySQL, D::TiDB, D::SingleStore, D::SQLite, D::DuckDB, D::BigQuery, D::Redshift,
                    D::TSQL, D::Fabric, D::Oracle, D::ClickHouse, D::Teradata, D::Hana, D::Vertica,
                    D::Exasol}},
    // Doris and StarRocks upsert on a key only by a plain INSERT of whole
    // rows into a table of a unique or primary-key model.
    {"ON DUPLICATE KEY UPDATE",
     {K::Insert},
     on_duplicate_key,
     kTrinoLike | DialectSet{D::PostgreSQL, D::CockroachDB, D::RisingWave, D::SQLite, D::DuckDB,
                             D::BigQuery,   D::Snowflake,   D::Hive,       D::Spark,  D::Databricks,
                             D::Redshift,   D::TSQL,        D::Fabric,     D::Oracle, D::ClickHouse,
                             D::Teradata,   D::Hana,        D::Vertica,    D::Exasol, D::Doris,
                             D::StarRocks}},
    {"INTERSECT ALL and EXCEPT ALL", {K::Intersect, K::Except}, set_operation_all, DialectSet{D::SQLite}},
    {"GROUPS window frames", kFrameHolders, groups_frame,
     DialectSet{D::MySQL, D::TiDB, D::Doris, D::StarRocks, D::SingleStore, D::BigQuery, D::Snowflake, D::Hive,
                D::Spark, D::Databricks, D::Redshift, D::ClickHouse, D::Teradata, D::Vertica}},
    {"lambda expressions",
     {K::Lambda},
     any_node,
     DialectSet{D::PostgreSQL, D::CockroachDB, D::Materialize, D::MySQL, D::TiDB, D::SingleStore, D::SQLite,
                D::BigQuery, D::Hive, D::Redshift, D::TSQL, D::Fabric, D::Oracle, D::Teradata, D::Hana,
                D::Vertica, D::Exasol}},
    // Written as ROW(...) or an unnamed tuple: the field names are lost.
    {"named STRUCT fields",
     {K::Struct, K::Function},
     named_struct_fields,
     DialectSet::all().without(DialectSet{D::Generic, D::BigQuery, D::Snowflake, D::DuckDB, D::Hive, D::Spark,
                                          D::Databricks, D::Trino, D::Presto})},
    // MariaDB's MEDIAN is a window function only; MySQL and TiDB have none.
    {"MEDIAN", {K::Median}, any_node, DialectSet{D::MySQL, D::TiDB}},
    {"array constructors", {K::Array, K::ArrayFunc}, any_node, kWithoutArrays},
    {"ANY over non-subquery expressions",
     {K::Any},
     quantified_over_non_query<K::Any>,
     kWithoutArrays | kArraysWithoutQuantifiers},
    {"ALL over non-subquery expressions",
     {K::All},
     quantified_over_non_query<K::All>,
     kWithoutArrays | kArraysWithoutQuantifiers},
    {"array and map subscripts", {K::Subscript}, any_node, kWithoutArrays},
    {"array slices", {K::ArraySlice}, any_node, kWithoutArrays},
    // Lists, but no l[b:e]: their slices are calls of a start and a length.
    {"array slices written as l[b:e]",
     {K::ArraySlice},
     any_node,
     DialectSet{D::Hive, D::Spark, D::Databricks, D::Trino, D::Presto, D::Athena}},
    // Written as SORT_ARRAY, a call these engines do not have.
    {"sorting an array (SORT_ARRAY)",
     {K::SortArray, K::Function},
     array_sort,
     kWithoutArrays | kPostgresLike},
    // Row sampling: these engines have no sampling clause at all.
    {"TABLESAMPLE",
     {K::Table, K::Select, K::TableSample},
     sample_clause,
     DialectSet{D::MySQL, D::SQLite, D::Redshift}},
    {"TABLESAMPLE by row count",
     {K::Table, K::Select, K::TableSample},
     row_count_sample,
     kTrinoLike | DialectSet{D::PostgreSQL}},
    {"the array overlap operator &&",
     {K::ArrayOverlaps},
     array_overlap,
     DialectSet::all().without(kArrayOverlapOperator)},
    {"a row limit that is not a whole number",
     {K::Select, K::Subquery, K::Union, K::Intersect, K::Except, K::Update, K::Delete},
     computed_row_limit,
     DialectSet{D::Trino, D::Presto, D::Athena, D::Hive, D::MySQL, D::TiDB}},
    // Their TABLESAMPLE takes no seed: the rows would differ run to run.
    {"a seed of TABLESAMPLE (REPEATABLE, SEED)",
     {K::Table, K::Select, K::TableSample},
     seeded_sample,
     kTrinoLike | DialectSet{D::Hive, D::BigQuery, D::ClickHouse}},
    {"ON CONFLICT",
     {K::Insert},
     on_conflict_clause,
     kTrinoLike | kHiveFamily | kWithoutInsertConflicts |
         DialectSet{D::Snowflake, D::BigQuery, D::Oracle, D::Doris, D::StarRocks}},
    {"NEXT VALUE FOR", {K::NextValueFor}, any_node, kWithoutSequences},
    {"CREATE TABLE ... INHERITS", {K::CreateTable}, table_inheritance, kWithoutTableInheritance},
    {"index key prefixes", {K::CreateIndex}, index_key_prefix, kWithoutIndexKeyPrefixes},
    {"CREATE TABLE ... CLONE", {K::CreateTable}, table_clone, kWithoutTableClones},
    {"AT and BEFORE of a CLONE", {K::CreateTable}, clone_time_travel, kClonesWithoutTimeTravel},
    // Oracle's JSON_QUERY gives NULL where the path reaches a scalar, which
    // the extractions of the other dialects (->, JSON_EXTRACT) return.
    {"JSON extraction of a value that may be a scalar", {K::JsonExtract}, any_node, DialectSet{D::Oracle}},
    // No row locks in these engines (nor the clause in their grammars).
    {"FOR UPDATE and FOR SHARE locking reads",
     {K::Select},
     locking_read,
     kTrinoLike | kHiveFamily | DialectSet{D::SQLite, D::BigQuery, D::Snowflake}},
    {"LATERAL joins and subqueries", kJoinHolders | KindSet{K::Subquery}, lateral_join, DialectSet::all(),
     lateral_written},
    {"a LATERAL join of anything but a subquery", kJoinHolders, lateral_join_of_no_query, kTrinoLike},
    {"LATERAL VIEW", {K::Select, K::JoinedTable, K::LateralView}, lateral_view, DialectSet{D::Oracle}},
    {"* EXCEPT, EXCLUDE, REPLACE and RENAME",
     {K::Star, K::Select},
     star_modifiers,
     DialectSet{D::PostgreSQL, D::MySQL, D::TSQL}},
    // PostgreSQL and DuckDB take a LIMIT as a query of the rows it picks
    // (write_dml_limit_as_row_query); an ORDER BY alone is left here.
    {"UPDATE and DELETE with ORDER BY or LIMIT",
     {K::Update, K::Delete},
     dml_limit,
     kTrinoLike | kHiveFamily |
         DialectSet{D::PostgreSQL, D::DuckDB, D::BigQuery, D::Snowflake, D::Redshift, D::Oracle}},
    // T-SQL's TOP (n) counts the rows changed, which ones unsaid.
    {"UPDATE and DELETE with ORDER BY", {K::Update, K::Delete}, dml_order_by, DialectSet{D::TSQL}},
    // What the rewrite into ORDER BY leaves: the clauses beside an ORDER BY,
    // or on a subquery.
    {"CLUSTER BY, DISTRIBUTE BY and SORT BY",
     {K::Select, K::Subquery},
     distribution_clauses,
     kTrinoLike | DialectSet{D::PostgreSQL, D::MySQL, D::SQLite, D::DuckDB}},
    {"MERGE", {K::Merge}, any_node, DialectSet{D::MySQL, D::SQLite}},
    {"window frame EXCLUDE clauses", kFrameHolders, frame_exclude,
     kTrinoLike | kHiveFamily | DialectSet{D::MySQL}},
    {"NTH_VALUE", {K::NthValue}, any_node, DialectSet{D::Hive}},
    {"CUBE, ROLLUP and GROUPING SETS",
     {K::Cube, K::Rollup, K::GroupingSets, K::Function},
     grouping_construct,
     DialectSet{D::SQLite, D::MySQL}},
    {"WITH ROLLUP and WITH CUBE", {K::Cube, K::Rollup}, grouping_marker, DialectSet{D::SQLite}},
    {"GLOB", {K::Glob}, any_node, kWithoutGlob},
    // PostgreSQL's operator named by its schema.
    {"OPERATOR(...)", {K::Operator}, any_node, kTrinoLike | kHiveFamily},
    // They have no @>: neither containment of arrays nor of JSON documents.
    {"the @> operator", {K::ArrayContainsAll}, any_node, kTrinoLike | kHiveFamily},
    {"the <@ operator", {K::ArrayContainedBy}, any_node, kTrinoLike | kHiveFamily},
    {"set operations BY NAME",
     {K::Union, K::Intersect, K::Except},
     set_operation_by_name,
     kTrinoLike | kHiveFamily},
    // Neither has variables of a session to declare (Trino's DECLARE is a
    // routine body's only).
    {"DECLARE of a variable", {K::Declare}, any_node, kTrinoLike | DialectSet{D::Hive}},
    {"DECLARE of several variables of their own types",
     {K::Declare},
     several_declared,
     DialectSet{D::Spark, D::Databricks}},
    {"DECLARE of a cursor", {K::DeclareItem}, declared_cursor, DialectSet{D::Spark, D::Databricks}},
    {"DECLARE of a variable of a type named with its schema",
     {K::DeclareItem},
     declared_schema_type,
     DialectSet{D::Spark, D::Databricks}},
    // Trino has no session variables, Hive none but the ${name} it
    // substitutes (which Spark writes); none has system variables.
    {"session variables ($name)",
     {K::Parameter},
     dollar_variable,
     kTrinoLike | DialectSet{D::Hive, D::Databricks}},
    {"system variables (@@name)", {K::Parameter}, double_at_variable, kTrinoLike | kHiveFamily},
    // T-SQL's STRING_AGG and Trino's LISTAGG are no window functions.
    {"string aggregates over a window",
     {K::WindowFunction},
     windowed_string_aggregate,
     kTsqlFamily | kTrinoLike},
    // PostgreSQL has no MAP type, and its row types are named ones.
    {"casts to MAP and STRUCT types", {K::Cast, K::TryCast}, map_or_struct_cast, kPostgresLike},
    {"regular expression predicates",
     {K::RegexpLike, K::RegexpILike, K::Function},
     regexp_predicate,
     DialectSet{D::SQLite}},
    {"IS JSON", {K::IsJson}, any_node, kWithoutIsJson},
    {"COPY GRANTS",
     {K::CreateTable, K::CreateView},
     copy_grants,
     kTrinoLike | kHiveFamily | DialectSet{D::PostgreSQL}},
    {"COPY statements", {K::Copy}, any_node, kTrinoLike | DialectSet{D::Hive, D::Spark}},
    {"COPY statements", {K::Copy}, copy_from_or_to_file, DialectSet{D::Databricks}},
    {"EXECUTE statements", {K::Execute}, any_node, kHiveFamily | DialectSet{D::SQLite}},
    {"EXECUTE of a procedure or with arguments", {K::Execute}, execute_beyond_prepared, kTrinoLike},
    {"PARTITION BY table properties",
     {K::PartitionedByProperty, K::PartitionByProperty},
     any_node,
     DialectSet{D::PostgreSQL, D::MySQL}},
    // Trino partitions by its connectors' table properties, not a clause.
    {"PARTITION BY table properties", {K::PartitionByProperty}, any_node, kTrinoLike},
    {"COMMENT ON", {K::Comment}, any_node, DialectSet{D::MySQL, D::TSQL, D::SQLite}},
    {"EXCLUDE constraints", {K::CreateTable}, exclude_constraint, kTrinoLike | DialectSet{D::MySQL}},
    {"generated columns", {K::CreateTable}, generated_column, kTrinoLike | DialectSet{D::Hive}},
    // Spark's own tables keep no identity column (Databricks' Delta tables
    // do).
    {"identity columns",
     {K::CreateTable},
     identity_column,
     kTrinoLike | DialectSet{D::Hive, D::Spark, D::MySQL, D::SQLite}},
    // The Trino family's numbering columns, keys and checks are reported
    // by the generator, which leaves them out.
    {"AUTO_INCREMENT columns", {K::CreateTable}, auto_increment_column, DialectSet{D::Hive}},
    {"PRIMARY KEY, UNIQUE, CHECK and FOREIGN KEY constraints",
     {K::CreateTable},
     other_table_constraint,
     kTrinoLike},
    // Snowflake's indexes are its hybrid tables' alone, BigQuery's for
    // search and vectors; Redshift has none.
    // Hive's index names its handler (AS '...'), Spark's family has none.
    {"CREATE INDEX",
     {K::CreateIndex},
     any_node,
     kTrinoLike | kHiveFamily | DialectSet{D::Snowflake, D::BigQuery, D::Redshift}},
    {"DROP INDEX", {K::DropIndex}, any_node, kTrinoLike | DialectSet{D::Spark, D::Databricks}},
    {"DROP INDEX without the index's table (ON t)",
     {K::DropIndex},
     drop_index_without_table,
     DialectSet{D::Hive}},
    {"materialized views",
     {K::CreateView, K::DropView},
     materialized_view,
     DialectSet{D::MySQL, D::TiDB, D::SQLite, D::DuckDB, D::TSQL}},
    // A view of these lives as long as the database: TEMPORARY would make
    // one that outlives the session.
    {"temporary views",
     {K::CreateView},
     temporary_view,
     kTrinoLike | kTsqlFamily | DialectSet{D::MySQL, D::Oracle, D::BigQuery, D::Hive}},
    // SQLite attaches databases; it has no schemas to create or drop.
    {"CREATE SCHEMA and DROP SCHEMA", {K::CreateSchema, K::DropSchema}, any_node, DialectSet{D::SQLite}},
    // Trino's ANALYZE t collects the statistics its connector keeps; its SET
    // sets only session properties (SET SESSION).
    {"ANALYZE clauses", {K::Analyze}, analyze_beyond_table, kTrinoLike},
    {"SET of a variable", {K::SetStatement}, set_beyond_session, kTrinoLike},
    // Their TRUNCATE and DROP TABLE name one table and take no other clause.
    {"TRUNCATE ... CASCADE and RESTART IDENTITY",
     {K::Truncate},
     truncate_beyond_table,
     kTrinoLike | kHiveFamily | DialectSet{D::BigQuery, D::Snowflake}},
    {"TRUNCATE ... IF EXISTS",
     {K::Truncate},
     truncate_if_exists,
     kTrinoLike | kHiveFamily |
         DialectSet{D::BigQuery, D::PostgreSQL, D::MySQL, D::TSQL, D::Oracle, D::Redshift, D::Fabric,
                    D::CockroachDB, D::Materialize, D::DuckDB}},
    // Hive's family truncates a partition of its own tables.
    {"TRUNCATE of a partition",
     {K::Truncate},
     truncate_partition,
     kTrinoLike | DialectSet{D::BigQuery, D::Snowflake}},
    // ClickHouse alone empties every table of a database.
    {"TRUNCATE DATABASE",
     {K::Truncate},
     truncate_database,
     DialectSet::all().without(DialectSet{D::Generic, D::ClickHouse})},
    {"DROP TABLE ... CASCADE and RESTRICT", {K::DropTable}, drop_table_dependants, kTrinoLike | kHiveFamily},
    {"COLLATE", {K::Collation}, any_node, kTrinoLike | DialectSet{D::Hive, D::BigQuery}},
    {"COLLATE", {K::Collation}, sqlite_unknown_collation, DialectSet{D::SQLite}},
    // MySQL's binary collations are named by character set, which the
    // statement does not tell.
    {"COLLATE", {K::Collation}, code_point_collation, DialectSet{D::MySQL}},
    // Spark's collations are its own names (UTF8_BINARY, UNICODE, ...).
    {"COLLATE", {K::Collation}, code_point_collation, DialectSet{D::Spark, D::Databricks}},
    // No other engine names a collation by a locale's string there.
    {"ORDER BY ... COLLATE 'locale'",
     {K::Raw},
     locale_collated_order,
     DialectSet::all().without(DialectSet{D::ClickHouse, D::Generic})},
    {"AT TIME ZONE", {K::AtTimeZone}, any_node, DialectSet{D::SQLite}},
    {"UNNEST with named arguments",
     {K::Unnest},
     unnest_named_argument,
     DialectSet::all().without(DialectSet{D::DuckDB, D::Generic})},
    // REPLACE deletes the rows whose keys clash before it inserts.
    {"REPLACE INTO",
     {K::Insert},
     replace_into,
     kTrinoLike | kHiveFamily | kWithoutInsertConflicts |
         DialectSet{D::PostgreSQL, D::DuckDB, D::Oracle, D::Doris, D::StarRocks}},
    // SQLite's and DuckDB's conflict actions and DuckDB's columns by name.
    {"INSERT OR REPLACE and INSERT OR IGNORE",
     {K::Insert},
     insert_conflict_action,
     DialectSet::all().without(DialectSet{D::Generic, D::SQLite, D::DuckDB})},
    {"INSERT ... BY NAME",
     {K::Insert},
     insert_by_name,
     DialectSet::all().without(DialectSet{D::Generic, D::DuckDB})},
    // Hive has no SEQUENCE (Spark added it).
    {"series of values (GENERATE_SERIES, SEQUENCE)",
     {K::GenerateSeries, K::Function},
     value_series,
     DialectSet{D::Hive}},
    // Hive's FROM reads tables and subqueries: a generator is written in
    // the select list or a LATERAL VIEW.
    {"table functions in FROM", {K::Select}, table_function_source, DialectSet{D::Hive}},
    {"LATERAL VIEW after a join of tables", {K::Select}, views_after_joined_tables, DialectSet{D::Hive}},
    // ClickHouse's arrayJoin yields its rows in the select list only.
    {"a series in FROM (arrayJoin)", {K::Select}, select_list_call_source, DialectSet{D::ClickHouse}},
    {"INSERT IGNORE",
     {K::Insert},
     insert_ignore,
     kTrinoLike | kHiveFamily | kWithoutInsertConflicts | DialectSet{D::Oracle}},
    {"INSERT ... DEFAULT VALUES", {K::Insert}, default_values, kTrinoLike | kHiveFamily},
    // These engines' UPDATE and DELETE read their one target table alone.
    {"UPDATE with FROM, joins or several tables", {K::Update}, update_other_tables, kTrinoLike | kHiveFamily},
    {"DELETE with USING, joins or several tables",
     {K::Delete},
     delete_other_tables,
     kTrinoLike | kHiveFamily},
    {"aliases of the target of UPDATE and DELETE",
     {K::Update, K::Delete},
     dml_target_alias,
     kTrinoLike | DialectSet{D::Hive}},
    {"INTERVAL given as a text without a unit",
     {K::Interval},
     interval_text_without_unit,
     DialectSet{D::MySQL, D::TiDB, D::SingleStore, D::Doris, D::StarRocks, D::Hive}},
    {"recursive CTEs without a column list",
     {K::With, K::Select, K::Union, K::Intersect, K::Except, K::Pivot, K::Insert, K::Update, K::Delete},
     recursive_cte_without_columns,
     DialectSet{D::Oracle}},
    {"recursive CTEs over UNION without ALL",
     {K::With, K::Select, K::Union, K::Intersect, K::Except, K::Pivot, K::Insert, K::Update, K::Delete},
     recursive_cte_union_distinct,
     DialectSet{D::Oracle}},
    // What the rewrite into a UNION of SELECTs leaves: rows without names.
    {"VALUES tables", {K::Values}, any_node, DialectSet{D::BigQuery}},
    // Their grammars have no CREATE PROCEDURE; the body is in the source's
    // language besides.
    {"CREATE PROCEDURE", {K::CreateProcedure}, any_node, kTrinoLike | kHiveFamily},
    {"SET QUERY_BAND",
     {K::QueryBand},
     any_node,
     DialectSet::all().without(DialectSet{D::Generic, D::Teradata})},
    {"ORDER BY ... WITH FILL",
     {K::Select, K::Union},
     fill_of_order,
     DialectSet::all().without(DialectSet{D::Generic, D::ClickHouse})},
    // MAX(a) KEEP (DENSE_RANK LAST ORDER BY b): the extreme among the rows
    // that tie on the last key, which MAX_BY (one of them) is not.
    {"KEEP (DENSE_RANK FIRST | LAST ...)",
     {K::WindowFunction},
     keep_clause,
     DialectSet::all().without(DialectSet{D::Generic, D::Oracle})},
    {"DUPLICATE KEY table models",
     {K::DuplicateKeyProperty},
     any_node,
     DialectSet::all().without(DialectSet{D::Generic, D::Doris, D::StarRocks})},
    {"CREATE TABLE ... PARTITION OF", {K::PartitionedOfProperty}, any_node, kTrinoLike | kHiveFamily},
    // A column's definition there takes NOT NULL, COMMENT and properties.
    {"column DEFAULT values", {K::CreateTable}, column_default, kTrinoLike},
    // Hive's column takes one constraint.
    {"several constraints on one column",
     {K::CreateTable},
     column_with_several_constraints,
     DialectSet{D::Hive}},
    // Hive's FROM item takes a name and no list of column names (a VALUES
    // list that names its columns is written as a SELECT that names them).
    {"column alias lists on tables and derived tables",
     {K::Table, K::Subquery, K::Alias},
     source_column_aliases,
     DialectSet{D::Hive}},
    // Hive's LIKE takes no ESCAPE clause (a backslash escapes, always).
    {"LIKE ... ESCAPE", {K::Like, K::ILike}, like_escape, DialectSet{D::Hive}},
    // Hive has no JSON type: JSON is a string there, read by its calls.
    {"casts to the JSON type", {K::Cast, K::TryCast, K::SafeCast}, json_cast, DialectSet{D::Hive}},
    {"JSON columns", {K::CreateTable}, json_column, DialectSet{D::Hive}},
    // None has statements of a transaction (Databricks' BEGIN opens a
    // compound statement of its scripts).
    {"transaction statements", {K::Transaction}, any_node, DialectSet{D::Hive, D::Spark, D::Databricks}},
    // MySQL and TiDB have no STRUCT type (a cast to one writes CHAR).
    {"STRUCT values", {K::Struct, K::Cast, K::TryCast}, struct_value, DialectSet{D::MySQL, D::TiDB}},
    // Hive casts to its primitive types only.
    {"casts to ARRAY, MAP and STRUCT types", {K::Cast, K::TryCast}, complex_type_cast, DialectSet{D::Hive}},
    {"SELECT AS STRUCT and SELECT AS VALUE",
     {K::Select},
     select_as_value,
     DialectSet::all().without(DialectSet{D::Generic, D::BigQuery})},
    {"INSERT ALL and INSERT FIRST",
     {K::MultitableInserts},
     any_node,
     DialectSet::all().without(DialectSet{D::Generic, D::Oracle, D::Snowflake})},
    {"dictionaries (CREATE DICTIONARY)",
     {K::CreateTable},
     dictionary_table,
     DialectSet::all().without(DialectSet{D::Generic, D::ClickHouse})},
    {"ALTER SESSION",
     {K::AlterSession},
     any_node,
     DialectSet::all().without(DialectSet{D::Generic, D::Snowflake, D::Oracle})},
    {"EXPORT DATA", {K::Export}, any_node, DialectSet::all().without(DialectSet{D::Generic, D::BigQuery})},
    {"INSERT ... FORMAT",
     {K::Insert},
     insert_format,
     DialectSet::all().without(DialectSet{D::Generic, D::ClickHouse})},
    {"stage options (STAGE_FILE_FORMAT, STAGE_COPY_OPTIONS)",
     {K::AlterTable},
     stage_options,
     DialectSet::all().without(DialectSet{D::Generic, D::Snowflake})},
    {"SYSTEM_VERSIONING and DATA_DELETION table options",
     {K::AlterTable},
     temporal_table_options,
     DialectSet::all().without(DialectSet{D::Generic, D::TSQL, D::Fabric})},
    // The Trino family's tables and views take their connector's properties
    // only (WITH (...), Athena's TBLPROPERTIES).
    {"table options of the source dialect",
     {K::CreateTable, K::CreateView},
     source_text_table_option,
     kTrinoLike},
    // Trino renames a column and sets its type in two statements; Athena's
    // Hive DDL reads CHANGE COLUMN old new type [COMMENT ...].
    {"CHANGE COLUMN",
     {K::AlterTable},
     alter_table_action<ast::AlterTableAction::ChangeColumn>,
     DialectSet{D::Trino, D::Presto, D::Dune}},
    {"CHANGE COLUMN without a type or with CASCADE",
     {K::AlterTable},
     change_column_beyond_hive_ddl,
     DialectSet{D::Athena}},
    // Hive's CHANGE COLUMN old new type [COMMENT ...] takes the type always.
    {"CHANGE COLUMN without a type", {K::AlterTable}, change_column_without_type, DialectSet{D::Hive}},
    // Athena's Hive DDL has CREATE DATABASE; Trino has schemas in catalogs.
    {"CREATE DATABASE", {K::CreateDatabase}, any_node, DialectSet{D::Trino, D::Presto, D::Dune}},
    {"CREATE TYPE and CREATE DOMAIN", {K::CreateType}, any_node, kTrinoLike | kHiveFamily},
    // Their casts take no format model (they parse and format by calls).
    // A format in a cast is BigQuery's and Teradata's (Oracle's CAST takes
    // one too); the others read none, and a cast of a format the rewrites
    // leave is written as read.
    {"CAST ... FORMAT",
     {K::Cast, K::TryCast, K::SafeCast},
     cast_with_format,
     kTrinoLike | kHiveFamily | kPostgresFamily | kTsqlFamily |
         DialectSet{D::Redshift, D::Materialize, D::RisingWave, D::MySQL, D::TiDB, D::SingleStore, D::Doris,
                    D::StarRocks, D::SQLite, D::DuckDB, D::Snowflake, D::ClickHouse}},
    // ClickHouse's parametric aggregates, quantile(0.9)(x), where no
    // rewrite gave the target's own call.
    {"parametric aggregates (f(parameters)(arguments))",
     {K::ParameterizedAgg, K::CombinedParameterizedAgg},
     any_node,
     kTrinoLike | kHiveFamily},
    // BigQuery's model functions read a model of BigQuery ML.
    {"BigQuery ML functions (ML.PREDICT and the like)",
     {K::Predict, K::MLTranslate, K::FeaturesAtTime, K::GenerateEmbedding, K::MLForecast},
     any_node,
     kTrinoLike | kHiveFamily},
    {"BigQuery ML functions (ML.PREDICT and the like)",
     {K::TableArgument},
     model_argument,
     kTrinoLike | kHiveFamily},
    {"ALTER VIEW ... OWNER TO",
     {K::AlterView},
     view_owner_change,
     kTrinoLike | DialectSet{D::Spark, D::Hive}},
    {"column lists of materialized views",
     {K::CreateView},
     materialized_view_columns,
     kTrinoLike | DialectSet{D::Hive}},
    {"functions that return a table", {K::CreateFunction}, table_valued_function, kTrinoLike},
    // Hive has no type of a time of day.
    {"TIME literals, a time of day", {K::Literal}, time_literal, DialectSet{D::Hive}},
    // Their CREATE FUNCTION names a class of the engine's language.
    {"CREATE FUNCTION with parameters, a result type or a body",
     {K::CreateFunction},
     function_beyond_class_name,
     DialectSet{D::Hive, D::Spark}},
    // Their CREATE FUNCTION is a routine of SQL.
    {"CREATE FUNCTION naming a class", {K::CreateFunction}, class_named_function, kTrinoLike},
    // A routine of SQL there is RETURN expression (Trino's BEGIN ... END
    // block too, in its own routine language, not the source's).
    {"CREATE FUNCTION with a procedural block of the source dialect",
     {K::CreateFunction},
     block_bodied_function,
     kTrinoLike | DialectSet{D::Databricks}},
    {"functions that return NULL on null input (STRICT)",
     {K::CreateFunction},
     null_returning_function,
     DialectSet{D::Spark, D::Databricks}},
    {"ANALYZE ... COMPUTE DELTA STATISTICS",
     {K::Analyze},
     delta_statistics,
     kTrinoLike | DialectSet{D::Hive, D::Spark}},
    // Spark's ESCAPE takes a string literal, its lambdas (and Trino's) no
    // parameter types, and its generated columns a type.
    {"LIKE ... ESCAPE with an escape that is not a string literal",
     {K::Like, K::ILike},
     computed_like_escape,
     DialectSet{D::Spark, D::Databricks}},
    {"lambda parameters with a data type",
     {K::Lambda},
     typed_lambda,
     kTrinoLike | DialectSet{D::Spark, D::Databricks}},
    {"computed columns without a data type",
     {K::CreateTable},
     untyped_computed_column,
     DialectSet{D::Spark, D::Databricks}},
    {"LOCATION without a path", {K::LocationProperty}, location_without_path, kHiveFamily},
    // Their STRING takes no length (BigQuery's STRING(n) refuses a longer
    // value, which their VARCHAR(n) would cut).
    {"STRING with a length",
     {K::Cast, K::TryCast, K::SafeCast, K::CreateTable},
     string_with_length,
     kHiveFamily},
    // Their types are their own: a table has no column of a user's type
    // (Hive's, which has fewer type words, below).
    {"columns of a user-defined type",
     {K::CreateTable},
     user_named_column_type,
     DialectSet{D::Spark, D::Databricks}},
    // Databricks' materialized view names its columns' types, NOT NULL and
    // comments.
    {"constraints and collations in the column list of a materialized view",
     {K::CreateView},
     materialized_view_column_constraints,
     DialectSet{D::Databricks}},
    {"SET of a variable or of the character set",
     {K::SetStatement},
     set_variable_or_charset,
     DialectSet{D::Hive}},
    // Hive's RANGE frames take numeric offsets only.
    {"RANGE window frames with an INTERVAL offset", kFrameHolders, interval_range_frame, DialectSet{D::Hive}},
    {"window frame offsets other than a number", kFrameHolders, expression_frame_offset, DialectSet{D::Hive}},
    {"LEFT and RIGHT with other than two arguments",
     {K::Function},
     left_right_of_other_arity,
     kTrinoLike | kHiveFamily},
    // Hive has no types of a user's; Trino's type names have no schema.
    {"user-defined types",
     {K::Cast, K::TryCast, K::CreateTable},
     type_of_cast_or_column<hive_user_type>,
     DialectSet{D::Hive}},
    {"user-defined types named with a schema",
     {K::Cast, K::TryCast, K::CreateTable},
     type_of_cast_or_column<schema_qualified_type>,
     kTrinoLike},
    {"index keys with a sort order", {K::CreateIndex}, index_key_order, DialectSet{D::Hive}},
    // Trino's JSON_QUERY reads a path literal.
    {"JSON_QUERY with a path that is not a text literal",
     {K::JsonQuery},
     json_query_path_not_text,
     kTrinoLike},
    {"UNNEST in the select list of a subquery or a set operation",
     {K::Select},
     unnest_in_select_list,
     kTrinoLike},
    {"ARRAY of a subquery", {K::Function}, array_of_query, DialectSet{D::Hive}},
};

// The rows whose construct `target` cannot run, for one statement, filed
// by kind: a node is tested by the rows of its own kind alone, in the order
// of the table.
struct ConstructRows {
  // The rows of kind k are `rows[first[k]]` up to `rows[first[k + 1]]`.
  std::vector<const ConstructRow*> rows;
  std::array<std::uint16_t, kKindCount + 1> first{};
  KindSet kinds;
  // The kinds tested by a row that names no kinds to be held (`held`).
  KindSet kinds_of_ungated_rows;
  // The kinds the gated rows ask the facts for, all together.
  KindSet held;

  ConstructRows(DialectType source, DialectType target) {
    std::vector<const ConstructRow*> lacked;
    if (source != target) {
      for (const ConstructRow& row : kConstructRows) {
        if (!row.lacking.contains(target)) continue;
        if (row.written_otherwise && row.written_otherwise(target)) continue;
        lacked.push_back(&row);
        kinds = kinds | row.kinds;
        if (row.held.empty()) {
          kinds_of_ungated_rows = kinds_of_ungated_rows | row.kinds;
        } else {
          held = held | row.held;
        }
      }
    }
    for (std::size_t k = 0; k < kKindCount; ++k) {
      first[k] = static_cast<std::uint16_t>(rows.size());
      if (!kinds.has(static_cast<Kind>(k))) continue;
      for (const ConstructRow* row : lacked) {
        if (row->kinds.has(static_cast<Kind>(k))) rows.push_back(row);
      }
    }
    first[kKindCount] = static_cast<std::uint16_t>(rows.size());
  }

  void find(const Expression& node, Messages& m) const {
    const auto k = static_cast<std::size_t>(node.kind());
    for (std::size_t i = first[k]; i < first[k + 1]; ++i) {
      if (rows[i]->found(node)) add(m, rows[i]->construct);
    }
  }
};

// A statement the source's reader kept as its text (one it has no tree
// for: Snowflake's CREATE FILE FORMAT ...) is SQL of the source, which
// another target need not read: it is reported for every target but the
// source and the generic dialect. A statement of accounts (CREATE USER,
// DROP USER ...) is written again for the target from its pieces, and is
// not.
bool kept_source_text(const Expression& statement, D source, D target) {
  if (source == target || target == D::Generic) return false;
  if (statement.is(K::Raw)) return true;
  if (!statement.is(K::Command)) return false;
  return !(statement_rules(source).account_names &&
           account_statement_pieces(statement.get<K::Command>().this_, source));
}

// Whether `d` is `ancestor` or a dialect of its line (reading what it reads).
bool descends_from(D d, D ancestor) {
  for (std::optional<D> at = d; at; at = dialect_parent(*at)) {
    if (*at == ancestor) return true;
  }
  return false;
}

// Whether the action's text starts with `words` (compared without case) as
// whole words: the text holds its tokens one space apart.
bool action_leads_with(std::string_view text, std::string_view words) {
  if (text.size() < words.size() || !word_equal(text.substr(0, words.size()), words)) return false;
  return text.size() == words.size() || text[words.size()] == ' ' || text[words.size()] == '(';
}

// An ALTER TABLE action the reader kept as its text (MariaDB's ADD SYSTEM
// VERSIONING, Redshift's ALTER ENCODE, Oracle's MODIFY (...), Athena's Hive
// DDL) is the source's own words: a dialect descending from the source reads
// them; any other, its parent among them, only where its row names the
// action's leading words.
bool kept_source_action_text(const Expression& statement, D source, D target) {
  const auto* alter = statement.get_if<K::AlterTable>();
  if (alter == nullptr || target == D::Generic || descends_from(target, source)) return false;
  const WordList& read_as_written = statement_rules(target).alter_action_text_words;
  return std::any_of(alter->actions.begin(), alter->actions.end(), [&](const ast::AlterTableAction& a) {
    const auto* raw = a.get_if<ast::AlterTableAction::Raw>();
    if (raw == nullptr) return false;
    return std::none_of(read_as_written.begin(), read_as_written.end(),
                        [&](std::string_view words) { return action_leads_with(raw->sql, words); });
  });
}

// The construct rows of each target, for a source of another dialect
// (between one dialect and itself nothing is looked for).
const ConstructRows& construct_rows(D source, D target) {
  static const ConstructRows kSame(D::Generic, D::Generic);
  static const auto kByTarget = [] {
    std::array<std::optional<ConstructRows>, kDialectCount> rows;
    for (std::size_t i = 0; i < kDialectCount; ++i) {
      const auto target_dialect = static_cast<D>(i);
      rows[i].emplace(target_dialect == D::Generic ? D::PostgreSQL : D::Generic, target_dialect);
    }
    return rows;
  }();
  if (source == target) return kSame;
  return *kByTarget[static_cast<std::size_t>(target)];
}

// The kinds each group of rules of `Walk::node_rules` looks at: a node of
// another kind has nothing for the group to find. A call named as a rule
// names it is a `Function` or an `AggregateFunction`. Keep each set in step
// with its rules: a rule that looks at a kind its set does not list never
// sees that kind.
constexpr KindSet kCalls{K::Function, K::AggregateFunction};
constexpr KindSet kFormatModelKinds = kCalls | KindSet{K::ToDouble, K::ToNumber};
constexpr KindSet kRecursiveWithKinds{K::With,  K::Select, K::Union,  K::Intersect, K::Except,
                                      K::Pivot, K::Insert, K::Update, K::Delete};
// The holders of join lists and LATERAL forms, the table references with
// column aliases; the aggregates are added where the set is made.
constexpr KindSet kJoinAndTableKinds{K::Subquery,    K::Select,      K::Update,  K::Delete, K::Join,
                                     K::JoinedTable, K::LateralView, K::Lateral, K::Table,  K::Alias};
constexpr KindSet kToCharKinds{K::Function};
constexpr KindSet kDistinctOnKinds{K::Select};
constexpr KindSet kUnnestKinds = kCalls | KindSet{K::Unnest};
constexpr KindSet kExplodeKinds = kCalls | KindSet{K::Explode, K::ExplodeOuter};
constexpr KindSet kArrayAggKinds = kCalls | KindSet{K::ArrayAgg};
// With the comparisons `is_row_value_subquery_comparison` looks at.
constexpr KindSet kPredicateAndFrameKinds =
    kCalls | KindSet{K::StringAgg,  K::NthValue,  K::WindowSpec,  K::Window, K::WindowFunction,
                     K::RegexpLike, K::SimilarTo, K::RegexpILike, K::Eq,     K::Neq,
                     K::In,         K::Select,    K::Overlaps,    K::DateBin};

// The comparisons that the row-value rules of the predicate group look at:
// with neither a tuple nor a call in the tree (a ROW(...) is a call), none
// of them compares a row value.
constexpr KindSet kRowValueComparisons{K::Eq, K::Neq, K::In};

// Whether `kinds` holds a kind of node that an aggregate's argument rules
// look for: a star (`t.*`), a query or a subquery.
bool holds_aggregate_argument_kind(const KindSet& kinds) {
  // The query kinds are these four, in a row of the catalogue.
  static_assert(is_query_kind(K::Select) && is_query_kind(K::Except) &&
                static_cast<int>(K::Except) - static_cast<int>(K::Select) == 3 &&
                !is_query_kind(static_cast<Kind>(static_cast<int>(K::Select) - 1)) &&
                !is_query_kind(static_cast<Kind>(static_cast<int>(K::Except) + 1)));
  return kinds.has(K::Star) || kinds.has(K::Subquery) || kinds.has(K::Select) || kinds.has(K::Union) ||
         kinds.has(K::Intersect) || kinds.has(K::Except);
}

// The groups of rules of `Walk::node_rules`, a bit each.
enum RuleGroup : std::uint16_t {
  kFormatModelGroup = 1 << 0,
  kRecursiveWithGroup = 1 << 1,
  kJoinAndArgumentGroup = 1 << 2,
  kToCharGroup = 1 << 3,
  kDistinctOnGroup = 1 << 4,
  kUnnestGroup = 1 << 5,
  kExplodeGroup = 1 << 6,
  kArrayAggGroup = 1 << 7,
  kPredicateAndFrameGroup = 1 << 8,
  // The PostgreSQL-source rules, which look at every kind.
  kPostgresqlSourceGroup = 1 << 9,
  // Not a group: the kind has rows of constructs the target cannot run.
  kConstructRowsHere = 1 << 10,
};

// The groups that look at each kind (made once): a node is handed to the
// groups of its kind that apply to the pair, and to none where none does.
const std::array<std::uint16_t, kKindCount>& groups_of_kinds() {
  static const auto kGroups = [] {
    const std::pair<KindSet, std::uint16_t> sets[] = {
        {kFormatModelKinds, kFormatModelGroup},
        {kRecursiveWithKinds, kRecursiveWithGroup},
        {kJoinAndTableKinds | aggregate_kind_set(), kJoinAndArgumentGroup},
        {kToCharKinds, kToCharGroup},
        {kDistinctOnKinds, kDistinctOnGroup},
        {kUnnestKinds, kUnnestGroup},
        {kExplodeKinds, kExplodeGroup},
        {kArrayAggKinds, kArrayAggGroup},
        {kPredicateAndFrameKinds, kPredicateAndFrameGroup},
    };
    std::array<std::uint16_t, kKindCount> groups{};
    for (std::size_t k = 0; k < kKindCount; ++k) {
      groups[k] = kPostgresqlSourceGroup;
      for (const auto& [kinds, group] : sets) {
        if (kinds.has(static_cast<Kind>(k))) groups[k] |= group;
      }
    }
    return groups;
  }();
  return kGroups;
}

// What a statement's facts may leave idle of a pair's rules, a bit each:
// the row-value rules of the comparisons (no tuple or call in the tree), the
// aggregate-argument rules (no star or query below its root), the construct
// rows that ask the facts for a kind the tree does not hold.
enum IdleRules : std::uint8_t {
  kRowValuesIdle = 1 << 0,
  kAggregateArgumentsIdle = 1 << 1,
  kGatedRowsIdle = 1 << 2,
};
constexpr std::size_t kIdleVariants = 8;

// What the walk does for one pair under one set of `IdleRules`.
struct VisitTable {
  // What a visit of a node of each kind runs, read with one look-up: the
  // groups that apply and look at the kind, with `kConstructRowsHere` where
  // construct rows test it.
  std::array<std::uint16_t, kKindCount> by_kind{};
  // The kinds of the nodes the walk hands to a rule, with those the window
  // and ordered-set diagnostics look for.
  KindSet looked_at;
};

// The visit table for the groups `groups`, the construct rows `constructs`
// and the idle rules `idle`, where the window diagnostics run or not. Made
// once for each such four and shared by the pairs that have them (called
// only while the pair table is made, which no other thread reads until
// done).
const VisitTable* visit_table(std::uint16_t groups, const ConstructRows& constructs, std::uint8_t idle,
                              bool windows_looked_at) {
  struct Made {
    std::uint16_t groups;
    const ConstructRows* constructs;
    std::uint8_t idle;
    bool windows_looked_at;
    std::unique_ptr<VisitTable> table;
  };
  static std::vector<Made> made;
  for (const Made& m : made) {
    if (m.groups == groups && m.constructs == &constructs && m.idle == idle &&
        m.windows_looked_at == windows_looked_at)
      return m.table.get();
  }
  auto table = std::make_unique<VisitTable>();
  const auto& groups_of_kind = groups_of_kinds();
  const KindSet& aggregates = aggregate_kind_set();
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<Kind>(k);
    std::uint16_t g = groups_of_kind[k] & groups;
    // Of the predicate group, a comparison has only the row-value rules.
    if ((idle & kRowValuesIdle) && kRowValueComparisons.has(kind))
      g = static_cast<std::uint16_t>(g & ~kPredicateAndFrameGroup);
    // Of the join group, an aggregate has only its argument rules.
    if ((idle & kAggregateArgumentsIdle) && aggregates.has(kind) && !kJoinAndTableKinds.has(kind))
      g = static_cast<std::uint16_t>(g & ~kJoinAndArgumentGroup);
    const bool rows_here = (idle & kGatedRowsIdle) ? constructs.kinds_of_ungated_rows.has(kind)
                                                   : constructs.first[k] != constructs.first[k + 1];
    table->by_kind[k] = static_cast<std::uint16_t>(g | (rows_here ? kConstructRowsHere : 0));
    if (table->by_kind[k]) table->looked_at.add(kind);
  }
  if (windows_looked_at) {
    table->looked_at.add(K::WindowFunction);
    table->looked_at.add(K::WithinGroup);
  }
  made.push_back({groups, &constructs, idle, windows_looked_at, std::move(table)});
  return made.back().table.get();
}

// The rules of `Walk::node_rules` that apply between one pair of dialects,
// read from the two dialects' rows once for every pair (on first use, and
// only read after): a statement's check then asks no row of a dialect, and
// a node's kind tells which of the groups that apply look at it, so most
// nodes (columns, literals, operators) are passed over.
struct PairRules {
  const ConstructRows* constructs = nullptr;
  // The groups that apply (`RuleGroup` bits).
  std::uint16_t groups = 0;
  // An EXPLODE read in the target's own dialect keeps its meaning.
  bool own_explode_kept = false;
  // The PostgreSQL-source prepasses run (they look at the whole tree).
  bool postgresql_prepasses = false;
  bool window_and_ordered_set_forms_missing = false;
  // The `IdleRules` bits that change what a visit runs for the pair: a
  // bit of rules the pair does not have changes nothing.
  std::uint8_t idle_that_matters = 0;
  // What the walk does, by the `IdleRules` bits of a statement (those
  // that matter alone: the others stay null).
  std::array<const VisitTable*, kIdleVariants> variants{};

  PairRules() = default;
  PairRules(D source, D target) : constructs(&construct_rows(source, target)) {
    const GeneratorFeatures& f = generator_features(target);
    const ParserFeatures& p = parser_features(source);
    auto group_if = [&](bool applies, RuleGroup group) {
      if (applies) groups |= group;
    };
    group_if(p.format_model_conversions && f.format_model_conversions_refused, kFormatModelGroup);
    group_if(f.recursive_ctes_missing, kRecursiveWithGroup);
    group_if(f.join_and_argument_forms_missing, kJoinAndArgumentGroup);
    // A TO_CHAR the target lacks, of a source whose TO_CHAR formats
    // date-time models and that has no catalogue of its own calls.
    group_if(f.to_char_missing && normalization_features(source).to_char_date_format_models &&
                 generator_features(source).builtin_function_names.empty(),
             kToCharGroup);
    group_if(!f.distinct_on_written, kDistinctOnGroup);
    group_if(!f.unnest_written, kUnnestGroup);
    const bool explode_missing = !f.explode_written;
    group_if(explode_missing, kExplodeGroup);
    const bool array_agg_missing = explode_missing && f.array_agg_missing;
    group_if(array_agg_missing, kArrayAggGroup);
    group_if(array_agg_missing && f.predicate_and_frame_forms_missing, kPredicateAndFrameGroup);
    group_if(p.postgresql_family_constructs && !f.postgresql_family_constructs_written,
             kPostgresqlSourceGroup);
    own_explode_kept = source == target && f.own_explode_kept;
    postgresql_prepasses = p.postgresql_family_constructs && f.postgresql_family_constructs_missing;
    window_and_ordered_set_forms_missing = f.window_and_ordered_set_forms_missing;
    if (groups & kPredicateAndFrameGroup) idle_that_matters |= kRowValuesIdle;
    if (groups & kJoinAndArgumentGroup) idle_that_matters |= kAggregateArgumentsIdle;
    if (!constructs->held.empty()) idle_that_matters |= kGatedRowsIdle;
    for (std::uint8_t idle = 0; idle < kIdleVariants; ++idle) {
      if ((idle & idle_that_matters) == idle)
        variants[idle] = visit_table(groups, *constructs, idle, window_and_ordered_set_forms_missing);
    }
  }
};

const PairRules& pair_rules(D source, D target) {
  static const auto kRules = [] {
    std::vector<PairRules> rules(kDialectCount * kDialectCount);
    for (std::size_t s = 0; s < kDialectCount; ++s) {
      for (std::size_t t = 0; t < kDialectCount; ++t)
        rules[s * kDialectCount + t] = PairRules(static_cast<D>(s), static_cast<D>(t));
    }
    return rules;
  }();
  return kRules[static_cast<std::size_t>(source) * kDialectCount + static_cast<std::size_t>(target)];
}

struct Walk {
  D source;
  D target;
  const std::vector<const Expression*>& grouping_set_tuples;
  const PairRules& rules;
  Messages& m;
  // What a visit runs by kind, for the rules the statement's facts leave
  // to look for (`VisitTable`).
  const std::uint16_t* by_kind = nullptr;
  // Whether an aggregate's arguments may hold what its rules look for.
  bool aggregate_arguments_looked_at = true;

  // The rules of the groups `g` (those of the node's kind that apply).
  void node_rules(const Expression& node, std::uint16_t g) const {
    const Kind k = node.kind();
    if (g & kConstructRowsHere) rules.constructs->find(node, m);
    if (g & kFormatModelGroup) snowflake_rules(node, m);
    if ((g & kRecursiveWithGroup) && recursive_with(node)) add(m, "recursive CTEs");
    if (g & kJoinAndArgumentGroup) join_and_argument_rules(node, aggregate_arguments_looked_at, m);
    if (g & kToCharGroup) leftover_to_char_rule(node, m);
    // DISTINCT ON, for every target that lacks it (generic included).
    if (g & kDistinctOnGroup) {
      const auto& select = node.get<K::Select>();
      if (select.distinct_on && !select.distinct_on->empty()) add(m, "DISTINCT ON");
    }
    if ((g & kUnnestGroup) && (k == K::Unnest || is_named(node, "unnest"))) add(m, "UNNEST");
    if (g & kExplodeGroup) {
      if (k == K::Explode || k == K::ExplodeOuter || is_named(node, "explode") ||
          is_named(node, "EXPLODE_OUTER")) {
        if (rules.own_explode_kept) return;
        add(m, "EXPLODE");
      }
    }
    if ((g & kArrayAggGroup) && (k == K::ArrayAgg || is_named(node, "array_agg"))) add(m, "ARRAY_AGG");
    if (g & kPredicateAndFrameGroup) predicate_and_frame_rules(node, m);
    if (g & kPostgresqlSourceGroup)
      check_postgresql_source_node(node, source, target, grouping_set_tuples, m);
  }

  void visit(const Expression& node) const {
    const std::uint16_t g = by_kind[static_cast<std::size_t>(node.kind())];
    if (g) node_rules(node, g);
  }
};

// The walk of the check: every node in pre-order, children in slot order,
// as `walk_tree` goes, with `visit` called on the nodes of the kinds in
// `looked_at` alone (a node of another kind has no rule to run). `visit`
// answers true to stop; true when the walk was stopped.
template <class Visit>
bool walk_checked(const Expression& root, const KindSet& looked_at, Visit&& visit) {
  tree_detail::WalkBuffer buffer;
  std::vector<const Expression*>& stack = buffer.list();
  stack.push_back(&root);
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    const Kind k = node->kind();
    if (looked_at.has(k) && visit(*node)) return true;
    if (kChildlessKinds.has(k)) continue;
    const std::size_t first = stack.size();
    collect_children(*node, stack);
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
  }
  return false;
}

}  // namespace

Status check_target_support(const Expression& statement, DialectType source, DialectType target,
                            const TranspileOptions& options, const TreeFacts* facts) {
  if (options.unsupported_level < ErrorLevel::Raise) return {};
  Messages messages;
  if (kept_source_text(statement, source, target))
    add(messages, "statements kept as text of the source dialect");
  if (kept_source_action_text(statement, source, target))
    add(messages, "ALTER TABLE actions kept as text of the source dialect");
  std::vector<const Expression*> tuples;
  const PairRules& rules = pair_rules(source, target);
  if (rules.postgresql_prepasses) postgresql_source_prepasses(statement, messages, tuples);
  const bool immediate = options.unsupported_level == ErrorLevel::Immediate;
  Walk walk{source, target, tuples, rules, messages};
  // Known facts name every kind the tree holds: a tree of none that a rule
  // looks at has nothing for the walk to find, and they tell whether it
  // holds a window function or a WITHIN GROUP, which the walk otherwise
  // looks out for. A tree without a tuple or a call holds no row value to
  // compare, one without a star or a query below its root no aggregate
  // argument that the argument rules look for, and one without the kinds a
  // construct row asks the facts for (a FILTER) nothing for that row. The
  // kinds left with no rule are not visited, and a tree of none of the
  // kinds left is not walked.
  const bool known = facts && facts->known;
  bool windowed = known && (facts->kinds.has(K::WindowFunction) || facts->kinds.has(K::WithinGroup));
  // (Asked only of the pairs that have those rules: a few bit tests each.)
  std::uint8_t idle = 0;
  if (known && rules.idle_that_matters) {
    if ((rules.idle_that_matters & kRowValuesIdle) && !facts->kinds.has(K::Tuple) &&
        !facts->kinds.has(K::Function))
      idle |= kRowValuesIdle;
    if ((rules.idle_that_matters & kAggregateArgumentsIdle) &&
        !holds_aggregate_argument_kind(facts->kinds_below))
      idle |= kAggregateArgumentsIdle;
    if ((rules.idle_that_matters & kGatedRowsIdle) && !facts->kinds.intersects(rules.constructs->held))
      idle |= kGatedRowsIdle;
  }
  walk.aggregate_arguments_looked_at = !(idle & kAggregateArgumentsIdle);
  const VisitTable& visits = *rules.variants[idle];
  walk.by_kind = visits.by_kind.data();
  const KindSet& looked_at = visits.looked_at;
  bool stopped = false;
  // Window functions and WITHIN GROUP are looked at where the diagnostics
  // below may run, so the visits see them.
  const auto walk_looking = [&](auto windows_seen) {
    return walk_checked(statement, looked_at, [&](const Expression& node) {
      if constexpr (decltype(windows_seen)::value)
        windowed = windowed || node.is(K::WindowFunction) || node.is(K::WithinGroup);
      walk.visit(node);
      return immediate && !messages.empty();
    });
  };
  if (!known) {
    stopped = walk_looking(std::true_type{});
  } else if (facts->kinds.intersects(looked_at)) {
    stopped = walk_looking(std::false_type{});
  }
  // The window and ordered-set diagnostics look only at window functions
  // and WITHIN GROUP: a tree the walk saw whole without them has nothing
  // for them.
  if (rules.window_and_ordered_set_forms_missing && (stopped || windowed)) {
    collect_ordered_set_diagnostics(statement, messages);
    collect_window_order_diagnostics(statement, messages);
  }
  if (messages.empty()) return {};
  return unsupported_summary(messages, options, target);
}

namespace {

Status check_row(const Expression& statement, const StatementContext& c, const TranspileOptions& options) {
  return check_target_support(statement, c.read_kind(), c.write_kind(), options, c.facts);
}

}  // namespace

TW_PASS_ROW(check_target_support){
    .name = "check_target_support",
    .stage = Stage::TargetSupport,
    .action = Action::Check,
    .least_level = ErrorLevel::Raise,
    .check = check_row,
};

}  // namespace tarnwick
