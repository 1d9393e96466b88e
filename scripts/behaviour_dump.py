#!/usr/bin/env python3
"""Dumps what the module does with every statement of the corpora, so that a
change meant to keep behaviour can be checked against a dump made before it.

For each statement and each of the 36 dialects it records the tokens (types
and texts), the parse (plain data with spans, or the error), and the
transpile to every dialect (the texts, or the error). One output file per
corpus file and read dialect; compare two dumps with

    diff -r OLD NEW            (or: scripts/behaviour_dump.py --compare OLD NEW)

Usage:
    PYTHONPATH=build/python python3 scripts/behaviour_dump.py --out /tmp/dump-before
    PYTHONPATH=build/python python3 scripts/behaviour_dump.py --out /tmp/dump-before --quick

--quick takes every fifth statement of the large corpora and keeps the
transpiled texts; a full dump keeps their hashes unless --text is given.
--no-tokens and --no-transpile drop those parts. The work is spread over --jobs processes.
"""
import argparse
import hashlib
import json
import multiprocessing
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def find_shared_corpus():
    """The shared corpus sits beside the checkout (../shared/corpus); from a
    worktree further down, the nearest parent that has one."""
    d = ROOT
    while True:
        cand = os.path.join(os.path.dirname(d), "shared", "corpus")
        if os.path.isdir(cand):
            return cand
        if os.path.dirname(d) == d:
            return None
        d = os.path.dirname(d)


SHARED_CORPUS = os.environ.get("TW_SHARED_CORPUS") or find_shared_corpus()


def split_statements(text):
    """Splits a project corpus file (comment headers, statements ending in
    ';' at a line end) into statements; the split need only be stable."""
    out, cur = [], []
    for line in text.splitlines():
        if not cur and (not line.strip() or line.lstrip().startswith("--")):
            continue
        cur.append(line)
        if line.rstrip().endswith(";"):
            out.append("\n".join(cur))
            cur = []
    if cur:
        out.append("\n".join(cur))
    return out


def corpus_units(quick):
    units = []
    if SHARED_CORPUS and os.path.isdir(SHARED_CORPUS):
        for name in sorted(os.listdir(SHARED_CORPUS)):
            if not name.endswith(".txt"):
                continue
            with open(os.path.join(SHARED_CORPUS, name), encoding="utf-8") as f:
                lines = [l.rstrip("\n") for l in f if l.strip()]
            if quick:
                lines = lines[::5]
            units.append(("shared/" + name, lines))
    data = os.path.join(ROOT, "tests", "data")
    for dirpath, _, files in sorted(os.walk(data)):
        for name in sorted(files):
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, data)
            with open(path, encoding="utf-8", errors="surrogateescape") as f:
                text = f.read()
            if name.endswith(".sql"):
                stmts = split_statements(text)
            elif name.endswith(".txt"):
                stmts = [l for l in text.splitlines() if l.strip() and not l.startswith("#")]
                if quick:
                    stmts = stmts[::5]
            else:
                continue
            units.append(("data/" + rel, stmts))
    return units


def err_text(e):
    return "!" + type(e).__name__ + ": " + str(e)


def run_unit(args):
    corpus, stmts, read, out_dir, tokens, transpile, hashed = args
    import _tarnwick_sql as t

    dialects = t.dialects()
    safe = re.sub(r"[^A-Za-z0-9_.-]", "_", corpus)
    path = os.path.join(out_dir, f"{safe}.{read}.txt")
    with open(path, "w", encoding="utf-8", errors="surrogateescape") as out:
        for i, sql in enumerate(stmts):
            out.write(f"## {i}\n")
            if tokens:
                try:
                    toks = t.tokenize(sql, read)
                    h = hashlib.sha1(
                        json.dumps(toks, sort_keys=True, ensure_ascii=False).encode("utf-8", "surrogateescape")
                    ).hexdigest()
                    out.write(f"tok {len(toks)} {h}\n")
                except Exception as e:  # noqa: BLE001 - every failure is part of the behaviour
                    out.write("tok " + err_text(e) + "\n")
            try:
                trees = t.parse(sql, read)
                data = json.dumps([x.to_dict() for x in trees], sort_keys=True, ensure_ascii=False)
                out.write("parse " + hashlib.sha1(data.encode("utf-8", "surrogateescape")).hexdigest() + "\n")
            except Exception as e:  # noqa: BLE001
                out.write("parse " + err_text(e) + "\n")
                continue
            if not transpile:
                continue
            for w in dialects:
                try:
                    res = json.dumps(t.transpile(sql, read, w), ensure_ascii=False)
                    if hashed:
                        res = hashlib.sha1(res.encode("utf-8", "surrogateescape")).hexdigest()
                    out.write(f"{w}: " + res + "\n")
                except Exception as e:  # noqa: BLE001
                    out.write(f"{w}: " + err_text(e) + "\n")
    return path


def compare(old, new):
    names = sorted(set(os.listdir(old)) | set(os.listdir(new)))
    bad = 0
    for n in names:
        a, b = os.path.join(old, n), os.path.join(new, n)
        if not os.path.exists(a) or not os.path.exists(b):
            print(f"only in one dump: {n}")
            bad += 1
            continue
        with open(a, encoding="utf-8", errors="surrogateescape") as fa, open(
            b, encoding="utf-8", errors="surrogateescape"
        ) as fb:
            la, lb = fa.read().splitlines(), fb.read().splitlines()
        if la == lb:
            continue
        stmt = None
        shown = 0
        for x, y in zip(la, lb):
            if x.startswith("## "):
                stmt = x
            if x != y:
                bad += 1
                if shown < 5:
                    print(f"{n} {stmt}:\n  - {x[:300]}\n  + {y[:300]}")
                shown += 1
        if len(la) != len(lb):
            print(f"{n}: {len(la)} lines vs {len(lb)}")
            bad += 1
    print(f"{bad} differing lines")
    return 1 if bad else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out")
    ap.add_argument("--jobs", type=int, default=os.cpu_count())
    ap.add_argument("--quick", action="store_true")
    ap.add_argument("--no-tokens", action="store_true")
    ap.add_argument("--no-transpile", action="store_true")
    ap.add_argument("--text", action="store_true", help="keep transpiled texts in a full dump (default: hashes)")
    ap.add_argument("--dialects", help="comma-separated read dialects (default: all)")
    ap.add_argument("--compare", nargs=2, metavar=("OLD", "NEW"))
    a = ap.parse_args()
    if a.compare:
        sys.exit(compare(*a.compare))
    if not a.out:
        ap.error("--out is required")
    import _tarnwick_sql as t

    os.makedirs(a.out, exist_ok=True)
    reads = a.dialects.split(",") if a.dialects else t.dialects()
    work = [
        (corpus, stmts, r, a.out, not a.no_tokens, not a.no_transpile, not a.quick and not a.text)
        for corpus, stmts in corpus_units(a.quick)
        for r in reads
    ]
    # Large units first, so the pool ends evenly.
    work.sort(key=lambda w: -len(w[1]))
    with multiprocessing.Pool(a.jobs) as pool:
        for n, _ in enumerate(pool.imap_unordered(run_unit, work), 1):
            if n % 50 == 0:
                print(f"{n}/{len(work)}", file=sys.stderr)
    print(f"wrote {len(work)} files to {a.out}")


if __name__ == "__main__":
    main()
