// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "src/dos/ascii_case.h"
#include "src/dos/directory_stream.h"
#include "src/dos/folder_names.h"
#include "src/dos/path.h"

namespace dos {
namespace {

bool fail(std::string_view name, std::string* error) {
  *error = std::string(name) + ": " + std::strerror(errno);
  return false;
}

std::string host_path(std::string_view dos_path) {
  return is_null_device(dos_path) ? std::string("/dev/null") : resolve(dos_path);
}

// Renames without ever replacing an existing target, atomically where the host
// offers it.
int rename_no_replace(const char* from, const char* to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  struct stat st;
  if (lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from, to);
}

}  // namespace

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

std::ptrdiff_t File::read(void* buffer, std::size_t n) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, n);
    if (got >= 0 || errno != EINTR) return got;
  }
}

std::ptrdiff_t File::read_full(void* buffer, std::size_t n) {
  char* bytes = static_cast<char*>(buffer);
  std::size_t got = 0;
  while (got < n) {
    const std::ptrdiff_t r = read(bytes + got, n - got);
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<std::size_t>(r);
  }
  return static_cast<std::ptrdiff_t>(got);
}

bool File::write_all(const void* bytes, std::size_t n) {
  const char* p = static_cast<const char*>(bytes);
  while (n > 0) {
    const ssize_t put = ::write(fd_, p, n);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

bool File::seek(std::int64_t offset) {
  return lseek(fd_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

std::int64_t File::position() const { return lseek(fd_, 0, SEEK_CUR); }

bool File::is_regular() const {
  struct stat st;
  return fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t File::length() const {
  struct stat st;
  if (fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool File::permissions(unsigned* mode) const {
  struct stat st;
  if (fstat(fd_, &st) != 0) return false;
  *mode = static_cast<unsigned>(st.st_mode & 07777);
  return true;
}

bool File::set_permissions(unsigned mode) {
  struct stat st;
  if (fstat(fd_, &st) != 0) return false;
  // A device's bits belong to the device, not to what is written to it.
  if (!S_ISREG(st.st_mode)) return true;
  return fchmod(fd_, static_cast<mode_t>(mode)) == 0;
}

bool File::close() {
  const int fd = std::exchange(fd_, -1);
  // After a failed close(2) the descriptor is gone on every POSIX host, so it is
  // never retried.
  return fd < 0 || ::close(fd) == 0;
}

bool is_null_device(std::string_view dos_path) {
  if (dos_path.size() == 4 && dos_path.back() == ':') dos_path.remove_suffix(1);
  return same_ignoring_case(dos_path, "NUL");
}

namespace {

// A file opened for reading must be one on disk. A named pipe put in a
// document's place would hold the open, and every read after it, until a
// writer came, for ever; a device would be read for ever or answer on a
// whim. So the open does not wait, the descriptor itself is asked what it
// is (the name may have changed since any earlier look), and then reads wait
// again as usual. The null device reads as empty, which a "<NUL" relies on.
bool check_readable(std::string_view dos_path, int fd, std::string* error) {
  struct stat st;
  if (fstat(fd, &st) != 0) return fail(dos_path, error);
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return fail(dos_path, error);
  }
  if (!S_ISREG(st.st_mode) && !is_null_device(dos_path)) {
    *error = std::string(dos_path) + ": not a regular file";
    return false;
  }
  const int status = fcntl(fd, F_GETFL);
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) return fail(dos_path, error);
  return true;
}

}  // namespace

bool open_file(std::string_view dos_path, OpenMode mode, File* file, std::string* error) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::read:
      flags |= O_RDONLY | O_NONBLOCK;
      break;
    case OpenMode::read_write:
      flags |= O_RDWR | O_NONBLOCK;
      break;
    // A link in the name's place is never followed to create or cut its target.
    case OpenMode::create:
      flags |= O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW;
      break;
    case OpenMode::append:
      flags |= O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW;
      break;
  }
  std::string host = host_path(dos_path);
  // The null device is asked about first: for a ">NUL" the folder is not listed.
  if ((flags & O_CREAT) && !is_null_device(dos_path) && !file_exists(dos_path)) {
    host = creation_path(dos_path);
  }
  int fd;
  do {
    fd = ::open(host.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return fail(dos_path, error);
  if (flags & O_CREAT) note_entry_made(host);
  File opened(fd);
  if ((flags & O_NONBLOCK) && !check_readable(dos_path, fd, error)) return false;
  *file = std::move(opened);
  return true;
}

bool delete_file(std::string_view dos_path, std::string* error) {
  const std::string host = resolve(dos_path);
  if (unlink(host.c_str()) != 0) return fail(dos_path, error);
  note_entry_removed(host);
  return true;
}

bool rename_file(std::string_view from, std::string_view to, std::string* error) {
  const std::string host_from = resolve(from);
  struct stat st;
  if (lstat(host_from.c_str(), &st) != 0) return fail(from, error);
  const std::string host_to = creation_path(to);
  // A new name is looked for once: where nothing lies there is nothing to
  // compare with the source or to refuse.
  const bool to_there = anything_at(to);
  // A target that differs from the source only in case is the source itself on
  // disk: the rename then just changes the case of its name.
  if (to_there && same_file(from, to)) {
    if (rename(host_from.c_str(), host_to.c_str()) != 0) return fail(from, error);
    note_entry_removed(host_from);
    note_entry_made(host_to);
    return true;
  }
  if (to_there && (file_exists(to) || is_directory(to))) {
    errno = EEXIST;
    return fail(to, error);
  }
  if (rename_no_replace(host_from.c_str(), host_to.c_str()) != 0) {
    return fail(errno == EEXIST ? to : from, error);
  }
  note_entry_removed(host_from);
  note_entry_made(host_to);
  return true;
}

bool open_temporary_file(File* file, std::string* error) {
  const char* tmp = std::getenv("TMPDIR");
  const std::string dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = dir + "/kit-XXXXXX";
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) unlink(name.c_str());
  }
  if (fd < 0) {
    *error = dir + ": cannot make a temporary file: " + std::strerror(errno);
    return false;
  }
  *file = File(fd);
  return true;
}

namespace {

template <typename Bytes>
bool append_to_end(File* file, Bytes* contents) {
  char buffer[1 << 16];
  for (;;) {
    const std::ptrdiff_t got = file->read(buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) return true;
    contents->insert(contents->end(), buffer, buffer + got);
  }
}

template <typename Bytes>
bool read_whole(std::string_view dos_path, Bytes* contents, std::string* error) {
  File file;
  if (!open_file(dos_path, OpenMode::read, &file, error)) return false;
  contents->clear();
  return append_to_end(&file, contents) || fail(dos_path, error);
}

}  // namespace

bool read_to_end(File* file, std::string* contents) {
  contents->clear();
  return append_to_end(file, contents);
}

bool read_file(std::string_view dos_path, std::string* contents, std::string* error) {
  return read_whole(dos_path, contents, error);
}

bool read_file(std::string_view dos_path, std::vector<std::uint8_t>* contents, std::string* error) {
  return read_whole(dos_path, contents, error);
}

bool write_file(std::string_view dos_path, std::string_view contents, std::string* error) {
  ReplacementFile out;
  if (!out.open(dos_path, error)) return false;
  if (!out.file().write_all(contents.data(), contents.size())) return fail(dos_path, error);
  return out.commit(error);
}

bool write_file(std::string_view dos_path, std::span<const std::uint8_t> contents, std::string* error) {
  return write_file(dos_path,
                    std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()), error);
}

bool file_length(std::string_view dos_path, std::int64_t* length, std::string* error) {
  struct stat st;
  if (stat(host_path(dos_path).c_str(), &st) != 0) return fail(dos_path, error);
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return fail(dos_path, error);
  }
  *length = st.st_size;
  return true;
}

bool anything_at(std::string_view dos_path) {
  struct stat st;
  return lstat(resolve(dos_path).c_str(), &st) == 0;
}

bool anything_at_host_path(std::string_view host_path) {
  struct stat st;
  return lstat(std::string(host_path).c_str(), &st) == 0;
}

bool exists(std::string_view dos_path) {
  struct stat st;
  return stat(resolve(dos_path).c_str(), &st) == 0;
}

bool is_link(std::string_view dos_path) {
  struct stat st;
  return lstat(resolve(dos_path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool file_exists(std::string_view dos_path) {
  struct stat st;
  return stat(resolve(dos_path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool is_directory(std::string_view dos_path) {
  struct stat st;
  return stat(resolve(dos_path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool same_file(std::string_view a, std::string_view b) {
  FileIdentity ia, ib;
  return file_identity(a, &ia) && file_identity(b, &ib) && ia == ib;
}

bool file_identity(std::string_view dos_path, FileIdentity* identity) {
  struct stat st;
  if (stat(resolve(dos_path).c_str(), &st) != 0) return false;
  identity->device = static_cast<std::uint64_t>(st.st_dev);
  identity->inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool file_versions(std::string_view dos_dir, std::string_view suffix, std::vector<VersionedFile>* files,
                   std::string* error) {
  DirectoryStream dir(resolve(dos_dir).c_str());
  if (!dir.is_open()) return fail(dos_dir.empty() ? "." : dos_dir, error);
  files->clear();
  while (const dirent* entry = dir.next()) {
    const std::string_view name(entry->d_name);
    if (name.front() == '.' || name.size() < suffix.size() ||
        !same_ignoring_case(name.substr(name.size() - suffix.size()), suffix)) {
      continue;
    }
    // Looked up within the listed folder: one short lookup a file.
    struct stat st;
    if (fstatat(dir.fd(), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    VersionedFile file;
    file.name = std::string(name);
    file.version.identity.device = static_cast<std::uint64_t>(st.st_dev);
    file.version.identity.inode = static_cast<std::uint64_t>(st.st_ino);
    file.version.size = static_cast<std::int64_t>(st.st_size);
    file.version.changed_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    files->push_back(std::move(file));
  }
  std::sort(files->begin(), files->end(),
            [](const VersionedFile& a, const VersionedFile& b) { return a.name < b.name; });
  return true;
}

ReplacementFile::~ReplacementFile() {
  if (!host_temp_.empty()) {
    file_.close();
    unlink(host_temp_.c_str());
    note_entry_removed(host_temp_);
  }
}

bool ReplacementFile::open(std::string_view dos_target, std::string* error) {
  target_ = std::string(dos_target);
  // The null device swallows the output: there is no file to replace, and no
  // temporary to make beside it.
  if (is_null_device(dos_target)) return open_file(dos_target, OpenMode::create, &file_, error);
  host_target_ = anything_at(dos_target) ? resolve(dos_target) : creation_path(dos_target);
  // A device or a pipe (a terminal, /dev/stderr) takes the output itself.
  struct stat present;
  if (lstat(host_target_.c_str(), &present) == 0 &&
      (S_ISCHR(present.st_mode) || S_ISFIFO(present.st_mode) || S_ISSOCK(present.st_mode))) {
    return open_file(dos_target, OpenMode::create, &file_, error);
  }
  // A file that is replaced keeps its permission bits (a read-only or
  // executable file stays so); set-id bits do not survive new contents, as with
  // a write into the file itself.
  struct stat replaced;
  const bool replaces = stat(host_target_.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
  const std::size_t slash = host_target_.rfind('/');
  const std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
  // A leading dot hides the temporary from directory listings and expansion.
  const std::string stem = host_target_.substr(0, name_at) + "." + host_target_.substr(name_at) + ".~" +
                           std::to_string(getpid()) + "-";
  for (int attempt = 0;; ++attempt) {
    std::string candidate = stem + std::to_string(attempt);
    // Made and registered as one step: a signal between them would leave it.
    const SignalsHeld held;
    int fd;
    do {
      fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
      note_entry_made(candidate);
      file_ = File(fd);
      host_temp_ = std::move(candidate);
      temp_entry_ = RemoveOnSignal(host_temp_, RemoveOnSignal::Kind::file);
      // On failure the destructor removes the temporary.
      if (replaces && !file_.set_permissions(replaced.st_mode & 0777)) return fail(target_, error);
      return true;
    }
    if (errno != EEXIST) return fail(target_, error);
  }
}

bool ReplacementFile::commit(std::string* error) {
  if (!file_.close()) return fail(target_, error);
  if (host_temp_.empty()) return true;  // the null device
  if (rename(host_temp_.c_str(), host_target_.c_str()) != 0) return fail(target_, error);
  note_entry_removed(host_temp_);
  note_entry_made(host_target_);
  host_temp_.clear();
  temp_entry_ = RemoveOnSignal();
  return true;
}

}  // namespace dos
