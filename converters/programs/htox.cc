// HTOX: an HTML page as text for the text reader, on standard output.
#include <cctype>
#include <cstdio>
#include <string>

#include "common/help_texts.h"
#include "dos/ascii_case.h"
#include "dos/file.h"
#include "dos/path.h"
#include "text/html_to_text.h"

namespace {

constexpr const char* kUsage = "usage: HTOX [/Cnn] FILE";

// "/C" and one to three digits: the width in columns, 2 to 999.
bool columns_option(const std::string& word, std::size_t* columns) {
  std::string_view body;
  if (!dos::switch_body(word, &body) || body.size() < 2 || body.size() > 4 || dos::ascii_upper(body[0]) != 'C')
    return false;
  const std::string_view digits = body.substr(1);
  for (const char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  *columns = std::stoul(std::string(digits));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::htox))
    return *status;
  std::size_t columns = 0;
  std::string input;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    std::size_t c;
    if (columns_option(word, &c) && c >= 2) {
      columns = c;
    } else if (input.empty() && !columns_option(word, &c)) {
      input = word;
    } else {
      std::fprintf(stderr, "%s\n", kUsage);
      return 1;
    }
  }
  if (input.empty()) {
    std::fprintf(stderr, "%s\n", kUsage);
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
