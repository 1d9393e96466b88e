// The bound of a PARTITION OF table, the HANA storage options and the HANA
// partitioning schemes.
#include "parser/ddl/table_parts.h"

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/expressions/expressions.h"

namespace tarnwick {

namespace {

using R = std::optional<Expression>;

// A list of one value is the value itself; more become one Tuple.
Expression value_or_tuple(std::vector<Expression> values) {
  if (values.size() == 1) return std::move(values.front());
  ast::Tuple t;
  t.expressions = std::move(values);
  return Expression::make<Kind::Tuple>(std::move(t));
}

// ( value, ... ) with `read` reading each value.
template <class Reader>
Result<Expression> parenthesized_values(Parser& p, Reader&& read) {
  TW_TRY(const Token* open, p.expect(TokenType::LParen));
  (void)open;
  std::vector<Expression> values;
  for (;;) {
    TW_TRY(Expression v, read(p));
    values.push_back(std::move(v));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_TRY(const Token* close, p.expect(TokenType::RParen));
  (void)close;
  return value_or_tuple(std::move(values));
}

Expression storage_property(const Parser& p, std::string name, std::vector<Expression> values) {
  ast::StorageProperty prop;
  prop.source_dialect = p.dialect();
  prop.name = std::move(name);
  prop.values = std::move(values);
  return Expression::make<Kind::StorageProperty>(std::move(prop));
}

// The word of `words` at the cursor, upper-cased and consumed; none when
// no word of them is there.
std::optional<std::string> match_word_of(Parser& p, std::initializer_list<std::string_view> words) {
  const Token* t = p.current();
  if (!t || !p.match_texts(words)) return std::nullopt;
  return ascii_upper(t->text());
}

Result<std::vector<Expression>> one_value(Parser& p) {
  TW_TRY(Expression v, parse_primary_guarded(p));
  std::vector<Expression> values;
  values.push_back(std::move(v));
  return values;
}

}  // namespace

Result<Expression> parse_partition_bound_value(Parser& p) {
  if (p.match(TokenType::Maxvalue)) return parser_detail::var_node("MAXVALUE");
  if (p.match(TokenType::Minvalue)) return parser_detail::var_node("MINVALUE");
  return parse_expression_stacked(p);
}

Result<Expression> parse_partition_bound_spec(Parser& p) {
  ast::PartitionBoundSpec spec;
  if (p.match(TokenType::In)) {
    TW_TRY(spec.this_, parenthesized_values(p, parse_expression_stacked));
  } else if (p.match(TokenType::From)) {
    TW_TRY(spec.from_expressions, parenthesized_values(p, parse_partition_bound_value));
    TW_TRY(const Token* to, p.expect(TokenType::To));
    (void)to;
    TW_TRY(spec.to_expressions, parenthesized_values(p, parse_partition_bound_value));
  } else if (p.match(TokenType::With)) {
    TW_TRY(const Token* open, p.expect(TokenType::LParen));
    (void)open;
    p.match_text_seq({"MODULUS"});
    TW_TRY(spec.this_, parse_expression_stacked(p));
    TW_TRY(const Token* comma, p.expect(TokenType::Comma));
    (void)comma;
    p.match_text_seq({"REMAINDER"});
    TW_TRY(spec.expression, parse_expression_stacked(p));
    TW_TRY(const Token* close, p.expect(TokenType::RParen));
    (void)close;
  } else {
    return p.error_at_current("Expected IN, FROM, or WITH after FOR VALUES in PARTITION OF");
  }
  return Expression::make<Kind::PartitionBoundSpec>(std::move(spec));
}

Result<std::optional<Expression>> parse_storage_property(Parser& p) {
  const Token* t = p.current();
  if (!t || t->token_type == TokenType::Eof) return R();
  const std::string word = ascii_upper(t->text());
  // The second word is compared by its text: some of them (MERGE, COMMIT)
  // are keyword tokens. Strings and quoted names never match.
  const auto next_is = [&p](std::string_view w) {
    const Token* next = p.token_at_offset(1);
    return next && !is_string_like_token(next->token_type) &&
           next->token_type != TokenType::QuotedIdentifier && next->token_type != TokenType::Eof &&
           word_equal(next->text(), w);
  };
  if (word == "NO") {
    if (!next_is("AUTO")) return R();
    p.position += 2;
    if (!p.match_text("MERGE")) return p.error_at_current("Expected MERGE");
    return R(storage_property(p, "NO AUTO MERGE", {}));
  }
  if (word == "AUTO") {
    if (!next_is("MERGE")) return R();
    p.position += 2;
    return R(storage_property(p, "AUTO MERGE", {}));
  }
  if (word == "PAGE" || word == "COLUMN") {
    if (!next_is("LOADABLE")) return R();
    p.position += 2;
    return R(storage_property(p, word + " LOADABLE", {}));
  }
  if (word == "UNLOAD") {
    if (!next_is("PRIORITY")) return R();
    p.position += 2;
    TW_TRY(std::vector<Expression> values, one_value(p));
    return R(storage_property(p, "UNLOAD PRIORITY", std::move(values)));
  }
  if (word == "RECORD") {
    if (!next_is("COMMIT")) return R();
    p.position += 2;
    if (!p.match_text("TIMESTAMP")) return p.error_at_current("Expected TIMESTAMP");
    return R(storage_property(p, "RECORD COMMIT TIMESTAMP", {}));
  }
  if (word == "PERSISTENT") {
    if (!next_is("MEMORY")) return R();
    p.position += 2;
    auto state = match_word_of(p, {"ON", "OFF"});
    if (!state) return p.error_at_current("Expected ON or OFF");
    return R(storage_property(p, "PERSISTENT MEMORY " + *state, {}));
  }
  if (word == "GROUP") {
    p.bump();
    auto what = match_word_of(p, {"NAME", "TYPE", "SUBTYPE"});
    if (!what) return p.error_at_current("Expected NAME, TYPE, or SUBTYPE");
    TW_TRY(std::vector<Expression> values, one_value(p));
    return R(storage_property(p, "GROUP " + *what, std::move(values)));
  }
  if (word == "INSERT" || word == "LOGGING") {
    p.bump();
    auto state = match_word_of(p, {"ON", "OFF"});
    if (!state) return p.error_at_current("Expected ON or OFF");
    return R(storage_property(p, word + " " + *state, {}));
  }
  return R();
}

namespace {

// Storage options, appended to `out` until none starts here.
Result<void> read_storage_properties(Parser& p, std::vector<Expression>& out) {
  for (;;) {
    TW_TRY(std::optional<Expression> option, parse_storage_property(p));
    if (!option) return {};
    out.push_back(std::move(*option));
  }
}

// A range bound: an operand below the comparison operators, so that the
// `<=` of `lower <= VALUES < upper` ends the lower bound.
Result<Expression> range_bound(Parser& p) {
  TW_TRY(std::optional<Expression> value, parse_comparison_operand(p));
  if (!value) return p.error_at_current("Expected expression");
  return std::move(*value);
}

// DYNAMIC [INCREASING | DECREASING | BIDIRECTIONAL]
// [THRESHOLD v | INTERVAL v [YEAR | MONTH | HOUR]], after the word DYNAMIC.
Result<void> read_dynamic_clause(Parser& p, ast::PartitionRangeSpec& range) {
  range.dynamic = true;
  for (std::string_view dir : {"INCREASING", "DECREASING", "BIDIRECTIONAL"}) {
    if (p.match_text(dir)) {
      range.direction = std::string(dir);
      break;
    }
  }
  if (p.match_text("THRESHOLD")) {
    TW_TRY(range.threshold, parse_primary_guarded(p));
  } else if (p.match(TokenType::Interval)) {
    TW_TRY(Expression value, parse_primary_guarded(p));
    std::optional<std::string> unit;
    for (std::string_view u : {"YEAR", "MONTH", "HOUR"}) {
      if (p.match_text(u)) {
        unit = std::string(u);
        break;
      }
    }
    range.interval = std::make_tuple(std::move(value), std::move(unit));
  }
  if (range.kind != "OTHERS") return p.error_at_current("DYNAMIC applies only to OTHERS");
  return {};
}

// PARTITION [name] bound [DYNAMIC ...] [options].
Result<ast::PartitionRangeSpec> read_range_partition(Parser& p) {
  TW_CHECK(p.expect(TokenType::Partition));
  ast::PartitionRangeSpec range;
  const Token* t = p.current();
  if (t && (((t->token_type == TokenType::Identifier || t->token_type == TokenType::Var) &&
             !word_equal(t->text(), "OTHERS")) ||
            t->token_type == TokenType::QuotedIdentifier)) {
    TW_TRY(range.name, expect_identifier(p));
  }
  if (p.match_text("OTHERS")) {
    range.kind = "OTHERS";
  } else if (p.match(TokenType::Values)) {
    if (p.match(TokenType::Lt)) {
      range.kind = "LESS";
    } else if (p.match(TokenType::Gte)) {
      range.kind = "AT_LEAST";
    } else if (p.match(TokenType::Eq)) {
      range.kind = "VALUE";
    } else {
      return p.error_at_current("Expected <, >=, or = after VALUES");
    }
    TW_TRY(Expression value, range_bound(p));
    range.values.push_back(std::move(value));
  } else {
    TW_TRY(Expression lower, range_bound(p));
    TW_CHECK(p.expect(TokenType::Lte));
    TW_CHECK(p.expect(TokenType::Values));
    TW_CHECK(p.expect(TokenType::Lt));
    TW_TRY(Expression upper, range_bound(p));
    range.kind = "RANGE";
    range.values.push_back(std::move(lower));
    range.values.push_back(std::move(upper));
  }
  if (p.match_text("DYNAMIC")) TW_CHECK(read_dynamic_clause(p, range));
  TW_CHECK(read_storage_properties(p, range.properties));
  return range;
}

}  // namespace

Result<ast::PartitionSpec> parse_partition_spec(Parser& p) {
  ast::PartitionSpec spec;
  TW_TRY(std::string method, expect_identifier_name(p));
  spec.method = ascii_upper(method);
  if (spec.method != "HASH" && spec.method != "ROUNDROBIN" && spec.method != "RANGE") {
    return p.error_at_current("Expected HASH, ROUNDROBIN, or RANGE partitioning");
  }
  const bool range = spec.method == "RANGE";
  if (spec.method != "ROUNDROBIN") {
    TW_CHECK(p.expect(TokenType::LParen));
    TW_TRY(spec.columns, parse_argument_list(p, 0));
    TW_CHECK(p.expect(TokenType::RParen));
  }
  if (const Token* t = p.current();
      t && (t->token_type == TokenType::PrimaryKey ||
            (t->token_type != TokenType::Eof && !is_string_like_token(t->token_type) &&
             t->token_type != TokenType::QuotedIdentifier && word_equal(t->text(), "NO")))) {
    const bool no = p.match_text("NO");
    TW_CHECK(p.expect(TokenType::PrimaryKey));
    p.match(TokenType::Key);
    TW_CHECK(p.expect(TokenType::Check));
    spec.primary_key_check = !no;
  }
  if (range) {
    TW_CHECK(p.expect(TokenType::LParen));
    for (;;) {
      TW_TRY(ast::PartitionRangeSpec r, read_range_partition(p));
      spec.ranges.push_back(std::move(r));
      if (p.match(TokenType::Comma)) continue;
      TW_CHECK(p.expect(TokenType::RParen));
      break;
    }
  } else {
    if (!p.match_text("PARTITIONS")) return p.error_at_current("Expected PARTITIONS");
    TW_TRY(spec.partitions, parse_primary_guarded(p));
  }
  TW_CHECK(read_storage_properties(p, spec.properties));
  if (p.match_text("SUBPARTITION")) {
    TW_CHECK(p.expect(TokenType::By));
    TW_TRY(ast::PartitionSpec sub, parse_partition_spec_guarded(p));
    spec.subpartition = Box<ast::PartitionSpec>(std::move(sub));
  }
  spec.source_dialect = p.dialect();
  return spec;
}

Result<ast::PartitionSpec> parse_partition_spec_guarded(Parser& p) {
  return guarded(p, [&p] { return parse_partition_spec(p); });
}

Result<Expression> parse_partition_by_property(Parser& p) {
  if (!p.match(TokenType::PartitionBy)) {
    TW_CHECK(p.expect(TokenType::Partition));
    TW_CHECK(p.expect(TokenType::By));
  }
  ast::PartitionByProperty property;
  TW_TRY(property.specification, parse_partition_spec_guarded(p));
  return Expression::make<Kind::PartitionByProperty>(std::move(property));
}

}  // namespace tarnwick
