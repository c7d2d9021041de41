#!/usr/bin/env python3
"""Refuses, in the files that run in both MATLAB and GNU Octave, what only Octave
accepts, showing each offending line with what to write instead.

    tools/check-suite-syntax.py SOURCE [FILE ...]

Without FILEs it checks, under SOURCE, every plug-in's suite
(<folder>/tests/<plug-in>_suite.m), their helpers (tests/matlab/*.m) and the
toolbox's packaging (packaging/matlab/*.m). Each rule holds anywhere on a line,
comments and character vectors included: the files stay plain for both hosts.
"""
import glob
import os
import re
import sys

RULES = [
    (re.compile(r'"'), 'a double-quoted string (a string object in MATLAB): use single quotes'),
    (re.compile(r"#"), "'#' (an Octave comment): use % (and char(35) for the character)"),
    (re.compile(r"!="), "'!=': use ~="),
    (re.compile(r"!"), "'!' (Octave's not): use ~"),
    (re.compile(r"\+\+"), "'++': use x = x + 1"),
    (re.compile(r"[-+*/^|&]="), "an assignment operator such as '+=': use x = x + y"),
    (re.compile(r"\*\*"), "'**': use ^"),
    (re.compile(r"\)[({]|\]\("), "an index on a call's or an expression's result: MATLAB indexes variables"),
    (re.compile(r"\bprintf\b"), "printf: use fprintf"),
    (re.compile(r"\b(endif|endwhile|endfor|endfunction|endswitch|end_try_catch|"
                r"end_unwind_protect|unwind_protect|endparfor)\b"),
     "an Octave block end or block: use end (and try/catch)"),
    (re.compile(r"^\s*function\b[^(%]*\([^)%]*="), "a default value of an argument: MATLAB has none"),
]


def suite_files(source):
    patterns = ("*/tests/*_suite.m", "tests/matlab/*.m", "packaging/matlab/*.m")
    return sorted(f for p in patterns for f in glob.glob(os.path.join(source, p)))


def refusals(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            for pattern, why in RULES:
                if pattern.search(line):
                    yield f"{path}:{number}: {why}\n    {line.rstrip()}"
                    break


def main():
    source = sys.argv[1]
    files = sys.argv[2:] or suite_files(source)
    if not files:
        sys.exit(f"check-suite-syntax: no suite files under {source}")
    found = [r for path in files for r in refusals(path)]
    for refusal in found:
        print(refusal)
    if found:
        print(f"check-suite-syntax: {len(found)} lines that MATLAB and Octave do not both accept")
        return 1
    print(f"check-suite-syntax: {len(files)} files in syntax that MATLAB and Octave both accept")
    return 0


if __name__ == "__main__":
    sys.exit(main())
