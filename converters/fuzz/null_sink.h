// SPDX-License-Identifier: GPL-3.0-or-later
// A sink that only counts, so the fuzz targets run the writers too.
#pragma once

#include "converters/picture/byte_sink.h"

namespace conv {

class NullSink : public ByteSink {
 public:
  bool write(const void*, std::size_t n) override {
    bytes += n;
    return true;
  }
  std::size_t bytes = 0;
};

}  // namespace conv
