// Reading MySQL for DuckDB: decoding calls whose MySQL value is NULL for
// an input DuckDB's namesakes stop the query on. (PostgreSQL has neither
// call: both are reported there.)
//
// (JSON_KEYS is no kind the engine's rows open, so the row walks every
// node.)
//
// - FROM_BASE64(s) of a text that is no padded base64 is NULL. MariaDB
//   passes over blanks (space, tab, line and page breaks) anywhere in the
//   text: they are taken out first, and the call is guarded by a full
//   match of the base64 alphabet in groups of four.
// - JSON_KEYS(j) of a text that is no JSON, or of JSON that is no object,
//   is NULL; DuckDB's stops with an error, or gives [] for an array, and
//   its keys are a list where MySQL's are a JSON array: CASE WHEN
//   JSON_VALID(j) AND JSON_TYPE(j) = 'OBJECT' THEN TO_JSON(JSON_KEYS(j)) END.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/collections_json_access.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/more_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// The blanks MariaDB passes over in a base64 text.
constexpr const char* kBlanks = "[ \\t\\n\\x0B\\f\\r]";
constexpr const char* kBase64 = "(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?";

Expression only_when(Expression test, Expression value) {
  ast::Case guard;
  guard.whens.emplace_back(std::move(test), std::move(value));
  return Expression::make<K::Case>(std::move(guard));
}

Expression one_argument_call(std::string_view name, Expression arg) {
  std::vector<Expression> args;
  args.push_back(std::move(arg));
  return make_named_function(name, std::move(args));
}

Result<Expression> decoder_null(Expression node, const StatementContext&) {
  if (auto* keys = node.get_if<K::JsonKeys>()) {
    Expression j = keys->this_;
    Expression object = make_binary<K::Eq>(one_argument_call("JSON_TYPE", j), make_string_literal("OBJECT"));
    ast::UnaryFunc text;
    text.this_ = std::move(node);
    return only_when(make_and(one_argument_call("JSON_VALID", std::move(j)), std::move(object)),
                     Expression::make<K::ToJson>(std::move(text)));
  }
  auto& f = node.get<K::Function>();
  if (f.quoted || !f.qualified_name.empty()) return node;
  const std::size_t n = f.args.size();
  if (n == 1 && word_equal(f.name, "FROM_BASE64")) {
    ast::RegexpReplaceFunc blanks;
    blanks.this_ = std::move(f.args[0]);
    blanks.pattern = make_string_literal(kBlanks);
    blanks.replacement = make_string_literal("");
    blanks.flags = make_string_literal("g");
    f.args[0] = Expression::make<K::RegexpReplace>(std::move(blanks));
    ast::KindRecord<K::RegexpFullMatch>::type match;
    match.this_ = f.args[0];
    match.expression = make_string_literal(kBase64);
    return only_when(Expression::make<K::RegexpFullMatch>(std::move(match)), std::move(node));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(read_mysql_decoder_nulls_for_duckdb){
    .name = "read_mysql_decoder_nulls_for_duckdb",
    .stage = Stage::SourceSide,
    .after = {"name_duckdb_table_function_columns",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL},
    .write = DialectSet{DialectType::DuckDB},
    .node = decoder_null,
    .kinds = {K::Function, K::JsonKeys},
};

}  // namespace tarnwick
