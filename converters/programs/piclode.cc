// PICLODE: the first frame of a GIF as a bitmap beside it.
#include "picture/bmp_writer.h"
#include "picture/gif_decoder.h"
#include "programs/picture_to_bmp.h"

int main(int argc, char** argv) {
  const conv::PictureToBmp piclode{
      "PICLODE", "usage: PICLODE FILE.GIF",
      [](std::string_view file, conv::ByteSink* sink, std::string* error) {
        conv::Picture picture;
        return conv::read_gif_first_frame(file, &picture, error) &&
               conv::write_picture_bmp(picture, sink);
      }};
  return conv::run_picture_to_bmp(piclode, argc, argv);
}
