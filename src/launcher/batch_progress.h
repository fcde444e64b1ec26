// SPDX-License-Identifier: GPL-3.0-or-later
// What TELSO shows on a terminal before each file it sends: which add-in of
// how many is on the line, and the time left for the batch at the line's rate.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace launcher {

// "add-in 2 of 10: MEMO01.adi, 30720 bytes; about 0:16 left at 38400 bit/s",
// the time for this file and those after it. A size below 0 is not known.
std::string batch_line(std::size_t number, std::size_t count, std::string_view file, std::int64_t size,
                       std::int64_t bytes_left);

// "5 add-ins to send, 153600 bytes; about 0:40 at 38400 bit/s": the whole
// batch, shown before the first is sent.
std::string batch_total_line(std::size_t count, std::int64_t bytes);

// What a batch shows: its total, then a line before each file, by file index,
// with each file's size from `size_of` (below 0 when it cannot be told).
struct BatchProgress {
  std::string total;
  std::vector<std::string> lines;
};
BatchProgress batch_progress(const std::vector<std::string>& files,
                             const std::function<std::int64_t(const std::string&)>& size_of);

}  // namespace launcher
