// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/io/write_output.h"

#include <cerrno>
#include <cstring>

#include "src/dos/file.h"
#include "converters/io/file_sink.h"

namespace conv {

// Runs the callback on a sink over a replacement file and commits only after both the callback and
// the flush succeed.
bool write_output(std::string_view dos_path,
                  const std::function<bool(ByteSink* sink, std::string* error)>& write_to,
                  std::string* error) {
  dos::ReplacementFile out;
  if (!out.open(dos_path, error)) return false;
  FileSink sink(&out.file());
  // Emptied so that an empty message after a failure means the callback gave none and errno
  // explains it.
  error->clear();
  if (!write_to(&sink, error) || !sink.flush()) {
    if (error->empty()) *error = std::string(dos_path) + ": " + std::strerror(errno);
    return false;
  }
  return out.commit(error);
}

}  // namespace conv
