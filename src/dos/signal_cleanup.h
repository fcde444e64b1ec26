// SPDX-License-Identifier: GPL-3.0-or-later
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

  // The mask from before, which a child started meanwhile is to have.
  const sigset_t& previous() const { return previous_; }

 private:
  sigset_t previous_;
};

// While it lives, a signal that ends this program (SIGINT, SIGTERM, SIGHUP, and
// those a program catches itself with dos::BreakKeyWatch) goes on to the child
// it names first: a kill of a batch builder or TELSO alone ends what they
// started too, instead of leaving an uploader waiting on the port for ever.
// Where the signal ends the program at once (the handler of RemoveOnSignal),
// the program first waits for the child to end and only then removes its
// files: the child has put back what it holds (the port, the driver) before
// its caller sees it go, and can make nothing more of what the program is to
// remove. Made
// with the signals held, right after the child is started.
class ForwardToChild {
 public:
  explicit ForwardToChild(pid_t child);
  ~ForwardToChild();
  ForwardToChild(const ForwardToChild&) = delete;
  ForwardToChild& operator=(const ForwardToChild&) = delete;
};

// Hands the signal to the child that ForwardToChild names, if any; safe in a
// signal handler.
void forward_signal_to_child(int signal);

}  // namespace dos
