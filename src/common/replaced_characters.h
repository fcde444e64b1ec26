// SPDX-License-Identifier: GPL-3.0-or-later
// How a converter tells the batch builder how many characters of a document
// Shift-JIS lacked. The builder names a file in the environment of a recipe's
// lines; each converter that wrote Shift-JIS appends one record to it.
#pragma once

#include <string_view>

namespace common {

inline constexpr char kReplacedVariable[] = "KIT_REPLACED";

struct ReplacedCharacters {
  long read = 0;  // written as their readings (é as e)
  long lost = 0;  // written as the geta mark
  long total() const { return read + lost; }
};

// Appends the record "READ LOST" and a line feed to the file the variable
// names, when it names one and any character was replaced. A record that
// cannot be written only leaves the count out.
void record_replaced(const ReplacedCharacters& replaced);

// The sum of the records of `text`; a line that is no record counts nothing.
ReplacedCharacters sum_replaced(std::string_view text);

}  // namespace common
