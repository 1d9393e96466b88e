/*
 * Edits the clauses of an already built statement in place, and builds set operations and binary
 * operators from their operands. Each setter looks for the record kinds that have its clause,
 * moves the new value in, and otherwise returns an error naming the clause and the node's kind. An
 * unsupported node is left unchanged. Setters with an `append` or `combine` flag either extend the
 * clause or start it afresh.
 */
#include "builder/clauses.h"

#include <string>
#include <vector>

#include "expressions/kinds.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// The one record of UNION, INTERSECT and EXCEPT, or null.
Rec<Kind::Union>* set_operation_record(Expression& node) {
  // The three kinds share one record type, so a caller can set a field without knowing which kind
  // it holds.
  if (auto* u = node.get_if<Kind::Union>()) return u;
  if (auto* i = node.get_if<Kind::Intersect>()) return i;
  return node.get_if<Kind::Except>();
}

// Combining nests to the left: a, then b, then c gives (a AND b) AND c. Without an earlier clause,
// a combining call simply sets the condition.
template <class Clause>
void put_where(std::optional<Clause>& clause, Expression condition, bool combine) {
  if (combine && clause) {
    clause->this_ = make_binary_op(BuilderBinaryOp::And, std::move(clause->this_), std::move(condition));
  } else {
    // The whole clause is built anew, so anything else the old one carried goes with its
    // condition.
    clause.emplace();
    clause->this_ = std::move(condition);
  }
}

// Appends to, or replaces, the items of an ordering clause (ORDER BY, SORT
// BY); a replaced clause starts again from its defaults.
template <class Slot>
void put_ordering(Slot& clause, std::vector<ast::Ordered> items, bool append) {
  // Appending to an absent clause must create it too, as the loop dereferences it. An empty item
  // list still leaves a clause present, with no expressions.
  if (!append || !clause) clause.emplace();
  for (ast::Ordered& item : items) clause->expressions.push_back(std::move(item));
}

// Fits only kinds whose record names its operands `left` and `right`; operators with other field
// names are built separately in `make_binary_op`.
template <Kind K>
Expression binary(Expression left, Expression right) {
  Rec<K> op;
  op.left = std::move(left);
  op.right = std::move(right);
  return Expression::make<K>(std::move(op));
}

}  // namespace

// The text is the clause word, " is not supported for " and the key of the node's kind, so `word`
// should be the name the caller knows the operation by.
Error builder_not_supported(std::string_view word, const Expression& node) {
  std::string text(word);
  text += " is not supported for ";
  text += kind_key(node.kind());
  return Error::invalid_input(std::move(text));
}

bool is_builder_query(const Expression& node) { return is_query_kind(node.kind()); }

// A SELECT keeps its limit in a clause record, while a set operation holds the bare expression,
// hence the two forms. Either way an earlier limit is replaced.
Status set_limit_clause(Expression& node, Expression value) {
  if (auto* select = node.get_if<Kind::Select>()) {
    select->limit.emplace();
    select->limit->this_ = std::move(value);
    return {};
  }
  if (auto* set_op = set_operation_record(node)) {
    set_op->limit = std::move(value);
    return {};
  }
  return builder_not_supported("limit", node);
}

// Stored in the same two forms as the limit, and independent of it: setting one leaves the other
// alone.
Status set_offset_clause(Expression& node, Expression value) {
  if (auto* select = node.get_if<Kind::Select>()) {
    select->offset.emplace();
    select->offset->this_ = std::move(value);
    return {};
  }
  if (auto* set_op = set_operation_record(node)) {
    set_op->offset = std::move(value);
    return {};
  }
  return builder_not_supported("offset", node);
}

// SELECT, UPDATE and DELETE each have their own optional clause, which the shared template handles
// alike. The condition is moved in only one branch, so it is consumed once.
Status set_where_clause(Expression& node, Expression condition, bool combine) {
  if (auto* select = node.get_if<Kind::Select>()) {
    put_where(select->where_clause, std::move(condition), combine);
  } else if (auto* update = node.get_if<Kind::Update>()) {
    put_where(update->where_clause, std::move(condition), combine);
  } else if (auto* del = node.get_if<Kind::Delete>()) {
    put_where(del->where_clause, std::move(condition), combine);
  } else {
    return builder_not_supported("where", node);
  }
  return {};
}

Status set_select_list(Expression& node, std::vector<Expression> items, bool append) {
  auto* select = node.get_if<Kind::Select>();
  if (select == nullptr) return builder_not_supported("select", node);
  // Only the list is cleared; the SELECT's other clauses stay. Replacing with no items leaves an
  // empty list.
  if (!append) select->expressions.clear();
  for (Expression& item : items) select->expressions.push_back(std::move(item));
  return {};
}

Status set_group_by_clause(Expression& node, std::vector<Expression> items, bool append) {
  auto* select = node.get_if<Kind::Select>();
  if (select == nullptr) return builder_not_supported("group_by", node);
  // Replacing discards the whole old clause, not just its expressions, so any other settings in it
  // return to their defaults.
  if (!append || !select->group_by) select->group_by.emplace();
  for (Expression& item : items) select->group_by->expressions.push_back(std::move(item));
  return {};
}

Status set_order_by_clause(Expression& node, std::vector<ast::Ordered> items, bool append) {
  if (auto* select = node.get_if<Kind::Select>()) {
    put_ordering(select->order_by, std::move(items), append);
  } else if (auto* set_op = set_operation_record(node)) {
    // The ordering goes on the set operation itself, so it applies to the combined result rather
    // than to either side.
    put_ordering(set_op->order_by, std::move(items), append);
  } else {
    return builder_not_supported("order_by", node);
  }
  return {};
}

// Unlike ORDER BY, this is accepted on a SELECT only; a set operation gets the error.
Status set_sort_by_clause(Expression& node, std::vector<ast::Ordered> items, bool append) {
  auto* select = node.get_if<Kind::Select>();
  if (select == nullptr) return builder_not_supported("sort_by", node);
  put_ordering(select->sort_by, std::move(items), append);
  return {};
}

Status add_lateral_view(Expression& node, Expression generator, std::optional<ast::Identifier> table_alias,
                        std::vector<ast::Identifier> column_aliases, bool outer) {
  auto* select = node.get_if<Kind::Select>();
  if (select == nullptr) return builder_not_supported("lateral_view", node);
  ast::LateralView view;
  view.this_ = std::move(generator);
  view.table_alias = std::move(table_alias);
  view.column_aliases = std::move(column_aliases);
  view.outer = outer;
  // Views accumulate in call order and none is replaced, so two calls give two lateral views.
  select->lateral_views.push_back(std::move(view));
  return {};
}

// Passing no value removes an existing FROM clause, since the optional is assigned as a whole.
Status set_from_clause(Expression& node, std::optional<ast::From> from) {
  if (auto* select = node.get_if<Kind::Select>()) {
    select->from = std::move(from);
  } else if (auto* update = node.get_if<Kind::Update>()) {
    update->from_clause = std::move(from);
  } else {
    return builder_not_supported("from", node);
  }
  return {};
}

// Assignments are added after the existing ones and not compared with them, so naming a column
// twice keeps both.
Status add_update_assignments(Expression& node, std::vector<std::pair<ast::Identifier, Expression>> pairs) {
  auto* update = node.get_if<Kind::Update>();
  if (update == nullptr) return builder_not_supported("set", node);
  // A column name given as text is one name, whatever it holds ("a.b" too).
  for (auto& [column, value] : pairs) {
    // The target is a list of name parts; a single part keeps a dot inside the name from turning
    // into a qualifier.
    std::vector<ast::Identifier> parts;
    parts.push_back(std::move(column));
    update->set.emplace_back(std::move(parts), std::move(value));
  }
  return {};
}

Status set_insert_columns(Expression& node, std::vector<ast::Identifier> columns) {
  auto* insert = node.get_if<Kind::Insert>();
  if (insert == nullptr) return builder_not_supported("columns", node);
  // Replaces the earlier column list. Its length is not compared with the width of the rows.
  insert->columns = std::move(columns);
  return {};
}

Status set_insert_values(Expression& node, std::vector<std::vector<Expression>> rows, bool append) {
  auto* insert = node.get_if<Kind::Insert>();
  if (insert == nullptr) return builder_not_supported("values", node);
  if (!append) insert->values.clear();
  for (auto& row : rows) insert->values.push_back(std::move(row));
  // An INSERT takes its rows from values or from a query, so setting one drops the other. This
  // happens even when `rows` is empty.
  insert->query.reset();
  return {};
}

Status set_insert_query(Expression& node, Expression query) {
  // The query is checked before the node, so a value that is no query gets this error whatever
  // `node` is.
  if (!is_builder_query(query)) return Error::invalid_input("insert query requires a query expression");
  auto* insert = node.get_if<Kind::Insert>();
  if (insert == nullptr) return builder_not_supported("query", node);
  insert->query = std::move(query);
  // The counterpart of the reset in `set_insert_values`: rows given earlier must not remain beside
  // the query.
  insert->values.clear();
  return {};
}

Status add_merge_when(Expression& node, bool matched, std::optional<Expression> condition,
                      Expression action) {
  auto* merge = node.get_if<Kind::Merge>();
  if (merge == nullptr) return builder_not_supported("when", node);
  Rec<Kind::When> when;
  // The matched flag is stored as a boolean literal node, because the record keeps it as an
  // expression.
  when.matched = Expression::make<Kind::Boolean>(ast::Boolean{matched});
  when.condition = std::move(condition);
  when.then = std::move(action);
  Expression when_node = Expression::make<Kind::When>(std::move(when));
  // The first branch creates the list node and later ones are appended, so branches stay in call
  // order. A present value of any other kind is replaced by a new list.
  if (merge->whens && merge->whens->is(Kind::Whens)) {
    merge->whens->get<Kind::Whens>().expressions.push_back(std::move(when_node));
  } else {
    Rec<Kind::Whens> whens;
    whens.expressions.push_back(std::move(when_node));
    merge->whens = Expression::make<Kind::Whens>(std::move(whens));
  }
  return {};
}

Result<Expression> make_set_operation(SetOperationKind op, Expression left, Expression right, bool distinct) {
  // Both sides are checked before either is moved. Only their kind matters here; the number of
  // columns is not compared.
  if (!is_builder_query(left) || !is_builder_query(right)) {
    return Error::invalid_input("set operations require query expressions");
  }
  Rec<Kind::Union> record;
  record.left = std::move(left);
  record.right = std::move(right);
  // The record stores the opposite flag: `distinct` true gives `all` false. One record is filled
  // for all three operators, and the switch picks just the node kind.
  record.all = !distinct;
  switch (op) {
    case SetOperationKind::Union:
      return Expression::make<Kind::Union>(std::move(record));
    case SetOperationKind::Intersect:
      return Expression::make<Kind::Intersect>(std::move(record));
    case SetOperationKind::Except:
      return Expression::make<Kind::Except>(std::move(record));
  }
  return Error::internal("unknown set operation");
}

Expression make_binary_op(BuilderBinaryOp op, Expression left, Expression right) {
  using Op = BuilderBinaryOp;
  switch (op) {
// The enumerator and the node kind must share one name for this case: `Eq` builds `Kind::Eq`. A
// new operator needs a line here, or a case of its own if its fields differ.
#define TW_BUILDER_BINARY(name) \
  case Op::name:                \
    return binary<Kind::name>(std::move(left), std::move(right));
    TW_BUILDER_BINARY(Eq)
    TW_BUILDER_BINARY(Neq)
    TW_BUILDER_BINARY(Lt)
    TW_BUILDER_BINARY(Lte)
    TW_BUILDER_BINARY(Gt)
    TW_BUILDER_BINARY(Gte)
    TW_BUILDER_BINARY(And)
    TW_BUILDER_BINARY(Or)
    TW_BUILDER_BINARY(Add)
    TW_BUILDER_BINARY(Sub)
    TW_BUILDER_BINARY(Mul)
    TW_BUILDER_BINARY(Div)
    TW_BUILDER_BINARY(Mod)
    TW_BUILDER_BINARY(Like)
    TW_BUILDER_BINARY(ILike)
    TW_BUILDER_BINARY(Is)
#undef TW_BUILDER_BINARY
    case Op::Xor: {
      // This record names its operands `this_` and `expression`, so the shared template does not
      // fit.
      Rec<Kind::Xor> x;
      x.this_ = std::move(left);
      x.expression = std::move(right);
      return Expression::make<Kind::Xor>(std::move(x));
    }
    // The text goes to `this_` and the regular expression to `pattern`, making this a function
    // node rather than an operator node.
    case Op::RLike: {
      Rec<Kind::RegexpLike> r;
      r.this_ = std::move(left);
      r.pattern = std::move(right);
      return Expression::make<Kind::RegexpLike>(std::move(r));
    }
  }
  // Only a value outside the listed operators gets here; nothing has been moved yet, so the left
  // operand comes back whole and the right one is dropped.
  return left;
}

}  // namespace tarnwick
