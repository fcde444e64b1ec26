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

#include "src/dos/file.h"
#include "src/link/console.h"
#include "src/link/function_codes.h"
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

// The organiser's call, the hand-shake of four COM requests and answers, and the
// switch to speed once "0900" is acknowledged. Fails at the first step that goes
// wrong, without a message of its own (the packet link may have printed one).
// The wait for the call says once on the console what it waits for. Throws
// LineLost as the link device does, and when the call does not come through
// the noise.
bool hand_shake(PacketLink& link, std::int32_t speed, const TimeLimits& limits, Console& console);

enum class BlocksOutcome { sent, lap_unacknowledged, read_failed };

// Sends the file as DATA packets of coded 512-byte blocks, with a lap "0202"
// (and its acknowledgement) where the lap rule puts one (codes::lap_follows).
// progress gets the byte count after each read. A block whose coding is
// shorter than 512 bytes is the final one. On read_failed, *read_error holds the
// report for the file.
BlocksOutcome send_blocks(PacketLink& link, dos::File& file, std::string_view file_name,
                          const std::function<void(std::int32_t byte_count)>& progress,
                          std::string* read_error);

// Runs the conversation's steps; when the line ends it (LineLost), prints the
// one line that says why and what to check, and gives false.
bool converse(PacketLink& link, Console& console, const std::function<bool()>& steps);

// The line that a LineLost ends the upload with; awaited is what the
// conversation waited for.
std::string line_lost_message(const LineLost& lost, std::string_view awaited);

// After the organiser's closing answer: its ACK, the leave-taking CAN "0100"
// and, when await_answer, the wait for the CAN's ACK (limits.farewell_ms at
// most). The file is stored by then, so a line that ends here ends nothing
// but the leave-taking. False when an awaited answer did not come.
bool take_leave(PacketLink& link, const TimeLimits& limits, bool await_answer);

// Opens a link device by name; nothing when it cannot be opened, with *reason
// saying why in one line.
using DeviceOpener = std::function<std::unique_ptr<LinkDevice>(std::string_view name, std::string* reason)>;

// Opens the device by name on the host (see open_link_device): TELSOD's opener
// wakes the organiser, TELSOP's does not.
DeviceOpener host_device_opener(WakeUp wake_up);

// The start of either uploader's run: the link on the named device and the file
// to send open, then "Ready to Send" on the console. Nothing, with the failure
// reported on the console, when the device or the file cannot be opened: a
// device's failure as "tarvo: cannot open link (NAME)" and then the reason.
std::unique_ptr<PacketLink> open_upload(std::string_view device_name, std::string_view file_name,
                                        const DeviceOpener& open_device, Console& console, dos::File* file);

// The whole upload of one file, from opening the link to the leave-taking CAN
// "0100", printing every line on the console. False when it failed. `stored`,
// when given, is called the moment the organiser's closing answer says the
// file is stored, before the leave-taking (which a break key or a lost line
// may still cut short): a caller that records what the organiser holds
// records it there.
bool upload(std::string_view device_name, std::string_view file_name, std::int32_t speed,
            const TimeLimits& limits, const DeviceOpener& open_device, Console& console,
            const std::function<void()>& stored = {});

}  // namespace uplink
