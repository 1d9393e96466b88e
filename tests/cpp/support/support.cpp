/*
 * Builds parsers and expression trees for tests and turns trees, errors and case inputs into text
 * that a test can compare. SQL goes through the tokenizer into a parser, or a test hands over
 * tokens it made itself. The unwrapping helpers record a GoogleTest failure and return a default
 * value, so the calling test keeps running after a bad result. The tree printer is mutually
 * recursive: an expression prints its record's fields, a field's shape is visited, and a nested
 * expression comes back to the expression printer. The last helpers build deeply nested queries
 * and run code on a thread with a chosen stack size.
 */
#include "support.h"

#include <pthread.h>

#include <memory>
#include <tuple>
#include <utility>

#include "dialects/mod.h"
#include "expressions/nodes.h"
#include "expressions/record_traits.h"
#include "parser/core/core.h"
#include "parser/expressions/expressions.h"
#include "parser/parse.h"
#include "tokens/tokenizer.h"

namespace tarnwick::test_support {

// ------------------------------------------------------------------ parsers

Parser parser_for(std::string_view sql, D dialect, ComplexityGuardOptions limits) {
  // The text is copied into shared storage, so the source does not depend on the caller's view
  // staying alive.
  SharedText source = std::make_shared<const std::string>(sql);
  auto tokens = tokenize_source(dialect_for_type(dialect), source);
  // A tokenizer error fails the test without stopping it: the caller gets a parser with no tokens
  // over the same source, and whatever it parses next works on empty input.
  if (!tokens.ok()) {
    ADD_FAILURE() << "tokenize failed: " << tokens.error().to_string();
    return Parser({}, std::nullopt, ParserOptions{limits, dialect}, source);
  }
  return Parser(std::move(*tokens), ParserOptions{limits, dialect});
}

// Makes a token by hand for tests that skip the tokenizer. The text "abc" with start 4 gets
// Span{4, 7, 1, 8}: the end is start plus the length in bytes, and the last number is one past
// that end.
Token tok(T type, std::string text, std::uint32_t start) {
  // The end is worked out before the text is moved into the token, since the size of a moved-from
  // string cannot be relied on.
  const auto end = static_cast<std::uint32_t>(start + text.size());
  return Token::with_text(type, std::move(text), Span{start, end, 1, end + 1});
}

// Takes the tokens as they are, so a test can feed the parser sequences made with tok. An absent
// dialect is passed on as absent, not replaced by Generic.
Parser parser_of(std::vector<Token> tokens, std::optional<D> dialect, ComplexityGuardOptions limits) {
  return Parser::from_owned_tokens(std::move(tokens), ParserOptions{limits, dialect});
}

// ---------------------------------------------------------------- outcomes

std::string describe(const Error& e) {
  return std::to_string(static_cast<int>(e.kind)) + ":" + e.message + "@" + std::to_string(e.line) + ":" +
         std::to_string(e.column) + ":" + std::to_string(e.start) + ":" + std::to_string(e.end);
}

// Unwraps two layers: the parse may have failed, or succeeded without finding an expression. The
// two cases report different messages, and both hand back a default Expression.
Expression got(Result<std::optional<Expression>> r) {
  if (!r.ok()) {
    ADD_FAILURE() << r.error().to_string();
    return Expression();
  }
  if (!*r) {
    ADD_FAILURE() << "gave none";
    return Expression();
  }
  return std::move(**r);
}

Expression parse_ok(std::string_view sql, D dialect) {
  auto r = parse_one_sql(sql, dialect);
  // The error is read only when the parse failed, hence the condition inside the message.
  // EXPECT_TRUE does not return, so the next line must still cope with a failed result.
  EXPECT_TRUE(r.ok()) << sql << "\n  -> " << (r.ok() ? "" : r.error().to_string());
  return r.ok() ? std::move(*r) : Expression();
}

// The reverse of parse_ok: success is the failure here, and then a default Error comes back. A
// test that goes on to compare the message therefore fails a second time instead of reading an
// error that does not exist.
Error parse_err(std::string_view sql, D dialect, ComplexityGuardOptions limits) {
  auto r = parse_sql(sql, dialect, limits);
  EXPECT_FALSE(r.ok()) << sql << " parsed, expected an error";
  return r.ok() ? Error{} : r.error();
}

// Gives a short name for simple nodes, without marking quotes: column a of table t gives t.a, and
// a quoted name gives the same text as a bare one. Other kinds give their kind name in angle
// brackets, so an unexpected node shows up in the comparison.
std::string name_of(const Expression& e) {
  if (const auto* c = e.get_if<Kind::Column>()) {
    return c->table ? c->table->name + "." + c->name.name : c->name.name;
  }
  if (const auto* i = e.get_if<Kind::Identifier>()) return i->name;
  if (const auto* v = e.get_if<Kind::Var>()) return v->this_;
  if (const auto* l = e.get_if<Kind::Literal>()) {
    return std::visit(
        [](const auto& alt) -> std::string {
          // Literal alternatives that keep their text in _0 return it; the rest give an empty
          // string. The check is made at compile time because an alternative without that member
          // would not compile in the first branch.
          if constexpr (requires { alt._0; }) {
            return alt._0;
          } else {
            return "";
          }
        },
        l->value);
  }
  return "<" + std::string(kind_name(e.kind())) + ">";
}

// Parses one expression and insists that it uses up the input. Failures come back in the Result
// and are not reported to GoogleTest, so callers can test for them.
Result<Expression> parse_expr(std::string_view sql, std::optional<D> dialect, ComplexityGuardOptions limits) {
  SharedText source = std::make_shared<const std::string>(sql);
  // Without a dialect the tokenizer uses Generic, while the parser options below still receive the
  // absent value.
  const Dialect d = dialect_for_type(dialect.value_or(D::Generic));
  TW_TRY(SourceTokens tokens, tokenize_source(d, source));
  Parser p(std::move(tokens.tokens), std::move(tokens.summary), ParserOptions{limits, dialect}, source);
  TW_TRY(Expression e, parse_expression(p));
  // The expression parser may stop early at a token it cannot continue with. Without this check,
  // input with something left over would pass as its first part.
  if (!p.at_end()) {
    return Error::internal("trailing input at token " + std::to_string(p.position) + ": " +
                           std::string(p.peek().text()));
  }
  return e;
}

// ---------------------------------------------------------------- tree text

namespace {

// Declared ahead because the field printers below reach back to it for nested expressions.
void print_expr(std::string& out, const Expression& e);

// Decides which fields the tree text leaves out, so expected texts name just what is set. Numbers
// and plain enums count as present even at zero.
template <class T>
bool is_empty_value(const T& v) {
  // This test must come before the general optional one, or a position that is present would be
  // printed as a field.
  if constexpr (std::is_same_v<T, std::optional<Span>>) {
    return true;
  } else if constexpr (::tarnwick::detail::IsOptional<T>::value) {
    return !v.has_value();
  } else if constexpr (::tarnwick::detail::IsVector<T>::value || std::is_same_v<T, std::string>) {
    return v.empty();
  } else if constexpr (std::is_same_v<T, bool>) {
    // A false flag is left out, so a flag appears in the text only when it is set. An optional
    // bool holding false took the branch for optionals above and is still printed.
    return !v;
  } else if constexpr (std::is_same_v<T, Span> || std::is_same_v<T, std::optional<Span>>) {
    return true;  // positions are not part of the text
  } else {
    return false;
  }
}

template <class T>
void print_value(std::string& out, const T& v);

using ::tarnwick::detail::optional_of;

// Writes the fields that hold something, separated by commas. Nested values go through
// print_value, which starts a fresh TreeText for each field.
template <class R>
void print_fields(std::string& out, const R& rec) {
  bool first = true;
  R::fields(rec, [&](FieldInfo fi, const auto& member) {
    using M = std::remove_cvref_t<decltype(member)>;
    // Skipped fields return before the separator is written and before the first-field mark is
    // cleared, so leaving one out gives no stray comma.
    if (is_empty_value(member)) return;
    if constexpr (optional_of<M, ast::DataType>()) {
      // The inferred type is left out, so trees that differ only in that annotation have the same
      // text.
      if (!fi.is_positional() && fi.name == "inferred_type") return;
    }
    if (!first) out += ", ";
    first = false;
    // The main operand and positional fields go without a label: a Not over TRUE reads Not(TRUE),
    // while other fields read name=value.
    if (!fi.is_positional() && fi.name != "this" && fi.name != "this_") {
      out += fi.name;
      out += '=';
    }
    print_value(out, member);
  });
}

// The tree text of a field value, by its shape: lists in brackets, tuples
// in parentheses, an absent value as nothing, a variant as its
// alternative's name with its fields in parentheses, another record as its
// fields in braces.
struct TreeText {
  std::string& out;
  // Set by enter_variant and taken back by the next record, which is how that record knows to
  // print its name instead of braces.
  bool alternative = false;
  void expr(const Expression& e) { print_expr(out, e); }
  void open(::tarnwick::detail::Shape shape) { out += shape == ::tarnwick::detail::Shape::list ? '[' : '('; }
  void close(::tarnwick::detail::Shape shape) { out += shape == ::tarnwick::detail::Shape::list ? ']' : ')'; }
  void enter_index(std::size_t i) {
    if (i) out += ", ";
  }
  template <class X>
  void enter_variant(const X&) {
    alternative = true;
  }
  template <class R>
  void record(const R& r) {
    if (alternative) {
      // Cleared before the fields are printed, so a later record seen by the same visitor is not
      // taken for a variant's alternative.
      alternative = false;
      out += R::kName;
      // Collected apart first, so an alternative with nothing to show prints as its bare name
      // without empty parentheses.
      std::string inner;
      print_fields(inner, r);
      if (!inner.empty()) out += "(" + inner + ")";
    } else if constexpr (std::is_same_v<R, ast::Identifier>) {
      // Quotes are shown only where the identifier was quoted, so the text tells a quoted name
      // from a bare one.
      if (r.quoted) out += '"';
      out += r.name;
      if (r.quoted) out += '"';
      for (const auto& c : r.trailing_comments) out += "/*" + c + "*/";
    } else {
      out += '{';
      print_fields(out, r);
      out += '}';
    }
  }
  // The order of the tests matters: bool is also an arithmetic type and would print as 1 or 0
  // further down, and the named enums must be caught before the branch that prints enum numbers.
  template <class T>
  void scalar(const T& v) {
    if constexpr (std::is_same_v<T, std::string>) {
      out += '"';
      out += v;
      out += '"';
    } else if constexpr (std::is_same_v<T, bool>) {
      out += v ? "true" : "false";
    } else if constexpr (std::is_same_v<T, Span>) {
    } else if constexpr (std::is_same_v<T, DialectType>) {
      out += dialect_name(v);
    } else if constexpr (requires { EnumTraits<T>::kValues; }) {
      // The enum value is the index into the name table, so the table has to follow the order of
      // the enumerators.
      out += EnumTraits<T>::kValues[static_cast<std::size_t>(v)];
    } else if constexpr (std::is_enum_v<T>) {
      out += std::to_string(static_cast<int>(v));
    } else if constexpr (std::is_arithmetic_v<T>) {
      out += std::to_string(v);
    }
  }
};

template <class T>
void print_value(std::string& out, const T& v) {
  TreeText text{out};
  ::tarnwick::detail::visit_shape(v, text);
}

// Prints a node's own record without the braces that print_value puts around nested records,
// because print_expr adds parentheses itself. Payloads without a field count are printed by their
// shape.
template <class R>
void print_record(std::string& out, const R& rec) {
  if constexpr (requires { R::kFieldCount; }) {
    print_fields(out, rec);
  } else {
    print_value(out, rec);
  }
}

// Works in two steps: common nodes get a short form close to SQL and return at once; the others
// fall through to their kind name with the fields in parentheses.
void print_expr(std::string& out, const Expression& e) {
  switch (e.kind()) {
    case Kind::Null:
      out += "Null";
      return;
    case Kind::Column: {
      const auto& c = e.get<Kind::Column>();
      // A column with a join mark or comments leaves the short form and is printed in full, since
      // t.a alone would hide them.
      if (!c.join_mark && c.trailing_comments.empty()) {
        if (c.table) {
          print_value(out, *c.table);
          out += '.';
        }
        print_value(out, c.name);
        return;
      }
      break;
    }
    case Kind::Literal: {
      const auto& l = e.get<Kind::Literal>();
      if (const auto* s = std::get_if<ast::Literal::String>(&l.value)) {
        out += "'" + s->_0 + "'";
        return;
      }
      if (const auto* n = std::get_if<ast::Literal::Number>(&l.value)) {
        out += n->_0;
        return;
      }
      out += "Literal(";
      print_value(out, l);
      out += ")";
      return;
    }
    case Kind::Boolean:
      out += e.get<Kind::Boolean>().value_ ? "TRUE" : "FALSE";
      return;
    case Kind::BracedWildcard:
      out += "BracedWildcard(";
      // The payload here is itself an Expression and not a record with fields, so it is cast and
      // printed directly.
      print_expr(out, *static_cast<const Expression*>(e.payload()));
      out += ")";
      return;
    default:
      break;
  }
  out += e.kind_name();
  // A node without a payload has no record to read, so its kind name is the whole text.
  if (!e.payload()) return;
  std::string inner;
  // Kinds missing from this list print as their name with (...), so two trees that differ only
  // below such a node have equal text. To compare what is inside, add the kind to the list.
  switch (e.kind()) {
// clang-format off
#define TW_PRINT_CASE(K)       \
  case Kind::K:                \
    print_record(inner, e.get<Kind::K>()); \
    break;
    TW_PRINT_CASE(Vertica) TW_PRINT_CASE(Identifier) TW_PRINT_CASE(Column) TW_PRINT_CASE(Star)
    TW_PRINT_CASE(Subquery) TW_PRINT_CASE(Alias) TW_PRINT_CASE(Cast) TW_PRINT_CASE(TryCast) TW_PRINT_CASE(SafeCast)
    TW_PRINT_CASE(Case) TW_PRINT_CASE(And) TW_PRINT_CASE(Or) TW_PRINT_CASE(Add) TW_PRINT_CASE(Sub)
    TW_PRINT_CASE(Mul) TW_PRINT_CASE(Div) TW_PRINT_CASE(Mod) TW_PRINT_CASE(Eq) TW_PRINT_CASE(Neq) TW_PRINT_CASE(Lt)
    TW_PRINT_CASE(Lte) TW_PRINT_CASE(Gt) TW_PRINT_CASE(Gte) TW_PRINT_CASE(Like) TW_PRINT_CASE(ILike)
    TW_PRINT_CASE(Match) TW_PRINT_CASE(BitwiseAnd) TW_PRINT_CASE(BitwiseOr) TW_PRINT_CASE(BitwiseXor)
    TW_PRINT_CASE(BitwiseLeftShift) TW_PRINT_CASE(BitwiseRightShift) TW_PRINT_CASE(Concat)
    TW_PRINT_CASE(Adjacent) TW_PRINT_CASE(TsMatch) TW_PRINT_CASE(PropertyEQ) TW_PRINT_CASE(ArrayContainsAll)
    TW_PRINT_CASE(ArrayContainedBy) TW_PRINT_CASE(ArrayOverlaps) TW_PRINT_CASE(JSONBContainsAllTopKeys)
    TW_PRINT_CASE(JSONBContainsAnyTopKeys) TW_PRINT_CASE(JSONBDeleteAtPath) TW_PRINT_CASE(ExtendsLeft)
    TW_PRINT_CASE(ExtendsRight) TW_PRINT_CASE(Not) TW_PRINT_CASE(Neg) TW_PRINT_CASE(BitwiseNot) TW_PRINT_CASE(In)
    TW_PRINT_CASE(Between) TW_PRINT_CASE(IsNull) TW_PRINT_CASE(IsTrue) TW_PRINT_CASE(IsFalse) TW_PRINT_CASE(IsJson)
    TW_PRINT_CASE(Is) TW_PRINT_CASE(Exists) TW_PRINT_CASE(MemberOf) TW_PRINT_CASE(Function)
    TW_PRINT_CASE(WindowFunction) TW_PRINT_CASE(NullSafeEq) TW_PRINT_CASE(NullSafeNeq) TW_PRINT_CASE(Prior)
    TW_PRINT_CASE(ConnectByRoot) TW_PRINT_CASE(DataType) TW_PRINT_CASE(Array) TW_PRINT_CASE(Struct)
    TW_PRINT_CASE(Tuple) TW_PRINT_CASE(Interval) TW_PRINT_CASE(Abs) TW_PRINT_CASE(Power) TW_PRINT_CASE(Sqrt)
    TW_PRINT_CASE(Cbrt) TW_PRINT_CASE(RegexpLike) TW_PRINT_CASE(AtTimeZone) TW_PRINT_CASE(Date) TW_PRINT_CASE(Time)
    TW_PRINT_CASE(Coalesce) TW_PRINT_CASE(IfFunc) TW_PRINT_CASE(Count) TW_PRINT_CASE(ApproxDistinct)
    TW_PRINT_CASE(StartsWith) TW_PRINT_CASE(IntDiv) TW_PRINT_CASE(ArrayFunc) TW_PRINT_CASE(MapFunc)
    TW_PRINT_CASE(ParseJson) TW_PRINT_CASE(Parameter) TW_PRINT_CASE(Placeholder) TW_PRINT_CASE(NamedArgument)
    TW_PRINT_CASE(Any) TW_PRINT_CASE(All) TW_PRINT_CASE(SimilarTo) TW_PRINT_CASE(Glob) TW_PRINT_CASE(Overlaps)
    TW_PRINT_CASE(Subscript) TW_PRINT_CASE(Lambda) TW_PRINT_CASE(Dot) TW_PRINT_CASE(MethodCall)
    TW_PRINT_CASE(ArraySlice) TW_PRINT_CASE(Var) TW_PRINT_CASE(Variadic) TW_PRINT_CASE(Raw) TW_PRINT_CASE(Paren)
    TW_PRINT_CASE(Annotated) TW_PRINT_CASE(Command) TW_PRINT_CASE(Operator) TW_PRINT_CASE(EuclideanDistance)
    TW_PRINT_CASE(Apply) TW_PRINT_CASE(Columns) TW_PRINT_CASE(CombinedParameterizedAgg) TW_PRINT_CASE(Localtime)
    TW_PRINT_CASE(CastToStrType) TW_PRINT_CASE(Timestamp) TW_PRINT_CASE(Xor) TW_PRINT_CASE(JSONExtract)
    TW_PRINT_CASE(JSONBContains) TW_PRINT_CASE(Slice) TW_PRINT_CASE(Introducer) TW_PRINT_CASE(Comprehension)
    TW_PRINT_CASE(UnicodeString) TW_PRINT_CASE(WithinGroup) TW_PRINT_CASE(NextValueFor)
    TW_PRINT_CASE(RegexpILike) TW_PRINT_CASE(DropTable) TW_PRINT_CASE(OrderBy)
    TW_PRINT_CASE(JsonExtract) TW_PRINT_CASE(JsonExtractScalar) TW_PRINT_CASE(JsonExtractPath)
    TW_PRINT_CASE(JsonQuery) TW_PRINT_CASE(JsonValue) TW_PRINT_CASE(JsonObject) TW_PRINT_CASE(JsonArrayLength)
    TW_PRINT_CASE(JsonKeys) TW_PRINT_CASE(JsonType) TW_PRINT_CASE(ToJson) TW_PRINT_CASE(JSONArray)
    TW_PRINT_CASE(JSONArrayAgg) TW_PRINT_CASE(JSONObjectAgg) TW_PRINT_CASE(JSONKeyValue) TW_PRINT_CASE(JSONFormat)
    TW_PRINT_CASE(JSONTable) TW_PRINT_CASE(JSONSchema) TW_PRINT_CASE(JSONColumnDef) TW_PRINT_CASE(JSONValue)
    TW_PRINT_CASE(JSONCast) TW_PRINT_CASE(Collation) TW_PRINT_CASE(ToMap) TW_PRINT_CASE(ModelAttribute)
    TW_PRINT_CASE(FormatPhrase) TW_PRINT_CASE(Hierarchy) TW_PRINT_CASE(RegexpInstr) TW_PRINT_CASE(RegexpCount)
    TW_PRINT_CASE(RegexpReplace) TW_PRINT_CASE(RegexpExtract) TW_PRINT_CASE(FunctionEmits)
    // Function calls
    TW_PRINT_CASE(AggregateFunction) TW_PRINT_CASE(Sum) TW_PRINT_CASE(Avg) TW_PRINT_CASE(Min) TW_PRINT_CASE(Max)
    TW_PRINT_CASE(Mode) TW_PRINT_CASE(First) TW_PRINT_CASE(Last) TW_PRINT_CASE(AnyValue) TW_PRINT_CASE(ArrayAgg)
    TW_PRINT_CASE(LogicalOr) TW_PRINT_CASE(CountIf) TW_PRINT_CASE(CombinedAggFunc) TW_PRINT_CASE(StringAgg)
    TW_PRINT_CASE(GroupConcat) TW_PRINT_CASE(ListAgg) TW_PRINT_CASE(Filter) TW_PRINT_CASE(Lower)
    TW_PRINT_CASE(Upper) TW_PRINT_CASE(Length) TW_PRINT_CASE(Typeof) TW_PRINT_CASE(Ln) TW_PRINT_CASE(Log)
    TW_PRINT_CASE(Atan) TW_PRINT_CASE(Atan2) TW_PRINT_CASE(DayOfWeek) TW_PRINT_CASE(MonthsBetween)
    TW_PRINT_CASE(Trim) TW_PRINT_CASE(Rand) TW_PRINT_CASE(Nvl) TW_PRINT_CASE(Nvl2) TW_PRINT_CASE(CharFunc)
    TW_PRINT_CASE(Substring) TW_PRINT_CASE(StrPosition) TW_PRINT_CASE(ToNumber) TW_PRINT_CASE(Overlay)
    TW_PRINT_CASE(Initcap) TW_PRINT_CASE(Ceil) TW_PRINT_CASE(Floor) TW_PRINT_CASE(Extract) TW_PRINT_CASE(LastDay)
    TW_PRINT_CASE(DateDiff) TW_PRINT_CASE(Round) TW_PRINT_CASE(SafeDivide) TW_PRINT_CASE(Rank)
    TW_PRINT_CASE(DenseRank) TW_PRINT_CASE(NTile) TW_PRINT_CASE(Lag) TW_PRINT_CASE(Lead)
    TW_PRINT_CASE(FirstValue) TW_PRINT_CASE(LastValue) TW_PRINT_CASE(NthValue) TW_PRINT_CASE(ArrayIntersect)
    TW_PRINT_CASE(CurrentSchemas) TW_PRINT_CASE(Normalize) TW_PRINT_CASE(Anonymous) TW_PRINT_CASE(MatchAgainst)
    TW_PRINT_CASE(RangeN) TW_PRINT_CASE(Pseudocolumn) TW_PRINT_CASE(TranslateCharacters)
    // XML calls, script transforms and table DDL parts
    TW_PRINT_CASE(XMLTable) TW_PRINT_CASE(XMLElement) TW_PRINT_CASE(QueryTransform) TW_PRINT_CASE(ViewParameter)
    TW_PRINT_CASE(ColumnDef) TW_PRINT_CASE(Schema) TW_PRINT_CASE(RowFormatDelimitedProperty)
    TW_PRINT_CASE(StorageProperty) TW_PRINT_CASE(PartitionBoundSpec) TW_PRINT_CASE(PartitionedOfProperty)
    TW_PRINT_CASE(CreateTable) TW_PRINT_CASE(TableArgument)
#undef TW_PRINT_CASE
        // clang-format on
        default : inner = "...";
    break;
  }
  // An empty text means that no field was set, and the node then prints as its bare name.
  if (!inner.empty()) out += "(" + inner + ")";
}

}  // namespace

std::string tree_text(const Expression& e) {
  std::string out;
  print_expr(out, e);
  return out;
}

std::string expr_text(std::string_view sql, std::optional<D> dialect) {
  auto r = parse_expr(sql, dialect);
  // Errors become text too, without their position, so one table of expected strings can hold both
  // good and bad inputs.
  if (!r.ok()) return "error: " + r.error().message;
  return tree_text(*r);
}

// ------------------------------------------------------------- case labels

std::string case_label(std::optional<D> dialect, std::string_view text) {
  // Builds a one-line printable label from a dialect and an input; an absent dialect reads as
  // (none).
  std::string out(dialect ? dialect_name(*dialect) : std::string_view("(none)"));
  out += ": ";
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char ch : text) {
    // Where char is signed, bytes from 0x80 up would be negative, pass the control-character test
    // and index outside the digit table. As unsigned values they are copied unchanged, which keeps
    // UTF-8 text readable.
    const auto b = static_cast<unsigned char>(ch);
    if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\t') {
      // A backslash in the input is escaped as well, as \x5c, so it cannot be confused with the
      // escapes written here. The byte 0x1b gives the digits 1 and b, hence \x1b.
      out += "\\t";
    } else if (b < 0x20 || b == 0x7f || ch == '\\') {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 0xf];
    } else {
      out += ch;
    }
  }
  return out;
}

// Wraps the query from the inside out: depth 2 gives SELECT * FROM (SELECT * FROM (query) AS s) AS
// s, and depth 0 returns it unchanged. The loop adds no call depth of its own while building.
Expression nest_in_derived_tables(Expression query, int depth, bool innermost_lateral) {
  for (int i = 0; i < depth; ++i) {
    ast::Subquery sub;
    sub.this_ = std::move(query);
    sub.alias = ast::Identifier{"s", false, {}, {}};
    // The first round wraps the original query, so i == 0 is the innermost derived table.
    sub.lateral = innermost_lateral && i == 0;
    ast::Select outer;
    outer.expressions.push_back(Expression::make<Kind::Star>());
    outer.from.emplace();
    outer.from->expressions.push_back(Expression::make<Kind::Subquery>(std::move(sub)));
    query = Expression::make<Kind::Select>(std::move(outer));
  }
  return query;
}

// Runs fn on a new thread with the given stack size and waits for it, so a test can check how deep
// recursion behaves with little stack. The ASSERT macros return from the function on failure,
// which is why it returns nothing. A size below the system's minimum fails the test before fn
// runs.
void run_on_small_stack(const std::function<void()>& fn, std::size_t stack_bytes) {
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, stack_bytes), 0);
  pthread_t thread;
  // The thread gets a pointer to the caller's function object, not a copy; it stays valid because
  // the join below finishes before this function returns.
  const int created = pthread_create(
      &thread, &attr,
      [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
      },
      const_cast<std::function<void()>*>(&fn));
  // Destroyed before the result is checked, so the attributes are released whether or not the
  // thread started. A running thread no longer needs them.
  pthread_attr_destroy(&attr);
  // Must come before the join, as the thread handle has no usable value when creation failed.
  ASSERT_EQ(created, 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

}  // namespace tarnwick::test_support
