#!/usr/bin/env python3
"""Writes a compile database that clang-tidy can use beside the GCC build's.

clang cannot read GCC's precompiled headers, and takes a `-include x.hxx` with an `x.hxx.gch` beside it for one. So
each precompiled header is included as a plain copy, and GCC's own warning options are kept out of clang's way.
"""

import json
import re
import shutil
import sys
from pathlib import Path

build, target = Path(sys.argv[1]), Path(sys.argv[2]).resolve()
headers = target / "precompiled"
headers.mkdir(parents=True, exist_ok=True)


def plain_copy(match):
    header = Path(match.group(1))
    copy = headers / (header.parent.name + ".hxx")
    shutil.copyfile(header, copy)
    return "-include " + str(copy)


commands = json.loads((build / "compile_commands.json").read_text())
for command in commands:
    text = command["command"].replace(" -Winvalid-pch", "")
    command["command"] = re.sub(r"-include (\S+/cmake_pch\.hxx)(?=\s)", plain_copy, text)
(target / "compile_commands.json").write_text(json.dumps(commands, indent=1))
