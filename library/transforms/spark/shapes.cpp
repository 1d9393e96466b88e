/*
 * Builds replacement expression trees for calls and nodes that the Spark family spells
 * differently. Most functions move the operands out of the node they receive into a new call, so
 * operands needed twice are copied before the move and checks that can hand the input back run
 * before anything is taken. String aggregates go through a collection step, then a join, then a
 * guard for groups without values. Shapes with no equivalent come back as a refusal naming the
 * feature and the dialect, while calls with an unexpected argument count mostly return unchanged.
 */
#include "transforms/spark/shapes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/refusal.h"
#include "transforms/shared/byte_literal.h"
#include "transforms/shared/case_forms.h"
#include "transforms/shared/date_part_field.h"
#include "transforms/shared/joined_aggregates.h"
#include "tree/build.h"

namespace tarnwick::spark {

namespace {

using K = Kind;

// The returned pointer refers to text held inside `e`, so it is valid only while that expression
// is neither moved nor changed. Numbers come back as written, not parsed: callers compare the text
// with "1" or "0".
const std::string* literal_text(const Expression& e, bool number) {
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return nullptr;
  if (number) {
    const auto* n = lit->get_if<ast::Literal::Number>();
    return n ? &n->_0 : nullptr;
  }
  const auto* s = lit->get_if<ast::Literal::String>();
  return s ? &s->_0 : nullptr;
}

}  // namespace

const std::string* string_text(const Expression& e) { return literal_text(e, false); }
const std::string* number_text(const Expression& e) { return literal_text(e, true); }

// Only the arguments and the DISTINCT flag are taken over; whatever else the old call node held is
// left behind.
Expression rename_call(std::string_view name, ast::Function call) {
  ast::Function f = make_function(std::string(name), std::move(call.args));
  f.distinct = call.distinct;
  return Expression::make<K::Function>(std::move(f));
}

Expression current_timestamp_node() { return Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{}); }

Expression unseeded_rand() { return Expression::make<K::Rand>(ast::Rand{}); }

Expression ceil_of(Expression e) {
  ast::CeilFunc c;
  c.this_ = std::move(e);
  return Expression::make<K::Ceil>(std::move(c));
}

// The comparison is exact, so the name must already be in upper case: "listagg" would get the
// comma.
std::string_view default_separator(std::string_view upper_name) { return upper_name == "LISTAGG" ? "" : ","; }

// The `default_separator` parameter hides the function of the same name here, so the caller's text
// is what a one-argument call is joined with. `args` must not be empty, because the front is read
// unconditionally.
Expression array_join_of_collected(std::vector<Expression> args, bool distinct,
                                   std::string_view default_separator) {
  Expression separator =
      args.size() > 1 ? std::move(args.back()) : make_string_literal(std::string(default_separator));
  Expression value = std::move(args.front());
  ast::Function collect = make_function("COLLECT_LIST", {});
  // A copy goes into the collection because `value` is needed again for the guard around the join.
  collect.args.push_back(Expression(value));
  collect.distinct = distinct;
  std::vector<Expression> joined;
  joined.push_back(Expression::make<K::Function>(std::move(collect)));
  joined.push_back(std::move(separator));
  return null_without_values(make_named_function("ARRAY_JOIN", std::move(joined)), value, std::nullopt);
}

// Tries the forms from simplest to most involved: no order, order by the value itself, then order
// by other keys through structs. What fits none of them reaches the refusal at the end. The FILTER
// always moves to the inner COLLECT_LIST, since the sorting calls around it work on a finished
// array.
Result<Expression> sorted_collection(Collected c, std::string_view name, std::string_view dialect) {
  // Checked before the order, so a row limit is refused even where there is no ORDER BY.
  if (c.limited) return refuse(std::string(name) + " with LIMIT", std::string(dialect));
  if (c.order_by.empty()) {
    return make_aggregate_function_node("COLLECT_LIST", make_expression_list(std::move(c.value)), c.distinct,
                                        std::move(c.filter));
  }
  if (c.order_by.size() == 1) {
    const ast::Ordered& key = c.order_by.front();
    // The comparison has to come before the next statement, which moves the value away. `key`
    // stays readable after that, as it refers into `order_by`, which this branch leaves alone.
    if (same_tree(key.this_, c.value)) {
      Expression collected = make_aggregate_function_node(
          "COLLECT_LIST", make_expression_list(std::move(c.value)), c.distinct, std::move(c.filter));
      Expression sorted = make_named_function("ARRAY_SORT", make_expression_list(std::move(collected)));
      if (!key.desc) return sorted;
      return make_named_function("REVERSE", make_expression_list(std::move(sorted)));
    }
  }
  // All keys one way: the values in structs of the keys and the value,
  // sorted ascending and, for DESC, reversed. A NULL field sorts first, so
  // a key whose NULL values go the other way (last ascending, first
  // descending) is preceded by the field `key IS NULL`.
  const bool desc = c.order_by.front().desc;
  const bool one_way = std::all_of(c.order_by.begin(), c.order_by.end(),
                                   [&](const ast::Ordered& key) { return key.desc == desc; });
  // One sort and one REVERSE turn every key together, so mixed directions cannot be expressed.
  // DISTINCT is kept out because it would compare whole structs: the same value under two
  // different keys would then stay twice.
  if (!c.distinct && one_way) {
    std::vector<Expression> fields;
    std::size_t i = 0;
    for (ast::Ordered& key : c.order_by) {
      // The running number keeps field names apart. For ascending ORDER BY a, b NULLS LAST over x
      // the struct is NAMED_STRUCT('k0', a, 'n1', b IS NULL, 'k1', b, 'v', x).
      const std::string suffix = std::to_string(i++);
      // An unstated NULL order is taken as first for ascending and last for descending, which is
      // what the sort and its reversal give without help, so no extra field is written.
      const bool nulls_first = key.nulls_first.value_or(!desc);
      // Ascending with NULLs last gives false == false, and the flag sorts false before true, so
      // the NULL keys end up last. Descending with NULLs first gives true == true: the flag puts
      // them last in the sort and REVERSE brings them to the front.
      if (nulls_first == desc) {
        fields.push_back(make_string_literal("n" + suffix));
        ast::IsNull is_null;
        // The key is copied here because it is moved into its own field just below.
        is_null.this_ = Expression(key.this_);
        fields.push_back(Expression::make<K::IsNull>(std::move(is_null)));
      }
      fields.push_back(make_string_literal("k" + suffix));
      fields.push_back(std::move(key.this_));
    }
    // The value comes after all keys, so it decides only between rows whose keys are equal.
    fields.push_back(make_string_literal("v"));
    fields.push_back(std::move(c.value));
    Expression collected = make_aggregate_function_node(
        "COLLECT_LIST", make_expression_list(make_named_function("NAMED_STRUCT", std::move(fields))), false,
        std::move(c.filter));
    Expression sorted = make_named_function("ARRAY_SORT", make_expression_list(std::move(collected)));
    if (desc) sorted = make_named_function("REVERSE", make_expression_list(std::move(sorted)));
    // The lambda e -> e.v takes the value back out of each struct; the name must match the 'v'
    // field written above.
    ast::LambdaExpr unwrap;
    unwrap.parameters.push_back(make_identifier("e"));
    unwrap.body = make_qualified_column("e", "v");
    return make_named_function(
        "TRANSFORM", make_expression_list(std::move(sorted), Expression::make<K::Lambda>(std::move(unwrap))));
  }
  return refuse(std::string(name) + " with ORDER BY", std::string(dialect));
}

// Judges by the form of the expression alone. A bare column gives false even if it holds
// timestamps, because its type is not known here. Spark's day arithmetic depends on this answer:
// one day added to a column becomes DATE_ADD, one added to CURRENT_TIMESTAMP becomes TIMESTAMPADD
// with DAY.
bool shown_timestamp(const Expression& e) {
  if (e.is(Kind::CurrentTimestamp) || e.is(Kind::Localtimestamp) || e.is(Kind::CurrentDatetime)) return true;
  if (const auto* lit = e.get_if<Kind::Literal>()) return lit->get_if<ast::Literal::Timestamp>() != nullptr;
  const auto* cast = e.get_if<Kind::Cast>();
  if (!cast) return false;
  if (cast->to.is<ast::DataType::Timestamp>()) return true;
  // TIMESTAMP_NTZ, the type of a timestamp literal's cast.
  if (const auto* custom = cast->to.get_if<ast::DataType::Custom>();
      custom && word_equal(custom->name, "TIMESTAMP_NTZ"))
    return true;
  // Oracle's DATE holds a time of day too.
  const auto* oracle = cast->to.get_if<ast::DataType::Oracle>();
  return oracle && (std::holds_alternative<ast::OracleDataType::Date>(oracle->oracle_type.value) ||
                    std::holds_alternative<ast::OracleDataType::Timestamp>(oracle->oracle_type.value));
}

// The enum's numeric value is the index and is not range-checked, so the words must stay in the
// order of the `IntervalUnit` members, with one entry for each.
std::string_view unit_word(ast::IntervalUnit unit) {
  static constexpr std::array<std::string_view, 11> kUnitWords = {
      "YEAR",   "QUARTER", "MONTH",       "WEEK",        "DAY",        "HOUR",
      "MINUTE", "SECOND",  "MILLISECOND", "MICROSECOND", "NANOSECOND",
  };
  return kUnitWords[static_cast<std::size_t>(unit)];
}

// Takes the argument and the filter out of `a`, so after success the caller must use the result
// and not the old node. The caller also has to make sure that there is an argument. After a
// refusal `a` is untouched.
Result<Expression> null_keeping_list(ast::AggregateFunction& a, std::string_view dialect) {
  if (!a.order_by.empty() || a.limit) return refuse("LIST with ORDER BY or LIMIT", std::string(dialect));
  Expression wrapped = make_named_function(
      "NAMED_STRUCT", make_expression_list(make_string_literal("v"), std::move(a.args[0])));
  Expression collected =
      make_aggregate_function_node(a.distinct ? "COLLECT_SET" : "COLLECT_LIST",
                                   make_expression_list(std::move(wrapped)), false, std::move(a.filter));
  ast::LambdaExpr unwrap;
  unwrap.parameters.push_back(make_identifier("e"));
  unwrap.body = make_qualified_column("e", "v");
  return make_named_function(
      "TRANSFORM",
      make_expression_list(std::move(collected), Expression::make<Kind::Lambda>(std::move(unwrap))));
}

Result<Expression> joined_collection(Collected c, std::optional<Expression> separator, std::string_view name,
                                     std::string_view dialect) {
  // The value and the filter are copied before `c` is moved into `sorted_collection`: the guard
  // around the join needs both to tell whether any value passed the filter.
  const Expression value = c.value;
  const std::optional<Expression> filter = c.filter;
  TW_TRY(Expression collected, sorted_collection(std::move(c), name, dialect));
  // `name` doubles as the key for the default separator, so callers must pass it in upper case.
  if (!separator) separator = make_string_literal(std::string(default_separator(name)));
  return null_without_values(
      make_named_function("ARRAY_JOIN", make_expression_list(std::move(collected), std::move(*separator))),
      value, filter);
}

// Differs from `array_join_of_collected` in two ways: the separator is the first argument of the
// join, and each value is cast to text before it is collected.
Expression concat_ws_of_collected(std::string_view upper_name, std::vector<Expression> args, bool distinct) {
  Expression separator = args.size() > 1 ? std::move(args.back())
                                         : make_string_literal(std::string(default_separator(upper_name)));
  // This uncast copy is for the guard; the original moves into the cast below. It has to be made
  // after the separator is taken and before that move.
  const Expression value = args.front();
  ast::Cast text;
  text.this_ = std::move(args.front());
  text.to = ast::DataType(ast::DataType::Custom{"STRING"});
  ast::Function collect = make_function("COLLECT_LIST", {});
  collect.args.push_back(make_cast_node(std::move(text)));
  collect.distinct = distinct;
  std::vector<Expression> joined;
  joined.push_back(std::move(separator));
  joined.push_back(Expression::make<K::Function>(std::move(collect)));
  return null_without_values(make_named_function("CONCAT_WS", std::move(joined)), value, std::nullopt);
}

Expression pairs_to_struct(Expression call) {
  ast::Function& f = call.get<K::Function>();
  // An odd count leaves a key without a value, so there are no pairs to form.
  if (f.args.size() % 2 != 0) return call;
  // All keys are checked before any value is moved, so the NAMED_STRUCT fallback still has its
  // arguments whole. One key that is not a text literal is enough to send the whole call there.
  for (std::size_t i = 0; i < f.args.size(); i += 2) {
    if (!string_text(f.args[i])) return make_named_function("NAMED_STRUCT", std::move(f.args));
  }
  std::vector<Expression> fields;
  fields.reserve(f.args.size() / 2);
  for (std::size_t i = 0; i < f.args.size(); i += 2) {
    // The value at the odd position is moved while its name is read from the even one, so the key
    // text is still intact.
    fields.push_back(make_alias(std::move(f.args[i + 1]), *string_text(f.args[i])));
  }
  return make_named_function("STRUCT", std::move(fields));
}

namespace {

// Whether a JSON_OBJECT value was written by `json_object_as_struct_json`
// with the same null option: its struct goes into the outer one as it is.
bool struct_json_of(const Expression& value, std::size_t option_count) {
  const auto* f = value.get_if<K::Function>();
  // `option_count` is the number of arguments after the struct: 1 when the MAP of options is
  // written, 0 when it is not. A nested object with the other NULL handling therefore does not
  // match and stays a call of its own.
  if (!f || f->quoted || f->name != "TO_JSON" || f->args.size() != 1 + option_count) return false;
  const auto* inner = f->args[0].get_if<K::Function>();
  return inner && !inner->quoted && inner->name == "NAMED_STRUCT";
}

}  // namespace

// Collects keys at even and values at odd positions of one flat list, then unwraps nested objects,
// then wraps the list. A refusal can come after some pairs were already moved, so the node is not
// usable afterwards.
Result<Expression> json_object_as_struct_json(Expression node, std::string_view dialect) {
  auto& o = node.get<K::JsonObject>();
  if (o.star || o.with_unique_keys || o.returning_type || o.format_json || o.encoding)
    return refuse("JSON_OBJECT with these options", std::string(dialect));
  std::vector<Expression> args;
  args.reserve(2 * o.pairs.size());
  for (auto& [key, value] : o.pairs) {
    if (!string_text(key))
      return refuse("JSON_OBJECT with a key that is not a text literal", std::string(dialect));
    // Steps through the keys accepted so far. The comparison is exact, so 'a' and 'A' count as two
    // different keys.
    for (std::size_t i = 0; i < args.size(); i += 2) {
      if (*string_text(args[i]) == *string_text(key))
        return refuse("JSON_OBJECT with a repeated key", std::string(dialect));
    }
    args.push_back(std::move(key));
    args.push_back(std::move(value));
  }
  // TO_JSON leaves out a NULL field; JSON_OBJECT writes it as null unless
  // told ABSENT ON NULL.
  const bool absent_on_null = o.null_handling && *o.null_handling == ast::JsonNullHandling::AbsentOnNull;
  const std::size_t options = absent_on_null ? 0 : 1;
  // Starts at 1 and steps by two, so only values are looked at. The value
  // TO_JSON(NAMED_STRUCT('b', 1), MAP(...)) becomes plain NAMED_STRUCT('b', 1); left as a call, it
  // would be a string inside the outer JSON rather than an object.
  for (std::size_t i = 1; i < args.size(); i += 2) {
    if (struct_json_of(args[i], options)) {
      // The inner struct lives inside the very node that is assigned over, so it is moved to a
      // local first.
      Expression inner = std::move(args[i].get<K::Function>().args[0]);
      args[i] = std::move(inner);
    }
  }
  std::vector<Expression> json;
  json.push_back(make_named_function("NAMED_STRUCT", std::move(args)));
  if (!absent_on_null) {
    json.push_back(make_named_function(
        "MAP", make_expression_list(make_string_literal("ignoreNullFields"), make_string_literal("false"))));
  }
  return make_named_function("TO_JSON", std::move(json));
}

// The two functions take the same operands in opposite order: STRPOS(s, 'x') becomes LOCATE('x',
// s).
Expression strpos_as_locate(Expression call) {
  ast::Function& f = call.get<K::Function>();
  if (f.args.size() != 2) return call;
  std::vector<Expression> args;
  args.push_back(std::move(f.args[1]));
  args.push_back(std::move(f.args[0]));
  return make_named_function("LOCATE", std::move(args));
}

Expression charindex_as_locate(Expression call) {
  ast::Function& f = call.get<K::Function>();
  if (f.args.size() < 2) return call;
  // The minimum keeps the resize from ever growing the list: two arguments stay two, and those
  // past the third are dropped.
  f.args.resize(std::min<std::size_t>(f.args.size(), 3));
  return make_named_function("LOCATE", std::move(f.args));
}

namespace {

// Whether a REGEXP_SUBSTR parameter string keeps its meaning in the family's
// Java regular expressions: 'c' and 'i' (the last one decides, 'i' written
// as an inline (?i) before a literal pattern) and 'e' (sets `group_one`).
bool carry_parameters(const Expression& params, Expression& pattern, bool& group_one) {
  const std::string* text = string_text(params);
  if (!text) return false;
  bool insensitive = false;
  for (char ch : *text) {
    if (ch == 'c' || ch == 'i') {
      // Each letter overwrites the one before: 'ic' ends case-sensitive and leaves the pattern
      // alone, while 'ci' turns the pattern abc into (?i)abc.
      insensitive = ch == 'i';
    } else if (ch == 'e') {
      group_one = true;
    } else {
      return false;
    }
  }
  if (!insensitive) return true;
  const std::string* p = string_text(pattern);
  // The prefix can only be written into a literal, so a pattern from a column under 'i' is
  // reported as not carried.
  if (!p) return false;
  pattern = make_string_literal("(?i)" + *p);
  return true;
}

// A number literal of a whole number from 2 up.
bool later_occurrence(const Expression& e) {
  const std::string* text = number_text(e);
  // Eighteen digits always fit a 64-bit integer, so the conversion below cannot overflow. The
  // digit check after this keeps out signs, fractions and exponents.
  if (!text || text->empty() || text->size() > 18) return false;
  if (!std::all_of(text->begin(), text->end(), [](char ch) { return ch >= '0' && ch <= '9'; })) return false;
  return std::stoll(*text) >= 2;
}

}  // namespace

// Each later argument is read only if the count says it is present. The occurrence is settled
// first because it decides between a single REGEXP_EXTRACT and the form built on
// REGEXP_EXTRACT_ALL.
Result<Expression> regexp_substr_as_extract(Expression call, bool extract_all, std::string_view dialect) {
  ast::Function& f = call.get<K::Function>();
  const std::size_t n = f.args.size();
  if (n < 2 || n > 6) return call;
  auto& a = f.args;
  // Compares spelling, so only the literal written 1 counts. A column is treated as something
  // other than 1 whatever it holds at run time.
  const auto is_one = [](const Expression& e) {
    const std::string* text = number_text(e);
    return text && *text == "1";
  };
  std::optional<Expression> occurrence;
  if (n >= 4 && !is_one(a[3])) {
    if (!extract_all || !later_occurrence(a[3]))
      return refuse("REGEXP_SUBSTR with an occurrence", std::string(dialect));
    occurrence = std::move(a[3]);
  }
  Expression pattern = std::move(a[1]);
  bool group_one = false;
  // Must run before the pattern goes into the argument list, as it may replace the pattern with a
  // prefixed one.
  if (n >= 5 && !carry_parameters(a[4], pattern, group_one))
    return refuse("REGEXP_SUBSTR with match parameters", std::string(dialect));
  // Group 1 is REGEXP_EXTRACT's own default.
  std::optional<Expression> group;
  // An explicit sixth argument decides alone, whatever 'e' said. Group 2 is written out and group
  // 1 is left to the default; with fewer arguments 'e' also leaves the default, and without it
  // group 0 is written to get the whole match.
  if (n >= 6 && !is_one(a[5])) {
    group = std::move(a[5]);
  } else if (n < 6 && !group_one) {
    group = make_number_literal(std::int64_t{0});
  }
  Expression subject = std::move(a[0]);
  if (n >= 3 && !is_one(a[2])) {
    subject = make_named_function("SUBSTRING", make_expression_list(std::move(subject), std::move(a[2])));
  }
  std::vector<Expression> args = make_expression_list(std::move(subject), std::move(pattern));
  if (group) args.push_back(std::move(*group));
  if (!occurrence) return make_named_function("REGEXP_EXTRACT", std::move(args));
  Expression all = make_named_function("REGEXP_EXTRACT_ALL", std::move(args));
  // The list call and the occurrence each appear twice, so both are copied here and moved only
  // into ELEMENT_AT. For REGEXP_SUBSTR(s, 'a', 1, 3) the result is CASE WHEN SIZE(all) >= 3 THEN
  // ELEMENT_AT(all, 3) END, with all standing for REGEXP_EXTRACT_ALL(s, 'a', 0).
  Expression size = make_named_function("SIZE", make_expression_list(Expression(all)));
  Expression enough = make_binary<K::Gte>(std::move(size), Expression(*occurrence));
  Expression match =
      make_named_function("ELEMENT_AT", make_expression_list(std::move(all), std::move(*occurrence)));
  return make_case_when(std::move(enough), std::move(match));
}

Result<Expression> regexp_replace_trimmed(Expression call, std::size_t kept, std::string_view dialect) {
  ast::Function& f = call.get<K::Function>();
  const std::size_t n = f.args.size();
  if (n <= kept) return call;
  for (std::size_t i = kept; i < n; ++i) {
    const std::string* number = number_text(f.args[i]);
    // Index 3 is the position and index 4 the occurrence. With `kept` at 3, the trailing arguments
    // 1, 0 are dropped, while 1, 2 is refused because it asks for the second match alone. An
    // argument at any other index, such as the flags, is refused whatever it says.
    const bool said = (i == 3 && number && *number == "1") || (i == 4 && number && *number == "0");
    if (!said) return refuse("REGEXP_REPLACE with a position, occurrence or flags", std::string(dialect));
  }
  f.args.resize(kept);
  return make_named_function("REGEXP_REPLACE", std::move(f.args));
}

// Plain ASCII ranges, so the result does not depend on the locale; empty text is not a word.
bool is_unit_word(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

Expression date_part_as_extract(Expression call) {
  ast::Function& f = call.get<K::Function>();
  if (f.args.size() != 2) return call;
  std::optional<ast::DateTimeField> field = date_part_field(f.args[0]);
  // `custom` points into `field`, so it is read before the field is moved into the EXTRACT node. A
  // known field needs no word check; only a custom one carries free text that may not stand as a
  // bare word.
  const auto* custom = field ? std::get_if<ast::DateTimeField::Custom>(&field->value) : nullptr;
  if (!field || (custom && !is_unit_word(custom->_0)))
    return make_named_function("DATE_PART", std::move(f.args));
  ast::ExtractFunc e;
  e.this_ = std::move(f.args[1]);
  e.field = std::move(*field);
  return Expression::make<K::Extract>(std::move(e));
}

// The presence checks come first because the later ones dereference the amount and the unit. The
// last one admits a single unit only, not another kind of unit specification.
bool run_time_interval(const ast::Interval& interval) {
  return interval.this_ && interval.unit && !interval.this_->is(K::Literal) &&
         std::holds_alternative<ast::IntervalUnitSpec::Simple>(interval.unit->value);
}

std::optional<Expression> interval_amount_product(ast::Interval interval) {
  using U = ast::IntervalUnit;
  // This also guarantees that the amount and the simple unit read below are there.
  if (!run_time_interval(interval)) return std::nullopt;
  U unit = std::get<ast::IntervalUnitSpec::Simple>(interval.unit->value).unit;
  std::string_view one = "1";
  // Weeks and quarters are folded into the step before the unit check, so they pass it as days and
  // months: n weeks become n * INTERVAL '7' DAY and n quarters n * INTERVAL '3' MONTH.
  if (unit == U::Week) {
    unit = U::Day;
    one = "7";
  } else if (unit == U::Quarter) {
    unit = U::Month;
    one = "3";
  }
  if (unit != U::Year && unit != U::Month && unit != U::Day && unit != U::Hour && unit != U::Minute &&
      unit != U::Second)
    return std::nullopt;
  Expression amount = std::move(*interval.this_);
  // Without parentheses a + b would turn into a + b * INTERVAL '1' DAY, which multiplies b alone.
  // A column or an amount already in parentheses needs none.
  if (!amount.is(K::Paren) && !amount.is(K::Column)) amount = make_paren(std::move(amount));
  ast::Interval step;
  step.this_ = make_string_literal(std::string(one));
  step.unit = ast::IntervalUnitSpec{ast::IntervalUnitSpec::Simple{unit, false}};
  return make_binary<K::Mul>(std::move(amount), Expression::make<K::Interval>(std::move(step)));
}

// CREATE EXTERNAL TABLE a LIKE b (Hive's, Doris'): Spark's copy of a
// table's columns takes no EXTERNAL word; with a LOCATION it is an external
// table all the same.
Expression like_without_external(Expression node) {
  ast::CreateTable& t = node.get<K::CreateTable>();
  // The form must be a bare copy: one LIKE constraint, with no columns and no query. The count is
  // tested before the first constraint is read. An external table with its own column list keeps
  // the word.
  if (!t.table_modifier || !word_equal(*t.table_modifier, "EXTERNAL") || t.as_select || !t.columns.empty() ||
      t.constraints.size() != 1 || !t.constraints[0].is<ast::TableConstraint::Like>())
    return node;
  t.table_modifier.reset();
  return node;
}

// Handles one node and does not descend into its operands.
Expression rewrite_shared_node(Expression node) {
  switch (node.kind()) {
    case K::Literal:
      // Bytes are read as X'...' only.
      return byte_string_as_hex(std::move(node));
    case K::Concat: {
      ast::BinaryOp& op = node.get<K::Concat>();
      // The two operands become exactly two arguments; a Concat inside either of them is not
      // flattened here.
      std::vector<Expression> args;
      args.push_back(std::move(op.left));
      args.push_back(std::move(op.right));
      return make_named_function("CONCAT", std::move(args));
    }
    case K::IfNull: {
      ast::BinaryFunc& b = node.get<K::IfNull>();
      return make_coalesce(std::move(b.this_), std::move(b.expression));
    }
    case K::Nvl: {
      ast::BinaryFunc& b = node.get<K::Nvl>();
      return make_coalesce(std::move(b.this_), std::move(b.expression));
    }
    case K::Random:
      return unseeded_rand();
    case K::Unnest: {
      ast::UnaryFunc e;
      e.this_ = std::move(node.get<K::Unnest>().this_);
      return Expression::make<K::Explode>(std::move(e));
    }
    default:
      return node;
  }
}

}  // namespace tarnwick::spark
