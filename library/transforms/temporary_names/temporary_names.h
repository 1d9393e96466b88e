// The names a script's temporary tables take where the target marks them in
// the name (T-SQL's #t for CREATE TEMPORARY TABLE t): the later statements
// of the same script that name such a table are given the marked name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "transforms/rename_tables/rename_tables.h"

namespace tarnwick {

class TemporaryTableNames {
 public:
  // `prefix`: the mark the target's temporary table names start with.
  explicit TemporaryTableNames(std::string_view prefix) : prefix_(prefix) {}

  // What one statement does to the script's temporary tables: the noted
  // names it drops or renames away, and the bare name it creates or
  // renames one to.
  struct Change {
    std::vector<std::string> gone;
    std::string made;
  };

  // The change a statement makes, read from the statement as `renamed`
  // gave it back. It is applied once the statement has been transpiled, so
  // that a statement run again is renamed as it was the first time.
  Change change_of(const Expression& statement) const;
  void apply(Change change);

  // The statement with its references to the noted tables renamed: bare
  // table names and the column qualifiers that name them (an alias of the
  // same name, a schema's table and a column are other things). A CTE of a
  // noted name is what that name means in the CTE's scope: the query that
  // holds the WITH, and the CTEs after it (every CTE of a recursive WITH).
  Result<Expression> renamed(Expression statement) const;
  bool empty() const { return renames_.empty(); }

 private:
  std::string prefix_;
  TableRenames renames_;
};

}  // namespace tarnwick
