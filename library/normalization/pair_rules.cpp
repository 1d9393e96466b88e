// The pair rules of cross-dialect normalization: the routines and the one
// table that says for which read and write dialects and node kinds each
// runs. The node driver (normalize.cpp) asks them before it routes a node.
#include "normalization/pair_rules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/kind_traits.h"
#include "expressions/nodes.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "expressions/walk.h"
#include "expressions/with_record.h"
#include "normalization/casts.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/source_arguments.h"
#include "normalization/unnest_projections.h"
#include "text.h"
#include "transforms/change_trace.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/kind_set.h"
#include "tree/node_queries.h"
#include "tree/visit.h"

namespace tarnwick {

using K = Kind;
using DT = ast::DataType;
using namespace norm;

namespace {

void replace_text(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, pos)) {
    out.append(text, pos, hit - pos);
    out += to;
    pos = hit + from.size();
  }
  if (pos == 0) return;
  out.append(text, pos, std::string::npos);
  text = std::move(out);
}

Expression one_arg_call(std::string_view name, Expression arg) {
  std::vector<Expression> args;
  args.push_back(std::move(arg));
  return make_named_function(name, std::move(args));
}

// ------------------------------------------------------------ group A

// The readers whose SHA256 gives the digest's bytes, where DuckDB's gives
// its hexadecimal text.
constexpr DialectSet kDigestBytesReaders{D::Trino, D::Presto, D::PostgreSQL};

Rewrite ilike_as_call(Expression& node, const NormalizationContext&) {
  auto* l = node.get_if<K::ILike>();
  if (!l) return std::nullopt;
  std::vector<Expression> args;
  args.push_back(std::move(l->left));
  args.push_back(std::move(l->right));
  return make_named_function("ILIKE", std::move(args));
}

Rewrite short_time_format_forms(Expression& node, const NormalizationContext&) {
  auto* t = node.get_if<K::TimeToStr>();
  if (!t) return std::nullopt;
  std::string f = t->format;
  replace_text(f, "%Y-%m-%d", "%F");
  replace_text(f, "%H:%M:%S", "%T");
  t->format = std::move(f);
  return std::move(node);
}

Rewrite count_if_of_true(Expression& node, const NormalizationContext&) {
  auto* ci = node.get_if<K::CountIf>();
  if (!ci) return std::nullopt;
  Expression& arg = ci->this_;
  arg = make_binary<K::Is>(make_paren(std::move(arg)), make_boolean(true));
  return std::move(node);
}

Rewrite array_agg_filter_not_null_postfix(Expression& node, const NormalizationContext&) {
  if (auto* agg = node.get_if<K::ArrayAgg>(); agg && agg->filter) {
    if (auto* n = agg->filter->get_if<K::IsNull>(); n && n->not_ && !n->postfix_form) {
      n->postfix_form = true;
      return std::move(node);
    }
  }
  return std::nullopt;
}

bool not_null_prefix_form(const Expression& node, const NormalizationContext&) {
  const auto* n = node.get_if<K::IsNull>();
  return n && n->not_ && !n->postfix_form;
}

Rewrite not_null_postfix(Expression& node, const NormalizationContext& c) {
  if (!not_null_prefix_form(node, c)) return std::nullopt;
  node.get<K::IsNull>().postfix_form = true;
  return std::move(node);
}

Rewrite one_argument_str_to_date_as_cast(Expression& node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 1 || !word_equal(f->name, "STR_TO_DATE")) return std::nullopt;
  return make_cast(std::move(f->args[0]), DT{DT::Date{}});
}

Rewrite digest_bytes_as_unhex(Expression& node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 1 || !word_equal(f->name, "SHA256")) return std::nullopt;
  ast::KindRecord<K::Unhex>::type u;
  u.this_ = std::move(node);
  return Expression::make<K::Unhex>(std::move(u));
}

// DuckDB's SHA256 of a text is the hexadecimal text of the digest of its
// UTF-8 bytes; PostgreSQL's takes bytes and gives bytes.
Rewrite digest_text_of_utf8_bytes(Expression& node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 1 || !word_equal(f->name, "SHA256")) return std::nullopt;
  std::vector<Expression> bytes;
  bytes.push_back(std::move(f->args[0]));
  bytes.push_back(make_string_literal("UTF8"));
  Expression digest = one_arg_call("SHA256", make_named_function("CONVERT_TO", std::move(bytes)));
  std::vector<Expression> hex;
  hex.push_back(std::move(digest));
  hex.push_back(make_string_literal("hex"));
  return make_named_function("ENCODE", std::move(hex));
}

Rewrite round_and_log_arguments_written_out(Expression& node, const NormalizationContext&) {
  if (auto* f = node.get_if<K::Function>(); f && f->args.size() == 1 && word_equal(f->name, "ROUND")) {
    f->args.push_back(make_number_literal(std::int64_t{0}));
    return std::move(node);
  }
  if (auto* r = node.get_if<K::Round>(); r && !r->decimals) {
    r->decimals = make_number_literal(std::int64_t{0});
    return std::move(node);
  }
  if (auto* l = node.get_if<K::Log>(); l && !l->base) return one_arg_call("LOG10", std::move(l->this_));
  return std::nullopt;
}

Rewrite unpadded_day_of_month(Expression& node, const NormalizationContext&) {
  auto* d = node.get_if<K::StrToDate>();
  if (!d || !d->format) return std::nullopt;
  replace_text(*d->format, "%d", "%-d");
  return std::move(node);
}

Rewrite now_as_current_timestamp(Expression& node, const NormalizationContext& c) {
  if (!source_row(c).now_is_statement_timestamp) return std::nullopt;
  auto* f = node.get_if<K::Function>();
  if (!f || !f->args.empty() || !word_equal(f->name, "NOW")) return std::nullopt;
  return Expression::make<K::CurrentTimestamp>(ast::KindRecord<K::CurrentTimestamp>::type{});
}

// ------------------------------------------------------------ BigQuery rules of group A

std::vector<Expression>* array_elements(Expression& e) {
  if (auto* a = e.get_if<K::Array>()) return &a->expressions;
  if (auto* a = e.get_if<K::ArrayFunc>()) return &a->expressions;
  return nullptr;
}

// CAST([STRUCT(1, 'a'), ...] AS ARRAY<...>) for DuckDB: positional structs
// become ROW values, which DuckDB casts by position.
Rewrite positional_struct_array(Expression& node, const NormalizationContext&) {
  auto* cast = node.get_if<K::Cast>();
  if (!cast || !std::holds_alternative<DT::Array>(cast->to.value)) return std::nullopt;
  std::vector<Expression>* elements = array_elements(cast->this_);
  if (!elements) return std::nullopt;
  // BigQuery reads STRUCT(1, 'a') as a call; without field names it is positional.
  auto positional_call = [](const Expression& e) {
    const auto* f = e.get_if<K::Function>();
    if (!f || !word_equal(f->name, "STRUCT")) return false;
    for (const Expression& a : f->args) {
      if (a.is(K::Alias)) return false;
    }
    return true;
  };
  bool positional = has_positional_struct(*elements);
  for (const Expression& e : *elements) positional = positional || positional_call(e);
  if (!positional) return std::nullopt;
  for (Expression& e : *elements) {
    if (auto* s = e.get_if<K::Struct>()) {
      std::vector<Expression> values;
      for (auto& field : s->fields_) values.push_back(std::move(std::get<1>(field)));
      e = make_named_function("ROW", std::move(values));
    } else if (positional_call(e)) {
      e = make_named_function("ROW", std::move(e.get<K::Function>().args));
    }
  }
  return std::move(node);
}

// SELECT AS STRUCT for DuckDB: one struct of the projections.
Rewrite select_as_struct(Expression& node, const NormalizationContext&) {
  auto* select = node.get_if<K::Select>();
  if (!select || !select->kind || *select->kind != "STRUCT") return std::nullopt;
  select->kind.reset();
  ast::Struct st;
  for (Expression& e : select->expressions) {
    std::optional<std::string> name;
    if (auto* col = e.get_if<K::Column>()) {
      name = col->name.name;
    } else if (auto* a = e.get_if<K::Alias>()) {
      name = a->alias.name;
      Expression inner = std::move(a->this_);
      e = std::move(inner);
    }
    st.fields_.emplace_back(std::move(name), std::move(e));
  }
  select->expressions.clear();
  select->expressions.push_back(Expression::make<K::Struct>(std::move(st)));
  return std::move(node);
}

// A dotted name held in one identifier (`proj.ds.t`) as catalog, schema and
// table, for targets that read the dots as parts.
bool split_dotted_name(ast::TableRef& t) {
  if (t.schema || t.name.name.find('.') == std::string::npos) return false;
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t dot = t.name.name.find('.'); dot != std::string::npos; dot = t.name.name.find('.', from)) {
    parts.push_back(t.name.name.substr(from, dot - from));
    from = dot + 1;
  }
  parts.push_back(t.name.name.substr(from));
  if (parts.size() != 2 && parts.size() != 3) return false;
  const bool quoted = t.name.quoted;
  const std::size_t n = parts.size();
  t.name = identifier_with_quoting(quoted, parts[n - 1]);
  t.schema = identifier_with_quoting(quoted, parts[n - 2]);
  if (n == 3) t.catalog = identifier_with_quoting(quoted, parts[0]);
  return true;
}

Rewrite dotted_table_names(Expression& node, const NormalizationContext&) {
  auto* create = node.get_if<K::CreateTable>();
  if (!create) return std::nullopt;
  bool changed = split_dotted_name(create->name);
  if (create->clone_source) changed = split_dotted_name(*create->clone_source) || changed;
  if (!changed) return std::nullopt;
  return std::move(node);
}

// ------------------------------------------------------------ group B

std::string without_leading_ats(const std::string& name) {
  const std::size_t first = name.find_first_not_of('@');
  return first == std::string::npos ? std::string() : name.substr(first);
}

// The name of a T-SQL variable set by SET @v = ...: an @ parameter (or the
// ${v} parameter the column rule below has made of it), an identifier or a
// column beginning with "@".
std::optional<std::string> tsql_variable_name(const Expression& e) {
  if (const auto* p = e.get_if<K::Parameter>(); p && p->name) {
    const bool at = p->style == ast::ParameterStyle::At || p->style == ast::ParameterStyle::DollarBrace;
    if (at) return without_leading_ats(*p->name);
    return std::nullopt;
  }
  if (const auto* id = e.get_if<K::Identifier>(); id && id->name.starts_with("@")) {
    return without_leading_ats(id->name);
  }
  if (const auto* col = e.get_if<K::Column>(); col && !col->table && col->name.name.starts_with("@")) {
    return without_leading_ats(col->name.name);
  }
  return std::nullopt;
}

// @name as the ${name} parameter.
Rewrite at_variables_as_parameters(Expression& node, const NormalizationContext&) {
  if (auto* col = node.get_if<K::Column>(); col && !col->table && col->name.name.starts_with("@")) {
    ast::KindRecord<K::Parameter>::type p;
    p.name = without_leading_ats(col->name.name);
    p.style = ast::ParameterStyle::DollarBrace;
    return Expression::make<K::Parameter>(std::move(p));
  }
  if (auto* p = node.get_if<K::Parameter>(); p && p->style == ast::ParameterStyle::At && p->name) {
    p->style = ast::ParameterStyle::DollarBrace;
    return std::move(node);
  }
  return std::nullopt;
}

// @name as Spark's session variable of that name, which DECLARE makes
// (DECLARE @v INT = 5 as DECLARE v INT DEFAULT 5): a reference is qualified
// as session.name, as a bare name is a column of the query first.
Rewrite at_variables_as_session_variables(Expression& node, const NormalizationContext&) {
  if (auto* item = node.get_if<K::DeclareItem>()) {
    auto* id = item->this_.get_if<K::Identifier>();
    if (!id || !id->name.starts_with("@")) return std::nullopt;
    id->name = without_leading_ats(id->name);
    return std::move(node);
  }
  std::optional<std::string> name;
  if (auto* col = node.get_if<K::Column>(); col && !col->table && col->name.name.starts_with("@")) {
    name = without_leading_ats(col->name.name);
  } else if (auto* p = node.get_if<K::Parameter>(); p && p->style == ast::ParameterStyle::At && p->name) {
    name = without_leading_ats(*p->name);
  }
  if (!name || name->empty()) return std::nullopt;
  return make_qualified_column("session", std::move(*name));
}

// Whether `e` names a variable of the user's (@v), not of the system (@@v).
bool user_variable(const Expression& e) {
  const std::string* name = nullptr;
  if (const auto* id = e.get_if<K::Identifier>()) name = &id->name;
  if (const auto* col = e.get_if<K::Column>(); col && !col->table) name = &col->name.name;
  return name && name->size() > 1 && (*name)[0] == '@' && (*name)[1] != '@';
}

// SET @name = ... as SET name = ...; where every item is a variable of the
// user's, SET VARIABLE name = ...: the session variable its DECLARE made,
// not a setting of the session (VARIABLE once, before the first item).
Rewrite set_variables_by_name(Expression& node, const NormalizationContext&) {
  auto* set = node.get_if<K::SetStatement>();
  if (!set) return std::nullopt;
  const bool session_variables = !set->items.empty() && !set->items.front().kind &&
                                 std::all_of(set->items.begin(), set->items.end(),
                                             [](const auto& item) { return user_variable(item.name); });
  bool changed = false;
  for (auto& item : set->items) {
    if (auto name = tsql_variable_name(item.name)) {
      item.name = make_identifier_expression(std::move(*name));
      changed = true;
    }
  }
  if (session_variables) set->items.front().kind = "VARIABLE";
  if (!changed) return std::nullopt;
  return std::move(node);
}

// Snowflake's session variable: SET v = 5 makes it (or gives it a new
// value) and $v reads it. Spark's and Databricks' session variable of that
// name is made by DECLARE OR REPLACE v DEFAULT 5 (its type the value's) and
// read as session.v, as a bare name is a column of the query first. A SET
// of several variables at once keeps its form.
Rewrite dollar_variables_as_session_variables(Expression& node, const NormalizationContext&) {
  if (auto* p = node.get_if<K::Parameter>()) {
    if (p->style != ast::ParameterStyle::Dollar || !p->name || p->name->empty() || p->index)
      return std::nullopt;
    return make_qualified_column("session", *p->name);
  }
  auto* set = node.get_if<K::SetStatement>();
  if (!set || set->items.size() != 1) return std::nullopt;
  auto& item = set->items.front();
  if (item.kind || !item.name.is(K::Identifier)) return std::nullopt;
  ast::KindRecord<K::DeclareItem>::type variable;
  variable.this_ = std::move(item.name);
  variable.default_ = std::move(item.value_);
  ast::KindRecord<K::Declare>::type declare;
  declare.expressions.push_back(Expression::make<K::DeclareItem>(std::move(variable)));
  declare.replace = true;
  return Expression::make<K::Declare>(std::move(declare));
}

Rewrite table_hints_dropped(Expression& node, const NormalizationContext&) {
  if (auto* update = node.get_if<K::Update>()) {
    // The tables of an UPDATE are records of the statement, not nodes.
    bool found = !update->table.hints.empty();
    for (const ast::TableRef& t : update->extra_tables) found = found || !t.hints.empty();
    if (!found) return std::nullopt;
    update->table.hints.clear();
    for (ast::TableRef& t : update->extra_tables) t.hints.clear();
    return std::move(node);
  }
  auto* t = node.get_if<K::Table>();
  if (!t || t->hints.empty()) return std::nullopt;
  t->hints.clear();
  return std::move(node);
}

// TRUE IS TRUE, FALSE IS NOT FALSE, ... folded to the boolean they give.
Rewrite boolean_truth_tests_folded(Expression& node, const NormalizationContext&) {
  if (!node.is(K::IsTrue) && !node.is(K::IsFalse)) return std::nullopt;
  const bool is_true = node.is(K::IsTrue);
  auto& r = shared_record<ast::IsTrueFalse>(node);
  const auto* b = r.this_.get_if<K::Boolean>();
  if (!b) return std::nullopt;
  return make_boolean(is_true ? b->value_ != r.not_ : b->value_ == r.not_);
}

// ------------------------------------------------------------ BigQuery source

constexpr DialectSet kOneBasedSubscriptTargets{D::PostgreSQL, D::DuckDB, D::Trino, D::Presto, D::Athena};

// arr[OFFSET(i)], arr[SAFE_OFFSET(i)], arr[ORDINAL(i)], arr[i]: the index
// one-based.
Rewrite zero_based_subscript(Expression& node, const NormalizationContext& c) {
  auto& s = node.get<K::Subscript>();
  bool safe = false;
  std::optional<Expression> index;
  if (auto* f = s.index.get_if<K::Function>(); f && f->args.size() == 1) {
    const std::string name = ascii_upper(f->name);
    const bool offset = name == "OFFSET" || name == "SAFE_OFFSET";
    const bool ordinal = name == "ORDINAL" || name == "SAFE_ORDINAL";
    if (!offset && !ordinal) return std::nullopt;
    safe = name.starts_with("SAFE_");
    Expression& arg = f->args[0];
    if (ordinal) {
      index = std::move(arg);
    } else if (arg.is(K::Literal)) {
      const std::string* t = number_text(arg);
      auto v = t ? parse_i64(*t) : std::nullopt;
      if (!v || *v == std::numeric_limits<std::int64_t>::max()) return std::nullopt;
      index = make_number_literal(*v + 1);
    } else {
      index = make_binary<K::Add>(std::move(arg), make_number_literal(std::int64_t{1}));
    }
  } else if (const std::string* t = number_text(s.index)) {
    auto v = parse_i64(*t);
    if (!v || *v == std::numeric_limits<std::int64_t>::max()) return std::nullopt;
    index = make_number_literal(*v + 1);
  } else {
    return std::nullopt;
  }
  if (safe && c.to(kTrinoFamily)) {
    std::vector<Expression> args;
    args.push_back(std::move(s.this_));
    args.push_back(std::move(*index));
    return make_named_function("ELEMENT_AT", std::move(args));
  }
  s.index = std::move(*index);
  return std::move(node);
}

// x IN UNNEST(arr) for DuckDB, with BigQuery's NULL semantics.
Result<Expression> in_unnest_for_duckdb(ast::In& in, const NormalizationContext& c) {
  Expression arr = std::move(*in.unnest);
  Expression x = std::move(in.this_);
  TW_TRY(Expression arr1, c.copy(arr));
  TW_TRY(Expression len1, make_array_length_call(arr, c));
  TW_TRY(Expression arr3, c.copy(arr));
  TW_TRY(Expression len2, make_array_length_call(arr, c));
  TW_TRY(Expression x2, c.copy(x));
  std::vector<Expression> contains_args;
  contains_args.push_back(std::move(arr3));
  contains_args.push_back(std::move(x2));
  ast::Case cs;
  cs.whens.emplace_back(make_or(make_is_null(std::move(arr1)),
                                make_binary<K::Eq>(std::move(len1), make_number_literal(std::int64_t{0}))),
                        make_boolean(false));
  cs.whens.emplace_back(make_named_function("ARRAY_CONTAINS", std::move(contains_args)), make_boolean(true));
  cs.whens.emplace_back(
      make_or(make_is_null(std::move(x)),
              make_binary<K::Neq>(std::move(len2), one_arg_call("LIST_COUNT", std::move(arr)))),
      Expression::unit(K::Null));
  cs.else_ = make_boolean(false);
  Expression result = Expression::make<K::Case>(std::move(cs));
  if (in.not_) return make_not(std::move(result));
  return result;
}

Result<Expression> byte_length_for_duckdb(Expression& node, const NormalizationContext& c) {
  Expression x = std::move(node.get<K::Length>().this_);
  TW_TRY(Expression x2, c.copy(x));
  TW_TRY(Expression x3, c.copy(x));
  ast::Case cs;
  cs.operand = one_arg_call("TYPEOF", std::move(x));
  cs.whens.emplace_back(make_string_literal("BLOB"),
                        one_arg_call("OCTET_LENGTH", make_cast(std::move(x2), DT{DT::VarBinary{}})));
  cs.else_ = make_length(make_cast(std::move(x3), DT{DT::Text{}}));
  return Expression::make<K::Case>(std::move(cs));
}

Rewrite subscript_from_zero(Expression& node, const NormalizationContext& c) {
  if (!node.is(K::Subscript)) return std::nullopt;
  return zero_based_subscript(node, c);
}

// x NOT IN UNNEST(a) written back as NOT (x IN UNNEST(a)).
Rewrite not_in_unnest_as_negation(Expression& node, const NormalizationContext&) {
  auto* in = node.get_if<K::In>();
  if (!in || !in->unnest || !in->not_) return std::nullopt;
  in->not_ = false;
  return make_not(std::move(node));
}

Rewrite in_unnest_as_list_test(Expression& node, const NormalizationContext& c) {
  auto* in = node.get_if<K::In>();
  if (!in || !in->unnest) return std::nullopt;
  return in_unnest_for_duckdb(*in, c);
}

// x IN UNNEST(a) as x IN (SELECT UNNEST(a)), EXPLODE for the Hive family;
// the Trino family reads UNNEST only as a source: x IN (SELECT _u.u FROM
// UNNEST(a) AS _u(u)).
Rewrite in_unnest_as_subquery(Expression& node, const NormalizationContext& c) {
  auto* in = node.get_if<K::In>();
  if (!in || !in->unnest) return std::nullopt;
  Expression arr = std::move(*in->unnest);
  in->unnest.reset();
  ast::Select select;
  if (c.to(kTrinoFamily)) {
    ast::UnnestFunc u;
    u.this_ = std::move(arr);
    ast::KindRecord<K::Alias>::type source;
    source.this_ = Expression::make<K::Unnest>(std::move(u));
    source.alias = make_identifier("_u");
    source.column_aliases.push_back(make_identifier("u"));
    select.expressions.push_back(make_qualified_column("_u", "u"));
    select.from.emplace();
    select.from->expressions.push_back(Expression::make<K::Alias>(std::move(source)));
  } else if (c.to(kHiveFamily)) {
    select.expressions.push_back(one_arg_call("EXPLODE", std::move(arr)));
  } else {
    ast::UnnestFunc u;
    u.this_ = std::move(arr);
    select.expressions.push_back(Expression::make<K::Unnest>(std::move(u)));
  }
  in->query = Expression::make<K::Select>(std::move(select));
  return std::move(node);
}

Rewrite length_of_bytes(Expression& node, const NormalizationContext& c) {
  if (!node.is(K::Length)) return std::nullopt;
  return byte_length_for_duckdb(node, c);
}

// BigQuery string escapes (backslash-n, -t, -r, -\\) are read by the
// tokenizer, in one pass, so a string literal already holds the characters
// they stand for; they are not read a second time here (that would turn an
// escaped backslash followed by n into a line break).

// ------------------------------------------------------------ group D

bool is_floating_cast(const Expression& e) {
  return (e.is(K::Cast) || e.is(K::TryCast) || e.is(K::SafeCast)) &&
         is_floating_type(shared_record<ast::Cast>(e).to);
}

bool already_floating_division(const ast::BinaryOp& d) {
  if (const std::string* n = number_text(d.right); n && n->find('.') != std::string::npos) return true;
  return is_floating_cast(d.left) || is_floating_cast(d.right);
}

constexpr DialectSet kGenericDivisionDouble{D::PostgreSQL,  D::Trino,      D::Presto,
                                            D::Redshift,    D::Athena,     D::Teradata,
                                            D::Materialize, D::RisingWave, D::Drill};
bool is_timestamp_literal(const Expression& node, const NormalizationContext&) {
  const auto* lit = node.get_if<K::Literal>();
  return lit && lit->get_if<ast::Literal::Timestamp>();
}

Rewrite timestamp_literal(Expression& node, const NormalizationContext& c) {
  if (!is_timestamp_literal(node, c)) return std::nullopt;
  const auto* ts = node.get<K::Literal>().get_if<ast::Literal::Timestamp>();
  const std::string text = ts->_0;
  const DT timestamp{DT::Timestamp{}};
  std::optional<DT> type;
  // Where DATETIME keeps no fraction of a second, the type holds the
  // literal's: 1 to 3 digits DATETIME(3), more DATETIME(6).
  std::uint32_t fraction = 0;
  if (target_row(c).datetime_drops_fractions) {
    const std::optional<DT::Timestamp> described = timestamp_literal_type(text);
    const std::uint32_t digits = described && described->precision ? *described->precision : 0;
    fraction = digits == 0 ? 0 : digits <= 3 ? 3 : 6;
    if (fraction != 0 && target_row(c).datetime_fraction_precision != 0)
      fraction = target_row(c).datetime_fraction_precision;
  }
  const std::string datetime = fraction == 0 ? "DATETIME" : "DATETIME(" + std::to_string(fraction) + ")";
  const bool instant = source_row(c).timestamp_literals_are_instants;
  using L = TimestampLiteralCast;
  const L form = target_row(c).timestamp_literal_cast;
  if (form == L::InstantCallOrDatetimeCast && instant)
    return one_arg_call("TIMESTAMP", make_string_literal(text));
  if (form == L::InstantCallOrDatetimeCast || form == L::DatetimeCast) {
    type = custom_type(datetime);
  } else if (fraction != 0) {
    // A TIMESTAMP cast written as DATETIME(n).
    DT::Timestamp keeping;
    keeping.precision = fraction;
    type = DT{keeping};
  } else if (form == L::NtzUnlessOwnOrInstant) {
    type = source_row(c).timestamp_literals_read_as_plain ? timestamp
           : instant                                      ? custom_type("TIMESTAMPTZ")
                                                          : custom_type("TIMESTAMPNTZ");
  } else if (form == L::ZonedForInstantsAndOffsets) {
    type = instant || has_numeric_utc_offset(text) ? custom_type("TIMESTAMPTZ") : timestamp;
  } else if (form == L::NtzUnlessInstant) {
    type = instant ? timestamp : custom_type("TIMESTAMP_NTZ");
  } else if (form == L::Datetime2Cast) {
    type = custom_type("DATETIME2");
  } else if (form == L::NullableDateTimeCast) {
    type = DT{DT::Nullable{custom_type("DateTime")}};
  } else {
    type = timestamp;
  }
  Expression cast = make_cast(make_string_literal(text), std::move(*type));
  // The Trino family types the literal by its text (its fractional digits
  // and zone); the target's readers of the value (TO_ISO8601) need that type.
  if (form == L::ZonedForInstantsAndOffsets && c.from(kTrinoFamily)) {
    auto described = timestamp_literal_type(text);
    shared_record<ast::Cast>(cast).inferred_type = described ? DT{*described} : DT{DT::Unknown{}};
  }
  return cast;
}

Rewrite database_as_schema(Expression& node, const NormalizationContext&) {
  if (auto* d = node.get_if<K::DropDatabase>()) {
    ast::KindRecord<K::DropSchema>::type s;
    s.name = std::move(d->name);
    s.if_exists = d->if_exists;
    return Expression::make<K::DropSchema>(std::move(s));
  }
  if (auto* d = node.get_if<K::CreateDatabase>()) {
    ast::KindRecord<K::CreateSchema>::type s;
    s.name.push_back(std::move(d->name));
    s.if_not_exists = d->if_not_exists;
    return Expression::make<K::CreateSchema>(std::move(s));
  }
  return std::nullopt;
}

// A ClickHouse cast to Nullable(T) gets the type T names.
Rewrite clickhouse_nullable_cast(Expression& node, const NormalizationContext&) {
  auto* cast = node.get_if<K::Cast>();
  const auto* custom = cast ? std::get_if<DT::Custom>(&cast->to.value) : nullptr;
  if (!custom || custom->name.size() < 10 ||
      !word_equal(std::string_view(custom->name).substr(0, 9), "NULLABLE(") || custom->name.back() != ')') {
    return std::nullopt;
  }
  const std::string inner = custom->name.substr(9, custom->name.size() - 10);
  const std::string t = ascii_upper(inner);
  DT to = custom_type(inner);
  if (t == "INT" || t == "INT32" || t == "INTEGER") {
    to = DT{DT::Int{}};
  } else if (t == "INT64" || t == "BIGINT") {
    to = DT{DT::BigInt{}};
  } else if (t == "DOUBLE" || t == "FLOAT64") {
    to = DT{DT::Double{}};
  } else if (t == "STRING") {
    to = DT{DT::Text{}};
  } else if (t == "DATE") {
    to = DT{DT::Date{}};
  } else if (t == "DATETIME" || t == "DATETIME64") {
    to = DT{DT::Timestamp{}};
  }
  cast->to = std::move(to);
  return std::move(node);
}

// ARRAY_CONCAT_AGG(a) as ARRAY_FLATTEN(ARRAY_AGG(a)).
Rewrite array_concat_agg_as_flatten_call(Expression& node, const NormalizationContext&) {
  auto* a = node.get_if<K::ArrayConcatAgg>();
  if (!a) return std::nullopt;
  ast::AggFunc agg = std::move(*a);
  agg.name.reset();
  return one_arg_call("ARRAY_FLATTEN", Expression::make<K::ArrayAgg>(std::move(agg)));
}

// ARRAY_CONCAT_AGG(a) as the flattened ARRAY_AGG of the arrays that are
// not NULL, a NULL first under the first sort key.
Rewrite array_concat_agg_as_flatten_of_present(Expression& node, const NormalizationContext& c) {
  auto* a = node.get_if<K::ArrayConcatAgg>();
  if (!a) return std::nullopt;
  ast::AggFunc agg = std::move(*a);
  agg.name.reset();
  TW_TRY(Expression x, c.copy(agg.this_));
  ast::IsNull not_null;
  not_null.this_ = std::move(x);
  not_null.not_ = true;
  not_null.postfix_form = true;
  agg.filter = Expression::make<K::IsNull>(std::move(not_null));
  if (!agg.order_by.empty()) agg.order_by.front().nulls_first = true;
  ast::UnaryFunc flatten;
  flatten.this_ = Expression::make<K::ArrayAgg>(std::move(agg));
  return Expression::make<K::ArrayFlatten>(std::move(flatten));
}

Rewrite array_concat_agg_as_call(Expression& node, const NormalizationContext&) {
  auto* a = node.get_if<K::ArrayConcatAgg>();
  if (!a) return std::nullopt;
  return one_arg_call("ARRAY_CONCAT_AGG", std::move(a->this_));
}

// ------------------------------------------------------------ group C

// GENERATE_SERIES(a, b) AS s(n) for SQLite, which names the series column
// "value" and takes no column list: (SELECT value AS n FROM
// GENERATE_SERIES(a, b)) AS s.
Rewrite series_columns_for_sqlite(Expression& node, const NormalizationContext&) {
  auto* alias = node.get_if<K::Alias>();
  if (!alias || alias->column_aliases.empty()) return std::nullopt;
  const auto* series = alias->this_.get_if<K::Function>();
  if (!series || !word_equal(series->name, "GENERATE_SERIES")) return std::nullopt;
  ast::Alias value;
  value.this_ = make_column("value");
  value.alias = std::move(alias->column_aliases.front());
  ast::Select select;
  select.expressions.push_back(Expression::make<K::Alias>(std::move(value)));
  ast::From from;
  from.expressions.push_back(std::move(alias->this_));
  select.from = std::move(from);
  ast::Subquery sub;
  sub.this_ = Expression::make<K::Select>(std::move(select));
  sub.alias = std::move(alias->alias);
  sub.alias_explicit_as = true;
  return Expression::make<K::Subquery>(std::move(sub));
}

// FROM t CROSS JOIN EXPLODE(arr) AS u(x) for the Hive family: LATERAL VIEW
// EXPLODE(arr) u AS x. (UNNEST joins are the unnest transform's.) Only
// trailing joins move, so a later join still follows the rows it reads.
Rewrite explode_joins_as_lateral_views(Expression& node, const NormalizationContext&) {
  auto* select = node.get_if<K::Select>();
  if (!select) return std::nullopt;
  const auto explode_alias = [](const ast::Join& j) {
    const auto* alias = j.this_.get_if<K::Alias>();
    const auto* f = alias ? alias->this_.get_if<K::Function>() : nullptr;
    return j.kind == ast::JoinKind::Cross && !j.on && j.using_.empty() && f && word_equal(f->name, "EXPLODE");
  };
  std::size_t first = select->joins.size();
  while (first > 0 && explode_alias(select->joins[first - 1])) --first;
  if (first == select->joins.size()) return std::nullopt;
  for (std::size_t i = first; i < select->joins.size(); ++i) {
    auto& alias = select->joins[i].this_.get<K::Alias>();
    ast::LateralView view;
    view.this_ = std::move(alias.this_);
    view.table_alias = std::move(alias.alias);
    view.column_aliases = std::move(alias.column_aliases);
    view.outer = false;
    select->lateral_views.push_back(std::move(view));
  }
  select->joins.erase(select->joins.begin() + static_cast<std::ptrdiff_t>(first), select->joins.end());
  return std::move(node);
}

// A DELETE's alias, which the facts of a tree count as `TableAlias`.
constexpr KindSet kTableAliasKinds{K::TableAlias};

bool delete_alias_without_as(const Expression& node, const NormalizationContext&) {
  const auto* d = node.get_if<K::Delete>();
  return d && d->alias && !d->alias_explicit_as;
}

Rewrite delete_alias_with_as(Expression& node, const NormalizationContext& c) {
  if (!delete_alias_without_as(node, c)) return std::nullopt;
  node.get<K::Delete>().alias_explicit_as = true;
  return std::move(node);
}

// Whether the set operation's quantifier is written otherwise for the
// target: DISTINCT said where the target needs it, dropped where it reads
// none.
bool quantifier_rewritten(const Expression& node, const NormalizationContext& c) {
  if (!is_set_operation_kind(node.kind())) return false;
  const auto& u = shared_record<ast::KindRecord<K::Union>::type>(node);
  using Q = SetOperationQuantifier;
  const Q form = target_row(c).set_operation_quantifier;
  if (form == Q::DistinctWritten) return !u.all && !u.distinct;
  return u.distinct && form == Q::DistinctDropped;
}

// The forms a tree holds wherever `quantifier_rewritten` holds for the
// pair: DISTINCT written where the target drops it; a bare set operation,
// which no form names, where the target writes DISTINCT; none where the
// target keeps the quantifier as read.
std::uint32_t quantifier_forms(const NormalizationContext& c) {
  switch (target_row(c).set_operation_quantifier) {
    case SetOperationQuantifier::Kept:
      return 0;
    case SetOperationQuantifier::DistinctDropped:
      return kDistinctSetOperationForm;
    case SetOperationQuantifier::DistinctWritten:
      break;
  }
  return ~std::uint32_t{0};
}

Rewrite set_operation_quantifier(Expression& node, const NormalizationContext& c) {
  if (!quantifier_rewritten(node, c)) return std::nullopt;
  auto& u = shared_record<ast::KindRecord<K::Union>::type>(node);
  u.distinct = target_row(c).set_operation_quantifier == SetOperationQuantifier::DistinctWritten;
  return std::move(node);
}

Rewrite map_in_lower_case(Expression& node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (!f || !word_equal(f->name, "MAP") || f->name == "map") return std::nullopt;
  f->name = "map";
  return std::move(node);
}

// A generic division of integers is made a division with a fraction: the
// dividend cast to `Type`.
template <class Type>
Rewrite division_with_fraction(Expression& node, const NormalizationContext&) {
  auto* d = node.get_if<K::Div>();
  if (!d) return std::nullopt;
  d->left = make_cast(std::move(d->left), DT{Type{}});
  return std::move(node);
}

// SQLite divides integers as integers too: a generic division is made real
// unless a side is already floating (a number with a point on the right, or
// a cast to a floating type).
Rewrite division_made_real(Expression& node, const NormalizationContext&) {
  auto* d = node.get_if<K::Div>();
  if (!d || already_floating_division(*d)) return std::nullopt;
  d->left = make_cast(std::move(d->left), DT{DT::Float{std::nullopt, std::nullopt, true}});
  return std::move(node);
}

// A rewrite of one pair of dialects: the dialects read and written it
// applies to, the kinds of node it looks at and the
// rewrite, which gives nothing for a node it does not change. The rows are
// tried in order; the first rewrite that gives a node ends the step.
struct PairRule {
  // The rule's name as the rule listing spells it, after "pair.".
  std::string_view name;
  DialectSet read = DialectSet::all();
  DialectSet write = DialectSet::all();
  KindSet kinds = {};
  Rewrite (*rewrite)(Expression&, const NormalizationContext&) = nullptr;
  // The rewrite edits nothing of a node it gives nothing for.
  bool declines_untouched = false;
  // The rewrite applies between different dialects only.
  bool different_pair = false;
  // A test, read without changing anything, that holds for every node the
  // rewrite may give a node for (none: any node of its kinds); only for a
  // rewrite that declines untouched.
  bool (*may_apply)(const Expression&, const NormalizationContext&) = nullptr;
  // Kinds that the facts of a tree hold wherever `may_apply` holds, as a
  // routing row's (`NodeRow::needs`): a tree whose facts hold none of them
  // holds no node the rule changes (none: any tree may). Only with
  // `may_apply`.
  const KindSet* needs = nullptr;
  // The forms of `TreeFacts::forms` one of which the facts of a tree hold
  // wherever `may_apply` holds for the pair: none where it never holds,
  // every form where no form shows it (none given: any tree may). Only
  // with `may_apply`.
  std::uint32_t (*needs_forms)(const NormalizationContext&) = nullptr;
};

// Each row names the kinds it looks at; each row's `may_apply` is on a
// rewrite that declines untouched, so a node it rules out is left exactly
// as it came; a row with `needs` has a test.
template <std::size_t N>
constexpr bool tests_decline_untouched(const PairRule (&rules)[N]) {
  for (const PairRule& rule : rules) {
    if (rule.kinds.empty()) return false;
    if (rule.may_apply && !rule.declines_untouched) return false;
    if ((rule.needs || rule.needs_forms) && !rule.may_apply) return false;
  }
  return true;
}

// The rows of one table of pair rules as bits, a bit per row in table
// order.
using RuleBits = std::uint64_t;

// Which rows of a table may give a node, worked out from the table at
// compile time: those that admit the source, the target and the node's
// kind. A node is handed only to the rows in all three.
class RuleChoice {
 public:
  template <std::size_t N>
  constexpr explicit RuleChoice(const PairRule (&rules)[N]) {
    static_assert(N <= 64, "a table of pair rules holds at most 64 rows");
    for (std::size_t i = 0; i < N; ++i) {
      const RuleBits bit = RuleBits{1} << i;
      for (std::size_t d = 0; d < kDialectCount; ++d) {
        if (rules[i].read.contains(static_cast<DialectType>(d))) by_source_[d] |= bit;
        if (rules[i].write.contains(static_cast<DialectType>(d))) by_target_[d] |= bit;
      }
      for (std::size_t k = 0; k < kKindCount; ++k) {
        if (rules[i].kinds.has(static_cast<Kind>(k))) by_kind_[k] |= bit;
      }
      if (!rules[i].different_pair) of_equal_pair_ |= bit;
    }
  }

  RuleBits admitted(const NormalizationContext& c, Kind kind) const {
    return by_source_[static_cast<std::size_t>(c.source)] & by_target_[static_cast<std::size_t>(c.target)] &
           by_kind_[static_cast<std::size_t>(kind)] & (c.same_pair() ? of_equal_pair_ : ~RuleBits{0});
  }

 private:
  RuleBits of_equal_pair_ = 0;
  std::array<RuleBits, kDialectCount> by_source_{};
  std::array<RuleBits, kDialectCount> by_target_{};
  std::array<RuleBits, kKindCount> by_kind_{};
};

// The pair rules in the order the driver tries them; the first rule that
// gives a node ends the step.
constexpr PairRule kPairRules[] = {
    {.name = "ilike_as_call",
     .read = kGeneric,
     .write = kDrill,
     .kinds = {K::ILike},
     .rewrite = ilike_as_call},
    {.name = "short_time_format_forms",
     .read = kGeneric,
     .write = kBigQuery,
     .kinds = {K::TimeToStr},
     .rewrite = short_time_format_forms},
    {.name = "count_if_of_true",
     .read = kSnowflake,
     .write = kDuckDB,
     .kinds = {K::CountIf},
     .rewrite = count_if_of_true},
    {.name = "array_agg_filter_not_null_postfix",
     .read = kDuckDB,
     .write = kDuckDB,
     .kinds = {K::ArrayAgg},
     .rewrite = array_agg_filter_not_null_postfix},
    {.name = "not_null_postfix",
     .read = kDuckDB,
     .kinds = {K::IsNull},
     .rewrite = not_null_postfix,
     .declines_untouched = true,
     .may_apply = not_null_prefix_form},
    {.name = "one_argument_str_to_date_as_cast",
     .read = kHive,
     .write = kHive,
     .kinds = {K::Function},
     .rewrite = one_argument_str_to_date_as_cast},
    {.name = "digest_bytes_as_unhex",
     .read = kDigestBytesReaders,
     .write = kDuckDB,
     .kinds = {K::Function},
     .rewrite = digest_bytes_as_unhex},
    {.name = "digest_text_of_utf8_bytes",
     .read = kDuckDB,
     .write = kPostgres,
     .kinds = {K::Function},
     .rewrite = digest_text_of_utf8_bytes},
    {.name = "round_and_log_arguments_written_out",
     .read = kPgRedshift,
     .write = kTsqlFamily,
     .kinds = {K::Function, K::Round, K::Log},
     .rewrite = round_and_log_arguments_written_out},
    {.name = "unpadded_day_of_month",
     .read = kTeradata,
     .write = kSparkDatabricks,
     .kinds = {K::StrToDate},
     .rewrite = unpadded_day_of_month},
    {.name = "now_as_current_timestamp",
     .write = kDuckDB,
     .kinds = {K::Function},
     .rewrite = now_as_current_timestamp},
    {.name = "positional_struct_array",
     .read = kBigQuery,
     .write = kDuckDB,
     .kinds = {K::Cast},
     .rewrite = positional_struct_array},
    {.name = "select_as_struct",
     .read = kBigQuery,
     .write = kDuckDB,
     .kinds = {K::Select},
     .rewrite = select_as_struct},
    {.name = "rewrite_unnest_projections",
     .read = kUnnestProjectionSources,
     .write = kUnnestProjectionTargets,
     .kinds = {K::Select},
     .rewrite = rewrite_unnest_projections,
     .declines_untouched = true},
    {.name = "at_variables_as_parameters",
     .read = kTsqlFamily,
     .write = kHive,
     .kinds = {K::Column, K::Parameter},
     .rewrite = at_variables_as_parameters},
    {.name = "at_variables_as_session_variables",
     .read = kTsqlFamily,
     .write = kSparkDatabricks,
     .kinds = {K::Column, K::Parameter, K::DeclareItem},
     .rewrite = at_variables_as_session_variables},
    {.name = "set_variables_by_name",
     .read = kTsqlFamily,
     .write = kSparkDatabricks,
     .kinds = {K::SetStatement},
     .rewrite = set_variables_by_name},
    {.name = "dollar_variables_as_session_variables",
     .read = kSnowflake,
     .write = kSparkDatabricks,
     .kinds = {K::Parameter, K::SetStatement},
     .rewrite = dollar_variables_as_session_variables},
    {.name = "table_hints_dropped",
     .read = kTsqlFamily,
     .write = DialectSet::all().without(kTsqlFamily),
     .kinds = {K::Table, K::Update},
     .rewrite = table_hints_dropped},
    {.name = "boolean_truth_tests_folded",
     .write = kSnowflake,
     .kinds = {K::IsTrue, K::IsFalse},
     .rewrite = boolean_truth_tests_folded},
    {.name = "dotted_table_names",
     .read = kBigQuery,
     .write = DialectSet::all().without(kBigQuery),
     .kinds = {K::CreateTable},
     .rewrite = dotted_table_names},
    {.name = "subscript_from_zero",
     .read = kBigQuery,
     .write = kOneBasedSubscriptTargets,
     .kinds = {K::Subscript},
     .rewrite = subscript_from_zero},
    {.name = "not_in_unnest_as_negation",
     .read = kBigQuery,
     .write = kBigQuery,
     .kinds = {K::In},
     .rewrite = not_in_unnest_as_negation},
    {.name = "in_unnest_as_list_test",
     .read = kBigQuery,
     .write = kDuckDB,
     .kinds = {K::In},
     .rewrite = in_unnest_as_list_test},
    {.name = "in_unnest_as_subquery",
     .read = kBigQuery,
     .write = DialectSet::all().without(kBigQuery | kDuckDB),
     .kinds = {K::In},
     .rewrite = in_unnest_as_subquery},
    {.name = "length_of_bytes",
     .read = kBigQuery,
     .write = kDuckDB,
     .kinds = {K::Length},
     .rewrite = length_of_bytes},
    {.name = "series_columns_for_sqlite",
     .read = kDuckDB,
     .write = kSQLite,
     .kinds = {K::Alias},
     .rewrite = series_columns_for_sqlite},
    {.name = "explode_joins_as_lateral_views",
     .write = kHiveFamily,
     .kinds = {K::Select},
     .rewrite = explode_joins_as_lateral_views,
     .declines_untouched = true},
    {.name = "timestamp_literal",
     .kinds = {K::Literal},
     .rewrite = timestamp_literal,
     .declines_untouched = true,
     .different_pair = true,
     .may_apply = is_timestamp_literal},
    {.name = "delete_alias_with_as",
     .write = kPgRedshift,
     .kinds = {K::Delete},
     .rewrite = delete_alias_with_as,
     .declines_untouched = true,
     .may_apply = delete_alias_without_as,
     .needs = &kTableAliasKinds},
    {.name = "set_operation_quantifier",
     .kinds = {K::Union, K::Intersect, K::Except},
     .rewrite = set_operation_quantifier,
     .declines_untouched = true,
     .may_apply = quantifier_rewritten,
     .needs_forms = quantifier_forms},
    {.name = "map_in_lower_case", .write = kClickHouse, .kinds = {K::Function}, .rewrite = map_in_lower_case},
    {.name = "database_as_schema",
     .write = kDuckDB,
     .kinds = {K::DropDatabase, K::CreateDatabase},
     .rewrite = database_as_schema},
    {.name = "clickhouse_nullable_cast",
     .read = kClickHouse,
     .write = DialectSet::all().without(kClickHouse),
     .kinds = {K::Cast},
     .rewrite = clickhouse_nullable_cast},
    {.name = "array_concat_agg_as_flatten_call",
     .write = kSnowflake,
     .kinds = {K::ArrayConcatAgg},
     .rewrite = array_concat_agg_as_flatten_call},
    {.name = "array_concat_agg_as_flatten_of_present",
     .write = kDuckDB,
     .kinds = {K::ArrayConcatAgg},
     .rewrite = array_concat_agg_as_flatten_of_present},
    {.name = "array_concat_agg_as_call",
     .write = DialectSet::all().without(kBigQuery | kSnowflake | kDuckDB),
     .kinds = {K::ArrayConcatAgg},
     .rewrite = array_concat_agg_as_call},
    {.name = "division_with_double_fraction",
     .read = kGeneric,
     .write = kGenericDivisionDouble,
     .kinds = {K::Div},
     .rewrite = division_with_fraction<DT::Double>},
    {.name = "division_with_float_fraction",
     .read = kGeneric,
     .write = kTsqlFamily,
     .kinds = {K::Div},
     .rewrite = division_with_fraction<DT::Float>},
    {.name = "division_made_real",
     .read = kGeneric,
     .write = kSQLite,
     .kinds = {K::Div},
     .rewrite = division_made_real},
};

constexpr RuleChoice kPairRuleChoice(kPairRules);
static_assert(tests_decline_untouched(kPairRules));

bool pair_rule_admits(const PairRule& rule, const NormalizationContext& c) {
  return c.from(rule.read) && c.to(rule.write) && !(rule.different_pair && c.same_pair());
}

// Whether a rule admitting the pair changes only trees whose facts hold
// some kind or form (`PairRule::needs`, `PairRule::needs_forms`).
bool rule_needs_facts(const PairRule& rule, const NormalizationContext& c) {
  return rule.needs || (rule.needs_forms && rule.needs_forms(c) != ~std::uint32_t{0});
}

}  // namespace

std::vector<std::string> pair_rules_of_pair(DialectType read, DialectType write) {
  std::vector<std::string> names;
  if (!source_argument_kinds(NormalizationContext{false, read, write, nullptr}).empty())
    names.emplace_back("pair.source_arguments");
  for (const PairRule& rule : kPairRules) {
    if (!rule.read.contains(read) || !rule.write.contains(write)) continue;
    if (rule.different_pair && read == write) continue;
    names.push_back("pair." + std::string(rule.name));
  }
  return names;
}

namespace norm {

Rewrite first_pair_rewrite(Expression& node, const NormalizationContext& c, bool& tried, ChangeTrace* trace) {
  for (RuleBits bits = kPairRuleChoice.admitted(c, node.kind()); bits != 0; bits &= bits - 1) {
    const PairRule& rule = kPairRules[static_cast<std::size_t>(std::countr_zero(bits))];
    tried = tried || !rule.declines_untouched;
    if (Rewrite r = rule.rewrite(node, c)) {
      if (trace && r->ok()) trace->rule("pair." + std::string(rule.name));
      return r;
    }
  }
  return std::nullopt;
}

bool pair_rule_may_apply(const Expression& node, const NormalizationContext& c) {
  for (RuleBits bits = kPairRuleChoice.admitted(c, node.kind()); bits != 0; bits &= bits - 1) {
    const PairRule& rule = kPairRules[static_cast<std::size_t>(std::countr_zero(bits))];
    if (!rule.may_apply || rule.may_apply(node, c)) return true;
  }
  return false;
}

KindSet pair_rule_kinds(const NormalizationContext& c, PairRuleKinds which) {
  KindSet out;
  for (const PairRule& rule : kPairRules) {
    if (!pair_rule_admits(rule, c)) continue;
    if (which == PairRuleKinds::NotNeedingFacts && rule_needs_facts(rule, c)) continue;
    if (which == PairRuleKinds::ButTimestampLiteral && rule.rewrite == timestamp_literal) continue;
    out = out | rule.kinds;
  }
  return out;
}

RuleNeeds pair_rule_needs(const NormalizationContext& c, Kind kind) {
  RuleNeeds out;
  for (const PairRule& rule : kPairRules) {
    if (!rule_needs_facts(rule, c) || !pair_rule_admits(rule, c) || !rule.kinds.has(kind)) continue;
    out.any = true;
    if (rule.needs) out.kinds = out.kinds | *rule.needs;
    // Every form: the forms tell nothing of where the rule applies.
    if (const std::uint32_t forms = rule.needs_forms ? rule.needs_forms(c) : 0; forms != ~std::uint32_t{0})
      out.forms |= forms;
  }
  return out;
}

}  // namespace norm
}  // namespace tarnwick
