/*
 * Builds small syntax-tree nodes for SQL: each builder fills a record, moves its arguments into it
 * and wraps it as an expression of one kind. Larger shapes are put together from the smaller
 * builders, so names go through the identifier builder and most calls through the function
 * builder. Arguments taken by value are consumed, and an expression needed twice must be copied
 * before its last use. Nothing here checks names, number text or operand kinds. The builders share
 * no mutable state; the one table, from kind number to binary builder, is constant.
 */
#include "tree/build.h"

#include "tree/row_limits.h"

#include <array>
#include <type_traits>

#include "expressions/nodes/common/var_arg_func.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"

namespace tarnwick {

// ------------------------------------------------------------ names

ast::Identifier make_identifier(std::string name) {
  ast::Identifier id;
  id.name = std::move(name);
  return id;
}

// The name is stored exactly as given, with no quote marks or escapes added; quoting is only the
// flag beside it.
ast::Identifier make_quoted_identifier(std::string name) {
  ast::Identifier id;
  id.name = std::move(name);
  id.quoted = true;
  return id;
}

Expression make_identifier_expression(std::string name) {
  return Expression::make<Kind::Identifier>(make_identifier(std::move(name)));
}

Expression make_month_identifier() { return make_identifier_expression("month"); }

Expression make_column(std::string name) {
  ast::Column c;
  c.name = make_identifier(std::move(name));
  return Expression::make<Kind::Column>(std::move(c));
}

Expression make_qualified_column(std::string table, std::string column) {
  ast::Column c;
  c.name = make_identifier(std::move(column));
  c.table = make_identifier(std::move(table));
  return Expression::make<Kind::Column>(std::move(c));
}

// The two cases differ in kind: without a table the result is an `Identifier` node, not a
// `Column`, so code that looks for columns does not match it. A table that is present but empty
// still counts as a table and gives a `Column`.
Expression make_column_reference(std::string name, std::optional<std::string> table) {
  if (!table) return make_identifier_expression(std::move(name));
  return make_qualified_column(std::move(*table), std::move(name));
}

// ------------------------------------------------------------ values

Expression make_string_literal(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{std::move(text)}));
}

// The text is neither parsed nor normalized, so the spelling survives: "1000000.0" keeps its
// decimal point.
Expression make_number_literal(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{std::move(text)}));
}

// `std::to_string` on the unsigned type keeps values above the signed 64-bit maximum, which the
// signed overload below would turn negative. Its result is a string, so the call picks the text
// overload.
Expression make_unsigned_number_literal(std::uint64_t n) { return make_number_literal(std::to_string(n)); }

Expression make_number_literal(std::int64_t value) { return make_number_literal(std::to_string(value)); }

// Gives a node of kind `Coalesce`, unlike a `Function` call that merely has the name COALESCE,
// which the CHAR builder below makes. Code that matches on the kind sees only the former.
Expression make_coalesce(std::vector<Expression> expressions) {
  ast::VarArgFunc v;
  v.expressions = std::move(expressions);
  return Expression::make<Kind::Coalesce>(std::move(v));
}

Expression make_coalesce(Expression first, Expression second) {
  return make_coalesce(make_expression_list(std::move(first), std::move(second)));
}

// For the name CHAR and the codes 65, x, 66 the result is CHAR(65) || COALESCE(CHAR(x), '') ||
// CHAR(66). The wrapping matters because || with a NULL operand commonly gives NULL, so one NULL
// code would lose the whole text.
Expression make_char_codes_joined(std::string_view name, std::vector<Expression> codes) {
  std::optional<Expression> text;
  for (Expression& code : codes) {
    const auto* lit = code.get_if<Kind::Literal>();
    // Must be settled before `code` is moved into the call: `lit` points into the node of `code`
    // and must not be read after that.
    const bool number = lit && lit->get_if<ast::Literal::Number>();
    Expression one = make_named_function(name, make_expression_list(std::move(code)));
    if (!number)
      one = make_named_function("COALESCE", make_expression_list(std::move(one), make_string_literal("")));
    // The first call becomes the text itself, so a single code gets no ||. Later calls go on the
    // right, which nests the tree to the left: (a || b) || c.
    if (!text) {
      text = std::move(one);
      continue;
    }
    text = make_dpipe(std::move(*text), std::move(one));
  }
  // Relies on at least one code: with an empty list `text` was never set and there is nothing to
  // dereference.
  return std::move(*text);
}

Expression make_boolean(bool value) {
  ast::Boolean b;
  b.value_ = value;
  return Expression::make<Kind::Boolean>(std::move(b));
}

Expression make_var(std::string text) {
  ast::Var v;
  v.this_ = std::move(text);
  return Expression::make<Kind::Var>(std::move(v));
}

Expression make_command(std::string text) {
  ast::Command c;
  c.this_ = std::move(text);
  return Expression::make<Kind::Command>(std::move(c));
}

// ------------------------------------------------------------ calls

ast::Function make_function(std::string name, std::vector<Expression> args) {
  ast::Function f;
  f.name = std::move(name);
  f.args = std::move(args);
  return f;
}

Expression make_function_expression(std::string name, std::vector<Expression> args) {
  return Expression::make<Kind::Function>(make_function(std::move(name), std::move(args)));
}

// DISTINCT and FILTER are fields of the record, not wrapper nodes; an absent `filter` leaves the
// call without a FILTER clause.
Expression make_aggregate_function_node(std::string_view name, std::vector<Expression> args, bool distinct,
                                        std::optional<Expression> filter) {
  ast::AggregateFunction a;
  a.name = std::string(name);
  a.args = std::move(args);
  a.distinct = distinct;
  a.filter = std::move(filter);
  return Expression::make<Kind::AggregateFunction>(std::move(a));
}

Expression make_qualified_function_call(std::vector<ast::Identifier> parts, std::vector<Expression> args) {
  ast::Function f;
  // The parts `db` and `f` give the name "db.f"; the separator comes before every part but the
  // first, so one part has no dot. The joined name drops the quoted flags, which survive only in
  // `qualified_name`. The loop must run before `parts` is moved there.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) f.name += '.';
    f.name += parts[i].name;
  }
  f.qualified_name = std::move(parts);
  f.args = std::move(args);
  return Expression::make<Kind::Function>(std::move(f));
}

Expression make_factorial_call(Expression operand) {
  std::vector<Expression> args;
  args.push_back(std::move(operand));
  return make_function_expression("FACTORIAL", std::move(args));
}

Expression make_now64_call(Expression precision, std::vector<std::string> trailing_comments) {
  std::vector<Expression> args;
  args.push_back(std::move(precision));
  Expression call = make_function_expression("now64", std::move(args));
  // Reading the node as a `Function` is valid because the builder just above makes no other kind.
  call.get<Kind::Function>().trailing_comments = std::move(trailing_comments);
  return call;
}

Expression make_to_time64_call(Expression precision, std::vector<std::string> trailing_comments) {
  std::vector<Expression> args;
  // `precision` is copied into the inner call and moved only into the outer one; swapping the two
  // would hand the inner call a moved-from expression. The inner call gets no comments, so they
  // appear once, on the outer call. Precision 3 gives toTime64(now64(3), 3).
  args.push_back(make_now64_call(precision, {}));
  args.push_back(std::move(precision));
  Expression call = make_function_expression("toTime64", std::move(args));
  call.get<Kind::Function>().trailing_comments = std::move(trailing_comments);
  return call;
}

// ------------------------------------------------------------ operators

namespace {

using BinaryMaker = Expression (*)(Expression, Expression);

// The choice is made at compile time because `make_binary<K>` compiles only for records with
// `left` and `right`. The other branch is discarded, so every kind can be listed in the table.
template <Kind K>
constexpr BinaryMaker binary_maker() {
  if constexpr (std::is_same_v<typename ast::KindRecord<K>::type, ast::BinaryOp>) {
    return &make_binary<K>;
  } else {
    return nullptr;
  }
}

// The builder of each binary-operator kind, by kind number (null for the
// other kinds), from the generated kind list.
constexpr std::array<BinaryMaker, kKindCount> kBinaryMakers = {
#define TW_KIND(number, Name, Record, STORAGE) binary_maker<Kind::Name>(),
#include "expressions/kinds.def"
#undef TW_KIND
};

}  // namespace

Expression make_binary(Kind kind, Expression left, Expression right) {
  // The index is the kind's number, so the entries of the kind list must stand in the order of
  // those numbers, and `kind` must be below `kKindCount`, as the access is unchecked.
  const BinaryMaker maker = kBinaryMakers[static_cast<std::size_t>(kind)];
  // The fallback is silent: `Kind::DPipe` passed here yields left = right, not a concatenation, so
  // a caller must pass a kind with a binary-operator record.
  return maker ? maker(std::move(left), std::move(right))
               : make_binary<Kind::Eq>(std::move(left), std::move(right));
}

// No `Paren` is put around operands, here or in `make_and`. The comment lists stay empty, so a
// chain of one connector built this way counts as a single level in the depth measure.
Expression make_or(Expression left, Expression right) {
  return make_binary<Kind::Or>(std::move(left), std::move(right));
}

Expression make_and(Expression left, Expression right) {
  return make_binary<Kind::And>(std::move(left), std::move(right));
}

Expression make_in(Expression e, std::vector<Expression> list) {
  ast::In in;
  in.this_ = std::move(e);
  in.expressions = std::move(list);
  return Expression::make<Kind::In>(std::move(in));
}

// The negation is a field of an `In` node, not a `Not` around it. Kind sets therefore cannot tell
// it from IN; a rewrite that keeps tree facts known has to add `kNegatedInForm`.
Expression make_not_in(Expression e, std::vector<Expression> list) {
  ast::In in;
  in.this_ = std::move(e);
  in.expressions = std::move(list);
  in.not_ = true;
  return Expression::make<Kind::In>(std::move(in));
}

Expression make_at_time_zone(Expression e, Expression zone) {
  ast::AtTimeZone node;
  node.this_ = std::move(e);
  node.zone = std::move(zone);
  return Expression::make<Kind::AtTimeZone>(std::move(node));
}

// ------------------------------------------------------------ other forms

Expression make_alias(Expression e, std::string alias) {
  ast::Alias a;
  a.this_ = std::move(e);
  a.alias = make_identifier(std::move(alias));
  return Expression::make<Kind::Alias>(std::move(a));
}

Expression make_concat_ws(Expression separator, std::vector<Expression> list) {
  ast::ConcatWs c;
  c.separator = std::move(separator);
  c.expressions = std::move(list);
  return Expression::make<Kind::ConcatWs>(std::move(c));
}

// The name is a list of parts and receives exactly one, so a dot inside `name` stays part of that
// single identifier.
Expression make_create_schema(std::string name) {
  ast::CreateSchema s;
  s.name.push_back(make_identifier(std::move(name)));
  return Expression::make<Kind::CreateSchema>(std::move(s));
}

Expression make_integer_cast(Expression e) {
  ast::DataType::Int type;
  type.integer_spelling = true;
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = ast::DataType{type};
  return Expression::make<Kind::Cast>(std::move(c));
}

Expression make_cast_node(ast::Cast payload) { return Expression::make<Kind::Cast>(std::move(payload)); }
Expression make_try_cast_node(ast::Cast payload) {
  return Expression::make<Kind::TryCast>(std::move(payload));
}
Expression make_safe_cast_node(ast::Cast payload) {
  return Expression::make<Kind::SafeCast>(std::move(payload));
}
Expression make_like_node(ast::LikeOp payload) { return Expression::make<Kind::Like>(std::move(payload)); }
Expression make_ilike_node(ast::LikeOp payload) { return Expression::make<Kind::ILike>(std::move(payload)); }

// At most one part is set, and no limit leaves both empty. A `Limit` or `Fetch` node gives up its
// record as it is; any other expression, such as a bare 10, is taken as the row count and wrapped
// in a new `Limit`.
LimitAndFetch limit_and_fetch_parts(std::optional<Expression> limit) {
  LimitAndFetch parts;
  if (!limit) return parts;
  if (auto* l = limit->get_if<Kind::Limit>()) {
    parts.limit = std::move(*l);
  } else if (auto* f = limit->get_if<Kind::Fetch>()) {
    parts.fetch = std::move(*f);
  } else {
    parts.limit.emplace();
    parts.limit->this_ = std::move(*limit);
  }
  return parts;
}

// Builds ORDER BY (SELECT NULL) from the inside out. The key is the same for every row, so it
// fills the place of an ORDER BY without asking for any particular order.
ast::OrderBy from_select_null() {
  ast::Select select;
  select.expressions.push_back(Expression::unit(Kind::Null));
  ast::Subquery subquery;
  subquery.this_ = Expression::make<Kind::Select>(std::move(select));
  ast::Ordered item;
  item.this_ = Expression::make<Kind::Subquery>(std::move(subquery));
  ast::OrderBy order_by;
  order_by.expressions.push_back(std::move(item));
  return order_by;
}

// Only the outermost kind is looked at: a shift deeper in `e` is left alone, and one already in
// parentheses is a `Paren`, so a second call adds nothing.
Expression parenthesize_shift_operand(Expression e) {
  if (!e.is(Kind::BitwiseLeftShift) && !e.is(Kind::BitwiseRightShift)) return e;
  ast::Paren p;
  p.this_ = std::move(e);
  return Expression::make<Kind::Paren>(std::move(p));
}

// A hash of -1234567 becomes 1234567, then 234567 after the remainder, then 0.234567. The largest
// remainder, 999999, gives 0.999999, so 1 is never reached. The divisor is written with a decimal
// point because integer division would truncate every result to 0.
Expression make_hash_fraction(Expression x) {
  std::vector<Expression> args;
  args.push_back(std::move(x));
  ast::UnaryFunc abs_value;
  abs_value.this_ = make_function_expression("HASH", std::move(args));
  ast::Paren p;
  p.this_ = make_binary<Kind::Mod>(Expression::make<Kind::Abs>(std::move(abs_value)),
                                   make_number_literal("1000000"));
  return make_binary<Kind::Div>(Expression::make<Kind::Paren>(std::move(p)),
                                make_number_literal("1000000.0"));
}

// Wraps whatever it is given, so parentheses around a `Paren` nest.
Expression make_paren(Expression e) {
  ast::Paren p;
  p.this_ = std::move(e);
  return Expression::make<Kind::Paren>(std::move(p));
}

Expression make_not(Expression e) {
  ast::UnaryOp u;
  u.this_ = std::move(e);
  return Expression::make<Kind::Not>(std::move(u));
}

Expression make_is_null(Expression e) {
  ast::IsNull n;
  n.this_ = std::move(e);
  return Expression::make<Kind::IsNull>(std::move(n));
}

Expression make_dpipe(Expression left, Expression right) {
  ast::DPipe pipe;
  pipe.this_ = std::move(left);
  pipe.expression = std::move(right);
  return Expression::make<Kind::DPipe>(std::move(pipe));
}

Expression make_str_position(Expression text, Expression needle) {
  ast::StrPosition p;
  p.this_ = std::move(text);
  p.substr = std::move(needle);
  return Expression::make<Kind::StrPosition>(std::move(p));
}

Expression make_length(Expression x) {
  ast::UnaryFunc length;
  length.this_ = std::move(x);
  return Expression::make<Kind::Length>(std::move(length));
}

// An absent `length` leaves the field unset, which is not the same as a length of zero.
Expression make_substring(Expression text, Expression start, std::optional<Expression> length) {
  ast::SubstringFunc sub;
  sub.this_ = std::move(text);
  sub.start = std::move(start);
  sub.length = std::move(length);
  return Expression::make<Kind::Substring>(std::move(sub));
}

Expression make_length_call(Expression x) {
  std::vector<Expression> args;
  args.push_back(std::move(x));
  return make_function_expression("LENGTH", std::move(args));
}

// A NULL `x` makes the comparison NULL rather than true, so it does not count as empty.
Expression make_length_is_zero(Expression x) {
  return make_binary<Kind::Eq>(make_length_call(std::move(x)), make_number_literal("0"));
}

Expression make_empty_string_literal() { return make_string_literal(std::string()); }

// `over` is copied and stays usable, so one window can be given to several calls; `e` is consumed.
Expression make_window_function(const ast::Over& over, Expression e) {
  ast::WindowFunction w;
  w.this_ = std::move(e);
  w.over = over;
  return Expression::make<Kind::WindowFunction>(std::move(w));
}

Expression make_column_expression(ast::Column column) {
  return Expression::make<Kind::Column>(std::move(column));
}

}  // namespace tarnwick
