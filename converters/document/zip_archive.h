// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive held in memory, read through libzip: the container of DOCX,
// ODT and EPUB documents.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct zip;

namespace conv {

// The largest member a document may hold; its size is checked before memory is
// taken for it, so a damaged or hostile archive that claims more costs nothing.
inline constexpr std::size_t kMaxZipMemberBytes = std::size_t{128} << 20;

// Whether the bytes begin as a zip archive does (a local file header).
bool looks_like_zip(std::string_view bytes);

class ZipArchive {
 public:
  // max_inflated: the most all reads together may inflate.
  explicit ZipArchive(std::size_t max_inflated) : max_inflated_(max_inflated) {}
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ~ZipArchive();

  // Opens the archive in `bytes`, which must outlive this object. False with
  // libzip's reason when the bytes are no zip archive or a damaged one.
  bool open(std::string_view bytes, std::string* error);

  // Whether a member of exactly that name is there.
  bool has(std::string_view name) const;

  // The whole member, checked against its CRC. False, with the reason, when it
  // is missing, encrypted, damaged, larger than kMaxZipMemberBytes, or would
  // take the archive's reads past max_inflated (checked before it is inflated).
  bool read(std::string_view name, std::string* contents, std::string* error) const;

  std::size_t max_inflated() const { return max_inflated_; }

 private:
  zip* archive_ = nullptr;
  std::size_t max_inflated_;
  // What the reads have inflated: counting them changes nothing of the archive.
  mutable std::size_t inflated_ = 0;
};

}  // namespace conv
