// The nested parse of the DuckDB rewrites that write a whole query as a
// filled template: the template is parsed without dialect on a thread of
// its own, whose 16 MiB stack does not depend on how deep the calling
// rewrite stands.
#include <pthread.h>

#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "expressions/sql_text.h"
#include "parser/parse.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

constexpr std::size_t kParserStack = 16777216;

// The first statement of the template as a subquery.
Result<Expression> parse_template_statement(const std::string& sql) {
  TW_TRY(std::vector<Expression> statements, parse_sql_generic(sql));
  if (statements.empty()) return Error::generate("Failed to parse template SQL");
  ast::Subquery sub;
  sub.this_ = std::move(statements.front());
  return Expression::make<Kind::Subquery>(std::move(sub));
}

struct Job {
  std::string sql;
  std::optional<Result<Expression>> result;
  bool failed = false;
};

void* run_job(void* arg) {
  auto* job = static_cast<Job*>(arg);
  try {
    job->result.emplace(parse_template_statement(job->sql));
  } catch (...) {
    job->failed = true;
  }
  return nullptr;
}

bool is_random_name(std::string_view name) {
  if (name.size() != 6) return false;
  return unicode_upper(name) == "RANDOM";
}

}  // namespace

Result<Expression> parse_template_on_thread(std::string_view sql) {
  Job job{std::string(sql), std::nullopt, false};
  pthread_attr_t attr;
  if (int rc = pthread_attr_init(&attr); rc != 0)
    return Error::internal("Failed to spawn parser thread: " + std::string(std::strerror(rc)));
  pthread_attr_setstacksize(&attr, kParserStack);
  pthread_t thread;
  const int rc = pthread_create(&thread, &attr, run_job, &job);
  pthread_attr_destroy(&attr);
  if (rc != 0) return Error::internal("Failed to spawn parser thread: " + std::string(std::strerror(rc)));
  // The job holds a pointer into this frame: the thread must end before it.
  if (int joined = pthread_join(thread, nullptr); joined != 0)
    return Error::internal("Failed to join parser thread: " + std::string(std::strerror(joined)));
  if (job.failed || !job.result) return Error::internal("Parser thread panicked");
  return std::move(*job.result);
}

std::optional<std::string> expression_sql_text(const Expression& e) { return default_sql_text(e); }

std::optional<std::pair<std::string, bool>> random_source_text(const Expression& e) {
  if (const auto* f = e.get_if<Kind::Function>(); f && is_random_name(f->name)) {
    if (f->args.empty()) return std::pair<std::string, bool>{"RANDOM()", true};
    auto text = expression_sql_text(f->args.front());
    if (!text) return std::nullopt;
    return std::pair<std::string, bool>{std::move(*text), false};
  }
  if (e.is(Kind::Random)) return std::pair<std::string, bool>{"RANDOM()", true};
  if (const auto* r = e.get_if<Kind::Rand>()) {
    if (!r->seed) return std::pair<std::string, bool>{"RANDOM()", true};
    auto text = expression_sql_text(*r->seed);
    if (!text) return std::nullopt;
    return std::pair<std::string, bool>{std::move(*text), false};
  }
  auto text = expression_sql_text(e);
  if (!text) return std::nullopt;
  return std::pair<std::string, bool>{std::move(*text), false};
}

}  // namespace tarnwick
