// SPDX-License-Identifier: GPL-3.0-or-later
// FOLMA and FOLMA&TX, built from this one source: KIT_FOLMA_UPLOAD selects the
// upload step of FOLMA&TX.
#include <cstdlib>
#include <iostream>

#include "src/batch/batch_builder.h"
#include "src/batch/content_magic.h"
#include "src/batch/system_host.h"
#include "src/batch/walk_chain.h"
#include "src/common/argument_expansion.h"
#include "src/common/command_runner.h"
#include "src/batch/folma_help.h"
#include "src/dos/process_mark.h"
#include "src/dos/program_path.h"
#include "src/dos/run_journal.h"
#include "src/dos/spelling_record.h"
#include "src/dos/terminal.h"

int main(int argc, char** argv) {
  batch::BuilderSetup setup;
#ifdef KIT_FOLMA_UPLOAD
  setup.variant = batch::Variant::folma_tx;
#endif
  const bool uploads = setup.variant == batch::Variant::folma_tx;
  if (const auto status =
          common::answer_help_or_version(argc, argv, uploads ? batch::folma_tx_help() : batch::folma_help()))
    return *status;
  setup.program_path = dos::program_path();
  // A level of the descent is told so by the level that started it, with that
  // level's mark; FOLMA_TALLY and FOLMA_WALK left in the user's environment
  // name no process that started this one, and this run is the first.
  std::string parent_mark, tally_file;
  const char* handover = std::getenv(batch::kTallyVariable);
  setup.top_level = handover == nullptr ||
                    !batch::parse_tally_handover(handover, &parent_mark, &tally_file) ||
                    !dos::started_by(parent_mark);
  if (const char* walk = std::getenv(batch::kWalkVariable); walk != nullptr && !setup.top_level) {
    setup.walk = batch::parse_walk_chain(walk);
  }
  setup.mark = dos::process_mark();
  if (const char* spelling = std::getenv(dos::kSpellingVariable)) setup.spelling = spelling;
  setup.count_documents = dos::standard_error_is_terminal();
  if (const char* no_wait = std::getenv(batch::kNoWaitVariable)) setup.no_wait = *no_wait != '\0';
  // Before any folder is listed: what runs killed outright left beside the
  // documents would otherwise be taken for documents.
  if (setup.top_level) {
    std::string error;
    dos::clear_gone_runs(&setup.removed_leftovers, &error);
  }
  const std::vector<std::string> arguments = common::expand_arguments(argc, argv);
  batch::SystemHost host;
  common::SystemRunner runner;
  batch::MagicIdentifier identifier;
  batch::Tally tally;
  const int status =
      batch::run_batch_builder(setup, arguments, &host, &runner, &identifier, &std::cerr, &tally);
  if (!setup.top_level) batch::hand_back_tally(tally, tally_file);
  return status;
}
