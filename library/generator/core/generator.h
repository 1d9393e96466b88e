// The generator: writes one expression tree as SQL text for one target.
//
// A `Generator` is the state of one generation: the output buffer that every
// emitter appends to, the unsupported-feature messages, the shared settings
// of the target and a few scoped flags. The entry points below build one,
// run `generate_statement` and hand back the text. Emitters write children
// through `generate_guarded`, which continues on a fresh stack segment when
// the stack runs low, so trees of any depth generate without overflowing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "dialects/dialect_settings.h"
#include "dialects/mod.h"
#include "dialects/transpile_options.h"
#include "error.h"
#include "expressions/expression.h"
#include "generator/core/features.h"
#include "guard.h"

namespace tarnwick {

struct TreeFacts;
class ReservedWords;
// A construct an earlier layer declined (transforms/refusal.h).
struct Refusal;

// What one generation is asked for beside its target's settings row: the
// dialect the tree was read in, pretty printing, how constructs the target
// cannot express are reported, and the tree limits it checks. A transpile
// call makes one for all its statements and writes them over the target's
// own row; every other generation takes it from the settings record it is
// given.
struct GenerationCall {
  std::optional<std::uint64_t> max_ast_nodes;
  std::optional<std::uint64_t> max_ast_depth;
  std::uint64_t max_unsupported = 3;
  std::optional<DialectType> source_dialect;
  ErrorLevel unsupported_level = ErrorLevel::Warn;
  bool pretty = false;

  // The fields of a settings record.
  static GenerationCall of(const DialectSettings& s) {
    return GenerationCall{s.max_ast_nodes,  s.max_ast_depth,     s.max_unsupported,
                          s.source_dialect, s.unsupported_level, s.pretty};
  }
  bool operator==(const GenerationCall&) const = default;
};

struct Generator {
  std::string output;
  std::vector<std::string> unsupported_messages;
  // Target names of a MERGE while its WHEN clauses are written.
  std::vector<std::string> merge_target_names;
  std::shared_ptr<const DialectSettings> settings;
  // The target's generator feature row (shared, never freed).
  const GeneratorFeatures* features = nullptr;
  // The words a name not marked quoted is written quoted for: the row's
  // reserved words where there is a target (generation without one quotes
  // by none) together with the clause words, in one set (never freed).
  const ReservedWords* quoted_words = nullptr;
  // What this generation is asked for: read through the accessors below,
  // never from `settings`, whose own fields of the same names a transpile
  // call does not set.
  GenerationCall call;
  std::unordered_set<std::string> create_table_column_names;
  std::size_t indent_level = 0;
  // Negative while the ClickHouse Nullable wrapping of inner types is off.
  std::int32_t nullable_wrap_marker = 0;
  bool pretty_mode = false;
  // Set by DDL emitters: Athena then quotes and escapes the Hive way.
  bool hive_syntax = false;
  // Set while the target type of a cast is written.
  bool in_cast_type = false;
  // The numbers of the numbered parameters written as `?`, in the order
  // written (targets with `numbered_parameters_as_question`).
  std::vector<std::uint32_t> numbered_parameters;
  // How many FROM items given only a column list were named (_t, _t_2, ...).
  std::uint32_t named_column_lists = 0;
  // The statement being written, and the names of tables, aliases and
  // qualifiers it uses (gathered when a name is first made up).
  const Expression* statement = nullptr;
  std::optional<std::vector<std::string>> statement_names;
  // The refusals about one node that an earlier layer kept
  // (`StatementContext::noted_constructs`): a note about a node equal to one
  // is written in that refusal's words and records no second message. None:
  // no such list.
  const std::vector<Refusal>* noted_constructs = nullptr;

  // A generator over `settings` with the feature row of its target.
  explicit Generator(std::shared_ptr<const DialectSettings> shared_settings);
  // The same with an explicit feature row (kept by reference).
  Generator(std::shared_ptr<const DialectSettings> shared_settings, const GeneratorFeatures& row);
  // A generator over a target's row with what the generation is asked for
  // given apart.
  Generator(std::shared_ptr<const DialectSettings> shared_settings, const GenerationCall& asked);

  const DialectSettings& s() const { return *settings; }
  const GeneratorFeatures& f() const { return *features; }
  std::optional<DialectType> target() const { return settings->target_dialect; }
  // The dialect the tree was read in, where known.
  std::optional<DialectType> source_dialect() const { return call.source_dialect; }
  // Whether the tree was read from the target's own dialect.
  bool reads_own_dialect() const {
    return call.source_dialect && call.source_dialect == settings->target_dialect;
  }
  ErrorLevel unsupported_level() const { return call.unsupported_level; }
  bool pretty() const { return call.pretty; }
};

// A generator over fresh default settings (no target dialect).
Generator new_generator();

// A generator for a fragment written apart from the parent's text: the same
// settings, feature row and call, nothing of the parent's state.
Generator nested_generator(const Generator& parent);

// The four entry points: a fresh generator over the dialect's settings (or a
// copy of them carrying the variant's changes), then `generate_statement`.
Result<std::string> generate_sql(const Dialect& dialect, const Expression& expression);
Result<std::string> generate_sql_pretty(const Dialect& dialect, const Expression& expression);
Result<std::string> generate_sql_with_guard(const Dialect& dialect, const Expression& expression,
                                            const std::optional<ComplexityGuardOptions>& limits);
Result<std::string> generate_sql_with_options(const Dialect& dialect, const Expression& expression,
                                              std::optional<DialectType> source,
                                              const TranspileOptions& options);
// The same two first, for a tree whose `facts` are those of the tree as it
// stands (the parse's, untouched since): known facts within the limits stand
// in for the walk of the budget check; unknown facts, or facts past a limit,
// leave the walk (and its errors) as above.
Result<std::string> generate_sql(const Dialect& dialect, const Expression& expression,
                                 const TreeFacts& facts);
Result<std::string> generate_sql_pretty(const Dialect& dialect, const Expression& expression,
                                        const TreeFacts& facts);

// What every statement of one transpile call is written under: the
// dialect's own settings row, borrowed (the caller keeps the dialect for
// the call), and the call's options as `generate_sql_with_options` lays
// them over that row.
struct TranspileGeneration {
  const DialectSettings* settings = nullptr;
  GenerationCall call;
};

// The generation of a transpile call, made once for the call. None for a
// dialect whose settings follow each statement (athena's): its statements
// take `generate_sql_with_options`.
std::optional<TranspileGeneration> transpile_settings(const Dialect& dialect,
                                                      std::optional<DialectType> source,
                                                      const TranspileOptions& options);
// A statement written under a generation made by `transpile_settings`,
// which the caller keeps until the call returns; `facts` are those of the
// tree as it stands (as for `generate_sql` above). With `messages`, the
// unsupported-construct messages of a generation that succeeded are
// appended to it; with `noted`, the refusals kept already
// (`Generator::noted_constructs`).
Result<std::string> generate_sql_under(const TranspileGeneration& generation, const Expression& expression,
                                       const TreeFacts& facts, std::vector<std::string>* messages = nullptr,
                                       const std::vector<Refusal>* noted = nullptr);

// The top-level step of every generation: checks the tree against the AST
// node and depth limits, writes it, and applies the unsupported level to the
// recorded messages. On success the text is moved out of `output`. With
// `facts` of the tree as it stands, known facts within the limits stand in
// for the walk.
Result<std::string> generate_statement(Generator& generator, const Expression& expression,
                                       const TreeFacts* facts = nullptr);

// Renders a sub-tree to its own text with a nested generator over the
// parent's settings (pretty printing off, unsupported level warn); the nested
// generator's messages never fail the parent.
Result<std::string> generate_to_string(const Generator& parent, const Expression& expression);

// Writes a node through the central dispatch behind the stack guard.
Status generate_guarded(Generator& generator, const Expression& expression);

// The dispatch: writes one node of any kind by the writer of its kind
// (generator/dispatch/dispatch.cpp).
Status generate_expression(Generator& generator, const Expression& expression);

}  // namespace tarnwick
