// The entry and the per-node driver of cross-dialect normalization. The
// driver tries, in a fixed order, the small rewrites it makes itself (keyed
// by the dialect pair and the node kind), then routes the node to one
// category normalizer with a rule code; the first rule that applies ends
// the call.
#include "normalization/normalize.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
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
#include "normalization/categories.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/one_row_table.h"
#include "normalization/operators.h"
#include "normalization/operators_internal.h"
#include "normalization/routing.h"
#include "normalization/source_arguments.h"
#include "normalization/type_names.h"
#include "normalization/unnest_projections.h"
#include "stack.h"
#include "text.h"
#include "transforms/change_trace.h"
#include "transforms/engine.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/childless_kinds.h"
#include "tree/kind_set.h"
#include "tree/kinds_below.h"
#include "tree/node_queries.h"
#include "tree/visit.h"

namespace tarnwick {

using K = Kind;
using DT = ast::DataType;
using namespace norm;

namespace {

// A rewrite that applies gives its replacement (or an error); nullopt lets
// the node pass on to the next rule.
using Rewrite = std::optional<Result<Expression>>;

// Hands `node` to the normalizer of `route`. With a trace, a rule that gives
// back a node other than it was handed is recorded by its listed name.
Result<Expression> run_route_traced(Route route, Expression node, const NormalizationContext& c,
                                    ChangeTrace* trace) {
  if (!trace) return run_route(route, std::move(node), c);
  const Expression before = node;
  Result<Expression> out = run_route(route, std::move(node), c);
  if (out.ok() && !(*out == before)) trace->rule(route_name(route));
  return out;
}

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

// A rewrite of one pair of dialects: the dialects read and written it
// applies to, the kinds of node it looks at (none: every kind) and the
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

// Each row's `may_apply` is on a rewrite that declines untouched, so a node
// it rules out is left exactly as it came; a row with `needs` has a test.
template <std::size_t N>
constexpr bool tests_decline_untouched(const PairRule (&rules)[N]) {
  for (const PairRule& rule : rules) {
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
        if (rules[i].kinds.empty() || rules[i].kinds.has(static_cast<Kind>(k))) by_kind_[k] |= bit;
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

constexpr PairRule kPairRulesFirst[] = {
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
};

constexpr RuleChoice kPairRulesFirstChoice(kPairRulesFirst);
static_assert(tests_decline_untouched(kPairRulesFirst));

// The first rewrite of `rules` that `choice` admits for the pair and the
// node's kind and that gives a node. A rewrite that gives nothing leaves
// the node's kind as it was. `tried` is set when a rewrite was asked that
// may edit a node it gives nothing for. With a trace, the rule that gave a
// node is recorded.
Rewrite first_pair_rewrite(std::span<const PairRule> rules, const RuleChoice& choice, Expression& node,
                           const NormalizationContext& c, bool& tried, ChangeTrace* trace) {
  for (RuleBits bits = choice.admitted(c, node.kind()); bits != 0; bits &= bits - 1) {
    const PairRule& rule = rules[static_cast<std::size_t>(std::countr_zero(bits))];
    tried = tried || !rule.declines_untouched;
    if (Rewrite r = rule.rewrite(node, c)) {
      if (trace && r->ok()) trace->rule("pair." + std::string(rule.name));
      return r;
    }
  }
  return std::nullopt;
}

// Whether a rewrite of `rules` that `choice` admits may give a node for
// `node`, read without changing anything.
bool pair_rule_may_apply(std::span<const PairRule> rules, const RuleChoice& choice, const Expression& node,
                         const NormalizationContext& c) {
  for (RuleBits bits = choice.admitted(c, node.kind()); bits != 0; bits &= bits - 1) {
    const PairRule& rule = rules[static_cast<std::size_t>(std::countr_zero(bits))];
    if (!rule.may_apply || rule.may_apply(node, c)) return true;
  }
  return false;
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

// ------------------------------------------------------------ NULL placement for MySQL

// The owners of an ORDER BY whose NULL placement MySQL targets keep by an
// extra sort key (a set operation's key names the output column as its
// element does); the other ordering lists only lose the NULLS clause.
constexpr KindSet kSortKeyOwners{K::Select, K::Subquery, K::Union, K::Intersect, K::Except};

// A sort key that is never NULL needs no NULL key of its own: a number,
// string or truth literal, or a CASE whose every result and ELSE is one
// (the NULL keys this rewrite and the DISTINCT ON rewrite build).
bool never_null_key(const Expression& e) {
  if (e.is(K::Boolean)) return true;
  if (e.is(K::Literal)) return true;
  const auto* cs = e.get_if<K::Case>();
  if (!cs || !cs->else_ || cs->operand) return false;
  const auto plain = [](const Expression& x) { return x.is(K::Boolean) || x.is(K::Literal); };
  if (!plain(*cs->else_)) return false;
  for (const auto& when : cs->whens) {
    if (!plain(std::get<1>(when))) return false;
  }
  return true;
}

// Whether `key` is the NULL key this rewrite puts before `x`: a list that
// already has it (a second visit of the same list) gets no second one.
bool is_null_key_of(const ast::Ordered& key, const Expression& x) {
  const auto* cs = key.this_.get_if<K::Case>();
  if (!cs || cs->whens.size() != 1 || cs->operand) return false;
  const auto* test = std::get<0>(cs->whens.front()).get_if<K::IsNull>();
  return test && !test->not_ && same_tree(test->this_, x);
}

// The first SELECT of a query: the one that names a set operation's
// output columns.
const ast::Select* first_select(const Expression& query) {
  const Expression* x = &query;
  while (true) {
    if (const auto* sub = x->get_if<K::Subquery>()) {
      x = &sub->this_;
    } else if (const auto* a = x->get_if<K::Annotated>()) {
      x = &a->this_;
    } else if (const auto* u = x->get_if<K::Union>()) {
      x = &u->left;
    } else if (const auto* i = x->get_if<K::Intersect>()) {
      x = &i->left;
    } else if (const auto* e = x->get_if<K::Except>()) {
      x = &e->left;
    } else {
      return x->get_if<K::Select>();
    }
  }
}

// The names of the columns a lone star of `select` gives, where its one
// FROM item shows them: the column list of its alias (which may name the
// first columns only), or the names a derived table's first SELECT gives
// every item (as the series rewrites write it). None for a table without
// such a list, a join or an item without a name.
struct StarColumns {
  std::vector<ast::Identifier> names;
  bool all = false;  // whether `names` are all the columns
};

std::optional<StarColumns> star_columns(const ast::Select& select) {
  if (!select.from || select.from->expressions.size() != 1 || !select.joins.empty() ||
      !select.lateral_views.empty())
    return std::nullopt;
  const Expression& item = select.from->expressions.front();
  if (const auto* alias = item.get_if<K::Alias>(); alias && !alias->column_aliases.empty())
    return StarColumns{alias->column_aliases};
  const auto* derived = item.get_if<K::Subquery>();
  if (!derived) return std::nullopt;
  if (!derived->column_aliases.empty()) return StarColumns{derived->column_aliases};
  const ast::Select* inner = first_select(derived->this_);
  if (!inner) return std::nullopt;
  StarColumns out{{}, true};
  for (const Expression& x : inner->expressions) {
    if (const auto* alias = x.get_if<K::Alias>()) {
      out.names.push_back(alias->alias);
    } else if (const auto* column = x.get_if<K::Column>(); column && column->name.name != "*") {
      out.names.push_back(column->name);
    } else {
      return std::nullopt;
    }
  }
  return out;
}

bool is_star(const Expression& item) {
  const auto* column = item.get_if<K::Column>();
  return item.is(K::Star) || (column && column->name.name == "*");
}

// A star that gives every column as it is (no EXCLUDE, REPLACE or RENAME).
bool is_plain_star(const Expression& item) {
  const auto* star = item.get_if<K::Star>();
  if (!star) return is_star(item);
  return !star->except && !star->replace && !star->rename;
}

// What a positional ORDER BY element of `owner` sorts by, as a key can
// name it: a SELECT's item, a set operation's output column by the name
// its first SELECT gives it; the element itself where it is no position.
// A lone star's position names the column the FROM item shows there.
// None where a star whose columns are not shown comes before the item or
// the item has no such name.
std::optional<Expression> positional_sort_key(const Expression& owner, const Expression& element) {
  // A number that is no position is a constant key, never NULL.
  const std::string* digits = number_text(element);
  if (!digits || digits->empty() || digits->size() > 6) return element;
  std::size_t position = 0;
  for (char ch : *digits) {
    if (ch < '0' || ch > '9') return element;
    position = position * 10 + static_cast<std::size_t>(ch - '0');
  }
  // A parenthesised query's ORDER BY names its output columns, as a set
  // operation's does.
  const bool set_operation =
      owner.is(K::Union) || owner.is(K::Intersect) || owner.is(K::Except) || owner.is(K::Subquery);
  const ast::Select* select = set_operation ? first_select(owner) : owner.get_if<K::Select>();
  if (!select) return std::nullopt;
  if (select->expressions.size() == 1 && is_plain_star(select->expressions.front())) {
    const std::optional<StarColumns> columns = star_columns(*select);
    if (!columns) return std::nullopt;
    if (position == 0) return element;
    if (position > columns->names.size())
      return columns->all ? std::optional<Expression>(element) : std::nullopt;
    ast::Column name;
    name.name = columns->names[position - 1];
    return Expression::make<K::Column>(std::move(name));
  }
  if (position == 0 || position > select->expressions.size()) return element;
  for (std::size_t i = 0; i < position; ++i) {
    if (is_star(select->expressions[i])) return std::nullopt;
  }
  const Expression& item = select->expressions[position - 1];
  const auto* alias = item.get_if<K::Alias>();
  const Expression& value = alias ? alias->this_ : item;
  // A literal is never NULL: it needs no key.
  if (never_null_key(value)) return value;
  // A SELECT sorts by the item's expression itself (a DISTINCT one by the
  // alias, which names what it selects).
  if (!set_operation && !(alias && select->distinct)) return value;
  if (alias) {
    ast::Column name;
    name.name = alias->alias;
    return Expression::make<K::Column>(std::move(name));
  }
  if (const auto* column = item.get_if<K::Column>()) {
    ast::Column name;
    name.name = column->name;
    return Expression::make<K::Column>(std::move(name));
  }
  return std::nullopt;
}

// What an ORDER BY element of a SELECT that names an alias of its own
// items sorts by, for the NULL key: the aliased value, where it holds an
// aggregate (MySQL refuses the alias of one inside an expression:
// "reference to group function"); None for any other element.
// A DISTINCT SELECT keeps the alias, as a positional element does.
std::optional<Expression> aliased_aggregate_sort_key(const Expression& owner, const Expression& element) {
  const auto* select = owner.get_if<K::Select>();
  const auto* column = element.get_if<K::Column>();
  if (!select || select->distinct || !column || column->table) return std::nullopt;
  for (const Expression& item : select->expressions) {
    const auto* alias = item.get_if<K::Alias>();
    if (!alias || !word_equal(alias->alias.name, column->name.name)) continue;
    bool grouped = false;
    walk_tree(alias->this_, [&](const Expression& node) {
      // A subquery's aggregates are its own, a window's are computed per row.
      if (node.is(K::Subquery) || is_query_kind(node.kind()) || node.is(K::WindowFunction))
        return WalkStep::SkipChildren;
      if (!is_aggregate_kind(node.kind())) return WalkStep::Continue;
      grouped = true;
      return WalkStep::Stop;
    });
    if (!grouped) return std::nullopt;
    return alias->this_;
  }
  return std::nullopt;
}

// MySQL has no NULLS FIRST/LAST: where the placement the source asks for
// (written, or its default when the dialects differ) is not MySQL's own, a
// key CASE WHEN x IS NULL THEN 1 ELSE 0 END goes before the element,
// descending for NULLs first; every element then loses its NULLS clause.
// A positional element's x is what its position names in `owner`; where
// that cannot be named, the placement is refused. An element naming the
// alias of an item that holds an aggregate has that item's value as its x.
Status place_nulls_for_mysql(std::vector<ast::Ordered>& items, bool add_keys, const NormalizationContext& c,
                             const Expression* owner = nullptr) {
  std::vector<ast::Ordered> out;
  out.reserve(items.size());
  for (ast::Ordered& o : items) {
    std::optional<bool> wanted = o.nulls_first;
    if (!wanted && !c.same_pair() && !source_row(c).nulls_placed_by_key_type)
      wanted = default_nulls_first(c.source, o.desc);
    const bool positional = number_text(o.this_) != nullptr;
    if (add_keys && wanted && *wanted != default_nulls_first(c.target, o.desc) && (!positional || owner)) {
      std::optional<Expression> named;
      if (positional) {
        named = positional_sort_key(*owner, o.this_);
        if (!named) {
          return refusal(c, *wanted ? "'NULLS FIRST' of a position that names no column"
                                    : "'NULLS LAST' of a position that names no column");
        }
      } else if (owner) {
        named = aliased_aggregate_sort_key(*owner, o.this_);
      }
      const Expression& key = named ? *named : o.this_;
      if (!never_null_key(key) && !(!out.empty() && is_null_key_of(out.back(), key))) {
        TW_TRY(Expression x, c.copy(key));
        ast::Case cs;
        cs.whens.emplace_back(make_is_null(std::move(x)), make_number_literal(std::int64_t{1}));
        cs.else_ = make_number_literal(std::int64_t{0});
        ast::Ordered null_key;
        null_key.this_ = Expression::make<K::Case>(std::move(cs));
        null_key.desc = *wanted;
        out.push_back(std::move(null_key));
      }
    }
    o.nulls_first.reset();
    out.push_back(std::move(o));
  }
  items = std::move(out);
  return {};
}

// The rule of each element of an ORDER BY list (explicit NULL
// placement, for other targets than MySQL), applied where the element
// stands. `routed` is set when a rule took an element; the rules set its
// flags alone, so the nodes of the tree stay the ones it had.
void order_items(std::vector<ast::Ordered>& items, const NormalizationContext& c, bool& routed,
                 ChangeTrace* trace) {
  for (ast::Ordered& o : items) {
    const std::optional<bool> was = o.nulls_first;
    const Route r = settle_sort_key(o, c);
    if (r.category == Category::None) continue;
    routed = true;
    if (trace && o.nulls_first != was) trace->rule(route_name(r));
  }
}

// The windows a SELECT names in its WINDOW clause.
std::vector<ast::NamedWindow>* named_windows(Expression& node) {
  auto* s = node.get_if<K::Select>();
  return s && s->windows ? &*s->windows : nullptr;
}

// The elements of the node's own `order_by` field, when it holds any: an
// ORDER BY clause (`clause`) or the ordering of a call.
struct OwnOrder {
  std::vector<ast::Ordered>* items = nullptr;
  bool clause = false;
};

OwnOrder own_order_by(Expression& node) {
  return with_record(node, [](auto& record) -> OwnOrder {
    if constexpr (requires { record.order_by; }) {
      using Field = std::remove_cvref_t<decltype(record.order_by)>;
      if constexpr (std::is_same_v<Field, std::optional<ast::OrderBy>>) {
        return {record.order_by ? &record.order_by->expressions : nullptr, true};
      } else if constexpr (std::is_same_v<Field, std::vector<ast::Ordered>>) {
        return {&record.order_by, false};
      } else if constexpr (std::is_same_v<Field, std::optional<std::vector<ast::Ordered>>>) {
        return {record.order_by ? &*record.order_by : nullptr, false};
      } else {
        return {};
      }
    } else {
      return {};
    }
  });
}

// Whether a record has the `order_by` field `own_order_by` reads.
template <class Record>
constexpr bool has_own_order_by() {
  if constexpr (std::is_void_v<Record>) {
    return false;
  } else if constexpr (requires(Record & r) { r.order_by; }) {
    using Field = std::remove_cvref_t<decltype(std::declval<Record&>().order_by)>;
    return std::is_same_v<Field, std::optional<ast::OrderBy>> ||
           std::is_same_v<Field, std::vector<ast::Ordered>> ||
           std::is_same_v<Field, std::optional<std::vector<ast::Ordered>>>;
  } else {
    return false;
  }
}

// The kinds that may own an ORDER BY list: those with an `order_by` field,
// window functions and SELECT (its WINDOW clause).
constexpr auto kHasOwnOrderBy = []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<bool, sizeof...(I)>{
      has_own_order_by<typename ast::KindRecord<static_cast<Kind>(I)>::type>()...};
}
(std::make_index_sequence<kKindCount>{});

constexpr KindSet kOrderListOwners = [] {
  KindSet owners{K::WindowFunction, K::Select};
  for (std::size_t k = 0; k < kKindCount; ++k) {
    if (kHasOwnOrderBy[k]) owners.add(static_cast<Kind>(k));
  }
  return owners;
}();

// The ORDER BY lists a node owns: its own ORDER BY, the ordering of an
// aggregate, the window of a window function, the windows of a WINDOW
// clause. `routed` is set when a rule took an element (the others stay as
// they were).
void order_lists(Expression& node, const NormalizationContext& c, bool& routed, ChangeTrace* trace) {
  if (const OwnOrder own = own_order_by(node); own.items) order_items(*own.items, c, routed, trace);
  if (auto* w = node.get_if<K::WindowFunction>()) order_items(w->over.order_by, c, routed, trace);
  if (auto* windows = named_windows(node)) {
    for (ast::NamedWindow& w : *windows) order_items(w.spec.order_by, c, routed, trace);
  }
}

// Whether `order_lists` would route an element of the node's lists, read
// without changing anything.
bool order_lists_may_change(Expression& node, const NormalizationContext& c) {
  const auto any_routed = [&](const std::vector<ast::Ordered>& items) {
    return std::any_of(items.begin(), items.end(),
                       [&](const ast::Ordered& o) { return sort_key_may_route(o, c); });
  };
  if (const OwnOrder own = own_order_by(node); own.items && any_routed(*own.items)) return true;
  if (const auto* w = node.get_if<K::WindowFunction>(); w && any_routed(w->over.order_by)) return true;
  if (auto* windows = named_windows(node)) {
    for (const ast::NamedWindow& w : *windows) {
      if (any_routed(w.spec.order_by)) return true;
    }
  }
  return false;
}

Status mysql_null_placement(Expression& node, const NormalizationContext& c) {
  const bool keys = kSortKeyOwners.has(node.kind()) || node.is(K::WindowFunction);
  if (const OwnOrder own = own_order_by(node); own.items) {
    TW_CHECK(place_nulls_for_mysql(*own.items, own.clause && keys, c, &node));
  }
  if (auto* w = node.get_if<K::WindowFunction>()) TW_CHECK(place_nulls_for_mysql(w->over.order_by, true, c));
  if (auto* windows = named_windows(node)) {
    for (ast::NamedWindow& w : *windows) TW_CHECK(place_nulls_for_mysql(w.spec.order_by, true, c));
  }
  return {};
}

// ------------------------------------------------------------ the driver

// The text argument of LOWER, UPPER, TRIM, LTRIM, RTRIM and REVERSE, and
// with `lengths` of the character and byte lengths, for a node of those
// calls; nullptr for any other node.
Expression* text_call_argument(Expression& node, bool lengths) {
  switch (node.kind()) {
    case K::Length:
    case K::ByteLength:
      return lengths ? &shared_record<ast::UnaryFunc>(node).this_ : nullptr;
    case K::Upper:
    case K::Lower:
    case K::LTrim:
    case K::RTrim:
    case K::Reverse:
      return &shared_record<ast::UnaryFunc>(node).this_;
    case K::Trim:
      return &node.get<K::Trim>().this_;
    case K::Function: {
      auto& f = node.get<K::Function>();
      if (f.args.empty() || !f.qualified_name.empty()) return nullptr;
      const bool text_call = word_equal(f.name, "LTRIM") || word_equal(f.name, "RTRIM") ||
                             word_equal(f.name, "REVERSE") || word_equal(f.name, "TRIM_ORACLE");
      const bool length_call = lengths && f.args.size() == 1 &&
                               (word_equal(f.name, "OCTET_LENGTH") || word_equal(f.name, "LENGTHB"));
      return text_call || length_call ? &f.args[0] : nullptr;
    }
    default:
      return nullptr;
  }
}

// What the text shows the argument of a text call to be: a value whose
// text the call reads (a number or a date literal, arithmetic, a cast to a
// type that is neither a text nor bytes, a call that gives a number or a
// date), a truth value (a comparison, a test, TRUE), or nothing known (a
// column, a parameter, a string, a text call, anything else).
// This is not `infer_numeric_kind` (helpers.h), which asks which class of
// number a numeric expression has and knows none where an operand's class
// is not shown: here only "not a text" matters, so arithmetic of columns is
// a value whatever its class, dates and truth values count too, and a hex
// literal shows nothing (MySQL reads 0x41 in a text call as the string 'A').
enum class ShownValue : std::uint8_t { Unknown, Value, Truth };

// Of a cast to the type: a number's, a date's or a time's type is a value,
// BOOLEAN a truth value; a text, bytes or any other type shows nothing.
ShownValue shown_value_of_type(const ast::DataType& to) {
  using DT = ast::DataType;
  if (to.is<DT::Boolean>()) return ShownValue::Truth;
  if (numeric_kind_of_type(to) != NumericKind::Unknown || to.is<DT::Date>() || to.is<DT::Time>() ||
      to.is<DT::Timestamp>() || to.is<DT::UInt8>() || to.is<DT::UInt16>() || to.is<DT::UInt32>() ||
      to.is<DT::UInt64>())
    return ShownValue::Value;
  const auto* custom = to.get_if<DT::Custom>();
  const bool value = custom && (word_equal(custom->name, "SIGNED") || word_equal(custom->name, "UNSIGNED") ||
                                word_equal(custom->name, "DATETIME"));
  return value ? ShownValue::Value : ShownValue::Unknown;
}

ShownValue shown_value(const Expression& e) {
  static constexpr KindSet kArithmetic{K::Add,
                                       K::Sub,
                                       K::Mul,
                                       K::Div,
                                       K::IntDiv,
                                       K::Mod,
                                       K::Neg,
                                       K::BitwiseAnd,
                                       K::BitwiseOr,
                                       K::BitwiseXor,
                                       K::BitwiseNot,
                                       K::BitwiseLeftShift,
                                       K::BitwiseRightShift};
  static constexpr KindSet kNumberCalls{K::Abs,   K::Round,   K::Floor,  K::Ceil,       K::Sign,
                                        K::Sqrt,  K::Exp,     K::Ln,     K::Log,        K::Count,
                                        K::Sum,   K::Avg,     K::Length, K::ByteLength, K::StrPosition,
                                        K::Ascii, K::Unicode, K::Power,  K::Rand,       K::Pi};
  static constexpr KindSet kDateCalls{K::Year,
                                      K::Quarter,
                                      K::Month,
                                      K::Week,
                                      K::Day,
                                      K::DayOfMonth,
                                      K::DayOfWeek,
                                      K::DayOfYear,
                                      K::WeekOfYear,
                                      K::Hour,
                                      K::Minute,
                                      K::Second,
                                      K::Extract,
                                      K::CurrentDate,
                                      K::CurrentTime,
                                      K::CurrentTimestamp,
                                      K::CurrentDatetime,
                                      K::DateAdd,
                                      K::DateSub,
                                      K::DateDiff,
                                      K::DateTrunc,
                                      K::TimestampTrunc,
                                      K::TimestampAdd,
                                      K::TimestampDiff,
                                      K::TimeAdd,
                                      K::LastDay,
                                      K::StrToDate,
                                      K::StrToTime,
                                      K::UnixToTime,
                                      K::TimeToUnix,
                                      K::TsOrDsToDate,
                                      K::UnixTimestamp};

  static constexpr KindSet kTruths{
      K::Eq,      K::Neq,    K::Gt,         K::Gte,         K::Lt,    K::Lte,     K::And,    K::Or,
      K::Not,     K::Is,     K::In,         K::Like,        K::ILike, K::Between, K::Exists, K::RegexpLike,
      K::Boolean, K::IsNull, K::NullSafeEq, K::NullSafeNeq, K::Xor,   K::IsTrue,  K::IsFalse};
  // The calls of those kept by name.
  static constexpr std::string_view kValueCallNames[] = {"ABS",
                                                         "BIT_COUNT",
                                                         "CEIL",
                                                         "CEILING",
                                                         "CHAR_LENGTH",
                                                         "CRC32",
                                                         "CURDATE",
                                                         "CURRENT_TIMESTAMP",
                                                         "CURTIME",
                                                         "DATEDIFF",
                                                         "DAYOFWEEK",
                                                         "DAYOFYEAR",
                                                         "FLOOR",
                                                         "INSTR",
                                                         "JULIANDAY",
                                                         "LOCALTIMESTAMP",
                                                         "LOCATE",
                                                         "LOG10",
                                                         "LOG2",
                                                         "MOD",
                                                         "NOW",
                                                         "OCTET_LENGTH",
                                                         "ORD",
                                                         "PI",
                                                         "POW",
                                                         "POWER",
                                                         "ROUND",
                                                         "SIGN",
                                                         "SQRT",
                                                         "SYSDATE",
                                                         "TO_DAYS",
                                                         "TRUNCATE",
                                                         "UNIX_TIMESTAMP",
                                                         "WEEK",
                                                         "WEEKDAY",
                                                         "YEARWEEK"};
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (const auto* lit = x->get_if<K::Literal>()) {
    using L = ast::Literal;
    const bool value = lit->is<L::Number>() || lit->is<L::Date>() || lit->is<L::Time>() ||
                       lit->is<L::Timestamp>() || lit->is<L::Datetime>();
    return value ? ShownValue::Value : ShownValue::Unknown;
  }
  if (const ast::Cast* cast = cast_record(*x)) return shown_value_of_type(cast->to);
  if (kTruths.has(x->kind())) return ShownValue::Truth;
  if ((kArithmetic | kNumberCalls | kDateCalls).has(x->kind())) return ShownValue::Value;
  // A searched CASE whose results are all numbers or dates the text shows
  // (a missing ELSE is NULL): the clock of a number, a bound's index.
  if (const auto* c = x->get_if<K::Case>(); c && !c->operand && !c->whens.empty()) {
    const auto value = [](const Expression& r) {
      return r.is(K::Null) || shown_value(r) == ShownValue::Value;
    };
    const bool all = std::ranges::all_of(c->whens, [&](const auto& w) { return value(std::get<1>(w)); }) &&
                     (!c->else_ || value(*c->else_));
    return all ? ShownValue::Value : ShownValue::Unknown;
  }
  if (const auto* f = x->get_if<K::Function>(); f && f->qualified_name.empty()) {
    const bool value =
        std::ranges::any_of(kValueCallNames, [&](std::string_view n) { return word_equal(f->name, n); });
    return value ? ShownValue::Value : ShownValue::Unknown;
  }
  return ShownValue::Unknown;
}

// The kinds of the text calls whose argument the step below may cast.
constexpr KindSet kTextCallKinds{K::Upper,   K::Lower,  K::Trim,       K::LTrim,   K::RTrim,
                                 K::Reverse, K::Length, K::ByteLength, K::Function};

// A source whose text calls read a number or a date as its text, for a
// target whose calls take a text only: an argument the text shows to be
// a number, a date or a truth value is cast to VARCHAR, which gives the
// text the source reads (LOWER(price * 2) of DECIMAL(10, 2) values is
// '25.00' on both; a whole DOUBLE aside, which DuckDB writes with a
// fraction). A column or a parameter of a type the text does not show is
// kept as written. The rules after the step read the call with the cast
// argument.
bool text_calls_cast_arguments(const NormalizationContext& c) {
  return !c.same_pair() && source_row(c).text_calls_read_values_as_text &&
         target_row(c).text_calls_take_text_only;
}

// The argument of a text call that the step casts: one the text shows to
// be a number, a date or a truth value; nullptr for any other node and for
// an argument that may be a text (a column whose type the text does not
// show is kept as written, as a division of columns is).
Expression* argument_to_cast(Expression& node, const NormalizationContext& c) {
  Expression* arg = text_call_argument(node, target_row(c).lengths_take_text_only);
  return arg && shown_value(*arg) != ShownValue::Unknown ? arg : nullptr;
}

// The text the source's call reads of the argument: a number's or a date's
// is its cast to VARCHAR; a truth value reads as 1 or 0, where the
// targets write true and false.
Expression argument_as_text(Expression arg) {
  if (shown_value(arg) == ShownValue::Truth)
    arg = make_cast(std::move(arg), ast::DataType{ast::DataType::Int{}});
  return make_cast(std::move(arg), ast::DataType{ast::DataType::VarChar{}});
}

// The driver's rewrites after the first pair rules, in order.
constexpr PairRule kPairSteps[] = {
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

constexpr RuleChoice kPairStepsChoice(kPairSteps);
static_assert(tests_decline_untouched(kPairSteps));

}  // namespace

std::vector<std::string> pair_rules_of_pair(DialectType read, DialectType write) {
  std::vector<std::string> names;
  if (!source_argument_kinds(NormalizationContext{false, read, write, nullptr}).empty())
    names.emplace_back("pair.source_arguments");
  for (const std::span<const PairRule> rules :
       {std::span<const PairRule>(kPairRulesFirst), std::span<const PairRule>(kPairSteps)}) {
    for (const PairRule& rule : rules) {
      if (!rule.read.contains(read) || !rule.write.contains(write)) continue;
      if (rule.different_pair && read == write) continue;
      names.push_back("pair." + std::string(rule.name));
    }
  }
  return names;
}

namespace {

constexpr KindSet kEveryKind = [] {
  KindSet every;
  for (std::size_t k = 0; k < kKindCount; ++k) every.add(static_cast<Kind>(k));
  return every;
}();

bool pair_rule_admits(const PairRule& rule, const NormalizationContext& c) {
  return c.from(rule.read) && c.to(rule.write) && !(rule.different_pair && c.same_pair());
}

// Whether a rule admitting the pair changes only trees whose facts hold
// some kind or form (`PairRule::needs`, `PairRule::needs_forms`).
bool rule_needs_facts(const PairRule& rule, const NormalizationContext& c) {
  return rule.needs || (rule.needs_forms && rule.needs_forms(c) != ~std::uint32_t{0});
}

// The kinds of the rules of `rules` that admit the pair, but the rule whose
// rewrite is `left_out` (if any), and with `needing` false the rules that
// need kinds or forms of the tree (`rule_needs_facts`).
KindSet pair_rule_kinds(std::span<const PairRule> rules, const NormalizationContext& c,
                        Rewrite (*left_out)(Expression&, const NormalizationContext&) = nullptr,
                        bool needing = true) {
  KindSet out;
  for (const PairRule& rule : rules) {
    if (!pair_rule_admits(rule, c) || (!needing && rule_needs_facts(rule, c))) continue;
    if (left_out && rule.rewrite == left_out) continue;
    out = out | (rule.kinds.empty() ? kEveryKind : rule.kinds);
  }
  return out;
}

// What the rules of both tables that need kinds or forms of the tree
// (`rule_needs_facts`) and admit the pair and a node of `kind` need: the
// kinds, the forms, and whether there is such a rule.
struct RuleNeeds {
  KindSet kinds;
  std::uint32_t forms = 0;
  bool any = false;
};

RuleNeeds pair_rule_needs(const NormalizationContext& c, Kind kind) {
  RuleNeeds out;
  for (const std::span<const PairRule> rules :
       {std::span<const PairRule>(kPairRulesFirst), std::span<const PairRule>(kPairSteps)}) {
    for (const PairRule& rule : rules) {
      if (!rule_needs_facts(rule, c) || !pair_rule_admits(rule, c) || !rule.kinds.has(kind)) continue;
      out.any = true;
      if (rule.needs) out.kinds = out.kinds | *rule.needs;
      // Every form: the forms tell nothing of where the rule applies.
      if (const std::uint32_t forms = rule.needs_forms ? rule.needs_forms(c) : 0; forms != ~std::uint32_t{0})
        out.forms |= forms;
    }
  }
  return out;
}

// A set of few kinds as the words of it that hold one (`KindSet::word`):
// a test of it against a set reads those words alone.
struct SparseKinds {
  std::array<std::uint64_t, KindSet::kWords> bits{};
  std::array<std::uint8_t, KindSet::kWords> at{};
  std::size_t count = 0;

  SparseKinds() = default;
  explicit SparseKinds(const KindSet& kinds) {
    for (std::size_t i = 0; i < KindSet::kWords; ++i) {
      if (kinds.word(i) == 0) continue;
      bits[count] = kinds.word(i);
      at[count++] = static_cast<std::uint8_t>(i);
    }
  }
  bool meets(const KindSet& kinds) const {
    for (std::size_t i = 0; i < count; ++i) {
      if (kinds.word(at[i]) & bits[i]) return true;
    }
    return false;
  }
};

// The kinds of node that `normalize_node_noting` may change, or count as
// edited, for the pair (`kinds`): every kind where the source has a step of its own;
// otherwise the kinds of the pair rules and routing rows that admit the
// pair, the casts (their type names), the owners of ORDER BY lists where
// the pair places NULLs, and the kinds of the last step. A node of any
// other kind comes back from it as it was.
struct PairPlan {
  KindSet kinds;
  // The owners of ORDER BY lists that no other step of the pair looks at:
  // for a node of these kinds the step is the rows of its ORDER BY
  // elements alone.
  KindSet sort_keys_only;
  // Whether a row of ORDER BY elements admits the pair.
  bool sort_keys = false;
  // The target places NULLs by an extra sort key.
  bool extra_key = false;
  // The source has a step of its own for every node.
  bool own_step = false;
  // Of `kinds`, those a routing row admits for the pair, and those of the
  // last step: `route` and the last step pass by a node of any other kind.
  KindSet routed;
  KindSet last_step;
  // The kinds whose arguments are read as the source reads them.
  KindSet source_arguments;
  // Whether the pair casts the arguments of text calls (`text_calls_cast_arguments`).
  bool text_calls_cast = false;
  // `kinds` but the query kinds of `sort_keys_only` whose only ORDER BY
  // lists are their clause's and a select's named windows: what a tree
  // without such lists may hold that the pair changes.
  KindSet kinds_without_order_clauses;
  // The forms of literal the pair's steps look at (`TreeFacts::literal_forms`),
  // and `kinds` and `kinds_without_order_clauses` without `Literal` where
  // that is not every form: the facts of a tree are tested against these,
  // a literal counting only in a form the steps look at.
  std::uint32_t literal_forms = ~std::uint32_t{0};
  KindSet held_kinds;
  KindSet held_kinds_without_order_clauses;
  // The kinds of `kinds` that only routing rows that apply where the tree
  // holds one of some kinds (`NodeRow::needs`), pair rules that apply where
  // it holds some kinds or forms (`PairRule::needs`, `PairRule::needs_forms`)
  // and the rows of a call's own ORDER BY keys (`Ordered`) look at, with the
  // kinds and forms they need: apart from the two sets above, a node of them
  // counts in the facts only beside a node of the kinds it needs or in a
  // tree holding one of the forms.
  struct Needing {
    KindSet kinds;
    KindSet needs;
    std::uint32_t forms = 0;
  };
  std::vector<Needing> needing;
  // Every kind and every form some entry of `needing` needs: a tree that
  // holds none of them holds no node of `needing` that counts. With the
  // kinds each entry needs, as the few words they take.
  KindSet needed;
  std::uint32_t needed_forms = 0;
  SparseKinds needed_words;
  std::vector<SparseKinds> needing_words;
  // The two sets above with the kinds of `needing`: a tree none of whose
  // kinds is here holds nothing the pair changes but literals.
  KindSet held_or_needing;
  KindSet held_or_needing_without_order_clauses;
};

// The query kinds whose only lists of ORDER BY elements are their ORDER BY
// clause and, for a select, its named windows, and UPDATE and DELETE, whose
// only list is their ORDER BY clause: the facts of a tree count such a
// clause as `OrderBy` and named windows as `Window`.
constexpr KindSet kClauseOrderOwners{K::Select,   K::Union,  K::Intersect, K::Except,
                                     K::Subquery, K::Update, K::Delete};

// `kinds` but those of `drop`.
KindSet kinds_apart_from(const KindSet& kinds, const KindSet& drop) {
  KindSet out;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<Kind>(k);
    if (kinds.has(kind) && !drop.has(kind)) out.add(kind);
  }
  return out;
}

// The plan's kinds (all but the sets the facts are tested against).
PairPlan kinds_of_pair(const NormalizationContext& c) {
  PairPlan plan;
  plan.sort_keys = sort_keys_routed(c);
  plan.extra_key = target_row(c).nulls_order_by_extra_key;
  plan.own_step = source_row(c).own_node_step && !c.same_pair();
  plan.source_arguments = source_argument_kinds(c);
  plan.text_calls_cast = text_calls_cast_arguments(c);
  plan.routed = routed_kinds_of_pair(c);
  plan.last_step = last_step_kinds(c);
  if (plan.own_step) {
    plan.kinds = kEveryKind;
    plan.kinds_without_order_clauses = kEveryKind;
    return plan;
  }
  const KindSet others = plan.routed | plan.last_step | KindSet{K::Cast, K::TryCast, K::SafeCast} |
                         pair_rule_kinds(kPairRulesFirst, c) | pair_rule_kinds(kPairSteps, c) |
                         plan.source_arguments | (text_calls_cast_arguments(c) ? kTextCallKinds : KindSet{});
  plan.kinds = others;
  if (plan.extra_key || plan.sort_keys) plan.kinds = plan.kinds | kOrderListOwners;
  plan.kinds_without_order_clauses = plan.kinds;
  if (plan.extra_key || !plan.sort_keys) return plan;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<Kind>(k);
    if (kOrderListOwners.has(kind) && !others.has(kind)) plan.sort_keys_only.add(kind);
  }
  KindSet clause_only;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<Kind>(k);
    if (kClauseOrderOwners.has(kind) && plan.sort_keys_only.has(kind)) clause_only.add(kind);
  }
  plan.kinds_without_order_clauses = kinds_apart_from(plan.kinds, clause_only);
  return plan;
}

// The forms of literal the steps of the pair look at: the timestamp
// literal rule's, the routing rows' (`routed_literal_forms_of_pair`), and
// every form where another step looks at literals.
std::uint32_t literal_forms_of_pair(const NormalizationContext& c, const PairPlan& plan) {
  constexpr std::uint32_t kEveryForm = ~std::uint32_t{0};
  if (plan.own_step) return kEveryForm;
  const KindSet others = plan.last_step | KindSet{K::Cast, K::TryCast, K::SafeCast} |
                         pair_rule_kinds(kPairRulesFirst, c) |
                         pair_rule_kinds(kPairSteps, c, timestamp_literal) | plan.source_arguments |
                         (plan.text_calls_cast ? kTextCallKinds : KindSet{}) |
                         (plan.extra_key || plan.sort_keys ? kOrderListOwners : KindSet{});
  if (others.has(K::Literal)) return kEveryForm;
  std::uint32_t forms = routed_literal_forms_of_pair(c);
  if (pair_rule_kinds(kPairSteps, c).has(K::Literal)) forms |= LiteralFormBit<ast::Literal::Timestamp>::kBit;
  return forms;
}

// The owners of ORDER BY lists whose only list is a call's own keys, which
// the facts count (`call_order_kinds`; a window function's window is not
// counted so).
KindSet call_order_owners() {
  KindSet out;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<Kind>(k);
    if (call_order_kinds().has(kind) && kOrderListOwners.has(kind) && kind != K::WindowFunction &&
        kind != K::Select)
      out.add(kind);
  }
  return out;
}

// The kinds of the plan that only routing rows and pair rules needing kinds
// or forms of the tree (`NodeRow::needs`, `PairRule::needs`,
// `PairRule::needs_forms`) and the rows of a call's own ORDER BY keys (which
// need `Ordered`) look at, by the kinds and forms they need
// (`PairPlan::needing`); beside a pair rule, the rows of an UPDATE's or
// DELETE's ORDER BY clause, which need `OrderBy`.
std::vector<PairPlan::Needing> needing_of_pair(const NormalizationContext& c, const PairPlan& plan) {
  std::vector<PairPlan::Needing> out;
  if (plan.own_step) return out;
  const KindSet others = plan.last_step | KindSet{K::Cast, K::TryCast, K::SafeCast} |
                         pair_rule_kinds(kPairRulesFirst, c, nullptr, false) |
                         pair_rule_kinds(kPairSteps, c, nullptr, false) | plan.source_arguments |
                         (plan.text_calls_cast ? kTextCallKinds : KindSet{});
  const bool order_lists = plan.extra_key || plan.sort_keys;
  const KindSet call_owners = call_order_owners();
  const std::vector<std::pair<Kind, KindSet>> routed = routed_kinds_needing(c);
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const auto kind = static_cast<Kind>(k);
    if (!plan.kinds.has(kind) || others.has(kind) || kind == K::Literal) continue;
    KindSet needs;
    if (plan.routed.has(kind)) {
      const auto found =
          std::find_if(routed.begin(), routed.end(), [&](const auto& r) { return r.first == kind; });
      if (found == routed.end()) continue;
      needs = found->second;
    }
    const RuleNeeds rule_needs = pair_rule_needs(c, kind);
    if (order_lists && kOrderListOwners.has(kind)) {
      if (call_owners.has(kind)) {
        needs.add(K::Ordered);
      } else if (rule_needs.any && (kind == K::Update || kind == K::Delete)) {
        needs.add(K::OrderBy);
      } else if ((!needs.empty() || rule_needs.any) && kClauseOrderOwners.has(kind)) {
        // A query that routing rows or pair rules needing kinds or forms
        // look at: its only ORDER BY lists are its clause's and a select's
        // named windows.
        needs.add(K::OrderBy);
        needs.add(K::Window);
      } else {
        continue;
      }
    }
    needs = needs | rule_needs.kinds;
    // A kind that only a rule needing what no tree holds looks at needs
    // nothing a tree may hold: its entry never counts.
    if (needs.empty() && !rule_needs.any) continue;
    // Kinds that need the same kinds and forms share an entry.
    const auto same = std::find_if(out.begin(), out.end(), [&](const PairPlan::Needing& e) {
      return e.needs == needs && e.forms == rule_needs.forms;
    });
    if (same == out.end()) {
      out.push_back({KindSet{kind}, needs, rule_needs.forms});
    } else {
      same->kinds.add(kind);
    }
  }
  return out;
}

PairPlan plan_of_pair(DialectType source, DialectType target) {
  const NormalizationContext c{false, source, target, nullptr};
  PairPlan plan = kinds_of_pair(c);
  plan.literal_forms = literal_forms_of_pair(c, plan);
  plan.needing = needing_of_pair(c, plan);
  KindSet apart;
  for (const PairPlan::Needing& entry : plan.needing) {
    apart = apart | entry.kinds;
    plan.needed = plan.needed | entry.needs;
    plan.needed_forms |= entry.forms;
    plan.needing_words.emplace_back(entry.needs);
  }
  plan.needed_words = SparseKinds(plan.needed);
  if (plan.literal_forms != ~std::uint32_t{0}) apart.add(K::Literal);
  plan.held_kinds = kinds_apart_from(plan.kinds, apart);
  plan.held_kinds_without_order_clauses = kinds_apart_from(plan.kinds_without_order_clauses, apart);
  plan.held_or_needing = plan.held_kinds;
  plan.held_or_needing_without_order_clauses = plan.held_kinds_without_order_clauses;
  for (const PairPlan::Needing& entry : plan.needing) {
    plan.held_or_needing = plan.held_or_needing | entry.kinds;
    plan.held_or_needing_without_order_clauses = plan.held_or_needing_without_order_clauses | entry.kinds;
  }
  return plan;
}

// Whether the source names its one-row table otherwise than the target: its
// references are renamed over the whole tree.
bool renames_one_row_table(const NormalizationContext& c) {
  const auto& one_row = source_row(c).one_row_table;
  return !one_row.name.empty() && target_row(c).one_row_table.name != one_row.name;
}

// `plan_of_pair` of every pair, worked out once.
const PairPlan& pair_plan(const NormalizationContext& c) {
  static const std::vector<PairPlan> table = [] {
    std::vector<PairPlan> t;
    t.reserve(kDialectCount * kDialectCount);
    for (std::size_t s = 0; s < kDialectCount; ++s) {
      for (std::size_t w = 0; w < kDialectCount; ++w)
        t.push_back(plan_of_pair(static_cast<DialectType>(s), static_cast<DialectType>(w)));
    }
    return t;
  }();
  return table[static_cast<std::size_t>(c.source) * kDialectCount + static_cast<std::size_t>(c.target)];
}

// Whether the node holds an ORDER BY list of its own, or a window's.
bool holds_order_lists(Expression& node) {
  if (const OwnOrder own = own_order_by(node); own.items && !own.items->empty()) return true;
  if (const auto* w = node.get_if<K::WindowFunction>(); w && !w->over.order_by.empty()) return true;
  return named_windows(node) != nullptr;
}

// A node every step passes by: one that keeps its source dialect's
// reading, or a call of a qualified name.
bool passed_by(const Expression& node) {
  if (node_source_dialect(node)) return true;
  const auto* f = node.get_if<K::Function>();
  return f && !f->qualified_name.empty();
}

// One node; `kept` says that it comes back as it was handed in. A step that
// may edit the node counts as an edit even when it finds nothing to do.
// `reshaped` says that it may come back with other nodes or fields than
// the flags of its ORDER BY elements, which alone keep every node in its
// place. `plan` is the pair's (`pair_plan`).
Result<Expression> normalize_node_noting(Expression node, const NormalizationContext& c, const PairPlan& plan,
                                         bool& kept, bool& reshaped, ChangeTrace* trace) {
  kept = false;
  reshaped = true;
  if (passed_by(node)) {
    kept = true;
    reshaped = false;
    return node;
  }
  bool may_edit = false;
  if (plan.own_step) {
    may_edit = true;
    TW_TRY(node, source_row(c).own_node_step(std::move(node), c.target));
  }
  // The arguments as the source reads them, before any other step reads
  // them.
  if (plan.source_arguments.has(node.kind())) {
    bool read = false;
    TW_TRY(node, read_source_arguments(std::move(node), c, read));
    if (read && trace) trace->rule("pair.source_arguments");
    may_edit = may_edit || read;
  }
  // The NULL placement of the node's ORDER BY lists, before any rule
  // rebuilds the node (MySQL's keys come after them, below).
  const bool extra_key = plan.extra_key;
  const bool owns_order = kOrderListOwners.has(node.kind());
  bool sorted = false;
  if (!extra_key) {
    if (owns_order && plan.sort_keys) order_lists(node, c, sorted, trace);
  } else if (owns_order && holds_order_lists(node)) {
    may_edit = true;
  }
  if (node.is(K::Cast) || node.is(K::TryCast) || node.is(K::SafeCast)) {
    may_edit = true;
    TW_CHECK(normalize_cast_type(shared_record<ast::Cast>(node).to, c));
  }
  if (plan.text_calls_cast) {
    if (Expression* arg = argument_to_cast(node, c)) {
      may_edit = true;
      *arg = argument_as_text(std::move(*arg));
    }
  }
  // Whether a rewrite was asked that may edit a node it gives nothing for.
  bool tried = false;
  if (auto r = first_pair_rewrite(kPairRulesFirst, kPairRulesFirstChoice, node, c, tried, trace))
    return std::move(*r);
  if (auto r = first_pair_rewrite(kPairSteps, kPairStepsChoice, node, c, tried, trace)) return std::move(*r);
  may_edit = may_edit || tried;
  if (extra_key) TW_CHECK(mysql_null_placement(node, c));
  const Route r = route(node, c);
  if (r.category != Category::None) return run_route_traced(r, std::move(node), c, trace);
  if (!plan.last_step.has(node.kind())) {
    kept = !may_edit && !sorted;
    reshaped = may_edit;
    return node;
  }
  bool last_kept = false;
  TW_TRY(node, normalize_postgres_interval(std::move(node), c, &last_kept));
  kept = last_kept && !may_edit && !sorted;
  reshaped = !last_kept || may_edit;
  return node;
}

// Whether `normalize_node_noting` may give a node of the plan's kinds back
// other than it came, or count it as edited, read without changing
// anything: false only where each of its steps passes the node by. A node
// that every step passes by (`passed_by`, asked after this, as it seldom
// matters) comes back as it was whatever this says. Keep the two together.
bool may_change(const Expression& node, const NormalizationContext& c, const PairPlan& plan) {
  const Kind kind = node.kind();
  if (plan.own_step) return true;
  // The ORDER BY lists are only read here.
  if (kOrderListOwners.has(kind)) {
    auto& owner = const_cast<Expression&>(node);
    if (plan.extra_key ? holds_order_lists(owner) : plan.sort_keys && order_lists_may_change(owner, c))
      return true;
  }
  if (kind == K::Cast || kind == K::TryCast || kind == K::SafeCast) return true;
  if (plan.source_arguments.has(kind) && source_arguments_may_change(node, c)) return true;
  if (plan.text_calls_cast && kTextCallKinds.has(kind) && argument_to_cast(const_cast<Expression&>(node), c))
    return true;
  if (pair_rule_may_apply(kPairRulesFirst, kPairRulesFirstChoice, node, c) ||
      pair_rule_may_apply(kPairSteps, kPairStepsChoice, node, c))
    return true;
  if (plan.routed.has(kind) && route(node, c).category != Category::None) return true;
  return plan.last_step.has(kind) && last_step_may_change(node, c);
}

// What a read of the tree before the walk finds: a node that may change
// (`walk`), or else the owners of ORDER BY lists whose elements a row
// takes and of which nothing else may change, in the order read (none: the
// tree stays as it came).
struct Look {
  bool walk = false;
  std::array<Expression*, 8> owners{};
  std::size_t count = 0;
};

// The read before the walk. The walk is spared where no node may change,
// and where only the elements of ORDER BY lists change: the rows of an
// element read and set nothing but the element's own fields, so the lists
// are settled where they stand. `tree` is the caller's and does not change
// while it is read. Each node is read before the nodes below it, in no
// other order, so the children are taken as they are collected.
// With `root_only`, nothing below the root can stop the read (the facts
// show it), so the root alone is read.
Look look_at_tree(Expression& tree, const NormalizationContext& c, const PairPlan& plan, bool root_only) {
  Look look;
  tree_detail::WalkBuffer buffer;
  std::vector<const Expression*>& stack = buffer.list();
  stack.push_back(&tree);
  while (!stack.empty()) {
    const Expression& node = *stack.back();
    stack.pop_back();
    const Kind kind = node.kind();
    if (!root_only && !kChildlessKinds.has(kind)) collect_children(node, stack);
    if (!plan.kinds.has(kind)) continue;
    if (!plan.sort_keys_only.has(kind)) {
      if (!may_change(node, c, plan) || passed_by(node)) continue;
      look.walk = true;
      return look;
    }
    auto& owner = const_cast<Expression&>(node);
    if (!order_lists_may_change(owner, c) || passed_by(node)) continue;
    if (look.count == look.owners.size()) {
      look.walk = true;
      return look;
    }
    look.owners[look.count++] = &owner;
  }
  return look;
}

// Whether `kinds` hold a kind of `plan.needing` and the tree one of the kinds
// or forms that kind needs. Apart from `may_hold_work`, which most pairs
// pass through without it.
[[gnu::noinline]] bool holds_needed_kinds(const TreeFacts& held, const KindSet& kinds, const PairPlan& plan) {
  if (!plan.needed_words.meets(held.kinds) && !(held.forms & plan.needed_forms)) return false;
  for (std::size_t i = 0; i < plan.needing.size(); ++i) {
    const PairPlan::Needing& entry = plan.needing[i];
    if ((plan.needing_words[i].meets(held.kinds) || (held.forms & entry.forms)) &&
        kinds.intersects(entry.kinds))
      return true;
  }
  return false;
}

// Whether a tree whose facts are `held` (gathered over the same children as
// the read before the walk) may hold a node that the read stops at, among
// the kinds `kinds` (the facts' kinds, or those below the root): a node of
// the plan's kinds, where a query whose ORDER BY lists are all that the
// pair looks at counts only if the tree holds such lists, a node that only
// rows needing other kinds or forms look at only if the tree holds one of
// those (`PairPlan::needing`), and a literal only in a form the pair looks
// at.
[[gnu::always_inline]] inline bool may_hold_work(const TreeFacts& held, const KindSet& kinds,
                                                 const PairPlan& plan) {
  const bool order_lists = held.kinds.has(K::OrderBy) || held.kinds.has(K::Window);
  if (kinds.intersects(order_lists ? plan.held_or_needing : plan.held_or_needing_without_order_clauses)) {
    if (kinds.intersects(order_lists ? plan.held_kinds : plan.held_kinds_without_order_clauses)) return true;
    if (holds_needed_kinds(held, kinds, plan)) return true;
  }
  const KindSet& looked_at = order_lists ? plan.kinds : plan.kinds_without_order_clauses;
  return looked_at.has(K::Literal) && kinds.has(K::Literal) && (held.literal_forms & plan.literal_forms) != 0;
}

// What the nodes handed back by the rules bring into a tree of known facts:
// the facts of each such node's subtree as a whole, with what its place
// adds, as the pass driver takes them for its node rows. Added to the facts
// known before the walk, they name every kind the tree then holds, and the
// measure raised by them is no less than the tree's (each node handed back
// adds at most its own nodes, and lengthens a path by at most its own
// depth and the level of a connector chain it may break). Past `limit`
// nodes measured, the tree is better measured again as a whole: nothing is
// then said.
class BroughtFacts {
 public:
  explicit BroughtFacts(std::uint64_t limit) : limit_(limit) {}

  void add(const Expression& node, Kind handed) {
    if (given_up_) return;
    TreeFacts below;
    measure_kinds_below_root(node, below);
    kinds_ = kinds_ | below.kinds;
    literal_forms_ |= below.literal_forms;
    forms_ |= below.forms | forms_in_place_of(node.kind());
    call_names_ |= below.call_names;
    added_.nodes += below.measure.nodes;
    added_.depth += below.measure.depth + 1;
    // A node given back for a truth value may stand where a condition is
    // read (its root is taken as a value by the measure).
    if (kTruthValuedKinds.has(handed)) kinds_.add(kMisplacedTruthKind);
    // A truth value handed back may be an aggregate's argument.
    if (kAggregatedTruthRoots.has(node.kind())) kinds_.add(kAggregatedTruthKind);
    given_up_ = added_.nodes > limit_;
  }

  // Sets `out`, a change that says nothing, to the change over `held`, the
  // facts before the walk: the kinds not already below its root are named.
  // Left saying nothing where too many nodes were measured or there are more
  // kinds than the change has room for.
  void tell(const TreeFacts& held, FactsChange& out) const {
    if (given_up_) return;
    FactsChange change;
    change.known = true;
    for (std::size_t w = 0; w < KindSet::kWords && change.known; ++w) {
      for (std::uint64_t bits = kinds_.word(w) & ~held.kinds_below.word(w); bits != 0; bits &= bits - 1)
        change.add(static_cast<Kind>(w * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
    }
    if (!change.known) return;
    change.nodes = added_.nodes;
    change.depth = added_.depth;
    change.forms_counted = true;
    change.literal_forms = literal_forms_;
    change.forms = forms_;
    change.call_names = call_names_;
    out = change;
  }

 private:
  std::uint64_t limit_;
  bool given_up_ = false;
  KindSet kinds_;
  std::uint32_t literal_forms_ = 0;
  std::uint32_t forms_ = 0;
  std::uint64_t call_names_ = 0;
  AstMeasure added_;
};

class NodeDriver final : public NodeCallback {
 public:
  NodeDriver(const NormalizationContext& c, const PairPlan& plan, ChangeTrace* trace, BroughtFacts* brought)
      : c_(c), plan_(plan), trace_(trace), brought_(brought) {
    look_only_at(plan.kinds);
  }
  Result<Expression> operator()(Expression node) override {
    bool kept = false;
    bool reshaped = false;
    const Kind handed = node.kind();
    Result<Expression> out = normalize_node_noting(std::move(node), c_, plan_, kept, reshaped, trace_);
    edited = edited || !kept;
    if (reshaped && brought_ && out.ok()) brought_->add(*out, handed);
    return out;
  }
  // Whether a node may have come back other than it was handed in.
  bool edited = false;

 private:
  const NormalizationContext& c_;
  const PairPlan& plan_;
  ChangeTrace* trace_;
  BroughtFacts* brought_;
};

}  // namespace

Result<Expression> normalize_node(Expression node, const NormalizationContext& c) {
  bool kept = false;
  bool reshaped = false;
  return normalize_node_noting(std::move(node), c, pair_plan(c), kept, reshaped, nullptr);
}

Result<Expression> normalize_between_dialects(Expression tree, DialectType source, DialectType target,
                                              bool strict, std::optional<std::uint64_t> node_budget,
                                              bool* edited, ChangeTrace* trace, const TreeFacts* held,
                                              bool* same_nodes, std::vector<Error>* refusals,
                                              FactsChange* said) {
  TW_CHECK(normalize_in_place(tree, source, target, strict, node_budget, edited, trace, held, same_nodes,
                              refusals, said));
  return tree;
}

PairWork normalization_work_of_pair(DialectType source, DialectType target) {
  const NormalizationContext c{false, source, target, nullptr};
  PairWork out;
  const StatementKinds statement = statement_kinds_of_pair(c);
  if (renames_one_row_table(c) || statement.any) {
    out.any = true;
    return out;
  }
  // What `may_hold_work` asks of the facts, each of its tests met by one of
  // these: the kinds the pair changes, where a query's ORDER BY lists count
  // only beside the clauses that hold them; for a kind that counts only
  // beside kinds or forms it needs, those; a literal's forms.
  const PairPlan& plan = pair_plan(c);
  out.kinds = statement.kinds | plan.held_kinds_without_order_clauses;
  out.forms = statement.forms;
  if (plan.held_kinds != plan.held_kinds_without_order_clauses) {
    out.kinds.add(K::OrderBy);
    out.kinds.add(K::Window);
  }
  for (const PairPlan::Needing& entry : plan.needing) {
    out.kinds = out.kinds | entry.needs;
    out.forms |= entry.forms;
  }
  if (plan.kinds.has(K::Literal)) out.literal_forms = plan.literal_forms;
  return out;
}

Status normalize_in_place(Expression& tree, DialectType source, DialectType target, bool strict,
                          std::optional<std::uint64_t> node_budget, bool* edited, ChangeTrace* trace,
                          const TreeFacts* held, bool* same_nodes, std::vector<Error>* refusals,
                          FactsChange* said) {
  if (same_nodes) *same_nodes = false;
  NormalizationBudget budget{node_budget, 0};
  const NormalizationContext c{strict, source, target, &budget, refusals};
  bool statement_edited = false;
  if (renames_one_row_table(c)) {
    statement_edited = true;
    const auto& one_row = source_row(c).one_row_table;
    TW_CHECK(normalize_one_row_table(tree, one_row.name, one_row.label, target));
  }
  TW_CHECK(normalize_statement(tree, c, statement_edited));
  const PairPlan& plan = pair_plan(c);
  // The statement pass may have changed what the tree holds: the kinds
  // known before it then tell nothing.
  const bool facts_hold = held && !statement_edited;
  if (facts_hold && !may_hold_work(*held, held->kinds, plan)) {
    if (edited) *edited = false;
    return {};
  }
  const bool root_only = facts_hold && !may_hold_work(*held, held->kinds_below, plan);
  if (root_only && plan.sort_keys_only.has(tree.kind()) && !passed_by(tree)) {
    // Only the root's ORDER BY lists may change: they are settled where
    // they stand without a read before, as an element with nothing to
    // settle is left as it was.
    bool routed = false;
    order_lists(tree, c, routed, trace);
    if (edited) *edited = routed;
    if (same_nodes) *same_nodes = true;
    return {};
  }
  const Look look = look_at_tree(tree, c, plan, root_only);
  if (!look.walk) {
    // An owner read after another is never above it: settled in reverse,
    // each list is settled after the lists below it, as the walk would.
    bool routed = false;
    for (std::size_t i = look.count; i-- > 0;) order_lists(*look.owners[i], c, routed, trace);
    if (edited) *edited = statement_edited || routed;
    if (same_nodes) *same_nodes = !statement_edited;
    return {};
  }
  // Every node is visited, each after its children (the ORDER BY elements
  // through the nodes that own their lists); only the nodes of the kinds the
  // pair may change are handed to the driver.
  // Where the facts hold, what the rules bring in is measured as they hand
  // nodes back, up to as many nodes as the tree had.
  std::optional<BroughtFacts> brought;
  if (said && facts_hold) brought.emplace(held->measure.nodes);
  NodeDriver driver(c, plan, trace, brought ? &*brought : nullptr);
  Result<Expression> out = stack::grow_stack(
      [&]() -> Result<Expression> { return transform_every_node(std::move(tree), driver); });
  if (edited) *edited = statement_edited || driver.edited;
  TW_TRY(tree, std::move(out));
  if (brought) brought->tell(*held, *said);
  return {};
}

}  // namespace tarnwick
