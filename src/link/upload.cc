// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/link/upload.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "src/link/data_coding.h"
#include "src/link/function_codes.h"

namespace uplink {
namespace {

constexpr std::size_t kFileBlock = 512;

// Receives a COM packet and checks its code; an ACK goes back only for a packet
// that was accepted.
bool receive_com_code(PacketLink& link, std::string_view code, std::string_view data_prefix = {}) {
  // Named before the wait starts: LineLost holds only the fault, and converse takes the rest of
  // its message from awaited().
  link.awaiting("COM " + std::string(code));
  const std::optional<ReceivedPacket> packet = link.receive_com();
  if (!packet || !codes_equal(packet->code, code)) return false;
  if (!data_prefix.empty()) {
    const auto prefix = as_bytes(data_prefix);
    // Data longer than the prefix is accepted. The size is tested first so that the comparison
    // cannot run past the end of the packet.
    if (packet->data.size() < prefix.size() ||
        !std::equal(prefix.begin(), prefix.end(), packet->data.begin())) {
      return false;
    }
  }
  link.send_ack();
  return true;
}

bool send_com_acknowledged(PacketLink& link, std::string_view code, std::span<const std::uint8_t> data = {}) {
  link.send_com(code, data);
  return link.wait_ack();
}

// The file in 512-byte blocks, read from it 64 KiB at a time: one system call
// for 128 blocks instead of one for each. The buffer holds whole blocks and
// every read but the last fills it, so no block lies across two reads.
class BlockReader {
 public:
  explicit BlockReader(dos::File& file) : file_(file) {}

  // Up to n bytes (n divides the buffer's size), short only at the end of the
  // file; -1 on a read error.
  std::ptrdiff_t read(std::uint8_t* out, std::size_t n) {
    // Refills only once the buffer is used up. At the end of the file r is 0, so begin_ and end_
    // stay equal and the copy below hands out 0 bytes.
    if (begin_ == end_) {
      const std::ptrdiff_t r = file_.read_full(buffer_.data(), buffer_.size());
      if (r < 0) return -1;
      begin_ = 0;
      end_ = static_cast<std::size_t>(r);
    }
    // With n = 512, a file of 1000 bytes comes out as 512, then 488, then 0.
    const std::size_t k = std::min(n, end_ - begin_);
    std::copy_n(buffer_.data() + begin_, k, out);
    begin_ += k;
    return static_cast<std::ptrdiff_t>(k);
  }

 private:
  dos::File& file_;
  std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(128 * kFileBlock);
  std::size_t begin_ = 0, end_ = 0;
};

// The blocks from one lap to the next (or to the end of the file), read and
// coded: at most the twelve before the first lap.
struct LapBlocks {
  static constexpr std::size_t kMost = 12;
  std::array<std::array<std::uint8_t, 2 * kFileBlock>, kMost> coded;
  std::array<std::size_t, kMost> coded_size;
  std::array<std::int32_t, kMost> byte_count;  // the file's bytes read, with each block
  std::size_t count = 0;
  bool lap_due = false;       // a lap follows the last block
  bool final_at_end = false;  // the last block is the final one: its coding is short
  std::int32_t bytes_read = 0;
  int following = 0;  // following blocks so far, for the lap rule

  // Reads and codes the blocks up to the next lap, the final block or the end
  // of the file; false on a read error (errno says which), the blocks before
  // it kept.
  bool read(BlockReader& reader) {
    count = 0;
    lap_due = false;
    final_at_end = false;
    std::uint8_t block[kFileBlock];
    while (!lap_due && !final_at_end) {
      const std::ptrdiff_t got = reader.read(block, sizeof block);
      if (got < 0) return false;
      if (got == 0) break;
      bytes_read += static_cast<std::int32_t>(got);
      byte_count[count] = bytes_read;
      coded_size[count] = code_data_bytes({block, static_cast<std::size_t>(got)}, coded[count].data());
      if (coded_size[count] < kFileBlock) {
        final_at_end = true;
      } else {
        lap_due = codes::lap_follows(++following);
      }
      ++count;
    }
    return true;
  }
};

// Whole seconds print without a decimal, others with one: 2000 gives "2", 1500 gives "1.5".
std::string seconds_text(int milliseconds) {
  return milliseconds % 1000 == 0 ? std::to_string(milliseconds / 1000)
                                  : format("%.1f", milliseconds / 1000.0);
}

// Packets that fail the checks are skipped, up to a bound: a line at another
// speed, or a noisy one, brings a stream of them. What came before the call
// was not the organiser's, so it moves no sequence number.
std::optional<ReceivedPacket> wait_for_call(PacketLink& link, const TimeLimits& limits, Console& console) {
  std::string waiting =
      "tarvo: waiting for the organiser to call on " + link.device().name() + "; set it to receive an add-in";
  if (limits.call_ms > 0) waiting += " (for up to " + seconds_text(limits.call_ms) + " s)";
  console.err(waiting + "; Ctrl-C gives up\n");
  link.awaiting(std::string(kAwaitingCall));
  // Bytes that made no call mean an organiser at another speed or a noisy
  // line; an organiser that then falls silent has given up and will not call
  // again, so from the first byte on the wait is held to the answers' limit.
  link.device().set_silence_limit(limits.call_ms, limits.silence_ms);
  try {
    for (int refused = 0; refused < kRefusedBeforeCall; ++refused) {
      std::optional<ReceivedPacket> call = link.receive();
      if (call) return call;
      link.forget_received();
    }
  } catch (const LineLost& lost) {
    if (lost.fault == LineFault::silent && link.device().heard()) throw LineLost{LineFault::noisy};
    throw;
  }
  throw LineLost{LineFault::noisy};
}

// The organiser's call, the hand-shake of four COM requests and answers, and the
// switch to speed once "0900" is acknowledged. Fails at the first step that goes
// wrong, without a message of its own (the packet link may have printed one).
// The wait for the call says once on the console what it waits for. Throws
// LineLost as the link device does, and when the call does not come through
// the noise.
bool hand_shake(PacketLink& link, std::int32_t speed, const TimeLimits& limits, Console& console) {
  const std::optional<ReceivedPacket> call = wait_for_call(link, limits, console);
  link.device().set_silence_limit(limits.silence_ms);
  // A valid packet that is not the call ends the hand-shake here, before an ACK goes out for it.
  if (call->type != PacketType::can || !codes_equal(call->code, codes::kCall)) return false;
  link.send_ack();

  const std::string speed_text = speed_field(speed);
  // The chain keeps the dialogue in order: each helper has finished its wait before the next one
  // starts, and the first false skips the rest.
  if (!receive_com_code(link, codes::kGreeting, codes::kGreetingData) ||
      !send_com_acknowledged(link, codes::kGreetingAnswer, as_bytes(codes::kGreetingData)) ||
      !receive_com_code(link, codes::kRecordRequest) ||
      !send_com_acknowledged(link, codes::kRecordAnswer, k8911Record) ||
      !receive_com_code(link, codes::kSpeedRequest) ||
      !send_com_acknowledged(link, codes::kSpeedAnswer, as_bytes(speed_text)) ||
      !receive_com_code(link, codes::kSwitchRequest) ||
      !send_com_acknowledged(link, codes::kSwitchAnswer, as_bytes(codes::kSwitchData))) {
    return false;
  }
  // Must stay behind the chain: the ACK of the switch answer still belongs to the old speed, and a
  // change before it would lose it.
  link.set_speed(static_cast<std::uint16_t>(speed));
  return true;
}

// The line that a LineLost ends the upload with; awaited is what the
// conversation waited for.
std::string line_lost_message(const LineLost& lost, std::string_view awaited) {
  const std::string what(awaited);
  switch (lost.fault) {
    case LineFault::hung_up:
      return "tarvo: the line was hung up (cable unplugged?)\n";
    case LineFault::silent:
      // The call has its own text: an organiser that has not called yet cannot have stopped
      // answering.
      if (awaited == kAwaitingCall) {
        return "tarvo: the organiser did not call; check that it is set to receive and the "
               "cable\n";
      }
      return "tarvo: the organiser stopped answering (waiting for " + what + "); check the cable\n";
    case LineFault::noisy:
      return "tarvo: no packet came through (waiting for " + what +
             "): the line runs at another speed or is noisy; check the organiser's speed and "
             "the cable\n";
    case LineFault::stuck:
      return "tarvo: the line stopped taking bytes; check the cable\n";
  }
  return "tarvo: the line failed\n";
}

// Runs the conversation's steps; when the line ends it (LineLost), prints the
// one line that says why and what to check, and gives false.
bool converse(PacketLink& link, Console& console, const std::function<bool()>& steps) {
  try {
    return steps();
  } catch (const LineLost& lost) {
    console.err(line_lost_message(lost, link.awaited()));
    return false;
  }
}

// After the organiser's closing answer: its ACK, the leave-taking CAN "0100"
// and, when await_answer, the wait for the CAN's ACK (limits.farewell_ms at
// most). The file is stored by then, so a line that ends here ends nothing
// but the leave-taking. False when an awaited answer did not come.
bool take_leave(PacketLink& link, const TimeLimits& limits, bool await_answer) {
  try {
    link.send_ack();
    link.send_can(codes::kLeaveTaking);
    if (!await_answer) return true;
    // A silence_ms of 0 means no limit, so it must not win the minimum. Limits of 10000 and 2000
    // give 2000; a silence_ms of 1000 gives 1000.
    const int limit =
        limits.silence_ms > 0 ? std::min(limits.farewell_ms, limits.silence_ms) : limits.farewell_ms;
    link.device().set_silence_limit(limit);
    return link.wait_ack();
  } catch (const LineLost&) {
    // A lost line fails the leave-taking only for a caller that wanted the answer.
    return !await_answer;
  }
}

// A failed step: its message where the dialect names failed steps; false.
bool failed(const Dialect& dialect, Console& console, const std::string& message) {
  if (dialect.names_failed_steps) console.err(message);
  return false;
}

// From the designation to the organiser's closing answer.
bool transfer(const Dialect& dialect, PacketLink& link, dos::File& file, std::string_view file_name,
              Console& console) {
  if (!send_com_acknowledged(link, codes::kDesignation, as_bytes(codes::kDesignationData))) {
    return failed(dialect, console, "tarvo: receive ack for designation failed\n");
  }
  if (dialect.announces_file) console.out("Sending: " + std::string(file_name) + "\n");
  if (!send_com_acknowledged(link, codes::kStart)) {
    return failed(dialect, console, "tarvo: receive ack for start failed\n");
  }
  const std::string label(dialect.progress_label);
  std::string read_error;
  const BlocksOutcome blocks = send_blocks(
      link, file, file_name,
      [&](std::int32_t count) { console.out(format("\r%s: %ld ", label.c_str(), static_cast<long>(count))); },
      &read_error);
  if (blocks == BlocksOutcome::lap_unacknowledged) {
    console.err("tarvo: receive ack for lap failed\n");
    return false;
  }
  if (blocks == BlocksOutcome::read_failed) {
    console.err(read_error + "\n");
    return false;
  }
  if (!send_com_acknowledged(link, codes::kEnd)) {
    return failed(dialect, console, "tarvo: receive ack for end failed\n");
  }
  link.awaiting("the closing answer (COM " + std::string(codes::kStored) + ")");
  const std::optional<ReceivedPacket> answer = link.receive_com();
  if (!answer) return failed(dialect, console, "tarvo: receive com packet failed\n");
  if (!codes_equal(answer->code, codes::kStored) && !codes_equal(answer->code, codes::kStoredToo)) {
    return failed(dialect, console, format("tarvo: unexpected function (%s)\n", answer->code.c_str()));
  }
  return true;
}

// The link on the named device and the file to send open, then "Ready to
// Send" on the console. Nothing, with the failure reported on the console,
// when the device or the file cannot be opened: a device's failure as "tarvo:
// cannot open link (NAME)" and then the reason.
std::unique_ptr<PacketLink> open_upload(std::string_view device_name, std::string_view file_name,
                                        const DeviceOpener& open_device, Console& console, dos::File* file) {
  std::string reason;
  std::unique_ptr<LinkDevice> device = open_device(device_name, &reason);
  if (!device) {
    // The name is a string_view and need not end in a null, so its length goes along with it.
    console.err(
        format("tarvo: cannot open link (%.*s)\n", static_cast<int>(device_name.size()), device_name.data()));
    if (!reason.empty()) console.err("tarvo: " + reason + "\n");
    return nullptr;
  }
  auto link = std::make_unique<PacketLink>(std::move(device), console);
  std::string error;
  // On a failure here the return destroys link, and the device it owns with it.
  if (!dos::open_file(file_name, dos::OpenMode::read, file, &error)) {
    console.err(error + "\n");
    return nullptr;
  }
  console.out("Ready to Send\n");
  return link;
}

}  // namespace

std::string speed_field(std::int32_t speed) {
  int position;
  switch (speed) {
    case 4800:
      position = 0;
      break;
    case 19200:
      position = 4;
      break;
    case 38400:
      position = 6;
      break;
    default:
      position = 2;
      break;
  }
  std::string field(12, '0');
  // Positions count from the right: 19200 has position 4, so index 11 - 4 = 7 is set and the field
  // reads 000000010000.
  field[11 - position] = '1';
  return field;
}

BlocksOutcome send_blocks(PacketLink& link, dos::File& file, std::string_view file_name,
                          const std::function<void(std::int32_t byte_count)>& progress,
                          std::string* read_error) {
  BlockReader reader(file);
  LapBlocks blocks;
  bool lap_sent = false;  // a lap went out and its ACK is still to come
  for (;;) {
    // The next blocks are read and coded while the organiser takes the lap
    // before them; they go out only once it has answered.
    const bool read = blocks.read(reader);
    const int saved_errno = errno;
    if (lap_sent && !link.wait_ack()) return BlocksOutcome::lap_unacknowledged;
    for (std::size_t i = 0; i < blocks.count; ++i) {
      const bool last_is_final = blocks.final_at_end && i + 1 == blocks.count;
      link.send_data(last_is_final ? codes::kFinalBlock : codes::kFollowingBlock,
                     {blocks.coded[i].data(), blocks.coded_size[i]});
    }
    lap_sent = blocks.lap_due;
    if (lap_sent) link.send_com(codes::kLap);
    // The blocks' progress lines come once their lap has been written:
    // printed before it, they would hold up its bytes while the organiser
    // waits for them.
    for (std::size_t i = 0; i < blocks.count; ++i) progress(blocks.byte_count[i]);
    if (!read) {
      // A read error is not the end of the file: going on would hand the
      // organiser a cut file as if it were whole.
      *read_error = std::string(file_name) + ": " + std::strerror(saved_errno);
      return BlocksOutcome::read_failed;
    }
    if (!lap_sent) return BlocksOutcome::sent;
  }
}

DeviceOpener host_device_opener(WakeUp wake_up) {
  // wake_up is captured by value because the opener outlives this call.
  return [wake_up](std::string_view name, std::string* reason) {
    return open_link_device(name, wake_up, reason);
  };
}

bool upload(const Dialect& dialect, std::string_view device_name, std::string_view file_name,
            std::int32_t speed, const TimeLimits& limits, const DeviceOpener& open_device, Console& console,
            const std::function<void()>& stored) {
  dos::File file;
  std::unique_ptr<PacketLink> link = open_upload(device_name, file_name, open_device, console, &file);
  if (!link) return false;
  const bool delivered = converse(*link, console, [&] {
    if (!hand_shake(*link, speed, limits, console)) {
      return failed(dialect, console, "tarvo: initial hand-shake failed\n");
    }
    if (!transfer(dialect, *link, file, file_name, console)) {
      return failed(dialect, console, "tarvo: upload failed\n");
    }
    return true;
  });
  if (!delivered) return false;
  if (stored) stored();
  if (!take_leave(*link, limits, dialect.awaits_leave_answer)) {
    console.err("tarvo: receive ack failed for can\n");
  }
  link->device().finish();
  file.close();
  link.reset();
  console.out(format("\nSending done: %.*s\n", static_cast<int>(file_name.size()), file_name.data()));
  return true;
}

}  // namespace uplink
