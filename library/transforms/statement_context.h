// What every statement of one transpile call shares, as the pass rows see
// it: the two dialects, the options, and the dialect whose own pipeline
// runs while the rows of a dialect pipeline run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "dialects/transpile_options.h"
#include "expressions/kinds.h"
#include "transforms/change_trace.h"

namespace tarnwick {

// A construct a layer declined (transforms/refusal.h).
struct Refusal;
// What is known of a statement tree (tree/budget.h).
struct TreeFacts;
// What every statement of a transpile call is written under
// (generator/core/generator.h).
struct TranspileGeneration;

// What a statement row's change did to the facts of its tree (`TreeFacts`),
// or a node row's to those of the subtree it was handed, where the row
// knows: the kinds it may have brought in, and at most how many nodes and
// levels of depth it added. Nothing added: only flags of records changed,
// and every node stands where it stood.
struct FactsChange {
  bool known = false;
  std::uint8_t added_count = 0;  // the kinds in `added`
  std::array<Kind, 4> added{};
  std::uint64_t nodes = 0;
  std::uint64_t depth = 0;
  // A statement row's, where set: the literal forms, the forms in fields and
  // the classes of call names of the nodes it brought in, counted as the
  // facts count them (`TreeFacts`), in place of every literal form and every
  // call name for an added `Literal` or `Function` and of the forms an added
  // kind may bring (`forms_brought_by`).
  bool forms_counted = false;
  std::uint32_t literal_forms = 0;
  std::uint32_t forms = 0;
  std::uint64_t call_names = 0;

  // A kind more; past the room for them, nothing is said (the facts go).
  void add(Kind kind) {
    if (added_count == added.size()) {
      known = false;
      return;
    }
    added[added_count++] = kind;
  }
  // As before a row runs: nothing said.
  void clear() {
    known = false;
    added_count = 0;
    nodes = 0;
    depth = 0;
    forms_counted = false;
    literal_forms = 0;
    forms = 0;
    call_names = 0;
  }
};

struct StatementContext {
  StatementContext() = default;
  // Member by member: made as a whole, the record is cleared first and then
  // written over, and it is made once per call.
  StatementContext(Dialect read_dialect, Dialect write_dialect, const TranspileOptions& call_options)
      : read(std::move(read_dialect)), write(std::move(write_dialect)), options(call_options) {}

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
  // The refusals about one node (`Refusal::construct`, a copy of the
  // refused node) of the statement being written, kept under ignore and
  // warn: generation writes a node equal to one with its refusal's words as
  // the comment, and adds no second note. The entry clears it before each
  // run of a statement; none: nothing is kept.
  std::vector<Refusal>* noted_constructs = nullptr;
  // The write dialect's settings row and the call's options as generation
  // takes them, made once by the entry for all its statements and kept
  // until it returns (generator/core/generator.h, `transpile_settings`);
  // none: each statement's generation makes its own.
  const TranspileGeneration* generation = nullptr;
  // Where the rows and normalization rules that changed each statement are
  // recorded (tests and developers); none: nothing is recorded.
  ChangeTrace* trace = nullptr;
  // While the driver runs a statement row: what is known of the statement's
  // tree as the row is handed it (good only while `known`); none elsewhere.
  // A row may spare a read of the tree that the facts answer.
  mutable const TreeFacts* facts = nullptr;
  // Set by a statement row that changed the tree, or a node row that changed
  // its node, and knows what the change did to its facts; the driver clears
  // it before each statement row and after each row it reads it for and,
  // where it is set, keeps the facts known with the change applied (for a
  // node row, in place of a measure of the node it handed back).
  mutable FactsChange facts_change{};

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
