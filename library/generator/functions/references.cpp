// Element access (x[i]), calls whose name is a node, column lists,
// pseudo-columns, and PRIOR / CONNECT_BY_ROOT.
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/typed_functions.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

// Mirrors the ArrayFunc writer, which leaves the keyword out in just one case: bracket notation on
// a target whose form is Bare. There [1, 2] gives false and can be subscripted as it stands, while
// ARRAY[1, 2], ARRAY(1, 2) and LIST[1, 2] give true. A change to how that writer picks its opening
// has to be matched here.
bool array_written_with_keyword(const Generator& g, const Expression& e) {
  const auto* array = e.get_if<Kind::ArrayFunc>();
  return array && !(array->bracket_notation && g.f().forms.array_bracket_form == ArrayBracketForm::Bare);
}

// A CASE takes no subscript in PostgreSQL's grammar (CASE ... END[1] is
// refused); a rewrite that gives a list by a CASE (a split's edge cases)
// has it parenthesised.
bool is_case(const Expression& e) { return e.is(Kind::Case); }
// Nor does a call of a named function in PostgreSQL (f(x)[1] is refused).
bool is_call_refused_a_subscript(const Generator& g, const Expression& e) {
  // Looks at Kind::Function nodes only, and only on targets that set the flag; elsewhere f(x)[1]
  // is written without parentheses.
  return e.is(Kind::Function) && g.f().typed.call_takes_no_subscript;
}

}  // namespace

// Writes operand[index]. The refusal comes before any output, so a refused subscript leaves no
// half-written text behind.
Status generate_subscript(Generator& g, const Rec<Kind::Subscript>& node) {
  if (g.f().typed.subscript_refused) {
    return refuse("array index and bound semantics when targeting Vertica", "vertica");
  }
  // x -> 'a' binds looser than the subscript: it keeps its parentheses. An
  // array constructor written with its keyword (ARRAY[1, 2]) takes no
  // subscript either until it is parenthesised, nor does a CASE.
  const auto* arrow = node.this_.get_if<Kind::JsonExtract>();
  // With x -> 'a' as operand and 1 as index this gives (x -> 'a')[1]. Without the parentheses the
  // text would be x -> 'a'[1], where the subscript belongs to 'a'. The same extraction stored in
  // function form has arrow_syntax unset and needs no wrapping.
  const bool wrap = (arrow && arrow->arrow_syntax) || array_written_with_keyword(g, node.this_) ||
                    is_case(node.this_) || is_call_refused_a_subscript(g, node.this_);
  if (wrap) write_char(g, '(');
  TW_CHECK(generate_guarded(g, node.this_));
  if (wrap) write_char(g, ')');
  write_char(g, '[');
  TW_CHECK(generate_guarded(g, node.index));
  write_char(g, ']');
  return {};
}

// Writes operand[start:end] and refuses the same targets as generate_subscript, again before any
// output.
Status generate_array_slice(Generator& g, const Rec<Kind::ArraySlice>& node) {
  if (g.f().typed.subscript_refused) {
    return refuse("array index and bound semantics when targeting Vertica", "vertica");
  }
  const auto* arrow = node.this_.get_if<Kind::JsonExtract>();
  const auto* scalar_arrow = node.this_.get_if<Kind::JsonExtractScalar>();
  // Both arrow nodes count here, JsonExtract and JsonExtractScalar, since either would otherwise
  // let the brackets attach to its right-hand operand.
  const bool wrap = (arrow && arrow->arrow_syntax) || (scalar_arrow && scalar_arrow->arrow_syntax) ||
                    is_case(node.this_) || is_call_refused_a_subscript(g, node.this_);
  if (wrap) write_char(g, '(');
  TW_CHECK(generate_guarded(g, node.this_));
  if (wrap) write_char(g, ')');
  write_char(g, '[');
  // Either bound may be absent but the colon is written regardless, because it is what tells a
  // slice from an index: x[2:3], x[2:], x[:3] and x[:].
  if (node.start) TW_CHECK(generate_guarded(g, *node.start));
  write_char(g, ':');
  if (node.end) TW_CHECK(generate_guarded(g, *node.end));
  write_char(g, ']');
  return {};
}

Status generate_array_agg(Generator& g, const Rec<Kind::ArrayAgg>& node) {
  // A stored name other than array_agg is kept, in upper case, and goes out without the
  // check_typed_call test, which covers only the ARRAY_AGG spelling.
  if (node.name && !word_equal(*node.name, "array_agg"))
    return generate_aggregate_call(g, ascii_upper(*node.name), node);
  TW_CHECK(check_typed_call(g, "ARRAY_AGG"));
  return generate_aggregate_call(g, "ARRAY_AGG", node);
}

// Writes two argument lists back to back, the parameters first and the aggregated expressions
// second, as in quantile(0.5)(x).
Status generate_combined_parameterized_agg(Generator& g, const Rec<Kind::CombinedParameterizedAgg>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, node.params));
  write(g, ")(");
  TW_CHECK(generate_list(g, node.expressions));
  write_char(g, ')');
  return {};
}

Status generate_collation(Generator& g, const Rec<Kind::Collation>& node) {
  TW_CHECK(generate_leading_operand(g, &node, node.this_));
  write_space(g);
  write_keyword(g, "COLLATE");
  write_space(g);
  // The quoted flag is tested first, so it wins when both flags are set: the name becomes a string
  // literal. Otherwise a double-quoted name, or one that is not a plain word, becomes an
  // identifier in double quotes, and the rest is written bare.
  if (node.quoted) {
    write_escaped_string(g, node.collation);
  } else if (node.double_quoted || !is_plain_word(node.collation)) {
    // A name that is not one bare word stays one quoted name.
    write_quoted_identifier(g, node.collation, U'"', U'"');
  } else {
    write(g, node.collation);
  }
  return {};
}

Status generate_anonymous_function(Generator& g, const ast::ThisExpressionsRecord& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, node.expressions));
  write_char(g, ')');
  return {};
}

// Both parts are optional: t with columns a and b gives t (a, b), the columns alone give (a, b)
// with no leading space, and an empty column list gives just the name, without empty parentheses.
Status generate_schema(Generator& g, const Rec<Kind::Schema>& node) {
  if (node.this_) TW_CHECK(generate_guarded(g, *node.this_));
  if (node.expressions.empty()) return {};
  if (node.this_) write_space(g);
  write_char(g, '(');
  TW_CHECK(generate_list(g, node.expressions));
  write_char(g, ')');
  return {};
}

Status generate_pseudocolumn(Generator& g, const Rec<Kind::Pseudocolumn>& node) {
  using P = ast::PseudocolumnKind;
  switch (node.kind) {
    case P::Rownum:
      write(g, "ROWNUM");
      return {};
    case P::Rowid:
      write(g, "ROWID");
      return {};
    case P::Level:
      write(g, "LEVEL");
      return {};
    case P::ObjectId:
      write(g, "OBJECT_ID");
      return {};
    case P::ObjectValue:
      write(g, "OBJECT_VALUE");
      return {};
    // Sysdate is the one kind that leaves the switch, because its spelling depends on the target;
    // the others return their fixed word above.
    case P::Sysdate:
      break;
  }
  // The result is SYSDATE, CURRENT_TIMESTAMP or CURRENT_TIMESTAMP(), depending on the two target
  // flags; the parentheses flag has no effect once the SYSDATE keyword is chosen.
  if (g.f().typed.sysdate_keyword) {
    write(g, "SYSDATE");
    return {};
  }
  write_keyword(g, "CURRENT_TIMESTAMP");
  if (g.f().typed.sysdate_timestamp_parens) write(g, "()");
  return {};
}

Status generate_prefix_keyword(Generator& g, std::string_view keyword, const Expression& operand) {
  write_keyword(g, keyword);
  write_space(g);
  return generate_guarded(g, operand);
}

}  // namespace tarnwick
