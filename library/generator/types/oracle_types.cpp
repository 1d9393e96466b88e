// Types read from Oracle that no common type family carries (NUMBER with
// its scale rules, VARCHAR2 with length semantics, Oracle timestamps and
// intervals, LOBs, RAW, LONG, ROWID). An Oracle target (or no target) gets
// them back unchanged; other targets get the closest spelling, and where
// that spelling loses meaning a note is recorded (not written).

#include <algorithm>
#include <cstdint>
#include <string>

#include "expressions/nodes/data_type.h"
#include "generator/core/output.h"
#include "generator/types/data_types.h"

namespace tarnwick {

namespace {

using O = ast::OracleDataType;

using Group = OracleTypeGroup;

// One feature of the target picks the group, and every writer here branches on that group instead
// of on the dialect.
Group group_of(const Generator& g) { return g.f().number_varchar2_spellings; }

// The word naming the MySQL and T-SQL groups in notes.
std::string_view group_word(Group group) { return group == Group::MySql ? "MySQL" : "T-SQL"; }

void write_number_in_parens(Generator& g, std::int64_t n) {
  write_char(g, '(');
  write(g, std::to_string(n));
  write_char(g, ')');
}

// "DECIMAL(p, s)" exactly as written, whatever the keyword case.
void write_decimal_given(Generator& g, std::string_view word, std::int64_t p, std::int64_t s) {
  write(g, word);
  write_char(g, '(');
  write(g, std::to_string(p));
  write(g, ", ");
  write(g, std::to_string(s));
  write_char(g, ')');
}

// Shared by the notes, so they quote the type as Oracle had it, not the adjusted numbers that get
// written.
std::string number_text(std::uint32_t p, std::int32_t s) {
  return "Oracle NUMBER(" + std::to_string(p) + ", " + std::to_string(s) + ")";
}

// Works by elimination: Oracle first, then both numbers missing, then precision missing, then
// scale zero, positive and negative. Each step returns, so a later one can rely on what the
// earlier ones ruled out; moving a step breaks that.
Status write_number(Generator& g, const O::Number& n, Group group) {
  if (group == Group::Oracle) {
    write_keyword(g, "NUMBER");
    if (n.precision || n.scale) {
      write_char(g, '(');
      if (n.precision) {
        write(g, std::to_string(*n.precision));
      } else {
        // A scale without a precision needs the star to hold the first place, as in NUMBER(*, 2).
        write_char(g, '*');
      }
      if (n.scale) {
        write(g, ", ");
        write(g, std::to_string(*n.scale));
      }
      write_char(g, ')');
    }
    return {};
  }
  // A bare NUMBER is a floating decimal. PostgreSQL's bare NUMERIC also has no fixed scale, so it
  // gets no note; MySQL and T-SQL need a fixed scale, so digits can be lost and a note goes first.
  if (!n.precision && !n.scale) {
    switch (group) {
      case Group::Postgres:
        write_keyword(g, "NUMERIC");
        return {};
      case Group::MySql:
      case Group::TSql: {
        std::string note = "Oracle NUMBER without precision or scale has no exact ";
        note += group_word(group);
        note += " mapping";
        TW_CHECK(note_unsupported(g, note));
        write_keyword(g, group == Group::MySql ? "DECIMAL(65, 30)" : "DECIMAL(38, 10)");
        return {};
      }
      default:
        write_keyword(g, "DECIMAL");
        return {};
    }
  }
  // The scale must be set here, because the case with neither number has returned above; that is
  // what allows `*n.scale`.
  if (!n.precision) {
    TW_CHECK(note_unsupported(
        g, "Oracle NUMBER(*, " + std::to_string(*n.scale) + ") has no exact target mapping"));
    write_keyword(g, "DECIMAL");
    return {};
  }
  const std::uint32_t p = *n.precision;
  // A precision without a scale means scale 0 in Oracle, so NUMBER(5) takes the integer path
  // below.
  const std::int32_t s = n.scale.value_or(0);
  if (s == 0) {
    // Nine digits reach 999999999, which fits 32 bits, and eighteen digits fit 64 bits. Nineteen
    // digits can pass the 64-bit maximum, so NUMBER(19) becomes DECIMAL(19, 0).
    if (p <= 9) {
      write_keyword(g, "INT");
    } else if (p <= 18) {
      write_keyword(g, "BIGINT");
    } else {
      write_decimal_given(g, "DECIMAL", p, 0);
    }
    return {};
  }
  if (s > 0) {
    if (group != Group::MySql && group != Group::TSql) {
      write_decimal_given(g, "DECIMAL", p, s);
      return {};
    }
    // The scale is cut first and the precision is then raised to at least that scale, since these
    // targets do not accept a scale above the precision. In MySQL NUMBER(38, 35) becomes
    // DECIMAL(38, 30); in T-SQL NUMBER(10, 40) becomes DECIMAL(38, 38).
    const std::int64_t precision_limit = group == Group::MySql ? 65 : 38;
    const std::int64_t scale_limit = group == Group::MySql ? 30 : 38;
    const std::int64_t scale = std::min<std::int64_t>(s, scale_limit);
    const std::int64_t precision = std::min<std::int64_t>(std::max<std::int64_t>(p, scale), precision_limit);
    // A note is recorded as soon as either number differs from the one given; NUMBER(10, 2) passes
    // through unchanged and without a note.
    if (precision != p || s > scale_limit) {
      std::string note = number_text(p, s);
      note += " exceeds ";
      note += group_word(group);
      note += " DECIMAL limits";
      TW_CHECK(note_unsupported(g, note));
    }
    write_decimal_given(g, "DECIMAL", precision, scale);
    return {};
  }
  // A negative scale rounds to the left of the decimal point.
  const std::int64_t digits = static_cast<std::int64_t>(p) - s;
  // `digits` also counts the places that are rounded away: NUMBER(5, -2) holds values up to
  // 9999900, so it needs 5 + 2 = 7 digits. PostgreSQL gets the negative scale as given; the other
  // groups get whole digits with scale 0, which has the range but not the rounding.
  switch (group) {
    case Group::Postgres:
      write_decimal_given(g, "NUMERIC", p, s);
      return {};
    case Group::MySql:
    case Group::TSql: {
      std::string note = number_text(p, s);
      note += " negative-scale rounding cannot be enforced by ";
      note += group_word(group);
      TW_CHECK(note_unsupported(g, note));
      // NUMBER(38, -10) needs 48 digits: MySQL gets DECIMAL(48, 0), T-SQL is cut to DECIMAL(38,
      // 0).
      write_decimal_given(g, "DECIMAL", std::min<std::int64_t>(digits, group == Group::MySql ? 65 : 38), 0);
      return {};
    }
    default:
      TW_CHECK(note_unsupported(g, number_text(p, s) + " negative-scale rounding may not be supported"));
      write_decimal_given(g, "DECIMAL", digits, 0);
      return {};
  }
}

Status write_float(Generator& g, const O::Float& f, Group group) {
  // A FLOAT without a precision counts as 126 and so takes the wide spelling. The Oracle branch
  // passes on the optional itself, which keeps a bare FLOAT bare.
  const std::uint32_t p = f.precision.value_or(126);
  switch (group) {
    case Group::Oracle:
      write_type_with_length(g, "FLOAT", f.precision);
      return {};
    case Group::Postgres:
      write_keyword(g, p < 25 ? "REAL" : "DOUBLE PRECISION");
      return {};
    case Group::MySql:
      write_keyword(g, p < 25 ? "FLOAT" : "DOUBLE");
      return {};
    case Group::TSql:
      // T-SQL takes the binary precision itself, up to 53: FLOAT(24) stays FLOAT(24), while a bare
      // Oracle FLOAT arrives as 126 and becomes FLOAT(53) with a note.
      if (p > 53) {
        TW_CHECK(
            note_unsupported(g, "Oracle FLOAT(" + std::to_string(p) + ") exceeds T-SQL FLOAT precision"));
        write(g, "FLOAT(53)");
      } else {
        write(g, "FLOAT");
        write_number_in_parens(g, p);
      }
      return {};
    case Group::Other:
      write_keyword(g, "DOUBLE PRECISION");
      return {};
  }
  return {};
}

std::string_view character_word(ast::OracleCharacterKind kind) {
  switch (kind) {
    case ast::OracleCharacterKind::Char:
      return "CHAR";
    case ast::OracleCharacterKind::VarChar:
      return "VARCHAR2";
    case ast::OracleCharacterKind::NChar:
      return "NCHAR";
    case ast::OracleCharacterKind::NVarChar:
      return "NVARCHAR2";
  }
  return "CHAR";
}

// Outside Oracle this runs in two steps: the kind is first changed to one the target can hold,
// then the switch at the end spells it. A new target rule belongs before that switch.
Status write_character(Generator& g, const O::Character& c, Group group) {
  using K = ast::OracleCharacterKind;
  using S = ast::OracleLengthSemantics;
  if (group == Group::Oracle) {
    write_keyword(g, character_word(c.kind));
    if (c.length) {
      write_char(g, '(');
      write(g, std::to_string(*c.length));
      // The unit goes inside the parentheses, as in VARCHAR2(10 BYTE). With no unit given, just
      // the number is written and the session's default still decides.
      if (c.semantics == S::Byte) write_keyword(g, " BYTE");
      if (c.semantics == S::Char) write_keyword(g, " CHAR");
      write_char(g, ')');
    }
    return {};
  }
  K kind = c.kind;
  if (group == Group::Postgres) {
    // PostgreSQL has no separate national types, so NCHAR and NVARCHAR2 fold into CHAR and VARCHAR
    // without a note.
    if (kind == K::NChar) kind = K::Char;
    if (kind == K::NVarChar) kind = K::VarChar;
  } else if (group == Group::TSql && c.semantics == S::Char && (kind == K::Char || kind == K::VarChar)) {
    TW_CHECK(note_unsupported(
        g, "Oracle CHAR length semantics require a national-character approximation in T-SQL"));
    // T-SQL counts VARCHAR lengths in bytes, so VARCHAR2(10 CHAR) becomes NVARCHAR(10) to leave
    // room for ten characters.
    kind = kind == K::Char ? K::NChar : K::NVarChar;
  }
  // PostgreSQL and MySQL count characters, so VARCHAR2(10 BYTE) written as VARCHAR(10) can accept
  // longer byte strings; hence the note.
  if (c.semantics == S::Byte && (group == Group::Postgres || group == Group::MySql)) {
    TW_CHECK(
        note_unsupported(g, "Oracle BYTE character length semantics cannot be enforced by the target type"));
  }
  switch (kind) {
    case K::Char:
      // The fixed-length kinds write their implied length of 1, whereas the varying kinds below
      // stay bare when no length was given.
      write_type_with_length(g, "CHAR", c.length.value_or(1));
      break;
    case K::NChar:
      write_type_with_length(g, "NCHAR", c.length.value_or(1));
      break;
    case K::VarChar:
      write_type_with_length(g, "VARCHAR", c.length);
      break;
    case K::NVarChar:
      write_type_with_length(g, "NVARCHAR", c.length);
      break;
  }
  return {};
}

Status write_timestamp(Generator& g, const O::Timestamp& t, Group group) {
  using Z = ast::OracleTimeZoneKind;
  if (group == Group::Oracle) {
    write_type_with_length(g, "TIMESTAMP", t.precision);
    if (t.timezone == Z::WithTimeZone) write_keyword(g, " WITH TIME ZONE");
    if (t.timezone == Z::WithLocalTimeZone) write_keyword(g, " WITH LOCAL TIME ZONE");
    return {};
  }
  // The other targets take their own spelling of the timestamp types (Hive's
  // TIMESTAMP has no precision, Trino's zoned one is TIMESTAMP(p) WITH TIME
  // ZONE).
  if (group == Group::Other && t.timezone != Z::WithLocalTimeZone) {
    return write_data_type(
        g, ast::DataType{ast::DataType::Timestamp{t.precision.value_or(6), t.timezone == Z::WithTimeZone}});
  }
  // These starting values are also the final ones for a group that the switch leaves alone: with a
  // local time zone and no limit, TIMESTAMP(9) becomes TIMESTAMPTZ(9).
  std::uint32_t precision = t.precision.value_or(6);
  std::string_view word = t.timezone == Z::None ? "TIMESTAMP" : "TIMESTAMPTZ";
  std::string_view note;
  std::uint32_t limit = 0;
  switch (group) {
    case Group::Postgres:
      limit = 6;
      if (t.timezone == Z::WithLocalTimeZone) {
        note = "Oracle TIMESTAMP WITH LOCAL TIME ZONE has only an approximate PostgreSQL mapping";
      }
      break;
    case Group::MySql:
      limit = 6;
      // MySQL's TIMESTAMP converts through the session time zone, which is close to Oracle's local
      // time zone kind. The other two kinds use DATETIME, which holds no zone.
      word = t.timezone == Z::WithLocalTimeZone ? "TIMESTAMP" : "DATETIME";
      if (t.timezone == Z::WithTimeZone)
        note = "Oracle TIMESTAMP WITH TIME ZONE loses its time zone in MySQL";
      if (t.timezone == Z::WithLocalTimeZone) {
        note = "Oracle TIMESTAMP WITH LOCAL TIME ZONE has only an approximate MySQL mapping";
      }
      break;
    case Group::TSql:
      limit = 7;
      word = t.timezone == Z::WithTimeZone ? "DATETIMEOFFSET" : "DATETIME2";
      if (t.timezone == Z::WithLocalTimeZone) {
        note = "Oracle TIMESTAMP WITH LOCAL TIME ZONE loses session time-zone semantics in T-SQL";
      }
      break;
    default:
      break;
  }
  // A limit of 0 means that the group sets no maximum.
  if (limit) {
    TW_TRY(precision, clamp_timestamp_precision(g, t.precision, limit));
  }
  // A type can give two notes: TIMESTAMP(9) WITH TIME ZONE in MySQL is first cut to 6 digits, then
  // loses its zone, and is written as DATETIME(6).
  if (!note.empty()) TW_CHECK(note_unsupported(g, note));
  write(g, word);
  write_number_in_parens(g, precision);
  return {};
}

Status write_interval_year(Generator& g, const O::IntervalYearToMonth& i, Group group) {
  switch (group) {
    case Group::Oracle:
      write_type_with_length(g, "INTERVAL YEAR", i.year_precision);
      write_keyword(g, " TO MONTH");
      return {};
    case Group::MySql:
    case Group::TSql:
      TW_CHECK(note_unsupported(g, "Oracle INTERVAL YEAR TO MONTH has no native target column type"));
      write_keyword(g, "VARCHAR(30)");
      return {};
    default:
      // The leading precision is dropped from the spelling below, so a note is needed just when
      // there was one to lose.
      if (i.year_precision)
        TW_CHECK(note_unsupported(g, "Oracle INTERVAL YEAR leading precision cannot be preserved"));
      write_keyword(g, "INTERVAL YEAR TO MONTH");
      return {};
  }
}

Status write_interval_day(Generator& g, const O::IntervalDayToSecond& i, Group group) {
  switch (group) {
    case Group::Oracle:
      write_type_with_length(g, "INTERVAL DAY", i.day_precision);
      // The leading space is part of the word because the first half may end in a parenthesis:
      // INTERVAL DAY(2) TO SECOND(3).
      write_type_with_length(g, " TO SECOND", i.fractional_seconds_precision);
      return {};
    case Group::MySql:
    case Group::TSql:
      TW_CHECK(note_unsupported(g, "Oracle INTERVAL DAY TO SECOND has no native target column type"));
      write_keyword(g, "VARCHAR(30)");
      return {};
    default:
      if (i.day_precision)
        TW_CHECK(note_unsupported(g, "Oracle INTERVAL DAY leading precision cannot be preserved"));
      // The fractional precision moves in front of the fields: INTERVAL DAY(3) TO SECOND(6)
      // becomes INTERVAL(6) DAY TO SECOND, with a note for the lost day precision.
      write_type_with_length(g, "INTERVAL", i.fractional_seconds_precision);
      write_keyword(g, " DAY TO SECOND");
      return {};
  }
}

// One spelling per group, for the variants without parameters.
struct GroupWords {
  // The constants below are filled by position, so this order must match theirs; swapping two
  // names would give one group another's spelling.
  std::string_view oracle, postgres, mysql, tsql, other;
  std::string_view pick(Group group) const {
    switch (group) {
      case Group::Oracle:
        return oracle;
      case Group::Postgres:
        return postgres;
      case Group::MySql:
        return mysql;
      case Group::TSql:
        return tsql;
      case Group::Other:
        return other;
    }
    return other;
  }
};

constexpr GroupWords kBinaryFloat{"BINARY_FLOAT", "REAL", "FLOAT", "REAL", "FLOAT"};
// A bare FLOAT is T-SQL's eight-byte type, the size of BINARY_DOUBLE.
constexpr GroupWords kBinaryDouble{"BINARY_DOUBLE", "DOUBLE PRECISION", "DOUBLE", "FLOAT", "DOUBLE"};
// An Oracle DATE includes hours, minutes and seconds, so a plain DATE elsewhere would cut the time
// off; precision 0 matches its whole seconds.
constexpr GroupWords kDate{"DATE", "TIMESTAMP(0)", "DATETIME", "DATETIME2(0)", "TIMESTAMP(0)"};
constexpr GroupWords kClob{"CLOB", "TEXT", "LONGTEXT", "VARCHAR(MAX)", "TEXT"};
constexpr GroupWords kNClob{"NCLOB", "TEXT", "LONGTEXT", "NVARCHAR(MAX)", "TEXT"};
constexpr GroupWords kBlob{"BLOB", "BYTEA", "LONGBLOB", "VARBINARY(MAX)", "BLOB"};
constexpr GroupWords kLong{"LONG", "TEXT", "LONGTEXT", "VARCHAR(MAX)", "TEXT"};
constexpr GroupWords kLongRaw{"LONG RAW", "BYTEA", "LONGBLOB", "VARBINARY(MAX)", "BLOB"};

}  // namespace

// An absent length leaves the bare word, but a length of 0 is still written as (0). The word may
// be a fragment with its own leading space, as the interval writer uses it.
void write_type_with_length(Generator& g, std::string_view word, std::optional<std::uint32_t> length) {
  write_keyword(g, word);
  if (length) {
    write_char(g, '(');
    write(g, std::to_string(*length));
    write_char(g, ')');
  }
}

// An absent precision counts as Oracle's default of 6, so it never gives a note for a maximum of 6
// or more. TIMESTAMP(9) against a maximum of 6 records a note and yields 6.
Result<std::uint32_t> clamp_timestamp_precision(Generator& g, std::optional<std::uint32_t> precision,
                                                std::uint32_t maximum) {
  const std::uint32_t p = precision.value_or(6);
  if (p <= maximum) return p;
  TW_CHECK(note_unsupported(g, "Oracle timestamp precision " + std::to_string(p) +
                                   " exceeds the target maximum of " + std::to_string(maximum)));
  return maximum;
}

Status write_oracle_data_type(Generator& g, const ast::OracleDataType& type) {
  const Group group = group_of(g);
  // Each variant alternative compiles just its own branch, which it must, as the alternatives have
  // different fields. Branches that write a fixed word fall through to the success value at the
  // end. An alternative without a branch would still compile and write nothing.
  return std::visit(
      [&](const auto& v) -> Status {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, O::Number>) {
          return write_number(g, v, group);
        } else if constexpr (std::is_same_v<V, O::BinaryFloat>) {
          write_keyword(g, kBinaryFloat.pick(group));
        } else if constexpr (std::is_same_v<V, O::BinaryDouble>) {
          write_keyword(g, kBinaryDouble.pick(group));
        } else if constexpr (std::is_same_v<V, O::Float>) {
          return write_float(g, v, group);
        } else if constexpr (std::is_same_v<V, O::Character>) {
          return write_character(g, v, group);
        } else if constexpr (std::is_same_v<V, O::Date>) {
          // A date with its time to the second: the target's own timestamp.
          if (group == Group::Other)
            return write_data_type(g, ast::DataType{ast::DataType::Timestamp{0, false}});
          write_keyword(g, kDate.pick(group));
        } else if constexpr (std::is_same_v<V, O::Timestamp>) {
          return write_timestamp(g, v, group);
        } else if constexpr (std::is_same_v<V, O::IntervalYearToMonth>) {
          return write_interval_year(g, v, group);
        } else if constexpr (std::is_same_v<V, O::IntervalDayToSecond>) {
          return write_interval_day(g, v, group);
        } else if constexpr (std::is_same_v<V, O::Clob>) {
          write_keyword(g, (v.national ? kNClob : kClob).pick(group));
        } else if constexpr (std::is_same_v<V, O::Blob>) {
          write_keyword(g, kBlob.pick(group));
        } else if constexpr (std::is_same_v<V, O::Raw>) {
          if (group == Group::Oracle) {
            write_type_with_length(g, "RAW", v.length);
          } else if (group == Group::Postgres) {
            // BYTEA takes no length, so RAW(16) loses its limit here; a RAW without a length has
            // nothing to lose and gives no note.
            if (v.length) TW_CHECK(note_unsupported(g, "Oracle RAW length constraint is lost in PostgreSQL"));
            write_keyword(g, "BYTEA");
          } else {
            write_type_with_length(g, "VARBINARY", v.length);
          }
        } else if constexpr (std::is_same_v<V, O::Long>) {
          write_keyword(g, (v.raw ? kLongRaw : kLong).pick(group));
        } else if constexpr (std::is_same_v<V, O::RowId>) {
          if (group == Group::Oracle) {
            write_keyword(g, "ROWID");
          } else {
            TW_CHECK(note_unsupported(
                g, "Oracle ROWID physical row identity is reduced to its text representation"));
            // Oracle's extended ROWID prints as 18 characters.
            write_keyword(g, "CHAR(18)");
          }
        }
        return {};
      },
      type.value);
}

}  // namespace tarnwick
