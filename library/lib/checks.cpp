// Portability checks of statement transpiling, and the helpers that every
// read-only check of transpiling shares.
#include "lib/checks.h"

#include <algorithm>
#include <string>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "generator/ddl/ddl.h"
#include "generator/expressions/hana_functions.h"
#include "generator/hana_check.h"
#include "generator/hana_types.h"
#include "lib/kind_set.h"
#include "lib/node_queries.h"
#include "lib/pending_passes.h"
#include "lib/walk.h"
#include "text.h"
#include "transforms/engine_checks.h"

namespace tarnwick {

using K = Kind;
using D = DialectType;

// Keeps the first occurrence of each text, so messages stay in the order they were found however
// often a construct repeats.
void push_unique_message(std::vector<std::string>& messages, const std::string& text) {
  if (std::find(messages.begin(), messages.end(), text) == messages.end()) messages.push_back(text);
}

// Joins the first n messages and counts the rest: five messages with max_unsupported 3 read "a; b;
// c; ... and 2 more". An empty list would give an error with an empty feature, so callers test for
// that first.
Error unsupported_summary(const std::vector<std::string>& messages, const TranspileOptions& options,
                          DialectType target) {
  // Immediate shows one message whatever max_unsupported says. A max_unsupported of 0 is raised to
  // 1, so a non-empty list has at least one message spelled out.
  const std::size_t n = options.unsupported_level == ErrorLevel::Immediate
                            ? 1
                            : static_cast<std::size_t>(std::max<std::uint64_t>(options.max_unsupported, 1));
  std::string feature;
  const std::size_t shown = std::min(n, messages.size());
  for (std::size_t i = 0; i < shown; ++i) {
    if (i) feature += "; ";
    feature += messages[i];
  }
  // The test also keeps the unsigned subtraction below from wrapping when there are fewer messages
  // than n.
  if (messages.size() > n) {
    feature += "; ... and ";
    feature += std::to_string(messages.size() - n);
    feature += " more";
  }
  return Error::unsupported(std::move(feature), std::string(dialect_name(target)));
}

// Looks at the name of a plain call and of a generic aggregate call alike. Unlike unquoted_call_in
// it does not look at quoting, so a quoted name matches too.
bool is_named(const Expression& node, std::string_view name) {
  if (const auto* f = node.get_if<K::Function>()) return word_equal(f->name, name);
  if (const auto* f = node.get_if<K::AggregateFunction>()) return word_equal(f->name, name);
  return false;
}

namespace {

Error refuse(std::string feature, DialectType target) {
  return Error::unsupported(std::move(feature), std::string(dialect_name(target)));
}

// An unquoted Function whose upper-cased name is one of `names`.
bool unquoted_call_in(const Expression& node, std::initializer_list<std::string_view> names) {
  const auto* f = node.get_if<K::Function>();
  // A quoted name fails even when its letters match, so a call that was quoted in the source is
  // not taken for the built-in function.
  if (!f || f->quoted) return false;
  for (std::string_view n : names) {
    if (word_equal(f->name, n)) return true;
  }
  return false;
}

// The result points into `type` and is valid only while that type lives; null means the type is
// not a HANA one.
const ast::HanaDataType* hana_type_of(const ast::DataType& type) {
  if (const auto* h = std::get_if<ast::DataType::Hana>(&type.value)) return &h->hana_type;
  return nullptr;
}

// The feature text of a HANA-origin node, by kind; empty when the kind's own
// check decides (and passed).
Status hana_node(const Expression& node, DialectType target, HanaTypeCheck& types) {
  // A case that returns success lets the caller go on to the node's children. A kind with no case
  // falls through to the refusal at the end, so a HANA node kind added later is rejected until it
  // gets a case here.
  switch (node.kind()) {
    case K::Select:
      return pending::check_hana_select(node, target);
    case K::CreateTable:
      return check_hana_table_scope(node.get<K::CreateTable>(), target);
    case K::Function: {
      // Only whether the mapping succeeds matters; the mapped value is dropped, since this pass
      // reads the tree and does not rewrite it.
      auto mapped = map_hana_source_function(node.get<K::Function>(), target);
      if (!mapped.ok()) return std::move(mapped).error();
      return {};
    }
    case K::Cast: {
      const ast::DataType& to = node.get<K::Cast>().to;
      const ast::HanaDataType* hana = hana_type_of(to);
      // A cast to a type that is not HANA's own passes here, and `skip` stays false, so its type
      // is still looked at while the children are collected.
      if (!hana) return {};
      // The cast's own type is judged here, not again while collecting.
      types.skip = true;
      const std::string& name = hana->name;
      if (word_equal(name, "INT") || word_equal(name, "BIGINT") || word_equal(name, "TINYINT") ||
          word_equal(name, "SMALLINT")) {
        return pending::check_hana_integer_cast(node, target);
      }
      if (word_equal(name, "DECIMAL")) {
        // Judged like TO_DECIMAL with the type's precision and scale.
        std::optional<std::int64_t> precision;
        // The scale starts at 0 and the precision as absent: DECIMAL(10, 2) is checked as 10 and
        // 2, DECIMAL(10) as 10 and 0, and a bare DECIMAL with no precision and scale 0.
        std::optional<std::int64_t> scale = 0;
        if (!hana->parameters.empty()) precision = hana->parameters[0];
        if (hana->parameters.size() >= 2) scale = hana->parameters[1];
        auto checked = check_hana_to_decimal(node.get<K::Cast>().this_, precision, scale, target);
        if (!checked.ok()) return std::move(checked).error();
        return {};
      }
      // Any other HANA type name passes if it can be remapped for the target; the remapped type
      // itself is not kept.
      auto remapped = remap_named_type(*hana, target);
      if (!remapped.ok()) return std::move(remapped).error();
      return {};
    }
    case K::DataType: {
      // A DataType node that holds no HANA type leaves the switch and is refused below, whereas a
      // Cast to such a type passes.
      if (const ast::HanaDataType* hana = hana_type_of(node.get<K::DataType>())) {
        auto remapped = remap_named_type(*hana, target);
        if (!remapped.ok()) return std::move(remapped).error();
        return {};
      }
      break;
    }
    case K::Upsert:
      return refuse("HANA UPSERT requires target-specific key and update semantics", target);
    case K::StorageProperty:
      return refuse("HANA storage property has no verified target mapping", target);
    case K::Hierarchy:
      return refuse("HANA hierarchy has no verified target mapping", target);
    case K::ViewParameter:
      return refuse("HANA calculation-view PLACEHOLDER has no verified target mapping", target);
    case K::Call:
      return refuse("HANA CALL requires a verified target procedure signature", target);
    case K::AggregateFunction:
      return refuse(
          "HANA aggregate " + node.get<K::AggregateFunction>().name + " has no verified target mapping",
          target);
    case K::Hint:
      return refuse("Optimizer hint has no verified target mapping", target);
    case K::RegexpLike:
    case K::RegexpReplace:
    case K::RegexpExtract:
    case K::RegexpInstr:
    case K::RegexpCount:
      return refuse("Regular-expression source semantics have no verified target mapping", target);
    case K::JsonExtract:
    case K::JsonExtractScalar:
    case K::JsonQuery:
    case K::JSONColumnDef:
    case K::JSONValue:
    case K::JSONTable:
      return refuse("SQL/JSON path and error semantics have no verified target mapping", target);
    case K::Cube:
    case K::Rollup:
    case K::GroupingSets:
      return refuse("HANA grouping-set selection and result delivery options", target);
    case K::PartitionByProperty:
      return refuse("HANA partitioning has no verified target mapping", target);
    default:
      break;
  }
  return refuse("HANA source semantics have no verified target mapping", target);
}

}  // namespace

// Visits the statement depth first and returns the first error. Nodes from other dialects skip
// hana_node, but their children are still visited, because a HANA node may sit below them.
Status check_hana_source_constructs(const Expression& statement, DialectType target) {
  // The pending nodes are kept in a vector instead of on the call stack, so a deeply nested
  // statement does not deepen the recursion here.
  std::vector<const Expression*> stack{&statement};
  HanaTypeCheck types;
  types.target = target;
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    // `types` is shared by the whole walk, so it is cleared for each node: the `skip` that a cast
    // sets in hana_node must cover that cast's own type and not the types of the node visited
    // next.
    types.skip = false;
    types.first_error.reset();
    // The node's own check comes before its types are collected, both because it may set `skip`
    // and because its error then takes precedence over one found in a type.
    if (node_source_dialect(*node) == D::Hana) TW_CHECK(hana_node(*node, target, types));
    const std::size_t before = stack.size();
    collect_children_checking_hana_types(*node, stack, types);
    if (types.first_error) return std::move(*types.first_error);
    // Reverses only the entries this node added. If a and b were pushed above x, [x, a, b] becomes
    // [x, b, a], so a is popped next and its whole subtree is finished before b. This decides
    // which error is reported when there are several.
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(before), stack.end());
  }
  return {};
}

// Looks at the locks of every Select the walk reaches, including nested ones. Between equal
// dialects other than Vertica no lock is refused.
Status check_vertica_locks(const Expression& statement, DialectType read, DialectType write) {
  Status result;
  walk_preorder(statement, [&](const Expression& node) {
    const auto* select = node.get_if<K::Select>();
    if (!select) return true;
    for (const ast::Lock& lock : select->locks) {
      const bool plain = lock.update.has_value() && !lock.wait && !lock.key;
      // Tested before the dialects are compared, so a lock with a wait or key option gets the more
      // exact message when the target is Vertica. A plain lock passes this test and is then
      // refused only if the source dialect differs.
      if (write == D::Vertica && !plain) {
        result = refuse("Vertica supports only FOR UPDATE [OF tables]", write);
        return false;
      }
      if (read != write) {
        result = refuse("Vertica locking semantics", write);
        return false;
      }
    }
    return true;
  });
  return result;
}

namespace {

// The feature a node of a Vertica pair cannot carry over; empty when none.
std::string_view vertica_construct(const Expression& node, DialectType read, DialectType write) {
  // The returned views point at string literals, so they outlive the call. Some cases depend on
  // the source, some on the target, and an empty view lets the node pass.
  const bool from_vertica = read == D::Vertica;
  switch (node.kind()) {
    case K::Vertica: {
      const auto& v = node.get<K::Vertica>().value;
      // Array access, array slices and binary operations are the Vertica-specific forms let
      // through; any other alternative read from Vertica is refused.
      if (from_vertica && !std::holds_alternative<ast::VerticaExpression::ArrayAccess>(v) &&
          !std::holds_alternative<ast::VerticaExpression::ArraySlice>(v) &&
          !std::holds_alternative<ast::VerticaExpression::Binary>(v)) {
        return "native Vertica expression";
      }
      return {};
    }
    case K::Select: {
      if (!from_vertica) return {};
      const ast::Select& s = node.get<K::Select>();
      if (s.vertica && (s.vertica->timeseries || s.vertica->match_clause))
        return "Vertica event-series query";
      if (s.hint) return "Vertica optimizer hint";
      return {};
    }
    case K::Function:
      if (from_vertica && unquoted_call_in(node, {"ROW", "TIME_SLICE", "MATCH_COLUMNS", "REGEXP_SUBSTR",
                                                  "CONDITIONAL_TRUE_EVENT", "APPROXIMATE_PERCENTILE",
                                                  "CONDITIONAL_CHANGE_EVENT"})) {
        return "Vertica function semantics without a verified target mapping";
      }
      // Concerns only calls without arguments written for DuckDB: GETDATE() is refused, while the
      // same name with an argument passes this case.
      if (from_vertica && write == D::DuckDB && node.get<K::Function>().args.empty() &&
          unquoted_call_in(node, {"GETUTCDATE", "GETDATE", "SYSDATE"})) {
        return "Vertica statement-start timestamps have no verified DuckDB equivalent";
      }
      return {};
    case K::CurrentTimestamp:
      // The same timestamp can arrive as a typed node instead of a call by name, so both forms are
      // tested and give the same message.
      if (from_vertica && write == D::DuckDB && node.get<K::CurrentTimestamp>().sysdate) {
        return "Vertica statement-start timestamps have no verified DuckDB equivalent";
      }
      return {};
    case K::TryCast:
    case K::SafeCast:
      // Depends on the target alone, so a safe cast is refused for Vertica whatever dialect it was
      // read from.
      if (write == D::Vertica) return "safe casts: Vertica ::! does not suppress constant cast failures";
      return {};
    case K::GroupConcat:
    case K::StringAgg:
      if (write == D::Vertica) return "string aggregation without Vertica's byte limit and overflow behavior";
      return {};
    case K::ListAgg:
      // Neither dialect is tested, so LISTAGG is refused both from and to Vertica.
      return "Vertica LISTAGG byte limit and overflow behavior";
    case K::Subscript:
    case K::ArraySlice:
      if (write == D::Vertica) return "array index and bound semantics when targeting Vertica";
      return {};
    case K::CreateTable:
      if (from_vertica) {
        for (const ast::ColumnDef& column : node.get<K::CreateTable>().columns) {
          if (column.encoding) return "Vertica column encoding";
        }
      }
      return {};
    case K::Command:
    case K::Raw:
      if (from_vertica) return "unstructured Vertica statement";
      return {};
    default:
      return {};
  }
}

}  // namespace

Status check_vertica_constructs(const Expression& statement, DialectType read, DialectType write) {
  Status result;
  walk_preorder(statement, [&](const Expression& node) {
    if (write == D::Vertica) {
      // A node is of one kind, so at most one of these two checks runs on it. They come before
      // vertica_construct, so their more specific error is the one kept.
      if (node.is(K::Cast)) result = pending::check_narrow_numeric_cast_for_vertica(node);
      if (result.ok() && node.is(K::Function)) result = pending::check_timestampdiff_for_vertica(node, read);
      if (!result.ok()) return false;
    }
    std::string_view feature = vertica_construct(node, read, write);
    if (feature.empty()) return true;
    // The callback returns false as soon as `result` holds an error, so that a later node's check
    // does not assign over it.
    result = refuse(std::string(feature), write);
    return false;
  });
  return result;
}

namespace {

// The aggregate kinds whose empty-input result ClickHouse writes as a value
// instead of NULL unless the setting says otherwise.
constexpr KindSet kClickHouseAggregates{K::Count,
                                        K::Sum,
                                        K::Avg,
                                        K::Min,
                                        K::Max,
                                        K::GroupConcat,
                                        K::StringAgg,
                                        K::ListAgg,
                                        K::ArrayAgg,
                                        K::CountIf,
                                        K::SumIf,
                                        K::Stddev,
                                        K::StddevPop,
                                        K::StddevSamp,
                                        K::Variance,
                                        K::VarPop,
                                        K::VarSamp,
                                        K::Median,
                                        K::Mode,
                                        K::First,
                                        K::Last,
                                        K::AnyValue,
                                        K::ApproxDistinct,
                                        K::ApproxCountDistinct,
                                        K::ApproxPercentile,
                                        K::Percentile,
                                        K::LogicalAnd,
                                        K::LogicalOr,
                                        K::Skewness,
                                        K::ArrayConcatAgg,
                                        K::ArrayUniqueAgg,
                                        K::BoolXorAgg,
                                        K::PercentileCont,
                                        K::PercentileDisc,
                                        K::JsonArrayAgg,
                                        K::JsonObjectAgg,
                                        K::BitwiseAndAgg,
                                        K::BitwiseOrAgg,
                                        K::BitwiseXorAgg,
                                        K::ParameterizedAgg,
                                        K::ArgMax,
                                        K::ArgMin,
                                        K::ApproxTopK,
                                        K::ApproxTopKAccumulate,
                                        K::ApproxTopKCombine,
                                        K::ApproxTopSum,
                                        K::ApproxQuantiles,
                                        K::Minhash,
                                        K::Grouping,
                                        K::GroupingId,
                                        K::AnonymousAggFunc,
                                        K::CombinedAggFunc,
                                        K::CombinedParameterizedAgg,
                                        K::HashAgg,
                                        K::Hll,
                                        K::AIAgg,
                                        K::ObjectAgg,
                                        K::JSONObjectAgg,
                                        K::JSONBObjectAgg,
                                        K::JSONArrayAgg,
                                        K::Quantile,
                                        K::ApproxQuantile,
                                        K::RegrValx,
                                        K::RegrValy,
                                        K::RegrAvgy,
                                        K::RegrAvgx,
                                        K::RegrCount,
                                        K::RegrIntercept,
                                        K::RegrR2,
                                        K::RegrSxx,
                                        K::RegrSxy,
                                        K::RegrSyy,
                                        K::RegrSlope,
                                        K::Corr,
                                        K::CovarSamp,
                                        K::CovarPop,
                                        K::AggregateFunction};

// A kind missing from this list raises no join_use_nulls note, so a new outer join kind has to be
// added here as well.
bool outer_join_kind(ast::JoinKind k) {
  using J = ast::JoinKind;
  return k == J::Left || k == J::Right || k == J::Full || k == J::NaturalLeft || k == J::NaturalRight ||
         k == J::NaturalFull || k == J::AsOfLeft || k == J::AsOfRight;
}

bool any_outer_join(const std::vector<ast::Join>& joins) {
  return std::any_of(joins.begin(), joins.end(), [](const ast::Join& j) { return outer_join_kind(j.kind); });
}

// Reads the join lists of the statement that owns them and also joins that are nodes of their own.
// If one join is seen both ways the note still appears once, because push_unique_message drops the
// repeat.
bool has_outer_join(const Expression& node) {
  switch (node.kind()) {
    case K::Select:
      return any_outer_join(node.get<K::Select>().joins);
    case K::Update:
      // An update keeps its joins in two lists, and an outer join in either is enough.
      return any_outer_join(node.get<K::Update>().table_joins) ||
             any_outer_join(node.get<K::Update>().from_joins);
    case K::Delete:
      return any_outer_join(node.get<K::Delete>().joins);
    case K::Join:
      return outer_join_kind(node.get<K::Join>().kind);
    case K::JoinedTable:
      return any_outer_join(node.get<K::JoinedTable>().joins);
    default:
      return false;
  }
}

// Aggregates that keep their meaning on ClickHouse without the setting.
bool null_safe_aggregate(const Expression& node, DialectType read) {
  // Counts give 0 over no rows in SQL, not NULL, so there is no NULL result for the target to
  // lose.
  switch (node.kind()) {
    case K::Count:
    case K::CountIf:
    case K::ApproxDistinct:
    case K::ApproxCountDistinct:
      return true;
    case K::Median:
      // The exemption for Median depends on the source: read from any dialect but Snowflake, it
      // still needs the setting.
      return read == D::Snowflake;
    case K::AggregateFunction: {
      const std::string& name = node.get<K::AggregateFunction>().name;
      for (std::string_view n :
           {"COUNT", "COUNTIF", "COUNT_IF", "APPROX_DISTINCT", "APPROX_COUNT_DISTINCT"}) {
        if (word_equal(name, n)) return true;
      }
      // Accepts names with ClickHouse's OrNull suffix, which returns NULL on empty input. For
      // sumOrNull, 9 characters long, the last 6 are compared. The length test must come first,
      // because size() - 6 would wrap for a shorter name.
      return name.size() >= 6 && word_equal(std::string_view(name).substr(name.size() - 6), "ornull");
    }
    default:
      return false;
  }
}

// A week unit written as a name, identifier, variable or string.
bool week_unit_word(const Expression& e) {
  std::string_view text;
  if (const auto* c = e.get_if<K::Column>()) {
    // A qualified name such as t.week refers to a column, not to a unit; only a bare name can be a
    // unit word.
    if (c->table) return false;
    text = c->name.name;
  } else if (const auto* i = e.get_if<K::Identifier>()) {
    text = i->name;
  } else if (e.is(K::Var) || e.is(K::Literal)) {
    if (const auto* l = e.get_if<K::Literal>()) {
      // Of the literals only strings qualify, so a number is never taken for a unit.
      if (!std::holds_alternative<ast::Literal::String>(l->value)) return false;
    }
    text = expression_name(e);
    if (e.is(K::Var)) {
      // For a Var, the text of its "this" field, if there is one, replaces what expression_name
      // gave.
      if (const auto* name = field_of<std::string>(e, "this")) text = *name;
    }
  } else {
    return false;
  }
  for (std::string_view w : {"W", "WK", "WY", "WOY", "WEEK", "WEEKOFYEAR"}) {
    if (word_equal(text, w)) return true;
  }
  return false;
}

}  // namespace

Status collect_clickhouse_semantic_notes(const Expression& statement, DialectType read,
                                         const TranspileOptions& options) {
  // Both settings are looked up once, before the walk, and for the statement as a whole: one that
  // is found enabled silences its note at every node.
  const bool join_nulls_set = query_enables_setting(statement, "join_use_nulls");
  const bool empty_aggregates_set = query_enables_setting(statement, "aggregate_functions_null_for_empty");
  const bool immediate = options.unsupported_level == ErrorLevel::Immediate;
  std::vector<std::string> notes;
  walk_preorder(statement, [&](const Expression& node) {
    // The two session notes, on time zone and week start, apply to Snowflake sources only; the
    // join and aggregate notes below apply to any source.
    if (read == D::Snowflake) {
      const Kind k = node.kind();
      if (k == K::CurrentDate || k == K::CurrentTime || k == K::CurrentTimestamp ||
          k == K::CurrentTimestampLTZ || k == K::Localtime || k == K::Localtimestamp ||
          k == K::Systimestamp ||
          unquoted_call_in(node,
                           {"NOW", "GETDATE", "LOCALTIME", "CURRENT_DATE", "CURRENT_TIME", "SYSTIMESTAMP",
                            "LOCALTIMESTAMP", "CURRENT_TIMESTAMP", "CURRENT_TIMESTAMP_LTZ"})) {
        push_unique_message(
            notes,
            "Snowflake current date/time expressions depend on the session TIMEZONE, which cannot "
            "be preserved for ClickHouse");
      }
      // The truncation may be a typed node or an unquoted call with the unit first, as in
      // date_trunc('week', d). The test for empty arguments has to precede front(), which is
      // undefined on an empty vector.
      const bool week_trunc =
          (node.is(K::DateTrunc) &&
           std::holds_alternative<ast::DateTimeField::Week>(node.get<K::DateTrunc>().unit.value)) ||
          (unquoted_call_in(node, {"date_trunc"}) && !node.get<K::Function>().args.empty() &&
           week_unit_word(node.get<K::Function>().args.front()));
      if (week_trunc) {
        push_unique_message(
            notes,
            "Snowflake DATE_TRUNC with a week unit depends on the session WEEK_START, which cannot "
            "be preserved for ClickHouse");
      }
    }
    if (!join_nulls_set && has_outer_join(node)) {
      push_unique_message(notes,
                          "ClickHouse outer joins require the target setting join_use_nulls = 1 to preserve "
                          "unmatched-row NULL semantics");
    }
    // The set lists the candidate aggregates and null_safe_aggregate takes out the exempt ones, so
    // Count is in the set and yet raises no note.
    if (!empty_aggregates_set && kClickHouseAggregates.has(node.kind()) && !null_safe_aggregate(node, read)) {
      push_unique_message(notes,
                          "ClickHouse non-count aggregates require the target setting "
                          "aggregate_functions_null_for_empty = 1 to preserve empty-input NULL semantics");
    }
    // Under Immediate one note is enough, so the callback returns false at once. Otherwise all
    // notes are gathered. There are four possible texts, so if all are found with max_unsupported
    // 2, the summary ends in "; ... and 2 more".
    return !(immediate && !notes.empty());
  });
  if (notes.empty()) return {};
  // Any note makes this an error at every level. The level changes only how much is gathered and
  // shown, so the caller must decide whether to run this check at all.
  return unsupported_summary(notes, options, D::ClickHouse);
}

Status check_regexp_predicates_for_tsql(const Expression& statement, DialectType write) {
  Status result;
  walk_preorder(statement, [&](const Expression& node) {
    const Kind k = node.kind();
    // The predicate can be a typed node or a call known only by its name. Since is_named does not
    // look at quoting, a quoted call to one of these names is refused as well.
    if (k == K::RegexpLike || k == K::SimilarTo || k == K::RegexpILike || is_named(node, "regexp_like") ||
        is_named(node, "REGEXP_I_LIKE") || is_named(node, "REGEXP_ILIKE")) {
      result = refuse("regular expression predicates", write);
      return false;
    }
    return true;
  });
  return result;
}

// An interval is either its own type alternative or a custom type named interval; both must be
// tested, or a cast to the custom form would go unnoticed.
bool is_interval_data_type(const ast::DataType& type) {
  if (std::holds_alternative<ast::DataType::Interval>(type.value)) return true;
  if (const auto* custom = std::get_if<ast::DataType::Custom>(&type.value))
    return word_equal(custom->name, "interval");
  return false;
}

Status check_interval_casts(const Expression& statement, DialectType write, const TranspileOptions& options) {
  // Compares levels by their order in the enum: below Raise the statement is not walked and its
  // interval casts pass without an error.
  if (options.unsupported_level < ErrorLevel::Raise) return {};
  Status result;
  walk_preorder(statement, [&](const Expression& node) {
    const auto* cast = cast_record(node);
    // The pointer test comes first because cast_record gives null for a node that is no cast, and
    // such a node has no target type to read.
    if (cast && is_interval_data_type(cast->to)) {
      result = refuse("INTERVAL casts", write);
      return false;
    }
    return true;
  });
  return result;
}

}  // namespace tarnwick
