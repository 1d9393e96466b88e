// Reading trees back from their plain-data form (see writer.h): the inverse
// of the writer, derived from the same catalogue declarations. A node is its
// kind's snake-case key with the kind's payload: an object of that one entry
// (a key alone names no node, every kind has a payload). A record is read
// from an object (keys in any order; keys that name no field are skipped
// unread, so documents of other versions read) or from an array of its
// fields in declaration order; an absent field takes what its absence rule
// says (none, or its default) or is missing. Enums are read in their
// declared tagging. A failure is one message made from a fixed template,
// naming what was found and what was expected, with no position in the tree.
// Trees of any depth are read: each node level continues on a fresh stack
// segment when the stack runs low.
//
// The decoding entries are tolerant: when the first reading fails, they
// rewrite the shapes that older writers produced and read once more.
#pragma once

#include <vector>

#include "ast_json/json_value.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick::ast_json {

// One tree from its plain-data form, or an `InvalidInput` error naming what
// is wrong ("missing field `this`", "invalid type: integer `5`, expected
// struct Ordered").
Result<Expression> deserialize_expression(const JsonValue& value);
// The trees of the elements of an array, in order.
Result<std::vector<Expression>> deserialize_expression_list(const JsonValue& value);

// Reads `value` as one tree; when that fails, upgrades the older shapes in
// place and reads again. Failing twice gives "{second}; original error:
// {first}", where a place both readings failed at is written once, with
// the second.
Result<Expression> decode_expression_json(JsonValue value);
// The same for a list of trees: an array, each element upgraded as a tree
// for the second reading.
Result<std::vector<Expression>> decode_expression_list_json(JsonValue value);

// The rewrites of older shapes, in place; they never fail.
// At an expression position: `{}` becomes the `Null` node, `{"null": {}}`
// its current form, `{"is_null": [x]}` the record form of `IsNull`; the
// fields of records are then rewritten by their keys.
void upgrade_expression_json(JsonValue& value);
// Each entry of an object: the values under the keys that hold one
// expression, and the elements of arrays under the keys that hold lists of
// expressions, are rewritten as expressions; other values as nested data.
void upgrade_record_fields_json(JsonValue& object);
// Arrays element by element, objects as records; scalars stay.
void upgrade_nested_json(JsonValue& value);

}  // namespace tarnwick::ast_json
