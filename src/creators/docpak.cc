// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/docpak.h"

#include <algorithm>
#include <array>
#include <vector>

#include "src/common/exit_status.h"
#include "src/common/shift_jis.h"
#include "src/creators/assembly.h"
#include "src/creators/base36.h"
#include "src/creators/frame.h"
#include "src/creators/title.h"
#include "converters/io/rereadable_input.h"
#include "converters/text/shift_jis_conversion.h"
#include "converters/text/shift_jis_wrap.h"

namespace creators::docpak {
namespace {

// The first line of the text from byte `offset` on.
bool read_title_line(dos::File& input, std::uint8_t offset, std::string* title) {
  title->clear();
  if (!input.seek(offset)) return false;
  std::array<char, 512> chunk;
  for (;;) {
    std::ptrdiff_t got = input.read(chunk.data(), chunk.size());
    if (got < 0) return false;
    if (got == 0) return true;
    if (take_title_text({chunk.data(), static_cast<std::size_t>(got)}, title)) return true;
  }
}

// The title line of the answer file: from the input name (the document's, when
// a batch builder made the input from one) or from the file's text. The first
// line of a text that makes several add-ins (a log's, for each of its 108) says
// nothing of where they came from: the document's own name goes before it.
bool read_title(dos::File& input, const Arguments& args, const std::string& input_name, bool several,
                std::string* title) {
  const std::string name = document_name(args.file, input_name);
  if (args.title_offset == kNoTitleOffset) {
    *title = title_from_name(name);
    return true;
  }
  if (!read_title_line(input, args.title_offset, title)) return false;
  if (args.title_offset != 0 || !several) return true;
  const std::string base = title_from_name(name.substr(name.find_last_of("\\/") + 1));
  // Room for the title line's " -" and a suffix of up to three digits.
  const std::size_t room = kTitleLineMax - 5;
  *title = base + ": " +
           std::string(conv::shift_jis_prefix(*title, room > base.size() + 2 ? room - base.size() - 2 : 0));
  return true;
}

// The text as the add-ins take it. A text in another code than Shift-JIS
// (UTF-8, EUC-JP, UTF-16, ISO-2022-JP), as NKF judges it, would give garbled
// add-ins: it is converted as NKF converts it into a scratch file of the run,
// which is read in its place. A Shift-JIS or ASCII text is read as it is.
bool open_as_shift_jis(const Context& context, const std::string& input_name, dos::File* input,
                       std::string* error) {
  constexpr std::size_t kPieceSize = 1 << 16;
  dos::File probe;
  if (!dos::open_file(input_name, dos::OpenMode::read, &probe, error)) return false;
  conv::RereadableInput judged(std::move(probe), input_name);
  std::string first;
  bool ended = false;
  conv::DetectedCode code;
  if (!conv::detect_stream_code(judged, kPieceSize, &first, &ended, &code, error)) return false;
  if (code.code == conv::TextCode::ascii || code.code == conv::TextCode::shift_jis) return true;

  const std::string converted = context.scratch->file("TEXT.SJS");
  dos::File out;
  if (!dos::open_file(converted, dos::OpenMode::create, &out, error)) return false;
  const conv::TextSink sink = [&out, &converted](std::string_view piece, std::string* why) {
    if (out.write_all(piece.data(), piece.size())) return true;
    *why = converted + ": cannot write";
    return false;
  };
  if (!conv::convert_detected_stream(judged, code, std::move(first), ended, sink, kPieceSize, error) ||
      !out.close())
    return false;
  return dos::open_file(converted, dos::OpenMode::read, input, error);
}

}  // namespace

bool parse_arguments(std::span<const std::string> args, Arguments* out) {
  if (args.empty()) return false;
  std::size_t file = 0;
  const std::string& first = args[0];
  if (first.size() == 2 && first[0] == '/') {
    out->title_offset = static_cast<std::uint8_t>(first[1] - '0');
    file = 1;
  }
  if (file >= args.size()) return false;
  out->file = args[file];
  return true;
}

bool take_title_text(std::string_view chunk, std::string* title) {
  for (char c : chunk) {
    if (c == '\r') continue;
    if (c == '\n' || c == '\0' || static_cast<std::uint8_t>(c) == kEndOfText) return true;
    title->push_back(c);
    if (title->size() == kTitleMax) return true;
  }
  return false;
}

int run(std::span<const std::string> args, const Context& context) {
  write_banner(context, kDocpak);
  Arguments arguments;
  if (!parse_arguments(args, &arguments)) return write_usage(context);

  std::string input_name;
  dos::File input;
  if (!open_input(context, kDocpak, arguments.file, &input_name, &input)) return common::kStatusFailed;
  std::string error;
  if (!open_as_shift_jis(context, input_name, &input, &error)) {
    *context.err << document_name(arguments.file, input_name) << ":Can't read.\n";
    return common::kStatusFailed;
  }

  // Messages name the user's document, not a copy a batch builder made of it.
  const std::string shown = document_name(arguments.file, input_name);
  std::string title;
  std::int64_t remaining = input.length();
  if (remaining < 0 ||
      !read_title(input, arguments, input_name, remaining > static_cast<std::int64_t>(kBlockSize), &title)) {
    *context.err << shown << ":Can't read.\n";
    return common::kStatusFailed;
  }

  std::vector<std::uint8_t> block(kBlockSize);
  std::int64_t position = 0;
  bool all_made = true;
  for (std::uint64_t n = 0;; ++n) {
    const bool last = remaining <= static_cast<std::int64_t>(kBlockSize);
    // The last block is padded with end-of-text bytes.
    if (last) std::fill(block.begin(), block.end(), kEndOfText);
    std::size_t want = last ? static_cast<std::size_t>(remaining) : kBlockSize;
    // A file that shrank while it was read gives fewer bytes than its length
    // promised: a block made of them would repeat an earlier one.
    if (!input.seek(position) || input.read_full(block.data(), want) != static_cast<std::ptrdiff_t>(want)) {
      *context.err << shown << ":Can't read.\n";
      return common::kStatusFailed;
    }
    std::int64_t advance = kBlockSize;
    // A two-byte character never straddles blocks: a lead byte at the end is
    // also read again as the first byte of the next block. The characters are
    // followed from the block's start (which is always a character's start), so
    // the trail byte of a character such as 0x88 0x9F is never read again.
    if (!last && common::ends_inside_shift_jis_character(block)) {
      --advance;
      ++remaining;
    }
    const std::string suffix = block_suffix(n);
    const RegionBytes region{kDocpak.regions[0].offset, block};
    // A title from the file's text is at most 119 bytes; one from a deep path
    // is cut to what the organiser holds.
    const std::string title_line = fit_title(title, kTitleLineMax - 2 - suffix.size()) + " -" + suffix;
    AddinOutcome outcome = assemble_addin(context, kDocpak, input_name, suffix, title_line, {&region, 1});
    if (outcome == AddinOutcome::fatal) return common::kStatusFailed;
    if (outcome == AddinOutcome::not_made) all_made = false;
    if (last) break;
    position += advance;
    remaining -= kBlockSize;
  }
  return all_made ? common::kStatusDone : common::kStatusNotMade;
}

}  // namespace creators::docpak
