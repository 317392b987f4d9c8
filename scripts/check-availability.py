#!/usr/bin/env python3
"""Finds calls in the Objective-C++ sources of APIs newer than the oldest macOS Tuckly runs on.

clang reports such a call (-Wunguarded-availability-new) only when it compiles for a Darwin
target, which the Linux check cannot do. This check reads the macOS version each declaration
of scripts/macsdk carries (API_AVAILABLE(macos(X.Y)), as in the SDK) and reports every use in
the given sources of a class, method, property, function or constant introduced after the
floor, unless it sits inside the braces of `if (@available(macOS V, *))` with V at least that
version.

    scripts/check-availability.py                   src/mac, against CMAKE_OSX_DEPLOYMENT_TARGET
    scripts/check-availability.py [--floor 13.0] FILE...

Exits 1 and names file, line and API for each unguarded use; 2 when it cannot read its inputs.
Needs nothing but python3.
"""

import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SDK = ROOT / "scripts" / "macsdk"

MARKER = re.compile(r"API_AVAILABLE\(\s*macos\(\s*([0-9.]+)\s*\)[^;{}]*?\)")
AVAILABLE_IF = re.compile(r"if\s*\(\s*@available\(\s*(?i:macos)\s+([0-9.]+)\s*,\s*\*\s*\)\s*\)\s*\{")
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
# What ends the declaration before a trailing marker.
DECLARATION_START = re.compile(r"[;{}]|@end\b|@interface[^\n]*\n|@protocol[^\n]*\n")


def fail(reason):
    print(f"check-availability: {reason}", file=sys.stderr)
    sys.exit(2)


def version(text):
    """(major, minor, patch), so that 14 and 14.0 compare equal."""
    parts = [int(part) for part in text.split(".")]
    return tuple(parts + [0] * (3 - len(parts)))


def shown(parts):
    major, minor, patch = parts
    return f"{major}.{minor}" + (f".{patch}" if patch else "")


def without_comments_and_strings(text):
    """Blanks comments and string literals, keeping every newline so that lines still count."""

    def blank(match):
        return re.sub(r"[^\n]", " ", match.group(0))

    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|@?"(?:\\.|[^"\\\n])*"', re.S)
    return pattern.sub(blank, text)


def floor_from_cmake():
    cmake = (ROOT / "CMakeLists.txt").read_text()
    found = re.search(r'set\(CMAKE_OSX_DEPLOYMENT_TARGET\s+"([0-9.]+)"', cmake)
    if not found:
        fail("no CMAKE_OSX_DEPLOYMENT_TARGET in CMakeLists.txt")
    return version(found.group(1))


def declared_names(declaration):
    """The names a use of this declaration shows in source: a method's selector keywords (its
    first one is what a message send starts with), a property's name and its setter, or the
    C name of a function or constant."""
    declaration = declaration.strip()
    if declaration.startswith(("-", "+")):
        keywords = re.findall(r"(\w+)\s*:", declaration)
        if keywords:
            return {keywords[0] + ":"}
        name = re.search(r"\)\s*(\w+)\s*$", declaration)
        return {name.group(1)} if name else set()
    if declaration.startswith("@property"):
        name = IDENTIFIER.findall(re.sub(r"^@property\s*(\([^)]*\))?", "", declaration))[-1]
        return {name, "set" + name[0].upper() + name[1:] + ":"}
    function = re.search(r"(\w+)\s*\([^()]*\)\s*$", declaration)
    if function:
        return {function.group(1)}
    names = IDENTIFIER.findall(declaration)
    return {names[-1]} if names else set()


def sdk_availability():
    """Every marked name of the stand-in SDK and the version that introduced it."""
    introduced = {}
    for header in sorted(SDK.rglob("*.h")):
        text = without_comments_and_strings(header.read_text())
        for marker in MARKER.finditer(text):
            since = version(marker.group(1))
            following = re.match(r"\s*@interface\s+(\w+)", text[marker.end():])
            if following:
                names = {following.group(1)}
            else:
                starts = list(DECLARATION_START.finditer(text, 0, marker.start()))
                begin = starts[-1].end() if starts else 0
                names = declared_names(text[begin:marker.start()])
            for name in names:
                introduced[name] = max(since, introduced.get(name, since))
    return introduced


def guarded_ranges(text):
    """The character ranges of `if (@available(macOS V, *)) { ... }` bodies, with their V."""
    ranges = []
    for guard in AVAILABLE_IF.finditer(text):
        depth = 1
        position = guard.end()
        while depth and position < len(text):
            depth += {"{": 1, "}": -1}.get(text[position], 0)
            position += 1
        ranges.append((guard.end(), position, version(guard.group(1))))
    return ranges


def use_pattern(name):
    if name.endswith(":"):
        return re.compile(r"(?<![\w.])" + re.escape(name))
    return re.compile(r"(?<![\w])" + re.escape(name) + r"(?!\w)")


def unguarded_uses(path, introduced, floor):
    text = without_comments_and_strings(path.read_text())
    guards = guarded_ranges(text)
    for name, since in sorted(introduced.items()):
        if since <= floor:
            continue
        for use in use_pattern(name).finditer(text):
            if any(begin <= use.start() < end and level >= since for begin, end, level in guards):
                continue
            line = text.count("\n", 0, use.start()) + 1
            yield line, name, since


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--floor", help="oldest macOS to allow for (default: the build's)")
    parser.add_argument("files", nargs="*", type=pathlib.Path)
    arguments = parser.parse_args()

    floor = version(arguments.floor) if arguments.floor else floor_from_cmake()
    files = arguments.files or sorted((ROOT / "src" / "mac").glob("*.mm"))
    introduced = sdk_availability()
    if not introduced:
        fail("no API_AVAILABLE markers found in scripts/macsdk")

    failures = 0
    for path in files:
        try:
            uses = list(unguarded_uses(path, introduced, floor))
        except OSError as error:
            fail(error)
        for line, name, since in uses:
            failures += 1
            print(f"{path}:{line}: {name.rstrip(':')} needs macOS {shown(since)}, newer than "
                  f"the floor {shown(floor)}: call it inside if (@available(macOS "
                  f"{shown(since)}, *)) {{ ... }}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
