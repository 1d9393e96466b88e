/*
 * Cuts a text into words at Unicode white space in one pass, then looks the second word up in a
 * table of unit names. The white-space test also reports each character's byte length, which is
 * what moves the scan forward. A text that does not fit gives an empty result, not an error, so a
 * caller can try another reading.
 */
#include "transforms/presto/interval_words.h"

#include <array>
#include <vector>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/common/interval_unit.h"
#include "text.h"
#include "tokens/unicode.h"
#include "transforms/postgres/name_table.h"

namespace tarnwick {

namespace {

using Unit = ast::IntervalUnit;

struct UnitRow {
  std::string_view name;
  Unit unit;
};

// Rows stay in ascending name order, checked at compile time below; a new unit needs its singular
// and plural each in place.
constexpr std::array kUnits = {
    UnitRow{"DAY", Unit::Day},
    UnitRow{"DAYS", Unit::Day},
    UnitRow{"HOUR", Unit::Hour},
    UnitRow{"HOURS", Unit::Hour},
    UnitRow{"MICROSECOND", Unit::Microsecond},
    UnitRow{"MICROSECONDS", Unit::Microsecond},
    UnitRow{"MILLISECOND", Unit::Millisecond},
    UnitRow{"MILLISECONDS", Unit::Millisecond},
    UnitRow{"MINUTE", Unit::Minute},
    UnitRow{"MINUTES", Unit::Minute},
    UnitRow{"MONTH", Unit::Month},
    UnitRow{"MONTHS", Unit::Month},
    UnitRow{"SECOND", Unit::Second},
    UnitRow{"SECONDS", Unit::Second},
    UnitRow{"YEAR", Unit::Year},
    UnitRow{"YEARS", Unit::Year},
};
static_assert(names_sorted<UnitRow>(kUnits));

// Whether the character at byte i is white space; its length in `length`.
// Bytes that are not well-formed UTF-8 count as one non-space character.
bool space_at(std::string_view text, std::size_t i, std::size_t& length) {
  const Utf8Char c = decode_utf8_char(text, i);
  // Never zero, so the scanning loops move past a malformed byte instead of spinning on it.
  length = c.length == 0 ? 1 : c.length;
  return c.length != 0 && unicode::is_whitespace(c.code_point);
}

}  // namespace

std::optional<std::pair<std::string, ast::IntervalUnitSpec>> split_two_word_interval(std::string_view text) {
  std::array<std::string_view, 2> words;
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = 0;
    if (space_at(text, i, length)) {
      i += length;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && !space_at(text, i, length)) i += length;
    // A third word stops here, before it could be stored past the array: '1 day 2 hours' ends at
    // '2'.
    if (count == words.size()) return std::nullopt;
    words[count++] = text.substr(start, i - start);
  }
  if (count != 2) return std::nullopt;
  const CallName upper(words[1]);
  const UnitRow* row = find_name_row<UnitRow>(kUnits, upper.view());
  if (!row) return std::nullopt;
  // The value word is copied as text, not parsed: ' 30  MINUTES ' gives "30" and Minute, with the
  // plural flag false.
  return std::pair{std::string(words[0]),
                   ast::IntervalUnitSpec{ast::IntervalUnitSpec::Simple{row->unit, false}}};
}

}  // namespace tarnwick
