#!/usr/bin/env python3
"""Generates the C++ node records of the expression tree from the catalogue.

Reads every `*.nodes` file of the catalogue folder (see catalogue/README.md
for the syntax) and writes, into the output folder:

  expressions/kinds.h        the `Kind` enum, kind names and plain-data keys
  expressions/kinds.def      one X-macro line per kind: TW_KIND(number, Name, Record, STORAGE)
  expressions/with_record.h  `with_record(node, f)`: calls f with the record of the node's kind,
                             one case per record type (kinds that share a record share it)
  expressions/kind_traits.h  the tagged families (`is_<family>_kind`), and each operator's
                             precedence and fixed spelling, from the tags of the kind lines
  expressions/records_fwd.h  every type declared (not defined) and the record type of each kind
  expressions/nodes/F.h      the records, variants and enums of one family (catalogue file
                             NN_F.nodes), each record with its one field list (descriptions
                             and member pointers, see expressions/field_list.h); types that
                             other families use too are in nodes/common/<name>.h, one header
                             for each set of families that hold them (nodes/common_records.h
                             includes them all)
  expressions/nodes/F.cpp    the equality of the family's types (common_records.cpp: of every
                             common header's types)
  expressions/nodes.h        every family
  expressions/kind_ops_N.cpp the per-kind operation tables, in parts of about equal cost
  kind_parts/S.h, S_N.cpp    the parts of a per-kind table set S (--parts): each part file
                             includes its kinds' families and the set's header, then
                             calls TW_S_PART(N, kinds...); S.h lists the parts (TW_S_PARTS)
  kind_parts/T.h, T_N.cpp    the parts of a set T over the records and variants fields hold
                             (--type-parts): T.h names them all (TW_T_TYPES(X)); each part
                             file includes its types' families and the set's header, then
                             has one TW_T_TYPE(type) line per type
  ast_json/write_rules.h     plain-data facts: per field its key, write rule, absence
                             rule and checked width; per record the name messages show;
                             variant tags and enum spellings

Usage:
  gen_nodes.py CATALOGUE_DIR OUT_DIR [--ops-files N] [--parts S=COUNT:HEADER ...]
                 [--type-parts T=COUNT:HEADER ...]
                                          generate (files are rewritten only when changed)
  gen_nodes.py --check CATALOGUE_DIR     parse and check only, report errors
"""

from __future__ import annotations

import os
import re
import sys
from dataclasses import dataclass, field

OPS_FILES = 16
# The operation groups of record_ops.h (`TW_RECORD_OPS_<g>`).
OPS_GROUPS = 3

PRIMS = {
    "str": "std::string",
    "bool": "bool",
    "u8": "std::uint8_t",
    "u16": "std::uint16_t",
    "u32": "std::uint32_t",
    "u64": "std::uint64_t",
    "usize": "std::uint64_t",  # a 64-bit size: read as u64, named "usize" in messages
    "i32": "std::int32_t",
    "i64": "std::int64_t",
    "f64": "double",
    "char": "std::string",  # one character, held as its text
    "Span": "::tarnwick::Span",
    "DialectType": "::tarnwick::DialectType",
}

CPP_KEYWORDS = set(
    """alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
    char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
    co_return co_yield decltype default delete do double dynamic_cast else enum explicit export extern
    false float for friend goto if inline int long mutable namespace new noexcept not not_eq nullptr
    operator or or_eq private protected public register reinterpret_cast requires return short signed
    sizeof static static_assert static_cast struct switch template this thread_local throw true try
    typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq
    fields value""".split()
)


# The family of the records that kinds of several families hold.
COMMON_FAMILY = "common_records"
# The folder of their headers, one a set of holders (`nodes/common/<name>.h`).
COMMON_GROUPS = "common"


class CatalogueError(Exception):
    pass


# ---------------------------------------------------------------- type model

@dataclass
class TypeExpr:
    tag: str  # expr | prim | named | opt | list | tuple
    name: str = ""
    args: list = field(default_factory=list)

    def __str__(self):
        if self.tag == "expr":
            return "Expr"
        if self.tag in ("prim", "named"):
            return self.name
        if self.tag == "opt":
            return f"{self.args[0]}?"
        if self.tag == "list":
            return f"[{self.args[0]}]"
        return "(" + ", ".join(str(a) for a in self.args) + ")"



@dataclass
class Field:
    name: str
    type: TypeExpr
    walk: bool = True
    comment: str = ""
    where: str = ""
    rule: str | None = None  # plain-data write rule; None: the attribute's rule, else "always"
    boxed: bool = False  # an optional value kept out of line (`OptionalBox`)
    # What the field records beside the meaning: "position" (where the source
    # text was), "alias_spelling" (how an alias was introduced) or "spelling"
    # (a written form the targets spell their own way); None: meaning only.
    mark: str | None = None
    # What an absent key (or array position) reads as: "required",
    # "optional" or "default"; None until declared or inferred.
    absence: str | None = None
    default: str | None = None  # the default's text: none false true [] 0 "" or a value name
    declared_absence: bool = False  # stated in the catalogue, not inferred from the write rule
    message_type: str = ""  # a record name messages show, where the declared type is a copied kind

    @property
    def cpp_name(self):
        return cpp_ident(self.name)


@dataclass
class Alternative:
    name: str
    tag: str | None = None
    fields: list = field(default_factory=list)
    positional: bool = False
    where: str = ""

    @property
    def cpp_name(self):
        n = self.name[0].upper() + self.name[1:]
        return cpp_ident(n)


@dataclass
class Decl:
    kind: str  # record | shape | enum | variant | alias
    name: str
    fields: list = field(default_factory=list)
    values: list = field(default_factory=list)  # enum
    alts: list = field(default_factory=list)  # variant
    tagging: tuple = ("external",)
    message_name: str = ""  # record: the name reader messages show, when not its own
    was_shape: bool = False  # a shape that kinds copy: its own name is never shown
    where: str = ""
    target: str = ""  # alias: the record or shape it names
    snake_values: bool = False  # enum: plain data spells the values in snake case


@dataclass
class KindEntry:
    number: int
    name: str
    storage: str  # unit | boxed | record
    record: str | None
    where: str = ""
    copy: bool = False  # declared `= Source`: carries the source's record type
    message_name: str = ""  # the payload's name in reader messages, when given
    tags: list = field(default_factory=list)  # the tagged families the kind belongs to
    precedence: int = 0  # binding level of an infix operator; 0: none
    spelling: str = ""  # the operator's fixed text, when it has one

    @property
    def key(self):
        return snake_key(self.name)


def snake_key(name: str) -> str:
    out = []
    for i, ch in enumerate(name):
        if ch.isupper():
            if i > 0:
                out.append("_")
            out.append(ch.lower())
        else:
            out.append(ch)
    return "".join(out)


def cpp_ident(name: str) -> str:
    if name in CPP_KEYWORDS:
        return name + "_"
    return name


# ------------------------------------------------------------------- parsing

TOKEN_RE = re.compile(r"\s*(\[|\]|\(|\)|\?|,|[A-Za-z_][A-Za-z0-9_]*)")


def parse_type(text: str, where: str) -> TypeExpr:
    tokens = []
    pos = 0
    text = text.strip()
    while pos < len(text):
        m = TOKEN_RE.match(text, pos)
        if not m:
            raise CatalogueError(f"{where}: cannot read type '{text}'")
        tokens.append(m.group(1))
        pos = m.end()
    i = 0

    def primary():
        nonlocal i
        if i >= len(tokens):
            raise CatalogueError(f"{where}: unexpected end of type '{text}'")
        tok = tokens[i]
        i += 1
        if tok == "[":
            inner = postfix()
            if i >= len(tokens) or tokens[i] != "]":
                raise CatalogueError(f"{where}: missing ']' in type '{text}'")
            i += 1
            return TypeExpr("list", args=[inner])
        if tok == "(":
            members = [postfix()]
            while i < len(tokens) and tokens[i] == ",":
                i += 1
                members.append(postfix())
            if i >= len(tokens) or tokens[i] != ")":
                raise CatalogueError(f"{where}: missing ')' in type '{text}'")
            i += 1
            if len(members) < 2:
                raise CatalogueError(f"{where}: a tuple needs two or more members: '{text}'")
            return TypeExpr("tuple", args=members)
        if tok == "Expr":
            return TypeExpr("expr")
        if tok in PRIMS:
            return TypeExpr("prim", name=tok)
        if re.match(r"[A-Za-z_]", tok):
            return TypeExpr("named", name=tok)
        raise CatalogueError(f"{where}: unexpected '{tok}' in type '{text}'")

    def postfix():
        nonlocal i
        t = primary()
        while i < len(tokens) and tokens[i] == "?":
            i += 1
            t = TypeExpr("opt", args=[t])
        return t

    t = postfix()
    if i != len(tokens):
        raise CatalogueError(f"{where}: trailing text in type '{text}'")
    return t


FIELD_RE = re.compile(r"^([A-Za-z_][A-Za-z0-9_]*)\s*:\s*(.+)$")
# Plain-data write rules: when the key of a field is left out of its object.
RULES = {"always", "omit_absent", "omit_empty", "omit_false", "omit_true"}
# Marks: the field records how or where the text was written, not what it
# means; the comparison that ignores such details (`equal_ignoring`) leaves it
# aside. The value is the bit of `Ignore` that names the mark.
MARKS = {"position": "positions", "alias_spelling": "alias_spellings", "spelling": "spellings"}
FLAGS = {"nowalk", "boxed"} | RULES | set(MARKS)
# Absence rules: what a field reads as when its key (or its array position)
# is absent. `default(v)` names the value: none, false, true, [], 0, "", {} (a
# record with every field at its initial value) or a value of the field's
# enum or variant.
ABSENCE_RE = re.compile(r'^(required|optional|default\((none|false|true|\[\]|0|""|\{\}|[A-Z][A-Za-z0-9_]*)\))$')


def is_flag(word: str) -> bool:
    return word in FLAGS or ABSENCE_RE.match(word) is not None


def take_rule(flags, where: str):
    rules = [f for f in flags if f in RULES]
    if len(rules) > 1:
        raise CatalogueError(f"{where}: a field has one write rule, got {' '.join(rules)}")
    return rules[0] if rules else None


def take_absence(f, flags, where: str):
    found = [ABSENCE_RE.match(w) for w in flags if ABSENCE_RE.match(w)]
    if len(found) > 1:
        raise CatalogueError(f"{where}: a field has one absence rule, got {' '.join(m.group(1) for m in found)}")
    if found:
        m = found[0]
        f.absence = "default" if m.group(2) is not None else m.group(1)
        f.default = m.group(2)
        f.declared_absence = True


def parse_field(line: str, where: str) -> Field:
    m = re.match(r"^([A-Za-z_][A-Za-z0-9_]*)((?:\s+\S+)*)$", line)
    if m and all(w in RULES or ABSENCE_RE.match(w) for w in m.group(2).split()):
        # A bare name: a shared attribute, resolved once all files are read;
        # a write rule or absence rule after it replaces the attribute's in
        # this record.
        words = m.group(2).split()
        f = Field(name=m.group(1), type=None, where=where, rule=take_rule(words, where))
        take_absence(f, words, where)
        return f
    m = FIELD_RE.match(line)
    if not m:
        raise CatalogueError(f"{where}: expected 'name: Type [flags]', got '{line}'")
    name, rest = m.group(1), m.group(2).strip()
    flags = []
    # flags are trailing bare words that are not part of the type
    while True:
        parts = rest.rsplit(None, 1)
        if len(parts) == 2 and is_flag(parts[1]):
            flags.append(parts[1])
            rest = parts[0]
        else:
            break
    f = Field(name=name, type=parse_type(rest, where), where=where)
    f.walk = "nowalk" not in flags
    f.boxed = "boxed" in flags
    marks = [w for w in flags if w in MARKS]
    if len(marks) > 1:
        raise CatalogueError(f"{where}: a field has one mark, got {' '.join(marks)}")
    f.mark = marks[0] if marks else None
    f.rule = take_rule(flags, where)
    take_absence(f, flags, where)
    if f.boxed and f.type.tag != "opt":
        raise CatalogueError(f"{where}: 'boxed' keeps an optional value out of line; '{rest}' is not optional")
    return f


# The tags of a kind line, after its record: family names (`aggregate`),
# `precedence(n)`, the binding level of an infix operator (higher binds
# tighter), and `spelling("+")`, its text where every target writes it so.
TRAIT_WORDS = ("precedence", "spelling")
TAG_PATTERN = r'(?:[a-z][a-z0-9_]*(?:\((?:\d+|"[^"]*")\))?)'


def read_kind_tags(text: str, where: str):
    tags, precedence, spelling = [], 0, ""
    for word in re.findall(TAG_PATTERN, text or ""):
        m = re.match(r'^([a-z][a-z0-9_]*)(?:\((\d+|"[^"]*")\))?$', word)
        name, arg = m.group(1), m.group(2)
        if name == "precedence":
            if arg is None or arg.startswith('"') or not 1 <= int(arg) <= 255:
                raise CatalogueError(f"{where}: expected 'precedence(n)' with n from 1 to 255")
            if precedence:
                raise CatalogueError(f"{where}: precedence is given twice")
            precedence = int(arg)
        elif name == "spelling":
            if arg is None or not arg.startswith('"') or len(arg) < 3 or "\\" in arg:
                raise CatalogueError(f"{where}: expected 'spelling(\"text\")' with a text of its own")
            if spelling:
                raise CatalogueError(f"{where}: spelling is given twice")
            spelling = arg[1:-1]
        elif arg is not None:
            raise CatalogueError(f"{where}: the family tag '{name}' takes no argument")
        elif name in tags:
            raise CatalogueError(f"{where}: '{name}' is tagged twice")
        else:
            tags.append(name)
    return tags, precedence, spelling


def split_comment(raw: str):
    """A line cut at its first `#` outside a quoted text: [text] or [text, comment]."""
    quoted = False
    for i, c in enumerate(raw):
        if c == '"':
            quoted = not quoted
        elif c == "#" and not quoted:
            return [raw[:i], raw[i + 1:]]
    return [raw]


class Catalogue:
    def __init__(self):
        self.decls: dict[str, Decl] = {}
        self.kinds: dict[int, KindEntry] = {}
        self.copies: list[tuple[str, str, str]] = []  # (new record, source, where)
        self.order: list[str] = []
        self.families: list[tuple[str, str, str, str]] = []  # (name, first kind, last kind, where)
        self.tag_families: list[tuple[str, str]] = []  # (name, where): members tag their kind lines
        self.attributes: dict[str, Field] = {}

    def add_decl(self, d: Decl):
        if d.name in self.decls:
            raise CatalogueError(f"{d.where}: '{d.name}' is already declared at {self.decls[d.name].where}")
        if d.name in PRIMS or d.name == "Expr":
            raise CatalogueError(f"{d.where}: '{d.name}' is a built-in type name")
        self.decls[d.name] = d
        self.order.append(d.name)

    # -- file reader
    def read_file(self, path: str):
        with open(path, encoding="utf-8") as fh:
            lines = fh.readlines()
        base = os.path.basename(path)
        stack = []  # (indent, context)
        current = None  # Decl receiving fields, or Alternative
        current_variant = None
        for lineno, raw in enumerate(lines, 1):
            where = f"{base}:{lineno}"
            body = split_comment(raw)
            comment = body[1].strip() if len(body) > 1 else ""
            text = body[0].rstrip()
            if not text.strip():
                continue
            if "\t" in text:
                raise CatalogueError(f"{where}: tabs are not allowed; indent with four spaces")
            indent = len(text) - len(text.lstrip(" "))
            if indent % 4:
                raise CatalogueError(f"{where}: indentation must be a multiple of four spaces")
            level = indent // 4
            text = text.strip()
            if level == 0:
                current = None
                current_variant = None
                current = self._top_level(text, where)
                if isinstance(current, Decl) and current.kind == "variant":
                    current_variant = current
                continue
            if current is None:
                raise CatalogueError(f"{where}: indented line outside a declaration")
            if current_variant is not None:
                if level == 1:
                    alt = self._alternative(text, where)
                    current_variant.alts.append(alt)
                    continue
                if level == 2:
                    alts = current_variant.alts
                    if not alts or alts[-1].positional:
                        raise CatalogueError(f"{where}: field outside a named-field variant")
                    f = parse_field(text, where)
                    f.comment = comment
                    alts[-1].fields.append(f)
                    continue
                raise CatalogueError(f"{where}: too deep indentation")
            if level != 1:
                raise CatalogueError(f"{where}: too deep indentation")
            if not isinstance(current, Decl) or current.kind not in ("record", "shape"):
                raise CatalogueError(f"{where}: fields are only allowed under a record, shape or kind")
            f = parse_field(text, where)
            f.comment = comment
            if getattr(current, "pending", False):
                current.pending = False
                self.add_decl(current)
            current.fields.append(f)

    def _alternative(self, text: str, where: str) -> Alternative:
        m = re.match(r'^([A-Za-z_][A-Za-z0-9_]*)(\s+"([^"]+)")?\s*(\((.*)\))?\s*(:)?$', text)
        if not m:
            raise CatalogueError(f"{where}: cannot read variant alternative '{text}'")
        alt = Alternative(name=m.group(1), tag=m.group(3), where=where)
        if m.group(4):
            if m.group(6):
                raise CatalogueError(f"{where}: an alternative has either (values) or named fields")
            members = split_top_level(m.group(5))
            alt.positional = True
            for idx, mem in enumerate(members):
                alt.fields.append(Field(name=str(idx), type=parse_type(mem, where), where=where))
        return alt

    def _top_level(self, text: str, where: str):
        words = text.split()
        head = words[0]
        if head in ("record", "shape"):
            m = re.match(r'^(record|shape)\s+([A-Za-z_][A-Za-z0-9_]*)(?:\s+"([A-Za-z_][A-Za-z0-9_]*)")?$', text)
            if not m or (head == "shape" and m.group(3)):
                raise CatalogueError(f"{where}: expected '{head} Name'" + (' [\"MessageName\"]' if head == "record" else ""))
            d = Decl(kind=head, name=m.group(2), where=where, message_name=m.group(3) or "")
            self.add_decl(d)
            return d
        if head == "enum":
            m = re.match(r"^enum\s+([A-Za-z_][A-Za-z0-9_]*)\s*(snake_case)?\s*:\s*(.+)$", text)
            if not m:
                raise CatalogueError(f"{where}: expected 'enum Name [snake_case]: A B C'")
            d = Decl(kind="enum", name=m.group(1), values=m.group(3).split(), where=where,
                     snake_values=bool(m.group(2)))
            if len(set(d.values)) != len(d.values):
                raise CatalogueError(f"{where}: duplicate enum value in {d.name}")
            self.add_decl(d)
            return d
        if head == "variant":
            m = re.match(r"^variant\s+([A-Za-z_][A-Za-z0-9_]*)\s*(.*)$", text)
            if not m:
                raise CatalogueError(f"{where}: expected 'variant Name [tagging]'")
            tagging = ("external",)
            rest = m.group(2).strip()
            if rest:
                tm = re.match(r'^internal\("([^"]+)"\)$', rest)
                am = re.match(r'^adjacent\("([^"]+)",\s*"([^"]+)"\)$', rest)
                if tm:
                    tagging = ("internal", tm.group(1))
                elif am:
                    tagging = ("adjacent", am.group(1), am.group(2))
                elif rest != "external":
                    raise CatalogueError(f"{where}: unknown tagging '{rest}'")
            d = Decl(kind="variant", name=m.group(1), tagging=tagging, where=where)
            self.add_decl(d)
            return d
        if head == "attribute":
            f = parse_field(text[len("attribute"):].strip(), where)
            if f.type is None:
                raise CatalogueError(f"{where}: expected 'attribute name: Type [flags]'")
            if f.name in self.attributes:
                raise CatalogueError(f"{where}: attribute '{f.name}' is already declared at {self.attributes[f.name].where}")
            self.attributes[f.name] = f
            return None
        if head == "family":
            tm = re.match(r"^family\s+([a-z][a-z0-9_]*)\s*:\s*tagged$", text)
            m = re.match(r"^family\s+([a-z][a-z0-9_]*)\s*:\s*([A-Za-z_][A-Za-z0-9_]*)\s*\.\.\s*([A-Za-z_][A-Za-z0-9_]*)$", text)
            if not m and not tm:
                raise CatalogueError(f"{where}: expected 'family name: FirstKind..LastKind' or 'family name: tagged'")
            name = (m or tm).group(1)
            if name in TRAIT_WORDS:
                raise CatalogueError(f"{where}: '{name}' is a trait of kind lines, not a family name")
            if any(f[0] == name for f in self.families) or any(f[0] == name for f in self.tag_families):
                raise CatalogueError(f"{where}: family '{name}' is already declared")
            if tm:
                self.tag_families.append((name, where))
            else:
                self.families.append((m.group(1), m.group(2), m.group(3), where))
            return None
        if head == "kind":
            m = re.match(r'^kind\s+(\d+)\s+([A-Za-z_][A-Za-z0-9_]*)\s*(?:(:|=)\s*([A-Za-z_][A-Za-z0-9_]*))?'
                         r'(?:\s+"([A-Za-z_][A-Za-z0-9_]*)")?((?:\s+' + TAG_PATTERN + r')*)$', text)
            if not m:
                raise CatalogueError(f"{where}: expected 'kind N Name [: Record | = Source | : unit | : boxed] [\"MessageName\"] [tags]'")
            number, name, op, target, message = int(m.group(1)), m.group(2), m.group(3), m.group(4), m.group(5) or ""
            tags, precedence, spelling = read_kind_tags(m.group(6), where)
            if number in self.kinds:
                raise CatalogueError(f"{where}: kind {number} is already declared at {self.kinds[number].where}")
            if message and op == ":":
                # A shared record (or none) carries the name of its own declaration.
                raise CatalogueError(f"{where}: the message name of a shared record is given where the record is declared")
            if op is None:
                d = Decl(kind="record", name=name, where=where, message_name=message)
                self.add_decl(d)
                self.kinds[number] = entry = KindEntry(number, name, "record", name, where)
                entry.tags, entry.precedence, entry.spelling = tags, precedence, spelling
                return d
            if op == "=":
                d = Decl(kind="record", name=name, where=where)
                self.add_decl(d)
                self.copies.append((name, target, where))
                self.kinds[number] = entry = KindEntry(number, name, "record", target, where, copy=True, message_name=message)
                entry.tags, entry.precedence, entry.spelling = tags, precedence, spelling
                return None
            if target == "unit":
                self.kinds[number] = entry = KindEntry(number, name, "unit", None, where)
                entry.tags, entry.precedence, entry.spelling = tags, precedence, spelling
                return None
            if target == "boxed":
                self.kinds[number] = entry = KindEntry(number, name, "boxed", None, where)
                entry.tags, entry.precedence, entry.spelling = tags, precedence, spelling
                return None
            self.kinds[number] = entry = KindEntry(number, name, "record", target, where)
            entry.tags, entry.precedence, entry.spelling = tags, precedence, spelling
            # Fields may follow: they declare the shared record here. The
            # record is only declared once a field line arrives, so that the
            # type may also be declared on its own elsewhere.
            if target in self.decls:
                return None
            d = Decl(kind="record", name=target, where=where)
            d.pending = True
            return d
        raise CatalogueError(f"{where}: unknown declaration '{head}'")

    # -- resolution and checks
    def finish(self):
        errors = []
        # shared attributes: a bare field name takes the attribute's type and flags
        for d in self.decls.values():
            for f in d.fields + [f for a in d.alts for f in a.fields]:
                if f.type is None:
                    a = self.attributes.get(f.name)
                    if a is None:
                        errors.append(f"{f.where}: '{f.name}' is not a declared attribute; write 'name: Type'")
                        f.type = TypeExpr("prim", name="bool")
                    else:
                        f.type, f.walk, f.boxed, f.mark = a.type, a.walk, a.boxed, a.mark
                        if f.rule is None:
                            f.rule = a.rule
                        if not f.declared_absence and a.declared_absence:
                            f.absence, f.default, f.declared_absence = a.absence, a.default, True
                if str(f.type) in ("Span", "Span?") and f.mark != "position":
                    errors.append(f"{f.where}: '{f.name}' holds a source position; mark it 'position'")
        # copies: `kind N Name = Source`. The kind carries the source's
        # record type (a shape becomes a record type of its own); `Name`
        # stays usable as a second name of that type.
        copied = {c[0] for c in self.copies}
        shared = set()
        for new, src, where in self.copies:
            s = self.decls.get(src)
            if s is None:
                errors.append(f"{where}: '{src}' is not declared")
                continue
            if s.kind not in ("record", "shape"):
                errors.append(f"{where}: '{src}' is a {s.kind}; only records and shapes can be copied")
                continue
            if src in copied:
                errors.append(f"{where}: copy of a copy ('{src}') is not supported")
                continue
            self.decls[new] = Decl(kind="alias", name=new, where=where, target=src)
            if s.kind == "shape":
                shared.add(src)
        # kinds complete and contiguous
        if self.kinds:
            top = max(self.kinds)
            missing = [n for n in range(top + 1) if n not in self.kinds]
            if missing:
                errors.append(f"kinds missing: {compress(missing)}")
        names = {}
        for k in self.kinds.values():
            if k.name in names:
                errors.append(f"{k.where}: kind name '{k.name}' already used by kind {names[k.name]}")
            names[k.name] = k.number
            if k.storage == "record":
                d = self.decls.get(k.record)
                if d is None:
                    errors.append(f"{k.where}: record '{k.record}' of kind {k.name} is not declared")
                elif d.kind == "shape" and not k.copy:
                    errors.append(f"{k.where}: '{k.record}' is a shape; write 'kind {k.number} {k.name} = {k.record}'")
                elif d.kind == "enum":
                    errors.append(f"{k.where}: '{k.record}' is an enum, not a record")
        # families name a first and a last kind, in number order
        by_name = {k.name: k.number for k in self.kinds.values()}
        for fam, first, last, where in self.families:
            for n in (first, last):
                if n not in by_name:
                    errors.append(f"{where}: family {fam}: '{n}' is not a kind")
            if first in by_name and last in by_name and by_name[first] > by_name[last]:
                errors.append(f"{where}: family {fam}: {first} ({by_name[first]}) comes after {last} ({by_name[last]})")
        # tags name tagged families; an operator spelled has a text
        tagged = {f[0] for f in self.tag_families}
        ranged = {f[0] for f in self.families}
        for k in self.kinds.values():
            for t in k.tags:
                if t in ranged:
                    errors.append(f"{k.where}: family '{t}' is a range of kinds; its kinds are not tagged")
                elif t not in tagged:
                    errors.append(f"{k.where}: '{t}' is not a declared family; declare 'family {t}: tagged'")
        for fam, where in self.tag_families:
            if not any(fam in k.tags for k in self.kinds.values()):
                errors.append(f"{where}: family {fam}: no kind is tagged with it")
        # field types resolve; field names unique
        for d in self.decls.values():
            if d.kind in ("record", "shape"):
                errors += check_fields(self, d.name, d.fields)
            elif d.kind == "variant":
                seen = set()
                for a in d.alts:
                    if a.name in seen:
                        errors.append(f"{a.where}: duplicate alternative '{a.name}' in {d.name}")
                    seen.add(a.name)
                    errors += check_fields(self, f"{d.name}::{a.name}", a.fields)
                if not d.alts:
                    errors.append(f"{d.where}: variant {d.name} has no alternatives")
        if errors:
            raise CatalogueError("\n".join(errors))
        # Fields that name a copied kind hold the shared record type; reader
        # messages keep calling it by the kind's name.
        copy_names = {k.name: (k.message_name or k.name) for k in self.kinds.values() if k.copy}
        for d in self.decls.values():
            for f in d.fields + [f for a in d.alts for f in a.fields]:
                aliased = [n for n in named_types(f.type) if n in copy_names]
                if aliased:
                    f.message_type = copy_names[aliased[0]]
                self._resolve_aliases(f.type)
        for name in shared:
            self.decls[name].kind = "record"
            self.decls[name].was_shape = True
        # What an absent field reads as: declared, or until then inferred
        # from the write rule; the two must agree.
        for d in self.decls.values():
            if d.kind == "record":
                errors += check_absence(self, d.name, d.fields)
            elif d.kind == "variant":
                for a in d.alts:
                    if not a.positional:
                        errors += check_absence(self, f"{d.name}::{a.name}", a.fields)
                    else:
                        for f in a.fields:
                            f.absence = "required"
                            errors += check_scalar_place(f, f"{d.name}::{a.name}")
        if errors:
            raise CatalogueError("\n".join(errors))

    def _resolve_aliases(self, t: TypeExpr):
        if t.tag == "named" and self.decls[t.name].kind == "alias":
            t.name = self.decls[t.name].target
        for a in t.args:
            self._resolve_aliases(a)

    def payload_name(self, k: KindEntry) -> str:
        """The name reader messages give a kind's payload: the unit kind's
        own, a copy's (its kind), else its record's; empty for a payload
        that is a node or a variant."""
        if k.storage == "unit":
            return k.name
        if k.storage == "boxed":
            return ""
        if k.copy:
            return k.message_name or k.name
        d = self.decls[k.record]
        return (d.message_name or d.name) if d.kind == "record" else ""

    def record_texts(self) -> dict:
        """Every record name reader messages can show ("struct X"), with the
        number of fields of its array-form text, or None when every field
        may be absent (such a record reads any array, however short)."""
        def count(fields):
            return None if all(f.absence == "default" for f in fields) else len(fields)
        out = {"Span": 4}
        for d in self.decls.values():
            if d.kind == "record" and not d.was_shape:
                out[d.message_name or d.name] = count(d.fields)
        for k in self.kinds.values():
            if k.storage == "record" and self.payload_name(k):
                out[self.payload_name(k)] = count(self.decls[k.record].fields)
        return out

    def emitted(self):
        return [self.decls[n] for n in self.order if self.decls[n].kind not in ("shape", "alias")]

    def aliases(self):
        return [self.decls[n] for n in self.order if self.decls[n].kind == "alias"]


def split_top_level(text: str):
    parts, depth, cur = [], 0, ""
    for ch in text:
        if ch in "[(":
            depth += 1
        elif ch in "])":
            depth -= 1
        if ch == "," and depth == 0:
            parts.append(cur)
            cur = ""
        else:
            cur += ch
    if cur.strip():
        parts.append(cur)
    return [p.strip() for p in parts]


def compress(nums):
    out, start, prev = [], None, None
    for n in nums:
        if start is None:
            start = prev = n
        elif n == prev + 1:
            prev = n
        else:
            out.append(f"{start}" if start == prev else f"{start}-{prev}")
            start = prev = n
    if start is not None:
        out.append(f"{start}" if start == prev else f"{start}-{prev}")
    return ", ".join(out)


def named_types(t: TypeExpr):
    if t.tag == "named":
        yield t.name
    for a in t.args:
        yield from named_types(a)


def rule_fits(rule, t: TypeExpr) -> bool:
    """Whether a write rule can apply to a field of type `t`: absent needs an
    optional, empty a list, false and true a flag."""
    if rule in (None, "always"):
        return True
    if rule == "omit_absent":
        return t.tag == "opt"
    if rule == "omit_empty":
        return t.tag == "list" or (t.tag == "opt" and t.args[0].tag == "list")
    flag = t.args[0] if t.tag == "opt" else t
    return flag.tag == "prim" and flag.name == "bool"


INTEGERS = {"u8", "u16", "u32", "u64", "usize", "i32", "i64"}


def infer_absence(f: Field):
    """The absence rule a field without a declared one takes: what its write
    rule leaves out reads back as what was left out; a field always written
    is required, or optional when its value is."""
    rule = f.rule or "always"
    if rule == "omit_absent":
        f.absence, f.default = "default", "none"
    elif rule == "omit_empty":
        f.absence, f.default = ("default", "[]") if f.type.tag == "list" else ("default", "none")
    elif rule in ("omit_false", "omit_true"):
        f.absence, f.default = "default", rule[len("omit_"):]
    else:
        f.absence, f.default = ("optional", None) if f.type.tag == "opt" else ("required", None)


def absence_text(f: Field) -> str:
    return f"default({f.default})" if f.absence == "default" else f.absence


def check_scalar_place(f: Field, owner: str):
    """`usize` and `char` are read with their own checks only where a field
    (or a list or option of one) holds them."""
    def inside_tuple(t, under):
        if t.tag == "prim":
            return under and t.name in ("usize", "char")
        return any(inside_tuple(a, under or t.tag == "tuple") for a in t.args)
    if inside_tuple(f.type, False):
        return [f"{f.where}: field {owner}.{f.name}: usize and char are checked only outside pairs and triples"]
    return []


def check_absence(cat: Catalogue, owner: str, fields):
    errors = []
    for f in fields:
        errors += check_scalar_place(f, owner)
        if f.absence is None:
            infer_absence(f)
        t, a, v = f.type, f.absence, f.default
        inner = t.args[0] if t.tag == "opt" else t
        what = f"absence rule {absence_text(f)} does not fit field {owner}.{f.name} of type {t}"
        if a == "optional" or v == "none":
            if t.tag != "opt":
                errors.append(f"{f.where}: {what}")
                continue
        elif v in ("false", "true"):
            if not (inner.tag == "prim" and inner.name == "bool"):
                errors.append(f"{f.where}: {what}")
                continue
        elif v == "[]":
            if t.tag != "list":
                errors.append(f"{f.where}: {what}")
                continue
        elif v == "0":
            if not (t.tag == "prim" and t.name in INTEGERS):
                errors.append(f"{f.where}: {what}")
                continue
        elif v == '""':
            if not (t.tag == "prim" and t.name in ("str", "char")):
                errors.append(f"{f.where}: {what}")
                continue
        elif v == "{}":
            if not (t.tag == "named" and cat.decls[t.name].kind == "record"):
                errors.append(f"{f.where}: {what}")
                continue
        elif v is not None:
            d = cat.decls.get(t.name) if t.tag == "named" else None
            names = []
            if d is not None and d.kind == "enum":
                names = d.values
            elif d is not None and d.kind == "variant":
                names = [x.name for x in d.alts if not x.fields]
            if v not in names:
                errors.append(f"{f.where}: {what}: '{v}' is not a value of it"
                              + (" without fields" if d is not None and d.kind == "variant" else ""))
                continue
        # The write rule leaves the key out for one value; an absent key
        # must read back as that value.
        rule = f.rule or "always"
        fits = {
            "always": True,
            "omit_absent": v == "none" or (a == "optional" and not (t.tag == "opt" and t.args[0].tag == "opt")),
            "omit_empty": v == "[]" if t.tag == "list" else (a == "optional" or v == "none"),
            "omit_false": v == "false",
            "omit_true": v == "true",
        }[rule]
        if not fits:
            errors.append(f"{f.where}: write rule {rule} of field {owner}.{f.name} does not fit its absence rule "
                          f"{absence_text(f)}: the key it leaves out would read back as another value")
    return errors


def check_fields(cat: Catalogue, owner: str, fields):
    errors = []
    seen = set()
    cpp_seen = set()
    for f in fields:
        if not rule_fits(f.rule, f.type):
            errors.append(f"{f.where}: write rule {f.rule} does not fit field {owner}.{f.name} of type {f.type}")
        if f.name in seen:
            errors.append(f"{f.where}: duplicate field '{f.name}' in {owner}")
        seen.add(f.name)
        if f.cpp_name in cpp_seen and f.name not in seen:
            errors.append(f"{f.where}: field '{f.name}' clashes with another after keyword escaping")
        cpp_seen.add(f.cpp_name)
        for n in named_types(f.type):
            d = cat.decls.get(n)
            if d is None:
                errors.append(f"{f.where}: type '{n}' of field {owner}.{f.name} is not declared")
            elif d.kind == "shape":
                errors.append(f"{f.where}: '{n}' is a shape, not a type; declare a record for field {owner}.{f.name}")
    return errors


def load(catalogue_dir: str) -> Catalogue:
    cat = Catalogue()
    files = sorted(f for f in os.listdir(catalogue_dir) if f.endswith(".nodes"))
    errors = []
    for f in files:
        try:
            cat.read_file(os.path.join(catalogue_dir, f))
        except CatalogueError as e:
            errors.append(str(e))
    if errors:
        raise CatalogueError("\n".join(errors))
    cat.finish()
    return cat


# ----------------------------------------------------------- layout analysis

def containment_edges(cat: Catalogue):
    """Edges A -> B where a value of A holds a B directly (not through a list)."""
    edges = {}

    def direct(t: TypeExpr):
        if t.tag == "named":
            yield t.name
        elif t.tag in ("opt", "tuple"):
            for a in t.args:
                yield from direct(a)

    for d in cat.emitted():
        out = set()
        if d.kind == "record":
            for f in d.fields:
                out.update(direct(f.type))
        elif d.kind == "variant":
            for a in d.alts:
                for f in a.fields:
                    out.update(direct(f.type))
        edges[d.name] = {n for n in out if cat.decls[n].kind != "enum"}
    return edges


def sccs(nodes, edges):
    index, low, on, stack, result = {}, {}, set(), [], []
    counter = [0]
    sys.setrecursionlimit(100000)

    def strong(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                strong(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            result.append(comp)

    for v in nodes:
        if v not in index:
            strong(v)
    return result  # reverse topological: dependencies first


# ------------------------------------------------------------------ emitting

class Emitter:
    def __init__(self, cat: Catalogue):
        self.cat = cat
        names = [d.name for d in cat.emitted()]
        edges = containment_edges(cat)
        comps = sccs(names, edges)
        self.comp_of = {}
        for i, c in enumerate(comps):
            for n in c:
                self.comp_of[n] = i
        self.order = [n for c in comps for n in sorted(c, key=lambda x: cat.order.index(x))]
        self.holds = self.compute_holds_expr()
        self.nesting = self.compute_nesting(edges)
        self.compute_families()

    def compute_nesting(self, direct_edges):
        """Variants that can contain themselves through a list or tuple
        (a data type in a struct field in a data type ...). Their copy,
        comparison and destruction continue on a fresh stack segment when the
        stack runs low, as boxed values do. Every other cycle of the
        containment graph must pass through such a variant or a box."""
        cat = self.cat
        full = {}
        for d in cat.emitted():
            fields = d.fields if d.kind == "record" else [f for a in d.alts for f in a.fields]
            full[d.name] = {n for f in fields for n in named_types(f.type) if cat.decls[n].kind != "enum"}
        nesting = set()
        for comp in sccs(list(full), full):
            cyclic = len(comp) > 1 or comp[0] in full[comp[0]]
            if cyclic:
                nesting.update(n for n in comp if cat.decls[n].kind == "variant")
        # What remains once the nesting variants and the boxed references are
        # taken out must be free of cycles.
        rest = {}
        for name, targets in full.items():
            if name in nesting:
                continue
            boxed = {t for t in direct_edges.get(name, ()) if self.comp_of.get(t) == self.comp_of[name]}
            rest[name] = {t for t in targets if t not in nesting and t not in boxed}
        for comp in sccs(list(rest), rest):
            if len(comp) > 1 or comp[0] in rest[comp[0]]:
                where = cat.decls[comp[0]].where
                raise CatalogueError(f"{where}: {', '.join(sorted(comp))} contain each other through lists or "
                                     "tuples without a variant on the way; nest them through a variant")
        return nesting

    def compute_holds_expr(self):
        """Types whose values can hold an expression that the child walk reaches."""
        holds = set()

        def type_holds(t):
            if t.tag == "expr":
                return True
            if t.tag == "named":
                return t.name in holds
            return any(type_holds(a) for a in t.args)

        changed = True
        while changed:
            changed = False
            for d in self.cat.emitted():
                if d.name in holds:
                    continue
                fields = d.fields if d.kind == "record" else [f for a in d.alts for f in a.fields]
                if any(f.walk and type_holds(f.type) for f in fields):
                    holds.add(d.name)
                    changed = True
        return holds

    def cpp_type(self, t: TypeExpr, owner: str, under_list=False) -> str:
        if t.tag == "expr":
            return "::tarnwick::Expression"
        if t.tag == "prim":
            return PRIMS[t.name]
        if t.tag == "named":
            full = f"::tarnwick::ast::{t.name}"
            d = self.cat.decls[t.name]
            if (not under_list and d.kind != "enum"
                    and self.comp_of.get(t.name) == self.comp_of.get(owner)):
                return f"::tarnwick::Box<{full}>"
            return full
        if t.tag == "opt":
            return f"std::optional<{self.cpp_type(t.args[0], owner, under_list)}>"
        if t.tag == "list":
            return f"std::vector<{self.cpp_type(t.args[0], owner, True)}>"
        if t.tag == "tuple":
            return "std::tuple<" + ", ".join(self.cpp_type(a, owner, under_list) for a in t.args) + ">"
        raise AssertionError(t)

    def field_cpp_type(self, f: Field, owner: str) -> str:
        """A field's member type: its type, or for a `boxed` optional an
        `OptionalBox` of the value (one pointer, null when absent)."""
        if not f.boxed:
            return self.cpp_type(f.type, owner)
        inner = self.cpp_type(f.type.args[0], owner)
        if inner.startswith("::tarnwick::Box<"):
            raise CatalogueError(f"{f.where}: '{f.name}' is already kept out of line (its record contains itself)")
        return f"::tarnwick::OptionalBox<{inner}>"

    @staticmethod
    def nesting_members(name: str, deferred: list) -> list:
        """Copy, comparison and destruction of a variant that nests through
        lists: each level goes through the stack layer. Moving is shallow."""
        g = "::tarnwick::stack::grow_stack"
        deferred += [
            f"inline {name}::{name}(const {name}& o) : value({g}([&o] {{ return Alternatives(o.value); }})) {{}}",
            f"inline {name}& {name}::operator=(const {name}& o) {{",
            f"  if (this != &o) {g}([this, &o] {{ value = o.value; }});",
            "  return *this;",
            "}",
            f"inline {name}::~{name}() {{",
            "  // The held value is moved out and dropped inside the stack layer; what",
            "  // is left in `value` is empty and goes without recursion.",
            f"  {g}([this] {{ Alternatives dropped(std::move(value)); }});",
            "}",
        ]
        return [
            "  static constexpr bool kNests = true;",
            f"  {name}(const {name}& o);",
            f"  {name}({name}&&) noexcept = default;",
            f"  {name}& operator=(const {name}& o);",
            f"  {name}& operator=({name}&&) noexcept = default;",
            f"  ~{name}();",
            f"  bool operator==(const {name}&) const;",
        ]

    @staticmethod
    def equality(name: str) -> list:
        """Declared here, defaulted in the family's source file."""
        return [f"  bool operator==(const {name}&) const;"]

    def needs_value_init(self, t: TypeExpr) -> bool:
        """Whether a member of type `t` needs `{}` to start zeroed: plain
        numbers, flags, dialects and enums do; class types (texts, lists,
        optionals, tuples, records, boxes) construct themselves. A `{}` on a
        list or tuple would instantiate its constructor inside the enclosing
        record, where the element type may not be complete yet."""
        if t.tag == "prim":
            return t.name not in ("str", "char", "Span")
        if t.tag == "named":
            return self.cat.decls[t.name].kind == "enum"
        return False

    @staticmethod
    def described_fields(fields, positional: bool) -> list:
        """Each field's member name and the description its visitor is given."""
        def member_and_info(i, f):
            if positional:
                return f"_{f.name}", f"::tarnwick::FieldInfo::position({i})"
            info = f'::tarnwick::FieldInfo::named("{f.name}", {"true" if f.walk else "false"}'
            info += f", ::tarnwick::Ignore::{MARKS[f.mark]})" if f.mark else ")"
            return f.cpp_name, info

        return [member_and_info(i, f) for i, f in enumerate(fields)]

    def field_block(self, owner: str, fields, indent: str, positional=False, record=None):
        """The members of a record (`record`, by default `owner`, the
        declaration the field types are resolved for) and its field list."""
        record = record or owner
        lines = []
        for f in fields:
            member = f"_{f.name}" if positional else f.cpp_name
            init = "{}" if self.needs_value_init(f.type) else ""
            lines.append(f"{indent}{self.field_cpp_type(f, owner)} {member}{init};")

        # The field list, written once: each field's description and its
        # member, in declaration order; `TARNWICK_FIELD_LIST()`
        # (expressions/field_list.h) derives `fields()`, `fields_of_both()`
        # and `kFieldCount` from it, `FieldTable<R>` the constants.
        described = self.described_fields(fields, positional)
        infos = ", ".join(info for _, info in described)
        members = ", ".join(f"&{record}::{member}" for member, _ in described)
        lines.append("")
        lines.append(f"{indent}static constexpr std::array<::tarnwick::FieldInfo, {len(described)}> kFieldInfo{{{{{infos}}}}};")
        lines.append(f"{indent}using FieldMembers = ::tarnwick::detail::Members<{members}>;")
        lines.append(f"{indent}TARNWICK_FIELD_LIST()")
        return lines

    # ------------------------------------------------ families and headers
    #
    # The records are emitted per catalogue family: one header per `.nodes`
    # file (`expressions/nodes/<family>.h`, the file name without its number)
    # and one source file with the equality of its types. A type is emitted
    # with the family that declares it, unless the records or kinds of
    # another family use it too: then it is emitted with the common records
    # of the same holders (`nodes/common/<name>.h`, see group_common_records).
    # The files that declare no kinds and the common records are the base
    # families, which every family may include.
    # So a family header includes the base headers and nothing else, and
    # code that works on one family's records parses only those and the base
    # families they use.

    def compute_families(self):
        cat = self.cat

        def family_of_file(where: str) -> str:
            stem = os.path.basename(where.split(":")[0])
            return re.sub(r"^[0-9]+_", "", stem[: -len(".nodes")] if stem.endswith(".nodes") else stem)

        files = sorted({d.where.split(":")[0] for d in cat.emitted()} | {k.where.split(":")[0] for k in cat.kinds.values()})
        self.families = [family_of_file(f) for f in files]
        if len(set(self.families)) != len(self.families):
            raise CatalogueError("two catalogue files give the same family name once their numbers are taken off")
        kind_families = {family_of_file(k.where) for k in cat.kinds.values()}
        if "shared_records" in kind_families:
            raise CatalogueError("the shared records file (NN_shared_records.nodes) declares no kinds")
        if "shared_records" not in self.families:
            # A catalogue without a shared records file still has the header.
            self.families.insert(0, "shared_records")
        if COMMON_FAMILY in kind_families or any(family_of_file(d.where) == COMMON_FAMILY for d in cat.emitted()):
            raise CatalogueError("the common records file (NN_common_records.nodes) declares nothing: "
                                 "the generator places there the records that kinds of several families hold")
        if COMMON_FAMILY not in self.families:
            self.families.insert(self.families.index("shared_records") + 1, COMMON_FAMILY)
        self.base_families = [f for f in self.families if f not in kind_families]
        self.kind_family = {k.number: family_of_file(k.where) for k in cat.kinds.values()}
        place = {d.name: family_of_file(d.where) for d in cat.emitted()}
        uses = {}
        for d in cat.emitted():
            fields = d.fields if d.kind == "record" else [f for a in d.alts for f in a.fields]
            uses[d.name] = {n for f in fields for n in named_types(f.type)}
        kind_records = [(self.kind_family[k.number], self.record_name(k)) for k in cat.kinds.values() if k.storage == "record"]
        changed = True
        while changed:
            changed = False
            users = {}
            for d in cat.emitted():
                for n in uses[d.name]:
                    users.setdefault(n, set()).add(place[d.name])
            for fam, rec in kind_records:
                users.setdefault(rec, set()).add(fam)
            for name, fams in users.items():
                if place[name] not in self.base_families and fams - {place[name]}:
                    place[name] = COMMON_FAMILY
                    changed = True
        self.group_common_records(place, uses, kind_records)
        self.family_of = place
        # What each family header includes: the families of the types its
        # own types and kinds use. Only base families may be included, and
        # they may not include each other both ways.
        deps = {f: set() for f in self.families}
        for d in cat.emitted():
            for n in uses[d.name]:
                if place[n] != place[d.name]:
                    deps[place[d.name]].add(place[n])
        for fam, rec in kind_records:
            if place[rec] != fam:
                deps[fam].add(place[rec])
        deps[COMMON_FAMILY] |= set(self.common_groups)
        for comp in sccs(self.families, deps):
            if len(comp) > 1:
                raise CatalogueError(f"the base families {', '.join(sorted(comp))} use each other's records; "
                                     "declare the records they share in one file")
        self.family_deps = deps

    def group_common_records(self, place, uses, kind_records):
        """Splits the common records by their holders: a record goes to the
        header of the records that exactly the same families hold (the
        families whose records or kinds hold it, or hold a common record that
        holds it), named after its first record (`nodes/common/<name>.h`).
        A family then includes only the common records it holds, and an edit
        of one rebuilds only the code that works on its holders. What a
        common record holds is held by at least the same families, so the
        groups include each other one way only."""
        common = [n for n in self.order if place[n] == COMMON_FAMILY]
        holders = {n: set() for n in common}
        for d in self.cat.emitted():
            if place[d.name] != COMMON_FAMILY:
                for n in uses[d.name]:
                    if n in holders:
                        holders[n].add(place[d.name])
        for fam, rec in kind_records:
            if rec in holders:
                holders[rec].add(fam)
        changed = True
        while changed:
            changed = False
            for n in common:
                for m in uses[n]:
                    if m in holders and not holders[n] <= holders[m]:
                        holders[m] |= holders[n]
                        changed = True
        first = {}
        for n in sorted(common, key=self.cat.order.index):
            first.setdefault(frozenset(holders[n]), n)
        groups = []
        for n in common:
            group = f"{COMMON_GROUPS}/{snake_key(first[frozenset(holders[n])])}"
            place[n] = group
            if group not in groups:
                groups.append(group)
        groups.sort()
        at = self.families.index(COMMON_FAMILY) + 1
        self.families[at:at] = groups
        self.base_families += groups
        self.common_groups = groups

    @staticmethod
    def source_family(fam: str) -> str:
        """The family whose source file compiles the types of `fam`: the
        common groups are compiled once, with the common records."""
        return COMMON_FAMILY if fam.startswith(COMMON_GROUPS + "/") else fam

    def record_name(self, k: KindEntry) -> str:
        d = self.cat.decls[k.record]
        return d.target if d.kind == "alias" else k.record

    @staticmethod
    def family_header(fam: str) -> str:
        return f"expressions/nodes/{fam}.h"

    def family_closure(self, fams) -> list:
        """The families in `fams` and all they include, dependencies first."""
        seen, out = set(), []

        def visit(f):
            if f in seen:
                return
            seen.add(f)
            for d in sorted(self.family_deps[f]):
                visit(d)
            out.append(f)

        for f in sorted(fams):
            visit(f)
        return out

    def kind_record_families(self, kinds) -> list:
        """The family headers a file must include to use the records of `kinds`."""
        fams = set()
        for k in kinds:
            fams.add(self.kind_family[k.number])
            if k.storage == "record":
                fams.add(self.family_of[self.record_name(k)])
        return sorted(fams, key=self.families.index)

    def emit_with_record_h(self) -> str:
        """`with_record(node, f)`: the one switch from a node's kind to its
        typed record. Kinds that share a record type share one case, so `f`
        is instantiated once per record type, not once per kind."""
        kinds = sorted(self.cat.kinds.values(), key=lambda k: k.number)
        by_record = {}
        for k in kinds:
            if k.storage == "record":
                by_record.setdefault(self.record_name(k), []).append(k)
        boxed = [k for k in kinds if k.storage == "boxed"]
        out = [BANNER, "#pragma once", "",
               "#include <type_traits>", "",
               '#include "expressions/records_fwd.h"', "",
               "namespace tarnwick {", "",
               "// What `with_record` passes for a unit kind, which has no record.",
               "struct NoRecord {};", "",
               "template <class E, class R>",
               "using RecordOf = std::conditional_t<std::is_const_v<E>, const R, R>;", "",
               "// Calls `f` with the record of `node` (an `Expression`, const or not), typed",
               "// by its kind: the payload record, the child of a kind whose payload is one",
               "// boxed node, or a `NoRecord` for a unit kind. `f` returns one type for all.",
               "// The records it reaches must be complete where this is instantiated.",
               "template <class E, class F>",
               "decltype(auto) with_record(E& node, F&& f) {",
               "  auto* payload = node.payload();",
               "  switch (node.kind()) {"]
        for rec, ks in by_record.items():
            out += [f"    case Kind::{k.name}:" for k in ks]
            out.append(f"      return f(*static_cast<RecordOf<E, ast::{rec}>*>(payload));")
        out += [f"    case Kind::{k.name}:" for k in boxed]
        if boxed:
            out.append("      return f(*static_cast<RecordOf<E, Expression>*>(payload));")
        out += ["    default:", "      break;", "  }", "  RecordOf<E, NoRecord> none{};", "  return f(none);", "}", "",
                "}  // namespace tarnwick", ""]
        return "\n".join(out)

    def emit_records_fwd_h(self) -> str:
        """Every type named, none defined: enough to declare functions over
        records and to name the record of a kind; using a record's members
        needs its family header."""
        cat = self.cat
        out = [BANNER, "#pragma once", "",
               "#include <cstddef>", "#include <cstdint>", "#include <optional>", "#include <string>",
               "#include <string_view>", "#include <tuple>", "#include <variant>", "#include <vector>", "",
               '#include "expressions/expression.h"', "",
               "namespace tarnwick::ast {", ""]
        for d in cat.emitted():
            if d.kind == "enum":
                out.append(f"enum class {d.name} : {self.enum_width(d)};")
        for d in cat.emitted():
            if d.kind != "enum":
                out.append(f"struct {d.name};")
        for d in cat.emitted():
            if d.kind == "variant":
                out += [f"struct {d.name}_{a.cpp_name};" for a in d.alts]
        out.append("")
        # Kinds declared as copies of a record or shape share its type.
        for d in cat.aliases():
            out.append(f"using {d.name} = {d.target};")
        out.append("")
        out.append("template <::tarnwick::Kind K> struct KindRecord;")
        for k in sorted(cat.kinds.values(), key=lambda k: k.number):
            rec = {"unit": "void", "boxed": "::tarnwick::Expression"}.get(k.storage, k.record)
            out.append(f"template <> struct KindRecord<Kind::{k.name}> {{ using type = {rec}; }};")
        out.append("")
        out.append("}  // namespace tarnwick::ast")
        out.append("")
        out.append("namespace tarnwick {")
        out.append("template <class E> struct EnumTraits;")
        out.append("}  // namespace tarnwick")
        out.append("")
        return "\n".join(out)

    @staticmethod
    def enum_width(d: Decl) -> str:
        return "std::uint8_t" if len(d.values) <= 255 else "std::uint16_t"

    def emit_family_h(self, fam: str) -> str:
        cat = self.cat
        out = [BANNER, "#pragma once", "", "#include <array>", "",
               '#include "expressions/field_list.h"', '#include "expressions/records_fwd.h"']
        out += [f'#include "{self.family_header(d)}"' for d in sorted(self.family_deps[fam])]
        out += ["", "namespace tarnwick::ast {", ""]
        own = [d for d in cat.emitted() if self.family_of[d.name] == fam]
        # enums first: they never contain anything
        for d in own:
            if d.kind == "enum":
                out.append(f"enum class {d.name} : {self.enum_width(d)} {{")
                out += [f"  {cpp_ident(v)}," for v in d.values]
                out.append("};")
                out.append("")
        deferred = []
        for name in self.order:
            d = cat.decls[name]
            if self.family_of[name] != fam:
                continue
            if d.kind == "record":
                out.append(f"struct {d.name} {{")
                out.append(f'  static constexpr std::string_view kName = "{d.name}";')
                out.append(f"  static constexpr bool kHoldsExpr = {'true' if d.name in self.holds else 'false'};")
                out += self.field_block(d.name, d.fields, "  ")
                out += self.equality(d.name)
                out.append("};")
                out.append("")
            elif d.kind == "variant":
                # Alternatives are emitted at namespace scope (as Variant_Alt)
                # and named inside the variant by an alias: nested structs with
                # default member initializers would not count as
                # default-constructible while the variant is being defined.
                for a in d.alts:
                    out.append(f"struct {d.name}_{a.cpp_name} {{")
                    out.append(f'  static constexpr std::string_view kName = "{a.name}";')
                    out += self.field_block(d.name, a.fields, "  ", positional=a.positional, record=f"{d.name}_{a.cpp_name}")
                    out += self.equality(f"{d.name}_{a.cpp_name}")
                    out.append("};")
                out.append(f"struct {d.name} {{")
                out.append(f'  static constexpr std::string_view kName = "{d.name}";')
                out.append(f"  static constexpr bool kHoldsExpr = {'true' if d.name in self.holds else 'false'};")
                for a in d.alts:
                    out.append(f"  using {a.cpp_name} = {d.name}_{a.cpp_name};")
                alts = ", ".join(a.cpp_name for a in d.alts)
                out.append(f"  using Alternatives = std::variant<{alts}>;")
                out.append("  Alternatives value;")
                out.append("")
                out.append(f"  {d.name}();")
                for i, a in enumerate(d.alts):
                    out.append(f"  {d.name}({a.cpp_name} alt);  // NOLINT(implicit)")
                    # In-place construction picks the alternative by its index
                    # rather than by overload resolution over all of them.
                    deferred.append(f"inline {d.name}::{d.name}({a.cpp_name} alt) : value(std::in_place_index<{i}>, std::move(alt)) {{}}")
                if d.name in self.nesting:
                    out += self.nesting_members(d.name, deferred)
                else:
                    out.append("  static constexpr bool kNests = false;")
                    out += self.equality(d.name)
                out.append("  template <class A> bool is() const { return std::holds_alternative<A>(value); }")
                out.append("  template <class A> A* get_if() { return std::get_if<A>(&value); }")
                out.append("  template <class A> const A* get_if() const { return std::get_if<A>(&value); }")
                out.append("};")
                default_alt = self.default_alternative(d)
                deferred.append(f"inline {d.name}::{d.name}() : value(std::in_place_index<{default_alt}>) {{}}")
                out.append("")
        # Constructors of variants are defined once all types are complete:
        # they instantiate the members' operations, and a member list or tuple
        # may name a type of the same cycle that is declared further down.
        out += deferred
        out.append("")
        out.append("}  // namespace tarnwick::ast")
        out.append("")
        enums = [d for d in own if d.kind == "enum"]
        if enums:
            out.append("namespace tarnwick {")
            for d in enums:
                vals = ", ".join(f'"{v}"' for v in d.values)
                out.append(f"template <> struct EnumTraits<ast::{d.name}> {{")
                out.append(f'  static constexpr std::string_view kName = "{d.name}";')
                out.append(f"  static constexpr std::string_view kValues[] = {{{vals}}};")
                out.append(f"  static constexpr std::size_t kCount = {len(d.values)};")
                out.append("};")
            out.append("}  // namespace tarnwick")
            out.append("")
        return "\n".join(out)

    def emit_family_cpp(self, fam: str) -> str:
        """The equality of a family's types and the checks of their field
        lists, compiled once: in the header, they would be instantiated by
        every file that includes it."""
        cat = self.cat
        out = [BANNER, f'#include "{self.family_header(fam)}"', "", "#include <tuple>", "",
               "namespace tarnwick::ast {", ""]
        # `fields()` and `FieldTable<R>` read the one field list of each
        # record; what could set them apart is a column of it one entry
        # short, checked here, once per record, rather than in every file
        # that includes the header.
        checked = []
        for name in self.order:
            d = cat.decls[name]
            if self.source_family(self.family_of[name]) != fam:
                continue
            if d.kind == "record":
                checked.append(name)
            elif d.kind == "variant":
                checked += [f"{name}_{a.cpp_name}" for a in d.alts]
        for name in checked:
            out.append(f"static_assert(std::tuple_size_v<decltype(FieldTable<{name}>::kMembers)> == {name}::kFieldInfo.size(),")
            out.append('              "a record lists one member for each field description");')
        if checked:
            out.append("")
        for name in self.order:
            d = cat.decls[name]
            if self.source_family(self.family_of[name]) != fam:
                continue
            if d.kind == "record":
                out.append(f"bool {name}::operator==(const {name}&) const = default;")
            elif d.kind == "variant":
                for a in d.alts:
                    n = f"{name}_{a.cpp_name}"
                    out.append(f"bool {n}::operator==(const {n}&) const = default;")
                if name in self.nesting:
                    g = "::tarnwick::stack::grow_stack"
                    out += [f"bool {name}::operator==(const {name}& o) const {{",
                            f"  return {g}([this, &o] {{ return value == o.value; }});",
                            "}"]
                else:
                    out.append(f"bool {name}::operator==(const {name}&) const = default;")
        out += ["", "}  // namespace tarnwick::ast", ""]
        return "\n".join(out)

    def emit_nodes_h(self) -> str:
        """Every family: for the few files that work on all records (the
        generic conversions over every kind)."""
        out = [BANNER, "#pragma once", ""]
        out += [f'#include "{self.family_header(f)}"' for f in self.families]
        out.append("")
        return "\n".join(out)

    def default_alternative(self, d: Decl) -> int:
        """Index of the alternative a default-constructed variant holds: the
        first one that does not hold its own variant directly (so that default
        construction terminates), preferring alternatives without fields."""
        own = self.comp_of[d.name]

        def recursive(a):
            for f in a.fields:
                for n in named_types(f.type):
                    if self.comp_of.get(n) == own and not under_list_only(f.type, n):
                        return True
            return False

        for i, a in enumerate(d.alts):
            if not a.fields:
                return i
        for i, a in enumerate(d.alts):
            if not recursive(a):
                return i
        return 0

    def emit_kinds_h(self) -> str:
        kinds = sorted(self.cat.kinds.values(), key=lambda k: k.number)
        out = [BANNER, "#pragma once", "", "#include <array>", "#include <cstdint>", "#include <string_view>", "",
               "namespace tarnwick {", "",
               "// The node kinds of the expression tree, numbered as in the catalogue.",
               "enum class Kind : std::uint16_t {"]
        out += [f"  {k.name} = {k.number}," for k in kinds]
        out.append("};")
        out.append("")
        out.append(f"inline constexpr std::size_t kKindCount = {len(kinds)};")
        out.append("")
        out.append("// CamelCase name of each kind (also its Python class name).")
        out.append("inline constexpr std::array<std::string_view, kKindCount> kKindNames = {")
        out += [f'    "{k.name}",' for k in kinds]
        out.append("};")
        out.append("")
        out.append("// Plain-data key of each kind (snake case, acronyms split letter by letter).")
        out.append("inline constexpr std::array<std::string_view, kKindCount> kKindKeys = {")
        out += [f'    "{k.key}",' for k in kinds]
        out.append("};")
        out.append("")
        if self.cat.families:
            out.append("// Kind families: each is a range of consecutive kind numbers.")
            for fam, first, last, _ in self.cat.families:
                out.append(f"inline constexpr bool is_{fam}_kind(Kind k) {{ return k >= Kind::{first} && k <= Kind::{last}; }}")
            out.append("")
        out.append("inline constexpr std::string_view kind_name(Kind k) { return kKindNames[static_cast<std::size_t>(k)]; }")
        out.append("inline constexpr std::string_view kind_key(Kind k) { return kKindKeys[static_cast<std::size_t>(k)]; }")
        out.append("")
        out.append("}  // namespace tarnwick")
        out.append("")
        return "\n".join(out)

    def emit_kind_traits_h(self) -> str:
        """The facts the kind lines tag: the tagged families, and the
        precedence and fixed spelling of the infix operators. Kept out of
        kinds.h, so that a tag edit rebuilds only the files that ask."""
        kinds = sorted(self.cat.kinds.values(), key=lambda k: k.number)
        out = [BANNER, "#pragma once", "", "#include <cstdint>", "#include <string_view>", "",
               '#include "expressions/kinds.h"', "", "namespace tarnwick {", ""]
        for fam, _ in self.cat.tag_families:
            members = [k for k in kinds if fam in k.tags]
            out.append(f"inline constexpr bool is_{fam}_kind(Kind k) {{")
            out.append("  switch (k) {")
            out += [f"    case Kind::{k.name}:" for k in members]
            out.append("      return true;")
            out.append("    default:")
            out.append("      return false;")
            out.append("  }")
            out.append("}")
            out.append("")
        out.append("inline constexpr std::uint8_t kind_precedence(Kind k) {")
        out.append("  switch (k) {")
        for k in kinds:
            if k.precedence:
                out.append(f"    case Kind::{k.name}:")
                out.append(f"      return {k.precedence};")
        out.append("    default:")
        out.append("      return 0;")
        out.append("  }")
        out.append("}")
        out.append("")
        out.append("inline constexpr std::string_view kind_spelling(Kind k) {")
        out.append("  switch (k) {")
        for k in kinds:
            if k.spelling:
                out.append(f"    case Kind::{k.name}:")
                out.append(f'      return "{k.spelling}";')
        out.append("    default:")
        out.append("      return {};")
        out.append("  }")
        out.append("}")
        out.append("")
        out.append("}  // namespace tarnwick")
        out.append("")
        return "\n".join(out)

    def emit_kinds_def(self) -> str:
        kinds = sorted(self.cat.kinds.values(), key=lambda k: k.number)
        out = [BANNER.replace("//", "//"),
               "// TW_KIND(number, Name, Record, STORAGE): STORAGE is UNIT, BOXED or RECORD.",
               "// For UNIT and BOXED kinds Record is `void` / `Expression`."]
        for k in kinds:
            rec = {"unit": "void", "boxed": "Expression"}.get(k.storage, k.record)
            out.append(f"TW_KIND({k.number}, {k.name}, {rec}, {k.storage.upper()})")
        out.append("#undef TW_KIND")
        out.append("")
        return "\n".join(out)

    def emit_write_rules_h(self) -> str:
        """Plain-data facts of each type, beside the records: per field its
        key, write rule, absence rule (with the default it takes) and the
        width its value is checked against; per record the name reader
        messages show and its field positions in key order; the tagging of
        variants, the tag of each alternative of a tagged variant, the
        spellings of enums written in snake case, and the name of each
        kind's payload in reader messages."""
        cat = self.cat
        rule_names = {"always": "Always", "omit_absent": "OmitAbsent", "omit_empty": "OmitEmpty",
                      "omit_false": "OmitFalse", "omit_true": "OmitTrue"}
        scalar_names = {"u8": "U8", "u16": "U16", "u32": "U32", "u64": "U64", "usize": "Usize", "i32": "I32",
                        "i64": "I64", "char": "Char"}
        out = [BANNER, "#pragma once", "", "#include <cstdint>", "#include <string_view>", "",
               '#include "expressions/kinds.h"', '#include "expressions/records_fwd.h"', "",
               "namespace tarnwick::ast_json {", "",
               "enum class WriteRule : std::uint8_t { Always, OmitAbsent, OmitEmpty, OmitFalse, OmitTrue };",
               "enum class Tagging : std::uint8_t { External, Internal, Adjacent };",
               "// What an absent key (or array position) reads as.",
               "enum class Absence : std::uint8_t { Required, Optional, Default };",
               "// The default an absent field takes: its initial value (none, false, [], 0,",
               "// \"\"), false or true inside an option, or the enum value or unit alternative",
               "// numbered `named`.",
               "enum class Fill : std::uint8_t { Initial, False, True, Named };",
               "// The check of a number or character leaf, and its name in messages.",
               "enum class Scalar : std::uint8_t { None, U8, U16, U32, U64, Usize, I32, I64, Char };", "",
               "struct FieldFacts {",
               "  std::string_view key;",
               "  WriteRule rule = WriteRule::Always;",
               "  Absence absence = Absence::Required;",
               "  Fill fill = Fill::Initial;",
               "  std::uint16_t named = 0;",
               "  Scalar scalar = Scalar::None;",
               "  // The record name messages show for the field's value, where its type",
               "  // is a kind's copy of another record; empty: the record's own.",
               "  std::string_view type_name{};",
               "};", "",
               "// What a type does not specialise: no fields, external tagging, enum values",
               "// spelled as declared.",
               "struct PlainDefaults {",
               "  static constexpr const FieldFacts* kFields = nullptr;",
               "  static constexpr const std::uint8_t* kKeyOrder = nullptr;  // field positions by key",
               "  static constexpr Tagging kTagging = Tagging::External;",
               "  static constexpr std::string_view kTagKey{};",
               "  static constexpr std::string_view kContentKey{};",
               "  static constexpr std::string_view kTag{};",
               "  static constexpr const std::string_view* kNames = nullptr;",
               "  static constexpr bool kPositional = false;  // an alternative holding unnamed values",
               "};",
               "template <class T>",
               "struct PlainForm : PlainDefaults {};", ""]

        def scalar_of(t):
            while t.tag in ("opt", "list"):
                t = t.args[0]
            return scalar_names.get(t.name) if t.tag == "prim" else None

        def facts(f):
            fill, named = "Initial", 0
            if f.absence == "default":
                if f.default == "true":
                    fill = "True"
                elif f.default == "false" and f.type.tag == "opt":
                    fill = "False"
                elif f.default not in ("none", "false", "[]", "0", '""', "{}"):
                    d = cat.decls[f.type.name]
                    names = d.values if d.kind == "enum" else [a.name for a in d.alts]
                    fill, named = "Named", names.index(f.default)
            parts = [f'"{f.name}"', f"WriteRule::{rule_names[f.rule or 'always']}",
                     f"Absence::{f.absence.capitalize()}", f"Fill::{fill}", str(named),
                     f"Scalar::{scalar_of(f.type) or 'None'}",
                     f'"{f.message_type}"' if f.message_type else "{}"]
            defaults = [None, "WriteRule::Always", "Absence::Required", "Fill::Initial", "0", "Scalar::None", "{}"]
            while len(parts) > 1 and parts[-1] == defaults[len(parts) - 1]:
                parts.pop()
            return "{" + ", ".join(parts) + "}"

        def fact_lines(fields):
            if not fields:
                return []
            order = sorted(range(len(fields)), key=lambda i: fields[i].name.encode())
            lines = ["  static constexpr FieldFacts kFields[] = {"]
            lines += [f"      {facts(f)}," for f in fields]
            lines.append("  };")
            lines.append("  static constexpr std::uint8_t kKeyOrder[] = {" + ", ".join(map(str, order)) + "};")
            return lines

        for name in self.order:
            d = cat.decls[name]
            if d.kind == "record":
                out.append(f"template <> struct PlainForm<ast::{d.name}> : PlainDefaults {{")
                out.append(f'  static constexpr std::string_view kMessageName = "{d.message_name or d.name}";')
                out += fact_lines(d.fields)
                out.append("};")
            elif d.kind == "variant":
                tagging = d.tagging
                if tagging[0] != "external":
                    out.append(f"template <> struct PlainForm<ast::{d.name}> : PlainDefaults {{")
                    out.append(f"  static constexpr Tagging kTagging = Tagging::{tagging[0].capitalize()};")
                    out.append(f'  static constexpr std::string_view kTagKey = "{tagging[1]}";')
                    if tagging[0] == "adjacent":
                        out.append(f'  static constexpr std::string_view kContentKey = "{tagging[2]}";')
                    out.append("};")
                for a in d.alts:
                    tag = None if tagging[0] == "external" else (a.tag or snake_key(a.name))
                    if a.fields or tag:
                        out.append(f"template <> struct PlainForm<ast::{d.name}_{a.cpp_name}> : PlainDefaults {{")
                        if a.positional:
                            out.append("  static constexpr bool kPositional = true;")
                        if tag:
                            out.append(f'  static constexpr std::string_view kTag = "{tag}";')
                        out += fact_lines(a.fields)
                        out.append("};")
        for d in cat.emitted():
            if d.kind == "enum" and d.snake_values:
                names = ", ".join(f'"{snake_key(v)}"' for v in d.values)
                out += [f"template <> struct PlainForm<ast::{d.name}> : PlainDefaults {{",
                        f"  static constexpr std::string_view kNames[] = {{{names}}};", "};"]
        out += ["", "// The name of each kind's payload in reader messages: the record's, the",
                "// kind's own for a kind that copies a record's fields.",
                "inline constexpr std::string_view kPayloadNames[] = {"]
        for k in sorted(cat.kinds.values(), key=lambda k: k.number):
            label = cat.payload_name(k)
            out.append(f'    "{label}",')
        out += ["};", "static_assert(std::size(kPayloadNames) == kKindCount);"]
        out += ["", "}  // namespace tarnwick::ast_json", ""]
        return "\n".join(out)

    # ------------------------------------------- per-kind instantiation parts
    #
    # Tables with one entry per kind whose entries instantiate templates over
    # the kind's record (the kind operations, the plain-data readers and
    # writers, the test fixtures) are filled in parts, one file each, so that
    # they compile in parallel. The kinds are taken in family order and cut
    # into runs of about equal cost, so that a part includes few families and
    # the parts take about the same compile time.

    def type_weight(self, name: str) -> int:
        d = self.cat.decls[name]
        if d.kind == "record":
            return 1 + len(d.fields)
        if d.kind == "variant":
            return 1 + sum(1 + len(a.fields) for a in d.alts)
        return 1

    def kind_costs(self) -> dict:
        """The cost of instantiating a kind's templates: the weight of every
        type its record reaches, a type reached from several kinds shared
        among them (it is instantiated once per file)."""
        cat = self.cat
        uses = {}
        for d in cat.emitted():
            fields = d.fields if d.kind == "record" else [f for a in d.alts for f in a.fields]
            uses[d.name] = {n for f in fields for n in named_types(f.type)}

        def reach(root):
            seen, stack = {root}, [root]
            while stack:
                for n in uses.get(stack.pop(), ()):
                    if n not in seen:
                        seen.add(n)
                        stack.append(n)
            return seen

        reached = {k.number: (reach(self.record_name(k)) if k.storage == "record" else set())
                   for k in cat.kinds.values()}
        count = {}
        for types in reached.values():
            for t in types:
                count[t] = count.get(t, 0) + 1
        return {n: 1 + sum(self.type_weight(t) / count[t] for t in types) for n, types in reached.items()}

    @staticmethod
    def cut_runs(items: list, cost, parts: int) -> list:
        """`items` in order, cut into at most `parts` runs of about equal
        `cost` (none empty)."""
        parts = max(1, min(parts, len(items)))
        total = sum(cost(x) for x in items)
        out, run, cum = [], [], 0.0
        for i, x in enumerate(items):
            left = len(items) - i  # items not yet placed, this one included
            c = cost(x)
            # Close the run before this item when the item would take it
            # further past its share than it stays short of it, or when each
            # run left needs one of the items left.
            if run and len(out) < parts - 1 and (cum + c / 2 > total * (len(out) + 1) / parts
                                                  or left == parts - len(out) - 1):
                out.append(run)
                run = []
            run.append(x)
            cum += c
        out.append(run)
        return out

    def kind_parts(self, parts: int) -> list:
        kinds = sorted(self.cat.kinds.values(), key=lambda k: (self.families.index(self.kind_family[k.number]), k.number))
        costs = self.kind_costs()
        return self.cut_runs(kinds, lambda k: costs[k.number], parts)

    def part_includes(self, kinds) -> list:
        return [f'#include "{self.family_header(f)}"' for f in self.kind_record_families(kinds)]

    def ops_parts(self, parts: int) -> list:
        """The kinds' operation tables cut into parts, as `kind_parts`
        does; a record that costs more than half a part's share is cut
        into its `OPS_GROUPS` operation groups first, each an item of its
        own, so that no part is left with one large record alone. Each
        item is (kind, group), the group None for all of a kind's
        operations."""
        kinds = sorted(self.cat.kinds.values(), key=lambda k: (self.families.index(self.kind_family[k.number]), k.number))
        costs = self.kind_costs()
        share = sum(costs.values()) / max(1, parts)
        items = []
        for k in kinds:
            if k.storage == "record" and costs[k.number] > share / 2:
                items += [(k, g) for g in range(OPS_GROUPS)]
            else:
                items.append((k, None))

        # A group compiled apart instantiates again what the record reaches,
        # and a large record costs more than its weight says (its variants
        # and nested lists): each group is taken at the whole record's cost.
        def cost(item):
            return costs[item[0].number]

        return self.cut_runs(items, cost, parts)

    def emit_ops(self, items) -> str:
        kinds = list({k.number: k for k, _ in items}.values())
        out = [BANNER] + self.part_includes(kinds)
        out += ['#include "expressions/record_ops.h"', "", "namespace tarnwick::detail {", ""]
        groups = {}
        for k, g in items:
            groups.setdefault(k.number, set()).update(range(OPS_GROUPS) if g is None else {g})
        for k in sorted(kinds, key=lambda k: k.number):
            if k.storage != "record":
                continue
            here = groups[k.number]
            if len(here) < OPS_GROUPS:
                # A record cut into groups: the groups of this part are
                # instantiated here, the others in their own parts.
                # The part of group 0 holds the table row, with the others
                # declared.
                for g in range(OPS_GROUPS):
                    if g in here or 0 in here:
                        out.append(f"TW_RECORD_OPS_{g}({'' if g in here else 'extern'}, ast::{k.record})")
                if 0 not in here:
                    continue
            out.append(f"extern const KindOps kOps{k.number};")
            out.append(f"const KindOps kOps{k.number} = record_kind_ops<ast::{k.record}>();")
        out.append("")
        out.append("}  // namespace tarnwick::detail")
        out.append("")
        return "\n".join(out)

    @staticmethod
    def part_macro(name: str) -> str:
        return "TW_" + name.upper()

    def emit_part_list_h(self, name: str, parts: list) -> str:
        """`TW_<SET>_PARTS(X)` lists the part numbers, for the code that
        declares and calls the parts."""
        out = [BANNER, "#pragma once", ""]
        out.append(f"#define {self.part_macro(name)}_PARTS(X) " + " ".join(f"X({i})" for i in range(len(parts))))
        out.append("")
        return "\n".join(out)

    def emit_part_cpp(self, name: str, header: str, index: int, kinds) -> str:
        """One part: the families of its kinds, the set's header, and the
        set's `TW_<SET>_PART(index, kinds...)`, which defines the part."""
        out = [BANNER] + self.part_includes(kinds) + [f'#include "{header}"', ""]
        names = ", ".join(f"::tarnwick::Kind::{k.name}" for k in sorted(kinds, key=lambda k: k.number))
        out.append(f"{self.part_macro(name)}_PART({index}, {names})")
        out.append("")
        return "\n".join(out)

    # Sets over the types fields hold rather than over the kinds: templates
    # instantiated once per such type (the plain-data readers of nested
    # records), declared for every file in the set's list header and defined
    # in parts, so a per-kind part only calls them.

    def field_types(self) -> list:
        """The records and variants some field holds, in family order."""
        cat = self.cat
        held = set()
        for d in cat.emitted():
            fields = d.fields if d.kind == "record" else [f for a in d.alts for f in a.fields]
            for f in fields:
                for n in named_types(f.type):
                    t = cat.decls[n]
                    held.add(t.target if t.kind == "alias" else n)
        out = [d for d in cat.emitted() if d.name in held and d.kind in ("record", "variant")]
        return sorted(out, key=lambda d: self.families.index(self.family_of[d.name]))

    def type_parts(self, parts: int) -> list:
        """The field types cut into runs of about equal weight."""
        return self.cut_runs(self.field_types(), lambda d: self.type_weight(d.name), parts)

    def emit_type_list_h(self, name: str, parts: list) -> str:
        """`TW_<SET>_TYPES(X)` names every type of the set once."""
        out = [BANNER, "#pragma once", "", f"#define {self.part_macro(name)}_TYPES(X) \\"]
        out += [f"  X(::tarnwick::ast::{d.name}) \\" for part in parts for d in part]
        out += ["", ""]
        return "\n".join(out)

    def emit_type_part_cpp(self, name: str, header: str, types) -> str:
        """One part: the families of its types, the set's header, and one
        `TW_<SET>_TYPE(T)` line per type, which defines what the set holds
        for T."""
        fams = sorted({self.family_of[d.name] for d in types}, key=self.families.index)
        out = [BANNER] + [f'#include "{self.family_header(f)}"' for f in fams] + [f'#include "{header}"', ""]
        out += [f"{self.part_macro(name)}_TYPE(::tarnwick::ast::{d.name})" for d in types]
        out.append("")
        return "\n".join(out)

    def emit_ops_table(self) -> str:
        kinds = sorted(self.cat.kinds.values(), key=lambda k: k.number)
        out = [BANNER, '#include "expressions/record_ops.h"', "", "namespace tarnwick::detail {", ""]
        for k in kinds:
            if k.storage == "record":
                out.append(f"extern const KindOps kOps{k.number};")
        out.append("")
        out.append("const KindOps* const kKindOps[kKindCount] = {")
        for k in kinds:
            if k.storage == "record":
                out.append(f"    &kOps{k.number},  // {k.name}")
            elif k.storage == "unit":
                out.append(f"    &kUnitOps,  // {k.name}")
            else:
                out.append(f"    &kBoxedOps,  // {k.name}")
        out.append("};")
        out.append("")
        out.append("}  // namespace tarnwick::detail")
        out.append("")
        return "\n".join(out)


def under_list_only(t: TypeExpr, name: str) -> bool:
    """True when every occurrence of `name` in `t` is inside a list."""
    def walk(t, in_list):
        if t.tag == "named":
            return in_list if t.name == name else True
        return all(walk(a, in_list or t.tag == "list") for a in t.args)
    return walk(t, False)


BANNER = "// Generated by library/expressions/gen_nodes.py from library/expressions/catalogue/*.nodes.\n// Do not edit: change the catalogue or the generator."


def write_if_changed(path: str, text: str):
    try:
        with open(path, encoding="utf-8") as fh:
            if fh.read() == text:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as fh:
        fh.write(text)
    os.replace(tmp, path)


def main(argv):
    if len(argv) == 3 and argv[1] == "--check":
        try:
            cat = load(argv[2])
            Emitter(cat)
        except CatalogueError as e:
            print(e, file=sys.stderr)
            return 1
        fields = [f for d in cat.decls.values() if d.kind == "record" for f in d.fields]
        fields += [f for d in cat.decls.values() if d.kind == "variant" for a in d.alts if not a.positional
                   for f in a.fields]
        inferred = sum(1 for f in fields if not f.declared_absence)
        print(f"ok: {len(cat.kinds)} kinds, {len(cat.emitted())} types; "
              f"{inferred} of {len(fields)} fields take the absence rule their write rule implies")
        return 0
    global OPS_FILES
    args, part_sets, type_sets = [], [], []
    rest = argv[1:]
    while rest:
        a = rest.pop(0)
        if a == "--ops-files" and rest:
            OPS_FILES = int(rest.pop(0))
        elif a in ("--parts", "--type-parts") and rest:
            m = re.match(r"^([a-z_]+)=([0-9]+):([^:]+)$", rest.pop(0))
            if not m:
                print(f"{a} takes NAME=COUNT:HEADER", file=sys.stderr)
                return 2
            (part_sets if a == "--parts" else type_sets).append((m.group(1), int(m.group(2)), m.group(3)))
        else:
            args.append(a)
    if len(args) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    catalogue_dir, out_dir = args
    try:
        cat = load(catalogue_dir)
        em = Emitter(cat)
    except CatalogueError as e:
        print(e, file=sys.stderr)
        return 1
    base = os.path.join(out_dir, "expressions")
    os.makedirs(os.path.join(base, "nodes"), exist_ok=True)
    write_if_changed(os.path.join(base, "kinds.h"), em.emit_kinds_h())
    write_if_changed(os.path.join(base, "kinds.def"), em.emit_kinds_def())
    write_if_changed(os.path.join(base, "with_record.h"), em.emit_with_record_h())
    write_if_changed(os.path.join(base, "kind_traits.h"), em.emit_kind_traits_h())
    write_if_changed(os.path.join(base, "records_fwd.h"), em.emit_records_fwd_h())
    write_if_changed(os.path.join(base, "nodes.h"), em.emit_nodes_h())
    os.makedirs(os.path.join(base, "nodes", COMMON_GROUPS), exist_ok=True)
    for fam in em.families:
        write_if_changed(os.path.join(base, "nodes", f"{fam}.h"), em.emit_family_h(fam))
        if em.source_family(fam) == fam:
            write_if_changed(os.path.join(base, "nodes", f"{fam}.cpp"), em.emit_family_cpp(fam))
    write_if_changed(os.path.join(base, "kind_ops_table.cpp"), em.emit_ops_table())
    for i, items in enumerate(em.ops_parts(OPS_FILES)):
        write_if_changed(os.path.join(base, f"kind_ops_{i}.cpp"), em.emit_ops(items))
    if part_sets:
        os.makedirs(os.path.join(out_dir, "kind_parts"), exist_ok=True)
    for name, count, header in part_sets:
        parts = em.kind_parts(count)
        write_if_changed(os.path.join(out_dir, "kind_parts", f"{name}.h"), em.emit_part_list_h(name, parts))
        for i, kinds in enumerate(parts):
            write_if_changed(os.path.join(out_dir, "kind_parts", f"{name}_{i}.cpp"),
                             em.emit_part_cpp(name, header, i, kinds))
    for name, count, header in type_sets:
        os.makedirs(os.path.join(out_dir, "kind_parts"), exist_ok=True)
        parts = em.type_parts(count)
        write_if_changed(os.path.join(out_dir, "kind_parts", f"{name}.h"), em.emit_type_list_h(name, parts))
        for i, types in enumerate(parts):
            write_if_changed(os.path.join(out_dir, "kind_parts", f"{name}_{i}.cpp"),
                             em.emit_type_part_cpp(name, header, types))
    os.makedirs(os.path.join(out_dir, "ast_json"), exist_ok=True)
    write_if_changed(os.path.join(out_dir, "ast_json", "write_rules.h"), em.emit_write_rules_h())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
