// The argument a call writes first in its argument list, f(x, ...).
//
// Some targets' readers take no subquery there (the generator row's
// `subquery_first_argument_refused`). A call writer writes its first
// argument through `generate_first_argument`, which marks that node's record
// for as long as it is written; an operator or parentheses written there
// hand the mark on to what they write first (`FirstArgumentMark`). The
// subquery writer then asks `opens_call_arguments` of its own record: the
// answer comes from the tree as the writers walk it, never from the text.
#pragma once

#include <vector>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

struct Generator;

// Writes `argument` as the first item of a call's argument list.
Status generate_first_argument(Generator& g, const Expression& argument);

// Writes `operand`, the one that the writer of the infix node `node` writes
// first: where the node opens a call's argument list, so does the operand.
Status generate_leading_operand(Generator& g, const void* node, const Expression& operand);

// Writes a call's arguments, separated by commas, the first of them as the
// call's first argument.
Status generate_argument_list(Generator& g, const std::vector<Expression>& arguments);

// Whether `record` is what the call being written by `g` writes first in
// its argument list.
bool opens_call_arguments(const Generator& g, const void* record);

// Marks `record` as written first in a call's argument list, where `leads`
// (the writer's own node is), for as long as the mark lives; where it does
// not lead, the mark changes nothing.
class FirstArgumentMark {
 public:
  FirstArgumentMark(const Generator& g, const void* record, bool leads = true);
  FirstArgumentMark(const FirstArgumentMark&) = delete;
  FirstArgumentMark& operator=(const FirstArgumentMark&) = delete;
  ~FirstArgumentMark();

 private:
  const Generator* generator_;
  const void* record_;
};

}  // namespace tarnwick
