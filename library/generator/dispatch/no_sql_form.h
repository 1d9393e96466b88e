// The node kinds that have no SQL form in any target: their writer reports
// "unsupported expression" (a comment in the output, or a failure under the
// level immediate) instead of writing text.
#pragma once

#include "generator/core/output.h"
#include "generator/core/writer.h"

namespace tarnwick {

// Applies the macro X to each kind in the list, so one list can stamp out code per kind. A kind
// named here gets a real `write` overload below, so the dispatch table calls it and
// `kinds_without_writer` leaves it out. To give such a kind SQL text, take it off this list before
// defining its writer elsewhere, because two definitions of the same overload clash.
#define TW_KINDS_WITHOUT_SQL_FORM(X) \
  X(PreWhere)                        \
  X(Stream)                          \
  X(UsingData)                       \
  X(XmlNamespace)                    \
  X(LateralView)                     \
  X(Over)                            \
  X(CurrentTimestampLTZ)             \
  X(DateFromUnixDate)                \
  X(UnixDate)                        \
  X(UnixSeconds)                     \
  X(UnixMillis)                      \
  X(UnixMicros)                      \
  X(UnixToTimeStr)                   \
  X(DateToDi)                        \
  X(DiToDate)                        \
  X(TsOrDiToDi)                      \
  X(TsOrDsToDatetime)                \
  X(TsOrDsToTimestamp)               \
  X(YearOfWeek)                      \
  X(YearOfWeekIso)                   \
  X(BitwiseCount)                    \
  X(ArrayUniqueAgg)                  \
  X(BoolXorAgg)                      \
  X(Hex)                             \
  X(LowerHex)                        \
  X(Unicode)                         \
  X(IsNan)                           \
  X(IsInf)                           \
  X(DayOfWeekIso)                    \
  X(TimeStrToUnix)                   \
  X(SessionUser)                     \
  X(SHA)                             \
  X(SHA1Digest)                      \
  X(ExplodingGenerateSeries)         \
  X(ToArray)                         \
  X(StarMap)                         \
  X(HexStringExpr)                   \
  X(AutoIncrementColumnConstraint)   \
  X(CommentColumnConstraint)         \
  X(Pad)                             \
  X(Int64)                           \
  X(StringFunc)                      \
  X(JSONObject)                      \
  X(JSONBExtract)                    \
  X(JSONBool)                        \
  X(MD5NumberLower64)                \
  X(MD5NumberUpper64)                \
  X(Ntile)                           \
  X(ReturnStmt)

// For example, X(Hex) becomes an inline writer of Hex that never looks at the node and hands back
// the Status of the report. `inline` lets several source files include this header without
// duplicate definitions at link time.
#define TW_NO_SQL_FORM_WRITER(K) \
  inline TW_WRITER(K) { return report_unsupported(g, "unsupported expression"); }
// The expansion has to sit inside the namespace, where the dispatch looks up the overloads. Only
// the stamping macro is undefined afterwards; the list macro stays defined for includers.
TW_KINDS_WITHOUT_SQL_FORM(TW_NO_SQL_FORM_WRITER)
#undef TW_NO_SQL_FORM_WRITER

}  // namespace tarnwick
