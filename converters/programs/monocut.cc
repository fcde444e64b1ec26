// MONOCUT: any bitmap to the one-bit bitmap that PICPAK takes.
#include <cstdio>
#include <string>
#include <vector>

#include "common/help_texts.h"
#include "dos/file.h"
#include "io/write_output.h"
#include "picture/bmp_reader.h"
#include "picture/bmp_writer.h"
#include "picture/monochrome.h"
#include "programs/monocut_command_line.h"

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::monocut))
    return *status;
  const std::vector<std::string> words(argv + 1, argv + argc);
  conv::MonocutCommand command;
  if (!conv::parse_monocut_command(words, &command)) {
    std::fprintf(stderr, "%s\n", conv::kMonocutUsage);
    return 1;
  }
  std::string file, error;
  conv::GreyPicture picture;
  if (!dos::read_file(command.input, &file, &error)) {
    std::fprintf(stderr, "MONOCUT: %s\n", error.c_str());
    return 1;
  }
  if (!conv::read_bmp_grey(file, &picture, &error)) {
    std::fprintf(stderr, "MONOCUT: %s: %s\n", command.input.c_str(), error.c_str());
    return 1;
  }
  file = std::string();  // the bitmap's bytes are no longer needed
  const std::uint32_t width = picture.width, height = picture.height;
  if (conv::shrink_to_fit(&picture, conv::kMaxMonoWidth, conv::kMaxMonoHeight)) {
    std::printf("MONOCUT: %s: %ux%u scaled down to %ux%u to fit %ux%u\n", command.input.c_str(),
                width, height, picture.width, picture.height, conv::kMaxMonoWidth,
                conv::kMaxMonoHeight);
  }
  const conv::MonoPicture mono = conv::to_monochrome(picture, command.options);
  if (!conv::write_output(
          command.output,
          [&](conv::ByteSink* sink, std::string*) { return conv::write_mono_bmp(mono, sink); },
          &error)) {
    std::fprintf(stderr, "MONOCUT: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
