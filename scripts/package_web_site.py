#!/usr/bin/env python3
"""Puts the browser build's site together, ready for any static web server.

    package_web_site.py SITE_DIR MODULE_DIR WEB_DIR FACE FACTS_JSON [LICENSES_DIR [TABLES]]

    ESBUILD (environment) the bundler (default: tools/bundler's, which
                  `make web` installs with npm ci)

    SITE_DIR      the folder to write (replaced as a whole, never half-written);
                  the page's modules under their own names, with the facts
                  module, also go to SITE_DIR/../page for the tests to import
    MODULE_DIR    holds the linked larnivo.js and larnivo.wasm
    WEB_DIR       the page's sources (index.html, main.js and its modules,
                  style.css, sw.js, ...)
    FACE          the cut-down face (scripts/subset-web-font); served split in
                  WOFF2 files (scripts/split-web-face): fonts/
                  larnivo-gothic-page.woff2 with the characters of the page's
                  own texts, fonts/larnivo-gothic-title-<id>.woff2 with those
                  only one title after the first shows, and fonts/
                  larnivo-gothic-rest.woff2 with the others
    FACTS_JSON    what the game shares with the page (the build's page_facts
                  tool): session file, columns, language, press-bounce time,
                  screen size, palette and texts, and the titles the program
                  holds (each with its name, line, session key and file, texts)
    LICENSES_DIR  the faces' licences, served under licenses/
    TABLES        the content tables the game is built without, which the
                  page downloads before it first plays their title: lines
                  <title>:<name>=<file> (the build's downloaded_tables.txt);
                  each is served as content/<name>, named on the page
                  script's tag as data-table-<title>-<name's stem>

What it does:
  - writes the facts module (facts.js) and the palette's style sheet
    (facts.css) from FACTS_JSON; the module's TITLES lists the program's
    titles in their order (facts without "titles" hold one: the top-level
    keys, as "antonym"); texts of WEB_DIR/page_texts.tsv (key, text) fill
    the keys the facts' tables lack, in every title; then it fills the texts of index.html and of
    the manifest: an element written empty with data-text="key" gets the
    text of that key, an attribute data-text-NAME="key" sets the attribute
    NAME, a manifest value "@text:key" becomes the text; an unknown key
    stops the packaging;
  - splits the face in the page's part, the rest and a part for each title
    after the first with characters of its own (the characters of every
    text of the facts, of the page's own texts and of index.html go to the
    page's part, which the menu waits for; which title shows a character is
    read from the repository's sources), and names each title's part on
    the page's script tag (data-face-title-<id>);
  - checks that the face draws every character of every title's texts,
    names and lines (the face is cut down to the characters of the sources;
    a text from elsewhere would show in another face);
  - renders the icons the manifest and the page name from icons/icon.svg
    (rsvg-convert from Debian's librsvg2-bin);
  - joins the page's modules, from main.js down, into one minified
    main.js with esbuild (one request instead of one per module, and about
    a third fewer bytes);
  - gives every file a name with a hash of its content
    (larnivo.1a2b3c4d5e.wasm), so a server may let browsers keep them for a
    year, and rewrites the references in the page, the modules' imports, the
    style sheets and the manifest to match, each file renamed after the files
    it names; index.html, sw.js, manifest.webmanifest and licenses/ keep
    their names;
  - lets the browser fetch the page's module at once (a modulepreload
    link in index.html, and one for each module a file still imports);
  - writes the raw sizes of the module, the wasm and the face's parts
    into the page's script tag, for its progress bar (a compressed response
    does not say how many bytes it unpacks to), and each part's characters
    as a CSS unicode-range;
  - fills the service worker's version (the program's version number and a
    hash of every file) and list of files: one cache per version, so a new
    version replaces the old one as a whole;
  - writes gzip (-9) and brotli (-q 11, Debian's brotli) copies beside every
    compressible file of 1 KiB or more, kept only when smaller.
"""
import gzip
import hashlib
import html
import json
import os
import re
import shutil
import struct
import subprocess
import sys

UNHASHED = {"index.html", "sw.js", "manifest.webmanifest"}
REWRITTEN = (".html", ".css", ".js", ".webmanifest")
COMPRESSIBLE = (".html", ".js", ".css", ".wasm", ".ttf", ".svg", ".webmanifest", ".txt", ".json", ".tsv")
ICONS = {"icon-192.png": 192, "icon-512.png": 512, "apple-touch-icon.png": 180, "favicon-32.png": 32}
# The page's own texts (the title chooser's), read into the facts, not served.
PAGE_TEXTS = "page_texts.tsv"
# The page's entry module; every module it imports, directly or not, is
# joined into it.
ENTRY = "main.js"
REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ESBUILD = os.path.join(REPO, "tools", "bundler", "node_modules", ".bin", "esbuild")
SPLIT_FACE = os.path.join(REPO, "scripts", "split-web-face")
# The browsers the page is written for: ES modules, optional chaining.
BUNDLE_TARGET = "es2020"


class PackagingError(Exception):
    pass


def read_text(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def write_text(path, text):
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


# --- the facts -----------------------------------------------------------------

FACT_EXPORTS = (
    ("SESSION_KEY", "session_key"),
    ("SESSION_FILE", "session_file"),
    ("CSV_COLUMNS", "csv_columns"),
    ("CSV_HEADER", "csv_header"),
    ("CSV_LINE_END", "csv_line_end"),
    ("LANGUAGE", "language"),
    ("BOUNCE_MS", "bounce_ms"),
    ("TABLES_DIR", "tables_dir"),
    ("SCREEN_WIDTH", "screen_width"),
    ("SCREEN_HEIGHT", "screen_height"),
    ("PALETTE", "palette"),
    ("TEXTS", "texts"),
    ("GAME_TITLE", "game_title"),
    ("GAME_SUBTITLE", "game_subtitle"),
)


# The one title of facts that list none.
FIRST_TITLE = "antonym"
TITLE_FIELDS = ("id", "name", "line", "session_key", "session_file")


def with_page_texts(facts, page_texts):
    """The facts with `page_texts` (key -> text) under every key the top-level
    texts and each title's texts lack; the tables' own texts win."""
    facts = dict(facts)
    facts["texts"] = {**page_texts, **facts.get("texts", {})}
    if isinstance(facts.get("titles"), list):
        facts["titles"] = [{**t, "texts": {**page_texts, **t.get("texts", {})}} if isinstance(t, dict) else t
                           for t in facts["titles"]]
    return facts


def titles_of(facts):
    """The program's titles in their order, checked: each with an id, its name
    and line, session key and file, and texts holding every key of the
    top-level texts (the page looks any of them up in any title)."""
    listed = facts.get("titles")
    if listed is None:
        return [{"id": FIRST_TITLE, "name": facts["game_title"], "line": facts["game_subtitle"],
                 "session_key": facts["session_key"], "session_file": facts["session_file"],
                 "texts": facts["texts"]}]
    if not isinstance(listed, list) or not listed:
        raise PackagingError("the facts' titles are not a list of titles")
    titles, seen = [], set()
    for number, title in enumerate(listed, 1):
        if not isinstance(title, dict):
            raise PackagingError(f"title {number} of the facts is not an object")
        for field in TITLE_FIELDS:
            if not isinstance(title.get(field), str) or not title[field]:
                raise PackagingError(f"title {number} of the facts has no {field}")
        tid = title["id"]
        if not re.fullmatch(r"[a-z][a-z0-9_]*", tid):
            raise PackagingError(f"the title id \"{tid}\" is not a plain lower-case name")
        for field in ("id", "session_key", "session_file"):
            if (field, title[field]) in seen:
                raise PackagingError(f"two titles share the {field} \"{title[field]}\"")
            seen.add((field, title[field]))
        texts = title.get("texts")
        if not isinstance(texts, dict):
            raise PackagingError(f"the title \"{tid}\" has no texts")
        missing = sorted(k for k in facts["texts"] if k not in texts)
        if missing:
            raise PackagingError(f"the title \"{tid}\" lacks the texts " + ", ".join(missing))
        titles.append({field: title[field] for field in TITLE_FIELDS} | {"texts": texts})
    return titles


def json_value(value):
    return json.dumps(value, ensure_ascii=False, indent=None)


def facts_module(facts):
    """The ES module the page imports its shared facts from."""
    lines = ["// Written by the build from the game's own tables (tools/page_facts.cpp);",
             "// change the tables, not this file.",
             "const freeze = (value) => Object.freeze(value);"]
    for name, key in FACT_EXPORTS:
        if key not in facts:
            raise PackagingError(f"the facts lack {key}")
        value = json_value(facts[key])
        if isinstance(facts[key], (list, dict)):
            value = f"freeze({value})"
        lines.append(f"export const {name} = {value};")
    # Each title's texts are written as the top-level texts and the keys
    # where they differ: the titles share most of their texts.
    entries = []
    for title in titles_of(facts):
        own = {k: v for k, v in title["texts"].items() if facts["texts"].get(k) != v}
        fields = ", ".join(f"{field}: {json_value(title[field])}" for field in TITLE_FIELDS)
        entries.append(f"  freeze({{ {fields}, texts: freeze({{ ...TEXTS, ...{json_value(own)} }}) }}),")
    lines.append("export const TITLES = freeze([\n" + "\n".join(entries) + "\n]);")
    return "\n".join(lines) + "\n"


def read_page_texts(path):
    """The page's own texts table: UTF-8, tab-separated, `#` lines are
    comments, the first other line the header (key, text)."""
    if not os.path.isfile(path):
        return {}
    texts, header = {}, None
    for number, line in enumerate(read_text(path).splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split("\t")
        if header is None:
            header = fields
            if header != ["key", "text"]:
                raise PackagingError(f"{path}:{number}: the header is not \"key<TAB>text\"")
            continue
        if len(fields) != 2 or not fields[0] or not fields[1]:
            raise PackagingError(f"{path}:{number}: a line needs a key and a text, one tab apart")
        if fields[0] in texts:
            raise PackagingError(f"{path}:{number}: the key {fields[0]} comes twice")
        texts[fields[0]] = fields[1]
    return texts


def facts_style(facts):
    """The palette as custom properties, for the page's style sheets."""
    props = "".join(f"\n  --{name.replace('_', '-')}: {colour};" for name, colour in facts["palette"].items())
    return "/* Written by the build: the game's palette. */\n:root {" + props + "\n}\n"


def text_of(texts, key, where):
    if key not in texts:
        raise PackagingError(f"{where} names the text key \"{key}\", which no table has")
    return texts[key]


def fill_page_texts(page, texts):
    """Fills the elements and attributes of index.html that name a text key."""
    def element(match):
        tag, attrs, key, body = match.group(1), match.group(2), match.group(3), match.group(4)
        if body.strip():
            raise PackagingError(f"index.html: <{tag} data-text=\"{key}\"> is not empty: its text belongs in the tables")
        return f"<{tag}{attrs}>{html.escape(text_of(texts, key, 'index.html'), quote=False)}</{tag}>"

    page = re.sub(r'<([a-z][a-z0-9]*)(\s[^>]*?\bdata-text="([^"]+)"[^>]*)>(.*?)</\1>', element, page, flags=re.S)

    def attribute(match):
        name, key = match.group(1), match.group(2)
        value = html.escape(text_of(texts, key, "index.html"), quote=True)
        return f'{name}="{value}" {match.group(0)}'

    page = re.sub(r'\bdata-text-([a-z-]+)="([^"]+)"', attribute, page)
    left = re.search(r'\bdata-text\b(?!-)', page.replace('data-text="', ""))
    if left:
        raise PackagingError("index.html: a data-text element could not be filled (is it closed on its own?)")
    return page


def fill_manifest(manifest, texts):
    data = json.loads(manifest)

    def fill(value):
        if isinstance(value, str) and value.startswith("@text:"):
            return text_of(texts, value[len("@text:"):], "manifest.webmanifest")
        if isinstance(value, list):
            return [fill(v) for v in value]
        if isinstance(value, dict):
            return {k: fill(v) for k, v in value.items()}
        return value

    return json.dumps(fill(data), ensure_ascii=False, indent=2) + "\n"


# --- the face's characters ----------------------------------------------------

def face_characters(path):
    """The code points a TrueType face maps to glyphs: its Unicode cmap
    subtables of format 4 (the basic plane) and 12 (all planes)."""
    with open(path, "rb") as f:
        data = f.read()
    try:
        count = struct.unpack_from(">H", data, 4)[0]
        cmap = None
        for i in range(count):
            tag, _, offset, _ = struct.unpack_from(">4sIII", data, 12 + 16 * i)
            if tag == b"cmap":
                cmap = offset
        if cmap is None:
            raise PackagingError(f"the face {path} has no cmap table")
        chars = set()
        for i in range(struct.unpack_from(">H", data, cmap + 2)[0]):
            platform, encoding, offset = struct.unpack_from(">HHI", data, cmap + 4 + 8 * i)
            if (platform, encoding) not in ((0, 3), (0, 4), (3, 1), (3, 10)):
                continue
            table = cmap + offset
            form = struct.unpack_from(">H", data, table)[0]
            if form == 4:
                segments = struct.unpack_from(">H", data, table + 6)[0] // 2
                ends = struct.unpack_from(f">{segments}H", data, table + 14)
                starts = struct.unpack_from(f">{segments}H", data, table + 16 + 2 * segments)
                deltas = struct.unpack_from(f">{segments}h", data, table + 16 + 4 * segments)
                range_at = table + 16 + 6 * segments
                ranges = struct.unpack_from(f">{segments}H", data, range_at)
                for k in range(segments):
                    for code in range(starts[k], ends[k] + 1):
                        if code == 0xFFFF:
                            continue
                        if ranges[k] == 0:
                            glyph = (code + deltas[k]) & 0xFFFF
                        else:
                            at = range_at + 2 * k + ranges[k] + 2 * (code - starts[k])
                            glyph = struct.unpack_from(">H", data, at)[0]
                            glyph = (glyph + deltas[k]) & 0xFFFF if glyph else 0
                        if glyph:
                            chars.add(code)
            elif form == 12:
                groups = struct.unpack_from(">I", data, table + 12)[0]
                for k in range(groups):
                    first, last, glyph = struct.unpack_from(">III", data, table + 16 + 12 * k)
                    chars.update(range(first + (1 if glyph == 0 else 0), last + 1))
        return chars
    except struct.error:
        raise PackagingError(f"the face {path} is not a TrueType face that can be read")


def page_characters(facts, page):
    """Every character the page itself can show: the facts' texts, each
    title's name, line and texts (the page's own texts are among them), and
    index.html's."""
    chars = set(page)
    for value in facts.get("texts", {}).values():
        chars.update(str(value))
    for title in titles_of(facts):
        for value in [title["name"], title["line"], *title["texts"].values()]:
            chars.update(str(value))
    return "".join(sorted(c for c in chars if c.isprintable()))


def split_face(face, chars, out_dir, title_ids, sources):
    """The face in its parts (scripts/split-web-face) in out_dir, the
    characters of each title read from the sources under `sources`:
    {"page": {"file", "range"}, "rest": ..., "title-<id>": ...}."""
    listing = os.path.join(out_dir, "page-characters.txt")
    write_text(listing, chars)
    command = [SPLIT_FACE, "--sources", sources] + [a for tid in title_ids for a in ("--title", tid)]
    try:
        done = subprocess.run(command + [face, listing, out_dir], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True)
    finally:
        os.remove(listing)
    if done.returncode != 0:
        raise PackagingError(f"the face could not be split: {done.stderr.strip()}")
    parts = json.loads(done.stdout)
    allowed = {"page", "rest"} | {"title-" + tid for tid in title_ids[1:]}
    if not {"page", "rest"} <= set(parts) <= allowed:
        raise PackagingError(f"the face's split gave {sorted(parts)}, not the page's part, the rest and titles' parts")
    return parts


def name_title_parts(page, parts):
    """The page's script tag with each title's part of the face named
    (data-face-title-<id>="fonts/..."), for the page to ask for when it
    needs that title."""
    named = "".join(f' data-face-{name}="fonts/{part["file"]}"' for name, part in parts.items()
                    if name.startswith("title-"))
    page, count = re.subn(r'<script id="app-script"[^>]*(?=>)', lambda m: m.group(0) + named, page, count=1)
    if count != 1:
        raise PackagingError('index.html has no <script id="app-script">')
    return page


def check_glyphs(facts, chars):
    """Stops on a character of a title's texts, name or line that the face
    lacks, naming the text."""
    for title in titles_of(facts):
        named = {"name": title["name"], "line": title["line"], **title["texts"]}
        for key, value in named.items():
            missing = sorted({c for c in str(value) if c.isprintable() and c != " " and ord(c) not in chars})
            if missing:
                raise PackagingError(f"the face has no glyph for {''.join(missing)} of the title "
                                     f"\"{title['id']}\"'s text {key} (is its source among the face's sources?)")


# --- names with hashes ---------------------------------------------------------

def references(text, path, candidates):
    """The files of `candidates` that the text of `path` names."""
    base = os.path.dirname(path) or "."
    named = set()
    for other in candidates:
        if other == path:
            continue
        ref = os.path.relpath(other, base).replace(os.sep, "/")
        if re.search(r"(?<=[\"'(])(\./)?" + re.escape(ref) + r"(?=[\"')?#])", text):
            named.add(other)
    return named


def rename_order(stage, hashed):
    """The hashed files, each after every file it names (a file's hash then
    covers the final names of what it refers to)."""
    names = {}
    for path in hashed:
        if path.endswith(REWRITTEN):
            names[path] = references(read_text(os.path.join(stage, path)), path, hashed)
        else:
            names[path] = set()
    order, done, visiting = [], set(), set()

    def visit(path):
        if path in done:
            return
        if path in visiting:
            raise PackagingError(f"{path} names a file that names it back: no order of hashes fits")
        visiting.add(path)
        for other in sorted(names[path]):
            visit(other)
        visiting.discard(path)
        done.add(path)
        order.append(path)

    for path in sorted(hashed):
        visit(path)
    return order, names


def rewrite(stage, path, renamed):
    """Replaces the names of renamed files where the text quotes them."""
    if not path.endswith(REWRITTEN) or not renamed:
        return
    full = os.path.join(stage, path)
    text = read_text(full)
    base = os.path.dirname(path) or "."
    for old, new in renamed.items():
        # References are relative to the referring file's folder.
        old_ref = os.path.relpath(old, base).replace(os.sep, "/")
        new_ref = os.path.relpath(new, base).replace(os.sep, "/")
        text = re.sub(r"(?<=[\"'(])(\./)?" + re.escape(old_ref) + r"(?=[\"')?#])",
                      lambda m: (m.group(1) or "") + new_ref, text)
    write_text(full, text)


def static_imports(text, path, candidates):
    """The modules of `candidates` that the module at `path` imports at its
    start (import ... from "./x.js", import "./x.js"), not those it imports
    only when it needs them (import("./x.js"))."""
    base = os.path.dirname(path) or "."
    found = set()
    for ref in re.findall(r"""(?:\bfrom|\bimport)\s*["']([^"']+)["']""", text):
        target = os.path.normpath(os.path.join(base, ref)).replace(os.sep, "/")
        if target in candidates:
            found.add(target)
    return found


def module_closure(entry, names):
    """The entry module and every module it names, directly or not."""
    seen, todo = [], [entry]
    while todo:
        path = todo.pop()
        if path in seen:
            continue
        seen.append(path)
        todo.extend(sorted(p for p in names.get(path, ()) if p.endswith(".js")))
    return seen


def bundle(stage, esbuild):
    """Joins main.js and the modules it imports into one minified main.js;
    the joined modules leave the site. A module main.js imports only when it
    needs it (import("./x.js"): a view the menu opens) is joined with what
    it alone imports into a file of its own, and what both share into
    another, so that the page's first download holds only what it runs at
    once."""
    if not (os.path.isfile(esbuild) and os.access(esbuild, os.X_OK)):
        raise PackagingError(f"the bundler {esbuild} is missing (npm ci in tools/bundler; make web does it)")
    out, meta = ".joined", ENTRY + ".meta.json"
    result = subprocess.run([esbuild, ENTRY, "--bundle", "--splitting", "--minify", "--format=esm",
                             f"--target={BUNDLE_TARGET}", "--charset=utf8", "--log-level=warning",
                             f"--outdir={out}", "--entry-names=[name]", "--chunk-names=part-[hash]",
                             f"--metafile={meta}"],
                            cwd=stage, capture_output=True, text=True)
    if result.returncode != 0:
        raise PackagingError("the page's modules could not be joined:\n" + result.stderr.strip())
    # The inputs are named relative to the folder the bundler ran in.
    inputs = json.loads(read_text(os.path.join(stage, meta)))["inputs"]
    os.remove(os.path.join(stage, meta))
    for path in inputs:
        os.remove(os.path.join(stage, path))
    for name in sorted(os.listdir(os.path.join(stage, out))):
        os.replace(os.path.join(stage, out, name), os.path.join(stage, name))
    os.rmdir(os.path.join(stage, out))


def minify_module(path, esbuild):
    """The module's script minified once more: emscripten's output keeps the
    long names of its functions' locals, and renaming them makes it about an
    eighth smaller compressed (25 to 22 KB with brotli), which a slow link
    downloads before the game runs. Its top-level names, through which the
    page and the module reach each other, stay: esbuild renames nothing at
    the top of a script without a module format."""
    result = subprocess.run([esbuild, path, "--minify", "--charset=utf8", "--log-level=warning",
                             f"--outfile={path}", "--allow-overwrite"], capture_output=True, text=True)
    if result.returncode != 0:
        raise PackagingError("the module's script could not be minified:\n" + result.stderr.strip())


def read_tables(path):
    """The downloaded tables' list: [(title, name, file)]."""
    if not path:
        return []
    try:
        lines = read_text(path).splitlines()
    except OSError as e:
        raise PackagingError(f"cannot read the list of downloaded tables {path}: {e}")
    tables = []
    for line in lines:
        if not line.strip():
            continue
        match = re.fullmatch(r"([a-z][a-z0-9]*):([a-z0-9_]+\.tsv)=(.+)", line.strip())
        if not match:
            raise PackagingError(f"{path}: {line!r} is not <title>:<name>.tsv=<file>")
        tables.append(match.groups())
    return tables


def add_tables(stage, page, tables):
    """Copies each downloaded table to content/<name> and names it on the
    page script's tag (data-table-<title>-<stem>="content/<name>")."""
    os.makedirs(os.path.join(stage, "content"), exist_ok=True)
    attributes = ""
    for title, name, source in tables:
        if not os.path.isfile(source):
            raise PackagingError(f"the table {source} does not exist")
        shutil.copy2(source, os.path.join(stage, "content", name))
        attributes += f' data-table-{title}-{name[:-len(".tsv")].replace("_", "-")}="content/{name}"'
    page, count = re.subn(r'(<script\b[^>]*\bid="app-script")', lambda m: m.group(1) + attributes, page, count=1)
    if count != 1:
        raise PackagingError('index.html has no <script id="app-script"> to name the tables on')
    return page


def with_sizes(stage, page, ranges=None):
    """Adds the raw sizes of the files named by the page script's data-*
    attributes (data-module="larnivo.<hash>.js" data-module-size="..."),
    and, for a key in `ranges`, its unicode-range (data-face-page-range)."""
    ranges = ranges or {}

    def sizes(match):
        tag = match.group(0)
        extra = ""
        for key, value in re.findall(r'data-([a-z][a-z0-9_]*(?:-[a-z0-9_]+)*)="([^"]+)"', tag):
            target = os.path.join(stage, value)
            if os.path.isfile(target):
                extra += f' data-{key}-size="{os.path.getsize(target)}"'
            if key in ranges:
                extra += f' data-{key}-range="{ranges[key]}"'
        return tag[:-1] + extra + ">"

    page, count = re.subn(r'<script id="app-script"[^>]*>', sizes, page, count=1)
    if count != 1:
        raise PackagingError('index.html has no <script id="app-script">')
    return page


def compress(path):
    with open(path, "rb") as f:
        raw = f.read()
    with open(path + ".gz", "wb") as out:
        with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=out, mtime=0) as z:
            z.write(raw)
    subprocess.run(["brotli", "-q", "11", "-f", "-o", path + ".br", path], check=True)
    for copy in (path + ".gz", path + ".br"):
        if os.path.getsize(copy) >= len(raw):
            os.remove(copy)


def replace_dir(new, target):
    """Puts `new` in the place of `target` in one step."""
    old = target + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(target):
        os.rename(target, old)
    os.rename(new, target)
    shutil.rmtree(old, ignore_errors=True)


def package(site, module_dir, web_dir, face, facts_path, licenses, esbuild=ESBUILD, sources=REPO, tables=""):
    for tool, package_name in (("rsvg-convert", "librsvg2-bin"), ("brotli", "brotli")):
        if not shutil.which(tool):
            raise PackagingError(f"{tool} is missing (Debian package {package_name}; scripts/install-deps web)")
    try:
        facts = json.loads(read_text(facts_path))
    except (OSError, ValueError) as e:
        raise PackagingError(f"cannot read the page's facts {facts_path}: {e}")
    facts = with_page_texts(facts, read_page_texts(os.path.join(web_dir, PAGE_TEXTS)))
    texts = facts.get("texts", {})
    check_glyphs(facts, face_characters(face))

    stage = site + ".new"
    shutil.rmtree(stage, ignore_errors=True)
    shutil.copytree(web_dir, stage, ignore=shutil.ignore_patterns(PAGE_TEXTS))
    write_text(os.path.join(stage, "facts.js"), facts_module(facts))
    write_text(os.path.join(stage, "facts.css"), facts_style(facts))
    index = os.path.join(stage, "index.html")
    write_text(index, fill_page_texts(read_text(index), texts))
    # The page's comments are for its readers here: the site leaves them out
    # (about a fifth of the page's compressed bytes, which come first).
    write_text(index, re.sub(r"<!--.*?-->[ \t]*\n?", "", read_text(index), flags=re.S))
    downloaded = read_tables(tables)
    if downloaded:
        write_text(index, add_tables(stage, read_text(index), downloaded))
    manifest = os.path.join(stage, "manifest.webmanifest")
    if os.path.exists(manifest):
        write_text(manifest, fill_manifest(read_text(manifest), texts))

    # The page's modules under their own names, for the tests to import.
    page_copy = os.path.join(os.path.dirname(site), "page")
    page_stage = page_copy + ".new"
    shutil.rmtree(page_stage, ignore_errors=True)
    os.makedirs(page_stage)
    for name in sorted(os.listdir(stage)):
        if name.endswith(".js") and name != "sw.js":
            shutil.copy2(os.path.join(stage, name), os.path.join(page_stage, name))

    if os.path.isfile(os.path.join(stage, ENTRY)):
        bundle(stage, esbuild)

    for name in ("larnivo.js", "larnivo.wasm"):
        source = os.path.join(module_dir, name)
        if not os.path.isfile(source):
            raise PackagingError(f"{source} is missing (link the game first)")
        shutil.copy2(source, os.path.join(stage, name))
    minify_module(os.path.join(stage, "larnivo.js"), esbuild)
    fonts = os.path.join(stage, "fonts")
    os.makedirs(fonts, exist_ok=True)
    parts = split_face(face, page_characters(facts, read_text(index)), fonts,
                       [t["id"] for t in titles_of(facts)], sources)
    write_text(index, name_title_parts(read_text(index), parts))
    if licenses and os.path.isdir(licenses):
        shutil.copytree(licenses, os.path.join(stage, "licenses"))

    # Icons at the sizes browsers and launchers ask for, all from the one drawing.
    svg = os.path.join(stage, "icons", "icon.svg")
    for name, size in ICONS.items():
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), svg,
                        "-o", os.path.join(stage, "icons", name)], check=True)

    def rel(path):
        return os.path.relpath(path, stage).replace(os.sep, "/")

    files = sorted(rel(os.path.join(r, n)) for r, _, ns in os.walk(stage) for n in ns)
    hashed = [f for f in files if f not in UNHASHED and not f.startswith("licenses/")]
    order, names = rename_order(stage, hashed)
    # What the page's modules import at their start, for the preloads.
    starting = {path: static_imports(read_text(os.path.join(stage, path)), path, hashed)
                for path in hashed if path.endswith(".js")}
    renamed = {}
    for path in order:
        rewrite(stage, path, renamed)
        with open(os.path.join(stage, path), "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()[:10]
        stem, ext = os.path.splitext(path)
        new = f"{stem}.{digest}{ext}"
        os.rename(os.path.join(stage, path), os.path.join(stage, new))
        renamed[path] = new

    page = read_text(index)
    if ENTRY in hashed:
        preloads = "".join(f'<link rel="modulepreload" href="{renamed[m]}">\n'
                           for m in module_closure(ENTRY, starting))
        page, count = re.subn(r"(?=</head>)", lambda m: preloads, page, count=1)
        if count != 1:
            raise PackagingError("index.html has no </head>")
    write_text(index, page)
    for path in ("manifest.webmanifest", "index.html"):
        if os.path.exists(os.path.join(stage, path)):
            rewrite(stage, path, renamed)
    write_text(index, with_sizes(stage, read_text(index),
                                 {f"face-{name}": part["range"] for name, part in parts.items()}))

    # The service worker: its version names every file's content, so any
    # change makes a new version with a cache of its own.
    final = sorted(rel(os.path.join(r, n)) for r, _, ns in os.walk(stage) for n in ns)
    precached = [f for f in final if f != "sw.js"]
    version = hashlib.sha256()
    for path in precached:
        with open(os.path.join(stage, path), "rb") as f:
            version.update(path.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    sw = os.path.join(stage, "sw.js")
    text = read_text(sw)
    # The program's version number, then the hash: a new build of the same
    # version with other files is still a new cache.
    release = facts.get("version")
    if not isinstance(release, str) or not re.fullmatch(r"[0-9A-Za-z.+~-]+", release):
        raise PackagingError("the facts name no version of the program")
    worker_version = f"{release}-{version.hexdigest()[:16]}"
    text, n1 = re.subn(r"const VERSION = '[^']*';", f"const VERSION = '{worker_version}';", text, count=1)
    text, n2 = re.subn(r"const FILES = \[[^\]]*\];", lambda m: "const FILES = " + json.dumps(["./"] + precached) + ";",
                       text, count=1)
    if n1 != 1 or n2 != 1:
        raise PackagingError("sw.js lacks its VERSION or FILES line")
    write_text(sw, text)

    # Compressed copies beside the files, for servers that send them as they are.
    for path in final:
        full = os.path.join(stage, path)
        if path.endswith(COMPRESSIBLE) and os.path.getsize(full) >= 1024:
            compress(full)

    replace_dir(page_stage, page_copy)
    replace_dir(stage, site)
    return len(final), worker_version


def main(argv):
    if not 6 <= len(argv) <= 8:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    site, module_dir, web_dir, face, facts = (os.path.abspath(a) for a in argv[1:6])
    licenses = os.path.abspath(argv[6]) if len(argv) > 6 and argv[6] else ""
    tables = os.path.abspath(argv[7]) if len(argv) > 7 and argv[7] else ""
    try:
        count, version = package(site, module_dir, web_dir, face, facts, licenses,
                                 os.environ.get("ESBUILD") or ESBUILD, tables=tables)
    except PackagingError as e:
        print(f"package_web_site: {e}", file=sys.stderr)
        return 1
    print(f"package_web_site: {site}: {count} files, version {version}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
