#include "generator/expressions/operators.h"

#include <optional>
#include <vector>

#include "expressions/kind_traits.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "parser/core/features.h"
#include "stack.h"
#include "text.h"

namespace tarnwick {

namespace {

bool is_alphabetic(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return true;
}

void write_operator_text(Generator& g, std::string_view text) {
  if (is_alphabetic(text)) {
    write_keyword(g, text);
  } else {
    write(g, text);
  }
}

bool is_left_spine_kind(Kind k) {
  return k == Kind::Add || k == Kind::Sub || k == Kind::Mul || k == Kind::Div || k == Kind::Mod ||
         k == Kind::Concat;
}

// Table, ".", name and the outer-join marker of a column written inline.
// A mark the target cannot write is reported: without it the outer join
// would read as an inner one.
Status write_column_name(Generator& g, const Rec<Kind::Column>& c) {
  if (c.table) {
    const std::string_view prefix = g.f().select_alias_prefix;
    if (!prefix.empty() && !c.table->quoted && word_equal(c.table->name, prefix)) {
      write(g, c.table->name);
      write_trailing_comments(g, c.table->trailing_comments);
    } else {
      generate_object_identifier(g, *c.table);
    }
    write_char(g, '.');
  }
  generate_object_identifier(g, c.name);
  if (!c.join_mark) return {};
  if (g.s().outer_join_marker_supported) {
    write(g, " (+)");
    return {};
  }
  write_space(g);
  return report_unsupported(
      g, "The outer-join mark (+) is not supported in " + std::string(target_display_name(g)));
}

bool has_comments(const BinaryRecord& op) {
  return !op.left_comments.empty() || !op.operator_comments.empty() || !op.trailing_comments.empty();
}

const BinaryRecord* binary_payload(const Expression& e) {
  switch (e.kind()) {
#define TW_BINARY_CASE(K) \
  case Kind::K:           \
    return &e.get<Kind::K>();
    TW_BINARY_CASE(Add)
    TW_BINARY_CASE(Sub)
    TW_BINARY_CASE(Mul)
    TW_BINARY_CASE(Div)
    TW_BINARY_CASE(Mod)
    TW_BINARY_CASE(Concat)
    TW_BINARY_CASE(And)
    TW_BINARY_CASE(Or)
#undef TW_BINARY_CASE
    default:
      return nullptr;
  }
}

Status generate_nested_binary(Generator& g, const BinaryRecord& op, std::string_view text, Kind parent);

// The left operand of an operator: another operator of the left spine is
// written by direct recursion, a column inline, anything else through the
// dispatch.
Status write_left_operand(Generator& g, const Expression& left, bool column_comments) {
  if (is_left_spine_kind(left.kind())) {
    if (auto spelling = operator_spelling(g, left.kind())) {
      return stack::grow_stack(
          [&] { return generate_nested_binary(g, *binary_payload(left), spelling->text, left.kind()); });
    }
  }
  if (const auto* column = left.get_if<Kind::Column>()) {
    TW_CHECK(write_column_name(g, *column));
    if (column_comments) write_trailing_comments(g, column->trailing_comments);
    return {};
  }
  return generate_guarded(g, left);
}

Status generate_nested_binary(Generator& g, const BinaryRecord& op, std::string_view text, Kind parent) {
  const bool wrap_left = needs_parentheses(g, parent, op.left, false);
  if (wrap_left) write_char(g, '(');
  {
    // Written first, the left operand opens a call's argument list where
    // the operator does.
    const FirstArgumentMark leading(g, op.left.payload(), opens_call_arguments(g, &op));
    TW_CHECK(write_left_operand(g, op.left, false));
  }
  if (wrap_left) write_char(g, ')');
  write_trailing_comments(g, op.left_comments);
  write_space(g);
  write_operator_text(g, text);
  write_trailing_comments(g, op.operator_comments);
  write_space(g);
  const bool wrap_right = needs_parentheses(g, parent, op.right, true);
  if (wrap_right) write_char(g, '(');
  if (const auto* column = op.right.get_if<Kind::Column>()) {
    TW_CHECK(write_column_name(g, *column));
  } else {
    TW_CHECK(generate_guarded(g, op.right));
  }
  if (wrap_right) write_char(g, ')');
  return {};
}

void write_connector_separator(Generator& g, std::string_view keyword) {
  if (g.pretty() && g.f().pretty_connectors_on_new_lines) {
    write_newline(g);
    write_indent(g);
  } else {
    write_space(g);
  }
  write_keyword(g, keyword);
}

Status generate_connector_operand(Generator& g, bool is_or, const Expression& operand, bool is_right) {
  bool wrap = needs_parentheses(g, is_or ? Kind::Or : Kind::And, operand, is_right);
  if (is_or && operand.is(Kind::And) && g.f().round_trip_forms && g.reads_own_dialect()) {
    wrap = true;
  }
  if (wrap) write_char(g, '(');
  TW_CHECK(generate_guarded(g, operand));
  if (wrap) write_char(g, ')');
  return {};
}

}  // namespace

Status generate_spelled_operator(Generator& g, Kind kind, const BinaryRecord& op) {
  const auto spelling = operator_spelling(g, kind);
  if (!spelling) return not_implemented_error(kind);
  return generate_binary_operator(g, op, spelling->text, kind);
}

std::optional<OperatorSpelling> operator_spelling(const Generator& g, Kind kind) {
  const GeneratorFeatures& f = g.f();
  // The operators whose text, or whether they are written as operators at
  // all, depends on the target; the others have the catalogue's spelling.
  switch (kind) {
    case Kind::Mod:
      if (f.mod_as_call) return std::nullopt;
      return OperatorSpelling{f.mod_operator};
    case Kind::Concat:
      switch (f.concat_form) {
        case ConcatForm::Operator:
          return OperatorSpelling{"||"};
        case ConcatForm::OrWord:
          return OperatorSpelling{"OR"};
        case ConcatForm::Call:
          return std::nullopt;
      }
      return std::nullopt;
    // A target that writes calls for the bitwise operators keeps the
    // operator where it has no call (written as read, and reported).
    case Kind::BitwiseAnd:
    case Kind::BitwiseOr:
      if (!bitwise_call(f, kind).empty()) return std::nullopt;
      break;
    case Kind::BitwiseXor:
      if (!bitwise_call(f, kind).empty()) return std::nullopt;
      if (!f.bitwise_xor_operator.empty()) return OperatorSpelling{f.bitwise_xor_operator};
      break;
    case Kind::BitwiseLeftShift:
    case Kind::BitwiseRightShift:
      if (f.shift_calls || !bitwise_call(f, kind).empty()) return std::nullopt;
      break;
    default:
      break;
  }
  const std::string_view text = kind_spelling(kind);
  if (text.empty()) return std::nullopt;
  return OperatorSpelling{text};
}

std::string_view bitwise_call(const GeneratorFeatures& f, Kind k) {
  if (!f.bitwise_calls) return {};
  const BitwiseCalls& calls = *f.bitwise_calls;
  switch (k) {
    case Kind::BitwiseAnd:
      return calls.and_call;
    case Kind::BitwiseOr:
      return calls.or_call;
    case Kind::BitwiseXor:
      return calls.xor_call;
    case Kind::BitwiseNot:
      return calls.not_call;
    case Kind::BitwiseLeftShift:
      return calls.left_shift_call;
    case Kind::BitwiseRightShift:
      return calls.right_shift_call;
    default:
      return {};
  }
}

namespace {

// The catalogue's binding level of `k` as the target writes it (0 for none).
int infix_level(const Generator& g, Kind k) {
  if (k == Kind::IntDiv) {
    // DIV and // stand with * and /; the call forms need no parentheses.
    const IntDivForm form = g.f().int_div_form;
    return form == IntDivForm::DivKeyword || form == IntDivForm::DoubleSlash ? kind_precedence(Kind::Div) : 0;
  }
  return kind_precedence(k);
}

// Whether a || written for the target, an operand of the arithmetic
// operator `parent`, needs parentheses for the target to read it as one
// operand: where || binds looser than `parent`, or at its level on the right.
bool concat_needs_parentheses(const Generator& g, Kind parent, bool is_right) {
  const int parent_level = kind_precedence(parent);
  if (parent_level < kind_precedence(Kind::Add)) return false;
  switch (g.f().concat_form) {
    case ConcatForm::Call:
      return false;
    case ConcatForm::OrWord:
      return true;
    case ConcatForm::Operator:
      break;
  }
  const DialectType target = g.target().value_or(DialectType::Generic);
  switch (parser_features(target).concat_binding) {
    case ConcatBinding::BelowAdditive:
      return true;
    case ConcatBinding::Additive:
      return parent_level > kind_precedence(Kind::Add) || is_right;
    case ConcatBinding::AboveMultiplicative:
      return false;
  }
  return true;
}

bool is_concat_kind(Kind k) { return k == Kind::Concat || k == Kind::DPipe; }

// Where the target reads an operator among the bitwise ones, written as an
// operator: 1 (|, the loosest) to 4 (the shifts), or 1 for all where they
// share one level; a || the target reads below + stands with | (0 for any
// other operator, and for one written as a call).
int bitwise_level(const Generator& g, const ParserFeatures& pf, Kind k) {
  int level = 0;
  switch (k) {
    case Kind::BitwiseOr:
      level = 1;
      break;
    case Kind::BitwiseXor:
      level = 2;
      break;
    case Kind::BitwiseAnd:
      level = 3;
      break;
    case Kind::BitwiseLeftShift:
    case Kind::BitwiseRightShift:
      level = 4;
      break;
    case Kind::Concat:
    case Kind::DPipe:
      if (g.f().concat_form != ConcatForm::Operator) return 0;
      return pf.concat_binding == ConcatBinding::BelowAdditive ? 1 : 0;
    default:
      return 0;
  }
  if (!operator_spelling(g, k)) return 0;
  return pf.bitwise_one_level ? 1 : level;
}

// Whether `k` is a XOR operator that the target reads above * (MySQL's ^).
bool xor_above_multiplicative(const Generator& g, const ParserFeatures& pf, Kind k) {
  return k == Kind::BitwiseXor && pf.xor_above_multiplicative && operator_spelling(g, k).has_value();
}

// Whether `child` needs parentheses as an operand of `parent` where one of
// them is a XOR the target reads above *: every infix operator but a ||
// that binds tighter still is looser than that XOR.
std::optional<bool> tight_xor_needs_parentheses(const Generator& g, const ParserFeatures& pf, Kind parent,
                                                const Expression& child) {
  const bool concat_above =
      g.f().concat_form == ConcatForm::Operator && pf.concat_binding == ConcatBinding::AboveMultiplicative;
  if (xor_above_multiplicative(g, pf, child.kind())) {
    if (parent == Kind::BitwiseXor) return false;  // the XOR regroups freely
    if (is_concat_kind(parent)) return concat_above;
    return std::nullopt;  // the infix operators bind looser; the prefix ones wrap it
  }
  if (!xor_above_multiplicative(g, pf, parent)) return std::nullopt;
  const Kind k = child.kind();
  if (is_concat_kind(k)) return !concat_above;
  if (bitwise_level(g, pf, k) != 0 || infix_level(g, k) != 0) return true;
  return std::nullopt;
}

// Whether `child` needs parentheses as an operand of `parent` by the
// target's bitwise levels; nullopt where neither is a bitwise operator.
std::optional<bool> bitwise_needs_parentheses(const Generator& g, Kind parent, const Expression& child,
                                              bool is_right) {
  const ParserFeatures& pf = parser_features(g.target().value_or(DialectType::Generic));
  if (const auto tight = tight_xor_needs_parentheses(g, pf, parent, child)) return *tight;
  if (xor_above_multiplicative(g, pf, child.kind()) || xor_above_multiplicative(g, pf, parent)) {
    return std::nullopt;
  }
  const int child_level = bitwise_level(g, pf, child.kind());
  const int parent_level = bitwise_level(g, pf, parent);
  if (child_level == 0) return std::nullopt;
  if (parent_level == 0) {
    // Every target reads the bitwise operators below + and *, and below a
    // || it does not read with them.
    if (kind_precedence(parent) >= kind_precedence(Kind::Add) || is_concat_kind(parent)) return true;
    return std::nullopt;
  }
  if (is_concat_kind(child.kind()) && is_concat_kind(parent)) return std::nullopt;
  if (child_level != parent_level) return child_level < parent_level;
  // One level reads left to right: a right operand keeps its parentheses
  // unless it is the same operator and that one regroups freely.
  if (!is_right) return false;
  const bool regroups = parent == Kind::BitwiseOr || parent == Kind::BitwiseAnd || parent == Kind::BitwiseXor;
  return child.kind() != parent || !regroups;
}

}  // namespace

bool needs_parentheses(const Generator& g, Kind parent, const Expression& child, bool is_right) {
  if (const auto bitwise = bitwise_needs_parentheses(g, parent, child, is_right)) return *bitwise;
  if (child.is(Kind::Concat) || child.is(Kind::DPipe)) return concat_needs_parentheses(g, parent, is_right);
  // `||` binds tighter than a comparison, and in some targets than
  // arithmetic: a built operand that is a predicate, a connector or an
  // arithmetic operator keeps its parentheses there.
  if (parent == Kind::Concat || parent == Kind::DPipe) {
    const Kind k = child.kind();
    if (k != Kind::Concat && k != Kind::DPipe &&
        (is_predicate_kind(k) || kind_precedence(k) != 0 || k == Kind::Not)) {
      // An arithmetic operand is bare where it binds tighter than the
      // target's ||, or as tightly on the left.
      const int level = kind_precedence(k);
      if (level < kind_precedence(Kind::Add) || g.f().concat_form != ConcatForm::Operator) return true;
      switch (parser_features(g.target().value_or(DialectType::Generic)).concat_binding) {
        case ConcatBinding::BelowAdditive:
          return false;
        case ConcatBinding::Additive:
          return level == kind_precedence(Kind::Add) && is_right;
        case ConcatBinding::AboveMultiplicative:
          return true;
      }
      return true;
    }
  }
  const int child_level = infix_level(g, child.kind());
  if (child_level == 0) return false;
  const int parent_level = infix_level(g, parent);
  if (parent_level == 0) return false;
  if (child_level != parent_level) return child_level < parent_level;
  // Within one level a left operand reads as written; a right one keeps its
  // parentheses unless it is the same operator and that one regroups freely.
  if (!is_right) return false;
  return child.kind() != parent || !is_associative_kind(parent);
}

Status generate_binary_operator(Generator& g, const BinaryRecord& op, std::string_view text, Kind parent) {
  const bool wrap_left = needs_parentheses(g, parent, op.left, false);
  if (wrap_left) write_char(g, '(');
  {
    // Written first, the left operand opens a call's argument list where
    // the operator does.
    const FirstArgumentMark leading(g, op.left.payload(), opens_call_arguments(g, &op));
    TW_CHECK(write_left_operand(g, op.left, op.left_comments.empty()));
  }
  if (wrap_left) write_char(g, ')');
  write_trailing_comments(g, op.left_comments);
  if (g.pretty() && g.f().pretty_connectors_on_new_lines && (text == "AND" || text == "OR")) {
    write_newline(g);
    write_indent(g);
  } else {
    write_space(g);
  }
  write_operator_text(g, text);
  write_trailing_comments(g, op.operator_comments);
  write_space(g);
  const bool wrap_right = needs_parentheses(g, parent, op.right, true);
  if (wrap_right) write_char(g, '(');
  // The reader gives a comment after the last operand to the operand and to
  // the operator alike: it is written once.
  const auto* right_column = op.right.get_if<Kind::Column>();
  if (right_column && !op.trailing_comments.empty() &&
      right_column->trailing_comments == op.trailing_comments) {
    TW_CHECK(write_column_name(g, *right_column));
  } else {
    TW_CHECK(generate_guarded(g, op.right));
  }
  if (wrap_right) write_char(g, ')');
  write_trailing_comments(g, op.trailing_comments);
  return {};
}

Status generate_connector(Generator& g, const BinaryRecord& op, bool is_or) {
  const std::string_view keyword = is_or ? "OR" : "AND";
  const Kind kind = is_or ? Kind::Or : Kind::And;
  if (has_comments(op)) return generate_binary_operator(g, op, keyword, kind);
  // Flatten the chain of this connector with an explicit work stack, so a
  // long chain is written in one loop.
  std::vector<const Expression*> stack{&op.right, &op.left};
  std::vector<const Expression*> operands;
  while (!stack.empty()) {
    const Expression* e = stack.back();
    stack.pop_back();
    if (e->is(kind)) {
      const BinaryRecord& inner = *binary_payload(*e);
      if (!has_comments(inner)) {
        stack.push_back(&inner.right);
        stack.push_back(&inner.left);
        continue;
      }
    }
    operands.push_back(e);
  }
  {
    // The chain's first operand is written first, where the chain is.
    const FirstArgumentMark leading(g, operands.front()->payload(), opens_call_arguments(g, &op));
    TW_CHECK(generate_connector_operand(g, is_or, *operands.front(), false));
  }
  for (std::size_t i = 1; i < operands.size(); ++i) {
    write_connector_separator(g, keyword);
    write_space(g);
    TW_CHECK(generate_connector_operand(g, is_or, *operands[i], true));
  }
  return {};
}

Status generate_precedence_operand(Generator& g, Kind parent, const Expression& child, bool is_right) {
  const bool wrap = needs_parentheses(g, parent, child, is_right);
  if (wrap) write_char(g, '(');
  TW_CHECK(generate_guarded(g, child));
  if (wrap) write_char(g, ')');
  return {};
}

Status generate_prefix_operator(Generator& g, const Expression& operand, std::string_view text) {
  if (is_alphabetic(text)) {
    write_keyword(g, text);
    write_space(g);
  } else {
    write(g, text);
    // Keep two prefix operators apart ("- -x", never "--x", which would
    // start a comment); a negative number literal counts as one.
    bool separate = operand.is(Kind::Neg) || operand.is(Kind::BitwiseNot);
    if (const auto* lit = operand.get_if<Kind::Literal>()) {
      if (const auto* num = std::get_if<ast::Literal::Number>(&lit->value)) {
        separate = !num->_0.empty() && (num->_0[0] == '-' || num->_0[0] == '+');
      }
    }
    if (separate) write_space(g);
    // A symbol binds tighter than any infix operator: a built tree's
    // -(a + b) keeps its parentheses.
    if (infix_level(g, operand.kind()) != 0 ||
        bitwise_level(g, parser_features(g.target().value_or(DialectType::Generic)), operand.kind()) != 0) {
      write_char(g, '(');
      TW_CHECK(generate_guarded(g, operand));
      write_char(g, ')');
      return {};
    }
  }
  return generate_guarded(g, operand);
}

Status generate_xor(Generator& g, const Rec<Kind::Xor>& x) {
  bool first = true;
  if (x.this_) {
    TW_CHECK(generate_precedence_operand(g, Kind::Xor, *x.this_, false));
    first = false;
    if (x.expression) {
      write_space(g);
      write_keyword(g, "XOR");
      write_space(g);
      TW_CHECK(generate_precedence_operand(g, Kind::Xor, *x.expression, true));
    }
  }
  for (const Expression& e : x.expressions) {
    if (!first) {
      write_space(g);
      write_keyword(g, "XOR");
      write_space(g);
    }
    TW_CHECK(generate_precedence_operand(g, Kind::Xor, e, !first));
    first = false;
  }
  return {};
}

Status generate_concat_call(Generator& g, const BinaryRecord& op) {
  // Operands of the left-nested chain, left to right.
  std::vector<const Expression*> operands{&op.right};
  const Expression* left = &op.left;
  while (const auto* inner = left->get_if<Kind::Concat>()) {
    operands.push_back(&inner->right);
    left = &inner->left;
  }
  operands.push_back(left);
  write_function_name(g, "CONCAT");
  write_char(g, '(');
  for (std::size_t i = operands.size(); i-- > 0;) {
    TW_CHECK(generate_guarded(g, *operands[i]));
    if (i) write(g, ", ");
  }
  write_char(g, ')');
  return {};
}

Status generate_not(Generator& g, const Rec<Kind::Not>& node) {
  if (node.this_.is(Kind::Like) || node.this_.is(Kind::ILike))
    return not_implemented_error(node.this_.kind());
  return generate_prefix_operator(g, node.this_, "NOT");
}

Status generate_column(Generator& g, const Rec<Kind::Column>& column) {
  TW_CHECK(write_column_name(g, column));
  write_trailing_comments(g, column.trailing_comments);
  return {};
}

bool is_integer_expression(const Expression& e) {
  switch (e.kind()) {
    case Kind::Literal: {
      const auto* num = std::get_if<ast::Literal::Number>(&e.get<Kind::Literal>().value);
      return num && num->_0.find('.') == std::string::npos;
    }
    case Kind::Cast: {
      const auto& to = e.get<Kind::Cast>().to.value;
      return std::holds_alternative<ast::DataType::TinyInt>(to) ||
             std::holds_alternative<ast::DataType::SmallInt>(to) ||
             std::holds_alternative<ast::DataType::Int>(to) ||
             std::holds_alternative<ast::DataType::BigInt>(to);
    }
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul: {
      const BinaryRecord& op = *binary_payload(e);
      return stack::grow_stack(
          [&] { return is_integer_expression(op.left) && is_integer_expression(op.right); });
    }
    case Kind::Mod:
      return stack::grow_stack([&] { return is_integer_expression(e.get<Kind::Mod>().left); });
    case Kind::Neg:
      return stack::grow_stack([&] { return is_integer_expression(e.get<Kind::Neg>().this_); });
    case Kind::Paren:
      return stack::grow_stack([&] { return is_integer_expression(e.get<Kind::Paren>().this_); });
    case Kind::Abs:
      return stack::grow_stack([&] { return is_integer_expression(e.get<Kind::Abs>().this_); });
    case Kind::Sign:
      return stack::grow_stack([&] { return is_integer_expression(e.get<Kind::Sign>().this_); });
    case Kind::Floor:
      return stack::grow_stack([&] { return is_integer_expression(e.get<Kind::Floor>().this_); });
    case Kind::Round: {
      const auto& r = e.get<Kind::Round>();
      return !r.decimals && stack::grow_stack([&] { return is_integer_expression(r.this_); });
    }
    default:
      return false;
  }
}

}  // namespace tarnwick
