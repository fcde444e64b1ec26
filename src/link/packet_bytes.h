// SPDX-License-Identifier: GPL-3.0-or-later
// Whole packets as bytes, as they go on the line: the packet link builds each
// packet it sends here and hands it to the line in one write; the organiser
// simulator and the tests build theirs the same way.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace uplink {

// Each appends one whole packet to *out.
void append_com_packet(std::vector<std::uint8_t>* out, std::uint8_t sequence, std::string_view code,
                       std::span<const std::uint8_t> data);
void append_data_packet(std::vector<std::uint8_t>* out, std::uint8_t sequence, std::string_view code,
                        std::span<const std::uint8_t> coded_data);
void append_ack_packet(std::vector<std::uint8_t>* out, std::uint8_t sequence);
void append_can_packet(std::vector<std::uint8_t>* out, std::uint8_t sequence, std::string_view code);

// The same, each packet in a vector of its own.

std::vector<std::uint8_t> com_packet(std::uint8_t sequence, std::string_view code,
                                     std::span<const std::uint8_t> data = {});
std::vector<std::uint8_t> data_packet(std::uint8_t sequence, std::string_view code,
                                      std::span<const std::uint8_t> coded_data);
std::vector<std::uint8_t> ack_packet(std::uint8_t sequence);
std::vector<std::uint8_t> can_packet(std::uint8_t sequence, std::string_view code);

}  // namespace uplink
