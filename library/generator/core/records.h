// Payload records by node kind, so emitters name records through their kind
// (`Rec<Kind::Add>`) rather than through the generated record names.
#pragma once

#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// The payload of every binary operator kind and of And / Or.
using BinaryRecord = Rec<Kind::Add>;

}  // namespace tarnwick
