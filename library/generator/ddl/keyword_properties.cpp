// Table, view and routine properties that are a keyword and a value, a
// list or nothing (ENGINE, DEFINER, LANGUAGE, OPTIONS, ...), the Redshift
// distribution and sort keys, and the Teradata table options (journaling,
// fallback, checksum, free space, block size and compression).
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/writers.h"

namespace tarnwick {

namespace {

// KEYWORD, the separator, then `this`.
Status keyword_then(Generator& g, std::string_view keyword, std::string_view separator,
                    const Expression& value) {
  // The separator is written as given, so each caller decides on the spacing: " = " for DEFINER,
  // "=" for AUTO_REFRESH, and "(" for DISTKEY, which closes the parenthesis itself. No leading
  // space is written.
  write_keyword(g, keyword);
  write(g, separator);
  return generate_guarded(g, value);
}

// KEYWORD (item, ...).
Status keyword_list(Generator& g, std::string_view keyword, std::span<const Expression> items) {
  // An empty list still gets its parentheses, as in "INHERITS ()".
  write_keyword(g, keyword);
  write(g, " (");
  TW_CHECK(write_list(g, items));
  write_char(g, ')');
  return {};
}

// KEYWORD [separator value].
Status keyword_optional(Generator& g, std::string_view keyword, std::string_view separator,
                        const std::optional<Expression>& value) {
  // The keyword is written even without a value, so EXTERNAL can stand alone; the separator is
  // held back then, to leave no dangling space or sign.
  write_keyword(g, keyword);
  if (!value) return {};
  write(g, separator);
  return generate_guarded(g, *value);
}

Status write_options_property(Generator& g, const Rec<Kind::OptionsProperty>& p) {
  // Tested before any output, so a report leaves no half-written OPTIONS clause behind.
  if (!source_meaning_kept(g, &DdlFeatures::options_meaning)) {
    return report_unsupported(
        g, "OPTIONS of the source dialect's tables are not supported by the target dialect");
  }
  write_keyword(g, "OPTIONS");
  write(g, " (");
  // An empty list stays on one line as "OPTIONS ()" in pretty output too.
  const bool pretty = g.pretty() && !p.entries.empty();
  if (pretty) {
    write_newline(g);
    // The deeper level holds for the entries only and is taken back before the line of the closing
    // parenthesis. The two pretty blocks must stay paired, or the SQL that follows would be
    // indented too far.
    ++g.indent_level;
  }
  bool first = true;
  for (const auto& entry : p.entries) {
    // In pretty output the separator ends the line and write_indent starts the next one; the first
    // entry's line was already started by the newline above.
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

// `this_` is written whatever the target reads, and only the word TRANSIENT depends on the
// feature. The space comes after the feature test, so a target without transient tables gets no
// trailing one.
Status write_transient_property(Generator& g, const Rec<Kind::TransientProperty>& p) {
  if (p.this_) TW_CHECK(generate_guarded(g, *p.this_));
  if (!g.f().ddl.transient_tables) return {};
  if (p.this_) write_space(g);
  write_keyword(g, "TRANSIENT");
  return {};
}

// Builds INCLUDE value [column definition] [AS alias] in that order; each optional part brings its
// own leading space.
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

// Either half may be missing. The space is written only when both are there, so a lone
// OUTPUTFORMAT does not start with one.
Status write_input_output_format(Generator& g, const Rec<Kind::InputOutputFormat>& p) {
  if (p.input_format) TW_CHECK(keyword_then(g, "INPUTFORMAT", " ", *p.input_format));
  if (p.input_format && p.output_format) write_space(g);
  if (p.output_format) TW_CHECK(keyword_then(g, "OUTPUTFORMAT", " ", *p.output_format));
  return {};
}

// The style has three states: unset writes just SORTKEY, a Boolean false writes INTERLEAVED, and
// any other value writes COMPOUND.
Status write_sort_key_property(Generator& g, const Rec<Kind::SortKeyProperty>& p) {
  if (p.compound) {
    // Boolean false: INTERLEAVED.
    const auto* flag = p.compound->get_if<Kind::Boolean>();
    write_keyword(g, flag && !flag->value_ ? "INTERLEAVED" : "COMPOUND");
    write_space(g);
  }
  write_keyword(g, "SORTKEY");
  write_char(g, '(');
  // A tuple is unpacked because the parentheses are already written here; two columns give
  // "SORTKEY(a, b)" and not "SORTKEY((a, b))". A single value is written as it is.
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
  // Only the presence of the marker counts; its value is not looked at, so a marker holding false
  // would still write the word.
  if (!marker) return;
  write_keyword(g, word);
  write_space(g);
}

// The words have a fixed order and each one brings the space after it, so JOURNAL can follow
// directly. With `no` and `before` set the result is "NO BEFORE JOURNAL". `local` is written from
// its expression, not as a fixed word.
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

// The result ranges from "FALLBACK" to "NO FALLBACK PROTECTION". PROTECTION carries its own
// leading space, so nothing is left behind when it is absent.
void write_fallback_property(Generator& g, const Rec<Kind::FallbackProperty>& p) {
  word_if(g, p.no, "NO");
  write_keyword(g, "FALLBACK");
  if (p.protection) write_keyword(g, " PROTECTION");
}

void write_checksum_property(Generator& g, const Rec<Kind::ChecksumProperty>& p) {
  write_keyword(g, "CHECKSUM");
  write_char(g, '=');
  // `on` takes precedence over `default_`, and OFF is what remains when neither is set.
  write_keyword(g, p.on ? "ON" : p.default_ ? "DEFAULT" : "OFF");
}

// The word PERCENT is added after the value, as in "FREESPACE=10 PERCENT"; without it the number
// stands alone.
Status write_freespace_property(Generator& g, const Rec<Kind::FreespaceProperty>& p) {
  TW_CHECK(keyword_then(g, "FREESPACE", "=", p.this_));
  if (p.percent) write_keyword(g, " PERCENT");
  return {};
}

Status write_data_blocksize_property(Generator& g, const Rec<Kind::DataBlocksizeProperty>& p) {
  write_keyword(g, "DATABLOCKSIZE");
  write_char(g, '=');
  // A size wins over the words MINIMUM, MAXIMUM and DEFAULT, which are tried in that order. Units
  // are written only together with a size, for example "DATABLOCKSIZE=64 KBYTES".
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
    TW_CHECK(generate_first_argument(g, *p.autotemp));
    write_char(g, ')');
  }
  // The loop goes over pointers to the optional fields, so none is copied: the first dereference
  // tests whether the field is set and the second reaches its expression. No separator is written
  // between them, so the node should have just one set.
  for (const auto* part : {&p.always, &p.default_, &p.manual, &p.never}) {
    if (*part) TW_CHECK(generate_guarded(g, **part));
  }
  return {};
}

}  // namespace

// As with OPTIONS, the meaning is tested first, so nothing is written when the engine is reported.
// Otherwise the target decides between "ENGINE=x" and "ENGINE = x".
TW_WRITER(EngineProperty) {
  if (!source_meaning_kept(g, &DdlFeatures::engine_meaning)) {
    return report_unsupported(g, "table ENGINE of the source dialect is not supported by the target dialect");
  }
  return keyword_then(g, "ENGINE", g.f().ddl.engine_equals_without_spaces ? "=" : " = ", n.this_);
}

TW_WRITER(DefinerProperty) { return keyword_then(g, "DEFINER", " = ", n.this_); }

TW_WRITER(SharingProperty) { return keyword_optional(g, "SHARING", " = ", n.this_); }

TW_WRITER(ExternalProperty) { return keyword_optional(g, "EXTERNAL", " ", n.this_); }

TW_WRITER(LanguageProperty) { return keyword_then(g, "LANGUAGE", " ", n.this_); }

TW_WRITER(SecurityProperty) { return keyword_then(g, "SECURITY", " ", n.this_); }

TW_WRITER(ToTableProperty) { return keyword_then(g, "TO_TABLE", " ", n.this_); }

TW_WRITER(SetConfigProperty) { return keyword_then(g, "SET", " ", n.this_); }

TW_WRITER(AutoRefreshProperty) { return keyword_then(g, "AUTO_REFRESH", "=", n.this_); }

TW_WRITER(AutoIncrementProperty) { return keyword_then(g, "AUTO_INCREMENT", "=", n.this_); }

TW_WRITER(TransientProperty) { return write_transient_property(g, n); }

TW_WRITER(IncludeProperty) { return write_include_property(g, n); }

TW_WRITER(InputOutputFormat) { return write_input_output_format(g, n); }

TW_WRITER(InheritsProperty) { return keyword_list(g, "INHERITS", n.expressions); }

TW_WRITER(EnviromentProperty) { return keyword_list(g, "ENVIRONMENT", n.expressions); }

// The values follow the keyword as a bare list, without the parentheses that keyword_list would
// add.
TW_WRITER(AllowedValuesProperty) {
  write_keyword(g, "ALLOWED_VALUES");
  write_space(g);
  return write_list(g, n.expressions);
}

TW_WRITER(OptionsProperty) { return write_options_property(g, n); }

TW_WRITER(DistStyleProperty) { return keyword_then(g, "DISTSTYLE", " ", n.this_); }

TW_WRITER(DistKeyProperty) {
  // The opening parenthesis is passed as the separator, so the closing one has to be added below.
  TW_CHECK(keyword_then(g, "DISTKEY", "(", n.this_));
  write_char(g, ')');
  return {};
}

TW_WRITER(SortKeyProperty) { return write_sort_key_property(g, n); }

TW_WRITER(JournalProperty) { return write_journal_property(g, n); }

TW_WRITER(FallbackProperty) {
  write_fallback_property(g, n);
  return {};
}

TW_WRITER(ChecksumProperty) {
  write_checksum_property(g, n);
  return {};
}

TW_WRITER(FreespaceProperty) { return write_freespace_property(g, n); }

TW_WRITER(DataBlocksizeProperty) { return write_data_blocksize_property(g, n); }

TW_WRITER(BlockCompressionProperty) { return write_block_compression_property(g, n); }

}  // namespace tarnwick
