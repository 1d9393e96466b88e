/*
 * Translates date-format text between notations by handing convert_format a fixed source and
 * target style and keeping only the text of its result, so the functions hold no state and differ
 * only in their pair of styles.
 */
#include "generator/expressions/date_formats.h"

#include "transforms/format_tokens.h"

namespace tarnwick {

std::string convert_strftime_to_tokens(std::string_view format, bool padded) {
  return convert_format(format, FormatStyle::Strftime,
                        padded ? FormatStyle::Tokens : FormatStyle::TokensUnpadded)
      .text;
}
std::string convert_strftime_to_template(std::string_view format) {
  return convert_format(format, FormatStyle::Strftime, FormatStyle::PlainTemplate).text;
}
std::string convert_strftime_to_tm_template(std::string_view format) {
  return convert_format(format, FormatStyle::Strftime, FormatStyle::TmTemplate).text;
}
std::string convert_format_model_to_strftime(std::string_view format) {
  return convert_format(format, FormatStyle::ModelWords, FormatStyle::Strftime).text;
}
// The target style is ModelWordLetters, not the Tokens pair that %-notation converts to.
std::string convert_format_model_to_tokens(std::string_view format) {
  return convert_format(format, FormatStyle::ModelWords, FormatStyle::ModelWordLetters).text;
}

}  // namespace tarnwick
