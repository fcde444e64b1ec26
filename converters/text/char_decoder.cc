// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/char_decoder.h"

#include <algorithm>
#include <cerrno>

namespace conv {

bool CharDecoder::open(const char* code, std::string* error) {
  pairs_ = zero_table<std::uint32_t>(0x10000);
  std::string unused;
  if (error == nullptr) error = &unused;
  if (pairs_ != nullptr) return cd_.open(characters_from(code), code, error);
  *error = "out of memory for the character table";
  return false;
}

// Decodes the first character of n bytes (one or two): a lead byte asks for
// more (kLead), a sequence iconv refuses is kInvalid, and anything else, such as a
// character longer than two bytes, is asked about each time (kAsk).
std::uint32_t CharDecoder::look_up(const unsigned char* p, std::size_t n) {
  char32_t c;
  char* src = reinterpret_cast<char*>(const_cast<unsigned char*>(p));
  char* dst = reinterpret_cast<char*>(&c);
  std::size_t in_left = n, out_left = sizeof c;
  const std::size_t rc = iconv(cd_.get(), &src, &in_left, &dst, &out_left);
  const int err = errno;
  iconv(cd_.get(), nullptr, nullptr, nullptr, nullptr);
  const std::size_t took = n - in_left;
  if (out_left == 0 && took == n && (rc != static_cast<std::size_t>(-1) || err == E2BIG))
    return (n == 1 ? kOne : kTwo) << 24 | static_cast<std::uint32_t>(c);
  if (rc == static_cast<std::size_t>(-1) && took == 0) {
    if (err == EILSEQ) return kInvalid << 24;
    if (err == EINVAL) return (n == 1 ? kLead : kAsk) << 24;
  }
  return kAsk << 24;
}

std::size_t CharDecoder::decode_one(const unsigned char* p, std::size_t n, bool at_end, char32_t* c) {
  const std::size_t window = std::min(n, PieceScanner::kMaxChar);
  char* src = reinterpret_cast<char*>(const_cast<unsigned char*>(p));
  char* dst = reinterpret_cast<char*>(c);
  std::size_t in_left = window, out_left = sizeof *c;
  const std::size_t rc = iconv(cd_.get(), &src, &in_left, &dst, &out_left);
  const int err = errno;
  iconv(cd_.get(), nullptr, nullptr, nullptr, nullptr);
  const std::size_t took = window - in_left;
  if (out_left == 0 && took > 0) return took;
  if (rc == static_cast<std::size_t>(-1) && err == EINVAL) {
    if (!at_end && window < PieceScanner::kMaxChar) return 0;
    // Cut off at the end of the text: one geta mark for what is left.
    *c = kGeta;
    return at_end ? n : 1;
  }
  *c = kGeta;
  return 1;
}

}  // namespace conv
