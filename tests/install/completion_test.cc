// SPDX-License-Identifier: GPL-3.0-or-later
// bash completion offers each program the options it reads and the files it
// takes, by extension in any case of letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "kit_programs.h"
#include "src/dos/scratch_directory.h"
#include "tests/support/run_program.h"

namespace {

// What the completion offers for the words, the last being the one completed,
// in a folder holding the test's files; sorted.
std::vector<std::string> complete(const std::string& dir, const std::vector<std::string>& words) {
  // Single quotes keep an empty word, a space or the & of FOLMA&TX as one literal word; a word
  // holding a single quote itself would end the quoting early.
  std::string array;
  for (const std::string& w : words) array += " '" + w + "'";
  // Sets by hand what bash sets when Tab is pressed, then calls the completion function and prints
  // its answers one to a line. COMP_CWORD is the index of the last word: DOCPAK, /8, m gives 2.
  // The compopt stub has to be defined before the call.
  const std::string script = std::string("source '") + KIT_COMPLETION + "'\n" +
                             "compopt() { :; }\n"  // only valid while bash completes
                             "COMP_WORDS=(" +
                             array + ")\n" +
                             "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                             "_veskan_kit\n"
                             "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
  kit_test::RunOptions options;
  options.cwd = dir;
  const kit_test::RunResult run = kit_test::run_program({"/bin/bash", "--norc", "-c", script}, options);
  EXPECT_EQ(run.status, 0) << run.err;
  // The script's status is that of its last command, printf, so an error inside the completion
  // function shows only here.
  EXPECT_EQ(run.err, "");
  std::vector<std::string> offered;
  std::stringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    // With nothing offered, printf still writes one blank line; skipping it makes the result an
    // empty list.
    if (!line.empty()) offered.push_back(line);
  }
  // Sorts by byte value, capitals before small letters, so the expected lists below have to be
  // written in that order: NOTE.TXT, docs, memo.txt.
  std::sort(offered.begin(), offered.end());
  return offered;
}

TEST(Completion, OptionsAndFilesOfEachProgram) {
  dos::ScratchDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  // The names mix the case of their extensions, and notes.txt.bak has .txt only in the middle, so
  // it must not be offered as a text file.
  for (const char* name : {"memo.txt", "NOTE.TXT", "Mixed.Txt", "tokyo.tbl", "MAP.BMP", "map.mon", "cat.gif",
                           "photo.JPEG", "shot.jpg", "scan.TIFF", "Trip.epub", "page.htm", "MEMO00.adi",
                           "TELSO.SYS", "two words.txt", "notes.txt.bak"}) {
    ASSERT_TRUE(dir.add_file(name, ""));
  }
  ASSERT_TRUE(dir.add_directory("docs"));
  // A folder whose name ends like a text file: it is expected as a folder even from programs that
  // take no .txt, such as RAILPAK.
  ASSERT_TRUE(dir.add_directory("old.txt"));
  using Words = std::vector<std::string>;
  // The first word is the program and the last is the one being completed, often empty. Extensions
  // match in any case but the start of a name does not: PICPAK offers map.mon for m and MAP.BMP
  // for M. An empty second list means that nothing may be offered, as for DOCPAK once a file has
  // been given before the --.
  const struct {
    Words words;
    Words offered;
  } cases[] = {
      {{"DOCPAK", ""}, {"Mixed.Txt", "NOTE.TXT", "docs", "memo.txt", "old.txt", "two words.txt"}},
      {{"DOCPAK", "/8"}, {"/8"}},
      {{"DOCPAK", "/8", "m"}, {"memo.txt"}},
      {{"DOCPAK", "--"}, {"--help", "--version"}},
      {{"DOCPAK", "memo.txt", "--"}, {}},
      {{"RAILPAK", ""}, {"docs", "old.txt", "tokyo.tbl"}},
      {{"PICPAK", "m"}, {"map.mon"}},
      {{"PICPAK", "M"}, {"MAP.BMP"}},
      {{"PICLODE", ""}, {"cat.gif", "docs", "old.txt"}},
      {{"PHOLODE", "p"}, {"photo.JPEG"}},
      {{"PHOLODE", "s"}, {"shot.jpg"}},
      {{"HTOX", "p"}, {"page.htm"}},
      {{"IMGLODE", "s"}, {"scan.TIFF"}},
      {{"DOCTOX", "T"}, {"Trip.epub"}},
      {{"DOCTOX", "/C"}, {"/C"}},
      {{"HTOX", "/C"}, {"/C"}},
      {{"MONOCUT", "/H"}, {"/H"}},
      {{"MONOCUT", "/F"}, {"/F"}},
      {{"ADDDRV", "T"}, {"TELSO.SYS"}},
      {{"TELSO", ""}, {"MEMO00.adi", "docs", "old.txt"}},
      {{"/usr/bin/TELSOD", "M"}, {"MEMO00.adi"}},
      {{"TELSOD", "-"}, {"-d", "-h", "-s", "-t", "-v", "-w"}},
      {{"TELSOD", "-s1"}, {"-s19200"}},
      {{"TELSOD", "-da"}, {"-daux"}},
      {{"TELSOP", "-s4"}, {"-s4800"}},
      {{"FOLMA", "d"}, {"docs"}},
      {{"FOLMA_TX", "t"}, {"tokyo.tbl", "two words.txt"}},
      {{"FOLMA&TX", "n"}, {"notes.txt.bak"}},
      {{"COMMAND", "/"}, {"/C"}},
      {{"adi-inspect", ""}, {"MEMO00.adi", "docs", "old.txt"}},
      {{"adi-inspect", "MEMO00.adi", "--"}, {"--png"}},
      {{"adi-inspect", "--h"}, {"--help", "--html"}},
      {{"adi-inspect", "--html", ""}, {"docs", "old.txt"}},
      {{"TELSOD", "--"}, {"--help", "--list", "--version"}},
      {{"KOMDRV.EXE", "--l"}, {"--list"}},
      {{"orgsim", "--up"}, {"--uploads="}},
      {{"orgsim", "--out=d"}, {"--out=docs"}},
      {{"orgsim", "--ve"}, {"--version"}},
      {{"veskan", "s"}, {"status", "sync"}},
      {{"veskan", "--"}, {"--help", "--version"}},
      {{"veskan", "sync", "--d"}, {"--dry-run"}},
      {{"veskan", "status", "-"}, {"--organiser"}},
      {{"veskan", "sync", "--organiser", ""}, {}},
      {{"veskan", "sync", ""}, {"docs", "old.txt"}},
      {{"veskan", "forget", "m"}, {"map.mon", "memo.txt"}},
      {{"veskan", "preview", "docs", "-o", ""}, {"docs", "old.txt"}},
  };
  // The brackets make an empty last word visible in a failure message: [DOCPAK][].
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += "[" + w + "]";
    EXPECT_EQ(complete(dir.path(), c.words), c.offered) << shown;
  }
}

// Splits at any run of white space, so an empty text gives no words and never an empty one.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::stringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A program declared with the extensions it takes is offered its files of
// them, in either case of letters, and the folders, and no other file ("*":
// every file); each switch it is declared with is offered too.
TEST(Completion, OffersWhatEachProgramIsDeclaredToTake) {
  for (const kit_programs::Program& p : kit_programs::kAll) {
    const std::vector<std::string> extensions = words_of(p.completes);
    // A new folder for each program, so that files made for one do not turn up among the offers of
    // the next.
    dos::ScratchDirectory dir;
    ASSERT_FALSE(dir.path().empty());
    ASSERT_TRUE(dir.add_directory("docs"));
    // Stands for a file of an undeclared extension: it may be offered only when "*" is declared.
    ASSERT_TRUE(dir.add_file("other.zz", ""));
    std::vector<std::string> expected = {"docs"};
    for (const std::string& extension : extensions) {
      if (extension == "*") {
        expected.push_back("other.zz");
        continue;
      }
      std::string upper = extension;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The extension tbl makes a.tbl and B.TBL, both of which must be offered.
      for (const std::string& name : {"a." + extension, "B." + upper}) {
        ASSERT_TRUE(dir.add_file(name, ""));
        expected.push_back(name);
      }
    }
    std::sort(expected.begin(), expected.end());
    // For a program declared without extensions, nothing is checked about the files or folders it
    // offers; its switches are still checked below.
    if (!extensions.empty()) {
      EXPECT_EQ(complete(dir.path(), {p.name, ""}), expected) << p.name;
    }
    for (const std::string& switch_word : words_of(p.switches)) {
      // A switch typed in full must be the only offer, so this fails if a declared switch is also
      // the beginning of another word offered there.
      EXPECT_EQ(complete(dir.path(), {p.name, switch_word}), std::vector<std::string>{switch_word}) << p.name;
    }
  }
}

// The script completes exactly the names it is installed under, so a program
// added to the kit is completed too.
TEST(Completion, CoversTheNamesItIsInstalledUnder) {
  // complete -p lists each registered completion as the command that would register it again, with
  // the program's name at the end.
  const std::string script = std::string("source '") + KIT_COMPLETION + "'\ncomplete -p\n";
  const kit_test::RunResult run = kit_test::run_program({"/bin/bash", "--norc", "-c", script});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> completed;
  std::stringstream lines(run.out);
  const std::string prefix = "complete -F _veskan_kit ";
  for (std::string line; std::getline(lines, line);) {
    // Matches the registration exactly: a name registered with further options or another function
    // is skipped here and then missed in the comparison.
    if (line.rfind(prefix, 0) != 0) continue;
    std::string name = line.substr(prefix.size());
    // bash quotes a name with a special character, so 'FOLMA&TX' has to lose its quotes before it
    // can equal the installed name.
    if (name.size() > 1 && name.front() == '\'' && name.back() == '\'')
      name = name.substr(1, name.size() - 2);
    completed.push_back(name);
  }
  std::vector<std::string> installed(std::begin(kit_programs::kCompleted),
                                     std::end(kit_programs::kCompleted));
  // bash lists the names in no useful order, so both lists are sorted. They stay vectors, so a
  // name present twice in only one of them fails too.
  std::sort(completed.begin(), completed.end());
  std::sort(installed.begin(), installed.end());
  EXPECT_EQ(completed, installed);
}

}  // namespace
