#include "hosted_upload.h"

#include <memory>
#include <optional>

#include "dos/file.h"
#include "link/packet_link.h"
#include "link/uploader_command_line.h"

namespace hosted {
namespace {

bool send_com_acknowledged(uplink::PacketLink& link, std::string_view code,
                           std::string_view data = {}) {
  link.send_com(code, uplink::as_bytes(data));
  return link.wait_ack();
}

// "8201", its acknowledgement and the organiser's closing answer.
bool end_of_data(uplink::PacketLink& link) {
  if (!send_com_acknowledged(link, "8201")) return false;
  const std::optional<uplink::ReceivedPacket> answer = link.receive_com();
  if (!answer || (!uplink::codes_equal(answer->code, "8811") &&
                  !uplink::codes_equal(answer->code, "8810"))) {
    return false;
  }
  link.send_ack();
  return true;
}

std::string text(std::string_view s) { return std::string(s); }

}  // namespace

bool hosted_upload(std::string_view device_name, std::string_view file_name,
                   std::uint16_t speed, const uplink::DeviceOpener& open_device,
                   uplink::Console& console) {
  dos::File file;
  std::unique_ptr<uplink::PacketLink> link =
      uplink::open_upload(device_name, file_name, open_device, console, &file);
  if (!link) return false;
  if (!uplink::hand_shake(*link, speed)) return false;
  if (!send_com_acknowledged(*link, "0010", "700000FFFFFF")) return false;
  console.out("Sending: " + text(file_name) + "\n");
  if (!send_com_acknowledged(*link, "0200")) return false;
  std::string read_error;
  const uplink::BlocksOutcome blocks = uplink::send_blocks(
      *link, file, file_name, {"101001", "101000"},
      [&](std::int32_t count) { console.out("\rsent: " + std::to_string(count) + " "); },
      &read_error);
  if (blocks == uplink::BlocksOutcome::lap_unacknowledged) {
    console.err("tarvo: receive ack for lap failed\n");
    return false;
  }
  if (blocks == uplink::BlocksOutcome::read_failed) {
    console.err(read_error + "\n");
    return false;
  }
  if (!end_of_data(*link)) return false;
  link->send_can("0100");
  if (!link->wait_ack()) console.err("tarvo: receive ack failed for can\n");
  file.close();
  link.reset();
  console.out("\nSending done: " + text(file_name) + "\n");
  return true;
}

int run_telsop(const std::vector<std::string>& words, const uplink::DeviceOpener& open_device,
               uplink::Console& console) {
  uplink::UploaderSettings settings;
  std::string error;
  switch (uplink::read_uploader_command_line(words, &settings, &error)) {
    case uplink::CommandLine::usage:
      console.err(std::string(uplink::kUsageLine));
      return kDone;
    case uplink::CommandLine::error:
      console.err(error);
      return kOptionError;
    case uplink::CommandLine::run:
      break;
  }
  // Only the low 16 bits of the number count, taken as unsigned.
  std::uint16_t speed = static_cast<std::uint16_t>(settings.speed);
  if (!uplink::is_valid_speed(speed)) {
    // The DOS program's own format: "%u" and then a plain "d", so the number
    // is followed by "dbps".
    console.err(uplink::format("tarvo: invalid speed %udbps. 38400bps was selected\n",
                               static_cast<unsigned>(speed)));
    speed = 38400;
  }
  if (!settings.file) {
    console.err(std::string(uplink::kUsageLine));
    return kDone;
  }
  return hosted_upload(settings.device, *settings.file, speed, open_device, console)
             ? kDone
             : kUploadFailed;
}

uplink::DeviceOpener quiet_device_opener() {
  return [](std::string_view name) {
    std::string ignored;
    return uplink::open_link_device(name, uplink::WakeUp::no, &ignored);
  };
}

}  // namespace hosted
