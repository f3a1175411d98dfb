#!/usr/bin/env python3
"""Screenshots compared, for tests that check by pixels where a window is.

  shots.py diff BEFORE.ppm AFTER.ppm   the rectangle where two screenshots of the same
                                       size differ: "x y width height", or nothing
  shots.py crop SHOT.ppm X Y W H OUT.ppm   that rectangle of SHOT, as OUT
  shots.py find PART.ppm SHOT.ppm      every place where SHOT holds PART pixel for pixel,
                                       one "x y" a line

Binary PPM (P6, 8 bits a channel) only, as grim -t ppm writes it.
"""
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("%s: not an 8-bit binary PPM" % path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]


def write_ppm(path, width, height, pixels):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(pixels)


def crop(shot, x, y, w, h, out):
    width, height, data = read_ppm(shot)
    if x < 0 or y < 0 or x + w > width or y + h > height:
        raise ValueError("the rectangle is not inside the screenshot")
    rows = [data[(y + r) * width * 3 + x * 3:(y + r) * width * 3 + (x + w) * 3] for r in range(h)]
    write_ppm(out, w, h, b"".join(rows))
    return 0


def find(part, shot):
    pw, ph, p = read_ppm(part)
    width, height, data = read_ppm(shot)
    stride, pstride = width * 3, pw * 3
    first = p[:pstride]
    for y in range(height - ph + 1):
        row = data[y * stride:(y + 1) * stride]
        at = row.find(first)
        while at >= 0:
            if at % 3 == 0 and at // 3 + pw <= width:
                x = at // 3
                if all(data[(y + r) * stride + x * 3:(y + r) * stride + x * 3 + pstride] == p[r * pstride:(r + 1) * pstride]
                       for r in range(1, ph)):
                    print("%d %d" % (x, y))
            at = row.find(first, at + 1)
    return 0


def diff(before, after):
    w1, h1, a = read_ppm(before)
    w2, h2, b = read_ppm(after)
    if (w1, h1) != (w2, h2):
        print("shots.py: the screenshots differ in size", file=sys.stderr)
        return 2
    stride = w1 * 3
    rows = [y for y in range(h1) if a[y * stride:(y + 1) * stride] != b[y * stride:(y + 1) * stride]]
    if not rows:
        return 0
    left, right = w1, -1
    for y in rows:
        ra, rb = a[y * stride:(y + 1) * stride], b[y * stride:(y + 1) * stride]
        for x in range(w1):
            if ra[x * 3:x * 3 + 3] != rb[x * 3:x * 3 + 3]:
                left = min(left, x)
                break
        for x in range(w1 - 1, -1, -1):
            if ra[x * 3:x * 3 + 3] != rb[x * 3:x * 3 + 3]:
                right = max(right, x)
                break
    print("%d %d %d %d" % (left, rows[0], right - left + 1, rows[-1] - rows[0] + 1))
    return 0


def main():
    cmd, args = sys.argv[1], sys.argv[2:]
    if cmd == "diff":
        return diff(*args)
    if cmd == "crop":
        return crop(args[0], *(int(v) for v in args[1:5]), args[5])
    if cmd == "find":
        return find(*args)
    print("usage: shots.py diff|crop|find ...", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
