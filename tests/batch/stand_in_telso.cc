// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the driver launcher TELSO in the upload-step tests: uploads
// nothing and ends with the status $BATCH_TELSO_STATUS (0 when unset), the way
// TELSO ends after its uploads succeeded or failed. With $BATCH_TELSO_LOG set,
// it appends each file it is given to that file, one a line.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (const char* log = std::getenv("BATCH_TELSO_LOG")) {
    if (std::FILE* f = std::fopen(log, "a")) {
      for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
      std::fclose(f);
    }
  }
  const char* status = std::getenv("BATCH_TELSO_STATUS");
  return status != nullptr ? std::atoi(status) : 0;
}
