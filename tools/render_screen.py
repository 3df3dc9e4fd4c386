#!/usr/bin/env python3
"""Draws a terminal screen, as `tmux capture-pane -p -e` prints it (UTF-8
text with SGR colour sequences), into a PNG image with PC console fonts
(PSF, e.g. /usr/share/consolefonts/CyrKoi-VGA16.psf.gz), nine pixels a cell
as on a VGA text screen.

Usage: render_screen.py FONT[:FONT...] COLUMNS ROWS OUTPUT.png < capture
A character missing from the first font is taken from the next that has
it; all fonts must have the same cell size.
Standard library only."""
import gzip
import re
import struct
import sys
import zlib

# The sixteen colours as a VGA shows them, then the 256-colour cube and greys.
VGA = [(0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0), (0, 0, 170), (170, 0, 170), (0, 170, 170),
       (170, 170, 170), (85, 85, 85), (255, 85, 85), (85, 255, 85), (255, 255, 85), (85, 85, 255),
       (255, 85, 255), (85, 255, 255), (255, 255, 255)]
CUBE = [0, 95, 135, 175, 215, 255]
PALETTE = VGA + [(CUBE[i // 36], CUBE[i // 6 % 6], CUBE[i % 6]) for i in range(216)] + \
          [(8 + 10 * i,) * 3 for i in range(24)]


def load_psf(path):
    """Returns (width, height, glyph of each character, fallback glyph)."""
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    glyphs = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count, width, size, offset, has_table = (512 if mode & 1 else 256), 8, height, 4, mode & 2
        table_at = offset + count * size
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, offset, flags, count, size, height, width = struct.unpack("<7I", data[4:32])
        has_table, table_at = flags & 1, offset + count * size
    else:
        sys.exit("render_screen: not a PSF font: " + path)
    bitmaps = [data[offset + i * size:offset + (i + 1) * size] for i in range(count)]
    if has_table:
        glyph, position = 0, table_at
        if data[:2] == b"\x36\x04":
            sequences = False  # after 0xFFFE come sequences, not single characters
            while glyph < count and position + 1 < len(data):
                (code,) = struct.unpack("<H", data[position:position + 2])
                position += 2
                if code == 0xFFFF:
                    glyph, sequences = glyph + 1, False
                elif code == 0xFFFE:
                    sequences = True
                elif not sequences:
                    glyphs.setdefault(chr(code), bitmaps[glyph])
        else:
            for glyph, entry in enumerate(data[table_at:].split(b"\xff")[:count]):
                for sequence in entry.split(b"\xfe")[:1]:
                    for character in sequence.decode("utf-8", "ignore"):
                        glyphs.setdefault(character, bitmaps[glyph])
    else:
        glyphs = {chr(i): bitmaps[i] for i in range(min(count, 256))}
    return width, height, glyphs, glyphs.get("?", bitmaps[0])


def parse(capture, columns, rows):
    """Cells of (character, foreground, background) from the captured text."""
    blank = (" ", 7, 0)
    screen = [[blank] * columns for _ in range(rows)]
    for row, line in enumerate(capture.split("\n")[:rows]):
        fg, bg, bold, reverse, column = 7, 0, False, False, 0
        for token in re.findall(r"\x1b\[[0-9;:]*m|\x1b[^\[]|.", line):
            if token.startswith("\x1b["):
                codes = [int(c) if c else 0 for c in re.split("[;:]", token[2:-1])] or [0]
                i = 0
                while i < len(codes):
                    c = codes[i]
                    if c == 0:
                        fg, bg, bold, reverse = 7, 0, False, False
                    elif c == 1:
                        bold = True
                    elif c == 22:
                        bold = False
                    elif c == 7:
                        reverse = True
                    elif c == 27:
                        reverse = False
                    elif 30 <= c <= 37:
                        fg = c - 30
                    elif 90 <= c <= 97:
                        fg = c - 90 + 8
                    elif 40 <= c <= 47:
                        bg = c - 40
                    elif 100 <= c <= 107:
                        bg = c - 100 + 8
                    elif c == 39:
                        fg = 7
                    elif c == 49:
                        bg = 0
                    elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                        if c == 38:
                            fg = codes[i + 2]
                        else:
                            bg = codes[i + 2]
                        i += 2
                    elif c in (38, 48) and i + 4 < len(codes) and codes[i + 1] == 2:
                        rgb = tuple(codes[i + 2:i + 5])
                        if c == 38:
                            fg = rgb
                        else:
                            bg = rgb
                        i += 4
                    i += 1
            elif token.startswith("\x1b"):
                continue
            elif column < columns:
                shown = fg + 8 if bold and isinstance(fg, int) and fg < 8 else fg
                screen[row][column] = (token, bg, shown) if reverse else (token, shown, bg)
                column += 1
    return screen


def colour(value):
    return value if isinstance(value, tuple) else PALETTE[value % 256]


def render(screen, font):
    width, height, glyphs, fallback = font
    cell = width + 1 if width == 8 else width  # the ninth column of a VGA cell
    rows, columns = len(screen), len(screen[0])
    pixels = bytearray(columns * cell * rows * height * 3)
    stride = columns * cell * 3
    for row, cells in enumerate(screen):
        for column, (character, fg, bg) in enumerate(cells):
            glyph = glyphs.get(character, fallback)
            line_art = "\u2500" <= character <= "\u259f"  # box and block characters fill the ninth column
            front, back = bytes(colour(fg)), bytes(colour(bg))
            for y in range(height):
                bits = glyph[y * ((width + 7) // 8)] if width <= 8 else int.from_bytes(
                    glyph[y * ((width + 7) // 8):(y + 1) * ((width + 7) // 8)], "big") >> ((8 - width % 8) % 8)
                at = (row * height + y) * stride + column * cell * 3
                for x in range(cell):
                    if x < width:
                        on = (bits >> (width - 1 - x)) & 1
                    else:
                        on = line_art and bits & 1
                    pixels[at + 3 * x:at + 3 * x + 3] = front if on else back
    return columns * cell, rows * height, bytes(pixels)


def write_png(path, width, height, pixels):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + pixels[y * width * 3:(y + 1) * width * 3] for y in range(height))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    font_path, columns, rows, output = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    screen = parse(sys.stdin.buffer.read().decode("utf-8", "replace"), columns, rows)
    fonts = [load_psf(path) for path in font_path.split(":")]
    width, height, glyphs, fallback = fonts[0]
    for other in fonts[1:]:
        if other[:2] != (width, height):
            sys.exit("render_screen: %s: not a %dx%d font" % (font_path, width, height))
        for character, glyph in other[2].items():
            glyphs.setdefault(character, glyph)
    write_png(output, *render(screen, (width, height, glyphs, fallback)))


if __name__ == "__main__":
    main()
