// SPDX-License-Identifier: GPL-3.0-or-later
// TELSOP [-dDEVICE] [-sSPEED] [-tSECONDS] [-wSECONDS] FILE: sends FILE to the
// organiser over the link device that the driver TELSO loaded provides ("aux"
// unless -d names another).
#include <string>
#include <vector>

#include "src/common/argument_expansion.h"
#include "src/common/help_texts.h"
#include "src/hosted_uploader/hosted_upload.h"
#include "src/link/console.h"
#include "src/link/progress_console.h"
#include "src/link/run_uploader.h"

int main(int argc, char** argv) {
  if (const auto status = common::answer_help_or_version(argc, argv, common::help::telsop)) return *status;
  const std::vector<std::string> words = common::expand_arguments(argc, argv);
  const std::unique_ptr<uplink::Console> console = uplink::uploader_console(words);
  return uplink::run_uploader([&] {
    return hosted_uploader::run_telsop(words, uplink::host_device_opener(uplink::WakeUp::no), *console,
                                       uplink::limit_variables_from_environment());
  });
}
