// SPDX-License-Identifier: GPL-3.0-or-later
// DOCTOX: a PDF, DOCX, ODT or EPUB document, or with /M a Markdown text, as
// text for the text reader, on standard output, under the document's own title;
// with /P, a PDF whose pages hold no text (a scan) as a bitmap of its pages for
// MONOCUT and PICPAK.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "src/common/program_help.h"
#include "src/common/replaced_characters.h"
#include "converters/document/document_layout.h"
#include "converters/document/document_text.h"
#include "converters/document/pdf_pages.h"
#include "converters/io/write_output.h"
#include "converters/picture/bmp_writer.h"
#include "src/dos/ascii_case.h"
#include "src/dos/file.h"
#include "src/dos/path.h"
#include "converters/programs/text_command_line.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{
    "DOCTOX", "DOCTOX [/Cnn] [/M] [/P PAGES.BMP] FILE",
    "Writes the PDF, DOCX, ODT or EPUB document FILE as Shift-JIS text for the text\n"
    "reader on standard output: its title first (the file's name when it has\n"
    "none), then its text. The kind is told by the file's contents.\n",
    "  /Cnn       wrap the text at nn columns (2 to 999); without it lines are not\n"
    "             wrapped\n"
    "  /M         FILE is a Markdown text (in any code NKF reads), laid out as\n"
    "             it reads rendered; its title is its first heading\n"
    "  /P PAGES.BMP  a PDF whose pages hold no text (a scan): draw up to 20 pages\n"
    "             into PAGES.BMP, one bitmap viewer page each, and write no text\n"};

constexpr const char* kUsage = "usage: DOCTOX [/Cnn] [/M] [/P PAGES.BMP] FILE";

// Whether the word is the switch /M, in either case.
bool is_markdown_switch(const std::string& word) {
  std::string_view body;
  return dos::switch_body(word, &body) && body.size() == 1 && dos::ascii_upper(body[0]) == 'M';
}

// Takes "/P FILE" out of the words (the letter in either case).
bool take_pages_option(std::vector<std::string>* words, std::string* pages) {
  for (std::size_t i = 1; i < words->size(); ++i) {
    std::string_view body;
    if (!dos::switch_body((*words)[i], &body) || body.size() != 1 || dos::ascii_upper(body[0]) != 'P')
      continue;
    if (i + 1 >= words->size() || !pages->empty()) return false;
    *pages = (*words)[i + 1];
    words->erase(words->begin() + static_cast<std::ptrdiff_t>(i),
                 words->begin() + static_cast<std::ptrdiff_t>(i) + 2);
    --i;
  }
  return true;
}

bool write_grey_bmp(const conv::GreyPicture& picture, conv::ByteSink* sink) {
  conv::BmpLayout layout{picture.width, picture.height, 8, {}};
  for (int g = 0; g < 256; ++g) {
    const auto v = static_cast<std::uint8_t>(g);
    layout.palette.push_back({v, v, v});
  }
  return conv::write_bmp(
      layout,
      [&](std::uint32_t y, std::uint8_t* row) {
        const std::uint8_t* from = picture.pixels.data() + std::size_t{y} * picture.width;
        std::copy(from, from + picture.width, row);
      },
      sink);
}

// The pages of a PDF without text, drawn into `pages`; the ones past the
// limit named on standard error.
int draw_pages(const std::string& input, const std::string& file, const std::string& pages) {
  conv::DrawnPages drawn;
  std::string error;
  if (!conv::draw_pdf_pages(file, &drawn, &error) ||
      !conv::write_output(
          pages, [&](conv::ByteSink* sink, std::string*) { return write_grey_bmp(drawn.picture, sink); },
          &error)) {
    std::fprintf(stderr, "DOCTOX: %s: %s\n", input.c_str(), error.c_str());
    return 1;
  }
  if (drawn.total > conv::kMaxDrawnPages) {
    std::fprintf(
        stderr,
        "DOCTOX: %s: pages %d to %d not drawn: at most %d pages of a PDF without text become pictures\n",
        input.c_str(), conv::kMaxDrawnPages + 1, drawn.total, conv::kMaxDrawnPages);
  }
  return 0;
}

int write_text(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::perror("DOCTOX: cannot write standard output");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  std::vector<std::string> words(argv, argv + argc);
  std::string pages;
  std::size_t columns = 0;
  std::string input;
  if (!take_pages_option(&words, &pages)) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 1;
  }
  const auto markdown_switch = std::find_if(words.begin() + 1, words.end(), is_markdown_switch);
  const bool markdown = markdown_switch != words.end();
  if (markdown) words.erase(markdown_switch);
  std::vector<char*> rest;
  for (std::string& w : words) rest.push_back(w.data());
  if (!conv::parse_text_command_line(static_cast<int>(rest.size()), rest.data(), &columns, &input)) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 1;
  }
  std::string file, error;
  if (!dos::read_file(input, &file, &error)) {
    std::fprintf(stderr, "DOCTOX: %s\n", error.c_str());
    return 1;
  }
  const std::string name = input.substr(dos::directory_part_length(input));
  std::string text;
  conv::Cp932Table::Replaced replaced;
  if (markdown) {
    if (!conv::markdown_to_text(file, name, columns, &text, &error, &replaced)) {
      std::fprintf(stderr, "DOCTOX: %s: %s\n", input.c_str(), error.c_str());
      return 1;
    }
  } else {
    conv::DocumentText document;
    if (!conv::read_document(file, &document, &error)) {
      std::fprintf(stderr, "DOCTOX: %s: %s\n", input.c_str(), error.c_str());
      return 1;
    }
    // Its text would be the title alone: an add-in that shows nothing.
    if (document.textless) {
      if (!pages.empty()) return draw_pages(input, file, pages);
      std::fprintf(stderr, "DOCTOX: %s: no page holds text (a scan?); /P PAGES.BMP draws the pages\n",
                   input.c_str());
      return 1;
    }
    if (!conv::document_to_text(document, name, columns, &text, &error, &replaced)) {
      std::fprintf(stderr, "DOCTOX: %s: %s\n", input.c_str(), error.c_str());
      return 1;
    }
  }
  common::record_replaced({replaced.read, replaced.lost});
  return write_text(text);
}
