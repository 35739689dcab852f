#!/usr/bin/env python3
"""Contact sheets of the levels' starting boards: each level started as a player who has reached it would start it,
pictured a few seconds in, and twenty pictures to a sheet.

  tools/levels/sheets.py OUT_DIR [A-B]      writes OUT_DIR/level_N.png and OUT_DIR/sheet_K.png

Run from the project's root, after a build. Three levels are pictured at a time.
"""
import concurrent.futures
import json
import os
import re
import struct
import subprocess
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PLAYTEST = os.path.join(ROOT, "build", "playtest")
WIDTH, HEIGHT = 270, 480  # each picture
COLUMNS, PER_SHEET = 5, 20


def shoot(n, out):
    record = {"TutorialComplete": True, "TutorialStagesCompleted": 4, "LastMatch2Level": n,
              "ShowRateUsAtLevel": 100000, "ShowFirstTimePurchaseAtLevel": 100000}
    path = os.path.join(out, f"level_{n}.png")
    script = f"put users/me {json.dumps(record)}\npref GDPR 1\nlevel {n}\nwait 3\nshot {path}\n"
    subprocess.run([PLAYTEST, "--size", f"{WIDTH}x{HEIGHT}", "script"], input=script, text=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return path


def read_png(path):
    data = open(path, "rb").read()
    pos, chunks = 8, {}
    width = height = 0
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "8-bit RGB or RGBA pictures only"
            chunks["channels"] = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = chunks["channels"]
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line[c] for x in range(width) for c in range(x * channels, x * channels + 3)))
        previous = line
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + row for row in rows)
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def sheet(paths, out):
    rows_of_pictures = (len(paths) + COLUMNS - 1) // COLUMNS
    gap = 6
    width = COLUMNS * (WIDTH + gap) + gap
    height = rows_of_pictures * (HEIGHT + gap) + gap
    canvas = [bytearray(b"\x20\x20\x28" * width) for _ in range(height)]
    for i, path in enumerate(paths):
        if not os.path.exists(path):
            continue
        w, h, rows = read_png(path)
        x0 = gap + (i % COLUMNS) * (WIDTH + gap)
        y0 = gap + (i // COLUMNS) * (HEIGHT + gap)
        for y in range(min(h, HEIGHT)):
            canvas[y0 + y][x0 * 3:(x0 + min(w, WIDTH)) * 3] = rows[y][:min(w, WIDTH) * 3]
    write_png(out, width, height, [bytes(r) for r in canvas])


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    out = argv[1]
    os.makedirs(out, exist_ok=True)
    levels = os.path.join(ROOT, "content", "Levels")
    count = len([f for f in os.listdir(levels) if re.fullmatch(r"Level_\d+\.yaml", f)])
    first, last = (map(int, argv[2].split("-")) if len(argv) > 2 else (1, count))
    numbers = list(range(first, last + 1))
    with concurrent.futures.ThreadPoolExecutor(3) as pool:
        paths = list(pool.map(lambda n: shoot(n, out), numbers))
    for k in range(0, len(paths), PER_SHEET):
        name = os.path.join(out, f"sheet_{numbers[k]}-{numbers[min(k + PER_SHEET, len(numbers)) - 1]}.png")
        sheet(paths[k:k + PER_SHEET], name)
        print(name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
