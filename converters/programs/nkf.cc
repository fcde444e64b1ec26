// NKF: Japanese text in any common code, from standard input, to Shift-JIS
// (CP932) on standard output.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "src/common/help_texts.h"
#include "src/dos/file.h"
#include "converters/text/shift_jis_conversion.h"

namespace {

constexpr const char* kUsage = "usage: NKF <INPUT >OUTPUT";

// The text is read in pieces of this size; memory stays near a few of them
// whatever the length of the text.
constexpr std::size_t kPieceSize = 1 << 16;

// Standard input as a text that can be read twice: a file on disk is read again
// from where it started; from a pipe, what is read is kept in a temporary file.
class StandardInput : public conv::TextSource {
 public:
  StandardInput() : in_(0) {
    if (in_.is_regular()) start_ = in_.position();
  }

  bool read(char* buffer, std::size_t n, std::size_t* got, std::string* error) override {
    *got = 0;
    if (from_spool_) {
      if (!fill(spool_, buffer, n, got)) return failed("cannot read the temporary file", error);
      if (*got == n) return true;
      from_spool_ = false;  // the pipe goes on where the first reading stopped
    }
    std::size_t more = 0;
    if (!fill(in_, buffer + *got, n - *got, &more)) return failed("cannot read standard input", error);
    if (spooling_ && !spool_.write_all(buffer + *got, more))
      return failed("cannot write the temporary file", error);
    *got += more;
    return true;
  }

  bool keep_for_rereading(std::string_view so_far, std::string* error) override {
    if (start_ >= 0) return true;
    if (!dos::open_temporary_file(&spool_, error)) return false;
    spooling_ = true;
    return spool_.write_all(so_far.data(), so_far.size()) || failed("cannot write the temporary file", error);
  }

  bool reread(std::string* error) override {
    if (start_ >= 0) return in_.seek(start_) || failed("cannot read standard input again", error);
    spooling_ = false;
    from_spool_ = true;
    return spool_.seek(0) || failed("cannot read the temporary file", error);
  }

 private:
  static bool fill(dos::File& file, char* buffer, std::size_t n, std::size_t* got) {
    while (*got < n) {
      const std::ptrdiff_t r = file.read(buffer + *got, n - *got);
      if (r < 0) return false;
      if (r == 0) break;
      *got += static_cast<std::size_t>(r);
    }
    return true;
  }

  static bool failed(const char* what, std::string* error) {
    *error = std::string(what) + ": " + std::strerror(errno);
    return false;
  }

  dos::File in_;
  std::int64_t start_ = -1;  // where a file on disk began; -1 for a pipe
  dos::File spool_;
  bool spooling_ = false;
  bool from_spool_ = false;
};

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
  StandardInput input;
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
