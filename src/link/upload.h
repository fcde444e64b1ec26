// SPDX-License-Identifier: GPL-3.0-or-later
// The upload conversation: the dialogue in which an uploader hands one file to
// the organiser. TELSOD, TELSOP and veskan hold the one conversation, each in
// its dialect.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "src/dos/file.h"
#include "src/link/console.h"
#include "src/link/link_device.h"
#include "src/link/packet_link.h"
#include "src/link/time_limits.h"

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

// Packets refused while waiting for the call before the line counts as
// speaking at another speed or noisy. One byte lost from the call leaves the
// organiser's next packet to be read as some twenty refused ones before it
// calls again; a line at another speed brings a stream of them.
inline constexpr int kRefusedBeforeCall = 32;

// What a wait for the call is named in messages.
inline constexpr std::string_view kAwaitingCall = "the organiser's call";

// What an uploader's conversation says and waits for where the two uploaders
// differ; the packets on the line are the same in both (docs/link.md).
struct Dialect {
  // A failed step is named ("tarvo: receive ack for start failed", ...) and
  // the failed upload then said so ("tarvo: initial hand-shake failed",
  // "tarvo: upload failed"). Without it only an unacknowledged lap and a read
  // error are named.
  bool names_failed_steps;
  // "Sending: FILE" on standard output once the designation is acknowledged.
  bool announces_file;
  // The progress line after each block read: "\rLABEL: COUNT ".
  std::string_view progress_label;
  // The leave-taking CAN waits for its ACK ("tarvo: receive ack failed for
  // can" without one; the upload still counts).
  bool awaits_leave_answer;
};

inline constexpr Dialect kTelsodDialect{
    .names_failed_steps = true,
    .announces_file = false,
    .progress_label = "Sent",
    .awaits_leave_answer = false,
};
inline constexpr Dialect kTelsopDialect{
    .names_failed_steps = false,
    .announces_file = true,
    .progress_label = "sent",
    .awaits_leave_answer = true,
};

enum class BlocksOutcome { sent, lap_unacknowledged, read_failed };

// Sends the file as DATA packets of coded 512-byte blocks, with a lap "0202"
// (and its acknowledgement) where the lap rule puts one (codes::lap_follows).
// progress gets the byte count after each block read, once the lap that
// carries the block has been handed to the link; the blocks after a lap are
// read and coded while the organiser answers it, and go out only once it has.
// A block whose coding is shorter than 512 bytes is the final one. On
// read_failed, *read_error holds the report for the file.
BlocksOutcome send_blocks(PacketLink& link, dos::File& file, std::string_view file_name,
                          const std::function<void(std::int32_t byte_count)>& progress,
                          std::string* read_error);

// Opens a link device by name; nothing when it cannot be opened, with *reason
// saying why in one line.
using DeviceOpener = std::function<std::unique_ptr<LinkDevice>(std::string_view name, std::string* reason)>;

// Opens the device by name on the host (see open_link_device): TELSOD's opener
// wakes the organiser, TELSOP's does not.
DeviceOpener host_device_opener(WakeUp wake_up);

// The whole upload of one file in the dialect's words, from opening the link
// to the leave-taking CAN "0100", printing every line on the console. False
// when it failed. `stored`, when given, is called the moment the organiser's
// closing answer says the file is stored, before the leave-taking (which a
// break key or a lost line may still cut short): a caller that records what
// the organiser holds records it there.
bool upload(const Dialect& dialect, std::string_view device_name, std::string_view file_name,
            std::int32_t speed, const TimeLimits& limits, const DeviceOpener& open_device, Console& console,
            const std::function<void()>& stored = {});

}  // namespace uplink
