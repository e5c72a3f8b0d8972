#!/usr/bin/env python3
"""Turns the about box's text, kept in UTF-8 in the repository, into the form the box
reads: GBK with CR LF line ends. Fails, naming the line, when a character has no GBK
form, so that nothing reaches the box as a question mark.

    python3 scripts/make_about_text.py resources/Resource/About.txt OUT
"""
import sys


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    out = []
    for number, line in enumerate(lines, 1):
        line = line.rstrip("\r")
        try:
            out.append(line.encode("gbk"))
        except UnicodeEncodeError as e:
            sys.exit(f"{source}:{number}: {line[e.start:e.end]!r} has no GBK form")
    with open(target, "wb") as f:
        f.write(b"\r\n".join(out))


if __name__ == "__main__":
    main()
