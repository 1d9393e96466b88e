// Small clause nodes that are not calls: table and view properties,
// options, ALTER ... SET and SORTKEY, PUT, SET, CACHE, the statement pieces
// of GRANT, TABLE(...) sources, index hints and MATCH_RECOGNIZE measures,
// the model clauses, BUCKET, the row transform's stage references and the
// column constraint nodes. Stored texts are written only as the one quoting
// and escaping routines or the stored-word check allow.
#include <string>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/expressions/basic.h"
#include "generator/functions/call_arguments.h"
#include "generator/functions/value_clause_writers.h"

namespace tarnwick {

namespace {

// A tuple as its elements separated by single spaces, anything else as itself.
Status write_space_separated(Generator& g, const Expression& e) {
  // The third argument replaces the list separator, so a tuple of a = 1 and b = 2 comes out as "a
  // = 1 b = 2". The tuple's own parentheses are not written, because the callers put theirs around
  // the result.
  if (const auto* tuple = e.get_if<Kind::Tuple>()) return generate_list(g, tuple->expressions, " ");
  return generate_guarded(g, e);
}

// Whether a stored text can stand bare as a path or stage location: no
// blank, quote, semicolon, parenthesis or comment marker that could end it
// or the statement early.
bool is_bare_location(std::string_view text) {
  // An empty text would leave a gap in the statement where a location belongs, so it is refused
  // and the callers write it as a quoted string instead.
  if (text.empty()) return false;
  for (const char c : text) {
    // This is a list of allowed characters, so anything not named here, including control
    // characters and every byte outside ASCII, forces the quoted form.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string_view("_./:~@%+=-\\$*?").find(c) != std::string_view::npos;
    if (!ok) return false;
  }
  // The loop admits '-', '/' and '*' one by one, so the pairs that open a comment need a check of
  // their own. For example "a-b" passes, while "a--b" gets through the loop and is refused here.
  return text.find("--") == std::string_view::npos && text.find("/*") == std::string_view::npos;
}

// The verb or target of an index hint (USE, FORCE, ORDER BY): words, never
// a quoted name.
Status write_hint_word(Generator& g, const Expression& e) {
  // An identifier's name goes through the stored-word check instead of the identifier writer,
  // which could put quotes around it and turn the hint's keyword into a name.
  if (const auto* id = e.get_if<Kind::Identifier>())
    return write_stored_words(g, id->name, "index hint word");
  return generate_guarded(g, e);
}

Status write_pretty_model_list(Generator& g, std::string_view keyword, const std::vector<Expression>& items) {
  write_keyword(g, keyword);
  write_char(g, '(');
  // An empty list takes the one-line path even in pretty mode, so it stays "TRANSFORM()" instead
  // of being broken over lines with nothing between them.
  if (!g.pretty() || items.empty()) {
    TW_CHECK(generate_list(g, items));
    write_char(g, ')');
    return {};
  }
  ++g.indent_level;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // The comma is written before the line break, so it ends the previous item's line. The first
    // item has none before it.
    if (i) write_char(g, ',');
    write_newline(g);
    write_indent(g);
    TW_CHECK(generate_guarded(g, items[i]));
  }
  // The level goes back down before the closing parenthesis, so that whatever follows the list is
  // indented as it was before.
  --g.indent_level;
  write_newline(g);
  write_char(g, ')');
  return {};
}

}  // namespace

// ---------------------------------------------------------------- properties

TW_WRITER(Properties) { return generate_list(g, n.expressions); }
TW_WRITER(OnProperty) { return write_keyword_then(g, "ON", n.this_); }
TW_WRITER(BackupProperty) { return write_keyword_then(g, "BACKUP", n.this_); }
TW_WRITER(BuildProperty) { return write_keyword_then(g, "BUILD", n.this_); }

TW_WRITER(LikeProperty) {
  TW_CHECK(write_keyword_then(g, "LIKE", n.this_));
  for (const Expression& e : n.expressions) {
    write_space(g);
    TW_CHECK(generate_guarded(g, e));
  }
  return {};
}

TW_WRITER(LogProperty) {
  write_keyword(g, n.no ? "NO LOG" : "LOG");
  return {};
}

TW_WRITER(SetProperty) {
  write_keyword(g, n.multi ? "MULTISET" : "SET");
  return {};
}

TW_WRITER(AttachOption) {
  TW_CHECK(generate_guarded(g, n.this_));
  if (!n.expression) return {};
  write_space(g);
  return generate_guarded(g, *n.expression);
}

// An option without a value is written as its bare name; otherwise the result is "name = value".
// AttachOption above differs only in using a space in place of the equals sign.
TW_WRITER(QueryOption) {
  TW_CHECK(generate_guarded(g, n.this_));
  if (!n.expression) return {};
  write(g, " = ");
  return generate_guarded(g, *n.expression);
}

TW_WRITER(AnalyzeSample) {
  write_keyword(g, "SAMPLE");
  write_space(g);
  if (n.sample) {
    TW_CHECK(generate_guarded(g, *n.sample));
    write_space(g);
  }
  // The unit is stored text rather than an expression, so it passes the stored-word check. It is
  // written even without a sample size, directly after SAMPLE.
  return write_stored_words(g, n.kind, "sample unit");
}

// The eq flag picks the separator for a single value and for a list alike: "name = v" or "name v",
// and "name = (a, b)" or "name (a, b)". With neither a value nor a list, only the name is written.
TW_WRITER(CopyParameter) {
  TW_CHECK(write_stored_words(g, n.name, "option name"));
  if (n.value_) {
    write(g, n.eq ? " = " : " ");
    TW_CHECK(generate_guarded(g, *n.value_));
  }
  if (!n.values.empty()) {
    write(g, n.eq ? " = " : " ");
    write_char(g, '(');
    TW_CHECK(generate_list(g, n.values));
    write_char(g, ')');
  }
  return {};
}

// ---------------------------------------------------------- ALTER pieces

TW_WRITER(AlterSet) {
  write_keyword(g, "SET");
  if (n.option) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.option));
  }
  if (!n.expressions.empty()) {
    // One assignment anywhere in the list is enough to call for the word PROPERTIES, giving "SET
    // PROPERTIES a = 1". When an option has already been written after SET, the option takes that
    // place and the word is left out, giving "SET option a = 1".
    bool has_assignment = false;
    for (const Expression& e : n.expressions) has_assignment = has_assignment || e.is(Kind::Eq);
    if (has_assignment && !n.option) write_keyword(g, " PROPERTIES");
    write_space(g);
    TW_CHECK(generate_list(g, n.expressions));
  }
  if (n.file_format) {
    write_keyword(g, " STAGE_FILE_FORMAT");
    write(g, " = (");
    // The options inside these parentheses are separated by spaces, not commas, so a tuple must go
    // through write_space_separated and not the general writer.
    TW_CHECK(write_space_separated(g, *n.file_format));
    write_char(g, ')');
  }
  if (n.copy_options) {
    write_keyword(g, " STAGE_COPY_OPTIONS");
    write(g, " = (");
    TW_CHECK(write_space_separated(g, *n.copy_options));
    write_char(g, ')');
  }
  if (n.tag) {
    write_keyword(g, " TAG ");
    TW_CHECK(generate_guarded(g, *n.tag));
  }
  return {};
}

TW_WRITER(AlterSortKey) {
  write_keyword(g, n.compound ? "ALTER COMPOUND SORTKEY " : "ALTER SORTKEY ");
  // A single expression takes precedence over the column list and is written without added
  // parentheses; the list is looked at only when that expression is absent.
  if (n.this_) return generate_guarded(g, *n.this_);
  if (n.expressions.empty()) return {};
  write_char(g, '(');
  TW_CHECK(generate_list(g, n.expressions));
  write_char(g, ')');
  return {};
}

// ------------------------------------------------------- utility statements

TW_WRITER(Put) {
  write_keyword(g, "PUT");
  write_space(g);
  // A source path is written bare only when nothing in it can end it early.
  if (!n.source_quoted && is_bare_location(n.source)) {
    write(g, n.source);
  } else {
    write_escaped_string(g, n.source);
  }
  write_space(g);
  // The target is unwrapped in two steps, because a literal may hold something other than a
  // string. Here text stays null for a non-string literal as well as for a target that is no
  // literal at all, and both then go to the general writer.
  const auto* lit = n.target.get_if<Kind::Literal>();
  const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  // The test for empty text must come before front(), which is undefined on an empty string. A
  // target such as "@s/dir" is written bare, while "@s/my dir" contains a blank and "s/dir" lacks
  // the '@', so both are written as quoted strings.
  if (text && !text->_0.empty() && text->_0.front() == '@' && is_bare_location(text->_0)) {
    write(g, text->_0);  // a stage reference: @name/path
  } else if (text) {
    write_escaped_string(g, text->_0);
  } else {
    TW_CHECK(generate_guarded(g, n.target));
  }
  for (const ast::CopyParameter& p : n.params) {
    write_space(g);
    if (!is_plain_word(p.name))
      return unsupported_for_dialect_error(g, "a PUT option name that is not a word");
    // The name has just been checked to be a plain word and is written as stored, outside the
    // keyword-case rule. Parameters follow as name=value with no blanks around the sign, unlike
    // the form CopyParameter writes.
    write(g, p.name);
    if (p.value_) {
      write_char(g, '=');
      TW_CHECK(generate_guarded(g, *p.value_));
    }
  }
  return {};
}

// The words combine independently into SET, UNSET, SET TAG or UNSET TAG, and the list follows only
// if it has items.
TW_WRITER(Set) {
  write_keyword(g, n.unset ? "UNSET" : "SET");
  if (n.tag) write_keyword(g, " TAG");
  if (n.expressions.empty()) return {};
  write_space(g);
  return generate_list(g, n.expressions);
}

TW_WRITER(Cache) {
  write_keyword(g, n.lazy ? "CACHE LAZY TABLE " : "CACHE TABLE ");
  generate_identifier(g, n.table);
  if (!n.options.empty()) {
    write_keyword(g, " OPTIONS");
    write_char(g, '(');
    // Each option is a key and value pair. Both halves are full expressions and are written in
    // order as "key = value", while the table name above is an identifier and goes through the
    // identifier writer.
    for (std::size_t i = 0; i < n.options.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_guarded(g, std::get<0>(n.options[i])));
      write(g, " = ");
      TW_CHECK(generate_guarded(g, std::get<1>(n.options[i])));
    }
    write_char(g, ')');
  }
  if (n.query) {
    write_keyword(g, " AS ");
    TW_CHECK(generate_guarded(g, *n.query));
  }
  return {};
}

// ------------------------------------------------------- statement pieces

TW_WRITER(GrantPrivilege) {
  TW_CHECK(generate_guarded(g, n.this_));
  // The parentheses hold the columns a privilege is limited to, as in SELECT(a, b). A privilege
  // without columns must not get an empty pair.
  if (n.expressions.empty()) return {};
  write_char(g, '(');
  TW_CHECK(generate_list(g, n.expressions));
  write_char(g, ')');
  return {};
}

TW_WRITER(TableFromRows) {
  write_keyword(g, "TABLE");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  write_char(g, ')');
  if (n.alias) {
    write_keyword(g, " AS ");
    generate_name(g, *n.alias, false);
  }
  return {};
}

TW_WRITER(IndexTableHint) {
  TW_CHECK(write_hint_word(g, n.this_));
  write_keyword(g, " INDEX");
  if (n.target) {
    write_keyword(g, " FOR ");
    TW_CHECK(write_hint_word(g, *n.target));
  }
  // The index list's parentheses are written even when the list is empty, giving for example "USE
  // INDEX ()". With a target the result reads "USE INDEX FOR ORDER BY (i)".
  write(g, " (");
  TW_CHECK(generate_list(g, n.expressions));
  write_char(g, ')');
  return {};
}

TW_WRITER(MatchRecognizeMeasure) {
  // The prefix is optional: without a stored frame the measure is written alone, leaving the
  // choice between RUNNING and FINAL to the target's default.
  if (n.window_frame) write(g, *n.window_frame == ast::MeasureSemantics::Running ? "RUNNING " : "FINAL ");
  return generate_guarded(g, n.this_);
}

// ------------------------------------------------------------ model clauses

TW_WRITER(InputModelProperty) {
  write_keyword(g, "INPUT");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  write_char(g, ')');
  return {};
}

TW_WRITER(OutputModelProperty) {
  write_keyword(g, "OUTPUT");
  write_char(g, '(');
  if (!g.pretty()) {
    TW_CHECK(generate_guarded(g, n.this_));
    write_char(g, ')');
    return {};
  }
  // The level must go up before write_indent runs, so that the content sits one step deeper than
  // the keyword, and come down again once the content is written.
  ++g.indent_level;
  write_newline(g);
  write_indent(g);
  TW_CHECK(generate_guarded(g, n.this_));
  --g.indent_level;
  write_newline(g);
  write_char(g, ')');
  return {};
}

TW_WRITER(TransformModelProperty) { return write_pretty_model_list(g, "TRANSFORM", n.expressions); }

// Both children are required here, so their addresses can be passed directly and the call has
// exactly two arguments, as in BUCKET(a, b).
TW_WRITER(PartitionedByBucket) { return write_present_call(g, "BUCKET", {&n.this_, &n.expression}); }

// ------------------------------------------------------------ stage references

TW_WRITER(StageReference) {
  // Name and path are joined before the check, because a comment marker can arise where they meet:
  // a name ending in '-' and a path starting with '-' each pass alone, but together contain "--".
  const std::string location = n.name + (n.path ? *n.path : std::string());
  // Inside quotes the location is escaped; bare only when nothing in it can
  // end it early.
  if (n.quoted || !is_bare_location(location)) {
    write_escaped_string(g, location);
  } else {
    write(g, location);
  }
  // The parentheses exist only for the two options, so a reference without either ends after its
  // location.
  if (!n.file_format && !n.pattern) return {};
  write(g, " (");
  if (n.file_format) {
    write_keyword(g, "FILE_FORMAT");
    write(g, " => ");
    TW_CHECK(generate_guarded(g, *n.file_format));
  }
  if (n.file_format && n.pattern) write(g, ", ");
  if (n.pattern) {
    write_keyword(g, "PATTERN");
    write(g, " => ");
    // The pattern is stored as plain text, so it is escaped and quoted here, while the file format
    // above is an expression and writes itself.
    write_escaped_string(g, *n.pattern);
  }
  write_char(g, ')');
  return {};
}

// ------------------------------------------------------------ column constraints

TW_WRITER(PathColumnConstraint) { return write_path_constraint(g, n.this_); }
TW_WRITER(DateFormatColumnConstraint) { return write_keyword_then(g, "FORMAT", n.this_); }

TW_WRITER(CheckColumnConstraint) { return write_check_constraint(g, n.this_, n.enforced.has_value()); }

TW_WRITER(AssumeColumnConstraint) {
  write_keyword(g, "ASSUME");
  write(g, " (");
  TW_CHECK(generate_guarded(g, n.this_));
  write_char(g, ')');
  return {};
}

TW_WRITER(IndexColumnConstraint) {
  if (n.kind) {
    // The kind word as stored (FULLTEXT, SPATIAL); only plain words are SQL.
    if (!is_plain_words(*n.kind))
      return unsupported_for_dialect_error(g, "an index kind that is not plain words");
    // The word is written as stored, so its letter case does not follow the keyword-case rule. The
    // check above has to come first, since nothing here quotes or escapes the text.
    write(g, *n.kind);
    write_space(g);
  }
  write_keyword(g, "INDEX");
  if (n.this_) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.this_));
  }
  // The order of the pieces is fixed: kind, INDEX, name, USING type, the parenthesized
  // expressions, then the options. Every piece but INDEX may be missing, and each brings its own
  // leading space, so gaps leave no double blanks.
  if (n.index_type) {
    write_keyword(g, " USING ");
    TW_CHECK(generate_guarded(g, *n.index_type));
  }
  if (!n.expressions.empty()) {
    write(g, " (");
    TW_CHECK(generate_list(g, n.expressions));
    write_char(g, ')');
  }
  for (const Expression& option : n.options) {
    write_space(g);
    TW_CHECK(generate_guarded(g, option));
  }
  return {};
}

// Both flags together make IN OUT, so that case must be tested before the single ones. With
// neither set, nothing is written.
TW_WRITER(InOutColumnConstraint) {
  if (n.input_ && n.output) {
    write_keyword(g, "IN OUT");
  } else if (n.input_) {
    write_keyword(g, "IN");
  } else if (n.output) {
    write_keyword(g, "OUT");
  }
  return {};
}

TW_WRITER(NotNullColumnConstraint) {
  write_null_constraint(g, n.allow_null.has_value());
  return {};
}

TW_WRITER(CaseSpecificColumnConstraint) {
  write_casespecific_constraint(g, n.not_.has_value());
  return {};
}

}  // namespace tarnwick
