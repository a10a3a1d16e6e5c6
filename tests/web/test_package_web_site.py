"""The site's packaging: texts filled from the facts, the facts module, names
with hashes that the imports follow, and nothing half-written on an error.

Run: python3 -m unittest tests/web/test_package_web_site.py (tests/web/run
runs it first; it needs rsvg-convert and brotli, as the packaging does).
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
import package_web_site as pkg  # noqa: E402

FACTS = {
    "version": "1.2.3", "session_key": "g_1", "session_file": "g_1_sessions.csv", "csv_columns": ["game", "status"],
    "csv_header": "game,status", "csv_line_end": "\r\n", "language": "ko", "bounce_ms": 700,
    "screen_width": 1440, "screen_height": 900, "palette": {"white": "#ffffff", "dark_gray": "#6a6e80"},
    "texts": {"page_title": "제목 <b>", "page_hint": "'따옴표' & \"큰따옴표\"", "page_empty": "기록 없음"},
    "game_title": "Larnivo", "game_subtitle": "부제",
}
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


class Package(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        root = self.tmp.name
        self.web = os.path.join(root, "web")
        self.module = os.path.join(root, "module")
        os.makedirs(os.path.join(self.web, "icons"))
        os.makedirs(self.module)
        files = {
            "index.html": '<html><head><title data-text="page_title"></title>'
                          '<link rel="stylesheet" href="facts.css"></head><body>'
                          '<script id="app-script" type="module" src="main.js" data-module="larnivo.js"></script>'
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
        for name in ("larnivo.js", "larnivo.wasm"):
            with open(os.path.join(self.module, name), "w") as f:
                f.write("x" * 2000 if name.endswith(".js") else "wasm")
        self.face = os.path.join(root, "face.ttf")
        with open(self.face, "wb") as f:
            f.write(b"\0" * 100)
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
        self.assertIn(f'src="{hashed["main.js"]}" data-module="{hashed["larnivo.js"]}" data-module-size="2000"', page)
        self.assertIn(f'href="{hashed["facts.css"]}"', page)
        self.assertIn("<title data-text=\"page_title\">제목 &lt;b&gt;</title>", page)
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
