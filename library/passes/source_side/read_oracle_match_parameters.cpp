// Reading Oracle for a target whose regular-expression calls take flags:
// the match parameter of REGEXP_LIKE, REGEXP_COUNT, REGEXP_SUBSTR,
// REGEXP_INSTR and REGEXP_REPLACE ('i' and 'c', the last deciding; 'n', a
// dot that matches a newline; 'm', lines for ^ and $) is written in the
// target's letters, with Oracle's defaults spelled out where the target's
// differ (PostgreSQL's dot matches a newline unless told 'p'). A parameter
// that is not a literal, 'x', and 'm' for a target without lines are
// reported.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/leaves.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using L = RegexpFlagLetters;

struct ParameterPlace {
  std::string_view name;
  std::size_t index;  // the match parameter's argument
};

constexpr ParameterPlace kPlaces[] = {
    {"REGEXP_COUNT", 3}, {"REGEXP_INSTR", 5}, {"REGEXP_LIKE", 2}, {"REGEXP_REPLACE", 5}, {"REGEXP_SUBSTR", 4},
};

Error refused(std::string_view call, std::string what, const StatementContext& c) {
  return Error::unsupported("Oracle " + std::string(call) + " with " + std::move(what),
                            std::string(dialect_name(c.write_kind())));
}

const std::string* literal_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  const auto* s = lit ? lit->get_if<ast::Literal::String>() : nullptr;
  return s ? &s->_0 : nullptr;
}

Result<std::string> target_flags(std::string_view call, const std::string& parameters, L letters,
                                 const StatementContext& c) {
  bool insensitive = false;
  bool dot_all = false;
  bool lines = false;
  for (char ch : parameters) {
    if (ch == 'i' || ch == 'c')
      insensitive = ch == 'i';
    else if (ch == 'n')
      dot_all = true;
    else if (ch == 'm')
      lines = true;
    else
      return refused(call, "the match parameter '" + std::string(1, ch) + "'", c);
  }
  std::string out;
  switch (letters) {
    case L::PostgresFlags:
      if (insensitive) out += 'i';
      if (lines)
        out += dot_all ? 'w' : 'n';
      else if (!dot_all)
        out += 'p';
      return out;
    case L::DotAllOptions:
      if (lines) return refused(call, "the match parameter 'm' (lines for ^ and $)", c);
      if (insensitive) out += 'i';
      if (dot_all) out += 's';
      return out;
    case L::MatchType:
      out += insensitive ? 'i' : 'c';
      if (dot_all) out += 'n';
      if (lines) out += 'm';
      return out;
    case L::Other:
      break;
  }
  return refused(call, "match parameters", c);
}

Result<Expression> read_parameters(Expression node, const StatementContext& c) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty()) return node;
  for (const ParameterPlace& place : kPlaces) {
    if (!word_equal(f.name, place.name)) continue;
    if (f.args.size() <= place.index) return node;
    Expression& parameter = f.args[place.index];
    const std::string* text = literal_text(parameter);
    if (!text) return refused(place.name, "match parameters that are not a literal", c);
    TW_TRY(std::string flags,
           target_flags(place.name, *text, normalization_features(c.write_kind()).regexp_flag_letters, c));
    parameter = make_string_literal(std::move(flags));
    return node;
  }
  return node;
}

}  // namespace

TW_PASS_ROW(read_oracle_match_parameters){
    .name = "read_oracle_match_parameters",
    .stage = Stage::SourceSide,
    .after = {"write_tsql_date_formats_for_sqlite",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::Oracle},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB, DialectType::MySQL},
    .node = read_parameters,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
