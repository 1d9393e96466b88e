// Column definitions: name, type, attributes and constraints in the order
// the source wrote them, numbering (identity / auto-increment) clauses and
// computed columns.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/common/column_def.h"
#include "expressions/nodes/common/unary_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/types/data_types.h"
#include "generator/types/unsigned_types.h"
#include "text.h"
#include "tree/date_cast.h"

namespace tarnwick {

namespace {

using CC = ast::ColumnConstraint;
using CK = ast::ColumnConstraintKind;

// The type word that stands in for a serial pseudo-type, or nullopt when the column keeps its own
// type. A result here has two effects in generate_column_def: write_type writes this word instead
// of the type, and the NOT NULL or identity words are added at the end of the column. The views
// point at string literals, so they outlive the call.
std::optional<std::string_view> serial_replacement(const Generator& g, const ast::ColumnDef& c) {
  const DdlFeatures& f = g.f().ddl;
  if (!f.serial_as_identity && !f.serial_as_not_null) return std::nullopt;
  const auto* custom = std::get_if<ast::DataType::Custom>(&c.data_type.value);
  if (!custom) return std::nullopt;
  if (word_equal(custom->name, "smallserial")) return "SMALLINT";
  if (word_equal(custom->name, "bigserial")) return "BIGINT";
  if (word_equal(custom->name, "serial")) return "INT";
  return std::nullopt;
}

// The payload of the first constraint holding alternative A, or null. The pointer leads into
// c.constraints, so it lasts only as long as the column does and its list is unchanged.
template <class A>
const A* first_of(const ast::ColumnDef& c) {
  for (const auto& k : c.constraints) {
    if (const auto* a = k.get_if<A>()) return a;
  }
  return nullptr;
}

// Whether the column is written as a bare name with no type after it. Besides a column marked as
// having no type, this covers a custom type with an empty name when nothing follows it.
bool omits_type(const Generator& g, const ast::ColumnDef& c) {
  if (c.no_type || std::holds_alternative<ast::DataType::Unknown>(c.data_type.value)) return true;
  const auto* custom = std::get_if<ast::DataType::Custom>(&c.data_type.value);
  const bool empty_custom = custom && custom->name.empty();
  if (empty_custom && c.constraints.empty()) return true;
  // A computed column gets its type from its expression, so the type is written only where the
  // target keeps it and there is a name to write. With computed_column_keeps_type off, `total INT
  // AS (a + b)` loses the INT.
  if (first_of<CC::ComputedColumn>(c) && (empty_custom || !g.f().ddl.computed_column_keeps_type)) return true;
  return false;
}

// The unsigned word for the four integer types that have one. Any other type gives nullopt, and
// write_type then goes on to its later choices, so an unsigned DECIMAL is not stopped here.
std::optional<std::string_view> unsigned_spelling(const ast::DataType& t) {
  if (std::holds_alternative<ast::DataType::TinyInt>(t.value)) return "UTINYINT";
  if (std::holds_alternative<ast::DataType::SmallInt>(t.value)) return "USMALLINT";
  if (std::holds_alternative<ast::DataType::Int>(t.value)) return "UINTEGER";
  if (std::holds_alternative<ast::DataType::BigInt>(t.value)) return "UBIGINT";
  return std::nullopt;
}

// A column the reader marked UNSIGNED or ZEROFILL (which implies it).
bool unsigned_column(const ast::ColumnDef& c) { return c.unsigned_ || c.zerofill; }

// MEDIUMINT has no alternative among the types tested here and is recognised by its name as a
// custom type. Without that test a MEDIUMINT numbering key would not be turned into INTEGER by
// write_type.
bool is_integer_type(const ast::DataType& t) {
  using T = ast::DataType;
  if (t.is<T::TinyInt>() || t.is<T::SmallInt>() || t.is<T::Int>() || t.is<T::BigInt>()) return true;
  const auto* custom = t.get_if<T::Custom>();
  return custom && word_equal(custom->name, "MEDIUMINT");
}

// `integer_key`: the column is the table's INTEGER PRIMARY KEY, which must
// be spelt so (its integers are 64-bit, so it holds every value of the
// column's type).
Status write_type(Generator& g, const ast::ColumnDef& c, std::optional<std::string_view> serial,
                  bool integer_key) {
  // The space is written before any choice is made, so each path below writes only the type
  // itself. The choices run from most to least specific and the first that applies returns: serial
  // word, integer key, unsigned word, widened signed type, then the plain type.
  write_space(g);
  if (serial) {
    write_keyword(g, *serial);
    return {};
  }
  // For a target that knows only the word SERIAL, the small and big forms are folded into it. A
  // type already named serial falls through and is written as the type it is.
  if (g.f().ddl.serial_word_only) {
    const auto* custom = std::get_if<ast::DataType::Custom>(&c.data_type.value);
    if (custom && (word_equal(custom->name, "smallserial") || word_equal(custom->name, "bigserial"))) {
      write_keyword(g, "SERIAL");
      return {};
    }
  }
  if (integer_key && is_integer_type(c.data_type)) {
    write_keyword(g, "INTEGER");
    return {};
  }
  // A target's own unsigned word is preferred to widening. A type without such a word falls
  // through to the widening test, and if that has no answer either, the type is written unchanged.
  if (unsigned_column(c) && g.f().ddl.unsigned_integer_types) {
    if (auto u = unsigned_spelling(c.data_type)) {
      write_keyword(g, *u);
      return {};
    }
  }
  if (unsigned_column(c) && g.f().ddl.unsigned_columns_widened) {
    if (auto wide = signed_type_holding_unsigned(c.data_type)) return generate_data_type(g, *wide);
  }
  if (!g.f().ddl.bare_column_types) return generate_data_type(g, c.data_type);
  // The marker is set to -1 only while this one type is written. It is put back before the status
  // is returned, so a failure in generate_data_type cannot leave the changed value behind for the
  // next column.
  const std::int32_t saved = g.nullable_wrap_marker;
  g.nullable_wrap_marker = -1;
  Status s = generate_data_type(g, c.data_type);
  g.nullable_wrap_marker = saved;
  return s;
}

// Three shapes come out of this: no values gives COMPRESS alone, a single string literal gives
// COMPRESS 'x', and anything else, a single number included, goes in parentheses as in COMPRESS
// (0, 1).
Status write_compress(Generator& g, const std::vector<Expression>& values) {
  write_space(g);
  write_keyword(g, "COMPRESS");
  if (values.empty()) return {};
  if (values.size() == 1) {
    const auto* lit = values[0].get_if<Kind::Literal>();
    if (lit && std::holds_alternative<ast::Literal::String>(lit->value)) {
      write_space(g);
      return generate_guarded(g, values[0]);
    }
  }
  write(g, " (");
  TW_CHECK(write_list(g, values));
  write_char(g, ')');
  return {};
}

// Writes its own leading space but none after the name, because the constraint writers called next
// begin with one. Without a name nothing is written, so callers need not test for it.
void name_prefix(Generator& g, const std::optional<std::string>& name) {
  if (!name) return;
  write_space(g);
  write_keyword(g, "CONSTRAINT");
  write_space(g);
  write_stored_name(g, *name);
}

// Writes the reference without a leading space; the caller supplies it. The column list is left
// out when it is empty, which gives REFERENCES t rather than REFERENCES t (), and the actions come
// last.
Status write_reference(Generator& g, const ast::ForeignKeyRef& r, bool with_name) {
  if (with_name && r.constraint_name) {
    write_keyword(g, "CONSTRAINT");
    write_space(g);
    write_stored_name(g, *r.constraint_name);
    write_space(g);
  }
  if (r.has_foreign_key_keywords) {
    write_keyword(g, "FOREIGN KEY");
    write_space(g);
  }
  write_keyword(g, "REFERENCES");
  write_space(g);
  TW_CHECK(write_table_ref_name(g, r.table));
  if (!r.columns.empty()) {
    write(g, " (");
    write_names(g, r.columns);
    write_char(g, ')');
  }
  return generate_reference_actions(g, r);
}

// Writes an identity either as a call with two positional values or as the GENERATED clause with
// named options. Only the second form leaves out values that are not given, since positions cannot
// be skipped in the first.
Status write_identity(Generator& g, const ast::GeneratedAsIdentity& id) {
  if (g.f().ddl.identity_as_call) {
    // IDENTITY(s, i) refuses a value given for the column, as GENERATED
    // ALWAYS does; GENERATED BY DEFAULT AS IDENTITY(s, i) takes one.
    write_keyword(g, id.always ? "IDENTITY" : "GENERATED BY DEFAULT AS IDENTITY");
    write_char(g, '(');
    // Both values are written; an identity without a start starts at 1.
    if (id.start) {
      TW_CHECK(generate_guarded(g, *id.start));
    } else {
      write_char(g, '1');
    }
    write(g, ", ");
    if (id.increment) {
      TW_CHECK(generate_guarded(g, *id.increment));
    } else {
      write_char(g, '1');
    }
    write_char(g, ')');
    return {};
  }
  write_keyword(g, "GENERATED");
  write_space(g);
  if (id.always) {
    write_keyword(g, "ALWAYS");
  } else {
    write_keyword(g, "BY DEFAULT");
    if (id.on_null) {
      write_space(g);
      write_keyword(g, "ON NULL");
    }
  }
  write_space(g);
  write_keyword(g, "AS IDENTITY");
  // With no option set the parentheses are left out altogether, because an empty pair would not be
  // a valid option list. The cycle test asks whether a choice was recorded, so an explicit NO
  // CYCLE also opens the list.
  if (!id.start && !id.increment && !id.minvalue && !id.maxvalue && !id.cycle) return {};
  write(g, " (");
  bool first = true;
  // Writes one option if it has a value and puts a space before it unless it is the first. An
  // absent option leaves `first` alone, so with only an increment of 2 the list reads (INCREMENT
  // BY 2) with no stray space.
  auto option = [&](std::string_view word, const std::optional<Expression>& v) -> Status {
    if (!v) return {};
    if (!first) write_space(g);
    first = false;
    write_keyword(g, word);
    write_space(g);
    return generate_guarded(g, *v);
  };
  TW_CHECK(option("START WITH", id.start));
  TW_CHECK(option("INCREMENT BY", id.increment));
  TW_CHECK(option("MINVALUE", id.minvalue));
  TW_CHECK(option("MAXVALUE", id.maxvalue));
  if (id.cycle) {
    if (!first) write_space(g);
    // The optional holds three states: unset writes nothing, true writes CYCLE and false writes NO
    // CYCLE.
    write_keyword(g, *id.cycle ? "CYCLE" : "NO CYCLE");
  }
  write_char(g, ')');
  return {};
}

// The clause is refused, written as plain words, or wrapped in an executable comment. The wrapping
// is used when the target ignores the feature or when the source itself had the comment form.
Status write_auto_random(Generator& g, const ast::TiDBAutoRandom& r) {
  const TiDbOptionForm form = g.f().ddl.auto_random_options;
  if (form == TiDbOptionForm::Unsupported)
    return report_unsupported(g, "AUTO_RANDOM is only supported by the TiDB dialect");
  if (form == TiDbOptionForm::IgnoredComment)
    TW_CHECK(note_unsupported(g, "MySQL ignores TiDB AUTO_RANDOM executable comments"));
  const bool comment = form == TiDbOptionForm::IgnoredComment || r.executable_comment;
  if (comment) write(g, "/*T![auto_rand] ");
  write_keyword(g, "AUTO_RANDOM");
  // The range is written only inside the shard parentheses, since it is the second position of the
  // call. Shard bits 5 and range bits 54 give AUTO_RANDOM(5, 54); with no shard bits the word
  // stands alone.
  if (r.shard_bits) {
    write_char(g, '(');
    write(g, std::to_string(*r.shard_bits));
    if (r.range_bits) {
      write(g, ", ");
      write(g, std::to_string(*r.range_bits));
    }
    write_char(g, ')');
  }
  if (comment) write(g, " */");
  return {};
}

// utf8mb4 names no Teradata character set, and PostgreSQL has none per column.
bool column_charset_kept(const Generator& g) {
  return source_meaning_kept(g, &DdlFeatures::column_charset_names);
}

// Whether PRIMARY KEY has to be added to this column because its name is in the generator's
// create_table_column_names. The name is lower-cased before the lookup, so the set must hold
// lower-case names. A column that carries its own key is excluded, which keeps the words from
// being written twice.
bool inline_key_here(const Generator& g, const ast::ColumnDef& c) {
  return !c.primary_key && g.create_table_column_names.count(ascii_lower(c.name.name)) > 0;
}

// True when the numbering word has to wait for the inline key that generate_column_def writes near
// the end. Both order writers skip the word in that case, so this test and the one at the inline
// key must stay in step.
bool auto_increment_after_inline_key(const Generator& g, const ast::ColumnDef& c) {
  return g.f().ddl.inline_primary_key && inline_key_here(g, c);
}

constexpr std::string_view kNumberingOffKey =
    "a numbering column (AUTO_INCREMENT, SERIAL) that is not the table's one-column primary key is not "
    "supported by the target dialect";

// A numbering column written after its own PRIMARY KEY, where the target
// numbers only the table's integer key.
bool auto_increment_after_column_key(const Generator& g, const ast::ColumnDef& c) {
  return g.f().ddl.autoincrement_integer_key && c.auto_increment && c.primary_key;
}

// The characteristics read after one of the column's constraints, written
// as a table constraint's are.
Status write_characteristics(Generator& g, const std::optional<ast::ConstraintModifiers>& m,
                             Constrained what = Constrained::Key) {
  if (!m) return {};
  return generate_constraint_characteristics(g, *m, what);
}

// The order of the parts is fixed: the key words, ASC or DESC, the characteristics, then the
// not-enforced mark. Without modifiers, nullopt is passed on as the enforcement, meaning that the
// source stated none.
Status write_primary_key(Generator& g, const ast::ColumnDef& c) {
  write_space(g);
  write_primary_key_constraint(g);
  if (c.primary_key_order) {
    write_space(g);
    write_keyword(g, *c.primary_key_order == ast::PrimaryKeyOrder::Asc ? "ASC" : "DESC");
  }
  TW_CHECK(write_characteristics(g, c.primary_key_modifiers));
  generate_key_not_enforced(g, c.primary_key_modifiers ? c.primary_key_modifiers->enforced : std::nullopt);
  return {};
}

Status write_unique(Generator& g, const ast::ColumnDef& c) {
  write_space(g);
  write_unique_constraint(g, c.unique_nulls_not_distinct);
  return write_characteristics(g, c.unique_modifiers);
}

Status write_not_null(Generator& g, const ast::ColumnDef& c) {
  write_space(g);
  write_null_constraint(g, false);
  return write_characteristics(g, c.not_null_modifiers, Constrained::NotNull);
}

// The CONSTRAINT name of the column's CHECK numbered `n` (from 0), or null.
const std::optional<std::string>* check_name(const ast::ColumnDef& c, std::size_t n) {
  // The first CHECK keeps its name and modifiers in the column's own fields and the others in
  // later_checks, so the index is shifted by one. With two later checks, n = 2 reads
  // later_checks[1] and n = 3 gives null.
  if (n == 0) return &c.check_constraint_name;
  return n <= c.later_checks.size() ? &c.later_checks[n - 1].name : nullptr;
}

// The characteristics of the column's CHECK numbered `n` (from 0).
Status write_check_characteristics(Generator& g, const ast::ColumnDef& c, std::size_t n) {
  if (n == 0) return write_characteristics(g, c.check_modifiers, Constrained::Check);
  // A CHECK beyond the recorded ones has no characteristics, which is not an error. This bound
  // also keeps the index n - 1 below inside the vector.
  if (n > c.later_checks.size()) return {};
  return write_characteristics(g, c.later_checks[n - 1].modifiers, Constrained::Check);
}

// A value the target takes bare after DEFAULT: a literal (a negative
// number too), NULL, TRUE or FALSE.
bool bare_default(const Expression& value) {
  if (value.is(Kind::Literal) || value.is(Kind::Null) || value.is(Kind::Boolean)) return true;
  // A negative number is a Neg node around a literal, so -5 is accepted here. The negation of
  // anything else, such as -(a + 1) or -f(x), is an expression and does not count as bare.
  const auto* neg = value.get_if<Kind::Neg>();
  return neg && neg->this_.is(Kind::Literal);
}

// Recognises the current time both as its own node and as a plain function call by name. One
// argument is allowed because these calls may carry a precision, as in now(6).
bool is_current_time(const Expression& value) {
  if (value.is(Kind::CurrentTimestamp) || value.is(Kind::Localtimestamp)) return true;
  const auto* fn = value.get_if<Kind::Function>();
  if (!fn || fn->args.size() > 1) return false;
  return word_equal(fn->name, "now") || word_equal(fn->name, "current_timestamp") ||
         word_equal(fn->name, "localtimestamp");
}

// The types whose column takes no literal default: text and binary objects,
// JSON (and the arrays written as JSON), spatial values.
bool object_typed(const ast::DataType& t) {
  using T = ast::DataType;
  if (t.is<T::Text>() || t.is<T::TextWithLength>() || t.is<T::Blob>() || t.is<T::Json>() ||
      t.is<T::JsonB>() || t.is<T::Array>() || t.is<T::List>() || t.is<T::Geometry>() || t.is<T::Geography>())
    return true;
  // A VARCHAR or string type counts as an object type only when it has no length. VARCHAR(20) can
  // therefore keep a literal default without parentheses, while a VARCHAR with no bound cannot.
  if (const auto* v = t.get_if<T::VarChar>(); v && !v->length) return true;
  if (const auto* v = t.get_if<T::String>(); v && !v->length) return true;
  const auto* custom = t.get_if<T::Custom>();
  if (!custom) return false;
  for (std::string_view name : {"TINYTEXT", "MEDIUMTEXT", "LONGTEXT", "TEXT", "TINYBLOB", "MEDIUMBLOB",
                                "LONGBLOB", "BLOB", "JSON", "GEOMETRY"}) {
    if (word_equal(custom->name, name)) return true;
  }
  return false;
}

// The fractional precision of a date-time column, or nullopt for a column
// of another type (the current time is then no bare default).
std::optional<std::uint32_t> date_time_precision(const ast::DataType& t) {
  using T = ast::DataType;
  // A timestamp without a written precision counts as 0, which is a real answer and differs from
  // nullopt. The caller then writes CURRENT_TIMESTAMP without parentheses.
  if (const auto* ts = t.get_if<T::Timestamp>()) return ts->precision.value_or(0);
  // A type the rewrites named by its text: DATETIME, DATETIME(6).
  const auto* custom = t.get_if<T::Custom>();
  if (!custom) return std::nullopt;
  std::string_view name = custom->name;
  const std::size_t open = name.find('(');
  const std::string_view word = name.substr(0, open);
  if (!word_equal(word, "DATETIME") && !word_equal(word, "TIMESTAMP")) return std::nullopt;
  if (open == std::string_view::npos) return 0;
  // A name that ends at its parenthesis holds no precision to read.
  if (open + 1 >= name.size()) return std::nullopt;
  std::uint32_t precision = 0;
  // `end` points at the last character, which has to be the closing parenthesis, and the digits
  // must fill the whole space before it. For DATETIME(6) the parser starts at index 9 and stops at
  // index 10, the parenthesis, giving 6. DATETIME(), DATETIME(6 and DATETIME(6,1) all give
  // nullopt.
  const char* end = name.data() + name.size() - 1;
  const auto [stop, ec] = std::from_chars(name.data() + open + 1, end, precision);
  if (ec != std::errc{} || stop != end || *end != ')') return std::nullopt;
  return precision;
}

// Matches nextval only with exactly one argument that is a string literal. A call whose argument
// is some other expression is not caught, and is then treated like any other default.
bool is_text_named_nextval(const Expression& value) {
  const auto* fn = value.get_if<Kind::Function>();
  if (!fn || !word_equal(fn->name, "nextval") || fn->args.size() != 1) return false;
  const auto* lit = fn->args[0].get_if<Kind::Literal>();
  return lit && std::holds_alternative<ast::Literal::String>(lit->value);
}

// Adds the leading space and the column's type to write_column_default, which writes no space of
// its own. The type is needed there to decide whether the value may stand bare.
Status write_default(Generator& g, const ast::ColumnDef& c, const Expression& value) {
  write_space(g);
  return write_column_default(g, &c.data_type, value);
}

}  // namespace

// Writes DEFAULT and its value for targets that take expressions only in parentheses, and passes
// plainly to write_default_constraint for the others. `type` may be null; then the current time
// gets no special form and a literal is always written bare.
Status write_column_default(Generator& g, const ast::DataType* type, const Expression& value) {
  if (!g.f().ddl.text_named_sequence_defaults && is_text_named_nextval(value))
    return report_unsupported(
        g, "a column's DEFAULT NEXTVAL('sequence') is not supported by the target dialect");
  // Everything below applies only to targets that want parentheses around expression defaults, so
  // this return must stay ahead of the current-time rewrite. Otherwise now() would be respelled
  // for targets that need no change.
  if (!g.f().ddl.expression_defaults_parenthesized) return write_default_constraint(g, value);
  if (is_current_time(value) && type) {
    // The precision written is that of the column, not the call's argument, so that default and
    // column agree. A TIMESTAMP(3) column with DEFAULT now() gets DEFAULT CURRENT_TIMESTAMP(3). If
    // the column is no date-time type, the value falls through and is put in parentheses.
    if (const auto precision = date_time_precision(*type)) {
      write_keyword(g, "DEFAULT CURRENT_TIMESTAMP");
      if (*precision) {
        write_char(g, '(');
        write(g, std::to_string(*precision));
        write_char(g, ')');
      }
      return {};
    }
  }
  // A value that is already parenthesized is passed on as it is, since wrapping it below would
  // double the parentheses. A literal stays bare unless the column has an object type: 'a' on a
  // TEXT column becomes DEFAULT ('a').
  if (value.is(Kind::Paren) || (bare_default(value) && !(type && object_typed(*type))))
    return write_default_constraint(g, value);
  write_keyword(g, "DEFAULT");
  write(g, " (");
  TW_CHECK(generate_guarded(g, value));
  write_char(g, ')');
  return {};
}

bool has_column_references(const ast::ColumnDef& c) { return first_of<CC::References>(c) != nullptr; }

// Returns a changed copy and leaves the caller's column alone. References entries may remain in
// constraint_order; that does no harm, because write_recorded_order looks each one up in the list,
// finds none and writes nothing.
ast::ColumnDef without_column_references(const ast::ColumnDef& c) {
  ast::ColumnDef bare = c;
  std::erase_if(bare.constraints, [](const ast::ColumnConstraint& k) { return k.is<CC::References>(); });
  return bare;
}

// Drops the column's inline references where the target ignores them there, and copies the column
// only when there is something to drop. The dropped keys are not written here;
// write_column_reference_as_key gives the table-level form for them.
Status generate_column_def_keys_moved(Generator& g, const ast::ColumnDef& c) {
  if (!g.f().ddl.column_references_ignored || !has_column_references(c)) return generate_column_def(g, c);
  return generate_column_def(g, without_column_references(c));
}

// Turns a column's reference into a table constraint, for example CONSTRAINT fk FOREIGN KEY (a)
// REFERENCES t (id). It writes no leading space or separator, so the caller has to place it in the
// table's list.
Status write_column_reference_as_key(Generator& g, const ast::ColumnDef& c, const ast::ForeignKeyRef& r) {
  if (r.constraint_name) {
    write_keyword(g, "CONSTRAINT");
    write_space(g);
    write_stored_name(g, *r.constraint_name);
    write_space(g);
  }
  write_keyword(g, "FOREIGN KEY");
  write(g, " (");
  generate_identifier(g, c.name);
  write(g, ") ");
  // The name and the FOREIGN KEY words have already been written above, so both are cleared on a
  // copy before write_reference runs. Left in place, the keyword flag would write FOREIGN KEY a
  // second time after the column list.
  ast::ForeignKeyRef unnamed = r;
  unnamed.constraint_name.reset();
  unnamed.has_foreign_key_keywords = false;
  return write_reference(g, unnamed, false);
}

// Writes one constraint from the list with no leading space; `listed` adds that. `named` matters
// only to a foreign key. An alternative that no branch handles writes nothing and still returns
// success.
Status write_column_constraint(Generator& g, const ast::ColumnConstraint& k, bool named) {
  if (k.is<CC::NotNull>() || k.is<CC::Null>()) {
    write_null_constraint(g, k.is<CC::Null>());
  } else if (k.is<CC::Unique>()) {
    write_unique_constraint(g, false);
  } else if (k.is<CC::PrimaryKey>()) {
    write_primary_key_constraint(g);
    generate_key_not_enforced(g, std::nullopt);
  } else if (const auto* a = k.get_if<CC::Default>()) {
    return write_default_constraint(g, a->_0);
  } else if (const auto* a = k.get_if<CC::Check>()) {
    return write_check_constraint(g, a->_0, false);
  } else if (const auto* a = k.get_if<CC::References>()) {
    TW_CHECK(write_reference(g, a->_0, named));
    generate_key_not_enforced(g, std::nullopt);
  } else if (const auto* a = k.get_if<CC::GeneratedAsIdentity>()) {
    return write_identity(g, a->_0);
  } else if (const auto* a = k.get_if<CC::Collate>()) {
    write_keyword(g, "COLLATE");
    write_space(g);
    generate_identifier(g, a->_0);
  } else if (const auto* a = k.get_if<CC::Comment>()) {
    write_keyword(g, "COMMENT");
    write_space(g);
    write_escaped_string(g, a->_0);
  } else if (const auto* a = k.get_if<CC::Tags>()) {
    write_keyword(g, "TAG");
    write(g, " (");
    TW_CHECK(write_list(g, a->_0.expressions));
    write_char(g, ')');
  } else if (const auto* a = k.get_if<CC::ComputedColumn>()) {
    return generate_computed_column(g, a->_0);
  } else if (const auto* a = k.get_if<CC::GeneratedAsRow>()) {
    generate_generated_as_row(g, a->_0.start, a->_0.hidden);
  } else if (const auto* a = k.get_if<CC::Path>()) {
    return write_path_constraint(g, a->_0);
  }
  return {};
}

namespace {

// The keyword itself comes from the target's features, so targets may spell this clause
// differently while the encoding name is written the same way. No encoding means no output.
void write_encoding(Generator& g, const ast::ColumnDef& c) {
  if (!c.encoding) return;
  write_space(g);
  write_keyword(g, g.f().ddl.encode_keyword);
  write_space(g);
  write_stored_name(g, *c.encoding);
}

// The constraint at or after `pos` holding alternative A; moves `pos` past it.
template <class A>
const ast::ColumnConstraint* next_of(const ast::ColumnDef& c, std::size_t& pos) {
  // The cursor ends one past the match, so repeated calls walk through all constraints of one kind
  // in list order. Once none is left it rests at the end of the list and every later call returns
  // null.
  for (; pos < c.constraints.size(); ++pos) {
    if (c.constraints[pos].is<A>()) return &c.constraints[pos++];
  }
  return nullptr;
}

// The first constraint holding alternative A.
template <class A>
const ast::ColumnConstraint* first_entry(const ast::ColumnDef& c) {
  for (const auto& k : c.constraints) {
    if (k.is<A>()) return &k;
  }
  return nullptr;
}

// One listed constraint after a space: a foreign key's own CONSTRAINT name
// is written only where `named`.
Status listed(Generator& g, const ast::ColumnConstraint* k, bool named = true) {
  // Null is accepted and writes not even a space, so the results of next_of and first_entry can be
  // passed in directly when an entry of constraint_order has no matching constraint.
  if (!k) return {};
  write_space(g);
  return write_column_constraint(g, *k, named);
}

// The key and check constraints of a column that the target does not read,
// each reported by its name; the column is written without them (they
// change no row a query reads, and the target refuses their words).
Status report_unread_column_keys(Generator& g, const ast::ColumnDef& c) {
  const DdlFeatures::ConstraintsRead& read = g.f().ddl.constraints_read;
  // A key may be recorded as a column field, as a list entry or as both. Joining the two sources
  // first means each kind is reported once at most. A CHECK or a foreign key is looked for in the
  // list alone.
  bool primary_key = c.primary_key, unique = c.unique, check = false, references = false;
  for (const auto& k : c.constraints) {
    primary_key = primary_key || k.is<CC::PrimaryKey>();
    unique = unique || k.is<CC::Unique>();
    check = check || k.is<CC::Check>();
    references = references || k.is<CC::References>();
  }
  // Nothing is written or reported for a kind that is absent or that the target reads. The order
  // writers test the same constraints_read flags to leave the constraint out, so a new flag has to
  // be honoured in both places.
  auto report = [&g](bool present, bool readable, std::string_view message) -> Status {
    if (!present || readable) return {};
    write_space(g);
    return report_unsupported(g, message);
  };
  TW_CHECK(
      report(primary_key, read.primary_key, "PRIMARY KEY constraint is not supported by the target dialect"));
  TW_CHECK(report(unique, read.unique, "UNIQUE constraint is not supported by the target dialect"));
  TW_CHECK(report(check, read.check, "CHECK constraint is not supported by the target dialect"));
  return report(references, read.foreign_key,
                "FOREIGN KEY constraint is not supported by the target dialect");
}

// A column's COMMENT where the target's column has none: noted, and the
// caller leaves it out.
Result<bool> comment_left_out(Generator& g, const ast::ColumnConstraint* k) {
  // A null pointer, a constraint of another kind and a target that takes column comments all give
  // false, meaning that the caller should go on and write it. Only a real COMMENT on a target
  // without them is noted and left out.
  if (!k || !k->is<CC::Comment>() || g.f().ddl.column_comments) return false;
  TW_CHECK(note_unsupported(g, "a column's COMMENT is not supported by the target dialect"));
  return true;
}

Status write_on_update(Generator& g, const ast::ColumnDef& c) {
  if (!c.on_update) return {};
  write_space(g);
  if (!g.f().ddl.column_on_update) {
    return report_unsupported(g, "a column's ON UPDATE value is not supported by the target dialect");
  }
  write_keyword(g, "ON UPDATE");
  write_space(g);
  return generate_guarded(g, *c.on_update);
}

// Each DEFAULT kept in the constraint list is written with its own value;
// without one, the column's default.
Status write_listed_default(Generator& g, const ast::ColumnDef& c, std::size_t& default_pos) {
  // The shared cursor gives each Default entry the next value from the list, so two entries with
  // two listed values are written in turn. Only when the list has no further value does the
  // column's own default_ field serve.
  if (const auto* k = next_of<CC::Default>(c, default_pos))
    return write_default(g, c, k->get_if<CC::Default>()->_0);
  if (c.default_) return write_default(g, c, *c.default_);
  return {};
}

// Follows constraint_order, which holds only the kinds, and finds the content of each entry in the
// column's fields or in its constraint list. A kind that can repeat has its own cursor, so the
// second Check entry takes the second CHECK; the remaining listed kinds take the first match.
Status write_recorded_order(Generator& g, const ast::ColumnDef& c) {
  const DdlFeatures& f = g.f().ddl;
  std::size_t collate_pos = 0, comment_pos = 0, ref_pos = 0, check_pos = 0, identity_pos = 0, default_pos = 0;
  std::size_t checks = 0;  // the column's CHECKs written so far
  // Some targets need the default and the numbering ahead of all constraints, so these two kinds
  // get a pass of their own. The main loop then skips them under the same flag; without that they
  // would be written twice.
  if (f.default_before_constraints) {
    for (CK entry : c.constraint_order) {
      if (entry == CK::Default) TW_CHECK(write_listed_default(g, c, default_pos));
      if (entry == CK::AutoIncrement && c.auto_increment) {
        write_space(g);
        TW_CHECK(generate_column_auto_increment(g, c));
      }
    }
  }
  for (CK entry : c.constraint_order) {
    switch (entry) {
      case CK::NotNull:
        // `nullable` is an optional, so this is true only for an explicit false. An unset value
        // writes nothing even if the order holds a NotNull entry.
        if (c.nullable == false) {
          // Only the name is lost here. The note is made and NOT NULL itself is still written
          // below, so the column's rule stays in force.
          if (c.not_null_constraint_name && !f.constraints_read.named_not_null) {
            TW_CHECK(
                note_unsupported(g, "the CONSTRAINT name of a NOT NULL is dropped: the target names none"));
          } else {
            name_prefix(g, c.not_null_constraint_name);
          }
          TW_CHECK(write_not_null(g, c));
        }
        break;
      case CK::Null:
        if (c.nullable == true && f.null_constraint_written) {
          write_space(g);
          write_null_constraint(g, true);
        }
        break;
      case CK::PrimaryKey:
        if (c.primary_key && !f.drops_column_primary_key && f.constraints_read.primary_key) {
          name_prefix(g, c.primary_key_constraint_name);
          TW_CHECK(write_primary_key(g, c));
          // The numbering word has to come straight after the key words for these targets. The
          // AutoIncrement entry tests the same condition and skips itself, whether it stands
          // before or after the key in the recorded order.
          if (auto_increment_after_column_key(g, c)) {
            write_space(g);
            TW_CHECK(generate_column_auto_increment(g, c));
          }
        }
        break;
      case CK::Unique:
        if (c.unique && f.constraints_read.unique) {
          name_prefix(g, c.unique_constraint_name);
          TW_CHECK(write_unique(g, c));
        }
        break;
      case CK::Default:
        if (!f.default_before_constraints) TW_CHECK(write_listed_default(g, c, default_pos));
        break;
      case CK::AutoIncrement:
        // With default_before_constraints set, the first pass has already written the numbering.
        // The tests that follow are ordered: dropped, replaced by NOT NULL, placed beside a key,
        // refused off the key, and only then written here.
        if (!c.auto_increment || f.default_before_constraints) break;
        if (f.drops_auto_increment) {
          write_space(g);
          TW_CHECK(report_unsupported(g, "AUTO_INCREMENT column is not supported by the target dialect"));
          break;
        }
        if (f.auto_increment_as_not_null) {
          // The numbering is replaced by NOT NULL, but only if the column is not already declared
          // so. For a column with nullable false the words are left to its NotNull entry, which
          // avoids NOT NULL NOT NULL.
          if (c.nullable != false) {
            write_space(g);
            write_null_constraint(g, false);
          }
          break;
        }
        if (auto_increment_after_inline_key(g, c) || auto_increment_after_column_key(g, c)) break;
        // This is reached only when the column is not numbered next to its own key or an inline
        // one. A target that numbers nothing but its integer key has no form for it, so it is
        // reported instead of written.
        if (f.autoincrement_integer_key) {
          write_space(g);
          TW_CHECK(report_unsupported(g, kNumberingOffKey));
          break;
        }
        write_space(g);
        TW_CHECK(generate_column_auto_increment(g, c));
        break;
      case CK::AutoRandom:
        if (c.auto_random) {
          write_space(g);
          TW_CHECK(write_auto_random(g, *c.auto_random));
        }
        break;
      case CK::Collate:
        TW_CHECK(listed(g, next_of<CC::Collate>(c, collate_pos)));
        break;
      case CK::Comment: {
        const ast::ColumnConstraint* k = next_of<CC::Comment>(c, comment_pos);
        // The cursor has already moved past this COMMENT, whether or not it is written. A second
        // Comment entry therefore gets the next comment and not the same one again.
        TW_TRY(const bool left_out, comment_left_out(g, k));
        if (!left_out) TW_CHECK(listed(g, k));
        break;
      }
      case CK::References:
        if (f.constraints_read.foreign_key) TW_CHECK(listed(g, next_of<CC::References>(c, ref_pos)));
        break;
      case CK::Check:
        if (!f.constraints_read.check) break;
        if (const auto* k = next_of<CC::Check>(c, check_pos)) {
          // `checks` counts the CHECKs written so far and so picks the name and the
          // characteristics belonging to the one at hand. It goes up only after both are used;
          // moving the increment earlier would give the first CHECK the second one's modifiers.
          if (const auto* name = check_name(c, checks)) name_prefix(g, *name);
          TW_CHECK(listed(g, k));
          TW_CHECK(write_check_characteristics(g, c, checks));
          ++checks;
        }
        break;
      case CK::GeneratedAsIdentity:
        TW_CHECK(listed(g, next_of<CC::GeneratedAsIdentity>(c, identity_pos)));
        break;
      case CK::Tags:
        TW_CHECK(listed(g, first_entry<CC::Tags>(c)));
        break;
      case CK::ComputedColumn:
        TW_CHECK(listed(g, first_entry<CC::ComputedColumn>(c)));
        break;
      case CK::GeneratedAsRow:
        TW_CHECK(listed(g, first_entry<CC::GeneratedAsRow>(c)));
        break;
      case CK::OnUpdate:
        TW_CHECK(write_on_update(g, c));
        break;
      case CK::Path:
        TW_CHECK(listed(g, first_entry<CC::Path>(c)));
        break;
      case CK::Encode:
        write_encoding(g, c);
        break;
    }
  }
  return {};
}

// Used when the column has no recorded order. The column's own fields come first in a set sequence
// of key, UNIQUE, nullability, default and numbering; the rest of the constraint list follows,
// then ON UPDATE and the encoding.
Status write_fixed_order(Generator& g, const ast::ColumnDef& c) {
  const bool default_first = g.f().ddl.default_before_constraints;
  if (c.default_ && default_first) TW_CHECK(write_default(g, c, *c.default_));
  if (c.auto_increment && default_first) {
    write_space(g);
    TW_CHECK(generate_column_auto_increment(g, c));
  }
  const DdlFeatures::ConstraintsRead& read = g.f().ddl.constraints_read;
  if (c.primary_key && read.primary_key) TW_CHECK(write_primary_key(g, c));
  // Remembers that the numbering word was written beside the key, so that the general numbering
  // step further down leaves it out. With default_first it has been written even earlier, and this
  // must then be false.
  const bool after_key = !default_first && auto_increment_after_column_key(g, c);
  if (after_key) {
    write_space(g);
    TW_CHECK(generate_column_auto_increment(g, c));
  }
  if (c.unique && read.unique) TW_CHECK(write_unique(g, c));
  if (c.nullable == false) {
    TW_CHECK(write_not_null(g, c));
  } else if (c.nullable && g.f().ddl.null_constraint_written) {
    write_space(g);
    write_null_constraint(g, true);
  }
  if (c.default_ && !default_first) TW_CHECK(write_default(g, c, *c.default_));
  if (c.auto_increment && !default_first && !after_key && !auto_increment_after_inline_key(g, c)) {
    write_space(g);
    if (g.f().ddl.autoincrement_integer_key) {
      TW_CHECK(report_unsupported(g, kNumberingOffKey));
    } else {
      TW_CHECK(generate_column_auto_increment(g, c));
    }
  }
  if (c.auto_random) {
    write_space(g);
    TW_CHECK(write_auto_random(g, *c.auto_random));
  }
  // NOT NULL, NULL, UNIQUE, PRIMARY KEY and DEFAULT come from the column's
  // own fields above; the rest of the list is written in its order.
  std::size_t checks = 0;
  for (const auto& k : c.constraints) {
    if (k.is<CC::NotNull>() || k.is<CC::Null>() || k.is<CC::Unique>() || k.is<CC::PrimaryKey>() ||
        k.is<CC::Default>() || (k.is<CC::Check>() && !read.check) ||
        (k.is<CC::References>() && !read.foreign_key))
      continue;
    TW_TRY(const bool left_out, comment_left_out(g, &k));
    if (!left_out) TW_CHECK(listed(g, &k, false));
    // The counter moves with each CHECK that reaches this point, pairing the first with the
    // column's own modifiers and the later ones with later_checks. Unread CHECKs have been skipped
    // above.
    if (k.is<CC::Check>()) TW_CHECK(write_check_characteristics(g, c, checks++));
  }
  TW_CHECK(write_on_update(g, c));
  write_encoding(g, c);
  return {};
}

Status write_keyword_then(Generator& g, std::string_view word, const Expression& e) {
  write_space(g);
  write_keyword(g, word);
  write_space(g);
  return generate_guarded(g, e);
}

// Both forms a parse can give are accepted: the Year node and a plain function named year. The
// number of arguments is not looked at here; year_of_date tests it before it rewrites a call.
bool is_year_call(const Expression& e) {
  if (e.is(Kind::Year)) return true;
  const auto* fn = e.get_if<Kind::Function>();
  return fn && word_equal(fn->name, "year");
}

bool is_cast_to_date(const Expression& e) {
  const auto* c = e.get_if<Kind::Cast>();
  return c && std::holds_alternative<ast::DataType::Date>(c->to.value);
}

// T-SQL computes YEAR of a date: the argument is cast to DATE first. A cast
// of the column's type around the call is looked through.
Expression year_of_date(const Expression& e) {
  // Only a cast directly around a year call is opened. The call inside is rewritten and put back
  // in a copy of the cast, so CAST(YEAR(d) AS INT) becomes CAST(YEAR(CAST(d AS DATE)) AS INT). The
  // input is not changed.
  if (const auto* cast = e.get_if<Kind::Cast>(); cast && is_year_call(cast->this_)) {
    ast::Cast typed = *cast;
    typed.this_ = year_of_date(cast->this_);
    return Expression::make<Kind::Cast>(std::move(typed));
  }
  if (const auto* fn = e.get_if<Kind::Function>()) {
    if (fn->name.size() == 4 && word_equal(fn->name, "year") && fn->args.size() == 1 &&
        !is_cast_to_date(fn->args[0])) {
      Rec<Kind::Function> call;
      call.name = "YEAR";
      call.args.push_back(cast_to_date(fn->args[0]));
      return Expression::make<Kind::Function>(std::move(call));
    }
  }
  if (const auto* y = e.get_if<Kind::Year>()) {
    // An argument already cast to DATE is left alone, so running the rewrite on its own result
    // adds no second cast. The same test guards the function form above.
    if (!is_cast_to_date(y->this_)) {
      Rec<Kind::Year> year;
      year.this_ = cast_to_date(y->this_);
      return Expression::make<Kind::Year>(std::move(year));
    }
  }
  return Expression(e);
}

// Writes a space and then the expression in parentheses, so callers put the keyword directly
// before it without a space of their own.
Status write_parenthesized(Generator& g, const Expression& e) {
  write(g, " (");
  TW_CHECK(generate_guarded(g, e));
  write_char(g, ')');
  return {};
}

}  // namespace

void generate_generated_as_row(Generator& g, bool start, bool hidden) {
  write_keyword(g, "GENERATED ALWAYS AS ROW ");
  write_keyword(g, start ? "START" : "END");
  if (hidden) {
    write_space(g);
    write_keyword(g, "HIDDEN");
  }
}

// Writes the numbering words in the target's form, without a leading space. Both order writers and
// the inline key in generate_column_def come through here, and the start and step are taken from
// the column's own fields.
Status generate_column_auto_increment(Generator& g, const ast::ColumnDef& c) {
  const auto& start = c.auto_increment_start;
  const auto& step = c.auto_increment_increment;
  // Called only when a start or a step exists, since with neither it would write empty
  // parentheses. The space before INCREMENT BY depends on the start: both give (START WITH 10
  // INCREMENT BY 5), the step alone gives (INCREMENT BY 5).
  auto identity_options = [&]() -> Status {
    write(g, " (");
    if (start) {
      write_keyword(g, "START WITH");
      write_space(g);
      TW_CHECK(generate_guarded(g, *start));
    }
    if (step) {
      if (start) write_space(g);
      write_keyword(g, "INCREMENT BY");
      write_space(g);
      TW_CHECK(generate_guarded(g, *step));
    }
    write_char(g, ')');
    return {};
  };
  switch (g.f().ddl.auto_increment) {
    case AutoIncrementForm::GeneratedIdentity:
      write_keyword(g, "GENERATED BY DEFAULT AS IDENTITY");
      if (start || step) return identity_options();
      return {};
    case AutoIncrementForm::IdentityCall:
      write_keyword(g, "IDENTITY");
      if (start || step) {
        write_char(g, '(');
        if (start) {
          TW_CHECK(generate_guarded(g, *start));
        } else {
          write_char(g, '0');
        }
        write(g, ", ");
        if (step) {
          TW_CHECK(generate_guarded(g, *step));
        } else {
          write_char(g, '1');
        }
        write_char(g, ')');
      }
      return {};
    case AutoIncrementForm::Autoincrement:
    // The two spellings share everything but the keyword, so they leave the switch and are
    // finished below, where START, INCREMENT and the order word follow without parentheses.
    case AutoIncrementForm::AutoIncrement:
      break;
  }
  write_keyword(
      g, g.f().ddl.auto_increment == AutoIncrementForm::Autoincrement ? "AUTOINCREMENT" : "AUTO_INCREMENT");
  if (start) TW_CHECK(write_keyword_then(g, "START", *start));
  if (step) TW_CHECK(write_keyword_then(g, "INCREMENT", *step));
  // Three states again: unset writes nothing, true writes ORDER and false writes NOORDER.
  if (c.auto_increment_order) {
    write_space(g);
    write_keyword(g, *c.auto_increment_order ? "ORDER" : "NOORDER");
  }
  return {};
}

// The recorded persistence word decides first and the target's own form only when there is none
// that is known. An unset kind compares unequal to every word, so such a column reaches the switch
// at the end.
Status generate_computed_column(Generator& g, const ast::ComputedColumn& cc) {
  const DdlFeatures& f = g.f().ddl;
  if (f.computed_form == ComputedForm::HanaBare) {
    write(g, "GENERATED ALWAYS AS ");
    return generate_guarded(g, cc.expression);
  }
  // The year rewrite is done once, before the branches, so every form below writes the same
  // expression. For other targets this is a plain copy.
  const Expression e =
      f.computed_form == ComputedForm::YearCast ? year_of_date(cc.expression) : Expression(cc.expression);
  const std::optional<std::string>& kind = cc.persistence_kind;
  // STORED and VIRTUAL are turned into the AS form here, which must be tested before the GENERATED
  // form below, as both accept the same two words. A persisted column gives AS (a + b) PERSISTED;
  // one that is not ends at the parenthesis.
  if ((kind == "STORED" || kind == "VIRTUAL") && f.generated_as_persisted) {
    write_keyword(g, "AS");
    TW_CHECK(write_parenthesized(g, e));
    if (cc.persisted) {
      write_space(g);
      write_keyword(g, "PERSISTED");
    }
    return {};
  }
  if (kind == "STORED" || kind == "VIRTUAL") {
    write_keyword(g, "GENERATED ALWAYS AS");
    TW_CHECK(write_parenthesized(g, e));
    if (!f.generated_persistence_words) return {};
    write_space(g);
    // The word comes from the `persisted` flag and not from the text of the kind, so the flag and
    // the kind have to agree when the column is built.
    write_keyword(g, cc.persisted ? "STORED" : "VIRTUAL");
    return {};
  }
  if (kind == "PERSISTED") {
    write_keyword(g, "AS");
    TW_CHECK(write_parenthesized(g, e));
    write_space(g);
    write_keyword(g, "PERSISTED");
    // In this form the type and NOT NULL come after PERSISTED and are taken from the computed
    // column's own record, not from the column definition around it.
    if (cc.data_type) {
      write_space(g);
      TW_CHECK(generate_data_type(g, *cc.data_type));
    }
    if (cc.not_null) {
      write_space(g);
      write_null_constraint(g, false);
    }
    return {};
  }
  switch (f.computed_form) {
    case ComputedForm::GeneratedAlways:
      write_keyword(g, "GENERATED ALWAYS AS");
      return write_parenthesized(g, e);
    case ComputedForm::YearCast:
      write_keyword(g, "AS");
      // A year call standing alone is written without parentheses, as in AS YEAR(CAST(d AS DATE)).
      // One wrapped in a cast is no year call itself and gets them like any other expression.
      if (is_year_call(e)) {
        write_space(g);
        return generate_guarded(g, e);
      }
      return write_parenthesized(g, e);
    default:
      write_keyword(g, "AS");
      return write_parenthesized(g, e);
  }
}

namespace {

// A SERIAL column for a target whose numbering column is its integer key:
// the INTEGER column numbered as AUTO_INCREMENT is.
std::optional<ast::ColumnDef> serial_as_numbered(const ast::ColumnDef& c) {
  const auto* custom = std::get_if<ast::DataType::Custom>(&c.data_type.value);
  // A column that already numbers itself is left alone. This also ends the recursion in
  // generate_column_def, because the column returned from here has auto_increment set and a plain
  // integer type.
  if (!custom || c.auto_increment ||
      !(word_equal(custom->name, "serial") || word_equal(custom->name, "bigserial") ||
        word_equal(custom->name, "smallserial")))
    return std::nullopt;
  ast::ColumnDef numbered = c;
  numbered.data_type = ast::DataType(ast::DataType::Int{});
  numbered.auto_increment = true;
  // write_recorded_order writes only what the order lists, so the new numbering needs an entry
  // there. An empty order stays empty: adding one entry would move the column from the fixed order
  // to the recorded one and lose its other constraints.
  if (!numbered.constraint_order.empty()) numbered.constraint_order.push_back(CK::AutoIncrement);
  return numbered;
}

}  // namespace

// Writes a whole column: name, type, type attributes, constraints, then the clauses that follow
// them. Each part writes its own leading space and nothing after itself, so absent parts leave no
// gaps.
Status generate_column_def(Generator& g, const ast::ColumnDef& c) {
  const DdlFeatures& f = g.f().ddl;
  if (f.autoincrement_integer_key) {
    // The column is replaced before anything is written, since the name would otherwise appear
    // twice. The inner call does the whole job and its status is returned as it is.
    if (auto numbered = serial_as_numbered(c)) return generate_column_def(g, *numbered);
  }
  generate_identifier(g, c.name);
  const auto serial = serial_replacement(g, c);
  // The key may be the column's own or one added from the table's key. Both count, because either
  // way the type must become INTEGER and the words UNSIGNED and ZEROFILL must be kept away from
  // it.
  const bool integer_key =
      f.autoincrement_integer_key && c.auto_increment && (c.primary_key || inline_key_here(g, c));
  if (!omits_type(g, c)) TW_CHECK(write_type(g, c, serial, integer_key));
  if (f.unsigned_columns_widened || f.unsigned_integer_types) {
    // The unsigned or widened type holds the values; the zeros ZEROFILL
    // pads them with when they are shown are lost.
    if (c.zerofill)
      TW_CHECK(note_unsupported(g, concat("ZEROFILL is not supported in ", target_display_name(g))));
  } else if (!integer_key) {
    // SQLite's numbering key is INTEGER alone: no word may follow the type.
    if (c.unsigned_ && !f.unsigned_integer_types) {
      write_space(g);
      write_keyword(g, "UNSIGNED");
    }
    if (c.zerofill) {
      write_space(g);
      write_keyword(g, "ZEROFILL");
    }
  }
  if (c.character_set && column_charset_kept(g)) {
    write_space(g);
    write_keyword(g, "CHARACTER SET");
    write_space(g);
    write_stored_name(g, *c.character_set);
  }
  if (c.uppercase) {
    write_space(g);
    write_keyword(g, "UPPERCASE");
  }
  if (c.casespecific) {
    write_space(g);
    write_casespecific_constraint(g, !*c.casespecific);
  }
  if (c.format) {
    write_space(g);
    write_keyword(g, "FORMAT");
    write_space(g);
    write_escaped_string(g, *c.format);
  }
  if (c.title) {
    write_space(g);
    write_keyword(g, "TITLE");
    write_space(g);
    write_escaped_string(g, *c.title);
  }
  if (c.inline_length) {
    write_space(g);
    write_keyword(g, "INLINE LENGTH");
    write_space(g);
    write(g, std::to_string(*c.inline_length));
  }
  if (c.compress) TW_CHECK(write_compress(g, *c.compress));
  // Runs ahead of both order writers, because they leave out unread keys silently. This is the
  // place where the loss is reported.
  TW_CHECK(report_unread_column_keys(g, c));
  if (!c.constraint_order.empty()) {
    TW_CHECK(write_recorded_order(g, c));
  } else {
    TW_CHECK(write_fixed_order(g, c));
  }
  if (c.codec) {
    write_space(g);
    write_keyword(g, "CODEC");
    write_char(g, '(');
    // The codec is raw text and not an expression, so nothing quotes it on the way out. Text that
    // fails the check is reported and left out, with the parentheses still closed around it.
    if (is_inert_clause_text(*c.codec)) {
      write(g, *c.codec);
    } else {
      TW_CHECK(
          report_unsupported(g, "column codec held as text that could end the statement cannot be written"));
    }
    write_char(g, ')');
  }
  if (c.visible) {
    write_space(g);
    write_keyword(g, *c.visible ? "VISIBLE" : "INVISIBLE");
  }
  if (c.ephemeral) {
    write_space(g);
    write_keyword(g, "EPHEMERAL");
    // Two levels are held here: the outer one says that the word EPHEMERAL was given, the inner
    // one that a default expression came with it. EPHEMERAL alone is therefore a valid result.
    if (*c.ephemeral) {
      write_space(g);
      TW_CHECK(generate_guarded(g, **c.ephemeral));
    }
  }
  if (c.materialized_expr) TW_CHECK(write_keyword_then(g, "MATERIALIZED", *c.materialized_expr));
  if (c.alias_expr) TW_CHECK(write_keyword_then(g, "ALIAS", *c.alias_expr));
  // A dictionary attribute's EXPRESSION and words (only ClickHouse's
  // CREATE DICTIONARY reads them).
  if (c.dictionary_expression) TW_CHECK(write_keyword_then(g, "EXPRESSION", *c.dictionary_expression));
  for (const std::string& flag : c.dictionary_flags) {
    // Only the attribute words there are: a text from plain data that is
    // none of them is reported, never written as SQL.
    if (!word_equal(flag, "HIERARCHICAL") && !word_equal(flag, "IS_OBJECT_ID") &&
        !word_equal(flag, "INJECTIVE") && !word_equal(flag, "BIDIRECTIONAL")) {
      TW_CHECK(report_unsupported(g,
                                  "A dictionary attribute word other than HIERARCHICAL, IS_OBJECT_ID, "
                                  "INJECTIVE or BIDIRECTIONAL cannot be written"));
      // If reporting does not stop the generation, the loop goes on with the next word and the
      // unknown one is left out. Accepted words are written in capitals, whatever case they were
      // held in.
      continue;
    }
    write_space(g);
    write_keyword(g, ascii_upper(flag));
  }
  if (c.ttl_expr) TW_CHECK(write_keyword_then(g, "TTL", *c.ttl_expr));
  if (c.not_for_replication && f.not_for_replication) {
    write_space(g);
    write_keyword(g, "NOT FOR REPLICATION");
  }
  if (!c.options.empty()) {
    write_space(g);
    TW_CHECK(write_options_clause(g, c.options));
  }
  if (inline_key_here(g, c)) {
    write_space(g);
    write_keyword(g, "PRIMARY KEY");
    generate_key_not_enforced(g, std::nullopt);
    // This is where the numbering skipped under auto_increment_after_inline_key is written, since
    // it has to follow the key words. The condition is the same one, so the word appears once.
    if (f.inline_primary_key && c.auto_increment) {
      write_space(g);
      TW_CHECK(generate_column_auto_increment(g, c));
    }
  }
  if (serial) {
    write_space(g);
    // Completes what write_type began with the replacement word. A bigserial column becomes BIGINT
    // GENERATED BY DEFAULT AS IDENTITY NOT NULL, or BIGINT NOT NULL where only serial_as_not_null
    // is set; with both features on, the identity form is used.
    write_keyword(g, f.serial_as_identity ? "GENERATED BY DEFAULT AS IDENTITY NOT NULL" : "NOT NULL");
  }
  return {};
}

}  // namespace tarnwick
