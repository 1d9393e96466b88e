/*
 * Checks SQL text in stages and reports what it finds as coded diagnostics. The syntax stage
 * parses, requires each tree to be a statement and, when strict, looks for dangling commas; it
 * hands on either the trees or an outcome holding one error. Full validation returns that outcome
 * unchanged, or goes on to lint the trees if semantic checks are asked for. Lints therefore run
 * only on text that passed the syntax stage.
 */
#include "entries/validate.h"

#include <utility>

#include "entries/entries.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/records_fwd.h"
#include "tokens/token.h"
#include "tree/kind_set.h"
#include "validation/lints.h"

namespace tarnwick {

namespace {

using K = Kind;

// The statement kinds accepted by name; is_statement_expression also accepts the enum range from
// CreateTable to Raw. A new statement kind outside that range has to be listed here, or its
// statements are reported as E004.
constexpr KindSet kStatementKinds{K::Select,
                                  K::Union,
                                  K::Intersect,
                                  K::Except,
                                  K::Subquery,
                                  K::PipeOperator,
                                  K::Pivot,
                                  K::Unpivot,
                                  K::Values,
                                  K::Insert,
                                  K::Update,
                                  K::Delete,
                                  K::Copy,
                                  K::Put,
                                  K::TryCatch,
                                  K::Upsert,
                                  K::Call,
                                  K::Merge,
                                  K::ReturnStmt,
                                  K::Refresh,
                                  K::LockingStatement,
                                  K::TruncateTable,
                                  K::Attach,
                                  K::Detach,
                                  K::Install,
                                  K::Summarize,
                                  K::Declare,
                                  K::Set,
                                  K::Transaction,
                                  K::Commit,
                                  K::Rollback,
                                  K::AlterSession,
                                  K::Analyze,
                                  K::AnalyzeStatistics,
                                  K::AnalyzeHistogram,
                                  K::AnalyzeSample,
                                  K::AnalyzeListChainedRows,
                                  K::AnalyzeDelete};

// For checks that stop at their first finding: the outcome is invalid and holds just this
// diagnostic.
ValidationOutcome one_error(ValidationDiagnostic d) {
  ValidationOutcome outcome;
  outcome.diagnostics.push_back(std::move(d));
  outcome.valid = false;
  return outcome;
}

// Syntax, tokenize and parse errors keep their bare message and their position. Every other kind
// becomes E000 with the text of to_string(), and its position fields stay at their defaults.
ValidationDiagnostic from_error(const Error& e) {
  ValidationDiagnostic d;
  switch (e.kind) {
    case ErrorKind::Syntax:
      d.code = "E001";
      break;
    case ErrorKind::Tokenize:
      d.code = "E002";
      break;
    case ErrorKind::Parse:
      d.code = "E003";
      break;
    default:
      d.code = "E000";
      d.message = e.to_string();
      return d;
  }
  d.message = e.message;
  d.line = e.line;
  d.col = e.column;
  d.start = e.start;
  d.end = e.end;
  return d;
}

// The clause word a comma directly before the token would dangle before.
std::string_view clause_word(TokenType t) {
  // An empty result means the token starts no listed clause, and the caller then lets the comma
  // pass.
  switch (t) {
    case TokenType::Semicolon:
      return "end of statement";
    case TokenType::From:
      return "FROM";
    case TokenType::Where:
      return "WHERE";
    case TokenType::GroupBy:
      return "GROUP BY";
    case TokenType::Having:
      return "HAVING";
    case TokenType::Window:
      return "WINDOW";
    case TokenType::Qualify:
      return "QUALIFY";
    case TokenType::OrderBy:
    case TokenType::Order:
      return "ORDER BY";
    case TokenType::Limit:
      return "LIMIT";
    case TokenType::Offset:
      return "OFFSET";
    case TokenType::Union:
      return "UNION";
    case TokenType::Intersect:
      return "INTERSECT";
    case TokenType::Except:
      return "EXCEPT";
    default:
      return {};
  }
}

}  // namespace

// Strips Alias and Annotated wrappers, however deeply nested, and judges the kind of the node
// beneath them.
bool is_statement_expression(const Expression& tree) {
  const Expression* x = &tree;
  for (;;) {
    if (const auto* a = x->get_if<K::Alias>()) {
      x = &a->this_;
    } else if (const auto* a = x->get_if<K::Annotated>()) {
      x = &a->this_;
    } else {
      break;
    }
  }
  const Kind k = x->kind();
  // The range test relies on the declaration order of Kind: moving an enumerator into or out of
  // the span from CreateTable to Raw changes what counts as a statement.
  return kStatementKinds.has(k) || (k >= K::CreateTable && k <= K::Raw);
}

std::variant<std::vector<Expression>, ValidationOutcome> check_syntax(std::string_view sql,
                                                                      const Dialect& dialect,
                                                                      const ValidateOptions& options) {
  const ComplexityGuardOptions limits = effective_limits(options.complexity_guard, dialect.dialect_type);
  Result<std::vector<Expression>> parsed = parse_sql(dialect, sql, limits);
  if (!parsed.ok()) return one_error(from_error(parsed.error()));
  std::vector<Expression> statements = std::move(parsed).value();
  // The first tree that is no statement ends the check, and its diagnostic carries no position. A
  // text that parses to no statements passes.
  for (const Expression& s : statements) {
    if (!is_statement_expression(s)) {
      ValidationDiagnostic d;
      d.message = "Invalid expression / Unexpected token";
      d.code = "E004";
      return one_error(std::move(d));
    }
  }
  if (options.strict_syntax) {
    // The parse keeps no tokens for this function, so the text is tokenized again. Should that
    // fail, the parsed statements are returned without the comma check.
    Result<std::vector<Token>> tokens = tokenize_sql(dialect, sql);
    if (!tokens.ok()) return statements;
    const std::vector<Token>& list = *tokens;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].token_type != TokenType::Comma) continue;
      // The end-of-list test comes first and keeps list[i + 1] in range. For a text that parses, a
      // comma directly followed by FROM gives "Trailing comma before FROM", while one followed by
      // another column name gives an empty word and is skipped.
      std::string_view word = i + 1 == list.size() ? "end of statement" : clause_word(list[i + 1].token_type);
      if (word.empty()) continue;
      ValidationDiagnostic d;
      d.message = "Trailing comma before " + std::string(word);
      // The position is that of the comma, not of the clause word after it.
      d.line = list[i].span.line;
      d.col = list[i].span.column;
      d.code = "E005";
      return one_error(std::move(d));
    }
  }
  return statements;
}

ValidationOutcome validate_sql(std::string_view sql, const Dialect& dialect, const ValidateOptions& options) {
  auto checked = check_syntax(sql, dialect, options);
  if (auto* outcome = std::get_if<ValidationOutcome>(&checked)) return std::move(*outcome);
  ValidationOutcome outcome;
  if (options.semantic) {
    for (const Expression& statement : std::get<std::vector<Expression>>(checked)) {
      for (ValidationDiagnostic& d : lint_statement(statement, dialect.dialect_type, nullptr)) {
        outcome.diagnostics.push_back(std::move(d));
      }
    }
  }
  // Validity follows from severity: one Error among the lints clears the flag, while findings of
  // other severities are reported and leave it as it was.
  for (const ValidationDiagnostic& d : outcome.diagnostics) {
    if (d.severity == ValidationSeverity::Error) outcome.valid = false;
  }
  return outcome;
}

}  // namespace tarnwick
