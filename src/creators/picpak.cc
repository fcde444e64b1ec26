// SPDX-License-Identifier: GPL-3.0-or-later
#include "src/creators/picpak.h"

#include <memory>

#include "src/common/exit_status.h"
#include "src/creators/assembly.h"
#include "src/creators/base36.h"
#include "src/creators/bitmap.h"
#include "src/creators/cached_reader.h"
#include "src/creators/frame.h"
#include "src/creators/title.h"

namespace creators::picpak {
namespace {

// The header messages name the file as the command line gave it.
bool header_accepted(HeaderVerdict verdict, const std::string& argument, std::ostream& err) {
  switch (verdict) {
    case HeaderVerdict::ok:
      return true;
    case HeaderVerdict::not_bmp:
      err << argument << ":is not .BMP file.\n";
      break;
    case HeaderVerdict::not_monochrome:
      err << argument << ":is not monochrome.\n";
      break;
    case HeaderVerdict::too_wide:
      err << argument << ":is wider than " << kMaxWidth << " pixels.\n";
      break;
    case HeaderVerdict::rows_missing:
      err << argument << ":holds fewer pixel rows than its height.\n";
      break;
  }
  return false;
}

}  // namespace

int run(std::span<const std::string> args, const Context& context) {
  write_banner(context, kPicpak);
  if (args.empty()) return write_usage(context);

  std::string input_name;
  dos::File input;
  if (!open_input(context, kPicpak, args[0], &input_name, &input)) return common::kStatusFailed;

  // Messages name the user's picture, not the one-bit copy made of it.
  const std::string shown = document_name(args[0], args[0]);
  std::array<std::uint8_t, kHeaderSize> header{};
  const std::int64_t length = input.length();
  const std::ptrdiff_t got = input.read_full(header.data(), header.size());
  if (got < 0 || length < 0) {
    *context.err << shown << ":Can't read.\n";
    return common::kStatusFailed;
  }
  Bitmap bitmap;
  if (!header_accepted(read_header({header.data(), static_cast<std::size_t>(got)},
                                   static_cast<std::uint64_t>(length), &bitmap),
                       shown, *context.err)) {
    return common::kStatusFailed;
  }

  const Geometry g = geometry(bitmap);
  CachedReader reader(&input);
  // The header test made sure every row lies in the file: a short read means it
  // shrank while it was read.
  bool short_read = false;
  const ReadAt read_at = [&reader, &short_read](std::uint64_t offset, std::uint8_t* dst, std::size_t n) {
    const std::size_t got = reader.read_at(offset, dst, n);
    short_read = short_read || got != n;
    return got;
  };
  // The user's name for the picture (a one-bit copy stands for it), in
  // Shift-JIS, as the organiser shows it.
  const std::string title = title_from_name(document_name(args[0], input_name));
  auto block = std::make_unique<PageBlock>();
  bool all_made = true, any_black = false;
  for (std::uint64_t p = 0; p < g.pages; ++p) {
    build_page(bitmap, g, p, read_at, block.get());
    if (reader.failed() || short_read) {
      *context.err << shown << ":Can't read.\n";
      return common::kStatusFailed;
    }
    // A blank page would cost a transfer and show nothing; the others keep
    // their numbers, so a title still says where its page lies.
    if (!page_has_black(*block)) continue;
    any_black = true;
    const std::string suffix = base36(p);
    const RegionBytes region{kPicpak.regions[0].offset, *block};
    const std::string title_line = fit_title(title, kTitleLineMax - 6 - suffix.size()) + " page:" + suffix;
    AddinOutcome outcome = assemble_addin(context, kPicpak, input_name, suffix, title_line, {&region, 1});
    if (outcome == AddinOutcome::fatal) return common::kStatusFailed;
    if (outcome == AddinOutcome::not_made) all_made = false;
  }
  if (!any_black) {
    *context.err << shown << ":has no black pixel.\n";
    return common::kStatusFailed;
  }
  return all_made ? common::kStatusDone : common::kStatusNotMade;
}

}  // namespace creators::picpak
