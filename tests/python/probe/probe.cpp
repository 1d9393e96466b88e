// A test-only extension module, `_tarnwick_sql_probe`, built from the same
// error-mapping and argument-reader sources as `_tarnwick_sql`. It lets the
// Python tests drive code paths that no module function reaches yet (library
// error kinds other than tokenizer errors, the guard and level readers).
//
// Its exception classes are its own process-wide copies, created by the same
// code; `exception_classes()` hands them out so tests can compare against them.
#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "../../cpp/ast_json/plain_checks.h"
#include "../../cpp/expressions/fixture.h"
#include "ast_json/reader.h"
#include "ast_json/writer.h"
#include "dialect_type.h"
#include "errors.h"
#include "expressions/nodes/statements.h"
#include "guard.h"
#include "helpers.h"
#include "parser/parse.h"
#include "plain_data.h"
#include "pyref.h"
#include "schema_readers.h"
#include "validation_classes.h"

namespace tarnwick::python {
namespace {

// Gives a new reference in both cases: None for an absent limit, otherwise an int. A limit of 0
// comes out as 0 and stays distinct from an absent one.
PyObject* optional_uint(const std::optional<std::uint64_t>& value) {
  if (!value) Py_RETURN_NONE;
  return PyLong_FromUnsignedLongLong(*value);
}

// Builds one dict item per entry of the TW_GUARD_LIMITS list, so a limit added to that list shows
// up here without a change. The dict keys are the C++ member names (#field); the `key` argument of
// the macro is not used.
PyObject* guard_dict(const ComplexityGuardOptions& options) {
  PyRef dict(PyDict_New());
  if (!dict) return nullptr;
  // The table holds pointers into `options`, so it copies no limits and is valid only while
  // `options` lives, which covers this call.
  const std::pair<const char*, const std::optional<std::uint64_t>*> fields[] = {
#define TW_GUARD_LIMIT_ITEM(field, key, default_value) {#field, &options.field},
      TW_GUARD_LIMITS(TW_GUARD_LIMIT_ITEM)
#undef TW_GUARD_LIMIT_ITEM
  };
  for (const auto& [name, value] : fields) {
    // PyDict_SetItemString takes its own reference to the value, so `item` must still release ours
    // at the end of each round.
    PyRef item(optional_uint(*value));
    if (!item || PyDict_SetItemString(dict.get(), name, item.get()) < 0) return nullptr;
  }
  return dict.release();
}

// A reader failure given as text comes back as ValueError with that text.
PyObject* raise_text(const Error& error) {
  // Returning null with an exception set is how a C function reports failure to Python, so callers
  // can write `return raise_text(...)` directly.
  PyErr_SetString(PyExc_ValueError, error.message.c_str());
  return nullptr;
}

// exception_classes() -> the six classes in registration order.
PyObject* exception_classes(PyObject*, PyObject*) {
  // The size here, the loop bound below and the number of entries read from kExceptionClasses must
  // stay the same. A slot left unfilled would reach Python as a null item.
  PyRef tuple(PyTuple_New(6));
  if (!tuple) return nullptr;
  for (int i = 0; i < 6; ++i) {
    PyObject* cls = exception_class(kExceptionClasses[i]);
    // Leaving early is fine with a half-filled tuple: slots not yet set are null, and the tuple's
    // deallocation skips them.
    if (cls == nullptr) return nullptr;
    // PyTuple_SET_ITEM steals a reference, while the class is treated here as borrowed. Without
    // the increment, destroying the tuple would drop a reference that it never owned.
    Py_INCREF(cls);
    PyTuple_SET_ITEM(tuple.get(), i, cls);
  }
  return tuple.release();
}

// raise_mapped(family, kind, message="", line=0, column=0, feature="",
//              dialect="", column_name=None, ordinal=None, reason=0)
PyObject* raise_mapped(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  // The order of the names fixes the indexes used below: text(5) is `feature`, number(9) is
  // `reason`. A name inserted in the middle shifts every index after it, and `bound` must have one
  // slot per name.
  static constexpr const char* kNames[] = {"family",  "kind",    "message",     "line",    "column",
                                           "feature", "dialect", "column_name", "ordinal", "reason"};
  static constexpr Parameters kParams = parameters("raise_mapped", kNames, 2, 2);
  PyObject* bound[10];
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  // An argument left out (null slot) and one given as None both read as empty text. A value that
  // is not a str also gives empty text but leaves a Python exception pending, which the check
  // before the mapping picks up.
  auto text = [&](int i) -> std::string {
    if (bound[i] == nullptr || bound[i] == Py_None) return {};
    const char* utf8 = PyUnicode_AsUTF8(bound[i]);
    return utf8 != nullptr ? utf8 : "";
  };
  // Only an argument left out becomes 0. None, a negative int or one above 64 bits sets a Python
  // exception, so the result means something only once PyErr_Occurred has been checked.
  auto number = [&](int i) -> unsigned long long {
    return bound[i] == nullptr ? 0 : PyLong_AsUnsignedLongLong(bound[i]);
  };
  const std::string family = text(0);
  const std::string kind = text(1);
  Error error;
  if (kind == "tokenize") {
    error = Error::tokenize(text(2), number(3), number(4));
  } else if (kind == "parse") {
    error = Error::parse(text(2), number(3), number(4));
  } else if (kind == "syntax") {
    error = Error::syntax(text(2), number(3), number(4));
  } else if (kind == "generate") {
    error = Error::generate(text(2));
  } else if (kind == "invalid_input") {
    error = Error::invalid_input(text(2));
  } else if (kind == "internal") {
    error = Error::internal(text(2));
  } else if (kind == "unsupported") {
    error = Error::unsupported(text(5), text(6));
  } else if (kind == "column_resolution") {
    ColumnTarget target;
    // The target keeps "not given" apart from "given but empty": column_name="" sets an empty name
    // and ordinal=0 sets ordinal 0, while None or no argument leaves the field unset.
    if (bound[7] != nullptr && bound[7] != Py_None) target.name = text(7);
    if (bound[8] != nullptr && bound[8] != Py_None) target.ordinal = number(8);
    error = Error::column_resolution(target, static_cast<ColumnResolutionReason>(number(9)));
  } else {
    PyErr_SetString(PyExc_ValueError, "unknown kind");
    return nullptr;
  }
  // The conversions above do not stop at a failure, so this one check stands for all of them. It
  // has to come before the mapping, which would otherwise run on placeholder values with another
  // exception pending.
  if (PyErr_Occurred()) return nullptr;
  // The family is compared only after the error is built, so a call with both a wrong kind and a
  // wrong family reports "unknown kind".
  if (family == "transpile") return map_error_transpile(std::move(error));
  if (family == "parse") return map_error_parse(std::move(error));
  if (family == "generate") return map_error_generate(std::move(error));
  PyErr_SetString(PyExc_ValueError, "unknown family");
  return nullptr;
}

// read_complexity_guard(value) -> None or a dict of the seven limits.
PyObject* read_guard(PyObject*, PyObject* value) {
  std::optional<ComplexityGuardOptions> options;
  // The reader has three outcomes: false means a Python exception is pending, true with empty
  // `options` means no guard was given, and true with a value gives the limits to show.
  if (!read_complexity_guard("read_complexity_guard", value, options)) return nullptr;
  if (!options) Py_RETURN_NONE;
  return guard_dict(*options);
}

// Reads a str or None into `out` for the two level functions. The Py_None returned is a borrowed
// success marker to compare with null; no reference is taken for it, so it must not be handed to
// Python as a result.
PyObject* optional_text(PyObject* value, std::optional<std::string_view>& out) {
  if (!optional_text_argument("probe", "level", value, out)) return nullptr;
  return Py_None;
}

// check_error_level(value) -> the text handed on, or None.
PyObject* error_level(PyObject*, PyObject* value) {
  std::optional<std::string_view> level;
  if (optional_text(value, level) == nullptr) return nullptr;
  // The check runs before the None case, so an absent level passes through check_error_level too
  // and is not short-cut here.
  if (!check_error_level(level)) return nullptr;
  if (!level) Py_RETURN_NONE;
  return new_text(*level);
}

// read_unsupported_level(value) -> the level number, or None.
PyObject* unsupported_level(PyObject*, PyObject* value) {
  std::optional<std::string_view> level;
  if (optional_text(value, level) == nullptr) return nullptr;
  std::optional<ErrorLevel> out;
  if (!read_unsupported_level(level, out)) return nullptr;
  if (!out) Py_RETURN_NONE;
  // Python sees the numeric value of the enumerator, so renumbering ErrorLevel changes what this
  // function returns.
  return PyLong_FromLong(static_cast<long>(*out));
}

// Unlike read_guard, failures arrive here as an Error value rather than as a pending exception, so
// raise_text turns them into a ValueError.
PyObject* guard_record(PyObject*, PyObject* value) {
  auto result = read_guard_limits_record(value);
  if (!result.ok()) return raise_text(result.error());
  // Two layers are unwrapped: the first `*` opens the Result, the second the optional inside it.
  // An empty optional is a successful read that found no limits, and becomes None.
  if (!*result) Py_RETURN_NONE;
  return guard_dict(**result);
}

// Gives the dialect's name rather than its number, so a test does not depend on the order of
// DialectType.
PyObject* dialect_type_entry(PyObject*, PyObject* value) {
  auto result = read_dialect_type_entry(value);
  if (!result.ok()) return raise_text(result.error());
  return new_text(dialect_name(*result));
}

PyObject* signature_key(PyObject*, PyObject* key) {
  auto result = match_signature_key(key);
  if (!result.ok()) return raise_text(result.error());
  // Only two keys are told apart: whatever is not MinArity is shown as "maxArity", so a third
  // enumerator would need its own case here.
  return PyUnicode_FromString(*result == SignatureKey::MinArity ? "minArity" : "maxArity");
}

// conversion_error(message) -> raises RuntimeError "Python conversion error: ..."
// from a pending MemoryError with that message.
PyObject* conversion_error(PyObject*, PyObject* message) {
  // The message object itself becomes the exception's value. The exception has to be pending
  // before the next call, because raise_conversion_error takes no argument and works from the
  // interpreter's error state.
  PyErr_SetObject(PyExc_MemoryError, message);
  return raise_conversion_error();
}

// validation_result(valid, errors) -> a ValidationResult holding `errors`, a
// list of (message, line, col, start, end, code, severity) tuples.
PyObject* validation_result(PyObject*, PyObject* args) {
  int valid = 0;
  PyObject* errors = nullptr;
  // `p` accepts any object and takes its truth value; `O!` demands a list. `errors` is a borrowed
  // reference, kept alive by the argument tuple for the length of the call.
  if (!PyArg_ParseTuple(args, "pO!", &valid, &PyList_Type, &errors)) return nullptr;
  ValidationReport report;
  report.valid = valid != 0;
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(errors); ++i) {
    const char* message = nullptr;
    Py_ssize_t message_size = 0;
    const char* code = nullptr;
    const char* severity = nullptr;
    unsigned long long line = 0;
    unsigned long long col = 0;
    PyObject* start = nullptr;
    PyObject* end = nullptr;
    // `s#` gives a length with the text, so a message may hold NUL characters; `code` and
    // `severity` use plain `s`, which refuses them. The length must be a Py_ssize_t because
    // PY_SSIZE_T_CLEAN is defined. `K` does no overflow check, so a line of -1 wraps to the
    // largest 64-bit value.
    if (!PyArg_ParseTuple(PyList_GET_ITEM(errors, i), "s#KKOOss", &message, &message_size, &line, &col,
                          &start, &end, &code, &severity)) {
      return nullptr;
    }
    ValidationDiagnostic d{std::string(message, static_cast<std::size_t>(message_size)),
                           line,
                           col,
                           std::nullopt,
                           std::nullopt,
                           code,
                           severity};
    // Unlike the `K` fields, these conversions do check the range: a start of -1 raises
    // OverflowError. None leaves the offset unset, which differs from an offset of 0.
    if (start != Py_None) d.start = PyLong_AsUnsignedLongLong(start);
    if (end != Py_None) d.end = PyLong_AsUnsignedLongLong(end);
    // Checked in each round, before the diagnostic is stored, so a bad offset ends the call with
    // its own exception instead of leaking into the parsing of the next tuple.
    if (PyErr_Occurred()) return nullptr;
    report.errors.push_back(std::move(d));
  }
  return new_validation_result(std::move(report));
}

// The one statement of `sql` (generic dialect), parsed; a failure is a
// ValueError with the error's text.
std::optional<Expression> parse_statement(PyObject* sql) {
  Py_ssize_t size = 0;
  // The buffer belongs to the str object, so it is not freed here and stays valid while `sql`
  // lives. The size is passed on because the text may hold NUL characters.
  const char* text = PyUnicode_AsUTF8AndSize(sql, &size);
  if (text == nullptr) return std::nullopt;
  auto parsed = parse_one_sql(std::string_view(text, static_cast<std::size_t>(size)), DialectType::Generic);
  // Every empty return of this function leaves an exception set, which lets callers return null
  // without raising anything themselves.
  if (!parsed) {
    PyErr_SetString(PyExc_ValueError, parsed.error().message.c_str());
    return std::nullopt;
  }
  return std::move(parsed.value());
}

// plain_data(sql) -> the plain-data form of the statement as Python objects.
PyObject* plain_data(PyObject*, PyObject* sql) {
  auto tree = parse_statement(sql);
  if (!tree) return nullptr;
  PyObjectSink sink;
  auto written = ast_json::write_plain_data(*tree, sink);
  if (!written) {
    // A write can fail inside the Python API, with an exception already pending, or in the writer
    // alone. The pending exception is kept because it names the real cause; only without one does
    // the writer's message become a ValueError.
    if (!PyErr_Occurred()) PyErr_SetString(PyExc_ValueError, written.error().message.c_str());
    return nullptr;
  }
  return sink.take();
}

// plain_data_json(sql) -> the printed JSON value of the same form.
PyObject* plain_data_json(PyObject*, PyObject* sql) {
  auto tree = parse_statement(sql);
  if (!tree) return nullptr;
  auto value = ast_json::serialize_expression(*tree);
  if (!value) return raise_text(value.error());
  const std::string text = value.value().dump();
  return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// ------------------------------------------------ schema and catalogue records

PyObject* py_text(const std::string& text) {
  return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

PyObject* py_optional_text(const std::optional<std::string>& text) {
  if (!text) Py_RETURN_NONE;
  return py_text(*text);
}

PyObject* py_optional_bool(const std::optional<bool>& flag) {
  if (!flag) Py_RETURN_NONE;
  return PyBool_FromLong(*flag);
}

// Each item is appended to a list that starts empty, so a failure part way leaves no null slots.
// If creating the list fails and there are no texts, release() gives null, which is still the
// failure result.
PyObject* py_texts(const std::vector<std::string>& texts) {
  PyRef list(PyList_New(0));
  for (const auto& text : texts) {
    PyRef item(py_text(text));
    if (!list || !item || PyList_Append(list.get(), item.get()) < 0) return nullptr;
  }
  return list.release();
}

// A dict of the given (key, new reference) pairs; null when any is null.
PyObject* py_record(std::initializer_list<std::pair<const char*, PyObject*>> fields) {
  PyRef dict(PyDict_New());
  // A failure does not end the loop. Every value arrives as a reference that this function must
  // release, so the remaining ones still have to pass through a PyRef; returning early would leak
  // them. Because null values are accepted, callers can nest conversions without checking each
  // one.
  bool ok = static_cast<bool>(dict);
  for (const auto& [key, value] : fields) {
    PyRef owned(value);
    ok = ok && owned && PyDict_SetItemString(dict.get(), key, owned.get()) == 0;
  }
  return ok ? dict.release() : nullptr;
}

// `convert` must return a new reference or null with an exception set. PyList_Append adds its own
// reference and `item` drops ours, so the list ends as the only owner.
template <class T, class F>
PyObject* py_list_of(const std::vector<T>& items, F&& convert) {
  PyRef list(PyList_New(0));
  for (const auto& element : items) {
    PyRef item(convert(element));
    if (!list || !item || PyList_Append(list.get(), item.get()) < 0) return nullptr;
  }
  return list.release();
}

PyObject* py_schema(const ValidationSchema& schema) {
  auto column = [](const SchemaColumn& c) {
    // The comma expression yields None with its count raised. py_record releases every value it is
    // given, so a borrowed None here would lose a reference on each column without `references`.
    PyObject* references = c.references ? py_record({{"table", py_text(c.references->table)},
                                                     {"column", py_text(c.references->column)},
                                                     {"schema", py_optional_text(c.references->schema)}})
                                        : (Py_INCREF(Py_None), Py_None);
    return py_record({{"name", py_text(c.name)},
                      {"type", py_text(c.type)},
                      {"nullable", py_optional_bool(c.nullable)},
                      {"primary_key", PyBool_FromLong(c.primary_key)},
                      {"unique", PyBool_FromLong(c.unique)},
                      {"references", references}});
  };
  auto foreign_key = [](const SchemaForeignKey& k) {
    return py_record({{"name", py_optional_text(k.name)},
                      {"columns", py_texts(k.columns)},
                      {"references", py_record({{"table", py_text(k.references.table)},
                                                {"columns", py_texts(k.references.columns)},
                                                {"schema", py_optional_text(k.references.schema)}})}});
  };
  // Nested records are built from the inside out. A failure deep in a column comes up as null
  // through py_list_of and py_record until py_schema itself returns null, with the exception still
  // pending.
  auto table = [&](const SchemaTable& t) {
    return py_record({{"name", py_text(t.name)},
                      {"schema", py_optional_text(t.schema)},
                      {"columns", py_list_of(t.columns, column)},
                      {"aliases", py_texts(t.aliases)},
                      {"primary_key", py_texts(t.primary_key)},
                      {"unique_keys", py_list_of(t.unique_keys, py_texts)},
                      {"foreign_keys", py_list_of(t.foreign_keys, foreign_key)}});
  };
  return py_record(
      {{"tables", py_list_of(schema.tables, table)}, {"strict", py_optional_bool(schema.strict)}});
}

// Whatever is not Sensitive is shown as "insensitive".
PyObject* py_name_case(NameCase name_case) {
  return py_text(name_case == NameCase::Sensitive ? "sensitive" : "insensitive");
}

PyObject* py_catalog(const FunctionCatalog& catalog) {
  auto signature = [](const FunctionSignature& s) {
    // A missing upper bound becomes None, so a signature open at the top is distinct from one with
    // a maximum of 0. The increment gives py_record a reference to release.
    PyObject* max = s.max_arity ? PyLong_FromUnsignedLongLong(*s.max_arity) : (Py_INCREF(Py_None), Py_None);
    return py_record({{"min_arity", PyLong_FromUnsignedLongLong(s.min_arity)}, {"max_arity", max}});
  };
  auto function = [&](const FunctionSpec& f) {
    PyObject* name_case = f.name_case ? py_name_case(*f.name_case) : (Py_INCREF(Py_None), Py_None);
    return py_record({{"name", py_text(f.name)},
                      {"signatures", py_list_of(f.signatures, signature)},
                      {"name_case", name_case}});
  };
  return py_record({{"name_case", py_name_case(catalog.name_case)},
                    {"functions", py_list_of(catalog.functions, function)}});
}

// read_validation_schema(value) -> the record as dicts; ValueError with
// the reader's message.
PyObject* validation_schema(PyObject*, PyObject* value) {
  auto read = read_validation_schema(value);
  if (!read.ok()) return raise_text(read.error());
  return py_schema(*read);
}

// read_function_catalog(value) -> the record as dicts; ValueError with the
// reader's message.
PyObject* function_catalog(PyObject*, PyObject* value) {
  auto read = read_function_catalog(value);
  if (!read.ok()) return raise_text(read.error());
  return py_catalog(*read);
}

// dict_round_trip(first, last, arrays) -> the failures, as texts, of
// writing fixtures of the kinds first .. last - 1 as Python objects
// (dicts, or with `arrays` the test-only array form) and reading the tree
// back from them as `generate` does.
PyObject* dict_round_trip(PyObject*, PyObject* args) {
  unsigned first = 0;
  unsigned last = 0;
  int arrays = 0;
  // The kinds come in as plain numbers, so a test can split the whole range over several calls.
  // When `first` is not below `last`, the result is an empty list.
  if (!PyArg_ParseTuple(args, "IIp", &first, &last, &arrays)) return nullptr;
  PyRef failures(PyList_New(0));
  if (!failures) return nullptr;
  // Records a mismatch and lets the run go on. It returns false only when the recording itself
  // failed in Python, so callers then return null at once; a recorded mismatch is not an
  // exception.
  auto failed = [&](Kind kind, unsigned seed, const std::string& what) {
    const std::string text = std::string(kind_name(kind)) + " seed " + std::to_string(seed) + ": " + what;
    PyRef item(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
    return item && PyList_Append(failures.get(), item.get()) == 0;
  };
  // The second bound lets a caller pass a `last` beyond the final kind: the loop ends at
  // kKindCount, so no number outside the enumeration is cast to Kind.
  for (unsigned n = first; n < last && n < kKindCount; ++n) {
    const auto kind = static_cast<Kind>(n);
    for (auto mode : {tw_test::FillMode::Full, tw_test::FillMode::Sparse, tw_test::FillMode::Rich,
                      tw_test::FillMode::Omitted}) {
      // Each seed turns every variant to its next alternative, so these
      // seeds give each alternative at least once (the C++ tests go through
      // every pair of an alternative and one nested in it).
      tw_test::FixtureInfo info;
      // This first build is only for measuring: its tree is dropped and `info` is kept. With 3
      // alternatives on the node and 5 below it, for example, seeds 0 to 4 are run.
      tw_test::build_fixture(kind, 0, mode, &info);
      const auto seeds = static_cast<unsigned>(std::max(info.max_alternatives, info.max_alternatives_below));
      for (unsigned seed = 0; seed < seeds; ++seed) {
        Expression e = tw_test::build_fixture(kind, seed, mode);
        // OWNED BY NONE is written like an absent OWNED BY.
        if (auto* alter = e.get_if<Kind::AlterSequence>();
            alter != nullptr && alter->owned_by && !*alter->owned_by) {
          // `owned_by` is an optional in an optional: the outer one set with the inner one empty
          // stands for NONE. The written form cannot keep that apart from an absent clause, so the
          // fixture is brought to the absent form before the comparison.
          alter->owned_by.reset();
        }
        PyObjectSink sink;
        sink.set_record_arrays(arrays != 0);
        if (!ast_json::write_plain_data(e, sink)) return nullptr;
        PyRef dict(sink.take());
        std::string message;
        std::optional<ast_json::JsonValue> value = plain_value_from_py(dict.get(), message);
        // The two kinds of failure are treated differently: a pending Python exception ends the
        // whole call, while a refusal with only a message is recorded, and the next seed follows.
        if (!value) {
          if (PyErr_Occurred()) return nullptr;
          if (!failed(kind, seed, "not converted: " + message)) return nullptr;
          continue;
        }
        // The value is moved into the decoder, so `value` must not be read after this line; the
        // check below works from `back` and `e` alone.
        Result<Expression> back = ast_json::decode_expression_json(std::move(*value));
        if (!back) {
          if (!failed(kind, seed, "not read: " + back.error().message)) return nullptr;
          continue;
        }
        // Equal trees are the usual case and end the round here, so the two extra serializations
        // below are paid for only when the trees differ.
        if (*back == e) continue;
        auto original = ast_json::serialize_expression(e);
        auto read = ast_json::serialize_expression(*back);
        // The leniency holds for the array form only: there a tree may come back with nulls the
        // original did not have. With dicts any difference is a failure, and so is a tree that
        // cannot be serialized for the comparison.
        if (arrays != 0 && original && read && tw_test::differs_only_by_extra_nulls(*original, *read))
          continue;
        if (!failed(kind, seed, "read back differently")) return nullptr;
      }
    }
  }
  return failures.release();
}

// The flags must match each function's real signature, since Python calls through them without a
// check. `raise_mapped` takes four parameters, so it is cast by way of a plain function pointer
// type to PyCFunction. The all-null entry ends the table; without it Python would read past the
// array.
PyMethodDef kMethods[] = {
    {"read_validation_schema", validation_schema, METH_O, nullptr},
    {"read_function_catalog", function_catalog, METH_O, nullptr},
    {"dict_round_trip", dict_round_trip, METH_VARARGS, nullptr},
    {"validation_result", validation_result, METH_VARARGS, nullptr},
    {"plain_data", plain_data, METH_O, nullptr},
    {"plain_data_json", plain_data_json, METH_O, nullptr},
    {"exception_classes", exception_classes, METH_NOARGS, nullptr},
    {"raise_mapped", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&raise_mapped)),
     METH_FASTCALL | METH_KEYWORDS, nullptr},
    {"read_complexity_guard", read_guard, METH_O, nullptr},
    {"check_error_level", error_level, METH_O, nullptr},
    {"read_unsupported_level", unsupported_level, METH_O, nullptr},
    {"read_guard_limits_record", guard_record, METH_O, nullptr},
    {"read_dialect_type_entry", dialect_type_entry, METH_O, nullptr},
    {"match_signature_key", signature_key, METH_O, nullptr},
    {"conversion_error", conversion_error, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The 0 is the size of the per-module state: there is none. It may not be negative, because
// PyModuleDef_Init starts multi-phase initialization, which refuses that. The definition must
// outlive the module, hence a namespace-scope object.
PyModuleDef kModule = {
    PyModuleDef_HEAD_INIT, "_tarnwick_sql_probe", "", 0, kMethods, nullptr, nullptr, nullptr, nullptr};

}  // namespace
}  // namespace tarnwick::python

// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
PyMODINIT_FUNC PyInit__tarnwick_sql_probe(void) { return PyModuleDef_Init(&tarnwick::python::kModule); }
