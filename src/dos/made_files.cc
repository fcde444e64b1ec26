// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/made_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "src/dos/path.h"

namespace dos {
// Records finished files in a shared text list, reads that list back and checks whether a file has
// changed since. A record is one line: device, inode, size, modification time in nanoseconds, then
// the host path, split by single spaces; writer and reader must agree on that order. Recording and
// the later check both take the version through host_file_version, so they compare like with like.
bool host_file_version(const std::string& host_path, FileVersion* version) {
  struct stat st;
  if (lstat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  version->identity.device = static_cast<std::uint64_t>(st.st_dev);
  version->identity.inode = static_cast<std::uint64_t>(st.st_ino);
  version->size = static_cast<std::int64_t>(st.st_size);
  // The cast comes before the multiplication, so the product is formed in 64 bits; 5 s and 7 ns
  // give 5000000007.
  version->changed_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

std::string after_current_folder(std::string host_path) {
  if (!host_path.empty() && host_path.front() == '/') return host_path;
  // Given a null buffer, getcwd allocates one itself, which has to be freed once it is copied.
  char* cwd = getcwd(nullptr, 0);
  if (cwd == nullptr) return host_path;
  std::string path(cwd);
  std::free(cwd);
  // In /work, "./A.adi" and "A.adi" both become "/work/A.adi".
  if (host_path.rfind("./", 0) == 0) host_path.erase(0, 2);
  return path + "/" + host_path;
}

bool file_version(std::string_view dos_path, FileVersion* version) {
  return host_file_version(resolve(dos_path), version);
}

bool record_made_file(std::string_view dos_path, std::string* error) {
  const char* list = std::getenv(kMadeFilesVariable);
  if (list == nullptr || *list == '\0') return true;
  const std::string host = after_current_folder(resolve(dos_path));
  FileVersion v;
  if (!host_file_version(host, &v)) {
    *error = std::string(dos_path) + ": " + std::strerror(errno == 0 ? ENOENT : errno);
    return false;
  }
  // A line end in the name would split its line; no such name reaches a command.
  if (host.find('\n') != std::string::npos) {
    *error = std::string(dos_path) + ": cannot record a name holding a line end";
    return false;
  }
  // The path goes last because it may hold spaces: the reader takes four numbers and then all the
  // rest of the line.
  const std::string line = std::to_string(v.identity.device) + " " + std::to_string(v.identity.inode) + " " +
                           std::to_string(v.size) + " " + std::to_string(v.changed_ns) + " " + host + "\n";
  File file;
  // One write of one line at the end: lines of programs that append at once
  // never mix.
  if (!open_file(list, OpenMode::append, &file, error)) return false;
  // A failed close counts as a failed record too, since a write error may show only then.
  if (!file.write_all(line.data(), line.size()) || !file.close()) {
    *error = std::string(list) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

bool read_made_files(std::string_view list, std::vector<MadeFile>* files, std::string* error) {
  files->clear();
  if (!anything_at(list)) return true;
  std::string text;
  if (!read_file(list, &text, error)) return false;
  // A last line without its line end was cut short by a program that was
  // killed while it wrote it.
  text.erase(text.find_last_of('\n') == std::string::npos ? 0 : text.find_last_of('\n') + 1);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    MadeFile made;
    // The get() takes exactly one space, so a path that itself begins with a space keeps it. A
    // line that does not parse is passed over and does not fail the read.
    if (!(fields >> made.version.identity.device >> made.version.identity.inode >> made.version.size >>
          made.version.changed_ns) ||
        fields.get() != ' ') {
      continue;
    }
    std::getline(fields, made.host_path);
    if (made.host_path.empty()) continue;
    bool known = false;
    // Lines for A, B and A again give A, B: the later version replaces the earlier one in place.
    for (MadeFile& f : *files) {
      if (f.host_path == made.host_path) {
        f.version = made.version;
        known = true;
      }
    }
    if (!known) files->push_back(std::move(made));
  }
  return true;
}

bool still_as_made(const MadeFile& file) {
  FileVersion now;
  return host_file_version(file.host_path, &now) && now == file.version;
}

}  // namespace dos
