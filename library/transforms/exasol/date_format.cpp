#include "transforms/exasol/date_format.h"

#include <array>

namespace tarnwick {

namespace {

struct Directive {
  char code;
  std::string_view text;
};

constexpr std::array kDirectives = std::to_array<Directive>({
    {'A', "DAY"}, {'B', "MONTH"},    {'G', "IYYY"}, {'H', "HH"}, {'I', "H12"}, {'M', "MI"},
    {'S', "SS"},  {'T', "HH:MI:SS"}, {'U', "UW"},   {'V', "IW"}, {'W', "UW"},  {'Y', "YYYY"},
    {'a', "DY"},  {'b', "MON"},      {'d', "DD"},   {'i', "MI"}, {'j', "DDD"}, {'m', "MM"},
    {'s', "SS"},  {'u', "ID"},       {'y', "YY"},   {'z', "Z"},
});

const Directive* directive(char code) {
  for (const Directive& d : kDirectives) {
    if (d.code == code) return &d;
  }
  return nullptr;
}

}  // namespace

ConvertedFormat convert_format_to_exasol(std::string_view format) {
  ConvertedFormat converted;
  std::string& out = converted.text;
  out.reserve(format.size() + 8);
  // Bytes stand for characters here: a directive letter is ASCII, and a
  // character of several bytes after "%" is copied whole either way.
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    if (const Directive* d = directive(format[i + 1])) {
      out += d->text;
    } else {
      out += '%';
      out += format[i + 1];
      converted.exact = false;
    }
    ++i;
  }
  return converted;
}

}  // namespace tarnwick
