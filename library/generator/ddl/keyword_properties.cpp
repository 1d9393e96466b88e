// Table, view and routine properties that are a keyword and a value, a
// list or nothing (ENGINE, DEFINER, LANGUAGE, OPTIONS, ...), the Redshift
// distribution and sort keys, and the Teradata table options (journaling,
// fallback, checksum, free space, block size and compression).
#include <optional>
#include <span>
#include <string>
#include <string_view>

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

// KEYWORD, the separator, then `this`.
Status keyword_then(Generator& g, std::string_view keyword, std::string_view separator,
                    const Expression& value) {
  write_keyword(g, keyword);
  write(g, separator);
  return generate_guarded(g, value);
}

// KEYWORD (item, ...).
Status keyword_list(Generator& g, std::string_view keyword, std::span<const Expression> items) {
  write_keyword(g, keyword);
  write(g, " (");
  TW_CHECK(write_list(g, items));
  write_char(g, ')');
  return {};
}

// KEYWORD [separator value].
Status keyword_optional(Generator& g, std::string_view keyword, std::string_view separator,
                        const std::optional<Expression>& value) {
  write_keyword(g, keyword);
  if (!value) return {};
  write(g, separator);
  return generate_guarded(g, *value);
}

Status write_options_property(Generator& g, const Rec<Kind::OptionsProperty>& p) {
  write_keyword(g, "OPTIONS");
  write(g, " (");
  const bool pretty = g.pretty() && !p.entries.empty();
  if (pretty) {
    write_newline(g);
    ++g.indent_level;
  }
  bool first = true;
  for (const auto& entry : p.entries) {
    if (!first) write(g, pretty ? ",\n" : ", ");
    first = false;
    if (pretty) write_indent(g);
    // The key is a name: quoted as read, else bare when it may stand so.
    if (entry.key.quoted) {
      generate_identifier(g, entry.key);
    } else {
      write_stored_name(g, entry.key.name);
    }
    write_char(g, '=');
    TW_CHECK(generate_guarded(g, entry.value_));
  }
  if (pretty) {
    --g.indent_level;
    write_newline(g);
  }
  write_char(g, ')');
  return {};
}

Status write_transient_property(Generator& g, const Rec<Kind::TransientProperty>& p) {
  if (p.this_) TW_CHECK(generate_guarded(g, *p.this_));
  if (!ddl(g).transient_tables) return {};
  if (p.this_) write_space(g);
  write_keyword(g, "TRANSIENT");
  return {};
}

Status write_include_property(Generator& g, const Rec<Kind::IncludeProperty>& p) {
  TW_CHECK(keyword_then(g, "INCLUDE", " ", p.this_));
  if (p.column_def) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *p.column_def));
  }
  if (p.alias) {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    // The alias is a name kept as text: bare when it may stand so, else
    // quoted, never copied into the SQL unchecked.
    write_stored_name(g, *p.alias);
  }
  return {};
}

Status write_input_output_format(Generator& g, const Rec<Kind::InputOutputFormat>& p) {
  if (p.input_format) TW_CHECK(keyword_then(g, "INPUTFORMAT", " ", *p.input_format));
  if (p.input_format && p.output_format) write_space(g);
  if (p.output_format) TW_CHECK(keyword_then(g, "OUTPUTFORMAT", " ", *p.output_format));
  return {};
}

Status write_sort_key_property(Generator& g, const Rec<Kind::SortKeyProperty>& p) {
  if (p.compound) {
    // Boolean false: INTERLEAVED.
    const auto* flag = p.compound->get_if<Kind::Boolean>();
    write_keyword(g, flag && !flag->value_ ? "INTERLEAVED" : "COMPOUND");
    write_space(g);
  }
  write_keyword(g, "SORTKEY");
  write_char(g, '(');
  if (const auto* tuple = p.this_.get_if<Kind::Tuple>()) {
    TW_CHECK(write_list(g, tuple->expressions));
  } else {
    TW_CHECK(generate_guarded(g, p.this_));
  }
  write_char(g, ')');
  return {};
}

// The optional words of Teradata options: KEYWORD and a space when present.
void word_if(Generator& g, const std::optional<Expression>& marker, std::string_view word) {
  if (!marker) return;
  write_keyword(g, word);
  write_space(g);
}

Status write_journal_property(Generator& g, const Rec<Kind::JournalProperty>& p) {
  word_if(g, p.no, "NO");
  if (p.local) {
    TW_CHECK(generate_guarded(g, *p.local));
    write_space(g);
  }
  word_if(g, p.dual, "DUAL");
  word_if(g, p.before, "BEFORE");
  word_if(g, p.after, "AFTER");
  write_keyword(g, "JOURNAL");
  return {};
}

void write_fallback_property(Generator& g, const Rec<Kind::FallbackProperty>& p) {
  word_if(g, p.no, "NO");
  write_keyword(g, "FALLBACK");
  if (p.protection) write_keyword(g, " PROTECTION");
}

void write_checksum_property(Generator& g, const Rec<Kind::ChecksumProperty>& p) {
  write_keyword(g, "CHECKSUM");
  write_char(g, '=');
  write_keyword(g, p.on ? "ON" : p.default_ ? "DEFAULT" : "OFF");
}

Status write_freespace_property(Generator& g, const Rec<Kind::FreespaceProperty>& p) {
  TW_CHECK(keyword_then(g, "FREESPACE", "=", p.this_));
  if (p.percent) write_keyword(g, " PERCENT");
  return {};
}

Status write_data_blocksize_property(Generator& g, const Rec<Kind::DataBlocksizeProperty>& p) {
  write_keyword(g, "DATABLOCKSIZE");
  write_char(g, '=');
  if (p.size) {
    write(g, std::to_string(*p.size));
    if (p.units) {
      write_space(g);
      TW_CHECK(generate_guarded(g, *p.units));
    }
  } else if (p.minimum) {
    write_keyword(g, "MINIMUM");
  } else if (p.maximum) {
    write_keyword(g, "MAXIMUM");
  } else if (p.default_) {
    write_keyword(g, "DEFAULT");
  }
  return {};
}

Status write_block_compression_property(Generator& g, const Rec<Kind::BlockCompressionProperty>& p) {
  write_keyword(g, "BLOCKCOMPRESSION");
  write_char(g, '=');
  if (p.autotemp) {
    write_keyword(g, "AUTOTEMP");
    write_char(g, '(');
    TW_CHECK(generate_guarded(g, *p.autotemp));
    write_char(g, ')');
  }
  for (const auto* part : {&p.always, &p.default_, &p.manual, &p.never}) {
    if (*part) TW_CHECK(generate_guarded(g, **part));
  }
  return {};
}

}  // namespace

bool is_keyword_property_kind(Kind k) {
  switch (k) {
    case Kind::EngineProperty:
    case Kind::DefinerProperty:
    case Kind::SharingProperty:
    case Kind::ExternalProperty:
    case Kind::LanguageProperty:
    case Kind::SecurityProperty:
    case Kind::ToTableProperty:
    case Kind::SetConfigProperty:
    case Kind::AutoRefreshProperty:
    case Kind::AutoIncrementProperty:
    case Kind::TransientProperty:
    case Kind::IncludeProperty:
    case Kind::InputOutputFormat:
    case Kind::InheritsProperty:
    case Kind::EnviromentProperty:
    case Kind::AllowedValuesProperty:
    case Kind::OptionsProperty:
    case Kind::DistStyleProperty:
    case Kind::DistKeyProperty:
    case Kind::SortKeyProperty:
    case Kind::JournalProperty:
    case Kind::FallbackProperty:
    case Kind::ChecksumProperty:
    case Kind::FreespaceProperty:
    case Kind::DataBlocksizeProperty:
    case Kind::BlockCompressionProperty:
      return true;
    default:
      return false;
  }
}

Status generate_keyword_property(Generator& g, const Expression& e) {
  switch (e.kind()) {
    case Kind::EngineProperty:
      return keyword_then(g, "ENGINE", ddl(g).engine_equals_without_spaces ? "=" : " = ",
                          e.get<Kind::EngineProperty>().this_);
    case Kind::DefinerProperty:
      return keyword_then(g, "DEFINER", " = ", e.get<Kind::DefinerProperty>().this_);
    case Kind::SharingProperty:
      return keyword_optional(g, "SHARING", " = ", e.get<Kind::SharingProperty>().this_);
    case Kind::ExternalProperty:
      return keyword_optional(g, "EXTERNAL", " ", e.get<Kind::ExternalProperty>().this_);
    case Kind::LanguageProperty:
      return keyword_then(g, "LANGUAGE", " ", e.get<Kind::LanguageProperty>().this_);
    case Kind::SecurityProperty:
      return keyword_then(g, "SECURITY", " ", e.get<Kind::SecurityProperty>().this_);
    case Kind::ToTableProperty:
      return keyword_then(g, "TO_TABLE", " ", e.get<Kind::ToTableProperty>().this_);
    case Kind::SetConfigProperty:
      return keyword_then(g, "SET", " ", e.get<Kind::SetConfigProperty>().this_);
    case Kind::AutoRefreshProperty:
      return keyword_then(g, "AUTO_REFRESH", "=", e.get<Kind::AutoRefreshProperty>().this_);
    case Kind::AutoIncrementProperty:
      return keyword_then(g, "AUTO_INCREMENT", "=", e.get<Kind::AutoIncrementProperty>().this_);
    case Kind::TransientProperty:
      return write_transient_property(g, e.get<Kind::TransientProperty>());
    case Kind::IncludeProperty:
      return write_include_property(g, e.get<Kind::IncludeProperty>());
    case Kind::InputOutputFormat:
      return write_input_output_format(g, e.get<Kind::InputOutputFormat>());
    case Kind::InheritsProperty:
      return keyword_list(g, "INHERITS", e.get<Kind::InheritsProperty>().expressions);
    case Kind::EnviromentProperty:
      return keyword_list(g, "ENVIRONMENT", e.get<Kind::EnviromentProperty>().expressions);
    case Kind::AllowedValuesProperty:
      write_keyword(g, "ALLOWED_VALUES");
      write_space(g);
      return write_list(g, e.get<Kind::AllowedValuesProperty>().expressions);
    case Kind::OptionsProperty:
      return write_options_property(g, e.get<Kind::OptionsProperty>());
    case Kind::DistStyleProperty:
      return keyword_then(g, "DISTSTYLE", " ", e.get<Kind::DistStyleProperty>().this_);
    case Kind::DistKeyProperty:
      TW_CHECK(keyword_then(g, "DISTKEY", "(", e.get<Kind::DistKeyProperty>().this_));
      write_char(g, ')');
      return {};
    case Kind::SortKeyProperty:
      return write_sort_key_property(g, e.get<Kind::SortKeyProperty>());
    case Kind::JournalProperty:
      return write_journal_property(g, e.get<Kind::JournalProperty>());
    case Kind::FallbackProperty:
      write_fallback_property(g, e.get<Kind::FallbackProperty>());
      return {};
    case Kind::ChecksumProperty:
      write_checksum_property(g, e.get<Kind::ChecksumProperty>());
      return {};
    case Kind::FreespaceProperty:
      return write_freespace_property(g, e.get<Kind::FreespaceProperty>());
    case Kind::DataBlocksizeProperty:
      return write_data_blocksize_property(g, e.get<Kind::DataBlocksizeProperty>());
    case Kind::BlockCompressionProperty:
      return write_block_compression_property(g, e.get<Kind::BlockCompressionProperty>());
    default:
      return not_implemented_error(e.kind());
  }
}

}  // namespace tarnwick
