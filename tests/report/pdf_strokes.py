#!/usr/bin/python3
"""Reads the strokes of a PDF's pages, independent of the writer: decompresses every content
stream and follows its graphics state (q/Q, cm, w, J, d) and paths (m, l, re, h) to each stroke.
Prints JSON: one object per stroke with its width, cap (0 butt, 1 round, 2 square), dash array
and segments [x1, y1, x2, y2] in page units (points)."""
import json
import re
import sys
import zlib

data = open(sys.argv[1], "rb").read()
TOKEN = re.compile(rb"\[[^\]]*\]|<[^>]*>|\((?:\\.|[^\\)])*\)|/[^\s/\[\]<>()]+|[^\s\[\]<>()/]+")
strokes = []


def multiply(a, b):
    return [a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
            a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
            a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]]


for match in re.finditer(rb"stream\r?\n(.*?)endstream", data, re.S):
    try:
        content = zlib.decompress(match.group(1))
    except zlib.error:
        continue
    state = {"ctm": [1, 0, 0, 1, 0, 0], "w": 1.0, "J": 0, "d": []}
    stack, operands, path, start, here = [], [], [], None, None

    def point(x, y):
        m = state["ctm"]
        return [x * m[0] + y * m[2] + m[4], x * m[1] + y * m[3] + m[5]]

    for token in TOKEN.findall(content):
        text = token.decode("latin1")
        if re.fullmatch(r"[-+]?[\d.]+", text) or text[0] in "[(</":
            operands.append(text)
            continue
        op = text
        if op == "q":
            stack.append(dict(state))
        elif op == "Q" and stack:
            state = stack.pop()
        elif op == "cm":
            state["ctm"] = multiply([float(v) for v in operands[-6:]], state["ctm"])
        elif op == "w":
            state["w"] = float(operands[-1])
        elif op == "J":
            state["J"] = int(operands[-1])
        elif op == "d":
            state["d"] = [float(v) for v in operands[-2].strip("[]").split()]
        elif op == "m":
            here = start = point(float(operands[-2]), float(operands[-1]))
        elif op == "l":
            to = point(float(operands[-2]), float(operands[-1]))
            path.append(here + to)
            here = to
        elif op == "re":
            x, y, w, h = (float(v) for v in operands[-4:])
            corners = [point(x, y), point(x + w, y), point(x + w, y + h), point(x, y + h)]
            for i in range(4):
                path.append(corners[i] + corners[(i + 1) % 4])
        elif op == "h" and start is not None and here != start:
            path.append(here + start)
            here = start
        elif op in ("S", "s", "B", "B*", "b", "b*", "f", "f*", "F", "n"):
            if op in ("s", "b", "b*") and start is not None and here != start:
                path.append(here + start)
            if op not in ("f", "f*", "F", "n"):
                scale = (abs(state["ctm"][0]) + abs(state["ctm"][3])) / 2
                strokes.append({"width": state["w"] * scale, "cap": state["J"],
                                "dash": [v * scale for v in state["d"]], "segments": path})
            path, start, here = [], None, None
        operands = []
json.dump(strokes, sys.stdout)
