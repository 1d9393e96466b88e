// Reading a dialect that reads a text as the number it starts with (SQLite,
// MySQL) for a target that does not: CAST('Alice' AS INTEGER) is written as
// the number the source reads, 0. A query's GROUP BY or ORDER BY key of that
// form would then be a bare whole number, which the target reads as the
// position of an output column (and refuses at 0 or past the last one),
// where the source reads a constant. Such a key is written as a sum the
// target reads as a value, the folded number plus 0 (a negative GROUP BY
// key is read as no position, and the constant group keys drop it):
//   SELECT 1 FROM t GROUP BY CAST('Alice' AS INTEGER)   (SQLite)
//     -> SELECT 1 FROM t GROUP BY 0 + 0                 (PostgreSQL)
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/ordering.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// Whether the number a text starts with is below 0 ('-3x'): such a folded
// GROUP BY key names no position a source could have meant, and the group
// keys are written without it.
bool negative_lead(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i >= text.size() || text[i] != '-') return false;
  for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (text[i] != '0') return true;
  }
  return false;
}

// A cast of a text literal to an integer type, within any parentheses: the
// form the target is given as a bare number.
bool folded_to_a_number(const Expression& key, bool negative_too) {
  const Expression* x = &key;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (!x->is(K::Cast)) return false;
  const auto& cast = shared_record<ast::Cast>(*x);
  const std::string* text = plain_string_text(cast.this_);
  return text != nullptr && integer_type_width(cast.to).has_value() &&
         (negative_too || !negative_lead(*text));
}

bool keep_as_value(Expression& key, bool negative_too) {
  if (!folded_to_a_number(key, negative_too)) return false;
  key = make_binary<K::Add>(std::move(key), make_number_literal("0"));
  return true;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const auto& read = normalization_features(c.read_kind());
  if (!(read.text_numbers_read_by_prefix || read.reads_text_numbers_by_prefix) ||
      normalization_features(c.write_kind()).text_numbers_read_by_prefix)
    return untouched(std::move(node));
  auto& s = node.get<K::Select>();
  bool changed = false;
  if (s.group_by) {
    for (Expression& key : s.group_by->expressions) changed = keep_as_value(key, false) || changed;
  }
  if (s.order_by) {
    for (ast::Ordered& o : s.order_by->expressions) changed = keep_as_value(o.this_, true) || changed;
  }
  return changed ? Result<Expression>(std::move(node)) : untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(keep_folded_text_number_keys_as_values){
    .name = "keep_folded_text_number_keys_as_values",
    .stage = Stage::SourceSide,
    .after = {{"inline_select_alias_references", "a key that names an alias is its expression"},
              {"aggregate_grouped_expressions_in_having", "it compares HAVING with the keys as read"},
              {"report_sqlite_bare_columns_beside_extremes", "it reads the keys as the source wrote them"},
              {"report_sqlite_bare_columns_in_having", "it reads the keys as the source wrote them"}},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::SQLite},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {K::Select},
};

}  // namespace tarnwick
