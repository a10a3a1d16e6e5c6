"""The characters the browser build can show, read from the repository's
sources: what scripts/subset-web-font cuts the page's face down to, and what
scripts/split-web-face groups by title, so that the face is loaded title by
title. Both read the sources by the rules below, and only here.

`shown_characters(root)` gives {owner: characters}: the owner None holds the
characters of every source no single title owns (the engine, the shared
services, the titles' common files such as titles/series_texts.h, and the
page's own files); the owner "antonym" those of titles/antonym/ and so on.
A character may be in several owners' sets.
"""
import glob
import os

# Printable ASCII (numbers, the title, key names) and punctuation that page
# texts may use.
ALWAYS = {chr(c) for c in range(0x20, 0x7F)} | set("\u00a0\u00b7\u2013\u2014\u2018\u2019\u201c\u201d\u2026\u00d7")
# Sources read whole; a title's own folder is the folder under titles/.
PATTERNS = ["titles/*/*.h", "titles/*/*.cpp", "titles/*.h", "titles/*.cpp", "engine/*.h", "engine/*.cpp", "shared/*.h",
            "shared/*.cpp", "web/*.html", "web/*.js", "web/*.css", "web/*.tsv"]
# The titles' content tables: only the columns a player can see (the word or
# saying asked, its answer, its wrong answers). Comment lines, levels, fields,
# meanings for reviewers and the synonym title's relations (checked by its
# tests, never shown) would add a glyph for every character they hold, for
# nothing: about a tenth of the cut face.
CONTENT_TABLES = "titles/*/*.tsv"
SHOWN_COLUMNS = {"낱말", "답", "같은_분야_오답", "다른_분야_오답", "proverb", "answer", "same_category", "other_category"}
NEVER_SHOWN_TABLES = {"relations.tsv"}


class SourceError(Exception):
    pass


def owner_of(root, path):
    """The title whose own folder holds `path` (titles/<id>/...), or None."""
    parts = os.path.relpath(path, root).replace(os.sep, "/").split("/")
    return parts[1] if len(parts) == 3 and parts[0] == "titles" else None


def shown_text(path):
    """The fields of a content table a player can see, joined."""
    if os.path.basename(path) in NEVER_SHOWN_TABLES:
        return ""
    with open(path, encoding="utf-8-sig") as f:
        rows = [line.rstrip("\r\n") for line in f if line.strip() and not line.startswith("#")]
    if not rows:
        return ""
    header = [name.strip() for name in rows[0].split("\t")]
    shown = [i for i, name in enumerate(header) if name in SHOWN_COLUMNS]
    if not shown:
        raise SourceError(f"{path} has none of the columns a player sees ({', '.join(sorted(SHOWN_COLUMNS))}); "
                          "name them in scripts/lib/face_sources.py or list the table as never shown")
    return "\n".join(fields[i] for fields in (row.split("\t") for row in rows[1:]) for i in shown if i < len(fields))


def shown_characters(root):
    """{owner: set of characters} over the sources under `root` (see above),
    and the number of sources read whole."""
    sources = sorted(p for pattern in PATTERNS for p in glob.glob(os.path.join(root, pattern)))
    if not sources:
        raise SourceError(f"no sources under {root}")
    owners = {None: set(ALWAYS)}

    def add(path, text):
        owners.setdefault(owner_of(root, path), set()).update(ch for ch in text if ord(ch) > 0x7E and ch.isprintable())

    for path in sources:
        with open(path, encoding="utf-8") as f:
            add(path, f.read())
    for path in sorted(glob.glob(os.path.join(root, CONTENT_TABLES))):
        add(path, shown_text(path))
    return owners, len(sources)
