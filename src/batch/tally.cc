// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/batch/tally.h"

#include <charconv>

namespace batch {
namespace {

// Only 1 takes the singular: 0 gives "0 documents read".
std::string counted(long n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// Reads a number from the front of the text and moves the text past it. from_chars accepts a minus
// sign, hence the check for negatives, but no leading blank or plus; a number too large for a long
// fails through ec. On failure the text stays where it was, though *n may have changed.
bool take_number(std::string_view* text, long* n) {
  const char* end = text->data() + text->size();
  const auto [stop, ec] = std::from_chars(text->data(), end, *n);
  if (ec != std::errc() || *n < 0) return false;
  text->remove_prefix(static_cast<std::size_t>(stop - text->data()));
  return true;
}

bool take_char(std::string_view* text, char c) {
  if (text->empty() || text->front() != c) return false;
  text->remove_prefix(1);
  return true;
}

}  // namespace

// A kind of skip not yet in this tally starts from zero, so the result holds the kinds of both.
void Tally::add(const Tally& other) {
  read += other.read;
  made += other.made;
  failed += other.failed;
  sent += other.sent;
  not_sent += other.not_sent;
  replaced += other.replaced;
  lost += other.lost;
  for (const auto& [kind, n] : other.skipped) skipped[kind] += n;
}

// With 3 read, 1 made, 2 skipped as "link", none failed and no uploads, the line is "3 documents
// read, 1 add-in made, 2 skipped (2 link), 0 failed". The total of skips is summed here from the
// kinds, so the two cannot disagree.
std::string summary_line(const Tally& tally, bool uploads) {
  long skipped = 0;
  std::string kinds;
  for (const auto& [kind, n] : tally.skipped) {
    skipped += n;
    kinds += (kinds.empty() ? "" : ", ") + std::to_string(n) + " " + kind;
  }
  std::string line = counted(tally.read, "document read", "documents read") + ", " +
                     counted(tally.made, "add-in made", "add-ins made") + ", " + std::to_string(skipped) +
                     " skipped";
  if (!kinds.empty()) line += " (" + kinds + ")";
  line += ", " + std::to_string(tally.failed) + " failed";
  if (uploads) {
    line += ", " + std::to_string(tally.sent) + " sent";
    if (tally.not_sent > 0) line += ", " + std::to_string(tally.not_sent) + " not sent";
  }
  if (tally.replaced > 0) {
    line += ", " + counted(tally.replaced, "character", "characters") + " Shift-JIS lacks replaced (" +
            std::to_string(tally.lost) + " as \xE3\x80\x93)";
  }
  return line;
}

// "read made failed sent not_sent replaced lost" on the first line, then
// "count kind" per kind of skip.
std::string encode_tally(const Tally& tally) {
  std::string text = std::to_string(tally.read) + " " + std::to_string(tally.made) + " " +
                     std::to_string(tally.failed) + " " + std::to_string(tally.sent) + " " +
                     std::to_string(tally.not_sent) + " " + std::to_string(tally.replaced) + " " +
                     std::to_string(tally.lost) + "\n";
  // The kind is written as it is and runs to the end of its line. It may hold blanks, as "saved
  // page's files" does, but an empty kind or one with a newline would not survive decode_tally.
  for (const auto& [kind, n] : tally.skipped) text += std::to_string(n) + " " + kind + "\n";
  return text;
}

// Fills a local tally and assigns it only at the end, so *tally is untouched when any part of the
// text is malformed.
bool decode_tally(std::string_view text, Tally* tally) {
  Tally t;
  // The order must match the one encode_tally writes, as the numbers carry no labels.
  long* fields[] = {&t.read, &t.made, &t.failed, &t.sent, &t.not_sent, &t.replaced, &t.lost};
  for (std::size_t i = 0; i < std::size(fields); ++i) {
    // The blank separates fields, so none is expected before the first.
    if ((i > 0 && !take_char(&text, ' ')) || !take_number(&text, fields[i])) return false;
  }
  if (!take_char(&text, '\n')) return false;
  while (!text.empty()) {
    long n = 0;
    if (!take_number(&text, &n) || !take_char(&text, ' ')) return false;
    // For "2 link\n" the text is now "link\n" and end is 4. A last line without its newline is
    // refused, which catches text cut off within a line.
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos || end == 0) return false;
    t.skipped[std::string(text.substr(0, end))] += n;
    text.remove_prefix(end + 1);
  }
  *tally = t;
  return true;
}

std::string tally_handover(std::string_view mark, std::string_view file) {
  return std::string(mark) + " " + std::string(file);
}

// Splits at the first blank, so the file's path may contain blanks but the mark may not. An empty
// mark is refused; an empty file is accepted, and hand_back_tally then writes nothing.
bool parse_tally_handover(std::string_view value, std::string* mark, std::string* file) {
  const std::size_t blank = value.find(' ');
  if (blank == std::string_view::npos || blank == 0) return false;
  *mark = value.substr(0, blank);
  *file = value.substr(blank + 1);
  return true;
}

}  // namespace batch
