#!/usr/bin/env python3
"""Writes the pair of tokenizer inputs in which a third of the lines hold
text past ASCII:

  third_non_ascii.txt   every fifth statement of the shared corpus (ASCII
                        ones only), one a line; in every third line the
                        names, quoted names, strings and a comment are
                        written with accented Latin, Cyrillic, CJK, Hangul
                        and emoji (emoji only in strings and comments,
                        where they are text)
  third_ascii.txt       the same lines with the same tokens, left ASCII: the
                        names and strings as the corpus has them, the same
                        names quoted and the same comments in English

So the two files tokenize to the same token kinds line by line, and their
ratio of cost is the price of the characters alone.

    python3 bench/data/make_third_non_ascii.py [--corpus DIR]
"""
import argparse
import os
import re
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

FILES = ["spider_select.txt", "gretel_select.txt", "gretel_insert.txt", "gretel_update.txt", "gretel_delete.txt"]

# Words kept as they are: keywords and the words of types and functions the
# corpus writes without a parenthesis.
KEYWORDS = set(
    """
    ALL AND ANY AS ASC BETWEEN BY CASE CAST CROSS DATE DAY DEFAULT DELETE DESC DISTINCT ELSE END ESCAPE EXCEPT
    EXISTS FALSE FIRST FOR FROM FULL GROUP HAVING IN INNER INSERT INTERSECT INTERVAL INTO IS JOIN LAST LEFT LIKE
    LIMIT MONTH NATURAL NOT NULL NULLS OFFSET ON OR ORDER OUTER OVER PARTITION PRECEDING RECURSIVE RIGHT ROW ROWS
    SELECT SET THEN TRUE UNBOUNDED UNION UPDATE USING VALUES WHEN WHERE WINDOW WITH YEAR WEEK HOUR MINUTE SECOND
    CURRENT CURRENT_DATE CURRENT_TIMESTAMP FOLLOWING RANGE TOP ILIKE QUARTER
    """.split()
)

TOKEN = re.compile(
    r"""(?P<str>'(?:[^']|'')*')"""
    r"""|(?P<dq>"[^"]*")"""
    r"""|(?P<word>[A-Za-z_][A-Za-z0-9_]*)"""
    r"""|(?P<num>[0-9]+(?:\.[0-9]+)?)"""
    r"""|(?P<other>.)""",
    re.S,
)

LATIN = {"a": "á", "e": "é", "i": "í", "o": "ö", "u": "ü", "n": "ñ", "c": "ç", "s": "ß"}
CYRILLIC = dict(zip("abcdefghijklmnopqrstuvwxyz", "абцдефгхийклмнопярстувшхыз"))
CJK_WORDS = ["顧客", "名前", "価格", "数量", "日付", "都市", "国家", "学生", "課程", "部門", "売上", "注文",
             "客户", "产品", "地区", "이름", "주소", "사원", "매출", "도시"]
CJK_TEXTS = ["東京", "北京市", "서울특별시", "大阪の支店", "上海浦东", "부산", "京都 🏯", "香港"]

# (comment past ASCII, its English twin), one per kind of line.
COMMENTS = [
    ("/* résumé des données — año 2024 */ ", "/* summary of the data - year 2024 */ ", "lead"),
    (" -- 顧客の一覧 📊 集計", " -- list of customers, totals", "tail"),
    (" /* Übersicht: Straße, café ☕ */", " /* overview: street, cafe */", "mid"),
]


def stable(text, n):
    return zlib.crc32(text.encode()) % n


def accent(text):
    """The text with its first accentable letter accented (ASCII when none)."""
    for i, ch in enumerate(text):
        low = ch.lower()
        if low in LATIN:
            rep = LATIN[low]
            return text[:i] + (rep.upper() if ch.isupper() and rep != "ß" else rep) + text[i + 1 :]
    return text


def cyrillic(text):
    return "".join(CYRILLIC.get(ch.lower(), ch) if ch.isalpha() else ch for ch in text)


def cjk_name(text):
    # Digits and the word's own tail keep names of one statement distinct.
    return CJK_WORDS[stable(text, len(CJK_WORDS))] + ("_" + text[-2:] if len(text) > 6 else "")


def name_of(word, kind):
    if kind == 0:
        return accent(word)
    if kind == 1:
        return cjk_name(word)
    return cyrillic(word)


def string_of(body, kind):
    if not body:
        return body
    if kind == 0:
        return accent(body)
    if kind == 1:
        return CJK_TEXTS[stable(body, len(CJK_TEXTS))]
    return accent(body) + " ✓🙂"


def rewrite(line, kind, wide):
    """The line with the names and strings of `kind` (past ASCII when `wide`)
    and every second distinct name quoted."""
    out = []
    names = {}  # name -> whether it is written quoted (every second one)
    tokens = list(TOKEN.finditer(line))
    for k, m in enumerate(tokens):
        text = m.group(0)
        if m.lastgroup == "word":
            nxt = tokens[k + 1].group(0) if k + 1 < len(tokens) else ""
            if text.upper() in KEYWORDS or nxt == "(":
                out.append(text)
                continue
            quoted = names.setdefault(text, len(names) % 2 == 1)
            name = name_of(text, kind) if wide else text
            out.append(f'"{name}"' if quoted else name)
        elif m.lastgroup == "str":
            body = text[1:-1]
            out.append("'" + (string_of(body, kind) if wide else body) + "'")
        elif m.lastgroup == "dq":
            body = text[1:-1]
            out.append('"' + (string_of(body, kind) if wide else body) + '"')
        else:
            out.append(text)
    text = "".join(out)
    wide_comment, ascii_comment, where = COMMENTS[kind]
    comment = wide_comment if wide else ascii_comment
    if where == "lead":
        return comment + text
    if where == "tail":
        return text.rstrip(";") + comment
    m = re.search(r"\bFROM\b", text)
    at = m.start() if m else len(text)
    return text[:at].rstrip() + comment + " " + text[at:]


def find_corpus():
    """The shared corpus beside the checkout: the nearest parent that has one."""
    d = ROOT
    while os.path.dirname(d) != d:
        cand = os.path.join(os.path.dirname(d), "shared", "corpus")
        if os.path.isdir(cand):
            return cand
        d = os.path.dirname(d)
    raise SystemExit("no shared corpus found; give --corpus")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--corpus", default=os.environ.get("TW_SHARED_CORPUS") or find_corpus())
    args = ap.parse_args()
    corpus = args.corpus
    lines = []
    for name in FILES:
        with open(os.path.join(corpus, name), encoding="utf-8") as f:
            rows = [l.rstrip("\n") for l in f if l.strip()]
        lines += [l for l in rows[::5] if l.isascii()]
    wide, plain = [], []
    for i, line in enumerate(lines):
        if i % 3 == 0:
            kind = (i // 3) % 3
            wide.append(rewrite(line, kind, True))
            plain.append(rewrite(line, kind, False))
        else:
            wide.append(line)
            plain.append(line)
    for name, rows in (("third_non_ascii.txt", wide), ("third_ascii.txt", plain)):
        with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
            f.write("\n".join(rows) + "\n")
    print(f"{len(lines)} lines, {sum(1 for l in wide if not l.isascii())} of them past ASCII")


if __name__ == "__main__":
    main()
