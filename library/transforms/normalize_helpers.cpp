/*
 * Reads facts out of expression trees for the dialect normalizers and fills in NULL placement on
 * sort items. The two tree readers are pairs: a public function enters stack::grow_stack and calls
 * a local worker, which recurses through the public function again, so nested input passes that
 * guard at each level. Unit text from date_part_name is upper-cased, the form date_part_code
 * compares against.
 */
#include "transforms/normalize_helpers.h"

#include <utility>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "stack.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick {
namespace {

// Walks by pointer without copying, so the result refers into `e` and must not outlive it.
const Expression& skip_aliases(const Expression& e) {
  const Expression* cur = &e;
  while (const auto* alias = cur->get_if<Kind::Alias>()) cur = &alias->this_;
  return *cur;
}

const ast::BinaryOp* arithmetic(const Expression& e) {
  switch (e.kind()) {
    case Kind::Add:
      return &e.get<Kind::Add>();
    case Kind::Sub:
      return &e.get<Kind::Sub>();
    case Kind::Mul:
      return &e.get<Kind::Mul>();
    case Kind::Div:
      return &e.get<Kind::Div>();
    default:
      return nullptr;
  }
}

std::optional<Expression> unnest_argument(const Expression& e) {
  const Expression& node = skip_aliases(e);
  if (const auto* op = arithmetic(node)) {
    // The left operand wins: for UNNEST(a) + UNNEST(b) the result is a copy of a, and the right
    // side is searched only when the left yields nothing.
    auto left = find_unnest_argument(op->left);
    return left ? std::move(left) : find_unnest_argument(op->right);
  }
  if (const auto* f = node.get_if<Kind::Function>()) {
    // Arguments of other calls are not searched, so ABS(UNNEST(a)) gives nothing.
    if (word_equal(f->name, "unnest") && !f->args.empty()) return f->args.front();
    return std::nullopt;
  }
  if (const auto* unnest = node.get_if<Kind::Unnest>()) return unnest->this_;
  return std::nullopt;
}

std::string part_name(const Expression& e) {
  if (const auto* lit = e.get_if<Kind::Literal>()) {
    if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) return ascii_upper(s->_0);
    return "DAY";
  }
  if (const auto* id = e.get_if<Kind::Identifier>()) return ascii_upper(id->name);
  if (const auto* column = e.get_if<Kind::Column>()) return ascii_upper(column->name.name);
  if (const auto* var = e.get_if<Kind::Var>()) return ascii_upper(var->this_);
  if (const auto* f = e.get_if<Kind::Function>()) {
    if (f->args.empty()) return ascii_upper(f->name);
    // The argument is named recursively: week(monday) becomes "WEEK(MONDAY)".
    return ascii_upper(f->name) + "(" + date_part_name(f->args.front()) + ")";
  }
  return "DAY";
}

}  // namespace

std::optional<Expression> find_unnest_argument(const Expression& e) {
  return stack::grow_stack([&e] { return unnest_argument(e); });
}

std::string date_part_name(const Expression& e) {
  return stack::grow_stack([&e] { return part_name(e); });
}

std::uint8_t date_part_code(std::string_view text) {
  struct Entry {
    std::string_view text;
    std::uint8_t code;
  };
  static constexpr Entry kCodes[] = {
      {"YEAR", 0}, {"QUARTER", 1}, {"MONTH", 2},  {"WEEK", 3},        {"ISOWEEK", 3},
      {"HOUR", 5}, {"MINUTE", 6},  {"SECOND", 7}, {"MILLISECOND", 8}, {"MICROSECOND", 9},
  };
  for (const auto& entry : kCodes) {
    if (entry.text == text) return entry.code;
  }
  // Whatever the week start, "WEEK(MONDAY)" and "WEEK(SUNDAY)" both give 3.
  if (text.size() >= 5 && text.substr(0, 5) == "WEEK(") return 3;
  return 4;
}

Result<void> check_vertica_nulls_auto(ast::Ordered& item, DialectType dialect) {
  if (item.nulls_auto) return refuse("Vertica NULLS AUTO", std::string(dialect_name(dialect)));
  // Changes the item in place; an explicit placement is kept.
  if (!item.nulls_first) item.nulls_first = item.desc;
  return {};
}

}  // namespace tarnwick
