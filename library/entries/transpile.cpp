// The request-level steps of transpiling: the limits, the input-size check,
// one tokenizing of the text (its tokens serve the pgvector check and the
// parse), the parse with what it learns of each tree, then each statement
// through the plan of the pair.
#include "entries/transpile.h"
#include "dialects/mod.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "dialect_type.h"
#include "entries/entries.h"
#include "generator/core/features.h"
#include "parser/core/features.h"
#include "parser/core/source_text.h"
#include "parser/parse.h"
#include "passes/checks.h"
#include "passes/driver.h"
#include "tokens/token.h"
#include "tokens/tokenizer.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

// PostgreSQL pgvector distance operators that SQLite cannot express, found
// on the tokens of the text.
Status scan_vector_operators(const std::vector<Token>& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const TokenType t = tokens[i].token_type;
    if (t == TokenType::NullsafeEq) {
      return Error::unsupported("PostgreSQL pgvector cosine distance operator <=>", "SQLite");
    }
    if (t == TokenType::Lt && i + 2 < tokens.size() && tokens[i + 1].token_type == TokenType::Tilde &&
        tokens[i + 2].token_type == TokenType::Gt) {
      return Error::unsupported("PostgreSQL pgvector Hamming distance operator <~>", "SQLite");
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

// The target-support check of a generic pair, which runs no plan.
Status target_support(const Expression& statement, const StatementContext& c) {
  return check_target_support(statement, c.read_kind(), c.write_kind(), c.options);
}

}  // namespace

namespace {

// Each dialect's own default limits and whether they differ from the
// library's, worked out once: the dialect rows do not change once made.
struct OwnDefaults {
  std::array<bool, kDialectCount> differ{};
  std::array<ComplexityGuardOptions, kDialectCount> limits{};
};

const OwnDefaults& own_defaults() {
  static const OwnDefaults table = [] {
    OwnDefaults out;
    for (std::size_t d = 0; d < kDialectCount; ++d) {
      out.limits[d] = default_guard_options(static_cast<DialectType>(d));
      out.differ[d] = !(out.limits[d] == ComplexityGuardOptions{});
    }
    return out;
  }();
  return table;
}

// The defaults a call takes in place of the caller's limits, or none where
// it keeps them: a caller that kept every limit at its default takes the
// defaults of a side whose own defaults differ, the read side first.
const ComplexityGuardOptions* own_limits(const ComplexityGuardOptions& limits, DialectType read,
                                         DialectType write) {
  const OwnDefaults& own = own_defaults();
  const bool read_differs = own.differ[static_cast<std::size_t>(read)];
  if (!read_differs && !own.differ[static_cast<std::size_t>(write)]) return nullptr;
  if (!(limits == ComplexityGuardOptions{})) return nullptr;
  return &own.limits[static_cast<std::size_t>(read_differs ? read : write)];
}

}  // namespace

ComplexityGuardOptions transpile_limits(const ComplexityGuardOptions& limits, DialectType read,
                                        DialectType write) {
  const ComplexityGuardOptions* own = own_limits(limits, read, write);
  return own ? *own : limits;
}

Result<std::vector<std::string>> transpile_sql(const Dialect& read, std::string_view sql,
                                               const Dialect& write, const TranspileOptions& options,
                                               std::vector<std::string>* notes, ChangeTrace* trace) {
  StatementContext context{read, write, options};
  context.notes = notes;
  context.trace = trace;
  if (const ComplexityGuardOptions* own = own_limits(options.limits, read.dialect_type, write.dialect_type)) {
    context.options.limits = *own;
  }
  const ComplexityGuardOptions& limits = context.options.limits;
  // The size check comes before any other work.
  TW_CHECK(check_input_size(sql, limits));
  std::vector<TreeFacts> facts;
  std::vector<Expression> statements;
  {
    // The range tokens point into the copy of the text while the parse runs.
    const ParseSourceText text(sql);
    TW_TRY(SourceTokens tokens, tokenize_source(read, text.share(), limits.max_tokens));
    if (parser_features(read.dialect_type).pgvector_distance_operators &&
        generator_features(write.dialect_type).pgvector_distance_operators_refused) {
      TW_CHECK(check_vector_operators(read, sql, tokens, limits));
    }
    TW_TRY(statements, parse_source_tokens(std::move(tokens), read.dialect_type, limits, &facts));
  }
  std::optional<ParsedAgain> again;
  std::vector<std::string> texts;
  texts.reserve(statements.size());
  if (read.dialect_type == write.dialect_type &&
      generator_features(write.dialect_type).own_trees_written_without_passes) {
    for (std::size_t i = 0; i < statements.size(); ++i) {
      if (trace) trace->begin(i);
      TW_CHECK(run_check(target_support, ErrorLevel::Raise, statements[i], context));
      TW_TRY(std::string out, generate_transpiled(context, statements[i], facts[i]));
      texts.push_back(std::move(out));
    }
    return texts;
  }
  // The plan takes the call's context over; the call reads it there.
  const StagePlan plan(std::move(context));
  const StatementContext& call = plan.context();
  std::optional<StagePlan> keeping;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    if (trace) trace->begin(i);
    Result<std::string> out = transpile_statement(plan, std::move(statements[i]), facts[i]);
    if (!out.ok() && call.lenient() && out.error().kind == ErrorKind::Unsupported) {
      // Under ignore and warn a refused construct is written as it stands:
      // the statement, read again (the first run consumed it), runs once
      // more with every refusal kept as a note.
      if (!again) {
        again.emplace();
        const ParseSourceText text(sql);
        TW_TRY(SourceTokens tokens, tokenize_source(read, text.share(), limits.max_tokens));
        TW_TRY(again->statements,
               parse_source_tokens(std::move(tokens), read.dialect_type, limits, &again->facts));
      }
      if (i < again->statements.size() && !within_keep_budget(again->facts[i]) && call.gathers_notes()) {
        // Too large for the kept run: the statement runs as it does without
        // a place for notes (a check that looks as under raise stays out),
        // and the refusal of the first run is its note.
        StatementContext quiet = call;
        quiet.notes = nullptr;
        if (trace) trace->begin(i);
        Result<std::string> quiet_out =
            transpile_statement(StagePlan(quiet), std::move(again->statements[i]), again->facts[i]);
        if (quiet_out.ok()) {
          note_refusal(call, out.error());
          out = std::move(quiet_out);
        }
      } else if (i < again->statements.size() && within_keep_budget(again->facts[i])) {
        if (!keeping) {
          StatementContext kept = call;
          kept.keep_refused = true;
          keeping.emplace(kept);
        }
        // A construct that cannot be written at all fails the kept run too:
        // then the first refusal, which names the construct, is the error.
        if (trace) trace->begin(i);
        Result<std::string> kept_out =
            transpile_statement(*keeping, std::move(again->statements[i]), again->facts[i]);
        if (kept_out.ok()) out = std::move(kept_out);
      }
    }
    TW_TRY(std::string text, std::move(out));
    texts.push_back(std::move(text));
  }
  return texts;
}

}  // namespace tarnwick
