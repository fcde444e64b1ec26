// NKF against Debian's nkf on every text and page of the corpus.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "converter_support.h"

namespace conv_test {
namespace {

std::string base_name(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// Files on which nkf -s and NKF part ways on purpose, and why.
const std::map<std::string, std::string> kDifferent = {
    // Characters that Shift-JIS lacks (Latin letters, ©, U+FFFD, astral
    // characters, JIS X 0212): NKF writes the geta mark, nkf drops or changes them.
    {"invalid-sjis-encoding_rs-shift_jis_in_ref.utf8.txt", "geta"},
    {"iso2022jp-inquisitor-codetable-jisx0212.txt", "geta"},
    {"en-readability-keep-tabular-data.html", "geta"},
    {"en-readability-simplyfound-1.html", "geta"},
    {"en-readability-table-style-attributes.html", "geta"},
    {"utf16be-chardet-plane1-utf-16be.html", "geta"},
    {"utf16le-chardet-plane1-utf-16le.html", "geta"},
    {"utf8-chardet_chromium_UTF-8_with_no_encoding_specified.html", "geta"},
    {"utf8-chardet_mozilla_bug306272_text.html", "geta"},
    // Byte pairs that CP932 leaves unassigned, and binary junk: NKF writes the geta
    // mark for each byte that makes no character, nkf passes some and drops others.
    {"invalid-sjis-encoding_rs-shift_jis_in.txt", "geta"},
    {"mixed-macbinary-sjis-namazu-ja-mac-plain.txt", "geta"},
    {"sjis-inquisitor-codetable-with-controls.txt", "geta"},
    // nkf decodes MIME headers of a mail; NKF converts text, not mail.
    {"iso2022jp-namazu-test-mail.txt", "mime"},
};

// nkf does not recognise UTF-16 without a byte-order mark; it is told the code.
std::string nkf_hint(const std::string& name) {
  if (name.rfind("utf16le-nobom", 0) == 0) return "-W16L";
  if (name.rfind("utf16be-nobom", 0) == 0) return "-W16B";
  return "";
}

TEST(Nkf, SameAsNkfOnTheCorpus) {
  KIT_TEST_NEEDS_CORPUS();
  ASSERT_TRUE(exists("/usr/bin/nkf")) << "Debian's nkf is needed (scripts/deps.sh)";
  int compared = 0;
  for (const std::string folder : {"text", "html"}) {
    for (const std::string& path : corpus_files(folder)) {
      const std::string name = base_name(path);
      const Outcome ours = run_program({kit_program("NKF")}, input_from(path));
      ASSERT_EQ(ours.status, 0) << name << ": " << ours.err;
      EXPECT_EQ(ours.err, "") << name;
      const auto different = kDifferent.find(name);
      if (different != kDifferent.end()) {
        if (different->second == "geta") {
          EXPECT_NE(ours.out.find("\x81\xAC"), std::string::npos) << name;
        }
        continue;
      }
      std::vector<std::string> nkf = {"/usr/bin/nkf", "-s"};
      if (!nkf_hint(name).empty()) nkf.push_back(nkf_hint(name));
      const Outcome theirs = run_program(nkf, input_from(path));
      EXPECT_TRUE(ours.out == theirs.out) << name << " differs from nkf -s";
      ++compared;
    }
  }
  EXPECT_GT(compared, 60);
}

TEST(Nkf, ArgumentsGiveTheUsageLine) {
  const Outcome run = run_program({kit_program("NKF"), "/tmp/x.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "usage: NKF <INPUT >OUTPUT\n");
  EXPECT_EQ(run.out, "");
}

TEST(Nkf, EmptyInputGivesEmptyOutput) {
  const Outcome run = run_program({kit_program("NKF")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "");
}

}  // namespace
}  // namespace conv_test
