// Writing a target that has an engine catalogue: a built-in call of the
// read dialect that reaches the finished tree by a name the target's engine
// has no function for would be copied across for the engine to reject. The
// generator reports such a call when the read dialect has a catalogue of
// its own; for the readers without one, the built-ins they are known to
// have are listed here, and each is reported as "the function NAME".
//
// For the targets checked from outside, whose curated lists miss real
// built-ins, only JSON_TABLE and the XML constructs are checked here (the
// second row), and Hive's script TRANSFORM outside the Hive family, which
// alone runs one (the third); their calls are checked by the generator,
// against the list with its additions.
//
// Known as built-ins of their readers:
//   - the names of kReadBuiltins (the Hive family's PERCENTILE_APPROX and
//     POSEXPLODE, REGEXP_COUNT and REGEXP_INSTR of Oracle, Snowflake and
//     Redshift, the sequence calls NEXTVAL and CURRVAL, BigQuery's array
//     positions OFFSET and ORDINAL left where no one-based subscript was
//     written for them);
//   - a call with a lambda argument: no user function takes one;
//   - a spatial call, ST_ and a name (ST_INTERSECTS): a target without a
//     spatial extension in its catalogue has none;
//   - JSON_TABLE, the XML constructs and Hive's script TRANSFORM, written by
//     their own keywords.
#include <cstdint>
#include <string>
#include <string_view>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/xml_functions.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/features.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/statement_context.h"
#include "tree/budget.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

struct ReadBuiltin {
  std::string_view key;  // upper-cased
  DialectSet readers;    // the read dialects whose built-in it is
};

// Names no reader gives a function of the user's: the sequence calls of
// PostgreSQL and DuckDB (NEXTVAL, CURRVAL), and BigQuery's array positions,
// words the others reserve.
constexpr DialectSet kAnyReader = DialectSet::all();
// The readers whose REGEXP_COUNT counts the matches of a pattern and whose
// REGEXP_INSTR gives the place of one.
constexpr DialectSet kRegexpCountReaders{D::Oracle, D::Snowflake, D::Redshift};

// Sorted by key.
constexpr ReadBuiltin kReadBuiltins[] = {
    {"CURRVAL", kAnyReader},
    {"NEXTVAL", kAnyReader},
    {"OFFSET", kAnyReader},
    {"ORDINAL", kAnyReader},
    {"PERCENTILE_APPROX", kHiveFamily},
    {"POSEXPLODE", kHiveFamily},
    {"POSEXPLODE_OUTER", kHiveFamily},
    {"REGEXP_COUNT", kRegexpCountReaders},
    {"REGEXP_INSTR", kRegexpCountReaders},
    {"SAFE_OFFSET", kAnyReader},
    {"SAFE_ORDINAL", kAnyReader},
};
static_assert(keys_ascending(kReadBuiltins));

bool has_lambda_argument(const ast::Function& f) {
  for (const Expression& a : f.args) {
    if (a.is(K::Lambda)) return true;
  }
  return false;
}

bool spatial_name(std::string_view upper) { return upper.size() > 3 && upper.starts_with("ST_"); }

// Whether the call `f`, read in `reader`, is one of the built-ins above.
bool known_builtin(const ast::Function& f, std::string_view upper, DialectType reader) {
  if (const ReadBuiltin* row = find_keyed_row(kReadBuiltins, upper)) return row->readers.contains(reader);
  if (spatial_name(upper)) return true;
  return has_lambda_argument(f);
}

// The classes of the names above (tree/budget.h): a call whose name is of
// none of them is a known built-in only by a lambda argument. The spatial
// names, and the names past ASCII whose upper case may be any of them,
// have a class of their own.
constexpr std::uint64_t kReportedNameClasses = [] {
  std::uint64_t out = kSpatialOrWideCallClass;
  for (const ReadBuiltin& row : kReadBuiltins) out |= call_name_class(row.key);
  return out;
}();

// Whether a statement whose facts hold none of the kinds the report of the
// calls needs (a lambda among them) holds a call it may report: a name of
// `kReadBuiltins` or a spatial one. Facts that count no call of their
// classes answer; otherwise the tree is read until the first (most
// statements call none; the report asks the target's catalogue and the
// reader).
bool reported_call_held(const Expression& statement, const TreeFacts& facts) {
  if (!facts.kinds.has(K::Function) || !(facts.call_names & kReportedNameClasses)) return false;
  return walk_tree(statement, [](const Expression& node) {
    const auto* f = node.get_if<K::Function>();
    if (!f || f->quoted || !f->qualified_name.empty() || !(call_name_class(f->name) & kReportedNameClasses))
      return WalkStep::Continue;
    const UpperKey upper(f->name);
    return find_keyed_row(kReadBuiltins, upper.view()) || spatial_name(upper.view()) ? WalkStep::Stop
                                                                                     : WalkStep::Continue;
  });
}

Error lacking(std::string feature, const StatementContext& c) {
  return refuse(std::move(feature), std::string(dialect_name(c.write_kind())));
}

Result<Expression> report(Expression node, const StatementContext& c) {
  const std::span<const std::string_view> names = generator_features(c.write_kind()).builtin_function_names;
  if (names.empty()) return node;
  switch (node.kind()) {
    case K::Function: {
      const auto& f = node.get<K::Function>();
      if (f.quoted || !f.qualified_name.empty()) return node;
      // The class alone passes most calls by, before the catalogue is asked.
      if (!(call_name_class(f.name) & kReportedNameClasses) && !has_lambda_argument(f)) return node;
      const UpperKey upper(f.name);
      if (!known_builtin(f, upper.view(), c.read_kind()) || has_builtin_name(names, f.name)) return node;
      return lacking("the function " + std::string(upper.view()), c);
    }
    case K::JSONTable:
      if (has_builtin_name(names, "json_table")) return node;
      return lacking("JSON_TABLE", c);
    case K::XMLElement:
      if (has_builtin_name(names, "xmlelement")) return node;
      return lacking("XMLELEMENT", c);
    case K::XMLTable:
      if (has_builtin_name(names, "xmltable")) return node;
      return lacking("XMLTABLE", c);
    case K::QueryTransform:
      return lacking("TRANSFORM ... USING a script", c);
    default:
      return node;
  }
}

// The targets with an engine catalogue (builtin_function_names).
constexpr DialectSet kEngineCatalogues{D::PostgreSQL, D::MySQL, D::SQLite, D::DuckDB};
// The targets with a curated list (tests/outside/refresh_lists.py).
constexpr DialectSet kCuratedLists{D::BigQuery, D::Snowflake,  D::Spark, D::Databricks,  D::Trino,
                                   D::Presto,   D::Athena,     D::TSQL,  D::Fabric,      D::Oracle,
                                   D::Redshift, D::ClickHouse, D::Hive,  D::SingleStore, D::TiDB};

}  // namespace

TW_PASS_ROW(report_builtins_the_target_lacks){
    .name = "report_builtins_the_target_lacks",
    .stage = Stage::FinalWriteSide,
    .after = {{"rewrite_range_projections",
               "both can change a Function, from any dialect but duckdb to duckdb"},
              {"write_regexp_match_types_for_mysql",
               "both can change a Function, from any dialect but mysql to mysql"}},
    .action = Action::Node,
    .write = kEngineCatalogues,
    .relation = Relation::Different,
    .node = report,
    .kinds = {K::Function, K::JSONTable, K::XMLElement, K::XMLTable, K::QueryTransform},
    // A call with a lambda argument is reported whatever its name.
    .needs = {K::JSONTable, K::XMLElement, K::XMLTable, K::QueryTransform, K::Lambda},
    .needs_otherwise = reported_call_held,
    .keeps_shape = true,
};

TW_PASS_ROW(report_keyword_constructs_the_target_lacks){
    .name = "report_keyword_constructs_the_target_lacks",
    .stage = Stage::FinalWriteSide,
    .after = {"spread_windows_over_joined_aggregates",
              "a check of the finished tree, after the stage's rewrites"},
    .action = Action::Node,
    .write = kCuratedLists,
    .relation = Relation::Different,
    .node = report,
    .kinds = {K::JSONTable, K::XMLElement, K::XMLTable},
    .keeps_shape = true,
};

TW_PASS_ROW(report_script_transforms_the_target_lacks){
    .name = "report_script_transforms_the_target_lacks",
    .stage = Stage::FinalWriteSide,
    .action = Action::Node,
    .write = kCuratedLists.without(kHiveFamily),
    .relation = Relation::Different,
    .node = report,
    .kinds = {K::QueryTransform},
    .keeps_shape = true,
};

}  // namespace tarnwick
