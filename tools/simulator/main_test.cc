// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace {

// A bad option ends orgsim with status 2 before it opens a line; so does a
// fault named at a point where it cannot be put.
TEST(OrgsimCommandLine, BadOptionsEndWithStatusTwo) {
  for (const char* option :
       {"--out=", "--closing=", "--record=", "--port=", "--closing=88", "--drop-ack=02x0", "--uploads=x",
        "--timeout=-1", "--bogus",
        // points the fault cannot reach
        "--drop-ack=8110", "--wrong-ack=1234", "--bad-checksum=0000", "--bad-checksum=8910",
        "--repeat-sequence=0200", "--repeat-sequence=0000", "--garbage=9999",
        // the cable's
        "--lose=", "--lose=1,,2", "--lose=x", "--lose-rate=101", "--noise-rate=-1", "--speed=1200",
        "--seed=", "--hang-up-at=-3", "--recall=x"}) {
    SCOPED_TRACE(option);
    const kit_test::RunResult r = kit_test::run_program({ORGSIM, option});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "orgsim: bad option " + std::string(option) + "\n");
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
