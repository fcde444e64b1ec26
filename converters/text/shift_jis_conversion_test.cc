// SPDX-License-Identifier: GPL-3.0-or-later
#include "converters/text/shift_jis_conversion.h"
#include "converters/text/transliteration.h"

#include <cstdint>

#include <gtest/gtest.h>

#include <map>

#include <string>
#include <vector>

namespace conv {
namespace {

using namespace std::string_literals;

// A text read through a pipe: what was read can be read again only if it was
// kept, as the program's standard input keeps it in a temporary file.
class PipeSource : public TextSource {
 public:
  explicit PipeSource(std::string text) : text_(std::move(text)) {}

  bool read(char* buffer, std::size_t n, std::size_t* got, std::string*) override {
    *got = 0;
    if (replaying_) {
      *got = std::min(n, kept_.size() - replayed_);
      kept_.copy(buffer, *got, replayed_);
      replayed_ += *got;
      if (*got == n) return true;
      replaying_ = false;  // the pipe goes on where the first reading stopped
    }
    const std::size_t more = std::min(n - *got, text_.size() - at_);
    text_.copy(buffer + *got, more, at_);
    if (keeping_ && !replaying_ && rereads == 0) kept_.append(text_, at_, more);
    at_ += more;
    *got += more;
    return true;
  }
  bool keep_for_rereading(std::string_view so_far, std::string*) override {
    ++keeps;
    keeping_ = true;
    kept_ = so_far;
    return true;
  }
  bool reread(std::string* error) override {
    if (!keeping_) {
      *error = "reread without keeping";
      return false;
    }
    ++rereads;
    replaying_ = true;
    replayed_ = 0;
    return true;
  }

  int keeps = 0, rereads = 0;

 private:
  std::string text_;
  std::size_t at_ = 0;
  std::string kept_;
  bool keeping_ = false;
  bool replaying_ = false;
  std::size_t replayed_ = 0;
};

std::string repeated(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

std::string convert_in_pieces(const std::string& text, std::size_t piece_size, TextCode* code = nullptr,
                              PipeSource* source = nullptr) {
  PipeSource own(text);
  PipeSource& in = source != nullptr ? *source : own;
  std::string out, error;
  const TextSink sink = append_to(&out);
  EXPECT_TRUE(convert_stream_to_shift_jis(in, sink, piece_size, &error, code)) << error;
  return out;
}

TEST(ConvertToShiftJis, Cases) {
  const struct {
    const char* name;
    std::string input;
    std::string output;
  } cases[] = {
      {"ASCII with every line end", "a\r\nb\nc\rd", "a\r\nb\nc\rd"},
      {"Shift-JIS keeps its bytes and line ends", "\x82\xA0\r\n\x82\xA2\n", "\x82\xA0\r\n\x82\xA2\n"},
      // NEC row 13 and its IBM twin: both codes of the circled one stay as written.
      {"Shift-JIS keeps either code of a doubled character", "\x87\x40\x82\xA0", "\x87\x40\x82\xA0"},
      {"Shift-JIS cut after a lead byte", "\x82\xA0\x82\xA2\x82", "\x82\xA0\x82\xA2\x81\xAC"},
      {"Shift-JIS lead byte before a line end", "\x82\xA0\x82\xA2\x82\n", "\x82\xA0\x82\xA2\x81\xAC\n"},
      {"Shift-JIS half-width kana join", "\x82\xA0\xB6\xDE", "\x82\xA0\x83\x4B"},
      {"EUC-JP", "\xA4\xA2\xA4\xA4\r\n\xA4\xA6", "\x82\xA0\x82\xA2\r\n\x82\xA4"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF\xE3\x81\x82\n", "\x82\xA0\n"},
      {"UTF-8 character outside CP932 with a reading", "\xE3\x81\x82\xC3\xA9\xE3\x81\x84",
       "\x82\xA0"
       "e"
       "\x82\xA2"},
      {"UTF-8 character outside CP932 without one", "\xE3\x81\x82\xE1\x83\x90\xE3\x81\x84",
       "\x82\xA0\x81\xAC\x82\xA2"},
      {"UTF-16LE with its mark", std::string("\xFF\xFE\x42\x30\r\0\n\0", 8), "\x82\xA0\r\n"},
      {"UTF-16BE with its mark", std::string("\xFE\xFF\x30\x42\0\n", 6), "\x82\xA0\n"},
      {"UTF-16LE cut in a unit", std::string("\xFF\xFE\x42\x30\x44", 5), "\x82\xA0\x81\xAC"},
      {"ISO-2022-JP", "\x1B$B$\"$$\x1B(B\r\nx", "\x82\xA0\x82\xA2\r\nx"},
  };
  for (const auto& c : cases) {
    std::string out, error;
    ASSERT_TRUE(convert_to_shift_jis(c.input, &out, &error)) << c.name << ": " << error;
    EXPECT_EQ(out, c.output) << c.name;
  }
}

// Whether iconv's CP932 lacks c, asked once per character.
bool cp932_lacks(char32_t c) {
  static std::map<char32_t, bool> known;
  const auto found = known.find(c);
  if (found != known.end()) return found->second;
  std::string out, error;
  EXPECT_TRUE(encode_cp932(std::u32string(1, c), &out, &error)) << error;
  return known[c] = out == kGetaCp932 && c != kGeta;
}

// What the conversion is, said the long way: iconv decodes the whole text,
// the folding goes over all of it, each character CP932 lacks that has a
// reading is replaced by it, iconv encodes the result.
std::string by_iconv(const std::string& text, const char* code) {
  std::u32string chars, read;
  std::string out, error;
  EXPECT_TRUE(decode_text(text, code, &chars, &error)) << error;
  fold_for_shift_jis(&chars);
  for (const char32_t c : chars) {
    const auto reading = shift_jis_reading(c);
    if (reading && cp932_lacks(c)) {
      EXPECT_TRUE(decode_text(*reading, "CP932", &read, &error)) << error;
    } else {
      read.push_back(c);
    }
  }
  EXPECT_TRUE(encode_cp932(read, &out, &error)) << error;
  return out;
}

std::string converted_as(const std::string& text, TextCode code) {
  ShiftJisConverter converter;
  std::string out, error;
  EXPECT_TRUE(converter.start({code, 0}, &error)) << error;
  converter.feed(text, &out);
  converter.finish(&out);
  return out;
}

// Bytes from a fixed seed, drawn from `alphabet`.
std::string scrambled(std::size_t n, std::uint64_t seed, const std::string& alphabet) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    out.push_back(alphabet[(seed >> 33) % alphabet.size()]);
  }
  return out;
}

std::string byte_range(int from, int to) {
  std::string out;
  for (int b = from; b <= to; ++b) out.push_back(static_cast<char>(b));
  return out;
}

// The converter decodes the common codes itself, asking iconv about each kind of
// character only once, and must judge every byte as iconv over the whole text did.
TEST(ShiftJisConverter, SameAsIconvOverTheWholeText) {
  // Every character of the first plane; of the others, which CP932 lacks (and
  // where iconv takes long over each), a sample and the tag characters, which
  // iconv drops.
  std::u32string characters;
  for (char32_t c = 1; c <= 0x10FFFF; c += c < 0x10000 ? 1 : 997) {
    if (c < 0xD800 || c > 0xDFFF) characters.push_back(c);
  }
  for (char32_t c = 0xE0000; c <= 0xE007F; ++c) characters.push_back(c);
  std::string every_character, every_euc, error;
  ASSERT_TRUE(encode_utf8(characters, &every_character, &error));
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      every_euc += {static_cast<char>(lead), static_cast<char>(trail)};
      if (lead == 0x8F) every_euc += {static_cast<char>(trail), static_cast<char>(lead)};
    }
  }
  const std::string any = byte_range(0, 255);
  const std::string high = byte_range(0x80, 0xFF) + "\r\na";
  const std::string jis = "\x1B$B()(I$(D!\"#0A^~\x0E\x0F\r\n\x80\xA4";
  const struct {
    const char* name;
    TextCode code;
    std::string text;
  } cases[] = {
      {"every character in UTF-8", TextCode::utf8, every_character},
      {"EUC-JP: every pair, and triples after 0x8F", TextCode::euc_jp, every_euc},
      {"EUC-JP: scrambled bytes", TextCode::euc_jp, scrambled(200000, 1, high)},
      {"EUC-JP: scrambled bytes of every value", TextCode::euc_jp, scrambled(100000, 2, any)},
      {"UTF-8 that is not valid", TextCode::utf8, scrambled(200000, 3, high)},
      {"UTF-16LE: scrambled", TextCode::utf16le, scrambled(100000, 4, any)},
      {"UTF-16BE: scrambled, odd length", TextCode::utf16be, scrambled(99999, 5, any)},
      {"ISO-2022-JP: scrambled escapes and bytes", TextCode::iso2022jp, scrambled(100000, 6, jis)},
  };
  // In slices, since iconv takes long over many characters it cannot encode in
  // one call; each slice is a text of its own to both sides.
  constexpr std::size_t kSlice = 4000;
  for (const auto& c : cases) {
    for (std::size_t at = 0; at < c.text.size(); at += kSlice) {
      const std::string slice = c.text.substr(at, kSlice);
      ASSERT_TRUE(converted_as(slice, c.code) == by_iconv(slice, iconv_name(c.code)))
          << c.name << ", from byte " << at;
    }
  }
}

// Texts cut at every place: a character, a kana and its mark, a byte-order mark,
// a surrogate pair or an escape split between two pieces give the same result as
// the whole text in one piece, and so does the code detected.
TEST(ConvertStreamToShiftJis, SameResultHoweverTheTextIsCut) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"Shift-JIS pairs", "a\x82\xA0\x82\xA2\x88\x9F\r\n\x87\x40z"},
      {"Shift-JIS kana and marks", "\xB6\xDE\xCA\xDF\xB3\xDE\xDE\xDF\xB1\x82\xA0\xB6"},
      {"Shift-JIS unassigned pair and lone lead at the end", "\x85\x40\x82\xA0\xFD\x82"},
      {"EUC-JP with kana, JIS X 0212 and a cut end", "\xA4\xA2\x8E\xB6\x8E\xDE\x8F\xB0\xA1x\xA4"},
      {"EUC-JP with stray bytes", "\xA4\xA2\xA4\xA4\x8E\x41\xFF\xA4\xA6\xA4\xA8"},
      {"UTF-8 of one to four bytes", "a\xC2\xA5\xE3\x81\x82\xEF\xBD\xB6\xEF\xBE\x9E\xF0\x9F\x98\x80"},
      {"UTF-8 after its mark, with bytes that are not", "\xEF\xBB\xBF\xE3\x81\x82\xE3\x41\xFF\xE3\x81"},
      {"UTF-16LE after its mark with a surrogate pair", "\xFF\xFE\x42\x30\x3D\xD8\x00\xDE\x44\x30"s},
      {"UTF-16BE without a mark", "\x30\x42\0a\0\n\xFF\x76\xFF\x9E\0b"s},
      {"UTF-16LE cut in a unit", "\xFF\xFE\x42\x30\x44"s},
      {"UTF-16LE kana ending in its line end", "\x42\x30\x44\x30\n\0"s},
      {"UTF-8 with zero bytes inside and at its end", "ab\xE3\x81\x82\0\0cd\xE3\x81\x84\0\0\0"s},
      {"UTF-8 with a run of zero bytes inside", "ab\xE3\x81\x82\0\0\0\0cd\xE3\x81\x84"s},
      {"UTF-16LE of ASCII beside U+3000",
       "A\0\0\x30"
       "B\0\0\x30"
       "\n\0"s},
      {"ISO-2022-JP with kana and JIS X 0212", "\x1B$B$\"$$\x1B(Bab\x1B(I6^\x1B(B\x1B$(D0!\x1B(B\r\n"},
      {"ASCII", "plain\r\ntext\x1B[1m"},
  };
  for (const auto& c : cases) {
    TextCode whole_code;
    std::string whole, error;
    ASSERT_TRUE(convert_to_shift_jis(c.text, &whole, &error, &whole_code)) << c.name;
    for (std::size_t size = 1; size <= c.text.size() + 1; ++size) {
      TextCode code;
      EXPECT_EQ(convert_in_pieces(c.text, size, &code), whole) << c.name << ", pieces of " << size;
      EXPECT_EQ(code, whole_code) << c.name << ", pieces of " << size;
    }
  }
}

// When the first piece decides nothing, the text is read once to judge and once
// more to convert; from a pipe, the reading is kept for the second time.
TEST(ConvertStreamToShiftJis, ReadsAgainOnlyWhenTheFirstPieceDoesNotDecide) {
  const std::string utf8 = "\xE3\x81\x82\xE3\x81\x84";
  const struct {
    const char* name;
    std::string text;
    std::size_t piece;
    int keeps, rereads;
  } cases[] = {
      {"whole text in the first piece", utf8, 8, 0, 0},
      {"byte-order mark decides at once", "\xEF\xBB\xBF" + utf8 + utf8 + utf8, 8, 0, 0},
      // UTF-16 is judged on the first 64 KiB, which the piece holds.
      {"UTF-16 decided in the first piece", repeated("a\0b\0"s, 20000), 65536, 0, 0},
      {"UTF-16 decided in a later piece", repeated("a\0b\0"s, 20), 8, 1, 1},
      {"valid UTF-8 throughout", utf8 + utf8 + utf8, 8, 1, 1},
      // Valid UTF-8 until its last piece: EUC-JP is weighed against Shift-JIS
      // over the whole text, which takes a third reading.
      {"UTF-8 but for its last byte", utf8 + utf8 + "\xA4", 8, 1, 2},
      {"not UTF-8 from the first piece", "\xA4\xA2\xA4\xA4\xA4\xA6\xA4\xA8\xA4", 8, 1, 1},
  };
  for (const auto& c : cases) {
    std::string whole, error;
    ASSERT_TRUE(convert_to_shift_jis(c.text, &whole, &error)) << c.name;
    PipeSource source(c.text);
    EXPECT_TRUE(convert_in_pieces(c.text, c.piece, nullptr, &source) == whole) << c.name;
    EXPECT_EQ(source.keeps, c.keeps) << c.name;
    EXPECT_EQ(source.rereads, c.rereads) << c.name;
  }
}

}  // namespace
}  // namespace conv
