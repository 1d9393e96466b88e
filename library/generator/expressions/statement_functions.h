// Function and property writers of the statement area: MATCH_RECOGNIZE,
// the SQL/JSON query functions, JSON_OBJECT and the JSON aggregates,
// LISTAGG and WITHIN GROUP, XMLTABLE, HANA hierarchies, table properties,
// TRUNCATE() and MATCH ... AGAINST.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// Ordering items separated by ", ", each through the central dispatch.
Status write_ordered_items(Generator& g, const std::vector<ast::Ordered>& items);

Status generate_match_recognize(Generator& g, const Rec<Kind::MatchRecognize>& node);

// JSON_EXTRACT, JSON_EXTRACT_SCALAR, JSON_QUERY and JSON_VALUE; `name` is
// the node kind's function name.
Status generate_json_path_function(Generator& g, std::string_view name, const ast::JsonExtractFunc& node);
// The keys of a "$.a[0].b" path, in order. `wildcard` is set when the path
// holds a "[*]" step, which has no key of its own.
std::vector<std::string> split_json_path_keys(std::string_view path, bool* wildcard = nullptr);
Status generate_json_object(Generator& g, const Rec<Kind::JsonObject>& node);
Status generate_json_array_agg(Generator& g, const Rec<Kind::JSONArrayAgg>& node);
Status generate_json_object_agg(Generator& g, const Rec<Kind::JSONObjectAgg>& node);

Status generate_list_agg(Generator& g, const Rec<Kind::ListAgg>& node);
Status generate_overflow_truncate_behavior(Generator& g, const Rec<Kind::OverflowTruncateBehavior>& node);
Status generate_within_group(Generator& g, const Rec<Kind::WithinGroup>& node);

Status generate_xml_table(Generator& g, const Rec<Kind::XMLTable>& node);
Status generate_hierarchy(Generator& g, const Rec<Kind::Hierarchy>& node);

Status generate_execute_as_property(Generator& g, const Rec<Kind::ExecuteAsProperty>& node);
Status generate_lock_property(Generator& g, const Rec<Kind::LockProperty>& node);
Status generate_locking_property(Generator& g, const Rec<Kind::LockingProperty>& node);
Status generate_merge_block_ratio_property(Generator& g, const Rec<Kind::MergeBlockRatioProperty>& node);
Status generate_partition_by_truncate(Generator& g, const Rec<Kind::PartitionByTruncate>& node);
Status generate_trunc_func(Generator& g, const Rec<Kind::TruncFunc>& node);
Status generate_match_against(Generator& g, const Rec<Kind::MatchAgainst>& node);

}  // namespace tarnwick
