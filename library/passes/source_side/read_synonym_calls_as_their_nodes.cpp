// Calls that a source names by a synonym of a call its parser reads as a
// node of its own, read as that node, so that every target's form of the
// node serves them: DuckDB's PREFIX(s, x) and SUFFIX(s, x) are STARTS_WITH
// and ENDS_WITH; MySQL's MID(s, p[, n]) is SUBSTRING(s, p[, n]).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

enum class Synonym : std::uint8_t { StartsWith, EndsWith, Substring };

struct SynonymRow {
  DialectType source;
  std::string_view name;
  Synonym node;
};

constexpr SynonymRow kSynonyms[] = {
    {DialectType::DuckDB, "PREFIX", Synonym::StartsWith},
    {DialectType::DuckDB, "SUFFIX", Synonym::EndsWith},
    {DialectType::MySQL, "MID", Synonym::Substring},
};

template <Kind K>
Expression binary_node(std::vector<Expression>& args) {
  typename ast::KindRecord<K>::type r;
  r.this_ = std::move(args[0]);
  r.expression = std::move(args[1]);
  return Expression::make<K>(std::move(r));
}

Result<Expression> read_synonym(Expression node, const StatementContext& c) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.distinct) return untouched(std::move(node));
  for (const SynonymRow& row : kSynonyms) {
    if (row.source != c.read_kind() || !word_equal(f.name, row.name)) continue;
    const std::size_t n = f.args.size();
    switch (row.node) {
      case Synonym::StartsWith:
        if (n == 2) return binary_node<Kind::StartsWith>(f.args);
        break;
      case Synonym::EndsWith:
        if (n == 2) return binary_node<Kind::EndsWith>(f.args);
        break;
      case Synonym::Substring:
        if (n == 2 || n == 3) {
          std::optional<Expression> length;
          if (n == 3) length = std::move(f.args[2]);
          return make_substring(std::move(f.args[0]), std::move(f.args[1]), std::move(length));
        }
        break;
    }
    break;
  }
  return untouched(std::move(node));
}

// The classes of the synonyms' names.
constexpr std::uint64_t synonym_classes() {
  std::uint64_t out = 0;
  for (const SynonymRow& row : kSynonyms) out |= call_name_class(row.name);
  return out;
}

}  // namespace

TW_PASS_ROW(read_synonym_calls_as_their_nodes){
    .name = "read_synonym_calls_as_their_nodes",
    .stage = Stage::SourceSide,
    .after = {"report_json_remove_keys_matched_as_spelled",
              "both can change a Function, from mysql or duckdb to any dialect"},
    .action = Action::Node,
    // The sources of the synonyms of kSynonyms.
    .read = DialectSet{DialectType::DuckDB, DialectType::MySQL},
    .relation = Relation::Different,
    .node = read_synonym,
    .kinds = {Kind::Function},
    .calls = synonym_classes(),
    .shares_walk = true,
};

}  // namespace tarnwick
