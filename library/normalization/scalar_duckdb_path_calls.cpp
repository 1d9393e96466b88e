// DuckDB's path built-ins for PostgreSQL, MySQL and SQLite, as text
// arithmetic that gives DuckDB's value.
//
// The separator argument names the characters that split a path: 'system'
// and 'forward_slash' are '/', 'backslash' is '\', 'both_slash' (and no
// argument) either. Any other word, NULL, or a separator known only at run
// time is reported. With both, positions are read off the text with each
// '\' made '/' (REPLACE keeps the length), and the parts taken from the
// text as written.
//
// With p the length of the text through its last separator (0 where there
// is none) and q the position of its first separator (0 where none):
//
//   PARSE_FILENAME(s)   SUBSTRING(s, p + 1): '' after a trailing separator;
//                       with a TRUE trim_extension, less its last '.' and
//                       what follows ('.bashrc' gives '');
//   PARSE_DIRNAME(s)    '' where q = 0; the separator where q = 1; else the
//                       text before it ('a/b/c' gives 'a', '/a/b' gives '/');
//   PARSE_DIRPATH(s)    '' where p = 0; s where s is one separator; else the
//                       text before the last separator ('/a' gives '');
//   PARSE_PATH(s)       for PostgreSQL, the non-empty parts of the split,
//                       after a first element of the leading separator, if
//                       any ('//a//b/' gives {/,a,b}). MySQL and SQLite have
//                       no list: reported.
//
// p is LENGTH(RTRIM(t, REPLACE(t, sep, ''))) where RTRIM takes a set of
// characters (PostgreSQL, SQLite): all the characters of t but the
// separator are trimmed from its end. MySQL's RTRIM takes none; there it
// is CHAR_LENGTH(t) - CHAR_LENGTH(SUBSTRING_INDEX(t, sep, -1)). NULL gives
// NULL throughout.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;

enum class Separators : std::uint8_t { Forward, Back, Both };

std::optional<Separators> separators_named(const Expression& e) {
  const std::string* word = plain_string_text(e);
  if (!word) return std::nullopt;
  if (*word == "system" || *word == "forward_slash") return Separators::Forward;
  if (*word == "backslash") return Separators::Back;
  if (*word == "both_slash") return Separators::Both;
  return std::nullopt;
}

std::optional<bool> boolean_literal(const Expression& e) {
  const auto* b = e.get_if<K::Boolean>();
  if (!b) return std::nullopt;
  return b->value_;
}

Expression text(std::string s) { return make_string_literal(std::move(s)); }

struct PathCall {
  Expression path;
  Separators separators = Separators::Both;
  bool trim_extension = false;
};

// The separator character positions are read against: '/' for both.
std::string separator_of(Separators s) { return s == Separators::Back ? "\\" : "/"; }

class PathForms {
 public:
  PathForms(PathCall call, bool by_substring_index, const NormalizationContext& c)
      : call_(std::move(call)), by_substring_index_(by_substring_index), c_(c) {}

  Result<Expression> path() const { return c_.copy(call_.path); }

  // The text that positions are read in: the path, each '\' made '/' for both.
  Result<Expression> positions_text() const {
    TW_TRY(Expression s, path());
    if (call_.separators != Separators::Both) return s;
    return call("REPLACE", exprs(std::move(s), text("\\"), text("/")));
  }

  // The length of `t` through its last `sep` (0 where it has none).
  Result<Expression> through_last(Expression t, const std::string& sep) const {
    TW_TRY(Expression t2, c_.copy(t));
    if (by_substring_index_) {
      Expression after = call("SUBSTRING_INDEX", exprs(std::move(t2), text(sep), number(-1)));
      return make_paren(make_binary<K::Sub>(make_length(std::move(t)), make_length(std::move(after))));
    }
    Expression others = call("REPLACE", exprs(std::move(t2), text(sep), text("")));
    return make_length(call("RTRIM", exprs(std::move(t), std::move(others))));
  }

  Result<Expression> through_last_separator() const {
    TW_TRY(Expression t, positions_text());
    return through_last(std::move(t), separator_of(call_.separators));
  }

  Result<Expression> first_separator() const {
    TW_TRY(Expression t, positions_text());
    return make_str_position(std::move(t), text(separator_of(call_.separators)));
  }

  // SUBSTRING(s, 1, n - 1).
  Result<Expression> before(Expression n) const {
    TW_TRY(Expression s, path());
    return make_substring(std::move(s), number(1), make_binary<K::Sub>(std::move(n), number(1)));
  }

  Result<Expression> filename() const {
    TW_TRY(Expression p, through_last_separator());
    TW_TRY(Expression s, path());
    Expression name =
        make_substring(std::move(s), make_binary<K::Add>(std::move(p), number(1)), std::nullopt);
    if (!call_.trim_extension) return name;
    // CASE WHEN d = 0 THEN name ELSE SUBSTRING(name, 1, d - 1) END, d the
    // length of the name through its last '.'.
    TW_TRY(Expression name2, c_.copy(name));
    TW_TRY(Expression name3, c_.copy(name));
    TW_TRY(Expression d, through_last(std::move(name2), "."));
    TW_TRY(Expression d2, c_.copy(d));
    ast::Case out;
    out.whens.emplace_back(make_binary<K::Eq>(std::move(d), number(0)), std::move(name3));
    out.else_ = make_substring(std::move(name), number(1), make_binary<K::Sub>(std::move(d2), number(1)));
    return Expression::make<K::Case>(std::move(out));
  }

  Result<Expression> dirname() const {
    TW_TRY(Expression q, first_separator());
    TW_TRY(Expression q2, c_.copy(q));
    TW_TRY(Expression q3, c_.copy(q));
    TW_TRY(Expression s, path());
    ast::Case out;
    out.whens.emplace_back(make_binary<K::Eq>(std::move(q), number(0)), text(""));
    out.whens.emplace_back(make_binary<K::Eq>(std::move(q2), number(1)),
                           make_substring(std::move(s), number(1), number(1)));
    TW_TRY(out.else_, before(std::move(q3)));
    return Expression::make<K::Case>(std::move(out));
  }

  Result<Expression> dirpath() const {
    TW_TRY(Expression p, through_last_separator());
    TW_TRY(Expression p2, c_.copy(p));
    TW_TRY(Expression s, path());
    TW_TRY(Expression whole, path());
    ast::Case out;
    out.whens.emplace_back(make_binary<K::Eq>(std::move(p), number(0)), text(""));
    out.whens.emplace_back(make_binary<K::Eq>(make_length(std::move(s)), number(1)), std::move(whole));
    TW_TRY(out.else_, before(std::move(p2)));
    return Expression::make<K::Case>(std::move(out));
  }

  // CASE WHEN q = 1 THEN ARRAY_PREPEND(SUBSTRING(s, 1, 1), parts) ELSE parts
  // END, parts = ARRAY_REMOVE(STRING_TO_ARRAY(t, sep), '').
  Result<Expression> parts() const {
    const std::string sep = separator_of(call_.separators);
    auto split = [&]() -> Result<Expression> {
      TW_TRY(Expression t, positions_text());
      return call("ARRAY_REMOVE", exprs(call("STRING_TO_ARRAY", exprs(std::move(t), text(sep))), text("")));
    };
    TW_TRY(Expression q, first_separator());
    TW_TRY(Expression s, path());
    TW_TRY(Expression rooted, split());
    TW_TRY(Expression relative, split());
    ast::Case out;
    out.whens.emplace_back(
        make_binary<K::Eq>(std::move(q), number(1)),
        call("ARRAY_PREPEND", exprs(make_substring(std::move(s), number(1), number(1)), std::move(rooted))));
    out.else_ = std::move(relative);
    return Expression::make<K::Case>(std::move(out));
  }

 private:
  PathCall call_;
  bool by_substring_index_;
  const NormalizationContext& c_;
};

// The path and the options of a call, or the report of an option that has
// no form: PARSE_FILENAME(s [, trim_extension] [, separator]); the others
// (s [, separator]).
std::optional<PathCall> read_path_call(Expression& node, bool filename) {
  auto& a = args_of(node);
  if (a.empty() || a.size() > (filename ? 3u : 2u)) return std::nullopt;
  PathCall out;
  std::size_t next = 1;
  if (filename && a.size() > 1 && !plain_string_text(a[1])) {
    const std::optional<bool> trim = boolean_literal(a[1]);
    if (!trim) return std::nullopt;
    out.trim_extension = *trim;
    next = 2;
  }
  if (next < a.size()) {
    if (next + 1 != a.size()) return std::nullopt;
    const std::optional<Separators> s = separators_named(a[next]);
    if (!s) return std::nullopt;
    out.separators = *s;
  } else if (a.size() != next) {
    return std::nullopt;
  }
  out.path = std::move(a[0]);
  return out;
}

Result<Expression> path_call(Expression node, const NormalizationContext& c, bool by_substring_index) {
  const std::string name = ascii_upper(node.get<K::Function>().name);
  const bool filename = name == "PARSE_FILENAME";
  std::optional<PathCall> call = read_path_call(node, filename);
  if (!call)
    return refuse(std::move(node), c,
                  filename ? concat(name,
                                    " of a separator or trim_extension other than a literal system, "
                                    "forward_slash, backslash, both_slash, TRUE or FALSE")
                           : concat(name,
                                    " of a separator other than a literal system, forward_slash, "
                                    "backslash or both_slash"));
  const PathForms forms(std::move(*call), by_substring_index, c);
  if (filename) return forms.filename();
  if (name == "PARSE_DIRNAME") return forms.dirname();
  if (name == "PARSE_DIRPATH") return forms.dirpath();
  return forms.parts();
}

}  // namespace

Result<Expression> path_part_by_trim(Expression node, const NormalizationContext& c) {
  return path_call(std::move(node), c, false);
}

Result<Expression> path_part_by_substring_index(Expression node, const NormalizationContext& c) {
  return path_call(std::move(node), c, true);
}

}  // namespace tarnwick::scalar
