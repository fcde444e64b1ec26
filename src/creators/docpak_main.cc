// SPDX-License-Identifier: GPL-3.0-or-later
// The DOCPAK program.
#include "src/common/help_texts.h"
#include "src/creators/creator_main.h"
#include "src/creators/docpak.h"

int main(int argc, char** argv) {
  return creators::creator_main(argc, argv, common::help::docpak, creators::docpak::run);
}
