// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding into Unicode and encoding into Shift-JIS (CP932), both through iconv.
#pragma once

#include <string>
#include <string_view>

#include <iconv.h>

namespace conv {

// One conversion descriptor; closes itself.
class Iconv {
 public:
  Iconv() = default;
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv();
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Opens a descriptor from `from` to `to`; false with *error set when iconv
  // cannot convert between them.
  bool open(const char* to, const char* from, std::string* error);
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }

 private:
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

// Characters as iconv takes and gives them, in this machine's byte order. UCS-4
// is converted by glibc without loading a module for it, which shortens a
// converter's start; it is what the encoders take (the characters given are
// always valid ones) and what the decoders give, but for UTF-8: glibc's UTF-8
// decoder lets an encoded surrogate through to UCS-4, where UTF-32 refuses it
// as the byte that makes no character it is.
extern const char* const kUcs4;
extern const char* const kUtf32;
// The form of characters the decoder of `code` gives.
const char* characters_from(const char* code);

// The geta mark, 〓: stands for every character that cannot be carried over.
inline constexpr std::string_view kGetaCp932 = "\x81\xAC";
inline constexpr char32_t kGeta = U'\u3013';

// Decodes bytes written in the iconv code `code` and appends the characters to
// *out. A byte that does not belong to a character of that code, and a character
// cut off at the end, each become one `replacement` (the geta mark unless told).
// False only when iconv does not know the code.
bool decode_text(std::string_view bytes, const char* code, std::u32string* out, std::string* error,
                 char32_t replacement = kGeta);

// The same decoding for a text that comes in pieces, through one descriptor: a
// character cut by the end of a piece waits for the next one.
class PieceDecoder {
 public:
  bool open(const char* code, std::string* error, char32_t replacement = kGeta);
  void feed(std::string_view piece, std::u32string* out);
  // The text ends: a character still cut off becomes one replacement.
  void finish(std::u32string* out);

 private:
  Iconv cd_;
  char32_t replacement_ = kGeta;
  std::size_t skip_ = 1;  // bytes to move on past one that makes no character
  std::string carry_;
};

// Encodes characters to CP932 and appends them to *out; a character that CP932
// cannot hold becomes the geta mark. Each such character has glibc convert again
// what came before it in the call, so a long text with many of them is better
// encoded through Cp932Table.
bool encode_cp932(std::u32string_view text, std::string* out, std::string* error);

// Encodes characters to UTF-8 and appends them to *out.
bool encode_utf8(std::u32string_view text, std::string* out, std::string* error);

}  // namespace conv
