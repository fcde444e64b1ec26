// SPDX-License-Identifier: GPL-3.0-or-later
// The Debian package that CPack makes: what it holds, what lintian says of it,
// and the whole chain run from it, unpacked, by a user who does not own it.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "src/dos/scratch_directory.h"
#include "tests/support/process.h"
#include "tests/support/run_program.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;

std::string tool_path(const std::string& name) {
  std::string path = kit_test::run_program({"/bin/sh", "-c", "command -v " + name}).out;
  while (!path.empty() && path.back() == '\n') path.pop_back();
  return path;
}

// The package the fixture made; empty when it made none.
std::string package() {
  std::error_code error;
  for (const fs::directory_entry& e : fs::directory_iterator(KIT_PACKAGE_DIR, error)) {
    if (e.path().extension() == ".deb") return e.path().string();
  }
  return "";
}

struct Entry {
  std::string mode;  // as ls shows it: "-rwxr-xr-x", "lrwxrwxrwx", "drwxr-xr-x"
  std::string path;  // without the leading "./"
};

std::vector<Entry> contents(const std::string& deb) {
  const kit_test::RunResult listing = kit_test::run_program({tool_path("dpkg-deb"), "-c", deb});
  EXPECT_EQ(listing.status, 0) << listing.err;
  std::vector<Entry> entries;
  std::stringstream lines(listing.out);
  for (std::string line; std::getline(lines, line);) {
    // drwxr-xr-x root/root 0 2026-12-20 14:29 ./usr/bin/FOLMA -> ../libexec/...
    std::stringstream words(line);
    Entry e;
    std::string owner, size, day, time;
    words >> e.mode >> owner >> size >> day >> time;
    std::getline(words, e.path);
    e.path = e.path.substr(e.path.find("./") + 2);
    if (const std::size_t arrow = e.path.find(" -> "); arrow != std::string::npos) e.path.resize(arrow);
    if (!e.path.empty() && e.path.back() == '/') e.path.pop_back();
    if (!e.path.empty()) entries.push_back(e);
  }
  return entries;
}

#define NEED_PACKAGE()               \
  const std::string deb = package(); \
  if (deb.empty()) GTEST_SKIP() << "no package was made: dpkg-dev is not installed"

TEST(Package, HoldsTheKitUnderUsrAndNoScratchFile) {
  NEED_PACKAGE();
  std::set<std::string> paths;
  std::set<std::string> bin;
  for (const Entry& e : contents(deb)) {
    paths.insert(e.path);
    EXPECT_EQ(e.path.rfind("usr", 0), 0u) << e.path;
    const std::string name = fs::path(e.path).filename().string();
    for (const char* scratch : {"TELSO.SYS", "R.---"}) EXPECT_NE(name, scratch) << e.path;
    for (const char* extension : {".COM", ".adi", ".ADI", ".TMP"}) {
      EXPECT_FALSE(name.ends_with(extension)) << e.path;
    }
    if (e.path.starts_with("usr/share/") || (name.ends_with(".DAT") && name != "BASE.DAT")) {
      EXPECT_TRUE(e.mode[0] != '-' || e.mode[3] != 'x') << e.path << " " << e.mode;
    }
    if (e.path.starts_with("usr/bin/")) bin.insert(name);
  }
  for (const char* expected : {"usr/libexec/veskan-kit/COMMAND",
                               "usr/libexec/veskan-kit/BASE.DAT",
                               "usr/libexec/veskan-kit/DOCTT040.DAT",
                               "usr/libexec/veskan-kit/RAILT030.DAT",
                               "usr/libexec/veskan-kit/PICTT030.DAT",
                               "usr/libexec/veskan-kit/FOLMA&TX",
                               "usr/libexec/veskan-kit/FOLMA_TX",
                               "usr/libexec/veskan-kit/TELSOP",
                               "usr/libexec/veskan-kit/ADDDRV",
                               "usr/libexec/veskan-kit/DELDRV",
                               "usr/libexec/veskan-kit/KOMDRV.EXE",
                               "usr/libexec/veskan-kit/NKF",
                               "usr/bin/FOLMA",
                               "usr/bin/FOLMA&TX",
                               "usr/bin/FOLMA_TX",
                               "usr/bin/orgsim",
                               "usr/bin/adi-inspect",
                               "usr/share/doc/veskan-kit/copyright",
                               "usr/share/doc/veskan-kit/changelog.gz",
                               "usr/share/doc/veskan-kit/README.md",
                               "usr/share/bash-completion/completions/FOLMA_TX",
                               "usr/share/man/man1/TELSOP.1.gz"}) {
    EXPECT_EQ(paths.count(expected), 1u) << expected;
  }
  // Every command a user types has its manual page and its completion.
  for (const std::string& name : bin) {
    EXPECT_EQ(paths.count("usr/share/man/man1/" + name + ".1.gz"), 1u) << name;
    EXPECT_EQ(paths.count("usr/share/bash-completion/completions/" + name), 1u) << name;
  }
}

TEST(Package, LintianFindsNoError) {
  NEED_PACKAGE();
  const std::string lintian = tool_path("lintian");
  if (lintian.empty()) GTEST_SKIP() << "lintian is not installed";
  // lintian's manual-page checks leave man-db's scratch files in TMPDIR: it gets
  // a folder of the test's own.
  dos::ScratchDirectory tmp;
  kit_test::RunOptions options;
  options.environment = kit_test::environment_with({"TMPDIR=" + tmp.path()});
  const kit_test::RunResult run = kit_test::run_program({lintian, deb}, options);
  std::stringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
  }
  // lintian ends with 1 only on an error of its own or of the package's.
  EXPECT_TRUE(run.status == 0 || run.status == 2) << run.status << "\n" << run.out << run.err;
}

// Unpacks the package into a folder others may enter, as an installed package
// would lie.
std::string unpack(const dos::ScratchDirectory& dir, const std::string& deb) {
  const std::string root = dir / "root";
  const kit_test::RunResult run = kit_test::run_program({tool_path("dpkg-deb"), "-x", deb, root});
  EXPECT_EQ(run.status, 0) << run.err;
  return root;
}

TEST(Package, CommandsRunFromTheUnpackedTree) {
  NEED_PACKAGE();
  dos::ScratchDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string root = unpack(dir, deb);
  for (const fs::directory_entry& e : fs::directory_iterator(root + "/usr/bin")) {
    const std::string name = e.path().filename().string();
    const kit_test::RunResult run = kit_test::run_program({e.path().string(), "--version"});
    EXPECT_EQ(run.status, 0) << name << run.err;
    EXPECT_NE(run.out.find(" (VESKAN kit) " KIT_VERSION_TEXT "\n"), std::string::npos)
        << name << ": " << run.out;
  }
}

// Every file below `root`, with its bytes, to see that a run left it as it was.
std::string snapshot(const std::string& root) {
  std::string all;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    all += e.path().string() + "\n";
    if (e.is_regular_file() && !e.is_symlink()) all += kit_test::read_file(e.path().string());
  }
  return all;
}

// Takes away (or gives back) the owner's right to make, remove or rename
// anything in the tree's folders. The files keep the modes the package gave
// them, which the programs copy (COPY keeps permission bits); the snapshot
// shows any write into them.
void set_owner_write(const std::string& root, bool on) {
  const fs::perm_options how = on ? fs::perm_options::add : fs::perm_options::remove;
  std::error_code error;
  fs::permissions(root, fs::perms::owner_write, how, error);
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory() && !it->is_symlink()) {
      fs::permissions(it->path(), fs::perms::owner_write, how, error);
    }
  }
}

TEST(Package, ChainRunsAsAUserWhoDoesNotOwnTheKit) {
  NEED_PACKAGE();
  dos::ScratchDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string root = unpack(dir, deb);
  // As root the run is made as nobody; any other user runs it on a kit whose
  // folders are read-only, as they are to every user but their owner.
  std::vector<std::string> as_user;
  if (geteuid() == 0) {
    const std::string setpriv = tool_path("setpriv");
    const passwd* nobody = getpwnam("nobody");
    if (setpriv.empty() || nobody == nullptr) GTEST_SKIP() << "setpriv or the user nobody is missing";
    as_user = {setpriv, "--reuid=" + std::to_string(nobody->pw_uid),
               "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", "--"};
  } else {
    set_owner_write(root, false);
  }
  // The scratch folder can only be removed once its owner may write in it again.
  struct Writable {
    std::string root;
    ~Writable() { set_owner_write(root, true); }
  } writable_again{root};
  // The folders the user works in are the user's own.
  for (const char* folder : {"docs", "got", "tmp", "home", "registry"}) {
    ASSERT_TRUE(dir.add_directory(folder));
    ASSERT_EQ(chmod((dir / folder).c_str(), 0777), 0);
  }
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_TRUE(dir.add_file("docs/MEMO.TXT", "A memo for the organiser.\r\nSecond line.\r\n", 0666));
  const std::string before = snapshot(root);

  std::vector<std::string> orgsim = as_user;
  for (const std::string& word : {root + "/usr/bin/orgsim", "--out=" + (dir / "got"),
                                  std::string("--uploads=1"), std::string("--timeout=120")}) {
    orgsim.push_back(word);
  }
  kit_test::Process simulator(orgsim, dir / "orgsim.out", dir / "orgsim.err");
  const std::string line = kit_test::wait_for_line(dir / "orgsim.out", "orgsim: line ", 30);
  ASSERT_FALSE(line.empty()) << kit_test::read_file(dir / "orgsim.err");

  std::vector<std::string> folma = as_user;
  for (const std::string& word :
       {std::string("/usr/bin/env"), std::string("-i"), "PATH=" + root + "/usr/bin:/usr/bin:/bin",
        "HOME=" + (dir / "home"), "TMPDIR=" + (dir / "tmp"), "KOMDRV_PORT=" + line,
        "KIT_DEVICE_REGISTRY=" + (dir / "registry/devices"), root + "/usr/bin/FOLMA_TX", dir / "docs"}) {
    folma.push_back(word);
  }
  const kit_test::RunResult run = kit_test::run_program(folma);
  const kit_test::Finished served = simulator.wait(60);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_TRUE(served.exited && served.status == 0)
      << kit_test::read_file(dir / "orgsim.out") << kit_test::read_file(dir / "orgsim.err") << run.err;
  const kit_test::RunResult inspected =
      kit_test::run_program({root + "/usr/bin/adi-inspect", dir / "got/received-1.adi"});
  EXPECT_EQ(inspected.status, 0) << inspected.out << inspected.err;
  EXPECT_NE(inspected.out.find("MEMO.TXT -00"), std::string::npos) << inspected.out;
  EXPECT_FALSE(kit_test::exists(dir / "docs/MEMO00.adi")) << "the sent add-in is deleted";
  EXPECT_EQ(snapshot(root), before) << "the run changed the installed kit";
}

}  // namespace
