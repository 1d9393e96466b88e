"""The five engines of the harness and the normalization of their rows.

PostgreSQL and MariaDB run as servers started here, each listening only on
a socket in the run's own temporary folder (no TCP port, so that runs at
the same time never meet), with their data there too; when the harness runs as
root they run as the unprivileged user "nobody". SQLite runs in process
through sqlite3, DuckDB in a node process (duckdb_runner.mjs) and ClickHouse
embedded in one too (clickhouse_runner.mjs, no server and no port). Every
engine is set to UTC and to a binary collation, so that only dialect
differences remain.
"""

import datetime
import decimal
import json
import math
import os
import pwd
import re
import shutil
import signal
import sqlite3
import subprocess
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PG_BIN = os.environ.get("TW_PG_BIN", "/usr/lib/postgresql/15/bin")
STATEMENT_SECONDS = 10


class EngineError(Exception):
    """An engine could not start, or refused a statement."""


class FixtureError(Exception):
    """The fixture could not be put back after a data change: every later
    statement would read other tables, so the run stops (it is no verdict
    of a case)."""


# ---------------------------------------------------------------- normalizing


def _number(v):
    if not math.isfinite(v):
        return str(float(v))
    whole = v == v.to_integral_value() if isinstance(v, decimal.Decimal) else v.is_integer()
    # A double past 2**53 holds no exact whole number: it is compared to 6
    # significant digits, as a decimal of the same size would be.
    if whole and (isinstance(v, decimal.Decimal) or abs(v) < 2.0**53):
        return int(v)
    return float("%.6g" % float(v))


def _utc_text(dt):
    if dt.tzinfo is not None:
        dt = dt.astimezone(datetime.timezone.utc).replace(tzinfo=None)
    return dt.isoformat(sep=" ")


def normalize_value(v):
    """One value in the form rows are compared in: NULL stays None, booleans
    are 0/1, whole numbers integers, other numbers 6 significant digits,
    dates and timestamps ISO text in UTC (a fraction of a second in six
    digits), bytes their UTF-8 text or x'hex' when they are none, and a
    JSON value its JSON text (the engines' readers hand each of these over
    in that kind: PostgreSQL's json as text, DuckDB's BLOB as its bytes)."""
    if v is None:
        return None
    if isinstance(v, bool):
        return int(v)
    if isinstance(v, int):
        return v
    if isinstance(v, (float, decimal.Decimal)):
        return _number(v)
    if isinstance(v, datetime.datetime):
        return _utc_text(v)
    if isinstance(v, (datetime.date, datetime.time)):
        return v.isoformat()
    if isinstance(v, datetime.timedelta):
        return "interval %s" % v.total_seconds()
    if isinstance(v, (bytes, bytearray, memoryview)):
        b = bytes(v)
        try:
            return b.decode("utf-8")
        except UnicodeDecodeError:
            return "x'" + b.hex() + "'"
    if isinstance(v, (list, tuple)):
        return [normalize_value(x) for x in v]
    if isinstance(v, dict):
        return _json_text(json.dumps(v, default=str))
    if isinstance(v, str):
        return _json_text(v)
    return str(v)


def _json_text(text):
    """A JSON object or array in one form: keys sorted, no spaces between
    the tokens (PostgreSQL and MariaDB write '{"a": 1}', DuckDB '{"a":1}',
    and jsonb and MariaDB's JSON reorder the keys); numbers keep their
    spelling of integer or decimal. Any other text comes back as it is."""
    if not text or text[0] not in "[{":
        return text
    try:
        value = json.loads(text)
    except ValueError:
        return text
    return json.dumps(value, sort_keys=True, separators=(",", ":"), ensure_ascii=False, default=str)


def normalize_rows(rows, ordered):
    out = [tuple(normalize_value(v) for v in row) for row in rows]
    if not ordered:
        out.sort(key=lambda r: json.dumps(r, default=str))
    return out


# ---------------------------------------------------------------- records


def replace_text(path, text):
    """Writes `text` to `path` through a file of its own in the same folder,
    put in place whole: a run reading the record while another rewrites it
    (--regenerate) sees the old text or the new one, never a part."""
    fd, temporary = tempfile.mkstemp(prefix="." + os.path.basename(path) + ".", dir=os.path.dirname(path))
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            f.write(text)
        os.chmod(temporary, 0o644)
        os.replace(temporary, path)
    except BaseException:
        os.unlink(temporary)
        raise


# ---------------------------------------------------------------- processes


def _server_user():
    """Popen arguments that drop root to "nobody"; nothing when not root."""
    if os.geteuid() != 0:
        return {}
    nobody = pwd.getpwnam("nobody")
    return {"user": nobody.pw_uid, "group": nobody.pw_gid, "extra_groups": []}


def _give_to_server_user(path):
    if os.geteuid() == 0:
        nobody = pwd.getpwnam("nobody")
        os.chown(path, nobody.pw_uid, nobody.pw_gid)


def _run_setup(cmd, log, what):
    with open(log, "ab") as out:
        done = subprocess.run(cmd, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                              **_server_user())
    if done.returncode != 0:
        raise EngineError("%s failed (exit %d); its log: %s\n%s" % (what, done.returncode, log, _tail(log)))


def _tail(path, lines=15):
    try:
        with open(path, "rb") as f:
            return "\n".join(f.read().decode("utf-8", "replace").splitlines()[-lines:])
    except OSError:
        return ""


def _require(path, package):
    if not os.path.exists(path):
        raise EngineError("%s is missing: install %s (bash scripts/install-deps.sh engines)" % (path, package))


# The number in the name of PostgreSQL's socket file; the socket lies in the
# run's own directory, so every run may use the same number.
SOCKET_PORT = 5432


class Server:
    """A server process started by the harness and stopped by its process id."""

    name = ""

    def __init__(self, root):
        self.dir = os.path.join(root, self.name)
        os.mkdir(self.dir)
        _give_to_server_user(self.dir)
        self.log = os.path.join(self.dir, "server.log")
        self.proc = None
        self.conn = None

    def _spawn(self, cmd):
        out = open(self.log, "ab")
        try:
            self.proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                         start_new_session=True, **_server_user())
        finally:
            out.close()

    def _wait_ready(self, connect, seconds=60):
        deadline = time.monotonic() + seconds
        last = None
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise EngineError("%s exited with %d while starting; its log: %s\n%s"
                                  % (self.name, self.proc.returncode, self.log, _tail(self.log)))
            try:
                return connect()
            except Exception as e:  # not accepting connections yet
                last = e
                time.sleep(0.2)
        raise EngineError("%s did not accept connections within %d s (%s); its log: %s\n%s"
                          % (self.name, seconds, last, self.log, _tail(self.log)))

    def stop(self):
        if self.conn is not None:
            try:
                self.conn.close()
            except Exception:
                pass
            self.conn = None
        if self.proc is not None and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None


class PostgreSQL(Server):
    name = "postgresql"

    def start(self):
        import psycopg2

        for tool in ("initdb", "postgres"):
            _require(os.path.join(PG_BIN, tool), "postgresql-15")
        data = os.path.join(self.dir, "data")
        _run_setup([os.path.join(PG_BIN, "initdb"), "-D", data, "-U", "postgres", "--auth=trust",
                    "--locale=C.UTF-8", "--encoding=UTF8", "--no-sync"], self.log, "initdb")
        # No TCP port: the server listens only on a socket in this run's own
        # directory, so that runs at the same time (CI's parallel legs) never
        # meet on a port one of them picked and the other took.
        self._spawn([os.path.join(PG_BIN, "postgres"), "-D", data, "-p", str(SOCKET_PORT),
                     "-c", "listen_addresses=", "-c", "unix_socket_directories=" + self.dir,
                     "-c", "fsync=off", "-c", "synchronous_commit=off", "-c", "full_page_writes=off",
                     "-c", "shared_buffers=16MB", "-c", "TimeZone=UTC", "-c", "max_connections=10"])

        def connect():
            c = psycopg2.connect(host=self.dir, port=SOCKET_PORT, user="postgres", dbname="postgres",
                                 connect_timeout=5)
            c.autocommit = True
            return c

        self.conn = self._wait_ready(connect)
        # json and jsonb values come as their JSON text, as the other engines
        # give them: decoded, the JSON string "Alice" would read as the text
        # Alice and the JSON number 12.5 as a number.
        import psycopg2.extras

        psycopg2.extras.register_default_json(self.conn, loads=_json_as_text)
        psycopg2.extras.register_default_jsonb(self.conn, loads=_json_as_text)
        with self.conn.cursor() as cur:
            cur.execute("SET statement_timeout = %d" % (STATEMENT_SECONDS * 1000))
            cur.execute("SET TimeZone = 'UTC'")

    def run(self, sql):
        import psycopg2

        try:
            with self.conn.cursor() as cur:
                cur.execute(sql)
                if cur.description is None:
                    return []
                return cur.fetchall()
        except psycopg2.Error as e:
            raise EngineError(str(e).strip().splitlines()[0] if str(e).strip() else type(e).__name__)
        except (ValueError, OverflowError) as e:  # a value Python cannot hold (a year before 1)
            raise EngineError("value out of Python's range: %s" % e)


def _json_as_text(text):
    return text


class MariaDB(Server):
    name = "mysql"

    def start(self):
        import pymysql

        _require("/usr/sbin/mariadbd", "mariadb-server")
        _require("/usr/bin/mariadb-install-db", "mariadb-server")
        data = os.path.join(self.dir, "data")
        os.mkdir(data)
        _give_to_server_user(data)
        # Its temporary tables go in this run's folder, not the shared /tmp,
        # where two servers set up at the same time removed each other's
        # ("Could not remove temporary table", then "Unknown table
        # 'mysql.tmp_user_sys'": the setup failed).
        scratch = os.path.join(self.dir, "tmp")
        os.mkdir(scratch)
        _give_to_server_user(scratch)
        common = ["--no-defaults", "--datadir=" + data, "--tmpdir=" + scratch, "--innodb-log-file-size=8M",
                  "--innodb-buffer-pool-size=32M"]
        _run_setup(["/usr/bin/mariadb-install-db"] + common[:1] + ["--datadir=" + data, "--tmpdir=" + scratch,
                   "--auth-root-authentication-method=normal", "--skip-test-db", "--skip-name-resolve"],
                   self.log, "mariadb-install-db")
        self._spawn(["/usr/sbin/mariadbd"] + common + [
            "--skip-networking", "--socket=" + os.path.join(self.dir, "sock"),
            "--pid-file=" + os.path.join(self.dir, "pid"), "--skip-grant-tables", "--skip-name-resolve",
            "--skip-log-bin", "--character-set-server=utf8mb4", "--collation-server=utf8mb4_bin",
            "--default-time-zone=+00:00", "--div-precision-increment=12", "--explicit-defaults-for-timestamp=ON",
            "--max-statement-time=%d" % STATEMENT_SECONDS])

        def connect():
            return pymysql.connect(unix_socket=os.path.join(self.dir, "sock"), user="root", charset="utf8mb4",
                                   autocommit=True, connect_timeout=5)

        self.conn = self._wait_ready(connect)
        with self.conn.cursor() as cur:
            cur.execute("CREATE DATABASE harness")
            cur.execute("USE harness")
            cur.execute("SET NAMES utf8mb4 COLLATE utf8mb4_bin")

    def run(self, sql):
        import pymysql

        try:
            with self.conn.cursor() as cur:
                cur.execute(sql)
                if cur.description is None:
                    return []
                return _times_of_day(cur.description, cur.fetchall())
        except pymysql.Error as e:
            raise EngineError(" ".join(str(a) for a in e.args))
        except (ValueError, OverflowError) as e:  # a value Python cannot hold (a year before 1)
            raise EngineError("value out of Python's range: %s" % e)


def _times_of_day(description, rows):
    """MariaDB's TIME columns as the clock times they hold: the driver gives
    a TIME as a duration, which the comparison would read as an interval.
    A TIME outside one day (negative, or 24 hours and more) stays a duration."""
    from pymysql.constants import FIELD_TYPE

    times = [i for i, d in enumerate(description) if d[1] == FIELD_TYPE.TIME]
    if not times:
        return list(rows)
    day = datetime.timedelta(days=1)
    out = []
    for row in rows:
        row = list(row)
        for i in times:
            v = row[i]
            if isinstance(v, datetime.timedelta) and datetime.timedelta(0) <= v < day:
                row[i] = (datetime.datetime.min + v).time()
        out.append(tuple(row))
    return out


# SQLite has no timestamp type: its date functions write a timestamp as text,
# with three digits of a fraction of a second (strftime's %f). A text of
# exactly that shape is compared as the timestamp it stands for.
_SQLITE_TIMESTAMP = re.compile(r"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d+\Z")


class SQLite:
    name = "sqlite"
    conn = None

    def start(self):
        self.conn = sqlite3.connect(":memory:", isolation_level=None)
        self._deadline = 0.0
        self.conn.set_progress_handler(lambda: 1 if time.monotonic() > self._deadline else 0, 10000)

    def run(self, sql):
        self._deadline = time.monotonic() + STATEMENT_SECONDS
        try:
            cur = self.conn.execute(sql)
            rows = cur.fetchall() if cur.description is not None else []
        except (sqlite3.Error, sqlite3.Warning, ValueError, OverflowError) as e:
            raise EngineError(str(e))
        return [tuple(_clock_fraction(v) if isinstance(v, str) and _SQLITE_TIMESTAMP.match(v) else v
                      for v in row) for row in rows]

    def stop(self):
        self.conn.close()


# DuckDB type names whose JSON values come as text but are numbers.
_DUCK_NUMERIC = ("TINYINT", "SMALLINT", "INTEGER", "BIGINT", "HUGEINT", "UTINYINT", "USMALLINT",
                 "UINTEGER", "UBIGINT", "UHUGEINT", "DECIMAL", "FLOAT", "DOUBLE")


_DUCK_LIST = re.compile(r"(.+)\[\d*\]\Z")


def _duck_value(type_name, v):
    # A list's elements are read as values of its element type.
    element = _DUCK_LIST.match(type_name)
    if element and isinstance(v, list):
        return [_duck_value(element.group(1), x) for x in v]
    # A double comes as a JSON number; a whole one above 2^53 is written
    # with its shortest digits (2647109595645054500), which must be read
    # back as the double it is, not as an integer of other digits.
    if isinstance(v, int) and type_name in ("DOUBLE", "FLOAT"):
        return float(v)
    if type_name == "INTERVAL" and isinstance(v, dict) and {"months", "days", "micros"} <= set(v):
        # as psycopg2 reads PostgreSQL's intervals: a year is 365 days, a month
        # 30, the years and months of a negative span both negative (-14
        # months is -1 year -2 months)
        total = int(v["months"])
        years = int(total / 12)
        months = total - 12 * years
        return datetime.timedelta(days=365 * years + 30 * months + int(v["days"]), microseconds=int(v["micros"]))
    if isinstance(v, str):
        if type_name.startswith(_DUCK_NUMERIC):
            return decimal.Decimal(v)
        if type_name == "TIMESTAMP WITH TIME ZONE":
            return datetime.datetime.fromisoformat(v + ("00" if v[-3:-2] in "+-" else ""))
        if type_name == "BLOB":  # its bytes, as hex (duckdb_runner.mjs)
            return bytes.fromhex(v)
        if type_name in _DUCK_CLOCK_TEXTS:
            return _clock_fraction(v)
    return v


# DuckDB type names whose values come as text with the fraction of a second
# cut after its last digit that is not zero (03:04:05.001).
_DUCK_CLOCK_TEXTS = ("TIMESTAMP", "TIMESTAMP_S", "TIMESTAMP_MS", "TIMESTAMP_NS", "TIME")
_FRACTION = re.compile(r"(\d\d:\d\d:\d\d)\.(\d+)")


def _clock_fraction(text):
    """A timestamp's or time's text with the fraction of a second written as
    the drivers of the other engines write it: six digits, or none when it is
    zero. Digits past the sixth stay when one of them is not zero, so that
    two nanosecond values never become equal."""

    def six(m):
        digits = m.group(2)
        digits = digits[:6] if len(digits) > 6 and not digits[6:].strip("0") else digits.ljust(6, "0")
        return m.group(1) if not digits.strip("0") else m.group(1) + "." + digits

    return _FRACTION.sub(six, text, count=1)


# The table a data change writes to, as its statement names it: INSERT INTO t,
# REPLACE INTO t, UPDATE t, DELETE FROM t, MySQL's DELETE a FROM t and T-SQL's
# UPDATE TOP (n) t and DELETE TOP (n) FROM t; an UPDATE's modifiers (MySQL's
# LOW_PRIORITY and IGNORE, SQLite's OR IGNORE) come before its table.
_CHANGED_TABLE = re.compile(
    r"\s*(?:INSERT\s+(?:IGNORE\s+|OR\s+\w+\s+)?INTO|REPLACE\s+INTO"
    r"|UPDATE(?:\s+OR\s+\w+|\s+LOW_PRIORITY|\s+IGNORE)*(?:\s+TOP\s*\([^()]*\))?"
    r"|DELETE\s+(?:TOP\s*\([^()]*\)\s+)?(?:(?:LOW_PRIORITY|QUICK|IGNORE)\s+)*(?:\w+\s+)?FROM)\s+(\w+)",
    re.IGNORECASE)


# MySQL's DELETE of one table of a join names it (or its alias) before FROM;
# its UPDATE of a join changes the table its first set column names.
_DELETE_NAMED = re.compile(r"\s*DELETE\s+(\w+)\s+FROM\s", re.IGNORECASE)
_UPDATE_JOINED = re.compile(r"\s*UPDATE\s+(.*?)\s+SET\s+(\w+)\.\w+\s*=", re.IGNORECASE | re.DOTALL)
_JOIN_WORDS = {"UPDATE", "FROM", "JOIN", "INNER", "CROSS", "LEFT", "RIGHT", "OUTER", "STRAIGHT_JOIN", "ON",
               "AND", "OR", "NOT", "WHERE", "USING"}


def _table_of(name, tables):
    """The table `name` is the alias of in the text `tables`, or `name`."""
    for m in re.finditer(r"\b(\w+)\s+(?:AS\s+)?%s\b(?!\.)" % re.escape(name), tables, re.IGNORECASE):
        if m.group(1).upper() not in _JOIN_WORDS:
            return m.group(1)
    return name


def _after_with(sql):
    """The statement after a leading WITH clause (its queries in parentheses,
    read by their nesting), or `sql` itself when it has none."""
    if not re.match(r"\s*WITH\b", sql, re.IGNORECASE):
        return sql
    depth = 0
    for i, ch in enumerate(sql):
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        elif depth == 0 and re.match(r"(?<!\w)(INSERT|REPLACE|UPDATE|DELETE|SELECT)\b", sql[i:], re.IGNORECASE) \
                and (i == 0 or not (sql[i - 1].isalnum() or sql[i - 1] == "_")):
            return sql[i:]
    return sql


def changed_table(sql):
    """The table a data change writes to, or None for any other statement."""
    sql = _after_with(sql)
    named = _DELETE_NAMED.match(sql)
    if named and named.group(1).upper() not in ("LOW_PRIORITY", "QUICK", "IGNORE"):
        return _table_of(named.group(1), sql[named.end():])
    joined = _UPDATE_JOINED.match(sql)
    if joined:
        return _table_of(joined.group(2), " " + joined.group(1))
    m = _CHANGED_TABLE.match(sql)
    return m.group(1) if m else None


def run_changed_rows(engine, sql, table):
    """Runs a data change in a transaction that is rolled back and gives the
    rows of its table as the change left them: what a case of a data change
    compares, while every later case finds the fixture as it was loaded. An
    engine without transactions (ClickHouse) puts the table back from its
    copy of the fixture instead."""
    if hasattr(engine, "restore"):  # no transactions (ClickHouse): the table is put back after
        try:
            engine.run(sql)
            return engine.run("SELECT * FROM %s" % table)
        finally:
            engine.restore(table)
    engine.run("BEGIN")
    try:
        engine.run(sql)
        return engine.run("SELECT * FROM %s" % table)
    finally:
        engine.run("ROLLBACK")


def _is_data_change(sql):
    sql = _after_with(sql)
    return sql.lstrip().split(None, 1)[0].upper() in ("INSERT", "REPLACE", "UPDATE", "DELETE") if sql.strip() else False


def runner_request(proc, request, name):
    """One JSON request to a node runner and its JSON answer; a runner that
    stopped is an EngineError with the end of what it printed."""
    try:
        proc.stdin.write(json.dumps(request) + "\n")
        proc.stdin.flush()
        line = proc.stdout.readline()
    except (BrokenPipeError, OSError):
        line = ""
    if not line:
        raise EngineError("the %s runner stopped: %s" % (name, proc.stderr.read()[-2000:]))
    return json.loads(line)


class DuckDB:
    name = "duckdb"
    proc = None

    def __init__(self, root):
        # Its working folder, where an in-memory database spills (.tmp/):
        # this run's own, not the harness's folder that every run shares.
        self.dir = os.path.join(root, self.name)
        os.mkdir(self.dir)

    def start(self):
        runner = os.path.join(HERE, "duckdb_runner.mjs")
        if shutil.which("node") is None:
            raise EngineError("node is missing: install nodejs (bash scripts/install-deps.sh engines)")
        if not os.path.isdir(os.path.join(HERE, "node_modules", "@duckdb", "node-api")):
            raise EngineError("@duckdb/node-api is missing: run bash scripts/install-npm.sh")
        self.proc = subprocess.Popen(["node", runner], cwd=self.dir, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, text=True, encoding="utf-8", bufsize=1)
        self.run("SET TimeZone = 'UTC'")

    def run(self, sql):
        answer = runner_request(self.proc, {"sql": sql}, "DuckDB")
        if "error" in answer:
            raise EngineError(answer["error"].splitlines()[0] if answer["error"] else "error")
        types = answer["types"]
        if types == ["BIGINT"] and len(answer["rows"]) == 1 and _is_data_change(sql):
            # DuckDB answers a data change with its count of rows; the other
            # engines give no rows.
            return []
        try:
            return [tuple(_duck_value(t, v) for t, v in zip(types, row)) for row in answer["rows"]]
        except (ValueError, decimal.InvalidOperation) as e:  # a value Python cannot hold
            raise EngineError("value out of Python's range: %s" % e)

    def stop(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.stdin.close()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None


# ClickHouse's settings for every statement of the run: UTC, mutations that
# are done when their statement returns, a statement's time limit, and the
# JSON answer's Decimals and non-finite floats as text (read back in full).
_CH_SETTINGS = ("session_timezone = 'UTC'", "mutations_sync = 2", "max_execution_time = %d" % STATEMENT_SECONDS,
                "output_format_json_quote_decimals = 1", "output_format_json_quote_denormals = 1",
                "output_format_json_quote_64bit_integers = 0")
# The database that holds a copy of each fixture table as loaded, from which
# a table that a data change wrote to is put back (ClickHouse has no
# transaction to roll back).
_CH_PRISTINE = "tw_pristine"


def _ch_arguments(text):
    """The top-level arguments of a type's parentheses: "String, Array(Int8)"
    -> ["String", "Array(Int8)"]; a Tuple's named elements keep their name."""
    out, depth, start = [], 0, 0
    for i, ch in enumerate(text):
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
        elif ch == "," and depth == 0:
            out.append(text[start:i].strip())
            start = i + 1
    if text.strip():
        out.append(text[start:].strip())
    return out


def _ch_type(type_name):
    """A type's name and the text of its arguments: "Nullable(Int32)" -> ("Nullable", "Int32")."""
    name, paren, rest = type_name.partition("(")
    return name.strip(), rest[:-1] if paren else ""


def _ch_value(type_name, v):
    """A value of ClickHouse's JSONCompact answer in the kind the other
    engines' readers give: integers, Decimals, floats, booleans, dates and
    timestamps (UTC, the fraction of a second in six digits), lists of an
    Array's elements, a Map or JSON value as its JSON text; other texts as
    they are."""
    name, args = _ch_type(type_name)
    if name in ("Nullable", "LowCardinality"):
        return None if v is None else _ch_value(args, v)
    if v is None:
        return None
    if name == "Variant":
        return _ch_variant_value(_ch_arguments(args), v)
    if name == "Array" and isinstance(v, list):
        return [_ch_value(args, x) for x in v]
    if name == "Tuple" and isinstance(v, list):
        types = [t.split(None, 1)[-1] if re.match(r"\w+ \w", t) else t for t in _ch_arguments(args)]
        return [_ch_value(t, x) for t, x in zip(types, v)]
    if name.startswith(("Int", "UInt")) and not name.startswith("Interval"):
        return int(v)
    if name.startswith("Decimal"):
        return decimal.Decimal(str(v))
    if name in ("Float32", "Float64", "BFloat16"):
        return float(v)
    if name == "Bool":
        return bool(v)
    if name in ("Date", "Date32") and isinstance(v, str):
        return datetime.date.fromisoformat(v)
    if name in ("DateTime", "DateTime64") and isinstance(v, str):
        text = _clock_fraction(v)
        if re.search(r"\.\d{7}", text):  # digits past the sixth that are not zero
            return text
        return datetime.datetime.fromisoformat(text)
    if name in ("Time", "Time64") and isinstance(v, str):
        return _clock_fraction(v)
    if isinstance(v, (dict, list)):
        return json.dumps(v, ensure_ascii=False)
    return v


# The members whose values JSONCompact writes as quoted text (a Decimal,
# since the session quotes decimals; a date, a time, a string).
_CH_TEXT_KINDS = ("Decimal", "Date", "Time", "String", "FixedString", "UUID", "IPv", "Enum")


def _ch_variant_value(members, v):
    """A value of a Variant column (the common type ClickHouse gives a UNION
    or COALESCE of a Decimal and a Float64, say): the answer writes each
    row's value as its own member writes it, so a quoted text is read by the
    one member that writes quoted texts. Where two members do (a Decimal
    and a String), the text stays as it is; a number stays a number."""
    if isinstance(v, str):
        texts = [m for m in members if _ch_type(m)[0].startswith(_CH_TEXT_KINDS)]
        if len(texts) == 1:
            return _ch_value(texts[0], v)
    return v


class ClickHouse:
    """ClickHouse embedded in a node process (clickhouse_runner.mjs and the
    npm package chdb pinned in package-lock.json): no server and no port, its
    session's data in the run's own folder."""

    name = "clickhouse"
    proc = None

    def __init__(self, root):
        self.dir = os.path.join(root, self.name)
        os.mkdir(self.dir)
        self.tables = {}

    def start(self):
        runner = os.path.join(HERE, "clickhouse_runner.mjs")
        if shutil.which("node") is None:
            raise EngineError("node is missing: install nodejs (bash scripts/install-deps.sh engines)")
        if not os.path.isdir(os.path.join(HERE, "node_modules", "chdb")):
            raise EngineError("chdb is missing: run bash scripts/install-npm.sh")
        self.proc = subprocess.Popen(["node", runner, os.path.join(self.dir, "session")], cwd=self.dir,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     text=True, encoding="utf-8", bufsize=1)
        for setting in _CH_SETTINGS:
            self.run("SET " + setting)

    def _answer(self, sql):
        answer = runner_request(self.proc, {"sql": sql}, "ClickHouse")
        if "error" in answer:
            text = re.sub(r"^Query failed: ", "", answer["error"].strip())
            raise EngineError(text.splitlines()[0] if text else "error")
        return answer["text"]

    def run(self, sql):
        text = self._answer(sql)
        if not text.strip():
            return []
        try:
            answer = json.loads(text)
            types = [c["type"] for c in answer["meta"]]
        except (ValueError, KeyError, TypeError):  # a statement that chose its own output format
            raise EngineError("an answer that is not JSONCompact: %s" % text[:200])
        try:
            return [tuple(_ch_value(t, v) for t, v in zip(types, row)) for row in answer["data"]]
        except (ValueError, TypeError, decimal.InvalidOperation) as e:  # a value Python cannot hold
            raise EngineError("value out of Python's range: %s" % e)

    def keep_fixture(self):
        """Copies each table of the loaded fixture aside, with its number of
        rows, for restore()."""
        self.tables = {}
        names = [r[0] for r in self.run("SELECT name FROM system.tables WHERE database = currentDatabase() "
                                         "ORDER BY name")]
        self.run("CREATE DATABASE IF NOT EXISTS %s" % _CH_PRISTINE)
        for table in names:
            self.run("CREATE TABLE %s.%s AS %s" % (_CH_PRISTINE, table, table))
            self.run("INSERT INTO %s.%s SELECT * FROM %s" % (_CH_PRISTINE, table, table))
            self.tables[table] = self.run("SELECT count() FROM %s.%s" % (_CH_PRISTINE, table))[0][0]

    def restore(self, table):
        """Puts `table` back as the fixture loaded it (a table it did not
        load is dropped: a case made it). A fixture that was never kept, or
        a table that does not come back whole, is a FixtureError: the run
        cannot go on over other tables."""
        if not self.tables:
            raise FixtureError("ClickHouse: no copy of the fixture to put %s back from (keep_fixture() was "
                               "not run after the fixture was loaded)" % table)
        try:
            self.run("DROP TABLE IF EXISTS %s" % table)
            if table in self.tables:
                self.run("CREATE TABLE %s AS %s.%s" % (table, _CH_PRISTINE, table))
                self.run("INSERT INTO %s SELECT * FROM %s.%s" % (table, _CH_PRISTINE, table))
                rows = self.run("SELECT count() FROM %s" % table)[0][0]
                if rows != self.tables[table]:
                    raise EngineError("%d rows where the fixture has %d" % (rows, self.tables[table]))
        except EngineError as e:
            raise FixtureError("ClickHouse: the fixture's table %s could not be put back: %s" % (table, e))

    def stop(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.stdin.close()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None


ENGINE_CLASSES = {"postgresql": PostgreSQL, "mysql": MariaDB, "sqlite": SQLite, "duckdb": DuckDB, "clickhouse": ClickHouse}


class Engines:
    """Starts the five engines (the servers in parallel) and stops them all."""

    def __init__(self):
        self.root = None
        self.engines = {}

    def __enter__(self):
        self.root = tempfile.mkdtemp(prefix="tw-engines-")
        os.chmod(self.root, 0o755)
        errors = []
        threads = []

        def start(engine):
            try:
                engine.start()
            except Exception as e:
                errors.append(e)

        try:
            for server in (PostgreSQL(self.root), MariaDB(self.root)):
                self.engines[server.name] = server
                threads.append(threading.Thread(target=start, args=(server,)))
                threads[-1].start()
            for engine in (SQLite(), DuckDB(self.root), ClickHouse(self.root)):
                self.engines[engine.name] = engine
                engine.start()
        except BaseException:
            for t in threads:
                t.join()
            self.__exit__(None, None, None)
            raise
        for t in threads:
            t.join()
        if errors:
            self.__exit__(None, None, None)
            raise errors[0] if isinstance(errors[0], EngineError) else EngineError(str(errors[0]))
        return self.engines

    def __exit__(self, *exc):
        for e in self.engines.values():
            try:
                e.stop()
            except Exception:
                pass
        self.engines = {}
        if self.root is not None:
            shutil.rmtree(self.root, ignore_errors=True)
            self.root = None
        return False
