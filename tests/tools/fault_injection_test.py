#!/usr/bin/env python3
"""tools/fault_injection.py's capture check finds what it is there to find: a
half-written file, a link to a file that is not there, a WAV header that lies,
an index that does not say how the run ended or that is cut short; and it
passes a whole capture."""
import importlib.util
import os
import shutil
import struct
import sys
import tempfile

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "fault_injection.py")
module_spec = importlib.util.spec_from_file_location("fault_injection", TOOL)
fault_injection = importlib.util.module_from_spec(module_spec)
module_spec.loader.exec_module(fault_injection)

PNG = b"\x89PNG\r\n\x1a\n" + b"\0" * 20 + b"\0\0\0\0IEND\xaeB`\x82"


def wav(samples, said=None):
    data = b"\0\0" * samples
    said = len(data) if said is None else said
    return b"RIFF" + struct.pack("<I", 36 + said) + b"WAVEfmt " + b"\0" * 20 + b"data" + struct.pack("<I", said) + data


def index(ended, body=""):
    return (f"<!DOCTYPE html><html><body><p>1 screen; run {ended}.</p><audio src=\"sound.wav\"></audio>"
            f"<img src=\"001-exit.png\">{body}</body></html>\n").encode()


WHOLE = {"index.html": index("to the end"), "001-exit.png": PNG, "001-exit.bin": b"\0" * 16384,
         "001-exit.json": b"{\"time\": 0.5}\n", "sound.wav": wav(10)}
CASES = [
    ("a whole capture", {}, 0, 0),
    ("a .part left", {"001-key.png.part": b"half"}, 0, 1),
    ("a cut PNG", {"001-exit.png": PNG[:-4]}, 0, 1),
    ("a link to nothing", {"index.html": index("to the end", '<a href="002-key.png">x</a>')}, 0, 1),
    ("a WAV header at 0 bytes", {"sound.wav": wav(10, said=0)}, 0, 1),
    ("a cut index", {"index.html": index("to the end")[:-10]}, 0, 1),
    ("SIGTERM, the index says to the end", {}, 143, 1),
    ("SIGTERM said", {"index.html": index("stopped by SIGTERM at 1.000 s of virtual time")}, 143, 0),
    ("killed, the placeholder", {"index.html": b"<html><p>This run has not finished</p></html>"}, 0, 1),
]

failures = 0
for name, changes, status, faults in CASES:
    out = tempfile.mkdtemp(prefix="fault-check-")
    try:
        for file, data in {**WHOLE, **changes}.items():
            with open(os.path.join(out, file), "wb") as handle:
                handle.write(data)
        check = fault_injection.Checker()
        check.capture(name, out, status, "")
        if len(check.faults) != faults:
            print(f"FAIL {name}: {len(check.faults)} faults, expected {faults}: {check.faults}")
            failures += 1
        else:
            print(f"ok   {name}")
    finally:
        shutil.rmtree(out)
sys.exit(1 if failures else 0)
