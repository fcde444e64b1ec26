// SPDX-License-Identifier: GPL-3.0-or-later
// BASE.DAT, the packer: wraps a patched viewer image into an add-in file. It is
// run as a creator's packer copy with the image's name as its argument and the
// four answers on standard input (title, viewer, extension, confirmation), and
// writes NAME.EXT beside the image.
#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>

namespace packer {

struct Answers {
  std::string title;
  std::string viewer;
  std::string extension;
  std::string confirmation;
};

// Four lines, each ended by CR LF or LF. False with *error when they end early.
bool read_answers(std::istream& in, Answers* answers, std::string* error);

// The whole program; returns its exit status (0: add-in written, 1: none).
int run(std::span<const std::string> args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace packer
