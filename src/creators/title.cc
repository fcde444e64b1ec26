// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/title.h"

#include <cstdlib>
#include <vector>

#include "src/common/document_title.h"
#include "src/common/shift_jis.h"
#include "converters/text/cp932_table.h"
#include "converters/text/utf8_char.h"

namespace creators {
namespace {

// "…" in Shift-JIS.
constexpr std::string_view kEllipsis = "\x81\x63";

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The characters of a UTF-8 text, or false when it is none.
bool decode_utf8(std::string_view text, std::u32string* out) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t c;
    const std::size_t n = conv::utf8_char(p + i, text.size() - i, &c);
    // One bad or incomplete sequence rejects the whole text. *out may then hold the characters
    // before it, so it is usable only on true.
    if (n == 0 || n == conv::kUtf8Short) return false;
    out->push_back(c);
    i += n;
  }
  return true;
}

}  // namespace

std::string title_from_name(std::string_view name) {
  bool ascii = true;
  for (char c : name) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  std::u32string characters;
  // Plain ASCII reads the same in both codes, so it skips the decoding and the table.
  if (ascii || !decode_utf8(name, &characters)) return std::string(name);
  conv::Cp932Table cp932;
  std::string error;
  // A table that can't be opened is not reported; the name stays in UTF-8.
  if (!cp932.open(&error, false)) return std::string(name);
  std::string sjis;
  cp932.append(characters, &sjis);
  return sjis;
}

std::string document_name(std::string_view file, std::string_view input_name) {
  const std::optional<std::string> document =
      common::document_for(std::getenv(common::kDocumentTitleVariable), file);
  return document ? *document : std::string(input_name);
}

std::string fit_title(std::string_view title, std::size_t limit) {
  if (title.size() <= limit) return std::string(title);
  // Not even the two bytes of the ellipsis fit.
  if (limit < kEllipsis.size()) return "";
  // Where each character starts, and whether it is a separator: a trail byte
  // may look like a backslash, so the title is read from its start.
  std::vector<std::size_t> starts;
  std::vector<bool> separators;
  for (std::size_t i = 0; i < title.size();) {
    starts.push_back(i);
    separators.push_back(is_separator(title[i]));
    // A lead byte that ends the title counts as one byte, so the walk never passes the end.
    i += common::is_shift_jis_lead(static_cast<std::uint8_t>(title[i])) && i + 1 < title.size() ? 2 : 1;
  }
  const std::size_t room = limit - kEllipsis.size();
  std::size_t at_separator = title.size();
  std::size_t at_character = title.size();
  // Walks back from the end while the tail still fits, so the last values set mark the longest
  // tails. For "/TRIPS\ITINERARY.TXT" at the end of a path and a limit of 22, room is 20 and the
  // tail of 20 bytes just fits.
  for (std::size_t k = starts.size(); k-- > 0;) {
    if (title.size() - starts[k] > room) break;
    at_character = starts[k];
    if (separators[k]) at_separator = starts[k];
  }
  // A separator wins even where a character cut would keep more. If no character fits, the cut is
  // the title's end and the ellipsis stands alone.
  const std::size_t cut = at_separator < title.size() ? at_separator : at_character;
  return std::string(kEllipsis) + std::string(title.substr(cut));
}

}  // namespace creators
