// SPDX-License-Identifier: GPL-3.0-or-later
// MONOCUT: any bitmap to the one-bit bitmap that PICPAK takes, by default
// scaled down to fit one page of the bitmap viewer.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "src/common/document_title.h"
#include "src/common/program_help.h"
#include "src/dos/file.h"
#include "converters/io/file_source.h"
#include "converters/io/write_output.h"
#include "converters/picture/area_resize.h"
#include "converters/picture/bmp_reader.h"
#include "converters/picture/bmp_writer.h"
#include "converters/picture/monochrome.h"
#include "converters/picture/page_fit.h"
#include "converters/programs/monocut_command_line.h"

namespace {

// What --help tells about the program.
const common::ProgramHelp kHelp{"MONOCUT", "MONOCUT FILE [/O [OUT]] [/nnn] [/H] [/F]",
                                "Turns the bitmap FILE into the one-bit bitmap that PICPAK takes, FILE.MON\n"
                                "beside it unless /O says otherwise, scaled down to fit one page of the\n"
                                "bitmap viewer (KIT_PICTURES=full in the environment: as /F).\n",
                                "  /O OUT     write the result to OUT; /O alone writes over FILE\n"
                                "  /nnn       the grey threshold, 0 to 255 (default 128): darker is black\n"
                                "  /H         contrast stretched, then error diffusion, for photos\n"
                                "  /F         full size: as many pages as the picture takes, for maps\n"};

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, kHelp)) return *status;
  const std::vector<std::string> words(argv + 1, argv + argc);
  conv::MonocutCommand command;
  if (!conv::parse_monocut_command(words, &command)) {
    std::fprintf(stderr, "%s\n", conv::kMonocutUsage);
    return 1;
  }
  // A recipe hands MONOCUT a copy under a short name; its messages name the
  // document the copy stands for when the batch builder's record says so.
  const std::string name = common::document_for(std::getenv(common::kDocumentTitleVariable), command.output)
                               .value_or(command.input);
  std::string file, error;
  conv::GreyPicture picture;
  dos::File opened;
  if (!dos::open_file(command.input, dos::OpenMode::read, &opened, &error)) {
    std::fprintf(stderr, "MONOCUT: %s\n", error.c_str());
    return 1;
  }
  // The header first: a file that is no usable bitmap is refused before the rest
  // is read, and of one that is, no more is read than its pixels take.
  conv::FileSource source(&opened);
  const std::int64_t length = opened.length();
  std::uint64_t needed = 0;
  bool usable = length >= 0 && conv::read_up_to(source, conv::kBmpHeadBytes, &file) &&
                conv::bmp_bytes_needed(file, static_cast<std::uint64_t>(length), &needed, &error);
  usable = usable && conv::read_up_to(source, static_cast<std::size_t>(needed), &file) &&
           conv::read_bmp_grey(file, &picture, &error);
  if (source.failure() != 0) {
    std::fprintf(stderr, "MONOCUT: %s: %s\n", name.c_str(), std::strerror(source.failure()));
    return 1;
  }
  if (!usable) {
    std::fprintf(stderr, "MONOCUT: %s: %s\n", name.c_str(), error.c_str());
    return 1;
  }
  file = std::string();  // the bitmap's bytes are no longer needed
  const std::uint32_t width = picture.width, height = picture.height;
  conv::MonoOptions options = command.options;
  const char* full = std::getenv(conv::kFullPicturesVariable);
  if (command.full_size || (full != nullptr && std::strcmp(full, conv::kFullPicturesValue) == 0)) {
    if (conv::shrink_to_fit(&picture, conv::kMaxMonoWidth, conv::kMaxMonoHeight)) {
      std::printf("MONOCUT: %s: %ux%u scaled down to %ux%u to fit %ux%u\n", name.c_str(), width, height,
                  picture.width, picture.height, conv::kMaxMonoWidth, conv::kMaxMonoHeight);
    }
  } else if (const conv::PictureSize page = conv::fit_to_page(width, height);
             page.width != width || page.height != height) {
    picture = conv::resize_by_area(picture, page.width, page.height);
    std::printf("MONOCUT: %s: %ux%u scaled down to %ux%u to fit one page (/F keeps the full size)\n",
                name.c_str(), width, height, picture.width, picture.height);
    // Shrunk, lines and letters turn grey: at a threshold most of them would
    // vanish, diffused they keep their weight.
    options.dither = true;
  }
  if (command.options.dither) conv::stretch_contrast(&picture);
  conv::MonoPicture mono = conv::to_monochrome(picture, options);
  // A picture the threshold leaves all white (a pale drawing) or all black
  // would reach the organiser as a blank page, or not at all: it is cut
  // between its own greys instead, and the line says so.
  if (mono.black == 0 || mono.black == std::uint64_t{picture.width} * picture.height) {
    if (const int parting = conv::parting_threshold(picture); parting > 0) {
      std::printf("MONOCUT: %s: all %s at the threshold %d; cut at %d, between the picture's own greys\n",
                  name.c_str(), mono.black == 0 ? "white" : "black", options.threshold, parting);
      options.threshold = parting;
      mono = conv::to_monochrome(picture, options);
    }
  }
  if (!conv::write_output(
          command.output,
          [&](conv::ByteSink* sink, std::string*) { return conv::write_mono_bmp(mono, sink); }, &error)) {
    std::fprintf(stderr, "MONOCUT: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
