// SPDX-License-Identifier: GPL-3.0-or-later
// The uploaders look every device name up in the user's registry of loaded
// drivers first, and finding the user's registry makes its folder in TMPDIR. A
// test program that runs them adds this environment, so that every lookup of
// the test and of the programs it starts goes to a registry in a scratch folder
// of its own, which goes when the test ends.
#pragma once

#include <stdlib.h>

#include <gtest/gtest.h>

#include <memory>

#include "src/dos/scratch_directory.h"

namespace kit_test {

class PrivateDeviceRegistry : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<dos::ScratchDirectory>();
    ASSERT_FALSE(folder_->path().empty());
    ::setenv("KIT_DEVICE_REGISTRY", (*folder_ / "devices").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("KIT_DEVICE_REGISTRY");
    folder_.reset();
  }

 private:
  std::unique_ptr<dos::ScratchDirectory> folder_;
};

}  // namespace kit_test
