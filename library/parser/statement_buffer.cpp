#include "parser/statement_buffer.h"

#include <cstddef>
#include <utility>

#include "thread_list.h"

namespace tarnwick {

namespace {
// A list that grew past this many statements is not kept.
constexpr std::size_t kKeptStatements = 64;

struct StatementListTag {};
using StatementList = ThreadList<StatementListTag, Expression, kKeptStatements>;
}  // namespace

std::vector<Expression> take_statement_buffer() { return StatementList::take(); }

void give_back_statement_buffer(std::vector<Expression>&& statements) noexcept {
  StatementList::give_back(std::move(statements));
}

}  // namespace tarnwick
