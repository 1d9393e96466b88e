// Column definitions of the table DDL: the column itself with its
// attributes and inline constraints, the REFERENCES clause, and the TiDB
// executable comments that carry column and table attributes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

class Parser;
enum class TidbOptionContext : std::uint8_t;

// One column definition: name, data type (or none) and its attributes and
// inline constraints in the order written. Stops at the first token that
// begins no attribute.
Result<ast::ColumnDef> parse_column_def(Parser& p);
// One attribute or inline constraint of a column; false when none starts
// at the cursor.
Result<bool> parse_column_attribute_step(Parser& p, ast::ColumnDef& def);
// The CONSTRAINT name (if any) and the characteristics after the column's
// CHECK just read: the first CHECK keeps them in the column's own fields, a
// later one in its entry of `later_checks`.
void keep_check_extras(Parser& p, ast::ColumnDef& def, std::optional<std::string> name);
// The rest of a REFERENCES clause (after the keyword).
Result<ast::ForeignKeyRef> parse_references(Parser& p);
// One characteristic of a constraint at the cursor, into `m`: [NOT]
// ENFORCED, [NOT] DEFERRABLE, INITIALLY DEFERRED / IMMEDIATE or ON CONFLICT
// and its resolution. False, with nothing consumed, when none is written
// there whole.
bool parse_constraint_characteristic(Parser& p, ast::ConstraintModifiers& m);
// CASCADE, SET NULL, SET DEFAULT, RESTRICT or NO [ACTION].
Result<ast::ReferentialAction> parse_referential_action(Parser& p);
// ( name = value, ... ) as Property nodes.
Result<std::vector<Expression>> parse_tag_list(Parser& p);
// TiDB executable-comment bodies of the given kind around the cursor (the
// previous token's trailing and the current token's leading comments);
// taken bodies are removed from the tokens.
std::vector<std::string> take_executable_comments(Parser& p, TidbOptionContext context);
// A TiDB parser over an executable-comment body, sharing `p`'s limits and
// depth guard.
Result<Parser> new_executable_comment_parser(const Parser& p, std::string_view body);
// The optional ( shard [, range] ) after AUTO_RANDOM.
Result<ast::TiDBAutoRandom> parse_auto_random_args(Parser& p, bool executable_comment);

}  // namespace tarnwick
