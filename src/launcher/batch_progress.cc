// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/launcher/batch_progress.h"

#include "src/common/line_time.h"

namespace launcher {

// Builds the progress text of a batch in one pass, before anything is sent. batch_progress gathers
// the sizes, then walks the files from last to first with a running sum, so that each line's time
// covers its own file and those after it. The sum left at the end is the whole batch and goes into
// the total.
std::string batch_line(std::size_t number, std::size_t count, std::string_view file, std::int64_t size,
                       std::int64_t bytes_left) {
  std::string line = "add-in " + std::to_string(number) + " of " + std::to_string(count) + ": ";
  line += file;
  if (size >= 0) line += ", " + std::to_string(size) + " bytes";
  line += "; about " + common::line_minutes_and_seconds(bytes_left) + " left at " +
          std::to_string(common::kLineBitsPerSecond) + " bit/s";
  return line;
}

std::string batch_total_line(std::size_t count, std::int64_t bytes) {
  return std::to_string(count) + (count == 1 ? " add-in" : " add-ins") + " to send, " +
         std::to_string(bytes) + " bytes; about " + common::line_minutes_and_seconds(bytes) + " at " +
         std::to_string(common::kLineBitsPerSecond) + " bit/s";
}

BatchProgress batch_progress(const std::vector<std::string>& files,
                             const std::function<std::int64_t(const std::string&)>& size_of) {
  std::vector<std::int64_t> sizes;
  for (const std::string& file : files) sizes.push_back(size_of(file));
  BatchProgress progress;
  progress.lines.resize(files.size());
  std::int64_t left = 0;
  // The index is unsigned, so it is tested before it is lowered: three files give 2, 1, 0, and an
  // empty list gives no pass.
  for (std::size_t i = files.size(); i-- > 0;) {
    // An unknown size (below 0) adds nothing, so the times then leave that file out.
    if (sizes[i] > 0) left += sizes[i];
    progress.lines[i] = batch_line(i + 1, files.size(), files[i], sizes[i], left);
  }
  progress.total = batch_total_line(files.size(), left);
  return progress;
}

}  // namespace launcher
