#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes a folder such as people keep, for bench/batch/user_folder.sh: phone
photos, screenshots, saved web pages with their _files folders, PDFs, DOCX,
Markdown notes, a long log and short texts, all drawn or written here.

Usage: bench/batch/make_user_folder.py FOLDER

  10 photos      IMG_2024050n_101530.JPG, 4000 x 3000 (cjpeg, libjpeg-turbo-progs)
  5 screenshots  Screenshot_2024-05-0n.png, 1170 x 2532
  2 saved pages  Page n.html and Page n_files/ (a script, a style sheet, pictures)
  2 PDFs         a report of 6 pages of text, and a scan of 2 pages without text
  2 DOCX         letters of a few paragraphs
  3 notes        .md, headings, lists, emphasis and links
  1 log          app.log, 3 MB of lines
  12 texts       memos, ASCII and Japanese in UTF-8
  desktop.ini, .DS_Store
"""
import os
import struct
import subprocess
import sys
import zipfile
import zlib

# The PDF writer of samples/modern.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from make_modern_samples import pdf_of  # noqa: E402


def ppm_photo(width, height, seed):
    """A photo-like picture: a sky ramp, a dark hill, a light disc; rows built
    from a few dozen distinct ones so that drawing 12 megapixels stays quick."""
    variants = []
    bands = 48
    for band in range(bands):
        y = (band + 0.5) / bands
        row = bytearray()
        for x in range(0, width, 8):
            fx = x / width
            hill = 0.62 + 0.08 * ((fx * 7 + seed) % 1.0)
            if y > hill:
                g = 50 + int(40 * fx)
            elif (fx - 0.7) ** 2 * 1.8 + (y - 0.3) ** 2 < 0.012:
                g = 240
            else:
                g = 120 + int(100 * y) + int(20 * fx)
            row += bytes((min(g + 10, 255), g, max(g - 30, 0))) * 8
        variants.append(bytes(row[: width * 3]))
    body = b"".join(variants[y * bands // height] for y in range(height))
    return b"P6\n%d %d\n255\n" % (width, height) + body


def png(width, height, rows):
    """A grey PNG of the rows given (bytes of width each)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def screenshot(width, height, seed):
    """A phone screenshot: a status bar, lines of dark 'text' on white, buttons."""
    white = b"\xff" * width
    rows = []
    for y in range(height):
        if y < 120:
            rows.append(b"\x30" * width)
        elif (y // 60) % 3 != 2 and (y % 60) in range(18, 42):
            words = bytearray(white)
            x = 60
            while x < width - 60:
                n = 40 + (x * 7 + y // 60 * 13 + seed) % 120
                words[x:x + n] = b"\x20" * n if (y % 6) < 4 else b"\xff" * n
                x += n + 24
            rows.append(bytes(words[:width]))
        else:
            rows.append(white)
    return png(width, height, rows)


def pdf(streams):
    """A PDF of US Letter pages with the content streams given (Helvetica as /F1)."""
    objects = ["<< /Type /Catalog /Pages 2 0 R >>", "", "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    kids = []
    for stream in streams:
        objects.append("<< /Length %d >>\nstream\n%sendstream" % (len(stream), stream))
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                       "/Resources << /Font << /F1 3 0 R >> >> /Contents %d 0 R >>" % len(objects))
        kids.append("%d 0 R" % len(objects))
    objects[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join(kids), len(kids))
    return pdf_of(objects).encode("latin-1")


def text_page(number):
    lines = ["Quarterly report, page %d" % number] + [
        "Line %d: sales in the northern region rose while the costs of transport fell." % i for i in range(40)]
    return "BT /F1 11 Tf 72 740 Td 14 TL\n" + "".join("(%s) Tj T*\n" % line for line in lines) + "ET\n"


def scanned_page(number):
    # A grey picture over most of the page, as a scanner leaves it: no text.
    pixels = "".join("%02X" % ((x * 37 + y * 11 + number * 50) % 256) for y in range(16) for x in range(12))
    return "q 480 0 0 640 66 76 cm BI /W 12 /H 16 /CS /G /BPC 8 /F /AHx ID %s> EI Q\n" % pixels


def docx(paragraphs):
    body = "".join("<w:p><w:r><w:t>%s</w:t></w:r></w:p>" % p for p in paragraphs)
    files = {
        "[Content_Types].xml":
            '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
            'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
            'relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName='
            '"/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.'
            'document.main+xml"/></Types>',
        "_rels/.rels":
            '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
            'package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
            'officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>',
        "word/document.xml":
            '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/'
            'wordprocessingml/2006/main"><w:body>%s</w:body></w:document>' % body,
    }
    return files


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    top = sys.argv[1]
    os.makedirs(top, exist_ok=True)

    def write(name, data):
        path = os.path.join(top, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8"))
        return path

    photo = ppm_photo(4000, 3000, 0.3)
    for i in range(10):
        jpeg = subprocess.run(["cjpeg", "-quality", "85"], input=photo, capture_output=True, check=True).stdout
        write("IMG_2024050%d_1015%02d.JPG" % (i % 9 + 1, 30 + i), jpeg)
    for i in range(5):
        write("Screenshot_2024-05-0%d.png" % (i + 1), screenshot(1170, 2532, i))

    small = subprocess.run(["cjpeg", "-quality", "80"], input=ppm_photo(640, 360, 0.7), capture_output=True,
                           check=True).stdout
    for n in (1, 2):
        page = "Page %d" % n
        write(page + ".html",
              "<html><head><title>Saved page %d</title><link rel=stylesheet href='%s_files/site.css'></head>"
              "<body><h1>Train times</h1>%s<img src='%s_files/photo.jpg'></body></html>" %
              (n, page, "".join("<p>The %d:%02d train stops at every station.</p>" % (h, h * 7 % 60)
                                for h in range(6, 24)), page))
        write(page + "_files/site.css", "body { font-family: sans-serif; }\n" * 40)
        write(page + "_files/app.js", "function go(n) { return n * 2; }\n" * 200)
        write(page + "_files/photo.jpg", small)
        write(page + "_files/logo.png", png(200, 80, [bytes((x * 3 + y) % 256 for x in range(200)) for y in range(80)]))

    write("Report.pdf", pdf([text_page(p) for p in range(1, 7)]))
    write("Scan.pdf", pdf([scanned_page(p) for p in range(2)]))
    for n, who in ((1, "Tanaka"), (2, "Suzuki")):
        path = os.path.join(top, "Letter to %s.docx" % who)
        with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in docx(["Dear %s," % who] + ["Paragraph %d of the letter, about the trip." % i
                                                         for i in range(12)]).items():
                z.writestr(name, data)

    write("京都旅行の計画.md", "# 京都旅行の計画\n\n- **一日目**: 清水寺\n- *二日目*: 金閣寺\n\n"
          "[地図](https://example.com/map)\n")
    write("shopping.md", "# Shopping\n\n1. milk\n2. **bread**\n\nSee [the shop](https://example.com).\n")
    write("ideas.markdown", "## Ideas\n\n> a quote\n\n`code` and _emphasis_.\n" * 5)

    line = "2024-05-01 10:15:30.123 INFO  [worker-3] request handled in 12 ms: GET /api/items?page=7\n"
    write("app.log", line * (3 * 1024 * 1024 // len(line)))
    for i in range(12):
        write("memo%02d.txt" % (i + 1), ("買い物: 牛乳、パン\n" if i % 2 else "Call the office at ten.\n") * (5 + i))

    write("desktop.ini", "[.ShellClassInfo]\r\nIconResource=C:\\Windows\\system32\\imageres.dll,-184\r\n")
    write(".DS_Store", b"\0\0\0\1Bud1" + b"\0" * 200)


if __name__ == "__main__":
    main()
