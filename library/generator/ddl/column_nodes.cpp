// Column-constraint nodes and the character set, collation, encoding and
// compression attributes held as nodes of their own.
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/encoding_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/writers.h"

namespace tarnwick {

namespace {

// Writes no leading space, so a caller that places this after other text has to write one first,
// as the watermark writer does before AS.
Status keyword_then(Generator& g, std::string_view word, const Expression& e) {
  write_keyword(g, word);
  write_space(g);
  return generate_guarded(g, e);
}

// The space is written only when there is an expression to follow it, so an absent one leaves the
// preceding keyword without trailing blanks.
Status optional_after(Generator& g, const std::optional<Expression>& e) {
  if (!e) return {};
  write_space(g);
  return generate_guarded(g, *e);
}

// Encode and EncodeProperty both take their keyword from here, so a dialect that spells it
// differently changes the function and the column attribute together.
std::string_view encode_word(const Generator& g) { return g.f().ddl.encode_keyword; }

}  // namespace

TW_WRITER(ColumnConstraint) { return write_column_constraint(g, n, true); }

TW_WRITER(CompressColumnConstraint) {
  write_keyword(g, "COMPRESS");
  return optional_after(g, n.this_);
}

TW_WRITER(EphemeralColumnConstraint) {
  write_keyword(g, "EPHEMERAL");
  return optional_after(g, n.this_);
}

// Builds WATERMARK FOR column AS expression from two keyword_then calls. Both operands are
// required, and a failure in the first stops before AS is written.
TW_WRITER(WatermarkColumnConstraint) {
  TW_CHECK(keyword_then(g, "WATERMARK FOR", n.this_));
  write_space(g);
  return keyword_then(g, "AS", n.expression);
}

TW_WRITER(CharacterSetColumnConstraint) { return keyword_then(g, "CHARACTER SET", n.this_); }

TW_WRITER(MaskingPolicyColumnConstraint) {
  TW_CHECK(keyword_then(g, "MASKING POLICY", n.this_));
  // USING and its parentheses appear only when there are arguments; an empty list ends the clause
  // after the policy name.
  if (!n.expressions.empty()) {
    write_keyword(g, " USING");
    write(g, " (");
    TW_CHECK(write_list(g, n.expressions));
    write_char(g, ')');
  }
  return {};
}

TW_WRITER(PrimaryKeyColumnConstraint) {
  write_primary_key_constraint(g);
  return {};
}

TW_WRITER(GeneratedAsRowColumnConstraint) {
  // Only the presence of start and hidden is passed on; what they hold is not looked at here.
  generate_generated_as_row(g, n.start.has_value(), n.hidden.has_value());
  return {};
}

// The order is fixed: the constraint words, the operand, USING with the index type, the conflict
// clause, then the options. Each part brings its own leading space, so absent ones leave no gap.
TW_WRITER(UniqueColumnConstraint) {
  write_unique_constraint(g, n.nulls.has_value());
  TW_CHECK(optional_after(g, n.this_));
  if (n.index_type) {
    write(g, " USING ");
    TW_CHECK(generate_guarded(g, *n.index_type));
  }
  TW_CHECK(optional_after(g, n.on_conflict));
  for (const Expression& o : n.options) {
    write_space(g);
    TW_CHECK(generate_guarded(g, o));
  }
  return {};
}

TW_WRITER(PeriodForSystemTimeConstraint) {
  write_keyword(g, "PERIOD FOR SYSTEM_TIME");
  write(g, " (");
  TW_CHECK(generate_guarded(g, n.this_));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, n.expression));
  write_char(g, ')');
  return {};
}

TW_WRITER(Collation) {
  TW_CHECK(generate_leading_operand(g, &n, n.this_));
  write_space(g);
  // All three conditions must hold: the target refuses foreign collations, a source dialect is
  // known, and it is not the generator's own. The operand is already written by now, so it stays
  // in the output and only the COLLATE clause is replaced.
  if (g.f().ddl.collation_of_other_dialects_refused && g.source_dialect() && !g.reads_own_dialect()) {
    // Below raise the note stands in the clause's place: the target's reader
    // would refuse the clause.
    return report_unsupported(g, "COLLATE of a collation read in another dialect");
  }
  write_keyword(g, "COLLATE");
  write_space(g);
  // The name has three spellings, and quoted is tested before double_quoted, so it wins if both
  // flags are set.
  if (n.quoted) {
    write_escaped_string(g, n.collation);
  } else if (n.double_quoted) {
    write_char(g, '"');
    for (char c : n.collation) {
      // A double quote inside the name is doubled so that it does not end the identifier early:
      // a"b is written as "a""b".
      if (c == '"') write_char(g, '"');
      write_char(g, c);
    }
    write_char(g, '"');
  } else {
    write_stored_name(g, n.collation);
  }
  return {};
}

TW_WRITER(CharacterSetProperty) {
  if (n.default_) {
    write_keyword(g, "DEFAULT");
    write_space(g);
  }
  write_keyword(g, "CHARACTER SET");
  write_char(g, '=');
  return generate_guarded(g, n.this_);
}

TW_WRITER(CollateProperty) {
  if (n.default_) {
    write_keyword(g, "DEFAULT");
    write_space(g);
  }
  write_keyword(g, "COLLATE");
  // The dialect flag chooses the single character between COLLATE and its value, either a space or
  // an equals sign.
  write_char(g, g.f().ddl.collate_property_with_space ? ' ' : '=');
  return generate_guarded(g, n.this_);
}

// The charset is an optional second argument; without it the call closes after the first.
TW_WRITER(Encode) {
  write_keyword(g, encode_word(g));
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  if (n.charset) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *n.charset));
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(EncodeProperty) {
  if (n.key) write_keyword(g, "KEY ");
  write_keyword(g, encode_word(g));
  write_space(g);
  TW_CHECK(generate_guarded(g, n.this_));
  // The properties are parenthesised after the encoding, and an empty list drops the parentheses
  // as well.
  if (!n.properties.empty()) {
    write(g, " (");
    TW_CHECK(write_list(g, n.properties));
    write_char(g, ')');
  }
  return {};
}

TW_WRITER(Compress) {
  write_keyword(g, "COMPRESS");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  if (n.method) {
    write(g, ", ");
    // The method is held as text rather than as an expression, so it is escaped as a string here,
    // whereas the charset of Encode is generated as a node.
    write_escaped_string(g, *n.method);
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(DefaultColumnConstraint) {
  TW_CHECK(write_default_constraint(g, n.this_));
  // FOR names the column a default applies to when the constraint stands apart from the column's
  // definition. Without it the clause ends after the default value.
  if (n.for_column) {
    write_space(g);
    write_keyword(g, "FOR");
    write_space(g);
    generate_identifier(g, *n.for_column);
  }
  return {};
}

}  // namespace tarnwick
