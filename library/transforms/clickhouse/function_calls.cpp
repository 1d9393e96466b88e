#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/common/optional_this_record.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/clickhouse/clickhouse_rewrites.h"
#include "transforms/refusal.h"
#include "transforms/shared/integer_types.h"
#include "transforms/shared/name_lookup.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

ast::Function& record(Expression& call) { return call.get<K::Function>(); }

// The call under a new name: its arguments and DISTINCT flag (an aggregate
// counted over distinct values must stay so), nothing else.
Expression renamed(std::string_view name, Expression call) {
  ast::Function& f = record(call);
  ast::Function out = make_function(std::string(name), std::move(f.args));
  out.distinct = f.distinct;
  return Expression::make<K::Function>(std::move(out));
}

template <Kind Op>
Expression left_deep_chain(std::vector<Expression> args) {
  Expression chain = std::move(args[0]);
  for (std::size_t i = 1; i < args.size(); ++i) chain = make_binary<Op>(std::move(chain), std::move(args[i]));
  return chain;
}

Result<Expression> or_chain(Expression call) {
  if (record(call).args.size() < 2) return call;
  return transform_for_clickhouse(left_deep_chain<K::Or>(std::move(record(call).args)));
}

Result<Expression> and_chain(Expression call) {
  if (record(call).args.size() < 2) return call;
  return left_deep_chain<K::And>(std::move(record(call).args));
}

// xor(a, b, c) as xor(xor(a, b), c), every call named as written.
Result<Expression> xor_chain(Expression call) {
  ast::Function& f = record(call);
  if (f.args.size() < 2) return call;
  Expression chain = parenthesize_xor_call(std::move(f.args[0]));
  for (std::size_t i = 1; i < f.args.size(); ++i) {
    std::vector<Expression> pair;
    pair.push_back(std::move(chain));
    pair.push_back(parenthesize_xor_call(std::move(f.args[i])));
    chain = make_function_expression(f.name, std::move(pair));
  }
  return chain;
}

Expression like_node(Kind kind, std::vector<Expression> args) {
  ast::LikeOp like;
  like.left = std::move(args[0]);
  like.right = std::move(args[1]);
  return kind == K::Like ? make_like_node(std::move(like)) : make_ilike_node(std::move(like));
}

Result<Expression> like(Expression call) {
  if (record(call).args.size() != 2) return call;
  return like_node(K::Like, std::move(record(call).args));
}

Result<Expression> ilike(Expression call) {
  if (record(call).args.size() != 2) return call;
  return like_node(K::ILike, std::move(record(call).args));
}

Result<Expression> not_like(Expression call) {
  if (record(call).args.size() != 2) return call;
  ast::UnaryOp n;
  n.this_ = like_node(K::Like, std::move(record(call).args));
  return Expression::make<K::Not>(std::move(n));
}

Result<Expression> utc_timestamp(Expression) {
  return Expression::make<K::UtcTimestamp>(ast::OptionalThisRecord{});
}

Result<Expression> to_start_of_day(Expression call) {
  if (record(call).args.size() != 1) return call;
  std::vector<Expression> args;
  args.push_back(make_string_literal("DAY"));
  args.push_back(std::move(record(call).args[0]));
  return make_function_expression("dateTrunc", std::move(args));
}

// CHR(n) is the character of code point n, its UTF-8 text; ClickHouse's
// char(n) is the one byte n. A number literal is written as the text it
// gives; another operand as the bytes of its UTF-8 form, one to four by the
// code point's size.
Result<Expression> code_point_text(Expression call) {
  ast::Function& f = record(call);
  if (f.args.size() != 1) return renamed("CHAR", std::move(call));
  const Expression& x = f.args[0];
  if (const auto* literal = x.get_if<K::Literal>()) {
    const auto* number = std::get_if<ast::Literal::Number>(&literal->value);
    std::uint32_t code = 0;
    const std::string* text = number ? &number->_0 : nullptr;
    const auto [end, error] = text ? std::from_chars(text->data(), text->data() + text->size(), code)
                                   : std::from_chars_result{nullptr, std::errc::invalid_argument};
    const bool whole = text && error == std::errc{} && end == text->data() + text->size();
    // Zero, a surrogate and a number past the last code point are refused
    // by the sources: the call stays, to be refused there too.
    if (!whole || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      return renamed("CHAR", std::move(call));
    std::string utf8;
    if (code < 0x80) {
      utf8 += static_cast<char>(code);
    } else if (code < 0x800) {
      utf8 += static_cast<char>(0xC0 | (code >> 6));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      utf8 += static_cast<char>(0xE0 | (code >> 12));
      utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      utf8 += static_cast<char>(0xF0 | (code >> 18));
      utf8 += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
    return make_string_literal(std::move(utf8));
  }
  auto number = [](std::int64_t n) { return make_number_literal(n); };
  // The byte of x's bits from `shift` up (x / 2^shift), less those above
  // `keep` bits, plus `lead`: intDiv(x, 2^shift) % 2^keep + lead.
  auto byte = [&](std::int64_t lead, int shift, int keep) {
    Expression bits = Expression(x);
    if (shift)
      bits = make_function_expression("intDiv", make_expression_list(std::move(bits), number(1LL << shift)));
    if (keep) bits = make_binary<K::Mod>(std::move(bits), number(1LL << keep));
    return make_binary<K::Add>(number(lead), std::move(bits));
  };
  auto chars = [](std::vector<Expression> bytes) {
    return make_function_expression("char", std::move(bytes));
  };
  auto below = [&](std::int64_t n) { return make_binary<K::Lt>(Expression(x), number(n)); };
  std::vector<Expression> args;
  args.push_back(below(0x80));
  args.push_back(chars(make_expression_list(Expression(x))));
  args.push_back(below(0x800));
  args.push_back(chars(make_expression_list(byte(0xC0, 6, 0), byte(0x80, 0, 6))));
  args.push_back(below(0x10000));
  args.push_back(chars(make_expression_list(byte(0xE0, 12, 0), byte(0x80, 6, 6), byte(0x80, 0, 6))));
  args.push_back(
      chars(make_expression_list(byte(0xF0, 18, 0), byte(0x80, 12, 6), byte(0x80, 6, 6), byte(0x80, 0, 6))));
  return make_function_expression("multiIf", std::move(args));
}

// The keys and indexes of a JSON path of keys and array positions ($.a.b,
// $.a[0]) as ClickHouse's JSON functions take them: keys as texts, positions
// counted from 1. None for any other path, or one of no step.
std::optional<std::vector<Expression>> json_path_steps(const Expression& path) {
  const auto* literal = path.get_if<K::Literal>();
  const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
  if (!text) return std::nullopt;
  const std::string_view p = text->_0;
  if (p.size() < 2 || p[0] != '$') return std::nullopt;
  std::vector<Expression> steps;
  std::size_t i = 1;
  auto word_char = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  while (i < p.size()) {
    std::size_t start = i + 1;
    std::size_t end = start;
    if (p[i] == '.') {
      while (end < p.size() && word_char(p[end])) ++end;
      if (end == start) return std::nullopt;
      steps.push_back(make_string_literal(std::string(p.substr(start, end - start))));
      i = end;
    } else if (p[i] == '[') {
      std::uint32_t index = 0;
      const auto [stop, error] = std::from_chars(p.data() + start, p.data() + p.size(), index);
      if (error != std::errc{} || stop == p.data() + start || stop == p.data() + p.size() || *stop != ']' ||
          index >= 0x7FFFFFFF)
        return std::nullopt;
      steps.push_back(make_number_literal(static_cast<std::int64_t>(index) + 1));
      i = static_cast<std::size_t>(stop - p.data()) + 1;
    } else {
      return std::nullopt;
    }
  }
  return steps;
}

// JSON_ARRAY_LENGTH(j, path): the length of the array at the path, 0 for
// another value there and NULL where the path leads nowhere. ClickHouse's
// JSONArrayLength takes no path and gives NULL for a value that is not an
// array: the value at the path is taken out (JSONExtractRaw), and the
// path's presence tested (JSONHas).
Result<Expression> json_array_length(Expression call) {
  ast::Function& f = record(call);
  if (f.args.size() != 2) return call;
  std::optional<std::vector<Expression>> steps = json_path_steps(f.args[1]);
  if (!steps)
    return refuse("JSON_ARRAY_LENGTH with a path other than a literal path of keys and positions",
                  "clickhouse");
  auto with_steps = [&](std::string_view name) {
    std::vector<Expression> args;
    args.push_back(Expression(f.args[0]));
    for (const Expression& step : *steps) args.push_back(Expression(step));
    return make_function_expression(std::string(name), std::move(args));
  };
  Expression length = make_coalesce(
      make_function_expression("JSONArrayLength", make_expression_list(with_steps("JSONExtractRaw"))),
      make_number_literal(std::int64_t{0}));
  return make_function_expression(
      "if", make_expression_list(with_steps("JSONHas"), std::move(length), Expression::make<K::Null>()));
}

// LPAD and RPAD of a number pad its text in the sources that read one
// (LPAD(5, 3, '0') is '005'); ClickHouse's take a String alone. A number
// literal is written as its text, as those sources print it (1.50 is
// '1.50'), a value cast to an integer or a whole decimal through toString,
// one cast to a decimal with a fraction through toDecimalString (toString
// drops the scale's zeros). Another cast stays as read, as its text there
// may differ; a quotient is refused, as the sources' keeps more of the
// scale (5 / 2 is 2.5000) than ClickHouse's Float64. The other operands of
// a source's pad are written as text where the pad is read.
Result<Expression> pad_of_text(Expression call) {
  ast::Function& f = record(call);
  if (f.args.empty()) return call;
  Expression& x = f.args[0];
  const auto* literal = x.get_if<K::Literal>();
  if (const auto* number = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr) {
    if (number->_0.find_first_of("eE") == std::string::npos) x = make_string_literal(number->_0);
    return call;
  }
  if (x.is(K::Div)) return refuse("LPAD or RPAD of a quotient", "clickhouse");
  const auto* cast = x.get_if<K::Cast>();
  if (!cast) return call;
  const auto* decimal = std::get_if<ast::DataType::Decimal>(&cast->to.value);
  if (decimal && decimal->scale && *decimal->scale > 0) {
    const auto scale = static_cast<std::int64_t>(*decimal->scale);
    x = make_function_expression("toDecimalString",
                                 make_expression_list(std::move(x), make_number_literal(scale)));
  } else if (decimal || is_integer_type(cast->to)) {
    x = make_function_expression("toString", make_expression_list(std::move(x)));
  }
  return call;
}

Result<Expression> same_name(Expression call) {
  const std::string name = record(call).name;
  return renamed(name, std::move(call));
}

struct NameRow {
  std::string_view key;
  std::string_view to;  // empty: `rule` builds the result
  Result<Expression> (*rule)(Expression call) = nullptr;
};

constexpr auto kNames = std::to_array<NameRow>({
    {"AND", {}, and_chain},
    {"CHAR", "CHAR"},
    {"CHR", {}, code_point_text},
    {"CURRENTDATABASE", "CURRENT_DATABASE"},
    {"CURRENTSCHEMAS", "CURRENT_SCHEMAS"},
    {"CURRENT_DATABASE", "CURRENT_DATABASE"},
    {"CURRENT_SCHEMAS", "CURRENT_SCHEMAS"},
    {"DATETRUNC", "dateTrunc"},
    {"DATE_TRUNC", "dateTrunc"},
    {"EDITDISTANCE", "editDistance"},
    {"ILIKE", {}, ilike},
    {"ISNAN", "isNaN"},
    {"IS_NAN", "isNaN"},
    {"JSONEXTRACTSTRING", "JSONExtractString"},
    {"JSON_ARRAY_LENGTH", {}, json_array_length},
    {"LEFTPADUTF8", {}, pad_of_text},
    {"LEVENSHTEIN", "editDistance"},
    {"LEVENSHTEINDISTANCE", "editDistance"},
    {"LIKE", {}, like},
    {"MATCH", "match"},
    {"NOTLIKE", {}, not_like},
    {"OR", {}, or_chain},
    {"RIGHTPADUTF8", {}, pad_of_text},
    {"STR_TO_DATE", "STR_TO_DATE"},
    {"SUBSTRING_INDEX", {}, same_name},
    {"TOSTARTOFDAY", {}, to_start_of_day},
    {"TYPEOF", "toTypeName"},
    {"UTCTIMESTAMP", {}, utc_timestamp},
    {"XOR", {}, xor_chain},
});
static_assert(keys_ascending(kNames));

}  // namespace

Expression parenthesize_xor_call(Expression e) {
  const auto* f = e.get_if<K::Function>();
  if (!f || f->name.size() != 3 || !word_equal(f->name, "xor")) return e;
  ast::Paren p;
  p.this_ = std::move(e);
  return Expression::make<K::Paren>(std::move(p));
}

Result<Expression> rewrite_clickhouse_function(Expression call) {
  const UpperKey name(record(call).name);
  const NameRow* row = find_keyed_row(kNames, name.view());
  if (!row) return call;
  if (row->rule) return row->rule(std::move(call));
  return renamed(row->to, std::move(call));
}

}  // namespace tarnwick
