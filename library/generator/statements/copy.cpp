// COPY, LOAD DATA and EXPORT DATA.
#include <string>
#include <string_view>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/common/binary_op.h"
#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/indented_items.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/ddl/common.h"
#include "generator/expressions/basic.h"
#include "generator/statements/statements.h"

namespace tarnwick {

namespace {

// Writes COPY, LOAD DATA and EXPORT DATA as SQL text, appending each clause to the generator in
// the order it is read. generate_copy picks one of three option layouts: a WITH list, a
// parenthesised list for targets that need one, or loose options one after another. The first two
// go through write_wrapped_parameter, the last through write_plain_parameter. Raw names and stored
// text are written bare only after a check on their characters. The small helper here returns a
// pointer into the node, so its result lives no longer than the expression it was given.
const std::string* string_literal(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(&lit->value);
  return s ? &s->_0 : nullptr;
}

// A stage location (@stage/path) that can stand unquoted: "@" and then
// only characters of names and paths. Anything else stays a string literal,
// so user text never becomes SQL code.
bool is_bare_stage_location(std::string_view text) {
  // A lone "@" names no stage and is refused. "@stage/a.csv" passes, while "@stage/my file" fails
  // on the space.
  if (text.size() < 2 || text[0] != '@') return false;
  for (char c : text.substr(1)) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '.' || c == '/' || c == '$' || c == '~' || c == '%' || c == '-' || c == '=';
    if (!ok) return false;
  }
  return true;
}

// A COPY target or file: a stage location bare, else the expression.
Status write_location(Generator& g, const Expression& e) {
  // Only a string literal that reads as a stage location loses its quotes. 'data.csv' has no "@"
  // and takes the general path below.
  if (const std::string* s = string_literal(e); s && is_bare_stage_location(*s)) {
    write(g, *s);
    return {};
  }
  return generate_guarded(g, e);
}

void write_sep(Generator& g) {
  if (g.pretty()) {
    write_newline(g);
  } else {
    write_space(g);
  }
}

// An option word (CSV, FIELD_DELIMITER) as written; a name that is not
// one plain word goes through the quoting routine.
void write_option_word(Generator& g, const ast::Identifier& name) {
  if (name.quoted) {
    generate_identifier(g, name);
  } else if (is_plain_word(name.name)) {
    write(g, name.name);
  } else {
    write_stored_name(g, name.name);
  }
}

// Writes one entry of an option's value list: a lone column is an option word, and an equality
// becomes key=value without spaces, so TYPE = 'CSV' comes out as TYPE='CSV'. Other expressions go
// to the general writer.
Status write_copy_option_value(Generator& g, const Expression& e) {
  if (const auto* column = e.get_if<Kind::Column>()) {
    write_option_word(g, column->name);
    return {};
  }
  const auto* eq = e.get_if<Kind::Eq>();
  if (!eq) return generate_guarded(g, e);
  // A key parsed as a column is still an option word, so it bypasses the general column writer.
  if (const auto* column = eq->left.get_if<Kind::Column>()) {
    write_option_word(g, column->name);
  } else {
    TW_CHECK(generate_guarded(g, eq->left));
  }
  write_char(g, '=');
  if (const std::string* s = string_literal(eq->right)) {
    write_escaped_string(g, *s);
    return {};
  }
  const auto* tuple = eq->right.get_if<Kind::Tuple>();
  if (!tuple) return generate_guarded(g, eq->right);
  // The compact form keeps the tuple on one line; the pretty form below puts the items between
  // parentheses that open and close on separate lines.
  if (!g.pretty()) {
    write_char(g, '(');
    TW_CHECK(generate_list(g, tuple->expressions));
    write_char(g, ')');
    return {};
  }
  write_char(g, '(');
  write_newline(g);
  TW_CHECK(write_indented_items(g, tuple->expressions,
                                [&](const Expression& item) { return generate_guarded(g, item); }));
  write_newline(g);
  write_char(g, ')');
  return {};
}

// The separator belongs to the caller because the layouts differ: ", " in a wrapped list, a space
// between key=value pairs in a plain one.
Status write_copy_values(Generator& g, const std::vector<Expression>& values, std::string_view separator) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) write(g, separator);
    TW_CHECK(write_copy_option_value(g, values[i]));
  }
  return {};
}

// Writes one option without a separator around it; the caller puts the commas. A non-empty values
// list wins over value_ and takes " = (" whatever eq says, so eq matters for a single value only.
// With neither, the option is its name alone.
Status write_wrapped_parameter(Generator& g, const ast::CopyParameter& p) {
  TW_CHECK(write_stored_words(g, p.name, "COPY option name"));
  if (!p.values.empty()) {
    write(g, " = (");
    TW_CHECK(write_copy_values(g, p.values, ", "));
    write_char(g, ')');
  } else if (p.value_) {
    write(g, p.eq ? " = " : " ");
    TW_CHECK(generate_guarded(g, *p.value_));
  }
  return {};
}

// Writes one loose option, starting with its own separator, so the caller's loop adds nothing
// between options.
Status write_plain_parameter(Generator& g, const ast::CopyParameter& p) {
  write_sep(g);
  // The option name as written (its case kept); one that is not plain words
  // is not written as SQL.
  if (is_plain_words(p.name)) {
    write(g, p.name);
  } else {
    TW_CHECK(report_unsupported(g, "COPY option name that is not a plain SQL word cannot be written"));
  }
  if (p.value_) {
    write(g, p.eq ? " = " : " ");
    // When both are set, value_ only shows that there is a value and the list carries the content:
    // FILE_FORMAT = (TYPE='CSV' SKIP_HEADER=1).
    if (!p.values.empty()) {
      write_char(g, '(');
      TW_CHECK(write_copy_values(g, p.values, " "));
      write_char(g, ')');
      return {};
    }
    if (const std::string* s = string_literal(*p.value_)) {
      write_escaped_string(g, *s);
      return {};
    }
    // A name given as a value may be held as an identifier or as a column; both are reduced to one
    // identifier here so that its quoted flag is kept.
    const ast::Identifier* name = nullptr;
    if (const auto* id = p.value_->get_if<Kind::Identifier>()) name = id;
    if (const auto* column = p.value_->get_if<Kind::Column>()) name = &column->name;
    if (name) {
      // A quoted name is written as one double-quoted name.
      generate_name(g, name->name, name->quoted);
      return {};
    }
    return generate_guarded(g, *p.value_);
  }
  if (!p.values.empty()) {
    write(g, p.eq ? " = (" : " (");
    // The first entry decides for the whole list: after "=", key=value entries are separated by
    // spaces, and anything else by commas, as in (a, b).
    const bool key_values = p.eq && p.values.front().is(Kind::Eq);
    TW_CHECK(write_copy_values(g, p.values, key_values ? " " : ", "));
    write_char(g, ')');
  }
  return {};
}

Status write_credentials(Generator& g, const ast::Credentials& c) {
  if (c.storage) {
    write_sep(g);
    write_keyword(g, "STORAGE_INTEGRATION");
    write(g, " = ");
    // The storage name comes without a quoted flag, so its characters decide: one plain word
    // stands bare, anything else is forced into quotes.
    if (is_plain_word(*c.storage)) {
      write(g, *c.storage);
    } else {
      generate_name(g, *c.storage, true);
    }
  }
  write_sep(g);
  write_keyword(g, "CREDENTIALS");
  // A single entry with an empty key is one string rather than a pair and follows the keyword
  // directly, as CREDENTIALS 'text'. Other lists become key='value' pairs separated by spaces.
  if (c.credentials.size() == 1 && std::get<0>(c.credentials.front()).empty()) {
    write_space(g);
    write_escaped_string(g, std::get<1>(c.credentials.front()));
  } else {
    write(g, " = (");
    for (std::size_t i = 0; i < c.credentials.size(); ++i) {
      if (i) write_space(g);
      const std::string& key = std::get<0>(c.credentials[i]);
      if (is_plain_word(key)) {
        write(g, key);
      } else {
        TW_CHECK(report_unsupported(g, "credential key that is not a plain SQL word cannot be written"));
      }
      write_char(g, '=');
      write_escaped_string(g, std::get<1>(c.credentials[i]));
    }
    write_char(g, ')');
  }
  if (c.encryption) {
    write_keyword(g, " ENCRYPTION = ");
    // The encryption options are held as raw text and copied verbatim, which is why the text must
    // pass this test first.
    if (is_inert_clause_text(*c.encryption)) {
      write(g, *c.encryption);
    } else {
      TW_CHECK(report_unsupported(
          g, "encryption options held as text that could end the statement cannot be written"));
    }
  }
  return {};
}

}  // namespace

Status generate_copy(Generator& g, const Rec<Kind::Copy>& copy) {
  write_keyword(g, "COPY");
  if (copy.is_into) write_keyword(g, " INTO");
  write_space(g);
  TW_CHECK(write_location(g, copy.this_));
  // kind alone is enough for FROM, even without files. Files without kind give TO, and with
  // neither the clause is left out.
  if (copy.kind || !copy.files.empty()) {
    write_sep(g);
    write_keyword(g, copy.kind ? "FROM" : "TO");
    write_space(g);
  }
  for (std::size_t i = 0; i < copy.files.size(); ++i) {
    if (i) write(g, ", ");
    const Expression& file = copy.files[i];
    // A quoted identifier standing for a file keeps backticks, whatever quotes the target uses for
    // other names.
    if (const auto* id = file.get_if<Kind::Identifier>(); id && id->quoted) {
      write_quoted_identifier(g, id->name, U'`', U'`');
    } else {
      TW_CHECK(write_location(g, file));
    }
  }
  if (copy.with_wrapped) {
    // An empty list writes no WITH at all rather than an empty pair of parentheses.
    if (!copy.params.empty()) {
      write_space(g);
      write_keyword(g, "WITH");
      write(g, " (");
      for (std::size_t i = 0; i < copy.params.size(); ++i) {
        if (i) write(g, ", ");
        TW_CHECK(write_wrapped_parameter(g, copy.params[i]));
      }
      write_char(g, ')');
    }
    return {};
  }
  // Credentials come before the options in both of the layouts that follow.
  if (copy.credentials) TW_CHECK(write_credentials(g, *copy.credentials));
  if (g.f().copy_options_in_parentheses && !copy.params.empty()) {
    // Without the parentheses the target would not read the options.
    write(g, " (");
    for (std::size_t i = 0; i < copy.params.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(write_wrapped_parameter(g, copy.params[i]));
    }
    write_char(g, ')');
    return {};
  }
  for (const ast::CopyParameter& p : copy.params) TW_CHECK(write_plain_parameter(g, p));
  return {};
}

// Writes the clauses in Hive's order: path, OVERWRITE, table, partition, then INPUTFORMAT and
// SERDE. The path and the two format names are string literals, so they are escaped and not
// treated as identifiers.
Status generate_load_data(Generator& g, const Rec<Kind::LoadData>& load) {
  write_keyword(g, "LOAD DATA");
  if (load.local) write_keyword(g, " LOCAL");
  write_keyword(g, " INPATH");
  write_space(g);
  write_escaped_string(g, load.inpath);
  if (load.overwrite) write_keyword(g, " OVERWRITE");
  write_keyword(g, " INTO TABLE ");
  TW_CHECK(generate_guarded(g, load.table));
  if (!load.partition.empty()) {
    write_space(g);
    write_keyword(g, "PARTITION");
    write_char(g, '(');
    for (std::size_t i = 0; i < load.partition.size(); ++i) {
      if (i) write(g, ", ");
      // Each partition key has a value here, as in PARTITION(region = 'eu'); the partition list of
      // INSERT also allows a key alone.
      generate_identifier(g, std::get<0>(load.partition[i]));
      write(g, " = ");
      TW_CHECK(generate_guarded(g, std::get<1>(load.partition[i])));
    }
    write_char(g, ')');
  }
  if (load.input_format) {
    write_keyword(g, " INPUTFORMAT");
    write_space(g);
    write_escaped_string(g, *load.input_format);
  }
  if (load.serde) {
    write_keyword(g, " SERDE");
    write_space(g);
    write_escaped_string(g, *load.serde);
  }
  return {};
}

// Connection and options are left out when absent; the query always comes last, after AS.
Status generate_export(Generator& g, const Rec<Kind::Export>& exp) {
  write_keyword(g, "EXPORT DATA");
  if (exp.connection) {
    write_keyword(g, " WITH CONNECTION ");
    TW_CHECK(generate_guarded(g, *exp.connection));
  }
  if (!exp.options.empty()) {
    // key='value' pairs, as the other OPTIONS lists.
    write_space(g);
    TW_CHECK(write_options_clause(g, exp.options));
  }
  write_keyword(g, " AS ");
  return generate_guarded(g, exp.this_);
}

}  // namespace tarnwick
