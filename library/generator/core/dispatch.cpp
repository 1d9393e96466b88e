// The central dispatch: one switch over the node kind sends every node to
// its emitter. Kinds whose emitters belong to writers that do not exist yet
// fail with a generation error naming the kind, so a missing writer is
// never mistaken for output.
#include <array>
#include <cstddef>
#include <string>

#include "expressions/nodes.h"
#include "generator/core/generator.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/key_value_property.h"
#include "generator/ddl/partition_bounds.h"
#include "generator/ddl/retention_properties.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/date_parts.h"
#include "generator/expressions/date_time.h"
#include "generator/expressions/functions.h"
#include "generator/expressions/literals.h"
#include "generator/expressions/operators.h"
#include "generator/expressions/regexp.h"
#include "generator/expressions/row_transform.h"
#include "generator/expressions/statement_functions.h"
#include "generator/expressions/table_argument.h"
#include "generator/expressions/xml.h"
#include "generator/functions/conditionals.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/predicates.h"
#include "generator/functions/typed_functions.h"
#include "generator/queries/queries.h"
#include "generator/routines/routines.h"
#include "generator/statements/multitable_insert.h"
#include "generator/statements/statements.h"
#include "generator/types/casts.h"
#include "generator/types/data_types.h"

namespace tarnwick {

namespace {

using D = DialectType;

// Kinds refused for a HANA target before anything is written: their
// meaning there needs a conversion nobody has verified.
bool refused_for_hana(Kind k) {
  // A kind is refused only when it is listed here, so a newly added kind passes through to HANA
  // unless it gets a line in this switch. The string aggregates are left out because pre_check
  // tests them first and gives them a message of their own.
  switch (k) {
    case Kind::ILike:
    case Kind::Substring:
    case Kind::CurrentDate:
    case Kind::CurrentTime:
    case Kind::CurrentTimestamp:
    case Kind::DateAdd:
    case Kind::DateSub:
    case Kind::DateDiff:
    case Kind::Command:
    case Kind::Raw:
    case Kind::ToNumber:
    case Kind::TimestampAdd:
    case Kind::TimestampSub:
    case Kind::TimestampDiff:
    case Kind::StrPosition:
    case Kind::StrToDate:
    case Kind::StrToTime:
    case Kind::TimeToStr:
      return true;
    default:
      return false;
  }
}

// Decides from the target and the node kind alone, without looking at the node's contents, and
// writes nothing. An empty Status means the node may go on to its writer. An error ends
// generate_expression before any writer is chosen, so a refused node adds no text of its own to
// the output.
Status pre_check(const Generator& g, Kind k) {
  const auto target = g.target();
  // With no target there is no engine whose semantics could be violated, so nothing is refused.
  // The return also guards the lines below, which dereference the optional without testing it
  // again.
  if (!target) return {};
  // Only these two aggregate kinds are stopped for Vertica. A ListAgg node passes this test and
  // goes on to its own writer, whereas the HANA test below stops it as well.
  if (*target == D::Vertica && (k == Kind::GroupConcat || k == Kind::StringAgg)) {
    return Error::unsupported("string aggregation without Vertica's byte limit and overflow behavior",
                              "vertica");
  }
  if (*target == D::Hana) {
    // This test comes before the general HANA list so that the three aggregates report how NULL
    // inputs are the obstacle, not the generic sentence built below. Adding them to
    // refused_for_hana instead would lose that explanation.
    if (k == Kind::GroupConcat || k == Kind::StringAgg || k == Kind::ListAgg) {
      return unsupported_for_dialect_error(
          g,
          "STRING_AGG/LISTAGG/GROUP_CONCAT to HANA requires a verified conversion of NULL input semantics");
    }
    // The list is consulted only inside the HANA branch, so the same kinds are written as usual
    // for other targets. DateAdd, for example, stops here for HANA and otherwise reaches
    // generate_date_add_sub.
    if (refused_for_hana(k)) {
      // The message starts with the kind's own key, so one sentence serves the whole list and the
      // error still tells which construct was refused. The key is copied into a string of its own
      // because text is appended to it and the result is then moved into the error.
      std::string feature(kind_key(k));
      feature += " requires a verified conversion to HANA semantics";
      return Error::unsupported(std::move(feature), "hana");
    }
  }
  // Reaching this point means that no rule matched, either for another target or for a HANA target
  // with an unlisted kind.
  return {};
}

// Writes a two-operand node as an infix operator. K is a template argument because e.get<K>()
// needs the record type at compile time, so the caller must already know that e holds kind K, as
// the case labels in generate_expression do. The operator's text and code both come from the table
// lookup, which may differ by target.
template <Kind K>
Status binary(Generator& g, const Expression& e) {
  const auto spelling = operator_spelling(g, K);
  // A missing spelling is reported as a kind that is not implemented. There is no call form to
  // fall back on here, unlike in bitwise below.
  if (!spelling) return not_implemented_error(K);
  return generate_binary_operator(g, e.get<K>(), spelling->text, spelling->code);
}

// Works like binary but has a second way out. Where the target has an operator for K it is used,
// and otherwise the node becomes a call with the name passed in. A left shift with no operator
// spelling comes out as SHIFTLEFT or BITWISE_LEFT_SHIFT with the left and right operands as
// arguments.
template <Kind K>
Status bitwise(Generator& g, const Expression& e, std::string_view call) {
  // The operator takes precedence over the call, so the name in `call` has no effect whenever a
  // spelling is found. Callers may therefore pass a name without first checking whether the target
  // needs it.
  if (auto spelling = operator_spelling(g, K)) {
    return generate_binary_operator(g, e.get<K>(), spelling->text, spelling->code);
  }
  const auto& op = e.get<K>();
  // The second operand goes in as a pointer because the same helper also writes calls with one
  // argument. The BitwiseNot arm passes nullptr in this place.
  return generate_keyword_call(g, call, op.left, &op.right);
}

Status generate_null(Generator& g) {
  write_keyword(g, "NULL");
  return {};
}

// Writes a word followed by empty parentheses, for calls that take no arguments, such as RANDOM()
// and PI(). Words that stand without parentheses, such as CURRENT_DATE, must not come through
// here.
Status word_call(Generator& g, std::string_view word) {
  write_keyword(g, word);
  write(g, "()");
  return {};
}

// Puts the text out exactly as the node holds it, with no quoting, escaping or keyword handling.
// It serves Raw nodes, whose SQL is already in its final form, so nothing in it is adapted to the
// target.
Status write_verbatim(Generator& g, std::string_view text) {
  write(g, text);
  return {};
}

// The wrapped node is written first and its comments follow it. If the inner node fails, the error
// is passed up and the comments are not written, so they cannot end up attached to some other
// piece of output.
Status write_with_comments(Generator& g, const Rec<Kind::Annotated>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  write_trailing_comments(g, node.trailing_comments);
  return {};
}

// Produces KILL, then the optional kind word, then the operand. Each word writes the space that
// follows it, so leaving out the kind leaves one space between KILL and the operand and not two.
Status generate_kill(Generator& g, const Rec<Kind::Kill>& kill) {
  write_keyword(g, "KILL");
  write_space(g);
  if (kill.kind) {
    write_keyword(g, *kill.kind);
    write_space(g);
  }
  return generate_guarded(g, kill.this_);
}

// Writes name, parenthesis, argument, parenthesis. The name and the opening parenthesis are
// already in the output when the argument is generated, and a failure there returns without
// removing them, so the text is usable only when the Status is a success. The same holds for the
// other helpers that write before they generate a child.
Status generate_unary_call(Generator& g, std::string_view name, const Expression& arg) {
  write_function_name(g, name);
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, arg));
  write_char(g, ')');
  return {};
}

// Three target forms exist for parsing JSON. For an argument x, CastJson gives CAST(x AS JSON),
// Bare gives x alone, and Call gives the target's own function name around x. The feature row
// makes the choice, so a new target with one of these forms needs no change here.
Status generate_parse_json(Generator& g, const Rec<Kind::ParseJson>& node) {
  switch (g.f().parse_json_form) {
    case ParseJsonForm::CastJson:
      write_keyword(g, "CAST");
      write_char(g, '(');
      TW_CHECK(generate_guarded(g, node.this_));
      write_keyword(g, " AS ");
      write_keyword(g, "JSON");
      write_char(g, ')');
      return {};
    case ParseJsonForm::Bare:
      // The wrapper is dropped altogether and the argument stands in its place. No parentheses are
      // added here, so the output is whatever the argument's own writer produces.
      return generate_guarded(g, node.this_);
    case ParseJsonForm::Call:
      // Leaves the switch instead of returning, so that the function ends in a return on every
      // path. The function name is also read from the feature row, since targets may name the call
      // differently.
      break;
  }
  return generate_unary_call(g, g.f().parse_json_name, node.this_);
}

// Writes the node as an infix operator with one space on each side. It does not go through
// operator_spelling as the arms using binary do, because the operator's text can come from the
// node itself.
Status generate_jsonb_contains(Generator& g, const Rec<Kind::JSONBContains>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  write_space(g);
  // The text recorded with the node wins and ? stands in when there is none. Both branches are
  // made string_views to give the conditional one type. The view points into the node's own
  // string, which stays alive through this call because the node is held by reference.
  write(g, node.original_name ? std::string_view(*node.original_name) : std::string_view("?"));
  write_space(g);
  return generate_guarded(g, node.expression);
}

// Writes DEFAULT and the value, and then FOR and a column when the node names one. A value of 0
// for a column c gives DEFAULT 0 FOR c, and without a column the text ends after the 0.
Status generate_default_constraint(Generator& g, const Rec<Kind::DefaultColumnConstraint>& node) {
  write_keyword(g, "DEFAULT");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.this_));
  if (node.for_column) {
    write_space(g);
    write_keyword(g, "FOR");
    write_space(g);
    // The identifier writer is called for its effect alone and the success is reported below. The
    // arm for Kind::Identifier in generate_expression works the same way.
    generate_identifier(g, *node.for_column);
  }
  return {};
}

// The target is tested before the first write, so a refusal leaves no part of the property behind.
// The test also turns away a generator with no HANA target set, because the property's name is
// written just as it was read and has meaning only there.
Status generate_storage_property(Generator& g, const Rec<Kind::StorageProperty>& node) {
  if (!g.target_is(D::Hana))
    return unsupported_for_dialect_error(g, "HANA storage property has no verified target mapping");
  write(g, node.name);
  // Each value brings its own leading space, so an empty list gives the bare property name with
  // nothing trailing. The first value that fails ends the loop and its error is returned.
  for (const Expression& v : node.values) {
    write_space(g);
    TW_CHECK(generate_guarded(g, v));
  }
  return {};
}

// Produces PLACEHOLDER. followed by the parameter's identifier, an arrow and the value. As with
// the storage property, another target is refused before anything is written.
Status generate_view_parameter(Generator& g, const Rec<Kind::ViewParameter>& node) {
  if (!g.target_is(D::Hana)) {
    return unsupported_for_dialect_error(g,
                                         "HANA calculation-view PLACEHOLDER has no verified target mapping");
  }
  // The dot belongs to this literal, so the identifier must follow directly with no space. Only
  // the name goes through the identifier writer and may be quoted by it. The word PLACEHOLDER is
  // written as it stands.
  write(g, "PLACEHOLDER.");
  generate_identifier(g, node.name);
  write(g, " => ");
  return generate_guarded(g, node.value_);
}

// The keyword is a prefix to a single argument, as in VARIADIC arr, and is not a function name. It
// is unrelated to the variadic templates below, which write calls with a list of arguments.
Status generate_variadic_keyword(Generator& g, const Rec<Kind::Variadic>& node) {
  write_keyword(g, "VARIADIC");
  write_space(g);
  return generate_guarded(g, node.this_);
}

// Serves kinds whose record has an `expressions` list and whose function name is fixed by the
// caller. Taking the kind as a template argument lets one body read the list out of different
// record types. A kind without that member fails to compile here.
template <Kind K>
Status variadic(Generator& g, const Expression& e, std::string_view name) {
  return generate_variadic_function(g, name, e.get<K>().expressions);
}

// Differs from variadic in that the name recorded with the node takes the place of the default. It
// therefore needs a record with both `original_name` and `expressions`. A Coalesce node with no
// recorded name is written as COALESCE.
template <Kind K>
Status variadic_original(Generator& g, const Expression& e, std::string_view name) {
  const auto& rec = e.get<K>();
  // Both sides of the choice are string_views, so no string is copied. The recorded name is read
  // from the node, which outlives the call.
  return generate_variadic_function(g, rec.original_name ? std::string_view(*rec.original_name) : name,
                                    rec.expressions);
}

// Whether the DDL writers own a kind, decided once for every kind: the
// question is asked for each node written, and answering it from the DDL
// writers' kind lists takes a dozen calls.
bool owned_by_ddl_writers(Kind k) {
  // The table is filled on the first call by the lambda that is run in place, and is only read
  // afterwards. The language makes this initialization safe when several threads arrive at once,
  // and the const array needs no lock later. The answer for a kind is fixed from then on, so
  // is_ddl_kind must depend on nothing but the kind.
  static const std::array<bool, kKindCount> owned = [] {
    std::array<bool, kKindCount> table{};
    // Turning an index into a Kind relies on the kinds being numbered from 0 up to kKindCount
    // minus 1. A kind numbered outside that range would get no entry in the table.
    for (std::size_t i = 0; i < kKindCount; ++i) table[i] = is_ddl_kind(static_cast<Kind>(i));
    return table;
  }();
  // The index is not checked against the array's size, so k must be one of the counted kinds.
  return owned[static_cast<std::size_t>(k)];
}

}  // namespace

// Takes one node through three steps in a fixed order: the target's refusals, the DDL writers, and
// then the switch. Writers for nested nodes reach their children through generate_guarded, as the
// helpers above do. The returned Status must be checked, since a failing node may leave partial
// text in the output.
Status generate_expression(Generator& g, const Expression& e) {
  const Kind k = e.kind();
  // Runs ahead of the DDL question as well as the switch, so a refusal for a kind holds whichever
  // group of writers owns it.
  TW_CHECK(pre_check(g, k));
  const GeneratorFeatures& f = g.f();
  // A kind claimed by the DDL writers leaves here and does not reach the switch. An arm added
  // below for such a kind would have no effect until is_ddl_kind stops claiming it.
  if (owned_by_ddl_writers(k)) return generate_ddl_node(g, e);
  // The switch has a default arm, so a compiler does not normally warn about a kind with no case.
  // Such a kind goes to the shared call forms at the end and is an error only if they do not know
  // it either.
  switch (k) {
    // Leaves.
    case Kind::Null:
      return generate_null(g);
    case Kind::Boolean:
      return generate_boolean(g, e.get<Kind::Boolean>());
    case Kind::Literal:
      return generate_typed_literal(g, e.get<Kind::Literal>());
    case Kind::Identifier:
      generate_identifier(g, e.get<Kind::Identifier>());
      return {};
    case Kind::Column:
      return generate_column(g, e.get<Kind::Column>());
    case Kind::Star:
      return generate_star(g, e.get<Kind::Star>());
    case Kind::Var:
      return generate_var(g, e.get<Kind::Var>());
    case Kind::Raw:
      return write_verbatim(g, e.get<Kind::Raw>().sql);
    case Kind::Command:
      return generate_command(g, e.get<Kind::Command>());

    // Operators.
    case Kind::And:
      // AND and OR share one writer, and the last argument tells them apart: false for And, true
      // for Or.
      return generate_connector(g, e.get<Kind::And>(), false);
    case Kind::Or:
      return generate_connector(g, e.get<Kind::Or>(), true);
// Each use expands to a case label and its return. TW_BINARY_ARM(Add), for instance, becomes the
// label Kind::Add returning binary<Kind::Add>(g, e). The kind has to appear both as a label and as
// a template argument, and the macro keeps the two from drifting apart. It is undefined after the
// last use so that the name does not leak further.
#define TW_BINARY_ARM(K) \
  case Kind::K:          \
    return binary<Kind::K>(g, e);
      // Listing a kind here promises only that its record has the shape that
      // generate_binary_operator expects. Whether the target can write it is decided by
      // operator_spelling when the node is met.
      TW_BINARY_ARM(Add)
      TW_BINARY_ARM(Sub)
      TW_BINARY_ARM(Mul)
      TW_BINARY_ARM(Div)
      TW_BINARY_ARM(Mod)
      TW_BINARY_ARM(Eq)
      TW_BINARY_ARM(Neq)
      TW_BINARY_ARM(Lt)
      TW_BINARY_ARM(Lte)
      TW_BINARY_ARM(Gt)
      TW_BINARY_ARM(Gte)
      TW_BINARY_ARM(Match)
      TW_BINARY_ARM(Adjacent)
      TW_BINARY_ARM(TsMatch)
      TW_BINARY_ARM(PropertyEQ)
      TW_BINARY_ARM(ArrayContainsAll)
      TW_BINARY_ARM(ArrayContainedBy)
      TW_BINARY_ARM(ArrayOverlaps)
      TW_BINARY_ARM(JSONBContainsAllTopKeys)
      TW_BINARY_ARM(JSONBContainsAnyTopKeys)
      TW_BINARY_ARM(JSONBDeleteAtPath)
      TW_BINARY_ARM(ExtendsLeft)
      TW_BINARY_ARM(ExtendsRight)
      TW_BINARY_ARM(Glob)
#undef TW_BINARY_ARM
    case Kind::Concat:
      // Concat can be a call or an infix operator, and the feature row decides. The test must come
      // first because binary would report the kind as not implemented for a target that has no
      // operator for it.
      if (f.concat_form == ConcatForm::Call) return generate_concat_call(g, e.get<Kind::Concat>());
      return binary<Kind::Concat>(g, e);
    case Kind::BitwiseAnd:
      return bitwise<Kind::BitwiseAnd>(g, e, "BITWISE_AND");
    case Kind::BitwiseOr:
      return bitwise<Kind::BitwiseOr>(g, e, "BITWISE_OR");
    case Kind::BitwiseXor:
      return bitwise<Kind::BitwiseXor>(g, e, "BITWISE_XOR");
    case Kind::BitwiseLeftShift:
      // The flag selects only the name of the fallback call. A target with a shift operator gets
      // the operator from bitwise whatever the flag says.
      return bitwise<Kind::BitwiseLeftShift>(g, e, f.bitwise_calls ? "BITWISE_LEFT_SHIFT" : "SHIFTLEFT");
    case Kind::BitwiseRightShift:
      return bitwise<Kind::BitwiseRightShift>(g, e, f.bitwise_calls ? "BITWISE_RIGHT_SHIFT" : "SHIFTRIGHT");
    case Kind::BitwiseNot:
      // Unlike its two-operand relatives, this arm asks for no operator spelling. The flag alone
      // chooses between a BITWISE_NOT call and the ~ prefix.
      if (f.bitwise_calls)
        return generate_keyword_call(g, "BITWISE_NOT", e.get<Kind::BitwiseNot>().this_, nullptr);
      return generate_prefix_operator(g, e.get<Kind::BitwiseNot>().this_, "~");
    case Kind::Neg:
      return generate_prefix_operator(g, e.get<Kind::Neg>().this_, "-");
    case Kind::Not: {
      const Expression& operand = e.get<Kind::Not>().this_;
      // A LIKE directly under the NOT is handed to the LIKE writer with its negation flag set, so
      // that one writer handles both parts. Only the immediate operand is looked at: a LIKE inside
      // parentheses is a Paren node here and goes to generate_not.
      if (operand.is(Kind::Like)) return generate_like(g, "LIKE", operand.get<Kind::Like>(), true);
      if (operand.is(Kind::ILike)) return generate_like(g, "ILIKE", operand.get<Kind::ILike>(), true);
      return generate_not(g, e.get<Kind::Not>());
    }
    case Kind::Xor:
      return generate_xor(g, e.get<Kind::Xor>());
    case Kind::IntDiv:
      return generate_int_div(g, e.get<Kind::IntDiv>());
    case Kind::JSONBContains:
      return generate_jsonb_contains(g, e.get<Kind::JSONBContains>());

    // Conditionals.
    case Kind::Case:
      return generate_case(g, e.get<Kind::Case>());
    case Kind::IfFunc:
      return generate_if_func(g, e.get<Kind::IfFunc>());
    case Kind::Nvl:
      return generate_nvl(g, e.get<Kind::Nvl>());
    case Kind::Nvl2:
      return generate_nvl2(g, e.get<Kind::Nvl2>());
    case Kind::Nullif:
      return generate_nullif(g, e.get<Kind::Nullif>());
    case Kind::Decode:
      return generate_decode(g, e.get<Kind::Decode>());
    case Kind::DecodeCase:
      return generate_decode_case(g, e.get<Kind::DecodeCase>());
    case Kind::EqualNull:
      return generate_equal_null(g, e.get<Kind::EqualNull>());

    // Predicates.
    case Kind::Is:
      return generate_is(g, e.get<Kind::Is>());
    case Kind::IsNull:
      return generate_is_null(g, e.get<Kind::IsNull>());
    case Kind::IsTrue:
      return generate_is_true(g, e.get<Kind::IsTrue>());
    case Kind::IsFalse:
      return generate_is_false(g, e.get<Kind::IsFalse>());
    case Kind::Between:
      return generate_between(g, e.get<Kind::Between>());
    case Kind::Exists:
      return generate_exists(g, e.get<Kind::Exists>());
    case Kind::Any:
      // ANY and ALL have the same shape, so the keyword is the only difference between the two
      // calls.
      return generate_quantified_expr(g, "ANY", e.get<Kind::Any>());
    case Kind::All:
      return generate_quantified_expr(g, "ALL", e.get<Kind::All>());
    case Kind::SimilarTo:
      return generate_similar_to(g, e.get<Kind::SimilarTo>());
    case Kind::RegexpILike:
      return generate_regexp_i_like(g, e.get<Kind::RegexpILike>());
    case Kind::MemberOf:
      return generate_member_of(g, e.get<Kind::MemberOf>());
    case Kind::Overlaps:
      return generate_overlaps(g, e.get<Kind::Overlaps>());

    // Grouping, names and small forms.
    case Kind::Paren:
      return generate_paren(g, e.get<Kind::Paren>());
    case Kind::Annotated:
      return write_with_comments(g, e.get<Kind::Annotated>());
    case Kind::Alias:
      return generate_alias(g, e.get<Kind::Alias>());
    case Kind::Tuple:
      return generate_tuple(g, e.get<Kind::Tuple>());
    case Kind::Dot:
      return generate_dot(g, e.get<Kind::Dot>());
    case Kind::NamedArgument:
      return generate_named_argument(g, e.get<Kind::NamedArgument>());
    case Kind::Lambda:
      return generate_lambda(g, e.get<Kind::Lambda>());
    case Kind::Variadic:
      return generate_variadic_keyword(g, e.get<Kind::Variadic>());
    case Kind::Kill:
      return generate_kill(g, e.get<Kind::Kill>());
    case Kind::DefaultColumnConstraint:
      return generate_default_constraint(g, e.get<Kind::DefaultColumnConstraint>());
    case Kind::StorageProperty:
      return generate_storage_property(g, e.get<Kind::StorageProperty>());
    case Kind::ViewParameter:
      return generate_view_parameter(g, e.get<Kind::ViewParameter>());

    // Literals of time.
    case Kind::Interval:
      return generate_interval(g, e.get<Kind::Interval>());
    case Kind::DateAdd:
      // DateAdd and DateSub share a writer, and the function name passed in is what tells it the
      // direction.
      return generate_date_add_sub(g, e.get<Kind::DateAdd>(), "DATE_ADD");
    case Kind::DateSub:
      return generate_date_add_sub(g, e.get<Kind::DateSub>(), "DATE_SUB");

    // Types and casts.
    case Kind::DataType:
      return generate_data_type(g, e.get<Kind::DataType>());
    case Kind::Cast:
      return generate_cast(g, e.get<Kind::Cast>());
    case Kind::TryCast:
      return generate_try_cast(g, e.get<Kind::TryCast>());
    case Kind::SafeCast:
      return generate_safe_cast(g, e.get<Kind::SafeCast>());
    case Kind::Convert:
      return generate_convert(g, e.get<Kind::Convert>());
    case Kind::JSONCast:
      return generate_json_cast(g, e.get<Kind::JSONCast>());
    case Kind::ToDouble:
      return generate_to_double(g, e.get<Kind::ToDouble>());
    case Kind::CastToStrType:
      return generate_cast_to_str_type(g, e.get<Kind::CastToStrType>());

    // Fixed words and ranking calls.
    case Kind::CurrentDate:
      // Written without parentheses, which is why it does not use word_call. CurrentTime and
      // CurrentTimestamp have no arm in this switch and are left to the shared call forms in the
      // default arm.
      write_keyword(g, "CURRENT_DATE");
      return {};
    case Kind::RowNumber:
      // For targets with this flag the name goes out through plain write, in lower case as spelled
      // here, and not as a keyword. The parentheses are part of the literal, so the arm returns
      // without calling word_call.
      if (f.lowercase_row_number) {
        write(g, "row_number()");
        return {};
      }
      return word_call(g, "ROW_NUMBER");
    case Kind::Random:
      return word_call(g, "RANDOM");
    case Kind::Pi:
      return word_call(g, "PI");
    case Kind::Rank:
      // The arguments and the ordering are passed separately because a ranking call can hold
      // either one. PercentRank and CumeDist follow the same pattern, while DenseRank has a writer
      // that takes its whole record.
      return generate_rank_call(g, "RANK", e.get<Kind::Rank>().args, e.get<Kind::Rank>().order_by);
    case Kind::PercentRank:
      return generate_rank_call(g, "PERCENT_RANK", e.get<Kind::PercentRank>().args,
                                e.get<Kind::PercentRank>().order_by);
    case Kind::CumeDist:
      return generate_rank_call(g, "CUME_DIST", e.get<Kind::CumeDist>().args,
                                e.get<Kind::CumeDist>().order_by);
    case Kind::DenseRank:
      return generate_dense_rank(g, e.get<Kind::DenseRank>());

    case Kind::Function:
      return generate_function(g, e.get<Kind::Function>());
    case Kind::Array:
      return generate_array(g, e.get<Kind::Array>());
    case Kind::DPipe:
      return generate_dpipe(g, e.get<Kind::DPipe>());
    case Kind::Transaction:
      return generate_transaction(g, e.get<Kind::Transaction>());
    case Kind::PivotAlias:
      return generate_pivot_alias(g, e.get<Kind::PivotAlias>());
    case Kind::HistoricalData:
      return generate_historical_data(g, e.get<Kind::HistoricalData>());
    case Kind::JSONPath:
      return generate_json_path(g, e.get<Kind::JSONPath>());
    case Kind::Log:
      return generate_log(g, e.get<Kind::Log>());
    case Kind::Where:
      return generate_where(g, e.get<Kind::Where>());
    case Kind::Heredoc:
      return generate_heredoc(g, e.get<Kind::Heredoc>());
    case Kind::Changes:
      return generate_changes(g, e.get<Kind::Changes>());
    case Kind::Version:
      return generate_version(g, e.get<Kind::Version>());
    case Kind::Limit:
      return generate_limit(g, e.get<Kind::Limit>());
    case Kind::Fetch:
      return generate_fetch(g, e.get<Kind::Fetch>());
    case Kind::Values:
      return generate_values(g, e.get<Kind::Values>());
    case Kind::AtTimeZone:
      return generate_at_time_zone(g, e.get<Kind::AtTimeZone>());
    case Kind::FromTimeZone:
      return generate_from_time_zone(g, e.get<Kind::FromTimeZone>());

    // Queries and their clauses.
    case Kind::Select:
      return generate_select(g, e.get<Kind::Select>());
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
      // The three operations are read through one common record, which does not say which of them
      // it is. The kind is therefore passed along to select the operation. SetOperation is a
      // separate kind with its own writer.
      return generate_set_operation_node(g, k, set_operation_record(e));
    case Kind::SetOperation:
      return generate_set_operation(g, e.get<Kind::SetOperation>());
    case Kind::Subquery:
      return generate_subquery(g, e.get<Kind::Subquery>());
    case Kind::StringAgg:
      return generate_string_agg(g, e.get<Kind::StringAgg>());
    case Kind::GroupConcat:
      return generate_group_concat(g, e.get<Kind::GroupConcat>());
    case Kind::PartitionByProperty:
      return generate_partition_by_property(g, e.get<Kind::PartitionByProperty>());
    case Kind::PartitionByRangePropertyDynamic:
      return generate_partition_by_range_dynamic(g, e.get<Kind::PartitionByRangePropertyDynamic>());
    case Kind::Vertica:
      return generate_vertica(g, e.get<Kind::Vertica>());
    case Kind::Connect:
      return generate_connect(g, e.get<Kind::Connect>());
    case Kind::Lock:
      return generate_lock(g, e.get<Kind::Lock>());
    case Kind::From:
      return generate_from(g, e.get<Kind::From>());
    case Kind::Table:
      return generate_table(g, e.get<Kind::Table>());
    case Kind::JoinedTable:
      return generate_joined_table(g, e.get<Kind::JoinedTable>());
    case Kind::Apply:
      return generate_apply(g, e.get<Kind::Apply>());
    case Kind::Ordered:
      return generate_ordered(g, e.get<Kind::Ordered>());
    case Kind::WithFill:
      return generate_with_fill(g, e.get<Kind::WithFill>());
    case Kind::SortBy:
      return generate_sort_by(g, e.get<Kind::SortBy>());
    case Kind::ClusterBy:
      return generate_cluster_by(g, e.get<Kind::ClusterBy>());
    case Kind::DistributeBy:
      return generate_distribute_by(g, e.get<Kind::DistributeBy>());
    case Kind::ClusterByColumnsProperty:
      return generate_cluster_by_columns_property(g, e.get<Kind::ClusterByColumnsProperty>());
    case Kind::Window:
      return generate_window(g, e.get<Kind::Window>());
    case Kind::WindowSpec:
      return generate_window(g, e.get<Kind::WindowSpec>());
    case Kind::WindowFunction:
      return generate_window_function(g, e.get<Kind::WindowFunction>());
    case Kind::GroupBy:
      return generate_group_by(g, e.get<Kind::GroupBy>());
    case Kind::Group:
      return generate_group(g, e.get<Kind::Group>());
    case Kind::Cube:
      // CUBE, ROLLUP and GROUPING SETS differ only in the keyword given to the shared writer.
      return generate_grouping_construct(g, "CUBE", e.get<Kind::Cube>());
    case Kind::Rollup:
      return generate_grouping_construct(g, "ROLLUP", e.get<Kind::Rollup>());
    case Kind::GroupingSets:
      return generate_grouping_construct(g, "GROUPING SETS", e.get<Kind::GroupingSets>());
    case Kind::HavingMax:
      return generate_having_max(g, e.get<Kind::HavingMax>());
    case Kind::Having:
      return generate_having(g, e.get<Kind::Having>());
    case Kind::Qualify:
      return generate_qualify(g, e.get<Kind::Qualify>());
    case Kind::NextValueFor:
      return generate_next_value_for(g, e.get<Kind::NextValueFor>());
    case Kind::ReplacePartition:
      return generate_replace_partition(g, e.get<Kind::ReplacePartition>());
    case Kind::WithDataProperty:
      return generate_with_data_property(g, e.get<Kind::WithDataProperty>());
    case Kind::WithSchemaBindingProperty:
      return generate_with_schema_binding_property(g, e.get<Kind::WithSchemaBindingProperty>());
    case Kind::Offset:
      return generate_offset(g, e.get<Kind::Offset>());
    case Kind::LimitOptions:
      return generate_limit_options(g, e.get<Kind::LimitOptions>());
    case Kind::RecursiveWithSearch:
      return generate_recursive_with_search(g, e.get<Kind::RecursiveWithSearch>());
    case Kind::Hint:
      return generate_hint(g, e.get<Kind::Hint>());
    case Kind::WithTableHint:
      return generate_with_table_hint(g, e.get<Kind::WithTableHint>());
    case Kind::TableSample:
      return generate_table_sample(g, e.get<Kind::TableSample>());
    case Kind::SampleProperty:
      return generate_sample_property(g, e.get<Kind::SampleProperty>());
    case Kind::Count:
      return generate_count(g, e.get<Kind::Count>());
    case Kind::Filter:
      return generate_filter(g, e.get<Kind::Filter>());
    case Kind::In:
      return generate_in(g, e.get<Kind::In>());
    case Kind::Like:
      // The false marks a LIKE that is not negated. The negated form is reached from the Not arm
      // above with true, so a change to how LIKE is written affects both paths.
      return generate_like(g, "LIKE", e.get<Kind::Like>(), false);
    case Kind::ILike:
      return generate_like(g, "ILIKE", e.get<Kind::ILike>(), false);
    case Kind::NullSafeEq:
      // Both null-safe comparisons use one writer, and the flag is true for the form that tests
      // for a difference.
      return generate_null_safe(g, e.get<Kind::NullSafeEq>(), false);
    case Kind::NullSafeNeq:
      return generate_null_safe(g, e.get<Kind::NullSafeNeq>(), true);
    case Kind::Unnest:
      return generate_unnest(g, e.get<Kind::Unnest>());
    case Kind::Lateral:
      return generate_lateral(g, e.get<Kind::Lateral>());
    case Kind::RowsFrom:
      return generate_rows_from(g, e.get<Kind::RowsFrom>());
    case Kind::Columns:
      return generate_columns(g, e.get<Kind::Columns>());
    case Kind::ArrayFilter:
      return generate_array_filter(g, e.get<Kind::ArrayFilter>());
    case Kind::NTile:
      return generate_ntile(g, e.get<Kind::NTile>());
    case Kind::NthValue:
      return generate_nth_value(g, e.get<Kind::NthValue>());
    case Kind::FirstValue:
      return generate_value_function(g, "FIRST_VALUE", e.get<Kind::FirstValue>());
    case Kind::LastValue:
      return generate_value_function(g, "LAST_VALUE", e.get<Kind::LastValue>());
    case Kind::AggregateFunction:
      return generate_aggregate_function(g, e.get<Kind::AggregateFunction>());
    case Kind::JSONSchema:
      return generate_json_schema(g, e.get<Kind::JSONSchema>());
    case Kind::JSONColumnDef:
      return generate_json_column_def(g, e.get<Kind::JSONColumnDef>());
    case Kind::MergeTreeTTL:
      return generate_merge_tree_ttl(g, e.get<Kind::MergeTreeTTL>());
    case Kind::Trim:
      return generate_trim(g, e.get<Kind::Trim>());
    case Kind::Substring:
      return generate_substring(g, e.get<Kind::Substring>());
    case Kind::Overlay:
      return generate_overlay(g, e.get<Kind::Overlay>());
    case Kind::TranslateCharacters:
      return generate_translate_characters(g, e.get<Kind::TranslateCharacters>());
    case Kind::DictRange:
      return generate_dict_range(g, e.get<Kind::DictRange>());
    case Kind::WithProcedureOptions:
      // Only the option list is passed on, so procedure options and ANALYZE options come out in
      // the same form although their node kinds differ.
      return generate_with_options(g, e.get<Kind::WithProcedureOptions>().expressions);
    case Kind::AnalyzeWith:
      return generate_with_options(g, e.get<Kind::AnalyzeWith>().expressions);
    case Kind::WithOperator:
      return generate_with_operator(g, e.get<Kind::WithOperator>());
    case Kind::Unpivot:
      return generate_unpivot(g, e.get<Kind::Unpivot>());
    case Kind::UnpivotColumns:
      return generate_unpivot_columns(g, e.get<Kind::UnpivotColumns>());

    // Function forms written here.
    case Kind::ParseJson:
      return generate_parse_json(g, e.get<Kind::ParseJson>());
    case Kind::Initcap:
      // Replaces INITCAP by a regular expression with a lambda that is called for each word. For
      // hELLO, group 1 is h and group 2 is ELLO, which become H and ello and are joined into
      // Hello. Characters that \w does not match, such as spaces, stay as they are.
      if (f.initcap_by_regexp) {
        write_keyword(g, "REGEXP_REPLACE");
        write_char(g, '(');
        TW_CHECK(generate_guarded(g, e.get<Kind::Initcap>().this_));
        // The doubled backslashes are C++ escapes, so the SQL text holds \w with a single one. The
        // literal begins with the comma after the argument and ends with the parenthesis opened
        // above, so the pieces must be kept in step.
        write(g, ", '(\\w)(\\w*)', x -> UPPER(x[1]) || LOWER(x[2]))");
        return {};
      }
      return generate_unary_call(g, "INITCAP", e.get<Kind::Initcap>().this_);
    case Kind::ArrayCompact:
      // Drops the NULL elements with a filter where this flag is set. The list [1, NULL, 2] keeps
      // 1 and 2. NOT binds more loosely than IS NULL in SQL, so the condition reads as NOT (_u IS
      // NULL) without extra parentheses.
      if (f.array_compact_by_filter) {
        write(g, "LIST_FILTER(");
        TW_CHECK(generate_guarded(g, e.get<Kind::ArrayCompact>().this_));
        write(g, ", _u -> NOT _u IS NULL)");
        return {};
      }
      return generate_unary_call(g, "ARRAY_COMPACT", e.get<Kind::ArrayCompact>().this_);
    case Kind::Greatest:
      // Greatest and Least are written under these fixed names, whereas Coalesce below may keep
      // the name recorded with its node.
      return variadic<Kind::Greatest>(g, e, "GREATEST");
    case Kind::Least:
      return variadic<Kind::Least>(g, e, "LEAST");
    case Kind::Coalesce:
      return variadic_original<Kind::Coalesce>(g, e, "COALESCE");
    case Kind::ArrayConcat:
      return variadic<Kind::ArrayConcat>(g, e, "ARRAY_CONCAT");
    case Kind::ArrayIntersect:
      // Uses the variant that prefers the recorded name, so ARRAY_INTERSECT appears only when the
      // node carries none. ArrayConcat above has its name fixed.
      return variadic_original<Kind::ArrayIntersect>(g, e, "ARRAY_INTERSECT");
    case Kind::ArrayZip:
      return variadic<Kind::ArrayZip>(g, e, "ARRAYS_ZIP");
    case Kind::MapConcat:
      return variadic<Kind::MapConcat>(g, e, "MAP_CONCAT");
    case Kind::JsonArray:
      return variadic<Kind::JsonArray>(g, e, "JSON_ARRAY");

    // Typed function nodes with forms of their own.
    case Kind::Extract:
      return generate_extract(g, e.get<Kind::Extract>());
    case Kind::DateTrunc:
      return generate_date_trunc(g, e.get<Kind::DateTrunc>());
    case Kind::TimestampTrunc:
      // Shares the DateTrunc writer although the record type is different, so a change to
      // generate_date_trunc has to suit both kinds.
      return generate_date_trunc(g, e.get<Kind::TimestampTrunc>());
    case Kind::LastDay:
      return generate_last_day(g, e.get<Kind::LastDay>());
    case Kind::DateDiff:
      return generate_date_diff(g, e.get<Kind::DateDiff>());
    case Kind::Ceil:
      return generate_ceil(g, e.get<Kind::Ceil>());
    case Kind::Floor:
      return generate_floor(g, e.get<Kind::Floor>());
    case Kind::Round:
      return generate_round(g, e.get<Kind::Round>());
    case Kind::Power:
      return generate_power(g, e.get<Kind::Power>());
    case Kind::ModFunc:
      return generate_mod_func(g, e.get<Kind::ModFunc>());
    case Kind::Sqrt:
      return generate_unary_function(g, "SQRT", e.get<Kind::Sqrt>().this_);
    case Kind::Cbrt:
      return generate_unary_function(g, "CBRT", e.get<Kind::Cbrt>().this_);
    case Kind::SafeAdd:
      // The word passed here is only the operation, as it is for subtraction and multiplication.
      // SafeDivide goes to a different helper and passes its full function name, so the two styles
      // must not be mixed.
      return generate_safe_arithmetic(g, "ADD", e.get<Kind::SafeAdd>().this_,
                                      e.get<Kind::SafeAdd>().expression);
    case Kind::SafeSubtract:
      return generate_safe_arithmetic(g, "SUBTRACT", e.get<Kind::SafeSubtract>().this_,
                                      e.get<Kind::SafeSubtract>().expression);
    case Kind::SafeMultiply:
      return generate_safe_arithmetic(g, "MULTIPLY", e.get<Kind::SafeMultiply>().this_,
                                      e.get<Kind::SafeMultiply>().expression);
    case Kind::SafeDivide:
      return generate_binary_function(g, "SAFE_DIVIDE", e.get<Kind::SafeDivide>().this_,
                                      e.get<Kind::SafeDivide>().expression);
    case Kind::StrPosition:
      return generate_str_position(g, e.get<Kind::StrPosition>());
    case Kind::ApproxDistinct:
      // The two approximate counts share a writer, and the flag tells it which kind the node came
      // from.
      return generate_approx_distinct(g, e.get<Kind::ApproxDistinct>(), false);
    case Kind::ApproxCountDistinct:
      return generate_approx_distinct(g, e.get<Kind::ApproxCountDistinct>(), true);
    case Kind::JSONTable:
      return generate_json_table(g, e.get<Kind::JSONTable>());
    case Kind::JSONValue:
      return generate_json_value(g, e.get<Kind::JSONValue>());
    case Kind::JSONArray:
      return generate_json_array(g, e.get<Kind::JSONArray>());
    case Kind::JSONExtract:
      return generate_json_extract(g, e.get<Kind::JSONExtract>());
    case Kind::Subscript:
      return generate_subscript(g, e.get<Kind::Subscript>());
    case Kind::ArraySlice:
      return generate_array_slice(g, e.get<Kind::ArraySlice>());
    case Kind::ArrayAgg:
      return generate_array_agg(g, e.get<Kind::ArrayAgg>());
    case Kind::CombinedParameterizedAgg:
      return generate_combined_parameterized_agg(g, e.get<Kind::CombinedParameterizedAgg>());
    case Kind::Collation:
      return generate_collation(g, e.get<Kind::Collation>());
    case Kind::Anonymous:
      // Anonymous, AnonymousAggFunc, CombinedAggFunc and JoinHint all go through this one writer,
      // so a change to it affects aggregates and join hints as well as plain calls.
      return generate_anonymous_function(g, e.get<Kind::Anonymous>());
    case Kind::AnonymousAggFunc:
      return generate_anonymous_function(g, e.get<Kind::AnonymousAggFunc>());
    case Kind::CombinedAggFunc:
      return generate_anonymous_function(g, e.get<Kind::CombinedAggFunc>());
    case Kind::JoinHint:
      return generate_anonymous_function(g, e.get<Kind::JoinHint>());
    case Kind::Schema:
      return generate_schema(g, e.get<Kind::Schema>());
    case Kind::Pseudocolumn:
      return generate_pseudocolumn(g, e.get<Kind::Pseudocolumn>());
    case Kind::Prior:
      return generate_prefix_keyword(g, "PRIOR", e.get<Kind::Prior>().this_);
    case Kind::ConnectByRoot:
      return generate_prefix_keyword(g, "CONNECT_BY_ROOT", e.get<Kind::ConnectByRoot>().this_);

    // Regular expressions with source-dialect options have no verified
    // mapping except into HANA.
    case Kind::RegexpLike:
    // The whole expression is passed on, not a record, because the five kinds share this one call.
    // The regexp writer has to tell them apart by the node's kind.
    case Kind::RegexpReplace:
    case Kind::RegexpExtract:
    case Kind::RegexpInstr:
    case Kind::RegexpCount:
      return generate_regexp(g, e);

    // Kinds that have no SQL form in any target.
    case Kind::PreWhere:
    // These kinds are listed by name so that they do not fall to the default arm, where a shared
    // call form might write them or the error would say not implemented. Moving a kind out of this
    // list therefore changes its result even if no new arm is added.
    case Kind::Stream:
    case Kind::UsingData:
    case Kind::XmlNamespace:
    case Kind::LateralView:
    case Kind::Over:
    case Kind::CurrentTimestampLTZ:
    case Kind::DateFromUnixDate:
    case Kind::UnixDate:
    case Kind::UnixSeconds:
    case Kind::UnixMillis:
    case Kind::UnixMicros:
    case Kind::UnixToTimeStr:
    case Kind::DateToDi:
    case Kind::DiToDate:
    case Kind::TsOrDiToDi:
    case Kind::TsOrDsToDatetime:
    case Kind::TsOrDsToTimestamp:
    case Kind::YearOfWeek:
    case Kind::YearOfWeekIso:
    case Kind::BitwiseCount:
    case Kind::ArrayUniqueAgg:
    case Kind::BoolXorAgg:
    case Kind::ByteLength:
    case Kind::Hex:
    case Kind::LowerHex:
    case Kind::Unicode:
    case Kind::IsNan:
    case Kind::IsInf:
    case Kind::DayOfWeekIso:
    case Kind::TimeStrToUnix:
    case Kind::SessionUser:
    case Kind::SHA:
    case Kind::SHA1Digest:
    case Kind::ExplodingGenerateSeries:
    case Kind::ToArray:
    case Kind::StarMap:
    case Kind::HexStringExpr:
    case Kind::AutoIncrementColumnConstraint:
    case Kind::CommentColumnConstraint:
    case Kind::Pad:
    case Kind::Int64:
    case Kind::StringFunc:
    // Kind names that differ only in letter case are separate kinds. JSONObject ends here, while
    // JsonObject has a writer further down. Ntile and NTile are split in the same way, so the
    // exact spelling matters when an arm is moved or added.
    case Kind::JSONObject:
    case Kind::JSONBExtract:
    case Kind::JSONBool:
    case Kind::MD5NumberLower64:
    case Kind::MD5NumberUpper64:
    case Kind::Ntile:
    case Kind::ReturnStmt:
      // The Status comes from the reporting helper and is returned unchanged, so this arm does not
      // itself decide whether the whole generation stops.
      return report_unsupported(g, "unsupported expression");

    // Statements: DML, session and utility.
    case Kind::Insert:
      return generate_insert(g, e.get<Kind::Insert>());
    case Kind::Update:
      return generate_update(g, e.get<Kind::Update>());
    case Kind::Delete:
      return generate_delete(g, e.get<Kind::Delete>());
    case Kind::Merge:
      return generate_merge(g, e.get<Kind::Merge>());
    case Kind::Whens:
      return generate_whens(g, e.get<Kind::Whens>());
    case Kind::When:
      return generate_merge_when(g, e.get<Kind::When>());
    case Kind::Copy:
      return generate_copy(g, e.get<Kind::Copy>());
    case Kind::LoadData:
      return generate_load_data(g, e.get<Kind::LoadData>());
    case Kind::Export:
      return generate_export(g, e.get<Kind::Export>());
    case Kind::OrderBy:
      return generate_order_by(g, e.get<Kind::OrderBy>());
    case Kind::Join:
      return generate_join(g, e.get<Kind::Join>());
    case Kind::With:
      return generate_with(g, e.get<Kind::With>());
    case Kind::Returning:
      return generate_returning(g, e.get<Kind::Returning>());
    case Kind::Show:
      return generate_show(g, e.get<Kind::Show>());
    case Kind::Describe:
      return generate_describe(g, e.get<Kind::Describe>());
    case Kind::Grant:
      return generate_grant(g, e.get<Kind::Grant>());
    case Kind::Revoke:
      return generate_revoke(g, e.get<Kind::Revoke>());
    case Kind::Commit:
      return generate_commit(g, e.get<Kind::Commit>());
    case Kind::Rollback:
      return generate_rollback(g, e.get<Kind::Rollback>());
    case Kind::SetStatement:
      return generate_set_statement(g, e.get<Kind::SetStatement>());
    case Kind::Analyze:
      return generate_analyze(g, e.get<Kind::Analyze>());
    case Kind::AnalyzeHistogram:
      return generate_analyze_histogram(g, e.get<Kind::AnalyzeHistogram>());
    case Kind::AnalyzeDelete:
      return generate_analyze_delete(g, e.get<Kind::AnalyzeDelete>());
    case Kind::AnalyzeStatistics:
      return generate_analyze_statistics(g, e.get<Kind::AnalyzeStatistics>());
    case Kind::AnalyzeValidate:
      return generate_analyze_validate(g, e.get<Kind::AnalyzeValidate>());
    case Kind::SetItem:
      return generate_set_item_node(g, e.get<Kind::SetItem>());
    case Kind::QueryBand:
      return generate_query_band(g, e.get<Kind::QueryBand>());
    case Kind::TryCatch:
      return generate_try_catch(g, e.get<Kind::TryCatch>());
    case Kind::Call:
      return generate_call(g, e.get<Kind::Call>());
    case Kind::Declare:
      return generate_declare(g, e.get<Kind::Declare>());
    case Kind::Prepare:
      return generate_prepare(g, e.get<Kind::Prepare>());
    case Kind::Execute:
      return generate_execute(g, e.get<Kind::Execute>());
    case Kind::SplitTable:
      return generate_split_table(g, e.get<Kind::SplitTable>());
    case Kind::FlashbackTable:
      return generate_flashback_table(g, e.get<Kind::FlashbackTable>());
    case Kind::TruncateTable:
      return generate_truncate_table(g, e.get<Kind::TruncateTable>());
    case Kind::Pragma:
      return generate_pragma(g, e.get<Kind::Pragma>());
    case Kind::Refresh:
      return generate_refresh(g, e.get<Kind::Refresh>());
    case Kind::Clone:
      return generate_clone(g, e.get<Kind::Clone>());
    case Kind::Install:
      return generate_install(g, e.get<Kind::Install>());

    // Function and property forms of the statement area.
    case Kind::MatchRecognize:
      return generate_match_recognize(g, e.get<Kind::MatchRecognize>());
    case Kind::JsonExtract:
      // The four kinds spelled with Json here share a path writer and differ by function name.
      // JSONExtract and JSONValue, in capitals, are other kinds with writers of their own in the
      // arms above.
      return generate_json_path_function(g, "JSON_EXTRACT", e.get<Kind::JsonExtract>());
    case Kind::JsonExtractScalar:
      return generate_json_path_function(g, "JSON_EXTRACT_SCALAR", e.get<Kind::JsonExtractScalar>());
    case Kind::JsonQuery:
      return generate_json_path_function(g, "JSON_QUERY", e.get<Kind::JsonQuery>());
    case Kind::JsonValue:
      return generate_json_path_function(g, "JSON_VALUE", e.get<Kind::JsonValue>());
    case Kind::JsonObject:
      return generate_json_object(g, e.get<Kind::JsonObject>());
    case Kind::JSONArrayAgg:
      return generate_json_array_agg(g, e.get<Kind::JSONArrayAgg>());
    case Kind::JSONObjectAgg:
      return generate_json_object_agg(g, e.get<Kind::JSONObjectAgg>());
    case Kind::ListAgg:
      return generate_list_agg(g, e.get<Kind::ListAgg>());
    case Kind::OverflowTruncateBehavior:
      return generate_overflow_truncate_behavior(g, e.get<Kind::OverflowTruncateBehavior>());
    case Kind::WithinGroup:
      return generate_within_group(g, e.get<Kind::WithinGroup>());
    case Kind::XMLTable:
      return generate_xml_table(g, e.get<Kind::XMLTable>());
    case Kind::Hierarchy:
      return generate_hierarchy(g, e.get<Kind::Hierarchy>());
    case Kind::ExecuteAsProperty:
      return generate_execute_as_property(g, e.get<Kind::ExecuteAsProperty>());
    case Kind::LockProperty:
      return generate_lock_property(g, e.get<Kind::LockProperty>());
    case Kind::LockingProperty:
      return generate_locking_property(g, e.get<Kind::LockingProperty>());
    case Kind::MergeBlockRatioProperty:
      return generate_merge_block_ratio_property(g, e.get<Kind::MergeBlockRatioProperty>());
    case Kind::PartitionByTruncate:
      return generate_partition_by_truncate(g, e.get<Kind::PartitionByTruncate>());
    case Kind::TruncFunc:
      return generate_trunc_func(g, e.get<Kind::TruncFunc>());
    case Kind::MatchAgainst:
      return generate_match_against(g, e.get<Kind::MatchAgainst>());

    // Text and epoch conversions to points in time.
    case Kind::StrToTime:
      return generate_str_to_time(g, e.get<Kind::StrToTime>());
    case Kind::StrToDate:
      return generate_str_to_date(g, e.get<Kind::StrToDate>());
    case Kind::StrToUnix:
      return generate_str_to_unix(g, e.get<Kind::StrToUnix>());
    case Kind::UnixToTime:
      return generate_unix_to_time(g, e.get<Kind::UnixToTime>());
    case Kind::IntervalOp:
      return generate_interval_op(g, e.get<Kind::IntervalOp>());

    // Routines and the property writers DDL shares.
    case Kind::CreateFunction:
      return generate_create_function(g, e.get<Kind::CreateFunction>());
    case Kind::CreateProcedure:
      return generate_create_procedure(g, e.get<Kind::CreateProcedure>());
    case Kind::RollupProperty:
      return generate_rollup_property(g, e.get<Kind::RollupProperty>());
    case Kind::XMLElement:
      return generate_xml_element(g, e.get<Kind::XMLElement>());
    case Kind::WithSystemVersioningProperty:
      return generate_with_system_versioning_property(g, e.get<Kind::WithSystemVersioningProperty>());
    case Kind::DataDeletionProperty:
      return generate_data_deletion_property(g, e.get<Kind::DataDeletionProperty>());
    case Kind::PartitionBoundSpec:
      return generate_partition_bound_spec(g, e.get<Kind::PartitionBoundSpec>());
    case Kind::QueryTransform:
      return generate_query_transform(g, e.get<Kind::QueryTransform>());
    case Kind::MultitableInserts:
      return generate_multitable_inserts(g, e.get<Kind::MultitableInserts>());
    case Kind::ConditionalInsert:
      return generate_conditional_insert(g, e.get<Kind::ConditionalInsert>());
    case Kind::TableArgument:
      return generate_table_argument(g, e.get<Kind::TableArgument>());
    case Kind::Property:
      return generate_property(g, e.get<Kind::Property>());

    // The shared forms answer with an optional Status. An engaged one means that the kind was
    // recognized and is returned even if it holds an error, so a failed argument is not reported
    // as a missing writer.
    default:
      // Kinds written by one of the shared call forms.
      if (auto written = generate_generic_function(g, e)) return std::move(*written);
      // Reached only when the shared forms returned an empty optional, which means that neither an
      // arm above nor a shared form claims the kind.
      return not_implemented_error(k);
  }
}

}  // namespace tarnwick
