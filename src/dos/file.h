// SPDX-License-Identifier: GPL-3.0-or-later
// Files of the host personality: every open, create, delete and rename of the kit
// goes through here, so that DOS names find their host files case-blind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/dos/signal_cleanup.h"

namespace dos {

enum class OpenMode {
  // The two modes that read take only a regular file (or the null device):
  // anything else, a named pipe among them, is refused at once with "NAME:
  // not a regular file", a folder with "NAME: Is a directory".
  read,        // existing file, read only
  read_write,  // existing file, read and write
  create,      // create or truncate, write only
  append,      // create or extend, write only, every write at the end
};

// An open file; closes itself. Reads and writes retry EINTR and move whole runs.
class File {
 public:
  File() = default;
  explicit File(int fd) : fd_(fd) {}
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Up to n bytes; 0 at end of file, -1 on error (errno set).
  std::ptrdiff_t read(void* buffer, std::size_t n);
  // n bytes, or fewer only where the file ends; -1 on error (errno set).
  std::ptrdiff_t read_full(void* buffer, std::size_t n);
  // All n bytes, or false with errno set.
  bool write_all(const void* bytes, std::size_t n);
  bool seek(std::int64_t offset);
  std::int64_t position() const;  // -1 on error
  std::int64_t length() const;    // -1 on error
  // A regular file on disk, which can be read again (not a pipe or a terminal).
  bool is_regular() const;
  // The permission bits (rwx for user, group and others, with set-id and sticky).
  bool permissions(unsigned* mode) const;
  // Changes nothing on a device (the null device, a terminal).
  bool set_permissions(unsigned mode);
  // Closes now and reports a failed close (a full disk shows only here).
  bool close();

 private:
  int fd_ = -1;
};

// "NUL" (in any case, with or without a colon) names the device that swallows
// what is written and reads as empty, wherever a file name is taken.
bool is_null_device(std::string_view dos_path);

// Each returns false and sets *error to one readable line ("NAME: reason") on
// failure.
bool open_file(std::string_view dos_path, OpenMode mode, File* file, std::string* error);
bool delete_file(std::string_view dos_path, std::string* error);
// Renames within the file system; never replaces an existing target.
bool rename_file(std::string_view from, std::string_view to, std::string* error);
bool file_length(std::string_view dos_path, std::int64_t* length, std::string* error);
// A file of no name for a program's own scratch data, in $TMPDIR (else /tmp);
// it goes when closed.
bool open_temporary_file(File* file, std::string* error);
// The rest of an open file, read to its end (a host's list under /proc has no
// length to read it by); false with errno set when a read fails, *contents
// then holding what was read before.
bool read_to_end(File* file, std::string* contents);
// The whole contents of a file.
bool read_file(std::string_view dos_path, std::string* contents, std::string* error);
bool read_file(std::string_view dos_path, std::vector<std::uint8_t>* contents, std::string* error);
// Writes a whole file through a ReplacementFile: the target holds either its old
// contents or all of the new ones.
bool write_file(std::string_view dos_path, std::string_view contents, std::string* error);
bool write_file(std::string_view dos_path, std::span<const std::uint8_t> contents, std::string* error);

// True when anything at all lies under that name (found case-blind): a file, a
// folder, a device, or a link, dangling or not. A name is free for a new file
// of the kit's only when this is false.
bool anything_at(std::string_view dos_path);
// The same for exactly that host path, with no case-blind lookup: whether a
// file recorded by its host path is still there.
bool anything_at_host_path(std::string_view host_path);

// True when something lies where the name leads, through links: false for a
// dangling link.
bool exists(std::string_view dos_path);
// True when the name itself is a symbolic link, dangling or not.
bool is_link(std::string_view dos_path);
// True when an entry of that name exists and is not a directory.
bool file_exists(std::string_view dos_path);
bool is_directory(std::string_view dos_path);
// True when both paths name the same file on disk (through links and case).
bool same_file(std::string_view a, std::string_view b);

// What tells one file on disk from another, whatever the path to it.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
bool file_identity(std::string_view dos_path, FileIdentity* identity);

// What changes when a file is written again or replaced: its identity, size
// and time of last change.
struct FileVersion {
  FileIdentity identity;
  std::int64_t size = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const FileVersion&) const = default;
};
// A file of a folder, by the name it is stored under, and its version.
struct VersionedFile {
  std::string name;
  FileVersion version;
};
// The files of the folder (found case-blind) whose names end in `suffix`, in
// any case: regular files, a link counting as what it leads to; hidden
// entries left out; in byte order of their names. False with *error when the
// folder cannot be listed.
bool file_versions(std::string_view dos_dir, std::string_view suffix, std::vector<VersionedFile>* files,
                   std::string* error);

// A file written under a hidden temporary name beside its target, which takes
// the target's place (replacing it) only on commit. Until then the target is
// untouched, so a failed write never leaves a partial file under the target's
// name; a ReplacementFile destroyed uncommitted removes its temporary. A file
// that is replaced keeps its permission bits (not its set-id bits); a link in
// the target's place is replaced, never written through. The temporary is
// removed if a signal ends the process (signal_cleanup.h). On the null device,
// another device or a pipe it writes straight there.
class ReplacementFile {
 public:
  ReplacementFile() = default;
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  ~ReplacementFile();

  bool open(std::string_view dos_target, std::string* error);
  File& file() { return file_; }
  // Closes the file and renames it onto the target.
  bool commit(std::string* error);

 private:
  File file_;
  std::string target_;     // the target as given, for messages
  std::string host_temp_;  // empty once committed or removed
  std::string host_target_;
  RemoveOnSignal temp_entry_;
};

}  // namespace dos
