// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/iconv_codec.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

namespace conv {

const char* const kUcs4 = std::endian::native == std::endian::little ? "UCS-4LE" : "UCS-4BE";
const char* const kUtf32 = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";

const char* characters_from(const char* code) { return std::strcmp(code, "UTF-8") == 0 ? kUtf32 : kUcs4; }

namespace {

bool open_failed(const char* to, const char* from, std::string* error) {
  *error = std::string("iconv cannot convert from ") + from + " to " + to + ": " + std::strerror(errno);
  return false;
}

// Runs iconv over the input and appends the result to *out. Where iconv refuses
// a sequence, `replacement` is written and the input moves on by `skip` bytes. A
// sequence cut off at the end is replaced and ends the run when the text ends
// there (at_end); otherwise it is left over, and the bytes left are returned. The
// output buffer only ever grows, so damaged input costs no more than good input.
template <typename Unit>
std::size_t convert_all(iconv_t cd, std::string_view in, std::size_t skip,
                        std::basic_string_view<Unit> replacement, std::basic_string<Unit>* out,
                        bool at_end = true) {
  char* src = const_cast<char*>(in.data());
  std::size_t in_left = in.size();
  std::size_t used = out->size();
  // No code here yields more output units than it takes input bytes, so the
  // first room taken is nearly always enough; should it not be, the buffer grows
  // by half again each time.
  bool first = true;
  auto make_room = [&](std::size_t units) {
    if (out->size() - used >= units) return;
    out->resize(first ? used + units : std::max(used + units, out->size() + out->size() / 2));
    first = false;
  };
  auto run = [&](char** from, std::size_t* from_left) {
    char* dst = reinterpret_cast<char*>(out->data() + used);
    std::size_t out_left = (out->size() - used) * sizeof(Unit);
    const std::size_t rc = iconv(cd, from, from_left, &dst, &out_left);
    const int err = errno;
    used = out->size() - out_left / sizeof(Unit);
    errno = err;
    return rc;
  };
  while (in_left > 0) {
    make_room(in_left + 16);
    if (run(&src, &in_left) != static_cast<std::size_t>(-1)) break;
    const int err = errno;
    if (err == E2BIG) {
      make_room(out->size() - used + 64);
      continue;
    }
    // Left for the next piece, where it may turn out whole; the text from this
    // byte on is the same however it was cut, so iconv will judge it the same.
    if (!at_end && (err == EINVAL || (err == EILSEQ && in_left <= skip))) break;
    make_room(replacement.size());
    std::copy(replacement.begin(), replacement.end(), out->begin() + used);
    used += replacement.size();
    if (err == EILSEQ && in_left > skip) {
      src += skip;
      in_left -= skip;
      continue;
    }
    // Cut off at the end. ISO-2022-JP's decoder takes an escape within the last
    // three bytes as unfinished whatever follows it, so a line end or tab behind
    // the cut character would be lost with it: control bytes are never part of
    // a character of a byte-wise code, and they stay.
    if (skip == 1) {
      for (std::size_t i = 1; i < in_left; ++i) {
        const auto c = static_cast<unsigned char>(src[i]);
        if (c >= 0x20 || c == 0x1B) continue;
        make_room(1);
        (*out)[used++] = static_cast<Unit>(c);
      }
    }
    in_left = 0;
  }
  // A stateful code (ISO-2022-JP) may still owe its closing shift.
  if (at_end) {
    make_room(16);
    run(nullptr, nullptr);
  }
  out->resize(used);
  return in_left;
}

bool encode(std::u32string_view text, const char* code, std::string_view replacement, std::string* out,
            std::string* error) {
  Iconv cd(code, kUcs4);
  if (!cd.ok()) return open_failed(code, kUcs4, error);
  convert_all<char>(cd.get(), {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char32_t)},
                    sizeof(char32_t), replacement, out);
  return true;
}

}  // namespace

Iconv::~Iconv() {
  if (ok()) iconv_close(cd_);
}

bool Iconv::open(const char* to, const char* from, std::string* error) {
  if (ok()) iconv_close(cd_);
  cd_ = iconv_open(to, from);
  return ok() || open_failed(to, from, error);
}

bool decode_text(std::string_view bytes, const char* code, std::u32string* out, std::string* error,
                 char32_t replacement) {
  PieceDecoder decoder;
  if (!decoder.open(code, error, replacement)) return false;
  decoder.feed(bytes, out);
  decoder.finish(out);
  return true;
}

bool PieceDecoder::open(const char* code, std::string* error, char32_t replacement) {
  replacement_ = replacement;
  skip_ = std::strncmp(code, "UTF-16", 6) == 0 ? 2 : 1;
  return cd_.open(characters_from(code), code, error);
}

void PieceDecoder::feed(std::string_view piece, std::u32string* out) {
  if (!carry_.empty()) {
    carry_.append(piece);
    const std::string joined = std::move(carry_);
    const std::size_t left =
        convert_all<char32_t>(cd_.get(), joined, skip_, std::u32string_view(&replacement_, 1), out, false);
    carry_ = joined.substr(joined.size() - left);
    return;
  }
  const std::size_t left =
      convert_all<char32_t>(cd_.get(), piece, skip_, std::u32string_view(&replacement_, 1), out, false);
  carry_ = piece.substr(piece.size() - left);
}

void PieceDecoder::finish(std::u32string* out) {
  convert_all<char32_t>(cd_.get(), carry_, skip_, std::u32string_view(&replacement_, 1), out, true);
  carry_.clear();
}

bool encode_cp932(std::u32string_view text, std::string* out, std::string* error) {
  return encode(text, "CP932", kGetaCp932, out, error);
}

bool encode_utf8(std::u32string_view text, std::string* out, std::string* error) {
  return encode(text, "UTF-8", "\xE3\x80\x93", out, error);  // the geta mark
}

}  // namespace conv
