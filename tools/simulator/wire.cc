// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/simulator/wire.h"

#include <algorithm>

#include "src/dos/monotonic.h"
#include "src/link/console.h"
#include "src/link/packet_format.h"

namespace orgsim {
namespace {

// PacketReader::fill() waits in slices of this length, so that between slices it can notice that
// the uploader has gone or that the time limit has passed; a longer slice would delay both.
constexpr int kPollMs = 50;

class PseudoTerminalLine : public Line {
 public:
  explicit PseudoTerminalLine(dos::PseudoTerminal terminal) : terminal_(std::move(terminal)) {}
  bool wait_readable(int timeout_ms) override { return terminal_.wait_readable(timeout_ms); }
  std::ptrdiff_t read_some(void* buffer, std::size_t n) override { return terminal_.read_some(buffer, n); }
  bool write_all(const void* bytes, std::size_t n) override { return terminal_.write_all(bytes, n); }
  bool uploader_present() override { return terminal_.peer_open(); }
  std::optional<dos::LineSettings> uploader_settings() override {
    dos::LineSettings s;
    if (!terminal_.peer_settings(&s)) return std::nullopt;
    return s;
  }
  bool settings_restored() override { return terminal_.peer_settings_unchanged(); }
  // The peer side hung up as a modem would (the line stays for the next
  // uploader); where the host does not allow that, the line is closed.
  void hang_up() override {
    // After the fallback this object still exists, but its later calls act on an empty terminal.
    if (!terminal_.hang_up_peer()) terminal_ = dos::PseudoTerminal();
  }

 private:
  dos::PseudoTerminal terminal_;
};

class SerialLine : public Line {
 public:
  // The port is owned, the console only referred to, so the console has to outlive the line.
  SerialLine(dos::SerialPort port, uplink::Console& console) : port_(std::move(port)), console_(console) {}
  bool wait_readable(int timeout_ms) override { return port_.wait_readable(timeout_ms); }
  std::ptrdiff_t read_some(void* buffer, std::size_t n) override { return port_.read_some(buffer, n); }
  bool write_all(const void* bytes, std::size_t n) override {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    while (n > 0) {
      if (!port_.wait_writable(kPollMs)) continue;
      const std::ptrdiff_t put = port_.write_some(p, n);
      if (put < 0) return false;
      // A write may take only part of the bytes, so the pointer and the count move on by what was
      // taken and the rest goes round again.
      p += put;
      n -= static_cast<std::size_t>(put);
    }
    return true;
  }
  // A cable shows neither the far end's presence nor its settings.
  bool uploader_present() override { return port_.is_open(); }
  std::optional<dos::LineSettings> uploader_settings() override { return std::nullopt; }
  bool settings_restored() override { return true; }
  void hang_up() override { port_.close(); }
  bool shows_presence() const override { return false; }
  void set_speed(std::uint32_t bits_per_second) override {
    std::string error;
    // A refused speed is reported but not returned, so the caller carries on without knowing.
    if (!port_.set_speed(bits_per_second, &error)) {
      console_.err("orgsim: " + error + "\n");
    }
  }

 private:
  dos::SerialPort port_;
  uplink::Console& console_;
};

}  // namespace

std::unique_ptr<Line> pseudo_terminal_line(dos::PseudoTerminal terminal) {
  return std::make_unique<PseudoTerminalLine>(std::move(terminal));
}

std::unique_ptr<Line> serial_line(dos::SerialPort port, uplink::Console& console) {
  return std::make_unique<SerialLine>(std::move(port), console);
}

// *free_at is the moment the direction has carried all bytes counted so far. At 9600 bits per
// second 64 bytes add 640000000 / 9600 = 66666 microseconds; if the line is still busy for 20000,
// the sleep is 86666. Multiplying before dividing keeps the fraction of a second, and speed_ must
// not be zero.
void Pacer::wait_for(std::int64_t* free_at, std::size_t n) {
  if (!enabled_) return;
  const std::int64_t now = dos::monotonic_microseconds();
  // A line that has been idle starts afresh: no credit for the idle time.
  *free_at = std::max(*free_at, now) +
             static_cast<std::int64_t>(n) * 10 * 1000000 / static_cast<std::int64_t>(speed_);
  dos::sleep_microseconds(*free_at - now);
}

// Takes what the line has into the buffer: small runs while pacing, so that
// the uploader is held back evenly; else as much as there is.
bool PacketReader::fill() {
  const std::size_t run = pacer_.enabled() ? 64 : buffer_.size();
  // Taken anew on every call, so the limit measures silence since the last bytes, not the time a
  // whole packet takes.
  const std::int64_t since = dos::monotonic_microseconds();
  for (;;) {
    if (!line_.wait_readable(kPollMs)) {
      // Asked only once nothing is readable, so bytes written just before the uploader left are
      // still delivered.
      if (!line_.uploader_present()) return false;
      if (timeout_s > 0 && dos::monotonic_microseconds() - since > timeout_s * 1000000LL) {
        silent_ = true;
        return false;
      }
      continue;
    }
    const std::ptrdiff_t got = line_.read_some(buffer_.data(), run);
    if (got < 0) return false;
    if (got == 0) continue;
    pacer_.receiving(static_cast<std::size_t>(got));
    // Recorded before any parsing, so the bytes of a faulty packet are kept too.
    if (record) record->insert(record->end(), buffer_.data(), buffer_.data() + got);
    // The buffer is overwritten from its start, so fill() may run only when begin_ equals end_, as
    // read() ensures.
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
    return true;
  }
}

// Gathers n bytes over as many fills as it takes. On false, the bytes already taken are not put
// back.
bool PacketReader::read(std::uint8_t* out, std::size_t n) {
  while (n > 0) {
    if (begin_ == end_ && !fill()) return false;
    const std::size_t k = std::min(n, end_ - begin_);
    std::copy_n(buffer_.data() + begin_, k, out);
    begin_ += k;
    out += k;
    n -= k;
  }
  return true;
}

// False means only that the bytes ran out; a field that is not hexadecimal gives true with a
// negative value, which the caller must check. The width may be at most 4.
bool PacketReader::read_hex_field(std::size_t width, int* value) {
  std::uint8_t field[4];
  if (!read(field, width)) return false;
  *value = uplink::read_hex({field, width});
  return true;
}

// Reads field by field and stops at the first fault, without skipping to the next packet: after an
// unknown type byte, the next call starts at the byte right behind it. On any result but `packet`,
// *packet may be half filled.
ReadResult PacketReader::next(Packet* packet, std::string* fault) {
  using uplink::PacketType;
  // Cleared so that cut_short() tells why this call ended, not an earlier one.
  silent_ = false;
  std::uint8_t type;
  if (!read(&type, 1)) return cut_short();
  // The packet's buffers are kept for the next one: a block a time, an
  // upload would make and free two thousand of them.
  packet->type = PacketType::ack;
  packet->sequence = 0;
  packet->code.clear();
  packet->data.clear();
  if (type != 0x01 && type != 0x02 && type != 0x06 && type != 0x18) {
    *fault = uplink::format("unknown packet type %02x", type);
    return ReadResult::fault;
  }
  packet->type = static_cast<PacketType>(type);
  int sequence;
  if (!read_hex_field(2, &sequence)) return cut_short();
  if (sequence < 0) {
    *fault = "sequence field is not hexadecimal";
    return ReadResult::fault;
  }
  packet->sequence = static_cast<std::uint8_t>(sequence);
  // An ACK is complete after its type and two digits, as in 0x06 "07"; waiting for more would
  // stall the conversation.
  if (packet->type == PacketType::ack) return ReadResult::packet;
  if (packet->type == PacketType::can) {
    std::uint8_t code[4];
    if (!read(code, 4)) return cut_short();
    packet->code.assign(code, code + 4);
    return ReadResult::packet;
  }
  const bool com = packet->type == PacketType::com;
  // The length counts code and data, not itself or the checksum: a COM 8811 without data has "04",
  // a DATA block with 512 bytes 6 + 512 = 518, "0206".
  const std::size_t length_width = com ? 2 : 4;
  const std::size_t code_width = com ? 4 : 6;
  std::uint8_t length_field[4];
  if (!read(length_field, length_width)) return cut_short();
  const int length = uplink::read_hex({length_field, length_width});
  // Also catches a negative length from bad digits, and keeps the subtraction that sizes the data
  // below from wrapping round.
  if (length < static_cast<int>(code_width) || length - static_cast<int>(code_width) > uplink::kDataSize) {
    *fault = uplink::format("%s length field %.*s is out of range", com ? "COM" : "DATA",
                            static_cast<int>(length_width), reinterpret_cast<char*>(length_field));
    return ReadResult::fault;
  }
  std::uint8_t code[6];
  if (!read(code, code_width)) return cut_short();
  packet->code.assign(code, code + code_width);
  packet->data.resize(static_cast<std::size_t>(length) - code_width);
  if (!packet->data.empty() && !read(packet->data.data(), packet->data.size())) {
    return cut_short();
  }
  int sum;
  if (!read_hex_field(2, &sum)) return cut_short();
  // The sum runs over length, code and data in the order sent; type and sequence are outside it,
  // so a wrong sequence number does not show here.
  const std::uint8_t expected = uplink::checksum(
      uplink::checksum(uplink::checksum(0, {length_field, length_width}), {code, code_width}), packet->data);
  // A checksum field that is not hexadecimal is negative and so never equals the 8-bit sum.
  if (sum != expected) {
    *fault = uplink::format("%s %s checksum %02X, should be %02X", com ? "COM" : "DATA", packet->code.c_str(),
                            sum & 0xFF, expected);
    return ReadResult::fault;
  }
  return ReadResult::packet;
}

}  // namespace orgsim
