// An INTERVAL left in a finished tree where the target has no interval
// value (its row's `interval_values`). For a target that takes an interval
// only in date arithmetic (MySQL), an interval stands right when it is
// added to or taken from a value that is no interval, is the interval of
// DATE_ADD or DATE_SUB, or a window frame's offset; selected, compared,
// added to another interval or given to another call it is a value, which
// the target cannot read. For a target with no interval at all (SQLite)
// the date arithmetic rows have turned every date plus or minus an
// interval into date calls by then, so any interval left is such a value.
// For a target whose interval is a unit and a literal amount (Oracle) an
// interval in another form is reported wherever it stands, and one of
// months too unless it is a window frame's offset: a date plus or minus one
// is in month calls by then.
#include <optional>
#include <variant>
#include <vector>

#include "dialect_type.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "generator/core/features.h"
#include "passes/check_support.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/kind_set.h"

namespace tarnwick {

namespace {

using K = Kind;

constexpr const char* kValue = "an INTERVAL value outside date arithmetic";
constexpr const char* kMonths = "an INTERVAL of months outside a date plus or minus it";

// The kinds whose interval child is the interval of date arithmetic or a
// window frame's offset.
constexpr KindSet kIntervalTakers{
    K::DateAdd, K::DateSub,   K::DatetimeAdd, K::DatetimeSub, K::TimestampAdd, K::TimestampSub,  K::TimeAdd,
    K::TimeSub, K::TsOrDsAdd, K::Window,      K::WindowSpec,  K::Over,         K::WindowFunction};

// An INTERVAL, or one in parentheses.
bool is_interval(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return x->is(K::Interval);
}

// Whether `parent` takes its interval child `child` as date arithmetic does
// (an interval in parentheses is judged where the parentheses stand).
bool takes_interval(const Expression& parent, const Expression& child) {
  if (parent.is(K::Paren) || kIntervalTakers.has(parent.kind())) return true;
  if (const auto* add = parent.get_if<K::Add>())
    return !is_interval(&child == &add->left ? add->right : add->left);
  if (const auto* sub = parent.get_if<K::Sub>()) return &child == &sub->right && !is_interval(sub->left);
  if (const auto* f = parent.get_if<K::Function>()) {
    for (const char* name : {"DATE_ADD", "DATE_SUB", "ADDDATE", "SUBDATE"})
      if (word_equal(f->name, name)) return true;
  }
  return false;
}

bool month_unit(ast::IntervalUnit unit) {
  return unit == ast::IntervalUnit::Year || unit == ast::IntervalUnit::Quarter ||
         unit == ast::IntervalUnit::Month;
}

const ast::WindowFrame* frame_of(const Expression& node) {
  const std::optional<ast::WindowFrame>* frame = nullptr;
  if (const auto* w = node.get_if<K::WindowSpec>()) frame = &w->frame;
  if (const auto* w = node.get_if<K::Window>()) frame = &w->frame;
  if (const auto* w = node.get_if<K::Over>()) frame = &w->frame;
  if (const auto* w = node.get_if<K::WindowFunction>()) frame = &w->over.frame;
  return frame && *frame ? &**frame : nullptr;
}

bool bound_is(const ast::WindowFrameBound& b, const Expression& child) {
  using B = ast::WindowFrameBound;
  if (const auto* p = std::get_if<B::Preceding>(&b.value)) return &p->_0 == &child;
  if (const auto* f = std::get_if<B::Following>(&b.value)) return &f->_0 == &child;
  if (const auto* v = std::get_if<B::Value>(&b.value)) return &v->_0 == &child;
  return false;
}

// Whether `child` is an offset of the window frame `parent` holds.
bool frame_offset(const Expression& parent, const Expression& child) {
  const ast::WindowFrame* frame = frame_of(parent);
  return frame && (bound_is(frame->start, child) || (frame->end && bound_is(*frame->end, child)));
}

// For a target whose interval is a unit and a literal amount: one in
// another form it cannot read, one of months it adds otherwise (a frame's
// offset of months it reads as months).
Status unit_literal_refusal(const Expression& node, bool offset, DialectType target) {
  const auto& i = node.get<K::Interval>();
  if (!i.unit || !i.this_ || !i.this_->is(K::Literal)) return refuse("this INTERVAL", target);
  if (const auto* simple = i.unit->get_if<ast::IntervalUnitSpec::Simple>()) {
    if (!offset && month_unit(simple->unit)) return refuse(kMonths, target);
    return {};
  }
  if (const auto* span = i.unit->get_if<ast::IntervalUnitSpec::Span>()) {
    if (!offset && month_unit(span->_0.this_)) return refuse(kMonths, target);
    return {};
  }
  return refuse("this INTERVAL", target);
}

Status check_row(const Expression& statement, const StatementContext& c, const TranspileOptions&) {
  const IntervalValueUse use = generator_features(c.write_kind()).interval_values;
  if (use == IntervalValueUse::Anywhere) return {};
  std::vector<const Expression*> children;
  if (use == IntervalValueUse::UnitLiterals) {
    return first_refusal(statement, [&](const Expression& node) -> Status {
      children.clear();
      collect_children(node, children);
      for (const Expression* child : children) {
        if (child->is(K::Interval))
          TW_CHECK(unit_literal_refusal(*child, frame_offset(node, *child), c.write_kind()));
      }
      return {};
    });
  }
  if (use == IntervalValueUse::Nowhere) {
    return first_refusal(statement, [&](const Expression& node) -> Status {
      if (node.is(K::Interval)) return refuse(kValue, c.write_kind());
      return {};
    });
  }
  return first_refusal(statement, [&](const Expression& node) -> Status {
    children.clear();
    collect_children(node, children);
    for (const Expression* child : children) {
      if (is_interval(*child) && !takes_interval(node, *child)) return refuse(kValue, c.write_kind());
    }
    return {};
  });
}

}  // namespace

TW_PASS_ROW(report_interval_values){
    .name = "report_interval_values",
    .stage = Stage::TargetSupport,
    .after = {"check_target_support", "both can change an Interval, from any dialect to any dialect"},
    .action = Action::Check,
    .relation = Relation::Different,
    .least_level = ErrorLevel::Raise,
    .check = check_row,
    .kinds = {Kind::Interval},
};

}  // namespace tarnwick
