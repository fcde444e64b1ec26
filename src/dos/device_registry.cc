// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/device_registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "src/dos/ascii_case.h"
#include "src/dos/file.h"

namespace dos {
namespace {

constexpr std::string_view kHeader = "# VESKAN kit device registry, format 1\n";

std::string system_error(std::string_view path) { return std::string(path) + ": " + std::strerror(errno); }

// A field may hold anything but the separators of the format.
bool plain_field(std::string_view field) {
  return !field.empty() && std::none_of(field.begin(), field.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

// open(2) by host path (the registry's paths are the host's, not DOS names),
// again when a signal broke it off.
File open_host_file(const std::string& path, int flags) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  return File(fd);
}

// Holds the registry's lock file locked (shared for reading, exclusive for a
// change) while it lives. The lock lives beside the registry, not on it, since
// every change replaces the registry file itself.
class RegistryLock {
 public:
  RegistryLock(const std::string& registry, bool exclusive, bool create_directory) {
    if (create_directory && !make_directory(registry)) return;
    const std::string lock_path = registry + ".lock";
    file_ = open_host_file(lock_path, O_RDWR | O_CREAT | O_NOFOLLOW);
    if (!file_.is_open()) {
      // Reading a registry that nobody has made yet needs no lock.
      if (errno == ENOENT && !exclusive) {
        absent_ = true;
        return;
      }
      error_ = system_error(lock_path);
      return;
    }
    int r;
    do {
      r = ::flock(file_.fd(), exclusive ? LOCK_EX : LOCK_SH);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
      error_ = system_error(lock_path);
      file_ = File();
    }
  }

  bool held(std::string* error) const {
    if (file_.is_open() || absent_) return true;
    *error = error_;
    return false;
  }

 private:
  bool make_directory(const std::string& registry) {
    const std::size_t slash = registry.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    const std::string directory = registry.substr(0, slash);
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) {
      error_ = system_error(directory);
      return false;
    }
    return true;
  }

  File file_;  // closing it lets go of the lock
  bool absent_ = false;
  std::string error_;
};

// Four fields, or five with the run that loaded the device.
bool parse_line(std::string_view line, DeviceEntry* entry) {
  std::string_view fields[5];
  int count = 0;
  for (;;) {
    if (count == 5) return false;
    const std::size_t tab = line.find('\t');
    fields[count++] = line.substr(0, tab);
    if (tab == std::string_view::npos) break;
    line = line.substr(tab + 1);
  }
  if (count < 4) return false;
  std::uint32_t speed = 0;
  const auto [end, ec] = std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), speed);
  if (ec != std::errc() || end != fields[2].data() + fields[2].size()) return false;
  for (int i = 0; i < count; ++i) {
    if (!plain_field(fields[i])) return false;
  }
  *entry = {std::string(fields[0]), std::string(fields[1]), speed, std::string(fields[3]),
            std::string(fields[4])};
  return true;
}

bool read_entries(const std::string& path, std::vector<DeviceEntry>* entries, std::string* error) {
  entries->clear();
  File file = open_host_file(path, O_RDONLY);
  if (!file.is_open()) {
    if (errno == ENOENT) return true;
    *error = system_error(path);
    return false;
  }
  std::string text;
  if (!read_to_end(&file, &text)) {
    *error = system_error(path);
    return false;
  }
  std::size_t line_number = 0;
  std::string_view rest = text;
  while (!rest.empty()) {
    ++line_number;
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
      *error = path + ": line " + std::to_string(line_number) + " is not complete";
      return false;
    }
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    if (line.empty() || line[0] == '#') continue;
    DeviceEntry entry;
    if (!parse_line(line, &entry)) {
      *error = path + ": line " + std::to_string(line_number) + " is not a device entry";
      return false;
    }
    entries->push_back(std::move(entry));
  }
  return true;
}

// Writes the entries to a new file beside the registry and renames it over the
// registry, so that a reader sees the old registry or the new one, never half.
// It is not flushed to the disk: it records what is loaded now, which a restart
// ends anyway (the runtime directory it lives in is emptied then), and a flush
// would cost every load and unload a wait for the disk.
bool write_entries(const std::string& path, const std::vector<DeviceEntry>& entries, std::string* error) {
  std::string text(kHeader);
  for (const DeviceEntry& e : entries) {
    text += e.device + '\t' + e.port + '\t' + std::to_string(e.speed) + '\t' + e.driver;
    text += (e.run.empty() ? "" : "\t" + e.run) + '\n';
  }
  const std::string temporary = path + ".new";
  File out = open_host_file(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
  if (!out.is_open()) {
    *error = system_error(temporary);
    return false;
  }
  const bool written = out.write_all(text.data(), text.size());
  if (!out.close() || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    *error = system_error(path);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

using Change = std::function<bool(std::vector<DeviceEntry>*, std::string*)>;

bool change_registry(const std::string& path, const Change& change, std::string* error) {
  RegistryLock lock(path, /*exclusive=*/true, /*create_directory=*/true);
  if (!lock.held(error)) return false;
  std::vector<DeviceEntry> entries;
  return read_entries(path, &entries, error) && change(&entries, error) &&
         write_entries(path, entries, error);
}

// A directory under a shared /tmp must be ours alone: refuse one that another
// user made, or a link planted in its place.
std::string private_temporary_directory() {
  const char* tmp = std::getenv("TMPDIR");
  std::string directory = (tmp != nullptr && tmp[0] == '/') ? tmp : "/tmp";
  directory += "/veskan-kit-" + std::to_string(::getuid());
  if (::mkdir(directory.c_str(), 0700) != 0 && errno == EEXIST) {
    struct stat st;
    if (::lstat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 0077) != 0) {
      return std::string();
    }
  }
  return directory;
}

}  // namespace

std::string driver_run() {
  const char* run = std::getenv(kDriverRunVariable);
  return run != nullptr ? run : "";
}

DeviceRegistry DeviceRegistry::for_user() {
  if (const char* path = std::getenv("KIT_DEVICE_REGISTRY"); path != nullptr && path[0] != 0) {
    return DeviceRegistry(path);
  }
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && runtime[0] == '/') {
    return DeviceRegistry(std::string(runtime) + "/veskan-kit/devices");
  }
  const std::string directory = private_temporary_directory();
  // Without a safe directory the registry is a path that cannot exist: it
  // lists no devices and refuses every change, rather than trusting a file
  // that another user could have placed.
  return DeviceRegistry(directory.empty() ? "/nonexistent/veskan-kit/devices" : directory + "/devices");
}

bool DeviceRegistry::add(const DeviceEntry& entry, std::string* error) const {
  if (!plain_field(entry.device) || !plain_field(entry.port) || !plain_field(entry.driver) ||
      (!entry.run.empty() && !plain_field(entry.run))) {
    *error = "device entry: names must be non-empty and hold no control characters";
    return false;
  }
  return change_registry(
      path_,
      [&](std::vector<DeviceEntry>* entries, std::string* why) {
        for (const DeviceEntry& e : *entries) {
          if (same_ignoring_case(e.device, entry.device)) {
            *why = "device " + e.device + " is already provided by " + e.driver;
            return false;
          }
        }
        entries->push_back(entry);
        return true;
      },
      error);
}

bool DeviceRegistry::remove(std::string_view device, std::string* error) const {
  return change_registry(
      path_,
      [&](std::vector<DeviceEntry>* entries, std::string* why) {
        const auto it = std::find_if(entries->begin(), entries->end(), [&](const DeviceEntry& e) {
          return same_ignoring_case(e.device, device);
        });
        if (it == entries->end()) {
          *why = "device " + std::string(device) + " is not provided by any loaded driver";
          return false;
        }
        entries->erase(it);
        return true;
      },
      error);
}

bool DeviceRegistry::find(std::string_view device, std::optional<DeviceEntry>* entry,
                          std::string* error) const {
  entry->reset();
  std::vector<DeviceEntry> entries;
  if (!list(&entries, error)) return false;
  for (DeviceEntry& e : entries) {
    if (same_ignoring_case(e.device, device)) {
      *entry = std::move(e);
      break;
    }
  }
  return true;
}

bool DeviceRegistry::list(std::vector<DeviceEntry>* entries, std::string* error) const {
  RegistryLock lock(path_, /*exclusive=*/false, /*create_directory=*/false);
  return lock.held(error) && read_entries(path_, entries, error);
}

}  // namespace dos
