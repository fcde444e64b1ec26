// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/testing/document_fixtures.h"

#include <cstdio>
#include <stdexcept>

#include <zip.h>

namespace conv_fixtures {

// The DOCX, ODT and EPUB makers all end here. The archive is built in a libzip buffer source,
// closed, and then read back into a string. Any order the format asks for has to be set by the
// caller, since members go in as listed.
std::string make_zip(const Members& members) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // zip_close gives up the archive's reference to the source. This extra reference keeps the
  // finished bytes alive for the reading below, and zip_source_free drops it at the end.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("libzip could not start the fixture");
  for (std::size_t i = 0; i < members.size(); ++i) {
    const auto& [name, contents] = members[i];
    // The source only borrows the contents (the last argument, 0, leaves the memory with the
    // caller). libzip reads them in zip_close, so `members` must stay unchanged until then.
    zip_source_t* data = zip_source_buffer(archive, contents.data(), contents.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("libzip could not add " + name);
    // Only index 0 is forced to be stored; the later members keep libzip's default method. A
    // reader can then find the mimetype text uncompressed near the start of the file.
    if (i == 0) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  // The compressing and writing happen here, so the buffer holds no archive before this call
  // succeeds.
  if (zip_close(archive) != 0) throw std::runtime_error("libzip could not write the fixture");
  std::string out;
  zip_source_open(buffer);
  char chunk[4096];
  for (zip_int64_t n; (n = zip_source_read(buffer, chunk, sizeof chunk)) > 0;) out.append(chunk, n);
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return out;
}

// Title and body are pasted into the XML without escaping, so the caller passes well-formed markup
// and writes & as &amp;. Only the w and mc prefixes are declared for the body.
std::string make_docx(const std::string& title, const std::string& body) {
  Members members = {
      {"[Content_Types].xml",
       R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
       R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
       R"(<Default Extension="xml" ContentType="application/xml"/>)"
       R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>)"},
      {"_rels/.rels",
       R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
       R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"
       R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>)"
       R"(</Relationships>)"},
      {"word/document.xml",
       R"(<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" )"
       R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006"><w:body>)" +
           body + "</w:body></w:document>"},
  };
  if (!title.empty())
    members.push_back(
        {"docProps/core.xml",
         R"(<?xml version="1.0" encoding="UTF-8"?><cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" )"
         R"(xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>)" +
             title + "</dc:title></cp:coreProperties>"});
  return make_zip(members);
}

std::string make_odt(const std::string& title, const std::string& body) {
  // Both content.xml and meta.xml take these declarations, so a body may use the office, text,
  // table and dc prefixes; another prefix has to be declared here or in the body itself.
  const std::string ns =
      R"(xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
      R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
      R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:dc="http://purl.org/dc/elements/1.1/")";
  // The mimetype has to stay the first member, because make_zip leaves just that one uncompressed.
  Members members = {
      {"mimetype", "application/vnd.oasis.opendocument.text"},
      {"content.xml", R"(<?xml version="1.0" encoding="UTF-8"?><office:document-content )" + ns +
                          "><office:body><office:text>" + body +
                          "</office:text></office:body></office:document-content>"},
  };
  if (!title.empty())
    members.push_back({"meta.xml", R"(<?xml version="1.0" encoding="UTF-8"?><office:document-meta )" + ns +
                                       "><office:meta><dc:title>" + title +
                                       "</dc:title></office:meta></office:document-meta>"});
  return make_zip(members);
}

// The parts are tied together by strings that are not checked: a spine id should match a chapter
// id, and an href should lead to that chapter's member. A test can therefore build a book with a
// broken link by passing values that disagree.
std::string make_epub(const std::string& title, const std::vector<Chapter>& chapters,
                      const std::vector<std::string>& spine) {
  std::string opf =
      R"(<?xml version="1.0" encoding="UTF-8"?><package xmlns="http://www.idpf.org/2007/opf" version="3.0">)"
      R"(<metadata xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>)" +
      title + "</dc:title></metadata><manifest>";
  for (const Chapter& c : chapters)
    opf += R"(<item id=")" + c.id + R"(" href=")" + c.href + R"(" media-type="application/xhtml+xml"/>)";
  opf += R"(<item id="css" href="style.css" media-type="text/css"/></manifest><spine>)";
  for (const std::string& id : spine) {
    // The mark is cut off before the id is written: "notes!" becomes idref="notes" linear="no",
    // while "notes" is written as it is. The test for empty comes first because back() needs at
    // least one character.
    const bool non_linear = !id.empty() && id.back() == '!';
    opf += R"(<itemref idref=")" + (non_linear ? id.substr(0, id.size() - 1) : id) + '"' +
           (non_linear ? R"( linear="no")" : "") + "/>";
  }
  opf += "</spine></package>";
  Members members = {
      {"mimetype", "application/epub+zip"},
      {"META-INF/container.xml",
       R"(<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">)"
       R"(<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/></rootfiles></container>)"},
      {"OEBPS/content.opf", opf},
      {"OEBPS/style.css", "p { margin: 0 }"},
  };
  for (const Chapter& c : chapters) members.push_back({c.member, c.xhtml});
  return make_zip(members);
}

// The heading is used twice, as the title and as the h1. The stylesheet link is relative, so it
// finds OEBPS/style.css from a page lying directly in OEBPS/.
std::string chapter_page(const std::string& heading, const std::string& paragraph) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><html xmlns="http://www.w3.org/1999/xhtml"><head><title>)" +
         heading + R"(</title><link rel="stylesheet" href="style.css"/></head><body><h1>)" + heading +
         "</h1><p>" + paragraph + "</p></body></html>";
}

std::string make_pdf(const std::string& title, const std::vector<std::vector<std::string>>& pages) {
  std::vector<std::string> streams;
  for (const auto& lines : pages) {
    // Text starts one inch from the left and, on a page 792 points high, one inch below the top.
    // TL sets a step of 14 points, which T* uses to move down after each line: the third line sits
    // at 720 - 2 * 14 = 692.
    std::string stream = "BT /F1 12 Tf 72 720 Td 14 TL\n";
    // The line goes into a PDF literal string as it is, so the caller must put a backslash before
    // a backslash or an unbalanced parenthesis.
    for (const std::string& line : lines) stream += "(" + line + ") Tj T*\n";
    stream += "ET\n";
    streams.push_back(stream);
  }
  return make_pdf_of_streams(title, streams);
}

// Objects 1 to 3 are fixed, and each page then adds two: its content stream and the page itself.
// Two pages give streams 4 and 6 and pages 5 and 7; the Info dictionary, when there is one, comes
// last as 8.
std::string make_pdf_of_streams(const std::string& title, const std::vector<std::string>& streams) {
  std::vector<std::string> objects;  // object n is objects[n - 1]
  // These numbers are also written out in the object texts and the trailer ("2 0 R", "3 0 R", "1 0
  // R"), so both places must change together.
  const int catalog = 1, tree = 2, font = 3;
  // The three places are held now and filled after the loop, since the page tree needs the
  // finished list of kids.
  objects.resize(3);
  std::string kids;
  for (const std::string& stream : streams) {
    // /Length counts the stream's own bytes, not the keywords around it. No line break is added
    // before endstream, so a stream should end with one, as those from make_pdf do.
    objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "endstream");
    const int content = static_cast<int>(objects.size());
    objects.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
        "/Contents " +
        std::to_string(content) + " 0 R >>");
    kids += std::to_string(objects.size()) + " 0 R ";
  }
  objects[catalog - 1] = "<< /Type /Catalog /Pages 2 0 R >>";
  objects[tree - 1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(streams.size()) + " >>";
  objects[font - 1] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
  int info = 0;
  if (!title.empty()) {
    objects.push_back("<< /Title " + title + " >>");
    info = static_cast<int>(objects.size());
  }
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object is appended, so it points at the first digit of "n 0
    // obj", where the cross-reference table has to lead.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The count includes object 0, the head of the free list, whose entry is written here. The
  // entries after it carry no numbers and are matched by position, so they must follow object
  // order.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t at : offsets) {
    // A cross-reference entry is exactly 20 bytes: ten digits, a space, five digits, a space, the
    // letter, a space and a newline. The last place in the array is for the terminating zero.
    char entry[21];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", at);
    pdf += entry;
  }
  // /Size is the highest object number plus one, and startxref gives the byte offset of the table
  // itself, not of the trailer.
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R" +
         (info != 0 ? " /Info " + std::to_string(info) + " 0 R" : "") + " >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace conv_fixtures
