// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/serial_port.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "src/dos/line_speed.h"
#include "src/dos/nonblocking_io.h"

namespace dos {
namespace {

std::string failure(std::string_view path, std::string_view reason) {
  std::string line(path);
  line += ": ";
  line += reason;
  return line;
}

// Why an open failed, in the words a user can act on.
std::string open_failure(const std::string& path, int error) {
  if (error != EACCES && error != EPERM) return failure(path, std::strerror(error));
  std::string reason = std::strerror(error);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    const struct group* owner = ::getgrgid(st.st_gid);
    if (owner != nullptr && st.st_gid != 0) {
      reason += std::string("; join the group ") + owner->gr_name +
                " that owns the port (dialout on Debian): sudo usermod -aG " + owner->gr_name +
                " $USER, then log in again";
    }
  }
  return failure(path, reason);
}

enum class DeviceClass { terminal, other, unknown };

// What kind of character device a device number names, where the host tells
// without opening it: Linux lists each device's class under /sys/dev/char.
// Pseudo-terminals are not listed there, nor is anything on other hosts.
DeviceClass device_class(dev_t device) {
#ifdef __linux__
  const std::string entry =
      "/sys/dev/char/" + std::to_string(major(device)) + ":" + std::to_string(minor(device)) + "/subsystem";
  char target[256];
  const ssize_t n = ::readlink(entry.c_str(), target, sizeof target - 1);
  if (n <= 0) return DeviceClass::unknown;
  target[n] = '\0';
  const std::string_view link(target, static_cast<std::size_t>(n));
  return link.ends_with("/tty") ? DeviceClass::terminal : DeviceClass::other;
#else
  (void)device;
  return DeviceClass::unknown;
#endif
}

void make_raw(struct termios* t) {
  cfmakeraw(t);
  t->c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK);
  t->c_iflag |= IGNBRK;
  t->c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
  t->c_cflag |= CS8 | CLOCAL | CREAD;
  t->c_cc[VMIN] = 1;
  t->c_cc[VTIME] = 0;
}

int poll_once(int fd, short events, int timeout_ms, short* revents) {
  struct pollfd p = {fd, events, 0};
  const int n = ::poll(&p, 1, timeout_ms);
  *revents = p.revents;
  return n;
}

}  // namespace

SerialPort::SerialPort(SerialPort&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), saved_(other.saved_) {}

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
    saved_ = other.saved_;
  }
  return *this;
}

SerialPort::~SerialPort() { close(); }

bool open_serial_port(std::string_view path, SerialPort* port, std::string* error) {
  port->close();
  const std::string host_path(path);
  int fd;
  do {
    // O_NONBLOCK: neither the open nor later reads wait for carrier or data.
    fd = ::open(host_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    *error = open_failure(host_path, errno);
    return false;
  }
  auto give_up = [&](std::string reason) {
    ::close(fd);
    *error = failure(path, reason);
    return false;
  };
  if (!isatty(fd)) return give_up("not a terminal");
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    return give_up(errno == EWOULDBLOCK ? "in use by another program" : std::strerror(errno));
  }
  struct termios saved;
  if (tcgetattr(fd, &saved) != 0) return give_up(std::strerror(errno));
  ::ioctl(fd, TIOCEXCL);
  struct termios raw = saved;
  make_raw(&raw);
  // TCSAFLUSH: bytes left on the line from before this program are discarded
  // before the raw settings take effect. It empties only the line discipline;
  // tcflush also drops what the driver has received but not yet handed on.
  if (tcsetattr(fd, TCSAFLUSH, &raw) != 0 || tcflush(fd, TCIFLUSH) != 0) {
    ::ioctl(fd, TIOCNXCL);
    return give_up(std::strerror(errno));
  }
  port->fd_ = fd;
  port->path_ = host_path;
  port->saved_ = saved;
  return true;
}

bool check_serial_port(std::string_view path, std::string* error) {
  const std::string host_path(path);
  struct stat st;
  if (::stat(host_path.c_str(), &st) != 0) {
    *error = failure(path, std::strerror(errno));
    return false;
  }
  if (!S_ISCHR(st.st_mode) || device_class(st.st_rdev) == DeviceClass::other) {
    *error = failure(path, "not a terminal");
    return false;
  }
  if (::access(host_path.c_str(), R_OK | W_OK) != 0) {
    *error = open_failure(host_path, errno);
    return false;
  }
  return true;
}

bool SerialPort::set_speed(std::uint32_t bits_per_second, std::string* error) {
  speed_t code;
  if (!speed_code(bits_per_second, &code)) {
    *error = failure(path_, "unsupported speed " + std::to_string(bits_per_second));
    return false;
  }
  struct termios t;
  if (tcgetattr(fd_, &t) != 0 || cfsetispeed(&t, code) != 0 || cfsetospeed(&t, code) != 0 ||
      tcsetattr(fd_, TCSADRAIN, &t) != 0) {
    *error = failure(path_, std::strerror(errno));
    return false;
  }
  return true;
}

bool SerialPort::set_modem_lines(bool dtr, bool rts) {
  int raise = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
  int drop = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
  bool ok = true;
  if (raise != 0) ok = ::ioctl(fd_, TIOCMBIS, &raise) == 0;
  if (drop != 0) ok = ::ioctl(fd_, TIOCMBIC, &drop) == 0 && ok;
  return ok;
}

bool SerialPort::wait_readable(int timeout_ms) {
  short revents = 0;
  const int n = poll_once(fd_, POLLIN, timeout_ms, &revents);
  if (n < 0) return errno != EINTR;
  return n > 0;
}

bool SerialPort::wait_writable(int timeout_ms) {
  short revents = 0;
  const int n = poll_once(fd_, POLLOUT, timeout_ms, &revents);
  if (n < 0) return errno != EINTR;
  return n > 0;
}

std::ptrdiff_t SerialPort::read_some(void* buffer, std::size_t n) {
  if (n == 0) return 0;
  return without_blocking([&]() -> ssize_t {
    const ssize_t got = ::read(fd_, buffer, n);
    if (got != 0) return got;
    // A tty reads end-of-file only once it has been hung up.
    errno = EIO;
    return -1;
  });
}

std::ptrdiff_t SerialPort::write_some(const void* bytes, std::size_t n) {
  if (n == 0) return 0;
  return without_blocking([&] { return ::write(fd_, bytes, n); });
}

void SerialPort::discard_output() {
  if (fd_ >= 0) tcflush(fd_, TCOFLUSH);
}

void SerialPort::close() {
  if (fd_ < 0) return;
  // The last packet goes out before the old settings come back. What came in
  // and was never read is dropped first: taken in under the old settings,
  // which usually echo, it would be sent back to the far end.
  tcdrain(fd_);
  tcflush(fd_, TCIFLUSH);
  tcsetattr(fd_, TCSANOW, &saved_);
  ::ioctl(fd_, TIOCNXCL);
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace dos
