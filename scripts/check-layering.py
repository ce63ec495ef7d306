#!/usr/bin/env python3
"""Checks that code under app/ only includes headers from its own folder or from folders below it.

Usage: check-layering.py [APP_DIR]   (default: app/ beside this script's folder)
Prints one line per upward include and exits 1, or a one-line summary and exits 0.
"""
import re
import sys
from pathlib import Path

# Lowest first: a folder may use those before it, never those after it.
LAYERS = ["common", "tools", "playback", "notes", "effects", "speech", "report", "annotations", "inspector",
          "shell", "main"]
RANK = {name: rank for rank, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def folder_of(relative: Path) -> str:
    # Files straight under app/ (main.cpp) are the top of the program.
    return relative.parts[0] if len(relative.parts) > 1 else "main"


def violations(app: Path):
    files = sorted(p for p in app.rglob("*") if p.suffix in (".h", ".cpp") and p.is_file())
    found, includes = [], 0
    for path in files:
        relative = path.relative_to(app)
        folder = folder_of(relative)
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            includes += 1
            included = match.group(1)
            target = included.split("/")[0]
            if target == folder and folder in RANK:
                continue
            if folder not in RANK:
                why = f"{folder} is not a known folder"
            elif target not in RANK:
                why = f"{target} is not a known folder"
            elif RANK[target] > RANK[folder]:
                why = f"{target} is above {folder}"
            else:
                continue
            found.append(f"app/{relative.as_posix()}:{number}: {folder} includes {included} ({why})")
    return found, len(files), includes


def main(argv):
    app = Path(argv[1]) if len(argv) > 1 else Path(__file__).resolve().parent.parent / "app"
    if not app.is_dir():
        print(f"check-layering: {app} is not a directory", file=sys.stderr)
        return 2
    found, files, includes = violations(app)
    for line in found:
        print(line)
    if found:
        return 1
    print(f"layering: {includes} includes in {files} files under {app}, none upward")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
