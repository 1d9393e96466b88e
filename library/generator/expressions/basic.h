// Small expression emitters: aliases, stars, tuples, parentheses, member
// access, named arguments, lambdas, and the short forms the dispatch writes
// itself (ranking calls, integer division, verbatim texts).
#pragma once

#include <string_view>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_alias(Generator& g, const Rec<Kind::Alias>& alias);
Status generate_star(Generator& g, const Rec<Kind::Star>& star);
Status generate_tuple(Generator& g, const Rec<Kind::Tuple>& tuple);
Status generate_paren(Generator& g, const Rec<Kind::Paren>& paren);
Status generate_dot(Generator& g, const Rec<Kind::Dot>& dot);
Status generate_named_argument(Generator& g, const Rec<Kind::NamedArgument>& arg);
Status generate_lambda(Generator& g, const Rec<Kind::Lambda>& lambda);

// RANK / PERCENT_RANK / CUME_DIST.
Status generate_rank_call(Generator& g, std::string_view name, const std::vector<Expression>& args,
                          const std::optional<std::vector<ast::Ordered>>& order_by);
Status generate_dense_rank(Generator& g, const Rec<Kind::DenseRank>& rank);
Status generate_int_div(Generator& g, const Rec<Kind::IntDiv>& div);
Status generate_command(Generator& g, const Rec<Kind::Command>& command);
Status generate_var(Generator& g, const Rec<Kind::Var>& var);
// NAME(a, b) with the name written as a keyword.
Status generate_keyword_call(Generator& g, std::string_view name, const Expression& a, const Expression* b);
// A comma-separated list of expressions.
Status generate_list(Generator& g, const std::vector<Expression>& items, std::string_view separator = ", ");

}  // namespace tarnwick

namespace tarnwick {

Status generate_array(Generator& g, const Rec<Kind::Array>& array);
// A copy of an array's elements in which later structs that leave fields
// unnamed borrow the field names of the first, fully named, struct.
std::vector<Expression> align_struct_field_names(const std::vector<Expression>& elements);
Status generate_dpipe(Generator& g, const Rec<Kind::DPipe>& dpipe);
Status generate_transaction(Generator& g, const Rec<Kind::Transaction>& transaction);
Status generate_pivot_alias(Generator& g, const Rec<Kind::PivotAlias>& alias);
Status generate_historical_data(Generator& g, const Rec<Kind::HistoricalData>& data);
Status generate_json_path(Generator& g, const Rec<Kind::JSONPath>& path);

}  // namespace tarnwick

namespace tarnwick {

Status generate_log(Generator& g, const Rec<Kind::Log>& log);
Status generate_where(Generator& g, const Rec<Kind::Where>& where);
Status generate_heredoc(Generator& g, const Rec<Kind::Heredoc>& heredoc);
Status generate_changes(Generator& g, const Rec<Kind::Changes>& changes);
Status generate_version(Generator& g, const Rec<Kind::Version>& version);
Status generate_limit(Generator& g, const Rec<Kind::Limit>& limit);
Status generate_fetch(Generator& g, const Rec<Kind::Fetch>& fetch);

}  // namespace tarnwick

namespace tarnwick {

Status generate_values(Generator& g, const Rec<Kind::Values>& values);
Status generate_at_time_zone(Generator& g, const Rec<Kind::AtTimeZone>& node);
Status generate_from_time_zone(Generator& g, const Rec<Kind::FromTimeZone>& node);

}  // namespace tarnwick
