// One case of a dialect transform test: SQL read in one dialect and written
// for another through the public transpile entry, with the expected text
// (statements joined by ";\n") or the error text.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "entries/entries.h"
#include "entries/transpile.h"
#include "transforms/dialect_cases.h"

namespace tarnwick::write_cases {

struct WriteCase {
  const char* name;
  const char* sql;
  DialectType read;
  DialectType write;
  const char* expected;
};
inline void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

inline std::string written(const WriteCase& c) {
  TranspileOptions options;
  options.unsupported_level = dialect_cases::level_for(c.expected);
  auto r = transpile_sql(dialect_of_type(c.read), c.sql, dialect_of_type(c.write), options);
  if (!r.ok()) return r.error().to_string();
  std::string out;
  for (const std::string& text : *r) {
    if (!out.empty()) out += ";\n";
    out += text;
  }
  return out;
}

inline std::string case_name(const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; }

}  // namespace tarnwick::write_cases
