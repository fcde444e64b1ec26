// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/dispatch.h"

#include <gtest/gtest.h>

namespace batch {
namespace {

// Checks the choice of a recipe in its two steps: first by the extension alone with pick_recipe,
// then with dispatch, which sets that pick against the content. The contents are made by
// describe_mime from a MIME type, so no file is read and libmagic is not asked. Both tests are
// tables of rows, and a change to the recipes or to the order of checks in dispatch shows up as a
// row with another recipe or reason.
TEST(PickRecipe, FirstTwoCharactersAfterTheDotDecide) {
  // Two ways of matching stand side by side, both blind to case. The older recipes go by two
  // characters, so .TXZ is a text by its "TX", while .T is too short and .TZ differs in the
  // second. The others need the whole extension: .PNG matches, .PN and .PNGS do not. What matches
  // neither way, the empty extension included, gets the fallback entry.
  const struct {
    const char* extension;
    const char* recipe;
  } cases[] = {
      {".ADI", "add-in"},
      {".AD", "add-in"},
      {".adx", "add-in"},
      {".BMP", "bitmap"},
      {".bm", "bitmap"},
      {".GIF", "GIF"},
      {".Gi", "GIF"},
      {".HTM", "HTML"},
      {".HTML", "HTML"},
      {".HT", "HTML"},
      {".JPG", "JPEG"},
      {".JPEG", "JPEG"},
      {".TBL", "timetable"},
      {".TB", "timetable"},
      {".TXT", "text"},
      {".TX", "text"},
      {".TXZ", "text"},
      {".txt", "text"},
      {".T", "fallback"},
      {".A", "fallback"},
      {".", "fallback"},
      {"", "fallback"},
      {".DOC", "fallback"},
      {".TMP", "fallback"},
      {".AX", "fallback"},
      {".BX", "fallback"},
      {".GX", "fallback"},
      {".HX", "fallback"},
      {".JX", "fallback"},
      {".TZ", "fallback"},
      {".MON", "fallback"},
      {".TAR.GZ", "fallback"},
      // Today's formats by their whole extension; what only begins like one
      // keeps the fallback it always had.
      {".PNG", "PNG"},
      {".png", "PNG"},
      {".TIF", "TIFF"},
      {".TIFF", "TIFF"},
      {".WEBP", "WebP"},
      {".HEIC", "HEIF"},
      {".heif", "HEIF"},
      {".AVIF", "HEIF"},
      {".PDF", "PDF"},
      {".DOCX", "DOCX"},
      {".ODT", "ODT"},
      {".EPUB", "EPUB"},
      {".PN", "fallback"},
      {".PNGS", "fallback"},
      {".HEX", "fallback"},
      {".EPS", "fallback"},
      {".ODS", "fallback"},
      {".AVI", "fallback"},
      {".WEB", "fallback"},
      {".TI", "fallback"},
      // Markdown by its two whole extensions; what only begins like one is not.
      {".MD", "Markdown"},
      {".md", "Markdown"},
      {".markdown", "Markdown"},
      {".MDB", "fallback"},
      {".MD5", "fallback"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    EXPECT_EQ(pick_recipe(c.extension).name, c.recipe);
  }
}

// Rows with an empty recipe expect a skip, and their reason is the content's label, a comma and
// the cause, as skip() in dispatch.cc joins them.
TEST(Dispatch, ContentConfirmsOrOverrulesTheExtension) {
  // Many rows hang on the order of the checks in dispatch. A zip is an archive and so no document,
  // but .DOCX takes it because takes_container is asked first; .PDF with the same zip falls
  // through to "not a document". Unnamed bytes go to the JPEG recipe under .JPG, are refused as
  // "not a text" under .TXT, and under .BIN, which has only the fallback, are "not a document". A
  // Word file under .DOC is a document that no recipe takes, hence the different ending "not a
  // kind the kit converts".
  const struct {
    const char* extension;
    const char* mime;
    const char* recipe;  // empty: skipped
    const char* reason;
  } cases[] = {
      {".TXT", "text/plain", "text", ""},
      {".TXT", "inode/x-empty", "text", ""},
      {".TXT", "application/json", "text", ""},
      {".HTM", "text/html", "HTML", ""},
      {".HTM", "text/plain", "HTML", ""},
      {".TBL", "text/plain", "timetable", ""},
      {".JPG", "image/jpeg", "JPEG", ""},
      {".JPG", "application/octet-stream", "JPEG", ""},  // the converter checks it
      {".BMP", "image/x-ms-bmp", "bitmap", ""},
      {".GIF", "image/gif", "GIF", ""},
      {".MD", "text/plain", "Markdown", ""},
      {".MD", "image/png", "", "picture (PNG), not a Markdown text"},
      {".NOTES", "text/plain", "fallback", ""},
      {"", "text/x-shellscript", "fallback", ""},
      {"", "image/gif", "GIF", ""},
      {".PHOTO", "image/jpeg", "JPEG", ""},
      {".TXT", "application/octet-stream", "", "data (unknown kind), not a text"},
      {".JPG", "text/plain", "", "text, not a JPEG picture"},
      {".GIF", "image/png", "", "picture (PNG), not a GIF picture"},
      {".MP4", "video/mp4", "", "video (MP4), not a document"},
      {".TXT", "video/x-matroska", "", "video (MATROSKA), not a document"},
      {".MP3", "audio/mpeg", "", "audio (MPEG), not a document"},
      {".ZIP", "application/zip", "", "archive (ZIP), not a document"},
      {".ADI", "application/x-pie-executable", "", "executable (ELF), not a document"},
      {".TTF", "font/sfnt", "", "font (SFNT), not a document"},
      {".DB", "application/vnd.sqlite3", "", "database (SQLite), not a document"},
      {".BIN", "application/octet-stream", "", "data (unknown kind), not a document"},
      {".XLS", "application/vnd.ms-excel", "", "binary data (MS-EXCEL), not a document"},
      {".PNG", "image/png", "PNG", ""},
      {"", "image/png", "PNG", ""},
      {".SHOT", "image/webp", "WebP", ""},
      {".HEIC", "image/heic", "HEIF", ""},
      {".AVIF", "image/avif", "HEIF", ""},
      {".TIF", "image/tiff", "TIFF", ""},
      {".PDF", "application/pdf", "PDF", ""},
      {".DOCX", "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "DOCX", ""},
      {".ODT", "application/vnd.oasis.opendocument.text", "ODT", ""},
      {"", "application/epub+zip", "EPUB", ""},
      {".PNG", "application/octet-stream", "PNG", ""},  // IMGLODE checks it
      {".PDF", "text/plain", "", "text, not a PDF document"},
      // A zip is what these formats are written in; DOCTOX checks what it holds.
      {".DOCX", "application/zip", "DOCX", ""},
      {".odt", "application/zip", "ODT", ""},
      {".EPUB", "application/zip", "EPUB", ""},
      {"", "application/zip", "", "archive (ZIP), not a document"},
      {".DOC", "application/zip", "", "archive (ZIP), not a document"},
      {".PDF", "application/zip", "", "archive (ZIP), not a document"},
      {".DOCX", "application/gzip", "", "archive (GZIP), not a document"},
      {".DOCX", "video/mp4", "", "video (MP4), not a document"},
      {".DOC", "application/msword", "", "document (DOC), not a kind the kit converts"},
      {".DOC", "text/plain", "fallback", ""},
      {".AVI", "video/x-msvideo", "", "video (MSVIDEO), not a document"},
  };
  for (const auto& c : cases) {
    // The extension alone would not tell the failing row, since .TXT, .DOCX and others stand in
    // several rows with different types.
    SCOPED_TRACE(std::string(c.extension) + " " + c.mime);
    const Dispatch d = dispatch(c.extension, describe_mime(c.mime));
    // A null recipe means a skip and is compared as the empty name.
    EXPECT_EQ(d.recipe ? d.recipe->name : "", c.recipe);
    // This holds for taken rows too: take() sets the recipe only, so their reason must be empty.
    EXPECT_EQ(d.reason, c.reason);
  }
}

}  // namespace
}  // namespace batch
