// Files and folders that a program has made for the time of its run, removed
// when SIGINT, SIGTERM or SIGHUP ends it, so that an interruption leaves nothing
// behind that would change a later run.
#pragma once

#include <signal.h>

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

// Holds SIGINT, SIGTERM and SIGHUP back for its lifetime, so that a file can be
// made and registered with no moment between in which a signal would leave it
// behind; a signal that comes meanwhile takes effect when the object goes.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace dos
