// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/program_path.h"

#include <climits>
#include <cstdlib>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#else
#include <unistd.h>
#endif

namespace dos {

// Asks the host for the running executable's path, through dyld and realpath on macOS and through
// the /proc/self/exe link elsewhere; an empty string means that the host did not tell.
std::string program_path() {
#if defined(__APPLE__)
  uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::string path(size, '\0');
  if (_NSGetExecutablePath(path.data(), &size) != 0) return std::string();
  char* real = realpath(path.c_str(), nullptr);
  if (real == nullptr) return std::string();
  std::string result(real);
  std::free(real);
  return result;
#else
  // The link's target may be longer than any fixed buffer: grow until it fits.
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return std::string();
    // readlink cuts a long target without an error, so a result that fills the buffer, 256 of 256,
    // counts as cut and is read again with 512.
    if (static_cast<std::size_t>(n) < path.size()) {
      path.resize(static_cast<std::size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
#endif
}

}  // namespace dos
