// The PICPAK program.
#include "common/help_texts.h"
#include "creators/creator_main.h"
#include "creators/picpak.h"

int main(int argc, char** argv) {
  return creators::creator_main(argc, argv, common::help::picpak, creators::picpak::run);
}
