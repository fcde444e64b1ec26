// SPDX-License-Identifier: GPL-3.0-or-later
// COMMAND end to end: each line goes through the command runner, in a scratch
// directory that is the current directory, both ways the runner has: to the
// built COMMAND named by COMSPEC, and carried out in this process by COMMAND's
// own code when COMSPEC is unset. Every case gives the same files, messages and
// statuses both ways.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "src/common/command_runner.h"
#include "src/dos/directory.h"
#include "src/dos/file.h"
#include "src/dos/scratch_directory.h"

namespace {

// Drives the command runner with DOS command lines and checks exit status, messages and resulting
// files, each test once per value of this enum. The fixture moves the process into a fresh scratch
// directory, points PATH at its bin folder and sets or clears COMSPEC, which is what selects the
// way. Tests then plant files or copies of the argument printer, pass lines to run() and compare
// results through contents(), exists() and snapshot(). The working directory and environment
// belong to the whole process, so TearDown has to put them back before the next case.
enum class Way { through_command, in_process };

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Way;
// failure messages then show these words.
void PrintTo(Way way, std::ostream* os) {
  *os << (way == Way::through_command ? "through COMMAND" : "in process");
}

class CommandTest : public ::testing::TestWithParam<Way> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.path().empty());
    // Taken before chdir, since TearDown returns here. getcwd gives back the buffer on success and
    // null on failure, for instance when the path does not fit.
    ASSERT_EQ(getcwd(saved_cwd_, sizeof saved_cwd_), saved_cwd_);
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    if (GetParam() == Way::through_command) {
      setenv("COMSPEC", KIT_DIR "/COMMAND", 1);
    } else {
      unsetenv("COMSPEC");
    }
    ASSERT_TRUE(dir_.add_directory("bin"));
    // Copied into a string at once, because the setenv below may invalidate the pointer getenv
    // returned. An unset PATH is kept as empty.
    saved_path_ = getenv("PATH") != nullptr ? getenv("PATH") : "";
    // PATH holds nothing but the scratch bin, so a program of the host cannot answer to a name a
    // test uses.
    setenv("PATH", (dir_ / "bin").c_str(), 1);
  }
  void TearDown() override {
    // Leaves the scratch directory while dir_ still exists; the member is destroyed after TearDown
    // returns.
    ASSERT_EQ(chdir(saved_cwd_), 0);
    setenv("PATH", saved_path_.c_str(), 1);
    unsetenv("COMSPEC");
  }

  // Runs the line, returning its status; *err receives what went to stderr.
  int run(const std::string& line, std::string* err = nullptr) {
    // The capture works on the file descriptor, so it holds what a child process writes as well as
    // messages made in this process.
    testing::internal::CaptureStderr();
    const int status = common::SystemRunner().run(line);
    const std::string captured = testing::internal::GetCapturedStderr();
    if (err != nullptr) {
      *err = captured;
    } else {
      // A caller that passes no err thereby asserts that the line wrote nothing to stderr.
      EXPECT_EQ(captured, "") << line;
    }
    return status;
  }
  // Returns a value, so it cannot use ASSERT; a failed read is recorded, and the test goes on with
  // whatever text holds.
  std::string contents(const std::string& name) {
    std::string text, error;
    EXPECT_TRUE(dos::read_file(dir_ / name, &text, &error)) << error;
    return text;
  }
  // The name is matched as the host spells it, and access follows links, so a link to a missing
  // target counts as absent.
  bool exists(const std::string& name) { return access((dir_ / name).c_str(), F_OK) == 0; }
  // Every name below the scratch directory with its contents, to show that a
  // line changed nothing.
  std::string snapshot() {
    std::string all;
    std::vector<dos::DirectoryEntry> entries;
    std::string error;
    EXPECT_TRUE(dos::list_directory(dir_.path(), &entries, &error));
    // A directory gives just its name and a slash, without its contents: bin/ looks the same
    // whatever programs it holds. A file c.txt holding x gives "c.txt=x". The expected strings
    // rely on the entries coming sorted by name.
    for (const auto& e : entries) {
      all += e.name + (e.is_directory ? "/\n" : "=" + contents(e.name) + "\n");
    }
    return all;
  }
  // Plants the argument printer under the given name. It prints the name it was started by, so its
  // output tells which file the runner picked.
  void add_program(const std::string& name) {
    std::string binary, error;
    ASSERT_TRUE(dos::read_file(PRINT_ARGS, &binary, &error)) << error;
    ASSERT_TRUE(dir_.add_file(name, binary, 0755));
  }

  dos::ScratchDirectory dir_;
  char saved_cwd_[4096];
  std::string saved_path_;
};

TEST_P(CommandTest, CopyIsByteForByteSilentAndKeepsPermissions) {
  // The length is explicit because the first byte is a zero. 0x1A is the DOS end-of-file mark,
  // where a copy in text mode would stop.
  const std::string bytes("\0\x1a\r\n\xff text", 10);
  ASSERT_TRUE(dir_.add_file("source.bin", bytes, 0751));
  // 20 bytes against the source's 10, so a copy that failed to shorten the file would leave a tail
  // behind.
  ASSERT_TRUE(dir_.add_file("dest.bin", "old contents, longer"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(run("COPY SOURCE.BIN DEST.BIN"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(contents("dest.bin"), bytes);
  dos::File file;
  std::string error;
  unsigned mode = 0;
  ASSERT_TRUE(dos::open_file(dir_ / "dest.bin", dos::OpenMode::read, &file, &error));
  ASSERT_TRUE(file.permissions(&mode));
  EXPECT_EQ(mode, 0751u);
  // A directory as destination takes a file of the source's name.
  ASSERT_TRUE(dir_.add_directory("sub"));
  EXPECT_EQ(run("copy source.bin SUB >NUL"), 0);
  EXPECT_EQ(contents("sub/source.bin"), bytes);
}

TEST_P(CommandTest, CopiedExecutableStillRuns) {
  add_program("ORIGINAL");
  EXPECT_EQ(run("COPY ORIGINAL RUNME.EXE"), 0);
  // The name is typed without its extension, and the program reports RUNME.EXE, the file that was
  // found. It starts only if COPY carried the execute permission over.
  EXPECT_EQ(run(".\\RUNME hello >out"), 0);
  EXPECT_EQ(contents("out"), "RUNME.EXE\nhello\n");
}

TEST_P(CommandTest, DelTakesWildcardsCaseBlindAndSparesDirectories) {
  for (const char* name : {"A.ADI", "b.adi", "c.txt", "d[1].adi", "d1.adi"}) {
    ASSERT_TRUE(dir_.add_file(name, "x"));
  }
  ASSERT_TRUE(dir_.add_directory("dir.adi"));
  // Inside quotes the brackets are plain characters. Read as a wildcard, [1] would match the digit
  // 1 and delete d1.adi instead.
  EXPECT_EQ(run("DEL \"d[1].adi\""), 0);
  EXPECT_FALSE(exists("d[1].adi"));
  EXPECT_TRUE(exists("d1.adi"));
  // Matches A.ADI, b.adi and d1.adi; dir.adi matches too but is a directory and stays.
  EXPECT_EQ(run("del *.ADI >NUL"), 0);
  EXPECT_EQ(snapshot(), "bin/\nc.txt=x\ndir.adi/\n");
  EXPECT_EQ(run("DEL C.TXT"), 0);
  EXPECT_FALSE(exists("c.txt"));
}

TEST_P(CommandTest, DelOfNothingSaysSoOnStandardOutput) {
  testing::internal::CaptureStdout();
  // The message goes to stdout and repeats the pattern as typed, while run() also checks that
  // stderr stays empty.
  EXPECT_EQ(run("DEL *.ADI"), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "File not found - *.ADI\n");
  EXPECT_EQ(run("DEL NONE.TXT >NUL"), 1);
}

TEST_P(CommandTest, RenGivesABareNameInTheSameDirectory) {
  ASSERT_TRUE(dir_.add_directory("sub"));
  ASSERT_TRUE(dir_.add_file("sub/memo.txt", "m"));
  EXPECT_EQ(run("REN SUB\\MEMO.TXT NOTE.TXT"), 0);
  EXPECT_EQ(contents("sub/NOTE.TXT"), "m");
  EXPECT_FALSE(exists("sub/memo.txt"));
  // The new name belongs beside the source, not in the current directory.
  EXPECT_FALSE(exists("NOTE.TXT"));
}

// NUL is the null device for the built-ins too: COPY to it reads the source and
// makes no file, and neither REN nor DEL ever touches a host file of that name.
TEST_P(CommandTest, NulIsTheNullDeviceForTheBuiltins) {
  ASSERT_TRUE(dir_.add_file("a.txt", "a"));
  const std::string before = snapshot();
  EXPECT_EQ(run("COPY A.TXT NUL"), 0);
  EXPECT_EQ(run("copy a.txt nul:"), 0);
  EXPECT_EQ(snapshot(), before);
  std::string err;
  // REN treats NUL as a name already taken, so the file keeps its old name.
  EXPECT_EQ(run("REN A.TXT NUL", &err), 1);
  EXPECT_EQ(err, "Duplicate file name - NUL\n");
  EXPECT_EQ(snapshot(), before);

  // Now a host file really has the name. DEL must report nothing found, and COPY must not
  // overwrite it.
  ASSERT_TRUE(dir_.add_file("nul", "a file of the user's"));
  const std::string with_file = snapshot();
  EXPECT_EQ(run("DEL NUL >NUL"), 1);
  EXPECT_EQ(run("COPY A.TXT NUL"), 0);
  EXPECT_EQ(snapshot(), with_file);
}

TEST_P(CommandTest, RedirectionsWithOrWithoutBlank) {
  add_program("bin/SHOW");
  ASSERT_TRUE(dir_.add_file("in.txt", "from input\n"));
  EXPECT_EQ(run("SHOW one >out1"), 0);
  EXPECT_EQ(contents("out1"), "SHOW\none\n");
  EXPECT_EQ(run("SHOW two > out2"), 0);
  EXPECT_EQ(contents("out2"), "SHOW\ntwo\n");
  EXPECT_EQ(run("SHOW --stdin <IN.TXT >out3"), 0);
  EXPECT_EQ(contents("out3"), "SHOW\nfrom input\n");
  // Appends to the out3 of the line before, so the expected text is the same two lines twice.
  EXPECT_EQ(run("SHOW --stdin < in.txt >>out3"), 0);
  EXPECT_EQ(contents("out3"), "SHOW\nfrom input\nSHOW\nfrom input\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(run("SHOW gone >NUL"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  testing::internal::CaptureStdout();
  // Without a redirection the output does reach the caller, which shows that the silence above
  // came from NUL.
  EXPECT_EQ(run("SHOW shown"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "SHOW\nshown\n");
}

TEST_P(CommandTest, ComBeforeExeBeforeBareName) {
  add_program("bin/TOOL");
  EXPECT_EQ(run("TOOL >out"), 0);
  EXPECT_EQ(contents("out"), "TOOL\n");
  // Earlier candidates stay in place, so each newcomer has to win over them: bare TOOL, then
  // tool.exe, then TOOL.COM.
  add_program("bin/tool.exe");
  EXPECT_EQ(run("TOOL >out"), 0);
  EXPECT_EQ(contents("out"), "tool.exe\n");
  add_program("bin/TOOL.COM");
  EXPECT_EQ(run("tool >out"), 0);
  EXPECT_EQ(contents("out"), "TOOL.COM\n");
  // A program that merely lies in the current directory does not take over the
  // name; named with its directory it runs, and a directory prefix looks only there.
  add_program("TOOL");
  EXPECT_EQ(run("TOOL >out"), 0);
  EXPECT_EQ(contents("out"), "TOOL.COM\n");
  EXPECT_EQ(run(".\\TOOL >out"), 0);
  EXPECT_EQ(contents("out"), "TOOL\n");
  EXPECT_EQ(run(dir_.path() + "\\BIN\\TOOL.EXE >out"), 0);
  EXPECT_EQ(contents("out"), "tool.exe\n");
}

TEST_P(CommandTest, ExitStatusAndSignalReachTheCaller) {
  add_program("bin/SHOW");
  EXPECT_EQ(run("SHOW --exit=5 >NUL"), 5);
  // A death by signal is reported as 128 plus the signal number, here SIGTERM, 15, giving 143.
  EXPECT_EQ(run("SHOW --kill >NUL"), 128 + 15);
}

// A ">" file takes its name when the command has ended, and only when no signal
// ended it: a link of that name is replaced, never followed, and a program killed
// midway leaves what lay there before.
TEST_P(CommandTest, RedirectedOutputIsMadeNewAndOnlyWhenComplete) {
  add_program("bin/SHOW");
  // The link's target does not exist, so a write that followed the link would create "outside" and
  // be noticed.
  ASSERT_EQ(symlink((dir_ / "outside").c_str(), (dir_ / "link").c_str()), 0);
  EXPECT_EQ(run("SHOW through >link"), 0);
  EXPECT_FALSE(exists("outside"));
  EXPECT_EQ(contents("link"), "SHOW\nthrough\n");
  ASSERT_EQ(symlink((dir_ / "outside").c_str(), (dir_ / "appended").c_str()), 0);
  std::string err;
  EXPECT_EQ(run("SHOW more >>appended", &err), 1);
  // Compares just the start of the message; the text after the colon is left open.
  EXPECT_EQ(err.rfind("Cannot write appended: ", 0), 0u) << err;
  EXPECT_FALSE(exists("outside"));
  ASSERT_EQ(unlink((dir_ / "appended").c_str()), 0);
  ASSERT_TRUE(dir_.add_file("kept", "old"));
  // The program flushes its first line before raising the signal, so output had been written when
  // it died, yet "kept" is unchanged.
  EXPECT_EQ(run("SHOW --kill >kept"), 128 + 15);
  EXPECT_EQ(contents("kept"), "old");
  // The empty line at the end of link's entry is the file's own newline followed by the one
  // snapshot() adds. The listing also shows that no partial output was left behind.
  EXPECT_EQ(snapshot(), "bin/\nkept=old\nlink=SHOW\nthrough\n\n");
}

TEST_P(CommandTest, SpecialNamesStayOneName) {
  ASSERT_TRUE(dir_.add_file("a >b.txt", "angle"));
  // The quoted > does not redirect, and the unquoted & is an ordinary character of the name.
  EXPECT_EQ(run("COPY \"a >b.txt\" x&y"), 0);
  EXPECT_EQ(contents("x&y"), "angle");
  EXPECT_EQ(run("REN x&y \"c |d\""), 0);
  EXPECT_EQ(snapshot(), "a >b.txt=angle\nbin/\nc |d=angle\n");
}

TEST_P(CommandTest, QuotedWildcardsReachTheProgramLiteral) {
  add_program("bin/SHOW");
  ASSERT_TRUE(dir_.add_directory("my docs"));
  for (const char* name : {"my docs/a[1].txt", "my docs/a1.txt", "my docs/b.txt"}) {
    ASSERT_TRUE(dir_.add_file(name, ""));
  }
  EXPECT_EQ(run("SHOW \"my docs\\a[1].txt\" >out"), 0);
  EXPECT_EQ(contents("out"), "SHOW\nmy docs\\a[1].txt\n");
  // The wildcard lies outside the quotes and is expanded. a1.txt comes before a[1].txt because the
  // digit 1 sorts below the bracket.
  EXPECT_EQ(run("SHOW \"my docs\"\\*.* >out"), 0);
  EXPECT_EQ(contents("out"), "SHOW\nmy docs\\a1.txt\nmy docs\\a[1].txt\nmy docs\\b.txt\n");
  // Unquoted, [1] is a set holding the digit 1, so a1.txt matches and a[1].txt does not. The
  // directory keeps its typed spelling, while the file name comes from the disk.
  EXPECT_EQ(run("SHOW \"MY DOCS\"\\A[1].TXT >out"), 0);
  EXPECT_EQ(contents("out"), "SHOW\nMY DOCS\\a1.txt\n");
}

TEST_P(CommandTest, RemDoesNothingWhateverFollowsIt) {
  add_program("bin/REM");
  const std::string before = snapshot();
  // If REM were run as the program in bin, the fourth line would create made.txt; if its text were
  // parsed, the last would fail for its open quote.
  for (const char* line : {"REM", "rem", "  REM a remark", "Rem\tmade >made.txt", "REM \"open quote <missing.txt"}) {
    EXPECT_EQ(run(line), 0) << line;
    EXPECT_EQ(snapshot(), before) << line;
  }
}

TEST_P(CommandTest, BadInputSaysSoAndChangesNoFile) {
  ASSERT_TRUE(dir_.add_file("a.txt", "A"));
  ASSERT_TRUE(dir_.add_file("b.txt", "B"));
  struct Case {
    const char* line;
    // Null where just the start of the message is checked, because its remainder is not fixed
    // here.
    const char* message;
  } cases[] = {
      {"NOSUCH x >made.txt", "Bad command or file name\n"},
      {"COPY missing.txt c.txt >made.txt", "File not found - missing.txt\n"},
      {"REN missing.txt c.txt", "File not found - missing.txt\n"},
      {"REN a.txt B.TXT", "Duplicate file name - B.TXT\n"},
      {"REN a.txt sub\\c.txt", "REN takes a bare new name, without a directory: sub\\c.txt\n"},
      {"COPY \"a.txt c.txt", "Missing closing quote\n"},
      {"COPY a.txt c.txt >", "Missing file name after >\n"},
      {"COPY a.txt c.txt <", "Missing file name after <\n"},
      {"COPY a.txt nodir\\c.txt", nullptr},
      {"COPY a.txt", "COPY needs a source and a destination\n"},
      {"COPY a.txt A.TXT", "File cannot be copied onto itself - a.txt\n"},
      {"COPY a.txt c.txt <missing.txt", "File not found - missing.txt\n"},
      {"COPY a.txt c.txt | more", "Pipes are not supported: |\n"},
  };
  // One snapshot serves all cases, since each must leave the directory as it found it for the
  // next.
  const std::string before = snapshot();
  for (const Case& c : cases) {
    std::string err;
    EXPECT_EQ(run(c.line, &err), 1) << c.line;
    if (c.message != nullptr) {
      EXPECT_EQ(err, c.message) << c.line;
    } else {
      EXPECT_EQ(err.rfind("Cannot write ", 0), 0u) << c.line << ": " << err;
    }
    EXPECT_EQ(snapshot(), before) << c.line;
  }
}

TEST_P(CommandTest, UnwritableRedirectionRunsNothing) {
  add_program("bin/SHOW");
  std::string err;
  // SHOW would end with 0 here, so the 1 comes from the failed redirection to a directory that
  // does not exist.
  EXPECT_EQ(run("SHOW x >nodir\\out", &err), 1);
  EXPECT_EQ(err.rfind("Cannot write nodir\\out: ", 0), 0u) << err;
}

INSTANTIATE_TEST_SUITE_P(BothWays, CommandTest, ::testing::Values(Way::through_command, Way::in_process),
                         [](const ::testing::TestParamInfo<Way>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so the wording of PrintTo, with its spaces, cannot serve.
                           return info.param == Way::through_command ? "ThroughCommand" : "InProcess";
                         });

}  // namespace
