// SPDX-License-Identifier: GPL-3.0-or-later
// Turns one finished data block into one add-in: template copy, patched regions,
// answer file, packer run, clean-up. Every step but patching and the answer file
// is a command line.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "src/creators/creator_kind.h"
#include "src/creators/context.h"

namespace creators {

struct RegionBytes {
  std::uint32_t offset = 0;
  std::span<const std::uint8_t> bytes;
};

enum class AddinOutcome {
  made,      // the add-in is there
  not_made,  // the packer left none; said on standard error, the run goes on
  fatal,     // a message is written; the creator ends with common::kStatusFailed
};

// Makes NAME.adi beside the input, NAME being the input name's base up to its
// first dot followed by the suffix.
AddinOutcome assemble_addin(const Context& context, const CreatorKind& kind, std::string_view input_name,
                            std::string_view suffix, std::string_view title_line,
                            std::span<const RegionBytes> regions);

}  // namespace creators
