// SPDX-License-Identifier: GPL-3.0-or-later
// What the kit promises a user's folders, end to end: the real programs, the
// kit's COMMAND and BASE.DAT, on temporary folders. Each program makes its
// scratch folders under the test's own "runs" folder, which must be empty again
// after every run.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "src/dos/folder_lock.h"
#include "src/dos/scratch_directory.h"
#include "tests/support/kit_copy.h"
#include "tests/support/process.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using kit_test::exists;
using kit_test::read_file;
using kit_test::write_file;

using kit_test::CommandLines;
using kit_test::KitCopy;

// The names in a folder, in byte order, links not followed.
std::vector<std::string> names(const std::string& dir) {
  std::vector<std::string> found;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    found.push_back(e.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

// A text of `blocks` full blocks of DOCPAK, each beginning with its own mark.
std::string blocks_of_text(int blocks, const std::string& mark) {
  std::string text;
  for (int b = 0; b < blocks; ++b) {
    std::string block = mark + "-block-" + std::to_string(b) + "\r\n";
    block.resize(28000, 'x');
    text += block;
  }
  return text;
}

// A program of the kit started in a process group of its own, so that the test
// can signal the whole group, as Ctrl-C at a terminal does.
class Group {
 public:
  // Standard error goes to err_path (empty: nowhere).
  Group(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& cwd,
        const std::string& err_path = "") {
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.empty() ? "/dev/null" : err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const fs::path saved = fs::current_path();
    fs::current_path(cwd);
    if (posix_spawn(&pid_, args[0], &actions, &attr, args.data(), envp.data()) != 0) pid_ = -1;
    fs::current_path(saved);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
  ~Group() {
    if (pid_ > 0 && !reaped_) {
      kill(-pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  // The wait status of the first program, once every process of the group has
  // ended (a child may still be removing its files when its parent is gone).
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (kill(-pid_, 0) == 0 && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
  }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

// True once a scratch file (the answer file or the packer copy) lies in one of
// the runs' folders.
bool scratch_file_exists(const std::string& runs) {
  std::error_code ec;
  for (const fs::directory_entry& run : fs::directory_iterator(runs, ec)) {
    for (const fs::directory_entry& f : fs::directory_iterator(run.path(), ec)) {
      const std::string name = f.path().filename().string();
      if (name == "R.---" || name == "DOCPAK.COM") return true;
    }
  }
  return false;
}

// The names in a folder that `keep` keeps, with their bytes.
std::vector<std::pair<std::string, std::string>> files_in(
    const std::string& dir, const std::function<bool(const std::string&)>& keep) {
  std::vector<std::pair<std::string, std::string>> found;
  for (const std::string& name : names(dir)) {
    if (keep(name)) found.emplace_back(name, read_file(dir + "/" + name));
  }
  return found;
}

// The add-ins in a folder, by name, with their bytes.
std::vector<std::pair<std::string, std::string>> addins_in(const std::string& dir) {
  return files_in(dir, [](const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".adi") == 0;
  });
}

// An interruption at any moment leaves nothing that changes a later run: no
// scratch folder, nothing new in the kit, no template copy or temporary beside
// the documents; the run ends by the signal, and the next run gives the same
// add-ins as a clean one. FOLMA is interrupted inside the DOCPAK it started,
// with its recipe's temporary beside the document.
TEST(Safety, AnInterruptedRunLeavesNothingBehind) {
  struct Case {
    const char* program;
    const char* document;
  } cases[] = {{"DOCPAK", "MEMO.TXT"}, {"FOLMA", "MEMO.DOC"}};
  for (const Case& c : cases) {
    KitCopy clean(CommandLines::in_process);
    write_file(clean.docs() + "/" + c.document, blocks_of_text(30, "memo"));
    const kit_test::RunResult made = clean.run(c.program, {c.document}, clean.docs());
    ASSERT_EQ(made.status, 0) << made.err;
    const auto expected = addins_in(clean.docs());
    ASSERT_EQ(expected.size(), 30u);

    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(c.program) + ", " + strsignal(signal));
      KitCopy tree(CommandLines::in_process);
      const std::vector<std::string> kit_before = names(tree.dir());
      write_file(tree.docs() + "/" + c.document, blocks_of_text(30, "memo"));
      Group run({tree.program(c.program), c.document}, tree.environment(), tree.docs());
      ASSERT_GT(run.pid(), 0);
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!scratch_file_exists(tree.runs()) && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ASSERT_TRUE(scratch_file_exists(tree.runs()));
      kill(-run.pid(), signal);
      const int status = run.wait();
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
      EXPECT_EQ(names(tree.runs()), std::vector<std::string>{});
      EXPECT_EQ(names(tree.dir()), kit_before);
      for (const std::string& name : names(tree.docs())) {
        const bool addin = name.size() == 10 && name.rfind("MEMO", 0) == 0 && name.compare(6, 4, ".adi") == 0;
        EXPECT_TRUE(name == c.document || addin) << name;
      }

      const kit_test::RunResult again = tree.run(c.program, {c.document}, tree.docs());
      EXPECT_EQ(again.status, 0) << again.err;
      EXPECT_EQ(addins_in(tree.docs()), expected);
    }
  }
}

// Two runs at once on one kit, each on 20 documents: every add-in carries its
// own document's text.
TEST(Safety, OverlappingRunsEachMakeTheirOwnAddIns) {
  KitCopy tree(CommandLines::in_process);
  const std::string folders[] = {tree.docs() + "/a", tree.docs() + "/b"};
  for (const std::string& folder : folders) {
    fs::create_directories(folder);
    for (int i = 0; i < 20; ++i) {
      const std::string name = "D" + std::to_string(i);
      write_file(folder + "/" + name + ".TXT", folder + " " + name + " text\r\n");
    }
  }
  std::vector<std::thread> runs;
  kit_test::RunResult outcomes[2];
  for (int r = 0; r < 2; ++r) {
    runs.emplace_back([&, r] { outcomes[r] = tree.run("FOLMA", {folders[r]}, tree.root()); });
  }
  for (std::thread& t : runs) t.join();
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(outcomes[r].status, 0) << outcomes[r].err;
    for (int i = 0; i < 20; ++i) {
      const std::string name = "D" + std::to_string(i);
      const std::string addin = read_file(folders[r] + "/" + name + "00.adi");
      EXPECT_NE(addin.find(folders[r] + " " + name + " text\r\n"), std::string::npos)
          << folders[r] << "/" << name;
    }
  }
  EXPECT_EQ(names(tree.runs()), std::vector<std::string>{});
}

// A kit that its user cannot write (installed read-only, or by root for
// everyone) still makes add-ins, also when its data files are read-only (0444)
// and the template copies come out read-only; run as root, the test runs the
// kit as nobody.
TEST(Safety, AReadOnlyKitServesAnotherUser) {
  KitCopy tree(CommandLines::in_process);
  write_file(tree.docs() + "/MEMO.TXT", std::string("a memo\r\n"));
  const std::vector<std::string> kit_before = names(tree.dir());
  for (const std::string& name : kit_before) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".DAT") == 0) {
      ASSERT_EQ(chmod(tree.program(name).c_str(), name == "BASE.DAT" ? 0555 : 0444), 0);
    }
  }
  ASSERT_EQ(chmod(tree.dir().c_str(), 0555), 0);
  std::vector<std::string> prefix;
  if (geteuid() == 0) {
    if (!exists("/usr/bin/setpriv")) GTEST_SKIP() << "running as root without setpriv";
    // nobody must reach the folders; the kit stays unwritable.
    for (const std::string& dir : {tree.root(), tree.docs(), tree.runs()}) {
      chmod(dir.c_str(), dir == tree.root() ? 0755 : 0777);
    }
    prefix = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
  }
  std::vector<std::string> argv = prefix;
  argv.push_back(tree.program("DOCPAK"));
  argv.push_back("MEMO.TXT");
  kit_test::RunOptions options;
  options.cwd = tree.docs();
  options.environment = tree.environment();
  const kit_test::RunResult r = kit_test::run_program(argv, options);
  chmod(tree.dir().c_str(), 0755);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(read_file(tree.docs() + "/MEMO00.adi").find("a memo"), std::string::npos);
  EXPECT_EQ(names(tree.dir()), kit_before);
  EXPECT_EQ(names(tree.runs()), std::vector<std::string>{});
}

// A link in the place of an output or a temporary is never followed: what it
// leads to is not made, and the document's text goes nowhere else.
TEST(Safety, NoFileIsWrittenThroughALink) {
  struct Case {
    const char* program;
    const char* document;
    const char* link;
  } cases[] = {
      {"DOCPAK", "MEMO.TXT", "MEMO00.adi"},
      {"FOLMA", "MEMO.DOC", "MEMO.TMP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    KitCopy tree(CommandLines::in_process);
    write_file(tree.docs() + "/" + c.document, std::string("secret text\r\n"));
    const std::string outside = tree.root() + "/outside";
    fs::create_symlink(outside, tree.docs() + "/" + c.link);
    const kit_test::RunResult r = tree.run(c.program, {c.document}, tree.docs());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside))) << read_file(outside);
    EXPECT_NE(read_file(tree.docs() + "/MEMO00.adi").find("secret text"), std::string::npos);
  }
}

// A file of the user's under the name a creator gives its template copy is
// neither overwritten nor deleted, and the add-in keeps its name.
TEST(Safety, AUserFileNamedLikeTheTemplateCopyIsLeftAlone) {
  struct Case {
    const char* program;
    const char* document;
    std::string contents;
    const char* users_file;
    const char* addin;
  } cases[] = {
      {"DOCPAK", "memo.txt", "a memo\r\n", "memo00", "memo00.adi"},
      {"RAILPAK", "tokyo.tbl", read_file(KIT_SOURCE_DIR "/samples/chuo-line.tbl"), "tokyo", "tokyo.adi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ASSERT_NE(c.contents, "");
    KitCopy tree(CommandLines::in_process);
    write_file(tree.docs() + "/" + c.document, c.contents);
    write_file(tree.docs() + "/" + c.users_file, std::string("the user's own"));
    const kit_test::RunResult r = tree.run(c.program, {c.document}, tree.docs());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(tree.docs() + "/" + c.users_file), "the user's own");
    EXPECT_TRUE(exists(tree.docs() + "/" + c.addin));
    std::vector<std::string> expected{c.document, c.users_file, c.addin};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(tree.docs()), expected);
  }
}

// A text that shrinks while DOCPAK reads it ends the run with a message; no
// add-in repeats an earlier block. The processor here is COMMAND behind a
// script that cuts the text when the first packer run comes.
TEST(Safety, ATextThatShrinksWhileItIsReadEndsTheRun) {
  KitCopy tree(CommandLines::in_process);
  const std::string memo = tree.docs() + "/MEMO.TXT";
  write_file(memo, blocks_of_text(3, "memo"));
  const std::string cutter = tree.root() + "/CUTTER";
  write_file(cutter, "#!/bin/sh\ncase \"$2\" in *'<'*) : > '" + memo + "' ;; esac\nexec '" +
                         tree.program("COMMAND") + "' \"$@\"\n");
  ASSERT_EQ(chmod(cutter.c_str(), 0755), 0);
  const kit_test::RunResult r = tree.run("DOCPAK", {"MEMO.TXT"}, tree.docs(), {"COMSPEC=" + cutter});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("MEMO.TXT:Can't read."), std::string::npos) << r.err;
  EXPECT_TRUE(exists(tree.docs() + "/MEMO00.adi"));
  EXPECT_FALSE(exists(tree.docs() + "/MEMO01.adi"));
  EXPECT_EQ(names(tree.docs()), (std::vector<std::string>{"MEMO.TXT", "MEMO00.adi"}));
}

// A bitmap whose pixel data the file does not hold is refused.
TEST(Safety, ABitmapShorterThanItsHeaderClaimsIsRefused) {
  KitCopy tree(CommandLines::in_process);
  std::string bmp(62, '\0');
  bmp[0] = 'B';
  bmp[1] = 'M';
  bmp[10] = 62;
  bmp[18] = static_cast<char>(2880 & 0xFF);
  bmp[19] = static_cast<char>(2880 >> 8);
  bmp[22] = static_cast<char>(60000 & 0xFF);
  bmp[23] = static_cast<char>(60000 >> 8);
  bmp[28] = 1;
  write_file(tree.docs() + "/PIC.BMP", bmp);
  const kit_test::RunResult r = tree.run("PICPAK", {"PIC.BMP"}, tree.docs());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("PIC.BMP:"), std::string::npos) << r.err;
  EXPECT_EQ(names(tree.docs()), std::vector<std::string>{"PIC.BMP"});
}

// The lines of a file, without their ends.
std::vector<std::string> lines_of(const std::string& path) {
  std::vector<std::string> lines;
  const std::string text = read_file(path);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// Waits up to a minute for a file to appear.
bool wait_for_file(const std::string& path) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!exists(path) && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return exists(path);
}

// The names of DOCPAK's add-ins of a text of `blocks` blocks made under `base`.
std::vector<std::string> block_addins(const std::string& base, int blocks) {
  const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::vector<std::string> made;
  for (int b = 0; b < blocks; ++b) made.push_back(base + digits[b / 36] + digits[b % 36] + ".adi");
  return made;
}

// FOLMA&TX sends and deletes the add-ins its creators said they made, and no
// other: one that the user copies in while the document is being converted
// stays, unsent.
TEST(Safety, AnAddInCopiedInWhileFolmaTxRunsIsNeitherSentNorDeleted) {
  KitCopy tree(CommandLines::in_process);
  ASSERT_TRUE(tree.replace_program("TELSO", BATCH_STAND_IN_TELSO));
  write_file(tree.docs() + "/MEMO.TXT", blocks_of_text(40, "memo"));
  const std::string sent = tree.root() + "/sent";
  Group run({tree.program("FOLMA&TX"), "MEMO.TXT"}, tree.environment({"BATCH_TELSO_LOG=" + sent}),
            tree.docs());
  ASSERT_TRUE(wait_for_file(tree.docs() + "/MEMO00.adi"));
  write_file(tree.docs() + "/GAME00.adi", "the user's game");
  const bool during_the_recipe = !exists(tree.docs() + "/MEMO13.adi");
  const int status = run.wait();
  ASSERT_TRUE(during_the_recipe) << "the document was converted before the add-in was copied in";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(lines_of(sent), block_addins("MEMO", 40));
  EXPECT_EQ(read_file(tree.docs() + "/GAME00.adi"), "the user's game");
  EXPECT_EQ(names(tree.docs()), (std::vector<std::string>{"GAME00.adi", "MEMO.TXT"}));
}

// The processes of the group that have not ended (zombies left out), from
// /proc.
std::vector<pid_t> living_members(pid_t group) {
  std::vector<pid_t> members;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator("/proc", ec)) {
    const pid_t pid = std::atoi(e.path().filename().c_str());
    if (pid <= 0) continue;
    // A process that ended since the listing has no stat left to read.
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat)) continue;
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0, process_group = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d %d", &state, &parent, &process_group) == 3 &&
        process_group == group && state != 'Z') {
      members.push_back(pid);
    }
  }
  return members;
}

// Lowers the file size limit of every process of the group (the run and the
// programs it started; those they start later inherit it): each file written
// past it then fails as on a full disk. Swept thrice, for a program started
// during a sweep.
void fill_the_disk(pid_t group, rlim_t bytes) {
  for (int sweep = 0; sweep < 3; ++sweep) {
    for (const pid_t pid : living_members(group)) {
      const rlimit limit{bytes, bytes};
      prlimit(pid, RLIMIT_FSIZE, &limit, nullptr);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A disk that fills while a document is converted: the document fails with
// its one line, and the add-ins it had made by then are neither kept nor sent.
TEST(Safety, ADiskThatFillsDuringADocumentLeavesNoneOfItsAddIns) {
  KitCopy tree(CommandLines::in_process);
  ASSERT_TRUE(tree.replace_program("TELSO", BATCH_STAND_IN_TELSO));
  write_file(tree.docs() + "/MEMO.TXT", blocks_of_text(40, "memo"));
  const std::string sent = tree.root() + "/sent", err = tree.root() + "/err";
  // Ignored, the signal lets a write past the limit fail as on a full disk.
  struct sigaction ignore = {}, saved = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved);
  Group run({tree.program("FOLMA&TX"), "MEMO.TXT"}, tree.environment({"BATCH_TELSO_LOG=" + sent}),
            tree.docs(), err);
  sigaction(SIGXFSZ, &saved, nullptr);
  ASSERT_TRUE(wait_for_file(tree.docs() + "/MEMO01.adi"));
  fill_the_disk(run.pid(), 16384);
  const bool during_the_recipe = !exists(tree.docs() + "/MEMO13.adi");
  const int status = run.wait();
  ASSERT_TRUE(during_the_recipe) << "the document was converted before the disk filled";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
  const std::string said = read_file(err);
  EXPECT_NE(said.find("\nfailed: MEMO.TXT: DOCPAK ended with status "), std::string::npos) << said;
  EXPECT_NE(said.find("1 document read, 0 add-ins made, 0 skipped, 1 failed, 0 sent\n"), std::string::npos)
      << said;
  EXPECT_FALSE(exists(sent));
  EXPECT_EQ(names(tree.docs()), std::vector<std::string>{"MEMO.TXT"});
}

// Two FOLMA&TX at once in one folder, each on its own document: each sends and
// deletes its own add-ins, never the other's.
TEST(Safety, TwoFolmaTxInOneFolderNeverTakeEachOthersAddIns) {
  KitCopy tree(CommandLines::in_process);
  ASSERT_TRUE(tree.replace_program("TELSO", BATCH_STAND_IN_TELSO));
  const std::string documents[] = {"ALPHA.TXT", "BRAVO.TXT"};
  for (const std::string& d : documents) write_file(tree.docs() + "/" + d, blocks_of_text(12, d));
  std::vector<std::thread> runs;
  kit_test::RunResult outcomes[2];
  for (int r = 0; r < 2; ++r) {
    runs.emplace_back([&, r] {
      outcomes[r] = tree.run("FOLMA&TX", {documents[r]}, tree.docs(),
                             {"BATCH_TELSO_LOG=" + tree.root() + "/sent" + std::to_string(r)});
    });
  }
  for (std::thread& t : runs) t.join();
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(outcomes[r].status, 0) << outcomes[r].err;
    EXPECT_EQ(lines_of(tree.root() + "/sent" + std::to_string(r)),
              block_addins(documents[r].substr(0, 5), 12));
  }
  EXPECT_EQ(names(tree.docs()), (std::vector<std::string>{"ALPHA.TXT", "BRAVO.TXT"}));
}

// Documents whose recipes make temporaries and numbered names beside them: a
// group of texts sharing their short name, a page, a text of no known
// extension, a file without one. Each holds its own words.
void write_mixed_documents(const std::string& dir) {
  write_file(dir + "/LETTERS1.TXT", "first letter words\r\n");
  write_file(dir + "/LETTERS2.TXT", "second letter words\r\n");
  write_file(dir + "/PAGE.HTM", "<html><body><p>page words</p></body></html>\r\n");
  write_file(dir + "/NOTES.XYZ", "notes words\r\n");
  write_file(dir + "/MEMO.TXT", blocks_of_text(3, "memo words"));
  write_file(dir + "/README", "readme words\n");
}

// Every name in the folder with its bytes.
std::vector<std::pair<std::string, std::string>> everything_in(const std::string& dir) {
  return files_in(dir, [](const std::string&) { return true; });
}

// Two FOLMA at once on one folder, twenty times: one waits for the other, so
// the folder ends as one run leaves it, every add-in with its own document's
// text, nothing left over.
TEST(Safety, TwoFolmaInOneFolderEndAsOneRunLeavesIt) {
  KitCopy clean(CommandLines::in_process);
  write_mixed_documents(clean.docs());
  const kit_test::RunResult alone = clean.run("FOLMA", {"docs"}, clean.root());
  ASSERT_EQ(alone.status, 0) << alone.err;
  const auto expected = everything_in(clean.docs());
  ASSERT_EQ(expected.size(), 14u);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    KitCopy tree(CommandLines::in_process);
    write_mixed_documents(tree.docs());
    std::vector<std::thread> runs;
    kit_test::RunResult outcomes[2];
    for (int r = 0; r < 2; ++r) {
      runs.emplace_back([&, r] { outcomes[r] = tree.run("FOLMA", {"docs"}, tree.root()); });
    }
    for (std::thread& t : runs) t.join();
    EXPECT_EQ(outcomes[0].status, 0) << outcomes[0].err;
    EXPECT_EQ(outcomes[1].status, 0) << outcomes[1].err;
    EXPECT_EQ(everything_in(tree.docs()), expected);
    if (HasFailure()) break;
  }
}

// A folder another run writes in: FOLMA waits for it with one line, or ends
// at once with that line under KIT_NO_WAIT; a run in another folder does not
// wait.
TEST(Safety, ARunWaitsForAnotherInItsFolderAndOnlyThere) {
  KitCopy tree(CommandLines::in_process);
  fs::create_directories(tree.docs() + "/busy");
  fs::create_directories(tree.docs() + "/free");
  write_file(tree.docs() + "/busy/MEMO.TXT", "memo\r\n");
  write_file(tree.docs() + "/free/MEMO.TXT", "memo\r\n");
  dos::FolderLock other_run;
  std::string error;
  ASSERT_EQ(other_run.try_lock(tree.docs() + "/busy", &error), dos::FolderLock::State::held) << error;

  const kit_test::RunResult refused = tree.run("FOLMA", {"busy/MEMO.TXT"}, tree.docs(), {"KIT_NO_WAIT=1"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("another run is making add-ins in busy/; not waiting for it, as KIT_NO_WAIT is "
                             "set\n"),
            std::string::npos)
      << refused.err;
  const kit_test::RunResult elsewhere = tree.run("FOLMA", {"free"}, tree.docs(), {"KIT_NO_WAIT=1"});
  EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
  EXPECT_TRUE(exists(tree.docs() + "/free/MEMO00.adi"));
  EXPECT_EQ(names(tree.docs() + "/busy"), std::vector<std::string>{"MEMO.TXT"});

  const std::string err = tree.root() + "/err";
  Group waiting({tree.program("FOLMA"), "busy"}, tree.environment(), tree.docs(), err);
  EXPECT_EQ(kit_test::wait_for_line(err, "another run is making add-ins in ", 60),
            "busy; waiting for it to finish");
  EXPECT_EQ(names(tree.docs() + "/busy"), std::vector<std::string>{"MEMO.TXT"});
  other_run.release();
  const int status = waiting.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << read_file(err);
  EXPECT_EQ(names(tree.docs() + "/busy"), (std::vector<std::string>{"MEMO.TXT", "MEMO00.adi"}));
}

// The names in a folder that are not hidden, with their bytes.
std::vector<std::pair<std::string, std::string>> visible_in(const std::string& dir) {
  return files_in(dir, [](const std::string& name) { return name.front() != '.'; });
}

// A run killed outright (SIGKILL to it and every program it started) at a
// random moment, twenty times over, leaves nothing that changes the next run:
// a clean run then leaves the folder as a run on a fresh copy does. Killed
// programs leave their hidden temporaries, which no run takes for documents.
TEST(Safety, RunsKilledAtAnyMomentLeaveNothingThatChangesTheNextRun) {
  const auto documents = [](const std::string& dir) {
    write_mixed_documents(dir);
    write_file(dir + "/SUNSET.GIF", read_file(std::string(KIT_SOURCE_DIR) + "/samples/sunset.gif"));
    write_file(dir + "/HOLIDAYS.JPG", read_file(std::string(KIT_SOURCE_DIR) + "/samples/harbour.jpg"));
  };
  KitCopy clean(CommandLines::in_process);
  documents(clean.docs());
  const auto started = std::chrono::steady_clock::now();
  const kit_test::RunResult fresh = clean.run("FOLMA", {"docs"}, clean.root());
  const auto took = std::chrono::steady_clock::now() - started;
  ASSERT_EQ(fresh.status, 0) << fresh.err;
  const auto expected = visible_in(clean.docs());

  KitCopy tree(CommandLines::in_process);
  documents(tree.docs());
  const unsigned seed = static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(took).count());
  for (int kill_number = 0; kill_number < 20; ++kill_number) {
    Group run({tree.program("FOLMA"), "docs"}, tree.environment(), tree.root());
    ASSERT_GT(run.pid(), 0);
    std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
    kill(-run.pid(), SIGKILL);
    waitpid(run.pid(), nullptr, 0);
    // On a busy machine a killed program can finish the call it was in (a
    // rename, a create) a moment after its run's first program has ended: the
    // next run starts, as a user's would, once every one of them has ended.
    for (int wait = 0; wait < 1000 && !living_members(run.pid()).empty(); ++wait) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  const kit_test::RunResult again = tree.run("FOLMA", {"docs"}, tree.root());
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(visible_in(tree.docs()), expected) << again.err;
}

}  // namespace
