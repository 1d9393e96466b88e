// Regular-expression calls. Calls that keep how they were written in their
// source dialect (RegexOptions) can be written back only for HANA, in its
// keyword syntax; every other target refuses them. Calls without options
// are plain function calls.
#include <initializer_list>
#include <string_view>

#include "expressions/kind_traits.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/writers.h"

namespace tarnwick {

namespace {

using Opt = const std::optional<Expression>*;

// NAME(a, b, [c] ...): absent optional arguments are skipped.
Status plain_call(Generator& g, std::string_view name, std::initializer_list<const Expression*> required,
                  std::initializer_list<Opt> optional) {
  write_keyword(g, name);
  write_char(g, '(');
  bool first = true;
  for (const Expression* e : required) {
    if (!first) write(g, ", ");
    TW_CHECK(first ? generate_first_argument(g, *e) : generate_guarded(g, *e));
    first = false;
  }
  for (Opt o : optional) {
    if (!*o) continue;
    write(g, ", ");
    TW_CHECK(generate_guarded(g, **o));
  }
  write_char(g, ')');
  return {};
}

// The parts of a call in HANA's keyword syntax.
struct HanaSlots {
  const Expression* pattern = nullptr;
  const Expression* subject = nullptr;
  const Expression* flags = nullptr;
  const Expression* replacement = nullptr;
  const Expression* start = nullptr;
  const Expression* occurrence = nullptr;
  const Expression* group = nullptr;
};

const Expression* ptr(const std::optional<Expression>& e) { return e ? &*e : nullptr; }

Status clause(Generator& g, std::string_view word, const Expression* e) {
  if (!e) return {};
  write(g, word);
  return generate_guarded(g, *e);
}

Status write_hana(Generator& g, const ast::RegexOptions& o, const HanaSlots& s) {
  const bool operator_form = o.source_name == "LIKE_REGEXPR";
  if (operator_form) {
    TW_CHECK(generate_guarded(g, *s.subject));
    write(g, o.negated ? " NOT LIKE_REGEXPR " : " LIKE_REGEXPR ");
    TW_CHECK(generate_guarded(g, *s.pattern));
    TW_CHECK(clause(g, " FLAG ", s.flags));
  } else {
    TW_CHECK(write_sql_fragment(g, o.source_name));
    write_char(g, '(');
    if (o.position_after) write(g, *o.position_after ? "AFTER " : "START ");
    TW_CHECK(generate_guarded(g, *s.pattern));
    TW_CHECK(clause(g, " FLAG ", s.flags));
    write(g, " IN ");
    TW_CHECK(generate_guarded(g, *s.subject));
  }
  TW_CHECK(clause(g, " WITH ", s.replacement));
  TW_CHECK(clause(g, " FROM ", s.start));
  TW_CHECK(clause(g, " OCCURRENCE ", s.occurrence));
  TW_CHECK(clause(g, " GROUP ", s.group));
  if (!operator_form) write_char(g, ')');
  return {};
}

template <Kind K>
HanaSlots slots(const Rec<K>& r) {
  HanaSlots s;
  s.subject = &r.this_;
  const ast::RegexOptions& o = *r.options;
  if constexpr (K == Kind::RegexpLike) {
    s.pattern = &r.pattern;
    s.flags = ptr(r.flags);
  } else if constexpr (K == Kind::RegexpReplace) {
    s.pattern = &r.pattern;
    s.flags = ptr(r.flags);
    s.replacement = &r.replacement;
    s.start = ptr(o.start);
    s.occurrence = ptr(o.occurrence);
  } else if constexpr (K == Kind::RegexpExtract) {
    s.pattern = &r.pattern;
    s.flags = ptr(o.flags);
    s.start = ptr(o.start);
    s.occurrence = ptr(o.occurrence);
    s.group = ptr(r.group);
  } else if constexpr (K == Kind::RegexpInstr) {
    s.pattern = &r.expression;
    s.flags = ptr(r.parameters);
    s.start = ptr(r.position);
    s.occurrence = ptr(r.occurrence);
    s.group = ptr(r.group);
  } else {
    s.pattern = &r.expression;
    s.flags = ptr(r.parameters);
    s.start = ptr(r.position);
  }
  return s;
}

Status infix(Generator& g, const void* node, const Expression& left, std::string_view keyword,
             const Expression& right) {
  TW_CHECK(generate_leading_operand(g, node, left));
  write_space(g);
  write_keyword(g, keyword);
  write_space(g);
  return generate_guarded(g, right);
}

// An operand of ~, which binds as loosely as || and the bitwise operators
// and more loosely than arithmetic: one of those, or a comparison or a
// connector, is written in parentheses (s ~ ('^' || p)).
bool tilde_operand_wrapped(const Expression& e) {
  switch (e.kind()) {
    case Kind::Concat:
    case Kind::DPipe:
    case Kind::BitwiseAnd:
    case Kind::BitwiseOr:
    case Kind::BitwiseXor:
    case Kind::BitwiseLeftShift:
    case Kind::BitwiseRightShift:
      return true;
    default:
      break;
  }
  const int level = kind_precedence(e.kind());
  return level != 0 && level < kind_precedence(Kind::Add);
}

Status tilde_operand(Generator& g, const Expression& e) {
  const bool wrap = tilde_operand_wrapped(e);
  if (wrap) write_char(g, '(');
  TW_CHECK(generate_guarded(g, e));
  if (wrap) write_char(g, ')');
  return {};
}

// A case-sensitive match without source options: the target's operator or
// call where it has one for a match without flags, REGEXP_LIKE otherwise.
Status regexp_like(Generator& g, const Rec<Kind::RegexpLike>& r) {
  const RegexpLikeForm form = g.f().regexp_like_form;
  if (form == RegexpLikeForm::RegexpCall) return plain_call(g, "REGEXP", {&r.this_, &r.pattern}, {&r.flags});
  if (form == RegexpLikeForm::Matches)
    return plain_call(g, "REGEXP_MATCHES", {&r.this_, &r.pattern}, {&r.flags});
  if (!r.flags) {
    switch (form) {
      case RegexpLikeForm::Tilde:
        TW_CHECK(tilde_operand(g, r.this_));
        write(g, " ~ ");
        return tilde_operand(g, r.pattern);
      case RegexpLikeForm::MatchCall:
        write(g, "match(");
        TW_CHECK(generate_first_argument(g, r.this_));
        write(g, ", ");
        TW_CHECK(generate_guarded(g, r.pattern));
        write_char(g, ')');
        return {};
      case RegexpLikeForm::InfixKeyword:
        return infix(g, &r, r.this_, "REGEXP_LIKE", r.pattern);
      case RegexpLikeForm::Rlike:
        return infix(g, &r, r.this_, "RLIKE", r.pattern);
      case RegexpLikeForm::InfixRegexp:
        // Where REGEXP is no built-in (SQLite's operator calls the regexp()
        // function the application defines), a match copied from another
        // dialect is reported as REGEXP_LIKE would be; one read in the
        // target itself is written back as it was.
        if (!has_builtin_name(g.f().builtin_function_names, "regexp"))
          TW_CHECK(check_typed_call(g, "REGEXP_LIKE"));
        return infix(g, &r, r.this_, "REGEXP", r.pattern);
      case RegexpLikeForm::Call:
      case RegexpLikeForm::RegexpCall:
      case RegexpLikeForm::Matches:
        break;
    }
  }
  TW_CHECK(check_typed_call(g, "REGEXP_LIKE"));
  return plain_call(g, "REGEXP_LIKE", {&r.this_, &r.pattern}, {&r.flags});
}

// The name a regular-expression kind is called by.
template <Kind K>
constexpr std::string_view kind_call_name() {
  if constexpr (K == Kind::RegexpReplace) return "REGEXP_REPLACE";
  if constexpr (K == Kind::RegexpExtract) return "REGEXP_EXTRACT";
  if constexpr (K == Kind::RegexpInstr) return "REGEXP_INSTR";
  if constexpr (K == Kind::RegexpCount) return "REGEXP_COUNT";
  return "REGEXP_LIKE";
}

template <Kind K>
Status regexp(Generator& g, const Rec<K>& r) {
  if (r.options) {
    if (!g.f().regexp_options_and_error_clauses) {
      return unsupported_for_dialect_error(
          g, "Regular-expression source semantics have no verified target mapping");
    }
    return write_hana(g, *r.options, slots<K>(r));
  }
  // The calls by their own names, the same for every target.
  if constexpr (K != Kind::RegexpLike) TW_CHECK(check_typed_call(g, kind_call_name<K>()));
  if constexpr (K == Kind::RegexpReplace) {
    return plain_call(g, "REGEXP_REPLACE", {&r.this_, &r.pattern, &r.replacement}, {&r.flags});
  } else if constexpr (K == Kind::RegexpExtract) {
    return plain_call(g, "REGEXP_EXTRACT", {&r.this_, &r.pattern}, {&r.group});
  } else if constexpr (K == Kind::RegexpInstr) {
    return plain_call(g, "REGEXP_INSTR", {&r.this_, &r.expression},
                      {&r.position, &r.occurrence, &r.option, &r.parameters, &r.group});
  } else if constexpr (K == Kind::RegexpCount) {
    return plain_call(g, "REGEXP_COUNT", {&r.this_, &r.expression}, {&r.position, &r.parameters});
  } else {
    return regexp_like(g, r);
  }
}

// The pattern anchored to match the whole text: '^(?:p)$', folded into one
// string where the pattern is a plain string.
Expression anchored_pattern(const Expression& pattern) {
  if (const auto* lit = pattern.get_if<Kind::Literal>()) {
    if (const auto* text = lit->get_if<ast::Literal::String>()) {
      return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{"^(?:" + text->_0 + ")$"}));
    }
  }
  const auto string = [](std::string_view s) {
    return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{std::string(s)}));
  };
  Rec<Kind::Concat> inner;
  inner.left = string("^(?:");
  inner.right = pattern;
  Rec<Kind::Concat> outer;
  outer.left = Expression::make<Kind::Concat>(std::move(inner));
  outer.right = string(")$");
  Rec<Kind::Paren> paren;
  paren.this_ = Expression::make<Kind::Concat>(std::move(outer));
  return Expression::make<Kind::Paren>(std::move(paren));
}

}  // namespace

// A match of the whole text: REGEXP_FULL_MATCH where the target has it,
// else the target's match over the anchored pattern.
TW_WRITER(RegexpFullMatch) {
  if (g.f().regexp_like_form == RegexpLikeForm::Matches) {
    write_keyword(g, "REGEXP_FULL_MATCH");
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, n.this_));
    write(g, ", ");
    TW_CHECK(generate_guarded(g, n.expression));
    for (const Expression& option : n.options) {
      write(g, ", ");
      TW_CHECK(generate_guarded(g, option));
    }
    write_char(g, ')');
    return {};
  }
  if (!n.options.empty()) {
    return unsupported_for_dialect_error(g, "REGEXP_FULL_MATCH with options");
  }
  Rec<Kind::RegexpLike> like;
  like.this_ = n.this_;
  like.pattern = anchored_pattern(n.expression);
  return regexp_like(g, like);
}

TW_WRITER(RegexpLike) { return regexp<Kind::RegexpLike>(g, n); }
TW_WRITER(RegexpReplace) { return regexp<Kind::RegexpReplace>(g, n); }
TW_WRITER(RegexpExtract) { return regexp<Kind::RegexpExtract>(g, n); }
TW_WRITER(RegexpInstr) { return regexp<Kind::RegexpInstr>(g, n); }
TW_WRITER(RegexpCount) { return regexp<Kind::RegexpCount>(g, n); }

}  // namespace tarnwick
