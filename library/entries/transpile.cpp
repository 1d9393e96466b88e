// The request-level steps of transpiling: the limits, the input-size check,
// one tokenizing of the text (its tokens serve the pgvector check and the
// parse), the parse with what it learns of each tree, then each statement
// through the plan of the pair.
#include "entries/transpile.h"
#include "dialects/mod.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "dialect_type.h"
#include "entries/entries.h"
#include "generator/core/features.h"
#include "generator/core/generator.h"
#include "parser/core/features.h"
#include "parser/core/source_text.h"
#include "parser/parse.h"
#include "parser/statement_buffer.h"
#include "passes/checks.h"
#include "passes/driver.h"
#include "tokens/token.h"
#include "tokens/tokenizer.h"
#include "transforms/refusal.h"
#include "transforms/temporary_names/temporary_names.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

// PostgreSQL pgvector distance operators that SQLite cannot express, found
// on the tokens of the text.
Status scan_vector_operators(const std::vector<Token>& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const TokenType t = tokens[i].token_type;
    if (t == TokenType::NullsafeEq) {
      return refuse("PostgreSQL pgvector cosine distance operator <=>", "SQLite");
    }
    if (t == TokenType::Lt && i + 2 < tokens.size() && tokens[i + 1].token_type == TokenType::Tilde &&
        tokens[i + 2].token_type == TokenType::Gt) {
      return refuse("PostgreSQL pgvector Hamming distance operator <~>", "SQLite");
    }
  }
  return {};
}

// The pgvector check on the parse's tokens. A list the token budget cut
// short does not show the whole text: then the text is scanned on its own,
// as the check comes before the parse's budget error.
Status check_vector_operators(const Dialect& read, std::string_view sql, const SourceTokens& tokens,
                              const ComplexityGuardOptions& limits) {
  if (!limits.max_tokens || tokens.summary.token_count <= *limits.max_tokens) {
    return scan_vector_operators(tokens.tokens);
  }
  TW_TRY(std::vector<Token> all, tokenize_sql(read, sql));
  return scan_vector_operators(all);
}

// The statements of the text read a second time, for the run that keeps
// refused constructs.
struct ParsedAgain {
  std::vector<Expression> statements;
  std::vector<TreeFacts> facts;
};

// The run that keeps refused constructs copies each node a row is handed
// (its subtree), at most nodes x depth node copies: past this bound the
// refusal stands.
constexpr std::uint64_t kKeepCopyBudget = std::uint64_t{1} << 22;

bool within_keep_budget(const TreeFacts& facts) {
  if (!facts.known) return false;
  const AstMeasure& m = facts.measure;
  return m.depth == 0 || m.nodes <= kKeepCopyBudget / m.depth;
}

// A copy of a dialect that the caller keeps until the call returns: it
// points at the same settings records without a share of their ownership,
// so the copies the call's contexts make of it keep no count (an atomic
// increment and decrement each).
Dialect borrowed(const Dialect& dialect) {
  Dialect out;
  out.tokenizer_settings = std::shared_ptr<const TokenizerSettings>(std::shared_ptr<const void>(),
                                                                    dialect.tokenizer_settings.get());
  out.settings =
      std::shared_ptr<const DialectSettings>(std::shared_ptr<const void>(), dialect.settings.get());
  out.dialect_type = dialect.dialect_type;
  out.settings_for_statement = dialect.settings_for_statement;
  return out;
}

// The target-support check of a generic pair, which runs no plan.
Status target_support(const Expression& statement, const StatementContext& c,
                      const TranspileOptions& options) {
  return check_target_support(statement, c.read_kind(), c.write_kind(), options, c.facts);
}

}  // namespace

namespace {

// What a call of each pair takes from the dialect rows, worked out once for
// every pair: the rows do not change once made.
struct PairRow {
  // The defaults a caller that kept every limit at its default takes in
  // place of them: those of a side whose own defaults differ from the
  // library's, the read side first; none where both sides keep the
  // library's.
  const ComplexityGuardOptions* own_limits = nullptr;
  // The text is scanned for pgvector operators the target refuses.
  bool vector_operators_checked = false;
  // The target writes trees read in its own dialect as they stand.
  bool own_trees_written = false;
};

// Made in place, once: its rows point at its own limits, so it is never
// copied or moved.
struct PairTable {
  PairTable();
  PairTable(const PairTable&) = delete;
  PairTable& operator=(const PairTable&) = delete;

  std::array<ComplexityGuardOptions, kDialectCount> limits{};
  std::array<PairRow, kDialectCount * kDialectCount> rows{};
};

PairTable::PairTable() {
  std::array<bool, kDialectCount> differ{};
  for (std::size_t d = 0; d < kDialectCount; ++d) {
    limits[d] = default_guard_options(static_cast<DialectType>(d));
    differ[d] = !(limits[d] == ComplexityGuardOptions{});
  }
  for (std::size_t r = 0; r < kDialectCount; ++r) {
    const auto read = static_cast<DialectType>(r);
    for (std::size_t w = 0; w < kDialectCount; ++w) {
      const auto write = static_cast<DialectType>(w);
      PairRow& row = rows[r * kDialectCount + w];
      if (differ[r] || differ[w]) row.own_limits = &limits[differ[r] ? r : w];
      row.vector_operators_checked = parser_features(read).pgvector_distance_operators &&
                                     generator_features(write).pgvector_distance_operators_refused;
      row.own_trees_written = r == w && generator_features(write).own_trees_written_without_passes;
    }
  }
}

const PairTable& pair_table() {
  static const PairTable table;
  return table;
}

const PairRow& pair_row(DialectType read, DialectType write) {
  return pair_table().rows[static_cast<std::size_t>(read) * kDialectCount + static_cast<std::size_t>(write)];
}

// The defaults a call takes in place of the caller's limits, or none where
// it keeps them.
const ComplexityGuardOptions* own_limits(const PairRow& pair, const ComplexityGuardOptions& limits) {
  if (!pair.own_limits || !(limits == ComplexityGuardOptions{})) return nullptr;
  return pair.own_limits;
}

}  // namespace

namespace {

// A pair whose trees its generator writes as they stand: each statement
// goes through the target-support check and generation alone.
Status write_own_trees(std::vector<Expression>& statements, const StatementFacts& facts,
                       const StatementContext& context, std::vector<std::string>& texts) {
  // The check fails from raise on and looks under warn where notes are
  // gathered (as its row of the pass registry runs); below that it finds
  // nothing.
  const bool checked = context.at_least_raise() || context.gathers_notes();
  // With the call's settings and no notes to gather, generation is the
  // write under those settings alone.
  const bool quiet = context.generation && !context.gathers_notes();
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (context.trace) context.trace->begin(i);
    if (checked) {
      context.facts = facts[i].known ? &facts[i] : nullptr;
      Status found = run_check(target_support, ErrorLevel::Raise, statements[i], context);
      context.facts = nullptr;
      TW_CHECK(std::move(found));
    }
    Result<std::string> out = quiet ? generate_sql_under(*context.generation, statements[i], facts[i])
                                    : generate_transpiled(context, statements[i], facts[i]);
    if (!out.ok()) return std::move(out).pass_error();
    texts.push_back(std::move(*out));
  }
  return {};
}

// What the runs that keep refused constructs share across a call's
// statements: the statements read again and the plan that keeps refusals,
// each made the first time a statement needs it.
struct KeptRuns {
  std::optional<ParsedAgain> again;
  std::unique_ptr<StagePlan> keeping;
};

// Under ignore and warn a refused construct is written as it stands: the
// statement, read again (the first run consumed it), runs once more with
// every refusal kept as a note. `out` is the first run's refusal; the
// outcome is the kept run's text, or that refusal where the kept run fails
// too (the first refusal names the construct), or the error of reading the
// text again. Kept apart from the call's loop, which seldom comes here.
[[gnu::noinline]] Result<std::string> run_keeping_refusals(std::unique_ptr<KeptRuns>& kept,
                                                           const Dialect& read, std::string_view sql,
                                                           const StatementContext& call, std::size_t i,
                                                           Result<std::string> out,
                                                           const TemporaryTableNames* temporary) {
  const ComplexityGuardOptions& limits = call.options.limits;
  if (!kept) kept = std::make_unique<KeptRuns>();
  if (!kept->again) {
    kept->again.emplace();
    const ParseSourceText text(sql);
    TW_TRY(SourceTokens tokens, tokenize_source(read, text.share(), limits.max_tokens));
    TW_TRY(kept->again->statements,
           parse_source_tokens(std::move(tokens), read.dialect_type, limits, &kept->again->facts));
  }
  ParsedAgain& again = *kept->again;
  if (temporary && i < again.statements.size()) {
    TW_TRY(again.statements[i], temporary->renamed(std::move(again.statements[i])));
  }
  if (i < again.statements.size() && !within_keep_budget(again.facts[i]) && call.gathers_notes()) {
    // Too large for the kept run: the statement runs as it does without a
    // place for notes (a check that looks as under raise stays out), and
    // the refusal of the first run is its note.
    StatementContext quiet = call;
    quiet.notes = nullptr;
    if (call.trace) call.trace->begin(i);
    Result<std::string> quiet_out =
        transpile_statement(StagePlan(quiet), std::move(again.statements[i]), again.facts[i]);
    if (quiet_out.ok()) {
      note_refusal(call, out.error());
      return quiet_out;
    }
  } else if (i < again.statements.size() && within_keep_budget(again.facts[i])) {
    if (!kept->keeping) {
      StatementContext keeping = call;
      keeping.keep_refused = true;
      kept->keeping = std::make_unique<StagePlan>(keeping);
    }
    // A construct that cannot be written at all fails the kept run too:
    // then the first refusal, which names the construct, is the error.
    if (call.trace) call.trace->begin(i);
    if (call.noted_constructs) call.noted_constructs->clear();
    Result<std::string> kept_out =
        transpile_statement(*kept->keeping, std::move(again.statements[i]), again.facts[i]);
    if (kept_out.ok()) return kept_out;
  }
  return out;
}

}  // namespace

ComplexityGuardOptions transpile_limits(const ComplexityGuardOptions& limits, DialectType read,
                                        DialectType write) {
  const ComplexityGuardOptions* own = own_limits(pair_row(read, write), limits);
  return own ? *own : limits;
}

Result<std::vector<std::string>> transpile_sql(const Dialect& read, std::string_view sql,
                                               const Dialect& write, const TranspileOptions& options,
                                               std::vector<std::string>* notes, ChangeTrace* trace) {
  const PairRow& pair = pair_row(read.dialect_type, write.dialect_type);
  StatementContext context{borrowed(read), borrowed(write), options};
  context.notes = notes;
  context.trace = trace;
  if (const ComplexityGuardOptions* own = own_limits(pair, options.limits)) {
    context.options.limits = *own;
  }
  const ComplexityGuardOptions& limits = context.options.limits;
  // The size check comes before any other work.
  TW_CHECK(check_input_size(sql, limits));
  // The settings every statement is written under, made once for the call.
  const std::optional<TranspileGeneration> generation =
      transpile_settings(write, read.dialect_type, context.options);
  if (generation) context.generation = &*generation;
  StatementFacts facts;
  // The parse's list is the thread's to reuse once the call is done with it.
  struct Statements {
    std::vector<Expression> list;
    ~Statements() { give_back_statement_buffer(std::move(list)); }
  } parsed;
  std::vector<Expression>& statements = parsed.list;
  {
    // The range tokens point into the copy of the text while the parse runs.
    // The scan's result is parsed where it lies, not moved out of its result.
    const ParseSourceText text(sql);
    Result<SourceTokens> tokens = tokenize_source(read, text.share(), limits.max_tokens);
    if (!tokens.ok()) return std::move(tokens).pass_error();
    if (pair.vector_operators_checked) {
      TW_CHECK(check_vector_operators(read, sql, *tokens, limits));
    }
    TW_TRY(statements, parse_source_tokens(std::move(*tokens), read.dialect_type, limits, facts));
  }
  std::vector<std::string> texts;
  texts.reserve(statements.size());
  if (pair.own_trees_written) {
    TW_CHECK(write_own_trees(statements, facts, context, texts));
    return texts;
  }
  // The refusals about one node of a statement, kept under ignore and warn,
  // so that each construct is noted once and in one wording; cleared before
  // each statement.
  std::vector<Refusal> noted_constructs;
  if (context.lenient()) context.noted_constructs = &noted_constructs;
  // The plan borrows the call's context, which stays as it is from here.
  const StagePlan plan(context, StagePlan::Borrowed::kContext);
  const StatementContext& call = context;
  // Made at the first refusal under ignore or warn (rare).
  std::unique_ptr<KeptRuns> kept;
  // Where the target marks temporary tables in their names and the source
  // does not, the later statements name them so too.
  const std::string_view temporary_prefix = generator_features(write.dialect_type).ddl.temporary_name_prefix;
  std::optional<TemporaryTableNames> temporary;
  if (!temporary_prefix.empty() && generator_features(read.dialect_type).ddl.temporary_name_prefix.empty())
    temporary.emplace(temporary_prefix);
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (trace) trace->begin(i);
    noted_constructs.clear();
    TemporaryTableNames::Change change;
    if (temporary) {
      TW_TRY(statements[i], temporary->renamed(std::move(statements[i])));
      change = temporary->change_of(statements[i]);
    }
    Result<std::string> out = transpile_statement(plan, std::move(statements[i]), facts[i]);
    if (!out.ok() && call.lenient() && out.error().kind == ErrorKind::Unsupported) [[unlikely]] {
      out = run_keeping_refusals(kept, read, sql, call, i, std::move(out), temporary ? &*temporary : nullptr);
    }
    if (!out.ok()) return std::move(out).pass_error();
    if (temporary) temporary->apply(std::move(change));
    texts.push_back(std::move(out).value());
  }
  return texts;
}

}  // namespace tarnwick
