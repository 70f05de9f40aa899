#!/usr/bin/env python3
"""Checks that a built libVCL35.so exports its API and nothing of its insides.

Reads the library's defined dynamic symbols (nm -D --defined-only, demangled) and refuses any
that names an internal namespace of vcl/src: a function or object of one, its vtable or typeinfo,
or a template instantiated over one of its types. A library that exports nothing of namespace
vcl at all is refused as well: then the public headers' visibility has been lost. Exit status 1
with one line per refused symbol.

usage: check_exports.py LIBRARY
"""
import re
import subprocess
import sys

# The namespaces of the layers beneath the public headers (vcl/src/<folder>), and their inner ones.
INTERNAL = re.compile(
    r"\bvcl::(backends|controls|dib|graphics|menus|packages|print|streaming|util|win32)::")


def exported_symbols(library):
    result = subprocess.run(["nm", "-D", "--defined-only", "-C", library],
                            capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{library}: nm failed: {result.stderr.strip()}")
    for line in result.stdout.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3:
            yield parts[2]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    library = sys.argv[1]
    symbols = list(exported_symbols(library))
    internal = [s for s in symbols if INTERNAL.search(s)]
    for symbol in internal:
        print(f"{library}: exports an internal symbol: {symbol}")
    if not any(s.startswith("vcl::") for s in symbols):
        print(f"{library}: exports nothing of namespace vcl: the public API is hidden too")
        return 1
    if internal:
        print(f"{len(internal)} of {len(symbols)} exported symbols are internal")
        return 1
    print(f"{library}: {len(symbols)} exported symbols, none internal")
    return 0


if __name__ == "__main__":
    sys.exit(main())
