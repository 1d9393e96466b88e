// The node kinds the type area writes (see generator/core/writer.h): data
// types and casts.
#pragma once

#include "generator/core/writer.h"
#include "generator/types/casts.h"
#include "generator/types/data_types.h"

namespace tarnwick {

inline TW_WRITER(Cast) { return generate_cast(g, n); }
inline TW_WRITER(TryCast) { return generate_try_cast(g, n); }
inline TW_WRITER(SafeCast) { return generate_safe_cast(g, n); }
inline TW_WRITER(Convert) { return generate_convert(g, n); }
inline TW_WRITER(JSONCast) { return generate_json_cast(g, n); }
inline TW_WRITER(ToDouble) { return generate_to_double(g, n); }
inline TW_WRITER(CastToStrType) { return generate_cast_to_str_type(g, n); }

inline TW_WRITER(DataType) { return generate_data_type(g, n); }

}  // namespace tarnwick
