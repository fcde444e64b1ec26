// NKF: Japanese text in any common code, from standard input, to Shift-JIS
// (CP932) on standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "src/common/help_texts.h"
#include "converters/io/rereadable_input.h"
#include "src/dos/file.h"
#include "converters/text/shift_jis_conversion.h"

namespace {

constexpr const char* kUsage = "usage: NKF <INPUT >OUTPUT";

// The text is read in pieces of this size; memory stays near a few of them
// whatever the length of the text.
constexpr std::size_t kPieceSize = 1 << 16;

bool write_out(std::string_view bytes, std::string* error) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size()) return true;
  *error = std::string("cannot write standard output: ") + std::strerror(errno);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::nkf)) return *status;
  if (argc > 1) {
    std::fprintf(stderr, "%s\n", kUsage);
    return 1;
  }
  conv::RereadableInput input(dos::File(0), "standard input");
  std::string error;
  if (!conv::convert_stream_to_shift_jis(input, write_out, kPieceSize, &error)) {
    std::fprintf(stderr, "NKF: %s\n", error.c_str());
    return 1;
  }
  if (std::fflush(stdout) != 0) {
    std::perror("NKF: cannot write standard output");
    return 1;
  }
  return 0;
}
