// The function registry's tables: lookups, alias resolution, dispatch
// groups, and the agreement between the registry's typed rows and the
// parser's forms for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "function_registry/registry.h"
#include "parser/parse.h"
#include "support/support.h"
#include "tokens/function_names.h"

namespace tarnwick {
namespace {

TEST(FunctionRegistry, LooksUpCanonicalNamesExactly) {
  const TypedFunctionSpec* spec = lookup_function_spec("DATEADD");
  ASSERT_NE(spec, nullptr);
  EXPECT_EQ(spec->name, "DATEADD");
  EXPECT_EQ(spec->category, TypedFunctionCategory::Special);
  ASSERT_NE(lookup_function_spec("COUNT_IF"), nullptr);
  EXPECT_EQ(lookup_function_spec("COUNT_IF")->category, TypedFunctionCategory::Aggregate);
  EXPECT_EQ(lookup_function_spec("IF")->category, TypedFunctionCategory::Conditional);
  EXPECT_EQ(lookup_function_spec("TRY_CAST")->category, TypedFunctionCategory::TypedCast);
  // Aliases and lower-case spellings are no canonical names.
  EXPECT_EQ(lookup_function_spec("TIMESTAMPADD"), nullptr);
  EXPECT_EQ(lookup_function_spec("dateadd"), nullptr);
  EXPECT_EQ(lookup_function_spec("MY_UDF"), nullptr);
  EXPECT_EQ(function_specs().size(), 166u);
}

TEST(FunctionRegistry, ResolvesAliasesToTheirRow) {
  EXPECT_EQ(resolve_function_name_alias("TIMESTAMPADD"), "DATEADD");
  EXPECT_EQ(resolve_function_name_alias("IIF"), "IF");
  EXPECT_EQ(resolve_function_name_alias("LEN"), "LENGTH");
  EXPECT_EQ(resolve_function_name_alias("EVERY"), "BOOL_AND");
  EXPECT_EQ(resolve_function_name_alias("TRY_CONVERT"), "CONVERT");
  EXPECT_EQ(resolve_function_name_alias("DATEADD"), "DATEADD");
  EXPECT_EQ(resolve_function_name_alias("substr"), "substr");
  EXPECT_EQ(resolve_function_name_alias("MY_UDF"), "MY_UDF");
}

TEST(FunctionRegistry, DispatchGroups) {
  EXPECT_EQ(typed_dispatch_group("SUM"), TypedDispatchGroup::Aggregate);
  EXPECT_EQ(typed_dispatch_group("LIST"), TypedDispatchGroup::Aggregate);
  EXPECT_EQ(typed_dispatch_group("NTH_VALUE"), TypedDispatchGroup::Window);
  EXPECT_EQ(typed_dispatch_group("JSON_TABLE"), TypedDispatchGroup::SqlJson);
  EXPECT_EQ(typed_dispatch_group("TRANSLATE"), TypedDispatchGroup::Translate);
  EXPECT_EQ(typed_dispatch_group("TRIM"), std::nullopt);
  EXPECT_EQ(parser_dispatch_group("TO_CHAR"), 0);
  EXPECT_EQ(parser_dispatch_group("CURRENT_WAREHOUSE"), 3);
  EXPECT_EQ(parser_dispatch_group("HLL"), 7);
  EXPECT_EQ(parser_dispatch_group("CORR"), 9);
  EXPECT_EQ(parser_dispatch_group("TRANSLATE"), 11);
  EXPECT_EQ(parser_dispatch_group("to_char"), std::nullopt);
  EXPECT_TRUE(is_aggregate_function_name("PERCENTILE_CONT"));
  EXPECT_TRUE(is_aggregate_function_name("ARBITRARY"));
  EXPECT_FALSE(is_aggregate_function_name("corr"));
  EXPECT_FALSE(is_aggregate_function_name("PRODUCT"));
}

// The one lookup of a call name answers as the separate lookups do: the
// alias resolved first, then the row and both groups of the canonical name.
TEST(FunctionRegistry, CallNameFactsAgreeWithTheSeparateLookups) {
  std::vector<std::string> names = {"TO_CHAR",
                                    "CURRENT_WAREHOUSE",
                                    "HLL",
                                    "CORR",
                                    "TRANSLATE",
                                    "NTH_VALUE",
                                    "JSON_TABLE",
                                    "LIST",
                                    "KURTOSIS",
                                    "TIME_TO_TIME_STR",
                                    "to_char",
                                    "dateadd",
                                    "",
                                    "MY_UDF",
                                    "DATEADD_",
                                    "DATEAD",
                                    "COUNT_IF ",
                                    "TRY_CONVERT",
                                    std::string(300, 'X')};
  for (const TypedFunctionSpec& spec : function_specs()) {
    names.emplace_back(spec.name);
    std::size_t i = 0;
    while (i < spec.aliases.size()) {
      const std::size_t end = std::min(spec.aliases.find(' ', i), spec.aliases.size());
      names.emplace_back(spec.aliases.substr(i, end - i));
      i = end + 1;
    }
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const CallNameFacts facts = call_name_facts(name);
    const std::string_view canonical = resolve_function_name_alias(name);
    EXPECT_EQ(facts.canonical, canonical);
    EXPECT_EQ(facts.spec, lookup_function_spec(canonical));
    EXPECT_EQ(facts.typed_group, typed_dispatch_group(canonical));
    EXPECT_EQ(facts.parser_group, parser_dispatch_group(canonical));
  }
}

TEST(FunctionRegistry, CallNameFactsOfAliasesAreTheirTargets) {
  const CallNameFacts timestampadd = call_name_facts("TIMESTAMPADD");
  EXPECT_EQ(timestampadd.canonical, "DATEADD");
  ASSERT_NE(timestampadd.spec, nullptr);
  EXPECT_EQ(timestampadd.spec->name, "DATEADD");
  const CallNameFacts every = call_name_facts("EVERY");
  EXPECT_EQ(every.canonical, "BOOL_AND");
  EXPECT_EQ(every.typed_group, TypedDispatchGroup::Aggregate);
  const CallNameFacts to_char = call_name_facts("TO_CHAR");
  EXPECT_EQ(to_char.canonical, "TO_CHAR");
  EXPECT_EQ(to_char.spec, nullptr);
  EXPECT_EQ(to_char.parser_group, 0);
  // Unknown and lower-case names pass through unchanged, with no facts;
  // the canonical name is the caller's own text.
  const std::string udf = "MY_UDF";
  const CallNameFacts unknown = call_name_facts(udf);
  EXPECT_EQ(unknown.canonical.data(), udf.data());
  EXPECT_EQ(unknown.spec, nullptr);
  EXPECT_EQ(unknown.typed_group, std::nullopt);
  EXPECT_EQ(unknown.parser_group, std::nullopt);
  EXPECT_EQ(call_name_facts("sum").typed_group, std::nullopt);
}

// Every name of a typed dispatch group is a registry row, so no group name
// is unreachable through the registry.
TEST(FunctionRegistry, EveryTypedGroupNameIsARegistryRow) {
  std::size_t grouped = 0;
  for (const TypedFunctionSpec& spec : function_specs()) {
    if (typed_dispatch_group(spec.name)) ++grouped;
  }
  EXPECT_EQ(grouped, 57u);
}

// Each typed unary or binary registry row becomes a node of its own when
// called with its argument count, in every spelling the registry lists.
TEST(FunctionRegistry, EveryTypedRowParsesToItsOwnNode) {
  for (const TypedFunctionSpec& spec : function_specs()) {
    if (spec.category != TypedFunctionCategory::Unary && spec.category != TypedFunctionCategory::Binary)
      continue;
    const std::string args = spec.category == TypedFunctionCategory::Unary ? "(x)" : "(x, y)";
    std::string names(spec.name);
    if (!spec.aliases.empty()) names += " " + std::string(spec.aliases);
    std::size_t start = 0;
    while (start < names.size()) {
      std::size_t end = names.find(' ', start);
      if (end == std::string::npos) end = names.size();
      const std::string sql = names.substr(start, end - start) + args;
      start = end + 1;
      SCOPED_TRACE(sql);
      auto r = test_support::parse_expr(sql);
      ASSERT_TRUE(r.ok()) << r.error().to_string();
      EXPECT_NE(r->kind(), Kind::Function);
      EXPECT_NE(r->kind(), Kind::AggregateFunction);
    }
  }
}

// The lookups as callers make them: names upper-cased first, compared byte
// for byte, each table with its full contents.
TEST(FunctionRegistry, LookupsAsCallersMakeThem) {
  struct Case {
    const char* name;
    const char* canonical;
  };
  const Case cases[] = {
      {"LEN", "LENGTH"},    {"EVERY", "BOOL_AND"},        {"IFF", "IF"},
      {"LENGTH", "LENGTH"}, {"NO_SUCH_FN", "NO_SUCH_FN"}, {"len", "len"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_function_name_alias(c.name), c.canonical) << c.name;
  EXPECT_FALSE(is_no_paren_function_name("current_date"));
  EXPECT_TRUE(is_no_paren_function_name("CURRENT_DATE"));
  // CURRENT_ROLE is a no-parentheses name and a no-argument call route;
  // TRANSLATE has a typed group, a route and a registry row.
  EXPECT_TRUE(is_no_paren_function_name("CURRENT_ROLE"));
  EXPECT_EQ(parser_dispatch_group("CURRENT_ROLE"), 3);
  EXPECT_EQ(typed_dispatch_group("TRANSLATE"), TypedDispatchGroup::Translate);
  EXPECT_EQ(parser_dispatch_group("TRANSLATE"), 11);
  ASSERT_NE(lookup_function_spec("TRANSLATE"), nullptr);
  EXPECT_EQ(lookup_function_spec("TRANSLATE")->category, TypedFunctionCategory::Special);
  // LIST, MAP and ARRAY: aggregate dispatch group, special registry rows.
  for (const char* name : {"LIST", "MAP", "ARRAY"}) {
    EXPECT_EQ(typed_dispatch_group(name), TypedDispatchGroup::Aggregate) << name;
    ASSERT_NE(lookup_function_spec(name), nullptr) << name;
    EXPECT_EQ(lookup_function_spec(name)->category, TypedFunctionCategory::Special) << name;
  }
  EXPECT_TRUE(is_aggregate_function_name("LIST"));
  // Every alias resolves to a canonical row and is none itself: 40 in all.
  std::size_t aliases = 0;
  for (const TypedFunctionSpec& spec : function_specs()) {
    std::string_view list = spec.aliases;
    while (!list.empty()) {
      const std::size_t end = std::min(list.find(' '), list.size());
      const std::string_view alias = list.substr(0, end);
      EXPECT_EQ(typed_function_alias_target(alias), spec.name) << alias;
      EXPECT_EQ(lookup_function_spec(alias), nullptr) << alias;
      ++aliases;
      list.remove_prefix(std::min(end + 1, list.size()));
    }
  }
  EXPECT_EQ(aliases, 40u);
}

}  // namespace
}  // namespace tarnwick
