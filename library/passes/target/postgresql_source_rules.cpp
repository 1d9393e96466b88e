// The target-support rules for statements read as PostgreSQL or CockroachDB:
// features of theirs that the write dialect has no faithful form for, a few
// for every target, most for T-SQL and Fabric.
#include <algorithm>
#include <string>
#include <variant>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "generator/core/features.h"
#include "parser/core/features.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "passes/target/apply_checks.h"
#include "text.h"
#include "tree/kind_set.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using K = Kind;
using Messages = std::vector<std::string>;

// Callers pass the bare feature name: "LPAD" becomes the message "PostgreSQL LPAD". Statements
// read as CockroachDB get the same prefix.
void add_pg(Messages& m, std::string_view feature) {
  push_unique_message(m, "PostgreSQL " + std::string(feature));
}

// Peels nested parentheses down to the first node of another kind, so ((a)) yields a. The result
// refers into the tree passed in and lives no longer than it does.
const Expression& without_parens(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return *x;
}

// Gives null both for a node that is no function call and for a call whose name was written in
// quotes, so rules built on it leave a quoted "row"(x) alone.
const ast::Function* unquoted_function(const Expression& node) {
  const auto* f = node.get_if<K::Function>();
  return f && !f->quoted ? f : nullptr;
}

// Lengths are not looked at, so VARCHAR(10) counts as text just as TEXT does.
// is_unbounded_text_cast is the one that tells the two apart.
bool is_text_type(const ast::DataType& t) {
  using T = ast::DataType;
  if (std::holds_alternative<T::Char>(t.value) || std::holds_alternative<T::VarChar>(t.value) ||
      std::holds_alternative<T::String>(t.value) || std::holds_alternative<T::Text>(t.value) ||
      std::holds_alternative<T::TextWithLength>(t.value)) {
    return true;
  }
  if (const auto* c = std::get_if<T::Custom>(&t.value)) {
    // Types held as Custom carry just a name, so the text types have to be recognised by spelling
    // here.
    for (std::string_view n : {"text", "varchar", "char", "string", "character varying", "character",
                               "nvarchar", "nchar", "bpchar"}) {
      if (word_equal(c->name, n)) return true;
    }
  }
  return false;
}

// The text of a string literal, through parentheses, aliases and casts to
// text types.
std::optional<std::string_view> string_literal_text(const Expression& e) {
  // The wrappers may come in any order and depth, one being taken off per turn: ('abc'::text) AS x
  // goes alias, parenthesis, cast, literal. A cast to a non-text type ends the loop, and since a
  // cast is no literal the result is then empty: '1'::int has no literal text.
  const Expression* x = &e;
  for (;;) {
    if (const auto* p = x->get_if<K::Paren>()) {
      x = &p->this_;
    } else if (const auto* a = x->get_if<K::Alias>()) {
      x = &a->this_;
    } else if (const auto* c = cast_record(*x); c && is_text_type(c->to)) {
      x = &c->this_;
    } else {
      break;
    }
  }
  const auto* l = x->get_if<K::Literal>();
  if (!l) return std::nullopt;
  using L = ast::Literal;
  return std::visit(
      [](const auto& alt) -> std::optional<std::string_view> {
        using A = std::decay_t<decltype(alt)>;
        // These alternatives hold their text in _0; numbers, dates and the rest give no text. The
        // view points into the literal node, so it must not outlive the tree.
        if constexpr (std::is_same_v<A, L::String> || std::is_same_v<A, L::NationalString> ||
                      std::is_same_v<A, L::TripleQuotedString> || std::is_same_v<A, L::EscapeString> ||
                      std::is_same_v<A, L::DollarString> || std::is_same_v<A, L::RawString>) {
          return std::string_view(alt._0);
        } else {
          return std::nullopt;
        }
      },
      l->value);
}

// Looks at the outermost cast under the parentheses. A VARCHAR or String with a length is bounded,
// one without is not: 'ab'::varchar(2) gives false, 'ab'::varchar gives true.
bool is_unbounded_text_cast(const Expression& e) {
  const auto* c = cast_record(without_parens(e));
  if (!c) return false;
  using T = ast::DataType;
  if (const auto* v = std::get_if<T::VarChar>(&c->to.value)) return !v->length;
  if (const auto* s = std::get_if<T::String>(&c->to.value)) return !s->length;
  if (std::holds_alternative<T::Text>(c->to.value)) return true;
  if (const auto* custom = std::get_if<T::Custom>(&c->to.value)) {
    // The name is upper-cased first because find is case-sensitive: nvarchar(max) has to match as
    // well as NVARCHAR(MAX).
    return ascii_upper(custom->name).find("(MAX)") != std::string::npos;
  }
  return false;
}

bool is_bytea_type(const ast::DataType& t) {
  using T = ast::DataType;
  if (const auto* c = std::get_if<T::Custom>(&t.value)) {
    std::string_view name = c->name;
    // A quoted type name keeps its quotation marks in the string, so they come off before the
    // comparison. The size test keeps front and back off an empty name, and keeps size() - 2 from
    // wrapping round on a lone quotation mark.
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    return word_equal(name, "bytea");
  }
  // VARBINARY without a length is taken as bytea too; with a length it is a type of its own and
  // the bytea rules do not apply.
  if (const auto* v = std::get_if<T::VarBinary>(&t.value)) return !v->length;
  return false;
}

// The unknown type can arrive as its own alternative or as a custom name, and both count.
bool is_unknown_type(const ast::DataType& t) {
  if (std::holds_alternative<ast::DataType::Unknown>(t.value)) return true;
  if (const auto* c = std::get_if<ast::DataType::Custom>(&t.value)) return word_equal(c->name, "unknown");
  return false;
}

// Serves the last rule of check_postgresql_source_node, where a call such as INT4(x) is a cast
// written as a function.
bool names_a_type(std::string_view name) {
  for (std::string_view n :
       {"DEC", "INT", "INT2", "INT4", "INT8", "REAL", "BOOL", "TEXT", "UUID", "BIGINT", "FLOAT4", "FLOAT8",
        "NUMERIC", "DECIMAL", "INTEGER", "BOOLEAN", "VARCHAR", "SMALLINT"}) {
    if (word_equal(name, n)) return true;
  }
  return false;
}

// Counts characters of UTF-8 text, not bytes: continuation bytes have the form 10xxxxxx, so
// masking with 0xC0 gives 0x80 for them and they are skipped. An é, stored as C3 A9, counts once.
std::size_t char_count(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A literal or a cast settles the answer by itself: the operand of the cast is not looked at, so
// x::date is a date whatever x is. A plain column is not one, its type being unknown here.
bool is_date_expression(const Expression& e) {
  const Expression& x = without_parens(e);
  if (const auto* l = x.get_if<K::Literal>()) return std::holds_alternative<ast::Literal::Date>(l->value);
  if (const auto* c = cast_record(x)) return std::holds_alternative<ast::DataType::Date>(c->to.value);
  const Kind k = x.kind();
  // What is neither literal nor cast is judged by node kind, covering the current date and the
  // functions that build a date.
  return k == K::CurrentDate || k == K::ToDate || k == K::Date || k == K::MakeDate || k == K::DateStrToDate;
}

// A moment: a timestamp literal or cast, or the clock's reading (as the
// source or T-SQL spells it).
bool is_timestamp_expression(const Expression& e) {
  const Expression& x = without_parens(e);
  if (const auto* l = x.get_if<K::Literal>())
    return std::holds_alternative<ast::Literal::Timestamp>(l->value);
  // A cast is decided by its target type alone. The T-SQL type names are compared by spelling
  // because they arrive as custom types.
  if (const auto* c = cast_record(x)) {
    if (std::holds_alternative<ast::DataType::Timestamp>(c->to.value)) return true;
    const auto* custom = std::get_if<ast::DataType::Custom>(&c->to.value);
    return custom && (word_equal(custom->name, "DATETIME2") || word_equal(custom->name, "DATETIME") ||
                      word_equal(custom->name, "DATETIMEOFFSET"));
  }
  if (x.is(K::CurrentTimestamp) || x.is(K::Localtimestamp)) return true;
  const auto* f = unquoted_function(x);
  // The clock functions below are matched without arguments, so a call that passes one is not
  // taken as a moment by its name.
  if (!f || !f->args.empty()) return false;
  for (std::string_view name : {"now", "current_timestamp", "localtimestamp", "transaction_timestamp",
                                "statement_timestamp", "clock_timestamp", "GETDATE", "SYSDATETIME"}) {
    if (word_equal(f->name, name)) return true;
  }
  return false;
}

// A moment less a moment, a date or a column of a type not known: an
// interval (or a moment less an interval column), which T-SQL has no type
// for; its DATETIME2 takes no subtraction either.
bool is_moment_difference(const Expression& left, const Expression& right) {
  // With a moment on the left, the right side may be a column, a moment or a date: now() -
  // created_at matches. now() - INTERVAL '1 day' does not, because an interval is none of these
  // and the result is again a moment.
  const Expression& r = without_parens(right);
  if (is_timestamp_expression(left))
    return r.is(K::Column) || is_timestamp_expression(r) || is_date_expression(r);
  // Here the left side is no moment, so the right one must be. A date less a date falls through as
  // false.
  return is_timestamp_expression(r) && (without_parens(left).is(K::Column) || is_date_expression(left));
}

// The items of a CUBE, ROLLUP or GROUPING SETS node (one record shape).
const std::vector<Expression>& grouping_construct_items(const Expression& e) {
  // Precondition: the node is a CUBE, ROLLUP or GROUPING SETS. The last return takes GroupingSets
  // without a test, so callers check the kind first, as collect_grouping_set_tuples does.
  if (const auto* c = e.get_if<K::Cube>()) return c->expressions;
  if (const auto* r = e.get_if<K::Rollup>()) return r->expressions;
  return e.get<K::GroupingSets>().expressions;
}

// The Tuple nodes that are grouping sets of a CUBE, ROLLUP or GROUPING SETS
// construct of one GROUP BY expression.
void collect_grouping_set_tuples(const Expression& e, std::vector<const Expression*>& tuples) {
  // Stays null for an expression that is no grouping construct, so the tuple of a plain GROUP BY
  // (a, b) is not collected. For GROUPING SETS ((a, b), ROLLUP (c, (d, e))) the tuples (a, b) and
  // (d, e) are added, and c adds nothing.
  const std::vector<Expression>* args = nullptr;
  if (e.is(K::Cube) || e.is(K::Rollup) || e.is(K::GroupingSets)) {
    args = &grouping_construct_items(e);
  } else if (const auto* f = unquoted_function(e)) {
    // The constructs can also arrive as ordinary function calls, in which case the arguments are
    // the grouping sets.
    if (word_equal(f->name, "cube") || word_equal(f->name, "rollup") ||
        word_equal(f->name, "GROUPING SETS")) {
      args = &f->args;
    }
  }
  if (!args) return;
  for (const Expression& a : *args) {
    // Parentheses come off first so that the address stored is that of the Tuple node itself, the
    // one check_postgresql_source_node later compares with.
    const Expression& x = without_parens(a);
    if (x.is(K::Tuple)) {
      tuples.push_back(&x);
    } else {
      // Constructs may nest, hence the recursion. It does not go into a collected tuple, so a
      // tuple inside a grouping set is still treated as a row value.
      collect_grouping_set_tuples(x, tuples);
    }
  }
}

// Upper-case PostgreSQL function names without a faithful T-SQL / Fabric form.
constexpr std::string_view kPostgresFunctionNames[] = {"AGE",
                                                       "ERF",
                                                       "GCD",
                                                       "LCM",
                                                       "CORR",
                                                       "COSH",
                                                       "LPAD",
                                                       "RPAD",
                                                       "SINH",
                                                       "TANH",
                                                       "ACOSH",
                                                       "ASINH",
                                                       "ATANH",
                                                       "SCALE",
                                                       "BIT_OR",
                                                       "DECODE",
                                                       "ENCODE",
                                                       "PG_LSN",
                                                       "SHA224",
                                                       "SHA384",
                                                       "TO_BIN",
                                                       "TO_OCT",
                                                       "BIT_AND",
                                                       "BIT_XOR",
                                                       "INITCAP",
                                                       "REGR_R2",
                                                       "TO_CHAR",
                                                       "TO_JSON",
                                                       "REGR_SXX",
                                                       "REGR_SXY",
                                                       "REGR_SYY",
                                                       "TO_JSONB",
                                                       "COVAR_POP",
                                                       "FACTORIAL",
                                                       "MIN_SCALE",
                                                       "PG_TYPEOF",
                                                       "REGR_AVGX",
                                                       "REGR_AVGY",
                                                       "COVAR_SAMP",
                                                       "REGR_COUNT",
                                                       "REGR_SLOPE",
                                                       "SPLIT_PART",
                                                       "TRIM_SCALE",
                                                       "ROW_TO_JSON",
                                                       "FLOAT8_ACCUM",
                                                       "REGEXP_COUNT",
                                                       "REGEXP_INSTR",
                                                       "REGEXP_SPLIT",
                                                       "WIDTH_BUCKET",
                                                       "QUOTE_LITERAL",
                                                       "REGEXP_SUBSTR",
                                                       "FLOAT8_COMBINE",
                                                       "REGEXP_REPLACE",
                                                       "REGR_INTERCEPT",
                                                       "BOOLOR_STATEFUNC",
                                                       "JSONB_OBJECT_AGG",
                                                       "BOOLAND_STATEFUNC",
                                                       "FLOAT8_REGR_ACCUM",
                                                       "FLOAT8_REGR_COMBINE",
                                                       "JSON_ARRAY_ELEMENTS",
                                                       "JSONB_ARRAY_ELEMENTS",
                                                       "REGEXP_SPLIT_TO_ARRAY",
                                                       "REGEXP_SPLIT_TO_TABLE",
                                                       "JSON_ARRAY_ELEMENTS_TEXT",
                                                       "JSONB_ARRAY_ELEMENTS_TEXT"};

// Ties a node kind to the name its message uses, for functions that have a node kind of their own.
struct KindFeature {
  Kind kind;
  std::string_view feature;
};
// Works beside the name list above: that one is matched through is_named, this one by kind.
// Functions in both, such as LPAD, have the same spelling in each so that both routes give one
// message text. TO_NUMBER is listed here alone.
constexpr KindFeature kPostgresFunctionKinds[] = {{K::Lpad, "LPAD"},
                                                  {K::Rpad, "RPAD"},
                                                  {K::RegexpReplace, "REGEXP_REPLACE"},
                                                  {K::RegexpInstr, "REGEXP_INSTR"},
                                                  {K::RegexpSplit, "REGEXP_SPLIT"},
                                                  {K::RegexpCount, "REGEXP_COUNT"},
                                                  {K::Initcap, "INITCAP"},
                                                  {K::ToJson, "TO_JSON"},
                                                  {K::SplitPart, "SPLIT_PART"},
                                                  {K::WidthBucket, "WIDTH_BUCKET"},
                                                  {K::BitwiseAndAgg, "BIT_AND"},
                                                  {K::BitwiseOrAgg, "BIT_OR"},
                                                  {K::BitwiseXorAgg, "BIT_XOR"},
                                                  {K::ToNumber, "TO_NUMBER"},
                                                  {K::DecodeCase, "DECODE"},
                                                  {K::JSONBObjectAgg, "JSONB_OBJECT_AGG"},
                                                  {K::RegrAvgy, "REGR_AVGY"},
                                                  {K::RegrAvgx, "REGR_AVGX"},
                                                  {K::RegrCount, "REGR_COUNT"},
                                                  {K::RegrIntercept, "REGR_INTERCEPT"},
                                                  {K::RegrR2, "REGR_R2"},
                                                  {K::RegrSxx, "REGR_SXX"},
                                                  {K::RegrSxy, "REGR_SXY"},
                                                  {K::RegrSyy, "REGR_SYY"},
                                                  {K::RegrSlope, "REGR_SLOPE"},
                                                  {K::Corr, "CORR"},
                                                  {K::CovarSamp, "COVAR_SAMP"},
                                                  {K::CovarPop, "COVAR_POP"}};

// These kinds share the message "array functions". array_feature tests this set last, so a kind
// that has a branch of its own there keeps its more specific message even if it is added here.
constexpr KindSet kArrayFunctionKinds{
    K::ArrayContains, K::ArrayPosition, K::ArrayAppend,    K::ArrayPrepend, K::ArrayConcat,
    K::ArraySort,     K::ArrayReverse,  K::ArrayDistinct,  K::ArrayFilter,  K::ArrayTransform,
    K::ArrayFlatten,  K::ArrayCompact,  K::ArrayIntersect, K::ArrayUnion,   K::ArrayExcept,
    K::ArrayRemove,   K::ArrayZip,      K::ArrayAll,       K::ArrayAny,     K::ArrayConstructCompact,
    K::ArraySum};

// At most one array feature per node.
std::string_view array_feature(const Expression& node) {
  // The first matching branch returns, so the order below decides which message a node gets. The
  // views returned are of string literals and stay valid for good.
  const Kind k = node.kind();
  if (k == K::ArrayContainsAll || k == K::ArrayContainedBy || k == K::ArrayOverlaps) return "array operators";
  if (k == K::Array || k == K::ArrayFunc || is_named(node, "array")) return "array literals";
  if (k == K::Subscript) return "array subscripts";
  if (k == K::ArraySlice) return "array slices";
  // An array type shows up in two places, as a DataType node and as the target inside a cast
  // record, and the two tests give the same message.
  if (const auto* t = node.get_if<K::DataType>();
      t && std::holds_alternative<ast::DataType::Array>(t->value)) {
    return "array data types";
  }
  if (const auto* c = cast_record(node); c && std::holds_alternative<ast::DataType::Array>(c->to.value)) {
    return "array data types";
  }
  if (k == K::ArrayLength || k == K::ArraySize || is_named(node, "array_size") ||
      is_named(node, "ARRAY_LENGTH")) {
    return "ARRAY_LENGTH";
  }
  if (k == K::Cardinality || is_named(node, "cardinality")) return "CARDINALITY";
  if (k == K::ArrayJoin || k == K::ArrayToString || is_named(node, "array_join") ||
      is_named(node, "ARRAY_TO_STRING")) {
    return "ARRAY_TO_STRING";
  }
  if (k == K::StringToArray || is_named(node, "STRING_TO_ARRAY")) return "STRING_TO_ARRAY";
  if (kArrayFunctionKinds.has(k)) return "array functions";
  // An empty view means no array feature; the caller must test for it before building a message.
  return {};
}

void text_function_rules(const Expression& node, Messages& m) {
  const char* kTranslate =
      "TRANSLATE with source and replacement lengths that differ or cannot be proven equal";
  // True when both operands are literals with the same number of characters. A missing operand or
  // one that is no literal, such as a column, gives false, since equality cannot be shown. 'abc'
  // and 'xyz' pass with 3 and 3; 'é' and 'e' pass with 1 and 1 although their byte lengths differ.
  auto same_length = [](const Expression* a, const Expression* b) {
    if (!a || !b) return false;
    auto x = string_literal_text(*a);
    auto y = string_literal_text(*b);
    return x && y && char_count(*x) == char_count(*y);
  };
  const ast::Function* f = unquoted_function(node);
  // The call may have stayed a plain function; the second and third arguments are then the source
  // and replacement sets. The Translate node below is the other shape of the same call.
  if (f && word_equal(f->name, "translate") && f->args.size() == 3 &&
      !same_length(&f->args[1], &f->args[2])) {
    add_pg(m, kTranslate);
  }
  if (const auto* t = node.get_if<K::Translate>()) {
    // Either set may be absent from the node. It is then passed as null, which same_length counts
    // as not proven equal.
    if (!same_length(t->from_ ? &*t->from_ : nullptr, t->to ? &*t->to : nullptr)) add_pg(m, kTranslate);
  }
  if (f && word_equal(f->name, "like_escape")) add_pg(m, "LIKE_ESCAPE helper outside a LIKE predicate");
  // The second argument is the set of characters to trim: ltrim(x, 'ab'::text) is reported,
  // ltrim(x, 'ab'::varchar(2)) is not. With a single argument there is no set to check.
  const bool trim_call = f && (word_equal(f->name, "ltrim") || word_equal(f->name, "rtrim")) &&
                         f->args.size() == 2 && is_unbounded_text_cast(f->args[1]);
  const auto* trim = node.get_if<K::Trim>();
  // One condition for the call and the Trim node, so both shapes lead to the same message.
  if (trim_call || (trim && trim->characters && is_unbounded_text_cast(*trim->characters))) {
    add_pg(m, "TRIM character set cast to an unbounded text type");
  }
  if (const auto* s = node.get_if<K::Substring>(); s && !s->length) {
    add_pg(m, string_literal_text(s->start) ? "regular-expression SUBSTRING"
                                            : "SUBSTRING without a statically numeric start position");
  }
}

// Deals with casts of a literal to bytea. A cast of a column or another expression returns early,
// as there is no text to inspect.
void bytea_rules(const Expression& node, Messages& m) {
  const auto* c = cast_record(node);
  if (!c || !is_bytea_type(c->to)) return;
  const Expression* x = &c->this_;
  if (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  const auto* l = x->get_if<K::Literal>();
  if (!l) return;
  std::string_view text;
  // Plain and escape strings are the two literal forms examined; for any other the function
  // returns without a message.
  if (const auto* s = std::get_if<ast::Literal::String>(&l->value)) {
    text = s->_0;
  } else if (const auto* e = std::get_if<ast::Literal::EscapeString>(&l->value)) {
    text = e->_0;
  } else {
    return;
  }
  // The hex prefix must be tested first, because such a text also contains a backslash and would
  // otherwise fall into the escape-format branch. Text without a backslash, as in 'abc'::bytea,
  // gives no message.
  if (text.size() >= 2 && text[0] == '\\' && text[1] == 'x') {
    add_pg(m, "bytea hex literals with invalid or unsupported formatting");
  } else if (text.find('\\') != std::string_view::npos) {
    add_pg(m, "bytea escape-format literals");
  }
}

// Picks out the join lists of the node kinds that own them and leaves the judgement to
// apply_join_mixes_outer_reference.
bool has_joins_with_apply_aggregate(const Expression& node) {
  switch (node.kind()) {
    case K::Select:
      return apply_join_mixes_outer_reference(node.get<K::Select>().joins);
    // An UPDATE has two join lists, those on the updated table and those in its FROM, and a hit in
    // either is enough.
    case K::Update:
      return apply_join_mixes_outer_reference(node.get<K::Update>().table_joins) ||
             apply_join_mixes_outer_reference(node.get<K::Update>().from_joins);
    case K::Delete:
      return apply_join_mixes_outer_reference(node.get<K::Delete>().joins);
    case K::JoinedTable:
      return apply_join_mixes_outer_reference(node.get<K::JoinedTable>().joins);
    default:
      return false;
  }
}

}  // namespace

void postgresql_source_prepasses(const Expression& tree, std::vector<std::string>& messages,
                                 std::vector<const Expression*>& grouping_set_tuples) {
  // Stops at the first hit, since the message names no place and a second hit would add nothing to
  // it.
  walk_tree(tree, [&](const Expression& node) {
    if (!has_joins_with_apply_aggregate(node)) return WalkStep::Continue;
    push_unique_message(
        messages,
        "APPLY aggregate expressions that combine an outer reference with another column reference");
    return WalkStep::Stop;
  });
  // A walk of its own, because the first may stop early while the tuples have to be gathered from
  // the whole tree. It must be finished before check_postgresql_source_node sees a Tuple, or
  // grouping sets would be reported as row values.
  walk_tree(tree, [&](const Expression& node) {
    if (const auto* s = node.get_if<K::Select>(); s && s->group_by) {
      for (const Expression& e : s->group_by->expressions)
        collect_grouping_set_tuples(e, grouping_set_tuples);
    }
    // ON CONFLICT's keys and its SET list are lists of the clause, no row
    // values: the clause is reported by its own name.
    const auto* insert = node.get_if<K::Insert>();
    // Null unless the node is an INSERT whose conflict clause is an OnConflict node; the block
    // below is then skipped.
    const auto* conflict =
        insert && insert->on_conflict ? insert->on_conflict->get_if<K::OnConflict>() : nullptr;
    if (conflict) {
      // Keys and action are each optional and may be something other than a Tuple, as with a
      // single key, so both are tested before their address is stored.
      for (const Expression* list : {conflict->conflict_keys ? &*conflict->conflict_keys : nullptr,
                                     conflict->action ? &*conflict->action : nullptr}) {
        if (list && list->is(K::Tuple)) grouping_set_tuples.push_back(list);
      }
    }
    // Goes on below a match as well, so subqueries with a GROUP BY of their own are covered.
    return WalkStep::Continue;
  });
}

void check_postgresql_source_node(const Expression& node, DialectType source, DialectType target,
                                  const std::vector<const Expression*>& grouping_set_tuples,
                                  std::vector<std::string>& m) {
  // Divides the function: the JSON_BUILD_OBJECT and TO_TSVECTOR rules look at other targets too,
  // while the rest need this flag.
  const bool to_tsql = generator_features(target).postgresql_family_constructs_missing;
  if (parser_features(source).date_minus_column_untyped && to_tsql) {
    if (const auto* sub = node.get_if<K::Sub>()) {
      // Matches a date and a column in either order, such as CURRENT_DATE - d. The column's type
      // is not known here, and the meaning hangs on it: a date less an integer is a date, a date
      // less a date is a number of days. Two known dates are not reported.
      if ((is_date_expression(sub->left) && without_parens(sub->right).is(K::Column)) ||
          (without_parens(sub->left).is(K::Column) && is_date_expression(sub->right))) {
        add_pg(m, "date subtraction with an unresolved column type");
      }
      if (is_moment_difference(sub->left, sub->right)) add_pg(m, "timestamp subtraction (an interval)");
    }
  }
  if (const auto* f = node.get_if<K::Function>();
      f && (word_equal(f->name, "JSON_BUILD_OBJECT") || word_equal(f->name, "JSONB_BUILD_OBJECT"))) {
    // Targets without the flag get the message for every such call. With it, the call is reported
    // for DISTINCT or for an odd argument count, which leaves a key without its value: ('a', 1,
    // 'b') has 3 arguments and 3 % 2 is 1.
    if (!to_tsql || f->distinct || f->args.size() % 2 == 1) add_pg(m, "JSON_BUILD_OBJECT");
  }
  if (is_named(node, "TO_TSVECTOR")) add_pg(m, "TO_TSVECTOR");
  // Everything below is about targets that lack the PostgreSQL constructs, so a rule meant for
  // other targets has to stand above this line.
  if (!to_tsql) return;

  const Kind k = node.kind();
  const auto* cast = cast_record(node);
  if (cast) {
    // The star must carry a table name, as in t.*; a bare star is left alone.
    if (const auto* star = cast->this_.get_if<K::Star>(); star && star->table)
      add_pg(m, "qualified whole-row casts");
  }
  // Row values come in three shapes, a ROW call, a struct node and a bare tuple such as (a, b),
  // and all three use the same message text.
  if (const auto* f = unquoted_function(node); f && word_equal(f->name, "row"))
    add_pg(m, "row/composite values");
  if (k == K::Struct || k == K::StructFunc) add_pg(m, "row/composite values");
  if (k == K::Tuple &&
      std::find(grouping_set_tuples.begin(), grouping_set_tuples.end(), &node) == grouping_set_tuples.end()) {
    add_pg(m, "row/composite values");
  }
  if (k == K::StructExtract) add_pg(m, "row/composite field access");
  if (cast && is_unknown_type(cast->to)) add_pg(m, "unresolved UNKNOWN casts");
  if (const auto* c = node.get_if<K::Collation>()) {
    // C and POSIX are the two collation names reported here; others pass this rule without a
    // message.
    if (char_count(c->collation) == 1 && word_equal(c->collation, "c")) {
      push_unique_message(m, "PostgreSQL collation \"C\"");
    } else if (char_count(c->collation) == 5 && word_equal(c->collation, "posix")) {
      push_unique_message(m, "PostgreSQL collation \"POSIX\"");
    }
  }
  if (std::string_view feature = array_feature(node); !feature.empty()) add_pg(m, feature);
  text_function_rules(node, m);
  // Depends on the source as well as the target: the literal formats matter only where the
  // source's parser features say it has them.
  if (parser_features(source).bytea_literal_formats) bytea_rules(node, m);
  for (std::string_view name : kPostgresFunctionNames) {
    if (is_named(node, name)) {
      add_pg(m, name);
      // A node has one name, so the first match ends the search.
      break;
    }
  }
  // Needs a target flag of its own on top of the general one, so UNISTR may be accepted by one of
  // these targets and refused by another.
  if (is_named(node, "UNISTR") && generator_features(target).unistr_refused) add_pg(m, "UNISTR");
  for (const KindFeature& kf : kPostgresFunctionKinds) {
    if (kf.kind == k) {
      add_pg(m, kf.feature);
      break;
    }
  }
  if (const auto* f = unquoted_function(node);
      f && !f->use_bracket_syntax && f->name.find('.') == std::string::npos && names_a_type(f->name)) {
    add_pg(m, "type-name function casts");
  }
}

}  // namespace tarnwick
