/*
 * Turns Python values (mappings, dataclass instances, lists) into the C++ records for validation
 * schemas, function catalogs and OpenLineage options. The record readers go through `read_record`,
 * which gets the pairs from `record_items`, matches each key to its position in a key list and
 * hands position and value to the caller's lambda; nested records and lists are read the same way.
 * That position is the only link between a key list and its `switch`, so the two must change
 * together. The first fault ends the reading and drops the partial record. Interpreter exceptions
 * become `Error` texts instead of staying pending.
 */
#include "schema_readers.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "once.h"
#include "pyref.h"

namespace tarnwick::python {
namespace {

// -------------------------------------------------------------- fault texts

Error fault(std::string text) { return Error::invalid_input(std::move(text)); }

// The pending interpreter exception as "TypeName: message", cleared.
Error interpreter_fault() {
  PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
  // Fetching takes the exception out of the interpreter and hands over three references, any of
  // which may be null; with nothing pending all are null and the text is "Exception: ".
  PyErr_Fetch(&type, &value, &traceback);
  // Normalizing makes `value` a real exception instance, so that its `str` is the message. It may
  // replace the pointers, so the owning references are made after it.
  PyErr_NormalizeException(&type, &value, &traceback);
  PyRef owned_type(type), owned_value(value), owned_traceback(traceback);
  std::string text = type ? reinterpret_cast<PyTypeObject*>(type)->tp_name : "Exception";
  // `tp_name` may carry a module path; only the part after the last dot is kept, so
  // `a.b.CustomError` reads `CustomError`.
  if (const char* dot = std::strrchr(text.c_str(), '.')) text = dot + 1;
  text += ": ";
  if (value) {
    PyRef str(PyObject_Str(value));
    Py_ssize_t size = 0;
    const char* utf8 = str ? PyUnicode_AsUTF8AndSize(str.get(), &size) : nullptr;
    if (utf8) {
      text.append(utf8, static_cast<std::size_t>(size));
    }
    // `str` or the UTF-8 conversion may itself raise; that second exception is dropped and the
    // message stays empty after the colon.
    PyErr_Clear();
  }
  return fault(std::move(text));
}

// "unexpected type: 'int' object is not an instance of 'str'".
Error mismatch(PyObject* value, const char* expected) {
  if (value == Py_None) {
    return fault(std::string("unexpected type: 'None' is not an instance of '") + expected + "'");
  }
  // The qualified name tells nested classes apart (`Outer.Inner`). `name` points into `qualname`,
  // which therefore has to live until the text is built.
  PyRef qualname(PyType_GetQualName(Py_TYPE(value)));
  const char* name = qualname ? PyUnicode_AsUTF8(qualname.get()) : nullptr;
  if (!name) {
    PyErr_Clear();
    name = Py_TYPE(value)->tp_name;
  }
  return fault(std::string("unexpected type: '") + name + "' object is not an instance of '" + expected +
               "'");
}

// ------------------------------------------------------ the abstract classes

PyObject* abc_class(const char* name) {
  PyRef module(PyImport_ImportModule("collections.abc"));
  if (!module) return nullptr;
  return PyObject_GetAttrString(module.get(), name);
}

// Process-wide holders for the two classes. They are constant-initialized, so they are ready
// before dynamic initialization starts.
constinit ProcessObject g_mapping_class;
constinit ProcessObject g_sequence_class;

Result<bool> is_instance_of(PyObject* value, ProcessObject& cls, PyObject* (*create)()) {
  PyObject* type = cls.get(create, "Failed to load collections.abc.");
  if (!type) return interpreter_fault();
  // Answers 1, 0 or, when a Python hook raises, -1; the -1 must not pass as a yes or a no.
  const int answer = PyObject_IsInstance(value, type);
  if (answer < 0) return interpreter_fault();
  return answer == 1;
}

Result<bool> is_mapping(PyObject* value) {
  if (PyDict_Check(value)) return true;
  return is_instance_of(value, g_mapping_class, [] { return abc_class("Mapping"); });
}

Result<bool> is_sequence(PyObject* value) {
  return is_instance_of(value, g_sequence_class, [] { return abc_class("Sequence"); });
}

// ---------------------------------------------------------------- reading

Result<std::string> key_text(PyObject* key) {
  if (!PyUnicode_Check(key)) return fault("dict keys must have type str");
  Py_ssize_t size = 0;
  // A str with a lone surrogate has no strict UTF-8 form, so such a key is reported as a
  // UnicodeEncodeError.
  const char* utf8 = PyUnicode_AsUTF8AndSize(key, &size);
  if (!utf8) return interpreter_fault();
  return std::string(utf8, static_cast<std::size_t>(size));
}

using Items = std::vector<std::pair<PyRef, PyRef>>;

// The (key, value) pairs of a dict, another mapping or a dataclass
// instance, in its own order.
Result<Items> record_items(PyObject* value) {
  Items items;
  // Mapping is tried first, so an object that is both a mapping and a dataclass instance is read
  // as a mapping.
  TW_TRY(bool mapping, is_mapping(value));
  if (mapping) {
    PyRef keys(PyMapping_Keys(value));
    // With null `keys` the second call is skipped, which leaves the first exception pending for
    // the report below.
    PyRef values(keys ? PyMapping_Values(value) : nullptr);
    if (!values) return interpreter_fault();
    PyRef key_tuple(PySequence_Tuple(keys.get()));
    PyRef value_tuple(key_tuple ? PySequence_Tuple(values.get()) : nullptr);
    if (!value_tuple) return interpreter_fault();
    // The keys and the values come from two separate calls, which a Python class may answer with
    // different lengths, say 3 and 2; then the first 2 pairs are taken and no index runs past a
    // tuple.
    const Py_ssize_t n = std::min(PyTuple_GET_SIZE(key_tuple.get()), PyTuple_GET_SIZE(value_tuple.get()));
    for (Py_ssize_t i = 0; i < n; ++i) {
      items.emplace_back(PyRef::borrow(PyTuple_GET_ITEM(key_tuple.get(), i)),
                         PyRef::borrow(PyTuple_GET_ITEM(value_tuple.get(), i)));
    }
    return items;
  }
  // Dataclasses carry this attribute. Without it the value is neither kind of record, and the type
  // mismatch is reported in place of the AttributeError.
  PyRef fields(PyObject_GetAttrString(value, "__dataclass_fields__"));
  if (!fields) {
    PyErr_Clear();
    return mismatch(value, "Mapping");
  }
  // Only declared fields are read: the names come from `__dataclass_fields__` and the values from
  // the instance's `__dict__`, so other attributes set on the instance are passed over. An
  // instance without `__dict__` ends here with an AttributeError text.
  PyRef attributes(PyObject_GetAttrString(value, "__dict__"));
  if (!attributes) return interpreter_fault();
  PyRef names(PyMapping_Keys(fields.get()));
  PyRef name_tuple(names ? PySequence_Tuple(names.get()) : nullptr);
  if (!name_tuple) return interpreter_fault();
  for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(name_tuple.get()); ++i) {
    PyObject* name = PyTuple_GET_ITEM(name_tuple.get(), i);
    PyRef item(PyObject_GetItem(attributes.get(), name));
    if (!item) {
      PyErr_Clear();
      continue;  // a field without a value on the instance is not given
    }
    items.emplace_back(PyRef::borrow(name), std::move(item));
  }
  return items;
}

// One key a record may have; its place in the list is the index passed to `read`. `required` asks
// just that the key be present: a None value still counts as present and is left to the reader of
// that value.
struct Key {
  std::string_view name;
  bool required;
};

// Reads a record: every key in the value's order through `read(index,
// value)`, then the first required key not met is missing.
// With `ignore_unknown`, keys outside the list are skipped unread.
template <class Read>
Status read_record(PyObject* value, std::initializer_list<Key> keys, Read&& read,
                   bool ignore_unknown = false) {
  TW_TRY(Items items, record_items(value));
  std::vector<bool> seen(keys.size(), false);
  for (auto& [key, item] : items) {
    // The key is converted before the lookup, so a key that is not a str fails even with
    // `ignore_unknown`.
    TW_TRY(std::string text, key_text(key.get()));
    std::size_t index = 0;
    // The loop leaves `index` at the matching key, or at `keys.size()` when none matches. The
    // match is exact: `minarity` is not `minArity`.
    for (const Key& k : keys) {
      if (k.name == text) break;
      ++index;
    }
    if (index == keys.size() && ignore_unknown) continue;
    if (index == keys.size()) {
      std::string message = "unknown field `" + text + "`, expected ";
      std::vector<std::string_view> names;
      for (const Key& k : keys) names.push_back(k.name);
      // Two names read "`minArity` or `maxArity`", three read "one of `table`, `column`,
      // `schema`".
      std::string list = names.size() > 2 ? "one of " : "";
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += names.size() > 2 ? ", " : " or ";
        list += "`" + std::string(names[i]) + "`";
      }
      return fault(message + list);
    }
    // A dict of plain strings cannot hold a key twice, but the keys of another mapping may repeat.
    if (seen[index]) return fault("duplicate field `" + text + "`");
    seen[index] = true;
    TW_CHECK(read(index, item.get()));
  }
  std::size_t index = 0;
  // Checked after all items, so a fault inside a given value is reported before a missing key; of
  // several missing keys the first in the list is named.
  for (const Key& k : keys) {
    if (k.required && !seen[index]) return fault("missing field `" + std::string(k.name) + "`");
    ++index;
  }
  return Status();
}

Result<std::string> read_text(PyObject* value) {
  if (!PyUnicode_Check(value)) return mismatch(value, "str");
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(value, &size);
  if (!utf8) return interpreter_fault();
  return std::string(utf8, static_cast<std::size_t>(size));
}

Result<std::optional<std::string>> read_optional_text(PyObject* value) {
  // None gives an empty optional, while an empty str gives a present, empty text.
  if (value == Py_None) return std::optional<std::string>();
  TW_TRY(std::string text, read_text(value));
  return std::optional<std::string>(std::move(text));
}

Result<bool> read_bool(PyObject* value) {
  // Python truth, not type: 0, an empty str and None are false, a non-empty str such as "false" is
  // true. A `__bool__` that raises gives -1.
  const int truth = PyObject_IsTrue(value);
  if (truth < 0) return interpreter_fault();
  return truth == 1;
}

Result<std::optional<bool>> read_optional_bool(PyObject* value) {
  // None has to be caught here, since `read_bool` would turn it into false and lose the third
  // state.
  if (value == Py_None) return std::optional<bool>();
  TW_TRY(bool flag, read_bool(value));
  return std::optional<bool>(flag);
}

// A list, a tuple, another sequence or a set, each element through
// `each`. A str is refused: a text where a list of names is expected is a
// mistake, not the list of its characters.
template <class Each>
Status read_list(PyObject* value, Each&& each) {
  // A set has no order of its own, so its elements arrive as iteration gives them.
  bool accepted = PyList_Check(value) || PyTuple_Check(value) || PyAnySet_Check(value);
  // A str is itself a `Sequence`, so it must be kept away from the class test.
  if (!accepted && !PyUnicode_Check(value)) {
    TW_TRY(bool sequence, is_sequence(value));
    accepted = sequence;
  }
  if (!accepted) return mismatch(value, "Sequence");
  // A snapshot, since reading an element may run code that changes the list.
  PyRef elements(PySequence_Tuple(value));
  if (!elements) return interpreter_fault();
  for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(elements.get()); ++i) {
    // The element is borrowed and stays valid through the call because the tuple holds it.
    TW_CHECK(each(PyTuple_GET_ITEM(elements.get(), i)));
  }
  return Status();
}

Result<std::vector<std::string>> read_text_list(PyObject* value) {
  std::vector<std::string> out;
  TW_CHECK(read_list(value, [&](PyObject* element) -> Status {
    TW_TRY(std::string text, read_text(element));
    out.push_back(std::move(text));
    return Status();
  }));
  return out;
}

Result<std::uint64_t> read_u64(PyObject* value) {
  // Takes ints and objects with `__index__` but no float, so 2.0 is refused with a TypeError
  // rather than cut to 2. True counts as 1.
  PyRef index(PyNumber_Index(value));
  if (!index) return interpreter_fault();
  const unsigned long long number = PyLong_AsUnsignedLongLong(index.get());
  // 2^64 - 1 equals the error value, so the pending exception decides. A negative number or 2^64
  // raises OverflowError.
  if (number == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return interpreter_fault();
  return static_cast<std::uint64_t>(number);
}

Result<std::optional<std::uint64_t>> read_optional_u64(PyObject* value) {
  if (value == Py_None) return std::optional<std::uint64_t>();
  TW_TRY(std::uint64_t number, read_u64(value));
  return std::optional<std::uint64_t>(number);
}

Result<NameCase> name_case_word(const std::string& word) {
  if (word == "insensitive") return NameCase::Insensitive;
  if (word == "sensitive") return NameCase::Sensitive;
  return fault("unknown variant `" + word + "`, expected `insensitive` or `sensitive`");
}

// The word naming an enumeration value: a str, or a mapping with exactly
// one key (its value is not looked at).
Result<std::string> enum_word(PyObject* value) {
  if (PyUnicode_Check(value)) return read_text(value);
  TW_TRY(bool mapping, value == Py_None ? Result<bool>(false) : is_mapping(value));
  if (!mapping) return fault("expected either a str or dict for enum");
  TW_TRY(Items items, record_items(value));
  // `{"sensitive": None}` gives `sensitive`; an empty mapping or one with two keys names no single
  // value.
  if (items.size() != 1) return fault("expected tagged enum dict to have exactly 1 key");
  return key_text(items.front().first.get());
}

// "insensitive" or "sensitive", or a one-key mapping naming one of them.
Result<NameCase> read_name_case(PyObject* value) {
  TW_TRY(std::string word, enum_word(value));
  return name_case_word(word);
}

Result<std::optional<NameCase>> read_optional_name_case(PyObject* value) {
  if (value == Py_None) return std::optional<NameCase>();
  TW_TRY(NameCase name_case, read_name_case(value));
  return std::optional<NameCase>(name_case);
}

// ---------------------------------------------------------------- records

Result<SchemaColumnReference> read_column_reference(PyObject* value) {
  SchemaColumnReference out;
  TW_CHECK(read_record(value, {{"table", true}, {"column", true}, {"schema", false}},
                       [&](std::size_t index, PyObject* item) -> Status {
                         switch (index) {
                           case 0: {
                             TW_TRY(out.table, read_text(item));
                             return Status();
                           }
                           case 1: {
                             TW_TRY(out.column, read_text(item));
                             return Status();
                           }
                           default: {
                             TW_TRY(out.schema, read_optional_text(item));
                             return Status();
                           }
                         }
                       }));
  return out;
}

// A key left out keeps what `SchemaColumn` starts with. Given as None, `type` is refused,
// `primaryKey` and `unique` become false, `nullable` becomes an empty optional and `references`
// stays untouched.
Result<SchemaColumn> read_column(PyObject* value) {
  SchemaColumn out;
  TW_CHECK(read_record(value,
                       {{"name", true},
                        {"type", false},
                        {"nullable", false},
                        {"primaryKey", false},
                        {"unique", false},
                        {"references", false}},
                       [&](std::size_t index, PyObject* item) -> Status {
                         switch (index) {
                           case 0: {
                             TW_TRY(out.name, read_text(item));
                             return Status();
                           }
                           case 1: {
                             TW_TRY(out.type, read_text(item));
                             return Status();
                           }
                           case 2: {
                             TW_TRY(out.nullable, read_optional_bool(item));
                             return Status();
                           }
                           case 3: {
                             TW_TRY(out.primary_key, read_bool(item));
                             return Status();
                           }
                           case 4: {
                             TW_TRY(out.unique, read_bool(item));
                             return Status();
                           }
                           default: {
                             if (item == Py_None) return Status();
                             TW_TRY(SchemaColumnReference reference, read_column_reference(item));
                             out.references = std::move(reference);
                             return Status();
                           }
                         }
                       }));
  return out;
}

// Unlike a column's reference, this one names a list of columns, so a key over several columns
// fits. `read_list` refuses a bare str, so "id" must be given as `["id"]`.
Result<SchemaForeignKeyReference> read_foreign_key_reference(PyObject* value) {
  SchemaForeignKeyReference out;
  TW_CHECK(read_record(value, {{"table", true}, {"columns", true}, {"schema", false}},
                       [&](std::size_t index, PyObject* item) -> Status {
                         switch (index) {
                           case 0: {
                             TW_TRY(out.table, read_text(item));
                             return Status();
                           }
                           case 1: {
                             TW_TRY(out.columns, read_text_list(item));
                             return Status();
                           }
                           default: {
                             TW_TRY(out.schema, read_optional_text(item));
                             return Status();
                           }
                         }
                       }));
  return out;
}

Result<SchemaForeignKey> read_foreign_key(PyObject* value) {
  SchemaForeignKey out;
  TW_CHECK(read_record(value, {{"name", false}, {"columns", true}, {"references", true}},
                       [&](std::size_t index, PyObject* item) -> Status {
                         switch (index) {
                           case 0: {
                             TW_TRY(out.name, read_optional_text(item));
                             return Status();
                           }
                           case 1: {
                             TW_TRY(out.columns, read_text_list(item));
                             return Status();
                           }
                           default: {
                             // The reference is required and has no None form: None reaches
                             // `record_items` and fails as not a `Mapping`.
                             TW_TRY(out.references, read_foreign_key_reference(item));
                             return Status();
                           }
                         }
                       }));
  return out;
}

// `name` and `columns` must be present, though `columns` may be an empty list. The list fields
// accept no None: leave an optional one out instead.
Result<SchemaTable> read_table(PyObject* value) {
  SchemaTable out;
  TW_CHECK(read_record(value,
                       {{"name", true},
                        {"schema", false},
                        {"columns", true},
                        {"aliases", false},
                        {"primaryKey", false},
                        {"uniqueKeys", false},
                        {"foreignKeys", false}},
                       [&](std::size_t index, PyObject* item) -> Status {
                         switch (index) {
                           case 0: {
                             TW_TRY(out.name, read_text(item));
                             return Status();
                           }
                           case 1: {
                             TW_TRY(out.schema, read_optional_text(item));
                             return Status();
                           }
                           case 2:
                             return read_list(item, [&](PyObject* element) -> Status {
                               TW_TRY(SchemaColumn column, read_column(element));
                               out.columns.push_back(std::move(column));
                               return Status();
                             });
                           case 3: {
                             TW_TRY(out.aliases, read_text_list(item));
                             return Status();
                           }
                           case 4: {
                             TW_TRY(out.primary_key, read_text_list(item));
                             return Status();
                           }
                           case 5:
                             // Each element is itself a list of names: `[["a", "b"], ["c"]]` gives
                             // two keys. The flat `["a", "b"]` is refused, because
                             // `read_text_list` would get the str "a".
                             return read_list(item, [&](PyObject* element) -> Status {
                               TW_TRY(std::vector<std::string> key, read_text_list(element));
                               out.unique_keys.push_back(std::move(key));
                               return Status();
                             });
                           default:
                             return read_list(item, [&](PyObject* element) -> Status {
                               TW_TRY(SchemaForeignKey key, read_foreign_key(element));
                               out.foreign_keys.push_back(std::move(key));
                               return Status();
                             });
                         }
                       }));
  return out;
}

Result<FunctionSignature> read_signature(PyObject* value) {
  FunctionSignature out;
  TW_CHECK(read_record(value, {{"minArity", true}, {"maxArity", false}},
                       [&](std::size_t index, PyObject* item) -> Status {
                         if (index == 0) {
                           TW_TRY(out.min_arity, read_u64(item));
                         } else {
                           // None gives an empty optional, distinct from the number 0.
                           TW_TRY(out.max_arity, read_optional_u64(item));
                         }
                         return Status();
                       }));
  return out;
}

Result<FunctionSpec> read_function(PyObject* value) {
  FunctionSpec out;
  TW_CHECK(read_record(value, {{"name", true}, {"signatures", true}, {"nameCase", false}},
                       [&](std::size_t index, PyObject* item) -> Status {
                         switch (index) {
                           case 0: {
                             TW_TRY(out.name, read_text(item));
                             return Status();
                           }
                           case 1:
                             return read_list(item, [&](PyObject* element) -> Status {
                               TW_TRY(FunctionSignature signature, read_signature(element));
                               out.signatures.push_back(signature);
                               return Status();
                             });
                           default: {
                             // Here None is allowed, in contrast to the catalog's own `nameCase`,
                             // so a function can leave the choice unstated.
                             TW_TRY(out.name_case, read_optional_name_case(item));
                             return Status();
                           }
                         }
                       }));
  return out;
}

}  // namespace

// Also reads the `schema` key of the OpenLineage options. Unknown keys are faults at every level
// below: a misspelt `primarykey` in a column is reported with the list of known names.
Result<ValidationSchema> read_validation_schema(PyObject* value) {
  ValidationSchema out;
  TW_CHECK(read_record(value, {{"tables", true}, {"strict", false}},
                       [&](std::size_t index, PyObject* item) -> Status {
                         if (index == 1) {
                           TW_TRY(out.strict, read_optional_bool(item));
                           return Status();
                         }
                         return read_list(item, [&](PyObject* element) -> Status {
                           TW_TRY(SchemaTable table, read_table(element));
                           out.tables.push_back(std::move(table));
                           return Status();
                         });
                       }));
  return out;
}

Result<FunctionCatalog> read_function_catalog(PyObject* value) {
  FunctionCatalog out;
  TW_CHECK(read_record(value, {{"nameCase", false}, {"functions", true}},
                       [&](std::size_t index, PyObject* item) -> Status {
                         if (index == 0) {
                           // `read_name_case` has no None form, so None ends in "expected either a
                           // str or dict for enum"; leaving the key out keeps what
                           // `FunctionCatalog` starts with.
                           TW_TRY(out.name_case, read_name_case(item));
                           return Status();
                         }
                         return read_list(item, [&](PyObject* element) -> Status {
                           TW_TRY(FunctionSpec function, read_function(element));
                           out.functions.push_back(std::move(function));
                           return Status();
                         });
                       }));
  return out;
}

namespace {

// ------------------------------------------------------ OpenLineage options

Result<DatasetRef> read_dataset_mapping(PyObject* value) {
  DatasetRef out;
  // Extra keys are skipped, but `namespace` and `name` must both be there.
  TW_CHECK(read_record(
      value, {{"namespace", true}, {"name", true}},
      [&](std::size_t index, PyObject* item) -> Status {
        // Both fields are texts, so one read serves them and the index picks the target.
        TW_TRY(std::string text, read_text(item));
        (index == 0 ? out.namespace_ : out.name) = std::move(text);
        return Status();
      },
      true));
  return out;
}

Result<std::optional<OpenLineageEventType>> read_optional_event_type(PyObject* value) {
  if (value == Py_None) return std::optional<OpenLineageEventType>();
  TW_TRY(std::string word, enum_word(value));
  std::string expected;
  for (std::size_t i = 0; i < std::size(kOpenLineageEventTypeNames); ++i) {
    // The position in the name table becomes the enumerator, so the table must follow the
    // enumerators' order, starting at 0 without gaps.
    if (word == kOpenLineageEventTypeNames[i]) return std::optional(static_cast<OpenLineageEventType>(i));
    if (i > 0) expected += ", ";
    // Built while searching: a search that fails has passed every name, so the list is complete by
    // then.
    expected += "`" + std::string(kOpenLineageEventTypeNames[i]) + "`";
  }
  return fault("unknown variant `" + word + "`, expected one of " + expected);
}

Result<std::map<std::string, DatasetRef>> read_dataset_mappings(PyObject* value) {
  std::map<std::string, DatasetRef> out;
  TW_TRY(Items items, record_items(value));
  for (auto& [key, item] : items) {
    TW_TRY(std::string name, key_text(key.get()));
    TW_TRY(DatasetRef dataset, read_dataset_mapping(item.get()));
    // Keys are free names here, so `read_record` does not apply. If a mapping yields a key twice,
    // the later dataset replaces the earlier one; the result is ordered by name, not as given.
    out.insert_or_assign(std::move(name), std::move(dataset));
  }
  return out;
}

}  // namespace

// No key is required, so an empty mapping gives the defaults. Unknown keys are skipped on this
// level and in the datasets, yet the nested `schema` is still read strictly.
Result<OpenLineageOptions> read_openlineage_options(PyObject* value) {
  OpenLineageOptions out;
  TW_CHECK(read_record(
      value,
      {{"dialect", false},
       {"producer", false},
       {"datasetNamespace", false},
       {"datasetMappings", false},
       {"outputDataset", false},
       {"schema", false},
       {"jobNamespace", false},
       {"jobName", false},
       {"eventTime", false},
       {"runId", false},
       {"eventType", false}},
      [&](std::size_t index, PyObject* item) -> Status {
        switch (index) {
          case 0: {
            TW_TRY(std::string name, read_text(item));
            Result<DialectType> dialect = parse_dialect_name(name);
            // The parser's error is rewrapped as invalid input, so that this failure has the same
            // kind as the others here.
            if (!dialect.ok()) return fault(dialect.error().to_string());
            out.dialect = *dialect;
            return Status();
          }
          case 1: {
            TW_TRY(out.producer, read_text(item));
            return Status();
          }
          case 2: {
            TW_TRY(out.dataset_namespace, read_optional_text(item));
            return Status();
          }
          case 3: {
            // Has no None form: an empty mapping, or leaving the key out, says that there are no
            // mappings.
            TW_TRY(out.dataset_mappings, read_dataset_mappings(item));
            return Status();
          }
          case 4: {
            // None leaves the default in place; without this test it would fail as not a
            // `Mapping`.
            if (item == Py_None) return Status();
            TW_TRY(out.output_dataset, read_dataset_mapping(item));
            return Status();
          }
          case 5: {
            if (item == Py_None) return Status();
            TW_TRY(out.schema, read_validation_schema(item));
            return Status();
          }
          case 6: {
            TW_TRY(out.job_namespace, read_optional_text(item));
            return Status();
          }
          case 7: {
            TW_TRY(out.job_name, read_optional_text(item));
            return Status();
          }
          case 8: {
            TW_TRY(out.event_time, read_optional_text(item));
            return Status();
          }
          case 9: {
            TW_TRY(out.run_id, read_optional_text(item));
            return Status();
          }
          default: {
            TW_TRY(out.event_type, read_optional_event_type(item));
            return Status();
          }
        }
      },
      true));
  return out;
}

}  // namespace tarnwick::python
