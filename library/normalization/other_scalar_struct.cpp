// The STRUCT arm of the second half: the values with their optional names,
// written as the target's record value (for the Trino family the ROW that
// struct literals become, OBJECT_CONSTRUCT, a struct node, or STRUCT with
// aliases).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/constructors.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/collections.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "normalization/scalar_helpers.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::other_scalar {

namespace {
using K = Kind;

// One STRUCT argument; an absent name marks a positional value.
struct Entry {
  std::optional<std::string> name;
  Expression value;
};

// Takes the values out of args in their order, so the caller must build its result from the
// entries and not from args. A name written with AS wins for every target; what an unnamed value
// gets depends on the target.
std::vector<Entry> entries_of(std::vector<Expression>& args, const NormalizationContext& c) {
  std::vector<Entry> out;
  out.reserve(args.size());
  for (std::size_t i = 0; i < args.size(); ++i) {
    Expression& a = args[i];
    if (auto* alias = a.get_if<K::Alias>()) {
      out.push_back(Entry{std::move(alias->alias.name), std::move(alias->this_)});
      continue;
    }
    std::optional<std::string> name;
    if (writes_array_calls(c, ArrayCallStyle::ListCalls) && a.is(K::Column)) {
      // The name is copied, not moved, because the column itself is still needed as the entry's
      // value below.
      name = a.get<K::Column>().name.name;
    } else if (writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls) ||
               writes_array_calls(c, ArrayCallStyle::ListCalls)) {
      // The number is the zero-based position among all arguments, named ones included: STRUCT(1,
      // 2 AS b, 3) gives _0, b and _2.
      name = concat("_", std::to_string(i));
    }
    out.push_back(Entry{std::move(name), std::move(a)});
  }
  return out;
}

Expression struct_node(std::vector<Entry> entries) {
  ast::Struct s;
  s.fields_.reserve(entries.size());
  for (Entry& e : entries) s.fields_.emplace_back(std::move(e.name), std::move(e.value));
  return Expression::make<K::Struct>(std::move(s));
}

}  // namespace

// Each branch consumes the entries, so exactly one may run. The Trino family is tested first and
// returns a typed ROW, where a missing name is passed as an empty string.
Result<Expression> struct_arm(ast::Function f, const NormalizationContext& c) {
  std::vector<Entry> entries = entries_of(f.args, c);
  if (c.to(norm::kTrinoFamily)) {
    std::vector<collection::StructPair> pairs;
    pairs.reserve(entries.size());
    for (Entry& e : entries) pairs.push_back({e.name.value_or(std::string()), std::move(e.value)});
    return collection::row_with_type_cast(std::move(pairs), c);
  }
  // A struct of named fields keeps them: Hive writes it as NAMED_STRUCT.
  if (c.to(norm::kSparkDatabricks) || writes_array_calls(c, ArrayCallStyle::ListCalls) ||
      writes_array_calls(c, ArrayCallStyle::SortArrayCalls))
    return struct_node(std::move(entries));
  std::vector<Expression> args;
  // Room for a key and a value per entry, the most the loop below can add.
  args.reserve(entries.size() * 2);
  const bool snowflake = writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls);
  for (Entry& e : entries) {
    // Not reached for OBJECT_CONSTRUCT, whose keys are required: entries_of has named every entry
    // for that target.
    if (!e.name) {
      args.push_back(std::move(e.value));
    } else if (snowflake) {
      args.push_back(make_string_literal(std::move(*e.name)));
      args.push_back(std::move(e.value));
    } else {
      args.push_back(make_alias(std::move(e.value), std::move(*e.name)));
    }
  }
  // STRUCT(1 AS a, 2) becomes OBJECT_CONSTRUCT('a', 1, '_1', 2) for the one kind of target and
  // stays STRUCT(1 AS a, 2) for the rest.
  return fresh_call(snowflake ? "OBJECT_CONSTRUCT" : "STRUCT", std::move(args));
}

}  // namespace tarnwick::other_scalar
