// The plain-data form of expression trees: every node is a one-key object
// whose key is the kind's snake-case key and whose value is the payload's
// form; records are objects of their fields in declaration order, each field
// written or left out by the write rule stated beside it in the catalogue.
//
// One writer serves every target through `PlainDataSink`; the JSON value
// model is one such target. Trees of any depth are written: each node level
// continues on a fresh stack segment when the stack runs low.
#pragma once

#include "ast_json/json_value.h"
#include "ast_json/sink.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick::ast_json {

// Writes the plain-data form of `e` and its subtree into `sink`.
Status write_plain_data(const Expression& e, PlainDataSink& sink);

// The plain-data form of `e` as a JSON value.
Result<JsonValue> serialize_expression(const Expression& e);

}  // namespace tarnwick::ast_json
