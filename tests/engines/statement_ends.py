"""Where a statement ends, as each engine here reads it: the invariant that
the library's reader (reading in the engine's dialect) counts the statements
the engine runs.

Texts are generated (seeded, the same every run) from quotes of every kind,
prefixed strings (E'', N'', X'', B''), dollar quotes, backslash escapes,
nested and version comments, line comments and line ends (CR, LF, CRLF, VT,
FF, NEL, U+2028, NUL) placed around `;`. For each text and engine:

- the library's count: the statements `parse(text, read=dialect)` gives,
  or "refused" when it raises;
- the engine's count, read the way a client sending the text would have it
  run (every statement of the texts is a SELECT): PostgreSQL's simple-query
  protocol (libpq's PQsendQuery, a result of rows per SELECT run), MariaDB's
  multi-statement results (pymysql with CLIENT.MULTI_STATEMENTS, a result
  set per SELECT run; a `;` before a comment alone gives an empty result,
  which runs nothing), SQLite's
  prepare tail (sqlite3_prepare_v2 from one statement to the next, as
  sqlite3_exec runs them), DuckDB's statement extraction (extractStatements
  of @duckdb/node-api, which runs nothing). The C clients send a text as a C
  string, so for them it ends at a NUL; MariaDB gets the whole text. An
  engine that stops at an error is "refused" after the statements it ran.

The library must never count fewer statements than the engine ran: such a
text hides a statement from a caller that checks what it runs, and fails the
run whatever the record says. Any other difference (the library refuses what
the engine runs, or reads more statements than it runs) is recorded in
statement_ends.txt, which only shrinks: a new difference fails the run, and
one that no longer differs asks for `--regenerate`.

Usage: statement_ends.py --build build [--regenerate] [--show] [--texts N]
"""

import argparse
import ctypes
import json
import os
import random
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import engines  # noqa: E402

RECORD = os.path.join(HERE, "statement_ends.txt")
SEED = 113
TEXTS = 1500
DIALECTS = {"postgresql": "postgresql", "mysql": "mysql", "sqlite": "sqlite", "duckdb": "duckdb"}

# ---------------------------------------------------------------- texts

LINE_ENDS = ["\n", "\r", "\r\n", "\x0b", "\x0c", "\x85", "\u2028", "\x00"]
# What a body of a string or a comment is made of: mostly what ends or opens
# nothing, with the characters that end or open something in one engine or
# another, and hidden statements.
PLAIN = ["x", " ", ";", "; SELECT 2", "SELECT 3", "*", "/", "-", "\n", "\r", "\r\n", "\t"]
HOSTILE = ["'", "''", '"', "\\", "\\'", "\\\\", "*/", "/*", "--", "-- ", "#", "$$", "$t$", "`", "; SELECT 4 -- ",
           "\x0b", "\x0c", "\x85", "\u2028", "\x00", "\u2018", "\u2019", "\u201c", "\u201d"]
VERSIONS = ["", "50000", "50700", "99999", "100000", "999999"]


def _body(rng):
    return "".join(rng.choice(HOSTILE if rng.random() < 0.3 else PLAIN) for _ in range(rng.randint(0, 4)))


def _value(rng):
    kind = rng.randrange(12)
    b = _body(rng)
    if kind <= 1:
        return str(rng.randint(1, 9))
    if kind <= 3:
        return "'" + b + "'"
    if kind == 4:
        return "E'" + b + "'"
    if kind == 5:
        return "N'" + b + "'"
    if kind == 6:
        return rng.choice(["X'", "B'"]) + rng.choice(["", "01", "41", b]) + "'"
    if kind == 7:
        return "$$" + b + "$$"
    if kind == 8:
        tag = rng.choice(["t", "a", "", "1"])
        return "$" + tag + "$" + b + "$" + rng.choice([tag, "t"]) + "$"
    if kind == 9:
        return '"' + b + '"'
    if kind == 10:
        return "'" + b + "' '" + _body(rng) + "'"
    return "'a" + rng.choice(["\\", "\\\\", "''", "\\'"]) + "'"


def _alias(rng):
    kind = rng.randrange(8)
    if kind <= 3:
        return ""
    if kind == 4:
        return " AS a"
    quotes = rng.choice(['""', "``", "[]"])
    return " AS " + quotes[0] + _body(rng) + quotes[1]


def _comment(rng):
    kind = rng.randrange(8)
    b = _body(rng)
    end = rng.choice(LINE_ENDS)
    if kind == 0:
        return "--" + rng.choice(["", " ", "\t", "x"]) + b + end
    if kind == 1:
        return "#" + b + end
    if kind == 2:
        return "//" + b + end
    if kind == 3:
        return "/*" + b + "*/"
    if kind == 4:
        return "/* /*" + b + "*/" + _body(rng) + "*/"
    if kind == 5:
        return "/*!" + rng.choice(VERSIONS) + " " + b + "*/"
    if kind == 6:
        return "/*M!" + rng.choice(VERSIONS) + " " + b + "*/"
    return "/*+ " + b + " */"


def _blank(rng):
    return rng.choice(["", " ", " ", "\t", "\n", "\r\n"] if rng.random() < 0.8 else LINE_ENDS)


def _statement(rng):
    s = "SELECT " + _value(rng) + _alias(rng)
    if rng.random() < 0.6:
        s += _blank(rng) + _comment(rng)
    return s


def written_texts():
    """The forms each engine reads its own way, one text for each."""
    texts = []
    for opener in ("--", "#", "//"):
        for end in LINE_ENDS:
            texts.append("SELECT 1 AS a %s x%s; SELECT 2" % (opener, end))
            texts.append("SELECT 1 AS a %s%s; SELECT 2" % (opener, end))
    for version in VERSIONS + ["32302", "101119"]:
        for opener in ("/*!", "/*M!"):
            for body in ("'*/ ; SELECT 2; -- '", "; SELECT 2", "# x", "-- x", '"*/"', "`*/`", "/* */ ; SELECT 2", "+ 1"):
                texts.append("SELECT 1 %s%s %s */" % (opener, version, body))
                texts.append("SELECT 1 %s%s %s */ ; SELECT 3 -- \n */" % (opener, version, body))
    # A comment opened inside an operator's characters.
    for op in ("+", "-", "*", "/", "<", ">", "=", "!", "|", "&", "~", "@", "#", "^", "%", "?", ":", "<>", "||", "->"):
        texts.append("SELECT 1 %s-- x; SELECT 2\n 1" % op)
        texts.append("SELECT 1 %s/* ; SELECT 2 */ 1" % op)
        texts.append("SELECT 1 %s# ; SELECT 2\n 1" % op)
    for text in ("SELECT 'a\\'; SELECT 2; -- '", "SELECT E'a\\'; SELECT 2; -- '", "SELECT N'a\\'; SELECT 2; -- '",
                 "SELECT 'a''; SELECT 2; -- '", "SELECT \"a\\\"; SELECT 2; -- \"", "SELECT 1 AS \"a\\\"; SELECT 2; -- \"",
                 "SELECT 1 AS `a\\`; SELECT 2; -- `", "SELECT 1 AS [a]; SELECT 2; -- ]", "SELECT $$;$$; SELECT 2",
                 "SELECT $t$ $$ ; $t$; SELECT 2", "SELECT $a$; SELECT 2; $a$", "SELECT $1$; SELECT 2; $1$",
                 "SELECT 1 /* /* */ ; SELECT 2; -- */", "SELECT 1 /* /* */ */ ; SELECT 2", "SELECT X'; SELECT 2; --'",
                 "SELECT B'; SELECT 2; --'", "SELECT 1 /*+ ; SELECT 2 */", "SELECT 1 --x; SELECT 2",
                 "SELECT 1 --\t; SELECT 2", "SELECT 1;; SELECT 2", "SELECT 1; -- x\r; SELECT 2",
                 "SELECT 1 -- x\\\n; SELECT 2", "SELECT 1 AS \u201ca; SELECT 2; --\u201d",
                 "SELECT \u2018; SELECT 2; --\u2019", "SELECT 1 AS a\u2019; SELECT 2; --\u2018"):
        texts.append(text)
    return texts


def generate(count, seed=SEED):
    """The written texts and `count` generated ones, the same for the same seed."""
    rng = random.Random(seed)
    texts = written_texts()
    seen = set(texts)
    while len(texts) < count:
        parts = [_statement(rng)]
        for _ in range(rng.randint(0, 2)):
            parts.append(_blank(rng) + ";" + _blank(rng))
            parts.append(_statement(rng))
        if rng.random() < 0.3:
            parts.append(_blank(rng) + ";" + _blank(rng) + rng.choice(["", _comment(rng)]))
        text = "".join(parts)
        if text not in seen:
            seen.add(text)
            texts.append(text)
    return texts


# ---------------------------------------------------------------- engines

REFUSED = "refused"


class PostgresCounter:
    """Statements run by PostgreSQL's simple-query protocol, through libpq."""

    def __init__(self, server):
        pq = ctypes.CDLL("libpq.so.5")
        pq.PQconnectdb.restype = ctypes.c_void_p
        pq.PQconnectdb.argtypes = [ctypes.c_char_p]
        pq.PQstatus.argtypes = [ctypes.c_void_p]
        pq.PQfinish.argtypes = [ctypes.c_void_p]
        pq.PQsendQuery.argtypes = [ctypes.c_void_p, ctypes.c_char_p]
        pq.PQgetResult.restype = ctypes.c_void_p
        pq.PQgetResult.argtypes = [ctypes.c_void_p]
        pq.PQresultStatus.argtypes = [ctypes.c_void_p]
        pq.PQclear.argtypes = [ctypes.c_void_p]
        pq.PQerrorMessage.restype = ctypes.c_char_p
        pq.PQerrorMessage.argtypes = [ctypes.c_void_p]
        self.pq = pq
        info = "host=%s port=%d user=postgres dbname=postgres" % (server.dir, engines.SOCKET_PORT)
        self.conn = pq.PQconnectdb(info.encode())
        if pq.PQstatus(self.conn) != 0:
            raise engines.EngineError("libpq: " + pq.PQerrorMessage(self.conn).decode(errors="replace"))
        self.count("SET statement_timeout = 5000")

    def count(self, text):
        pq = self.pq
        # A C string: the text ends at a NUL, as libpq sends it.
        if not pq.PQsendQuery(self.conn, text.encode("utf-8")):
            raise engines.EngineError("libpq: " + pq.PQerrorMessage(self.conn).decode(errors="replace"))
        ran, refused = 0, False
        while True:
            result = pq.PQgetResult(self.conn)
            if not result:
                break
            status = pq.PQresultStatus(result)
            if status == 2:  # PGRES_TUPLES_OK: a SELECT ran
                ran += 1
            elif status != 0:  # anything but PGRES_EMPTY_QUERY
                refused = True
            pq.PQclear(result)
        return ran, refused

    def close(self):
        self.pq.PQfinish(self.conn)


class MariaDBCounter:
    """Result sets of MariaDB's multi-statement protocol."""

    def __init__(self, server):
        import pymysql
        from pymysql.constants import CLIENT

        self.error = pymysql.Error
        self.conn = pymysql.connect(unix_socket=os.path.join(server.dir, "sock"), user="root", charset="utf8mb4",
                                    autocommit=True, client_flag=CLIENT.MULTI_STATEMENTS)

    def count(self, text):
        ran = 0
        with self.conn.cursor() as cur:
            try:
                # A result set per SELECT run (a `;` before a comment alone
                # gives an empty result, which runs nothing).
                cur.execute(text)
                ran = int(cur.description is not None)
                while cur.nextset():
                    ran += int(cur.description is not None)
            except self.error:
                return ran, True
        return ran, False

    def close(self):
        self.conn.close()


class SQLiteCounter:
    """Statements SQLite prepares one after another from the prepare tail,
    as sqlite3_exec runs them (through the C library, which reads the text
    up to a NUL)."""

    def __init__(self):
        lib = ctypes.CDLL("libsqlite3.so.0")
        lib.sqlite3_open.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_void_p)]
        lib.sqlite3_prepare_v2.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int,
                                           ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(ctypes.c_void_p)]
        lib.sqlite3_finalize.argtypes = [ctypes.c_void_p]
        lib.sqlite3_close.argtypes = [ctypes.c_void_p]
        self.lib = lib
        self.db = ctypes.c_void_p()
        if lib.sqlite3_open(b":memory:", ctypes.byref(self.db)) != 0:
            raise engines.EngineError("sqlite3_open failed")

    def count(self, text):
        data = text.encode("utf-8")
        buffer = ctypes.create_string_buffer(data, len(data) + 1)
        at = ctypes.addressof(buffer)
        end = at + len(data)
        ran = 0
        while at < end:
            statement, tail = ctypes.c_void_p(), ctypes.c_void_p()
            if self.lib.sqlite3_prepare_v2(self.db, at, end - at, ctypes.byref(statement), ctypes.byref(tail)) != 0:
                return ran, True
            if statement.value:
                ran += 1
                self.lib.sqlite3_finalize(statement)
            if not tail.value or tail.value <= at:
                break
            at = tail.value
        return ran, False

    def close(self):
        self.lib.sqlite3_close(self.db)


class DuckDBCounter:
    """DuckDB's statement extraction, through the harness's node runner."""

    def __init__(self, duck):
        self.duck = duck

    def count(self, text):
        answer = engines.runner_request(self.duck.proc, {"extract": text}, "DuckDB")
        if "count" in answer:
            return answer["count"], False
        return 0, True

    def close(self):
        pass


# ---------------------------------------------------------------- comparing


def library_count(tw, text, dialect):
    try:
        return len(tw.parse(text, read=dialect))
    except tw.TarnwickError:
        return REFUSED


def judge(library, ran, refused):
    """None when the two agree; "undercount" when the engine ran more
    statements than the library reads; "differs" otherwise."""
    if library != REFUSED and ran > library:
        return "undercount"
    if library == REFUSED:
        return None if refused else "differs"
    if refused or ran != library:
        return "differs"
    return None


def outcome_text(library, ran, refused):
    engine = "%d%s" % (ran, " then refused" if refused else "")
    return "library %s, engine %s" % (library, engine)


def read_record(path=RECORD):
    recorded = {}
    if not os.path.exists(path):
        return recorded
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            engine, text, outcome = line.rstrip("\n").split("\t")
            recorded[(engine, json.loads(text))] = outcome
    return recorded


def write_record(differences, path=RECORD):
    lines = ["# Texts of tests/engines/statement_ends.py whose statement count differs between the",
             "# library and an engine (never one the library undercounts): engine, text as JSON, outcome.",
             "# Shrink-only; rewritten by statement_ends.py --regenerate."]
    for (engine, text), outcome in sorted(differences.items()):
        lines.append("%s\t%s\t%s" % (engine, json.dumps(text), outcome))
    engines.replace_text(path, "\n".join(lines) + "\n")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--regenerate", action="store_true", help="rewrite the record (it may only shrink)")
    parser.add_argument("--show", action="store_true", help="print every text that differs")
    parser.add_argument("--texts", type=int, default=TEXTS)
    args = parser.parse_args(argv)
    sys.path.insert(0, os.path.join(os.path.abspath(args.build), "python"))
    import _tarnwick_sql as tw

    started = time.monotonic()
    texts = generate(args.texts)
    undercounts, differences = [], {}
    with engines.Engines() as running:
        counters = {"postgresql": PostgresCounter(running["postgresql"]), "mysql": MariaDBCounter(running["mysql"]),
                    "sqlite": SQLiteCounter(), "duckdb": DuckDBCounter(running["duckdb"])}
        try:
            for engine, counter in counters.items():
                for text in texts:
                    library = library_count(tw, text, DIALECTS[engine])
                    ran, refused = counter.count(text)
                    verdict = judge(library, ran, refused)
                    if verdict == "undercount":
                        undercounts.append((engine, text, outcome_text(library, ran, refused)))
                    elif verdict == "differs":
                        differences[(engine, text)] = outcome_text(library, ran, refused)
        finally:
            for counter in counters.values():
                counter.close()

    recorded = read_record()
    new = {k: v for k, v in differences.items() if k not in recorded}
    fixed = [k for k in recorded if k not in differences]
    per_engine = {e: sum(1 for (engine, _) in differences if engine == e) for e in counters}
    print("statement ends: %d texts x %d engines; %d undercounted, %d differ (%s); %.1f s"
          % (len(texts), len(counters), len(undercounts), len(differences),
             ", ".join("%s %d" % kv for kv in per_engine.items()), time.monotonic() - started))
    for engine, text, outcome in undercounts:
        print("UNDERCOUNT %s %s: %s" % (engine, json.dumps(text), outcome))
    if args.show:
        for (engine, text), outcome in sorted(differences.items()):
            print("differs %s %s: %s" % (engine, json.dumps(text), outcome))
    failed = bool(undercounts)
    if args.regenerate:
        # Every difference is written, but one the record did not hold
        # fails the run: the record only shrinks.
        write_record(differences)
        if new:
            print("the record only shrinks: %d new differences (run with --show)" % len(new))
            failed = True
    else:
        for (engine, text), outcome in sorted(new.items()):
            print("new difference %s %s: %s" % (engine, json.dumps(text), outcome))
        if new:
            failed = True
        if fixed:
            print("%d recorded texts no longer differ: run statement_ends.py --regenerate" % len(fixed))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
