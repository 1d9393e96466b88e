#include "generator/core/generator.h"
#include "generator/core/measure.h"
#include "generator/core/noted_generation.h"
#include "generator/core/output.h"
#include "generator/core/refusal.h"
#include "generator/core/reserved_words.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "stack.h"
#include "transforms/refusal.h"
#include "tree/budget.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

const ReservedWords* quoted_words_of(const Generator& g) {
  const ReservedWords* set = g.f().reserved_words;
  return set && g.target() ? set->with_clause_words() : &clause_words();
}

}  // namespace

Generator::Generator(std::shared_ptr<const DialectSettings> shared_settings)
    : settings(std::move(shared_settings)), call(GenerationCall::of(*settings)) {
  features = &generator_features(settings->target_dialect);
  quoted_words = quoted_words_of(*this);
}

Generator::Generator(std::shared_ptr<const DialectSettings> shared_settings, const GeneratorFeatures& row)
    : settings(std::move(shared_settings)),
      features(&row),
      quoted_words(quoted_words_of(*this)),
      call(GenerationCall::of(*settings)) {}

Generator::Generator(std::shared_ptr<const DialectSettings> shared_settings, const GenerationCall& asked)
    : settings(std::move(shared_settings)), call(asked) {
  features = &generator_features(settings->target_dialect);
  quoted_words = quoted_words_of(*this);
}

Generator new_generator() { return Generator(std::make_shared<const DialectSettings>()); }

Generator nested_generator(const Generator& parent) {
  Generator nested(parent.settings, *parent.features);
  nested.call = parent.call;
  return nested;
}

namespace {

constexpr std::size_t kStatementReserve = 256;

// Where numbered parameters were written as `?` (which the engine binds by
// position), the numbers written must be 1, 2, ... in the order written,
// each once, with no `?` of the source among them, and every numbered
// parameter of the tree must be among them (one written apart, by a nested
// generation, is not); otherwise the statement binds its values to other
// places, and that is reported.
Status check_numbered_parameters(Generator& g, const Expression& statement) {
  std::size_t in_tree = 0;
  walk_tree(statement, [&](const Expression& node) {
    if (const auto* p = node.get_if<Kind::Parameter>();
        p && p->style == ast::ParameterStyle::Dollar && p->index)
      ++in_tree;
    return WalkStep::Continue;
  });
  const auto numbered = [](std::uint32_t n) { return n != 0; };
  if (in_tree == 0 && std::none_of(g.numbered_parameters.begin(), g.numbered_parameters.end(), numbered))
    return {};
  bool in_order = g.numbered_parameters.size() == in_tree;
  for (std::size_t i = 0; in_order && i < g.numbered_parameters.size(); ++i)
    in_order = g.numbered_parameters[i] == i + 1;
  if (in_order) return {};
  if (g.unsupported_level() < ErrorLevel::Raise) write_space(g);
  return refuse(g, "numbered parameters other than $1, $2, ... in order, each once");
}

// The settings of one generation: the dialect's provider when it has one,
// else its shared record.
std::shared_ptr<const DialectSettings> shared_settings_for(const Dialect& dialect,
                                                           const Expression& expression) {
  if (dialect.settings_for_statement) {
    return std::make_shared<const DialectSettings>(dialect.settings_for_statement(expression));
  }
  if (dialect.settings) return dialect.settings;
  return std::make_shared<const DialectSettings>();
}

// A copy of the generation's settings, for the variants that change them.
DialectSettings settings_copy(const Dialect& dialect, const Expression& expression) {
  return *shared_settings_for(dialect, expression);
}

[[gnu::always_inline]] inline Result<std::string> run(Generator& g, const Expression& expression,
                                                      bool pretty_mode, std::vector<std::string>* messages,
                                                      const TreeFacts* facts) {
  g.pretty_mode = pretty_mode;
  Result<std::string> text = generate_statement(g, expression, facts);
  if (messages && text.ok()) {
    for (std::string& m : g.unsupported_messages) messages->push_back(std::move(m));
  }
  return text;
}

Result<std::string> run(std::shared_ptr<const DialectSettings> settings, const Expression& expression,
                        bool pretty_mode, std::vector<std::string>* messages = nullptr,
                        const TreeFacts* facts = nullptr, const std::vector<Refusal>* noted = nullptr) {
  Generator g(std::move(settings));
  g.noted_constructs = noted;
  return run(g, expression, pretty_mode, messages, facts);
}

// The record of a dialect that has none of its own.
constexpr DialectSettings kDefaultSettings{};

// The options of a transpile as the generation asks for them.
GenerationCall call_of(std::optional<DialectType> source, const TranspileOptions& options) {
  GenerationCall call;
  call.max_ast_nodes = options.limits.max_ast_nodes;
  call.max_ast_depth = options.limits.max_ast_depth;
  call.max_unsupported = options.max_unsupported == 0 ? 1 : options.max_unsupported;
  call.source_dialect = source;
  call.unsupported_level = options.unsupported_level;
  call.pretty = options.pretty;
  return call;
}

// The options of a transpile laid over a dialect's settings.
void apply_options(DialectSettings& s, std::optional<DialectType> source, const TranspileOptions& options) {
  s.set_complexity_guard_options(options.limits);
  s.pretty = options.pretty;
  s.unsupported_level = options.unsupported_level;
  s.max_unsupported = options.max_unsupported == 0 ? 1 : options.max_unsupported;
  s.source_dialect = source;
}

Result<std::string> generate_with_options(const Dialect& dialect, const Expression& expression,
                                          std::optional<DialectType> source, const TranspileOptions& options,
                                          std::vector<std::string>* messages,
                                          const std::vector<Refusal>* noted = nullptr) {
  DialectSettings s = settings_copy(dialect, expression);
  apply_options(s, source, options);
  return run(std::make_shared<const DialectSettings>(std::move(s)), expression, false, messages, nullptr,
             noted);
}

}  // namespace

Result<std::string> generate_sql(const Dialect& dialect, const Expression& expression) {
  return run(shared_settings_for(dialect, expression), expression, false);
}

Result<std::string> generate_sql_pretty(const Dialect& dialect, const Expression& expression) {
  DialectSettings s = settings_copy(dialect, expression);
  s.pretty = true;
  return run(std::make_shared<const DialectSettings>(std::move(s)), expression, true);
}

Result<std::string> generate_sql(const Dialect& dialect, const Expression& expression,
                                 const TreeFacts& facts) {
  return run(shared_settings_for(dialect, expression), expression, false, nullptr, &facts);
}

Result<std::string> generate_sql_pretty(const Dialect& dialect, const Expression& expression,
                                        const TreeFacts& facts) {
  DialectSettings s = settings_copy(dialect, expression);
  s.pretty = true;
  return run(std::make_shared<const DialectSettings>(std::move(s)), expression, true, nullptr, &facts);
}

Result<std::string> generate_sql_with_guard(const Dialect& dialect, const Expression& expression,
                                            const std::optional<ComplexityGuardOptions>& limits) {
  if (!limits) return generate_sql(dialect, expression);
  DialectSettings s = settings_copy(dialect, expression);
  s.set_complexity_guard_options(*limits);
  return run(std::make_shared<const DialectSettings>(std::move(s)), expression, false);
}

Result<std::string> generate_sql_with_options(const Dialect& dialect, const Expression& expression,
                                              std::optional<DialectType> source,
                                              const TranspileOptions& options) {
  return generate_with_options(dialect, expression, source, options, nullptr);
}

Result<std::string> generate_sql_noting(const Dialect& dialect, const Expression& expression,
                                        std::optional<DialectType> source, const TranspileOptions& options,
                                        std::vector<std::string>& messages,
                                        const std::vector<Refusal>* noted) {
  return generate_with_options(dialect, expression, source, options, &messages, noted);
}

std::optional<TranspileGeneration> transpile_settings(const Dialect& dialect,
                                                      std::optional<DialectType> source,
                                                      const TranspileOptions& options) {
  if (dialect.settings_for_statement) return std::nullopt;
  return TranspileGeneration{dialect.settings ? dialect.settings.get() : &kDefaultSettings,
                             call_of(source, options)};
}

Result<std::string> generate_sql_under(const TranspileGeneration& generation, const Expression& expression,
                                       const TreeFacts& facts, std::vector<std::string>* messages,
                                       const std::vector<Refusal>* noted) {
  // The caller keeps the settings for the whole call: the generator holds
  // them without a share of their ownership (no count to keep).
  Generator g(std::shared_ptr<const DialectSettings>(std::shared_ptr<const void>(), generation.settings),
              generation.call);
  g.noted_constructs = noted;
  return run(g, expression, false, messages, &facts);
}

Result<std::string> generate_statement(Generator& g, const Expression& expression, const TreeFacts* facts) {
  g.output.clear();
  // One allocation up front holds a typical statement, so the buffer is not
  // regrown step by step while it is written.
  if (g.output.capacity() < kStatementReserve) g.output.reserve(kStatementReserve);
  g.unsupported_messages.clear();
  g.numbered_parameters.clear();
  // The statement is known while it is written only: a later call of the
  // writers on their own sees none.
  struct StatementScope {
    Generator& g;
    ~StatementScope() {
      g.statement = nullptr;
      g.statement_names.reset();
    }
  } scope{g};
  g.statement = &expression;
  g.statement_names.reset();
  const GenerationCall& c = g.call;
  if (c.max_ast_nodes || c.max_ast_depth) {
    ComplexityGuardOptions limits = ComplexityGuardOptions::unlimited();
    limits.max_ast_nodes = c.max_ast_nodes;
    limits.max_ast_depth = c.max_ast_depth;
    if (!facts || !facts->known || !within_ast_budget(facts->measure, limits)) {
      TW_CHECK(check_generation_ast_budget(expression, limits));
    }
  }
  TW_CHECK(generate_guarded(g, expression));
  if (g.f().numbered_parameters_as_question) TW_CHECK(check_numbered_parameters(g, expression));
  if (c.unsupported_level == ErrorLevel::Raise && !g.unsupported_messages.empty()) {
    const std::size_t limit = c.max_unsupported == 0 ? 1 : static_cast<std::size_t>(c.max_unsupported);
    const auto& messages = g.unsupported_messages;
    std::string text;
    const std::size_t shown = messages.size() <= limit ? messages.size() : limit;
    for (std::size_t i = 0; i < shown; ++i) {
      if (i) text += "; ";
      text += messages[i];
    }
    if (messages.size() > limit) {
      text += "; ... and ";
      text += std::to_string(messages.size() - limit);
      text += " more";
    }
    return generator_refusal(std::move(text), target_display_name(g));
  }
  std::string out = std::move(g.output);
  g.output.clear();
  return out;
}

namespace {

// The generator that `one_line_width` is measuring on this thread, and its
// limit: `generate_guarded` writes no node for it once its text is longer.
struct WidthLimit {
  const Generator* generator = nullptr;
  std::size_t limit = 0;
};
thread_local WidthLimit t_width_limit;

class ScopedWidthLimit {
 public:
  explicit ScopedWidthLimit(WidthLimit limit) : saved_(t_width_limit) { t_width_limit = limit; }
  ~ScopedWidthLimit() { t_width_limit = saved_; }
  ScopedWidthLimit(const ScopedWidthLimit&) = delete;
  ScopedWidthLimit& operator=(const ScopedWidthLimit&) = delete;

 private:
  WidthLimit saved_;
};

}  // namespace

Result<std::size_t> one_line_width(const Generator& parent, const Expression& expression, std::size_t limit) {
  Generator nested = nested_generator(parent);
  nested.call.pretty = false;
  nested.call.unsupported_level = ErrorLevel::Warn;
  nested.pretty_mode = parent.pretty_mode;
  Status written;
  {
    const ScopedWidthLimit scope(WidthLimit{&nested, limit});
    written = generate_guarded(nested, expression);
  }
  // Past the limit a writer may have seen children that wrote nothing and
  // failed on that; the width is known by then.
  if (!written.ok() && nested.output.size() <= limit) return std::move(written).pass_error();
  return nested.output.size();
}

Result<bool> items_exceed_width(const Generator& parent, const std::vector<Expression>& items,
                                std::size_t width) {
  std::size_t total = 0;
  for (const Expression& e : items) {
    TW_TRY(const std::size_t piece, one_line_width(parent, e, width - total));
    total += piece;
    if (total > width) return true;
  }
  return false;
}

Result<std::string> generate_to_string(const Generator& parent, const Expression& expression) {
  // The nested generator keeps the parent's target spelling (quotes,
  // escapes, feature row) but never pretty-prints and never fails for an
  // unsupported construct.
  Generator nested = nested_generator(parent);
  nested.call.pretty = false;
  nested.call.unsupported_level = ErrorLevel::Warn;
  nested.pretty_mode = parent.pretty_mode;
  TW_CHECK(generate_guarded(nested, expression));
  return std::move(nested.output);
}

Status generate_guarded(Generator& g, const Expression& expression) {
  if (&g == t_width_limit.generator && g.output.size() > t_width_limit.limit) [[unlikely]]
    return {};
  return stack::grow_stack([&] { return generate_expression(g, expression); });
}

}  // namespace tarnwick
