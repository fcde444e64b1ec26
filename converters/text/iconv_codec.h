// Decoding into Unicode and encoding into Shift-JIS (CP932), both through iconv.
#pragma once

#include <bitset>
#include <string>
#include <string_view>

namespace conv {

// The geta mark, 〓: stands for every character that cannot be carried over.
inline constexpr std::string_view kGetaCp932 = "\x81\xAC";
inline constexpr char32_t kGeta = U'\u3013';

// Decodes bytes written in the iconv code `code` and appends the characters to
// *out. A byte that does not belong to a character of that code, and a character
// cut off at the end, each become one geta mark. False only when iconv does not
// know the code.
bool decode_text(std::string_view bytes, const char* code, std::u32string* out,
                 std::string* error);

// Encodes characters to CP932 and appends them to *out; a character that CP932
// cannot hold becomes the geta mark.
bool encode_cp932(std::u32string_view text, std::string* out, std::string* error);

// Encodes characters to UTF-8 and appends them to *out.
bool encode_utf8(std::u32string_view text, std::string* out, std::string* error);

// The two-byte codes (lead byte * 256 + trail byte) that CP932 assigns to a
// character, as iconv knows them. Built once, on first use.
const std::bitset<65536>& cp932_two_byte_codes();

}  // namespace conv
