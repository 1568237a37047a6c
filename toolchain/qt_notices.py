#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The notices of the third-party code in Qt's source, from Qt's own
attribution files (qt_attribution.json), on standard output; code in
folders named UNUSED is left out.

    qt_notices.py QT_SOURCE [UNUSED...]
"""
import json
import pathlib
import sys

src = pathlib.Path(sys.argv[1])
unused = set(sys.argv[2:])
out = []
for f in sorted(src.glob("src/**/qt_attribution.json")):
    if unused & set(f.relative_to(src).parts):
        continue
    entries = json.loads(f.read_text(), strict=False)
    for e in entries if isinstance(entries, list) else [entries]:
        files = e.get("LicenseFiles") or e.get("LicenseFile") or []
        files = [files] if isinstance(files, str) else files
        out.append("=" * 78)
        out.append(f"{e['Name']} {e.get('Version', '')}".strip())
        out.append(f"License: {e.get('License', '')}")
        out.append(f"Copyright: {e.get('Copyright', '')}")
        for lf in files:
            out.append("")
            out.append((f.parent / lf).read_text(errors="replace").rstrip())
        out.append("")
print("\n".join(out))
