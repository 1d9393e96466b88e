// Writing SQLite, whose STRFTIME takes the format first, from a dialect
// whose STRFTIME(d, format) takes the date first: the arguments change
// places. SQLite knows fewer codes (%Y %m %d %H %M %S %j); the ISO year and
// week (%G, %V) are those of the Thursday of the date's week (Monday
// first), the date moved back 3 days and on to a Thursday, its year and
// (day of the year + 6) / 7 in two digits, joined to the rest by ||. A
// format with another code, or one that is not a literal, is reported.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

bool sqlite_codes_only(std::string_view format) {
  constexpr std::string_view kCodes = "YmdHMSj%GV";
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i == format.size() || kCodes.find(format[i]) == std::string_view::npos) return false;
  }
  return true;
}

Expression strftime_of(std::string format, const Expression& date, bool thursday) {
  std::vector<Expression> args;
  args.push_back(make_string_literal(std::move(format)));
  args.push_back(date);
  if (thursday) {
    args.push_back(make_string_literal("-3 days"));
    args.push_back(make_string_literal("weekday 4"));
  }
  return make_named_function("STRFTIME", std::move(args));
}

// The format with %G and %V as the pieces of the ISO year and week. A
// typed date literal is given as its text, which SQLite's date functions
// read.
Expression iso_pieces(std::string_view format, const Expression& value) {
  Expression date = value;
  if (const auto* lit = value.get_if<Kind::Literal>()) {
    if (const auto* d = lit->get_if<ast::Literal::Date>()) date = make_string_literal(d->_0);
    if (const auto* t = lit->get_if<ast::Literal::Timestamp>()) date = make_string_literal(t->_0);
  }
  std::optional<Expression> text;
  std::string plain;
  auto append = [&](Expression piece) {
    if (!text) {
      text = std::move(piece);
      return;
    }
    ast::DPipe pipe;
    pipe.this_ = std::move(*text);
    pipe.expression = std::move(piece);
    text = Expression::make<Kind::DPipe>(std::move(pipe));
  };
  auto flush = [&] {
    // Text with no code stays text.
    if (plain.find('%') == std::string::npos && !plain.empty()) {
      append(make_string_literal(std::move(plain)));
    } else if (!plain.empty()) {
      append(strftime_of(std::move(plain), date, false));
    }
    plain.clear();
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    const bool code = format[i] == '%' && i + 1 < format.size();
    if (code && format[i + 1] == 'G') {
      flush();
      append(strftime_of("%Y", date, true));
      ++i;
    } else if (code && format[i + 1] == 'V') {
      flush();
      ast::DataType::Int integer;
      integer.integer_spelling = true;
      ast::Cast day;
      day.this_ = strftime_of("%j", date, true);
      day.to = ast::DataType{integer};
      ast::Paren sum;
      sum.this_ = make_binary<Kind::Add>(Expression::make<Kind::Cast>(std::move(day)),
                                         make_number_literal(std::int64_t{6}));
      Expression week = make_binary<Kind::Div>(Expression::make<Kind::Paren>(std::move(sum)),
                                               make_number_literal(std::int64_t{7}));
      // Two digits, and NULL for a NULL date: SUBSTR('0' || week, -2).
      ast::DPipe padded;
      padded.this_ = make_string_literal("0");
      ast::Paren whole;
      whole.this_ = std::move(week);
      padded.expression = Expression::make<Kind::Paren>(std::move(whole));
      append(
          make_named_function("SUBSTR", make_expression_list(Expression::make<Kind::DPipe>(std::move(padded)),
                                                             make_number_literal(std::int64_t{-2}))));
      ++i;
    } else if (code) {
      plain += format.substr(i, 2);
      ++i;
    } else {
      plain.push_back(format[i]);
    }
  }
  flush();
  return std::move(*text);
}

Result<Expression> format_first(Expression node, const StatementContext& c) {
  ast::Function& f = node.get<Kind::Function>();
  if (f.args.size() != 2 || !word_equal(f.name, "strftime")) return node;
  const auto* lit = f.args[1].get_if<Kind::Literal>();
  const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  if (!text || !sqlite_codes_only(text->_0)) {
    return Error::unsupported(text ? "STRFTIME with the format '" + text->_0 + "'"
                                   : std::string("STRFTIME with a non-literal format"),
                              std::string(dialect_name(c.write_kind())));
  }
  if (text->_0.find("%G") == std::string::npos && text->_0.find("%V") == std::string::npos) {
    std::swap(f.args[0], f.args[1]);
    return node;
  }
  return iso_pieces(text->_0, f.args[0]);
}

}  // namespace

TW_PASS_ROW(rewrite_strftime_for_sqlite){
    .name = "rewrite_strftime_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"rewrite_similar_to_as_regex_match",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL, D::Redshift, D::DuckDB},
    .write = DialectSet{D::SQLite},
    .node = format_first,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
