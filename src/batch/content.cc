// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/content.h"

#include "src/dos/ascii_case.h"

namespace batch {
namespace {

// One row of the lookup table that describe_mime walks from the top. The views point at string
// literals, so a row owns nothing and stays valid for the whole run.
struct Known {
  std::string_view pattern;  // a MIME type, or a top-level type ending in "/"
  ContentKind kind;
  // Must not contain " (", because Content::kind_word cuts the label there to get this word back.
  // A plain space is fine, as in "binary data".
  std::string_view word;    // first word of the label
  // In a text row, empty means no format at all: the label stays the bare word.
  std::string_view format;  // the label's format; empty: made from the subtype
};

// The first entry that matches decides, so exact types come before their
// top-level type. Text types outside "text/" are text too: the fallback recipe
// reads them as text.
constexpr Known kKnown[] = {
    {"inode/x-empty", ContentKind::text, "text", "empty"},
    {"application/json", ContentKind::text, "text", ""},
    {"application/xml", ContentKind::text, "text", ""},
    {"application/javascript", ContentKind::text, "text", ""},
    {"application/x-subrip", ContentKind::text, "text", ""},
    {"image/svg+xml", ContentKind::text, "text", ""},
    {"message/", ContentKind::text, "text", ""},
    {"text/", ContentKind::text, "text", ""},
    {"image/", ContentKind::picture, "picture", ""},
    {"application/pdf", ContentKind::document, "document", "PDF"},
    {"application/epub+zip", ContentKind::document, "document", "EPUB"},
    {"application/vnd.openxmlformats-officedocument.wordprocessingml.document", ContentKind::document,
     "document", "DOCX"},
    {"application/vnd.oasis.opendocument.text", ContentKind::document, "document", "ODT"},
    {"application/msword", ContentKind::document, "document", "DOC"},
    {"application/rtf", ContentKind::document, "document", "RTF"},
    {"video/", ContentKind::non_document, "video", ""},
    {"audio/", ContentKind::non_document, "audio", ""},
    {"font/", ContentKind::non_document, "font", ""},
    {"application/font-sfnt", ContentKind::non_document, "font", "SFNT"},
    {"application/vnd.ms-fontobject", ContentKind::non_document, "font", "EOT"},
    {"application/vnd.ms-opentype", ContentKind::non_document, "font", "OTF"},
    {"application/zip", ContentKind::non_document, "archive", "ZIP"},
    {"application/x-tar", ContentKind::non_document, "archive", "TAR"},
    {"application/gzip", ContentKind::non_document, "archive", "GZIP"},
    {"application/x-gzip", ContentKind::non_document, "archive", "GZIP"},
    {"application/x-bzip2", ContentKind::non_document, "archive", "BZIP2"},
    {"application/x-xz", ContentKind::non_document, "archive", "XZ"},
    {"application/zstd", ContentKind::non_document, "archive", "ZSTD"},
    {"application/x-7z-compressed", ContentKind::non_document, "archive", "7-ZIP"},
    {"application/x-rar", ContentKind::non_document, "archive", "RAR"},
    {"application/vnd.rar", ContentKind::non_document, "archive", "RAR"},
    {"application/x-archive", ContentKind::non_document, "archive", "AR"},
    {"application/x-iso9660-image", ContentKind::non_document, "archive", "ISO 9660"},
    {"application/vnd.debian.binary-package", ContentKind::non_document, "archive", "DEB"},
    {"application/x-rpm", ContentKind::non_document, "archive", "RPM"},
    {"application/x-executable", ContentKind::non_document, "executable", "ELF"},
    {"application/x-pie-executable", ContentKind::non_document, "executable", "ELF"},
    {"application/x-sharedlib", ContentKind::non_document, "executable", "ELF library"},
    {"application/x-object", ContentKind::non_document, "executable", "ELF object"},
    {"application/x-dosexec", ContentKind::non_document, "executable", "DOS/Windows"},
    {"application/x-mach-binary", ContentKind::non_document, "executable", "Mach-O"},
    {"application/java-archive", ContentKind::non_document, "executable", "JAR"},
    {"application/x-sqlite3", ContentKind::non_document, "database", "SQLite"},
    {"application/vnd.sqlite3", ContentKind::non_document, "database", "SQLite"},
    {"application/octet-stream", ContentKind::unknown, "data", "unknown kind"},
    {"application/", ContentKind::non_document, "binary data", ""},
};

// "x-matroska" gives "MATROSKA", "vnd.ms-excel" "MS-EXCEL", "svg+xml" "SVG".
std::string format_from_subtype(std::string_view subtype) {
  // Each prefix is tried once, in this order, so "x-vnd.foo" loses both, while "vnd.x-foo" loses
  // only "vnd." and gives "X-FOO".
  for (std::string_view prefix : {"x-", "vnd."}) {
    if (subtype.substr(0, prefix.size()) == prefix) subtype.remove_prefix(prefix.size());
  }
  // Without a "+", find gives npos and substr keeps the whole subtype. A subtype that starts with
  // "+" comes out empty, which the caller allows for.
  subtype = subtype.substr(0, subtype.find('+'));
  return dos::ascii_upper(subtype);
}

}  // namespace

// The comparison is case-sensitive. An empty pattern matches only an empty type; it is tested
// first because back() on an empty view is undefined.
bool mime_matches(std::string_view mime, std::string_view pattern) {
  // substr stops at the end of a shorter type, so "text" is compared whole with "text/" and does
  // not match.
  if (!pattern.empty() && pattern.back() == '/') return mime.substr(0, pattern.size()) == pattern;
  return mime == pattern;
}

// Takes kind and label from the first matching row: "video/mp4; charset=binary" is cut to
// "video/mp4", meets "video/" and becomes non_document, "video (MP4)". The flags shift_jis and
// reads_as_text keep their default of false.
Content describe_mime(std::string_view mime) {
  // With no ";" the whole string stays. Spaces left before the ";" must go too, or an exact
  // pattern would no longer match.
  mime = mime.substr(0, mime.find(';'));
  while (!mime.empty() && mime.back() == ' ') mime.remove_suffix(1);
  Content content;
  // libmagic writes MIME types in lower case, as the patterns are.
  content.mime = std::string(mime);
  for (const Known& k : kKnown) {
    if (!mime_matches(content.mime, k.pattern)) continue;
    content.kind = k.kind;
    content.label = k.word;
    // Plain text needs no format, so "text/html" is just "text". An empty file has one in its row
    // and goes on to become "text (empty)".
    if (k.kind == ContentKind::text && k.format.empty()) return content;
    const std::size_t slash = content.mime.find('/');
    // The row's own format wins over the subtype. "application/vnd.ms-excel" reaches the last row,
    // which has none, and becomes "binary data (MS-EXCEL)".
    const std::string format =
        k.format.empty()
            ? format_from_subtype(
                  std::string_view(content.mime).substr(slash == std::string::npos ? 0 : slash + 1))
            : std::string(k.format);
    // Nothing after the slash gives an empty format, and the label then stays without brackets.
    if (!format.empty()) content.label += " (" + format + ")";
    return content;
  }
  // No row matched, as for "inode/directory": the kind keeps its default, unknown, and the label
  // shows the full type.
  content.label = "data (" + content.mime + ")";
  return content;
}

// A label without " (" is returned whole, since substr then takes npos as its length.
std::string Content::kind_word() const { return label.substr(0, label.find(" (")); }

}  // namespace batch
