/*
 * Hands the format to the shared converter, percent style in, Exasol style out.
 */
#include "transforms/exasol/date_format.h"

namespace tarnwick {

ConvertedFormat convert_format_to_exasol(std::string_view format) {
  return convert_format(format, FormatStyle::Percent, FormatStyle::Exasol);
}

}  // namespace tarnwick
