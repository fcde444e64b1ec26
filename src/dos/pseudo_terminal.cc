// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "src/dos/line_speed.h"
#include "src/dos/nonblocking_io.h"

namespace dos {
namespace {

// Holds the master end of a pseudo-terminal, through which the peer side is read, written,
// inspected and hung up. open_pseudo_terminal makes the master non-blocking and records the
// starting settings, which peer_settings_unchanged later compares through same_settings. Single
// reads and writes move what they can at once; wait_readable and write_all do the waiting, with
// poll. One object owns the descriptor, and -1 marks an object that owns none.
bool same_settings(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && cfgetospeed(&a) == cfgetospeed(&b) && cfgetispeed(&a) == cfgetispeed(&b) &&
         std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace

// Leaves -1 in the source, so that its destructor does not close the descriptor this object now
// owns.
PseudoTerminal::PseudoTerminal(PseudoTerminal&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), peer_path_(std::move(other.peer_path_)), start_(other.start_) {}

PseudoTerminal& PseudoTerminal::operator=(PseudoTerminal&& other) noexcept {
  // Without this test a self-move would close the descriptor and then keep its number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    peer_path_ = std::move(other.peer_path_);
    start_ = other.start_;
  }
  return *this;
}

PseudoTerminal::~PseudoTerminal() {
  if (fd_ >= 0) ::close(fd_);
}

bool open_pseudo_terminal(PseudoTerminal* terminal, std::string* error) {
  const int fd = posix_openpt(O_RDWR | O_NOCTTY);
  if (fd < 0 || grantpt(fd) != 0 || unlockpt(fd) != 0) {
    *error = std::string("pseudo-terminal: ") + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  const char* name = ptsname(fd);
  struct termios start;
  // Close-on-exec: a program started from here must not hold the master open,
  // or the line could never hang up.
  if (name == nullptr || tcgetattr(fd, &start) != 0 ||
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK) != 0 || fcntl(fd, F_SETFD, FD_CLOEXEC) != 0) {
    *error = std::string("pseudo-terminal: ") + std::strerror(errno);
    ::close(fd);
    return false;
  }
  // Filled in only after every step has worked, so a failure leaves *terminal as it was; the move
  // closes a descriptor it held before.
  PseudoTerminal opened;
  opened.fd_ = fd;
  opened.peer_path_ = name;
  opened.start_ = start;
  *terminal = std::move(opened);
  return true;
}

bool PseudoTerminal::peer_open() {
  // The master reports a hang-up exactly while no peer is open.
  struct pollfd p = {fd_, 0, 0};
  if (::poll(&p, 1, 0) < 0) return false;
  return (p.revents & POLLHUP) == 0;
}

bool PseudoTerminal::peer_settings(LineSettings* settings) {
  // On the master, the termios calls act on the peer's settings.
  struct termios t;
  if (tcgetattr(fd_, &t) != 0) return false;
  // One flag still set is enough to make this false: a line with only ECHO left on is not raw.
  settings->raw = (t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) == 0 &&
                  (t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP | IXON | IXOFF)) == 0 &&
                  (t.c_oflag & OPOST) == 0;
  settings->eight_n_one = (t.c_cflag & CSIZE) == CS8 && (t.c_cflag & (PARENB | CSTOPB)) == 0;
  settings->speed = bits_per_second(cfgetospeed(&t));
  return true;
}

bool PseudoTerminal::peer_settings_unchanged() {
  struct termios t;
  return tcgetattr(fd_, &t) == 0 && same_settings(t, start_);
}

bool PseudoTerminal::wait_readable(int timeout_ms) {
  struct pollfd p = {fd_, POLLIN, 0};
  // A hang-up alone also makes poll return more than zero, so POLLIN is tested for itself.
  return ::poll(&p, 1, timeout_ms) > 0 && (p.revents & POLLIN) != 0;
}

std::ptrdiff_t PseudoTerminal::read_some(void* buffer, std::size_t n) {
  return without_blocking([&] { return ::read(fd_, buffer, n); });
}

std::ptrdiff_t PseudoTerminal::write_some(const void* bytes, std::size_t n) {
  return without_blocking([&] { return ::write(fd_, bytes, n); });
}

bool PseudoTerminal::hang_up_peer() {
  // O_NOCTTY keeps this brief open from making the line this process's controlling terminal.
  const int fd = ::open(peer_path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool done = ::ioctl(fd, TIOCVHANGUP) == 0;
  ::close(fd);
  return done;
}

bool PseudoTerminal::write_all(const void* bytes, std::size_t n) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  while (n > 0) {
    if (!peer_open()) return false;
    const std::ptrdiff_t put = write_some(p, n);
    if (put < 0) return false;
    // No room yet: waits up to 50 ms, then goes round again, so that peer_open is asked anew
    // before each try.
    if (put == 0) {
      struct pollfd w = {fd_, POLLOUT, 0};
      ::poll(&w, 1, 50);
      continue;
    }
    p += put;
    n -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace dos
