// The Python `analyze_query`: reads the arguments and the options
// dictionary, chooses the dialect and the guard limits, runs the analysis
// with the interpreter lock released and writes the report as dicts and
// lists whose keys keep the report's field order.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "entries/analyze_query.h"
#include "entry.h"
#include "errors.h"
#include "helpers.h"
#include "message_text.h"
#include "module.h"
#include "pyref.h"
#include "schema_readers.h"

namespace tarnwick::python {
namespace {

// This goes before errors about the options object as a whole: a value that is no dictionary, a
// key that is no string, an unknown field, and the message of a field reader. The guard's
// TypeError and the "not both" error in read_options are raised without it.
constexpr const char* kOptionsPrefix = "Invalid analyze_query options object: ";

// Returns false in every case, so a caller can raise and leave in one `return` statement. A
// message object that could not be made is not handed to PyErr_SetObject.
bool raise_options_error(const std::string& detail) {
  PyRef message(new_text(kOptionsPrefix + detail));
  if (message) PyErr_SetObject(PyExc_ValueError, message.get());
  return false;
}

// The type's own name goes into the text: a list gives "'list' object is not an instance of
// 'dict'".
std::string not_a_dict(PyObject* value) {
  return std::string("'") + Py_TYPE(value)->tp_name + "' object is not an instance of 'dict'";
}

// The options dictionary (present and not None) into `out`; `keyword_guard`
// tells whether the keyword `complexity_guard` was given.
bool read_options(PyObject* value, bool keyword_guard, AnalyzeQueryOptions& out, bool& dialect_given) {
  if (!PyDict_Check(value)) return raise_options_error(not_a_dict(value));
  // The guard is looked up before the other fields are walked, so its errors come first wherever
  // it stands in the dictionary. The lookup gives a borrowed reference, and null means either "no
  // such key" or a failed lookup, which only PyErr_Occurred tells apart.
  PyObject* guard = PyDict_GetItemWithError(value, PyRef(new_text("complexityGuard")).get());
  if (!guard && PyErr_Occurred()) return false;
  // A guard of None counts as not given here, so it does not clash with the keyword. It is still
  // read in the loop below, and py_analyze_query then puts the keyword's limits over whatever that
  // gave.
  if (guard && guard != Py_None) {
    if (!PyDict_Check(guard)) {
      // This is a TypeError without the prefix, while options that are themselves no dictionary
      // raise a prefixed ValueError.
      PyErr_SetString(PyExc_TypeError, not_a_dict(guard).c_str());
      return false;
    }
    // `checked` only serves to validate the guard and is then dropped; the limits that are kept
    // are read again in the loop. Checking first means a malformed guard is reported before the
    // clash with the keyword.
    std::optional<ComplexityGuardOptions> checked;
    if (!read_complexity_guard("analyze_query", guard, checked)) return false;
    if (keyword_guard) {
      PyErr_SetString(PyExc_ValueError,
                      "Specify complexity_guard either as a keyword or in options, not both");
      return false;
    }
  }
  Py_ssize_t pos = 0;
  PyObject *key = nullptr, *item = nullptr;
  // The fields are taken in the dictionary's own order and the first bad one ends the walk, so of
  // two bad fields only the earlier is reported. Fields already stored in `out` stay there, which
  // is harmless because the caller gives up on false.
  while (PyDict_Next(value, &pos, &key, &item)) {
    if (!PyUnicode_Check(key)) return raise_options_error("key must be a string");
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(key, &size);
    // A string with a lone surrogate has no UTF-8 form. Python's own encoding error is then left
    // pending, without the prefix.
    if (!data) return false;
    const std::string_view name(data, static_cast<std::size_t>(size));
    if (name == "complexityGuard") {
      // The item may be None here, because the check above skipped that case; the reader's
      // optional result can carry "no limits".
      Result<std::optional<ComplexityGuardOptions>> limits = read_guard_limits_record(item);
      if (!limits.ok()) return raise_options_error(limits.error().message);
      out.complexity_guard = std::move(*limits);
    } else if (name == "dialect") {
      Result<DialectType> dialect = read_dialect_type_entry(item);
      if (!dialect.ok()) return raise_options_error(dialect.error().message);
      out.dialect = *dialect;
      // The flag records that the field was present, even when it says generic. The caller looks
      // at both the flag and the value before it decides which dialect wins.
      dialect_given = true;
    } else if (name == "schema") {
      // A schema of None is the same as no schema. The dialect field has no such exception, so
      // None there goes to its reader like any other value.
      if (item == Py_None) continue;
      Result<ValidationSchema> schema = read_validation_schema(item);
      if (!schema.ok()) return raise_options_error(schema.error().message);
      out.schema = std::move(*schema);
    } else {
      // Names are compared exactly, so "Schema" or "complexity_guard" inside the dictionary is
      // refused rather than silently ignored.
      return raise_options_error("unknown field `" + message_text(name) +
                                 "`, expected one of `complexityGuard`, `dialect`, `schema`");
    }
  }
  return true;
}

// Gives a new reference in both cases. An absent text becomes None and an empty text stays an
// empty string, so Python code can tell them apart.
PyObject* optional_text(const std::optional<std::string>& value) {
  if (!value) Py_RETURN_NONE;
  return new_text(*value);
}

// The PyRef owns the list until `release`, so leaving early on a failed item also frees the items
// already appended.
PyObject* text_list(const std::vector<std::string>& texts) {
  PyRef list(PyList_New(0));
  if (!list) return nullptr;
  for (const std::string& t : texts) {
    if (!append_new_item(list.get(), new_text(t))) return nullptr;
  }
  return list.release();
}

// `write` turns one item into a new Python object, or null with an error raised. The result goes
// straight into append_new_item, and a failure there ends the list, so a half-filled list does not
// reach the caller.
template <class T, class Write>
PyObject* list_of(const std::vector<T>& items, Write&& write) {
  PyRef list(PyList_New(0));
  if (!list) return nullptr;
  for (const T& item : items) {
    if (!append_new_item(list.get(), write(item))) return nullptr;
  }
  return list.release();
}

// An absent span leaves the key out altogether instead of writing None, and still counts as
// success. The inner dictionary is released into `dict` only after both ends are stored, so until
// then the PyRef frees it on failure. A span from 7 to 12 gives {"start": 7, "end": 12}.
bool set_span(PyObject* dict, const std::optional<Span>& span) {
  if (!span) return true;
  PyRef range(PyDict_New());
  return range && set_new_item(range.get(), "start", PyLong_FromUnsignedLong(span->start)) &&
         set_new_item(range.get(), "end", PyLong_FromUnsignedLong(span->end)) &&
         set_new_item(dict, "span", range.release());
}

// Shared by origin_dict and reference_dict, so both show the same keys in the same order. The
// order of the calls is the order of the keys, and the chain stops at the first failure.
bool set_origin_fields(PyObject* dict, const ColumnOrigin& o) {
  return set_new_item(dict, "sourceName", optional_text(o.source_name)) &&
         set_new_item(dict, "sourceAlias", optional_text(o.source_alias)) &&
         set_new_item(dict, "sourceKind", new_text(lineage_source_kind_text(o.source_kind))) &&
         set_new_item(dict, "table", optional_text(o.table)) &&
         set_new_item(dict, "column", new_text(o.column)) &&
         set_new_item(dict, "unqualified", PyBool_FromLong(o.unqualified)) &&
         set_new_item(dict, "confidence", new_text(resolution_confidence_text(o.confidence)));
}

PyObject* origin_dict(const ColumnOrigin& o) {
  PyRef dict(PyDict_New());
  if (!dict || !set_origin_fields(dict.get(), o)) return nullptr;
  return dict.release();
}

// The origin's keys lie flat beside "span" rather than in a nested dictionary, which is why this
// calls set_origin_fields and not origin_dict.
PyObject* reference_dict(const ColumnReference& r) {
  PyRef dict(PyDict_New());
  if (!dict || !set_origin_fields(dict.get(), r.origin) || !set_span(dict.get(), r.span)) return nullptr;
  return dict.release();
}

PyObject* projection_dict(const ProjectionInfo& p) {
  PyRef dict(PyDict_New());
  if (!dict || !set_new_item(dict.get(), "index", PyLong_FromSize_t(p.index)) ||
      !set_new_item(dict.get(), "name", optional_text(p.name)) ||
      !set_new_item(dict.get(), "isStar", PyBool_FromLong(p.is_star)) ||
      !set_new_item(dict.get(), "starTable", optional_text(p.star_table)) ||
      !set_new_item(dict.get(), "transformKind", new_text(transform_kind_text(p.transform_kind)))) {
    return nullptr;
  }
  // "transformFunction" is present only when there is a function, unlike "castType" or "name",
  // which appear as None. Adding it here places it between "transformKind" and "castType".
  if (p.transform_function) {
    const TransformFunctionInfo& f = *p.transform_function;
    // `fn` is handed over in the last link of the chain, so a failure in any earlier field still
    // frees it through its PyRef.
    PyRef fn(PyDict_New());
    if (!fn || !set_new_item(fn.get(), "name", new_text(f.name)) ||
        !set_new_item(fn.get(), "literalArgs", text_list(f.literal_args)) ||
        !set_new_item(fn.get(), "columnArgs", list_of(f.column_args, origin_dict)) ||
        !set_new_item(dict.get(), "transformFunction", fn.release())) {
      return nullptr;
    }
  }
  if (!set_new_item(dict.get(), "castType", optional_text(p.cast_type)) ||
      !set_new_item(dict.get(), "typeHint", optional_text(p.type_hint)) ||
      !set_new_item(dict.get(), "nullability", new_text(nullability_text(p.nullability))) ||
      !set_new_item(dict.get(), "upstream", list_of(p.upstream, origin_dict))) {
    return nullptr;
  }
  return dict.release();
}

// Serves both the "relations" and the "baseTables" lists of the report, so a key changed here
// changes in both.
PyObject* relation_dict(const RelationInfo& r) {
  PyRef dict(PyDict_New());
  if (!dict || !set_new_item(dict.get(), "name", new_text(r.name)) ||
      !set_new_item(dict.get(), "alias", optional_text(r.alias)) ||
      !set_new_item(dict.get(), "kind", new_text(lineage_source_kind_text(r.kind))) ||
      !set_new_item(dict.get(), "columns", text_list(r.columns)) ||
      !set_new_item(dict.get(), "catalog", optional_text(r.catalog)) ||
      !set_new_item(dict.get(), "schema", optional_text(r.schema)) ||
      !set_new_item(dict.get(), "table", optional_text(r.table))) {
    return nullptr;
  }
  return dict.release();
}

PyObject* cte_fact_dict(const CteFact& f) {
  PyRef dict(PyDict_New());
  if (!dict || !set_new_item(dict.get(), "name", new_text(f.name)) ||
      !set_new_item(dict.get(), "columns", text_list(f.columns)) ||
      !set_new_item(dict.get(), "bodySql", new_text(f.body_sql)) ||
      !set_new_item(dict.get(), "outputColumns", text_list(f.output_columns))) {
    return nullptr;
  }
  return dict.release();
}

PyObject* star_dict(const StarProjectionInfo& s) {
  PyRef dict(PyDict_New());
  if (!dict || !set_new_item(dict.get(), "index", PyLong_FromSize_t(s.index)) ||
      !set_new_item(dict.get(), "table", optional_text(s.table)) ||
      !set_new_item(dict.get(), "expandedColumns", text_list(s.expanded_columns))) {
    return nullptr;
  }
  return dict.release();
}

// The `filter` flag is written as one of two role words. The projections go through
// projection_dict, so a branch's columns look just like the top-level ones.
PyObject* branch_dict(const SetOperationBranchInfo& b) {
  PyRef dict(PyDict_New());
  if (!dict || !set_new_item(dict.get(), "index", PyLong_FromSize_t(b.index)) ||
      !set_new_item(dict.get(), "role", new_text(b.filter ? "filter" : "value")) ||
      !set_new_item(dict.get(), "projections", list_of(b.projections, projection_dict))) {
    return nullptr;
  }
  return dict.release();
}

PyObject* set_operation_dict(const SetOperationInfo& s) {
  PyRef dict(PyDict_New());
  if (!dict || !set_new_item(dict.get(), "kind", new_text(s.kind)) ||
      !set_new_item(dict.get(), "all", PyBool_FromLong(s.all)) ||
      !set_new_item(dict.get(), "distinct", PyBool_FromLong(s.distinct)) ||
      !set_new_item(dict.get(), "outputColumns", text_list(s.output_columns)) ||
      !set_new_item(dict.get(), "branches", list_of(s.branches, branch_dict))) {
    return nullptr;
  }
  return dict.release();
}

// Each reference is written by reference_dict, since it can carry a span of its own besides the
// span of the whole use.
PyObject* use_dict(const ColumnUse& u) {
  PyRef dict(PyDict_New());
  if (!dict || !set_new_item(dict.get(), "context", new_text(column_use_context_text(u.context))) ||
      !set_new_item(dict.get(), "scopePath", new_text(u.scope_path)) ||
      !set_new_item(dict.get(), "expressionPath", new_text(u.expression_path)) ||
      !set_new_item(dict.get(), "expressionSql", new_text(u.expression_sql)) ||
      !set_span(dict.get(), u.span) ||
      !set_new_item(dict.get(), "references", list_of(u.references, reference_dict))) {
    return nullptr;
  }
  return dict.release();
}

// Each section is built only when the ones before it were stored. On a failure the PyRef drops the
// dictionary with all finished sections, and null goes back with the error pending.
PyObject* report_dict(const AnalyzeQueryReport& r) {
  PyRef dict(PyDict_New());
  if (!dict || !set_new_item(dict.get(), "shape", new_text(query_shape_text(r.shape))) ||
      !set_new_item(dict.get(), "ctes", text_list(r.ctes)) ||
      !set_new_item(dict.get(), "cteFacts", list_of(r.cte_facts, cte_fact_dict)) ||
      !set_new_item(dict.get(), "projections", list_of(r.projections, projection_dict)) ||
      !set_new_item(dict.get(), "relations", list_of(r.relations, relation_dict)) ||
      !set_new_item(dict.get(), "baseTables", list_of(r.base_tables, relation_dict)) ||
      !set_new_item(dict.get(), "starProjections", list_of(r.star_projections, star_dict)) ||
      !set_new_item(dict.get(), "setOperations", list_of(r.set_operations, set_operation_dict)) ||
      !set_new_item(dict.get(), "columnUses", list_of(r.column_uses, use_dict))) {
    return nullptr;
  }
  return dict.release();
}

}  // namespace

// analyze_query(sql, options=None, dialect="generic", *, complexity_guard=None)
PyObject* py_analyze_query(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  static constexpr const char* kNames[] = {"sql", "options", "dialect", "complexity_guard"};
  // The counts say that the first three names may be given by position and that only the first is
  // required. `complexity_guard` lies beyond them and is therefore keyword-only.
  static constexpr Parameters kParams = parameters("analyze_query", kNames, 3, 1);
  PyObject* bound[4] = {nullptr, nullptr, nullptr, nullptr};
  if (!bind_arguments(kParams, args, nargs, kwnames, bound)) return nullptr;
  const std::optional<std::string_view> sql = text_argument("analyze_query", "sql", bound[0]);
  if (!sql) return nullptr;
  std::string_view dialect_name = "generic";
  if (bound[2] != nullptr) {
    const std::optional<std::string_view> given = text_argument("analyze_query", "dialect", bound[2]);
    if (!given) return nullptr;
    dialect_name = *given;
  }
  // The dialect argument is resolved even when the options will override it, so an unknown name
  // here fails the call regardless of the options.
  const std::optional<DialectType> argument_dialect = dialect_type_argument(dialect_name);
  if (!argument_dialect) return nullptr;
  std::optional<ComplexityGuardOptions> keyword_guard;
  // This has to come before the options are read, because read_options must know whether the
  // keyword gave a guard to refuse a second one.
  if (!read_complexity_guard("analyze_query", bound[3], keyword_guard)) return nullptr;
  AnalyzeQueryOptions options;
  bool dialect_given = false;
  if (bound[1] != nullptr && bound[1] != Py_None &&
      !read_options(bound[1], keyword_guard.has_value(), options, dialect_given)) {
    return nullptr;
  }
  if (keyword_guard) options.complexity_guard = keyword_guard;
  // A specific dialect in the options wins over the argument. If the options leave it out or say
  // generic, the argument decides; with both generic the result is generic.
  if (!dialect_given || options.dialect == DialectType::Generic) options.dialect = *argument_dialect;
  // The lambda works on the text view and the C++ options alone and touches no Python object. An
  // empty result means that the error has already been raised.
  std::optional<AnalyzeQueryReport> report =
      call_library_for(sql->size(), map_error_transpile, [&] { return analyze_query_report(*sql, options); });
  if (!report) return nullptr;
  PyObject* out = report_dict(*report);
  // A null dictionary means that a Python object could not be made, and that failure is reported
  // as a conversion error instead of being passed on as it is.
  return out ? out : raise_result_conversion_error();
}

}  // namespace tarnwick::python
