// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/io/rereadable_input.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace conv {
namespace {

// Serves reads from an input and lets the caller start over. For a regular file the start position
// is remembered and rereading is a seek. For other input keep_for_rereading must come first: it
// saves the text already read and makes later reads copy theirs to a temporary file, which reread
// then replays before going on with the input.
bool fill(dos::File& file, char* buffer, std::size_t n, std::size_t* got) {
  while (*got < n) {
    const std::ptrdiff_t r = file.read(buffer + *got, n - *got);
    if (r < 0) return false;
    if (r == 0) break;
    *got += static_cast<std::size_t>(r);
  }
  return true;
}

}  // namespace

RereadableInput::RereadableInput(dos::File file, std::string name)
    : in_(std::move(file)), name_(std::move(name)) {
  if (in_.is_regular()) start_ = in_.position();
}

bool RereadableInput::read(char* buffer, std::size_t n, std::size_t* got, std::string* error) {
  *got = 0;
  if (from_spool_) {
    if (!fill(spool_, buffer, n, got)) return failed("cannot read the temporary file", error);
    // A short fill means the copy has run out, so the rest of this request comes from the input.
    if (*got == n) return true;
    from_spool_ = false;  // the pipe goes on where the first reading stopped
  }
  std::size_t more = 0;
  if (!fill(in_, buffer + *got, n - *got, &more)) return failed("cannot read " + name_, error);
  if (spooling_ && !spool_.write_all(buffer + *got, more))
    return failed("cannot write the temporary file", error);
  *got += more;
  return true;
}

bool RereadableInput::keep_for_rereading(std::string_view so_far, std::string* error) {
  if (start_ >= 0) return true;
  if (!dos::open_temporary_file(&spool_, error)) return false;
  spooling_ = true;
  return spool_.write_all(so_far.data(), so_far.size()) || failed("cannot write the temporary file", error);
}

bool RereadableInput::reread(std::string* error) {
  if (start_ >= 0) return in_.seek(start_) || failed("cannot read " + name_ + " again", error);
  // What is read from the input after the replay is not kept.
  spooling_ = false;
  from_spool_ = true;
  return spool_.seek(0) || failed("cannot read the temporary file", error);
}

bool RereadableInput::failed(const std::string& what, std::string* error) const {
  *error = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace conv
