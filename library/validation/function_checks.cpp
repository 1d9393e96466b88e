// Function calls: generic calls against the caller's catalogue (unknown
// function, wrong number of arguments), and the argument classes of the
// string and numeric functions, whether parsed into their own kinds or left
// as generic calls.
#include <algorithm>
#include <array>
#include <iterator>
#include <string>

#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "function_registry/registry.h"
#include "text.h"
#include "unicode_case.h"
#include "validation/arity_text.h"
#include "validation/type_checks.h"

namespace tarnwick {
namespace {

using C = ValueTypeClass;
using K = Kind;

// None must stay the first value: rows of kNamed that list fewer than three expectations have the
// rest zero-filled, which makes them None.
enum class Expect : std::uint8_t { None, String, Numeric, StringOrBinary };

// The default branch also takes None, but that text is never shown, because `accepted` passes
// every class under None before a message is built.
std::string_view expectation_text(Expect e) {
  switch (e) {
    case Expect::String:
      return "a string argument";
    case Expect::Numeric:
      return "a numeric argument";
    default:
      return "a string or binary argument";
  }
}

bool accepted(Expect e, C c) {
  switch (e) {
    case Expect::String:
      return c == C::String;
    case Expect::Numeric:
      return is_numeric_class(c);
    case Expect::StringOrBinary:
      return c == C::String || c == C::Binary;
    default:
      return true;
  }
}

// An Unknown class is let through, since a mismatch is reported only when the argument's class was
// determined. `index` counts from 0 and the message from 1, so index 1 reads as "argument 2".
void report_argument_mismatch(Diagnostics& out, bool strict, std::string_view function, std::size_t index,
                              C c, Expect expect) {
  if (c == C::Unknown || accepted(expect, c)) return;
  add_diagnostic(out,
                 "Function '" + std::string(function) + "' argument " + std::to_string(index + 1) +
                     " expects " + std::string(expectation_text(expect)) + ", found " +
                     std::string(class_name(c)),
                 by_strict(strict, "E213", "W216"));
}

// The display names of the dialects in messages, in the order of the list.
constexpr std::array<std::string_view, kDialectCount> kDisplayNames{
    "Generic", "PostgreSQL", "MySQL",  "BigQuery",  "Snowflake",   "DuckDB",     "SQLite",      "Hive",
    "Spark",   "Trino",      "Presto", "Redshift",  "TSQL",        "Oracle",     "ClickHouse",  "Databricks",
    "Athena",  "Teradata",   "Doris",  "StarRocks", "Materialize", "RisingWave", "SingleStore", "CockroachDB",
    "TiDB",    "Druid",      "Solr",   "Tableau",   "Dune",        "Fabric",     "Drill",       "Dremio",
    "Exasol",  "DataFusion", "HANA",   "Vertica"};

// Strips ASCII white space from both ends. The result is a view into the caller's text, as is that
// of `last_segment`, so neither may outlive the name passed in.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || (s.front() >= '\t' && s.front() <= '\r'))) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || (s.back() >= '\t' && s.back() <= '\r'))) s.remove_suffix(1);
  return s;
}

// For `db.main.Foo` this gives `Foo`; a name without a dot is used whole. Trimming comes after the
// cut, so blanks following the dot go too.
std::string_view last_segment(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return trim(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

// Only the last segment counts, and it is upper-cased because the alias table is asked in that
// form. With no alias target, `db.Sqrt` becomes `sqrt`. The result is lower case on both paths,
// which the catalogue's lower-case map and kNamed need.
std::string canonical_function_name(std::string_view name) {
  const std::string upper = unicode_upper(last_segment(name));
  if (std::optional<std::string_view> target = typed_function_alias_target(upper))
    return unicode_lower(*target);
  return unicode_lower(upper);
}

// The argument expectations of a generic call by its canonical name.
struct NamedExpectations {
  std::string_view name;
  std::array<Expect, 3> args;
};

// Sorted by name.
constexpr NamedExpectations kNamed[] = {
    {"abs", {Expect::Numeric}},
    {"cbrt", {Expect::Numeric}},
    {"ceil", {Expect::Numeric, Expect::Numeric}},
    {"ceiling", {Expect::Numeric, Expect::Numeric}},
    {"char_length", {Expect::StringOrBinary}},
    {"character_length", {Expect::StringOrBinary}},
    {"exp", {Expect::Numeric}},
    {"floor", {Expect::Numeric, Expect::Numeric}},
    {"left", {Expect::String, Expect::Numeric}},
    {"length", {Expect::StringOrBinary}},
    {"ln", {Expect::Numeric}},
    {"lower", {Expect::String}},
    {"lpad", {Expect::String, Expect::Numeric, Expect::String}},
    {"ltrim", {Expect::String}},
    {"pow", {Expect::Numeric, Expect::Numeric}},
    {"power", {Expect::Numeric, Expect::Numeric}},
    {"repeat", {Expect::String, Expect::Numeric}},
    {"replace", {Expect::String, Expect::String, Expect::String}},
    {"reverse", {Expect::String}},
    {"right", {Expect::String, Expect::Numeric}},
    {"round", {Expect::Numeric, Expect::Numeric}},
    {"rpad", {Expect::String, Expect::Numeric, Expect::String}},
    {"rtrim", {Expect::String}},
    {"sqrt", {Expect::Numeric}},
    {"substr", {Expect::String, Expect::Numeric, Expect::Numeric}},
    {"substring", {Expect::String, Expect::Numeric, Expect::Numeric}},
    {"trim", {Expect::String}},
    {"upper", {Expect::String}},
};

// The comparison is strict, so a name listed twice fails as well as one out of order.
constexpr bool names_sorted() {
  for (std::size_t i = 1; i < std::size(kNamed); ++i) {
    if (!(kNamed[i - 1].name < kNamed[i].name)) return false;
  }
  return true;
}
// The binary search in `check_generic_call` relies on this order; a misplaced row stops the build
// instead of making lookups miss.
static_assert(names_sorted());

// Makes two independent checks: name and argument count against the catalogue, if there is one,
// then argument classes against kNamed. A call the catalogue does not know or whose count is wrong
// still has its argument classes checked, so one call can yield several findings.
void check_generic_call(const ast::Function& call, const TypeCheckContext& context, Diagnostics& out) {
  const std::string canonical = canonical_function_name(call.name);
  if (context.catalog != nullptr) {
    const std::uint64_t n = call.args.size();
    // The name as written serves case-sensitive functions and the canonical one the others, so an
    // alias is resolved only for case-insensitive lookup.
    const auto* signatures =
        context.catalog->signatures_for(context.dialect, last_segment(call.name), canonical);
    // The same code is passed twice, so the strict flag changes only the severity.
    const CodeChoice severity = by_strict(context.strict, "E202", "E202");
    if (signatures == nullptr) {
      add_diagnostic(out,
                     "Unknown function '" + call.name + "' for dialect " +
                         std::string(kDisplayNames[static_cast<std::size_t>(context.dialect)]),
                     severity);
    } else {
      bool fits = false;
      // Collects the range of every signature, even after one fits, because the message lists them
      // all when none does.
      std::string expected;
      for (const FunctionSignature& s : *signatures) {
        // One fitting signature is enough. With ranges 1 to 2 and 4 upwards, a call with 3
        // arguments fits neither and is reported, while 5 fits the second.
        if (s.min_arity <= n && (!s.max_arity || *s.max_arity >= n)) fits = true;
        if (!expected.empty()) expected += ", ";
        expected += format_arity_range(SignatureArity{s.min_arity, s.max_arity});
      }
      if (!fits) {
        add_diagnostic(out,
                       "Invalid arity for function '" + call.name + "': got " + std::to_string(n) +
                           ", expected " + expected,
                       by_strict(context.strict, "E203", "E203"));
      }
    }
  }
  const auto* entry =
      std::lower_bound(std::begin(kNamed), std::end(kNamed), canonical,
                       [](const NamedExpectations& e, std::string_view name) { return e.name < name; });
  // lower_bound gives the first row not below the name, which need not be the name itself: `log`
  // lands on `lower`. Without the comparison the call would be checked against another function's
  // row.
  if (entry == std::end(kNamed) || entry->name != canonical) return;
  // Stops at the shorter of the row and the call: missing arguments are no matter for this check,
  // and those past the third are not looked at.
  for (std::size_t i = 0; i < entry->args.size() && i < call.args.size(); ++i) {
    // The first None ends the row, so a second argument to `abs` is not checked.
    if (entry->args[i] == Expect::None) break;
    report_argument_mismatch(out, context.strict, canonical, i,
                             value_type_class(call.args[i], context.classes), entry->args[i]);
  }
}

// Checks the given arguments of a kind with fields of its own, in order.
struct Argument {
  const Expression* value;  // null: the optional field is absent
  Expect expect;
};

// Reports against positions in the list, so callers must give the arguments in the order in which
// messages should number them.
void check_arguments(std::string_view name, std::initializer_list<Argument> arguments,
                     const TypeCheckContext& context, Diagnostics& out) {
  std::size_t i = 0;
  for (const Argument& a : arguments) {
    if (a.value != nullptr)
      report_argument_mismatch(out, context.strict, name, i, value_type_class(*a.value, context.classes),
                               a.expect);
    // Counts absent arguments too, so that a later one keeps its number.
    ++i;
  }
}

// Takes a field that can be tested and dereferenced, such as an optional. The pointer leads into
// the node, so nothing is copied and the node must outlive the check.
template <class T>
const Expression* opt(const T& field) {
  return field ? &*field : nullptr;
}

}  // namespace

// Picks the check by node kind. Generic calls go through the catalogue and kNamed; the parsed
// kinds below have only their argument classes checked, never their name or count. Other kinds
// yield nothing, so the caller need not filter nodes first.
void check_function_call(const Expression& call, const TypeCheckContext& context, Diagnostics& out) {
  constexpr Expect S = Expect::String;
  constexpr Expect N = Expect::Numeric;
  switch (call.kind()) {
    case K::Function:
      check_generic_call(call.get<K::Function>(), context, out);
      break;
    case K::Upper:
    case K::Lower:
    case K::LTrim:
    case K::RTrim:
    case K::Reverse:
      // These kinds are all read through one cast to UnaryFunc, which the compiler cannot verify.
      // A kind added to this group must carry that payload. Messages name the group, not the
      // single function.
      check_arguments("string_function", {{&static_cast<const ast::UnaryFunc*>(call.payload())->this_, S}},
                      context, out);
      break;
    case K::Abs:
    case K::Sqrt:
    case K::Cbrt:
    case K::Ln:
    case K::Exp:
      // The cast to UnaryFunc binds this group in the same way.
      check_arguments("numeric_function", {{&static_cast<const ast::UnaryFunc*>(call.payload())->this_, N}},
                      context, out);
      break;
    case K::Length:
      // Binary is accepted here as well as string, as in the `length` row of kNamed.
      check_arguments("length", {{&call.get<K::Length>().this_, Expect::StringOrBinary}}, context, out);
      break;
    case K::Left:
    case K::Right: {
      // Both kinds are read as LeftRightFunc, so messages for either say `left_right`.
      const auto& f = *static_cast<const ast::LeftRightFunc*>(call.payload());
      check_arguments("left_right", {{&f.this_, S}, {&f.length, N}}, context, out);
      break;
    }
    case K::Lpad:
    case K::Rpad: {
      const auto& f = *static_cast<const ast::PadFunc*>(call.payload());
      // The fill is optional; when absent, `opt` gives null and only the first two arguments are
      // checked.
      check_arguments("pad", {{&f.this_, S}, {&f.length, N}, {opt(f.fill), S}}, context, out);
      break;
    }
    case K::Substring: {
      const auto& f = call.get<K::Substring>();
      check_arguments("substring", {{&f.this_, S}, {&f.start, N}, {opt(f.length), N}}, context, out);
      break;
    }
    case K::Trim: {
      const auto& f = call.get<K::Trim>();
      check_arguments("trim", {{&f.this_, S}, {opt(f.characters), S}}, context, out);
      break;
    }
    case K::Replace: {
      const auto& f = call.get<K::Replace>();
      check_arguments("replace", {{&f.this_, S}, {&f.old, S}, {&f.new_, S}}, context, out);
      break;
    }
    case K::Repeat: {
      const auto& f = call.get<K::Repeat>();
      check_arguments("repeat", {{&f.this_, S}, {&f.times, N}}, context, out);
      break;
    }
    case K::Round: {
      const auto& f = call.get<K::Round>();
      check_arguments("round", {{&f.this_, N}, {opt(f.decimals), N}}, context, out);
      break;
    }
    case K::Floor: {
      const auto& f = call.get<K::Floor>();
      check_arguments("floor", {{&f.this_, N}, {opt(f.scale), N}}, context, out);
      break;
    }
    case K::Ceil: {
      const auto& f = call.get<K::Ceil>();
      check_arguments("ceil", {{&f.this_, N}, {opt(f.decimals), N}}, context, out);
      break;
    }
    case K::Power: {
      const auto& f = call.get<K::Power>();
      check_arguments("power", {{&f.this_, N}, {&f.expression, N}}, context, out);
      break;
    }
    case K::Log: {
      const auto& f = call.get<K::Log>();
      // Arguments are numbered by field, so a wrong base is reported as argument 2.
      check_arguments("log", {{&f.this_, N}, {opt(f.base), N}}, context, out);
      break;
    }
    default:
      break;
  }
}

}  // namespace tarnwick
