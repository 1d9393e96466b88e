#include "generator/ddl/retention_properties.h"

#include <string>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "generator/core/output.h"

namespace tarnwick {

namespace {

// One option value, written on its own generator with the default
// settings, so that the option text is the same for every target.
Status add_option(std::vector<std::string>& options, std::string_view prefix,
                  const std::optional<Expression>& value) {
  if (!value) return {};
  Generator fresh = new_generator();
  TW_CHECK(generate_guarded(fresh, *value));
  std::string text(prefix);
  text += fresh.output;
  options.push_back(std::move(text));
  return {};
}

bool is_true_literal(const Expression& e) {
  const auto* b = e.get_if<Kind::Boolean>();
  return b && b->value_;
}

}  // namespace

Status generate_with_system_versioning_property(Generator& g,
                                                const Rec<Kind::WithSystemVersioningProperty>& p) {
  std::vector<std::string> options;
  TW_CHECK(add_option(options, "HISTORY_TABLE=", p.this_));
  TW_CHECK(add_option(options, "DATA_CONSISTENCY_CHECK=", p.data_consistency));
  TW_CHECK(add_option(options, "HISTORY_RETENTION_PERIOD=", p.retention_period));
  if (p.with_) write(g, "WITH(");
  write_keyword(g, "SYSTEM_VERSIONING");
  write_char(g, '=');
  if (!options.empty()) {
    write_keyword(g, "ON");
    write_char(g, '(');
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (i) write(g, ", ");
      write(g, options[i]);
    }
    write_char(g, ')');
  } else {
    write_keyword(g, p.on ? "ON" : "OFF");
  }
  if (p.with_) write_char(g, ')');
  return {};
}

Status generate_data_deletion_property(Generator& g, const Rec<Kind::DataDeletionProperty>& p) {
  write_keyword(g, "DATA_DELETION");
  write_char(g, '=');
  // OFF keeps its options too (DATA_DELETION = OFF (FILTER_COLUMN = c,
  // ...)): they stay set for when the deletion is switched on again.
  write_keyword(g, is_true_literal(p.on) ? "ON" : "OFF");
  if (!p.filter_column && !p.retention_period) return {};
  write_char(g, '(');
  if (p.filter_column) {
    write_keyword(g, "FILTER_COLUMN");
    write_char(g, '=');
    TW_CHECK(generate_guarded(g, *p.filter_column));
  }
  if (p.filter_column && p.retention_period) write(g, ", ");
  if (p.retention_period) {
    write_keyword(g, "RETENTION_PERIOD");
    write_char(g, '=');
    TW_CHECK(generate_guarded(g, *p.retention_period));
  }
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
