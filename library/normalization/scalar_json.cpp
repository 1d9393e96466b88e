// Scalar rules for JSON extraction: a JSONPath argument written for each
// target's extraction call, and a key list turned into a JSONPath text.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/normalize.h"
#include "normalization/scalar_rules.h"
#include "normalization/target_builtins.h"
#include "text.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/json_path_text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

using K = Kind;
using DT = ast::DataType;
using namespace norm;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

// JSON extraction as the typed node, which each target writes in its own
// form (a call, the arrows, or the unquoted extract).
Expression extract_node(Expression json, Expression path, bool scalar, bool arrows) {
  Rec<K::JsonExtract> r;
  r.this_ = std::move(json);
  r.path = std::move(path);
  r.arrow_syntax = arrows;
  return scalar ? Expression::make<K::JsonExtractScalar>(std::move(r))
                : Expression::make<K::JsonExtract>(std::move(r));
}

Expression arrow_extract(Expression json, Expression path, bool scalar) {
  return extract_node(std::move(json), std::move(path), scalar, true);
}

bool digits_or_empty(std::string_view t) { return t.empty() || all_digits(t); }

bool identifier_text(std::string_view t) {
  for (char ch : t) {
    const bool ok =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
    if (!ok) return false;
  }
  return !t.empty();
}

// One key as a JSONPath step: an index for digits, a dot step for a plain
// name, and a double-quoted step (backslashes and quotes escaped) for any
// other text, so that a key holding ".", "[" or a quote stays one key.
void append_key_step(std::string& path, std::string_view key, bool index) {
  if (index) {
    path += '[';
    path += key;
    path += ']';
    return;
  }
  if (identifier_text(key)) {
    path += '.';
    path += key;
    return;
  }
  path += ".\"";
  for (char ch : key) {
    if (ch == '\\' || ch == '"') path += '\\';
    path += ch;
  }
  path += '"';
}

// A key of digits only is an array index.
bool digit_index(std::string_view key) { return !key.empty() && digits_or_empty(key); }

// SingleStore's key lists also take a signed index ('-1' counts from the end).
bool signed_index(std::string_view key) {
  if (!key.empty() && (key.front() == '-' || key.front() == '+')) key.remove_prefix(1);
  return digit_index(key);
}

// The JSONPath text of literal keys; none when a key is known only at run time.
std::optional<std::string> path_of_keys(std::span<const Expression> keys,
                                        bool (*is_index)(std::string_view)) {
  std::string path = "$";
  for (const Expression& k : keys) {
    const std::string* text = plain_string_text(k);
    if (!text) return std::nullopt;
    append_key_step(path, *text, is_index(*text));
  }
  return path;
}

// A key of a sign and digits ('-1'), which PostgreSQL's key lists read as a
// position from the end where the value there is an array and as a key
// where it is an object.
bool has_signed_key(std::span<const Expression> keys) {
  for (const Expression& k : keys) {
    const std::string* text = plain_string_text(k);
    if (text != nullptr && !text->empty() && (text->front() == '-' || text->front() == '+') &&
        signed_index(*text)) {
      return true;
    }
  }
  return false;
}

// JSON_EXTRACT_PATH(doc, k1, ...) of literal keys as doc #> '{k1,...}' (#>>
// for the text call), whose rules write both readings of such a key.
Expression text_array_extraction(std::vector<Expression> args, bool text) {
  std::string array = "{";
  for (std::size_t k = 1; k < args.size(); ++k) {
    if (k > 1) array.push_back(',');
    append_text_array_element(array, *plain_string_text(args[k]));
  }
  array.push_back('}');
  if (text) {
    ast::JsonExtractFunc j;
    j.this_ = std::move(args[0]);
    j.path = make_string_literal(std::move(array));
    j.hash_arrow_syntax = true;
    return Expression::make<K::JsonExtractScalar>(std::move(j));
  }
  ast::JsonPathFunc path;
  path.this_ = std::move(args[0]);
  path.paths.push_back(make_string_literal(std::move(array)));
  return Expression::make<K::JsonExtractPath>(std::move(path));
}

constexpr std::array kJsonKeysNames{
    DialectName{kSnowflake, "OBJECT_KEYS"},
    DialectName{kSparkDatabricks, "JSON_OBJECT_KEYS"},
};
// TO_VARIANT of the array of `elements`: Snowflake's JSON array.
Expression variant_array(std::vector<Expression> elements) {
  Rec<K::ArrayFunc> a;
  a.expressions = std::move(elements);
  return call("TO_VARIANT", exprs(Expression::make<K::ArrayFunc>(std::move(a))));
}

}  // namespace

Result<Expression> json_extract_call(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() != 2) return node;
  const bool scalar = word_equal(f.name, "JSON_EXTRACT_SCALAR");
  Expression j = std::move(f.args[0]);
  Expression p = std::move(f.args[1]);
  if (target_row(c).json_extract_by_arrows) return arrow_extract(std::move(j), std::move(p), false);
  if (c.to(kHiveFamily)) {
    if (auto* t = j.get_if<K::Function>(); t && word_equal(t->name, "TRY") && t->args.size() == 1) {
      Expression inner = std::move(t->args[0]);
      j = std::move(inner);
    }
    return call("GET_JSON_OBJECT", exprs(std::move(j), std::move(p)));
  }
  if (c.to(kPgRedshift))
    return call(scalar ? "JSON_EXTRACT_PATH_TEXT" : "JSON_EXTRACT_PATH", exprs(std::move(j), std::move(p)));
  if (has_own_call(c, scalar ? "JSON_VALUE" : "JSON_QUERY"))
    return call(scalar ? "JSON_VALUE" : "JSON_QUERY", exprs(std::move(j), std::move(p)));
  return extract_node(std::move(j), std::move(p), scalar, false);
}

// DuckDB's JSON_VALID reads a wider JSON than MariaDB's and SQLite's: it
// takes a trailing comma ('[1,]') and NaN or Infinity as valid, and binds no
// number; no call of it checks the strict text.
Result<Expression> strict_json_valid_reported(Expression node, const NormalizationContext& c) {
  return refuse(std::move(node), c,
                "JSON_VALID by the strict JSON grammar (the target's also takes a trailing comma, NaN and "
                "Infinity, and no number)");
}

Result<Expression> json_extract_path_call(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() < 2) return node;
  const bool text = word_equal(f.name, "JSON_EXTRACT_PATH_TEXT");
  std::vector<Expression>& a = f.args;
  if (target_row(c).json_key_list_calls_kept) return rebuilt_upper(std::move(node));
  if (writes_json_calls(c, JsonCallStyle::ExtractPathTextCalls))
    return call("JSON_EXTRACT_PATH_TEXT", std::move(a));
  if (writes_json_calls(c, JsonCallStyle::CamelCaseJsonCalls)) {
    if (!text) return call("JSONExtractRaw", std::move(a));
    if (reads_json_calls(c, JsonCallStyle::ExtractPathCalls)) {
      a.push_back(make_string_literal("Nullable(String)"));
      return call("JSONExtract", std::move(a));
    }
    return call("JSONExtractString", std::move(a));
  }
  const std::optional<std::string> path = path_of_keys(std::span(a).subspan(1), digit_index);
  if (!path) {
    // A key known only at run time has no place in a path text.
    return refuse(std::move(node), c, "JSON key lists with non-literal keys");
  }
  if (target_row(c).text_array_json_paths_read_both_ways &&
      reads_json_calls(c, JsonCallStyle::ExtractPathCalls) && has_signed_key(std::span(a).subspan(1))) {
    return normalize_node(text_array_extraction(std::move(a), text), c);
  }
  Expression j = std::move(a[0]);
  if (target_row(c).json_extract_by_arrows)
    return arrow_extract(std::move(j), make_string_literal(*path), text);
  if (c.to(kHiveFamily)) return call("GET_JSON_OBJECT", exprs(std::move(j), make_string_literal(*path)));
  if (c.to(kTsqlFamily)) {
    TW_TRY(Expression j2, c.copy(j));
    return call("ISNULL", exprs(call("JSON_QUERY", exprs(std::move(j2), make_string_literal(*path))),
                                call("JSON_VALUE", exprs(std::move(j), make_string_literal(*path)))));
  }
  // The extraction node takes the target's own form of it (Snowflake's
  // GET_PATH of the parsed document), as one read from the source would.
  return normalize_node(extract_node(std::move(j), make_string_literal(*path), text, false), c);
}

}  // namespace tarnwick::scalar

namespace tarnwick::scalar {

Result<Expression> json_extract_json_call(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  // The source's own dialect reads the key list as it stands.
  if (f.args.size() < 2 || !source_row(c).json_paths_as_key_arguments || c.same_pair()) return node;
  // No target's transform rewrites the extraction call: one whose list
  // lacks it (PostgreSQL) keeps the source's call, which is reported.
  if (list_lacks_builtin(c.target, "JSON_EXTRACT")) return node;
  std::vector<Expression>& a = f.args;
  const std::optional<std::string> path = path_of_keys(std::span(a).subspan(1), signed_index);
  if (!path) {
    // Dropping a run-time key would read another value.
    return refuse(std::move(node), c, "JSON key lists with non-literal keys");
  }
  // BSON is the binary form of the same document: either extraction is the
  // JSON value at the path.
  return call("JSON_EXTRACT", exprs(std::move(a[0]), make_string_literal(*path)));
}

Result<Expression> json_format_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  if (writes_json_calls(c, JsonCallStyle::ToJsonStringCalls))
    return renamed(std::move(node), "TO_JSON_STRING");
  Expression x = std::move(args_of(node)[0]);
  if (writes_json_calls(c, JsonCallStyle::JsonTextCasts))
    return make_cast(call("TO_JSON", exprs(std::move(x))), DT{DT::Text{}});
  if (!c.to(kSparkDatabricks)) {
    args_of(node)[0] = std::move(x);
    return node;
  }
  if (const auto* p = x.get_if<K::ParseJson>(); p && c.from(kTrinoFamily)) {
    if (const std::string* s = plain_string_text(p->this_)) {
      // Spark formats only objects and arrays: the scalar goes through a
      // one-element array whose brackets are cut off again.
      const std::string wrapped = "[" + *s + "]";
      Expression parsed = call(
          "FROM_JSON",
          exprs(make_string_literal(wrapped), call("SCHEMA_OF_JSON", exprs(make_string_literal(wrapped)))));
      return call("REGEXP_EXTRACT", exprs(call("TO_JSON", exprs(std::move(parsed))),
                                          make_string_literal("^.(.*).$"), number(1)));
    }
  }
  if (auto* cast = x.get_if<K::Cast>(); cast && (cast->to.is<DT::Json>() || cast->to.is<DT::JsonB>())) {
    return call("TO_JSON", exprs(std::move(cast->this_)));
  }
  if (auto* inner = x.get_if<K::Function>();
      inner && word_equal(inner->name, "TO_JSON") && inner->args.size() == 1) {
    return call("TO_JSON", std::move(inner->args));
  }
  return call("TO_JSON", exprs(std::move(x)));
}

Result<Expression> json_keys_call(Expression node, const NormalizationContext& c) {
  const std::string_view name = name_for(c.target, kJsonKeysNames, {});
  return name.empty() ? std::move(node) : renamed_in_place(std::move(node), name);
}

Result<Expression> json_query_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2 || !c.from(kTsqlFamily)) return node;
  if (c.to(kHiveFamily)) return call("GET_JSON_OBJECT", std::move(args_of(node)));
  return rebuilt_upper(std::move(node));
}

Result<Expression> parse_json_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !target_row(c).parse_json_dropped) return node;
  return std::move(args_of(node)[0]);
}

Result<Expression> to_variant_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !writes_json_calls(c, JsonCallStyle::JsonTextCasts)) return node;
  return make_cast(std::move(args_of(node)[0]), custom_type("VARIANT"));
}

// JSON_SEARCH(doc, 'one' | 'all', search[, NULL[, path]]) as a query of
// DuckDB's JSON tree. Each operand is the generator's own text for it; a
// call with an operand it cannot write stays as it is.
Result<Expression> json_search_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (!writes_json_calls(c, JsonCallStyle::JsonTextCasts) || a.size() < 3 || a.size() > 5) return node;
  const std::string* mode = plain_string_text(a[1]);
  if (!mode) return node;
  const bool one = word_equal(*mode, "one");
  if (!one && !word_equal(*mode, "all")) return node;
  if (a.size() > 3 && !a[3].is(K::Null)) return node;
  // The source matches the search text as a LIKE pattern; the tree query
  // compares for equality, which differs for a wildcard.
  if (const std::string* text = plain_string_text(a[2]);
      text && text->find_first_of("%_\\") != std::string::npos) {
    return refuse(std::move(node), c, "JSON_SEARCH with a wildcard pattern");
  }
  const std::optional<std::string> doc = expression_sql_text(a[0]);
  const std::optional<std::string> search = expression_sql_text(a[2]);
  const std::optional<std::string> path =
      a.size() == 5 ? expression_sql_text(a[4]) : std::optional<std::string>("'$'");
  if (!doc || !search || !path) return node;
  // 'all' gives one path bare and several as an array, in document order;
  // no match gives NULL (the list of no rows).
  std::string sql = one ? "(SELECT TO_JSON(__jt.fullkey) FROM json_tree("
                        : "(SELECT CASE WHEN COUNT(*) = 1 THEN TO_JSON(MIN(__jt.fullkey)) ELSE "
                          "TO_JSON(LIST(__jt.fullkey ORDER BY __jt.id)) END FROM json_tree(";
  sql += *doc;
  sql += ", ";
  sql += *path;
  sql += ") AS __jt WHERE __jt.atom = TO_JSON(";
  sql += *search;
  sql += one ? ") ORDER BY __jt.id LIMIT 1)" : "))";
  Rec<K::Raw> raw;
  raw.sql = std::move(sql);
  return Expression::make<K::Raw>(std::move(raw));
}

Result<Expression> json_array_node(Expression node, const NormalizationContext& c) {
  if (!writes_json_calls(c, JsonCallStyle::VariantCalls)) return node;
  if (auto* a = node.get_if<K::JsonArray>()) return variant_array(std::move(a->expressions));
  auto* a = node.get_if<K::JSONArray>();
  if (!a || a->null_handling || a->return_type || a->strict) return node;
  return variant_array(std::move(a->expressions));
}

Result<Expression> json_arrayagg_node(Expression node, const NormalizationContext& c) {
  auto* j = node.get_if<K::JSONArrayAgg>();
  if (!j || !writes_json_calls(c, JsonCallStyle::ExtractPathCalls)) return node;
  // ABSENT ON NULL drops the NULL elements, which JSON_AGG keeps.
  std::optional<Expression> kept;
  if (const auto* words = j->null_handling ? j->null_handling->get_if<K::Var>() : nullptr;
      words && words->this_ == "ABSENT ON NULL")
    kept = make_not(make_is_null(j->this_));
  Expression agg = make_aggregate_function_node("JSON_AGG", exprs(std::move(j->this_)), false, std::nullopt);
  if (kept) agg.get<K::AggregateFunction>().filter = std::move(*kept);
  if (j->order) {
    if (auto* o = j->order->get_if<K::OrderBy>()) {
      auto& keys = agg.get<K::AggregateFunction>().order_by;
      // The keys keep their NULL placement: the readers of this form sort
      // NULLs last in ascending order, as PostgreSQL does.
      for (auto& key : o->expressions) keys.push_back(std::move(key));
    }
  }
  return agg;
}

}  // namespace tarnwick::scalar
