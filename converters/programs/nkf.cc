// NKF: Japanese text in any common code, from standard input, to Shift-JIS
// (CP932) on standard output.
#include <cstdio>
#include <string>

#include "common/help_texts.h"
#include "text/shift_jis_conversion.h"

namespace {

constexpr const char* kUsage = "usage: NKF <INPUT >OUTPUT";

bool read_all(std::FILE* in, std::string* data) {
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) data->append(buffer, n);
  return !std::ferror(in);
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::nkf))
    return *status;
  if (argc > 1) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 1;
  }
  std::string input;
  if (!read_all(stdin, &input)) {
    std::perror("NKF: cannot read standard input");
    return 1;
  }
  std::string output, error;
  if (!conv::convert_to_shift_jis(input, &output, &error)) {
    std::fprintf(stderr, "NKF: %s\n", error.c_str());
    return 1;
  }
  if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() ||
      std::fflush(stdout) != 0) {
    std::perror("NKF: cannot write standard output");
    return 1;
  }
  return 0;
}
