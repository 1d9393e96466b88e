// The normalisation's per-kind rules and its walk through every field of a
// record, for the parts over the kinds (roundtrip_normalise_<N>.cpp).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "expressions/kind_traits.h"
#include "expressions/nodes.h"
#include "expressions/record_ops.h"
#include "generator/core/quoting.h"
#include "parser/from/bare_alias.h"
#include "support/roundtrip_normalise.h"

namespace tarnwick::test_support::normalise_detail {

using ::tarnwick::detail::optional_of;

template <class T>
void normalise_value(T& v, const Target& t);

// A bare name the target writes quoted: in the case it folds bare names to,
// where it folds them; else as read, which names the same object where bare
// names keep their case or no name's case counts.
inline void quote_as_written(ast::Identifier& id, const Target& t) {
  switch (t.features->bare_name_fold) {
    case BareNameFold::Upper:
      upper(id.name);
      id.quoted = true;
      break;
    case BareNameFold::Lower:
      lower(id.name);
      id.quoted = true;
      break;
    case BareNameFold::None:
      id.quoted = true;
      break;
  }
}

// Resets, through every field of every nested record, the spellings that a
// target writes its own way.
struct Normalise {
  const Target& t;
  void expr(Expression& e) { normalise(e, t); }
  template <class X>
  void enter_variant(X& x) {
    if constexpr (std::is_same_v<X, ast::DataType>) {
      normalise_character_spelling(x, t);
      normalise_binary_spelling(x, t);
      normalise_decimal_default(x, t);
    }
  }
  template <class T>
  void scalar(T&) {}
  template <class R>
  void record(R& v) {
    // A name the target reserves is always written quoted (see
    // quote_as_written).
    if constexpr (std::is_same_v<R, ast::Identifier>) {
      if (!t.keep_written_forms && !v.quoted && t.generator && is_reserved_word(*t.generator, v.name))
        quote_as_written(v, t);
    }
    if constexpr (std::is_same_v<R, ast::Select>) {
      if (!t.keep_written_forms) normalise_row_limit(v);
      if (!t.keep_written_forms && t.features && t.features->cross_join_sources) normalise_comma_sources(v);
      if (!t.keep_written_forms && t.features)
        normalise_one_row_table(v, t.features->from_dummy_table, t.one_row_table_named);
    }
    // A target that never writes AS before a source's alias quotes an alias
    // it would not read back bare (TEMP), as it quotes a reserved name.
    if constexpr (std::is_same_v<R, ast::TableRef> || std::is_same_v<R, ast::Subquery>) {
      if (!t.keep_written_forms && v.alias && !v.alias->quoted && t.dialect && t.features &&
          t.features->table_alias_never_as &&
          !reads_as_bare_alias(*t.dialect, v.alias->name, !v.column_aliases.empty())) {
        quote_as_written(*v.alias, t);
      }
    }
    R::fields(v, [&](FieldInfo fi, auto& member) {
      using M = std::remove_cvref_t<decltype(member)>;
      if constexpr (optional_of<M, std::string>()) {
        // A call's name as written is kept in the target's function-name
        // case, like the names of plain calls.
        if (!t.keep_written_forms && t.folds_call_names && !fi.is_positional() &&
            fi.name == "original_name" && member)
          upper(*member);
      }
      normalise_value(member, t);
    });
  }
};

template <class T>
void normalise_value(T& v, const Target& t) {
  Normalise visitor{t};
  ::tarnwick::detail::visit_shape(v, visitor);
}

template <Kind K>
void normalise_kind(Expression& e, const Target& t) {
  using R = typename ast::KindRecord<K>::type;
  if constexpr (!std::is_void_v<R>) normalise_value(e.get<K>(), t);
  if (t.keep_written_forms) return;
  // Function names are written in the target's function-name case, where
  // it folds them ([function name case]).
  if constexpr (std::is_same_v<R, ast::AggFunc>) {
    if (auto& name = e.get<K>().name; name && t.folds_call_names) upper(*name);
  }
  if constexpr (K == Kind::AggregateFunction) {
    if (t.folds_call_names) upper(e.get<K>().name);
  }
  // Where the target has no aggregate FILTER, COUNT's is written as a CASE
  // argument that counts the same rows: COUNT(*) FILTER (WHERE c) compares
  // as COUNT(CASE WHEN c THEN 1 END).
  if constexpr (K == Kind::Count) {
    if (t.features && t.features->aggregate_filter_as_case) normalise_count_filter(e.get<K>());
  }
  // A JSON path's arrow is the call it stands for only where the target
  // writes the arrows back or has that call ([JSON arrow]); elsewhere the
  // arrow is kept apart from the call, as a call of its own.
  if constexpr (K == Kind::JsonExtract || K == Kind::JsonExtractScalar) {
    auto& j = e.get<K>();
    const std::string_view call = K == Kind::JsonExtract ? "JSON_EXTRACT" : "JSON_EXTRACT_SCALAR";
    if (j.arrow_syntax && !t.json_arrows && !t.has_builtin(call)) {
      ast::Function arrow;
      arrow.name = K == Kind::JsonExtract ? "->" : "->>";
      arrow.args.push_back(std::move(j.this_));
      arrow.args.push_back(std::move(j.path));
      e = Expression::make<Kind::Function>(std::move(arrow));
      return;
    }
  }
  if constexpr (K == Kind::Function) {
    auto& call = e.get<K>();
    if (t.folds_call_names) upper(call.name);
    // DATETRUNC is the name T-SQL and ClickHouse write DATE_TRUNC under
    // (ClickHouse's dateTrunc, whose DATE_TRUNC is a case-insensitive alias).
    std::string folded = call.name;
    upper(folded);
    if ((folded == "DATETRUNC" || folded == "DATE_TRUNC") && call.qualified_name.empty())
      call.name = "DATE_TRUNC";
    if (!call.args.empty() && takes_date_part_first(call.name))
      normalise_date_part_argument(call.args.front());
    // Oracle writes DATE '...' as TO_DATE('...', 'YYYY-MM-DD').
    if (call.name == "TO_DATE" && call.args.size() == 2 && call.qualified_name.empty()) {
      const auto* text = string_literal_text(call.args[0]);
      const auto* format = string_literal_text(call.args[1]);
      if (text && format && *format == "YYYY-MM-DD") e = date_cast(*text);
    }
  }
  // Snowflake writes v:a.b as GET_PATH(v, 'a.b'), which reads back as a
  // plain call: one path only where the target has GET_PATH ([variant
  // path]).
  if constexpr (K == Kind::JSONExtract) {
    auto& j = e.get<K>();
    if (t.has_builtin("GET_PATH") && j.variant_extract && j.expressions.empty() && !j.only_json_types &&
        !j.json_query && !j.option && !j.quote && !j.on_condition && !j.requires_json) {
      ast::Function call;
      call.name = "GET_PATH";
      call.args.push_back(std::move(j.this_));
      call.args.push_back(std::move(j.expression));
      e = Expression::make<Kind::Function>(std::move(call));
      return;
    }
  }
  // A set operation without ALL removes duplicates whether or not DISTINCT
  // was written (some targets always write it) ([DISTINCT after a set
  // operator]). CORRESPONDING and BY NAME are compared as written: BY NAME
  // keeps the columns of either side (DuckDB), CORRESPONDING those of both.
  if constexpr (is_set_operation_kind(K)) {
    auto& op = e.get<K>();
    if (!op.all) op.distinct = false;
  }
  // SUBSTRING(x FROM s FOR n) and SUBSTRING(x, s, n) are one call; targets
  // write one form or the other ([SUBSTRING with FROM and FOR]).
  if constexpr (K == Kind::Substring) e.get<K>().from_for_syntax = false;
  // UPDATE t FROM s SET ... and UPDATE t SET ... FROM s update the same rows
  // (Teradata writes the sources first) ([sources of an UPDATE before SET]).
  if constexpr (K == Kind::Update) e.get<K>().from_before_set = false;
  // Where the target writes DATE_PART(part, x) as EXTRACT(part FROM x), or
  // EXTRACT as its DATEPART call, the two read back as one another: both
  // compare as the call ([date part call as EXTRACT]). Only the parts every
  // such target names alike count; a weekday's count differs between them.
  if constexpr (K == Kind::Extract) {
    if (t.features && (t.features->date_part_as_extract || t.features->date_parts_as_datepart_functions)) {
      if (const auto part = extract_part_name(e.get<K>().field)) {
        ast::Function call;
        call.name = "DATE_PART";
        ast::Var v;
        v.this_ = std::string(*part);
        call.args.push_back(Expression::make<Kind::Var>(std::move(v)));
        call.args.push_back(std::move(e.get<K>().this_));
        e = Expression::make<Kind::Function>(std::move(call));
        return;
      }
    }
  }
  // A DATE literal is written CAST('...' AS DATE) by most targets; a
  // TIMESTAMP or DATETIME literal compares as the CAST its target writes it
  // as, where it writes one ([TIMESTAMP literal as CAST]).
  if constexpr (K == Kind::Literal) {
    if (auto* d = std::get_if<ast::Literal::Date>(&e.get<K>().value)) {
      const std::string text = std::move(d->_0);
      e = date_cast(text);
    } else if (std::holds_alternative<ast::Literal::Timestamp>(e.get<K>().value) ||
               std::holds_alternative<ast::Literal::Datetime>(e.get<K>().value)) {
      if (std::optional<Expression> cast = literal_as_written_cast(e, t)) e = std::move(*cast);
    }
  }
  // Where the target writes MOD(a, b) as a % b, the call compares as the
  // operator ([MOD call as %]); the parentheses the writer puts around an
  // arithmetic operand only group it.
  if constexpr (K == Kind::ModFunc) {
    if (t.features && t.features->typed.mod_function_as_operator) {
      auto& call = e.get<K>();
      ast::BinaryOp op;
      op.left = std::move(call.this_);
      op.right = std::move(call.expression);
      e = Expression::make<Kind::Mod>(std::move(op));
    }
  }
  if constexpr (K == Kind::Mod || K == Kind::ModFunc) {
    if (e.is(Kind::Mod) && t.features && t.features->typed.mod_function_as_operator) {
      auto& op = e.get<Kind::Mod>();
      for (Expression* side : {&op.left, &op.right}) {
        auto* paren = side->template get_if<Kind::Paren>();
        if (!paren || !paren->trailing_comments.empty()) continue;
        Expression inner = std::move(paren->this_);
        *side = std::move(inner);
      }
    }
  }
  // POW(a, b) and a ^ b are written POWER(a, b), which reads back as a
  // plain call ([POW as POWER]).
  if constexpr (K == Kind::Power) {
    if (t.features && !t.features->typed.power_operator) {
      auto& power = e.get<K>();
      ast::Function call;
      call.name = "POWER";
      call.args.push_back(std::move(power.this_));
      call.args.push_back(std::move(power.expression));
      e = Expression::make<Kind::Function>(std::move(call));
      return;
    }
  }
  // Targets that write x IS NOT NULL as NOT x IS NULL read it back as a
  // NOT around the test: both are the negated test.
  if (t.features && t.features->negated_is_null == NegatedIsNullForm::Prefix) {
    if constexpr (K == Kind::IsNull) e.get<K>().postfix_form = false;
    if constexpr (K == Kind::Not) {
      if (auto* test = e.get<K>().this_.template get_if<Kind::IsNull>(); test && !test->not_) {
        ast::IsNull negated;
        negated.this_ = std::move(test->this_);
        negated.not_ = true;
        e = Expression::make<Kind::IsNull>(std::move(negated));
        return;
      }
    }
  }
  // Targets that write x NOT BETWEEN a AND b as NOT x BETWEEN a AND b read
  // it back as a NOT around the test ([NOT x BETWEEN]).
  if constexpr (K == Kind::Not) {
    if (t.features && t.features->not_between_prefix) {
      if (auto* test = e.get<K>().this_.template get_if<Kind::Between>(); test && !test->not_) {
        ast::Between negated = std::move(*test);
        negated.not_ = true;
        e = Expression::make<Kind::Between>(std::move(negated));
        return;
      }
    }
  }
  // Targets that write IF(c, a, b) as CASE WHEN c THEN a ELSE b END read it
  // back as that CASE ([IF as CASE]).
  if constexpr (K == Kind::IfFunc) {
    if (t.features && t.features->if_form == IfForm::CaseEmulation) {
      auto& call = e.get<K>();
      ast::Case c;
      c.whens.emplace_back(std::move(call.condition), std::move(call.true_value));
      c.else_ = std::move(call.false_value);
      e = Expression::make<Kind::Case>(std::move(c));
      return;
    }
  }
  // Targets without boolean literals write TRUE and FALSE as 1 and 0.
  if constexpr (K == Kind::Boolean) {
    if (t.features && t.features->boolean_as_digit) {
      const bool value = e.get<K>().value_;
      e = Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{value ? "1" : "0"}));
    }
  }
  // Targets that keep the unit inside the string write INTERVAL '7' DAY as
  // INTERVAL '7 DAY'.
  // Targets that take only a plain value after INTERVAL write an
  // expression there in parentheses, which group it and nothing more:
  // INTERVAL (n + 1) DAY compares as INTERVAL n + 1 DAY ([interval value in
  // parentheses]).
  if constexpr (K == Kind::Interval) {
    auto& interval = e.get<K>();
    while (interval.this_) {
      auto* paren = interval.this_->template get_if<Kind::Paren>();
      if (!paren || !paren->trailing_comments.empty()) break;
      Expression inner = std::move(paren->this_);
      *interval.this_ = std::move(inner);
    }
    if (!t.quoted_intervals || !interval.this_ || !interval.unit) return;
    auto* lit = interval.this_->template get_if<Kind::Literal>();
    auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
    const auto* simple = std::get_if<ast::IntervalUnitSpec::Simple>(&interval.unit->value);
    if (text && simple) {
      text->_0 += ' ';
      text->_0 += interval_unit_name(simple->unit);
      interval.unit.reset();
    }
  }
}

// Kind K's rule, where K is one of part `Part`'s.
template <Kind K, std::size_t Part>
void normalise_kind_in(Expression& e, const Target& t) {
  if constexpr (normalise_part_of(static_cast<std::size_t>(K)) == Part) normalise_kind<K>(e, t);
}

template <std::size_t Part>
void normalise_in(Expression& e, const Target& t) {
  switch (e.kind()) {
#define TW_KIND(number, Name, Record, STORAGE) \
  case Kind::Name:                             \
    normalise_kind_in<Kind::Name, Part>(e, t); \
    return;
#include "expressions/kinds.def"
#undef TW_KIND
  }
}

}  // namespace tarnwick::test_support::normalise_detail
