// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/creator_kind.h"

namespace creators {

// Defines the three creator kinds, each with its template, program name, title text and file
// ending. The values follow CreatorKind's member order and must change along with it.
const CreatorKind kDocpak = {addin::kTextTemplate, "DOCPAK", "\nText Reader Add-In creator for VESKAN\n",
                             ".txt"};
const CreatorKind kRailpak = {addin::kTimetableTemplate, "RAILPAK",
                              "\nRealtime Train Table Add-In creator for VESKAN\n", ".tbl"};
const CreatorKind kPicpak = {addin::kPictureTemplate, "PICPAK", "\nBMP Viewer Add-In creator for VESKAN\n",
                             ".bmp"};

}  // namespace creators
