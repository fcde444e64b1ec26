// Files and folders that a program has made for the time of its run, removed
// when SIGINT, SIGTERM or SIGHUP ends it, so that an interruption leaves nothing
// behind that would change a later run.
#pragma once

#include <string_view>

namespace dos {

// While it lives, the host path it names is removed if one of those signals
// comes: every registered file is unlinked, then every registered folder
// (emptied of its registered files) is removed, and the process ends by that
// signal. The object itself removes nothing: a program removes what it made on
// its ordinary way, and then the entry just goes. A signal that the program was
// started with ignored stays ignored.
class RemoveOnSignal {
 public:
  enum class Kind { file, folder };

  RemoveOnSignal() = default;
  RemoveOnSignal(std::string_view host_path, Kind kind);
  RemoveOnSignal(RemoveOnSignal&& other) noexcept;
  RemoveOnSignal& operator=(RemoveOnSignal&& other) noexcept;
  RemoveOnSignal(const RemoveOnSignal&) = delete;
  RemoveOnSignal& operator=(const RemoveOnSignal&) = delete;
  ~RemoveOnSignal();

  // False when the path could not be registered (too long, or too many at once).
  bool registered() const { return slot_ >= 0; }

 private:
  int slot_ = -1;
};

}  // namespace dos
