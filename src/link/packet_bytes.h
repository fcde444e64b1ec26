// Whole packets as bytes, for the organiser's side of the line (the simulator)
// and for tests. The uploader itself never assembles a packet whole: its packet
// link sends each field as soon as it is formed.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace uplink {

std::vector<std::uint8_t> com_packet(std::uint8_t sequence, std::string_view code,
                                     std::span<const std::uint8_t> data = {});
std::vector<std::uint8_t> data_packet(std::uint8_t sequence, std::string_view code,
                                      std::span<const std::uint8_t> coded_data);
std::vector<std::uint8_t> ack_packet(std::uint8_t sequence);
std::vector<std::uint8_t> can_packet(std::uint8_t sequence, std::string_view code);

}  // namespace uplink
