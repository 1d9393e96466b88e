// The type names as both type readers see them, in every dialect.
//
// Each input (a type name with one of the forms that its readers treat
// differently) is read three ways: by the general entry, by the expression
// entry (both from a parser, with the tokens left unread) and by the library
// entry that takes a type as text. The results are compared with the record
// in tests/data/type_names.txt: per input the generic dialect's results, then
// only the dialects (and the dialect-less parser, "none") whose results
// differ. A change to any reader's result for any name in any dialect shows
// up as a difference in that input's block.
//
// After a deliberate change, rewrite the record with
// `bash scripts/record-tests.sh` (which runs this test with TW_RECORD=1;
// TW_RECORD_TYPE_NAMES=1 does the same for this record alone) and review the
// difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/data_type.h"
#include "parser/core/parser.h"
#include "parser/types/data_types.h"
#include "support/records.h"
#include "tokens/tokenizer.h"

namespace {

using tarnwick::DialectType;
using tarnwick::Parser;
using tarnwick::ParserOptions;
using tarnwick::Result;
using tarnwick::ast::DataType;

// Every name that one of the readers gives a meaning, the names they keep as
// written, the aliases of the dialect readers, and names nobody knows.
const std::vector<std::string_view> kNames = {
    // numbers
    "int", "integer", "tinyint", "smallint", "bigint", "mediumint", "byteint", "hugeint", "int128", "int256",
    "largeint", "int2", "int4", "int8", "uint8", "utinyint", "uint16", "usmallint", "uint32", "uinteger",
    "uint64", "ubigint", "uint128", "uhugeint", "uint256", "real", "float", "float4", "float8", "float32",
    "float64", "binary_float", "double", "binary_double", "decimal", "dec", "numeric", "number",
    "smalldecimal", "fixed", "money", "smallmoney", "serial", "smallserial", "bigserial", "bool", "boolean",
    "signed", "unsigned",
    // characters and bytes
    "char", "character", "bpchar", "nchar", "national", "varchar", "nvarchar", "varchar2", "nvarchar2",
    "string", "fixedstring", "text", "ntext", "tinytext", "mediumtext", "longtext", "shorttext", "alphanum",
    "bintext", "clob", "nclob", "long", "binary", "varbinary", "bytea", "raw", "bit", "varbit", "blob",
    "tinyblob", "mediumblob", "longblob", "image", "json", "jsonb", "uuid", "uniqueidentifier", "xml",
    "sysname", "sql_variant", "variant", "super", "hllsketch", "hierarchyid", "rowversion", "ipaddress",
    "ipv4", "ipv6", "cursor", "table",
    // time
    "date", "daydate", "time", "timetz", "timestamp", "timestamptz", "timestamp_tz", "timestampltz",
    "timestamp_ltz", "timestampntz", "timestamp_ntz", "longdate", "seconddate", "datetime", "datetime2",
    "smalldatetime", "datetimeoffset", "year", "interval", "intervalym",
    // structured, spatial and special
    "enum", "set", "union", "nullable", "vector", "real_vector", "half_vector", "object", "any", "array",
    "map", "struct", "row", "record", "nested", "lowcardinality", "aggregatefunction",
    "simpleaggregatefunction", "geometry", "geography", "point", "linestring", "polygon", "multipoint",
    "multilinestring", "multipolygon", "geometrycollection", "ring", "st_point", "st_geometry",
    // unknown names
    "mytype", "list"};

// The forms every name is tried with.
const std::vector<std::string_view> kForms = {"", "()", "(10)", "(10, 2)", "(max)", " x"};

// Further inputs for the words that name-specific rules read.
const std::vector<std::string_view> kExtraInputs = {
    // spellings
    "INT",
    "Int(10)",
    "MyType",
    "MyType(1, 2)",
    "foo(a b, c)",
    "VarChar(Max)",
    "TIMESTAMPTZ",
    "mytype.part",
    "pg_catalog.int4",
    "\"int\"",
    "\"MyType\"",
    "\"varchar\"(10)",
    // parameter numbers
    "int(-1)",
    "int(4294967296)",
    "decimal(10, -2)",
    "varchar(*)",
    "number(*, 2)",
    "float(126)",
    "float(127)",
    "timestamp(9)",
    "timestamp(10)",
    "raw(0)",
    // numbers
    "double precision",
    "double precision(10, 2)",
    "signed integer",
    "unsigned int",
    "signed 'int'",
    "unsigned \"integer\"",
    "signed x",
    // characters and bytes
    "char varying",
    "char varying(5)",
    "char varying()",
    "character varying(20)",
    "nchar varying(20)",
    "nchar varying",
    "char large object",
    "character large object",
    "binary large object",
    "binary varying",
    "binary varying(4)",
    "binary varying()",
    "char(10) character set utf8",
    "char character set utf8",
    "character character set utf8",
    "nchar character set utf8",
    "char() character set utf8",
    "char(10 byte)",
    "char(10 char)",
    "varchar2(10 byte)",
    "varchar((10))",
    "nvarchar((10))",
    "varchar(max) x",
    "national character varying(30)",
    "national character varying()",
    "national character varying",
    "national char(5)",
    "national char",
    "national character",
    "national foo",
    "long varchar",
    "long varchar(10)",
    "long varbinary",
    "long varbinary(16)",
    "long raw",
    "bit varying",
    "bit varying(3)",
    "json('a')",
    "json(a b, c)",
    // time
    "time with time zone",
    "time(3) with time zone",
    "time without time zone",
    "time with zone",
    "time with local time zone",
    "time('UTC')",
    "timestamp with time zone",
    "timestamp(3) with time zone",
    "timestamp without time zone",
    "timestamp with local time zone",
    "timestamp(6) with local time zone",
    "timestamptz(3) with time zone",
    "interval day to second",
    "interval year",
    "interval year to month",
    "interval day(3) to second(2)",
    "interval year(2)",
    "interval to",
    "interval year to",
    "interval not null",
    "interval ,",
    "datetime64(3, 'UTC')",
    // structured, spatial and special
    "enum('a', 'b')",
    "enum('a' = 1, 'b' = -2)",
    "enum('a', null)",
    "enum(1)",
    "set('a', 'b')",
    "set(1)",
    "union(a int, b text)",
    "union(a int comment 'c')",
    "nullable(int)",
    "nullable int",
    "vector(3, f32)",
    "vector(int, 3)",
    "vector(3, bf16)",
    "object(a int)",
    "object(a int not null, b text) rename fields",
    "object('json')",
    "any type",
    "array<int>",
    "array(int)",
    "array[int]",
    "map(text, int)",
    "map<text, int>",
    "map[text => int]",
    "struct<a int>",
    "struct(a int)",
    "row(a int, b text)",
    "record(x int)",
    "point srid 4326",
    "geometry(point, 4326)",
    "geography(4326)",
    "geometry(point)",
    "st_geometry(point, 4326)",
    "lowcardinality(string)",
    // suffixes
    "int[]",
    "int[3]",
    "int array",
    "int list",
    "text collate c",
    "varchar(10) collate \"C\"",
};

// The tokens from the cursor to the end, joined by blanks.
std::string rest_of(const Parser& p) {
  std::string rest;
  for (std::size_t i = p.position; i < p.tokens.size(); ++i) {
    if (p.tokens[i].token_type == tarnwick::TokenType::Eof) continue;
    if (!rest.empty()) rest += ' ';
    rest += p.tokens[i].text();
  }
  return rest;
}

std::string result_text(const Result<DataType>& r) {
  if (r.ok()) return tarnwick::data_type_debug_text(*r);
  return "error: " + r.error().message + " @" + std::to_string(r.error().start);
}

enum class Reader { General, Expression, Library };
constexpr std::string_view kReaderNames[] = {"general", "expression", "library"};

// One reader's result for one input: the type or error, and what is left.
std::string read_with(Reader reader, std::string_view sql, std::optional<DialectType> dialect) {
  if (reader == Reader::Library) {
    if (!dialect) return "-";
    return result_text(tarnwick::parse_data_type(sql, *dialect));
  }
  auto source = std::make_shared<const std::string>(sql);
  auto tokens =
      tarnwick::tokenize_source(tarnwick::dialect_for_type(dialect.value_or(DialectType::Generic)), source);
  if (!tokens.ok()) return "tokenize error: " + tokens.error().message;
  Parser p(std::move(tokens->tokens), std::move(tokens->summary),
           ParserOptions{tarnwick::ComplexityGuardOptions{}, dialect}, std::move(tokens->source));
  const Result<DataType> r =
      reader == Reader::General ? tarnwick::parse_guarded_data_type(p) : tarnwick::parse_data_type_spec(p);
  std::string out = result_text(r);
  const std::string rest = rest_of(p);
  if (!rest.empty()) out += " | rest: " + rest;
  return out;
}

// The three results of one dialect, readers with equal results on one line.
std::vector<std::pair<std::string, std::string>> grouped(const std::string (&results)[3]) {
  std::vector<std::pair<std::string, std::string>> lines;
  for (int i = 0; i < 3; ++i) {
    bool merged = false;
    for (auto& [readers, result] : lines) {
      if (result == results[i]) {
        readers += ", ";
        readers += kReaderNames[i];
        merged = true;
        break;
      }
    }
    if (!merged) lines.emplace_back(std::string(kReaderNames[i]), results[i]);
  }
  return lines;
}

// The record block of one input.
std::string block_for(std::string_view sql) {
  std::string base[3];
  for (int i = 0; i < 3; ++i) base[i] = read_with(static_cast<Reader>(i), sql, DialectType::Generic);
  std::string out(sql);
  out += '\n';
  for (const auto& [readers, result] : grouped(base)) out += "  " + readers + ": " + result + '\n';

  std::vector<std::optional<DialectType>> others = {std::nullopt};
  for (std::size_t d = 1; d < tarnwick::kDialectCount; ++d) {
    others.push_back(static_cast<DialectType>(d));
  }
  for (const std::optional<DialectType>& dialect : others) {
    std::string results[3];
    for (int i = 0; i < 3; ++i) results[i] = read_with(static_cast<Reader>(i), sql, dialect);
    // Only what differs from the generic dialect is recorded.
    std::string changed;
    for (int i = 0; i < 3; ++i) {
      if (results[i] == base[i] || results[i] == "-") continue;
      changed += "  ";
      changed += dialect ? tarnwick::dialect_name(*dialect) : "none";
      changed += ' ';
      changed += kReaderNames[i];
      changed += ": " + results[i] + '\n';
    }
    out += changed;
  }
  return out;
}

std::vector<std::string> all_inputs() {
  std::vector<std::string> inputs;
  for (std::string_view name : kNames) {
    for (std::string_view form : kForms) inputs.push_back(std::string(name) + std::string(form));
  }
  for (std::string_view extra : kExtraInputs) {
    // An extra input may repeat a generated one; each is tried once.
    if (std::find(inputs.begin(), inputs.end(), extra) == inputs.end()) inputs.emplace_back(extra);
  }
  return inputs;
}

const std::filesystem::path kRecord = std::filesystem::path(TW_TEST_DATA_DIR) / "type_names.txt";

// The recorded blocks by input, in file order.
std::map<std::string, std::string> read_record() {
  std::ifstream in(kRecord);
  std::map<std::string, std::string> blocks;
  std::string line;
  std::string current;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != ' ') {
      current = line;
      blocks[current] = line + '\n';
    } else if (!current.empty()) {
      blocks[current] += line + '\n';
    }
  }
  return blocks;
}

TEST(TypeNames, EveryReaderInEveryDialectMatchesTheRecord) {
  const std::vector<std::string> inputs = all_inputs();
  if (tarnwick::test_support::recording() || std::getenv("TW_RECORD_TYPE_NAMES")) {
    std::ofstream out(kRecord);
    for (const std::string& sql : inputs) out << block_for(sql);
    GTEST_SKIP() << "record rewritten: " << kRecord;
  }
  const std::map<std::string, std::string> record = read_record();
  ASSERT_FALSE(record.empty()) << "no record at " << kRecord;
  for (const std::string& sql : inputs) {
    const auto found = record.find(sql);
    if (found == record.end()) {
      ADD_FAILURE() << "input missing from the record: " << sql;
      continue;
    }
    EXPECT_EQ(block_for(sql), found->second) << "input: " << sql;
  }
  EXPECT_EQ(record.size(), inputs.size()) << "the record holds inputs that are not tried";
}

}  // namespace
