// Partitioning clauses and partition definitions of table definitions,
// and the UNDROP, UNCACHE, ATTACH and DETACH statements.
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"

namespace tarnwick {

namespace {

Status generate_partitioned_by(Generator& g, const Rec<Kind::PartitionedByProperty>& p) {
  write_keyword(g, ddl(g).partition_by_word ? "PARTITION BY" : "PARTITIONED BY");
  write_space(g);
  const auto* tuple = p.this_.get_if<Kind::Tuple>();
  if (!g.pretty() || !tuple) return generate_guarded(g, p.this_);
  write_char(g, '(');
  write_newline(g);
  ++g.indent_level;
  bool first = true;
  for (const Expression& e : tuple->expressions) {
    if (!first) {
      write_char(g, ',');
      write_newline(g);
    }
    first = false;
    write_indent(g);
    TW_CHECK(generate_guarded(g, e));
  }
  --g.indent_level;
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

template <class R>
Status partition_by(Generator& g, std::string_view words, const R& p) {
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
    // The open upper bound as read without parentheses: the keyword, never
    // a quoted name (which would name a column).
    write_keyword(g, "VALUES LESS THAN MAXVALUE");
  } else if (p.expressions.size() == 1) {
    write_keyword(g, "VALUES LESS THAN");
    write(g, " (");
    TW_CHECK(generate_guarded(g, p.expressions[0]));
    write_char(g, ')');
  } else if (p.expressions.size() > 1) {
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
  write_table_name(g, u.name);
  if (u.rename_to) {
    write_space(g);
    write_keyword(g, "RENAME TO");
    write_space(g);
    write_table_name(g, *u.rename_to);
  }
  return {};
}

}  // namespace

bool is_partition_kind(Kind k) {
  switch (k) {
    case Kind::PartitionedByProperty:
    case Kind::PartitionedOfProperty:
    case Kind::PartitionByListProperty:
    case Kind::PartitionByRangeProperty:
    case Kind::PartitionRange:
    case Kind::Partition:
    case Kind::PartitionList:
    case Kind::Undrop:
    case Kind::Uncache:
    case Kind::Attach:
    case Kind::Detach:
      return true;
    default:
      return false;
  }
}

Status generate_partition_node(Generator& g, const Expression& e) {
  switch (e.kind()) {
    case Kind::PartitionedByProperty:
      return generate_partitioned_by(g, e.get<Kind::PartitionedByProperty>());
    case Kind::PartitionedOfProperty:
      return generate_partitioned_of(g, e.get<Kind::PartitionedOfProperty>());
    case Kind::PartitionByListProperty:
      return partition_by(g, "PARTITION BY LIST", e.get<Kind::PartitionByListProperty>());
    case Kind::PartitionByRangeProperty:
      return partition_by(g, "PARTITION BY RANGE", e.get<Kind::PartitionByRangeProperty>());
    case Kind::PartitionRange:
      return generate_partition_range(g, e.get<Kind::PartitionRange>());
    case Kind::Partition: {
      const auto& p = e.get<Kind::Partition>();
      write_keyword(g, p.subpartition ? "SUBPARTITION" : "PARTITION");
      write_char(g, '(');
      TW_CHECK(write_list(g, p.expressions));
      write_char(g, ')');
      return {};
    }
    case Kind::PartitionList: {
      const auto& p = e.get<Kind::PartitionList>();
      TW_CHECK(partition_head(g, p.this_));
      write_space(g);
      write_keyword(g, "VALUES IN");
      write(g, " (");
      TW_CHECK(write_list(g, p.expressions));
      write_char(g, ')');
      return {};
    }
    case Kind::Undrop:
      return generate_undrop(g, e.get<Kind::Undrop>());
    case Kind::Uncache: {
      const auto& u = e.get<Kind::Uncache>();
      write_keyword(g, "UNCACHE TABLE");
      if (u.if_exists) {
        write_space(g);
        write_keyword(g, "IF EXISTS");
      }
      write_space(g);
      generate_identifier(g, u.table);
      return {};
    }
    case Kind::Attach: {
      const auto& a = e.get<Kind::Attach>();
      write_keyword(g, "ATTACH");
      if (a.exists) {
        write_space(g);
        write_keyword(g, "IF NOT EXISTS");
      }
      write_space(g);
      TW_CHECK(generate_guarded(g, a.this_));
      if (!a.expressions.empty()) {
        write(g, " (");
        TW_CHECK(write_list(g, a.expressions));
        write_char(g, ')');
      }
      return {};
    }
    case Kind::Detach: {
      const auto& d = e.get<Kind::Detach>();
      write_keyword(g, "DETACH");
      if (d.exists) write_keyword(g, " DATABASE IF EXISTS");
      write_space(g);
      return generate_guarded(g, d.this_);
    }
    default:
      return not_implemented_error(e.kind());
  }
}

}  // namespace tarnwick
