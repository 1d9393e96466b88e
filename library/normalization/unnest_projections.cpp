/*
 * Turns a SELECT that unnests arrays in its projections into one that joins them as sources. The
 * rewrite first records the array of each such projection and claims helper names, then replaces
 * the projections by conditionals, builds a series of positions and one source per array, and last
 * adds the filter that pairs positions. The names held in the records tie these steps together,
 * since a projection, its source and its filter must agree on them. The spelling picked for the
 * target decides function names, the first position and how columns are referenced.
 */
#include "normalization/unnest_projections.h"

#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/normalize_helpers.h"
#include "tree/build.h"

namespace tarnwick {

using K = Kind;

namespace {

// The spelling of the rewrite for one target.
struct Spelling {
  std::string_view conditional;
  std::string_view array_size;
  // Governs the bounds of both the series and the last position: an array of three elements has
  // positions 1 to 3 when set, else 0 to 2.
  bool from_one;        // positions counted from 1
  bool qualified;       // references qualified by the source alias
  // Without it the conditional has two arguments, and IF with no third argument yields NULL by
  // itself.
  bool null_otherwise;  // a third argument NULL to the conditional
};

// The first position chosen here must match what the source builders below produce: offsets and
// FLATTEN indexes start at 0, ordinality at 1.
Spelling spelling_for(const NormalizationContext& c) {
  if (writes_array_calls(c, ArrayCallStyle::GenerateArrayCalls))
    return {"IF", "ARRAY_LENGTH", false, false, true};
  if (writes_array_calls(c, ArrayCallStyle::ArrayConstructCalls))
    return {"IFF", "ARRAY_SIZE", false, true, true};
  return {"IF", "CARDINALITY", true, true, false};
}

// One unnesting projection. The array is filled in when it is found; the three names stay empty
// until all projections have been scanned.
struct Record {
  Expression array;
  std::string value;
  std::string position;
  std::string source;
};

// UNNEST can arrive as its own node kind or as an ordinary function call, so both forms are
// tested.
bool is_unnest_call(const Expression& e) {
  if (e.is(K::Unnest)) return true;
  const auto* f = e.get_if<K::Function>();
  return f != nullptr && word_equal(f->name, "unnest");
}

Expression reference(const Spelling& s, const std::string& name, const std::string& source) {
  return make_column_reference(name, s.qualified ? std::optional<std::string>(source) : std::nullopt);
}

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_function_expression(std::string(name), std::move(args));
}

Expression number(std::int64_t n) { return make_number_literal(n); }

ast::Identifier plain(std::string name) { return make_identifier(std::move(name)); }

// Builds source AS alias(column, ...). The column names apply by position, so a caller has to list
// them in the order in which the source yields its columns.
Expression aliased_source(Expression source, std::string alias, std::vector<std::string> columns) {
  ast::Alias a;
  a.this_ = std::move(source);
  a.alias = plain(std::move(alias));
  for (auto& column : columns) a.column_aliases.push_back(plain(std::move(column)));
  return Expression::make<K::Alias>(std::move(a));
}

Expression unnest_of(Expression array) {
  ast::UnnestFunc u;
  u.this_ = std::move(array);
  return Expression::make<K::Unnest>(std::move(u));
}

// Spells TABLE(FLATTEN(INPUT => input)), the form in which a table function can stand as a join
// source.
Expression flatten_table(Expression input) {
  ast::NamedArgument arg;
  arg.name = plain("INPUT");
  arg.value_ = std::move(input);
  return call("TABLE", {call("FLATTEN", {Expression::make<K::NamedArgument>(std::move(arg))})});
}

ast::Join cross_join(Expression source) {
  ast::Join j;
  j.this_ = std::move(source);
  j.kind = ast::JoinKind::Cross;
  return j;
}

}  // namespace

// Recurses through aliases and the four arithmetic operators and copies whatever else it meets.
// With replacement r, UNNEST(a) * 2 AS x becomes r * 2; the caller puts an alias back afterwards.
Result<Expression> replace_unnest_call(const Expression& e, const Expression& replacement,
                                       const NormalizationContext& c) {
  if (const auto* a = e.get_if<K::Alias>()) return replace_unnest_call(a->this_, replacement, c);
  if (is_unnest_call(e)) return c.copy(replacement);
  if (e.is(K::Add) || e.is(K::Sub) || e.is(K::Mul) || e.is(K::Div)) {
    // The four operator kinds share one record, so a single branch reads them all and the kind is
    // passed on to rebuild the same operator.
    const auto& op = shared_record<ast::BinaryOp>(e);
    TW_TRY(Expression left, replace_unnest_call(op.left, replacement, c));
    TW_TRY(Expression right, replace_unnest_call(op.right, replacement, c));
    return make_binary(e.kind(), std::move(left), std::move(right));
  }
  return c.copy(e);
}

// Returns none before anything in the node has changed, so the caller can keep using it. After
// that the SELECT is edited in place, and a failed copy can leave it partly rewritten.
std::optional<Result<Expression>> rewrite_unnest_projections(Expression& node,
                                                             const NormalizationContext& c) {
  auto* select = node.get_if<K::Select>();
  // The pair is its registry row's (read and write).
  if (select == nullptr) return std::nullopt;
  // The helper names must not meet a name the query already uses (a user
  // column named pos would otherwise be read as the series position).
  UsedNames used;
  std::vector<Record> records;
  // Runs parallel to the records: entry k is the index in the select list of the projection that
  // record k came from.
  std::vector<std::size_t> places;
  for (std::size_t i = 0; i < select->expressions.size(); ++i) {
    auto array = find_unnest_argument(select->expressions[i]);
    if (!array) continue;
    // The walk over the whole query is made once, at the first array found, and so costs nothing
    // for a SELECT without one.
    if (records.empty()) collect_used_names(used, node);
    records.push_back(Record{std::move(*array), {}, {}, {}});
    places.push_back(i);
  }
  if (records.empty()) return std::nullopt;
  const Spelling s = spelling_for(c);
  const std::string series_source = claim_unique_name(used, "_u");
  const std::string series_position = claim_unique_name(used, "pos");
  for (std::size_t k = 0; k < records.size(); ++k) {
    const Expression& projection = select->expressions[places[k]];
    // Suffixes start at 2 because the series holds the bare names: the first array gets pos_2 and
    // _u_2, the second pos_3 and _u_3, unless those are taken.
    const std::string n = std::to_string(k + 2);
    if (const auto* a = projection.get_if<K::Alias>()) {
      // A user's alias is kept as the name of the element column, so the output column keeps its
      // name too.
      records[k].value = a->alias.name;
    } else {
      records[k].value =
          claim_unique_name(used, k == 0 ? std::string("col") : "col_" + std::to_string(k + 1));
    }
    records[k].position = claim_unique_name(used, "pos_" + n);
    records[k].source = claim_unique_name(used, "_u_" + n);
  }
  // Builds a new node on each call, because every use moves its reference into the tree.
  auto series_ref = [&] { return reference(s, series_position, series_source); };
  auto array_size = [&](const Record& r) -> Result<Expression> {
    // The array expression ends up in the series bound, in its own source and in the filter, so
    // each use needs a copy.
    TW_TRY(Expression array, c.copy(r.array));
    return call(s.array_size, {std::move(array)});
  };

  // The projections: the element where the positions meet, else NULL.
  for (std::size_t k = 0; k < records.size(); ++k) {
    const Record& r = records[k];
    std::vector<Expression> args;
    args.push_back(make_binary<K::Eq>(series_ref(), reference(s, r.position, r.source)));
    args.push_back(reference(s, r.value, r.source));
    if (s.null_otherwise) args.push_back(Expression::make<K::Null>());
    const Expression conditional = call(s.conditional, std::move(args));
    TW_TRY(Expression replaced, replace_unnest_call(select->expressions[places[k]], conditional, c));
    // The replacement dropped the alias, so it is set again here; a projection that had none gets
    // its claimed name, such as col.
    select->expressions[places[k]] = make_alias(std::move(replaced), r.value);
  }

  // The series of positions up to the longest array.
  std::vector<Expression> sizes;
  for (const Record& r : records) {
    TW_TRY(Expression size, array_size(r));
    sizes.push_back(std::move(size));
  }
  Expression longest = call("GREATEST", std::move(sizes));
  // Sizes 3 and 2 give 3 as the end when counting from 1, and 3 - 1 = 2 when counting from 0.
  Expression end = s.from_one ? std::move(longest) : make_binary<K::Sub>(std::move(longest), number(1));
  Expression series;
  if (writes_array_calls(c, ArrayCallStyle::GenerateArrayCalls)) {
    ast::UnnestFunc u;
    u.this_ = call("GENERATE_ARRAY", {number(0), std::move(end)});
    u.alias = plain(series_position);
    series = Expression::make<K::Unnest>(std::move(u));
  } else if (target_row(c).unnest_series_by_sequence) {
    series = aliased_source(unnest_of(call("SEQUENCE", {number(1), std::move(end)})), series_source,
                            {series_position});
  } else {
    // The end of ARRAY_GENERATE_RANGE is exclusive, so 1 is added back: a longest size of 3 gives
    // the range 0 to (3 - 1) + 1, that is 0, 1, 2.
    Expression range =
        call("ARRAY_GENERATE_RANGE", {number(0), make_binary<K::Add>(make_paren(std::move(end)), number(1))});
    // FLATTEN yields six columns in a fixed order. The series values come from the fifth, VALUE,
    // so the position name stands there.
    series = aliased_source(flatten_table(std::move(range)), series_source,
                            {"seq", "key", "path", "index", series_position, "this"});
  }

  // One source per array, with its element positions.
  std::vector<Expression> sources;
  for (Record& r : records) {
    TW_TRY(Expression array, c.copy(r.array));
    if (writes_array_calls(c, ArrayCallStyle::GenerateArrayCalls)) {
      ast::UnnestFunc u;
      u.this_ = std::move(array);
      u.alias = plain(r.value);
      u.offset_alias = plain(r.position);
      u.with_ordinality = true;
      sources.push_back(Expression::make<K::Unnest>(std::move(u)));
    } else if (target_row(c).unnest_series_by_sequence) {
      ast::UnnestFunc u;
      u.this_ = std::move(array);
      u.with_ordinality = true;
      sources.push_back(
          aliased_source(Expression::make<K::Unnest>(std::move(u)), r.source, {r.value, r.position}));
    } else {
      // Here the fourth column, INDEX, is the element's position and the fifth its value.
      sources.push_back(aliased_source(flatten_table(std::move(array)), r.source,
                                       {"seq", "key", "path", r.position, r.value, "this"}));
    }
  }
  // Without a FROM the series becomes the first source. Otherwise it and the arrays follow the
  // existing tables, so an array that is a column of such a table can still refer to it.
  if (!select->from) {
    select->from.emplace();
    select->from->expressions.push_back(std::move(series));
  } else {
    select->joins.push_back(cross_join(std::move(series)));
  }
  for (Expression& source : sources) select->joins.push_back(cross_join(std::move(source)));

  // Rows where the positions line up, and the last element of an array
  // that has run out.
  std::optional<Expression> combined;
  // With sizes 3 and 2 counted from 0, position 2 has no partner in the second array. Its last
  // element, at 1, is let through since 2 > 1, which keeps the row; the projection's test 2 = 1
  // then fails and gives NULL.
  for (std::size_t k = 0; k < records.size(); ++k) {
    const Record& r = records[k];
    TW_TRY(Expression size, array_size(r));
    Expression last =
        s.from_one ? std::move(size) : make_paren(make_binary<K::Sub>(std::move(size), number(1)));
    TW_TRY(Expression last_copy, c.copy(last));
    Expression ck = make_or(
        make_binary<K::Eq>(series_ref(), reference(s, r.position, r.source)),
        make_paren(make_and(make_binary<K::Gt>(series_ref(), std::move(last)),
                            make_binary<K::Eq>(reference(s, r.position, r.source), std::move(last_copy)))));
    if (!combined) {
      combined = std::move(ck);
    } else if (k == 1) {
      // Two arrays give ((c1) AND (c2)), and a third adds AND (c3); the parentheses keep each OR
      // inside its own condition.
      combined = make_paren(make_and(make_paren(std::move(*combined)), make_paren(std::move(ck))));
    } else {
      combined = make_and(std::move(*combined), make_paren(std::move(ck)));
    }
  }
  if (select->where_clause) {
    select->where_clause->this_ = make_and(std::move(select->where_clause->this_), std::move(*combined));
  } else {
    ast::Where w;
    w.this_ = std::move(*combined);
    select->where_clause = std::move(w);
  }
  return Result<Expression>(std::move(node));
}

}  // namespace tarnwick
