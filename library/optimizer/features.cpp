// The optimizer feature row of each dialect: a row starts from its parent's
// row (the base, every field at its default, for a root) and sets the
// fields in which the dialect differs.
#include "optimizer/features.h"

#include <array>
#include <cstddef>

namespace tarnwick {

namespace {

using F = OptimizerFeatures;

// Runs on a row that already holds its parent's list, so a dialect without a case keeps that list:
// Spark, built from Hive, reads hive.
constexpr void reserved_words(DialectType d, F& f) {
  using W = ReservedWords;
  switch (d) {
    case DialectType::PostgreSQL:
    case DialectType::CockroachDB:
      f.reserved_words = W::postgresql;
      return;
    case DialectType::MySQL:
      f.reserved_words = W::mysql;
      return;
    case DialectType::BigQuery:
      f.reserved_words = W::bigquery;
      return;
    case DialectType::Snowflake:
      f.reserved_words = W::snowflake;
      return;
    case DialectType::DuckDB:
      f.reserved_words = W::duckdb;
      return;
    case DialectType::Hive:
      f.reserved_words = W::hive;
      return;
    case DialectType::Trino:
      f.reserved_words = W::trino;
      return;
    case DialectType::Redshift:
      f.reserved_words = W::redshift;
      return;
    case DialectType::TSQL:
      f.reserved_words = W::tsql;
      return;
    case DialectType::Oracle:
      f.reserved_words = W::oracle;
      return;
    case DialectType::ClickHouse:
      f.reserved_words = W::clickhouse;
      return;
    // MySQL's relatives and Trino's Dune read the common list.
    case DialectType::Doris:
    case DialectType::SingleStore:
    case DialectType::TiDB:
    case DialectType::Dune:
      // Although common is the field's default, it must be set here: SingleStore's row starts with
      // MySQL's list and Dune's with Trino's, and without this line they would keep it.
      f.reserved_words = W::common;
      return;
    default:
      return;
  }
}

// How set operations and type inference type a column: each row changes
// what differs from its parent's row.
constexpr void column_types(DialectType d, F& f) {
  // A child's case must also undo the parent's settings it does not share, by writing the default
  // back; a field left out keeps the parent's value. So an edit to one case can reach other
  // dialects: a new maximum precision for MySQL would reach neither Doris nor SingleStore, which
  // set their own, but a string_union added to MySQL would reach both.
  switch (d) {
    case DialectType::PostgreSQL:
      f.null_pair_type = NullPairType::Text;
      f.string_literal_takes_other_type = true;
      f.decimal_union = DecimalUnion::Unbounded;
      f.string_union = StringUnion::TextOrVarChar;
      f.array_union = ArrayUnion::Unified;
      f.float_named_by_precision = true;
      f.default_string_type = DefaultStringType::Text;
      f.map_and_struct_union = true;
      return;
    case DialectType::MySQL:
      // FLOAT meeting INT gives DOUBLE here; under the default, Standard, it would stay FLOAT.
      f.float_union = FloatUnion::Double;
      f.decimal_union_max_precision = 65;
      f.boolean_union_takes_integers = true;
      f.string_union_takes_numbers = true;
      return;
    case DialectType::BigQuery:
      f.null_pair_type = NullPairType::Int64;
      f.string_literal_reads_as_temporal = true;
      f.one_type_per_number_and_string_family = true;
      f.decimal_union = DecimalUnion::BigNumeric;
      f.string_union = StringUnion::String;
      // Structs and arrays both need equal types inside: fields are paired by position, and a pair
      // of different types is not widened.
      f.struct_union = StructUnion::SameFieldTypes;
      f.array_union = ArrayUnion::SameElement;
      f.temporal_union = false;
      f.default_string_type = DefaultStringType::String;
      f.map_and_struct_union = true;
      f.array_call_constructs_array = true;
      return;
    case DialectType::Snowflake:
      f.floats_are_one_type = true;
      // An integer counts as 38 digits, which already fills the default maximum precision of 38.
      // Meeting DECIMAL(10, 2) it needs 38 integer digits and 2 decimals, 40 in all, so the cap
      // applies.
      f.integer_decimal_digits_38 = true;
      return;
    case DialectType::DuckDB:
      f.null_pair_type = NullPairType::Int;
      f.unsigned_integer_promotion = true;
      f.string_union = StringUnion::UnsizedVarChar;
      // Fields match by name in any case and unmatched ones are added, so a struct of (a, b)
      // meeting one of (B, c) has the fields a, b and c.
      f.struct_union = StructUnion::MergedByName;
      f.string_union_takes_scalars = true;
      f.array_union = ArrayUnion::Unified;
      f.map_and_struct_union = true;
      f.boolean_union_takes_integers = true;
      // DECIMAL(38, 10) meeting DECIMAL(38, 0) needs 38 integer digits and 10 decimals, 48 against
      // a maximum of 38; the decimals go, and the integer digits stay.
      f.decimal_union_gives_up_scale = true;
      f.integer_sum_is_int128 = true;
      f.named_call_types = true;
      f.extract_is_bigint = true;
      f.median_typed = true;
      return;
    case DialectType::SQLite:
      f.null_meeting_a_type_conflicts = true;
      f.set_operation_type_rules = SetOperationTypeRules::SameTypeOnly;
      return;
    case DialectType::Hive:
      f.string_union = StringUnion::StringWithAString;
      f.char_union_keeps_char = true;
      f.array_union = ArrayUnion::Unified;
      f.default_string_type = DefaultStringType::String;
      f.map_and_struct_union = true;
      return;
    // Hive's unified arrays, STRING default and map and struct union carry over; CHAR meeting CHAR
    // no longer stays CHAR, so that flag is written back to false.
    case DialectType::Spark:  // from hive
      f.float_union = FloatUnion::DoubleUnlessFloat;
      f.string_union = StringUnion::String;
      f.char_union_keeps_char = false;
      return;
    case DialectType::Trino:
      f.char_union_keeps_char = true;
      f.array_union = ArrayUnion::Unified;
      f.map_and_struct_union = true;
      return;
    // Undoes PostgreSQL's choices one by one, most of them back to the base values.
    // float_named_by_precision is not reset and so stays true.
    case DialectType::Redshift:  // from postgresql
      f.null_pair_type = NullPairType::Null;
      f.string_literal_takes_other_type = false;
      f.decimal_union = DecimalUnion::Digits;
      f.string_union = StringUnion::VarChar;
      f.array_union = ArrayUnion::None;
      f.default_string_type = DefaultStringType::VarChar;
      f.map_and_struct_union = false;
      return;
    case DialectType::TSQL:
      f.null_pair_type = NullPairType::Int;
      f.char_union_keeps_char = true;
      f.float_named_by_precision = true;
      f.binary_union_keeps_binary = true;
      f.decimal_union_gives_up_scale = true;
      return;
    case DialectType::Oracle:
      f.set_operation_type_rules = SetOperationTypeRules::Oracle;
      return;
    case DialectType::ClickHouse:
      f.null_makes_column_nullable = true;
      f.sized_numeric_type_names = true;
      // An 8-bit unsigned integer meeting a signed one of 8 bits gives 16 bits; a 64-bit unsigned
      // one has no wider signed type to go to and gives none.
      f.mixed_sign_integer_union = MixedSignIntegerUnion::NextSignedWidth;
      // A float's significand holds 24 bits and a double's 53, hence the limits of this rule: a
      // 32-bit integer meeting a float gives DOUBLE, a 64-bit one gives none.
      f.float_union = FloatUnion::ByIntegerWidth;
      f.decimal_union_max_precision = 76;
      f.array_union = ArrayUnion::Unified;
      f.map_and_struct_union = true;
      return;
    // Replaces Spark's float rule, under which a FLOAT branch gave no type; the STRING union and
    // the rest of Spark's row stay.
    case DialectType::Databricks:  // from spark
      f.float_union = FloatUnion::Double;
      f.decimal_union_gives_up_scale = true;
      return;
    case DialectType::Teradata:
      f.set_operation_type_rules = SetOperationTypeRules::SameClass;
      return;
    // Writes the base value back into all four fields that MySQL's case changes, so column typing
    // here follows none of MySQL's rules.
    case DialectType::Doris:  // from mysql
      f.float_union = FloatUnion::Standard;
      f.decimal_union_max_precision = 38;
      f.boolean_union_takes_integers = false;
      f.string_union_takes_numbers = false;
      return;
    // Holds the same values as PostgreSQL's case, plus list_union. RisingWave and CockroachDB
    // repeat that case as well, so a change to PostgreSQL's typing has to be made in these three
    // cases too if it should hold for them.
    case DialectType::Materialize:
      f.null_pair_type = NullPairType::Text;
      f.string_literal_takes_other_type = true;
      f.decimal_union = DecimalUnion::Unbounded;
      f.string_union = StringUnion::TextOrVarChar;
      f.array_union = ArrayUnion::Unified;
      f.list_union = true;
      f.float_named_by_precision = true;
      f.default_string_type = DefaultStringType::Text;
      f.map_and_struct_union = true;
      return;
    case DialectType::RisingWave:
      f.null_pair_type = NullPairType::Text;
      f.string_literal_takes_other_type = true;
      f.decimal_union = DecimalUnion::Unbounded;
      f.string_union = StringUnion::TextOrVarChar;
      f.array_union = ArrayUnion::Unified;
      f.float_named_by_precision = true;
      f.default_string_type = DefaultStringType::Text;
      f.map_and_struct_union = true;
      return;
    // Lowers MySQL's maximum precision from 65 and keeps its other three settings: DOUBLE for
    // floats, and integers or numbers accepted by BOOLEAN and string columns.
    case DialectType::SingleStore:  // from mysql
      f.decimal_union_max_precision = 38;
      return;
    case DialectType::CockroachDB:
      f.null_pair_type = NullPairType::Text;
      f.string_literal_takes_other_type = true;
      f.decimal_union = DecimalUnion::Unbounded;
      f.string_union = StringUnion::TextOrVarChar;
      f.array_union = ArrayUnion::Unified;
      f.float_named_by_precision = true;
      f.default_string_type = DefaultStringType::Text;
      f.map_and_struct_union = true;
      return;
    case DialectType::Druid:
      f.reals_and_decimals_are_double = true;
      // Druid needs the three settings of the group below in addition to its own, so the case must
      // not return here.
      [[fallthrough]];
    case DialectType::Solr:
    case DialectType::Tableau:
    case DialectType::Drill:
    case DialectType::Dremio:
      f.float_union = FloatUnion::None;
      f.decimal_union = DecimalUnion::None;
      f.temporal_union = false;
      return;
    case DialectType::Exasol:
      f.decimal_union_max_precision = 36;
      return;
    case DialectType::DataFusion:
      // The largest 64-bit unsigned value, 18446744073709551615, has 20 digits, which is why
      // DECIMAL(20, 0) can hold it where no signed type of 64 bits can.
      f.mixed_sign_integer_union = MixedSignIntegerUnion::NextSignedWidthOrDecimal;
      f.float_decimal_digits = true;
      f.struct_union = StructUnion::ByExactName;
      // Works together with float_decimal_digits: FLOAT counts as (14, 7), so with DECIMAL(10, 2)
      // the pair needs 8 integer digits and 7 decimals, DECIMAL(15, 7).
      f.float_decimal_union_is_decimal = true;
      f.array_union = ArrayUnion::Unified;
      f.map_and_struct_union = true;
      f.string_union_takes_numbers = true;
      return;
    case DialectType::Hana:
      f.float_union = FloatUnion::None;
      f.decimal_union = DecimalUnion::None;
      f.temporal_union = false;
      return;
    case DialectType::Vertica:
      f.decimal_union_max_precision = 1024;
      return;
    default:
      return;
  }
}

// How names compare and how a set operation types a decimal literal.
constexpr void names_and_literals(DialectType d, F& f) {
  using D = DialectType;
  using R = IdentifierCaseRule;
  using L = DecimalLiteralType;
  // Three separate fields are decided here, and a case sets those that differ from the row it
  // starts with. Spark has no case, so it keeps Hive's lower_all.
  switch (d) {
    case D::MySQL:
      f.qualify_name_case = R::keep;
      // The literal 1.50 becomes DECIMAL(3, 2): three digits, two of them after the point.
      f.decimal_literal_type = L::DecimalWithDigits;
      return;
    case D::Doris:  // from mysql
      f.qualify_name_case = R::lower_unquoted;
      f.decimal_literal_type = L::Inferred;
      return;
    case D::SingleStore:  // from mysql
    case D::TiDB:
      // Replaces the keep rule of MySQL's row; SingleStore still types decimal literals by their
      // own digits, as that field is not touched.
      f.qualify_name_case = R::lower_unquoted;
      return;
    case D::ClickHouse:
      f.qualify_name_case = R::keep;
      return;
    case D::Snowflake:
    case D::Oracle:
      // Unquoted foo and FOO both become FOO, while a quoted "foo" keeps its case and stays a
      // different name.
      f.qualify_name_case = R::upper_unquoted;
      f.with_refers_to_itself_without_recursive = true;
      return;
    case D::Exasol:
    case D::Hana:
      f.qualify_name_case = R::upper_unquoted;
      return;
    case D::SQLite:
      f.qualify_name_case = R::lower_all;
      f.with_refers_to_itself_without_recursive = true;
      return;
    case D::BigQuery:
    case D::DuckDB:
    case D::Hive:
      f.qualify_name_case = R::lower_all;
      return;
    case D::Redshift:  // from postgresql
      f.qualify_name_case = R::lower_all;
      // Without this line the row would keep PostgreSQL's UnsizedDecimal.
      f.decimal_literal_type = L::Inferred;
      return;
    case D::Trino:
      f.qualify_name_case = R::lower_all;
      f.decimal_literal_type = L::DecimalWithDigits;
      return;
    case D::Athena:  // from trino
    case D::Dune:
      // Quoted names keep their case again, unlike under Trino's lower_all; Trino's decimal
      // literal rule is inherited.
      f.qualify_name_case = R::lower_unquoted;
      return;
    case D::TSQL:
      f.with_refers_to_itself_without_recursive = true;
      f.decimal_literal_type = L::DecimalWithDigits;
      return;
    case D::Fabric:  // from tsql
      f.with_refers_to_itself_without_recursive = false;
      return;
    case D::PostgreSQL:
    case D::Materialize:
    case D::RisingWave:
    case D::CockroachDB:
      f.decimal_literal_type = L::UnsizedDecimal;
      return;
    default:
      return;
  }
}

// The three helpers and the switch below write separate fields, so their order does not matter. A
// return inside a helper ends that helper alone, and the remaining steps still run.
constexpr void edit_row(DialectType d, F& f) {
  reserved_words(d, f);
  column_types(d, f);
  names_and_literals(d, f);
  switch (d) {
    // Case-insensitive default collations (MySQL's family, T-SQL's,
    // Teradata's): 'a' = 'A' holds.
    case DialectType::MySQL:
    case DialectType::TSQL:
    case DialectType::Teradata:
      // string_order_bytewise is false as well in these rows, so neither equality nor order of two
      // string literals follows from their bytes.
      f.string_equality_bytewise = false;
      return;
    // String literals are blank-padded CHAR values ('a' = 'a ' holds), and
    // the empty string is NULL, which concatenation skips.
    case DialectType::Oracle:
      f.string_equality_bytewise = false;
      f.null_concat_is_null = false;
      return;
    // Binary default collations: strings order by their bytes.
    case DialectType::SQLite:
    case DialectType::DuckDB:
    case DialectType::ClickHouse:
    case DialectType::BigQuery:
    case DialectType::Hive:
    case DialectType::Trino:
      // string_equality_bytewise keeps its default of true, so in these rows both equality and
      // order go by bytes.
      f.string_order_bytewise = true;
      return;
    // Children keep their parent's answers: Redshift has PostgreSQL's, where equality goes by
    // bytes and order does not, and Fabric has T-SQL's.
    default:
      return;
  }
}

// Computed at compile time, so whatever edit_row calls must stay constexpr. The rows are constant
// and can be read from several threads without a lock.
constexpr std::array<F, kDialectCount> kRows = build_dialect_rows(F{}, edit_row);

}  // namespace

const OptimizerFeatures& optimizer_features(std::optional<DialectType> dialect) {
  // The enum value is the index and is not range-checked, so it must be below kDialectCount. The
  // reference stays valid for the whole run of the program.
  return kRows[static_cast<std::size_t>(dialect.value_or(DialectType::Generic))];
}

}  // namespace tarnwick
