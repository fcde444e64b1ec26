#include "link/upload.h"

#include <cerrno>
#include <cstring>

#include "link/data_coding.h"

namespace uplink {
namespace {

constexpr std::size_t kFileBlock = 512;

// Receives a COM packet and checks its code; an ACK goes back only for a packet
// that was accepted.
bool receive_com_code(PacketLink& link, std::string_view code,
                      std::string_view data_prefix = {}) {
  const std::optional<ReceivedPacket> packet = link.receive_com();
  if (!packet || !codes_equal(packet->code, code)) return false;
  if (!data_prefix.empty()) {
    const auto prefix = as_bytes(data_prefix);
    if (packet->data.size() < prefix.size() ||
        !std::equal(prefix.begin(), prefix.end(), packet->data.begin())) {
      return false;
    }
  }
  link.send_ack();
  return true;
}

bool send_com_acknowledged(PacketLink& link, std::string_view code,
                           std::span<const std::uint8_t> data) {
  link.send_com(code, data);
  return link.wait_ack();
}

// Reads up to n bytes, stopping short only at the end of the file; -1 on error.
std::ptrdiff_t read_block(dos::File& file, std::uint8_t* buffer, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    const std::ptrdiff_t r = file.read(buffer + got, n - got);
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return static_cast<std::ptrdiff_t>(got);
}

}  // namespace

std::string speed_field(std::int32_t speed) {
  int position;
  switch (speed) {
    case 4800: position = 0; break;
    case 19200: position = 4; break;
    case 38400: position = 6; break;
    default: position = 2; break;
  }
  std::string field(12, '0');
  field[11 - position] = '1';
  return field;
}

bool hand_shake(PacketLink& link, std::int32_t speed) {
  // The call: packets that fail the checks are skipped, without a time limit;
  // but a line that has failed will bring no call.
  std::optional<ReceivedPacket> call;
  while (!(call = link.receive())) {
    if (link.line_failed()) return false;
  }
  if (call->type != PacketType::can || !codes_equal(call->code, "0000")) return false;
  link.send_ack();

  const std::string speed_text = speed_field(speed);
  if (!receive_com_code(link, "8110", "10002015") ||
      !send_com_acknowledged(link, "8910", as_bytes("10002015")) ||
      !receive_com_code(link, "8111") || !send_com_acknowledged(link, "8911", k8911Record) ||
      !receive_com_code(link, "8112") ||
      !send_com_acknowledged(link, "8912", as_bytes(speed_text)) ||
      !receive_com_code(link, "8100") || !send_com_acknowledged(link, "0900", as_bytes("0000"))) {
    return false;
  }
  link.set_speed(static_cast<std::uint16_t>(speed));
  return true;
}

BlocksOutcome send_blocks(PacketLink& link, dos::File& file, std::string_view file_name,
                          const BlockCodes& codes,
                          const std::function<void(std::int32_t byte_count)>& progress,
                          std::string* read_error) {
  std::uint8_t block[kFileBlock];
  std::uint8_t coded[2 * kFileBlock];
  std::int32_t byte_count = 0;
  int laps = 0;
  for (;;) {
    const std::ptrdiff_t got = read_block(file, block, sizeof block);
    if (got < 0) {
      // A read error is not the end of the file: going on would hand the
      // organiser a cut file as if it were whole.
      *read_error = std::string(file_name) + ": " + std::strerror(errno);
      return BlocksOutcome::read_failed;
    }
    if (got == 0) break;
    byte_count += static_cast<std::int32_t>(got);
    progress(byte_count);
    const std::size_t m = code_data_bytes({block, static_cast<std::size_t>(got)}, coded);
    if (m < kFileBlock) {
      link.send_data(codes.final_block, {coded, m});
      break;
    }
    link.send_data(codes.following, {coded, m});
    if (++laps % 12 == 0) {
      if (!send_com_acknowledged(link, "0202", {})) return BlocksOutcome::lap_unacknowledged;
      laps = 1;
    }
  }
  return BlocksOutcome::sent;
}

DeviceOpener host_device_opener(WakeUp wake_up) {
  return [wake_up](std::string_view name) {
    // The caller reports the failure in its own words; the reason is not shown.
    std::string reason;
    return open_link_device(name, wake_up, &reason);
  };
}

namespace {

// From the designation to the organiser's closing answer.
bool transfer(PacketLink& link, dos::File& file, std::string_view file_name, Console& console) {
  if (!send_com_acknowledged(link, "0010", as_bytes("700000FFFFFF"))) {
    console.err("tarvo: receive ack for designation failed\n");
    return false;
  }
  if (!send_com_acknowledged(link, "0200", {})) {
    console.err("tarvo: receive ack for start failed\n");
    return false;
  }
  std::string read_error;
  const BlocksOutcome blocks = send_blocks(
      link, file, file_name, {"101001", "101000"},
      [&](std::int32_t count) { console.out(format("\r%s: %ld ", "Sent", static_cast<long>(count))); },
      &read_error);
  if (blocks == BlocksOutcome::lap_unacknowledged) {
    console.err("tarvo: receive ack for lap failed\n");
    return false;
  }
  if (blocks == BlocksOutcome::read_failed) {
    console.err(read_error + "\n");
    return false;
  }
  if (!send_com_acknowledged(link, "8201", {})) {
    console.err("tarvo: receive ack for end failed\n");
    return false;
  }
  const std::optional<ReceivedPacket> answer = link.receive_com();
  if (!answer) {
    console.err("tarvo: receive com packet failed\n");
    return false;
  }
  if (!codes_equal(answer->code, "8811") && !codes_equal(answer->code, "8810")) {
    console.err(format("tarvo: unexpected function (%s)\n", answer->code.c_str()));
    return false;
  }
  link.send_ack();
  return true;
}

}  // namespace

std::unique_ptr<PacketLink> open_upload(std::string_view device_name, std::string_view file_name,
                                        const DeviceOpener& open_device, Console& console,
                                        dos::File* file) {
  std::unique_ptr<LinkDevice> device = open_device(device_name);
  if (!device) {
    console.err(format("tarvo: cannot open link (%.*s)\n", static_cast<int>(device_name.size()),
                       device_name.data()));
    return nullptr;
  }
  auto link = std::make_unique<PacketLink>(std::move(device), console);
  std::string error;
  if (!dos::open_file(file_name, dos::OpenMode::read, file, &error)) {
    console.err(error + "\n");
    return nullptr;
  }
  console.out("Ready to Send\n");
  return link;
}

bool upload(std::string_view device_name, std::string_view file_name, std::int32_t speed,
            const DeviceOpener& open_device, Console& console) {
  dos::File file;
  std::unique_ptr<PacketLink> link = open_upload(device_name, file_name, open_device, console, &file);
  if (!link) return false;
  if (!hand_shake(*link, speed)) {
    console.err("tarvo: initial hand-shake failed\n");
    return false;
  }
  if (!transfer(*link, file, file_name, console)) {
    console.err("tarvo: upload failed\n");
    return false;
  }
  link->send_can("0100");
  file.close();
  link.reset();
  console.out(format("\nSending done: %.*s\n", static_cast<int>(file_name.size()),
                     file_name.data()));
  return true;
}

}  // namespace uplink
