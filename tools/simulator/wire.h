// SPDX-License-Identifier: GPL-3.0-or-later
// The organiser's end of the cable: the line (a pseudo-terminal of its own, or a
// given serial port), pacing at the line speed, and whole packets off the line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/dos/pseudo_terminal.h"
#include "src/dos/serial_port.h"
#include "src/link/console.h"
#include "src/link/packet_format.h"

namespace orgsim {

class Line {
 public:
  virtual ~Line() = default;
  virtual bool wait_readable(int timeout_ms) = 0;
  virtual std::ptrdiff_t read_some(void* buffer, std::size_t n) = 0;  // -1: the uploader left
  virtual bool write_all(const void* bytes, std::size_t n) = 0;       // false: the uploader left
  // True while an uploader has the line open.
  virtual bool uploader_present() = 0;
  // The uploader's line settings, where the line shows them.
  virtual std::optional<dos::LineSettings> uploader_settings() = 0;
  // False when the line shows that the uploader left its settings changed.
  virtual bool settings_restored() = 0;
  // Ends the line at once: the uploader sees a hang-up.
  virtual void hang_up() = 0;
  // False for a line that shows neither the uploader's coming nor its going
  // (a cable): the conversation alone tells where an upload ends.
  virtual bool shows_presence() const { return true; }
  // The organiser's own end of the line changes speed (where it has one).
  virtual void set_speed(std::uint32_t) {}
};

std::unique_ptr<Line> pseudo_terminal_line(dos::PseudoTerminal terminal);
// A serial port's line, which tells on the console when it cannot take the
// uploader's speed.
std::unique_ptr<Line> serial_line(dos::SerialPort port, uplink::Console& console);

// Holds bytes back to the rate of a serial line at the current speed (10 bits
// a byte), each direction on its own; or lets them through at once.
class Pacer {
 public:
  explicit Pacer(bool enabled) : enabled_(enabled) {}
  bool enabled() const { return enabled_; }
  void set_speed(std::uint32_t bits_per_second) { speed_ = bits_per_second; }
  // Waits until n bytes more could have crossed the line in that direction.
  void receiving(std::size_t n) { wait_for(&receive_free_at_, n); }
  void sending(std::size_t n) { wait_for(&send_free_at_, n); }

 private:
  void wait_for(std::int64_t* free_at, std::size_t n);
  bool enabled_;
  std::uint32_t speed_ = 9600;
  std::int64_t receive_free_at_ = 0;
  std::int64_t send_free_at_ = 0;
};

// A packet as the organiser reads it, fields checked.
struct Packet {
  uplink::PacketType type = uplink::PacketType::ack;
  std::uint8_t sequence = 0;
  std::string code;
  std::vector<std::uint8_t> data;  // as sent (DATA still coded)
};

enum class ReadResult { packet, left, fault, silent };

// Reads and checks packets; keeps every received byte for a record file.
class PacketReader {
 public:
  PacketReader(Line& line, Pacer& pacer) : line_(line), pacer_(pacer) {}
  // A packet; `left` when the uploader closed the line first; `fault` (with
  // *fault saying why) when the bytes break the packet format; `silent` when
  // no byte came for timeout_s seconds (0: wait without a limit).
  ReadResult next(Packet* packet, std::string* fault);
  std::vector<std::uint8_t>* record = nullptr;
  int timeout_s = 0;

 private:
  ReadResult cut_short() const { return silent_ ? ReadResult::silent : ReadResult::left; }
  bool read(std::uint8_t* out, std::size_t n);
  bool fill();
  bool read_hex_field(std::size_t width, int* value);
  Line& line_;
  Pacer& pacer_;
  std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(65536);
  std::size_t begin_ = 0, end_ = 0;  // the bytes of buffer_ not yet taken
  bool silent_ = false;
};

}  // namespace orgsim
