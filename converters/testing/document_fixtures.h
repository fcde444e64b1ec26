// SPDX-License-Identifier: GPL-3.0-or-later
// Small documents made in the tests: zip archives written with libzip, PDF
// files written out by hand, each holding only what one behaviour needs.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace conv_fixtures {

using Members = std::vector<std::pair<std::string, std::string>>;  // name, contents

// A zip archive of the members in this order; the first is stored, not
// compressed (as EPUB and ODT want their mimetype).
std::string make_zip(const Members& members);

// A DOCX whose body is `body` (WordprocessingML inside <w:body>), titled
// `title` in its core properties (none when empty).
std::string make_docx(const std::string& title, const std::string& body);

// An ODT whose office:text is `body`, titled `title` in meta.xml (none when empty).
std::string make_odt(const std::string& title, const std::string& body);

struct Chapter {
  std::string id;
  std::string href;    // as the manifest writes it, relative to OEBPS/
  std::string member;  // where the page lies in the archive
  std::string xhtml;
};
// An EPUB with its package document at OEBPS/content.opf; the manifest lists
// the chapters in the order given, the spine lists `spine` (ids, an id
// followed by "!" marked non-linear).
std::string make_epub(const std::string& title, const std::vector<Chapter>& chapters,
                      const std::vector<std::string>& spine);

// An XHTML chapter with that heading and paragraph.
std::string chapter_page(const std::string& heading, const std::string& paragraph);

// A PDF whose pages hold the lines given (ASCII, Helvetica), with an Info
// dictionary Title when `title` is not empty: `title` is put in as written, so
// "(Plain)" or "<FEFF...>" both work.
std::string make_pdf(const std::string& title, const std::vector<std::vector<std::string>>& pages);
// The same with each page's content stream as given (US Letter pages, the font
// Helvetica as /F1): drawn shapes, pictures, no text at all.
std::string make_pdf_of_streams(const std::string& title, const std::vector<std::string>& streams);

}  // namespace conv_fixtures
