// The writers of the expression area that are more than a call of one
// emitter: leaves, the operators whose form depends on the target, and a
// few small forms.
#include "generator/expressions/writers.h"

#include <string>
#include <string_view>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/queries/queries.h"
#include "tree/iter.h"
#include "tree/kind_set.h"

namespace tarnwick {

namespace {

bool bitwise_without_form(const GeneratorFeatures& f, Kind k) {
  if (f.bitwise_calls) return bitwise_call(f, k).empty();
  return k == Kind::BitwiseXor && f.bitwise_xor_operator.empty();
}

// The bitwise operators a target has no form of: written as read, and
// reported, so that the caller learns the SQL will not run there.
Status report_bitwise_without_form(Generator& g, std::string_view written) {
  std::string message("bitwise operator ");
  message += written;
  return report_unsupported_inline(g, message);
}

// Operands that can be written twice without changing the result: columns,
// literals and arithmetic or bitwise operators over them, in a small tree.
// A call may be volatile (RANDOM()) or costly, a query may differ per run,
// and an XOR is left out so that nested XORs do not double the text.
inline constexpr KindSet kDuplicableKinds{Kind::Column,
                                          Kind::Literal,
                                          Kind::Boolean,
                                          Kind::Null,
                                          Kind::Paren,
                                          Kind::Neg,
                                          Kind::Add,
                                          Kind::Sub,
                                          Kind::Mul,
                                          Kind::Div,
                                          Kind::Mod,
                                          Kind::BitwiseAnd,
                                          Kind::BitwiseOr,
                                          Kind::BitwiseNot,
                                          Kind::BitwiseLeftShift,
                                          Kind::BitwiseRightShift};
constexpr std::size_t kMaxDuplicatedNodes = 32;

bool duplicable(const Expression& operand) {
  DfsIter walk(operand);
  std::size_t nodes = 0;
  for (const Expression* e = walk.next(); e; e = walk.next()) {
    if (++nodes > kMaxDuplicatedNodes || !kDuplicableKinds.has(e->kind())) return false;
  }
  return true;
}

// One operand of the XOR rewrite: parenthesized unless it is a leaf, since
// | and & share a precedence level in the target.
Status generate_xor_operand(Generator& g, const Expression& operand) {
  const bool leaf = operand.is(Kind::Column) || operand.is(Kind::Literal) || operand.is(Kind::Paren);
  if (!leaf) write_char(g, '(');
  TW_CHECK(generate_guarded(g, operand));
  if (!leaf) write_char(g, ')');
  return {};
}

// a XOR b as ((a | b) - (a & b)): the bits set in either operand less the
// bits set in both. Both operands are written twice.
Status generate_xor_by_or_and(Generator& g, const BinaryRecord& op) {
  write(g, "((");
  TW_CHECK(generate_xor_operand(g, op.left));
  write(g, " | ");
  TW_CHECK(generate_xor_operand(g, op.right));
  write(g, ") - (");
  TW_CHECK(generate_xor_operand(g, op.left));
  write(g, " & ");
  TW_CHECK(generate_xor_operand(g, op.right));
  write(g, "))");
  return {};
}

// A bitwise operator: its spelling for the target, else the target's call,
// else the shift call `shift_call`.
Status bitwise(Generator& g, Kind k, const BinaryRecord& op, std::string_view written,
               std::string_view shift_call = {}) {
  if (bitwise_without_form(g.f(), k)) {
    // The rewrite needs the target's own | and & operators.
    if (k == Kind::BitwiseXor && !g.f().bitwise_calls && duplicable(op.left) && duplicable(op.right))
      return generate_xor_by_or_and(g, op);
    TW_CHECK(report_bitwise_without_form(g, written));
  }
  if (auto spelling = operator_spelling(g, k)) return generate_binary_operator(g, op, spelling->text, k);
  const std::string_view call = bitwise_call(g.f(), k);
  return generate_keyword_call(g, call.empty() ? shift_call : call, op.left, &op.right);
}

// A call of one argument under the target's function-name case.
Status generate_unary_call(Generator& g, std::string_view name, const Expression& arg) {
  write_function_name(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, arg));
  write_char(g, ')');
  return {};
}

// A function of no arguments: the word and "()".
Status word_call(Generator& g, std::string_view word) {
  write_keyword(g, word);
  write(g, "()");
  return {};
}

}  // namespace

TW_WRITER(Null) {
  write_keyword(g, "NULL");
  return {};
}

TW_WRITER(CurrentDate) {
  write_keyword(g, "CURRENT_DATE");
  return {};
}

TW_WRITER(RowNumber) {
  if (g.f().lowercase_row_number) {
    write(g, "row_number()");
    return {};
  }
  return word_call(g, "ROW_NUMBER");
}

TW_WRITER(Random) {
  TW_CHECK(check_typed_call(g, "RANDOM"));
  return word_call(g, "RANDOM");
}
TW_WRITER(Pi) {
  TW_CHECK(check_typed_call(g, "PI"));
  return word_call(g, "PI");
}

TW_WRITER(ParseJson) {
  switch (g.f().parse_json_form) {
    case ParseJsonForm::CastJson:
      write_keyword(g, "CAST");
      write_char(g, '(');
      TW_CHECK(generate_guarded(g, n.this_));
      write_keyword(g, " AS ");
      write_keyword(g, "JSON");
      write_char(g, ')');
      return {};
    case ParseJsonForm::Bare:
      return generate_guarded(g, n.this_);
    case ParseJsonForm::Call:
      break;
  }
  TW_CHECK(check_typed_call(g, g.f().parse_json_name));
  return generate_unary_call(g, g.f().parse_json_name, n.this_);
}

TW_WRITER(Initcap) {
  if (g.f().initcap_by_regexp) {
    write_keyword(g, "REGEXP_REPLACE");
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, n.this_));
    write(g, ", '(\\w)(\\w*)', x -> UPPER(x[1]) || LOWER(x[2]))");
    return {};
  }
  TW_CHECK(check_typed_call(g, "INITCAP"));
  return generate_unary_call(g, "INITCAP", n.this_);
}

TW_WRITER(ArrayCompact) {
  if (g.f().array_compact_by_filter) {
    write(g, "LIST_FILTER(");
    TW_CHECK(generate_first_argument(g, n.this_));
    write(g, ", _u -> NOT _u IS NULL)");
    return {};
  }
  return generate_unary_call(g, "ARRAY_COMPACT", n.this_);
}

TW_WRITER(Identifier) {
  generate_identifier(g, n);
  return {};
}

TW_WRITER(Raw) {
  write(g, n.sql);
  return {};
}

TW_WRITER(Annotated) {
  TW_CHECK(generate_guarded(g, n.this_));
  write_trailing_comments(g, n.trailing_comments);
  return {};
}

TW_WRITER(Concat) {
  if (g.f().concat_form == ConcatForm::Call) return generate_concat_call(g, n);
  return generate_spelled_operator(g, Kind::Concat, n);
}

TW_WRITER(BitwiseAnd) { return bitwise(g, Kind::BitwiseAnd, n, "&"); }
TW_WRITER(BitwiseOr) { return bitwise(g, Kind::BitwiseOr, n, "|"); }
TW_WRITER(BitwiseXor) { return bitwise(g, Kind::BitwiseXor, n, "XOR"); }
TW_WRITER(BitwiseLeftShift) { return bitwise(g, Kind::BitwiseLeftShift, n, "<<", "SHIFTLEFT"); }
TW_WRITER(BitwiseRightShift) { return bitwise(g, Kind::BitwiseRightShift, n, ">>", "SHIFTRIGHT"); }

TW_WRITER(BitwiseNot) {
  if (bitwise_without_form(g.f(), Kind::BitwiseNot)) TW_CHECK(report_bitwise_without_form(g, "~"));
  const std::string_view call = bitwise_call(g.f(), Kind::BitwiseNot);
  if (!call.empty()) return generate_keyword_call(g, call, n.this_, nullptr);
  return generate_prefix_operator(g, n.this_, "~");
}

TW_WRITER(Neg) { return generate_prefix_operator(g, n.this_, "-"); }

TW_WRITER(Not) {
  const Expression& operand = n.this_;
  if (operand.is(Kind::Like) || operand.is(Kind::ILike)) {
    // a NOT LIKE b is written by its LIKE, which stands where the NOT does.
    const FirstArgumentMark leading(g, operand.payload(), opens_call_arguments(g, &n));
    if (operand.is(Kind::Like)) return generate_like(g, "LIKE", operand.get<Kind::Like>(), true);
    return generate_like(g, "ILIKE", operand.get<Kind::ILike>(), true);
  }
  return generate_not(g, n);
}

TW_WRITER(JSONBContains) {
  TW_CHECK(generate_guarded(g, n.this_));
  write_space(g);
  TW_CHECK(
      write_sql_fragment(g, n.original_name ? std::string_view(*n.original_name) : std::string_view("?")));
  write_space(g);
  return generate_guarded(g, n.expression);
}

TW_WRITER(Variadic) {
  write_keyword(g, "VARIADIC");
  write_space(g);
  return generate_guarded(g, n.this_);
}

TW_WRITER(ViewParameter) {
  if (!g.f().calculation_view_parameters) {
    return unsupported_for_dialect_error(g,
                                         "HANA calculation-view PLACEHOLDER has no verified target mapping");
  }
  write(g, "PLACEHOLDER.");
  generate_identifier(g, n.name);
  write(g, " => ");
  return generate_guarded(g, n.value_);
}

}  // namespace tarnwick
