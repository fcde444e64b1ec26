// The DOCPAK program.
#include "common/help_texts.h"
#include "creators/creator_main.h"
#include "creators/docpak.h"

int main(int argc, char** argv) {
  return creators::creator_main(argc, argv, common::help::docpak, creators::docpak::run);
}
