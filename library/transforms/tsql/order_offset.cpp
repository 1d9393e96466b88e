/*
 * Edits ORDER BY and OFFSET on selects, set operations and subqueries so that neither stands where
 * T-SQL rejects it. Each callback takes a node by value, edits it in place and hands it back,
 * setting `changed` only on an edit. An OFFSET without an ORDER BY is dropped if it is zero and
 * otherwise given a neutral ordering.
 */
#include "transforms/tsql/order_offset.h"

#include <utility>

#include "expressions/nodes.h"
#include "tree/build.h"
#include "tree/node_queries.h"
#include "tree/row_limits.h"

namespace tarnwick {

namespace {

using K = Kind;

// A set operation or a subquery: its own OFFSET (a plain expression or
// an Offset record) and ORDER BY.
template <class R>
void order_or_drop_offset(R& r, bool& changed) {
  if (!r.offset || r.order_by) return;
  changed = true;
  if (is_zero_offset(*r.offset)) {
    r.offset.reset();
  } else {
    r.order_by = from_select_null();
  }
}

void order_or_drop_subquery_offset(ast::Subquery& s, bool& changed) {
  if (!s.offset || s.order_by) return;
  changed = true;
  if (is_zero_offset(s.offset->this_)) {
    s.offset.reset();
  } else {
    s.order_by = from_select_null();
  }
}

}  // namespace

// The test works on the literal's text: "-00" loses its sign and passes, while "10" and "0.0" fail
// at the first character that is not '0'. Expressions that would compute zero do not count.
bool is_zero_offset(const Expression& e) {
  if (e.is(K::Null)) return true;
  const auto* lit = e.get_if<K::Literal>();
  const auto* number = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
  if (!number) return false;
  std::string_view text = number->_0;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  // An empty text or a lone sign has no digits, and the loop below would otherwise accept it.
  if (text.empty()) return false;
  // The value is zero exactly when every digit is (leading zeros fit any
  // width).
  for (char c : text) {
    if (c != '0') return false;
  }
  return true;
}

bool orders_without_row_limit(const ast::Select& s) {
  return s.order_by && !s.fetch && !s.top && !s.limit && !s.offset && s.for_xml.empty() && s.for_json.empty();
}

bool select_needs_offset_order(const ast::Select& s) {
  return (s.offset && !s.order_by) || orders_without_row_limit(s);
}

Expression offset_order_callback(Expression node, bool& changed) {
  if (auto* s = node.get_if<K::Select>()) {
    if (s->offset && !s->order_by) {
      changed = true;
      // With a FETCH even a zero OFFSET stays, because T-SQL accepts FETCH only after OFFSET; the
      // select gets an ordering instead.
      if (!s->fetch && is_zero_offset(s->offset->this_)) {
        s->offset.reset();
      } else {
        s->order_by = from_select_null();
      }
    }
    // Tested after the step above, which never leaves an ORDER BY without an OFFSET, so a select
    // is edited by one of the two steps at most.
    if (orders_without_row_limit(*s)) {
      ast::Offset offset;
      offset.this_ = make_number_literal("0");
      offset.rows = true;
      s->offset = std::move(offset);
      changed = true;
    }
    return node;
  }
  if (ast::Union* u = set_operation_of(node)) {
    order_or_drop_offset(*u, changed);
    return node;
  }
  if (auto* s = node.get_if<K::Subquery>()) order_or_drop_subquery_offset(*s, changed);
  return node;
}

Expression nested_set_order_callback(Expression node, bool& changed) {
  if (ast::Union* u = set_operation_of(node); u && !u->limit && !u->offset && u->order_by) {
    u->order_by.reset();
    changed = true;
  }
  return node;
}

}  // namespace tarnwick
