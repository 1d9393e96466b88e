#include "transforms/rewrite_tsql_queries/boolean_positions.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "expressions/kind_traits.h"
#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "stack.h"
#include "transforms/engine.h"
#include "transforms/rewrite_tsql_queries/predicate_tests.h"
#include "transforms/shared/case_forms.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/kind_set.h"
#include "tree/predicate_kinds.h"
#include "tree/truth_places.h"
#include "tree/visit.h"

namespace tarnwick {
namespace {

// The engine hands each node over after everything below it, so a query's
// clauses hold rewritten subtrees when the query is reached: the fixes here
// only change the position they are given and the value wrappers around
// it, and stop at nested queries.

Expression boolean_cast(Expression e) {
  ast::Cast cast;
  cast.this_ = std::move(e);
  cast.to = ast::DataType{ast::DataType::Boolean{}};
  return Expression::make<Kind::Cast>(std::move(cast));
}

bool is_boolean_type(const ast::DataType& type) { return type.get_if<ast::DataType::Boolean>() != nullptr; }

// The kinds a value position can need a fix under: boolean literals and
// predicates, and the wrappers `value_here` follows to them. A value of
// any other kind is left as it is without a look.
constexpr KindSet kValueFixKinds =
    kPredicateKinds |
    KindSet{Kind::Boolean,        Kind::And,         Kind::Or,      Kind::Not,      Kind::Alias,
            Kind::Paren,          Kind::Cast,        Kind::TryCast, Kind::SafeCast, Kind::Case,
            Kind::WindowFunction, Kind::WithinGroup, Kind::IfFunc,  Kind::Tuple};

// The kinds whose places are fixed at their own visit: the others of
// `kNamedTruthPlaceKinds` are wrappers whose places are fixed where they
// stand as a value (`value_here`), or hold conditions alone, which the
// condition rewrite reads.
constexpr KindSet kPlaceHolderKinds =
    kNumberAggregateKinds | KindSet{Kind::Concat,  Kind::StringAgg, Kind::GroupConcat,
                                    Kind::IsNull,  Kind::Select,    Kind::Cast,
                                    Kind::TryCast, Kind::SafeCast,  Kind::Count,
                                    Kind::Update,  Kind::Insert,    Kind::AggregateFunction};
// The kinds that hold conditions alone.
constexpr KindSet kConditionHolderKinds{Kind::And, Kind::Or, Kind::Not, Kind::JoinedTable};
static_assert((kNamedTruthPlaceKinds | kPlaceHolderKinds | kConditionHolderKinds) == kNamedTruthPlaceKinds);
// The kinds the node callback looks at.
constexpr KindSet kPositionCallbackKinds = kValueOperandKinds | kPlaceHolderKinds | kConditionHolderKinds;

// The position fixes of one node, made by the callback below or only looked
// for. The NULL-keeping form of a predicate repeats it, so a predicate
// nested in a cast in a predicate in a value position ... doubles on every
// level: the nodes repeated are counted against the AST-node budget.
class PositionFixes {
 public:
  PositionFixes(std::uint64_t node_budget, bool truth_text_is_number, bool concat_call_truth_is_letter)
      : budget_(node_budget),
        truth_text_is_number_(truth_text_is_number),
        concat_call_truth_is_letter_(concat_call_truth_is_letter) {}

  // Whether the nodes repeated so far passed the budget.
  bool over_budget() const { return used_ > budget_; }
  std::uint64_t used() const { return used_; }
  std::uint64_t budget() const { return budget_; }

  // Whether a run would rewrite a position of `tree`, read without changing
  // it. A node whose positions need no fix comes back from the callback as
  // it was, so a tree in which no node has a position to fix is left as it
  // stands by the whole run: it is spared the run. With `root_only`, no
  // node below the root holds positions, and the root alone is read.
  bool finds_work(const Expression& tree, bool root_only) {
    looking_ = true;
    if (root_only) {
      // Read only, as below.
      fix_positions(const_cast<Expression&>(tree));
      looking_ = false;
      const bool found = edited;
      edited = false;
      return found;
    }
    walk_tree(tree, [&](const Expression& node) {
      // Read only: a look makes no change (`rewrite_here`).
      fix_positions(const_cast<Expression&>(node));
      return edited ? WalkStep::Stop : WalkStep::Continue;
    });
    looking_ = false;
    const bool found = edited;
    edited = false;
    return found;
  }

  // Whether a position was rewritten.
  bool edited = false;

  // The positions `node` holds, fixed (or, while looking, noted): a query's
  // clauses and a cast's operand.
  void fix_positions(Expression& node) {
    const Kind kind = node.kind();
    if (kValueOperandKinds.has(kind)) {
      operand_values(node);
      return;
    }
    if (kConditionHolderKinds.has(kind)) {
      // The condition rewrite compares the values there; the truth values a
      // CASE or an IF there gives are values first.
      for_each_truth_place(node, [&](Expression& e, TruthPlace) {
        if (gives_values(e)) as_condition(e);
        return false;
      });
      return;
    }
    if (!kPlaceHolderKinds.has(kind)) return;
    const bool select = kind == Kind::Select;
    for_each_truth_place(node, [&](Expression& e, TruthPlace place) {
      switch (place) {
        case TruthPlace::Condition:
          as_condition(e);
          break;
        case TruthPlace::Value:
          if (select) {
            as_value(e);
          } else if (holds_values_to_fix(e)) {
            stack::grow_stack([&] { value_here(e); });
          }
          break;
        case TruthPlace::Aggregated:
        case TruthPlace::Averaged:
          aggregate_argument(e, place == TruthPlace::Averaged);
          break;
        case TruthPlace::Text:
          text_argument(e);
          break;
      }
      return false;
    });
  }

 private:
  // Notes that the position at hand is to be rewritten, and whether to
  // rewrite it now: a look only notes it.
  bool rewrite_here() {
    edited = true;
    return !looking_;
  }

  // A value that is no predicate is compared there; the truth values a CASE
  // or an IF there gives are values first.
  void as_condition(Expression& e) {
    if (is_boolean_predicate(e)) return;
    if (!rewrite_here()) return;
    if (gives_values(e)) stack::grow_stack([&] { value_here(e); });
    e = to_boolean_predicate(std::move(e));
  }

  // With `as_boolean`, the 1 / 0 CASE is cast to BOOLEAN; without, it stays
  // a number.
  Expression predicate_as_value(Expression e, bool as_boolean = true) {
    const bool keep_unknown = may_be_unknown(e) && !is_row_value_subquery_comparison(e);
    Expression c = to_boolean_predicate(std::move(e));
    if (keep_unknown) {
      const std::uint64_t left = used_ >= budget_ ? 0 : budget_ - used_;
      used_ += measure_ast({&c}, true, left, false, 0).nodes;
      if (used_ > budget_) return c;
      Expression three = build_null_preserving_case(std::move(c), one(), zero());
      return as_boolean && !as_numbers_ ? boolean_cast(std::move(three)) : three;
    }
    ast::Case two;
    two.whens.emplace_back(std::move(c), one());
    two.else_ = zero();
    Expression number = Expression::make<Kind::Case>(std::move(two));
    return as_boolean && !as_numbers_ ? boolean_cast(std::move(number)) : number;
  }

  // Whether an operand is a predicate, or a CASE, an IF or a row whose
  // values `value_here` reads (their truth values stand for the operand's).
  static bool holds_values_to_fix(const Expression& e) {
    if (is_predicate(e)) return true;
    const Expression* x = &e;
    while (x->is(Kind::Paren)) x = &x->get<Kind::Paren>().this_;
    return x->is(Kind::Case) || x->is(Kind::IfFunc) || x->is(Kind::Tuple);
  }
  // Whether it is a CASE or an IF (in parentheses or not).
  static bool gives_values(const Expression& e) {
    const Expression* x = &e;
    while (x->is(Kind::Paren)) x = &x->get<Kind::Paren>().this_;
    return x->is(Kind::Case) || x->is(Kind::IfFunc);
  }

  // What an aggregate of one value reads: a predicate there is counted or
  // summed as the number 1 or 0 (a BOOLEAN value is no operand of SUM, AVG,
  // MIN or MAX in T-SQL), kept unknown where it is unknown.
  // The same holds for the results of a CASE or an IF there, and a boolean
  // literal among them is the number 1 or 0.
  // An average of them keeps its fraction: T-SQL's AVG of integers is an
  // integer, so its numbers are 1.0 and 0.0.
  void aggregate_argument(Expression& e, bool averaged = false) {
    if (!holds_values_to_fix(e)) return;
    const bool was_numbers = std::exchange(as_numbers_, true);
    const bool was_averaged = std::exchange(averaged_, averaged);
    stack::grow_stack([&] { value_here(e); });
    as_numbers_ = was_numbers;
    averaged_ = was_averaged;
  }
  Expression one() const {
    if (as_text_) return make_string_literal(as_letter_ ? "t" : truth_text_is_number_ ? "1" : "true");
    return make_number_literal(averaged_ ? "1.0" : "1");
  }
  Expression zero() const {
    if (as_text_) return make_string_literal(as_letter_ ? "f" : truth_text_is_number_ ? "0" : "false");
    return make_number_literal(averaged_ ? "0.0" : "0");
  }

  // What a concatenation or a string aggregate reads: a truth value there
  // is the text the source gives it ('true' or 'false', or '1' or '0'), as
  // a BIT would be read as a number (a text beside it then converted to
  // one) or refused; unknown stays NULL.
  // In a CONCAT call (`call`), the source may give it another text.
  void text_argument(Expression& e, bool call = false) {
    const Expression* x = &e;
    while (x->is(Kind::Paren)) x = &x->get<Kind::Paren>().this_;
    if (!x->is(Kind::Boolean) && !holds_values_to_fix(e)) return;
    const bool was_numbers = std::exchange(as_numbers_, true);
    const bool was_text = std::exchange(as_text_, true);
    const bool was_letter = std::exchange(as_letter_, call && concat_call_truth_is_letter_);
    stack::grow_stack([&] { value_here(e); });
    as_numbers_ = was_numbers;
    as_text_ = was_text;
    as_letter_ = was_letter;
  }

  // The children of an operator or a call of values: each predicate among
  // them becomes a value, a text where the call joins texts.
  void operand_values(Expression& node) {
    const std::size_t first_text = first_text_argument(node);
    if (first_text != kNoTextArguments) {
      auto& args = node.get<Kind::Function>().args;
      for (std::size_t i = 0; i < args.size(); ++i) {
        if (i >= first_text) {
          text_argument(args[i], true);
        } else if (holds_values_to_fix(args[i])) {
          stack::grow_stack([&] { value_here(args[i]); });
        }
      }
      return;
    }
    operands_.clear();
    collect_children_mut(node, operands_);
    for (Expression* operand : operands_) {
      if (holds_values_to_fix(*operand)) stack::grow_stack([&] { value_here(*operand); });
    }
  }

  void as_value(Expression& e) {
    // An alias is no predicate: the value it names stands in the position
    // (most select items are a column or a call under an alias).
    Expression* x = &e;
    while (x->is(Kind::Alias)) x = &x->get<Kind::Alias>().this_;
    if (!kValueFixKinds.has(x->kind())) return;
    stack::grow_stack([&] { value_here(*x); });
  }

  // A value position. Aliases and parentheses are followed in a loop; the
  // places of the other wrappers recurse through `as_value`.
  // The predicate test looks through parentheses, so a run of them holds a
  // predicate exactly when its innermost node is one: once the outermost
  // parenthesis of a run is found to hold none, the nodes of the run below
  // it are not tested again (a deep nest would be tested once per level).
  void value_here(Expression& e) {
    Expression* x = &e;
    bool in_tested_parens = false;
    for (;;) {
      if (x->is(Kind::Boolean)) {
        if (!rewrite_here()) return;
        if (as_numbers_) {
          *x = x->get<Kind::Boolean>().value_ ? one() : zero();
        } else {
          *x = boolean_cast(std::move(*x));
        }
        return;
      }
      if (!in_tested_parens && is_predicate(*x)) {
        if (!rewrite_here()) return;
        *x = predicate_as_value(std::move(*x));
        return;
      }
      in_tested_parens = false;
      switch (x->kind()) {
        case Kind::Alias:
          x = &x->get<Kind::Alias>().this_;
          continue;
        case Kind::Paren:
          x = &x->get<Kind::Paren>().this_;
          in_tested_parens = true;
          continue;
        case Kind::Cast:
        case Kind::TryCast:
        case Kind::SafeCast: {
          // A boolean literal already cast to BOOLEAN (by the cast's own
          // visit or as a value of an enclosing position) stays as it is.
          const auto& cast = *static_cast<const ast::Cast*>(x->payload());
          if (is_boolean_type(cast.to) && cast.this_.is(Kind::Boolean)) return;
          wrapped_values(*x);
          return;
        }
        default:
          if (kValueWrapperKinds.has(x->kind())) wrapped_values(*x);
          return;
      }
    }
  }

  // The places of a wrapper standing as a value: what it gives, and the
  // conditions it reads.
  void wrapped_values(Expression& wrapper) {
    for_each_truth_place(wrapper, [&](Expression& e, TruthPlace place) {
      if (place == TruthPlace::Condition) {
        as_condition(e);
      } else {
        as_value(e);
      }
      return false;
    });
  }

  std::uint64_t budget_;
  std::uint64_t used_ = 0;
  bool looking_ = false;
  // Inside what an aggregate reads: truth values become numbers, uncast.
  bool as_numbers_ = false;
  // Inside what an AVG reads.
  bool averaged_ = false;
  // Inside what a concatenation reads: truth values become texts.
  bool as_text_ = false;
  // Inside what a CONCAT call reads, where the source's text is a letter.
  bool as_letter_ = false;
  const bool truth_text_is_number_;
  const bool concat_call_truth_is_letter_;
  // The children `operand_values` reads, kept for the next node.
  std::vector<Expression*> operands_;
};

// The node callback: each query and cast has its positions fixed, and the
// run fails with the budget's guard error once the nodes repeated pass it.
class BooleanPositions final : public NodeCallback {
 public:
  // Only queries, casts, aggregates, the rows and SET values of INSERT and
  // UPDATE, and operators or calls of values hold positions to fix: the
  // others pass untouched.
  BooleanPositions(std::uint64_t node_budget, bool truth_text_is_number, bool concat_call_truth_is_letter)
      : fixes(node_budget, truth_text_is_number, concat_call_truth_is_letter) {
    look_only_at(kPositionCallbackKinds);
  }

  Result<Expression> operator()(Expression node) override {
    fixes.fix_positions(node);
    if (fixes.over_budget())
      return Error::generate_guard(GuardCode::AstBudgetExceeded, fixes.used(), fixes.budget());
    return node;
  }

  PositionFixes fixes;
};

}  // namespace

Result<Expression> rewrite_booleans_in_query(Expression query, std::uint64_t node_budget, bool* edited,
                                             bool queries_at_root_only, bool truth_text_is_number,
                                             bool concat_call_truth_is_letter) {
  // Most statements have no position to fix: the look needs no callback.
  if (!PositionFixes(node_budget, truth_text_is_number, concat_call_truth_is_letter)
           .finds_work(query, queries_at_root_only)) {
    if (edited) *edited = false;
    return query;
  }
  BooleanPositions callback(node_budget, truth_text_is_number, concat_call_truth_is_letter);
  Result<Expression> out = transform_every_node(std::move(query), callback);
  if (edited) *edited = callback.fixes.edited;
  return out;
}

}  // namespace tarnwick
