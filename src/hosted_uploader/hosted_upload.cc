/*
 * Takes one upload from the command line to the exit status. run_telsop reads the settings,
 * replaces an unusable speed and calls hosted_upload, which opens the link and the file, has
 * send_file hold the dialogue inside converse, and then takes leave. The dialogue stops at the
 * first step that fails, and that false travels up to become kStatusUploadFailed.
 */
#include "src/hosted_uploader/hosted_upload.h"

#include <memory>
#include <optional>

#include "src/common/exit_status.h"
#include "src/dos/file.h"
#include "src/link/packet_link.h"
#include "src/link/uploader_command_line.h"

namespace hosted_uploader {
namespace {

namespace codes = uplink::codes;

bool send_com_acknowledged(uplink::PacketLink& link, std::string_view code, std::string_view data = {}) {
  link.send_com(code, uplink::as_bytes(data));
  return link.wait_ack();
}

// "8201", its acknowledgement and the organiser's closing answer.
bool end_of_data(uplink::PacketLink& link) {
  if (!send_com_acknowledged(link, codes::kEnd)) return false;
  link.awaiting("the closing answer (COM " + std::string(codes::kStored) + ")");
  const std::optional<uplink::ReceivedPacket> answer = link.receive_com();
  // No answer, or another code such as 8812, fails the upload even though the end of data was
  // acknowledged.
  return answer && (uplink::codes_equal(answer->code, codes::kStored) ||
                    uplink::codes_equal(answer->code, codes::kStoredToo));
}

std::string text(std::string_view s) { return std::string(s); }

// From the hand-shake to the closing answer; false, mostly without a message,
// when a step fails.
bool send_file(uplink::PacketLink& link, dos::File& file, std::string_view file_name, std::uint16_t speed,
               const uplink::TimeLimits& limits, uplink::Console& console) {
  if (!uplink::hand_shake(link, speed, limits, console)) return false;
  if (!send_com_acknowledged(link, codes::kDesignation, codes::kDesignationData)) return false;
  console.out("Sending: " + text(file_name) + "\n");
  if (!send_com_acknowledged(link, codes::kStart)) return false;
  std::string read_error;
  // The count is the running total in bytes, 512 and then 1024 for full blocks; "\r" makes each
  // report overwrite the one before.
  const uplink::BlocksOutcome blocks = uplink::send_blocks(
      link, file, file_name,
      [&](std::int32_t count) { console.out("\rsent: " + std::to_string(count) + " "); }, &read_error);
  if (blocks == uplink::BlocksOutcome::lap_unacknowledged) {
    console.err("tarvo: receive ack for lap failed\n");
    return false;
  }
  if (blocks == uplink::BlocksOutcome::read_failed) {
    console.err(read_error + "\n");
    return false;
  }
  return end_of_data(link);
}

}  // namespace

bool hosted_upload(std::string_view device_name, std::string_view file_name, std::uint16_t speed,
                   const uplink::TimeLimits& limits, const uplink::DeviceOpener& open_device,
                   uplink::Console& console) {
  dos::File file;
  std::unique_ptr<uplink::PacketLink> link =
      uplink::open_upload(device_name, file_name, open_device, console, &file);
  if (!link) return false;
  if (!uplink::converse(*link, console,
                        [&] { return send_file(*link, file, file_name, speed, limits, console); })) {
    return false;
  }
  // The closing answer has already come, so a missing acknowledgement is reported but the upload
  // still counts.
  if (!uplink::take_leave(*link, limits, true)) console.err("tarvo: receive ack failed for can\n");
  // The device is reached through the link, so it is finished before reset() destroys the link.
  link->device().finish();
  file.close();
  link.reset();
  console.out("\nSending done: " + text(file_name) + "\n");
  return true;
}

int run_telsop(const std::vector<std::string>& words, const uplink::DeviceOpener& open_device,
               uplink::Console& console, const uplink::LimitVariables& variables) {
  // The bare usage line, on standard error.
  const uplink::UsageText usage{uplink::kUsageLine, true};
  uplink::UploaderSettings settings;
  if (const auto status = uplink::read_uploader_settings(words, variables, usage, console, &settings)) {
    return *status;
  }
  // Only the low 16 bits of the number count, taken as unsigned.
  std::uint16_t speed = static_cast<std::uint16_t>(settings.speed);
  // 84736 has become 19200 by now (84736 - 65536) and passes; 65536 has become 0 and is replaced.
  if (!uplink::is_valid_speed(speed)) {
    // The DOS program's own format: "%u" and then a plain "d", so the number
    // is followed by "dbps".
    console.err(
        uplink::format("tarvo: invalid speed %udbps. 38400bps was selected\n", static_cast<unsigned>(speed)));
    speed = 38400;
  }
  // This comes after the speed check, so "-s-1" without a file gives the speed message first and
  // then the usage line, with the status of success.
  if (!settings.file) {
    usage.print(console);
    return common::kStatusDone;
  }
  return hosted_upload(settings.device, *settings.file, speed, settings.limits, open_device, console)
             ? common::kStatusDone
             : common::kStatusUploadFailed;
}

}  // namespace hosted_uploader
