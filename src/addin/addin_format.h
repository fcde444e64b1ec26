// SPDX-License-Identifier: GPL-3.0-or-later
// The add-in file (.adi) that the packer writes and the organiser runs; see
// docs/addin-format.md. An add-in carries its title, the name of the viewer
// that runs it, the viewer image (payload) and a CRC-32 over all of it, so that
// it can be checked after it travelled over the cable.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace addin {

// 0x89 and the CR LF, 0x1A, LF bytes show at once a file that went through a
// 7-bit or text-mode channel.
inline constexpr std::uint8_t kMagic[8] = {0x89, 'V', 'K', 'A', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kFixedHeaderSize = 18;  // magic, version, three lengths
inline constexpr std::size_t kChecksumSize = 4;
inline constexpr std::size_t kMaxTitle = 0xFFFF;
inline constexpr std::size_t kMaxViewer = 0xFFFF;

struct AddIn {
  std::uint16_t version = kVersion;
  std::string title;                      // the title line, bytes as given (Shift-JIS)
  std::string viewer;                     // "txtread", "rtrain", "bmpview"
  std::span<const std::uint8_t> payload;  // points into the verified bytes
  std::uint32_t checksum = 0;
};

// The bytes of an add-in. False (with *error) when the title or viewer name is
// too long or the viewer name is empty.
bool encode_addin(std::string_view title, std::string_view viewer, std::span<const std::uint8_t> payload,
                  std::vector<std::uint8_t>* out, std::string* error);

// Checks a whole add-in file: magic, version, lengths that add up to the file's
// size exactly, a viewer name of printable ASCII, and the checksum. On success
// fills *addin (its payload points into bytes). On failure *error says what is
// wrong in one line.
bool verify_addin(std::span<const std::uint8_t> bytes, AddIn* addin, std::string* error);

}  // namespace addin
