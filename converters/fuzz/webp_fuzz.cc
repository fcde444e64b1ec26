// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: IMGLODE's path for WebP, the library's decoder, the
// orientation and the writer.
#include <cstdint>
#include <string>

#include "converters/fuzz/null_sink.h"
#include "converters/picture/webp_decoder.h"
#include "converters/picture/orientation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  conv::OrientedPicture picture;
  std::string error;
  if (!conv::read_webp({reinterpret_cast<const char*>(data), size}, &picture, &error)) return 0;
  conv::NullSink sink;
  conv::write_oriented_bmp(picture.picture, picture.orientation, &sink);
  return 0;
}
