// Row limits: constant folding of counts, unbounded limits, the FETCH FIRST
// form, OFFSET, LIMIT options and the LIMIT / OFFSET tail of set operations.
#include <string>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/queries/queries.h"
#include "stack.h"
#include "text.h"

namespace tarnwick {

namespace {

// The FetchFirst style alone is not enough: a target with fetch_next_apply_and_option_forms is
// excluded here even when its style says FetchFirst. The offset, set operation and subquery
// writers all ask this function, so they agree on the form.
bool fetch_style(const Generator& g) {
  return g.s().limit_style == LimitStyle::FetchFirst && !g.f().fetch_next_apply_and_option_forms;
}

// Optional sign and decimal digits, inside the signed 64-bit range.
std::optional<std::int64_t> parse_int64(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Catches both empty text and a lone sign, which would otherwise parse as zero.
  if (text.empty()) return std::nullopt;
  // Accumulate negatively so that the smallest value parses too.
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // For "42" the value goes 0, -4, -42 and is negated at the end. Text such as "1.5" or "1e3"
    // stops at its first non-digit and gives no value.
    if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, c - '0', &value)) {
      return std::nullopt;
    }
  }
  if (negative) return value;
  // 9223372036854775808 without a minus sign reaches INT64_MIN here, and negating that would
  // overflow, so it is rejected.
  if (value == INT64_MIN) return std::nullopt;
  return -value;
}

bool word_is_all(std::string_view text) { return word_equal(text, "all"); }

// Writes the computed number when folding is on and the whole count is constant, so 5 + 5 becomes
// 10. In every other case the expression is generated as it stands.
Status write_folded_or_expression(Generator& g, const Expression& count) {
  if (g.s().fold_constant_limit) {
    if (auto value = eval_integer_constant(count)) {
      write(g, std::to_string(*value));
      return {};
    }
  }
  return generate_guarded(g, count);
}

}  // namespace

std::optional<std::int64_t> eval_integer_constant(const Expression& e) {
  // Folding recurses only through parentheses and arithmetic; a deep chain
  // of those continues on a fresh stack segment like every other walk.
  return stack::grow_stack([&]() -> std::optional<std::int64_t> {
    switch (e.kind()) {
      case Kind::Literal: {
        const auto* n = std::get_if<ast::Literal::Number>(&e.get<Kind::Literal>().value);
        // Only number literals fold; a string holding digits does not.
        if (!n) return std::nullopt;
        return parse_int64(n->_0);
      }
      case Kind::Paren:
        // Parentheses vanish in the fold: (2 + 3) * 4 evaluates the inner sum to 5 and the product
        // to 20.
        return eval_integer_constant(e.get<Kind::Paren>().this_);
      case Kind::Add:
      case Kind::Sub:
      case Kind::Mul:
      case Kind::Div: {
        // The four operators share one record.
        const ast::BinaryOp& op = e.is(Kind::Add)   ? e.get<Kind::Add>()
                                  : e.is(Kind::Sub) ? e.get<Kind::Sub>()
                                  : e.is(Kind::Mul) ? e.get<Kind::Mul>()
                                                    : e.get<Kind::Div>();
        // Either side failing ends the whole fold, so 10 + x is never partly reduced.
        const auto l = eval_integer_constant(op.left);
        if (!l) return std::nullopt;
        const auto r = eval_integer_constant(op.right);
        if (!r) return std::nullopt;
        std::int64_t out = 0;
        // A result outside 64 bits is left unfolded rather than wrapped, so
        // the written limit always means what the query said.
        switch (e.kind()) {
          case Kind::Add:
            if (__builtin_add_overflow(*l, *r, &out)) return std::nullopt;
            return out;
          case Kind::Sub:
            if (__builtin_sub_overflow(*l, *r, &out)) return std::nullopt;
            return out;
          case Kind::Mul:
            if (__builtin_mul_overflow(*l, *r, &out)) return std::nullopt;
            return out;
          default:
            // Division by zero and INT64_MIN / -1, the one quotient that overflows, are undefined
            // in C++ and must be ruled out before dividing.
            if (*r == 0 || (*l == INT64_MIN && *r == -1)) return std::nullopt;
            return *l / *r;
        }
      }
      default:
        return std::nullopt;
    }
  });
}

// Recognizes NULL and the word ALL, after removing any number of parentheses. ALL is accepted as
// an identifier, a column or a variable, since the tree can hold the bare word as any of these.
bool is_unbounded_limit(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<Kind::Paren>()) x = &p->this_;
  switch (x->kind()) {
    case Kind::Null:
      return true;
    case Kind::Identifier:
      return word_is_all(x->get<Kind::Identifier>().name);
    case Kind::Column: {
      const auto& c = x->get<Kind::Column>();
      // With a table in front, as in t.all, the name is a real column reference and not the
      // keyword.
      return !c.table && word_is_all(c.name.name);
    }
    case Kind::Var:
      return word_is_all(x->get<Kind::Var>().this_);
    default:
      return false;
  }
}

// Succeeds without output when there is no percentage or the target takes one. Otherwise the
// status of the note decides whether the caller goes on.
Status check_percent_limit(Generator& g, bool percent) {
  if (percent && !g.f().percent_row_limits) {
    return note_unsupported(g, "Target dialect does not support percentage row limits");
  }
  return {};
}

Status generate_limit_value(Generator& g, const Expression& count) {
  return write_folded_or_expression(g, count);
}

// A FETCH without a count means one row, so the 1 is written out.
Status generate_fetch_count(Generator& g, const std::optional<Expression>& count) {
  if (!count) {
    write_char(g, '1');
    return {};
  }
  return write_folded_or_expression(g, *count);
}

// Writes no leading separator, so the caller must have put a space or newline first. A count of 10
// with both flags gives FETCH FIRST 10 PERCENT ROWS WITH TIES.
Status generate_limit_as_fetch(Generator& g, const Expression& count, bool percent, bool with_ties) {
  write_keyword(g, "FETCH FIRST");
  write_space(g);
  TW_CHECK(write_folded_or_expression(g, count));
  if (percent) {
    write_space(g);
    write_keyword(g, "PERCENT");
  }
  write_space(g);
  write_keyword(g, with_ties ? "ROWS WITH TIES" : "ROWS ONLY");
  return {};
}

// Each keyword carries its own leading space because the options are appended to a count already
// written. ONLY appears just with ROWS, while WITH TIES can stand without it; with no flag set
// nothing is written.
Status generate_limit_options(Generator& g, const Rec<Kind::LimitOptions>& options) {
  if (options.percent) write_keyword(g, " PERCENT");
  if (options.rows) {
    write_keyword(g, " ROWS");
    write_keyword(g, options.with_ties ? " WITH TIES" : " ONLY");
  } else if (options.with_ties) {
    write_keyword(g, " WITH TIES");
  }
  return {};
}

Status generate_offset(Generator& g, const Rec<Kind::Offset>& offset) {
  write_keyword(g, "OFFSET");
  write_space(g);
  TW_CHECK(generate_guarded(g, offset.this_));
  // ROWS needs both a node that asks for it, where an unset flag counts as no, and a target form
  // that reads it.
  if (offset.rows.value_or(false) && (g.f().fetch_next_apply_and_option_forms || fetch_style(g))) {
    write_space(g);
    write_keyword(g, "ROWS");
  }
  return {};
}

namespace {

// Does nothing without an offset, so the caller can use it before or after the limit without
// testing first.
Status write_set_operation_offset(Generator& g, const std::optional<Expression>& offset, bool rows) {
  if (!offset) return {};
  if (g.pretty()) {
    write_newline(g);
  } else {
    write_space(g);
  }
  write_keyword(g, "OFFSET");
  write_space(g);
  TW_CHECK(write_folded_or_expression(g, *offset));
  if (rows) {
    write_space(g);
    write_keyword(g, "ROWS");
  }
  return {};
}

}  // namespace

// The limit may be a Limit node, a Fetch node or a bare count. The position of OFFSET is settled
// first, because some forms need it ahead of the row count and others after it.
Status generate_set_operation_limit(Generator& g, const std::optional<Expression>& limit,
                                    const std::optional<Expression>& offset) {
  bool offset_first = false;
  bool offset_rows = false;
  if (limit && limit->is(Kind::Fetch)) {
    const auto& fetch = limit->get<Kind::Fetch>();
    // WITH TIES rules out the LIMIT treatment whatever the target's flags say. Otherwise plain and
    // percentage counts each have their own flag.
    const bool as_limit = !fetch.with_ties && ((!fetch.percent && g.f().fetch_as_limit) ||
                                               (fetch.percent && g.f().percent_fetch_as_limit));
    // In the FETCH form the offset goes first and takes ROWS. Treated as a LIMIT, it takes no ROWS
    // and its place follows offset_before_limit.
    offset_first = !as_limit || g.f().offset_before_limit;
    offset_rows = !as_limit;
  } else if (fetch_style(g)) {
    offset_first = offset_rows = true;
  } else if (g.f().offset_before_limit) {
    offset_first = true;
  }
  if (offset_first) TW_CHECK(write_set_operation_offset(g, offset, offset_rows));
  if (limit) {
    const Expression* count = limit.operator->();
    // Looks inside a Limit node so that the unbounded test sees the count and not the wrapper.
    if (const auto* l = limit->get_if<Kind::Limit>()) count = &l->this_;
    // FETCH FIRST has no way to say ALL, and leaving the clause out already returns every row. The
    // offset is unaffected.
    const bool skipped = fetch_style(g) && !limit->is(Kind::Fetch) && is_unbounded_limit(*count);
    if (!skipped) {
      if (g.pretty()) {
        write_newline(g);
      } else {
        write_space(g);
      }
      if (limit->is(Kind::Limit) || limit->is(Kind::Fetch)) {
        TW_CHECK(generate_guarded(g, *limit));
      } else if (fetch_style(g)) {
        TW_CHECK(generate_limit_as_fetch(g, *limit, false, false));
      } else {
        write_keyword(g, "LIMIT");
        write_space(g);
        TW_CHECK(write_folded_or_expression(g, *limit));
      }
    }
  }
  if (offset && !limit && g.f().offset_without_limit_refused)
    TW_CHECK(report_unsupported(g, "OFFSET without LIMIT"));
  // Applies only when OFFSET comes last and stands alone; an empty offset_only_limit means that no
  // filler count is written.
  if (!offset_first && offset && !limit && !g.f().offset_only_limit.empty()) {
    // The target reads OFFSET only after a LIMIT: the largest count it takes.
    write_space(g);
    write_keyword(g, "LIMIT");
    write_space(g);
    write(g, g.f().offset_only_limit);
  }
  if (!offset_first) TW_CHECK(write_set_operation_offset(g, offset, false));
  return {};
}

}  // namespace tarnwick

namespace tarnwick {

// Writes the tail on one line, separated by spaces. The LIMIT style gives LIMIT then OFFSET; the
// fetch style gives OFFSET n ROWS then FETCH FIRST, which is why the limit is handled at two
// places, each guarded by the same flag.
Status generate_subquery_limit_offset(Generator& g, const Rec<Kind::Subquery>& s) {
  if (s.limit) TW_CHECK(check_percent_limit(g, s.limit->percent));
  const bool fetch = fetch_style(g);
  if (s.limit && !fetch) {
    write_space(g);
    write_keyword(g, "LIMIT");
    write_space(g);
    TW_CHECK(generate_guarded(g, s.limit->this_));
    if (s.limit->percent) {
      write_space(g);
      write_keyword(g, "PERCENT");
    }
  }
  if (s.offset && !s.limit && g.f().offset_without_limit_refused)
    TW_CHECK(report_unsupported(g, "OFFSET without LIMIT"));
  if (s.offset && !s.limit && !fetch && !g.f().offset_only_limit.empty()) {
    write_space(g);
    write_keyword(g, "LIMIT");
    write_space(g);
    write(g, g.f().offset_only_limit);
  }
  if (s.offset) {
    write_space(g);
    write_keyword(g, "OFFSET");
    write_space(g);
    TW_CHECK(generate_guarded(g, s.offset->this_));
    if (fetch) {
      write_space(g);
      write_keyword(g, "ROWS");
    }
  }
  // Comes after the offset because FETCH must follow it. An unbounded limit is dropped, since
  // having no FETCH clause already means all rows.
  if (fetch && s.limit && !is_unbounded_limit(s.limit->this_)) {
    write_space(g);
    TW_CHECK(generate_limit_as_fetch(g, s.limit->this_, s.limit->percent, false));
  }
  return {};
}

}  // namespace tarnwick
