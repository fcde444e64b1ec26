// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/common/quoted_record.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

namespace common {
namespace {

// Turns the quoted wildcards of a word list into a text record and back. Encoding gathers one
// entry for each word that has such a character and puts a hash of all the words in front;
// decoding hashes the arguments it is given and applies the entries only when the two hashes
// agree. Both directions must therefore hash the same texts in the same order.
std::string fingerprint(const std::vector<std::string>& texts) {
  std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a, 64 bits
  auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  };
  for (const std::string& text : texts) {
    for (char c : text) mix(static_cast<unsigned char>(c));
    // The zero byte marks where a word ends, so that "ab", "c" and "a", "bc" hash differently.
    mix(0);
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

bool parse_number(std::string_view text, std::size_t* value) {
  if (text.empty()) return false;
  // The end check refuses trailing characters, as in "1x"; a number too large for size_t sets ec.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return ec == std::errc() && end == text.data() + text.size();
}

// Applies one "<word>:<offset>,..." entry; false when it is malformed.
bool apply_entry(std::string_view entry, std::vector<Word>* words) {
  const std::size_t colon = entry.find(':');
  std::size_t index = 0;
  // Words count from 1, so 0 must be refused before index - 1 would wrap round.
  if (colon == std::string_view::npos || !parse_number(entry.substr(0, colon), &index) || index == 0 ||
      index > words->size()) {
    return false;
  }
  Word& word = (*words)[index - 1];
  std::string_view offsets = entry.substr(colon + 1);
  while (!offsets.empty()) {
    const std::size_t comma = offsets.find(',');
    std::size_t offset = 0;
    // Encoding writes only offsets of wildcard characters, so any other offset marks a malformed
    // entry. Without a comma, npos makes substr take all that is left.
    if (!parse_number(offsets.substr(0, comma), &offset) || offset >= word.text.size() ||
        !is_wildcard(word.text[offset])) {
      return false;
    }
    word.quoted[offset] = true;
    offsets = comma == std::string_view::npos ? std::string_view() : offsets.substr(comma + 1);
  }
  return true;
}

}  // namespace

std::string encode_quoted_record(const std::vector<Word>& arguments) {
  std::string entries;
  std::vector<std::string> texts;
  for (std::size_t w = 0; w < arguments.size(); ++w) {
    const Word& word = arguments[w];
    texts.push_back(word.text);
    std::string offsets;
    for (std::size_t i = 0; i < word.text.size(); ++i) {
      if (word.quoted[i] && is_wildcard(word.text[i])) {
        offsets += (offsets.empty() ? "" : ",") + std::to_string(i);
      }
    }
    // A third word "a[1]*" with its "[" and "*" quoted adds ";3:1,4".
    if (!offsets.empty()) entries += ";" + std::to_string(w + 1) + ":" + offsets;
  }
  return entries.empty() ? std::string() : fingerprint(texts) + entries;
}

std::vector<Word> decode_quoted_record(std::string_view record, const std::vector<std::string>& arguments) {
  std::vector<Word> plain;
  for (const std::string& text : arguments) plain.emplace_back(text);
  const std::size_t first = record.find(';');
  // An empty record has no ";" and ends here too.
  if (first == std::string_view::npos || record.substr(0, first) != fingerprint(arguments)) {
    return plain;
  }
  // Entries are applied to a copy: a malformed one may follow others that have already set flags,
  // and the result must then be wholly plain.
  std::vector<Word> words = plain;
  std::string_view rest = record.substr(first + 1);
  while (!rest.empty()) {
    const std::size_t semicolon = rest.find(';');
    if (!apply_entry(rest.substr(0, semicolon), &words)) return plain;
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
  }
  return words;
}

}  // namespace common
