// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/simulator/organiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "src/dos/monotonic.h"
#include "src/dos/scratch_directory.h"
#include "src/link/console.h"
#include "src/link/data_coding.h"
#include "src/link/fake_driver.h"
#include "src/link/packet_bytes.h"
#include "src/link/upload.h"
#include "tests/support/test_files.h"

namespace orgsim {
namespace {

// The uploader's end of the line, played from bytes written beforehand: the
// organiser's side never depends on the uploader's timing, only on its bytes.
// The uploader leaves when the organiser waits for more than it wrote, unless
// it stays on the line, silent.
class ScriptedLine : public Line {
 public:
  ScriptedLine(std::vector<std::uint8_t> input, bool stays) : input_(std::move(input)), stays_(stays) {}
  bool wait_readable(int timeout_ms) override {
    if (at_ < input_.size()) return true;
    gone_ = !stays_;
    dos::sleep_microseconds(timeout_ms * 1000LL);
    return false;
  }
  std::ptrdiff_t read_some(void* buffer, std::size_t n) override {
    if (at_ == input_.size()) return uploader_present() ? 0 : -1;
    const std::size_t k = std::min(n, input_.size() - at_);
    std::copy_n(input_.data() + at_, k, static_cast<std::uint8_t*>(buffer));
    at_ += k;
    return static_cast<std::ptrdiff_t>(k);
  }
  bool write_all(const void* bytes, std::size_t n) override {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (let_go_) {
      // A terminal's usual settings echo a control byte as "^" and a letter.
      for (const std::uint8_t c : std::span(p, n)) {
        if (c < 0x20 || c == 0x7F) input_.push_back('^');
        input_.push_back(c < 0x20 || c == 0x7F ? c ^ 0x40 : c);
      }
    }
    written.insert(written.end(), p, p + n);
    const std::string sent(written.begin(), written.end());
    if (!lets_go_after.empty() && sent.ends_with(lets_go_after)) let_go_ = true;
    return uploader_present();
  }
  bool uploader_present() override { return !hung_up_ && !gone_; }
  std::optional<dos::LineSettings> uploader_settings() override {
    if (!let_go_) return std::nullopt;
    return dos::LineSettings{.raw = false, .eight_n_one = true, .speed = 9600};
  }
  bool settings_restored() override { return true; }
  void hang_up() override { hung_up_ = true; }

  std::vector<std::uint8_t> written;  // what the organiser sent
  // Once the organiser has sent this, the uploader puts its line settings
  // back before it closes the line, and the line echoes what the organiser
  // sends from then on.
  std::string lets_go_after;

 private:
  std::vector<std::uint8_t> input_;
  std::size_t at_ = 0;
  bool let_go_ = false;
  bool stays_;
  bool hung_up_ = false;
  bool gone_ = false;
};

// What the uploader answers; each can be set wrong.
struct Answers {
  std::uint8_t call_ack = 0;
  std::string a8910 = "10002015";
  std::string a8911 = std::string(uplink::k8911Record.begin(), uplink::k8911Record.end());
  std::string a8912 = uplink::speed_field(38400);
  std::string designation = "700000FFFFFF";
  std::string farewell = "0100";
};

// What a correct uploader sends, piece by piece, and pieces that break the
// rules. The organiser numbers its packets: the call 00, the four requests 01
// to 04, the closing answer 05.
struct Uploader {
  std::vector<std::uint8_t> bytes;
  std::string file;
  std::uint8_t sequence = 0;

  void put(const std::vector<std::uint8_t>& packet) {
    bytes.insert(bytes.end(), packet.begin(), packet.end());
  }
  void com(std::string_view code, std::string_view data = "") {
    put(uplink::com_packet(sequence++, code, uplink::as_bytes(data)));
  }
  void data(std::string_view code, const std::vector<std::uint8_t>& coded) {
    put(uplink::data_packet(sequence++, code, coded));
  }
  void block(std::string_view code, const std::string& plain) {
    std::vector<std::uint8_t> coded(2 * plain.size());
    coded.resize(uplink::code_data_bytes(uplink::as_bytes(plain), coded.data()));
    data(code, coded);
    file += plain;
  }
  void hand_shake(const Answers& a = {}) {
    put(uplink::ack_packet(a.call_ack));
    put(uplink::ack_packet(1));
    com("8910", a.a8910);
    put(uplink::ack_packet(2));
    com("8911", a.a8911);
    put(uplink::ack_packet(3));
    com("8912", a.a8912);
    put(uplink::ack_packet(4));
    com("0900", "0000");
    com("0010", a.designation);
    com("0200");
  }
  void finish(const Answers& a = {}) {
    com("8201");
    put(uplink::ack_packet(5));
    put(uplink::can_packet(sequence++, a.farewell));
  }
};

// One letter a step of the transfer.
void play(Uploader* u, std::string_view steps) {
  const std::string full(512, 'f'), tail(100, 't');
  for (const char step : steps) {
    switch (step) {
      case 'F':
        u->block("101001", full);
        break;  // a full block
      case 'T':
        u->block("101000", tail);
        break;  // a short final block
      case 'E':
        u->block("101001", std::string(300, '\xA5'));
        break;  // short, coded to 600
      case 'L':
        u->com("0202");
        break;  // a lap
      case 'D':
        u->com("0202", "0");
        break;  // a lap with data
      case 'S':
        u->block("101001", tail);
        break;  // short, not marked final
      case 'P':
        u->data("101000", std::vector<std::uint8_t>(512, 'p'));
        break;  // long, final
      case '0':
        u->data("101000", {});
        break;     // an empty final block
      case 'C': {  // a control byte
        std::vector<std::uint8_t> coded(512, 'c');
        coded[7] = 0x05;
        u->data("101001", coded);
        break;
      }
      case 'X': {  // 0x1B before a byte it cannot stand before
        std::vector<std::uint8_t> coded(512, 'x');
        coded[7] = 0x1B;
        u->data("101001", coded);
        break;
      }
      case 'Z': {  // 0x1B as the last byte
        std::vector<std::uint8_t> coded(512, 'z');
        coded.back() = 0x1B;
        u->data("101001", coded);
        break;
      }
      case 'K': {  // a block with its checksum one off
        u->block("101001", full);
        u->bytes[u->bytes.size() - 1] ^= 1;
        break;
      }
      case 'Q':
        ++u->sequence;
        break;  // a sequence number left out
    }
  }
}

struct Served {
  ConversationEnd end;
  std::string out, err;
  std::string sent;  // what the organiser sent
};

Served serve(const std::vector<std::uint8_t>& bytes, bool stays, const Settings& settings,
             const std::string& lets_go_after = "") {
  ScriptedLine line(bytes, stays);
  line.lets_go_after = lets_go_after;
  uplink::testing::RecordingConsole console;
  const ConversationEnd end = serve_upload(line, settings, 1, console);
  return {end, console.output, console.errors, std::string(line.written.begin(), line.written.end())};
}

// A directory of the test's own, in a folder removed when the test program ends.
std::string own_directory() {
  static const dos::ScratchDirectory scratch;
  const std::string dir = scratch / testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::create_directories(dir);
  return dir;
}

Settings raw_settings() {
  Settings s;
  s.raw = true;
  s.out_dir = own_directory();
  return s;
}

std::string repeat(std::string_view piece, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += piece;
  return s;
}

TEST(Organiser, StoresWhatASoundUploadCarries) {
  const std::string twelve = repeat("F", 12), eleven = repeat("F", 11);
  struct Case {
    std::string steps;
    std::string report;
  };
  const Case cases[] = {
      {"", "0 bytes in 0 blocks, 0 laps"},
      {"T", "100 bytes in 1 blocks, 0 laps"},
      {"FT", "612 bytes in 2 blocks, 0 laps"},
      {"E", "300 bytes in 1 blocks, 0 laps"},
      {twelve + "L", "6144 bytes in 12 blocks, 1 laps"},
      {twelve + "L" + eleven + "LFT", "12388 bytes in 25 blocks, 2 laps"},
      {twelve + "L" + eleven + "LE", "12076 bytes in 24 blocks, 2 laps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    Uploader u;
    u.hand_shake();
    play(&u, c.steps);
    u.finish();
    const Served r = serve(u.bytes, false, raw_settings());
    EXPECT_EQ(r.end, ConversationEnd::stored) << r.err;
    EXPECT_NE(r.out.find("stored received-1.adi: " + c.report + "\n"), std::string::npos) << r.out;
    EXPECT_TRUE(kit_test::read_file(own_directory() + "/received-1.adi") == u.file);
  }
}

// Every rule of the transfer that an uploader can break is caught, and the
// upload is a failure with the reason on standard error.
TEST(Organiser, FaultsOfTheUploaderInTheTransfer) {
  const std::string twelve = repeat("F", 12), eleven = repeat("F", 11);
  struct Case {
    std::string steps;
    std::string fault;
  };
  const Case cases[] = {
      {eleven + "L", "a lap after block 11, where none belongs"},
      {twelve + "F", "no lap after block 12"},
      {twelve + "T", "no lap after block 12"},
      {twelve + "L" + twelve, "no lap after block 23"},
      {twelve + "LL", "a lap after block 12, where none belongs"},
      {twelve + "D", "COM 0202 carries the wrong data"},
      {"C", "block 1 is not validly coded"},
      {"X", "block 1 is not validly coded"},
      {"Z", "block 1 is not validly coded"},
      {"S", "block 1 is short but not the final one"},
      {"P", "block 1 is marked final but long"},
      {"0", "block 1 is empty"},
      {"TF", "expected a block or COM 8201, got DATA 101001"},
      {"TT", "expected a block or COM 8201, got DATA 101000"},
      {"ET", "expected a block or COM 8201, got DATA 101000"},
      {"TL", "a lap after block 1, where none belongs"},
      {"K", "DATA 101001 checksum"},
      {"QF", "DATA 101001 carries sequence 07, should be 06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    Uploader u;
    u.hand_shake();
    play(&u, c.steps);
    u.finish();
    const Served r = serve(u.bytes, false, raw_settings());
    EXPECT_EQ(r.end, ConversationEnd::failed);
    EXPECT_NE(r.err.find("orgsim: upload 1: fault: " + c.fault), std::string::npos) << r.err;
  }
}

// The hand-shake answers, the designation and the leave-taking are checked
// to the byte.
TEST(Organiser, FaultsOfTheUploaderAroundTheTransfer) {
  struct Case {
    const char* name;
    Answers answers;
    std::string fault;
  };
  Answers call_ack, a8910, a8911, a8912, designation, farewell;
  call_ack.call_ack = 5;
  a8910.a8910 = "10002016";
  a8911.a8911[39] = '\0';
  a8912.a8912 = "000001000001";
  designation.designation = "700000FFFFFE";
  farewell.farewell = "0101";
  const Case cases[] = {
      {"ACK of the call", call_ack, "the ACK of the call names 05, should name 00"},
      {"8910", a8910, "COM 8910 carries the wrong data"},
      {"8911", a8911, "COM 8911 does not carry the 40-byte record"},
      {"8912", a8912, "COM 8912 carries no speed field: 000001000001"},
      {"designation", designation, "COM 0010 carries the wrong data"},
      {"leave-taking", farewell, "expected the CAN 0100, got CAN 0101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Uploader u;
    u.hand_shake(c.answers);
    play(&u, "T");
    u.finish(c.answers);
    const Served r = serve(u.bytes, false, raw_settings());
    EXPECT_EQ(r.end, ConversationEnd::failed);
    EXPECT_NE(r.err.find("orgsim: upload 1: fault: " + c.fault), std::string::npos) << r.err;
  }
}

// The answer to the leave-taking CAN, which only TELSOP waits for, takes the
// faults of any other ACK.
TEST(Organiser, FaultsOfTheFarewellAck) {
  const std::string ack_of_8201 =
      "\x06"
      "07";
  struct Case {
    std::vector<std::string> options;
    std::string after;  // what follows the ACK of 8201
    ConversationEnd end;
  };
  const Case cases[] = {
      {{},
       "\x06"
       "08",
       ConversationEnd::stored},
      {{"wrong-ack"},
       "\x06"
       "09",
       ConversationEnd::stored},
      {{"garbage"},
       "A\x06"
       "08",
       ConversationEnd::stored},
      {{"drop-ack"}, "", ConversationEnd::hung_up},
      {{"silent"}, "", ConversationEnd::stored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "none" : c.options[0]);
    Settings settings = raw_settings();
    for (const std::string& o : c.options) {
      if (o == "wrong-ack") settings.faults.wrong_ack = "0100";
      if (o == "garbage") settings.faults.garbage_before = "0100";
      if (o == "drop-ack") settings.faults.drop_ack = "0100";
      if (o == "silent") settings.faults.farewell_ack = false;
    }
    Uploader u;
    u.hand_shake();
    play(&u, "T");
    u.finish();
    const Served r = serve(u.bytes, false, settings);
    EXPECT_EQ(r.end, c.end) << r.err;
    const std::size_t end_ack = r.sent.rfind(ack_of_8201 + uplink::format("\x01"
                                                                          "0504%s",
                                                                          "8811"));
    ASSERT_NE(end_ack, std::string::npos);
    const std::size_t closing_end = end_ack + ack_of_8201.size() + 1 + 2 + 2 + 4 + 2;
    EXPECT_EQ(r.sent.substr(closing_end), c.after);
  }
}

// An uploader that gives up after its end packet puts its line settings back,
// and the line then echoes the organiser's closing answer: the echo is not the
// uploader's, and its leaving is a fault only when no fault of the
// organiser's was meant to cause it.
TEST(Organiser, WhatTheLineEchoesOnceTheUploaderLetGoIsNotTheUploaders) {
  const std::string left = "the uploader left while the organiser waited for the ACK of the closing answer\n";
  struct Case {
    const char* name;
    std::string wrong_ack;
    std::uint8_t named;  // by the ACK of 8201, after which the uploader gives up
    ConversationEnd end;
    std::string out, err;  // what the output holds; the errors, whole
  };
  const Case cases[] = {
      {"after a wrong ACK of 8201", "8201", 8, ConversationEnd::ended, "orgsim: upload 1: " + left, ""},
      {"without a fault's cause", "", 7, ConversationEnd::failed, "", "orgsim: upload 1: fault: " + left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Uploader u;
    u.hand_shake();
    play(&u, "T");
    u.com("8201");
    Settings settings = raw_settings();
    settings.faults.wrong_ack = c.wrong_ack;
    const std::vector<std::uint8_t> ack = uplink::ack_packet(c.named);
    const Served r = serve(u.bytes, false, settings, std::string(ack.begin(), ack.end()));
    EXPECT_EQ(r.end, c.end) << r.err;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    EXPECT_EQ(r.err, c.err);
  }
}

// An uploader that stops sending in the middle of the conversation but keeps
// the line: the organiser gives up after the timeout instead of waiting on.
TEST(Organiser, AnUploaderSilentMidwayTimesOut) {
  Uploader u;
  u.hand_shake();
  play(&u, "FF");
  Settings settings = raw_settings();
  settings.timeout_s = 1;
  const Served r = serve(u.bytes, true, settings);
  EXPECT_EQ(r.end, ConversationEnd::timed_out);
  EXPECT_NE(r.err.find("orgsim: upload 1: the uploader was silent too long"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace orgsim
