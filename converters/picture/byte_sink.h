// Where a writer sends its bytes: a file being written, or memory in tests.
#pragma once

#include <cstddef>
#include <string>

namespace conv {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False when the bytes could not be written; the sink keeps the reason.
  virtual bool write(const void* bytes, std::size_t n) = 0;
};

class StringSink : public ByteSink {
 public:
  bool write(const void* bytes, std::size_t n) override {
    data.append(static_cast<const char*>(bytes), n);
    return true;
  }
  std::string data;
};

}  // namespace conv
