// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drivers/driver_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "src/dos/scratch_directory.h"

namespace drivers {
namespace {

namespace fs = std::filesystem;

// Stands in for driver programs: a driver "loads" by adding the devices it is
// given, or ends with the status it is given.
class FakeStarter : public DriverStarter {
 public:
  explicit FakeStarter(const dos::DeviceRegistry& registry) : registry_(registry) {}

  // Keeps two failures apart: a driver that cannot be started returns false with *error, while one
  // that starts and refuses returns true with a non-zero *status and adds no device. The start is
  // recorded first, so started also names drivers that fail.
  bool install(const std::string& host_path, const std::vector<std::string>& options, int* status,
               std::string* error) override {
    const std::string name = fs::path(host_path).filename().string();
    started.push_back(name);
    for (const std::string& option : options) started.back() += " " + option;
    // The maps make an empty entry for a name they do not hold, so a driver without settings has
    // no start error, ends with status 0 and adds no devices.
    if (!start_errors[name].empty()) {
      *error = start_errors[name];
      return false;
    }
    *status = statuses[name];
    if (*status == 0) {
      for (const std::string& device : devices[name]) {
        std::string add_error;
        EXPECT_TRUE(registry_.add({device, "/dev/tty" + device, 9600, name}, &add_error));
      }
    }
    return true;
  }

  std::map<std::string, std::vector<std::string>> devices;
  std::map<std::string, int> statuses;
  std::map<std::string, std::string> start_errors;
  std::vector<std::string> started;

 private:
  const dos::DeviceRegistry& registry_;
};

class DriverLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"A.EXE", "B.EXE", "C.EXE"}) {
      ASSERT_TRUE(scratch_.add_file(name, "", 0755));
    }
    // Exists like the drivers but is added without their 0755 mode, which gives the "not a
    // program" case.
    ASSERT_TRUE(scratch_.add_file("DATA.TXT", ""));
    starter_.devices = {{"A.EXE", {"aux"}}, {"B.EXE", {"com2", "com3"}}, {"C.EXE", {"com4"}}};
  }

  DeviceLine line(const std::string& driver, std::vector<std::string> options = {}) {
    return {scratch_ / driver, std::move(options)};
  }
  std::vector<std::string> loaded() {
    std::vector<dos::DeviceEntry> entries;
    std::string error;
    EXPECT_TRUE(registry_.list(&entries, &error)) << error;
    std::vector<std::string> devices;
    for (const auto& e : entries) devices.push_back(e.device);
    return devices;
  }

  // The order of these members matters: registry_ is built from the path of scratch_, and starter_
  // keeps a reference to registry_.
  dos::ScratchDirectory scratch_;
  const dos::DeviceRegistry registry_{scratch_ / "devices"};
  FakeStarter starter_{registry_};
  std::string error_;
};

TEST_F(DriverLoaderTest, LoadsEveryLineInOrderWithItsOptionsAndUnloadsThemAll) {
  // The second line names b.exe in lower case, yet the starter must be given the name as it is on
  // disk, B.EXE.
  ASSERT_TRUE(load_drivers({line("A.EXE", {"/b9600", "/fr"}), line("b.exe")}, registry_, starter_, &error_))
      << error_;
  EXPECT_EQ(starter_.started, (std::vector<std::string>{"A.EXE /b9600 /fr", "B.EXE"}));
  EXPECT_EQ(loaded(), (std::vector<std::string>{"aux", "com2", "com3"}));
  ASSERT_TRUE(unload_drivers(registry_, &error_)) << error_;
  EXPECT_TRUE(loaded().empty());
  // Unloading again with an empty registry must succeed too.
  ASSERT_TRUE(unload_drivers(registry_, &error_)) << error_;
}

TEST_F(DriverLoaderTest, MissingDriverLoadsNothingAndStartsNothing) {
  // A.EXE is fine and comes first, yet it must not start: every line has to be checked before the
  // first driver runs.
  EXPECT_FALSE(load_drivers({line("A.EXE"), line("GONE.EXE")}, registry_, starter_, &error_));
  EXPECT_EQ(error_, "driver not found: " + scratch_ / "GONE.EXE");
  EXPECT_FALSE(load_drivers({line("DATA.TXT")}, registry_, starter_, &error_));
  EXPECT_EQ(error_, "driver is not a program: " + scratch_ / "DATA.TXT");
  EXPECT_TRUE(starter_.started.empty());
  EXPECT_TRUE(loaded().empty());
}

// A driver that refuses has said why itself; what loaded before it is unloaded
// again, and what was loaded before the run stays.
TEST_F(DriverLoaderTest, DriverThatRefusesUndoesTheRun) {
  ASSERT_TRUE(load_drivers({line("C.EXE")}, registry_, starter_, &error_)) << error_;
  starter_.statuses["B.EXE"] = 1;
  EXPECT_FALSE(load_drivers({line("A.EXE"), line("B.EXE")}, registry_, starter_, &error_));
  EXPECT_EQ(error_, "");
  EXPECT_EQ(loaded(), std::vector<std::string>{"com4"});

  starter_.statuses["B.EXE"] = 0;
  // Now B.EXE does not start at all, so it had no chance to say why, and the starter's message
  // must reach the caller.
  starter_.start_errors["B.EXE"] = "B.EXE: Exec format error";
  EXPECT_FALSE(load_drivers({line("A.EXE"), line("B.EXE")}, registry_, starter_, &error_));
  EXPECT_EQ(error_, "B.EXE: Exec format error");
  EXPECT_EQ(loaded(), std::vector<std::string>{"com4"});
}

}  // namespace
}  // namespace drivers
