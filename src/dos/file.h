// Files of the host personality: every open, create, delete and rename of the kit
// goes through here, so that DOS names find their host files case-blind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dos {

enum class OpenMode {
  read,        // existing file, read only
  read_write,  // existing file, read and write
  create,      // create or truncate, write only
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
  // All n bytes, or false with errno set.
  bool write_all(const void* bytes, std::size_t n);
  bool seek(std::int64_t offset);
  std::int64_t length() const;  // -1 on error
  // Closes now and reports a failed close (a full disk shows only here).
  bool close();

 private:
  int fd_ = -1;
};

// Each returns false and sets *error to one readable line ("NAME: reason") on
// failure.
bool open_file(std::string_view dos_path, OpenMode mode, File* file, std::string* error);
bool delete_file(std::string_view dos_path, std::string* error);
// Renames within the file system; never replaces an existing target.
bool rename_file(std::string_view from, std::string_view to, std::string* error);
bool file_length(std::string_view dos_path, std::int64_t* length, std::string* error);
bool file_exists(std::string_view dos_path);
bool is_directory(std::string_view dos_path);

}  // namespace dos
