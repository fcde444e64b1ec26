// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/drivers/device_lines.h"

#include <gtest/gtest.h>

namespace drivers {
namespace {

TEST(DeviceLinesTest, ReadsTheDriverAndItsOptions) {
  struct Case {
    const char* text;
    std::vector<DeviceLine> expected;
  };
  // The DEVICEHIGH and DEVICES row expects success with an empty list: such lines are passed over,
  // not reported.
  const Case cases[] = {
      {"DEVICE=C:\\KIT\\KOMDRV.EXE /b9600 /fr\r\n", {{"C:\\KIT\\KOMDRV.EXE", {"/b9600", "/fr"}}}},
      {"DEVICE=KOMDRV.EXE", {{"KOMDRV.EXE", {}}}},
      {"device = a.exe\t/x\n", {{"a.exe", {"/x"}}}},
      {"  Device=a.exe  /x   /y  \r\n", {{"a.exe", {"/x", "/y"}}}},
      {"DEVICE=\"/my kit/KOMDRV.EXE\" /b9600\r\n", {{"/my kit/KOMDRV.EXE", {"/b9600"}}}},
      {"REM DEVICE=skipped.exe\r\n\r\nDEVICE=a.exe\r\nFILES=20\r\nDEVICE=b.exe /o\r\n",
       {{"a.exe", {}}, {"b.exe", {"/o"}}}},
      {"DEVICEHIGH=a.exe\r\nDEVICES=b.exe\r\n", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<DeviceLine> lines;
    std::string error;
    // Ends the test at the first text that fails to parse, so the rows after it do not run.
    ASSERT_TRUE(parse_device_lines(c.text, &lines, &error)) << error;
    EXPECT_EQ(lines, c.expected);
  }
}

TEST(DeviceLinesTest, RefusesALineThatNamesNoDriverOrLeavesAQuoteOpen) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"REM\r\nDEVICE=\r\n", "line 2: DEVICE= names no driver"},
      {"DEVICE=   \r\n", "line 1: DEVICE= names no driver"},
      {"DEVICE=\"/my kit/KOMDRV.EXE /b9600\r\n", "line 1: a double quote is not closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<DeviceLine> lines;
    std::string error;
    EXPECT_FALSE(parse_device_lines(c.text, &lines, &error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace drivers
