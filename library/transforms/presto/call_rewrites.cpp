// The Presto call rewrite. Rows are found by the upper-cased call name in a
// sorted table; a row whose argument condition fails leaves the call as it
// came.
#include "transforms/presto/call_rewrites.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/format_tokens.h"
#include "transforms/postgres/name_table.h"
#include "transforms/refusal.h"
#include "transforms/shared/date_part_field.h"
#include "transforms/shared/joined_aggregates.h"
#include "transforms/tsql/node_forms.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

enum class Rule : std::uint8_t {
  Coalesce,
  Now,
  Length,
  Random,
  Cardinality,
  Instr,
  Locate,
  RegexpLike,
  Replace,
  Contains,
  JsonScalar,
  JsonParse,
  Levenshtein,
  CollectList,
  CollectSet,
  Join,
  ToDate,
  ToTimestamp,
  ToChar,
  Strftime,
  GetPath,
  DatePart,
  SampleVariance,
};

struct CallRow {
  std::string_view name;
  Rule rule;
  std::string_view text;  // the new name, or a join's default separator
};

constexpr std::array kCalls = {
    CallRow{"ARRAY_CONTAINS", Rule::Contains, "CONTAINS"},
    CallRow{"ARRAY_LENGTH", Rule::Cardinality, ""},
    CallRow{"CHARINDEX", Rule::Locate, ""},
    CallRow{"COLLECT_LIST", Rule::CollectList, ""},
    CallRow{"COLLECT_SET", Rule::CollectSet, ""},
    CallRow{"DATE_PART", Rule::DatePart, ""},
    CallRow{"GETDATE", Rule::Now, ""},
    CallRow{"GET_JSON_OBJECT", Rule::JsonScalar, ""},
    CallRow{"GET_PATH", Rule::GetPath, ""},
    CallRow{"GROUP_CONCAT", Rule::Join, ","},
    CallRow{"IFNULL", Rule::Coalesce, ""},
    CallRow{"INSTR", Rule::Instr, ""},
    CallRow{"ISNULL", Rule::Coalesce, ""},
    CallRow{"LEN", Rule::Length, ""},
    CallRow{"LEVENSHTEIN", Rule::Levenshtein, ""},
    CallRow{"LISTAGG", Rule::Join, ""},
    CallRow{"LOCATE", Rule::Locate, ""},
    CallRow{"NOW", Rule::Now, ""},
    CallRow{"NVL", Rule::Coalesce, ""},
    CallRow{"PARSE_JSON", Rule::JsonParse, ""},
    CallRow{"RAND", Rule::Random, ""},
    CallRow{"REGEXP", Rule::RegexpLike, ""},
    CallRow{"REGEXP_REPLACE", Rule::Replace, "REGEXP_REPLACE"},
    CallRow{"REPLACE", Rule::Replace, "REPLACE"},
    CallRow{"RLIKE", Rule::RegexpLike, ""},
    CallRow{"SIZE", Rule::Cardinality, ""},
    CallRow{"STRFTIME", Rule::Strftime, ""},
    CallRow{"STRING_AGG", Rule::Join, ","},
    CallRow{"TO_CHAR", Rule::ToChar, ""},
    CallRow{"TO_DATE", Rule::ToDate, ""},
    CallRow{"TO_TIMESTAMP", Rule::ToTimestamp, ""},
    CallRow{"VAR", Rule::SampleVariance, ""},
};
static_assert(names_sorted<CallRow>(kCalls));

Error unsupported(std::string feature) { return refuse(std::move(feature), "presto"); }

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

Expression one(std::string_view name, Expression a) {
  std::vector<Expression> args;
  args.push_back(std::move(a));
  return call(name, std::move(args));
}

// ARRAY_AGG of the arguments, DISTINCT when the call was.
Expression array_agg(std::vector<Expression> args, bool distinct) {
  ast::Function agg = make_function("ARRAY_AGG", std::move(args));
  agg.distinct = distinct;
  return Expression::make<K::Function>(std::move(agg));
}

// DATE_PARSE(text, format), or the cast when no format is given. DATE_PARSE
// gives a timestamp: a date of a format without a time of day is its cast
// to DATE.
Result<Expression> parse_or_cast(std::vector<Expression> a, ast::DataType type) {
  if (a.size() == 1) return tsql::cast_to(std::move(a[0]), std::move(type));
  TW_TRY(PercentFormatLiteral format, percent_format_literal(std::move(a[1]), "presto"));
  a[1] = std::move(format.format);
  Expression parsed = call("DATE_PARSE", std::move(a));
  if (format.date_only && std::holds_alternative<ast::DataType::Date>(type.value))
    return tsql::cast_to(std::move(parsed), type);
  return parsed;
}

// DATE_PART(epoch_second(s) / epoch_millisecond(s), ts).
std::optional<Expression> epoch_part(std::vector<Expression>& a) {
  const std::optional<std::string_view> word = bare_word(a[0]);
  if (!word) return std::nullopt;
  const CallName upper(*word);
  const std::string_view u = upper.view();
  const bool seconds = u == "EPOCH_SECOND" || u == "EPOCH_SECONDS";
  const bool millis = u == "EPOCH_MILLISECOND" || u == "EPOCH_MILLISECONDS";
  if (!seconds && !millis) return std::nullopt;
  Expression unixtime = one("TO_UNIXTIME", tsql::cast_to(std::move(a[1]), ast::DataType::Timestamp{}));
  if (seconds) return unixtime;
  return make_binary<K::Mul>(std::move(unixtime), make_number_literal(std::string("1000")));
}

}  // namespace

std::string convert_presto_date_format(std::string_view format) {
  return convert_format(format, FormatStyle::LowerElements, FormatStyle::MySQL).text;
}

namespace {

// Whether the format spells its elements in capitals (YYYY-MM-DD HH24:MI:SS,
// as Snowflake, Oracle and PostgreSQL write them): no lower-case letter
// outside its double-quoted text.
bool capital_elements(std::string_view format) {
  bool quoted = false;
  for (char c : format) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c >= 'a' && c <= 'z') return false;
  }
  return true;
}

// Whether a letter of a %-code format is no code's: an element the
// conversion left as it was.
bool letters_left(std::string_view codes) {
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (codes[i] == '%') {
      ++i;
    } else if (is_ascii_letter(codes[i])) {
      return true;
    }
  }
  return false;
}

}  // namespace

Result<PercentFormatLiteral> percent_format_literal(Expression format, std::string_view dialect) {
  const std::string* text = string_literal_text(format);
  if (!text) return PercentFormatLiteral{std::move(format), false};
  // Each element as its MySQL-style code (%Y-%m-%d %H:%i:%s); an element
  // with none (fractions of a second, a time zone, ...) is reported rather
  // than copied, which DATE_PARSE would read as literal text.
  std::optional<PercentFormat> percent = snowflake_format_to_percent(*text);
  ConvertedFormat codes;
  if (percent) codes = convert_format(percent->text, FormatStyle::Strftime, FormatStyle::MySQL);
  if (!capital_elements(*text)) {
    // Small letters (yyyy-mm-dd) are the same elements: a format of them
    // without a clock gives a date as the capitals' does. An element the
    // small letters' table leaves as it was (DD, mon, quoted text) takes
    // the elements' codes, where they read the whole format.
    std::string small = convert_presto_date_format(*text);
    if (letters_left(small) && percent && codes.exact) small = std::move(codes.text);
    return PercentFormatLiteral{make_string_literal(std::move(small)), percent && !percent->has_time};
  }
  if (!percent || !codes.exact) {
    return refuse(concat("the date format '", *text, "'"), std::string(dialect));
  }
  return PercentFormatLiteral{make_string_literal(std::move(codes.text)), !percent->has_time};
}

Result<Expression> rewrite_presto_function(ast::Function f) {
  const CallName upper(f.name);
  const CallRow* row = find_name_row<CallRow>(kCalls, upper.view());
  auto& a = f.args;
  const std::size_t n = a.size();
  if (row) {
    switch (row->rule) {
      case Rule::Coalesce:
        if (n == 2) {
          return make_coalesce(std::move(a));
        }
        break;
      case Rule::Now:
        return Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{});
      case Rule::Length:
        if (n == 1) return make_length(std::move(a[0]));
        break;
      case Rule::Random:
        return call("RANDOM", {});
      case Rule::Cardinality:
        if (n == 1) return call("CARDINALITY", std::move(a));
        break;
      case Rule::Instr:
        // Presto's third STRPOS argument is an occurrence, INSTR's a start.
        if (n > 2) return unsupported("INSTR with a start position");
        if (n == 2) return call("STRPOS", std::move(a));
        break;
      case Rule::Locate:
        if (n > 2) return unsupported(f.name + " with a start position");
        if (n == 2) return call("STRPOS", {std::move(a[1]), std::move(a[0])});
        break;
      case Rule::RegexpLike:
        if (n == 2) return call("REGEXP_LIKE", std::move(a));
        break;
      case Rule::Replace:
        if (n == 2) {
          a.push_back(make_empty_string_literal());
          return call(row->text, std::move(a));
        }
        break;
      case Rule::Contains:
        if (n == 2) return call(row->text, std::move(a));
        break;
      case Rule::JsonScalar:
        if (n == 2) return call("JSON_EXTRACT_SCALAR", std::move(a));
        break;
      case Rule::JsonParse:
        return call("JSON_PARSE", std::move(a));
      case Rule::Levenshtein:
        if (n >= 1) return call("LEVENSHTEIN_DISTANCE", std::move(a));
        break;
      case Rule::CollectList:
        if (n >= 1) return array_agg(std::move(a), f.distinct);
        break;
      case Rule::CollectSet:
        if (n >= 1) return one("ARRAY_DISTINCT", array_agg(std::move(a), f.distinct));
        break;
      case Rule::Join:
        if (n >= 1) {
          // ARRAY_JOIN takes its separator always: the call's last argument,
          // or the source function's default.
          Expression separator = n >= 2 ? std::move(a.back()) : make_string_literal(std::string(row->text));
          // A group without values joins to '': NULL, as the source gives.
          Expression value = a[0];
          std::vector<Expression> first;
          first.push_back(std::move(a[0]));
          return null_without_values(
              call("ARRAY_JOIN", {array_agg(std::move(first), f.distinct), std::move(separator)}), value,
              std::nullopt);
        }
        break;
      case Rule::ToDate:
        if (n >= 1) return parse_or_cast(std::move(a), ast::DataType::Date{});
        break;
      case Rule::ToTimestamp:
        if (n >= 1) return parse_or_cast(std::move(a), ast::DataType::Timestamp{});
        break;
      case Rule::SampleVariance:
        // VAR is the sample variance; Presto names it VAR_SAMP.
        if (n == 1) {
          ast::Function var = make_function("VAR_SAMP", std::move(a));
          var.distinct = f.distinct;
          return Expression::make<K::Function>(std::move(var));
        }
        break;
      case Rule::ToChar:
        if (n >= 2) {
          TW_TRY(PercentFormatLiteral format, percent_format_literal(std::move(a[1]), "presto"));
          a[1] = std::move(format.format);
          return call("DATE_FORMAT", std::move(a));
        }
        break;
      case Rule::Strftime:
        if (n > 2) return unsupported("STRFTIME with modifiers");
        if (n == 2) return call("DATE_FORMAT", {std::move(a[1]), std::move(a[0])});
        break;
      case Rule::GetPath:
        if (n == 2) {
          ast::JsonExtractFunc j;
          j.this_ = std::move(a[0]);
          j.path = bigquery_json_path(std::move(a[1]));
          return Expression::make<K::JsonExtract>(std::move(j));
        }
        break;
      case Rule::DatePart:
        if (n == 2) {
          if (std::optional<Expression> epoch = epoch_part(a)) return std::move(*epoch);
          if (std::optional<Expression> extract = date_part_as_whole_unit_extract(a))
            return std::move(*extract);
        }
        break;
    }
  }
  return Expression::make<K::Function>(std::move(f));
}

}  // namespace tarnwick
