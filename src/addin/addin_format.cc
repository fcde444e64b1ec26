// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/addin/addin_format.h"

#include <algorithm>
#include <cstdio>

#include "src/common/little_endian.h"
#include "src/addin/crc32.h"

namespace addin {
namespace {

using common::put_u16;
using common::put_u32;
using common::u16_at;
using common::u32_at;

// Builds add-in bytes from a title, viewer name and payload, and checks such bytes back into an
// AddIn. Both directions share one layout: 18 header bytes, title, viewer, payload, then a CRC-32
// of everything before it. encode_addin settles every size before it touches *out. verify_addin
// orders its checks so that each read is covered by an earlier one, and fills *addin only when all
// have passed. Viewer names are held to 0x21 to 0x7E, which shuts out spaces; an empty string
// passes that test, so both callers check for it separately.
bool printable_ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

}  // namespace

bool encode_addin(std::string_view title, std::string_view viewer, std::span<const std::uint8_t> payload,
                  std::vector<std::uint8_t>* out, std::string* error) {
  if (title.size() > kMaxTitle) {
    *error =
        "title of " + std::to_string(title.size()) + " bytes is longer than " + std::to_string(kMaxTitle);
    return false;
  }
  if (viewer.empty() || viewer.size() > kMaxViewer || !printable_ascii(viewer)) {
    *error = "viewer name \"" + std::string(viewer) + "\" is not a name";
    return false;
  }
  // The limit keeps the whole file's size within 32 bits. The subtraction cannot wrap, because the
  // checks above cap title and viewer at 65535 bytes each.
  if (payload.size() > 0xFFFFFFFFu - kFixedHeaderSize - kChecksumSize - title.size() - viewer.size()) {
    *error = "payload of " + std::to_string(payload.size()) + " bytes is too large";
    return false;
  }
  const std::size_t body = kFixedHeaderSize + title.size() + viewer.size() + payload.size();
  // The inputs must not be views into *out, since this overwrites or reallocates its storage.
  out->assign(body + kChecksumSize, 0);
  std::uint8_t* at = out->data();
  std::copy(std::begin(kMagic), std::end(kMagic), at);
  put_u16(at + 8, kVersion);
  put_u16(at + 10, static_cast<std::uint32_t>(title.size()));
  put_u16(at + 12, static_cast<std::uint32_t>(viewer.size()));
  put_u32(at + 14, static_cast<std::uint32_t>(payload.size()));
  // Each copy returns the end of what it wrote, so the order of these three lines is the file's
  // layout. With a 12-byte title, a 7-byte viewer and 300 payload bytes, at ends on 18 + 12 + 7 +
  // 300 = 337, which is body.
  at = std::copy(title.begin(), title.end(), at + kFixedHeaderSize);
  at = std::copy(viewer.begin(), viewer.end(), at);
  at = std::copy(payload.begin(), payload.end(), at);
  // Comes last because the checksum covers the header and its lengths as well as the data.
  put_u32(at, crc32({out->data(), body}));
  return true;
}

bool verify_addin(std::span<const std::uint8_t> bytes, AddIn* addin, std::string* error) {
  // The size test has to come first: it keeps the magic comparison and the fixed header reads
  // below inside the buffer. The smallest file that passes is 22 bytes.
  if (bytes.size() < kFixedHeaderSize + kChecksumSize ||
      !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) {
    *error = "not an add-in (no add-in magic)";
    return false;
  }
  const std::uint32_t version = u16_at(bytes, 8);
  if (version != kVersion) {
    *error = "add-in format version " + std::to_string(version) + " is not known (this kit reads " +
             std::to_string(kVersion) + ")";
    return false;
  }
  // Held in 64 bits so that a payload length near 0xFFFFFFFF cannot wrap the sum and match a short
  // file. Once the sum equals the real size, the offsets used below are in range.
  const std::uint64_t title_size = u16_at(bytes, 10);
  const std::uint64_t viewer_size = u16_at(bytes, 12);
  const std::uint64_t payload_size = u32_at(bytes, 14);
  const std::uint64_t expected = kFixedHeaderSize + title_size + viewer_size + payload_size + kChecksumSize;
  if (expected != bytes.size()) {
    *error =
        "add-in is " + std::to_string(bytes.size()) + " bytes, its header says " + std::to_string(expected);
    return false;
  }
  const std::size_t checked = bytes.size() - kChecksumSize;
  const std::uint32_t stored = u32_at(bytes, checked);
  const std::uint32_t computed = crc32(bytes.first(checked));
  if (stored != computed) {
    char text[80];
    std::snprintf(text, sizeof text, "checksum mismatch (stored %08x, computed %08x)", stored, computed);
    *error = text;
    return false;
  }
  const auto* title = reinterpret_cast<const char*>(bytes.data() + kFixedHeaderSize);
  std::string viewer(title + title_size, viewer_size);
  if (viewer.empty() || !printable_ascii(viewer)) {
    *error = "add-in names no viewer";
    return false;
  }
  addin->version = static_cast<std::uint16_t>(version);
  addin->title.assign(title, title_size);
  addin->viewer = std::move(viewer);
  // A view, not a copy: the caller must keep bytes alive and unchanged for as long as it uses the
  // payload.
  addin->payload = bytes.subspan(kFixedHeaderSize + title_size + viewer_size, payload_size);
  addin->checksum = stored;
  return true;
}

}  // namespace addin
