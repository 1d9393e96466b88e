// Table properties: TiDB table options and the scope and lifetime
// properties (INTO, TEMPORARY, VOLATILE, ON COMMIT, USING TEMPLATE, WITH
// JOURNAL TABLE, REMOTE WITH CONNECTION, MATERIALIZED).
#include <string>
#include <string_view>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/writers.h"
#include "generator/expressions/literals.h"
#include "text.h"

namespace tarnwick {

namespace {

using K = ast::TiDBTableOptionKind;

// Optional sign, digits with an optional fraction and exponent, or the
// words inf, infinity and nan.
bool reads_as_number(std::string_view s) {
  // At most one sign is dropped: "-5" and "+inf" pass, while "--5" still starts with a sign after
  // this step, finds no digit and fails.
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  if (word_equal(s, "inf") || word_equal(s, "infinity") || word_equal(s, "nan")) return true;
  std::size_t i = 0;
  // Counts the digits on both sides of the point together, so "5." and ".5" are numbers but "."
  // alone is not.
  std::size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    // An exponent mark needs at least one digit after its optional sign: "1e3" passes, "1e" and
    // "1e+" do not.
    if (i == start) return false;
  }
  // The whole text must be used up. "10 DAY" stops at the blank with i at 2, so it is no number
  // and its caller quotes it.
  return i == s.size();
}

// Writes word=value without blanks, as in SHARD_ROW_ID_BITS=4.
void write_number(Generator& g, std::string_view word, std::uint64_t value) {
  write_keyword(g, word);
  write_char(g, '=');
  write(g, std::to_string(value));
}

// Shared by the tail of a TTL option and by TTL_ENABLE standing alone. The value is a quoted
// string, not a bare word.
void write_enabled(Generator& g, bool on) {
  write_keyword(g, "TTL_ENABLE");
  write(g, on ? "='ON'" : "='OFF'");
}

// Writes the option without any comment around it; generate_tidb_table_option adds the comment and
// checks the text written here. FORCE therefore ends up inside the comment. A new option kind
// needs its own branch here, and one in comment_opening if it has a feature tag.
Status write_tidb_plain(Generator& g, const ast::TiDBTableOption& o, bool force) {
  if (force) {
    write_keyword(g, "FORCE");
    write_space(g);
  }
  const auto& v = o.kind.value;
  if (const auto* a = std::get_if<K::ShardRowIdBits>(&v)) {
    write_number(g, "SHARD_ROW_ID_BITS", a->bits);
  } else if (const auto* a = std::get_if<K::PreSplitRegions>(&v)) {
    write_number(g, "PRE_SPLIT_REGIONS", a->regions);
  } else if (const auto* a = std::get_if<K::AutoRandomBase>(&v)) {
    write_number(g, "AUTO_RANDOM_BASE", a->value_);
  } else if (const auto* a = std::get_if<K::PlacementPolicy>(&v)) {
    write_keyword(g, "PLACEMENT POLICY");
    write_char(g, '=');
    // No policy means the keyword DEFAULT, which must not pass through the identifier writer,
    // where it could come out as a quoted policy name.
    if (a->policy) {
      generate_identifier(g, *a->policy);
    } else {
      write_keyword(g, "DEFAULT");
    }
  } else if (const auto* a = std::get_if<K::Ttl>(&v)) {
    write_keyword(g, "TTL");
    write_char(g, '=');
    generate_identifier(g, a->column);
    write(g, " + ");
    write_keyword(g, "INTERVAL");
    if (a->interval.this_) {
      write_space(g);
      const auto* lit = a->interval.this_->get_if<Kind::Literal>();
      const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
      // A string that reads as a number is written bare, so a source '3' gives INTERVAL 3. Other
      // strings, such as '1 2', stay quoted and escaped.
      if (text && reads_as_number(text->_0)) {
        write(g, text->_0);
      } else if (text) {
        write_escaped_string(g, text->_0);
      } else {
        // Number literals and whole expressions need no such choice and go through the ordinary
        // writer.
        TW_CHECK(generate_guarded(g, *a->interval.this_));
      }
    }
    if (a->interval.unit) {
      write_space(g);
      TW_CHECK(generate_interval_unit(g, *a->interval.unit));
    }
    // Three states: absent writes nothing, while true and false give TTL_ENABLE='ON' or 'OFF'
    // after the interval.
    if (a->enabled) {
      write_space(g);
      write_enabled(g, *a->enabled);
    }
  } else if (const auto* a = std::get_if<K::TtlEnable>(&v)) {
    write_enabled(g, a->enabled);
  } else if (const auto* a = std::get_if<K::TtlJobInterval>(&v)) {
    write_keyword(g, "TTL_JOB_INTERVAL");
    write_char(g, '=');
    write_escaped_string(g, a->interval);
  }
  return {};
}

// TiDB runs the text of such a comment, and with a tag in brackets only where it knows that
// feature; MySQL skips it as a plain comment. The blank at the end of each opening matches the one
// before the closing mark.
std::string_view comment_opening(const ast::TiDBTableOption& o) {
  const auto& v = o.kind.value;
  if (std::holds_alternative<K::Ttl>(v) || std::holds_alternative<K::TtlEnable>(v) ||
      std::holds_alternative<K::TtlJobInterval>(v)) {
    return "/*T![ttl] ";
  }
  if (std::holds_alternative<K::PlacementPolicy>(v)) return "/*T![placement] ";
  return "/*T! ";
}

// The text in before goes out only together with the expression, so an absent one leaves no stray
// blank.
Status optional_then(Generator& g, const std::optional<Expression>& e, std::string_view before) {
  if (!e) return {};
  write(g, before);
  return generate_guarded(g, *e);
}

}  // namespace

// The target's form is settled before anything is written: an unsupported option is only reported,
// while an ignored one is noted and still written.
Status generate_tidb_table_option(Generator& g, const ast::TiDBTableOption& option, bool force) {
  const TiDbOptionForm form = g.f().ddl.auto_random_options;
  if (form == TiDbOptionForm::Unsupported) {
    return report_unsupported(g, "TiDB table options are not supported by the target dialect");
  }
  if (form == TiDbOptionForm::IgnoredComment)
    TW_CHECK(note_unsupported(g, "MySQL ignores TiDB table-option executable comments"));
  // A target that ignores these options gets the comment even when the source wrote the option
  // plainly. Elsewhere the source's own choice is kept.
  const bool comment = form == TiDbOptionForm::IgnoredComment || option.executable_comment;
  if (comment) write(g, comment_opening(option));
  // An offset past the opening, not a pointer, since the output may move as it grows. It also
  // keeps a comment closed earlier in the output from failing the search below.
  const std::size_t start = g.output.size();
  TW_CHECK(write_tidb_plain(g, option, force));
  if (comment) {
    // A name or string holding "*/" would close the comment early and leave
    // the rest of it as SQL.
    if (std::string_view(g.output).substr(start).find("*/") != std::string_view::npos) {
      return Error::generate("cannot write a TiDB table option holding \"*/\" in an executable comment");
    }
    write(g, " */");
  }
  return {};
}

// Each optional word brings its own leading blank, so any mix joins up, as in INTO TEMPORARY t (a,
// b).
TW_WRITER(IntoClause) {
  write_keyword(g, "INTO");
  if (n.temporary) write_keyword(g, " TEMPORARY");
  if (n.unlogged) write_keyword(g, " UNLOGGED");
  TW_CHECK(optional_then(g, n.this_, " "));
  if (!n.expressions.empty()) {
    write(g, " (");
    TW_CHECK(write_list(g, n.expressions));
    write_char(g, ')');
  }
  return {};
}

// The optional part stands before the word, as in GLOBAL TEMPORARY, and brings the blank that
// follows it.
TW_WRITER(TemporaryProperty) {
  if (n.this_) {
    TW_CHECK(generate_guarded(g, *n.this_));
    write_space(g);
  }
  write_keyword(g, "TEMPORARY");
  return {};
}

// A set this_ means the negated form; it is only tested, never written.
TW_WRITER(VolatileProperty) {
  write_keyword(g, n.this_ ? "NOT VOLATILE" : "VOLATILE");
  return {};
}

// There is no third state: without delete_ the clause says PRESERVE ROWS.
TW_WRITER(OnCommitProperty) {
  write_keyword(g, "ON COMMIT");
  write_keyword(g, n.delete_ ? " DELETE ROWS" : " PRESERVE ROWS");
  return {};
}

TW_WRITER(UsingTemplateProperty) {
  write_keyword(g, "USING TEMPLATE");
  write_space(g);
  return generate_guarded(g, n.this_);
}

TW_WRITER(WithJournalTableProperty) {
  write_keyword(g, "WITH JOURNAL TABLE");
  write_char(g, '=');
  return generate_guarded(g, n.this_);
}

TW_WRITER(RemoteWithConnectionModelProperty) {
  write_keyword(g, "REMOTE WITH CONNECTION");
  write_space(g);
  return generate_guarded(g, n.this_);
}

TW_WRITER(MaterializedProperty) {
  write_keyword(g, "MATERIALIZED");
  return optional_then(g, n.this_, " ");
}

}  // namespace tarnwick
