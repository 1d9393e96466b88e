// Table partitioning properties: PARTITION BY with HANA's partition
// specifications (HASH, RANGE, ROUNDROBIN, ranges and subpartitions), and
// dynamically generated range partitions (START / END / EVERY, FROM / TO).
#include <string>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/literals.h"
#include "generator/queries/queries.h"
#include "stack.h"

namespace tarnwick {

namespace {

// Words kept as text in a HANA partition clause (method, direction, unit):
// letters, digits, underscores and single spaces between words, so that
// no text of the source can be written as other SQL.
bool is_word_text(std::string_view text) {
  // Empty text and a space at either end are refused here, which also lets the loop look back one
  // character: when it meets a space, `i` is at least 1, so `text[i - 1]` exists.
  if (text.empty() || text.front() == ' ' || text.back() == ' ') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    // A space passes only after a non-space, so "A B" is accepted, while "A  B" with two spaces,
    // "A,B" and "A(1)" are refused.
    if (!word && !(c == ' ' && text[i - 1] != ' ')) return false;
  }
  return true;
}

Error invalid_range(const Generator& g) {
  return unsupported_for_dialect_error(g, "Invalid HANA partition range AST");
}

// The space goes before each item, so an empty list writes nothing and no trailing space is left.
Status write_spaced(Generator& g, const std::vector<Expression>& items) {
  for (const Expression& e : items) {
    write_space(g);
    TW_CHECK(generate_guarded(g, e));
  }
  return {};
}

// Writes one entry of the parenthesised range list: optional name, bounds, then the optional
// modifiers in a fixed order. Expressions go through the generator, but direction and unit are
// copied as raw text and so must pass `is_word_text` first.
Status write_range(Generator& g, const ast::PartitionRangeSpec& range) {
  write(g, "PARTITION ");
  if (range.name) {
    generate_identifier(g, *range.name);
    write_space(g);
  }
  const std::size_t n = range.values.size();
  // Kind and number of values must agree. RANGE with 1 and 10 gives "PARTITION 1 <= VALUES < 10";
  // RANGE with a single value matches no branch and ends in the invalid range error.
  if (range.kind == "RANGE" && n == 2) {
    TW_CHECK(generate_guarded(g, range.values[0]));
    write(g, " <= VALUES < ");
    TW_CHECK(generate_guarded(g, range.values[1]));
  } else if (range.kind == "VALUE" && n == 1) {
    write(g, "VALUES = ");
    TW_CHECK(generate_guarded(g, range.values[0]));
  } else if (range.kind == "AT_LEAST" && n == 1) {
    write(g, "VALUES >= ");
    TW_CHECK(generate_guarded(g, range.values[0]));
  } else if (range.kind == "LESS" && n == 1) {
    write(g, "VALUES < ");
    TW_CHECK(generate_guarded(g, range.values[0]));
  } else if (range.kind == "OTHERS") {
    write(g, "OTHERS");
  } else {
    return invalid_range(g);
  }
  if (range.dynamic) write(g, " DYNAMIC");
  if (range.direction) {
    if (!is_word_text(*range.direction)) return invalid_range(g);
    write_space(g);
    write(g, *range.direction);
  }
  if (range.threshold) {
    write(g, " THRESHOLD ");
    TW_CHECK(generate_guarded(g, *range.threshold));
  }
  if (range.interval) {
    const auto& [value, unit] = *range.interval;
    // The unit is optional, but one that is present is checked before any of the INTERVAL text is
    // written.
    if (unit && !is_word_text(*unit)) return invalid_range(g);
    write(g, " INTERVAL ");
    TW_CHECK(generate_guarded(g, value));
    if (unit) {
      write_space(g);
      write(g, *unit);
    }
  }
  return write_spaced(g, range.properties);
}

}  // namespace

Status generate_hana_partition_spec(Generator& g, const ast::PartitionSpec& spec, bool subpartition) {
  // This test comes before the first write, so a refused target gets no part of the clause.
  if (!g.f().select_for_collation_and_hint_forms)
    return unsupported_for_dialect_error(g, "HANA partitioning has no verified target mapping");
  // The method is written as raw text below, hence the word check. HASH over column a with 4
  // partitions comes out as "PARTITION BY HASH (a) PARTITIONS 4".
  if (!is_word_text(spec.method)) return invalid_range(g);
  write(g, subpartition ? "SUBPARTITION BY " : "PARTITION BY ");
  write(g, spec.method);
  if (!spec.columns.empty()) {
    write(g, " (");
    TW_CHECK(generate_list(g, spec.columns));
    write_char(g, ')');
  }
  // Three states: absent writes nothing, true asks for the check, and false writes the explicit NO
  // form.
  if (spec.primary_key_check)
    write(g, *spec.primary_key_check ? " PRIMARY KEY CHECK" : " NO PRIMARY KEY CHECK");
  if (spec.partitions) {
    write(g, " PARTITIONS ");
    TW_CHECK(generate_guarded(g, *spec.partitions));
  }
  if (!spec.ranges.empty()) {
    write(g, " (");
    for (std::size_t i = 0; i < spec.ranges.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(write_range(g, spec.ranges[i]));
    }
    write_char(g, ')');
  }
  TW_CHECK(write_spaced(g, spec.properties));
  // The nested specification comes last, after this level's own properties, and passes true so
  // that it opens with SUBPARTITION BY.
  if (spec.subpartition) {
    write_space(g);
    // Subpartitions nest without bound: each level on the stack layer.
    TW_CHECK(stack::grow_stack([&] { return generate_hana_partition_spec(g, **spec.subpartition, true); }));
  }
  return {};
}

Status generate_partition_by_property(Generator& g, const Rec<Kind::PartitionByProperty>& node) {
  // A node with a specification is handled entirely by the HANA writer; its `expressions` list is
  // not read and the test below does not apply.
  if (node.specification) return generate_hana_partition_spec(g, *node.specification, false);
  if (g.f().ddl.partition_list_without_method_refused) {
    // Below raise the note stands in the clause's place: the target's reader
    // would refuse the clause.
    return report_unsupported(g, "PARTITION BY without a partitioning method");
  }
  write_keyword(g, "PARTITION BY");
  write_space(g);
  return generate_list(g, node.expressions);
}

namespace {

bool is_number_text(std::string_view text) {
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '-' || c == '.')) return false;
  }
  return true;
}

}  // namespace

// Only an Interval node gets special treatment; any other expression, such as a plain 5, is
// generated as it stands.
Status write_every_interval(Generator& g, const Expression& e) {
  const auto* interval = e.get_if<Kind::Interval>();
  if (!interval) return generate_guarded(g, e);
  write_keyword(g, "INTERVAL");
  if (interval->this_) {
    write_space(g);
    const auto* lit = interval->this_->get_if<Kind::Literal>();
    const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
    // A string value '1' is written as INTERVAL 1 followed by the unit. A string such as '1 day'
    // holds a space and letters, so it takes the ordinary literal path.
    if (text && is_number_text(text->_0)) {
      write(g, text->_0);
    } else {
      TW_CHECK(generate_guarded(g, *interval->this_));
    }
  }
  if (interval->unit) {
    write_space(g);
    TW_CHECK(generate_interval_unit(g, *interval->unit));
  }
  return {};
}

Status generate_partition_by_range_dynamic(Generator& g,
                                           const Rec<Kind::PartitionByRangePropertyDynamic>& node) {
  // Writes one bound as keyword and parenthesised value, or nothing when the bound is absent.
  auto bound = [&](std::string_view keyword, const std::optional<Expression>& value, bool leading) -> Status {
    if (!value) return {};
    if (leading) write_space(g);
    write_keyword(g, keyword);
    write(g, " (");
    TW_CHECK(generate_guarded(g, *value));
    write_char(g, ')');
    return {};
  };
  TW_CHECK(bound(node.use_start_end ? "START" : "FROM", node.start, false));
  TW_CHECK(bound(node.use_start_end ? "END" : "TO", node.end, true));
  if (node.every) {
    write_space(g);
    // The START form wraps the step, as in EVERY (5), while the FROM form writes it bare after the
    // bounds.
    if (node.use_start_end) {
      write_keyword(g, "EVERY");
      write(g, " (");
      TW_CHECK(write_every_interval(g, *node.every));
      write_char(g, ')');
    } else {
      TW_CHECK(write_every_interval(g, *node.every));
    }
  }
  return {};
}

}  // namespace tarnwick
