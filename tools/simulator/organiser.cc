// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/simulator/organiser.h"

#include <cstdio>

#include "src/dos/file.h"
#include "src/dos/monotonic.h"
#include "src/link/console.h"
#include "src/link/data_coding.h"
#include "src/link/function_codes.h"
#include "src/link/packet_bytes.h"
#include "src/link/upload.h"
#include "src/addin/addin_format.h"
#include "converters/text/sjis_text.h"

namespace orgsim {

namespace codes = uplink::codes;

bool Faults::any() const {
  return !garbage_before.empty() || !bad_checksum.empty() || !repeat_sequence.empty() || !wrong_ack.empty() ||
         !drop_ack.empty() || com_call || !(closing == codes::kStored || closing == codes::kStoredToo) ||
         cable.any();
}

namespace {

using uplink::PacketType;

// How long a leaving uploader is given to let go of the line when more
// uploads follow and the line does not show it go.
constexpr int kLeavingMicroseconds = 1000000;
// An uploader that follows another (TELSO's next file) takes the line within
// moments: for the first second of a wait the line is looked at every 0.2 ms,
// so that the simulator's own polling adds next to nothing to an upload, and
// after that every 2 ms, so that a simulator left waiting costs little.
constexpr std::int64_t kEagerMicroseconds = 1000000;
constexpr std::int64_t kEagerPollMicroseconds = 200;
constexpr std::int64_t kIdlePollMicroseconds = 2000;

struct Stop {
  ConversationEnd end;
};

class Conversation {
 public:
  Conversation(Line& line, const Settings& settings, int number, uplink::Console& console)
      : console_(console),
        cable_(line, settings.faults.cable, number),
        line_(cable_),
        settings_(settings),
        faults_(settings.faults),
        number_(number),
        pacer_(settings.pace),
        reader_(cable_, pacer_) {
    if (!settings.record_path.empty()) reader_.record = &record_;
    reader_.timeout_s = settings.timeout_s;
  }

  ConversationEnd run() {
    ConversationEnd end;
    try {
      end = converse();
    } catch (const Stop& stop) {
      end = stop.end;
    }
    if (!settings_.record_path.empty()) {
      std::string error;
      const std::string bytes(record_.begin(), record_.end());
      if (!dos::write_file(settings_.record_path, bytes, &error)) say_error(error);
    }
    return end;
  }

 private:
  void say(const std::string& text) {
    console_.out(uplink::format("orgsim: upload %d: %s\n", number_, text.c_str()));
  }
  void say_error(const std::string& text) {
    console_.err(uplink::format("orgsim: upload %d: %s\n", number_, text.c_str()));
  }
  [[noreturn]] void fault(const std::string& what) {
    if (faults_.cable.any()) {
      // Through a faulty cable the organiser cannot tell the uploader's
      // faults from the cable's: it ignores what it cannot read, as the
      // organiser does, and waits for the uploader to give up.
      say("cannot take what arrived: " + what + "; waits for the uploader to leave");
      wait_until_gone(nullptr);
      throw Stop{ConversationEnd::ended};
    }
    say_error("fault: " + what);
    throw Stop{ConversationEnd::failed};
  }

  ConversationEnd converse() {
    const std::uint32_t speed = call_and_hand_shake();
    designation_and_start(speed);
    const std::vector<std::uint8_t> file = receive_blocks(speed);
    if (faults_.cable.any()) say(cable_.report());
    // The closing answer is the point "8811" for the faults, whatever its code.
    send_com(std::string(codes::kStored), faults_.closing, {});
    if (faults_.closing != codes::kStored && faults_.closing != codes::kStoredToo) {
      wait_until_gone("the unexpected closing answer");
      return ConversationEnd::ended;
    }
    expect_ack("the closing answer");
    const Packet p = expect_from_uploader("the leave-taking");
    if (p.type != PacketType::can || p.code != codes::kLeaveTaking) {
      fault("expected the CAN 0100, got " + describe(p));
    }
    const bool sound = store(file);
    return farewell(p, sound);
  }

  // The call, answered; the hand-shake; the switch to the speed it asked for.
  std::uint32_t call_and_hand_shake() {
    call();
    request(codes::kGreeting, codes::kGreetingAnswer, uplink::as_bytes(codes::kGreetingData),
            codes::kGreetingData);
    request(codes::kRecordRequest, codes::kRecordAnswer, uplink::k8911Record, {});
    const Packet speed_answer = request(codes::kSpeedRequest, codes::kSpeedAnswer, {}, {});
    const std::uint32_t speed = parse_speed_field(speed_answer.data);
    request(codes::kSwitchRequest, codes::kSwitchAnswer, uplink::as_bytes(codes::kSwitchData),
            codes::kSwitchData);
    pacer_.set_speed(speed);
    cable_.switch_speed(speed);
    if (!faults_.cable.miss_switch) line_.set_speed(speed);
    say(uplink::format("speed %u bit/s", speed));
    return speed;
  }

  // Waits for an uploader, calls, and calls again while no answer comes.
  void call() {
    wait_for_uploader();
    if (settings_.call_delay_ms > 0) dos::sleep_microseconds(settings_.call_delay_ms * 1000LL);
    for (int attempt = 1;; ++attempt) {
      sequence_ = 0;
      if (faults_.com_call) {
        send_com(std::string(codes::kCall), std::string(codes::kGreeting),
                 uplink::as_bytes(codes::kGreetingData));
      } else {
        send_can(std::string(codes::kCall));
      }
      if (attempt == 1) say("called");
      // An uploader answers at once, but a call can be lost on the cable or
      // reach an uploader that was just leaving. A line that does not show
      // the uploader, or a timeout the next call would pass, leaves no room
      // for calling again.
      const int recall = settings_.recall_s;
      const bool may_recall = recall > 0 && line_.shows_presence() &&
                              (settings_.timeout_s == 0 || attempt * recall < settings_.timeout_s);
      if (expect_ack("the call", may_recall ? recall : 0)) return;
      say("no answer to the call; calls again");
    }
  }

  void designation_and_start(std::uint32_t speed) {
    Packet p = expect_from_uploader("the designation");
    check_uploader_speed(speed);
    expect_com(p, codes::kDesignation, codes::kDesignationData);
    acknowledge(p);
    p = expect_from_uploader("the start");
    expect_com(p, codes::kStart, "");
    acknowledge(p);
  }

  // Stores the file and says what it holds; false when it is not the sound
  // add-in it should be.
  bool store(const std::vector<std::uint8_t>& file) {
    const std::string name = uplink::format("received-%d.adi", number_);
    std::string error;
    if (!dos::write_file(settings_.out_dir + "/" + name, std::string(file.begin(), file.end()), &error)) {
      say_error(error);
      throw Stop{ConversationEnd::failed};
    }
    std::string report = uplink::format("stored %s: %zu bytes in %d blocks, %d laps", name.c_str(),
                                        file.size(), blocks_, laps_);
    bool sound = true;
    std::string why;
    if (!settings_.raw) {
      addin::AddIn addin;
      sound = addin::verify_addin(file, &addin, &why);
      if (sound) {
        report += "; add-in for " + addin.viewer +
                  uplink::format(", checksum %08x holds, title \"", addin.checksum) +
                  conv::sjis_to_utf8(addin.title) + "\"";
      }
    }
    say(report);
    // The conversation itself went well: it ends as usual, and the upload
    // counts as failed after it.
    if (!sound) say_error("fault: " + name + " is not a sound add-in: " + why);
    return sound;
  }

  // The answer to the leave-taking CAN p. TELSOD does not wait for it and may
  // have left already, so a failed write is no fault; TELSOP waits for it.
  // The point "0100" takes the faults of any other ACK.
  ConversationEnd farewell(const Packet& p, bool sound) {
    if (p.code == faults_.drop_ack) {
      say("hangs up instead of acknowledging " + p.code);
      line_.hang_up();
      return sound ? ConversationEnd::hung_up : ConversationEnd::failed;
    }
    if (faults_.farewell_ack) {
      std::vector<std::uint8_t> ack =
          uplink::ack_packet(p.code == faults_.wrong_ack ? p.sequence + 1 : p.sequence);
      if (p.code == faults_.garbage_before) ack.insert(ack.begin(), 0x41);
      pacer_.sending(ack.size());
      line_.write_all(ack.data(), ack.size());
    }
    wait_until_gone(nullptr);
    return sound ? ConversationEnd::stored : ConversationEnd::failed;
  }

  void wait_for_uploader() {
    const std::int64_t start = dos::monotonic_microseconds();
    bool seen = false;
    // The organiser's end starts at the hand-shake's speed.
    line_.set_speed(faults_.cable.speed != 0 ? faults_.cable.speed : 9600);
    for (;;) {
      if (line_.uploader_present()) {
        const auto s = line_.uploader_settings();
        // A pseudo-terminal shows when the uploader has taken the line: raw
        // 8N1 at 9600 bit/s. It has discarded stale input by then.
        if (!s || (s->raw && s->eight_n_one && s->speed == 9600)) break;
        // A line in its usual settings is not taken yet (or is being let go
        // of by the uploader before).
        seen = seen || s->raw;
      } else if (seen) {
        throw Stop{left("before the call")};
      }
      check_timeout(start);
      const bool eager = dos::monotonic_microseconds() - start < kEagerMicroseconds;
      dos::sleep_microseconds(eager ? kEagerPollMicroseconds : kIdlePollMicroseconds);
    }
    say("uploader on the line");
  }

  void check_timeout(std::int64_t since) {
    if (settings_.timeout_s > 0 && dos::monotonic_microseconds() - since > settings_.timeout_s * 1000000LL) {
      say_error("the uploader was silent too long");
      throw Stop{ConversationEnd::timed_out};
    }
  }

  // True once the line shows settings that no uploader speaking the protocol
  // keeps (it has put back the user's usual ones): the uploader has let go of
  // the line, and what it reads now is no longer the uploader's. A
  // pseudo-terminal under the usual settings echoes what the organiser sends,
  // a control byte as "^" and a letter, so an echo never reads as a packet.
  bool uploader_let_go() {
    const auto s = line_.uploader_settings();
    return s && !s->raw;
  }

  ConversationEnd left(const std::string& when) {
    if (faults_.any()) {
      say("the uploader left " + when);
      return ConversationEnd::ended;
    }
    say_error("fault: the uploader left " + when);
    return ConversationEnd::failed;
  }

  // Until the uploader has let go of the line. A line that shows no presence
  // (a cable) is taken as let go of once the uploader's last bytes are in. A
  // pseudo-terminal shows the uploader go, and its settings come back first;
  // when more uploads follow, the next uploader may have taken the line
  // before either shows, so the wait then ends after a while: a call to an
  // uploader that was still leaving is made again (call()).
  void wait_until_gone(const char* after) {
    const std::int64_t start = dos::monotonic_microseconds();
    bool restored = false;
    while (line_.uploader_present()) {
      // What comes now is not the uploader's: the farewell ACK may reach the
      // line after the uploader has put back its settings, and come back as
      // their echo.
      std::uint8_t scrap[256];
      if (line_.wait_readable(2)) line_.read_some(scrap, sizeof scrap);
      const std::int64_t waited = dos::monotonic_microseconds() - start;
      if (!line_.shows_presence() && waited > 200000) break;
      if (line_.settings_restored()) restored = true;
      if (settings_.more_follow && (restored || waited > kLeavingMicroseconds)) break;
      check_timeout(start);
    }
    if (after != nullptr) say(std::string("the uploader left after ") + after);
    // Checked whatever the cable did: the uploader puts its line back however
    // its upload ended (unless the line was hung up under it).
    if (!restored && !cable_.hung_up() && !line_.settings_restored() && !line_.uploader_present()) {
      say_error("fault: the uploader left the line settings changed");
      throw Stop{ConversationEnd::failed};
    }
  }

  // Sending.
  void transmit(std::vector<std::uint8_t> bytes, const std::string& point) {
    if (point == faults_.garbage_before) bytes.insert(bytes.begin(), 0x41);
    pacer_.sending(bytes.size());
    if (!line_.write_all(bytes.data(), bytes.size())) throw Stop{left("while the organiser sent")};
  }
  std::uint8_t next_sequence(const std::string& point) {
    if (point == faults_.repeat_sequence) return static_cast<std::uint8_t>(sequence_ - 1);
    return sequence_++;
  }
  void send_can(const std::string& code) {
    last_sent_ = next_sequence(code);
    transmit(uplink::can_packet(last_sent_, code), code);
  }
  void send_com(const std::string& point, const std::string& code, std::span<const std::uint8_t> data) {
    last_sent_ = next_sequence(point);
    std::vector<std::uint8_t> bytes = uplink::com_packet(last_sent_, code, data);
    if (point == faults_.bad_checksum) {
      const int sum = uplink::read_hex({bytes.data() + bytes.size() - 2, 2});
      uplink::write_hex(static_cast<std::uint8_t>(sum + 1), 2, bytes.data() + bytes.size() - 2);
    }
    transmit(bytes, point);
  }
  void acknowledge(const Packet& p) {
    const std::string& point = p.code.substr(0, 4);
    if (point == faults_.drop_ack) {
      say("hangs up instead of acknowledging " + point);
      line_.hang_up();
      throw Stop{ConversationEnd::hung_up};
    }
    const std::uint8_t named = point == faults_.wrong_ack ? p.sequence + 1 : p.sequence;
    transmit(uplink::ack_packet(named), point);
  }

  // Receiving. The next packet of the uploader, into *p (whose buffers a
  // caller that takes packet after packet lends again); false when it stays
  // silent for patience_s seconds, if given; else silence past the timeout
  // ends the upload. what names what is awaited, for the messages.
  bool take_from_uploader(std::string_view what, int patience_s, Packet* p) {
    std::string why;
    reader_.timeout_s = patience_s > 0 ? patience_s : settings_.timeout_s;
    const ReadResult read = reader_.next(p, &why);
    reader_.timeout_s = settings_.timeout_s;
    switch (read) {
      case ReadResult::left:
        throw Stop{left("while the organiser waited for " + std::string(what))};
      case ReadResult::silent:
        if (patience_s > 0) return false;
        say_error("the uploader was silent too long (waiting for " + std::string(what) + ")");
        throw Stop{ConversationEnd::timed_out};
      case ReadResult::fault:
        if (uploader_let_go()) throw Stop{left("while the organiser waited for " + std::string(what))};
        fault(why + " (waiting for " + std::string(what) + ")");
      case ReadResult::packet:
        break;
    }
    if (p->type != PacketType::ack) {
      if (p->sequence != uploader_sequence_) {
        fault(uplink::format("%s carries sequence %02X, should be %02X", describe(*p).c_str(), p->sequence,
                             uploader_sequence_));
      }
      ++uploader_sequence_;
    }
    return true;
  }
  std::optional<Packet> next_from_uploader(std::string_view what, int patience_s) {
    Packet p;
    if (!take_from_uploader(what, patience_s, &p)) return std::nullopt;
    return p;
  }
  Packet expect_from_uploader(std::string_view what) { return *next_from_uploader(what, 0); }
  // False only when patience_s is given and the uploader stays silent so long.
  bool expect_ack(const std::string& what, int patience_s = 0) {
    const std::optional<Packet> p = next_from_uploader("the ACK of " + what, patience_s);
    if (!p) return false;
    if (p->type != PacketType::ack) fault("expected the ACK of " + what + ", got " + describe(*p));
    if (p->sequence != last_sent_) {
      fault(uplink::format("the ACK of %s names %02X, should name %02X", what.c_str(), p->sequence,
                           last_sent_));
    }
    return true;
  }
  void expect_com(const Packet& p, std::string_view code, std::string_view data) {
    const std::string name = "COM " + std::string(code);
    if (p.type != PacketType::com || p.code != code) fault("expected " + name + ", got " + describe(p));
    if (p.data != std::vector<std::uint8_t>(data.begin(), data.end())) {
      fault(name + " carries the wrong data");
    }
  }
  // One hand-shake step: the organiser's request, the uploader's ACK and its
  // answer, which the organiser acknowledges.
  Packet request(std::string_view request_code, std::string_view answer_code,
                 std::span<const std::uint8_t> data, std::string_view expected) {
    const std::string code(request_code), answer(answer_code);
    send_com(code, code, data);
    expect_ack("COM " + code);
    Packet p = expect_from_uploader("COM " + answer);
    if (p.type != PacketType::com || p.code != answer)
      fault("expected COM " + answer + ", got " + describe(p));
    if (answer == codes::kRecordAnswer) {
      if (!std::equal(p.data.begin(), p.data.end(), uplink::k8911Record.begin(), uplink::k8911Record.end())) {
        fault("COM 8911 does not carry the 40-byte record");
      }
    } else if (!expected.empty()) {
      expect_com(p, answer, expected);
    }
    acknowledge(p);
    return p;
  }

  std::uint32_t parse_speed_field(const std::vector<std::uint8_t>& field) {
    for (const std::uint32_t speed : {4800u, 9600u, 19200u, 38400u}) {
      const std::string text = uplink::speed_field(static_cast<std::int32_t>(speed));
      if (field == std::vector<std::uint8_t>(text.begin(), text.end())) return speed;
    }
    fault("COM 8912 carries no speed field: " + std::string(field.begin(), field.end()));
  }

  void check_uploader_speed(std::uint32_t speed) {
    const auto s = line_.uploader_settings();
    if (s && s->speed != speed) {
      fault(uplink::format("the uploader's line runs at %u bit/s, not %u", s->speed, speed));
    }
  }

  std::vector<std::uint8_t> receive_blocks(std::uint32_t speed) {
    std::vector<std::uint8_t> file;
    int following = 0;  // blocks that further blocks follow
    bool lap_due = false;
    bool last_block_seen = false;  // a short block was the last one
    std::size_t wire_bytes = 0;
    const std::int64_t start = dos::monotonic_microseconds();
    Packet p;
    for (;;) {
      take_from_uploader("a block or the end", 0, &p);
      wire_bytes += 1 + 2 + (p.type == PacketType::data ? 4 + 6 + 2 : 0) + p.data.size() +
                    (p.type == PacketType::com ? 2 + 4 + 2 : 0);
      if (p.type == PacketType::com && p.code == codes::kLap) {
        expect_com(p, codes::kLap, "");
        if (!lap_due) fault(uplink::format("a lap after block %d, where none belongs", blocks_));
        lap_due = false;
        ++laps_;
        acknowledge(p);
        continue;
      }
      if (lap_due) fault(uplink::format("no lap after block %d", blocks_));
      if (p.type == PacketType::com && p.code == codes::kEnd) {
        expect_com(p, codes::kEnd, "");
        const double seconds = (dos::monotonic_microseconds() - start) / 1e6;
        say(uplink::format("data: %zu wire bytes in %.3f s (%.0f bytes/s; the line carries %u)", wire_bytes,
                           seconds, seconds > 0 ? wire_bytes / seconds : 0.0, speed / 10));
        acknowledge(p);
        return file;
      }
      if (p.type != PacketType::data || last_block_seen) {
        fault("expected a block or COM 8201, got " + describe(p));
      }
      ++blocks_;
      const std::size_t before = file.size();
      if (!uplink::decode_data_bytes(p.data, &file)) {
        fault(uplink::format("block %d is not validly coded", blocks_));
      }
      const std::size_t block_bytes = file.size() - before;
      if (block_bytes > 512) fault(uplink::format("block %d holds %zu bytes", blocks_, block_bytes));
      if (p.code == codes::kFollowingBlock) {
        if (p.data.size() < 512) fault(uplink::format("block %d is short but not the final one", blocks_));
        if (block_bytes < 512) last_block_seen = true;
        lap_due = codes::lap_follows(++following);
      } else if (p.code == codes::kFinalBlock) {
        // The uploader leaves its loop on an empty read: a block is never empty.
        if (p.data.empty()) fault(uplink::format("block %d is empty", blocks_));
        if (p.data.size() >= 512) fault(uplink::format("block %d is marked final but long", blocks_));
        last_block_seen = true;
      } else {
        fault("a block with the code " + p.code);
      }
    }
  }

  static std::string describe(const Packet& p) {
    switch (p.type) {
      case PacketType::ack:
        return "an ACK";
      case PacketType::can:
        return "CAN " + p.code;
      case PacketType::com:
        return "COM " + p.code;
      case PacketType::data:
        return "DATA " + p.code;
    }
    return "a packet";
  }

  uplink::Console& console_;  // where its account goes
  CableLine cable_;
  Line& line_;  // the line as the organiser sees it: through the cable
  const Settings& settings_;
  const Faults& faults_;
  int number_;
  Pacer pacer_;
  PacketReader reader_;
  std::vector<std::uint8_t> record_;
  std::uint8_t sequence_ = 0;
  std::uint8_t last_sent_ = 0;
  std::uint8_t uploader_sequence_ = 0;
  int blocks_ = 0;
  int laps_ = 0;
};

}  // namespace

ConversationEnd serve_upload(Line& line, const Settings& settings, int number, uplink::Console& console) {
  return Conversation(line, settings, number, console).run();
}

}  // namespace orgsim
