// The extension module's entry: multi-phase initialisation with one execution
// step that registers the functions, the classes and `__version__`.
#include "module.h"

#include <array>
#include <exception>
#include <new>
#include <optional>
#include <string_view>

#include "dialect_type.h"
#include "errors.h"
#include "pyref.h"

namespace tarnwick::python {

namespace {

// --------------------------------------------------------- registration table

// A C++ exception must not unwind into the interpreter: the entry of every
// function turns one into a Python error (memory exhaustion into MemoryError).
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

template <PyObject* (*Body)(PyObject*, PyObject* const*, Py_ssize_t, PyObject*)>
PyObject* fastcall_entry(PyObject* module, PyObject* const* args, Py_ssize_t nargs,
                         PyObject* kwnames) noexcept {
  try {
    return Body(module, args, nargs, kwnames);
  } catch (...) {
    return raise_escaped_exception();
  }
}

template <PyObject* (*Body)(PyObject*, PyObject*)>
PyObject* noargs_entry(PyObject* module, PyObject* unused) noexcept {
  try {
    return Body(module, unused);
  } catch (...) {
    return raise_escaped_exception();
  }
}

#define TW_ENTRY_FASTCALL(name) \
  reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&fastcall_entry<&py_##name>))
#define TW_ENTRY_NOARGS(name) &noargs_entry<&py_##name>
#define TW_FLAGS_FASTCALL (METH_FASTCALL | METH_KEYWORDS)
#define TW_FLAGS_NOARGS METH_NOARGS
// Module functions are plain functions bound to the module: METH_STATIC is
// only valid for methods of a class, so it is not set.
#define TW_FUNCTION(name, call, signature, description) \
  PyMethodDef{#name, TW_ENTRY_##call(name), TW_FLAGS_##call, signature "\n--\n\n" description},

// The method records; the function objects keep pointers to them, so they
// live as long as the process.
PyMethodDef g_functions[] = {
#include "module_functions.def"
};
#undef TW_FUNCTION

struct ClassEntry {
  const char* name;                // TW_CLASS: the registered name
  PyObject* (*getter)();           // TW_CLASS
  int (*adder)(PyObject* module);  // TW_CLASS_GROUP
};

#define TW_CLASS(name, getter) ClassEntry{name, &getter, nullptr},
#define TW_CLASS_GROUP(adder) ClassEntry{nullptr, nullptr, &adder},
constexpr ClassEntry kClasses[] = {
#include "module_classes.def"
};
#undef TW_CLASS
#undef TW_CLASS_GROUP

// ------------------------------------------------------------------ add step

// The module's `__all__` list (new reference), made and set when missing.
PyRef all_list(PyObject* module) {
  PyRef all(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return PyRef();
    PyErr_Clear();
    all.reset(PyList_New(0));
    if (!all || PyObject_SetAttrString(module, "__all__", all.get()) < 0) return PyRef();
    return all;
  }
  if (!PyList_Check(all.get())) {
    PyErr_Format(PyExc_TypeError, "'%s' object cannot be used as __all__: expected list",
                 Py_TYPE(all.get())->tp_name);
    return PyRef();
  }
  return all;
}

int add_function(PyObject* module, PyObject* module_name, PyMethodDef* def) {
  PyRef function(PyCMethod_New(def, module, module_name, nullptr));
  if (!function) return -1;
  PyRef name(PyObject_GetAttrString(function.get(), "__name__"));
  if (!name) return -1;
  if (!PyUnicode_Check(name.get())) {
    PyErr_Format(PyExc_TypeError, "'%s' object cannot be converted to 'str'", Py_TYPE(name.get())->tp_name);
    return -1;
  }
  return add_to_module(module, name.get(), function.get());
}

// The execution step: fills a fresh module object. The first failing step
// ends it with its error; names added before stay on the module.
int init_module(PyObject* module) {
  if (!PyModule_Check(module)) {
    PyErr_Format(PyExc_TypeError, "'%s' object cannot be converted to 'module'", Py_TYPE(module)->tp_name);
    return -1;
  }
  PyRef module_name(PyModule_GetNameObject(module));
  if (!module_name) return -1;
  for (PyMethodDef& def : g_functions) {
    if (add_function(module, module_name.get(), &def) < 0) return -1;
  }
  for (const ClassEntry& entry : kClasses) {
    if (entry.adder != nullptr) {
      if (entry.adder(module) < 0) return -1;
      continue;
    }
    PyObject* cls = entry.getter();
    if (cls == nullptr || add_to_module(module, entry.name, cls) < 0) return -1;
  }
  PyRef version(PyUnicode_FromString(kVersion));
  if (!version) return -1;
  return add_to_module(module, "__version__", version.get());
}

PyModuleDef_Slot g_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(&init_module)},
    {0, nullptr},
};

PyModuleDef g_module = {
    PyModuleDef_HEAD_INIT,
    "_tarnwick_sql",  // m_name
    "",               // m_doc
    0,                // m_size: no per-module state
    nullptr,          // m_methods: the execution step adds the functions
    g_slots,
    nullptr,  // m_traverse
    nullptr,  // m_clear
    nullptr,  // m_free
};

// The names `dialects()` returns: a fixed list in its own order and spelling,
// not derived from DialectType. It is checked against the library's dialects
// below, so it cannot name an unknown dialect nor miss one.
constexpr std::array<std::string_view, kDialectCount> kDialectList = {
    "athena",      "bigquery",  "clickhouse", "cockroachdb", "datafusion", "databricks",
    "doris",       "dremio",    "drill",      "druid",       "duckdb",     "dune",
    "exasol",      "fabric",    "generic",    "hana",        "hive",       "materialize",
    "mysql",       "oracle",    "postgres",   "presto",      "redshift",   "risingwave",
    "singlestore", "snowflake", "solr",       "spark",       "sqlite",     "starrocks",
    "tableau",     "teradata",  "tidb",       "trino",       "tsql",       "vertica",
};

// Every listed name is a name or alias the library resolves, and no two
// name the same dialect: with as many names as dialects, all are listed.
constexpr bool lists_every_dialect_once() {
  std::array<bool, kDialectCount> seen{};
  for (std::string_view name : kDialectList) {
    const std::optional<DialectType> type = dialect_from_lower_name(name);
    if (!type || seen[static_cast<std::size_t>(*type)]) return false;
    seen[static_cast<std::size_t>(*type)] = true;
  }
  return true;
}
static_assert(kDialectList.size() == kDialectCount && lists_every_dialect_once(),
              "dialects() must list each library dialect exactly once");

}  // namespace

int add_to_module(PyObject* module, PyObject* name, PyObject* value) {
  PyRef all = all_list(module);
  if (!all) return -1;
  if (PyList_Append(all.get(), name) < 0) return -1;
  return PyObject_SetAttr(module, name, value);
}

int add_to_module(PyObject* module, const char* name, PyObject* value) {
  PyRef text(PyUnicode_FromString(name));
  if (!text) return -1;
  return add_to_module(module, text.get(), value);
}

// The exception classes and the warning class, each under the short name of
// its class.
int register_exceptions(PyObject* module) {
  constexpr std::string_view kPrefix = "_tarnwick_sql.";
  for (ExceptionClass which : kExceptionClasses) {
    PyObject* cls = exception_class(which);
    if (cls == nullptr) return -1;
    std::string_view qualified = reinterpret_cast<PyTypeObject*>(cls)->tp_name;
    if (qualified.starts_with(kPrefix)) qualified.remove_prefix(kPrefix.size());
    PyRef name(new_text(qualified));
    if (!name || add_to_module(module, name.get(), cls) < 0) return -1;
  }
  return 0;
}

PyObject* py_dialects(PyObject*, PyObject*) {
  PyRef list(PyList_New(static_cast<Py_ssize_t>(kDialectList.size())));
  if (!list) return nullptr;
  for (std::size_t i = 0; i < kDialectList.size(); ++i) {
    PyObject* name = new_text(kDialectList[i]);
    if (name == nullptr) return nullptr;
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), name);
  }
  return list.release();
}

PyObject* py_version(PyObject*, PyObject*) { return PyUnicode_FromString(kVersion); }

}  // namespace tarnwick::python

// The name the interpreter looks up for the module `_tarnwick_sql`.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
PyMODINIT_FUNC PyInit__tarnwick_sql(void) { return PyModuleDef_Init(&tarnwick::python::g_module); }
