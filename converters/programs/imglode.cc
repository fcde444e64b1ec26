// IMGLODE: a PNG, TIFF, WebP, HEIC or AVIF picture, turned upright, as a bitmap beside it.
#include "picture/orientation.h"
#include "picture/picture_by_content.h"
#include "programs/picture_to_bmp.h"

int main(int argc, char** argv) {
  const conv::PictureToBmp imglode{
      "IMGLODE", "usage: IMGLODE FILE",
      [](std::string_view file, conv::ByteSink* sink, std::string* error) {
        conv::OrientedPicture picture;
        return conv::read_picture_by_content(file, &picture, error) &&
               conv::write_oriented_bmp(picture.picture, picture.orientation, sink);
      }};
  return conv::run_picture_to_bmp(imglode, argc, argv);
}
