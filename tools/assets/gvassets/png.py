"""Just enough PNG to crop the transparent margin of what rsvg-convert renders (8-bit RGBA)."""

from __future__ import annotations

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


class PngError(Exception):
    pass


def _chunks(data: bytes):
    if not data.startswith(SIGNATURE):
        raise PngError("not a PNG file")
    at = len(SIGNATURE)
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def decode_rgba(data: bytes) -> tuple[int, int, list[bytearray]]:
    """Returns width, height and the unfiltered rows (4 bytes a pixel)."""
    header, compressed = None, []
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed.append(body)
    if header is None:
        raise PngError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise PngError(f"expected 8-bit RGBA without interlace, got depth {depth} colour type {colour}")
    raw = zlib.decompress(b"".join(compressed))
    stride = width * 4
    rows: list[bytearray] = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(4, stride):
                row[i] = (row[i] + row[i - 4]) & 0xFF
        elif kind == 2:
            row = bytearray((a + b) & 0xFF for a, b in zip(row, previous))
        elif kind == 3:
            for i in range(stride):
                left = row[i - 4] if i >= 4 else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = row[i - 4] if i >= 4 else 0
                b = previous[i]
                c = previous[i - 4] if i >= 4 else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                predictor = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                row[i] = (row[i] + predictor) & 0xFF
        elif kind != 0:
            raise PngError(f"unknown filter type {kind}")
        rows.append(row)
        previous = row
    return width, height, rows


def encode_rgba(width: int, height: int, rows: list[bytes]) -> bytes:
    def chunk(kind: bytes, body: bytes) -> bytes:
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    return (SIGNATURE
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def opaque_box(width: int, rows: list[bytearray]) -> tuple[int, int, int, int] | None:
    """(left, top, right, bottom), exclusive, of the pixels with any alpha; None if all are clear."""
    left, right, top, bottom = width, 0, None, 0
    for y, row in enumerate(rows):
        alpha = row[3::4]
        if not any(alpha):
            continue
        if top is None:
            top = y
        bottom = y + 1
        first = next(x for x, a in enumerate(alpha) if a)
        last = width - next(x for x, a in enumerate(reversed(alpha)) if a)
        left, right = min(left, first), max(right, last)
    return None if top is None else (left, top, right, bottom)


def trim_box(data: bytes) -> tuple[int, int, int, int]:
    """The box trim() keeps."""
    width, _, rows = decode_rgba(data)
    box = opaque_box(width, rows)
    if box is None:
        raise PngError("the image is fully transparent: nothing to keep")
    return box


def crop(data: bytes, box: tuple[int, int, int, int]) -> bytes:
    _, _, rows = decode_rgba(data)
    left, top, right, bottom = box
    return encode_rgba(right - left, bottom - top, [row[left * 4:right * 4] for row in rows[top:bottom]])


def trim(data: bytes) -> bytes:
    return crop(data, trim_box(data))


def size(data: bytes) -> tuple[int, int]:
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            return struct.unpack(">II", body[:8])
    raise PngError("no IHDR chunk")
