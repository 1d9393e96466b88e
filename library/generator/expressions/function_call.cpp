// The generic function call: a call by name that has no node kind of its
// own, with the per-name rewrites some targets need.
#include <cstdio>
#include <initializer_list>
#include <string>

#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/date_parts.h"
#include "generator/expressions/tsql_dates.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/functions.h"
#include "generator/expressions/operators.h"
#include "tokens/text_functions.h"

namespace tarnwick {

namespace {

using D = DialectType;
using Call = Rec<Kind::Function>;

bool name_is(std::string_view name, std::string_view word) {
  if (name.size() != word.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != word[i]) return false;
  }
  return true;
}

bool in(const Generator& g, std::initializer_list<D> ds) {
  const auto t = g.target();
  if (!t) return false;
  for (D d : ds) {
    if (*t == d) return true;
  }
  return false;
}

Status arg(Generator& g, const Call& c, std::size_t i) { return generate_guarded(g, c.args[i]); }

Status call_with(Generator& g, std::string_view keyword, const std::vector<Expression>& args) {
  write_keyword(g, keyword);
  write_char(g, '(');
  TW_CHECK(generate_list(g, args));
  write_char(g, ')');
  return {};
}

const std::string* string_literal_text(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(&lit->value);
  return s ? &s->_0 : nullptr;
}

// A word made only of letters, digits and underscores: safe to write as SQL.
bool is_plain_json_path(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
          c == '.' || c == '[' || c == ']' || c == '*')) {
      return false;
    }
  }
  return true;
}

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The per-name rewrites; returns true when the rule wrote the call.
Result<bool> try_rewrite(Generator& g, const Call& c) {
  const std::string_view name = c.name;
  const std::size_t n = c.args.size();
  if (in(g, {D::DuckDB}) && name_is(name, "ARRAY_CONSTRUCT_COMPACT")) {
    write(g, "LIST_FILTER([");
    TW_CHECK(generate_list(g, c.args));
    write(g, "], _u -> NOT _u IS NULL)");
    return true;
  }
  if (in(g, {D::Snowflake}) && name_is(name, "TO_VARIANT") && n == 1 &&
      (c.args[0].is(Kind::Array) || c.args[0].is(Kind::ArrayFunc))) {
    write_keyword(g, "TO_VARIANT");
    write_char(g, '(');
    const auto& elements =
        c.args[0].is(Kind::Array) ? c.args[0].get<Kind::Array>().expressions : c.args[0].get<Kind::ArrayFunc>().expressions;
    TW_CHECK(call_with(g, "ARRAY_CONSTRUCT", elements));
    write_char(g, ')');
    return true;
  }
  if (g.target() && !in(g, {D::BigQuery, D::Hive, D::Spark, D::Databricks}) && name_is(name, "STRUCT")) {
    return not_implemented_error("STRUCT(...) calls");
  }
  if (name_is(name, "__SS_JSON_PATH_QMARK__") && n == 2) {
    TW_CHECK(arg(g, c, 0));
    write(g, "::?");
    const std::string* path = string_literal_text(c.args[1]);
    // The path goes out unquoted only when it cannot carry SQL.
    if (path && is_plain_json_path(*path)) {
      write(g, *path);
    } else {
      TW_CHECK(arg(g, c, 1));
    }
    return true;
  }
  if (name_is(name, "__PG_BITWISE_XOR__") && n == 2) {
    TW_CHECK(arg(g, c, 0));
    write(g, " # ");
    TW_CHECK(arg(g, c, 1));
    return true;
  }
  if (in(g, {D::Hive, D::Spark, D::Databricks}) && name_is(name, "TRY") && n == 1) {
    TW_CHECK(arg(g, c, 0));
    return true;
  }
  if (in(g, {D::ClickHouse}) && name_is(name, "TOSTARTOFDAY") && n == 1) {
    write(g, "dateTrunc('DAY', ");
    TW_CHECK(arg(g, c, 0));
    write_char(g, ')');
    return true;
  }
  if (in(g, {D::ClickHouse}) && name_is(name, "DATE_TRUNC") && n == 2) {
    write(g, "dateTrunc(");
    TW_CHECK(arg(g, c, 0));
    write(g, ", ");
    TW_CHECK(arg(g, c, 1));
    write_char(g, ')');
    return true;
  }
  if (in(g, {D::Trino, D::Presto, D::Athena}) && name_is(name, "SUBSTRING")) {
    TW_CHECK(call_with(g, "SUBSTR", c.args));
    return true;
  }
  if (in(g, {D::Snowflake}) && name_is(name, "LIST_DISTINCT") && n == 1) {
    write_keyword(g, "ARRAY_DISTINCT");
    write_char(g, '(');
    TW_CHECK(call_with(g, "ARRAY_COMPACT", c.args));
    write_char(g, ')');
    return true;
  }
  if (in(g, {D::Snowflake}) && name_is(name, "LIST") && n == 1 && !c.args[0].is(Kind::Select)) {
    TW_CHECK(call_with(g, "ARRAY_AGG", c.args));
    return true;
  }
  if (in(g, {D::Redshift}) && name_is(name, "CONCAT") && n >= 2) {
    TW_CHECK(generate_list(g, c.args, " || "));
    return true;
  }
  if (in(g, {D::Redshift}) && name_is(name, "CONCAT_WS") && n >= 2) {
    TW_CHECK(arg(g, c, 1));
    for (std::size_t i = 2; i < n; ++i) {
      write(g, " || ");
      TW_CHECK(arg(g, c, 0));
      write(g, " || ");
      TW_CHECK(arg(g, c, i));
    }
    return true;
  }
  if (in(g, {D::Redshift}) && n == 3 &&
      (name_is(name, "DATEDIFF") || name_is(name, "DATE_DIFF") || name_is(name, "DATEADD") ||
       name_is(name, "DATE_ADD"))) {
    write_keyword(g, name_is(name, "DATEDIFF") || name_is(name, "DATE_DIFF") ? "DATEDIFF" : "DATEADD");
    write_char(g, '(');
    TW_CHECK(write_date_part_keyword(g, c.args[0]));
    write(g, ", ");
    TW_CHECK(arg(g, c, 1));
    write(g, ", ");
    TW_CHECK(arg(g, c, 2));
    write_char(g, ')');
    return true;
  }
  if (name_is(name, "UUID_STRING")) {
    const auto target = g.target();
    if (target && *target != D::Snowflake) {
      if (in(g, {D::Hive, D::Spark, D::Databricks, D::Trino, D::Presto})) {
        write_keyword(g, "CAST");
        write_char(g, '(');
        write_keyword(g, "UUID");
        write(g, "() ");
        write_keyword(g, "AS");
        write_space(g);
        write_keyword(g, in(g, {D::Trino, D::Presto}) ? "VARCHAR" : "STRING");
        write_char(g, ')');
      } else if (in(g, {D::PostgreSQL, D::Redshift})) {
        write_keyword(g, "GEN_RANDOM_UUID");
        write(g, "()");
      } else if (in(g, {D::BigQuery})) {
        write_keyword(g, "GENERATE_UUID");
        write(g, "()");
      } else if (in(g, {D::DuckDB}) && n == 2) {
        write(g,
              "(SELECT LOWER(SUBSTRING(h, 1, 8) || '-' || SUBSTRING(h, 9, 4) || '-' || '5' || SUBSTRING(h, 14, 3) || "
              "'-' || FORMAT('{:02x}', CAST('0x' || SUBSTRING(h, 17, 2) AS INT) & 63 | 128) || SUBSTRING(h, 19, 2) "
              "|| '-' || SUBSTRING(h, 21, 12)) FROM (SELECT SUBSTRING(SHA1(UNHEX(REPLACE(");
        TW_CHECK(arg(g, c, 0));
        write(g, ", '-', '')) || ENCODE(");
        TW_CHECK(arg(g, c, 1));
        write(g, ")), 1, 32) AS h))");
      } else {
        write_keyword(g, "UUID");
        write(g, "()");
      }
      return true;
    }
  }
  if (in(g, {D::Snowflake}) && name_is(name, "GENERATOR") && n >= 1 && !c.args[0].is(Kind::NamedArgument)) {
    write_keyword(g, "GENERATOR");
    write_char(g, '(');
    write_keyword(g, "ROWCOUNT");
    write(g, " => ");
    TW_CHECK(arg(g, c, 0));
    if (n >= 2) {
      write(g, ", ");
      write_keyword(g, "TIMELIMIT");
      write(g, " => ");
      TW_CHECK(arg(g, c, 1));
    }
    for (std::size_t i = 2; i < n; ++i) {
      write(g, ", ");
      TW_CHECK(arg(g, c, i));
    }
    write_char(g, ')');
    return true;
  }
  if (in(g, {D::Redshift}) && name_is(name, "DATE_TRUNC") && n == 2) {
    write_keyword(g, "DATE_TRUNC");
    write_char(g, '(');
    TW_CHECK(write_date_part_string(g, c.args[0]));
    write(g, ", ");
    TW_CHECK(arg(g, c, 1));
    write_char(g, ')');
    return true;
  }
  if (in(g, {D::PostgreSQL, D::Redshift}) && (name_is(name, "DATE_PART") || name_is(name, "DATEPART")) && n == 2) {
    write_keyword(g, "EXTRACT");
    write_char(g, '(');
    // A unit given as a string is written as a word only when it is one;
    // any other text stays a string literal.
    const std::string* unit = string_literal_text(c.args[0]);
    if (unit && is_plain_word(*unit)) {
      write(g, upper_ascii(*unit));
    } else {
      TW_CHECK(arg(g, c, 0));
    }
    write_space(g);
    write_keyword(g, "FROM");
    write_space(g);
    TW_CHECK(arg(g, c, 1));
    write_char(g, ')');
    return true;
  }
  if (in(g, {D::TSQL, D::Fabric}) && n == 2 &&
      (name_is(name, "DATE_PART") || name_is(name, "DATEPART") || name_is(name, "DATETRUNC") ||
       name_is(name, "DATE_TRUNC"))) {
    const bool part = name_is(name, "DATE_PART") || name_is(name, "DATEPART");
    if (const auto unit = date_part_unit_text(c.args[0])) {
      if (part) {
        TW_CHECK(write_tsql_date_part(g, plan_tsql_date_part(*unit), c.args[1]));
      } else {
        TW_CHECK(write_tsql_date_trunc(g, plan_tsql_date_trunc(*unit), c.args[1]));
      }
      return true;
    }
    write_keyword(g, part ? "DATEPART" : "DATETRUNC");
    write_char(g, '(');
    TW_CHECK(arg(g, c, 0));
    write(g, ", ");
    TW_CHECK(arg(g, c, 1));
    write_char(g, ')');
    return true;
  }
  if (in(g, {D::PostgreSQL}) && (name_is(name, "DATE_ADD") || name_is(name, "DATE_SUB")) && n == 2 &&
      c.args[1].is(Kind::Interval)) {
    TW_CHECK(arg(g, c, 0));
    write(g, name_is(name, "DATE_ADD") ? " + " : " - ");
    TW_CHECK(arg(g, c, 1));
    return true;
  }
  if (in(g, {D::Dremio}) && (name_is(name, "DATE_PART") || name_is(name, "DATEPART")) && n == 2) {
    write_keyword(g, "EXTRACT");
    write_char(g, '(');
    TW_CHECK(arg(g, c, 0));
    write_space(g);
    write_keyword(g, "FROM");
    write_space(g);
    TW_CHECK(generate_date_literal_as_cast(g, c.args[1]));
    write_char(g, ')');
    return true;
  }
  if (in(g, {D::Dremio}) && name_is(name, "CURRENT_DATE_UTC") && n == 0) {
    write_keyword(g, "CURRENT_DATE_UTC");
    return true;
  }
  if (in(g, {D::Dremio}) && name_is(name, "DATETYPE") && n == 3) {
    const auto y = number_literal_value(c.args[0]), m = number_literal_value(c.args[1]),
               d = number_literal_value(c.args[2]);
    if (y && m && d) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "('%04lld-%02lld-%02lld')", static_cast<long long>(*y),
                    static_cast<long long>(*m), static_cast<long long>(*d));
      write_keyword(g, "DATE");
      write(g, buf);
    } else {
      write_keyword(g, "CAST");
      write_char(g, '(');
      write_keyword(g, "CONCAT");
      write_char(g, '(');
      TW_CHECK(arg(g, c, 0));
      write(g, ", '-', ");
      TW_CHECK(arg(g, c, 1));
      write(g, ", '-', ");
      TW_CHECK(arg(g, c, 2));
      write(g, ") ");
      write_keyword(g, "AS");
      write_space(g);
      write_keyword(g, "DATE");
      write_char(g, ')');
    }
    return true;
  }
  if (in(g, {D::Trino, D::Presto}) && name_is(name, "DATE_ADD") && n == 3) {
    write_keyword(g, "DATE_ADD");
    write_char(g, '(');
    TW_CHECK(arg(g, c, 0));
    write(g, ", ");
    if (is_integer_expression(c.args[1])) {
      TW_CHECK(arg(g, c, 1));
    } else {
      write_keyword(g, "CAST");
      write_char(g, '(');
      TW_CHECK(arg(g, c, 1));
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      write_keyword(g, "BIGINT");
      write_char(g, ')');
    }
    write(g, ", ");
    TW_CHECK(arg(g, c, 2));
    write_char(g, ')');
    return true;
  }
  return false;
}

bool is_grouping_construct(std::string_view name) {
  return name_is(name, "CUBE") || name_is(name, "ROLLUP") || name_is(name, "GROUPING SETS");
}

Status write_arguments_multiline(Generator& g, const std::vector<Expression>& args) {
  write_newline(g);
  ++g.indent_level;
  for (std::size_t i = 0; i < args.size(); ++i) {
    write_indent(g);
    TW_CHECK(generate_guarded(g, args[i]));
    if (i + 1 < args.size()) write_char(g, ',');
    write_newline(g);
  }
  --g.indent_level;
  write_indent(g);
  return {};
}

Result<bool> fits_on_one_line(const Generator& g, const std::vector<Expression>& args) {
  std::size_t width = 0;
  for (const Expression& a : args) {
    TW_TRY(std::string text, generate_to_string(g, a));
    width += text.size();
  }
  return width <= g.s().max_text_width;
}

Status write_behavior(Generator& g, const ast::SqlBehavior& b) {
  write_space(g);
  write(g, b.kind);
  if (b.value_) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *b.value_));
  }
  write(g, " ON ERROR");
  return {};
}

}  // namespace

Status generate_function(Generator& g, const Call& c) {
  const std::string_view name = c.name;
  const auto source = c.source_dialect ? c.source_dialect : g.s().source_dialect;
  if (g.target_is(D::Vertica)) TW_CHECK(check_vertica_timestampdiff(c, source));
  if (c.source_dialect == D::Hana && !g.target_is(D::Hana)) return not_implemented_error("calls read from HANA");
  if (!c.qualified_name.empty()) {
    for (std::size_t i = 0; i < c.qualified_name.size(); ++i) {
      if (i) write_char(g, '.');
      generate_identifier(g, c.qualified_name[i]);
    }
    if (!c.no_parens) {
      write_char(g, '(');
      if (c.distinct) write(g, "DISTINCT ");
      TW_CHECK(generate_list(g, c.args));
      if (c.on_error) {
        if (!g.target_is(D::Hana)) {
          return unsupported_for_dialect_error(g, "Function error behavior has no verified target mapping");
        }
        TW_CHECK(write_behavior(g, *c.on_error));
      }
      write_char(g, ')');
    }
    write_trailing_comments(g, c.trailing_comments);
    return {};
  }
  if (c.on_error && !g.target_is(D::Hana)) {
    return unsupported_for_dialect_error(g, "Function error behavior has no verified target mapping");
  }
  if (g.target_is(D::Hana) && !c.quoted) {
    for (std::string_view refused : {"DATEADD", "DATE_ADD", "DATE_SUB", "DATEDIFF", "STRFTIME", "STRPTIME", "DATE_DIFF",
                                     "DATE_PARSE", "DATE_FORMAT"}) {
      if (name_is(name, refused)) {
        return Error::unsupported(std::string(name) + " requires a verified conversion to HANA semantics", "hana");
      }
    }
  }
  std::string rendered;
  if (g.target_is(D::Vertica) && name_is(name, "FACTORIAL") && c.args.size() == 1 && !c.quoted) {
    const Expression& a = c.args[0];
    const bool bare = a.is(Kind::Literal) || a.is(Kind::Identifier) || a.is(Kind::Column) || a.is(Kind::Paren);
    if (!bare) write_char(g, '(');
    TW_CHECK(generate_guarded(g, a));
    if (!bare) write_char(g, ')');
    write_char(g, '!');
    return {};
  }
  if ((g.target_is(D::TSQL) || g.target_is(D::Fabric)) && name_is(name, "GROUPING") && c.args.size() >= 2) {
    rendered = "GROUPING_ID";
  } else if (g.target_is(D::Snowflake) && name.size() >= 11 && upper_ascii(name.substr(0, 11)) == "IDENTIFIER(") {
    rendered = std::string(name);
  } else {
    rendered = apply_function_name_case(g, name);
  }
  TW_TRY(bool rewritten, try_rewrite(g, c));
  if (rewritten) return {};
  bool ordinality = false;
  if (name.size() >= 16 && name_is(name.substr(name.size() - 16), " WITH ORDINALITY")) {
    rendered = apply_function_name_case(g, name.substr(0, name.size() - 16));
    ordinality = true;
  }
  if (c.quoted && g.target_is(D::ClickHouse) && g.s().source_dialect == D::ClickHouse) {
    generate_name(g, name, true);
  } else if (!ordinality && name.find('.') != std::string_view::npos) {
    // A dotted name that was quoted stays one quoted name, escaped by the
    // target's rules.
    if (c.quoted) {
      generate_name(g, name, true);
    } else {
      write(g, name);
    }
  } else {
    write(g, rendered);
  }
  if (c.no_parens && c.args.empty() && !c.distinct) {
    const bool needs_parens = (name_is(name, "CURRENT_USER") || name_is(name, "SESSION_USER") ||
                               name_is(name, "SYSTEM_USER")) &&
                              in(g, {D::Snowflake, D::Hive, D::Spark, D::Databricks});
    if (!needs_parens) {
      write_trailing_comments(g, c.trailing_comments);
      return {};
    }
  }
  const bool grouping = is_grouping_construct(name);
  std::string_view closer = ")";
  if (grouping) {
    write(g, " (");
  } else if (c.use_bracket_syntax) {
    write_char(g, '[');
    closer = "]";
  } else {
    write_char(g, '(');
  }
  if (c.distinct) {
    write_keyword(g, "DISTINCT");
    write_space(g);
  }
  bool multiline = false;
  if (g.pretty() && !c.args.empty()) {
    if (grouping) {
      multiline = true;
    } else if (!(g.target_is(D::Snowflake) && (name_is(name, "FLATTEN") || name_is(name, "TABLE")))) {
      TW_TRY(bool fits, fits_on_one_line(g, c.args));
      multiline = !fits;
    }
  }
  if (multiline) {
    TW_CHECK(write_arguments_multiline(g, c.args));
  } else {
    TW_CHECK(generate_list(g, c.args));
  }
  if (c.on_error) TW_CHECK(write_behavior(g, *c.on_error));
  write(g, closer);
  if (ordinality) {
    write_space(g);
    write_keyword(g, "WITH ORDINALITY");
  }
  write_trailing_comments(g, c.trailing_comments);
  return {};
}

}  // namespace tarnwick
