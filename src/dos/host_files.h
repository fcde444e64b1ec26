// SPDX-License-Identifier: GPL-3.0-or-later
// What a program that keeps a record of the user's documents needs of the host
// beyond the DOS personality: absolute paths, modification times, whole
// folder trees of its own to remove, and its standard error sent into a file
// while the programs it starts run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dos {

// The host path made absolute against the current directory, "." and ".."
// taken out as written (links are not followed), no trailing "/".
std::string absolute_host_path(std::string_view host_path);

// A file's size and time of last modification (ns since 1970), the link
// followed. False with *error ("PATH: reason") when there is no such file.
bool file_size_and_mtime(std::string_view host_path, std::int64_t* size, std::int64_t* mtime_ns,
                         std::string* error);

// Removes the folder with everything in it, links as links (never what they
// lead to). False with *error when something could not be removed.
bool remove_tree(std::string_view host_path, std::string* error);

// Makes a new folder of this user's alone (0700) in `parent`, named `prefix`
// and six characters no other has; *path receives its host path. False with
// *error when it cannot be made.
bool make_unique_folder(const std::string& parent, std::string_view prefix, std::string* path,
                        std::string* error);

// A second name for the file, on the same file system (a hard link). False
// with *error when the file system cannot give one.
bool hard_link(const std::string& from, const std::string& to, std::string* error);

// Makes the folder and those above it that are missing (0700). False with
// *error when one cannot be made.
bool make_folders(std::string_view host_path, std::string* error);

// While it lives, this process's standard error (and that of the programs it
// starts) goes into the file at the host path, made anew; afterwards it goes
// where it went before.
class StandardErrorToFile {
 public:
  explicit StandardErrorToFile(const std::string& host_path);
  ~StandardErrorToFile();
  StandardErrorToFile(const StandardErrorToFile&) = delete;
  StandardErrorToFile& operator=(const StandardErrorToFile&) = delete;
  bool ok() const { return saved_ >= 0; }

 private:
  int saved_ = -1;
};

// While it lives, this process works in the folder at the host path; the
// folder it worked in before is its current one again afterwards.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& host_path);
  ~CurrentFolder();
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;
  // False when the folder could not be entered; *error then says why.
  bool entered(std::string* error) const;

 private:
  int saved_ = -1;
  bool entered_ = false;
  std::string error_;
};

// Whether a process holds a lock on the file (a serial port is held so by the
// program using it): the locks the host lists in `locks_file` (/proc/locks),
// by the file's device and inode.
bool file_locked(std::string_view host_path, std::string_view locks_file = "/proc/locks");

}  // namespace dos
