// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: PICLODE's path, giflib's first frame to a bitmap.
#include <cstdint>
#include <string>

#include "converters/fuzz/null_sink.h"
#include "converters/picture/bmp_writer.h"
#include "converters/picture/gif_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  conv::Picture picture;
  std::string error;
  if (!conv::read_gif_first_frame({reinterpret_cast<const char*>(data), size}, &picture, &error)) return 0;
  conv::NullSink sink;
  conv::write_picture_bmp(picture, &sink);
  return 0;
}
