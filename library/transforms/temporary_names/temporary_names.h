// The names a script's temporary tables take where the target marks them in
// the name (T-SQL's #t for CREATE TEMPORARY TABLE t): the later statements
// of the same script that name such a table are given the marked name.
#pragma once

#include <string>
#include <string_view>

#include "expressions/expression.h"
#include "transforms/rename_tables/rename_tables.h"

namespace tarnwick {

class TemporaryTableNames {
 public:
  // `prefix`: the mark the target's temporary table names start with.
  explicit TemporaryTableNames(std::string_view prefix) : prefix_(prefix) {}

  // Notes the temporary table a statement creates, named without a schema.
  void note_created(const Expression& statement);
  // The statement with its references to the noted tables renamed: bare
  // table names and the column qualifiers that name them (an alias of the
  // same name, a schema's table and a column are other things). A statement
  // with a CTE of a noted name is left as it is for that name.
  Expression renamed(Expression statement) const;
  bool empty() const { return renames_.empty(); }

 private:
  std::string prefix_;
  TableRenames renames_;
};

}  // namespace tarnwick
