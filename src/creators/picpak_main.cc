// SPDX-License-Identifier: GPL-3.0-or-later
// The PICPAK program.
#include "src/common/help_texts.h"
#include "src/creators/creator_main.h"
#include "src/creators/picpak.h"

int main(int argc, char** argv) {
  return creators::creator_main(argc, argv, common::help::picpak, creators::picpak::run);
}
