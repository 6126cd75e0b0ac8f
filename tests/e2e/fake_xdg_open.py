#!/usr/bin/python3
"""Stands in for the desktop's xdg-open: records what it was asked to open, keeps a copy of the
file (the program may remove a temporary one later), and starts nothing."""

import os
import shutil
import sys
from pathlib import Path
from urllib.parse import unquote, urlparse

log = Path(os.environ["VANTOR_E2E_OPENED_LOG"])
kept = Path(os.environ["VANTOR_E2E_OPENED"])
target = sys.argv[1] if len(sys.argv) > 1 else ""
with log.open("a", encoding="utf-8") as out:
    out.write(target + "\n")
url = urlparse(target)
path = Path(unquote(url.path)) if url.scheme == "file" else Path(target)
if path.is_file():
    shutil.copy(path, kept / path.name)
