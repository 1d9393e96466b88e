// Array literals, || chains, transactions, pivot aliases, historical-data
// clauses and JSON paths.
#include <string>
#include <vector>

#include "expressions/nodes/constructors.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/operators.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

// Null means "not a string literal", while a pointer to an empty string means the literal is there
// but has no text. The transaction and JSON path writers depend on that difference.
const std::string* string_literal_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(&lit->value);
  return s ? &s->_0 : nullptr;
}

// Gives the number as stored text, so it is written again in its own spelling without a
// conversion.
const std::string* number_literal_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  const auto* s = std::get_if<ast::Literal::Number>(&lit->value);
  return s ? &s->_0 : nullptr;
}

// Operands of a chain of || nodes, left to right.
void collect_dpipe_operands(const Expression& e, std::vector<const Expression*>& out) {
  // An explicit stack replaces recursion, so a long chain does not deepen the call stack.
  std::vector<const Expression*> work{&e};
  while (!work.empty()) {
    const Expression* x = work.back();
    work.pop_back();
    if (const auto* d = x->get_if<Kind::DPipe>()) {
      // The right side is pushed first so that the left side is popped first. For (a || b) || c
      // the stack yields a, b, c.
      work.push_back(&d->expression);
      work.push_back(&d->this_);
    } else {
      out.push_back(x);
    }
  }
}

// A null `e` gives false, so callers can pass an absent mark or name without testing it first.
bool is_identifier_named(const Expression* e, std::string_view name, bool ignore_case) {
  const auto* id = e ? e->get_if<Kind::Identifier>() : nullptr;
  if (!id) return false;
  return ignore_case ? word_equal(id->name, name) : id->name == name;
}

bool is_mode_word(const Expression* e) {
  return is_identifier_named(e, "DEFERRED", true) || is_identifier_named(e, "IMMEDIATE", true) ||
         is_identifier_named(e, "EXCLUSIVE", true);
}

// Letters and digits of any script, or "_": a JSON path key written bare.
bool is_bare_key(std::string_view key) {
  // The loop variable must be unsigned: bytes of 0x80 and above belong to non-ASCII characters and
  // pass, whereas as signed values they would be negative and fall under the ASCII test. An empty
  // key has no byte to fail on and counts as bare.
  for (unsigned char c : key) {
    if (c < 0x80 &&
        !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) {
      return false;
    }
  }
  return true;
}

}  // namespace

namespace {

// A struct can arrive as a Struct node or as an ordinary call named "struct". The two helpers
// below handle both shapes.
bool is_struct_call(const Expression& e) {
  const auto* f = e.get_if<Kind::Function>();
  return f && word_equal(f->name, "struct");
}

// The field names of a struct element when every field is named; empty
// otherwise.
std::vector<std::string> struct_field_names(const Expression& e) {
  // The result is all or nothing: STRUCT(1 AS a, 2 AS b) gives {a, b}, while STRUCT(1 AS a, 2)
  // gives an empty list. An element that is no struct gives an empty list too.
  std::vector<std::string> names;
  if (const auto* s = e.get_if<Kind::Struct>()) {
    for (const auto& [name, value] : s->fields_) {
      if (!name) return {};
      names.push_back(*name);
    }
  } else if (is_struct_call(e)) {
    for (const Expression& a : e.get<Kind::Function>().args) {
      const auto* alias = a.get_if<Kind::Alias>();
      if (!alias) return {};
      names.push_back(alias->alias.name);
    }
  }
  return names;
}

// `e` with its unnamed fields named after `names`, or a plain copy.
Expression with_field_names(const Expression& e, const std::vector<std::string>& names) {
  if (const auto* s = e.get_if<Kind::Struct>()) {
    bool unnamed = false;
    for (const auto& field : s->fields_) unnamed |= !std::get<0>(field).has_value();
    // Names are matched by position, so a struct with a different number of fields is copied as it
    // is, as is one with nothing left to name.
    if (s->fields_.size() != names.size() || !unnamed) return e;
    Rec<Kind::Struct> out;
    for (std::size_t k = 0; k < names.size(); ++k) {
      const auto& [name, value] = s->fields_[k];
      // A field's own name wins over the borrowed one. With the names {a, b}, a struct holding 3
      // and 4 AS c ends up with the fields a and c.
      out.fields_.emplace_back(name ? *name : names[k], value);
    }
    return Expression::make<Kind::Struct>(std::move(out));
  }
  if (is_struct_call(e)) {
    const auto& call = e.get<Kind::Function>();
    bool unnamed = false;
    for (const Expression& a : call.args) unnamed |= !a.is(Kind::Alias);
    if (call.args.size() != names.size() || !unnamed) return e;
    Rec<Kind::Function> out;
    // The call is rebuilt field by field because its arguments change, so any further field of the
    // record that must survive the naming has to be copied here as well.
    out.name = call.name;
    out.trailing_comments = call.trailing_comments;
    out.distinct = call.distinct;
    out.use_bracket_syntax = call.use_bracket_syntax;
    out.no_parens = call.no_parens;
    out.quoted = call.quoted;
    for (std::size_t k = 0; k < names.size(); ++k) {
      const Expression& a = call.args[k];
      if (a.is(Kind::Alias)) {
        out.args.push_back(a);
        continue;
      }
      Rec<Kind::Alias> alias;
      alias.this_ = a;
      alias.alias.name = names[k];
      out.args.push_back(Expression::make<Kind::Alias>(std::move(alias)));
    }
    return Expression::make<Kind::Function>(std::move(out));
  }
  return e;
}

}  // namespace

// Only the first element supplies names; if it is not fully named, the elements are copied
// unchanged. In [STRUCT(1 AS a, 2 AS b), STRUCT(3, 4)] the second becomes STRUCT(3 AS a, 4 AS b).
// Length and order stay the same, so the result can stand in for the input list.
std::vector<Expression> align_struct_field_names(const std::vector<Expression>& elements) {
  std::vector<Expression> out;
  out.reserve(elements.size());
  const std::vector<std::string> names =
      elements.empty() ? std::vector<std::string>{} : struct_field_names(elements.front());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    out.push_back(i == 0 || names.empty() ? elements[i] : with_field_names(elements[i], names));
  }
  return out;
}

// Two settings combine into four shapes: ARRAY[1, 2], ARRAY(1, 2), [1, 2] and (1, 2).
Status generate_array(Generator& g, const Rec<Kind::Array>& array) {
  std::vector<Expression> aligned;
  if (g.f().align_struct_array_fields && array.expressions.size() >= 2) {
    aligned = align_struct_field_names(array.expressions);
  }
  // An aligned list has at least two elements, so an empty one can only mean that no alignment was
  // done. `items` refers to one of the two vectors, which is why `aligned` is declared outside the
  // `if`.
  const auto& items = aligned.empty() ? array.expressions : aligned;
  if (!g.f().array_without_keyword) write_keyword(g, "ARRAY");
  const bool brackets = g.f().array_literal_brackets;
  write_char(g, brackets ? '[' : '(');
  // ARRAY(...) is written as a call.
  const bool call = !g.f().array_without_keyword && !brackets;
  TW_CHECK(call ? generate_argument_list(g, items) : generate_list(g, items));
  write_char(g, brackets ? ']' : ')');
  return {};
}

Status generate_dpipe(Generator& g, const Rec<Kind::DPipe>& dpipe) {
  switch (g.f().concat_form) {
    case ConcatForm::Call: {
      // The whole chain is flattened into one call, so a || b || c becomes CONCAT(a, b, c) and not
      // a nest of two-argument calls.
      std::vector<const Expression*> operands;
      collect_dpipe_operands(dpipe.this_, operands);
      collect_dpipe_operands(dpipe.expression, operands);
      write_keyword(g, "CONCAT");
      write_char(g, '(');
      for (std::size_t i = 0; i < operands.size(); ++i) {
        if (i) write(g, ", ");
        TW_CHECK(i ? generate_guarded(g, *operands[i]) : generate_first_argument(g, *operands[i]));
      }
      write_char(g, ')');
      return {};
    }
    case ConcatForm::OrWord:
      TW_CHECK(generate_leading_operand(g, &dpipe, dpipe.this_));
      write_space(g);
      write_keyword(g, "OR");
      write_space(g);
      return generate_guarded(g, dpipe.expression);
    case ConcatForm::Operator:
      break;
  }
  // A built operand (CONCAT('v', a < b) read as ||) is wrapped by precedence.
  {
    // The mark covers the left operand only; the enclosing block ends its life before the operator
    // and the right operand are written.
    const FirstArgumentMark leading(g, dpipe.this_.payload(), opens_call_arguments(g, &dpipe));
    TW_CHECK(generate_precedence_operand(g, Kind::DPipe, dpipe.this_, false));
  }
  write(g, " || ");
  return generate_precedence_operand(g, Kind::DPipe, dpipe.expression, true);
}

// The mark field carries three things: the word START, the word TRANSACTION, or the text of a WITH
// MARK clause as a string literal. A string reading START counts as the word.
Status generate_transaction(Generator& g, const Rec<Kind::Transaction>& t) {
  const Expression* mark = t.mark ? &*t.mark : nullptr;
  const std::string* mark_text = mark ? string_literal_text(*mark) : nullptr;
  if (is_identifier_named(mark, "START", false) || (mark_text && *mark_text == "START") ||
      g.f().start_transaction) {
    write_keyword(g, "START TRANSACTION");
    // ISOLATION of ISOLATION LEVEL ... is read as the name before the modes
    // (a transaction's own name has no place here).
    if (t.this_ && is_identifier_named(&*t.this_, "ISOLATION", true)) {
      write_space(g);
      write_keyword(g, "ISOLATION");
    }
    if (t.modes) {
      write_space(g);
      TW_CHECK(generate_guarded(g, *t.modes));
    }
    return {};
  }
  write_keyword(g, "BEGIN");
  const Expression* name = t.this_ ? &*t.this_ : nullptr;
  // A mode word goes between BEGIN and TRANSACTION, as in BEGIN IMMEDIATE TRANSACTION, whereas an
  // ordinary name follows TRANSACTION. is_mode_word is false for null, so `name` can be
  // dereferenced inside.
  if (is_mode_word(name)) {
    write_space(g);
    write_keyword(g, name->get<Kind::Identifier>().name);
  }
  // Without the word a following name or mode list (BEGIN ISOLATION LEVEL
  // ...) would read back as a block, so the word stays for those.
  const bool more_follows = (name && !is_mode_word(name)) || t.modes;
  // A plain BEGIN TRANSACTION shrinks to BEGIN where the target does not ask for the word, but
  // with the name t1 it stays BEGIN TRANSACTION t1.
  if ((is_identifier_named(mark, "TRANSACTION", false) || mark_text) &&
      (g.f().begin_transaction_word || more_follows)) {
    write_space(g);
    write_keyword(g, "TRANSACTION");
  }
  if (name && !is_mode_word(name)) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *name));
  }
  if (mark_text) {
    write_space(g);
    write_keyword(g, "WITH MARK");
    // A mark without text still writes WITH MARK, just with no description after it.
    if (!mark_text->empty()) {
      write_space(g);
      write_escaped_string(g, *mark_text);
    }
  }
  if (t.modes) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *t.modes));
  }
  return {};
}

Status generate_pivot_alias(Generator& g, const Rec<Kind::PivotAlias>& alias) {
  TW_CHECK(generate_guarded(g, alias.this_));
  write_space(g);
  write_keyword(g, "AS");
  write_space(g);
  // Where the target wants a name, a literal alias such as 'q1' or 2020 is written through
  // generate_name. Aliases that are not string or number literals are written as ordinary
  // expressions.
  if (g.f().pivot_alias_as_identifier) {
    if (const std::string* text = string_literal_text(alias.alias)) {
      generate_name(g, *text, false);
      return {};
    }
    if (const std::string* text = number_literal_text(alias.alias)) {
      generate_name(g, *text, true);
      return {};
    }
  }
  return generate_guarded(g, alias.alias);
}

// Writes the shape AT (TIMESTAMP => x), with the leading word from `this_` and the inner word from
// `kind`, both as SQL fragments.
Status generate_historical_data(Generator& g, const Rec<Kind::HistoricalData>& data) {
  if (const auto* id = data.this_.get_if<Kind::Identifier>()) {
    TW_CHECK(write_sql_fragment(g, id->name));
  } else {
    TW_CHECK(generate_guarded(g, data.this_));
  }
  write(g, " (");
  TW_CHECK(write_sql_fragment(g, data.kind));
  write(g, " => ");
  TW_CHECK(generate_guarded(g, data.expression));
  write_char(g, ')');
  return {};
}

// The path is collected in `text` and reaches the output only at the end, as a single SQL string.
// A root, the keys a and "b c" and the subscript 0 give '$.a."b c"[0]'.
Status generate_json_path(Generator& g, const Rec<Kind::JSONPath>& path) {
  std::string text;
  for (const Expression& step : path.expressions) {
    if (step.is(Kind::JSONPathRoot)) {
      text.push_back('$');
    } else if (const auto* key = step.get_if<Kind::JSONPathKey>()) {
      const std::string* name = string_literal_text(key->this_);
      if (!name) continue;
      // A path names no empty key: "$." is no path, and a quoted empty
      // member ("$.""") is refused where these paths are read.
      if (name->empty()) {
        TW_CHECK(refuse(g, "an empty JSON key in a JSON path"));
        // When the output ends in a comment at this point, the space keeps that comment apart from
        // the string written after the loop.
        if (g.output.ends_with("*/")) write_space(g);
      }
      text.push_back('.');
      if (is_bare_key(*name)) {
        text += *name;
      } else {
        // Quotes and backslashes inside a quoted key are escaped, so the
        // key cannot end its quotes early.
        text.push_back('"');
        for (char c : *name) {
          if (c == '"' || c == '\\') text.push_back('\\');
          text.push_back(c);
        }
        text.push_back('"');
      }
    } else if (const auto* sub = step.get_if<Kind::JSONPathSubscript>()) {
      if (const std::string* n = number_literal_text(sub->this_)) {
        text.push_back('[');
        text += *n;
        text.push_back(']');
      }
    } else {
      // Filters, slices, unions and the like: rendered apart over the same
      // settings; what they record is dropped.
      Generator nested = nested_generator(g);
      TW_CHECK(generate_guarded(nested, step));
      // The step is taken from the nested generator's own buffer because it has to become part of
      // the path string and not appear in front of it.
      text += nested.output;
    }
  }
  // This escaping covers the finished path as an SQL string and comes on top of the key escaping
  // above, so it must run once, after the last step.
  write_escaped_string(g, text);
  return {};
}

}  // namespace tarnwick
