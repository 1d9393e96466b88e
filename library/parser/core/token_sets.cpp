// The parser's keyword sets, built at compile time.
#include "parser/core/token_sets.h"

namespace tarnwick::token_sets {

namespace {
using T = TokenType;

// Builds four sets of token types as compile-time constants and hands them out by reference, so a
// keyword test in the parser costs one bit lookup and no set-up at run time. The widest set is
// written out by hand, and the two identifier sets are derived from it by taking types away, so a
// type added here reaches both unless it is removed there. The name-part set is a separate list
// that does not follow such changes. Counts checked during compilation guard each set against an
// accidental edit.
constexpr TokenSet kNonReserved = {
    T::Not, T::And, T::Or, T::Database, T::Column, T::Schema, T::Table, T::Warehouse, T::Boolean,
    T::TinyInt, T::SmallInt, T::Int, T::UInt, T::BigInt, T::UBigInt, T::Int128, T::UInt128,
    T::Int256, T::UInt256, T::Float, T::Double, T::Decimal, T::Char, T::VarChar, T::Text, T::Blob,
    T::Binary, T::VarBinary, T::Json, T::Time, T::Timestamp, T::TimestampTz, T::DateTime, T::Date,
    T::Enum, T::Add, T::Alter, T::All, T::Anti, T::Any, T::Apply, T::Array, T::Asc, T::AsOf,
    T::AutoIncrement, T::Begin, T::Between, T::Cache, T::Cascade, T::Case, T::Cluster, T::Collate,
    T::Comment, T::Commit, T::Prepare, T::Preserve, T::Connect, T::Constraint, T::Copy, T::Create,
    T::Cross, T::Cube, T::Declare, T::Default, T::Delete, T::Desc, T::Describe, T::Distinct,
    T::Distribute, T::Drop, T::Else, T::End, T::Escape, T::Except, T::Execute, T::Exists, T::False,
    T::Fetch, T::FileFormat, T::Filter, T::Final, T::First, T::For, T::ForeignKey, T::Format,
    T::From, T::Full, T::Function, T::Get, T::Glob, T::Grant, T::GroupBy, T::Having, T::Ignore,
    T::ILike, T::In, T::Index, T::Inner, T::Input, T::Insert, T::Intersect, T::Interval, T::Into,
    T::Inpath, T::InputFormat, T::Is, T::IsNull, T::Join, T::Keep, T::Key, T::Kill, T::Lambda,
    T::Language, T::Lateral, T::Left, T::Like, T::Limit, T::Load, T::Local, T::Lock, T::Map,
    T::Match, T::MatchRecognize, T::Materialized, T::Merge, T::Natural, T::Next, T::NotNull,
    T::Null, T::Offset, T::On, T::Only, T::Operator, T::OrderBy, T::Ordinality, T::Outer,
    T::Output, T::Over, T::Overlaps, T::Overwrite, T::Partition, T::Percent, T::Pivot, T::Pragma,
    T::Prewhere, T::PrimaryKey, T::Procedure, T::Put, T::Qualify, T::Range, T::Recursive,
    T::Refresh, T::Rename, T::Replace, T::Returning, T::Revoke, T::References, T::Restrict,
    T::Right, T::RLike, T::Rollback, T::Rollup, T::Row, T::Rows, T::Select, T::Semi, T::Savepoint,
    T::Separator, T::Sequence, T::Serde, T::SerdeProperties, T::Set, T::Settings, T::Show,
    T::Siblings, T::Some, T::Sort, T::StraightJoin, T::Struct, T::TableSample, T::Sample,
    T::Bernoulli, T::System, T::Block, T::Seed, T::Repeatable, T::Temporary, T::Transaction, T::To,
    T::Top, T::Then, T::True, T::Truncate, T::Uncache, T::Union, T::Unpivot, T::Update, T::Use,
    T::Values, T::View, T::When, T::Where, T::Window, T::With, T::Ties, T::Exclude, T::No,
    T::Others, T::Unique, T::Namespace, T::As, T::By, T::Nulls, T::Respect, T::Last, T::If,
    T::Cast, T::TryCast, T::SafeCast, T::Extract, T::Placing, T::Within, T::Group, T::Order,
    T::Unbounded, T::Preceding, T::Following, T::Current, T::Groups, T::Trigger, T::Type,
    T::Domain, T::Returns, T::Body, T::Increment, T::Minvalue, T::Maxvalue, T::Start, T::Cycle,
    T::NoCycle, T::Prior, T::Generated, T::Identity, T::Always, T::Measures, T::Pattern, T::Define,
    T::Running, T::Owned, T::After, T::Before, T::Instead, T::Each, T::Statement, T::Referencing,
    T::Old, T::New, T::Of, T::Check, T::Authorization, T::Restart,
};
// The count is of distinct types: a type listed twice sets the same bit and adds nothing. Adding
// or dropping a type changes this number and the two derived counts below.
static_assert(kNonReserved.count() == 261);

// Works on a copy of the full set, so the order of the removals does not matter. A type that is
// not named here stays in: GroupBy and OrderBy go, while the separate types Group and Order
// remain.
constexpr TokenSet make_identifier_like(bool clickhouse) {
  TokenSet s = kNonReserved;
  for (T t : {T::Alter, T::Create, T::Drop, T::Except, T::From, T::GroupBy, T::Having, T::Intersect,
              T::Into, T::Lateral, T::Natural, T::On, T::OrderBy, T::Select, T::Union, T::Where,
              T::With}) {
    // Removing a type that is not in the set does nothing and raises no error; the counts below
    // would then come out too high and stop the build.
    s.remove(t);
  }
  // These seven stay usable as names in the ClickHouse form only, so there a word such as SET or
  // JOIN still passes the identifier test.
  if (!clickhouse) {
    for (T t : {T::Cross, T::Delete, T::Inner, T::Insert, T::Join, T::Qualify, T::Set}) s.remove(t);
  }
  return s;
}
constexpr TokenSet kIdentifierLike = make_identifier_like(false);
constexpr TokenSet kIdentifierLikeClickHouse = make_identifier_like(true);
// 261 less the 17 common removals is 244, the ClickHouse count; less the further seven it is 237.
static_assert(kIdentifierLike.count() == 237);
static_assert(kIdentifierLikeClickHouse.count() == 244);

// Not a subset of the sets above: Volatile and Analyze are only here, and Natural, Delete and Set
// are here although the general identifier set leaves them out. A keyword can therefore be
// accepted as part of a dotted name and still be refused as an identifier.
constexpr TokenSet kNamePart = {
    T::Database, T::Column, T::Schema, T::Table, T::All, T::Anti, T::Apply, T::Asc, T::Begin,
    T::Cache, T::Cluster, T::Comment, T::Commit, T::Constraint, T::Copy, T::Cube, T::Delete,
    T::Desc, T::Describe, T::End, T::Execute, T::Filter, T::First, T::Format, T::Full, T::Function,
    T::Index, T::Keep, T::Left, T::Limit, T::Load, T::Match, T::Merge, T::Natural, T::Next,
    T::Offset, T::Over, T::Partition, T::Pivot, T::Procedure, T::Range, T::Recursive, T::Refresh,
    T::Rename, T::Replace, T::References, T::Right, T::Rollup, T::Row, T::Rows, T::Semi,
    T::Sequence, T::Set, T::Show, T::Temporary, T::Top, T::Truncate, T::Unpivot, T::Update, T::Use,
    T::View, T::Volatile, T::Window, T::Unique, T::Analyze, T::Last, T::Type,
};
static_assert(kNamePart.count() == 67);
}  // namespace

// The references stay valid for the whole run, and the sets can be read even while other files'
// globals are being initialised, as they are compile-time constants.
const TokenSet& non_reserved() { return kNonReserved; }
const TokenSet& identifier_like() { return kIdentifierLike; }
const TokenSet& identifier_like_clickhouse() { return kIdentifierLikeClickHouse; }
const TokenSet& name_part_keywords() { return kNamePart; }

}  // namespace tarnwick::token_sets
