// SPDX-License-Identifier: GPL-3.0-or-later
// The function codes of the upload conversation, each named once, with the
// fixed data some of them carry, and the rule that places the laps. The
// uploaders and the organiser simulator speak through these names.
#pragma once

#include <string_view>

namespace uplink::codes {

// The organiser's call (CAN) that opens the conversation.
inline constexpr std::string_view kCall = "0000";

// The hand-shake: four requests of the organiser (COM), each answered by the
// uploader (COM).
inline constexpr std::string_view kGreeting = "8110";        // must carry kGreetingData
inline constexpr std::string_view kGreetingAnswer = "8910";  // carries kGreetingData
inline constexpr std::string_view kRecordRequest = "8111";
inline constexpr std::string_view kRecordAnswer = "8911";  // carries the 40-byte record
inline constexpr std::string_view kSpeedRequest = "8112";
inline constexpr std::string_view kSpeedAnswer = "8912";  // carries the speed field
inline constexpr std::string_view kSwitchRequest = "8100";
inline constexpr std::string_view kSwitchAnswer = "0900";  // acknowledged: both change speed
inline constexpr std::string_view kGreetingData = "10002015";
inline constexpr std::string_view kSwitchData = "0000";

// The transfer, all sent by the uploader.
inline constexpr std::string_view kDesignation = "0010";
inline constexpr std::string_view kDesignationData = "700000FFFFFF";
inline constexpr std::string_view kStart = "0200";
inline constexpr std::string_view kFollowingBlock = "101001";  // DATA: more blocks follow
inline constexpr std::string_view kFinalBlock = "101000";      // DATA: the last block
inline constexpr std::string_view kLap = "0202";
inline constexpr std::string_view kEnd = "8201";

// The organiser's closing answer (COM): either code means the file is stored.
inline constexpr std::string_view kStored = "8811";
inline constexpr std::string_view kStoredToo = "8810";

// The uploader's leave-taking (CAN).
inline constexpr std::string_view kLeaveTaking = "0100";

// The lap rule: a lap "0202" follows the 12th block that further blocks follow,
// and then every 11th after it (the 23rd, the 34th, ...); blocks counted from 1.
constexpr bool lap_follows(int following_block) {
  return following_block == 12 || (following_block > 12 && (following_block - 12) % 11 == 0);
}

}  // namespace uplink::codes
