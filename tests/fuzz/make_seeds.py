#!/usr/bin/env python3
"""Writes the fuzz seed corpus and the keyword dictionary.

Seeds: every query of tests/data/parser_corpus/<dialect>.sql (entries start
with a "-- query:" line; every third one is kept) and a few inputs built to
reach the hostile paths of the tokenizer. Each seed
file is one byte for the dialect (its number) followed by the SQL, the input
form of fuzz_tokenize and fuzz_parse. fuzz_names has its own seeds in
corpus-names/ (target byte, road byte, a hostile name) and fuzz_plain_data
in corpus-plain_data/ (source byte, target byte, SQL).

Dictionary: the base keyword words of library/tokens/tokenizer_settings.cpp,
the keywords the dialects add, and the operators and quoting forms.

Run from the repository root: python3 tests/fuzz/make_seeds.py
"""
import hashlib
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
FUZZ = ROOT / "tests" / "fuzz"
CORPUS = FUZZ / "corpus"


def dialect_names():
    text = (ROOT / "library" / "dialect_type.h").read_text()
    return re.findall(r'X\(\w+, "([a-z]+)"\)', text)


def corpus_queries(path):
    queries, current = [], []
    for line in path.read_text().splitlines():
        if line.startswith("-- query:"):
            if current:
                queries.append("\n".join(current).strip())
            current = []
        elif not line.startswith("-- "):
            current.append(line)
    if current:
        queries.append("\n".join(current).strip())
    return [q for q in queries if q]


HOSTILE = [
    ("postgresql", "SELECT $a0$ $a1$ $a2$ $a3$ $a0$"),
    ("postgresql", "SELECT $$unterminated"),
    ("postgresql", "SELECT $tag$ body $tag$, $1, $x"),
    ("clickhouse", "INSERT INTO t FORMAT CSV\n1,2\n\nSELECT 1"),
    ("generic", "SELECT ((((((((((1))))))))))"),
    ("generic", "SELECT f(g(h(i(j(1)))))"),
    ("generic", "SELECT 'a''b', \"c\"\"d\", /* x /* y */ 1 -- z\n"),
    ("generic", "SELECT '\u00e9', x \u2212 y, \u2018s\u2019, \u201cid\u201d"),
    ("mysql", "SELECT 'a\\'b', b'01', x'ff', 0x1F, 1e-3, .5"),
    ("bigquery", "SELECT r'''raw''', '''tri''', r\"x\\\"\""),
    ("tsql", "SELECT [a]]b], @v, #t, ##g"),
    ("hive", "SELECT `a``b` FROM t /*+ MAPJOIN(t) */"),
    ("generic", "SELECT 1 " + ",1" * 64),
]


# Seeds of fuzz_names: names that end a bare name or a quoted one in some
# dialect.
HOSTILE_NAMES = ["u; DROP TABLE x", "a'b", 'a"b', "a`b", "a]b", "a[b", "a -- c", "a/*c*/", "a b",
                 "a\nb", "a\x00b", "caf\u00e9", "a\u00a0b", "x DESC", "f(1)", "a\\b", "{p:UInt8}"]


def write_seed(name_bytes, data, corpus=CORPUS):
    digest = hashlib.sha1(data).hexdigest()[:16]
    (corpus / f"{name_bytes}-{digest}").write_bytes(data)


def fresh_dir(path):
    path.mkdir(exist_ok=True)
    for old in path.iterdir():
        old.unlink()
    return path


def main():
    names = dialect_names()
    number = {name: i for i, name in enumerate(names)}
    CORPUS.mkdir(exist_ok=True)
    for old in CORPUS.iterdir():
        old.unlink()
    for path in sorted((ROOT / "tests" / "data" / "parser_corpus").glob("*.sql")):
        dialect = path.stem
        if dialect not in number:
            continue
        # A modest sample: every third query of each file.
        for query in corpus_queries(path)[::3]:
            write_seed(dialect, bytes([number[dialect]]) + query.encode())
    for dialect, sql in HOSTILE:
        write_seed(dialect, bytes([number[dialect]]) + sql.encode())

    # fuzz_names: target byte, road byte (rename, db, catalog), the name.
    names_corpus = fresh_dir(FUZZ / "corpus-names")
    for i, name in enumerate(HOSTILE_NAMES):
        for road in range(3):
            target = (i * 3 + road) % len(names)
            write_seed(names[target], bytes([target, road]) + name.encode(), names_corpus)

    # fuzz_plain_data: source byte, target byte, SQL; every ninth query,
    # each written for a dialect further along the list.
    plain_corpus = fresh_dir(FUZZ / "corpus-plain_data")
    for path in sorted((ROOT / "tests" / "data" / "parser_corpus").glob("*.sql")):
        dialect = path.stem
        if dialect not in number:
            continue
        for k, query in enumerate(corpus_queries(path)[::9]):
            target = (number[dialect] + 1 + 7 * k) % len(names)
            write_seed(dialect, bytes([number[dialect], target]) + query.encode(), plain_corpus)

    words = set()
    settings = (ROOT / "library" / "tokens" / "tokenizer_settings.cpp").read_text()
    base = settings.split("kBaseKeywordWords = {", 1)[1].split("};", 1)[0]
    words.update(re.findall(r'"([A-Z_][A-Z0-9_ ]*)"', base))
    for path in sorted((ROOT / "library" / "dialects").glob("*.cpp")):
        words.update(re.findall(r'keywords\.insert\("([^"\\]+)"', path.read_text()))
    symbols = ["::", "->", "->>", "#>", "#>>", "||", "<=>", "<>", "!=", ">=", "<=", "=>", ":=",
               "@>", "<@", "&&", "**", "//", "/*", "*/", "/*+", "--", "$$", "$a$", "'", "''",
               "\"", "`", "[", "]", "''' ", "E'", "r'", "x'", "b'", "N'", "u&'", "0x", "1e5",
               "\\\\", "\\'", "\n\n", "@@", "##"]
    lines = [f'kw_{i}="{w}"' for i, w in enumerate(sorted(words))]
    for i, s in enumerate(symbols):
        escaped = "".join(f"\\x{ord(c):02x}" if c in '"\\' or ord(c) < 0x20 else c for c in s)
        lines.append(f'sym_{i}="{escaped}"')
    (FUZZ / "sql.dict").write_text("# Generated by make_seeds.py: keyword words and SQL symbols.\n"
                                   + "\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
