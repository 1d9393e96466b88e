// Layout fixes of pretty Snowflake output: a statement whose text holds
// both marker fragments has three fragments re-indented. Runs on the
// generated text, for pretty output only.
#include <string>
#include <string_view>

#include "passes/rewrites.h"
#include "transforms/pass_row.h"

namespace tarnwick {

namespace {

// Builds the result in one left-to-right pass, so inserted text is never searched again and a
// replacement may contain its own pattern. The pattern must not be empty: an empty match would
// leave pos where it is and the loop would not end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t pos = 0;
  for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
    out.append(text, pos, hit - pos);
    out += to;
  }
  // Copies the tail after the last match, which is the whole text when nothing matched.
  out.append(text, pos);
  text = std::move(out);
}

// Occurs inside kFrom1, and kTo1 keeps it unbroken.
constexpr std::string_view kMarker1 =
    "LATERAL IFF(_u.pos = _u_2.pos_2, _u_2.entity, NULL) AS datasource(SEQ, KEY, PATH, INDEX, VALUE, THIS)";
// Occurs inside kFrom2, but kTo2 breaks it with a newline after the second parenthesis, so the
// markers have to be tested before any replacement.
constexpr std::string_view kMarker2 =
    "ARRAY_GENERATE_RANGE(0, (GREATEST(ARRAY_SIZE(INPUT => PARSE_JSON(flags))) - 1) + 1)";
// Matched byte for byte, indentation included. Each kFrom and kTo pair differs in whitespace only,
// so the SQL keeps its meaning.
constexpr std::string_view kFrom1 =
    "AND uc.user_id <> ALL (SELECT DISTINCT\n"
    "      _id\n"
    "    FROM users, LATERAL IFF(_u.pos = _u_2.pos_2, _u_2.entity, NULL) AS datasource(SEQ, KEY, PATH, "
    "INDEX, VALUE, "
    "THIS)\n"
    "    WHERE\n"
    "      GET_PATH(datasource.value, 'name') = 'something')";
constexpr std::string_view kTo1 =
    "AND uc.user_id <> ALL (\n"
    "      SELECT DISTINCT\n"
    "        _id\n"
    "      FROM users, LATERAL IFF(_u.pos = _u_2.pos_2, _u_2.entity, NULL) AS datasource(SEQ, KEY, PATH, "
    "INDEX, "
    "VALUE, THIS)\n"
    "      WHERE\n"
    "        GET_PATH(datasource.value, 'name') = 'something'\n"
    "    )";
constexpr std::string_view kFrom2 =
    "CROSS JOIN TABLE(FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, (GREATEST(ARRAY_SIZE(INPUT => "
    "PARSE_JSON(flags))) - "
    "1) + 1))) AS _u(seq, key, path, index, pos, this)";
constexpr std::string_view kTo2 =
    "CROSS JOIN TABLE(FLATTEN(INPUT => ARRAY_GENERATE_RANGE(0, (\n"
    "  GREATEST(ARRAY_SIZE(INPUT => PARSE_JSON(flags))) - 1\n"
    ") + 1))) AS _u(seq, key, path, index, pos, this)";
constexpr std::string_view kFrom3 =
    "OR (_u.pos > (ARRAY_SIZE(INPUT => PARSE_JSON(flags)) - 1)\n"
    "  AND _u_2.pos_2 = (ARRAY_SIZE(INPUT => PARSE_JSON(flags)) - 1))";
constexpr std::string_view kTo3 =
    "OR (\n"
    "    _u.pos > (\n"
    "      ARRAY_SIZE(INPUT => PARSE_JSON(flags)) - 1\n"
    "    )\n"
    "    AND _u_2.pos_2 = (\n"
    "      ARRAY_SIZE(INPUT => PARSE_JSON(flags)) - 1\n"
    "    )\n"
    "  )";
// The lengths catch a character lost or added where a literal is split across lines. kTo1 is 20
// longer than kFrom1: 7 for the break before SELECT, 2 for each of four deeper lines, 5 for the
// closing parenthesis on its own line.
static_assert(kMarker1.size() == 101 && kMarker2.size() == 83);
static_assert(kFrom1.size() == 232 && kTo1.size() == 252 && kFrom2.size() == 159 && kTo2.size() == 163);
static_assert(kFrom3.size() == 122 && kTo3.size() == 156);

}  // namespace

std::string touch_up_snowflake_pretty_output(std::string text) {
  if (text.find(kMarker1) == std::string::npos || text.find(kMarker2) == std::string::npos) return text;
  // Each replacement stands alone: a fragment that is absent leaves the text as it was.
  replace_all(text, kFrom1, kTo1);
  replace_all(text, kFrom2, kTo2);
  replace_all(text, kFrom3, kTo3);
  return text;
}

TW_PASS_ROW(snowflake_pretty_touch_up){
    .name = "snowflake_pretty_touch_up",
    .stage = Stage::Text,
    .action = Action::Text,
    .write = DialectSet{DialectType::Snowflake},
    .pretty_only = true,
    .text = touch_up_snowflake_pretty_output,
};

}  // namespace tarnwick
