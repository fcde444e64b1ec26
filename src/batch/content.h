// SPDX-License-Identifier: GPL-3.0-or-later
// What a file holds, as its content identification reports it, and what the
// batch builder makes of that: a document it can convert, or something else
// that it skips.
#pragma once

#include <string>
#include <string_view>

namespace batch {

enum class ContentKind {
  text,          // plain text, markup, an empty file
  picture,       // an image format
  document,      // a laid-out document (PDF, word processor, e-book)
  non_document,  // audio, video, archives, programs, fonts, databases ...
  unknown,       // bytes the identification could not name
};

struct Content {
  std::string mime;  // as identified: "text/plain", "video/mp4"
  ContentKind kind = ContentKind::unknown;
  // How the skip line names it: "text", "video (MP4)", "archive (ZIP)".
  std::string label;
  // Only for text: its bytes are already in the organiser's code (Shift-JIS,
  // plain ASCII included), so they go to the creators unchanged.
  bool shift_jis = false;
  // Identified as something else, the bytes still read as a text in a code the
  // kit converts: libmagic's weaker rules take some texts for other things.
  bool reads_as_text = false;
  // The word the summary counts a skip of this content by: "video", "archive".
  std::string kind_word() const;
};

// The kind and label of a MIME type ("video/mp4" gives non_document and
// "video (MP4)"). The parameters after ";" are not looked at.
Content describe_mime(std::string_view mime);

// True when the MIME type is `pattern`, or lies below it when the pattern ends
// with "/" ("text/" takes "text/html").
bool mime_matches(std::string_view mime, std::string_view pattern);

}  // namespace batch
