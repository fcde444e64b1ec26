// SPDX-License-Identifier: GPL-3.0-or-later
// CRC-32 as zlib, PNG and Ethernet compute it (reflected polynomial 0xEDB88320).
#pragma once

#include <cstdint>
#include <span>

namespace addin {

// Continues a CRC over more bytes; start with crc = 0.
std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0);

}  // namespace addin
