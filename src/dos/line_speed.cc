// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/dos/line_speed.h"

namespace dos {
namespace {

// Pairs bit rates with termios codes in one table that both lookups scan from the start, so a new
// row serves both directions at once.
struct Rate {
  std::uint32_t bits_per_second;
  speed_t code;
};

constexpr Rate kRates[] = {
    {50, B50},     {75, B75},       {110, B110},     {134, B134},     {150, B150},       {200, B200},
    {300, B300},   {600, B600},     {1200, B1200},   {1800, B1800},   {2400, B2400},     {4800, B4800},
    {9600, B9600}, {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
};

}  // namespace

bool speed_code(std::uint32_t bits_per_second, speed_t* code) {
  for (const Rate& rate : kRates) {
    if (rate.bits_per_second == bits_per_second) {
      *code = rate.code;
      return true;
    }
  }
  // With no matching row, *code keeps whatever it held before.
  return false;
}

std::uint32_t bits_per_second(speed_t code) {
  for (const Rate& rate : kRates) {
    if (rate.code == code) return rate.bits_per_second;
  }
  // No row has rate 0, so 0 cannot be mistaken for a match.
  return 0;
}

}  // namespace dos
