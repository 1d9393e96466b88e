// CREATE SEQUENCE (options in the order the source wrote them), ALTER
// SEQUENCE and sequence options held as a property node.
#include <string>

#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/writers.h"
#include "generator/types/data_types.h"

namespace tarnwick {

namespace {

using P = ast::SequencePropertyKind;

// Every option helper here writes its blank first, so options can follow one another without
// separators. A value of 20 for CACHE gives " CACHE 20"; an absent value gives nothing, not even
// the word.
void number(Generator& g, std::string_view word, const std::optional<std::int64_t>& value) {
  if (!value) return;
  write_space(g);
  write_keyword(g, word);
  write_space(g);
  write(g, std::to_string(*value));
}

// A bound has three states: absent writes nothing, a value writes the word and the number, and
// anything else writes the words in none, such as NO MINVALUE.
void bound(Generator& g, std::string_view word, std::string_view none,
           const std::optional<ast::SequenceBound>& b) {
  if (!b) return;
  if (const auto* v = std::get_if<ast::SequenceBound::Value>(&b->value)) {
    number(g, word, v->_0);
  } else {
    write_space(g);
    write_keyword(g, none);
  }
}

void word(Generator& g, std::string_view text) {
  write_space(g);
  write_keyword(g, text);
}

// Writes a named owner only. The callers deal with OWNED BY NONE themselves, as it has no table to
// name.
Status owner(Generator& g, const ast::TableRef& table) {
  word(g, "OWNED BY");
  write_space(g);
  return write_table_ref_name(g, table);
}

// Writes one option at its place in the source's order. The kind says which option, and its value,
// if it takes one, comes from the statement's own field. The switch has no default, so a new kind
// writes nothing until it gets a case.
Status recorded_option(Generator& g, const ast::CreateSequence& s, P kind) {
  switch (kind) {
    case P::Start:
      number(g, "START WITH", s.start);
      break;
    case P::Increment:
      number(g, "INCREMENT BY", s.increment);
      break;
    case P::Minvalue:
      bound(g, "MINVALUE", "NO MINVALUE", s.minvalue);
      break;
    case P::Maxvalue:
      bound(g, "MAXVALUE", "NO MAXVALUE", s.maxvalue);
      break;
    case P::Cache:
      number(g, "CACHE", s.cache);
      break;
    case P::NoCache:
      word(g, "NO CACHE");
      break;
    case P::Cycle:
      word(g, "CYCLE");
      break;
    case P::NoCycle:
      word(g, "NO CYCLE");
      break;
    case P::OwnedBy:
      // An owner of NONE writes nothing: a new sequence belongs to no column unless told
      // otherwise.
      if (s.owned_by && !s.owned_by_none) TW_CHECK(owner(g, *s.owned_by));
      break;
    case P::Order:
      word(g, "ORDER");
      break;
    case P::NoOrder:
      word(g, "NOORDER");
      break;
    // The comment is already written ahead of the options by generate_create_sequence; writing it
    // here would repeat it.
    case P::Comment:
      break;
    case P::Sharing:
      if (s.sharing) {
        write(g, " SHARING=");
        // The mode is stored text that is written without quotes, so only a plain word may go into
        // the SQL.
        if (is_plain_word(*s.sharing)) {
          write(g, *s.sharing);
        } else {
          TW_CHECK(report_unsupported(g, "SHARING mode that is not a plain SQL word cannot be written"));
        }
      }
      break;
    case P::Keep:
      word(g, "KEEP");
      break;
    case P::NoKeep:
      word(g, "NOKEEP");
      break;
    case P::Scale:
      word(g, "SCALE");
      // The word after SCALE, such as EXTEND, is optional; SHARD below is handled the same way.
      if (s.scale_modifier) {
        write_space(g);
        TW_CHECK(write_stored_words(g, *s.scale_modifier, "SCALE modifier"));
      }
      break;
    case P::NoScale:
      word(g, "NOSCALE");
      break;
    case P::Shard:
      word(g, "SHARD");
      if (s.shard_modifier) {
        write_space(g);
        TW_CHECK(write_stored_words(g, *s.shard_modifier, "SHARD modifier"));
      }
      break;
    case P::NoShard:
      word(g, "NOSHARD");
      break;
    case P::Session:
      word(g, "SESSION");
      break;
    case P::Global:
      word(g, "GLOBAL");
      break;
    // The one-word spellings are kinds of their own beside NO CACHE, NO CYCLE and the like, so the
    // statement keeps the spelling of its source.
    case P::NoCacheWord:
      word(g, "NOCACHE");
      break;
    case P::NoCycleWord:
      word(g, "NOCYCLE");
      break;
    case P::NoMinvalueWord:
      word(g, "NOMINVALUE");
      break;
    case P::NoMaxvalueWord:
      word(g, "NOMAXVALUE");
      break;
  }
  return {};
}

Status generate_create_sequence(Generator& g, const ast::CreateSequence& s) {
  write_keyword(g, "CREATE");
  if (s.or_replace) word(g, "OR REPLACE");
  if (s.temporary) word(g, "TEMPORARY");
  word(g, "SEQUENCE");
  if (s.if_not_exists) word(g, "IF NOT EXISTS");
  write_space(g);
  TW_CHECK(write_table_ref_name(g, s.name));
  if (s.as_type) {
    word(g, "AS");
    write_space(g);
    TW_CHECK(generate_data_type(g, *s.as_type));
  }
  if (s.comment) {
    word(g, "COMMENT");
    write_char(g, '=');
    write_escaped_string(g, *s.comment);
  }
  // A recorded order decides alone: an option with a value but no entry is not written. With cache
  // 20 and start 5, the order Cache, Start gives CACHE 20 START WITH 5, while an empty order falls
  // to the fixed sequence below and gives START WITH 5 CACHE 20.
  if (!s.property_order.empty()) {
    for (P kind : s.property_order) TW_CHECK(recorded_option(g, s, kind));
    return {};
  }
  number(g, "INCREMENT BY", s.increment);
  bound(g, "MINVALUE", "NO MINVALUE", s.minvalue);
  bound(g, "MAXVALUE", "NO MAXVALUE", s.maxvalue);
  number(g, "START WITH", s.start);
  number(g, "CACHE", s.cache);
  if (s.cycle) word(g, "CYCLE");
  if (s.owned_by) TW_CHECK(owner(g, *s.owned_by));
  return {};
}

// The options come in a fixed order, whatever the source had. One that is absent is left out, so
// the sequence keeps its present setting.
Status generate_alter_sequence(Generator& g, const ast::AlterSequence& s) {
  write_keyword(g, "ALTER SEQUENCE");
  if (s.if_exists) word(g, "IF EXISTS");
  write_space(g);
  TW_CHECK(write_table_ref_name(g, s.name));
  number(g, "INCREMENT BY", s.increment);
  bound(g, "MINVALUE", "NO MINVALUE", s.minvalue);
  bound(g, "MAXVALUE", "NO MAXVALUE", s.maxvalue);
  number(g, "START WITH", s.start);
  number(g, "RESTART WITH", s.restart);
  number(g, "CACHE", s.cache);
  // Absent and false differ here: absent leaves cycling as it is, false turns it off with NO
  // CYCLE.
  if (s.cycle) word(g, *s.cycle ? "CYCLE" : "NO CYCLE");
  // Two levels of optional: the outer one says whether OWNED BY was given at all, the inner one is
  // empty for OWNED BY NONE, which cuts the tie to a column.
  if (s.owned_by) {
    if (*s.owned_by) {
      TW_CHECK(owner(g, **s.owned_by));
    } else {
      word(g, "OWNED BY");
      word(g, "NONE");
    }
  }
  return {};
}

// START WITH opens the text and so has no blank before it; each later option brings its own.
Status generate_sequence_properties(Generator& g, const Rec<Kind::SequenceProperties>& p) {
  if (p.start) {
    write_keyword(g, "START WITH");
    write_space(g);
    TW_CHECK(generate_guarded(g, *p.start));
  }
  // The values are expressions here, not integers, so number and bound cannot write them.
  auto option = [&](std::string_view text, const std::optional<Expression>& v) -> Status {
    if (!v) return {};
    word(g, text);
    write_space(g);
    return generate_guarded(g, *v);
  };
  TW_CHECK(option("INCREMENT BY", p.increment));
  TW_CHECK(option("MINVALUE", p.minvalue));
  TW_CHECK(option("MAXVALUE", p.maxvalue));
  TW_CHECK(option("CACHE", p.cache));
  TW_CHECK(option("OWNED BY", p.owned));
  // The remaining options are nodes that write their own words, in stored order.
  for (const Expression& o : p.options) {
    write_space(g);
    TW_CHECK(generate_guarded(g, o));
  }
  return {};
}

}  // namespace

TW_WRITER(CreateSequence) { return generate_create_sequence(g, n); }

TW_WRITER(AlterSequence) { return generate_alter_sequence(g, n); }

TW_WRITER(SequenceProperties) { return generate_sequence_properties(g, n); }

}  // namespace tarnwick
