// a OPERATOR(pg_catalog.<>) b names the built-in comparison by its schema;
// pg_catalog is the schema of the built-ins, so the operator is the plain
// a <> b, which every other dialect reads (copied, OPERATOR(...) is the
// syntax of PostgreSQL's family alone). An operator of another schema is a user's and stays (the
// targets that cannot express it report it); so do the built-ins other
// than the comparisons, whose plain forms mean other things elsewhere (the
// division of integers).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/kind_traits.h"
#include "expressions/nodes/common_records.h"
#include "expressions/nodes/properties.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

constexpr std::string_view kCatalog = "pg_catalog.";

// The comparison kind spelled `op` ("!=" is "<>").
std::optional<Kind> comparison_spelled(std::string_view op) {
  if (op == "!=") op = "<>";
  for (std::size_t i = 0; i < kKindCount; ++i) {
    const Kind k = static_cast<Kind>(i);
    if (is_comparison_kind(k) && kind_spelling(k) == op) return k;
  }
  return std::nullopt;
}

// An operand that stands as it is beside a comparison.
bool stands_alone(const Expression& e) {
  return e.is(K::Column) || e.is(K::Literal) || e.is(K::Paren) || e.is(K::Function) || e.is(K::Cast) ||
         e.is(K::Null) || e.is(K::Boolean) || e.is(K::Parameter);
}

Expression operand(Expression e) { return stands_alone(e) ? std::move(e) : make_paren(std::move(e)); }

Result<Expression> plain_operator(Expression node, const StatementContext&) {
  auto& op = node.get<K::Operator>();
  const auto* text = op.operator_ ? op.operator_->get_if<K::Var>() : nullptr;
  if (!text || text->this_.size() <= kCatalog.size() ||
      !word_equal(std::string_view(text->this_).substr(0, kCatalog.size()), kCatalog))
    return node;
  const std::optional<Kind> kind = comparison_spelled(std::string_view(text->this_).substr(kCatalog.size()));
  if (!kind) return node;
  return make_binary(*kind, operand(std::move(op.this_)), operand(std::move(op.expression)));
}

}  // namespace

TW_PASS_ROW(read_catalog_operators_as_plain){
    .name = "read_catalog_operators_as_plain",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    // The dialects that read OPERATOR(...).
    .read = DialectSet{DialectType::PostgreSQL, DialectType::CockroachDB, DialectType::Materialize,
                       DialectType::RisingWave, DialectType::Redshift},
    .relation = Relation::Different,
    .node = plain_operator,
    .kinds = {K::Operator},
};

}  // namespace tarnwick
