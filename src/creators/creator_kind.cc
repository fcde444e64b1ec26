// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/creator_kind.h"

namespace creators {
namespace {

constexpr Region kDocpakRegions[] = {{2816, 28000}};
constexpr Region kRailpakRegions[] = {{2720, 162}, {2886, 390}, {3276, 4320}};
constexpr Region kPicpakRegions[] = {{1808, 28946}};

}  // namespace

const CreatorKind kDocpak = {
    "DOCPAK", "\nText Reader Add-In creator for VESKAN\n", ".txt", "DOCTT040.DAT", "txtread", kDocpakRegions};
const CreatorKind kRailpak = {"RAILPAK", "\nRealtime Train Table Add-In creator for VESKAN\n",
                              ".tbl",    "RAILT030.DAT",
                              "rtrain",  kRailpakRegions};
const CreatorKind kPicpak = {
    "PICPAK", "\nBMP Viewer Add-In creator for VESKAN\n", ".bmp", "PICTT030.DAT", "bmpview", kPicpakRegions};

std::uint32_t template_length(const CreatorKind& kind) {
  const Region& last = kind.regions.back();
  return last.offset + last.length;
}

}  // namespace creators
