// What every statement of one transpile call shares, as the pass rows see
// it: the two dialects, the options, and the dialect whose own pipeline
// runs while the rows of a dialect pipeline run.
#pragma once

#include "dialects/mod.h"
#include "generator/core/generator.h"

namespace tarnwick {

struct StatementContext {
  Dialect read;
  Dialect write;
  TranspileOptions options;
  // While a dialect pipeline runs: its dialect (the read or the write
  // dialect's type); the write dialect's type elsewhere.
  DialectType pipeline = DialectType::Generic;

  DialectType read_kind() const { return read.dialect_type; }
  DialectType write_kind() const { return write.dialect_type; }
  // Raise or immediate.
  bool at_least_raise() const { return options.unsupported_level >= ErrorLevel::Raise; }
};

}  // namespace tarnwick
