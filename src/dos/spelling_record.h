// SPDX-License-Identifier: GPL-3.0-or-later
// How a program that upper-cases paths (the batch builders do, as DOS did)
// keeps them leading where the user meant. Lookups are case-blind with an
// exact match first, so "/HOME/ME/KIT/DOCPAK", made from /home/me/kit, would
// find a folder KIT beside kit first, and "DOCS" a folder DOCS beside docs.
// The builder leaves a record of the paths as they were spelt in its own
// environment and in that of the programs it starts; every lookup of the host
// layer (resolve) first puts the spelling of the longest recorded path that
// the path begins with, component for component, back in its place.
#pragma once

#include <string>
#include <string_view>

namespace dos {

inline constexpr char kSpellingVariable[] = "KIT_SPELLING";

// The record with one more path (as spelt); the record holds one per line.
std::string add_spelling(std::string_view record, std::string_view path);

// The path with its beginning spelt as the record has it: a recorded path
// whose upper-cased form (A-Z only, both separators alike) is the path's first
// components, whole, takes their place; the longest such one counts. Any other
// path comes back as it is (in host form, "/" for "\").
std::string restore_spelling(std::string_view dos_path, std::string_view record);

}  // namespace dos
