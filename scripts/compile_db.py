#!/usr/bin/env python3
"""Writes a build's compile_commands.json for source tools (clang-tidy): one command per source file
even where the build compiles its sources in unity batches, and without GCC's precompiled headers,
which clang cannot read (it parses the headers themselves instead).

Usage: scripts/compile_db.py BUILD_DIR OUT_DIR
"""
import json
import re
import sys
from pathlib import Path

PCH_FLAGS = re.compile(r" -include \S*cmake_pch\.hxx| -fpch-preprocess| -Winvalid-pch")
UNITY_INCLUDE = re.compile(r'^#include "(.+)"$', re.MULTILINE)


def per_file(entry):
    command = PCH_FLAGS.sub("", entry["command"])
    unity = Path(entry["file"])
    if "/Unity/unity_" not in entry["file"]:
        return [dict(entry, command=command)]
    # A batch names its sources by absolute path, one #include each.
    sources = UNITY_INCLUDE.findall(unity.read_text(encoding="utf-8"))
    return [dict(entry, file=source, command=command.replace(str(unity), source)) for source in sources]


def main():
    build_dir, out_dir = Path(sys.argv[1]), Path(sys.argv[2])
    entries = json.loads((build_dir / "compile_commands.json").read_text(encoding="utf-8"))
    expanded = [result for entry in entries for result in per_file(entry)]
    (out_dir / "compile_commands.json").write_text(json.dumps(expanded, indent=1), encoding="utf-8")


if __name__ == "__main__":
    main()
