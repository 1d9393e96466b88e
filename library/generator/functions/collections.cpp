// Structs, maps, lists and the array calls with forms of their own:
// STRUCT by target (OBJECT_CONSTRUCT, a brace literal, value AS name), named
// structs, MAP(...), MAP[...] / MAP {...}, STR_TO_MAP, field access, LIST,
// GET, AT, slices, ARRAY_SORT, ARRAY_SUM, comprehensions and FOR ... DO.
#include <string>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/writers.h"
#include "text.h"

namespace tarnwick {

namespace {

// The key of a struct field: its name, or "_<position>" for an unnamed one.
std::string struct_key(const std::optional<std::string>& name, std::size_t position) {
  // Positions count from zero, as the caller passes its loop index, so an unnamed second field
  // gets the key "_1".
  if (name) return *name;
  return concat("_", std::to_string(position));
}

}  // namespace

TW_WRITER(Struct) {
  const bool braces = g.s().struct_literal_braces;
  const StructForm form = g.f().struct_form;
  // OBJECT_CONSTRUCT wins when both settings are on, so the brace form is used only for targets
  // with another struct form. Fields {a: 1, unnamed 2} become OBJECT_CONSTRUCT('a', 1, '_1', 2) or
  // {'a': 1, '_1': 2}.
  if (form == StructForm::ObjectConstruct || braces) {
    const bool call = form == StructForm::ObjectConstruct;
    if (call) {
      write_keyword(g, "OBJECT_CONSTRUCT");
      write_char(g, '(');
    } else {
      write_char(g, '{');
    }
    for (std::size_t i = 0; i < n.fields_.size(); ++i) {
      if (i) write(g, ", ");
      const auto& [name, value] = n.fields_[i];
      write_escaped_string(g, struct_key(name, i));
      write(g, call ? ", " : ": ");
      TW_CHECK(generate_guarded(g, value));
    }
    write_char(g, call ? ')' : '}');
    return {};
  }
  write_keyword(g, "STRUCT");
  write_char(g, '(');
  for (std::size_t i = 0; i < n.fields_.size(); ++i) {
    if (i) write(g, ", ");
    const auto& [name, value] = n.fields_[i];
    if (!name) {
      // Only the value directly after the opening parenthesis is the call's first argument, so
      // later fields use the plain guarded writer. In the last branch below the name comes first,
      // so its value never stands in that place.
      TW_CHECK(i ? generate_guarded(g, value) : generate_first_argument(g, value));
    } else if (form == StructForm::ValueAsName) {
      TW_CHECK(i ? generate_guarded(g, value) : generate_first_argument(g, value));
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      write_field_name(g, *name);
    } else {
      // Every struct form other than ValueAsName that reaches this point puts the name first: a
      // field a with value 1 becomes "a AS 1" here and "1 AS a" in the branch above.
      write_field_name(g, *name);
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      TW_CHECK(generate_guarded(g, value));
    }
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(NamedStruct) {
  const bool as_struct = g.f().named_struct_as_struct;
  write_keyword(g, as_struct ? "STRUCT" : "NAMED_STRUCT");
  write_char(g, '(');
  for (std::size_t i = 0; i < n.pairs.size(); ++i) {
    if (i) write(g, ", ");
    const auto& [key, value] = n.pairs[i];
    // NAMED_STRUCT keeps the stored order of key and value, while STRUCT turns it round: the pair
    // ('a', 1) becomes NAMED_STRUCT('a', 1) or STRUCT(1 AS a).
    if (!as_struct) {
      TW_CHECK(generate_guarded(g, key));
      write(g, ", ");
      TW_CHECK(generate_guarded(g, value));
      continue;
    }
    TW_CHECK(generate_guarded(g, value));
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    const auto* literal = key.get_if<Kind::Literal>();
    const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
    // A string key has to change from a quoted literal into a name to stand after AS. A key of
    // another kind has no text to take and is written as an expression.
    if (text) {
      generate_name(g, text->_0, false);
    } else {
      TW_CHECK(generate_guarded(g, key));
    }
  }
  write_char(g, ')');
  return {};
}

namespace {

Status write_map_call(Generator& g, const std::vector<Expression>& keys,
                      const std::vector<Expression>& values) {
  // A key without a value (or the reverse) has no place in MAP(k, v, ...).
  if (keys.size() != values.size())
    return unsupported_for_dialect_error(g, "MAP with unequal key and value lists");
  // The two lists are interleaved: keys [a, b] with values [1, 2] give MAP(a, 1, b, 2). The size
  // check above runs before any output and also keeps values[i] within bounds. Two empty lists
  // give MAP().
  write_keyword(g, "MAP");
  write_char(g, '(');
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_guarded(g, keys[i]));
    write(g, ", ");
    TW_CHECK(generate_guarded(g, values[i]));
  }
  write_char(g, ')');
  return {};
}

}  // namespace

TW_WRITER(Map) { return write_map_call(g, n.keys, n.values); }

TW_WRITER(VarMap) { return write_map_call(g, n.keys, n.values); }

TW_WRITER(ToMap) {
  // A query as the operand stays a call around the SELECT and must be handled before the struct
  // test, which would reject it.
  if (n.this_.is(Kind::Select)) return generate_call(g, "MAP", {call_arg(n.this_)});
  const auto* entries = n.this_.get_if<Kind::Struct>();
  // Only a struct of entries spells a map literal: anything else would
  // come out as an empty map.
  if (!entries)
    return unsupported_for_dialect_error(g, "MAP literal over a value that is not a list of entries");
  const bool braces = g.f().map_literal_braces;
  write_keyword(g, "MAP");
  write(g, braces ? " {" : "[");
  for (std::size_t i = 0; i < entries->fields_.size(); ++i) {
    if (i) write(g, ", ");
    // Only the field's value is used and its name is ignored, because the map key sits inside the
    // value as the left side of a PropertyEQ. The entry k with value 1 becomes "MAP {k: 1}" or
    // "MAP[k => 1]".
    const Expression& value = std::get<1>(entries->fields_[i]);
    if (const auto* pair = value.get_if<Kind::PropertyEQ>()) {
      TW_CHECK(generate_guarded(g, pair->left));
      write(g, braces ? ": " : " => ");
      TW_CHECK(generate_guarded(g, pair->right));
    } else {
      TW_CHECK(generate_guarded(g, value));
    }
  }
  write_char(g, braces ? '}' : ']');
  return {};
}

TW_WRITER(StrToMap) {
  // The duplicate-key rule has no argument here.
  if (n.duplicate_resolution_callback) {
    return unsupported_for_dialect_error(g, "STR_TO_MAP with a duplicate-key callback");
  }
  if (!g.f().str_to_map_default_delimiters) {
    return generate_call(g, "STR_TO_MAP",
                         {call_arg(n.this_), call_arg(n.pair_delim), call_arg(n.key_value_delim)});
  }
  // With this flag both delimiters are always spelled out, so a call that gives neither becomes
  // STR_TO_MAP(x, ',', ':'). The arguments are positional, so a key-value delimiter given alone
  // still needs the ',' written before it.
  write_keyword(g, "STR_TO_MAP");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  write(g, ", ");
  if (n.pair_delim) {
    TW_CHECK(generate_guarded(g, *n.pair_delim));
  } else {
    write(g, "','");
  }
  write(g, ", ");
  if (n.key_value_delim) {
    TW_CHECK(generate_guarded(g, *n.key_value_delim));
  } else {
    write(g, "':'");
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(StructExtract) {
  // The call takes the field name as an escaped string, as in STRUCT_EXTRACT(s, 'a'). The dotted
  // form takes it as an identifier, as in s.a, so the identifier writer handles any quoting.
  if (g.f().struct_extract_call) {
    write_keyword(g, "STRUCT_EXTRACT");
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, n.this_));
    write(g, ", ");
    write_escaped_string(g, n.field.name);
    write_char(g, ')');
    return {};
  }
  TW_CHECK(generate_guarded(g, n.this_));
  write_char(g, '.');
  generate_identifier(g, n.field);
  return {};
}

TW_WRITER(List) {
  // A single SELECT makes this the query form, which needs parentheses even where lists are
  // written with brackets: LIST(SELECT ...) as against LIST[1, 2].
  const bool query = n.expressions.size() == 1 && n.expressions[0].is(Kind::Select);
  if (query || !g.f().list_brackets) return generate_call(g, "LIST", {}, n.expressions);
  write_keyword(g, "LIST");
  write_char(g, '[');
  TW_CHECK(generate_list(g, n.expressions));
  write_char(g, ']');
  return {};
}

TW_WRITER(Get) {
  write_keyword(g, "GET");
  write_space(g);
  TW_CHECK(generate_guarded(g, n.this_));
  if (n.target) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.target));
  }
  for (const Expression& p : n.properties) {
    write_space(g);
    TW_CHECK(generate_guarded(g, p));
  }
  return {};
}

TW_WRITER(AtIndex) {
  TW_CHECK(generate_guarded(g, n.this_));
  write_keyword(g, " AT ");
  return generate_guarded(g, n.expression);
}

TW_WRITER(Slice) {
  // Either bound may be missing, but the first colon is always written. Bounds 1 and 3 give "1:3",
  // no bounds give ":", and a step of 2 alone gives "::2", where the second colon keeps the step
  // from being read as the upper bound.
  if (n.this_) TW_CHECK(generate_guarded(g, *n.this_));
  write_char(g, ':');
  if (n.expression) TW_CHECK(generate_guarded(g, *n.expression));
  if (n.step) {
    write_char(g, ':');
    TW_CHECK(generate_guarded(g, *n.step));
  }
  return {};
}

TW_WRITER(ArraySort) {
  // ARRAY_SORT(a[, comparator]) sorts ascending with NULLs last: another
  // order has no argument here.
  if (n.desc || (n.nulls_first && *n.nulls_first)) {
    return unsupported_for_dialect_error(g, "ARRAY_SORT in descending order or with NULLs first");
  }
  // An explicit request for NULLs last passes the test above, since it matches what the call does
  // anyway.
  return generate_call(g, "ARRAY_SORT", {call_arg(n.this_), call_arg(n.comparator)});
}

TW_WRITER(ArraySum) {
  if (!g.f().array_sum_camel_case)
    return generate_call(g, "ARRAY_SUM", {call_arg(n.this_), call_arg(n.expression)});
  // A case-sensitive name, written as it stands.
  write(g, "arraySum(");
  // The name and parentheses are written by hand because the usual call writer could change the
  // letter case; only the arguments go through the shared routine.
  TW_CHECK(write_call_arguments(g, "arraySum", {call_arg(n.this_), call_arg(n.expression)}, nullptr));
  write_char(g, ')');
  return {};
}

TW_WRITER(Comprehension) {
  write_char(g, '[');
  TW_CHECK(generate_guarded(g, n.this_));
  write_keyword(g, " FOR ");
  TW_CHECK(generate_guarded(g, n.expression));
  // The optional parts have a fixed order: the position follows the loop variable, then come IN
  // and IF. With all of them present the result is [x FOR v, i IN xs IF c].
  if (n.position) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *n.position));
  }
  if (n.iterator) {
    write_keyword(g, " IN ");
    TW_CHECK(generate_guarded(g, *n.iterator));
  }
  if (n.condition) {
    write_keyword(g, " IF ");
    TW_CHECK(generate_guarded(g, *n.condition));
  }
  write_char(g, ']');
  return {};
}

TW_WRITER(ForIn) {
  write_keyword(g, "FOR ");
  TW_CHECK(generate_guarded(g, n.this_));
  write_keyword(g, " DO ");
  return generate_guarded(g, n.expression);
}

}  // namespace tarnwick
