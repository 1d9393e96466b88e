// Table properties of storage, distribution and loading: row formats,
// SerDe properties, STORED BY, LOCATION, DISTRIBUTED BY, DUPLICATE KEY,
// SETTINGS, credentials, isolated loading, RETURNS, ON CLUSTER and the
// clauses of a dictionary definition.
#include "expressions/nodes/dml.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/writers.h"

namespace tarnwick {

namespace {

// Writes the word, one space and then the value through generate_guarded, whose status becomes the
// result. No space goes in front, so this can open a property; optional_clause is the form for a
// clause that follows other text.
Status keyword_value(Generator& g, std::string_view word, const Expression& value) {
  write_keyword(g, word);
  write_space(g);
  return generate_guarded(g, value);
}

// An absent value writes nothing, not even the separating space, so calls can be chained without
// tracking which clauses came before.
Status optional_clause(Generator& g, std::string_view word, const std::optional<Expression>& value) {
  if (!value) return {};
  write_space(g);
  return keyword_value(g, word, *value);
}

// The opening space belongs to this helper, so callers must not write one first. An empty span
// still gets its pair of parentheses; a caller that wants none has to test for that, as
// DISTRIBUTED BY does.
Status parenthesized_list(Generator& g, std::span<const Expression> items) {
  write(g, " (");
  TW_CHECK(write_list(g, items));
  write_char(g, ')');
  return {};
}

Status generate_row_format_delimited(Generator& g, const Rec<Kind::RowFormatDelimitedProperty>& p) {
  write_keyword(g, "ROW FORMAT DELIMITED");
  // ESCAPED BY has to come straight after FIELDS TERMINATED BY, since Hive's grammar makes it part
  // of that clause. With only fields_ and lines set, the result is ROW FORMAT DELIMITED FIELDS
  // TERMINATED BY x LINES TERMINATED BY y.
  TW_CHECK(optional_clause(g, "FIELDS TERMINATED BY", p.fields_));
  TW_CHECK(optional_clause(g, "ESCAPED BY", p.escaped));
  TW_CHECK(optional_clause(g, "COLLECTION ITEMS TERMINATED BY", p.collection_items));
  TW_CHECK(optional_clause(g, "MAP KEYS TERMINATED BY", p.map_keys));
  TW_CHECK(optional_clause(g, "LINES TERMINATED BY", p.lines));
  TW_CHECK(optional_clause(g, "NULL DEFINED AS", p.null));
  if (p.serde) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *p.serde));
  }
  return {};
}

Status generate_serde_properties(Generator& g, const Rec<Kind::SerdeProperties>& p) {
  if (p.with_) {
    write_keyword(g, "WITH");
    write_space(g);
  }
  return write_entries_clause(g, "SERDEPROPERTIES", p.expressions);
}

Status generate_settings(Generator& g, const Rec<Kind::SettingsProperty>& p) {
  write_keyword(g, "SETTINGS");
  // A single setting stays on the keyword's line even in pretty mode. From two on, each gets its
  // own line one level deeper, with the comma at the end of the line before it.
  if (g.pretty() && p.expressions.size() >= 2) {
    ++g.indent_level;
    bool first = true;
    for (const Expression& e : p.expressions) {
      if (!first) write_char(g, ',');
      first = false;
      write_newline(g);
      write_indent(g);
      TW_CHECK(generate_guarded(g, e));
    }
    // The level must drop back before returning, or whatever is written after this property would
    // stay indented one step too deep.
    --g.indent_level;
    return {};
  }
  write_space(g);
  return write_list(g, p.expressions);
}

// Names are written as bare words and values as string literals, giving CREDENTIALS (a='x',
// b='y'). CredentialsProperty below is a separate node with another shape: an equals sign before
// the parenthesis and a list of expressions inside.
Status generate_credentials(Generator& g, const ast::Credentials& c) {
  write_keyword(g, "CREDENTIALS");
  write(g, " (");
  bool first = true;
  for (const auto& [key, value] : c.credentials) {
    if (!first) write(g, ", ");
    first = false;
    TW_CHECK(write_stored_words(g, key, "credential name"));
    write_char(g, '=');
    write_escaped_string(g, value);
  }
  write_char(g, ')');
  return {};
}

Status generate_returns(Generator& g, const Rec<Kind::ReturnsProperty>& p) {
  write_keyword(g, "RETURNS");
  if (p.is_table) {
    write_space(g);
    write_keyword(g, "TABLE");
  }
  // A table definition takes precedence over this_, so at most one of them is written. With
  // is_table set and neither present, the clause is just RETURNS TABLE.
  if (p.table) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *p.table));
  } else if (p.this_) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *p.this_));
  }
  if (p.null) {
    write_space(g);
    write_keyword(g, "NULL ON NULL INPUT");
  }
  return {};
}

// A pair is held as a tuple but must come out without the tuple's parentheses and comma: (host,
// 'h') becomes host 'h'. An entry that is no tuple is written as an ordinary expression, and a
// one-element tuple gives its name alone.
Status write_dict_entry(Generator& g, const Expression& entry) {
  const auto* pair = entry.get_if<Kind::Tuple>();
  if (!pair) return generate_guarded(g, entry);
  if (pair->expressions.empty()) return {};
  TW_CHECK(generate_guarded(g, pair->expressions[0]));
  if (pair->expressions.size() > 1) {
    write_space(g);
    TW_CHECK(generate_guarded(g, pair->expressions[1]));
  }
  return {};
}

Status generate_dict_property(Generator& g, const Rec<Kind::DictProperty>& p) {
  // The fallback name applies when this_ is neither an identifier nor a variable. The view points
  // into p, so it stays valid for the whole call.
  std::string_view name = "DICTIONARY";
  if (const auto* id = p.this_.get_if<Kind::Identifier>()) name = id->name;
  if (const auto* v = p.this_.get_if<Kind::Var>()) name = v->this_;
  TW_CHECK(write_stored_words(g, name, "dictionary property name"));
  write_char(g, '(');
  TW_CHECK(write_stored_words(g, p.kind, "dictionary property kind"));
  // Without settings the kind still needs its own empty parentheses. For name LAYOUT and kind FLAT
  // the text is LAYOUT(FLAT()): the literal opens and closes the inner pair, then closes the outer
  // one.
  if (!p.settings) {
    write(g, "())");
    return {};
  }
  write_char(g, '(');
  const auto* tuple = p.settings->get_if<Kind::Tuple>();
  if (!tuple) {
    TW_CHECK(generate_guarded(g, *p.settings));
  } else if (g.pretty() && !tuple->expressions.empty()) {
    write_newline(g);
    TW_CHECK(write_indented_items(g, tuple->expressions,
                                  [&](const Expression& e) { return write_dict_entry(g, e); }));
    write_newline(g);
    write_indent(g);
  } else {
    // Entries are parted by spaces, not commas, because a dictionary's parameters form a plain
    // sequence: min 0 max 100.
    bool first = true;
    for (const Expression& e : tuple->expressions) {
      if (!first) write_space(g);
      first = false;
      TW_CHECK(write_dict_entry(g, e));
    }
  }
  write(g, "))");
  return {};
}

}  // namespace

TW_WRITER(RowFormatDelimitedProperty) { return generate_row_format_delimited(g, n); }

TW_WRITER(RowFormatSerdeProperty) {
  TW_CHECK(keyword_value(g, "ROW FORMAT SERDE", n.this_));
  if (n.serde_properties) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.serde_properties));
  }
  return {};
}

TW_WRITER(RowFormatProperty) { return keyword_value(g, "ROW FORMAT", n.this_); }

TW_WRITER(SerdeProperties) { return generate_serde_properties(g, n); }

TW_WRITER(StorageHandlerProperty) { return keyword_value(g, "STORED BY", n.this_); }

TW_WRITER(LocationProperty) {
  // A LOCATION read without a value holds NULL: it is written bare, as
  // read, never as a NULL location.
  const Expression& location = n.this_;
  if (location.kind() == Kind::Null) {
    write_keyword(g, "LOCATION");
    return {};
  }
  return keyword_value(g, "LOCATION", location);
}

TW_WRITER(DistributedByProperty) {
  write_keyword(g, "DISTRIBUTED BY");
  write_space(g);
  TW_CHECK(write_stored_words(g, n.kind, "distribution kind"));
  // A distribution without columns must have no parentheses at all, so the helper is skipped for
  // an empty list.
  if (!n.expressions.empty()) TW_CHECK(parenthesized_list(g, n.expressions));
  TW_CHECK(optional_clause(g, "BUCKETS", n.buckets));
  if (n.order) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.order));
  }
  return {};
}

TW_WRITER(DuplicateKeyProperty) {
  write_keyword(g, "DUPLICATE KEY");
  return parenthesized_list(g, n.expressions);
}

TW_WRITER(SettingsProperty) { return generate_settings(g, n); }

TW_WRITER(CredentialsProperty) {
  write_keyword(g, "CREDENTIALS");
  write(g, "=(");
  TW_CHECK(write_list(g, n.expressions));
  write_char(g, ')');
  return {};
}

TW_WRITER(Credentials) { return generate_credentials(g, n); }

TW_WRITER(IsolatedLoadingProperty) {
  write_keyword(g, "WITH");
  // These words carry their own leading space, so no write_space is needed between them. Both
  // flags together give WITH NO CONCURRENT ISOLATED LOADING.
  if (n.no) write_keyword(g, " NO");
  if (n.concurrent) write_keyword(g, " CONCURRENT");
  write_keyword(g, " ISOLATED LOADING");
  if (n.target) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.target));
  }
  return {};
}

TW_WRITER(ReturnsProperty) { return generate_returns(g, n); }

TW_WRITER(OnCluster) { return keyword_value(g, "ON CLUSTER", n.this_); }

TW_WRITER(DictProperty) { return generate_dict_property(g, n); }

TW_WRITER(StorageProperty) {
  // The target's flag is tested before anything is written, so a refused property leaves no
  // partial text in the output.
  if (!g.f().storage_properties_written)
    return unsupported_for_dialect_error(g, "HANA storage property has no verified target mapping");
  TW_CHECK(write_sql_fragment(g, n.name));
  for (const Expression& v : n.values) {
    write_space(g);
    TW_CHECK(generate_guarded(g, v));
  }
  return {};
}

}  // namespace tarnwick
