// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/argument_expansion.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <map>

#include "src/common/quoted_record.h"
#include "src/dos/scratch_directory.h"

namespace common {
namespace {

// Tests the expansion first against a lister that answers from memory, then against real scratch
// directories. FakeLister looks up the exact text of the directory part in dirs and notes each
// request in listed, so a test can check both the arguments and which directories were asked for.
// The helpers entries and plain build its listings and the unquoted words to expand.
class FakeLister : public DirectoryLister {
 public:
  // The transparent comparison std::less<> is what allows find to take a string_view without
  // making a string of it.
  std::map<std::string, std::vector<dos::DirectoryEntry>, std::less<>> dirs;
  std::vector<std::string> listed;

  bool list(std::string_view dir, std::vector<dos::DirectoryEntry>* entries) override {
    // Noted before the lookup, so that a request for an unknown directory is on record too.
    listed.emplace_back(dir);
    const auto it = dirs.find(dir);
    if (it == dirs.end()) return false;
    *entries = it->second;
    return true;
  }
};

std::vector<dos::DirectoryEntry> entries(std::initializer_list<const char*> names) {
  std::vector<dos::DirectoryEntry> result;
  for (const char* name : names) result.push_back({name, false});
  return result;
}

std::vector<Word> plain(std::initializer_list<const char*> texts) {
  std::vector<Word> words;
  for (const char* text : texts) words.emplace_back(text);
  return words;
}

TEST(ArgumentExpansionTest, PatternsTakeTheirPlaceInOrder) {
  FakeLister lister;
  lister.dirs[""] = entries({"A.TXT", "B.DOC", "C.TXT", "SUB"});
  lister.dirs["C:\\DOC\\"] = entries({"LETTER1.TXT", "LETTER2.TXT"});
  // The matches of "*.TXT" take that word's place, before those of the next pattern. B.DOC and SUB
  // do not match and leave no trace.
  const std::vector<std::string> expanded =
      expand_words(plain({"first", "*.TXT", "C:\\DOC\\*.*", "last"}), lister);
  EXPECT_EQ(expanded, (std::vector<std::string>{"first", "A.TXT", "C.TXT", "C:\\DOC\\LETTER1.TXT",
                                                "C:\\DOC\\LETTER2.TXT", "last"}));
}

TEST(ArgumentExpansionTest, DirectoryPartEndsAtBackslashSlashOrColon) {
  FakeLister lister;
  lister.dirs["C:"] = entries({"X.TXT"});
  lister.dirs["a/b\\"] = entries({"Y.TXT"});
  // In "a/b\*" the last separator decides, whichever kind it is: the directory part is "a/b\", and
  // it is put before the result as it was written.
  EXPECT_EQ(expand_words(plain({"C:*.TXT", "a/b\\*"}), lister),
            (std::vector<std::string>{"C:X.TXT", "a/b\\Y.TXT"}));
}

TEST(ArgumentExpansionTest, ResultsOfOnePatternAreSortedByByteValue) {
  FakeLister lister;
  lister.dirs[""] = entries({"b", "B", "a", "\xe3\x81\x82", "Z"});
  // Capitals have lower byte values than small letters. The name that begins with byte E3 comes
  // last because std::string compares its bytes as unsigned.
  EXPECT_EQ(expand_words(plain({"*"}), lister),
            (std::vector<std::string>{"B", "Z", "a", "b", "\xe3\x81\x82"}));
}

TEST(ArgumentExpansionTest, UnmatchedOrUnlistablePatternsStayUnchanged) {
  FakeLister lister;
  lister.dirs[""] = entries({"A.TXT"});
  // The three words stay for different reasons: the first matches no entry, the second names a
  // directory the lister does not know, and the third is no pattern.
  EXPECT_EQ(expand_words(plain({"*.DOC", "NODIR\\*.*", "A.TXT"}), lister),
            (std::vector<std::string>{"*.DOC", "NODIR\\*.*", "A.TXT"}));
  // A word without wildcards is never looked up.
  EXPECT_EQ(lister.listed, (std::vector<std::string>{"", "NODIR\\"}));
}

TEST(ArgumentExpansionTest, QuotedWildcardsAreLiteral) {
  FakeLister lister;
  lister.dirs["my dir\\"] = entries({"a[1].txt", "a1.txt", "b.txt"});
  Word literal("my dir\\a[1].txt");
  literal.quoted.assign(literal.text.size(), true);
  Word descent("my dir\\*.*");
  for (std::size_t i = 0; i < 7; ++i) descent.quoted[i] = true;  // only "my dir\" was quoted
  // The first result is the literal word; the other three come from the pattern. Among those,
  // "a1.txt" precedes "a[1].txt" because "1" (31 hex) is lower than "[" (5B hex).
  EXPECT_EQ(
      expand_words({literal, descent}, lister),
      (std::vector<std::string>{"my dir\\a[1].txt", "my dir\\a1.txt", "my dir\\a[1].txt", "my dir\\b.txt"}));
  // The literal word was not even a pattern.
  EXPECT_EQ(lister.listed.size(), 1u);
}

TEST(ArgumentExpansionTest, RealDirectoryLeavesOutHiddenEntries) {
  dos::ScratchDirectory dir;
  ASSERT_TRUE(dir.add_file("doc.txt", ""));
  ASSERT_TRUE(dir.add_file(".secret.txt", ""));
  ASSERT_TRUE(dir.add_directory("Sub"));
  ASSERT_TRUE(dir.add_directory("old.v1"));
  ASSERT_TRUE(dir.add_file("NOTES", ""));
  // A named pipe is no ordinary file: a program given it would wait forever.
  ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
  HostDirectoryLister lister;
  const std::string base = dir.path() + "\\";
  // A word that ends in its separator holds no wildcard, so it is passed on as it is and not
  // replaced by the directory's contents.
  EXPECT_EQ(expand_words(plain({base.c_str()}), lister), std::vector<std::string>{base});
  const std::string all = base + "*.*";
  const std::string txt = dir.path() + "/*.TXT";
  // "*.*" also takes names without a dot, here NOTES and Sub, and "*.TXT" finds doc.txt whatever
  // its letter case. The hidden file and the pipe are in neither result.
  EXPECT_EQ(expand_words(plain({all.c_str(), txt.c_str()}), lister),
            (std::vector<std::string>{base + "NOTES", base + "Sub", base + "doc.txt", base + "old.v1",
                                      dir.path() + "/doc.txt"}));
}

TEST(ArgumentExpansionTest, ExpandArgumentsHonoursTheRecordMeantForIt) {
  dos::ScratchDirectory dir;
  ASSERT_TRUE(dir.add_file("x[1].txt", ""));
  ASSERT_TRUE(dir.add_file("x1.txt", ""));
  // Not const, because argv needs a pointer to characters that may be changed.
  std::string pattern = dir / "x[1].txt";
  char program[] = "PROG";
  char* argv[] = {program, pattern.data(), nullptr};
  // From a shell nothing is quoted: "[1]" is a set.
  unsetenv(kQuotedRecordVariable);
  // The set stands for the one character "1", so the pattern matches x1.txt and not the file whose
  // name really holds the brackets.
  EXPECT_EQ(expand_arguments(2, argv), std::vector<std::string>{dir / "x1.txt"});
  Word quoted(pattern);
  quoted.quoted.assign(pattern.size(), true);
  setenv(kQuotedRecordVariable, encode_quoted_record({quoted}).c_str(), 1);
  EXPECT_EQ(expand_arguments(2, argv), std::vector<std::string>{pattern});
  // The record must be gone after the call, or programs started later would inherit quoting that
  // belongs to another command line.
  EXPECT_EQ(getenv(kQuotedRecordVariable), nullptr);
}

}  // namespace
}  // namespace common
