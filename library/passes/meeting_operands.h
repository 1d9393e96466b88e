// The operands that meet one another in a node, where a text may meet a
// value of another type: the arguments of COALESCE, NULLIF and IIF, the
// results of a CASE, the sides of a comparison, an IN's operand and its
// list or its subquery's column, a BETWEEN's three operands, and the columns
// at one place of a set operation's branches.
#pragma once

#include <vector>

#include "expressions/nodes.h"

namespace tarnwick {

// The value an operand gives, seen through parentheses and the one column
// of a scalar subquery (a SELECT of one column): where a cast of it goes.
Expression& meeting_value(Expression& e);

// The groups of operands that meet in `node`: one for a choice, a
// comparison, IN or BETWEEN (none for a CASE with an operand, or an IN whose
// subquery gives no one column), one per column for a set operation whose
// branches are SELECTs of as many columns and no star (up to the first
// place that is not).
std::vector<std::vector<Expression*>> meeting_operand_groups(Expression& node);

// SQLite's day and time calls that the targets write as a formatted text:
// date or datetime with modifiers or of 'now', and strftime.
bool sqlite_formatted_day(const Expression& e);

// A column, or the MIN or MAX of one (seen through parentheses): a value
// whose type is the column's.
bool value_of_a_column(const Expression& e);

// SQLite's NULLIF as read: a plain call of the name with two arguments.
bool sqlite_nullif_call(const Expression& e);

}  // namespace tarnwick
