// SPDX-License-Identifier: GPL-3.0-or-later
// ASCII case. DOS names, drive letters, device names and the programs'
// switches are case-blind in A-Z alone: every other byte, Shift-JIS ones
// among them, stays as it is, whatever the locale.
#pragma once

#include <string>
#include <string_view>

namespace dos {

constexpr char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_upper(std::string_view text);
// True when a and b differ at most in the case of A-Z.
bool same_ignoring_case(std::string_view a, std::string_view b);

}  // namespace dos
