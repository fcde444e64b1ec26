// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "src/common/little_endian.h"
#include "src/dos/scratch_directory.h"
#include "src/addin/addin_format.h"
#include "src/addin/viewer_image.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace {

// Runs adi-inspect as a separate program and checks its exit status, both output streams and the
// files it leaves. add_in and image build add-ins in memory; inspect saves one under the running
// test's name and starts the program on it, while the folder tests lay out scratch directories and
// pass --html. Most damaged inputs are sound ones with one field changed, so that a single check
// has to catch each. The expected messages are spelled out here, so rewording them in the program
// means changing them here too.
std::string add_in(std::string_view viewer, const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(addin::encode_addin("T", viewer, payload, &bytes, &error)) << error;
  return std::string(bytes.begin(), bytes.end());
}

// A viewer image with one region of `length` bytes, all `fill`.
std::vector<std::uint8_t> image(std::string_view viewer, std::size_t length, std::uint8_t fill) {
  const std::vector<std::uint8_t> content(length, fill);
  // The region's bytes begin at offset 64 of the viewer image. The tests below rely on it when
  // they patch bytes 64 and 65 or expect "region at 64".
  const addin::RegionContent region{64, content};
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_TRUE(addin::make_viewer_image(viewer, {&region, 1}, &out, &error)) << error;
  return out;
}

// A file of this test's own, in a folder removed when the test program ends.
std::string own_file(std::string_view extension) {
  // Static, so one folder serves all tests of the program, and the test's name keeps their files
  // apart. The same extension gives the same path again within a test. Call it only while a test
  // runs: outside one, GoogleTest has no current test info.
  static const dos::ScratchDirectory scratch;
  return scratch / (testing::UnitTest::GetInstance()->current_test_info()->name() + std::string(extension));
}

// Each call overwrites the file of the call before, so a loop over cases uses a single path. The
// arguments in `more` follow the file name.
kit_test::RunResult inspect(const std::string& bytes, std::vector<std::string> more = {}) {
  const std::string path = own_file(".adi");
  kit_test::write_file(path, bytes);
  std::vector<std::string> argv = {ADI_INSPECT, path};
  argv.insert(argv.end(), more.begin(), more.end());
  return kit_test::run_program(argv);
}

// Files that are not what their fields say: each is refused with one line
// and status 1, and nothing is read past the end of the file.
TEST(AdiInspect, HostileFilesAreRefused) {
  const std::string sound = add_in("txtread", image("txtread", 100, 'a'));
  std::string long_payload = sound, short_title = sound, bad_sum = sound;
  // The payload length is the 32-bit field at 14 and the title length the 16-bit one at 10. Both
  // now claim more than the file holds.
  common::put_u32(reinterpret_cast<std::uint8_t*>(long_payload.data()) + 14, 0xFFFFFFF0u);
  common::put_u16(reinterpret_cast<std::uint8_t*>(short_title.data()) + 10, 0xFFFF);
  // Changes the content but no length, which leaves only the checksum to catch it.
  bad_sum[30] ^= 1;
  std::vector<std::uint8_t> lying_region = image("txtread", 100, 'a');
  // Overwrites the length of the first region, 4 bytes into its table entry. Its offset stays 64,
  // so the message names 64 and 4294967295 bytes.
  common::put_u32(lying_region.data() + addin::kImageHeaderSize + 4, 0xFFFFFFFFu);
  std::vector<std::uint8_t> lying_count = image("txtread", 100, 'a');
  // The count of regions becomes 65535, so the region table would run past the end of the image.
  common::put_u16(lying_count.data() + 6, 0xFFFF);
  struct Case {
    const char* name;
    std::string bytes;
    std::string first_line;  // after the file name
  };
  // Twelve bytes are reported like an empty file, while 100 bytes get as far as the comparison of
  // lengths.
  const Case cases[] = {
      {"empty", "", ": BAD: not an add-in (no add-in magic)"},
      {"cut in the header", sound.substr(0, 12), ": BAD: not an add-in (no add-in magic)"},
      {"cut in the payload", sound.substr(0, 100), ": BAD: add-in is 100 bytes"},
      {"payload length lies", long_payload, ": BAD: add-in is "},
      {"title length lies", short_title, ": BAD: add-in is "},
      {"checksum", bad_sum, ": BAD: checksum mismatch"},
  };
  // The same path that inspect writes to, as both ask for ".adi" within this test; the program
  // prints it at the start of its line.
  const std::string path = own_file(".adi");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const kit_test::RunResult r = inspect(c.bytes);
    EXPECT_EQ(r.status, 1) << r.err;
    // Compares only the start of the output, as some of the expected lines stop before figures
    // that are not spelled out.
    EXPECT_EQ(r.out.substr(0, path.size() + c.first_line.size()), path + c.first_line) << r.out;
  }
  // A sound add-in whose viewer image lies about its regions.
  const std::pair<std::vector<std::uint8_t>, std::string> lying[] = {
      {lying_region, "payload:  region at 64 (4294967295 bytes) does not fit the viewer image\n"},
      {lying_count, "payload:  viewer image ends inside its region table\n"},
  };
  // add_in computes the checksum over the damaged image, so the add-in itself passes and its
  // header is printed. Only the reading of the viewer image fails, and the status is still 1.
  for (const auto& [payload, said] : lying) {
    const kit_test::RunResult r = inspect(add_in("txtread", payload));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.out.find("checksum: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(said), std::string::npos) << r.out;
  }
}

TEST(AdiInspect, APageIsRenderedOnlyWhenThereIsOne) {
  const std::string png = own_file(".png");
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    std::string err;
  };
  // A full page of 2 + 36 * 804 = 28946 bytes. The region's first two bytes are the number of tile
  // columns, low byte first: 2 here, and 0xFFFF = 65535 in `wide`.
  std::vector<std::uint8_t> page = image("bmpview", 2 + 36 * 804, 0);
  page[64] = 2;
  std::vector<std::uint8_t> wide = page;
  wide[64] = 0xFF;
  wide[65] = 0xFF;
  const Case cases[] = {
      {"a page", add_in("bmpview", page), 0, ""},
      {"65535 tile columns", add_in("bmpview", wide), 1, "adi-inspect: not a picture page\n"},
      {"a page cut short", add_in("bmpview", image("bmpview", 2, 1)), 1, "adi-inspect: not a picture page\n"},
      {"a text", add_in("txtread", image("txtread", 100, 'a')), 1,
       "adi-inspect: a txtread add-in holds no picture page\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied before each run, so that the picture from the first case cannot pass for one written
    // by a later case.
    kit_test::write_file(png, "");
    const kit_test::RunResult r = inspect(c.bytes, {"--png", png});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    // Compares two truths, so it checks both ways: the message appears on success and is missing
    // on failure. The check of the PNG signature below works alike.
    EXPECT_EQ(r.out.find("rendered to ") != std::string::npos, c.status == 0) << r.out;
    EXPECT_EQ(kit_test::read_file(png).rfind("\x89PNG", 0) == 0, c.status == 0);
  }
}

// The page of a folder takes the add-ins of its sub-folders too, and nothing
// else; a folder that cannot be read, or a file too large to be an add-in,
// leaves no page.
TEST(AdiInspect, HtmlPageOfAFolder) {
  const dos::ScratchDirectory folder;
  ASSERT_TRUE(folder.add_directory("sub"));
  ASSERT_TRUE(folder.add_file("A00.adi", add_in("txtread", image("txtread", 100, 'a'))));
  // In a sub-folder and with its extension in capitals: the walk has to go down, and the name test
  // has to ignore case.
  ASSERT_TRUE(folder.add_file("sub/B0.ADI", add_in("bmpview", image("bmpview", 100, 0))));
  ASSERT_TRUE(folder.add_file("notes.txt", "not an add-in"));
  const std::string page = own_file(".html");
  const kit_test::RunResult r = kit_test::run_program({ADI_INSPECT, "--html", folder.path(), page});
  EXPECT_EQ(r.status, 0) << r.err;
  // The count of 2 also shows that notes.txt was left out.
  EXPECT_EQ(r.out, "2 add-ins shown in " + page + "\n");
  const std::string html = kit_test::read_file(page);
  EXPECT_NE(html.find("A00.adi · viewer txtread"), std::string::npos);
  EXPECT_NE(html.find("sub/B0.ADI · viewer bmpview"), std::string::npos);
  EXPECT_EQ(html.find("notes.txt"), std::string::npos);
  const kit_test::RunResult to_stdout = kit_test::run_program({ADI_INSPECT, "--html", folder.path()});
  EXPECT_EQ(to_stdout.status, 0);
  // Without a page name, standard output carries the page alone; the line with the count would
  // break this comparison.
  EXPECT_EQ(to_stdout.out, html);

  const dos::ScratchDirectory large;
  // One byte over the limit of 1 << 20, that is 1048577 bytes; a file of exactly 1048576 would
  // still be read. The limit is repeated from main.cc, so the two change together.
  ASSERT_TRUE(large.add_file("HUGE.adi", std::string((1 << 20) + 1, 'x')));
  const struct {
    std::string folder;
    std::string err;
  } failing[] = {
      {folder / "absent", "adi-inspect: "},
      {large.path(), "adi-inspect: " + large.path() + "/HUGE.adi: too large to be an add-in"},
  };
  for (const auto& f : failing) {
    // A name of its own, because the page written above still exists under ".html".
    const std::string none = own_file(".none.html");
    const kit_test::RunResult bad = kit_test::run_program({ADI_INSPECT, "--html", f.folder, none});
    EXPECT_EQ(bad.status, 1);
    // Only the start is compared: the reason given for the absent folder is not fixed here.
    EXPECT_EQ(bad.err.rfind(f.err, 0), 0u) << bad.err;
    // The page is written only after all add-ins have been collected, so an error on the way
    // leaves no file.
    EXPECT_FALSE(kit_test::exists(none));
  }
}

// Links are not followed: one to the folder above, to a sibling and to a
// folder elsewhere each give one line, none of their add-ins, and nothing
// is written where they lead.
TEST(AdiInspect, HtmlPageFollowsNoLink) {
  const dos::ScratchDirectory root, elsewhere;
  ASSERT_TRUE(root.add_directory("docs"));
  ASSERT_TRUE(root.add_directory("sibling"));
  ASSERT_TRUE(root.add_file("docs/A00.adi", add_in("txtread", image("txtread", 100, 'a'))));
  ASSERT_TRUE(root.add_file("sibling/S00.adi", add_in("txtread", image("txtread", 100, 's'))));
  ASSERT_TRUE(elsewhere.add_file("E00.adi", add_in("txtread", image("txtread", 100, 'e'))));
  const std::string docs = root / "docs";
  // Leads from docs back to root, which holds docs: a walk that followed it would come round to
  // the same folders again.
  std::filesystem::create_directory_symlink("..", docs + "/UP");
  std::filesystem::create_directory_symlink(root / "sibling", docs + "/SIBLING");
  std::filesystem::create_directory_symlink(elsewhere.path(), docs + "/ELSEWHERE");
  // A link to a file, not a folder. Its name ends in .adi, yet it must be skipped, so the test for
  // links has to come before the one for names.
  std::filesystem::create_symlink(root / "sibling/S00.adi", docs + "/LINKED.adi");
  const auto listing = [](const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    // directory_iterator gives no fixed order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
  };
  // Taken before the program runs. The comparison at the end is of names, so it shows files added
  // or removed, not changed contents.
  const std::vector<std::string> sibling_before = listing(root / "sibling"),
                                 elsewhere_before = listing(elsewhere.path());

  const std::string page = own_file(".html");
  const kit_test::RunResult r = kit_test::run_program({ADI_INSPECT, "--html", docs, page});
  // A skipped link is reported on standard error but is no failure.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1 add-in shown in " + page + "\n");
  for (const char* link : {"ELSEWHERE", "LINKED.adi", "SIBLING", "UP"}) {
    EXPECT_NE(r.err.find(std::string("adi-inspect: skipped ") + link + ": a symbolic link, not followed\n"),
              std::string::npos)
        << r.err;
  }
  const std::string html = kit_test::read_file(page);
  EXPECT_NE(html.find("A00.adi"), std::string::npos);
  // S00.adi could be reached through UP or SIBLING, and E00.adi through ELSEWHERE. LINKED.adi is
  // named on standard error only, not in the page.
  for (const char* absent : {"S00.adi", "E00.adi", "LINKED.adi"})
    EXPECT_EQ(html.find(absent), std::string::npos);
  EXPECT_EQ(listing(root / "sibling"), sibling_before);
  EXPECT_EQ(listing(elsewhere.path()), elsewhere_before);
}

}  // namespace
