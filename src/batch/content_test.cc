// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/content.h"

#include <gtest/gtest.h>

namespace batch {
namespace {

// Checks how describe_mime sorts a MIME type into the ContentKind that dispatch branches on, and
// into the label that opens the reason of a skip.
TEST(DescribeMime, KindAndLabel) {
  // The part before the slash does not settle the kind: image/svg+xml is text while image/png is a
  // picture, and application/ gives documents, archives and unknown data. A type that ends up
  // unknown may keep its whole name in the label, as chemical/x-pdb does.
  const struct {
    const char* mime;
    ContentKind kind;
    const char* label;
  } cases[] = {
      {"text/plain", ContentKind::text, "text"},
      {"text/html; charset=utf-8", ContentKind::text, "text"},
      {"inode/x-empty", ContentKind::text, "text (empty)"},
      {"image/svg+xml", ContentKind::text, "text"},
      {"image/png", ContentKind::picture, "picture (PNG)"},
      {"image/x-ms-bmp", ContentKind::picture, "picture (MS-BMP)"},
      {"application/pdf", ContentKind::document, "document (PDF)"},
      {"application/epub+zip", ContentKind::document, "document (EPUB)"},
      {"video/mp4", ContentKind::non_document, "video (MP4)"},
      {"audio/x-wav", ContentKind::non_document, "audio (WAV)"},
      {"application/gzip", ContentKind::non_document, "archive (GZIP)"},
      {"application/x-sharedlib", ContentKind::non_document, "executable (ELF library)"},
      {"application/octet-stream", ContentKind::unknown, "data (unknown kind)"},
      {"chemical/x-pdb", ContentKind::unknown, "data (chemical/x-pdb)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mime);
    const Content content = describe_mime(c.mime);
    EXPECT_EQ(content.kind, c.kind);
    EXPECT_EQ(content.label, c.label);
  }
  // The word leaves out the bracketed format, so that skips are counted together: "video (MP4)"
  // counts as "video".
  EXPECT_EQ(describe_mime("video/mp4").kind_word(), "video");
  EXPECT_EQ(describe_mime("application/x-pie-executable").kind_word(), "executable");
}

}  // namespace
}  // namespace batch
