// HTOX: an HTML page as text for the text reader, on standard output.
#include <cstdio>
#include <string>

#include "src/common/help_texts.h"
#include "src/dos/file.h"
#include "converters/programs/text_command_line.h"
#include "converters/text/html_to_text.h"

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::htox)) return *status;
  std::size_t columns = 0;
  std::string input;
  if (!conv::parse_text_command_line(argc, argv, &columns, &input)) {
    std::fprintf(stderr, "usage: HTOX [/Cnn] FILE\n");
    return 1;
  }
  std::string page, text, error;
  if (!dos::read_file(input, &page, &error) || !conv::html_to_text(page, columns, &text, &error)) {
    std::fprintf(stderr, "HTOX: %s\n", error.c_str());
    return 1;
  }
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    std::perror("HTOX: cannot write standard output");
    return 1;
  }
  return 0;
}
