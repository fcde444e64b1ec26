// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the BMP reader and MONOCUT's way from grey to one bit.
#include <cstdint>
#include <string>

#include "converters/fuzz/null_sink.h"
#include "converters/picture/bmp_reader.h"
#include "converters/picture/bmp_writer.h"
#include "converters/picture/monochrome.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  conv::GreyPicture picture;
  std::string error;
  if (!conv::read_bmp_grey({reinterpret_cast<const char*>(data), size}, &picture, &error)) return 0;
  conv::shrink_to_fit(&picture, conv::kMaxMonoWidth, conv::kMaxMonoHeight);
  conv::NullSink sink;
  conv::write_mono_bmp(conv::to_monochrome(picture, {128, size % 2 == 0}), &sink);
  return 0;
}
