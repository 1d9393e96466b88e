// Scalar rules for text: substrings and positions, splitting into parts,
// concatenation, length, number formatting, trimming, repetition and
// prefix tests.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "expressions/nodes/common/var_arg_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/operators_internal.h"
#include "normalization/scalar_helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/node_queries.h"
#include "tree/predicate_kinds.h"

namespace tarnwick::scalar {

using K = Kind;
using DT = ast::DataType;
using namespace norm;

namespace {

constexpr DialectName kStartsWithNames[] = {
    {DialectSet{D::PostgreSQL, D::Trino, D::Presto, D::Redshift}, "STARTS_WITH"},
    {kSparkDatabricks, "STARTSWITH"},
};

Expression varchar_cast(Expression e) { return make_cast(std::move(e), DT{DT::VarChar{}}); }

// STRPOS(SUBSTRING(s, p), sub) shifted back to a position in s; 0 stays 0.
Result<Expression> search_from(Expression s, Expression sub, Expression p,
                               std::optional<Expression> occurrence, std::string_view function,
                               std::string_view conditional, bool low_start_finds_nothing,
                               const NormalizationContext& c) {
  // The search is repeated: its copy is counted against the budget.
  TW_TRY(Expression counted, c.copy(p));
  (void)counted;
  return locate_from_position(std::move(s), std::move(sub), std::move(p), std::move(occurrence), function,
                              conditional, low_start_finds_nothing);
}

Result<Expression> position_from(Expression s, Expression sub, Expression pos, bool low_start_finds_nothing,
                                 const NormalizationContext& c);

}  // namespace

// LEFT and RIGHT for the targets that have neither, as a SUBSTR of the
// text. A count of 0 or less gives '' where the source reads it so
// (SUBSTR(s, 1, 0): NULL stays NULL, and Oracle's '' is NULL); a literal
// negative count read otherwise (an error, or all but that many characters)
// is reported, and a run-time one of a source that keeps all but that many
// characters is written so. RIGHT takes -LEAST(n, LENGTH(s)) as its start:
// a start before the text gives '' in Trino and Hive, NULL in Oracle, so
// the count is held to the length.
Result<Expression> left_right_as_substr(Expression node, bool from_right, const NormalizationContext& c) {
  auto& a = args_of(node);
  const bool negative_empty = source_row(c).negative_left_right_count == NegativeLeftRightCount::Empty;
  const bool negative_kept_from_other_end =
      source_row(c).negative_left_right_count == NegativeLeftRightCount::FromOtherEnd;
  const std::optional<std::int64_t> n = literal_as_i64(a[1]);
  auto none_of = [](Expression s) { return call("SUBSTRING", exprs(std::move(s), number(1), number(0))); };
  if (n && *n < 0) {
    if (!negative_empty) {
      TW_CHECK(refuse(c, "LEFT and RIGHT with a negative count"));
      return node;
    }
    return none_of(std::move(a[0]));
  }
  if (n && *n == 0) return none_of(std::move(a[0]));
  if (!from_right) {
    // Trino refuses a negative length: a run-time count is held at 0 where
    // the source reads a negative one as ''.
    Expression count = std::move(a[1]);
    if (!n && negative_empty) count = call("GREATEST", exprs(std::move(count), number(0)));
    if (!n && negative_kept_from_other_end) {
      // LEFT(s, -k) keeps all but the last k characters.
      TW_TRY(Expression tested, c.copy(count));
      TW_TRY(Expression taken_off, c.copy(count));
      TW_TRY(Expression measured, c.copy(a[0]));
      Expression kept =
          call("GREATEST",
               exprs(make_binary<K::Add>(call("LENGTH", exprs(std::move(measured))), std::move(taken_off)),
                     number(0)));
      count = case_when(make_binary<K::Lt>(std::move(tested), number(0)), std::move(kept), std::move(count));
    }
    return call("SUBSTRING", exprs(std::move(a[0]), number(1), std::move(count)));
  }
  TW_TRY(Expression length_of, c.copy(a[0]));
  ast::UnaryOp neg;
  if (n) {
    neg.this_ = call("LEAST", exprs(std::move(a[1]), call("LENGTH", exprs(std::move(length_of)))));
    return call("SUBSTRING", exprs(std::move(a[0]), Expression::make<K::Neg>(std::move(neg))));
  }
  TW_TRY(Expression tested, c.copy(a[1]));
  TW_TRY(Expression empty_of, c.copy(a[0]));
  std::optional<Expression> after_first;
  std::optional<Expression> tested_negative;
  if (negative_kept_from_other_end) {
    // RIGHT(s, -k) keeps all but the first k characters.
    TW_TRY(Expression sign_tested, c.copy(a[1]));
    TW_TRY(Expression skipped, c.copy(a[1]));
    TW_TRY(Expression cut, c.copy(a[0]));
    tested_negative = make_binary<K::Lt>(std::move(sign_tested), number(0));
    after_first =
        call("SUBSTRING", exprs(std::move(cut), make_binary<K::Sub>(number(1), std::move(skipped))));
  }
  neg.this_ = call("LEAST", exprs(std::move(a[1]), call("LENGTH", exprs(std::move(length_of)))));
  Expression tail = call("SUBSTRING", exprs(std::move(a[0]), Expression::make<K::Neg>(std::move(neg))));
  Expression written = case_when(make_binary<K::Lte>(std::move(tested), number(0)),
                                 none_of(std::move(empty_of)), std::move(tail));
  if (!after_first) return written;
  return case_when(std::move(*tested_negative), std::move(*after_first), std::move(written));
}

// LEFT(s, -k) and RIGHT(s, -k) of a source that keeps all but k characters,
// for a target that reads a negative count otherwise ('' or an error): the
// count is written as the characters kept, CASE WHEN LENGTH(s) > k THEN
// LENGTH(s) - k ELSE 0 END (a NULL text stays NULL), every character counted
// (character_count: T-SQL's LEN leaves out trailing spaces).
Result<Expression> negative_count_as_kept(Expression node, const NormalizationContext& c) {
  if (source_row(c).negative_left_right_count != NegativeLeftRightCount::FromOtherEnd ||
      target_row(c).negative_left_right_count == NegativeLeftRightCount::FromOtherEnd)
    return node;
  auto& a = args_of(node);
  const std::optional<std::int64_t> n = literal_as_i64(a[1]);
  if (!n || *n >= 0 || *n < -(std::int64_t{1} << 40)) return node;
  TW_TRY(Expression tested, c.copy(a[0]));
  TW_TRY(Expression measured, c.copy(a[0]));
  Expression kept = make_binary<K::Sub>(character_count(std::move(measured), c), number(-*n));
  a[1] = case_when(make_binary<K::Gt>(character_count(std::move(tested), c), number(-*n)), std::move(kept),
                   number(0));
  return node;
}

Result<Expression> left_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  if (string_counts_differ(c)) return byte_string_call_between(std::move(node), c);
  if (c.to(kNoLeftRightTargets)) return left_right_as_substr(std::move(node), false, c);
  TW_TRY(node, negative_count_as_kept(std::move(node), c));
  auto& a = args_of(node);
  if (c.to(kSparkDatabricks) && c.from(kTsqlFamily))
    return call("LEFT", exprs(varchar_cast(std::move(a[0])), std::move(a[1])));
  return node;
}

Result<Expression> character_left_right(Expression node, bool from_right, const NormalizationContext& c) {
  if (c.to(kNoLeftRightTargets)) return left_right_as_substr(std::move(node), from_right, c);
  return node;
}

Result<Expression> right_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  if (string_counts_differ(c)) return byte_string_call_between(std::move(node), c);
  if (c.to(kNoLeftRightTargets)) return left_right_as_substr(std::move(node), true, c);
  TW_TRY(node, negative_count_as_kept(std::move(node), c));
  auto& a = args_of(node);
  if (c.to(kSparkDatabricks) && c.from(kTsqlFamily))
    return call("RIGHT", exprs(varchar_cast(std::move(a[0])), std::move(a[1])));
  return node;
}

Result<Expression> len_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || has_own_call(c, "LEN")) return node;
  Expression x = std::move(args_of(node)[0]);
  if (c.to(kSparkDatabricks) && !plain_string_text(x)) x = varchar_cast(std::move(x));
  return call("LENGTH", exprs(std::move(x)));
}

// A character length of a source whose length leaves out trailing spaces,
// for a target that counts them: the length of the text without them.
// Where the target's empty text is NULL, RTRIM of a text of spaces is NULL:
// its length is 0 where the text is not NULL, CASE WHEN s IS NULL THEN NULL
// ELSE COALESCE(LENGTH(RTRIM(s)), 0) END.
Result<Expression> length_without_trailing_spaces(Expression node, const NormalizationContext& c) {
  auto& length = node.get<K::Length>();
  if (!target_row(c).empty_text_is_null) {
    length.this_ = call("RTRIM", exprs(std::move(length.this_)));
    return node;
  }
  Expression* text = &length.this_;
  TW_TRY(OperandNullTest test, operand_null_test(std::span<Expression* const>(&text, 1), false, c));
  length.this_ = call("RTRIM", exprs(std::move(length.this_)));
  return null_guarded(std::move(test), make_coalesce(std::move(node), number(0)), c);
}

// A character length that counts trailing spaces, for a target whose length
// leaves them out.
Result<Expression> length_of_every_character(Expression node, const NormalizationContext& c) {
  return character_count(std::move(node.get<K::Length>().this_), c);
}

// A length of a source whose empty text is NULL (it is never 0), for a
// target with an empty text: NULLIF(LENGTH(s), 0), every character counted
// (character_count); a literal that is not '' is never empty.
Result<Expression> length_of_empty_as_null(Expression node, const NormalizationContext& c) {
  const std::string* t = plain_string_text(node.get<K::Length>().this_);
  const bool never_empty = t && !t->empty();
  Expression counted = character_count(std::move(node.get<K::Length>().this_), c);
  if (never_empty) return counted;
  ast::BinaryFunc nullif;
  nullif.this_ = std::move(counted);
  nullif.expression = number(0);
  return Expression::make<K::NullIf>(std::move(nullif));
}

Result<Expression> locate_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 3) return node;
  auto& a = args_of(node);
  const NormalizationFeatures& t = target_row(c);
  if (t.search_from_start_by_position_form) {
    // These targets have no LOCATE: the search from a position is written
    // as their position function over the rest of the text.
    return position_from(std::move(a[1]), std::move(a[0]), std::move(a[2]), true, c);
  }
  if (!target_row(c).search_from_start_by_strpos) return node;
  // LOCATE(needle, haystack, start).
  return search_from(std::move(a[1]), std::move(a[0]), std::move(a[2]), std::nullopt, "STRPOS",
                     t.shifted_search.conditional, true, c);
}

// T-SQL's CHARINDEX(sub, s, start) for the targets whose search takes no
// start: their position function over the rest of the text, shifted back to
// a position in the whole (a start below 1 is held at 1 before this, as
// T-SQL reads it: source_arguments).
Result<Expression> charindex_from_start(Expression node, const NormalizationContext& c) {
  if (arity(node) != 3) return node;
  auto& a = args_of(node);
  return position_from(std::move(a[1]), std::move(a[0]), std::move(a[2]), false, c);
}

Result<Expression> trim_side_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2 || !target_row(c).side_trim_of_characters_as_trim) return node;
  auto& f = node.get<K::Function>();
  ast::TrimFunc t;
  t.this_ = std::move(f.args[0]);
  t.characters = std::move(f.args[1]);
  t.position = word_equal(f.name, "LTRIM") ? ast::TrimPosition::Leading : ast::TrimPosition::Trailing;
  t.sql_standard_syntax = true;
  t.position_explicit = true;
  t.inferred_type = std::move(f.inferred_type);
  // The target's TRIM may strip the characters as a whole string.
  return trim_node(Expression::make<K::Trim>(std::move(t)), c);
}

namespace {

// REPEAT(s, n) and REPLICATE(s, n) with a negative n give '' in one dialect
// and NULL in another: the count is written so that the target gives the
// source's value, NULL through a NULL count (CASE WHEN n < 0 THEN NULL
// ELSE n END) or '' through a count of 0. A literal count is written as
// that count.
Result<Expression> repeat_count_of_source(Expression node, const NormalizationContext& c) {
  const NegativeRepeatCount from = source_row(c).negative_repeat_count;
  const NegativeRepeatCount to = target_row(c).negative_repeat_count;
  if (from == to || from == NegativeRepeatCount::Unknown || to == NegativeRepeatCount::Unknown) return node;
  Expression& n = args_of(node)[1];
  auto negative = [&]() { return from == NegativeRepeatCount::Null ? Expression::unit(K::Null) : number(0); };
  if (const std::optional<std::int64_t> k = literal_as_i64(n)) {
    if (*k < 0) n = negative();
    return node;
  }
  if (number_text(n)) return node;
  TW_TRY(Expression tested, c.copy(n));
  n = case_when(make_binary<K::Lt>(std::move(tested), number(0)), negative(), std::move(n));
  return node;
}

}  // namespace

Result<Expression> repeat_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  return repeat_count_of_source(std::move(node), c);
}

Result<Expression> replicate_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  TW_TRY(node, repeat_count_of_source(std::move(node), c));
  if (has_own_call(c, "REPLICATE")) return node;
  return renamed(std::move(node), "REPEAT");
}

Result<Expression> split_part_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 3) return node;
  if (!(source_row(c).split_part_zero_is_first_part && target_row(c).split_part_cases_written_out))
    return rebuilt_upper(std::move(node));
  auto& a = args_of(node);
  Expression& s = a[0];
  Expression& d = a[1];
  // Snowflake counts part 0 as part 1, and an empty delimiter gives the
  // whole text for parts 1 and -1.
  TW_TRY(Expression n_test, c.copy(a[2]));
  Expression m =
      make_paren(case_when(make_binary<K::Eq>(std::move(n_test), number(0)), number(1), std::move(a[2])));
  TW_TRY(Expression m1, c.copy(m));
  TW_TRY(Expression m2, c.copy(m));
  TW_TRY(Expression s1, c.copy(s));
  TW_TRY(Expression d1, c.copy(d));
  Expression whole_or_empty = make_paren(case_when(
      make_or(make_binary<K::Eq>(std::move(m1), number(1)), make_binary<K::Eq>(std::move(m2), number(-1))),
      std::move(s1), make_empty_string_literal()));
  Expression split = call("SPLIT_PART", exprs(std::move(s), std::move(d), std::move(m)));
  return case_when(make_binary<K::Eq>(std::move(d1), make_empty_string_literal()), std::move(whole_or_empty),
                   std::move(split));
}

Result<Expression> starts_with_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  const std::string_view name = name_for(c.target, kStartsWithNames, {});
  if (name.empty()) return node;
  return renamed(std::move(node), name);
}

Result<Expression> strpos_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 3 || !target_row(c).strpos_occurrence_as_instr) return node;
  auto& a = args_of(node);
  return call("INSTR", exprs(std::move(a[0]), std::move(a[1]), number(1), std::move(a[2])));
}

Result<Expression> substring_index_call(Expression node, const NormalizationContext& c) {
  if (target_row(c).case_sensitive_call_names) {
    std::string name = node.get<K::Function>().name;
    return renamed(std::move(node), name);
  }
  return renamed(std::move(node), "SUBSTRING_INDEX");
}

// ------------------------------------------------------------ positions

namespace {

// STR_POSITION(s, sub[, pos[, occurrence]]) for the target; with
// `low_start_finds_nothing` a start below 1 finds nothing, as in LOCATE.
Result<Expression> position_search(Expression s, Expression sub, std::optional<Expression> pos,
                                   std::optional<Expression> occ, bool low_start_finds_nothing,
                                   const NormalizationContext& c) {
  if (target_row(c).search_from_start_by_substring) {
    if (!pos) return make_str_position(std::move(s), std::move(sub));
    TW_TRY(Expression counted, c.copy(*pos));
    (void)counted;
    ast::SubstringFunc cut;
    cut.this_ = std::move(s);
    cut.start = Expression(*pos);
    cut.from_for_syntax = true;
    return shifted_position(make_str_position(Expression::make<K::Substring>(std::move(cut)), std::move(sub)),
                            *pos, "CASE", low_start_finds_nothing);
  }
  if (const PositionCallForm& row = target_row(c).position_call; !row.name.empty()) {
    std::vector<Expression> args =
        row.needle_first ? exprs(std::move(sub), std::move(s)) : exprs(std::move(s), std::move(sub));
    if (pos) args.push_back(std::move(*pos));
    if (pos && occ && row.keeps_occurrence) args.push_back(std::move(*occ));
    return call(row.name, std::move(args));
  }
  if (const ShiftedSearchForm& form = target_row(c).shifted_search; !form.call.empty()) {
    if (!pos) return call(form.call, exprs(std::move(s), std::move(sub)));
    return search_from(std::move(s), std::move(sub), std::move(*pos), std::move(occ), form.call,
                       form.conditional, low_start_finds_nothing, c);
  }
  std::vector<Expression> args = exprs(std::move(s), std::move(sub));
  if (pos) args.push_back(std::move(*pos));
  if (pos && occ) args.push_back(std::move(*occ));
  return call("STR_POSITION", std::move(args));
}

Result<Expression> position_from(Expression s, Expression sub, Expression pos, bool low_start_finds_nothing,
                                 const NormalizationContext& c) {
  return position_search(std::move(s), std::move(sub), std::move(pos), std::nullopt, low_start_finds_nothing,
                         c);
}

}  // namespace

Result<Expression> str_position_call(Expression node, const NormalizationContext& c) {
  if (arity(node) < 2) return node;
  auto& a = args_of(node);
  std::optional<Expression> pos;
  std::optional<Expression> occ;
  if (a.size() > 2) pos = std::move(a[2]);
  if (a.size() > 3) occ = std::move(a[3]);
  return position_search(std::move(a[0]), std::move(a[1]), std::move(pos), std::move(occ), false, c);
}

Result<Expression> str_position_node(Expression node, const NormalizationContext& c) {
  auto* sp = node.get_if<K::StrPosition>();
  if (!sp || !sp->position) return node;
  const NormalizationFeatures& t = target_row(c);
  if (t.search_from_start_by_position_form && !sp->occurrence) {
    // Their position functions take no start: the search runs over the rest
    // of the text, as the STR_POSITION rule writes it.
    Expression sub = sp->substr ? std::move(*sp->substr) : Expression::unit(K::Null);
    return position_from(std::move(sp->this_), std::move(sub), std::move(*sp->position),
                         source_row(c).search_from_low_start_finds_nothing, c);
  }
  if (!target_row(c).search_from_start_by_strpos) return node;
  Expression sub = sp->substr ? std::move(*sp->substr) : Expression::unit(K::Null);
  return search_from(std::move(sp->this_), std::move(sub), std::move(*sp->position), std::nullopt, "STRPOS",
                     t.shifted_search.conditional, source_row(c).search_from_low_start_finds_nothing, c);
}

// ------------------------------------------------------------ concatenation

namespace {

bool text_typed(const Expression& e) {
  if (string_like_text(e) || e.is(K::Concat)) return true;
  if (!(e.is(K::Cast) || e.is(K::TryCast) || e.is(K::SafeCast))) return false;
  const auto& v = shared_record<ast::Cast>(e).to.value;
  return std::holds_alternative<DT::Char>(v) || std::holds_alternative<DT::VarChar>(v) ||
         std::holds_alternative<DT::String>(v) || std::holds_alternative<DT::Text>(v) ||
         std::holds_alternative<DT::TextWithLength>(v);
}

// A number literal with a fraction and no exponent, whose whole part has no
// leading zero: the source prints it as written (a negated one with its
// sign).
bool printed_as_written(std::string_view t) {
  const std::size_t point = t.find('.');
  if (point == std::string_view::npos || point == 0 || point + 1 == t.size()) return false;
  if (t[0] == '0' && point != 1) return false;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (i != point && (t[i] < '0' || t[i] > '9')) return false;
  return true;
}

// An operand of a CONCAT whose text the target would print without the
// DECIMAL's scale: a literal is written as its text, a cast to a DECIMAL
// with a scale is reported.
Result<Expression> decimal_operand_text(Expression e, const NormalizationContext& c) {
  const auto* neg = e.get_if<K::Neg>();
  if (const std::string* t = number_text(neg ? neg->this_ : e)) {
    if (t->find_first_of(".eE") == std::string::npos) return e;
    // A double the target prints as the source does.
    const DoubleText printed = target_row(c).double_text;
    if (t->find_first_of("eE") != std::string::npos && printed != DoubleText::Unknown &&
        printed == source_row(c).double_text)
      return e;
    if (printed_as_written(*t)) {
      // A negated zero prints without its sign.
      const bool zero = t->find_first_not_of("0.") == std::string::npos;
      return make_string_literal(neg && !zero ? "-" + *t : *t);
    }
    return refuse("CONCAT of a number literal whose text the target prints otherwise", c.target);
  }
  if (e.is(K::Cast) || e.is(K::TryCast) || e.is(K::SafeCast)) {
    const auto* d = std::get_if<DT::Decimal>(&shared_record<ast::Cast>(e).to.value);
    if (d && d->scale.value_or(0) > 0)
      return refuse("CONCAT of a DECIMAL with a scale (the target's text drops the scale)", c.target);
  }
  return e;
}

// A number literal with a fraction and no exponent, negated or not.
bool decimal_literal_operand(const Expression& e) {
  const auto* neg = e.get_if<K::Neg>();
  const std::string* t = number_text(neg ? neg->this_ : e);
  return t && t->find('.') != std::string::npos && t->find_first_of("eE") == std::string::npos;
}

// A one-argument CONCAT is the source's text of its operand: where the
// target's text drops a DECIMAL's scale, an operand that may be a DECIMAL
// (no text, literal, NULL or cast, whose type is not known to be another)
// has no form that prints it as the source does.
Status single_operand_text(const Expression& e, const NormalizationContext& c) {
  const Expression* p = &e;
  while (const auto* inner = p->get_if<K::Paren>()) p = &inner->this_;
  const Expression& x = *p;
  if (text_typed(x) || x.is(K::Literal) || x.is(K::Null) || cast_record(x) != nullptr) return {};
  if (const ast::DataType* t = inferred_type_of(x); t && numeric_kind_of_type(*t) != NumericKind::Decimal)
    return {};
  return refuse(c, "CONCAT of one operand that may be a DECIMAL (the target's text drops the scale)");
}

}  // namespace

namespace {

enum class BooleanText : std::uint8_t { Unknown, Digit, Word, Letter };

// The source's text of a boolean in a join: its CONCAT call's (`call`) or its
// operator's.
BooleanText source_boolean_text(const NormalizationContext& c, bool call) {
  if (call && source_row(c).concat_call_booleans_as_letters) return BooleanText::Letter;
  if (source_row(c).boolean_text_is_digit) return BooleanText::Digit;
  if (source_row(c).boolean_text_is_word) return BooleanText::Word;
  return BooleanText::Unknown;
}

}  // namespace

bool boolean_text_differs(const NormalizationContext& c, bool call) {
  if (c.same_pair()) return false;
  const BooleanText from = source_boolean_text(c, call);
  const bool digit = target_row(c).boolean_text_is_digit;
  if (from == BooleanText::Unknown || (!digit && !target_row(c).boolean_text_is_word)) return false;
  // The target's join may be its CONCAT call, whose text is a letter.
  if (from == BooleanText::Letter || target_row(c).concat_call_booleans_as_letters) return true;
  return (from == BooleanText::Digit) != digit;
}

bool is_boolean_operand(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return kPredicateKinds.has(x->kind()) || x->is(K::Boolean);
}

Expression boolean_operand_text(Expression x, const NormalizationContext& c, bool call) {
  if (!boolean_text_differs(c, call) || !is_boolean_operand(x)) return x;
  const BooleanText from = source_boolean_text(c, call);
  // The source's digit: the predicate's number as text.
  if (from == BooleanText::Digit)
    return make_cast(make_cast(std::move(x), DT{DT::Int{std::nullopt, true}}), DT{DT::Text{}});
  // The source's word or letter, NULL for NULL.
  const bool letter = from == BooleanText::Letter;
  ast::Case words;
  words.operand = std::move(x);
  words.whens.emplace_back(make_boolean(true), make_string_literal(letter ? "t" : "true"));
  words.whens.emplace_back(make_boolean(false), make_string_literal(letter ? "f" : "false"));
  return Expression::make<K::Case>(std::move(words));
}

namespace {

// A cast to a floating-point type: its text shows the operand is a double.
bool double_cast(const Expression& e) {
  const auto* cast = e.get_if<K::Cast>();
  return cast && (cast->to.is<DT::Double>() || cast->to.is<DT::Float>());
}

// A double as the source's text where the target writes its whole values
// the other way: a whole value (below 1e15, where both write digits) as
// its integer's text, with ".0" where the source writes it so.
Result<Expression> double_text_of_source(Expression x, const NormalizationContext& c) {
  const DoubleText from = source_row(c).double_text;
  const DoubleText to = target_row(c).double_text;
  if (c.same_pair() || from == to || from == DoubleText::Unknown || to == DoubleText::Unknown ||
      !double_cast(x))
    return x;
  TW_TRY(Expression floor_of, c.copy(x));
  TW_TRY(Expression size_of, c.copy(x));
  TW_TRY(Expression whole_of, c.copy(x));
  TW_TRY(Expression tested, c.copy(x));
  Expression whole = make_binary<K::Eq>(std::move(tested), call("FLOOR", exprs(std::move(floor_of))));
  Expression small =
      make_binary<K::Lt>(call("ABS", exprs(std::move(size_of))), make_number_literal(std::string("1e15")));
  Expression digits = make_cast(make_cast(std::move(whole_of), DT{DT::BigInt{}}), DT{DT::Text{}});
  if (from == DoubleText::PointZero) digits = make_dpipe(std::move(digits), make_string_literal(".0"));
  ast::Case form;
  form.whens.emplace_back(make_and(std::move(whole), std::move(small)), std::move(digits));
  form.else_ = make_cast(std::move(x), DT{DT::Text{}});
  return Expression::make<K::Case>(std::move(form));
}

}  // namespace

Result<Expression> concat_operand_text(Expression x, const NormalizationContext& c, bool call) {
  if (std::optional<std::string> text = source_number_literal_text(x, c)) return make_string_literal(*text);
  if (double_cast(x)) return double_text_of_source(std::move(x), c);
  // A DECIMAL literal keeps its scale, joined by || or by CONCAT.
  if (target_row(c).decimal_text_loses_scale && source_row(c).decimal_literal_text_as_written &&
      decimal_literal_operand(x)) {
    return decimal_operand_text(std::move(x), c);
  }
  return boolean_operand_text(std::move(x), c, call);
}

Result<Expression> concat_call(Expression node, const NormalizationContext& c) {
  const std::size_t n = arity(node);
  auto& a = args_of(node);
  for (Expression& x : a) {
    TW_TRY(x, concat_operand_text(std::move(x), c, true));
  }
  if (target_row(c).decimal_text_loses_scale && source_row(c).decimal_literal_text_as_written) {
    for (Expression& x : a) {
      TW_TRY(x, decimal_operand_text(std::move(x), c));
    }
    if (n == 1) TW_CHECK(single_operand_text(a[0], c));
  }
  if (n == 2) {
    if (!(target_row(c).concat_of_two_as_pipe && source_row(c).concat_null_operand_gives_null)) return node;
    // Without a text operand the target's || has no operator for the two
    // (integer || numeric): the first is cast to text, whose text keeps a
    // DECIMAL's scale.
    if (target_row(c).pipe_needs_a_text_operand && !text_typed(a[0]) && !text_typed(a[1]))
      a[0] = make_cast(std::move(a[0]), DT{DT::Text{}});
    return make_dpipe(std::move(a[0]), std::move(a[1]));
  }
  if (n != 1) return node;
  if (target_row(c).concat_varchar_operands) return varchar_cast(std::move(a[0]));
  if (c.to(kSparkDatabricks)) {
    ast::VarArgFunc co;
    co.expressions = exprs(std::move(a[0]), make_empty_string_literal());
    return call("CONCAT", exprs(Expression::make<K::Coalesce>(std::move(co))));
  }
  if (target_row(c).concat_needs_two_arguments) return std::move(a[0]);
  return call("CONCAT", exprs(std::move(a[0])));
}

Result<Expression> concat_coalesced(Expression node, const NormalizationContext& c) {
  std::vector<Expression> args;
  for (Expression& x : args_of(node)) {
    TW_TRY(x, concat_operand_text(std::move(x), c, true));
    Expression v = target_row(c).concat_varchar_operands ? varchar_cast(std::move(x)) : std::move(x);
    args.push_back(call("COALESCE", exprs(std::move(v), make_empty_string_literal())));
  }
  return call("CONCAT", std::move(args));
}

// SQLite's calls that give a value for NULL where the targets' give NULL:
// HEX(NULL) is '', JSON_QUOTE(NULL) the JSON text null, JSON_VALID(NULL)
// false. The call is written as read, with that value for its NULL.
struct NullResultRow {
  std::string_view name;  // upper case
  enum class Value : std::uint8_t { EmptyText, NullText, False } value;
};
constexpr NullResultRow kNullResults[] = {
    {"HEX", NullResultRow::Value::EmptyText},
    {"JSON_QUOTE", NullResultRow::Value::NullText},
    {"JSON_VALID", NullResultRow::Value::False},
};

Result<Expression> null_result_of_sqlite(Expression node, const NormalizationContext&) {
  const auto& f = node.get<K::Function>();
  for (const NullResultRow& row : kNullResults) {
    if (!word_equal(f.name, row.name)) continue;
    Expression value = row.value == NullResultRow::Value::EmptyText  ? make_empty_string_literal()
                       : row.value == NullResultRow::Value::NullText ? make_string_literal("null")
                                                                     : make_boolean(false);
    return make_coalesce(exprs(std::move(node), std::move(value)));
  }
  return node;
}

// CONCAT of a reader that reads a NULL operand as '', for a target whose
// CONCAT gives NULL: CONCAT_WS('', ...) skips the NULL operands, and gives ''
// when all are NULL, as the source's CONCAT does.
Result<Expression> concat_skipping_nulls(Expression node, const NormalizationContext& c) {
  std::vector<Expression> args;
  args.push_back(make_empty_string_literal());
  for (Expression& x : args_of(node)) {
    TW_TRY(Expression text, concat_operand_text(std::move(x), c, true));
    args.push_back(std::move(text));
  }
  return call("CONCAT_WS", std::move(args));
}

Result<Expression> concat_for_tsql(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (word_equal(f.name, "CONCAT")) {
    if (f.args.size() == 1) f.args.push_back(make_empty_string_literal());
    return node;
  }
  if (f.args.size() < 2) return node;
  const bool literal_separator = f.args[0].is(K::Literal);
  std::optional<Expression> sep;
  if (!literal_separator) {
    TW_TRY(Expression s, c.copy(f.args[0]));
    sep = std::move(s);
  }
  if (f.args.size() == 2) {
    f.name = "CONCAT";
    f.args.erase(f.args.begin());
    f.args.push_back(make_empty_string_literal());
  }
  if (!sep) return node;
  return case_when(make_is_null(std::move(*sep)), Expression::unit(K::Null), std::move(node));
}

Result<Expression> concat_ws_call(Expression node, const NormalizationContext& c) {
  if (arity(node) < 2) return node;
  const bool gives_null = source_row(c).concat_ws_null_arguments_give_null;
  if (target_row(c).concat_ws_joined_from_array && !source_row(c).concat_ws_joined_from_array && !gives_null)
    return concat_ws_skipping_nulls(std::move(node), c);
  if (target_row(c).concat_ws_null_guard_by_case && !gives_null) return node;
  std::vector<Expression>& a = args_of(node);
  std::vector<Expression> tested;
  const NormalizationFeatures& t = target_row(c);
  if ((target_row(c).concat_ws_null_guard_by_case || t.concat_ws_null_arguments_guarded) && gives_null) {
    for (const Expression& x : a) {
      TW_TRY(Expression x2, c.copy(x));
      tested.push_back(std::move(x2));
    }
  }
  if (target_row(c).concat_ws_null_guard_by_case) {
    return concat_ws_null_guard(std::move(tested), call("CONCAT_WS", std::move(a)));
  }
  if (!t.concat_ws_varchar_operands) return node;
  for (std::size_t i = 1; i < a.size(); ++i) a[i] = varchar_cast(std::move(a[i]));
  Expression rebuilt = call("CONCAT_WS", std::move(a));
  if (tested.empty()) return rebuilt;
  return concat_ws_null_guard(std::move(tested), std::move(rebuilt));
}

// ------------------------------------------------------------ FORMAT

namespace {

// The .NET one-letter standard patterns for dates.
std::string_view standard_date_pattern(std::string_view letter) {
  if (letter == "M" || letter == "m") return "MMMM d";
  if (letter == "T") return "h:mm:ss tt";
  if (letter == "t") return "h:mm tt";
  if (letter == "Y" || letter == "y") return "MMMM yyyy";
  return letter;
}

bool looks_like_date_pattern(std::string_view text) {
  for (std::string_view w : {"yyyy", "YYYY", "MM", "dd", "MMMM", "HH", "hh", "ss"}) {
    if (text.find(w) != std::string_view::npos) return true;
  }
  return false;
}

Result<Expression> format_template(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (source_row(c).printf_format_renamed_only)
    return c.to(kSparkDatabricks) ? renamed_in_place(std::move(node), "FORMAT_STRING") : node;
  const PrintfFormatForm form = target_row(c).printf_format_form;
  if (form == PrintfFormatForm::ToCharOfText) {
    const std::string* t = plain_string_text(a[0]);
    if (t && *t == "%s" && a.size() == 2) return call("TO_CHAR", exprs(std::move(a[1])));
    return node;
  }
  if (form != PrintfFormatForm::BracePlaceholders) return node;
  if (const std::string* t = plain_string_text(a[0])) {
    std::string text = *t;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text.compare(i, 2, "%s") == 0) {
        out += "{}";
        ++i;
      } else {
        out += text[i];
      }
    }
    a[0] = make_string_literal(std::move(out));
  }
  return call("FORMAT", std::move(a));
}

}  // namespace

// ------------------------------------------------------------ number formatting

namespace {

// MySQL's FORMAT(x, places): x rounded half away from zero to `places`
// decimals, with a comma between groups of three integer digits.
Result<Expression> grouped_decimal_text(Expression x, int places, const NormalizationContext& c) {
  const std::string p = std::to_string(places);
  const GroupedNumberForm form = target_row(c).grouped_number_form;
  if (form == GroupedNumberForm::BracePattern) {
    // DuckDB's pattern rounds a half to even: the value is rounded first.
    Expression rounded = call("ROUND", exprs(std::move(x), number(places)));
    return call("FORMAT", exprs(make_string_literal("{:,." + p + "f}"), std::move(rounded)));
  }
  if (form == GroupedNumberForm::FormatNumber) {
    // FORMAT_NUMBER rounds a half to even: the value is rounded first.
    Expression rounded = call("ROUND", exprs(std::move(x), number(places)));
    return call("FORMAT_NUMBER", exprs(std::move(rounded), number(places)));
  }
  if (form == GroupedNumberForm::ToCharPattern) {
    // NUMERIC rounds a half away from zero; 30 integer digits in groups.
    std::string pattern = "FM999,999,999,999,999,999,999,999,999,990";
    if (places > 0) pattern += "." + std::string(static_cast<std::size_t>(places), '0');
    Expression value = make_cast(std::move(x), ast::DataType{ast::DataType::Decimal{}});
    return call("TO_CHAR", exprs(std::move(value), make_string_literal(pattern)));
  }
  // SQLite groups digits only for integers: the sign, the grouped integer
  // part and the decimals of the rounded value are joined.
  Expression r = call("ROUND", exprs(std::move(x), number(places)));
  TW_TRY(Expression r_sign, c.copy(r));
  TW_TRY(Expression r_int, c.copy(r));
  // The sign is '-' or '' for a number and NULL for NULL, which PRINTF
  // would write as 0.
  TW_TRY(Expression r_known, c.copy(r));
  ast::Case sign_case;
  sign_case.whens.emplace_back(make_binary<K::Lt>(std::move(r_sign), number(0)), make_string_literal("-"));
  sign_case.whens.emplace_back(make_binary<K::Gte>(std::move(r_known), number(0)), make_string_literal(""));
  Expression sign = Expression::make<K::Case>(std::move(sign_case));
  Expression whole =
      call("PRINTF",
           exprs(make_string_literal("%,d"),
                 call("ABS", exprs(make_cast(std::move(r_int), ast::DataType{ast::DataType::BigInt{}})))));
  Expression text = make_dpipe(std::move(sign), std::move(whole));
  if (places == 0) return text;
  Expression decimals =
      call("PRINTF", exprs(make_string_literal("%." + p + "f"), call("ABS", exprs(std::move(r)))));
  return make_dpipe(std::move(text), call("SUBSTR", exprs(std::move(decimals), number(-(places + 1)))));
}

}  // namespace

Result<Expression> format_call(Expression node, const NormalizationContext& c) {
  const std::size_t n = arity(node);
  if (n < 2) return node;
  if (c.from(kTsqlFamily) && target_row(c).format_takes_a_template)
    return refuse(std::move(node), c, "FORMAT with a .NET pattern");
  auto& a = args_of(node);
  if (n == 2 && source_row(c).format_is_grouped_number) {
    if (target_row(c).grouped_number_form == GroupedNumberForm::Kept) return node;
    if (target_row(c).grouped_number_form == GroupedNumberForm::Reported)
      return refuse(std::move(node), c, "FORMAT of a number with its digits in groups of three");
    // A negated count reads as the negative number it is.
    const auto* neg = a[1].get_if<K::Neg>();
    const std::string* digits = number_text(neg ? neg->this_ : a[1]);
    std::optional<std::int64_t> count = digits ? parse_i64(*digits) : std::nullopt;
    if (count && neg) count = -*count;
    if (!count) {
      // A digit count known only at run time has no pattern text.
      return refuse(std::move(node), c, "FORMAT with a non-literal digit count");
    }
    // MySQL takes a negative count as 0 and at most 30 decimals.
    const int places = static_cast<int>(std::clamp<std::int64_t>(*count, 0, 30));
    return grouped_decimal_text(std::move(a[0]), places, c);
  }
  if (n == 2 && c.from(kTsqlFamily)) {
    const std::string* t = plain_string_text(a[1]);
    const bool spark = c.to(kSparkDatabricks);
    if (t && t->size() == 1) {
      Expression pattern = make_string_literal(std::string(standard_date_pattern(*t)));
      return call(spark ? "DATE_FORMAT" : "FORMAT", exprs(std::move(a[0]), std::move(pattern)));
    }
    if (!spark) return node;
    const bool date = t && looks_like_date_pattern(*t);
    return call(date ? "DATE_FORMAT" : "FORMAT_NUMBER", std::move(a));
  }
  if (source_row(c).format_is_printf_template) return format_template(std::move(node), c);
  return node;
}

// BIT_LENGTH(s) for a target without it (SQLite): 8 * LENGTH(CAST(s AS
// BLOB)), the bits of the text's UTF-8 bytes (a blob's own bytes); NULL
// stays NULL.
Result<Expression> bit_length_of_bytes(Expression node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 1) return node;
  Expression bytes =
      make_named_function("LENGTH", make_expression_list(make_cast(std::move(f->args[0]), DT{DT::Blob{}})));
  return make_binary<K::Mul>(make_number_literal(std::int64_t{8}), std::move(bytes));
}

// SQLite's upper(x) and lower(x) change the case of the ASCII letters only
// ('Zoë' upper is 'ZOë'), where the other engines fold every letter.

namespace {

// The argument of an UPPER or LOWER node, and whether it is UPPER.
std::pair<Expression, bool> case_operand(Expression& node) {
  const bool upper = node.is(K::Upper);
  return {upper ? std::move(node.get<K::Upper>().this_) : std::move(node.get<K::Lower>().this_), upper};
}

constexpr const char* kLowerLetters = "abcdefghijklmnopqrstuvwxyz";
constexpr const char* kUpperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

// TRANSLATE over the 26 letters, which leaves the others as they are.
Result<Expression> ascii_case_by_translate(Expression node, const NormalizationContext&) {
  if (!node.is(K::Upper) && !node.is(K::Lower)) return node;
  auto [x, upper] = case_operand(node);
  return call("TRANSLATE", exprs(std::move(x), make_string_literal(upper ? kLowerLetters : kUpperLetters),
                                 make_string_literal(upper ? kUpperLetters : kLowerLetters)));
}

// For a target without TRANSLATE whose REPLACE matches with case and
// accents (MySQL's REPLACE of 'A' leaves 'a' and 'Á'): the 26 letters
// replaced one by one, REPLACE(...REPLACE(x, 'A', 'a')..., 'Z', 'z').
Result<Expression> ascii_case_by_replace(Expression node, const NormalizationContext&) {
  if (!node.is(K::Upper) && !node.is(K::Lower)) return node;
  auto [x, upper] = case_operand(node);
  for (char small = 'a'; small <= 'z'; ++small) {
    const char big = static_cast<char>(small - 'a' + 'A');
    x = call("REPLACE", exprs(std::move(x), make_string_literal(std::string(1, upper ? small : big)),
                              make_string_literal(std::string(1, upper ? big : small))));
  }
  return x;
}

Result<Expression> case_beyond_ascii_reported(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Upper) && !node.is(K::Lower)) return node;
  std::string feature = node.is(K::Upper) ? "UPPER" : "LOWER";
  feature += " of letters outside ASCII";
  return refuse(std::move(node), c, std::move(feature));
}

}  // namespace tarnwick::scalar
