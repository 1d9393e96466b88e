// The closed catalogue of lexical token kinds.
//
// The numbering is fixed: the scanner, the parser and the token guard test
// contiguous ranges of it (79..104 for the string-like class, 479..481 for the
// casts), and the Python side sees each kind by its upper-snake-case name.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarnwick {

// Values are implicit: LParen is 0 and each later kind is one higher, so the order of the lines is
// the numbering. A kind inserted in the middle shifts the ones after it, along with any number
// written out elsewhere, such as the 79..104 range. Both name tables below are read by the same
// number, so a kind added, moved or removed here needs the same change at the same place in both,
// and a changed total needs a new kTokenTypeCount. The highest value, 533, does not fit in 8 bits
// but does in 16.
enum class TokenType : std::uint16_t {
  // Being 0, this is what a value-initialised TokenType{} yields. Token does not rely on that: its
  // member default is Var. copy_parenthesized_tokens does nothing unless it starts on this kind,
  // and each further one inside the group raises its depth.
  LParen,                    // 0
  // Lowers the depth in copy_parenthesized_tokens; the one met at depth 1 closes the group. In
  // ((a)) the first closing token takes the depth from 2 to 1 and is copied, the second ends the
  // loop.
  RParen,                    // 1
  // Brackets and braces (2..5) do not count as nesting in copy_parenthesized_tokens. They are
  // copied as plain text, and only LParen and RParen move its depth.
  LBracket,                  // 2
  RBracket,                  // 3
  LBrace,                    // 4
  RBrace,                    // 5
  // copy_parenthesized_tokens remembers this kind and puts a space before the token that follows.
  // It compares kinds and not characters, so a comma inside a String token adds no space.
  Comma,                     // 6
  Dot,                       // 7
  Dash,                      // 8
  Plus,                      // 9
  Colon,                     // 10
  DotColon,                  // 11
  DColon,                    // 12
  DColonDollar,              // 13
  DColonPercent,             // 14
  // In the upper-snake-case table each capital opens a new word, so single-letter parts stand
  // alone: this kind is D_COLON_Q_MARK there, not DCOLON_QMARK.
  DColonQMark,               // 15
  DQMark,                    // 16
  Semicolon,                 // 17
  Star,                      // 18
  Backslash,                 // 19
  Slash,                     // 20
  Lt,                        // 21
  Lte,                       // 22
  Gt,                        // 23
  Gte,                       // 24
  // Negated comparisons such as NotLike (336) and NotNull (358) are kinds of their own. Code that
  // tests for Not alone does not see them.
  Not,                       // 25
  Eq,                        // 26
  Neq,                       // 27
  NullsafeEq,                // 28
  ColonEq,                   // 29
  ColonGt,                   // 30
  NColonGt,                  // 31
  And,                       // 32
  // And (32) and Or (33) are separate from DAmp (62) and DPipe (35). Code that wants to treat the
  // word and the symbol kinds alike has to name both.
  Or,                        // 33
  Amp,                       // 34
  DPipe,                     // 35
  PipeGt,                    // 36
  Pipe,                      // 37
  PipeSlash,                 // 38
  DPipeSlash,                // 39
  Caret,                     // 40
  CaretAt,                   // 41
  LtLt,                      // 42
  // One token of this kind is not equal to two Gt tokens (23), so code that counts closing Gt
  // tokens has to handle this kind separately.
  GtGt,                      // 43
  Tilde,                     // 44
  Arrow,                     // 45
  DArrow,                    // 46
  FArrow,                    // 47
  Hash,                      // 48
  HashArrow,                 // 49
  DHashArrow,                // 50
  LrArrow,                   // 51
  DAt,                       // 52
  AtAt,                      // 53
  AtQMark,                   // 54
  LtAt,                      // 55
  AtGt,                      // 56
  Dollar,                    // 57
  Parameter,                 // 58
  Session,                   // 59
  SessionParameter,          // 60
  // A member of the no-parentheses function set although it stands far from the other members, so
  // it is named one by one there. Its neighbours Session (59) and SessionParameter (60) are not
  // members.
  SessionUser,               // 61
  DAmp,                      // 62
  AmpLt,                     // 63
  AmpGt,                     // 64
  Adjacent,                  // 65
  Xor,                       // 66
  DStar,                     // 67
  QMarkAmp,                  // 68
  QMarkPipe,                 // 69
  HashDash,                  // 70
  Exclamation,               // 71
  UriStart,                  // 72
  BlockStart,                // 73
  BlockEnd,                  // 74
  // Lower end of the range that is_layout_token tests. A kind inserted between this one and
  // LineComment would count as layout without any change to that function.
  Space,                     // 75
  Break,                     // 76
  BlockComment,              // 77
  // Upper end of the layout range, included in it. The next kind, String, starts the block that
  // is_string_like_token measures from, so the two groups touch but do not overlap.
  LineComment,               // 78
  // Base of the bit mask in is_string_like_token, where it is bit 0. It is also the one kind whose
  // text copy_parenthesized_tokens puts back in single quotes, since the token holds the content
  // without them.
  String,                    // 79
  DollarString,              // 80
  TripleDoubleQuotedString,  // 81
  // Bit 3 of the string-like mask, the last of the four adjacent kinds that the 0x0F part covers.
  TripleSingleQuotedString,  // 82
  // Distance 4 from String, a clear bit in the mask: a number lies inside the 79..104 stretch but
  // is not string-like. Being within that range is therefore not enough to be in the class.
  Number,                    // 83
  // Identifier-like but not string-like: its bit, 5, is clear.
  Identifier,                // 84
  // The one kind that is both identifier-like and string-like (bit 6). A caller that asks only one
  // of the two questions has to remember that this kind answers yes to the other as well.
  QuotedIdentifier,          // 85
  // This kind and the ones up to Var (86..94) hold bits 7..15 of the string-like mask, all clear.
  // They are not in the data type set either, which starts at Bit.
  Database,                  // 86
  Column,                    // 87
  ColumnDef,                 // 88
  Schema,                    // 89
  Table,                     // 90
  Warehouse,                 // 91
  Stage,                     // 92
  Streamlit,                 // 93
  // The kind a default-constructed Token has. It counts as identifier-like although it stands nine
  // places after QuotedIdentifier, which is why is_identifier_like_token tests kinds one by one
  // and not as a range.
  Var,                       // 94
  // Bit 16 of the string-like mask. Not to be confused with Bit (105), which is a data type kind
  // and not string-like.
  BitString,                 // 95
  HexString,                 // 96
  // Bit 18, a hole in the mask between HexString (17) and ByteString (19). The hole keeps this
  // kind out of the string-like class, just as Number is kept out.
  HexNumber,                 // 97
  // Bit 19, the first of seven adjacent string-like kinds that the mask adds as 0x7F shifted left
  // by 19.
  ByteString,                // 98
  NationalString,            // 99
  EscapeString,              // 100
  RawString,                 // 101
  HeredocString,             // 102
  HeredocStringAlternative,  // 103
  // Bit 25, the highest bit set in the string-like mask (104 - 79). A string-like kind added after
  // this one needs a wider mask part as well as a place here.
  UnicodeString,             // 104
  // Lower end of the range that data_type_kinds fills in token_type.cpp. Kinds placed between this
  // one and Void become data types without being named there, so a kind that is not a type needs a
  // reset in that function if it is put in between.
  Bit,                       // 105
  Boolean,                   // 106
  TinyInt,                   // 107
  UTinyInt,                  // 108
  SmallInt,                  // 109
  USmallInt,                 // 110
  // First kind at distance 32 from String (111 - 79). From here on the 32-bit mask has no bit for
  // the kind, and the bit < 32 test in is_string_like_token answers instead.
  MediumInt,                 // 111
  UMediumInt,                // 112
  Int,                       // 113
  UInt,                      // 114
  BigInt,                    // 115
  UBigInt,                   // 116
  BigNum,                    // 117
  Int128,                    // 118
  // Digits do not open a new word in the upper-snake-case table: this kind is U_INT128, with a
  // split after the U and none before the 128.
  UInt128,                   // 119
  Int256,                    // 120
  UInt256,                   // 121
  Float,                     // 122
  Double,                    // 123
  UDouble,                   // 124
  Decimal,                   // 125
  Decimal32,                 // 126
  Decimal64,                 // 127
  Decimal128,                // 128
  Decimal256,                // 129
  DecFloat,                  // 130
  UDecimal,                  // 131
  BigDecimal,                // 132
  Char,                      // 133
  NChar,                     // 134
  VarChar,                   // 135
  NVarChar,                  // 136
  BpChar,                    // 137
  Text,                      // 138
  MediumText,                // 139
  LongText,                  // 140
  Blob,                      // 141
  MediumBlob,                // 142
  LongBlob,                  // 143
  TinyBlob,                  // 144
  TinyText,                  // 145
  // Covered by the data type range, so is_data_type_token is true for it, even though the word
  // looks like an ordinary name.
  Name,                      // 146
  Binary,                    // 147
  VarBinary,                 // 148
  Json,                      // 149
  JsonB,                     // 150
  Time,                      // 151
  TimeTz,                    // 152
  TimeNs,                    // 153
  // Timestamp and its variants up to TimestampNs (154..160) are seven separate kinds. A comparison
  // with this one alone misses the other six.
  Timestamp,                 // 154
  TimestampTz,               // 155
  TimestampLtz,              // 156
  TimestampNtz,              // 157
  TimestampS,                // 158
  TimestampMs,               // 159
  TimestampNs,               // 160
  // The upper-snake-case form is DATE_TIME, in two words, because of the inner capital. Code that
  // looks kinds up by name has to use that spelling and not DATETIME.
  DateTime,                  // 161
  DateTime2,                 // 162
  DateTime64,                // 163
  SmallDateTime,             // 164
  // A data type, unlike the similarly named CurrentDate (260) and UtcDate (462), which are in the
  // no-parentheses function set and not in the data type set.
  Date,                      // 165
  Date32,                    // 166
  // From here to DateMultiRange (167..178) plain ranges have odd numbers and the matching
  // multi-range is one higher: Int4Range is 167 and Int4MultiRange 168. The general Range kind is
  // far away at 391 and has to be named separately to count as a data type.
  Int4Range,                 // 167
  Int4MultiRange,            // 168
  Int8Range,                 // 169
  Int8MultiRange,            // 170
  NumRange,                  // 171
  NumMultiRange,             // 172
  TsRange,                   // 173
  TsMultiRange,              // 174
  TsTzRange,                 // 175
  TsTzMultiRange,            // 176
  DateRange,                 // 177
  DateMultiRange,            // 178
  Uuid,                      // 179
  Geography,                 // 180
  GeographyPoint,            // 181
  // Wrapper-like names such as this one, LowCardinality (217) and Nested (218) are in the data
  // type set on the same footing as the plain types, because the set is filled by range.
  Nullable,                  // 182
  Geometry,                  // 183
  Point,                     // 184
  Ring,                      // 185
  // The name ends in String, but this is a data type and not a string-like token: its distance
  // from String is 186 - 79 = 107, beyond the 32 bits of the mask. The same holds for
  // MultiLineString (190) and FixedString (216).
  LineString,                // 186
  // LocalTime, LocalTimestamp and SysTimestamp (187..189) sit in the middle of the data type range
  // but are not data types. data_type_kinds clears them after filling the range, and
  // no_paren_function_kinds lists them. Without the clearing, both predicates would be true for
  // them.
  LocalTime,                 // 187
  LocalTimestamp,            // 188
  SysTimestamp,              // 189
  // The data types go on from here after the three cleared kinds, and there are no further
  // exceptions up to Void.
  MultiLineString,           // 190
  Polygon,                   // 191
  MultiPolygon,              // 192
  HllSketch,                 // 193
  HStore,                    // 194
  Super,                     // 195
  Serial,                    // 196
  SmallSerial,               // 197
  BigSerial,                 // 198
  Xml,                       // 199
  Year,                      // 200
  UserDefined,               // 201
  Money,                     // 202
  SmallMoney,                // 203
  RowVersion,                // 204
  Image,                     // 205
  Variant,                   // 206
  Object,                    // 207
  Inet,                      // 208
  IpAddress,                 // 209
  IpPrefix,                  // 210
  Ipv4,                      // 211
  Ipv6,                      // 212
  Enum,                      // 213
  Enum8,                     // 214
  Enum16,                    // 215
  FixedString,               // 216
  LowCardinality,            // 217
  Nested,                    // 218
  AggregateFunction,         // 219
  SimpleAggregateFunction,   // 220
  TDigest,                   // 221
  // A member of the data type set, not a marker for a missing kind: is_data_type_token is true for
  // it. Code that needs to say that there is no kind can use std::optional, as
  // copy_parenthesized_tokens does for the previous token.
  Unknown,                   // 222
  Vector,                    // 223
  Dynamic,                   // 224
  // Upper end of the data type range, included in it. A type kind placed after this one is not
  // picked up by the loop and has to be added to the list of single kinds in data_type_kinds.
  Void,                      // 225
  // First kind past the data type range. From here to the end, a kind is a data type only if
  // data_type_kinds names it, which it does for ten of them.
  Add,                       // 226
  Alias,                     // 227
  Alter,                     // 228
  All,                       // 229
  Anti,                      // 230
  Any,                       // 231
  Apply,                     // 232
  // A data type outside the 105..225 range and the first of the ten that are added by name. Taking
  // it off that list would make is_data_type_token false for it, with nothing else to catch the
  // change.
  Array,                     // 233
  Asc,                       // 234
  AsOf,                      // 235
  Attach,                    // 236
  AutoIncrement,             // 237
  Begin,                     // 238
  Between,                   // 239
  BulkCollectInto,           // 240
  Cache,                     // 241
  Cascade,                   // 242
  Case,                      // 243
  CharacterSet,              // 244
  Cluster,                   // 245
  ClusterBy,                 // 246
  Collate,                   // 247
  Command,                   // 248
  // Not a layout kind: is_layout_token covers BlockComment (77) and LineComment (78), and this
  // kind at 249 is an ordinary one.
  Comment,                   // 249
  Commit,                    // 250
  Prepare,                   // 251
  Preserve,                  // 252
  Connect,                   // 253
  ConnectBy,                 // 254
  Constraint,                // 255
  // First kind that needs more than 8 bits. Narrowed to a byte, 256 becomes 0 and reads as LParen,
  // so an index must be kept in at least 16 bits, as token_type_index does.
  Copy,                      // 256
  Create,                    // 257
  Cross,                     // 258
  Cube,                      // 259
  // First of eight adjacent kinds (260..267) that are all in the no-parentheses function set. The
  // set names each one and does not use the range, so a kind inserted among them does not join by
  // itself.
  CurrentDate,               // 260
  CurrentDateTime,           // 261
  CurrentSchema,             // 262
  CurrentTime,               // 263
  CurrentTimestamp,          // 264
  CurrentUser,               // 265
  CurrentRole,               // 266
  // Last of the eight adjacent no-parentheses kinds. The bare Current (499) is not in that set.
  CurrentCatalog,            // 267
  Declare,                   // 268
  Default,                   // 269
  Delete,                    // 270
  Desc,                      // 271
  Describe,                  // 272
  Detach,                    // 273
  Dictionary,                // 274
  Distinct,                  // 275
  Distribute,                // 276
  DistributeBy,              // 277
  Div,                       // 278
  Drop,                      // 279
  Else,                      // 280
  End,                       // 281
  Escape,                    // 282
  Except,                    // 283
  Execute,                   // 284
  Exists,                    // 285
  False,                     // 286
  Fetch,                     // 287
  // Data type added by name. The next kind, FileFormat, is not one, so a test of neighbouring
  // numbers would not work here.
  File,                      // 288
  FileFormat,                // 289
  Filter,                    // 290
  Final,                     // 291
  First,                     // 292
  For,                       // 293
  Force,                     // 294
  ForeignKey,                // 295
  Format,                    // 296
  From,                      // 297
  Full,                      // 298
  Function,                  // 299
  Get,                       // 300
  Glob,                      // 301
  Global,                    // 302
  Grant,                     // 303
  // A kind of its own, separate from Group (494) and By (474). OrderBy (365) stands in the same
  // relation to Order (495).
  GroupBy,                   // 304
  GroupingSets,              // 305
  Having,                    // 306
  Hint,                      // 307
  Ignore,                    // 308
  ILike,                     // 309
  In,                        // 310
  Index,                     // 311
  IndexedBy,                 // 312
  Inner,                     // 313
  Input,                     // 314
  Insert,                    // 315
  Install,                   // 316
  Intersect,                 // 317
  // Data type added by name, so is_data_type_token is true for it although it lies far above Void.
  Interval,                  // 318
  Into,                      // 319
  Inpath,                    // 320
  InputFormat,               // 321
  Introducer,                // 322
  // Two capitals in a row give two one-letter words in the upper-snake-case table: I_R_LIKE. ILike
  // (309) is I_LIKE by the same rule.
  IRLike,                    // 323
  Is,                        // 324
  // Distinct from the separate kinds Is (324) and Null (359), and, unlike Null, not a data type.
  IsNull,                    // 325
  Join,                      // 326
  JoinMarker,                // 327
  Keep,                      // 328
  Key,                       // 329
  Kill,                      // 330
  Lambda,                    // 331
  Language,                  // 332
  Lateral,                   // 333
  Left,                      // 334
  Like,                      // 335
  // The four negated kinds (336..339) are NotLike, NotILike, NotRLike and NotIRLike. A test for
  // Like (335), ILike (309), RLike (401) or IRLike (323) does not match them.
  NotLike,                   // 336
  NotILike,                  // 337
  NotRLike,                  // 338
  NotIRLike,                 // 339
  Limit,                     // 340
  // Data type added by name, like Map four places further on. The kinds between them, Load, Local
  // and Lock, are not data types.
  List,                      // 341
  Load,                      // 342
  Local,                     // 343
  Lock,                      // 344
  Map,                       // 345
  Match,                     // 346
  MatchCondition,            // 347
  MatchRecognize,            // 348
  MemberOf,                  // 349
  Materialized,              // 350
  Merge,                     // 351
  Mod,                       // 352
  Model,                     // 353
  Natural,                   // 354
  Next,                      // 355
  NoAction,                  // 356
  Nothing,                   // 357
  // Not a data type, although Null right after it is. The pair shows why the kinds above Void are
  // listed one by one.
  NotNull,                   // 358
  // Counts as a data type, so code that checks for a type before checking for a null value takes
  // this kind as a type.
  Null,                      // 359
  // A data type by its entry in data_type_kinds. Despite the name it is not identifier-like:
  // is_identifier_like_token accepts only Identifier, QuotedIdentifier and Var.
  ObjectIdentifier,          // 360
  Offset,                    // 361
  On,                        // 362
  Only,                      // 363
  Operator,                  // 364
  OrderBy,                   // 365
  OrderSiblingsBy,           // 366
  Ordered,                   // 367
  Ordinality,                // 368
  Out,                       // 369
  Outer,                     // 370
  Output,                    // 371
  Over,                      // 372
  Overlaps,                  // 373
  Overwrite,                 // 374
  Partition,                 // 375
  PartitionBy,               // 376
  Percent,                   // 377
  Pivot,                     // 378
  Placeholder,               // 379
  Positional,                // 380
  Pragma,                    // 381
  Prewhere,                  // 382
  PrimaryKey,                // 383
  Procedure,                 // 384
  Properties,                // 385
  // Data type added by name, standing between kinds that are not data types.
  PseudoType,                // 386
  Put,                       // 387
  Qualify,                   // 388
  Quote,                     // 389
  QDColon,                   // 390
  // Data type added by name. The specific range types such as Int4Range are separate kinds at
  // 167..178 and get in through the loop instead.
  Range,                     // 391
  Recursive,                 // 392
  Refresh,                   // 393
  Rename,                    // 394
  Replace,                   // 395
  Returning,                 // 396
  Revoke,                    // 397
  References,                // 398
  Restrict,                  // 399
  Right,                     // 400
  RLike,                     // 401
  Rollback,                  // 402
  Rollup,                    // 403
  Row,                       // 404
  Rows,                      // 405
  Select,                    // 406
  Semi,                      // 407
  Savepoint,                 // 408
  Separator,                 // 409
  Sequence,                  // 410
  Serde,                     // 411
  SerdeProperties,           // 412
  Set,                       // 413
  Settings,                  // 414
  Show,                      // 415
  Siblings,                  // 416
  SimilarTo,                 // 417
  Some,                      // 418
  Sort,                      // 419
  SortBy,                    // 420
  SoundsLike,                // 421
  StartWith,                 // 422
  StorageIntegration,        // 423
  StraightJoin,              // 424
  // The highest-numbered data type. After this one, is_data_type_token is false for each remaining
  // kind.
  Struct,                    // 425
  Summarize,                 // 426
  TableSample,               // 427
  Sample,                    // 428
  Bernoulli,                 // 429
  System,                    // 430
  // Unrelated by number to BlockStart (73), BlockEnd (74) and BlockComment (77), and not a layout
  // kind.
  Block,                     // 431
  Seed,                      // 432
  Repeatable,                // 433
  Tag,                       // 434
  Temporary,                 // 435
  Transaction,               // 436
  To,                        // 437
  Top,                       // 438
  Then,                      // 439
  True,                      // 440
  Truncate,                  // 441
  Uncache,                   // 442
  Union,                     // 443
  Unnest,                    // 444
  Unpivot,                   // 445
  Update,                    // 446
  Use,                       // 447
  Using,                     // 448
  Values,                    // 449
  View,                      // 450
  SemanticView,              // 451
  Volatile,                  // 452
  When,                      // 453
  Where,                     // 454
  Window,                    // 455
  With,                      // 456
  Ties,                      // 457
  Exclude,                   // 458
  No,                        // 459
  Others,                    // 460
  Unique,                    // 461
  // First of three adjacent no-parentheses kinds (462..464). With UtcTimestamp they are the
  // highest-numbered members of that set.
  UtcDate,                   // 462
  UtcTime,                   // 463
  UtcTimestamp,              // 464
  VersionSnapshot,           // 465
  // Neither a data type nor a no-parentheses function, although its name starts like Timestamp
  // (154). Membership comes from the sets in token_type.cpp and never from the spelling of a name.
  TimestampSnapshot,         // 466
  Option,                    // 467
  Sink,                      // 468
  Source,                    // 469
  Analyze,                   // 470
  Namespace,                 // 471
  Export,                    // 472
  As,                        // 473
  By,                        // 474
  Nulls,                     // 475
  Respect,                   // 476
  Last,                      // 477
  If,                        // 478
  // First of the three casts. They have to stay adjacent and in this stretch, because the range
  // 479..481 is tested elsewhere as a whole.
  Cast,                      // 479
  TryCast,                   // 480
  // Last of the casts. Count follows at 482, so a fourth cast put here would need the tested range
  // widened and would move the kinds after it.
  SafeCast,                  // 481
  Count,                     // 482
  Extract,                   // 483
  Substring,                 // 484
  Trim,                      // 485
  Leading,                   // 486
  Trailing,                  // 487
  Both,                      // 488
  Position,                  // 489
  Overlaying,                // 490
  Placing,                   // 491
  Treat,                     // 492
  Within,                    // 493
  Group,                     // 494
  Order,                     // 495
  Unbounded,                 // 496
  Preceding,                 // 497
  Following,                 // 498
  // Separate from the eight Current... kinds at 260..267, and in neither of the two sets of
  // token_type.cpp.
  Current,                   // 499
  Groups,                    // 500
  Trigger,                   // 501
  // Not a data type kind in the sense of is_data_type_token, which is false for it.
  Type,                      // 502
  Domain,                    // 503
  Returns,                   // 504
  Body,                      // 505
  Increment,                 // 506
  Minvalue,                  // 507
  Maxvalue,                  // 508
  Start,                     // 509
  Cycle,                     // 510
  NoCycle,                   // 511
  Prior,                     // 512
  Generated,                 // 513
  Identity,                  // 514
  Always,                    // 515
  Measures,                  // 516
  Pattern,                   // 517
  Define,                    // 518
  Running,                   // 519
  Owned,                     // 520
  After,                     // 521
  Before,                    // 522
  Instead,                   // 523
  Each,                      // 524
  Statement,                 // 525
  Referencing,               // 526
  Old,                       // 527
  New,                       // 528
  Of,                        // 529
  Check,                     // 530
  Authorization,             // 531
  Restart,                   // 532
  // Last kind, and the one kTokenTypeCount is derived from by hand: 533 + 1.
  // copy_parenthesized_tokens stops at it without consuming it. A kind added after it would need
  // the count raised, and one added before it changes this number.
  Eof,                       // 533
};

// One more than Eof, because numbering starts at 0. It sizes both name tables and the bit sets in
// token_type.cpp. A table with more entries than this does not compile, but a shorter one does and
// ends in empty names: with one entry forgotten in the middle, the later kinds get the name of
// their successor and Eof gets an empty one.
inline constexpr std::size_t kTokenTypeCount = 534;

// CamelCase names, the display form in messages.
inline constexpr std::array<std::string_view, kTokenTypeCount> kTokenTypeNames = {
    "LParen",
    "RParen",
    "LBracket",
    "RBracket",
    "LBrace",
    "RBrace",
    "Comma",
    "Dot",
    "Dash",
    "Plus",
    "Colon",
    "DotColon",
    "DColon",
    "DColonDollar",
    "DColonPercent",
    "DColonQMark",
    "DQMark",
    "Semicolon",
    "Star",
    "Backslash",
    "Slash",
    "Lt",
    "Lte",
    "Gt",
    "Gte",
    "Not",
    "Eq",
    "Neq",
    "NullsafeEq",
    "ColonEq",
    "ColonGt",
    "NColonGt",
    "And",
    "Or",
    "Amp",
    "DPipe",
    "PipeGt",
    "Pipe",
    "PipeSlash",
    "DPipeSlash",
    "Caret",
    "CaretAt",
    "LtLt",
    "GtGt",
    "Tilde",
    "Arrow",
    "DArrow",
    "FArrow",
    "Hash",
    "HashArrow",
    "DHashArrow",
    "LrArrow",
    "DAt",
    "AtAt",
    "AtQMark",
    "LtAt",
    "AtGt",
    "Dollar",
    "Parameter",
    "Session",
    "SessionParameter",
    "SessionUser",
    "DAmp",
    "AmpLt",
    "AmpGt",
    "Adjacent",
    "Xor",
    "DStar",
    "QMarkAmp",
    "QMarkPipe",
    "HashDash",
    "Exclamation",
    "UriStart",
    "BlockStart",
    "BlockEnd",
    "Space",
    "Break",
    "BlockComment",
    "LineComment",
    "String",
    "DollarString",
    "TripleDoubleQuotedString",
    "TripleSingleQuotedString",
    "Number",
    "Identifier",
    "QuotedIdentifier",
    "Database",
    "Column",
    "ColumnDef",
    "Schema",
    "Table",
    "Warehouse",
    "Stage",
    "Streamlit",
    "Var",
    "BitString",
    "HexString",
    "HexNumber",
    "ByteString",
    "NationalString",
    "EscapeString",
    "RawString",
    "HeredocString",
    "HeredocStringAlternative",
    "UnicodeString",
    "Bit",
    "Boolean",
    "TinyInt",
    "UTinyInt",
    "SmallInt",
    "USmallInt",
    "MediumInt",
    "UMediumInt",
    "Int",
    "UInt",
    "BigInt",
    "UBigInt",
    "BigNum",
    "Int128",
    "UInt128",
    "Int256",
    "UInt256",
    "Float",
    "Double",
    "UDouble",
    "Decimal",
    "Decimal32",
    "Decimal64",
    "Decimal128",
    "Decimal256",
    "DecFloat",
    "UDecimal",
    "BigDecimal",
    "Char",
    "NChar",
    "VarChar",
    "NVarChar",
    "BpChar",
    "Text",
    "MediumText",
    "LongText",
    "Blob",
    "MediumBlob",
    "LongBlob",
    "TinyBlob",
    "TinyText",
    "Name",
    "Binary",
    "VarBinary",
    "Json",
    "JsonB",
    "Time",
    "TimeTz",
    "TimeNs",
    "Timestamp",
    "TimestampTz",
    "TimestampLtz",
    "TimestampNtz",
    "TimestampS",
    "TimestampMs",
    "TimestampNs",
    "DateTime",
    "DateTime2",
    "DateTime64",
    "SmallDateTime",
    "Date",
    "Date32",
    "Int4Range",
    "Int4MultiRange",
    "Int8Range",
    "Int8MultiRange",
    "NumRange",
    "NumMultiRange",
    "TsRange",
    "TsMultiRange",
    "TsTzRange",
    "TsTzMultiRange",
    "DateRange",
    "DateMultiRange",
    "Uuid",
    "Geography",
    "GeographyPoint",
    "Nullable",
    "Geometry",
    "Point",
    "Ring",
    "LineString",
    "LocalTime",
    "LocalTimestamp",
    "SysTimestamp",
    "MultiLineString",
    "Polygon",
    "MultiPolygon",
    "HllSketch",
    "HStore",
    "Super",
    "Serial",
    "SmallSerial",
    "BigSerial",
    "Xml",
    "Year",
    "UserDefined",
    "Money",
    "SmallMoney",
    "RowVersion",
    "Image",
    "Variant",
    "Object",
    "Inet",
    "IpAddress",
    "IpPrefix",
    "Ipv4",
    "Ipv6",
    "Enum",
    "Enum8",
    "Enum16",
    "FixedString",
    "LowCardinality",
    "Nested",
    "AggregateFunction",
    "SimpleAggregateFunction",
    "TDigest",
    "Unknown",
    "Vector",
    "Dynamic",
    "Void",
    "Add",
    "Alias",
    "Alter",
    "All",
    "Anti",
    "Any",
    "Apply",
    "Array",
    "Asc",
    "AsOf",
    "Attach",
    "AutoIncrement",
    "Begin",
    "Between",
    "BulkCollectInto",
    "Cache",
    "Cascade",
    "Case",
    "CharacterSet",
    "Cluster",
    "ClusterBy",
    "Collate",
    "Command",
    "Comment",
    "Commit",
    "Prepare",
    "Preserve",
    "Connect",
    "ConnectBy",
    "Constraint",
    "Copy",
    "Create",
    "Cross",
    "Cube",
    "CurrentDate",
    "CurrentDateTime",
    "CurrentSchema",
    "CurrentTime",
    "CurrentTimestamp",
    "CurrentUser",
    "CurrentRole",
    "CurrentCatalog",
    "Declare",
    "Default",
    "Delete",
    "Desc",
    "Describe",
    "Detach",
    "Dictionary",
    "Distinct",
    "Distribute",
    "DistributeBy",
    "Div",
    "Drop",
    "Else",
    "End",
    "Escape",
    "Except",
    "Execute",
    "Exists",
    "False",
    "Fetch",
    "File",
    "FileFormat",
    "Filter",
    "Final",
    "First",
    "For",
    "Force",
    "ForeignKey",
    "Format",
    "From",
    "Full",
    "Function",
    "Get",
    "Glob",
    "Global",
    "Grant",
    "GroupBy",
    "GroupingSets",
    "Having",
    "Hint",
    "Ignore",
    "ILike",
    "In",
    "Index",
    "IndexedBy",
    "Inner",
    "Input",
    "Insert",
    "Install",
    "Intersect",
    "Interval",
    "Into",
    "Inpath",
    "InputFormat",
    "Introducer",
    "IRLike",
    "Is",
    "IsNull",
    "Join",
    "JoinMarker",
    "Keep",
    "Key",
    "Kill",
    "Lambda",
    "Language",
    "Lateral",
    "Left",
    "Like",
    "NotLike",
    "NotILike",
    "NotRLike",
    "NotIRLike",
    "Limit",
    "List",
    "Load",
    "Local",
    "Lock",
    "Map",
    "Match",
    "MatchCondition",
    "MatchRecognize",
    "MemberOf",
    "Materialized",
    "Merge",
    "Mod",
    "Model",
    "Natural",
    "Next",
    "NoAction",
    "Nothing",
    "NotNull",
    "Null",
    "ObjectIdentifier",
    "Offset",
    "On",
    "Only",
    "Operator",
    "OrderBy",
    "OrderSiblingsBy",
    "Ordered",
    "Ordinality",
    "Out",
    "Outer",
    "Output",
    "Over",
    "Overlaps",
    "Overwrite",
    "Partition",
    "PartitionBy",
    "Percent",
    "Pivot",
    "Placeholder",
    "Positional",
    "Pragma",
    "Prewhere",
    "PrimaryKey",
    "Procedure",
    "Properties",
    "PseudoType",
    "Put",
    "Qualify",
    "Quote",
    "QDColon",
    "Range",
    "Recursive",
    "Refresh",
    "Rename",
    "Replace",
    "Returning",
    "Revoke",
    "References",
    "Restrict",
    "Right",
    "RLike",
    "Rollback",
    "Rollup",
    "Row",
    "Rows",
    "Select",
    "Semi",
    "Savepoint",
    "Separator",
    "Sequence",
    "Serde",
    "SerdeProperties",
    "Set",
    "Settings",
    "Show",
    "Siblings",
    "SimilarTo",
    "Some",
    "Sort",
    "SortBy",
    "SoundsLike",
    "StartWith",
    "StorageIntegration",
    "StraightJoin",
    "Struct",
    "Summarize",
    "TableSample",
    "Sample",
    "Bernoulli",
    "System",
    "Block",
    "Seed",
    "Repeatable",
    "Tag",
    "Temporary",
    "Transaction",
    "To",
    "Top",
    "Then",
    "True",
    "Truncate",
    "Uncache",
    "Union",
    "Unnest",
    "Unpivot",
    "Update",
    "Use",
    "Using",
    "Values",
    "View",
    "SemanticView",
    "Volatile",
    "When",
    "Where",
    "Window",
    "With",
    "Ties",
    "Exclude",
    "No",
    "Others",
    "Unique",
    "UtcDate",
    "UtcTime",
    "UtcTimestamp",
    "VersionSnapshot",
    "TimestampSnapshot",
    "Option",
    "Sink",
    "Source",
    "Analyze",
    "Namespace",
    "Export",
    "As",
    "By",
    "Nulls",
    "Respect",
    "Last",
    "If",
    "Cast",
    "TryCast",
    "SafeCast",
    "Count",
    "Extract",
    "Substring",
    "Trim",
    "Leading",
    "Trailing",
    "Both",
    "Position",
    "Overlaying",
    "Placing",
    "Treat",
    "Within",
    "Group",
    "Order",
    "Unbounded",
    "Preceding",
    "Following",
    "Current",
    "Groups",
    "Trigger",
    "Type",
    "Domain",
    "Returns",
    "Body",
    "Increment",
    "Minvalue",
    "Maxvalue",
    "Start",
    "Cycle",
    "NoCycle",
    "Prior",
    "Generated",
    "Identity",
    "Always",
    "Measures",
    "Pattern",
    "Define",
    "Running",
    "Owned",
    "After",
    "Before",
    "Instead",
    "Each",
    "Statement",
    "Referencing",
    "Old",
    "New",
    "Of",
    "Check",
    "Authorization",
    "Restart",
    "Eof",
};

// Upper-snake-case names, the form the Python side writes ("L_PAREN", "U_INT256").
inline constexpr std::array<std::string_view, kTokenTypeCount> kTokenTypeSnakeNames = {
    "L_PAREN",
    "R_PAREN",
    "L_BRACKET",
    "R_BRACKET",
    "L_BRACE",
    "R_BRACE",
    "COMMA",
    "DOT",
    "DASH",
    "PLUS",
    "COLON",
    "DOT_COLON",
    "D_COLON",
    "D_COLON_DOLLAR",
    "D_COLON_PERCENT",
    "D_COLON_Q_MARK",
    "D_Q_MARK",
    "SEMICOLON",
    "STAR",
    "BACKSLASH",
    "SLASH",
    "LT",
    "LTE",
    "GT",
    "GTE",
    "NOT",
    "EQ",
    "NEQ",
    "NULLSAFE_EQ",
    "COLON_EQ",
    "COLON_GT",
    "N_COLON_GT",
    "AND",
    "OR",
    "AMP",
    "D_PIPE",
    "PIPE_GT",
    "PIPE",
    "PIPE_SLASH",
    "D_PIPE_SLASH",
    "CARET",
    "CARET_AT",
    "LT_LT",
    "GT_GT",
    "TILDE",
    "ARROW",
    "D_ARROW",
    "F_ARROW",
    "HASH",
    "HASH_ARROW",
    "D_HASH_ARROW",
    "LR_ARROW",
    "D_AT",
    "AT_AT",
    "AT_Q_MARK",
    "LT_AT",
    "AT_GT",
    "DOLLAR",
    "PARAMETER",
    "SESSION",
    "SESSION_PARAMETER",
    "SESSION_USER",
    "D_AMP",
    "AMP_LT",
    "AMP_GT",
    "ADJACENT",
    "XOR",
    "D_STAR",
    "Q_MARK_AMP",
    "Q_MARK_PIPE",
    "HASH_DASH",
    "EXCLAMATION",
    "URI_START",
    "BLOCK_START",
    "BLOCK_END",
    "SPACE",
    "BREAK",
    "BLOCK_COMMENT",
    "LINE_COMMENT",
    "STRING",
    "DOLLAR_STRING",
    "TRIPLE_DOUBLE_QUOTED_STRING",
    "TRIPLE_SINGLE_QUOTED_STRING",
    "NUMBER",
    "IDENTIFIER",
    "QUOTED_IDENTIFIER",
    "DATABASE",
    "COLUMN",
    "COLUMN_DEF",
    "SCHEMA",
    "TABLE",
    "WAREHOUSE",
    "STAGE",
    "STREAMLIT",
    "VAR",
    "BIT_STRING",
    "HEX_STRING",
    "HEX_NUMBER",
    "BYTE_STRING",
    "NATIONAL_STRING",
    "ESCAPE_STRING",
    "RAW_STRING",
    "HEREDOC_STRING",
    "HEREDOC_STRING_ALTERNATIVE",
    "UNICODE_STRING",
    "BIT",
    "BOOLEAN",
    "TINY_INT",
    "U_TINY_INT",
    "SMALL_INT",
    "U_SMALL_INT",
    "MEDIUM_INT",
    "U_MEDIUM_INT",
    "INT",
    "U_INT",
    "BIG_INT",
    "U_BIG_INT",
    "BIG_NUM",
    "INT128",
    "U_INT128",
    "INT256",
    "U_INT256",
    "FLOAT",
    "DOUBLE",
    "U_DOUBLE",
    "DECIMAL",
    "DECIMAL32",
    "DECIMAL64",
    "DECIMAL128",
    "DECIMAL256",
    "DEC_FLOAT",
    "U_DECIMAL",
    "BIG_DECIMAL",
    "CHAR",
    "N_CHAR",
    "VAR_CHAR",
    "N_VAR_CHAR",
    "BP_CHAR",
    "TEXT",
    "MEDIUM_TEXT",
    "LONG_TEXT",
    "BLOB",
    "MEDIUM_BLOB",
    "LONG_BLOB",
    "TINY_BLOB",
    "TINY_TEXT",
    "NAME",
    "BINARY",
    "VAR_BINARY",
    "JSON",
    "JSON_B",
    "TIME",
    "TIME_TZ",
    "TIME_NS",
    "TIMESTAMP",
    "TIMESTAMP_TZ",
    "TIMESTAMP_LTZ",
    "TIMESTAMP_NTZ",
    "TIMESTAMP_S",
    "TIMESTAMP_MS",
    "TIMESTAMP_NS",
    "DATE_TIME",
    "DATE_TIME2",
    "DATE_TIME64",
    "SMALL_DATE_TIME",
    "DATE",
    "DATE32",
    "INT4_RANGE",
    "INT4_MULTI_RANGE",
    "INT8_RANGE",
    "INT8_MULTI_RANGE",
    "NUM_RANGE",
    "NUM_MULTI_RANGE",
    "TS_RANGE",
    "TS_MULTI_RANGE",
    "TS_TZ_RANGE",
    "TS_TZ_MULTI_RANGE",
    "DATE_RANGE",
    "DATE_MULTI_RANGE",
    "UUID",
    "GEOGRAPHY",
    "GEOGRAPHY_POINT",
    "NULLABLE",
    "GEOMETRY",
    "POINT",
    "RING",
    "LINE_STRING",
    "LOCAL_TIME",
    "LOCAL_TIMESTAMP",
    "SYS_TIMESTAMP",
    "MULTI_LINE_STRING",
    "POLYGON",
    "MULTI_POLYGON",
    "HLL_SKETCH",
    "H_STORE",
    "SUPER",
    "SERIAL",
    "SMALL_SERIAL",
    "BIG_SERIAL",
    "XML",
    "YEAR",
    "USER_DEFINED",
    "MONEY",
    "SMALL_MONEY",
    "ROW_VERSION",
    "IMAGE",
    "VARIANT",
    "OBJECT",
    "INET",
    "IP_ADDRESS",
    "IP_PREFIX",
    "IPV4",
    "IPV6",
    "ENUM",
    "ENUM8",
    "ENUM16",
    "FIXED_STRING",
    "LOW_CARDINALITY",
    "NESTED",
    "AGGREGATE_FUNCTION",
    "SIMPLE_AGGREGATE_FUNCTION",
    "T_DIGEST",
    "UNKNOWN",
    "VECTOR",
    "DYNAMIC",
    "VOID",
    "ADD",
    "ALIAS",
    "ALTER",
    "ALL",
    "ANTI",
    "ANY",
    "APPLY",
    "ARRAY",
    "ASC",
    "AS_OF",
    "ATTACH",
    "AUTO_INCREMENT",
    "BEGIN",
    "BETWEEN",
    "BULK_COLLECT_INTO",
    "CACHE",
    "CASCADE",
    "CASE",
    "CHARACTER_SET",
    "CLUSTER",
    "CLUSTER_BY",
    "COLLATE",
    "COMMAND",
    "COMMENT",
    "COMMIT",
    "PREPARE",
    "PRESERVE",
    "CONNECT",
    "CONNECT_BY",
    "CONSTRAINT",
    "COPY",
    "CREATE",
    "CROSS",
    "CUBE",
    "CURRENT_DATE",
    "CURRENT_DATE_TIME",
    "CURRENT_SCHEMA",
    "CURRENT_TIME",
    "CURRENT_TIMESTAMP",
    "CURRENT_USER",
    "CURRENT_ROLE",
    "CURRENT_CATALOG",
    "DECLARE",
    "DEFAULT",
    "DELETE",
    "DESC",
    "DESCRIBE",
    "DETACH",
    "DICTIONARY",
    "DISTINCT",
    "DISTRIBUTE",
    "DISTRIBUTE_BY",
    "DIV",
    "DROP",
    "ELSE",
    "END",
    "ESCAPE",
    "EXCEPT",
    "EXECUTE",
    "EXISTS",
    "FALSE",
    "FETCH",
    "FILE",
    "FILE_FORMAT",
    "FILTER",
    "FINAL",
    "FIRST",
    "FOR",
    "FORCE",
    "FOREIGN_KEY",
    "FORMAT",
    "FROM",
    "FULL",
    "FUNCTION",
    "GET",
    "GLOB",
    "GLOBAL",
    "GRANT",
    "GROUP_BY",
    "GROUPING_SETS",
    "HAVING",
    "HINT",
    "IGNORE",
    "I_LIKE",
    "IN",
    "INDEX",
    "INDEXED_BY",
    "INNER",
    "INPUT",
    "INSERT",
    "INSTALL",
    "INTERSECT",
    "INTERVAL",
    "INTO",
    "INPATH",
    "INPUT_FORMAT",
    "INTRODUCER",
    "I_R_LIKE",
    "IS",
    "IS_NULL",
    "JOIN",
    "JOIN_MARKER",
    "KEEP",
    "KEY",
    "KILL",
    "LAMBDA",
    "LANGUAGE",
    "LATERAL",
    "LEFT",
    "LIKE",
    "NOT_LIKE",
    "NOT_I_LIKE",
    "NOT_R_LIKE",
    "NOT_I_R_LIKE",
    "LIMIT",
    "LIST",
    "LOAD",
    "LOCAL",
    "LOCK",
    "MAP",
    "MATCH",
    "MATCH_CONDITION",
    "MATCH_RECOGNIZE",
    "MEMBER_OF",
    "MATERIALIZED",
    "MERGE",
    "MOD",
    "MODEL",
    "NATURAL",
    "NEXT",
    "NO_ACTION",
    "NOTHING",
    "NOT_NULL",
    "NULL",
    "OBJECT_IDENTIFIER",
    "OFFSET",
    "ON",
    "ONLY",
    "OPERATOR",
    "ORDER_BY",
    "ORDER_SIBLINGS_BY",
    "ORDERED",
    "ORDINALITY",
    "OUT",
    "OUTER",
    "OUTPUT",
    "OVER",
    "OVERLAPS",
    "OVERWRITE",
    "PARTITION",
    "PARTITION_BY",
    "PERCENT",
    "PIVOT",
    "PLACEHOLDER",
    "POSITIONAL",
    "PRAGMA",
    "PREWHERE",
    "PRIMARY_KEY",
    "PROCEDURE",
    "PROPERTIES",
    "PSEUDO_TYPE",
    "PUT",
    "QUALIFY",
    "QUOTE",
    "Q_D_COLON",
    "RANGE",
    "RECURSIVE",
    "REFRESH",
    "RENAME",
    "REPLACE",
    "RETURNING",
    "REVOKE",
    "REFERENCES",
    "RESTRICT",
    "RIGHT",
    "R_LIKE",
    "ROLLBACK",
    "ROLLUP",
    "ROW",
    "ROWS",
    "SELECT",
    "SEMI",
    "SAVEPOINT",
    "SEPARATOR",
    "SEQUENCE",
    "SERDE",
    "SERDE_PROPERTIES",
    "SET",
    "SETTINGS",
    "SHOW",
    "SIBLINGS",
    "SIMILAR_TO",
    "SOME",
    "SORT",
    "SORT_BY",
    "SOUNDS_LIKE",
    "START_WITH",
    "STORAGE_INTEGRATION",
    "STRAIGHT_JOIN",
    "STRUCT",
    "SUMMARIZE",
    "TABLE_SAMPLE",
    "SAMPLE",
    "BERNOULLI",
    "SYSTEM",
    "BLOCK",
    "SEED",
    "REPEATABLE",
    "TAG",
    "TEMPORARY",
    "TRANSACTION",
    "TO",
    "TOP",
    "THEN",
    "TRUE",
    "TRUNCATE",
    "UNCACHE",
    "UNION",
    "UNNEST",
    "UNPIVOT",
    "UPDATE",
    "USE",
    "USING",
    "VALUES",
    "VIEW",
    "SEMANTIC_VIEW",
    "VOLATILE",
    "WHEN",
    "WHERE",
    "WINDOW",
    "WITH",
    "TIES",
    "EXCLUDE",
    "NO",
    "OTHERS",
    "UNIQUE",
    "UTC_DATE",
    "UTC_TIME",
    "UTC_TIMESTAMP",
    "VERSION_SNAPSHOT",
    "TIMESTAMP_SNAPSHOT",
    "OPTION",
    "SINK",
    "SOURCE",
    "ANALYZE",
    "NAMESPACE",
    "EXPORT",
    "AS",
    "BY",
    "NULLS",
    "RESPECT",
    "LAST",
    "IF",
    "CAST",
    "TRY_CAST",
    "SAFE_CAST",
    "COUNT",
    "EXTRACT",
    "SUBSTRING",
    "TRIM",
    "LEADING",
    "TRAILING",
    "BOTH",
    "POSITION",
    "OVERLAYING",
    "PLACING",
    "TREAT",
    "WITHIN",
    "GROUP",
    "ORDER",
    "UNBOUNDED",
    "PRECEDING",
    "FOLLOWING",
    "CURRENT",
    "GROUPS",
    "TRIGGER",
    "TYPE",
    "DOMAIN",
    "RETURNS",
    "BODY",
    "INCREMENT",
    "MINVALUE",
    "MAXVALUE",
    "START",
    "CYCLE",
    "NO_CYCLE",
    "PRIOR",
    "GENERATED",
    "IDENTITY",
    "ALWAYS",
    "MEASURES",
    "PATTERN",
    "DEFINE",
    "RUNNING",
    "OWNED",
    "AFTER",
    "BEFORE",
    "INSTEAD",
    "EACH",
    "STATEMENT",
    "REFERENCING",
    "OLD",
    "NEW",
    "OF",
    "CHECK",
    "AUTHORIZATION",
    "RESTART",
    "EOF",
};

// The kind's number, used in token_type.cpp as a bit position in sets of kTokenTypeCount bits.
// Listed kinds give 0..533; from 534 up, the set and test calls of std::bitset throw
// std::out_of_range.
inline constexpr std::uint16_t token_type_index(TokenType t) { return static_cast<std::uint16_t>(t); }

// "LParen"
inline constexpr std::string_view token_type_name(TokenType t) {
  // The index is not checked, so t must be a listed kind. The view points at a string literal and
  // stays valid for the whole program. TokenType::Comma is 6, for example, and entry 6, the
  // seventh, is its name.
  return kTokenTypeNames[static_cast<std::size_t>(t)];
}

// "L_PAREN"
inline constexpr std::string_view token_type_snake_name(TokenType t) {
  // The same unchecked lookup in the parallel table. It gives the right name only while the table
  // keeps the order of the enum: UInt256 is 121 and entry 121 is U_INT256.
  return kTokenTypeSnakeNames[static_cast<std::size_t>(t)];
}

// Whitespace and comment kinds (Space, Break, BlockComment, LineComment).
inline constexpr bool is_layout_token(TokenType t) {
  // Both ends are included, so 75..78 pass, while BlockEnd (74) and String (79) fall just outside.
  // The test relies on these four kinds staying adjacent.
  return t >= TokenType::Space && t <= TokenType::LineComment;
}

// The string-like kinds: word matching by text never matches these.
// Bits of (kind - String): 0..3, 6, 16, 17, 19..25.
inline constexpr bool is_string_like_token(TokenType t) {
  // Bit n stands for the kind numbered 79 + n. 0x0F covers 79..82, bit 6 is QuotedIdentifier (85),
  // bits 16 and 17 are BitString and HexString (95 and 96), and 0x7F shifted by 19 covers
  // ByteString to UnicodeString (98..104). The clear bits in between leave out Number, Identifier,
  // Database to Var, and HexNumber. Reordering kinds within 79..104 means working these shifts out
  // again.
  constexpr std::uint32_t kMask = 0x0Fu | (1u << 6) | (1u << 16) | (1u << 17) | (0x7Fu << 19);
  const auto i = static_cast<std::uint16_t>(t);
  // Kinds 0..78 leave here, so the subtraction that follows cannot go below zero and turn into a
  // huge unsigned number.
  if (i < static_cast<std::uint16_t>(TokenType::String)) return false;
  // Distance from String: QuotedIdentifier gives 85 - 79 = 6 and HexNumber gives 97 - 79 = 18.
  const unsigned bit = i - static_cast<std::uint16_t>(TokenType::String);
  // The bound has to be tested before the shift, because shifting a 32-bit value by 32 or more is
  // undefined. With the distances above, bit 6 is set, so QuotedIdentifier gives true, and bit 18
  // is clear, so HexNumber gives false. Bit (105) has distance 26, within the bound, and is false
  // by its clear bit; Eof, at 454, is stopped by the bound.
  return bit < 32 && ((kMask >> bit) & 1u) != 0;
}

// Identifier, QuotedIdentifier, Var.
inline constexpr bool is_identifier_like_token(TokenType t) {
  // Three equality tests, because 84, 85 and 94 are not contiguous: a range from Identifier to Var
  // would also accept Database to Streamlit (86..93).
  return t == TokenType::Identifier || t == TokenType::QuotedIdentifier || t == TokenType::Var;
}

// Membership in the type-keyword kinds (data types such as INT, VARCHAR, plus
// ARRAY, MAP, STRUCT, INTERVAL, NULL, ...).
bool is_data_type_token(TokenType t);

// Membership in the kinds that are function calls written without
// parentheses (CURRENT_DATE, LOCALTIME, SESSION_USER, ...).
bool is_no_paren_function_token(TokenType t);

}  // namespace tarnwick
