#include "generator/core/first_argument.h"

#include <cstddef>

#include "generator/core/generator.h"
#include "generator/core/output.h"

namespace tarnwick {

namespace {

// The generation writing a call's first argument on this thread, and the
// record of that argument. A nested generation (a fragment written apart)
// is another generator, so it sees no mark of its parent's.
struct Mark {
  const Generator* generator = nullptr;
  const void* record = nullptr;
};
thread_local Mark t_mark;

}  // namespace

FirstArgumentMark::FirstArgumentMark(const Generator& g, const void* record, bool leads)
    : generator_(t_mark.generator), record_(t_mark.record) {
  if (leads) t_mark = Mark{&g, record};
}

FirstArgumentMark::~FirstArgumentMark() { t_mark = Mark{generator_, record_}; }

bool opens_call_arguments(const Generator& g, const void* record) {
  return record && t_mark.generator == &g && t_mark.record == record;
}

Status generate_first_argument(Generator& g, const Expression& argument) {
  const FirstArgumentMark mark(g, argument.payload());
  return generate_guarded(g, argument);
}

Status generate_leading_operand(Generator& g, const void* node, const Expression& operand) {
  const FirstArgumentMark mark(g, operand.payload(), opens_call_arguments(g, node));
  return generate_guarded(g, operand);
}

Status generate_argument_list(Generator& g, const std::vector<Expression>& arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(i ? generate_guarded(g, arguments[i]) : generate_first_argument(g, arguments[i]));
  }
  return {};
}

}  // namespace tarnwick
