#!/usr/bin/env python3
"""tools/check_layers.py finds what it is there to find: an include up the
ladder, a cycle inside one rung, and a folder that is not the platform's
(which would otherwise pass with nothing checked)."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layers.py")
RUNGS = ["include", "tables", "devices", "machine", "frontends"]


def ladder(root, files):
    for rung in RUNGS:
        os.makedirs(os.path.join(root, rung), exist_ok=True)
    for name, text in files.items():
        with open(os.path.join(root, name), "w") as out:
            out.write(text)


CASES = [
    ("sound", {"devices/a.h": '#include "tables/t.h"\n', "tables/t.h": "", "machine/m.h": '#include "devices/a.h"\n'}, 0),
    ("upward", {"devices/a.h": '#include "machine/m.h"\n', "machine/m.h": ""}, 1),
    ("cycle", {"devices/a.h": '#include "devices/b.h"\n', "devices/b.h": '#include "devices/a.h"\n'}, 1),
    ("not the platform", None, 2),
]

failures = 0
for name, files, expected in CASES:
    with tempfile.TemporaryDirectory() as root:
        if files is not None:
            ladder(root, files)
        run = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        if run.returncode != expected:
            print("%s: exit %d, expected %d\n%s%s" % (name, run.returncode, expected, run.stdout, run.stderr))
            failures += 1
sys.exit(1 if failures else 0)
