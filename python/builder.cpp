#include "builder.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dialects/mod.h"
#include "errors.h"
#include "expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/functions_json_path_757_839.h"
#include "expressions/nodes/functions_statements_840_931.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "generator/core/quoting.h"
#include "guard.h"
#include "helpers.h"
#include "message_text.h"
#include "node_access.h"
#include "parser/parse.h"
#include "pyref.h"

namespace tarnwick::python {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// ------------------------------------------------------------ builder inputs

struct SqlText {
  std::string text;
};
struct TextValue {
  std::string text;
};
struct NullValue {};

// One Python argument as the builder reads it: a copied node, SQL text (parsed
// when the input is resolved) or a plain value.
using Input = std::variant<Expression, SqlText, NullValue, bool, std::int64_t, double, TextValue>;
using Inputs = std::vector<Input>;

// A Python value as a builder input. With `sql`, a `str` is SQL text, else a
// string value. Anything else than an expression, None, a bool, a `str` or a
// number raises `TypeError` "unsupported builder expression input: {}".
std::optional<Input> input_from_py(PyObject* value, bool sql) {
  if (const Expression* node = expression_node(value)) return Input(Expression(*node));
  if (value == Py_None) return Input(NullValue{});
  if (PyBool_Check(value) && Py_IS_TYPE(value, &PyBool_Type)) return Input(value == Py_True);
  if (PyUnicode_Check(value)) {
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(value, &size);
    if (text == nullptr) return std::nullopt;
    std::string owned(text, static_cast<std::size_t>(size));
    if (sql) return Input(SqlText{std::move(owned)});
    return Input(TextValue{std::move(owned)});
  }
  const long long integer = PyLong_AsLongLong(value);
  if (integer != -1 || !PyErr_Occurred()) return Input(static_cast<std::int64_t>(integer));
  PyErr_Clear();
  const double real = PyFloat_CheckExact(value) ? PyFloat_AS_DOUBLE(value) : PyFloat_AsDouble(value);
  if (real != -1.0 || !PyErr_Occurred()) return Input(real);
  PyErr_Clear();
  PyErr_Format(PyExc_TypeError, "unsupported builder expression input: %s", Py_TYPE(value)->tp_name);
  return std::nullopt;
}

std::optional<Inputs> inputs_from_py(PyObject* const* items, Py_ssize_t count, bool sql) {
  Inputs out;
  out.reserve(static_cast<std::size_t>(count));
  for (Py_ssize_t i = 0; i < count; ++i) {
    std::optional<Input> input = input_from_py(items[i], sql);
    if (!input) return std::nullopt;
    out.push_back(std::move(*input));
  }
  return out;
}

// ---------------------------------------------------------------- node makers

// The number text of a double: the shortest decimal that reads back as the
// same value, in full digits (1e20 is a 1 and twenty zeros, 2.0 is "2").
std::string double_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  std::array<char, 400> buffer{};
  const auto written =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), written.ptr);
}

Expression number(std::string text) {
  return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::Number{std::move(text)}));
}

// An identifier for a name given as text: bare when it is "*" or a word of
// ASCII letters, digits and "_" not starting with a digit, else quoted, so the
// generator's quoting writes any other text as one quoted name.
ast::Identifier identifier_from_text(std::string_view text) {
  ast::Identifier id;
  id.name = std::string(text);
  const bool bare = text == "*" || (is_plain_word(text) && !(text[0] >= '0' && text[0] <= '9'));
  id.quoted = !bare;
  return id;
}

enum class BinaryOp {
  Eq,
  Neq,
  Lt,
  Lte,
  Gt,
  Gte,
  And,
  Or,
  Xor,
  Is,
  Like,
  ILike,
  RLike,
  Add,
  Sub,
  Mul,
  Div,
  Mod
};

template <Kind K>
Expression binary_node(Expression left, Expression right) {
  Rec<K> op;
  op.left = std::move(left);
  op.right = std::move(right);
  return Expression::make<K>(std::move(op));
}

Expression make_binary_node(BinaryOp op, Expression left, Expression right) {
  switch (op) {
    case BinaryOp::Eq:
      return binary_node<Kind::Eq>(std::move(left), std::move(right));
    case BinaryOp::Neq:
      return binary_node<Kind::Neq>(std::move(left), std::move(right));
    case BinaryOp::Lt:
      return binary_node<Kind::Lt>(std::move(left), std::move(right));
    case BinaryOp::Lte:
      return binary_node<Kind::Lte>(std::move(left), std::move(right));
    case BinaryOp::Gt:
      return binary_node<Kind::Gt>(std::move(left), std::move(right));
    case BinaryOp::Gte:
      return binary_node<Kind::Gte>(std::move(left), std::move(right));
    case BinaryOp::And:
      return binary_node<Kind::And>(std::move(left), std::move(right));
    case BinaryOp::Or:
      return binary_node<Kind::Or>(std::move(left), std::move(right));
    case BinaryOp::Is:
      return binary_node<Kind::Is>(std::move(left), std::move(right));
    case BinaryOp::Add:
      return binary_node<Kind::Add>(std::move(left), std::move(right));
    case BinaryOp::Sub:
      return binary_node<Kind::Sub>(std::move(left), std::move(right));
    case BinaryOp::Mul:
      return binary_node<Kind::Mul>(std::move(left), std::move(right));
    case BinaryOp::Div:
      return binary_node<Kind::Div>(std::move(left), std::move(right));
    case BinaryOp::Mod:
      return binary_node<Kind::Mod>(std::move(left), std::move(right));
    case BinaryOp::Like:
      return binary_node<Kind::Like>(std::move(left), std::move(right));
    case BinaryOp::ILike:
      return binary_node<Kind::ILike>(std::move(left), std::move(right));
    case BinaryOp::Xor: {
      Rec<Kind::Xor> x;
      x.this_ = std::move(left);
      x.expression = std::move(right);
      return Expression::make<Kind::Xor>(std::move(x));
    }
    case BinaryOp::RLike: {
      Rec<Kind::RegexpLike> r;
      r.this_ = std::move(left);
      r.pattern = std::move(right);
      return Expression::make<Kind::RegexpLike>(std::move(r));
    }
  }
  return left;
}

Expression unary_node(Kind kind, Expression operand) {
  Rec<Kind::Not> op;
  op.this_ = std::move(operand);
  return kind == Kind::Neg ? Expression::make<Kind::Neg>(std::move(op))
                           : Expression::make<Kind::Not>(std::move(op));
}

Expression is_null_node(Expression operand) {
  return binary_node<Kind::Is>(std::move(operand), Expression::unit(Kind::Null));
}

Expression ordered_node(Expression operand, bool desc) {
  ast::Ordered o;
  o.this_ = std::move(operand);
  o.desc = desc;
  o.explicit_asc = !desc;
  return Expression::make<Kind::Ordered>(std::move(o));
}

// The record of a UNION, INTERSECT or EXCEPT (one record type for all three).
Rec<Kind::Union>* set_operation(Expression& node) {
  if (auto* u = node.get_if<Kind::Union>()) return u;
  if (auto* i = node.get_if<Kind::Intersect>()) return i;
  return node.get_if<Kind::Except>();
}

bool is_query(const Expression& node) {
  return node.is(Kind::Select) || node.is(Kind::Union) || node.is(Kind::Intersect) || node.is(Kind::Except);
}

// ------------------------------------------------------------ resolution

Error invalid(std::string message) { return Error::invalid_input(std::move(message)); }

Error not_supported(std::string_view word, const Expression& node) {
  return invalid(std::string(word) + " is not supported for " + std::string(expression_type_name(node)));
}

// Resolves builder inputs into nodes; SQL texts are parsed in the call's
// dialect under the default limits.
class Resolver {
 public:
  explicit Resolver(const Dialect& dialect)
      : dialect_(dialect), limits_(ComplexityGuardOptions::defaults_for(dialect.dialect_type)) {}

  const Dialect& dialect() const { return dialect_; }

  Result<std::vector<Expression>> parse(std::string_view sql) const {
    return parse_sql(sql, dialect_.dialect_type, limits_);
  }

  // The first statement of `sql`, which must be a SELECT.
  Result<Rec<Kind::Select>> select_frame(const std::string& sql, const char* failure) const {
    TW_TRY(std::vector<Expression> statements, parse(sql));
    if (statements.empty() || !statements.front().is(Kind::Select)) return invalid(failure);
    return std::move(statements.front().get<Kind::Select>());
  }

  // Every expression of a select-list fragment.
  Result<std::vector<Expression>> fragment(std::string_view text) const {
    TW_TRY(Rec<Kind::Select> select,
           select_frame("SELECT " + std::string(text), "failed to parse SQL expression fragment"));
    return std::move(select.expressions);
  }

  // One input as one node. A text that holds several expressions is refused
  // rather than cut down to its first one.
  Result<Expression> one(const Input& input) const {
    return std::visit(
        [this](const auto& x) -> Result<Expression> {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, Expression>) {
            return Expression(x);
          } else if constexpr (std::is_same_v<T, SqlText>) {
            TW_TRY(std::vector<Expression> items, fragment(x.text));
            if (items.empty()) return invalid("SQL expression is empty");
            if (items.size() > 1) {
              return invalid("SQL expression must be a single expression, found " +
                             std::to_string(items.size()));
            }
            return std::move(items.front());
          } else if constexpr (std::is_same_v<T, NullValue>) {
            return Expression::unit(Kind::Null);
          } else if constexpr (std::is_same_v<T, bool>) {
            return Expression::make<Kind::Boolean>(ast::Boolean{x});
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return number(std::to_string(x));
          } else if constexpr (std::is_same_v<T, double>) {
            return number(double_text(x));
          } else {
            return Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{x.text}));
          }
        },
        input);
  }

  std::optional<Result<Expression>> optional_one(const std::optional<Input>& input) const {
    if (!input) return std::nullopt;
    return one(*input);
  }

  // A list: a text contributes every expression of its fragment.
  Result<std::vector<Expression>> list(const Inputs& inputs) const {
    std::vector<Expression> out;
    for (const Input& input : inputs) {
      if (const SqlText* text = std::get_if<SqlText>(&input)) {
        TW_TRY(std::vector<Expression> items, fragment(text->text));
        for (Expression& item : items) out.push_back(std::move(item));
      } else {
        TW_TRY(Expression node, one(input));
        out.push_back(std::move(node));
      }
    }
    return out;
  }

  // Conditions folded from the left into `And` nodes.
  Result<Expression> conditions(const Inputs& inputs) const {
    if (inputs.empty()) return invalid("at least one condition is required");
    std::optional<Expression> folded;
    for (const Input& input : inputs) {
      TW_TRY(Expression node, one(input));
      folded = folded ? binary_node<Kind::And>(std::move(*folded), std::move(node)) : std::move(node);
    }
    return std::move(*folded);
  }

  // ORDER BY items: a text gives every item of its ORDER BY fragment; an
  // `Ordered` node is kept as it is, any other node wrapped.
  Result<std::vector<ast::Ordered>> ordered(const Inputs& inputs) const {
    std::vector<ast::Ordered> out;
    for (const Input& input : inputs) {
      if (const SqlText* text = std::get_if<SqlText>(&input)) {
        TW_TRY(Rec<Kind::Select> select,
               select_frame("SELECT * FROM __tarnwick_builder__ ORDER BY " + text->text,
                            "failed to parse ORDER BY fragment"));
        if (!select.order_by) return invalid("failed to parse ORDER BY fragment");
        for (ast::Ordered& item : select.order_by->expressions) out.push_back(std::move(item));
        continue;
      }
      TW_TRY(Expression node, one(input));
      if (node.is(Kind::Ordered)) {
        out.push_back(std::move(node.get<Kind::Ordered>()));
      } else {
        ast::Ordered item;
        item.this_ = std::move(node);
        out.push_back(std::move(item));
      }
    }
    return out;
  }

  // FROM sources: a text gives the items of its FROM fragment.
  Result<std::vector<Expression>> sources(const Input& input) const {
    if (const SqlText* text = std::get_if<SqlText>(&input)) {
      TW_TRY(Rec<Kind::Select> select,
             select_frame("SELECT * FROM " + text->text, "failed to parse FROM fragment"));
      if (!select.from) return invalid("failed to parse FROM fragment");
      // Joins written in the text would be lost: refused.
      if (!select.joins.empty()) return invalid("FROM fragment must not contain joins; add them with join()");
      return std::move(select.from->expressions);
    }
    TW_TRY(Expression node, one(input));
    std::vector<Expression> out;
    out.push_back(std::move(node));
    return out;
  }

  // A whole query: a text is parsed as exactly one statement.
  Result<Expression> query(const Input& input, const char* failure) const {
    std::optional<Expression> node;
    if (const SqlText* text = std::get_if<SqlText>(&input)) {
      TW_TRY(std::vector<Expression> statements, parse(text->text));
      if (statements.size() != 1) return invalid("builder SQL must contain exactly one statement");
      node = std::move(statements.front());
    } else {
      TW_TRY(Expression resolved, one(input));
      node = std::move(resolved);
    }
    if (!is_query(*node)) return invalid(failure);
    return std::move(*node);
  }

 private:
  const Dialect& dialect_;
  ComplexityGuardOptions limits_;
};

// The data type of `cast`: a few common names directly, anything else as the
// parser reads it inside a CAST, or a custom type of the text.
ast::DataType data_type_from_text(std::string_view text) {
  std::string_view trimmed = text;
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
    trimmed.remove_prefix(1);
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
    trimmed.remove_suffix(1);
  std::string upper(trimmed);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
  using DT = ast::DataType;
  if (upper == "INT") return DT(DT::Int{});
  if (upper == "INTEGER") {
    DT::Int type;
    type.integer_spelling = true;
    return DT(type);
  }
  if (upper == "TINYINT") return DT(DT::TinyInt{});
  if (upper == "SMALLINT") return DT(DT::SmallInt{});
  if (upper == "BIGINT") return DT(DT::BigInt{});
  if (upper == "BOOL" || upper == "BOOLEAN") return DT(DT::Boolean{});
  if (upper == "FLOAT") return DT(DT::Float{});
  if (upper == "DOUBLE") return DT(DT::Double{});
  if (upper == "CHAR") return DT(DT::Char{});
  if (upper == "VARCHAR") return DT(DT::VarChar{});
  if (upper == "TEXT") return DT(DT::Text{});
  if (upper == "DATE") return DT(DT::Date{});
  if (upper == "TIMESTAMP") return DT(DT::Timestamp{});
  Result<std::vector<Expression>> parsed = parse_sql("SELECT CAST(x AS " + std::string(text) + ")",
                                                     DialectType::Generic, ComplexityGuardOptions{});
  if (parsed.ok() && !parsed->empty() && parsed->front().is(Kind::Select)) {
    auto& items = parsed->front().get<Kind::Select>().expressions;
    if (!items.empty() && items.front().is(Kind::Cast)) return items.front().get<Kind::Cast>().to;
  }
  DT::Custom custom;
  custom.name = std::string(text);
  return DT(custom);
}

// A table reference from a dotted name: name, schema.name or
// catalog.schema.name. A longer name is refused rather than cut short.
Result<ast::TableRef> table_ref_from_dotted_name(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() > 3) {
    return invalid("table name must have at most three dotted parts, found " + std::to_string(parts.size()) +
                   ": " + std::string(text));
  }
  ast::TableRef ref;
  ref.name = identifier_from_text(parts.back());
  if (parts.size() >= 2) ref.schema = identifier_from_text(parts[parts.size() - 2]);
  if (parts.size() == 3) ref.catalog = identifier_from_text(parts[0]);
  return ref;
}

// ------------------------------------------------------------ Python layer

// A C++ exception must not unwind into the interpreter.
PyObject* raise_escaped_exception() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return PyErr_NoMemory();
  } catch (const std::exception& e) {
    PyErr_Format(PyExc_RuntimeError, "Internal error: %s", e.what());
  } catch (...) {
    PyErr_SetString(PyExc_RuntimeError, "Internal error: unknown exception");
  }
  return nullptr;
}

// The receiver's node; the class guarantees it for methods and unary slots.
const Expression& receiver(PyObject* self) { return *expression_node(self); }

PyObject* result_into_py(Result<Expression> node) {
  if (!node.ok()) return map_error_parse(std::move(node).error());
  return expression_into_py(std::move(*node));
}

// Reads a bool parameter: only True and False.
bool read_bool(const char* name, PyObject* value, bool& out) {
  if (value == nullptr) return true;
  if (!PyBool_Check(value)) {
    PyErr_Format(PyExc_TypeError, "argument '%s': '%s' object cannot be converted to 'PyBool'", name,
                 Py_TYPE(value)->tp_name);
    return false;
  }
  out = value == Py_True;
  return true;
}

bool read_text(const char* name, PyObject* value, std::string& out) {
  if (!PyUnicode_Check(value)) {
    PyErr_Format(PyExc_TypeError, "argument '%s': '%s' object cannot be converted to 'PyString'", name,
                 Py_TYPE(value)->tp_name);
    return false;
  }
  Py_ssize_t size = 0;
  const char* text = PyUnicode_AsUTF8AndSize(value, &size);
  if (text == nullptr) return false;
  out.assign(text, static_cast<std::size_t>(size));
  return true;
}

// A text parameter that may be None (or not given).
bool read_optional_text(const char* name, PyObject* value, std::optional<std::string>& out) {
  if (value == nullptr || value == Py_None) return true;
  std::string text;
  if (!read_text(name, value, text)) return false;
  out = std::move(text);
  return true;
}

bool refuse_copy_false(bool copy) {
  if (copy) return true;
  PyErr_SetString(PyExc_NotImplementedError,
                  "copy=False is not supported; Tarnwick builder expressions are immutable");
  return false;
}

// Runs one operation on a copy of the receiver's node in the named dialect
// ("generic" for none or the empty name). `op` resolves its inputs, then
// checks the node's kind and changes the copy.
template <class Op>
PyObject* apply(PyObject* self, std::string_view dialect_name, Op&& op) {
  const std::string name = dialect_name.empty() ? std::string("generic") : std::string(dialect_name);
  const std::optional<Dialect> dialect = lookup_dialect(name);
  if (!dialect) return map_error_parse(invalid("unknown dialect: " + name));
  Expression node(receiver(self));
  const Resolver resolver(*dialect);
  return result_into_py(op(resolver, std::move(node)));
}

// The common parameters of the clause methods.
struct Common {
  bool append = true;
  bool copy = true;
  std::optional<std::string> dialect;
  std::string_view dialect_name() const { return dialect ? std::string_view(*dialect) : std::string_view(); }
};

bool read_common(PyObject* append, PyObject* dialect, PyObject* copy, Common& out) {
  return read_bool("append", append, out.append) && read_optional_text("dialect", dialect, out.dialect) &&
         read_bool("copy", copy, out.copy);
}

// ------------------------------------------------------ operators and predicates

template <BinaryOp Op>
PyObject* number_slot(PyObject* left, PyObject* right) noexcept {
  try {
    const Expression* node = expression_node(left);
    if (node == nullptr) Py_RETURN_NOTIMPLEMENTED;
    std::optional<Input> operand = input_from_py(right, false);
    if (!operand) return nullptr;
    const std::optional<Dialect> generic = lookup_dialect("generic");
    const Resolver resolver(*generic);
    Result<Expression> resolved = resolver.one(*operand);
    if (!resolved.ok()) return map_error_parse(std::move(resolved).error());
    return expression_into_py(make_binary_node(Op, Expression(*node), std::move(*resolved)));
  } catch (...) {
    return raise_escaped_exception();
  }
}

template <Kind K>
PyObject* unary_slot(PyObject* self) noexcept {
  try {
    return expression_into_py(unary_node(K, Expression(receiver(self))));
  } catch (...) {
    return raise_escaped_exception();
  }
}

enum class Unary { Not, IsNull, IsNotNull, Asc, Desc };

template <Unary U>
PyObject* unary_method(PyObject* self, PyObject*) noexcept {
  try {
    Expression node(receiver(self));
    switch (U) {
      case Unary::Not:
        return expression_into_py(unary_node(Kind::Not, std::move(node)));
      case Unary::IsNull:
        return expression_into_py(is_null_node(std::move(node)));
      case Unary::IsNotNull:
        return expression_into_py(unary_node(Kind::Not, is_null_node(std::move(node))));
      case Unary::Asc:
        return expression_into_py(ordered_node(std::move(node), false));
      case Unary::Desc:
        return expression_into_py(ordered_node(std::move(node), true));
    }
    return nullptr;
  } catch (...) {
    return raise_escaped_exception();
  }
}

using Body = PyObject* (*)(PyObject*, PyObject* const*, Py_ssize_t, PyObject*);

template <Body B>
PyObject* method_entry(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) noexcept {
  try {
    return B(self, args, nargs, kwnames);
  } catch (...) {
    return raise_escaped_exception();
  }
}

// eq, neq, ..., rlike: ($self, other) or ($self, pattern).
template <BinaryOp Op, bool Sql, const char* Name, const char* Arg>
PyObject* binary_method(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {Arg};
  static constexpr Parameters kParams = parameters(Name, kNames, 1, 1);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::optional<Input> operand = input_from_py(bound[0], Sql);
  if (!operand) return nullptr;
  return apply(self, "", [&](const Resolver& r, Expression node) -> Result<Expression> {
    TW_TRY(Expression right, r.one(*operand));
    return make_binary_node(Op, std::move(node), std::move(right));
  });
}

constexpr char kOther[] = "other";
constexpr char kPattern[] = "pattern";
constexpr char kEq[] = "eq";
constexpr char kNeq[] = "neq";
constexpr char kLt[] = "lt";
constexpr char kLte[] = "lte";
constexpr char kGt[] = "gt";
constexpr char kGte[] = "gte";
constexpr char kAnd[] = "and_";
constexpr char kOr[] = "or_";
constexpr char kXor[] = "xor";
constexpr char kIs[] = "is_";
constexpr char kLike[] = "like";
constexpr char kILike[] = "ilike";
constexpr char kRLike[] = "rlike";

PyObject* method_between(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"low", "high"};
  static constexpr Parameters kParams = parameters("between", kNames, 2, 2);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::optional<Input> low = input_from_py(bound[0], false);
  if (!low) return nullptr;
  std::optional<Input> high = input_from_py(bound[1], false);
  if (!high) return nullptr;
  return apply(self, "", [&](const Resolver& r, Expression node) -> Result<Expression> {
    TW_TRY(Expression lo, r.one(*low));
    TW_TRY(Expression hi, r.one(*high));
    Rec<Kind::Between> between;
    between.this_ = std::move(node);
    between.low = std::move(lo);
    between.high = std::move(hi);
    return Expression::make<Kind::Between>(std::move(between));
  });
}

bool no_keywords(const char* method, PyObject* kwnames) {
  if (kwnames != nullptr && PyTuple_GET_SIZE(kwnames) > 0) {
    PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%S'", method,
                 PyTuple_GET_ITEM(kwnames, 0));
    return false;
  }
  return true;
}

template <bool Negated>
PyObject* method_in(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  if (!no_keywords(Negated ? "not_in" : "isin", kwnames)) return nullptr;
  std::optional<Inputs> items = inputs_from_py(args, nargs, false);
  if (!items) return nullptr;
  return apply(self, "", [&](const Resolver& r, Expression node) -> Result<Expression> {
    Rec<Kind::In> in;
    for (const Input& item : *items) {
      TW_TRY(Expression resolved, r.one(item));
      in.expressions.push_back(std::move(resolved));
    }
    in.this_ = std::move(node);
    in.not_ = Negated;
    return Expression::make<Kind::In>(std::move(in));
  });
}

PyObject* method_as(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"alias"};
  static constexpr Parameters kParams = parameters("as_", kNames, 1, 1);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string alias;
  if (!read_text("alias", bound[0], alias)) return nullptr;
  ast::Alias record;
  record.this_ = Expression(receiver(self));
  record.alias = identifier_from_text(alias);
  return expression_into_py(Expression::make<Kind::Alias>(std::move(record)));
}

PyObject* method_cast(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"to"};
  static constexpr Parameters kParams = parameters("cast", kNames, 1, 1);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string to;
  if (!read_text("to", bound[0], to)) return nullptr;
  Rec<Kind::Cast> cast;
  cast.this_ = Expression(receiver(self));
  cast.to = data_type_from_text(to);
  return expression_into_py(Expression::make<Kind::Cast>(std::move(cast)));
}

// ------------------------------------------------------------ clause methods

// The clause methods with `*expressions`: ($self, *expressions, append=True,
// dialect=None, copy=True).
enum class ListClause { Select, Where, GroupBy, Having, OrderBy, SortBy, Qualify };

constexpr const char* list_clause_word(ListClause clause) {
  switch (clause) {
    case ListClause::Select:
      return "select";
    case ListClause::Where:
      return "where";
    case ListClause::GroupBy:
      return "group_by";
    case ListClause::Having:
      return "having";
    case ListClause::OrderBy:
      return "order_by";
    case ListClause::SortBy:
      return "sort_by";
    case ListClause::Qualify:
      return "qualify";
  }
  return "";
}

// Puts a condition into an optional WHERE-like record: with `append` and an
// existing one, And(existing, new).
template <class Record>
void put_condition(std::optional<Record>& clause, Expression condition, bool append) {
  if (append && clause) {
    clause->this_ = binary_node<Kind::And>(std::move(clause->this_), std::move(condition));
  } else {
    clause.emplace();
    clause->this_ = std::move(condition);
  }
}

Result<Expression> run_list_clause(ListClause clause, const Resolver& r, Expression node,
                                   const Inputs& inputs, bool append) {
  const char* word = list_clause_word(clause);
  switch (clause) {
    case ListClause::Select: {
      TW_TRY(std::vector<Expression> items, r.list(inputs));
      auto* select = node.get_if<Kind::Select>();
      if (select == nullptr) return not_supported(word, node);
      if (!append) select->expressions.clear();
      for (Expression& item : items) select->expressions.push_back(std::move(item));
      return node;
    }
    case ListClause::Where: {
      TW_TRY(Expression condition, r.conditions(inputs));
      if (auto* select = node.get_if<Kind::Select>()) {
        put_condition(select->where_clause, std::move(condition), append);
      } else if (auto* update = node.get_if<Kind::Update>()) {
        put_condition(update->where_clause, std::move(condition), append);
      } else if (auto* del = node.get_if<Kind::Delete>()) {
        put_condition(del->where_clause, std::move(condition), append);
      } else {
        return not_supported(word, node);
      }
      return node;
    }
    case ListClause::Having: {
      TW_TRY(Expression condition, r.conditions(inputs));
      auto* select = node.get_if<Kind::Select>();
      if (select == nullptr) return not_supported(word, node);
      put_condition(select->having, std::move(condition), append);
      return node;
    }
    case ListClause::Qualify: {
      TW_TRY(Expression condition, r.conditions(inputs));
      auto* select = node.get_if<Kind::Select>();
      if (select == nullptr) return not_supported(word, node);
      put_condition(select->qualify, std::move(condition), append);
      return node;
    }
    case ListClause::GroupBy: {
      TW_TRY(std::vector<Expression> items, r.list(inputs));
      auto* select = node.get_if<Kind::Select>();
      if (select == nullptr) return not_supported(word, node);
      if (!append || !select->group_by) select->group_by.emplace();
      for (Expression& item : items) select->group_by->expressions.push_back(std::move(item));
      return node;
    }
    case ListClause::OrderBy: {
      TW_TRY(std::vector<ast::Ordered> items, r.ordered(inputs));
      std::optional<ast::OrderBy>* order_by = nullptr;
      if (auto* select = node.get_if<Kind::Select>()) {
        order_by = &select->order_by;
      } else if (auto* set_op = set_operation(node)) {
        order_by = &set_op->order_by;
      } else {
        return not_supported(word, node);
      }
      if (!append || !*order_by) order_by->emplace();
      for (ast::Ordered& item : items) (*order_by)->expressions.push_back(std::move(item));
      return node;
    }
    case ListClause::SortBy: {
      TW_TRY(std::vector<ast::Ordered> items, r.ordered(inputs));
      auto* select = node.get_if<Kind::Select>();
      if (select == nullptr) return not_supported(word, node);
      if (!append || !select->sort_by) select->sort_by.emplace();
      for (ast::Ordered& item : items) select->sort_by->expressions.push_back(std::move(item));
      return node;
    }
  }
  return node;
}

template <ListClause Clause>
PyObject* list_clause_method(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"append", "dialect", "copy"};
  static constexpr Parameters kParams = parameters(list_clause_word(Clause), kNames, 0, 0, true);
  PyObject* bound[3];
  PyRef rest;
  if (!bind_arguments(kParams, args, nargs, kwnames, bound, &rest)) return nullptr;
  Common common;
  if (!read_common(bound[0], bound[1], bound[2], common)) return nullptr;
  const bool sql = true;
  std::optional<Inputs> inputs =
      inputs_from_py(&PyTuple_GET_ITEM(rest.get(), 0), PyTuple_GET_SIZE(rest.get()), sql);
  if (!inputs) return nullptr;
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply(self, common.dialect_name(), [&](const Resolver& r, Expression node) {
    return run_list_clause(Clause, r, std::move(node), *inputs, common.append);
  });
}

// ($self, expression, dialect=None, copy=True) for from_, and with value
// conversion for limit and offset.
enum class SingleClause { From, Limit, Offset };

Result<Expression> run_single_clause(SingleClause clause, const Resolver& r, Expression node,
                                     const Input& input) {
  if (clause == SingleClause::From) {
    TW_TRY(std::vector<Expression> items, r.sources(input));
    ast::ExpressionsRecord from;
    from.expressions = std::move(items);
    if (auto* select = node.get_if<Kind::Select>()) {
      select->from = std::move(from);
    } else if (auto* update = node.get_if<Kind::Update>()) {
      update->from_clause = std::move(from);
    } else {
      return not_supported("from", node);
    }
    return node;
  }
  TW_TRY(Expression value, r.one(input));
  const bool limit = clause == SingleClause::Limit;
  if (auto* select = node.get_if<Kind::Select>()) {
    if (limit) {
      select->limit.emplace();
      select->limit->this_ = std::move(value);
    } else {
      select->offset.emplace();
      select->offset->this_ = std::move(value);
    }
    return node;
  }
  if (auto* set_op = set_operation(node)) {
    (limit ? set_op->limit : set_op->offset) = std::move(value);
    return node;
  }
  return not_supported(limit ? "limit" : "offset", node);
}

template <SingleClause Clause>
PyObject* single_clause_method(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "dialect", "copy"};
  static constexpr Parameters kParams = parameters(Clause == SingleClause::From    ? "from_"
                                                   : Clause == SingleClause::Limit ? "limit"
                                                                                   : "offset",
                                                   kNames, 3, 1);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  Common common;
  if (!read_common(nullptr, bound[1], bound[2], common)) return nullptr;
  std::optional<Input> input = input_from_py(bound[0], Clause == SingleClause::From);
  if (!input) return nullptr;
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply(self, common.dialect_name(), [&](const Resolver& r, Expression node) {
    return run_single_clause(Clause, r, std::move(node), *input);
  });
}

// join($self, expression, on=None, join_type="", dialect=None, copy=True)
std::optional<ast::JoinKind> join_kind(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  static constexpr std::pair<std::string_view, ast::JoinKind> kKinds[] = {
      {"", ast::JoinKind::Inner},
      {"join", ast::JoinKind::Inner},
      {"inner", ast::JoinKind::Inner},
      {"inner join", ast::JoinKind::Inner},
      {"left", ast::JoinKind::Left},
      {"left join", ast::JoinKind::Left},
      {"left outer", ast::JoinKind::Left},
      {"left outer join", ast::JoinKind::Left},
      {"right", ast::JoinKind::Right},
      {"right join", ast::JoinKind::Right},
      {"right outer", ast::JoinKind::Right},
      {"right outer join", ast::JoinKind::Right},
      {"full", ast::JoinKind::Full},
      {"full join", ast::JoinKind::Full},
      {"full outer", ast::JoinKind::Full},
      {"full outer join", ast::JoinKind::Full},
      {"cross", ast::JoinKind::Cross},
      {"cross join", ast::JoinKind::Cross},
  };
  for (const auto& [name, kind] : kKinds) {
    if (name == lower) return kind;
  }
  return std::nullopt;
}

PyObject* method_join(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "on", "join_type", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("join", kNames, 5, 1);
  PyObject* bound[5];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const bool has_on = bound[1] != nullptr && bound[1] != Py_None;
  std::string type_text;
  if (bound[2] != nullptr && !read_text("join_type", bound[2], type_text)) return nullptr;
  Common common;
  if (!read_common(nullptr, bound[3], bound[4], common)) return nullptr;
  std::optional<Input> source = input_from_py(bound[0], true);
  if (!source) return nullptr;
  std::optional<Input> on;
  if (has_on) {
    on = input_from_py(bound[1], true);
    if (!on) return nullptr;
  }
  const std::optional<ast::JoinKind> kind = join_kind(type_text);
  if (!kind) {
    const std::string message = "unsupported join type: " + message_text(type_text);
    PyErr_SetString(PyExc_ValueError, message.c_str());
    return nullptr;
  }
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply(self, common.dialect_name(), [&](const Resolver& r, Expression node) -> Result<Expression> {
    TW_TRY(std::vector<Expression> items, r.sources(*source));
    if (items.empty()) return invalid("join source is empty");
    if (items.size() > 1) {
      return invalid("join source must be a single table, found " + std::to_string(items.size()));
    }
    ast::Join join;
    join.this_ = std::move(items.front());
    join.kind = *kind;
    if (on) {
      TW_TRY(Expression condition, r.one(*on));
      join.on = std::move(condition);
    }
    auto* select = node.get_if<Kind::Select>();
    if (select == nullptr) return not_supported("join", node);
    select->joins.push_back(std::move(join));
    return node;
  });
}

// distinct($self, distinct=True, copy=True)
PyObject* method_distinct(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"distinct", "copy"};
  static constexpr Parameters kParams = parameters("distinct", kNames, 2, 0);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  bool distinct = true;
  bool copy = true;
  if (!read_bool("distinct", bound[0], distinct) || !read_bool("copy", bound[1], copy) ||
      !refuse_copy_false(copy)) {
    return nullptr;
  }
  return apply(self, "", [&](const Resolver&, Expression node) -> Result<Expression> {
    auto* select = node.get_if<Kind::Select>();
    if (select == nullptr) return not_supported("distinct", node);
    select->distinct = distinct;
    return node;
  });
}

// for_update($self, copy=True), for_share($self, copy=True)
template <bool Share>
PyObject* method_lock(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"copy"};
  static constexpr Parameters kParams = parameters(Share ? "for_share" : "for_update", kNames, 1, 0);
  PyObject* bound[1];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  bool copy = true;
  if (!read_bool("copy", bound[0], copy) || !refuse_copy_false(copy)) return nullptr;
  return apply(self, "", [&](const Resolver&, Expression node) -> Result<Expression> {
    auto* select = node.get_if<Kind::Select>();
    if (select == nullptr) return not_supported("lock", node);
    ast::Lock lock;
    if (!Share) lock.update = Expression::make<Kind::Boolean>(ast::Boolean{true});
    select->locks.push_back(std::move(lock));
    return node;
  });
}

// hint($self, text, copy=True). The text stands inside the hint comment, so
// a text that would end that comment is refused.
PyObject* method_hint(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"text", "copy"};
  static constexpr Parameters kParams = parameters("hint", kNames, 2, 1);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string text;
  bool copy = true;
  if (!read_text("text", bound[0], text) || !read_bool("copy", bound[1], copy) || !refuse_copy_false(copy)) {
    return nullptr;
  }
  return apply(self, "", [&](const Resolver&, Expression node) -> Result<Expression> {
    auto* select = node.get_if<Kind::Select>();
    if (select == nullptr) return not_supported("hint", node);
    if (text.find("*/") != std::string::npos) return invalid("hint text must not contain \"*/\"");
    if (!select->hint) select->hint.emplace();
    select->hint->expressions.emplace_back(ast::HintExpression::Raw{text});
    return node;
  });
}

// ctas($self, table, replace=False, temporary=False, copy=True)
PyObject* method_ctas(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"table", "replace", "temporary", "copy"};
  static constexpr Parameters kParams = parameters("ctas", kNames, 4, 1);
  PyObject* bound[4];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string table;
  bool replace = false;
  bool temporary = false;
  bool copy = true;
  if (!read_text("table", bound[0], table) || !read_bool("replace", bound[1], replace) ||
      !read_bool("temporary", bound[2], temporary) || !read_bool("copy", bound[3], copy) ||
      !refuse_copy_false(copy)) {
    return nullptr;
  }
  return apply(self, "", [&](const Resolver&, Expression node) -> Result<Expression> {
    if (!is_query(node)) return invalid("ctas requires a query expression");
    TW_TRY(ast::TableRef name, table_ref_from_dotted_name(table));
    Rec<Kind::CreateTable> create;
    create.name = std::move(name);
    create.as_select = std::move(node);
    create.or_replace = replace;
    create.temporary = temporary;
    return Expression::make<Kind::CreateTable>(std::move(create));
  });
}

// subquery($self, alias=None, copy=True)
PyObject* method_subquery(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"alias", "copy"};
  static constexpr Parameters kParams = parameters("subquery", kNames, 2, 0);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::optional<std::string> alias;
  bool copy = true;
  if (!read_optional_text("alias", bound[0], alias) || !read_bool("copy", bound[1], copy) ||
      !refuse_copy_false(copy)) {
    return nullptr;
  }
  return apply(self, "", [&](const Resolver&, Expression node) -> Result<Expression> {
    if (!is_query(node)) return not_supported("subquery", node);
    Rec<Kind::Subquery> subquery;
    subquery.this_ = std::move(node);
    if (alias) subquery.alias = identifier_from_text(*alias);
    return Expression::make<Kind::Subquery>(std::move(subquery));
  });
}

// union / intersect / except_($self, expression, distinct=True, dialect=None, copy=True)
template <Kind K>
PyObject* method_set_operation(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "distinct", "dialect", "copy"};
  static constexpr Parameters kParams = parameters(K == Kind::Union       ? "union"
                                                   : K == Kind::Intersect ? "intersect"
                                                                          : "except_",
                                                   kNames, 4, 1);
  PyObject* bound[4];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  bool distinct = true;
  Common common;
  if (!read_bool("distinct", bound[1], distinct) || !read_common(nullptr, bound[2], bound[3], common)) {
    return nullptr;
  }
  std::optional<Input> operand = input_from_py(bound[0], true);
  if (!operand) return nullptr;
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply(self, common.dialect_name(), [&](const Resolver& r, Expression node) -> Result<Expression> {
    constexpr const char* kNeedsQueries = "set operations require query expressions";
    if (!is_query(node)) return invalid(kNeedsQueries);
    TW_TRY(Expression right, r.query(*operand, kNeedsQueries));
    Rec<Kind::Union> op;
    op.left = std::move(node);
    op.right = std::move(right);
    op.all = !distinct;
    return Expression::make<K>(std::move(op));
  });
}

// lateral_view($self, expression, table_alias=None, column_aliases=None,
// outer=False, dialect=None, copy=True)
PyObject* method_lateral_view(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"expression", "table_alias", "column_aliases",
                                           "outer",      "dialect",     "copy"};
  static constexpr Parameters kParams = parameters("lateral_view", kNames, 6, 1);
  PyObject* bound[6];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::optional<std::string> table_alias;
  if (!read_optional_text("table_alias", bound[1], table_alias)) return nullptr;
  std::vector<std::string> column_aliases;
  if (bound[2] != nullptr && bound[2] != Py_None) {
    if (PyUnicode_Check(bound[2])) {
      PyErr_SetString(PyExc_TypeError, "argument 'column_aliases': expected a sequence of str, not str");
      return nullptr;
    }
    PyRef items(PySequence_Fast(bound[2], "argument 'column_aliases': expected a sequence of str"));
    if (!items) return nullptr;
    for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(items.get()); ++i) {
      std::string text;
      if (!read_text("column_aliases", PySequence_Fast_GET_ITEM(items.get(), i), text)) return nullptr;
      column_aliases.push_back(std::move(text));
    }
  }
  bool outer = false;
  Common common;
  if (!read_bool("outer", bound[3], outer) || !read_common(nullptr, bound[4], bound[5], common))
    return nullptr;
  std::optional<Input> generator = input_from_py(bound[0], true);
  if (!generator) return nullptr;
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply(self, common.dialect_name(), [&](const Resolver& r, Expression node) -> Result<Expression> {
    TW_TRY(Expression resolved, r.one(*generator));
    auto* select = node.get_if<Kind::Select>();
    if (select == nullptr) return not_supported("lateral_view", node);
    ast::LateralView view;
    view.this_ = std::move(resolved);
    if (table_alias) view.table_alias = identifier_from_text(*table_alias);
    for (const std::string& alias : column_aliases)
      view.column_aliases.push_back(identifier_from_text(alias));
    view.outer = outer;
    select->lateral_views.push_back(std::move(view));
    return node;
  });
}

// The items of a tuple argument (None or not given: none); any other type
// raises `TypeError` naming the argument.
bool tuple_argument(const char* name, PyObject* value, PyObject*& out) {
  out = nullptr;
  if (value == nullptr || value == Py_None) return true;
  if (!PyTuple_Check(value)) {
    PyErr_Format(PyExc_TypeError, "argument '%s': '%s' object cannot be converted to 'PyTuple'", name,
                 Py_TYPE(value)->tp_name);
    return false;
  }
  out = value;
  return true;
}

// window($self, name, partition_by=None, order_by=None, dialect=None, copy=True)
PyObject* method_window(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"name", "partition_by", "order_by", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("window", kNames, 5, 1);
  PyObject* bound[5];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::string name;
  PyObject* partition_tuple = nullptr;
  PyObject* order_tuple = nullptr;
  Common common;
  if (!read_text("name", bound[0], name) || !tuple_argument("partition_by", bound[1], partition_tuple) ||
      !tuple_argument("order_by", bound[2], order_tuple) ||
      !read_common(nullptr, bound[3], bound[4], common)) {
    return nullptr;
  }
  Inputs partition;
  Inputs order;
  if (partition_tuple != nullptr) {
    std::optional<Inputs> items =
        inputs_from_py(&PyTuple_GET_ITEM(partition_tuple, 0), PyTuple_GET_SIZE(partition_tuple), true);
    if (!items) return nullptr;
    partition = std::move(*items);
  }
  if (order_tuple != nullptr) {
    std::optional<Inputs> items =
        inputs_from_py(&PyTuple_GET_ITEM(order_tuple, 0), PyTuple_GET_SIZE(order_tuple), true);
    if (!items) return nullptr;
    order = std::move(*items);
  }
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply(self, common.dialect_name(), [&](const Resolver& r, Expression node) -> Result<Expression> {
    TW_TRY(std::vector<Expression> partition_nodes, r.list(partition));
    TW_TRY(std::vector<ast::Ordered> order_items, r.ordered(order));
    auto* select = node.get_if<Kind::Select>();
    if (select == nullptr) return not_supported("window", node);
    ast::NamedWindow window;
    window.name = identifier_from_text(name);
    window.spec.partition_by = std::move(partition_nodes);
    window.spec.order_by = std::move(order_items);
    if (!select->windows) select->windows.emplace();
    select->windows->push_back(std::move(window));
    return node;
  });
}

// ------------------------------------------------------- CASE, DML and MERGE

// The (column, value) pairs of an assignments dictionary, values by value
// conversion. The conversion may run user code (`__index__`, `__float__`);
// a dictionary changed meanwhile raises `RuntimeError` instead of being read
// half old, half new.
struct Assignment {
  std::string column;
  Input value;
};

std::optional<std::vector<Assignment>> assignments_from_py(PyObject* value) {
  if (!PyDict_Check(value)) {
    PyErr_Format(PyExc_TypeError, "argument 'assignments': '%s' object cannot be converted to 'PyDict'",
                 Py_TYPE(value)->tp_name);
    return std::nullopt;
  }
  PyRef dict = PyRef::borrow(value);
  // A snapshot of the entries, each key and value held while it is read.
  PyRef items(PyDict_Items(dict.get()));
  if (!items) return std::nullopt;
  std::vector<Assignment> out;
  const Py_ssize_t count = PyList_GET_SIZE(items.get());
  for (Py_ssize_t i = 0; i < count; ++i) {
    PyObject* pair = PyList_GET_ITEM(items.get(), i);
    PyObject* key = PyTuple_GET_ITEM(pair, 0);
    if (!PyUnicode_Check(key)) {
      PyErr_Format(PyExc_TypeError, "assignment keys must be str, not %s", Py_TYPE(key)->tp_name);
      return std::nullopt;
    }
    std::string column;
    if (!read_text("assignments", key, column)) return std::nullopt;
    std::optional<Input> input = input_from_py(PyTuple_GET_ITEM(pair, 1), false);
    if (!input) return std::nullopt;
    out.push_back(Assignment{std::move(column), std::move(*input)});
  }
  // Every entry must still be there, unchanged, and no entry added.
  bool changed = PyDict_GET_SIZE(dict.get()) != count;
  for (Py_ssize_t i = 0; i < count && !changed; ++i) {
    PyObject* pair = PyList_GET_ITEM(items.get(), i);
    PyObject* now = PyDict_GetItemWithError(dict.get(), PyTuple_GET_ITEM(pair, 0));
    if (now == nullptr && PyErr_Occurred()) return std::nullopt;
    changed = now != PyTuple_GET_ITEM(pair, 1);
  }
  if (changed) {
    PyErr_SetString(PyExc_RuntimeError, "dictionary changed during iteration");
    return std::nullopt;
  }
  return out;
}

Result<std::vector<std::pair<ast::Identifier, Expression>>> resolve_assignments(
    const Resolver& r, const std::vector<Assignment>& assignments) {
  std::vector<std::pair<ast::Identifier, Expression>> out;
  for (const Assignment& assignment : assignments) {
    TW_TRY(Expression value, r.one(assignment.value));
    out.emplace_back(identifier_from_text(assignment.column), std::move(value));
  }
  return out;
}

// A sequence of str as column names.
bool column_names_from_py(const char* name, PyObject* value, std::vector<std::string>& out) {
  if (PyUnicode_Check(value)) {
    PyErr_Format(PyExc_TypeError, "argument '%s': expected a sequence of str, not str", name);
    return false;
  }
  PyRef items(PySequence_Fast(value, "expected a sequence of str"));
  if (!items) return false;
  for (Py_ssize_t i = 0; i < PySequence_Fast_GET_SIZE(items.get()); ++i) {
    std::string text;
    if (!read_text(name, PySequence_Fast_GET_ITEM(items.get(), i), text)) return false;
    out.push_back(std::move(text));
  }
  return true;
}

// when($self, condition, result, dialect=None, copy=True)
PyObject* method_when(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"condition", "result", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("when", kNames, 4, 2);
  PyObject* bound[4];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  Common common;
  if (!read_common(nullptr, bound[2], bound[3], common)) return nullptr;
  std::optional<Input> condition = input_from_py(bound[0], true);
  if (!condition) return nullptr;
  std::optional<Input> result = input_from_py(bound[1], true);
  if (!result) return nullptr;
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply(self, common.dialect_name(), [&](const Resolver& r, Expression node) -> Result<Expression> {
    TW_TRY(Expression when, r.one(*condition));
    TW_TRY(Expression then, r.one(*result));
    auto* c = node.get_if<Kind::Case>();
    if (c == nullptr) return not_supported("when", node);
    c->whens.emplace_back(std::move(when), std::move(then));
    return node;
  });
}

// else_($self, result, dialect=None, copy=True)
PyObject* method_else(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"result", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("else_", kNames, 3, 1);
  PyObject* bound[3];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  Common common;
  if (!read_common(nullptr, bound[1], bound[2], common)) return nullptr;
  std::optional<Input> result = input_from_py(bound[0], true);
  if (!result) return nullptr;
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply(self, common.dialect_name(), [&](const Resolver& r, Expression node) -> Result<Expression> {
    TW_TRY(Expression value, r.one(*result));
    auto* c = node.get_if<Kind::Case>();
    if (c == nullptr) return not_supported("else_", node);
    c->else_ = std::move(value);
    return node;
  });
}

// set_($self, assignments, copy=True)
PyObject* method_set(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"assignments", "copy"};
  static constexpr Parameters kParams = parameters("set_", kNames, 2, 1);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  bool copy = true;
  if (!read_bool("copy", bound[1], copy)) return nullptr;
  std::optional<std::vector<Assignment>> assignments = assignments_from_py(bound[0]);
  if (!assignments || !refuse_copy_false(copy)) return nullptr;
  return apply(self, "", [&](const Resolver& r, Expression node) -> Result<Expression> {
    TW_TRY(auto pairs, resolve_assignments(r, *assignments));
    auto* update = node.get_if<Kind::Update>();
    if (update == nullptr) return not_supported("set", node);
    for (auto& [column, value] : pairs) update->set.emplace_back(std::move(column), std::move(value));
    return node;
  });
}

// columns($self, columns, copy=True)
PyObject* method_columns(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"columns", "copy"};
  static constexpr Parameters kParams = parameters("columns", kNames, 2, 1);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  std::vector<std::string> names;
  bool copy = true;
  if (!column_names_from_py("columns", bound[0], names) || !read_bool("copy", bound[1], copy) ||
      !refuse_copy_false(copy)) {
    return nullptr;
  }
  return apply(self, "", [&](const Resolver&, Expression node) -> Result<Expression> {
    auto* insert = node.get_if<Kind::Insert>();
    if (insert == nullptr) return not_supported("columns", node);
    insert->columns.clear();
    for (const std::string& name : names) insert->columns.push_back(identifier_from_text(name));
    return node;
  });
}

// values($self, *values, copy=True): one row, appended.
PyObject* method_values(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"copy"};
  static constexpr Parameters kParams = parameters("values", kNames, 0, 0, true);
  PyObject* bound[1];
  PyRef rest;
  if (!bind_arguments(kParams, args, nargs, kwnames, bound, &rest)) return nullptr;
  bool copy = true;
  if (!read_bool("copy", bound[0], copy)) return nullptr;
  std::optional<Inputs> row =
      inputs_from_py(&PyTuple_GET_ITEM(rest.get(), 0), PyTuple_GET_SIZE(rest.get()), false);
  if (!row || !refuse_copy_false(copy)) return nullptr;
  return apply(self, "", [&](const Resolver& r, Expression node) -> Result<Expression> {
    TW_TRY(std::vector<Expression> values, r.list(*row));
    auto* insert = node.get_if<Kind::Insert>();
    if (insert == nullptr) return not_supported("values", node);
    insert->values.push_back(std::move(values));
    insert->query.reset();
    return node;
  });
}

// query($self, query, copy=True)
PyObject* method_query(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"query", "copy"};
  static constexpr Parameters kParams = parameters("query", kNames, 2, 1);
  PyObject* bound[2];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  bool copy = true;
  if (!read_bool("copy", bound[1], copy)) return nullptr;
  std::optional<Input> query = input_from_py(bound[0], true);
  if (!query || !refuse_copy_false(copy)) return nullptr;
  return apply(self, "", [&](const Resolver& r, Expression node) -> Result<Expression> {
    TW_TRY(Expression resolved, r.query(*query, "insert query requires a query expression"));
    auto* insert = node.get_if<Kind::Insert>();
    if (insert == nullptr) return not_supported("query", node);
    insert->query = std::move(resolved);
    insert->values.clear();
    return node;
  });
}

// merge_using($self, source, on, dialect=None, copy=True)
PyObject* method_merge_using(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"source", "on", "dialect", "copy"};
  static constexpr Parameters kParams = parameters("merge_using", kNames, 4, 2);
  PyObject* bound[4];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  Common common;
  if (!read_common(nullptr, bound[2], bound[3], common)) return nullptr;
  std::optional<Input> source = input_from_py(bound[0], true);
  if (!source) return nullptr;
  std::optional<Input> on = input_from_py(bound[1], true);
  if (!on || !refuse_copy_false(common.copy)) return nullptr;
  return apply(self, common.dialect_name(), [&](const Resolver& r, Expression node) -> Result<Expression> {
    TW_TRY(std::vector<Expression> items, r.sources(*source));
    if (items.empty()) return invalid("merge source is empty");
    if (items.size() > 1) {
      return invalid("merge source must be a single table, found " + std::to_string(items.size()));
    }
    TW_TRY(Expression condition, r.one(*on));
    auto* merge = node.get_if<Kind::Merge>();
    if (merge == nullptr) return not_supported("using", node);
    merge->using_ = std::move(items.front());
    merge->on = std::move(condition);
    return node;
  });
}

Expression var_node(const char* text) {
  Rec<Kind::Var> var;
  var.this_ = text;
  return Expression::make<Kind::Var>(std::move(var));
}

Expression tuple_node(std::vector<Expression> items) {
  Rec<Kind::Tuple> tuple;
  tuple.expressions = std::move(items);
  return Expression::make<Kind::Tuple>(std::move(tuple));
}

Expression column_node(ast::Identifier name) {
  Rec<Kind::Column> column;
  column.name = std::move(name);
  return Expression::make<Kind::Column>(std::move(column));
}

// Appends a WHEN clause to a MERGE.
Result<Expression> add_merge_when(Expression node, bool matched, std::optional<Expression> condition,
                                  Expression action) {
  auto* merge = node.get_if<Kind::Merge>();
  if (merge == nullptr) return not_supported("when", node);
  Rec<Kind::When> when;
  when.matched = Expression::make<Kind::Boolean>(ast::Boolean{matched});
  when.condition = std::move(condition);
  when.then = std::move(action);
  Expression when_node = Expression::make<Kind::When>(std::move(when));
  if (merge->whens && merge->whens->is(Kind::Whens)) {
    merge->whens->get<Kind::Whens>().expressions.push_back(std::move(when_node));
  } else {
    Rec<Kind::Whens> whens;
    whens.expressions.push_back(std::move(when_node));
    merge->whens = Expression::make<Kind::Whens>(std::move(whens));
  }
  return node;
}

enum class MergeWhen { Update, Delete, Insert };

// when_matched_update($self, assignments, condition=None, dialect=None, copy=True)
// when_matched_delete($self, condition=None, dialect=None, copy=True)
// when_not_matched_insert($self, columns, values, condition=None, dialect=None, copy=True)
template <MergeWhen W>
PyObject* method_merge_when(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kUpdate[] = {"assignments", "condition", "dialect", "copy"};
  static constexpr const char* kDelete[] = {"condition", "dialect", "copy"};
  static constexpr const char* kInsert[] = {"columns", "values", "condition", "dialect", "copy"};
  static constexpr Parameters kParams =
      W == MergeWhen::Update   ? parameters("when_matched_update", kUpdate, 4, 1)
      : W == MergeWhen::Delete ? parameters("when_matched_delete", kDelete, 3, 0)
                               : parameters("when_not_matched_insert", kInsert, 5, 2);
  PyObject* bound[5] = {};
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const int lead = W == MergeWhen::Update ? 1 : W == MergeWhen::Delete ? 0 : 2;
  Common common;
  if (!read_common(nullptr, bound[lead + 1], bound[lead + 2], common)) return nullptr;
  std::vector<Assignment> assignments;
  std::vector<std::string> columns;
  Inputs values;
  if (W == MergeWhen::Update) {
    std::optional<std::vector<Assignment>> read = assignments_from_py(bound[0]);
    if (!read) return nullptr;
    assignments = std::move(*read);
  } else if (W == MergeWhen::Insert) {
    if (!column_names_from_py("columns", bound[0], columns)) return nullptr;
    // The values are a tuple; a list is refused like any other type.
    if (!PyTuple_Check(bound[1])) {
      PyErr_Format(PyExc_TypeError, "argument 'values': '%s' object cannot be converted to 'PyTuple'",
                   Py_TYPE(bound[1])->tp_name);
      return nullptr;
    }
    PyRef items(PySequence_Fast(bound[1], "argument 'values': expected a sequence"));
    if (!items) return nullptr;
    std::optional<Inputs> read =
        inputs_from_py(PySequence_Fast_ITEMS(items.get()), PySequence_Fast_GET_SIZE(items.get()), false);
    if (!read) return nullptr;
    values = std::move(*read);
  }
  std::optional<Input> condition;
  if (bound[lead] != nullptr && bound[lead] != Py_None) {
    condition = input_from_py(bound[lead], true);
    if (!condition) return nullptr;
  }
  if (!refuse_copy_false(common.copy)) return nullptr;
  return apply(self, common.dialect_name(), [&](const Resolver& r, Expression node) -> Result<Expression> {
    std::optional<Expression> when_condition;
    if (condition) {
      TW_TRY(Expression resolved, r.one(*condition));
      when_condition = std::move(resolved);
    }
    std::vector<Expression> action;
    if (W == MergeWhen::Update) {
      TW_TRY(auto pairs, resolve_assignments(r, assignments));
      std::vector<Expression> sets;
      for (auto& [column, value] : pairs) {
        sets.push_back(binary_node<Kind::Eq>(column_node(std::move(column)), std::move(value)));
      }
      action.push_back(var_node("UPDATE"));
      action.push_back(tuple_node(std::move(sets)));
      return add_merge_when(std::move(node), true, std::move(when_condition), tuple_node(std::move(action)));
    }
    if (W == MergeWhen::Delete) {
      return add_merge_when(std::move(node), true, std::move(when_condition), var_node("DELETE"));
    }
    TW_TRY(std::vector<Expression> row, r.list(values));
    std::vector<Expression> names;
    for (const std::string& name : columns) names.push_back(column_node(identifier_from_text(name)));
    action.push_back(var_node("INSERT"));
    action.push_back(tuple_node(std::move(names)));
    action.push_back(tuple_node(std::move(row)));
    return add_merge_when(std::move(node), false, std::move(when_condition), tuple_node(std::move(action)));
  });
}

}  // namespace

// ------------------------------------------------------------ tables

PyType_Slot kBuilderNumberSlots[] = {
    {Py_nb_add, reinterpret_cast<void*>(&number_slot<BinaryOp::Add>)},
    {Py_nb_subtract, reinterpret_cast<void*>(&number_slot<BinaryOp::Sub>)},
    {Py_nb_multiply, reinterpret_cast<void*>(&number_slot<BinaryOp::Mul>)},
    {Py_nb_remainder, reinterpret_cast<void*>(&number_slot<BinaryOp::Mod>)},
    {Py_nb_and, reinterpret_cast<void*>(&number_slot<BinaryOp::And>)},
    {Py_nb_or, reinterpret_cast<void*>(&number_slot<BinaryOp::Or>)},
    {Py_nb_xor, reinterpret_cast<void*>(&number_slot<BinaryOp::Xor>)},
    {Py_nb_true_divide, reinterpret_cast<void*>(&number_slot<BinaryOp::Div>)},
    {Py_nb_invert, reinterpret_cast<void*>(&unary_slot<Kind::Not>)},
    {Py_nb_negative, reinterpret_cast<void*>(&unary_slot<Kind::Neg>)},
    {0, nullptr},
};

#define TW_BUILDER(name, body, signature)                                                   \
  PyMethodDef {                                                                             \
    name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&method_entry<body>)), \
        METH_FASTCALL | METH_KEYWORDS, name signature "\n--\n\n"                            \
  }
#define TW_UNARY(name, which) \
  PyMethodDef { name, &unary_method<which>, METH_NOARGS, name "($self)\n--\n\n" }

PyMethodDef kBuilderMethods[] = {
    TW_BUILDER("eq", (&binary_method<BinaryOp::Eq, false, kEq, kOther>), "($self, other)"),
    TW_BUILDER("neq", (&binary_method<BinaryOp::Neq, false, kNeq, kOther>), "($self, other)"),
    TW_BUILDER("lt", (&binary_method<BinaryOp::Lt, false, kLt, kOther>), "($self, other)"),
    TW_BUILDER("lte", (&binary_method<BinaryOp::Lte, false, kLte, kOther>), "($self, other)"),
    TW_BUILDER("gt", (&binary_method<BinaryOp::Gt, false, kGt, kOther>), "($self, other)"),
    TW_BUILDER("gte", (&binary_method<BinaryOp::Gte, false, kGte, kOther>), "($self, other)"),
    TW_BUILDER("and_", (&binary_method<BinaryOp::And, true, kAnd, kOther>), "($self, other)"),
    TW_BUILDER("or_", (&binary_method<BinaryOp::Or, true, kOr, kOther>), "($self, other)"),
    TW_BUILDER("xor", (&binary_method<BinaryOp::Xor, true, kXor, kOther>), "($self, other)"),
    TW_UNARY("not_", Unary::Not),
    TW_BUILDER("is_", (&binary_method<BinaryOp::Is, false, kIs, kOther>), "($self, other)"),
    TW_UNARY("is_null", Unary::IsNull),
    TW_UNARY("is_not_null", Unary::IsNotNull),
    TW_BUILDER("like", (&binary_method<BinaryOp::Like, false, kLike, kPattern>), "($self, pattern)"),
    TW_BUILDER("ilike", (&binary_method<BinaryOp::ILike, false, kILike, kPattern>), "($self, pattern)"),
    TW_BUILDER("rlike", (&binary_method<BinaryOp::RLike, false, kRLike, kPattern>), "($self, pattern)"),
    TW_BUILDER("between", &method_between, "($self, low, high)"),
    TW_BUILDER("isin", &method_in<false>, "($self, *expressions)"),
    TW_BUILDER("not_in", &method_in<true>, "($self, *expressions)"),
    TW_BUILDER("as_", &method_as, "($self, alias)"),
    TW_BUILDER("cast", &method_cast, "($self, to)"),
    TW_UNARY("asc", Unary::Asc),
    TW_UNARY("desc", Unary::Desc),
    TW_BUILDER("select", &list_clause_method<ListClause::Select>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("from_", &single_clause_method<SingleClause::From>,
               "($self, expression, dialect=None, copy=True)"),
    TW_BUILDER("join", &method_join, "($self, expression, on=None, join_type=\"\", dialect=None, copy=True)"),
    TW_BUILDER("where", &list_clause_method<ListClause::Where>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("group_by", &list_clause_method<ListClause::GroupBy>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("having", &list_clause_method<ListClause::Having>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("order_by", &list_clause_method<ListClause::OrderBy>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("sort_by", &list_clause_method<ListClause::SortBy>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("limit", &single_clause_method<SingleClause::Limit>,
               "($self, expression, dialect=None, copy=True)"),
    TW_BUILDER("offset", &single_clause_method<SingleClause::Offset>,
               "($self, expression, dialect=None, copy=True)"),
    TW_BUILDER("distinct", &method_distinct, "($self, distinct=True, copy=True)"),
    TW_BUILDER("qualify", &list_clause_method<ListClause::Qualify>,
               "($self, *expressions, append=True, dialect=None, copy=True)"),
    TW_BUILDER("lateral_view", &method_lateral_view,
               "($self, expression, table_alias=None, column_aliases=None, outer=False, dialect=None, "
               "copy=True)"),
    TW_BUILDER("window", &method_window,
               "($self, name, partition_by=None, order_by=None, dialect=None, copy=True)"),
    TW_BUILDER("for_update", &method_lock<false>, "($self, copy=True)"),
    TW_BUILDER("for_share", &method_lock<true>, "($self, copy=True)"),
    TW_BUILDER("hint", &method_hint, "($self, text, copy=True)"),
    TW_BUILDER("ctas", &method_ctas, "($self, table, replace=False, temporary=False, copy=True)"),
    TW_BUILDER("subquery", &method_subquery, "($self, alias=None, copy=True)"),
    TW_BUILDER("union", &method_set_operation<Kind::Union>,
               "($self, expression, distinct=True, dialect=None, copy=True)"),
    TW_BUILDER("intersect", &method_set_operation<Kind::Intersect>,
               "($self, expression, distinct=True, dialect=None, copy=True)"),
    TW_BUILDER("except_", &method_set_operation<Kind::Except>,
               "($self, expression, distinct=True, dialect=None, copy=True)"),
    TW_BUILDER("when", &method_when, "($self, condition, result, dialect=None, copy=True)"),
    TW_BUILDER("else_", &method_else, "($self, result, dialect=None, copy=True)"),
    TW_BUILDER("set_", &method_set, "($self, assignments, copy=True)"),
    TW_BUILDER("columns", &method_columns, "($self, columns, copy=True)"),
    TW_BUILDER("values", &method_values, "($self, *values, copy=True)"),
    TW_BUILDER("query", &method_query, "($self, query, copy=True)"),
    TW_BUILDER("merge_using", &method_merge_using, "($self, source, on, dialect=None, copy=True)"),
    TW_BUILDER("when_matched_update", &method_merge_when<MergeWhen::Update>,
               "($self, assignments, condition=None, dialect=None, copy=True)"),
    TW_BUILDER("when_matched_delete", &method_merge_when<MergeWhen::Delete>,
               "($self, condition=None, dialect=None, copy=True)"),
    TW_BUILDER("when_not_matched_insert", &method_merge_when<MergeWhen::Insert>,
               "($self, columns, values, condition=None, dialect=None, copy=True)"),
    PyMethodDef{nullptr, nullptr, 0, nullptr},
};

#undef TW_BUILDER
#undef TW_UNARY

}  // namespace tarnwick::python
