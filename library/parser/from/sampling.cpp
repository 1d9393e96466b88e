// Sampling clauses: TABLESAMPLE / SAMPLE / USING SAMPLE of a query, and
// TABLESAMPLE / SAMPLE after a FROM item. Both fill a `Sample` record whose
// flags remember how the clause was written.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/expressions/expressions.h"
#include "parser/from/from.h"
#include "parser/from/internal.h"
#include "tree/number_literal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

using Method = ast::SampleMethod;

// A method keyword before the size; consumed when present.
std::optional<Method> parse_sample_method(Parser& p) {
  switch (p.peek_type()) {
    case TokenType::Row:
      p.bump();
      return Method::Row;
    case TokenType::Bernoulli:
      p.bump();
      return Method::Bernoulli;
    case TokenType::System:
      p.bump();
      return Method::System;
    case TokenType::Block:
      p.bump();
      return Method::Block;
    default:
      break;
  }
  if (p.match_identifier("RESERVOIR")) return Method::Reservoir;
  return std::nullopt;
}

// BUCKET n [OUT] [OF] m [ON field] (BUCKET not yet consumed).
Result<ast::Sample> parse_bucket(Parser& p) {
  p.bump();  // BUCKET
  ast::Sample sample;
  TW_TRY(Expression numerator, parse_primary_guarded(p));
  p.match_identifier("OUT");
  p.match(TokenType::Of);
  TW_TRY(Expression denominator, parse_primary_guarded(p));
  if (p.match(TokenType::On)) {
    TW_TRY(Expression field, parse_primary_guarded(p));
    sample.bucket_field = std::move(field);
  }
  sample.method = Method::Bucket;
  sample.size = numerator;
  sample.bucket_numerator = std::move(numerator);
  sample.bucket_denominator = std::move(denominator);
  sample.explicit_method = true;
  return sample;
}

// SEED (n) or REPEATABLE (n).
Status parse_seed(Parser& p, ast::Sample& sample) {
  bool seed_keyword = false;
  if (p.match_text("SEED")) {
    seed_keyword = true;
  } else if (!p.match_text("REPEATABLE")) {
    return {};
  }
  TW_CHECK(p.expect(TokenType::LParen));
  TW_TRY(Expression seed, parse_expression_stacked(p));
  TW_CHECK(p.expect(TokenType::RParen));
  sample.seed = std::move(seed);
  sample.use_seed_keyword = seed_keyword;
  return {};
}

// The optional ROWS or PERCENT after the size. `any_percent` accepts every
// Percent token (query form); otherwise only PERCENT and "%".
struct SizeUnit {
  bool rows = false;
  bool percent = false;
};

SizeUnit parse_size_unit(Parser& p, bool any_percent) {
  SizeUnit unit;
  if (p.match(TokenType::Rows)) {
    unit.rows = true;
  } else if (p.check(TokenType::Percent) &&
             (any_percent || word_equal(p.peek_text(), "PERCENT") || p.peek_text() == "%")) {
    p.bump();
    unit.percent = true;
  }
  return unit;
}

// A number literal's text whose value is at most 1 (0.1, .5, 1, 1.0): no
// sign, digits with at most one point, no exponent.
bool at_most_one(std::string_view text) {
  std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  for (const std::string_view part : {whole, fraction}) {
    for (const char c : part) {
      if (c < '0' || c > '9') return false;
    }
  }
  const std::size_t first = whole.find_first_not_of('0');
  if (first == std::string_view::npos) return true;  // 0.x
  if (whole.substr(first) != "1") return false;
  return fraction.find_first_not_of('0') == std::string_view::npos;  // 1 or 1.0
}

bool unsigned_number(const Expression& e) {
  const auto* literal = e.get_if<Kind::Literal>();
  return literal && std::holds_alternative<ast::Literal::Number>(literal->value);
}

// The bare SAMPLE k of the dialects that write no parentheses: a size of at
// most 1 (0.1) or a quotient of two numbers (1/10) is a ratio of the rows;
// a larger whole number is a number of rows, as n ROWS reads. Any other
// size is left as read.
void mark_bare_sample_size(ast::Sample& sample) {
  if (const auto* div = sample.size.get_if<Kind::Div>()) {
    if (unsigned_number(div->left) && unsigned_number(div->right)) sample.is_ratio = true;
    return;
  }
  if (!unsigned_number(sample.size)) return;
  const std::string& text = std::get<ast::Literal::Number>(sample.size.get<Kind::Literal>().value)._0;
  if (at_most_one(text)) {
    sample.is_ratio = true;
  } else if (!whole_number_digits(sample.size).empty()) {
    sample.method = Method::Row;
    sample.unit_after_size = true;
  }
}

// A count of rows after a method word: BERNOULLI (10 ROWS) is Snowflake's
// ROW (10 ROWS), a count of rows of that method; SYSTEM (10 ROWS) and
// BLOCK (10 ROWS) are read only where SYSTEM is the one method (T-SQL), as
// (10 ROWS). Reservoir counts rows already.
void rows_of_named_method(ast::Sample& sample) {
  if (sample.method == Method::Bernoulli) {
    sample.method = Method::Row;
  } else if (sample.method == Method::System || sample.method == Method::Block) {
    sample.method = Method::Row;
    sample.explicit_method = false;
    sample.method_before_size = false;
  }
}

}  // namespace

Result<std::optional<ast::Sample>> parse_query_sample(Parser& p) {
  bool sample_keyword = false;
  bool using_sample = false;
  if (p.match(TokenType::TableSample)) {
  } else if (p.match(TokenType::Sample)) {
    sample_keyword = true;
  } else if (p.check(TokenType::Using) && p.check_next(TokenType::Sample)) {
    p.bump();
    p.bump();
    sample_keyword = true;
    using_sample = true;
  } else {
    return std::optional<ast::Sample>{};
  }
  const std::optional<Method> named = parse_sample_method(p);
  const bool paren = p.match(TokenType::LParen);
  if (p.check_identifier("BUCKET")) {
    TW_TRY(ast::Sample sample, parse_bucket(p));
    if (paren) TW_CHECK(p.expect(TokenType::RParen));
    sample.use_sample_keyword = sample_keyword;
    sample.is_using_sample = using_sample;
    return std::optional<ast::Sample>(std::move(sample));
  }
  ast::Sample sample;
  sample.method = named.value_or(Method::Bernoulli);
  TW_TRY(sample.size, parse_unary(p));
  const SizeUnit unit = parse_size_unit(p, true);
  if (unit.rows || unit.percent) {
    sample.unit_after_size = true;
    sample.is_percent = unit.percent;
    if (!named) sample.method = unit.rows ? Method::Row : Method::Percent;
  }
  if (paren) TW_CHECK(p.expect(TokenType::RParen));
  bool option_group = false;
  if (using_sample && p.check(TokenType::LParen)) {
    p.bump();
    option_group = true;
    if (p.match_identifier("BERNOULLI") || p.match(TokenType::Bernoulli)) {
      sample.method = Method::Bernoulli;
    } else if (p.match_identifier("SYSTEM") || p.match(TokenType::System)) {
      sample.method = Method::System;
    } else if (p.match_identifier("RESERVOIR")) {
      sample.method = Method::Reservoir;
    }
    if (p.match(TokenType::Comma)) {
      TW_TRY(Expression seed, parse_expression_stacked(p));
      sample.seed = std::move(seed);
    }
    TW_CHECK(p.expect(TokenType::RParen));
    sample.use_seed_keyword = false;
  } else {
    TW_CHECK(parse_seed(p, sample));
  }
  if (using_sample && !named) {
    if (sample.unit_after_size) {
      if (sample.method == Method::Row) {
        sample.method = Method::Reservoir;
      } else if (sample.method == Method::Percent) {
        sample.method = Method::System;
      }
    } else if (!option_group) {
      sample.method = Method::Reservoir;
    }
  }
  sample.use_sample_keyword = sample_keyword;
  sample.is_using_sample = using_sample;
  sample.explicit_method = true;
  sample.method_before_size = true;
  return std::optional<ast::Sample>(std::move(sample));
}

Result<std::optional<ast::Sample>> parse_table_sample(Parser& p) {
  bool sample_keyword = false;
  if (p.match(TokenType::TableSample)) {
  } else if (p.match(TokenType::Sample)) {
    const bool paren_next = p.check(TokenType::LParen);
    if (p.features().sample_without_parens && !paren_next) {
      ast::Sample sample;
      TW_TRY(sample.size, parse_expression_stacked(p));
      if (p.match(TokenType::Offset)) {
        TW_TRY(Expression offset, parse_expression_stacked(p));
        sample.offset = std::move(offset);
      }
      sample.method = Method::Bernoulli;
      sample.use_sample_keyword = true;
      mark_bare_sample_size(sample);
      return std::optional<ast::Sample>(std::move(sample));
    }
    if (p.features().sample_value_list && !paren_next) {
      std::vector<Expression> values;
      while (true) {
        TW_TRY(Expression value, parse_unary(p));
        values.push_back(std::move(value));
        if (!p.match(TokenType::Comma)) break;
      }
      ast::Sample sample;
      if (values.size() == 1) {
        sample.size = std::move(values.front());
      } else {
        typename ast::KindRecord<Kind::Tuple>::type tuple;
        tuple.expressions = std::move(values);
        sample.size = Expression::make<Kind::Tuple>(std::move(tuple));
      }
      sample.method = Method::Percent;
      sample.use_sample_keyword = true;
      return std::optional<ast::Sample>(std::move(sample));
    }
    sample_keyword = true;
  } else {
    return std::optional<ast::Sample>{};
  }
  const std::optional<Method> named = parse_sample_method(p);
  TW_CHECK(p.expect(TokenType::LParen));
  if (p.check_identifier("BUCKET")) {
    TW_TRY(ast::Sample sample, parse_bucket(p));
    TW_CHECK(p.expect(TokenType::RParen));
    sample.use_sample_keyword = sample_keyword;
    return std::optional<ast::Sample>(std::move(sample));
  }
  ast::Sample sample;
  sample.method = named.value_or(Method::Bernoulli);
  TW_TRY(sample.size, parse_unary(p));
  const SizeUnit unit = parse_size_unit(p, false);
  if (unit.rows || unit.percent) {
    sample.unit_after_size = true;
    sample.is_percent = unit.percent;
    if (!named) sample.method = unit.rows ? Method::Row : Method::Percent;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  TW_CHECK(parse_seed(p, sample));
  sample.use_sample_keyword = sample_keyword;
  sample.explicit_method = named.has_value();
  sample.method_before_size = named.has_value();
  if (named && unit.rows) rows_of_named_method(sample);
  return std::optional<ast::Sample>(std::move(sample));
}

}  // namespace tarnwick
