// DOCTOX: a PDF, DOCX, ODT or EPUB document as text for the text reader, on
// standard output, under the document's own title.
#include <cstdio>
#include <string>

#include "src/common/help_texts.h"
#include "converters/document/document_layout.h"
#include "converters/document/document_text.h"
#include "src/dos/file.h"
#include "src/dos/path.h"
#include "converters/programs/text_command_line.h"

// The text is complete in memory before any of it is written, so a document that cannot be read or
// laid out leaves standard output empty. Failures are told on standard error and end with status
// 1.
int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::doctox)) return *status;
  std::size_t columns = 0;
  std::string input;
  if (!conv::parse_text_command_line(argc, argv, &columns, &input)) {
    std::fprintf(stderr, "usage: DOCTOX [/Cnn] FILE\n");
    return 1;
  }
  std::string file, error;
  if (!dos::read_file(input, &file, &error)) {
    std::fprintf(stderr, "DOCTOX: %s\n", error.c_str());
    return 1;
  }
  conv::DocumentText document;
  std::string text;
  // The layout runs only on a document that was read, and error holds the message of whichever
  // step failed. The layout is also given the file's name without its directory part.
  if (!conv::read_document(file, &document, &error) ||
      !conv::document_to_text(document, input.substr(dos::directory_part_length(input)), columns, &text,
                              &error)) {
    std::fprintf(stderr, "DOCTOX: %s: %s\n", input.c_str(), error.c_str());
    return 1;
  }
  // Standard output is buffered, so a full disk may show only at the flush; both results count.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::perror("DOCTOX: cannot write standard output");
    return 1;
  }
  return 0;
}
