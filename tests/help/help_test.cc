// SPDX-License-Identifier: GPL-3.0-or-later
// Every program answers --help and --version as a GNU tool does, and a word that
// only looks like one of them keeps the meaning it has always had.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "kit_programs.h"
#include "src/common/kit_version.h"
#include "src/dos/scratch_directory.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace {

struct Program {
  std::string name;  // as --version names it
  std::string path;
};

std::vector<Program> programs() {
  std::vector<Program> list;
  for (const kit_programs::Program& p : kit_programs::kAll) list.push_back({p.name, p.path});
  return list;
}

// The options a usage line shows in brackets: "[-dDEVICE]" gives "-d", "[/O [OUT]]"
// gives "/O", "[--png PAGE.png]" gives "--png".
std::vector<std::string> bracketed_options(const std::string& usage) {
  static const std::regex option(R"(\[(--[a-z-]+|-[a-z]|/[A-Za-z]+))");
  std::vector<std::string> found;
  for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

// Whether a line of the options part describes `option`: it starts with it after
// the indent, or names it in a list ("  -h, -v  ...").
bool describes(const std::string& options_part, const std::string& option) {
  const std::regex line("(^|\\n)  ([^ ]+, )*" + std::regex_replace(option, std::regex("[-/]"), "\\$&"));
  return std::regex_search(options_part, line);
}

TEST(Help, EveryProgramAnswersOnStandardOutput) {
  for (const Program& p : programs()) {
    SCOPED_TRACE(p.name);
    const kit_test::RunResult help = kit_test::run_program({p.path, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    ASSERT_EQ(help.out.rfind("Usage: " + p.name, 0), 0u) << help.out;
    const std::size_t options_at = help.out.find("\nOptions:\n");
    ASSERT_NE(options_at, std::string::npos) << help.out;
    const std::string usage = help.out.substr(0, options_at);
    const std::string options = help.out.substr(options_at);
    for (const std::string& option : bracketed_options(usage)) {
      EXPECT_TRUE(describes(options, option)) << option << " is not described:\n" << help.out;
    }
    EXPECT_TRUE(describes(options, "--help")) << help.out;
    EXPECT_TRUE(describes(options, "--version")) << help.out;

    const kit_test::RunResult version = kit_test::run_program({p.path, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, p.name + " (VESKAN kit) " KIT_VERSION "\n");
  }
}

// The programs the kit's folder holds, by the name --version gives: FOLMA_TX is
// FOLMA&TX under another name. BASE.DAT is the packer, which the creators copy
// and start under another name with the add-in's: it is no command of its own.
std::vector<std::string> programs_in_kit_folder() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(KIT_DIR)) {
    const std::string name = e.path().filename().string();
    const bool executable = (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
    if (!e.is_regular_file() || !executable || name == "BASE.DAT") continue;
    names.push_back(name == "FOLMA_TX" ? "FOLMA&TX" : name);
  }
  return names;
}

// A program added to the kit is among those whose help is checked above.
TEST(Help, CoversEveryProgramOfTheKitFolder) {
  std::vector<std::string> checked;
  for (const Program& p : programs()) checked.push_back(p.name);
  const std::vector<std::string> in_folder = programs_in_kit_folder();
  ASSERT_NE(std::find(in_folder.begin(), in_folder.end(), "DOCPAK"), in_folder.end());
  for (const std::string& name : in_folder) {
    EXPECT_NE(std::find(checked.begin(), checked.end(), name), checked.end()) << name;
  }
}

// The options each program reads must be in its help, also those its usage line
// does not show.
TEST(Help, NamesTheOptionsEachProgramReads) {
  const struct {
    std::string program;
    std::vector<std::string> options;
  } cases[] = {
      {"TELSOD", {"-dDEVICE", "-sSPEED", "-tSECONDS", "-wSECONDS", "-h", "-v", "--list"}},
      {"KOMDRV.EXE", {"--list"}},
      {"TELSOP", {"-dDEVICE", "-sSPEED", "-tSECONDS", "-wSECONDS", "-h", "-v"}},
      {"DOCPAK", {"/N"}},
      {"COMMAND", {"/C"}},
      {"HTOX", {"/Cnn"}},
      {"DOCTOX", {"/Cnn", "/P"}},
      {"MONOCUT", {"/O", "/nnn", "/H", "/F"}},
      {"adi-inspect", {"--png", "--html"}},
  };
  for (const auto& c : cases) {
    for (const Program& p : programs()) {
      if (p.name != c.program) continue;
      const std::string out = kit_test::run_program({p.path, "--help"}).out;
      for (const std::string& option : c.options) {
        EXPECT_TRUE(describes(out, option)) << c.program << " " << option << ":\n" << out;
      }
    }
  }
}

// Only the whole first word asks for help; anything else is what it always was.
TEST(Help, LookAlikesKeepTheirMeaning) {
  dos::ScratchDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string kit = KIT_DIR "/";
  const struct {
    std::vector<std::string> argv;
    int status;
    std::string err;  // a part of standard error
  } cases[] = {
      {{kit + "DOCPAK", "--helpx"}, 1, "--helpx.txt:Can't fileopen."},
      {{kit + "DOCPAK", "--HELP"}, 1, "--HELP.txt:Can't fileopen."},
      {{kit + "RAILPAK", "--version2"}, 1, "--version2.tbl:Can't fileopen."},
      {{kit + "PICPAK", "-help"}, 1, "-help.bmp:Can't fileopen."},
      {{kit + "TELSOD", "--helpme"}, 1, "tarvo: unknown option --helpme"},
      {{kit + "TELSOD", "-x", "--help"}, 1, "tarvo: unknown option -x"},
      {{kit + "TELSOP", "--Version"}, 1, "tarvo: unknown option --Version"},
      {{kit + "TELSO"}, 1, "usage: "},
      {{kit + "NKF", "--help", "x"}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv[1 % c.argv.size()]);
    kit_test::RunOptions options;
    options.cwd = dir.path();
    const kit_test::RunResult run = kit_test::run_program(c.argv, options);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
  }
}

// The usage texts stay where they were: -h on the uploaders, no argument on
// the others.
TEST(Help, UsageTextsOfTheOldCasesStay) {
  const std::string kit = KIT_DIR "/";
  const kit_test::RunResult telsod = kit_test::run_program({kit + "TELSOD", "-h"});
  EXPECT_EQ(telsod.status, 0);
  EXPECT_NE(telsod.out.find("\nUsage: telso [-dDEVICE] [-sSPEED] file_name\n"), std::string::npos);
  const kit_test::RunResult telsop = kit_test::run_program({kit + "TELSOP", "-v"});
  EXPECT_EQ(telsop.status, 0);
  EXPECT_EQ(telsop.err, "Usage: telso [-dDEVICE] [-sSPEED] file_name\n");
  const kit_test::RunResult folma = kit_test::run_program({kit + "FOLMA"});
  EXPECT_EQ(folma.status, 1);
  EXPECT_NE(folma.err.find("usage: " + kit + "FOLMA filename\n"), std::string::npos) << folma.err;
}

// FOLMA&TX --help runs no command: nothing is converted, no driver is loaded.
TEST(Help, BatchBuilderHelpRunsNothing) {
  dos::ScratchDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string log = dir / "commands.log";
  for (const char* builder : {"FOLMA&TX", "FOLMA"}) {
    for (const char* word : {"--help", "--version"}) {
      kit_test::RunOptions options;
      options.cwd = dir.path();
      options.environment =
          kit_test::environment_with({std::string("COMSPEC=") + HELP_LOG_COMSPEC, "KIT_TEST_LOG=" + log,
                                      "KIT_TEST_COMMAND=" KIT_DIR "/COMMAND"});
      const kit_test::RunResult run =
          kit_test::run_program({std::string(KIT_DIR "/") + builder, word}, options);
      EXPECT_EQ(run.status, 0) << builder << " " << word;
      EXPECT_FALSE(kit_test::exists(log)) << builder << " " << word << ": " << kit_test::read_file(log);
    }
  }
}

}  // namespace
