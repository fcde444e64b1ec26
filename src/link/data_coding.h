// SPDX-License-Identifier: GPL-3.0-or-later
// The DATA byte coding, which keeps control bytes out of file data: 0x00-0x1F
// travel as 0xA0-0xBF, and 0xA0-0xBF as 0x1B followed by the byte itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace uplink {

// Codes the bytes into out, which must hold 2 * bytes.size(); gives the coded
// length m, bytes.size() <= m <= 2 * bytes.size().
std::size_t code_data_bytes(std::span<const std::uint8_t> bytes, std::uint8_t* out);

// The organiser's side: appends the decoded bytes to out. False (out as it
// was) when the coding is broken: a byte below 0x20 other than 0x1B, or 0x1B
// not followed by a byte from 0xA0 to 0xBF.
bool decode_data_bytes(std::span<const std::uint8_t> coded, std::vector<std::uint8_t>* out);

}  // namespace uplink
