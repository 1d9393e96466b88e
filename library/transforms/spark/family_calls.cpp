// The lookup of the family call tables and the rules of Hive's rows, the
// root of the tables; Spark's own rules are in function_calls.cpp.
#include "transforms/spark/family_calls.h"

#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/shared/name_lookup.h"
#include "tree/build.h"

namespace tarnwick::spark {

// A rule takes precedence over a rename and gets the call whatever its argument count; `least` and
// `most` bound renames alone. Hive's LOG row, bounded 1 to 1, turns LOG(x) into LN(x) and leaves
// LOG(b, x) as it is.
Result<Expression> rewrite_family_call(std::span<const FamilyCall> rows, Expression call) {
  ast::Function& f = call.get<Kind::Function>();
  const UpperKey name(f.name);
  const FamilyCall* row = find_keyed_row(rows, name.view());
  if (!row) return call;
  if (row->rule) return row->rule(std::move(call));
  const std::size_t n = f.args.size();
  if (n < row->least || n > row->most) return call;
  return rename_call(row->to, std::move(f));
}

namespace calls {

namespace {

using K = Kind;

// Precondition of the rules that read the call: it is a `Function` node, as `rewrite_family_call`
// has established before handing it over.
ast::Function& record(Expression& call) { return call.get<K::Function>(); }
std::size_t count(Expression& call) { return record(call).args.size(); }

}  // namespace

// Shared by IFNULL, ISNULL and NVL; with another count, such as ISNULL(x), the call keeps its own
// name.
Result<Expression> coalesce(Expression call) {
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  return make_coalesce(std::move(a[0]), std::move(a[1]));
}

Result<Expression> current_timestamp(Expression) { return current_timestamp_node(); }
Result<Expression> current_date(Expression) { return Expression::unit(K::CurrentDate); }
// The `spark::` qualifier reaches the shared builder; unqualified, the name would find this rule
// instead.
Result<Expression> unseeded_rand(Expression) { return spark::unseeded_rand(); }

Result<Expression> length(Expression call) {
  if (count(call) != 1) return call;
  return make_length(std::move(record(call).args[0]));
}

Result<Expression> ceil(Expression call) {
  if (count(call) != 1) return call;
  return ceil_of(std::move(record(call).args[0]));
}

// INSTR(s, sub) searches `s` for `sub`; LOCATE takes the text searched for
// first.
Result<Expression> instr(Expression call) {
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  std::swap(a[0], a[1]);
  return make_named_function("LOCATE", std::move(a));
}

// The substring already comes first here, so unlike `instr` the arguments keep their order.
Result<Expression> position(Expression call) {
  if (count(call) != 2) return call;
  return make_named_function("LOCATE", std::move(record(call).args));
}

Result<Expression> strpos(Expression call) { return strpos_as_locate(std::move(call)); }
Result<Expression> charindex(Expression call) { return charindex_as_locate(std::move(call)); }
// Hive has no REGEXP_EXTRACT_ALL: an occurrence other than 1 is reported.
Result<Expression> regexp_substr(Expression call) {
  return regexp_substr_as_extract(std::move(call), false, "hive");
}
Result<Expression> date_part(Expression call) { return date_part_as_extract(std::move(call)); }

// Hive's REGEXP_REPLACE takes three arguments and replaces every match.
Result<Expression> regexp_replace_three(Expression call) {
  return regexp_replace_trimmed(std::move(call), 3, "hive");
}

Result<Expression> date_sub(Expression call) {
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  Expression amount = std::move(a[1]);
  // Parentheses make the factor apply to the whole amount: DATE_SUB(d, n + 1) gives DATE_ADD(d, (n
  // + 1) * -1), where n + 1 * -1 would negate just the 1. Literals, identifiers and columns need
  // none, so 7 becomes 7 * -1.
  if (!amount.is(K::Literal) && !amount.is(K::Identifier) && !amount.is(K::Column))
    amount = make_paren(std::move(amount));
  a[1] = make_binary<K::Mul>(std::move(amount), make_number_literal("-1"));
  return make_named_function("DATE_ADD", std::move(a));
}

// TRUNC takes the date first.
Result<Expression> date_trunc(Expression call) {
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  // DATE_TRUNC('month', d) becomes TRUNC(d, 'month').
  std::swap(a[0], a[1]);
  return make_named_function("TRUNC", std::move(a));
}

// A cast has no place for a format, so TO_TIMESTAMP(x, format) stays a call.
Result<Expression> to_timestamp(Expression call) {
  if (count(call) != 1) return call;
  ast::Cast cast;
  cast.this_ = std::move(record(call).args[0]);
  cast.to = ast::DataType(ast::DataType::Timestamp{});
  return make_cast_node(std::move(cast));
}

Result<Expression> concat_ws_aggregate(Expression call) {
  if (count(call) == 0) return call;
  const UpperKey name(record(call).name);
  // Read before the arguments are moved out of the record on the next line.
  const bool distinct = call_distinct(call);
  return concat_ws_of_collected(name.view(), std::move(record(call).args), distinct);
}

}  // namespace calls

}  // namespace tarnwick::spark
