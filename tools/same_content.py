#!/usr/bin/env python3
"""Whether two PNG files hold the same picture, or two PDF files the same
document, however their data was compressed.

    tools/same_content.py A B    # exit 0: the same; 1: not; 2: neither PNG nor PDF

Two PNGs are the same picture when their header, palette and decompressed
image data are equal (the same filter bytes included). Two PDFs are the same
document when, object by object, each dictionary is equal but for the length
of its stream, each stream's data is equal once a Flate stream is
decompressed, and the /ID is left out (it is made from the file's bytes).
"""
import re
import struct
import sys
import zlib


def png_content(data: bytes):
    chunks, image, at = [], b"", 8
    while at + 8 <= len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        if kind == b"IDAT":
            image += body
        elif kind != b"IEND":
            chunks.append((kind, body))
        at += 12 + length
    return chunks, zlib.decompress(image)


HEADER = re.compile(rb"(\d+) (\d+) obj\s*")


def pdf_content(data: bytes):
    """Each object's number, dictionary (less /Length) and stream data, decompressed if Flate; and the trailer less /ID."""
    objects, at = [], 0
    while (header := HEADER.search(data, at)) is not None:
        end = data.find(b"endobj", header.end())
        if end < 0:
            break
        stream = data.find(b"stream", header.end(), end)
        if stream < 0:
            objects.append((header.groups(), data[header.end():end], None))
            at = end
            continue
        dictionary = data[header.end():stream]
        length = re.search(rb"/Length (\d+)", dictionary)
        start = stream + len(b"stream") + (2 if data[stream + 6:stream + 8] == b"\r\n" else 1)
        content = data[start:start + int(length.group(1))] if length else b""
        if b"/FlateDecode" in dictionary:
            content = zlib.decompress(content)
        objects.append((header.groups(), re.sub(rb"/Length \d+", b"", dictionary), content))
        at = max(end, start + len(content))
    trailer = data[data.rfind(b"trailer"):]
    return objects, re.sub(rb"/ID \[.*?\]", b"", re.sub(rb"startxref\s+\d+", b"", trailer), flags=re.S)


def main() -> int:
    if len(sys.argv) != 3 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) == 2 else 2
    first, second = (open(path, "rb").read() for path in sys.argv[1:])
    if first.startswith(b"\x89PNG") and second.startswith(b"\x89PNG"):
        return 0 if png_content(first) == png_content(second) else 1
    if first.startswith(b"%PDF-") and second.startswith(b"%PDF-"):
        return 0 if pdf_content(first) == pdf_content(second) else 1
    return 2


if __name__ == "__main__":
    sys.exit(main())
