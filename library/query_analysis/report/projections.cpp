// Projection descriptions: one record per output column with its name,
// star flags, transform kind, the one recognised function, cast type, type
// hint, nullability and the source columns it is computed from.
#include <unordered_set>
#include <utility>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "generator/core/generator.h"
#include "optimizer/annotate_types.h"
#include "optimizer/mod.h"
#include "optimizer/set_operation_types.h"
#include "query_analysis/report/analysis.h"
#include "scope/output_columns.h"
#include "scope/query_nodes.h"
#include "scope/source_name.h"
#include "text.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

std::optional<std::string> present(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional(text);
}

// Origin of one lineage leaf reading a column or a star.
std::optional<ColumnOrigin> leaf_origin(const LineageNode& leaf) {
  // Gives nothing for a leaf that is neither a star nor a column, so a literal adds no origin to
  // the output column it feeds.
  ColumnOrigin o;
  o.source_name = present(leaf.source_name);
  o.source_alias = leaf.source_alias;
  o.source_kind = leaf.source_kind;
  const auto* table = leaf.source.get_if<Kind::Table>();
  if (table) o.table = table_dotted_name(*table);
  if (leaf.expression.is(Kind::Star)) {
    o.column.assign(1, '*');
    o.unqualified = true;
    o.confidence = leaf.source_kind == LineageSourceKind::Unknown ? ResolutionConfidence::Unknown
                                                                  : ResolutionConfidence::Resolved;
    return o;
  }
  const auto* column = leaf.expression.get_if<Kind::Column>();
  if (!column) return std::nullopt;
  o.column = column->name.name;
  // Over a CTE or derived table there is no table name to report, so the qualifier as written
  // stands in: c.total read from a CTE gives table c.
  if (!table && column->table) o.table = column->table->name;
  o.unqualified = !column->table;
  // A qualifier that names no source reads like a table column but is none.
  if (leaf.unresolved_qualifier) {
    // For x.id where no source x exists, the source name becomes x first and the table then takes
    // it over, so the two lines must stay in this order. Values the leaf already supplied are
    // kept.
    if (!o.source_name && column->table) o.source_name = column->table->name;
    if (!o.table) o.table = o.source_name;
    o.source_alias.reset();
    o.source_kind = LineageSourceKind::Unknown;
    o.confidence = ResolutionConfidence::Unknown;
    return o;
  }
  // An unknown source kind alone does not lower the confidence of a column; the leaf must lack a
  // source name too.
  o.confidence = leaf.source_kind == LineageSourceKind::Unknown && leaf.source_name.empty()
                     ? ResolutionConfidence::Unknown
                     : ResolutionConfidence::Resolved;
  return o;
}

// Hashes a selection of the fields. Records that differ elsewhere, for instance in confidence,
// share a bucket and are left to the equality test.
struct OriginHash {
  std::size_t operator()(const ColumnOrigin& o) const {
    std::size_t h = std::hash<std::string>{}(o.column);
    if (o.source_name) h = h * 31 + std::hash<std::string>{}(*o.source_name);
    if (o.table) h = h * 31 + std::hash<std::string>{}(*o.table);
    return h * 31 + static_cast<std::size_t>(o.source_kind);
  }
};

}  // namespace

// Keeps the first of equal origins and the order of first appearance. The set stores a copy, so
// the record can still be moved into the result afterwards.
void dedup_origins(std::vector<ColumnOrigin>& origins) {
  std::unordered_set<ColumnOrigin, OriginHash> seen;
  std::vector<ColumnOrigin> kept;
  for (ColumnOrigin& o : origins) {
    if (seen.insert(o).second) kept.push_back(std::move(o));
  }
  origins = std::move(kept);
}

// Collects the origins of the leaves from left to right. A node with children adds nothing itself,
// as its children say where the value comes from.
std::vector<ColumnOrigin> lineage_origins(const LineageNode& root) {
  std::vector<ColumnOrigin> out;
  std::vector<const LineageNode*> stack{&root};
  while (!stack.empty()) {
    const LineageNode* node = stack.back();
    stack.pop_back();
    if (!node->downstream.empty()) {
      // Pushed in reverse so that the first child is popped first; the order of the origins in the
      // report depends on it.
      for (auto it = node->downstream.rbegin(); it != node->downstream.rend(); ++it) stack.push_back(&*it);
      continue;
    }
    if (auto o = leaf_origin(*node)) out.push_back(std::move(*o));
  }
  dedup_origins(out);
  return out;
}

namespace {}  // namespace

// Lists the columns in the order they are met, stopping at nested queries because their columns
// belong to another scope. The expression passed in is exempt from that stop, so a whole SELECT
// can be given and its own clauses are searched.
std::vector<const ast::Column*> columns_of(const Expression& expression) {
  std::vector<const ast::Column*> out;
  std::vector<const Expression*> stack{&expression};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Expression* e = stack.back();
    stack.pop_back();
    if (const auto* c = e->get_if<Kind::Column>()) {
      out.push_back(c);
      continue;
    }
    if (e != &expression && (e->is(Kind::Select) || set_operation_of(*e) || e->is(Kind::Subquery))) continue;
    children.clear();
    collect_children(*e, children);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

// The identity under which confidence marks are stored and found. A qualified column is known by
// the span of its qualifier, an unqualified one by the span of its name. A column without a span
// can neither receive a mark nor match one.
std::optional<SourcePosition> position_of(const ast::Column& c) {
  if (c.table && c.table->span) return SourcePosition{c.table->span->start, c.table->span->end};
  if (c.name.span) return SourcePosition{c.name.span->start, c.name.span->end};
  return std::nullopt;
}

// Matches columns directly against the sources of the scope, without tracing into them. It serves
// function arguments, and output columns for which a trace brought no origin.
std::vector<ColumnOrigin> expression_origins(const Expression& expression, const Scope& scope) {
  std::vector<ColumnOrigin> out;
  // An unqualified column can be assigned without further knowledge when the scope has exactly one
  // source.
  const SourceMap::Entry* single = scope.sources.size() == 1 ? &*scope.sources.begin() : nullptr;
  for (const ast::Column* c : columns_of(expression)) {
    if (c->name.name == "*") continue;
    ColumnOrigin o;
    o.column = c->name.name;
    o.unqualified = !c->table;
    const SourceMap::Entry* entry = nullptr;
    std::string key;
    if (c->table) {
      key = c->table->name;
      for (const auto& e : scope.sources) {
        if (e.first == key) entry = &e;
      }
      // The qualifier names no source here, so it is reported as written with Unknown confidence,
      // in the same form leaf_origin gives an unresolved qualifier.
      if (!entry) {
        o.source_name = key;
        o.table = key;
        o.source_kind = LineageSourceKind::Unknown;
        o.confidence = ResolutionConfidence::Unknown;
      }
    } else if (single) {
      entry = single;
      key = single->first;
    } else {
      // No source is chosen, so name and table stay empty. Two or more sources make the column
      // Ambiguous; none at all makes it Unknown.
      o.source_kind = LineageSourceKind::Unknown;
      o.confidence =
          scope.sources.size() >= 2 ? ResolutionConfidence::Ambiguous : ResolutionConfidence::Unknown;
    }
    if (entry) {
      o.source_name = key;
      o.source_alias = entry->second.alias;
      o.source_kind = lineage_source_kind(entry->second.kind);
      const auto* t = entry->second.expression.get_if<Kind::Table>();
      o.table = t ? table_dotted_name(*t) : key;
      o.confidence = ResolutionConfidence::Resolved;
    }
    out.push_back(std::move(o));
  }
  dedup_origins(out);
  return out;
}

// Combines the marks on the columns of one expression: the first mark stands unless a later one is
// Ambiguous. Resolved is returned when nothing is marked, so callers need found to tell that from
// a real finding. found is reset on entry and carries nothing over from an earlier call.
ResolutionConfidence worst_confidence(const ConfidenceMap& map, const Expression& expression, bool& found) {
  ResolutionConfidence worst = ResolutionConfidence::Resolved;
  found = false;
  for (const ast::Column* c : columns_of(expression)) {
    const std::optional<SourcePosition> at = position_of(*c);
    if (!at) continue;
    const auto it = map.find(*at);
    if (it == map.end()) continue;
    if (!found || it->second == ResolutionConfidence::Ambiguous) worst = it->second;
    found = true;
  }
  return worst;
}

// Here found and worst are carried through the whole tree, so the caller must set them beforehand.
// TraceSummaries::of computes the same result per subtree; a change to the rule or the visiting
// order has to be made in both.
void fold_lineage_confidence(const ConfidenceMap& map, const LineageNode& root, bool& found,
                             ResolutionConfidence& worst) {
  std::vector<const LineageNode*> stack{&root};
  while (!stack.empty()) {
    const LineageNode* node = stack.back();
    stack.pop_back();
    // A separate flag is needed because worst_confidence clears the one it is given, which would
    // lose the findings of earlier nodes.
    bool here = false;
    const ResolutionConfidence c = worst_confidence(map, node->expression, here);
    if (here && (!found || c == ResolutionConfidence::Ambiguous)) worst = c;
    found = found || here;
    for (const LineageNode& child : node->downstream) stack.push_back(&child);
  }
}

// One list of distinct origins in the order first seen, only ever appended
// to: a prefix of it stays what it was.
struct SharedOrigins {
  std::vector<ColumnOrigin> items;
  std::unordered_set<ColumnOrigin, OriginHash> seen;
  void append(const ColumnOrigin& o) {
    if (seen.insert(o).second) items.push_back(o);
  }
};

// Copies the first count items only. If a node had 2 origins and its parent then extended the
// shared list to 5, this node still reports its own 2.
std::vector<ColumnOrigin> TraceSummaries::Summary::origins() const {
  if (!list) return {};
  return {list->items.begin(), list->items.begin() + static_cast<std::ptrdiff_t>(count)};
}

// Works out confidence and origins for a node once and keeps them by node address, so traces with
// common subtrees are not walked again. The lineage nodes must therefore stay in place as long as
// the summaries are used.
const TraceSummaries::Summary& TraceSummaries::of(const LineageNode& root) {
  if (auto it = done_.find(&root); it != done_.end()) return it->second;
  // Post-order without recursion: a chain of set operations nests as deep
  // as it is long.
  std::vector<std::pair<const LineageNode*, bool>> stack{{&root, false}};
  while (!stack.empty()) {
    auto [node, children_done] = stack.back();
    stack.pop_back();
    if (done_.count(node)) continue;
    if (!children_done) {
      // The node goes back below its children with the flag set, so it comes up again after they
      // are done and the at() calls further down find their entries.
      stack.emplace_back(node, true);
      for (const LineageNode& child : node->downstream)
        if (!done_.count(&child)) stack.emplace_back(&child, false);
      continue;
    }
    Summary s;
    // The fold reads the node itself, then its children's trees from the
    // last to the first; a first finding stands unless an ambiguous one
    // follows.
    const auto take = [&s](bool here, ResolutionConfidence c) {
      if (!here) return;
      if (!s.found || c == ResolutionConfidence::Ambiguous) s.worst = c;
      s.found = true;
    };
    bool here = false;
    const ResolutionConfidence c = worst_confidence(map_, node->expression, here);
    take(here, c);
    // From last to first, matching the order in which the stack of fold_lineage_confidence pops
    // the children.
    for (auto it = node->downstream.rbegin(); it != node->downstream.rend(); ++it) {
      const Summary& child = done_.at(&*it);
      take(child.found, child.worst);
    }
    if (node->downstream.empty()) {
      // Even a leaf without an origin gets a list, empty with count 0, so a parent can extend it
      // without testing for null.
      s.list = std::make_shared<SharedOrigins>();
      if (auto o = leaf_origin(*node)) s.list->append(std::move(*o));
      s.count = s.list->items.size();
    } else {
      // The first child's origins, duplicates already removed, lead; the
      // others add what is new. The first child's list is extended in place
      // unless a node above it extended it already.
      const Summary& first = done_.at(&node->downstream.front());
      // Equal sizes mean that nobody has appended since this child was finished. With count 3 and
      // 3 items the list is shared as it is; with 5 items the first 3 are copied to a new list. A
      // long chain of set operations thus adds each new branch without copying what came before.
      if (first.list->items.size() == first.count) {
        s.list = first.list;
      } else {
        s.list = std::make_shared<SharedOrigins>();
        for (std::size_t i = 0; i < first.count; ++i) s.list->append(first.list->items[i]);
        origins_read_ += first.count;
      }
      for (auto it = std::next(node->downstream.begin()); it != node->downstream.end(); ++it) {
        const Summary& child = done_.at(&*it);
        // Bounded by the child's count and not by the list's size, since a shared list may hold
        // more than the child's own origins.
        for (std::size_t i = 0; i < child.count; ++i) s.list->append(child.list->items[i]);
        origins_read_ += child.count;
      }
      s.count = s.list->items.size();
    }
    done_.emplace(node, std::move(s));
  }
  return done_.at(&root);
}

namespace {

// "DayOfYear" -> "day_of_year".
std::string snake_name(std::string_view name) {
  std::string out;
  for (char ch : name) {
    // A character that changes when lowered is a capital and starts a new word, except at the very
    // start. A run of capitals is split letter by letter: "ABc" gives "a_bc".
    if (fold_lower(ch) != ch) {
      if (!out.empty()) out += '_';
      out += fold_lower(ch);
    } else {
      out += ch;
    }
  }
  return out;
}

// The two alternatives that carry their own text come first, since the general case reads only the
// alternative's type name and would drop it. A week with modifier MONDAY gives week(MONDAY).
std::string date_part_name(const ast::DateTimeField& field) {
  if (const auto* week = field.get_if<ast::DateTimeField::WeekWithModifier>())
    return "week(" + week->_0 + ")";
  if (const auto* custom = field.get_if<ast::DateTimeField::Custom>()) return custom->_0;
  return std::visit([](const auto& alt) { return snake_name(std::decay_t<decltype(alt)>::kName); },
                    field.value);
}

// Writes the type as the context's generator spells it. A type that cannot be generated yields
// nothing, so the field stays empty and the rest of the description goes on.
std::optional<std::string> type_text(const AnalysisContext& ctx, const ast::DataType& type) {
  Expression node = Expression::make<Kind::DataType>(ast::DataType(type));
  Result<std::string> text = generate_sql_with_guard(ctx.generator, node, std::nullopt);
  if (!text.ok()) return std::nullopt;
  return std::move(*text);
}

// Gives the text of an argument that is a fixed word or value. Bare identifiers, type names and
// keywords count, so a unit written as an argument is reported; anything else returns nothing and
// shows up through its columns instead.
std::optional<std::string> literal_arg(const AnalysisContext& ctx, const Expression& e) {
  if (const auto* lit = e.get_if<Kind::Literal>())
    return std::visit([](const auto& alt) -> std::string { return alt._0; }, lit->value);
  if (const auto* b = e.get_if<Kind::Boolean>()) return std::string(b->value_ ? "TRUE" : "FALSE");
  if (e.is(Kind::Null)) return std::string("NULL");
  if (const auto* id = e.get_if<Kind::Identifier>()) return id->name;
  if (const auto* type = e.get_if<Kind::DataType>()) return type_text(ctx, *type);
  if (const auto* var = e.get_if<Kind::Var>()) return var->this_;
  return std::nullopt;
}

void append_origins(std::vector<ColumnOrigin>& out, const Expression& arg, const Scope& scope) {
  for (ColumnOrigin& o : expression_origins(arg, scope)) out.push_back(std::move(o));
}

// Each argument is tried both as literal text and as a holder of columns. ROUND(x, 2) gives the
// literal "2" and the column x. Arguments without literal text are left out of literal_args, so an
// index there is not the argument's position in the call.
template <class Call>
TransformFunctionInfo call_info(const AnalysisContext& ctx, const Call& call, const Scope& scope) {
  TransformFunctionInfo info{call.name, {}, {}};
  for (const Expression& arg : call.args) {
    if (auto text = literal_arg(ctx, arg)) info.literal_args.push_back(std::move(*text));
    append_origins(info.column_args, arg, scope);
  }
  return info;
}

// Judges this one node and not what lies beneath it; find_transform_function does the searching.
// Truncations and EXTRACT report their date part as a literal argument, whereas the date
// arithmetic forms report columns alone.
std::optional<TransformFunctionInfo> recognize_transform_function(const AnalysisContext& ctx,
                                                                  const Expression& e, const Scope& scope) {
  TransformFunctionInfo info;
  if (const auto* f = e.get_if<Kind::Function>()) {
    info = call_info(ctx, *f, scope);
  } else if (const auto* a = e.get_if<Kind::AggregateFunction>()) {
    info = call_info(ctx, *a, scope);
  } else if (const auto* add = e.get_if<Kind::DateAdd>()) {
    info.name = "DATE_ADD";
    append_origins(info.column_args, add->this_, scope);
    append_origins(info.column_args, add->interval, scope);
  } else if (const auto* sub = e.get_if<Kind::DateSub>()) {
    info.name = "DATE_SUB";
    append_origins(info.column_args, sub->this_, scope);
    append_origins(info.column_args, sub->interval, scope);
  } else if (const auto* diff = e.get_if<Kind::DateDiff>()) {
    info.name = "DATE_DIFF";
    append_origins(info.column_args, diff->this_, scope);
    append_origins(info.column_args, diff->expression, scope);
  } else if (const auto* trunc = e.get_if<Kind::DateTrunc>()) {
    info = {"DATE_TRUNC", {date_part_name(trunc->unit)}, {}};
    append_origins(info.column_args, trunc->this_, scope);
  } else if (const auto* ts = e.get_if<Kind::TimestampTrunc>()) {
    info = {"TIMESTAMP_TRUNC", {date_part_name(ts->unit)}, {}};
    append_origins(info.column_args, ts->this_, scope);
  } else if (const auto* ex = e.get_if<Kind::Extract>()) {
    info = {"EXTRACT", {date_part_name(ex->field)}, {}};
    append_origins(info.column_args, ex->this_, scope);
  } else if (const auto* tt = e.get_if<Kind::TimeTrunc>()) {
    info = {"TIME_TRUNC", {tt->unit}, {}};
    append_origins(info.column_args, tt->this_, scope);
    // The zone is an expression and may read a column as well.
    if (tt->zone) append_origins(info.column_args, *tt->zone, scope);
  } else {
    return std::nullopt;
  }
  // Arguments are gathered one by one, so a column used in two of them appears twice until here.
  dedup_origins(info.column_args);
  return info;
}

// Reports a function when the expression holds exactly one. A second match ends the search with
// nothing, because no single function would describe the column. Unlike columns_of, the walk does
// not stop at nested queries.
std::optional<TransformFunctionInfo> find_transform_function(const AnalysisContext& ctx, const Expression& e,
                                                             const Scope& scope) {
  std::optional<TransformFunctionInfo> found;
  std::size_t count = 0;
  std::vector<const Expression*> stack{&e};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    if (auto info = recognize_transform_function(ctx, *node, scope)) {
      if (++count > 1) return std::nullopt;
      found = std::move(info);
    }
    children.clear();
    collect_children(*node, children);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return found;
}

bool is_cast(const Expression& e) { return e.is(Kind::Cast) || e.is(Kind::TryCast) || e.is(Kind::SafeCast); }

// The order of the tests decides mixed cases: CAST(SUM(x) AS INT) is a Cast because casts are
// tested before aggregates, and a column named * has to be caught before it would pass as Direct.
TransformKind transform_kind_of(const Expression& node) {
  if (node.is(Kind::Star)) return TransformKind::Star;
  if (is_cast(node)) return TransformKind::Cast;
  if (const auto* c = node.get_if<Kind::Column>(); c && c->name.name == "*") return TransformKind::Star;
  if (contains_aggregate(node)) return TransformKind::Aggregation;
  if (node.is(Kind::Identifier) || node.is(Kind::Column)) return TransformKind::Direct;
  // Peels signs, bitwise NOT and the casts beneath them to see what is left. For -CAST('1' AS INT)
  // the negation and the cast come off and the literal makes it Constant; -x ends at a column and
  // is an Expression.
  const Expression* cur = &node;
  while (true) {
    if (is_cast(*cur)) {
      cur = &cast_record(*cur)->this_;
    } else if (const auto* neg = cur->get_if<Kind::Neg>()) {
      cur = &neg->this_;
    } else if (const auto* bn = cur->get_if<Kind::BitwiseNot>()) {
      cur = &bn->this_;
    } else {
      break;
    }
  }
  return cur->is(Kind::Literal) || cur->is(Kind::Boolean) || cur->is(Kind::Null) ? TransformKind::Constant
                                                                                 : TransformKind::Expression;
}

struct Item {
  const Expression* expression;
  // Set when a branch of an aligned set operation lacks the column, whatever the chosen item
  // itself would say. The expression pointer refers into the query, which must outlive the item.
  bool forced_nullable;
};

// The select-list item that produces output column `position`.
std::optional<Item> representative_projection(const Expression& query, std::size_t position,
                                              std::optional<DialectType> dialect) {
  const SetOperationColumns aligned = set_operation_output_columns(query, dialect);
  if (aligned.aligned) {
    if (position >= aligned.columns.size()) return std::nullopt;
    const AlignedOutputColumn& column = aligned.columns[position];
    const ast::Union* op = set_operation_of(query);
    // The left branch is preferred and the right one is used when the left has nothing. With left
    // column a and right column b aligned by name, output 1 has no left index, so b is taken from
    // the right and forced nullable.
    std::optional<Item> found;
    if (column.left_index && op) found = representative_projection(op->left, *column.left_index, dialect);
    if (!found && column.right_index && op)
      found = representative_projection(op->right, *column.right_index, dialect);
    if (found && (!column.left_index || !column.right_index)) found->forced_nullable = true;
    return found;
  }
  if (const auto* select = query.get_if<Kind::Select>()) {
    if (position >= select->expressions.size()) return std::nullopt;
    return Item{&select->expressions[position], false};
  }
  // Unaligned branches match by position, so the left branch can speak for the whole operation.
  if (const auto* op = set_operation_of(query)) return representative_projection(op->left, position, dialect);
  if (const auto* p = query.get_if<Kind::Paren>())
    return representative_projection(p->this_, position, dialect);
  if (const auto* s = query.get_if<Kind::Subquery>())
    return representative_projection(s->this_, position, dialect);
  return std::nullopt;
}

// Lists the items that stand for the output columns. An aligned operation goes column by column,
// as its columns may come from either branch; otherwise the leftmost SELECT supplies them. A query
// that leads to no SELECT gives an empty list.
std::vector<Item> projection_items(const Expression& query, std::optional<DialectType> dialect) {
  std::vector<Item> items;
  const SetOperationColumns aligned = set_operation_output_columns(query, dialect);
  if (aligned.aligned) {
    for (std::size_t i = 0; i < aligned.columns.size(); ++i) {
      if (auto item = representative_projection(query, i, dialect)) items.push_back(*item);
    }
    return items;
  }
  const Expression* cur = &query;
  while (true) {
    if (const auto* op = set_operation_of(*cur)) {
      cur = &op->left;
    } else if (const auto* s = cur->get_if<Kind::Subquery>()) {
      cur = &s->this_;
    } else if (const auto* p = cur->get_if<Kind::Paren>()) {
      cur = &p->this_;
    } else {
      break;
    }
  }
  if (const auto* select = cur->get_if<Kind::Select>()) {
    for (const Expression& e : select->expressions) items.push_back(Item{&e, false});
  }
  return items;
}

void set_confidence(std::vector<ColumnOrigin>& origins, ResolutionConfidence c) {
  for (ColumnOrigin& o : origins) o.confidence = c;
}

// Origins naming a column their schema table does not have become unknown.
void check_against_schema(const AnalysisContext& ctx, std::vector<ColumnOrigin>& origins) {
  if (!ctx.schema) return;
  for (ColumnOrigin& o : origins) {
    if (!o.table) continue;
    TableColumns found = ctx.schema->schema_find_table(*o.table);
    const auto* names = std::get_if<std::vector<std::string>>(&found);
    if (!names) continue;
    bool has = false;
    for (const std::string& n : *names) {
      if (n == "*" || fold_name(ctx, n) == fold_name(ctx, o.column)) has = true;
    }
    if (!has) o.confidence = ResolutionConfidence::Unknown;
  }
}

}  // namespace

// Strips the same wrappers and uses the same item list as describe_projections, so the count
// equals the number of records that function returns. The two must change together.
std::size_t projection_count(const AnalysisContext& ctx, const Expression& query_in) {
  const Expression& query = skip_wrappers<Kind::Subquery, Kind::Paren, Kind::Annotated>(query_in);
  return projection_items(query, ctx.rules).size();
}

// Builds the records in output order. For each column the origins come first, then their
// confidence, then the schema check, and after that the function arguments, which copy the final
// confidence. A given trace is used where there is one.
std::vector<ProjectionInfo> describe_projections(const AnalysisContext& ctx, const Expression& query_in,
                                                 const Scope& scope, const GivenTraces* given) {
  const Expression& query = skip_wrappers<Kind::Subquery, Kind::Paren, Kind::Annotated>(query_in);
  const std::vector<Item> items = projection_items(query, ctx.rules);
  const std::vector<std::string> names = output_names(query, ctx.rules);
  // A set operation's column types are the types its branches agree on.
  std::optional<std::vector<TypedColumn>> set_types;
  if (set_operation_of(query)) {
    const auto kept =
        ctx.set_operation_types ? ctx.set_operation_types->find(&query) : SetOperationTypes::const_iterator();
    if (ctx.set_operation_types && kept != ctx.set_operation_types->end()) {
      set_types = kept->second;
    } else {
      // Annotation works on its own copy, as the query is const here.
      Expression copy = query;
      set_types = annotate_query_types(copy, ctx.schema, ctx.rules);
    }
  }
  // Built only for the columns no trace is given for.
  std::optional<StatementLineage> lineage;
  OutputNullability& nullability = output_nullability_of(ctx);
  std::vector<ProjectionInfo> out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Expression& e = *items[i].expression;
    // Kinds, casts and origins are read from the item without its wrappers; the name and the first
    // try for a type use the item as written, since an alias sits on the outside.
    const Expression& node = strip_item_wrappers(e);
    ProjectionInfo p;
    p.index = i;
    if (i < names.size() && !names[i].empty())
      p.name = names[i];
    else
      p.name = projection_output_name(e);
    p.is_star = node.is(Kind::Star) || (node.is(Kind::Column) && node.get<Kind::Column>().name.name == "*");

    // The given traces may be fewer than the items or hold null for some of them; those columns
    // are traced below.
    const LineageNode* known = given && i < given->columns.size() ? given->columns[i] : nullptr;
    if (known) {
      const TraceSummaries::Summary& summary = given->summaries->of(*known);
      p.upstream = summary.origins();
      if (summary.found) set_confidence(p.upstream, summary.worst);
    } else {
      if (!lineage) lineage.emplace(lineage_of(ctx, query));
      // Traced by position, because output names may be missing or repeated.
      Result<LineageNode> traced = lineage->trace(ColumnTarget{std::nullopt, i});
      if (traced.ok()) {
        p.upstream = lineage_origins(*traced);
        bool folded = false;
        ResolutionConfidence worst = ResolutionConfidence::Resolved;
        fold_lineage_confidence(ctx.confidence, *traced, folded, worst);
        if (folded) set_confidence(p.upstream, worst);
      }
    }
    // Reached when the trace failed or found no column. A literal has no columns either, so its
    // list remains empty.
    if (p.upstream.empty()) p.upstream = expression_origins(node, scope);
    bool found = false;
    // Marks on the item's own columns replace what the trace found further down, so this has to
    // follow the trace.
    const ResolutionConfidence c = worst_confidence(ctx.confidence, node, found);
    if (found) set_confidence(p.upstream, c);
    check_against_schema(ctx, p.upstream);

    p.transform_function = find_transform_function(ctx, node, scope);
    if (p.transform_function) {
      // An argument takes the confidence of the upstream origin with the same column and table.
      // The two can differ, as when an argument reads a CTE while the trace ends at the table
      // behind it. Then the argument becomes Unknown if any upstream origin is not Resolved, and
      // otherwise keeps its own value.
      for (ColumnOrigin& arg : p.transform_function->column_args) {
        bool matched = false;
        for (const ColumnOrigin& up : p.upstream) {
          if (up.column == arg.column && up.table == arg.table) {
            arg.confidence = up.confidence;
            matched = true;
            break;
          }
        }
        if (!matched && std::any_of(p.upstream.begin(), p.upstream.end(), [](const ColumnOrigin& up) {
              return up.confidence != ResolutionConfidence::Resolved;
            }))
          arg.confidence = ResolutionConfidence::Unknown;
      }
    }
    if (const auto* star = node.get_if<Kind::Star>(); star && star->table) p.star_table = star->table->name;
    if (const auto* col = node.get_if<Kind::Column>(); col && col->name.name == "*" && col->table)
      p.star_table = col->table->name;
    p.transform_kind = transform_kind_of(node);
    if (is_cast(node)) p.cast_type = type_text(ctx, cast_record(node)->to);
    // The inferred type may sit on the wrapped item or on the expression inside it; the outer one
    // is preferred.
    const ast::DataType* inferred = inferred_type_of(e);
    if (!inferred) inferred = inferred_type_of(node);
    if (inferred && !std::holds_alternative<ast::DataType::Unknown>(inferred->value))
      p.type_hint = type_text(ctx, *inferred);
    // The item comes from one branch, so its cast and type do not speak for the whole operation.
    // Both are dropped, and the agreed type is given only if no part of it is unknown.
    if (set_types) {
      p.cast_type.reset();
      p.type_hint.reset();
      if (i < set_types->size() && !contains_unknown_type((*set_types)[i].data_type))
        p.type_hint = type_text(ctx, (*set_types)[i].data_type);
    }
    // A column that one branch lacks is Nullable without asking the walk; the others are looked up
    // by output position in the whole query, so all branches count and not just the chosen item.
    p.nullability = items[i].forced_nullable ? Nullability::Nullable : nullability.of(query, i);
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace tarnwick
