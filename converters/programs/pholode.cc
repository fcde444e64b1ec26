// PHOLODE: a JPEG, turned upright, as a bitmap beside it.
#include "picture/jpeg_decoder.h"
#include "picture/orientation.h"
#include "programs/picture_to_bmp.h"

int main(int argc, char** argv) {
  const conv::PictureToBmp pholode{
      "PHOLODE", "usage: PHOLODE FILE.JPG",
      [](std::string_view file, conv::ByteSink* sink, std::string* error) {
        conv::JpegPicture jpeg;
        return conv::read_jpeg(file, &jpeg, error) &&
               conv::write_oriented_bmp(jpeg.picture, jpeg.orientation, sink);
      }};
  return conv::run_picture_to_bmp(pholode, argc, argv);
}
