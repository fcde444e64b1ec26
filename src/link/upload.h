// The upload conversation: the dialogue in which the uploader hands one file to
// the organiser. The pieces that TELSOP shares (the hand-shake, the blocks with
// their laps, the speed field) are here beside TELSOD's whole upload.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dos/file.h"
#include "link/console.h"
#include "link/link_device.h"
#include "link/packet_link.h"

namespace uplink {

// Data of the "8911" answer: 0xA1 0xE1, "00", then 36 blanks; no terminator.
inline constexpr std::array<std::uint8_t, 40> k8911Record = [] {
  std::array<std::uint8_t, 40> record{};
  record.fill(0x20);
  record[0] = 0xA1;
  record[1] = 0xE1;
  record[2] = '0';
  record[3] = '0';
  return record;
}();

// The twelve characters that tell the organiser the speed: all "0" but one "1"
// at position 0 (4800), 2 (9600), 4 (19200) or 6 (38400) from the right; any
// other speed is sent as 9600.
std::string speed_field(std::int32_t speed);

// The organiser's call, the hand-shake of four COM requests and answers, and the
// switch to speed once "0900" is acknowledged. Fails at the first step that goes
// wrong, without a message of its own (the packet link may have printed one).
bool hand_shake(PacketLink& link, std::int32_t speed);

// The function codes of the two kinds of DATA packet.
struct BlockCodes {
  std::string_view following;    // a block that further blocks follow
  std::string_view final_block;  // the last block
};

enum class BlocksOutcome { sent, lap_unacknowledged, read_failed };

// Sends the file as DATA packets of coded 512-byte blocks, with a lap "0202"
// (and its acknowledgement) after the 12th following block and then after every
// 11th. progress gets the byte count after each read. A block whose coding is
// shorter than 512 bytes is the final one. On read_failed, *read_error holds the
// report for the file.
BlocksOutcome send_blocks(PacketLink& link, dos::File& file, std::string_view file_name,
                          const BlockCodes& codes,
                          const std::function<void(std::int32_t byte_count)>& progress,
                          std::string* read_error);

// Opens a link device by name; nothing when it cannot be opened.
using DeviceOpener = std::function<std::unique_ptr<LinkDevice>(std::string_view name)>;

// Opens the device by name on the host (see open_link_device): TELSOD's opener
// wakes the organiser, TELSOP's does not.
DeviceOpener host_device_opener(WakeUp wake_up);

// The start of either uploader's run: the link on the named device and the file
// to send open, then "Ready to Send" on the console. Nothing, with the failure
// reported on the console, when the device or the file cannot be opened.
std::unique_ptr<PacketLink> open_upload(std::string_view device_name, std::string_view file_name,
                                        const DeviceOpener& open_device, Console& console,
                                        dos::File* file);

// The whole upload of one file, from opening the link to the leave-taking CAN
// "0100", printing every line on the console. False when it failed.
bool upload(std::string_view device_name, std::string_view file_name, std::int32_t speed,
            const DeviceOpener& open_device, Console& console);

}  // namespace uplink
