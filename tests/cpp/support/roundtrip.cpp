#include "support/roundtrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "dialects/mod.h"
#include "expressions/nodes.h"
#include "expressions/record_ops.h"
#include "generator/core/generator.h"
#include "generator/core/settings.h"
#include "generator/queries/queries.h"
#include "generator/reserved_words.h"
#include "parser/parse.h"

namespace tarnwick::test_support {
namespace {

// ------------------------------------------------------------- corpus files

std::vector<std::filesystem::path> dialect_files(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() == ".sql") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<DialectType> dialect_of_file(const std::filesystem::path& file) {
  auto dialect = parse_dialect_name(file.stem().string());
  EXPECT_TRUE(dialect.ok()) << file << " names no dialect";
  if (!dialect.ok()) return std::nullopt;
  return *dialect;
}

bool is_comment(const std::string& line) { return line.rfind("--", 0) == 0; }

void trim_end(std::string& sql) {
  while (!sql.empty() && (sql.back() == '\n' || sql.back() == '\r' || sql.back() == ' ' || sql.back() == '\t' ||
                          sql.back() == ';')) {
    sql.pop_back();
  }
}

// ------------------------------------------------ spellings the targets fix


void upper(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

// What the comparison leaves aside besides positions: the spellings every
// target normalises, and, when a target is named, the ones it forces.
struct Normaliser {
  std::optional<DialectType> target;
  const GeneratorFeatures* features = nullptr;
};

void normalise(Expression& e, const Normaliser& n);

bool has_upper(const std::string& text) {
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') return true;
  }
  return false;
}

// A row limit written as TOP n or FETCH FIRST n ROWS ONLY reads back into its
// own field; all three keep the first n rows, so they compare as LIMIT n.
// Percent and WITH TIES forms keep their own fields.
void normalise_row_limit(ast::Select& select) {
  if (!select.limit && select.top && !select.top->percent && !select.top->with_ties) {
    select.limit = ast::Limit{};
    select.limit->this_ = std::move(select.top->this_);
    select.top.reset();
  }
  if (!select.limit && select.fetch && select.fetch->count && !select.fetch->percent && !select.fetch->with_ties) {
    select.limit = ast::Limit{};
    select.limit->this_ = std::move(*select.fetch->count);
    select.fetch.reset();
  }
}

// Resets, through every field of every nested record, the spellings that a
// target writes its own way.
template <class T>
void normalise_value(T& v, const Normaliser& n) {
  if constexpr (std::is_same_v<T, Expression>) {
    normalise(v, n);
  } else if constexpr (::tarnwick::detail::IsOptional<T>::value) {
    if (v) normalise_value(*v, n);
  } else if constexpr (::tarnwick::detail::IsBox<T>::value) {
    normalise_value(*v, n);
  } else if constexpr (::tarnwick::detail::IsVector<T>::value) {
    for (auto& x : v) normalise_value(x, n);
  } else if constexpr (::tarnwick::detail::IsTuple<T>::value) {
    std::apply([&n](auto&... xs) { (normalise_value(xs, n), ...); }, v);
  } else if constexpr (requires { v.value.index(); typename T::Alternatives; }) {
    std::visit([&n](auto& alt) { normalise_value(alt, n); }, v.value);
  } else if constexpr (requires { T::fields(v, [](FieldInfo, auto&) {}); }) {
    // A name the target reserves is always written quoted: in upper case
    // where the target folds unquoted names to upper case, else as read. Only
    // a lower-case name keeps its meaning quoted as read (a quoted name is
    // case-sensitive where unquoted ones fold), so only that one counts as
    // the same name.
    if constexpr (std::is_same_v<T, ast::Identifier>) {
      if (!v.quoted && n.target && is_reserved_word(v.name, n.target)) {
        if (n.features->uppercase_reserved_names) {
          upper(v.name);
          v.quoted = true;
        } else if (!has_upper(v.name)) {
          v.quoted = true;
        }
      }
    }
    if constexpr (std::is_same_v<T, ast::Select>) normalise_row_limit(v);
    T::fields(v, [&n](FieldInfo fi, auto& member) {
      // Whether AS was written, and how, is a spelling the targets
      // normalise: most always write it before a table alias, Oracle never.
      using M = std::remove_cvref_t<decltype(member)>;
      if constexpr (std::is_same_v<M, bool>) {
        if (!fi.is_positional() && fi.name == "alias_explicit_as") member = false;
        // CAST(x AS t) and x::t are one cast.
        if (!fi.is_positional() && fi.name == "double_colon_syntax") member = false;
      } else if constexpr (std::is_same_v<M, std::optional<bool>>) {
        // OFFSET n and OFFSET n ROWS skip the same rows.
        if (!fi.is_positional() && fi.name == "rows") member.reset();
      } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        if (!fi.is_positional() && fi.name == "alias_keyword") member.reset();
        // A call's name as written is kept in the target's function-name
        // case, like the names of plain calls.
        if (!fi.is_positional() && fi.name == "original_name" && member) upper(*member);
      }
      normalise_value(member, n);
    });
  }
}

template <Kind K>
void normalise_kind(Expression& e, const Normaliser& n) {
  if constexpr (!std::is_void_v<typename ast::KindRecord<K>::type>) normalise_value(e.get<K>(), n);
  // Function names are written in the target's function-name case.
  if constexpr (std::is_same_v<typename ast::KindRecord<K>::type, ast::AggFunc>) {
    if (auto& name = e.get<K>().name) upper(*name);
  }
  if constexpr (K == Kind::Function) upper(e.get<K>().name);
  // A set operation without ALL removes duplicates whether or not DISTINCT
  // was written (some targets always write it).
  if constexpr (K == Kind::Union || K == Kind::Intersect || K == Kind::Except) {
    if (!e.get<K>().all) e.get<K>().distinct = false;
  }
}

void normalise(Expression& e, const Normaliser& n) {
  // Targets without boolean literals write TRUE and FALSE as 1 and 0.
  if (e.is(Kind::Boolean) && n.features && n.features->boolean_as_digit) {
    const bool value = e.get<Kind::Boolean>().value_;
    e = Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{value ? "1" : "0"}));
    return;
  }
  switch (e.kind()) {
#define TW_KIND(number, Name, Record, STORAGE) \
  case Kind::Name:                             \
    normalise_kind<Kind::Name>(e, n);          \
    return;
#include "expressions/kinds.def"
#undef TW_KIND
  }
}

Normaliser normaliser_for(std::optional<DialectType> target) {
  Normaliser n;
  n.target = target;
  if (target) n.features = &generator_features(target);
  return n;
}

// --------------------------------------------------------------- tree dumps

void dump(std::string& out, const Expression& e);

// Every field of a value but its positions, for the report of a differing
// tree.
template <class T>
void dump_value(std::string& out, const T& v) {
  if constexpr (std::is_same_v<T, Expression>) {
    dump(out, v);
  } else if constexpr (std::is_same_v<T, Span> || std::is_same_v<T, std::optional<Span>>) {
  } else if constexpr (::tarnwick::detail::IsOptional<T>::value) {
    if (v) {
      dump_value(out, *v);
    } else {
      out += "-";
    }
  } else if constexpr (::tarnwick::detail::IsBox<T>::value) {
    dump_value(out, *v);
  } else if constexpr (::tarnwick::detail::IsVector<T>::value) {
    out += '[';
    for (const auto& x : v) {
      dump_value(out, x);
      out += ',';
    }
    out += ']';
  } else if constexpr (::tarnwick::detail::IsTuple<T>::value) {
    std::apply([&](const auto&... xs) { ((dump_value(out, xs), out += ';'), ...); }, v);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out += '"' + v + '"';
  } else if constexpr (std::is_same_v<T, bool>) {
    out += v ? "T" : "F";
  } else if constexpr (std::is_enum_v<T>) {
    out += std::to_string(static_cast<int>(v));
  } else if constexpr (std::is_arithmetic_v<T>) {
    out += std::to_string(v);
  } else if constexpr (requires { v.value.index(); typename T::Alternatives; }) {
    std::visit(
        [&](const auto& alt) {
          out += std::remove_cvref_t<decltype(alt)>::kName;
          dump_value(out, alt);
        },
        v.value);
  } else if constexpr (requires { T::fields(v, [](FieldInfo, const auto&) {}); }) {
    out += '{';
    T::fields(v, [&](FieldInfo fi, const auto& member) {
      if (!fi.is_positional()) {
        out += fi.name;
        out += '=';
      }
      dump_value(out, member);
      out += ' ';
    });
    out += '}';
  }
}

template <Kind K>
void dump_kind(std::string& out, const Expression& e) {
  if constexpr (!std::is_void_v<typename ast::KindRecord<K>::type>) dump_value(out, e.get<K>());
}

void dump(std::string& out, const Expression& e) {
  out += e.kind_name();
  switch (e.kind()) {
#define TW_KIND(number, Name, Record, STORAGE) \
  case Kind::Name:                             \
    dump_kind<Kind::Name>(out, e);             \
    return;
#include "expressions/kinds.def"
#undef TW_KIND
  }
}

bool is_missing_writer(const Error& e) { return e.message.find("no SQL writer for") != std::string::npos; }

void fault(RoundTripOutcome& out, const Expression& root, std::string text) {
  ++out.faults_by_kind[std::string(root.kind_name())];
  out.faults.push_back(std::move(text));
}

}  // namespace

std::vector<CorpusStatement> read_marked_corpus(const std::filesystem::path& dir, std::string_view marker) {
  std::vector<CorpusStatement> out;
  for (const auto& path : dialect_files(dir)) {
    const auto dialect = dialect_of_file(path);
    if (!dialect) continue;
    std::ifstream in(path);
    std::string line;
    bool open = false;
    while (std::getline(in, line)) {
      if (line.rfind(marker, 0) == 0) {
        out.push_back(CorpusStatement{*dialect, std::string()});
        open = true;
      } else if (open && !is_comment(line)) {
        out.back().sql += line;
        out.back().sql += '\n';
      }
    }
  }
  for (auto& s : out) trim_end(s.sql);
  return out;
}

std::vector<CorpusStatement> read_line_corpus(const std::filesystem::path& dir) {
  std::vector<CorpusStatement> out;
  for (const auto& path : dialect_files(dir)) {
    const auto dialect = dialect_of_file(path);
    if (!dialect) continue;
    for (std::string& line : read_lines(path)) {
      if (!is_comment(line)) out.push_back(CorpusStatement{*dialect, std::move(line)});
    }
  }
  return out;
}

std::vector<std::string> read_lines(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  EXPECT_TRUE(in.good()) << "cannot read " << file;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

bool equal_round_tripped(const Expression& a, const Expression& b, std::optional<DialectType> target) {
  const Normaliser n = normaliser_for(target);
  Expression x = a, y = b;
  normalise(x, n);
  normalise(y, n);
  return same_tree(x, y);
}

std::string first_difference(const Expression& a, const Expression& b, std::optional<DialectType> target) {
  const Normaliser n = normaliser_for(target);
  Expression x = a, y = b;
  normalise(x, n);
  normalise(y, n);
  std::string p, q;
  dump(p, x);
  dump(q, y);
  std::size_t at = 0;
  while (at < p.size() && at < q.size() && p[at] == q[at]) ++at;
  const std::size_t from = at > 80 ? at - 80 : 0;
  return "\n  before: ..." + p.substr(from, 160) + "\n  after:  ..." + q.substr(from, 160);
}

void round_trip(std::string_view sql, DialectType dialect, RoundTripOutcome& out) {
  auto first = parse_one_sql(sql, dialect);
  if (!first.ok()) return;  // the dialect does not read it
  ++out.statements;
  const std::string where = std::string(dialect_name(dialect)) + ": " + std::string(sql);
  const Dialect d = dialect_for_type(dialect);
  auto text = generate_sql(d, *first);
  if (!text.ok()) {
    if (is_missing_writer(text.error())) {
      ++out.writer_missing;
      ++out.missing_by_message[text.error().message];
    } else {
      fault(out, *first, where + "\n  generate: " + text.error().to_string());
    }
    return;
  }
  auto second = parse_one_sql(*text, dialect);
  if (!second.ok()) {
    fault(out, *first, where + "\n  wrote: " + *text + "\n  reparse: " + second.error().to_string());
    return;
  }
  if (!equal_round_tripped(*first, *second, dialect)) {
    fault(out, *first,
          where + "\n  wrote: " + *text + "\n  the re-read tree differs" +
              first_difference(*first, *second, dialect));
    return;
  }
  auto again = generate_sql(d, *second);
  if (!again.ok() || *again != *text) {
    fault(out, *first,
          where + "\n  wrote: " + *text + "\n  then: " + (again.ok() ? *again : again.error().to_string()));
    return;
  }
  ++out.round_tripped;
  ++out.round_tripped_by_kind[std::string(first->kind_name())];
}

void round_trip_in_every_dialect(std::string_view sql, RoundTripOutcome& out) {
  for (std::size_t i = 0; i < kDialectCount; ++i) round_trip(sql, static_cast<DialectType>(i), out);
}

double round_trip_rate(const RoundTripOutcome& o) {
  // Statements that meet a node kind without a writer yet are left out of
  // the rate: it measures what the writers that exist do.
  const std::size_t written = o.statements - o.writer_missing;
  return written ? double(o.round_tripped) / double(written) : 1.0;
}

void report(std::string_view name, const RoundTripOutcome& o, double floor) {
  const double rate = round_trip_rate(o);
  std::cout << name << ": " << o.round_tripped << " of " << o.statements << " statements round-trip ("
            << rate * 100.0 << "% of those with writers), " << o.writer_missing << " wait for a writer, "
            << o.faults.size() << " faults\n";
  for (const auto& [message, count] : o.missing_by_message) std::cout << "  " << count << " x " << message << "\n";
  for (const auto& [kind, count] : o.faults_by_kind) std::cout << "  faults in " << kind << ": " << count << "\n";
  for (std::size_t i = 0; i < o.faults.size() && i < 20; ++i) std::cout << o.faults[i] << "\n";
  EXPECT_GE(rate, floor) << name;
}

}  // namespace tarnwick::test_support
