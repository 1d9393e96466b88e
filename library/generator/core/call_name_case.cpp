// The call-name fold of each dialect: a row starts from its parent's row
// (None, names compared without case, for a root) and sets the fold where
// the dialect's engine has one.
#include "generator/core/call_name_case.h"

#include <array>
#include <cstddef>

namespace tarnwick {

namespace {

using D = DialectType;

struct CallNameFeatures {
  CallNameFold fold = CallNameFold::None;
};

constexpr void edit_row(DialectType d, CallNameFeatures& f) {
  switch (d) {
    case D::PostgreSQL:
    case D::CockroachDB:
    case D::Materialize:
    case D::RisingWave:
      f.fold = CallNameFold::Lower;
      break;
    case D::Redshift:
      // Redshift lowers quoted names too unless a session asks otherwise.
      f.fold = CallNameFold::None;
      break;
    case D::Snowflake:
    case D::Oracle:
    case D::Exasol:
      f.fold = CallNameFold::Upper;
      break;
    default:
      break;
  }
}

constexpr std::array<CallNameFeatures, kDialectCount> kRows =
    build_dialect_rows(CallNameFeatures{}, edit_row);

}  // namespace

CallNameFold call_name_fold(std::optional<DialectType> dialect) {
  return dialect ? kRows[static_cast<std::size_t>(*dialect)].fold : CallNameFold::None;
}

bool quoted_call_name_keeps_case(std::optional<DialectType> source, std::string_view name) {
  const CallNameFold fold = call_name_fold(source);
  if (fold == CallNameFold::None) return false;
  for (const char ch : name) {
    // Engines fold letters beyond ASCII each in its own way (or not at all):
    // a quoted name holding one is kept as it was written.
    if (static_cast<unsigned char>(ch) >= 0x80) return true;
    if (fold == CallNameFold::Lower && ch >= 'A' && ch <= 'Z') return true;
    if (fold == CallNameFold::Upper && ch >= 'a' && ch <= 'z') return true;
  }
  return false;
}

}  // namespace tarnwick
