// The writers of the value, series, array, JSON path, encoding, reference,
// clause, property and constraint kinds that have forms of their own
// (see generator/core/writer.h). Each is defined in the file named above
// its group.
#pragma once

#include <string>
#include <string_view>

#include "generator/core/writer.h"

namespace tarnwick {

// %-codes to the lower-case template notation ("%Y-%m-%d" -> "yyyy-mm-DD").
std::string convert_strftime_to_template_format(std::string_view format);

// functions/date_values.cpp
TW_WRITER(DatetimeAdd);
// TW_WRITER followed by a semicolon declares a writer, and followed by a body defines it. The
// bodies use g and n without declaring them, so the macro supplies both names. These declarations
// are not inline: each needs a single definition in one source file, and a body placed here
// without inline would be defined again in every file that includes the header.
TW_WRITER(DatetimeSub);
TW_WRITER(DatetimeDiff);
TW_WRITER(TimeAdd);
TW_WRITER(TimeSub);
// DateDiff is not part of this group. Its writer is inline in functions/writers.h and forwards to
// generate_date_diff, so a change to how differences are spelt may concern both places.
TW_WRITER(TimeDiff);
TW_WRITER(TimestampAdd);
TW_WRITER(TimestampDiff);
TW_WRITER(TsOrDsDiff);
TW_WRITER(TsOrDsAdd);
TW_WRITER(TimestampSub);
TW_WRITER(MakeInterval);
TW_WRITER(Date);
TW_WRITER(Timestamp);
TW_WRITER(Datetime);
TW_WRITER(Time);
TW_WRITER(ToDate);
TW_WRITER(ToTimestamp);
TW_WRITER(FromUnixtime);
TW_WRITER(MakeDate);
TW_WRITER(MakeTimestamp);
TW_WRITER(ParseTime);
TW_WRITER(ParseDatetime);
TW_WRITER(CurrentTime);
TW_WRITER(CurrentTimestamp);
TW_WRITER(CurrentDatetime);
TW_WRITER(Localtime);
TW_WRITER(Localtimestamp);
TW_WRITER(Systimestamp);
TW_WRITER(UtcTime);
TW_WRITER(UtcTimestamp);
TW_WRITER(TimeToUnix);
TW_WRITER(UnixTimestamp);
TW_WRITER(DateFromParts);
TW_WRITER(TimeFromParts);
TW_WRITER(TimestampFromParts);
TW_WRITER(TimestampTzFromParts);
TW_WRITER(ConvertTimezone);
TW_WRITER(TimeStrToTime);
TW_WRITER(TimeStrToDate);
TW_WRITER(TsOrDsToTime);
TW_WRITER(TryToDecfloat);
TW_WRITER(ConvertToCharset);
TW_WRITER(TsOrDsToDate);

// functions/session_values.cpp
TW_WRITER(CurrentUser);
TW_WRITER(CurrentSchema);
TW_WRITER(CurrentSchemas);

// functions/series_arrays.cpp
TW_WRITER(GenerateSeries);
// The kind Generate is separate from the series kinds here: it is a row of TW_FIELD_CALLS in
// functions/writers.h and writes GENERATE_SERIES from start, stop and step.
TW_WRITER(GenerateDateArray);
TW_WRITER(GenerateTimestampArray);
TW_WRITER(ArrayConstructCompact);
TW_WRITER(StringToArray);
TW_WRITER(SubstringIndex);
TW_WRITER(ArrayFunc);
// MapFunc and Map are different kinds with different writers; Map is declared in
// functions/writers.h. The same holds for StructFunc and Struct.
TW_WRITER(MapFunc);
TW_WRITER(StructFunc);

// functions/approximate_aggregates.cpp
TW_WRITER(ApproxQuantiles);
TW_WRITER(ApproxTopKAccumulate);
TW_WRITER(ApproxTopKCombine);
TW_WRITER(ApproxTopKEstimate);
TW_WRITER(ApproxPercentileEstimate);
TW_WRITER(ApproxPercentile);
TW_WRITER(ParameterizedAgg);

// functions/json_paths.cpp
TW_WRITER(JSONPathSlice);
TW_WRITER(JSONPathUnion);
TW_WRITER(JSONPathFilter);
TW_WRITER(JSONPathScript);
TW_WRITER(JSONPathRecursive);
TW_WRITER(JSONPathSubscript);
// Plain JSONExtract is written by generate_json_extract through an inline writer in
// functions/writers.h; the scalar, array and quote variants in this group have writers of their
// own.
TW_WRITER(JSONExtractScalar);
TW_WRITER(JSONBExtractScalar);
TW_WRITER(JSONExtractArray);
TW_WRITER(JSONExtractQuote);
TW_WRITER(JSONStripNulls);
TW_WRITER(JSONValueArray);
TW_WRITER(JSONBObjectAgg);
TW_WRITER(JSONArrayContains);
// JSONKeys without a depth is a separate kind, written in functions/writers.h.
TW_WRITER(JSONKeysAtDepth);
TW_WRITER(JSONArrayAppend);
TW_WRITER(JSONArrayInsert);
// The column definitions have their writer here, while the OpenJSON kind itself is declared with
// the JSON functions in functions/writers.h.
TW_WRITER(OpenJSONColumnDef);

// functions/encodings_vectors.cpp
TW_WRITER(FarmFingerprint);
TW_WRITER(DecompressBinary);
TW_WRITER(DecompressString);
TW_WRITER(Base64DecodeBinary);
TW_WRITER(Base64DecodeString);
TW_WRITER(TryBase64DecodeBinary);
TW_WRITER(TryBase64DecodeString);
TW_WRITER(CosineDistance);
TW_WRITER(EuclideanDistance);
TW_WRITER(ManhattanDistance);
TW_WRITER(JarowinklerSimilarity);
TW_WRITER(GenerateEmbedding);
TW_WRITER(FeaturesAtTime);
TW_WRITER(RegexpExtractAll);

// functions/reference_forms.cpp
TW_WRITER(UserDefinedFunction);
TW_WRITER(ScopeResolution);
TW_WRITER(SessionParameter);
TW_WRITER(XMLKeyValueOption);
TW_WRITER(ModelAttribute);

// functions/clause_nodes.cpp
TW_WRITER(Properties);
TW_WRITER(OnProperty);
TW_WRITER(BackupProperty);
TW_WRITER(BuildProperty);
TW_WRITER(LikeProperty);
TW_WRITER(LogProperty);
TW_WRITER(SetProperty);
TW_WRITER(AttachOption);
TW_WRITER(QueryOption);
TW_WRITER(AnalyzeSample);
TW_WRITER(CopyParameter);
TW_WRITER(AlterSet);
TW_WRITER(AlterSortKey);
TW_WRITER(Put);
TW_WRITER(Set);
TW_WRITER(Cache);
TW_WRITER(GrantPrivilege);
TW_WRITER(TableFromRows);
TW_WRITER(IndexTableHint);
TW_WRITER(MatchRecognizeMeasure);
TW_WRITER(InputModelProperty);
TW_WRITER(OutputModelProperty);
TW_WRITER(TransformModelProperty);
TW_WRITER(PartitionedByBucket);
TW_WRITER(StageReference);
TW_WRITER(PathColumnConstraint);
TW_WRITER(DateFormatColumnConstraint);
TW_WRITER(CheckColumnConstraint);
TW_WRITER(AssumeColumnConstraint);
TW_WRITER(IndexColumnConstraint);
TW_WRITER(InOutColumnConstraint);
TW_WRITER(NotNullColumnConstraint);
TW_WRITER(CaseSpecificColumnConstraint);

}  // namespace tarnwick
