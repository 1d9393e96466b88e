// Partitioning clauses and partition definitions of table definitions,
// and the UNDROP, UNCACHE, ATTACH and DETACH statements.
#include <algorithm>
#include <span>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/writers.h"

namespace tarnwick {

namespace {

Status generate_partitioned_by(Generator& g, const Rec<Kind::PartitionedByProperty>& p) {
  write_keyword(g, g.f().ddl.partition_by_word ? "PARTITION BY" : "PARTITIONED BY");
  write_space(g);
  const auto* tuple = p.this_.get_if<Kind::Tuple>();
  if (!g.pretty() || !tuple) return generate_guarded(g, p.this_);
  write_char(g, '(');
  write_newline(g);
  TW_CHECK(write_indented_items(g, tuple->expressions,
                                [&](const Expression& e) { return generate_guarded(g, e); }));
  write_newline(g);
  write_char(g, ')');
  return {};
}

Status generate_partitioned_of(Generator& g, const Rec<Kind::PartitionedOfProperty>& p) {
  write_keyword(g, "PARTITION OF");
  write_space(g);
  TW_CHECK(generate_guarded(g, p.this_));
  write_space(g);
  if (!p.expression.is(Kind::PartitionBoundSpec)) {
    write_keyword(g, "DEFAULT");
    return {};
  }
  write_keyword(g, "FOR VALUES");
  write_space(g);
  return generate_guarded(g, p.expression);
}

Status tuple_items(Generator& g, const Expression& e) {
  if (const auto* t = e.get_if<Kind::Tuple>()) return write_list(g, t->expressions);
  return generate_guarded(g, e);
}

Status partition_definitions(Generator& g, const Expression& e) {
  const auto* t = e.get_if<Kind::Tuple>();
  if (!t) return generate_guarded(g, e);
  bool first = true;
  for (const Expression& item : t->expressions) {
    if (!first) write(g, ", ");
    first = false;
    if (const auto* p = item.get_if<Kind::Partition>()) {
      TW_CHECK(write_list(g, p->expressions));
    } else {
      TW_CHECK(generate_guarded(g, item));
    }
  }
  return {};
}

// Whether every key of a PARTITION BY RANGE / LIST is a plain column.
bool keys_are_columns(const Expression& keys) {
  const auto column = [](const Expression& e) { return e.is(Kind::Column) || e.is(Kind::Identifier); };
  const auto* t = keys.get_if<Kind::Tuple>();
  if (!t) return column(keys);
  return std::all_of(t->expressions.begin(), t->expressions.end(), column);
}

template <class R>
Status partition_by(Generator& g, std::string_view words, const R& p) {
  if (g.f().ddl.partition_keys_columns_only && p.partition_expressions &&
      !keys_are_columns(*p.partition_expressions)) {
    // The target partitions by columns only: an expression key cannot be
    // written, and the table is written without its partitions.
    return report_unsupported(g,
                              "a partition key that is not a column is not supported by the target dialect");
  }
  write_keyword(g, words);
  if (p.partition_expressions) {
    write(g, " (");
    TW_CHECK(tuple_items(g, *p.partition_expressions));
    write_char(g, ')');
  }
  if (p.create_expressions) {
    write(g, " (");
    TW_CHECK(partition_definitions(g, *p.create_expressions));
    write_char(g, ')');
  }
  return {};
}

// "PARTITION" and the partition's name; a partition read without a name
// (its name slot holds NULL) is written without one, as it was read.
Status partition_head(Generator& g, const Expression& name) {
  write_keyword(g, "PARTITION");
  if (name.kind() == Kind::Null) return {};
  write_space(g);
  return generate_guarded(g, name);
}

// Whether the bounds are the [lower, upper) form: two or more bound lists,
// each read as a tuple.
bool is_bracketed_range(std::span<const Expression> bounds) {
  return bounds.size() > 1 &&
         std::all_of(bounds.begin(), bounds.end(), [](const Expression& e) { return e.is(Kind::Tuple); });
}

Status generate_partition_range(Generator& g, const Rec<Kind::PartitionRange>& p) {
  if (p.expressions.empty() && p.expression) {
    TW_CHECK(generate_guarded(g, p.this_));
    write_space(g);
    write_keyword(g, "TO");
    write_space(g);
    return generate_guarded(g, *p.expression);
  }
  TW_CHECK(partition_head(g, p.this_));
  if (!p.expressions.empty()) write_space(g);
  const auto* bound = p.expressions.size() == 1 ? p.expressions[0].get_if<Kind::Identifier>() : nullptr;
  if (bound && !bound->quoted && bound->name == "MAXVALUE") {
    // The open upper bound: the keyword, never a quoted name (which would
    // name a column), in parentheses where the target needs them.
    write_keyword(g, g.f().ddl.maxvalue_bound_in_parentheses ? "VALUES LESS THAN (MAXVALUE)"
                                                             : "VALUES LESS THAN MAXVALUE");
  } else if (!p.expressions.empty() && !is_bracketed_range(p.expressions)) {
    // The upper bound of one key or of several (LESS THAN (10, 20) over
    // two columns), never the [lower, upper) form, which means another
    // range and which MySQL and Oracle cannot read.
    write_keyword(g, "VALUES LESS THAN");
    write(g, " (");
    TW_CHECK(write_list(g, p.expressions));
    write_char(g, ')');
  } else if (!p.expressions.empty()) {
    write_keyword(g, "VALUES");
    write(g, " [");
    bool first = true;
    for (const Expression& e : p.expressions) {
      if (!first) write(g, ", ");
      first = false;
      write_char(g, '(');
      TW_CHECK(tuple_items(g, e));
      write_char(g, ')');
    }
    write_char(g, ')');
  }
  return {};
}

Status generate_undrop(Generator& g, const ast::Undrop& u) {
  write_keyword(g, "UNDROP");
  write_space(g);
  TW_CHECK(write_stored_words(g, u.kind, "object kind"));
  if (u.if_exists) {
    write_space(g);
    write_keyword(g, "IF EXISTS");
  }
  write_space(g);
  TW_CHECK(write_table_ref_name(g, u.name));
  if (u.rename_to) {
    write_space(g);
    write_keyword(g, "RENAME TO");
    write_space(g);
    TW_CHECK(write_table_ref_name(g, *u.rename_to));
  }
  return {};
}

}  // namespace

TW_WRITER(PartitionedByProperty) { return generate_partitioned_by(g, n); }

TW_WRITER(PartitionedOfProperty) { return generate_partitioned_of(g, n); }

TW_WRITER(PartitionByListProperty) { return partition_by(g, "PARTITION BY LIST", n); }

TW_WRITER(PartitionByRangeProperty) { return partition_by(g, "PARTITION BY RANGE", n); }

TW_WRITER(PartitionRange) { return generate_partition_range(g, n); }

TW_WRITER(Partition) {
  write_keyword(g, n.subpartition ? "SUBPARTITION" : "PARTITION");
  write_char(g, '(');
  TW_CHECK(write_list(g, n.expressions));
  write_char(g, ')');
  return {};
}

TW_WRITER(PartitionList) {
  TW_CHECK(partition_head(g, n.this_));
  write_space(g);
  write_keyword(g, g.f().ddl.list_partition_values);
  write(g, " (");
  TW_CHECK(write_list(g, n.expressions));
  write_char(g, ')');
  return {};
}

TW_WRITER(Undrop) { return generate_undrop(g, n); }

TW_WRITER(Uncache) {
  write_keyword(g, "UNCACHE TABLE");
  if (n.if_exists) {
    write_space(g);
    write_keyword(g, "IF EXISTS");
  }
  write_space(g);
  generate_identifier(g, n.table);
  return {};
}

TW_WRITER(Attach) {
  write_keyword(g, "ATTACH");
  if (n.exists) {
    write_space(g);
    write_keyword(g, "IF NOT EXISTS");
  }
  write_space(g);
  TW_CHECK(generate_guarded(g, n.this_));
  if (!n.expressions.empty()) {
    write(g, " (");
    TW_CHECK(write_list(g, n.expressions));
    write_char(g, ')');
  }
  return {};
}

TW_WRITER(Detach) {
  write_keyword(g, "DETACH");
  if (n.exists) write_keyword(g, " DATABASE IF EXISTS");
  write_space(g);
  return generate_guarded(g, n.this_);
}

}  // namespace tarnwick
