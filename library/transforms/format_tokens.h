// Date-format token conversions shared by the normalization rules, the
// passes and the dialect transforms: the translation of a format between
// the pattern notations (strftime, MySQL, Java letters, templates), the
// Snowflake/Oracle-style tokens (YYYY-MM-DD HH24:MI:SS, FMMonth ...) in one
// canonical spelling, the longest known token at a position, and the
// conversions between those tokens and strftime codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// The pattern notations: strftime ("%Y", "%M" minutes), MySQL ("%Y", "%i"
// minutes), Java pattern letters ("yyyy"), templates ("YYYY", "HH24") and
// Snowflake's tokens. JavaParse writes pattern letters without padding
// ("d/M/yyyy"), which read one or two digits where the padded letters
// demand two. Model writes the elements a format model's parse reads
// (Oracle's TO_TIMESTAMP: YYYY MM DD HH24 MI SS FF6 AM, names as MONTH and
// DAY), with no fill mode: a padded element reads one digit or two there,
// and it has no time zone. The two fill-mode styles write the model of a
// TO_CHAR whose FM is no prefix of one element but a switch (Oracle's
// notation: fractions as FF6, literal text other than punctuation in double
// quotes): FillToggles for a TO_CHAR where each FM turns the fill mode on or
// off, an unpadded run written between two FMs; FillToEnd for one whose
// fill mode, once on, stays on, so one FM goes before the first unpadded
// field and a padded field after it has no spelling. DotNet is .NET's
// custom date format (T-SQL's FORMAT): pattern letters of its own (ddd for
// the weekday, tt for AM/PM), no day of the year, week or time zone; text
// in single or double quotes and a character after a backslash are literal.
// Exasol writes Exasol's format model (YYYY-MM-DD HH:MI:SS, H12 for the
// 12-hour clock, UW and IW for weeks, ID for the ISO weekday), with other
// text as it stands. Percent reads the percent codes that a dialect's own
// rewrite meets, of either notation where they do not clash: strftime's and
// MySQL's %i minutes and %s seconds.
// Tokens, TokensUnpadded, PlainTemplate and TmTemplate are the pattern
// letters ("dd" / "d"), templates with plain names ("Month") and templates
// with translated names ("TMMonth") of the date writers, written from
// strftime codes alone with other text as it stands: a code with no token
// writes its "%" and the next character is read afresh, save in TmTemplate,
// which copies the code; the pattern letters take a backslash as escaping
// the next character.
// ModelWords reads the lower-case format-model words (yyyy, mm, DD, hh24,
// mi, ss, ff3 ...: case-sensitive, the day "DD" in capitals) with other
// text as it stands; ModelWordLetters writes the pattern letters of a
// parse of them: one letter for mm, DD, hh24, hh12, mi and ss, HH for the
// bare hh, SSS for a fraction.
// ElementTokens reads the element tokens of a template in any letter case
// (YYYY, MON, MONTH, HH24, HH for the 12-hour clock, MI, FF0 to FF9, AM,
// TZH, TZM ...) with other text as it stands, a percent sign included, so
// that a format mixing the two notations keeps its codes.
// CharModel is the TO_CHAR model read token by token (field_token_at),
// case-sensitively: the template tokens, the numbers also in lower case,
// HH and FMHH for the 12-hour clock, FM names and translated TM names.
// ParseModel is the TO_DATE model as the percent codes of a parse read it:
// the template tokens, case-sensitive, with the numbers, DDD and WW also in
// lower case, FM numbers, TM names, OF and TZ zones and D the ISO weekday;
// TZH, TZM, TZR and TZD are read whole and have no code (the conversion is
// not exact); other text stands as it is.
// LowerElements reads the element words in lower case (yyyy, yy, mm, dd,
// hh24, hh for the 24-hour clock, mi, ss), case-sensitively, with other
// text as it stands; it is read toward MySQL's codes (ss as %s) and never
// written.
// Strftime, MySQL, Java, DotNet, Percent, ModelWords, ElementTokens,
// ParseModel and LowerElements are read by convert_format; every notation
// but Percent and LowerElements is written.
enum class FormatStyle : std::uint8_t {
  Strftime,
  MySQL,
  Java,
  Template,
  Snowflake,
  JavaParse,
  Model,
  FillToggles,
  FillToEnd,
  DotNet,
  Exasol,
  Percent,
  Tokens,
  TokensUnpadded,
  PlainTemplate,
  TmTemplate,
  ModelWords,
  ModelWordLetters,
  ElementTokens,
  CharModel,
  ParseModel,
  LowerElements,
};
struct ConvertedFormat {
  std::string text;
  // False when a token had no equivalent in the target notation (it was
  // copied as it was).
  bool exact = true;
  // Whether the text held a date or time field (and not literal text only).
  bool any_field = false;
};
// A format text translated token by token: whole known tokens only, quoted
// text kept as literal text in the target's notation.
ConvertedFormat convert_format(std::string_view text, FormatStyle from, FormatStyle to);

// The longest token of `from` at `pos` (case-sensitive): its byte length,
// the token of its field in `to` (empty where `to` has none), and whether it
// names a month or a weekday in English (the names but TM's translated ones).
struct FieldTokenAt {
  std::size_t length = 0;
  std::string_view code;
  bool english_name = false;
};
std::optional<FieldTokenAt> field_token_at(std::string_view text, std::size_t pos, FormatStyle from,
                                           FormatStyle to);

// The element notations read whole into percent codes: the token-style
// formats (YYYY, MM, DD, HH24, MI, SS in any letter case; "quoted text";
// any other character that is no letter or digit kept), and HANA's date
// formats (the same elements and YY, in capitals, with - / : . , and spaces
// between them and nothing else).
enum class ElementNotation : std::uint8_t { Tokens, Hana };
// The format in strftime codes, or MySQL's (%i minutes, %s seconds) under
// `mysql_style`; none for an element the notation has no code for, an
// unclosed quote, or a character the notation does not keep (a literal %
// of a HANA format would be read as a code).
std::optional<std::string> element_format_to_percent(std::string_view format, ElementNotation notation,
                                                     bool mysql_style);

// Brings a Snowflake/Oracle-style format (YYYY-MM-DD HH24:MI:SS in any
// letter case) to one canonical token spelling; text in double quotes is
// literal text and is kept with its quotes.
std::string normalize_format_tokens(std::string_view format);

// A %-code format (%Y-%m-%d %H:%i:%s) in Snowflake's tokens; unknown codes
// are copied as they are.
std::string strftime_format_to_snowflake(std::string_view format);

// The byte length of the longest known format token that matches `text` at
// `pos` exactly (case-sensitive), or nothing.
std::optional<std::size_t> longest_known_format_token(std::string_view text, std::size_t pos);

// The format with each token of the Oracle notation that has a strftime code
// replaced by it (the longest match first); every other character is kept.
std::string oracle_format_to_strftime(std::string_view format);

// The strftime code (the letter after '%') of one element of a date-time
// format model, as the model readers give it (upper case, padded): YYYY
// 'Y', HH and HH12 'I', MS and FF3 'g' (milliseconds), US and FF6 'f'
// (microseconds), IYYY and IW 'G' and 'V' (the ISO year and week), AM and
// PM 'p' ...; 0 for an element that has none (a name, whose code follows
// its spelling; Q, WW, D, J, SSSS, a time zone, a suffix).
char model_element_code(std::string_view element);

// A Snowflake date-time format (tokens in any letter case, literal text in
// double quotes) as percent codes, and whether it shows a time of day.
struct PercentFormat {
  std::string text;
  bool has_time = false;
};
// None when the format holds a letter that is no token with a percent code
// (fractional seconds, time zones, ...), the digit marks of a number format
// (9, 0) or no token at all, which the caller reports.
std::optional<PercentFormat> snowflake_format_to_percent(std::string_view format);

}  // namespace tarnwick
