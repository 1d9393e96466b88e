// The two halves of the operator normalizer that live in files of their
// own, and the NULL-ordering families they share with the node driver.
#pragma once

#include <optional>
#include <string>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/context.h"
#include "normalization/operators.h"

namespace tarnwick {

// Division actions (IffDivisionBranch, ClickHouseDivision, SafeDivision,
// NullOnZeroDivision, DivFunction).
Result<Expression> normalize_division(OperatorAction action, Expression node, const NormalizationContext& c);
// The shifts and bitwise operators of operators_bitwise: MySQL's unsigned
// ones (BitwiseUnsignedByNumeric, BitwiseUnsignedByHugeint,
// BitwiseUnsignedShiftsForSqlite) and the shifts of literals of PostgreSQL
// and SQLite (PostgresLiteralShiftValue, SqliteLiteralShiftValue), and the
// signed sources' >> for MySQL (ArithmeticShiftForMySql).
Result<Expression> normalize_unsigned_bitwise(OperatorAction action, Expression node,
                                              const NormalizationContext& c);
// Whether a shift's value and count are literals (the test of the rows of
// PostgresLiteralShiftValue and SqliteLiteralShiftValue).
bool literal_shift(Expression& node, const NormalizationContext& c);
// Regular-expression actions.
Result<Expression> normalize_regexp(OperatorAction action, Expression node, const NormalizationContext& c);

// The comparison kind of a quantified comparison's operator.
Kind comparison_kind(ast::QuantifiedOp op);
// Whether x op ANY / ALL (array) compares with a literal list of elements
// for a target without quantified comparisons with an array (the test of
// the rows of QuantifiedListAsComparisons).
bool quantified_over_list_unread(Expression& node, const NormalizationContext& c);
// x op ANY / ALL (literal list) as IN, NOT IN or a parenthesized chain of
// comparisons; over no element, 1 = 0 for ANY and 1 = 1 for ALL.
Result<Expression> quantified_list_as_comparisons(Expression node, const NormalizationContext& c);

// Whether x op ANY / ALL compares with an array that is no query for a
// target that writes the comparison as a call over its elements (the test of
// the rows of QuantifiedArrayAsCall).
bool quantified_over_array_by_call(Expression& node, const NormalizationContext& c);
// x op ANY / ALL (array) as the target's call over the elements with the
// lambda y -> x op y: EXISTS / FORALL, ANY_MATCH / ALL_MATCH.
Result<Expression> quantified_array_as_call(Expression node, const NormalizationContext& c);

// Whether x op ANY / ALL compares with an array value that may be NULL: no
// literal list and no query (the test of the rows of
// QuantifiedNullArrayGuarded).
bool quantified_over_array_value(Expression& node, const NormalizationContext& c);
// The comparison with the source's answer for a NULL array:
// CASE WHEN arr IS NULL THEN v ELSE x op ANY / ALL (arr) END, v NULL where
// the source's comparison is NULL, else false for ANY and true for ALL; the
// comparison is the target's call over the elements where it has one.
Result<Expression> quantified_null_array_guarded(Expression node, const NormalizationContext& c);

// Whether x op ANY / ALL compares with a query's rows (the test of the rows
// of QuantifiedQueryAsIn).
bool quantified_over_query(Expression& node, const NormalizationContext& c);
// x = ANY (query) as x IN (query), x <> ALL (query) as x NOT IN (query),
// which mean the same for NULLs too; the other operators reported.
Result<Expression> quantified_query_as_in(Expression node, const NormalizationContext& c);

// The truths and integers of operators_numbers: whether arithmetic has a
// truth-valued operand (a comparison, a boolean operator or literal), and
// that operand cast to an integer; whether a condition (WHERE, HAVING, ON,
// WHEN, NOT, AND, OR) is a number the text shows, and that number compared
// with 0; whether +, - or * of two 32-bit integers the text shows may leave
// 32 bits, and the left operand widened to BIGINT.
bool arithmetic_of_truth(Expression& node, const NormalizationContext& c);
Result<Expression> truth_operands_as_integers(Expression node, const NormalizationContext& c);
bool condition_of_number(Expression& node, const NormalizationContext& c);
Result<Expression> numbers_as_truths(Expression node, const NormalizationContext& c);
bool narrow_integer_result_may_overflow(Expression& node, const NormalizationContext& c);
Result<Expression> integer_arithmetic_widened(Expression node, const NormalizationContext& c);

// A number literal's text as the source prints it, where the target's text
// of the literal differs (a DECIMAL's scale kept or dropped, a whole double
// with or without ".0"): none where both print it alike or the source's
// text is not known. A cast of such a literal to a text type of any length
// is that text.
std::optional<std::string> source_number_literal_text(const Expression& e, const NormalizationContext& c);
bool number_literal_cast_to_text(Expression& node, const NormalizationContext& c);
Result<Expression> number_literal_text_of_source(Expression node, const NormalizationContext& c);

// Where dialect `d` sorts NULLs in an element without NULLS FIRST/LAST:
// true for first.
bool default_nulls_first(DialectType d, bool desc);

}  // namespace tarnwick
