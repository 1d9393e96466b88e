// Table properties of storage, distribution and loading: row formats,
// SerDe properties, STORED BY, LOCATION, DISTRIBUTED BY, DUPLICATE KEY,
// SETTINGS, credentials, isolated loading, RETURNS, ON CLUSTER and the
// clauses of a dictionary definition.
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"

namespace tarnwick {

namespace {

Status keyword_value(Generator& g, std::string_view word, const Expression& value) {
  write_keyword(g, word);
  write_space(g);
  return generate_guarded(g, value);
}

Status optional_clause(Generator& g, std::string_view word, const std::optional<Expression>& value) {
  if (!value) return {};
  write_space(g);
  return keyword_value(g, word, *value);
}

Status parenthesized_list(Generator& g, std::span<const Expression> items) {
  write(g, " (");
  TW_CHECK(write_list(g, items));
  write_char(g, ')');
  return {};
}

Status generate_row_format_delimited(Generator& g, const Rec<Kind::RowFormatDelimitedProperty>& p) {
  write_keyword(g, "ROW FORMAT DELIMITED");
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
  write_keyword(g, "SERDEPROPERTIES");
  write(g, " (");
  bool first = true;
  for (const Expression& e : p.expressions) {
    if (!first) write(g, ", ");
    first = false;
    TW_CHECK(write_property_entry(g, e));
  }
  write_char(g, ')');
  return {};
}

Status generate_settings(Generator& g, const Rec<Kind::SettingsProperty>& p) {
  write_keyword(g, "SETTINGS");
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
    --g.indent_level;
    return {};
  }
  write_space(g);
  return write_list(g, p.expressions);
}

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
  std::string_view name = "DICTIONARY";
  if (const auto* id = p.this_.get_if<Kind::Identifier>()) name = id->name;
  if (const auto* v = p.this_.get_if<Kind::Var>()) name = v->this_;
  TW_CHECK(write_stored_words(g, name, "dictionary property name"));
  write_char(g, '(');
  TW_CHECK(write_stored_words(g, p.kind, "dictionary property kind"));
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
    ++g.indent_level;
    bool first = true;
    for (const Expression& e : tuple->expressions) {
      if (!first) {
        write_char(g, ',');
        write_newline(g);
      }
      first = false;
      write_indent(g);
      TW_CHECK(write_dict_entry(g, e));
    }
    --g.indent_level;
    write_newline(g);
    write_indent(g);
  } else {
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

bool is_storage_property_kind(Kind k) {
  switch (k) {
    case Kind::RowFormatDelimitedProperty:
    case Kind::RowFormatSerdeProperty:
    case Kind::RowFormatProperty:
    case Kind::SerdeProperties:
    case Kind::StorageHandlerProperty:
    case Kind::LocationProperty:
    case Kind::DistributedByProperty:
    case Kind::DuplicateKeyProperty:
    case Kind::SettingsProperty:
    case Kind::CredentialsProperty:
    case Kind::Credentials:
    case Kind::IsolatedLoadingProperty:
    case Kind::ReturnsProperty:
    case Kind::OnCluster:
    case Kind::DictProperty:
      return true;
    default:
      return false;
  }
}

Status generate_storage_property(Generator& g, const Expression& e) {
  switch (e.kind()) {
    case Kind::RowFormatDelimitedProperty:
      return generate_row_format_delimited(g, e.get<Kind::RowFormatDelimitedProperty>());
    case Kind::RowFormatSerdeProperty: {
      const auto& p = e.get<Kind::RowFormatSerdeProperty>();
      TW_CHECK(keyword_value(g, "ROW FORMAT SERDE", p.this_));
      if (p.serde_properties) {
        write_space(g);
        TW_CHECK(generate_guarded(g, *p.serde_properties));
      }
      return {};
    }
    case Kind::RowFormatProperty:
      return keyword_value(g, "ROW FORMAT", e.get<Kind::RowFormatProperty>().this_);
    case Kind::SerdeProperties:
      return generate_serde_properties(g, e.get<Kind::SerdeProperties>());
    case Kind::StorageHandlerProperty:
      return keyword_value(g, "STORED BY", e.get<Kind::StorageHandlerProperty>().this_);
    case Kind::LocationProperty: {
      // A LOCATION read without a value holds NULL: it is written bare, as
      // read, never as a NULL location.
      const Expression& location = e.get<Kind::LocationProperty>().this_;
      if (location.kind() == Kind::Null) {
        write_keyword(g, "LOCATION");
        return {};
      }
      return keyword_value(g, "LOCATION", location);
    }
    case Kind::DistributedByProperty: {
      const auto& p = e.get<Kind::DistributedByProperty>();
      write_keyword(g, "DISTRIBUTED BY");
      write_space(g);
      TW_CHECK(write_stored_words(g, p.kind, "distribution kind"));
      if (!p.expressions.empty()) TW_CHECK(parenthesized_list(g, p.expressions));
      TW_CHECK(optional_clause(g, "BUCKETS", p.buckets));
      if (p.order) {
        write_space(g);
        TW_CHECK(generate_guarded(g, *p.order));
      }
      return {};
    }
    case Kind::DuplicateKeyProperty:
      write_keyword(g, "DUPLICATE KEY");
      return parenthesized_list(g, e.get<Kind::DuplicateKeyProperty>().expressions);
    case Kind::SettingsProperty:
      return generate_settings(g, e.get<Kind::SettingsProperty>());
    case Kind::CredentialsProperty:
      write_keyword(g, "CREDENTIALS");
      write(g, "=(");
      TW_CHECK(write_list(g, e.get<Kind::CredentialsProperty>().expressions));
      write_char(g, ')');
      return {};
    case Kind::Credentials:
      return generate_credentials(g, e.get<Kind::Credentials>());
    case Kind::IsolatedLoadingProperty: {
      const auto& p = e.get<Kind::IsolatedLoadingProperty>();
      write_keyword(g, "WITH");
      if (p.no) write_keyword(g, " NO");
      if (p.concurrent) write_keyword(g, " CONCURRENT");
      write_keyword(g, " ISOLATED LOADING");
      if (p.target) {
        write_space(g);
        TW_CHECK(generate_guarded(g, *p.target));
      }
      return {};
    }
    case Kind::ReturnsProperty:
      return generate_returns(g, e.get<Kind::ReturnsProperty>());
    case Kind::OnCluster:
      return keyword_value(g, "ON CLUSTER", e.get<Kind::OnCluster>().this_);
    case Kind::DictProperty:
      return generate_dict_property(g, e.get<Kind::DictProperty>());
    default:
      return not_implemented_error(e.kind());
  }
}

}  // namespace tarnwick
