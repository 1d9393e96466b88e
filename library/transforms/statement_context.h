// What every statement of one transpile call shares, as the pass rows see
// it: the two dialects, the options, and the dialect whose own pipeline
// runs while the rows of a dialect pipeline run.
#pragma once

#include <string>
#include <vector>

#include "dialects/mod.h"
#include "dialects/transpile_options.h"
#include "transforms/change_trace.h"

namespace tarnwick {

// What is known of a statement tree (tree/budget.h).
struct TreeFacts;

struct StatementContext {
  Dialect read;
  Dialect write;
  TranspileOptions options;
  // While a dialect pipeline runs: its dialect (the read or the write
  // dialect's type); the write dialect's type elsewhere.
  DialectType pipeline = DialectType::Generic;
  // Where the notes of the call go under warn: what the gathering checks
  // find (each as its `Unsupported` error text) and the unsupported-construct
  // messages of generation, once each. Without it warn finds nothing more
  // than ignore, as the checks then do not run.
  std::vector<std::string>* notes = nullptr;
  // Set for the second run of a statement that a row refused under ignore
  // or warn: each statement and node row then keeps what it was handed when
  // it refuses, the refusal becomes a note, and the statement goes on, so
  // the construct is written as it stands.
  bool keep_refused = false;
  // Where the rows and normalization rules that changed each statement are
  // recorded (tests and developers); none: nothing is recorded.
  ChangeTrace* trace = nullptr;
  // While the driver runs a statement row: what is known of the statement's
  // tree as the row is handed it (good only while `known`); none elsewhere.
  // A row may spare a read of the tree that the facts answer.
  mutable const TreeFacts* facts = nullptr;
  // Set by a statement row that changed the tree but left every node where
  // it stood (it changed flags of records alone): the facts still hold.
  // The driver clears it before each statement row.
  mutable bool facts_hold = false;

  DialectType read_kind() const { return read.dialect_type; }
  DialectType write_kind() const { return write.dialect_type; }
  // Raise or immediate.
  bool at_least_raise() const { return options.unsupported_level >= ErrorLevel::Raise; }
  // Warn with a place for its notes.
  bool gathers_notes() const { return notes && options.unsupported_level == ErrorLevel::Warn; }
  // Ignore or warn: a construct the target cannot express is written with a
  // note, not refused.
  bool lenient() const { return options.unsupported_level < ErrorLevel::Raise; }
};

}  // namespace tarnwick
