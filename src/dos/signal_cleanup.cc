// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/signal_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>
#include <utility>

namespace dos {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSlots = 64;

struct Slot {
  volatile sig_atomic_t used;
  bool folder;
  char path[PATH_MAX];
};

// The one piece of process-wide state of the kit: a signal handler can reach
// nothing else. It is changed only with the signals blocked, and the handler
// does nothing but kill, waitpid, unlink, rmdir, sigaction and raise, which
// are async-signal-safe.
Slot g_slots[kSlots];
bool g_installed = false;
// The child being waited for (ForwardToChild); 0 when none.
volatile sig_atomic_t g_child = 0;

extern "C" void remove_and_end(int signal) {
  // The child is told first and waited for before anything is removed: until
  // it has ended it may still make what this program registered (COPY's
  // renaming into the template copy, a packer's file in the scratch folder),
  // and a removal before that would leave those behind. The caller also sees
  // the program go only once the child has put back what it holds.
  const pid_t child = g_child;
  if (child > 0) {
    kill(child, signal);
    int status;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = kSlots - 1; i >= 0; --i) {
      Slot& slot = g_slots[i];
      if (!slot.used || slot.folder != (pass == 1)) continue;
      if (slot.folder) {
        rmdir(slot.path);
      } else {
        unlink(slot.path);
      }
    }
  }
  // The default action is put back only now, with the signal blocked: armed
  // as the handler began (SA_RESETHAND), it let a second signal of the kind
  // that came at that moment (the terminal's and the caller's at once) end the
  // process before anything was removed. The signal raised here ends it once
  // the handler returns.
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal, &default_action, nullptr);
  raise(signal);
}

void install_handlers() {
  if (g_installed) return;
  g_installed = true;
  struct sigaction action = {};
  action.sa_handler = remove_and_end;
  sigemptyset(&action.sa_mask);
  for (int s : kSignals) sigaddset(&action.sa_mask, s);
  action.sa_flags = 0;
  for (int s : kSignals) {
    struct sigaction previous;
    if (sigaction(s, nullptr, &previous) != 0) continue;
    // Ignored at start (nohup, a background job): not meant for this program.
    // Caught by the program itself (the uploaders' break key): its own way.
    if (previous.sa_handler != SIG_DFL) continue;
    sigaction(s, &action, nullptr);
  }
}

}  // namespace

SignalsHeld::SignalsHeld() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals) sigaddset(&set, s);
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

ForwardToChild::ForwardToChild(pid_t child) {
  SignalsHeld held;
  install_handlers();
  g_child = child;
}

ForwardToChild::~ForwardToChild() {
  SignalsHeld held;
  g_child = 0;
}

void forward_signal_to_child(int signal) {
  if (const pid_t child = g_child; child > 0) kill(child, signal);
}

RemoveOnSignal::RemoveOnSignal(std::string_view host_path, Kind kind) {
  if (host_path.empty() || host_path.size() >= PATH_MAX) return;
  SignalsHeld held;
  install_handlers();
  for (int i = 0; i < kSlots; ++i) {
    Slot& slot = g_slots[i];
    if (slot.used) continue;
    std::memcpy(slot.path, host_path.data(), host_path.size());
    slot.path[host_path.size()] = '\0';
    slot.folder = kind == Kind::folder;
    slot.used = 1;
    slot_ = i;
    return;
  }
}

RemoveOnSignal::RemoveOnSignal(RemoveOnSignal&& other) noexcept : slot_(std::exchange(other.slot_, -1)) {}

RemoveOnSignal& RemoveOnSignal::operator=(RemoveOnSignal&& other) noexcept {
  if (this != &other) {
    RemoveOnSignal gone(std::move(*this));
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

RemoveOnSignal::~RemoveOnSignal() {
  if (slot_ < 0) return;
  SignalsHeld held;
  g_slots[slot_].used = 0;
}

}  // namespace dos
