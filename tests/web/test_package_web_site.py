"""The site's packaging: texts filled from the facts, the facts module, names
with hashes that the imports follow, and nothing half-written on an error.

Run: python3 -m unittest tests/web/test_package_web_site.py (tests/web/run
runs it first; it needs rsvg-convert and brotli, as the packaging does).
"""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import package_web_site as pkg  # noqa: E402

FACTS = {
    "version": "1.2.3", "session_key": "g_1", "session_file": "g_1_sessions.csv", "csv_columns": ["game", "status"],
    "csv_header": "game,status", "csv_line_end": "\r\n", "language": "ko", "bounce_ms": 700, "tables_dir": "/content",
    "screen_width": 1440, "screen_height": 900, "palette": {"white": "#ffffff", "dark_gray": "#6a6e80"},
    "texts": {"page_title": "제목 <b>", "page_hint": "'따옴표' & \"큰따옴표\"", "page_empty": "기록 없음"},
    "game_title": "Larnivo", "game_subtitle": "부제",
}
def tiny_face(chars, form=12):
    """A TrueType file holding only a cmap table that maps `chars` (one
    subtable of format 4 or 12), as the packaging reads a face."""
    codes = sorted({ord(c) for c in chars})
    runs = []
    for code in codes:
        if runs and runs[-1][1] == code - 1:
            runs[-1][1] = code
        else:
            runs.append([code, code])
    if form == 12:
        glyph, groups = 1, b""
        for first, last in runs:
            groups += struct.pack(">III", first, last, glyph)
            glyph += last - first + 1
        sub = struct.pack(">HHIII", 12, 0, 16 + len(groups), 0, len(runs)) + groups
    else:
        segments = runs + [[0xFFFF, 0xFFFF]]
        glyph, deltas = 1, []
        for first, last in runs:
            deltas.append((glyph - first + 0x8000) % 0x10000 - 0x8000)
            glyph += last - first + 1
        deltas.append(1)
        n = len(segments)
        body = (struct.pack(f">{n}H", *[e for _, e in segments]) + b"\0\0"
                + struct.pack(f">{n}H", *[s for s, _ in segments]) + struct.pack(f">{n}h", *deltas)
                + struct.pack(f">{n}H", *([0] * n)))
        sub = struct.pack(">HHHHHHH", 4, 14 + len(body), 0, 2 * n, 0, 0, 0) + body
    cmap = struct.pack(">HH", 0, 1) + struct.pack(">HHI", 3, 10 if form == 12 else 1, 12) + sub
    return struct.pack(">IHHHH", 0x00010000, 1, 16, 0, 0) + struct.pack(">4sIII", b"cmap", 0, 28, len(cmap)) + cmap


# A real face cut to `chars` (and printable ASCII), for the packaging to
# split: Debian's interpreter with fontTools, as the build's cutter uses.
REAL_FACE = """
import sys
from fontTools import subset
options = subset.Options()
options.notdef_outline = True
options.drop_tables += ["TSI0", "TSI1", "TSI2", "TSI3", "TSI5"]
font = subset.load_font(sys.argv[1], options)
cutter = subset.Subsetter(options)
cutter.populate(text=sys.argv[3] + "".join(chr(c) for c in range(0x20, 0x7F)))
cutter.subset(font)
font.save(sys.argv[2])
"""
FULL_FACE = os.environ.get("LARNIVO_WEB_FACE_SOURCE", "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf")


def real_face(path, chars):
    subprocess.run(["/usr/bin/python3", "-c", REAL_FACE, FULL_FACE, path, chars], check=True)


# A module script as emscripten writes it: whitespace gone, local names long.
MODULE_SCRIPT = ("var Module=typeof Module!=\"undefined\"?Module:{};"
                 "function stringToUTF8(text){return String(text)}"
                 "function larnivo_canvas_open(steps){var countOfWholeSteps=steps*2;return countOfWholeSteps}"
                 "Module.ready=true;\n")
ICON = ('<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">'
        '<rect width="8" height="8" fill="#000"/></svg>')


class FillTexts(unittest.TestCase):
    def test_elements_and_attributes_get_their_texts_escaped(self):
        cases = [
            ('<title data-text="page_title"></title>', "<title data-text=\"page_title\">제목 &lt;b&gt;</title>"),
            ('<p class="x" data-text="page_hint"></p>',
             "<p class=\"x\" data-text=\"page_hint\">'따옴표' &amp; \"큰따옴표\"</p>"),
            ('<canvas data-text-aria-label="page_hint"></canvas>',
             '<canvas aria-label="&#x27;따옴표&#x27; &amp; &quot;큰따옴표&quot;" '
             'data-text-aria-label="page_hint"></canvas>'),
            ('<meta name="description" data-text-content="page_empty">',
             '<meta name="description" content="기록 없음" data-text-content="page_empty">'),
            ('<ul><li data-text="page_empty"></li><li data-text="page_title"></li></ul>',
             '<ul><li data-text="page_empty">기록 없음</li><li data-text="page_title">제목 &lt;b&gt;</li></ul>'),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(pkg.fill_page_texts(source, FACTS["texts"]), expected)

    def test_a_text_written_in_the_page_or_an_unknown_key_stops_the_packaging(self):
        for source in ('<p data-text="page_title">제목</p>',
                       '<p data-text="page_nowhere"></p>',
                       '<a data-text-title="page_nowhere"></a>'):
            with self.subTest(source=source), self.assertRaises(pkg.PackagingError):
                pkg.fill_page_texts(source, FACTS["texts"])

    def test_manifest_values_name_texts(self):
        manifest = json.dumps({"name": "@text:page_title", "lang": "ko", "icons": [{"src": "a.png"}]})
        filled = json.loads(pkg.fill_manifest(manifest, FACTS["texts"]))
        self.assertEqual(filled, {"name": "제목 <b>", "lang": "ko", "icons": [{"src": "a.png"}]})
        with self.assertRaises(pkg.PackagingError):
            pkg.fill_manifest(json.dumps({"name": "@text:page_nowhere"}), FACTS["texts"])


def facts_exports(facts, *names):
    """Runs the facts module written from `facts` in Node.js and gives the
    exports named."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "facts.js")
        with open(path, "w", encoding="utf-8") as f:
            f.write(pkg.facts_module(facts))
        script = ("const f = await import(process.argv[1]);"
                  "console.log(JSON.stringify(process.argv.slice(2).map((n) => f[n])));")
        out = subprocess.run(["node", "--input-type=module", "-e", script, path, *names],
                             check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def title(tid, number, **texts):
    return {"id": tid, "name": f"이름 {number}", "line": f"설명 {number}", "session_key": f"g_{number}",
            "session_file": f"g_{number}_sessions.csv", "texts": {**FACTS["texts"], **texts}}


class Titles(unittest.TestCase):
    def test_the_titles_in_their_order_each_with_its_own_texts(self):
        facts = {**FACTS, "titles": [title("antonym", 1), title("synonym", 2, page_title="비슷한말"),
                                     title("proverb", 3, page_empty="속담 기록 없음", page_more="더")]}
        titles, texts = facts_exports(facts, "TITLES", "TEXTS")
        self.assertEqual([t["id"] for t in titles], ["antonym", "synonym", "proverb"])
        self.assertEqual([(t["name"], t["line"], t["session_key"], t["session_file"]) for t in titles],
                         [(f"이름 {n}", f"설명 {n}", f"g_{n}", f"g_{n}_sessions.csv") for n in (1, 2, 3)])
        self.assertEqual(titles[0]["texts"], FACTS["texts"])
        self.assertEqual(titles[1]["texts"], {**FACTS["texts"], "page_title": "비슷한말"})
        self.assertEqual(titles[2]["texts"], {**FACTS["texts"], "page_empty": "속담 기록 없음", "page_more": "더"})
        self.assertEqual(texts, FACTS["texts"])

    def test_facts_without_titles_hold_one_title_of_the_top_level_keys(self):
        [titles] = facts_exports(FACTS, "TITLES")
        self.assertEqual(titles, [{"id": "antonym", "name": "Larnivo", "line": "부제", "session_key": "g_1",
                                   "session_file": "g_1_sessions.csv", "texts": FACTS["texts"]}])

    def test_the_titles_are_frozen(self):
        facts = {**FACTS, "titles": [title("antonym", 1), title("synonym", 2)]}
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "facts.js")
            with open(path, "w", encoding="utf-8") as f:
                f.write(pkg.facts_module(facts))
            script = ("const { TITLES } = await import(process.argv[1]);"
                      "console.log(JSON.stringify([Object.isFrozen(TITLES), Object.isFrozen(TITLES[1]),"
                      " Object.isFrozen(TITLES[1].texts)]));")
            out = subprocess.run(["node", "--input-type=module", "-e", script, path],
                                 check=True, capture_output=True, text=True).stdout
        self.assertEqual(json.loads(out), [True, True, True])

    def test_titles_that_do_not_fit_stop_the_packaging(self):
        lacking = title("synonym", 2)
        del lacking["texts"]["page_hint"]
        cases = {
            "not a list": {},
            "empty": [],
            "no name": [{**title("antonym", 1), "name": ""}],
            "no session file": [{k: v for k, v in title("antonym", 1).items() if k != "session_file"}],
            "a text missing": [title("antonym", 1), lacking],
            "the same id twice": [title("antonym", 1), {**title("synonym", 2), "id": "antonym"}],
            "the same file twice": [title("antonym", 1), {**title("synonym", 2), "session_file": "g_1_sessions.csv"}],
            "an id with markup": [title("<b>", 1)],
            "no texts": [{**title("antonym", 1), "texts": None}],
        }
        for name, titles in cases.items():
            with self.subTest(name), self.assertRaises(pkg.PackagingError):
                pkg.facts_module({**FACTS, "titles": titles})

    def test_the_page_texts_fill_only_the_keys_the_tables_lack(self):
        facts = {**FACTS, "titles": [title("antonym", 1), title("synonym", 2, page_chooser="고르기 2")]}
        filled = pkg.with_page_texts(facts, {"page_chooser": "고르기", "page_title": "덮지 않음"})
        self.assertEqual(filled["texts"]["page_chooser"], "고르기")
        self.assertEqual(filled["texts"]["page_title"], FACTS["texts"]["page_title"])
        self.assertEqual([t["texts"]["page_chooser"] for t in filled["titles"]], ["고르기", "고르기 2"])
        self.assertEqual(filled["titles"][1]["texts"]["page_title"], FACTS["texts"]["page_title"])
        self.assertNotIn("page_chooser", FACTS["texts"], "the facts given stay as they were")

    def test_the_page_texts_table(self):
        cases = [
            ("# a comment\nkey\ttext\n\n# another\npage_a\t가나\npage_b\t다 라?\n",
             {"page_a": "가나", "page_b": "다 라?"}),
            ("key\ttext\n", {}),
            ("name\ttext\npage_a\t가\n", None),
            ("key\ttext\npage_a\n", None),
            ("key\ttext\npage_a\t가\t나\n", None),
            ("key\ttext\npage_a\t가\npage_a\t나\n", None),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "page_texts.tsv")
            for text, expected in cases:
                with self.subTest(text=text):
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(text)
                    if expected is None:
                        with self.assertRaises(pkg.PackagingError):
                            pkg.read_page_texts(path)
                    else:
                        self.assertEqual(pkg.read_page_texts(path), expected)
        self.assertEqual(pkg.read_page_texts(os.path.join(HERE, "nowhere.tsv")), {})

    def test_the_repositorys_page_texts_read(self):
        texts = pkg.read_page_texts(os.path.join(HERE, "..", "..", "web", pkg.PAGE_TEXTS))
        for key in ("page_other_game", "page_chooser_title", "page_chooser_close"):
            self.assertIn(key, texts)


class Glyphs(unittest.TestCase):
    def test_the_faces_characters_are_read_from_its_cmap(self):
        chars = "Ab가나다라힣\u2026"
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "face.ttf")
            for form in (4, 12):
                with self.subTest(form=form):
                    with open(path, "wb") as f:
                        f.write(tiny_face(chars, form))
                    self.assertEqual(pkg.face_characters(path), {ord(c) for c in chars})
            with open(path, "wb") as f:
                f.write(b"\0" * 100)
            with self.assertRaises(pkg.PackagingError):
                pkg.face_characters(path)

    def test_a_character_the_face_lacks_stops_the_packaging_naming_its_text(self):
        chars = {ord(c) for c in "".join(FACTS["texts"].values()) + "Larnivo부제이름설명123"}
        pkg.check_glyphs({**FACTS, "titles": [title("antonym", 1), title("synonym", 2)]}, chars)
        cases = [
            ({**title("synonym", 2), "name": "속담"}, "name"),
            ({**title("synonym", 2), "line": "설명 칸"}, "line"),
            (title("synonym", 2, page_title="비슷한말"), "page_title"),
        ]
        for lacking, key in cases:
            with self.subTest(key=key):
                with self.assertRaisesRegex(pkg.PackagingError, f"synonym.*{key}"):
                    pkg.check_glyphs({**FACTS, "titles": [title("antonym", 1), lacking]}, chars)


class Package(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.web = os.path.join(root, "web")
        self.module = os.path.join(root, "module")
        os.makedirs(os.path.join(self.web, "icons"))
        os.makedirs(self.module)
        files = {
            "index.html": '<html><head><!-- A note for the readers of the page. --><title data-text="page_title"></title>'
                          '<link rel="stylesheet" href="facts.css"></head><body>'
                          '<script id="app-script" type="module" src="main.js" data-module="larnivo.js" '
                          'data-face-page="fonts/larnivo-gothic-page.woff2" data-face-rest="fonts/larnivo-gothic-rest.woff2">'
                          '</script>'
                          "</body></html>",
            "main.js": "import { draw } from './draw.js';\nimport { TEXTS } from './facts.js';\n"
                       "globalThis.seen?.push([draw().white, TEXTS.page_title]);\n",
            "draw.js": "import { PALETTE } from './facts.js';\nexport function draw() { return PALETTE; }\n",
            "sw.js": "const VERSION = 'dev';\nconst FILES = [];\n",
            "manifest.webmanifest": json.dumps({"name": "@text:page_title", "icons": [{"src": "icons/icon.svg"}]}),
            "icons/icon.svg": ICON,
        }
        for name, text in files.items():
            with open(os.path.join(self.web, name), "w", encoding="utf-8") as f:
                f.write(text)
        with open(os.path.join(self.module, "larnivo.js"), "w") as f:
            f.write(MODULE_SCRIPT)
        with open(os.path.join(self.module, "larnivo.wasm"), "w") as f:
            f.write("wasm")
        self.face = os.path.join(root, "face.ttf")
        real_face(self.face, "".join(FACTS["texts"].values()) + FACTS["game_title"] + FACTS["game_subtitle"] + "가나다")
        self.facts = os.path.join(root, "facts.json")
        with open(self.facts, "w", encoding="utf-8") as f:
            json.dump(FACTS, f, ensure_ascii=False)
        self.site = os.path.join(root, "out", "site")

    def tearDown(self):
        self.tmp.cleanup()

    def read(self, *parts):
        with open(os.path.join(*parts), encoding="utf-8") as f:
            return f.read()

    def hashed_names(self):
        return {re.sub(r"\.[0-9a-f]{10}\.", ".", n): n for n in os.listdir(self.site)
                if re.search(r"\.[0-9a-f]{10}\.", n)}

    def test_the_modules_are_joined_into_one_and_every_reference_follows_the_hashed_names(self):
        pkg.package(self.site, self.module, self.web, self.face, self.facts, "")
        hashed = self.hashed_names()
        for name in ("main.js", "facts.css", "larnivo.js", "larnivo.wasm", "icons/icon.svg"):
            self.assertIn(name, hashed if "/" not in name else {**hashed, **self.hashed_icons()})
        self.assertNotIn("draw.js", hashed)
        self.assertNotIn("facts.js", hashed)
        main = self.read(self.site, hashed["main.js"])
        self.assertNotIn("import", main)
        self.assertIn("#6a6e80", main)  # the palette from the facts, joined in
        self.assertIn("'따옴표' & ", main.replace('\\"', '"'))
        page = self.read(self.site, "index.html")
        self.assertIn(f'<link rel="modulepreload" href="{hashed["main.js"]}">', page)
        self.assertIn(f'src="{hashed["main.js"]}" data-module="{hashed["larnivo.js"]}"', page)
        module_size = os.path.getsize(os.path.join(self.site, hashed["larnivo.js"]))
        self.assertIn(f'data-module-size="{module_size}"', page)
        self.assertIn(f'href="{hashed["facts.css"]}"', page)
        self.assertIn("<title data-text=\"page_title\">제목 &lt;b&gt;</title>", page)
        self.assertNotIn("<!--", page)
        manifest = json.loads(self.read(self.site, "manifest.webmanifest"))
        self.assertEqual(manifest["name"], "제목 <b>")
        self.assertEqual(manifest["icons"][0]["src"], "icons/" + self.hashed_icons()["icons/icon.svg"])
        self.assertIn("--dark-gray: #6a6e80;", self.read(self.site, hashed["facts.css"]))
        worker = self.read(self.site, "sw.js")
        self.assertRegex(worker, r"const VERSION = '1\.2\.3-[0-9a-f]{16}';")
        files = json.loads(re.search(r"const FILES = (\[.*\]);", worker).group(1))
        # Every file but the worker itself and the compressed copies, which
        # a server sends in place of their originals.
        served = [n for n in self.all_files() if n != "sw.js" and not n.endswith((".br", ".gz"))]
        self.assertEqual(sorted(files), sorted(["./"] + served))

    def test_a_module_imported_when_needed_is_a_file_of_its_own_and_not_preloaded(self):
        with open(os.path.join(self.web, "main.js"), "a", encoding="utf-8") as f:
            f.write("globalThis.later = () => import('./later.js').then((m) => m.shown());\n")
        with open(os.path.join(self.web, "later.js"), "w", encoding="utf-8") as f:
            f.write("import { PALETTE } from './facts.js';\nexport const shown = () => 'nothing-at-start ' + PALETTE.white;\n")
        pkg.package(self.site, self.module, self.web, self.face, self.facts, "")
        scripts = {n: self.read(self.site, n) for n in os.listdir(self.site) if n.endswith(".js") and n != "sw.js"}
        main = scripts[self.hashed_names()["main.js"]]
        self.assertNotIn("nothing-at-start", main)
        later = [n for n, text in scripts.items() if "nothing-at-start" in text]
        self.assertEqual(len(later), 1)
        self.assertIn(later[0], main, "main.js imports it by its final name")
        page = self.read(self.site, "index.html")
        preloaded = re.findall(r'<link rel="modulepreload" href="([^"]+)">', page)
        self.assertIn(self.hashed_names()["main.js"], preloaded)
        self.assertNotIn(later[0], preloaded)
        # Every module main.js imports at its start is preloaded with it.
        for name in re.findall(r'from"\./([^"]+)"', main):
            self.assertIn(name, preloaded)

    def test_downloaded_tables_are_served_hashed_and_named_on_the_script_tag(self):
        table = os.path.join(self.tmp.name, "proverbs.tsv")
        with open(table, "w", encoding="utf-8") as f:
            f.write("# 속담 표\nproverb\tanswer\n가는 말이 ( ? ) 오는 말이 곱다\t고와야\n")
        listing = os.path.join(self.tmp.name, "tables.txt")
        with open(listing, "w", encoding="utf-8") as f:
            f.write(f"proverb:proverbs.tsv={table}\n\n")
        pkg.package(self.site, self.module, self.web, self.face, self.facts, "", tables=listing)
        served = [n for n in self.all_files() if n.startswith("content/") and n.endswith(".tsv")]
        self.assertEqual(len(served), 1)
        self.assertRegex(served[0], r"^content/proverbs\.[0-9a-f]{10}\.tsv$")
        self.assertEqual(self.read(self.site, served[0]), self.read(table))
        page = self.read(self.site, "index.html")
        self.assertIn(f'data-table-proverb-proverbs="{served[0]}"', page)
        self.assertIn(f'data-table-proverb-proverbs-size="{os.path.getsize(table)}"', page)
        worker = self.read(self.site, "sw.js")
        self.assertIn(served[0], json.loads(re.search(r"const FILES = (\[.*\]);", worker).group(1)))

    def test_a_malformed_list_of_downloaded_tables_stops_the_packaging(self):
        listing = os.path.join(self.tmp.name, "tables.txt")
        for line in ("proverbs.tsv=/x.tsv", "proverb:../x.tsv=/x.tsv", f"proverb:missing.tsv={self.tmp.name}/none.tsv"):
            with open(listing, "w", encoding="utf-8") as f:
                f.write(line + "\n")
            with self.assertRaises(pkg.PackagingError, msg=line):
                pkg.package(self.site, self.module, self.web, self.face, self.facts, "", tables=listing)
            self.assertFalse(os.path.exists(self.site), "nothing half-written")

    def test_the_module_script_is_minified_with_its_top_level_names_kept(self):
        pkg.package(self.site, self.module, self.web, self.face, self.facts, "")
        script = self.read(self.site, self.hashed_names()["larnivo.js"])
        self.assertLess(len(script), len(MODULE_SCRIPT))
        self.assertNotIn("countOfWholeSteps", script)
        # The page and the module's own glue reach these by name.
        for name in ("var Module", "function stringToUTF8(", "function larnivo_canvas_open("):
            self.assertIn(name, script)
        run = subprocess.run(["node", "-e", script + "\nconsole.log(larnivo_canvas_open(3), Module.ready);"],
                             capture_output=True, text=True, check=True)
        self.assertEqual(run.stdout.strip(), "6 true")

    def test_the_face_is_served_in_two_parts_named_on_the_script_tag_with_their_characters(self):
        pkg.package(self.site, self.module, self.web, self.face, self.facts, "")
        page = self.read(self.site, "index.html")
        fonts = os.listdir(os.path.join(self.site, "fonts"))
        ranges = {}
        for part in ("page", "rest"):
            name = next(n for n in fonts if re.fullmatch(rf"larnivo-gothic-{part}\.[0-9a-f]{{10}}\.woff2", n))
            self.assertIn(f'data-face-{part}="fonts/{name}"', page)
            size = os.path.getsize(os.path.join(self.site, "fonts", name))
            self.assertIn(f'data-face-{part}-size="{size}"', page)
            pieces = re.search(rf'data-face-{part}-range="([^"]+)"', page).group(1).split(",")
            ranges[part] = [tuple(int(h, 16) for h in p[2:].split("-")) for p in pieces]

        def claims(part, ch):
            return any(r[0] <= ord(ch) <= r[-1] for r in ranges[part])

        # The texts' characters are the page's; the face's others the rest's.
        for ch in "제목기록없음부제A":
            self.assertTrue(claims("page", ch) and not claims("rest", ch), ch)
        for ch in "가나다":
            self.assertTrue(claims("rest", ch) and not claims("page", ch), ch)

    def test_each_later_title_gets_a_part_of_its_own_characters_and_the_first_shares_the_rest(self):
        # The sources: 가 the engine's, 나 the first title's and the second's,
        # 다 the second's alone; 라 in no source. The titles' names and lines
        # are the page's.
        sources = os.path.join(self.tmp.name, "sources")
        for path, text in (("engine/e.cpp", "가"), ("titles/first/a.h", "나"), ("titles/second/s.h", "// 다나"),
                           ("titles/second/items.tsv", "# 사\nanswer\tmeaning\n바\t아\n")):
            os.makedirs(os.path.dirname(os.path.join(sources, path)), exist_ok=True)
            with open(os.path.join(sources, path), "w", encoding="utf-8") as f:
                f.write(text)
        titles = [{"id": tid, "name": name, "line": "줄", "session_key": "k_" + tid, "session_file": tid + ".csv",
                   "texts": FACTS["texts"]} for tid, name in (("first", "처음"), ("second", "둘째"))]
        with open(self.facts, "w", encoding="utf-8") as f:
            json.dump({**FACTS, "titles": titles}, f, ensure_ascii=False)
        real_face(self.face, "".join(FACTS["texts"].values()) + "처음둘째줄" + "가나다라바사아")
        pkg.package(self.site, self.module, self.web, self.face, self.facts, "", sources=sources)
        page = self.read(self.site, "index.html")
        fonts = os.listdir(os.path.join(self.site, "fonts"))
        self.assertEqual(sorted(re.sub(r"\.[0-9a-f]{10}\.", ".", n) for n in fonts),
                         ["larnivo-gothic-page.woff2", "larnivo-gothic-rest.woff2", "larnivo-gothic-title-second.woff2"])
        ranges = {}
        for part in ("page", "rest", "title-second"):
            name = next(n for n in fonts if n.startswith(f"larnivo-gothic-{part}."))
            self.assertIn(f'data-face-{part}="fonts/{name}"', page)
            self.assertIn(f'data-face-{part}-size="{os.path.getsize(os.path.join(self.site, "fonts", name))}"', page)
            pieces = re.search(rf'data-face-{part}-range="([^"]+)"', page).group(1).split(",")
            ranges[part] = [tuple(int(h, 16) for h in p[2:].split("-")) for p in pieces]
        # The shown column of a title's table is its own; its comments and
        # other columns are nobody's.
        owner = {"처": "page", "줄": "page", "가": "rest", "나": "rest", "라": "rest", "다": "title-second",
                 "바": "title-second", "사": "rest", "아": "rest"}
        for ch, part in owner.items():
            claimed = [p for p, r in ranges.items() if any(a[0] <= ord(ch) <= a[-1] for a in r)]
            self.assertEqual(claimed, [part], ch)
        worker = self.read(self.site, "sw.js")
        self.assertIn("fonts/" + next(n for n in fonts if "title-second" in n), worker)

    def hashed_icons(self):
        return {"icons/" + re.sub(r"\.[0-9a-f]{10}\.", ".", n): n for n in os.listdir(os.path.join(self.site, "icons"))}

    def test_the_joined_page_runs_as_its_modules_do(self):
        pkg.package(self.site, self.module, self.web, self.face, self.facts, "")
        main = os.path.join(self.site, self.hashed_names()["main.js"])
        script = ("globalThis.seen = [];"
                  "await import(process.argv[1]);"
                  "console.log(JSON.stringify(globalThis.seen));")
        out = subprocess.run(["node", "--input-type=module", "-e", script, main],
                             check=True, capture_output=True, text=True).stdout
        self.assertEqual(json.loads(out), [["#ffffff", "제목 <b>"]])

    def all_files(self):
        return [os.path.relpath(os.path.join(r, n), self.site).replace(os.sep, "/")
                for r, _, ns in os.walk(self.site) for n in ns]

    def test_the_unhashed_page_exports_the_facts_to_node(self):
        pkg.package(self.site, self.module, self.web, self.face, self.facts, "")
        page = os.path.join(os.path.dirname(self.site), "page")
        self.assertEqual(sorted(os.listdir(page)), ["draw.js", "facts.js", "main.js"])
        script = ("const f = await import(process.argv[1]);"
                  "console.log(JSON.stringify([f.SESSION_FILE, f.CSV_LINE_END, f.BOUNCE_MS, f.TEXTS.page_hint,"
                  " Object.isFrozen(f.TEXTS), Object.isFrozen(f.CSV_COLUMNS)]));")
        out = subprocess.run(["node", "--input-type=module", "-e", script, os.path.join(page, "facts.js")],
                             check=True, capture_output=True, text=True).stdout
        self.assertEqual(json.loads(out), ["g_1_sessions.csv", "\r\n", 700, FACTS["texts"]["page_hint"], True, True])

    def test_the_page_texts_go_into_the_facts_not_into_the_site(self):
        with open(os.path.join(self.web, pkg.PAGE_TEXTS), "w", encoding="utf-8") as f:
            f.write("key\ttext\npage_chooser\t무엇을 할까요?\n")
        # The face cut from the sources lacks these characters: the
        # packaging says so.
        with self.assertRaisesRegex(pkg.PackagingError, "page_chooser"):
            pkg.package(self.site, self.module, self.web, self.face, self.facts, "")
        real_face(self.face, "".join(FACTS["texts"].values()) + "Larnivo부제무엇을 할까요?가나다")
        pkg.package(self.site, self.module, self.web, self.face, self.facts, "")
        self.assertFalse([n for n in self.all_files() if "page_texts" in n])
        page = os.path.join(os.path.dirname(self.site), "page", "facts.js")
        script = ("const f = await import(process.argv[1]);"
                  "console.log(JSON.stringify([f.TEXTS.page_chooser, f.TITLES[0].texts.page_chooser]));")
        out = subprocess.run(["node", "--input-type=module", "-e", script, page],
                             check=True, capture_output=True, text=True).stdout
        self.assertEqual(json.loads(out), ["무엇을 할까요?", "무엇을 할까요?"])

    def test_a_failure_leaves_the_last_site_as_it_was(self):
        pkg.package(self.site, self.module, self.web, self.face, self.facts, "")
        before = sorted(self.all_files())
        broken = [("draw.js", "import { x } from './nowhere.js';\n"),
                  ("index.html", '<p data-text="page_nowhere"></p>')]
        for name, text in broken:
            with self.subTest(name=name):
                path = os.path.join(self.web, name)
                kept = self.read(path)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
                with self.assertRaises(pkg.PackagingError):
                    pkg.package(self.site, self.module, self.web, self.face, self.facts, "")
                self.assertEqual(sorted(self.all_files()), before)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(kept)


if __name__ == "__main__":
    unittest.main()
