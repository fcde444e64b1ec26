// SPDX-License-Identifier: GPL-3.0-or-later
// RAILPAK through the real COMMAND and BASE.DAT.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/creators/addin_check.h"

namespace creators::e2e {
namespace {

// Runs RAILPAK from a copy of the kit on timetables written to a scratch folder, then checks its
// exit status, its messages, the answers it passed on and the add-in it left. The first test
// builds the expected data regions by hand from this timetable; the others cover a timetable
// without a title and runs that make no add-in.
const char kCentralLine[] =
    ";Central line\r\nA:Rapid\r\nB:Express\r\n#Weekdays\r\n6:05 20A 35B\r\n"
    "7:00A 15 30B 45;last trains\r\n";

// Fills the second byte of each two-byte cell and leaves the first as it was, so the region must
// start zeroed and already be long enough. "Express" at 26 takes bytes 27, 29 and so on up to 39.
void put_name(Bytes& region, std::size_t at, std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) region[at + 2 * i + 1] = static_cast<std::uint8_t>(name[i]);
}

TEST(RailpakEndToEnd, TheCentralLineExampleByteForByte) {
  KitCopy kit;
  dos::ScratchDirectory docs;
  write_file(docs / "TOKYO.TBL", std::string(kCentralLine));
  KitRunResult r = kit.run("RAILPAK", {"TOKYO.TBL"}, docs.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "\nRealtime Train Table Add-In creator for VESKAN\n");
  EXPECT_EQ(r.out, "Reading TOKYO.TBL...\ntitle=Central line\nA=Rapid\nB=Express\n0=Weekdays\n");
  EXPECT_EQ(r.lines(), one_add_in_lines(kit, "RAILPAK", "RAILT030.DAT", "TOKYO"));
  const std::string answers = "Central line\r\nrtrain\r\nadi\r\ny\r\n";
  EXPECT_EQ(r.last_input, Bytes(answers.begin(), answers.end()));

  Bytes sections(162, 0), marks(390, 0), tables(4320, 0xFF);
  put_name(sections, 0, "Weekdays");
  put_name(marks, 0, "Rapid");
  put_name(marks, 26, "Express");
  // The index is the minute of the day: 6:05 is 6 * 60 + 5 = 365. The value is 0 without a mark, 1
  // for A and 2 for B; other minutes keep 0xFF.
  for (int m : {365, 435, 465}) tables[m] = 0x00;
  for (int m : {380, 420}) tables[m] = 0x01;
  for (int m : {395, 450}) tables[m] = 0x02;
  MadeAddin made = read_addin(docs / "TOKYO.adi");
  EXPECT_EQ(made.title, "Central line");
  EXPECT_EQ(made.viewer, "rtrain");
  expect_patched(made, kRailpak, {sections, marks, tables});
  EXPECT_EQ(made.crc, 0x2d16ea86u);  // golden
}

TEST(RailpakEndToEnd, NoTitleLineGivesAnEmptyFirstAnswer) {
  KitCopy kit;
  dos::ScratchDirectory docs;
  write_file(docs / "PLAIN.tbl", std::string("#S\r\n6:05\r\n"));
  KitRunResult r = kit.run("RAILPAK", {"PLAIN"}, docs.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string answers = "\r\nrtrain\r\nadi\r\ny\r\n";
  EXPECT_EQ(r.last_input, Bytes(answers.begin(), answers.end()));
  EXPECT_EQ(read_addin(docs / "PLAIN.adi").title, "");
}

TEST(RailpakEndToEnd, FailuresAndTheMissingAddIn) {
  KitCopy kit;
  dos::ScratchDirectory docs;
  KitRunResult r = kit.run("RAILPAK", {"NONE"}, docs.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("NONE.tbl:Can't fileopen.\n"), std::string::npos);
  r = kit.run("RAILPAK", {}, docs.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("usage: " + kit.program("RAILPAK") + " filename\n"), std::string::npos) << r.err;

  // Comes last, as this kit copy has no packer from here on. The timetable itself can be read, so
  // the status is 2 and not 1.
  std::filesystem::remove(kit.program("BASE.DAT"));
  write_file(docs / "TOKYO.TBL", std::string(kCentralLine));
  r = kit.run("RAILPAK", {"TOKYO.TBL"}, docs.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("TOKYO.adi:add-in not made.\n"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace creators::e2e
