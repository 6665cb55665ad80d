"""make_archive.py <archive> <raw|deflated directory> [<source file> <name> <path> <kind>]...

Writes an upgrade archive. A kind is "stored", "deflated", "wrong-crc" or "cut-stream".
"""
import struct
import sys
import zlib

archive, directory_kind, *rest = sys.argv[1:]
body, directory = bytearray(), b""
for source, name, path, kind in zip(*[iter(rest)] * 4):
    with open(source, "rb") as file:
        content = file.read()
    crc = zlib.crc32(content) ^ (kind == "wrong-crc")
    directory += struct.pack("<256p256pI4xII?3x", name.encode("cp1252"), path.encode("cp1252"), len(content),
                             len(body), crc, kind == "stored")
    if kind == "cut-stream":
        content = content[: len(content) // 2]
    body += content if kind == "stored" else zlib.compress(content, 1)

offset, deflated = len(body), directory_kind == "deflated"
body += zlib.compress(directory) if deflated else directory
with open(archive, "wb") as file:
    file.write(body)
    file.write(struct.pack("<II8xII12x", zlib.crc32(body), len(rest) // 4, offset, deflated))
