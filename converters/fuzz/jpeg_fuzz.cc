// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: PHOLODE's path, libjpeg-turbo and the EXIF orientation.
#include <cstdint>
#include <string>

#include "converters/fuzz/null_sink.h"
#include "converters/picture/jpeg_decoder.h"
#include "converters/picture/orientation.h"

// Decodes the input as a JPEG and writes the picture, turned by its orientation, to a sink that
// only counts; input the reader refuses simply ends the run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  conv::JpegPicture jpeg;
  std::string error;
  if (!conv::read_jpeg({reinterpret_cast<const char*>(data), size}, &jpeg, &error)) return 0;
  conv::NullSink sink;
  conv::write_oriented_bmp(jpeg.picture, jpeg.orientation, &sink);
  return 0;
}
