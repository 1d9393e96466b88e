// The generic function call: a call by name that has no node kind of its
// own, with the per-name rewrites some targets need.
#include <cstdio>
#include <string>
#include <utility>

#include "expressions/node_text.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/call_name_case.h"
#include "generator/core/first_argument.h"
#include "generator/core/measure.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/sources.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/date_parts.h"
#include "generator/expressions/functions.h"
#include "generator/expressions/hana_functions.h"
#include "generator/expressions/operators.h"
#include "generator/expressions/tsql_dates.h"
#include "parser/core/features.h"
#include "text.h"
#include "tokens/text_functions.h"
#include "transforms/refusal.h"
#include "tree/subtree_queries.h"

namespace tarnwick {

namespace {

using Call = Rec<Kind::Function>;

Status arg(Generator& g, const Call& c, std::size_t i) { return generate_guarded(g, c.args[i]); }

// Arguments go through generate_argument_list, which treats the first one as opening the
// parenthesis; plain generate_list is kept for bracketed or operator-joined lists.
Status call_with(Generator& g, std::string_view keyword, const std::vector<Expression>& args) {
  write_keyword(g, keyword);
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, args));
  write_char(g, ')');
  return {};
}

// The returned pointer refers into the expression, so it is good only while that node lives. It is
// null both for a non-literal and for a literal of another kind, such as a number, so callers test
// it before use.
const std::string* string_literal_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(&lit->value);
  return s ? &s->_0 : nullptr;
}

// A word made only of letters, digits and underscores: safe to write as SQL.
bool is_plain_json_path(std::string_view text) {
  // An empty path counts as not plain, so the caller writes it as an ordinary argument and "::?"
  // is not left without a right side.
  if (text.empty()) return false;
  for (char c : text) {
    // Besides word characters the path punctuation $ . [ ] * passes, so a.b[0] is accepted, while
    // one space, quote or hyphen anywhere rejects the whole text.
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '$' || c == '.' || c == '[' || c == ']' || c == '*')) {
      return false;
    }
  }
  return true;
}

// The field type of a value in a typed ROW: read off the value's form.
std::string_view struct_field_type(const Expression& v) {
  if (const auto* lit = v.get_if<Kind::Literal>()) {
    using L = ast::Literal;
    if (const auto* n = std::get_if<L::Number>(&lit->value)) {
      // The decision rests on the spelling of the number, not its value: 10 gives INTEGER, 1.5 and
      // 1.0 give DOUBLE.
      return n->_0.find('.') != std::string::npos ? "DOUBLE" : "INTEGER";
    }
    if (std::holds_alternative<L::Date>(lit->value)) return "DATE";
    if (std::holds_alternative<L::Timestamp>(lit->value) || std::holds_alternative<L::Datetime>(lit->value)) {
      return "TIMESTAMP";
    }
    // String literals and the literal kinds not tested above all end here.
    return "VARCHAR";
  }
  if (v.is(Kind::Boolean)) return "BOOLEAN";
  if (const auto* fn = v.get_if<Kind::Function>()) {
    // A call has no known result type at this point, so only these few names are recognised and
    // any other call is typed VARCHAR.
    if (word_equal(fn->name, "NOW") || word_equal(fn->name, "CURRENT_TIMESTAMP")) return "TIMESTAMP";
    if (word_equal(fn->name, "CURRENT_DATE")) return "DATE";
    if (word_equal(fn->name, "STRUCT")) return "ROW";
    return "VARCHAR";
  }
  if (v.is(Kind::Array) || v.is(Kind::ArrayFunc)) return "ARRAY(VARCHAR)";
  if (v.is(Kind::Struct) || v.is(Kind::StructFunc)) return "ROW";
  return "VARCHAR";
}

// A field name as a string key: the alias, or "_<position>" without one.
// The name is escaped as any string literal, so it cannot end the string.
void write_struct_key(Generator& g, const ast::Alias* alias, std::size_t position) {
  if (alias) {
    write_escaped_string(g, alias->alias.name);
  } else {
    // The position is the caller's zero-based index over all arguments, so an unnamed third field
    // becomes _2 even when the first two have aliases.
    std::string key(1, '_');
    key += std::to_string(position);
    write_escaped_string(g, key);
  }
}

}  // namespace

// Writes STRUCT in the form the target wants. The object and brace forms put a key before each
// value and return inside the switch; the two ROW forms share the code after it. As a typed row,
// STRUCT(1 AS a, 2.5 AS b) becomes CAST(ROW(1, 2.5) AS ROW(a INTEGER, b DOUBLE)).
Status generate_struct_function(Generator& g, const Call& c) {
  const StructCallForm form = g.f().struct_call_form;
  // Strips the alias, since the field name is written separately or dropped. The explicit
  // reference return type keeps the lambda from copying a whole expression subtree.
  auto value_of = [](const Expression& arg) -> const Expression& {
    const auto* alias = arg.get_if<Kind::Alias>();
    return alias ? alias->this_ : arg;
  };
  switch (form) {
    case StructCallForm::ObjectConstruct:
    case StructCallForm::BraceLiteral: {
      const bool object = form == StructCallForm::ObjectConstruct;
      if (object) {
        write_keyword(g, "OBJECT_CONSTRUCT");
        write_char(g, '(');
      } else {
        write_char(g, '{');
      }
      for (std::size_t i = 0; i < c.args.size(); ++i) {
        if (i) write(g, ", ");
        write_struct_key(g, c.args[i].get_if<Kind::Alias>(), i);
        // OBJECT_CONSTRUCT takes keys and values as alternating arguments, while the brace literal
        // pairs them with a colon: ('a', 1) against {'a': 1}.
        write(g, object ? ", " : ": ");
        TW_CHECK(generate_guarded(g, value_of(c.args[i])));
      }
      write_char(g, object ? ')' : '}');
      return {};
    }
    case StructCallForm::TypedRow:
    case StructCallForm::Row:
      break;
  }
  bool all_named = true;
  for (const Expression& a : c.args) all_named = all_named && a.is(Kind::Alias);
  // One unnamed field is enough to fall back to a plain ROW, whose names are then lost. The
  // emptiness test is needed because all_named stays true for no arguments, which would otherwise
  // give a cast to an empty ROW type.
  const bool typed = form == StructCallForm::TypedRow && all_named && !c.args.empty();
  if (typed) {
    write_keyword(g, "CAST");
    write_char(g, '(');
  }
  write_keyword(g, "ROW");
  write_char(g, '(');
  for (std::size_t i = 0; i < c.args.size(); ++i) {
    if (i) write(g, ", ");
    // Only the value that directly follows the opening parenthesis takes the first-argument path;
    // the later ones are guarded as usual.
    TW_CHECK(i ? generate_guarded(g, value_of(c.args[i])) : generate_first_argument(g, value_of(c.args[i])));
  }
  write_char(g, ')');
  if (typed) {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    write_keyword(g, "ROW");
    write_char(g, '(');
    for (std::size_t i = 0; i < c.args.size(); ++i) {
      if (i) write(g, ", ");
      // This unchecked get relies on typed being true, which holds only when every argument is an
      // alias.
      const auto& alias = c.args[i].get<Kind::Alias>();
      generate_identifier(g, alias.alias);
      write_space(g);
      write_keyword(g, struct_field_type(alias.this_));
    }
    // Closes the field list and then the CAST opened before the values.
    write(g, "))");
  }
  return {};
}

namespace {

// The per-name rewrites; returns true when the rule wrote the call.
Result<bool> try_rewrite(Generator& g, const Call& c) {
  // Rules are tried from top to bottom and the first match writes the whole call, so order decides
  // where several flags are set. DATE_TRUNC with two arguments, for example, is named by three
  // rules. Each rule tests its flag, name and argument count before it writes, so a call that
  // matches none leaves the output untouched.
  const std::string_view name = c.name;
  const std::size_t n = c.args.size();
  const GeneratorFeatures& f = g.f();
  if (f.array_construct_compact_by_filter && word_equal(name, "ARRAY_CONSTRUCT_COMPACT")) {
    // ARRAY_CONSTRUCT_COMPACT(1, NULL) becomes LIST_FILTER([1, NULL], _u -> NOT _u IS NULL): the
    // list is built whole and the lambda then drops the nulls.
    write(g, "LIST_FILTER([");
    TW_CHECK(generate_list(g, c.args));
    write(g, "], _u -> NOT _u IS NULL)");
    return true;
  }
  // Only an array written directly as the argument is rebuilt: TO_VARIANT over [1, 2] gives
  // TO_VARIANT(ARRAY_CONSTRUCT(1, 2)). A column holding an array does not match and stays a plain
  // call.
  if (f.to_variant_array_construct && word_equal(name, "TO_VARIANT") && n == 1 &&
      (c.args[0].is(Kind::Array) || c.args[0].is(Kind::ArrayFunc))) {
    write_keyword(g, "TO_VARIANT");
    write_char(g, '(');
    const auto& elements = c.args[0].is(Kind::Array) ? c.args[0].get<Kind::Array>().expressions
                                                     : c.args[0].get<Kind::ArrayFunc>().expressions;
    TW_CHECK(call_with(g, "ARRAY_CONSTRUCT", elements));
    write_char(g, ')');
    return true;
  }
  // Without a target there is no form to convert to, so STRUCT then stays an ordinary call.
  if (g.target() && !f.struct_call_native && word_equal(name, "STRUCT")) {
    TW_CHECK(generate_struct_function(g, c));
    return true;
  }
  // Only the node the SingleStore "::?" reader built (marked with its
  // dialect) is written back as "::?"; a user's function of that name stays
  // a call.
  if (word_equal(name, "__SS_JSON_PATH_QMARK__") && n == 2 && c.source_dialect &&
      parser_features(*c.source_dialect).dcolon_json_keys) {
    TW_CHECK(arg(g, c, 0));
    write(g, "::?");
    const std::string* path = string_literal_text(c.args[1]);
    // The path goes out unquoted only when it cannot carry SQL.
    if (path && is_plain_json_path(*path)) {
      write(g, *path);
    } else {
      TW_CHECK(arg(g, c, 1));
    }
    return true;
  }
  if (word_equal(name, "__PG_BITWISE_XOR__") && n == 2) {
    TW_CHECK(arg(g, c, 0));
    write(g, " # ");
    TW_CHECK(arg(g, c, 1));
    return true;
  }
  // The wrapper is dropped and its argument stands alone: TRY(x) is written as x.
  if (f.try_call_unwrapped && word_equal(name, "TRY") && n == 1) {
    TW_CHECK(arg(g, c, 0));
    return true;
  }
  if (f.date_trunc_as_datetrunc && word_equal(name, "TOSTARTOFDAY") && n == 1) {
    // The name is written with write rather than write_keyword, so its mixed case does not pass
    // through keyword handling.
    write(g, "dateTrunc('DAY', ");
    TW_CHECK(arg(g, c, 0));
    write_char(g, ')');
    return true;
  }
  if (f.date_trunc_as_datetrunc && word_equal(name, "DATE_TRUNC") && n == 2) {
    write(g, "dateTrunc(");
    TW_CHECK(arg(g, c, 0));
    write(g, ", ");
    TW_CHECK(arg(g, c, 1));
    write_char(g, ')');
    return true;
  }
  // There is no test of the argument count, so both the two- and three-argument calls are renamed
  // with their arguments unchanged.
  if (f.substring_call_as_substr && word_equal(name, "SUBSTRING")) {
    TW_CHECK(call_with(g, "SUBSTR", c.args));
    return true;
  }
  if (f.list_calls_as_array_calls && word_equal(name, "LIST_DISTINCT") && n == 1) {
    write_keyword(g, "ARRAY_DISTINCT");
    write_char(g, '(');
    // ARRAY_COMPACT removes the nulls before duplicates are dropped, because LIST_DISTINCT leaves
    // nulls out of its result and ARRAY_DISTINCT alone would keep one.
    TW_CHECK(call_with(g, "ARRAY_COMPACT", c.args));
    write_char(g, ')');
    return true;
  }
  // LIST over a query is left out because it is not an aggregate over a column, so ARRAY_AGG would
  // not fit it.
  if (f.list_calls_as_array_calls && word_equal(name, "LIST") && n == 1 && !c.args[0].is(Kind::Select)) {
    TW_CHECK(call_with(g, "ARRAY_AGG", c.args));
    return true;
  }
  // A single argument has nothing to join, so CONCAT(a) falls through and stays a call.
  if (f.concat_calls_as_operator && word_equal(name, "CONCAT") && n >= 2) {
    TW_CHECK(generate_list(g, c.args, " || "));
    return true;
  }
  if (f.concat_calls_as_operator && word_equal(name, "CONCAT_WS") && n >= 2) {
    // The first value goes out before the loop so that the separator, argument 0, lands only
    // between values: CONCAT_WS('-', a, b) becomes a || '-' || b. With one value no separator is
    // written. The separator expression is generated again for each gap.
    TW_CHECK(arg(g, c, 1));
    for (std::size_t i = 2; i < n; ++i) {
      write(g, " || ");
      TW_CHECK(arg(g, c, 0));
      write(g, " || ");
      TW_CHECK(arg(g, c, i));
    }
    return true;
  }
  // Both spellings of each name are folded into one, and the unit in first place is written as a
  // bare keyword, not a string. Two-argument calls such as DATE_ADD(d, INTERVAL ...) do not match
  // and are left for a later rule.
  if (f.date_unit_keyword_calls && n == 3 &&
      (word_equal(name, "DATEDIFF") || word_equal(name, "DATE_DIFF") || word_equal(name, "DATEADD") ||
       word_equal(name, "DATE_ADD"))) {
    write_keyword(g, word_equal(name, "DATEDIFF") || word_equal(name, "DATE_DIFF") ? "DATEDIFF" : "DATEADD");
    write_char(g, '(');
    TW_CHECK(write_date_part_keyword(g, c.args[0]));
    write(g, ", ");
    TW_CHECK(arg(g, c, 1));
    write(g, ", ");
    TW_CHECK(arg(g, c, 2));
    write_char(g, ')');
    return true;
  }
  // Any arguments are dropped in every form except the hash-derived one, since the target
  // functions used here take none.
  if (word_equal(name, "UUID_STRING") && g.target() && f.uuid_string != UuidStringForm::AsWritten) {
    switch (f.uuid_string) {
      case UuidStringForm::CastUuidString:
      case UuidStringForm::CastUuidVarchar:
        // The check names the function actually written, not UUID_STRING, and runs before any text
        // so that a failure leaves no half-written cast.
        TW_CHECK(check_typed_call(g, "UUID"));
        write_keyword(g, "CAST");
        write_char(g, '(');
        write_keyword(g, "UUID");
        write(g, "() ");
        write_keyword(g, "AS");
        write_space(g);
        write_keyword(g, f.uuid_string == UuidStringForm::CastUuidVarchar ? "VARCHAR" : "STRING");
        write_char(g, ')');
        return true;
      case UuidStringForm::GenRandomUuid:
        TW_CHECK(check_typed_call(g, "GEN_RANDOM_UUID"));
        write_keyword(g, "GEN_RANDOM_UUID");
        write(g, "()");
        return true;
      case UuidStringForm::GenerateUuid:
        write_keyword(g, "GENERATE_UUID");
        write(g, "()");
        return true;
      case UuidStringForm::Sha1Derived:
        // Two arguments mean a namespace and a name, giving a repeatable name-based UUID. With any
        // other count the case breaks out to the plain UUID() below.
        if (n == 2) {
          // Builds a version 5 UUID from the first 32 hex digits of SHA1 over namespace bytes plus
          // name. Digit 13 is replaced by the version, 5, which is why the slices go from 9-12 to
          // 14-16. The byte at 17-18 gets its top two bits set to 10: ff is 255, & 63 gives 63, |
          // 128 gives 191, written bf.
          write(g,
                "(SELECT LOWER(SUBSTRING(h, 1, 8) || '-' || SUBSTRING(h, 9, 4) || '-' || '5' || SUBSTRING(h, "
                "14, 3) || "
                "'-' || FORMAT('{:02x}', CAST('0x' || SUBSTRING(h, 17, 2) AS INT) & 63 | 128) || "
                "SUBSTRING(h, 19, 2) "
                "|| '-' || SUBSTRING(h, 21, 12)) FROM (SELECT SUBSTRING(SHA1(UNHEX(REPLACE(");
          // The namespace arrives as UUID text, so its hyphens are stripped before UNHEX turns it
          // into 16 bytes.
          TW_CHECK(arg(g, c, 0));
          write(g, ", '-', '')) || ENCODE(");
          TW_CHECK(arg(g, c, 1));
          write(g, ")), 1, 32) AS h))");
          return true;
        }
        break;
      // AsWritten is already excluded by the condition above and is listed only to cover the enum;
      // Uuid takes the shared ending after the switch.
      case UuidStringForm::AsWritten:
      case UuidStringForm::Uuid:
        break;
    }
    TW_CHECK(check_typed_call(g, "UUID"));
    write_keyword(g, "UUID");
    write(g, "()");
    return true;
  }
  // Positional arguments gain names: GENERATOR(10, 5) becomes GENERATOR(ROWCOUNT => 10, TIMELIMIT
  // => 5). If the first argument is already named, the call is left alone so that names are not
  // doubled.
  if (f.generator_named_arguments && word_equal(name, "GENERATOR") && n >= 1 &&
      !c.args[0].is(Kind::NamedArgument)) {
    write_keyword(g, "GENERATOR");
    write_char(g, '(');
    write_keyword(g, "ROWCOUNT");
    write(g, " => ");
    TW_CHECK(arg(g, c, 0));
    if (n >= 2) {
      write(g, ", ");
      write_keyword(g, "TIMELIMIT");
      write(g, " => ");
      TW_CHECK(arg(g, c, 1));
    }
    for (std::size_t i = 2; i < n; ++i) {
      write(g, ", ");
      TW_CHECK(arg(g, c, i));
    }
    write_char(g, ')');
    return true;
  }
  // Unlike the difference and addition calls under the same flag, the unit goes through the string
  // writer here. The dateTrunc rule above wins when both flags are set.
  if (f.date_unit_keyword_calls && word_equal(name, "DATE_TRUNC") && n == 2) {
    write_keyword(g, "DATE_TRUNC");
    write_char(g, '(');
    TW_CHECK(write_date_part_string(g, c.args[0]));
    write(g, ", ");
    TW_CHECK(arg(g, c, 1));
    write_char(g, ')');
    return true;
  }
  // DATE_PART('month', d) becomes EXTRACT(MONTH FROM d); the comma turns into FROM.
  if (f.date_part_as_extract && (word_equal(name, "DATE_PART") || word_equal(name, "DATEPART")) && n == 2) {
    write_keyword(g, "EXTRACT");
    write_char(g, '(');
    // A unit given as a string is written as a word only when it is one;
    // any other text stays a string literal.
    const std::string* unit = string_literal_text(c.args[0]);
    if (unit && is_plain_word(*unit)) {
      write(g, ascii_upper(*unit));
    } else {
      TW_CHECK(arg(g, c, 0));
    }
    write_space(g);
    write_keyword(g, "FROM");
    write_space(g);
    TW_CHECK(arg(g, c, 1));
    write_char(g, ')');
    return true;
  }
  if (f.date_parts_as_datepart_functions && n == 2 &&
      (word_equal(name, "DATE_PART") || word_equal(name, "DATEPART") || word_equal(name, "DATETRUNC") ||
       word_equal(name, "DATE_TRUNC"))) {
    const bool part = word_equal(name, "DATE_PART") || word_equal(name, "DATEPART");
    // A unit whose text can be read is planned first, because the T-SQL form depends on which unit
    // it is. A unit without readable text, such as one computed at run time, takes the plain
    // two-argument call below.
    if (const auto unit = date_part_unit_text(c.args[0])) {
      if (part) {
        TW_CHECK(write_tsql_date_part(g, plan_tsql_date_part(*unit), c.args[1]));
      } else {
        TW_CHECK(write_tsql_date_trunc(g, plan_tsql_date_trunc(*unit), c.args[1]));
      }
      return true;
    }
    write_keyword(g, part ? "DATEPART" : "DATETRUNC");
    write_char(g, '(');
    TW_CHECK(arg(g, c, 0));
    write(g, ", ");
    TW_CHECK(arg(g, c, 1));
    write_char(g, ')');
    return true;
  }
  // DATE_SUB(d, INTERVAL 1 DAY) becomes d - INTERVAL 1 DAY. The second argument must be an
  // interval node; a plain number of days does not match and stays a call.
  if (f.date_add_interval_as_operator && (word_equal(name, "DATE_ADD") || word_equal(name, "DATE_SUB")) &&
      n == 2 && c.args[1].is(Kind::Interval)) {
    TW_CHECK(arg(g, c, 0));
    write(g, word_equal(name, "DATE_ADD") ? " + " : " - ");
    TW_CHECK(arg(g, c, 1));
    return true;
  }
  if (f.date_part_over_date_cast_calls && (word_equal(name, "DATE_PART") || word_equal(name, "DATEPART")) &&
      n == 2) {
    // EXTRACT takes the part as a keyword: 'quarter' is written QUARTER, the
    // form the call reads back as, so a second generation writes the same.
    write_keyword(g, "EXTRACT");
    write_char(g, '(');
    TW_CHECK(write_date_part_keyword(g, c.args[0]));
    write_space(g);
    write_keyword(g, "FROM");
    write_space(g);
    // The source goes through the date-literal writer, so a date literal here appears as a cast
    // while other expressions need no such change.
    TW_CHECK(generate_date_literal_as_cast(g, c.args[1]));
    write_char(g, ')');
    return true;
  }
  // Returning here keeps the name without parentheses, which the general path would otherwise add.
  if (f.date_part_over_date_cast_calls && word_equal(name, "CURRENT_DATE_UTC") && n == 0) {
    write_keyword(g, "CURRENT_DATE_UTC");
    return true;
  }
  if (f.date_part_over_date_cast_calls && word_equal(name, "DATETYPE") && n == 3) {
    const auto y = number_literal_value(c.args[0]), m = number_literal_value(c.args[1]),
               d = number_literal_value(c.args[2]);
    // Three number literals can be folded into one date: DATETYPE(2024, 3, 7) becomes
    // DATE('2024-03-07'), with the zero padding done here. One non-literal part sends all three to
    // the CAST over CONCAT, which assembles the date at run time without padding.
    if (y && m && d) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "('%04lld-%02lld-%02lld')", static_cast<long long>(*y),
                    static_cast<long long>(*m), static_cast<long long>(*d));
      write_keyword(g, "DATE");
      write(g, buf);
    } else {
      write_keyword(g, "CAST");
      write_char(g, '(');
      write_keyword(g, "CONCAT");
      write_char(g, '(');
      TW_CHECK(arg(g, c, 0));
      write(g, ", '-', ");
      TW_CHECK(arg(g, c, 1));
      write(g, ", '-', ");
      TW_CHECK(arg(g, c, 2));
      write(g, ") ");
      write_keyword(g, "AS");
      write_space(g);
      write_keyword(g, "DATE");
      write_char(g, ')');
    }
    return true;
  }
  // Reached for a three-argument DATE_ADD only when the unit-keyword rule above is off, since that
  // rule takes the same calls first.
  if (f.date_add_amount_as_bigint && word_equal(name, "DATE_ADD") && n == 3) {
    write_keyword(g, "DATE_ADD");
    write_char(g, '(');
    TW_CHECK(arg(g, c, 0));
    write(g, ", ");
    // An amount already known to be an integer needs no cast; anything else, such as a column of
    // unknown type, is wrapped as CAST(x AS BIGINT).
    if (is_integer_expression(c.args[1])) {
      TW_CHECK(arg(g, c, 1));
    } else {
      write_keyword(g, "CAST");
      write_char(g, '(');
      TW_CHECK(arg(g, c, 1));
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      write_keyword(g, "BIGINT");
      write_char(g, ')');
    }
    write(g, ", ");
    TW_CHECK(arg(g, c, 2));
    write_char(g, ')');
    return true;
  }
  // Nothing has been written at this point, so the caller can go on with the general form.
  return false;
}

// These share the call node but are GROUP BY syntax, so the caller skips the target-function check
// for them and lays them out differently.
bool is_grouping_construct(std::string_view name) {
  return word_equal(name, "CUBE") || word_equal(name, "ROLLUP") || word_equal(name, "GROUPING SETS");
}

// The standard date-time values some grammars read only without parentheses.
bool bare_datetime_value(std::string_view name) {
  // Used twice by generate_function: to exempt these names from the target-function check, and to
  // leave off their parentheses where the target wants that.
  return word_equal(name, "CURRENT_DATE") || word_equal(name, "CURRENT_TIME") ||
         word_equal(name, "CURRENT_TIMESTAMP") || word_equal(name, "LOCALTIME") ||
         word_equal(name, "LOCALTIMESTAMP");
}

// Whether a call name may be written as it stands: the names the readers
// give, made of letters, digits and `_ $ . @ # :`, the phrases GROUPING SETS
// and APPROXIMATE PERCENTILE_DISC / _CONT (Redshift's approximate
// percentiles), and a name given by IDENTIFIER('...') over a string without
// quotes or backslashes.
bool bare_call_name(const Generator& g, std::string_view name) {
  // The empty name enters this branch only to be turned down by the return, so it ends up quoted;
  // the fixed phrases are accepted although they contain a space.
  if (name.empty() || word_equal(name, "GROUPING SETS") || word_equal(name, "APPROXIMATE PERCENTILE_DISC") ||
      word_equal(name, "APPROXIMATE PERCENTILE_CONT"))
    return !name.empty();
  // The 14 is the 12-character opening plus the 2-character ending, and testing it first keeps the
  // subtraction below from wrapping. IDENTIFIER('f') has 15 characters, so inner is the single
  // character f.
  if (name.size() >= 14 && ascii_upper(name.substr(0, 12)) == "IDENTIFIER('" &&
      name.substr(name.size() - 2) == "')") {
    const std::string_view inner = name.substr(12, name.size() - 14);
    return inner.find_first_of("'\\") == std::string_view::npos;
  }
  return call_name_reads_bare(g, name);
}

// Expects the opening bracket to be written already and ends on an indented fresh line, where the
// caller places the closing one. Commas trail each argument except the last.
Status write_arguments_multiline(Generator& g, const std::vector<Expression>& args, bool opens) {
  write_newline(g);
  ++g.indent_level;
  for (std::size_t i = 0; i < args.size(); ++i) {
    write_indent(g);
    TW_CHECK(i == 0 && opens ? generate_first_argument(g, args[i]) : generate_guarded(g, args[i]));
    if (i + 1 < args.size()) write_char(g, ',');
    write_newline(g);
  }
  --g.indent_level;
  write_indent(g);
  return {};
}

// Takes the generator as const: the arguments are measured, not written, before the caller picks a
// layout.
Result<bool> fits_on_one_line(const Generator& g, const std::vector<Expression>& args) {
  TW_TRY(const bool broken, items_exceed_width(g, args, g.s().max_text_width));
  return !broken;
}

// Starts with its own space because it follows the last argument inside the parentheses with no
// comma. The value is optional, so both a bare kind and a kind with an operand, as in DEFAULT 0 ON
// ERROR, are covered.
Status write_behavior(Generator& g, const ast::SqlBehavior& b) {
  write_space(g);
  TW_CHECK(write_sql_fragment(g, b.kind));
  if (b.value_) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *b.value_));
  }
  write(g, " ON ERROR");
  return {};
}

}  // namespace

// Works in stages: refusals, then IDENTIFIER and qualified names, which return early, then the
// per-name rewrites, and last the general form of name, brackets and arguments. Refusals come
// first so that a refused call is reported before any of its text goes out.
Status generate_function(Generator& g, const Call& c) {
  const std::string_view name = c.name;
  // The dialect recorded on the node wins over the generator's, so a tree assembled from several
  // sources still judges each call by its own.
  const auto source = c.source_dialect ? c.source_dialect : g.source_dialect();
  const GeneratorFeatures& f = g.f();
  if (f.elapsed_timestampdiff_refused) {
    // Below raise the call is written as it stands, reported.
    if (Status refused = check_vertica_timestampdiff(c, source); !refused.ok()) {
      // Only an Unsupported result may be softened by refuse; any other kind of error ends
      // generation at once.
      if (refused.error().kind != ErrorKind::Unsupported) return refused;
      TW_CHECK(refuse(g, refused.error().message, {Kind::Function, &c}));
    }
  }
  // Looks at the dialect on the node alone, not the fallback in source, so an unmarked call does
  // not enter the mapping.
  if (source_means(c.source_dialect, &ParserFeatures::semantics_need_verified_mapping) &&
      !f.source_function_mapping_skipped) {
    Result<HanaFunctionMapping> mapping = map_hana_source_function(c, g.target());
    if (mapping.ok()) return write_hana_function(g, c, *mapping);
    // Below raise a call without a verified mapping is written as it stands.
    if (mapping.error().kind != ErrorKind::Unsupported) return std::move(mapping).error();
    TW_CHECK(refuse(g, mapping.error().message));
  }
  // A true result means the helper has already written the complete call.
  TW_TRY(bool named, write_identifier_call_name(g, c));
  if (named) return {};
  // Each part is written as its own identifier and joined by dots, so a dot inside a part stays
  // within that part. These calls return before the per-name rewrites, since a qualified name does
  // not mean the built-in.
  if (!c.qualified_name.empty()) {
    for (std::size_t i = 0; i < c.qualified_name.size(); ++i) {
      if (i) write_char(g, '.');
      generate_identifier(g, c.qualified_name[i]);
    }
    if (!c.no_parens) {
      write_char(g, '(');
      if (c.distinct) write(g, "DISTINCT ");
      TW_CHECK(c.distinct ? generate_list(g, c.args) : generate_argument_list(g, c.args));
      if (c.on_error) {
        if (!f.regexp_options_and_error_clauses) {
          return unsupported_for_dialect_error(g, "Function error behavior has no verified target mapping");
        }
        TW_CHECK(write_behavior(g, *c.on_error));
      }
      write_char(g, ')');
    }
    write_trailing_comments(g, c.trailing_comments);
    return {};
  }
  // Tested before the name is written and before the rewrites, which do not look at on_error and
  // would drop the clause silently.
  if (c.on_error && !f.regexp_options_and_error_clauses) {
    return unsupported_for_dialect_error(g, "Function error behavior has no verified target mapping");
  }
  if (f.foreign_date_calls_refused && !c.quoted) {
    for (std::string_view refused : {"DATEADD", "DATE_ADD", "DATE_SUB", "DATEDIFF", "STRFTIME", "STRPTIME",
                                     "DATE_DIFF", "DATE_PARSE", "DATE_FORMAT"}) {
      if (word_equal(name, refused)) {
        // Below raise the call is written as it stands, after its note.
        TW_CHECK(refuse(g, std::string(name) + " requires a verified conversion to HANA semantics"));
        break;
      }
    }
  }
  std::string rendered;
  bool renamed = false;
  // FACTORIAL(5) becomes 5! and FACTORIAL(a + b) becomes (a + b)!. Without the parentheses the
  // postfix operator would apply to b alone.
  if (f.factorial_postfix && word_equal(name, "FACTORIAL") && c.args.size() == 1 && !c.quoted) {
    const Expression& a = c.args[0];
    const bool bare =
        a.is(Kind::Literal) || a.is(Kind::Identifier) || a.is(Kind::Column) || a.is(Kind::Paren);
    if (!bare) write_char(g, '(');
    TW_CHECK(generate_guarded(g, a));
    if (!bare) write_char(g, ')');
    write_char(g, '!');
    return {};
  }
  // GROUPING with a single argument keeps its name. Setting renamed also skips the target-function
  // check further down, as the name no longer comes from the source.
  if (f.grouping_id_for_many && word_equal(name, "GROUPING") && c.args.size() >= 2) {
    rendered = "GROUPING_ID";
    renamed = true;
  } else if (f.identifier_calls_as_written && name.size() >= 11 &&
             ascii_upper(name.substr(0, 11)) == "IDENTIFIER(") {
    rendered = std::string(name);
    renamed = true;
  } else {
    rendered = apply_function_name_case(g, name);
  }
  // Runs before any part of the name is written, because a successful rewrite supplies the whole
  // call including its brackets.
  TW_TRY(bool rewritten, try_rewrite(g, c));
  if (rewritten) return {};
  bool ordinality = false;
  // The suffix is held inside the name and is 16 characters with its leading space. UNNEST WITH
  // ORDINALITY is split so that UNNEST comes before the arguments and the suffix after the closing
  // parenthesis.
  if (name.size() >= 16 && word_equal(name.substr(name.size() - 16), " WITH ORDINALITY")) {
    rendered = apply_function_name_case(g, name.substr(0, name.size() - 16));
    ordinality = true;
  }
  const std::string_view called = ordinality ? name.substr(0, name.size() - 16) : name;
  const bool bare = bare_call_name(g, called);
  // A call copied across by its plain name: the target must have it.
  // IDENTIFIER(...) is a name, not a call; ARRAY(subquery) and the
  // date-time values are the grammar's, which the lists name as calls.
  const bool array_of_query =
      word_equal(called, "ARRAY") && c.args.size() == 1 && is_query_or_subquery(c.args[0]);
  // A quoted name whose case says nothing (DuckDB's "jaro_similarity"(a, b))
  // is written bare below: it calls the built-in as the bare name does.
  const bool kept_quoted = c.quoted && has_builtin_name(f.quoted_call_names_kept, name);
  const bool quoted_as_written =
      kept_quoted || (c.quoted && ((f.round_trip_forms && g.reads_own_dialect()) ||
                                   quoted_call_name_keeps_case(source ? source : g.target(), name)));
  // Only a name that will really be read as a built-in call is checked. Renamed, quoted, dotted
  // and parenthesis-free names are skipped, as are the grammar's own forms.
  if (bare && !renamed && !quoted_as_written && !c.no_parens && called.find('.') == std::string_view::npos &&
      !is_grouping_construct(called) && !word_equal(called, "IDENTIFIER") && !array_of_query &&
      !bare_datetime_value(called)) {
    TW_CHECK(check_copied_call(g, called, source, CopiedCall::ByName, {Kind::Function, &c}));
  }
  // The order of these branches matters: unreadable names are quoted first, then quotes that carry
  // meaning are kept, and the name in adjusted case is used only when no earlier branch applies.
  if (!bare) {
    // A name no reader gives (plain data may carry any text) is one quoted
    // name: it never becomes SQL of its own.
    generate_name(g, called, true);
  } else if (c.quoted && f.round_trip_forms && g.reads_own_dialect()) {
    generate_name(g, name, true);
  } else if (c.quoted && !ordinality && quoted_call_name_keeps_case(source ? source : g.target(), name)) {
    // "MyFunc"(a) read in PostgreSQL calls MyFunc, which MYFUNC(a) does not
    // reach: the name stays quoted, in its case. A tree written without a
    // source dialect is taken as read in the target's.
    generate_name(g, name, true);
  } else if (!ordinality && name.find('.') != std::string_view::npos) {
    // A dotted name that was quoted stays one quoted name, escaped by the
    // target's rules.
    if (c.quoted) {
      generate_name(g, name, true);
    } else {
      // An unquoted dotted name goes out exactly as held, without the function-name case setting.
      write(g, name);
    }
  } else if (c.quoted && !ordinality && (kept_quoted || is_reserved_word(g, name))) {
    // `range`(1, 2) read where the quotes only mark a reserved word: the
    // target's quotes keep it a call where the bare word is its keyword.
    generate_name(g, name, true);
  } else if (!ordinality && !name.empty() && name[0] == '_' && g.target() &&
             !g.s().identifier_may_start_with_underscore) {
    // A user's function named _f: where a bare name starts with a letter or
    // a digit, only its quoted name calls it.
    generate_name(g, name, true);
  } else {
    write(g, rendered);
  }
  // Parentheses can go only when they would be empty, so CURRENT_TIMESTAMP(3) keeps its precision
  // whatever the flags say.
  if ((c.no_parens || (g.f().datetime_values_without_parens && bare_datetime_value(name)) ||
       (g.f().user_values_without_parens &&
        (word_equal(name, "CURRENT_USER") || word_equal(name, "SESSION_USER")))) &&
      c.args.empty() && !c.distinct) {
    // The target has the last word on user functions: CURRENT_USER read without parentheses falls
    // through and becomes CURRENT_USER() where they are required.
    const bool needs_parens = (word_equal(name, "CURRENT_USER") || word_equal(name, "SESSION_USER") ||
                               word_equal(name, "SYSTEM_USER")) &&
                              g.f().user_functions_with_parens;
    if (!needs_parens) {
      write_trailing_comments(g, c.trailing_comments);
      return {};
    }
  }
  const bool grouping = is_grouping_construct(name);
  std::string_view closer = ")";
  if (grouping) {
    write(g, " (");
  } else if (c.use_bracket_syntax) {
    write_char(g, '[');
    closer = "]";
  } else {
    write_char(g, '(');
  }
  if (c.distinct) {
    write_keyword(g, "DISTINCT");
    write_space(g);
  }
  // A rowset's column list (OPENROWSET(BULK ...) WITH (a INT, ...)), held
  // as the last argument, follows the call.
  const Expression* columns_after = nullptr;
  // The emptiness test guards back(). The prefix and the schema inside must both match, so other
  // table arguments stay within the parentheses.
  if (!c.args.empty()) {
    const auto* last = c.args.back().get_if<Kind::TableArgument>();
    if (last && last->prefix == "WITH" && last->this_.is(Kind::Schema)) columns_after = &c.args.back();
  }
  bool multiline = false;
  // Line breaking applies only to pretty output. Grouping lists always break, FLATTEN and TABLE
  // may be held on one line by the target, and other calls break only when their arguments exceed
  // the width. A call with a trailing column list stays on one line.
  if (g.pretty() && !c.args.empty() && !columns_after) {
    if (grouping) {
      multiline = true;
    } else if (!(f.table_functions_on_one_line &&
                 (word_equal(name, "FLATTEN") || word_equal(name, "TABLE")))) {
      TW_TRY(bool fits, fits_on_one_line(g, c.args));
      multiline = !fits;
    }
  }
  // A grouping construct's list stands apart from its word, a bracket list
  // is no call, and after DISTINCT the first argument no longer opens it.
  const bool opens = !grouping && !c.use_bracket_syntax && !c.distinct;
  if (columns_after) {
    for (std::size_t i = 0; i + 1 < c.args.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(i == 0 && opens ? generate_first_argument(g, c.args[i]) : generate_guarded(g, c.args[i]));
    }
  } else if (multiline) {
    TW_CHECK(write_arguments_multiline(g, c.args, opens));
  } else {
    TW_CHECK(opens ? generate_argument_list(g, c.args) : generate_list(g, c.args));
  }
  // The error clause belongs to the arguments, so it goes before the closing bracket, while the
  // column list and WITH ORDINALITY follow it.
  if (c.on_error) TW_CHECK(write_behavior(g, *c.on_error));
  write(g, closer);
  if (columns_after) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *columns_after));
  }
  if (ordinality) {
    write_space(g);
    write_keyword(g, "WITH ORDINALITY");
  }
  write_trailing_comments(g, c.trailing_comments);
  return {};
}

}  // namespace tarnwick
