// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/timetable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "src/creators/railpak.h"
#include "src/creators/text_lines.h"

namespace creators::railpak {
namespace {

// What a test looks at after both passes: the finished table and the echoes of the two passes
// joined in order.
struct Built {
  Timetable table;
  std::string echo;
};

// Both passes over the source, read as RAILPAK reads its file.
Built build(std::string_view source) {
  TimetableBuilder builder;
  std::string echo;
  for (int pass = 0; pass < 2; ++pass) {
    // Each pass starts again at the first byte with a new reader, since a TextLines that has met
    // its end stays there.
    std::size_t at = 0;
    TextLines lines(
        [&](void* b, std::size_t n) {
          std::size_t take = std::min(n, source.size() - at);
          std::memcpy(b, source.data() + at, take);
          at += take;
          return static_cast<std::ptrdiff_t>(take);
        },
        pass == 0 ? kFirstPassPiece : kSecondPassPiece);
    std::string piece;
    while (lines.next(&piece)) {
      if (pass == 0)
        builder.first_pass(piece, &echo);
      else
        builder.second_pass(piece, &echo);
    }
  }
  // The table is copied out, as the builder ends with this function.
  return {builder.timetable(), echo};
}

// The cells of a name as stored: high byte first, 0x00 before single bytes.
std::vector<std::uint8_t> cells(std::string_view ascii, std::size_t total_cells) {
  // Cells past the name are zero, so comparing whole fields also shows that nothing was written
  // beyond it. The name must have no more characters than total_cells.
  std::vector<std::uint8_t> out(total_cells * 2, 0);
  for (std::size_t i = 0; i < ascii.size(); ++i) out[2 * i + 1] = static_cast<std::uint8_t>(ascii[i]);
  return out;
}

std::vector<std::uint8_t> section_name(const Timetable& t, int s) {
  auto begin = t.section_names.begin() + s * kSectionNameCells * 2;
  return {begin, begin + kSectionNameCells * 2};
}

std::vector<std::uint8_t> mark_name(const Timetable& t, int mark) {
  // Marks are numbered from 1 but stored from 0: mark 2 starts at byte 26.
  auto begin = t.mark_names.begin() + (mark - 1) * kMarkNameCells * 2;
  return {begin, begin + kMarkNameCells * 2};
}

// The departures of a section as minute -> mark value.
std::map<int, int> departures(const Timetable& t, int s) {
  // Leaves out minutes holding kNoDeparture, so an exact map comparison also catches departures
  // written where none belong.
  std::map<int, int> out;
  for (int m = 0; m < kMinutesPerDay; ++m) {
    if (t.departure(s, m) != kNoDeparture) out[m] = t.departure(s, m);
  }
  return out;
}

TEST(Timetable, TheCentralLineExample) {
  Built b = build(
      ";Central line\r\nA:Rapid\r\nB:Express\r\n#Weekdays\r\n6:05 20A 35B\r\n"
      "7:00A 15 30B 45;last trains\r\n");
  EXPECT_EQ(b.table.title, "Central line");
  EXPECT_EQ(b.echo, "title=Central line\nA=Rapid\nB=Express\n0=Weekdays\n");
  EXPECT_EQ(mark_name(b.table, 1), cells("Rapid", kMarkNameCells));
  EXPECT_EQ(mark_name(b.table, 2), cells("Express", kMarkNameCells));
  EXPECT_EQ(mark_name(b.table, 3), cells("", kMarkNameCells));
  EXPECT_EQ(section_name(b.table, 0), cells("Weekdays", kSectionNameCells));
  EXPECT_EQ(section_name(b.table, 1), cells("", kSectionNameCells));
  // Minutes count from midnight: 6:05 is 6 * 60 + 5 = 365 with no mark, 6:20A is 380 with mark 1.
  // The ";" after 45 ends the line, but 45 itself is still stored as 465.
  EXPECT_EQ(departures(b.table, 0),
            (std::map<int, int>{{365, 0}, {380, 1}, {395, 2}, {420, 1}, {435, 0}, {450, 2}, {465, 0}}));
  EXPECT_TRUE(departures(b.table, 1).empty());
  EXPECT_TRUE(departures(b.table, 2).empty());
}

// Hour and minute are added before the modulo: 7:75 gives 420 + 75 = 495, and 23:75 gives 1380 +
// 75 = 1455, which wraps to 15. Only two leading digits make the hour, so 123:05 is 12:05.
TEST(Timetable, MinutesWrapAndHoursTakeModulo) {
  const struct {
    const char* line;
    int minute;
  } cases[] = {
      {"7:75", 495},            // runs on into the next hour
      {"23:75", 15},            // past the end of the day, back to its start
      {"24:10", 10},            // hour modulo 24
      {"123:05", 12 * 60 + 5},  // the third leading digit is passed over
      {"0:1439", 1439},
  };
  for (const auto& c : cases) {
    Built b = build(std::string("#S\n") + c.line + "\n");
    EXPECT_EQ(departures(b.table, 0), (std::map<int, int>{{c.minute, 0}})) << c.line;
  }
}

TEST(Timetable, AHugeMinuteNumberStillLandsInTheTable) {
  // 10^20 mod 1440 = 640, so 5:10^20 is minute (300 + 640) mod 1440 = 940.
  Built b = build("#S\n5:100000000000000000000\n");
  // The remainder is taken after every digit, so the number never grows past what an int holds.
  EXPECT_EQ(departures(b.table, 0), (std::map<int, int>{{940, 0}}));
}

// Each mark shifts the earlier ones up four bits, and a byte keeps two of them: A, B, C run 0x01,
// 0x12, 0x123, stored as 0x23. Letters before the digits count as well as those after, and a
// letter with two numbers shifts in both, lower number first.
TEST(Timetable, MarkValues) {
  const struct {
    const char* source;
    int value;
  } cases[] = {
      {"A:a\nB:b\n#S\n1:00AB\n", 0x12},
      {"A:a\nB:b\n#S\n1:00BA\n", 0x21},
      {"A:a\nB:b\nC:c\n#S\n1:A00BC\n", 0x23},      // of more marks the last two remain
      {"A:one\nB:x\nA:three\n#S\n1:00A\n", 0x13},  // a letter defined twice takes both numbers
      {"a:lower\n#S\n1:00A\n", 0},                 // case matters; an unknown letter adds nothing
      {"A\nB:b\n#S\n1:00B\n", 2},                  // a mark line without ":" still takes number 1
  };
  for (const auto& c : cases) {
    Built b = build(c.source);
    EXPECT_EQ(departures(b.table, 0), (std::map<int, int>{{60, c.value}})) << c.source;
  }
  // Mark 15 twice reads as no departure.
  std::string fifteen;
  // The letters A to O take the numbers 1 to 15, so OO is 15 * 16 + 15 = 255, the value of
  // kNoDeparture.
  for (char l = 'A'; l < 'A' + 15; ++l) fifteen += std::string(1, l) + ":n\n";
  EXPECT_TRUE(departures(build(fifteen + "#S\n1:00OO\n").table, 0).empty());
}

TEST(Timetable, MarksAfterTheFifteenthAreIgnored) {
  std::string source;
  // Sixteen mark lines, A to P, one more than there are numbers.
  for (char l = 'A'; l < 'A' + 16; ++l) source += std::string(1, l) + ":" + l + "\n";
  Built b = build(source + "#S\n1:00P\n");
  EXPECT_EQ(mark_name(b.table, 15), cells("O", kMarkNameCells));
  EXPECT_EQ(b.echo.find("P="), std::string::npos);
  // P never got a number, so the departure is kept but carries no mark.
  EXPECT_EQ(departures(b.table, 0), (std::map<int, int>{{60, 0}}));
}

TEST(Timetable, SectionsTurnRoundAndOverwriteFromTheFirstCell) {
  // The fourth header comes back to section 0, whose name and times are not cleared first.
  Built b = build("#Weekdays\n1:00\n#Sat\n#Sun\n#Hol\n2:00\n");
  // "Hol" replaces only the first three cells of "Weekdays"; the other five stay.
  EXPECT_EQ(section_name(b.table, 0), cells("Holkdays", kSectionNameCells));
  EXPECT_EQ(section_name(b.table, 2), cells("Sun", kSectionNameCells));
  // The 1:00 from the first visit remains beside the 2:00 from the second.
  EXPECT_EQ(departures(b.table, 0), (std::map<int, int>{{60, 0}, {120, 0}}));
  EXPECT_EQ(b.echo, "0=Weekdays\n1=Sat\n2=Sun\n0=Hol\n");
}

// Each source breaks one condition for storing a time: a selected section, a colon, at least one
// minute digit, and a digit at the start of the line.
TEST(Timetable, LinesThatSetNothing) {
  const char* sources[] = {
      "1:00\n#S\n",         // time line before any section
      "#S\n6 05\n",         // no colon
      "#S\n6:AB\n",         // letters only
      "#S\n;6:05\n x:5\n",  // comments and other lines
  };
  for (const char* s : sources) EXPECT_TRUE(departures(build(s).table, 0).empty()) << s;
  // With no section line the tables keep the kNoDeparture fill they were constructed with; a zero
  // there would read as an unmarked departure.
  Built none = build("A:x\n");
  for (int s = 0; s < kSections; ++s) EXPECT_TRUE(departures(none.table, s).empty());
  EXPECT_EQ(none.table.title, "");
}

TEST(Timetable, TheLaterDepartureOfAMinuteRemains) {
  // Both entries are minute 365. The second replaces the whole byte, so the A of the first is lost
  // rather than combined.
  Built b = build("A:a\n#S\n6:05A 05\n");
  EXPECT_EQ(departures(b.table, 0), (std::map<int, int>{{365, 0}}));
}

TEST(Timetable, NamesAreCutAndEndAtSemicolonOrControlByte) {
  // The title and two of the names exceed their limits of 54, 12 and 26 characters. The others end
  // early, one at ";" and one at a tab.
  Built b = build(";" + std::string(60, 't') + "\nA:" + std::string(20, 'm') + "\nB:two words ;x\n#" +
                  std::string(30, 's') + "\n#\x82\xa0\x82\xa2 b\tc\n");
  EXPECT_EQ(b.table.title, std::string(54, 't'));
  EXPECT_EQ(mark_name(b.table, 1), cells(std::string(12, 'm'), kMarkNameCells));
  // The space before the ";" belongs to the name; nothing is trimmed.
  EXPECT_EQ(mark_name(b.table, 2), cells("two words ", kMarkNameCells));
  EXPECT_EQ(section_name(b.table, 0), cells(std::string(26, 's'), kSectionNameCells));
  // Two-byte characters take one cell each, lead byte first.
  std::vector<std::uint8_t> sjis = cells("", kSectionNameCells);
  // The tab ends the name after "b", so "c" is not stored.
  const std::uint8_t expected[] = {0x82, 0xa0, 0x82, 0xa2, 0x00, ' ', 0x00, 'b'};
  std::copy(std::begin(expected), std::end(expected), sjis.begin());
  EXPECT_EQ(section_name(b.table, 1), sjis);
}

// Thirty characters are 60 bytes, yet 12 and 26 of them fit, because the limit counts cells and
// not bytes. The last cell of each field stays zero.
TEST(Timetable, ATwoByteCharacterCountsAsOneOfTheNamesCharacters) {
  std::string kana;
  for (int i = 0; i < 30; ++i) kana += "\x82\xa0";
  Built b = build("A:" + kana + "\n#" + kana + "\n");
  std::vector<std::uint8_t> mark = cells("", kMarkNameCells);
  for (std::size_t c = 0; c < 12; ++c) mark[2 * c] = 0x82, mark[2 * c + 1] = 0xa0;
  EXPECT_EQ(mark_name(b.table, 1), mark);
  std::vector<std::uint8_t> section = cells("", kSectionNameCells);
  for (std::size_t c = 0; c < 26; ++c) section[2 * c] = 0x82, section[2 * c + 1] = 0xa0;
  EXPECT_EQ(section_name(b.table, 0), section);
}

TEST(Timetable, OnlyTheFirstSemicolonLineIsTheTitle) {
  // The second line is neither a title nor a mark, so it is passed over without an echo.
  Built b = build(";First\n;Second\n");
  EXPECT_EQ(b.table.title, "First");
  EXPECT_EQ(b.echo, "title=First\n");
}

}  // namespace
}  // namespace creators::railpak
