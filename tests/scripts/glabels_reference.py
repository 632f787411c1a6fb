#!/usr/bin/env python3
"""gLabels' template database read on its own (Python's XML reader), as the
sheet database test's reference: one line a template, tab-separated:
name, kind, paper width and height, label width and height (mm), the grids
("nx ny x0 y0 dx dy" in mm, joined by ";"), the units its figures use, its
file. Kinds: sheet, roll, round, cd, elliptical; shadowed (a built-in's
maker and code); repeated (a name already read); unresolved (an equiv to
no part, or a paper no file names).
    glabels_reference.py FOLDER...
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET

UNITS = {"pt": 25.4 / 72, "": 25.4 / 72, "in": 25.4, "mm": 1.0, "cm": 10.0, "pc": 25.4 / 6}
# The built-ins' makers and codes (document/sheet_template.cpp).
BUILTIN_KEYS = {maker + code for maker in ("avery", "zweckform", "averyzweckform")
                for code in ("l7160", "l7163", "3474", "3651", "5160", "l7159", "l7161", "l7162", "l7173",
                             "l7651", "3490", "5161", "5163", "a43x7", "a42x7", "a43x8", "a44x10", "letter3x10")}


def key(text):
    return re.sub(r"[ \t_-]", "", text).lower()


def length(text, units):
    if text is None or not text.strip():
        return 0.0
    match = re.fullmatch(r"\s*([-+0-9.eE]+)\s*([a-z]*)\s*", text)
    units.add(match.group(2) or "pt")
    return float(match.group(1)) * UNITS[match.group(2)]


def local(element):
    return element.tag.split("}")[-1]


def main(folders):
    files = [f for folder in folders for f in sorted(glob.glob(os.path.join(folder, "*.xml")))]
    papers, templates = {}, []
    for path in files:
        root = ET.parse(path).getroot()
        for element in root:
            if local(element) == "Paper-size":
                papers.setdefault(element.get("id"), (length(element.get("width"), set()),
                                                      length(element.get("height"), set())))
            if local(element) == "Template":
                templates.append((path, element))
    papers.setdefault("A4", (210.0, 297.0))
    papers.setdefault("US-Letter", (215.9, 279.4))
    parts = {}
    for path, element in templates:
        parts.setdefault(key(element.get("brand") + element.get("part")), element)
    seen = set()
    for path, element in templates:
        name = element.get("brand") + " " + element.get("part")
        units, kind = set(), None
        if key(name) in seen:
            kind = "repeated"
        elif key(name) in BUILTIN_KEYS:
            kind = "shadowed"
        seen.add(key(name))
        source = element
        for _ in range(8):
            if not source.get("equiv"):
                break
            source = parts.get(key(source.get("brand") + source.get("equiv")))
            if source is None:
                break
        labels = [] if source is None or source.get("equiv") else [e for e in source if local(e).startswith("Label-")]
        if not labels:
            print("\t".join([name, kind or "unresolved", "", "", "", "", "", "", path]))
            continue
        label = labels[0]
        shape = local(label)
        if shape in ("Label-round", "Label-cd"):
            width = height = 2 * length(label.get("radius"), units)
        elif shape == "Label-continuous":
            width, height = length(label.get("width"), units), length(label.get("default_height") or label.get("min_height"), units)
        else:
            width, height = length(label.get("width"), units), length(label.get("height"), units)
        grids = []
        for layout in (e for e in label if local(e) == "Layout"):
            nx, ny = int(layout.get("nx")), int(layout.get("ny"))
            x0, y0 = length(layout.get("x0"), units), length(layout.get("y0"), units)
            dx, dy = length(layout.get("dx"), units), length(layout.get("dy"), units)
            grids.append((nx, ny, x0, y0, width if nx == 1 else dx, height if ny == 1 else dy))
        size = source.get("size") or "Other"
        if size in ("Other", "roll"):
            paper = (length(source.get("width"), units), length(source.get("height"), units))
        else:
            paper = papers.get(size)
        one_label = len(grids) == 1 and grids[0][:4] == (1, 1, 0.0, 0.0)
        if kind is None:
            if shape in ("Label-round", "Label-cd", "Label-ellipse"):
                kind = {"Label-round": "round", "Label-cd": "cd", "Label-ellipse": "elliptical"}[shape]
            elif shape == "Label-continuous" or size == "roll" or (
                    size == "Other" and one_label and abs(paper[0] - width) <= 0.01 and abs(paper[1] - height) <= 0.01):
                kind, paper = "roll", (width, height)
            elif paper is None:
                kind = "unresolved"
            else:
                kind = "sheet"
        paper = paper or (0, 0)
        print("\t".join([name, kind, "%.4f" % paper[0], "%.4f" % paper[1], "%.4f" % width, "%.4f" % height,
                         ";".join(" ".join("%g" % v if isinstance(v, int) else "%.4f" % v for v in g) for g in grids),
                         ",".join(sorted(units)), path]))


if __name__ == "__main__":
    main(sys.argv[1:])
