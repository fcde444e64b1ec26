// SPDX-License-Identifier: GPL-3.0-or-later
// A sink that keeps the bytes in memory, for tests of the writers.
#pragma once

#include <cstddef>
#include <string>

#include "converters/picture/byte_sink.h"

namespace conv_fixtures {

class StringSink : public conv::ByteSink {
 public:
  bool write(const void* bytes, std::size_t n) override {
    data.append(static_cast<const char*>(bytes), n);
    return true;
  }
  std::string data;
};

}  // namespace conv_fixtures
