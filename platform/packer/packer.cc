// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/packer/packer.h"

#include <vector>

#include "src/dos/file.h"
#include "src/dos/made_files.h"
#include "src/dos/path.h"
#include "src/addin/addin_format.h"
#include "src/addin/viewer_image.h"

namespace packer {
namespace {

// Takes off one CR, so CR LF and LF input read alike. An empty line is a valid answer here, and so
// is a last line without a line end; false means that nothing was left to read.
bool read_line(std::istream& in, std::string* line) {
  if (!std::getline(in, *line)) return false;
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return true;
}

// Made as a new file that takes the add-in's name only once it is written
// whole: a killed packer leaves no partial add-in, and a link of that name is
// replaced, never written through.
bool write_addin(const std::string& name, std::span<const std::uint8_t> bytes, std::string* error) {
  if (dos::write_file(name, bytes, error)) return true;
  *error = name + ": cannot be written";
  return false;
}

// Keeps the output beside the image: "../x" is refused for its dots and its separator. The cast
// keeps bytes from 0x80 up from counting as negative, and so as control characters.
bool plain_extension(const std::string& extension) {
  if (extension.empty()) return false;
  for (char c : extension) {
    if (dos::is_separator(c) || c == '.' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace

// Fills the answers in the order of the table, which is the order of the input lines. On failure
// the answers read so far stay filled in.
bool read_answers(std::istream& in, Answers* answers, std::string* error) {
  struct Line {
    std::string* value;
    const char* what;
  };
  const Line lines[] = {{&answers->title, "the title"},
                        {&answers->viewer, "the viewer name"},
                        {&answers->extension, "the extension"},
                        {&answers->confirmation, "the confirmation"}};
  for (const Line& line : lines) {
    if (!read_line(in, line.value)) {
      *error = std::string("the answers end before ") + line.what;
      return false;
    }
  }
  return true;
}

int run(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "packer: usage: PACKER IMAGE <ANSWERS\n";
    return 1;
  }
  const std::string& image_name = args[0];
  std::string error;
  std::vector<std::uint8_t> image;
  if (!dos::read_file(image_name, &image, &error)) {
    err << "packer: " << error << '\n';
    return 1;
  }
  addin::ViewerImage header;
  if (!addin::read_viewer_image(image, &header, &error)) {
    err << "packer: " << image_name << ": " << error << '\n';
    return 1;
  }

  Answers answers;
  out << "Title, viewer, extension, confirmation?\n";
  if (!read_answers(in, &answers, &error)) {
    err << "packer: " << error << '\n';
    return 1;
  }
  if (answers.viewer != header.viewer) {
    err << "packer: " << image_name << " is an image for " << header.viewer << ", not for " << answers.viewer
        << '\n';
    return 1;
  }
  if (!plain_extension(answers.extension)) {
    err << "packer: \"" << answers.extension << "\" is not an extension\n";
    return 1;
  }
  const std::string output = image_name + "." + answers.extension;
  if (answers.confirmation != "y" && answers.confirmation != "Y") {
    err << "packer: not confirmed; " << output << " not made\n";
    return 1;
  }

  std::vector<std::uint8_t> bytes;
  if (!addin::encode_addin(answers.title, answers.viewer, image, &bytes, &error) ||
      !write_addin(output, bytes, &error)) {
    err << "packer: " << error << '\n';
    return 1;
  }
  // The run that asked for the add-in counts, sends and deletes only what is
  // on its list: an add-in it cannot be told of is not left for it to miss.
  if (!dos::record_made_file(output, &error)) {
    std::string ignored;
    dos::delete_file(output, &ignored);
    err << "packer: " << error << "; " << output << " not kept\n";
    return 1;
  }
  out << output << ": " << bytes.size() << " bytes for " << answers.viewer << '\n';
  return 0;
}

}  // namespace packer
