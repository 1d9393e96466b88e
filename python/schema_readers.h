// Readers of the caller's table schema, function catalogue and OpenLineage
// options, given as plain Python data (dicts, other mappings or dataclass
// instances with camelCase keys, lists, sets). They run with the interpreter lock held,
// change nothing, and give either the whole record or the description of
// the first fault (an `InvalidInput` error whose message the calling
// function puts its own prefix in front of, raising ValueError).
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "error.h"
#include "openlineage/openlineage.h"
#include "schema/function_catalog.h"
#include "schema/validation_schema.h"

namespace tarnwick::python {

// A `ValidationSchema`: keys `tables` (required) and `strict`.
Result<ValidationSchema> read_validation_schema(PyObject* value);

// A `FunctionCatalog`: keys `nameCase` and `functions` (required).
Result<FunctionCatalog> read_function_catalog(PyObject* value);

// The options of the OpenLineage functions: the eleven keys of
// `OpenLineageOptions`; other keys are skipped unread.
Result<OpenLineageOptions> read_openlineage_options(PyObject* value);

// The prefix the module functions put before a schema reader's message.
inline constexpr const char* kInvalidSchemaPrefix =
    "Invalid schema object (expected ValidationSchema shape): ";

}  // namespace tarnwick::python
