// NKF's work: any Japanese text to Shift-JIS (CP932).
#pragma once

#include <string>
#include <string_view>

#include "text/text_code.h"

namespace conv {

// Detects the code of `input` and converts it. ASCII passes byte for byte; line
// ends are kept whatever they are; a byte-order mark is dropped. *detected, when
// given, receives the code that was found.
bool convert_to_shift_jis(std::string_view input, std::string* out, std::string* error,
                          TextCode* detected = nullptr);

}  // namespace conv
