// COMMIT, ROLLBACK, SET and ANALYZE.
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/dotted_name.h"
#include "generator/core/features.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/ddl/common.h"
#include "generator/expressions/basic.h"
#include "generator/statements/statements.h"
#include "text.h"

namespace tarnwick {

namespace {

// Borrows the name from inside the node, so the pointer lasts no longer than the expression. Null
// means the expression is not an identifier, which callers keep apart from an identifier whose
// name is empty.
const std::string* identifier_name(const Expression& e) {
  const auto* id = e.get_if<Kind::Identifier>();
  return id ? &id->name : nullptr;
}

bool is_identifier_named(const Expression& e, std::string_view word) {
  const std::string* name = identifier_name(e);
  return name && *name == word;
}

bool is_boolean(const Expression& e, bool value) {
  const auto* b = e.get_if<Kind::Boolean>();
  return b && b->value_ == value;
}

// The TRANSACTION word and name of COMMIT and ROLLBACK.
Status write_transaction_name(Generator& g, const std::optional<Expression>& name) {
  if (name) {
    // The bare word TRANSACTION arrives as an identifier of that name, not as a transaction's own
    // name. It is written once, or left out where the target refuses it: COMMIT TRANSACTION then
    // becomes COMMIT. A real name t1 gives COMMIT TRANSACTION t1 whatever that flag says.
    const bool bare_word = is_identifier_named(*name, "TRANSACTION");
    if (bare_word && g.f().transaction_word_refused) return {};
    write_keyword(g, " TRANSACTION");
    if (bare_word) return {};
    write_space(g);
    return generate_guarded(g, *name);
  }
  if (g.f().transaction_word_required) write_keyword(g, " TRANSACTION");
  return {};
}

// ON, OFF and DEFAULT go out as keywords, so that they are not handled as ordinary names by the
// expression writer. The match is exact, so a lower-case on takes the ordinary route.
Status write_set_value(Generator& g, const Expression& value) {
  if (const std::string* name = identifier_name(value)) {
    if (*name == "ON" || *name == "OFF" || *name == "DEFAULT") {
      write_keyword(g, *name);
      return {};
    }
  }
  return generate_guarded(g, value);
}

// A SET name: an identifier as written, a quoted one still quoted (its
// quotes are part of the name), anything else as an expression.
Status write_set_name(Generator& g, const Expression& name) {
  if (const auto* id = name.get_if<Kind::Identifier>()) {
    // A name of several words (SESSION CHARACTERISTICS) stands bare; one
    // that could end the statement goes through the quoting routine.
    if (id->quoted) {
      generate_identifier(g, *id);
    } else if (id->name.find('"') != std::string::npos) {
      // A dotted name with quoted parts, held between double quotes.
      generate_dotted_name(g, *id);
    } else if (is_inert_clause_text(id->name)) {
      write(g, id->name);
    } else {
      write_stored_name(g, id->name);
    }
    return {};
  }
  return generate_guarded(g, name);
}

// Words followed by a value with no equals sign. Both write_special_set_item and
// is_special_set_item read this list, so a new word reaches the writer and the test together;
// TRANSACTION and IDENTITY_INSERT are matched by hand in each and must be kept in step.
constexpr std::string_view kValued[] = {"SESSION AUTHORIZATION", "CHARACTER SET", "NAMES", "COLLATE"};

// The special SET forms; false when the item is not one of them.
Result<bool> write_special_set_item(Generator& g, const Rec<Kind::SetItem>& item) {
  const std::string* name = identifier_name(item.name);
  if (!name) return false;
  if (*name == "TRANSACTION") {
    write_keyword(g, "TRANSACTION");
    if (const std::string* value = identifier_name(item.value_); value && !value->empty()) {
      write_space(g);
      write(g, *value);
    }
    return true;
  }
  if (*name == "IDENTITY_INSERT") {
    write_keyword(g, "IDENTITY_INSERT");
    write_space(g);
    // A pair holds the table and its switch, and is written without the tuple's parentheses or
    // comma: (t, ON) becomes IDENTITY_INSERT t ON. Anything else is written as a single value.
    const auto* pair = item.value_.get_if<Kind::Tuple>();
    if (pair && pair->expressions.size() == 2) {
      TW_CHECK(generate_guarded(g, pair->expressions[0]));
      write_space(g);
      TW_CHECK(write_set_value(g, pair->expressions[1]));
    } else {
      TW_CHECK(write_set_value(g, item.value_));
    }
    return true;
  }
  for (std::string_view word : kValued) {
    if (*name != word) continue;
    write_keyword(g, word);
    write_space(g);
    TW_CHECK(write_set_value(g, item.value_));
    return true;
  }
  return false;
}

Status write_set_item(Generator& g, const Rec<Kind::SetItem>& item) {
  const bool variable = item.kind && *item.kind == "VARIABLE";
  // VARIABLE is the one kind that depends on the target: where its feature flag is off the word is
  // dropped and an ordinary item still reads name = value. Other kinds are written whatever the
  // target.
  if (variable) {
    if (g.f().set_variable_keyword) write_keyword(g, "VARIABLE ");
  } else if (item.kind) {
    TW_CHECK(write_sql_fragment(g, *item.kind, true));
    write_space(g);
  }
  // Special forms come first because they take no equals sign. There are three outcomes: an error,
  // true for an item already written in full, and false with nothing written, which lets the code
  // below go on.
  auto special = write_special_set_item(g, item);
  if (!special.ok()) return std::move(special).error();
  if (*special) return {};
  if (!variable) {
    // An identifier with an empty name stands for no value, so the item is its name alone, with no
    // equals sign.
    if (const std::string* value = identifier_name(item.value_); value && value->empty()) {
      return generate_guarded(g, item.name);
    }
    // Both the item and the target must accept the form without an equals sign; otherwise the same
    // item falls through to name = value. Name x with value 5 gives x 5 in the first case and x =
    // 5 in the second.
    if (item.no_equals && g.f().set_without_equals) {
      TW_CHECK(generate_guarded(g, item.name));
      write_space(g);
      return write_set_value(g, item.value_);
    }
  }
  TW_CHECK(write_set_name(g, item.name));
  write(g, " = ");
  return write_set_value(g, item.value_);
}

// An ANALYZE word: an identifier's name as a keyword when it is plain
// words (NOSCAN, FOR ALL COLUMNS), else the expression, whose names go
// through the quoting routine.
Status write_word(Generator& g, const Expression& e) {
  if (const auto* id = e.get_if<Kind::Identifier>(); id && !id->quoted) {
    if (is_plain_words(id->name)) {
      write_keyword(g, id->name);
    } else {
      write_stored_name(g, id->name);
    }
    return {};
  }
  return generate_guarded(g, e);
}

}  // namespace

bool is_special_set_item(const ast::SetItem& item) {
  const std::string* name = identifier_name(item.name);
  if (!name) return false;
  if (*name == "TRANSACTION" || *name == "IDENTITY_INSERT") return true;
  return std::find(std::begin(kValued), std::end(kValued), *name) != std::end(kValued);
}

Status generate_commit(Generator& g, const Rec<Kind::Commit>& commit) {
  write_keyword(g, "COMMIT");
  TW_CHECK(write_transaction_name(g, commit.this_));
  if (commit.durability) {
    write_keyword(g, " WITH");
    write(g, " (");
    write_keyword(g, "DELAYED_DURABILITY");
    write(g, " = ");
    write_keyword(g, is_boolean(*commit.durability, true) ? "ON" : "OFF");
    write_char(g, ')');
  }
  // Only a literal false gives AND NO CHAIN; any other node gives AND CHAIN, and no node at all
  // writes neither. The durability test above leans the other way, where only a literal true gives
  // ON.
  if (commit.chain) {
    write_space(g);
    write_keyword(g, is_boolean(*commit.chain, false) ? "AND NO CHAIN" : "AND CHAIN");
  }
  return {};
}

Status generate_rollback(Generator& g, const Rec<Kind::Rollback>& rollback) {
  write_keyword(g, "ROLLBACK");
  TW_CHECK(write_transaction_name(g, rollback.this_));
  if (rollback.savepoint) {
    write_keyword(g, " TO ");
    TW_CHECK(generate_guarded(g, *rollback.savepoint));
  }
  return {};
}

Status generate_set_statement(Generator& g, const Rec<Kind::SetStatement>& set) {
  write_keyword(g, "SET");
  // SET NAMES x COLLATE y reads as two items; the collation belongs to the
  // NAMES item before it and takes no comma, which would make it an
  // assignment of its own.
  const auto named = [&](std::size_t i, std::string_view word) {
    const std::string* name =
        i < set.items.size() && !set.items[i].kind ? identifier_name(set.items[i].name) : nullptr;
    return name && *name == word;
  };
  for (std::size_t i = 0; i < set.items.size(); ++i) {
    // The test of i comes first, so i - 1 is never computed at zero, where it would wrap. Items
    // NAMES x and COLLATE y give SET NAMES x COLLATE y, while a = 1 and b = 2 give SET a = 1, b =
    // 2.
    if (i && !(named(i, "COLLATE") && named(i - 1, "NAMES"))) write_char(g, ',');
    write_space(g);
    TW_CHECK(write_set_item(g, set.items[i]));
  }
  return {};
}

Status generate_analyze(Generator& g, const Rec<Kind::Analyze>& analyze) {
  write_keyword(g, "ANALYZE");
  for (const Expression& option : analyze.options) {
    write_space(g);
    TW_CHECK(write_word(g, option));
  }
  if (analyze.kind) {
    write_space(g);
    TW_CHECK(write_stored_words(g, *analyze.kind, "ANALYZE object kind"));
  }
  if (analyze.this_) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *analyze.this_));
  }
  if (!analyze.columns.empty()) {
    write_char(g, '(');
    for (std::size_t i = 0; i < analyze.columns.size(); ++i) {
      if (i) write(g, ", ");
      write_stored_name(g, analyze.columns[i]);
    }
    write_char(g, ')');
  }
  // Each element points at an optional field, so *part tests the field and **part is its
  // expression. The order of this array is the order of the clauses in the output.
  for (const auto* part : {&analyze.partition, &analyze.mode, &analyze.expression}) {
    if (!*part) continue;
    write_space(g);
    TW_CHECK(generate_guarded(g, **part));
  }
  if (!analyze.properties.empty()) {
    write_space(g);
    write_keyword(g, g.s().table_properties_keyword);
    write(g, " (");
    TW_CHECK(generate_list(g, analyze.properties));
    write_char(g, ')');
  }
  return {};
}

Status generate_analyze_histogram(Generator& g, const Rec<Kind::AnalyzeHistogram>& histogram) {
  TW_CHECK(write_word(g, histogram.this_));
  write_keyword(g, " HISTOGRAM ON ");
  TW_CHECK(generate_list(g, histogram.expressions));
  if (histogram.expression) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *histogram.expression));
  }
  // The option comes before the word UPDATE, so an option written as AUTO gives AUTO UPDATE;
  // without one, UPDATE is left out too.
  if (histogram.update_options) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *histogram.update_options));
    write_keyword(g, " UPDATE");
  }
  return {};
}

Status generate_analyze_delete(Generator& g, const Rec<Kind::AnalyzeDelete>& del) {
  write_keyword(g, "DELETE");
  if (del.kind) {
    write_space(g);
    TW_CHECK(write_stored_words(g, *del.kind, "ANALYZE DELETE kind"));
  }
  write_keyword(g, " STATISTICS");
  return {};
}

Status generate_analyze_statistics(Generator& g, const Rec<Kind::AnalyzeStatistics>& stats) {
  TW_CHECK(write_stored_words(g, stats.kind, "ANALYZE statistics kind"));
  if (stats.option) {
    write_space(g);
    TW_CHECK(write_word(g, *stats.option));
  }
  write_keyword(g, " STATISTICS");
  // A target without the ALL form gets FOR COLUMNS in place of FOR ALL COLUMNS, but only when no
  // column expressions follow, since a list after FOR COLUMNS would name just those columns. Other
  // text, or a target with the flag, goes through write_word.
  const auto* words = stats.this_ ? stats.this_->get_if<Kind::Identifier>() : nullptr;
  if (words && !g.f().analyze_for_all_columns && stats.expressions.empty() &&
      word_equal(words->name, "FOR ALL COLUMNS")) {
    write_keyword(g, " FOR COLUMNS");
  } else if (stats.this_) {
    write_space(g);
    TW_CHECK(write_word(g, *stats.this_));
  }
  if (!stats.expressions.empty()) {
    write_space(g);
    TW_CHECK(generate_list(g, stats.expressions));
  }
  return {};
}

Status generate_analyze_validate(Generator& g, const Rec<Kind::AnalyzeValidate>& validate) {
  // If report_unsupported returns without an error, VALIDATE is still written after the report.
  if (!g.f().analyze_validate) {
    TW_CHECK(report_unsupported(g, "ANALYZE ... VALIDATE is not supported by the target dialect"));
    write_space(g);
  }
  write_keyword(g, "VALIDATE");
  write_space(g);
  TW_CHECK(write_stored_words(g, validate.kind, "ANALYZE VALIDATE kind"));
  if (validate.this_) {
    write_space(g);
    TW_CHECK(write_word(g, *validate.this_));
  }
  if (validate.expression) {
    write_keyword(g, " INTO ");
    TW_CHECK(generate_guarded(g, *validate.expression));
  }
  return {};
}

// One SET item standing as a node (the settings of ALTER SESSION):
// [kind] name = value.
Status generate_set_item_node(Generator& g, const Rec<Kind::SetItem>& item) {
  // Unlike write_set_item, this tries no special form and does not pick out ON, OFF or DEFAULT as
  // keywords; the equals sign is written for every item.
  if (item.kind) {
    TW_CHECK(write_stored_words(g, *item.kind, "SET item kind"));
    write_space(g);
  }
  TW_CHECK(generate_guarded(g, item.name));
  write(g, " = ");
  return generate_guarded(g, item.value_);
}

Status generate_query_band(Generator& g, const Rec<Kind::QueryBand>& band) {
  if (g.f().ddl.query_band_set_word) {
    write_keyword(g, "SET");
    write_space(g);
  }
  write_keyword(g, "QUERY_BAND");
  write(g, " = ");
  TW_CHECK(generate_guarded(g, band.this_));
  // The scope comes last, after UPDATE: QUERY_BAND = value UPDATE FOR scope.
  if (band.update) write_keyword(g, " UPDATE");
  if (band.scope) {
    write_keyword(g, " FOR ");
    TW_CHECK(generate_guarded(g, *band.scope));
  }
  return {};
}

}  // namespace tarnwick
