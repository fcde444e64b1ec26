// SPDX-License-Identifier: GPL-3.0-or-later
// What the creators' end-to-end tests share: a kit of the test's own, and
// reading back an add-in the kit made.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src/creators/creator_kind.h"
#include "src/dos/scratch_directory.h"
#include "tests/support/kit_copy.h"
#include "tests/support/test_files.h"
#include "src/addin/addin_format.h"
#include "src/addin/crc32.h"

namespace creators::e2e {

using kit_test::Bytes;
using kit_test::exists;
using kit_test::KitCopy;
using kit_test::KitRunResult;
using kit_test::read_bytes;
using kit_test::write_file;

struct MadeAddin {
  bool ok = false;
  std::string title;
  std::string viewer;
  Bytes payload;
  std::uint32_t crc = 0;  // the stored checksum, for golden checks
};

inline MadeAddin read_addin(const std::string& path) {
  MadeAddin made;
  const Bytes bytes = read_bytes(path);
  addin::AddIn a;
  std::string error;
  EXPECT_TRUE(addin::verify_addin(bytes, &a, &error)) << path << ": " << error;
  if (!addin::verify_addin(bytes, &a, &error)) return made;
  made.ok = true;
  made.title = a.title;
  made.viewer = a.viewer;
  made.payload.assign(a.payload.begin(), a.payload.end());
  made.crc = a.checksum;
  return made;
}

// The command lines of a creator's run that makes one add-in, in order: its
// template copied to the intermediate file, the packer copied into the run's
// scratch folder and run there on that file with the answers, the clean-up.
inline std::vector<std::string> one_add_in_lines(const KitCopy& kit, const std::string& program,
                                                 const std::string& template_name,
                                                 const std::string& intermediate) {
  const std::string p = kit.dir() + "/";
  return {
      "COPY " + p + template_name + " " + intermediate + " >NUL",
      "COPY " + p + "BASE.DAT S/" + program + ".COM >NUL",
      "S/" + program + " " + intermediate + " <S/R.--- >NUL",
      "DEL S/" + program + ".COM >NUL",
      "DEL S/R.--- >NUL",
      "DEL " + intermediate + " >NUL",
  };
}

inline Bytes template_of(const CreatorKind& kind) {
  return read_bytes(std::string(KIT_DIR) + "/" + std::string(kind.template_name));
}

// The payload is the template with the given bytes over its regions, and every
// other byte as in the template.
inline void expect_patched(const MadeAddin& made, const CreatorKind& kind,
                           const std::vector<Bytes>& regions) {
  Bytes expected = template_of(kind);
  ASSERT_EQ(regions.size(), kind.regions.size());
  for (std::size_t i = 0; i < regions.size(); ++i) {
    ASSERT_EQ(regions[i].size(), kind.regions[i].length);
    std::copy(regions[i].begin(), regions[i].end(), expected.begin() + kind.regions[i].offset);
  }
  ASSERT_EQ(made.payload.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(made.payload[i], expected[i]) << "byte " << i;
  }
}

}  // namespace creators::e2e
