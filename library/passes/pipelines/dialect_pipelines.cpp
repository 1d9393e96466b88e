// The two dialect pipelines of a statement: the read dialect's own rewrites
// (when it is not generic and differs from the write dialect), before the
// source-side passes, and the write dialect's, always, after the write-side
// passes. Each starts with the generation budget check of the options'
// limits, then runs the rows of the DialectPasses stage (the dialect's pass
// list) and of the DialectNodes stage (its per-node transform, in one walk)
// whose `dialects` hold the pipeline's dialect.
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(read_dialect_pipeline){
    .name = "read_dialect_pipeline",
    .stage = Stage::ReadPipeline,
    .action = Action::Pipeline,
    .read = DialectSet::all().without(DialectSet{DialectType::Generic}),
    .relation = Relation::Different,
};

TW_PASS_ROW(write_dialect_pipeline){
    .name = "write_dialect_pipeline",
    .stage = Stage::WritePipeline,
    .action = Action::Pipeline,
};

}  // namespace tarnwick
