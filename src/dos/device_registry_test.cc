// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/device_registry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace dos {
namespace {

// Runs the registry against real files, forked processes and altered environment variables. The
// fixture gives each test a path in a directory named after the process id and removes that
// directory before and after, so a test starts with neither registry nor lock file. Tests then
// look at results through the registry's own calls, and where the format matters they read or
// overwrite the file directly.
class DeviceRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = ::testing::TempDir() + "/registry_test_" + std::to_string(::getpid());
    std::filesystem::remove_all(directory_);
    // The registry makes its own directory on the first change.
    path_ = directory_ + "/devices";
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string directory_;
  std::string path_;
};

TEST_F(DeviceRegistryTest, AddFindListRemove) {
  DeviceRegistry registry(path_);
  std::string error;
  std::vector<DeviceEntry> entries;
  // With no directory, the shared lock file cannot be opened (ENOENT); a reader takes that as an
  // empty registry, not as an error.
  ASSERT_TRUE(registry.list(&entries, &error)) << error;
  EXPECT_TRUE(entries.empty());

  const DeviceEntry aux{"aux", "/dev/ttyUSB0", 38400, "KOMDRV.EXE"};
  const DeviceEntry com2{"COM2", "/dev/ttyS1", 9600, "OTHER.EXE"};
  ASSERT_TRUE(registry.add(aux, &error)) << error;
  ASSERT_TRUE(registry.add(com2, &error)) << error;

  std::optional<DeviceEntry> found;
  ASSERT_TRUE(registry.find("AUX", &found, &error)) << error;
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, aux);
  // The optional still holds aux from the lookup before, so find must clear it. An unknown name is
  // a successful call with an empty result.
  ASSERT_TRUE(registry.find("lpt1", &found, &error)) << error;
  EXPECT_FALSE(found);

  ASSERT_TRUE(registry.list(&entries, &error)) << error;
  // Additions go to the end, so the list keeps the order in which they were made.
  EXPECT_EQ(entries, (std::vector<DeviceEntry>{aux, com2}));

  ASSERT_TRUE(registry.remove("Aux", &error)) << error;
  ASSERT_TRUE(registry.list(&entries, &error)) << error;
  EXPECT_EQ(entries, std::vector<DeviceEntry>{com2});
}

TEST_F(DeviceRegistryTest, RefusesDuplicatesUnknownRemovalsAndUnwritableNames) {
  DeviceRegistry registry(path_);
  std::string error;
  ASSERT_TRUE(registry.add({"aux", "/dev/ttyUSB0", 38400, "KOMDRV.EXE"}, &error)) << error;
  EXPECT_FALSE(registry.add({"AUX", "/dev/ttyUSB1", 9600, "KOMDRV.EXE"}, &error));
  // The message gives the spelling already stored, aux, and not the AUX that was asked for.
  EXPECT_EQ(error, "device aux is already provided by KOMDRV.EXE");
  EXPECT_FALSE(registry.remove("com1", &error));
  EXPECT_EQ(error, "device com1 is not provided by any loaded driver");
  // A newline or tab inside a field would split the entry when it is read back, so add refuses it
  // before it takes the lock.
  EXPECT_FALSE(registry.add({"x", "/dev/tty\nS0", 9600, "D"}, &error));
  EXPECT_FALSE(registry.add({"", "/dev/ttyS0", 9600, "D"}, &error));
  EXPECT_FALSE(registry.add({"y", "/dev/ttyS0", 9600, "a\tb"}, &error));
}

TEST_F(DeviceRegistryTest, TheFileIsPlainTextAndABrokenOneIsReported) {
  DeviceRegistry registry(path_);
  std::string error;
  ASSERT_TRUE(registry.add({"aux", "/dev/pts/7", 4800, "KOMDRV.EXE"}, &error)) << error;
  std::ifstream in(path_);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty run writes neither a fifth field nor a tab for it, since a line ending in a tab would
  // be refused on reading.
  EXPECT_EQ(text, "# VESKAN kit device registry, format 1\naux\t/dev/pts/7\t4800\tKOMDRV.EXE\n");

  // A device a run loaded names the run in a fifth field.
  ASSERT_TRUE(registry.add({"com2", "/dev/pts/8", 9600, "KOMDRV.EXE", "run-41"}, &error)) << error;
  std::vector<DeviceEntry> entries;
  ASSERT_TRUE(registry.list(&entries, &error)) << error;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].run, "");
  EXPECT_EQ(entries[1].run, "run-41");

  // In turn: a speed that is no number, three fields, six fields, and a fifth field that is there
  // but empty.
  for (const char* broken : {"aux\t/dev/pts/7\tfast\tKOMDRV.EXE\n", "aux\t/dev/pts/7\t4800\n",
                             "aux\t/dev/pts/7\t4800\tKOMDRV.EXE\trun\textra\n",
                             "aux\t/dev/pts/7\t4800\tKOMDRV.EXE\t\n"}) {
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // list reads it.
    std::ofstream(path_) << broken;
    EXPECT_FALSE(registry.list(&entries, &error)) << broken;
    EXPECT_EQ(error, path_ + ": line 1 is not a device entry");
  }
  // Four good fields are still refused without the final newline, since a file cut short could end
  // in a shortened driver name.
  std::ofstream(path_) << "aux\t/dev/pts/7\t4800\tKOMDRV.EXE";
  EXPECT_FALSE(registry.list(&entries, &error));
  EXPECT_EQ(error, path_ + ": line 1 is not complete");
}

// An add reads the whole list, appends to it and replaces the file. Unless the exclusive lock
// covers all three steps, two writers can start from the same list and the later rename drops the
// other's entry. Four writers with 25 names each must leave 100 entries.
TEST_F(DeviceRegistryTest, ConcurrentChangesAreAllKept) {
  DeviceRegistry registry(path_);
  constexpr int kWriters = 4, kEach = 25;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::string error;
      for (int i = 0; i < kEach; ++i) {
        const std::string name = "d" + std::to_string(w) + "_" + std::to_string(i);
        if (!registry.add({name, "/dev/ttyS0", 9600, "T"}, &error)) std::_Exit(1);
      }
      // A child that returned instead would go on through the test and its TearDown, deleting the
      // directory while the others still write there.
      std::_Exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::vector<DeviceEntry> entries;
  std::string error;
  ASSERT_TRUE(registry.list(&entries, &error)) << error;
  EXPECT_EQ(entries.size(), static_cast<std::size_t>(kWriters * kEach));
}

TEST_F(DeviceRegistryTest, TheEnvironmentPicksTheRegistry) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Copied, because the text getenv points to may not outlast the setenv and unsetenv calls below.
  const std::string saved = runtime != nullptr ? runtime : "";
  ::setenv("KIT_DEVICE_REGISTRY", path_.c_str(), 1);
  // The explicit path is looked at first, so it wins whatever XDG_RUNTIME_DIR holds.
  EXPECT_EQ(DeviceRegistry::for_user().path(), path_);
  ::unsetenv("KIT_DEVICE_REGISTRY");
  ::setenv("XDG_RUNTIME_DIR", "/run/user/4242", 1);
  EXPECT_EQ(DeviceRegistry::for_user().path(), "/run/user/4242/veskan-kit/devices");
  ::unsetenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr) ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

TEST_F(DeviceRegistryTest, AFallbackDirectoryOthersCanWriteIsRefused) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved_runtime = runtime != nullptr ? runtime : "";
  const char* tmp = std::getenv("TMPDIR");
  const std::string saved_tmp = tmp != nullptr ? tmp : "";
  ::unsetenv("XDG_RUNTIME_DIR");
  // for_user makes just the last directory of the fallback path, so the one TMPDIR names must
  // exist already.
  std::filesystem::create_directories(directory_);
  ::setenv("TMPDIR", directory_.c_str(), 1);
  const std::string own = directory_ + "/veskan-kit-" + std::to_string(::getuid());
  EXPECT_EQ(DeviceRegistry::for_user().path(), own + "/devices");
  // Asking for the path has already made the directory, with mode 0700.
  EXPECT_EQ(std::filesystem::status(own).permissions(), std::filesystem::perms::owner_all);
  // One group bit is enough: mkdir now finds the directory there, and the check on its mode (0077
  // must be clear) turns it down.
  std::filesystem::permissions(own, std::filesystem::perms::group_write, std::filesystem::perm_options::add);
  const DeviceRegistry refused = DeviceRegistry::for_user();
  EXPECT_EQ(refused.path().find(own), std::string::npos);
  std::string error;
  // The substitute path lies under a parent that does not exist, so making its directory fails and
  // nothing is recorded.
  EXPECT_FALSE(refused.add({"aux", "/dev/ttyS0", 9600, "KOMDRV.EXE"}, &error));
  if (tmp != nullptr)
    ::setenv("TMPDIR", saved_tmp.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  if (runtime != nullptr) ::setenv("XDG_RUNTIME_DIR", saved_runtime.c_str(), 1);
}

}  // namespace
}  // namespace dos
