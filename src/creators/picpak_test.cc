// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/picpak.h"

#include <gtest/gtest.h>

#include <sstream>

#include "src/creators/creator_kind.h"
#include "tests/support/fake_shell.h"
#include "src/dos/run_folder.h"
#include "src/dos/scratch_directory.h"
#include "tests/support/test_files.h"

namespace creators::picpak {
namespace {

using kit_test::Bytes;

TEST(PicpakRun, Page36HasTheSuffix10) {
  dos::ScratchDirectory kit, docs;
  kit_test::write_file(kit / "PICTT030.DAT", Bytes(template_length(kPicpak)));
  kit_test::write_file(kit / "BASE.DAT", std::string("packer"));
  FakeShell shell;
  std::ostringstream out, err;
  dos::RunFolder scratch;
  std::string error;
  ASSERT_TRUE(scratch.create(&error)) << error;
  const Context context{"/kit/PICPAK", kit.path() + "/", &scratch, &shell, &out, &err};

  // 19 tile columns leave one tile row per page, so 37 tile rows make 37 pages.
  // Rows of 184 bytes, 1441 pixels rounded up to 32 bits, one black pixel in
  // each byte: a blank page would not be made.
  Bytes bmp(62 + 184 * 37 * 80, 0x01);
  std::fill(bmp.begin(), bmp.begin() + 62, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[10] = 62;
  bmp[18] = 1441 & 0xFF;
  bmp[19] = 1441 >> 8;
  bmp[22] = (37 * 80) & 0xFF;
  bmp[23] = (37 * 80) >> 8;
  bmp[28] = 1;
  kit_test::write_file(docs / "PIC.BMP", bmp);

  const std::vector<std::string> args{docs / "PIC.BMP"};
  ASSERT_EQ(run(args, context), 0) << err.str();
  EXPECT_TRUE(kit_test::exists(docs / "PICz.adi"));
  EXPECT_TRUE(kit_test::exists(docs / "PIC10.adi"));
  EXPECT_FALSE(kit_test::exists(docs / "PIC11.adi"));
  EXPECT_EQ(shell.answers, docs / "PIC.BMP" + " page:10\r\nbmpview\r\nadi\r\ny\r\n");
}

}  // namespace
}  // namespace creators::picpak
