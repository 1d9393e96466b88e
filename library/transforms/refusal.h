// A construct a layer declines to write for the target, as every layer
// keeps it: the `Unsupported` error that names it ("Unsupported: {} is not
// supported in {}") and the node it is about. A refusal about one node
// kept under ignore or warn goes among the statement's noted constructs, so
// that a later layer meeting the same construct (the generator, which would
// report it again in its own words) writes its comment in the refusal's
// words, without a second note.
//
// Every layer declines through `refuse`: the passes, the dialect
// transforms and the generator's writers build the refusal with it, and
// the layer's own unsupported level decides what becomes of it (a failure,
// or the construct kept as read with a note). `scripts/check-declines.py`
// keeps any other way of building one to a shrink-only record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

struct Refusal {
  Error error;
  // The refused node as it was refused; none for a refusal about no one
  // node.
  std::optional<Expression> construct;
};

// The `Unsupported` error of `feature`, a construct `target` cannot express.
Error refuse(std::string feature, DialectType target);
// The same for a dialect given by its name as the error shows it.
Error refuse(std::string feature, std::string_view dialect);

// A layer that applies the unsupported level itself declines through the
// form of its own state; each is defined in its layer.
struct NormalizationContext;
struct StatementContext;
struct Generator;
struct NotedNode;

// Normalization (`normalization/helpers.cpp`): under a strict run the
// refusal of `feature` for the target; otherwise `node` as it was, the
// refusal kept among the run's `refusals` with the node, so that a
// statement with several such constructs names each and the generator
// writes the node with no second note.
Result<Expression> refuse(Expression node, const NormalizationContext& c, std::string feature);
// The same for a rule that goes on below strict (to another form, or to
// the rows after it): the refusal under strict, success otherwise, the
// refusal kept.
Status refuse(const NormalizationContext& c, std::string feature);
Status refuse(const NormalizationContext& c, Error refusal);
// The same for the refusal of `construct`, a node kept as it is.
Status refuse(const NormalizationContext& c, Error refusal, const Expression& construct);

// A pass whose rewrite is written anyway, its meaning not sure on the
// target (`passes/driver.cpp`): from raise on the refusal, below it its
// note (under warn) and success, so the row goes on and writes its form.
// The other rows and the dialect transforms return the refusal of
// `refuse(feature, target)`, which the driver's second run keeps below
// raise as a note with the node as it was.
Status refuse(const StatementContext& context, Error refusal);

// The generator (`generator/core/output.cpp`): from raise on the
// refusal of `feature` for the target; under ignore and warn it is
// reported (recorded, and written as a comment in its place) and the caller
// writes the construct as it stands. About one node: where an earlier layer
// refused the construct already, its comment is written in that refusal's
// words and no second message recorded.
Status refuse(Generator& g, std::string_view feature);
Status refuse(Generator& g, std::string_view feature, NotedNode about);

}  // namespace tarnwick
