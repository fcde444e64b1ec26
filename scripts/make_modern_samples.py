#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes samples/modern: a folder as people keep them today, for the demo.

UTF-8 text, a PNG screenshot, a PDF, a DOCX, an EPUB, photos whose names share
their first six characters, a folder whose name holds a dot, a file without an
extension, and a few files that are no documents (a video, an archive, a
database). Every file is written by this script; the photos are the samples'
own harbour picture. Run it again to make the folder anew:

    scripts/make_modern_samples.py [OUT_DIR]
"""
import os
import shutil
import struct
import sys
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(os.path.dirname(HERE), "samples")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode("utf-8") if isinstance(data, str) else data)


def png(width, height):
    """A grey screenshot with a dark title bar and a framed window."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            if y < 12:
                v = 40
            elif x in (8, width - 9) or y in (24, height - 9):
                v = 0
            else:
                v = 200 + (x * 55 // width)
            row += bytes([v, v, v])
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))


def pdf_of(objects, trailer=""):
    """A PDF of the objects given, numbered from 1 (the first the catalogue),
    with its cross-reference table; trailer goes on the trailer's entries."""
    out = "%PDF-1.4\n"
    offsets = []
    for i, body in enumerate(objects):
        offsets.append(len(out))
        out += "%d 0 obj\n%s\nendobj\n" % (i + 1, body)
    xref = len(out)
    out += "xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += "".join("%010d 00000 n \n" % at for at in offsets)
    out += "trailer\n<< /Size %d /Root 1 0 R%s >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, trailer, xref)
    return out


def pdf(title, lines):
    stream = "BT /F1 12 Tf 72 720 Td 14 TL\n" + "".join("(%s) Tj T*\n" % l for l in lines) + "ET\n"
    objects = [
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [5 0 R] /Count 1 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length %d >>\nstream\n%sendstream" % (len(stream), stream),
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
        "/Resources << /Font << /F1 3 0 R >> >> /Contents 4 0 R >>",
        "<< /Title (%s) >>" % title,
    ]
    return pdf_of(objects, " /Info 6 0 R")


def zip_of(path, members):
    with zipfile.ZipFile(path, "w") as z:
        for i, (name, text) in enumerate(members):
            z.writestr(name, text, zipfile.ZIP_STORED if i == 0 else zipfile.ZIP_DEFLATED)


def docx(path, title, paragraphs):
    body = "".join("<w:p><w:r><w:t>%s</w:t></w:r></w:p>" % p for p in paragraphs)
    zip_of(path, [
        ("[Content_Types].xml",
         '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
         '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
         '<Default Extension="xml" ContentType="application/xml"/>'
         '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>'),
        ("_rels/.rels",
         '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
         '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
         '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>'
         '</Relationships>'),
        ("word/document.xml",
         '<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main">'
         '<w:body>' + body + '</w:body></w:document>'),
        ("docProps/core.xml",
         '<?xml version="1.0" encoding="UTF-8"?><cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
         'xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>' + title + '</dc:title></cp:coreProperties>'),
    ])


def epub(path, title, chapters):
    manifest = "".join('<item id="c%d" href="c%d.xhtml" media-type="application/xhtml+xml"/>' % (i, i)
                       for i in range(len(chapters)))
    spine = "".join('<itemref idref="c%d"/>' % i for i in range(len(chapters)))
    members = [
        ("mimetype", "application/epub+zip"),
        ("META-INF/container.xml",
         '<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">'
         '<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>'),
        ("OEBPS/content.opf",
         '<?xml version="1.0" encoding="UTF-8"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0">'
         '<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>' + title + '</dc:title></metadata>'
         '<manifest>' + manifest + '</manifest><spine>' + spine + '</spine></package>'),
    ]
    for i, (heading, text) in enumerate(chapters):
        members.append(("OEBPS/c%d.xhtml" % i,
                        '<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml"><head><title>'
                        + heading + '</title></head><body><h1>' + heading + '</h1><p>' + text + '</p></body></html>'))
    zip_of(path, members)


def main(out):
    if os.path.exists(out):
        shutil.rmtree(out)
    os.makedirs(out)
    write(os.path.join(out, "日本語のメモ.txt"),
          "買い物メモ\n牛乳、卵、パン。\n土曜日の朝に市場へ行く。\n")
    write(os.path.join(out, "notes-monday.txt"), "Monday: call the station about the night train.\n")
    write(os.path.join(out, "notes-tuesday.txt"), "Tuesday: pick up the tickets.\n")
    write(os.path.join(out, "screenshot.png"), png(160, 100))
    write(os.path.join(out, "timetable.pdf"), pdf("Night train timetable",
                                                 ["Tokyo 21:50", "Osaka 06:12", "Sleeper cars 1 to 6"]))
    docx(os.path.join(out, "letter.docx"), "Letter to the innkeeper",
         ["Dear innkeeper,", "we arrive on the 14th by the night train.", "Kind regards."])
    epub(os.path.join(out, "travel-book.epub"), "A short travel book",
         [("Departure", "The train left at ten to ten."), ("Arrival", "The sea was grey at dawn.")])
    with open(os.path.join(SAMPLES, "harbour.jpg"), "rb") as f:
        photo = f.read()
    for n in range(1, 4):
        write(os.path.join(out, "IMG_000%d.JPG" % n), photo)
    write(os.path.join(out, "Trip.2024", "plan.txt"), "Day 1: Tokyo\nDay 2: Osaka\n")
    write(os.path.join(out, "README"), "This folder shows what FOLMA makes of a folder of today.\n")
    # Files that are no documents.
    write(os.path.join(out, "clip.mp4"), b"\0\0\0\x18ftypmp42\0\0\0\0mp42isom" + b"\0" * 40)
    write(os.path.join(out, "addresses.sqlite"), b"SQLite format 3\0" + bytes([0x10, 0, 1, 1, 0, 0x40, 0x20, 0x20])
          + b"\0" * 76)
    zip_of(os.path.join(out, "photos.zip"), [("note.txt", "an archive, not a document\n")])


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(SAMPLES, "modern"))
