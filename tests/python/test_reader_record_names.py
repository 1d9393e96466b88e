"""The names that reader messages give records ("struct X") and the number
of fields of their array-form texts ("struct X with N elements"), against
the catalogue's declaration. A record whose every field may be absent has no
such text and reads from any array, however short.

Every field states its absence rule in the declaration: a rule inferred from
the write rule (a field written always counts as required) would change what
a record reads without anyone choosing it. Records whose declared facts do
not give the table's text are listed as known differences with the count
they have now. A new difference fails; a record brought to the table must
leave the list.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "library", "expressions"))

import gen_nodes  # noqa: E402

CATALOGUE = os.path.join(HERE, "..", "..", "library", "expressions", "catalogue")


def table(text):
    """"Name N" or "Name" items, separated by commas."""
    out = {}
    for item in text.split(","):
        words = item.split()
        out[words[0]] = int(words[1]) if len(words) > 1 else None
    return out


# Each record name, with the number of fields of its array-form text where
# it has one.
RECORDS = table("""
    AccountHost 2, AddPartition 3, AggFunc 9, AggregateFunction 9, AIAgg 2, AIClassify 3, AlgorithmProperty 1, Alias 8,
    Aliases 2, AllowedValuesProperty, AlterColumn 10, AlterIndex 3, AlterSequence 10, AlterSession,
    AlterSet, AlterSortKey, AlterTable 9, AlterView 7, Analyze, AnalyzeDelete, AnalyzeHistogram 4,
    AnalyzeListChainedRows, AnalyzeSample 2, AnalyzeStatistics 4, AnalyzeValidate 3, AnalyzeWith, Annotated
    2, Anonymous 2, AnonymousAggFunc 2, Apply 2, ApproxPercentileEstimate 2, ApproxPercentileFunc 4,
    ApproxQuantile 5, ApproxQuantiles 2, ApproxTopK 3, ApproxTopKAccumulate 2, ApproxTopKCombine 2,
    ApproxTopKEstimate 2, ApproxTopSum 3, ArgMax 3, ArgMin 3, Array 2, ArrayAll 2, ArrayAny 2,
    ArrayConstructCompact, ArrayConstructor 4, ArrayFilterFunc 2, ArrayJoinFunc 3, ArraySlice 3,
    ArraySortFunc 4, ArraySum 2, ArrayTransformFunc 2, AssumeColumnConstraint 1, AtIndex 2, Attach 3,
    AttachOption 2, AtTimeZone 2, AutoIncrementProperty 1, AutoRefreshProperty 1, BackupProperty 1,
    Base64DecodeBinary 2, Base64DecodeString 2, Base64Encode 3, Between 5, BinaryFunc 4, BinaryOp 6,
    BlockCompressionProperty, Booland 2, BooleanLiteral 1, Boolor 2, BuildProperty 1, ByteString 2, Cache 4,
    Call 6, Case 5, CaseSpecificColumnConstraint, Cast 7, CastToStrType 2, CeilFunc 3, Changes,
    CharacterSetColumnConstraint 1, CharacterSetProperty 2, CharFunc 3, CheckColumnConstraint 2, CheckJson
    1, ChecksumProperty, CheckXml 2, Clone 3, ClusterBy 1, ClusterByColumnsProperty, ClusteredByProperty,
    CollateProperty 2, CollationExpr 4, Column 6, ColumnDef 47, ColumnPrefix 2, Columns 2, CombinedAggFunc
    2, CombinedParameterizedAgg 3, Command 1, Comment 5, Commit, Comprehension 5, Compress 2,
    CompressColumnConstraint, ComputedColumn 5, ComputedColumnConstraint 4, ConcatWs 2, ConditionalInsert 3,
    Connect 3, ConnectByRoot 1, Constraint 2, ConstraintModifiers 17, ConvertFunc 3, ConvertTimezone,
    ConvertToCharset 3, CopyParameter 4, CopyStmt 7, Corr 3, CosineDistance 2, CountFunc 7, CovarPop 2,
    CovarSamp 2, CreateDatabase 5, CreateFunction 28, CreateIndex 13, CreateProcedure 13, CreateSchema 7,
    CreateSequence 19, CreateSynonym 2, CreateTable 41, CreateTask 5, CreateTrigger 14, CreateType 3,
    CreateView 33, Credentials 3, CredentialsProperty, Cte 7, Cube, CumeDist, CurrentDatetime,
    CurrentSchema, CurrentSchemas, CurrentTime 1, CurrentTimestamp 2, CurrentTimestampLTZ 1, CurrentUser,
    DataBlocksizeProperty, DataDeletionProperty 3, DateAddFunc 3, DateBin 5, DateDiffFunc 3,
    DateFormatColumnConstraint 1, DateFormatFunc 2, DateFromParts, Datetime 2, DatetimeAdd 3, DatetimeDiff
    3, DatetimeSub 3, DatetimeTrunc 3, DateTruncFunc 2, Dayname 2, Declare, DeclareItem 5, DecodeCase,
    DecodeFunc 3, DecompressBinary 2, DecompressString 2, Decrypt 5, DecryptRaw 7, DefaultColumnConstraint
    2, DefinerProperty 1, Delete 21, DenseRank, Describe 11, Detach 2, DictProperty 3, DictRange 3,
    Directory 3, DirectoryInsert 4, DistKeyProperty 1, DistributeBy 1, DistributedByProperty 4,
    DistStyleProperty 1, DomainConstraint 2, DotAccess 3, DotProduct 2, DPipe 3, DropDatabase 3,
    DropFunction 4, DropIndex 4, DropNamespace 3, DropPartition, DropProcedure 4, DropSchema 3, DropSequence
    3, DropTable 10, DropTrigger 4, DropType 3, DropView 3, DuplicateKeyProperty, Elt 2, Encode 2,
    EncodeProperty 3, Encrypt 4, EncryptRaw 5, EngineProperty 1, EnviromentProperty,
    EphemeralColumnConstraint, EqualNull 2, EuclideanDistance 2, Except 17, ExcludeElement 2,
    ExecuteAsProperty 1, ExecuteParameter 4, ExecuteStatement 6, Exists 2, Export 3, ExternalProperty,
    ExtractFunc 2, FallbackProperty, FarmFingerprint, FeaturesAtTime 4, Fetch 5, FileFormatProperty, Filter
    2, FlashbackTable 2, Float64 2, FloorFunc 3, ForeignKey, ForeignKeyRef 11, ForIn 2, Format 2,
    FormatPhrase 2, FreespaceProperty 2, From 1, FromBase 2, FromTimeZone 2, FromUnixtimeFunc 2, Function
    12, FunctionEmits 2, FunctionParameter 5, FunctionSetOption 2, FunctionUsingResource 2, GapFill 7,
    GeneratedAsIdentity 7, GeneratedAsIdentityColumnConstraint, GeneratedAsRow 2,
    GeneratedAsRowColumnConstraint, GenerateDateArray, GenerateEmbedding 4, GenerateSeries,
    GenerateTimestampArray, Get 3, Getbit 3, GetExtract 2, Grant 7, GrantPrincipal 6, GrantPrivilege 2,
    Group, GroupBy 4, GroupConcatFunc 7, Grouping, GroupingId, GroupingOptions 11, GroupingSets,
    HanaDataType 2, HashAgg 2, Having 2, HavingMax 3, Heredoc 2, HexEncode 2, HexStringExpr 2, Hierarchy 10,
    Hint 2, HistoricalData 3, Hll 2, Identifier 4, IfFunc 5, In 7, IncludeProperty 3, Index, IndexColumn 5,
    IndexColumnConstraint, IndexConstraintOption, IndexKeyPart 6, IndexParameters, IndexTableHint 3,
    InheritsProperty, InOutColumnConstraint, InputModelProperty 1, InputOutputFormat, Insert 27, Install 3,
    Intersect 17, Interval 2, IntervalOp 2, IntervalSpan 2, IntervalSpanExpr 2, IntoClause, Introducer 2,
    IsJson 4, IsNull 3, IsolatedLoadingProperty, IsTrueFalse 2, JarowinklerSimilarity 2, Join 13,
    JoinedTable 4, JoinHint 2, JournalProperty, JSON, JSONArray, JSONArrayAgg 5, JsonArrayAggFunc 4,
    JSONArrayAppend 2, JSONArrayContains 3, JSONArrayInsert 2, JSONBExists 2, JSONBExtractScalar 3,
    JSONBObjectAgg 2, JSONCast 2, JSONColumnDef, JSONExists 5, JSONExtract 10, JSONExtractArray 2,
    JsonExtractFunc 11, JSONExtractQuote, JSONExtractScalar 6, JSONFormat, JSONKeys 3, JSONKeysAtDepth 3,
    JSONKeyValue 2, JsonModifyFunc 2, JSONObject, JSONObjectAgg, JsonObjectAggFunc 4, JsonObjectFunc 7,
    JsonOptions 3, JSONPath, JSONPathFilter 1, JsonPathFunc 3, JSONPathKey 1, JSONPathRecursive,
    JSONPathScript 1, JSONPathSelector 1, JSONPathSlice, JSONPathSubscript 1, JSONPathUnion, JSONRemove 2,
    JSONSchema, JSONSet 2, JSONStripNulls 4, JSONTable 7, JSONType 2, JSONValue 6, JSONValueArray 2, Keep 2,
    Kill 2, LambdaExpr 4, LanguageProperty 1, LastDayFunc 2, Lateral 8, LateralView 4, LaterColumnCheck, LeadLagFunc 4,
    LeftRightFunc 2, LikeOp 5, LikeProperty 2, Limit 3, LimitOptions, List, ListAggFunc 9, LoadData 7,
    Localtime, Localtimestamp, LocationProperty 1, Lock, LockingProperty 5, LockingStatement 2, LockProperty
    1, LogFunc 2, LogProperty, MakeDateFunc 3, MakeInterval, MakeTimestampFunc 7, ManhattanDistance 2, Map,
    MapCat 2, MapConstructor 4, MapDelete 2, MapInsert 4, MapPick 2, MaskingPolicyColumnConstraint 2,
    MatchAgainst 3, MatchRecognize 10, MatchRecognizeMeasure 2, MaterializedProperty, MD5Digest 2, Merge 7,
    MergeBlockRatioProperty, MergeTreeTTL, MergeTreeTTLAction 5, MethodCall 3, Minhash 2, MLForecast 3,
    MLTranslate 3, ModelAttribute 2, Monthname 2, MultitableInserts 5, NamedArgument 3, NamedStructFunc 1,
    NamedWindow 2, NextValueFor 2, Normal 3, Normalize 3, NotNullColumnConstraint, NthValueFunc 4, Ntile,
    NTileFunc, Nullif 2, NumberToStr 3, Nvl2Func 4, ObjectAgg 2, ObjectIdentifier 1, ObjectInsert 4, Offset
    2, OnCluster 1, OnCommitProperty, OnCondition, OnConflict, OnProperty 1, Opclass 2, OpenJSON 3,
    OpenJSONColumnDef 5, Operator 4, OptionEntry 2, OptionsProperty, OrderBy 3, Ordered 6, OutputClause 2,
    OutputModelProperty 1, Over 5, OverflowTruncateBehavior, OverlapsExpr 6, OverlayFunc 4, Pad 4, PadFunc
    3, Parameter 6, ParameterizedAgg 3, Paren 2, ParseDatetime 3, ParseIp 3, ParseJSON 3, ParseTime 2,
    ParseUrl 4, Partition 2, PartitionBoundSpec, PartitionByListProperty, PartitionByProperty,
    PartitionByRangeProperty, PartitionByRangePropertyDynamic, PartitionByTruncate 2, PartitionedByBucket 2,
    PartitionedByProperty 1, PartitionedOfProperty 2, PartitionList 2, PartitionRange 3, PartitionRangeSpec
    8, PartitionSpec 8, PathColumnConstraint 1, PercentileFunc 4, PercentRank, PeriodForSystemTimeConstraint
    2, PipeOperator 2, Pivot 12, PivotAlias 2, PivotAny, Placeholder 1, PositionFunc 3, Pragma 5, Predict 3,
    PrepareStatement 3, PreviousDay 2, PreWhere 1, PrimaryKey, PrimaryKeyColumnConstraint, Prior 1,
    Privilege 2, ProjectionDef 2, Properties, Property 2, Pseudocolumn 1, PseudoType 1, PutStmt 4, Qualify
    1, QuantifiedExpr 3, Quantile 2, QueryBand 3, QueryOption 2, QueryTransform, Rand 3, Randn, Randstr 2,
    RangeBucket 2, RangeN 3, Rank, Raw 1, ReadCSV 2, ReadParquet, RecursiveWithSearch 4, Reduce 4, Reference
    3, Refresh 2, RefreshTriggerProperty 5, RegexOptions 7, RegexpCount 5, RegexpExtractAll 6,
    RegexpExtractFunc 4, RegexpFullMatch 3, RegexpFunc 4, RegexpILike 3, RegexpInstr 8, RegexpReplaceFunc 5,
    RegexpSplit 3, RegrAvgx 2, RegrAvgy 2, RegrCount 2, RegrIntercept 2, RegrR2 2, RegrSlope 2, RegrSxx 2,
    RegrSxy 2, RegrSyy 2, RegrValx 2, RegrValy 2, RemoteWithConnectionModelProperty 1, RenameColumn 3,
    RepeatFunc 2, ReplaceFunc 3, ReplacePartition 2, ResultSerialization 3, Returning, ReturnsProperty,
    Revoke 8, Rollback, Rollup, RollupIndex 2, RollupProperty 1, RoundFunc 2, RowFormat 6,
    RowFormatDelimitedProperty, RowFormatProperty 1, RowFormatSerdeProperty 2, RowsFrom 3, SafeAdd 2,
    SafeDivide 2, SafeMultiply 2, SafeSubtract 2, Sample 16, SampleProperty 1, Schema, SchemaCommentProperty
    1, ScopeResolution 2, Search 6, SearchIp 2, SecurityProperty 1, Select 44, SelectInto 5, SemanticView 5,
    SequenceFunc 3, SequenceProperties, SerdeProperties, SessionParameter 2, Set, SetConfigProperty 1,
    SetItem 4, SetOperation 8, SetProperty, SetStatement 1, SettingsProperty, SHA2 2, SHA2Digest 2,
    SharingProperty, Show 15, SimilarToExpr 4, Slice, SortArray 3, SortBy 1, SortKeyProperty 2, Span 4,
    SplitFunc 2, SplitPart 3, SplitTable 4, SqlBehavior 2, SqlComment 2, SqlReadWriteProperty 1,
    SqlSecurityProperty 1, StabilityProperty 1, StageReference 5, StandardHash 2, Star 6, StDistance 3,
    StorageHandlerProperty 1, StorageProperty 3, StPoint 3, Stream 3, StringAggFunc 7, StringFunc 2,
    StringToArray 3, StrPosition 4, StrToDate 3, StrToMap 4, StrToTime 5, StrToUnix, Struct 1,
    StructConstructor 1, StructExtractFunc 2, StructField 4, Stuff 4, Subquery 15, Subscript 2,
    SubstringFunc 4, SubstringIndex 3, SumIfFunc 4, Summarize 2, Systimestamp, TableAlias, TableArgument 2,
    TableFromRows 5, TableRef 19, TableSample, Tag, Tags, TemporaryProperty, TeradataIndex 3,
    TiDBAutoRandom, TiDBTableOption 2, TimeAdd 3, TimeDiff 3, TimeFromParts, TimeSlice 4, TimestampAdd 3,
    TimestampDiff 3, TimestampFromParts, TimestampFunc, TimestampSub 3, TimestampTzFromParts, TimeStrToTime
    2, TimeSub 3, TimeToStr 4, TimeTrunc 3, TimeUnit, ToBinary 3, ToBoolean 2, ToChar 4, ToDateFunc 2,
    ToDecfloat 2, ToDouble 3, ToFile 3, ToMap 1, ToNumber 7, Top 4, ToTableProperty 1, ToTimestampFunc 2,
    Transaction, Transform 2, TransformFunc 2, TransformModelProperty, TransientProperty, Translate 3,
    TranslateCharacters 3, TriggerReferencing 4, TrimFunc 6, Truncate 9, TruncateFunc 2, TruncateTable,
    TruncateTableEntry 2, TryBase64DecodeBinary 2, TryBase64DecodeString 2, TryCatch, TryToDecfloat 2,
    TsOrDsAdd 4, TsOrDsDiff 3, TsOrDsToDate 3, TsOrDsToTime 3, Tuple 1, TypeAttribute 3, UnaryFunc 3,
    UnaryOp 2, Uncache 2, Undrop 4, Unhex 2, UnicodeString 2, Uniform 4, Union 17, UniqueColumnConstraint,
    UniqueKeyProperty, UnixTimestampFunc 2, UnixToStr 2, UnixToTime 7, UnnestFunc 7, Unpivot 9,
    UnpivotColumns 2, Update 18, Upsert 7, Use 2, UserDefinedFunction 3, UsingData 1, UsingTemplateProperty
    1, UtcTime, UtcTimestamp, Uuid, ValueFunc 3, Values 3, Var 1, VarArgFunc 3, Variadic 1, VarMap,
    VectorSearch 7, Version 3, VerticaMatch 6, VerticaParameter 2, VerticaParserCall 2, VerticaPhysical 3,
    VerticaProjectionColumn 2, VerticaSelectExtensions 3, VerticaTimeseries 3, ViewAttributeProperty 1,
    ViewColumn 3, ViewParameter 3, VolatileProperty, WatermarkColumnConstraint 2, Week 2, When 4, Whens,
    Where 1, WidthBucket 5, WindowFrame 7, WindowFunction 4, WindowSpec 3, With 4, WithDataProperty,
    WithFill, WithinGroup 2, WithJournalTableProperty 1, WithOperator 2, WithProcedureOptions,
    WithSchemaBindingProperty 1, WithSystemVersioningProperty, WithTableHint, XMLElement 3, XMLGet 3,
    XMLKeyValueOption 2, XmlNamespace 2, XMLTable 5, Xor, Zipf 3
""")

# Records whose declared facts do not give the table's text yet, with the
# count the declaration gives now.
KNOWN_DIFFERENCES = table("""
    List 1
""")


def test_the_table_holds_every_record_once():
    assert len(RECORDS) == 757


def test_record_names_and_counts_match_the_declaration():
    declared = gen_nodes.load(CATALOGUE).record_texts()
    assert sorted(set(RECORDS) - set(declared)) == []
    assert sorted(set(declared) - set(RECORDS)) == []
    differences = {name: declared[name] for name in RECORDS if declared[name] != RECORDS[name]}
    assert differences == KNOWN_DIFFERENCES


def test_every_field_states_its_absence_rule():
    catalogue = gen_nodes.load(CATALOGUE)
    inferred = []
    for name, decl in catalogue.decls.items():
        if decl.kind == "record":
            groups = [(name, decl.fields)]
        elif decl.kind == "variant":
            groups = [(f"{name}::{alt.name}", alt.fields) for alt in decl.alts if not alt.positional]
        else:
            continue
        inferred += [f"{owner}.{f.name} ({f.where})" for owner, fields in groups for f in fields
                     if not f.declared_absence]
    assert inferred == []
