// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/break_key.h"

#include "src/dos/signal_cleanup.h"

#include <csignal>
#include <cstdlib>

namespace dos {
namespace {

// SIGPIPE comes when the reader of standard output has gone (a front end
// that quit, "| head"): left to its default it would kill the program with the
// line still raw.
constexpr int kSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];

// The signal that came; a handler may only store a sig_atomic_t.
volatile std::sig_atomic_t g_break_signal = 0;
struct sigaction g_previous[kSignalCount];

// The signal goes on to a child being waited for (which the wait then sees
// end), so that a program that starts others never leaves them behind.
extern "C" void record_break(int signal) {
  g_break_signal = signal;
  forward_signal_to_child(signal);
}

}  // namespace

BreakKeyWatch::BreakKeyWatch() {
  struct sigaction action = {};
  action.sa_handler = record_break;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a poll in progress returns at once with EINTR.
  action.sa_flags = 0;
  for (int i = 0; i < kSignalCount; ++i) {
    sigaction(kSignals[i], nullptr, &g_previous[i]);
    // A signal that the program was started with ignored stays ignored: under
    // nohup a hang-up, in a background job a Ctrl-C, is not meant for it.
    if (g_previous[i].sa_handler == SIG_IGN) continue;
    sigaction(kSignals[i], &action, nullptr);
  }
}

BreakKeyWatch::~BreakKeyWatch() {
  for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
}

bool break_pressed() { return g_break_signal != 0; }

void end_by_break() {
  const int signal = g_break_signal != 0 ? g_break_signal : SIGINT;
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  std::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace dos
