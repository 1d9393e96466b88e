// A compact text of the facts of a DDL or DML statement tree, so that the
// tests can state what a statement must hold in one line per case.
#pragma once

#include <string>

#include "expressions/expression.h"

namespace tarnwick::ddl_test {

// "CreateTable name=t cols=[a:INT(NotNull,Default)] cons=[PrimaryKey pk(a)]
// props=[SchemaCommentProperty 'x'] ..." and the like; only what is set.
std::string facts(const Expression& e);

}  // namespace tarnwick::ddl_test
