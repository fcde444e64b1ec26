// SPDX-License-Identifier: GPL-3.0-or-later
// What a run of the batch builder did, counted for its summary line. A level of
// the descent hands its counts (its own and those of the levels below it) to
// the level that started it, so that the first level sums up the whole walk.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace batch {

// The environment variable that names the file a descent level writes its
// counts into for the level that started it, after that level's process mark
// (dos/process_mark.h): a level is a descent level only when the mark names a
// process that started it, so a value left in the user's environment makes
// no first level act as one.
inline constexpr char kTallyVariable[] = "FOLMA_TALLY";

struct Tally {
  long read = 0;                        // documents whose read line was printed
  long made = 0;                        // add-ins made
  long failed = 0;                      // documents that did not become their add-ins
  long sent = 0;                        // add-ins that TELSO confirmed as sent (FOLMA&TX)
  long not_sent = 0;                    // add-ins whose upload was not confirmed (FOLMA&TX)
  long replaced = 0;                    // characters Shift-JIS lacks, written as their readings or 〓
  long lost = 0;                        // of those, written as the geta mark 〓
  std::map<std::string, long> skipped;  // by kind: "video", "archive"

  void add(const Tally& other);
  // Nothing failed, and (FOLMA&TX) nothing stayed unsent.
  bool all_done() const { return failed == 0 && not_sent == 0; }
};

// "12 documents read, 20 add-ins made, 3 skipped (2 video, 1 archive), 1 failed",
// then ", 20 sent" (and ", 2 not sent") when `uploads`.
std::string summary_line(const Tally& tally, bool uploads);

// The form a level hands to its parent, and back. A text that is not such a
// form gives false.
std::string encode_tally(const Tally& tally);
bool decode_tally(std::string_view text, Tally* tally);

// FOLMA_TALLY's value: "MARK FILE". A value without the blank, or with
// nothing before it, gives false.
std::string tally_handover(std::string_view mark, std::string_view file);
bool parse_tally_handover(std::string_view value, std::string* mark, std::string* file);

}  // namespace batch
