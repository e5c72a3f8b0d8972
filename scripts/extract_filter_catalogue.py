#!/usr/bin/env python3
"""Extracts the filter set-up tables of the design documents into tab-separated
fixtures, so that the catalogue tables in src/filterui/ can be checked against them.

  scripts/extract_filter_catalogue.py [DOCS_DIR] [OUT_DIR]
  scripts/extract_filter_catalogue.py --check [DOCS_DIR]

--check extracts into a temporary folder and compares with the committed fixtures:
exit 0 when they agree, 1 when they differ, 77 (skipped) when DOCS_DIR is missing.

DOCS_DIR is the folder of the design documents (default: the one named by
TL_DESIGN_DOCS); each table is taken from the document whose heading names it; OUT_DIR defaults to tests/fixtures/filter_catalogue. Every
line written ends with the line number of the document line it came from.

Written:
  entries.tsv   key, caption, widthTwips, heightTwips, hasCenter, line
  rows.tsv      key, slot, label, unit, min, max, min32, max32, setting, default, fill,
                x, y, line   (slot "angle" for the angle panel, "dot" for the dot radius)
  further_keys.tsv   key, caption, widthTwips, heightTwips, shows, operation, line
  further_rows.tsv   key, slot, label, unit, min, max, setting, default, fill, line
  run_table.tsv, stored_table.tsv, factory_table.tsv
                the cells of every table row of the running, stored-values and reset
                sections, cleaned of quotes and marks, then the line
"""
import os
import re
import sys

FORM = "<form>"  # keep the designed caption or range

FAMILY_TITLES = [
    "Blur filter set-up", "Distortion filter set-up I", "Distortion filter set-up II",
    "Stylize filter set-up", "Render filter set-up", "Artistic filter set-up",
    "Noise filter set-up", "Texture filter set-up", "Sharpen filter set-up",
    "Pixelate filter set-up", "Sketch filter set-up",
]
FURTHER_TITLE = "Set-up of the further filter keys"
RUN_TITLE = "Running a filter"
STORED_TITLE = "Stored filter parameters"
RESET_TITLE = "Resetting filter parameters"

BLOCK = re.compile(r"^\*\*`(\w+)`\*\* — caption \"([^\"]*)\"")
DIALOG = re.compile(r"Dialog (\d+) × (\d+) twips")
PLACE = re.compile(r"`(\w+\(\d+\)|\w+)` (?:at )?\((\d+), (\d+)\)")
RANGE = re.compile(r"(-?\d+) (?:to|…) (-?\d+)")
TEXT_FIRST = ("filled through the text box", "text first", "value order reversed")
SLOTS = {"PicSlider(0)": "0", "PicSlider(1)": "1", "PicSlider(2)": "2", "PicPanel(0)": "angle",
         "PicPanel(12)": "dot"}


def clean(cell):
    cell = cell.strip().replace("\u2212", "-")
    cell = re.sub(r"^\*(.*)\*$", r"\1", cell)
    if cell in ("as the form", "*as the form*"):
        return FORM
    if cell in ("empty", "*empty*", "none"):
        return ""
    if len(cell) >= 2 and cell[0] == cell[-1] and cell[0] in "\"`":
        cell = cell[1:-1]
    return cell


def cells(line):
    return [c for c in line.strip().strip("|").split("|")]


def section(lines, title):
    """(first, last) line indexes of the section whose heading ends with the title."""
    start = next(i for i, l in enumerate(lines) if l.startswith("# ") and l.rstrip().endswith(": " + title))
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("# ")), len(lines))
    return start, end


def table_rows(lines, first, last):
    for i in range(first, last):
        line = lines[i]
        if line.startswith("|") and not re.match(r"^\|[-| ]+\|$", line.strip()):
            yield i + 1, [clean(c) for c in cells(line)]


def parse_range(cell):
    m = RANGE.search(cell)
    return (m.group(1), m.group(2)) if m else (FORM, FORM)


def family_blocks(lines):
    for title in FAMILY_TITLES:
        first, last = section(lines, title)
        starts = [i for i in range(first, last) if BLOCK.match(lines[i])]
        for n, s in enumerate(starts):
            e = starts[n + 1] if n + 1 < len(starts) else last
            yield s, e


def extract_family(lines):
    entries, rows, layouts = [], [], {}
    for s, e in family_blocks(lines):
        key, caption = BLOCK.match(lines[s]).groups()
        body = lines[s:e]
        text = "\n".join(body)
        size = DIALOG.search(text)
        centre = "yes" if re.search(r"Centre: yes", text) else "no"
        entries.append([key, caption, size.group(1), size.group(2), centre, str(s + 1)])
        places = {}
        for l in body:
            if re.match(r"^(- )?Layout:", l):
                places.update({c: (x, y) for c, x, y in PLACE.findall(l)})
        same_as = re.search(r"as for `(\w+)`", text)
        layouts[key] = (places, same_as.group(1) if same_as and not places else None)
        header = None
        for number, c in table_rows(lines, s, e):
            if c[0] == "Row":
                header = c
                continue
            if header is None or c[0] not in SLOTS:
                continue
            label, unit, rng, rng32, setting, default, notes = (c + [""] * 8)[1:8]
            lo, hi = parse_range(rng)
            lo32, hi32 = (lo, hi) if rng32 in ("same", "") else parse_range(rng32)
            fill = "T" if any(t in notes.lower() for t in TEXT_FIRST) else "S"
            rows.append([key, SLOTS[c[0]], label, unit, lo, hi, lo32, hi32, setting, default, fill, c[0], str(number)])
    # Places last, when every block's own layout is known.
    out = []
    for r in rows:
        places, same_as = layouts[r[0]]
        if same_as:
            places = layouts[same_as][0]
        x, y = places.get(r[11], ("", ""))
        out.append(r[:11] + [x, y, r[12]])
    return entries, out


def extract_further(lines):
    first, last = section(lines, FURTHER_TITLE)
    keys, rows = [], []
    for number, c in table_rows(lines, first, last):
        if len(c) == 5 and (m := re.match(r"(\d+) × (\d+)", c[2])):
            keys.append([c[0], c[1], m.group(1), m.group(2), c[3], c[4], str(number)])
        elif len(c) == 8 and c[1].isdigit():
            lo, hi = parse_range(c[4])
            for k in re.findall(r"\"(\w+)\"", lines[number - 1].split("|")[1]) or [c[0]]:
                rows.append([k, c[1], c[2], c[3], lo, hi, c[5], c[6], c[7], str(number)])
    return keys, rows


def dump_tables(lines, title):
    first, last = section(lines, title)
    return [c + [str(n)] for n, c in table_rows(lines, first, last)]


def write(path, rows):
    with open(path, "w", encoding="utf-8") as f:
        for r in rows:
            f.write("\t".join(x.replace("\t", " ") for x in r) + "\n")


def check(docs, fixtures):
    import filecmp
    import tempfile
    if not docs or find_documents(docs) is None:
        print("skipped: no documents in " + str(docs))
        return 77
    with tempfile.TemporaryDirectory() as tmp:
        extract(docs, tmp)
        differ = [n for n in sorted(os.listdir(tmp))
                  if not filecmp.cmp(os.path.join(tmp, n), os.path.join(fixtures, n), shallow=False)]
    for name in differ:
        print("differs: " + name)
    return 1 if differ else 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    fixtures = os.path.join(here, "..", "tests", "fixtures", "filter_catalogue")
    default_docs = os.environ.get("TL_DESIGN_DOCS", "")
    if args and args[0] == "--check":
        sys.exit(check(args[1] if len(args) > 1 else default_docs, fixtures))
    extract(args[0] if args else default_docs, args[1] if len(args) > 1 else fixtures)


SETUP_FRAME_TITLE = "Filter dialog set-up frame"


def find_documents(docs):
    """The documents holding the run table, the family entries and the further keys, each
    known by a heading that names it; None when the folder lacks one of them."""
    if not os.path.isdir(docs):
        return None
    texts = []
    for name in sorted(os.listdir(docs)):
        if name.endswith(".md"):
            with open(os.path.join(docs, name), encoding="utf-8") as f:
                texts.append(f.read().split("\n"))
    def holding(title):
        return next((t for t in texts if any(l.startswith("# ") and l.rstrip().endswith(": " + title) for l in t)), None)
    found = holding(RUN_TITLE), holding(SETUP_FRAME_TITLE), holding(FURTHER_TITLE)
    return None if None in found else found


def extract(docs, out):
    found = find_documents(docs)
    if found is None:
        sys.exit("no design documents in " + str(docs))
    p5, p6, p7 = found
    os.makedirs(out, exist_ok=True)
    entries, rows = extract_family(p6)
    keys, further = extract_further(p7)
    write(os.path.join(out, "entries.tsv"), entries)
    write(os.path.join(out, "rows.tsv"), rows)
    write(os.path.join(out, "further_keys.tsv"), keys)
    write(os.path.join(out, "further_rows.tsv"), further)
    write(os.path.join(out, "run_table.tsv"), dump_tables(p5, RUN_TITLE))
    write(os.path.join(out, "stored_table.tsv"), dump_tables(p5, STORED_TITLE))
    write(os.path.join(out, "factory_table.tsv"), dump_tables(p5, RESET_TITLE))
    text_first = sum(1 for r in rows if r[10] == "T")
    print("%d entries, %d rows (%d text first), %d further keys, %d further rows"
          % (len(entries), len(rows), text_first, len(keys), len(further)))


if __name__ == "__main__":
    main()
