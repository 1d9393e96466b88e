// The rows of the operator actions and the actions that are not
// regular-expression rewrites (those are in operators_regexp.cpp).
#include "normalization/operators.h"
#include "normalization/action_rows.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/kind_traits.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/common_records.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "expressions/nodes/window_functions.h"
#include "expressions/sql_text.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/intervals.h"
#include "normalization/normalize.h"
#include "normalization/operators_internal.h"
#include "normalization/route_rules.h"
#include "normalization/scalar_rules.h"
#include "normalization/shown_text.h"
#include "text.h"
#include "transforms/interval_text.h"
#include "transforms/refusal.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/choice_branches.h"
#include "tree/number_literal.h"

namespace tarnwick {

using K = Kind;
using A = OperatorAction;
using DT = ast::DataType;
using namespace norm;

namespace {

// Targets whose division of integers gives an approximate quotient and
// whose zero divisor is an error, for a source that divides approximately
// and gives NULL on zero.
constexpr DialectSet kNullOnZeroSources{D::MySQL, D::DuckDB,      D::ClickHouse,
                                        D::Doris, D::SingleStore, D::TiDB};
// DuckDB divides by zero to an infinity: it needs the guard too, from the
// other sources. DuckDB as a source: a zero divisor gives an infinity (NaN
// for 0 / 0), which the targets whose DOUBLE PRECISION holds those values
// write out; the others get NULL there.
// Fabric divides integers and a zero divisor as T-SQL does.
constexpr DialectSet kNullOnZeroTargets{
    D::PostgreSQL, D::BigQuery,    D::Snowflake,  D::SQLite, D::Trino,      D::Presto,
    D::Redshift,   D::TSQL,        D::Fabric,     D::Oracle, D::Databricks, D::Athena,
    D::Teradata,   D::Materialize, D::RisingWave, D::Drill,  D::DuckDB};
// A remainder by zero is NULL in these readers (MySQL's % and MOD, SQLite's,
// DuckDB's); the targets below stop the query there (Oracle's MOD gives the
// dividend back), so the divisor is NULLIF(y, 0) for them.
constexpr DialectSet kNullOnZeroRemainderSources{D::MySQL, D::TiDB, D::SingleStore, D::DuckDB, D::SQLite};
constexpr DialectSet kRemainderByZeroTargets{D::PostgreSQL, D::BigQuery,   D::Snowflake, D::Trino,
                                             D::Presto,     D::Redshift,   D::TSQL,      D::Fabric,
                                             D::Oracle,     D::Athena,     D::Teradata,  D::Materialize,
                                             D::RisingWave, D::Databricks, D::ClickHouse};
constexpr DialectSet kNullOnZeroRemainderSourcesButSQLite{D::MySQL, D::TiDB, D::SingleStore, D::DuckDB};
constexpr DialectSet kRemainderByZeroTargetsButPostgres{
    D::BigQuery, D::Snowflake, D::Trino,    D::Presto,      D::Redshift,   D::TSQL,       D::Fabric,
    D::Oracle,   D::Athena,    D::Teradata, D::Materialize, D::RisingWave, D::Databricks, D::ClickHouse};
constexpr DialectSet kInfinityOnZeroTargets{D::PostgreSQL, D::Materialize, D::RisingWave};
constexpr DialectSet kIffDivisionTargets{D::SQLite, D::Trino, D::Presto};
constexpr DialectSet kXorTargetsWithOperator{D::MySQL, D::Doris, D::StarRocks, D::SingleStore};
// The engines whose |, &, XOR and ~ give a signed 64-bit number (MySQL's an
// unsigned one).
constexpr DialectSet kSignedBitwiseSources{D::PostgreSQL, D::DuckDB, D::SQLite};
constexpr DialectSet kNoNullsOrder{D::Doris, D::StarRocks};
constexpr DialectSet kRespectNullsTargets{D::PostgreSQL, D::SQLite};

bool is_frame_over_all_rows(const ast::WindowFrame& f) {
  return f.kind == ast::WindowFrameKind::Rows &&
         std::holds_alternative<ast::WindowFrameBound::UnboundedPreceding>(f.start.value) && f.end &&
         std::holds_alternative<ast::WindowFrameBound::UnboundedFollowing>(f.end->value) && !f.exclude;
}

std::optional<bool> ignore_nulls_of(const Expression& e) {
  if (const auto* v = e.get_if<K::FirstValue>()) return v->ignore_nulls;
  if (const auto* v = e.get_if<K::LastValue>()) return v->ignore_nulls;
  return std::nullopt;
}

bool is_value_function(const Expression& e) { return e.is(K::FirstValue) || e.is(K::LastValue); }

// The window's function is FIRST_VALUE or LAST_VALUE.
bool over_value_function(const ast::WindowFunction& w) { return is_value_function(w.this_); }
// FIRST_VALUE, LAST_VALUE or NTH_VALUE.
bool over_value_or_nth(const ast::WindowFunction& w) {
  return is_value_function(w.this_) || w.this_.is(K::NthValue);
}
// RESPECT NULLS written on FIRST_VALUE or LAST_VALUE.
bool explicit_respect_nulls(const ast::WindowFunction& w) {
  return over_value_function(w) && ignore_nulls_of(w.this_) == std::optional<bool>(false);
}

using R = NodeRow;

// The tests of the rows: each reads the node of the row's kind.
bool false_branch_divides(Expression& node, const NormalizationContext&) {
  const auto& i = node.get<K::IfFunc>();
  return i.false_value && i.false_value->is(K::Div);
}
// NULLIF(y, 0): a divisor whose zero is NULL already (a NULLIF of another
// second argument still lets a zero through).
bool nullif_of_zero(const Expression& y) {
  if (const auto* n = y.get_if<K::NullIf>()) return is_number_literal(n->expression, "0");
  const auto* f = y.get_if<K::Function>();
  return f && word_equal(f->name, "NULLIF") && f->args.size() == 2 && is_number_literal(f->args[1], "0");
}
const Expression& unparenthesized(const Expression& e) {
  const Expression* y = &e;
  while (const auto* p = y->get_if<K::Paren>()) y = &p->this_;
  return *y;
}
// A divisor already guarded by NULLIF(y, 0) is left to the other rules, as
// is a dialect's division of its own.
bool unguarded_division_between_dialects(Expression& node, const NormalizationContext& c) {
  return !c.same_pair() && !nullif_of_zero(unparenthesized(node.get<K::Div>().right));
}
// The divisor of a remainder (y of x % y or MOD(x, y)) that may be zero: no
// nonzero number literal, and not NULLIF(y, 0) already.
template <Kind Op>
bool remainder_divisor_may_be_zero(Expression& node, const NormalizationContext& c) {
  const auto& op = node.get<Op>();
  const Expression& y = [&]() -> const Expression& {
    if constexpr (Op == K::Mod) {
      return op.right;
    } else {
      return op.expression;
    }
  }();
  return !c.same_pair() && !nullif_of_zero(unparenthesized(y)) && numeric_literal_class(y).cls != 1;
}
bool is_row_call(const Expression& e) {
  const auto* f = e.get_if<K::Function>();
  return f && !f->quoted && f->qualified_name.empty() && word_equal(f->name, "ROW") && !f->args.empty();
}
bool is_row(const Expression& e) { return e.is(K::Tuple) || is_row_call(e); }
// A comparison of two rows, one of them at least a ROW call.
template <Kind Op>
bool compares_row_calls(Expression& node, const NormalizationContext&) {
  const auto& op = node.get<Op>();
  return is_row(op.left) && is_row(op.right) && (is_row_call(op.left) || is_row_call(op.right));
}
// A divisor written as a number-literal zero, or as no number literal.
bool divisor_zero_or_unknown(Expression& node, const NormalizationContext&) {
  const std::uint8_t cls = numeric_literal_class(node.get<K::Div>().right).cls;
  return cls == 0 || cls == 3;
}
// A divisor that may be zero: a number-literal zero, or no number literal
// and no NULLIF(y, 0), whose zero is NULL.
bool divisor_may_be_zero(Expression& node, const NormalizationContext&) {
  const Expression* y = &node.get<K::Div>().right;
  while (const auto* p = y->get_if<K::Paren>()) y = &p->this_;
  const std::uint8_t cls = numeric_literal_class(*y).cls;
  if (cls != 3) return cls == 0;
  return !nullif_of_zero(*y);
}
// The divisor of DIV that may be zero: no nonzero number literal, and not
// NULLIF(y, 0) already.
bool integer_divisor_may_be_zero(Expression& node, const NormalizationContext& c) {
  const Expression* y = &node.get<K::IntDiv>().expression;
  while (const auto* p = y->get_if<K::Paren>()) y = &p->this_;
  return !c.same_pair() && !nullif_of_zero(*y) && numeric_literal_class(*y).cls != 1;
}
// A DATE the text shows: a DATE literal, a cast to DATE, or a call whose
// value is a DATE wherever a DATE less a DATE counts days (today's date, a
// date made of its parts, a month's last day), and the forms of one that
// keep its type (`shown_date` of interval_text.h: an aggregate, a CASE or
// COALESCE of dates, a date moved by days).
bool date_shown(const Expression& e) {
  if (temporal_operand_class(e) == TemporalOperandClass::Date || shown_date(e)) return true;
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (x->is(K::LastDay)) return true;
  if (const auto* f = x->get_if<K::Function>()) {
    for (std::string_view name : {"CURRENT_DATE", "TODAY", "MAKE_DATE"}) {
      if (word_equal(f->name, name)) return true;
    }
  }
  return false;
}
// DATE less DATE, read where that counts the days between them. An operand
// of unknown type keeps the subtraction as written.
bool day_count_of_dates(Expression& node, const NormalizationContext& c) {
  const auto& d = node.get<K::Sub>();
  return source_row(c).date_difference_is_day_count && date_shown(d.left) && date_shown(d.right);
}
// A column, within parentheses, whose type the text does not give.
bool bare_column_of_unknown_type(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return x->is(K::Column) && temporal_operand_class(*x) == TemporalOperandClass::Unknown;
}
// A DATE the text shows less a column of a type not known, or a column so
// less a DATE.
bool date_and_unknown_column(Expression& node, const NormalizationContext& c) {
  const auto& d = node.get<K::Sub>();
  return source_row(c).date_difference_is_day_count &&
         ((shown_date(d.left) && bare_column_of_unknown_type(d.right)) ||
          (bare_column_of_unknown_type(d.left) && shown_date(d.right)));
}
// A moment the text shows: a DATE or TIMESTAMP by its literal, cast or
// call, or the clock read as SYSDATE, SYSTIMESTAMP or CURRENT_DATE (with the
// zone a target's clock for SYSDATE is read in, CURRENT_TIMESTAMP AT TIME
// ZONE 'UTC').
bool shown_moment(const Expression& e) {
  const TemporalOperandClass cls = temporal_operand_class(e);
  if (cls == TemporalOperandClass::Date || cls == TemporalOperandClass::Timestamp) return true;
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (const auto* zoned = x->get_if<K::AtTimeZone>()) return shown_moment(zoned->this_);
  // Oracle's own DATE and TIMESTAMP, CAST(x AS TIMESTAMP) as it reads it,
  // and a TIMESTAMP literal cast to the target's named timestamp type
  // (Spark's TIMESTAMP_NTZ, T-SQL's DATETIME2).
  if (x->is(K::Cast)) {
    const DT& to = shared_record<ast::Cast>(*x).to;
    const auto* oracle = to.get_if<DT::Oracle>();
    if (oracle && (std::holds_alternative<ast::OracleDataType::Date>(oracle->oracle_type.value) ||
                   std::holds_alternative<ast::OracleDataType::Timestamp>(oracle->oracle_type.value)))
      return true;
    if (const auto* custom = to.get_if<DT::Custom>()) {
      const std::string_view name = custom->name;
      for (const std::string_view start : {std::string_view("TIMESTAMP"), std::string_view("DATETIME")})
        if (name.size() >= start.size() && word_equal(name.substr(0, start.size()), start)) return true;
    }
  }
  const auto* f = x->get_if<K::Function>();
  return f && f->args.empty() &&
         (word_equal(f->name, "SYSDATE") || word_equal(f->name, "SYSTIMESTAMP") ||
          word_equal(f->name, "CURRENT_DATE"));
}
// A moment plus or less a number or a column of a type not known (a
// number of days, or a moment the days to which are counted), where the
// source moves the moment by days.
bool moment_moved_by_days(Expression& node, const NormalizationContext&) {
  const auto& op = shared_record<ast::BinaryOp>(node);
  auto other = [](const Expression& e) {
    const Expression* x = &e;
    while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
    return infer_numeric_kind(*x) != NumericKind::Unknown || x->is(K::Column);
  };
  if (node.is(K::Add) && shown_moment(op.right) && other(op.left)) return true;
  return shown_moment(op.left) && other(op.right);
}
// A column of a type not known, its MIN or MAX (which keep its type), a
// scalar subquery selecting one, or a CASE or COALESCE whose values are such
// columns, dates or NULL, one at least such a column: what a date may be
// less as a date or as a count of days.
bool unknown_column_or_choice_of_one(const Expression& e) {
  const Expression* x = &e;
  for (;;) {
    if (const auto* p = x->get_if<K::Paren>()) {
      x = &p->this_;
    } else if (x->is(K::Min) || x->is(K::Max)) {
      x = &shared_record<ast::AggFunc>(*x).this_;
    } else if (const auto* sub = x->get_if<K::Subquery>()) {
      const auto* select = sub->this_.get_if<K::Select>();
      if (!select || select->expressions.size() != 1) return false;
      x = &select->expressions.front();
      if (const auto* alias = x->get_if<K::Alias>()) x = &alias->this_;
    } else {
      break;
    }
  }
  if (x->is(K::Column)) return temporal_operand_class(*x) == TemporalOperandClass::Unknown;
  bool column = false;
  auto branch = [&column](const Expression& b) {
    if (b.is(K::Null) || date_shown(b)) return true;
    const bool unknown = unknown_column_or_choice_of_one(b);
    column = column || unknown;
    return unknown;
  };
  const std::optional<bool> shown = choice_branches_show(*x, branch);
  return shown.value_or(false) && column;
}
// A DATE less a column of a type not known, or a value that is one when it
// is not a date (see above), or that less a DATE, where the source's
// difference counts the days between two dates and a date less a whole
// number is a date, and the target's `-` gives neither (a difference of
// numbers or of texts): the column may be either, so the difference is
// reported.
bool date_less_unknown_column(const Expression& node, const NormalizationContext& c) {
  if (!source_row(c).date_difference_is_day_count || !source_row(c).date_minus_days_is_date ||
      !target_row(c).days_between_dates_by_call)
    return false;
  const auto& d = node.get<K::Sub>();
  return (date_shown(d.left) && unknown_column_or_choice_of_one(d.right)) ||
         (unknown_column_or_choice_of_one(d.left) && date_shown(d.right));
}
// A TIMESTAMP less a TIMESTAMP, a DATE or a column of a type not known (or
// that less a TIMESTAMP), where the source and the target read the
// difference otherwise (an interval, a number of digits YYYYMMDDhhmmss, the
// years of their texts). A column of an interval type makes a false
// alarm: the operand's type is not known here.
bool moment_difference_read_otherwise(Expression& node, const NormalizationContext& c) {
  const MomentDifference read = source_row(c).moment_difference;
  const MomentDifference written = target_row(c).moment_difference;
  if (read == written || read == MomentDifference::Unknown || written == MomentDifference::Unknown)
    return false;
  using C = TemporalOperandClass;
  const auto& d = node.get<K::Sub>();
  const C left = temporal_operand_class(d.left);
  const C right = temporal_operand_class(d.right);
  auto other_side = [](const Expression& e, C cls) {
    const Expression* x = &e;
    while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
    return cls == C::Timestamp || cls == C::Date || (cls == C::Unknown && x->is(K::Column));
  };
  if ((left == C::Timestamp && other_side(d.right, right)) ||
      (right == C::Timestamp && other_side(d.left, left)))
    return true;
  return date_less_unknown_column(node, c);
}
// The truth values an aggregate reads as values (the facts of a tree count
// one as `kAggregatedTruthKind`).
constexpr KindSet kPredicateKinds = kAggregatedTruthKinds;
constexpr KindSet kAggregatedTruth{kAggregatedTruthKind};
bool is_predicate(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return kPredicateKinds.has(x->kind());
}
bool aggregate_of_predicate(Expression& node, const NormalizationContext& c) {
  return !c.same_pair() && is_predicate(shared_record<ast::AggFunc>(node).this_);
}
bool is_string_type(const DT& t);
bool predicate_cast_to_text(Expression& node, const NormalizationContext& c) {
  const auto& cast = node.get<K::Cast>();
  return source_row(c).boolean_text_is_word && is_predicate(cast.this_) && is_string_type(cast.to);
}
bool predicate_cast_to_digit(Expression& node, const NormalizationContext& c) {
  const auto& cast = node.get<K::Cast>();
  return source_row(c).boolean_text_is_digit && is_predicate(cast.this_) && is_string_type(cast.to);
}
// A boolean or cast operand of ||, whose text the source may write the
// other way.
bool concat_of_boolean(Expression& node, const NormalizationContext& c) {
  if (c.same_pair()) return false;
  // A DECIMAL literal too, where the target's text drops the scale the
  // source's keeps.
  const bool decimals =
      target_row(c).decimal_text_loses_scale && source_row(c).decimal_literal_text_as_written;
  auto shown = [decimals, &c](const Expression& e) {
    return scalar::is_boolean_operand(e) || e.is(K::Cast) ||
           (decimals && numeric_literal_class(e).cls != 3) || source_number_literal_text(e, c);
  };
  if (const auto* d = node.get_if<K::DPipe>()) return shown(d->this_) || shown(d->expression);
  const auto& b = node.get<K::Concat>();
  return shown(b.left) || shown(b.right);
}
// A pattern that may hold a backslash (a string literal with one, or a
// pattern known only at run time where the source's LIKE surely has no
// escape character), read where LIKE does not escape with the backslash, for
// a target whose LIKE takes the backslash as its escape.
bool backslash_in_unescaped_pattern(Expression& node, const NormalizationContext& c) {
  const auto& l = shared_record<ast::LikeOp>(node);
  if (l.escape || source_row(c).like_escapes_with_backslash) return false;
  if (const std::string* text = plain_string_text(l.right)) return text->find('\\') != std::string::npos;
  if (!source_row(c).like_without_escape_has_none) return false;
  if (!l.right.is(K::Literal)) return true;
  const std::string* text = string_like_text(l.right);
  return text && text->find('\\') != std::string::npos;
}
// A pattern that may hold a backslash (a string literal with one, or one
// known only at run time), read where LIKE escapes with the backslash, for a
// target whose LIKE has no escape character unless ESCAPE names one.
bool backslash_escaping_pattern(Expression& node, const NormalizationContext&) {
  const auto& l = shared_record<ast::LikeOp>(node);
  if (l.escape) return false;
  if (const std::string* text = plain_string_text(l.right)) return text->find('\\') != std::string::npos;
  return !l.right.is(K::Literal);
}
// The value of an integer literal, negated or not.
std::optional<std::int64_t> integer_literal(const Expression& e) {
  const Expression* x = &e;
  bool negative = false;
  while (x->is(K::Neg) || x->is(K::Paren)) {
    if (x->is(K::Neg)) negative = !negative;
    x = &shared_record<ast::UnaryOp>(*x).this_;
  }
  const auto* lit = x->get_if<K::Literal>();
  const auto* n = lit ? lit->get_if<ast::Literal::Number>() : nullptr;
  if (!n) return std::nullopt;
  auto v = parse_i64(n->_0);
  if (!v || *v > (std::int64_t{1} << 40)) return std::nullopt;
  return negative ? -*v : *v;
}
// A literal start before 1 (and a literal length, if any), read where the
// length counts from that start.
bool substring_before_first(Expression& node, const NormalizationContext& c) {
  const auto& s = node.get<K::Substring>();
  if (c.same_pair() || !source_row(c).substring_start_before_one_counts_length) return false;
  const auto start = integer_literal(s.start);
  return start && *start < 1 && (!s.length || integer_literal(*s.length));
}
bool ends_in_space(const Expression& e) {
  const std::string* text = plain_string_text(e);
  return text && !text->empty() && text->back() == ' ';
}
// A start known only when the query runs (not a literal, and no text, which
// PostgreSQL reads as a pattern), read where a start before 1 counts the
// length from it.
bool substring_start_computed(Expression& node, const NormalizationContext&) {
  const Expression& start = node.get<K::Substring>().start;
  if (start.is(K::Null) || start.is(K::Literal) || operand_shows_text(start)) return false;
  const auto* cast = start.get_if<K::Cast>();
  return cast == nullptr || !cast->this_.is(K::Literal);
}
// A comparison that a trailing space may change: of a text literal that
// ends in one.
bool compares_padded_text(Expression& node, const NormalizationContext&) {
  const auto& op = shared_record<ast::BinaryOp>(node);
  return ends_in_space(op.left) || ends_in_space(op.right);
}
// A named $name parameter (a numbered $1 has no name to write after an @).
bool named_dollar_style(Expression& node, const NormalizationContext&) {
  const ast::Parameter& p = node.get<K::Parameter>();
  return p.name && (p.style == ast::ParameterStyle::Dollar || p.style == ast::ParameterStyle::DoubleDollar);
}
bool like_safe_pattern(Expression& node, const NormalizationContext&) {
  return similar_to_pattern_is_like_safe(node);
}
// A window ordered with NULLS FIRST or LAST, over another function than
// ROW_NUMBER.
bool window_nulls_order(Expression& node, const NormalizationContext&) {
  const auto& w = node.get<K::WindowFunction>();
  if (w.this_.is(K::RowNumber)) return false;
  for (const ast::Ordered& o : w.over.order_by) {
    if (o.nulls_first) return true;
  }
  return false;
}
bool value_function_over_all_rows(Expression& node, const NormalizationContext&) {
  const auto& w = node.get<K::WindowFunction>();
  return over_value_or_nth(w) && w.over.frame && is_frame_over_all_rows(*w.over.frame);
}
bool value_function_without_frame(Expression& node, const NormalizationContext&) {
  const auto& w = node.get<K::WindowFunction>();
  return over_value_or_nth(w) && !w.over.frame;
}
bool respect_nulls_written(Expression& node, const NormalizationContext&) {
  return explicit_respect_nulls(node.get<K::WindowFunction>());
}
// An element with no NULLS clause, between two dialects, whose placement
// the target would read otherwise (or that the target spells on every key).
bool placement_written_out(const ast::Ordered& o, const NormalizationContext& c) {
  return !o.nulls_first && !c.same_pair() &&
         (target_row(c).nulls_placed_by_key_type ||
          default_nulls_first(c.source, o.desc) != default_nulls_first(c.target, o.desc));
}
bool nulls_order_unsaid(Expression& node, const NormalizationContext& c) {
  return placement_written_out(node.get<K::Ordered>(), c);
}

// a OPERATOR(pg_catalog.<>) b names the built-in comparison by its schema;
// pg_catalog is the schema of the built-ins, so the operator is the plain
// a <> b, which every other dialect reads (OPERATOR(...) is the syntax of
// PostgreSQL's family alone). An operator of another schema is a user's and
// stays (the targets that cannot express it report it); so do the built-ins
// other than the comparisons, whose plain forms mean other things elsewhere
// (the division of integers).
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
// The comparison a catalog operator names, if it names one.
std::optional<Kind> catalog_comparison(const ast::Operator& op) {
  const auto* text = op.operator_ ? op.operator_->get_if<K::Var>() : nullptr;
  if (!text || text->this_.size() <= kCatalog.size() ||
      !word_equal(std::string_view(text->this_).substr(0, kCatalog.size()), kCatalog))
    return std::nullopt;
  return comparison_spelled(std::string_view(text->this_).substr(kCatalog.size()));
}
bool catalog_comparison_operator(Expression& node, const NormalizationContext& c) {
  return !c.same_pair() && catalog_comparison(node.get<K::Operator>()).has_value();
}
// An operand that stands as it is beside a comparison.
bool stands_beside_comparison(const Expression& e) {
  return e.is(K::Column) || e.is(K::Literal) || e.is(K::Paren) || e.is(K::Function) || e.is(K::Cast) ||
         e.is(K::Null) || e.is(K::Boolean) || e.is(K::Parameter);
}
Expression comparison_operand(Expression e) {
  return stands_beside_comparison(e) ? std::move(e) : make_paren(std::move(e));
}
// The plain comparison, itself normalized as any comparison of the source's.
Result<Expression> catalog_operator_as_plain(Expression node, const NormalizationContext& c) {
  auto& op = node.get<K::Operator>();
  const std::optional<Kind> kind = catalog_comparison(op);
  if (!kind) return node;
  return normalize_node(make_binary(*kind, comparison_operand(std::move(op.this_)),
                                    comparison_operand(std::move(op.expression))),
                        c);
}

constexpr DialectSet kAny = DialectSet::all();
constexpr DialectSet except(DialectSet s) { return kAny.without(s); }

// Rows of one kind are tried in their order; the first that holds gives the
// action.
constexpr std::array kOperatorRowsAsWritten{
    R{.kind = K::IfFunc,
      .read = kSnowflake,
      .write = kIffDivisionTargets,
      .when = false_branch_divides,
      .route = rule(A::IffDivisionBranch)},
    R{.kind = K::Div,
      .read = kDuckDB,
      .write = kInfinityOnZeroTargets,
      .route = rule(A::InfinityOnZeroDivision)},
    // SQLite's row values have no ROW keyword.
    R{.kind = K::Eq,
      .read = kPgCockroach,
      .write = kSQLite,
      .when = compares_row_calls<K::Eq>,
      .route = rule(A::RowCallsAsRowValues)},
    R{.kind = K::Neq,
      .read = kPgCockroach,
      .write = kSQLite,
      .when = compares_row_calls<K::Neq>,
      .route = rule(A::RowCallsAsRowValues)},
    R{.kind = K::Lt,
      .read = kPgCockroach,
      .write = kSQLite,
      .when = compares_row_calls<K::Lt>,
      .route = rule(A::RowCallsAsRowValues)},
    R{.kind = K::Lte,
      .read = kPgCockroach,
      .write = kSQLite,
      .when = compares_row_calls<K::Lte>,
      .route = rule(A::RowCallsAsRowValues)},
    R{.kind = K::Gt,
      .read = kPgCockroach,
      .write = kSQLite,
      .when = compares_row_calls<K::Gt>,
      .route = rule(A::RowCallsAsRowValues)},
    R{.kind = K::Gte,
      .read = kPgCockroach,
      .write = kSQLite,
      .when = compares_row_calls<K::Gte>,
      .route = rule(A::RowCallsAsRowValues)},
    // DuckDB's infinity of a zero divisor, which SQLite holds.
    R{.kind = K::Div,
      .read = kDuckDB,
      .write = kSQLite,
      .when = divisor_zero_or_unknown,
      .route = rule(A::InfinityProductOnZeroDivision)},
    // No DOUBLE of the MySQL family holds DuckDB's infinity.
    R{.kind = K::Div,
      .read = kDuckDB,
      .write = kMySqlCompatible,
      .when = divisor_may_be_zero,
      .route = rule(A::ZeroDivisorReported)},
    R{.kind = K::Div,
      .read = kNullOnZeroSources,
      .write = kNullOnZeroTargets,
      .when = unguarded_division_between_dialects,
      .route = rule(A::NullOnZeroDivision)},
    // SQLite's quotient by zero is NULL; its quotient of integers truncates
    // as the targets' does, so only the divisor changes.
    R{.kind = K::Div,
      .read = kSQLite,
      .write = kNullOnZeroTargets,
      .when = unguarded_division_between_dialects,
      .route = rule(A::GuardZeroDivisor)},
    R{.kind = K::Mod,
      .read = kNullOnZeroRemainderSources,
      .write = kRemainderByZeroTargets,
      .when = remainder_divisor_may_be_zero<K::Mod>,
      .route = rule(A::GuardZeroDivisor)},
    // SQLite's MOD for PostgreSQL is its real remainder, guarded there.
    R{.kind = K::ModFunc,
      .read = kNullOnZeroRemainderSourcesButSQLite,
      .write = kRemainderByZeroTargets,
      .when = remainder_divisor_may_be_zero<K::ModFunc>,
      .route = rule(A::GuardZeroDivisor)},
    R{.kind = K::ModFunc,
      .read = kSQLite,
      .write = kRemainderByZeroTargetsButPostgres,
      .when = remainder_divisor_may_be_zero<K::ModFunc>,
      .route = rule(A::GuardZeroDivisor)},
    // MySQL's quotient by zero is NULL; ClickHouse's division of a Decimal
    // and its intDiv stop the query there.
    R{.kind = K::Div,
      .read = kMySqlCompatible,
      .write = kClickHouse,
      .when = divisor_may_be_zero,
      .route = rule(A::GuardZeroDivisor)},
    // MySQL's a DIV 0 is NULL too; the integer quotient of these targets
    // (intDiv, div(), DIV) stops the query, as their remainder by zero does.
    R{.kind = K::IntDiv,
      .read = kMySqlCompatible,
      .write = kRemainderByZeroTargets,
      .when = integer_divisor_may_be_zero,
      .route = rule(A::GuardZeroDivisor)},
    // A reader whose `/` of integers truncates: ClickHouse's gives the
    // fraction (its own row leaves `integer_division_gives_fraction` unset,
    // as this rule reads the operands' widths).
    R{.kind = K::Div,
      .write = kClickHouse,
      .source_only_field = &NormalizationFeatures::integer_division_truncates,
      .route = rule(A::ClickHouseDivision)},
    R{.kind = K::Sub,
      .source_only_field = &NormalizationFeatures::moment_plus_number_is_days,
      .when = moment_moved_by_days,
      .route = rule(A::MomentMovedByDays)},
    R{.kind = K::Add,
      .source_only_field = &NormalizationFeatures::moment_plus_number_is_days,
      .when = moment_moved_by_days,
      .route = rule(A::MomentMovedByDays)},
    R{.kind = K::Sub, .when = moment_difference_read_otherwise, .route = rule(A::MomentDifferenceReported)},
    R{.kind = K::Sub,
      .write_field = &NormalizationFeatures::days_between_dates_by_call,
      .when = day_count_of_dates,
      .route = rule(A::DateDifferenceDays)},
    R{.kind = K::Sub,
      .write = kClickHouse,
      .when = date_and_unknown_column,
      .route = rule(A::DateLessColumnReported)},
    R{.kind = K::Sum,
      .write_field = &NormalizationFeatures::aggregates_take_no_booleans,
      .when = aggregate_of_predicate,
      .route = rule(A::PredicateAggregate),
      .needs = &kAggregatedTruth},
    R{.kind = K::Avg,
      .write_field = &NormalizationFeatures::aggregates_take_no_booleans,
      .when = aggregate_of_predicate,
      .route = rule(A::PredicateAggregate),
      .needs = &kAggregatedTruth},
    R{.kind = K::Max,
      .write_field = &NormalizationFeatures::aggregates_take_no_booleans,
      .when = aggregate_of_predicate,
      .route = rule(A::PredicateAggregate),
      .needs = &kAggregatedTruth},
    R{.kind = K::Min,
      .write_field = &NormalizationFeatures::aggregates_take_no_booleans,
      .when = aggregate_of_predicate,
      .route = rule(A::PredicateAggregate),
      .needs = &kAggregatedTruth},
    R{.kind = K::Cast,
      .write_field = &NormalizationFeatures::boolean_text_is_digit,
      .when = predicate_cast_to_text,
      .route = rule(A::BooleanTextAsWord)},
    R{.kind = K::Cast,
      .write_field = &NormalizationFeatures::boolean_text_is_word,
      .when = predicate_cast_to_digit,
      .route = rule(A::BooleanTextAsDigit)},
    // ClickHouse's comparisons give a UInt8 ('1', '0' as text), its TRUE a
    // Bool ('true'): a predicate is written as the source's text.
    R{.kind = K::Cast,
      .write = kClickHouse,
      .when = predicate_cast_to_text,
      .route = rule(A::BooleanTextAsWord)},
    R{.kind = K::Cast,
      .write = kClickHouse,
      .when = predicate_cast_to_digit,
      .route = rule(A::BooleanTextAsDigit)},
    R{.kind = K::Cast, .when = number_literal_cast_to_text, .route = rule(A::NumberLiteralTextOfSource)},
    R{.kind = K::Concat, .when = concat_of_boolean, .route = rule(A::PredicateTextInConcat)},
    R{.kind = K::DPipe, .when = concat_of_boolean, .route = rule(A::PredicateTextInConcat)},
    R{.kind = K::Like,
      .target_only_field = &NormalizationFeatures::like_escapes_with_backslash,
      .when = backslash_in_unescaped_pattern,
      .route = rule(A::LikeBackslashesDoubled)},
    R{.kind = K::ILike,
      .target_only_field = &NormalizationFeatures::like_escapes_with_backslash,
      .when = backslash_in_unescaped_pattern,
      .route = rule(A::LikeBackslashesDoubled)},
    R{.kind = K::Like,
      .write_field = &NormalizationFeatures::like_without_escape_has_none,
      .source_only_field = &NormalizationFeatures::like_escapes_with_backslash,
      .when = backslash_escaping_pattern,
      .route = rule(A::LikeBackslashEscapeWritten)},
    R{.kind = K::ILike,
      .write_field = &NormalizationFeatures::like_without_escape_has_none,
      .source_only_field = &NormalizationFeatures::like_escapes_with_backslash,
      .when = backslash_escaping_pattern,
      .route = rule(A::LikeBackslashEscapeWritten)},
    R{.kind = K::Substring, .when = substring_before_first, .route = rule(A::SubstringFromFirst)},
    // MySQL compares texts as if padded with spaces (PAD SPACE): 'ab' = 'ab  '.
    R{.kind = K::Eq,
      .read = kMySQL,
      .write = kPostgres | kDuckDB | kSQLite | kClickHouse,
      .when = compares_padded_text,
      .route = rule(A::ComparedWithoutTrailingSpaces)},
    R{.kind = K::Neq,
      .read = kMySQL,
      .write = kPostgres | kDuckDB | kSQLite | kClickHouse,
      .when = compares_padded_text,
      .route = rule(A::ComparedWithoutTrailingSpaces)},
    R{.kind = K::Lt,
      .read = kMySQL,
      .write = kPostgres | kDuckDB | kSQLite | kClickHouse,
      .when = compares_padded_text,
      .route = rule(A::ComparedWithoutTrailingSpaces)},
    R{.kind = K::Lte,
      .read = kMySQL,
      .write = kPostgres | kDuckDB | kSQLite | kClickHouse,
      .when = compares_padded_text,
      .route = rule(A::ComparedWithoutTrailingSpaces)},
    R{.kind = K::Gt,
      .read = kMySQL,
      .write = kPostgres | kDuckDB | kSQLite | kClickHouse,
      .when = compares_padded_text,
      .route = rule(A::ComparedWithoutTrailingSpaces)},
    R{.kind = K::Gte,
      .read = kMySQL,
      .write = kPostgres | kDuckDB | kSQLite | kClickHouse,
      .when = compares_padded_text,
      .route = rule(A::ComparedWithoutTrailingSpaces)},
    R{.kind = K::Substring,
      .source_only_field = &NormalizationFeatures::substring_start_before_one_counts_length,
      .when = substring_start_computed,
      .route = rule(A::SubstringComputedFromFirst)},
    R{.kind = K::Operator,
      .read = kPgLike,
      .when = catalog_comparison_operator,
      .route = rule(A::CatalogOperatorAsPlain)},
    R{.kind = K::SafeDivide, .read = kBigQuery, .write = except(kBigQuery), .route = rule(A::SafeDivision)},
    R{.kind = K::Concat, .read = kPostgres, .write = kTsqlFamily, .route = rule(A::ConcatTextOperands)},
    R{.kind = K::Concat, .read = kPgRedshift, .write = kTrinoPresto, .route = rule(A::ConcatFunction)},
    // Oracle's || reads a NULL operand as '', where the others' give NULL.
    R{.kind = K::Concat,
      .source_only_field = &NormalizationFeatures::concat_operator_skips_nulls,
      .route = rule(A::ConcatOfNullAsEmpty)},
    R{.kind = K::Concat,
      .target_only_field = &NormalizationFeatures::concat_operator_skips_nulls,
      .route = rule(A::ConcatNullWhenAnyNull)},
    R{.kind = K::Xor, .write = except(kXorTargetsWithOperator), .route = rule(A::LogicalXor)},
    R{.kind = K::Parameter,
      .read = kDuckDB,
      .write = kBigQuery,
      .when = named_dollar_style,
      .route = rule(A::AtParameterStyle)},
    // Before the forms over an array's elements: a literal list needs no
    // lambda.
    R{.kind = K::Any, .when = quantified_over_list_unread, .route = rule(A::QuantifiedListAsComparisons)},
    R{.kind = K::All, .when = quantified_over_list_unread, .route = rule(A::QuantifiedListAsComparisons)},
    // From a reader of a NULL array as an empty one, the call over the
    // elements (NULL for a NULL array) goes inside the same guard as below.
    R{.kind = K::Any,
      .source_only_field = &NormalizationFeatures::quantified_null_array_as_empty,
      .when = quantified_over_array_by_call,
      .route = rule(A::QuantifiedNullArrayGuarded)},
    R{.kind = K::All,
      .source_only_field = &NormalizationFeatures::quantified_null_array_as_empty,
      .when = quantified_over_array_by_call,
      .route = rule(A::QuantifiedNullArrayGuarded)},
    R{.kind = K::Any, .when = quantified_over_array_by_call, .route = rule(A::QuantifiedArrayAsCall)},
    R{.kind = K::All, .when = quantified_over_array_by_call, .route = rule(A::QuantifiedArrayAsCall)},
    // A NULL array: DuckDB's comparison reads it as an empty one, the
    // others' is NULL (for the targets that compare with an array).
    R{.kind = K::Any,
      .write_field = &NormalizationFeatures::array_quantified_comparisons,
      .source_only_field = &NormalizationFeatures::quantified_null_array_as_empty,
      .when = quantified_over_array_value,
      .route = rule(A::QuantifiedNullArrayGuarded)},
    R{.kind = K::All,
      .write_field = &NormalizationFeatures::array_quantified_comparisons,
      .source_only_field = &NormalizationFeatures::quantified_null_array_as_empty,
      .when = quantified_over_array_value,
      .route = rule(A::QuantifiedNullArrayGuarded)},
    R{.kind = K::Any,
      .write_field = &NormalizationFeatures::array_quantified_comparisons,
      .target_only_field = &NormalizationFeatures::quantified_null_array_as_empty,
      .when = quantified_over_array_value,
      .route = rule(A::QuantifiedNullArrayGuarded)},
    R{.kind = K::All,
      .write_field = &NormalizationFeatures::array_quantified_comparisons,
      .target_only_field = &NormalizationFeatures::quantified_null_array_as_empty,
      .when = quantified_over_array_value,
      .route = rule(A::QuantifiedNullArrayGuarded)},
    // A query's rows for the targets that compare with them by IN only.
    R{.kind = K::Any,
      .target_only_field = &NormalizationFeatures::quantified_subqueries_missing,
      .when = quantified_over_query,
      .route = rule(A::QuantifiedQueryAsIn)},
    R{.kind = K::All,
      .target_only_field = &NormalizationFeatures::quantified_subqueries_missing,
      .when = quantified_over_query,
      .route = rule(A::QuantifiedQueryAsIn)},
    R{.kind = K::SimilarTo,
      .read = kPgCockroach,
      .write = kTsqlFamily,
      .when = like_safe_pattern,
      .route = rule(A::SimilarToLike)},
    R{.kind = K::RegexpILike, .read = kPgCockroach, .write = kTsqlFamily, .route = rule(A::RegexpPatindex)},
    R{.kind = K::RegexpLike, .read = kPgCockroach, .write = kTsqlFamily, .route = rule(A::RegexpPatindex)},
    R{.kind = K::RegexpLike, .read = kSnowflake, .write = kDuckDB, .route = rule(A::RegexpLikeFullMatch)},
    R{.kind = K::RegexpLike, .read = kSnowflake, .write = kClickHouse, .route = rule(A::RegexpLikeAnchored)},
    // DuckDB's own search needs nothing.
    R{.kind = K::RegexpLike,
      .read = except(kSnowflake | kDuckDB),
      .write = kDuckDB,
      .route = rule(A::RegexpLikeMatches)},
    R{.kind = K::RegexpLike,
      .write_field = &NormalizationFeatures::regexp_search_widened_to_whole_text,
      .route = rule(A::RegexpLikeContains)},
    R{.kind = K::WindowFunction,
      .write = kBigQuery,
      .when = window_nulls_order,
      .route = rule(A::DropWindowNullsOrder)},
    R{.kind = K::WindowFunction,
      .read = kSnowflake,
      .write = kSnowflake,
      .when = value_function_over_all_rows,
      .route = rule(A::DropDefaultValueFrame)},
    R{.kind = K::WindowFunction,
      .read = kSnowflake,
      .write = except(kSnowflake),
      .when = value_function_without_frame,
      .route = rule(A::AddDefaultValueFrame)},
    R{.kind = K::WindowFunction,
      .read = kSnowflake,
      .write = kSQLite,
      .when = respect_nulls_written,
      .route = rule(A::DropRespectNulls)},
    R{.kind = K::WindowFunction,
      .read = except(kSnowflake),
      .write = kRespectNullsTargets,
      .when = respect_nulls_written,
      .route = rule(A::DropRespectNulls)},
    R{.kind = K::BitwiseAnd,
      .read = kSignedBitwiseSources,
      .write = kMySQL,
      .route = rule(A::BitwiseResultSigned)},
    R{.kind = K::BitwiseOr,
      .read = kSignedBitwiseSources,
      .write = kMySQL,
      .route = rule(A::BitwiseResultSigned)},
    R{.kind = K::BitwiseXor,
      .read = kSignedBitwiseSources,
      .write = kMySQL,
      .route = rule(A::BitwiseResultSigned)},
    R{.kind = K::BitwiseNot,
      .read = kSignedBitwiseSources,
      .write = kMySQL,
      .route = rule(A::BitwiseResultSigned)},
    // MySQL's unsigned 64-bit operators on the signed ones (operators_bitwise).
    R{.kind = K::BitwiseAnd, .read = kMySQL, .write = kPostgres, .route = rule(A::BitwiseUnsignedByNumeric)},
    R{.kind = K::BitwiseAnd, .read = kMySQL, .write = kDuckDB, .route = rule(A::BitwiseUnsignedByHugeint)},
    R{.kind = K::BitwiseOr, .read = kMySQL, .write = kPostgres, .route = rule(A::BitwiseUnsignedByNumeric)},
    R{.kind = K::BitwiseOr, .read = kMySQL, .write = kDuckDB, .route = rule(A::BitwiseUnsignedByHugeint)},
    R{.kind = K::BitwiseXor, .read = kMySQL, .write = kPostgres, .route = rule(A::BitwiseUnsignedByNumeric)},
    R{.kind = K::BitwiseXor, .read = kMySQL, .write = kDuckDB, .route = rule(A::BitwiseUnsignedByHugeint)},
    R{.kind = K::BitwiseNot, .read = kMySQL, .write = kPostgres, .route = rule(A::BitwiseUnsignedByNumeric)},
    R{.kind = K::BitwiseNot, .read = kMySQL, .write = kDuckDB, .route = rule(A::BitwiseUnsignedByHugeint)},
    R{.kind = K::BitwiseLeftShift,
      .read = kMySQL,
      .write = kPostgres,
      .route = rule(A::BitwiseUnsignedByNumeric)},
    R{.kind = K::BitwiseLeftShift,
      .read = kMySQL,
      .write = kDuckDB,
      .route = rule(A::BitwiseUnsignedByHugeint)},
    R{.kind = K::BitwiseRightShift,
      .read = kMySQL,
      .write = kPostgres,
      .route = rule(A::BitwiseUnsignedByNumeric)},
    R{.kind = K::BitwiseRightShift,
      .read = kMySQL,
      .write = kDuckDB,
      .route = rule(A::BitwiseUnsignedByHugeint)},
    R{.kind = K::BitwiseLeftShift,
      .read = kMySQL,
      .write = kSQLite,
      .route = rule(A::BitwiseUnsignedShiftsForSqlite)},
    R{.kind = K::BitwiseRightShift,
      .read = kMySQL,
      .write = kSQLite,
      .route = rule(A::BitwiseUnsignedShiftsForSqlite)},
    // The shifts of literals as their values: PostgreSQL's in 32 bits for an
    // INTEGER literal, SQLite's on 64; the shifts of the signed sources read
    // back as signed for MySQL.
    R{.kind = K::BitwiseLeftShift,
      .read = kPostgres,
      .write = except(kPostgres),
      .when = literal_shift,
      .route = rule(A::PostgresLiteralShiftValue)},
    R{.kind = K::BitwiseRightShift,
      .read = kPostgres,
      .write = except(kPostgres),
      .when = literal_shift,
      .route = rule(A::PostgresLiteralShiftValue)},
    R{.kind = K::BitwiseLeftShift,
      .read = kSQLite,
      .write = except(kSQLite),
      .when = literal_shift,
      .route = rule(A::SqliteLiteralShiftValue)},
    R{.kind = K::BitwiseRightShift,
      .read = kSQLite,
      .write = except(kSQLite),
      .when = literal_shift,
      .route = rule(A::SqliteLiteralShiftValue)},
    R{.kind = K::BitwiseLeftShift,
      .read = kSignedBitwiseSources,
      .write = kMySQL,
      .route = rule(A::BitwiseResultSigned)},
    R{.kind = K::BitwiseRightShift,
      .read = kSignedBitwiseSources,
      .write = kMySQL,
      .route = rule(A::ArithmeticShiftForMySql)},
    // A comparison or a truth value in arithmetic, where the source's is 1 or
    // 0, is cast to an integer; a number in a condition is compared with 0.
    R{.kind = K::Add,
      .write_field = &NormalizationFeatures::arithmetic_takes_no_booleans,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = arithmetic_of_truth,
      .route = rule(A::TruthOperandsAsIntegers)},
    R{.kind = K::Sub,
      .write_field = &NormalizationFeatures::arithmetic_takes_no_booleans,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = arithmetic_of_truth,
      .route = rule(A::TruthOperandsAsIntegers)},
    R{.kind = K::Mul,
      .write_field = &NormalizationFeatures::arithmetic_takes_no_booleans,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = arithmetic_of_truth,
      .route = rule(A::TruthOperandsAsIntegers)},
    R{.kind = K::Div,
      .write_field = &NormalizationFeatures::arithmetic_takes_no_booleans,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = arithmetic_of_truth,
      .route = rule(A::TruthOperandsAsIntegers)},
    R{.kind = K::Mod,
      .write_field = &NormalizationFeatures::arithmetic_takes_no_booleans,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = arithmetic_of_truth,
      .route = rule(A::TruthOperandsAsIntegers)},
    R{.kind = K::Neg,
      .write_field = &NormalizationFeatures::arithmetic_takes_no_booleans,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = arithmetic_of_truth,
      .route = rule(A::TruthOperandsAsIntegers)},
    R{.kind = K::Select,
      .write_field = &NormalizationFeatures::conditions_take_no_numbers,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = condition_of_number,
      .route = rule(A::NumbersAsTruths)},
    R{.kind = K::JoinedTable,
      .write_field = &NormalizationFeatures::conditions_take_no_numbers,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = condition_of_number,
      .route = rule(A::NumbersAsTruths)},
    R{.kind = K::Update,
      .write_field = &NormalizationFeatures::conditions_take_no_numbers,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = condition_of_number,
      .route = rule(A::NumbersAsTruths)},
    R{.kind = K::Delete,
      .write_field = &NormalizationFeatures::conditions_take_no_numbers,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = condition_of_number,
      .route = rule(A::NumbersAsTruths)},
    R{.kind = K::Not,
      .write_field = &NormalizationFeatures::conditions_take_no_numbers,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = condition_of_number,
      .route = rule(A::NumbersAsTruths)},
    R{.kind = K::And,
      .write_field = &NormalizationFeatures::conditions_take_no_numbers,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = condition_of_number,
      .route = rule(A::NumbersAsTruths)},
    R{.kind = K::Or,
      .write_field = &NormalizationFeatures::conditions_take_no_numbers,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = condition_of_number,
      .route = rule(A::NumbersAsTruths)},
    R{.kind = K::Case,
      .write_field = &NormalizationFeatures::conditions_take_no_numbers,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = condition_of_number,
      .route = rule(A::NumbersAsTruths)},
    R{.kind = K::IfFunc,
      .write_field = &NormalizationFeatures::conditions_take_no_numbers,
      .source_only_field = &NormalizationFeatures::predicates_are_integers,
      .when = condition_of_number,
      .route = rule(A::NumbersAsTruths)},
    // 32-bit integer operands of a source whose integer arithmetic is 64-bit:
    // one is widened, so the target's result is 64-bit too.
    R{.kind = K::Mul,
      .write_field = &NormalizationFeatures::integer_arithmetic_overflows_32_bits,
      .source_only_field = &NormalizationFeatures::integer_arithmetic_is_64_bit,
      .when = narrow_integer_result_may_overflow,
      .route = rule(A::IntegerArithmeticWidened)},
    R{.kind = K::Add,
      .write_field = &NormalizationFeatures::integer_arithmetic_overflows_32_bits,
      .source_only_field = &NormalizationFeatures::integer_arithmetic_is_64_bit,
      .when = narrow_integer_result_may_overflow,
      .route = rule(A::IntegerArithmeticWidened)},
    R{.kind = K::Sub,
      .write_field = &NormalizationFeatures::integer_arithmetic_overflows_32_bits,
      .source_only_field = &NormalizationFeatures::integer_arithmetic_is_64_bit,
      .when = narrow_integer_result_may_overflow,
      .route = rule(A::IntegerArithmeticWidened)},
};

// The elements of ORDER BY lists, settled by the nodes that own the lists.
// MySQL targets: the owner places NULLs (see place_nulls_for_mysql); Doris
// and StarRocks keep the element. A row reads and sets only the element's
// own fields, never its expression: the owners' lists are settled ahead of
// the walk when nothing else of a tree changes.
constexpr std::array kSortKeyRows{
    R{.kind = K::Ordered,
      .read = except(kVertica),
      .write = except(kMySQL | kNoNullsOrder),
      .when = nulls_order_unsaid,
      .route = rule(A::ExplicitNullsOrder)},
};

}  // namespace

std::span<const NodeRow> operator_rows() { return kOperatorRowsAsWritten; }
std::span<const NodeRow> sort_key_rows() { return kSortKeyRows; }

namespace {

// The one row's test reads of an element only whether it says where its
// NULLs sort and whether it sorts descending; the rest is the pair's. For
// each pair, worked out once, whether the row takes an element that does
// not say where its NULLs sort: bit 0 ascending, bit 1 descending.
const std::array<std::uint8_t, kDialectCount * kDialectCount>& unsaid_placements_taken() {
  static const auto table = [] {
    std::array<std::uint8_t, kDialectCount * kDialectCount> t{};
    for (std::size_t s = 0; s < kDialectCount; ++s) {
      for (std::size_t w = 0; w < kDialectCount; ++w) {
        const NormalizationContext c{false, static_cast<DialectType>(s), static_cast<DialectType>(w),
                                     nullptr};
        if (!kSortKeyRows[0].admits(c)) continue;
        for (const bool desc : {false, true}) {
          ast::Ordered element;
          element.desc = desc;
          if (placement_written_out(element, c)) t[s * kDialectCount + w] |= std::uint8_t(1U << desc);
        }
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

bool sort_key_may_route(const ast::Ordered& element, const NormalizationContext& c) {
  static_assert(kSortKeyRows.size() == 1, "the test below is the one row's: a new row adds its own");
  if (element.nulls_first) return false;
  const std::size_t pair =
      static_cast<std::size_t>(c.source) * kDialectCount + static_cast<std::size_t>(c.target);
  return (unsaid_placements_taken()[pair] >> element.desc) & 1U;
}

namespace {

// The source's NULL placement written on the element, where the target's
// differs or the target places NULLs by the key's type.
void write_nulls_placement(ast::Ordered& o, const NormalizationContext& c) {
  const bool s = default_nulls_first(c.source, o.desc);
  const bool t = default_nulls_first(c.target, o.desc);
  if (target_row(c).nulls_placed_by_key_type || s != t) o.nulls_first = s;
}

}  // namespace

Route settle_sort_key(ast::Ordered& element, const NormalizationContext& c) {
  static_assert(kSortKeyRows.size() == 1 && kSortKeyRows[0].route == rule(A::ExplicitNullsOrder),
                "the rule below is the one row's: a new row adds its own");
  if (!sort_key_may_route(element, c)) return Route{};
  write_nulls_placement(element, c);
  return kSortKeyRows[0].route;
}

// ------------------------------------------------------------ NULL ordering

bool default_nulls_first(DialectType d, bool desc) {
  switch (normalization_features(d).nulls_placement) {
    case NullsPlacement::Largest:
      return desc;
    case NullsPlacement::AlwaysLast:
      return false;
    case NullsPlacement::Smallest:
      return !desc;
  }
  return !desc;
}

namespace {

Result<Expression> explicit_nulls_order(Expression node, const NormalizationContext& c) {
  write_nulls_placement(node.get<K::Ordered>(), c);
  return node;
}

Result<Expression> drop_window_nulls_order(Expression node) {
  if (auto* w = node.get_if<K::WindowFunction>()) {
    for (ast::Ordered& o : w->over.order_by) o.nulls_first.reset();
  } else if (auto* o = node.get_if<K::Ordered>()) {
    o->nulls_first.reset();
  }
  return node;
}

Result<Expression> drop_respect_nulls(Expression node) {
  auto& w = node.get<K::WindowFunction>();
  if (auto* v = w.this_.get_if<K::FirstValue>()) v->ignore_nulls.reset();
  if (auto* v = w.this_.get_if<K::LastValue>()) v->ignore_nulls.reset();
  return node;
}

Result<Expression> default_value_frame(Expression node, bool add) {
  auto& w = node.get<K::WindowFunction>();
  if (!add) {
    w.over.frame.reset();
    return node;
  }
  ast::WindowFrame& f = w.over.frame.emplace();
  f.kind = ast::WindowFrameKind::Rows;
  f.start = ast::WindowFrameBound{ast::WindowFrameBound::UnboundedPreceding{}};
  f.end = ast::WindowFrameBound{ast::WindowFrameBound::UnboundedFollowing{}};
  return node;
}

// ------------------------------------------------------------ XOR, concatenation, parameters, ANY

Result<Expression> logical_xor(Expression node, const NormalizationContext& c) {
  auto& x = node.get<K::Xor>();
  std::vector<Expression> ops;
  if (x.this_) ops.push_back(std::move(*x.this_));
  if (x.expression) ops.push_back(std::move(*x.expression));
  for (Expression& e : x.expressions) ops.push_back(std::move(e));
  if (const std::string_view name = target_row(c).logical_xor_name; !name.empty() && ops.size() == 2)
    return make_named_function(name, std::move(ops));
  if (ops.empty()) return make_boolean(false);
  if (ops.size() == 1) return std::move(ops.front());
  TW_TRY(Expression r, build_logical_xor(std::move(ops[0]), std::move(ops[1]), c));
  for (std::size_t i = 2; i < ops.size(); ++i) {
    TW_TRY(r, build_logical_xor(std::move(r), std::move(ops[i]), c));
  }
  return r;
}

bool is_string_type(const DT& t) {
  return std::holds_alternative<DT::Char>(t.value) || std::holds_alternative<DT::VarChar>(t.value) ||
         std::holds_alternative<DT::String>(t.value) || std::holds_alternative<DT::Text>(t.value) ||
         std::holds_alternative<DT::TextWithLength>(t.value);
}

Expression cast_to_text_unless_textual(Expression e) {
  if (string_like_text(e) || e.is(K::Concat)) return e;
  if (e.is(K::Cast) || e.is(K::TryCast) || e.is(K::SafeCast)) {
    if (is_string_type(shared_record<ast::Cast>(e).to)) return e;
  }
  return make_cast(std::move(e), DT{DT::Text{}});
}

Result<Expression> concat_function(Expression node) {
  auto& op = node.get<K::Concat>();
  std::vector<Expression> args;
  args.push_back(make_cast(std::move(op.left), DT{DT::VarChar{}}));
  args.push_back(make_cast(std::move(op.right), DT{DT::VarChar{}}));
  return make_named_function("CONCAT", std::move(args));
}

Result<Expression> concat_text_operands(Expression node) {
  auto& op = node.get<K::Concat>();
  op.left = cast_to_text_unless_textual(std::move(op.left));
  op.right = cast_to_text_unless_textual(std::move(op.right));
  return node;
}

// a || b of a source whose || reads a NULL operand as '' and whose empty
// text is NULL, for a target whose || gives NULL for a NULL operand:
// NULLIF(COALESCE(a, '') || COALESCE(b, ''), ''). A string literal operand
// needs no COALESCE, and a join with a literal that is not '' is never empty.
Result<Expression> concat_of_null_as_empty(Expression node, const NormalizationContext&) {
  auto& op = node.get<K::Concat>();
  bool never_empty = false;
  auto operand = [&](Expression e) {
    if (const std::string* text = plain_string_text(e); text && !text->empty()) {
      never_empty = true;
      return e;
    }
    if (e.is(K::Null)) return make_empty_string_literal();
    // A join of a chain, written so already, is a text: its NULL is ''.
    if (auto* empty_null = e.get_if<K::NullIf>()) {
      const std::string* text = plain_string_text(empty_null->expression);
      if (text && text->empty() && empty_null->this_.is(K::Concat)) return std::move(empty_null->this_);
    }
    // A number joined so is its text; COALESCE with '' needs a text.
    return make_coalesce(cast_to_text_unless_textual(std::move(e)), make_empty_string_literal());
  };
  op.left = operand(std::move(op.left));
  op.right = operand(std::move(op.right));
  if (never_empty) return node;
  ast::BinaryFunc nullif;
  nullif.this_ = std::move(node);
  nullif.expression = make_empty_string_literal();
  return Expression::make<K::NullIf>(std::move(nullif));
}

// a || b of a source whose || gives NULL for a NULL operand, for a target
// whose || reads it as '': CASE WHEN a IS NULL OR b IS NULL THEN NULL ELSE
// a || b END, through the one guard of operands (`operand_null_test`), the
// CONCAT call's too: the join of a chain has one guard.
Result<Expression> concat_null_when_any_null(Expression node, const NormalizationContext& c) {
  auto& op = node.get<K::Concat>();
  const std::array<Expression*, 2> operands{&op.left, &op.right};
  TW_TRY(OperandNullTest test, operand_null_test(operands, true, c));
  return null_guarded(std::move(test), std::move(node), c);
}

}  // namespace

// A compound operand of NOT is parenthesized, so that NOT applies to all of it.
Expression negated(Expression e) {
  const bool atomic = e.is(K::Literal) || e.is(K::Identifier) || e.is(K::Column) || e.is(K::Paren) ||
                      e.is(K::Boolean) || e.is(K::Null) || e.is(K::Function);
  return make_not(atomic ? std::move(e) : make_paren(std::move(e)));
}

Result<Expression> build_logical_xor(Expression a, Expression b, const NormalizationContext& c) {
  TW_TRY(Expression a2, c.copy(a));
  TW_TRY(Expression b2, c.copy(b));
  Expression left = make_paren(make_and(std::move(a), make_paren(negated(std::move(b2)))));
  Expression right = make_paren(make_and(make_paren(negated(std::move(a2))), std::move(b)));
  return make_or(std::move(left), std::move(right));
}

namespace {

// The routines of the actions that live here, in the shape of the table.
using Routine = ActionRoutine;

template <OperatorAction a>
Result<Expression> divide(Expression node, const NormalizationContext& c) {
  return normalize_division(a, std::move(node), c);
}
template <OperatorAction a>
Result<Expression> regexp(Expression node, const NormalizationContext& c) {
  return normalize_regexp(a, std::move(node), c);
}
template <OperatorAction a>
Result<Expression> unsigned_bitwise(Expression node, const NormalizationContext& c) {
  return normalize_unsigned_bitwise(a, std::move(node), c);
}
Result<Expression> drop_window_nulls_order_of(Expression node, const NormalizationContext&) {
  return drop_window_nulls_order(std::move(node));
}
Result<Expression> drop_respect_nulls_of(Expression node, const NormalizationContext&) {
  return drop_respect_nulls(std::move(node));
}
Result<Expression> drop_default_value_frame(Expression node, const NormalizationContext&) {
  return default_value_frame(std::move(node), false);
}
Result<Expression> add_default_value_frame(Expression node, const NormalizationContext&) {
  return default_value_frame(std::move(node), true);
}
Result<Expression> at_parameter_style(Expression node, const NormalizationContext&) {
  node.get<K::Parameter>().style = ast::ParameterStyle::At;
  return node;
}
// The target's subtraction gives another value, and it has no form of the
// source's: an interval where no interval is a value of the target, a
// number of digits where the target's difference is an interval.
Result<Expression> moment_difference_reported(Expression node, const NormalizationContext& c) {
  if (date_less_unknown_column(node, c))
    return refuse(std::move(node), c,
                  "a DATE less a column of a type not known (the days between two DATEs, or a DATE moved "
                  "back by days)");
  std::string_view reading = "an interval";
  if (source_row(c).moment_difference == MomentDifference::DigitNumber) reading = "a number of their digits";
  if (source_row(c).moment_difference == MomentDifference::TextNumber) reading = "a number of their texts";
  return refuse(std::move(node), c, concat("the difference of two TIMESTAMPs as ", reading));
}
// A DATE less a column of a type not known: the days between two dates
// where the column holds dates, the date some days before where it holds
// numbers. A target whose DATE less a DATE is no count of days reads the
// first otherwise; the difference is reported.
Result<Expression> date_less_column_reported(Expression node, const NormalizationContext& c) {
  std::string text = "the difference of a DATE and a column of a type not known";
  if (auto written = default_sql_text(node)) text += " (" + *written + ")";
  return refuse(std::move(node), c,
                text + ", which " + c.source_name() + " counts in days between two dates");
}
// A moment moved by a whole number of days the text gives is moved by an
// interval of days, which each target writes in its date arithmetic. A
// number of days with a fraction and a column of a type not known (days,
// or a moment the days to which are counted) are reported: the target
// reads them otherwise (an error, a number of digits).
Result<Expression> moment_moved_by_days(Expression node, const NormalizationContext& c) {
  auto& op = shared_record<ast::BinaryOp>(node);
  const bool moment_right = node.is(K::Add) && shown_moment(op.right) && !shown_moment(op.left);
  Expression& days = moment_right ? op.left : op.right;
  const std::optional<std::int64_t> n = signed_integer_literal(days);
  if (!n || *n == std::numeric_limits<std::int64_t>::min())
    return refuse(std::move(node), c,
                  "a DATE plus or less an operand that is not a whole number of days the text gives (the "
                  "source moves it by days, or counts the days between two DATEs)");
  ast::DateAddFunc add;
  add.this_ = std::move(moment_right ? op.right : op.left);
  add.interval = make_number_literal(node.is(K::Sub) ? -*n : *n);
  add.unit = ast::IntervalUnit::Day;
  return Expression::make<K::DateAdd>(std::move(add));
}
// The days from b to a, as the target's DATEDIFF(a, b) is written.
Result<Expression> date_difference_days(Expression node, const NormalizationContext& c) {
  auto& d = node.get<K::Sub>();
  std::vector<Expression> args;
  args.push_back(std::move(d.left));
  args.push_back(std::move(d.right));
  return scalar::datediff_call(make_named_function("DATEDIFF", std::move(args)), c);
}
// SUM and AVG of a predicate count its true rows as 1; MAX and MIN are the
// number where the source's predicates are numbers, else the boolean's
// BOOL_OR and BOOL_AND. A NULL predicate stays NULL.
Result<Expression> predicate_aggregate(Expression node, const NormalizationContext& c) {
  auto& a = shared_record<ast::AggFunc>(node);
  const bool extreme = node.is(K::Max) || node.is(K::Min);
  if (extreme && !source_row(c).predicates_are_integers && !a.filter && !a.distinct) {
    std::vector<Expression> args;
    args.push_back(std::move(a.this_));
    return make_named_function(node.is(K::Max) ? "BOOL_OR" : "BOOL_AND", std::move(args));
  }
  a.this_ = make_cast(std::move(a.this_), DT{DT::Int{std::nullopt, true}});
  return node;
}
// CASE p WHEN TRUE THEN 'true' WHEN FALSE THEN 'false' END: the words of the
// source's text of a boolean, NULL for NULL.
Result<Expression> boolean_text_as_word(Expression node, const NormalizationContext&) {
  auto& cast = node.get<K::Cast>();
  ast::Case words;
  words.operand = std::move(cast.this_);
  words.whens.emplace_back(make_boolean(true), make_string_literal("true"));
  words.whens.emplace_back(make_boolean(false), make_string_literal("false"));
  return Expression::make<K::Case>(std::move(words));
}
// The source's '1' or '0': the predicate's number as text (a CHAR without
// a length is a text of any length there, as the cast rows write it).
Result<Expression> boolean_text_as_digit(Expression node, const NormalizationContext&) {
  auto& cast = node.get<K::Cast>();
  cast.this_ = make_cast(std::move(cast.this_), DT{DT::Int{std::nullopt, true}});
  if (const auto* ch = cast.to.get_if<DT::Char>(); ch && !ch->length) cast.to = DT{DT::Text{}};
  return node;
}
// MySQL's |, &, ^ and ~ give an unsigned 64-bit number (-1 | 0 is
// 18446744073709551615) where the source's give a signed one (-1): the
// result is read back as signed, CAST(x AS SIGNED), the same 64 bits. An
// operand that is already so cast needs no cast of its own, as the bits
// are the same, so a chain is cast once, at its top.
Result<Expression> bitwise_result_signed(Expression node, const NormalizationContext&) {
  auto uncast = [](Expression& written) {
    Expression& operand = written.is(K::Paren) ? written.get<K::Paren>().this_ : written;
    auto* cast = operand.get_if<K::Cast>();
    if (cast == nullptr || !cast->to.is<DT::BigInt>()) return;
    const Kind k = cast->this_.kind();
    if (k != K::BitwiseAnd && k != K::BitwiseOr && k != K::BitwiseXor && k != K::BitwiseNot &&
        k != K::BitwiseLeftShift)
      return;
    Expression inner = std::move(cast->this_);
    operand = std::move(inner);
  };
  if (auto* op = node.get_if<K::BitwiseNot>()) {
    uncast(op->this_);
  } else {
    auto& bin = shared_record<ast::BinaryOp>(node);
    uncast(bin.left);
    uncast(bin.right);
  }
  return make_cast(std::move(node), DT{DT::BigInt{}});
}

// Each boolean or double operand of || as the source's text of it.
Result<Expression> predicate_text_in_concat(Expression node, const NormalizationContext& c) {
  if (auto* d = node.get_if<K::DPipe>()) {
    TW_TRY(d->this_, scalar::concat_operand_text(std::move(d->this_), c, false));
    TW_TRY(d->expression, scalar::concat_operand_text(std::move(d->expression), c, false));
    return node;
  }
  auto& b = node.get<K::Concat>();
  TW_TRY(b.left, scalar::concat_operand_text(std::move(b.left), c, false));
  TW_TRY(b.right, scalar::concat_operand_text(std::move(b.right), c, false));
  return node;
}
// Each backslash doubled: the target's escape character escapes itself, so
// the pattern's backslashes are characters to match, as in the source
// (MariaDB reads ESCAPE '' as the backslash).
Result<Expression> like_backslashes_doubled(Expression node, const NormalizationContext&) {
  auto& l = shared_record<ast::LikeOp>(node);
  const std::string* text = plain_string_text(l.right);
  if (!text) {
    // Any other pattern has its backslashes doubled when the row is read.
    l.right = make_named_function(
        "REPLACE", {std::move(l.right), make_string_literal("\\"), make_string_literal("\\\\")});
    return node;
  }
  std::string doubled;
  doubled.reserve(text->size() + 4);
  for (char ch : *text) {
    doubled += ch;
    if (ch == '\\') doubled += ch;
  }
  l.right = make_string_literal(std::move(doubled));
  return node;
}
// The source's escape character, named.
Result<Expression> like_backslash_escape_written(Expression node, const NormalizationContext&) {
  shared_record<ast::LikeOp>(node).escape = make_string_literal("\\");
  return node;
}
// The characters from p for n are those from 1 for p + n - 1 (none below 0).
Result<Expression> substring_from_first(Expression node, const NormalizationContext&) {
  auto& s = node.get<K::Substring>();
  const std::int64_t start = *integer_literal(s.start);
  s.start = make_number_literal(std::int64_t{1});
  if (s.length)
    s.length = make_number_literal(std::max<std::int64_t>(start + *integer_literal(*s.length) - 1, 0));
  return node;
}
// The same for a start known when the query runs, as the target takes
// it: from CASE WHEN p < 1 THEN 1 ELSE p END, for CASE WHEN p < 1 THEN
// p + n - 1 ELSE n END (a NULL start stays NULL).
Result<Expression> substring_computed_from_first(Expression node, const NormalizationContext& c) {
  auto& s = node.get<K::Substring>();
  auto before_first = [&]() -> Result<Expression> {
    TW_TRY(Expression p, c.copy(s.start));
    return make_binary<K::Lt>(std::move(p), make_number_literal(std::int64_t{1}));
  };
  if (s.length) {
    TW_TRY(Expression test, before_first());
    TW_TRY(Expression p, c.copy(s.start));
    TW_TRY(Expression n, c.copy(*s.length));
    ast::Case length;
    length.whens.emplace_back(std::move(test),
                              make_binary<K::Sub>(make_binary<K::Add>(std::move(p), std::move(n)),
                                                  make_number_literal(std::int64_t{1})));
    length.else_ = std::move(*s.length);
    s.length = Expression::make<K::Case>(std::move(length));
  }
  TW_TRY(Expression test, before_first());
  ast::Case start;
  start.whens.emplace_back(std::move(test), make_number_literal(std::int64_t{1}));
  start.else_ = std::move(s.start);
  s.start = Expression::make<K::Case>(std::move(start));
  return node;
}
// Texts compared as if padded with spaces: a literal without its trailing
// spaces, an operand the text shows to be a text by RTRIM (one of unknown
// type, which may be a number, is left as it is).
Result<Expression> compared_without_trailing_spaces(Expression node, const NormalizationContext&) {
  auto& op = shared_record<ast::BinaryOp>(node);
  for (Expression* side : {&op.left, &op.right}) {
    if (const std::string* text = plain_string_text(*side)) {
      std::string kept = *text;
      while (!kept.empty() && kept.back() == ' ') kept.pop_back();
      *side = make_string_literal(std::move(kept));
    } else if (operand_shows_text(*side)) {
      ast::UnaryFunc trimmed;
      trimmed.this_ = std::move(*side);
      *side = Expression::make<K::RTrim>(std::move(trimmed));
    }
  }
  return node;
}
Result<Expression> concat_function_of(Expression node, const NormalizationContext&) {
  return concat_function(std::move(node));
}
Result<Expression> concat_text_operands_of(Expression node, const NormalizationContext&) {
  return concat_text_operands(std::move(node));
}

// One row per action, in the order of `OperatorAction` (checked below): its
// name as the planned rules and messages spell it, and its routine.
// PostgreSQL's ROW(a, b) compared with another row is the row value (a,
// b) of a target without the ROW keyword. A ROW anywhere else (a list of
// rows after IN, a row selected as a value) has no such form and is left to
// be reported.
Expression row_value(Expression e) {
  if (!is_row_call(e)) return e;
  ast::Tuple t;
  t.expressions = std::move(e.get<K::Function>().args);
  return Expression::make<K::Tuple>(std::move(t));
}

template <Kind Op>
Result<Expression> compared_rows(Expression node) {
  auto& op = node.get<Op>();
  op.left = row_value(std::move(op.left));
  op.right = row_value(std::move(op.right));
  return node;
}

Result<Expression> row_calls_as_row_values(Expression node, const NormalizationContext&) {
  switch (node.kind()) {
    case K::Eq:
      return compared_rows<K::Eq>(std::move(node));
    case K::Neq:
      return compared_rows<K::Neq>(std::move(node));
    case K::Lt:
      return compared_rows<K::Lt>(std::move(node));
    case K::Lte:
      return compared_rows<K::Lte>(std::move(node));
    case K::Gt:
      return compared_rows<K::Gt>(std::move(node));
    case K::Gte:
      return compared_rows<K::Gte>(std::move(node));
    default:
      return node;
  }
}

constexpr auto kActions = std::to_array<ActionRow<OperatorAction>>({
    {A::IffDivisionBranch, "operator.iff_division_branch", divide<A::IffDivisionBranch>},
    {A::ClickHouseDivision, "operator.clickhouse_division", divide<A::ClickHouseDivision>},
    {A::RegexpReplaceDropPosition, "operator.regexp_replace_drop_position",
     regexp<A::RegexpReplaceDropPosition>},
    {A::RegexpExtractFirstMatch, "operator.regexp_extract_first_match", regexp<A::RegexpExtractFirstMatch>},
    {A::RegexpReplaceGlobal, "operator.regexp_replace_global", regexp<A::RegexpReplaceGlobal>},
    {A::SafeDivision, "operator.safe_division", divide<A::SafeDivision>},
    {A::RegexpLikeMatches, "operator.regexp_like_matches", regexp<A::RegexpLikeMatches>},
    {A::RegexpPatindex, "operator.regexp_patindex", regexp<A::RegexpPatindex>},
    {A::SimilarToLike, "operator.similar_to_like", regexp<A::SimilarToLike>},
    {A::NullOnZeroDivision, "operator.null_on_zero_division", divide<A::NullOnZeroDivision>},
    {A::ExplicitNullsOrder, "operator.explicit_nulls_order", explicit_nulls_order},
    {A::LogicalXor, "operator.logical_xor", logical_xor},
    {A::AtParameterStyle, "operator.at_parameter_style", at_parameter_style},
    {A::QuantifiedArrayAsCall, "operator.quantified_array_as_call", quantified_array_as_call},
    {A::DropRespectNulls, "operator.drop_respect_nulls", drop_respect_nulls_of},
    {A::DropWindowNullsOrder, "operator.drop_window_nulls_order", drop_window_nulls_order_of},
    {A::ConcatFunction, "operator.concat_function", concat_function_of},
    {A::ConcatTextOperands, "operator.concat_text_operands", concat_text_operands_of},
    {A::DivFunction, "operator.div_function", divide<A::DivFunction>},
    {A::RegexpSubstr, "operator.regexp_substr", regexp<A::RegexpSubstr>},
    {A::RegexpSubstrGroupZero, "operator.regexp_substr_group_zero", regexp<A::RegexpSubstrGroupZero>},
    {A::RegexpSubstrAll, "operator.regexp_substr_all", regexp<A::RegexpSubstrAll>},
    {A::RegexpCount, "operator.regexp_count", regexp<A::RegexpCount>},
    {A::RegexpInstr, "operator.regexp_instr", regexp<A::RegexpInstr>},
    {A::RegexpReplaceOccurrence, "operator.regexp_replace_occurrence", regexp<A::RegexpReplaceOccurrence>},
    {A::RegexpLikeFullMatch, "operator.regexp_like_full_match", regexp<A::RegexpLikeFullMatch>},
    {A::RegexpExtractAllGroup, "operator.regexp_extract_all_group", regexp<A::RegexpExtractAllGroup>},
    {A::RegexpLikeContains, "operator.regexp_like_contains", regexp<A::RegexpLikeContains>},
    {A::RegexpLikeAnchored, "operator.regexp_like_anchored", regexp<A::RegexpLikeAnchored>},
    {A::DropDefaultValueFrame, "operator.drop_default_value_frame", drop_default_value_frame},
    {A::AddDefaultValueFrame, "operator.add_default_value_frame", add_default_value_frame},
    {A::InfinityOnZeroDivision, "operator.infinity_on_zero_division", divide<A::InfinityOnZeroDivision>},
    {A::DateDifferenceDays, "operator.date_difference_days", date_difference_days},
    {A::GuardZeroDivisor, "operator.guard_zero_divisor", divide<A::GuardZeroDivisor>},
    {A::PredicateAggregate, "operator.predicate_aggregate", predicate_aggregate},
    {A::BooleanTextAsWord, "operator.boolean_text_as_word", boolean_text_as_word},
    {A::BooleanTextAsDigit, "operator.boolean_text_as_digit", boolean_text_as_digit},
    {A::LikeBackslashesDoubled, "operator.like_backslashes_doubled", like_backslashes_doubled},
    {A::SubstringFromFirst, "operator.substring_from_first", substring_from_first},
    {A::RegexpSubstrNullWhereNoMatch, "operator.regexp_substr_null_where_no_match",
     regexp<A::RegexpSubstrNullWhereNoMatch>},
    {A::RegexpSubstrEmptyWhereNoMatch, "operator.regexp_substr_empty_where_no_match",
     regexp<A::RegexpSubstrEmptyWhereNoMatch>},
    {A::RegexpLikeInlineOptions, "operator.regexp_like_inline_options", regexp<A::RegexpLikeInlineOptions>},
    {A::InfinityProductOnZeroDivision, "operator.infinity_product_on_zero_division",
     divide<A::InfinityProductOnZeroDivision>},
    {A::ZeroDivisorReported, "operator.zero_divisor_reported", divide<A::ZeroDivisorReported>},
    {A::RowCallsAsRowValues, "operator.row_calls_as_row_values", row_calls_as_row_values},
    {A::PredicateTextInConcat, "operator.predicate_text_in_concat", predicate_text_in_concat},
    {A::BitwiseResultSigned, "operator.bitwise_result_signed", bitwise_result_signed},
    {A::BitwiseUnsignedByNumeric, "operator.bitwise_unsigned_by_numeric",
     unsigned_bitwise<A::BitwiseUnsignedByNumeric>},
    {A::BitwiseUnsignedByHugeint, "operator.bitwise_unsigned_by_hugeint",
     unsigned_bitwise<A::BitwiseUnsignedByHugeint>},
    {A::BitwiseUnsignedShiftsForSqlite, "operator.bitwise_unsigned_shifts_for_sqlite",
     unsigned_bitwise<A::BitwiseUnsignedShiftsForSqlite>},
    {A::PostgresLiteralShiftValue, "operator.postgres_literal_shift_value",
     unsigned_bitwise<A::PostgresLiteralShiftValue>},
    {A::SqliteLiteralShiftValue, "operator.sqlite_literal_shift_value",
     unsigned_bitwise<A::SqliteLiteralShiftValue>},
    {A::ArithmeticShiftForMySql, "operator.arithmetic_shift_for_my_sql",
     unsigned_bitwise<A::ArithmeticShiftForMySql>},
    {A::LikeBackslashEscapeWritten, "operator.like_backslash_escape_written", like_backslash_escape_written},
    {A::QuantifiedListAsComparisons, "operator.quantified_list_as_comparisons",
     quantified_list_as_comparisons},
    {A::MomentDifferenceReported, "operator.moment_difference_reported", moment_difference_reported},
    {A::MomentMovedByDays, "operator.moment_moved_by_days", moment_moved_by_days},
    {A::ConcatOfNullAsEmpty, "operator.concat_of_null_as_empty", concat_of_null_as_empty},
    {A::ConcatNullWhenAnyNull, "operator.concat_null_when_any_null", concat_null_when_any_null},
    {A::QuantifiedNullArrayGuarded, "operator.quantified_null_array_guarded", quantified_null_array_guarded},
    {A::QuantifiedQueryAsIn, "operator.quantified_query_as_in", quantified_query_as_in},
    {A::TruthOperandsAsIntegers, "operator.truth_operands_as_integers", truth_operands_as_integers},
    {A::NumbersAsTruths, "operator.numbers_as_truths", numbers_as_truths},
    {A::IntegerArithmeticWidened, "operator.integer_arithmetic_widened", integer_arithmetic_widened},
    {A::NumberLiteralTextOfSource, "operator.number_literal_text_of_source", number_literal_text_of_source},
    {A::SubstringComputedFromFirst, "operator.substring_computed_from_first", substring_computed_from_first},
    {A::ComparedWithoutTrailingSpaces, "operator.compared_without_trailing_spaces",
     compared_without_trailing_spaces},
    {A::CatalogOperatorAsPlain, "operator.catalog_operator_as_plain", catalog_operator_as_plain,
     KindSet{K::Operator}},
    {A::DateLessColumnReported, "operator.date_less_column_reported", date_less_column_reported},
});

static_assert(actions_in_order(kActions));

}  // namespace

Result<Expression> normalize_operator(OperatorAction action, Expression node, const NormalizationContext& c) {
  return run_action(kActions, action, std::move(node), c);
}

std::string_view operator_action_name(OperatorAction action) { return action_name(kActions, action); }

}  // namespace tarnwick
