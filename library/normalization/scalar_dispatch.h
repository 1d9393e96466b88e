// The scalar normalizer: rewrites one function call (or one of a few
// related node kinds) so that a statement read in one dialect keeps its
// meaning when written in another. The router chooses the rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"

namespace tarnwick {

// The scalar rules the router chooses from. The values are the route codes.
enum class ScalarRule : std::uint8_t {
  GreatestNullGuard,
  RoundForClickHouse,
  BigQueryCall,
  KeepBigQueryToHex,
  LowerOverCase,
  UpperOverLower,
  LastDayWithUnit,
  ByName,
  NvlNode,
  CurrentUserForSnowflake,
  EscapeStringLiteral,
  IntervalUnitIntoText,
  FilterForSnowflake,
  StrPositionFromStart,
  CurrentUserForSpark,
  ConcatCoalesced,
  ConcatForTsql,
  CubeRoot,
  CotOfTangent,
  BitLengthOfBytes,
  MinMaxOfSeveral,
  Nvl2,
  IfnullCall,
  IsAsciiCall,
  StrPositionCall,
  DecodeToCase,
  ConcatSkippingNulls,
  NullResultOfSqlite,
  BitwiseXorOfCall,
  CodePointOfDuckdb,
  RoundEvenOfDuckdb,
  DayOrMonthNameAsToChar,
  DayOrMonthNameOfDayNumber,
  BinaryDigitsOfBigint,
  UnhexAsDecode,
  HexFormatAsHexCalls,
  Utf8BytesAsCast,
  DigestAsSha2,
  FloatClassOfFiniteValues,
  FloatClassOfReals,
  ChoiceByPosition,
  SpacesAsRepeat,
  BoundIndexAsCase,
  DateFieldAsDatePart,
  DateFieldFromYear,
  BitCountInOperandWidth,
  BitCountOf64Bits,
  YearweekFromSundayOfSqlite,
  IsoYearweekOfSqlite,
  IsoYearweekOfDateParts,
  EpochSecondsAsZonedDatetime,
  EpochSecondsAsDatetimeText,
  ReverseBySteps,
  GcdOrLcmBySteps,
  DateFieldOfSqliteDate,
  BinaryDigitsOfConstant,
  BitwiseXorOfAndOr,
  StorageClassOfSqlite,
  PatternSubstring,
  UnquoteOfExtract,
  UnquoteOfPathExtract,
  FindInSetByCommas,
  SpacesByPadding,
  EngineCallAsItsSynonym,
  EvenAwayFromZero,
  DaysInMonthOfDatePart,
  DaysInMonthOfLastDay,
  DaysInMonthOfSqliteDate,
  ZeroBytesByUnhex,
  ZeroBytesByDecode,
  SubtypeOfPlainValue,
  JulianDayAsDatePart,
  JulianDayOfEpochMicros,
  JulianOfSqliteJulianday,
  JuliandayOfDuckdbJulian,
  EraOfDatePart,
  EraOfYearCall,
  EraOfSqliteYear,
  EpochCountOfDatePart,
  EpochCountOfTimestampdiff,
  SecondFractionOfDatePart,
  SecondFractionOfSecondCalls,
  ByteLengthAsOctetLength,
  ByteLengthOfBlob,
  ContainsAsPosition,
  FlooredRemainderOfDoubles,
  EpochTimestampByTimestampadd,
  ListWithoutEndAsSlice,
  ArrayValueAsConstructor,
  OctalDigitsOfConstant,
  DateOfDayNumber,
  QuotedTextOfSqlite,
  QuotedTextOfMysql,
  JsonStringOfText,
  StorageClassOfSqliteLiteral,
  ToJsonOfTypedLiteral,
  QuotedTextOfMysqlByChar,
  PeriodOfConstants,
  AddressOfConstant,
  ScaleOfConstant,
  StorageClassOfSqliteByTypeName,
  AsciiCaseByTranslate,
  AsciiCaseByReplace,
  FirstCharacterBytes,
  ByteCountAsStrlen,
  Base64InLines,
  RealRemainderOfSqlite,
  BlobLiteralAsBytea,
  HexDigitsOfSqlite,
  MySqlTimeCallForPostgres,
  NetDateFormatAsStrftime,
  DatePartOfMysqlNumber,
  Base64DecodeOrNull,
  OperandAsMysqlReads,
  PowerOfNumbers,
  BoundCountOfMysql,
  SubstringWithinText,
  EncodeFormatReported,
  FormatAsConcat,
  SplitAtNullDelimiterByCharacters,
  SplitAtNullPatternIsNull,
  ByteCountOfTextLiteral,
  RowOfNoFieldsReported,
  LikeEscapeReported,
  SplitDelimiterEdgesSwapped,
  RegexSplitWholeAtNullPattern,
  NanBelowAcoshDomain,
  ListAppendAsArrayAppend,
  ExtremeRowReported,
  TimeBucketReported,
  DateAddOfANumberReported,
  BitCountMaskedToWidth,
  Base64InOneLine,
  ExtremeRowAsOrderedArrayAgg,
  TimeBucketAsDateBin,
  Base64OfBytesInOneLine,
  Base64DecodeAsDecode,
  IntervalOfUnits,
  EpochPlusUnits,
  ZoneOffsetOfValue,
  FiniteByText,
  EmptyListConcatIsNull,
  BitCountInTypeWidth,
  ConditionAsBoolean,
  RowValueReported,
  SecondOfDateAsTimestamp,
  DegreeCallThroughRadians,
  QuotedLiteralByReplace,
};

// Applies scalar rule `rule` to `node`; a node that does not fit the rule
// comes back unchanged.
Result<Expression> normalize_scalar(ScalarRule rule, Expression node, const NormalizationContext& c);

// The rule's name as `planned_stages` and messages spell it ("scalar.nvl2").
std::string_view scalar_rule_name(ScalarRule rule);
// The number of scalar rules.
std::size_t scalar_rule_count();

// Whether the rule by name (`ScalarRule::ByName`) has a row for a call of
// `name` (any case).
bool has_scalar_name_rule(std::string_view name);

// The MONTHS_BETWEEN node for the targets that count months otherwise.
Result<Expression> months_between_for_target(Expression node, const NormalizationContext& c);

}  // namespace tarnwick
