// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/document/zip_archive.h"

#include <zip.h>

#include "converters/document/document_text.h"

namespace conv {

// Reads the members of a zip archive in memory through libzip, after a cheap test of its first
// four bytes. open must succeed before has or read is called, since both use archive_ as it is.
// read checks a member's stated size against both limits before it allocates, and counts it in
// inflated_ only once it was read in full, so failed reads use up none of the allowance.
bool looks_like_zip(std::string_view bytes) { return bytes.substr(0, 4) == std::string_view("PK\3\4", 4); }

ZipArchive::~ZipArchive() {
  // Discarding closes the archive without trying to write anything back.
  if (archive_ != nullptr) zip_discard(archive_);
}

bool ZipArchive::open(std::string_view bytes, std::string* error) {
  zip_error_t zerror;
  zip_error_init(&zerror);
  // The 0 tells libzip not to free the buffer, which stays the caller's.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerror);
  if (source != nullptr) {
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror);
    // libzip takes over the source only when the open succeeds; otherwise it must be freed here.
    if (archive_ == nullptr) zip_source_free(source);
  }
  if (archive_ == nullptr) *error = std::string("damaged zip archive (") + zip_error_strerror(&zerror) + ")";
  zip_error_fini(&zerror);
  return archive_ != nullptr;
}

bool ZipArchive::has(std::string_view name) const {
  return zip_name_locate(archive_, std::string(name).c_str(), 0) >= 0;
}

bool ZipArchive::read(std::string_view name, std::string* contents, std::string* error) const {
  const std::string member(name);
  const zip_int64_t index = zip_name_locate(archive_, member.c_str(), 0);
  zip_stat_t stat;
  if (index < 0 || zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      (stat.valid & ZIP_STAT_SIZE) == 0) {
    *error = member + " is missing from the archive";
    return false;
  }
  if (stat.size > kMaxZipMemberBytes) {
    *error = member + " holds " + std::to_string(stat.size) + " bytes, more than the limit of " +
             std::to_string(kMaxZipMemberBytes);
    return false;
  }
  // inflated_ never passes max_inflated_, so the subtraction cannot wrap, as a sum could. With a
  // limit of 100 and 60 used, 40 more pass and 41 do not.
  if (stat.size > max_inflated_ - inflated_) {
    *error = member + " inflates to " + too_much_text(max_inflated_) + " with the members before it";
    return false;
  }
  zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) {
    *error = member + ": " + zip_strerror(archive_);
    return false;
  }
  contents->assign(stat.size, '\0');
  std::size_t done = 0;
  bool ok = true;
  // zip_fread may return less than asked, hence the loop; 0 or a negative count before the stated
  // size ends it as a failure.
  while (ok && done < contents->size()) {
    const zip_int64_t n = zip_fread(file, contents->data() + done, contents->size() - done);
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // Reading to the end is what lets libzip check the member's CRC.
  char extra;
  // A member that still yields a byte past its stated size fails here too.
  if (ok) ok = zip_fread(file, &extra, 1) == 0;
  if (!ok) *error = member + ": " + (done < contents->size() ? "cut short" : zip_file_strerror(file));
  zip_fclose(file);
  if (!ok) contents->clear();
  if (ok) inflated_ += stat.size;
  return ok;
}

}  // namespace conv
