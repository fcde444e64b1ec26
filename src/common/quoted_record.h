// SPDX-License-Identifier: GPL-3.0-or-later
// How COMMAND tells a program it starts which wildcard characters of its words
// stood in double quotes. On this host the words arrive already split, without
// their quotes; COMMAND leaves this record in the child's environment, and the
// child's argument expansion (argument_expansion.h) reads it, so that a quoted
// "*", "?" or "[" stands for itself there, as it would on DOS.
//
// The record is "<fingerprint>" followed by ";<word>:<offset>,<offset>..." for
// each word that has quoted wildcard characters, where <word> counts from 1
// (argv[1]) and <offset> is a byte offset in that word. The fingerprint is a hash
// of all the words: a record that reaches another process with other words
// (through a program that passes its environment on) is ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src/common/word.h"

namespace common {

inline constexpr char kQuotedRecordVariable[] = "KIT_QUOTED";

// The record for a child's arguments (argv[1] on); empty when no wildcard
// character of theirs is quoted, and then the child needs none.
std::string encode_quoted_record(const std::vector<Word>& arguments);

// The child's arguments as words: quoted where the record says, plain where it
// says nothing, all plain when the record is empty, malformed or not theirs.
std::vector<Word> decode_quoted_record(std::string_view record, const std::vector<std::string>& arguments);

}  // namespace common
